// A table module on the headless framework, created and loaded through the game modules manager: the loading chain
// reaches a loaded table whether or not it has a background to wait for, a new cash table joins once and a
// resumed one says it is back without joining, server messages keep their push order across the end of loading,
// a flood while loading keeps the queue's bound, one stage update per batch, the message frame (closing, foreign
// stages, the two exit requests), a table definition that parses to nothing closes the table, and the designed
// landscape ratio of the definitions.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/support/CCapturedBossLog.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/ui/support/CViewStage.h"

using namespace ktvpokerlib;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;
using ktvpokertest::HandMessage;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

Parameters BaseCashTable()
{
    Parameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    return params;
}

// The table has handled the message of the id at least n times.
auto Handled(int nId, size_t n = 1)
{
    return [nId, n](const CTestPokerTable::SRecord& r) {
        size_t nCount = 0;
        for (const auto& h : r.vecHandled)
            nCount += h.nId == nId ? 1 : 0;
        return nCount >= n;
    };
}

// Returns once the table handled everything posted to it before: its window handles its messages in order, and
// only this posts the marker (which no row names).
constexpr int kSettleMarker = 424243;
::testing::AssertionResult Settle(CTableTestHarness& harness, CTestPokerTable& table)
{
    size_t nBefore = 0;
    for (const auto& h : table.Record().vecHandled)
        nBefore += h.nId == kSettleMarker ? 1 : 0;
    harness.Post(kSettleMarker);
    if (table.WaitUntil(Handled(kSettleMarker, nBefore + 1)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the table did not handle its messages";
}

class TableBaseTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(TableBaseTest, LoadingReachesTheLoadedTableWithOrWithoutABackgroundToWaitFor)
{
    std::string strWithBackground = CTableTestHarness::DEFAULT_TABLE;
    const std::string strSeat0 = R"({"type": "group", "id": "tablePlayerPos0"})";
    strWithBackground.insert(strWithBackground.find(strSeat0), R"({"type": "group", "id": "tableBackground"}, )");
    struct SCase {
        const char* pszName;
        std::string strTable;
        int32_t nBackgroundId;
    };
    const SCase aCases[] = {
        {"no background control", CTableTestHarness::DEFAULT_TABLE, 5},
        {"background id 0", strWithBackground, 0},
        // Nothing announces the background's textures here: the watchdog goes on without them.
        {"background that never reports", strWithBackground, 5},
    };
    for (const SCase& c : aCases) {
        CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, c.strTable);
        Parameters params = BaseCashTable();
        params.m_nTournamentBackgroundId = c.nBackgroundId;
        ASSERT_EQ(harness.Open(params), 0) << c.pszName;
        ASSERT_TRUE(harness.WaitLoaded(std::chrono::seconds(10))) << c.pszName;
        auto spTable = harness.Table();
        ASSERT_TRUE(spTable) << c.pszName;
        EXPECT_FALSE(spTable->IsPreloading()) << c.pszName;
        EXPECT_EQ(spTable->GetPlayerContainersCount(), 9u) << c.pszName;
        // A later notice of the background does not load the table again.
        harness.Post(ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY);
        ASSERT_TRUE(Settle(harness, *spTable)) << c.pszName;
        EXPECT_EQ(spTable->Record().nLoadedAndReady, 1) << c.pszName;
    }
}

TEST_F(TableBaseTest, ANewCashTableJoinsOnceAndAResumedOneSaysItIsBackWithoutJoining)
{
    {
        CTableTestHarness harness;
        ASSERT_EQ(harness.Open(BaseCashTable()), 0);
        ASSERT_TRUE(harness.WaitLoaded());
        const auto vecJoins = harness.Requests("jointables");
        ASSERT_EQ(vecJoins.size(), 1u);
        EXPECT_EQ(vecJoins[0].strParamsJson, R"({"games":[11],"instance":"cg000001"})");
        EXPECT_EQ(vecJoins[0].strAddress, "cgctrljid");
        EXPECT_TRUE(harness.Requests("imback").empty());
    }
    {
        CTableTestHarness harness;
        Parameters params = BaseCashTable();
        params.m_strResumeInstance = "cg000001";
        params.m_uResumeHandId = 5;
        params.m_strHandJid = "h5@game.localhost/1";
        params.m_uTableId = 77;
        params.m_strTableJid = "t77@game.localhost/1";
        ASSERT_EQ(harness.Open(params), 0);
        ASSERT_TRUE(harness.WaitLoaded());
        EXPECT_TRUE(harness.Requests("jointables").empty());
        const auto vecBack = harness.Requests("imback");
        ASSERT_EQ(vecBack.size(), 1u);
        EXPECT_NE(vecBack[0].strParamsJson.find(R"("tid":77)"), std::string::npos) << vecBack[0].strParamsJson;
        EXPECT_NE(vecBack[0].strParamsJson.find(R"("instance":"cg000001")"), std::string::npos);
        EXPECT_EQ(vecBack[0].strAddress, "t77@game.localhost/1");
    }
    {
        // Railing: neither back nor joined (no cash game).
        CTableTestHarness harness;
        Parameters params;
        params.m_uTournamentId = 9;
        params.m_bRailing = true;
        params.m_uTableId = 78;
        params.m_strTableJid = "t78@game.localhost/1";
        params.m_strInstance = "mt000001";
        ASSERT_EQ(harness.Open(params), 0);
        ASSERT_TRUE(harness.WaitLoaded());
        EXPECT_TRUE(harness.Requests().empty());
    }
}

TEST_F(TableBaseTest, MessagesPushedBeforeAndAfterLoadingAreAppliedInPushOrder)
{
    CTableTestHarness harness;
    harness.HoldLoading();
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    auto spTable = harness.Table();
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nHeldLoads > 0; }));
    for (int n = 0; n < 5; ++n)
        harness.Push(HandMessage({.strKind = n == 0 ? "init" : "act", .nAid = 1 + n}));
    // Nothing is applied while the table loads.
    ASSERT_TRUE(Settle(harness, *spTable));
    EXPECT_TRUE(spTable->IsPreloading());
    spTable->ReleaseLoading();
    ASSERT_TRUE(harness.WaitLoaded());
    for (int n = 5; n < 8; ++n)
        harness.Push(HandMessage({.strKind = "act", .nAid = 1 + n}));
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.vecApplied.size() >= 8; }));
    EXPECT_EQ(spTable->Record().vecApplied, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(spTable->GetCurrentTableState()->GetAId(), 8);
}

