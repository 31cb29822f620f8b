/*
 * Keeps the text, font, sizes and colours of a text quad and decides when its bitmap must be drawn
 * again. Setters store a value and mostly end in ReLayout, which either requests a layout pass or
 * renders at once. Source text becomes drawn text plus a colour map in CalculateColoredTextParts,
 * which has to run again after a change of text, palette or letter case. Relative sizes stay a
 * unit and a fraction, turned into pixels on demand from the stage or an ancestor. Language and
 * font events can leave pending flags, which SetStage picks up once a stage is there.
 */
#include "framework/displayobj/text/CTextField.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/assets/IBitmap.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindowsHost.h"
#include "framework/displayobj/CLayoutParams.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/text/KtvUtf8Prefix.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// One resolver shared by all fields, built on first use, so it can be set before any field exists.
// An empty function means that fonts come from the assets manager.
CTextField::FontResolver& Resolver()
{
    static CTextField::FontResolver resolver;
    return resolver;
}

// Relies on the order of the Type enumeration: whatever stands between BYTE and DOUBLE must be
// numeric, so a new non-numeric type may not be put in that range.
bool IsNumber(const CKtvVariant& value)
{
    return value.GetType() >= VariantType::BYTE && value.GetType() <= VariantType::DOUBLE;
}

// Takes a long long so that clamping happens before narrowing: 70000 cast straight to unsigned
// short would wrap to 4464. Callers that give 0 a meaning of its own test for it before calling.
unsigned short ClampFontSize(long long pixels)
{
    return static_cast<unsigned short>(
        std::clamp<long long>(pixels, CTextField::MIN_FONT_SIZE, CTextField::MAX_FONT_SIZE));
}

// A definition number as an int, saturated (floats truncate, NaN gives 0).
long long DefinitionInt(const CKtvVariant& value)
{
    // Infinities give 0 as well, not the nearest limit. The clamp comes before the cast because
    // converting an out-of-range double to an integer is undefined. Integer types skip this branch
    // at full width, and the callers clamp the result to their own range.
    if (value.GetType() == VariantType::FLOAT || value.GetType() == VariantType::DOUBLE) {
        const double d = value.AsDouble();
        if (!std::isfinite(d))
            return 0;
        return static_cast<long long>(std::clamp(d, -2147483648.0, 2147483647.0));
    }
    return value.AsInt64();
}

} // namespace

// Affects later lookups only: a field keeps the font it holds until its next SetFont or font
// substitution event.
void CTextField::SetFontResolver(FontResolver resolver)
{
    Resolver() = std::move(resolver);
}

// The colour is set before the program is chosen, because ApplyProgramForTextureType copies
// m_color into the vertices.
CTextField::CTextField()
{
    m_color = SColor(0xFFFFFFFFu);
    m_vertexData.SetUniformColor(m_color);
    ApplyProgramForTextureType();
}

// Returns an empty pointer when the allocation fails. Fields need shared ownership, since the
// event listeners reach them through weak_from_this.
std::shared_ptr<CTextField> CTextField::Create()
{
    CTextField* field = new (std::nothrow) CTextField();
    if (!field)
        return {};
    return std::shared_ptr<CTextField>(field);
}

// A definition that is not a map still yields a field, with its default properties; only a failed
// allocation gives null.
std::shared_ptr<IDisplayObject> CTextField::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CTextField> field = Create();
    if (field && definition.GetType() == VariantType::MAP)
        field->SetPropertiesAsVariant(definition);
    return field;
}

CTextField::~CTextField()
{
    // The texture is handed to the driver for disposal rather than just released here; without a
    // driver the member's own destruction drops this reference.
    if (m_spTexture && m_spVideoDriver)
        m_spVideoDriver->GarbageTexture(std::move(m_spTexture));
    // No localizer pointer is kept, so it is found again by name. This works because SetTextLangId
    // takes the listener off the old localizer whenever the name leads to a different one.
    if (m_spTextLanguageListener) {
        if (CBoss* boss = CBoss::GetInstance())
            if (CLangLocalizer* localizer = boss->GetLangLocalizer(m_strLocalizerName.c_str()))
                localizer->RemoveEventListener(m_spTextLanguageListener);
    }
    // The manager drops a dead listener only when it next announces a substitution, which may never come: left
    // there, every field ever made would stay in its list and lengthen each later field's registration.
    if (m_spFontSubstitutionListener) {
        if (IWindowsHost* host = IWindowsHost::Get())
            if (CAssetsManager* assets = host->GetSharedAssetsManager())
                assets->RemoveEventListener(m_spFontSubstitutionListener);
    }
}

// ---- Parsers ----

int CTextField::ParseAlignString(const TKtvString<char>& text)
{
    static const std::pair<const char*, int> tokens[] = {
        {"left", ALIGN_LEFT},     {"top", ALIGN_TOP},       {"hcenter", ALIGN_HCENTER}, {"right", ALIGN_RIGHT},
        {"bottom", ALIGN_BOTTOM}, {"vcenter", ALIGN_VCENTER}, {"hjustify", ALIGN_HJUSTIFY},
    };
    // Pieces are compared exactly, without trimming or case folding, and unknown ones are ignored.
    // So "left|vcenter" gives both flags, while "left | top" splits into "left " and " top" and
    // gives 0.
    int flags = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t bar = text.find('|', start);
        if (bar == TKtvString<char>::npos)
            bar = text.size();
        const std::string piece = text.substr(start, bar - start);
        for (const auto& [name, flag] : tokens)
            if (piece == name)
                flags |= flag;
        // For the last piece bar equals the text size, so start moves one past the end and the
        // loop stops.
        start = bar + 1;
    }
    return flags;
}

