#include "gpu/raster/FastPaths.h"

#include <cmath>

#include "gpu/LevelOfDetail.h"
#include "gpu/PixelFormats.h"
#include "gpu/raster/SpanWalker.h"
#include "standin/gpu/RenderPipelineState.h"
#include "standin/gpu/SamplerState.h"

namespace standin::gpu::detail {

namespace {

using shader::FastPathKind;

// How close a mapping must be to one texel per pixel, and a texel offset to an integer, to copy texels directly;
// the sampled result then differs from the copy by well under one unit in the last place of 8 bits.
constexpr double kCopyTolerance = 1e-3;
// Texel coordinates beyond this cannot be stepped in 32.32 fixed point.
constexpr double kMaxTexelCoord = 1073741824.0;

const SamplerDescriptor kDefaultSampler{};

// std::round without the library call: below 2^52 through the exact integer rounding, which also rounds halves away
// from zero; from there on every double is whole already.
double RoundNearest(double x) {
  return std::fabs(x) < 0x1p52 ? static_cast<double>(RoundHalfAway(x)) : std::round(x);
}

}  // namespace

bool FastPaths::Blend(const ColorAttachmentDescriptor& c, BlendKind& out) {
  using F = BlendFactor;
  if (!c.blendingEnabled) {
    out = BlendKind::Replace;
    return true;
  }
  if (c.rgbOp != BlendOperation::Add || c.alphaOp != BlendOperation::Add) return false;
  auto is = [&](F s, F d, F sa, F da) { return c.srcRGB == s && c.dstRGB == d && c.srcA == sa && c.dstA == da; };
  if (is(F::One, F::Zero, F::One, F::Zero)) {
    out = BlendKind::Replace;
  } else if (is(F::One, F::OneMinusSourceAlpha, F::One, F::OneMinusSourceAlpha)) {
    out = BlendKind::Premultiplied;
  } else if (is(F::SourceAlpha, F::OneMinusSourceAlpha, F::SourceAlpha, F::OneMinusSourceAlpha)) {
    out = BlendKind::NonPremultiplied;
  } else if (is(F::SourceAlpha, F::One, F::SourceAlpha, F::One)) {
    out = BlendKind::Additive;
  } else {
    return false;
  }
  return true;
}

const FastSpanSet* FastPaths::Select(const PipelineData& data) {
  const auto& fp = data.fast;
  if (!FastPathsEnabled() || fp.kind == FastPathKind::None || !data.fs) return nullptr;
  if (!IsFourByteColor(data.color.pixelFormat) || data.color.writeMask != ColorWriteMask::All) return nullptr;
  if (fp.colourVarying < 0 || fp.colourVarying + 4 > data.fragmentVaryings) return nullptr;
  if (fp.kind == FastPathKind::Sprite2D) {
    if (fp.uvVarying < 0 || fp.uvVarying + 2 > data.fragmentVaryings) return nullptr;
    if (fp.texture < 0 || fp.texture >= kMaxTextureBindings || fp.sampler < 0 || fp.sampler >= kMaxSamplerBindings) {
      return nullptr;
    }
  }
  BlendKind kind;
  if (!Blend(data.color, kind)) return nullptr;
  return &SpanSetFor(kind, ActiveSpanIsa());
}

SpanFn FastPaths::Setup(const DrawContext& ctx, const ProjectedVertex& a, const ProjectedVertex& b,
                        const ProjectedVertex& c, int bboxX, int bboxY, int bboxW, int bboxH, FastSpanCtx& out) {
  const PipelineData& pipe = *ctx.pipe;
  if (!pipe.fastSpans || !ctx.depthStencilInert || !ctx.color.data) return nullptr;
  if (ctx.color.format != pipe.color.pixelFormat || ctx.writeMask != ColorWriteMask::All) return nullptr;
  if (a.q != b.q || a.q != c.q) return nullptr;  // perspective: only the reference path interpolates that
  const int ci = pipe.fast.colourVarying;
  const bool bgra = ctx.color.format == PixelFormat::BGRA8Unorm;
  float rgba[4];
  for (int k = 0; k < 4; ++k) {
    rgba[k] = a.v[ci + k];
    if (rgba[k] != b.v[ci + k] || rgba[k] != c.v[ci + k]) {
      return pipe.fast.kind == FastPathKind::Quad2D ? SetupGradient(ctx, a, b, c, bgra, out) : nullptr;
    }
  }
  out.colour[0] = ToUnorm8(bgra ? rgba[2] : rgba[0]);
  out.colour[1] = ToUnorm8(rgba[1]);
  out.colour[2] = ToUnorm8(bgra ? rgba[0] : rgba[2]);
  out.colour[3] = ToUnorm8(rgba[3]);
  out.dst = ctx.color.data;
  out.dstStride = ctx.color.stride;
  if (pipe.fast.kind == FastPathKind::Quad2D) return pipe.fastSpans->solid;
  // The texture colour is multiplied by the vertex colour before the shader's clamp; outside [0, 1] the product
  // can clamp differently from the colour alone.
  for (float v : rgba) {
    if (!(v >= 0.0f && v <= 1.0f)) return nullptr;
  }
  const bool white = out.colour[0] == 255 && out.colour[1] == 255 && out.colour[2] == 255 && out.colour[3] == 255;
  return SetupSprite(ctx, a, b, c, bboxX, bboxY, bboxW, bboxH, white, out);
}

SpanFn FastPaths::SetupGradient(const DrawContext& ctx, const ProjectedVertex& a, const ProjectedVertex& b,
                                const ProjectedVertex& c, bool bgra, FastSpanCtx& out) {
  const PipelineData& pipe = *ctx.pipe;
  Interpolants ip;
  if (!ip.Setup(a, b, c, pipe.fragmentVaryings)) return nullptr;
  // With 1/w the same at every vertex its planes are flat, so the per-pixel 1/w is exactly that of vertex 0.
  if (ip.qdx != 0.0f || ip.qdy != 0.0f || !std::isnormal(ip.q0)) return nullptr;
  GradientPlanes& g = out.gradient;
  g.x0 = ip.x0;
  g.y0 = ip.y0;
  g.invq = 1.0f / ip.q0;
  const int ci = pipe.fast.colourVarying;
  for (int k = 0; k < 4; ++k) {
    const int from = ci + (bgra && k != 1 && k != 3 ? 2 - k : k);
    g.p0[k] = ip.p0[from];
    g.pdx[k] = ip.pdx[from];
    g.pdy[k] = ip.pdy[from];
  }
  g.flatAcross = g.pdx[0] == 0.0f && g.pdx[1] == 0.0f && g.pdx[2] == 0.0f && g.pdx[3] == 0.0f;
  out.dst = ctx.color.data;
  out.dstStride = ctx.color.stride;
  // Alpha is then exactly one at every pixel, whatever dx and dy.
  const bool opaque = g.pdx[3] == 0.0f && g.pdy[3] == 0.0f && g.p0[3] * g.invq >= 1.0f;
  return opaque ? pipe.fastSpans->gradientOpaque : pipe.fastSpans->gradient;
}

SpanFn FastPaths::SetupSprite(const DrawContext& ctx, const ProjectedVertex& a, const ProjectedVertex& b,
                              const ProjectedVertex& c, int bboxX, int bboxY, int bboxW, int bboxH, bool white,
                              FastSpanCtx& out) {
  const PipelineData& pipe = *ctx.pipe;
  const Texture* tex = ctx.fsb.tex[pipe.fast.texture];
  if (!tex || !IsFourByteColor(tex->Format())) return nullptr;
  const SamplerState* smp = ctx.fsb.smp[pipe.fast.sampler];
  const SamplerDescriptor& sd = smp ? smp->Descriptor() : kDefaultSampler;
  if (sd.sAddress != sd.tAddress) return nullptr;
  PlaneGradient g;
  if (!g.Init(a.sx, a.sy, b.sx, b.sy, c.sx, c.sy)) return nullptr;
  const int ui = pipe.fast.uvVarying;
  const double ua = a.v[ui], ub = b.v[ui], uc = c.v[ui];
  const double va = a.v[ui + 1], vb = b.v[ui + 1], vc = c.v[ui + 1];
  // The same derivatives, in float, as the reference path hands the fragment function.
  const float dudx = static_cast<float>(g.Dx(ua, ub, uc)), dudy = static_cast<float>(g.Dy(ua, ub, uc));
  const float dvdx = static_cast<float>(g.Dx(va, vb, vc)), dvdy = static_cast<float>(g.Dy(va, vb, vc));
  const double su = sd.normalized ? tex->Width() : 1.0;
  const double sv = sd.normalized ? tex->Height() : 1.0;
  const float footprint2 =
      FootprintSquared(dudx * static_cast<float>(su), dvdx * static_cast<float>(sv), dudy * static_cast<float>(su),
                       dvdy * static_cast<float>(sv));
  const bool minifies = Minifies(footprint2);
  const Filter filter = minifies ? sd.min : sd.mag;
  if (minifies && sd.mip != MipFilter::None && TextureAccess::LevelCount(*tex) > 1) return nullptr;
  for (double s : {ua * su, ub * su, uc * su, va * sv, vb * sv, vc * sv}) {
    if (!(std::fabs(s) < kMaxTexelCoord)) return nullptr;
  }
  out.sA = su * dudx;
  out.sB = su * dudy;
  out.sC = su * (ua + dudx * (0.5 - a.sx) + dudy * (0.5 - a.sy));
  out.tA = sv * dvdx;
  out.tB = sv * dvdy;
  out.tC = sv * (va + dvdx * (0.5 - a.sx) + dvdy * (0.5 - a.sy));
  const TexelPlane plane = TextureAccess::Plane(*tex, 0);
  out.src = plane.data;
  out.srcStride = plane.stride;
  out.srcW = plane.width;
  out.srcH = plane.height;
  out.repeat = sd.sAddress == Address::Repeat;
  const int swap = tex->Format() != ctx.color.format ? 1 : 0;
  const bool unitScale = std::fabs(out.sA - 1.0) * bboxW + std::fabs(out.sB) * bboxH < kCopyTolerance &&
                         std::fabs(out.tB - 1.0) * bboxH + std::fabs(out.tA) * bboxW < kCopyTolerance;
  if (unitScale) {
    const double kx = out.sA * bboxX + out.sB * bboxY + out.sC - 0.5 - bboxX;
    const double ky = out.tA * bboxX + out.tB * bboxY + out.tC - 0.5 - bboxY;
    const double rx = RoundNearest(kx), ry = RoundNearest(ky);
    if (std::fabs(kx - rx) < kCopyTolerance && std::fabs(ky - ry) < kCopyTolerance) {
      out.offX = static_cast<int>(rx);
      out.offY = static_cast<int>(ry);
      // Exact texel centres for spans that leave the texture and fall back to nearest sampling.
      out.sA = 1.0, out.sB = 0.0, out.sC = out.offX + 0.5;
      out.tA = 0.0, out.tB = 1.0, out.tC = out.offY + 0.5;
      out.rect = pipe.fastSpans->copyRect[swap][white ? 0 : 1];
      return pipe.fastSpans->copy[swap][white ? 0 : 1];
    }
  }
  const int linear = filter == Filter::Linear ? 1 : 0;
  if (linear) {
    out.sC -= 0.5;
    out.tC -= 0.5;
  }
  return pipe.fastSpans->sampled[swap][linear][out.repeat ? 1 : 0];
}

}  // namespace standin::gpu::detail
