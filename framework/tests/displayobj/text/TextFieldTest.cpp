// The text field: the render flow counted on a fixed-box font (one font call per change, the layout pass keeping
// its measured image, an exact measure drawing nothing, an emptied text dropping its texture), the colour markup,
// size strings and active sizes, localised texts, parsers, the setters that must draw again, and a text set while
// hidden measured when shown.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/events/CEvent.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/DisplayObjectLayoutPaths.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/stage/CStage.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CFrameLayout;
using libzarn::CLayoutParams;
using libzarn::CMeasureConstraint;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::CTextField;
using libzarn::ITextField;
using libzarn::ITTFont;
using libzarn::SColor;
using libzarn::TRect;
using libzarn::TSize;
using libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D;
using libzarn::LIBZARNELO_SHADER_NAME_TEXTFIELD_ALPHA;
using libzarn::CVertexData2D;
using ktvtest::CFakeTTFont;

// Colours are written as alpha, red, green, blue, one byte each, so both of these are opaque.
constexpr SColor kRed{0xFFFF0000u};
constexpr SColor kGreen{0xFF00FF00u};

// The fake font counts its draw calls, and the tests compare that count before and after a change
// to see whether the field drew its text again. The fields made here are on no stage unless a test
// puts them there.
class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spFont = std::make_shared<CFakeTTFont>();
        auto font = m_spFont;
        // Only "fake" has a font, and any other name resolves to null. The copied pointer gives
        // the resolver its own share of the font, so it does not depend on the fixture's member.
        CTextField::SetFontResolver([font](const TKtvString<char>& name) -> std::shared_ptr<ITTFont> {
            return name == "fake" ? font : nullptr;
        });
        ASSERT_TRUE(m_driver.Initialize(nullptr, nullptr));
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
    }
    // The resolver is shared by all text fields, so it is emptied here to keep this fixture's font
    // from serving later tests.
    void TearDown() override { CTextField::SetFontResolver({}); }

    // Makes a field of 200 by 40 outside layout, where a change draws at once. The text comes
    // last, so it is set with the size and font known. Making the field may itself draw, so tests
    // read Draws() afterwards as their starting point.
    std::shared_ptr<CTextField> Field(const char* text = "")
    {
        auto field = CTextField::Create();
        field->SetSize(200, 40);
        field->SetFont("fake");
        field->SetText(text);
        return field;
    }
    int Draws() const { return m_spFont->m_nDraws.load(); }
    // Renders the field directly, with no stage around it. The texture is checked only after such
    // a frame, since drawing the text and having a texture to show are separate steps.
    void Frame(CTextField& field) { field.Render(m_upSupport.get(), 1.0f); }

    std::shared_ptr<CFakeTTFont> m_spFont;
    libzarn::test::CTestVideoDriver m_driver{libzarn::test::CTestVideoDriver::TEST_DRIVER_TYPE, 4096};
    std::unique_ptr<CRenderSupport> m_upSupport;
};

