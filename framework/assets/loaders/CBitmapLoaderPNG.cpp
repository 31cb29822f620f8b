#include "framework/assets/loaders/CBitmapLoaderPNG.h"

#include <png.h>

#include <cstring>
#include <new>

#include "framework/assets/CBitmap.h"
#include "framework/assets/loaders/CImageLimits.h"

namespace libzarn {

namespace {

constexpr size_t kSignatureBytes = 8;
// Deflate packs at most 1032 bytes into one, so data shorter than this share of the rows cannot hold the image.
constexpr uint64_t kMaxInflateRatio = 1032;
// Largest ancillary chunk libpng may inflate (text, colour profiles).
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;

// The bytes being decoded and how far libpng has read them; one per decode.
struct SPngSource {
    const uint8_t* pData;
    size_t nSize;
    size_t nPosition;
};

void ReadFromSource(png_structp pPng, png_bytep pOut, png_size_t nLength)
{
    SPngSource* pSource = static_cast<SPngSource*>(png_get_io_ptr(pPng));
    if (nLength > pSource->nSize - pSource->nPosition)
        png_error(pPng, "read past the end of the data");
    std::memcpy(pOut, pSource->pData + pSource->nPosition, nLength);
    pSource->nPosition += nLength;
}

void AbandonDecode(png_structp pPng, png_const_charp)
{
    png_longjmp(pPng, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

// True unless a chunk claims more bytes than the data holds. libpng allocates some chunks at their stated length
// before reading them, so such a header would otherwise cost an allocation of up to 2 GiB for a few bytes of data.
bool ChunksFitTheData(const uint8_t* pData, size_t nSize)
{
    size_t position = kSignatureBytes;
    while (nSize - position >= 8) {
        const uint8_t* p = pData + position;
        const uint64_t length = (uint64_t(p[0]) << 24) | (uint64_t(p[1]) << 16) | (uint64_t(p[2]) << 8) | p[3];
        // Length, type, data and checksum.
        if (length + 12 > nSize - position)
            return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0)
            return true;
        position += size_t(length) + 12;
    }
    return true;
}

// Transforms to 8-bit RGB or RGBA and the gamma the framework draws with.
void SetTransforms(png_structp pPng, png_infop pInfo)
{
    const int colorType = png_get_color_type(pPng, pInfo);
    const int bitDepth = png_get_bit_depth(pPng, pInfo);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(pPng);
    if (bitDepth < 8) {
        if (colorType == PNG_COLOR_TYPE_GRAY)
            png_set_expand_gray_1_2_4_to_8(pPng);
        else
            png_set_packing(pPng);
    }
    if (png_get_valid(pPng, pInfo, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(pPng);
    if (bitDepth == 16)
        png_set_strip_16(pPng);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(pPng);
    double fileGamma = 0.45455;
    if (!png_get_valid(pPng, pInfo, PNG_INFO_sRGB))
        png_get_gAMA(pPng, pInfo, &fileGamma);
    png_set_gamma(pPng, 2.2, fileGamma);
    png_set_interlace_handling(pPng);
}

// The decode itself. libpng leaves its errors by longjmp back into this frame, so nothing here has a destructor:
// what the jump must release is held in volatile plain pointers.
CBitmap* Decode(const uint8_t* pData, size_t nSize)
{
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, AbandonDecode, IgnoreWarning);
    if (!pPng)
        return nullptr;
    png_infop pInfo = png_create_info_struct(pPng);
    if (!pInfo) {
        png_destroy_read_struct(&pPng, nullptr, nullptr);
        return nullptr;
    }
    SPngSource source{pData, nSize, kSignatureBytes};
    uint8_t* volatile pPixels = nullptr;
    png_bytep* volatile ppRows = nullptr;
    if (setjmp(png_jmpbuf(pPng))) {
        delete[] ppRows;
        delete[] pPixels;
        png_destroy_read_struct(&pPng, &pInfo, nullptr);
        return nullptr;
    }
    png_set_user_limits(pPng, uint32_t(CImageLimits::kMaxEdge), uint32_t(CImageLimits::kMaxEdge));
    png_set_chunk_malloc_max(pPng, kMaxChunkBytes);
    png_set_read_fn(pPng, &source, ReadFromSource);
    png_set_sig_bytes(pPng, int(kSignatureBytes));
    png_read_info(pPng, pInfo);
    // Refused before anything is allocated for the rows: a header that asks for more than the data could hold.
    const uint64_t storedRowBytes = png_get_rowbytes(pPng, pInfo);
    const uint64_t remaining = nSize - source.nPosition;
    if (remaining * kMaxInflateRatio < storedRowBytes * png_get_image_height(pPng, pInfo))
        png_error(pPng, "data too short for the image");
    SetTransforms(pPng, pInfo);
    png_read_update_info(pPng, pInfo);

    const uint32_t width = png_get_image_width(pPng, pInfo);
    const uint32_t height = png_get_image_height(pPng, pInfo);
    const bool bAlpha = png_get_color_type(pPng, pInfo) == PNG_COLOR_TYPE_RGB_ALPHA;
    const ECOLOR_FORMAT format = bAlpha ? ECF_A8R8G8B8 : ECF_R8G8B8;
    const size_t bytesPerPixel = size_t(GetColorFormatBytesPerPixel(format));
    const size_t pitch = size_t(width) * bytesPerPixel;
    // The transforms must have produced exactly the rows the bitmap holds.
    if (!CImageLimits::Fits(width, height, int64_t(bytesPerPixel)) || png_get_rowbytes(pPng, pInfo) != pitch ||
        png_get_bit_depth(pPng, pInfo) != 8)
        png_error(pPng, "unsupported size or layout");
    pPixels = new (std::nothrow) uint8_t[pitch * height];
    ppRows = new (std::nothrow) png_bytep[height];
    if (!pPixels || !ppRows)
        png_error(pPng, "out of memory");
    for (uint32_t y = 0; y < height; ++y)
        ppRows[y] = pPixels + size_t(y) * pitch;
    png_read_image(pPng, ppRows);
    png_read_end(pPng, nullptr);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    delete[] ppRows;

    uint8_t* pDone = pPixels;
    CBitmap* pBitmap = new (std::nothrow) CBitmap(format, TSize<int>(int(width), int(height)), pDone, true, true);
    if (!pBitmap)
        delete[] pDone;
    return pBitmap;
}

} // namespace

bool CBitmapLoaderPNG::IsALoadableFileExtension(const TKtvString<char>& strPath) const
{
    return HasExtension(strPath, "png");
}

bool CBitmapLoaderPNG::IsALoadableFileFormat(CKtvFile* pFile) const
{
    png_byte signature[kSignatureBytes] = {};
    return pFile && pFile->Read(signature, kSignatureBytes) == kSignatureBytes &&
           png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

bool CBitmapLoaderPNG::IsALoadableDataFormat(const CKtvBlob& data) const
{
    return data.GetSize() >= kSignatureBytes && png_sig_cmp(data.GetData(), 0, kSignatureBytes) == 0;
}

IBitmap* CBitmapLoaderPNG::LoadImage(const CKtvBlob& data) const
{
    if (data.GetSize() < kSignatureBytes)
        return nullptr;
    if (png_sig_cmp(data.GetData(), 0, kSignatureBytes) != 0 || !ChunksFitTheData(data.GetData(), data.GetSize()))
        return nullptr;
    return Decode(data.GetData(), data.GetSize());
}

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderPNG()
{
    return std::make_unique<CBitmapLoaderPNG>();
}

} // namespace libzarn
