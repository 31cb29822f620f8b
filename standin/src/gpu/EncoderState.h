#pragma once
// Everything a render encoder records: the pass, the bound state and resources per stage, and the draws with the
// state each one saw. A draw shares the state object that was current when it was recorded; the next state change
// copies it (inline bytes are shared, not copied), so recording a run of draws costs one pointer each.
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "gpu/ContentDigest.h"
#include "standin/gpu/Buffer.h"
#include "standin/gpu/DepthStencilState.h"
#include "standin/gpu/RenderCommandEncoder.h"
#include "standin/gpu/RenderPipelineState.h"
#include "standin/gpu/SamplerState.h"
#include "standin/gpu/Texture.h"

namespace standin::gpu::detail {

class PendingPasses;

// Bytes set inline, shared by every state that binds them; digested once, when the pass runs.
struct InlineBytes {
  std::vector<std::byte> data;
  uint64_t hash = 0;
  bool hashed = false;
};

struct StageResources {
  std::array<std::shared_ptr<InlineBytes>, kMaxBufferBindings> bytes;  // when isBytes
  std::array<bool, kMaxBufferBindings> isBytes{};
  std::array<std::shared_ptr<Buffer>, kMaxBufferBindings> buffers;
  std::array<size_t, kMaxBufferBindings> offsets{};
  // A bound buffer's bytes are digested, when the pass runs, as the first draw after the binding saw them.
  std::array<uint64_t, kMaxBufferBindings> bufferHash{};
  std::array<bool, kMaxBufferBindings> bufferHashed{};
  std::array<std::shared_ptr<Texture>, kMaxTextureBindings> textures;
  std::array<std::shared_ptr<SamplerState>, kMaxSamplerBindings> samplers;
};

struct DrawState {
  std::shared_ptr<RenderPipelineState> pipeline;
  std::shared_ptr<DepthStencilState> depthStencil;
  uint32_t stencilRef = 0;
  CullMode cull = CullMode::None;
  Winding winding = Winding::CW;
  Viewport viewport;
  ScissorRect scissor;
  StageResources vertex;
  StageResources fragment;
  uint64_t digest = 0;  // of everything above, valid when hashed
  bool hashed = false;
};

struct RecordedDraw {
  std::shared_ptr<DrawState> state;
  Primitive primitive = Primitive::Triangle;
  bool indexed = false;
  uint32_t start = 0;
  uint32_t count = 0;
  IndexType indexType = IndexType::U16;
  std::vector<uint8_t> indices;  // the indices the draw reads, copied when it was recorded
};

struct EncoderState {
  RenderPassDescriptor pass;
  int width = 0;  // the render area: the smallest attachment
  int height = 0;
  std::shared_ptr<DrawState> current = std::make_shared<DrawState>();
  std::vector<RecordedDraw> draws;
  ContentDigest recorded;             // the pass and every draw, as recorded
  std::vector<const Texture*> used;   // attachments and every texture a draw binds
  std::shared_ptr<PendingPasses> owner;  // the recording thread's list of passes not yet run
  std::atomic<bool> claimed{false};   // set by whoever runs the pass
  bool ended = false;
  DrawStatistics stats;

  // The current state, copied first when a recorded draw shares it.
  DrawState& Mutable() {
    if (current.use_count() > 1) current = std::make_shared<DrawState>(*current);
    current->hashed = false;
    return *current;
  }
};

}  // namespace standin::gpu::detail
