#pragma once
// A service whose broadcasts are kept for the test instead of sent to windows: Base has a protected virtual
// Broadcast(int, const CKtvVariant&); WaitFor lets a test wait for answers that arrive on worker threads.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

template <typename Base>
class TBroadcastRecorder : public Base {
public:
    struct SOutcome {
        int nId = 0;
        CKtvVariant payload;
    };

    // The outcomes once at least nCount arrived (or after the time-out), then a short quiet wait for extra ones.
    std::vector<SOutcome> WaitFor(size_t nCount, std::chrono::milliseconds quiet = std::chrono::milliseconds(200))
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_vecOutcomes.size() >= nCount; });
        m_cv.wait_for(lock, quiet, [&] { return m_vecOutcomes.size() > nCount; });
        return m_vecOutcomes;
    }

protected:
    void Broadcast(int nId, const CKtvVariant& payload) override
    {
        std::lock_guard lock(m_mutex);
        m_vecOutcomes.push_back({nId, payload});
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<SOutcome> m_vecOutcomes;
};

} // namespace ktvpokertest
