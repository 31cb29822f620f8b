// The client's own connections against the sandbox: login of both streams with their presences and heartbeat,
// requests by service key, the logout before the stream ends, every way a stream can end and the reason the
// lobby hears, a refused login, and sends from several threads while the session comes and goes.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/CBoss.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "sandbox/support/CSandboxXmppClient.h"

using namespace ktvpokerlib;
using namespace ktvpokertest;
using namespace std::chrono_literals;

namespace {

// Keeps the order of the records and any duplicates, so comparing the result also checks the order
// of the stanzas.
std::vector<std::string> Targets(const std::vector<ktvsandbox::SSandboxRecord>& vecRecords)
{
    std::vector<std::string> vec;
    for (const auto& record : vecRecords)
        vec.push_back(record.to);
    return vec;
}

TEST(XmppConnectionManagerSandboxTest, MasterAndMonitorLogInWithTheirPresencesAndAHeartbeat)
{
    CSandboxSession session;
    // Has to be in the token before Login. With it the master also greets mscounterjid and
    // msfactorjid, which makes six presences where the stream-end test below waits for four.
    session.m_token.SetParameter("milestones", true);
    session.m_db->m_tokenData.SetToken(session.m_token);
    session.Login();
    ASSERT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 1).size(), 1u);
    // Throughout these tests false selects the master and true the monitor.
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    ASSERT_TRUE(session.WaitForState(true, connection::STATE_LOGGED_IN));

    const auto& jids = session.m_state.jids;
    const auto vecMaster =
        session.m_control.GameRequests({{"from", session.MasterJid()}, {"kind", "presence"}}, 6, 10s);
    // The whole list is compared, so a missing presence or a different order fails as well as a
    // wrong address.
    EXPECT_EQ(Targets(vecMaster),
              (std::vector<std::string>{jids.at("statusjid"), jids.at("cashmonjid"), jids.at("hhjid"),
                                        jids.at("hudjid"), jids.at("mscounterjid"), jids.at("msfactorjid")}));
    const auto vecMonitor =
        session.m_control.GameRequests({{"from", session.MonitorJid()}, {"kind", "presence"}}, 1, 10s);
    EXPECT_EQ(Targets(vecMonitor), (std::vector<std::string>{jids.at("monitorjid")}));

    const auto vecHeartbeat = session.m_control.GameRequests(
        {{"from", session.MasterJid()}, {"action", "heartbeat"}}, 1, 10s);
    ASSERT_EQ(vecHeartbeat.size(), 1u);
    // Compared as exact text: key order and spacing count, and a heartbeat without parameters
    // still carries an empty params object.
    EXPECT_EQ(vecHeartbeat[0].body, R"({"action":"heartbeat","params":{}})");
    EXPECT_EQ(vecHeartbeat[0].to, jids.at("statusjid"));
    EXPECT_EQ(session.m_manager.GetHeartbeatInterval(), CXmppConnectionManager::DEFAULT_HEARTBEAT_MS);
}

