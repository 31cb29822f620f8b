#pragma once
// One vertex of a render-support batch and the GPU vertex format of the sprite programs: 40 bytes of floats,
// position (x, y, z) at 0, colour (r, g, b, a) at 12, texture coordinates at 28 and the texture unit at 36.

#include <cstddef>

namespace libzarn {

struct SRenderVertexData {
    // Byte offsets of the four shader inputs and the stride, as the draw code declares them.
    static constexpr int POSITION_OFFSET = 0;
    static constexpr int COLOR_OFFSET = 12;
    static constexpr int TEX_COORD_OFFSET = 28;
    static constexpr int TEX_UNIT_OFFSET = 36;
    static constexpr int STRIDE = 40;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
    // -2 samples no texture.
    float unit = 0.0f;
};

static_assert(sizeof(SRenderVertexData) == SRenderVertexData::STRIDE);
static_assert(offsetof(SRenderVertexData, r) == SRenderVertexData::COLOR_OFFSET);
static_assert(offsetof(SRenderVertexData, u) == SRenderVertexData::TEX_COORD_OFFSET);
static_assert(offsetof(SRenderVertexData, unit) == SRenderVertexData::TEX_UNIT_OFFSET);

} // namespace libzarn
