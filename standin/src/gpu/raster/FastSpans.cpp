/*
 * Draws horizontal runs of four-byte pixels: solid fills, one-to-one texture copies and sampled
 * textures, each as a template over instruction set, blend and texel handling. A texel is loaded,
 * has red and blue swapped if the formats differ, is multiplied by the vertex colour, blended with
 * the target and stored. The vector helpers repeat the integer arithmetic of FastPixel.h, so the
 * choice of instruction set does not change the bytes written. MakeSet gathers the instantiations
 * into tables of function pointers, and SpanSetFor returns the table for a blend and instruction
 * set.
 */
#include "gpu/raster/FastSpans.h"

#include <cmath>

#include "gpu/raster/FastPixel.h"
#include "gpu/raster/GradientSpans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The target attributes let the compiler emit these instructions in the marked functions alone,
// whatever the build flags. Such a function may run only on a processor that has them, which
// depends on the SpanIsa passed to SpanSetFor.
#define STANDIN_HAVE_AVX2 1
#define STANDIN_AVX2 __attribute__((target("avx2")))
#define STANDIN_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))
#endif

namespace standin::gpu::detail {

namespace {

// Lets SpanSetFor fall back to the scalar set when the build has no SSE2.
constexpr bool kHaveSse2 =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

// ---- SSE2: two pixels as eight 16-bit lanes ---------------------------------------------------------------------
#if defined(__SSE2__)
// Exact round(x / 255): ((x + 128) * 257) >> 16.
inline __m128i Div255x8(__m128i x) {
  // Inputs reach at most 255 * 255 = 65025, so adding 128 cannot overflow an unsigned 16-bit lane.
  // The high half of the product by 257 equals the two shifts of Div255: 65153 * 257 = 16744321,
  // whose upper 16 bits are 255.
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
// Alpha is the fourth lane of each pixel; selector 0xFF copies lane 3 over lanes 0 to 3, and lane
// 7 over lanes 4 to 7.
inline __m128i AlphaX8(__m128i x) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF); }
// Swaps red and blue of four 32-bit texels.
inline __m128i SwapRBx4(__m128i p) {
  const __m128i low = _mm_set1_epi32(0xFF);
  return _mm_or_si128(_mm_and_si128(p, _mm_set1_epi32(static_cast<int>(0xFF00FF00u))),
                      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                   _mm_slli_epi32(_mm_and_si128(p, low), 16)));
}
// Takes channels of 0..255 in 16-bit lanes. The premultiplied and additive results can reach 510,
// so the caller has to narrow them with an unsigned saturating pack, which stands in for the
// min(255, ...) of BlendPixel.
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

// Processes whole groups of four pixels; returns how many were done.
template <BlendKind B, bool Swap, bool Mod>
int CopySse2(const uint8_t* s, uint8_t* d, int n, const uint8_t* colour) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i col = Colour16(colour);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    // Spans start at any pixel, so loads and stores here are the unaligned kind.
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    auto* dp = reinterpret_cast<__m128i*>(d + 4 * i);
    if constexpr (Swap) sv = SwapRBx4(sv);
    // Limited to the unmodulated case because multiplying by the vertex colour could still change
    // alpha. The shortcut does not alter the result: with alpha 0 the full blend gives Div255(d *
    // 255) = d, and with alpha 255 it gives s. A group with mixed alphas takes the full blend.
    if constexpr (B == BlendKind::NonPremultiplied && !Mod) {
      // Fully transparent texels leave the target as it is; fully opaque ones replace it.
      const __m128i a = _mm_and_si128(sv, alphaBits);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBits)) == 0xFFFF) {
        _mm_storeu_si128(dp, sv);
        continue;
      }
    }
    // Widened to 16 bits so that a product of two channels fits its lane.
    __m128i slo = _mm_unpacklo_epi8(sv, zero);
    __m128i shi = _mm_unpackhi_epi8(sv, zero);
    if constexpr (Mod) {
      slo = Div255x8(_mm_mullo_epi16(slo, col));
      shi = Div255x8(_mm_mullo_epi16(shi, col));
    }
    __m128i dlo = zero;
    __m128i dhi = zero;
    // Replace does not depend on the target, so its pixels are not even loaded.
    if constexpr (B != BlendKind::Replace) {
      const __m128i dv = _mm_loadu_si128(dp);
      dlo = _mm_unpacklo_epi8(dv, zero);
      dhi = _mm_unpackhi_epi8(dv, zero);
    }
    _mm_storeu_si128(dp, _mm_packus_epi16(BlendX8<B>(slo, dlo), BlendX8<B>(shi, dhi)));
  }
  // Up to three pixels are left for the caller's scalar loop.
  return i;
}

// With one colour for the whole span, the source side of each blend is worked out once before the
// loop. Replace never gets here, since SolidSpan finishes it first; the last branch is therefore
// the non-premultiplied blend.
template <BlendKind B>
int SolidSse2(uint8_t* d, int n, const uint8_t* colour) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = Colour16(colour);
  const __m128i ia16 = _mm_set1_epi16(static_cast<short>(255 - colour[3]));
  // Kept undivided: the non-premultiplied blend adds the target's product first and rounds the sum
  // once, as BlendPixel does. Dividing each part separately could be off by one.
  const __m128i sa16 = _mm_mullo_epi16(s16, _mm_set1_epi16(colour[3]));
  // The additive blend does round the source term by itself. Channel 200 with alpha 128 gives
  // 25600, which becomes 100; on a target value of 180 the saturating add then stops at 255.
  const __m128i add8 = _mm_packus_epi16(Div255x8(sa16), Div255x8(sa16));
  int i = 0;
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
  return i;
}

