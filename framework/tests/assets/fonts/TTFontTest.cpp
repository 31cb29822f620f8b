/*
 * Draws short texts with real font files and checks the bitmap, the results written back into the
 * draw parameters, and the registry of shared faces. A typical test creates a font, sets a size
 * and flags in the render parameters, adds a box to get the draw parameters, and calls
 * DrawToBitmap, which returns the pixels and fills in bounds, line count and used size. Expected
 * widths are mostly measured from the font itself, not written down as numbers. The texture limit,
 * the glyph cache switch and the face registry are static state that outlasts a single font, so a
 * test that changes them affects the tests after it.
 */
#include "framework/assets/fonts/CTTFont.h"
#include "framework/assets/CBitmap.h"
#include "framework/tests/assets/fonts/support/FontTestSupport.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace {

using libzarn::CTTFont;
using libzarn::IBitmap;
using libzarn::ITTFont;
using libzarn::TRect;
using libzarn::TSize;
using namespace libzarn::test;

// Binary mode keeps the bytes of the font unchanged. A file that can't be opened gives an empty
// blob, not an error.
CKtvBlob ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    CKtvBlob blob;
    blob.m_vecData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return blob;
}

TEST(TTFontTest, CreationFailures)
{
    EXPECT_EQ(CTTFont::Create(std::string(KTV_DEJAVU_FONT_DIR) + "/missing.ttf"), nullptr);
    EXPECT_EQ(CTTFont::Create(""), nullptr);
    EXPECT_EQ(CTTFont::Create(CKtvBlob(), "name"), nullptr);
    // The bytes are those of a real font, so the empty name alone is the reason for the failure.
    EXPECT_EQ(CTTFont::Create(ReadFile(DejaVuSans()), ""), nullptr);
    // A failed creation must not leave its name registered, because a later creation under that
    // name would be served from the registry and its bytes ignored.
    CKtvBlob junk(64);
    EXPECT_EQ(CTTFont::Create(junk, "junk"), nullptr);
    EXPECT_FALSE(CTTFont::IsFontRegistered("junk"));
    CKtvBlob huge(static_cast<unsigned long>(CTTFont::MAX_FONT_FILE_SIZE + 1));
    EXPECT_EQ(CTTFont::Create(huge, "huge"), nullptr);
}

TEST(TTFontTest, FontsOfOneFileShareAFaceThatOutlivesEitherOne)
{
    const std::string path = DejaVuSans();
    auto spFirst = CTTFont::Create(path);
    auto spSecond = CTTFont::Create(path);
    ASSERT_TRUE(spFirst && spSecond);
    EXPECT_TRUE(CTTFont::IsFontRegistered(path));

    // The second font draws the same text before and after the first one is destroyed. Equal
    // pixels show that the face did not go away with the font that was created first.
    auto render = RenderParams(18);
    auto params = DrawParams(render, 200, 40);
    const auto spBefore = spSecond->DrawToBitmap(TKtvString<char>("Shared face"), &params);
    ASSERT_TRUE(spBefore);
    spFirst.reset();
    EXPECT_TRUE(CTTFont::IsFontRegistered(path));
    // DrawToBitmap writes its results into the parameters, so the second drawing gets a fresh set.
    auto params2 = DrawParams(render, 200, 40);
    const auto spAfter = spSecond->DrawToBitmap(TKtvString<char>("Shared face"), &params2);
    ASSERT_TRUE(spAfter);
    EXPECT_EQ(Pixels(*spBefore), Pixels(*spAfter));
    // With the last font of the file gone, its registration has to end too.
    spSecond.reset();
    EXPECT_FALSE(CTTFont::IsFontRegistered(path));
}

TEST(TTFontTest, MemoryFontIsRegisteredUnderItsName)
{
    auto spFont = CTTFont::Create(ReadFile(DejaVuSans()), "ui-font");
    ASSERT_TRUE(spFont);
    EXPECT_TRUE(CTTFont::IsFontRegistered("ui-font"));
    // Sixteen bytes can't hold a usable font, so a result here shows that they were not needed.
    // This works while spFont is alive and keeps the name registered.
    auto spAgain = CTTFont::Create(CKtvBlob(16), "ui-font"); // the registered face wins over new bytes
    EXPECT_TRUE(spAgain);
    spFont.reset();
    spAgain.reset();
    EXPECT_FALSE(CTTFont::IsFontRegistered("ui-font"));
}

