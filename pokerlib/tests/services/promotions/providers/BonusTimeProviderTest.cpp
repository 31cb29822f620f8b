// The bonus-time provider fed the server's messages as the root window hands them on: the period of "bonustime"
// with its activity and announcements, the themes, the progress, the answers to "verifytokenstatus" and the tokens
// a table takes, the verification requests (recorded, not sent) and their re-sends on resume, the mini-game's
// broken-game report, and what a stop forgets.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderBonusTime.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceFixture.h"
#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderBonusTime;
using BtFace = ktvpokerlib::IBonusTimePromotionProviderItem;
// Feeds the bonus-time provider hand-made server messages and checks what it stores, broadcasts
// and requests. Server() calls the provider's OnMessage directly, so a push has been handled when
// the call returns and no waiting is needed. Time comes from the test database and moves only
// through SetNow. The witness collects broadcasts and the request recorder catches verification
// requests, and both are emptied between steps so that each check sees only its own. A test that
// needs a clean provider calls Start() again.
constexpr int64_t BTP_NOW = CPromoGamesTestDatabase::NOW;

class CBtPromotionsService : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
};

// strExtra is pasted in after the end value, so it has to begin with a comma. BtPeriod(1, 2, R"(,
// "theme": "x")") gives {"start": 1, "end": 2, "theme": "x"}.
std::string BtPeriod(int64_t nStart, int64_t nEnd, const std::string& strExtra = "")
{
    return R"({"start": )" + std::to_string(nStart) + R"(, "end": )" + std::to_string(nEnd) + strExtra + "}";
}

// Turns a payload into compact text, so that a whole payload can be compared with one string.
std::string BtText(const CKtvVariant& value) { return KtvJsonStringify(value, false).c_str(); }

class BonusTimeProviderTest : public CFrameworkSuite {
protected:
    // The database with its token and the service query come first, because Start() at the end
    // already initializes and starts a provider that uses them.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CPromoGamesTestDatabase>();
        // The priority 4 for "bonustime" is what the provider reports as its own priority further
        // down, and FR is the market that the rules are checked against.
        m_spDb->SetToken(R"({"jurisdiction":"FR","country":"FR","promopriority":{"bonustime":4}})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
            return true;
        });
        Start();
    }
    // The provider goes first, while the services it was given are still installed. What it
    // broadcasts on its way out is collected and dropped.
    void TearDown() override
    {
        m_upProvider.reset();
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Makes a new provider, so nothing of an earlier period, token or pending request remains.
    // pszExtra is pasted before the closing brace of the configuration and has to begin with a
    // comma. The start's own broadcasts are dropped.
    void Start(const char* pszExtra = "")
    {
        m_upProvider = std::make_unique<CPromotionProviderBonusTime>();
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(Json(
            (std::string(R"({"id": "bonustime", "icon": "bt", "promoTitle": "Bonus time")") + pszExtra + "}").c_str())));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
        m_witness.Collect();
    }
    // A server message as the connection hands it to the root window.
    void Server(const std::string& strTags, const std::string& strPayload)
    {
        // The connection wraps a message's content in "data", with the tags beside the payload.
        // The first tag tells the provider which kind of message it is.
        auto spRecord = std::make_shared<CKtvVariant>(Json(
            (R"({"data": {"tags": )" + strTags + R"(, "payLoad": )" + strPayload + "}}").c_str()));
        m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
    }
    void Push(const std::string& strPayload) { Server(R"(["bonustime"])", strPayload); }
    // Empties the witness and keeps only the payloads of one id. Messages with other ids are lost,
    // so a test that needs several kinds has to call Collect() once itself.
    std::vector<std::string> BroadcastsOf(int nId)
    {
        std::vector<std::string> vec;
        for (auto& message : m_witness.Collect())
            if (message.id == nId)
                vec.push_back(BtText(message.payload));
        return vec;
    }

    CBroadcastWitness m_witness;
    CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<CPromoGamesTestDatabase> m_spDb;
    CBtPromotionsService m_service;
    std::unique_ptr<CPromotionProviderBonusTime> m_upProvider;
};

