/*
 * Tests DDS decoding at two levels. The block tests hand single compressed blocks straight to the
 * static decoders and read back four bytes per pixel, so a wrong palette entry or alpha step shows
 * up at its pixel. The fixture tests write whole files to a temporary folder and load them through
 * the loader, which covers what surrounds the blocks: header checks, sizes that are not multiples
 * of four, uncompressed pixels and data shorter than the header promises. Expected values are
 * literals in the tests, not the output of a second decoder.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "framework/assets/CBitmap.h"
#include "framework/assets/loaders/CBitmapLoaderDDS.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/assets/support/CTempFolder.h"

namespace {

using namespace libzarn;
using namespace libzarn::test;

using Pixel = std::array<uint8_t, 4>;

// The index counts pixels, not bytes, and the result is in memory order: red, green, blue, alpha,
// as the red 0xF800 block decoding to 255, 0, 0, 255 shows.
Pixel At(const uint8_t* pPixels, int index)
{
    return Pixel{pPixels[4 * index], pPixels[4 * index + 1], pPixels[4 * index + 2], pPixels[4 * index + 3]};
}

// A colour block: colour 0, colour 1 and the index byte of each row.
Bytes ColorBlock(uint16_t c0, uint16_t c1, uint8_t row0, uint8_t row1 = 0, uint8_t row2 = 0, uint8_t row3 = 0)
{
    // Both colours are stored low byte first, so 0xF800 becomes 00 F8.
    return Bytes{uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), row0, row1, row2, row3};
}

// Indexes are read from the low bits up: 0b11100100 gives pixels 0 to 3 the indexes 0, 1, 2, 3.
// When colour 0 is the larger number, index 2 is two thirds colour 0 (255 * 2 / 3 = 170) and index
// 3 one third (85). Otherwise, equality included, index 2 is the mean (255 / 2 = 127) and index 3
// has alpha 0, expected here with the colour 0, 255, 255 and not black.
TEST(BitmapLoaderDDSTest, ColourBlocks)
{
    struct SCase {
        const char* name;
        Bytes block;
        Pixel pixels[4]; // the first row
    } const cases[] = {
        {"four colours", ColorBlock(0xF800, 0x001F, 0b11100100),
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}},
        {"equal colours: three and transparent", ColorBlock(0x001F, 0x001F, 0b11100100),
         {{0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 255, 255, 0}}},
        {"colour 0 below colour 1", ColorBlock(0x001F, 0xF800, 0b00001011),
         {{0, 255, 255, 0}, {127, 0, 127, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}}},
        {"green expands", ColorBlock(0x07E0, 0x0000, 0b00000100),
         {{0, 255, 0, 255}, {0, 0, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}}},
    };
    for (const SCase& c : cases) {
        // A block decodes to 16 pixels of four bytes, so the decoder needs all 64 bytes even
        // though only the first row is compared.
        uint8_t pixels[64] = {};
        CBitmapLoaderDDS::DecodeBlockDXT1(c.block.data(), pixels);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(At(pixels, i), c.pixels[i]) << c.name << " pixel " << i;
    }
}

// The low nibble comes first: 0x10, 0xF2 are the alphas 0, 1, 2, 15, which times 17 give 0, 17,
// 34, 255. The colour half is white throughout, so only alpha can differ.
TEST(BitmapLoaderDDSTest, AlphaBlocks)
{
    // Explicit alpha: 4 bits per pixel times 17.
    Bytes dxt3 = {0x10, 0xF2, 0, 0, 0, 0, 0, 0};
    const Bytes white = ColorBlock(0xFFFF, 0x0000, 0);
    dxt3.insert(dxt3.end(), white.begin(), white.end());
    uint8_t pixels[64] = {};
    CBitmapLoaderDDS::DecodeBlockDXT3(dxt3.data(), pixels);
    EXPECT_EQ(At(pixels, 0), (Pixel{255, 255, 255, 0}));
    EXPECT_EQ(At(pixels, 1), (Pixel{255, 255, 255, 17}));
    EXPECT_EQ(At(pixels, 2), (Pixel{255, 255, 255, 34}));
    EXPECT_EQ(At(pixels, 3), (Pixel{255, 255, 255, 255}));

    // Interpolated alpha: pixels 0 to 7 take the indexes 0 to 7.
    uint64_t bits = 0;
    // Three bits per index, pixel 0 lowest. Eight indexes fill 24 of the 48 bits, and the zeros
    // above them give pixels 8 to 15 index 0, which is the first alpha.
    for (int k = 0; k < 8; ++k)
        bits |= uint64_t(k) << (3 * k);
    // A larger first alpha selects steps of sevenths, rounded down: index 2 is 6 * 255 / 7 = 218.
    // Otherwise the steps are fifths (255 / 5 = 51) and indexes 6 and 7 mean 0 and 255. Equal
    // alphas take the second form, hence the 0 and 255 after six times 100.
    struct SCase {
        uint8_t a0, a1;
        uint8_t alphas[8];
    } const cases[] = {
        {255, 0, {255, 0, 218, 182, 145, 109, 72, 36}},
        {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
        {100, 100, {100, 100, 100, 100, 100, 100, 0, 255}},
    };
    for (const SCase& c : cases) {
        Bytes dxt5 = {c.a0, c.a1};
        for (int i = 0; i < 6; ++i)
            dxt5.push_back(uint8_t(bits >> (8 * i)));
        dxt5.insert(dxt5.end(), white.begin(), white.end());
        CBitmapLoaderDDS::DecodeBlockDXT5(dxt5.data(), pixels);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(pixels[4 * k + 3], c.alphas[k]) << int(c.a0) << "/" << int(c.a1) << " index " << k;
        EXPECT_EQ(pixels[4 * 8 + 3], c.a0) << "pixels 8 to 15 use the second 24 bits";
    }
}

class BitmapLoaderDDSFileTest : public ::testing::Test {
protected:
    // Every call writes the same file name, so a later load replaces the earlier file. The caller
    // owns the returned bitmap; a refused file gives an empty pointer.
    std::unique_ptr<IBitmap> Load(const Bytes& dds)
    {
        return std::unique_ptr<IBitmap>(m_upLoader->LoadImage(CImageFixtures::WriteFile(m_folder.Path("t.dds"), dds)));
    }

    std::unique_ptr<IBitmapLoader> m_upLoader = CreateBitmapLoaderDDS();
    CTempFolder m_folder;
};

TEST_F(BitmapLoaderDDSFileTest, WholeBlocksOnlyAndRawPixelsUnchanged)
{
    // 6 x 6 DXT5: one block of opaque white; columns and rows 4 and 5 stay zero.
    Bytes block = {255, 255, 0, 0, 0, 0, 0, 0};
    const Bytes white = ColorBlock(0xFFFF, 0x0000, 0);
    block.insert(block.end(), white.begin(), white.end());
    auto upBitmap = Load(CImageFixtures::MakeDds(6, 6, "DXT5", block));
    ASSERT_TRUE(upBitmap);
    EXPECT_EQ(upBitmap->GetColorFormat(), ECF_A8R8G8B8);
    const uint8_t* p = static_cast<const uint8_t*>(upBitmap->Lock());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(p, y * 6 + x), (x < 4 && y < 4 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0}))
                << x << "," << y;

    // Without a four-character code the data is plain 32-bit pixels: 2 x 1 x 4 = 8 bytes, expected
    // back in the same order.
    auto upRaw = Load(CImageFixtures::MakeDds(2, 1, nullptr, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(upRaw);
    const uint8_t* r = static_cast<const uint8_t*>(upRaw->Lock());
    EXPECT_EQ(Bytes(r, r + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

    auto upSmall = Load(CImageFixtures::MakeDds(3, 3, "DXT1", {}));
    ASSERT_TRUE(upSmall) << "below one block: an all-zero bitmap";
    const uint8_t* z = static_cast<const uint8_t*>(upSmall->Lock());
    EXPECT_EQ(Bytes(z, z + 36), Bytes(36, 0));

    // DXT2 and DXT4 decode as DXT3 and DXT5.
    EXPECT_TRUE(Load(CImageFixtures::MakeDds(4, 4, "DXT2", Bytes(16, 0))));
    EXPECT_TRUE(Load(CImageFixtures::MakeDds(4, 4, "DXT4", Bytes(16, 0))));
}

TEST_F(BitmapLoaderDDSFileTest, RefusedFiles)
{
    Bytes wrongHeaderSize = CImageFixtures::MakeDds(4, 4, "DXT1", Bytes(8, 0));
    // Byte 4 is the low byte of the header size that follows the four magic bytes; a DDS header
    // states 124 there.
    wrongHeaderSize[4] = 123;
    Bytes wrongMagic = CImageFixtures::MakeDds(4, 4, "DXT1", Bytes(8, 0));
    wrongMagic[3] = 'X';
    Bytes headerOnly = CImageFixtures::MakeDds(4, 4, "DXT1", {});
    // Magic and header take 4 + 124 = 128 bytes, so 100 bytes end inside the header.
    headerOnly.resize(100);
    // The short cases miss by a single byte: 8 x 8 DXT1 needs four blocks of 8 bytes and gets 31,
    // and 4 x 4 raw needs 64 and gets 63. 16384 x 16384 keeps both edges within the limit but
    // comes to 2^30 bytes at four per pixel.
    struct SCase {
        const char* name;
        Bytes dds;
    } const cases[] = {
        {"ATI2", CImageFixtures::MakeDds(4, 4, "ATI2", Bytes(16, 0))},
        {"header size", wrongHeaderSize},
        {"magic", wrongMagic},
        {"blocks beyond the file", CImageFixtures::MakeDds(8, 8, "DXT1", Bytes(31, 0))},
        {"raw pixels beyond the file", CImageFixtures::MakeDds(4, 4, nullptr, Bytes(63, 0))},
        {"width 0", CImageFixtures::MakeDds(0, 4, nullptr, Bytes(64, 0))},
        {"edge above 16384", CImageFixtures::MakeDds(16385, 1, nullptr, Bytes(64, 0))},
        {"1 GiB", CImageFixtures::MakeDds(16384, 16384, nullptr, Bytes(64, 0))},
        {"header only", headerOnly},
        {"empty", Bytes()},
    };
    for (const SCase& c : cases)
        EXPECT_FALSE(Load(c.dds)) << c.name;
    CKtvBlob blob;
    blob.m_vecData = CImageFixtures::MakeDds(4, 4, nullptr, Bytes(64, 0));
    EXPECT_EQ(m_upLoader->LoadImage(blob), nullptr) << "bytes in memory are never decoded";
    EXPECT_TRUE(Load(blob.m_vecData)) << "the same bytes from a file are";
}

} // namespace