TEST(XmppConnectionManagerSandboxTest, RequestsGoByServiceKeyAndTheLogoutLeavesBeforeTheStreamEnds)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    ASSERT_TRUE(session.WaitForState(true, connection::STATE_LOGGED_IN));

    CKtvObject params;
    params.SetParameter("n", 7);
    // The service key is looked up in the token to find the address, and the last argument picks
    // the stream. The checks below filter by sender, so a request that left on the wrong stream
    // would not be found.
    EXPECT_TRUE(session.m_manager.SendMsg(pokerapi::helpers::CreateAction("getbalance", params), "cashmonjid", false));
    EXPECT_TRUE(session.m_manager.SendMsg(pokerapi::helpers::CreateAction("getregs", CKtvObject()), "monitorjid", true));
    // A key the token does not know is the address itself.
    const std::string strTable = "t42@" + session.m_state.domains.at("game");
    EXPECT_TRUE(session.m_manager.SendMsg(pokerapi::helpers::CreateAction("rail", CKtvObject()), strTable.c_str(), false));

    const auto vecBalance =
        session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "getbalance"}}, 1, 10s);
    ASSERT_EQ(vecBalance.size(), 1u);
    // The number travels as a JSON number, without quotes.
    EXPECT_EQ(vecBalance[0].body, R"({"action":"getbalance","params":{"n":7}})");
    EXPECT_EQ(vecBalance[0].to, session.m_state.jids.at("cashmonjid"));
    const auto vecRegs =
        session.m_control.GameRequests({{"from", session.MonitorJid()}, {"action", "getregs"}}, 1, 10s);
    ASSERT_EQ(vecRegs.size(), 1u);
    EXPECT_EQ(vecRegs[0].to, session.m_state.jids.at("monitorjid"));
    // Here at(0) throws when nothing was recorded, which fails the test in place of a separate
    // size check.
    EXPECT_EQ(session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "rail"}}, 1, 10s).at(0).to,
              strTable);

    CKtvObject logoutParams;
    logoutParams.SetParameter("why", "user");
    // After a logout with true, the state can be read as disconnected as soon as the call returns;
    // the checks here and in the idle-stream test do so without waiting.
    session.m_manager.Logout(&logoutParams, true);
    // The logout went out before the stream closed: it is recorded, and the stream is gone already.
    const auto vecLogout =
        session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "logout"}}, 1, 2s);
    ASSERT_EQ(vecLogout.size(), 1u);
    EXPECT_EQ(vecLogout[0].body, R"({"action":"logout","params":{"why":"user"}})");
    EXPECT_EQ(session.m_manager.GetConnectionState(false), connection::STATE_DISCONNECTED);
    // With the session gone a send is refused through its return value.
    EXPECT_FALSE(session.m_manager.SendMsg(pokerapi::helpers::CreateAction("late", CKtvObject()), "statusjid", false));
}

// One way for the server to end the master's stream. The condition is the name of an XMPP stream
// error, or empty for a close without any error.
struct SStreamEnd {
    const char* pszCondition;
    long long nLobbyReason;     // the reason of 108992; -1 when the session reconnects instead
};

class XmppStreamEndSandboxTest : public ::testing::TestWithParam<SStreamEnd> {};

// Conditions with a reason of their own end the session for good and are reported to the lobby.
// The others lead to a reconnection that the lobby hears of only as an attempt.
TEST_P(XmppStreamEndSandboxTest, EachEndGivesItsReasonOrAReconnection)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    // The master's login traffic (its presences and the heartbeat) must have arrived before the server hangs up:
    // a stanza reaching the closed socket makes the server's side reset the connection, and a reset discards the
    // stream error the client has not read yet, so the client would see a plain I/O error and reconnect.
    ASSERT_GE(session.m_control.GameRequests({{"from", session.MasterJid()}, {"kind", "presence"}}, 4, 10s).size(), 4u)
        << "a presence to each of the status, cash, hand-history and HUD services";
    ASSERT_GE(session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "heartbeat"}}, 1, 10s).size(),
              1u);
    session.m_control.DropStream(session.MasterJid(), GetParam().pszCondition);
    // The sign picks the branch: "conflict" with 3 must end the session with that reason, while
    // "undefined-condition" with -1 must lead to the first reconnection attempt.
    if (GetParam().nLobbyReason >= 0) {
        EXPECT_EQ(session.WaitForDisconnected(), GetParam().nLobbyReason);
        EXPECT_EQ(session.m_manager.GetConnectionState(false), connection::STATE_DISCONNECTED);
        // The lobby hears of the end, so the monitor is taken down with it.
        EXPECT_TRUE(session.WaitForState(true, connection::STATE_DISCONNECTED));
    } else {
        const auto vecAttempts = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1);
        ASSERT_EQ(vecAttempts.size(), 1u);
        // The count starts at 1 after a working session, in contrast to the certificate failures
        // below, where it starts at 20.
        EXPECT_EQ(vecAttempts[0].payload.GetFromMap("currentAttempt")->AsInt64(), 1);
        EXPECT_EQ(vecAttempts[0].payload.GetFromMap("maxAttempts")->AsInt64(), 20);
        EXPECT_TRUE(session.WaitForState(false, connection::STATE_RECONNECTING));
        // While the client is still trying, there is no final reason and no disconnect message.
        // The 200 ms give a wrong message time to arrive.
        EXPECT_EQ(session.m_manager.GetDisconnectionReason(false), connection::REASON_OK);
        EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, 200ms).size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, XmppStreamEndSandboxTest,
                         ::testing::Values(SStreamEnd{"conflict", 3}, SStreamEnd{"system-shutdown", 4},
                                           SStreamEnd{"undefined-condition", -1}, SStreamEnd{"", -1}),
                         [](const ::testing::TestParamInfo<SStreamEnd>& info) {
                             // Test names must not be empty and may hold only letters, digits and
                             // underscores. The empty condition therefore gets a name of its own,
                             // and "system-shutdown" becomes "system_shutdown".
                             std::string strName = *info.param.pszCondition ? info.param.pszCondition : "plain_close";
                             for (char& c : strName)
                                 c = c == '-' ? '_' : c;
                             return strName;
                         });

