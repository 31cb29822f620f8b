/*
 * Recognises DDS data by its first 8 bytes and decodes the top-level image into a new bitmap of 4
 * bytes per pixel. Loading from a file reads the rest of it into a blob for DecodeFileBytes, which
 * checks the header, picks a block decoder by the four-character code and has DecodeBlocks place
 * each 4 x 4 result. The three block decoders share DecodeColorBlock; the DXT3 and DXT5 ones then
 * overwrite its alpha. No state is kept between calls.
 */
#include "framework/assets/loaders/CBitmapLoaderDDS.h"

#include <cstring>

#include "framework/assets/CBitmap.h"
#include "framework/assets/loaders/CImageLimits.h"

namespace libzarn {

namespace {

// The 4 magic bytes plus the 124-byte header; pixel data starts here.
constexpr size_t kHeaderEnd = 128;
constexpr size_t kFormatTestBytes = 136;
constexpr uint32_t kMagic = 0x20534444;
constexpr uint32_t kHeaderSize = 124;

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    // Going through uint8_t keeps a negative char from sign-extending over the other bytes.
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Reads 8 bytes, so callers must have that many.
bool HasDdsStart(const uint8_t* p)
{
    return Read32(p) == kMagic && Read32(p + 4) == kHeaderSize;
}

// The four colours of a colour block, as bytes red, green, blue, alpha.
void BlockColors(const uint8_t* pBlock, uint8_t colors[4][4])
{
    const uint32_t c0 = uint32_t(pBlock[0] | (pBlock[1] << 8));
    const uint32_t c1 = uint32_t(pBlock[2] | (pBlock[3] << 8));
    for (int i = 0; i < 2; ++i) {
        const uint32_t c = i == 0 ? c0 : c1;
        const uint32_t r = (c >> 11) & 31u, g = (c >> 5) & 63u, b = c & 31u;
        // The top bits are repeated at the bottom so that the range reaches both ends: 31 gives
        // 248 | 7 = 255, 16 gives 128 | 4 = 132.
        colors[i][0] = uint8_t((r << 3) | (r >> 2));
        colors[i][1] = uint8_t((g << 2) | (g >> 3));
        colors[i][2] = uint8_t((b << 3) | (b >> 2));
        colors[i][3] = 255;
    }
    for (int ch = 0; ch < 3; ++ch) {
        const int a = colors[0][ch], b = colors[1][ch];
        // The order of the two stored colours selects the mode. With c0 greater, channels 255 and
        // 0 give 170 and 85 between them; otherwise, equal colours included, there is one
        // midpoint, 127, and index 3 has alpha 0.
        if (c0 > c1) {
            colors[2][ch] = uint8_t((2 * a + b) / 3);
            colors[3][ch] = uint8_t((a + 2 * b) / 3);
        } else {
            colors[2][ch] = uint8_t((a + b) / 2);
        }
    }
    colors[2][3] = 255;
    if (c0 > c1) {
        colors[3][3] = 255;
    } else {
        colors[3][0] = 0;
        colors[3][1] = 255;
        colors[3][2] = 255;
        colors[3][3] = 0;
    }
}

void DecodeColorBlock(const uint8_t* pBlock, uint8_t* pPixels)
{
    uint8_t colors[4][4];
    BlockColors(pBlock, colors);
    for (int row = 0; row < 4; ++row) {
        // One byte per row, the leftmost pixel in the lowest two bits: 0xE4 picks colours 0, 1, 2,
        // 3.
        const uint8_t indexes = pBlock[4 + row];
        for (int col = 0; col < 4; ++col)
            std::memcpy(pPixels + 4 * (row * 4 + col), colors[(indexes >> (2 * col)) & 3], 4);
    }
}

using BlockDecoder = void (*)(const uint8_t*, uint8_t*);

// Whole blocks only, left to right and top to bottom; a last partial block column or row stays zero.
void DecodeBlocks(const uint8_t* pIn, size_t blockBytes, BlockDecoder pfnDecode, uint8_t* pOut, int width, int height)
{
    const int blocksX = width / 4;
    const int blocksY = height / 4;
    const size_t pitch = size_t(width) * 4;
    uint8_t pixels[64];
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx, pIn += blockBytes) {
            pfnDecode(pIn, pixels);
            // Four rows down per block row and 16 bytes across per block: in an image 8 wide,
            // block (1, 1) starts at 4 * 32 + 16 = 144.
            uint8_t* pBlockOut = pOut + size_t(by) * 4 * pitch + size_t(bx) * 16;
            for (int row = 0; row < 4; ++row)
                std::memcpy(pBlockOut + size_t(row) * pitch, pixels + 16 * row, 16);
        }
    }
}

} // namespace

void CBitmapLoaderDDS::DecodeBlockDXT1(const uint8_t* pBlock, uint8_t* pPixels)
{
    DecodeColorBlock(pBlock, pPixels);
}

