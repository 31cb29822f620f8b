// The boost provider: its dates, theme and market from the eligibility rules, the activity calls one second past
// the start and the finish, the theme's textures loaded only while it runs (and for an excluded market only when
// configured), the loaded flag of the theme it was loaded for, and its priority from the login token.

#include <gtest/gtest.h>

#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/zentboost/CPromotionProviderZentBoost.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderZentBoost;
// Opt-ins by category: "zentboost_2027" needs the player's opt-in until it is set.
class COptInService : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return true; }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        // Both names share one status, so opting in to the dated category settles the plain one
        // too.
        return strKey == "zentboost" || strKey == "zentboost_2027" ? nStatus : 0;
    }
    bool GetSuggestedPromotionDynamicActivationCategoryName(const TKtvString<char>& strKey,
                                                            TKtvString<char>& strCategory) override
    {
        if (strKey != "zentboost")
            return false;
        strCategory = "zentboost_2027";
        return true;
    }
    bool SetPromotionDynamicActivationStatus(const TKtvString<char>& strCategory, bool bOptIn) override
    {
        // Refuses the plain name and any opt-out, so the status can drop to 0 only through the
        // suggested category.
        if (strCategory != "zentboost_2027" || !bOptIn)
            return false;
        nStatus = 0;
        return true;
    }
    int nStatus = 1;
};

// 10:00:00 to 12:00:00 of a day, the clock at 09:59:30.
constexpr int64_t START = 1'800'036'000;
constexpr int64_t FINISH = START + 7200;

// SetUp prepares the rules, clock and juggler but creates no provider. Each test calls Start
// itself, after changing whatever the provider should find when it starts.
class ZentBoostProviderTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CPromoGamesTestDatabase>();
        m_spDb->SetToken(R"({"jurisdiction":"SE","country":"SE","promopriority":{"zentboost":5}})");
        Rules(R"("gold")");
        // Must follow the creation of the database, which sets the clock to its own NOW, ten hours
        // before START.
        CPromotionsTestDatabase::SetNow(START - 30);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_witness.Collect();
    }
    void TearDown() override
    {
        // The provider goes first, while the juggler and the database it may still use are
        // installed.
        m_upProvider.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Rules(const char* pszTheme, const char* pszMarket = "")
    {
        // The theme is raw JSON and carries its own quotes; the market part must begin with a
        // comma. With "gold" and no market this gives
        // {"zentboost":{"start":1800036000,"stop":1800043200,"themeid":"gold"}}.
        m_spDb->Rules((std::string(R"({"zentboost":{"start":)") + std::to_string(START) + R"(,"stop":)" +
                       std::to_string(FINISH) + R"(,"themeid":)" + pszTheme + pszMarket + "}}")
                          .c_str());
    }
    // Creates a new provider each time, replacing the previous one, so nothing loaded or armed by
    // an earlier instance is carried over in its members. The extra text lands after the assets
    // and must begin with a comma.
    void Start(const char* pszExtra = "")
    {
        m_upProvider = std::make_unique<CPromotionProviderZentBoost>();
        const std::string strDefinition = std::string(R"({"id": "zentboost", "icon": "zbIcon", "promoTitle": "Boost",
            "assets": {"textures": {"gold": [{"id": "zbGold", "file": "zentboost/gold.png"}], "empty": []}})") +
                                          pszExtra + "}";
        // A failed assertion leaves only this helper: the provider is then not started, but the
        // calling test goes on.
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(Json(strDefinition.c_str())));
        m_upProvider->StartPromotionProvider();
    }
    // Empties the witness and keeps the announcements in the order they were posted. Other
    // messages are added to vecOthers, which is not cleared here, so several calls can gather into
    // one list.
    std::vector<bool> ActiveAnnouncements(std::vector<CMessageRecorder::SMessage>& vecOthers)
    {
        std::vector<bool> vec;
        for (const auto& message : m_witness.Collect()) {
            if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED)
                vec.push_back(ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(message.payload, "active")));
            else
                vecOthers.push_back(message);
        }
        return vec;
    }
    std::vector<bool> ActiveAnnouncements()
    {
        std::vector<CMessageRecorder::SMessage> vecOthers;
        // The other messages are lost with this overload; a test that needs them passes its own
        // list.
        return ActiveAnnouncements(vecOthers);
    }

    std::shared_ptr<CPromoGamesTestDatabase> m_spDb;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<CPromotionProviderZentBoost> m_upProvider;
    CBroadcastWitness m_witness;
};

