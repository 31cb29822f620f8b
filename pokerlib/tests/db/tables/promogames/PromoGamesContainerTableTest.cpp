// Promo-game campaigns: created with their first data and announced only when complete, tiers and the games that
// count for them, tokens, earned tokens and progress per game kind, custom data, daily attempts, tier missions,
// the token-earning window and the phases around it on a frozen server clock, and campaigns lent past a reset.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::CPromotionsTestDatabase;
using ktvpokertest::Json;
using TIntPair = IKtvTokensTiersPromoGameTable::TIntPair;
using TKeys = std::vector<TKtvString<char>>;

namespace {

constexpr int64_t NOW = 1'800'000'000;
constexpr int LIST_UPDATED = IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED;

// Visible from NOW - 1000 to NOW + 2000, tokens earned from NOW - 500 to NOW + 1000; two tiers.
constexpr const char* PROMO_INFO = R"({"camp1":{"tiers":[[101,102],{"sngs":[9],"cashgames":[7],"other":[5]}],
    "visibleStartingTime":1799999000,"visibleEndingTime":1800002000,"startingTime":1799999500,"endingTime":1800001000},
    "camp2":{"tiers":[[1]]}})";
// Element 0 of "progressStates" is for tier 0 and element 1 for tier 1. Tier 1's "paid" has one
// number where a pair belongs, and the last two entries of "dailyAttemptsPerTier" are malformed as
// well; the player-state test expects (0, 0) for them.
constexpr const char* CAMPAIGN_UPDATE = R"({"camp1":{"progressStates":[{"paid":[1,2],"flops":[3,10],"vortan20":[4,11]},
    {"sngs":[1,5],"zentrixs":[2,6],"paid":[7]}],
    "customData":{"dailyAttempts":[1,3],"dailyAttemptsPerTier":[[2,4],[5],7]},"campaignId":"C-1"}})";
constexpr const char* TOKENS = R"({"camp1":{"tokensAvailable":[4,5]}})";

class PromoGamesContainerTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_db.SetToken(R"({"jurisdiction":"SE","country":"SE"})");
        // Whatever the set-up and the new token have announced is dropped, so a test starts from
        // an empty witness.
        m_witness.Collect();
    }
    // The key lists of every 108728 since the last call.
    std::vector<TKeys> Announced()
    {
        // There is one inner list per announcement, so a test sees both how often the list was
        // announced and which keys were named.
        std::vector<TKeys> vecAll;
        for (const auto& message : m_witness.Collect()) {
            if (message.id != LIST_UPDATED)
                continue;
            // The reference stays valid while the keys are added, because vecAll does not grow
            // until the next message.
            TKeys& keys = vecAll.emplace_back();
            for (const auto& spKey : message.payload.AsVector())
                keys.push_back(spKey->ToString());
        }
        return vecAll;
    }
    std::shared_ptr<IKtvTokensTiersPromoGameTable> Campaign(const char* pszKey)
    {
        // An unknown key fails the test without stopping it, and the caller then gets whatever the
        // pointer holds, which starts out null.
        std::shared_ptr<IKtvTokensTiersPromoGameTable> spCampaign;
        EXPECT_TRUE(m_container.RequestGameDataTable(pszKey, spCampaign)) << pszKey;
        return spCampaign;
    }
    TKeys Keys()
    {
        // Begins empty because the container appends to the list it is given.
        TKeys keys;
        m_container.GetAvailableGamesIDsList(keys);
        return keys;
    }
    // The definition goes first, since token counts and player states are checked against the
    // number of its tiers. On a new campaign the third message completes the data, so one
    // announcement is made.
    void FillCamp1()
    {
        m_container.Update(Json(PROMO_INFO), "promoInfo");
        m_container.Update(Json(TOKENS), "promogameupdate");
        m_container.Update(Json(CAMPAIGN_UPDATE), "campaignUpdate");
    }

    CPromotionsTestDatabase m_db{NOW};
    CKtvPokerDBPromoGamesContainerTable m_container{&m_db};
    CBroadcastWitness m_witness;
};

