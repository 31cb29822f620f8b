// The fake TrueType font that text-control tests rely on: fixed glyph boxes, line breaks and word wrap, alignment,
// the results it reports and the calculate-only answer.
#include <gtest/gtest.h>

#include <vector>

#include "framework/assets/IBitmap.h"
#include "framework/tests/support/CFakeTTFont.h"

namespace {

using libzarn::ITTFont;
using libzarn::TRect;
using ktvtest::CFakeTTFont;

// Each case runs the narrow overload once and compares the reported layout with numbers derived
// from the 8 x 16 glyph box.
TEST(FakeTTFontTest, LaysTextOutInFixedGlyphBoxes)
{
    struct SCase {
        const char* name;
        const char* text;
        int flags;
        TRect<int> area;
        int lines;
        TRect<int> textBounds;
        int bitmapWidth;
        int bitmapHeight;
    };
    // The bitmap keeps the area's size unless autosize is on, while textBounds covers just the
    // text. Centred "ab" is 16 x 16 in a 40 x 32 area, so it starts at (40 - 16) / 2 = 12 and (32
    // - 16) / 2 = 8. Aligned right and bottom, it starts at 24 and 16.
    const SCase cases[] = {
        {"one line in its own size", "abc", ITTFont::FLAG_AUTOSIZE_HORZ | ITTFont::FLAG_AUTOSIZE_VERT,
         {0, 0, 0, 0}, 1, {0, 0, 24, 16}, 24, 16},
        {"line feeds", "ab\nabcd", 0, {0, 0, 100, 40}, 2, {0, 0, 32, 32}, 100, 40},
        {"word wrap at the last blank that fits", "aa bb cc", ITTFont::FLAG_WORDWRAP, {0, 0, 48, 64}, 2,
         {0, 0, 40, 32}, 48, 64},
        {"centred both ways", "ab", ITTFont::FLAG_HCENTER | ITTFont::FLAG_VCENTER, {0, 0, 40, 32}, 1,
         {12, 8, 28, 24}, 40, 32},
        {"right and bottom", "ab", ITTFont::FLAG_RIGHT | ITTFont::FLAG_BOTTOM, {0, 0, 40, 32}, 1, {24, 16, 40, 32},
         40, 32},
    };
    for (const SCase& c : cases) {
        // A new font for each case starts the draw count at zero.
        CFakeTTFont font;
        ITTFont::STTFontRenderParameters render;
        render.m_nFontSize = 16;
        render.m_nFlags = c.flags;
        std::vector<TRect<int>> glyphs;
        ITTFont::STTFontCalculateDrawParams params;
        params.m_rcArea = c.area;
        params.m_pRenderParams = &render;
        params.m_pCharRects = &glyphs;
        auto bitmap = font.DrawToBitmap(TKtvString<char>(c.text), &params);
        // Stops the whole test on null, since the bitmap is dereferenced below.
        ASSERT_TRUE(bitmap) << c.name;
        EXPECT_EQ(params.m_nLinesCount, c.lines) << c.name;
        EXPECT_EQ(params.m_rcTextBounds, c.textBounds) << c.name;
        EXPECT_EQ(bitmap->GetDimension().width, c.bitmapWidth) << c.name;
        EXPECT_EQ(bitmap->GetDimension().height, c.bitmapHeight) << c.name;
        EXPECT_EQ(params.m_nLineHeight, CFakeTTFont::LINE_HEIGHT) << c.name;
        EXPECT_EQ(params.m_nUsedFontSize, 16) << c.name;
        EXPECT_EQ(font.m_nDraws.load(), 1) << c.name;
    }
}

// Reuses one parameter block for three calls in a row, so each step also checks what the previous
// one left behind.
TEST(FakeTTFontTest, CalculateOnlyEmptyTextAndColours)
{
    CFakeTTFont font;
    ITTFont::STTFontRenderParameters render;
    render.m_nFontSize = 12;
    // Starts with a stale box, so the count of 4 below shows that the list is replaced and not
    // appended to.
    std::vector<TRect<int>> glyphs{TRect<int>(1, 1, 2, 2)};
    ITTFont::STTFontCalculateDrawParams params;
    params.m_rcArea = TRect<int>(0, 0, 80, 16);
    params.m_pRenderParams = &render;
    params.m_pCharRects = &glyphs;
    params.m_bCalculateOnly = 1;
    auto measured = font.DrawToBitmap(TKtvString<char>("abcd"), &params);
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->GetDimension().width, 1);
    EXPECT_EQ(glyphs.size(), 4u);
    // The fourth glyph starts at 3 * 8 = 24, which shows that measuring alone still reports the
    // boxes.
    EXPECT_EQ(glyphs[3], TRect<int>(24, 0, 32, 16));

    params.m_bCalculateOnly = 0;
    // The list still holds the four boxes measured above, so finding it empty afterwards proves
    // the clearing.
    EXPECT_FALSE(font.DrawToBitmap(TKtvString<char>(""), &params));
    EXPECT_TRUE(glyphs.empty()) << "emptied even when nothing is drawn";

    // Only glyph 1 has a colour, which is enough to switch the bitmap to four bytes per pixel.
    std::map<int32_t, libzarn::SColor> colours{{1, libzarn::SColor(0xFF00FF00u)}};
    params.m_pTextColors = &colours;
    auto coloured = font.DrawToBitmap(TKtvString<char>("ab"), &params);
    ASSERT_TRUE(coloured);
    EXPECT_EQ(coloured->GetBytesPerPixel(), 4);
    const auto* pixels = static_cast<const uint32_t*>(coloured->Lock());
    // Glyph 0 has no entry and stays white. Pixel 8 is the first column of glyph 1; both lie in
    // the top row, so the pitch is not needed.
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[8], 0xFF00FF00u);
    coloured->Unlock();
}

} // namespace
