#pragma once
// An immutable sampler state: filtering, mipmap filtering and addressing used by Sample.
#include "standin/gpu/Descriptors.h"
#include "standin/gpu/ObjectSerial.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
}

class SamplerState {
 public:
  SamplerState(const detail::PassKey&, const SamplerDescriptor& desc) : m_desc(desc) {}
  const SamplerDescriptor& Descriptor() const { return m_desc; }
  uint64_t Serial() const { return m_serial; }

 private:
  SamplerDescriptor m_desc;
  uint64_t m_serial = detail::NextObjectSerial();
};

}  // namespace standin::gpu
