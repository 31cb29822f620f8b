// The definition side of the display object: the common keys every object reads from its definition map, in a
// fixed order, and the value formats they share (colours, pixel strings, blend lists, cursor names, filters).
// A key whose value is of a kind it does not take is skipped with a debug line; the rest still applies.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/base/FloatToInt.h"
#include "framework/filters/CFragmentFilterFactory.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/IBitmap.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DefinitionNumbers.h"
#include "framework/window/IWindowsHost.h"
#include "shared/text/KtvStringUtils.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Factors stand in the order source colour, destination colour, source alpha, destination alpha.
// BlendFromList takes missing elements from here one by one; ObjectFillBlendFromList returns it
// whole, and just for an empty list.
constexpr SBlendFunc kDefaultDefinitionBlend{0x302, 0x303, 0x302, 0x303};

// Kinds that convert to a number or a bool: the integer kinds, float, double, bool and string.
bool IsScalar(const CKtvVariant& value)
{
    // Depends on the order of the Type enum: a kind added between BYTE and STRING would count as
    // scalar and reach AsInt, AsFloat or AsBool through the key tables below.
    return value.GetType() >= VariantType::BYTE && value.GetType() <= VariantType::STRING;
}

// The numeric kinds proper (1 to 9): neither a bool nor a text.
bool IsNumeric(const CKtvVariant& value)
{
    // Starts at BYTE like IsScalar but stops at DOUBLE, so a bool or a string passes IsScalar and
    // fails here.
    return value.GetType() >= VariantType::BYTE && value.GetType() <= VariantType::DOUBLE;
}

bool IsString(const CKtvVariant& value)
{
    return value.GetType() == VariantType::STRING;
}

// A numeric value as a float; a bool or a text gives the fallback (alpha and rotations do not convert them).
float NumberOr(const CKtvVariant& value, float fallback)
{
    // The text "0.5" given as an alpha therefore yields the fallback 1.0 and not 0.5, while the
    // integer 0 yields 0.0.
    return IsNumeric(value) ? value.AsFloat() : fallback;
}

const CKtvVariant& At(const CKtvVariant& list, size_t index)
{
    // Nothing is checked here: the value must be a vector, the index in range and the element not
    // null. The callers, or the key entries that call them, run IsScalarList first and read no
    // further than the elements it tested.
    return *list.AsVector()[index];
}

// A list of minCount to maxCount elements whose first `checked` (all when 0) convert to numbers.
bool IsScalarList(const CKtvVariant& value, size_t minCount, size_t maxCount, size_t checked = 0)
{
    if (value.GetType() != VariantType::VECTOR)
        return false;
    const auto& items = value.AsVector();
    // Both bounds are inclusive: 2 and 2 ask for exactly a pair, 0 and 4 also accept an empty
    // list.
    if (items.size() < minCount || items.size() > maxCount)
        return false;
    // With checked = 3 and five items, just the first three are tested; the other two may be null
    // or of another kind, so a caller must not read them. A list shorter than checked is tested
    // whole.
    const size_t count = checked ? std::min(checked, items.size()) : items.size();
    for (size_t i = 0; i < count; ++i) {
        // An empty slot fails the whole list, which is what lets At dereference the tested
        // elements without a check of its own.
        if (!items[i] || !IsScalar(*items[i]))
            return false;
    }
    return true;
}