TEST_F(PromoGamesContainerTest, CampaignsAreCreatedWithTheirFirstDataAndAnnouncedWhenComplete)
{
    m_container.Update(Json(PROMO_INFO), "promoInfo");
    // A campaign exists from its first data on, so camp2 is listed though it has no tokens. Being
    // listed does not mean being complete.
    EXPECT_EQ(Keys(), (TKeys{"camp1", "camp2"}));
    EXPECT_TRUE(Announced().empty()) << "no tokens yet";
    m_container.Update(Json(TOKENS), "promogameupdate");
    EXPECT_TRUE(Announced().empty()) << "no player state yet, and tokens are being earned";
    m_container.Update(Json(CAMPAIGN_UPDATE), "campaignUpdate");
    // camp2 has a tier but neither tokens nor player state, so the announcement leaves it out.
    EXPECT_EQ(Announced(), (std::vector<TKeys>{{"camp1"}}));
    EXPECT_EQ(Campaign("camp1")->GetProgressData(), 9) << "the total of the tokens";

    // Other message kinds create the key but change and announce nothing.
    m_container.Update(Json(R"({"camp3":{"tiers":[[1]]},"camp1":{"tiers":[]}})"), "somethingelse");
    EXPECT_EQ(Keys(), (TKeys{"camp1", "camp2", "camp3"}));
    EXPECT_TRUE(Announced().empty());
    // The "tiers":[] sent under the unknown message kind must not have wiped the two tiers.
    EXPECT_EQ(Campaign("camp1")->GetAvailableTiersCount(), 2);
    for (const char* pszPayload : {"[1,2]", "7", R"("camp9")", "{}"})
        m_container.Update(Json(pszPayload), "promoInfo");
    EXPECT_EQ(Keys().size(), 3u) << "a payload that is not a map of campaigns is ignored";

    std::shared_ptr<IKtvTokensTiersPromoGameTable> spOut;
    EXPECT_FALSE(m_container.RequestGameDataTable("nope", spOut));
    EXPECT_EQ(spOut, nullptr);
}

TEST_F(PromoGamesContainerTest, TokenCountsThatDoNotMatchTheTiersAreIgnored)
{
    FillCamp1();
    Announced();
    // Held over the updates: changes are made in the same campaign object, so this pointer shows
    // the new counts without another request.
    const auto spCamp = Campaign("camp1");
    // Against two tiers these are three counts, none, a plain number and no "tokensAvailable" at
    // all.
    for (const char* pszTokens : {R"({"camp1":{"tokensAvailable":[1,2,3]}})", R"({"camp1":{"tokensAvailable":[]}})",
                                  R"({"camp1":{"tokensAvailable":7}})", R"({"camp1":{}})"}) {
        m_container.Update(Json(pszTokens), "promogameupdate");
        EXPECT_TRUE(Announced().empty()) << pszTokens;
        EXPECT_EQ(spCamp->GetAvailableTokensByTier(0), 4) << pszTokens;
        EXPECT_EQ(spCamp->GetAvailableTokensByTier(1), 5) << pszTokens;
    }
    // Two counts fit two tiers, even with a 0 among them, and the total becomes 0 + 3 = 3.
    m_container.Update(Json(R"({"camp1":{"tokensAvailable":[0,3]}})"), "promogameupdate");
    EXPECT_EQ(Announced(), (std::vector<TKeys>{{"camp1"}}));
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(1), 3);
    EXPECT_EQ(spCamp->GetProgressData(), 3);

    // A player state with another number of tiers is not taken either.
    m_container.Update(Json(R"({"camp1":{"progressStates":[{"paid":[9,9]}]}})"), "campaignUpdate");
    // One state was sent for two tiers. Had it been taken, tier 0 would show (9, 9).
    EXPECT_TRUE(Announced().empty());
    EXPECT_EQ(spCamp->GetEarnedTokens(0), (TIntPair{1, 2}));
}

