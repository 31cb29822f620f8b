#include "framework/assets/CColorConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using libzarn::CColorConverter;
using namespace libzarn;

using Bytes = std::vector<uint8_t>;

Bytes Le(uint32_t v, int n)
{
    Bytes b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        b[size_t(i)] = uint8_t(v >> (8 * i));
    return b;
}

// One pixel through a run function: input bytes, expected output bytes.
struct SRunCase {
    const char* name;
    CColorConverter::RunFunction pfn;
    Bytes in;
    Bytes out;
};

TEST(ColorConverterTest, PixelRunValues)
{
    const SRunCase cases[] = {
        {"A1R5G5B5toA8R8G8B8 opaque", CColorConverter::convert_A1R5G5B5toA8R8G8B8, Le(0xFFFF, 2), Le(0xFFFFFFFF, 4)},
        {"A1R5G5B5toA8R8G8B8 clear", CColorConverter::convert_A1R5G5B5toA8R8G8B8, Le(0x7FFF, 2), Le(0x00FFFFFF, 4)},
        {"A1R5G5B5toA8R8G8B8 fill", CColorConverter::convert_A1R5G5B5toA8R8G8B8, Le(0x8421, 2), Le(0xFF080808, 4)},
        {"A1R5G5B5toR8G8B8", CColorConverter::convert_A1R5G5B5toR8G8B8, Le(0x7FFF, 2), {0xF8, 0xF8, 0xF8}},
        {"A1R5G5B5toR8G8B8 order", CColorConverter::convert_A1R5G5B5toR8G8B8, Le(0x7C00, 2), {0xF8, 0, 0}},
        {"A1R5G5B5toB8G8R8", CColorConverter::convert_A1R5G5B5toB8G8R8, Le(0x7C00, 2), {0, 0, 0xF8}},
        {"A1R5G5B5toA1R5G5B5", CColorConverter::convert_A1R5G5B5toA1R5G5B5, Le(0x1234, 2), Le(0x1234, 2)},
        {"A1R5G5B5toR5G6B5", CColorConverter::convert_A1R5G5B5toR5G6B5, Le(0xFFFF, 2), Le(0xFFDF, 2)},
        {"R5G6B5toA8R8G8B8", CColorConverter::convert_R5G6B5toA8R8G8B8, Le(0xFFFF, 2), Le(0xFFF8FCF8, 4)},
        {"R5G6B5toR8G8B8", CColorConverter::convert_R5G6B5toR8G8B8, Le(0xF800, 2), {0xF8, 0, 0}},
        {"R5G6B5toB8G8R8", CColorConverter::convert_R5G6B5toB8G8R8, Le(0x07E0, 2), {0, 0xFC, 0}},
        {"R5G6B5toA1R5G5B5", CColorConverter::convert_R5G6B5toA1R5G5B5, Le(0xFFFF, 2), Le(0xFFFF, 2)},
        {"R5G6B5toA1R5G5B5 green", CColorConverter::convert_R5G6B5toA1R5G5B5, Le(0x0020, 2), Le(0x8000, 2)},
        {"R5G6B5toR5G6B5", CColorConverter::convert_R5G6B5toR5G6B5, Le(0xBEEF, 2), Le(0xBEEF, 2)},
        {"A8R8G8B8toA1R5G5B5", CColorConverter::convert_A8R8G8B8toA1R5G5B5, Le(0x7FFFFFFF, 4), Le(0x7FFF, 2)},
        {"A8R8G8B8toA1R5G5B5 alpha", CColorConverter::convert_A8R8G8B8toA1R5G5B5, Le(0x80FF0000, 4), Le(0xFC00, 2)},
        {"A8R8G8B8toR3G3B2", CColorConverter::convert_A8R8G8B8toR3G3B2, Le(0xFF204080, 4), {0x2A}},
        {"A8R8G8B8toR5G6B5", CColorConverter::convert_A8R8G8B8toR5G6B5, Le(0xFFFF8040, 4), Le(0xFC08, 2)},
        {"A8R8G8B8toR8G8B8", CColorConverter::convert_A8R8G8B8toR8G8B8, Le(0x44112233, 4), {0x11, 0x22, 0x33}},
        {"A8R8G8B8toB8G8R8", CColorConverter::convert_A8R8G8B8toB8G8R8, Le(0x44112233, 4), {0x33, 0x22, 0x11}},
        {"A8R8G8B8toA8R8G8B8", CColorConverter::convert_A8R8G8B8toA8R8G8B8, Le(0x44112233, 4), Le(0x44112233, 4)},
        {"R8G8B8toA8R8G8B8", CColorConverter::convert_R8G8B8toA8R8G8B8, {0x11, 0x22, 0x33}, Le(0xFF112233, 4)},
        {"R8G8B8toA1R5G5B5", CColorConverter::convert_R8G8B8toA1R5G5B5, {0xFF, 0, 0x08}, Le(0xFC01, 2)},
        {"R8G8B8toR5G6B5", CColorConverter::convert_R8G8B8toR5G6B5, {0, 0xFF, 0}, Le(0x07E0, 2)},
        {"R8G8B8toR8G8B8", CColorConverter::convert_R8G8B8toR8G8B8, {1, 2, 3}, {1, 2, 3}},
        {"B8G8R8toA8R8G8B8", CColorConverter::convert_B8G8R8toA8R8G8B8, {0x33, 0x22, 0x11}, Le(0xFF112233, 4)},
        {"B8G8R8A8toA8R8G8B8", CColorConverter::convert_B8G8R8A8toA8R8G8B8, {1, 2, 3, 4}, {4, 3, 2, 1}},
    };
    for (const SRunCase& c : cases) {
        Bytes out(c.out.size() + 1, 0xEE);
        c.pfn(c.in.data(), 1, out.data());
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.out) << c.name;
        EXPECT_EQ(out.back(), 0xEE) << c.name << " wrote past one pixel";
        Bytes untouched(c.out.size(), 0xEE);
        c.pfn(c.in.data(), 0, untouched.data());
        c.pfn(c.in.data(), -1, untouched.data());
        EXPECT_EQ(untouched, Bytes(c.out.size(), 0xEE)) << c.name;
    }
}

