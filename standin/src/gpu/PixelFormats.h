#pragma once
// Facts about pixel, vertex and data formats, and the conversions between stored texels and the logical
// (r, g, b, a) floats shaders and blending work in. Inline because the reference pixel path calls them per pixel.
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/vec4.hpp>

#include "standin/gpu/Types.h"

namespace standin::gpu::detail {

inline bool IsColorFormat(PixelFormat f) {
  return f == PixelFormat::A8Unorm || f == PixelFormat::R8Unorm || f == PixelFormat::RGBA8Unorm ||
         f == PixelFormat::BGRA8Unorm;
}
inline bool IsDepthFormat(PixelFormat f) {
  return f == PixelFormat::Depth32Float || f == PixelFormat::Depth32Float_Stencil8;
}
inline bool HasStencil(PixelFormat f) { return f == PixelFormat::Depth32Float_Stencil8; }
inline bool IsFourByteColor(PixelFormat f) { return f == PixelFormat::RGBA8Unorm || f == PixelFormat::BGRA8Unorm; }

// Bytes per texel of a colour format's plane; 0 for depth and unknown formats.
inline int BytesPerPixel(PixelFormat f) {
  switch (f) {
    case PixelFormat::A8Unorm:
    case PixelFormat::R8Unorm: return 1;
    case PixelFormat::RGBA8Unorm:
    case PixelFormat::BGRA8Unorm: return 4;
    default: return 0;
  }
}

// Rounds a [0, 1] value to 8-bit unorm; NaN gives 0.
inline uint8_t ToUnorm8(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

inline constexpr float kInv255 = 1.0f / 255.0f;

// A stored texel as logical rgba: R8 reads (r, 0, 0, 1), A8 reads (0, 0, 0, a), BGRA reads as rgba.
inline glm::vec4 LoadColor(PixelFormat f, const uint8_t* p) {
  switch (f) {
    case PixelFormat::RGBA8Unorm: return {p[0] * kInv255, p[1] * kInv255, p[2] * kInv255, p[3] * kInv255};
    case PixelFormat::BGRA8Unorm: return {p[2] * kInv255, p[1] * kInv255, p[0] * kInv255, p[3] * kInv255};
    case PixelFormat::R8Unorm: return {p[0] * kInv255, 0.0f, 0.0f, 1.0f};
    case PixelFormat::A8Unorm: return {0.0f, 0.0f, 0.0f, p[0] * kInv255};
    default: return {0.0f, 0.0f, 0.0f, 0.0f};
  }
}

// Stores logical rgba into a texel, channel by channel as the write mask allows (red 8, green 4, blue 2,
// alpha 1). Values are clamped and rounded here.
inline void StoreColor(PixelFormat f, uint8_t* p, const glm::vec4& c, uint32_t mask) {
  switch (f) {
    case PixelFormat::RGBA8Unorm:
      if (mask & ColorWriteMask::Red) p[0] = ToUnorm8(c.r);
      if (mask & ColorWriteMask::Green) p[1] = ToUnorm8(c.g);
      if (mask & ColorWriteMask::Blue) p[2] = ToUnorm8(c.b);
      if (mask & ColorWriteMask::Alpha) p[3] = ToUnorm8(c.a);
      break;
    case PixelFormat::BGRA8Unorm:
      if (mask & ColorWriteMask::Blue) p[0] = ToUnorm8(c.b);
      if (mask & ColorWriteMask::Green) p[1] = ToUnorm8(c.g);
      if (mask & ColorWriteMask::Red) p[2] = ToUnorm8(c.r);
      if (mask & ColorWriteMask::Alpha) p[3] = ToUnorm8(c.a);
      break;
    case PixelFormat::R8Unorm:
      if (mask & ColorWriteMask::Red) p[0] = ToUnorm8(c.r);
      break;
    case PixelFormat::A8Unorm:
      if (mask & ColorWriteMask::Alpha) p[0] = ToUnorm8(c.a);
      break;
    default: break;
  }
}

inline int VertexFormatComponents(VertexFormat f) {
  switch (f) {
    case VertexFormat::Float: case VertexFormat::Int: return 1;
    case VertexFormat::Float2: case VertexFormat::Int2: return 2;
    case VertexFormat::Float3: case VertexFormat::Int3: return 3;
    case VertexFormat::Float4: case VertexFormat::Int4: return 4;
    default: return 0;
  }
}
inline bool VertexFormatIsInt(VertexFormat f) {
  return f == VertexFormat::Int || f == VertexFormat::Int2 || f == VertexFormat::Int3 || f == VertexFormat::Int4;
}
inline uint32_t VertexFormatSize(VertexFormat f) { return 4u * static_cast<uint32_t>(VertexFormatComponents(f)); }

inline int DataTypeComponents(DataType t) {
  switch (t) {
    case DataType::Float: case DataType::Int: return 1;
    case DataType::Float2: case DataType::Int2: return 2;
    case DataType::Float3: case DataType::Int3: return 3;
    case DataType::Float4: case DataType::Int4: return 4;
    default: return 0;
  }
}
inline bool DataTypeIsInt(DataType t) {
  return t == DataType::Int || t == DataType::Int2 || t == DataType::Int3 || t == DataType::Int4;
}

}  // namespace standin::gpu::detail