TEST_F(PromoGamesContainerTest, TokensFromARunningMiniGame)
{
    FillCamp1();
    Announced();
    const auto spCamp = Campaign("camp1");
    // In order: an unknown campaign, one count for two tiers, no data, no campaign named, data
    // that is a list, an empty list for camp2's single tier, and a message that is no map.
    const char* const IGNORED[] = {
        R"({"gameId":"camp9","data":{"tokensAvailable":[1,1]}})", R"({"gameId":"camp1","data":{"tokensAvailable":[1]}})",
        R"({"gameId":"camp1"})", R"({"data":{"tokensAvailable":[1,1]}})", R"({"gameId":"camp1","data":[1,1]})",
        R"({"gameId":"camp2","data":{"tokensAvailable":[]}})", "[]"};
    for (const char* pszMessage : IGNORED) {
        m_container.UpdateByGameMessage(Json(pszMessage));
        EXPECT_TRUE(Announced().empty()) << pszMessage;
    }
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(0), 4);
    m_container.UpdateByGameMessage(Json(R"({"gameId":"camp1","data":{"tokensAvailable":[2,1]}})"));
    EXPECT_EQ(Announced(), (std::vector<TKeys>{{"camp1"}}));
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(0), 2);
    EXPECT_EQ(spCamp->GetProgressData(), 3);
}

TEST_F(PromoGamesContainerTest, ALentCampaignOutlivesTheResetEmptied)
{
    FillCamp1();
    std::shared_ptr<IKtvTokensTiersPromoGameTable> spCamp = Campaign("camp1");
    ASSERT_EQ(spCamp->GetAvailableTiersCount(), 2);
    m_container.Reset();
    // Announced was not called after the fill, so its one message is still waiting. A second one
    // would have come from the reset.
    EXPECT_TRUE(Announced().size() == 1u) << "only the fill was announced";
    TKeys keys;
    EXPECT_FALSE(m_container.GetAvailableGamesIDsList(keys));
    EXPECT_TRUE(keys.empty());
    // The container has let go of the campaign, but this pointer still owns it. Its contents are
    // cleared to defaults, so a window that kept it shows nothing outdated.
    EXPECT_EQ(spCamp->GetAvailableTiersCount(), 0);
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(0), 0);
    EXPECT_EQ(spCamp->GetEarnedTokens(0), (TIntPair{0, 0}));
    EXPECT_EQ(spCamp->GetTheme(), "default");
    EXPECT_TRUE(spCamp->GetCampaignId().empty());
    EXPECT_EQ(spCamp->GetDailyAttempts(), (TIntPair{0, 0}));
    EXPECT_EQ(spCamp->GetPromotionExpireDate(), 0u);
    EXPECT_EQ(spCamp->GetPromoServerId(), "camp1");

    // The next login starts a new campaign under the key; the old one is not touched.
    m_container.Update(Json(PROMO_INFO), "promoInfo");
    // Compared as pointers: a window that kept the old campaign must ask again to see the new one.
    EXPECT_NE(Campaign("camp1"), spCamp);
    EXPECT_EQ(spCamp->GetAvailableTiersCount(), 0);
    keys = {"kept"};
    EXPECT_TRUE(m_container.GetAvailableGamesIDsList(keys));
    EXPECT_EQ(keys, (TKeys{"kept", "camp1", "camp2"})) << "appended, not replaced";
}

