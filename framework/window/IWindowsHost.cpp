#include "framework/window/IWindowsHost.h"

#include <atomic>

namespace libzarn {

namespace {
// Read by render and message threads while the main thread runs; set only while no window exists.
std::atomic<IWindowsHost*> g_pWindowsHost{nullptr};
} // namespace

IWindowsHost* IWindowsHost::Get()
{
    return g_pWindowsHost.load(std::memory_order_acquire);
}

void IWindowsHost::Set(IWindowsHost* host)
{
    g_pWindowsHost.store(host, std::memory_order_release);
}

} // namespace libzarn
