#pragma once
// An immutable depth-stencil state: depth compare and write, and the stencil rules of front and back faces.
#include "standin/gpu/Descriptors.h"
#include "standin/gpu/ObjectSerial.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
}

class DepthStencilState {
 public:
  DepthStencilState(const detail::PassKey&, const DepthStencilDescriptor& desc) : m_desc(desc) {}
  const DepthStencilDescriptor& Descriptor() const { return m_desc; }
  uint64_t Serial() const { return m_serial; }

 private:
  DepthStencilDescriptor m_desc;
  uint64_t m_serial = detail::NextObjectSerial();
};

}  // namespace standin::gpu
