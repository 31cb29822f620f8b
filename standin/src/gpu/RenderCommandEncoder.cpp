#include "standin/gpu/RenderCommandEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gpu/DebugLog.h"
#include "gpu/EncoderState.h"
#include "gpu/PassKey.h"
#include "gpu/PixelFormats.h"
#include "gpu/TextureLockSet.h"
#include "gpu/raster/DrawContext.h"
#include "gpu/raster/Rasterizer.h"

namespace standin::gpu {

namespace {

// Pixels of the guard band beyond the render area on every side.
constexpr double kGuardBand = 1 << 18;

void SetBytes(detail::StageResources& r, const void* bytes, size_t length, uint32_t index) {
  if (index >= static_cast<uint32_t>(kMaxBufferBindings)) return;
  auto& v = r.bytes[index];
  v.resize(bytes ? length : 0);
  if (!v.empty()) std::memcpy(v.data(), bytes, v.size());
  r.isBytes[index] = true;
  r.buffers[index].reset();
  r.offsets[index] = 0;
}

void SetBuffer(detail::StageResources& r, std::shared_ptr<Buffer> buffer, size_t offset, uint32_t index) {
  if (index >= static_cast<uint32_t>(kMaxBufferBindings)) return;
  r.isBytes[index] = false;
  r.bytes[index].clear();
  r.buffers[index] = std::move(buffer);
  r.offsets[index] = offset;
}

void FillBindings(const detail::StageResources& r, shader::Bindings& b, detail::TextureLockSet& locks) {
  for (int i = 0; i < kMaxBufferBindings; ++i) {
    if (r.isBytes[i]) {
      b.buffer[i] = r.bytes[i].empty() ? nullptr : r.bytes[i].data();
      b.length[i] = r.bytes[i].size();
    } else if (const auto& buf = r.buffers[i]) {
      const size_t off = std::min(r.offsets[i], buf->Length());
      b.buffer[i] = static_cast<const std::byte*>(buf->Contents()) + off;
      b.length[i] = buf->Length() - off;
    }
  }
  for (int i = 0; i < kMaxTextureBindings; ++i) {
    b.tex[i] = r.textures[i].get();
    locks.Add(b.tex[i], false);
  }
  for (int i = 0; i < kMaxSamplerBindings; ++i) b.smp[i] = r.samplers[i].get();
}

int ClampToInt(double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); }

bool StencilInert(const StencilDescriptor& s) {
  return s.compare == CompareFunction::Always &&
         (s.writeMask == 0 || (s.stencilFail == StencilOp::Keep && s.depthFail == StencilOp::Keep &&
                                s.pass == StencilOp::Keep));
}

// Resolves the encoder's state into a draw context and locks the draw's textures; false when nothing can be drawn.
bool Prepare(detail::EncoderState& st, detail::DrawContext& ctx, detail::TextureLockSet& locks) {
  if (st.ended || !st.pipeline) return false;
  const detail::PipelineData& p = st.pipeline->Data();
  ctx.pipe = &p;
  ctx.stats = &st.stats;
  const Viewport& vp = st.viewport;
  if (!(vp.w > 0 && vp.h > 0 && std::isfinite(vp.ox) && std::isfinite(vp.oy) && std::isfinite(vp.w) &&
        std::isfinite(vp.h))) {
    return false;
  }
  // Pixels whose centres lie inside the viewport, the scissor and the render area.
  ctx.clipX0 = std::max({0, st.scissor.x, ClampToInt(std::ceil(vp.ox - 0.5))});
  ctx.clipY0 = std::max({0, st.scissor.y, ClampToInt(std::ceil(vp.oy - 0.5))});
  ctx.clipX1 = std::min({st.width, st.scissor.x + st.scissor.w, ClampToInt(std::ceil(vp.ox + vp.w - 0.5))});
  ctx.clipY1 = std::min({st.height, st.scissor.y + st.scissor.h, ClampToInt(std::ceil(vp.oy + vp.h - 0.5))});
  if (ctx.clipX0 >= ctx.clipX1 || ctx.clipY0 >= ctx.clipY1) return false;
  ctx.vpX = vp.ox;
  ctx.vpY = vp.oy;
  ctx.vpW = vp.w;
  ctx.vpH = vp.h;
  ctx.zNear = std::isfinite(vp.znear) ? vp.znear : 0.0;
  ctx.zFar = std::isfinite(vp.zfar) ? vp.zfar : 1.0;
  ctx.gx0 = (-kGuardBand - vp.ox) * 2.0 / vp.w - 1.0;
  ctx.gx1 = (st.width + kGuardBand - vp.ox) * 2.0 / vp.w - 1.0;
  ctx.gy0 = 1.0 - (st.height + kGuardBand - vp.oy) * 2.0 / vp.h;
  ctx.gy1 = 1.0 + (kGuardBand + vp.oy) * 2.0 / vp.h;
  ctx.cull = st.cull;
  ctx.winding = st.winding;

  if (const auto& t = st.pass.color0.texture;
      t && p.fs && p.color.pixelFormat != PixelFormat::Invalid && p.color.writeMask != 0) {
    if (t->Format() != p.color.pixelFormat) {
      detail::DebugLog("pipeline '%s' has colour format %u but draws into a %u texture", p.label.c_str(),
                       static_cast<unsigned>(p.color.pixelFormat), static_cast<unsigned>(t->Format()));
    }
    ctx.color = detail::TextureAccess::PlaneAsStored(*t, 0);
    ctx.colorTexture = t.get();
    ctx.writeMask = p.color.writeMask;
    locks.Add(t.get(), true);
  }
  const Texture* depthTexture = st.pass.depth.texture.get();
  const Texture* stencilTexture = st.pass.stencil.texture.get();
  if (depthTexture) {
    ctx.depthStride = static_cast<size_t>(depthTexture->Width());
    locks.Add(depthTexture, true);
  }
  if (stencilTexture) {
    ctx.stencilStride = static_cast<size_t>(stencilTexture->Width());
    locks.Add(stencilTexture, true);
  }
  const DepthStencilDescriptor ds = st.depthStencil ? st.depthStencil->Descriptor() : DepthStencilDescriptor{};
  ctx.depthCompare = ds.depthCompare;
  ctx.depthWrite = ds.depthWrite;
  ctx.stencilEnabled = ds.front.has_value() || ds.back.has_value();
  ctx.front = ds.front.value_or(StencilDescriptor{});
  ctx.back = ds.back.value_or(StencilDescriptor{});
  ctx.stencilRef = static_cast<uint8_t>(st.stencilRef & 0xFF);
  // A plane whose test always passes and which is never written cannot change a pixel's outcome; the draw leaves
  // it alone, so that a deferred clear stays deferred.
  const bool depthInert = !depthTexture || !detail::TextureAccess::HasDepth(*depthTexture) ||
                          (ctx.depthCompare == CompareFunction::Always && !ctx.depthWrite);
  const bool stencilInert = !stencilTexture || !detail::TextureAccess::HasStencil(*stencilTexture) ||
                            !ctx.stencilEnabled || (StencilInert(ctx.front) && StencilInert(ctx.back));
  ctx.depthStencilInert = depthInert && stencilInert;

  FillBindings(st.vertex, ctx.vsb, locks);
  FillBindings(st.fragment, ctx.fsb, locks);
  locks.LockAll();
  if (!depthInert) ctx.depth = detail::TextureAccess::Depth(*depthTexture);
  if (!stencilInert) ctx.stencil = detail::TextureAccess::Stencil(*stencilTexture);
  return true;
}

}  // namespace

