#pragma once
// The plain per-pixel path: for each covered pixel, perspective-correct varyings and their derivatives, the
// fragment function, then depth, stencil, blending and the store. Every fast path is checked against it.
#include "gpu/raster/DrawContext.h"
#include "gpu/raster/Interpolants.h"

namespace standin::gpu::detail {

class ReferenceShader {
 public:
  static void ShadeSpan(const DrawContext& ctx, const Interpolants& ip, bool front, int y, int x0, int x1);
  // One fragment with given values (lines): v are the varyings, z the window depth, q = 1/w.
  static void ShadeFragment(const DrawContext& ctx, int x, int y, float z, float q, const float* v, bool front);
};

}  // namespace standin::gpu::detail
