#pragma once
// Dedicated span loops of the hot 2D paths: constant-colour fills (Quad2D) and textured spans (Sprite2D), each
// instantiated per standard blend, so a span costs one call and its pixels none. All work is in 8-bit integers in
// the target's byte order (RGBA8 or BGRA8; alpha is byte 3 in both), rounding every product to nearest. Gradient
// fills (GradientSpans) work in floats, as the per-pixel path does.
#include <cstddef>
#include <cstdint>

#include "standin/gpu/RenderPipelineState.h"

namespace standin::gpu::detail {

// The four blends the client uses: DISABLE (or blending off), ALPHA_PREMULTIPLIED, ALPHA_NON_PREMULTIPLIED, ADDITIVE.
enum class BlendKind : uint8_t { Replace, Premultiplied, NonPremultiplied, Additive };

struct FastSpanCtx;

// Gradients: the colour of the pixel whose centre is (dx, dy) from (x0, y0) is (p0 + pdx dx + pdy dy) * invq, one
// plane per channel in the target's byte order, as the per-pixel path works it out.
struct GradientPlanes {
  double x0 = 0, y0 = 0;
  float p0[4] = {}, pdx[4] = {}, pdy[4] = {};
  float invq = 1;
  bool flatAcross = false;  // pdx is zero in every channel: each row has one colour

  bool operator==(const GradientPlanes&) const = default;
};

// Fills [x0, x1) x [y0, y1), exactly as the span loop of the same kind called for each row.
using RectFn = void (*)(const FastSpanCtx&, int x0, int y0, int x1, int y1);

// The fields a rectangle of texel copies reads come first, in one cache line.
struct FastSpanCtx {
  RectFn rect = nullptr;  // the rectangle form of the span loop, where there is one
  uint8_t* dst = nullptr;
  size_t dstStride = 0;
  uint8_t colour[4] = {255, 255, 255, 255};  // constant colour, target byte order
  // Sprite source texture (4 bytes per texel).
  const uint8_t* src = nullptr;
  size_t srcStride = 0;
  int srcW = 0;
  int srcH = 0;
  // Texel-for-pixel copies: texel (x + offX, y + offY) for pixel (x, y).
  int offX = 0;
  int offY = 0;
  // Sampled spans: texel-space coordinates at the centre of pixel (x, y), s = sA x + sB y + sC; for linear filtering
  // the -0.5 towards texel centres is already included.
  double sA = 0, sB = 0, sC = 0;
  double tA = 0, tB = 0, tC = 0;
  bool repeat = false;  // copies falling outside the texture go through the sampled loop with this addressing
  GradientPlanes gradient;
};

using SpanFn = void (*)(const FastSpanCtx&, int y, int x0, int x1);

struct FastSpanSet {
  SpanFn solid;
  SpanFn gradient;
  SpanFn gradientOpaque;  // for gradients whose alpha is one everywhere: what the blend then leaves of the loop
  SpanFn copy[2][2];        // [source needs red/blue swapped][colour is not white]
  RectFn copyRect[2][2];    // the same, a rectangle at a time
  SpanFn sampled[2][2][2];  // [swap red/blue][linear][repeat]
};

// The loops of one blend for an instruction set (which the CPU must have).
const FastSpanSet& SpanSetFor(BlendKind blend, SpanIsa isa);
// The instruction set new pipelines use: the cap set for tests, at most the CPU's best.
SpanIsa ActiveSpanIsa();

}  // namespace standin::gpu::detail