RenderCommandEncoder::RenderCommandEncoder(const detail::PassKey&, std::unique_ptr<detail::EncoderState> state)
    : m_state(std::move(state)) {}

RenderCommandEncoder::~RenderCommandEncoder() = default;

void RenderCommandEncoder::SetRenderPipelineState(std::shared_ptr<RenderPipelineState> pipeline) {
  if (!m_state->ended) m_state->pipeline = std::move(pipeline);
}

void RenderCommandEncoder::SetDepthStencilState(std::shared_ptr<DepthStencilState> state) {
  if (!m_state->ended) m_state->depthStencil = std::move(state);
}

void RenderCommandEncoder::SetStencilReferenceValue(uint32_t ref) {
  if (!m_state->ended) m_state->stencilRef = ref;
}

void RenderCommandEncoder::SetCullMode(CullMode mode) {
  if (!m_state->ended && static_cast<uint32_t>(mode) <= static_cast<uint32_t>(CullMode::Back)) m_state->cull = mode;
}

void RenderCommandEncoder::SetFrontFacingWinding(Winding winding) {
  if (!m_state->ended && static_cast<uint32_t>(winding) <= static_cast<uint32_t>(Winding::CCW)) {
    m_state->winding = winding;
  }
}

void RenderCommandEncoder::SetViewport(const Viewport& viewport) {
  if (!m_state->ended) m_state->viewport = viewport;
}

