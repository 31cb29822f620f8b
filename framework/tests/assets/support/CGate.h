#pragma once
// A one-way gate for tests that drive threads one step at a time: threads wait until it opens, for at most a budget
// generous enough for a loaded machine.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace libzarn::test {

class CGate {
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = true;
        m_cond.notify_all();
    }
    // True once open; false when the budget ran out first.
    bool Wait(std::chrono::milliseconds budget = std::chrono::seconds(30))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, budget, [this] { return m_bOpen; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_bOpen = false;
};

} // namespace libzarn::test