// Splits like ParseAlignString: "horz|vert" sets both flags, and an empty or unknown text gives 0,
// meaning no automatic sizing.
int CTextField::ParseAutosizeString(const TKtvString<char>& text)
{
    int flags = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t bar = text.find('|', start);
        if (bar == TKtvString<char>::npos)
            bar = text.size();
        const std::string piece = text.substr(start, bar - start);
        if (piece == "horz")
            flags |= AUTOSIZE_HORZ;
        else if (piece == "vert")
            flags |= AUTOSIZE_VERT;
        start = bar + 1;
    }
    return flags;
}

ITTFont::eTextureType CTextField::ParseTextureTypeString(const TKtvString<char>& text)
{
    // Lower-cases a copy, so "1Channel" matches too. Any other text, even an empty one, selects
    // four channels.
    TKtvString<char> lower = text;
    lower.ToLower();
    return lower == "1channel" ? ITTFont::TEXTURE_TYPE_1CHANNEL : ITTFont::TEXTURE_TYPE_4CHANNELS;
}

void CTextField::ParseSizeString(const TKtvString<char>& text, SSize& size) const
{
    // The order matters: the index plus one is stored as the unit, so UNIT_VW, UNIT_VH, UNIT_PW
    // and UNIT_PH must be 1 to 4 in this order.
    static const char* const suffixes[] = {"vw", "vh", "pw", "ph"};
    for (int i = 0; i < 4; ++i) {
        // A suffix at position 0 has no number before it and does not count; such a text goes on
        // to the pixel parser below.
        const size_t at = text.find(suffixes[i]);
        if (at == TKtvString<char>::npos || at == 0)
            continue;
        // The leading decimal number, read without exceptions.
        const std::string head = text.substr(0, at);
        char* end = nullptr;
        double number = std::strtod(head.c_str(), &end);
        if (end == head.c_str() || !std::isfinite(number))
            number = 0.0;
        // "25vw" ends here with unit 1 and fraction 0.25. The pixel value stays 0 until
        // ResolveSize is given a stage or parent to measure. The clamp limits the fraction to
        // 10000 either way.
        size.unit = i + 1;
        size.fraction = static_cast<float>(std::clamp(number, -1.0e6, 1.0e6) / 100.0);
        size.pixels = 0;
        return;
    }
    size.pixels = GetPixelsFromTheNumberRepresentationString(text);
    size.unit = UNIT_PIXELS;
    size.fraction = 0.0f;
}

// ---- Active sizes ----

int CTextField::ResolveSize(const SSize& size, bool fontSize)
{
    // Clamps before casting, since a double outside the int range has no defined conversion; a
    // non-finite product counts as 0.
    auto truncate = [](double v) {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
    };
    switch (size.unit) {
    case UNIT_VW:
    case UNIT_VH: {
        // Without a stage the pixels passed in come back, so a size resolved earlier survives
        // while the field is off stage.
        if (!m_pStage)
            return size.pixels;
        TSize<int> stage = m_pStage->GetSize();
        // A designed layout size, when the stage has one, replaces the real size, so relative text
        // follows the design. With a width of 1280, "25vw" gives 320.
        if (m_pStage->GetLayoutDesignedAspectRatio() > 0.0f)
            stage = m_pStage->GetLayoutDesignedSizeCalculated();
        const int extent = size.unit == UNIT_VW ? stage.width : stage.height;
        return truncate(static_cast<double>(extent) * size.fraction);
    }
    case UNIT_PW:
    case UNIT_PH: {
        if (!m_pParent)
            return size.pixels;
        const bool width = size.unit == UNIT_PW;
        int value = 0;
        // Climbs until an ancestor gives a usable size, trying its measured extent first and its
        // current one second. For "25pw", a parent measured at 0 but 400 wide gives 100.
        for (IDisplayObject* ancestor = m_pParent; ancestor; ancestor = ancestor->GetParent()) {
            const int measured = width ? ancestor->GetMeasuredWidth() : ancestor->GetMeasuredHeight();
            value = truncate(static_cast<double>(measured) * size.fraction);
            // A font size is tested after narrowing to unsigned short, the type it is kept in, so
            // 65536 counts as 0 and the search goes on.
            if (value == 0 || (fontSize ? static_cast<unsigned short>(value) == 0 : value <= 0)) {
                const int current = width ? ancestor->GetWidth() : ancestor->GetHeight();
                value = truncate(static_cast<double>(current) * size.fraction);
            }
            if (fontSize ? static_cast<unsigned short>(value) != 0 : value > 0)
                return value;
            // Ends the climb at an object that is its own parent, which would otherwise loop
            // forever.
            if (ancestor == ancestor->GetParent())
                break;
        }
        // No ancestor gave a usable size: a font size becomes 0, other sizes keep the value
        // computed for the topmost ancestor.
        return fontSize ? 0 : value;
    }
    default:
        return size.pixels;
    }
}

// A relative size is resolved again on each call, as the stage or parent may have changed. The
// result is written back to m_nFontSize, which ResolveSize returns in turn when there is nothing
// to measure. A result of 0 or less becomes 0 and is not raised to the minimum.
unsigned short CTextField::GetActiveFontSize()
{
    if (m_nFontSizeUnit != UNIT_PIXELS) {
        const int v = ResolveSize({m_nFontSize, m_fFontSizeFraction, m_nFontSizeUnit}, true);
        m_nFontSize = v <= 0 ? 0 : ClampFontSize(v);
    }
    return m_nFontSize;
}