TEST(XmppConnectionManagerSandboxTest, ARealSecondLoginOfTheSameSessionIsAConflict)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    // Logs in with the session's own resource, so both streams claim the same full address. The
    // newcomer is let in and the session under test has to report the conflict, this time without
    // the server being told to drop it.
    ktvsandbox::CSandboxXmppClient other(
        ktvsandbox::CSandboxXmppClient::UserOptions(session.m_state, 0, session.Resource()));
    ASSERT_TRUE(other.Connect(10s));
    EXPECT_EQ(session.WaitForDisconnected(), connection::REASON_CONFLICT);
}

TEST(XmppConnectionManagerSandboxTest, AWrongPasswordEndsAsALoginFailureWithoutRetries)
{
    CSandboxSession session(0, "not-the-password");
    // Has to come before Login. With the monitor off, the reason and any reconnection attempt can
    // come only from the master.
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    EXPECT_EQ(session.WaitForDisconnected(), connection::REASON_LOGIN_FAILED);
    EXPECT_EQ(session.m_manager.GetConnectionState(false), connection::STATE_DISCONNECTED);
    // A refused password would be refused again, so no attempt may be announced, in contrast to a
    // stream that is lost after login.
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1, 200ms).size(), 0u);
}

// A certificate the client cannot trust is a fatal error: only two more attempts follow (announced as 20 and 21
// of 20), never a login.
class XmppBrokenCertificateSandboxTest : public ::testing::TestWithParam<const char*> {};

// Runs once for each kind of certificate. The parameter is the key of a sandbox domain, and at()
// throws if the sandbox has no such domain.
TEST_P(XmppBrokenCertificateSandboxTest, IsAFatalErrorWithTwoAttemptsLeft)
{
    CSandboxSession session;
    // The domain is replaced before Login, since the connection is built from it.
    session.SetMasterDomain(session.m_state.domains.at(GetParam()));
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    const auto vecAttempts = session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1);
    // Exactly one: the first attempt must be announced alone, with the second still to come.
    ASSERT_EQ(vecAttempts.size(), 1u);
    EXPECT_EQ(vecAttempts[0].payload.GetFromMap("currentAttempt")->AsInt64(), 20);
    EXPECT_TRUE(session.WaitForState(false, connection::STATE_RECONNECTING));
    // No waiting: this looks only at what has been recorded up to now.
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 1, 0ms).empty());
}

