#pragma once
// A rectangle as its four edges (left, top, right, bottom; y grows downward). A plain value: a rectangle whose
// right is not beyond its left, or bottom not below its top, has no area.

namespace libzarn {

template <typename T>
struct TRect {
    T left{};
    T top{};
    T right{};
    T bottom{};

    constexpr TRect() = default;
    constexpr TRect(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    constexpr T GetWidth() const { return right - left; }
    constexpr T GetHeight() const { return bottom - top; }

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

} // namespace libzarn
