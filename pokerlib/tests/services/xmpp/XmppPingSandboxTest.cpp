// The ping cycle against the sandbox's ping control: a session whose pings go unanswered is closed and logged in
// again at once (attempt 1 of 20), a message after the ping keeps it up, and late answers are reported; in real
// time, and again with the delays on a juggler the test advances; an answer that comes before the juggler's request
// has returned leaves the next ping due.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/base/ILibZarneloExternalLog.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"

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

// Polls for up to 30 s. Generous: the sanitizer builds run beside each other; the juggler, not this wait, times
// the pings.
bool PollFor(const std::function<bool()>& fnDone)
{
    const auto tpEnd = std::chrono::steady_clock::now() + 30s;
    while (!fnDone()) {
        if (std::chrono::steady_clock::now() >= tpEnd)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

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

// The same cycles with the delays on a juggler the test advances: the five-second interval and the nine-second
// time-out are exact, and nothing waits for them.
class XmppDrivenPingSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.m_manager.SetExternalLogger(&m_log);
        m_session.m_manager.DisableMonitorConnection(true);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        m_spMaster = std::dynamic_pointer_cast<CXmppGlooxConnection>(m_session.m_manager.GetConnection(false));
        ASSERT_TRUE(m_spMaster);
        // The login's ping is answered.
        ASSERT_TRUE(WaitUntil([&] {
            return m_spMaster->GetRoundTrips().size() == 1 && !m_spMaster->IsPingOutstanding();
        }));
    }
    void TearDown() override { SetPings(m_session, "normal", 0); }
    static bool WaitUntil(const std::function<bool()>& fnDone) { return PollFor(fnDone); }
    // Five seconds after the last answer the next ping leaves (the send thread sends it), not a moment before.
    void NextPing()
    {
        const std::deque<uint16_t> dequeBefore = m_spMaster->GetRoundTrips();
        m_juggler.Advance(CXmppConnectionBase::PING_INTERVAL - 1);
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(m_spMaster->IsPingOutstanding());
        m_juggler.Advance(1);
        EXPECT_TRUE(WaitUntil([&] {
            return m_spMaster->IsPingOutstanding() || m_spMaster->GetRoundTrips().size() != dequeBefore.size();
        }));
    }
    size_t Attempts()
    {
        return m_session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 0, 0ms).size();
    }

    CLogRecorder m_log; // outlives the session, which logs until it is gone
    // player9: no other test logs this player in, so no message of another test program renews the ping's wait.
    CSandboxSession m_session{8};
    CTestJuggler m_juggler;
    std::shared_ptr<CXmppGlooxConnection> m_spMaster;
};

TEST_F(XmppDrivenPingSandboxTest, ThreeAnsweredCyclesKeepTheSessionUp)
{
    for (size_t nCycle = 1; nCycle <= 3; ++nCycle) {
        NextPing();
        ASSERT_TRUE(WaitUntil([&] { return m_spMaster->GetRoundTrips().size() == nCycle + 1; })) << nCycle;
        EXPECT_FALSE(m_spMaster->IsPingOutstanding());
    }
    EXPECT_EQ(m_spMaster->GetState(), connection::STATE_LOGGED_IN);
    EXPECT_EQ(Attempts(), 0u);
}

TEST_F(XmppDrivenPingSandboxTest, AnUnansweredPingClosesAfterNineSecondsAndLogsInAgainAfterATenthOfASecond)
{
    SetPings(m_session, "mute", 0);
    NextPing();
    // A message of the server after the ping (the login's own lists may still come) renews the cycle with a new
    // ping, as it should: the close is awaited after a ping that nothing but silence followed.
    // The time-out runs as the juggler reaches it: after it, either the stream is closed, or a ping that a message
    // renewed is outstanding again.
    for (int nCycle = 0; nCycle < 5; ++nCycle) {
        m_juggler.Advance(CXmppConnectionBase::XMPPPING_TMEOUT - 1);
        EXPECT_EQ(m_spMaster->GetState(), connection::STATE_LOGGED_IN);
        m_juggler.Advance(1);
        ASSERT_TRUE(WaitUntil([&] {
            return (Attempts() == 1 && m_spMaster->IsReconnectionPending()) || m_spMaster->IsPingOutstanding();
        }));
        if (Attempts() == 1)
            break;
    }
    ASSERT_TRUE(Attempts() == 1 && m_spMaster->IsReconnectionPending());
    EXPECT_TRUE(m_log.Has("[master] No ping response in 9 seconds with physical connection (UTC: "));
    SetPings(m_session, "normal", 0);
    m_juggler.Advance(99);
    EXPECT_TRUE(m_spMaster->IsReconnectionPending());
    m_juggler.Advance(1);
    EXPECT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    EXPECT_EQ(m_session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 2).size(), 2u);
}

TEST_F(XmppDrivenPingSandboxTest, AMessageAfterTheUnansweredPingRenewsTheCycle)
{
    SetPings(m_session, "mute", 0);
    NextPing();
    m_session.m_control.PushMessage(m_session.MasterJid(), "status", R"({"tags":["keep"]})");
    // The pushed message itself, not whichever message of the login came first, must have arrived before the
    // time-out is due.
    const auto IsKeep = [](const CMessageRecorder::SMessage& message) {
        const CKtvVariant* pRecord =
            message.payload.GetType() == CKtvVariant::Type::VARIANT_PTR ? message.payload.AsVariantPtr().get() : nullptr;
        const CKtvVariant* pTag = pRecord ? pRecord->GetFromMap("tag") : nullptr;
        return message.id == ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && pTag && pTag->AsString() == "keep";
    };
    const auto vecSeen = m_session.m_spRecorder->WaitUntil(IsKeep, 30s);
    ASSERT_TRUE(std::any_of(vecSeen.begin(), vecSeen.end(), IsKeep)) << "the pushed message";
    m_juggler.Advance(CXmppConnectionBase::XMPPPING_TMEOUT);
    // A new ping went out in place of a reconnection.
    EXPECT_TRUE(WaitUntil([&] { return m_spMaster->IsPingOutstanding(); }));
    EXPECT_EQ(m_spMaster->GetState(), connection::STATE_LOGGED_IN);
    EXPECT_EQ(Attempts(), 0u);
}

