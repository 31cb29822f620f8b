#include "standin/gpu/CommandBuffer.h"

#include <algorithm>
#include <mutex>

#include "gpu/EncoderState.h"
#include "gpu/PassKey.h"
#include "gpu/PixelFormats.h"
#include "gpu/TextureAccess.h"
#include "gpu/TextureLockSet.h"
#include "standin/gpu/BlitCommandEncoder.h"
#include "standin/gpu/Drawable.h"

namespace standin::gpu {

namespace {

void ClearColor(Texture& tex, const std::array<double, 4>& c) {
  const auto plane = detail::TextureAccess::PlaneAsStored(tex, 0);
  uint8_t texel[4] = {};
  detail::StoreColor(plane.format, texel,
                     {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                      static_cast<float>(c[3])},
                     ColorWriteMask::All);
  detail::TextureAccess::ClearColor(tex, texel, plane.bpp == 1 ? 1 : 4);
}

// Clear load actions apply to the whole attachment, whatever viewport or scissor later draws use. The writing is
// deferred: colour rows until a draw reaches them, depth and stencil until a draw tests or writes the plane.
void PerformLoadActions(const RenderPassDescriptor& pass) {
  detail::TextureLockSet locks;
  locks.Add(pass.color0.texture.get(), true);
  locks.Add(pass.depth.texture.get(), true);
  locks.Add(pass.stencil.texture.get(), true);
  locks.LockAll();
  if (pass.color0.load == LoadAction::Clear && pass.color0.texture &&
      detail::IsColorFormat(pass.color0.texture->Format())) {
    ClearColor(*pass.color0.texture, pass.color0.clearColor);
  }
  if (pass.depth.load == LoadAction::Clear && pass.depth.texture) {
    detail::TextureAccess::ClearDepth(*pass.depth.texture,
                                      static_cast<float>(std::clamp(pass.depth.clearDepth, 0.0, 1.0)));
  }
  if (pass.stencil.load == LoadAction::Clear && pass.stencil.texture) {
    detail::TextureAccess::ClearStencil(*pass.stencil.texture, static_cast<uint8_t>(pass.stencil.clearStencil & 0xFF));
  }
}

}  // namespace

std::shared_ptr<gpu::RenderCommandEncoder> CommandBuffer::RenderCommandEncoder(const RenderPassDescriptor& pass) {
  if (m_committed) return nullptr;
  auto state = std::make_unique<detail::EncoderState>();
  state->pass = pass;
  // Attachments of the wrong kind take no part in the pass.
  if (state->pass.color0.texture && !detail::IsColorFormat(state->pass.color0.texture->Format())) {
    state->pass.color0.texture.reset();
  }
  if (state->pass.depth.texture && !detail::IsDepthFormat(state->pass.depth.texture->Format())) {
    state->pass.depth.texture.reset();
  }
  if (state->pass.stencil.texture && !detail::HasStencil(state->pass.stencil.texture->Format())) {
    state->pass.stencil.texture.reset();
  }
  int w = -1;
  int h = -1;
  for (const Texture* t : {state->pass.color0.texture.get(), state->pass.depth.texture.get(),
                           state->pass.stencil.texture.get()}) {
    if (!t) continue;
    w = w < 0 ? t->Width() : std::min(w, t->Width());
    h = h < 0 ? t->Height() : std::min(h, t->Height());
  }
  if (w < 0) return nullptr;
  state->width = w;
  state->height = h;
  state->viewport = {0, 0, static_cast<double>(w), static_cast<double>(h), 0, 1};
  state->scissor = {0, 0, w, h};
  PerformLoadActions(state->pass);
  return std::make_shared<gpu::RenderCommandEncoder>(detail::PassKey{}, std::move(state));
}

std::shared_ptr<gpu::BlitCommandEncoder> CommandBuffer::BlitCommandEncoder() {
  if (m_committed) return nullptr;
  return std::make_shared<gpu::BlitCommandEncoder>(detail::PassKey{});
}

void CommandBuffer::PresentDrawable(std::shared_ptr<Drawable> drawable) {
  if (m_committed || !drawable) return;
  m_presents.push_back(std::move(drawable));
}

void CommandBuffer::Commit() {
  if (m_committed) return;
  m_committed = true;
  for (auto& d : m_presents) d->Present();
  m_presents.clear();
}

}  // namespace standin::gpu