// A server that floods a loading table: the table keeps the first messages up to the bound, logs the burst under
// its instance, applies what it kept once loaded and goes on with the next message.
TEST_F(TableBaseTest, AFloodWhileLoadingKeepsTheBoundAndTheTableGoesOnOnceLoaded)
{
    constexpr int BOUND = static_cast<int>(CKtvPokerTableServerMessageQueue::MAX_MESSAGES);
    constexpr int OVER = 100;
    const std::string strName = "table cg000001 server messages";
    ktvpokertest::CCapturedBossLog log;
    CTableTestHarness harness;
    harness.HoldLoading();
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    auto spTable = harness.Table();
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nHeldLoads > 0; }));
    harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
    const CKtvObject act = HandMessage({.strKind = "act", .nAid = 2});
    for (int n = 1; n < BOUND + OVER; ++n)
        harness.Push(act);
    EXPECT_EQ(log.LinesContaining(strName),
              std::vector<std::string>{strName + ": " + std::to_string(BOUND) +
                                       " messages wait; newer ones are dropped until it drains"});
    spTable->ReleaseLoading();
    ASSERT_TRUE(harness.WaitLoaded());
    ASSERT_TRUE(Settle(harness, *spTable));
    const std::vector<int> vecKept = spTable->Record().vecApplied;
    ASSERT_EQ(vecKept.size(), static_cast<size_t>(BOUND));
    EXPECT_EQ(vecKept.front(), 0);
    EXPECT_EQ(vecKept.back(), BOUND - 1);

    harness.Push(HandMessage({.strKind = "act", .nAid = 3}));
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.vecApplied.size() > BOUND; }));
    EXPECT_EQ(spTable->Record().vecApplied.back(), BOUND + OVER);
    EXPECT_EQ(spTable->GetCurrentTableState()->GetAId(), 3);
    EXPECT_EQ(log.LinesContaining(strName).size(), 2u);
    EXPECT_EQ(log.LinesContaining(strName).back(), strName + ": " + std::to_string(OVER) + " messages were dropped");
}

