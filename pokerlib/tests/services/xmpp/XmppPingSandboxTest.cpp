// The ping cycle against the sandbox's ping control: a session whose pings go unanswered is closed and logged in
// again at once (attempt 1 of 20), a message after the ping keeps it up, and late answers are reported.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/base/ILibZarneloExternalLog.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace ktvpokerlib;
using namespace ktvpokertest;
using namespace std::chrono_literals;

namespace {

class CLogRecorder : public libzarn::ILibZarneloExternalLog {
public:
    void WriteToLog(const char* pszText) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecLines.emplace_back(pszText);
    }
    bool WaitForLine(const std::string& strPart, std::chrono::milliseconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < tpEnd) {
            if (Has(strPart))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return Has(strPart);
    }
    bool Has(const std::string& strPart)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& strLine : m_vecLines) {
            if (strLine.find(strPart) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_vecLines;
};

void SetPings(CSandboxSession& session, const char* pszMode, int nDelayMs)
{
    session.m_control.Call("POST", "/_sandbox/game/ping",
                           "{\"jid\":" + ktvsandbox::CSandboxControl::Quote(session.MasterJid()) + ",\"mode\":\"" +
                               pszMode + "\",\"delayMs\":" + std::to_string(nDelayMs) + "}");
}

TEST(XmppPingSandboxTest, UnansweredPingsCloseTheStreamAndLogInAgainAtOnce)
{
    CLogRecorder log; // outlives the session, which logs until it is gone
    CSandboxSession session;
    session.m_manager.SetExternalLogger(&log);
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    SetPings(session, "mute", 0);
    // The next ping goes out five seconds after the answer at login; nine seconds later it has timed out.
    const auto vecAttempts = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1, 25s);
    ASSERT_EQ(vecAttempts.size(), 1u);
    EXPECT_EQ(vecAttempts[0].payload.GetFromMap("currentAttempt")->AsInt64(), 1);
    SetPings(session, "normal", 0);
    EXPECT_TRUE(log.Has("[master] No ping response in 9 seconds with physical connection (UTC: "));
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 2, 10s).size(), 2u);
    EXPECT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
}

TEST(XmppPingSandboxTest, AMessageAfterAnUnansweredPingKeepsTheSessionUp)
{
    CSandboxSession session;
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    auto spMaster = std::dynamic_pointer_cast<CXmppGlooxConnection>(session.m_manager.GetConnection(false));
    ASSERT_TRUE(spMaster);
    SetPings(session, "mute", 0);
    // The muted ping leaves about five seconds after login; a push at eight seconds is after it and renews it.
    session.m_control.Call("POST", "/_sandbox/game/push",
                           "{\"to\":" + ktvsandbox::CSandboxControl::Quote(session.MasterJid()) +
                               ",\"body\":\"{\\\"tags\\\":[\\\"keep\\\"]}\",\"delayMs\":8000}");
    std::this_thread::sleep_for(16s);
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1, 0ms).size(), 0u);
    EXPECT_EQ(spMaster->GetState(), connection::STATE_LOGGED_IN);
    SetPings(session, "normal", 0);
}

TEST(XmppPingSandboxTest, LateAnswersAreReportedAsHighPing)
{
    CLogRecorder log; // outlives the session, which logs until it is gone
    CSandboxSession session;
    session.m_manager.SetExternalLogger(&log);
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    SetPings(session, "delay", 400);
    // Late answers every five seconds: once the stored ones average above 200 ms, the next is reported.
    EXPECT_TRUE(log.WaitForLine("[master] Experiencing high ping.. average ", 30s));
    EXPECT_EQ(session.m_manager.GetConnectionState(false), connection::STATE_LOGGED_IN);
    SetPings(session, "normal", 0);
}

} // namespace
