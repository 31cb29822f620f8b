/*
 * Turns a loyalty record, held as a variant, into scaled whole numbers and ratios ready for
 * display. Read does most of the work: it takes the multiplier, scales the points and the level's
 * thresholds, and computes the progress through RatioOf; WidgetProgress condenses that result into
 * one optional value. PlaythroughRatio stands apart and works on a list of wager steps. The
 * functions share no state and look the values up anew on each call. Missing or wrongly typed
 * numbers become defaults instead of errors.
 */
#include "pokerlib/ui/loyalty/CKtvLoyaltyProgress.h"

#include <algorithm>
#include <cmath>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

// Below 2^53 (about 9.007e15), so a whole number within this limit converts between double and
// int64_t without loss.
constexpr double kMaxScaled = 1e15;

int64_t Saturated(double dValue)
{
    // Tested before the clamp, which lets NaN through, and converting NaN to an integer is
    // undefined. An infinite product therefore gives 0, not the limit.
    if (!std::isfinite(dValue))
        return 0;
    return static_cast<int64_t>(std::clamp(dValue, -kMaxScaled, kMaxScaled));
}

} // namespace

double CKtvLoyaltyProgress::Multiplier(const CKtvVariant& data)
{
    const CKtvVariant* pValue = dbread::Find(data, "pointsValueMultiplier");
    if (!dbread::IsNumber(pValue))
        return 1.0;
    const double dValue = dbread::Double(pValue, 1.0);
    return std::isfinite(dValue) ? dValue : 1.0;
}

// 2.5 x 1.5 = 3.75 gives 3 here and 4 in ScaledUp; -3.75 gives -3 in both.
int64_t CKtvLoyaltyProgress::Scaled(double dValue, double dMultiplier)
{
    return Saturated(std::trunc(dValue * dMultiplier));
}

int64_t CKtvLoyaltyProgress::ScaledUp(double dValue, double dMultiplier)
{
    return Saturated(std::ceil(dValue * dMultiplier));
}

int64_t CKtvLoyaltyProgress::ScaledKey(const CKtvVariant& map, const char* pszKey, double dMultiplier)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return dbread::IsNumber(pValue) ? Scaled(dbread::Double(pValue), dMultiplier) : 0;
}

float CKtvLoyaltyProgress::Ratio(int64_t llPoints, int64_t llStart, int64_t llTarget)
{
    return RatioOf(static_cast<double>(llPoints), static_cast<double>(llStart), static_cast<double>(llTarget));
}

float CKtvLoyaltyProgress::RatioOf(double dPoints, double dStart, double dTarget)
{
    // Written as a negated comparison so that a NaN target fails it too. It precedes the test
    // against the start, so start 0 with target 0 gives 0, not 1.
    if (!(dTarget > 0.0) || !std::isfinite(dPoints) || !std::isfinite(dStart) || !std::isfinite(dTarget))
        return 0.0f;
    if (dTarget <= dStart)
        return 1.0f;
    // Points 150 between 100 and 300 give 50 / 200 = 0.25; points 50 give -0.25, which is clamped
    // to 0.
    const double dRatio = (dPoints - dStart) / (dTarget - dStart);
    // Finite operands can still overflow in the subtraction, hence the second check.
    return std::isfinite(dRatio) ? static_cast<float>(std::clamp(dRatio, 0.0, 1.0)) : 0.0f;
}

const CKtvVariant* CKtvLoyaltyProgress::LevelEntry(const CKtvVariant& data, int nLevel)
{
    const CKtvVariant* pRewards = dbread::Find(data, "rewards");
    const CKtvVariant* pLevels = pRewards ? dbread::Find(*pRewards, "loyaltyLevels") : nullptr;
    // Level 0 must stop here: 0 - 1 would become the largest size_t.
    if (!pLevels || nLevel < 1)
        return nullptr;
    return dbread::At(*pLevels, static_cast<size_t>(nLevel - 1));
}

