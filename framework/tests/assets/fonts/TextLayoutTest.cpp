/*
 * Pins down how text is broken into lines, wrapped, justified, cut and spaced, using one real font
 * at 16 pixels. Most expected widths are measured with the same font through Width instead of
 * being written as numbers, so box widths can be set just above or below what a word needs. Layout
 * runs the plain path, while Wrap splits the text into tokens first and passes them on with a
 * colour map. In both paths the size argument goes in as the limits and comes back as the measured
 * extent.
 */
#include "framework/assets/fonts/CTTFont.h"
#include "framework/tests/assets/fonts/support/FontTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using libzarn::CTTFont;
using libzarn::ITTFont;
using libzarn::SColor;
using libzarn::TSize;
using namespace libzarn::test;
using Lines = std::vector<CTTFont::STextLinesData>;

// Each test gets its own font. A failed assertion in SetUp keeps the test body from running, so
// the bodies use m_spFont without checking it.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spFont = CTTFont::Create(DejaVuSans());
        ASSERT_TRUE(m_spFont);
        ASSERT_TRUE(m_spFont->SetPixelSize(16));
    }

    // The limits in size matter only when params carry an indicator width; otherwise the text is
    // laid out in full and size is just overwritten with the result.
    Lines Layout(const std::wstring& text, const ITTFont::STTFontRenderParameters& params, TSize<unsigned>& size)
    {
        Lines lines;
        m_spFont->GetTextDataForRender(text, params, size, lines);
        return lines;
    }
    // The keys of colors are character indexes into the text. The map is changed in place, because
    // characters dropped at a wrap shift the indexes of those after them. Only the width is meant
    // to limit the layout here; the height of 1000 is ample for these texts.
    Lines Wrap(const std::wstring& text, const ITTFont::STTFontRenderParameters& params, unsigned width,
               std::map<int32_t, SColor>& colors, TSize<unsigned>* pSize = nullptr)
    {
        std::vector<TKtvString<wchar_t>> tokens;
        CTTFont::SplitTextIntoWords(text, tokens);
        TSize<unsigned> size(width, 1000);
        Lines lines;
        m_spFont->GetTextDataForRenderWithWordWrap(tokens, params, size, lines, colors);
        if (pSize)
            *pSize = size;
        return lines;
    }
    // Limits of 0 x 0 do no harm here, since RenderParams sets no indicator width and so nothing
    // is cut.
    int Width(const std::wstring& text)
    {
        TSize<unsigned> size(0, 0);
        Layout(text, RenderParams(16), size);
        return int(size.width);
    }
    static std::vector<std::wstring> Texts(const Lines& lines)
    {
        std::vector<std::wstring> texts;
        for (const auto& line : lines)
            texts.push_back(line.m_strText);
        return texts;
    }

    std::shared_ptr<CTTFont> m_spFont;
};

TEST_F(TextLayoutTest, LineBreakTable)
{
    // A carriage return directly followed by a line feed is one break, but "\n\r\n" is two and
    // leaves an empty line between them. A break at the very end opens one more, empty line, so
    // "a\n" gives two.
    const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> cases = {
        {L"ab", {L"ab"}},
        {L"a\nb", {L"a", L"b"}},
        {L"a\rb", {L"a", L"b"}},
        {L"a\r\nb", {L"a", L"b"}},
        {L"a\n\nb", {L"a", L"", L"b"}},
        {L"a\n\r\nb", {L"a", L"", L"b"}},
        {L"a\r\rb", {L"a", L"", L"b"}},
        {L"a\n", {L"a", L""}},
    };
    // The metric counts in 1/64 pixel; the shift by 6 turns it into whole pixels.
    const int lineHeight = int(m_spFont->GetSizeMetrics().height >> 6);
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "lines " << expected.size());
        TSize<unsigned> size(1000, 1000);
        const Lines lines = Layout(text, RenderParams(16), size);
        EXPECT_EQ(Texts(lines), expected);
        // Empty lines take full height too: "a\n\nb" must measure three line heights.
        EXPECT_EQ(int(size.height), lineHeight * int(expected.size()));
    }
}

TEST_F(TextLayoutTest, TextWidthIsTheWidestLine)
{
    TSize<unsigned> size(1000, 1000);
    const Lines lines = Layout(L"ab\nabcdef\nabc", RenderParams(16), size);
    ASSERT_EQ(lines.size(), 3u);
    // The widest line is neither the first nor the last, so a width taken from either end would
    // fail here.
    EXPECT_EQ(int(size.width), lines[1].m_nWidth);
    EXPECT_LT(lines[0].m_nWidth, lines[2].m_nWidth);
}