int SaturatingAdd(int a, int b)
{
    // The sum is formed in 64 bits because an overflow in int is undefined behaviour; the clamp
    // then brings it back into range. 2147483647 plus 10 gives 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// The density factor of "dp" values: the main screen's dots per inch over 72, in float.
float DipFactor()
{
    CDevice* device = CDevice::GetInstance();
    // Without a device instance the default density is used, so the factor is still defined. A
    // screen of 144 dots per inch gives 2.0, one of 72 gives 1.0.
    const unsigned int dpi = device ? device->GetMainScreenDPI() : CDevice::DEFAULT_SCREEN_DPI;
    return static_cast<float>(dpi) / 72.0f;
}

// A colour in one of the definition forms: an int32 or int64 number, [r, g, b] or [a, r, g, b].
bool TryParseColor(const CKtvVariant& value, SColor& out)
{
    // A bare number must be INT or INT64: the other numeric kinds are refused here, although they
    // are accepted as single channels in the list form.
    if (value.GetType() == VariantType::INT || value.GetType() == VariantType::INT64) {
        // The cast keeps the low 32 bits, so a colour stored as a negative int32 works as well: -1
        // becomes 0xFFFFFFFF.
        const auto argb = static_cast<uint32_t>(value.AsInt64());
        // A number whose top byte is zero is read as a colour without alpha and made opaque:
        // 0x336699 becomes 0xFF336699. Full transparency therefore cannot be given as a number; it
        // takes the list form with a leading 0.
        out = SColor(argb >= 0x1000000u ? argb : (argb | 0xFF000000u));
        return true;
    }
    if (value.GetType() != VariantType::VECTOR)
        return false;
    const auto& items = value.AsVector();
    if (items.size() != 3 && items.size() != 4)
        return false;
    uint32_t channels[4] = {0xFF, 0, 0, 0};
    // Aligns the list to the end of the array: three items start at slot 1 and leave the preset
    // alpha 0xFF alone, four items start at slot 0 and replace it.
    const size_t first = 4 - items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        // The output is written after the loop, so a bad element leaves the caller's colour as it
        // was. The "objectFillColor" key relies on this, since it passes its member directly.
        if (!items[i] || !IsNumeric(*items[i]))
            return false;
        channels[first + i] = static_cast<uint32_t>(items[i]->AsInt());
    }
    // Red, green and blue are cut to their low byte so that a value such as 256 cannot spill into
    // the neighbouring channel; alpha needs no mask because the shift drops its higher bits. [255,
    // 128, 0] gives 0xFFFF8000.
    out = SColor((channels[0] << 24) | ((channels[1] & 0xFF) << 16) | ((channels[2] & 0xFF) << 8) |
                 (channels[3] & 0xFF));
    return true;
}

// A size given either as a pixel string ("12dp", "12px", "12") or as a number.
int PixelsFromValue(const CKtvVariant& value)
{
    // The screen density matters for text alone: the number 12 is 12 pixels on any screen, while
    // "12dp" is 24 at 144 dots per inch.
    if (IsString(value))
        return CDisplayObject::GetPixelsFromTheNumberRepresentationString(value.AsString());
    return value.AsInt();
}

// "blendFunc": the first entries of the default replaced by the list's elements.
SBlendFunc BlendFromList(const CKtvVariant& list)
{
    uint32_t factors[4] = {kDefaultDefinitionBlend.m_uSrcColor, kDefaultDefinitionBlend.m_uDstColor,
                           kDefaultDefinitionBlend.m_uSrcAlpha, kDefaultDefinitionBlend.m_uDstAlpha};
    // The list must hold at most four elements, or the write runs past the array; the "blendFunc"
    // entry ensures this with IsScalarList(v, 0, 4). The list [1] gives 1, 0x303, 0x302, 0x303:
    // the alpha factors keep their defaults.
    for (size_t i = 0; i < list.GetSize(); ++i)
        factors[i] = At(list, i).AsUInt();
    return SBlendFunc(factors[0], factors[1], factors[2], factors[3]);
}

// "objectFillBlendFunc": missing alpha factors repeat the colour factors.
SBlendFunc ObjectFillBlendFromList(const CKtvVariant& list)
{
    const size_t n = list.GetSize();
    if (n == 0)
        return kDefaultDefinitionBlend;
    // The list [1] gives 1, 0x303, 1, 0x303 and [1, 0] gives 1, 0, 1, 0, so a short list here also
    // changes the alpha factors, unlike in BlendFromList.
    const uint32_t a = At(list, 0).AsUInt();
    const uint32_t b = n >= 2 ? At(list, 1).AsUInt() : 0x303u;
    const uint32_t c = n >= 3 ? At(list, 2).AsUInt() : a;
    const uint32_t d = n >= 4 ? At(list, 3).AsUInt() : b;
    return SBlendFunc(a, b, c, d);
}