CKtvLoyaltyProgress::SLevelPoints CKtvLoyaltyProgress::Read(const CKtvVariant& data)
{
    SLevelPoints points;
    points.nLevel = dbread::Int(dbread::Find(data, "loyaltyLevel"));
    points.dMultiplier = Multiplier(data);
    points.llPoints = ScaledKey(data, "points", points.dMultiplier);
    const CKtvVariant* pRewards = dbread::Find(data, "rewards");
    const CKtvVariant* pLevels = pRewards ? dbread::Find(*pRewards, "loyaltyLevels") : nullptr;
    points.bHasLevels = dbread::IsVector(pLevels);
    // The cap of 1048576 keeps the conversion to int in range.
    points.nCount = static_cast<int>(std::min<size_t>(dbread::VectorSize(pLevels), 1u << 20));
    // The points, multiplier and count are already filled at this point; the thresholds and the
    // progress keep their defaults.
    if (points.nLevel < 1 || points.nLevel > points.nCount)
        return points;
    // Level 1 has no level before it, so its start stays 0.
    if (points.nLevel >= 2) {
        const CKtvVariant* pBefore = LevelEntry(data, points.nLevel - 1);
        points.llStart = pBefore ? ScaledKey(*pBefore, "levelUpPoints", points.dMultiplier) : 0;
    }
    const CKtvVariant* pEntry = LevelEntry(data, points.nLevel);
    const CKtvVariant* pTarget = pEntry ? dbread::Find(*pEntry, "levelUpPoints") : nullptr;
    points.bHasTarget = dbread::IsNumber(pTarget);
    points.llTarget = points.bHasTarget ? Scaled(dbread::Double(pTarget), points.dMultiplier) : 0;
    // The ratio from the unsaturated products, so that huge multipliers keep the proportions.
    auto product = [&](const CKtvVariant* pMap, const char* pszKey) {
        const CKtvVariant* pValue = pMap ? dbread::Find(*pMap, pszKey) : nullptr;
        const double dValue = dbread::IsNumber(pValue) ? std::trunc(dbread::Double(pValue) * points.dMultiplier) : 0.0;
        return std::isfinite(dValue) ? dValue : 0.0;
    };
    const double dStart = points.nLevel >= 2 ? product(LevelEntry(data, points.nLevel - 1), "levelUpPoints") : 0.0;
    // With points 50, target 100 and multiplier 1e15, both scaled fields saturate to 1e15 and
    // would give 1; the raw products 5e16 and 1e17 give the right 0.5.
    points.fProgress = RatioOf(product(&data, "points"), dStart, product(pEntry, "levelUpPoints"));
    return points;
}

// Empty and 0 differ: a list without a numeric threshold for the level yields 0, as does a level
// outside the list.
std::optional<float> CKtvLoyaltyProgress::WidgetProgress(const CKtvVariant& data)
{
    const SLevelPoints points = Read(data);
    if (!points.bHasLevels)
        return std::nullopt;
    return points.bHasTarget ? points.fProgress : 0.0f;
}

// The wagered amount is a total over all steps. With steps of 100 and 200, next step 1 and 150
// wagered, the result is (150 - 100) / 200 = 0.25.
std::optional<float> CKtvLoyaltyProgress::PlaythroughRatio(const CKtvVariant::VariantVector& vecSteps,
                                                          uint32_t uNextStep, int64_t llWagered)
{
    // A step is itself a list with its wager as element 0. Anything but a finite number counts as
    // 0, and the clamp keeps the sum below finite.
    auto wagerOf = [&](size_t nStep) {
        const CKtvVariant* pStep = vecSteps[nStep].get();
        const CKtvVariant* pAmount = pStep ? dbread::At(*pStep, 0) : nullptr;
        const double dAmount = dbread::IsNumber(pAmount) ? dbread::Double(pAmount) : 0.0;
        return std::isfinite(dAmount) ? std::clamp(dAmount, -kMaxScaled, kMaxScaled) : 0.0;
    };
    double dDone = 0.0;
    for (size_t nStep = 0; nStep < vecSteps.size() && nStep < uNextStep; ++nStep)
        dDone += wagerOf(nStep);
    // No step is left. With steps of 100 and 200, a total of 300 gives 1 and 299 gives no value;
    // an empty list gives none either.
    if (uNextStep >= vecSteps.size()) {
        if (!vecSteps.empty() && static_cast<double>(llWagered) >= dDone)
            return 1.0f;
        return std::nullopt;
    }
    const double dWager = wagerOf(uNextStep);
    // Also keeps the division below from having a zero divisor.
    if (dWager <= 0.0)
        return std::nullopt;
    const double dRatio = (static_cast<double>(llWagered) - dDone) / dWager;
    return static_cast<float>(std::clamp(dRatio, 0.0, 1.0));
}

} // namespace ktvpokerlib