TEST_F(TextLayoutTest, SplitIntoWordsTable)
{
    // Each whitespace character becomes a token of its own: two blanks give two tokens, and "\r\n"
    // stays as two here although the layout treats it as one break.
    const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> cases = {
        {L"", {}},
        {L"abc", {L"abc"}},
        {L"abc def", {L"abc", L" ", L"def"}},
        {L"  a\tb\r\nc ", {L" ", L" ", L"a", L"\t", L"b", L"\r", L"\n", L"c", L" "}},
    };
    for (const auto& [text, expected] : cases) {
        // The token put in beforehand shows that the split appends to the vector and does not
        // clear it.
        std::vector<TKtvString<wchar_t>> tokens{L"kept"};
        CTTFont::SplitTextIntoWords(text, tokens);
        std::vector<std::wstring> got(tokens.begin() + 1, tokens.end());
        EXPECT_EQ(tokens.front(), L"kept");
        EXPECT_EQ(got, expected);
    }
}

TEST_F(TextLayoutTest, WrapTable)
{
    // The space is measured as a difference so that the widths of the letters around it cancel
    // out.
    const int abc = Width(L"abc"), space = Width(L"a b") - Width(L"ab");
    struct SCase {
        const char* name;
        std::wstring text;
        unsigned width;
        std::vector<std::wstring> lines;
    };
    // With abc + 2 the word fits but the space does not; with abc + space + 2 the space fits and
    // "def" does not. Both must give the same lines, so a blank at a wrap is dropped whether or
    // not there was room for it. The first case relies on a space being wider than 2 pixels.
    const std::vector<SCase> cases = {
        {"one word per line, no trailing space", L"abc def", unsigned(abc + 2), {L"abc", L"def"}},
        {"the space fits, the next word does not", L"abc def", unsigned(abc + space + 2), {L"abc", L"def"}},
        {"both fit", L"abc def", 1000, {L"abc def"}},
        {"a long word stands alone", L"a verylongwordindeed b", unsigned(abc), {L"a", L"verylongwordindeed", L"b"}},
        {"line feeds stay breaks", L"abc\ndef", 1000, {L"abc", L"def"}},
        {"a tab that does not fit is dropped", L"abc\tdef", unsigned(abc + 1), {L"abc", L"def"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int32_t, SColor> colors;
        TSize<unsigned> size;
        const Lines lines = Wrap(c.text, RenderParams(16, ITTFont::FLAG_WORDWRAP), c.width, colors, &size);
        EXPECT_EQ(Texts(lines), c.lines);
    }
    std::map<int32_t, SColor> colors;
    const Lines lines = Wrap(L"a verylongwordindeed b", RenderParams(16, ITTFont::FLAG_WORDWRAP), unsigned(abc), colors);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lines[1].m_nWidth, abc); // overflows, never broken inside
}

TEST_F(TextLayoutTest, ColourAfterAWrappedSpaceStaysOnItsCharacter)
{
    const int abc = Width(L"abc"), space = Width(L"a b") - Width(L"ab");
    // The two widths reach the wrap differently, once with the space not fitting and once with it
    // fitting at the line's end. The colour indexes must move down by one in both.
    for (const unsigned width : {unsigned(abc + 2), unsigned(abc + space + 2)}) {
        SCOPED_TRACE(width);
        // "d" is character 4 of "abc def"; "e" is 5. After the wrap the space is gone: "d" is 3.
        std::map<int32_t, SColor> colors{{0, SColor(0xFF0000FF)}, {4, SColor(0xFFFF0000)}, {5, SColor(0xFF00FF00)}};
        const Lines lines = Wrap(L"abc def", RenderParams(16, ITTFont::FLAG_WORDWRAP), width, colors);
        ASSERT_EQ(Texts(lines), (std::vector<std::wstring>{L"abc", L"def"}));
        const std::map<int32_t, SColor> expected{
            {0, SColor(0xFF0000FF)}, {3, SColor(0xFFFF0000)}, {4, SColor(0xFF00FF00)}};
        // The sizes are compared before the loop because colors[index] would insert a missing key.
        EXPECT_EQ(colors.size(), expected.size());
        for (const auto& [index, color] : expected)
            EXPECT_EQ(colors[index].m_uARGB, color.m_uARGB) << index;
    }
}

TEST_F(TextLayoutTest, JustifiedLinesReachTheWidestLine)
{
    // Two paragraphs: the first is long enough to wrap several times at 160 pixels, the second
    // ends the text. This gives both kinds of line that must stay unstretched.
    const std::wstring text = L"the quick brown fox jumps over the lazy dog and keeps running far away\nshort end";
    std::map<int32_t, SColor> colors;
    TSize<unsigned> size;
    const Lines lines =
        Wrap(text, RenderParams(16, ITTFont::FLAG_WORDWRAP | ITTFont::FLAG_HJUSTIFY), 160, colors, &size);
    ASSERT_GE(lines.size(), 4u);
    const int space = Width(L"a b") - Width(L"ab");
    int justified = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const bool last = i + 1 == lines.size();
        // "away" is the last word before the line feed, so the line holding it ends a paragraph
        // and is not justified.
        const bool beforeLineFeed = line.m_strText.find(L"away") != std::wstring::npos;
        if (last || beforeLineFeed) {
            // A space width of -1 together with a count of 0 marks a line that keeps its natural
            // spacing.
            EXPECT_EQ(line.m_fSpaceWidth, -1.0f) << i;
            EXPECT_EQ(line.m_nSpacesCount, 0) << i;
            continue;
        }
        ASSERT_GT(line.m_nSpacesCount, 0) << i;
        ++justified;
        // m_nWidth is the natural width, so only the difference per space is added. For example, a
        // line of 140 with 3 spaces of 5 pixels, each stretched to 10, reaches 140 + 5 * 3 = 155.
        // The tolerance of 2 below leaves room for rounding.
        const float stretched = float(line.m_nWidth) + (line.m_fSpaceWidth - float(space)) * line.m_nSpacesCount;
        EXPECT_NEAR(stretched, float(size.width), 2.0f) << i;
        EXPECT_LT(size.width, 161u); // the widest line, not the box
    }
    // Without this count the test could pass with hardly a stretched line having been looked at.
    EXPECT_GE(justified, 2);
}