TEST_F(PromoGamesContainerTest, TiersAndTheGamesThatCountForThem)
{
    FillCamp1();
    const auto spCamp = Campaign("camp1");
    struct SCase {
        int nGameId;
        ePokerTableTypes eType;
        int nTier;
    };
    // Tier 0 is a plain list, so its ids match with each type tried here. Tier 1 sorts ids by
    // kind: 9 is under "sngs" and matches as a sit-and-go or with no type given, but not as cash
    // or zentrix. 5 is under "other" and matches both as a tournament and as a sit-and-go. An id
    // found nowhere gives -1.
    const SCase CASES[] = {
        {101, POKER_TABLE_TYPE_NONE, 0}, {102, POKER_TABLE_TYPE_SNG, 0}, {101, POKER_TABLE_TYPE_CASH, 0},
        {9, POKER_TABLE_TYPE_SNG, 1},    {9, POKER_TABLE_TYPE_NONE, 1},  {9, POKER_TABLE_TYPE_CASH, -1},
        {9, POKER_TABLE_TYPE_ZENTRIX, -1}, {7, POKER_TABLE_TYPE_CASH, 1}, {7, POKER_TABLE_TYPE_SNG, -1},
        {5, POKER_TABLE_TYPE_MTT, 1},    {5, POKER_TABLE_TYPE_SNG, 1},   {42, POKER_TABLE_TYPE_NONE, -1},
    };
    for (const SCase& c : CASES)
        EXPECT_EQ(spCamp->GetTierByGameId(c.nGameId, c.eType), c.nTier) << c.nGameId << " type " << c.eType;
    EXPECT_EQ(spCamp->GetAvailableTiersCount(), 2);
    // -1 and 2 lie just outside the two tiers, and the answer must be false rather than a read
    // past either end.
    for (int nTier : {-1, 0, 1, 2})
        EXPECT_EQ(spCamp->IsTierAvailable(nTier), nTier == 0 || nTier == 1) << nTier;

    // A later definition rebuilds the tiers; an empty tier is not available.
    m_container.Update(Json(R"({"camp1":{"tiers":[{}, {"zentrixs":[3]}]}})"), "promoInfo");
    // The empty tier keeps its place: zentrix 3 is found in tier 1 and does not move up to 0.
    EXPECT_FALSE(spCamp->IsTierAvailable(0));
    EXPECT_EQ(spCamp->GetTierByGameId(101, POKER_TABLE_TYPE_NONE), -1);
    EXPECT_EQ(spCamp->GetTierByGameId(3, POKER_TABLE_TYPE_ZENTRIX), 1);
}