// Compares the name with the table without regard to case. An unknown or empty name ends as the
// arrow, so the "cursor" key sets a cursor for any text.
eAppCursor CursorFromName(const TKtvString<char>& name)
{
    struct SCursorName {
        const char* name;
        eAppCursor cursor;
    };
    static constexpr SCursorName kNames[] = {
        {"arrow", APP_CURSOR_ARROW}, {"cross", APP_CURSOR_CROSS}, {"hand", APP_CURSOR_HAND},
        {"ibeam", APP_CURSOR_IBEAM}, {"wait", APP_CURSOR_WAIT},
    };
    for (const SCursorName& entry : kNames) {
        if (name.CompareNoCase(entry.name) == 0)
            return entry.cursor;
    }
    return APP_CURSOR_ARROW;
}

// The hot-zone polygon of a list of [x, y] points, always closed; too few points give none.
std::vector<TPoint<int>> HotZoneFromList(const CKtvVariant& list)
{
    std::vector<TPoint<int>> points;
    for (const auto& item : list.AsVector()) {
        // An item that is not a pair of scalars is skipped and the rest of the list still counts;
        // the minimum below is therefore checked on the points that were kept.
        if (item && IsScalarList(*item, 2, 2))
            points.emplace_back(At(*item, 0).AsInt(), At(*item, 1).AsInt());
    }
    // Three points whose last repeats the first are just a line there and back, so they count as
    // too few: [[0,0],[10,0],[0,0]] gives none. [[0,0],[10,0],[10,10]] gets (0,0) appended and
    // ends with four points.
    if (points.size() <= 2 || (points.size() == 3 && points.front() == points.back()))
        points.clear();
    else if (!(points.front() == points.back()))
        points.push_back(points.front());
    return points;
}

// Bitmaps by name come from the shared assets manager; an unknown name leaves the hot zone to its polygon.
std::shared_ptr<IBitmap> FindSharedBitmap(const TKtvString<char>& name)
{
    IWindowsHost* host = IWindowsHost::Get();
    // The host and its manager may each be absent; either case ends in the same null bitmap and
    // debug line as an unknown name.
    CAssetsManager* assets = host ? host->GetSharedAssetsManager() : nullptr;
    std::shared_ptr<IBitmap> bitmap = assets ? assets->GetBitmap(name) : nullptr;
    if (!bitmap)
        KtvLogDebug("[CDisplayObject::SetPropertiesAsVariant] no shared bitmap \"%s\" for the hot zone", name.c_str());
    return bitmap;
}

// The framework's filter of the kind, built from "filter_data" (a map, or null); empty for a kind it does not know.
// The caller applies the common filter options.
std::shared_ptr<IFragmentFilter> CreateFragmentFilterOfKind(const TKtvString<char>& kind, const CKtvVariant* data)
{
    std::shared_ptr<IFragmentFilter> filter = CFragmentFilterFactory::CreateFromDefinition(kind, data);
    if (!filter)
        KtvLogDebug("[CDisplayObject::CreateFilterFromDef] unknown filter \"%s\"", kind.c_str());
    return filter;
}

// One common definition key: applied when present; false when its value is of a kind the key does not take.
struct SDefinitionKey {
    // Name looked up in the definition map. Two entries may drive the same property, as
    // "rotationx" and "rotx" do.
    const char* key;
    // The whole definition is passed along with the value for a key that depends on a sibling, as
    // "filter" does on "filter_data". The lambdas capture nothing, so they convert to this plain
    // function pointer.
    bool (*apply)(CDisplayObject& object, const CKtvVariant& value, const CKtvVariant& definition);
};

// Walks the table and not the map, so the order of application is that of the table, however the
// definition was written. Where two entries set the same property, the later one wins. A key of
// the map that is in no table passes without a message.
template <size_t N>
void ApplyDefinitionKeys(CDisplayObject& object, const CKtvVariant& definition, const SDefinitionKey (&keys)[N])
{
    for (const SDefinitionKey& entry : keys) {
        CKtvVariant* value = nullptr;
        // An absent key or a null value is the normal case and is skipped silently, leaving the
        // property at its present value.
        if (!definition.GetExistingValueRaw(entry.key, value) || !value)
            continue;
        if (!entry.apply(object, *value, definition))
            KtvLogDebug("[CDisplayObject::SetPropertiesAsVariant] \"%s\" ignored: value of kind %d",
                        entry.key, static_cast<int>(value->GetType()));
    }
}

} // namespace

// ---- value formats --------------------------------------------------------------------------------------------

