/*
 * Drives the connection base through a subclass that has no stream, so its rules can be checked
 * without a server. Tests put the object into a state directly, call the base's methods, and read
 * back return values, pending calls and recorded presences. The plain tests run without a root
 * window, which leaves delayed calls nowhere to wait. The fixture tests start a headless
 * framework, whose root window runs delayed calls on another thread and hands broadcasts to a
 * recorder. Because of that second thread, results there are polled with a time limit or read
 * after a wait longer than the delay under test.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppConnectionBase.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

using namespace ktvpokerlib;
using namespace ktvpokertest;

namespace {

// A complete set that the base accepts. The first test clears one field of it and then expects
// Connect to be refused, so a field that becomes mandatory in the base has to be filled in here
// too.
SXmppConnectionParams ValidParams()
{
    SXmppConnectionParams params;
    params.strUsername = "player1";
    params.strDomain = "localhost";
    params.strServer = "127.0.0.1";
    params.strPassword = "pw";
    params.strConnection = "tls";
    params.strResource = "42";
    params.nPort = 5222;
    return params;
}

// A connection without a stream: records what the base asks of the transport.
class CTestConnection : public CXmppConnectionBase {
public:
    using CXmppConnectionBase::CXmppConnectionBase;
    using CXmppConnectionBase::CALL_NEXT_PING;
    using CXmppConnectionBase::CALL_PING_TIMEOUT;
    using CXmppConnectionBase::CALL_RECONNECTION;
    using CXmppConnectionBase::DropCall;
    using CXmppConnectionBase::HasPendingCall;
    using CXmppConnectionBase::RecordRoundTrip;
    using CXmppConnectionBase::Schedule;
    using CXmppConnectionBase::WriteLog;

    // The count goes up even when CanConnect refuses, so m_nConnects tells how often Connect was
    // called and not how often it succeeded. The delayed-call test uses it to see whether
    // Reconnect has run.
    bool Connect() override
    {
        ++m_nConnects;
        return CanConnect();
    }
    // Nothing ever goes out. The ping tests still expect a round trip to be kept, so that
    // bookkeeping must not depend on a successful send.
    bool Send(const CKtvObject&, const TKtvString<char>&) override { return false; }
    void SetCheckCertificate(bool) override {}
    void SetCACert(const TKtvString<char>&) override {}
    // Stores the sign and the address as one string: true with "localhost" becomes "+localhost".
    // The presence test reads the vector without the lock, relying on OnConnect having sent
    // everything by the time it returns.
    bool SendPresence(bool bAvailable, const TKtvString<char>& strJID) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecPresences.push_back((bAvailable ? "+" : "-") + strJID);
        return true;
    }
    // Assigns the state and nothing more, so no broadcast follows and a test that wants one calls
    // BroadcastState itself.
    void SetState(connection::eState eState) { m_eState = eState; }
    void SetReason(connection::eDisconnectionReason eReason) { m_eReason = eReason; }
    void SetCounter(uint32_t n) { m_nReconnectionCounter = n; }

    // Atomic because Reconnect gets here on the root window's thread while the test polls the
    // value on its own.
    std::atomic<int> m_nConnects{0};
    std::mutex m_mutex;
    std::vector<std::string> m_vecPresences;
};

// Copies each line into a string, so the text need not outlive the call. There is no lock: use it
// only where the lines are written on the test's own thread.
class CCollectingLog : public libzarn::ILibZarneloExternalLog {
public:
    void WriteToLog(const char* pszText) override { m_vecLines.emplace_back(pszText); }
    std::vector<std::string> m_vecLines;
};

// The null last argument makes this a primary connection; passing a master there makes IsSecondary
// return true. Ownership is shared, so a test can let the connection go while one of its delayed
// calls is still pending.
std::shared_ptr<CTestConnection> MakeMaster(const SXmppConnectionParams& params = ValidParams())
{
    return std::make_shared<CTestConnection>(params, "master", nullptr);
}

// Both connections write to the same log. The single line expected at the end therefore also shows
// that the one without a resource stayed silent, and its prefix is the id given by MakeMaster.
TEST(XmppConnectionBaseTest, InvalidParametersKeepTheConnectionInert)
{
    SXmppConnectionParams params = ValidParams();
    params.strResource.clear(); // no "sessionid" in the token
    auto spConnection = MakeMaster(params);
    CCollectingLog log;
    spConnection->SetExternalLogger(&log);
    EXPECT_FALSE(spConnection->Connect());
    spConnection->WriteLog("connecting");
    EXPECT_TRUE(log.m_vecLines.empty());

    auto spValid = MakeMaster();
    spValid->SetExternalLogger(&log);
    spValid->WriteLog("connecting");
    EXPECT_EQ(log.m_vecLines, std::vector<std::string>{"[master] connecting"});
}

TEST(XmppConnectionBaseTest, CanConnectOnlyWhenDisconnectedOrReconnecting)
{
    auto spConnection = MakeMaster();
    // Each state is forced onto the same object, so the cases need no legal path from one state to
    // the next. Connecting is refused while a stream is being set up or already exists.
    const std::pair<connection::eState, bool> aCases[] = {
        {connection::STATE_DISCONNECTED, true}, {connection::STATE_CONNECTING, false},
        {connection::STATE_CONNECTED, false},   {connection::STATE_LOGGED_IN, false},
        {connection::STATE_RECONNECTING, true},
    };
    for (const auto& [eState, bCan] : aCases) {
        spConnection->SetState(eState);
        EXPECT_EQ(spConnection->CanConnect(), bCan) << int(eState);
    }
}

// The return value tells the caller whose Destroy took effect: true for the first, false for a
// repeat. The user-disconnect flag goes up with it, although Disconnect was not called here.
TEST(XmppConnectionBaseTest, DestroyOnlyOnceAndDisconnects)
{
    auto spConnection = MakeMaster();
    EXPECT_FALSE(spConnection->IsUserDisconnect());
    EXPECT_TRUE(spConnection->Destroy());
    EXPECT_TRUE(spConnection->IsDestroyed());
    EXPECT_TRUE(spConnection->IsUserDisconnect());
    EXPECT_FALSE(spConnection->Destroy());
}

// The list is newest first and holds five entries. After six values the 10 has dropped out, and
// (60 + 50 + 40 + 30 + 20) / 5 gives 40. With no entries the average is 0, so the empty list must
// not reach the division.
TEST(XmppConnectionBaseTest, KeepsTheNewestFiveRoundTripsAndAveragesThemIn32Bits)
{
    auto spConnection = MakeMaster();
    EXPECT_EQ(spConnection->GetAveragePing(), 0);
    for (uint16_t n : {10, 20, 30, 40, 50, 60})
        spConnection->RecordRoundTrip(n);
    EXPECT_EQ(spConnection->GetRoundTrips(), (std::deque<uint16_t>{60, 50, 40, 30, 20}));
    EXPECT_EQ(spConnection->GetAveragePing(), 40);
    // Each sample fits in 16 bits but the sum of five, 300000, does not. Added up in 16 bits it
    // would wrap to 37856 and give an average of 7571.
    for (int i = 0; i < 5; ++i)
        spConnection->RecordRoundTrip(60000);
    EXPECT_EQ(spConnection->GetAveragePing(), 60000);
    // The sum is now 240001, and the integer division drops the remainder.
    spConnection->RecordRoundTrip(1);
    EXPECT_EQ(spConnection->GetAveragePing(), 48000); // (1 + 4 * 60000) / 5
}

// The pong follows its ping at once, so the trip has to be short; a large value would mean it was
// measured from some other start. Delayed calls need the root window's juggler, so without one the
// next ping is simply not pending.
TEST(XmppConnectionBaseTest, WithoutARootWindowAPongRecordsButSchedulesNothing)
{
    auto spConnection = MakeMaster();
    spConnection->Ping(CKtvVariant());
    spConnection->Pong();
    EXPECT_EQ(spConnection->GetRoundTrips().size(), 1u);
    EXPECT_LT(spConnection->GetRoundTrips().front(), 1000);
    EXPECT_FALSE(spConnection->HasPendingCall(CTestConnection::CALL_NEXT_PING));
}

// The address added twice is greeted twice: the list keeps duplicates and the order of adding.
TEST(XmppConnectionBaseTest, AutoPresenceGoesToEveryJidInOrderOnEachLogin)
{
    auto spConnection = MakeMaster();
    spConnection->AddAutoPresence("localhost");
    spConnection->AddAutoPresence("status@game.localhost");
    spConnection->AddAutoPresence("localhost");
    // A value other than zero, so that the reset done by OnConnect can be seen.
    spConnection->SetCounter(7);
    spConnection->OnConnect();
    EXPECT_EQ(spConnection->GetReconnectionCounter(), 0u);
    EXPECT_EQ(spConnection->m_vecPresences,
              (std::vector<std::string>{"+localhost", "+status@game.localhost", "+localhost"}));
}

// The parts that need the framework: the juggler of the root window, the broadcasts, the application's events.
class XmppConnectionBaseFrameworkTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test touches the root window
    // of a framework that did not start.
    void SetUp() override
    {
        ASSERT_TRUE(m_framework.IsUp());
        m_spRecorder = std::make_shared<CMessageRecorder>();
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }

    // Declared first and so destroyed last: the fixture lets go of its recorder, and each test of
    // its local connections, while the framework is still up.
    CHeadlessFramework m_framework;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
};

TEST_F(XmppConnectionBaseFrameworkTest, BroadcastsItsStateUnderItsOwnId)
{
    auto spMaster = MakeMaster();
    auto spMonitor = std::make_shared<CTestConnection>(ValidParams(), "monitor", spMaster);
    EXPECT_FALSE(spMaster->IsSecondary());
    EXPECT_TRUE(spMonitor->IsSecondary());
    // The two connections get different states, and only the monitor gets a reason. A broadcast
    // under the wrong id or with the other's values would show up, and the master's 0 is the
    // reason it started with.
    spMaster->SetState(connection::STATE_LOGGED_IN);
    spMaster->BroadcastState(false);
    spMonitor->SetState(connection::STATE_RECONNECTING);
    spMonitor->SetReason(connection::REASON_CONFLICT);
    spMonitor->BroadcastState(false);
    const auto vecMaster = m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, 1);
    const auto vecMonitor = m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MONITOR_CONNECTION_STATE, 1);
    ASSERT_EQ(vecMaster.size(), 1u);
    ASSERT_EQ(vecMonitor.size(), 1u);
    EXPECT_EQ(vecMaster[0].payload.GetFromMap("state")->AsInt(), 3);
    EXPECT_EQ(vecMaster[0].payload.GetFromMap("disconnectionReason")->AsInt(), 0);
    EXPECT_EQ(vecMonitor[0].payload.GetFromMap("state")->AsInt(), 4);
    EXPECT_EQ(vecMonitor[0].payload.GetFromMap("disconnectionReason")->AsInt(), 3);
    // The payload holds the state, the reason and the serial, and nothing else.
    EXPECT_EQ(vecMonitor[0].payload.GetSize(), 3u);
    // Each connection's broadcasts carry its own serial.
    EXPECT_EQ(vecMaster[0].payload.GetFromMap("connectionSerial")->AsUInt64(), spMaster->GetConnectionSerial());
    EXPECT_EQ(vecMonitor[0].payload.GetFromMap("connectionSerial")->AsUInt64(), spMonitor->GetConnectionSerial());
    EXPECT_NE(spMaster->GetConnectionSerial(), spMonitor->GetConnectionSerial());

    // Once destroyed only a forced broadcast goes out.
    m_spRecorder->Clear();
    spMaster->Destroy();
    spMaster->BroadcastState(false);
    spMaster->BroadcastState(true);
    // Asking for two messages makes the recorder wait out the 300 ms, so an unwanted second one
    // has time to arrive. The recorder was cleared before Destroy, so a broadcast made by Destroy
    // itself would be counted as well.
    EXPECT_EQ(m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, 2, std::chrono::milliseconds(300)).size(), 1u);
}

TEST_F(XmppConnectionBaseFrameworkTest, APongSchedulesTheNextPingAndDisconnectDropsEveryCall)
{
    auto spConnection = MakeMaster();
    spConnection->Ping(CKtvVariant());
    spConnection->Pong();
    EXPECT_TRUE(spConnection->HasPendingCall(CTestConnection::CALL_NEXT_PING));
    // With a delay of 60000 ms the call cannot come due during the test. If it is no longer
    // pending after Disconnect, it was dropped and did not run.
    spConnection->Schedule(CTestConnection::CALL_RECONNECTION, &CXmppConnectionBase::Reconnect, 60000);
    EXPECT_TRUE(spConnection->HasPendingCall(CTestConnection::CALL_RECONNECTION));
    spConnection->Disconnect();
    EXPECT_FALSE(spConnection->HasPendingCall(CTestConnection::CALL_NEXT_PING));
    EXPECT_FALSE(spConnection->HasPendingCall(CTestConnection::CALL_RECONNECTION));
    EXPECT_TRUE(spConnection->IsUserDisconnect());
}

// The answer arrives on the receive thread while another thread watches: once the answer shows (its time-out gone
// or its round trip kept), the next ping is already due.
TEST_F(XmppConnectionBaseFrameworkTest, AnAnswerShowsOnlyOnceTheNextPingIsDue)
{
    auto spConnection = MakeMaster();
    // The rounds run in lockstep. nSent tells the watcher that a ping and its time-out are in
    // place, nSeen lets the receiver start the next round, and only Pong races with the watcher's
    // loop.
    std::atomic<int> nSent{0};
    std::atomic<int> nSeen{0};
    std::atomic<int> nEarly{0};
    std::thread receiver([&] {
        for (int nRound = 1; nRound <= 300; ++nRound) {
            spConnection->Ping(CKtvVariant());
            // Gives the watcher a time-out whose removal it can observe, set too far ahead to fire
            // by itself.
            spConnection->Schedule(CTestConnection::CALL_PING_TIMEOUT, &CXmppConnectionBase::OnPingTimedOut, 60000);
            nSent.store(nRound);
            spConnection->Pong();
            while (nSeen.load() != nRound)
                std::this_thread::yield();
        }
    });
    for (int nRound = 1; nRound <= 300; ++nRound) {
        while (nSent.load() != nRound)
            std::this_thread::yield();
        // The size grows only until five round trips are kept. From then on, or when Pong has
        // already run before this read, the loop below ends by the time-out disappearing.
        const size_t nBefore = spConnection->GetRoundTrips().size();
        while (spConnection->HasPendingCall(CTestConnection::CALL_PING_TIMEOUT) &&
               spConnection->GetRoundTrips().size() == nBefore)
            std::this_thread::yield();
        // Counted and not asserted, so the loop runs to its end. Leaving early would strand the
        // receiver waiting for nSeen, and destroying a thread that was not joined ends the
        // program.
        nEarly += spConnection->HasPendingCall(CTestConnection::CALL_NEXT_PING) ? 0 : 1;
        nSeen.store(nRound);
    }
    receiver.join();
    EXPECT_EQ(nEarly.load(), 0) << "rounds whose answer showed before the next ping was due";
}

TEST_F(XmppConnectionBaseFrameworkTest, ADelayedCallRunsOnTheJugglerAndADroppedOneNever)
{
    auto spConnection = MakeMaster();
    spConnection->Schedule(CTestConnection::CALL_RECONNECTION, &CXmppConnectionBase::Reconnect, 20);
    // The limit only keeps a failure from hanging the test; normally the loop ends soon after the
    // 20 ms delay.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (spConnection->m_nConnects == 0 && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(spConnection->m_nConnects, 1);

    spConnection->Schedule(CTestConnection::CALL_RECONNECTION, &CXmppConnectionBase::Reconnect, 100);
    spConnection->DropCall(CTestConnection::CALL_RECONNECTION);
    // A call replaced in its slot is cancelled too.
    spConnection->Schedule(CTestConnection::CALL_NEXT_PING, &CXmppConnectionBase::Reconnect, 100);
    spConnection->Schedule(CTestConnection::CALL_NEXT_PING, &CXmppConnectionBase::OnPingTimedOut, 100);
    // Four times the delay, so a dropped or replaced Reconnect that survived would have raised the
    // count by now. The replacement itself may run in this time and must not connect either.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(spConnection->m_nConnects, 1);

    // A call still pending when its connection goes finds nothing to call.
    spConnection->Schedule(CTestConnection::CALL_RECONNECTION, &CXmppConnectionBase::Reconnect, 50);
    // Gives up the test's only reference before the 50 ms are over. No expectation follows: the
    // test passes if the call comes due during the sleep without touching the connection that is
    // gone.
    spConnection.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST_F(XmppConnectionBaseFrameworkTest, PauseDisconnectsAndResumeClearsThePause)
{
    auto spConnection = MakeMaster();
    // Leaves a next ping pending, so that going into the background has something to drop.
    spConnection->Ping(CKtvVariant());
    spConnection->Pong();
    // Nothing is called on the connection itself: it has to hear of the application's events on
    // its own.
    CHeadlessFramework::EnterBackground();
    EXPECT_TRUE(spConnection->IsPaused());
    EXPECT_TRUE(spConnection->IsUserDisconnect());
    EXPECT_FALSE(spConnection->HasPendingCall(CTestConnection::CALL_NEXT_PING));
    CHeadlessFramework::EnterForeground();
    EXPECT_FALSE(spConnection->IsPaused());
}

} // namespace
