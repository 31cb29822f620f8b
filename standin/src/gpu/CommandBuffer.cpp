/*
 * Collects render passes and drawables until Commit runs the passes in order of creation and then
 * presents. An encoder shares its state with the list here, so what it records later is seen when
 * the pass runs. A buffer destroyed without a commit still runs its passes but presents nothing.
 */
#include "standin/gpu/CommandBuffer.h"

#include <algorithm>

#include "gpu/EncoderState.h"
#include "gpu/PassKey.h"
#include "gpu/PassRunner.h"
#include "gpu/PendingPasses.h"
#include "gpu/PixelFormats.h"
#include "standin/gpu/BlitCommandEncoder.h"
#include "standin/gpu/Drawable.h"

namespace standin::gpu {

std::shared_ptr<gpu::RenderCommandEncoder> CommandBuffer::RenderCommandEncoder(const RenderPassDescriptor& pass) {
  if (m_committed) return nullptr;
  auto state = std::make_shared<detail::EncoderState>();
  // A copy, so that dropping attachments below leaves the caller's descriptor alone.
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
  // The pass covers the area common to its attachments, -1 meaning none seen yet: 800x600 color
  // with 640x700 depth gives 640x600.
  int w = -1;
  int h = -1;
  for (const Texture* t : {state->pass.color0.texture.get(), state->pass.depth.texture.get(),
                           state->pass.stencil.texture.get()}) {
    if (!t) continue;
    w = w < 0 ? t->Width() : std::min(w, t->Width());
    h = h < 0 ? t->Height() : std::min(h, t->Height());
  }
  // Without a usable attachment nothing is recorded.
  if (w < 0) return nullptr;
  state->width = w;
  state->height = h;
  state->current->viewport = {0, 0, static_cast<double>(w), static_cast<double>(h), 0, 1};
  state->current->scissor = {0, 0, w, h};
  detail::PassRunner::Describe(*state);
  // Copied before the next line moves `state` away.
  m_passes.push_back(state);
  return std::make_shared<gpu::RenderCommandEncoder>(detail::PassKey{}, std::move(state));
}

std::shared_ptr<gpu::BlitCommandEncoder> CommandBuffer::BlitCommandEncoder() {
  if (m_committed) return nullptr;
  // Not added to m_passes, since blit work is done at once.
  return std::make_shared<gpu::BlitCommandEncoder>(detail::PassKey{});
}

void CommandBuffer::PresentDrawable(std::shared_ptr<Drawable> drawable) {
  if (m_committed || !drawable) return;
  m_presents.push_back(std::move(drawable));
}

CommandBuffer::~CommandBuffer() { RunPasses(); }

void CommandBuffer::RunPasses() {
  for (const auto& pass : m_passes) detail::PendingPasses::RunThrough(*pass);
  m_passes.clear();
}

void CommandBuffer::Commit() {
  if (m_committed) return;
  // Set first, so that a nested call returns at once.
  m_committed = true;
  // The passes run now, in order, before their drawables go to the layers.
  RunPasses();
  for (auto& d : m_presents) d->Present();
  m_presents.clear();
}

}  // namespace standin::gpu
