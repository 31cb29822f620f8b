// The blur, glow and drop-shadow filters drawn through the Metal driver into a headless window. Expected values
// are worked out from the Gaussian of a full-strength pass (sigma 2): weights 0.2042 (centre), 0.3040 (inner pair),
// 0.0939 (outer pair) with the pairs read between texels at 1.375 and 3.2185 texels, each pass stored in 8 bits.
// The test objects use the premultiplied blend, so over the transparent frame a pixel is what the programs output.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "framework/filters/CBlurFilter.h"
#include "framework/tests/filters/support/CFilterReferenceImage.h"
#include "framework/tests/filters/support/FilterPixelTest.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn::test {

namespace {

using metaltest::Near;
using metaltest::Rgba;
using metaltest::SFrame;

const Rgba kClear = {0, 0, 0, 0};
const Rgba kWhiteSquare = {255, 255, 255, 255};

Rgba Grey(int value)
{
    return {value, value, value, value};
}

// The horizontal profile of a blurred 16-pixel white square, from 4 pixels left of its left edge to its middle.
constexpr int kSquareEdge[] = {5, 24, 53, 101, 154, 202, 231, 250, 255};

class BlurFilterPixelTest : public FilterPixelTest {
protected:
    // The white 16 x 16 square at (16, 12) the blur and glow tests filter.
    std::shared_ptr<CFilterTestSprite> Square(SColor color = 0xFFFFFFFFu)
    {
        return CFilterTestSprite::Make(16, 12, 16, 16, color);
    }
};

TEST_F(BlurFilterPixelTest, AOnePixelLineIsBlurredAlongTheBlurredAxisOnly)
{
    auto spLine = CFilterTestSprite::Make(20, 10, 1, 20, 0xFFFFFFFFu);
    spLine->SetFilter(CBlurFilter::CreateBlurFilter(1.0f, 0.0f, 1.0f));
    const SFrame frame = Frame({spLine});

    // One horizontal pass over a target from x = 16 to 25 (margin 4): the centre keeps its weight, each neighbour
    // gets what the taps between texels pick up of the line.
    const int expected[] = {5, 19, 29, 48, 52, 48, 29, 19, 5};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(Near(frame.At(16 + i, 20), Grey(expected[i]), 1)) << "x " << 16 + i;
    EXPECT_TRUE(Near(frame.At(15, 20), kClear, 0));
    EXPECT_TRUE(Near(frame.At(25, 20), kClear, 0));
    EXPECT_TRUE(Near(frame.At(20, 10), Grey(52), 1)) << "the line's ends stay sharp";
    EXPECT_TRUE(Near(frame.At(20, 9), kClear, 0));
    EXPECT_TRUE(Near(frame.At(20, 30), kClear, 0));
    EXPECT_TRUE(CFilterReferenceImage::Matches(frame, TRect<int>(14, 6, 27, 34), "blur_line_x1", 2));
}

TEST_F(BlurFilterPixelTest, ASquareIsBlurredHorizontallyThenVertically)
{
    auto spSquare = Square();
    spSquare->SetFilter(CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f));
    const SFrame frame = Frame({spSquare});

    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(Near(frame.At(12 + i, 20), Grey(kSquareEdge[i]), 1)) << "left edge, x " << 12 + i;
        EXPECT_TRUE(Near(frame.At(35 - i, 20), Grey(kSquareEdge[i]), 1)) << "right edge, x " << 35 - i;
        EXPECT_TRUE(Near(frame.At(24, 8 + i), Grey(kSquareEdge[i]), 1)) << "top edge, y " << 8 + i;
    }
    // The corner is the product of both profiles: 154 x 0.6021 on the stored first pass.
    EXPECT_TRUE(Near(frame.At(16, 12), Grey(93), 1));
    EXPECT_TRUE(Near(frame.At(15, 11), Grey(40), 1));
    EXPECT_TRUE(Near(frame.At(11, 20), kClear, 0)) << "nothing beyond the margin";
    EXPECT_TRUE(CFilterReferenceImage::Matches(frame, TRect<int>(10, 6, 38, 34), "blur_square_xy1", 2));
}