TEST_F(ZentBoostProviderTest, TheActivityCallsFireOneSecondPastTheStartAndTheFinish)
{
    Start();
    EXPECT_TRUE(m_upProvider->IsStarted());
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    EXPECT_FALSE(m_upProvider->IsAssetsLoading());
    EXPECT_EQ(m_upProvider->GetZentBoostThemeId(), "gold");
    // From 09:59:30, 30,999 ms lead to 10:00:00.999, one millisecond before the call is due.
    m_spJuggler->AdvanceTime(30'999);
    EXPECT_TRUE(ActiveAnnouncements().empty());
    // The clock and the juggler are separate, so the clock is moved first; the call then finds the
    // promotion already begun.
    CPromotionsTestDatabase::SetNow(START + 1);
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(ActiveAnnouncements(), std::vector<bool>{true}) << "at 10:00:01";
    EXPECT_TRUE(m_upProvider->IsAssetsLoading());
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    // The calls at 10:00:01 and 12:00:01 lie 7,200,000 ms apart. This stops one millisecond short,
    // and the next advance covers the rest.
    m_spJuggler->AdvanceTime(7'199'999);
    EXPECT_TRUE(ActiveAnnouncements().empty());
    CPromotionsTestDatabase::SetNow(FINISH + 1);
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(ActiveAnnouncements(), std::vector<bool>{false}) << "at 12:00:01";
    // Nearly 28 hours more, enough to show a call that was wrongly armed again.
    m_spJuggler->AdvanceTime(100'000'000);
    EXPECT_TRUE(ActiveAnnouncements().empty()) << "past the finish nothing is armed";
    // The expiry is the finish itself; the extra second belongs only to the timer.
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemExpireDate(), static_cast<uint64_t>(FINISH));
}

TEST_F(ZentBoostProviderTest, TexturesLoadForTheRunningThemeAndTheMarketOrTheConfiguration)
{
    struct SCase {
        const char* pszName;
        const char* pszTheme;
        const char* pszMarket;
        const char* pszExtra;
        bool bActive;
        bool bLoads;
    };
    // Activity and loading are expected separately, since they can differ both ways: an excluded
    // market may load while inactive, and a theme without textures is active with nothing to load.
    const SCase aCases[] = {
        {"eligible", R"("gold")", "", "", true, true},
        {"excluded market", R"("gold")", R"(,"excluded":["SE"])", "", false, false},
        {"excluded market, loaded anyway", R"("gold")", R"(,"excluded":["SE"])",
         R"(, "loadAssetsForExcludedMarkets": true)", false, true},
        {"theme without textures", R"("silver")", "", "", true, false},
        {"theme with an empty list", R"("empty")", "", "", true, false},
    };
    // Already inside the running period, so the load is decided during Start and no juggler step
    // is needed.
    CPromotionsTestDatabase::SetNow(START + 10);
    for (const SCase& c : aCases) {
        Rules(c.pszTheme, c.pszMarket);
        Start(c.pszExtra);
        EXPECT_EQ(m_upProvider->IsPromotionProviderItemActive(nullptr), c.bActive) << c.pszName;
        EXPECT_EQ(m_upProvider->IsAssetsLoading(), c.bLoads) << c.pszName;
        // Stopped while a load may still be pending, which is what the next check is about; in the
        // cases that load nothing it holds trivially.
        m_upProvider->StopPromotionProvider();
        EXPECT_FALSE(m_upProvider->IsAssetsLoading()) << c.pszName << ": the stop gives the load up";
    }
}

