// KtvAllocatorName: asks the loaded libraries, by symbol, whether mimalloc owns this process's blocks.

#include "shared/memory/KtvAllocatorInfo.h"

#include <dlfcn.h>
#include <gnu/libc-version.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "shared/memory/KtvSanitizerBuild.h"

#if !defined(KTV_ASAN_BUILD) && !defined(KTV_TSAN_BUILD)
namespace {

// "mimalloc X.Y.Z" when its library is loaded and holds both kinds of block; empty otherwise.
std::string MimallocName()
{
    using VersionFn = int (*)();
    using OwnsFn = bool (*)(void const*);
    auto version = reinterpret_cast<VersionFn>(dlsym(RTLD_DEFAULT, "mi_version"));
    auto owns = reinterpret_cast<OwnsFn>(dlsym(RTLD_DEFAULT, "mi_is_in_heap_region"));
    if (!version || !owns)
        return {};
    void* pMalloc = std::malloc(64);
    char* pNew = new char[64];
    bool const bOwned = owns(pMalloc) && owns(pNew);
    delete[] pNew;
    std::free(pMalloc);
    if (!bOwned)
        return {};
    int const n = version();
    char sz[48];
    std::snprintf(sz, sizeof(sz), "mimalloc %d.%d.%d", n / 100, n / 10 % 10, n % 10);
    return sz;
}

} // namespace
#endif

std::string KtvAllocatorName()
{
#if defined(KTV_ASAN_BUILD)
    return "AddressSanitizer";
#elif defined(KTV_TSAN_BUILD)
    return "ThreadSanitizer";
#else
    std::string str = MimallocName();
    if (str.empty())
        str = std::string("glibc ") + gnu_get_libc_version() + " malloc";
    return str;
#endif
}
