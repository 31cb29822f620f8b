// The bingo provider over the real bingo and tournaments tables: the tier each kind of poker table plays for
// (replayers and watched tables excluded), the daily cap, the pass-through while started, the history request
// after a board change once a view asked, boards too large for the card bit sets, and the item found by its id.

#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/bingo/CPromotionProviderBingo.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsSuite.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CDateTimeUtil;
using ktvpokerlib::CKtvPokerDBBingoPromoTable;
using ktvpokerlib::CPromotionProviderBingo;
using ktvpokerlib::IBingoPromotionProviderItem;
using ktvpokerlib::IKtvPokerBingoPromoTable;
using ktvpokerlib::ePokerTableTypes;

// The promotion built by Promo() runs from 1,799,990,000 to 1,800,090,000, so this moment lies
// 10,000 seconds after its start and 90,000 before its end. Moving it outside that range would
// make the active checks below fail.
constexpr int64_t kBingoNow = 1'800'000'000;
// One number serves three places: the table broadcasts under it, the provider's "statusMessages"
// lists it, and the tests pass it to OnMessage. They have to agree for the provider to follow the
// table.
constexpr int kBingoMessage = CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED;

// Three tiers: 0 counts cash game 101, queue 301 and "weekly"; 1 cash 102, sit-and-go 401 and "daily"; 2 cash 103.
std::string Promo(int nBoard0 = 5, const std::string& strUpdate = "")
{
    // Both arguments are pasted into the JSON unescaped. nBoard0 changes tier 0's board id and
    // nothing else, which is how a test produces a board change; strUpdate must itself be a JSON
    // value and becomes the "update" member, left out when empty. Tier 2's daily cap of 0 is used
    // by the DailyCap test.
    return R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[
        {"boardId":)" + std::to_string(nBoard0) + R"(,"maxhands":50,"dailycap":3,"board":["Ah","Kd"],
         "cashgames":[101],"zentrixs":[301],"mtttags":["weekly"]},
        {"boardId":6,"maxhands":20,"dailycap":1,"board":["2s"],"cashgames":[102],"sngs":[401],"mtttags":["daily"]},
        {"boardId":7,"maxhands":10,"dailycap":0,"board":["3s"],"cashgames":[103]}])" +
           (strUpdate.empty() ? "" : ",\"update\":" + strUpdate) + "}";
}

