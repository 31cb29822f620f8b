#pragma once
// Conversions the accordion's geometry makes from float products to pixels: rounded or truncated, NaN as 0 and
// out-of-range values saturated, so that no definition value can make a conversion undefined.

#include <cmath>

namespace ktvpokerlib::accordionmath {

inline constexpr double kPixelLimit = 1073741823.0;

// Truncation toward zero.
inline int Trunc(double value)
{
    if (!(value == value))
        return 0;
    if (value > kPixelLimit)
        return static_cast<int>(kPixelLimit);
    if (value < -kPixelLimit)
        return -static_cast<int>(kPixelLimit);
    return static_cast<int>(value);
}

// (int)(value + 0.5), as the layout formulas round.
inline int Round(double value)
{
    return Trunc(value + 0.5);
}

// A sum of pixel values kept within the pixel range.
inline int Sum(long long value)
{
    return Trunc(static_cast<double>(value));
}

} // namespace ktvpokerlib::accordionmath
