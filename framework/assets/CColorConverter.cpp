/*
 * Moves pixels between colour layouts along two paths. Whole images go row by row through a frame
 * that works out the source and output address of each row, while runs go through one per-pixel
 * loop or, when both layouts are the same, a single memcpy. Both paths share the small helpers
 * that load, store and repack words. A 4 x 4 table picks the run function for a pair of formats,
 * and convert_viaFormat calls what it finds there. No state is kept between calls, so the caller
 * must supply output and palette buffers large enough for the sizes it passes.
 */
#include "framework/assets/CColorConverter.h"

#include <cstring>

namespace libzarn {

namespace {

// Pixels are little-endian words in memory; the machines this runs on are little-endian, so a plain copy of the
// bytes into a word reads them.
inline uint16_t Load16(const uint8_t* p)
{
    // Copied rather than read through a cast pointer, because a pixel may start at an odd address,
    // for instance when the line padding is an odd number of bytes.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store16(uint8_t* p, uint32_t v)
{
    // Keeps the low 16 bits; whatever a caller leaves above them is dropped.
    const uint16_t w = uint16_t(v);
    std::memcpy(p, &w, 2);
}

inline void Store32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// A run of count pixels, InBytes each, through convertPixel into pixels of OutBytes each.
template <size_t InBytes, size_t OutBytes, typename Pixel>
inline void ConvertRun(const void* pSource, int count, void* pOutput, Pixel convertPixel)
{
    const uint8_t* pIn = static_cast<const uint8_t*>(pSource);
    uint8_t* pOut = static_cast<uint8_t*>(pOutput);
    // The two pointers advance by their own pixel sizes. With a count of 0 or less the body is not
    // entered, so neither buffer is touched.
    for (int i = 0; i < count; ++i, pIn += InBytes, pOut += OutBytes)
        convertPixel(pIn, pOut);
}

// Keeps the top five bits of red, green and blue, ignores the entry's fourth byte and sets the
// alpha bit. 0x00FF8040 gives red 31, green 16 and blue 8, packed as 0xFE08.
inline uint32_t PaletteTo16(uint32_t v)
{
    return 0x8000u | (((v >> 19) & 31u) << 10) | (((v >> 11) & 31u) << 5) | ((v >> 3) & 31u);
}

// Each shift brings the top bits of one channel to their place and the mask cuts off the rest.
// Alpha keeps just its top bit, so 128 and above count as opaque: 0x80FF8040 becomes 0xFE08, but
// 0x7FFF8040 becomes 0x7E08.
inline uint32_t A8R8G8B8ToA1R5G5B5(uint32_t c)
{
    return ((c >> 16) & 0x8000u) | ((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu);
}

// Widens five bits to eight by repeating the top three bits at the bottom, so the full range is
// reached: 31 gives 248 | 7 = 255, 16 gives 128 | 4 = 132, and 0 stays 0. The alpha bit becomes
// 0xFF or 0x00.
inline uint32_t A1R5G5B5ToA8R8G8B8Exact(uint32_t v)
{
    const uint32_t r = (v >> 10) & 31u;
    const uint32_t g = (v >> 5) & 31u;
    const uint32_t b = v & 31u;
    return ((v & 0x8000u) ? 0xFF000000u : 0u) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
           ((b << 3) | (b >> 2));
}

// The common frame of the whole-image family: the output row that source row y fills, and whether to go on.
struct SImageFrame {
    const uint8_t* pSource;
    uint8_t* pOutput;
    int width;
    int height;
    // Bytes that hold pixels in a source row, without the padding; SourceRow adds that to get the
    // stride.
    size_t sourceRowBytes;
    size_t outputRowBytes;
    size_t linePadding;
    bool bFlip;

    // Has to be checked before a row is asked for: MakeFrame only fills in the fields, and with a
    // negative width sourceRowBytes is a meaningless wrapped value.
    bool Valid() const { return pSource && pOutput && width > 0 && height > 0; }
    // Widened to size_t before multiplying, so that the offset of a late row in a large image is
    // not computed in int.
    const uint8_t* SourceRow(int y) const { return pSource + size_t(y) * (sourceRowBytes + linePadding); }
    uint8_t* OutputRow(int y) const
    {
        // With a height of 4 and bFlip set, source rows 0, 1, 2, 3 fill output rows 3, 2, 1, 0.
        const int row = bFlip ? height - 1 - y : y;
        return pOutput + size_t(row) * outputRowBytes;
    }
};

// Accepts unchecked arguments and leaves the verdict to Valid. A negative padding counts as 0, and
// a width below 1 gives an output row of 0 bytes.
SImageFrame MakeFrame(const void* pSource, void* pOutput, int width, int height, size_t sourceRowBytes,
                      int outputBytesPerPixel, int nLinePadding, bool bFlip)
{
    return SImageFrame{static_cast<const uint8_t*>(pSource),
                       static_cast<uint8_t*>(pOutput),
                       width,
                       height,
                       sourceRowBytes,
                       size_t(width > 0 ? width : 0) * size_t(outputBytesPerPixel),
                       size_t(nLinePadding > 0 ? nLinePadding : 0),
                       bFlip};
}

// Indexes at or beyond the palette's entries give colour 0.
inline int PaletteLimit(int nPaletteEntries, int nIndexBits)
{
    // 16 for 4-bit and 256 for 8-bit indexes, which no index can reach, so nothing is cut off and
    // the palette must really hold that many entries. A count of 0 gives a limit of 0: each index
    // is then beyond it and the palette is not read.
    return nPaletteEntries < 0 ? (1 << nIndexBits) : nPaletteEntries;
}

// Copies outputRowBytes from each source row, so it fits only frames whose pixels have the same
// size on both sides. The two buffers must not overlap, as memcpy requires.
void CopyRows(const SImageFrame& frame)
{
    if (!frame.Valid())
        return;
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(frame.OutputRow(y), frame.SourceRow(y), frame.outputRowBytes);
}

} // namespace

// Expands each bit to a byte of 0xFF or 0x00, the highest bit of a byte being the leftmost pixel.
// Pixel 10 is in byte 10 >> 3 = 1 under the mask 0x80 >> 2 = 0x20.
void CColorConverter::convert1BitToMonochrome(const void* pSource, void* pOutput, int width, int height,
                                              int nLinePadding, bool bFlip)
{
    // A row takes whole bytes, rounded up: 10 pixels need 2 bytes, and the last 6 bits go unread.
    const SImageFrame frame =
        MakeFrame(pSource, pOutput, width, height, (size_t(width) + 7) / 8, 1, nLinePadding, bFlip);
    if (!frame.Valid())
        return;
    for (int y = 0; y < height; ++y) {
        const uint8_t* pIn = frame.SourceRow(y);
        uint8_t* pOut = frame.OutputRow(y);
        for (int x = 0; x < width; ++x)
            pOut[x] = (pIn[x >> 3] & (0x80u >> (x & 7))) ? 0xFF : 0x00;
    }
}

void CColorConverter::convert4BitTo16Bit(const void* pSource, void* pOutput, int width, int height,
                                         const int32_t* pPalette, int nLinePadding, bool bFlip, int nPaletteEntries)
{
    // Two pixels share a byte, rounded up: 5 pixels take 3 bytes, and the low half of the third is
    // unused.
    const SImageFrame frame =
        MakeFrame(pSource, pOutput, width, height, (size_t(width) + 1) / 2, 2, nLinePadding, bFlip);
    if (!frame.Valid() || !pPalette)
        return;
    const int limit = PaletteLimit(nPaletteEntries, 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* pIn = frame.SourceRow(y);
        uint8_t* pOut = frame.OutputRow(y);
        for (int x = 0; x < width; ++x) {
            // The left pixel of a pair is in the high half of the byte, so even columns shift and
            // odd ones mask.
            const int index = (x & 1) ? (pIn[x >> 1] & 0x0F) : (pIn[x >> 1] >> 4);
            // An index past the limit stores 0x0000, whose alpha bit is clear, whereas a colour
            // from the palette has it set.
            Store16(pOut + 2 * size_t(x), index < limit ? PaletteTo16(uint32_t(pPalette[index])) : 0u);
        }
    }
}

void CColorConverter::convert8BitTo16Bit(const void* pSource, void* pOutput, int width, int height,
                                         const int32_t* pPalette, int nLinePadding, bool bFlip, int nPaletteEntries)
{
    // Source rows are one byte per pixel; any alignment of rows in the source has to come in
    // through nLinePadding.
    const SImageFrame frame = MakeFrame(pSource, pOutput, width, height, size_t(width), 2, nLinePadding, bFlip);
    if (!frame.Valid() || !pPalette)
        return;
    const int limit = PaletteLimit(nPaletteEntries, 8);
    for (int y = 0; y < height; ++y) {
        const uint8_t* pIn = frame.SourceRow(y);
        uint8_t* pOut = frame.OutputRow(y);
        for (int x = 0; x < width; ++x) {
            const int index = pIn[x];
            Store16(pOut + 2 * size_t(x), index < limit ? PaletteTo16(uint32_t(pPalette[index])) : 0u);
        }
    }
}

// Unlike the 16-bit output, this one works without a palette: the index itself is then written as
// a grey level.
void CColorConverter::convert8BitTo24Bit(const void* pSource, void* pOutput, int width, int height,
                                         const uint8_t* pPalette, int nLinePadding, bool bFlip, int nPaletteEntries)
{
    const SImageFrame frame = MakeFrame(pSource, pOutput, width, height, size_t(width), 3, nLinePadding, bFlip);
    if (!frame.Valid())
        return;
    const int limit = PaletteLimit(nPaletteEntries, 8);
    for (int y = 0; y < height; ++y) {
        const uint8_t* pIn = frame.SourceRow(y);
        uint8_t* pOut = frame.OutputRow(y);
        for (int x = 0; x < width; ++x, pOut += 3) {
            const int index = pIn[x];
            if (!pPalette) {
                pOut[0] = pOut[1] = pOut[2] = uint8_t(index);
            } else if (index < limit) {
                // The palette is addressed in bytes here, four to an entry.
                const uint8_t* pEntry = pPalette + 4 * size_t(index);
                // Entries start with blue but the output starts with red, hence the crossed
                // indexes.
                pOut[0] = pEntry[2];
                pOut[1] = pEntry[1];
                pOut[2] = pEntry[0];
            } else {
                pOut[0] = pOut[1] = pOut[2] = 0;
            }
        }
    }
}

// Without a palette the index becomes an opaque grey: 0x80 gives 0xFF000000 + 0x808080 =
// 0xFF808080. Even 255 yields 0xFFFFFF, so no carry reaches the alpha byte. With a palette the
// entry is copied whole, and its fourth byte becomes the pixel's alpha as it stands.
void CColorConverter::convert8BitTo32Bit(const void* pSource, void* pOutput, int width, int height,
                                         const uint8_t* pPalette, int nLinePadding, bool bFlip, int nPaletteEntries)
{
    const SImageFrame frame = MakeFrame(pSource, pOutput, width, height, size_t(width), 4, nLinePadding, bFlip);
    if (!frame.Valid())
        return;
    const int limit = PaletteLimit(nPaletteEntries, 8);
    for (int y = 0; y < height; ++y) {
        const uint8_t* pIn = frame.SourceRow(y);
        uint8_t* pOut = frame.OutputRow(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t index = pIn[x];
            // Stays 0, with zero alpha too, when the index is past the limit.
            uint32_t value = 0;
            if (!pPalette)
                value = 0xFF000000u + index * 0x010101u;
            else if (int(index) < limit)
                value = Load32(pPalette + 4 * size_t(index));
            Store32(pOut + 4 * size_t(x), value);
        }
    }
}

void CColorConverter::convert16BitTo16Bit(const void* pSource, void* pOutput, int width, int height, int nLinePadding,
                                          bool bFlip)
{
    CopyRows(MakeFrame(pSource, pOutput, width, height, size_t(width) * 2, 2, nLinePadding, bFlip));
}

void CColorConverter::convert24BitTo24Bit(const void* pSource, void* pOutput, int width, int height, int nLinePadding,
                                          bool bFlip, bool bSwap)
{
    const SImageFrame frame = MakeFrame(pSource, pOutput, width, height, size_t(width) * 3, 3, nLinePadding, bFlip);
    // This branch comes before the validity check because CopyRows makes that check itself.
    if (!bSwap) {
        CopyRows(frame);
        return;
    }
    if (!frame.Valid())
        return;
    for (int y = 0; y < height; ++y) {
        const uint8_t* pIn = frame.SourceRow(y);
        uint8_t* pOut = frame.OutputRow(y);
        for (int x = 0; x < width; ++x, pIn += 3, pOut += 3) {
            // Byte 0 is written before source byte 0 is read for the third byte, so the swap needs
            // separate source and output buffers.
            pOut[0] = pIn[2];
            pOut[1] = pIn[1];
            pOut[2] = pIn[0];
        }
    }
}

void CColorConverter::convert32BitTo32Bit(const void* pSource, void* pOutput, int width, int height, int nLinePadding,
                                          bool bFlip)
{
    CopyRows(MakeFrame(pSource, pOutput, width, height, size_t(width) * 4, 4, nLinePadding, bFlip));
}

// Both images are taken as tightly packed, with no padding and no flip. Each output pixel takes
// one source pixel, without blending.
void CColorConverter::convert16bitToA8R8G8B8andResize(const int16_t* pSource, int32_t* pOutput, int newWidth,
                                                      int newHeight, int currentWidth, int currentHeight)
{
    if (!pSource || !pOutput || newWidth <= 0 || newHeight <= 0 || currentWidth <= 0 || currentHeight <= 0)
        return;
    // Source positions in integers: a per-column float step can accumulate past the last column.
    for (int64_t x = 0; x < newWidth; ++x) {
        // Multiplying before dividing keeps the result below currentWidth, since x is below
        // newWidth; 64 bits hold the product. Going from 3 columns to 5 reads source columns 0, 0,
        // 1, 1, 2.
        const int64_t sx = x * currentWidth / newWidth;
        for (int64_t y = 0; y < newHeight; ++y) {
            const int64_t sy = y * currentHeight / newHeight;
            const uint32_t v = uint16_t(pSource[sy * currentWidth + sx]);
            // Channels are only shifted up, leaving their low three bits 0, so 31 becomes 248 here
            // and not the 255 that A1R5G5B5ToA8R8G8B8Exact gives.
            const uint32_t out = ((v & 0x8000u) ? 0xFF000000u : 0u) | ((v << 9) & 0xF80000u) | ((v << 6) & 0xF800u) |
                                 ((v & 0x1Fu) << 3);
            pOutput[x + y * newWidth] = int32_t(out);
        }
    }
}

// Runs of pixels.

void CColorConverter::convert_A1R5G5B5toR8G8B8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<2, 3>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        const uint32_t v = Load16(pIn);
        // Red goes to the first byte. Five bits are shifted without filling the low three, so 31
        // becomes 248; the alpha bit is dropped.
        pOut[0] = uint8_t(((v >> 10) & 31u) << 3);
        pOut[1] = uint8_t(((v >> 5) & 31u) << 3);
        pOut[2] = uint8_t((v & 31u) << 3);
    });
}

