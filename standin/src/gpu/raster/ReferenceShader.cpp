/*
 * Shades one fragment at a time: depth is clamped, pixels sure to be rejected are skipped, and
 * Finish runs the fragment function, the depth and stencil step and the colour store. ShadeSpan
 * evaluates a triangle's planes at pixel centres, while ShadeFragment takes finished values and
 * passes zero derivatives.
 */
#include "gpu/raster/ReferenceShader.h"

#include <algorithm>

#include "gpu/raster/FragmentOps.h"

namespace standin::gpu::detail {

namespace {

float ClampDepth(const DrawContext& ctx, float z) {
  // The depth range may be reversed, with zNear above zFar, but std::clamp requires lo <= hi.
  const float lo = static_cast<float>(std::min(ctx.zNear, ctx.zFar));
  const float hi = static_cast<float>(std::max(ctx.zNear, ctx.zFar));
  return std::clamp(std::clamp(z, lo, hi), 0.0f, 1.0f);
}

void Finish(const DrawContext& ctx, int x, int y, float z, bool front, const shader::FragmentIn& in) {
  glm::vec4 out{0, 0, 0, 0};
  ++ctx.stats->referenceFragments;
  // A false return drops the fragment before depth and stencil are touched. Without a fragment
  // function the colour stays zero and the later steps still run.
  if (ctx.pipe->fs && !ctx.pipe->fs(in, ctx.fsb, out)) return;
  if (!DepthStencil(ctx, x, y, z, front)) return;
  if (ctx.color.data) BlendAndStore(ctx, x, y, out);
}

}  // namespace

void ReferenceShader::ShadeSpan(const DrawContext& ctx, const Interpolants& ip, bool front, int y, int x0, int x1) {
  float v[kMaxVaryings];
  float dvdx[kMaxVaryings];
  float dvdy[kMaxVaryings];
  const int n = ctx.pipe->fragmentVaryings;
  const float dy = static_cast<float>(y + 0.5 - ip.y0);
  for (int x = x0; x < x1; ++x) {
    const float dx = static_cast<float>(x + 0.5 - ip.x0);
    const float z = ClampDepth(ctx, ip.z0 + ip.zdx * dx + ip.zdy * dy);
    if (CertainlyRejected(ctx, x, y, z, front)) continue;
    const float q = ip.q0 + ip.qdx * dx + ip.qdy * dy;
    const float invq = 1.0f / q;
    for (int i = 0; i < n; ++i) {
      const float p = ip.p0[i] + ip.pdx[i] * dx + ip.pdy[i] * dy;
      v[i] = p * invq;
      // Quotient rule for v = p / q: dv/dx = (dp/dx - v * dq/dx) / q. Where q is constant this is
      // just the slope of p over q.
      dvdx[i] = (ip.pdx[i] - v[i] * ip.qdx) * invq;
      dvdy[i] = (ip.pdy[i] - v[i] * ip.qdy) * invq;
    }
    shader::FragmentIn in;
    in.fragCoord = {x + 0.5f, y + 0.5f, z, q};
    in.frontFacing = front;
    in.v = v;
    in.dvdx = dvdx;
    in.dvdy = dvdy;
    Finish(ctx, x, y, z, front, in);
  }
}

void ReferenceShader::ShadeFragment(const DrawContext& ctx, int x, int y, float z, float q, const float* v,
                                    bool front) {
  static constexpr float kZero[kMaxVaryings] = {};
  z = ClampDepth(ctx, z);
  if (CertainlyRejected(ctx, x, y, z, front)) return;
  shader::FragmentIn in;
  in.fragCoord = {x + 0.5f, y + 0.5f, z, q};
  in.frontFacing = front;
  in.v = v;
  in.dvdx = kZero;
  in.dvdy = kZero;
  Finish(ctx, x, y, z, front, in);
}

}  // namespace standin::gpu::detail