TEST(TTFontTest, EveryFaceKindDraws)
{
    for (const std::string& path : {DejaVuSans(), DejaVuSansBold(), DejaVuSansMono(), FreeSansCff()}) {
        SCOPED_TRACE(path);
        auto spFont = CTTFont::Create(path);
        ASSERT_TRUE(spFont);
        auto render = RenderParams(16);
        auto params = DrawParams(render, 120, 30);
        auto spBitmap = spFont->DrawToBitmap(TKtvString<char>("Hold'em"), &params);
        ASSERT_TRUE(spBitmap);
        // Without text colours the bitmap has one alpha byte per pixel; setting m_pTextColors
        // switches to four channels.
        EXPECT_EQ(spBitmap->GetColorFormat(), libzarn::ECF_A8);
        EXPECT_EQ(spBitmap->GetDimension(), TSize<int>(120, 30));
        // The size of the bitmap comes from the box and would be right for a blank one too, so the
        // ink is checked as well.
        const TRect<int> ink = InkBounds(*spBitmap);
        EXPECT_GT(ink.right, ink.left);
        EXPECT_GT(ink.bottom, ink.top);
    }
}

TEST(TTFontTest, NothingToDraw)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    auto render = RenderParams(16);
    auto params = DrawParams(render, 100, 20);
    EXPECT_EQ(spFont->DrawToBitmap(TKtvString<char>("x"), nullptr), nullptr);
    EXPECT_EQ(spFont->DrawToBitmap(TKtvString<char>(""), &params), nullptr);
    auto zero = RenderParams(0);
    auto zeroParams = DrawParams(zero, 100, 20);
    EXPECT_EQ(spFont->DrawToBitmap(TKtvString<char>("x"), &zeroParams), nullptr);
    // The same box of 0 by 0 works with the autosize flags, which take the size from the text;
    // without them there is nothing to draw into.
    auto emptyBox = DrawParams(render, 0, 0);
    EXPECT_EQ(spFont->DrawToBitmap(TKtvString<char>("x"), &emptyBox), nullptr);
    // Only spaces: no extent, no bitmap, the left edge reads 65535.
    auto fitted = RenderParams(16);
    fitted.m_bFitWidthToText = 1;
    fitted.m_bExactBounds = 1;
    auto spaceParams = DrawParams(fitted, 100, 20);
    // The bounds are written even though no bitmap comes back, so after a null result the left
    // edge of 65535 must not be taken for a position.
    EXPECT_EQ(spFont->DrawToBitmap(TKtvString<char>("\n"), &spaceParams), nullptr);
    EXPECT_EQ(spaceParams.m_rcTextBounds.left, 65535);
}

// Expected placement on the two axes. If both flags of an axis are false, the text starts at the
// left or top edge, which is also what flags of 0 give.
struct SAlignCase {
    int flags;
    bool centredX, rightX, centredY, bottomY;
};

