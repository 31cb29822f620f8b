#pragma once
// One-pixel lines by DDA along the major axis: every column (or row) whose pixel centre lies in the half-open
// extent of the segment gets the pixel the line crosses there, so connected segments do not share a pixel.
// Varyings are perspective-correct along the line; lines are front facing and never culled.
#include "gpu/raster/DrawContext.h"
#include "gpu/raster/Interpolants.h"

namespace standin::gpu::detail {

class LineRasterizer {
 public:
  static void Draw(const DrawContext& ctx, const ProjectedVertex& a, const ProjectedVertex& b);
};

}  // namespace standin::gpu::detail
