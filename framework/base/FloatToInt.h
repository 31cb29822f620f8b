#pragma once
// Float to int conversions for geometry: truncation toward zero and rounding to the nearest (floor of v + 0.5),
// saturated to the int range (NaN gives 0) so that degenerate maths never turns into undefined conversions.

#include <cmath>
#include <limits>

namespace libzarn {

inline int TruncateFloatToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // 2^31 as a float; every float below it truncates into the int range.
    constexpr float limit = 2147483648.0f;
    if (value >= limit)
        return std::numeric_limits<int>::max();
    if (value <= -limit)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int RoundFloatToNearestInt(float value)
{
    return TruncateFloatToInt(std::floor(value + 0.5f));
}

} // namespace libzarn
