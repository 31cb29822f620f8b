#pragma once
// The layout parameters a display object carries for the container it lives in: size mode and fraction, margins
// with their units, weight, gravity, ignore-measure and pivot fractions. Plain data; copies leave the change mark.

namespace libzarn {

class CLayoutParams {
public:
    // Size codes of the width and height (values at or above 0 are pixels).
    static constexpr int MATCH_PARENT = -1;
    static constexpr int WRAP_CONTENT = -2;
    static constexpr int FRACTION_OF_PARENT = -3;
    static constexpr int FRACTION_OF_VIEWPORT_WIDTH = -4;
    static constexpr int FRACTION_OF_VIEWPORT_HEIGHT = -5;

    // Margin units.
    static constexpr int MARGIN_PIXELS = 0;
    static constexpr int MARGIN_VIEWPORT_WIDTH = 1;
    static constexpr int MARGIN_VIEWPORT_HEIGHT = 2;
    static constexpr int MARGIN_PERCENT_OF_PARENT = 3;

    CLayoutParams() = default;
    CLayoutParams(const CLayoutParams& other) { *this = other; }
    virtual ~CLayoutParams() = default;

    // True when any field except the relative-margins mark differs (a NaN fraction always counts as a change).
    virtual bool IsChanged(const CLayoutParams& other) const;
    // Copies every field except the relative-margins mark.
    virtual CLayoutParams& operator=(const CLayoutParams& other);

    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fWidthFraction = 0.0f;
    float m_fHeightFraction = 0.0f;
    int m_nMarginModeLeft = MARGIN_PIXELS;
    int m_nMarginModeTop = MARGIN_PIXELS;
    int m_nMarginModeRight = MARGIN_PIXELS;
    int m_nMarginModeBottom = MARGIN_PIXELS;
    int m_nMarginLeft = 0;
    int m_nMarginTop = 0;
    int m_nMarginRight = 0;
    int m_nMarginBottom = 0;
    float m_fMarginValueLeft = 0.0f;
    float m_fMarginValueTop = 0.0f;
    float m_fMarginValueRight = 0.0f;
    float m_fMarginValueBottom = 0.0f;
    bool m_bRelativeMarginsChanged = false;
    float m_fWeight = 0.0f;
    int m_nGravity = -1;
    bool m_bIgnoreMeasure = false;
    float m_fPivotFractionX = 0.0f;
    float m_fPivotFractionY = 0.0f;
};

} // namespace libzarn
