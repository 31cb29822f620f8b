// A window's delivery in progress, set and cleared by its message thread and waited for by the threads that
// destroy what it calls; and the calls its input handlers leave for after the input.
#include "framework/window/CWindowMessageDeliveries.h"

#include "framework/app/MainAppThread.h"

namespace libzarn {

namespace {

thread_local CWindowMessageDeliveries* t_pInputDeliveries = nullptr;

} // namespace

void CWindowMessageDeliveries::Begin(const IWindowMessageCallback* callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pDelivering = callback;
    m_idDelivering = std::this_thread::get_id();
}

void CWindowMessageDeliveries::End()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pDelivering = nullptr;
        m_idDelivering = std::thread::id();
    }
    m_cvEnded.notify_all();
}

void CWindowMessageDeliveries::WaitUntilNotDelivering(const IWindowMessageCallback* callback)
{
    const std::thread::id self = std::this_thread::get_id();
    if (!callback || self == m_idRender.load() || self == g_idLibzarneloMainAppThread.load())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvEnded.wait(lock, [&] { return m_pDelivering != callback || m_idDelivering == self; });
}

void CWindowMessageDeliveries::BeginInput()
{
    m_idInput = std::this_thread::get_id();
    t_pInputDeliveries = this;
}

std::vector<std::function<void()>> CWindowMessageDeliveries::EndInput()
{
    m_idInput = std::thread::id();
    t_pInputDeliveries = nullptr;
    std::vector<std::function<void()>> calls;
    std::lock_guard<std::mutex> lock(m_mutexAfterInput);
    calls.swap(m_vecAfterInput);
    return calls;
}

bool CWindowMessageDeliveries::DeferUntilInputHandled(const std::function<void()>& call)
{
    if (!call || m_idInput.load() != std::this_thread::get_id())
        return false;
    std::lock_guard<std::mutex> lock(m_mutexAfterInput);
    m_vecAfterInput.push_back(call);
    return true;
}

CWindowMessageDeliveries* CWindowMessageDeliveries::OfInputOnThisThread()
{
    return t_pInputDeliveries;
}

} // namespace libzarn
