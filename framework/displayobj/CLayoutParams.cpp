/*
 * Detects and copies differences between two sets of layout parameters, field by field, with the
 * same 21 fields listed in both methods.
 */
#include "framework/displayobj/CLayoutParams.h"

namespace libzarn {

// Fractions and weights are compared exactly, with no tolerance, so the smallest difference counts
// as a change. A field added to the class must be added here and in the assignment operator, or
// its changes would go unnoticed or be lost in copying.
bool CLayoutParams::IsChanged(const CLayoutParams& o) const
{
    // Written with != throughout, so a NaN on either side reads as a change.
    return m_nWidth != o.m_nWidth || m_nHeight != o.m_nHeight || m_fWidthFraction != o.m_fWidthFraction ||
           m_fHeightFraction != o.m_fHeightFraction || m_nMarginModeLeft != o.m_nMarginModeLeft ||
           m_nMarginModeTop != o.m_nMarginModeTop || m_nMarginModeRight != o.m_nMarginModeRight ||
           m_nMarginModeBottom != o.m_nMarginModeBottom || m_nMarginLeft != o.m_nMarginLeft ||
           m_nMarginTop != o.m_nMarginTop || m_nMarginRight != o.m_nMarginRight ||
           m_nMarginBottom != o.m_nMarginBottom || m_fMarginValueLeft != o.m_fMarginValueLeft ||
           m_fMarginValueTop != o.m_fMarginValueTop || m_fMarginValueRight != o.m_fMarginValueRight ||
           m_fMarginValueBottom != o.m_fMarginValueBottom || m_fWeight != o.m_fWeight ||
           m_nGravity != o.m_nGravity || m_bIgnoreMeasure != o.m_bIgnoreMeasure ||
           m_fPivotFractionX != o.m_fPivotFractionX || m_fPivotFractionY != o.m_fPivotFractionY;
}

// After the copy IsChanged reports false between the two objects, unless a floating-point field is
// NaN: with a NaN weight it keeps reporting true, even for an object compared with itself.
CLayoutParams& CLayoutParams::operator=(const CLayoutParams& o)
{
    // Self-assignment would be harmless for these fields; the check only saves the copying.
    if (this == &o)
        return *this;
    m_nWidth = o.m_nWidth;
    m_nHeight = o.m_nHeight;
    m_fWidthFraction = o.m_fWidthFraction;
    m_fHeightFraction = o.m_fHeightFraction;
    m_nMarginModeLeft = o.m_nMarginModeLeft;
    m_nMarginModeTop = o.m_nMarginModeTop;
    m_nMarginModeRight = o.m_nMarginModeRight;
    m_nMarginModeBottom = o.m_nMarginModeBottom;
    m_nMarginLeft = o.m_nMarginLeft;
    m_nMarginTop = o.m_nMarginTop;
    m_nMarginRight = o.m_nMarginRight;
    m_nMarginBottom = o.m_nMarginBottom;
    m_fMarginValueLeft = o.m_fMarginValueLeft;
    m_fMarginValueTop = o.m_fMarginValueTop;
    m_fMarginValueRight = o.m_fMarginValueRight;
    m_fMarginValueBottom = o.m_fMarginValueBottom;
    m_fWeight = o.m_fWeight;
    m_nGravity = o.m_nGravity;
    m_bIgnoreMeasure = o.m_bIgnoreMeasure;
    m_fPivotFractionX = o.m_fPivotFractionX;
    m_fPivotFractionY = o.m_fPivotFractionY;
    return *this;
}

} // namespace libzarn
