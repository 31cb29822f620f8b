// A table module logged in to the sandbox, greeted and dealt to as its table sends it: what the game service
// receives. The greeting is answered at the table's address with the table's capabilities, the join of a
// sit-and-go subscribes its tournament's details on the monitor connection, and the hero's decisions at the hand's
// turn reach the hand's address, a double click once.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "pokerlib/connection/PokerApiRequests.h"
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
using ktvpokertest::HandMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

// The greetings come from this address and the answer must go back to it; the tid of 1001 in the
// payloads is the number in its name.
const char* const TABLE_JID = "t1001@game.localhost/1";
// The address that the decisions must be sent to: its name carries the hand id 700001 found in the
// requests as "hid", its resource the table id 1001.
const char* const HAND_JID = "h700001@game.localhost/1001";

// Each test starts with a session logged in on both connections and opens its table only
// afterwards, so requests can go out as soon as an event is pushed.
class TableEventsSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        ASSERT_TRUE(m_session.WaitForState(true, connection::STATE_LOGGED_IN));
    }
    // Gives the requests the sandbox received from one sender with one action. It waits for
    // nAtLeast of them, but after the timeout it returns what there is: asking for 2 bets within a
    // second may give 1.
    std::vector<ktvsandbox::SSandboxRecord> Sent(const std::string& strFrom, const char* pszAction, size_t nAtLeast,
                                                 std::chrono::milliseconds timeout)
    {
        return m_session.m_control.GameRequests({{"from", strFrom}, {"action", pszAction}}, nAtLeast, timeout);
    }
    static Parameters SngTable()
    {
        Parameters params;
        params.m_nSngId = 501;
        params.m_strInstance = "sg000001";
        return params;
    }

    // Members are destroyed in reverse order, so the harness and its table go first, while the
    // session still exists.
    CSandboxSession m_session;
    CTableTestHarness m_harness{CTableTestHarness::DEFAULT_PRELOADER, CTableTestHarness::DEFAULT_TABLE, false};
};

TEST_F(TableEventsSandboxTest, TheGreetingIsAnsweredAndTheJoinSubscribesTheTournament)
{
    ASSERT_EQ(m_harness.Open(SngTable()), 0);
    ASSERT_TRUE(m_harness.WaitLoaded());
    m_harness.Push(EventMessage("hello", "init", R"({"instance":"sg000001","tid":1001,"tabletype":2,"sngid":501,)"
                                                 R"("refid":9001})",
                                TABLE_JID));
    const auto vecHello = Sent(m_session.MasterJid(), "hello", 1, 10s);
    ASSERT_EQ(vecHello.size(), 1u);
    // The locale depends on the machine the test runs on; when it is empty the member is left out
    // of the request altogether. The body is compared as text, so the order of the members counts
    // too.
    const std::string strLocale = pokerapi::helpers::GetRequestLocale().c_str();
    EXPECT_EQ(vecHello[0].body, std::string(R"({"action":"hello","params":{"capas":["manualtb"],)") +
                                    R"("instance":"sg000001",)" +
                                    (strLocale.empty() ? "" : R"("locale":")" + strLocale + R"(",)") +
                                    R"("onestep":true,"tid":1001}})");
    EXPECT_EQ(vecHello[0].to, TABLE_JID);

    // The "refid" of 9001 comes back as the "id" of the subscription, which leaves from the
    // monitor connection and not from the one that answered the greeting.
    m_harness.Push(EventMessage("hello", "ok", R"({"instance":"sg000001","tid":1001,"refid":9001})", TABLE_JID));
    const auto vecSubscribe = Sent(m_session.MonitorJid(), "details_subscribe", 1, 10s);
    ASSERT_EQ(vecSubscribe.size(), 1u);
    EXPECT_EQ(vecSubscribe[0].body,
              R"({"action":"details_subscribe","params":{"id":9001,"limitplayerupdates":true,"type":"SNG"}})");
    EXPECT_EQ(vecSubscribe[0].to, m_session.m_state.jids.at("monitorjid"));
    ASSERT_TRUE(ktvpokertest::Applied(m_harness));
    EXPECT_EQ(m_harness.Table()->GetTableId(), 1001u);
}

TEST_F(TableEventsSandboxTest, TheHerosDecisionsReachTheHandOncePerTurn)
{
    Parameters params = SngTable();
    ASSERT_EQ(m_harness.Open(params), 0);
    ASSERT_TRUE(m_harness.WaitLoaded());
    m_harness.Push(HandMessage({.strKind = "init", .nAid = 5}));
    // The hand starts with aid 5 and the turn brings 6. The bet has to carry the 6, the number of
    // the turn it answers.
    m_harness.Push(ktvpokertest::HeroTurnMessage(6));
    ASSERT_TRUE(ktvpokertest::Applied(m_harness));
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_BET, CKtvVariant(5000LL));
    // Posted again within the same turn, with no message in between that would open a new one.
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_BET, CKtvVariant(5000LL));
    // Waiting for one bet can return before a second would arrive, so this check alone does not
    // prove that the double post was held back; the last check of the test does.
    const auto vecBets = Sent(m_session.MasterJid(), "bet", 1, 10s);
    ASSERT_EQ(vecBets.size(), 1u);
    EXPECT_EQ(vecBets[0].body, R"({"action":"bet","params":{"aid":6,"cost":5000,"hid":700001}})");
    EXPECT_EQ(vecBets[0].to, HAND_JID);
    // A new turn with its own aid lets the hero decide again; the fold then carries 7.
    m_harness.Push(ktvpokertest::HeroTurnMessage(7));
    ASSERT_TRUE(ktvpokertest::Applied(m_harness));
    // The click's position travels as a pair, horizontal first: hPos 500 and vPos 250 become
    // "coord":[500,250].
    m_harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, ktvpokertest::ParseTableJson(R"({"hPos":500,"vPos":250})"));
    const auto vecFolds = Sent(m_session.MasterJid(), "fold", 1, 10s);
    ASSERT_EQ(vecFolds.size(), 1u);
    EXPECT_EQ(vecFolds[0].body,
              R"({"action":"fold","params":{"aid":7,"coord":[500,250],"cost":0,"hid":700001,"sitout":0}})");
    // The double post of the bet stayed one request.
    EXPECT_EQ(Sent(m_session.MasterJid(), "bet", 2, 1s).size(), 1u);
}

} // namespace
