#pragma once
// The designed viewport of a game module's window: the aspect-ratio pairs read from definitions, and the window
// rectangle fitted to the allowed ratio range (clipped to the safe area, centred along the side it shortens).

#include "framework/base/TRect.h"

class CKtvVariant;

namespace ktvpokerlib {

class CKtvDesignedViewport {
public:
    // [a, b] with two positive numbers: true and a / b and b / a; anything else (a zero, one number, a text) is
    // ignored and leaves both untouched.
    static bool ReadRatioPair(const CKtvVariant* pValue, float& fRatio, float& fInverse);
    // Fits the window rectangle between the ratios in single precision, sizes truncated toward zero. A rectangle
    // of zero height leaves the viewport as it was; otherwise it starts as the rectangle clipped to the safe area
    // (an empty one, right = left and bottom = top, is not applied), which stays when no fitted size lies inside.
    static void Fit(const libzarn::TRect<int>& rcWindow, const libzarn::TRect<int>& rcSafe, float fMin, float fMax,
                    libzarn::TRect<int>& rcViewport);
};

} // namespace ktvpokerlib
