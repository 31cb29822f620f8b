#pragma once
// A GPU buffer: a block of host memory the CPU writes through Contents() and draws read at the moment they run.
// Like a real GPU buffer it has no lock: the owner must not write it while a draw on another thread reads it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "standin/gpu/ObjectSerial.h"

namespace standin::gpu {

namespace detail {
struct PassKey;
struct BufferAccess;
}

class Buffer {
 public:
  // Made by Device::NewBuffer; contents are zero unless bytes are given.
  Buffer(const detail::PassKey&, const void* bytes, size_t length, uint32_t options);

  size_t Length() const { return m_length; }
  // The bytes for writing. From the first call on, the stand-in no longer keeps a hash of the contents.
  void* Contents() {
    m_writable.store(true, std::memory_order_release);
    return m_bytes.get();
  }
  const void* Contents() const { return m_bytes.get(); }
  uint32_t Options() const { return m_options; }
  uint64_t Serial() const { return m_serial; }

 private:
  friend struct detail::BufferAccess;

  std::unique_ptr<std::byte[]> m_bytes;
  size_t m_length = 0;
  uint32_t m_options = 0;
  uint64_t m_serial = detail::NextObjectSerial();
  // Whether a writable pointer was handed out; until then the bytes are those the buffer was made with.
  std::atomic<bool> m_writable{false};
  // The hash of all the bytes, kept by BufferAccess while no writable pointer was handed out.
  mutable std::atomic<uint64_t> m_hash{0};
  mutable std::atomic<bool> m_hashed{false};
};

}  // namespace standin::gpu
