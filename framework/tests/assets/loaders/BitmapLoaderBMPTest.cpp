/*
 * Decodes BMP files built in memory and checks row order, padding, the pixel format for each bit
 * count, refused headers and both run-length decoders. Most tests go through Load, where a null
 * result means the file was refused. The run-length decoders are also called directly through
 * DecodeIndexes, whose colour table maps each index to itself so that the output shows which code
 * wrote which pixel. Bitmaps list their top row first while BMP data usually starts with the
 * bottom one, so expected pixels name the last file row first; DecodeIndexes turns its result back
 * into data order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "framework/assets/loaders/CBitmapLoaderBMP.h"
#include "framework/tests/assets/support/CImageFixtures.h"

namespace {

using namespace libzarn;
using namespace libzarn::test;

// For bitmaps of two bytes per pixel: gives one word for each pixel, top row first.
std::vector<uint16_t> Words(IBitmap& bitmap)
{
    std::vector<uint16_t> words(bitmap.GetImageDataSizeInBytes() / 2);
    std::memcpy(words.data(), bitmap.Lock(), words.size() * 2);
    return words;
}

// The loader hands back a raw pointer that the caller owns; wrapping it here frees the bitmap in
// each test, and a refused file becomes an empty pointer.
std::unique_ptr<IBitmap> Load(const Bytes& bmp)
{
    return std::unique_ptr<IBitmap>(CreateBitmapLoaderBMP()->LoadImage(CImageFixtures::BlobOf(bmp)));
}

TEST(BitmapLoaderBMPTest, TwentyFourBitRowsArePaddedBottomUpAndSwapped)
{
    // 3 x 2: rows of 9 bytes and 3 padding bytes; the first file row is the bottom one.
    const Bytes data = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0xEE, 0xEE, 0xEE,
                        10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE};
    auto upBitmap = Load(CImageFixtures::MakeBmp(3, 2, 24, 0, data));
    ASSERT_TRUE(upBitmap);
    EXPECT_EQ(upBitmap->GetColorFormat(), ECF_R8G8B8);
    // The row starting with 10 comes first and each triple is reversed, so 10, 11, 12 turns into
    // 12, 11, 10. No 0xEE may show up, or padding was read as pixels.
    EXPECT_EQ(CImageFixtures::PixelsOf(*upBitmap), (Bytes{12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
}

TEST(BitmapLoaderBMPTest, EachBitCountGivesItsFormat)
{
    // Palette entries are 0x00RRGGBB. In A1R5G5B5 with the alpha bit set, red becomes 0xFC00,
    // green 0x83E0 and blue 0x801F, stored low byte first. In the 4-bit case 0x01, 0x20 holds the
    // indexes 0, 1, 2, high nibble first, hence 00 FC, E0 83, 1F 80. An index without a palette
    // entry gives 0, with the alpha bit clear as well.
    const std::vector<uint32_t> palette = {0x00FF0000, 0x0000FF00, 0x000000FF};
    struct SCase {
        const char* name;
        Bytes bmp;
        ECOLOR_FORMAT format;
        Bytes pixels;
    } const cases[] = {
        {"1 bit", CImageFixtures::MakeBmp(10, 1, 1, 0, {0b10100000, 0b01000000, 0, 0}), ECF_L8,
         {0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"4 bit", CImageFixtures::MakeBmp(3, 1, 4, 0, {0x01, 0x20, 0, 0}, palette), ECF_A1R5G5B5,
         {0x00, 0xFC, 0xE0, 0x83, 0x1F, 0x80}},
        {"8 bit", CImageFixtures::MakeBmp(2, 1, 8, 0, {2, 1, 0, 0}, palette), ECF_A1R5G5B5, {0x1F, 0x80, 0xE0, 0x83}},
        {"8 bit, index beyond the palette", CImageFixtures::MakeBmp(2, 1, 8, 0, {9, 0, 0, 0}, palette), ECF_A1R5G5B5,
         {0, 0, 0x00, 0xFC}},
        {"8 bit without a palette stays zero", CImageFixtures::MakeBmp(2, 1, 8, 0, {2, 1, 0, 0}), ECF_A1R5G5B5,
         {0, 0, 0, 0}},
        {"8 bit, 108-byte header", CImageFixtures::MakeBmp(2, 1, 8, 0, {2, 1, 0, 0}, palette, 108), ECF_A1R5G5B5,
         {0x1F, 0x80, 0xE0, 0x83}},
        {"8 bit, 124-byte header", CImageFixtures::MakeBmp(2, 1, 8, 0, {2, 1, 0, 0}, palette, 124), ECF_A1R5G5B5,
         {0x1F, 0x80, 0xE0, 0x83}},
        {"16 bit words unchanged", CImageFixtures::MakeBmp(1, 2, 16, 0, {0x34, 0x12, 0, 0, 0x78, 0x56, 0, 0}),
         ECF_A1R5G5B5, {0x78, 0x56, 0x34, 0x12}},
        {"32 bit bytes unchanged", CImageFixtures::MakeBmp(1, 2, 32, 0, {1, 2, 3, 4, 5, 6, 7, 8}), ECF_A8R8G8B8,
         {5, 6, 7, 8, 1, 2, 3, 4}},
        {"top-down rows", CImageFixtures::MakeBmp(1, -2, 32, 0, {1, 2, 3, 4, 5, 6, 7, 8}), ECF_A8R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"last row without its padding", CImageFixtures::MakeBmp(1, 2, 24, 0, {1, 2, 3, 0, 4, 5, 6}), ECF_R8G8B8,
         {6, 5, 4, 3, 2, 1}},
    };
    for (const SCase& c : cases) {
        auto upBitmap = Load(c.bmp);
        ASSERT_TRUE(upBitmap) << c.name;
        EXPECT_EQ(upBitmap->GetColorFormat(), c.format) << c.name;
        EXPECT_EQ(CImageFixtures::PixelsOf(*upBitmap), c.pixels) << c.name;
    }
}

TEST(BitmapLoaderBMPTest, RefusedHeaders)
{
    Bytes shortFile = CImageFixtures::MakeBmp(1, 1, 24, 0, {1, 2, 3, 0});
    // One byte less than the 14-byte file header and the 40-byte info header need together.
    shortFile.resize(53);
    Bytes wrongSignature = CImageFixtures::MakeBmp(1, 1, 24, 0, {1, 2, 3, 0});
    wrongSignature[1] = 'A';
    Bytes offsetPastEnd = CImageFixtures::MakeBmp(1, 1, 24, 0, {1, 2, 3, 0});
    // Bytes 10 to 13 hold the offset of the pixel data; 0xF0 is 240, far beyond this tiny file.
    offsetPastEnd[10] = 0xF0;
    Bytes smallInfoHeader = CImageFixtures::MakeBmp(1, 1, 24, 0, {1, 2, 3, 0});
    // Byte 14 starts the info header's own size field.
    smallInfoHeader[14] = 12;
    // The fourth argument of MakeBmp is the compression: 1 is run-length 8, 2 is run-length 4 and
    // 3 is bit fields. Four rows of 4 pixels at 24 bits take 4 * 12 = 48 bytes, so 47 is one too
    // few. The 16385-pixel row comes with all its 16388 padded bytes, which leaves the edge limit
    // as the reason to refuse it. 16384 * 16384 * 4 bytes is exactly 1 GiB, with both edges still
    // allowed.
    struct SCase {
        const char* name;
        Bytes bmp;
    } const cases[] = {
        {"53 bytes", shortFile},
        {"signature", wrongSignature},
        {"bit fields", CImageFixtures::MakeBmp(1, 1, 32, 3, Bytes(4, 0))},
        {"2 bits per pixel", CImageFixtures::MakeBmp(4, 1, 2, 0, Bytes(4, 0))},
        {"width 0", CImageFixtures::MakeBmp(0, 1, 24, 0, Bytes(4, 0))},
        {"negative width", CImageFixtures::MakeBmp(-1, 1, 24, 0, Bytes(4, 0))},
        {"height 0", CImageFixtures::MakeBmp(1, 0, 24, 0, Bytes(4, 0))},
        {"top-down run-length", CImageFixtures::MakeBmp(2, -1, 8, 1, {2, 1, 0, 1}, {0})},
        {"run-length 8 with 4 bits", CImageFixtures::MakeBmp(2, 1, 4, 1, {2, 1, 0, 1}, {0})},
        {"rows beyond the data", CImageFixtures::MakeBmp(4, 4, 24, 0, Bytes(47, 0))},
        {"pixel data offset past the end", offsetPastEnd},
        {"info header of 12 bytes", smallInfoHeader},
        {"edge above 16384", CImageFixtures::MakeBmp(16385, 1, 8, 0, Bytes(16388, 0))},
        {"1 GiB of pixels", CImageFixtures::MakeBmp(16384, 16384, 32, 0, Bytes(64, 0))},
    };
    for (const SCase& c : cases)
        EXPECT_FALSE(Load(c.bmp)) << c.name;
}

using RleDecoder = void (*)(const uint8_t*, size_t, const CBitmapLoaderBMP::SRleImage&);

// Decodes into width x lines pixels whose colour is their palette index, listed from the data's first line (the
// bottom row) on; the pixels start as 0xFFFF so that unreached ones show.
std::vector<uint16_t> DecodeIndexes(RleDecoder pfnDecode, const Bytes& codes, size_t width, size_t lines,
                                    size_t stride)
{
    // Each colour equals its index, so the decoded words can be read as indexes directly.
    std::array<uint16_t, 256> colours{};
    std::iota(colours.begin(), colours.end(), uint16_t(0));
    // The buffer has no room for line padding: it holds width * lines pixels, even where the
    // stride is larger.
    std::vector<uint16_t> pixels(width * lines, 0xFFFF);
    CBitmapLoaderBMP::SRleImage image;
    image.pPixels = pixels.data();
    image.nWidth = width;
    image.nLines = lines;
    image.nStride = stride;
    image.pColours = colours.data();
    pfnDecode(codes.data(), codes.size(), image);
    std::vector<uint16_t> inDataOrder;
    for (size_t line = 0; line < lines; ++line) {
        const auto row = pixels.begin() + std::ptrdiff_t((lines - 1 - line) * width);
        inDataOrder.insert(inDataOrder.end(), row, row + std::ptrdiff_t(width));
    }
    return inDataOrder;
}

// Indexes end at 255, so this value cannot be mistaken for a decoded pixel.
constexpr uint16_t kUnreached = 0xFFFF;

TEST(BitmapLoaderBMPTest, RunLength8RunsEscapesAndBounds)
{
    constexpr uint16_t u = kUnreached;
    struct SCase {
        const char* name;
        Bytes codes;
        size_t width;
        size_t lines;
        size_t stride;
        std::vector<uint16_t> indexes;
    } const cases[] = {
        // A run, end of line, a delta, an odd literal run with its skip byte, then a run that would start past
        // the end and must write nothing.
        {"runs and escapes",
         {3, 0x11, 0, 0, 0, 2, 1, 1, 0, 3, 0xA, 0xB, 0xC, 0xEE, 2, 0x77, 0, 1, 5, 0x99},
         4,
         3,
         4,
         {0x11, 0x11, 0x11, u, u, u, u, u, u, 0xA, 0xB, 0xC}},
        {"no end-of-bitmap escape: stops at the end of the data and of the last line",
         {2, 0x55, 0, 0, 200, 0x66, 0, 2},
         4,
         2,
         4,
         {0x55, 0x55, u, u, 0x66, 0x66, 0x66, 0x66}},
        {"a literal run longer than the data copies what is there", {0, 6, 1, 2, 3}, 8, 1, 8, {1, 2, 3, u, u, u, u, u}},
        {"a run past the line's end goes on after its padding", {5, 7, 0, 1}, 3, 2, 4, {7, 7, 7, 7, u, u}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(DecodeIndexes(&CBitmapLoaderBMP::DecodeRle8, c.codes, c.width, c.lines, c.stride), c.indexes)
            << c.name;

    // Through the loader: 4 x 2 with a palette, bottom-up.
    const std::vector<uint32_t> palette = {0, 0x00FF0000};
    auto upBitmap = Load(CImageFixtures::MakeBmp(4, 2, 8, 1, {4, 1, 0, 0, 2, 0, 0, 1}, palette));
    ASSERT_TRUE(upBitmap);
    // The run of index 1 fills the bottom row, so it comes last here. The upper row gets two
    // pixels from a run of index 0 and two that no run reaches, and both read as opaque black,
    // 0x8000.
    EXPECT_EQ(Words(*upBitmap), (std::vector<uint16_t>{0x8000, 0x8000, 0x8000, 0x8000, 0xFC00, 0xFC00, 0xFC00, 0xFC00}))
        << "pixels the runs never reach are index 0";
    // Padded lines: 3 pixels wide, a run of 5 reaches the second line after one padding pixel.
    upBitmap = Load(CImageFixtures::MakeBmp(3, 2, 8, 1, {5, 1, 0, 1}, palette));
    ASSERT_TRUE(upBitmap);
    // Only the first pixel of the upper row is red: the fourth pixel of the run fell on the
    // padding and the fifth landed there.
    EXPECT_EQ(Words(*upBitmap), (std::vector<uint16_t>{0xFC00, 0x8000, 0x8000, 0xFC00, 0xFC00, 0xFC00}));
}

TEST(BitmapLoaderBMPTest, RunLength4NibblesLiteralSkipAndBounds)
{
    constexpr uint16_t u = kUnreached;
    // A literal run of 5 pixels in 3 bytes and one skip byte, then a run of 3 that starts on a low nibble and
    // alternates the run byte's nibbles from its high one.
    const Bytes codes = {0, 5, 0x12, 0x34, 0x50, 0xEE, 3, 0xAB, 0, 0, 2, 0xCD, 0, 1};
    // The low nibble of 0x50 is unused, and 0xEE only fills the literal up to an even number of
    // bytes. The run of 3 gives A, B, A and completes the line of 8; the end-of-line escape after
    // it must move on by one line, not two, so that C and D start the second line.
    EXPECT_EQ(DecodeIndexes(&CBitmapLoaderBMP::DecodeRle4, codes, 8, 2, 8),
              (std::vector<uint16_t>{1, 2, 3, 4, 5, 0xA, 0xB, 0xA, 0xC, 0xD, u, u, u, u, u, u}));

    // A delta of 3 pixels lands on a low nibble; runs stop at the end of the last line.
    const Bytes delta = {0, 2, 3, 0, 2, 0x9F, 255, 0x11};
    // Only the 9 of 0x9F still fits at pixel 3. Its F and the whole run of 255 fall past the end
    // and are dropped.
    EXPECT_EQ(DecodeIndexes(&CBitmapLoaderBMP::DecodeRle4, delta, 4, 1, 4), (std::vector<uint16_t>{u, u, u, 9}));

    auto upBitmap = Load(CImageFixtures::MakeBmp(2, 1, 4, 2, {2, 0x10, 0, 1}, {0, 0x000000FF}));
    ASSERT_TRUE(upBitmap);
    EXPECT_EQ(Words(*upBitmap), (std::vector<uint16_t>{0x801F, 0x8000}));
}

TEST(BitmapLoaderBMPTest, RunLengthImagesLargerThanTheirRunsCanCoverAreRefused)
{
    // A run covers at most 255 pixels for its 2 bytes: 4 bytes describe up to 510 pixels.
    const std::vector<uint32_t> palette = {0, 0x00FF0000};
    // Both formats have the same limit because a run's count is in pixels, whatever the bit depth:
    // 2 * 255 = 510 loads and 511 does not.
    const Bytes runs8 = {255, 1, 255, 1};
    const Bytes runs4 = {255, 0x11, 255, 0x11};
    EXPECT_TRUE(Load(CImageFixtures::MakeBmp(510, 1, 8, 1, runs8, palette)));
    EXPECT_TRUE(Load(CImageFixtures::MakeBmp(255, 2, 4, 2, runs4, palette)));
    EXPECT_FALSE(Load(CImageFixtures::MakeBmp(511, 1, 8, 1, runs8, palette)));
    EXPECT_FALSE(Load(CImageFixtures::MakeBmp(511, 1, 4, 2, runs4, palette)));
    // The declared image data size counts, not the bytes that happen to follow it.
    Bytes trailing = runs8;
    // 64 bytes could describe up to 32 * 255 = 8160 pixels, so the same 511 pixels are now
    // accepted.
    trailing.resize(64, 0);
    Bytes declaredShort = CImageFixtures::MakeBmp(511, 1, 8, 1, trailing, palette);
    EXPECT_TRUE(Load(declaredShort));
    // Byte 34 starts the header's image data size. Declaring 4 bytes brings the limit back to 510
    // pixels although the file still holds 64.
    declaredShort[34] = 4;
    EXPECT_FALSE(Load(declaredShort));
}

} // namespace
