// The long reconnection runs with the delayed calls on a juggler the test advances: the master's twenty-one
// attempts and its give-up, the two attempts left after a certificate failure, the monitor's back-off, a dropped
// stream logged in again after fifteen seconds (also with senders on other threads), the heartbeat's interval, the
// monitor's wait for its master, and a pause and resume of the application. The streams are real ones,
// to the sandbox or to a loopback port that refuses them.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/tests/services/xmpp/support/CClosedPort.h"
#include "pokerlib/tests/services/xmpp/support/CMasterStandIn.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"

using namespace ktvpokerlib;
using namespace ktvpokertest;
using namespace std::chrono_literals;

namespace {

// Polls in real time, not on the juggler's clock, because the connections work on real sockets
// while only their delayed calls follow the test. The timeout is therefore wall time.
bool PollUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 15s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return fnDone();
}

// A missing key gives -1, so the comparison in the test fails with a readable number instead of a
// null pointer being followed.
long long Field(const CMessageRecorder::SMessage& message, const char* pszKey)
{
    const CKtvVariant* pValue = message.payload.GetFromMap(pszKey);
    return pValue ? pValue->AsInt64() : -1;
}

// Turns state messages into (state, reason) pairs in recorded order. A session that ended by
// giving up, for example, ends with {0, 1}, {0, 0}.
std::vector<std::pair<long long, long long>> States(const std::vector<CMessageRecorder::SMessage>& vecMessages)
{
    std::vector<std::pair<long long, long long>> vec;
    for (const auto& message : vecMessages)
        vec.emplace_back(Field(message, "state"), Field(message, "disconnectionReason"));
    return vec;
}

// Asks for zero messages and zero waiting time, so it is a snapshot of what has been recorded
// since the last Clear.
size_t Count(CSandboxSession& session, int nId)
{
    return session.m_spRecorder->WaitFor(nId, 0, 0ms).size();
}

// The manager's false slot is the master, true the monitor. The cast gives null if there is no
// such connection, which is why callers assert the result before use.
std::shared_ptr<CXmppGlooxConnection> Master(CSandboxSession& session)
{
    return std::dynamic_pointer_cast<CXmppGlooxConnection>(session.m_manager.GetConnection(false));
}

// Waits for the announcement of attempt n of the master and for its call to be due.
void ExpectAttempt(CSandboxSession& session, CXmppGlooxConnection& master, long long n)
{
    // The recorder counts from its last Clear, so n is the number of announcements since then, not
    // since the login.
    const auto vecAttempts = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT,
                                                           static_cast<size_t>(n));
    // A fatal assertion in this helper leaves the helper and not the test. A caller that loops has
    // to look at HasFatalFailure itself.
    ASSERT_GE(vecAttempts.size(), static_cast<size_t>(n));
    // The last announcement must be number n. As the juggler stands still here, a higher number
    // would mean that an attempt ran without its delay.
    EXPECT_EQ(Field(vecAttempts.back(), "currentAttempt"), n);
    EXPECT_EQ(Field(vecAttempts.back(), "maxAttempts"), 20);
    // The announcement alone is not enough: callers advance the juggler right after this, and time
    // advanced before the delayed call is registered would not count towards it.
    ASSERT_TRUE(PollUntil([&] {
        return master.IsReconnectionPending() && master.GetState() == connection::STATE_RECONNECTING;
    })) << "attempt " << n;
}

