#pragma once
// The largest image any loader decodes: each edge 1 to 16,384 pixels and at most 256 MiB of decoded pixels. Images
// come from the network too, so every loader checks its header against these before it allocates anything.

#include <cstdint>

namespace libzarn {

class CImageLimits {
public:
    static constexpr int64_t kMaxEdge = 16384;
    static constexpr int64_t kMaxDecodedBytes = int64_t{256} << 20;

    // True when an image of this size, with this many bytes per decoded pixel, may be decoded.
    static constexpr bool Fits(int64_t width, int64_t height, int64_t bytesPerPixel)
    {
        return width >= 1 && height >= 1 && width <= kMaxEdge && height <= kMaxEdge && bytesPerPixel >= 1 &&
               width * height * bytesPerPixel <= kMaxDecodedBytes;
    }
};

} // namespace libzarn
