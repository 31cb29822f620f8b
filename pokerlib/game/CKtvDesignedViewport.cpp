/*
 * Turns definition pairs into aspect ratios and shrinks a window rectangle to an allowed ratio
 * range. Both functions are stateless; a refused pair leaves the outputs alone, and a fit that
 * cannot be made leaves the clipped rectangle. Fit shortens one side at most: the width when the
 * rectangle is too wide, the height when it is too narrow.
 */
#include "pokerlib/game/CKtvDesignedViewport.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

// Truncation of a single-precision size that saturates to the int range.
int32_t TruncToInt(float f)
{
    // The negated test also catches NaN, which becomes 0; casting it or an out-of-range value to
    // an integer would be undefined.
    if (!(f > -2147483648.0f))
        return f != f ? 0 : INT32_MIN;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(f);
}

bool IsNumber(const CKtvVariant* p)
{
    const auto t = p ? static_cast<int>(p->GetType()) : 0;
    // Relies on the numeric types standing together from BYTE to DOUBLE.
    return t >= static_cast<int>(CKtvVariant::Type::BYTE) && t <= static_cast<int>(CKtvVariant::Type::DOUBLE);
}

} // namespace

bool CKtvDesignedViewport::ReadRatioPair(const CKtvVariant* pValue, float& fRatio, float& fInverse)
{
    if (!pValue || pValue->GetType() != CKtvVariant::Type::VECTOR || pValue->GetSize() != 2)
        return false;
    const CKtvVariant* pA = pValue->VectorAt(0);
    const CKtvVariant* pB = pValue->VectorAt(1);
    if (!IsNumber(pA) || !IsNumber(pB))
        return false;
    const float a = pA->AsFloat();
    const float b = pB->AsFloat();
    // Both quotients are tested because two valid numbers can still overflow to infinity or
    // underflow to zero when divided.
    if (!(a > 0.0f) || !(b > 0.0f) || !std::isfinite(a / b) || !std::isfinite(b / a) || a / b <= 0.0f || b / a <= 0.0f)
        return false;
    fRatio = a / b;
    fInverse = b / a;
    return true;
}

void CKtvDesignedViewport::Fit(const libzarn::TRect<int>& rcWindow, const libzarn::TRect<int>& rcSafe, float fMin,
                               float fMax, libzarn::TRect<int>& rcViewport)
{
    if (rcWindow.bottom == rcWindow.top)
        return;
    libzarn::TRect<int>& rcOut = rcViewport;
    rcOut = rcWindow;
    if (!(rcSafe.right == rcSafe.left && rcSafe.bottom == rcSafe.top))
        rcOut.clipAgainst(rcSafe);
    // Sizes in 64 bits: a rectangle may span more than the int range.
    const int64_t w = static_cast<int64_t>(rcOut.right) - rcOut.left;
    const int64_t h = static_cast<int64_t>(rcOut.bottom) - rcOut.top;
    if (h <= 0 || w < 0)
        return;
    const float fRatio = static_cast<float>(w) / static_cast<float>(h);
    if (fRatio > fMax) {
        // A 2400 by 1000 rectangle at 0,0 with fMax 20/9 gets width 2222; the 178 spare pixels
        // give left 89 and right 2311.
        const int64_t nNewWidth = TruncToInt(fMax * static_cast<float>(h));
        if (nNewWidth < 0 || nNewWidth > w)
            return;
        rcOut.left = static_cast<int>(rcOut.left + ((w - nNewWidth) >> 1));
        rcOut.right = static_cast<int>(rcOut.left + nNewWidth);
    } else if (fRatio < fMin) {
        const int64_t nNewHeight = TruncToInt(static_cast<float>(w) / fMin);
        if (nNewHeight < 0 || nNewHeight > h)
            return;
        rcOut.top = static_cast<int>(rcOut.top + ((h - nNewHeight) >> 1));
        rcOut.bottom = static_cast<int>(rcOut.top + nNewHeight);
    }
}

} // namespace ktvpokerlib
