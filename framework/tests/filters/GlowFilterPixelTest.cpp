// The glow2 and quad-glow filters drawn through the Metal driver into a headless window, on a hard-edged 8 x 8
// square and a one-pixel line. The glow2 pass gives a texel below the threshold the mean alpha of the 9 x 9 texels
// around it (glow size 1); the quad glow fades with the distance to the nearest opaque texel along row and column.

#include <gtest/gtest.h>

#include "framework/filters/CGlow2Filter.h"
#include "framework/filters/CQuadGlowFilter.h"
#include "framework/tests/filters/support/CFilterReferenceImage.h"
#include "framework/tests/filters/support/FilterPixelTest.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn::test {

namespace {

using metaltest::Near;
using metaltest::Rgba;
using metaltest::SFrame;

const Rgba kGlowWhite = {255, 255, 255, 255};

CKtvVariant Definition(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map;
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

class GlowFilterPixelTest : public FilterPixelTest {
protected:
    // The white 8 x 8 square at (24, 16).
    std::shared_ptr<CFilterTestSprite> Square() { return CFilterTestSprite::Make(24, 16, 8, 8, 0xFFFFFFFFu); }
};

TEST_F(GlowFilterPixelTest, Glow2WithoutPreBlurCountsTheOpaqueTexelsAroundEachPixel)
{
    auto spSquare = Square();
    const CKtvVariant data =
        Definition({{"glowColor", CKtvVariant(0x00FF00)}, {"glowSize", CKtvVariant(1)},
                    {"preBlur", CKtvVariant(false)}});
    spSquare->SetFilter(CGlow2Filter::CreateGlow2Filter(&data));
    const SFrame frame = Frame({spSquare});

    // Target (22, 14) .. (34, 26) with margin 2. One pixel left of the square, in a middle row: 4 columns x 8
    // rows of the 81 are opaque, 32 / 81 = 0.395; two left: 3 x 8 = 24 / 81; one left and one above the
    // corner: 4 x 4 = 16 / 81.
    EXPECT_TRUE(Near(frame.At(23, 19), {0, 255, 0, 101}, 1));
    EXPECT_TRUE(Near(frame.At(22, 19), {0, 255, 0, 76}, 1));
    EXPECT_TRUE(Near(frame.At(23, 15), {0, 255, 0, 50}, 1));
    EXPECT_TRUE(Near(frame.At(32, 19), {0, 255, 0, 101}, 1)) << "symmetric on the right";
    EXPECT_TRUE(Near(frame.At(27, 25), {0, 255, 0, 76}, 1)) << "and below";
    EXPECT_TRUE(Near(frame.At(24, 16), kGlowWhite, 0)) << "opaque texels pass, and the object is drawn over them";
    EXPECT_TRUE(Near(frame.At(21, 19), {0, 0, 0, 0}, 0)) << "nothing beyond the margin";
}

TEST_F(GlowFilterPixelTest, Glow2WithPreBlurSoftensTheHalo)
{
    auto spSquare = Square();
    const CKtvVariant data =
        Definition({{"glowColor", CKtvVariant(0xFF8000)}, {"distance", CKtvVariant(6)}, {"glowSize", CKtvVariant(1)}});
    spSquare->SetFilter(CGlow2Filter::CreateGlow2Filter(&data));
    const SFrame frame = Frame({spSquare});
    EXPECT_TRUE(Near(frame.At(28, 20), kGlowWhite, 0));
    EXPECT_GT(frame.At(21, 20)[3], 0) << "the halo reaches beyond the square";
    EXPECT_TRUE(CFilterReferenceImage::Matches(frame, TRect<int>(16, 8, 40, 32), "glow2_square_preblur", 2));
}

TEST_F(GlowFilterPixelTest, Glow2AroundAOnePixelLine)
{
    auto spLine = CFilterTestSprite::Make(30, 12, 1, 24, 0xFFFFFFFFu);
    const CKtvVariant data = Definition({{"glowSize", CKtvVariant(1)}, {"preBlur", CKtvVariant(false)},
                                         {"glowThreshold", CKtvVariant(0.25f)}});
    spLine->SetFilter(CGlow2Filter::CreateGlow2Filter(&data));
    const SFrame frame = Frame({spLine});
    // In a middle row one column of 9 rows is opaque next to the line: 9 / 81.
    EXPECT_TRUE(Near(frame.At(29, 20), {255, 255, 255, 28}, 1));
    EXPECT_TRUE(Near(frame.At(28, 20), {255, 255, 255, 28}, 1));
    EXPECT_TRUE(Near(frame.At(30, 20), kGlowWhite, 0));
    EXPECT_TRUE(CFilterReferenceImage::Matches(frame, TRect<int>(26, 8, 35, 40), "glow2_line", 2));
}

TEST_F(GlowFilterPixelTest, QuadGlowFadesWithTheDistanceAlongRowsAndColumns)
{
    auto spSquare = Square();
    const CKtvVariant data = Definition(
        {{"glowColor", CKtvVariant(0x0000FF)}, {"glowDistance", CKtvVariant(4)}, {"glowSpread", CKtvVariant(0.25f)}});
    spSquare->SetFilter(CQuadGlowFilter::CreateQuadGlowFilter(&data));
    const SFrame frame = Frame({spSquare});

    // Distance 1 is within the spread (1): full; 2 and 3 fade by smoothstep(0, 3, 4 - d): 0.741 and 0.259; at
    // the glow distance 4 nothing is left.
    struct SCase {
        int x, y;
        Rgba expected;
    };
    const SCase cases[] = {
        {23, 19, {0, 0, 255, 255}}, {22, 19, {0, 0, 255, 189}}, {21, 19, {0, 0, 255, 66}},
        {20, 19, {0, 0, 255, 0}},   {35, 19, {0, 0, 255, 0}},   {32, 19, {0, 0, 255, 255}},
        {27, 15, {0, 0, 255, 255}}, {27, 13, {0, 0, 255, 66}},  {23, 15, {0, 0, 255, 0}},
        {28, 20, kGlowWhite},
    };
    for (const SCase& c : cases)
        EXPECT_TRUE(Near(frame.At(c.x, c.y), c.expected, 1)) << c.x << ", " << c.y;
    EXPECT_EQ(spSquare->GetRenders(), 1) << "only the result is drawn";
    EXPECT_TRUE(CFilterReferenceImage::Matches(frame, TRect<int>(19, 11, 37, 29), "quadglow_square", 2));
}

TEST_F(GlowFilterPixelTest, QuadGlowOfAOnePixelLine)
{
    auto spLine = CFilterTestSprite::Make(30, 12, 1, 24, 0xFFFFFFFFu);
    const CKtvVariant data = Definition({{"glowDistance", CKtvVariant(3)}, {"glowSpread", CKtvVariant(0.0f)}});
    spLine->SetFilter(CQuadGlowFilter::CreateQuadGlowFilter(&data));
    const SFrame frame = Frame({spLine});
    // smoothstep(0, 3, 3 - d) for d = 1, 2: 0.741, 0.259.
    EXPECT_TRUE(Near(frame.At(29, 20), {255, 255, 255, 189}, 1));
    EXPECT_TRUE(Near(frame.At(31, 20), {255, 255, 255, 189}, 1));
    EXPECT_TRUE(Near(frame.At(28, 20), {255, 255, 255, 66}, 1));
    EXPECT_TRUE(Near(frame.At(30, 11), {255, 255, 255, 189}, 1)) << "above the line's end";
    EXPECT_TRUE(Near(frame.At(30, 20), kGlowWhite, 0));
}

} // namespace

} // namespace libzarn::test
