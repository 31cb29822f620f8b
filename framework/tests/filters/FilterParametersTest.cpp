// The filters' parameters without drawing: blur passes, margins and Gaussian weights, drop-shadow offsets, the
// glow colours, and the stage-relative forms turned into pixels for a stage's size.

#include <cmath>

#include <gtest/gtest.h>

#include "framework/stage/CStage.h"
#include "framework/filters/CBlurFilter.h"
#include "framework/filters/CGlow2Filter.h"
#include "framework/filters/CQuadGlowFilter.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

// The cast to the concrete class gives the tests GetXBlur, GetPassCount and GetPassParameters. It
// yields null if the factory returned nothing or another class, and callers dereference the result
// unchecked.
std::shared_ptr<CBlurFilter> Blur(float x, float y, float resolution = 1.0f)
{
    return std::dynamic_pointer_cast<CBlurFilter>(CBlurFilter::CreateBlurFilter(x, y, resolution));
}

// Elements keep the order given, which matters where a list is an offset: x comes first, then y. A
// default variant becomes a list with the first AddToVector, so an empty initializer returns the
// default variant.
CKtvVariant List(std::initializer_list<CKtvVariant> values)
{
    CKtvVariant list;
    for (const CKtvVariant& value : values)
        list.AddToVector(value);
    return list;
}

// Builds the kind of keyed definition that the glow factories read. Values are variants, so one
// map can mix numbers, texts and booleans.
CKtvVariant Map(std::initializer_list<std::pair<const char*, CKtvVariant>> entries)
{
    CKtvVariant map;
    for (const auto& [key, value] : entries)
        map.AddToMap(key, value);
    return map;
}

// Only the size matters to these tests, because the stage-relative units are hundredths of it: on
// 300 x 200, 1vw is 3 pixels and 1vh is 2.
std::shared_ptr<CStage> StageOf(int width, int height)
{
    auto spStage = std::make_shared<CStage>(nullptr);
    spStage->SetSize(width, height);
    return spStage;
}

// Each axis takes its blur rounded up as its number of passes, and its margin is (3 + passes) /
// resolution. For 1.5 x 0 at resolution 1 that is 2 + 0 passes and margins of 5 and 3; for 1 x 1
// at 0.5 it is 2 passes and margins of 4 / 0.5 = 8.
TEST(BlurFilterParameters, PassesAndMarginsFollowTheBlurAmounts)
{
    struct SCase {
        float x, y, resolution;
        int passes;
        float xMargin, yMargin, xBlur;
    };
    // The 0.001 in the first row rounds up to one pass, so an unblurred object still goes through
    // the filter, and its x margin is 4 while y keeps 3. A negative blur counts as 0, as the last
    // row shows: no passes along x and the bare margin of 3.
    const SCase cases[] = {
        // No blur becomes a near copy along x.
        {0.0f, 0.0f, 1.0f, 1, 4.0f, 3.0f, 0.001f},
        {1.5f, 0.0f, 1.0f, 2, 5.0f, 3.0f, 1.5f},
        {2.0f, 2.0f, 1.0f, 4, 5.0f, 5.0f, 2.0f},
        {1.0f, 1.0f, 0.5f, 2, 8.0f, 8.0f, 1.0f},
        {-3.0f, 1.0f, 1.0f, 1, 3.0f, 4.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << " at " << c.resolution);
        auto spFilter = Blur(c.x, c.y, c.resolution);
        EXPECT_EQ(spFilter->GetPassCount(), c.passes);
        EXPECT_FLOAT_EQ(spFilter->GetXMargin(), c.xMargin);
        EXPECT_FLOAT_EQ(spFilter->GetYMargin(), c.yMargin);
        EXPECT_FLOAT_EQ(spFilter->GetXBlur(), c.xBlur);
        EXPECT_EQ(spFilter->GetMode(), IFragmentFilter::FRAGMENT_FILTER_MODE_REPLACE);
    }
    // Not a number counts as no blur; absurd amounts are limited to 64 passes along an axis.
    auto spAbsurd = Blur(1e30f, std::nanf(""));
    EXPECT_EQ(spAbsurd->GetPassCount(), 64);
    EXPECT_FLOAT_EQ(spAbsurd->GetYBlur(), 0.0f);

    auto spFilter = Blur(1.0f, 1.0f);
    // Changing the blur must recompute passes and margins together, or the off-screen area would
    // no longer fit the work done in it. Here 3 and 0.5 give 3 + 1 passes and a y margin of 3 + 1.
    spFilter->SetBlur(3.0f, 0.5f);
    EXPECT_EQ(spFilter->GetPassCount(), 4);
    EXPECT_FLOAT_EQ(spFilter->GetYMargin(), 4.0f);
}

