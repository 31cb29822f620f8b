/*
 * Checks CBitmap byte by byte: buffer sizes per format, filling, channel swapping, buffer
 * ownership, and scaling or converting into caller memory. Each test builds its own bitmaps and
 * shares no state with the others, so they can run in any order. BitmapBytes and Word16 read
 * results back through Lock, while MakeGradient supplies a picture whose colours reveal which
 * source pixel landed where. The resize tests prefill their raw targets with a marker value, so an
 * unwanted write shows up as clearly as a missing one.
 */
#include "framework/assets/CBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace libzarn;

// Copies the whole buffer out, so the result can be compared after the bitmap has changed or gone.
// Rows carry no padding, so the bytes are the pixels in order.
std::vector<uint8_t> BitmapBytes(IBitmap& bitmap)
{
    const uint8_t* p = static_cast<const uint8_t*>(bitmap.Lock());
    std::vector<uint8_t> bytes(p, p + bitmap.GetImageDataSizeInBytes());
    bitmap.Unlock();
    return bytes;
}

// Index counts 16-bit pixels, so index 2 starts at byte 4. The memcpy avoids reading a byte buffer
// through a wider pointer type.
uint16_t Word16(IBitmap& bitmap, size_t index)
{
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(bitmap.Lock()) + 2 * index, 2);
    return v;
}

TEST(BitmapTest, SizesFollowTheFormatTable)
{
    struct SCase {
        ECOLOR_FORMAT format;
        // Zero marks a value that has no pixel size: pitch and data size are then 0 as well, and
        // Lock returns null.
        int bytes;
    } const cases[] = {{ECF_L8, 1},      {ECF_A8, 1},         {ECF_A1R5G5B5, 2},        {ECF_R5G6B5, 2},
                       {ECF_R8G8B8, 3},  {ECF_A8R8G8B8, 4},   {ECF_B8G8R8A8, 4},        {ECF_R16, 2},
                       {ECF_R16G16, 4},  {ECF_R16G16B16A16, 8}, {ECF_R32, 4},           {ECF_R32G32, 8},
                       {ECF_R32G32B32A32, 16}, {ECOLOR_FORMAT(13), 0}, {ECOLOR_FORMAT(200), 0}};
    for (const SCase& c : cases) {
        CBitmap bitmap(c.format, TSize<int>(5, 7));
        EXPECT_EQ(bitmap.GetBytesPerPixel(), c.bytes) << c.format;
        EXPECT_EQ(bitmap.GetBitsPerPixel(), c.bytes * 8) << c.format;
        // Rows are packed without rounding up: five pixels of ECF_R8G8B8 give a pitch of 15, not
        // 16, and seven such rows give 105 bytes.
        EXPECT_EQ(bitmap.GetPitch(), 5 * c.bytes) << c.format;
        EXPECT_EQ(bitmap.GetImageDataSizeInBytes(), uint32_t(35 * c.bytes)) << c.format;
        EXPECT_EQ(bitmap.Lock() != nullptr, c.bytes > 0) << c.format;
    }
    EXPECT_EQ(CBitmap(ECF_R8G8B8, TSize<int>(5, 7)).GetImageDataSizeInBytes(), 105u);
}

