// The hero's decisions posted to a loaded table as its action panel posts them: the hand request each sends (the
// wire's edge cases), the panel's turn cleared after it, one request for a decision posted twice, none for a
// decision left over from a finished hand, and a decision without a hand still sent with hand id 0.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

using namespace ktvpokerlib;
using ktvpokertest::Applied;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using ktvpokertest::HandMessage;
using ktvpokertest::Settled;
using ktvpokertest::HeroTurnMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

constexpr const char* kHandJid = "h700001@game.localhost/1001";

Parameters CashTable()
{
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    return params;
}

CKtvVariant FoldAt(const char* pszJson)
{
    return ktvpokertest::ParseTableJson(pszJson);
}

class TableActionsTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Opens the table and applies the hand's start; false when the table did not get there.
    ::testing::AssertionResult OpenAtHand(CTableTestHarness& harness)
    {
        if (harness.Open(CashTable()) != 0 || !harness.WaitLoaded())
            return ::testing::AssertionFailure() << "the table did not load";
        harness.Push(HandMessage({.strKind = "init", .nAid = 5}));
        return Applied(harness);
    }
};

TEST_F(TableActionsTest, EachDecisionSendsItsHandRequestToTheHandAndClearsTheTurn)
{
    struct SCase {
        const char* pszName;
        int nMessageId;
        CKtvVariant payload;
        const char* pszAction;
        const char* pszParams;
    };
    const SCase aCases[] = {
        {"bet", ZRM_KTVPOKERLIB_TABLE_ACTION_BET, CKtvVariant(5000LL), "bet", R"({"aid":6,"cost":5000,"hid":700001})"},
        // The same amount as a call differs only in the action's name.
        {"call", ZRM_KTVPOKERLIB_TABLE_ACTION_CALL, CKtvVariant(5000LL), "call",
         R"({"aid":7,"cost":5000,"hid":700001})"},
        {"check", ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK, CKtvVariant(), "check", R"({"aid":8,"cost":0,"hid":700001})"},
        {"fold pressed inside the button", ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, FoldAt(R"({"hPos":500,"vPos":250})"),
         "fold", R"({"aid":9,"coord":[500,250],"cost":0,"hid":700001,"sitout":0})"},
        {"fold at the top-left corner", ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, FoldAt(R"({"hPos":0,"vPos":0})"), "fold",
         R"({"aid":10,"cost":0,"hid":700001,"sitout":0})"},
        // Without both keys the point is not known.
        {"fold with one coordinate", ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, FoldAt(R"({"hPos":500})"), "fold",
         R"({"aid":11,"cost":0,"hid":700001,"sitout":0})"},
        // The panel's "cost" of a fold is not read.
        {"fold with a cost", ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, FoldAt(R"({"cost":300})"), "fold",
         R"({"aid":12,"cost":0,"hid":700001,"sitout":0})"},
    };
    CTableTestHarness harness;
    ASSERT_TRUE(OpenAtHand(harness));
    auto spTable = harness.Table();
    int nAid = 6;
    for (const SCase& c : aCases) {
        harness.Push(HeroTurnMessage(nAid++));
        ASSERT_TRUE(Applied(harness)) << c.pszName;
        const int32_t nClearedBefore = spTable->TurnsCleared();
        const size_t nBefore = harness.Requests(c.pszAction).size();
        harness.Post(c.nMessageId, c.payload);
        ASSERT_TRUE(Settled(harness)) << c.pszName;
        const auto vecRequests = harness.Requests(c.pszAction);
        ASSERT_EQ(vecRequests.size(), nBefore + 1) << c.pszName;
        EXPECT_EQ(vecRequests.back().strParamsJson, c.pszParams) << c.pszName;
        EXPECT_EQ(vecRequests.back().strAddress, kHandJid) << c.pszName;
        EXPECT_EQ(spTable->TurnsCleared(), nClearedBefore + 1) << c.pszName;
    }
}

TEST_F(TableActionsTest, ADecisionPostedTwiceForOneTurnSendsOneRequest)
{
    CTableTestHarness harness;
    ASSERT_TRUE(OpenAtHand(harness));
    harness.Push(HeroTurnMessage(6));
    ASSERT_TRUE(Applied(harness));
    // A double click, or a click together with the key, before the first is handled.
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_BET, CKtvVariant(5000LL));
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CALL, CKtvVariant(5000LL));
    ASSERT_TRUE(Settled(harness));
    EXPECT_EQ(harness.Requests("bet").size(), 1u);
    EXPECT_TRUE(harness.Requests("call").empty());
    // The next turn of the hand takes a decision again.
    harness.Push(HeroTurnMessage(8));
    ASSERT_TRUE(Applied(harness));
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    ASSERT_TRUE(Settled(harness));
    EXPECT_EQ(harness.Requests("check").size(), 1u);
}

