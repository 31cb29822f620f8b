/*
 * Compares the JPEG loader with a direct libjpeg decode of the same generated bytes, so RGB, grey
 * and progressive images must match exactly. CMYK has no such direct counterpart: its conversion
 * to RGB is recomputed from the bare four-channel decode and also checked on single pixels. The
 * last test separates input that gives no bitmap from a cut scan that still does.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/assets/loaders/CBitmapLoaderJPG.h"
#include "framework/tests/assets/support/CImageFixtures.h"

namespace {

using namespace libzarn;
using namespace libzarn::test;

TEST(BitmapLoaderJPGTest, RgbGreyAndProgressiveDecodeAsPlainLibjpegDoes)
{
    // 33 x 17 and 1 x 1 do not fill whole 8 x 8 blocks, so the cropping at the right and bottom
    // edges is covered too. Grey images are expected as three-channel pixels like the others.
    struct SCase {
        const char* name;
        int width, height, components;
        bool bProgressive;
    } const cases[] = {
        {"rgb", 33, 17, 3, false},
        {"grey", 16, 16, 1, false},
        {"progressive rgb", 40, 24, 3, true},
        {"one pixel", 1, 1, 3, false},
    };
    auto upLoader = CreateBitmapLoaderJPG();
    for (const SCase& c : cases) {
        const Bytes jpeg = CImageFixtures::MakeJpeg(c.width, c.height, c.components, 85, c.bProgressive);
        const SDecoded bare = CImageFixtures::BareJpegDecode(jpeg, false);
        std::unique_ptr<IBitmap> upBitmap(upLoader->LoadImage(CImageFixtures::BlobOf(jpeg)));
        ASSERT_TRUE(upBitmap) << c.name;
        EXPECT_EQ(upBitmap->GetColorFormat(), ECF_R8G8B8) << c.name;
        EXPECT_EQ(upBitmap->GetDimension(), TSize<int>(c.width, c.height)) << c.name;
        EXPECT_EQ(CImageFixtures::PixelsOf(*upBitmap), bare.pixels) << c.name;
    }
}

TEST(BitmapLoaderJPGTest, CmykScalesEachChannelByBlackInItsOwnPlace)
{
    const Bytes jpeg = CImageFixtures::MakeJpeg(24, 16, 4);
    const SDecoded cmyk = CImageFixtures::BareJpegDecode(jpeg, true);
    ASSERT_EQ(cmyk.channels, 4);
    std::unique_ptr<IBitmap> upBitmap(CreateBitmapLoaderJPG()->LoadImage(CImageFixtures::BlobOf(jpeg)));
    ASSERT_TRUE(upBitmap);
    EXPECT_EQ(upBitmap->GetColorFormat(), ECF_R8G8B8);
    const Bytes rgb = CImageFixtures::PixelsOf(*upBitmap);
    ASSERT_EQ(rgb.size(), size_t(24 * 16 * 3));
    // The black value scales each channel with the division rounding down. ASSERT stops at the
    // first wrong value instead of reporting up to 1152 of them.
    for (size_t i = 0; i < size_t(24 * 16); ++i) {
        const unsigned k = cmyk.pixels[4 * i + 3];
        for (size_t c = 0; c < 3; ++c)
            ASSERT_EQ(rgb[3 * i + c], cmyk.pixels[4 * i + c] * k / 255) << "pixel " << i << " channel " << c;
    }
}

TEST(BitmapLoaderJPGTest, CmykValues)
{
    // A black value of 255 leaves the channels as they are and 0 gives black. The last case pins
    // the rounding: 1 * 254 / 255 is 0 and 2 * 254 / 255 is 1.
    struct SCase {
        Bytes cmyk;
        Bytes rgb;
    } const cases[] = {
        {{255, 0, 0, 128}, {128, 0, 0}},
        {{0, 0, 255, 255}, {0, 0, 255}},
        {{255, 255, 255, 0}, {0, 0, 0}},
        {{200, 100, 50, 255}, {200, 100, 50}},
        {{1, 2, 3, 254}, {0, 1, 2}},
    };
    for (const SCase& c : cases) {
        // The conversion works in place on four bytes per pixel, hence the copy of the const case;
        // only the first three bytes of the result are compared.
        Bytes pixels = c.cmyk;
        CBitmapLoaderJPG::ConvertCmykToRgb(pixels.data(), 1);
        EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 3), c.rgb);
    }
}

TEST(BitmapLoaderJPGTest, BadDataGivesNoBitmapAndTruncatedDataDecodesAsFarAsItGoes)
{
    auto upLoader = CreateBitmapLoaderJPG();
    const Bytes jpeg = CImageFixtures::MakeJpeg(64, 64, 3);
    EXPECT_EQ(upLoader->LoadImage(CKtvBlob()), nullptr);
    EXPECT_EQ(upLoader->LoadImage(CImageFixtures::BlobOf(CImageFixtures::MakePng({}))), nullptr);
    EXPECT_EQ(upLoader->LoadImage(CImageFixtures::BlobOf(Bytes(jpeg.begin(), jpeg.begin() + 100))), nullptr) << "ends in the headers";
    // Three quarters of the file reaches past the headers into the compressed pixels, so the size
    // is already known and the bitmap keeps its full 64 x 64 dimension.
    std::unique_ptr<IBitmap> upHalf(upLoader->LoadImage(CImageFixtures::BlobOf(Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() * 3 / 4))));
    ASSERT_TRUE(upHalf) << "ends in the scan";
    EXPECT_EQ(upHalf->GetDimension(), TSize<int>(64, 64));
}

} // namespace