TEST_F(BonusTimeProviderTest, PeriodPushIsStoredAnnouncedAndMakesTheItemActiveOnce)
{
    // The lists mix good and bad entries on purpose. The prize "x" isn't a number and is left out.
    // Of the queue ids, 4294967296 is one past the largest 32-bit value, -3 is negative and 2.5
    // isn't whole, so only 11 and 4294967295 remain.
    Push(BtPeriod(BTP_NOW - 60, BTP_NOW + 3600,
                R"(, "theme": "Gold", "totalGames": 10, "playedGames": 3, "brokenGame": 2, "prizes": [5, "x", 7],
                   "eligibleGames": {"zentrixs": [11, 4294967296, -3, 4294967295, 2.5], "sngs": [99]})"));
    const auto vecIds = m_witness.Collect();
    ASSERT_FALSE(vecIds.empty());
    // The new period is announced before the change of activity, so a listener that reacts to the
    // activity can already have learned of the period.
    EXPECT_EQ(vecIds[0].id, BtFace::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED);
    int nActive = 0;
    for (const auto& message : vecIds)
        if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED) {
            ++nActive;
            EXPECT_EQ(BtText(message.payload), R"({"active":true,"id":"bonustime"})");
        }
    EXPECT_EQ(nActive, 1);
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    // Asking for the activity again doesn't announce it again; only a change does.
    EXPECT_TRUE(BroadcastsOf(ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED).empty());

    BtFace::SBonusTimePromoData data;
    ASSERT_TRUE(m_upProvider->GetPromoData(data));
    EXPECT_EQ(data.m_ullStart, static_cast<uint64_t>(BTP_NOW - 60));
    EXPECT_EQ(data.m_strThemeLowercase, TKtvString<char>("gold"));
    EXPECT_EQ(data.m_vecPrizes, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(data.m_nBrokenGame, 2);
    // Ids outside the 32-bit range are dropped, not cut to another queue's id; only the multiplier list is read.
    EXPECT_EQ(data.m_mapEligibleGames, (std::map<ktvpokerlib::ePokerTableTypes, std::vector<uint32_t>>{
                                           {ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX, {11, 4294967295u}}}));
    EXPECT_TRUE(m_upProvider->IsZentrixGameEligible(11));
    // 0 and 99 are both refused: 0 isn't in the list, and 99 was given only under "sngs", which
    // isn't read.
    EXPECT_FALSE(m_upProvider->IsZentrixGameEligible(0));
    EXPECT_FALSE(m_upProvider->IsZentrixGameEligible(99));
    // Total games in the upper 32 bits, played games in the lower: 10 * 4294967296 + 3 =
    // 42949672963.
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemProgressData(), 42949672963);
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemExpireDate(), static_cast<uint64_t>(BTP_NOW + 3600));
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 4);
}