// With an empty list nothing is added, so the result is a variant just as its default constructor
// leaves it.
CKtvVariant Definition(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map;
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

TEST_F(TextFieldTest, DefaultsAndAnEmptyDefinitionLeaveThem)
{
    auto field = CTextField::CreateWithInit(Definition({}));
    auto* text = static_cast<ITextField*>(field->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetFontSize(), 12);
    // The same value the parser gives for "hcenter|vcenter", so a field without an alignment
    // centres its text both ways.
    EXPECT_EQ(text->GetAlign(), 0x48);
    EXPECT_EQ(text->GetTextureType(), ITTFont::TEXTURE_TYPE_4CHANNELS);
    EXPECT_EQ(text->GetFontColor(), SColor(0xFFFFFFFFu));
    // -1 lies outside the usual spacings and marks that none was set.
    EXPECT_EQ(static_cast<CTextField*>(field.get())->GetLineSpacing(), -1);
    EXPECT_EQ(field->GetGPUPorgram(), LIBZARNELO_SHADER_NAME_SPRITE2D);
}

// The parsers are static and need neither font nor driver, so this test does without the fixture.
TEST(TextFieldParsers, AlignmentAutosizeAndTextureTypeStrings)
{
    struct SCase {
        const char* text;
        int align;
    };
    // Each part between bars adds its own bit, and empty parts add nothing: "hjustify||left" gives
    // 0x1000 + 0x2. Parts are compared exactly, with blanks and case, so "left | top" matches
    // neither name and gives 0.
    const SCase aligns[] = {{"left|top", 0x6}, {"left | top", 0}, {"", 0}, {"right|bottom|", 0x30},
                            {"hcenter|vcenter", 0x48}, {"hjustify||left", 0x1002}, {"LEFT", 0}};
    for (const SCase& c : aligns)
        EXPECT_EQ(CTextField::ParseAlignString(c.text), c.align) << c.text;
    // "vert" alone is 0x400, which leaves 0x200 for "horz". In "horz |x" the blank spoils the
    // first part and the second is unknown, so the result is 0.
    EXPECT_EQ(CTextField::ParseAutosizeString("horz|vert"), 0x600);
    EXPECT_EQ(CTextField::ParseAutosizeString("vert"), 0x400);
    EXPECT_EQ(CTextField::ParseAutosizeString("horz |x"), 0);
    EXPECT_EQ(CTextField::ParseTextureTypeString("1Channel"), ITTFont::TEXTURE_TYPE_1CHANNEL);
    EXPECT_EQ(CTextField::ParseTextureTypeString("4channels"), ITTFont::TEXTURE_TYPE_4CHANNELS);
}

TEST_F(TextFieldTest, ColourMarkupTable)
{
    // The field's own colour, white by default. It applies before the first tag, after {d}, and
    // wherever an index names no palette entry.
    const SColor obj(0xFFFFFFFFu);
    struct SCase {
        const char* name;
        const char* text;
        std::vector<SColor> palette;
        const wchar_t* drawn;
        // Maps a glyph position to the colour that holds from there on. Positions count drawn
        // characters, without the tags and without line feeds and tabs.
        std::map<int32_t, SColor> parts;
    };
    // In "X{c2}Y{d}Z" the X at 0 has the field's colour, Y at 1 the second palette entry and Z at
    // 2 the field's colour again. In "X\n\t{c1}Y" the Y is at 1 and not at 3, and in the
    // multi-byte case the two-byte first character still takes one position.
    const SCase cases[] = {
        {"tags c2 and d", "X{c2}Y{d}Z", {kRed, kGreen}, L"XYZ", {{0, obj}, {1, kGreen}, {2, obj}}},
        {"index out of range", "{c5}A", {kRed, kGreen}, L"A", {{0, obj}}},
        {"index zero", "{c0}A", {kRed}, L"A", {{0, obj}}},
        {"no closing brace removes the two tag characters", "A{cB", {kRed}, L"AB", {{0, obj}}},
        {"no palette draws tags literally", "X{c1}Y", {}, L"X{c1}Y", {}},
        {"line feeds and tabs are no glyph positions", "X\n\t{c1}Y", {kRed}, L"X\n\tY", {{0, obj}, {1, kRed}}},
        {"not a number", "{cx}A", {kRed}, L"A", {{0, obj}}},
        {"beyond the integer range", "{c99999999999}A", {kRed}, L"A", {{0, obj}}},
        {"blanks and a sign", "{c +1}A", {kRed}, L"A", {{0, kRed}}},
        {"trailing characters ignored", "{c1x}A", {kRed}, L"A", {{0, kRed}}},
        {"negative", "{c-1}A", {kRed}, L"A", {{0, obj}}},
        {"empty index", "{c}A", {kRed}, L"A", {{0, obj}}},
        {"a later tag at one position replaces", "{c1}{c2}A", {kRed, kGreen}, L"A", {{0, kGreen}}},
        {"multi-byte text", "\xC3\xA9{c1}\xE2\x82\xAC", {kRed}, L"\u00E9\u20AC", {{0, obj}, {1, kRed}}},
    };
    for (const SCase& c : cases) {
        // The field has no font and no stage: the drawn text and its colours are worked out from
        // the text and palette alone.
        auto field = CTextField::Create();
        // The palette goes in before the text because it decides how the text is read. With an
        // empty one the tags are plain characters and there are no colour parts.
        field->SetTextColorData(c.palette);
        field->SetText(c.text);
        EXPECT_EQ(std::wstring(field->GetDrawnText().c_str()), std::wstring(c.drawn)) << c.name;
        EXPECT_EQ(field->GetColorParts(), c.parts) << c.name;
    }
}

// A text far longer than any field shows is kept whole but only its start is laid out, ended by an ellipsis.
TEST_F(TextFieldTest, AHugeTextIsLaidOutOnlyAsFarAsAFieldCanShow)
{
    const size_t nMax = CTextField::MAX_DRAWN_CHARACTERS;
    struct SCase {
        const char* name;
        std::string text;
        std::vector<SColor> palette;
        // For a cut text this is nMax characters plus one for the ellipsis.
        size_t nDrawn; // characters drawn, the ellipsis included
    };
    // Three million characters of three bytes each, so 9,000,000 bytes. It tells a limit counted
    // in characters from one counted in bytes.
    const std::string strEuros = [] {
        std::string s;
        for (int i = 0; i < 3'000'000; ++i)
            s += "\xE2\x82\xAC";
        return s;
    }();
    // A text of exactly nMax characters is drawn whole. With one more, nMax characters and the
    // ellipsis are drawn, which is again nMax + 1, so only the check of the last character tells
    // that text from an uncut one. In the markup case the tags do not count towards the limit.
    const SCase cases[] = {
        {"a text that fits", std::string(nMax, 'a'), {}, nMax},
        {"one character more", std::string(nMax + 1, 'a'), {}, nMax + 1},
        {"ten megabytes", std::string(10u << 20, 'a'), {}, nMax + 1},
        {"multi-byte characters", strEuros, {}, nMax + 1},
        {"markup all the way", [] {
             std::string s;
             for (int i = 0; i < 1'000'000; ++i)
                 s += "{c1}x";
             return s;
         }(),
         {kRed}, nMax + 1},
    };
    for (const SCase& c : cases) {
        auto field = CTextField::Create();
        field->SetTextColorData(c.palette);
        field->SetText(c.text);
        // GetText is measured in bytes and GetDrawnText in wide characters, so the two sizes are
        // not comparable for the multi-byte case.
        EXPECT_EQ(field->GetText().size(), c.text.size()) << c.name << ": the text is kept whole";
        EXPECT_EQ(field->GetDrawnText().size(), c.nDrawn) << c.name;
        if (c.nDrawn > nMax) {
            EXPECT_EQ(field->GetDrawnText().back(), L'\u2026') << c.name;
        }
    }
}

TEST_F(TextFieldTest, UpperCaseModeUpperCasesAfterTheTagsAreRemoved)
{
    auto field = CTextField::Create();
    field->SetTextColorData({kRed});
    field->SetText("ab{c1}cd");
    // Set after the text, so the mode has to work out the drawn text anew. The colour parts must
    // survive that: with the tag removed, a is at 0, b at 1 and c at 2, where red begins.
    field->SetUpperCaseMode(true);
    EXPECT_EQ(std::wstring(field->GetDrawnText().c_str()), L"ABCD");
    EXPECT_EQ(field->GetColorParts().at(2), kRed);
}

// The units are percentages: vh and vw of the stage, here 1280 by 720, and pw and ph of the
// parent, here 300 by 100. Each value is resolved when the active size is asked for.
TEST_F(TextFieldTest, SizeStringsResolveAgainstTheStageAndTheAncestors)
{
    auto stage = std::make_shared<CStage>(nullptr);
    stage->SetSize(1280, 720);
    auto parent = CFrameLayout::Create();
    parent->SetSize(300, 100);
    stage->AddChild(parent, false);
    auto field = CTextField::Create();
    parent->AddChild(field, false);

    // 50 percent of the stage's height of 720 is 360. The plain getter gives the same number
    // afterwards, so the resolved size replaces the stored one.
    field->SetFontSize(TKtvString<char>("50vh"));
    EXPECT_EQ(field->GetActiveFontSize(), 360);
    EXPECT_EQ(field->GetFontSize(), 360) << "stored back";
    // 10 percent of the parent's width of 300. No layout pass has run, so the parent has no
    // measured width to go by.
    field->SetFontSize(TKtvString<char>("10pw"));
    EXPECT_EQ(field->GetActiveFontSize(), 30) << "measured 0 wide: the current width counts";
    // 4.5 percent of 720 would be 32.4, so the unit and the fraction are checked here instead of a
    // rounded pixel size.
    field->SetFontSize(TKtvString<char>("4.5vh"));
    EXPECT_EQ(field->GetFontSizeUnit(), CTextField::UNIT_VH);
    EXPECT_FLOAT_EQ(field->GetFontSizeFraction(), 0.045f);
    field->SetFontSize(TKtvString<char>("14"));
    EXPECT_EQ(field->GetFontSize(), 14);
    EXPECT_EQ(field->GetFontSizeUnit(), CTextField::UNIT_PIXELS);
    field->SetFontSize(TKtvString<char>(""));
    EXPECT_EQ(field->GetFontSize(), 14) << "an empty string changes nothing";

    // The minimum resolves by its own unit, the font size staying in pixels.
    field->SetFontSizeMin(TKtvString<char>("10vw"));
    EXPECT_EQ(field->GetActiveFontSizeMin(), 128);
    EXPECT_EQ(field->GetActiveFontSize(), 14);
    // 10 percent of the parent's height of 100 is 10. The plain number given to the minimum next
    // puts that one back to pixels, so the two units change independently.
    field->SetFontSize(TKtvString<char>("10ph"));
    field->SetFontSizeMin(static_cast<unsigned short>(6));
    EXPECT_EQ(field->GetActiveFontSize(), 10);
    EXPECT_EQ(field->GetActiveFontSizeMin(), 6);

    // Sizes are kept within 1..1024.
    field->SetFontSize(TKtvString<char>("200vh"));
    EXPECT_EQ(field->GetActiveFontSize(), 1024);
    // The cast picks the numeric setter over the one taking a string. Zero is raised to the lower
    // limit of 1.
    field->SetFontSize(static_cast<unsigned short>(0));
    EXPECT_EQ(field->GetFontSize(), 1);
    auto fromDefinition = CTextField::CreateWithInit(Definition({{"font_size", CKtvVariant(-1)}}));
    EXPECT_EQ(static_cast<CTextField*>(fromDefinition.get())->GetFontSize(), 1);
    // The value is far beyond an unsigned short, so it has to be limited before it is narrowed.
    // Otherwise it could wrap to any size instead of ending at 1024.
    fromDefinition = CTextField::CreateWithInit(Definition({{"font_size", CKtvVariant(1e12)}}));
    EXPECT_EQ(static_cast<CTextField*>(fromDefinition.get())->GetFontSize(), 1024);
}

TEST_F(TextFieldTest, LineSpacingEqualToTheFontSizeStillChanges)
{
    auto field = Field();
    field->SetFontSize(static_cast<unsigned short>(20));
    // The spacing starts at -1, so 20 is a change. A setter that compared the new value with the
    // font size would take it for no change and leave -1.
    field->SetLineSpacing(20);
    EXPECT_EQ(field->GetLineSpacing(), 20);
}

TEST_F(TextFieldTest, OutsideLayoutEveryChangeDrawsOnceAndTheSameTextNothing)
{
    auto field = Field();
    // Read after the field is made, so draws caused by setting it up are not counted.
    const int before = Draws();
    field->SetText("hello");
    EXPECT_EQ(Draws(), before + 1);
    field->SetText("hello");
    EXPECT_EQ(Draws(), before + 1) << "the same text again";
    // "left|top" differs from the default centred alignment, so it draws. The same value set again
    // further down must not.
    field->SetAlign(CTextField::ParseAlignString("left|top"));
    EXPECT_EQ(Draws(), before + 2);
    field->SetBoldFontStyle(true);
    EXPECT_EQ(Draws(), before + 3);
    field->SetAlign(CTextField::ParseAlignString("left|top"));
    EXPECT_EQ(Draws(), before + 3) << "unchanged";
    Frame(*field);
    ASSERT_TRUE(field->GetTexture());
    // The fake font gives every character a box of 8 by 16, so the five letters of "hello" take 40
    // by 16.
    EXPECT_EQ(field->GetTextBounds(), TRect<int>(0, 0, 40, 16));
}

TEST_F(TextFieldTest, ADefinitionDrawsOnceAtItsEnd)
{
    // Read before the field exists, so any draw during its creation counts. Five properties set
    // one after another outside layout could each draw, but a definition applies them all first
    // and draws once.
    const int before = Draws();
    auto field = CTextField::CreateWithInit(Definition({{"font", CKtvVariant("fake")},
                                                         {"text", CKtvVariant("abc")},
                                                         {"bold", CKtvVariant(true)},
                                                         {"align", CKtvVariant("left")},
                                                         {"font_size", CKtvVariant("20")}}));
    EXPECT_EQ(Draws(), before + 1);
}

TEST_F(TextFieldTest, UnderLayoutTheMeasureDrawsAndTheLayoutKeepsThatImage)
{
    auto field = CTextField::Create();
    // Wrapping both ways makes the field's size depend on its text, so the measure cannot avoid
    // drawing it.
    CLayoutParams params;
    params.m_nWidth = CLayoutParams::WRAP_CONTENT;
    params.m_nHeight = CLayoutParams::WRAP_CONTENT;
    field->SetLayoutParams(params);
    field->SetFont("fake");
    const int start = Draws();
    field->SetText("wrap me");
    EXPECT_EQ(Draws(), start) << "under layout the layout pass draws";

    // "wrap me" has seven characters of 8 by 16, so 56 by 16, which fits the limits of 300 and 100
    // and becomes the measured size.
    field->Measure(CMeasureConstraint::Make(300, CMeasureConstraint::AT_MOST),
                   CMeasureConstraint::Make(100, CMeasureConstraint::AT_MOST));
    EXPECT_EQ(Draws(), start + 1);
    EXPECT_EQ(field->GetMeasuredWidth(), 56);
    EXPECT_EQ(field->GetMeasuredHeight(), 16);
    // The layout gives the field just the size it was measured at, so the image from the measure
    // still fits and no second draw is needed.
    field->Layout(0, 0, 56, 16);
    EXPECT_EQ(Draws(), start + 1) << "the layout keeps the measured image";
    Frame(*field);
    EXPECT_TRUE(field->GetTexture());

    // Exact width and height: nothing drawn while measuring, the text drawn at its layout.
    field->SetText("other");
    // Both sizes are dictated, so the text has no say in them: "other" would need only 40 by 16,
    // yet the field measures 120 by 30. The draw is left to the layout, which brings the count to
    // start + 2.
    field->Measure(CMeasureConstraint::Make(120, CMeasureConstraint::EXACTLY),
                   CMeasureConstraint::Make(30, CMeasureConstraint::EXACTLY));
    EXPECT_EQ(Draws(), start + 1);
    EXPECT_EQ(field->GetMeasuredWidth(), 120);
    EXPECT_EQ(field->GetMeasuredHeight(), 30);
    field->Layout(0, 0, 120, 30);
    EXPECT_EQ(Draws(), start + 2);
}

TEST_F(TextFieldTest, AnEmptiedTextDropsItsTextureAtTheNextFrame)
{
    auto field = Field("abc");
    // The first frame gives the field a texture, without which there would be nothing to drop.
    Frame(*field);
    ASSERT_TRUE(field->GetTexture());
    field->SetText("");
    // The texture is checked after another frame, as it goes with the next render and not
    // necessarily within SetText.
    Frame(*field);
    EXPECT_FALSE(field->GetTexture());
    EXPECT_EQ(field->GetTextBounds(), TRect<int>());
}

TEST_F(TextFieldTest, IndicatorMagicModeAndTextureTypeChangesDrawAgain)
{
    struct SCase {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(CTextField&);
    };
    const SCase cases[] = {
        {"not-fit indicator", [](CTextField& f) { f.SetShowNotFitIndicator(true); }},
        {"magic render mode", [](CTextField& f) { f.SetMagicRenderMode(true); }},
        {"texture type", [](CTextField& f) { f.SetTextureType(ITTFont::TEXTURE_TYPE_1CHANNEL); }},
    };
    for (const SCase& c : cases) {
        // Each case starts from a fresh field already shown once, so the changes do not add up and
        // the one draw counted belongs to the change alone.
        auto field = Field("visible");
        Frame(*field);
        ASSERT_TRUE(field->GetTexture()) << c.name;
        const int before = Draws();
        c.change(*field);
        EXPECT_EQ(Draws(), before + 1) << c.name;
        // A further frame shows that the new drawing takes the old one's place and the text does
        // not vanish with the change.
        Frame(*field);
        EXPECT_TRUE(field->GetTexture()) << c.name << ": still shown";
    }
}

TEST_F(TextFieldTest, OneChannelTextWithoutItsProgramDrawsInFullColour)
{
    auto field = Field("abc");
    field->SetTextureType(ITTFont::TEXTURE_TYPE_1CHANNEL);
    EXPECT_EQ(field->GetTextureType(), ITTFont::TEXTURE_TYPE_1CHANNEL) << "the setting is kept";
    Frame(*field);
    // The driver has no alpha program here, so the field falls back to the ordinary sprite program
    // while GetTextureType still reports what was asked for.
    EXPECT_EQ(m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_TEXTFIELD_ALPHA), nullptr);
    EXPECT_EQ(field->GetGPUPorgram(), LIBZARNELO_SHADER_NAME_SPRITE2D);
    EXPECT_TRUE(field->GetTexture());

    // Colours forbid one-channel text.
    field->SetTextColorData({kRed});
    field->SetTextureType(ITTFont::TEXTURE_TYPE_1CHANNEL);
    EXPECT_EQ(field->GetTextureType(), ITTFont::TEXTURE_TYPE_4CHANNELS);
}

