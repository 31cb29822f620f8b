#include "framework/assets/CBitmap.h"
#include "framework/render/CMipmapSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using libzarn::CBitmap;
using libzarn::CMipmapSet;
using libzarn::ECOLOR_FORMAT;
using libzarn::IBitmap;
using libzarn::TSize;
using namespace libzarn; // the ECF_ values

std::shared_ptr<IBitmap> Bitmap(int width, int height, ECOLOR_FORMAT format = ECF_A8R8G8B8)
{
    return std::make_shared<CBitmap>(format, TSize<int>(width, height));
}

TEST(MipmapSetTest, LevelsHalveExactlyInTheFirstLevelsFormat)
{
    CMipmapSet set;
    EXPECT_EQ(set.GetColorFormat(), ECF_FORMATS_COUNT);
    ASSERT_TRUE(set.AddBitmap(Bitmap(128, 128)));
    EXPECT_FALSE(set.AddBitmap(Bitmap(63, 63)));
    EXPECT_FALSE(set.AddBitmap(Bitmap(64, 64, ECF_R8G8B8)));
    auto level1 = Bitmap(64, 64);
    ASSERT_TRUE(set.AddBitmap(level1));
    EXPECT_FALSE(set.AddBitmap(Bitmap(64, 64))) << "halving is measured from the last level";
    ASSERT_TRUE(set.AddBitmap(Bitmap(32, 32)));
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(set.GetColorFormat(), ECF_A8R8G8B8);
    std::vector<int> widths;
    for (const auto& spLevel : set)
        widths.push_back(spLevel->GetDimension().width);
    EXPECT_EQ(widths, (std::vector<int>{128, 64, 32}));
    EXPECT_EQ(*(set.cbegin() + 1), level1);
}

TEST(MipmapSetTest, RoundsHalvesDownAndRefusesLevelsWithoutPixels)
{
    CMipmapSet set;
    EXPECT_FALSE(set.AddBitmap(nullptr));
    EXPECT_FALSE(set.AddBitmap(Bitmap(0, 8))) << "no first level without pixels";
    ASSERT_TRUE(set.AddBitmap(Bitmap(5, 3)));
    ASSERT_TRUE(set.AddBitmap(Bitmap(2, 1)));
    EXPECT_FALSE(set.AddBitmap(Bitmap(1, 0))) << "a level of zero height cannot be uploaded";
    EXPECT_EQ(set.size(), 2u);
}

TEST(BitmapTest, SizesFollowTheFormatTable)
{
    struct Case {
        ECOLOR_FORMAT format;
        int bytes;
    } cases[] = {{ECF_L8, 1},  {ECF_A8, 1},  {ECF_A1R5G5B5, 2},     {ECF_R5G6B5, 2}, {ECF_R8G8B8, 3},
                 {ECF_A8R8G8B8, 4}, {ECF_B8G8R8A8, 4}, {ECF_R16, 2}, {ECF_R16G16, 4}, {ECF_R16G16B16A16, 8},
                 {ECF_R32, 4}, {ECF_R32G32, 8}, {ECF_R32G32B32A32, 16}, {ECF_FORMATS_COUNT, 0}};
    for (const Case& c : cases) {
        CBitmap bitmap(c.format, TSize<int>(5, 7));
        EXPECT_EQ(bitmap.GetBytesPerPixel(), c.bytes) << c.format;
        EXPECT_EQ(bitmap.GetBitsPerPixel(), 8 * c.bytes) << c.format;
        EXPECT_EQ(bitmap.GetPitch(), 5 * c.bytes) << c.format;
        EXPECT_EQ(bitmap.GetImageDataSizeInBytes(), uint32_t(35 * c.bytes)) << c.format;
        EXPECT_EQ(bitmap.Lock() != nullptr, c.bytes > 0) << c.format;
    }
}

TEST(BitmapTest, CopiesUnlessToldToUseTheBufferAsIs)
{
    uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    CBitmap copied(ECF_R8G8B8, TSize<int>(2, 1), pixels, false, false);
    ASSERT_NE(copied.Lock(), pixels);
    EXPECT_EQ(std::memcmp(copied.Lock(), pixels, 6), 0);
    pixels[0] = 9;
    EXPECT_EQ(static_cast<uint8_t*>(copied.Lock())[0], 1);
    {
        CBitmap borrowed(ECF_R8G8B8, TSize<int>(2, 1), pixels, true, false);
        EXPECT_EQ(borrowed.Lock(), pixels);
    }
    EXPECT_EQ(pixels[0], 9) << "a borrowed buffer is left to its owner";
    auto* owned = new uint8_t[6]();
    CBitmap taken(ECF_R8G8B8, TSize<int>(2, 1), owned, true, true); // freed by the bitmap (checked by ASan)
    EXPECT_EQ(taken.Lock(), owned);
}

TEST(BitmapTest, UnrepresentableSizesGiveAnEmptyBitmap)
{
    for (TSize<int> size : {TSize<int>(-1, 4), TSize<int>(4, -1), TSize<int>(70000, 70000)}) {
        CBitmap bitmap(ECF_A8R8G8B8, size);
        EXPECT_EQ(bitmap.GetDimension(), TSize<int>(0, 0));
        EXPECT_EQ(bitmap.GetImageDataSizeInBytes(), 0u);
        EXPECT_EQ(bitmap.Lock(), nullptr);
    }
}

TEST(BitmapTest, RgbToRgbaAppendsOpaqueAlpha)
{
    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    uint8_t rgba[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0xEE};
    CBitmap::convert_rgb_to_rgba(rgba, rgb, 2);
    const uint8_t expected[9] = {1, 2, 3, 255, 4, 5, 6, 255, 0xEE};
    EXPECT_EQ(std::memcmp(rgba, expected, 9), 0);
    CBitmap::convert_rgb_to_rgba(rgba, rgb, 0);
    CBitmap::convert_rgb_to_rgba(rgba, rgb, -3);
    EXPECT_EQ(std::memcmp(rgba, expected, 9), 0);
}

} // namespace
