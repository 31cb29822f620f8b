#pragma once
// A juggler that the test advances by hand, put in place of the root window's for the connections' and the
// manager's delayed calls while it lives, so that fifteen-second and three-minute waits take no time.

#include <memory>

#include "framework/animation/CJuggler.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"

namespace ktvpokertest {

class CTestJuggler {
public:
    CTestJuggler() { ktvpokerlib::CXmppScheduler::SetJuggler(m_spJuggler); }
    ~CTestJuggler()
    {
        ktvpokerlib::CXmppScheduler::SetJuggler(nullptr);
        m_spJuggler->Purge();
    }
    CTestJuggler(const CTestJuggler&) = delete;
    CTestJuggler& operator=(const CTestJuggler&) = delete;

    // One pass of nMs: every call due by then runs on the calling thread before this returns.
    void Advance(long long nMs) { m_spJuggler->AdvanceTime(nMs); }

private:
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
};

} // namespace ktvpokertest
