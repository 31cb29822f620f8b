/*
 * Feeds the PNG, JPEG, BMP and DDS decoders small inputs whose headers claim huge images or
 * chunks, and expects no bitmap. Where the allocation watch is active, it also expects that no
 * single request reached 16 MiB, so a decoder that allocates first and refuses later fails the
 * test. The helpers forge such headers, and a closing test makes sure that images exactly at the
 * edge limit are still accepted.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "framework/assets/loaders/CBitmapLoaderBMP.h"
#include "framework/assets/loaders/CBitmapLoaderDDS.h"
#include "framework/assets/loaders/CBitmapLoaderJPG.h"
#include "framework/assets/loaders/CBitmapLoaderPNG.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/assets/support/CLargestAllocation.h"

namespace {

using namespace libzarn;
using namespace libzarn::test;

// 16 MiB: far above what the small inputs need and far below the sizes their headers claim.
constexpr size_t kLargeAllocation = size_t(16) << 20;

// Writes the high byte first, as PNG stores its numbers: 16384 (0x4000) becomes 00 00 40 00. The
// four bytes from the given position must already exist.
void PutBE32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// A PNG of the given size whose header is valid (checksums right) and whose image data is a few bytes.
Bytes PngHeaderClaiming(uint32_t width, uint32_t height, int colorType)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 0, 0, 0, 0, 0, 8, uint8_t(colorType), 0, 0, 0};
    // Four length bytes and four type bytes come first, so the width sits at 8 and the height at
    // 12.
    PutBE32(ihdr, 8, width);
    PutBE32(ihdr, 12, height);
    Bytes crc(4);
    // A PNG checksum covers the type and the data but not the length: 4 + 13 = 17 bytes from
    // offset 4. With a wrong one the file could be refused for its checksum before its size was
    // looked at.
    PutBE32(crc, 0, uint32_t(crc32(0, ihdr.data() + 4, 17)));
    png.insert(png.end(), ihdr.begin(), ihdr.end());
    png.insert(png.end(), crc.begin(), crc.end());
    // The image data is just the two-byte zlib header, so no pixel can be unpacked from it.
    const Bytes idat = {0, 0, 0, 2, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0, 0, 0, 0};
    png.insert(png.end(), idat.begin(), idat.end());
    return png;
}

// A small valid-header PNG followed by an ancillary chunk that claims far more bytes than follow.
Bytes PngWithLongChunk(const char* pszType, uint32_t length)
{
    Bytes png = PngHeaderClaiming(4, 4, 2);
    // Keeps the 8 signature bytes and the 25-byte IHDR chunk (4 + 4 + 13 + 4), dropping the image
    // data so that the long chunk comes next.
    png.resize(8 + 25);
    Bytes chunk = {0, 0, 0, 0, uint8_t(pszType[0]), uint8_t(pszType[1]), uint8_t(pszType[2]), uint8_t(pszType[3])};
    PutBE32(chunk, 0, length);
    png.insert(png.end(), chunk.begin(), chunk.end());
    png.insert(png.end(), 40, 'x');
    return png;
}

// A small JPEG whose frame header is patched to the size.
Bytes JpegClaiming(uint16_t width, uint16_t height)
{
    Bytes jpeg = CImageFixtures::MakeJpeg(16, 16, 3);
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        // FF C0 marks a baseline frame header. Two length bytes and one precision byte follow,
        // then the height at 5 and the width at 7, high byte first. The loop bound keeps offset 8
        // inside the data.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            break;
        }
    }
    return jpeg;
}

TEST(BitmapLoaderLimitsTest, OversizedAndTruncatedHeadersGiveNoBitmapWithoutALargeAllocation)
{
    const bool bWatching = CLargestAllocation::IsWatching();
    if (bWatching) {
        // The watch itself sees a large request.
        CLargestAllocation::Reset();
        // Calling through a volatile pointer keeps the compiler from removing the unused malloc
        // and free pair, which would leave the watch nothing to see.
        void* (*volatile pfnAllocate)(size_t) = std::malloc;
        std::free(pfnAllocate(kLargeAllocation * 2));
        ASSERT_GE(CLargestAllocation::Get(), kLargeAllocation * 2);
    }
    auto png = std::shared_ptr<IBitmapLoader>(CreateBitmapLoaderPNG());
    auto jpeg = std::shared_ptr<IBitmapLoader>(CreateBitmapLoaderJPG());
    auto bmp = std::shared_ptr<IBitmapLoader>(CreateBitmapLoaderBMP());
    // The lambdas hold the loaders by reference and build their input when called. Sizes are
    // claimed at four bytes per pixel for the 32-bit cases: 8192 x 8192 is 256 MiB, within the
    // edge limit, so such a file has to be refused for its missing data.
    struct SCase {
        const char* name;
        std::function<IBitmap*()> load;
    } const cases[] = {
        {"png edge above 16384", [&] { return png->LoadImage(CImageFixtures::BlobOf(PngHeaderClaiming(16385, 1, 2))); }},
        {"png 1 GiB", [&] { return png->LoadImage(CImageFixtures::BlobOf(PngHeaderClaiming(16384, 16384, 6))); }},
        {"png 64k x 64k", [&] { return png->LoadImage(CImageFixtures::BlobOf(PngHeaderClaiming(65536, 65536, 6))); }},
        {"png 256 MiB from a few bytes", [&] { return png->LoadImage(CImageFixtures::BlobOf(PngHeaderClaiming(8192, 8192, 6))); }},
        {"png text chunk claiming 656 MiB", [&] { return png->LoadImage(CImageFixtures::BlobOf(PngWithLongChunk("iTXt", 0x29000000))); }},
        {"png profile chunk claiming 2 GiB",
         [&] { return png->LoadImage(CImageFixtures::BlobOf(PngWithLongChunk("iCCP", 0x7FFFFFFF))); }},
        {"jpeg 16384 x 16384", [&] { return jpeg->LoadImage(CImageFixtures::BlobOf(JpegClaiming(16384, 16384))); }},
        {"jpeg 60000 wide", [&] { return jpeg->LoadImage(CImageFixtures::BlobOf(JpegClaiming(60000, 16))); }},
        {"jpeg 9000 x 9000 from a few bytes", [&] { return jpeg->LoadImage(CImageFixtures::BlobOf(JpegClaiming(9000, 9000))); }},
        {"bmp 1 GiB", [&] { return bmp->LoadImage(CImageFixtures::BlobOf(CImageFixtures::MakeBmp(16384, 16384, 32, 0, Bytes(64, 0)))); }},
        {"bmp run-length 8, 16384 x 8192 from a 58-byte file",
         [&] { return bmp->LoadImage(CImageFixtures::BlobOf(CImageFixtures::MakeBmp(16384, 8192, 8, 1, {0, 0, 0, 1}))); }},
        {"bmp run-length 4, 16384 x 8192 from a few runs",
         [&] { return bmp->LoadImage(CImageFixtures::BlobOf(CImageFixtures::MakeBmp(16384, 8192, 4, 2, Bytes(256, 0xFF), {0, 0}))); }},
        {"bmp rows beyond the data",
         [&] { return bmp->LoadImage(CImageFixtures::BlobOf(CImageFixtures::MakeBmp(8192, 8192, 24, 0, Bytes(4096, 0)))); }},
        {"dds 1 GiB",
         [&] {
             // Goes to the static decoder because the DDS loader does not decode bytes held in
             // memory.
             const Bytes dds = CImageFixtures::MakeDds(16384, 16384, nullptr, Bytes(64, 0));
             return CBitmapLoaderDDS::DecodeFileBytes(dds.data(), dds.size());
         }},
        {"dds blocks beyond the file",
         [&] {
             // 8192 x 8192 in DXT5 takes 2048 x 2048 blocks of 16 bytes, 64 MiB, against the 4096
             // bytes present.
             const Bytes dds = CImageFixtures::MakeDds(8192, 8192, "DXT5", Bytes(4096, 0));
             return CBitmapLoaderDDS::DecodeFileBytes(dds.data(), dds.size());
         }},
    };
    for (const SCase& c : cases) {
        // The reset has to come before each load, or the largest request of an earlier case would
        // count again. Building the input falls inside the measured span too, so inputs must stay
        // well below 16 MiB.
        CLargestAllocation::Reset();
        std::unique_ptr<IBitmap> upBitmap(c.load());
        EXPECT_FALSE(upBitmap) << c.name;
        if (bWatching) {
            EXPECT_LT(CLargestAllocation::Get(), kLargeAllocation) << c.name;
        }
    }
}

TEST(BitmapLoaderLimitsTest, ImagesAtTheLimitStillDecode)
{
    // 16384 x 4 RGBA: the widest edge allowed.
    SPngDescription desc;
    desc.width = 16384;
    desc.height = 4;
    desc.colorType = 6;
    std::unique_ptr<IBitmap> upBitmap(CreateBitmapLoaderPNG()->LoadImage(CImageFixtures::BlobOf(CImageFixtures::MakePng(desc))));
    ASSERT_TRUE(upBitmap);
    EXPECT_EQ(upBitmap->GetDimension(), TSize<int>(16384, 4));
    // One row of 16384 / 4 = 4096 blocks at 8 bytes each, exactly the data the header calls for.
    const Bytes dds = CImageFixtures::MakeDds(16384, 4, "DXT1", Bytes(4096 * 8, 0));
    std::unique_ptr<IBitmap> upDds(CBitmapLoaderDDS::DecodeFileBytes(dds.data(), dds.size()));
    EXPECT_TRUE(upDds);
}

} // namespace
