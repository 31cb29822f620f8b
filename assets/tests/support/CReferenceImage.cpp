/*
 * Reads and writes RGBA frames with libpng's simplified API and compares two of them pixel by
 * pixel. Rows are tightly packed, four bytes a pixel, which is the layout Compare indexes.
 */
#include "assets/tests/support/CReferenceImage.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace ktvbundletest {

bool CReferenceImage::Read(const std::string& strPath, int& nWidth, int& nHeight, std::vector<uint8_t>& vecRgba)
{
    png_image image{};
    // libpng requires a zeroed structure with the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, strPath.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, so the format has to be set first.
    vecRgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, vecRgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    nWidth = static_cast<int>(image.width);
    nHeight = static_cast<int>(image.height);
    return true;
}

bool CReferenceImage::Write(const std::string& strPath, int nWidth, int nHeight, const std::vector<uint8_t>& vecRgba)
{
    // With the error code create_directories does not throw; a folder that could not be made shows
    // up as a failed write.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ec);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(nWidth);
    image.height = static_cast<png_uint_32>(nHeight);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, strPath.c_str(), 0, vecRgba.data(), 0, nullptr) != 0;
}

std::string CReferenceImage::Compare(int nWidth, int nHeight, const std::vector<uint8_t>& vecActual,
                                     const std::vector<uint8_t>& vecExpected, int nTolerance)
{
    const size_t nSize = static_cast<size_t>(nWidth) * nHeight * 4;
    // Checked first because the loop indexes both buffers up to nSize.
    if (vecActual.size() != nSize || vecExpected.size() != nSize)
        return "the sizes differ";
    size_t nDiffering = 0;
    std::string strFirst;
    for (size_t i = 0; i < nSize; i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            // With a tolerance of 2, 100 against 102 passes and 100 against 103 differs.
            if (std::abs(int(vecActual[i + c]) - int(vecExpected[i + c])) > nTolerance) {
                if (nDiffering == 0) {
                    // At width 1280, i = 5128 is pixel 1282, reported as 2,1.
                    const size_t nPixel = i / 4;
                    strFirst = " (first at " + std::to_string(nPixel % nWidth) + "," + std::to_string(nPixel / nWidth) +
                               ", channel " + std::to_string(c) + ": " + std::to_string(vecActual[i + c]) +
                               " for " + std::to_string(vecExpected[i + c]) + ")";
                }
                ++nDiffering;
                // One channel is enough, so a pixel is counted once.
                break;
            }
        }
    }
    return nDiffering ? std::to_string(nDiffering) + " pixels differ" + strFirst : std::string();
}

} // namespace ktvbundletest
