// The virtual promotion provider: everything from the eligibility rules of its id, the activity call at the start
// (announcing it active) and at the finish (stopping itself, inactive), the refusal of periods that cannot run or
// markets that do not match, the non-monetary titles, the themed icon and the read-more link.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CVirtualPromoPromotionProviderBase.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CVirtualPromoPromotionProviderBase;

// The player's jurisdiction as monetary or not, and the opt-in feature with a fixed answer.
class CMarketService : public ktvpokerlib::IPromotionsHelperService {
public:
    // The jurisdiction passed in is ignored; the answer is whatever the test has put in bMonetary.
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return bMonetary; }
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return bDynamic; }
    bool bMonetary = true;
    bool bDynamic = false;
};

// Times in the rules and on the server clock are in seconds, while the juggler counts
// milliseconds. The 7200 seconds of this period are an Advance of 7'200'000.
constexpr int64_t START = 1'800'036'000;
constexpr int64_t FINISH = START + 7200;

// Two clocks matter here and neither moves the other: SetNow sets the server time the provider
// compares with its period, and Advance runs the juggler that fires its armed calls. A test that
// wants a start or finish to take effect has to set the server time first and then advance.
class VirtualPromoProviderTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CPromoGamesTestDatabase>();
        // The jurisdiction and country FR are what the market lists in the rules are matched
        // against.
        m_spDb->SetToken(R"({"jurisdiction":"FR","country":"FR"})");
        // Thirty seconds before the period, so a provider started now arms its first call 30'000
        // ms ahead.
        CPromotionsTestDatabase::SetNow(START - 30);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        m_themes.m_properties.AddToMap("promoProviderIcons", Json(R"({"seriesCPIcon": "winterSeries"})"));
        // Services are looked up at each query, so a test can switch the theme service on through
        // m_bThemes while a provider is running. An interface not named here is reported as
        // missing.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
                return true;
            }
            if (m_bThemes && std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) == 0) {
                *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&m_themes);
                return true;
            }
            return false;
        });
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_witness.Collect();
    }
    void TearDown() override
    {
        // The provider goes first, while the scheduler still has its juggler and the application
        // factory still has the database and services, so its destructor can reach them.
        m_upProvider.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Writes the rules under the id "series", the one Start gives its provider. The extra text is
    // pasted in right after the stop time, so it must begin with a comma.
    void Rules(int64_t nStart, int64_t nFinish, const char* pszExtra = "")
    {
        m_spDb->Rules((std::string(R"({"series":{"start":)") + std::to_string(nStart) + R"(,"stop":)" +
                       std::to_string(nFinish) + pszExtra + "}}")
                          .c_str());
    }
    bool Start(const char* pszExtra = "")
    {
        m_upProvider = std::make_unique<CVirtualPromoPromotionProviderBase>();
        const std::string strDefinition =
            std::string(R"({"id": "series", "icon": "seriesIcon", "virtual": true)") + pszExtra + "}";
        // Initialization has to succeed in each test, so it is checked here. The result of the
        // start is handed back, because a refused start is what some tests are after.
        EXPECT_TRUE(m_upProvider->InitializePromotionProvider(Json(strDefinition.c_str())));
        return m_upProvider->StartPromotionProvider();
    }
    // The juggler runs on the render thread and the activity call only posts; the root window's message thread
    // then hands the post to the providers, as the promotions service does.
    void Advance(long long llMs)
    {
        m_spJuggler->AdvanceTime(llMs);
        // The list is taken before the provider handles anything. What it announces inside
        // OnMessage stays in the witness until Messages collects again, and a call it arms there
        // can't fire before the next Advance.
        for (auto& message : m_witness.Collect()) {
            if (message.id == CVirtualPromoPromotionProviderBase::ZRM_KTVPOKERLIB_VIRTUAL_PROMO_ACTIVITY_DUE)
                EXPECT_EQ(m_upProvider->OnMessage(nullptr, message.id, message.payload), 0);
            else
                m_vecHeld.push_back(message);
        }
    }
    std::vector<CMessageRecorder::SMessage> Messages()
    {
        std::vector<CMessageRecorder::SMessage> vec = std::move(m_vecHeld);
        // A moved-from vector is valid but its content is unspecified, so it is cleared before it
        // is used again. Held messages are older and come out ahead of newly collected ones.
        m_vecHeld.clear();
        for (auto& message : m_witness.Collect())
            vec.push_back(message);
        return vec;
    }
    // Reading consumes: a second call returns just what was announced since, which is how the
    // tests check that nothing more was sent.
    std::vector<bool> ActiveAnnouncements()
    {
        std::vector<bool> vec;
        for (const auto& message : Messages())
            if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED) {
                EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(message.payload, "id")), "series");
                vec.push_back(ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(message.payload, "active")));
            }
        return vec;
    }

    std::shared_ptr<CPromoGamesTestDatabase> m_spDb;
    // Time on this juggler passes only when a test advances it, so a two-hour period runs in an
    // instant and to the exact millisecond.
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<CVirtualPromoPromotionProviderBase> m_upProvider;
    CMarketService m_service;
    CFakeThemeService m_themes;
    bool m_bThemes = false;
    CBroadcastWitness m_witness;
    std::vector<CMessageRecorder::SMessage> m_vecHeld;
};

