#pragma once
// The values the loyalty page computes from the programme's data: the points multiplier, the levels, the reached,
// retained and shown level, the points and the level thresholds; every level read stays within the list.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvVariant.h"

namespace loyaltyfr {

namespace dbread = ktvpokerlib::dbread;

// A server number made whole: truncated, NaN as 0, the far ends held at the 64-bit limits.
inline int64_t Whole(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    constexpr double LIMIT = 9.2e18;
    return static_cast<int64_t>(std::trunc(std::clamp(dValue, -LIMIT, LIMIT)));
}

struct CLoyaltyFrLevels {
    double dMult = 1.0;
    const CKtvVariant* pLevels = nullptr;
    int32_t nLevels = 0;
    int32_t nL = 0;
    int32_t nR = 0;
    int32_t nD = 0;
    int64_t llPoints = 0;

    std::vector<int64_t> vecThresholds;
    // Per level: its points multiplier, and its real step count (the step entries but the last, -1 without a step
    // list).
    std::vector<double> vecMultipliers;
    std::vector<int32_t> vecRealStepCounts;
    // Per level: where each step entry sits in the level's span (its percentage over 100; 0 when not a number).
    std::vector<std::vector<double>> vecStepFractions;

    CLoyaltyFrLevels() = default;
    explicit CLoyaltyFrLevels(const CKtvVariant& data)
    {
        dMult = dbread::Double(dbread::Find(data, "pointsValueMultiplier"), 1.0);
        const CKtvVariant* pRewards = dbread::Find(data, "rewards");
        pLevels = dbread::IsMap(pRewards) ? dbread::Find(*pRewards, "loyaltyLevels") : nullptr;
        nLevels = static_cast<int32_t>(std::min<size_t>(dbread::VectorSize(pLevels), INT32_MAX));
        nL = dbread::Int(dbread::Find(data, "loyaltyLevel"));
        nR = dbread::Int(dbread::Find(data, "loyaltyLevelRetained"));
        nD = std::max(nL, nR);
        llPoints = Whole(dbread::Double(dbread::Find(data, "points")) * dMult);
        // Read once: the scala asks for them level by level, many times a refresh.
        vecThresholds.reserve(static_cast<size_t>(nLevels));
        vecMultipliers.reserve(static_cast<size_t>(nLevels));
        vecRealStepCounts.reserve(static_cast<size_t>(nLevels));
        vecStepFractions.reserve(static_cast<size_t>(nLevels));
        for (int32_t i = 0; i < nLevels; ++i) {
            const CKtvVariant* pLevel = Level(i);
            vecThresholds.push_back(pLevel ? Whole(dbread::Double(dbread::Find(*pLevel, "levelUpPoints")) * dMult) : 0);
            vecMultipliers.push_back(pLevel ? dbread::Double(dbread::Find(*pLevel, "pointMultiplier")) : 0.0);
            const CKtvVariant* pSteps = pLevel ? dbread::Find(*pLevel, "stepPrizes") : nullptr;
            const size_t nSteps = dbread::VectorSize(pSteps);
            std::vector<double>& vecFractions = vecStepFractions.emplace_back();
            vecFractions.reserve(nSteps);
            for (size_t n = 0; n < nSteps; ++n) {
                const CKtvVariant* pStep = dbread::At(*pSteps, n);
                vecFractions.push_back(dbread::Double(dbread::VectorSize(pStep) ? dbread::At(*pStep, 0) : nullptr) / 100.0);
            }
            vecRealStepCounts.push_back(!dbread::IsVector(pSteps) ? -1
                                        : nSteps == 0        ? 0
                                                             : static_cast<int32_t>(std::min<size_t>(nSteps - 1, INT32_MAX)));
        }
    }
    // Level i+1's points multiplier (0 outside the list or without the value).
    double Multiplier(int64_t i) const
    {
        return i >= 0 && static_cast<size_t>(i) < vecMultipliers.size() ? vecMultipliers[static_cast<size_t>(i)] : 0.0;
    }
    // Level i+1's step entries' places in its span (none outside the list or without steps).
    const std::vector<double>& StepFractions(int64_t i) const
    {
        static const std::vector<double> NONE;
        return i >= 0 && static_cast<size_t>(i) < vecStepFractions.size() ? vecStepFractions[static_cast<size_t>(i)] : NONE;
    }
    // Level i+1's real step count, -1 outside the list or without a step list.
    int32_t RealStepCount(int64_t i) const
    {
        return i >= 0 && static_cast<size_t>(i) < vecRealStepCounts.size() ? vecRealStepCounts[static_cast<size_t>(i)] : -1;
    }
    // Level i+1's entry, none outside the list.
    const CKtvVariant* Level(int64_t i) const
    {
        const CKtvVariant* pLevel = i >= 0 && i < nLevels ? dbread::At(*pLevels, static_cast<size_t>(i)) : nullptr;
        return dbread::IsMap(pLevel) ? pLevel : nullptr;
    }
    // The points that complete level i+1 (0 outside the list or without the value).
    int64_t Threshold(int64_t i) const
    {
        return i >= 0 && static_cast<size_t>(i) < vecThresholds.size() ? vecThresholds[static_cast<size_t>(i)] : 0;
    }
    int64_t RetainThreshold() const { return nR > 1 ? Threshold(static_cast<int64_t>(nR) - 2) : 0; }
    int32_t MultiplierTenths(const CKtvVariant* pLevel) const
    {
        return pLevel ? static_cast<int32_t>(std::clamp<int64_t>(
                            Whole(dbread::Double(dbread::Find(*pLevel, "pointMultiplier")) * 10), INT32_MIN, INT32_MAX))
                      : 0;
    }
    // The prizes of the level's last step entry (the prize of reaching the next level); none without steps.
    static const CKtvVariant* LastStepPrizes(const CKtvVariant* pLevel)
    {
        const CKtvVariant* pSteps = pLevel ? dbread::Find(*pLevel, "stepPrizes") : nullptr;
        const size_t nSteps = dbread::VectorSize(pSteps);
        const CKtvVariant* pLast = nSteps ? dbread::At(*pSteps, nSteps - 1) : nullptr;
        const CKtvVariant* pPrizes = dbread::VectorSize(pLast) > 1 ? dbread::At(*pLast, 1) : nullptr;
        return dbread::IsVector(pPrizes) ? pPrizes : nullptr;
    }
    static bool HasSteps(const CKtvVariant* pLevel)
    {
        return pLevel && dbread::IsVector(dbread::Find(*pLevel, "stepPrizes"));
    }
};


} // namespace loyaltyfr
