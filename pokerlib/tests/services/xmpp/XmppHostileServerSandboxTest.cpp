// A hostile server of the test's own (the sandbox's server would parse such bytes itself): elements nested without
// end, or one stanza that never ends, are refused by the client before its XML library builds them: it closes the
// stream, stays up and reconnects. The login time limit is set far beyond the test's waits, so only the guard can
// have closed the stream.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/services/xmpp/CXmppStreamGuard.h"
#include "pokerlib/tests/services/xmpp/support/CHostileXmppServer.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"

using namespace ktvpokerlib;
using namespace ktvpokertest;
using namespace std::chrono_literals;

namespace {

bool WaitForHostileStep(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 60s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return fnDone();
}

struct SLongLoginTimeout {
    SLongLoginTimeout() { CXmppGlooxConnection::SetLoginTimeoutMs(600000); }
    ~SLongLoginTimeout() { CXmppGlooxConnection::SetLoginTimeoutMs(0); }
};

void ExpectClosedAndReconnected(CHostileXmppServer& server)
{
    ASSERT_NE(server.Port(), 0);
    const SLongLoginTimeout timeout;
    CSandboxSession session;
    CTestJuggler juggler;
    session.SetXmppParameter("port", server.Port());
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    auto spMaster = std::dynamic_pointer_cast<CXmppGlooxConnection>(session.m_manager.GetConnection(false));
    ASSERT_TRUE(spMaster);
    const auto vecAttempts = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1, 60s);
    ASSERT_EQ(vecAttempts.size(), 1u) << "the stream was never closed";
    // The server's thread sees the close on its own time, which may come after the client reported the attempt.
    EXPECT_TRUE(WaitForHostileStep([&] { return server.ClosedByClient() >= 1; })) << "the client never closed it";
    // The next attempt is a delayed call on the juggler: advanced once it is armed.
    ASSERT_TRUE(WaitForHostileStep([&] {
        return spMaster->IsReconnectionPending() && spMaster->GetState() == connection::STATE_RECONNECTING;
    }));
    juggler.Advance(15000);
    EXPECT_TRUE(WaitForHostileStep([&] { return server.Accepted() >= 2; })) << "no reconnection";
}

TEST(XmppHostileServerSandboxTest, ElementsNestedWithoutEndCloseTheStreamAndTheClientReconnects)
{
    CHostileXmppServer server([](size_t nBlock) {
        std::string strBlock;
        if (nBlock < 100)
            for (int i = 0; i < 1310; ++i)
                strBlock += "<x>"; // 131,000 levels in all
        return strBlock;
    });
    ExpectClosedAndReconnected(server);
}

TEST(XmppHostileServerSandboxTest, AStanzaThatNeverEndsClosesTheStreamWithinItsBound)
{
    constexpr size_t kBlock = 1 << 16;
    CHostileXmppServer server([](size_t nBlock) {
        if (nBlock == 0)
            return std::string("<message><body>");
        // Four times the bound, then silence: a client without a bound would hold all of it.
        return nBlock * kBlock < 4 * CXmppStreamGuard::MAX_STANZA_BYTES ? std::string(kBlock, 'a') : std::string();
    });
    ExpectClosedAndReconnected(server);
    EXPECT_LE(server.MostBytesSent(), 3 * CXmppStreamGuard::MAX_STANZA_BYTES) << "the client read on past its bound";
}

} // namespace