TEST_F(TableActionsTest, ADecisionLeftOverFromAFinishedHandIsNotSent)
{
    struct SCase {
        const char* pszName;
        CKtvObject next; // applied between the turn and the decision
    };
    const SCase aCases[] = {
        {"the next hand began", HandMessage({.strKind = "init", .nAid = 1, .uHand = 700002})},
        {"another seat acted in the hand", HandMessage({.strKind = "act", .nAid = 7})},
    };
    for (const SCase& c : aCases) {
        CTableTestHarness harness;
        ASSERT_TRUE(OpenAtHand(harness)) << c.pszName;
        harness.Push(HeroTurnMessage(6));
        harness.Push(c.next);
        ASSERT_TRUE(Applied(harness)) << c.pszName;
        harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_BET, CKtvVariant(5000LL));
        ASSERT_TRUE(Settled(harness)) << c.pszName;
        EXPECT_TRUE(harness.Requests("bet").empty()) << c.pszName;
    }
}

TEST_F(TableActionsTest, ADecisionWithoutAHandIsSentWithHandIdZeroToTheParametersHandAddress)
{
    CTableTestHarness harness;
    Parameters params = CashTable();
    params.m_strHandJid = "h5@game.localhost/1";
    ASSERT_EQ(harness.Open(params), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CALL, CKtvVariant(200LL));
    ASSERT_TRUE(Settled(harness));
    const auto vecCalls = harness.Requests("call");
    ASSERT_EQ(vecCalls.size(), 1u);
    EXPECT_EQ(vecCalls[0].strParamsJson, R"({"aid":0,"cost":200,"hid":0})");
    EXPECT_EQ(vecCalls[0].strAddress, "h5@game.localhost/1");
}

} // namespace

namespace {

CKtvVariant MasterStateOf(int nState)
{
    CKtvVariant payload;
    payload.AddToMap("state", CKtvVariant(nState));
    return payload;
}

TEST_F(TableActionsTest, ADecisionTheConnectionRefusedStaysOpenAndIsSentAtTheNextClick)
{
    CTableTestHarness harness;
    ASSERT_TRUE(OpenAtHand(harness));
    auto spTable = harness.Table();
    harness.Push(HeroTurnMessage(6));
    ASSERT_TRUE(Applied(harness));
    const int32_t nClearedBefore = spTable->TurnsCleared();
    harness.RefuseRequests(true);
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CALL, CKtvVariant(5000LL));
    ASSERT_TRUE(Settled(harness));
    EXPECT_EQ(harness.RefusedRequests("call").size(), 1u);
    // The turn is still the hero's to decide: its buttons stay.
    EXPECT_EQ(spTable->TurnsCleared(), nClearedBefore);
    harness.RefuseRequests(false);
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CALL, CKtvVariant(5000LL));
    ASSERT_TRUE(Settled(harness));
    ASSERT_EQ(harness.Requests("call").size(), 1u);
    EXPECT_EQ(harness.Requests("call")[0].strParamsJson, R"({"aid":6,"cost":5000,"hid":700001})");
    EXPECT_EQ(spTable->TurnsCleared(), nClearedBefore + 1);
}

TEST_F(TableActionsTest, TheTurnSentAgainAfterALostConnectionTakesADecisionOnce)
{
    struct SCase {
        const char* pszName;
        int nLostState; // the master connection's state when the stream went; -1: the request was queued while it
                        // was down, and the queue is dropped at the login
    };
    const SCase aCases[] = {{"reconnecting", 4}, {"disconnected", 0}, {"queued while down", -1}};
    for (const SCase& c : aCases) {
        CTableTestHarness harness;
        ASSERT_TRUE(OpenAtHand(harness)) << c.pszName;
        harness.Push(HeroTurnMessage(6));
        ASSERT_TRUE(Applied(harness)) << c.pszName;
        harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
        ASSERT_TRUE(Settled(harness)) << c.pszName;
        ASSERT_EQ(harness.Requests("check").size(), 1u) << c.pszName;
        // The request went with the stream; after the reconnection the server asks for the same turn again.
        if (c.nLostState >= 0)
            harness.Broadcast(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, MasterStateOf(c.nLostState));
        harness.Broadcast(ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, MasterStateOf(3));
        harness.Push(HeroTurnMessage(6));
        ASSERT_TRUE(Applied(harness)) << c.pszName;
        harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
        harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
        ASSERT_TRUE(Settled(harness)) << c.pszName;
        EXPECT_EQ(harness.Requests("check").size(), 2u) << c.pszName;
    }
}

TEST_F(TableActionsTest, ADecisionWithoutAnAnswerInTimeOpensItsTurnToOneDecisionAgain)
{
    CTableTestHarness harness;
    ASSERT_TRUE(OpenAtHand(harness));
    auto spTable = harness.Table();
    harness.Push(HeroTurnMessage(6));
    ASSERT_TRUE(Applied(harness));
    spTable->SetDecisionAnswerWaitMs(1);
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    ASSERT_TRUE(Settled(harness));
    ASSERT_EQ(harness.Requests("check").size(), 1u);
    // The hand stays at the turn: no answer came.
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) {
        for (const auto& handled : r.vecHandled)
            if (handled.nId == ZRM_KTVPOKERLIB_TABLE_INTERNAL_DECISION_ANSWER_DUE)
                return true;
        return false;
    }));
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    harness.Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    ASSERT_TRUE(Settled(harness));
    EXPECT_EQ(harness.Requests("check").size(), 2u);
}

} // namespace