// After the last attempt failed: state 0 with reason 1, then the failure's own reason, never a login, and no
// attempt after nAttempts. The pair is waited for as the last two states: the test starts each attempt the moment
// it is due, so the attempt before may still be reporting its own end and show a passing state 0.
void ExpectGiveUp(CSandboxSession& session, CXmppGlooxConnection& master, CTestJuggler& juggler, size_t nAttempts)
{
    // The result is dropped on purpose. If the pair does not arrive in time, the assertions below
    // report what was recorded instead.
    session.m_spRecorder->WaitUntilAll([](const std::vector<CMessageRecorder::SMessage>& vecMessages) {
        std::vector<CMessageRecorder::SMessage> vecStates;
        for (const auto& message : vecMessages) {
            if (message.id == ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE)
                vecStates.push_back(message);
        }
        const auto vecPairs = States(vecStates);
        // The size test has to come first: with fewer than two states, size() - 2 would wrap
        // around and index far outside the vector.
        return vecPairs.size() >= 2 && vecPairs[vecPairs.size() - 2] == std::make_pair(0LL, 1LL) &&
               vecPairs.back() == std::make_pair(0LL, 0LL);
    });
    const auto vecPairs = States(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, 0, 0ms));
    ASSERT_GE(vecPairs.size(), 2u);
    EXPECT_EQ(vecPairs[vecPairs.size() - 2], std::make_pair(0LL, 1LL));
    EXPECT_EQ(vecPairs.back(), std::make_pair(0LL, 0LL));
    // Looks at the whole history and not just its end, so a login that was lost again later would
    // be noticed too.
    for (const auto& pair : vecPairs)
        EXPECT_NE(pair.first, connection::STATE_LOGGED_IN);
    // The session's end is announced with reason 1; a passing state 0 before it may have been announced too.
    const auto vecEnds = session.m_spRecorder->WaitUntil([](const CMessageRecorder::SMessage& message) {
        return message.id == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED &&
               message.payload.AsInt64() == connection::REASON_USER_DISCONNECTED;
    });
    // The wait can also return because its time ran out, so the list is searched again for the
    // message that was waited for.
    EXPECT_TRUE(std::any_of(vecEnds.begin(), vecEnds.end(), [](const CMessageRecorder::SMessage& message) {
        return message.id == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED &&
               message.payload.AsInt64() == connection::REASON_USER_DISCONNECTED;
    }));
    EXPECT_FALSE(master.IsReconnectionPending());
    EXPECT_EQ(master.GetReconnectionCounter(), 0u);
    // Ten minutes are forty periods of fifteen seconds, so a delayed call left behind by the
    // give-up would come due here.
    juggler.Advance(600000);
    // An attempt started by that advance would report from its own work, so it gets a little real
    // time before the count is taken.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Count(session, ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT), nAttempts);
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 1, 0ms).empty());
}

TEST(XmppReconnectionSandboxTest, TheMasterMakesTwentyOneAttemptsAtARefusingPortAndGivesUp)
{
    // Declared before the session, so it is destroyed after it and the port number stays reserved
    // while the connection is still trying.
    CClosedPort port;
    ASSERT_NE(port.Port(), 0);
    CSandboxSession session;
    CTestJuggler juggler;
    // The port has to be in place before Login, which builds the connection from these parameters.
    session.SetXmppParameter("port", port.Port());
    // Without the monitor, the juggler and the recorder carry only the master's delayed calls and
    // messages.
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    std::shared_ptr<CXmppGlooxConnection> spMaster = Master(session);
    ASSERT_TRUE(spMaster);
    // The announced number runs one past the announced maximum: attempt 21 is still made although
    // maxAttempts says 20. The whole run covers 21 x 15 s = 315 s of juggler time.
    for (long long n = 1; n <= 21; ++n) {
        ExpectAttempt(session, *spMaster, n);
        // Stops at the first broken attempt. Otherwise the remaining rounds would each wait for
        // their time-outs and bury the real failure.
        if (HasFatalFailure())
            return;
        // Splitting the delay into 14999 ms and 1 ms pins it from both sides: the call is still
        // pending just before fifteen seconds and runs at exactly fifteen.
        juggler.Advance(14999);
        EXPECT_TRUE(spMaster->IsReconnectionPending()) << "attempt " << n << " came before 15 s";
        juggler.Advance(1);
    }
    ExpectGiveUp(session, *spMaster, juggler, 21);
}

// A certificate the client cannot trust is a fatal error: it is announced as attempt 20 of 20 at once, 21 after
// fifteen seconds, and fifteen seconds later the master gives up without ever logging in.
class XmppCertificateGiveUpSandboxTest : public ::testing::TestWithParam<const char*> {};

