#pragma once
// Everything a render encoder records between draws: the pass, the bound state and resources per stage, and the
// scratch memory its draws reuse so that steady-state drawing does not allocate.
#include <array>
#include <memory>
#include <vector>

#include "standin/gpu/Buffer.h"
#include "standin/gpu/DepthStencilState.h"
#include "standin/gpu/RenderCommandEncoder.h"
#include "standin/gpu/RenderPipelineState.h"
#include "standin/gpu/SamplerState.h"
#include "standin/gpu/Texture.h"

namespace standin::gpu::detail {

struct StageResources {
  std::array<std::vector<std::byte>, kMaxBufferBindings> bytes;  // inline bytes, when isBytes
  std::array<bool, kMaxBufferBindings> isBytes{};
  std::array<std::shared_ptr<Buffer>, kMaxBufferBindings> buffers;
  std::array<size_t, kMaxBufferBindings> offsets{};
  std::array<std::shared_ptr<Texture>, kMaxTextureBindings> textures;
  std::array<std::shared_ptr<SamplerState>, kMaxSamplerBindings> samplers;
};

struct EncoderState {
  RenderPassDescriptor pass;
  int width = 0;  // the render area: the smallest attachment
  int height = 0;
  std::shared_ptr<RenderPipelineState> pipeline;
  std::shared_ptr<DepthStencilState> depthStencil;
  uint32_t stencilRef = 0;
  CullMode cull = CullMode::None;
  Winding winding = Winding::CW;
  Viewport viewport;
  ScissorRect scissor;
  StageResources vertex;
  StageResources fragment;
  bool ended = false;
  DrawStatistics stats;
};

}  // namespace standin::gpu::detail
