#pragma once
// Where the database's delayed calls run: the root window's juggler, looked up on every call, unless a test has
// put a juggler of its own in its place. Any thread; the caller keeps the handle (dropping it cancels the call).

#include <memory>
#include <mutex>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"

namespace ktvpokerlib {

class CKtvPokerDBScheduler {
public:
    // Schedules func after nDelay ms; an empty handle when there is no juggler (no root window, or none on it).
    static std::shared_ptr<libzarn::IAnimateable> DelayCall(const libzarn::AnimationCallback& func, long long nDelay);
    // For tests: every later call goes to this juggler; null goes back to the root window's.
    static void SetJuggler(const std::shared_ptr<libzarn::IJuggler>& spJuggler);

    CKtvPokerDBScheduler() = delete;

private:
    static std::mutex ms_mutex;
    static std::shared_ptr<libzarn::IJuggler> ms_spJuggler;
};

} // namespace ktvpokerlib