// Joins a real bingo table, a real tournaments table and the provider under test through the
// suite's database. Tests feed the table and deliver its change message by hand with Table(), and
// describe a poker table with PokerTable(). The provider is initialized here but not started, so a
// test that wants answers starts it first.
class BingoProviderTest : public CMissionsPromotionsSuite {
protected:
    void SetUp() override
    {
        CMissionsPromotionsSuite::SetUp();
        CDateTimeUtil::SetFixedTime(kBingoNow);
        m_upBingo = std::make_unique<CKtvPokerDBBingoPromoTable>(m_spDatabase.get());
        m_pBingo = m_upBingo.get();
        // Stored as the interface type that the id names, so that a lookup by that id gets a
        // pointer to the matching interface.
        m_spDatabase->mapExtraTables[IKtvPokerBingoPromoTable::IID] = static_cast<IKtvPokerBingoPromoTable*>(m_pBingo);
        m_spDatabase->pTournaments = &m_tournaments;
        m_pBingo->SetBroadcastUpdateMessageId(kBingoMessage);
        // Tournament 11 carries "daily", a tag of tier 1, and 12 has no tags. No tournament 13 is
        // added, so a test can use that id as an unknown one.
        for (const char* pszRules : {R"({"trid":11,"tournamentTags":["daily"]})", R"({"trid":12})"}) {
            CKtvVariant wrapper(CKtvVariant::VariantMap{});
            const CKtvVariant rules = PromotionsJson(pszRules);
            // The id stands beside the whole rules object as well as inside it; the cast picks the
            // variant's 64-bit unsigned form.
            wrapper.AddToMap("trid", static_cast<unsigned long long>(ktvpokerlib::dbread::UInt64(ktvpokerlib::dbread::Find(rules, "trid"))));
            wrapper.AddToMap("rules", rules);
            m_tournaments.Update(wrapper, "rules", 0.0);
        }
        // An ASSERT in SetUp keeps the test body from running, so no test goes on with a provider
        // that failed to initialize.
        ASSERT_TRUE(m_provider.InitializePromotionProvider(PromotionsJson(
            R"({"id": "bingopromo", "icon": "bingo", "statusMessages": [)" + std::to_string(kBingoMessage) + "]}")));
    }
    void TearDown() override
    {
        // The provider goes first, while the tables and the suite's database are still there.
        m_provider.DestroyPromotionProvider();
        // The fixed time is static state that would outlive this test, so it is put back before
        // the next one runs.
        CDateTimeUtil::SetFixedTime(0);
        CMissionsPromotionsSuite::TearDown();
    }
    // The table takes the promotion and the provider follows its change message.
    void Table(const std::string& strPromo)
    {
        // The order matters: the provider looks at the table when the message arrives, so the
        // table must already hold the new promotion. The handler is called directly, and the tests
        // check its effects right after this returns.
        m_pBingo->Update(PromotionsJson(strPromo), "bingopromo");
        m_provider.OnMessage(nullptr, kBingoMessage, CKtvVariant());
    }
    std::unique_ptr<CFakeTableModule> PokerTable(ePokerTableTypes eType, int32_t nCash, int32_t nQueue,
                                                 uint64_t nTournament, bool bReplayer = false, bool bWatched = false)
    {
        auto upTable = std::make_unique<CFakeTableModule>("table");
        CFakeTableModule::Parameters params;
        params.m_nCashGameId = nCash;
        params.m_nSngId = nQueue;
        params.m_uTournamentId = nTournament;
        // A replayed hand id other than 0 is what makes the table a replayer; the number 77 itself
        // has no further use here.
        params.m_uReplayedHandId = bReplayer ? 77 : 0;
        params.m_bRailing = bWatched;
        upTable->Initialize(nullptr, &params);
        // Set after Initialize so that the case, and not the ids, decides the kind. This permits
        // combinations such as cash game 101 at a table of no kind.
        upTable->m_eTableType = eType;
        return upTable;
    }

    std::unique_ptr<CKtvPokerDBBingoPromoTable> m_upBingo;
    // A plain alias of the object m_upBingo owns, null until SetUp has run.
    CKtvPokerDBBingoPromoTable* m_pBingo = nullptr;
    ktvpokerlib::CKtvPokerDBTournamentsDataTable m_tournaments;
    // Declared last, so C++ destroys it before the tables declared above it.
    CPromotionProviderBingo m_provider;
};