TEST_F(TableBaseTest, ATableWithoutSeatsStillAppliesItsMessages)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER,
                              R"({"stageGameLandscape": [{"type": "group", "id": "gameGroup"}]})");
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    EXPECT_EQ(spTable->GetPlayerContainersCount(), 0u);
    harness.Push(HandMessage({.strKind = "init", .nAid = 4}));
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nStageUpdates >= 1; }));
    EXPECT_EQ(spTable->GetCurrentTableState()->GetAId(), 4);
    EXPECT_EQ(spTable->GetCurrentTableState()->GetHandID(), 700001u);
}

TEST_F(TableBaseTest, OneStageUpdatePerBatchAndBlindsAtOnce)
{
    struct SCase {
        const char* pszName;
        int nBlindsAt;
        int nUpdates;
    };
    const SCase aCases[] = {
        {"ten acts", -1, 1},
        {"blinds first", 0, 2},
        // The immediate update covered the batch: the request posted before it does nothing.
        {"blinds last", 9, 1},
    };
    for (const SCase& c : aCases) {
        CTableTestHarness harness;
        // Pushed while the table still loads, so that one drain applies them all.
        harness.HoldLoading();
        ASSERT_EQ(harness.Open(BaseCashTable()), 0);
        auto spTable = harness.Table();
        ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nHeldLoads > 0; })) << c.pszName;
        ASSERT_TRUE(spTable->IsPreloading()) << c.pszName;
        harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
        for (int n = 0; n < 10; ++n)
            harness.Push(HandMessage({.strKind = n == c.nBlindsAt ? "blinds" : "act", .nAid = 2 + n}));
        spTable->ReleaseLoading();
        ASSERT_TRUE(harness.WaitLoaded()) << c.pszName;
        ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.vecApplied.size() >= 11; })) << c.pszName;
        // Everything the drain posted is handled before this.
        ASSERT_TRUE(Settle(harness, *spTable)) << c.pszName;
        EXPECT_EQ(spTable->Record().nStageUpdates, c.nUpdates) << c.pszName;
        EXPECT_EQ(spTable->GetUsedSeatsCountConfiguration(), 3) << c.pszName;
    }
}

TEST_F(TableBaseTest, CardsAreDealtFromTheDealersSeatOnceItIsConfigured)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // The first dealer is seen before the seats are configured for three: no point yet.
    harness.Push(HandMessage({.strKind = "init", .nAid = 1, .nDealer = 2}));
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nStageUpdates >= 1; }));
    EXPECT_EQ(spTable->GetDealFromPos().x, 0);
    EXPECT_EQ(spTable->GetDealFromPos().y, 0);
    harness.Push(HandMessage({.strKind = "init", .nAid = 1, .uHand = 700002, .nDealer = 1}));
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nStageUpdates >= 2; }));
    // The seat points of three seats are (1, 2), (3, 4) and (5, 6), by local seat.
    const int nLocal = spTable->GetCurrentTableState()->GetLocalDealerPosition();
    ASSERT_TRUE(nLocal >= 0 && nLocal < 3) << nLocal;
    EXPECT_EQ(spTable->GetDealFromPos().x, 1 + 2 * nLocal);
    EXPECT_EQ(spTable->GetDealFromPos().y, 2 + 2 * nLocal);
}

