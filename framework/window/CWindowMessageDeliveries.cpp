// A window's delivery in progress, set and cleared by its message thread and waited for by the threads that
// destroy what it calls; and the calls a frame's code leaves for the frame's end.
#include "framework/window/CWindowMessageDeliveries.h"

#include "framework/app/MainAppThread.h"

namespace libzarn {

namespace {

thread_local CWindowMessageDeliveries* t_pFrameDeliveries = nullptr;

} // namespace

void CWindowMessageDeliveries::Begin(const IWindowMessageCallback* callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pDelivering = callback;
    m_idDelivering = std::this_thread::get_id();
}

void CWindowMessageDeliveries::End()
{
    std::vector<std::shared_ptr<void>> vecRetained;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pDelivering = nullptr;
        m_idDelivering = std::thread::id();
        vecRetained.swap(m_vecRetained);
    }
    m_cvEnded.notify_all();
    // Let go of here, with no lock held: what was kept may dispatch its own destruction.
    vecRetained.clear();
}

bool CWindowMessageDeliveries::RetainUntilDeliveryEnds(std::shared_ptr<void> spObject)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pDelivering)
        return false;
    m_vecRetained.push_back(std::move(spObject));
    return true;
}

void CWindowMessageDeliveries::WaitUntilNotDelivering(const IWindowMessageCallback* callback)
{
    const std::thread::id self = std::this_thread::get_id();
    if (!callback || self == g_idLibzarneloMainAppThread.load())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvEnded.wait(lock, [&] { return m_pDelivering != callback || m_idDelivering == self; });
}

bool CWindowMessageDeliveries::WaitUntilNotDeliveringWithin(const IWindowMessageCallback* callback,
                                                            std::chrono::milliseconds timeout)
{
    if (!callback)
        return true;
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cvEnded.wait_for(lock, timeout, [&] { return m_pDelivering != callback || m_idDelivering == self; });
}

void CWindowMessageDeliveries::BeginFrame()
{
    m_idFrame = std::this_thread::get_id();
    t_pFrameDeliveries = this;
}

std::vector<std::function<void()>> CWindowMessageDeliveries::EndFrame()
{
    m_idFrame = std::thread::id();
    t_pFrameDeliveries = nullptr;
    std::vector<std::function<void()>> calls;
    std::lock_guard<std::mutex> lock(m_mutexAfterFrame);
    calls.swap(m_vecAfterFrame);
    return calls;
}

bool CWindowMessageDeliveries::DeferUntilFrameEnds(const std::function<void()>& call)
{
    if (!call || m_idFrame.load() != std::this_thread::get_id())
        return false;
    std::lock_guard<std::mutex> lock(m_mutexAfterFrame);
    m_vecAfterFrame.push_back(call);
    return true;
}

CWindowMessageDeliveries* CWindowMessageDeliveries::OfFrameOnThisThread()
{
    return t_pFrameDeliveries;
}

} // namespace libzarn