// The parameter is a key into the sandbox's table of domains, and at() throws if the sandbox does
// not offer that domain.
TEST_P(XmppCertificateGiveUpSandboxTest, LeavesExactlyTwoMoreAttempts)
{
    CSandboxSession session;
    CTestJuggler juggler;
    session.SetMasterDomain(session.m_state.domains.at(GetParam()));
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    std::shared_ptr<CXmppGlooxConnection> spMaster = Master(session);
    ASSERT_TRUE(spMaster);
    const auto vecFirst = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1);
    // Exactly one announcement, and it already carries number 20: the counter jumped there instead
    // of starting at 1 as it does for a refused port.
    ASSERT_EQ(vecFirst.size(), 1u);
    EXPECT_EQ(Field(vecFirst[0], "currentAttempt"), 20);
    ASSERT_TRUE(PollUntil([&] { return spMaster->IsReconnectionPending(); }));
    juggler.Advance(15000);
    const auto vecSecond = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 2);
    ASSERT_EQ(vecSecond.size(), 2u);
    EXPECT_EQ(Field(vecSecond[1], "currentAttempt"), 21);
    ASSERT_TRUE(PollUntil([&] { return spMaster->IsReconnectionPending(); }));
    // Starts attempt 21. Its failure is the last one, so from here no further delayed call is
    // expected.
    juggler.Advance(15000);
    ExpectGiveUp(session, *spMaster, juggler, 2);
}

// The generator names each case after its domain key, so a failing run shows "untrusted" or
// "expired" instead of an index.
INSTANTIATE_TEST_SUITE_P(Certificates, XmppCertificateGiveUpSandboxTest, ::testing::Values("untrusted", "expired"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(XmppReconnectionSandboxTest, APlainCloseIsLoggedInAgainAfterFifteenSeconds)
{
    CSandboxSession session;
    CTestJuggler juggler;
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    std::shared_ptr<CXmppGlooxConnection> spMaster = Master(session);
    ASSERT_TRUE(spMaster);
    // The login's ping is answered before the stream goes, so no time-out is due on the juggler.
    ASSERT_TRUE(PollUntil([&] { return !spMaster->GetRoundTrips().empty(); }));
    // The baseline for the last check. The presences of the first login are counted before the
    // drop, so that those of the second can be told apart by number.
    const size_t nPresences =
        session.m_control.GameRequests({{"from", session.MasterJid()}, {"kind", "presence"}}, 4, 10s).size();

    session.m_control.DropStream(session.MasterJid(), "");
    // The count starts at 1 because a successful login leaves no earlier failures in the counter.
    ExpectAttempt(session, *spMaster, 1);
    juggler.Advance(14999);
    EXPECT_TRUE(spMaster->IsReconnectionPending());
    EXPECT_EQ(spMaster->GetState(), connection::STATE_RECONNECTING);
    juggler.Advance(1);
    // The juggler only starts the attempt. Connecting, TLS and login then take real time, so the
    // state is waited for.
    EXPECT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    EXPECT_EQ(spMaster->GetReconnectionCounter(), 0u);
    // Two login messages in total, one from the first login and one from the reconnection.
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 2).size(), 2u);
    // A drop that is being repaired is not reported as the end of the session; that message is
    // expected only when the master gives up.
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, 0ms).empty());
    // The new stream announced itself again to every service.
    EXPECT_GE(session.m_control
                  .GameRequests({{"from", session.MasterJid()}, {"kind", "presence"}}, 2 * nPresences, 10s)
                  .size(),
              2 * nPresences);
}

