#pragma once
// Process-wide serial numbers for GPU objects: each object gets one that no other object, alive or gone, ever has,
// so that a record of past work can name the objects it used without keeping them alive.
#include <cstdint>

namespace standin::gpu::detail {

uint64_t NextObjectSerial();

}  // namespace standin::gpu::detail
