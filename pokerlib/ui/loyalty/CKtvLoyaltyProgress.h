#pragma once
// The numbers of a loyalty record as the loyalty views show them: points and thresholds scaled by the record's
// multiplier, the progress between two thresholds and the playthrough-bonus progress. Every result is finite;
// every ratio lies in [0, 1]; outside data of any kind never indexes outside a list.

#include <cstdint>
#include <optional>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvLoyaltyProgress {
public:
    // The thresholds of the record's level.
    struct SLevelPoints {
        int nLevel = 0;        // "loyaltyLevel"
        int nCount = 0;        // entries of "rewards" -> "loyaltyLevels" (0 without the list)
        bool bHasLevels = false;
        double dMultiplier = 1.0;
        int64_t llPoints = 0;  // "points" x multiplier, truncated
        int64_t llStart = 0;   // threshold of the level before, scaled
        int64_t llTarget = 0;  // threshold of the level, scaled (0 when missing)
        bool bHasTarget = false;
        float fProgress = 0.0f;
    };

    // "pointsValueMultiplier", 1.0 when missing, not a number or not finite.
    static double Multiplier(const CKtvVariant& data);
    // value x multiplier truncated toward zero; 0 for a non-finite product, saturated to +-1e15.
    static int64_t Scaled(double dValue, double dMultiplier);
    // The same rounded up.
    static int64_t ScaledUp(double dValue, double dMultiplier);
    // A number under the key scaled and truncated; 0 when missing.
    static int64_t ScaledKey(const CKtvVariant& map, const char* pszKey, double dMultiplier);
    // (points - start) / (target - start) in [0, 1]: 0 for a target of 0 or less, 1 for a target not above start.
    static float Ratio(int64_t llPoints, int64_t llStart, int64_t llTarget);
    // The same over finite doubles; 0 when any is not finite.
    static float RatioOf(double dPoints, double dStart, double dTarget);
    // The record's level, points and thresholds; a level outside 1..count gives no thresholds and progress 0.
    static SLevelPoints Read(const CKtvVariant& data);
    // The level's entry of "loyaltyLevels" (level 1 is element 0), or null.
    static const CKtvVariant* LevelEntry(const CKtvVariant& data, int nLevel);
    // The widget's progress: empty without "rewards" -> "loyaltyLevels" (the shown progress stays).
    static std::optional<float> WidgetProgress(const CKtvVariant& data);
    // Playthrough progress of the next step: empty when the next step is outside the steps or its wager is not
    // above 0 (1 when everything listed is wagered).
    static std::optional<float> PlaythroughRatio(const CKtvVariant::VariantVector& vecSteps, uint32_t uNextStep,
                                                 int64_t llWagered);
};

} // namespace ktvpokerlib