TEST_F(TextLayoutTest, CutWithTheIndicator)
{
    auto params = RenderParams(16);
    const int dots = Width(L"...");
    // Setting this width is what turns cutting on. The caller measures the indicator, so the value
    // has to match the text that will be appended.
    params.m_nTextNotFitIndicatorWidth = dots;
    TSize<unsigned> size(100, 100);
    const Lines lines = Layout(L"a rather long lobby table name", params, size);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].m_strText.substr(lines[0].m_strText.size() - 3), L"...");
    EXPECT_LT(int(size.width), 100);

    params.m_lpwszCustomIndicatorTextNotFit = L"~";
    // The width is measured again because the field does not follow the custom text.
    params.m_nTextNotFitIndicatorWidth = Width(L"~");
    TSize<unsigned> custom(100, 100);
    const Lines cut = Layout(L"a rather long lobby table name\nsecond", params, custom);
    ASSERT_EQ(cut.size(), 1u); // layout stops after the cut line
    EXPECT_EQ(cut[0].m_strText.back(), L'~');

    // No indicator width: nothing is cut, whatever the limits.
    TSize<unsigned> uncut(10, 10);
    const Lines whole = Layout(L"a rather long lobby table name", RenderParams(16), uncut);
    EXPECT_EQ(whole[0].m_strText, L"a rather long lobby table name");
    EXPECT_GT(int(uncut.width), 100);
}

TEST_F(TextLayoutTest, ExactBoundsLineSpacing)
{
    auto params = RenderParams(16);
    // With exact bounds each line reports its own ascent and descent, and m_nExtraGap fills what
    // is missing to the wanted spacing.
    params.m_bExactBounds = 1;
    params.m_nLineSpacing = 30;
    TSize<unsigned> size(1000, 1000);
    const Lines lines = Layout(L"Ag\nxo\nTy", params, size);
    ASSERT_EQ(lines.size(), 3u);
    int total = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_GT(lines[i].m_nAscent, 0);
        total += lines[i].m_nAscent + lines[i].m_nDescent + lines[i].m_nExtraGap;
        if (i > 0) {
            // The spacing runs from baseline to baseline: a descent of 4, a gap of 14 and a next
            // ascent of 12 would make 30. The gap belongs to the upper line of the pair.
            EXPECT_EQ(lines[i - 1].m_nDescent + lines[i - 1].m_nExtraGap + lines[i].m_nAscent, 30) << i;
        }
    }
    EXPECT_EQ(lines.back().m_nExtraGap, 0); // ended by the end of the text
    EXPECT_EQ(int(size.height), total);

    // Spacing 0: the face's line height, and a gap only ever grows.
    params.m_nLineSpacing = 0;
    TSize<unsigned> own(1000, 1000);
    const Lines faceSpaced = Layout(L"Ag\nxo", params, own);
    const int lineHeight = int(m_spFont->GetSizeMetrics().height >> 6);
    // At least, not equal: when descent and ascent together already exceed the line height, no gap
    // is taken away.
    EXPECT_GE(faceSpaced[0].m_nDescent + faceSpaced[0].m_nExtraGap + faceSpaced[1].m_nAscent, lineHeight);
}

TEST_F(TextLayoutTest, ExtraSpacingWidensLines)
{
    auto spaced = RenderParams(16);
    spaced.m_nExtraCharSpace = 3;
    TSize<unsigned> normal(1000, 1000), wide(1000, 1000);
    // The returned lines are not needed; only the measured sizes are compared.
    Layout(L"abcd", RenderParams(16), normal);
    Layout(L"abcd", spaced, wide);
    EXPECT_GT(wide.width, normal.width);
}

} // namespace