TEST(BitmapTest, FillWritesEachFormatsLayoutIncludingAnOddLastPixel)
{
    CBitmap a1(ECF_A1R5G5B5, TSize<int>(3, 1));
    // Alpha 0x80 sets the single alpha bit (0x8000) and red 0xFF becomes 31 << 10 (0x7C00),
    // together 0xFC00. With three pixels, a fill working in pairs would have one left over.
    a1.Fill(SColor(0x80, 0xFF, 0x00, 0x00));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Word16(a1, i), 0xFC00) << i;

    CBitmap rgb(ECF_R8G8B8, TSize<int>(2, 2));
    // The alpha 0x12 has no place in a three-byte pixel and is dropped; red comes first in memory.
    rgb.Fill(SColor(0x12, 0x11, 0x22, 0x33));
    const std::vector<uint8_t> filled = BitmapBytes(rgb);
    ASSERT_EQ(filled.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(filled[i], (std::vector<uint8_t>{0x11, 0x22, 0x33})[i % 3]) << i;

    CBitmap argb(ECF_A8R8G8B8, TSize<int>(1, 2));
    // The colour is stored as one 32-bit word, so a little-endian machine shows its lowest byte,
    // 0x11, first.
    argb.Fill(SColor(0x44332211u));
    EXPECT_EQ(BitmapBytes(argb), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44}));

    CBitmap alpha(ECF_A8, TSize<int>(3, 1));
    alpha.Fill(SColor(0x7F000000u));
    EXPECT_EQ(BitmapBytes(alpha), (std::vector<uint8_t>{0x7F, 0x7F, 0x7F}));

    // Fill writes nothing for these formats, so the zeros a new bitmap starts with must remain.
    for (ECOLOR_FORMAT untouched : {ECF_L8, ECF_R5G6B5, ECF_B8G8R8A8, ECF_R32G32B32A32}) {
        CBitmap bitmap(untouched, TSize<int>(2, 1));
        bitmap.Fill(SColor(0xFFFFFFFFu));
        EXPECT_EQ(BitmapBytes(bitmap), std::vector<uint8_t>(bitmap.GetImageDataSizeInBytes(), 0)) << untouched;
    }
}

TEST(BitmapTest, SwapRedBlueOnlyForThreeAndFourBytePixels)
{
    // Bytes 0 and 2 of each pixel trade places; green stays, as does the fourth byte of a
    // four-byte pixel.
    uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
    CBitmap three(ECF_R8G8B8, TSize<int>(2, 1), rgb, false, false);
    three.SwapRedBlue();
    EXPECT_EQ(BitmapBytes(three), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
    uint8_t argb[] = {1, 2, 3, 4};
    CBitmap four(ECF_A8R8G8B8, TSize<int>(1, 1), argb, false, false);
    four.SwapRedBlue();
    EXPECT_EQ(BitmapBytes(four), (std::vector<uint8_t>{3, 2, 1, 4}));
    for (ECOLOR_FORMAT format : {ECF_A8, ECF_A1R5G5B5}) {
        uint8_t pixels[] = {1, 2, 3, 4};
        // Four one-byte pixels or two two-byte pixels both take up exactly the four bytes of the
        // array.
        CBitmap other(format, TSize<int>(format == ECF_A8 ? 4 : 2, 1), pixels, false, false);
        other.SwapRedBlue();
        EXPECT_EQ(BitmapBytes(other), (std::vector<uint8_t>{1, 2, 3, 4})) << format;
    }
}

TEST(BitmapTest, BorrowedBufferOutlivesTheBitmapAndOwnedCopyIsIndependent)
{
    auto* pPixels = new uint8_t[4]{9, 8, 7, 6};
    {
        // The first flag makes the bitmap use the given pointer itself; the second, false here,
        // leaves freeing it to the caller.
        CBitmap borrowed(ECF_A8R8G8B8, TSize<int>(1, 1), pPixels, true, false);
        EXPECT_EQ(borrowed.Lock(), pPixels);
    }
    EXPECT_EQ(pPixels[0], 9) << "the caller's buffer is still alive (ASan would report a use after free)";
    // With the first flag false the pixels are copied, so deleting the source array below must not
    // change them.
    CBitmap copied(ECF_A8R8G8B8, TSize<int>(1, 1), pPixels, false, true);
    EXPECT_NE(copied.Lock(), pPixels);
    delete[] pPixels;
    EXPECT_EQ(BitmapBytes(copied), (std::vector<uint8_t>{9, 8, 7, 6}));
    // With both flags true the bitmap takes the array over; nothing here deletes it. It has to
    // come from new[].
    CBitmap owned(ECF_A8, TSize<int>(2, 1), new uint8_t[2]{1, 2}, true, true);
    EXPECT_EQ(BitmapBytes(owned), (std::vector<uint8_t>{1, 2}));
}

// A 100 x 50 picture whose pixel at (x, y) holds x in red and y in green.
std::unique_ptr<CBitmap> MakeGradient(ECOLOR_FORMAT format)
{
    auto upBitmap = std::make_unique<CBitmap>(format, TSize<int>(100, 50));
    CBitmap& bitmap = *upBitmap;
    uint8_t* p = static_cast<uint8_t*>(bitmap.Lock());
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            uint8_t* px = p + (y * 100 + x) * bitmap.GetBytesPerPixel();
            if (format == ECF_R8G8B8) {
                px[0] = uint8_t(x);
                px[1] = uint8_t(y);
                px[2] = 7;
            } else {
                // Alpha is opaque and blue is fixed at 7, so pixel (99, 49) reads 0xFF633107: 99
                // is 0x63 and 49 is 0x31.
                const uint32_t word = 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 7u;
                std::memcpy(px, &word, 4);
            }
        }
    }
    return upBitmap;
}

