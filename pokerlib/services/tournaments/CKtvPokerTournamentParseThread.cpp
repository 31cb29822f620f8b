// The kept parse thread: requests counted under a lock and run in order by one thread until a stop finds none
// left; the thread is started and joined under a lock of its own.

#include "pokerlib/services/tournaments/CKtvPokerTournamentParseThread.h"

#include <utility>

namespace ktvpokerlib {

CKtvPokerTournamentParseThread::CKtvPokerTournamentParseThread(std::function<void()> fnJob) : m_fnJob(std::move(fnJob))
{
}

CKtvPokerTournamentParseThread::~CKtvPokerTournamentParseThread()
{
    Stop();
}

void CKtvPokerTournamentParseThread::Request()
{
    std::lock_guard<std::mutex> thread(m_mtxThread);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nRequested;
        m_bStop = false;
    }
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { Run(); });
        return;
    }
    m_cv.notify_one();
}

void CKtvPokerTournamentParseThread::Stop()
{
    std::lock_guard<std::mutex> thread(m_mtxThread);
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_cv.notify_one();
    m_thread.join();
}

bool CKtvPokerTournamentParseThread::IsRunning()
{
    std::lock_guard<std::mutex> thread(m_mtxThread);
    return m_thread.joinable();
}

void CKtvPokerTournamentParseThread::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_nRequested > 0 || m_bStop; });
        // The requests go before the stop: each one made before Stop runs.
        if (m_nRequested == 0)
            return;
        --m_nRequested;
        lock.unlock();
        m_fnJob();
        lock.lock();
    }
}

} // namespace ktvpokerlib
