/*
 * Checks the PNG loader against a direct libpng decode for each kind of colour data, then against
 * itself with an interlaced and a plain file of the same image. The table also fixes the bitmap
 * format expected for each kind. The last test cuts a good file at chosen places and changes
 * single bytes; none of these may give a bitmap, not even one that lacks just its final byte.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/assets/loaders/CBitmapLoaderPNG.h"
#include "framework/tests/assets/support/CImageFixtures.h"

namespace {

using namespace libzarn;
using namespace libzarn::test;

// One row of the table: how to build the file and which bitmap format the loader must choose for
// it.
struct SPngCase {
    const char* name;
    SPngDescription desc;
    ECOLOR_FORMAT format;
};

// With 13 pixels per row, the low bit depths end a row in the middle of a byte: 13 bits at depth 1
// and 52 bits at depth 4.
SPngDescription Png(int colorType, int bitDepth, bool bTransparency = false, bool bInterlaced = false, bool bSrgb = false,
              double gamma = 0)
{
    SPngDescription desc;
    desc.width = 13;
    desc.height = 9;
    desc.colorType = colorType;
    desc.bitDepth = bitDepth;
    desc.bTransparency = bTransparency;
    desc.bInterlaced = bInterlaced;
    desc.bSrgb = bSrgb;
    desc.gamma = gamma;
    return desc;
}

TEST(BitmapLoaderPNGTest, EachColourTypeDecodesAsPlainLibpngDoes)
{
    // Alpha in the file, whether a channel, a key colour or a transparent palette, calls for the
    // 32-bit format; everything else becomes 24-bit, grey and palette images included. The 16-bit
    // files are expected in the same 8-bit formats.
    const SPngCase cases[] = {
        {"rgb 8", Png(PNG_COLOR_TYPE_RGB, 8), ECF_R8G8B8},
        {"rgba 8", Png(PNG_COLOR_TYPE_RGB_ALPHA, 8), ECF_A8R8G8B8},
        {"rgb 16", Png(PNG_COLOR_TYPE_RGB, 16), ECF_R8G8B8},
        {"rgba 16", Png(PNG_COLOR_TYPE_RGB_ALPHA, 16), ECF_A8R8G8B8},
        {"rgb with a key colour", Png(PNG_COLOR_TYPE_RGB, 8, true), ECF_A8R8G8B8},
        {"grey 1", Png(PNG_COLOR_TYPE_GRAY, 1), ECF_R8G8B8},
        {"grey 4", Png(PNG_COLOR_TYPE_GRAY, 4), ECF_R8G8B8},
        {"grey 8", Png(PNG_COLOR_TYPE_GRAY, 8), ECF_R8G8B8},
        {"grey 16", Png(PNG_COLOR_TYPE_GRAY, 16), ECF_R8G8B8},
        {"grey with a key", Png(PNG_COLOR_TYPE_GRAY, 8, true), ECF_A8R8G8B8},
        {"grey alpha 8", Png(PNG_COLOR_TYPE_GRAY_ALPHA, 8), ECF_A8R8G8B8},
        {"grey alpha 16", Png(PNG_COLOR_TYPE_GRAY_ALPHA, 16), ECF_A8R8G8B8},
        {"palette 2", Png(PNG_COLOR_TYPE_PALETTE, 2), ECF_R8G8B8},
        {"palette 4", Png(PNG_COLOR_TYPE_PALETTE, 4), ECF_R8G8B8},
        {"palette 8", Png(PNG_COLOR_TYPE_PALETTE, 8), ECF_R8G8B8},
        {"palette 8 with transparency", Png(PNG_COLOR_TYPE_PALETTE, 8, true), ECF_A8R8G8B8},
        {"interlaced rgba", Png(PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true), ECF_A8R8G8B8},
        {"interlaced palette 4", Png(PNG_COLOR_TYPE_PALETTE, 4, false, true), ECF_R8G8B8},
        {"srgb chunk", Png(PNG_COLOR_TYPE_RGB, 8, false, false, true), ECF_R8G8B8},
        {"gamma 1.0 chunk", Png(PNG_COLOR_TYPE_RGB, 8, false, false, false, 1.0), ECF_R8G8B8},
    };
    auto upLoader = CreateBitmapLoaderPNG();
    for (const SPngCase& c : cases) {
        const Bytes png = CImageFixtures::MakePng(c.desc);
        const SDecoded bare = CImageFixtures::BarePngDecode(png);
        // An empty reference would mean that the direct decode failed, not the loader under test.
        ASSERT_FALSE(bare.pixels.empty()) << c.name;
        std::unique_ptr<IBitmap> upBitmap(upLoader->LoadImage(CImageFixtures::BlobOf(png)));
        ASSERT_TRUE(upBitmap) << c.name;
        EXPECT_EQ(upBitmap->GetColorFormat(), c.format) << c.name;
        EXPECT_EQ(upBitmap->GetDimension(), TSize<int>(c.desc.width, c.desc.height)) << c.name;
        EXPECT_EQ(CImageFixtures::PixelsOf(*upBitmap), bare.pixels) << c.name;
    }
}

TEST(BitmapLoaderPNGTest, InterlacedFileEqualsItsPlainTwin)
{
    auto upLoader = CreateBitmapLoaderPNG();
    SPngDescription plain = Png(PNG_COLOR_TYPE_RGB_ALPHA, 8);
    // Interlacing works on 8 x 8 tiles. 37 and 23 are not multiples of 8, so the passes also have
    // to deal with cut tiles at the right and bottom edges.
    plain.width = 37;
    plain.height = 23;
    SPngDescription interlaced = plain;
    interlaced.bInterlaced = true;
    std::unique_ptr<IBitmap> upPlain(upLoader->LoadImage(CImageFixtures::BlobOf(CImageFixtures::MakePng(plain))));
    std::unique_ptr<IBitmap> upInterlaced(upLoader->LoadImage(CImageFixtures::BlobOf(CImageFixtures::MakePng(interlaced))));
    ASSERT_TRUE(upPlain && upInterlaced);
    EXPECT_EQ(CImageFixtures::PixelsOf(*upInterlaced), CImageFixtures::PixelsOf(*upPlain));
}

TEST(BitmapLoaderPNGTest, ShortTruncatedAndDamagedDataGiveNoBitmap)
{
    auto upLoader = CreateBitmapLoaderPNG();
    const Bytes png = CImageFixtures::MakePng(Png(PNG_COLOR_TYPE_RGB, 8));
    // The cuts follow the file layout: 7 is inside the signature, 8 just after it, 20 inside IHDR
    // and 33 (8 + 25) just after IHDR. The closing IEND chunk is 12 bytes long, so dropping 13
    // also takes the last checksum byte of the chunk before it, while dropping 1 leaves all pixel
    // data in place.
    for (size_t keep : {size_t(0), size_t(7), size_t(8), size_t(20), size_t(33), png.size() / 2, png.size() - 13,
                        png.size() - 1}) {
        const Bytes cut(png.begin(), png.begin() + std::ptrdiff_t(keep));
        EXPECT_EQ(upLoader->LoadImage(CImageFixtures::BlobOf(cut)), nullptr) << keep << " of " << png.size() << " bytes";
    }
    Bytes damaged = png;
    // IHDR ends at 33 and the next length field takes 33 to 36, so byte 40 is the last letter of
    // that chunk's type. The checksum covers the type, and the length stays intact.
    damaged[40] ^= 0x5A;
    EXPECT_EQ(upLoader->LoadImage(CImageFixtures::BlobOf(damaged)), nullptr) << "a chunk with a wrong checksum";
    Bytes notPng = png;
    // Breaks the signature only; everything after it is still a good PNG.
    notPng[1] = 'Q';
    EXPECT_EQ(upLoader->LoadImage(CImageFixtures::BlobOf(notPng)), nullptr);
}

} // namespace
