/*
 * Hands out a new command buffer on each call and keeps no reference to it.
 */
#include "standin/gpu/CommandQueue.h"

#include "gpu/PassKey.h"
#include "standin/gpu/CommandBuffer.h"

namespace standin::gpu {

std::shared_ptr<CommandBuffer> CommandQueue::NewCommandBuffer() const {
  return std::make_shared<CommandBuffer>(detail::PassKey{});
}

}  // namespace standin::gpu