TEST_F(BlurFilterPixelTest, AGlowIsTheBlurredSilhouetteInItsColourUnderTheObject)
{
    struct SCase {
        float alpha;
        Rgba outside;  // one pixel left of the square
        Rgba far;      // four pixels left
    };
    const SCase cases[] = {
        {1.0f, {101, 0, 0, 101}, {5, 0, 0, 5}},
        {0.5f, {101, 0, 0, 50}, {5, 0, 0, 2}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.alpha);
        auto spSquare = Square();
        // The colour's own alpha byte plays no part.
        spSquare->SetFilter(CBlurFilter::CreateGlowFilter(0x20FF0000u, c.alpha, 1.0f, 1.0f));
        const SFrame frame = Frame({spSquare});
        EXPECT_TRUE(Near(frame.At(15, 20), c.outside, 1));
        EXPECT_TRUE(Near(frame.At(12, 20), c.far, 1));
        EXPECT_TRUE(Near(frame.At(16, 20), {255, 255, 255, 255}, 0)) << "the object is drawn over its glow";
        EXPECT_TRUE(Near(frame.At(24, 20), {255, 255, 255, 255}, 0));
    }
}

TEST_F(BlurFilterPixelTest, ADropShadowIsTheGlowMovedByDistanceAndAngle)
{
    auto spSquare = Square();
    spSquare->SetFilter(CBlurFilter::CreateDropShadowFilter(CKtvVariant(4.0f), 0.0f, 0xFF000000u, 1.0f, 1.0f, 1.0f));
    SFrame frame = Frame({spSquare});
    // Moved 4 pixels right: the shadow's right edge profile starts at x = 40 - 1 and nothing shows on the left.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(frame.At(39 - i, 20), {0, 0, 0, kSquareEdge[i]}, 1)) << "x " << 39 - i;
    EXPECT_TRUE(Near(frame.At(32, 20), {0, 0, 0, 250}, 1));
    EXPECT_TRUE(Near(frame.At(40, 20), kClear, 0));
    EXPECT_TRUE(Near(frame.At(15, 20), kClear, 0)) << "the shadow's left edge lies under the object";
    EXPECT_TRUE(Near(frame.At(20, 20), {255, 255, 255, 255}, 0));

    spSquare->SetFilter(CBlurFilter::CreateDropShadowFilter(CKtvVariant(4.0f), 90.0f, 0xFF000000u, 1.0f, 1.0f, 1.0f));
    frame = Frame({spSquare});
    EXPECT_TRUE(Near(frame.At(24, 32), {0, 0, 0, 101}, 1)) << "90 degrees points down";
    EXPECT_TRUE(Near(frame.At(24, 29), {0, 0, 0, 231}, 1));
    EXPECT_TRUE(Near(frame.At(24, 11), kClear, 0));
    EXPECT_TRUE(Near(frame.At(36, 20), kClear, 0));
}

TEST_F(BlurFilterPixelTest, TheModeOrdersResultAndObject)
{
    // A white square whose blurred result is drawn green.
    struct SCase {
        IFragmentFilter::eFragmentFilterMode mode;
        Rgba centre;   // inside the square
        Rgba edge;     // its first column, where the result has 154
        Rgba outside;  // one pixel left: only the result
    };
    const SCase cases[] = {
        {IFragmentFilter::FRAGMENT_FILTER_MODE_BELOW, {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 101, 0, 101}},
        {IFragmentFilter::FRAGMENT_FILTER_MODE_REPLACE, {0, 255, 0, 255}, {0, 154, 0, 154}, {0, 101, 0, 101}},
        {IFragmentFilter::FRAGMENT_FILTER_MODE_ABOVE, {0, 255, 0, 255}, {101, 255, 101, 255}, {0, 101, 0, 101}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mode);
        auto spSquare = Square();
        auto spFilter = CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f);
        spFilter->SetUniformColor(true, 0xFF00FF00u, 1.0f);
        spFilter->SetMode(c.mode);
        spSquare->SetFilter(spFilter);
        const SFrame frame = Frame({spSquare});
        EXPECT_TRUE(Near(frame.At(24, 20), c.centre, 1));
        EXPECT_TRUE(Near(frame.At(16, 20), c.edge, 2));
        EXPECT_TRUE(Near(frame.At(15, 20), c.outside, 1));
        EXPECT_EQ(spSquare->GetRenders(), c.mode == IFragmentFilter::FRAGMENT_FILTER_MODE_REPLACE ? 1 : 2);
    }
}

