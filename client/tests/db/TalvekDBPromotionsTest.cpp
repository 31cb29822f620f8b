// The database owner and the promotion tables: the login fills the eligibility rules (the configuration's virtual
// promotions over the token's), the promotion messages reach their tables, and a disconnection empties them.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Runs a login and a series of promotion messages through the database at a fixed moment, then
// reads the results from the tables. The login supplies rules and priorities by promotion name,
// and the later messages supply boards, progress and events, so a promotion's state can combine
// both. The moment lies inside the token's window of 1799990000 to 1800090000, 10000 seconds after
// its start and 90000 before its end, which keeps the activity checks independent of the real
// date.
constexpr int64_t PROMOTIONS_NOW = 1'800'000'000;

class TalvekDBPromotionsTest : public ktvclienttest::CTalvekDBSuite {
protected:
    // The time is fixed before the suite's set-up and released after its tear-down, so both run
    // under the same clock as the test.
    void SetUp() override
    {
        CDateTimeUtil::SetFixedTime(PROMOTIONS_NOW);
        CTalvekDBSuite::SetUp();
    }
    void TearDown() override
    {
        CTalvekDBSuite::TearDown();
        CDateTimeUtil::SetFixedTime(0);
    }
    // The token allows prizedrop in DK only, which lets a test tell its rule from a configured one
    // for SE. The besthand entry has a window but no jurisdictions.
    void LogIn()
    {
        m_spDb->OnMessage(nullptr, 108998, Json(R"({"status":"ok","tokendata":{"jurisdiction":"SE","country":"SE",
            "promopriority":{"bingopromo":3,"prizedrop":4},
            "promoeligibility":{"bingopromo":{"jurisdictions":["SE"],"start":1799990000,"stop":1800090000},
                                "prizedrop":{"jurisdictions":["DK"]},"besthand":{"start":1799990000,"stop":1800090000}}}})"));
    }
};

TEST_F(TalvekDBPromotionsTest, RegistryHoldsThePromotionTables)
{
    EXPECT_NE(Table<IKtvPokerPromoEligibilityTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerBingoPromoTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBPrizeDropPromoTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBHighHandPromoTable>(), nullptr);
    EXPECT_NE(Table<IKtvPokerDBDailySpecialsPromo>(), nullptr);
    // The same name keys the login's rules and priority and tags the bingo messages.
    EXPECT_EQ(Table<IKtvPokerBingoPromoTable>()->GetPromoServerId(), "bingopromo");
}

TEST_F(TalvekDBPromotionsTest, LoginFillsTheRulesAndMessagesReachTheTables)
{
    IKtvCommonDBAppConfigTable* pConfig = Table<IKtvCommonDBAppConfigTable>();
    ASSERT_NE(pConfig, nullptr);
    // This has to precede the login, which is when the rules are filled. The empty entry for v
    // still has to produce a record.
    pConfig->AddCustomParameter("virtualPromotions", Json(R"({"prizedrop":{"jurisdictions":["SE"]},"v":{}})"));
    LogIn();
    IKtvPokerPromoEligibilityTable* pRules = Table<IKtvPokerPromoEligibilityTable>();
    EXPECT_TRUE(pRules->IsPromotionActiveByJurisdiction("prizedrop", "SE")) << "the virtual promotion's rules win";
    EXPECT_NE(pRules->GetPromotionOriginalRecordPointer("v"), nullptr);
    EXPECT_EQ(pRules->GetPromotionStartTime("bingopromo"), 1799990000u);

    // The message's own window, 1 to 2, is long past, so the promotion can be active only through
    // the login's window. Hands left are 50 - 12 = 38.
    Route(R"({"tags":["bingopromo","update"],"payLoad":{"startingTime":1,"endingTime":2,
        "tiers":[{"boardId":5,"maxhands":50,"board":["Ah","Kd","7c"],"cashgames":[101]}],
        "update":{"tiers":[{"handsPlayed":12}]}}})");
    IKtvPokerBingoPromoTable* pBingo = Table<IKtvPokerBingoPromoTable>();
    EXPECT_TRUE(pBingo->IsActive()) << "the rules' window replaces the message's";
    EXPECT_EQ(pBingo->GetPromoPriority(), 3);
    EXPECT_EQ(pBingo->GetHandsLeftCount(0), 38);
    Route(R"({"tags":["getbingopromohistory","ok"],"payLoad":{"boards":[{"tier":0}]}})");
    EXPECT_EQ(pBingo->GetHistoryRecordsCount(), 1);

    Route(R"({"tags":["notify","pdbutton"],"payLoad":{"tiers":{"1":{"awards":[2,5],"games":[101,102]}},"date":"2026-12-31"}})");
    EXPECT_EQ(Table<IKtvPokerDBPrizeDropPromoTable>()->GetProgressData(), IKtvPokerDBPromotionTable::PackProgress(2, 5));
    // This message carries no times; the window for besthand came with the login.
    Route(R"({"tags":["besthandspromo","x"],"payLoad":{"campaignType":"texasHighHand","lead":{"handName":"Quads"}}})");
    // The best hand must still be readable after an empty cash game list.
    Route(R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[]}})");
    TKtvString<char> strName;
    TKtvString<char> strLeader;
    std::vector<TKtvString<char>> vecCards;
    EXPECT_TRUE(Table<IKtvPokerDBHighHandPromoTable>()->GetHoldemBestHand(false, strName, strLeader, vecCards));
    EXPECT_EQ(strName, "Quads");
    EXPECT_TRUE(Table<IKtvPokerDBHighHandPromoTable>()->IsActive());
    // The single inner array is week 0, with seven events.
    Route(R"({"tags":["getdailyspecials","ok"],"payLoad":{"events":[[{"id":1},{"id":2},{"id":3},{"id":4},
        {"id":5},{"id":6},{"id":7}]]}})");
    std::vector<IKtvPokerDBDailySpecialsPromo::EventRecord> vecWeek;
    EXPECT_TRUE(Table<IKtvPokerDBDailySpecialsPromo>()->GetWeekEvents(0, vecWeek));

    // The table pointers taken earlier stay in use, since a disconnection clears the tables
    // without replacing them.
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    EXPECT_EQ(pRules->GetPromotionStartTime("bingopromo"), 0u);
    EXPECT_EQ(pBingo->GetTiersCount(), 0);
    EXPECT_FALSE(pBingo->IsActive());
    // The priority goes from the token's 3 back to 1000, the value without a login.
    EXPECT_EQ(pBingo->GetPromoPriority(), 1000) << "the next login's token is read again";
    EXPECT_EQ(Table<IKtvPokerDBPrizeDropPromoTable>()->GetTierRecord(1), nullptr);
    // The output variables still hold the earlier hand, so the return value is what shows that the
    // table is empty.
    EXPECT_FALSE(Table<IKtvPokerDBHighHandPromoTable>()->GetHoldemBestHand(false, strName, strLeader, vecCards));
    EXPECT_FALSE(Table<IKtvPokerDBDailySpecialsPromo>()->GetWeekEvents(0, vecWeek));
}

} // namespace