TEST_F(VirtualPromoProviderTest, AFutureStartIsInactiveThenActiveAndTheFinishStopsTheProvider)
{
    Rules(START, FINISH, R"(,"priority":7)");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    // The priority and the period are known as soon as the provider has started, even though it is
    // not active yet.
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 7);
    uint64_t ullStart = 0;
    uint64_t ullEnd = 0;
    ASSERT_TRUE(m_upProvider->GetPromotionPeriod(ullStart, ullEnd));
    EXPECT_EQ(ullStart, static_cast<uint64_t>(START));
    EXPECT_EQ(ullEnd, static_cast<uint64_t>(FINISH));
    // One millisecond short of the 30 seconds to the start. The Advance(1) below completes them,
    // which pins the call to the exact moment.
    Advance(29'999);
    EXPECT_TRUE(ActiveAnnouncements().empty());
    // The server clock has to be at the start before the call fires, or the provider would go on
    // waiting.
    CPromotionsTestDatabase::SetNow(START);
    Advance(1);
    EXPECT_EQ(ActiveAnnouncements(), std::vector<bool>{true}) << "at the start";
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemExpireDate(), static_cast<uint64_t>(FINISH));

    CPromotionsTestDatabase::SetNow(FINISH);
    // The call for the finish was armed when the start was handled, 7'200'000 ms earlier on the
    // juggler.
    Advance(7'200'000);
    EXPECT_EQ(ActiveAnnouncements(), std::vector<bool>{false}) << "at the finish";
    // At the finish the provider stops itself, so the period is gone and the expiry and priority
    // drop to the values of a stopped provider, 0 and 1000.
    EXPECT_FALSE(m_upProvider->IsStarted());
    EXPECT_FALSE(m_upProvider->GetPromotionPeriod(ullStart, ullEnd));
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemExpireDate(), 0u);
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 1000);
    Advance(100'000'000);
    EXPECT_TRUE(ActiveAnnouncements().empty()) << "nothing is armed after the self-stop";
}

TEST_F(VirtualPromoProviderTest, TheFinishStopsTheProviderOnlyWhenItsOwnCurrentPostArrives)
{
    Rules(START, FINISH);
    ASSERT_TRUE(Start());
    // The server time jumps over the whole period before the first armed call fires. The provider
    // then goes straight to its stop, and the announcement of true never appears in this test.
    CPromotionsTestDatabase::SetNow(FINISH);
    // Advances the juggler directly, because the Advance helper would hand the post to the
    // provider at once and hide the state in between.
    m_spJuggler->AdvanceTime(7'200'000);
    // Fired on the render thread: the provider still runs until the message thread hands it the post.
    std::vector<CMessageRecorder::SMessage> vecPosts;
    for (auto& message : m_witness.Collect())
        if (message.id == CVirtualPromoPromotionProviderBase::ZRM_KTVPOKERLIB_VIRTUAL_PROMO_ACTIVITY_DUE)
            vecPosts.push_back(message);
    ASSERT_EQ(vecPosts.size(), 1u);
    EXPECT_TRUE(m_upProvider->IsStarted());
    struct SCase {
        const char* pszName;
        const char* pszPayload;
    };
    // A post must carry both the provider's id and the generation of its present arming. Each of
    // these lacks one or has a wrong one, gets -1 for not handled, and leaves the provider
    // running.
    for (const SCase& c : {SCase{"another provider's", R"({"id": "other", "generation": 1})"},
                           SCase{"an earlier arming's", R"({"id": "series", "generation": 0})"},
                           SCase{"no generation", R"({"id": "series"})"}, SCase{"no id", R"({"generation": 1})"}}) {
        EXPECT_EQ(m_upProvider->OnMessage(nullptr, vecPosts[0].id, Json(c.pszPayload)), -1) << c.pszName;
        EXPECT_TRUE(m_upProvider->IsStarted()) << c.pszName;
    }
    EXPECT_EQ(m_upProvider->OnMessage(nullptr, vecPosts[0].id, vecPosts[0].payload), 0);
    EXPECT_FALSE(m_upProvider->IsStarted());
    EXPECT_EQ(ActiveAnnouncements(), std::vector<bool>{false});
    // A stop and a new start replace the arming: the old post is no longer the provider's.
    CPromotionsTestDatabase::SetNow(START - 30);
    ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    // The same post was accepted a moment ago. The new start has its own generation, so a late
    // finish from the earlier run can't stop the new one.
    EXPECT_EQ(m_upProvider->OnMessage(nullptr, vecPosts[0].id, vecPosts[0].payload), -1);
    EXPECT_TRUE(m_upProvider->IsStarted());
}

