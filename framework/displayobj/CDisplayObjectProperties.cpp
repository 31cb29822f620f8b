// Properties of the display object by name, as tweens and scripts read and write them. Reads compare the name in
// lower case, writes compare it exactly; writes go through the object's own setters and their change tests.
#include <cstdint>
#include <string_view>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"

namespace libzarn {

namespace {

bool IsRelativeLayoutSize(int code)
{
    return code == CLayoutParams::FRACTION_OF_PARENT || code == CLayoutParams::FRACTION_OF_VIEWPORT_WIDTH ||
           code == CLayoutParams::FRACTION_OF_VIEWPORT_HEIGHT;
}

bool IsRelativeMargin(int mode)
{
    return mode == CLayoutParams::MARGIN_VIEWPORT_WIDTH || mode == CLayoutParams::MARGIN_VIEWPORT_HEIGHT ||
           mode == CLayoutParams::MARGIN_PERCENT_OF_PARENT;
}

// The length of "layout_marginbottom", the longest name GetPropertyValue knows.
constexpr size_t kLongestPropertyName = 19;

} // namespace

bool CDisplayObject::GetPropertiesAsVariant(CKtvVariant& /*properties*/)
{
    return true;
}

bool CDisplayObject::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    // Tweens read by name every frame: the name is lowered into a buffer on the stack, not a new string. A name
    // longer than the longest property name matches none.
    char lowered[kLongestPropertyName + 1];
    if (name.size() > kLongestPropertyName)
        return true;
    for (size_t i = 0; i < name.size(); ++i) {
        lowered[i] = name[i];
        KtvDowncase(lowered[i]);
    }
    const std::string_view key(lowered, name.size());
    const CLayoutParams& params = *m_upLayoutParams;
    if (key == "x")
        value = CKtvVariant(m_ptPos.x);
    else if (key == "y")
        value = CKtvVariant(m_ptPos.y);
    else if (key == "z")
        value = CKtvVariant(m_nPosZ);
    else if (key == "x3d")
        value = CKtvVariant(m_ptPos3D.x);
    else if (key == "y3d")
        value = CKtvVariant(m_ptPos3D.y);
    else if (key == "z3d")
        value = CKtvVariant(m_ptPos3D.z);
    else if (key == "zorder")
        value = CKtvVariant(m_nLocalZOrder);
    else if (key == "pivotx")
        value = CKtvVariant(m_ptPivot.x);
    else if (key == "pivoty")
        value = CKtvVariant(m_ptPivot.y);
    else if (key == "width")
        value = CKtvVariant(m_size.width);
    else if (key == "height")
        value = CKtvVariant(m_size.height);
    else if (key == "alpha")
        value = CKtvVariant(m_fAlpha);
    else if (key == "rot" || key == "rotation")
        value = CKtvVariant(m_fRotationDegrees);
    else if (key == "rotx" || key == "rotationx")
        value = CKtvVariant(m_fRotationXDegrees);
    else if (key == "roty" || key == "rotationy")
        value = CKtvVariant(m_fRotationYDegrees);
    else if (key == "scalex" || key == "scale")
        value = CKtvVariant(m_ptScale.x);
    else if (key == "scaley")
        value = CKtvVariant(m_ptScale.y);
    else if (key == "scalez")
        value = CKtvVariant(m_ptScale.z);
    else if (key == "skewx" || key == "skew")
        value = CKtvVariant(m_ptSkewDegrees.x);
    else if (key == "skewy")
        value = CKtvVariant(m_ptSkewDegrees.y);
    else if (key == "visible")
        value = CKtvVariant(m_bVisible);
    else if (key == "touchable")
        value = CKtvVariant(m_bTouchable);
    else if (key == "enabledepthtest")
        value = CKtvVariant(m_bDepthTestEnabled);
    else if (key == "color")
        value = CKtvVariant(static_cast<unsigned int>(m_color.m_uARGB));
    else if (key == "colorred")
        value = CKtvVariant(static_cast<unsigned int>(m_color.GetRed()));
    else if (key == "colorgreen")
        value = CKtvVariant(static_cast<unsigned int>(m_color.GetGreen()));
    else if (key == "colorblue")
        value = CKtvVariant(static_cast<unsigned int>(m_color.GetBlue()));
    else if (key == "layoutwidth")
        value = CKtvVariant(IsRelativeLayoutSize(params.m_nWidth) ? params.m_fWidthFraction : 0.0f);
    else if (key == "layoutheight")
        value = CKtvVariant(IsRelativeLayoutSize(params.m_nHeight) ? params.m_fHeightFraction : 0.0f);
    else if (key == "layout_margintop")
        value = CKtvVariant(IsRelativeMargin(params.m_nMarginModeTop) ? params.m_fMarginValueTop : 0.0f);
    else if (key == "layout_marginleft")
        value = CKtvVariant(IsRelativeMargin(params.m_nMarginModeLeft) ? params.m_fMarginValueLeft : 0.0f);
    else if (key == "layout_marginbottom")
        value = CKtvVariant(IsRelativeMargin(params.m_nMarginModeBottom) ? params.m_fMarginValueBottom : 0.0f);
    else if (key == "layout_marginright")
        value = CKtvVariant(IsRelativeMargin(params.m_nMarginModeRight) ? params.m_fMarginValueRight : 0.0f);
    else if (key == "clipareax")
        value = CKtvVariant(m_rcClipArea.left);
    else if (key == "clipareay")
        value = CKtvVariant(m_rcClipArea.top);
    else if (key == "cliparearight")
        value = CKtvVariant(m_rcClipArea.right);
    else if (key == "clipareabottom")
        value = CKtvVariant(m_rcClipArea.bottom);
    return true;
}

