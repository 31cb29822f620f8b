// A table module logged in to the sandbox whose master stream the server ends while a request is on its way: a
// decision made then, and a sit-and-go queue left then, are queued on the dead stream and dropped at the next
// login. After the reconnection the same turn takes one decision, and the queue is left with one cancellation
// while the table stays open for the server's confirmation; the game service's record shows each exactly once.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/MasterStreamLoss.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::HandMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

class TableStreamLossSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    }
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast,
                                                 std::chrono::milliseconds timeout)
    {
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", pszAction}}, nAtLeast,
                                                timeout);
    }
    static Parameters SngTable()
    {
        Parameters params;
        params.m_nSngId = 501;
        params.m_strInstance = "sg000001";
        return params;
    }
    // The table opened (in its hand 700001 when bInHand) with the stream lost; false when it did not get there.
    ::testing::AssertionResult OpenAndLoseTheStream(const Parameters& params, bool bInHand)
    {
        if (m_harness.Open(params) != 0 || !m_harness.WaitLoaded())
            return ::testing::AssertionFailure() << "the table did not load";
        m_bInHand = bInHand;
        if (bInHand) {
            m_harness.Push(HandMessage({.strKind = "init", .nAid = 5}));
            if (!ktvpokertest::Applied(m_harness))
                return ::testing::AssertionFailure() << "the hand did not start";
        }
        return ktvpokertest::LoseMasterStream(m_session, m_nLoginsBefore);
    }
    // Once the login was told, the table's window has the connection's login queued before what is posted now; a
    // table in a hand asks for its status at it.
    ::testing::AssertionResult Reconnected()
    {
        if (auto result = ktvpokertest::AwaitMasterLoginAgain(m_session, m_nLoginsBefore); !result)
            return result;
        if (!ktvpokertest::Settled(m_harness))
            return ::testing::AssertionFailure() << "the table did not handle the login";
        if (m_bInHand && Sent("status", 1, 60s).empty())
            return ::testing::AssertionFailure() << "the table never asked for its hand after the login";
        return ::testing::AssertionSuccess();
    }

    CSandboxSession m_session;
    CTableTestHarness m_harness{CTableTestHarness::DEFAULT_PRELOADER, CTableTestHarness::DEFAULT_TABLE, false};
    size_t m_nLoginsBefore = 0;
    bool m_bInHand = false;
};

TEST_F(TableStreamLossSandboxTest, ADecisionMadeWhileTheStreamWasDownIsMadeOnceAtTheSameTurnAfterTheReconnection)
{
    ASSERT_TRUE(OpenAndLoseTheStream(SngTable(), true));
    m_harness.Push(ktvpokertest::HeroTurnMessage(6));
    ASSERT_TRUE(ktvpokertest::Applied(m_harness));
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    ASSERT_TRUE(Reconnected());
    // The server answers the status with the turn still open.
    m_harness.Push(ktvpokertest::HeroTurnMessage(6));
    ASSERT_TRUE(ktvpokertest::Applied(m_harness));
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    const auto vecChecks = Sent("check", 1, 10s);
    ASSERT_EQ(vecChecks.size(), 1u);
    EXPECT_EQ(vecChecks[0].body, R"({"action":"check","params":{"aid":6,"cost":0,"hid":700001}})");
    EXPECT_EQ(Sent("check", 2, 2s).size(), 1u);
}

TEST_F(TableStreamLossSandboxTest, LeavingTheQueueWhileTheStreamWasDownKeepsTheTableAndCancelsOnceAfterTheReconnection)
{
    Parameters params = SngTable();
    params.m_nQueuedSngId = 501;
    ASSERT_TRUE(OpenAndLoseTheStream(params, false));
    // The player confirmed leaving the queue.
    m_harness.Post(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    ASSERT_TRUE(Reconnected());
    ASSERT_NE(m_harness.Table(), nullptr);
    EXPECT_FALSE(m_harness.Table()->IsClosing()) << "the server still holds the entry";
    m_harness.Post(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    const auto vecCancels = Sent("joinSNGQueues", 1, 10s);
    ASSERT_EQ(vecCancels.size(), 1u);
    EXPECT_EQ(vecCancels[0].body, R"({"action":"joinSNGQueues","params":{"instance":"sg000001","sngids":[]}})");
    EXPECT_EQ(vecCancels[0].to, m_session.m_state.jids.at("tourctrljid"));
    EXPECT_EQ(Sent("joinSNGQueues", 2, 2s).size(), 1u);
    ASSERT_TRUE(ktvpokertest::Settled(m_harness));
    ASSERT_NE(m_harness.Table(), nullptr);
    EXPECT_FALSE(m_harness.Table()->IsClosing()) << "it waits for the server's confirmation";
}

} // namespace