SColor CDisplayObject::ParseDefinitionFileColorValue(const CKtvVariant& value)
{
    SColor color;
    // A value in no known form gives transparent black, the same result as the list [0, 0, 0, 0];
    // a caller that must tell the two apart needs TryParseColor.
    return TryParseColor(value, color) ? color : SColor(0u);
}

// Looks for a unit anywhere in the text and parses the number in front of it. A density unit is
// tried before "px", and a text without either is read as whole pixels; an empty text gives 0.
int CDisplayObject::GetPixelsFromTheNumberRepresentationString(const TKtvString<char>& text)
{
    if (text.empty())
        return 0;
    size_t unit = text.find("dip");
    if (unit == TKtvString<char>::npos)
        unit = text.find("dp");
    // The unit needs something in front of it: for a bare "dp" the position is 0, so the text
    // falls through to the plain integer reading at the end.
    if (unit != TKtvString<char>::npos && unit > 0) {
        const float number = defnumbers::LeadingDecimalNumber(std::string_view(text).substr(0, unit));
        // The fraction takes part in the scaling and is cut afterwards: at 144 dots per inch
        // "12.5dp" gives 25, at 72 it gives 12.
        return TruncateFloatToInt(number * DipFactor());
    }
    unit = text.find("px");
    if (unit != TKtvString<char>::npos && unit > 0)
        return defnumbers::LeadingDecimalInteger(std::string_view(text).substr(0, unit));
    return defnumbers::LeadingDecimalInteger(text);
}

int CDisplayObject::ConvertDipToPx(float dips)
{
    // The result is truncated, not rounded: 7.3 at a factor of 2.0 gives 14.
    return TruncateFloatToInt(DipFactor() * dips);
}

int CDisplayObject::ConvertDipToPx(unsigned int dips)
{
    return TruncateFloatToInt(DipFactor() * static_cast<float>(dips));
}

// Reads both keys itself, so it needs the whole definition. The pointer is empty when "filter" is
// absent or no text, or when the factory does not know the kind.
std::shared_ptr<IFragmentFilter> CDisplayObject::CreateFilterFromDef(const CKtvVariant& definition)
{
    CKtvVariant* kind = nullptr;
    if (!definition.GetExistingValueRaw("filter", kind) || !kind || !IsString(*kind))
        return {};
    CKtvVariant* data = nullptr;
    // A lookup can succeed with a value that is no map; the pointer is then reset so that the
    // factory gets either a map or null. The filter is still created in that case.
    if (!definition.GetExistingValueRaw("filter_data", data) || !data || data->GetType() != VariantType::MAP)
        data = nullptr;
    return CreateFragmentFilterOfKind(kind->AsString(), data);
}

// ---- common definition keys -----------------------------------------------------------------------------------