void CDisplayObject::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    // A sub-pixel coordinate: stored when different, without touching the integer position.
    auto setSubPixel = [this](float& field, float v) {
        if (field == v)
            return;
        field = v;
        MarkTransformationDirty();
        Invalidate(true);
    };
    // One byte of the colour (shift 16 red, 8 green, 0 blue), from the low 8 bits of the value.
    auto setColorByte = [this](int shift, unsigned int v) {
        uint32_t argb = m_color.m_uARGB & ~(0xFFu << shift);
        argb |= (v & 0xFFu) << shift;
        SetColor(SColor(argb));
    };
    auto setLayoutFraction = [this](int code, float& fraction, float v) {
        if (!IsRelativeLayoutSize(code) || fraction == v)
            return;
        fraction = v;
        RequestLayout();
        Invalidate(true);
    };
    auto setMarginFraction = [this](int mode, float& fraction, float v) {
        if (!IsRelativeMargin(mode) || fraction == v)
            return;
        fraction = v;
        m_upLayoutParams->m_bRelativeMarginsChanged = true;
        RequestLayout();
        Invalidate(true);
    };
    auto setClipArea = [this](float& field, float v) {
        if (field == v)
            return;
        field = v;
        m_bClipAreaDirty = true;
        Invalidate(true);
    };

    // Compared as a view: lengths first, so most names are told apart without comparing characters.
    const std::string_view key(name);
    CLayoutParams& params = *m_upLayoutParams;
    if (key == "x")
        SetPosX(value.AsInt());
    else if (key == "y")
        SetPosY(value.AsInt());
    else if (key == "z")
        SetPosZ(value.AsInt());
    else if (key == "x3d")
        setSubPixel(m_ptPos3D.x, value.AsFloat());
    else if (key == "y3d")
        setSubPixel(m_ptPos3D.y, value.AsFloat());
    else if (key == "z3d")
        setSubPixel(m_ptPos3D.z, value.AsFloat());
    else if (key == "zorder")
        SetLocalZOrder(value.AsInt());
    else if (key == "pivotx")
        SetPivotX(value.AsInt());
    else if (key == "pivoty")
        SetPivotY(value.AsInt());
    else if (key == "width")
        SetWidth(value.AsInt());
    else if (key == "height")
        SetHeight(value.AsInt());
    else if (key == "alpha")
        SetAlpha(value.AsFloat());
    else if (key == "rot" || key == "rotation")
        SetRotation(value.AsFloat());
    else if (key == "rotx" || key == "rotationx")
        SetRotationX(value.AsFloat());
    else if (key == "roty" || key == "rotationy")
        SetRotationY(value.AsFloat());
    else if (key == "scalex")
        SetScaleX(value.AsFloat());
    else if (key == "scale")
        SetScale(value.AsFloat());
    else if (key == "scaley")
        SetScaleY(value.AsFloat());
    else if (key == "scalez")
        SetScaleZ(value.AsFloat());
    else if (key == "skewx")
        SetSkewX(value.AsInt());
    else if (key == "skew")
        SetSkew(TPoint<int>(value.AsInt(), value.AsInt()));
    else if (key == "skewy")
        SetSkewY(value.AsInt());
    else if (key == "visible")
        SetVisible(value.AsBool());
    else if (key == "touchable")
        SetTouchable(value.AsBool());
    else if (key == "enableDepthTest") {
        SetDepthTestEnabled(value.AsBool());
        Invalidate(true);
    } else if (key == "color")
        SetColor(SColor(value.AsUInt()));
    else if (key == "colorRed")
        setColorByte(16, value.AsUInt());
    else if (key == "colorGreen")
        setColorByte(8, value.AsUInt());
    else if (key == "colorBlue")
        setColorByte(0, value.AsUInt());
    else if (key == "layoutWidth")
        setLayoutFraction(params.m_nWidth, params.m_fWidthFraction, value.AsFloat());
    else if (key == "layoutHeight")
        setLayoutFraction(params.m_nHeight, params.m_fHeightFraction, value.AsFloat());
    else if (key == "layout_marginTop")
        setMarginFraction(params.m_nMarginModeTop, params.m_fMarginValueTop, value.AsFloat());
    else if (key == "layout_marginLeft")
        setMarginFraction(params.m_nMarginModeLeft, params.m_fMarginValueLeft, value.AsFloat());
    else if (key == "layout_marginBottom")
        setMarginFraction(params.m_nMarginModeBottom, params.m_fMarginValueBottom, value.AsFloat());
    else if (key == "layout_marginRight")
        setMarginFraction(params.m_nMarginModeRight, params.m_fMarginValueRight, value.AsFloat());
    else if (key == "clipAreaX")
        setClipArea(m_rcClipArea.left, value.AsFloat());
    else if (key == "clipAreaY")
        setClipArea(m_rcClipArea.top, value.AsFloat());
    else if (key == "clipAreaRight")
        setClipArea(m_rcClipArea.right, value.AsFloat());
    else if (key == "clipAreaBottom")
        setClipArea(m_rcClipArea.bottom, value.AsFloat());
}

} // namespace libzarn
