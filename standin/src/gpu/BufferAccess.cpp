#include "gpu/BufferAccess.h"

#include <algorithm>

#include "gpu/ContentDigest.h"

namespace standin::gpu::detail {

uint64_t BufferAccess::HashFrom(const Buffer& buffer, size_t offset) {
  const size_t off = std::min(offset, buffer.Length());
  const auto* bytes = static_cast<const std::byte*>(buffer.Contents());
  if (off != 0) return ContentDigest::HashBytes(bytes + off, buffer.Length() - off);
  // A hash made before a writable pointer was handed out stays true: the bytes could not have changed since.
  if (!buffer.m_writable.load(std::memory_order_acquire) && buffer.m_hashed.load(std::memory_order_acquire))
    return buffer.m_hash.load(std::memory_order_relaxed);
  const uint64_t hash = ContentDigest::HashBytes(bytes, buffer.Length());
  if (!buffer.m_writable.load(std::memory_order_acquire)) {
    buffer.m_hash.store(hash, std::memory_order_relaxed);
    buffer.m_hashed.store(true, std::memory_order_release);
  }
  return hash;
}

}  // namespace standin::gpu::detail
