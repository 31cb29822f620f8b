#pragma once
// A point in space (x, y, z). A plain value used for sub-pixel positions with depth and for per-axis scales; no
// checks and no normalisation.

namespace libzarn {

template <typename T>
struct TPoint3D {
    T x{};
    T y{};
    T z{};

    constexpr TPoint3D() = default;
    constexpr TPoint3D(T px, T py, T pz) : x(px), y(py), z(pz) {}

    friend constexpr bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

} // namespace libzarn