unsigned short CTextField::GetActiveFontSizeMin()
{
    if (m_nFontSizeMinUnit != UNIT_PIXELS) {
        const int v = ResolveSize({m_nFontSizeMin, m_fFontSizeMinFraction, m_nFontSizeMinUnit}, true);
        m_nFontSizeMin = v <= 0 ? 0 : ClampFontSize(v);
    }
    return m_nFontSizeMin;
}

// Unlike the font sizes, the resolved spacing is neither clamped nor forced to be positive.
int CTextField::GetActiveExtraCharSpacing()
{
    if (m_nExtraCharSpaceUnit != UNIT_PIXELS)
        m_nExtraCharSpace = ResolveSize({m_nExtraCharSpace, m_fExtraCharSpaceFraction, m_nExtraCharSpaceUnit}, false);
    return m_nExtraCharSpace;
}

int CTextField::GetActiveLineSpacing()
{
    if (m_nLineSpacingUnit != UNIT_PIXELS)
        m_nLineSpacing = ResolveSize({m_nLineSpacing, m_fLineSpacingFraction, m_nLineSpacingUnit}, false);
    return m_nLineSpacing;
}

// ---- Reactions ----

bool CTextField::IsUnderLayout()
{
    CLayoutParams* params = GetLayoutParams();
    // One non-zero dimension is enough to leave sizing to the layout; with both at 0 the field
    // renders on its own.
    return params && (params->m_nWidth != 0 || params->m_nHeight != 0);
}

void CTextField::ReLayout(bool content)
{
    // Under a layout only a request goes out and neither flag below is set. Callers that need the
    // flags in that case, such as SetText, set them themselves.
    if (IsUnderLayout()) {
        RequestLayout();
        return;
    }
    m_bReRenderPending = true;
    if (content)
        m_bContentChanged = true;
    RenderTextToBitmap(false);
}

// ---- Setters ----

void CTextField::SetText(const TKtvString<char>& text)
{
    // Held until the method returns, so the text, its colour map and the flags change together
    // under the stage lock.
    CStageLockScope lock(m_pStage);
    // An equal text is still processed while m_bContentChanged is set. TakeSubstitutedFont relies
    // on this to have the same words drawn with a new font.
    if (text == m_strText && !m_bContentChanged)
        return;
    m_strText = text;
    // The character bounds describe the old text and must not outlive it; an empty text also loses
    // its overall bounds.
    m_vecCharsBounds.clear();
    if (m_strText.empty())
        m_rcTextBounds = TRect<int>();
    // Must follow the assignment of m_strText, which it reads, and come before rendering, which
    // needs the drawn text.
    CalculateColoredTextParts();
    m_bReRenderPending = true;
    m_bContentChanged = true;
    if (!IsUnderLayout())
        RenderTextToBitmap(false);
    else if (!m_bLayoutRequestsDisabled)
        RequestLayout();
    // The size remembered for magic mode belongs to the previous text, so it is cleared.
    if (m_bMagicRenderMode)
        m_sizeMagicRendered = TSize<int>();
}

void CTextField::SetFont(const TKtvString<char>& name)
{
    if (name == m_strFontName)
        return;
    IWindowsHost* host = IWindowsHost::Get();
    CAssetsManager* assets = host ? host->GetSharedAssetsManager() : nullptr;
    // A resolver takes precedence over the assets manager. With neither, no font can be found, and
    // both the name and the font are dropped.
    if (Resolver() || assets) {
        std::shared_ptr<ITTFont> font = Resolver() ? Resolver()(name) : assets->GetTTFont(name, true);
        if (font && font == m_spFont)
            return;
        // The lookup may have given null. The name is stored all the same, so that a later
        // substitution event can match it and bring in a font.
        m_spFont = std::move(font);
        m_strFontName = name;
        // Done even when a resolver supplied the font, because OnFontSubstitutionChanged asks the
        // resolver again.
        if (assets)
            ListenForFontSubstitutions(*assets);
        ReLayout(true);
    } else {
        m_strFontName.clear();
        if (m_spFont) {
            m_spFont.reset();
            ReLayout(true);
        }
    }
    if (m_bMagicRenderMode)
        m_sizeMagicRendered = TSize<int>();
}

void CTextField::SetFontSize(unsigned short pixels)
{
    const unsigned short clamped = ClampFontSize(pixels);
    // The unit is compared too: a field set to "5vh" that currently resolves to 54 pixels must
    // still change when it is given a fixed 54.
    if (clamped == m_nFontSize && m_nFontSizeUnit == UNIT_PIXELS)
        return;
    m_nFontSize = clamped;
    m_nFontSizeUnit = UNIT_PIXELS;
    m_fFontSizeFraction = 0.0f;
    ReLayout(true);
}

void CTextField::SetFontSize(const TKtvString<char>& size)
{
    if (size.empty())
        return;
    SSize parsed;
    ParseSizeString(size, parsed);
    m_nFontSizeUnit = parsed.unit;
    m_fFontSizeFraction = parsed.fraction;
    // A relative size starts from 0, so pixels of the previous setting cannot pass for its result.
    // It is resolved at once; if there is no stage or parent to measure, it stays 0 until a later
    // call succeeds.
    m_nFontSize = parsed.unit == UNIT_PIXELS ? ClampFontSize(parsed.pixels) : 0;
    if (parsed.unit != UNIT_PIXELS)
        GetActiveFontSize();
    ReLayout(true);
}