void CDisplayObject::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP) {
        KtvLogDebug("[CDisplayObject::SetPropertiesAsVariant] definition of kind %d is no map",
                    static_cast<int>(definition.GetType()));
        return;
    }
    using V = const CKtvVariant&;
    // The order of entries carries meaning: the list forms "pos", "skew", "size" and "scale" come
    // before their single-axis keys, so a definition with "pos" [10, 20] and "x" 50 ends at 50,
    // 20. In most entries the kind check stands before &&, so the setter does not run on a refused
    // value, and the comma expression turns a setter call into true. The table is static and
    // shared by all objects, so an entry must keep no state.
    static const SDefinitionKey kLeadingKeys[] = {
        {"id", [](CDisplayObject& o, V v, V) { return IsString(v) && (o.SetID(v.AsString()), true); }},
        {"visible", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetVisible(v.AsBool()), true); }},
        {"enabled", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetEnabled(v.AsBool()), true); }},
        {"touchable", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetTouchable(v.AsBool()), true); }},
        {"enableSpotTouchMode",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetEnabledSpotTouchMode(v.AsBool()), true); }},
        {"focusable", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetFocusable(v.AsBool()), true); }},
        {"focusedState",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetFocusedState(v.AsBool()), true); }},
        {"pos", [](CDisplayObject& o, V v, V) { return o.ApplyPositionList(v); }},
        {"x", [](CDisplayObject& o, V v, V) { return o.ApplyPositionCoordinate(0, v); }},
        {"y", [](CDisplayObject& o, V v, V) { return o.ApplyPositionCoordinate(1, v); }},
        {"z", [](CDisplayObject& o, V v, V) { return o.ApplyPositionCoordinate(2, v); }},
        {"zorder", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetLocalZOrder(v.AsInt()), true); }},
        {"pivot",
         [](CDisplayObject& o, V v, V) {
             // The list check has to come first: At reads the two elements without testing them.
             return IsScalarList(v, 2, 2) && (o.SetPivot(At(v, 0).AsInt(), At(v, 1).AsInt()), true);
         }},
        {"pivotx", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetPivotX(v.AsInt()), true); }},
        {"pivoty", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetPivotY(v.AsInt()), true); }},
        {"anchor",
         [](CDisplayObject& o, V v, V) {
             // A changed anchor overrides a "pivot" from the same definition, because the next
             // matrix recalculation derives the pivot from it. The size may follow later in the
             // table, since the anchor is multiplied by the size at that recalculation.
             return IsScalarList(v, 2, 2) &&
                    (o.SetAnchorPoint(TPoint<float>(At(v, 0).AsFloat(), At(v, 1).AsFloat())), true);
         }},
        {"skew",
         [](CDisplayObject& o, V v, V) {
             return IsScalarList(v, 2, 2) && (o.SetSkew(TPoint<int>(At(v, 0).AsInt(), At(v, 1).AsInt())), true);
         }},
        {"skewx", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetSkewX(v.AsInt()), true); }},
        {"skewy", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetSkewY(v.AsInt()), true); }},
        {"size",
         [](CDisplayObject& o, V v, V) {
             // The elements are converted separately and may mix forms: ["100dp", 50] at 144 dots
             // per inch gives 200 by 50.
             return IsScalarList(v, 2, 2) &&
                    (o.SetSize(PixelsFromValue(At(v, 0)), PixelsFromValue(At(v, 1))), true);
         }},
        {"width", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetWidth(v.AsInt()), true); }},
        {"height", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetHeight(v.AsInt()), true); }},
        {"alpha",
         [](CDisplayObject& o, V v, V) {
             // A bool or a text is not numeric here: it gives full opacity.
             return IsScalar(v) && (o.SetAlpha(NumberOr(v, 1.0f)), true);
         }},
        {"blendFunc",
         [](CDisplayObject& o, V v, V) {
             // An empty list is accepted and sets the default blend.
             return IsScalarList(v, 0, 4) && (o.SetBlendingFunction(BlendFromList(v)), true);
         }},
        {"enableDepthTest",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetDepthTestEnabled(v.AsBool()), true); }},
        {"rotation", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetRotation(NumberOr(v, 0.0f)), true); }},
        {"rotationx",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetRotationX(NumberOr(v, 0.0f)), true); }},
        {"rotx", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetRotationX(NumberOr(v, 0.0f)), true); }},
        {"rotationy",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetRotationY(NumberOr(v, 0.0f)), true); }},
        {"roty", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetRotationY(NumberOr(v, 0.0f)), true); }},
        {"scale", [](CDisplayObject& o, V v, V) { return o.ApplyScale(v); }},
        {"scalex", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetScaleX(v.AsFloat()), true); }},
        {"scaley", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetScaleY(v.AsFloat()), true); }},
        {"scalez", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetScaleZ(v.AsFloat()), true); }},
        {"color",
         [](CDisplayObject& o, V v, V) {
             SColor color;
             // The colour is parsed into a local first, so SetColor runs just for a value that was
             // understood.
             return TryParseColor(v, color) && (o.SetColor(color), true);
         }},
        {"tag", [](CDisplayObject& o, V v, V) { return o.SetTag(v), true; }},
        {"layout_scissor",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.m_bObjectFill = v.AsBool(), true); }},
        {"objectFill", [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.m_bObjectFill = v.AsBool(), true); }},
        {"objectFillColor", [](CDisplayObject& o, V v, V) { return TryParseColor(v, o.m_colorObjectFill); }},
        {"objectFillColorWriteMask",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.m_uObjectFillColorWriteMask = v.AsUInt(), true); }},
        {"objectFillBlendFunc",
         [](CDisplayObject& o, V v, V) {
             return IsScalarList(v, 0, 4) && (o.m_blendObjectFill = ObjectFillBlendFromList(v), true);
         }},
        {"clip", [](CDisplayObject& o, V v, V) { return o.ApplyClip(v); }},
        {"cliprectarea",
         [](CDisplayObject& o, V v, V) {
             // The four numbers go into the rectangle as left, top, right and bottom, unlike in
             // "clip", where the last two are a width and a height.
             return IsScalarList(v, 4, 4) && (o.SetClipRectArea(TRect<float>(At(v, 0).AsFloat(), At(v, 1).AsFloat(),
                                                                            At(v, 2).AsFloat(), At(v, 3).AsFloat())),
                                              true);
         }},
        {"hotzone",
         [](CDisplayObject& o, V v, V) {
             // A text counts as applied even when no bitmap of that name is found;
             // SetHotZoneByBitmap then receives null.
             if (IsString(v))
                 return o.SetHotZoneByBitmap(FindSharedBitmap(v.AsString())), true;
             // A list with too few usable points is also accepted and hands over an empty polygon.
             return v.GetType() == VariantType::VECTOR && (o.SetHotZonePoints(HotZoneFromList(v)), true);
         }},
        {"hotzoneSize",
         [](CDisplayObject& o, V v, V) {
             if (!IsScalarList(v, 2, 2))
                 return false;
             o.m_sizeHotZoneDesign = TSize<int>(At(v, 0).AsInt(), At(v, 1).AsInt());
             return true;
         }},
        {"tooltip", [](CDisplayObject& o, V v, V) { return IsString(v) && (o.SetTooltip(v.AsString()), true); }},
        {"langid_tooltip",
         [](CDisplayObject& o, V v, V) { return IsString(v) && (o.SetTooltipLangId(v.AsString()), true); }},
        {"mask_texture",
         [](CDisplayObject& o, V v, V) { return IsString(v) && (o.SetMaskTexture(std::string(v.AsString())), true); }},
        {"clearStencilBuffer",
         [](CDisplayObject& o, V v, V) {
             return IsScalar(v) && (o.m_bClearStencilBufferBeforeRender = v.AsBool(), true);
         }},
        {"stencilReferenceValue",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetStencilReferenceValue(v.AsInt()), true); }},
        {"cursor",
         [](CDisplayObject& o, V v, V) {
             return IsString(v) && (o.SetCursorType(CursorFromName(v.AsString())), true);
         }},
    };
    // These run after the padding and layout keys. The "filter" entry checks its own value but
    // builds from the whole definition; an unknown kind passes an empty pointer to SetFilter.
    static const SDefinitionKey kTrailingKeys[] = {
        {"accept_keyboard",
         [](CDisplayObject& o, V v, V) { return IsScalar(v) && (o.SetAcceptKeyboard(v.AsBool()), true); }},
        {"filter",
         [](CDisplayObject& o, V v, V d) { return IsString(v) && (o.SetFilter(CreateFilterFromDef(d)), true); }},
        {"gpuProgram",
         [](CDisplayObject& o, V v, V) { return IsString(v) && (o.SetGPUProgram(std::string(v.AsString())), true); }},
    };

    // The four passes share one definition and differ in when their setters run; moving a key to
    // another pass changes what is already set when its setter is called.
    ApplyDefinitionKeys(*this, definition, kLeadingKeys);
    ApplyPaddingDefinitionKeys(definition);
    ApplyLayoutDefinitionKeys(definition);
    ApplyDefinitionKeys(*this, definition, kTrailingKeys);
}

