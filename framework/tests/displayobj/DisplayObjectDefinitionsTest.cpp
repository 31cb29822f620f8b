// Display-object definitions: the common keys as a table of (definition, expected state) cases, the value formats
// (colours, pixel strings, blend lists, cursor names), values of the wrong kind on every key (the object keeps
// its state), and properties read and written by name.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "shared/variant/CKtvVariant.h"

using libzarn::CDisplayObject;
using libzarn::CLayoutParams;
using libzarn::SBlendFunc;
using libzarn::SColor;
using libzarn::TPoint;
using libzarn::TPoint3D;
using libzarn::TRect;
using libzarn::TSize;

namespace {

// A display object that shows the definition state no getter of the interface reports.
class CDefinitionProbe : public CDisplayObject {
public:
    // Builds the derived type directly: CDisplayObject::Create() hands out the base type, which
    // has none of the readers below.
    static std::shared_ptr<CDefinitionProbe> Make() { return std::make_shared<CDefinitionProbe>(); }

    // These readers return the members as they stand, with no conversion, so a check sees exactly
    // what applying a definition stored.
    bool ObjectFill() const { return m_bObjectFill; }
    SColor ObjectFillColor() const { return m_colorObjectFill; }
    unsigned int ObjectFillWriteMask() const { return m_uObjectFillColorWriteMask; }
    SBlendFunc ObjectFillBlend() const { return m_blendObjectFill; }
    bool ClipsToOwnBounds() const { return m_bClipToOwnBounds; }
    // Filled by the hotzoneSize key, separately from the outline points that come from hotzone.
    TSize<int> HotZoneDesignSize() const { return m_sizeHotZoneDesign; }
    bool ClearsStencil() const { return m_bClearStencilBufferBeforeRender; }
    int Gravity() const { return m_nGravity; }
    // A mode tells how the limit on that axis is meant: size_max of ["50%", 100] gives
    // FRACTION_OF_PARENT for x and 0 for y, the plain pixel case.
    TPoint<int> MinimumModes() const { return m_ptMinimumSizeModes; }
    TPoint<int> MaximumModes() const { return m_ptMaximumSizeModes; }
    // The fraction counts where the mode of the same axis is relative; "50%" is kept as 0.5.
    TPoint<float> MinimumFractions() const { return m_ptMinimumSizeFractions; }
    TPoint<float> MaximumFractions() const { return m_ptMaximumSizeFractions; }
    // Dereferenced without a null check, so the object must own layout parameters from
    // construction on. Snapshot relies on this too, as it reads them from objects that were given
    // no definition.
    const CLayoutParams& Params() const { return *m_upLayoutParams; }

