#pragma once
// A screen's frame against its committed reference image, within a tolerance per channel: every frame is also
// written to the build folder for review, and KTV_UPDATE_REFERENCE_FRAMES=1 writes it over the reference instead.

#include <string>

#include "assets/tests/platform/support/CScreenRun.h"

namespace ktvbundletest {

class CReferenceFrameCheck {
public:
    static constexpr int TOLERANCE = 2;

    // Runs the screen and checks its frame against "<name>.png" of the references (gtest failures when it differs).
    static void Check(const std::string& strName, const CScreenRun::SScreen& screen);
    // The same, handing back the frame drawn, for checks of single pixels beside the comparison.
    static void Check(const std::string& strName, const CScreenRun::SScreen& screen, SRgbaFrame& frame);

    CReferenceFrameCheck() = delete;
};

} // namespace ktvbundletest
