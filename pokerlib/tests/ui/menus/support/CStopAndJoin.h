#pragma once
// A helper thread of a test stopped and joined when the test's scope ends, also when an assertion returns early.

#include <atomic>
#include <thread>

namespace ktvpokertest {

class CStopAndJoin {
public:
    CStopAndJoin(std::atomic<bool>& bStop, std::thread& thread) : m_bStop(bStop), m_thread(thread) {}
    ~CStopAndJoin()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    CStopAndJoin(const CStopAndJoin&) = delete;
    CStopAndJoin& operator=(const CStopAndJoin&) = delete;

private:
    std::atomic<bool>& m_bStop;
    std::thread& m_thread;
};

} // namespace ktvpokertest
