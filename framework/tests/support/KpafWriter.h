#pragma once
// Writes packed animation files for tests: the header, the size table and one raw LZ4 block per frame, each frame
// filled with one RGBA colour (or given pixels).

#include <cstdint>
#include <cstring>
#include <vector>

#include <lz4.h>

namespace ktvtest {

inline void PutInt32(std::vector<uint8_t>& out, size_t at, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
    out[at + 2] = uint8_t(v >> 16);
    out[at + 3] = uint8_t(v >> 24);
}

inline std::vector<uint8_t> CompressBlock(const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> block(size_t(LZ4_compressBound(int(pixels.size()))));
    const int n = LZ4_compress_default(reinterpret_cast<const char*>(pixels.data()), reinterpret_cast<char*>(block.data()),
                                       int(pixels.size()), int(block.size()));
    block.resize(size_t(n > 0 ? n : 0));
    return block;
}

// A file of the frames' pixels (each width x height x 4 bytes) at the rate.
inline std::vector<uint8_t> WriteKpaf(int width, int height, int fps, const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<std::vector<uint8_t>> blocks;
    for (const auto& frame : frames)
        blocks.push_back(CompressBlock(frame));
    std::vector<uint8_t> out(28 + 4 * blocks.size());
    std::memcpy(out.data(), "KPAF", 4);
    PutInt32(out, 12, int32_t(blocks.size()));
    PutInt32(out, 16, width);
    PutInt32(out, 20, height);
    PutInt32(out, 24, fps);
    for (size_t i = 0; i < blocks.size(); ++i) {
        PutInt32(out, 28 + 4 * i, int32_t(blocks[i].size()));
        out.insert(out.end(), blocks[i].begin(), blocks[i].end());
    }
    return out;
}

// Frame i filled with the colour (i, 2i, 3i, 255).
inline std::vector<uint8_t> WriteSolidKpaf(int width, int height, int fps, int count)
{
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        for (size_t p = 0; p < pixels.size(); p += 4) {
            pixels[p] = uint8_t(i);
            pixels[p + 1] = uint8_t(2 * i);
            pixels[p + 2] = uint8_t(3 * i);
            pixels[p + 3] = 255;
        }
        frames.push_back(std::move(pixels));
    }
    return WriteKpaf(width, height, fps, frames);
}

} // namespace ktvtest
