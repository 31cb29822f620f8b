/*
 * Fragment tests and blending work on one pixel at a time, straight on the buffers that the draw
 * context points to. CertainlyRejected only reads, so it can run before shading; DepthStencil
 * repeats the same tests and does the writes, and its true result is what entitles a fragment to
 * BlendAndStore. Both tests share Compare, and a missing depth buffer or disabled stencil counts
 * as passing. Since stencil, depth and colour are read, changed and written back without locking,
 * overlapping fragments must be handled one after another, in draw order.
 */
#pragma once
// What happens to a shaded fragment: the stencil test, the depth test with their writes, then float blending,
// the write mask and the store in the attachment's format. Shared by triangles and lines of the reference path.
#include <algorithm>

#include "gpu/PixelFormats.h"
#include "gpu/raster/DrawContext.h"

namespace standin::gpu::detail {

// The incoming value is the left operand, so Less means incoming < stored. A NaN depth fails every
// ordered comparison and Equal, but passes NotEqual and Always.
template <class T>
inline bool Compare(CompareFunction f, T incoming, T stored) {
  switch (f) {
    case CompareFunction::Never: return false;
    case CompareFunction::Less: return incoming < stored;
    case CompareFunction::Equal: return incoming == stored;
    case CompareFunction::LessEqual: return incoming <= stored;
    case CompareFunction::Greater: return incoming > stored;
    case CompareFunction::NotEqual: return incoming != stored;
    case CompareFunction::GreaterEqual: return incoming >= stored;
    case CompareFunction::Always: return true;
  }
  return true;
}

// Works on the whole byte and knows nothing of the write mask, which WriteStencil applies
// afterwards.
inline uint8_t StencilResult(StencilOp op, uint8_t old, uint8_t ref) {
  switch (op) {
    case StencilOp::Keep: return old;
    case StencilOp::Zero: return 0;
    case StencilOp::Replace: return ref;
    case StencilOp::IncrementClamp: return old == 255 ? 255 : static_cast<uint8_t>(old + 1);
    case StencilOp::DecrementClamp: return old == 0 ? 0 : static_cast<uint8_t>(old - 1);
    case StencilOp::Invert: return static_cast<uint8_t>(~old);
    case StencilOp::IncrementWrap: return static_cast<uint8_t>(old + 1);
    case StencilOp::DecrementWrap: return static_cast<uint8_t>(old - 1);
  }
  return old;
}

// The masked reference is the left operand. With readMask 0x0F, reference 0x31 and stored 0x12,
// Less compares 1 < 2 and passes, although the full bytes would fail.
inline bool StencilPasses(const DrawContext& ctx, const StencilDescriptor& s, uint8_t stored) {
  const uint32_t m = s.readMask & 0xFF;
  return Compare<uint32_t>(s.compare, ctx.stencilRef & m, stored & m);
}

// Bits outside the write mask keep their old value. Clamping happens before masking: stored 0x0F
// with IncrementClamp gives 0x10, and a write mask of 0x0F then leaves 0x00.
inline void WriteStencil(const DrawContext& ctx, const StencilDescriptor& s, StencilOp op, uint8_t& stored) {
  const uint8_t wm = static_cast<uint8_t>(s.writeMask & 0xFF);
  const uint8_t next = StencilResult(op, stored, ctx.stencilRef);
  stored = static_cast<uint8_t>((stored & ~wm) | (next & wm));
}

// True when the fragment is certain to fail a test whose failure writes nothing, so shading it can be skipped.
inline bool CertainlyRejected(const DrawContext& ctx, int x, int y, float z, bool front) {
  if (ctx.stencil && ctx.stencilEnabled) {
    const StencilDescriptor& s = front ? ctx.front : ctx.back;
    const uint8_t stored = ctx.stencil[static_cast<size_t>(y) * ctx.stencilStride + static_cast<size_t>(x)];
    // A failing fragment whose stencil operation may still write has to report false, so that
    // DepthStencil gets to run and apply that write.
    if (!StencilPasses(ctx, s, stored)) return s.stencilFail == StencilOp::Keep || s.writeMask == 0;
  }
  if (ctx.depth) {
    const float stored = ctx.depth[static_cast<size_t>(y) * ctx.depthStride + static_cast<size_t>(x)];
    if (!Compare(ctx.depthCompare, z, stored)) {
      // The stencil test has passed by here, so without stencil a depth failure leaves nothing to
      // write; with it, depthFail decides.
      if (!ctx.stencil || !ctx.stencilEnabled) return true;
      const StencilDescriptor& s = front ? ctx.front : ctx.back;
      return s.depthFail == StencilOp::Keep || s.writeMask == 0;
    }
  }
  return false;
}

// Runs the stencil then the depth test and applies their writes; true when the fragment survives both.
inline bool DepthStencil(const DrawContext& ctx, int x, int y, float z, bool front) {
  // Both pointers stay null when stencil is off, and s doubles as that flag below.
  uint8_t* st = nullptr;
  const StencilDescriptor* s = nullptr;
  if (ctx.stencil && ctx.stencilEnabled) {
    st = &ctx.stencil[static_cast<size_t>(y) * ctx.stencilStride + static_cast<size_t>(x)];
    s = front ? &ctx.front : &ctx.back;
    if (!StencilPasses(ctx, *s, *st)) {
      WriteStencil(ctx, *s, s->stencilFail, *st);
      return false;
    }
  }
  if (ctx.depth) {
    // The depth stride counts floats, since it indexes the buffer directly, whereas the colour
    // stride in BlendAndStore counts bytes.
    float& stored = ctx.depth[static_cast<size_t>(y) * ctx.depthStride + static_cast<size_t>(x)];
    if (!Compare(ctx.depthCompare, z, stored)) {
      if (s) WriteStencil(ctx, *s, s->depthFail, *st);
      return false;
    }
    if (ctx.depthWrite) stored = z;
  }
  // The pass operation waits until depth has passed too, so exactly one of the three stencil
  // operations is applied per fragment.
  if (s) WriteStencil(ctx, *s, s->pass, *st);
  return true;
}

inline float Factor(BlendFactor f, float srcC, float srcA, float dstC, float dstA) {
  switch (f) {
    case BlendFactor::Zero: return 0.0f;
    case BlendFactor::One: return 1.0f;
    case BlendFactor::SourceColor: return srcC;
    case BlendFactor::OneMinusSourceColor: return 1.0f - srcC;
    case BlendFactor::SourceAlpha: return srcA;
    case BlendFactor::OneMinusSourceAlpha: return 1.0f - srcA;
    case BlendFactor::DestinationColor: return dstC;
    case BlendFactor::OneMinusDestinationColor: return 1.0f - dstC;
    case BlendFactor::DestinationAlpha: return dstA;
    case BlendFactor::OneMinusDestinationAlpha: return 1.0f - dstA;
  }
  return 0.0f;
}

// Min and Max ignore both factors. For Add with SourceAlpha and OneMinusSourceAlpha, s = 0.8,
// alpha 0.25 and d = 0.4 give 0.2 + 0.3 = 0.5.
inline float BlendOp(BlendOperation op, float s, float fs, float d, float fd) {
  switch (op) {
    case BlendOperation::Add: return s * fs + d * fd;
    case BlendOperation::Subtract: return s * fs - d * fd;
    case BlendOperation::ReverseSubtract: return d * fd - s * fs;
    case BlendOperation::Min: return std::min(s, d);
    case BlendOperation::Max: return std::max(s, d);
  }
  return s;
}

inline float Saturate(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN gives 0

// Blends a fragment colour into the colour target at (x, y) and stores it.
inline void BlendAndStore(const DrawContext& ctx, int x, int y, const glm::vec4& colour) {
  // There is no bounds check: x and y must already lie inside the target, as a negative one would
  // turn into a huge offset.
  uint8_t* p = ctx.color.data + static_cast<size_t>(y) * ctx.color.stride + static_cast<size_t>(x) * ctx.color.bpp;
  const glm::vec4 s{Saturate(colour.r), Saturate(colour.g), Saturate(colour.b), Saturate(colour.a)};
  const auto& c = ctx.pipe->color;
  if (!c.blendingEnabled) {
    StoreColor(ctx.color.format, p, s, ctx.writeMask);
    return;
  }
  const glm::vec4 d = LoadColor(ctx.color.format, p);
  glm::vec4 r;
  for (int i = 0; i < 3; ++i) {
    r[i] = BlendOp(c.rgbOp, s[i], Factor(c.srcRGB, s[i], s.a, d[i], d.a), d[i], Factor(c.dstRGB, s[i], s.a, d[i], d.a));
  }
  // Alpha passes itself as the colour argument, so the colour factors act as alpha factors here.
  r.a = BlendOp(c.alphaOp, s.a, Factor(c.srcA, s.a, s.a, d.a, d.a), d.a, Factor(c.dstA, s.a, s.a, d.a, d.a));
  StoreColor(ctx.color.format, p, r, ctx.writeMask);
}

}  // namespace standin::gpu::detail