TEST(ColorConverterTest, ViaFormatCoversTheSixteenPairsAndNothingElse)
{
    const ECOLOR_FORMAT handled[] = {ECF_A1R5G5B5, ECF_R5G6B5, ECF_R8G8B8, ECF_A8R8G8B8};
    const Bytes white[] = {Le(0xFFFF, 2), Le(0xFFFF, 2), {0xFF, 0xFF, 0xFF}, Le(0xFFFFFFFF, 4)};
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            Bytes out(4, 0);
            CColorConverter::convert_viaFormat(white[from].data(), handled[from], 1, out.data(), handled[to]);
            out.resize(white[to].size());
            // White stays white apart from the low bits that formats without them cannot fill.
            EXPECT_NE(out, Bytes(out.size(), 0)) << from << "->" << to;
            if (from == to) {
                EXPECT_EQ(out, white[to]);
            }
        }
    }
    for (auto [from, to] : {std::pair{ECF_L8, ECF_A8R8G8B8}, std::pair{ECF_A8R8G8B8, ECF_B8G8R8A8},
                            std::pair{ECF_A8, ECF_A8}, std::pair{ECF_R16, ECF_R8G8B8}}) {
        Bytes out(8, 0x5A);
        const Bytes in(8, 0xFF);
        CColorConverter::convert_viaFormat(in.data(), from, 2, out.data(), to);
        EXPECT_EQ(out, Bytes(8, 0x5A)) << from << "->" << to;
    }
}

TEST(ColorConverterTest, MonochromeReadsPaddedRowsAndFlips)
{
    // 10 x 2, 2 image bytes and 2 padding bytes per source row.
    const Bytes source = {0b10100000, 0b01000000, 0xEE, 0xEE, 0b00000001, 0b10000000, 0xEE, 0xEE};
    Bytes out(20, 0x55);
    CColorConverter::convert1BitToMonochrome(source.data(), out.data(), 10, 2, 2, true);
    const Bytes row0 = {0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF};
    const Bytes row1 = {0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0};
    EXPECT_EQ(Bytes(out.begin() + 10, out.end()), row0) << "first source row is the last output row";
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 10), row1);
}