void CTextField::SetFontSizeMin(unsigned short pixels)
{
    // 0 bypasses the clamp and stays 0, whatever MIN_FONT_SIZE is.
    const unsigned short clamped = pixels == 0 ? 0 : ClampFontSize(pixels);
    if (clamped == m_nFontSizeMin && m_nFontSizeMinUnit == UNIT_PIXELS)
        return;
    m_nFontSizeMin = clamped;
    m_nFontSizeMinUnit = UNIT_PIXELS;
    m_fFontSizeMinFraction = 0.0f;
    ReLayout(true);
}

void CTextField::SetFontSizeMin(const TKtvString<char>& size)
{
    if (size.empty())
        return;
    SSize parsed;
    ParseSizeString(size, parsed);
    m_nFontSizeMinUnit = parsed.unit;
    m_fFontSizeMinFraction = parsed.fraction;
    // A relative minimum is left at 0 here and resolved when GetActiveFontSizeMin is next called.
    m_nFontSizeMin = parsed.unit == UNIT_PIXELS ? (parsed.pixels <= 0 ? 0 : ClampFontSize(parsed.pixels)) : 0;
    ReLayout(true);
}

void CTextField::SetExtraCharSpace(int pixels)
{
    if (pixels == m_nExtraCharSpace && m_nExtraCharSpaceUnit == UNIT_PIXELS)
        return;
    // The range is symmetric, so characters can be drawn closer together as well as further apart.
    m_nExtraCharSpace = std::clamp(pixels, -MAX_FONT_SIZE, MAX_FONT_SIZE);
    m_nExtraCharSpaceUnit = UNIT_PIXELS;
    m_fExtraCharSpaceFraction = 0.0f;
    ReLayout(true);
}

void CTextField::SetExtraCharSpace(const TKtvString<char>& size)
{
    if (size.empty())
        return;
    SSize parsed;
    ParseSizeString(size, parsed);
    m_nExtraCharSpaceUnit = parsed.unit;
    m_fExtraCharSpaceFraction = parsed.fraction;
    m_nExtraCharSpace = std::clamp(parsed.pixels, -MAX_FONT_SIZE, MAX_FONT_SIZE);
    ReLayout(true);
}

void CTextField::SetLineSpacing(int pixels)
{
    if (pixels == m_nLineSpacing && m_nLineSpacingUnit == UNIT_PIXELS)
        return;
    // -1 is the lowest value kept; anything below it becomes -1. The old fraction may stay, as it
    // is not read while the unit is pixels.
    m_nLineSpacing = std::clamp(pixels, -1, 16 * MAX_FONT_SIZE);
    m_nLineSpacingUnit = UNIT_PIXELS;
    ReLayout(false);
}

void CTextField::SetLineSpacing(const TKtvString<char>& size)
{
    if (size.empty())
        return;
    SSize parsed;
    ParseSizeString(size, parsed);
    m_nLineSpacingUnit = parsed.unit;
    m_fLineSpacingFraction = parsed.fraction;
    m_nLineSpacing = std::clamp(parsed.pixels, -1, 16 * MAX_FONT_SIZE);
    ReLayout(false);
}

// Needs no new bitmap: the colour is applied through the vertices, so a change only refreshes them
// and invalidates the object.
void CTextField::SetColor(const SColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    ApplyProgramForTextureType();
}

void CTextField::SetFontColor(const SColor& color)
{
    if (color == m_color)
        return;
    // Comes first so that the new bitmap, drawn only when a filter is set, already sees the new
    // colour.
    SetColor(color);
    if (m_spFilter)
        ReLayout(true);
}

void CTextField::SetAlign(int flags)
{
    ChangeAndReLayout(m_nAlign, flags);
}

void CTextField::SetAutoscale(bool autoscale)
{
    ChangeAndReLayout(m_bAutoscale, autoscale);
}

void CTextField::SetAutosize(int flags)
{
    ChangeAndReLayout(m_nAutosize, flags);
}

void CTextField::SetWordwrap(bool wrap)
{
    ChangeAndReLayout(m_bWordwrap, wrap);
}

void CTextField::SetBoldFontStyle(bool bold)
{
    ChangeAndReLayout(m_bBold, bold);
}

void CTextField::SetItalicFontStyle(bool italic)
{
    ChangeAndReLayout(m_bItalic, italic);
}

void CTextField::SetUpperCaseMode(bool upper)
{
    if (upper == m_bUpperCase)
        return;
    m_bUpperCase = upper;
    // Case is applied to the drawn text only, so it has to be rebuilt. m_strText keeps its
    // spelling, and turning the mode off brings it back.
    CalculateColoredTextParts();
    ReLayout(false);
}

void CTextField::ApplyProgramForTextureType()
{
    if (EffectiveTextureType() == ITTFont::TEXTURE_TYPE_1CHANNEL) {
        m_strGPUProgram = LIBZARNELO_SHADER_NAME_TEXTFIELD_ALPHA;
        m_vertexData.SetUniformColor(m_color);
    } else {
        // With a palette the colour's RGB is replaced by white, which leaves the glyph colours
        // unchanged: 0x80FF0000 becomes 0x80FFFFFF, half transparent but untinted.
        m_strGPUProgram = LIBZARNELO_SHADER_NAME_SPRITE2D;
        // Coloured glyphs keep their own colours; only the object's alpha applies to them.
        if (!m_vecTextColors.empty())
            m_vertexData.SetUniformColor(SColor((m_color.m_uARGB & 0xFF000000u) | 0x00FFFFFFu));
        else
            m_vertexData.SetUniformColor(m_color);
    }
    Invalidate(true);
}