TEST_F(PromoGamesContainerTest, PlayerStateTokensProgressAndCustomData)
{
    FillCamp1();
    const auto spCamp = Campaign("camp1");
    using K = CKtvTokensTiersPromoGameTable::TGameKind;
    struct SCase {
        K kind;
        int nTier;
        TIntPair progress;
    };
    // "flops" serves the default cash game and "vortan20" the levelled one. Tier 1 has no "flops",
    // 2 and -1 are no tiers, and no tournament progress was sent, so these read (0, 0).
    const SCase CASES[] = {
        {{POKER_TABLE_TYPE_CASH, POKER_GAME_VARIANT_DEFAULT}, 0, {3, 10}},
        {{POKER_TABLE_TYPE_CASH, POKER_GAME_VARIANT_LEVELLED_CASH}, 0, {4, 11}},
        {{POKER_TABLE_TYPE_CASH, POKER_GAME_VARIANT_DEFAULT}, 1, {0, 0}},
        {{POKER_TABLE_TYPE_SNG, POKER_GAME_VARIANT_DEFAULT}, 1, {1, 5}},
        {{POKER_TABLE_TYPE_ZENTRIX, POKER_GAME_VARIANT_DEFAULT}, 1, {2, 6}},
        {{POKER_TABLE_TYPE_SNG, POKER_GAME_VARIANT_DEFAULT}, 2, {0, 0}},
        {{POKER_TABLE_TYPE_SNG, POKER_GAME_VARIANT_DEFAULT}, -1, {0, 0}},
        {{POKER_TABLE_TYPE_MTT, POKER_GAME_VARIANT_DEFAULT}, 0, {0, 0}},
    };
    for (const SCase& c : CASES) {
        EXPECT_EQ(spCamp->GetProgressForTableTypeByTier(c.kind, c.nTier), c.progress) << c.kind.first << "/" << c.nTier;
        // The pair and the separate arguments are two ways to the same answer and have to agree.
        EXPECT_EQ(spCamp->GetProgressForTableTypeByTier(c.kind.first, c.kind.second, c.nTier), c.progress);
    }
    EXPECT_EQ(spCamp->GetEarnedTokens(0), (TIntPair{1, 2}));
    EXPECT_EQ(spCamp->GetEarnedTokens(1), (TIntPair{0, 0})) << "a short pair is skipped";
    EXPECT_EQ(spCamp->GetEarnedTokens(-1), (TIntPair{0, 0}));
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(2), 0);
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(-1), 0);
    EXPECT_EQ(spCamp->GetCampaignId(), "C-1");
    EXPECT_EQ(spCamp->GetDailyAttempts(), (TIntPair{1, 3}));
    // Shifted by one so that tier -1 has a place: index 0 is tier -1 and index 1 is tier 0 with
    // [2,4]. Tier 1 has the short [5], tier 2 the plain number 7, and tier 3 has no entry, so they
    // read (0, 0).
    const TIntPair PER_TIER[] = {{0, 0}, {2, 4}, {0, 0}, {0, 0}, {0, 0}};
    for (int nTier = -1; nTier <= 3; ++nTier)
        EXPECT_EQ(spCamp->GetDailyAttemptsByTier(nTier), PER_TIER[nTier + 1]) << nTier;
    EXPECT_EQ(dbread::Int(dbread::At(*dbread::Find(spCamp->GetCustomData(), "dailyAttempts"), 1)), 3);
    EXPECT_EQ(spCamp->GetTheme(), "default");

    // Custom data replaced whole: daily attempts present but malformed read (0, 0); absent ones stay.
    const CKtvVariant held = spCamp->GetCustomData();
    m_container.Update(Json(R"({"camp1":{"customData":{"dailyAttempts":[1,2,3],"look":"x"},"campaignId":5}})"),
                       "campaignUpdate");
    EXPECT_EQ(spCamp->GetDailyAttempts(), (TIntPair{0, 0}));
    EXPECT_EQ(spCamp->GetDailyAttemptsByTier(0), (TIntPair{2, 4}));
    EXPECT_EQ(spCamp->GetCampaignId(), "C-1") << "a campaign id that is not text is ignored";
    EXPECT_TRUE(dbread::Find(spCamp->GetCustomData(), "look"));
    EXPECT_TRUE(dbread::Find(held, "dailyAttemptsPerTier")) << "custom data handed out stays as it was";
    m_container.Update(Json(R"({"camp1":{"theme":"winter"}})"), "promoInfo");
    EXPECT_EQ(spCamp->GetTheme(), "winter");
}

TEST_F(PromoGamesContainerTest, TierMissionsStandInForTiers)
{
    m_container.Update(Json(R"({"m":{"visibleStartingTime":1799999000,"visibleEndingTime":1800002000}})"), "promoInfo");
    // Three counts arrive for a campaign that has no tiers. They are kept, as the announcement
    // after the missions shows.
    m_container.Update(Json(R"({"m":{"tokensAvailable":[1,0,2]}})"), "promogameupdate");
    const auto spCamp = Campaign("m");
    EXPECT_EQ(spCamp->GetAvailableTiersCount(), 0);
    Announced();
    m_container.Update(Json(R"({"m":{"tiersMissions":[[11,12],[],[13,{"a":1}]]}})"), "campaignUpdate");
    EXPECT_EQ(Announced(), (std::vector<TKeys>{{"m"}})) << "missions complete a campaign without tiers";
    // The empty tier 1 counts towards the three but is not available, because it has no mission.
    EXPECT_EQ(spCamp->GetAvailableTiersCount(), 3);
    for (int nTier : {-1, 0, 1, 2, 3})
        EXPECT_EQ(spCamp->IsTierAvailable(nTier), nTier == 0 || nTier == 2) << nTier;
    EXPECT_EQ(spCamp->GetMissionIdsByTier(0), (std::vector<int>{11, 12}));
    EXPECT_EQ(spCamp->GetMissionIdsByTier(2), (std::vector<int>{13}));
    EXPECT_TRUE(spCamp->GetMissionIdsByTier(3).empty());
    EXPECT_TRUE(spCamp->GetMissionIdsByTier(-1).empty());
    // An empty element keeps the tier's missions.
    m_container.Update(Json(R"({"m":{"tiersMissions":[[],[14],[]]}})"), "campaignUpdate");
    EXPECT_EQ(spCamp->GetMissionIdsByTier(0), (std::vector<int>{11, 12}));
    EXPECT_EQ(spCamp->GetMissionIdsByTier(1), (std::vector<int>{14}));
}

