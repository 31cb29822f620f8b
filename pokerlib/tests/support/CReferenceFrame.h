#pragma once
// CReferenceFrame: reference frames of drawing tests as 8-bit RGBA PNG files beside the tests, and the check of a
// frame against one within a tolerance per channel. The frame is also written to the build folder for review;
// KTV_UPDATE_REFERENCE_FRAMES=1 writes it over the reference instead of comparing.

#include <cstdint>
#include <string>
#include <vector>

namespace ktvpokertest {

class CReferenceFrame {
public:
    static bool Read(const std::string& strPath, int& nWidth, int& nHeight, std::vector<uint8_t>& vecRgba);
    static bool Write(const std::string& strPath, int nWidth, int nHeight, const std::vector<uint8_t>& vecRgba);
    // Empty when every channel of every pixel is within the tolerance, else how many pixels differ and where the
    // first one is.
    static std::string Compare(int nWidth, int nHeight, const std::vector<uint8_t>& vecActual,
                               const std::vector<uint8_t>& vecExpected, int nTolerance);
    // Writes the frame as strOutDir/strName.png and compares it with strReferenceDir/strName.png (or, when asked
    // to, replaces that); empty when it matches, else what went wrong.
    static std::string Check(const std::string& strName, int nWidth, int nHeight, const std::vector<uint8_t>& vecRgba,
                             const std::string& strReferenceDir, const std::string& strOutDir, int nTolerance);

    CReferenceFrame() = delete;
};

} // namespace ktvpokertest