TEST_F(TextFieldTest, AColourChangeOfColouredTextAppliesOnlyItsAlpha)
{
    auto field = Field();
    field->SetTextColorData({kRed});
    field->SetText("a{c1}b");
    // Half alpha with an arbitrary colour. The getter returns the value as given, although only
    // its alpha may reach the vertices of a coloured text.
    field->SetColor(SColor(0x80123456u));
    EXPECT_EQ(field->GetColor(), SColor(0x80123456u));
    CVertexData2D quad(4, false);
    int argb = 0;
    field->CopyVertexDataTransformedTo(quad, 0, nullptr, false);
    ASSERT_TRUE(quad.GetVertexColor(0, argb));
    // The mask leaves out the alpha, so this looks only at the colour: white vertices leave the
    // glyphs' own colours as they are.
    EXPECT_EQ(static_cast<uint32_t>(argb) & 0x00FFFFFFu, 0x00FFFFFFu) << "glyph colours untinted";

    auto plain = Field("x");
    plain->SetColor(SColor(0xFF123456u));
    // Writes over the same four vertices, starting again at 0, so the check below sees only the
    // plain field's colour.
    plain->CopyVertexDataTransformedTo(quad, 0, nullptr, false);
    ASSERT_TRUE(quad.GetVertexColor(0, argb));
    EXPECT_EQ(static_cast<uint32_t>(argb), 0xFF123456u) << "plain text is tinted";
}

