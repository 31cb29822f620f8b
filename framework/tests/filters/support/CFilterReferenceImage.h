#pragma once
// Small reference images of filtered drawings: a frame region compared within a tolerance with a text file of RGBA
// pixels in the test data; with KTV_WRITE_FILTER_REFERENCES set the region is written instead, to be reviewed.

#include <string>

#include <gtest/gtest.h>

#include "framework/base/TRect.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::test {

class CFilterReferenceImage {
public:
    static ::testing::AssertionResult Matches(const metaltest::SFrame& frame, const TRect<int>& region,
                                              const std::string& name, int tolerance);

private:
    static std::string PathOf(const std::string& name);
    static bool Write(const metaltest::SFrame& frame, const TRect<int>& region, const std::string& path);
};

} // namespace libzarn::test