void RenderCommandEncoder::SetScissorRect(const ScissorRect& rect) {
  if (m_state->ended) return;
  const auto& st = *m_state;
  const int x0 = std::clamp(rect.x, 0, st.width);
  const int y0 = std::clamp(rect.y, 0, st.height);
  const int x1 = static_cast<int>(std::clamp<int64_t>(int64_t{rect.x} + std::max(rect.w, 0), x0, st.width));
  const int y1 = static_cast<int>(std::clamp<int64_t>(int64_t{rect.y} + std::max(rect.h, 0), y0, st.height));
  m_state->scissor = {x0, y0, x1 - x0, y1 - y0};
}

void RenderCommandEncoder::SetVertexBytes(const void* bytes, size_t length, uint32_t index) {
  if (!m_state->ended) SetBytes(m_state->vertex, bytes, length, index);
}

void RenderCommandEncoder::SetFragmentBytes(const void* bytes, size_t length, uint32_t index) {
  if (!m_state->ended) SetBytes(m_state->fragment, bytes, length, index);
}

void RenderCommandEncoder::SetVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, uint32_t index) {
  if (!m_state->ended) SetBuffer(m_state->vertex, std::move(buffer), offset, index);
}

void RenderCommandEncoder::SetFragmentBuffer(std::shared_ptr<Buffer> buffer, size_t offset, uint32_t index) {
  if (!m_state->ended) SetBuffer(m_state->fragment, std::move(buffer), offset, index);
}

void RenderCommandEncoder::SetVertexTexture(std::shared_ptr<Texture> texture, uint32_t index) {
  if (!m_state->ended && index < static_cast<uint32_t>(kMaxTextureBindings)) {
    m_state->vertex.textures[index] = std::move(texture);
  }
}

void RenderCommandEncoder::SetFragmentTexture(std::shared_ptr<Texture> texture, uint32_t index) {
  if (!m_state->ended && index < static_cast<uint32_t>(kMaxTextureBindings)) {
    m_state->fragment.textures[index] = std::move(texture);
  }
}

void RenderCommandEncoder::SetVertexSamplerState(std::shared_ptr<SamplerState> sampler, uint32_t index) {
  if (!m_state->ended && index < static_cast<uint32_t>(kMaxSamplerBindings)) {
    m_state->vertex.samplers[index] = std::move(sampler);
  }
}

void RenderCommandEncoder::SetFragmentSamplerState(std::shared_ptr<SamplerState> sampler, uint32_t index) {
  if (!m_state->ended && index < static_cast<uint32_t>(kMaxSamplerBindings)) {
    m_state->fragment.samplers[index] = std::move(sampler);
  }
}

void RenderCommandEncoder::DrawPrimitives(Primitive primitive, uint32_t vertexStart, uint32_t vertexCount) {
  if (static_cast<uint32_t>(primitive) > static_cast<uint32_t>(Primitive::TriangleStrip)) return;
  detail::DrawContext ctx;
  detail::TextureLockSet locks;
  if (!Prepare(*m_state, ctx, locks)) return;
  ++m_state->stats.draws;
  detail::Rasterizer(ctx).DrawArrays(primitive, vertexStart, vertexCount);
}

void RenderCommandEncoder::DrawIndexedPrimitives(Primitive primitive, uint32_t indexCount, IndexType indexType,
                                                 const Buffer& indexBuffer, size_t indexBufferOffset) {
  if (static_cast<uint32_t>(primitive) > static_cast<uint32_t>(Primitive::TriangleStrip)) return;
  const size_t size = indexType == IndexType::U16 ? 2 : 4;
  if (indexBufferOffset % size != 0 || indexBufferOffset > indexBuffer.Length()) return;
  const size_t available = (indexBuffer.Length() - indexBufferOffset) / size;
  const auto count = static_cast<uint32_t>(std::min<size_t>(indexCount, available));
  detail::DrawContext ctx;
  detail::TextureLockSet locks;
  if (!Prepare(*m_state, ctx, locks)) return;
  ++m_state->stats.draws;
  const auto* indices = static_cast<const uint8_t*>(indexBuffer.Contents()) + indexBufferOffset;
  detail::Rasterizer(ctx).DrawIndexed(primitive, count, indexType, indices);
}

void RenderCommandEncoder::EndEncoding() { m_state->ended = true; }

bool RenderCommandEncoder::IsEnded() const { return m_state->ended; }

const DrawStatistics& RenderCommandEncoder::Statistics() const { return m_state->stats; }

}  // namespace standin::gpu
