#pragma once
// Span loops of colour gradients (Quad2D triangles whose vertex colours differ). Each pixel's colour comes from the
// same float plane arithmetic, clamp, float blend and rounding as the per-pixel path, operation for operation, so
// the pixels are the same to the bit; what the loops save is the per-fragment call, depth and derivatives.
#include "gpu/raster/FastSpans.h"

namespace standin::gpu::detail {

// The gradient loop of one blend for an instruction set (which the CPU must have).
SpanFn GradientSpanFor(BlendKind blend, SpanIsa isa);

}  // namespace standin::gpu::detail
