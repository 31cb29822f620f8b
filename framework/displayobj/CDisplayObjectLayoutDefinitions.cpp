// The layout side of definitions: the layout dimension grammar ("match_parent", "wrap_content", "50%", "10vw",
// "5vh", pixel strings), the layout keys that fill the object's layout parameters, the object's own gravity, its
// minimum and maximum sizes, and the measured size resolved against a measureSpec.
#include <algorithm>
#include <limits>
#include <string_view>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/layouts/CGravity.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/DefinitionNumbers.h"
#include "shared/text/KtvStringUtils.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Indexes of ParseLayoutDimensionValueFromDef.
constexpr int kDimensionWidth = 0;
// The indexes form one unbroken range: 0 and 1 are sizes, 2 is all margins, and 3 to 6 are left,
// top, right and bottom. The range check and the loop over the sides rely on this order.
constexpr int kDimensionHeight = 1;
constexpr int kDimensionAllMargins = 2;
constexpr int kDimensionMarginLeft = 3;
constexpr int kDimensionMarginBottom = 6;

// The largest int, so taking the smaller of a desired size and this maximum always leaves the
// desired size.
constexpr int kMaximumSizeUnlimited = 0x7FFFFFFF;

// Kinds a layout dimension can be given as: a number, a bool or a text.
bool IsDimensionValue(const CKtvVariant* value)
{
    // The range test depends on the order of the variant's type enumeration: the kinds from BYTE
    // to STRING must stay together. A null pointer is no dimension.
    return value && value->GetType() >= VariantType::BYTE && value->GetType() <= VariantType::STRING;
}

// A list of exactly two layout dimensions.
bool IsDimensionPair(const CKtvVariant& value)
{
    if (value.GetType() != VariantType::VECTOR || value.GetSize() != 2)
        return false;
    // Null entries fail here, which lets callers read both entries through At without testing them
    // again.
    return IsDimensionValue(value.AsVector()[0].get()) && IsDimensionValue(value.AsVector()[1].get());
}

// The list must be a vector, the index within it and the entry not null; callers establish this
// beforehand. The reference points into the list and lives no longer than the entry.
const CKtvVariant& At(const CKtvVariant& list, size_t index)
{
    return *list.AsVector()[index];
}

// Binds the three fields of one margin side, so the code that stores a value need not know which
// side it writes. The references point into the layout parameters and must not outlive them.
struct SMarginRef {
    int& mode;
    int& pixels;
    float& value;
};

// Expects an index from 3 to 6. The index for all margins must not arrive here, since the default
// case would treat it as the bottom side; ForEachMargin splits it up first.
SMarginRef MarginOf(CLayoutParams& params, int index)
{
    switch (index) {
    case kDimensionMarginLeft:
        return {params.m_nMarginModeLeft, params.m_nMarginLeft, params.m_fMarginValueLeft};
    case kDimensionMarginLeft + 1:
        return {params.m_nMarginModeTop, params.m_nMarginTop, params.m_fMarginValueTop};
    case kDimensionMarginLeft + 2:
        return {params.m_nMarginModeRight, params.m_nMarginRight, params.m_fMarginValueRight};
    default:
        return {params.m_nMarginModeBottom, params.m_nMarginBottom, params.m_fMarginValueBottom};
    }
}

// Margin indexes that one value sets: all four, or the one side.
template <typename F>
void ForEachMargin(CLayoutParams& params, int index, F&& apply)
{
    if (index != kDimensionAllMargins) {
        apply(MarginOf(params, index));
        return;
    }
    for (int side = kDimensionMarginLeft; side <= kDimensionMarginBottom; ++side)
        apply(MarginOf(params, side));
}

void StorePixels(CLayoutParams& params, int index, int pixels)
{
    if (index == kDimensionWidth) {
        params.m_nWidth = pixels;
    } else if (index == kDimensionHeight) {
        params.m_nHeight = pixels;
    } else {
        // The mode is reset together with the pixels; otherwise a side that was relative before
        // would be overwritten at the next margin refresh.
        ForEachMargin(params, index, [pixels](SMarginRef margin) {
            margin.mode = CLayoutParams::MARGIN_PIXELS;
            margin.pixels = pixels;
            margin.value = static_cast<float>(pixels);
        });
    }
}