TEST(TTFontTest, AlignmentTable)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    const int BW = 200, BH = 60;
    const std::vector<SAlignCase> cases = {
        {0, false, false, false, false},
        {ITTFont::FLAG_LEFT | ITTFont::FLAG_TOP, false, false, false, false},
        {ITTFont::FLAG_HCENTER | ITTFont::FLAG_VCENTER, true, false, true, false},
        {ITTFont::FLAG_RIGHT | ITTFont::FLAG_BOTTOM, false, true, false, true},
        {ITTFont::FLAG_HCENTER | ITTFont::FLAG_BOTTOM, true, false, false, true},
    };
    // Filled by the row with flags 0, which has to stay first because the ink of the later rows is
    // compared with it.
    TRect<int> leftInk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        auto render = RenderParams(16, c.flags);
        auto params = DrawParams(render, BW, BH);
        auto spBitmap = spFont->DrawToBitmap(TKtvString<char>("Table 7"), &params);
        ASSERT_TRUE(spBitmap);
        const TRect<int>& b = params.m_rcTextBounds;
        const int w = b.right - b.left, h = b.bottom - b.top;
        // The bounds follow from the box and the measured text: a text 61 wide in the box of 200
        // starts at (200 - 61) >> 1 = 69 when centred and at 139 when aligned right.
        EXPECT_EQ(b.left, c.centredX ? (BW - w) >> 1 : c.rightX ? BW - w : 0);
        EXPECT_EQ(b.top, c.centredY ? (BH - h) >> 1 : c.bottomY ? BH - h : 0);
        EXPECT_EQ(params.m_nLinesCount, 1);
        // The ink moves with the bounds.
        const TRect<int> ink = InkBounds(*spBitmap);
        if (c.flags == 0)
            leftInk = ink;
        // The ink of a glyph need not begin exactly at the edge of the bounds. Comparing with the
        // ink of the first row cancels that offset, and as its bounds start at 0, the shift must
        // equal the new left edge.
        EXPECT_EQ(ink.left - leftInk.left, b.left);
        EXPECT_EQ(ink.top - leftInk.top, b.top);
    }
}

TEST(TTFontTest, AutosizeAddsMarginsUnlessExact)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact);
        auto render = RenderParams(20, ITTFont::FLAG_AUTOSIZE_HORZ | ITTFont::FLAG_AUTOSIZE_VERT);
        render.m_bExactBounds = exact;
        // An empty box: with both autosize flags the text alone decides the size of the bitmap.
        auto params = DrawParams(render, 0, 0);
        auto spBitmap = spFont->DrawToBitmap(TKtvString<char>("Lobby\nTables"), &params);
        ASSERT_TRUE(spBitmap);
        const int w = params.m_rcTextBounds.right - params.m_rcTextBounds.left;
        const int h = params.m_rcTextBounds.bottom - params.m_rcTextBounds.top;
        // Without exact bounds the bitmap gets 5 extra columns and 4 extra rows, so a text of 60
        // by 40 gives 65 by 44. The reported bounds do not include them.
        EXPECT_EQ(spBitmap->GetDimension(), TSize<int>(exact ? w : w + 5, exact ? h : h + 4));
        EXPECT_EQ(params.m_nLinesCount, 2);
    }
}

TEST(TTFontTest, AutoscaleChoosesTheLargestSizeThatFits)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    const TKtvString<char> text("Sit & Go Turbo");
    // Gives the width of the text at a fixed size. Horizontal autosize keeps the box of 0 from
    // limiting it, and as this is a calculation only, the returned bitmap is ignored.
    auto measure = [&](uint16_t size) {
        auto render = RenderParams(size, ITTFont::FLAG_AUTOSIZE_HORZ);
        auto params = DrawParams(render, 0, 0);
        params.m_bCalculateOnly = 1;
        spFont->DrawToBitmap(text, &params);
        return params.m_rcTextBounds.right - params.m_rcTextBounds.left;
    };
    // The midpoint separates the two sizes if their widths differ by at least two pixels: 120 and
    // 128 would give 124. Taking it from the font avoids a fixed pixel width that holds for one
    // rasterizer only.
    const int box = (measure(15) + measure(16)) / 2; // fits at 15, not at 16
    auto render = RenderParams(20, ITTFont::FLAG_AUTOSCALE);
    render.m_nFontSizeMin = 10;
    auto params = DrawParams(render, box, 40);
    ASSERT_TRUE(spFont->DrawToBitmap(text, &params));
    // The search starts at 20 and has to pass over 19 to 16, which are too wide, before it stops.
    EXPECT_EQ(params.m_nUsedFontSize, 15);

    // Too narrow for any size: it stops at 11, above the minimum.
    auto tiny = RenderParams(20, ITTFont::FLAG_AUTOSCALE);
    tiny.m_nFontSizeMin = 10;
    auto tinyParams = DrawParams(tiny, 8, 40);
    // The result is not checked, as the text does not fit in 8 pixels at the size reached; what
    // counts is the size written back.
    spFont->DrawToBitmap(text, &tinyParams);
    EXPECT_EQ(tinyParams.m_nUsedFontSize, 11);
}