// One bilinear texel, bit for bit as BilinearScalar.
inline uint32_t BilinearSse2(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
  // The four lower lanes carry the left texel and the four upper ones the right texel, so one
  // multiplication weights both.
  const __m128i zero = _mm_setzero_si128();
  const auto wx0 = static_cast<short>(256 - fx), wx1 = static_cast<short>(fx);
  const __m128i wx = _mm_setr_epi16(wx0, wx0, wx0, wx0, wx1, wx1, wx1, wx1);
  __m128i r0 = _mm_mullo_epi16(
      _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(t10), static_cast<int>(t00)), zero), wx);
  __m128i r1 = _mm_mullo_epi16(
      _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(t11), static_cast<int>(t01)), zero), wx);
  // Shifting by eight bytes brings the right texel's products under the left's. Their sum is at
  // most 255 * 256 = 65280, which fits unsigned lanes only; halving it to 32640 makes it valid for
  // the signed multiply below.
  r0 = _mm_srli_epi16(_mm_add_epi16(r0, _mm_srli_si128(r0, 8)), 1);
  r1 = _mm_srli_epi16(_mm_add_epi16(r1, _mm_srli_si128(r1, 8)), 1);
  // Each 32-bit lane pairs 256 - fy in its low half with fy in its high half, matching the order
  // in which r0 and r1 are interleaved.
  const __m128i wy = _mm_set1_epi32(static_cast<int>((fy << 16) | (256 - fy)));
  __m128i v = _mm_madd_epi16(_mm_unpacklo_epi16(r0, r1), wy);
  // Removes the 7 bits kept by the first pass and the 8 of the vertical weight. Texels 100 and 200
  // with fx 64 give 32000, halved to 16000; with both rows equal that is 16000 * 256 = 4096000,
  // and the shift yields 125.
  v = _mm_srli_epi32(_mm_add_epi32(v, _mm_set1_epi32(1 << 14)), 15);
  v = _mm_packs_epi32(v, v);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

// One-pixel form of the SSE2 blend for SampledSpan, whose texels are fetched one at a time. The
// pack supplies the saturation BlendX8 relies on.
template <BlendKind B>
inline uint32_t BlendPixelSse2(uint32_t s, uint32_t d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(s)), zero);
  const __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
  const __m128i r = BlendX8<B>(s16, d16);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
}
#endif

// ---- AVX2: four pixels per 128-bit lane, eight per register -----------------------------------------------------
#if defined(STANDIN_HAVE_AVX2)
// Constants the AVX2 loops keep in registers.
struct Avx2Consts {
  __m256i zero, k128, k255, k257, alphaBits, alphaOf16, swapLo, swapHi, swap8;
};

// Byte shuffles act within each 128-bit half, so both halves need the same 16 indices.
STANDIN_AVX2 inline __m256i LaneMask(const int8_t (&m)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)));
}
// Byte shuffles within each 128-bit lane (-1 gives zero): alpha of each pixel into its four 16-bit lanes, and
// 8-bit texels into 16-bit lanes with red and blue swapped, in one instruction each.
constexpr int8_t kAlphaOf16[16] = {6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15};
// Covers the first two pixels of each lane and kSwapHi the last two, the same split as unpacklo
// and unpackhi. That is why the pack in CopyPixelsX8 restores the pixel order with or without a
// swap.
constexpr int8_t kSwapLo[16] = {2, -1, 1, -1, 0, -1, 3, -1, 6, -1, 5, -1, 4, -1, 7, -1};
constexpr int8_t kSwapHi[16] = {10, -1, 9, -1, 8, -1, 11, -1, 14, -1, 13, -1, 12, -1, 15, -1};
// Keeps the texels at 8 bits per channel, for opaque texels that are stored without being widened.
constexpr int8_t kSwap8[16] = {2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15};

STANDIN_AVX2 inline Avx2Consts MakeAvx2Consts() {
  // Aggregate initialisation goes by position, so this list must stay in the member order of
  // Avx2Consts.
  return {_mm256_setzero_si256(),    _mm256_set1_epi16(128),
          _mm256_set1_epi16(255),    _mm256_set1_epi16(257),
          _mm256_set1_epi32(static_cast<int>(0xFF000000u)), LaneMask(kAlphaOf16),
          LaneMask(kSwapLo),         LaneMask(kSwapHi),
          LaneMask(kSwap8)};
}