TEST_F(VirtualPromoProviderTest, ACallComingBeforeTheServerClockReachesTheStartWaitsForIt)
{
    Rules(START, FINISH);
    ASSERT_TRUE(Start());
    // The juggler gets ahead of the server: 30 seconds pass on it while the server clock shows 29.
    // The provider must trust the server clock and arm again for the second that is left, which
    // the Advance(1'000) below then uses up.
    CPromotionsTestDatabase::SetNow(START - 1);
    Advance(30'000);
    EXPECT_TRUE(ActiveAnnouncements().empty()) << "still a second to go";
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    CPromotionsTestDatabase::SetNow(START);
    Advance(1'000);
    EXPECT_EQ(ActiveAnnouncements(), std::vector<bool>{true});
}

TEST_F(VirtualPromoProviderTest, PeriodsThatCannotRunOrMarketsThatDoNotMatchRefuseTheStart)
{
    struct SCase {
        const char* pszName;
        int64_t nStart;
        int64_t nFinish;
        const char* pszRules;
        bool bMonetary;
        bool bStarts;
    };
    // The clock stands at START - 30. A finish at START - 60 is therefore past and refused, while
    // a period from START - 60 to FINISH is already running and accepted. A period also needs a
    // start other than 0 and a finish later than its start.
    const SCase aCases[] = {
        {"a start of 0", 0, FINISH, "", true, false},
        {"a finish equal to the start", START, START, "", true, false},
        {"a finish before the start", START, START - 1, "", true, false},
        {"a finish already past", START - 7200, START - 60, "", true, false},
        {"running now", START - 60, FINISH, "", true, true},
        {"non-monetary only in a monetary jurisdiction", START, FINISH, R"(,"nonMonetaryMarketsOnly":true)", true, false},
        {"monetary only in a non-monetary jurisdiction", START, FINISH, R"(,"monetaryMarketsOnly":true)", false, false},
        {"monetary only in a monetary jurisdiction", START, FINISH, R"(,"monetaryMarketsOnly":true)", true, true},
        {"another jurisdiction only", START, FINISH, R"(,"jurisdictions":["SE"])", true, false},
        {"the player's country excluded", START, FINISH, R"(,"excludedcountries":["FR"])", true, false},
    };
    for (const SCase& c : aCases) {
        m_service.bMonetary = c.bMonetary;
        Rules(c.nStart, c.nFinish, c.pszRules);
        EXPECT_EQ(Start(), c.bStarts) << c.pszName;
        EXPECT_EQ(m_upProvider->IsStarted(), c.bStarts) << c.pszName;
        // Removed before the next case rewrites the rules and the market, so an old provider never
        // meets them.
        m_upProvider.reset();
    }
}

TEST_F(VirtualPromoProviderTest, TitlesFollowTheJurisdictionsMarket)
{
    CScopedDefaultLocalizer localizer;
    localizer.Labels({{"series.title", "Series"}, {"series.title.nm", "Free series"}});
    struct SCase {
        const char* pszName;
        const char* pszNonMonetaryList;
        const char* pszDefinition;
        bool bMonetary;
        const char* pszTitle;
        const char* pszSubTitle;
    };
    // Titles here are label ids looked up in the localizer, and subtitles are plain texts, so both
    // kinds of field are covered in one definition.
    const char* pszAll = R"(, "langIdPromoTitle": "series.title", "langIdPromoTitleNonMonetary": "series.title.nm",
        "promoSubTitle": "Win", "promoSubTitleNonMonetary": "Play")";
    const char* pszPlain = R"(, "promoTitle": "Cup", "promoSubTitle": "Win")";
    // A market list in the rules overrides the jurisdiction's own answer. With FR listed the
    // non-monetary texts are used although bMonetary is true; with just IT listed the base texts
    // are used although it is false. Without non-monetary fields the base texts serve both
    // markets.
    const SCase aCases[] = {
        {"monetary: the base labels", "", pszAll, true, "Series", "Win"},
        {"non-monetary: the non-monetary label and text", "", pszAll, false, "Free series", "Play"},
        {"non-monetary without non-monetary fields", "", pszPlain, false, "Cup", "Win"},
        {"listed in the non-monetary markets", R"(,"nonMonetaryMarketsList":["FR"])", pszAll, true, "Free series",
         "Play"},
        {"not listed in the non-monetary markets", R"(,"nonMonetaryMarketsList":["IT"])", pszAll, false, "Series",
         "Win"},
    };
    for (const SCase& c : aCases) {
        m_service.bMonetary = c.bMonetary;
        Rules(START, FINISH, c.pszNonMonetaryList);
        ASSERT_TRUE(Start(c.pszDefinition)) << c.pszName;
        TKtvString<char> strTitle;
        TKtvString<char> strSubTitle;
        EXPECT_TRUE(m_upProvider->GetPromotionProviderItemTitle(strTitle)) << c.pszName;
        EXPECT_TRUE(m_upProvider->GetPromotionProviderItemSubTitle(strSubTitle)) << c.pszName;
        EXPECT_EQ(strTitle, c.pszTitle) << c.pszName;
        EXPECT_EQ(strSubTitle, c.pszSubTitle) << c.pszName;
        m_upProvider.reset();
    }
    Rules(START, FINISH);
    ASSERT_TRUE(Start());
    TKtvString<char> strTitle;
    EXPECT_FALSE(m_upProvider->GetPromotionProviderItemTitle(strTitle)) << "no title configured";
}

TEST_F(VirtualPromoProviderTest, TheReadMoreLinkTheThemedIconAndTheRuleRecord)
{
    Rules(START, FINISH, R"(,"seriesName":"Winter Series")");
    ASSERT_TRUE(Start());
    TKtvString<char> strText;
    EXPECT_TRUE(m_upProvider->GetPromotionProviderItemReadMoreLinkId(strText));
    EXPECT_EQ(strText, "series") << "defaults to the provider id";
    EXPECT_TRUE(m_upProvider->GetPromotionProviderItemIconId(strText));
    EXPECT_EQ(strText, "seriesIcon") << "without the theme service";
    // The provider keeps running across this switch, so the icon is worked out again on each
    // request. The theme's key is the provider id with CPIcon added: series gives seriesCPIcon,
    // and that gives winterSeries.
    m_bThemes = true;
    EXPECT_TRUE(m_upProvider->GetPromotionProviderItemIconId(strText));
    EXPECT_EQ(strText, "winterSeries");
    // The provider hands out a pointer to a value it keeps, not a copy, so that value has to stay
    // in place while the provider runs.
    const CKtvVariant* pValue = nullptr;
    ASSERT_TRUE(m_upProvider->GetCustomPropertyValue("seriesName", pValue));
    EXPECT_EQ(ktvpokerlib::dbread::String(pValue), "Winter Series");
    // Replaces the rules in the database without a restart. The pointer obtained before must stay
    // readable and keep the old name.
    Rules(START, FINISH, R"(,"seriesName":"Replaced")");
    EXPECT_EQ(ktvpokerlib::dbread::String(pValue), "Winter Series") << "the record outlives a new parse";
    EXPECT_FALSE(m_upProvider->GetCustomPropertyValue("missing", pValue));
    m_upProvider.reset();

    // The theme is present but has an entry for another id alone, so the icon falls back to the
    // one in the definition.
    m_themes.m_properties.AddToMap("promoProviderIcons", Json(R"({"otherCPIcon": "x"})"));
    ASSERT_TRUE(Start(R"(, "readMoreLinkId": "seriesRules")"));
    EXPECT_TRUE(m_upProvider->GetPromotionProviderItemReadMoreLinkId(strText));
    EXPECT_EQ(strText, "seriesRules");
    EXPECT_TRUE(m_upProvider->GetPromotionProviderItemIconId(strText));
    EXPECT_EQ(strText, "seriesIcon") << "the theme has no icon for this id";
    m_upProvider->StopPromotionProvider();
    EXPECT_FALSE(m_upProvider->GetCustomPropertyValue("seriesName", pValue)) << "forgotten on stop";
}

TEST_F(VirtualPromoProviderTest, DynamicActivationAndTheFilterFollowTheRules)
{
    // Started inside the period, the provider is active straight away; no Advance is needed for
    // the checks at the end.
    CPromotionsTestDatabase::SetNow(START + 10);
    Rules(START, FINISH, R"(,"dynamicActivationValue":2,"cg":{"gameids":[42]})");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActivedDynamically()) << "the feature is off";
    // With the feature off, the value 2 did not matter and the item counted as active. With it on,
    // 2 makes the answer false, and the 0 set below makes it true again.
    m_service.bDynamic = true;
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActivedDynamically());
    // No restart follows, and the next answer already goes by the new value. Dynamic activation is
    // thus read from the current rules, unlike the kept record behind GetCustomPropertyValue.
    Rules(START, FINISH, R"(,"dynamicActivationValue":0,"cg":{"gameids":[42]})");
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActivedDynamically());
    EXPECT_FALSE(m_upProvider->IsPromotionNeedsDynamicActivationByUser("", false));
    // The rules name game 42, so a filter for it passes and one for 43 fails. A null filter asks
    // about no game and passes.
    ktvpokerlib::SPromotionServiceFilter filter{ktvpokerlib::POKER_TABLE_TYPE_CASH, 42};
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(&filter));
    filter.m_nGameId = 43;
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(&filter));
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
}