TEST(BitmapTest, ResizeForTextureCopiesIntoTheCornerOfALargerTargetAndLeavesTheRest)
{
    auto upSource = MakeGradient(ECF_A8R8G8B8);
    CBitmap& source = *upSource;
    std::vector<uint32_t> target(256 * 256, 0xDEADBEEFu);
    // A pitch of 0 means packed rows, here 256 words each. The target is larger in both
    // directions, so the picture is copied unscaled.
    source.ResizeForTexture(target.data(), 256, 256, ECF_A8R8G8B8, 0);
    EXPECT_EQ(target[0], 0xFF000007u);
    EXPECT_EQ(target[49 * 256 + 99], 0xFF633107u);
    // The first word right of the picture and, next, the first one below it must still hold the
    // marker.
    EXPECT_EQ(target[49 * 256 + 100], 0xDEADBEEFu);
    EXPECT_EQ(target[50 * 256], 0xDEADBEEFu);
}

TEST(BitmapTest, ResizeForTextureSamplesEverySecondPixelWhenHalving)
{
    auto upSource = MakeGradient(ECF_A8R8G8B8);
    CBitmap& source = *upSource;
    // Halving both sides makes target pixel (x, y) take source pixel (2x, 2y) as it is, without
    // blending neighbours.
    CBitmap target(ECF_A8R8G8B8, TSize<int>(50, 25));
    source.ResizeForTexture(&target);
    const uint32_t* p = static_cast<const uint32_t*>(target.Lock());
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(p[y * 50 + x], 0xFF000000u | (uint32_t(2 * x) << 16) | (uint32_t(2 * y) << 8) | 7u)
                << x << "," << y;
}

TEST(BitmapTest, ResizeForTextureConvertsFormatsAndKeepsAPaddedPitch)
{
    auto upSource = MakeGradient(ECF_R8G8B8);
    CBitmap& source = *upSource;
    // Same size, other format: every pixel converted; rows 8 bytes longer than needed keep their tail.
    const unsigned pitch = 100 * 4 + 8;
    std::vector<uint8_t> target(size_t(pitch) * 50, 0xAB);
    source.ResizeForTexture(target.data(), 100, 50, ECF_A8R8G8B8, pitch);
    uint32_t word;
    std::memcpy(&word, target.data() + 49 * pitch + 99 * 4, 4);
    EXPECT_EQ(word, 0xFF633107u);
    // A row's pixels end at byte 400 of its 408, so this is the first byte of the last row's tail.
    EXPECT_EQ(target[49 * pitch + 400], 0xAB);

    // Same size and format with a longer row: rows copied, the rest of each row zeroed.
    std::vector<uint8_t> same(size_t(pitch) * 50, 0xAB);
    auto upArgb = MakeGradient(ECF_A8R8G8B8);
    CBitmap& argb = *upArgb;
    argb.ResizeForTexture(same.data(), 100, 50, ECF_A8R8G8B8, pitch);
    EXPECT_EQ(same[pitch - 1], 0);
    // Row 1 begins one full pitch in, at byte 408, and its first pixel has x = 0 and y = 1.
    std::memcpy(&word, same.data() + pitch, 4);
    EXPECT_EQ(word, 0xFF000107u);
}