void CColorConverter::convert_A1R5G5B5toB8G8R8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<2, 3>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        const uint32_t v = Load16(pIn);
        // Same widening as for R8G8B8, but blue goes to the first byte.
        pOut[0] = uint8_t((v & 31u) << 3);
        pOut[1] = uint8_t(((v >> 5) & 31u) << 3);
        pOut[2] = uint8_t(((v >> 10) & 31u) << 3);
    });
}

void CColorConverter::convert_A1R5G5B5toA8R8G8B8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<2, 4>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        Store32(pOut, A1R5G5B5ToA8R8G8B8Exact(Load16(pIn)));
    });
}

void CColorConverter::convert_A1R5G5B5toA1R5G5B5(const void* pSource, int count, void* pOutput)
{
    // The guard matters: a negative count cast to size_t would ask memcpy for an enormous length.
    if (count > 0)
        std::memcpy(pOutput, pSource, size_t(count) * 2);
}

void CColorConverter::convert_A1R5G5B5toR5G6B5(const void* pSource, int count, void* pOutput)
{
    ConvertRun<2, 2>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        const uint32_t c = Load16(pIn);
        // Red and green move up one bit, which pushes alpha out of the word, while blue stays. The
        // mask also clears green's new lowest bit, so 0xFFFF becomes 0xFFDF.
        Store16(pOut, ((c << 1) & 0xFFC0u) | (c & 0x001Fu));
    });
}

