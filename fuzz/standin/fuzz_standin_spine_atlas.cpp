// Fuzzes the skeletal-animation runtime's atlas text: the bytes read with a page hook that gives every page a
// 256 x 256 texture (pages whose name starts with "none" get none), then every page and region walked and each
// region's texture coordinates checked against its page. Bad input must give no atlas or fewer regions: no crash,
// no read out of bounds, no undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <standin/spine.h>

extern "C" void _spAtlasPage_createTexture(spAtlasPage* page, const char*)
{
    if (std::strncmp(page->name, "none", 4) == 0)
        return;
    page->width = 256;
    page->height = 256;
}

extern "C" void _spAtlasPage_disposeTexture(spAtlasPage*)
{
}

extern "C" char* _spUtil_readFile(const char*, int* length)
{
    *length = 0;
    return nullptr;
}

// Undefined behaviour ends the run like a crash, so that it cannot pass unnoticed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(SP_ATLAS_MAX_TEXT_BYTES) + 1)
        return 0;
    spAtlas* atlas = spAtlas_create(reinterpret_cast<const char*>(data), static_cast<int>(size), "", nullptr);
    if (!atlas)
        return 0;
    int pages = 0;
    for (const spAtlasPage* page = atlas->pages; page; page = page->next) {
        if (++pages > SP_ATLAS_MAX_PAGES || std::strlen(page->name) > size)
            std::abort();
    }
    int regions = 0;
    for (const spAtlasRegion* region = atlas->regions; region; region = region->next) {
        if (++regions > SP_ATLAS_MAX_REGIONS || !region->page || region->width < 0 || region->height < 0)
            std::abort();
        const bool sized = region->page->width > 0 && region->page->height > 0;
        if (sized && (region->u < 0.0f || region->v < 0.0f || region->u2 > 1.0f || region->v2 > 1.0f))
            std::abort();
        if (spAtlas_findRegion(atlas, region->name) == nullptr)
            std::abort();
    }
    spAtlas_dispose(atlas);
    return 0;
}
