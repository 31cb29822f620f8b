/*
 * Steps along the longer axis of a projected segment and sends one fragment per step to
 * ReferenceShader::ShadeFragment, where it meets the same depth, stencil and blend steps as a
 * triangle's pixel.
 */
#include "gpu/raster/LineRasterizer.h"

#include <algorithm>
#include <cmath>

#include "gpu/raster/ReferenceShader.h"

namespace standin::gpu::detail {

void LineRasterizer::Draw(const DrawContext& ctx, const ProjectedVertex& a, const ProjectedVertex& b) {
  const double dx = b.sx - a.sx;
  const double dy = b.sy - a.sy;
  if (dx == 0.0 && dy == 0.0) return;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double from = xMajor ? std::min(a.sx, b.sx) : std::min(a.sy, b.sy);
  const double to = xMajor ? std::max(a.sx, b.sx) : std::max(a.sy, b.sy);
  const int lo = xMajor ? ctx.clipX0 : ctx.clipY0;
  const int hi = xMajor ? ctx.clipX1 : ctx.clipY1;
  // Centres c = i + 0.5 with from <= c < to.
  const int first = std::max<int>(lo, static_cast<int>(std::ceil(from - 0.5)));
  // A segment from 2.5 to 5.5 gives first = 2 and last = 5, so pixels 2, 3 and 4; one that
  // continues from 5.5 starts at 5.
  const int last = std::min<int>(hi, static_cast<int>(std::ceil(to - 0.5)));
  const int n = ctx.pipe->fragmentVaryings;
  float v[kMaxVaryings];
  for (int i = first; i < last; ++i) {
    const double c = i + 0.5;
    // When b has the smaller coordinate, dx or dy is negative too, so t still runs from 0 at a to
    // 1 at b.
    const double t = xMajor ? (c - a.sx) / dx : (c - a.sy) / dy;
    const double minor = xMajor ? a.sy + t * dy : a.sx + t * dx;
    const int m = static_cast<int>(std::floor(minor));
    const int x = xMajor ? i : m;
    const int y = xMajor ? m : i;
    if (x < ctx.clipX0 || x >= ctx.clipX1 || y < ctx.clipY0 || y >= ctx.clipY1) continue;
    if (y < ctx.writeY0 || y >= ctx.writeY1) continue;
    const float tf = static_cast<float>(t);
    const float q = a.q + (b.q - a.q) * tf;
    for (int k = 0; k < n; ++k) v[k] = (a.v[k] * a.q + (b.v[k] * b.q - a.v[k] * a.q) * tf) / q;
    ReferenceShader::ShadeFragment(ctx, x, y, a.z + (b.z - a.z) * tf, q, v, true);
  }
}

}  // namespace standin::gpu::detail
