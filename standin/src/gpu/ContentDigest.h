#pragma once
// A running 64-bit digest of the work a pass records, and the content keys it gives textures. A texture's content
// key names its texels: work that produced them from the same inputs gives the same key, and every other write
// gives a key never given before, so equal keys mean equal contents.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace standin::gpu::detail {

class ContentDigest {
 public:
  explicit ContentDigest(uint64_t seed = 0) : m_state(Finish(seed ^ 0x6a09e667f3bcc908ull)) {}

  ContentDigest& Add(uint64_t v) {
    m_state = Finish(m_state ^ Finish(v + 0x9e3779b97f4a7c15ull));
    return *this;
  }
  ContentDigest& AddDouble(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return Add(bits);
  }
  ContentDigest& AddBytes(const void* bytes, size_t length) {
    return Add(length).Add(HashBytes(bytes, length));
  }
  uint64_t Value() const { return m_state; }

  // A 64-bit hash of the bytes in four independent lanes of 128-bit multiply-fold rounds (the widely used wyhash
  // construction), fast enough to digest a frame's vertex data as it is recorded.
  static uint64_t HashBytes(const void* bytes, size_t length);
  // A key no work and no earlier call produced: for a write whose result cannot be named by its inputs.
  static uint64_t FreshKey();

 private:
  static uint64_t Finish(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }

  uint64_t m_state;
};

}  // namespace standin::gpu::detail