// A relative dimension: a size code with its fraction, or a margin unit with its fraction. Negative percentages
// become 0 for sizes and stop at -100 % for margins.
void StoreRelative(CLayoutParams& params, int index, float percent, int sizeCode, int marginMode, bool markAll)
{
    if (index == kDimensionWidth || index == kDimensionHeight) {
        // "50%" is stored as 0.5, and "-20%" becomes 0. The size field itself receives the code of
        // the unit in place of a pixel count.
        const float fraction = std::max(percent, 0.0f) / 100.0f;
        (index == kDimensionWidth ? params.m_nWidth : params.m_nHeight) = sizeCode;
        (index == kDimensionWidth ? params.m_fWidthFraction : params.m_fHeightFraction) = fraction;
        return;
    }
    // Margins may be negative, down to one full reference size: "-10vw" is stored as -0.1, while
    // "-150%" stops at -1.
    const float fraction = std::max(percent, -100.0f) / 100.0f;
    // Only the unit and the fraction are stored. The margin's pixels keep their old value until
    // the unit is resolved against a real size.
    ForEachMargin(params, index, [marginMode, fraction](SMarginRef margin) {
        margin.mode = marginMode;
        margin.value = fraction;
    });
    if (index != kDimensionAllMargins || markAll)
        params.m_bRelativeMarginsChanged = true;
}

} // namespace

// Writes one dimension into the given parameters and requests no layout; that is left to the
// caller. Null parameters, an index out of range or a value of another kind leave everything as it
// was.
void CDisplayObject::ParseLayoutDimensionValueFromDef(const CKtvVariant& value, CLayoutParams* params, int index)
{
    if (!params || index < kDimensionWidth || index > kDimensionMarginBottom)
        return;
    if (!IsDimensionValue(&value)) {
        KtvLogDebug("[CDisplayObject::ParseLayoutDimensionValueFromDef] value of kind %d is no layout dimension",
                    static_cast<int>(value.GetType()));
        return;
    }
    // Numbers and bools carry no unit and are taken as pixels.
    if (value.GetType() != VariantType::STRING) {
        StorePixels(*params, index, value.AsInt());
        return;
    }
    const TKtvString<char>& text = value.AsString();
    const bool isSize = index == kDimensionWidth || index == kDimensionHeight;
    // The two keywords have a meaning for sizes only. For a margin they are accepted silently and
    // the margin keeps its value.
    if (text == "match_parent" || text == "wrap_content") {
        if (isSize)
            (index == kDimensionWidth ? params->m_nWidth : params->m_nHeight) =
                text == "match_parent" ? CLayoutParams::MATCH_PARENT : CLayoutParams::WRAP_CONTENT;
        return;
    }
    const float percent = defnumbers::LeadingDecimalNumber(text);
    // Units are searched for anywhere in the text and the first match in this order wins, so a
    // text with both '%' and "vw" is a percentage. Without a unit the text is read as pixels.
    if (!text.empty() && text.find('%') != TKtvString<char>::npos)
        StoreRelative(*params, index, percent, CLayoutParams::FRACTION_OF_PARENT,
                      CLayoutParams::MARGIN_PERCENT_OF_PARENT, false);
    else if (text.find("vw") != TKtvString<char>::npos)
        StoreRelative(*params, index, percent, CLayoutParams::FRACTION_OF_VIEWPORT_WIDTH,
                      CLayoutParams::MARGIN_VIEWPORT_WIDTH, true);
    else if (text.find("vh") != TKtvString<char>::npos)
        StoreRelative(*params, index, percent, CLayoutParams::FRACTION_OF_VIEWPORT_HEIGHT,
                      CLayoutParams::MARGIN_VIEWPORT_HEIGHT, false);
    else
        StorePixels(*params, index, GetPixelsFromTheNumberRepresentationString(text));
}

