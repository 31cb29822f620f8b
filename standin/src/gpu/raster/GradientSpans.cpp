#include "gpu/raster/GradientSpans.h"

#include <cstring>

#include "gpu/PixelFormats.h"
#include "gpu/raster/FragmentOps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace standin::gpu::detail {

namespace {

// Channels are in the target's byte order; alpha is channel 3 in both four-byte formats. The blends are those of
// the float path with its factors of one and zero left out, which changes no result.
template <BlendKind B>
inline float BlendChannel(float s, float a, float d, bool alpha) {
  if constexpr (B == BlendKind::Premultiplied) {
    return s + d * (1.0f - a);
  } else if constexpr (B == BlendKind::NonPremultiplied) {
    return (alpha ? a * a : s * a) + d * (1.0f - a);
  } else if constexpr (B == BlendKind::Additive) {
    return (alpha ? a * a : s * a) + d;
  } else {
    return s;
  }
}

// Where pdx is zero in every channel, pdx * dx adds only a zero, so every pixel of the row has the colour of its
// first: copies it along the row, whose first pixel is written.
inline void FillRow(uint8_t* d, int n) {
  uint32_t word;
  std::memcpy(&word, d, 4);
  for (int i = 1; i < n; ++i) std::memcpy(d + 4 * i, &word, 4);
}

template <BlendKind B>
void GradientScalar(const FastSpanCtx& c, int y, int x0, int x1) {
  uint8_t* d = c.dst + static_cast<size_t>(y) * c.dstStride + static_cast<size_t>(x0) * 4;
  const GradientPlanes& g = c.gradient;
  const float dy = static_cast<float>(y + 0.5 - g.y0);
  const bool fill = B == BlendKind::Replace && g.flatAcross && x0 < x1;
  uint8_t* const first = d;
  for (int x = x0; x < (fill ? x0 + 1 : x1); ++x, d += 4) {
    const float dx = static_cast<float>(x + 0.5 - g.x0);
    float s[4];
    for (int k = 0; k < 4; ++k) s[k] = Saturate((g.p0[k] + g.pdx[k] * dx + g.pdy[k] * dy) * g.invq);
    for (int k = 0; k < 4; ++k) d[k] = ToUnorm8(BlendChannel<B>(s[k], s[3], d[k] * kInv255, k == 3));
  }
  if (fill) FillRow(first, x1 - x0);
}

#if defined(__SSE2__)
// The same arithmetic four channels at a time: packed single-precision operations round exactly as scalar ones,
// max(v, 0) gives 0 for NaN as the clamp does, and after clamping, truncating v * 255 + 0.5 is the rounding.
struct GradientSse2Row {
  __m128 p0, pdx, ydy, invq;
  double x0;
};

// One pixel: its channels as 32-bit integers, from the destination's channels as 32-bit integers.
template <BlendKind B>
inline __m128i ShadeSse2(const GradientSse2Row& row, int x, __m128i dst) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  const __m128 dx = _mm_set1_ps(static_cast<float>(x + 0.5 - row.x0));
  __m128 s = _mm_mul_ps(_mm_add_ps(_mm_add_ps(row.p0, _mm_mul_ps(row.pdx, dx)), row.ydy), row.invq);
  s = _mm_min_ps(_mm_max_ps(s, zero), one);
  __m128 r = s;
  if constexpr (B != BlendKind::Replace) {
    const __m128 d = _mm_mul_ps(_mm_cvtepi32_ps(dst), _mm_set1_ps(kInv255));
    const __m128 a = _mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 ia = _mm_sub_ps(one, a);
    if constexpr (B == BlendKind::Premultiplied) {
      r = _mm_add_ps(s, _mm_mul_ps(d, ia));
    } else {
      // Colour channels take s * a, alpha a * a: the same product, lane 3 of s being a.
      const __m128 sa = _mm_mul_ps(s, a);
      r = B == BlendKind::NonPremultiplied ? _mm_add_ps(sa, _mm_mul_ps(d, ia)) : _mm_add_ps(sa, d);
    }
    r = _mm_min_ps(_mm_max_ps(r, zero), one);
  } else {
    (void)dst;
  }
  return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(r, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
}

template <BlendKind B>
void GradientSse2(const FastSpanCtx& c, int y, int x0, int x1) {
  uint8_t* d = c.dst + static_cast<size_t>(y) * c.dstStride + static_cast<size_t>(x0) * 4;
  const GradientPlanes& g = c.gradient;
  const GradientSse2Row row{_mm_loadu_ps(g.p0), _mm_loadu_ps(g.pdx),
                            _mm_mul_ps(_mm_loadu_ps(g.pdy), _mm_set1_ps(static_cast<float>(y + 0.5 - g.y0))),
                            _mm_set1_ps(g.invq), g.x0};
  const __m128i zero = _mm_setzero_si128();
  int x = x0;
  if constexpr (B == BlendKind::Replace) {
    if (g.flatAcross && x0 < x1) {
      const __m128i q = ShadeSse2<B>(row, x0, zero);
      const uint32_t out = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, zero), zero)));
      std::memcpy(d, &out, 4);
      FillRow(d, x1 - x0);
      return;
    }
  }
  for (; x + 4 <= x1; x += 4, d += 16) {
    __m128i lo = zero, hi = zero;
    if constexpr (B != BlendKind::Replace) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      lo = _mm_unpacklo_epi8(px, zero);
      hi = _mm_unpackhi_epi8(px, zero);
    }
    const __m128i q0 = ShadeSse2<B>(row, x, _mm_unpacklo_epi16(lo, zero));
    const __m128i q1 = ShadeSse2<B>(row, x + 1, _mm_unpackhi_epi16(lo, zero));
    const __m128i q2 = ShadeSse2<B>(row, x + 2, _mm_unpacklo_epi16(hi, zero));
    const __m128i q3 = ShadeSse2<B>(row, x + 3, _mm_unpackhi_epi16(hi, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3)));
  }
  for (; x < x1; ++x, d += 4) {
    uint32_t word;
    std::memcpy(&word, d, 4);
    const __m128i px = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), zero), zero);
    const __m128i q = ShadeSse2<B>(row, x, px);
    const uint32_t out = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, zero), zero)));
    std::memcpy(d, &out, 4);
  }
}
#endif

}  // namespace

SpanFn GradientSpanFor(BlendKind blend, SpanIsa isa) {
  static constexpr SpanFn kScalar[4] = {&GradientScalar<BlendKind::Replace>, &GradientScalar<BlendKind::Premultiplied>,
                                        &GradientScalar<BlendKind::NonPremultiplied>,
                                        &GradientScalar<BlendKind::Additive>};
#if defined(__SSE2__)
  static constexpr SpanFn kSse2[4] = {&GradientSse2<BlendKind::Replace>, &GradientSse2<BlendKind::Premultiplied>,
                                      &GradientSse2<BlendKind::NonPremultiplied>, &GradientSse2<BlendKind::Additive>};
  if (isa != SpanIsa::Scalar) return kSse2[static_cast<int>(blend)];
#else
  (void)isa;
#endif
  return kScalar[static_cast<int>(blend)];
}

}  // namespace standin::gpu::detail