// Exact round(x / 255): ((x + 128) * 257) >> 16.
STANDIN_AVX2 inline __m256i Div255x16(const Avx2Consts& k, __m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, k.k128), k.k257);
}
template <BlendKind B>
STANDIN_AVX2 inline __m256i BlendX16(const Avx2Consts& k, __m256i s, __m256i d) {
  if constexpr (B == BlendKind::Replace) {
    return s;
  } else {
    const __m256i a = _mm256_shuffle_epi8(s, k.alphaOf16);
    const __m256i ia = _mm256_sub_epi16(k.k255, a);
    if constexpr (B == BlendKind::Premultiplied) {
      return _mm256_add_epi16(s, Div255x16(k, _mm256_mullo_epi16(d, ia)));  // the final pack saturates at 255
    } else if constexpr (B == BlendKind::NonPremultiplied) {
      // s a + d (255 - a) = (s - d) a + 256 d - d, computed modulo 2^16: exact, as the sum fits 16 bits.
      const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, d), a),
                                         _mm256_sub_epi16(_mm256_slli_epi16(d, 8), d));
      // For s 10, d 200 and a 64 the first term is -190 * 64 = -12160 and the second 51200 - 200 =
      // 51000. They add up to 38840, the same as 10 * 64 + 200 * 191, and the division gives 152.
      return Div255x16(k, x);
    } else {
      return _mm256_add_epi16(d, Div255x16(k, _mm256_mullo_epi16(s, a)));
    }
  }
}
STANDIN_AVX2 inline __m256i Colour16x2(const uint8_t* c) {
  return _mm256_setr_epi16(c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3], c[0], c[1], c[2],
                           c[3]);
}

// The step shared by full registers and the masked tail: widen, modulate, blend, narrow. dv is
// ignored for Replace, where the callers pass zero.
template <BlendKind B, bool Swap, bool Mod>
STANDIN_AVX2 inline __m256i CopyPixelsX8(const Avx2Consts& k, __m256i col, __m256i sv, __m256i dv) {
  __m256i slo, shi;
  // The shuffle swaps and widens at once, so sv must still be in the texture's channel order here.
  if constexpr (Swap) {
    slo = _mm256_shuffle_epi8(sv, k.swapLo);
    shi = _mm256_shuffle_epi8(sv, k.swapHi);
  } else {
    slo = _mm256_unpacklo_epi8(sv, k.zero);
    shi = _mm256_unpackhi_epi8(sv, k.zero);
  }
  // Comes before the blend because BlendX16 takes alpha from the modulated source.
  if constexpr (Mod) {
    slo = Div255x16(k, _mm256_mullo_epi16(slo, col));
    shi = Div255x16(k, _mm256_mullo_epi16(shi, col));
  }
  __m256i dlo = k.zero;
  __m256i dhi = k.zero;
  if constexpr (B != BlendKind::Replace) {
    dlo = _mm256_unpacklo_epi8(dv, k.zero);
    dhi = _mm256_unpackhi_epi8(dv, k.zero);
  }
  // Unpacking and packing both work within 128-bit lanes, so the pixel order is kept.
  return _mm256_packus_epi16(BlendX16<B>(k, slo, dlo), BlendX16<B>(k, shi, dhi));
}

// The whole span, eight pixels per step and the last few under a lane mask (masked-off lanes are neither read nor
// written).
template <BlendKind B, bool Swap, bool Mod>
STANDIN_AVX2 inline void CopyRowAvx2(const Avx2Consts& k, __m256i col, const uint8_t* s, uint8_t* d, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
    auto* dp = reinterpret_cast<__m256i*>(d + 4 * i);
    // Same shortcut and same limits as in CopySse2, for eight texels at a time. The swap has not
    // happened yet at this point, so the opaque store does it itself; alpha sits in byte 3 in
    // either order.
    if constexpr (B == BlendKind::NonPremultiplied && !Mod) {
      // Fully transparent texels leave the target as it is; fully opaque ones replace it.
      const __m256i a = _mm256_and_si256(sv, k.alphaBits);
      if (_mm256_testz_si256(a, a)) continue;
      if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, k.alphaBits))) == 0xFFFFFFFFu) {
        _mm256_storeu_si256(dp, Swap ? _mm256_shuffle_epi8(sv, k.swap8) : sv);
        continue;
      }
    }
    const __m256i dv = B != BlendKind::Replace ? _mm256_loadu_si256(dp) : k.zero;
    _mm256_storeu_si256(dp, CopyPixelsX8<B, Swap, Mod>(k, col, sv, dv));
  }
  if (i < n) {
    // Lane j is on where n - i > j. With n = 13 the loop stops at i = 8, five pixels remain and
    // lanes 0 to 4 are on.
    const __m256i m = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    auto* sp = reinterpret_cast<const int*>(s + 4 * i);
    auto* dp = reinterpret_cast<int*>(d + 4 * i);
    const __m256i sv = _mm256_maskload_epi32(sp, m);
    const __m256i dv = B != BlendKind::Replace ? _mm256_maskload_epi32(dp, m) : k.zero;
    // The masked store matters beyond the end of the span, where pixels may belong to another
    // shape or to the next row.
    _mm256_maskstore_epi32(dp, m, CopyPixelsX8<B, Swap, Mod>(k, col, sv, dv));
  }
}

template <BlendKind B, bool Swap, bool Mod>
STANDIN_AVX2 void CopyAvx2(const uint8_t* s, uint8_t* d, int n, const uint8_t* colour) {
  CopyRowAvx2<B, Swap, Mod>(MakeAvx2Consts(), Colour16x2(colour), s, d, n);
}

