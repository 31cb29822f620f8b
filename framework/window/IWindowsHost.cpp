#include "framework/window/IWindowsHost.h"

#include <atomic>

#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {
// Read by render and message threads while the main thread runs; set only while no window exists.
std::atomic<IWindowsHost*> g_pWindowsHost{nullptr};
} // namespace

bool IWindowsHost::BroadcastFrameworkMessages(std::span<const std::pair<int, CKtvVariant>> messages)
{
    bool bPosted = false;
    for (const auto& [id, payload] : messages)
        bPosted = BroadcastFrameworkMessage(id, payload) || bPosted;
    return bPosted;
}

IWindowsHost* IWindowsHost::Get()
{
    return g_pWindowsHost.load(std::memory_order_acquire);
}

void IWindowsHost::Set(IWindowsHost* host)
{
    g_pWindowsHost.store(host, std::memory_order_release);
}

} // namespace libzarn