TEST_F(XmppDrivenPingSandboxTest, LateAnswersAreReportedOnceTheirAverageIsHigh)
{
    SetPings(m_session, "delay", 400);
    for (size_t nCycle = 1; nCycle <= 4 && !m_log.Has("Experiencing high ping"); ++nCycle) {
        NextPing();
        ASSERT_TRUE(WaitUntil([&] { return !m_spMaster->IsPingOutstanding(); })) << nCycle;
    }
    EXPECT_TRUE(m_log.Has("[master] Experiencing high ping.. average "));
    EXPECT_EQ(m_spMaster->GetState(), connection::STATE_LOGGED_IN);
}

// The time-out of a ping the dropped stream never answered belongs to that stream: it neither closes the next one
// nor turns a later explicit disconnect into a reconnection.
TEST_F(XmppDrivenPingSandboxTest, AStreamDroppedDuringAPingLeavesNoTimeOutBehind)
{
    SetPings(m_session, "mute", 0);
    NextPing();
    m_session.m_control.DropStream(m_session.MasterJid(), "");
    ASSERT_TRUE(WaitUntil([&] { return Attempts() == 1 && m_spMaster->IsReconnectionPending(); }));
    SetPings(m_session, "normal", 0);
    m_juggler.Advance(CXmppConnectionBase::XMPPPING_TMEOUT);
    EXPECT_FALSE(m_log.Has("No ping response"));
    m_juggler.Advance(15000 - CXmppConnectionBase::XMPPPING_TMEOUT);
    ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    m_spMaster->Disconnect();
    EXPECT_EQ(m_spMaster->GetState(), connection::STATE_DISCONNECTED);
    EXPECT_FALSE(m_spMaster->IsReconnectionPending());
    EXPECT_EQ(Attempts(), 1u);
}

namespace {

// A master connection of its own whose ping request, once the send thread can see it, is held until the ping went
// out and its answer came: the order of a send thread that was awake already and a quick server.
class CHeldPingRequestConnection : public CXmppGlooxConnection {
public:
    using CXmppGlooxConnection::CXmppGlooxConnection;
    using CXmppConnectionBase::CALL_NEXT_PING;
    using CXmppConnectionBase::HasPendingCall;

    // The next request is held until the round trips number nAnswers.
    void HoldNextRequestUntil(size_t nAnswers, const std::string& strStatusJid)
    {
        m_strStatusJid = strStatusJid;
        m_nHoldUntil = nAnswers;
    }
    bool HeldUntilAnswered() const { return m_bAnsweredWhileHeld; }

protected:
    void OnPingRequested() override
    {
        const size_t nAnswers = m_nHoldUntil.exchange(0);
        if (nAnswers == 0)
            return;
        // A queued message wakes the send thread, as any message sent meanwhile does.
        Send(pokerapi::helpers::CreateAction("heartbeat", CKtvObject()), m_strStatusJid.c_str());
        m_bAnsweredWhileHeld =
            PollFor([&] { return GetRoundTrips().size() >= nAnswers; }) && HasPendingCall(CALL_NEXT_PING);
    }

private:
    std::string m_strStatusJid;
    std::atomic<size_t> m_nHoldUntil{0};
    std::atomic<bool> m_bAnsweredWhileHeld{false};
};

} // namespace

// The next ping that the answer armed while the juggler's request was still on its way out stays due: the cycle
// goes on with a ping five seconds later.
TEST(XmppPingCycleSandboxTest, AnAnswerArrivingBeforeItsRequestReturnsLeavesTheNextPingDue)
{
    CSandboxSession session;
    CTestJuggler juggler;
    auto spMaster = std::make_shared<CHeldPingRequestConnection>(session.m_db->m_tokenData.GetConnectionParams(false),
                                                                 "master", nullptr);
    spMaster->SetCACert(session.m_state.caFile.c_str());
    struct SDestroy {
        std::shared_ptr<CHeldPingRequestConnection> sp;
        ~SDestroy() { sp->Destroy(); }
    } destroy{spMaster};
    ASSERT_TRUE(spMaster->Connect());
    ASSERT_TRUE(PollFor([&] {
        return spMaster->GetState() == connection::STATE_LOGGED_IN && spMaster->GetRoundTrips().size() == 1 &&
               !spMaster->IsPingOutstanding();
    })) << "the login's ping answered";

    spMaster->HoldNextRequestUntil(2, session.m_state.jids.at(pokerapi::JID::STATUS));
    juggler.Advance(CXmppConnectionBase::PING_INTERVAL);
    ASSERT_TRUE(spMaster->HeldUntilAnswered()) << "the held request's ping answered, the next one armed";
    EXPECT_TRUE(spMaster->HasPendingCall(CHeldPingRequestConnection::CALL_NEXT_PING)) << "the next ping dropped";
    EXPECT_FALSE(spMaster->IsPingOutstanding());
    juggler.Advance(CXmppConnectionBase::PING_INTERVAL);
    EXPECT_TRUE(PollFor([&] { return spMaster->GetRoundTrips().size() == 3; })) << "no ping went out again";
}