TEST_F(PromoGamesContainerTest, TheTokenWindowIsFixedByItsFirstArrival)
{
    m_container.Update(Json(PROMO_INFO), "promoInfo");
    // IsNonActivePhase is called on the concrete class, hence the cast. The result shares
    // ownership with the container's pointer.
    const auto spCamp = std::static_pointer_cast<CKtvTokensTiersPromoGameTable>(Campaign("camp1"));
    // A second definition for a campaign whose token window is already set: the 5 and the 6 must
    // be passed over, while the new visible start is taken.
    m_container.Update(Json(R"({"camp1":{"startingTime":5,"endingTime":6,"visibleStartingTime":1799999100}})"),
                       "promoInfo");
    EXPECT_EQ(spCamp->GetPromotionActivePhaseEndTime(), 1'800'001'000u);
    EXPECT_EQ(spCamp->GetPromotionExpireDate(), 1'800'002'000u);
    EXPECT_FALSE(spCamp->IsNonActivePhase());
    CPromotionsTestDatabase::SetNow(1'799'999'200);
    // 1799999200 lies after the new visible start 1799999100 and before the kept token start
    // 1799999500.
    EXPECT_TRUE(spCamp->IsNonActivePhase()) << "the visible start was replaced, the active start was not";
    CPromotionsTestDatabase::SetNow(1'799'999'099);
    // One second before the new visible start. With the old one, 1799999000, this would still be
    // the non-active phase.
    EXPECT_FALSE(spCamp->IsNonActivePhase());

    // Without a visible window the active one gives it.
    m_container.Update(Json(R"({"w":{"startingTime":100,"endingTime":200}})"), "promoInfo");
    const auto spW = Campaign("w");
    // "startingTime" 100 and "endingTime" 200 stand in for the missing visible window, so both
    // ends are 200.
    EXPECT_EQ(spW->GetPromotionExpireDate(), 200u);
    EXPECT_EQ(spW->GetPromotionActivePhaseEndTime(), 200u);
}

// Not eligible here (no token data): activity comes from the phases around the token-earning window alone.
TEST(PromoGamesPhasesTest, ActiveBeforeTheStartAndAfterTheEndWhileTokensAreLeft)
{
    CPromotionsTestDatabase db(NOW);
    // Turned off before the campaign gets its data, so eligibility cannot be what makes it active
    // below.
    db.m_bHasTokenData = false;
    CKtvPokerDBPromoGamesContainerTable container(&db);
    // No "campaignUpdate" is sent, so there is no player state. The completeness seen below comes
    // from the phase alone.
    container.Update(Json(PROMO_INFO), "promoInfo");
    container.Update(Json(TOKENS), "promogameupdate");
    std::shared_ptr<IKtvTokensTiersPromoGameTable> spCamp;
    ASSERT_TRUE(container.RequestGameDataTable("camp1", spCamp));
    auto* pCamp = static_cast<CKtvTokensTiersPromoGameTable*>(spCamp.get());
    struct SCase {
        int64_t nNow;
        bool bNonActive;
        bool bActive;
        bool bCompleted;
    };
    // Visible 1799999000..1800002000, tokens earned 1799999500..1800001000.
    const SCase CASES[] = {
        {1'799'998'999, false, false, false}, {1'799'999'000, true, true, true}, {1'799'999'499, true, true, true},
        {1'799'999'500, false, false, false}, {1'800'001'000, false, false, false},
        {1'800'001'001, true, true, true},    {1'800'002'000, true, true, true}, {1'800'002'001, false, false, false},
    };
    // The cases sit on both sides of each border, and the border seconds belong to the windows.
    // 1799999499 is the last second before the token window, 1799999500 and 1800001000 are inside
    // it, and 1800001001 starts the phase after it. 1800002000 is still visible and 1800002001 is
    // not.
    for (const SCase& c : CASES) {
        CPromotionsTestDatabase::SetNow(c.nNow);
        EXPECT_EQ(pCamp->IsNonActivePhase(), c.bNonActive) << c.nNow;
        EXPECT_EQ(spCamp->IsActive(), c.bActive) << c.nNow;
        EXPECT_EQ(pCamp->AreDataCompleted(), c.bCompleted) << c.nNow << ": shown in the non-active phase";
    }
    CPromotionsTestDatabase::SetNow(1'800'001'500);
    // At 1800001500 the token window is over. Setting both counts to 0 leaves the phase as it is
    // but ends the activity, so the two answers part here.
    container.Update(Json(R"({"camp1":{"tokensAvailable":[0,0]}})"), "promogameupdate");
    EXPECT_TRUE(pCamp->IsNonActivePhase());
    EXPECT_FALSE(spCamp->IsActive()) << "after the end, no tokens are left to spend";
    CPromotionsTestDatabase::SetNow(1'799'999'100);
    EXPECT_TRUE(spCamp->IsActive()) << "before the start tokens do not matter";
}

TEST_F(PromoGamesContainerTest, AnEligibleCampaignIsActiveInItsVisibleWindow)
{
    FillCamp1();
    const auto spCamp = Campaign("camp1");
    EXPECT_TRUE(spCamp->IsActive());
    CPromotionsTestDatabase::SetNow(1'800'002'000);
    EXPECT_TRUE(spCamp->IsActive()) << "the visible end second: after the token phase, tokens are left";
    CPromotionsTestDatabase::SetNow(1'800'002'001);
    EXPECT_FALSE(spCamp->IsActive());
}

TEST_F(PromoGamesContainerTest, ReadersOfALentCampaignRaceUpdatesAndResets)
{
    FillCamp1();
    std::atomic<bool> bStop{false};
    std::vector<std::thread> vecReaders;
    for (int i = 0; i < 3; ++i) {
        vecReaders.emplace_back([&] {
            while (!bStop.load()) {
                std::shared_ptr<IKtvTokensTiersPromoGameTable> spCamp;
                // A reset takes camp1 away until the next fill, so a failed request is expected
                // here and simply tried again.
                if (!m_container.RequestGameDataTable("camp1", spCamp))
                    continue;
                // Tiers -1 and 2 lie outside the two tiers, so out-of-range look-ups also run
                // while the tiers are being rebuilt. The results are thrown away; what counts is
                // that they can be read while another thread replaces or clears the data.
                for (int nTier = -1; nTier <= 2; ++nTier) {
                    spCamp->GetAvailableTokensByTier(nTier);
                    spCamp->GetEarnedTokens(nTier);
                    spCamp->GetProgressForTableTypeByTier(POKER_TABLE_TYPE_SNG, POKER_GAME_VARIANT_DEFAULT, nTier);
                }
                spCamp->IsActive();
                spCamp->GetCustomData();
                spCamp->GetTierByGameId(9, POKER_TABLE_TYPE_SNG);
            }
        });
    }
    // This thread is the only writer. Fills, game messages and resets follow one another here
    // while three readers run.
    for (int i = 0; i < 200; ++i) {
        FillCamp1();
        m_container.UpdateByGameMessage(Json(R"({"gameId":"camp1","data":{"tokensAvailable":[1,1]}})"));
        // Resets fall in rounds 0, 10 and so on to 190. Rounds 191 to 199 fill again, so both
        // campaigns exist at the end.
        if (i % 10 == 0)
            m_container.Reset();
    }
    // The flag has to be set before the joins, because the readers loop until they see it.
    bStop.store(true);
    for (std::thread& reader : vecReaders)
        reader.join();
    EXPECT_EQ(Keys(), (TKeys{"camp1", "camp2"}));
}

} // namespace