TEST_F(BonusTimeProviderTest, ThemesProgressAndActivityFollowThePeriod)
{
    struct SCase {
        const char* pszName;
        std::string strPeriod;
        const char* pszTheme;
        const char* pszLower;
        int64_t llProgress;
        bool bActive;
    };
    // The start second belongs to the period and the end second doesn't: BTP_NOW as the start is
    // active, BTP_NOW as the end is over. The progress is -1 when the total is missing, 0 or not a
    // number. With a total of 4 and no played count it is 4 * 4294967296, so a missing played
    // count reads as 0. Times of the wrong kind make the period inactive, but its theme is still
    // kept.
    const SCase aCases[] = {
        {"a running period", BtPeriod(BTP_NOW - 1, BTP_NOW + 1, R"(, "theme": "NeonNight")"), "NeonNight", "neonnight", -1, true},
        {"no theme", BtPeriod(BTP_NOW, BTP_NOW + 1, R"(, "totalGames": 0, "playedGames": 3)"), "default", "default", -1, true},
        {"a theme that is not a text", BtPeriod(BTP_NOW, BTP_NOW + 1, R"(, "theme": 5)"), "default", "default", -1, true},
        {"not started yet", BtPeriod(BTP_NOW + 1, BTP_NOW + 9, R"(, "totalGames": 4)"), "default", "default", 4ll << 32, false},
        {"ended this second", BtPeriod(BTP_NOW - 9, BTP_NOW), "default", "default", -1, false},
        {"counts that are not numbers", BtPeriod(BTP_NOW - 9, BTP_NOW + 9, R"(, "totalGames": "10", "playedGames": 2)"),
         "default", "default", -1, true},
        {"times of the wrong kind", R"({"start": "soon", "end": [1], "theme": "x"})", "x", "x", -1, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // A new provider for each case, because the empty theme before the first push can only be
        // seen on one that has no period yet.
        Start();
        // Empty means that there is no period, while "default" means that there is a period
        // without a usable theme. The two answers must stay apart.
        EXPECT_EQ(m_upProvider->GetTheme(), TKtvString<char>()) << "nothing before the first period";
        Push(c.strPeriod);
        EXPECT_EQ(m_upProvider->GetTheme(), TKtvString<char>(c.pszTheme));
        EXPECT_EQ(m_upProvider->GetThemeLowercase(), TKtvString<char>(c.pszLower));
        EXPECT_EQ(m_upProvider->GetPromotionProviderItemProgressData(), c.llProgress);
        EXPECT_EQ(m_upProvider->IsPromotionProviderItemActive(nullptr), c.bActive);
    }
}

TEST_F(BonusTimeProviderTest, MarketAndEligibilityRulesDecideTheActivity)
{
    struct SCase {
        const char* pszName;
        const char* pszRules;
        bool bTokenData;
        bool bActive;
    };
    // The period is running in each case, so only the rules and the token data decide. The token
    // says FR: a list with just SE leaves the player out, and so does FR among the excluded
    // countries. Without token data the market is unknown and the promotion stays inactive.
    const SCase aCases[] = {
        {"no rules for the promotion", "{}", true, true},
        {"another jurisdiction only", R"({"bonustime":{"jurisdictions":["SE"]}})", true, false},
        {"the player's country excluded", R"({"bonustime":{"excludedcountries":["FR"]}})", true, false},
        {"no token data to tell the market", "{}", false, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The rules and the token data are set before Start(), so the new provider meets them from
        // its initialization on.
        m_spDb->Rules(c.pszRules);
        m_spDb->m_bHasTokenData = c.bTokenData;
        Start();
        Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60));
        EXPECT_EQ(m_upProvider->IsPromotionProviderItemActive(nullptr), c.bActive);
    }
}

TEST_F(BonusTimeProviderTest, EmptyPushChangesNothing)
{
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60, R"(, "theme": "Gold")"));
    m_witness.Collect();
    // An empty payload is tried both by a direct call, whose false answer shows that it was
    // refused, and as a server message. Neither broadcasts anything or replaces the stored period.
    EXPECT_FALSE(m_upProvider->HandlePayLoadData(Json("{}")));
    Push("{}");
    EXPECT_TRUE(m_witness.Collect().empty());
    EXPECT_EQ(m_upProvider->GetTheme(), TKtvString<char>("Gold"));
}

TEST_F(BonusTimeProviderTest, VerificationAnswersGrantTokensOrReportErrors)
{
    struct SCase {
        const char* pszName;
        const char* pszTags;
        const char* pszPayload;
        const char* pszBroadcast;  // null: none
        const char* pszToken;      // null: no token for "t1"
    };
    // An answer grants a token when it has an instance and a token and its kind isn't "error"; a
    // missing kind counts as good. An error still names the instance, so the table concerned can
    // react. Without an instance there is no table to tell and nothing is broadcast. An empty
    // instance is broadcast without an error, but its token isn't kept.
    const SCase aCases[] = {
        {"a token without a kind", R"(["verifytokenstatus"])", R"({"instance": "t1", "token": "A"})", R"({"instance":"t1"})", "A"},
        {"a token of kind ok", R"(["verifytokenstatus", "ok"])", R"({"instance": "t1", "token": "B"})", R"({"instance":"t1"})", "B"},
        {"kind error even with a token", R"(["verifytokenstatus", "error"])", R"({"instance": "t1", "token": "C"})",
         R"({"error":true,"instance":"t1"})", nullptr},
        {"no token", R"(["verifytokenstatus", "ok"])", R"({"instance": "t1"})", R"({"error":true,"instance":"t1"})", nullptr},
        {"no instance", R"(["verifytokenstatus", "ok"])", R"({"token": "D"})", nullptr, nullptr},
        {"an empty instance keeps no token", R"(["verifytokenstatus"])", R"({"instance": "", "token": "E"})",
         R"({"instance":""})", nullptr},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Start();
        // Tokens are handed out only while the promotion runs, so each case needs a current
        // period. Otherwise the cases that expect a token would fail for another reason.
        Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60));
        m_witness.Collect();
        // Never requested here: an answer still counts.
        Server(c.pszTags, c.pszPayload);
        const auto vecAnswers = BroadcastsOf(BtFace::ZRM_KTVPOKERLIB_BONUSTIME_TOKEN_STATUS_VERIFIED);
        if (c.pszBroadcast) {
            ASSERT_EQ(vecAnswers.size(), 1u);
            EXPECT_EQ(vecAnswers[0], c.pszBroadcast);
        } else {
            EXPECT_TRUE(vecAnswers.empty());
        }
        TKtvString<char> strToken;
        // Asking whether a game is available doesn't use the token up: the retrieval on the next
        // step still gets it.
        EXPECT_EQ(m_upProvider->IsBonusGameAvailableForTheTable("t1"), c.pszToken != nullptr);
        EXPECT_EQ(m_upProvider->RetrieveBonusGameTokenForTable("t1", strToken), c.pszToken != nullptr);
        if (c.pszToken) {
            EXPECT_EQ(strToken, TKtvString<char>(c.pszToken));
        }
        // For the cases with a token this is the second retrieval, and it finds nothing; the
        // availability goes with the token.
        EXPECT_FALSE(m_upProvider->RetrieveBonusGameTokenForTable("t1", strToken)) << "a token is given once";
        EXPECT_FALSE(m_upProvider->IsBonusGameAvailableForTheTable("t1"));
    }
}

