#pragma once
// Chooses the specialised span loops: once per pipeline (the fragment function's fast-path promise, a four-byte
// colour target, all channels written, one of the four standard blends), then per triangle (depth and stencil
// inert, w constant so the mapping is affine, a constant colour or, for fills, a gradient, a suitable texture and
// sampler). A triangle that does not qualify is shaded by the reference path instead, pixel for pixel the same
// within rounding (gradients to the bit).
#include "gpu/PipelineData.h"
#include "gpu/raster/DrawContext.h"
#include "gpu/raster/FastSpans.h"
#include "gpu/raster/Interpolants.h"

namespace standin::gpu::detail {

class FastPaths {
 public:
  // At pipeline creation: the span set for the pipeline's blend, or null when no fast path applies.
  static const FastSpanSet* Select(const PipelineData& data);
  // Per triangle: the span loop to use and its context, or null for the reference path. bboxW/H bound the
  // triangle's extent in pixels.
  static SpanFn Setup(const DrawContext& ctx, const ProjectedVertex& a, const ProjectedVertex& b,
                      const ProjectedVertex& c, int bboxX, int bboxY, int bboxW, int bboxH, FastSpanCtx& out);

 private:
  static bool Blend(const ColorAttachmentDescriptor& c, BlendKind& out);
  static SpanFn SetupGradient(const DrawContext& ctx, const ProjectedVertex& a, const ProjectedVertex& b,
                              const ProjectedVertex& c, bool bgra, FastSpanCtx& out);
  static SpanFn SetupSprite(const DrawContext& ctx, const ProjectedVertex& a, const ProjectedVertex& b,
                            const ProjectedVertex& c, int bboxX, int bboxY, int bboxW, int bboxH, bool white,
                            FastSpanCtx& out);
};

}  // namespace standin::gpu::detail