TEST_F(TableBaseTest, MessageFrameClosingForeignStagesAndTheTwoExitRequests)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    // A message no row names passes on; a foreign loader's transaction is not the table's.
    EXPECT_EQ(spTable->OnMessage(nullptr, 424242, CKtvVariant()), -1);
    EXPECT_EQ(spTable->OnMessage(nullptr, libzarn::ZRM_ASSETS_LOAD_COMPLETED, CKtvVariant(987654LL)), -1);
    // A message posted by another module on a stage of the same window is not the table's.
    ktvpokertest::CViewStage foreign;
    auto spForeign = foreign.Add(R"({"type": "group", "id": "foreignSender"})");
    ASSERT_TRUE(spForeign);
    EXPECT_EQ(spTable->OnMessage(spForeign.get(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant()), -1);
    // The close request counts only posted to the table's own stage.
    harness.Broadcast(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    ASSERT_TRUE(Settle(harness, *spTable));
    EXPECT_TRUE(spTable->Record().vecExits.empty());
    EXPECT_FALSE(spTable->IsClosing());
    harness.Post(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return !r.vecExits.empty(); }));
    EXPECT_EQ(spTable->Record().vecExits, (std::vector<bool>{false}));
    EXPECT_TRUE(spTable->IsClosing());
    // Closing: everything is consumed and nothing runs, the exit request included.
    for (int nId : {424242, ZRM_KTVPOKERLIB_APP_EXIT_REQUEST, ZRM_KTVPOKERLIB_TABLE_SERVER_MESSAGES_QUEUED})
        EXPECT_EQ(spTable->OnMessage(nullptr, nId, CKtvVariant()), 0) << nId;
    EXPECT_EQ(spTable->Record().vecExits, (std::vector<bool>{false}));
}

TEST_F(TableBaseTest, TheApplicationExitRequestClosesTheTableAsExiting)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    auto spTable = harness.Table();
    EXPECT_EQ(spTable->OnMessage(nullptr, ZRM_KTVPOKERLIB_APP_EXIT_REQUEST, CKtvVariant()), 0);
    EXPECT_EQ(spTable->Record().vecExits, (std::vector<bool>{true}));
    EXPECT_EQ(spTable->OnMessage(nullptr, ZRM_KTVPOKERLIB_APP_EXIT_REQUEST, CKtvVariant()), 0);
    EXPECT_EQ(spTable->Record().vecExits, (std::vector<bool>{true}));
}

TEST_F(TableBaseTest, ATableDefinitionThatParsesToNothingClosesTheTable)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, "{}");
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    // The table closes itself on its own thread, possibly before this looks at it: wait for it to be gone.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (harness.Table() && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(harness.Table());
    // It never loaded: a loaded cash table would have joined.
    EXPECT_TRUE(harness.Requests("jointables").empty());
}

TEST_F(TableBaseTest, APreloaderWithoutItsLandscapeStageIsNotLoaded)
{
    CTableTestHarness harness(R"({"variables": {"a": 1}})", CTableTestHarness::DEFAULT_TABLE);
    EXPECT_EQ(harness.Open(BaseCashTable()), -101);
}

TEST_F(TableBaseTest, TheLandscapeRatioOfTheDefinitionsIsReadOnlyFromTwoPositiveNumbers)
{
    struct SCase {
        const char* pszRatio;
        float fLandscape;
        float fPortrait;
    };
    CTestPokerTable untouched("", "");
    const float fDefaultLandscape = untouched.MinLandscapeRatio();
    const float fDefaultPortrait = untouched.MinPortraitRatio();
    const SCase aCases[] = {
        {"[4, 3]", 4.0f / 3.0f, 3.0f / 4.0f},   {"[0, 3]", fDefaultLandscape, fDefaultPortrait},
        {"[4, 0]", fDefaultLandscape, fDefaultPortrait}, {"[4]", fDefaultLandscape, fDefaultPortrait},
        {"[\"4\", 3]", fDefaultLandscape, fDefaultPortrait},
    };
    for (const SCase& c : aCases) {
        CTestPokerTable table("", "");
        const std::string strJson = std::string(R"({"designedViewportVars": {"stageDesignedWidth": 2048, )") +
                                    R"("minSupportedAspectRatioTableLandscape": )" + c.pszRatio + "}}";
        CKtvObject def;
        ktvdefparser::CKtvDefinitionParser2 parser(strJson.data(), static_cast<int>(strJson.size()), {}, {});
        ASSERT_TRUE(parser.ParseJson(def)) << c.pszRatio;
        EXPECT_TRUE(table.ReadDesignedVariablesFromDef(def)) << c.pszRatio;
        EXPECT_FLOAT_EQ(table.MinLandscapeRatio(), c.fLandscape) << c.pszRatio;
        EXPECT_FLOAT_EQ(table.MinPortraitRatio(), c.fPortrait) << c.pszRatio;
    }
}