TEST(TTFontTest, CalculateOnlyFillsResultsWithAOnePixelBitmap)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    auto render = RenderParams(14, ITTFont::FLAG_HCENTER);
    auto params = DrawParams(render, 300, 50);
    auto spDrawn = spFont->DrawToBitmap(TKtvString<char>("€12.40"), &params);
    // Same text, box and flags as the drawing, so the two results can be compared field by field.
    auto measureOnly = params;
    measureOnly.m_bCalculateOnly = 1;
    auto spBitmap = spFont->DrawToBitmap(TKtvString<char>("€12.40"), &measureOnly);
    ASSERT_TRUE(spDrawn && spBitmap);
    // A measuring call returns a bitmap as well, so a non-null result does not mean that there is
    // text in it: it is one pixel with the value 0.
    EXPECT_EQ(spBitmap->GetDimension(), TSize<int>(1, 1));
    EXPECT_EQ(measureOnly.m_rcTextBounds, params.m_rcTextBounds);
    EXPECT_EQ(measureOnly.m_nLinesCount, 1);
    EXPECT_EQ(measureOnly.m_nUsedFontSize, 14);
    EXPECT_EQ(Pixels(*spBitmap), std::vector<uint8_t>{0});
}

TEST(TTFontTest, GrowthIsBoundedByTheBoxAndACap)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    // Autosized in both directions: nothing bounds the growth, the size stays.
    auto autosized = RenderParams(12, ITTFont::FLAG_GROW | ITTFont::FLAG_AUTOSIZE_HORZ | ITTFont::FLAG_AUTOSIZE_VERT);
    auto autoParams = DrawParams(autosized, 0, 0);
    ASSERT_TRUE(spFont->DrawToBitmap(TKtvString<char>("6-max"), &autoParams));
    EXPECT_EQ(autoParams.m_nUsedFontSize, 12);

    // A huge box: growth stops at the cap.
    auto big = RenderParams(10, ITTFont::FLAG_GROW);
    // The box is far larger than the text at the cap, so the factor and not the box ends the
    // growth.
    auto bigParams = DrawParams(big, 4000, 4000);
    ASSERT_TRUE(spFont->DrawToBitmap(TKtvString<char>("6-max"), &bigParams));
    EXPECT_EQ(bigParams.m_nUsedFontSize, 10 * CTTFont::MAX_GROWTH_FACTOR);

    // A box a little wider than the text: it grows, and the grown text stays strictly inside.
    auto start = RenderParams(10, ITTFont::FLAG_AUTOSIZE_HORZ);
    auto startParams = DrawParams(start, 0, 0);
    startParams.m_bCalculateOnly = 1;
    spFont->DrawToBitmap(TKtvString<char>("6-max"), &startParams);
    // The width at the starting size, which the box below is derived from.
    const int w10 = startParams.m_rcTextBounds.right - startParams.m_rcTextBounds.left;
    auto grow = RenderParams(10, ITTFont::FLAG_GROW);
    // Twice the width leaves room for about size 20. The checks accept 11 to 29, because glyph
    // widths do not grow exactly in step with the size, and 200 is high enough not to interfere.
    auto growParams = DrawParams(grow, w10 * 2, 200);
    ASSERT_TRUE(spFont->DrawToBitmap(TKtvString<char>("6-max"), &growParams));
    EXPECT_GT(growParams.m_nUsedFontSize, 10);
    EXPECT_LT(growParams.m_nUsedFontSize, 30);
    EXPECT_LT(growParams.m_rcTextBounds.right - growParams.m_rcTextBounds.left, w10 * 2);
}

