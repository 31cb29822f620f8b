/*
 * Check drives the rest: it writes the drawn frame out, then either writes it over the reference
 * or reads the reference back and passes both buffers to Compare. Pixels travel as tightly packed
 * rows of four bytes, red, green, blue, alpha, and libpng's simplified API does the file work.
 * Check and Compare report through text, where an empty string means success, while Read and Write
 * return a plain bool.
 */
#include "pokerlib/tests/support/CReferenceFrame.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>

namespace ktvpokertest {

bool CReferenceFrame::Read(const std::string& strPath, int& nWidth, int& nHeight, std::vector<uint8_t>& vecRgba)
{
    png_image image{};
    // libpng's simplified API refuses an image whose version is not set, and the other fields must
    // start zeroed.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, strPath.c_str()))
        return false;
    // Set after the header is read and before the size is taken: PNG_IMAGE_SIZE depends on the
    // format, and libpng converts whatever the file holds to it. A 3 by 2 image needs 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    vecRgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, vecRgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Set only on success; after a failed read the caller's width and height are unchanged, though
    // vecRgba may already be overwritten.
    nWidth = static_cast<int>(image.width);
    nHeight = static_cast<int>(image.height);
    return true;
}

bool CReferenceFrame::Write(const std::string& strPath, int nWidth, int nHeight, const std::vector<uint8_t>& vecRgba)
{
    // With an error code the call does not throw; a folder that could not be made shows up as a
    // failed write below.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ec);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(nWidth);
    image.height = static_cast<png_uint_32>(nHeight);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 keeps the data as it is, without conversion to 8 bit; the second is the row
    // stride and means packed rows. The buffer must hold width * height * 4 bytes.
    return png_image_write_to_file(&image, strPath.c_str(), 0, vecRgba.data(), 0, nullptr) != 0;
}

std::string CReferenceFrame::Compare(int nWidth, int nHeight, const std::vector<uint8_t>& vecActual,
                                     const std::vector<uint8_t>& vecExpected, int nTolerance)
{
    const size_t nSize = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
    if (vecActual.size() != nSize || vecExpected.size() != nSize)
        return "the sizes differ";
    size_t nDiffering = 0;
    std::string strFirst;
    for (size_t i = 0; i < nSize; i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            // The tolerance is inclusive: with 2, a value of 102 passes for 100 and 103 does not.
            if (std::abs(int(vecActual[i + c]) - int(vecExpected[i + c])) <= nTolerance)
                continue;
            if (nDiffering == 0) {
                // At width 3, byte offset 28 is pixel 7, reported as 1,2 (column 7 % 3, row 7 /
                // 3).
                const size_t nPixel = i / 4;
                strFirst = " (first at " + std::to_string(nPixel % static_cast<size_t>(nWidth)) + "," +
                           std::to_string(nPixel / static_cast<size_t>(nWidth)) + ", channel " + std::to_string(c) +
                           ": " + std::to_string(vecActual[i + c]) + " for " + std::to_string(vecExpected[i + c]) + ")";
            }
            ++nDiffering;
            // One bad channel is enough, so a pixel counts once however many of its channels
            // differ.
            break;
        }
    }
    return nDiffering ? std::to_string(nDiffering) + " pixels differ" + strFirst : std::string();
}

std::string CReferenceFrame::Check(const std::string& strName, int nWidth, int nHeight,
                                   const std::vector<uint8_t>& vecRgba, const std::string& strReferenceDir,
                                   const std::string& strOutDir, int nTolerance)
{
    const std::string strFile = strName + ".png";
    // Done before anything can fail on the reference, so the drawn frame is on disk even when the
    // reference is missing or differs.
    if (!Write(strOutDir + "/" + strFile, nWidth, nHeight, vecRgba))
        return "cannot write " + strOutDir + "/" + strFile;
    const std::string strReference = strReferenceDir + "/" + strFile;
    // Only the first character counts: "1" and "10" both replace the reference, while "0" or an
    // empty value compares.
    if (const char* pszUpdate = std::getenv("KTV_UPDATE_REFERENCE_FRAMES"); pszUpdate && *pszUpdate == '1')
        return Write(strReference, nWidth, nHeight, vecRgba) ? std::string() : "cannot write " + strReference;
    int nRefWidth = 0;
    int nRefHeight = 0;
    std::vector<uint8_t> vecExpected;
    if (!Read(strReference, nRefWidth, nRefHeight, vecExpected))
        return "cannot read " + strReference;
    // Compare takes one size for both buffers and checks only byte counts; 2 by 6 and 3 by 4 both
    // hold 48 bytes and would be compared with their rows out of step.
    if (nRefWidth != nWidth || nRefHeight != nHeight)
        return strReference + " is of another size";
    return Compare(nWidth, nHeight, vecRgba, vecExpected, nTolerance);
}

} // namespace ktvpokertest
