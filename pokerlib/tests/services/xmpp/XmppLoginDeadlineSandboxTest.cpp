// A server that accepts the stream and then says nothing: each attempt, the first and every reconnection, ends at the
// login time limit as an I/O error, so the normal reconnection policy takes over instead of the master waiting in
// "connected" for ever. The delayed calls run on a juggler the test advances; the time limit itself is real.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/CSilentListener.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"

using namespace ktvpokerlib;
using namespace ktvpokertest;
using namespace std::chrono_literals;

namespace {

bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 15s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return fnDone();
}

struct SShortLoginTimeout {
    explicit SShortLoginTimeout(int nMs) { CXmppGlooxConnection::SetLoginTimeoutMs(nMs); }
    ~SShortLoginTimeout() { CXmppGlooxConnection::SetLoginTimeoutMs(0); }
};

TEST(XmppLoginDeadlineSandboxTest, ASilentServerEndsEachAttemptAtTheLoginTimeLimitAndReconnectionFollows)
{
    CSilentListener listener;
    ASSERT_NE(listener.Port(), 0);
    const SShortLoginTimeout timeout(300);
    CSandboxSession session;
    CTestJuggler juggler;
    session.SetXmppParameter("port", listener.Port());
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    auto spMaster = std::dynamic_pointer_cast<CXmppGlooxConnection>(session.m_manager.GetConnection(false));
    ASSERT_TRUE(spMaster);

    for (long long n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const auto vecAttempts = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT,
                                                               static_cast<size_t>(n), 20s);
        ASSERT_EQ(vecAttempts.size(), static_cast<size_t>(n)) << "the silent stream was never given up";
        EXPECT_EQ(vecAttempts.back().payload.GetFromMap("currentAttempt")->AsInt64(), n);
        EXPECT_GE(listener.Accepted(), n);
        ASSERT_TRUE(WaitUntil([&] {
            return spMaster->IsReconnectionPending() && spMaster->GetState() == connection::STATE_RECONNECTING;
        }));
        // An I/O error keeps the session: no disconnection is announced while attempts are left.
        EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, 0ms).empty());
        juggler.Advance(15000);
    }
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 1, 0ms).empty());
}

} // namespace
