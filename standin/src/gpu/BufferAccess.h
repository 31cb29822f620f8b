#pragma once
// The stand-in's own view of a buffer: the hash of its bytes from an offset on, equal to hashing them afresh. The
// hash of the whole buffer is made once and kept while no writable pointer to the bytes has been handed out.
#include <cstddef>
#include <cstdint>

#include "standin/gpu/Buffer.h"

namespace standin::gpu::detail {

struct BufferAccess {
  // ContentDigest::HashBytes of the bytes from `offset` (at most the length) to the end.
  static uint64_t HashFrom(const Buffer& buffer, size_t offset);
};

}  // namespace standin::gpu::detail
