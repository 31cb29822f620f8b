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

    // Intersects this rectangle with other in place. A disjoint pair leaves a rectangle of zero width or height at
    // the edge where they missed each other, never a negative one.
    constexpr void clipAgainst(const TRect& other)
    {
        right = right < other.right ? right : other.right;
        bottom = bottom < other.bottom ? bottom : other.bottom;
        left = left > other.left ? left : other.left;
        top = top > other.top ? top : other.top;
        if (top > bottom)
            top = bottom;
        if (left > right)
            left = right;
    }

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

} // namespace libzarn