TEST_F(TableBaseTest, TheWinningsOfAHandArePaidWhenDueOrAtTheLatestWithTheNextUpdate)
{
    struct SCase {
        const char* pszName;
        int64_t nDelayMs;
        bool bNextHand;
    };
    // Without the next hand the delay pays; with a delay that never ends the next update pays, rather than
    // dropping the winnings under the new hand.
    const SCase aCases[] = {{"delay ends", 50, false}, {"next hand first", 3600 * 1000, true}};
    for (const SCase& c : aCases) {
        CTableTestHarness harness;
        ASSERT_EQ(harness.Open(BaseCashTable()), 0) << c.pszName;
        ASSERT_TRUE(harness.WaitLoaded()) << c.pszName;
        auto spTable = harness.Table();
        spTable->SetWinningsDelayMs(c.nDelayMs);
        harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
        harness.Push(ktvpokertest::FinishedMessage(2));
        ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.vecApplied.size() >= 2; })) << c.pszName;
        if (c.bNextHand) {
            ASSERT_TRUE(Settle(harness, *spTable)) << c.pszName;
            EXPECT_EQ(spTable->Record().nWinnings, 0) << c.pszName;
            harness.Push(HandMessage({.strKind = "init", .nAid = 1, .uHand = 700002}));
        }
        ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.nWinnings >= 1; })) << c.pszName;
        ASSERT_TRUE(Settle(harness, *spTable)) << c.pszName;
        EXPECT_EQ(spTable->Record().nWinnings, 1) << c.pszName;
    }
}

TEST_F(TableBaseTest, ASecondTableOfTheSameKindReusesTheParsedDefinitions)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    harness.Close();
    // Without its files the next table can only load from what the first one parsed.
    std::filesystem::remove(harness.PreloaderPath());
    std::filesystem::remove(harness.TablePath());
    Parameters params = BaseCashTable();
    params.m_strInstance = "cg000002";
    ASSERT_EQ(harness.Open(params), 0);
    EXPECT_TRUE(harness.WaitLoaded());
}

TEST_F(TableBaseTest, PushesFromAnotherThreadWhileTheTableDrainsKeepTheirOrder)
{
    CTableTestHarness harness;
    ASSERT_EQ(harness.Open(BaseCashTable()), 0);
    ASSERT_TRUE(harness.WaitLoaded());
    constexpr int kPushes = 1000;
    std::vector<CKtvObject> vecMessages;
    for (int n = 0; n < kPushes; ++n)
        vecMessages.push_back(HandMessage({.strKind = n == 0 ? "init" : "act", .nAid = 1 + n}));
    std::thread pusher([&] {
        for (CKtvObject& message : vecMessages)
            harness.Push(message);
    });
    pusher.join();
    auto spTable = harness.Table();
    ASSERT_TRUE(spTable->WaitUntil([](const auto& r) { return r.vecApplied.size() >= kPushes; },
                                   std::chrono::seconds(60)));
    const auto vecApplied = spTable->Record().vecApplied;
    for (int n = 0; n < kPushes; ++n)
        ASSERT_EQ(vecApplied[static_cast<size_t>(n)], n);
}

} // namespace