TEST_F(VirtualPromoProviderTest, APageReadingWhileTheActivityCallsFireAndTheServiceStopsSeesWholeValues)
{
    Rules(START, FINISH, R"(,"seriesName":"Winter Series")");
    ASSERT_TRUE(Start(R"(, "promoTitle": "Cup")"));
    std::atomic<bool> bDone{false};
    std::atomic<bool> bTorn{false};
    std::thread page([&] {
        while (!bDone.load()) {
            uint64_t ullStart = 0;
            uint64_t ullEnd = 0;
            // A false is allowed here, as the provider may be stopped at that moment. A success
            // with any other pair of times counts as torn, for instance a start that is set beside
            // an end that is still 0.
            if (m_upProvider->GetPromotionPeriod(ullStart, ullEnd) &&
                (ullStart != static_cast<uint64_t>(START) || ullEnd != static_cast<uint64_t>(FINISH)))
                bTorn.store(true);
            const CKtvVariant* pValue = nullptr;
            if (m_upProvider->GetCustomPropertyValue("seriesName", pValue) &&
                ktvpokerlib::dbread::String(pValue) != "Winter Series")
                bTorn.store(true);
            TKtvString<char> strText;
            // The results of these three calls are not checked, because they change with the
            // state; they are made to overlap with the starts and stops.
            m_upProvider->GetPromotionProviderItemTitle(strText);
            m_upProvider->IsPromotionProviderItemActive(nullptr);
            m_upProvider->GetPromotionProviderItemExpireDate();
        }
    });
    // Each round passes through waiting, active and stopped while the page thread reads. All calls
    // that change the provider are made on this one thread.
    for (int nRound = 0; nRound < 20; ++nRound) {
        CPromotionsTestDatabase::SetNow(START - 30);
        m_upProvider->StartPromotionProvider();
        CPromotionsTestDatabase::SetNow(START);
        Advance(30'000);
        // Odd rounds reach the finish, so the provider stops itself and the stop below comes
        // second. Even rounds hold the server clock at START + 10: the finish call fires too
        // early, and the stop meets a provider that is still running.
        CPromotionsTestDatabase::SetNow(nRound % 2 ? FINISH : START + 10);
        Advance(7'200'000);
        m_upProvider->StopPromotionProvider();
    }
    bDone.store(true);
    // The join has to come before the test returns, since the page thread uses m_upProvider and
    // TearDown destroys it. It also makes the last value of bTorn final.
    page.join();
    EXPECT_FALSE(bTorn.load()) << "a period or record seen half-written";
}

} // namespace
} // namespace ktvpokertest
