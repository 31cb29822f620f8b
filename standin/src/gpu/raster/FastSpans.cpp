#include "gpu/raster/FastSpans.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace standin::gpu::detail {

namespace {

// Texels are handled as 32-bit words whose byte i is memory byte i, so alpha (byte 3) is the top byte.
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
inline uint32_t Word(const uint8_t* c) { return Load32(c); }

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

#if defined(__SSE2__)
// Two pixels as eight 16-bit lanes.
inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
inline __m128i AlphaX8(__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }
inline __m128i SwapX8(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}
template <BlendKind B>
inline __m128i BlendX8(__m128i s, __m128i d) {
  if constexpr (B == BlendKind::Replace) {
    return s;
  } else {
    const __m128i a = AlphaX8(s);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    if constexpr (B == BlendKind::Premultiplied) {
      return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, ia)));  // the final pack saturates at 255
    } else if constexpr (B == BlendKind::NonPremultiplied) {
      return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
    } else {
      return _mm_add_epi16(d, Div255x8(_mm_mullo_epi16(s, a)));
    }
  }
}
inline __m128i Colour16(const uint8_t* c) { return _mm_setr_epi16(c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]); }
#endif

// Address one texel coordinate.
template <bool Repeat>
inline int Wrap(int i, int n) {
  if constexpr (Repeat) {
    return ((i % n) + n) % n;
  } else {
    return std::clamp(i, 0, n - 1);
  }
}

constexpr double kFixedOne = 4294967296.0;  // 32.32 fixed point for texel coordinates

template <bool Repeat>
inline uint32_t Nearest(const FastSpanCtx& c, int64_t s, int64_t t) {
  const int x = Wrap<Repeat>(static_cast<int>(s >> 32), c.srcW);
  const int y = Wrap<Repeat>(static_cast<int>(t >> 32), c.srcH);
  return Load32(c.src + static_cast<size_t>(y) * c.srcStride + static_cast<size_t>(x) * 4);
}

template <bool Repeat>
inline uint32_t Bilinear(const FastSpanCtx& c, int64_t s, int64_t t) {
  const int xi = static_cast<int>(s >> 32);
  const int yi = static_cast<int>(t >> 32);
  // 8-bit weights rounded from the 32-bit fraction; 256 puts everything on the second texel.
  const uint32_t fx = static_cast<uint32_t>(((s & 0xFFFFFFFFll) + (1ll << 23)) >> 24);
  const uint32_t fy = static_cast<uint32_t>(((t & 0xFFFFFFFFll) + (1ll << 23)) >> 24);
  const int xa = Wrap<Repeat>(xi, c.srcW);
  const int xb = Wrap<Repeat>(xi + 1, c.srcW);
  const uint8_t* ra = c.src + static_cast<size_t>(Wrap<Repeat>(yi, c.srcH)) * c.srcStride;
  const uint8_t* rb = c.src + static_cast<size_t>(Wrap<Repeat>(yi + 1, c.srcH)) * c.srcStride;
  const uint32_t t00 = Load32(ra + xa * 4), t10 = Load32(ra + xb * 4);
  const uint32_t t01 = Load32(rb + xa * 4), t11 = Load32(rb + xb * 4);
  const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
  uint32_t r = 0;
  for (int i = 0; i < 4; ++i) {
    const int sh = 8 * i;
    const uint32_t v = ((t00 >> sh) & 255u) * w00 + ((t10 >> sh) & 255u) * w10 + ((t01 >> sh) & 255u) * w01 +
                       ((t11 >> sh) & 255u) * w11;
    r |= ((v + 32768u) >> 16) << sh;
  }
  return r;
}

template <BlendKind B, bool Swap, bool Linear, bool Repeat>
void SampledSpan(const FastSpanCtx& c, int y, int x0, int x1) {
  int64_t s = std::llround((c.sA * x0 + c.sB * y + c.sC) * kFixedOne);
  int64_t t = std::llround((c.tA * x0 + c.tB * y + c.tC) * kFixedOne);
  const int64_t ds = std::llround(c.sA * kFixedOne);
  const int64_t dt = std::llround(c.tA * kFixedOne);
  const bool white = Word(c.colour) == 0xFFFFFFFFu;
  uint8_t* d = c.dst + static_cast<size_t>(y) * c.dstStride + static_cast<size_t>(x0) * 4;
  for (int x = x0; x < x1; ++x, d += 4, s += ds, t += dt) {
    uint32_t texel = Linear ? Bilinear<Repeat>(c, s, t) : Nearest<Repeat>(c, s, t);
    if constexpr (Swap) texel = SwapRB(texel);
    if (!white) texel = Modulate(texel, c.colour);
    Store32(d, BlendPixel<B>(texel, Load32(d)));
  }
}