TEST_F(BlurFilterPixelTest, ParentAlphaFadesTheObjectInThePassAndTheResult)
{
    // Not cached, the object is drawn at half alpha into the pass and the result faded again: 0.25 in all.
    auto spSquare = Square();
    auto spFilter = CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f);
    spSquare->SetFilter(spFilter);
    SFrame frame = Frame([&] { CFilterTestGroup::DrawNode(Support(), *spSquare, 0.5f); });
    EXPECT_TRUE(Near(frame.At(24, 20), {255, 255, 255, 64}, 1));
    frame = Frame([&] { CFilterTestGroup::DrawNode(Support(), *spSquare, 1.0f); });
    EXPECT_TRUE(Near(frame.At(24, 20), {255, 255, 255, 255}, 0)) << "alpha 1 leaves the result untouched";

    // A cache is rendered at full alpha and only its quad is faded.
    spFilter->CreateCache();
    frame = Frame([&] { CFilterTestGroup::DrawNode(Support(), *spSquare, 0.5f); });
    EXPECT_TRUE(Near(frame.At(24, 20), {255, 255, 255, 128}, 1));
}

TEST_F(BlurFilterPixelTest, AReducedResolutionRendersThePassesSmallerAndReusesThem)
{
    auto spSquare = Square();
    auto spFilter = std::dynamic_pointer_cast<CBlurFilter>(CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 0.5f));
    ASSERT_TRUE(spFilter);
    spSquare->SetFilter(spFilter);
    SFrame frame = Frame({spSquare});
    // Margins (1 + 3) / 0.5 = 8 around 16 x 16: a 32 x 32 area in passes of 16 x 16.
    const std::shared_ptr<ITexture> spPass = spFilter->GetPassTexture(0);
    ASSERT_TRUE(spPass);
    EXPECT_EQ(spPass->GetOriginalSize(), TSize<int>(16, 16));
    EXPECT_TRUE(spFilter->GetPassTexture(1));
    EXPECT_GE(frame.At(24, 20)[3], 245) << "nearly opaque in the middle";
    EXPECT_TRUE(Near(frame.At(7, 20), kClear, 0));
    EXPECT_GT(frame.At(13, 20)[3], 0) << "a texel of the passes covers two pixels: the blur reaches further";

    frame = Frame({spSquare});
    EXPECT_EQ(spFilter->GetPassTexture(0), spPass) << "the same size keeps the pass textures";
    spSquare->SetSize(20, 16);
    frame = Frame({spSquare});
    EXPECT_NE(spFilter->GetPassTexture(0), spPass);
    EXPECT_EQ(spFilter->GetPassTexture(0)->GetOriginalSize(), TSize<int>(18, 16));
}

TEST_F(BlurFilterPixelTest, AnObjectWithoutAreaDrawsNothingAndKeepsNoTextures)
{
    auto spPoint = CFilterTestSprite::Make(20, 20, 0, 0, 0xFFFFFFFFu);
    auto spFilter = std::dynamic_pointer_cast<CBlurFilter>(CBlurFilter::CreateBlurFilter(2.0f, 2.0f, 1.0f));
    spFilter->SetXMargin(0.0f);
    spFilter->SetYMargin(0.0f);
    spPoint->SetFilter(spFilter);
    const SFrame frame = Frame({spPoint});
    EXPECT_FALSE(spFilter->GetPassTexture(0));
    EXPECT_EQ(Support().GetDrawCount(), 0);
    EXPECT_EQ(spPoint->GetRenders(), 0);
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4)
            ASSERT_TRUE(Near(frame.At(x, y), kClear, 0)) << x << ", " << y;
}

TEST_F(BlurFilterPixelTest, AnAreaTooLargeForTheDriverDrawsNothingAndLeavesTheFrameAlone)
{
    auto spBox = CFilterTestSprite::Make(2, 2, 4, 4, 0xFF0000FFu);
    auto spSquare = Square();
    auto spFilter = std::dynamic_pointer_cast<CBlurFilter>(CBlurFilter::CreateBlurFilter(1.0f, 1.0f, 1.0f));
    spSquare->SetFilter(spFilter);
    for (float margin : {1e9f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(margin);
        spFilter->SetXMargin(margin);
        const SFrame frame = Frame({spBox, spSquare});
        EXPECT_TRUE(Near(frame.At(3, 3), {0, 0, 255, 255}, 0));
        // Not a number counts as no margin: the square is drawn, blurred inside its own bounds.
        EXPECT_TRUE(Near(frame.At(24, 20), std::isnan(margin) ? kWhiteSquare : kClear, 0));
        EXPECT_EQ(static_cast<bool>(spFilter->GetPassTexture(0)), std::isnan(margin));
    }
}

} // namespace

} // namespace libzarn::test
