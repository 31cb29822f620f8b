#pragma once
// Overflow-free grid arithmetic of the bet sliders: differences and grid points of 64-bit amounts are computed in
// 128 bits and saturated back, so limits near the ends of the int64 range stay exact.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ktvpokerlib::slidermath {

using Int128 = __int128;

// trunc(value), saturated to the int range; 0 for NaN.
inline int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

inline int64_t Saturate(Int128 value)
{
    if (value > std::numeric_limits<int64_t>::max())
        return std::numeric_limits<int64_t>::max();
    if (value < std::numeric_limits<int64_t>::min())
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

inline int64_t SaturatingAdd(int64_t a, int64_t b)
{
    return Saturate(static_cast<Int128>(a) + b);
}

// The grid index of a move by n steps from value, as the sliders define it: up from a value off the grid lands
// on the next grid point above, down on the grid point below. n is limited to the steps in the range plus one.
inline Int128 GridIndexAfterMove(int64_t value, int64_t min, int64_t max, int64_t step, int n)
{
    const Int128 d = static_cast<Int128>(value) - min;
    const Int128 q = d / step;
    const Int128 r = d % step;
    const Int128 limit = (static_cast<Int128>(max) - min) / step + 1;
    Int128 moves = n;
    if (moves > limit)
        moves = limit;
    if (moves < -limit)
        moves = -limit;
    const Int128 c = (n < 0 && r != 0) ? 1 : 0;
    return q + moves + c;
}

// A value clamped to [min, max] for min <= max.
inline int64_t Clamp(Int128 value, int64_t min, int64_t max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return static_cast<int64_t>(value);
}

} // namespace ktvpokerlib::slidermath