// Rows of n pixels, the constants set up once.
template <BlendKind B, bool Swap, bool Mod>
STANDIN_AVX2 void CopyRowsAvx2(const uint8_t* s, size_t sStride, uint8_t* d, size_t dStride, int n, int rows,
                               const uint8_t* colour) {
  // Building the constants here rather than per row is what this gains over calling CopyAvx2 for
  // each row; the pixel work is the same CopyRowAvx2.
  const Avx2Consts k = MakeAvx2Consts();
  const __m256i col = Colour16x2(colour);
  for (int r = 0; r < rows; ++r, s += sStride, d += dStride) CopyRowAvx2<B, Swap, Mod>(k, col, s, d, n);
}

// Same arithmetic as SolidSse2 on eight pixels at a time. It has no masked tail: it returns the
// number of pixels done, and SolidSpan passes the remaining 0 to 7 on to the narrower loops.
template <BlendKind B>
STANDIN_AVX2 int SolidAvx2(uint8_t* d, int n, const uint8_t* colour) {
  const Avx2Consts k = MakeAvx2Consts();
  const __m256i s16 = Colour16x2(colour);
  const __m256i ia16 = _mm256_set1_epi16(static_cast<short>(255 - colour[3]));
  const __m256i sa16 = _mm256_mullo_epi16(s16, _mm256_set1_epi16(colour[3]));
  const __m256i add8 = _mm256_packus_epi16(Div255x16(k, sa16), Div255x16(k, sa16));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* p = reinterpret_cast<__m256i*>(d + 4 * i);
    const __m256i dv = _mm256_loadu_si256(p);
    if constexpr (B == BlendKind::Additive) {
      _mm256_storeu_si256(p, _mm256_adds_epu8(dv, add8));
    } else {
      const __m256i dlo = _mm256_unpacklo_epi8(dv, k.zero);
      const __m256i dhi = _mm256_unpackhi_epi8(dv, k.zero);
      __m256i rlo, rhi;
      if constexpr (B == BlendKind::Premultiplied) {
        rlo = _mm256_add_epi16(s16, Div255x16(k, _mm256_mullo_epi16(dlo, ia16)));
        rhi = _mm256_add_epi16(s16, Div255x16(k, _mm256_mullo_epi16(dhi, ia16)));
      } else {
        rlo = Div255x16(k, _mm256_add_epi16(sa16, _mm256_mullo_epi16(dlo, ia16)));
        rhi = Div255x16(k, _mm256_add_epi16(sa16, _mm256_mullo_epi16(dhi, ia16)));
      }
      _mm256_storeu_si256(p, _mm256_packus_epi16(rlo, rhi));
    }
  }
  return i;
}
#endif

// ---- AVX-512BW: four pixels per 128-bit lane, sixteen per register ---------------------------------------------
#if defined(STANDIN_HAVE_AVX2)
struct Avx512Consts {
  __m512i zero, k128, k255, k257, alphaBits, alphaOf16, swapLo, swapHi, swap8;
};

// The same 16 bytes in every 128-bit lane (built from words, which folds to one constant load).
STANDIN_AVX512 inline __m512i LaneMask512(const int8_t (&m)[16]) {
  // memcpy reads the bytes as words without breaking the aliasing rules.
  int w[4];
  std::memcpy(w, m, sizeof(w));
  return _mm512_setr_epi32(w[0], w[1], w[2], w[3], w[0], w[1], w[2], w[3], w[0], w[1], w[2], w[3], w[0], w[1], w[2],
                           w[3]);
}

STANDIN_AVX512 inline Avx512Consts MakeAvx512Consts() {
  // Positional again: the order must match the members of Avx512Consts.
  return {_mm512_setzero_si512(),    _mm512_set1_epi16(128),
          _mm512_set1_epi16(255),    _mm512_set1_epi16(257),
          _mm512_set1_epi32(static_cast<int>(0xFF000000u)), LaneMask512(kAlphaOf16),
          LaneMask512(kSwapLo),      LaneMask512(kSwapHi),
          LaneMask512(kSwap8)};
}

STANDIN_AVX512 inline __m512i Div255x32(const Avx512Consts& k, __m512i x) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(x, k.k128), k.k257);
}
// The formulas of BlendX16 on twice as many lanes, with the same need for a saturating pack
// afterwards.
template <BlendKind B>
STANDIN_AVX512 inline __m512i BlendX32(const Avx512Consts& k, __m512i s, __m512i d) {
  if constexpr (B == BlendKind::Replace) {
    return s;
  } else {
    const __m512i a = _mm512_shuffle_epi8(s, k.alphaOf16);
    if constexpr (B == BlendKind::Premultiplied) {
      return _mm512_add_epi16(s, Div255x32(k, _mm512_mullo_epi16(d, _mm512_sub_epi16(k.k255, a))));
    } else if constexpr (B == BlendKind::NonPremultiplied) {
      // The modulo 2^16 form explained in BlendX16; the difference s - d may wrap, yet the final
      // sum is right.
      const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(s, d), a),
                                         _mm512_sub_epi16(_mm512_slli_epi16(d, 8), d));
      return Div255x32(k, x);
    } else {
      return _mm512_add_epi16(d, Div255x32(k, _mm512_mullo_epi16(s, a)));
    }
  }
}
STANDIN_AVX512 inline __m512i Colour16x4(const uint8_t* c) {
  // Puts each channel in a 16-bit field of its own, c[0] lowest, which is the lane order unpacked
  // texels have.
  const uint64_t v = uint64_t{c[0]} | uint64_t{c[1]} << 16 | uint64_t{c[2]} << 32 | uint64_t{c[3]} << 48;
  return _mm512_set1_epi64(static_cast<long long>(v));
}

