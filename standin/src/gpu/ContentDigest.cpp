#include "gpu/ContentDigest.h"

#include <atomic>

#include "standin/gpu/ObjectSerial.h"

namespace standin::gpu::detail {

namespace {
std::atomic<uint64_t> g_serial{0};
std::atomic<uint64_t> g_fresh{0};
}  // namespace

uint64_t NextObjectSerial() { return g_serial.fetch_add(1, std::memory_order_relaxed) + 1; }

uint64_t ContentDigest::FreshKey() {
  return ContentDigest(0x5bd1e995ull).Add(g_fresh.fetch_add(1, std::memory_order_relaxed)).Value();
}

}  // namespace standin::gpu::detail