TEST(TTFontTest, IndicatorCutsATooWideLine)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    auto render = RenderParams(16);
    render.m_bShowTextNotFitIndicator = 1;
    auto params = DrawParams(render, 80, 30);
    std::vector<TRect<int>> rects;
    // Receives the rectangles of the characters that were laid out, which shows where the line was
    // cut and what follows the cut.
    params.m_pCharRects = &rects;
    ASSERT_TRUE(spFont->DrawToBitmap(TKtvString<char>("Hold'em NL 0.05/0.10 Turbo"), &params));
    EXPECT_LT(params.m_rcTextBounds.right - params.m_rcTextBounds.left, 80);
    // A few characters and the three dots; the dots have the same height.
    const std::string text = "Hold'em NL 0.05/0.10 Turbo";
    // At least one character of the text plus the three dots. The full text has 26 characters, so
    // fewer rectangles than that mean that something was cut off.
    ASSERT_GE(rects.size(), 4u);
    EXPECT_LT(rects.size(), text.size());
    const auto n = rects.size();
    EXPECT_EQ(rects[n - 1].top, rects[n - 2].top);
    EXPECT_EQ(rects[n - 2].top, rects[n - 3].top);
    // The dots belong to the line: the cut has to come early enough for the last one to end inside
    // the box.
    EXPECT_LE(rects[n - 1].right, 80);
}

TEST(TTFontTest, FourChannelsCarryTheColoursInRgbaByteOrder)
{
    auto spFont = CTTFont::Create(DejaVuSansBold());
    ASSERT_TRUE(spFont);
    auto render = RenderParams(24);
    // The key is the index of a character. Index 1 colours the second letter, while the first has
    // no entry and comes out white.
    std::map<int32_t, libzarn::SColor> colors{{1, libzarn::SColor(0xFF102030)}};
    auto params = DrawParams(render, 100, 40);
    params.m_pTextColors = &colors;
    std::vector<TRect<int>> rects;
    params.m_pCharRects = &rects;
    auto spBitmap = spFont->DrawToBitmap(TKtvString<char>("II"), &params);
    ASSERT_TRUE(spBitmap);
    ASSERT_EQ(spBitmap->GetColorFormat(), libzarn::ECF_A8R8G8B8);
    ASSERT_EQ(rects.size(), 2u);
    const auto bytes = Pixels(*spBitmap);
    // Looks for a pixel inside the rectangle that is covered fully or nearly so, since those at
    // the edge of a glyph have a lower alpha. If there is none, the result is empty and the
    // comparison fails.
    auto pixelAt = [&](const TRect<int>& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // Rows are pitch bytes apart and pixels four bytes. With a pitch of 400, the pixel
                // at x 3, y 2 starts at 2 * 400 + 3 * 4 = 812.
                const uint8_t* p = &bytes[size_t(y) * spBitmap->GetPitch() + size_t(x) * 4];
                if (p[3] == 254 || p[3] == 255)
                    return std::vector<uint8_t>(p, p + 4);
            }
        return std::vector<uint8_t>();
    };
    EXPECT_EQ(pixelAt(rects[0]), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 254}));
    // The colour 0xFF102030 lies in memory as red 0x10, green 0x20, blue 0x30 and then alpha,
    // whatever order the name of the format suggests. A covered pixel ends up with alpha 254 even
    // though the colour has 0xFF.
    EXPECT_EQ(pixelAt(rects[1]), (std::vector<uint8_t>{0x10, 0x20, 0x30, 254}));
}

TEST(TTFontTest, BoldAndMonochromeChangeTheInk)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    // Draws a single letter with one vertical stroke, so the width of the ink is the width of that
    // stroke.
    auto draw = [&](bool bold, bool aa) {
        auto render = RenderParams(20);
        render.m_bBold = bold;
        render.m_bAntialiasing = aa;
        auto params = DrawParams(render, 100, 30);
        return spFont->DrawToBitmap(TKtvString<char>("l"), &params);
    };
    const auto spRegular = draw(false, true), spBold = draw(true, true), spMono = draw(false, false);
    ASSERT_TRUE(spRegular && spBold && spMono);
    const TRect<int> regular = InkBounds(*spRegular), bold = InkBounds(*spBold);
    // Bold adds exactly one column at this size.
    EXPECT_EQ(bold.GetWidth(), regular.GetWidth() + 1);
    // Without antialiasing a pixel is either set or not; a value in between would mean that
    // smoothing was still applied.
    for (const uint8_t v : Pixels(*spMono))
        EXPECT_TRUE(v == 0 || v == 255);
}