TEST_F(BonusTimeProviderTest, TokensWaitWhileThePromotionDoesNotRun)
{
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60));
    Server(R"(["verifytokenstatus"])", R"({"instance": "t1", "token": "A"})");
    TKtvString<char> strToken;
    // This is the period's end second, so the promotion is already over. Both calls refuse, but
    // the refused retrieval must not consume the token.
    CPromotionsTestDatabase::SetNow(BTP_NOW + 60);
    EXPECT_FALSE(m_upProvider->IsBonusGameAvailableForTheTable("t1"));
    EXPECT_FALSE(m_upProvider->RetrieveBonusGameTokenForTable("t1", strToken));
    // Turning the clock back makes the same period run again, and the token that waited can be
    // taken.
    CPromotionsTestDatabase::SetNow(BTP_NOW);
    EXPECT_TRUE(m_upProvider->RetrieveBonusGameTokenForTable("t1", strToken));
    EXPECT_EQ(strToken, TKtvString<char>("A"));
}

TEST_F(BonusTimeProviderTest, BrokenGameReportUpdatesThePeriodOnlyWhenItChanges)
{
    const int nId = BtFace::ZRM_KTVPOKERLIB_BONUSTIME_BROKEN_GAME_CHANGED;
    // Without a period there is nothing to update, so the report is ignored and no empty period is
    // created.
    m_upProvider->OnMessage(nullptr, nId, CKtvVariant(3));
    EXPECT_TRUE(BroadcastsOf(BtFace::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED).empty()) << "no period yet";
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60, R"(, "brokenGame": 2)"));
    m_witness.Collect();
    BtFace::SBonusTimePromoData before;
    ASSERT_TRUE(m_upProvider->GetPromoData(before));
    // Two reports that must change nothing: 2 is the value already stored, and "5" is a text
    // rather than a number.
    m_upProvider->OnMessage(nullptr, nId, CKtvVariant(2));
    m_upProvider->OnMessage(nullptr, nId, CKtvVariant("5"));
    EXPECT_TRUE(BroadcastsOf(BtFace::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED).empty());
    // 0 is a real value here and not a missing one, so it replaces the 2 and the period is
    // announced once.
    m_upProvider->OnMessage(nullptr, nId, CKtvVariant(0));
    EXPECT_EQ(BroadcastsOf(BtFace::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED).size(), 1u);
    BtFace::SBonusTimePromoData after;
    ASSERT_TRUE(m_upProvider->GetPromoData(after));
    EXPECT_EQ(after.m_nBrokenGame, 0);
    EXPECT_EQ(before.m_nBrokenGame, 2) << "a copy taken earlier stays as it was";
}

