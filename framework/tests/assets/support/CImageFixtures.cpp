/*
 * Builds images in memory and decodes them again with bare libpng and libjpeg, so that a test can
 * compare a loader's pixels with a reference. Both PNG directions replace libpng's file access
 * with callbacks on a byte vector, and libpng's errors come back through setjmp. The JPEG pair
 * uses libjpeg's memory source and destination. BMP and DDS files are laid out by hand: a zeroed
 * header, little-endian fields put at fixed offsets, then the caller's payload appended as it is.
 */
#include "framework/tests/assets/support/CImageFixtures.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

#include "framework/assets/IBitmap.h"
#include "shared/files/CKtvBlob.h"

namespace libzarn::test {

namespace {

// The I/O pointer is the Bytes vector that MakePng hands to png_set_write_fn; each call adds one
// more piece of the file at its end.
void AppendBytes(png_structp pPng, png_bytep pData, png_size_t nLength)
{
    Bytes* pOut = static_cast<Bytes*>(png_get_io_ptr(pPng));
    pOut->insert(pOut->end(), pData, pData + nLength);
}

// Given to png_set_write_fn because a null flush callback makes libpng use its own, which would
// treat the I/O pointer as a FILE.
void FlushNothing(png_structp)
{
}

// The read position in a borrowed byte vector, which must outlive the decode. nPos never passes
// the vector's size, since ReadBytes checks before it advances.
struct SRead {
    const Bytes* pBytes;
    size_t nPos;
};

void ReadBytes(png_structp pPng, png_bytep pOut, png_size_t nLength)
{
    SRead* pRead = static_cast<SRead*>(png_get_io_ptr(pPng));
    // Compares with what is left instead of adding to nPos, so a huge length cannot wrap. With 100
    // bytes and nPos 96, a request for 8 exceeds the 4 left; png_error does not return, so nothing
    // is copied.
    if (nLength > pRead->pBytes->size() - pRead->nPos)
        png_error(pPng, "short");
    std::memcpy(pOut, pRead->pBytes->data() + pRead->nPos, nLength);
    pRead->nPos += nLength;
}

// A palette pixel is one sample, its index. The default covers RGB with alpha.
int SamplesPerPixel(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Overwrites four bytes in place, lowest first, so b must already reach at + 4. 0x01020304 becomes
// 04 03 02 01.
void PutLE32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

void PutLE16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

} // namespace

Bytes CImageFixtures::MakePng(const SPngDescription& desc)
{
    Bytes out;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    // libpng reports a write error by jumping back to this point, where it is turned into a C++
    // exception after both structs are released.
    if (setjmp(png_jmpbuf(pPng))) {
        png_destroy_write_struct(&pPng, &pInfo);
        throw std::runtime_error("png write failed");
    }
    png_set_write_fn(pPng, &out, AppendBytes, FlushNothing);
    png_set_IHDR(pPng, pInfo, uint32_t(desc.width), uint32_t(desc.height), desc.bitDepth, desc.colorType,
                 desc.bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (desc.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        // Sixteen distinct colours with no byte overflow: the last entry, 15, is (240, 15, 105).
        for (int i = 0; i < 16; ++i)
            palette[i] = png_color{uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 7)};
        // A palette may not hold more entries than the bit depth can index: 2 at depth 1, 4 at
        // depth 2, 16 at depth 4. Depth 8 also gets just 16.
        const int entries = desc.bitDepth >= 4 ? 16 : (1 << desc.bitDepth);
        png_set_PLTE(pPng, pInfo, palette, entries);
        if (desc.bTransparency) {
            // Entry 0 becomes fully transparent and entry 1 gets alpha 128; entries beyond the
            // array stay opaque.
            png_byte alpha[2] = {0, 128};
            png_set_tRNS(pPng, pInfo, alpha, 2, nullptr);
        }
    } else if (desc.bTransparency) {
        // Without a palette, transparency is one key colour. libpng takes the gray field for grey
        // images and red, green and blue for RGB ones.
        png_color_16 key{};
        key.gray = 1;
        key.red = 1;
        key.green = 2;
        key.blue = 3;
        png_set_tRNS(pPng, pInfo, nullptr, 0, &key);
    }
    if (desc.bSrgb)
        png_set_sRGB(pPng, pInfo, PNG_sRGB_INTENT_PERCEPTUAL);
    if (desc.gamma > 0)
        png_set_gAMA(pPng, pInfo, desc.gamma);
    // Writes the header and the chunks set so far, so the palette, tRNS, sRGB and gAMA have to be
    // set before it. The packing and swap below concern only the row data.
    png_write_info(pPng, pInfo);
    // The rows below hold one byte per sample even at depths 1, 2 and 4; libpng packs them into
    // bits.
    if (desc.bitDepth < 8)
        png_set_packing(pPng);
    // The rows store 16-bit samples low byte first, while PNG stores the high byte first.
    if (desc.bitDepth == 16)
        png_set_swap(pPng);
    const int samples = SamplesPerPixel(desc.colorType);
    const int sampleBytes = desc.bitDepth == 16 ? 2 : 1;
    // The largest sample value. Palette images stop at 15 even at depth 8, so that no index goes
    // past the 16 entries.
    const int maxValue = desc.colorType == PNG_COLOR_TYPE_PALETTE ? (desc.bitDepth >= 4 ? 15 : (1 << desc.bitDepth) - 1)
                                                                  : (1 << desc.bitDepth) - 1;
    std::vector<Bytes> rows(size_t(desc.height), Bytes(size_t(desc.width) * samples * sampleBytes));
    for (int y = 0; y < desc.height; ++y) {
        for (int x = 0; x < desc.width; ++x) {
            for (int s = 0; s < samples; ++s) {
                // At x = 1, y = 1, s = 0 the sum is 37 + 91 + 0 + 1 = 129, stored as 129 at depth
                // 8 and as 129 % 4 = 1 at depth 2. The s term makes the channels of a pixel
                // differ, so swapped channels show up.
                const uint32_t v = uint32_t(x * 37 + y * 91 + s * 53 + (x * y) % 17) % uint32_t(maxValue + 1);
                uint8_t* p = rows[size_t(y)].data() + (size_t(x) * samples + s) * sampleBytes;
                if (sampleBytes == 2) {
                    // Spreads the value over both bytes: 129 gives 0x8181. Above 255 the bytes
                    // differ: 300 gives 77100 % 65536 = 0x2D2C.
                    const uint32_t w = v * 257u % 65536u;
                    p[0] = uint8_t(w);
                    p[1] = uint8_t(w >> 8);
                } else {
                    p[0] = uint8_t(v);
                }
            }
        }
    }
    // Seven passes for Adam7, otherwise one. Every pass is given all the full rows, and libpng
    // picks the pixels that belong to it.
    const int passes = png_set_interlace_handling(pPng);
    for (int pass = 0; pass < passes; ++pass)
        for (Bytes& row : rows)
            png_write_row(pPng, row.data());
    png_write_end(pPng, pInfo);
    png_destroy_write_struct(&pPng, &pInfo);
    return out;
}

SDecoded CImageFixtures::BarePngDecode(const Bytes& png)
{
    SDecoded result;
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    SRead read{&png, 0};
    // Any libpng error, including the "short" one from ReadBytes on truncated input, lands here
    // and gives an empty result with width 0 instead of half-filled pixels.
    if (setjmp(png_jmpbuf(pPng))) {
        png_destroy_read_struct(&pPng, &pInfo, nullptr);
        return SDecoded();
    }
    png_set_read_fn(pPng, &read, ReadBytes);
    png_read_info(pPng, pInfo);
    const int colorType = png_get_color_type(pPng, pInfo);
    const int bitDepth = png_get_bit_depth(pPng, pInfo);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(pPng);
    if (bitDepth < 8 && colorType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(pPng);
    if (png_get_valid(pPng, pInfo, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(pPng);
    if (bitDepth == 16)
        png_set_strip_16(pPng);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(pPng);
    // This default stays when the file has no gAMA chunk, because png_get_gAMA then leaves the
    // variable alone, and also when an sRGB chunk is present, which takes precedence over gAMA
    // here.
    double gamma = 0.45455;
    if (!png_get_valid(pPng, pInfo, PNG_INFO_sRGB))
        png_get_gAMA(pPng, pInfo, &gamma);
    // With the default, 2.2 x 0.45455 is about 1 and samples pass unchanged; another file gamma
    // makes libpng correct them.
    png_set_gamma(pPng, 2.2, gamma);
    png_set_interlace_handling(pPng);
    // Applies the transforms requested above, so it must follow them and precede the queries
    // below. A 4 x 3 palette image with tRNS then reports 4 channels and 16 bytes per row, 48
    // bytes in all.
    png_read_update_info(pPng, pInfo);
    result.width = int(png_get_image_width(pPng, pInfo));
    result.height = int(png_get_image_height(pPng, pInfo));
    result.channels = png_get_channels(pPng, pInfo);
    const size_t rowBytes = png_get_rowbytes(pPng, pInfo);
    result.pixels.resize(rowBytes * size_t(result.height));
    // The row pointers lead into one tightly packed buffer, which must not be resized until the
    // image is read.
    std::vector<png_bytep> rows(size_t(result.height));
    for (int y = 0; y < result.height; ++y)
        rows[size_t(y)] = result.pixels.data() + size_t(y) * rowBytes;
    png_read_image(pPng, rows.data());
    png_read_end(pPng, nullptr);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    return result;
}

Bytes CImageFixtures::MakeJpeg(int width, int height, int components, int quality, bool bProgressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so there is no failure path
    // here.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from null makes jpeg_mem_dest allocate the buffer itself. The caller then owns it,
    // hence the free at the end.
    unsigned char* pOut = nullptr;
    unsigned long nOut = 0;
    jpeg_mem_dest(&info, &pOut, &nOut);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // Chooses its defaults from in_color_space, so that is set first; quality and progression come
    // after, or they would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (bProgressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(size_t(width) * components);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[size_t(x) * components + c] = uint8_t((x * 5 + y * 3 + c * 70 + ((x / 8 + y / 8) % 2) * 90) & 255);
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    // The pointer and size are final only after jpeg_finish_compress, so the copy waits for it.
    Bytes result(pOut, pOut + nOut);
    jpeg_destroy_compress(&info);
    free(pOut);
    return result;
}

SDecoded CImageFixtures::BareJpegDecode(const Bytes& jpeg, bool bCmyk)
{
    SDecoded result;
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header fills in default output settings, so these are changed after it and before
    // jpeg_start_decompress, which fixes the output size and channel count. A grey JPEG also comes
    // out as three channels.
    info.out_color_space = bCmyk ? JCS_CMYK : JCS_RGB;
    info.output_gamma = 2.2;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    result.width = int(info.output_width);
    result.height = int(info.output_height);
    result.channels = info.output_components;
    const size_t stride = size_t(result.width) * size_t(result.channels);
    result.pixels.resize(stride * size_t(result.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW pRow = result.pixels.data() + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return result;
}

Bytes CImageFixtures::MakeBmp(int width, int height, int bitsPerPixel, int compression, const Bytes& pixelData,
                              const std::vector<uint32_t>& palette, int infoHeaderBytes)
{
    // The palette follows the 14-byte file header and the info header. With a 40-byte info header
    // and 256 colours the palette starts at 54 and the pixels at 54 + 1024 = 1078.
    const size_t paletteAt = 14 + size_t(infoHeaderBytes);
    const size_t dataAt = paletteAt + palette.size() * 4;
    // Fields not written below stay 0. The last one written ends at byte 50, so without a palette
    // infoHeaderBytes must be at least 36.
    Bytes b(dataAt, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLE32(b, 2, uint32_t(dataAt + pixelData.size()));
    PutLE32(b, 10, uint32_t(dataAt));
    PutLE32(b, 14, uint32_t(infoHeaderBytes));
    PutLE32(b, 18, uint32_t(width));
    // The cast keeps the bit pattern of a negative height, which in BMP means rows stored
    // top-down.
    PutLE32(b, 22, uint32_t(height));
    PutLE16(b, 26, 1);
    PutLE16(b, 28, uint16_t(bitsPerPixel));
    PutLE32(b, 30, uint32_t(compression));
    PutLE32(b, 34, uint32_t(pixelData.size()));
    PutLE32(b, 46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i)
        PutLE32(b, paletteAt + 4 * i, palette[i]);
    b.insert(b.end(), pixelData.begin(), pixelData.end());
    return b;
}

Bytes CImageFixtures::MakeDds(uint32_t width, uint32_t height, const char* pszFourCC, const Bytes& payload)
{
    // Four bytes of magic and the 124-byte header. Height comes before width, and fields not
    // written stay 0.
    Bytes b(128, 0);
    std::memcpy(b.data(), "DDS ", 4);
    PutLE32(b, 4, 124);
    PutLE32(b, 12, height);
    PutLE32(b, 16, width);
    PutLE32(b, 76, 32);
    // Copies exactly four characters without a terminator, so the string needs at least four; null
    // leaves the code at 0.
    if (pszFourCC)
        std::memcpy(b.data() + 84, pszFourCC, 4);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

std::string CImageFixtures::WriteFile(const std::string& strPath, const Bytes& bytes)
{
    // Binary mode keeps newline bytes untranslated, and an existing file is replaced. The stream
    // closes on return, so the caller can open the path at once.
    std::ofstream out(strPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return strPath;
}

CKtvBlob CImageFixtures::BlobOf(const Bytes& bytes)
{
    CKtvBlob blob;
    blob.m_vecData = bytes;
    return blob;
}

Bytes CImageFixtures::PixelsOf(IBitmap& bitmap)
{
    const uint8_t* p = static_cast<const uint8_t*>(bitmap.Lock());
    return Bytes(p, p + bitmap.GetImageDataSizeInBytes());
}

} // namespace libzarn::test
