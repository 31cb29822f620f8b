/*
 * Decodes Windows bitmap data held in memory into a new bitmap, or answers null. LoadImage lets
 * ReadHeader check and collect the header fields and ReadPalette copy the palette, then picks
 * DecodeRows for plain rows or DecodeRuns for run-length data. The later steps rely on ReadHeader
 * for a known bit count, a matching compression and a data offset inside the data. DecodeRuns
 * prepares the image and its colour table, and both run-length decoders write pixels only through
 * PaintRun.
 */
#include "framework/assets/loaders/CBitmapLoaderBMP.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

#include "framework/assets/CBitmap.h"
#include "framework/assets/CColorConverter.h"
#include "framework/assets/loaders/CImageLimits.h"

namespace libzarn {

namespace {

constexpr size_t kFileHeaderBytes = 14;
// The 14-byte file header and the smallest information header of 40 bytes.
constexpr size_t kMinFileBytes = 54;
constexpr uint32_t kSmallestInfoHeader = 40;

// Assembles the little-endian value byte by byte, so neither the alignment of p nor the byte order
// of the machine matters.
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// The header fields the decoder uses, checked against the data.
struct SBmpHeader {
    uint32_t dataOffset = 0;
    int width = 0;
    int height = 0;
    bool bBottomUp = true;
    int bitsPerPixel = 0;
    uint32_t compression = 0;
    size_t paletteOffset = 0;
    int paletteEntries = 0;
    // Bytes available to the pixel decoder from dataOffset on, never more than the data holds.
    size_t dataBytes = 0;
};

// The format has to agree with the converter that DecodeRows picks for the same bit count, since
// that converter fills the bitmap's pixels.
ECOLOR_FORMAT FormatForBits(int bits)
{
    switch (bits) {
    case 1:
        return ECF_L8;
    case 4:
    case 8:
    case 16:
        return ECF_A1R5G5B5;
    case 24:
        return ECF_R8G8B8;
    default:
        return ECF_A8R8G8B8;
    }
}

bool ReadHeader(const uint8_t* pData, size_t nSize, SBmpHeader& header)
{
    // This size test comes first because the fixed header fields read below all lie within the
    // first 54 bytes.
    if (nSize < kMinFileBytes || pData[0] != 'B' || pData[1] != 'M')
        return false;
    header.compression = Read32(pData + 30);
    if (header.compression >= 3)
        return false;
    header.bitsPerPixel = Read16(pData + 28);
    const int bits = header.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // Run-length coding exists only for its own bit count.
    if ((header.compression == 1 && bits != 8) || (header.compression == 2 && bits != 4))
        return false;
    const uint32_t infoBytes = Read32(pData + 14);
    // The subtraction cannot wrap, as nSize is at least 54 here.
    if (infoBytes < kSmallestInfoHeader || infoBytes > nSize - kFileHeaderBytes)
        return false;
    const int32_t width = int32_t(Read32(pData + 18));
    const int32_t height = int32_t(Read32(pData + 22));
    // Top-down rows (negative height) exist only uncompressed.
    header.bBottomUp = height > 0;
    if (!header.bBottomUp && header.compression != 0)
        return false;
    // Negated in 64 bits, because the smallest 32-bit height has no positive counterpart in 32
    // bits.
    const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
    // The limits are tested on the decoded size, before the row count is narrowed to int and
    // before anything is allocated.
    if (!CImageLimits::Fits(width, rows, GetColorFormatBytesPerPixel(FormatForBits(bits))))
        return false;
    header.width = width;
    header.height = int(rows);
    header.dataOffset = Read32(pData + 10);
    if (header.dataOffset >= nSize)
        return false;
    // The palette follows the information header, whatever its version.
    header.paletteOffset = kFileHeaderBytes + infoBytes;
    if (bits <= 8 && header.dataOffset > header.paletteOffset) {
        // The number of entries comes from the gap between header and pixels, not from the
        // header's own count. With pixels at 1078 and the palette at 54 that is 1024 / 4 = 256
        // entries; a larger gap is capped at what the bit count can index.
        const size_t stored = (header.dataOffset - header.paletteOffset) / 4;
        header.paletteEntries = int(std::min<size_t>(stored, size_t(1) << bits));
    }
    const uint32_t imageBytes = Read32(pData + 34);
    const size_t available = nSize - header.dataOffset;
    // A stored size of 0 means all the remaining data. Any other is rounded up to 4 bytes, 10
    // becoming 12, and cut to what is there.
    header.dataBytes = imageBytes == 0 ? available : std::min<size_t>((size_t(imageBytes) + 3) & ~size_t(3), available);
    return true;
}

// One run of a single value covers at most 255 pixels for its two bytes: run-length data shorter than that share
// of the image cannot describe it, so such a header is refused before the bitmap is allocated.
constexpr uint64_t kMaxPixelsPerRunPair = 255;

bool RunsCanDescribe(const SBmpHeader& header)
{
    // An image of 1000 x 1000 needs at least 3922 pairs, or 7844 bytes, of run data. The product
    // is taken in 64 bits so it cannot overflow.
    return uint64_t(header.width) * uint64_t(header.height) <= uint64_t(header.dataBytes / 2) * kMaxPixelsPerRunPair;
}

// The data's lines run bottom-up.
uint16_t* LinePixels(const CBitmapLoaderBMP::SRleImage& image, size_t line)
{
    // The first line of the data is the last row in memory. The line must be below nLines, or the
    // unsigned subtraction wraps; PaintRun checks this before each call.
    return image.pPixels + (image.nLines - 1 - line) * image.nWidth;
}

// Writes count pixels from pixel x of the line, the i-th of palette index indexAt(i). Positions count pixels from
// the start of the data's first line, row padding included: pixels in the padding are not stored, and nothing is
// written from the end of the last line on.
template <typename IndexAt>
void PaintRun(const CBitmapLoaderBMP::SRleImage& image, size_t line, size_t x, size_t count, IndexAt indexAt)
{
    const size_t position = line * image.nStride + x;
    if (line >= image.nLines || position >= image.nStride * image.nLines)
        return;
    size_t row = position / image.nStride;
    size_t column = position % image.nStride;
    uint16_t* pRow = LinePixels(image, row);
    for (size_t i = 0; i < count; ++i) {
        // Padding pixels are skipped but still use up an i, so the indexes of a literal run stay
        // in step with its bytes.
        if (column < image.nWidth)
            pRow[column] = image.pColours[indexAt(i)];
        if (++column < image.nStride)
            continue;
        column = 0;
        // Leaves before LinePixels is asked for a row past the last one.
        if (++row == image.nLines)
            return;
        pRow = LinePixels(image, row);
    }
}

// The palette as 32-bit entries, only as many as the file holds.
std::vector<int32_t> ReadPalette(const CKtvBlob& data, const SBmpHeader& header)
{
    // A second bound taken from the data itself, so the copy below cannot read past its end.
    const size_t room = header.paletteOffset < data.GetSize() ? (data.GetSize() - header.paletteOffset) / 4 : 0;
    std::vector<int32_t> vecPalette(std::min<size_t>(size_t(header.paletteEntries), room));
    // Copied rather than read in place, because the entries need not be aligned for 32-bit access.
    if (!vecPalette.empty())
        std::memcpy(vecPalette.data(), data.GetData() + header.paletteOffset, vecPalette.size() * 4);
    return vecPalette;
}

// Uncompressed rows, converted whole.
IBitmap* DecodeRows(const uint8_t* pPixels, const SBmpHeader& header, const std::vector<int32_t>& vecPalette)
{
    const int bits = header.bitsPerPixel;
    // Rows are rounded up to whole bytes and then to 4: three 24-bit pixels take 9 bytes and 3 of
    // padding, ten 1-bit pixels take 2 bytes and 2 of padding.
    const size_t rowBytes = (size_t(header.width) * size_t(bits) + 7) / 8;
    const int padding = int((4 - rowBytes % 4) % 4);
    // Every row must be in the data (the last one may lack its padding).
    if (header.dataBytes < (size_t(header.height) - 1) * (rowBytes + size_t(padding)) + rowBytes)
        return nullptr;
    const int32_t* pPalette = vecPalette.empty() ? nullptr : vecPalette.data();
    const int entries = int(vecPalette.size());
    // Held by a unique_ptr until the rows are converted; release then passes ownership to the
    // caller.
    auto upBitmap = std::make_unique<CBitmap>(FormatForBits(bits), TSize<int>(header.width, header.height));
    void* pOut = upBitmap->Lock();
    const int w = header.width;
    const int h = header.height;
    const bool bFlip = header.bBottomUp;
    switch (bits) {
    case 1:
        // One-bit images become plain monochrome, so their palette is not passed on.
        CColorConverter::convert1BitToMonochrome(pPixels, pOut, w, h, padding, bFlip);
        break;
    case 4:
        CColorConverter::convert4BitTo16Bit(pPixels, pOut, w, h, pPalette, padding, bFlip, entries);
        break;
    case 8:
        CColorConverter::convert8BitTo16Bit(pPixels, pOut, w, h, pPalette, padding, bFlip, entries);
        break;
    case 16:
        CColorConverter::convert16BitTo16Bit(pPixels, pOut, w, h, padding, bFlip);
        break;
    case 24:
        CColorConverter::convert24BitTo24Bit(pPixels, pOut, w, h, padding, bFlip, true);
        break;
    default:
        CColorConverter::convert32BitTo32Bit(pPixels, pOut, w, h, padding, bFlip);
        break;
    }
    upBitmap->Unlock();
    return upBitmap.release();
}

// Run-length data, decoded straight into the bitmap through the palette's colours; pixels the runs never reach
// take index 0.
IBitmap* DecodeRuns(const uint8_t* pPixels, const SBmpHeader& header, const std::vector<int32_t>& vecPalette)
{
    // Checked before the bitmap is allocated, so a few bytes cannot claim a huge image.
    if (!RunsCanDescribe(header))
        return nullptr;
    std::array<uint8_t, 256> indexes{};
    // Converting the indexes 0 to 255 as an image one row high turns the palette into a table of
    // 16-bit colours, which leaves one lookup per pixel while decoding. Without a palette the
    // table stays zero.
    std::iota(indexes.begin(), indexes.end(), uint8_t(0));
    std::array<uint16_t, 256> colours{};
    if (!vecPalette.empty())
        CColorConverter::convert8BitTo16Bit(indexes.data(), colours.data(), int(indexes.size()), 1, vecPalette.data(),
                                            0, false, int(vecPalette.size()));
    auto upBitmap = std::make_unique<CBitmap>(ECF_A1R5G5B5, TSize<int>(header.width, header.height));
    CBitmapLoaderBMP::SRleImage image;
    image.pPixels = static_cast<uint16_t*>(upBitmap->Lock());
    image.nWidth = size_t(header.width);
    image.nLines = size_t(header.height);
    image.pColours = colours.data();
    // The decoders leave unreached pixels alone, so the background has to be in place before they
    // run.
    std::fill_n(image.pPixels, image.nWidth * image.nLines, colours[0]);
    // File lines are padded to 4 bytes.
    if (header.compression == 1) {
        // A width of 5 gives a stride of 8 pixels, one byte each.
        image.nStride = (image.nWidth + 3) & ~size_t(3);
        CBitmapLoaderBMP::DecodeRle8(pPixels, header.dataBytes, image);
    } else {
        // The stride counts pixels, two to a byte: a width of 9 needs 5 bytes, padded to 8, which
        // makes 16 pixels.
        image.nStride = 2 * (((image.nWidth + 1) / 2 + 3) & ~size_t(3));
        CBitmapLoaderBMP::DecodeRle4(pPixels, header.dataBytes, image);
    }
    upBitmap->Unlock();
    return upBitmap.release();
}

} // namespace

// Reads pairs of bytes: a count above 0 repeats the second byte, so 3, 7 paints three pixels of
// index 7. A count of 0 makes the second byte an escape: 0 ends the line, 1 ends the bitmap, 2
// moves the position, and 3 or more announces that many literal indexes.
void CBitmapLoaderBMP::DecodeRle8(const uint8_t* pIn, size_t nIn, const SRleImage& image)
{
    size_t in = 0;
    size_t line = 0;
    size_t x = 0;
    while (in + 2 <= nIn && line < image.nLines) {
        const uint8_t count = pIn[in];
        const uint8_t value = pIn[in + 1];
        in += 2;
        if (count > 0) {
            PaintRun(image, line, x, count, [value](size_t) { return value; });
            // x is not wrapped at the end of a line, since PaintRun carries it over; only the
            // escapes change line.
            x += count;
            continue;
        }
        if (value == 0) {
            ++line;
            x = 0;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (in + 2 > nIn)
                return;
            // The two bytes after this escape move right and on to later lines, and the pixels
            // passed over keep the background.
            x += pIn[in];
            line += pIn[in + 1];
            in += 2;
        } else {
            const size_t literal = value;
            const uint8_t* pLiteral = pIn + in;
            // Only the literals present are painted when the data ends early. Literals are padded
            // to an even number of bytes, so 3 of them take 4; that step may go past nIn, which
            // ends the loop.
            PaintRun(image, line, x, std::min(literal, nIn - in), [pLiteral](size_t i) { return pLiteral[i]; });
            x += literal;
            in += literal + (literal & 1);
        }
    }
}

// Has the same pairs and escapes as DecodeRle8, but counts are in pixels of half a byte. A count
// of 5 with the byte 0x12 paints the indexes 1, 2, 1, 2, 1.
void CBitmapLoaderBMP::DecodeRle4(const uint8_t* pIn, size_t nIn, const SRleImage& image)
{
    size_t in = 0;
    size_t line = 0;
    size_t x = 0;
    while (in + 2 <= nIn && line < image.nLines) {
        const uint8_t count = pIn[in];
        const uint8_t value = pIn[in + 1];
        in += 2;
        if (count > 0) {
            // The run alternates the byte's two nibbles, starting with the high one.
            PaintRun(image, line, x, count,
                     [value](size_t i) { return (i & 1) ? uint8_t(value & 0x0F) : uint8_t(value >> 4); });
            x += count;
            continue;
        }
        if (value == 0) {
            ++line;
            x = 0;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (in + 2 > nIn)
                return;
            x += pIn[in];
            line += pIn[in + 1];
            in += 2;
        } else {
            const size_t pixels = value;
            // Five literal pixels take 3 bytes, and the padding to an even number makes it 4.
            const size_t bytes = (pixels + 1) / 2;
            const uint8_t* pLiteral = pIn + in;
            // Each byte left holds two pixels, hence the doubled bound for data that ends early.
            PaintRun(image, line, x, std::min(pixels, 2 * (nIn - in)), [pLiteral](size_t i) {
                return (i & 1) ? uint8_t(pLiteral[i / 2] & 0x0F) : uint8_t(pLiteral[i / 2] >> 4);
            });
            x += pixels;
            in += bytes + (bytes & 1);
        }
    }
}

// The comparison is case-sensitive, so a name ending in "BMP" is not accepted.
bool CBitmapLoaderBMP::IsALoadableFileExtension(const TKtvString<char>& strPath) const
{
    return HasExtension(strPath, "bmp");
}

bool CBitmapLoaderBMP::IsALoadableFileFormat(CKtvFile* pFile) const
{
    char signature[2] = {};
    // The read moves the file on by 2 bytes. LoadImage for an open file starts at the current
    // position, so the caller has to go back before passing it the same file.
    return pFile && pFile->Read(signature, 2) == 2 && signature[0] == 'B' && signature[1] == 'M';
}

bool CBitmapLoaderBMP::IsALoadableDataFormat(const CKtvBlob& data) const
{
    return data.GetSize() >= 3 && data.GetData()[0] == 'B' && data.GetData()[1] == 'M';
}

IBitmap* CBitmapLoaderBMP::LoadImage(const CKtvBlob& data) const
{
    SBmpHeader header;
    if (!ReadHeader(data.GetData(), data.GetSize(), header))
        return nullptr;
    // Valid only after ReadHeader has succeeded, which guarantees that the offset is below the
    // data size.
    const uint8_t* pPixels = data.GetData() + header.dataOffset;
    const std::vector<int32_t> vecPalette = ReadPalette(data, header);
    return header.compression == 0 ? DecodeRows(pPixels, header, vecPalette) : DecodeRuns(pPixels, header, vecPalette);
}

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderBMP()
{
    return std::make_unique<CBitmapLoaderBMP>();
}

} // namespace libzarn