// A space has no ink: bold or not, it still moves the next letter on by its advance.
TEST(TTFontTest, SpacesAdvanceInBoldAsInRegular)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        // A null bitmap becomes an empty rectangle, which the width check on the joined text turns
        // into a failure.
        auto inkOf = [&](const char* pszText) {
            auto render = RenderParams(20);
            render.m_bBold = bold;
            auto params = DrawParams(render, 200, 30);
            auto spBitmap = spFont->DrawToBitmap(TKtvString<char>(pszText), &params);
            return spBitmap ? InkBounds(*spBitmap) : TRect<int>();
        };
        // The space leaves no ink of its own, so its advance shows in how much further right the
        // second letter ends.
        const TRect<int> joined = inkOf("ab"), spaced = inkOf("a b");
        ASSERT_GT(joined.GetWidth(), 0);
        // The space of DejaVu Sans at 20 pixels advances about six pixels.
        EXPECT_GE(spaced.GetWidth(), joined.GetWidth() + 5) << "joined " << joined.GetWidth();
    }
}

TEST(TTFontTest, GlyphsClipAtEveryEdgeOfASmallBitmap)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    // At 48 pixels the text is far larger than the bitmap of 9 by 7, and the alignment decides
    // which edges it crosses. Italic and bold together change the outlines and so the clipping.
    for (const int flags : {0, ITTFont::FLAG_HCENTER | ITTFont::FLAG_VCENTER, ITTFont::FLAG_RIGHT | ITTFont::FLAG_BOTTOM}) {
        for (const bool italicBold : {false, true}) {
            auto render = RenderParams(48, flags);
            render.m_bItalic = italicBold;
            render.m_bBold = italicBold;
            auto params = DrawParams(render, 9, 7);
            std::vector<TRect<int>> rects;
            params.m_pCharRects = &rects;
            auto spBitmap = spFont->DrawToBitmap(TKtvString<char>("jW\ng"), &params);
            ASSERT_TRUE(spBitmap);
            EXPECT_EQ(spBitmap->GetDimension(), TSize<int>(9, 7));
            // The right and bottom edges of the rectangles are kept within the bitmap. Nothing is
            // promised here about left and top, so code that uses these rectangles to index pixels
            // has to check them.
            for (const auto& r : rects) {
                EXPECT_LE(r.right, 9);
                EXPECT_LE(r.bottom, 7);
            }
        }
    }
}

TEST(TTFontTest, BitmapNeverExceedsTheTextureLimit)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    // The limit is static and applies to fonts that already exist, such as this one.
    CTTFont::SetDefaultMaxTextureSize(256);
    auto render = RenderParams(40, ITTFont::FLAG_AUTOSIZE_HORZ | ITTFont::FLAG_AUTOSIZE_VERT);
    auto params = DrawParams(render, 0, 0);
    const std::string line = "a line far wider than the largest texture the driver takes";
    std::string text = line;
    // Eight lines in all, so at size 40 the text is too high for 256 as well as too wide, and both
    // sides have to be cut.
    for (int i = 0; i < 7; ++i)
        text += "\n" + line;
    auto spBitmap = spFont->DrawToBitmap(TKtvString<char>(text), &params);
    // Set back before the first assertion, because a failing ASSERT leaves the test at once and
    // the limit would carry over to the tests that follow.
    CTTFont::SetDefaultMaxTextureSize(0);
    ASSERT_TRUE(spBitmap);
    EXPECT_EQ(spBitmap->GetDimension(), TSize<int>(256, 256));

    // With a shared video driver, its own limit holds.
    CRecordingWindowsHost host;
    // The second argument is the texture limit of this driver, which the last check expects as the
    // size of the bitmap.
    CTestVideoDriver driver(CTestVideoDriver::TEST_DRIVER_TYPE, 64);
    ASSERT_TRUE(driver.Initialize(nullptr, nullptr));
    host.SetSharedVideoDriver(&driver);
    auto driverParams = DrawParams(render, 0, 0);
    auto spSmall = spFont->DrawToBitmap(TKtvString<char>(text), &driverParams);
    // The driver is a local declared after the host and is destroyed before it, so the host must
    // let go of it first. As above, this comes before an assertion can leave the test.
    host.SetSharedVideoDriver(nullptr);
    ASSERT_TRUE(spSmall);
    EXPECT_EQ(spSmall->GetDimension(), TSize<int>(64, 64));
}