// Can differ from m_eTextureType, which keeps the requested type. The fallback is worked out on
// each call, so one-channel text is used as soon as the program is available.
ITTFont::eTextureType CTextField::EffectiveTextureType() const
{
    if (m_eTextureType != ITTFont::TEXTURE_TYPE_1CHANNEL)
        return m_eTextureType;
    // One-channel text needs its own program; without it the text is drawn in full colour.
    IVideoDriver* driver = VideoDriver();
    // A field may have no driver of its own yet, for example during construction, so the shared
    // one is asked instead.
    if (!driver)
        if (CBoss* boss = CBoss::GetInstance())
            driver = boss->GetSharedVideoDriver();
    if (driver && driver->GetGPUProgram(LIBZARNELO_SHADER_NAME_TEXTFIELD_ALPHA))
        return ITTFont::TEXTURE_TYPE_1CHANNEL;
    return ITTFont::TEXTURE_TYPE_4CHANNELS;
}

void CTextField::SetTextColorData(const std::vector<SColor>& colors)
{
    // A palette forces four channels, because one channel cannot hold several colours. The type
    // must change before the program is chosen. An empty palette removes the colours but does not
    // bring the former type back.
    m_vecTextColors = colors;
    if (!m_vecTextColors.empty())
        m_eTextureType = ITTFont::TEXTURE_TYPE_4CHANNELS;
    ApplyProgramForTextureType();
    CalculateColoredTextParts();
}

void CTextField::SetTextureType(ITTFont::eTextureType type)
{
    if (type != ITTFont::TEXTURE_TYPE_1CHANNEL && type != ITTFont::TEXTURE_TYPE_4CHANNELS)
        return;
    // Keeps the rule set by SetTextColorData: while there is a palette, one-channel mode is
    // refused and the call has no effect.
    if (type == ITTFont::TEXTURE_TYPE_1CHANNEL && !m_vecTextColors.empty())
        return;
    if (type == m_eTextureType)
        return;
    m_eTextureType = type;
    ApplyProgramForTextureType();
    // The bitmap's format follows the type: draw again.
    m_bTextureRebuildPending = true;
    ReLayout(false);
}

void CTextField::SetShowNotFitIndicator(bool show)
{
    if (show == m_bShowNotFitIndicator)
        return;
    m_bShowNotFitIndicator = show;
    m_bTextureRebuildPending = true;
    ReLayout(false);
}

void CTextField::SetMagicRenderMode(bool magic)
{
    if (magic == m_bMagicRenderMode)
        return;
    m_bMagicRenderMode = magic;
    m_sizeMagicRendered = TSize<int>();
    m_bTextureRebuildPending = true;
    ReLayout(false);
}

void CTextField::SetUseTextureMipmaps(bool mipmaps)
{
    // The setting is stored but nothing is rendered here. A texture rebuild is requested only
    // while a pending bitmap is held.
    m_bMipmaps = mipmaps;
    if (m_spPendingBitmap)
        m_bTextureRebuildPending = true;
}

void CTextField::SetUseTextureSmoothing(bool smoothing)
{
    m_bSmoothing = smoothing;
    if (m_spPendingBitmap)
        m_bTextureRebuildPending = true;
}

namespace {

// A text's markup ("{c1}", "{d}") takes this many bytes a drawn character at the very most.
constexpr size_t kMarkupAllowance = 8;

} // namespace

// ---- Colour markup ----