INSTANTIATE_TEST_SUITE_P(Certificates, XmppBrokenCertificateSandboxTest, ::testing::Values("untrusted", "expired"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The login fails before there is any connection. The lobby still hears a login failure, while
// asking for the monitor's reason gives the unknown error that a manager without connections
// returns.
TEST(XmppConnectionManagerSandboxTest, ATokenWithoutDataFailsTheLoginAtOnce)
{
    CSandboxSession session;
    session.m_db->m_tokenData.SetToken(CKtvObject());
    session.Login();
    EXPECT_EQ(session.WaitForDisconnected(), connection::REASON_LOGIN_FAILED);
    EXPECT_EQ(session.m_manager.GetDisconnectionReason(true), connection::REASON_UNKNOWN_ERROR);
    EXPECT_FALSE(session.m_manager.SendMsg(pokerapi::helpers::CreateAction("x", CKtvObject()), "statusjid", false));
}

TEST(XmppConnectionManagerSandboxTest, ASessionLimitNoticeReplacesTheReasonOfTheNextEndOnce)
{
    CSandboxSession session;
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    // This notice does not ask for a logout and must cause no request. It goes first on the same
    // stream, so by the time the second has been handled this one has been too, and the count of
    // one shows that it was ignored.
    session.m_control.PushMessage(session.MasterJid(), "notify",
                                  R"({"tags":["notify","nlsessionlimit"],"payLoad":{"logout":false}})");
    session.m_control.PushMessage(session.MasterJid(), "notify",
                                  R"({"tags":["notify","nlsessionlimit"],"payLoad":{"logout":true,"sessiontype":"weekly"}})");
    ASSERT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST, 1).size(), 1u);
    // The client ends the stream itself here, yet the lobby must hear of the weekly limit: the
    // reason kept from the notice takes the place of the ordinary one.
    session.m_manager.Logout(nullptr, true);
    EXPECT_EQ(session.WaitForDisconnected(), connection::REASON_WEEKLY_LIMIT_REACHED);
    // Asks for a second request only to give it time to appear.
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST, 2, 200ms).size(), 1u);
}

// Once logged in the connect thread waits for data with nothing else to do: each stanza the server pushes then is
// handled, and a logout then closes the stream.
TEST(XmppConnectionManagerSandboxTest, StanzasPushedWhileTheStreamIdlesAreHandledAndALogoutClosesIt)
{
    CSandboxSession session;
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    for (size_t nPushed = 1; nPushed <= 3; ++nPushed) {
        // Lets the stream fall idle before each push, so every stanza has to wake a thread that is
        // waiting for data.
        std::this_thread::sleep_for(300ms);
        session.m_control.PushMessage(session.MasterJid(), "notify",
                                      R"({"tags":["notify","nlsessionlimit"],"payLoad":{"logout":true}})");
        // The recorder is not cleared between rounds, so the expected count is the total so far:
        // 1, 2, then 3.
        EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST, nPushed).size(), nPushed);
    }
    std::this_thread::sleep_for(300ms);
    session.m_manager.Logout(nullptr, true);
    EXPECT_EQ(session.m_manager.GetConnectionState(false), connection::STATE_DISCONNECTED);
}

TEST(XmppConnectionManagerSandboxTest, TheSessionStaysUpOverThreePingCycles)
{
    CSandboxSession session;
    session.m_manager.DisableMonitorConnection(true);
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    auto spMaster = std::dynamic_pointer_cast<CXmppGlooxConnection>(session.m_manager.GetConnection(false));
    // The cast gives null for a connection of another type, and the loop below would then
    // dereference it.
    ASSERT_TRUE(spMaster);
    // The first answer comes at login, then one every five seconds.
    const auto tpEnd = std::chrono::steady_clock::now() + 40s;
    while (spMaster->GetRoundTrips().size() < 4 && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(20ms);
    EXPECT_GE(spMaster->GetRoundTrips().size(), 4u);
    EXPECT_EQ(spMaster->GetState(), connection::STATE_LOGGED_IN);
    // A session that dropped and came back would also be logged in at the end, so the absence of
    // any attempt is what shows that it stayed up.
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_RECONNECTION_ATTEMPT, 1, 0ms).size(), 0u);
}