bool CDisplayObject::ApplyPositionList(const CKtvVariant& list)
{
    // Two or more elements are accepted and the first three are checked; anything after them is
    // ignored.
    if (!IsScalarList(list, 2, std::numeric_limits<size_t>::max(), 3))
        return false;
    // A pair also sets the depth to 0, so an earlier "z" of the object does not survive a
    // two-element "pos".
    if (list.GetSize() == 2) {
        SetPos(TPoint3D<int>(At(list, 0).AsInt(), At(list, 1).AsInt(), 0));
        return true;
    }
    SetPos3D(TPoint3D<float>(At(list, 0).AsFloat(), At(list, 1).AsFloat(), At(list, 2).AsFloat()));
    SetPos(TPoint3D<int>(At(list, 0).AsInt(), At(list, 1).AsInt(), At(list, 2).AsInt()));
    return true;
}

bool CDisplayObject::ApplyPositionCoordinate(int axis, const CKtvVariant& value)
{
    if (!IsScalar(value))
        return false;
    float* subPixel = nullptr;
    if (axis == 0) {
        // The whole-number setter must run before the exact value is stored, because on a change
        // it overwrites the float coordinate with the integer one.
        SetPosX(value.AsInt());
        subPixel = &m_ptPos3D.x;
    } else if (axis == 1) {
        SetPosY(value.AsInt());
        subPixel = &m_ptPos3D.y;
    } else {
        SetPosZ(value.AsInt());
        subPixel = &m_ptPos3D.z;
    }
    // A fractional definition keeps its exact value as the sub-pixel coordinate.
    if (value.GetType() == VariantType::FLOAT || value.GetType() == VariantType::DOUBLE) {
        const float exact = value.AsFloat();
        // The comparison avoids a second recalculation and redraw when the setter above already
        // left the same value, as with 10.0.
        if (*subPixel != exact) {
            *subPixel = exact;
            MarkTransformationDirty();
            Invalidate(true);
        }
    }
    return true;
}