void CTextField::CalculateColoredTextParts()
{
    // Produces the text without tags and a map from starting glyph to colour. With palette red,
    // blue, "ab{c2}cd{d}e" becomes "abcde" with the object's colour at 0, blue at 2 and the
    // object's colour again at 4.
    m_mapColorParts.clear();
    m_strDrawnText.clear();
    // No field shows more than MAX_DRAWN_CHARACTERS: only a prefix of a longer text is laid out, ended by an
    // ellipsis, so a huge text costs no more than one that fills the field.
    const size_t nPrefix = KtvUtf8PrefixBytes(m_strText, MAX_DRAWN_CHARACTERS * kMarkupAllowance);
    const TKtvString<wchar_t> wide = KtvString2WideString(std::string(m_strText.c_str(), nPrefix));
    // Without a palette tags are not interpreted, so "{c1}" is drawn literally.
    if (m_strText.empty() || m_vecTextColors.empty()) {
        m_strDrawnText = wide;
    } else {
        // Gives the first glyph a colour even when no tag precedes it; a tag at the very start
        // overwrites this entry.
        m_mapColorParts[0] = m_color;
        size_t glyphsWithoutMark = 0; // line feeds and tabs appended so far
        auto append = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const wchar_t c = wide[i];
                if (c == L'\n' || c == L'\t')
                    ++glyphsWithoutMark;
                m_strDrawnText.push_back(c);
            }
        };
        size_t pos = 0;
        while (pos < wide.size()) {
            const size_t c = wide.find(L"{c", pos);
            const size_t d = wide.find(L"{d}", pos);
            if (c == TKtvString<wchar_t>::npos && d == TKtvString<wchar_t>::npos)
                break;
            // Whichever tag comes first is handled, so that the text between tags is copied in
            // order.
            const bool isColour = d == TKtvString<wchar_t>::npos || (c != TKtvString<wchar_t>::npos && c < d);
            const size_t tag = isColour ? c : d;
            append(pos, tag);
            // Positions count glyphs, not characters: in "a\nb{c1}c" three characters precede the
            // tag but one is a line feed, so the colour starts at 2. Code that reads the map must
            // skip line feeds and tabs in the same way.
            const int position = static_cast<int>(m_strDrawnText.size() - glyphsWithoutMark);
            if (!isColour) {
                m_mapColorParts[position] = m_color;
                pos = tag + 3;
                continue;
            }
            const size_t close = wide.find(L'}', tag + 2);
            if (close == TKtvString<wchar_t>::npos) {
                // An unclosed tag loses only its "{c"; the rest is drawn as text, so "x{c1" shows
                // "x1".
                pos = tag + 2;
                continue;
            }
            // A decimal index after optional blanks and a sign; anything else selects the object's colour.
            size_t i = tag + 2;
            while (i < close && (wide[i] == L' ' || (wide[i] >= L'\t' && wide[i] <= L'\r')))
                ++i;
            bool negative = false;
            if (i < close && (wide[i] == L'+' || wide[i] == L'-'))
                negative = wide[i++] == L'-';
            long long index = 0;
            bool digits = false;
            while (i < close && wide[i] >= L'0' && wide[i] <= L'9') {
                digits = true;
                // Stops accumulating once the index exceeds the int range. It then stays below 22
                // billion, so any number of digits can follow without overflowing.
                if (index <= 0x7FFFFFFF)
                    index = index * 10 + (wide[i] - L'0');
                ++i;
            }
            if (negative)
                index = -index;
            SColor colour = m_color;
            // Indices start at 1, so "{c1}" is the first palette entry. Zero, negative, missing or
            // too large indices keep the object's colour. Characters between the digits and the
            // brace are ignored.
            if (digits && index >= 1 && index <= static_cast<long long>(m_vecTextColors.size()))
                colour = m_vecTextColors[static_cast<size_t>(index - 1)];
            // Of several tags with no glyph between them, the last one wins.
            m_mapColorParts[position] = colour;
            pos = close + 1;
        }
        if (pos < wide.size())
            append(pos, wide.size());
    }
    // Must follow the tag parsing: upper-casing first would turn "{c1}" into "{C1}", which the
    // search does not match.
    if (m_bUpperCase)
        m_strDrawnText.ToUpper();
    // Either condition means that text was left out: too many characters to draw, or a source cut
    // to its prefix. The second holds even if removing tags left few characters. The ellipsis
    // comes on top of the limit.
    if (m_strDrawnText.size() > MAX_DRAWN_CHARACTERS || nPrefix < m_strText.size()) {
        m_strDrawnText.resize(std::min(m_strDrawnText.size(), MAX_DRAWN_CHARACTERS));
        m_strDrawnText.push_back(L'\u2026');
    }
}

// ---- Localised text ----

void CTextField::SetTextLangId(const TKtvString<char>& id)
{
    if (id == m_strLangId)
        return;
    CBoss* boss = CBoss::GetInstance();
    // Fetched before the name is overwritten, since the listener has to be removed from the
    // localizer it was added to.
    CLangLocalizer* oldLocalizer = boss ? boss->GetLangLocalizer(m_strLocalizerName.c_str()) : nullptr;
    m_strLangId = id;
    // An id may name its localizer: "[menu]:title" gives localizer "menu" and label "title". Any
    // other form is a label as a whole, looked up under the empty localizer name.
    const size_t close = id.find("]:", 1);
    if (id.size() > 2 && id[0] == '[' && close != TKtvString<char>::npos) {
        m_strLocalizerName = id.substr(1, close - 1);
        m_strLabel = id.substr(close + 2);
    } else {
        m_strLocalizerName.clear();
        m_strLabel = id;
    }
    CLangLocalizer* localizer = boss ? boss->GetLangLocalizer(m_strLocalizerName.c_str()) : nullptr;
    // The listener moves only if the localizer object really differs. Resetting it lets the code
    // below register a new one.
    if (m_spTextLanguageListener && oldLocalizer && oldLocalizer != localizer) {
        oldLocalizer->RemoveEventListener(m_spTextLanguageListener);
        m_spTextLanguageListener.reset();
    }
    if (!localizer)
        return;
    if (!m_strLabel.empty())
        SetText(localizer->GetText(m_strLabel, false));
    if (!m_strLabel.empty() && !m_spTextLanguageListener) {
        // The field owns the listener, so a strong pointer in the callback would form a cycle and
        // keep the field alive forever.
        std::weak_ptr<CDisplayObject> weakSelf = weak_from_this();
        m_spTextLanguageListener =
            CEventListener::Create(CLangLocalizer::EVENT_LANGUAGE_LOADED, [weakSelf](IEvent* event) {
                if (const std::shared_ptr<CDisplayObject> self = weakSelf.lock())
                    self->OnLangLocalizerLanguageLoaded(event);
            });
        localizer->AddEventListener(m_spTextLanguageListener);
    } else if (m_strLabel.empty() && m_spTextLanguageListener) {
        // An empty label has nothing to translate, so the field stops listening; the text shown so
        // far stays.
        localizer->RemoveEventListener(m_spTextLanguageListener);
        m_spTextLanguageListener.reset();
    }
}

void CTextField::OnLangLocalizerLanguageLoaded(IEvent* event)
{
    // Works together with SetStage, which tests the same pending flag and calls TakeLanguageTexts
    // when a stage arrives.
    m_liveStage.TakeOn(m_bLanguageTextsPending, m_pStage, [this, event](IStage*) { TakeLanguageTexts(event); });
}

void CTextField::TakeLanguageTexts(IEvent* event)
{
    // The event is null when the call comes from SetStage. The text is looked up again under the
    // current label, so one pass is enough however many language changes were missed.
    CDisplayObject::OnLangLocalizerLanguageLoaded(event);
    if (m_strLangId.empty())
        return;
    CBoss* boss = CBoss::GetInstance();
    if (CLangLocalizer* localizer = boss ? boss->GetLangLocalizer(m_strLocalizerName.c_str()) : nullptr)
        SetText(localizer->GetText(m_strLabel, false));
}