TEST(XmppReconnectionSandboxTest, SendsFromSeveralThreadsWhileTheStreamIsDroppedAndLoggedInAgain)
{
    CSandboxSession session;
    CTestJuggler juggler;
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    std::shared_ptr<CXmppGlooxConnection> spMaster = Master(session);
    ASSERT_TRUE(spMaster);
    ASSERT_TRUE(PollUntil([&] { return !spMaster->GetRoundTrips().empty(); }));
    // Read by four threads while this one writes it, hence atomic.
    std::atomic<bool> bRun{true};
    std::vector<std::thread> vecSenders;
    for (int i = 0; i < 4; ++i) {
        // The lambda captures by reference, so the threads have to be joined before the session
        // and the flag go out of scope.
        vecSenders.emplace_back([&] {
            while (bRun) {
                // The result is ignored because a send may well fail while the stream is down.
                // What matters here is that sending and reading the state run alongside the
                // reconnection.
                session.m_manager.SendMsg(pokerapi::helpers::CreateAction("tsanload", CKtvObject()), "statusjid",
                                          false);
                session.m_manager.GetConnectionState(false);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    // The second round shows that the stream made by a reconnection can itself be dropped and
    // replaced.
    for (int nRound = 1; nRound <= 2; ++nRound) {
        // Each login starts the count again.
        session.m_spRecorder->Clear();
        session.m_control.DropStream(session.MasterJid(), "");
        ExpectAttempt(session, *spMaster, 1);
        juggler.Advance(15000);
        EXPECT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
        // The next round advances fifteen seconds in one step, so a ping still unanswered could
        // time out in the middle of it.
        ASSERT_TRUE(PollUntil([&] { return !spMaster->IsPingOutstanding(); }));
    }
    // The senders are still running at this point, so the logout also has to cope with sends
    // arriving while the connection is taken down.
    session.m_manager.Logout(nullptr, true);
    bRun = false;
    for (auto& thread : vecSenders)
        thread.join();
    // One action is enough: how many of the sends fell into a gap between two streams differs from
    // run to run.
    EXPECT_GE(session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "tsanload"}}, 1, 5s).size(),
              1u);
}

TEST(XmppReconnectionSandboxTest, TheHeartbeatGoesAtLoginAndThenAtTheTokensInterval)
{
    CSandboxSession session;
    CTestJuggler juggler;
    // The value is in seconds: 30 here becomes the 30000 ms advanced below. The changed token has
    // to be stored before Login for the connection to see it.
    session.m_token.SetParameter("heartbeat", 30);
    session.m_db->m_tokenData.SetToken(session.m_token);
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    std::shared_ptr<CXmppGlooxConnection> spMaster = Master(session);
    ASSERT_TRUE(spMaster);
    const ktvsandbox::CSandboxControl::Filters heartbeats{{"from", session.MasterJid()}, {"action", "heartbeat"}};
    // The juggler has not moved yet, so this first heartbeat comes from the login itself and not
    // from the interval.
    ASSERT_EQ(session.m_control.GameRequests(heartbeats, 1, 10s).size(), 1u);
    ASSERT_TRUE(PollUntil([&] { return !spMaster->GetRoundTrips().empty() && !spMaster->IsPingOutstanding(); }));
    juggler.Advance(29999);
    // Asks for two heartbeats but accepts that only one has come by the end of 300 ms, which shows
    // that the second was not sent early.
    EXPECT_EQ(session.m_control.GameRequests(heartbeats, 2, 300ms).size(), 1u);
    // The ping that went out meanwhile is answered before the juggler moves on.
    ASSERT_TRUE(PollUntil([&] { return !spMaster->IsPingOutstanding(); }));
    juggler.Advance(1);
    EXPECT_EQ(session.m_control.GameRequests(heartbeats, 2, 10s).size(), 2u);
}

// A monitor connection made as the manager makes it, with a master the test controls.
std::shared_ptr<CXmppGlooxConnection> MakeMonitor(CSandboxSession& session,
                                                  const std::shared_ptr<CMasterStandIn>& spMaster)
{
    const SXmppConnectionParams params = session.m_db->m_tokenData.GetConnectionParams(true);
    auto spMonitor = std::make_shared<CXmppGlooxConnection>(params, "monitor", spMaster);
    // Makes the sandbox's own certificate authority known to the client, so that an ordinary TLS
    // login can succeed.
    spMonitor->SetCACert(session.m_state.caFile.c_str());
    spMonitor->AddAutoPresence(params.strDomain);
    spMonitor->AddAutoPresence(session.m_state.jids.at("monitorjid").c_str());
    return spMonitor;
}

// Destroys the monitor however the test ends, also when an ASSERT returns early. The tests declare
// it after the session and the master, so it goes before they do.
struct SMonitorRun {
    std::shared_ptr<CXmppGlooxConnection> spMonitor;
    ~SMonitorRun()
    {
        if (spMonitor)
            spMonitor->Destroy();
    }
};

TEST(XmppReconnectionSandboxTest, TheMonitorBacksOffFromOneToSixtyFourSecondsThenRetriesEveryThreeMinutes)
{
    CClosedPort port;
    ASSERT_NE(port.Port(), 0);
    CSandboxSession session;
    CTestJuggler juggler;
    session.SetXmppParameter("mport", port.Port());
    auto spMaster = std::make_shared<CMasterStandIn>();
    SMonitorRun run{MakeMonitor(session, spMaster)};
    CXmppGlooxConnection& monitor = *run.spMonitor;
    ASSERT_TRUE(monitor.Connect());

    // The first seven delays double, 1000 ms x 2^i: i = 0 gives 1 s and i = 6 gives 64 s. After
    // that the delay stays at three minutes.
    const long long aDelays[] = {1000, 2000, 4000, 8000, 16000, 32000, 64000, 180000, 180000};
    for (size_t i = 0; i < std::size(aDelays); ++i) {
        // The counter follows the failures from 1 to 7 and then stays at 8, so i = 7 and i = 8
        // both expect 8.
        const uint32_t nCounter = i < 7 ? static_cast<uint32_t>(i + 1) : 8u;
        // The started message belongs to the three-minute retries: none up to i = 6, one at i = 7,
        // two at i = 8.
        const size_t nStarted = i < 7 ? 0 : i - 6;
        // The started count is part of the condition because the counter alone, fixed at 8, cannot
        // tell the eighth failure from the ninth.
        ASSERT_TRUE(PollUntil([&] {
            return monitor.IsReconnectionPending() && monitor.GetReconnectionCounter() == nCounter &&
                   Count(session, ZRM_KTVPOKERLIB_XMPP_RECONNECTION_STARTED) == nStarted;
        })) << "failure " << i + 1;
        EXPECT_EQ(monitor.GetState(), connection::STATE_RECONNECTING);
        juggler.Advance(aDelays[i] - 1);
        EXPECT_TRUE(monitor.IsReconnectionPending()) << "retried before " << aDelays[i] << " ms";
        juggler.Advance(1);
    }
    // The ninth delay has just run out. The retry it started fails as well, and that failure
    // brings the third started message.
    ASSERT_TRUE(PollUntil([&] { return Count(session, ZRM_KTVPOKERLIB_XMPP_RECONNECTION_STARTED) == 3; }));
    // Numbered attempts are announced for the master; the monitor's retries must not show up among
    // them.
    EXPECT_EQ(Count(session, ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT), 0u);
}

TEST(XmppReconnectionSandboxTest, ACertificateFailureSendsTheMonitorStraightToThreeMinuteRetries)
{
    CSandboxSession session;
    CTestJuggler juggler;
    session.SetXmppParameter("mdomain", TKtvString<char>(session.m_state.domains.at("untrusted")));
    auto spMaster = std::make_shared<CMasterStandIn>();
    SMonitorRun run{MakeMonitor(session, spMaster)};
    CXmppGlooxConnection& monitor = *run.spMonitor;
    ASSERT_TRUE(monitor.Connect());
    for (size_t nStarted = 1; nStarted <= 2; ++nStarted) {
        ASSERT_TRUE(PollUntil([&] {
            return monitor.IsReconnectionPending() &&
                   Count(session, ZRM_KTVPOKERLIB_XMPP_RECONNECTION_STARTED) == nStarted;
        }));
        // The very first failure already puts the counter at 8, the value a refused port reaches
        // after eight failures, so the short delays are skipped.
        EXPECT_EQ(monitor.GetReconnectionCounter(), 8u);
        juggler.Advance(179999);
        EXPECT_TRUE(monitor.IsReconnectionPending());
        juggler.Advance(1);
    }
    EXPECT_EQ(Count(session, ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT), 0u);
}

TEST(XmppReconnectionSandboxTest, AMonitorRetryThatFindsItsMasterDownEndsWithoutConnecting)
{
    CClosedPort port;
    ASSERT_NE(port.Port(), 0);
    CSandboxSession session;
    CTestJuggler juggler;
    session.SetXmppParameter("mport", port.Port());
    auto spMaster = std::make_shared<CMasterStandIn>();
    SMonitorRun run{MakeMonitor(session, spMaster)};
    CXmppGlooxConnection& monitor = *run.spMonitor;
    ASSERT_TRUE(monitor.Connect());
    ASSERT_TRUE(PollUntil([&] { return monitor.IsReconnectionPending(); }));
    // The master goes down after the retry has been scheduled, so the retry itself has to notice
    // it when it comes due.
    spMaster->m_eState = connection::STATE_DISCONNECTED;
    juggler.Advance(1000);
    // Read without polling: the due call runs within Advance, and with the master down there is no
    // stream to wait for.
    EXPECT_EQ(monitor.GetState(), connection::STATE_DISCONNECTED);
    EXPECT_EQ(monitor.GetDisconnectionReason(), connection::REASON_UNKNOWN_ERROR);
    EXPECT_EQ(monitor.GetReconnectionCounter(), 0u);
    // As long as the longest delay the monitor uses, so a retry scheduled by mistake would be due
    // by now.
    juggler.Advance(180000);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(monitor.IsReconnectionPending());
    const auto vecStates = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MONITOR_CONNECTION_STATE, 2);
    // The failed connection and the ended retry give one state each, and the wait for the master
    // adds none.
    ASSERT_EQ(vecStates.size(), 2u);
    EXPECT_EQ(States(vecStates).back(), std::make_pair(0LL, 8LL));
}