void CColorConverter::convert_A8R8G8B8toR8G8B8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<4, 3>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        // In memory the little-endian word lies as blue, green, red, alpha, so red is byte 2.
        pOut[0] = pIn[2];
        pOut[1] = pIn[1];
        pOut[2] = pIn[0];
    });
}

void CColorConverter::convert_A8R8G8B8toB8G8R8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<4, 3>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        // The bytes already lie in the wanted order; only the alpha byte is skipped.
        pOut[0] = pIn[0];
        pOut[1] = pIn[1];
        pOut[2] = pIn[2];
    });
}

void CColorConverter::convert_A8R8G8B8toA8R8G8B8(const void* pSource, int count, void* pOutput)
{
    if (count > 0)
        std::memcpy(pOutput, pSource, size_t(count) * 4);
}

void CColorConverter::convert_A8R8G8B8toA1R5G5B5(const void* pSource, int count, void* pOutput)
{
    ConvertRun<4, 2>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        Store16(pOut, A8R8G8B8ToA1R5G5B5(Load32(pIn)));
    });
}

void CColorConverter::convert_A8R8G8B8toR5G6B5(const void* pSource, int count, void* pOutput)
{
    ConvertRun<4, 2>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        // Green keeps six bits, red and blue five. Red 255, green 128, blue 64 give 31, 32 and 8,
        // packed as 0xFC08.
        Store16(pOut, (uint32_t(pIn[2] >> 3) << 11) | (uint32_t(pIn[1] >> 2) << 5) | uint32_t(pIn[0] >> 3));
    });
}

