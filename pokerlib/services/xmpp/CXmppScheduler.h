#pragma once
// Where the connections' and the manager's delayed and repeated calls run: the root window's juggler, looked up on
// every call, unless a test has put a juggler of its own in its place. Any thread; callers keep the handles.

#include <memory>
#include <mutex>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"

namespace ktvpokerlib {

class CXmppScheduler {
public:
    // The juggler in use, or empty when there is none (no boss, windows manager or root window). The result of the
    // root window does not own it; keep it only for the call at hand.
    static std::shared_ptr<libzarn::IJuggler> GetJuggler();
    // For tests: every later call goes to this juggler, which the test advances; null goes back to the root
    // window's. Calls scheduled before keep the juggler they were put on.
    static void SetJuggler(const std::shared_ptr<libzarn::IJuggler>& spJuggler);

    CXmppScheduler() = delete;

private:
    static std::mutex ms_mutex;
    static std::shared_ptr<libzarn::IJuggler> ms_spJuggler;
};

} // namespace ktvpokerlib
