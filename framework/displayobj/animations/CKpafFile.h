#pragma once
// The packed animation file: "KPAF", 8 free bytes, frame count, width, height and frames per second (little-endian
// int32), a table of compressed block sizes, then one raw LZ4 block per frame of width x height RGBA pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace libzarn {

class CKpafFile {
public:
    static constexpr size_t HEADER_SIZE = 28;
    // Largest decoded frame accepted, whatever the driver allows: 64 MiB (4096 x 4096 pixels).
    static constexpr long long MAX_FRAME_BYTES = 64LL * 1024 * 1024;

    struct SHeader {
        int32_t frames = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t fps = 0;
    };

    // Checks the layout: the magic, at least one frame, sides of 1 .. maxSide pixels, every block at least one
    // byte, and a length of exactly 28 + 4N plus the sizes. Fills the header, the size table and each block's
    // offset from the file's start; false (and nothing filled) for a file that does not hold.
    static bool Parse(const uint8_t* bytes, size_t length, int maxSide, SHeader& header, std::vector<int32_t>& sizes,
                      std::vector<size_t>& offsets);

    // Bytes of one decoded frame.
    static size_t FrameBytes(const SHeader& header)
    {
        return static_cast<size_t>(header.width) * static_cast<size_t>(header.height) * 4u;
    }
};

} // namespace libzarn