void CColorConverter::convert_A8R8G8B8toR3G3B2(const void* pSource, int count, void* pOutput)
{
    // Packs the top three bits of red, three of green and two of blue into one byte: red 255,
    // green 128, blue 64 give 0xE0 | 0x10 | 0x01 = 0xF1.
    ConvertRun<4, 1>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        *pOut = uint8_t((pIn[2] & 0xE0u) | ((pIn[1] >> 3) & 0x1Cu) | (pIn[0] >> 6));
    });
}

void CColorConverter::convert_R8G8B8toR8G8B8(const void* pSource, int count, void* pOutput)
{
    if (count > 0)
        std::memcpy(pOutput, pSource, size_t(count) * 3);
}

void CColorConverter::convert_R8G8B8toA8R8G8B8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<3, 4>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        // Reverses the colour bytes, as the source starts with red and the output word with blue,
        // and adds full alpha as the top byte.
        pOut[0] = pIn[2];
        pOut[1] = pIn[1];
        pOut[2] = pIn[0];
        pOut[3] = 0xFF;
    });
}

void CColorConverter::convert_R8G8B8toA1R5G5B5(const void* pSource, int count, void* pOutput)
{
    ConvertRun<3, 2>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        // The source has no alpha, so the alpha bit is set for each pixel.
        Store16(pOut, 0x8000u | (uint32_t(pIn[0] >> 3) << 10) | (uint32_t(pIn[1] >> 3) << 5) | uint32_t(pIn[2] >> 3));
    });
}

