#pragma once
// Fills a plane with one repeated value at memory speed: a single byte value goes to memset, any other pattern is
// written once and then doubled with block copies, which the C library does with its widest stores.
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace standin::gpu::detail {

// count copies of the size-byte pattern at dst.
inline void FillPattern(void* dst, size_t count, const void* pattern, size_t size) {
  auto* out = static_cast<unsigned char*>(dst);
  const auto* bytes = static_cast<const unsigned char*>(pattern);
  const size_t total = count * size;
  if (total == 0) return;
  if (std::all_of(bytes, bytes + size, [&](unsigned char b) { return b == bytes[0]; })) {
    std::memset(out, bytes[0], total);
    return;
  }
  std::memcpy(out, bytes, size);
  for (size_t done = size; done < total;) {
    const size_t n = std::min(done, total - done);
    std::memcpy(out + done, out, n);
    done += n;
  }
}

template <class T>
inline void FillPlane(T* dst, size_t count, const T& value) {
  FillPattern(dst, count, &value, sizeof(T));
}

}  // namespace standin::gpu::detail
