#pragma once
// One delayed call of a promotion provider on the root window's juggler: arming replaces (cancels) the pending
// call, and once Cancel or the destructor has returned no call of it runs or will run. Any thread; the call runs
// on the juggler's thread and must take its owner's lock for what it changes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace libzarn {
class IAnimateable;
} // namespace libzarn

namespace ktvpokerlib {

class CPromoDelayedCall {
public:
    CPromoDelayedCall();
    ~CPromoDelayedCall();
    CPromoDelayedCall(const CPromoDelayedCall&) = delete;
    CPromoDelayedCall& operator=(const CPromoDelayedCall&) = delete;

    void Arm(long long llDelayMs, std::function<void()> fnCall);
    // The pending call no longer runs; with bWait also waits for a call that is running on another thread.
    void Cancel(bool bWait = false);
    bool IsArmed() const;

private:
    struct SShared {
        std::recursive_mutex mutexRunning;
        std::atomic<uint64_t> ullGeneration{0};
        std::atomic<uint64_t> ullFired{0};
    };
    std::shared_ptr<SShared> m_spShared;
    mutable std::mutex m_mutexHandle;
    std::shared_ptr<libzarn::IAnimateable> m_spHandle;
    uint64_t m_ullArmedGeneration = 0;
};

} // namespace ktvpokerlib
