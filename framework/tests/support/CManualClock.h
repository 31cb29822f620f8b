#pragma once
// A monotonic clock that only moves when the test says so, for scrollers and velocity trackers.
// Thread-safe, so a test may advance it while another thread reads it.

#include <atomic>
#include <cstdint>

#include "framework/tools/IMonotonicClock.h"

namespace ktvtest {

class CManualClock : public libzarn::IMonotonicClock {
public:
    explicit CManualClock(int64_t startNs = 1'000'000'000'000) : m_llNow(startNs) {}

    int64_t GetNowNanoseconds() const override { return m_llNow.load(); }

    void AdvanceMs(int64_t ms) { m_llNow += ms * 1'000'000; }
    void AdvanceNs(int64_t ns) { m_llNow += ns; }
    int64_t NowMs() const { return m_llNow.load() / 1'000'000; }

private:
    std::atomic<int64_t> m_llNow;
};

} // namespace ktvtest
