/*
 * Gives a layer slot back exactly once: whichever of Present and destruction flips m_done first
 * acts, and the weak reference makes either a no-op after the layer dies.
 */
#include "standin/gpu/Drawable.h"

#include "standin/gpu/MetalLayer.h"

namespace standin::gpu {

Drawable::Drawable(const detail::PassKey&, std::weak_ptr<MetalLayer> layer, int slot, std::shared_ptr<Texture> texture)
    : m_layer(std::move(layer)), m_slot(slot), m_texture(std::move(texture)) {}

Drawable::~Drawable() {
  if (m_done.exchange(true)) return;
  if (auto layer = m_layer.lock()) layer->ReleaseSlot(m_slot);
}

void Drawable::Present() {
  if (m_done.exchange(true)) return;
  if (auto layer = m_layer.lock()) layer->PresentSlot(m_slot);
}

}  // namespace standin::gpu
