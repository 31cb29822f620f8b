#pragma once
// Everything one draw needs once its state is resolved: the pipeline, the stage bindings, the render target's
// planes, the pixel rectangle it may touch and the rows it writes, the viewport transform, guard band, culling and depth-stencil rules.
#include "gpu/PipelineData.h"
#include "gpu/TextureAccess.h"
#include "standin/gpu/RenderCommandEncoder.h"
#include "standin/shader.h"

namespace standin::gpu::detail {

struct DrawContext {
  const PipelineData* pipe = nullptr;
  shader::Bindings vsb;
  shader::Bindings fsb;

  // Colour target (data null: no colour write) and depth/stencil planes (null when the pass has none).
  TexelPlane color;
  const Texture* colorTexture = nullptr;  // whose level 0 color is; rows may still wait for the pass's clear
  uint32_t writeMask = 0;
  float* depth = nullptr;
  size_t depthStride = 0;  // elements per row
  uint8_t* stencil = nullptr;
  size_t stencilStride = 0;

  // Pixels a draw may touch: scissor, viewport and render area intersected; [x0, x1) x [y0, y1).
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
  // Rows the draw writes, [writeY0, writeY1): everything else is worked out as over the whole clip rectangle (so
  // the pixels written are those of the unrestricted draw) and left unwritten.
  int writeY0 = 0, writeY1 = 1 << 30;

  // Viewport: NDC x -1 maps to vpX, NDC y +1 to vpY (the top row).
  double vpX = 0, vpY = 0, vpW = 0, vpH = 0, zNear = 0, zFar = 1;
  // Guard band in clip space: gx0 * w <= x <= gx1 * w, gy0 * w <= y <= gy1 * w keeps screen positions small enough
  // for exact fixed-point edge functions.
  double gx0 = -1, gx1 = 1, gy0 = -1, gy1 = 1;

  CullMode cull = CullMode::None;
  Winding winding = Winding::CW;

  // Depth-stencil rules; the tests run only where the pass has the attachment.
  CompareFunction depthCompare = CompareFunction::Always;
  bool depthWrite = false;
  bool stencilEnabled = false;
  StencilDescriptor front;
  StencilDescriptor back;
  uint8_t stencilRef = 0;

  // True when depth and stencil cannot change any pixel's outcome, which the fast paths require.
  bool depthStencilInert = true;

  DrawStatistics* stats = nullptr;
};

}  // namespace standin::gpu::detail