// Combines a wanted size with the limit from the spec. For a wanted size of 300, an at-most spec
// of 200 gives 200 with the too-small bit set, an exact spec of 200 gives plain 200, and an
// unspecified one gives 300.
int CDisplayObject::ResolveSizeAndState(int size, int measureSpec, int childState)
{
    const int specSize = CMeasureConstraint::GetSize(measureSpec);
    int result = size;
    switch (CMeasureConstraint::GetMode(measureSpec)) {
    case CMeasureConstraint::EXACTLY:
        result = specSize;
        break;
    case CMeasureConstraint::AT_MOST:
        result = specSize < size ? (specSize | CMeasureConstraint::MEASURED_STATE_TOO_SMALL) : size;
        break;
    default:
        break;
    }
    // Only the state bits of childState are merged, in every mode, so a child's size can never
    // leak into the result.
    return result | (childState & CMeasureConstraint::MEASURED_STATE_MASK);
}

// Applies the layout keys of a definition in two stages: those for the layout parameters are
// gathered and installed together, then the object's own gravity and size limits are set on the
// object itself. A missing key changes nothing, and a value of the wrong kind is logged and
// skipped.
void CDisplayObject::ApplyLayoutDefinitionKeys(const CKtvVariant& definition)
{
    // Null stands for a key that is absent, so callers need a single test. The value still belongs
    // to the definition.
    auto find = [&definition](const char* key) -> const CKtvVariant* {
        CKtvVariant* value = nullptr;
        return definition.GetExistingValueRaw(key, value) ? value : nullptr;
    };
    auto ignored = [](const char* key, const CKtvVariant& value) {
        KtvLogDebug("[CDisplayObject::SetPropertiesAsVariant] \"%s\" ignored: value of kind %d", key,
                    static_cast<int>(value.GetType()));
    };
    // The keys change a copy, which is installed once at the end so that a layout is requested at most once.
    CLayoutParams params(*GetLayoutParams());
    // Becomes true once a key has a value of a fitting kind, even if that value equals the current
    // one; SetLayoutParams then decides whether anything really changed.
    bool anyLayoutKey = false;
    auto dimension = [&](const char* key, int index) {
        const CKtvVariant* value = find(key);
        if (!value)
            return;
        if (!IsDimensionValue(value))
            return ignored(key, *value);
        ParseLayoutDimensionValueFromDef(*value, &params, index);
        anyLayoutKey = true;
    };

    const CKtvVariant* size = find("layout_size");
    // A valid pair takes precedence, and layout_width and layout_height are then not read at all.
    // A malformed pair is logged and the single keys are used instead.
    if (size && IsDimensionPair(*size)) {
        ParseLayoutDimensionValueFromDef(At(*size, 0), &params, kDimensionWidth);
        ParseLayoutDimensionValueFromDef(At(*size, 1), &params, kDimensionHeight);
        anyLayoutKey = true;
    } else {
        if (size)
            ignored("layout_size", *size);
        dimension("layout_width", kDimensionWidth);
        dimension("layout_height", kDimensionHeight);
    }
    // The common margin must come before the single sides, so that a side can override it:
    // layout_margin 10 with layout_marginLeft 4 gives 4 on the left and 10 elsewhere.
    dimension("layout_margin", kDimensionAllMargins);
    dimension("layout_marginLeft", kDimensionMarginLeft);
    dimension("layout_marginTop", kDimensionMarginLeft + 1);
    dimension("layout_marginRight", kDimensionMarginLeft + 2);
    dimension("layout_marginBottom", kDimensionMarginBottom);

    if (const CKtvVariant* weight = find("layout_weight")) {
        if (IsDimensionValue(weight)) {
            params.m_fWeight = weight->AsFloat();
            anyLayoutKey = true;
        } else {
            ignored("layout_weight", *weight);
        }
    }
    if (const CKtvVariant* gravity = find("layout_gravity")) {
        if (gravity->GetType() == VariantType::STRING) {
            params.m_nGravity = CGravity::ParseGravityString(gravity->AsString());
            anyLayoutKey = true;
        } else {
            ignored("layout_gravity", *gravity);
        }
    }
    if (const CKtvVariant* ignoreMeasure = find("layout_ignore_measure")) {
        // Only a real bool is accepted here; a number such as 1 is logged and ignored.
        if (ignoreMeasure->GetType() == VariantType::BOOL) {
            params.m_bIgnoreMeasure = ignoreMeasure->AsBool();
            anyLayoutKey = true;
        } else {
            ignored("layout_ignore_measure", *ignoreMeasure);
        }
    }
    if (const CKtvVariant* pivot = find("layout_pivot")) {
        // On failure the pivot has not been touched, so the other gathered keys can still be
        // installed.
        if (ApplyLayoutPivot(*pivot, params))
            anyLayoutKey = true;
        else
            ignored("layout_pivot", *pivot);
    }
    if (anyLayoutKey)
        SetLayoutParams(params);

    // This is the object's own m_nGravity, separate from layout_gravity, which is kept in the
    // layout parameters.
    if (const CKtvVariant* gravity = find("gravity")) {
        if (gravity->GetType() == VariantType::STRING) {
            m_nGravity = CGravity::ParseGravityString(gravity->AsString());
            Invalidate(true);
        } else {
            ignored("gravity", *gravity);
        }
    }
    // The minimum is applied before the maximum. Both go through setters that can request a layout
    // of their own, in addition to the one from SetLayoutParams.
    for (const bool maximum : {false, true}) {
        const char* key = maximum ? "size_max" : "size_min";
        const CKtvVariant* sizes = find(key);
        if (sizes && !ApplyMinMaxSizeDefinition(*sizes, maximum))
            ignored(key, *sizes);
    }
}

