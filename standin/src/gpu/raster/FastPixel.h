#pragma once
// Scalar pixel arithmetic shared by every instruction-set variant of the span loops, so that their results are
// identical: 8-bit channels in 32-bit texel words (byte i of memory is bits 8i..8i+7; alpha is byte 3), every
// product of two 8-bit values divided by 255 with rounding to nearest.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "gpu/raster/FastSpans.h"

namespace standin::gpu::detail {

static_assert(std::endian::native == std::endian::little, "the span loops assume little-endian texel words");

// Exact round(x / 255) for 0 <= x <= 65535.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint32_t SwapRB(uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }

inline uint32_t Modulate(uint32_t s, const uint8_t* c) {
  uint32_t r = 0;
  for (int i = 0; i < 4; ++i) r |= Div255(((s >> (8 * i)) & 255u) * c[i]) << (8 * i);
  return r;
}

template <BlendKind B>
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
  if constexpr (B == BlendKind::Replace) {
    return s;
  } else {
    const uint32_t a = s >> 24;
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
      const uint32_t sc = (s >> (8 * i)) & 255u;
      const uint32_t dc = (d >> (8 * i)) & 255u;
      uint32_t v;
      if constexpr (B == BlendKind::Premultiplied) {
        v = std::min(255u, sc + Div255(dc * (255u - a)));
      } else if constexpr (B == BlendKind::NonPremultiplied) {
        v = Div255(sc * a + dc * (255u - a));
      } else {
        v = std::min(255u, dc + Div255(sc * a));
      }
      r |= v << (8 * i);
    }
    return r;
  }
}

// Bilinear weights are 8-bit (0..256); the horizontal lerps keep 7 fractional bits, the vertical one rounds once.
inline uint32_t BilinearScalar(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
  uint32_t r = 0;
  for (int i = 0; i < 4; ++i) {
    const int sh = 8 * i;
    const uint32_t h0 = (((t00 >> sh) & 255u) * (256 - fx) + ((t10 >> sh) & 255u) * fx) >> 1;
    const uint32_t h1 = (((t01 >> sh) & 255u) * (256 - fx) + ((t11 >> sh) & 255u) * fx) >> 1;
    r |= ((h0 * (256 - fy) + h1 * fy + (1u << 14)) >> 15) << sh;
  }
  return r;
}

}  // namespace standin::gpu::detail
