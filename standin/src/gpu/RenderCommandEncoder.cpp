/*
 * Records a render pass instead of drawing it. Setters change the current state, and each draw
 * call appends a record that points to that state, so draws keep the settings they were issued
 * with. The encoder joins its thread's pending list when constructed, and its draws run later
 * through PendingPasses: when results are asked for, when a texture it uses is needed, or at once
 * if the global switch is on. After encoding ends, setters and draws are ignored without an error.
 */
#include "standin/gpu/RenderCommandEncoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "gpu/EncoderState.h"
#include "gpu/PassKey.h"
#include "gpu/PassRunner.h"
#include "gpu/PendingPasses.h"

namespace standin::gpu {

namespace {

std::atomic<bool> g_drawsRunAtOnce{false};

// Copies the bytes, so the caller may reuse its memory on return. A null pointer binds an empty
// block whatever the length. Each call makes a new block rather than overwriting the old one,
// which other holders may still read.
void SetBytes(detail::StageResources& r, const void* bytes, size_t length, uint32_t index) {
  if (index >= static_cast<uint32_t>(kMaxBufferBindings)) return;
  const auto* first = static_cast<const std::byte*>(bytes);
  auto v = std::make_shared<detail::InlineBytes>();
  v->data.assign(first, bytes ? first + length : first);
  r.bytes[index] = std::move(v);
  r.isBytes[index] = true;
  r.buffers[index].reset();
  r.offsets[index] = 0;
}

void SetBuffer(detail::StageResources& r, std::shared_ptr<Buffer> buffer, size_t offset, uint32_t index) {
  if (index >= static_cast<uint32_t>(kMaxBufferBindings)) return;
  r.isBytes[index] = false;
  r.bytes[index].reset();
  r.buffers[index] = std::move(buffer);
  r.offsets[index] = offset;
  // The flag described the buffer bound before, so it cannot stand for the new one.
  r.bufferHashed[index] = false;
}

// Lists each texture once, for RunFor to search. Entries stay after a slot is bound to something
// else, because draws already recorded may still use the old texture.
void NoteUse(detail::EncoderState& st, const Texture* t) {
  if (t && std::find(st.used.begin(), st.used.end(), t) == st.used.end()) st.used.push_back(t);
}

}  // namespace

void SetDrawsRunAtOnce(bool enabled) { g_drawsRunAtOnce.store(enabled); }

RenderCommandEncoder::RenderCommandEncoder(const detail::PassKey&, std::shared_ptr<detail::EncoderState> state)
    : m_state(std::move(state)) {
  auto& st = *m_state;
  NoteUse(st, st.pass.color0.texture.get());
  NoteUse(st, st.pass.depth.texture.get());
  NoteUse(st, st.pass.stencil.texture.get());
  // Joining the list here, before any draw, fixes the pass's place by when it began. The list
  // holds a plain pointer, so the state must outlive its entry.
  st.owner = detail::PendingPasses::Current();
  st.owner->Add(m_state.get());
}

RenderCommandEncoder::~RenderCommandEncoder() {
  // Set before the pass runs: RunEach puts a pass that is not ended back in the list, which would
  // leave a pointer to a state about to be destroyed.
  m_state->ended = true;
  // Left to the command buffer while it still holds the pass.
  if (m_state.use_count() == 1) detail::PendingPasses::RunThrough(*m_state);
}

void RenderCommandEncoder::SetRenderPipelineState(std::shared_ptr<RenderPipelineState> pipeline) {
  if (!m_state->ended) m_state->Mutable().pipeline = std::move(pipeline);
}

void RenderCommandEncoder::SetDepthStencilState(std::shared_ptr<DepthStencilState> state) {
  if (!m_state->ended) m_state->Mutable().depthStencil = std::move(state);
}

void RenderCommandEncoder::SetStencilReferenceValue(uint32_t ref) {
  if (!m_state->ended) m_state->Mutable().stencilRef = ref;
}

void RenderCommandEncoder::SetCullMode(CullMode mode) {
  // An unknown mode is ignored and the previous one stays in force.
  if (!m_state->ended && static_cast<uint32_t>(mode) <= static_cast<uint32_t>(CullMode::Back)) {
    m_state->Mutable().cull = mode;
  }
}

void RenderCommandEncoder::SetFrontFacingWinding(Winding winding) {
  if (!m_state->ended && static_cast<uint32_t>(winding) <= static_cast<uint32_t>(Winding::CCW)) {
    m_state->Mutable().winding = winding;
  }
}

void RenderCommandEncoder::SetViewport(const Viewport& viewport) {
  if (!m_state->ended) m_state->Mutable().viewport = viewport;
}

void RenderCommandEncoder::SetScissorRect(const ScissorRect& rect) {
  if (m_state->ended) return;
  const auto& st = *m_state;
  // Cuts the rectangle to the target. At width 100, x = -10 with w = 50 gives x0 = 0 and x1 = 40,
  // so 40 columns remain. With x = 150 both ends become 100 and the width is 0, never negative,
  // because x0 is the lower bound for x1. The 64-bit sums keep a large x plus w from overflowing.
  const int x0 = std::clamp(rect.x, 0, st.width);
  const int y0 = std::clamp(rect.y, 0, st.height);
  const int x1 = static_cast<int>(std::clamp<int64_t>(int64_t{rect.x} + std::max(rect.w, 0), x0, st.width));
  const int y1 = static_cast<int>(std::clamp<int64_t>(int64_t{rect.y} + std::max(rect.h, 0), y0, st.height));
  m_state->Mutable().scissor = {x0, y0, x1 - x0, y1 - y0};
}

void RenderCommandEncoder::SetVertexBytes(const void* bytes, size_t length, uint32_t index) {
  if (!m_state->ended) SetBytes(m_state->Mutable().vertex, bytes, length, index);
}

void RenderCommandEncoder::SetFragmentBytes(const void* bytes, size_t length, uint32_t index) {
  if (!m_state->ended) SetBytes(m_state->Mutable().fragment, bytes, length, index);
}

void RenderCommandEncoder::SetVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, uint32_t index) {
  if (!m_state->ended) SetBuffer(m_state->Mutable().vertex, std::move(buffer), offset, index);
}

