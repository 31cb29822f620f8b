#include "gpu/ContentDigest.h"

#include <atomic>
#include <cstring>

#include "standin/gpu/ObjectSerial.h"

namespace standin::gpu::detail {

namespace {
std::atomic<uint64_t> g_serial{0};
std::atomic<uint64_t> g_fresh{0};
}  // namespace

uint64_t NextObjectSerial() { return g_serial.fetch_add(1, std::memory_order_relaxed) + 1; }

namespace {

// Odd constants with well-mixed bits, one per role.
constexpr uint64_t kK0 = 0xa0761d6478bd642full;
constexpr uint64_t kK1 = 0xe7037ed1a0b428dbull;
constexpr uint64_t kK2 = 0x8ebc6af09c88c6e3ull;
constexpr uint64_t kK3 = 0x589965cc75374cc3ull;
constexpr uint64_t kK4 = 0x1d8e4e27c47d124full;

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The full 128-bit product of two words, its halves folded together.
uint64_t MulFold(uint64_t a, uint64_t b) {
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// Sixteen bytes into a lane: the lane's state is one factor, so the order of the blocks counts.
uint64_t Absorb(uint64_t state, const uint8_t* p, uint64_t key) {
  return MulFold(Load64(p) ^ key, Load64(p + 8) ^ state);
}

}  // namespace

// Four lanes of 16-byte multiply-fold rounds over 64-byte blocks (the construction of the wyhash family), whose
// chains are independent so that the multiplier stays busy; the rest in single rounds, the last bytes zero-padded.
uint64_t ContentDigest::HashBytes(const void* bytes, size_t length) {
  if (!bytes || length == 0) return 0;
  const auto* p = static_cast<const uint8_t*>(bytes);
  const uint8_t* const end = p + length;
  uint64_t h = MulFold(length ^ kK0, kK1);
  if (length >= 64) {
    uint64_t s0 = h, s1 = h ^ kK1, s2 = h ^ kK2, s3 = h ^ kK3;
    for (; p + 64 <= end; p += 64) {
      s0 = Absorb(s0, p, kK0);
      s1 = Absorb(s1, p + 16, kK1);
      s2 = Absorb(s2, p + 32, kK2);
      s3 = Absorb(s3, p + 48, kK3);
    }
    h = MulFold(s0 ^ kK1, s1 ^ kK4) ^ MulFold(s2 ^ kK3, s3 ^ kK0);
  }
  for (; p + 16 <= end; p += 16) h = Absorb(h, p, kK2);
  if (p < end) {
    uint8_t last[16] = {};
    std::memcpy(last, p, static_cast<size_t>(end - p));
    h = Absorb(h, last, kK3);
  }
  return MulFold(h ^ kK4, length ^ kK1);
}

uint64_t ContentDigest::FreshKey() {
  return ContentDigest(0x5bd1e995ull).Add(g_fresh.fetch_add(1, std::memory_order_relaxed)).Value();
}

}  // namespace standin::gpu::detail
