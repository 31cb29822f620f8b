// The game stage's size formulas.

#include "pokerlib/game/promo/CKtvPromoGameStageSize.h"

#include <algorithm>
#include <cmath>

namespace ktvpokerlib {

namespace {

// Computes the stage size a mini-game lays itself out in, from the viewport's aspect ratio and the
// designed size. Landscape and Portrait both compare width / height with the designed ratio and
// two limits, pick one of four cases, and pass the result through a conversion that keeps it
// within int range. ComplianceOffset works separately on the window height. The functions are
// pure: they keep nothing between calls.
int ToInt(double dValue, int nFallback)
{
    if (!std::isfinite(dValue))
        return nFallback;
    return static_cast<int>(std::clamp(dValue, -1.0e9, 1.0e9));
}

} // namespace

bool CKtvPromoGameStageSize::Landscape(const libzarn::TRect<int>& rcViewport, const SDesign& design,
                                       libzarn::TSize<int>& sizeOut)
{
    const int nW = rcViewport.right - rcViewport.left;
    const int nH = rcViewport.bottom - rcViewport.top;
    if (nW <= 0 || nH <= 0 || design.nHeight <= 0)
        return false;
    const double a = double(nW) / double(nH);
    const double D = double(design.nWidth) / double(design.nHeight);
    // Keeps dMax - D at 0.01 or more, as it is the divisor in the stretching case below. dMin
    // needs no such gap because nothing divides by its distance from D.
    const double dMax = std::max(double(design.fMaxRatio), D + MIN_RATIO_SPAN);
    const double dMin = std::min(double(design.fMinRatio), D);
    double w = design.nWidth;
    double h = design.nHeight;
    // Beyond either limit the stage stops following the viewport and stays at its largest width or
    // height.
    if (a > dMax) {
        w = design.nMaxWidth;
        h = design.nHeight;
    } else if (a < dMin) {
        w = design.nWidth;
        h = design.nMaxHeight;
    } else if (a > D) {
        // Linear from nWidth at a = D to nMaxWidth at a = dMax. With the default design D is about
        // 1.778, so a 2000x1000 viewport lies halfway to 2.222 and gets a width of about 2304.
        w = design.nMaxWidth - (1.0 - (a - D) / (dMax - D)) * (design.nMaxWidth - design.nWidth);
        h = design.nHeight;
    } else {
        w = design.nWidth;
        // Keeps the full width and grows the height to match the viewport: 1500x1000 gives a = 1.5
        // and 2048 / 1.5, cut to 1365.
        h = design.nWidth / a;
    }
    sizeOut = libzarn::TSize<int>(ToInt(w, design.nWidth), ToInt(h, design.nHeight));
    return true;
}

bool CKtvPromoGameStageSize::Portrait(const libzarn::TRect<int>& rcViewport, const SDesign& design,
                                      float fPortraitMin, float fPortraitMax, libzarn::TSize<int>& sizeOut)
{
    const int nW = rcViewport.right - rcViewport.left;
    const int nH = rcViewport.bottom - rcViewport.top;
    if (nW <= 0 || nH <= 0 || design.nWidth <= 0)
        return false;
    const double a = double(nW) / double(nH);
    const double Dp = double(design.nHeight) / double(design.nWidth);
    // Here the gap is kept below the designed ratio, because the tall case divides by Dp - dMin.
    const double dMin = std::min(double(fPortraitMin), Dp - MIN_RATIO_SPAN);
    const double dMax = std::max(double(fPortraitMax), Dp);
    double w = design.nHeight;
    double h = design.nWidth;
    if (a > dMax) {
        w = design.nMaxHeight;
        h = design.nWidth;
    } else if (a < dMin) {
        w = design.nHeight;
        h = design.nMaxWidth;
    } else if (a < Dp) {
        w = design.nHeight;
        // With the default design Dp is 0.5625. For fPortraitMin 0.45 and a 1000x2000 viewport, a
        // = 0.5 is 0.556 of the way to the limit, so the height is 2560 - 512 * 0.444, cut to
        // 2332.
        h = design.nMaxWidth - (design.nMaxWidth - design.nWidth) * (1.0 - (Dp - a) / (Dp - dMin));
    } else {
        w = a * design.nWidth;
        h = design.nWidth;
    }
    sizeOut = libzarn::TSize<int>(ToInt(w, design.nHeight), ToInt(h, design.nWidth));
    return true;
}

int CKtvPromoGameStageSize::ComplianceOffset(int nWindowHeight, float fFraction)
{
    if (nWindowHeight <= 0 || !std::isfinite(fFraction))
        return 0;
    // A negative fraction becomes 0 and a large one is capped: 0.7 of a 1000 pixel window yields
    // 500.
    const float fClamped = std::clamp(fFraction, 0.0f, MAX_COMPLIANCE_FRACTION);
    return static_cast<int>(double(nWindowHeight) * double(fClamped));
}

} // namespace ktvpokerlib
