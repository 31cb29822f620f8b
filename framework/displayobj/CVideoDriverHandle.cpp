#include "framework/displayobj/CVideoDriverHandle.h"

#include <map>
#include <new>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"

namespace libzarn {

namespace {

struct SRegistry {
    std::mutex mutex;
    std::map<IVideoDriver*, std::weak_ptr<CVideoDriverHandle>> handles;
};

// Never destroyed, so that objects let go during static destruction still find it.
SRegistry& Registry()
{
    static SRegistry* registry = new SRegistry();
    return *registry;
}

} // namespace

CVideoDriverHandle::CVideoDriverHandle(IVideoDriver* driver) : m_pDriver(driver) {}

std::shared_ptr<CVideoDriverHandle> CVideoDriverHandle::Of(IVideoDriver* driver)
{
    if (!driver)
        return {};
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (auto it = registry.handles.begin(); it != registry.handles.end();) {
        std::shared_ptr<CVideoDriverHandle> handle = it->second.lock();
        if (!handle || !handle->Get())
            it = registry.handles.erase(it);
        else
            ++it;
    }
    if (auto found = registry.handles.find(driver); found != registry.handles.end())
        if (std::shared_ptr<CVideoDriverHandle> handle = found->second.lock())
            return handle;
    std::shared_ptr<CVideoDriverHandle> handle(new (std::nothrow) CVideoDriverHandle(driver));
    if (!handle)
        return {};
    std::weak_ptr<CVideoDriverHandle> weak = handle;
    handle->m_spDestroyListener = CEventListener::Create(CEvent::EVENT_DESTROY, [weak](IEvent*) {
        if (std::shared_ptr<CVideoDriverHandle> alive = weak.lock())
            alive->OnDriverDestroyed();
    });
    driver->AddEventListener(handle->m_spDestroyListener);
    registry.handles[driver] = handle;
    return handle;
}

IVideoDriver* CVideoDriverHandle::Get() const
{
    return m_pDriver.load(std::memory_order_acquire);
}

void CVideoDriverHandle::GarbageTexture(std::shared_ptr<ITexture>&& texture)
{
    std::shared_ptr<ITexture> own = std::move(texture);
    std::unique_lock<std::mutex> lock(m_mtxDriver);
    if (IVideoDriver* driver = m_pDriver.load(std::memory_order_acquire); driver && own) {
        driver->GarbageTexture(std::move(own));
        return;
    }
    lock.unlock();
    own.reset();
}

void CVideoDriverHandle::OnDriverDestroyed()
{
    std::lock_guard<std::mutex> lock(m_mtxDriver);
    m_pDriver.store(nullptr, std::memory_order_release);
}

} // namespace libzarn
