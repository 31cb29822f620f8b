/*
 * Encodes into a temporary file beside the target and renames it over the target only after the
 * encoding and the close have succeeded, so a failed encoding leaves an earlier picture as it was.
 */
#include "tools/imagegen/CPngFile.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/imagegen/CCanvas.h"

bool CPngFile::Write(const CCanvas& canvas, const std::string& strPath, std::string& strError, int nLevel)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ec);
    const std::string strTemp = strPath + ".tmp";
    FILE* pFile = std::fopen(strTemp.c_str(), "wb");
    if (!pFile) {
        strError = "cannot open " + strTemp;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp with a non-zero result, so a failure
    // in a later png call also runs this cleanup. The order of the tests matters: the jump buffer
    // exists only once png does.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(pFile);
        std::filesystem::remove(strTemp, ec);
        strError = "libpng failed on " + strPath;
        return false;
    }
    png_init_io(png, pFile);
    png_set_compression_level(png, nLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.GetWidth()), static_cast<png_uint_32>(canvas.GetHeight()),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::vector<uint8_t>& vecPixels = canvas.GetPixels();
    for (int y = 0; y < canvas.GetHeight(); ++y)
        png_write_row(png, vecPixels.data() + static_cast<size_t>(y) * canvas.GetWidth() * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(pFile) != 0) {
        strError = "cannot write " + strTemp;
        return false;
    }
    std::filesystem::rename(strTemp, strPath, ec);
    if (ec) {
        strError = "cannot rename " + strTemp + ": " + ec.message();
        return false;
    }
    return true;
}
