#include "framework/assets/CKeptThread.h"

namespace libzarn {

CKeptThread::~CKeptThread()
{
    {
        // A caller waiting in Run is let out first: its job still runs to its end.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bStop = true;
        m_cond.notify_all();
        m_cond.wait(lock, [this] { return !m_bBusy; });
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool CKeptThread::Run(const std::function<void()>& fnJob)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_bBusy || m_bStop) {
        lock.unlock();
        fnJob();
        return false;
    }
    m_bBusy = true;
    m_bDone = false;
    m_pJob = &fnJob;
    if (!m_thread.joinable())
        m_thread = std::thread(&CKeptThread::Loop, this);
    m_cond.notify_all();
    m_cond.wait(lock, [this] { return m_bDone; });
    m_bBusy = false;
    m_cond.notify_all();
    return true;
}

void CKeptThread::Loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // A job handed over before the stop still runs: its caller waits for it.
        m_cond.wait(lock, [this] { return m_pJob != nullptr || m_bStop; });
        if (!m_pJob)
            return;
        const std::function<void()>* pJob = m_pJob;
        m_pJob = nullptr;
        lock.unlock();
        (*pJob)();
        lock.lock();
        m_bDone = true;
        m_cond.notify_all();
    }
}

CKeptThread& CKeptThread::ForUploads()
{
    static CKeptThread thread;
    return thread;
}

} // namespace libzarn
