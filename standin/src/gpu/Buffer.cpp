#include "standin/gpu/Buffer.h"

#include <cstring>

#include "gpu/PassKey.h"

namespace standin::gpu {

Buffer::Buffer(const detail::PassKey&, const void* bytes, size_t length, uint32_t options)
    : m_bytes(bytes ? new std::byte[length] : new std::byte[length]()), m_length(length), m_options(options) {
  // Given bytes are copied once, into storage that was not cleared first.
  if (bytes) std::memcpy(m_bytes.get(), bytes, length);
}

}  // namespace standin::gpu
