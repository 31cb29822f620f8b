#pragma once
// One entry of an animation's ratio-range list: the channel it drives, the part [start, end] of the animation's
// ratio in which it runs, and the easing applied to its own ratio there.

#include <functional>

namespace ktvpokerlib {

struct SAnimationRatioRangeRecord {
    int channel = 0;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    float rangeLength = 0.0f;
    std::function<double(double)> transition;
};

} // namespace ktvpokerlib
