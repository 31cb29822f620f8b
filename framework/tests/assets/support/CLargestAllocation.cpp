/*
 * Keeps a process-wide peak of single request sizes, raised by an allocation hook from whichever
 * thread allocates. The hooks go in at the first IsWatching or Reset and are not taken out, so Get
 * knows nothing of requests made before that.
 */
#include "framework/tests/assets/support/CLargestAllocation.h"

#include <atomic>
#include <cstddef>

#include "shared/memory/KtvSanitizerBuild.h"

#if defined(KTV_ASAN_BUILD) || defined(KTV_TSAN_BUILD)
#define KTV_WATCH_ALLOCATIONS 1
// The sanitizer runtimes' hook registration; declared here since not every compiler ships its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*pfnMalloc)(const volatile void*, size_t),
                                                         void (*pfnFree)(const volatile void*));
#endif

namespace libzarn::test {

namespace {

std::atomic<size_t> g_largest{0};

#ifdef KTV_WATCH_ALLOCATIONS
void OnMalloc(const volatile void*, size_t size)
{
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once the stored peak is at least size; a
    // smaller concurrent request cannot replace a larger one.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

void OnFree(const volatile void*)
{
}

bool Install()
{
    // The static initialiser registers the hooks once, even when threads race here.
    static const bool s_bInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return s_bInstalled;
}
#endif

} // namespace

bool CLargestAllocation::IsWatching()
{
#ifdef KTV_WATCH_ALLOCATIONS
    return Install();
#else
    return false;
#endif
}

void CLargestAllocation::Reset()
{
    IsWatching();
    g_largest.store(0);
}

size_t CLargestAllocation::Get()
{
    return g_largest.load();
}

} // namespace libzarn::test