TEST_F(TextFieldTest, AutosizeResizesAFieldOutsideLayoutToItsText)
{
    auto field = Field();
    // Set while the text is still empty, so it is SetText that resizes the field from 200 by 40 to
    // four characters of 8 by 16, which is 32 by 16.
    field->SetAutosize(CTextField::ParseAutosizeString("horz|vert"));
    field->SetText("abcd");
    EXPECT_EQ(field->GetSize(), TSize<int>(32, 16));
}

// A field sized outside layout (layout sizes of 0) still takes part in its frame: an empty text measures to
// nothing, any other text to the field's minimum size. A text set while the field is hidden must be measured when
// the field is shown, whether showing asks for a layout of the field itself or only of its frame.
TEST_F(TextFieldTest, ATextSetWhileHiddenIsMeasuredWhenShown)
{
    for (const bool plainVisibility : {true, false}) {
        SCOPED_TRACE(plainVisibility ? "shown field asks for its own layout" : "shown field asks its frame");
        // The switch is not tied to one object, so it holds for everything that follows until it
        // is set again after the loop.
        libzarn::layoutpath::UsePlainVisibilityRequests(plainVisibility);
        auto frame = CFrameLayout::Create();
        auto field = CTextField::Create();
        CLayoutParams params;
        params.m_nWidth = 0;
        params.m_nHeight = 0;
        field->SetLayoutParams(params);
        field->SetFont("fake");
        // Larger than "abc" in the fake font, which takes 24 by 16, so a measured size of 50 by 20
        // can only come from the minimum.
        field->SetMinimumSize(50, 20);
        frame->AddChild(field, false);
        const int w = CMeasureConstraint::Make(300, CMeasureConstraint::EXACTLY);
        const int h = CMeasureConstraint::Make(100, CMeasureConstraint::EXACTLY);
        frame->Measure(w, h);
        frame->Layout(0, 0, 300, 100);
        EXPECT_EQ(field->GetMeasuredWidth(), 0);

        field->SetVisible(false);
        // A full pass with the field hidden settles the earlier requests. The text set next then
        // has only the showing of the field to get it measured.
        frame->Measure(w, h);
        frame->Layout(0, 0, 300, 100);
        field->SetText("abc");
        // Showing the field has to lead to a new measure. If the frame took its earlier result as
        // still good, the field would keep the width of 0 measured for the empty text.
        field->SetVisible(true);
        frame->Measure(w, h);
        frame->Layout(0, 0, 300, 100);
        EXPECT_EQ(field->GetMeasuredWidth(), 50);
        EXPECT_EQ(field->GetMeasuredHeight(), 20);
        EXPECT_EQ(field->GetSize(), TSize<int>(50, 20));
    }
    // Puts the switch back for later tests. The checks in the loop do not end the test when they
    // fail, so this line is still reached then.
    libzarn::layoutpath::UsePlainVisibilityRequests(false);
}