void CColorConverter::convert_R8G8B8toR5G6B5(const void* pSource, int count, void* pOutput)
{
    ConvertRun<3, 2>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        Store16(pOut, (uint32_t(pIn[0] >> 3) << 11) | (uint32_t(pIn[1] >> 2) << 5) | uint32_t(pIn[2] >> 3));
    });
}

void CColorConverter::convert_B8G8R8toA8R8G8B8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<3, 4>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        // Byte 2 is red here and lands in bits 16 to 23, so the colour bytes keep their memory
        // order.
        Store32(pOut, 0xFF000000u | (uint32_t(pIn[2]) << 16) | (uint32_t(pIn[1]) << 8) | pIn[0]);
    });
}

void CColorConverter::convert_B8G8R8A8toA8R8G8B8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<4, 4>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        // All four bytes are read before any is written, so reversing them also works when source
        // and output are the same buffer.
        const uint8_t b0 = pIn[0], b1 = pIn[1], b2 = pIn[2], b3 = pIn[3];
        pOut[0] = b3;
        pOut[1] = b2;
        pOut[2] = b1;
        pOut[3] = b0;
    });
}

void CColorConverter::convert_R5G6B5toR5G6B5(const void* pSource, int count, void* pOutput)
{
    if (count > 0)
        std::memcpy(pOutput, pSource, size_t(count) * 2);
}