// The promotions service creates its providers before it registers: a provider made then still runs, and finds
// the service once it is there.
TEST_F(BingoProviderTest, AProviderMadeBeforeThePromotionsServiceRegistersRuns)
{
    bool bRegistered = false;
    // The query refuses every request until the flag is set and then answers for the promotions
    // service alone. It holds the flag by reference, so the change made later in the test is seen
    // without installing the query again.
    CKtvPokerLibApplicationFactory::SetServiceQuery([this, &bRegistered](const char* pszIID, void** ppService) {
        if (!bRegistered || std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
        return true;
    });
    CPromotionProviderBingo early;
    ASSERT_TRUE(early.InitializePromotionProvider(PromotionsJson(
        R"({"id": "bingopromo", "icon": "bingo", "statusMessages": [)" + std::to_string(kBingoMessage) + "]}")));
    // The service appears after the provider was initialized and before it starts. A provider that
    // looked the service up just once, at initialization, would be left without it.
    bRegistered = true;
    ASSERT_TRUE(early.StartPromotionProvider());
    m_pBingo->Update(PromotionsJson(Promo()), "bingopromo");
    early.OnMessage(nullptr, kBingoMessage, CKtvVariant());
    EXPECT_EQ(early.GetTiersCount(), 3);
    EXPECT_TRUE(early.IsPromotionProviderItemActive(nullptr));
    // Cash game 102 is listed in tier 1, so the answer 1 proves that the tier lookup works as well
    // as the count.
    auto upCash = PokerTable(ktvpokerlib::POKER_TABLE_TYPE_CASH, 102, 0, 0);
    EXPECT_EQ(early.GetTierForPokerTable(upCash.get()), 1);
    early.DestroyPromotionProvider();
}

TEST_F(BingoProviderTest, TierOfEachKindOfPokerTable)
{
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    Table(Promo());
    struct SCase {
        const char* pszName;
        ePokerTableTypes eType;
        int32_t nCash;
        int32_t nQueue;
        uint64_t nTournament;
        bool bReplayer;
        bool bWatched;
        // -1 stands for no tier. It is kept apart from bEligible because a table can have a tier
        // and still not count.
        int32_t nTier;
        bool bEligible;
    };
    // The kind selects which id list is searched: 301 is in tier 0's "zentrixs", so a multiplier
    // table gets 0 while a sit-and-go with the same queue gets -1. A table of no kind gets -1
    // although 101 is a cash game of tier 0. The replayer and the watched table keep tier 1 of
    // game 102 but are not eligible.
    const SCase aCases[] = {
        {"cash game", ktvpokerlib::POKER_TABLE_TYPE_CASH, 102, 0, 0, false, false, 1, true},
        {"cash game of no tier", ktvpokerlib::POKER_TABLE_TYPE_CASH, 999, 0, 0, false, false, -1, false},
        {"tournament by its tags", ktvpokerlib::POKER_TABLE_TYPE_MTT, 0, 0, 11, false, false, 1, true},
        {"tournament without tags", ktvpokerlib::POKER_TABLE_TYPE_MTT, 0, 0, 12, false, false, -1, false},
        {"unknown tournament", ktvpokerlib::POKER_TABLE_TYPE_MTT, 0, 0, 13, false, false, -1, false},
        {"sit-and-go", ktvpokerlib::POKER_TABLE_TYPE_SNG, 0, 401, 0, false, false, 1, true},
        {"multiplier sit-and-go", ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX, 0, 301, 0, false, false, 0, true},
        {"multiplier queue at a sit-and-go", ktvpokerlib::POKER_TABLE_TYPE_SNG, 0, 301, 0, false, false, -1, false},
        {"no kind", ktvpokerlib::POKER_TABLE_TYPE_NONE, 101, 0, 0, false, false, -1, false},
        {"replayer", ktvpokerlib::POKER_TABLE_TYPE_CASH, 102, 0, 0, true, false, 1, false},
        {"watched", ktvpokerlib::POKER_TABLE_TYPE_CASH, 102, 0, 0, false, true, 1, false},
    };
    for (const SCase& c : aCases) {
        auto upTable = PokerTable(c.eType, c.nCash, c.nQueue, c.nTournament, c.bReplayer, c.bWatched);
        EXPECT_EQ(m_provider.GetTierForPokerTable(upTable.get()), c.nTier) << c.pszName;
        EXPECT_EQ(m_provider.IsPokerTableEligible(upTable.get()), c.bEligible) << c.pszName;
    }
    EXPECT_EQ(m_provider.GetTierForPokerTable(nullptr), -1);
    EXPECT_TRUE(m_provider.IsEligibleMTT(11));
    EXPECT_FALSE(m_provider.IsEligibleMTT(12)) << "no tags";
    // The tournaments table is taken away before a second provider is made, so that one never has
    // it. Tournament 11, accepted a few lines above, then has neither tier nor eligibility, and
    // the lookup must cope with the missing table.
    m_spDatabase->pTournaments = nullptr;
    CPromotionProviderBingo withoutTournaments;
    ASSERT_TRUE(withoutTournaments.InitializePromotionProvider(PromotionsJson(R"({"id": "bingopromo", "icon": "b"})")));
    ASSERT_TRUE(withoutTournaments.StartPromotionProvider());
    auto upTournament = PokerTable(ktvpokerlib::POKER_TABLE_TYPE_MTT, 0, 0, 11);
    EXPECT_EQ(withoutTournaments.GetTierForPokerTable(upTournament.get()), -1);
    EXPECT_FALSE(withoutTournaments.IsEligibleMTT(11));
    // Cash game 102 had tier 1 in the cases above, so -1 here can come only from the stop.
    m_provider.StopPromotionProvider();
    auto upCash = PokerTable(ktvpokerlib::POKER_TABLE_TYPE_CASH, 102, 0, 0);
    EXPECT_EQ(m_provider.GetTierForPokerTable(upCash.get()), -1) << "stopped";
}

// Real table modules opened by the harness: the kind comes from the state the table made of its parameters.
TEST_F(BingoProviderTest, TierOfRealTablesOfEachKind)
{
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    Table(Promo());
    struct SCase {
        const char* pszName;
        int32_t nCash;
        int32_t nQueue;
        uint64_t nTournament;
        bool bReplayer;
        bool bRailing;
        int32_t nTier;
        bool bEligible;
    };
    // No kind is given in these cases: the table derives it from whichever id is set. Game 102,
    // tournament 11 and queue 401 lead to tier 1, so a wrong kind would show as -1.
    const SCase aCases[] = {
        {"cash game", 102, 0, 0, false, false, 1, true},
        {"tournament by its tags", 0, 0, 11, false, false, 1, true},
        {"sit-and-go", 0, 401, 0, false, false, 1, true},
        {"replayer", 102, 0, 0, true, false, 1, false},
        {"watched tournament", 0, 0, 11, false, true, 1, false},
    };
    for (const SCase& c : aCases) {
        // A new harness for each case, so no state of a table opened earlier reaches the next one.
        CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, CTableTestHarness::DEFAULT_TABLE);
        // Has to come before Open, since it decides what sort of table the harness opens.
        if (c.bReplayer)
            harness.MakeReplayers();
        ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
        params.m_nCashGameId = c.nCash;
        params.m_nSngId = c.nQueue;
        params.m_uTournamentId = c.nTournament;
        params.m_bRailing = c.bRailing;
        params.m_strInstance = "bingo-table";
        ASSERT_EQ(harness.Open(params), 0) << c.pszName;
        ASSERT_TRUE(harness.WaitLoaded()) << c.pszName;
        auto spTable = harness.Table();
        ASSERT_TRUE(spTable) << c.pszName;
        EXPECT_EQ(m_provider.GetTierForPokerTable(spTable.get()), c.nTier) << c.pszName;
        EXPECT_EQ(m_provider.IsPokerTableEligible(spTable.get()), c.bEligible) << c.pszName;
        // The test's own reference is dropped before Close, so that it does not keep the table
        // alive beyond the harness.
        spTable.reset();
        harness.Close();
    }
}