TEST_F(TextFieldTest, LocalisedTextsFollowTheirLocalizer)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    auto* shop = boss->CreateLangLocalizer("shop");
    auto* fallback = boss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    ASSERT_TRUE(shop && fallback);
    CKtvVariant labels;
    labels.AddToMap("title", CKtvVariant("Shop title"));
    shop->FillLanguageData(labels.AsMap(), "");
    CKtvVariant defaults;
    defaults.AddToMap("title", CKtvVariant("Default title"));
    // A label whose key looks like an unfinished localizer prefix, used below to show how such an
    // id is read.
    defaults.AddToMap("[shop", CKtvVariant("Whole label"));
    fallback->FillLanguageData(defaults.AsMap(), "");

    auto field = Field();
    // The part in brackets names the localizer and the part after the colon the label, so "title"
    // is looked up in "shop" and not among the defaults.
    field->SetTextLangId("[shop]:title");
    EXPECT_EQ(field->GetText(), "Shop title");
    field->SetTextLangId("title");
    EXPECT_EQ(field->GetText(), "Default title");
    // Without the closing bracket there is no localizer name, so the whole string is the label's
    // key in the default localizer.
    field->SetTextLangId("[shop");
    EXPECT_EQ(field->GetText(), "Whole label");
    // An unknown label empties the text. The field does not go on showing the label it had before.
    field->SetTextLangId("missing");
    EXPECT_EQ(field->GetText(), "");

    // A reload reaches a field on a stage at once (one off every stage takes it as it joins a stage).
    field->SetTextLangId("title");
    auto stage = std::make_shared<CStage>(nullptr);
    stage->AddChild(field, false);
    ASSERT_TRUE(fallback->LoadBuffer("{\"title\": \"Reloaded\"}", "xx", true));
    EXPECT_EQ(field->GetText(), "Reloaded");
    // The localizers belong to the shared CBoss instance and outlive the test, so the extra one is
    // taken out again.
    boss->RemoveLangLocalizer("shop");
}