TEST_F(BonusTimeProviderTest, FirstEligibleGameIsAKnownQueueOfAMultiplierList)
{
    // Queue 12 is the only one made known to the database. The push lists 77 ahead of it, so the
    // result shows that unknown queues are skipped and the first known one is taken.
    m_spDb->Queue(12, 500);
    Start();
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60, R"(, "eligibleGames": {"zentrixs": [77, 12, 13]})"));
    struct SCase {
        ktvpokerlib::ePokerTableTypes eType;
        uint32_t uExpected;
    };
    // The period carries a list for the multiplier type alone. The other types, including values
    // cast from plain numbers, get 0, which stands for no game.
    const SCase aCases[] = {
        {ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX, 12},
        {ktvpokerlib::POKER_TABLE_TYPE_SNG, 0},
        {static_cast<ktvpokerlib::ePokerTableTypes>(0), 0},
        {static_cast<ktvpokerlib::ePokerTableTypes>(1), 0},
        {static_cast<ktvpokerlib::ePokerTableTypes>(4), 0},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(m_upProvider->GetFirstEligibleGameId(c.eType), c.uExpected) << static_cast<int>(c.eType);
}

TEST_F(BonusTimeProviderTest, StopForgetsThePeriodTokensAndActivity)
{
    // The theme, the queue list and the token are all filled first, so that there is something for
    // the stop to forget.
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60, R"(, "theme": "Gold", "eligibleGames": {"zentrixs": [11]})"));
    Server(R"(["verifytokenstatus"])", R"({"instance": "t1", "token": "A"})");
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 4);
    m_upProvider->StopPromotionProvider();
    BtFace::SBonusTimePromoData data;
    EXPECT_FALSE(m_upProvider->GetPromoData(data));
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemExpireDate(), 0u);
    // After the stop no queue is eligible any more, so the finished game isn't accepted for
    // verification.
    EXPECT_FALSE(m_upProvider->NotifyZentrixGameFinished("t1", 11, 5));
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60));
    EXPECT_FALSE(m_upProvider->GetPromoData(data)) << "a stopped provider reads no pushes";
    ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    // The same period as before runs again, but without a theme. That the token is gone and the
    // theme reads "default" shows that nothing was carried over from before the stop.
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60));
    TKtvString<char> strToken;
    EXPECT_FALSE(m_upProvider->RetrieveBonusGameTokenForTable("t1", strToken));
    EXPECT_EQ(m_upProvider->GetTheme(), TKtvString<char>("default"));
}

TEST_F(BonusTimeProviderTest, TitleLabelTakesTheThemeOnlyWhenItFitsOneText)
{
    // The labels "%s%s" and "%d" are registered with their placeholders unreplaced. Finding their
    // texts shows that the theme was not put into a label that doesn't hold exactly one %s.
    m_localizer.Labels({{"bonusTime.gold.title", "Golden hour"}, {"bonusTime.title", "Bonus hour"},
                        {"bonusTime.%s%s", "Two texts"}, {"bonusTime.%d", "A number"}});
    struct SCase {
        const char* pszLabel;
        const char* pszTitle;
    };
    // With the theme "GOLD" the first label becomes "bonusTime.gold.title", so the theme goes in
    // in lower case. A label without a placeholder is looked up as it is. Without any label the
    // provider's promoTitle, "Bonus time", is shown.
    const SCase aCases[] = {
        {"bonusTime.%s.title", "Golden hour"},
        {"bonusTime.title", "Bonus hour"},
        {"bonusTime.%s%s", "Two texts"},
        {"bonusTime.%d", "A number"},
        {"", "Bonus time"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszLabel);
        // The text built here is a temporary that lives until Start() returns, which is long
        // enough because the pointer is used only inside that call. An empty label leaves the key
        // out altogether.
        Start(*c.pszLabel ? (std::string(R"(, "langIdPromoTitle": ")") + c.pszLabel + '"').c_str() : "");
        Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60, R"(, "theme": "GOLD")"));
        TKtvString<char> strTitle;
        ASSERT_TRUE(m_upProvider->GetPromotionProviderItemTitle(strTitle));
        EXPECT_EQ(strTitle, TKtvString<char>(c.pszTitle));
    }
}

TEST_F(BonusTimeProviderTest, ItemInterfaceIsFoundThroughTheGenericItem)
{
    ktvpokerlib::IPromotionProviderItem* pItem = m_upProvider->GetPromotionProviderItemById("bonustime");
    ASSERT_NE(pItem, nullptr);
    // The query gives an untyped pointer, so it has to point at exactly this interface for the
    // cast to be valid. The comparison with the provider's own cast checks that.
    auto* pFace = static_cast<BtFace*>(pItem->QueryProviderItemInterface(BtFace::IID));
    ASSERT_EQ(pFace, static_cast<BtFace*>(m_upProvider.get()));
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60, R"(, "theme": "Gold")"));
    EXPECT_EQ(pFace->GetThemeLowercase(), TKtvString<char>("gold"));
}

