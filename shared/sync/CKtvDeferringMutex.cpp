#include "shared/sync/CKtvDeferringMutex.h"

#include <utility>

void CKtvDeferringMutex::lock()
{
    m_mutex.lock();
    if (m_nDepth++ == 0)
        m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void CKtvDeferringMutex::unlock()
{
    if (--m_nDepth > 0) {
        m_mutex.unlock();
        return;
    }
    m_owner.store(std::thread::id(), std::memory_order_relaxed);
    if (m_vecCalls.empty()) {
        m_mutex.unlock();
        return;
    }
    std::vector<std::function<void()>> vecCalls;
    vecCalls.swap(m_vecCalls);
    m_mutex.unlock();
    for (const std::function<void()>& fnCall : vecCalls)
        fnCall();
}

void CKtvDeferringMutex::CallOnceReleased(std::function<void()> fnCall)
{
    if (!fnCall)
        return;
    if (!IsHeldByThisThread()) {
        fnCall();
        return;
    }
    m_vecCalls.push_back(std::move(fnCall));
}

bool CKtvDeferringMutex::IsHeldByThisThread() const
{
    // Only the holder stores its own id, and it clears it before letting go: a thread reads its own id here
    // exactly while it holds the mutex, whatever the order other threads see the stores in.
    return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}