TEST_F(TextFieldTest, AFontSubstitutionDrawsTheSameTextAgain)
{
    auto field = Field("abc");
    auto stage = std::make_shared<CStage>(nullptr);
    // With the stage's layout mode off the field draws straight away, so the count can be checked
    // without running a layout pass.
    stage->DisableStageLayoutMode(true);
    stage->AddChild(field, false);
    auto other = std::make_shared<CFakeTTFont>();
    // Replaced only after the field has its first font. The new resolver answers any name, so the
    // field moves to the other font as soon as it asks again.
    CTextField::SetFontResolver([other](const TKtvString<char>&) -> std::shared_ptr<ITTFont> { return other; });
    const char* name = "another";
    // Carries the name of the substituted font as the event's data, in the form the handler reads.
    // The record and the event only have to last for the direct call below.
    struct SRecord {
        const char* font;
    } record{name};
    libzarn::CEvent event("eventFontSubstitutionChanged", false, &record);
    field->OnFontSubstitutionChanged(&event);
    EXPECT_EQ(other->m_nDraws.load(), 0) << "another font's substitution";
    // Without an event there is no name to compare, so the field takes the announcement as meant
    // for it, asks for its font again and draws its text once with the new one.
    field->OnFontSubstitutionChanged(nullptr);
    EXPECT_EQ(field->GetFontObject(), other);
    EXPECT_EQ(other->m_nDraws.load(), 1);
}