// Counterpart of CopyPixelsX8. Unpack, shuffle and pack again stay within 128-bit lanes, so pixels
// come out in the order they went in.
template <BlendKind B, bool Swap, bool Mod>
STANDIN_AVX512 inline __m512i CopyPixelsX16(const Avx512Consts& k, __m512i col, __m512i sv, __m512i dv) {
  __m512i slo, shi;
  if constexpr (Swap) {
    slo = _mm512_shuffle_epi8(sv, k.swapLo);
    shi = _mm512_shuffle_epi8(sv, k.swapHi);
  } else {
    slo = _mm512_unpacklo_epi8(sv, k.zero);
    shi = _mm512_unpackhi_epi8(sv, k.zero);
  }
  if constexpr (Mod) {
    slo = Div255x32(k, _mm512_mullo_epi16(slo, col));
    shi = Div255x32(k, _mm512_mullo_epi16(shi, col));
  }
  __m512i dlo = k.zero;
  __m512i dhi = k.zero;
  if constexpr (B != BlendKind::Replace) {
    dlo = _mm512_unpacklo_epi8(dv, k.zero);
    dhi = _mm512_unpackhi_epi8(dv, k.zero);
  }
  return _mm512_packus_epi16(BlendX32<B>(k, slo, dlo), BlendX32<B>(k, shi, dhi));
}

// The whole span: sixteen pixels per step, then the last few under a lane mask (masked-off lanes are neither read
// nor written), so that a span costs one call whatever its length.
template <BlendKind B, bool Swap, bool Mod>
STANDIN_AVX512 inline void CopyRowAvx512(const Avx512Consts& k, __m512i col, const uint8_t* s, uint8_t* d, int n) {
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i sv = _mm512_loadu_si512(s + 4 * i);
    uint8_t* dp = d + 4 * i;
    // The transparent and opaque shortcut of the narrower loops, now decided for sixteen texels
    // together. An empty test mask means that no texel has any alpha; a full compare mask means
    // that all are opaque.
    if constexpr (B == BlendKind::NonPremultiplied && !Mod) {
      const __m512i a = _mm512_and_si512(sv, k.alphaBits);
      if (_mm512_test_epi32_mask(a, a) == 0) continue;
      if (_mm512_cmpeq_epi32_mask(a, k.alphaBits) == 0xFFFF) {
        _mm512_storeu_si512(dp, Swap ? _mm512_shuffle_epi8(sv, k.swap8) : sv);
        continue;
      }
    }
    const __m512i dv = B != BlendKind::Replace ? _mm512_loadu_si512(dp) : k.zero;
    _mm512_storeu_si512(dp, CopyPixelsX16<B, Swap, Mod>(k, col, sv, dv));
  }
  if (i < n) {
    // One bit per remaining pixel: five left give (1 << 5) - 1 = 31, the low five lanes. Between 1
    // and 15 pixels remain here, so the shift stays in range and the mask is never empty.
    const auto m = static_cast<__mmask16>((1u << (n - i)) - 1u);
    const __m512i sv = _mm512_maskz_loadu_epi32(m, s + 4 * i);
    const __m512i dv = B != BlendKind::Replace ? _mm512_maskz_loadu_epi32(m, d + 4 * i) : k.zero;
    _mm512_mask_storeu_epi32(d + 4 * i, m, CopyPixelsX16<B, Swap, Mod>(k, col, sv, dv));
  }
}

template <BlendKind B, bool Swap, bool Mod>
STANDIN_AVX512 void CopyAvx512(const uint8_t* s, uint8_t* d, int n, const uint8_t* colour) {
  CopyRowAvx512<B, Swap, Mod>(MakeAvx512Consts(), Colour16x4(colour), s, d, n);
}

// Rows of n pixels, the constants set up once.
template <BlendKind B, bool Swap, bool Mod>
STANDIN_AVX512 void CopyRowsAvx512(const uint8_t* s, size_t sStride, uint8_t* d, size_t dStride, int n, int rows,
                                   const uint8_t* colour) {
  // As in CopyRowsAvx2, one set of constants serves all the rows of the rectangle.
  const Avx512Consts k = MakeAvx512Consts();
  const __m512i col = Colour16x4(colour);
  for (int r = 0; r < rows; ++r, s += sStride, d += dStride) CopyRowAvx512<B, Swap, Mod>(k, col, s, d, n);
}

