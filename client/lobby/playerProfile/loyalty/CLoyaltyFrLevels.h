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
        for (int32_t i = 0; i < nLevels; ++i) {
            const CKtvVariant* pLevel = Level(i);
            vecThresholds.push_back(pLevel ? Whole(dbread::Double(dbread::Find(*pLevel, "levelUpPoints")) * dMult) : 0);
        }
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