void CTextField::ListenForFontSubstitutions(CAssetsManager& assets)
{
    // One registration lasts for the field's life, because the handler compares against whatever
    // font name is set at the time.
    if (m_spFontSubstitutionListener)
        return;
    std::weak_ptr<CDisplayObject> weakSelf = weak_from_this();
    m_spFontSubstitutionListener =
        CEventListener::Create(CAssetsManager::EVENT_FONT_SUBSTITUTION_CHANGED, [weakSelf](IEvent* event) {
            if (std::shared_ptr<CDisplayObject> self = weakSelf.lock())
                static_cast<CTextField*>(self.get())->OnFontSubstitutionChanged(event);
        });
    if (m_spFontSubstitutionListener)
        assets.AddEventListener(m_spFontSubstitutionListener);
}

void CTextField::OnFontSubstitutionChanged(IEvent* event)
{
    if (m_strFontName.empty())
        return;
    // The user data points to a pointer to the name of the changed font. A missing event, data or
    // name means that any font may have changed, which is how SetStage forces a new lookup.
    if (event && event->GetUserData()) {
        const char* name = *static_cast<const char* const*>(event->GetUserData());
        if (name && m_strFontName != name)
            return;
    }
    std::shared_ptr<ITTFont> font;
    if (Resolver()) {
        font = Resolver()(m_strFontName);
    } else {
        IWindowsHost* host = IWindowsHost::Get();
        CAssetsManager* assets = host ? host->GetSharedAssetsManager() : nullptr;
        if (!assets)
            return;
        font = assets->GetTTFont(m_strFontName, true);
    }
    // The font is captured by reference, so the callback is valid only during this call. Postponed
    // work does not keep the font: SetStage calls this method again, which looks it up anew.
    m_liveStage.TakeOn(m_bFontSubstitutionPending, m_pStage,
                       [this, &font](IStage*) { TakeSubstitutedFont(std::move(font)); });
}

void CTextField::TakeSubstitutedFont(std::shared_ptr<ITTFont> font)
{
    if (font == m_spFont)
        return;
    m_spFont = std::move(font);
    // Set even when a language listener skips the redraw below: the localizer may deliver the same
    // words again, and SetText would otherwise ignore an equal text.
    m_bContentChanged = true;
    if (!m_spTextLanguageListener) {
        m_vecCharsBounds.clear();
        CalculateColoredTextParts();
        m_bReRenderPending = true;
        if (!IsUnderLayout())
            RenderTextToBitmap(false);
        else if (!m_bLayoutRequestsDisabled)
            RequestLayout();
    }
    if (m_bMagicRenderMode)
        m_sizeMagicRendered = TSize<int>();
}

// ---- Definitions and properties ----

void CTextField::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    m_bApplyingProperties = true;
    // The earlier state is remembered and restored, so a caller that had already disabled layout
    // requests finds them still disabled.
    const bool wasDisabled = m_bLayoutRequestsDisabled;
    DisableLayoutRequests(true);
    CQuad::SetPropertiesAsVariant(definition);
    if (definition.GetType() == VariantType::MAP)
        ApplyDefinitionKeys(definition);
    DisableLayoutRequests(wasDisabled);
    m_bApplyingProperties = false;
    // The keys set flags along the way and the work is done once here. Layout requests must be
    // restored first, or this one would fall under the block too.
    if (m_bReRenderPending) {
        if (IsUnderLayout())
            RequestLayout();
        else
            RenderTextToBitmap(false);
    }
}