class BonusTimeVerificationTest : public BonusTimeProviderTest {
protected:
    // The base prepares a started provider first. Then the connection manager is installed, and a
    // running period with the queues 11 and 12 makes finished games eligible.
    void SetUp() override
    {
        BonusTimeProviderTest::SetUp();
        CKtvPokerLibApplicationFactory::SetXmppConnectionManager(m_spManager);
        Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60, R"(, "eligibleGames": {"zentrixs": [11, 12]})"));
    }
    // Sends the application's resume event as the framework does, so the provider's own listener
    // is tested and not a direct call.
    static void Resume()
    {
        libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_APP_RESUME, false, nullptr);
    }
    // The parameters of the recorded verification requests, one text for each request since the
    // recorder was last cleared.
    std::vector<std::string> Sent() { return m_requests.Params("verifytokenstatus"); }

    // Never connected: the requests go to the recorder.
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> m_spManager =
        std::make_shared<ktvpokerlib::CXmppConnectionManager>();
    CRequestRecorder m_requests;
};

TEST_F(BonusTimeVerificationTest, FinishedEligibleGameIsSentForVerification)
{
    struct SCase {
        const char* pszName;
        const char* pszInstance;
        uint32_t uQueue;
        bool bSent;
    };
    // Queue 13 isn't in the period's list, and without an instance an answer couldn't be matched
    // to a table. Neither is sent, and the call says so by returning false.
    const SCase aCases[] = {
        {"an eligible queue", "t1", 12, true},
        {"a queue not in the list", "t1", 13, false},
        {"no instance", "", 11, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_requests.Clear();
        // The trid is 2^53 + 1, which a double can't hold: it would come out as 9007199254740992.
        // The expected text therefore shows that the number is kept as a whole number all the way
        // into the request.
        EXPECT_EQ(m_upProvider->NotifyZentrixGameFinished(c.pszInstance, c.uQueue, 9007199254740993ull), c.bSent);
        const auto vecSent = Sent();
        // Stops the test on a wrong count, so the first entry is read below only when there is
        // one.
        ASSERT_EQ(vecSent.size(), c.bSent ? 1u : 0u);
        if (c.bSent) {
            EXPECT_EQ(vecSent[0], R"({"gameId":"bonustime","instance":"t1","sngid":12,"trid":9007199254740993})");
        }
    }
    m_requests.Clear();
    // The end second of the period, when queue 11 is still listed but the promotion no longer
    // runs.
    CPromotionsTestDatabase::SetNow(BTP_NOW + 60);
    EXPECT_FALSE(m_upProvider->NotifyZentrixGameFinished("t2", 11, 1)) << "the period is over";
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BonusTimeVerificationTest, ResumeSendsAgainOnlyWhatIsStillUnanswered)
{
    ASSERT_TRUE(m_upProvider->NotifyZentrixGameFinished("t1", 11, 100));
    // Two games finish at the same table before any answer. Pending requests are kept by instance,
    // so trid 201 takes the place of 200 and the resume sends one request for "t2".
    ASSERT_TRUE(m_upProvider->NotifyZentrixGameFinished("t2", 12, 200));
    ASSERT_TRUE(m_upProvider->NotifyZentrixGameFinished("t2", 12, 201));
    // An error is an answer too: "t1" is no longer pending, although it got no token.
    Server(R"(["verifytokenstatus", "error"])", R"({"instance": "t1"})");
    m_requests.Clear();
    Resume();
    EXPECT_EQ(Sent(), (std::vector<std::string>{R"({"gameId":"bonustime","instance":"t2","sngid":12,"trid":201})"}));
    // The second resume shows that sending again doesn't clear the entry; only an answer or a stop
    // does.
    m_requests.Clear();
    Resume();
    EXPECT_EQ(Sent().size(), 1u) << "a re-sent verification stays pending until answered";
    Server(R"(["verifytokenstatus"])", R"({"instance": "t2", "token": "T"})");
    m_requests.Clear();
    Resume();
    EXPECT_TRUE(Sent().empty());
    // After a stop a resume must not send anything either.
    m_upProvider->StopPromotionProvider();
    Resume();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BonusTimeVerificationTest, StopDropsPendingVerifications)
{
    ASSERT_TRUE(m_upProvider->NotifyZentrixGameFinished("t1", 11, 100));
    m_upProvider->StopPromotionProvider();
    ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    // Queue 11 is eligible and the promotion runs again, so an empty list of requests can only
    // mean that the pending one was dropped at the stop.
    Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60, R"(, "eligibleGames": {"zentrixs": [11]})"));
    m_requests.Clear();
    Resume();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BonusTimeVerificationTest, TableThreadReadsWhileTheServerWrites)
{
    // The table's window thread asks and takes tokens while the message thread stores periods and answers.
    std::thread table([this] {
        TKtvString<char> strToken;
        BtFace::SBonusTimePromoData data;
        // The results are ignored because they depend on how the two threads interleave. The loop
        // is there to read, take tokens and add pending requests while the other thread writes.
        // The instances go round from t0 to t3, the same four that receive tokens.
        for (int i = 0; i < 200; ++i) {
            m_upProvider->GetPromoData(data);
            m_upProvider->GetThemeLowercase();
            m_upProvider->GetPromotionProviderItemProgressData();
            m_upProvider->RetrieveBonusGameTokenForTable(TKtvString<char>(("t" + std::to_string(i % 4)).c_str()), strToken);
            m_upProvider->NotifyZentrixGameFinished("t9", 11, static_cast<uint64_t>(i));
        }
    });
    // Each round replaces the period, adds a token and changes the broken-game number, so the data
    // the table thread reads is being written the whole time.
    for (int i = 0; i < 200; ++i) {
        Push(BtPeriod(BTP_NOW - 1, BTP_NOW + 60,
                      R"(, "theme": "T)" + std::to_string(i) + R"(", "eligibleGames": {"zentrixs": [11]})"));
        Server(R"(["verifytokenstatus"])", R"({"instance": "t)" + std::to_string(i % 4) + R"(", "token": "A"})");
        m_upProvider->OnMessage(nullptr, BtFace::ZRM_KTVPOKERLIB_BONUSTIME_BROKEN_GAME_CHANGED, CKtvVariant(i));
    }
    // The checks below need both threads to be finished, as only then is the last written state
    // certain.
    table.join();
    // The last push had i = 199, so its theme "T199" reads "t199" in lower case.
    EXPECT_EQ(m_upProvider->GetThemeLowercase(), TKtvString<char>("t199"));
    m_requests.Clear();
    Resume();
    // "t9" never got an answer, since the tokens went to t0 to t3. Its 200 requests replaced one
    // another, and the resume sends just the last, with trid 199.
    EXPECT_EQ(Sent(), (std::vector<std::string>{R"({"gameId":"bonustime","instance":"t9","sngid":11,"trid":199})"}));
}