// Passes are numbered through x first and then y. A pass uses what is left of its axis's blur,
// capped at 1, as its strength, and the Gaussian's sigma is twice that strength.
TEST(BlurFilterParameters, EachPassBlursAlongItsAxisByItsShare)
{
    // x blur 1.5: pass 0 horizontal at full strength, pass 1 horizontal at 0.5; y blur 2: passes 2 and 3 vertical.
    auto spFilter = Blur(1.5f, 2.0f);
    float weights[4];
    float offsets[4];
    // UpdateParameters selects the pass and the texture size, and GetPassParameters then reads the
    // result, so the two calls must keep this order. The differing sizes, 100 and 50, show which
    // dimension an offset was divided by.
    spFilter->UpdateParameters(0, 100, 50);
    spFilter->GetPassParameters(weights, offsets);
    // Sigma 2: centre weight n / total with n = 1 / sqrt(8 pi); pair offsets 1.375 and 3.2185 texels.
    EXPECT_NEAR(weights[0], 0.20416f, 1e-4f);
    // One weight serves two neighbouring texels, here 1 and 2: 0.19947 * (e^-0.125 + e^-0.5) =
    // 0.2970. The total, the centre plus both pairs counted on either side, is 0.9770, and
    // dividing by it gives 0.3040. The centre becomes 0.19947 / 0.9770 = 0.2042 in the same way.
    EXPECT_NEAR(weights[1], 0.30401f, 1e-4f);
    EXPECT_NEAR(weights[2], 0.09391f, 1e-4f);
    EXPECT_FLOAT_EQ(weights[3], 0.0f);
    // Offsets are texture coordinates: 1.375 texels of a width of 100 make 0.01375. The array
    // holds an x, y couple per pair, so the odd elements stay 0 in a horizontal pass.
    EXPECT_NEAR(offsets[0], 1.37499f / 100.0f, 1e-6f);
    EXPECT_NEAR(offsets[2], 3.21850f / 100.0f, 1e-6f);
    EXPECT_FLOAT_EQ(offsets[1], 0.0f);
    EXPECT_FLOAT_EQ(offsets[3], 0.0f);

    // Strength 0.5, sigma 1: n = 1 / sqrt(2 pi), g1 = e^-0.5, g2 = e^-2.
    spFilter->UpdateParameters(1, 100, 50);
    spFilter->GetPassParameters(weights, offsets);
    // No visible rescaling happens at sigma 1, because the nine texels already add up to almost
    // exactly 1. The raw Gaussian values can therefore be compared directly.
    EXPECT_NEAR(weights[0], 0.39894f, 1e-4f);
    EXPECT_NEAR(weights[1], 0.39894f * (0.60653f + 0.13534f), 1e-4f);

    // A y blur of 2 splits into two full-strength passes, so both must give the same numbers. They
    // match pass 0 except that they sit in the y elements and are divided by 50.
    for (int pass : {2, 3}) {
        spFilter->UpdateParameters(pass, 100, 50);
        spFilter->GetPassParameters(weights, offsets);
        EXPECT_FLOAT_EQ(offsets[0], 0.0f) << pass;
        EXPECT_NEAR(offsets[1], 1.37499f / 50.0f, 1e-6f) << "vertical, in texels of the height";
        EXPECT_NEAR(offsets[3], 3.21850f / 50.0f, 1e-6f);
    }

    // A near copy keeps everything on the centre texel and samples no pair.
    auto spCopy = Blur(0.0f, 0.0f);
    // At a strength of 0.001 the Gaussian is zero one texel away from the centre, so a weighted
    // mean for a pair would be 0 / 0. The offsets must come out as 0 and not as NaN. The arrays
    // still hold the values of pass 3, so this also shows that the offsets are written again.
    spCopy->UpdateParameters(0, 10, 10);
    spCopy->GetPassParameters(weights, offsets);
    EXPECT_FLOAT_EQ(weights[0], 1.0f);
    for (float offset : offsets)
        EXPECT_FLOAT_EQ(offset, 0.0f);
}