    // Counts the request and passes it on to the base class, so the probe lays out like an
    // ordinary display object while a test can tell how often a definition asked for a layout.
    void RequestLayout() override
    {
        // Counted before the base call, so the number covers the request whatever the base class
        // does with it.
        ++m_nLayoutRequests;
        CDisplayObject::RequestLayout();
    }
    // Public so that KeyTable can set it back to 0 between the two definitions of a case; the
    // "layout margins" case then reads the requests of the second definition alone.
    int m_nLayoutRequests = 0;
};

// Definition builders: a map from key/value pairs, a list from values.
CKtvVariant Def(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    // Reset gives the variant its map kind before anything is added. With no entries the result is
    // therefore an empty map, not a variant without a value.
    CKtvVariant map;
    map.Reset(CKtvVariant::Type::MAP);
    // Entries go in as written in the test, but the cases that combine keys, such as x with pos,
    // check a precedence between the keys, not the order of the entries.
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

CKtvVariant List(std::initializer_list<CKtvVariant> items)
{
    // As in Def, the kind is set first, so List({}) is a list of no elements. The
    // "objectFillBlendFunc empty" case needs that: an empty list sets the default blend factors
    // there, whereas a variant without a value is a wrong kind.
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (const CKtvVariant& item : items)
        list.AddToVector(item);
    return list;
}

// Forces the 64-bit signed kind. Written bare, 0x80112233 is an unsigned int literal, and the
// colour parser answers the unsigned kind with 0 instead of a colour.
CKtvVariant Int64(long long v)
{
    return CKtvVariant(v);
}

// Pixels per dip, taken from the device while the test runs, so the expected sizes follow the
// screen of the machine. At 144 DPI the factor is 2, at 72 DPI it is 1.
float DipFactor()
{
    return static_cast<float>(libzarn::CDevice::GetInstance()->GetMainScreenDPI()) / 72.0f;
}

// The cast drops the fraction towards zero. At 96 DPI the factor is 1.333, so 10 dips give 13 and
// -4 dips give -5, not -6.
int Dips(float value)
{
    return static_cast<int>(value * DipFactor());
}

// Lets a case write the expected factors as a braced list: the parameter type turns {1, 2, 1, 2}
// into an SBlendFunc, which the template arguments of EXPECT_EQ can't do.
bool SameBlend(const SBlendFunc& a, const SBlendFunc& b)
{
    return a == b;
}

// Everything the common keys can change, as one comparable text.
std::string Snapshot(CDefinitionProbe& o)
{
    // The stream keeps its default precision of six significant digits, so two floats that differ
    // only beyond that give the same text.
    std::ostringstream s;
    const CLayoutParams& p = o.Params();
    const SBlendFunc& b = o.GetBlendingFunction();
    // The fill blend is held by value because the probe's reader returns a copy, while the
    // object's own blend function is bound by reference.
    const SBlendFunc fb = o.ObjectFillBlend();
    // Separators keep neighbouring numbers apart, as 1 and 23 would otherwise read like 12 and 3;
    // the leading flags need none, being one digit each. The filter goes in as present or absent,
    // since its address would differ between two equal objects. The wrong-kind tests compare these
    // texts, so they notice a change only in state that is written here; a new key needs its state
    // added.
    s << o.GetID() << '|' << o.GetVisible() << o.GetEnabled() << o.GetTouchable() << o.GetEnabledSpotTouchMode()
      << o.GetFocusable() << o.GetFocusedState() << o.GetAcceptKeyboard() << o.GetDepthTestEnabled() << '|'
      << o.GetPosX() << ',' << o.GetPosY() << ',' << o.GetPosZ() << ',' << o.GetPos3D().x << ',' << o.GetPos3D().y
      << ',' << o.GetPos3D().z << '|' << o.GetLocalZOrder() << '|' << o.GetPivotX() << ',' << o.GetPivotY() << '|'
      << o.GetAnchorPoint().x << ',' << o.GetAnchorPoint().y << '|' << o.GetSkewX() << ',' << o.GetSkewY() << '|'
      << o.GetWidth() << ',' << o.GetHeight() << '|' << o.GetAlpha() << '|' << b.m_uSrcColor << ',' << b.m_uDstColor
      << ',' << b.m_uSrcAlpha << ',' << b.m_uDstAlpha << '|' << o.GetRotation() << ',' << o.GetRotationX() << ','
      << o.GetRotationY() << '|' << o.GetScaleX() << ',' << o.GetScaleY() << ',' << o.GetScaleZ() << '|'
      << o.GetColor().m_uARGB << '|' << static_cast<int>(o.GetTag().GetType()) << '|' << o.ObjectFill() << ','
      << o.ObjectFillColor().m_uARGB << ',' << o.ObjectFillWriteMask() << ',' << fb.m_uSrcColor << ','
      << fb.m_uDstColor << ',' << fb.m_uSrcAlpha << ',' << fb.m_uDstAlpha << '|' << o.ClipsToOwnBounds() << ','
      << o.GetClipRect().left << ',' << o.GetClipRect().top << ',' << o.GetClipRect().right << ','
      << o.GetClipRect().bottom << ',' << o.GetClipRectArea().left << ',' << o.GetClipRectArea().right << '|'
      << o.GetHotZonePoints().size() << ',' << o.IsHotZoneEnabled() << ',' << o.HotZoneDesignSize().width << ','
      << o.HotZoneDesignSize().height << '|' << o.GetTooltip() << ',' << o.GetTooltipLangId() << ','
      << std::as_const(o).GetMaskTexture() << ',' << o.ClearsStencil() << ',' << o.GetStencilReferenceValue() << ','
      << static_cast<int>(o.GetCursorType()) << '|' << o.GetPaddingLeft() << ',' << o.GetPaddingTop() << ','
      << o.GetPaddingRight() << ',' << o.GetPaddingBottom() << '|' << p.m_nWidth << ',' << p.m_nHeight << ','
      << p.m_fWidthFraction << ',' << p.m_fHeightFraction << ',' << p.m_nMarginModeLeft << ',' << p.m_nMarginLeft
      << ',' << p.m_fMarginValueTop << ',' << p.m_fWeight << ',' << p.m_nGravity << ',' << p.m_bIgnoreMeasure << ','
      << p.m_fPivotFractionX << ',' << p.m_fPivotFractionY << '|' << o.Gravity() << '|' << o.GetMinimumWidth()
      << ',' << o.GetMinimumHeight() << ',' << o.GetMaximumWidth() << ',' << o.GetMaximumHeight() << ','
      << o.MinimumModes().x << ',' << o.MaximumModes().y << '|' << (o.GetFilter() != nullptr) << ','
      << o.GetGPUPorgram();
    return s.str();
}

// The keys of the common definition table, in their order.
const char* const kAllKeys[] = {
    "id", "visible", "enabled", "touchable", "enableSpotTouchMode", "focusable", "focusedState", "pos", "x", "y",
    "z", "zorder", "pivot", "pivotx", "pivoty", "anchor", "skew", "skewx", "skewy", "size", "width", "height",
    "alpha", "blendFunc", "enableDepthTest", "rotation", "rotationx", "rotx", "rotationy", "roty", "scale",
    "scalex", "scaley", "scalez", "color", "layout_scissor", "objectFill", "objectFillColor",
    "objectFillColorWriteMask", "objectFillBlendFunc", "clip", "cliprectarea", "hotzone", "hotzoneSize",
    "tooltip", "langid_tooltip", "mask_texture", "clearStencilBuffer", "stencilReferenceValue", "cursor",
    "padding", "paddingLeft", "paddingTop", "paddingRight", "paddingBottom", "layout_size", "layout_width",
    "layout_height", "layout_margin", "layout_marginLeft", "layout_marginTop", "layout_marginRight",
    "layout_marginBottom", "layout_weight", "layout_gravity", "layout_ignore_measure", "layout_pivot", "gravity",
    "size_min", "size_max", "accept_keyboard", "filter", "gpuProgram",
};

// ---- the key table --------------------------------------------------------------------------------------------

struct SKeyCase {
    // Shown by SCOPED_TRACE when a check fails, which is how a failing row of the table is told
    // from the others.
    const char* name;
    CKtvVariant before; // applied first when it is a map, so that "unchanged" differs from the default
    // Applied after "before" to the same object; the check then sees the result of both.
    CKtvVariant definition;
    // Run once on the finished object. The lambdas in the table capture nothing, so they stay
    // valid after KeyCases has returned.
    std::function<void(CDefinitionProbe&)> check;
};

// Builds the table on each call. Rows that combine two keys for one value pin down which of them
// wins, and rows with a "before" definition show whether a refused value leaves the old state or
// resets it: alpha as a list keeps 0.25, alpha as a text becomes 1.
std::vector<SKeyCase> KeyCases()
{
    using V = CKtvVariant;
    // A variant without a value is not a map, so KeyTable skips the first application for rows
    // that use it and they start from the defaults.
    const V none;
    return {
        {"id and flags", none,
         Def({{"id", "panel"}, {"visible", false}, {"enabled", false}, {"touchable", true},
              {"enableSpotTouchMode", 1}, {"focusable", "true"}, {"focusedState", true}, {"accept_keyboard", true},
              {"enableDepthTest", true}}),
         [](CDefinitionProbe& o) {
             EXPECT_STREQ(o.GetID(), "panel");
             EXPECT_FALSE(o.GetVisible());
             EXPECT_FALSE(o.GetEnabled());
             EXPECT_TRUE(o.GetTouchable());
             // Bool keys convert other kinds: this one was given the number 1 and focusable the
             // text "true". layout_ignore_measure is stricter and has its own row below.
             EXPECT_TRUE(o.GetEnabledSpotTouchMode());
             EXPECT_TRUE(o.GetFocusable());
             EXPECT_TRUE(o.GetFocusedState());
             EXPECT_TRUE(o.GetAcceptKeyboard());
             EXPECT_TRUE(o.GetDepthTestEnabled());
         }},
        {"bool key given the text false", Def({{"visible", true}}), Def({{"visible", "false"}}),
         [](CDefinitionProbe& o) { EXPECT_FALSE(o.GetVisible()); }},
        {"pos of two", none, Def({{"pos", List({10, 20})}}),
         [](CDefinitionProbe& o) {
             // A list of two sets x and y and leaves z at its default of 0.
             EXPECT_EQ(o.GetPos(), TPoint<int>(10, 20));
             EXPECT_EQ(o.GetPosZ(), 0);
         }},
        {"pos of three floats", none, Def({{"pos", List({10.5, 20.25, 3})}}),
         [](CDefinitionProbe& o) {
             // The fractions are cut, not rounded: 10.5 becomes 10 and 20.25 becomes 20.
             EXPECT_EQ(o.GetPos(), TPoint<int>(10, 20));
             EXPECT_EQ(o.GetPosZ(), 3);
             // The integer x and y changed, so the sub-pixel copy follows them.
             EXPECT_EQ(o.GetPos3D(), TPoint3D<float>(10.0f, 20.0f, 3.0f));
         }},
        {"x as a float keeps its sub-pixel value", none, Def({{"x", 10.5}}),
         [](CDefinitionProbe& o) {
             // Unlike pos, the single key keeps the fraction: the integer position is 10 while the
             // 3D position stays at 10.5.
             EXPECT_EQ(o.GetPosX(), 10);
             EXPECT_FLOAT_EQ(o.GetPos3D().x, 10.5f);
         }},
        {"x given as a text", none, Def({{"x", "45"}}), [](CDefinitionProbe& o) { EXPECT_EQ(o.GetPosX(), 45); }},
        {"x, y, z override pos", none, Def({{"pos", List({1, 2, 3})}, {"x", 7}, {"y", 8}, {"z", 9}}),
         [](CDefinitionProbe& o) {
             // The single keys win over the list, so 7, 8 and 9 replace 1, 2 and 3 on their axes.
             EXPECT_EQ(o.GetPos(), TPoint<int>(7, 8));
             EXPECT_EQ(o.GetPosZ(), 9);
         }},
        {"pos of one element", Def({{"pos", List({4, 5})}}), Def({{"pos", List({1})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetPos(), TPoint<int>(4, 5)); }},
        {"zorder", none, Def({{"zorder", 5}}), [](CDefinitionProbe& o) { EXPECT_EQ(o.GetLocalZOrder(), 5); }},
        {"pivotx overrides pivot", none, Def({{"pivot", List({3, 4})}, {"pivotx", 7}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetPivot(), TPoint<int>(7, 4)); }},
        {"pivot of three is ignored", none, Def({{"pivot", List({3, 4, 5})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetPivot(), TPoint<int>(0, 0)); }},
        {"anchor", none, Def({{"anchor", List({0.5, 0.25})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetAnchorPoint(), TPoint<float>(0.5f, 0.25f)); }},
        {"skew and skewy", none, Def({{"skew", List({10, 20})}, {"skewy", 30}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetSkew(), TPoint<int>(10, 30)); }},
        {"size of a dp text and a number", none, Def({{"size", List({"10dp", 20})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetSize(), TSize<int>(Dips(10.0f), 20)); }},
        {"size of px and a bare unit", none, Def({{"size", List({"15px", "dp"})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetSize(), TSize<int>(15, 0)); }},
        {"width overrides size", none, Def({{"size", List({10, 10})}, {"width", 30}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetSize(), TSize<int>(30, 10)); }},
        {"alpha as a number", none, Def({{"alpha", 0.5}}),
         [](CDefinitionProbe& o) { EXPECT_FLOAT_EQ(o.GetAlpha(), 0.5f); }},
        {"alpha as a text gives full opacity", Def({{"alpha", 0.25}}), Def({{"alpha", "0.5"}}),
         [](CDefinitionProbe& o) { EXPECT_FLOAT_EQ(o.GetAlpha(), 1.0f); }},
        {"alpha as a list is ignored", Def({{"alpha", 0.25}}), Def({{"alpha", List({0.5})}}),
         [](CDefinitionProbe& o) { EXPECT_FLOAT_EQ(o.GetAlpha(), 0.25f); }},
        {"rotation as a text gives 0", Def({{"rotation", 30}}), Def({{"rotation", "45"}}),
         [](CDefinitionProbe& o) { EXPECT_FLOAT_EQ(o.GetRotation(), 0.0f); }},
        {"rotx overrides rotationx", none, Def({{"rotationx", 10}, {"rotx", 20}, {"roty", 5}}),
         [](CDefinitionProbe& o) {
             // Both names write the same angle. With 10 under rotationx and 20 under rotx, the
             // short name decides.
             EXPECT_FLOAT_EQ(o.GetRotationX(), 20.0f);
             EXPECT_FLOAT_EQ(o.GetRotationY(), 5.0f);
         }},
        {"scale of two", none, Def({{"scale", List({2, 3})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetScale(), TPoint3D<float>(2.0f, 3.0f, 1.0f)); }},
        {"scale as a number", none, Def({{"scale", 2}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetScale(), TPoint3D<float>(2.0f, 2.0f, 2.0f)); }},
        {"scalez alone", none, Def({{"scalez", 4}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetScale(), TPoint3D<float>(1.0f, 1.0f, 4.0f)); }},
        {"scalex overrides scale", none, Def({{"scale", List({2, 3})}, {"scalex", 5}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetScale(), TPoint3D<float>(5.0f, 3.0f, 1.0f)); }},
        {"color as an int", none, Def({{"color", 16711680}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetColor().m_uARGB, 0xFFFF0000u); }},
        {"color as rgb", none, Def({{"color", List({255, 0, 0})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetColor().m_uARGB, 0xFFFF0000u); }},
        {"color as argb", none, Def({{"color", List({128, 255, 0, 0})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetColor().m_uARGB, 0x80FF0000u); }},
        {"color as an unknown text keeps the colour", Def({{"color", List({1, 2, 3})}}),
         Def({{"color", "#FF0000"}}), [](CDefinitionProbe& o) { EXPECT_EQ(o.GetColor().m_uARGB, 0xFF010203u); }},
        {"tag", none, Def({{"tag", "row-3"}}), [](CDefinitionProbe& o) { EXPECT_EQ(o.GetTag().AsString(), "row-3"); }},
        {"blendFunc of one", none, Def({{"blendFunc", List({1})}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(SameBlend(o.GetBlendingFunction(), {1, 0x303, 0x302, 0x303})); }},
        {"blendFunc of five is ignored", Def({{"blendFunc", List({1, 1, 1, 1})}}),
         Def({{"blendFunc", List({0, 0, 0, 0, 0})}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(SameBlend(o.GetBlendingFunction(), {1, 1, 1, 1})); }},
        {"objectFill overrides layout_scissor", none,
         Def({{"layout_scissor", true}, {"objectFill", false}, {"objectFillColor", List({1, 2, 3})},
              {"objectFillColorWriteMask", 15}}),
         [](CDefinitionProbe& o) {
             // Both keys write this one flag. layout_scissor asked for true and objectFill for
             // false, and objectFill has the last word.
             EXPECT_FALSE(o.ObjectFill());
             // A colour list of three has no alpha element, so full opacity is filled in: [1, 2,
             // 3] becomes 0xFF010203.
             EXPECT_EQ(o.ObjectFillColor().m_uARGB, 0xFF010203u);
             EXPECT_EQ(o.ObjectFillWriteMask(), 15u);
         }},
        {"objectFillBlendFunc of one", none, Def({{"objectFillBlendFunc", List({1})}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(SameBlend(o.ObjectFillBlend(), {1, 0x303, 1, 0x303})); }},
        {"objectFillBlendFunc of two", none, Def({{"objectFillBlendFunc", List({1, 2})}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(SameBlend(o.ObjectFillBlend(), {1, 2, 1, 2})); }},
        {"objectFillBlendFunc of three", none, Def({{"objectFillBlendFunc", List({1, 2, 3})}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(SameBlend(o.ObjectFillBlend(), {1, 2, 3, 2})); }},
        {"objectFillBlendFunc empty", none, Def({{"objectFillBlendFunc", List({})}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(SameBlend(o.ObjectFillBlend(), {0x302, 0x303, 0x302, 0x303})); }},
        {"clip to own bounds", none, Def({{"clip", true}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(o.ClipsToOwnBounds()); }},
        {"clip of a size", none, Def({{"clip", List({30, 40})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetClipRect(), TRect<int>(0, 0, 30, 40)); }},
        {"clip of a rectangle", none, Def({{"clip", List({5, 6, 30, 40})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetClipRect(), TRect<int>(5, 6, 35, 46)); }},
        {"clip at the edge of the int range", none, Def({{"clip", List({INT_MAX, 0, 10, 10})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetClipRect(), TRect<int>(INT_MAX, 0, INT_MAX, 10)); }},
        {"clip of three is ignored", none, Def({{"clip", List({1, 2, 3})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetClipRect(), TRect<int>()); }},
        {"cliprectarea", none, Def({{"cliprectarea", List({1, 2.5, 3, 4})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetClipRectArea(), TRect<float>(1.0f, 2.5f, 3.0f, 4.0f)); }},
        {"hotzone of three points is closed", none,
         Def({{"hotzone", List({List({0, 0}), List({10, 0}), List({10, 10})})}, {"hotzoneSize", List({100, 50})}}),
         [](CDefinitionProbe& o) {
             // The first point is repeated at the end to close the outline, so three points become
             // four. The rows after this one show the lower limit: two points, or three of which
             // the last repeats the first, enclose nothing and leave the outline empty.
             const std::vector<TPoint<int>> expected{{0, 0}, {10, 0}, {10, 10}, {0, 0}};
             EXPECT_EQ(o.GetHotZonePoints(), expected);
             // The design size is taken as given and is not derived from the points, which span
             // only 10 by 10 here.
             EXPECT_EQ(o.HotZoneDesignSize(), TSize<int>(100, 50));
         }},
        {"hotzone of two points", none, Def({{"hotzone", List({List({0, 0}), List({10, 0})})}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(o.GetHotZonePoints().empty()); }},
        {"hotzone of three points already closed", none,
         Def({{"hotzone", List({List({0, 0}), List({10, 0}), List({0, 0})})}}),
         [](CDefinitionProbe& o) { EXPECT_TRUE(o.GetHotZonePoints().empty()); }},
        {"hotzone skips malformed points", none,
         Def({{"hotzone", List({List({0, 0}), "x", List({10, 0, 1}), List({10, 0}), List({10, 10}),
                                List({0, 0})})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetHotZonePoints().size(), 4u); }},
        {"hotzone of an unknown bitmap", none, Def({{"hotzone", "no-such-bitmap"}}),
         [](CDefinitionProbe& o) { EXPECT_FALSE(o.IsHotZoneEnabled()); }},
        {"tooltip, mask and stencil", none,
         Def({{"tooltip", "Fold"}, {"mask_texture", "mask.png"}, {"clearStencilBuffer", true},
              {"stencilReferenceValue", 3}, {"gpuProgram", "ShaderQuad2D"}}),
         [](CDefinitionProbe& o) {
             EXPECT_EQ(o.GetTooltip(), "Fold");
             EXPECT_EQ(std::as_const(o).GetMaskTexture(), "mask.png");
             EXPECT_TRUE(o.ClearsStencil());
             EXPECT_EQ(o.GetStencilReferenceValue(), 3);
             EXPECT_EQ(o.GetGPUPorgram(), "ShaderQuad2D");
         }},
        {"cursor without regard to case", none, Def({{"cursor", "HAND"}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetCursorType(), libzarn::APP_CURSOR_HAND); }},
        {"unknown cursor name is the arrow", Def({{"cursor", "cross"}}), Def({{"cursor", "pointer"}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetCursorType(), libzarn::APP_CURSOR_ARROW); }},
        {"padding with one side", none, Def({{"padding", 4}, {"paddingLeft", 10}}),
         [](CDefinitionProbe& o) {
             // padding gives 4 to the four sides first, then paddingLeft replaces the left one.
             EXPECT_EQ(o.GetPaddingLeft(), 10);
             EXPECT_EQ(o.GetPaddingTop(), 4);
             EXPECT_EQ(o.GetPaddingRight(), 4);
             EXPECT_EQ(o.GetPaddingBottom(), 4);
         }},
        {"padding side alone leaves the others 0", Def({{"padding", 3}}), Def({{"paddingTop", "8px"}}),
         [](CDefinitionProbe& o) {
             // The text form with a unit is accepted for a single side.
             EXPECT_EQ(o.GetPaddingTop(), 8);
             // The first definition had set 3 on this side. A definition that names one side sets
             // the four together, counting the unnamed ones as 0, so the earlier padding is lost
             // rather than kept.
             EXPECT_EQ(o.GetPaddingLeft(), 0);
         }},
        {"padding as a list changes nothing", Def({{"padding", 3}}), Def({{"padding", List({1})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetPaddingLeft(), 3); }},
        {"layout_size wins over layout_width", none,
         Def({{"layout_size", List({"match_parent", 40})}, {"layout_width", 100}}),
         [](CDefinitionProbe& o) {
             // Here the list wins over the single key, the reverse of size and width: layout_width
             // asked for 100 and is passed over. A malformed list doesn't block it, as the next
             // row shows.
             EXPECT_EQ(o.Params().m_nWidth, CLayoutParams::MATCH_PARENT);
             EXPECT_EQ(o.Params().m_nHeight, 40);
         }},
        {"malformed layout_size lets layout_width through", none,
         Def({{"layout_size", List({"match_parent"})}, {"layout_width", 100}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.Params().m_nWidth, 100); }},
        {"layout margins", none,
         Def({{"layout_margin", 4}, {"layout_marginTop", "10%"}, {"layout_weight", 2.5},
              {"layout_gravity", "left|bottom"}, {"layout_ignore_measure", true},
              {"layout_pivot", List({"50%", "25%"})}}),
         [](CDefinitionProbe& o) {
             const CLayoutParams& p = o.Params();
             // layout_margin gives the 4 to this side, as no key of its own overrides it.
             EXPECT_EQ(p.m_nMarginLeft, 4);
             // The percent text replaces the general margin on the top side and changes how it is
             // measured: the mode becomes relative and "10%" is kept as 0.1.
             EXPECT_EQ(p.m_nMarginModeTop, CLayoutParams::MARGIN_PERCENT_OF_PARENT);
             EXPECT_FLOAT_EQ(p.m_fMarginValueTop, 0.1f);
             EXPECT_FLOAT_EQ(p.m_fWeight, 2.5f);
             // Names joined by a bar are combined into one value.
             EXPECT_EQ(p.m_nGravity, 0x53);
             EXPECT_TRUE(p.m_bIgnoreMeasure);
             EXPECT_FLOAT_EQ(p.m_fPivotFractionX, 0.5f);
             EXPECT_FLOAT_EQ(p.m_fPivotFractionY, 0.25f);
             // The definition holds six layout keys and still asks for one layout: the keys are
             // gathered first and installed together. Installing them key by key would raise the
             // count.
             EXPECT_EQ(o.m_nLayoutRequests, 1) << "the parameters are installed once";
         }},
        {"layout_ignore_measure takes only a bool", none, Def({{"layout_ignore_measure", 1}}),
         [](CDefinitionProbe& o) { EXPECT_FALSE(o.Params().m_bIgnoreMeasure); }},
        {"layout_pivot without a percent", none, Def({{"layout_pivot", List({"50", "25%"})}}),
         [](CDefinitionProbe& o) {
             // Without the percent sign "50" counts as 0, not as 50 or 0.5. The elements are read
             // one by one, so the valid "25%" beside it still takes effect.
             EXPECT_FLOAT_EQ(o.Params().m_fPivotFractionX, 0.0f);
             EXPECT_FLOAT_EQ(o.Params().m_fPivotFractionY, 0.25f);
         }},
        {"gravity", none, Def({{"gravity", "center"}}), [](CDefinitionProbe& o) { EXPECT_EQ(o.Gravity(), 0x11); }},
        {"size_min in pixels", none, Def({{"size_min", List({"40px", 30})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetMinimumSize(), TSize<int>(40, 30)); }},
        {"size_max relative to the parent", none, Def({{"size_max", List({"50%", 100})}}),
         [](CDefinitionProbe& o) {
             // Half of the parent is no pixel size yet, so the pixel maximum of that axis stays at
             // the largest int and limits nothing; the 100 beside it is used directly.
             EXPECT_EQ(o.GetMaximumSize(), TSize<int>(0x7FFFFFFF, 100));
             // The axes have separate modes, so a relative width can stand next to a height in
             // pixels.
             EXPECT_EQ(o.MaximumModes(), TPoint<int>(CLayoutParams::FRACTION_OF_PARENT, 0));
             EXPECT_FLOAT_EQ(o.MaximumFractions().x, 0.5f);
         }},
        {"size_min of three is ignored", Def({{"size_min", List({5, 6})}}), Def({{"size_min", List({1, 2, 3})}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetMinimumSize(), TSize<int>(5, 6)); }},
        {"filter of a known kind", none, Def({{"filter", "glow"}}),
         [](CDefinitionProbe& o) { EXPECT_NE(o.GetFilter(), nullptr); }},
        {"filter of an unknown kind", none, Def({{"filter", "sparkle"}}),
         [](CDefinitionProbe& o) { EXPECT_EQ(o.GetFilter(), nullptr); }},
    };
}

// Runs the rows of KeyCases, each on an object of its own, so no row can depend on the state
// another one left behind.
TEST(DisplayObjectDefinitions, KeyTable)
{
    // The loop keeps the returned vector alive until it ends, so the reference to the row stays
    // valid.
    for (const SKeyCase& c : KeyCases()) {
        SCOPED_TRACE(c.name);
        auto object = CDefinitionProbe::Make();
        // Asks for the map kind because a row without a first definition holds a variant with no
        // value there.
        if (c.before.GetType() == CKtvVariant::Type::MAP)
            object->SetPropertiesAsVariant(c.before);
        // Construction and the first definition may already have asked for a layout; the row's
        // check is about the second definition alone.
        object->m_nLayoutRequests = 0;
        object->SetPropertiesAsVariant(c.definition);
        c.check(*object);
    }
}

// Gives each listed key a map, no value and a pointer in turn, kinds that none of these keys
// accepts, and compares the object with an untouched one. A key that reset its state to something
// else, or took a converted 0 where the default differs, would show in the snapshot.
TEST(DisplayObjectDefinitions, ValuesOfAnyWrongKindKeepTheObjectAsItWas)
{
    // The cast selects the pointer kind of the variant. The pointer itself is null, so there is
    // nothing behind it to read.
    CKtvVariant pointer(static_cast<void*>(nullptr));
    // A map with an entry, so that it can't pass for an empty value.
    CKtvVariant map = Def({{"a", 1}});
    CKtvVariant none;
    for (const char* key : kAllKeys) {
        if (std::string(key) == "tag")
            continue;
        // Goes through pointers so that the three variants are not copied into the loop's list;
        // they outlive the loop.
        for (CKtvVariant* wrong : {&map, &none, &pointer}) {
            SCOPED_TRACE(std::string(key) + " of kind " + std::to_string(static_cast<int>(wrong->GetType())));
            // The comparison object is built the same way but given no definition, so the default
            // values need not be spelled out here.
            auto fresh = CDefinitionProbe::Make();
            auto object = CDefinitionProbe::Make();
            object->SetPropertiesAsVariant(Def({{key, *wrong}}));
            EXPECT_EQ(Snapshot(*object), Snapshot(*fresh));
        }
    }
}

// The number 5 is a usual value for many keys, so the test above can't cover it for the whole
// list. Here it is given to the keys that accept only a list or only a text.
TEST(DisplayObjectDefinitions, ListKeysGivenANumberAndTextKeysGivenANumberAreIgnored)
{
    // scale and padding are absent because they take a plain number as well, as the key table
    // shows.
    const char* const listOnly[] = {"pos", "pivot", "anchor", "skew", "size", "blendFunc", "objectFillBlendFunc",
                                    "cliprectarea", "hotzone", "hotzoneSize", "layout_size", "layout_pivot",
                                    "size_min", "size_max"};
    const char* const textOnly[] = {"id", "tooltip", "langid_tooltip", "mask_texture", "cursor", "gravity",
                                    "layout_gravity", "filter", "gpuProgram"};
    // A function of its own so that the trace ends with each call and a failure names just the key
    // being tried.
    auto check = [](const char* key) {
        SCOPED_TRACE(key);
        auto fresh = CDefinitionProbe::Make();
        auto object = CDefinitionProbe::Make();
        // 5 is not 0, so a key that did convert it would rarely end up at its default by chance.
        object->SetPropertiesAsVariant(Def({{key, 5}}));
        EXPECT_EQ(Snapshot(*object), Snapshot(*fresh));
    };
    for (const char* key : listOnly)
        check(key);
    for (const char* key : textOnly)
        check(key);
}

TEST(DisplayObjectDefinitions, DefinitionsThatAreNoMapChangeNothing)
{
    auto fresh = CDefinitionProbe::Make();
    auto object = CDefinitionProbe::Make();
    // The list holds a valid definition. It must not be unwrapped, or x would become 5.
    object->SetPropertiesAsVariant(List({Def({{"x", 5}})}));
    object->SetPropertiesAsVariant(CKtvVariant(7));
    object->SetPropertiesAsVariant(CKtvVariant());
    // One comparison after the three calls is enough, since none of them may leave a trace.
    EXPECT_EQ(Snapshot(*object), Snapshot(*fresh));

    // A definition that is no map still yields an object, one with default state; callers don't
    // get null for it.
    auto created = CDisplayObject::CreateWithInit(List({1, 2}));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetPosX(), 0);
    // An unknown key is passed over and doesn't keep the known keys beside it from being applied.
    auto made = CDisplayObject::CreateWithInit(Def({{"x", 5}, {"unknownKey", List({})}}));
    EXPECT_EQ(made->GetPosX(), 5);
}

// Definitions add up over several applications: a key that is not named keeps its earlier value.
// The padding sides are the exception in the key table, where naming one resets the others.
TEST(DisplayObjectDefinitions, OnlyTheKeysPresentChangeAnObjectOnASecondApplication)
{
    auto object = CDefinitionProbe::Make();
    object->SetPropertiesAsVariant(Def({{"x", 5}, {"alpha", 0.5}, {"layout_width", 40}}));
    object->SetPropertiesAsVariant(Def({{"y", 6}}));
    // x comes from the first definition and y from the second, so a partial position doesn't reset
    // the other axis.
    EXPECT_EQ(object->GetPos(), TPoint<int>(5, 6));
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.5f);
    // The second definition has no layout key, so the layout parameters set before must survive
    // it.
    EXPECT_EQ(object->Params().m_nWidth, 40);
}

// ---- value formats --------------------------------------------------------------------------------------------

TEST(DisplayObjectDefinitions, ColourValues)
{
    struct SCase {
        const char* name;
        CKtvVariant value;
        // 0 stands for "not a colour". It differs from the number 0, which is a valid value and
        // comes out as opaque black, 0xFF000000.
        uint32_t expected;
    };
    // A number whose top byte is 0 gets full opacity, so 0x00FF00 becomes 0xFF00FF00, while
    // 0x80112233 keeps its own alpha. In lists green and blue are cut to their low byte: 0x1FF
    // gives 0xFF and 0x1FE gives 0xFE. One element of the wrong kind spoils the whole list.
    const SCase cases[] = {
        {"opaque rgb int", CKtvVariant(0x00FF00), 0xFF00FF00u},
        {"int with alpha", Int64(0x80112233LL), 0x80112233u},
        {"int -1 read as unsigned", CKtvVariant(-1), 0xFFFFFFFFu},
        {"zero is opaque black", CKtvVariant(0), 0xFF000000u},
        {"rgb list", List({1, 2, 3}), 0xFF010203u},
        {"rgb list masks green and blue", List({1, 0x1FF, 0x1FE}), 0xFF01FFFEu},
        {"argb list", List({0x40, 1, 2, 3}), 0x40010203u},
        {"float kind", CKtvVariant(1.0), 0u},
        {"unsigned kind", CKtvVariant(0xFF0000u), 0u},
        {"text", CKtvVariant("#FF0000"), 0u},
        {"list of two", List({1, 2}), 0u},
        {"list of five", List({1, 2, 3, 4, 5}), 0u},
        {"list with a text", List({1, "2", 3}), 0u},
        {"no value", CKtvVariant(), 0u},
    };
    // The parser reports a bad value as 0 and leaves the reaction to its caller; in the key table
    // the color key given "#FF0000" keeps the old colour instead of storing that 0.
    for (const SCase& c : cases)
        EXPECT_EQ(CDisplayObject::ParseDefinitionFileColorValue(c.value).m_uARGB, c.expected) << c.name;
}

// Covers the text form of sizes: a leading number and an optional unit. Text that doesn't start
// with a number gives 0 rather than an error.
TEST(DisplayObjectDefinitions, PixelStrings)
{
    struct SCase {
        const char* text;
        int expected;
    };
    // Only dp and dip scale the number; px or no unit leaves it alone. Blanks before the number or
    // the unit are allowed, and exponents count, so "1e2dp" is 100 dips. Results outside the int
    // range stop at its ends, "1e-400dp" sinks to 0, and a text that reads as not-a-number gives
    // 0, as converting it to int would be undefined.
    const SCase cases[] = {
        {"", 0},
        {"15px", 15},
        {"15", 15},
        {" -3px", -3},
        {"12 px", 12},
        {"dp", 0},
        {"dp12", 0},
        {"px", 0},
        {"abc", 0},
        {"10dp", Dips(10.0f)},
        {"10dip", Dips(10.0f)},
        {"2.5dp", Dips(2.5f)},
        {"-4dp", Dips(-4.0f)},
        {"1e2dp", Dips(100.0f)},
        {"99999999999px", INT_MAX},
        {"-99999999999", INT_MIN},
        {"1e40dp", INT_MAX},
        {"1e-400dp", 0},
        {"nandp", 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CDisplayObject::GetPixelsFromTheNumberRepresentationString(c.text), c.expected) << c.text;

    // The float and unsigned overloads must agree with each other and with the text form "10dp".
    EXPECT_EQ(CDisplayObject::ConvertDipToPx(10.0f), Dips(10.0f));
    EXPECT_EQ(CDisplayObject::ConvertDipToPx(10u), Dips(10.0f));
}

TEST(DisplayObjectDefinitions, FilterDefinitionsMakeTheNamedFilterOnly)
{
    // filter_data is optional, and data of the wrong kind doesn't stop the filter from being made;
    // the name alone decides.
    const CKtvVariant made[] = {
        Def({{"filter", "glow"}}),
        Def({{"filter", "dropshadow"}, {"filter_data", Def({{"offset", List({1, 2})}, {"minPxOffset", 2}})}}),
        Def({{"filter", "blur"}, {"filter_data", "not a map"}}),
    };
    for (const CKtvVariant& definition : made)
        EXPECT_NE(CDisplayObject::CreateFilterFromDef(definition), nullptr);
    // Four ways to name no filter: an unknown name, a name that is a number, a map without the
    // filter key, and a definition that is no map. They give null, which the filter key of a
    // definition turns into an object without a filter.
    const CKtvVariant notMade[] = {
        Def({{"filter", "sparkle"}}),
        Def({{"filter", 3}}),
        Def({{"no filter", "blur"}}),
        CKtvVariant(5),
    };
    for (const CKtvVariant& definition : notMade)
        EXPECT_EQ(CDisplayObject::CreateFilterFromDef(definition), nullptr);
}

// ---- properties by name ---------------------------------------------------------------------------------------

TEST(DisplayObjectProperties, SetByExactNameAndReadWithoutRegardToCase)
{
    // The names for writing and reading are separate because they may differ in case, and some are
    // aliases of one value.
    struct SCase {
        const char* setName;
        CKtvVariant value;
        const char* getName;
        double expected;
    };
    // Reads go through another name where there is one: rotation is read as rot, rotx as
    // rotationX, and scale and skew through one of the axes they set. Integer properties cut the
    // fraction, so 12.7 gives 12 and 40.9 gives 40, and a colour channel keeps its low byte, 0xAB
    // out of 0x1AB.
    const SCase cases[] = {
        {"x", CKtvVariant(12.7), "X", 12},
        {"zorder", CKtvVariant(4), "ZOrder", 4},
        {"alpha", CKtvVariant(0.5), "ALPHA", 0.5},
        {"rotation", CKtvVariant(30.0), "rot", 30},
        {"rotx", CKtvVariant(15.0), "rotationX", 15},
        {"scale", CKtvVariant(2.0), "scalez", 2},
        {"skew", CKtvVariant(10), "skewy", 10},
        {"width", CKtvVariant(40.9), "Width", 40},
        {"colorGreen", CKtvVariant(0x1AB), "colorgreen", 0xAB},
        {"clipAreaRight", CKtvVariant(7.5), "clipAreaRight", 7.5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.setName);
        auto object = CDefinitionProbe::Make();
        object->SetPropertyValue(c.setName, c.value);
        CKtvVariant out;
        // The return value says little by itself, since unknown names give true as well; the value
        // check below is what proves the read.
        EXPECT_TRUE(object->GetPropertyValue(c.getName, out));
        // The expected values are small integers or sums of powers of two, so they pass through
        // float without loss and can be compared as doubles.
        EXPECT_DOUBLE_EQ(out.AsDouble(), c.expected);
    }
}

TEST(DisplayObjectProperties, NamesAreCaseSensitiveForWritesAndUnknownNamesChangeNothing)
{
    auto object = CDefinitionProbe::Make();
    // Writes match the exact spelling, so this one is dropped without a sign and the alpha stays
    // at 1; the same value under the lower-case name then takes effect.
    object->SetPropertyValue("ALPHA", CKtvVariant(0.5));
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);
    object->SetPropertyValue("alpha", CKtvVariant(0.5));
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.5f);

    // Seeded with a text so that a read which writes nothing can be told from one that stores an
    // empty or zero value.
    CKtvVariant out("untouched");
    // True is returned for an unknown name too, so a caller learns only from the output whether a
    // property was found.
    EXPECT_TRUE(object->GetPropertyValue("noSuchProperty", out));
    EXPECT_EQ(out.AsString(), "untouched");
}

TEST(DisplayObjectProperties, ReadsMatchTheNameInAnyCaseAndNothingElse)
{
    auto object = CDefinitionProbe::Make();
    // The values are mostly different from one another, so a read that lands on a neighbour shows
    // up, such as 29 for one skew axis against 31 for the other.
    object->SetPos(TPoint3D<int>(3, 5, 7));
    object->SetLocalZOrder(11);
    object->SetPivotX(13);
    object->SetPivotY(17);
    object->SetAlpha(0.25f);
    object->SetRotation(19.0f);
    object->SetRotationX(23.0f);
    object->SetScaleX(2.0f);
    object->SetScaleY(3.0f);
    object->SetSkewX(29);
    object->SetSkewY(31);
    // The clip area is set by name, and these writes need the exact spelling; the reads below vary
    // the case.
    object->SetPropertyValue("clipAreaX", CKtvVariant(37.0));
    object->SetPropertyValue("clipAreaY", CKtvVariant(41.0));
    object->SetPropertyValue("clipAreaRight", CKtvVariant(43.0));
    struct SCase {
        const char* name;
        double expected;
    };
    // Names without an axis read one of the axes: "SKEW" gives 29, the x value. The bottom margin
    // was not set, so its 0 is the default.
    const SCase matches[] = {
        {"X", 3},          {"Y", 5},           {"z", 7},           {"ZORDER", 11},
        {"PivotX", 13},    {"pivotY", 17},     {"aLpHa", 0.25},    {"ROT", 19},
        {"RotationX", 23}, {"SCALEX", 2},      {"ScaleY", 3},      {"SkewX", 29},
        {"SKEW", 29},      {"skewY", 31},      {"ClipAreaX", 37},  {"CLIPAREAY", 41},
        {"clipAreaRight", 43}, {"LAYOUT_MARGINBOTTOM", 0},
    };
    for (const SCase& c : matches) {
        SCOPED_TRACE(c.name);
        CKtvVariant out("untouched");
        EXPECT_TRUE(object->GetPropertyValue(c.name, out));
        // A kind other than text proves that the seed was replaced. This matters most for the
        // margin, whose expected 0 is no proof of a read by itself.
        ASSERT_NE(out.GetType(), CKtvVariant::Type::STRING);
        EXPECT_DOUBLE_EQ(out.AsDouble(), c.expected);
    }
    // Longer than every name, a known name with a tail or a hidden zero, a prefix, empty, or not plain letters.
    const std::string misses[] = {"layout_marginbottomx", "LAYOUT_MARGINBOTTOM_", std::string("x\0", 2),
                                  std::string("alpha\0y", 7), "layout_marginbotto", "", "xx", "\xC3\x97",
                                  "a much longer name than any property has at all"};
    // The lengths 2 and 7 given with the literals keep the zero byte inside the std::string;
    // without them "x\0" would shrink to "x" and be a match.
    for (const std::string& name : misses) {
        SCOPED_TRACE(name);
        CKtvVariant out("untouched");
        EXPECT_TRUE(object->GetPropertyValue(TKtvString<char>(name), out));
        // The seed must survive, because the return value is true for a miss just as it is for a
        // match.
        EXPECT_EQ(out.AsString(), "untouched");
    }
}

TEST(DisplayObjectProperties, RelativeLayoutFractionsAreWritableOnlyWhenRelative)
{
    auto object = CDefinitionProbe::Make();
    // The width is set relative to the parent, the height in pixels; the same write is then tried
    // on both. The property names have no underscore, unlike the keys of the definition.
    object->SetPropertiesAsVariant(Def({{"layout_width", "50%"}, {"layout_height", 30}}));
    // The width is relative, so 0.75 replaces the 0.5 that came from "50%".
    object->SetPropertyValue("layoutWidth", CKtvVariant(0.75));
    // The height is in pixels, so the fraction has nothing to act on and is dropped; it doesn't
    // turn the height into a relative one.
    object->SetPropertyValue("layoutHeight", CKtvVariant(0.75));
    CKtvVariant width, height;
    object->GetPropertyValue("layoutwidth", width);
    object->GetPropertyValue("layoutheight", height);
    EXPECT_FLOAT_EQ(width.AsFloat(), 0.75f);
    // A size in pixels reads as fraction 0, not as its pixel count.
    EXPECT_FLOAT_EQ(height.AsFloat(), 0.0f);
    // The 30 pixels are still in place, so the refused write has not touched the size either.
    EXPECT_EQ(object->Params().m_nHeight, 30);
}

} // namespace