// Off every stage nothing guards the field: the substitution waits until it joins one, and is taken then.
TEST_F(TextFieldTest, AFieldOffEveryStageAtASubstitutionTakesTheFontWhenItJoinsAStage)
{
    auto field = Field("abc");
    const std::shared_ptr<ITTFont> before = field->GetFontObject();
    auto other = std::make_shared<CFakeTTFont>();
    CTextField::SetFontResolver([other](const TKtvString<char>&) -> std::shared_ptr<ITTFont> { return other; });
    // The same call that changed the font at once for a field on a stage. Here the font object
    // must stay as it was until the field is added.
    field->OnFontSubstitutionChanged(nullptr);
    EXPECT_EQ(field->GetFontObject(), before);
    auto stage = std::make_shared<CStage>(nullptr);
    stage->DisableStageLayoutMode(true);
    stage->AddChild(field, false);
    // No second announcement is made, so the field must have remembered the first one and asked
    // for its font again on joining.
    EXPECT_EQ(field->GetFontObject(), other);
}

TEST_F(TextFieldTest, MagicModeOnAnEmptyStageOrObjectDrawsNothingExtra)
{
    auto stage = std::make_shared<CStage>(nullptr);
    stage->DisableStageLayoutMode(true);
    auto field = Field("abc");
    stage->AddChild(field, false);
    field->SetMagicRenderMode(true);
    // Read after magic mode is switched on, since that change draws by itself and would otherwise
    // be counted against the frame.
    const int before = Draws();
    Frame(*field);
    EXPECT_EQ(Draws(), before) << "a stage of size 0";
    stage->SetSize(100, 100);
    field->SetSize(0, 0);
    // Read anew because the change of size may draw as well; only the draws of the frame that
    // follows are in question.
    const int afterResize = Draws();
    Frame(*field);
    EXPECT_EQ(Draws(), afterResize) << "an object of size 0";
}

} // namespace
