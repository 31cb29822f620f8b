// Properties of the display object by name, as tweens and scripts read and write them. Reads compare the name in
// lower case, writes compare it exactly; writes go through the object's own setters and their change tests.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <typeinfo>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectLayoutPaths.h"
#include "framework/displayobj/layouts/CFrameLayout.h"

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

// The names SetPropertyValue writes, compared exactly.
enum class EWritable {
    Unknown, X, Y, Z, X3D, Y3D, Z3D, ZOrder, PivotX, PivotY, Width, Height, Alpha, Rotation, RotationX, RotationY,
    ScaleX, Scale, ScaleY, ScaleZ, SkewX, Skew, SkewY, Visible, Touchable, DepthTest, Color, ColorRed, ColorGreen,
    ColorBlue, LayoutWidth, LayoutHeight, MarginTop, MarginLeft, MarginBottom, MarginRight, ClipAreaX, ClipAreaY,
    ClipAreaRight, ClipAreaBottom
};

// A name found by a binary search of the names ordered by length, then by bytes: a tween sets a property by name on
// every step, and a compare per known name in turn was a visible share of a slide's step.
struct SWritableName {
    std::string_view name;
    EWritable property;
};

constexpr bool ShorterOrBefore(std::string_view a, std::string_view b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

constexpr SWritableName kWritableNames[] = {
    {"x", EWritable::X},
    {"y", EWritable::Y},
    {"z", EWritable::Z},
    {"rot", EWritable::Rotation},
    {"x3d", EWritable::X3D},
    {"y3d", EWritable::Y3D},
    {"z3d", EWritable::Z3D},
    {"rotx", EWritable::RotationX},
    {"roty", EWritable::RotationY},
    {"skew", EWritable::Skew},
    {"alpha", EWritable::Alpha},
    {"color", EWritable::Color},
    {"scale", EWritable::Scale},
    {"skewx", EWritable::SkewX},
    {"skewy", EWritable::SkewY},
    {"width", EWritable::Width},
    {"height", EWritable::Height},
    {"pivotx", EWritable::PivotX},
    {"pivoty", EWritable::PivotY},
    {"scalex", EWritable::ScaleX},
    {"scaley", EWritable::ScaleY},
    {"scalez", EWritable::ScaleZ},
    {"zorder", EWritable::ZOrder},
    {"visible", EWritable::Visible},
    {"colorRed", EWritable::ColorRed},
    {"rotation", EWritable::Rotation},
    {"clipAreaX", EWritable::ClipAreaX},
    {"clipAreaY", EWritable::ClipAreaY},
    {"colorBlue", EWritable::ColorBlue},
    {"rotationx", EWritable::RotationX},
    {"rotationy", EWritable::RotationY},
    {"touchable", EWritable::Touchable},
    {"colorGreen", EWritable::ColorGreen},
    {"layoutWidth", EWritable::LayoutWidth},
    {"layoutHeight", EWritable::LayoutHeight},
    {"clipAreaRight", EWritable::ClipAreaRight},
    {"clipAreaBottom", EWritable::ClipAreaBottom},
    {"enableDepthTest", EWritable::DepthTest},
    {"layout_marginTop", EWritable::MarginTop},
    {"layout_marginLeft", EWritable::MarginLeft},
    {"layout_marginRight", EWritable::MarginRight},
    {"layout_marginBottom", EWritable::MarginBottom},
};
static_assert(std::is_sorted(std::begin(kWritableNames), std::end(kWritableNames),
                             [](const SWritableName& a, const SWritableName& b) {
                                 return ShorterOrBefore(a.name, b.name);
                             }),
              "the binary search needs the names in order");

EWritable WritablePropertyOf(std::string_view key)
{
    const auto* found = std::lower_bound(std::begin(kWritableNames), std::end(kWritableNames), key,
                                         [](const SWritableName& entry, std::string_view k) {
                                             return ShorterOrBefore(entry.name, k);
                                         });
    return found != std::end(kWritableNames) && found->name == key ? found->property : EWritable::Unknown;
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
        // An object's own measure never reads its own margins: its parent takes them off the room it gives and
        // places it by them. A plain frame measures and places each child apart from the others, so there only
        // the frame measures again; the object does when the room it is given changes, and one that only moved
        // keeps its children where they are (a slide moves a margin every frame). Other parents may resolve a
        // share of their room differently from pass to pass: there the object asks for its own layout, as before.
        if (m_pParent && typeid(*m_pParent) == typeid(CFrameLayout) && !layoutpath::PlainMarginRequests()) {
            if (!m_bLayoutRequestsDisabled)
                m_pParent->RequestLayout();
        } else {
            RequestLayout();
        }
        Invalidate(true);
    };
    auto setClipArea = [this](float& field, float v) {
        if (field == v)
            return;
        field = v;
        m_bClipAreaDirty = true;
        Invalidate(true);
    };

    CLayoutParams& params = *m_upLayoutParams;
    switch (WritablePropertyOf(std::string_view(name))) {
    case EWritable::Unknown: break;
    case EWritable::X: SetPosX(value.AsInt()); break;
    case EWritable::Y: SetPosY(value.AsInt()); break;
    case EWritable::Z: SetPosZ(value.AsInt()); break;
    case EWritable::X3D: setSubPixel(m_ptPos3D.x, value.AsFloat()); break;
    case EWritable::Y3D: setSubPixel(m_ptPos3D.y, value.AsFloat()); break;
    case EWritable::Z3D: setSubPixel(m_ptPos3D.z, value.AsFloat()); break;
    case EWritable::ZOrder: SetLocalZOrder(value.AsInt()); break;
    case EWritable::PivotX: SetPivotX(value.AsInt()); break;
    case EWritable::PivotY: SetPivotY(value.AsInt()); break;
    case EWritable::Width: SetWidth(value.AsInt()); break;
    case EWritable::Height: SetHeight(value.AsInt()); break;
    case EWritable::Alpha: SetAlpha(value.AsFloat()); break;
    case EWritable::Rotation: SetRotation(value.AsFloat()); break;
    case EWritable::RotationX: SetRotationX(value.AsFloat()); break;
    case EWritable::RotationY: SetRotationY(value.AsFloat()); break;
    case EWritable::ScaleX: SetScaleX(value.AsFloat()); break;
    case EWritable::Scale: SetScale(value.AsFloat()); break;
    case EWritable::ScaleY: SetScaleY(value.AsFloat()); break;
    case EWritable::ScaleZ: SetScaleZ(value.AsFloat()); break;
    case EWritable::SkewX: SetSkewX(value.AsInt()); break;
    case EWritable::Skew: SetSkew(TPoint<int>(value.AsInt(), value.AsInt())); break;
    case EWritable::SkewY: SetSkewY(value.AsInt()); break;
    case EWritable::Visible: SetVisible(value.AsBool()); break;
    case EWritable::Touchable: SetTouchable(value.AsBool()); break;
    case EWritable::DepthTest:
        SetDepthTestEnabled(value.AsBool());
        Invalidate(true);
        break;
    case EWritable::Color: SetColor(SColor(value.AsUInt())); break;
    case EWritable::ColorRed: setColorByte(16, value.AsUInt()); break;
    case EWritable::ColorGreen: setColorByte(8, value.AsUInt()); break;
    case EWritable::ColorBlue: setColorByte(0, value.AsUInt()); break;
    case EWritable::LayoutWidth: setLayoutFraction(params.m_nWidth, params.m_fWidthFraction, value.AsFloat()); break;
    case EWritable::LayoutHeight:
        setLayoutFraction(params.m_nHeight, params.m_fHeightFraction, value.AsFloat());
        break;
    case EWritable::MarginTop:
        setMarginFraction(params.m_nMarginModeTop, params.m_fMarginValueTop, value.AsFloat());
        break;
    case EWritable::MarginLeft:
        setMarginFraction(params.m_nMarginModeLeft, params.m_fMarginValueLeft, value.AsFloat());
        break;
    case EWritable::MarginBottom:
        setMarginFraction(params.m_nMarginModeBottom, params.m_fMarginValueBottom, value.AsFloat());
        break;
    case EWritable::MarginRight:
        setMarginFraction(params.m_nMarginModeRight, params.m_fMarginValueRight, value.AsFloat());
        break;
    case EWritable::ClipAreaX: setClipArea(m_rcClipArea.left, value.AsFloat()); break;
    case EWritable::ClipAreaY: setClipArea(m_rcClipArea.top, value.AsFloat()); break;
    case EWritable::ClipAreaRight: setClipArea(m_rcClipArea.right, value.AsFloat()); break;
    case EWritable::ClipAreaBottom: setClipArea(m_rcClipArea.bottom, value.AsFloat()); break;
    }
}

} // namespace libzarn