using BonusTimeServiceTest = CPromotionsServiceSuite;

// Checks the way through the promotions service instead of a provider made by hand: the
// configuration's id "bonustime" is enough for the service to create the provider, and server
// messages reach it through the service's OnMessage.
TEST_F(BonusTimeServiceTest, ServiceMakesTheProviderThatTheMiniGameLooksUp)
{
    m_spDatabase->token.SetTokenJson(R"({"jurisdiction": "FR"})");
    ASSERT_TRUE(m_spService->InitializeService(PromotionsConfig(R"({"promotionProviders": [
        {"id": "bonustime", "icon": "promoIconBonusTime", "promoTitle": "Bonus time"}]})")));
    ASSERT_TRUE(m_spService->StartService());
    void* pItem = nullptr;
    // The lookup asks for active items only. The provider exists from the start, but without a
    // period it isn't found.
    EXPECT_FALSE(m_spService->QueryProviderItem(BtFace::IID, true, &pItem)) << "inactive before a period";
    m_spService->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                           ServerMessage(R"({"tags": ["bonustime"], "payLoad": {"start": 1, "end": 4000000000,
                                             "theme": "Gold"}})"));
    // The pushed period runs from 1 to 4000000000 and so includes the test's time; the same lookup
    // now succeeds.
    ASSERT_TRUE(m_spService->QueryProviderItem(BtFace::IID, true, &pItem));
    ASSERT_NE(pItem, nullptr);
    // The lookup hands out an untyped pointer, and reading the theme through it shows that it
    // points at the requested interface.
    EXPECT_EQ(static_cast<BtFace*>(pItem)->GetThemeLowercase(), TKtvString<char>("gold"));
}

} // namespace
} // namespace ktvpokertest