// The seed fonts of the font fuzz target: the same glyphs at a sane em and at an em of 16 units.
TEST(TTFontTest, OversizedOutlinesAreNotRendered)
{
    const std::string dir = std::string(KTV_FUZZ_CORPUS_DIR) + "/framework_ttf_font/";
    auto spSane = CTTFont::Create(dir + "basic.ttf");
    auto spHuge = CTTFont::Create(dir + "odd_metrics.ttf");
    ASSERT_TRUE(spSane && spHuge);
    // At size 64 an em of 16 units makes one unit 4 pixels wide, so coordinates drawn for a larger
    // em turn into enormous outlines.
    auto render = RenderParams(64);
    auto params = DrawParams(render, 200, 100);
    ASSERT_TRUE(spSane->DrawToBitmap(TKtvString<char>("H"), &params));
    // The sane font shows that this glyph does have ink, so the null from the other one comes from
    // its scale and not from an empty glyph.
    EXPECT_GT(InkBounds(*spSane->DrawToBitmap(TKtvString<char>("H"), &params)).GetWidth(), 0);
    auto hugeParams = DrawParams(render, 200, 100);
    EXPECT_EQ(spHuge->DrawToBitmap(TKtvString<char>("H"), &hugeParams), nullptr);
}

TEST(TTFontTest, JustifiedLinesAreDrawnToTheWidestLine)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    auto render = RenderParams(14, ITTFont::FLAG_WORDWRAP | ITTFont::FLAG_HJUSTIFY);
    // A width of 170 breaks the text into at least three lines, and 300 leaves room for them in
    // height.
    auto params = DrawParams(render, 170, 300);
    std::vector<TRect<int>> rects;
    params.m_pCharRects = &rects;
    const std::string text = "blinds rise every ten minutes and rebuys are open during the first hour of play";
    ASSERT_TRUE(spFont->DrawToBitmap(TKtvString<char>(text), &params));
    ASSERT_GE(params.m_nLinesCount, 3);
    // Glyphs run left to right; a glyph left of its predecessor starts the next line.
    std::map<int, int> rightOfLine;
    int current = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (i > 0 && rects[i].left < rects[i - 1].left)
            ++current;
        // A new line starts from the 0 that the map creates, and ends up with the rightmost edge
        // of its characters.
        rightOfLine[current] = std::max(rightOfLine[current], rects[i].right);
    }
    // The lines found from the rectangles must match the reported count, or the loop below would
    // treat the wrong one as the last.
    ASSERT_EQ(int(rightOfLine.size()), params.m_nLinesCount);
    const int textRight = params.m_rcTextBounds.right;
    int line = 0;
    for (const auto& [index, right] : rightOfLine) {
        // Justified lines may miss the right edge of the text by up to 3 pixels. The last line has
        // to end more than 8 pixels short of it, which holds for this text and box; other wording
        // could fill the last line by chance.
        if (++line == params.m_nLinesCount)
            EXPECT_LT(right, textRight - 8) << "the last line keeps normal spaces";
        else
            EXPECT_NEAR(right, textRight, 3) << "line " << line;
    }
}

TEST(TTFontTest, InvalidUtf8DrawsNothing)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    auto render = RenderParams(14);
    auto params = DrawParams(render, 100, 20);
    // 0xC3 announces a sequence of two bytes, but 0x28 is not a continuation byte. The whole text
    // is refused, including the valid words around it.
    EXPECT_EQ(spFont->DrawToBitmap(TKtvString<char>("bad \xC3\x28 text"), &params), nullptr);
    // Three bytes that form the euro sign. The space after them also ends the hex escape, which
    // would otherwise take in the digit 5.
    EXPECT_TRUE(spFont->DrawToBitmap(TKtvString<char>("\xE2\x82\xAC 5"), &params));
}