void CTextField::ApplyDefinitionKeys(const CKtvVariant& d)
{
    // A key whose value is not a string is treated as absent, whereas the boolean helper converts
    // whatever type it finds.
    auto str = [&](const char* key) -> const CKtvVariant* {
        const CKtvVariant* v = d.GetFromMap(key);
        return v && v->GetType() == VariantType::STRING ? v : nullptr;
    };
    auto boolean = [&](const char* key, auto setter) {
        if (const CKtvVariant* v = d.GetFromMap(key))
            (this->*setter)(v->AsBool());
    };
    if (const CKtvVariant* v = str("align"))
        SetAlign(ParseAlignString(v->AsString()));
    if (const CKtvVariant* v = str("font"))
        SetFont(v->AsString());
    // A string goes to the setter that understands units, a number is taken as pixels, and other
    // types are ignored. The casts below pick the string overload, which a plain member pointer
    // could not do.
    auto sizeKey = [&](const char* key, auto fromString, auto fromNumber) {
        const CKtvVariant* v = d.GetFromMap(key);
        if (!v)
            return;
        if (v->GetType() == VariantType::STRING)
            (this->*fromString)(v->AsString());
        else if (IsNumber(*v))
            fromNumber(DefinitionInt(*v));
    };
    sizeKey("font_size", static_cast<void (CTextField::*)(const TKtvString<char>&)>(&CTextField::SetFontSize),
            [this](long long n) { SetFontSize(ClampFontSize(n)); });
    sizeKey("font_sizeMin", static_cast<void (CTextField::*)(const TKtvString<char>&)>(&CTextField::SetFontSizeMin),
            [this](long long n) { SetFontSizeMin(n <= 0 ? static_cast<unsigned short>(0) : ClampFontSize(n)); });
    boolean("autoscale", &CTextField::SetAutoscale);
    if (const CKtvVariant* v = str("autosize"))
        SetAutosize(ParseAutosizeString(v->AsString()));
    boolean("wordwrap", &CTextField::SetWordwrap);
    boolean("uppercase", &CTextField::SetUpperCaseMode);
    boolean("bold", &CTextField::SetBoldFontStyle);
    boolean("italic", &CTextField::SetItalicFontStyle);
    boolean("border", &CTextField::SetBorder);
    boolean("smoothing", &CTextField::SetUseTextureSmoothing);
    boolean("mipmaps", &CTextField::SetUseTextureMipmaps);
    sizeKey("extra_char_space",
            static_cast<void (CTextField::*)(const TKtvString<char>&)>(&CTextField::SetExtraCharSpace),
            [this](long long n) { SetExtraCharSpace(static_cast<int>(std::clamp<long long>(n, -1024, 1024))); });
    if (const CKtvVariant* v = d.GetFromMap("text_colors_data");
        v && v->GetType() == VariantType::VECTOR && v->GetSize() > 0) {
        // A null entry becomes colour 0 instead of being skipped, because tags address the palette
        // by position and a gap would shift all later indices.
        std::vector<SColor> colours;
        for (const auto& entry : v->AsVector())
            colours.push_back(entry ? ParseDefinitionFileColorValue(*entry) : SColor(0u));
        SetTextColorData(colours);
    }
    if (const CKtvVariant* v = str("texture_type"))
        SetTextureType(ParseTextureTypeString(v->AsString()));
    if (const CKtvVariant* v = str("text"))
        SetText(v->AsString());
    // Applied after "text", so when both keys are given and the localizer is found, a non-empty
    // label's text replaces the literal one.
    if (const CKtvVariant* v = str("langid_text"))
        SetTextLangId(v->AsString());
    boolean("magic_render_mode", &CTextField::SetMagicRenderMode);
    if (const CKtvVariant* v = d.GetFromMap("exactBounds"))
        m_bExactBounds = v->AsBool();
    sizeKey("lineSpacing", static_cast<void (CTextField::*)(const TKtvString<char>&)>(&CTextField::SetLineSpacing),
            [this](long long n) { SetLineSpacing(static_cast<int>(std::clamp<long long>(n, -1, 16384))); });
    // Written straight to the member, so unlike SetShowNotFitIndicator it requests neither a
    // texture rebuild nor a layout by itself.
    if (const CKtvVariant* v = d.GetFromMap("showTextNotFitIndicator"))
        m_bShowNotFitIndicator = v->AsBool();
    if (const CKtvVariant* v = str("customIndicatorTextNotFit"))
        m_strCustomNotFitIndicator = KtvString2WideString(std::string(v->AsString().c_str()));
}

bool CTextField::GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value)
{
    if (name == "text") {
        value = CKtvVariant(m_strText);
        return true;
    }
    if (name == "font_size") {
        // A relative size is reported as its fraction, a fixed one in pixels: a field set to
        // "25vh" gives 0.25. SetPropertyValue expects the same form back.
        if (m_nFontSizeUnit != UNIT_PIXELS)
            value = CKtvVariant(m_fFontSizeFraction);
        else
            value = CKtvVariant(static_cast<uint16_t>(m_nFontSize));
    }
    // The base class is still asked about "font_size", but its answer cannot turn the result into
    // a failure.
    return CQuad::GetPropertyValue(name, value) || name == "font_size";
}

void CTextField::SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value)
{
    if (name == "text") {
        SetText(value.AsString());
        Invalidate(true);
        return;
    }
    if (name == "font_size") {
        // The current unit decides what the number means: for a relative size 0.5 is half the
        // extent, not pixels. The limits match the fractions that ParseSizeString can produce.
        if (m_nFontSizeUnit != UNIT_PIXELS) {
            const float fraction = value.AsFloat();
            m_fFontSizeFraction = std::isfinite(fraction) ? std::clamp(fraction, -1.0e4f, 1.0e4f) : 0.0f;
            if (IsUnderLayout()) {
                RequestLayout();
                Invalidate(true);
            } else {
                m_bReRenderPending = true;
                m_bContentChanged = true;
                RenderTextToBitmap(false);
            }
        } else if (IsNumber(value)) {
            SetFontSize(ClampFontSize(DefinitionInt(value)));
        }
    }
    // Unlike "text", "font_size" also reaches the base class.
    CQuad::SetPropertyValue(name, value);
}

void* CTextField::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast has to come before the conversion to void pointer, because the ITextField part may
    // lie at another address within the object. Callers must cast back to ITextField.
    if (id == DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)
        return static_cast<ITextField*>(this);
    return CQuad::QueryInterface(id);
}

void CTextField::SetStage(IStage* stage)
{
    // Read before the base call, so that the check at the end can tell a new stage from the same
    // one set again.
    IStage* old = m_pStage;
    CQuad::SetStage(stage);
    m_liveStage.Set(stage);
    // The exchange reads and clears the flag in one step, so postponed work is taken once. Without
    // a stage the flag stays set for the next call.
    if (stage && m_bLanguageTextsPending.exchange(false))
        TakeLanguageTexts(nullptr);
    if (stage && m_bFontSubstitutionPending.exchange(false))
        OnFontSubstitutionChanged(nullptr);
    // Only sizes in stage units depend on the stage itself, so only these are resolved again, and
    // only when the stage really changed. The size is updated before the layout request, so that
    // the layout can use it.
    if (stage && stage != old && IsUnderLayout() &&
        (m_nFontSizeUnit == UNIT_VW || m_nFontSizeUnit == UNIT_VH)) {
        GetActiveFontSize();
        m_bReRenderPending = true;
        RequestLayout();
    }
}

} // namespace libzarn