template <BlendKind B, bool Swap, bool Mod>
void CopySpan(const FastSpanCtx& c, int y, int x0, int x1) {
  const int ty = y + c.offY;
  const int tx0 = x0 + c.offX;
  if (ty < 0 || ty >= c.srcH || tx0 < 0 || x1 + c.offX > c.srcW) {
    if (c.repeat) {
      SampledSpan<B, Swap, false, true>(c, y, x0, x1);
    } else {
      SampledSpan<B, Swap, false, false>(c, y, x0, x1);
    }
    return;
  }
  const uint8_t* s = c.src + static_cast<size_t>(ty) * c.srcStride + static_cast<size_t>(tx0) * 4;
  uint8_t* d = c.dst + static_cast<size_t>(y) * c.dstStride + static_cast<size_t>(x0) * 4;
  const int n = x1 - x0;
  if constexpr (B == BlendKind::Replace && !Swap && !Mod) {
    std::memmove(d, s, static_cast<size_t>(n) * 4);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i col = Colour16(c.colour);
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    if constexpr (B == BlendKind::NonPremultiplied && !Mod) {
      // Fully transparent texels leave the target as it is; fully opaque ones replace it.
      const __m128i a = _mm_and_si128(sv, alphaBits);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
      if (!Swap && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBits)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), sv);
        continue;
      }
    }
    __m128i slo = _mm_unpacklo_epi8(sv, zero);
    __m128i shi = _mm_unpackhi_epi8(sv, zero);
    if constexpr (Swap) {
      slo = SwapX8(slo);
      shi = SwapX8(shi);
    }
    if constexpr (Mod) {
      slo = Div255x8(_mm_mullo_epi16(slo, col));
      shi = Div255x8(_mm_mullo_epi16(shi, col));
    }
    __m128i dlo = zero;
    __m128i dhi = zero;
    if constexpr (B != BlendKind::Replace) {
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
      dlo = _mm_unpacklo_epi8(dv, zero);
      dhi = _mm_unpackhi_epi8(dv, zero);
    }
    const __m128i r = _mm_packus_epi16(BlendX8<B>(slo, dlo), BlendX8<B>(shi, dhi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), r);
  }
#endif
  for (; i < n; ++i) {
    uint32_t sp = Load32(s + 4 * i);
    if constexpr (Swap) sp = SwapRB(sp);
    if constexpr (Mod) sp = Modulate(sp, c.colour);
    Store32(d + 4 * i, BlendPixel<B>(sp, Load32(d + 4 * i)));
  }
}

template <BlendKind B>
void SolidSpan(const FastSpanCtx& c, int y, int x0, int x1) {
  uint8_t* d = c.dst + static_cast<size_t>(y) * c.dstStride + static_cast<size_t>(x0) * 4;
  const int n = x1 - x0;
  const uint32_t colour = Word(c.colour);
  const uint32_t a = colour >> 24;
  constexpr bool kBlends = B != BlendKind::Replace;
  if (B == BlendKind::NonPremultiplied && a == 0) return;
  if (!kBlends || (B == BlendKind::NonPremultiplied && a == 255)) {
    for (int i = 0; i < n; ++i) Store32(d + 4 * i, colour);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = Colour16(c.colour);
  const __m128i a16 = _mm_set1_epi16(static_cast<short>(a));
  const __m128i ia16 = _mm_set1_epi16(static_cast<short>(255 - a));
  const __m128i sa16 = _mm_mullo_epi16(s16, a16);
  const __m128i add8 = _mm_packus_epi16(Div255x8(sa16), Div255x8(sa16));
  for (; i + 4 <= n; i += 4) {
    auto* p = reinterpret_cast<__m128i*>(d + 4 * i);
    const __m128i dv = _mm_loadu_si128(p);
    if constexpr (B == BlendKind::Additive) {
      _mm_storeu_si128(p, _mm_adds_epu8(dv, add8));
    } else {
      const __m128i dlo = _mm_unpacklo_epi8(dv, zero);
      const __m128i dhi = _mm_unpackhi_epi8(dv, zero);
      __m128i rlo, rhi;
      if constexpr (B == BlendKind::Premultiplied) {
        rlo = _mm_add_epi16(s16, Div255x8(_mm_mullo_epi16(dlo, ia16)));
        rhi = _mm_add_epi16(s16, Div255x8(_mm_mullo_epi16(dhi, ia16)));
      } else {
        rlo = Div255x8(_mm_add_epi16(sa16, _mm_mullo_epi16(dlo, ia16)));
        rhi = Div255x8(_mm_add_epi16(sa16, _mm_mullo_epi16(dhi, ia16)));
      }
      _mm_storeu_si128(p, _mm_packus_epi16(rlo, rhi));
    }
  }
#endif
  for (; i < n; ++i) Store32(d + 4 * i, BlendPixel<B>(colour, Load32(d + 4 * i)));
}

template <BlendKind B>
FastSpanSet MakeSet() {
  FastSpanSet s{};
  s.solid = &SolidSpan<B>;
  s.copy[0][0] = &CopySpan<B, false, false>;
  s.copy[0][1] = &CopySpan<B, false, true>;
  s.copy[1][0] = &CopySpan<B, true, false>;
  s.copy[1][1] = &CopySpan<B, true, true>;
  s.sampled[0][0][0] = &SampledSpan<B, false, false, false>;
  s.sampled[0][0][1] = &SampledSpan<B, false, false, true>;
  s.sampled[0][1][0] = &SampledSpan<B, false, true, false>;
  s.sampled[0][1][1] = &SampledSpan<B, false, true, true>;
  s.sampled[1][0][0] = &SampledSpan<B, true, false, false>;
  s.sampled[1][0][1] = &SampledSpan<B, true, false, true>;
  s.sampled[1][1][0] = &SampledSpan<B, true, true, false>;
  s.sampled[1][1][1] = &SampledSpan<B, true, true, true>;
  return s;
}

}  // namespace

const FastSpanSet& SpanSetFor(BlendKind blend) {
  static const FastSpanSet sets[4] = {MakeSet<BlendKind::Replace>(), MakeSet<BlendKind::Premultiplied>(),
                                      MakeSet<BlendKind::NonPremultiplied>(), MakeSet<BlendKind::Additive>()};
  return sets[static_cast<int>(blend)];
}

}  // namespace standin::gpu::detail