// The sixteen-pixel version of SolidAvx2, with the same precomputed terms. Up to 15 pixels are
// left over for SolidSpan to finish.
template <BlendKind B>
STANDIN_AVX512 int SolidAvx512(uint8_t* d, int n, const uint8_t* colour) {
  const Avx512Consts k = MakeAvx512Consts();
  const __m512i s16 = Colour16x4(colour);
  const __m512i ia16 = _mm512_set1_epi16(static_cast<short>(255 - colour[3]));
  const __m512i sa16 = _mm512_mullo_epi16(s16, _mm512_set1_epi16(colour[3]));
  const __m512i add8 = _mm512_packus_epi16(Div255x32(k, sa16), Div255x32(k, sa16));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    uint8_t* p = d + 4 * i;
    const __m512i dv = _mm512_loadu_si512(p);
    if constexpr (B == BlendKind::Additive) {
      _mm512_storeu_si512(p, _mm512_adds_epu8(dv, add8));
    } else {
      const __m512i dlo = _mm512_unpacklo_epi8(dv, k.zero);
      const __m512i dhi = _mm512_unpackhi_epi8(dv, k.zero);
      __m512i rlo, rhi;
      if constexpr (B == BlendKind::Premultiplied) {
        rlo = _mm512_add_epi16(s16, Div255x32(k, _mm512_mullo_epi16(dlo, ia16)));
        rhi = _mm512_add_epi16(s16, Div255x32(k, _mm512_mullo_epi16(dhi, ia16)));
      } else {
        rlo = Div255x32(k, _mm512_add_epi16(sa16, _mm512_mullo_epi16(dlo, ia16)));
        rhi = Div255x32(k, _mm512_add_epi16(sa16, _mm512_mullo_epi16(dhi, ia16)));
      }
      _mm512_storeu_si512(p, _mm512_packus_epi16(rlo, rhi));
    }
  }
  return i;
}
#endif

// ---- Span loops -------------------------------------------------------------------------------------------------

template <bool Repeat>
inline int Wrap(int i, int n) {
  if constexpr (Repeat) {
    // The % operator keeps the sign of its left operand, so a second step is needed for negative
    // indices: with n = 4, -1 gives -1, then 3, and stays 3; 5 gives 1. n must be positive.
    return ((i % n) + n) % n;
  } else {
    // Indices off either end take the edge texel. clamp needs n to be at least 1.
    return std::clamp(i, 0, n - 1);
  }
}

constexpr double kFixedOne = 4294967296.0;  // 32.32 fixed point for texel coordinates

// Evaluates the affine mapping at the span's first pixel and then only adds the x steps. The
// offset to pixel centres is already part of sC and tC; for Linear, SetupSprite has also taken off
// half a texel, so the whole part names the first texel of a pair and the fraction is the weight
// of the second.
template <SpanIsa Isa, BlendKind B, bool Swap, bool Linear, bool Repeat>
void SampledSpan(const FastSpanCtx& c, int y, int x0, int x1) {
  // Starting afresh from the planes in each span keeps the rounding of ds and dt from building up
  // across rows. SetupSprite turns away vertices with texel coordinates of 2^30 or more; scaled by
  // 2^32 that limit is 2^62, within int64_t.
  int64_t s = std::llround((c.sA * x0 + c.sB * y + c.sC) * kFixedOne);
  int64_t t = std::llround((c.tA * x0 + c.tB * y + c.tC) * kFixedOne);
  const int64_t ds = std::llround(c.sA * kFixedOne);
  const int64_t dt = std::llround(c.tA * kFixedOne);
  const bool white = Load32(c.colour) == 0xFFFFFFFFu;
  uint8_t* d = c.dst + static_cast<size_t>(y) * c.dstStride + static_cast<size_t>(x0) * 4;
  for (int x = x0; x < x1; ++x, d += 4, s += ds, t += dt) {
    // The shift rounds towards minus infinity, which the weights rely on: -0.25 becomes texel -1
    // with a fraction of 0.75, where a plain conversion to int would give texel 0.
    const int xi = static_cast<int>(s >> 32);
    const int yi = static_cast<int>(t >> 32);
    uint32_t texel;
    if constexpr (Linear) {
      // Weights rounded from the 32-bit fraction; 256 puts everything on the second texel.
      const auto fx = static_cast<uint32_t>(((s & 0xFFFFFFFFll) + (1ll << 23)) >> 24);
      // A fraction of 0.75 gives 192; from 511/512 upwards it rounds to 256.
      const auto fy = static_cast<uint32_t>(((t & 0xFFFFFFFFll) + (1ll << 23)) >> 24);
      // Both neighbours are wrapped separately. At the last column, repeat pairs it with column 0,
      // while clamping uses the last column twice.
      const size_t xa = static_cast<size_t>(Wrap<Repeat>(xi, c.srcW)) * 4;
      const size_t xb = static_cast<size_t>(Wrap<Repeat>(xi + 1, c.srcW)) * 4;
      const uint8_t* ra = c.src + static_cast<size_t>(Wrap<Repeat>(yi, c.srcH)) * c.srcStride;
      const uint8_t* rb = c.src + static_cast<size_t>(Wrap<Repeat>(yi + 1, c.srcH)) * c.srcStride;
#if defined(__SSE2__)
      if constexpr (Isa != SpanIsa::Scalar) {
        texel = BilinearSse2(Load32(ra + xa), Load32(ra + xb), Load32(rb + xa), Load32(rb + xb), fx, fy);
      } else
#endif
      {
        texel = BilinearScalar(Load32(ra + xa), Load32(ra + xb), Load32(rb + xa), Load32(rb + xb), fx, fy);
      }
    } else {
      texel = Load32(c.src + static_cast<size_t>(Wrap<Repeat>(yi, c.srcH)) * c.srcStride +
                     static_cast<size_t>(Wrap<Repeat>(xi, c.srcW)) * 4);
    }
    // Has to precede Modulate: FastPaths::Setup stores c.colour in the target's channel order, not
    // the texture's.
    if constexpr (Swap) texel = SwapRB(texel);
    // Skipping white only saves time, since Div255(v * 255) is v.
    if (!white) texel = Modulate(texel, c.colour);
#if defined(__SSE2__)
    if constexpr (Isa != SpanIsa::Scalar) {
      Store32(d, BlendPixelSse2<B>(texel, Load32(d)));
      continue;
    }
#endif
    Store32(d, BlendPixel<B>(texel, Load32(d)));
  }
}

