#pragma once
// A render pass encoder. State calls record; every draw rasterises on the calling thread before it returns,
// holding the write locks of the pass's attachments and the read locks of the bound textures meanwhile.
// Used by one thread at a time. Calls after EndEncoding are ignored.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "standin/gpu/Descriptors.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
struct EncoderState;
}  // namespace detail
class Buffer;
class DepthStencilState;
class RenderPipelineState;
class SamplerState;

// What the encoder's draws did, for tests and benchmarks.
struct DrawStatistics {
  uint64_t draws = 0;
  uint64_t triangles = 0;           // triangles that reached rasterisation (after clipping and culling)
  uint64_t fastPathPixels = 0;      // pixels written by a specialised span loop
  uint64_t referenceFragments = 0;  // fragments shaded by calling the fragment function
};

class RenderCommandEncoder {
 public:
  RenderCommandEncoder(const detail::PassKey&, std::unique_ptr<detail::EncoderState> state);
  ~RenderCommandEncoder();

  void SetRenderPipelineState(std::shared_ptr<RenderPipelineState> pipeline);
  // Null means the default: no depth test, no depth write, no stencil test.
  void SetDepthStencilState(std::shared_ptr<DepthStencilState> state);
  void SetStencilReferenceValue(uint32_t ref);
  void SetCullMode(CullMode mode);
  void SetFrontFacingWinding(Winding winding);
  void SetViewport(const Viewport& viewport);
  // Clamped to the pass's attachments.
  void SetScissorRect(const ScissorRect& rect);

  // Copies the bytes at once; later changes to the caller's memory do not reach this or later draws.
  void SetVertexBytes(const void* bytes, size_t length, uint32_t index);
  void SetFragmentBytes(const void* bytes, size_t length, uint32_t index);
  void SetVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, uint32_t index);
  void SetFragmentBuffer(std::shared_ptr<Buffer> buffer, size_t offset, uint32_t index);
  void SetVertexTexture(std::shared_ptr<Texture> texture, uint32_t index);
  void SetFragmentTexture(std::shared_ptr<Texture> texture, uint32_t index);
  void SetVertexSamplerState(std::shared_ptr<SamplerState> sampler, uint32_t index);
  void SetFragmentSamplerState(std::shared_ptr<SamplerState> sampler, uint32_t index);

  // Vertices are read through the pipeline's vertex descriptor; reads past a buffer's end give (0, 0, 0, 1).
  void DrawPrimitives(Primitive primitive, uint32_t vertexStart, uint32_t vertexCount);
  // Indices past the index buffer's end are not drawn; a misaligned offset draws nothing.
  void DrawIndexedPrimitives(Primitive primitive, uint32_t indexCount, IndexType indexType, const Buffer& indexBuffer,
                             size_t indexBufferOffset);

  void EndEncoding();
  bool IsEnded() const;
  const DrawStatistics& Statistics() const;

 private:
  std::unique_ptr<detail::EncoderState> m_state;
};

}  // namespace standin::gpu
