// The client's connections through server restarts and an outage, on a sandbox of its own so that stopping its
// XMPP server disturbs no other test: a graceful shutdown ends the session with its reason and no retry; a
// server that is gone is retried, met as refused, and the session comes back once the server does.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace ktvpokerlib;
using namespace ktvpokertest;
using namespace std::chrono_literals;

namespace {

int RunScript(const std::string& strScript, const std::string& strStateDir, const std::string& strExtra = "")
{
    const std::string strCommand = "'" + ktvsandbox::CSandboxState::SandboxDir() + "/" + strScript +
                                   "' --state-dir '" + strStateDir + "' " + strExtra + " > /dev/null";
    return std::system(strCommand.c_str());
}

struct SPrivateSandbox {
    explicit SPrivateSandbox(std::string strDir) : strStateDir(std::move(strDir)) {}
    ~SPrivateSandbox() { RunScript("stop", strStateDir); }
    std::string strStateDir;
};

TEST(XmppOutageSandboxTest, AGracefulShutdownEndsTheSessionAndAnOutageIsRiddenOut)
{
    SPrivateSandbox sandbox(std::string(KTV_SANDBOX_SCRATCH_DIR) + "/outage-" + std::to_string(getpid()));
    ASSERT_EQ(RunScript("start", sandbox.strStateDir, "--users 1"), 0);
    CSandboxSession session(0, nullptr, sandbox.strStateDir + "/state.json");
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));

    ASSERT_EQ(RunScript("start", sandbox.strStateDir, "--restart-xmpp --graceful"), 0);
    EXPECT_EQ(session.WaitForDisconnected(), connection::REASON_SERVER_SHUTDOWN);
    EXPECT_EQ(session.m_manager.GetConnectionState(false), connection::STATE_DISCONNECTED);
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1, 0ms).empty());

    session.m_spRecorder->Clear();
    session.m_manager.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    ASSERT_EQ(RunScript("start", sandbox.strStateDir, "--stop-xmpp"), 0);
    // The lost stream is retried after fifteen seconds; the first attempt meets the closed port.
    ASSERT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1).size(), 1u);
    EXPECT_TRUE(session.WaitForState(false, connection::STATE_RECONNECTING));
    const auto vecAttempts = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 2, 25s);
    ASSERT_EQ(vecAttempts.size(), 2u);
    EXPECT_EQ(vecAttempts[1].payload.GetFromMap("currentAttempt")->AsInt64(), 2);
    EXPECT_EQ(session.m_manager.GetConnectionState(false), connection::STATE_RECONNECTING);
    ASSERT_EQ(RunScript("start", sandbox.strStateDir, "--start-xmpp"), 0);
    EXPECT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN, 25s));
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, 0ms).empty());
    // Once at the second login, once when the session came back.
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 2).size(), 2u);
}

} // namespace