// Copies texels at the whole offset offX, offY. A span that leaves the texture anywhere goes to
// SampledSpan as a whole; SetupSprite has set the planes to unit steps through texel centres, so
// nearest sampling reads texel x + offX there, wrapped or clamped.
template <SpanIsa Isa, BlendKind B, bool Swap, bool Mod>
void CopySpan(const FastSpanCtx& c, int y, int x0, int x1) {
  const int ty = y + c.offY;
  const int tx0 = x0 + c.offX;
  // The right-hand test uses the exclusive end. With srcW 64, offX -100 and pixels [100, 165) the
  // end is 65, one too many, and the last pixel needs wrapping or clamping.
  if (ty < 0 || ty >= c.srcH || tx0 < 0 || x1 + c.offX > c.srcW) {
    if (c.repeat) {
      SampledSpan<Isa, B, Swap, false, true>(c, y, x0, x1);
    } else {
      SampledSpan<Isa, B, Swap, false, false>(c, y, x0, x1);
    }
    return;
  }
  const uint8_t* s = c.src + static_cast<size_t>(ty) * c.srcStride + static_cast<size_t>(tx0) * 4;
  uint8_t* d = c.dst + static_cast<size_t>(y) * c.dstStride + static_cast<size_t>(x0) * 4;
  const int n = x1 - x0;
  if constexpr (B == BlendKind::Replace && !Swap && !Mod) {
    // Nothing changes the texels here, so the bytes are moved as they are; memmove also copes with
    // source and target overlapping.
    std::memmove(d, s, static_cast<size_t>(n) * 4);
    return;
  }
  int i = 0;
#if defined(STANDIN_HAVE_AVX2)
  // The AVX loops finish their own tail with masks and can return at once, whereas the SSE2 loop
  // leaves up to three pixels for the loop at the end.
  if constexpr (Isa == SpanIsa::Avx512) {
    CopyAvx512<B, Swap, Mod>(s, d, n, c.colour);
    return;
  }
  if constexpr (Isa == SpanIsa::Avx2) {
    CopyAvx2<B, Swap, Mod>(s, d, n, c.colour);
    return;
  }
#endif
#if defined(__SSE2__)
  if constexpr (Isa != SpanIsa::Scalar) i += CopySse2<B, Swap, Mod>(s + 4 * i, d + 4 * i, n - i, c.colour);
#endif
  for (; i < n; ++i) {
    // The same order as in the vector loops: swap, modulate, blend.
    uint32_t sp = Load32(s + 4 * i);
    if constexpr (Swap) sp = SwapRB(sp);
    if constexpr (Mod) sp = Modulate(sp, c.colour);
    Store32(d + 4 * i, BlendPixel<B>(sp, Load32(d + 4 * i)));
  }
}

// Every row of [x0, x1) x [y0, y1), the same as a CopySpan per row.
template <SpanIsa Isa, BlendKind B, bool Swap, bool Mod>
void CopyRect(const FastSpanCtx& c, int x0, int y0, int x1, int y1) {
#if defined(STANDIN_HAVE_AVX2)
  // The plain copy is left out because CopySpan already does it with one memmove per row. The >=
  // comparison depends on the enumerators of SpanIsa standing in rising order.
  if constexpr (Isa >= SpanIsa::Avx2 && !(B == BlendKind::Replace && !Swap && !Mod)) {
    const int tx0 = x0 + c.offX;
    // The whole rectangle has to map inside the texture. If it does not, the loop at the end lets
    // CopySpan choose between copying and sampling for each row.
    if (y0 < y1 && y0 + c.offY >= 0 && y1 + c.offY <= c.srcH && tx0 >= 0 && x1 + c.offX <= c.srcW) {
      const uint8_t* s = c.src + static_cast<size_t>(y0 + c.offY) * c.srcStride + static_cast<size_t>(tx0) * 4;
      uint8_t* d = c.dst + static_cast<size_t>(y0) * c.dstStride + static_cast<size_t>(x0) * 4;
      if constexpr (Isa == SpanIsa::Avx512) {
        CopyRowsAvx512<B, Swap, Mod>(s, c.srcStride, d, c.dstStride, x1 - x0, y1 - y0, c.colour);
      } else {
        CopyRowsAvx2<B, Swap, Mod>(s, c.srcStride, d, c.dstStride, x1 - x0, y1 - y0, c.colour);
      }
      return;
    }
  }
#endif
  for (int y = y0; y < y1; ++y) CopySpan<Isa, B, Swap, Mod>(c, y, x0, x1);
}

