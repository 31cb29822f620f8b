#pragma once
// The construction key of the stand-in's objects: only the layer's own code can name it, so objects that
// the device, a library or a layer hands out cannot be constructed by their users directly.

namespace standin::gpu::detail {

struct PassKey {
  explicit PassKey() = default;
};

}  // namespace standin::gpu::detail
