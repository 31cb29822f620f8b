// A table module logged in to the sandbox, closed by the player: a seated cash table asks first and, confirmed,
// tells its table it leaves and ends; a sit-and-go queue entry asks first and, confirmed, cancels the queue entry
// at the tournament controller and shows that it is leaving the queue while it waits for the answer.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::EventMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

// The greetings pushed below come from this address, and the confirmed leave is expected to go
// back to it.
const char* const EXIT_TABLE_JID = "t77@game.localhost/1";

// Each test runs a table in the harness against a logged-in sandbox session. It posts the exit
// request to the table, reads the question from the table's recorded events, answers it through
// the question's own callback, and then checks the request that reached the sandbox.
class TableExitSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.Login();
        // A fatal failure here keeps the test body from running, so no table is opened without a
        // login.
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    }
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast)
    {
        // Filtering by sender and action leaves other traffic out of the count. The tests then
        // compare the size with exactly 1, so a duplicate already recorded fails them too.
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", pszAction}}, nAtLeast,
                                                10s);
    }
    // The question the table asked last, once it asked nAsked in all.
    IKtvPokerTable::SMessageBoxParameters Asked(size_t nAsked)
    {
        // The table is looked up once, so the whole wait reads the same table.
        auto spTable = m_harness.Table();
        const auto tpEnd = std::chrono::steady_clock::now() + 10s;
        while (spTable && spTable->Events().vecTableBoxes.size() < nAsked && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(1ms);
        const auto vecBoxes = spTable ? spTable->Events().vecTableBoxes
                                      : std::vector<IKtvPokerTable::SMessageBoxParameters>{};
        // nAsked counts from 1, so Asked(2) reads element 1. After a timeout, or without a table,
        // the caller gets an empty question and its text check fails instead of the read running
        // past the end.
        return vecBoxes.size() >= nAsked ? vecBoxes[nAsked - 1] : IKtvPokerTable::SMessageBoxParameters{};
    }

    // Declared before the harness, so it is built first and destroyed last, and the session
    // outlives the table.
    CSandboxSession m_session;
    CTableTestHarness m_harness{CTableTestHarness::DEFAULT_PRELOADER, CTableTestHarness::DEFAULT_TABLE, false};
};

TEST_F(TableExitSandboxTest, AConfirmedExitFromASeatedCashTableLeavesTheTableAndEnds)
{
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    ASSERT_EQ(m_harness.Open(params), 0);
    ASSERT_TRUE(m_harness.WaitLoaded());
    // Both greetings carry the instance the table was opened with. Once they are applied the table
    // knows its id, 77, which the leave request has to name.
    m_harness.Push(EventMessage("hello", "init", R"({"instance":"cg000001","tid":77,"tabletype":0})", EXIT_TABLE_JID));
    m_harness.Push(EventMessage("hello", "ok", R"({"instance":"cg000001","tid":77})", EXIT_TABLE_JID));
    ASSERT_TRUE(ktvpokertest::Applied(m_harness));
    ASSERT_EQ(m_harness.Table()->GetTableId(), 77u);

    m_harness.Post(ZRM_KTVPOKERLIB_KTVPOKER_TABLE_EXIT_REQUEST);
    const auto question = Asked(1);
    ASSERT_EQ(question.m_strText, "table.dialogs.leaveConfirmation");
    ASSERT_EQ(question.m_nButtons, 2);
    // Answer 0 is the confirming button. The callback is called directly, with no click on a box.
    question.m_fnResult(0, CKtvVariant());
    const auto vecLeaves = Sent("leave", 1);
    ASSERT_EQ(vecLeaves.size(), 1u);
    EXPECT_EQ(vecLeaves[0].body, R"({"action":"leave","params":{"instance":"cg000001","tid":77}})");
    EXPECT_EQ(vecLeaves[0].to, EXIT_TABLE_JID);
    // The module ends in its own time after the leave is sent, so the test polls until the harness
    // has no table any more.
    const auto tpEnd = std::chrono::steady_clock::now() + 10s;
    while (m_harness.Table() && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(m_harness.Table(), nullptr);
}

TEST_F(TableExitSandboxTest, AConfirmedExitFromAQueuedSitAndGoCancelsTheQueueEntryAndWaits)
{
    Parameters params;
    params.m_nSngId = 501;
    // The queued id marks an entry the server already holds. No greeting follows, so there is no
    // table to leave and the exit goes to the tournament controller.
    params.m_nQueuedSngId = 501;
    params.m_strInstance = "sg000001";
    ASSERT_EQ(m_harness.Open(params), 0);
    ASSERT_TRUE(m_harness.WaitLoaded());

    m_harness.Post(ZRM_KTVPOKERLIB_KTVPOKER_TABLE_EXIT_REQUEST);
    const auto question = Asked(1);
    ASSERT_EQ(question.m_strText, "table.dialogs.leaveConfirmation");
    question.m_fnResult(0, CKtvVariant());
    const auto vecCancels = Sent("joinSNGQueues", 1);
    ASSERT_EQ(vecCancels.size(), 1u);
    // The cancellation is a join request with an empty list: no sit-and-go stays queued for this
    // instance.
    EXPECT_EQ(vecCancels[0].body, R"({"action":"joinSNGQueues","params":{"instance":"sg000001","sngids":[]}})");
    EXPECT_EQ(vecCancels[0].to, m_session.m_state.jids.at("tourctrljid"));
    // The question was the first box, so the notice is the second.
    EXPECT_EQ(Asked(2).m_strText, "table.leavingQueue");
    ASSERT_NE(m_harness.Table(), nullptr);
    // Unlike the cash table, the entry stays open after its request until the controller has
    // answered.
    EXPECT_FALSE(m_harness.Table()->IsClosing());
}

} // namespace
