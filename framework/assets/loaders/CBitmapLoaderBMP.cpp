#include "framework/assets/loaders/CBitmapLoaderBMP.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/assets/CBitmap.h"
#include "framework/assets/CColorConverter.h"
#include "framework/assets/loaders/CImageLimits.h"

namespace libzarn {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kMinFileBytes = 54;
constexpr uint32_t kSmallestInfoHeader = 40;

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
    size_t dataBytes = 0;
};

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
    if (infoBytes < kSmallestInfoHeader || infoBytes > nSize - kFileHeaderBytes)
        return false;
    const int32_t width = int32_t(Read32(pData + 18));
    const int32_t height = int32_t(Read32(pData + 22));
    // Top-down rows (negative height) exist only uncompressed.
    header.bBottomUp = height > 0;
    if (!header.bBottomUp && header.compression != 0)
        return false;
    const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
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
        const size_t stored = (header.dataOffset - header.paletteOffset) / 4;
        header.paletteEntries = int(std::min<size_t>(stored, size_t(1) << bits));
    }
    const uint32_t imageBytes = Read32(pData + 34);
    const size_t available = nSize - header.dataOffset;
    header.dataBytes = imageBytes == 0 ? available : std::min<size_t>((size_t(imageBytes) + 3) & ~size_t(3), available);
    return true;
}

} // namespace

void CBitmapLoaderBMP::DecodeRle8(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nStride, size_t nLines)
{
    const size_t total = nStride * nLines;
    size_t in = 0;
    size_t line = 0;
    size_t x = 0;
    while (in + 2 <= nIn && line < nLines) {
        const uint8_t count = pIn[in];
        const uint8_t value = pIn[in + 1];
        in += 2;
        if (count > 0) {
            for (size_t i = 0, at = line * nStride + x; i < count && at < total; ++i, ++at)
                pOut[at] = value;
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
            const size_t literal = value;
            for (size_t i = 0, at = line * nStride + x; i < literal && in + i < nIn && at < total; ++i, ++at)
                pOut[at] = pIn[in + i];
            x += literal;
            in += literal + (literal & 1);
        }
    }
}

void CBitmapLoaderBMP::DecodeRle4(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nStride, size_t nLines)
{
    const size_t total = nStride * nLines;
    // x counts pixels along the line; pixel x is in byte x / 2, the high nibble for even x.
    auto put = [&](size_t line, size_t x, uint8_t nibble) {
        const size_t at = line * nStride + x / 2;
        if (at >= total)
            return false;
        pOut[at] = (x & 1) ? uint8_t((pOut[at] & 0xF0) | nibble) : uint8_t((pOut[at] & 0x0F) | (nibble << 4));
        return true;
    };
    size_t in = 0;
    size_t line = 0;
    size_t x = 0;
    while (in + 2 <= nIn && line < nLines) {
        const uint8_t count = pIn[in];
        const uint8_t value = pIn[in + 1];
        in += 2;
        if (count > 0) {
            // The run alternates the byte's two nibbles, starting with the high one.
            for (size_t i = 0; i < count; ++i)
                if (!put(line, x + i, (i & 1) ? (value & 0x0F) : (value >> 4)))
                    break;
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
            const size_t bytes = (pixels + 1) / 2;
            for (size_t i = 0; i < pixels && in + i / 2 < nIn; ++i) {
                const uint8_t byte = pIn[in + i / 2];
                if (!put(line, x + i, (i & 1) ? (byte & 0x0F) : (byte >> 4)))
                    break;
            }
            x += pixels;
            in += bytes + (bytes & 1);
        }
    }
}

bool CBitmapLoaderBMP::IsALoadableFileExtension(const TKtvString<char>& strPath) const
{
    return HasExtension(strPath, "bmp");
}

bool CBitmapLoaderBMP::IsALoadableFileFormat(CKtvFile* pFile) const
{
    char signature[2] = {};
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
    const uint8_t* pFile = data.GetData();
    const int bits = header.bitsPerPixel;
    const size_t rowBytes = (size_t(header.width) * size_t(bits) + 7) / 8;
    const int padding = int((4 - rowBytes % 4) % 4);
    const uint8_t* pPixels = pFile + header.dataOffset;
    std::vector<uint8_t> vecDecoded;
    if (header.compression == 0) {
        // Every row must be in the data (the last one may lack its padding).
        const size_t needed = (size_t(header.height) - 1) * (rowBytes + size_t(padding)) + rowBytes;
        if (header.dataBytes < needed)
            return nullptr;
    } else {
        const size_t stride = (header.compression == 1 ? size_t(header.width) : (size_t(header.width) + 1) / 2) +
                              size_t(padding);
        vecDecoded.assign(stride * size_t(header.height), 0);
        if (header.compression == 1)
            DecodeRle8(pPixels, header.dataBytes, vecDecoded.data(), stride, size_t(header.height));
        else
            DecodeRle4(pPixels, header.dataBytes, vecDecoded.data(), stride, size_t(header.height));
        pPixels = vecDecoded.data();
    }

    // The palette as 32-bit entries, only as many as the file holds.
    std::vector<int32_t> vecPalette;
    const size_t paletteRoom = header.paletteOffset < data.GetSize() ? (data.GetSize() - header.paletteOffset) / 4 : 0;
    const int entries = int(std::min<size_t>(size_t(header.paletteEntries), paletteRoom));
    vecPalette.resize(size_t(entries));
    if (entries > 0)
        std::memcpy(vecPalette.data(), pFile + header.paletteOffset, size_t(entries) * 4);
    const int32_t* pPalette = entries > 0 ? vecPalette.data() : nullptr;

    auto upBitmap = std::make_unique<CBitmap>(FormatForBits(bits), TSize<int>(header.width, header.height));
    void* pOut = upBitmap->Lock();
    const int w = header.width;
    const int h = header.height;
    const bool bFlip = header.bBottomUp;
    switch (bits) {
    case 1:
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

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderBMP()
{
    return std::make_unique<CBitmapLoaderBMP>();
}

} // namespace libzarn