TEST(ColorConverterTest, PaletteImagesUseTheirEntriesAndRefuseIndexesBeyondThem)
{
    const int32_t palette16[] = {int32_t(0x00FF0000), int32_t(0x000000FF)};
    const Bytes fourBit = {0x01, 0x20, 0x00, 0x00};
    std::vector<uint16_t> out(4, 0xEEEE);
    CColorConverter::convert4BitTo16Bit(fourBit.data(), out.data(), 3, 1, palette16, 2, false, 2);
    EXPECT_EQ(out, (std::vector<uint16_t>{0xFC00, 0x801F, 0x0000, 0xEEEE})) << "index 2 is beyond the palette";

    const Bytes eightBit = {1, 0, 7};
    std::vector<uint16_t> out8(3);
    CColorConverter::convert8BitTo16Bit(eightBit.data(), out8.data(), 3, 1, palette16, 0, false, 2);
    EXPECT_EQ(out8, (std::vector<uint16_t>{0x801F, 0xFC00, 0}));
    std::vector<uint16_t> none(3, 0xEEEE);
    CColorConverter::convert8BitTo16Bit(eightBit.data(), none.data(), 3, 1, nullptr, 0, false);
    EXPECT_EQ(none, std::vector<uint16_t>(3, 0xEEEE)) << "nothing without a palette";

    const uint8_t palette32[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    const Bytes index = {1, 0};
    Bytes rgb(6);
    CColorConverter::convert8BitTo24Bit(index.data(), rgb.data(), 2, 1, palette32, 0, false, 2);
    EXPECT_EQ(rgb, (Bytes{0x70, 0x60, 0x50, 0x30, 0x20, 0x10}));
    std::vector<uint32_t> argb(2);
    CColorConverter::convert8BitTo32Bit(index.data(), argb.data(), 2, 1, palette32, 0, false, 2);
    EXPECT_EQ(argb, (std::vector<uint32_t>{0x80706050u, 0x40302010u}));
    const Bytes grey = {0x40};
    CColorConverter::convert8BitTo32Bit(grey.data(), argb.data(), 1, 1, nullptr, 0, false);
    EXPECT_EQ(argb[0], 0xFF404040u);
    CColorConverter::convert8BitTo24Bit(grey.data(), rgb.data(), 1, 1, nullptr, 0, false);
    EXPECT_EQ(Bytes(rgb.begin(), rgb.begin() + 3), (Bytes{0x40, 0x40, 0x40}));
}

TEST(ColorConverterTest, DirectImagesCopyOrSwapRowByRow)
{
    // 2 x 2 24-bit, 2 padding bytes per row, bottom-up.
    const Bytes source = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    Bytes out(12);
    CColorConverter::convert24BitTo24Bit(source.data(), out.data(), 2, 2, 2, true, true);
    EXPECT_EQ(out, (Bytes{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
    CColorConverter::convert24BitTo24Bit(source.data(), out.data(), 2, 2, 2, false, false);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const Bytes words = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes out32(8);
    CColorConverter::convert32BitTo32Bit(words.data(), out32.data(), 1, 2, 0, true);
    EXPECT_EQ(out32, (Bytes{5, 6, 7, 8, 1, 2, 3, 4}));
    Bytes out16(4);
    CColorConverter::convert16BitTo16Bit(words.data(), out16.data(), 1, 2, 2, false);
    EXPECT_EQ(out16, (Bytes{1, 2, 5, 6}));
    Bytes untouched(4, 0xEE);
    CColorConverter::convert16BitTo16Bit(words.data(), untouched.data(), 0, 2, 0, false);
    CColorConverter::convert16BitTo16Bit(words.data(), untouched.data(), 2, -1, 0, false);
    CColorConverter::convert16BitTo16Bit(nullptr, untouched.data(), 2, 1, 0, false);
    EXPECT_EQ(untouched, Bytes(4, 0xEE));
}

TEST(ColorConverterTest, SixteenBitResizeSamplesInsideTheSource)
{
    const std::vector<int16_t> source = {int16_t(0xFC00), int16_t(0x03E0), int16_t(0x001F), int16_t(0x7FFF)};
    std::vector<int32_t> out(4 * 2);
    CColorConverter::convert16bitToA8R8G8B8andResize(source.data(), out.data(), 4, 2, 2, 2);
    EXPECT_EQ(uint32_t(out[0]), 0xFFF80000u);
    EXPECT_EQ(uint32_t(out[1]), 0xFFF80000u);
    EXPECT_EQ(uint32_t(out[2]), 0x0000F800u);
    EXPECT_EQ(uint32_t(out[4]), 0x000000F8u);
    EXPECT_EQ(uint32_t(out[7]), 0x00F8F8F8u);
    // Far upscaling reads only inside the 2 x 2 source (ASan reports a read past it).
    std::vector<int32_t> wide(8191 * 3);
    CColorConverter::convert16bitToA8R8G8B8andResize(source.data(), wide.data(), 8191, 3, 2, 2);
    EXPECT_EQ(uint32_t(wide[8190]), 0x0000F800u);
    EXPECT_EQ(uint32_t(wide[2 * 8191 + 8190]), 0x00F8F8F8u);
}

} // namespace