TEST(BlurFilterParameters, GlowAndDropShadowFactories)
{
    // A blur of 2 at half resolution needs a margin of (3 + 2) / 0.5 = 10. Mode BELOW puts the
    // result under the object instead of replacing it.
    auto spGlow = CBlurFilter::CreateGlowFilter(0x80FF8000u, 0.5f, 2.0f, 0.5f);
    EXPECT_EQ(spGlow->GetMode(), IFragmentFilter::FRAGMENT_FILTER_MODE_BELOW);
    EXPECT_FLOAT_EQ(spGlow->GetXMargin(), 10.0f);

    EXPECT_FALSE(CBlurFilter::CreateDropShadowFilter(List({CKtvVariant(3)}), 0u, 1.0f, 1.0f, 1.0f))
        << "an offset needs two elements";
    // This form takes x and y as a list, so a lone number is refused too. The form with a distance
    // has one more argument, the angle.
    EXPECT_FALSE(CBlurFilter::CreateDropShadowFilter(CKtvVariant(3), 0u, 1.0f, 1.0f, 1.0f));
    // Whole and fractional numbers may be mixed, a negative offset is kept, and elements after the
    // second are ignored.
    auto spOffset = CBlurFilter::CreateDropShadowFilter(List({CKtvVariant(3), CKtvVariant(-2.5f), CKtvVariant(9)}),
                                                        0u, 1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(spOffset);
    EXPECT_FLOAT_EQ(spOffset->GetXOffset(), 3.0f);
    EXPECT_FLOAT_EQ(spOffset->GetYOffset(), -2.5f);
    EXPECT_EQ(spOffset->GetMode(), IFragmentFilter::FRAGMENT_FILTER_MODE_BELOW);

    struct SCase {
        float angle;
        float x, y;
    };
    // The angle is in degrees, and the offset is distance * cos along x and distance * sin along
    // y. At 45 degrees, 10 * 0.70711 gives 7.0711 on both axes. The tolerance absorbs the cosine
    // of 90 degrees, which is not exactly 0 in float.
    for (const SCase& c : {SCase{0.0f, 10.0f, 0.0f}, SCase{90.0f, 0.0f, 10.0f}, SCase{45.0f, 7.0711f, 7.0711f}}) {
        auto spShadow = CBlurFilter::CreateDropShadowFilter(CKtvVariant(10), c.angle, 0u, 1.0f, 1.0f, 1.0f);
        EXPECT_NEAR(spShadow->GetXOffset(), c.x, 1e-4f) << c.angle;
        EXPECT_NEAR(spShadow->GetYOffset(), c.y, 1e-4f) << c.angle;
    }
    auto spPixels = CBlurFilter::CreateDropShadowFilter(CKtvVariant("6px"), 0.0f, 0u, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(spPixels->GetXOffset(), 6.0f) << "a pixel text is an offset in pixels";
    // A pixel text is resolved on creation, so no stage is needed before the offset can be read.
    EXPECT_FALSE(spPixels->HasStageSizeRelatedParameter());
}

TEST(BlurFilterParameters, StageRelativeOffsetsBecomePixelsForTheStage)
{
    // With this size 1vw is 3 pixels and 1vh is 2, so mixing up width and height would change the
    // expected numbers.
    auto spStage = StageOf(300, 200);
    struct SCase {
        const char* x;
        const char* y;
        float expectedX, expectedY;
    };
    // 0.1vw is 0.3 pixels and is raised to 0.5, so that a small shadow does not vanish. The
    // minimum applies to offsets above 0 only: 0vw stays 0 and -1vw stays -3.
    const SCase cases[] = {
        {"1vw", "2vh", 3.0f, 4.0f},
        // Too small a positive offset is raised to the minimum pixel offset; a negative one stays.
        {"0.1vw", "-1vw", 0.5f, -3.0f},
        {"0vw", "10vh", 0.0f, 20.0f},
        // A percentage of the parent keeps the offset as it was.
        {"50%", "1vh", 0.0f, 2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        auto spFilter = CBlurFilter::CreateDropShadowFilter(List({CKtvVariant(c.x), CKtvVariant(c.y)}), 0u, 1.0f,
                                                            1.0f, 1.0f);
        ASSERT_TRUE(spFilter);
        EXPECT_TRUE(spFilter->HasStageSizeRelatedParameter());
        // Stage units turn into pixels only in this call, so it must come before the offsets are
        // read.
        spFilter->RecalculateStageSizeRelatedParameters(spStage.get());
        EXPECT_NEAR(spFilter->GetXOffset(), c.expectedX, 1e-4f);
        EXPECT_NEAR(spFilter->GetYOffset(), c.expectedY, 1e-4f);
    }
    // The angle has to outlive creation, because the distance is not known in pixels until now:
    // 2vw is 6 pixels, and 90 degrees turns all of it into y.
    auto spDistance = CBlurFilter::CreateDropShadowFilter(CKtvVariant("2vw"), 90.0f, 0u, 1.0f, 1.0f, 1.0f);
    spDistance->RecalculateStageSizeRelatedParameters(spStage.get());
    EXPECT_NEAR(spDistance->GetYOffset(), 6.0f, 1e-4f);

    // A designed aspect ratio measures against the designed size instead.
    spStage->SetLayoutDesignedSize(600, 400);
    // Both the designed size and the aspect ratio are set before the offset is calculated. The
    // expected value is taken from the stage's own calculated width, so the check does not repeat
    // how the stage derives it.
    spStage->SetLayoutDesignedAspectRatio(1.5f);
    auto spDesigned = CBlurFilter::CreateDropShadowFilter(List({CKtvVariant("1vw"), CKtvVariant(0)}), 0u, 1.0f,
                                                          1.0f, 1.0f);
    spDesigned->RecalculateStageSizeRelatedParameters(spStage.get());
    EXPECT_NEAR(spDesigned->GetXOffset(), 0.01f * float(spStage->GetLayoutDesignedSizeCalculated().width), 1e-4f);

    auto spNoStage = CBlurFilter::CreateDropShadowFilter(List({CKtvVariant("1vw"), CKtvVariant(0)}), 0u, 1.0f, 1.0f,
                                                         1.0f);
    // Without a stage there is nothing to measure against, so the offset keeps its earlier value
    // of 0.
    spNoStage->RecalculateStageSizeRelatedParameters(nullptr);
    EXPECT_FLOAT_EQ(spNoStage->GetXOffset(), 0.0f);
}

TEST(FragmentFilterParameters, SettersKeepWhatTheyMust)
{
    auto spFilter = Blur(1.0f, 1.0f);
    // Zero and negative resolutions are ignored. The margins are divided by the resolution, so a 0
    // would make them infinite.
    spFilter->SetResolution(0.0f);
    spFilter->SetResolution(-1.0f);
    EXPECT_FLOAT_EQ(spFilter->GetResolution(), 1.0f);
    spFilter->SetResolution(2.0f);
    EXPECT_FLOAT_EQ(spFilter->GetResolution(), 2.0f);

    EXPECT_TRUE(spFilter->IsAllowedUseCache());
    spFilter->SetUseCacheAllowed(false);
    EXPECT_FALSE(spFilter->IsAllowedUseCache());

    // The default is shared by the whole process, so its value is remembered here for the restore
    // at the end.
    const float before = CFragmentFilter::GetMinPxOffsetInLayoutModeGlobalDefaultValue();
    EXPECT_FLOAT_EQ(Blur(1, 1)->GetMinPxOffsetInLayoutMode(), before);
    // NaN needs its own check beside the negative value, because a plain "less than 0" comparison
    // is false for it.
    CFragmentFilter::SetMinPxOffsetInLayoutModeGlobalDefaultValue(-1.0f);
    CFragmentFilter::SetMinPxOffsetInLayoutModeGlobalDefaultValue(std::nanf(""));
    EXPECT_FLOAT_EQ(CFragmentFilter::GetMinPxOffsetInLayoutModeGlobalDefaultValue(), before);
    CFragmentFilter::SetMinPxOffsetInLayoutModeGlobalDefaultValue(1.5f);
    // A filter copies the default when it is created. A new one therefore sees 1.5, while
    // spFilter, made earlier, does not.
    EXPECT_FLOAT_EQ(Blur(1, 1)->GetMinPxOffsetInLayoutMode(), 1.5f);
    EXPECT_FLOAT_EQ(spFilter->GetMinPxOffsetInLayoutMode(), before) << "existing filters keep theirs";
    // Other tests in this process expect the usual minimum, such as 0.3 pixels being raised to
    // 0.5, and would fail if 1.5 stayed in place.
    CFragmentFilter::SetMinPxOffsetInLayoutModeGlobalDefaultValue(before);
}

TEST(Glow2FilterParameters, DefinitionKeys)
{
    // A null definition is valid and means that each parameter takes its default.
    auto spDefault = std::dynamic_pointer_cast<CGlow2Filter>(CGlow2Filter::CreateGlow2Filter(nullptr));
    ASSERT_TRUE(spDefault);
    EXPECT_EQ(spDefault->GetPassCount(), 3) << "two pre-blur passes and the glow";
    EXPECT_EQ(spDefault->GetMode(), IFragmentFilter::FRAGMENT_FILTER_MODE_BELOW);
    EXPECT_FLOAT_EQ(spDefault->GetXMargin(), 2.0f);
    EXPECT_FLOAT_EQ(spDefault->GetGlowSize(), 4.0f);
    EXPECT_FLOAT_EQ(spDefault->GetGlowThreshold(), 0.5f);

    // The colour is 0xAARRGGBB. With the top bit set it is beyond the range of int, so it is
    // stored as a negative number with the same bits and must be read back as unsigned.
    const CKtvVariant data = Map({{"glowColor", CKtvVariant(static_cast<int>(0x80FF8040u))},
                                  {"alpha", CKtvVariant(0.5f)},
                                  {"glowThreshold", CKtvVariant(0.25f)}, {"glowIntensity", CKtvVariant(2)},
                                  {"glowSize", CKtvVariant(1.5f)}, {"distance", CKtvVariant(7)},
                                  {"preBlur", CKtvVariant(false)}});
    auto spFilter = std::dynamic_pointer_cast<CGlow2Filter>(CGlow2Filter::CreateGlow2Filter(&data));
    ASSERT_TRUE(spFilter);
    float color[4];
    spFilter->GetGlowColorUniform(color);
    // "alpha" replaces the colour's own alpha byte; the uniform's alpha is 1.
    EXPECT_FLOAT_EQ(color[0], 0.5f);
    // The colour is multiplied by its alpha in advance: green 0x80 is 128 / 255, and times 0.5
    // that is about 0.251.
    EXPECT_NEAR(color[1], 0.5f * 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(color[2], 0.5f * 64.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(color[3], 1.0f);
    EXPECT_FLOAT_EQ(spFilter->GetGlowThreshold(), 0.25f);
    EXPECT_FLOAT_EQ(spFilter->GetGlowIntensity(), 2.0f);
    EXPECT_FLOAT_EQ(spFilter->GetGlowSize(), 1.5f);
    // The distance serves as the margin on both axes, so the glow has room to reach that far
    // around the object.
    EXPECT_FLOAT_EQ(spFilter->GetXMargin(), 7.0f);
    EXPECT_FLOAT_EQ(spFilter->GetYMargin(), 7.0f);
    EXPECT_EQ(spFilter->GetPassCount(), 1);
    // Switching the pre-blur takes effect on the pass count at once, adding its two passes to the
    // glow's own.
    spFilter->SetPreBlur(true);
    EXPECT_EQ(spFilter->GetPassCount(), 3);

    // Without "alpha" the colour's own alpha is the multiplier.
    const CKtvVariant colourOnly = Map({{"glowColor", CKtvVariant(static_cast<int>(0x80FF0000u))}});
    std::dynamic_pointer_cast<CGlow2Filter>(CGlow2Filter::CreateGlow2Filter(&colourOnly))->GetGlowColorUniform(color);
    // Red is 0xFF, so the element shows the multiplier alone: 0x80 / 0xFF, about 0.502.
    EXPECT_NEAR(color[0], 128.0f / 255.0f, 1e-6f);
}

TEST(Glow2FilterParameters, StageRelativeGlowSizeAndDistance)
{
    auto spStage = StageOf(300, 200);
    struct SCase {
        const char* size;
        float expected;
    };
    // On this stage 0.1vw is 0.3 pixels and rises to 0.5. Unlike a drop-shadow offset, a size of 0
    // is raised as well. The size is measured in vw or vh as written, while the distance of 2vh
    // gives margins of 4 in each case.
    for (const SCase& c : {SCase{"1vw", 3.0f}, SCase{"1vh", 2.0f}, SCase{"0.1vw", 0.5f}, SCase{"0vh", 0.5f},
                           SCase{"3px", 3.0f}}) {
        const CKtvVariant data = Map({{"glowSize", CKtvVariant(c.size)}, {"distance", CKtvVariant("2vh")}});
        auto spFilter = std::dynamic_pointer_cast<CGlow2Filter>(CGlow2Filter::CreateGlow2Filter(&data));
        // This holds for "3px" too, since the distance is still given in vh.
        EXPECT_TRUE(spFilter->HasStageSizeRelatedParameter());
        spFilter->RecalculateStageSizeRelatedParameters(spStage.get());
        EXPECT_NEAR(spFilter->GetGlowSize(), c.expected, 1e-4f) << c.size;
        EXPECT_NEAR(spFilter->GetXMargin(), 4.0f, 1e-4f);
        EXPECT_NEAR(spFilter->GetYMargin(), 4.0f, 1e-4f);
    }
}

TEST(QuadGlowFilterParameters, DefinitionKeys)
{
    // Unlike the other glow, this one does its work in a single pass and replaces the object, so
    // its result has to contain the object as well.
    auto spDefault = std::dynamic_pointer_cast<CQuadGlowFilter>(CQuadGlowFilter::CreateQuadGlowFilter(nullptr));
    ASSERT_TRUE(spDefault);
    EXPECT_EQ(spDefault->GetPassCount(), 1);
    EXPECT_EQ(spDefault->GetMode(), IFragmentFilter::FRAGMENT_FILTER_MODE_REPLACE);
    EXPECT_FLOAT_EQ(spDefault->GetGlowDistance(), 2.0f);
    EXPECT_FLOAT_EQ(spDefault->GetGlowSpread(), 0.3f);
    EXPECT_FLOAT_EQ(spDefault->GetXMargin(), 2.0f);

    struct SCase {
        float spread;
        float expected;
    };
    // The spread is limited to the range 0 to 1: 1.5 becomes 1, -0.2 becomes 0, and 0.6 passes
    // unchanged.
    for (const SCase& c : {SCase{1.5f, 1.0f}, SCase{-0.2f, 0.0f}, SCase{0.6f, 0.6f}}) {
        const CKtvVariant data = Map({{"glowSpread", CKtvVariant(c.spread)}});
        auto spFilter = std::dynamic_pointer_cast<CQuadGlowFilter>(CQuadGlowFilter::CreateQuadGlowFilter(&data));
        EXPECT_FLOAT_EQ(spFilter->GetGlowSpread(), c.expected) << c.spread;
    }

    const CKtvVariant data = Map({{"glowColor", CKtvVariant(static_cast<int>(0x80FF8040u))},
                                  {"alpha", CKtvVariant(0.5f)},
                                  {"glowThreshold", CKtvVariant(0.75f)}, {"glowDistance", CKtvVariant(6)}});
    auto spFilter = std::dynamic_pointer_cast<CQuadGlowFilter>(CQuadGlowFilter::CreateQuadGlowFilter(&data));
    float color[4];
    spFilter->GetGlowColorUniform(color);
    // Red is 0xFF, so the first element equals the "alpha" value, which again takes the place of
    // the colour's own 0x80.
    EXPECT_FLOAT_EQ(color[0], 0.5f);
    EXPECT_FLOAT_EQ(color[3], 1.0f);
    EXPECT_FLOAT_EQ(spFilter->GetGlowThreshold(), 0.75f);
    EXPECT_FLOAT_EQ(spFilter->GetGlowDistance(), 6.0f);
    // A distance of 6 has to widen both margins from their default of 2, or the glow would be cut
    // off at the old bounds.
    EXPECT_FLOAT_EQ(spFilter->GetXMargin(), 6.0f);
    EXPECT_FLOAT_EQ(spFilter->GetYMargin(), 6.0f);
}

TEST(QuadGlowFilterParameters, StageRelativeDistanceSetsTheMargins)
{
    auto spStage = StageOf(2000, 1000);
    struct SCase {
        const char* distance;
        float expectedDistance, expectedMargin;
    };
    // On 2000 x 1000, 1vw is 20 pixels. 0.01vh is 0.1 pixels and is raised to 1, as is 0, so the
    // lower limit here is 1 and not 0.5. With -1vw the margins remain at the default distance of
    // 2.
    const SCase cases[] = {
        {"1vw", 20.0f, 20.0f},
        {"0.01vh", 1.0f, 1.0f},
        {"0vw", 1.0f, 1.0f},
        // A negative distance is kept and leaves the margins alone.
        {"-1vw", -20.0f, 2.0f},
    };
    for (const SCase& c : cases) {
        const CKtvVariant data = Map({{"glowDistance", CKtvVariant(c.distance)}});
        auto spFilter = std::dynamic_pointer_cast<CQuadGlowFilter>(CQuadGlowFilter::CreateQuadGlowFilter(&data));
        ASSERT_TRUE(spFilter->HasStageSizeRelatedParameter());
        // Distance and margins are updated by the same call, so the draw area follows the glow
        // when the stage changes size.
        spFilter->RecalculateStageSizeRelatedParameters(spStage.get());
        EXPECT_NEAR(spFilter->GetGlowDistance(), c.expectedDistance, 1e-4f) << c.distance;
        EXPECT_NEAR(spFilter->GetXMargin(), c.expectedMargin, 1e-4f) << c.distance;
        EXPECT_NEAR(spFilter->GetYMargin(), c.expectedMargin, 1e-4f) << c.distance;
    }
}

} // namespace

} // namespace libzarn
