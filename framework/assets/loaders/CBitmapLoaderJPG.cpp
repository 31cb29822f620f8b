#include "framework/assets/loaders/CBitmapLoaderJPG.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "framework/assets/CBitmap.h"
#include "framework/assets/loaders/CImageLimits.h"

namespace libzarn {

std::mutex CBitmapLoaderJPG::s_mutexDecode;

namespace {

// Progressive files can ask for any number of scans over the same coefficients; real ones use a handful.
constexpr int kMaxScans = 500;

struct SJpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void AbandonDecode(j_common_ptr pInfo)
{
    std::longjmp(reinterpret_cast<SJpegError*>(pInfo->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr)
{
}

void LimitScans(j_common_ptr pInfo)
{
    if (pInfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(pInfo)->input_scan_number > kMaxScans)
        AbandonDecode(pInfo);
}

// The whole buffer is the source at once; at its end the library is handed an end-of-image marker, so truncated
// data ends the image where it stops.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr)
{
}

boolean FillInputBuffer(j_decompress_ptr pInfo)
{
    pInfo->src->next_input_byte = kEndOfImage;
    pInfo->src->bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

void SkipInputData(j_decompress_ptr pInfo, long nBytes)
{
    if (nBytes <= 0)
        return;
    jpeg_source_mgr* pSource = pInfo->src;
    if (size_t(nBytes) > pSource->bytes_in_buffer) {
        // Skipping past the end stops at the end.
        pSource->next_input_byte += pSource->bytes_in_buffer;
        pSource->bytes_in_buffer = 0;
        return;
    }
    pSource->next_input_byte += nBytes;
    pSource->bytes_in_buffer -= size_t(nBytes);
}

void TermSource(j_decompress_ptr)
{
}

// The decode itself. libjpeg leaves its errors by longjmp back into this frame, so nothing here has a destructor:
// what the jump must release is held in volatile plain pointers.
CBitmap* Decode(const uint8_t* pData, size_t nSize)
{
    jpeg_decompress_struct info;
    SJpegError error;
    jpeg_progress_mgr progress;
    jpeg_source_mgr source;
    uint8_t* volatile pPixels = nullptr;
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = AbandonDecode;
    error.manager.output_message = IgnoreMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete[] pPixels;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = long(CImageLimits::kMaxDecodedBytes);
    progress.progress_monitor = LimitScans;
    info.progress = &progress;
    source.next_input_byte = pData;
    source.bytes_in_buffer = nSize;
    source.init_source = InitSource;
    source.fill_input_buffer = FillInputBuffer;
    source.skip_input_data = SkipInputData;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = TermSource;
    info.src = &source;

    jpeg_read_header(&info, TRUE);
    // Every 8 x 8 block of a complete image costs at least one bit of the data that follows the headers, so a
    // header asking for more blocks than that is refused before its pixels are allocated.
    const uint64_t blocks = ((uint64_t(info.image_width) + 7) / 8) * ((uint64_t(info.image_height) + 7) / 8);
    if (uint64_t(source.bytes_in_buffer) * 8 < blocks)
        AbandonDecode(reinterpret_cast<j_common_ptr>(&info));
    const bool bCmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = bCmyk ? JCS_CMYK : JCS_RGB;
    info.output_gamma = 2.2;
    info.do_fancy_upsampling = FALSE;
    jpeg_calc_output_dimensions(&info);
    const int components = bCmyk ? 4 : 3;
    if (!CImageLimits::Fits(info.output_width, info.output_height, components) ||
        info.output_components != components)
        AbandonDecode(reinterpret_cast<j_common_ptr>(&info));
    const size_t stride = size_t(info.output_width) * size_t(components);
    pPixels = new (std::nothrow) uint8_t[stride * info.output_height];
    if (!pPixels)
        AbandonDecode(reinterpret_cast<j_common_ptr>(&info));
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pPixels + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const int width = int(info.output_width);
    const int height = int(info.output_height);
    jpeg_destroy_decompress(&info);

    uint8_t* pDone = pPixels;
    if (bCmyk)
        CBitmapLoaderJPG::ConvertCmykToRgb(pDone, size_t(width) * size_t(height));
    // The CMYK buffer is larger than the bitmap needs; the bitmap frees it whole.
    CBitmap* pBitmap = new (std::nothrow) CBitmap(ECF_R8G8B8, TSize<int>(width, height), pDone, true, true);
    if (!pBitmap)
        delete[] pDone;
    return pBitmap;
}

} // namespace

void CBitmapLoaderJPG::ConvertCmykToRgb(uint8_t* pPixels, size_t nPixels)
{
    const uint8_t* pIn = pPixels;
    uint8_t* pOut = pPixels;
    for (size_t i = 0; i < nPixels; ++i, pIn += 4, pOut += 3) {
        const unsigned k = pIn[3];
        const uint8_t r = uint8_t(pIn[0] * k / 255);
        const uint8_t g = uint8_t(pIn[1] * k / 255);
        const uint8_t b = uint8_t(pIn[2] * k / 255);
        pOut[0] = r;
        pOut[1] = g;
        pOut[2] = b;
    }
}

bool CBitmapLoaderJPG::IsALoadableFileExtension(const TKtvString<char>& strPath) const
{
    return HasExtension(strPath, "jpg") || HasExtension(strPath, "jpeg");
}

bool CBitmapLoaderJPG::IsKnownMarkerText(const unsigned char* pBytes)
{
    static const char s_known[][4] = {
        {1, 1, 1, 0}, {0, 1, 1, 1}, {2, 2, 2, 0}, {0, 2, 2, 2}, {2, 2, 3, 0}, {0, 3, 2, 2},
        {4, 4, 5, 0}, {0, 5, 4, 4}, {4, 4, 6, 0}, {0, 6, 4, 4}, {'J', 'F', 'I', 'F'}, {'F', 'I', 'F', 'J'},
        {'E', 'x', 'i', 'f'}, {'f', 'i', 'x', 'E'}, {'I', 'C', 'C', '_'}, {'_', 'C', 'C', 'I'},
        {'h', 't', 't', 'p'}, {'p', 't', 't', 'h'},
    };
    for (const char* pKnown : s_known) {
        if (std::memcmp(pKnown, pBytes, 4) == 0)
            return true;
    }
    return false;
}

bool CBitmapLoaderJPG::IsALoadableFileFormat(CKtvFile* pFile) const
{
    unsigned char head[10] = {};
    return pFile && pFile->Read(head, sizeof(head)) == sizeof(head) && IsKnownMarkerText(head + 6);
}

bool CBitmapLoaderJPG::IsALoadableDataFormat(const CKtvBlob& data) const
{
    return data.GetSize() >= 4;
}

IBitmap* CBitmapLoaderJPG::LoadImage(const CKtvBlob& data) const
{
    if (data.IsEmpty())
        return nullptr;
    std::lock_guard<std::mutex> lock(s_mutexDecode);
    return Decode(data.GetData(), data.GetSize());
}

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderJPG()
{
    return std::make_unique<CBitmapLoaderJPG>();
}

} // namespace libzarn
