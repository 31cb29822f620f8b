/*
 * Checks the packing of SColor's four channels, its conversion to and from floats, and the factors
 * of the standard SBlendFunc values.
 */
#include "framework/render/SBlendFunc.h"
#include "framework/base/SColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using libzarn::SBlendFunc;
using libzarn::SColor;

TEST(SColorTest, ChannelsComeFromTheirBytesOfAARRGGBB)
{
    const SColor color(0x80402010u);
    EXPECT_EQ(color.GetAlpha(), 0x80);
    EXPECT_EQ(color.GetRed(), 0x40);
    EXPECT_EQ(color.GetGreen(), 0x20);
    EXPECT_EQ(color.GetBlue(), 0x10);
    EXPECT_FLOAT_EQ(color.GetRedF(), 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(color.GetGreenF(), 0x20 / 255.0f);
    EXPECT_FLOAT_EQ(color.GetBlueF(), 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(color.GetAlphaF(), 0x80 / 255.0f);
    // The byte constructor takes alpha first, while FromFloats takes it last.
    EXPECT_EQ(SColor(0x80, 0x40, 0x20, 0x10), color);
}

// Conversion back truncates, so a float that came out slightly low would lose a whole step. For b
// = 128 the channels are alpha 128, red 127, green 0xDA and blue 64.
TEST(SColorTest, EveryByteSurvivesTheRoundTripThroughFloats)
{
    for (unsigned b = 0; b < 256; ++b) {
        // Each channel in its own position, the others set to different values to catch swapped channels.
        const SColor color(uint8_t(b), uint8_t(255 - b), uint8_t(b ^ 0x5A), uint8_t(b / 2));
        const SColor back = SColor::FromFloats(color.GetRedF(), color.GetGreenF(), color.GetBlueF(), color.GetAlphaF());
        ASSERT_EQ(back.m_uARGB, color.m_uARGB) << "byte " << b;
    }
}

TEST(SColorTest, FloatsTruncateAndClampOutsideTheUnitRange)
{
    // 0.999 x 255 = 254.7 truncates to 254, not 255.
    EXPECT_EQ(SColor::FloatToByte(0.999f), 254);
    EXPECT_EQ(SColor::FloatToByte(-0.5f), 0);
    EXPECT_EQ(SColor::FloatToByte(1.7f), 255);
    // NaN has no place in the range and must still give a defined byte, 0.
    EXPECT_EQ(SColor::FloatToByte(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(SColor::FloatToByte(std::numeric_limits<float>::infinity()), 255);
    // Red clamps to FF, green to 00, and blue is 127.5, truncated to 7F.
    EXPECT_EQ(SColor::FromFloats(2.0f, -1.0f, 0.5f, 1.0f).m_uARGB, 0xFFFF007Fu);
}

// Factors are listed as source colour, destination colour, source alpha, destination alpha. The
// two alpha blends differ only in their source factors, 1 against 0x302.
TEST(SBlendFuncTest, StandardBlendsHaveTheirFactors)
{
    struct Case {
        SBlendFunc blend;
        uint32_t factors[4];
    } cases[] = {
        {SBlendFunc::DISABLE, {1, 0, 1, 0}},
        {SBlendFunc::ALPHA_PREMULTIPLIED, {1, 0x303, 1, 0x303}},
        {SBlendFunc::ALPHA_NON_PREMULTIPLIED, {0x302, 0x303, 0x302, 0x303}},
        {SBlendFunc::ADDITIVE, {0x302, 1, 0x302, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.blend.m_uSrcColor, c.factors[0]);
        EXPECT_EQ(c.blend.m_uDstColor, c.factors[1]);
        EXPECT_EQ(c.blend.m_uSrcAlpha, c.factors[2]);
        EXPECT_EQ(c.blend.m_uDstAlpha, c.factors[3]);
    }
    // The two-argument constructor uses its pair for both colour and alpha.
    EXPECT_EQ(SBlendFunc(0x302, 0x303), SBlendFunc::ALPHA_NON_PREMULTIPLIED);
}

} // namespace
