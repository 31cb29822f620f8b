#pragma once
// A drawable of a layer: one of its frame textures, lent to the renderer until it is presented or dropped.
#include <atomic>
#include <memory>

namespace standin::gpu {

namespace detail {
struct PassKey;
}
class MetalLayer;
class Texture;

class Drawable {
 public:
  Drawable(const detail::PassKey&, std::weak_ptr<MetalLayer> layer, int slot, std::shared_ptr<Texture> texture);
  // A drawable dropped without being presented gives its texture back to the layer.
  ~Drawable();
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;

  std::shared_ptr<Texture> GetTexture() const { return m_texture; }
  // Makes the texture the layer's newest frame; only the first call counts. Command buffers call it on Commit.
  void Present();

 private:
  std::weak_ptr<MetalLayer> m_layer;
  int m_slot = 0;
  std::shared_ptr<Texture> m_texture;
  std::atomic<bool> m_done{false};
};

}  // namespace standin::gpu
