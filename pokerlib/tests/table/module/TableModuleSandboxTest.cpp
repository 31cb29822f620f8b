// A table module logged in to the sandbox: what the game service receives from it. A new cash table joins once, a
// resumed one asks for its hand's status and says it is back without joining, the running hand is pinged at the
// hand's address (and at the new one when the hand moves), and a reconnection asks once for the hand's status, also
// when the table reads the reconnection's notices only after the new login.

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>

#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::HandMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

const char* const MODULE_HAND_JID = "h700001@game.localhost/1001";

class TableModuleSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    }
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast,
                                                 std::chrono::milliseconds timeout, long nAfter = 0)
    {
        return m_session.m_control.GameRequests(
            {{"from", m_session.MasterJid()}, {"action", pszAction}, {"after", std::to_string(nAfter)}}, nAtLeast,
            timeout);
    }
    static Parameters CashTable()
    {
        Parameters params;
        params.m_nCashGameId = 11;
        params.m_strInstance = "cg000001";
        return params;
    }
    // The cash table open, its first hand (700001) shown.
    void OpenWithHand()
    {
        ASSERT_EQ(m_harness.Open(CashTable()), 0);
        ASSERT_TRUE(m_harness.WaitLoaded());
        m_harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
        auto spTable = m_harness.Table();
        ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nStageUpdates >= 1; }));
    }
    // The master connection's notices of these states, as the connection broadcasts them.
    void TellStates(std::initializer_list<int> states)
    {
        for (int nState : states) {
            CKtvVariant::VariantMap map;
            map["state"] = std::make_shared<CKtvVariant>(nState);
            m_harness.Broadcast(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, CKtvVariant(std::move(map)));
        }
    }

    CSandboxSession m_session;
    CTableTestHarness m_harness{CTableTestHarness::DEFAULT_PRELOADER, CTableTestHarness::DEFAULT_TABLE, false};
};

TEST_F(TableModuleSandboxTest, ANewCashTableJoinsExactlyOnce)
{
    ASSERT_EQ(m_harness.Open(CashTable()), 0);
    ASSERT_TRUE(m_harness.WaitLoaded());
    const auto vecJoins = Sent("jointables", 1, 10s);
    ASSERT_EQ(vecJoins.size(), 1u);
    EXPECT_EQ(vecJoins[0].body, R"({"action":"jointables","params":{"games":[11],"instance":"cg000001"}})");
    EXPECT_EQ(vecJoins[0].to, m_session.m_state.jids.at("cgctrljid"));
    // A later notice of the table's background changes nothing.
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY);
    EXPECT_EQ(Sent("jointables", 2, 2s).size(), 1u);
}

TEST_F(TableModuleSandboxTest, AResumedTableAsksForItsHandThenSaysItIsBackAndDoesNotJoin)
{
    Parameters params = CashTable();
    params.m_strResumeInstance = "cg000001";
    params.m_uResumeHandId = 5;
    params.m_strHandJid = "h5@game.localhost/1";
    params.m_uTableId = 77;
    params.m_strTableJid = "t77@game.localhost/1";
    ASSERT_EQ(m_harness.Open(params), 0);
    ASSERT_TRUE(m_harness.WaitLoaded());
    const auto vecStatus = Sent("status", 1, 10s);
    ASSERT_EQ(vecStatus.size(), 1u);
    EXPECT_EQ(vecStatus[0].body, R"({"action":"status","params":{"hid":5}})");
    EXPECT_EQ(vecStatus[0].to, "h5@game.localhost/1");
    const auto vecBack = Sent("imback", 1, 10s);
    ASSERT_EQ(vecBack.size(), 1u);
    EXPECT_EQ(vecBack[0].body, R"({"action":"imback","params":{"instance":"cg000001","tid":77}})");
    EXPECT_EQ(vecBack[0].to, "t77@game.localhost/1");
    EXPECT_GT(vecBack[0].seq, vecStatus[0].seq);
    EXPECT_TRUE(Sent("jointables", 1, 1s).empty());
}

