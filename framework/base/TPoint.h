#pragma once
// A point in a plane (x, y). A plain value used for positions, pivots, skews and hot-zone corners; no checks and
// no normalisation.

namespace libzarn {

template <typename T>
struct TPoint {
    T x{};
    T y{};

    constexpr TPoint() = default;
    constexpr TPoint(T px, T py) : x(px), y(py) {}

    constexpr TPoint operator+(const TPoint& other) const { return TPoint(x + other.x, y + other.y); }
    constexpr TPoint operator-(const TPoint& other) const { return TPoint(x - other.x, y - other.y); }

    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

} // namespace libzarn