TEST(BitmapTest, ResizeForTextureRefusesWhatItCannotDoSafely)
{
    auto upSource = MakeGradient(ECF_A8R8G8B8);
    CBitmap& source = *upSource;
    // All the refused calls share this buffer, so the single comparison after them catches a write
    // by any one of them.
    std::vector<uint8_t> target(64 * 64 * 4, 0x11);
    source.ResizeForTexture(nullptr, 64, 64, ECF_A8R8G8B8, 0);
    source.ResizeForTexture(target.data(), 0, 64, ECF_A8R8G8B8, 0);
    // A row length shorter than a row would overlap the rows and run past the buffer.
    source.ResizeForTexture(target.data(), 64, 64, ECF_A8R8G8B8, 64 * 4 - 1);
    // The converter has no pair for grey or alpha bitmaps, so scaling them writes nothing.
    CBitmap grey(ECF_L8, TSize<int>(100, 50));
    grey.Fill(SColor(0xFFFFFFFFu));
    // The size differs from the source's, so this has to scale rather than copy rows.
    grey.ResizeForTexture(target.data(), 50, 25, ECF_L8, 0);
    source.ResizeForTexture(target.data(), 64, 64, ECF_B8G8R8A8, 0);
    EXPECT_EQ(target, std::vector<uint8_t>(64 * 64 * 4, 0x11));
    // A target of the same size is left alone by the bitmap form, whatever its format.
    CBitmap sameSize(ECF_R8G8B8, TSize<int>(100, 50));
    source.ResizeForTexture(&sameSize);
    EXPECT_EQ(BitmapBytes(sameSize), std::vector<uint8_t>(100 * 50 * 3, 0));
    source.ResizeForTexture(static_cast<IBitmap*>(nullptr));
}

TEST(BitmapTest, UpscalingFarReadsOnlyInsideTheSource)
{
    // Accumulating a float step per column drifts past the last column for wide targets; under ASan a read past
    // the source row end of the last row would be reported.
    CBitmap source(ECF_R8G8B8, TSize<int>(3, 1));
    // The bytes 1 to 9 make three distinct pixels: 010203, 040506 and 070809.
    uint8_t* p = static_cast<uint8_t*>(source.Lock());
    for (int i = 0; i < 9; ++i)
        p[i] = uint8_t(i + 1);
    std::vector<uint32_t> target(8191 * 2);
    source.ResizeForTexture(target.data(), 8191, 2, ECF_A8R8G8B8, 0);
    EXPECT_EQ(target[0], 0xFF010203u);
    EXPECT_EQ(target[8190], 0xFF070809u);
    // In the second row, which repeats the only source row, column 2730 maps to 2730 * 3 / 8191,
    // just under 1, so pixel 0; column 2731 lands just over 1, so pixel 1.
    EXPECT_EQ(target[8191 + 2730], 0xFF010203u);
    EXPECT_EQ(target[8191 + 2731], 0xFF040506u);
}

TEST(BitmapTest, ConvertRgbToRgbaAppendsOpaqueAlpha)
{
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
    uint8_t rgba[9] = {};
    // Two pixels fill eight bytes; the ninth is a guard that must keep its value.
    rgba[8] = 0x55;
    CBitmap::convert_rgb_to_rgba(rgba, rgb, 2);
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 9), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 0x55}));
    // A count of zero or below converts nothing, so the first byte keeps the 1 from the call
    // above.
    CBitmap::convert_rgb_to_rgba(rgba, rgb, 0);
    CBitmap::convert_rgb_to_rgba(rgba, rgb, -3);
    EXPECT_EQ(rgba[0], 1);
}

} // namespace
