#pragma once
// The size of a mini-game's game stage for a viewport: the designed size stretched along the long side up to the
// maximum when the viewport is wider than designed, along the short side when it is narrower, within the allowed
// aspect ratios. Held sound for any values: the maximum ratio is kept above the designed one, an empty viewport has
// no size, and the compliance bar takes at most half of the height.

#include "framework/base/TRect.h"
#include "framework/base/TSize.h"

namespace ktvpokerlib {

class CKtvPromoGameStageSize {
public:
    struct SDesign {
        float fMinRatio = 4.0f / 3.0f;   // landscape minimum
        float fMaxRatio = 20.0f / 9.0f;  // landscape maximum
        int nWidth = 2048;               // designed long side
        int nHeight = 1152;              // designed short side
        int nMaxWidth = 2560;
        int nMaxHeight = 1536;
    };
    // The least distance between the designed ratio and a limit, so that no formula divides by zero.
    static constexpr float MIN_RATIO_SPAN = 0.01f;
    static constexpr float MAX_COMPLIANCE_FRACTION = 0.5f;

    // False (and the size untouched) for a viewport without width or height.
    static bool Landscape(const libzarn::TRect<int>& rcViewport, const SDesign& design, libzarn::TSize<int>& sizeOut);
    // The portrait stage: width and height exchanged, limits the inverses of the landscape ones.
    static bool Portrait(const libzarn::TRect<int>& rcViewport, const SDesign& design, float fPortraitMin,
                         float fPortraitMax, libzarn::TSize<int>& sizeOut);
    // The pixels the compliance bar takes from the top of a window of that height.
    static int ComplianceOffset(int nWindowHeight, float fFraction);
};

} // namespace ktvpokerlib