TEST(XmppReconnectionSandboxTest, TheMonitorWaitsForItsMasterAndLogsInOnceTheMasterIsUp)
{
    CSandboxSession session;
    auto spMaster = std::make_shared<CMasterStandIn>();
    spMaster->m_eState = connection::STATE_RECONNECTING;
    SMonitorRun run{MakeMonitor(session, spMaster)};
    CXmppGlooxConnection& monitor = *run.spMonitor;
    // Connect succeeds although nothing is opened yet: it means that the monitor has begun to
    // wait, not that it is connected.
    ASSERT_TRUE(monitor.Connect());
    // While the master is away the monitor opens no stream: the server hears nothing from it.
    EXPECT_TRUE(session.m_control.GameRequests({{"from", session.MonitorJid()}}, 1, 300ms).empty());
    EXPECT_EQ(monitor.GetState(), connection::STATE_DISCONNECTED);
    // For a monitor without SetAwaitMastersLogin a connected master is enough; it need not be
    // logged in.
    spMaster->m_eState = connection::STATE_CONNECTED;
    EXPECT_TRUE(PollUntil([&] { return monitor.GetState() == connection::STATE_LOGGED_IN; }));
    const auto vecPresences =
        session.m_control.GameRequests({{"from", session.MonitorJid()}, {"kind", "presence"}}, 1, 10s);
    ASSERT_EQ(vecPresences.size(), 1u);
    EXPECT_EQ(vecPresences[0].to, session.m_state.jids.at("monitorjid"));
}

