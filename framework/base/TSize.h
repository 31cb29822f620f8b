#pragma once
// A width and a height, as used for bitmaps, textures, windows and render targets. A plain value: no checks, no
// normalisation; users decide what a zero or negative extent means.

namespace libzarn {

template <typename T>
struct TSize {
    T width{};
    T height{};

    constexpr TSize() = default;
    constexpr TSize(T w, T h) : width(w), height(h) {}

    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

} // namespace libzarn