bool CDisplayObject::ApplyLayoutPivot(const CKtvVariant& value, CLayoutParams& params)
{
    if (value.GetType() != VariantType::VECTOR || value.GetSize() != 2)
        return false;
    // Both entries are checked before either is stored, so a bad second entry cannot leave the
    // pivot half changed.
    for (size_t i = 0; i < 2; ++i) {
        const auto& item = value.AsVector()[i];
        if (!item || item->GetType() != VariantType::STRING)
            return false;
    }
    for (size_t i = 0; i < 2; ++i) {
        const TKtvString<char>& text = At(value, i).AsString();
        // An entry without a percent sign keeps its previous fraction, yet the pair still counts
        // as accepted. For "50%" and "10", only X changes, to 0.5.
        if (text.find('%') == TKtvString<char>::npos)
            continue;
        const float fraction = static_cast<float>(defnumbers::LeadingDecimalInteger(text)) / 100.0f;
        (i == 0 ? params.m_fPivotFractionX : params.m_fPivotFractionY) = fraction;
    }
    return true;
}

// Parses the pair into temporary layout parameters, so the limits share the grammar of
// layout_width and layout_height without touching the object's real parameters.
bool CDisplayObject::ApplyMinMaxSizeDefinition(const CKtvVariant& value, bool maximum)
{
    if (!IsDimensionPair(value))
        return false;
    CLayoutParams parsed;
    ParseLayoutDimensionValueFromDef(At(value, 0), &parsed, kDimensionWidth);
    ParseLayoutDimensionValueFromDef(At(value, 1), &parsed, kDimensionHeight);
    TPoint<int>& modes = maximum ? m_ptMaximumSizeModes : m_ptMinimumSizeModes;
    TPoint<float>& fractions = maximum ? m_ptMaximumSizeFractions : m_ptMinimumSizeFractions;
    // A relative axis keeps its unit for RecalculateObjectMinMaxSizeByLayoutMode and is unbounded until then.
    auto axis = [maximum](int code, float fraction, int& mode, float& storedFraction) {
        // A code of zero or more is a pixel count. The stored unit and fraction are cleared, so an
        // earlier relative limit cannot overwrite the new pixels at the next refresh.
        if (code >= 0) {
            mode = 0;
            storedFraction = 0.0f;
            return code;
        }
        // A maximum width of "50vw" stores the unit and 0.5 and returns the unlimited size; a
        // viewport 1280 wide later turns it into 640. The same text as a minimum starts at 0. A
        // negative code that is none of the three fraction units is never resolved and stays
        // unbounded.
        mode = code;
        storedFraction = fraction;
        return maximum ? kMaximumSizeUnlimited : 0;
    };
    // Units and fractions are stored before the setter runs, so they are already in place when it
    // requests a layout.
    const int width = axis(parsed.m_nWidth, parsed.m_fWidthFraction, modes.x, fractions.x);
    const int height = axis(parsed.m_nHeight, parsed.m_fHeightFraction, modes.y, fractions.y);
    if (maximum)
        SetMaximumSize(width, height);
    else
        SetMinimumSize(width, height);
    return true;
}

} // namespace libzarn
