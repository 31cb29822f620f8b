/*
 * Keeps one process-wide atomic change counter, plus a per-thread tally that runs between
 * BeginOwnCount and EndOwnCount beside it.
 */
#include "framework/render/CTextureContents.h"

#include <atomic>

namespace libzarn {

namespace {

std::atomic<uint64_t> g_uChanges{0};
thread_local bool t_bCounting = false;
thread_local uint64_t t_uOwn = 0;

} // namespace

void CTextureContents::Changed()
{
    g_uChanges.fetch_add(1, std::memory_order_acq_rel);
    if (t_bCounting)
        ++t_uOwn;
}

uint64_t CTextureContents::Current()
{
    return g_uChanges.load(std::memory_order_acquire);
}

void CTextureContents::BeginOwnCount()
{
    t_bCounting = true;
    t_uOwn = 0;
}

// The tally keeps its value afterwards; the next BeginOwnCount sets it to zero.
uint64_t CTextureContents::EndOwnCount()
{
    t_bCounting = false;
    return t_uOwn;
}

} // namespace libzarn
