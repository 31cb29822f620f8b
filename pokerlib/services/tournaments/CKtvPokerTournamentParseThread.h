#pragma once
// CKtvPokerTournamentParseThread: runs its job once per request, in request order, on one thread that the first
// request starts and Stop ends; Stop first runs every request made before it, and a later request starts anew.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace ktvpokerlib {

class CKtvPokerTournamentParseThread {
public:
    explicit CKtvPokerTournamentParseThread(std::function<void()> fnJob);
    // Stops (see Stop).
    ~CKtvPokerTournamentParseThread();
    CKtvPokerTournamentParseThread(const CKtvPokerTournamentParseThread&) = delete;
    CKtvPokerTournamentParseThread& operator=(const CKtvPokerTournamentParseThread&) = delete;

    // Queues one run of the job, starting the thread if none runs; returns at once. Not from the job itself while
    // another thread stops.
    void Request();
    // Waits for every run requested so far, then ends and joins the thread; nothing when none runs. Never from the
    // job itself.
    void Stop();
    // Whether the thread runs (started and not stopped).
    bool IsRunning();

private:
    void Run();

    const std::function<void()> m_fnJob;
    // Guards the counts below; the thread waits on m_cv for a request or the stop.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    size_t m_nRequested = 0;
    bool m_bStop = false;
    // Held while the thread is started or joined, so a request never finds it half stopped.
    std::mutex m_mtxThread;
    std::thread m_thread;
};

} // namespace ktvpokerlib
