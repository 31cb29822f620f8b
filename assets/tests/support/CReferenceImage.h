#pragma once
// CReferenceImage: reference frames as 8-bit RGBA PNG files, and the comparison of a frame with one within a
// tolerance per channel.

#include <cstdint>
#include <string>
#include <vector>

namespace ktvbundletest {

class CReferenceImage {
public:
    static bool Read(const std::string& strPath, int& nWidth, int& nHeight, std::vector<uint8_t>& vecRgba);
    static bool Write(const std::string& strPath, int nWidth, int nHeight, const std::vector<uint8_t>& vecRgba);
    // Empty when every channel of every pixel is within the tolerance, else how many pixels differ and where the
    // first one is.
    static std::string Compare(int nWidth, int nHeight, const std::vector<uint8_t>& vecActual,
                               const std::vector<uint8_t>& vecExpected, int nTolerance);

    CReferenceImage() = delete;
};

} // namespace ktvbundletest