void RenderCommandEncoder::SetFragmentBuffer(std::shared_ptr<Buffer> buffer, size_t offset, uint32_t index) {
  if (!m_state->ended) SetBuffer(m_state->Mutable().fragment, std::move(buffer), offset, index);
}

void RenderCommandEncoder::SetVertexTexture(std::shared_ptr<Texture> texture, uint32_t index) {
  if (!m_state->ended && index < static_cast<uint32_t>(kMaxTextureBindings)) {
    // Noted before the move below, which empties `texture`.
    NoteUse(*m_state, texture.get());
    m_state->Mutable().vertex.textures[index] = std::move(texture);
  }
}

void RenderCommandEncoder::SetFragmentTexture(std::shared_ptr<Texture> texture, uint32_t index) {
  if (!m_state->ended && index < static_cast<uint32_t>(kMaxTextureBindings)) {
    NoteUse(*m_state, texture.get());
    m_state->Mutable().fragment.textures[index] = std::move(texture);
  }
}

void RenderCommandEncoder::SetVertexSamplerState(std::shared_ptr<SamplerState> sampler, uint32_t index) {
  if (!m_state->ended && index < static_cast<uint32_t>(kMaxSamplerBindings)) {
    m_state->Mutable().vertex.samplers[index] = std::move(sampler);
  }
}

void RenderCommandEncoder::SetFragmentSamplerState(std::shared_ptr<SamplerState> sampler, uint32_t index) {
  if (!m_state->ended && index < static_cast<uint32_t>(kMaxSamplerBindings)) {
    m_state->Mutable().fragment.samplers[index] = std::move(sampler);
  }
}

void RenderCommandEncoder::DrawPrimitives(Primitive primitive, uint32_t vertexStart, uint32_t vertexCount) {
  if (static_cast<uint32_t>(primitive) > static_cast<uint32_t>(Primitive::TriangleStrip)) return;
  auto& st = *m_state;
  if (st.ended || !st.current->pipeline) return;
  detail::RecordedDraw draw;
  // The draw shares the state by pointer, so writing straight to st.current would also alter draws
  // already recorded; setters go through Mutable() instead.
  draw.state = st.current;
  draw.primitive = primitive;
  draw.start = vertexStart;
  draw.count = vertexCount;
  st.draws.push_back(std::move(draw));
  if (g_drawsRunAtOnce.load(std::memory_order_relaxed)) detail::PendingPasses::RunThrough(st);
}

void RenderCommandEncoder::DrawIndexedPrimitives(Primitive primitive, uint32_t indexCount, IndexType indexType,
                                                 const Buffer& indexBuffer, size_t indexBufferOffset) {
  if (static_cast<uint32_t>(primitive) > static_cast<uint32_t>(Primitive::TriangleStrip)) return;
  const size_t size = indexType == IndexType::U16 ? 2 : 4;
  // The offset must be a multiple of the index size, so 3 is refused for U16. An offset equal to
  // the buffer's length passes and records a draw with no indices.
  if (indexBufferOffset % size != 0 || indexBufferOffset > indexBuffer.Length()) return;
  // Limits the draw to the whole indices present: a 10-byte buffer read from offset 4 holds three
  // U16 indices, so a request for 6 becomes 3.
  const size_t available = (indexBuffer.Length() - indexBufferOffset) / size;
  const auto count = static_cast<uint32_t>(std::min<size_t>(indexCount, available));
  auto& st = *m_state;
  if (st.ended || !st.current->pipeline) return;
  detail::RecordedDraw draw;
  draw.state = st.current;
  draw.primitive = primitive;
  draw.indexed = true;
  draw.count = count;
  draw.indexType = indexType;
  // Indices are copied now, so the draw does not depend on the index buffer's later contents or
  // lifetime.
  const auto* indices = static_cast<const uint8_t*>(indexBuffer.Contents()) + indexBufferOffset;
  draw.indices.assign(indices, indices + count * size);
  st.draws.push_back(std::move(draw));
  if (g_drawsRunAtOnce.load(std::memory_order_relaxed)) detail::PendingPasses::RunThrough(st);
}

// Only closes the recording; draws not yet run stay pending.
void RenderCommandEncoder::EndEncoding() { m_state->ended = true; }

bool RenderCommandEncoder::IsEnded() const { return m_state->ended; }

const DrawStatistics& RenderCommandEncoder::Statistics() const {
  // Recorded draws must run before their counts exist. An encoder still open can be asked midway:
  // it runs what it has, returns to the pending list and goes on recording.
  detail::PendingPasses::RunThrough(*m_state);
  return m_state->stats;
}

}  // namespace standin::gpu