TEST_F(BingoProviderTest, DailyCap)
{
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    struct SCase {
        const char* pszUpdate; // tier 0: cap 3, 50 hands
        bool bReached;
        // The cap sits in the upper 32 bits and the active board in the lower: cap 3 with board 2
        // is 3 * 4294967296 + 2 = 12884901890.
        int64_t nPacked;
    };
    // The cap is reached when the active board is past it, or equal to it with no hands left.
    // Board 2 with 50 of 50 hands is still below cap 3; board 3 has 40 hands left after 10 and
    // none after 50; board 4 is past the cap even with no hand played.
    const SCase aCases[] = {
        {R"({"tiers":[{"activeBoard":2,"handsPlayed":50}]})", false, (3LL << 32) | 2},
        {R"({"tiers":[{"activeBoard":3,"handsPlayed":10}]})", false, (3LL << 32) | 3},
        {R"({"tiers":[{"activeBoard":3,"handsPlayed":50}]})", true, (3LL << 32) | 3},
        {R"({"tiers":[{"activeBoard":4,"handsPlayed":0}]})", true, (3LL << 32) | 4},
    };
    for (const SCase& c : aCases) {
        // Empties the table so that the progress of the previous case cannot carry over into this
        // one.
        m_pBingo->Reset();
        Table(Promo(5, c.pszUpdate));
        EXPECT_EQ(m_provider.IsDailyCapReached(0), c.bReached) << c.pszUpdate;
        EXPECT_EQ(m_provider.GetDailyCapValue(0), c.nPacked) << c.pszUpdate;
        auto upTable = PokerTable(ktvpokerlib::POKER_TABLE_TYPE_CASH, 101, 0, 0);
        // Reaching the cap also takes the tier away from its tables: game 101 belongs to tier 0,
        // yet gets -1 once the cap is reached.
        EXPECT_EQ(m_provider.GetTierForPokerTable(upTable.get()), c.bReached ? -1 : 0) << c.pszUpdate;
    }
    m_pBingo->Reset();
    Table(Promo());
    // Tier 2 has cap 0 and no progress, so active board and cap are equal, as in the third case;
    // its 10 unplayed hands keep the cap from being reached.
    EXPECT_FALSE(m_provider.IsDailyCapReached(2)) << "cap and active board 0 with hands left";
}