// The manager's monitor: its TLS and SASL login wait for the master's login, so they never run beside it.
TEST(XmppReconnectionSandboxTest, AMonitorSetToAwaitItsMastersLoginOpensNoStreamWhileTheMasterIsOnlyConnected)
{
    CSandboxSession session;
    auto spMaster = std::make_shared<CMasterStandIn>();
    spMaster->m_eState = connection::STATE_CONNECTED;
    SMonitorRun run{MakeMonitor(session, spMaster)};
    CXmppGlooxConnection& monitor = *run.spMonitor;
    // Set before Connect, so the wait begins with the stricter condition. The same master state,
    // connected, let the monitor go ahead in the test before.
    monitor.SetAwaitMastersLogin(true);
    ASSERT_TRUE(monitor.Connect());
    EXPECT_TRUE(session.m_control.GameRequests({{"from", session.MonitorJid()}}, 1, 300ms).empty());
    EXPECT_EQ(monitor.GetState(), connection::STATE_DISCONNECTED);
    spMaster->m_eState = connection::STATE_LOGGED_IN;
    EXPECT_TRUE(PollUntil([&] { return monitor.GetState() == connection::STATE_LOGGED_IN; }));
    EXPECT_EQ(session.m_control.GameRequests({{"from", session.MonitorJid()}, {"kind", "presence"}}, 1, 10s).size(),
              1u);
}