// Settles the cases without real blending first, then hands the span to ever narrower loops.
template <SpanIsa Isa, BlendKind B>
void SolidSpan(const FastSpanCtx& c, int y, int x0, int x1) {
  uint8_t* d = c.dst + static_cast<size_t>(y) * c.dstStride + static_cast<size_t>(x0) * 4;
  const int n = x1 - x0;
  const uint32_t colour = Load32(c.colour);
  const uint32_t a = colour >> 24;
  // The blend would give Div255(d * 255) = d, so the target can be left alone.
  if (B == BlendKind::NonPremultiplied && a == 0) return;
  if (B == BlendKind::Replace || (B == BlendKind::NonPremultiplied && a == 255)) {
    for (int i = 0; i < n; ++i) Store32(d + 4 * i, colour);
    return;
  }
  int i = 0;
#if defined(STANDIN_HAVE_AVX2)
  // Each loop goes on where the one before stopped, so i must count the pixels done so far. For
  // AVX-512 and n = 31 the split is 16, 8, 4 and then 3 single pixels.
  if constexpr (Isa == SpanIsa::Avx512) i = SolidAvx512<B>(d, n, c.colour);
  if constexpr (Isa >= SpanIsa::Avx2) i += SolidAvx2<B>(d + 4 * i, n - i, c.colour);
#endif
#if defined(__SSE2__)
  if constexpr (Isa != SpanIsa::Scalar) i += SolidSse2<B>(d + 4 * i, n - i, c.colour);
#endif
  for (; i < n; ++i) Store32(d + 4 * i, BlendPixel<B>(colour, Load32(d + 4 * i)));
}

// The table positions are a contract with FastPaths::SetupSprite, which indexes copy and copyRect
// by [swap][modulate] and sampled by [swap][linear][repeat]. The template arguments on each line
// must agree with those indices.
template <SpanIsa Isa, BlendKind B>
FastSpanSet MakeSet() {
  FastSpanSet s{};
  s.solid = &SolidSpan<Isa, B>;
  s.gradient = GradientSpanFor(B, Isa);
  // With alpha one, both alpha blends give the source colour and alpha one, exactly.
  s.gradientOpaque = B == BlendKind::Additive ? s.gradient : GradientSpanFor(BlendKind::Replace, Isa);
  s.copy[0][0] = &CopySpan<Isa, B, false, false>;
  s.copy[0][1] = &CopySpan<Isa, B, false, true>;
  s.copy[1][0] = &CopySpan<Isa, B, true, false>;
  s.copy[1][1] = &CopySpan<Isa, B, true, true>;
  s.copyRect[0][0] = &CopyRect<Isa, B, false, false>;
  s.copyRect[0][1] = &CopyRect<Isa, B, false, true>;
  s.copyRect[1][0] = &CopyRect<Isa, B, true, false>;
  s.copyRect[1][1] = &CopyRect<Isa, B, true, true>;
  s.sampled[0][0][0] = &SampledSpan<Isa, B, false, false, false>;
  s.sampled[0][0][1] = &SampledSpan<Isa, B, false, false, true>;
  s.sampled[0][1][0] = &SampledSpan<Isa, B, false, true, false>;
  s.sampled[0][1][1] = &SampledSpan<Isa, B, false, true, true>;
  s.sampled[1][0][0] = &SampledSpan<Isa, B, true, false, false>;
  s.sampled[1][0][1] = &SampledSpan<Isa, B, true, false, true>;
  s.sampled[1][1][0] = &SampledSpan<Isa, B, true, true, false>;
  s.sampled[1][1][1] = &SampledSpan<Isa, B, true, true, true>;
  return s;
}

// SpanSetFor indexes this array with the integer value of the BlendKind, so the entries must
// follow the order of that enumeration.
template <SpanIsa Isa>
struct SetsFor {
  const FastSpanSet sets[4] = {MakeSet<Isa, BlendKind::Replace>(), MakeSet<Isa, BlendKind::Premultiplied>(),
                               MakeSet<Isa, BlendKind::NonPremultiplied>(), MakeSet<Isa, BlendKind::Additive>()};
};

}  // namespace

// The tables are built on the first call and live until the program ends, so callers may keep the
// reference. Building them only takes addresses, so no AVX instruction runs at that point. The
// processor is not checked here: isa must be one it supports.
const FastSpanSet& SpanSetFor(BlendKind blend, SpanIsa isa) {
  static const SetsFor<SpanIsa::Scalar> scalar;
  static const SetsFor<SpanIsa::Sse2> sse2;
  static const SetsFor<SpanIsa::Avx2> avx2;
  static const SetsFor<SpanIsa::Avx512> avx512;
  const int b = static_cast<int>(blend);
  if (isa == SpanIsa::Avx512) return avx512.sets[b];
  if (isa == SpanIsa::Avx2) return avx2.sets[b];
  // A request for SSE2 in a build without it drops through to the scalar set.
  if (isa == SpanIsa::Sse2 && kHaveSse2) return sse2.sets[b];
  return scalar.sets[b];
}

}  // namespace standin::gpu::detail