void CColorConverter::convert_R5G6B5toR8G8B8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<2, 3>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        const uint32_t v = Load16(pIn);
        pOut[0] = uint8_t(((v >> 11) & 31u) << 3);
        // Green has six bits and shifts by two, the others by three: full green gives 252, full
        // red or blue 248.
        pOut[1] = uint8_t(((v >> 5) & 63u) << 2);
        pOut[2] = uint8_t((v & 31u) << 3);
    });
}

void CColorConverter::convert_R5G6B5toB8G8R8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<2, 3>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        const uint32_t v = Load16(pIn);
        pOut[0] = uint8_t((v & 31u) << 3);
        pOut[1] = uint8_t(((v >> 5) & 63u) << 2);
        pOut[2] = uint8_t(((v >> 11) & 31u) << 3);
    });
}

void CColorConverter::convert_R5G6B5toA8R8G8B8(const void* pSource, int count, void* pOutput)
{
    ConvertRun<2, 4>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        const uint32_t v = Load16(pIn);
        // Each shift joins the move to the channel's byte with the widening: 16 + 3 for red, 8 + 2
        // for green, 3 for blue. 0xFFFF becomes 0xFFF8FCF8.
        Store32(pOut, 0xFF000000u | (((v >> 11) & 31u) << 19) | (((v >> 5) & 63u) << 10) | ((v & 31u) << 3));
    });
}

void CColorConverter::convert_R5G6B5toA1R5G5B5(const void* pSource, int count, void* pOutput)
{
    ConvertRun<2, 2>(pSource, count, pOutput, [](const uint8_t* pIn, uint8_t* pOut) {
        const uint32_t v = Load16(pIn);
        // Green drops its lowest bit to fit five. Colours that came from A1R5G5B5 return
        // unchanged, since that bit was 0, but alpha comes back set whatever it was.
        Store16(pOut, 0x8000u | (((v >> 11) & 31u) << 10) | ((((v >> 5) & 63u) >> 1) << 5) | (v & 31u));
    });
}

CColorConverter::RunFunction CColorConverter::GetRunFunction(ECOLOR_FORMAT sourceFormat, ECOLOR_FORMAT outputFormat)
{
    // Gives a format its place in s_table, as row and as column alike; these numbers and the order
    // of the table must change together.
    auto slot = [](ECOLOR_FORMAT format) {
        switch (format) {
        case ECF_A1R5G5B5:
            return 0;
        case ECF_R5G6B5:
            return 1;
        case ECF_R8G8B8:
            return 2;
        case ECF_A8R8G8B8:
            return 3;
        default:
            return -1;
        }
    };
    // Rows are source formats and columns output formats: R8G8B8 to R5G6B5 is s_table[2][1]. The
    // B8G8R8, B8G8R8A8 and R3G3B2 functions are not in it and have to be called directly.
    static constexpr RunFunction s_table[4][4] = {
        {convert_A1R5G5B5toA1R5G5B5, convert_A1R5G5B5toR5G6B5, convert_A1R5G5B5toR8G8B8, convert_A1R5G5B5toA8R8G8B8},
        {convert_R5G6B5toA1R5G5B5, convert_R5G6B5toR5G6B5, convert_R5G6B5toR8G8B8, convert_R5G6B5toA8R8G8B8},
        {convert_R8G8B8toA1R5G5B5, convert_R8G8B8toR5G6B5, convert_R8G8B8toR8G8B8, convert_R8G8B8toA8R8G8B8},
        {convert_A8R8G8B8toA1R5G5B5, convert_A8R8G8B8toR5G6B5, convert_A8R8G8B8toR8G8B8, convert_A8R8G8B8toA8R8G8B8},
    };
    const int from = slot(sourceFormat);
    const int to = slot(outputFormat);
    // Both places are checked before the table is indexed, as -1 would read outside it.
    return from < 0 || to < 0 ? nullptr : s_table[from][to];
}

void CColorConverter::convert_viaFormat(const void* pSource, ECOLOR_FORMAT sourceFormat, int count, void* pOutput,
                                        ECOLOR_FORMAT outputFormat)
{
    // An unsupported pair leaves the output as it was and reports nothing; a caller that needs to
    // know can ask GetRunFunction for null first.
    if (RunFunction pfn = GetRunFunction(sourceFormat, outputFormat))
        pfn(pSource, count, pOutput);
}

} // namespace libzarn