TEST_F(TableModuleSandboxTest, TheRunningHandIsPingedAtItsAddressAndAtTheNewOneWhenItMoves)
{
    ASSERT_EQ(m_harness.Open(CashTable()), 0);
    ASSERT_TRUE(m_harness.WaitLoaded());
    m_harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
    const auto vecPings = Sent("ping", 1, 12s);
    ASSERT_GE(vecPings.size(), 1u);
    EXPECT_EQ(vecPings[0].body, R"({"action":"ping","params":{"hid":700001}})");
    EXPECT_EQ(vecPings[0].to, MODULE_HAND_JID);
    // The same hand continues at another address: the next ping goes there.
    CKtvObject moved = HandMessage({.strKind = "act", .nAid = 2});
    moved.SetParameter("hjid", "h700001@game.localhost/2002");
    m_harness.Push(moved);
    const auto vecMoved = m_session.m_control.GameRequests(
        {{"from", m_session.MasterJid()}, {"action", "ping"}, {"to", "h700001@game.localhost/2002"}}, 1, 12s);
    ASSERT_GE(vecMoved.size(), 1u);
    EXPECT_EQ(vecMoved[0].body, R"({"action":"ping","params":{"hid":700001}})");
    // Between hands nothing is pinged; the next hand pings again.
    CKtvObject finished = ktvpokertest::FinishedMessage(3);
    finished.SetParameter("hjid", "h700001@game.localhost/2002");
    m_harness.Push(finished);
    auto spTable = m_harness.Table();
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.vecApplied.size() >= 3 && r.nStageUpdates >= 3; }));
    spTable.reset();
    const long nAfterFinished = vecMoved.back().seq;
    const auto vecQuiet = Sent("ping", 2, 7s, nAfterFinished);
    EXPECT_LE(vecQuiet.size(), 1u) << "at most the ping that was on its way";
    const long nQuietFrom = vecQuiet.empty() ? nAfterFinished : vecQuiet.back().seq;
    EXPECT_TRUE(Sent("ping", 1, 6s, nQuietFrom).empty());
    m_harness.Push(HandMessage({.strKind = "init", .nAid = 1, .uHand = 700002}));
    const auto vecNext = Sent("ping", 1, 7s, nQuietFrom);
    ASSERT_GE(vecNext.size(), 1u);
    EXPECT_EQ(vecNext[0].body, R"({"action":"ping","params":{"hid":700002}})");
}

TEST_F(TableModuleSandboxTest, AReconnectionDuringAHandAsksOnceForItsStatus)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithHand());
    // Disconnected and reconnecting: nothing to ask yet.
    TellStates({0, 4});
    EXPECT_TRUE(Sent("status", 1, 2s).empty());
    m_session.m_control.DropStream(m_session.MasterJid(), "");
    const auto vecStatus = Sent("status", 1, 30s);
    ASSERT_EQ(vecStatus.size(), 1u);
    EXPECT_EQ(vecStatus[0].body, R"({"action":"status","params":{"hid":700001}})");
    EXPECT_EQ(vecStatus[0].to, MODULE_HAND_JID);
    EXPECT_EQ(Sent("status", 2, 2s).size(), 1u);
}

// The connecting and connected notices of a reconnection read only once the stream has logged in again (the
// table's message thread a login behind the connection) ask nothing; the login's own notice asks once.
TEST_F(TableModuleSandboxTest, NoticesReadAfterTheStreamLoggedInAgainAskOnceForTheHand)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithHand());
    TellStates({connection::STATE_CONNECTING, connection::STATE_CONNECTED, connection::STATE_LOGGED_IN});
    const auto vecStatus = Sent("status", 1, 30s);
    ASSERT_EQ(vecStatus.size(), 1u);
    EXPECT_EQ(vecStatus[0].body, R"({"action":"status","params":{"hid":700001}})");
    EXPECT_EQ(Sent("status", 2, 2s).size(), 1u) << "the hand asked for once";
}

TEST_F(TableModuleSandboxTest, AReplayNeverJoinsPingsOrAsksForItsHand)
{
    m_harness.MakeReplayers();
    Parameters params = CashTable();
    params.m_uReplayedHandId = 700001;
    ASSERT_EQ(m_harness.Open(params), 0);
    ASSERT_TRUE(m_harness.WaitLoaded());
    m_harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
    auto spTable = m_harness.Table();
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nStageUpdates >= 1; }));
    spTable.reset();
    // A reconnection during the replayed hand asks the servers nothing either.
    m_session.m_control.DropStream(m_session.MasterJid(), "");
    ASSERT_TRUE(m_session.m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, 2, 30s).size() >= 2);
    // Longer than a ping interval after the hand started.
    EXPECT_TRUE(Sent("ping", 1, 7s).empty());
    EXPECT_TRUE(Sent("status", 1, 1s).empty());
    EXPECT_TRUE(Sent("jointables", 1, 1s).empty());
}

} // namespace