// Drawing through the glyph cache gives the pixels of loading every glyph from the face.
TEST(TTFontTest, GlyphCacheMatchesTheUncachedPath)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    const TKtvString<char> text("Hold'em NL €0.05/€0.10\nwrap me please");
    // The three bits of the style cover the eight combinations: bit 0 is bold, bit 1 italic and
    // bit 2 turns antialiasing off. Style 5 is binary 101, so bold, upright and monochrome.
    for (int style = 0; style < 8; ++style) {
        for (const uint16_t size : {9, 13, 24}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " size " << size);
            auto render = RenderParams(size, ITTFont::FLAG_WORDWRAP | ITTFont::FLAG_HJUSTIFY);
            render.m_bBold = style & 1;
            render.m_bItalic = (style >> 1) & 1;
            render.m_bAntialiasing = !((style >> 2) & 1);
            std::vector<std::vector<uint8_t>> results;
            // The uncached drawing is the reference. The cached one is repeated so that glyphs
            // stored by the first pass are read back by the second, and both must give the same
            // pixels.
            for (const bool cache : {false, true, true}) {
                CTTFont::SetGlyphCacheEnabled(cache);
                auto params = DrawParams(render, 150, 80);
                auto spBitmap = spFont->DrawToBitmap(text, &params);
                ASSERT_TRUE(spBitmap);
                results.push_back(Pixels(*spBitmap));
            }
            EXPECT_EQ(results[0], results[1]);
            EXPECT_EQ(results[0], results[2]);
        }
    }
    CTTFont::SetGlyphCacheEnabled(true);
}

TEST(TTFontTest, KerningOfZeroIsNone)
{
    auto spFont = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spFont);
    // GetKerning takes no size of its own, so the size is set on the font first.
    spFont->SetPixelSize(32);
    // Zero on either side stands for no neighbour, as at the start or end of a text.
    EXPECT_EQ(spFont->GetKerning(L'V', 0), libzarn::TPoint<int>());
    EXPECT_EQ(spFont->GetKerning(0, L'A'), libzarn::TPoint<int>());
    const auto av = spFont->GetKerning(L'V', L'A');
    // This pair may move closer together but never apart. Zero is accepted too, and the vertical
    // part has to be zero.
    EXPECT_LE(av.x, 0);
    EXPECT_EQ(av.y, 0);
}

// Fonts of one file and of others come and go on one thread while two threads draw with a font sharing the face.
TEST(TTFontTest, CreationAndDestructionWhileOthersDraw)
{
    // Stays alive for the whole test, so the face the threads draw with is never released while
    // the fonts in the loop below come and go.
    auto spKeeper = CTTFont::Create(DejaVuSans());
    ASSERT_TRUE(spKeeper);
    auto render = RenderParams(13);
    auto reference = DrawParams(render, 120, 20);
    // Taken before the threads start and only read afterwards, so they can share it without a
    // lock.
    const auto expected = Pixels(*spKeeper->DrawToBitmap(TKtvString<char>("Table 12"), &reference));
    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> drawers;
    for (int t = 0; t < 2; ++t) {
        drawers.emplace_back([&] {
            while (!stop) {
                // Each drawing has its own parameters, because DrawToBitmap writes results into
                // them and sharing them between threads would be a race.
                auto renderCopy = RenderParams(13);
                auto params = DrawParams(renderCopy, 120, 20);
                auto spBitmap = spKeeper->DrawToBitmap(TKtvString<char>("Table 12"), &params);
                // The null check comes first, as a failed drawing has no pixels to compare.
                // Mismatches are counted here and checked on the main thread after the joins.
                if (!spBitmap || Pixels(*spBitmap) != expected)
                    ++mismatches;
            }
        });
    }
    for (int i = 0; i < 60; ++i) {
        auto spSame = CTTFont::Create(DejaVuSans());
        // Alternates between two other files, bold for even and monospaced for odd steps. No other
        // font in this test keeps their faces, so they are loaded and released again and again,
        // while spSame shares the face of spKeeper.
        auto spOther = CTTFont::Create(i % 2 ? DejaVuSansMono() : DejaVuSansBold());
        // Sizes run from 10 to 14 and so differ from the 13 of the threads in most rounds.
        auto renderOther = RenderParams(uint16_t(10 + i % 5));
        auto params = DrawParams(renderOther, 80, 20);
        if (spOther)
            spOther->DrawToBitmap(TKtvString<char>("x"), &params);
    }
    // The drawers loop until this is set, so joining them first would never return.
    stop = true;
    for (auto& thread : drawers)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