TEST_F(ZentBoostProviderTest, LoadedBelongsToTheThemeAndACancelledLoadIsNotLoaded)
{
    CPromotionsTestDatabase::SetNow(START + 10);
    Start();
    // Throws away what the start posted, so the notices counted below come from the load handler.
    m_witness.Collect();
    // The argument says whether the load was cancelled: true leaves the theme unloaded, false
    // marks it loaded.
    m_upProvider->OnAssetsLoadedHandler(true);
    EXPECT_FALSE(m_upProvider->IsPromotionAssetsLoad()) << "cancelled";
    std::vector<CMessageRecorder::SMessage> vecOthers;
    ActiveAnnouncements(vecOthers);
    // Counts and then clears the gathered messages, so each call covers only those since the
    // previous one. ActiveAnnouncements(vecOthers) has to run first to fill the list.
    auto loadedNotices = [&vecOthers] {
        int n = 0;
        for (const auto& message : vecOthers)
            n += message.id == ktvpokerlib::ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_ASSETS_LOADED ? 1 : 0;
        vecOthers.clear();
        return n;
    };
    EXPECT_EQ(loadedNotices(), 0);
    m_upProvider->LoadPromotionAssets();
    EXPECT_TRUE(m_upProvider->IsAssetsLoading()) << "a cancelled load may be asked again";
    m_upProvider->OnAssetsLoadedHandler(false);
    EXPECT_TRUE(m_upProvider->IsPromotionAssetsLoad());
    ActiveAnnouncements(vecOthers);
    EXPECT_EQ(loadedNotices(), 1);
    // The next login names another theme: its textures are not loaded yet, and they load.
    m_upProvider->StopPromotionProvider();
    // Drops the gold rules before the next ones are parsed.
    m_spDb->m_eligibility.Reset();
    // The definition lists no textures under this id, so a loaded flag that was kept without its
    // theme would show up here.
    Rules(R"("empty2")");
    m_upProvider->StartPromotionProvider();
    EXPECT_FALSE(m_upProvider->IsPromotionAssetsLoad());
    m_upProvider->StopPromotionProvider();
    Rules(R"("gold")");
    m_upProvider->StartPromotionProvider();
    // The flag for gold outlasts two stops and a run under another theme, and the next check shows
    // that no second load begins.
    EXPECT_TRUE(m_upProvider->IsPromotionAssetsLoad()) << "the same theme stays loaded";
    EXPECT_FALSE(m_upProvider->IsAssetsLoading());
}

TEST_F(ZentBoostProviderTest, PriorityComesFromTheTokenAndTheItemAnswersItsInterface)
{
    Start();
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 5);
    // The first provider has already started with the old token, so a second one is created to
    // read the new one. Without a promopriority entry it falls back to 1000.
    m_spDb->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
    CPromotionProviderZentBoost other;
    ASSERT_TRUE(other.InitializePromotionProvider(Json(R"({"id": "zentboost", "icon": "zb"})")));
    other.StartPromotionProvider();
    EXPECT_EQ(other.GetPromotionProviderItemPriority(), 1000);
    EXPECT_STREQ(ktvpokerlib::IZentBoostPromotionProviderItem::IID, "19c668f0-ee30-4150-a7cf-eacc3fdfa56d");
    void* pFace = nullptr;
    ASSERT_TRUE(m_upProvider->QueryInterface(ktvpokerlib::IZentBoostPromotionProviderItem::IID, &pFace));
    // The cast matters: the interface part of an object can lie at another address than the
    // object, and the caller of QueryInterface gets only a void*.
    EXPECT_EQ(pFace, static_cast<ktvpokerlib::IZentBoostPromotionProviderItem*>(m_upProvider.get()));
    EXPECT_EQ(ktvpokerlib::IKtvPokerDBPromotionTable::ProgressCompleted(m_upProvider->GetPromotionProviderItemProgressData()), -1);
}

TEST_F(ZentBoostProviderTest, WithoutAFinishItStaysUnstartedButTheStartIsStillCalled)
{
    // Written out here because the Rules helper always adds a stop.
    m_spDb->Rules((std::string(R"({"zentboost":{"start":)") + std::to_string(START) + R"(,"themeid":"gold"}})").c_str());
    Start();
    EXPECT_FALSE(m_upProvider->IsStarted());
    CPromotionsTestDatabase::SetNow(START + 1);
    // 30 seconds to the start plus the extra one. The call still comes although the provider
    // counts as unstarted, and it announces false.
    m_spJuggler->AdvanceTime(31'000);
    EXPECT_EQ(ActiveAnnouncements(), std::vector<bool>{false});
}

TEST_F(ZentBoostProviderTest, AnOptInPromotionIsInactiveUntilThePlayerOptsIn)
{
    // Lives on this test's stack and the look-up refers to it, which is why the provider is
    // released at the end of the body.
    COptInService service;
    CKtvPokerLibApplicationFactory::SetServiceQuery([&service](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&service);
        return true;
    });
    CPromotionsTestDatabase::SetNow(START + 10);
    Start();
    EXPECT_TRUE(m_upProvider->IsPromotionNeedsDynamicActivationByUser("", false));
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    ktvpokerlib::SPromotionServiceFilter filter{ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX, 9};
    // A filter for a particular table does not get round the missing opt-in.
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(&filter));
    EXPECT_TRUE(m_upProvider->ActivatePromotionByUser(""));
    // The status falls to 0 only for "zentboost_2027", so becoming active shows that the provider
    // opted in under the suggested name and not its own.
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    EXPECT_FALSE(m_upProvider->ActivatePromotionByUser("")) << "nothing left to opt in to";
    // TearDown runs after the local service is gone, so the provider has to be destroyed here,
    // while a look-up would still reach a live object.
    m_upProvider.reset();
}

} // namespace
} // namespace ktvpokertest
