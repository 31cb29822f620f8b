#pragma once
// A command buffer. Its render passes record their work, which runs on the calling thread at Commit (or earlier,
// when the thread touches a texture a pass uses); Commit then hands the drawables to present to their layers, so by
// its return everything is done and WaitUntilCompleted returns at once. A buffer dropped without Commit still runs
// its passes. Used by one thread at a time.
// Used by one thread at a time.
#include <memory>
#include <vector>

#include "standin/gpu/Descriptors.h"

namespace standin::gpu {

namespace detail {
struct EncoderState;
struct PassKey;
}
class BlitCommandEncoder;
class Drawable;
class RenderCommandEncoder;

class CommandBuffer {
 public:
  explicit CommandBuffer(const detail::PassKey&) {}
  ~CommandBuffer();
  CommandBuffer(const CommandBuffer&) = delete;
  CommandBuffer& operator=(const CommandBuffer&) = delete;

  // Starts a render pass; its load actions run with its draws. Null after Commit, or for a pass without any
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
  void RunPasses();

  std::vector<std::shared_ptr<detail::EncoderState>> m_passes;
  std::vector<std::shared_ptr<Drawable>> m_presents;
  bool m_committed = false;
};

}  // namespace standin::gpu