bool CDisplayObject::ApplyScale(const CKtvVariant& value)
{
    if (IsScalar(value)) {
        SetScale(value.AsFloat());
        return true;
    }
    if (!IsScalarList(value, 2, std::numeric_limits<size_t>::max(), 3))
        return false;
    // A pair leaves the depth unscaled, whereas a single number scales it too: [2, 3] gives 2, 3,
    // 1 and the number 2 gives 2, 2, 2.
    const float z = value.GetSize() >= 3 ? At(value, 2).AsFloat() : 1.0f;
    SetScale(TPoint3D<float>(At(value, 0).AsFloat(), At(value, 1).AsFloat(), z));
    return true;
}

bool CDisplayObject::ApplyClip(const CKtvVariant& value)
{
    if (IsScalar(value)) {
        // A single value switches clipping to the object's own bounds on or off; the flag below
        // asks for the clip area to be worked out again.
        m_bClipToOwnBounds = value.AsBool();
        m_bClipAreaDirty = true;
        return true;
    }
    if (IsScalarList(value, 2, 2)) {
        SetClipRect(TRect<int>(0, 0, At(value, 0).AsInt(), At(value, 1).AsInt()));
        return true;
    }
    if (IsScalarList(value, 4, 4)) {
        const int x = At(value, 0).AsInt();
        const int y = At(value, 1).AsInt();
        // Turns a width and a height into right and bottom edges: [10, 20, 100, 50] gives 10, 20,
        // 110, 70. The saturating sum keeps a huge width from wrapping to a negative edge.
        SetClipRect(TRect<int>(x, y, SaturatingAdd(x, At(value, 2).AsInt()), SaturatingAdd(y, At(value, 3).AsInt())));
        return true;
    }
    return false;
}

// Kept out of the key tables because five keys feed a single SetPadding call, and each side needs
// the value of "padding" before its own is read.
void CDisplayObject::ApplyPaddingDefinitionKeys(const CKtvVariant& definition)
{
    // Unspecified sides take "padding", or 0; SetPadding runs once when any of the five keys gives a value.
    auto read = [&definition](const char* key, int& out) {
        CKtvVariant* value = nullptr;
        if (!definition.GetExistingValueRaw(key, value) || !value)
            return false;
        if (!IsScalar(*value)) {
            KtvLogDebug("[CDisplayObject::SetPropertiesAsVariant] \"%s\" ignored: value of kind %d", key,
                        static_cast<int>(value->GetType()));
            return false;
        }
        // The output is written on success alone, which is how a side that is absent or of a wrong
        // kind keeps the common value.
        out = PixelsFromValue(*value);
        return true;
    };
    int all = 0;
    bool any = read("padding", all);
    // Must follow the read of "padding". A "padding" of 8 with a "paddingLeft" of "2px" gives 2,
    // 8, 8, 8; a lone "paddingTop" of 5 gives 0, 5, 0, 0 and so clears the other sides.
    int left = all, top = all, right = all, bottom = all;
    // The |= evaluates its right side each time; a short-circuit || would stop reading the sides
    // as soon as one value was found.
    any |= read("paddingLeft", left);
    any |= read("paddingTop", top);
    any |= read("paddingRight", right);
    any |= read("paddingBottom", bottom);
    if (any)
        SetPadding(left, top, right, bottom);
}

} // namespace libzarn
