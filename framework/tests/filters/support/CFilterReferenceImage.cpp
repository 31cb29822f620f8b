/*
 * Compares a region of a rendered frame, pixel by pixel, with a stored text image, or writes that
 * region out as the new image. Both directions share one format: a line with width and height,
 * then one line per row of eight-digit hex RGBA tokens. The reader and the writer must therefore
 * change together. PathOf supplies the path for both, and the environment switch is tested before
 * a stored file is opened.
 */
#include "framework/tests/filters/support/CFilterReferenceImage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace libzarn::test {

std::string CFilterReferenceImage::PathOf(const std::string& name)
{
    return std::string(KTV_TEST_DATA_DIR) + "/filters/" + name + ".txt";
}

bool CFilterReferenceImage::Write(const metaltest::SFrame& frame, const TRect<int>& region, const std::string& path)
{
    std::ofstream out(path);
    out << region.GetWidth() << ' ' << region.GetHeight() << '\n';
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            const metaltest::Rgba p = frame.At(x, y);
            char text[16];
            // Masking keeps each channel to two digits, so a token has exactly the eight
            // characters Matches insists on; the orange {255, 128, 0, 255} becomes ff8000ff.
            std::snprintf(text, sizeof(text), "%02x%02x%02x%02x", p[0] & 0xFF, p[1] & 0xFF, p[2] & 0xFF, p[3] & 0xFF);
            out << (x == region.left ? "" : " ") << text;
        }
        out << '\n';
    }
    return static_cast<bool>(out);
}

::testing::AssertionResult CFilterReferenceImage::Matches(const metaltest::SFrame& frame, const TRect<int>& region,
                                                          const std::string& name, int tolerance)
{
    const std::string path = PathOf(name);
    // Being set is enough, even to an empty value. Nothing is compared in this mode, so a
    // successful write passes whatever the pixels are.
    if (std::getenv("KTV_WRITE_FILTER_REFERENCES")) {
        if (!Write(frame, region, path))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "written " << path;
    }
    std::ifstream in(path);
    int width = 0;
    int height = 0;
    // A missing file also ends here, since extraction from an unopened stream fails.
    if (!(in >> width >> height))
        return ::testing::AssertionFailure() << "no reference image " << path;
    if (width != region.GetWidth() || height != region.GetHeight())
        return ::testing::AssertionFailure() << path << " is " << width << " x " << height;
    int mismatches = 0;
    std::ostringstream report;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::string token;
            if (!(in >> token) || token.size() != 8)
                return ::testing::AssertionFailure() << path << " ends early at (" << x << ", " << y << ")";
            const unsigned long packed = std::strtoul(token.c_str(), nullptr, 16);
            const metaltest::Rgba expected = {int(packed >> 24) & 0xFF, int(packed >> 16) & 0xFF,
                                              int(packed >> 8) & 0xFF, int(packed) & 0xFF};
            // The file holds no position, only region-relative pixels: with a region starting at
            // (16, 8), token (0, 0) belongs to frame pixel (16, 8).
            const metaltest::Rgba actual = frame.At(region.left + x, region.top + y);
            if (!metaltest::Near(actual, expected, tolerance)) {
                // Every mismatch is counted, but only the first five are described, which keeps
                // the message readable when a whole region differs.
                if (++mismatches <= 5)
                    report << " (" << region.left + x << ", " << region.top + y << "): "
                           << metaltest::Near(actual, expected, tolerance).message();
            }
        }
    }
    if (mismatches > 0)
        return ::testing::AssertionFailure() << mismatches << " pixels differ from " << path << ":" << report.str();
    return ::testing::AssertionSuccess();
}

} // namespace libzarn::test