void CBitmapLoaderDDS::DecodeBlockDXT3(const uint8_t* pBlock, uint8_t* pPixels)
{
    // Colour comes first because it writes all four bytes of each pixel; the alpha loop then
    // replaces the fourth.
    DecodeColorBlock(pBlock + 8, pPixels);
    for (int row = 0; row < 4; ++row) {
        // Each row has 16 bits of alpha, 4 per pixel; times 17 stretches 0 to 15 over 0 to 255, so
        // 8 becomes 136.
        const uint32_t word = uint32_t(pBlock[2 * row] | (pBlock[2 * row + 1] << 8));
        for (int col = 0; col < 4; ++col)
            pPixels[4 * (row * 4 + col) + 3] = uint8_t(((word >> (4 * col)) & 15u) * 17u);
    }
}

void CBitmapLoaderDDS::DecodeBlockDXT5(const uint8_t* pBlock, uint8_t* pPixels)
{
    DecodeColorBlock(pBlock + 8, pPixels);
    const int a0 = pBlock[0];
    const int a1 = pBlock[1];
    uint8_t alphas[8] = {uint8_t(a0), uint8_t(a1)};
    // A greater first alpha gives six steps between the two: 70 and 0 yield 60, 50, down to 10.
    // Otherwise there are four steps, and the last two entries are fixed at 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i)
            alphas[i + 1] = uint8_t(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (int i = 1; i <= 4; ++i)
            alphas[i + 1] = uint8_t(((5 - i) * a0 + i * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 16 three-bit indexes cross byte borders (pixel 2 uses bits 6 to 8), so the 6 bytes are
    // joined before any is extracted.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(pBlock[2 + i]) << (8 * i);
    for (int p = 0; p < 16; ++p)
        pPixels[4 * p + 3] = alphas[(bits >> (3 * p)) & 7u];
}

IBitmap* CBitmapLoaderDDS::DecodeFileBytes(const uint8_t* pData, size_t nSize)
{
    if (!pData || nSize < kHeaderEnd || !HasDdsStart(pData))
        return nullptr;
    const uint32_t height = Read32(pData + 12);
    const uint32_t width = Read32(pData + 16);
    const uint32_t fourCC = Read32(pData + 84);
    // Passing this bounds both edges and the decoded size, which the int casts and size products
    // below rely on.
    if (!CImageLimits::Fits(width, height, 4))
        return nullptr;
    size_t blockBytes = 0;
    BlockDecoder pfnDecode = nullptr;
    if (fourCC == FourCC('D', 'X', 'T', '1')) {
        blockBytes = 8;
        pfnDecode = DecodeBlockDXT1;
    } else if (fourCC == FourCC('D', 'X', 'T', '2') || fourCC == FourCC('D', 'X', 'T', '3')) {
        blockBytes = 16;
        pfnDecode = DecodeBlockDXT3;
    } else if (fourCC == FourCC('D', 'X', 'T', '4') || fourCC == FourCC('D', 'X', 'T', '5')) {
        blockBytes = 16;
        pfnDecode = DecodeBlockDXT5;
    } else if (fourCC != 0) {
        return nullptr;
    }
    // The top level must be in the file before anything is allocated for it.
    const size_t needed = pfnDecode ? size_t(width / 4) * size_t(height / 4) * blockBytes : size_t(width) * height * 4;
    // The header check above keeps this subtraction from wrapping. A 10 x 6 DXT1 image needs 2 * 1
    // whole blocks, 16 bytes.
    if (nSize - kHeaderEnd < needed)
        return nullptr;
    CBitmap* pBitmap = new CBitmap(ECF_A8R8G8B8, TSize<int>(int(width), int(height)));
    uint8_t* pOut = static_cast<uint8_t*>(pBitmap->Lock());
    if (pfnDecode)
        DecodeBlocks(pData + kHeaderEnd, blockBytes, pfnDecode, pOut, int(width), int(height));
    else
        std::memcpy(pOut, pData + kHeaderEnd, needed);
    pBitmap->Unlock();
    return pBitmap;
}

bool CBitmapLoaderDDS::IsALoadableFileExtension(const TKtvString<char>& strPath) const
{
    return HasExtension(strPath, "dds");
}

bool CBitmapLoaderDDS::IsALoadableFileFormat(CKtvFile* pFile) const
{
    // The read position is not put back here.
    uint8_t head[kFormatTestBytes] = {};
    // A short file still answers by its first 8 bytes.
    return pFile && pFile->Read(head, kFormatTestBytes) >= 8 && HasDdsStart(head);
}

bool CBitmapLoaderDDS::IsALoadableDataFormat(const CKtvBlob& data) const
{
    return data.GetSize() >= kFormatTestBytes && HasDdsStart(data.GetData());
}

IBitmap* CBitmapLoaderDDS::LoadImage(CKtvFile* pFile) const
{
    CKtvBlob blob;
    if (!ReadRestOfFile(pFile, blob))
        return nullptr;
    return DecodeFileBytes(blob.GetData(), blob.GetSize());
}

IBitmap* CBitmapLoaderDDS::LoadImage(const CKtvBlob&) const
{
    return nullptr;
}

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderDDS()
{
    return std::make_unique<CBitmapLoaderDDS>();
}

} // namespace libzarn