TEST_F(BingoProviderTest, PassesTheTableOnOnlyWhileStarted)
{
    // The table is filled while the provider is stopped. The same data must stay hidden until the
    // start and then show without another message.
    Table(Promo(5, R"({"tiers":[{"activeBoard":1,"handsPlayed":12,"collectedCards":3}]})"));
    EXPECT_EQ(m_provider.GetTiersCount(), 0);
    // The answers of a stopped provider differ by method: -1 for hands left, 0 for the tier count
    // and the collected cards, false for the questions.
    EXPECT_EQ(m_provider.GetHandsLeftCount(0), -1);
    EXPECT_EQ(m_provider.GetCollectedCardsValue(0), 0);
    EXPECT_FALSE(m_provider.IsEligibleCashGame(101));
    EXPECT_FALSE(m_provider.IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(m_provider.GetPromotionProviderItemPriority(), 1000);
    EXPECT_EQ(m_provider.GetPromotionProviderItemExpireDate(), 1800090000u) << "also when stopped";
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    EXPECT_EQ(m_provider.GetTiersCount(), 3);
    // 50 hands of the tier less the 12 played leave 38. Tier 9 does not exist and gives -1, the
    // same answer as a stopped provider.
    EXPECT_EQ(m_provider.GetHandsLeftCount(0), 38);
    EXPECT_EQ(m_provider.GetHandsLeftCount(9), -1);
    EXPECT_EQ(m_provider.GetCollectedCardsValue(0), 3);
    EXPECT_TRUE(m_provider.IsEligibleCashGame(101));
    EXPECT_TRUE(m_provider.IsEligibleZentrix(301));
    EXPECT_TRUE(m_provider.IsEligibleSNG(401));
    EXPECT_EQ(m_provider.GetFirstEligibleZentrixGameId(0), 301u);
    // Tier 2 has a single cash game, 103, so an index mixed up with tier 0 or 1 would show as 101
    // or 102.
    EXPECT_EQ(m_provider.GetFirstEligibleCashGameId(2), 103u);
    TKtvString<char> strTag;
    EXPECT_TRUE(m_provider.GetFirstEligibleMttTag(1, strTag));
    EXPECT_EQ(strTag, "daily");
    std::vector<TKtvString<char>> vecCards;
    EXPECT_TRUE(m_provider.GetCurrentBoardPokerCards(0, vecCards));
    EXPECT_EQ(vecCards.size(), 2u);
    EXPECT_TRUE(m_provider.IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(m_provider.GetPromotionProviderItemProgressData(), -1);
    std::vector<ktvpokerlib::IPromotionProviderItem*> vecItems;
    EXPECT_TRUE(m_provider.GetProviderItemsList(vecItems));
    EXPECT_EQ(vecItems.size(), 1u);
}

TEST_F(BingoProviderTest, HistoryIsRequestedAfterABoardChangeOnceAViewAsked)
{
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    // Nothing is sent yet, but the wish is remembered: the first step below sends the request
    // without a new question.
    m_provider.RequestPromoHistory();
    EXPECT_TRUE(m_requests.Params("getbingopromohistory").empty()) << "no board ids read yet";
    struct SStep {
        const char* pszName;
        // The value also selects the action: above 0 it is a new board id, 0 delivers the history
        // answer and -1 a promotion with a single tier.
        int nBoard0; // the table's board of tier 0; 0 the history answer arrives, -1 one tier is left
        bool bAsk;
        size_t nRequests;
    };
    // A request needs both a view that has asked and a board change not yet served. Board 5 is new
    // and brings request 1; 5 again is no change, and asking then sends nothing; 8 brings request
    // 2; the answer and another question add none; going from three tiers to one brings request 3.
    const SStep aSteps[] = {
        {"first update reads every board: a change", 5, false, 1},
        {"same boards clear the change", 5, false, 1},
        {"view asks with no change since", 0, true, 1},
        {"a board changes", 8, false, 2},
        {"history arrives", 0, false, 2},
        {"view asks after the answer", 0, true, 2},
        {"the number of tiers changes", -1, false, 3},
    };
    for (const SStep& s : aSteps) {
        // Tested before the board value, because the asking steps also carry a 0 there and would
        // otherwise deliver a history answer.
        if (s.bAsk)
            m_provider.RequestPromoHistory();
        else if (s.nBoard0 < 0)
            Table(R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[{"boardId":5}]})");
        else if (s.nBoard0 == 0)
            m_provider.OnMessage(nullptr, CPromotionProviderBingo::ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED,
                                 CKtvVariant());
        else
            Table(Promo(s.nBoard0));
        EXPECT_EQ(m_requests.Params("getbingopromohistory").size(), s.nRequests) << s.pszName;
    }
    m_provider.StopPromotionProvider();
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    // The first update after a start counts as a change, but the stop has cleared the wish, so the
    // count stays at 3. The question that follows finds that change still waiting and sends
    // request 4 at once.
    Table(Promo(5));
    EXPECT_EQ(m_requests.Params("getbingopromohistory").size(), 3u) << "the wish ends with the stop";
    m_provider.RequestPromoHistory();
    EXPECT_EQ(m_requests.Params("getbingopromohistory").size(), 4u) << "the first update after a start is a change";
    m_provider.StopPromotionProvider();
    m_provider.RequestPromoHistory();
    EXPECT_EQ(m_requests.Params("getbingopromohistory").size(), 4u) << "stopped";
}

TEST_F(BingoProviderTest, BoardsTooLargeForTheBitSetsLeaveTheTierUnavailable)
{
    ASSERT_TRUE(m_provider.StartPromotionProvider());
    std::string strBoard;
    // Builds 32 distinct names, "c0" to "c31", with a comma before each but the first, so that the
    // result is a valid JSON list.
    for (int i = 0; i < 32; ++i)
        strBoard += std::string(i ? "," : "") + "\"c" + std::to_string(i) + "\"";
    Table(R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[{"boardId":5,"maxhands":5,"board":[)" +
          strBoard + R"(],"cashgames":[101]}]})");
    EXPECT_FALSE(m_provider.IsTierAvailable(0));
    auto upTable = PokerTable(ktvpokerlib::POKER_TABLE_TYPE_CASH, 101, 0, 0);
    // Game 101 is listed in this tier, so -1 comes from the tier being unavailable and not from an
    // unknown game.
    EXPECT_EQ(m_provider.GetTierForPokerTable(upTable.get()), -1);
}

TEST_F(BingoProviderTest, TheServiceFindsTheItemByItsInterfaceId)
{
    auto spService = std::make_shared<ktvpokerlib::CPromotionsHelperService>();
    // A raw pointer to the object spService owns; it is cleared at the end of the test, before
    // that owner goes out of scope.
    m_pRealService = spService.get();
    ASSERT_TRUE(spService->InitializeService(PromotionsConfig(
        (R"({"promotionProviders": [{"id": "bingopromo", "icon": "b", "statusMessages": [)" +
         std::to_string(kBingoMessage) + "]}]}")
            .c_str())));
    ASSERT_TRUE(spService->StartService());
    m_pBingo->Update(PromotionsJson(Promo()), "bingopromo");
    CBroadcastWitness witness;
    // Empties the witness, so the check below sees just what the service sends in answer to the
    // message.
    witness.Collect();
    spService->OnMessage(nullptr, kBingoMessage, CKtvVariant());
    // The comparison is with the whole list: one status change with "active" true, and a second or
    // repeated broadcast would fail it.
    EXPECT_EQ(Payloads(witness.Collect(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED),
              std::vector<std::string>{R"({"active":true,"id":"bingopromo"})"});
    void* pItem = nullptr;
    ASSERT_TRUE(spService->QueryProviderItem(IBingoPromotionProviderItem::IID, true, &pItem));
    // The result comes back as an untyped pointer, so the cast must name the same interface whose
    // id was asked for.
    EXPECT_EQ(static_cast<IBingoPromotionProviderItem*>(pItem)->GetTiersCount(), 3);
    spService->StopService();
    spService->DestroyService();
    m_pRealService = nullptr;
}

} // namespace
} // namespace ktvpokertest
