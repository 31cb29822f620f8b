#pragma once
// A command queue: hands out command buffers. Stateless, so any thread may use it.
#include <memory>

namespace standin::gpu {

namespace detail {
struct PassKey;
}
class CommandBuffer;

class CommandQueue {
 public:
  explicit CommandQueue(const detail::PassKey&) {}
  std::shared_ptr<CommandBuffer> NewCommandBuffer() const;
};

}  // namespace standin::gpu
