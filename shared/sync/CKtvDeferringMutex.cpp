#include "shared/sync/CKtvDeferringMutex.h"

#include <utility>

void CKtvDeferringMutex::lock()
{
    m_mutex.lock();
    if (m_nDepth++ == 0)
        m_owner.store(std::this_thread::get_id());
}

void CKtvDeferringMutex::unlock()
{
    if (--m_nDepth > 0) {
        m_mutex.unlock();
        return;
    }
    std::vector<std::function<void()>> vecCalls;
    vecCalls.swap(m_vecCalls);
    m_owner.store(std::thread::id());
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
    return m_owner.load() == std::this_thread::get_id();
}
