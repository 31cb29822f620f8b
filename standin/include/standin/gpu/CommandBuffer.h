#pragma once
// A command buffer. Work encoded into it runs at once on the calling thread, so by Commit everything is done:
// Commit only hands the drawables to present to their layers, and WaitUntilCompleted returns at once.
// Used by one thread at a time.
#include <memory>
#include <vector>

#include "standin/gpu/Descriptors.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
}
class BlitCommandEncoder;
class Drawable;
class RenderCommandEncoder;

class CommandBuffer {
 public:
  explicit CommandBuffer(const detail::PassKey&) {}

  // Starts a render pass and performs its load actions at once. Null after Commit, or for a pass without any
  // attachment texture.
  std::shared_ptr<gpu::RenderCommandEncoder> RenderCommandEncoder(const RenderPassDescriptor& pass);
  // Null after Commit.
  std::shared_ptr<gpu::BlitCommandEncoder> BlitCommandEncoder();

  // Presents the drawable when the buffer is committed; ignored after Commit.
  void PresentDrawable(std::shared_ptr<Drawable> drawable);
  void Commit();
  void WaitUntilCompleted() {}
  bool IsCommitted() const { return m_committed; }

 private:
  std::vector<std::shared_ptr<Drawable>> m_presents;
  bool m_committed = false;
};

}  // namespace standin::gpu