TEST(XmppConnectionManagerSandboxTest, SendsFromSeveralThreadsWhileTheSessionComesAndGoes)
{
    CSandboxSession session;
    std::atomic<bool> bRun{true};
    std::vector<std::thread> vecSenders;
    for (int i = 0; i < 4; ++i) {
        // The senders start before the manager is initialized, so their calls meet it without a
        // connection, during login, in a session and during logout. The results are ignored
        // because a refusal is correct for much of that time.
        vecSenders.emplace_back([&] {
            while (bRun) {
                session.m_manager.SendMsg(pokerapi::helpers::CreateAction("tsanload", CKtvObject()), "statusjid",
                                          false);
                session.m_manager.GetConnectionState(false);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    // Initialize runs once and the CA file is set before the first login; the rounds then repeat
    // only Login and Logout on the same manager.
    session.m_manager.Initialize();
    session.m_manager.SetCAPath(session.m_state.caFile);
    for (int nRound = 0; nRound < 3; ++nRound) {
        session.m_manager.Login();
        EXPECT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
        // The senders pause about 1 ms between calls, so this leaves time for many sends through a
        // live session.
        std::this_thread::sleep_for(50ms);
        // Rounds 0 and 2 pass true and round 1 passes false, so both kinds of logout meet the
        // running senders.
        session.m_manager.Logout(nullptr, nRound % 2 == 0);
    }
    // The threads use the session and this flag by reference, so they have to be stopped and
    // joined before either goes out of scope.
    bRun = false;
    for (auto& thread : vecSenders)
        thread.join();
    // Only some of the sends can have met a live session, so one arrival is enough to show that
    // the load really reached the server.
    EXPECT_GE(session.m_control.GameRequests({{"from", session.MasterJid()}, {"action", "tsanload"}}, 1, 5s).size(),
              1u);
}

} // namespace

namespace {

// A logout's connection may report its end after the next login has begun: that late state must not end the new
// session, while the same state of the current connection does.
TEST(XmppConnectionManagerSandboxTest, ALateStateOfAReplacedConnectionLeavesTheNewSessionAlone)
{
    CSandboxSession session;
    session.Login();
    ASSERT_TRUE(session.WaitForState(false, connection::STATE_LOGGED_IN));
    // Read before the logout, because after the next login GetConnection returns the new
    // connection.
    const uint64_t nOldSerial = session.m_manager.GetConnection(false)->GetConnectionSerial();
    session.m_manager.Logout(nullptr, true);
    // The streams' own ends may each be reported.
    ASSERT_FALSE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1).empty());
    // Lets the remaining reports of the old streams come in and then clears them, so that a
    // disconnect message seen later can come only from the broadcasts made below.
    std::this_thread::sleep_for(300ms);
    session.m_spRecorder->Clear();
    session.m_manager.Login();
    ASSERT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 1).size(), 1u);
    const uint64_t nNewSerial = session.m_manager.GetConnection(false)->GetConnectionSerial();
    ASSERT_NE(nOldSerial, nNewSerial);

    // Builds the same three entries a connection puts into its own broadcast. Only the serial
    // differs between the two calls, so it alone can decide how the manager reacts.
    auto disconnected = [](uint64_t nSerial) {
        CKtvVariant state;
        state.AddToMap("state", static_cast<int>(connection::STATE_DISCONNECTED));
        state.AddToMap("disconnectionReason", static_cast<int>(connection::REASON_OK));
        state.AddToMap("connectionSerial", nSerial);
        return state;
    };
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE,
                                                             disconnected(nOldSerial));
    // Nothing is expected, so the 500 ms are waited out to give a wrongly accepted state time to
    // end the session.
    EXPECT_TRUE(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, 500ms).empty());
    EXPECT_EQ(session.m_manager.GetConnectionState(true), connection::STATE_LOGGED_IN) << "the monitor stays";

    // The same state with the current serial does end the session, which shows that the first one
    // was turned down for its serial and not for its content.
    libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE,
                                                             disconnected(nNewSerial));
    EXPECT_EQ(session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1).size(), 1u);
}

} // namespace
