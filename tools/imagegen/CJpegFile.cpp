/*
 * Compresses a canvas's four-byte pixels to JPEG through libjpeg. The bytes go to a ".tmp" file
 * beside the target, which is renamed onto it after a successful close, so the target's name never
 * stands for a half-written picture.
 */
#include "tools/imagegen/CJpegFile.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <jpeglib.h>

#include "tools/imagegen/CCanvas.h"

bool CJpegFile::Write(const CCanvas& canvas, const std::string& strPath, std::string& strError)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ec);
    const std::string strTemp = strPath + ".tmp";
    FILE* pFile = std::fopen(strTemp.c_str(), "wb");
    if (!pFile) {
        strError = "cannot open " + strTemp;
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before the create call, which can already report through
    // it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, pFile);
    info.image_width = static_cast<JDIMENSION>(canvas.GetWidth());
    info.image_height = static_cast<JDIMENSION>(canvas.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and reset the quantisation tables, so they come after
    // the first and before the quality.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, QUALITY, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::vector<uint8_t>& vecPixels = canvas.GetPixels();
    std::vector<uint8_t> row(static_cast<size_t>(canvas.GetWidth()) * 3);
    while (info.next_scanline < info.image_height) {
        const uint8_t* pSource = vecPixels.data() + static_cast<size_t>(info.next_scanline) * canvas.GetWidth() * 4;
        for (int x = 0; x < canvas.GetWidth(); ++x)
            for (int i = 0; i < 3; ++i)
                row[static_cast<size_t>(x) * 3 + i] = pSource[x * 4 + i];
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes buffered bytes, so a full disk may show up here first.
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
