// Adds "allocator: <name>" to the context every benchmark program prints before its table (and to its JSON
// output), so that each figure is read against the allocator it was measured with.

#include <benchmark/benchmark.h>

#include "shared/memory/KtvAllocatorInfo.h"

namespace {

struct AllocatorContext {
    AllocatorContext() { benchmark::AddCustomContext("allocator", KtvAllocatorName()); }
};

AllocatorContext const s_context;

} // namespace