TEST(XmppReconnectionSandboxTest, ADisconnectEndsTheMonitorsWaitForItsMaster)
{
    CSandboxSession session;
    auto spMaster = std::make_shared<CMasterStandIn>();
    spMaster->m_eState = connection::STATE_DISCONNECTED;
    SMonitorRun run{MakeMonitor(session, spMaster)};
    CXmppGlooxConnection& monitor = *run.spMonitor;
    ASSERT_TRUE(monitor.Connect());
    // Gives the monitor time to be really waiting, so the disconnect interrupts a wait and does
    // not merely precede it.
    std::this_thread::sleep_for(100ms);
    monitor.Disconnect();
    // The wait ended as a user disconnect, then the disconnect's own state update.
    const auto vecStates = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MONITOR_CONNECTION_STATE, 2);
    // The order is part of the check: reason 1 comes first, then the plain state with reason 0.
    EXPECT_EQ(States(vecStates), (std::vector<std::pair<long long, long long>>{{0, 1}, {0, 0}}));
    // A master that comes up later does not wake a monitor that was told to stop.
    spMaster->m_eState = connection::STATE_LOGGED_IN;
    EXPECT_TRUE(session.m_control.GameRequests({{"from", session.MonitorJid()}}, 1, 300ms).empty());
    EXPECT_EQ(monitor.GetState(), connection::STATE_DISCONNECTED);
}

TEST(XmppReconnectionSandboxTest, PauseEndsBothStreamsQuietlyAndResumeLogsThemInAgain)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    ASSERT_TRUE(session.WaitForState(true, connection::STATE_LOGGED_IN));
    ASSERT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 1).size(), 1u);
    // Drops the messages of the first login, so the counts below cover the pause and the resume
    // alone.
    session.m_spRecorder->Clear();

    CHeadlessFramework::EnterBackground();
    // Checked with no wait in between: both streams have to be down by the time EnterBackground
    // returns.
    EXPECT_EQ(session.m_manager.GetConnectionState(false), connection::STATE_DISCONNECTED);
    EXPECT_EQ(session.m_manager.GetConnectionState(true), connection::STATE_DISCONNECTED);
    // The server sees the session go; the lobby hears nothing while the application is away.
    const auto vecGone = session.m_control.GameRequests(
        {{"from", session.MasterJid()}, {"kind", "presence"}, {"to", session.m_state.jids.at("statusjid")}}, 2, 10s);
    ASSERT_EQ(vecGone.size(), 2u);
    EXPECT_EQ(vecGone[1].type, "unavailable");
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, 1, 200ms).empty());
    // No further waiting is needed, as the line before has already given a late message 200 ms to
    // arrive.
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, 0ms).empty());

    CHeadlessFramework::EnterForeground();
    EXPECT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    EXPECT_TRUE(session.WaitForState(true, connection::STATE_LOGGED_IN));
    // One message for two logins: the monitor's login is not announced to the lobby as a user
    // login.
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 1).size(), 1u);
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, 0ms).empty());
    CKtvObject params;
    params.SetParameter("n", 1);
    // A logged-in state alone does not prove that the new stream carries traffic, so one action is
    // sent and looked for on the server.
    EXPECT_TRUE(session.m_manager.SendMsg(pokerapi::helpers::CreateAction("getbalance", params), "statusjid", false));
    EXPECT_EQ(session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "getbalance"}}, 1, 10s).size(),
              1u);
}

} // namespace
