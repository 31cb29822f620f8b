#pragma once
// A render pass encoder. State calls and draws record; the pass runs on the calling thread when its command buffer
// commits (or earlier, when something on that thread first touches a texture it uses or asks for its statistics),
// each draw holding the write locks of the pass's attachments and the read locks of its bound textures while it
// rasterises. Used by one thread at a time. Calls after EndEncoding are ignored.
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
  uint64_t passesReused = 0;        // 1 when the pass's drawable already held its result and nothing ran
  uint64_t passesCopied = 0;        // 1 when another drawable of the layer held the result and it was copied
  // 1 when the drawable held a frame differing in a few draws and only the rows those draws reach were drawn again
  uint64_t passesRedrawnInPart = 0;
  uint64_t rowsCopied = 0;  // rows of a copied pass written: those in which the two frames differ
};

// Process-wide switch for tests and benchmarks that diff reused frames against full rasterisation: with reuse off
// every pass runs (on by default).
void SetFrameReuseEnabled(bool enabled);
bool FrameReuseEnabled();
// Process-wide switch for tests that diff recorded passes against draws run as they are made: with it on, every
// draw rasterises before it returns (off by default).
void SetDrawsRunAtOnce(bool enabled);

class RenderCommandEncoder {
 public:
  RenderCommandEncoder(const detail::PassKey&, std::shared_ptr<detail::EncoderState> state);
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

  // A bound buffer's bytes are read when the pass runs and digested by the first draw after the binding: write a
  // buffer only before binding it.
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
  // Runs the pass first if it has not run.
  const DrawStatistics& Statistics() const;

 private:
  std::shared_ptr<detail::EncoderState> m_state;  // shared with the command buffer, which runs it at Commit
};

}  // namespace standin::gpu
