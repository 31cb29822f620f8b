// The boost's theme textures fetched from the sandbox's HTTPS service through the real file cache and loading
// helper: a start while the promotion runs with a theme that has textures loads them once, the end is heard through
// the root window and announced with 108734, and the next start with the same theme fetches nothing again.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/zentboost/CPromotionProviderZentBoost.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderZentBoost;
constexpr int kAssetsLoaded = ktvpokerlib::ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_ASSETS_LOADED;

// The database, the eligibility table and the recorder are members, so they outlive the provider,
// which the test creates as a local.
class ZentBoostTexturesSandboxTest : public CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        // The CDN root has to end with a slash, because Definition() joins it to
        // "zentboost/gold.png" without adding one.
        m_spDatabase->m_mapValues["cdnassets"] = CKtvVariant(TKtvString<char>(base.c_str()));
        m_spDatabase->missionsToken.SetTokenJson(R"({"jurisdiction": "SE", "country": "SE"})");
        // The boost runs from a minute ago for an hour, with the gold theme.
        const int64_t nNow = static_cast<int64_t>(std::time(nullptr));
        // The window runs from now - 60 to now + 3600 seconds, so the current time stays inside it
        // even if the test is slow. The theme id "gold" must match the key under "textures" in
        // Definition(), or there would be nothing to load.
        m_eligibility.Parse(PromotionsJson(R"({"zentboost": {"start": )" + std::to_string(nNow - 60) +
                                           R"(, "stop": )" + std::to_string(nNow + 3600) + R"(, "themeid": "gold"}})"));
        m_spDatabase->bHasEligibility = false;
        // The parsed table is offered under its interface's IID. The cast fixes which base the
        // stored pointer addresses.
        m_spDatabase->mapExtraTables[ktvpokerlib::IKtvPokerPromoEligibilityTable::IID] =
            static_cast<ktvpokerlib::IKtvPokerPromoEligibilityTable*>(&m_eligibility);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // The sandbox answers a GET of the theme's CDN path with a picture from the test data. The
        // path has to be the one Definition() names below the CDN root.
        Route({"{\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(CdnPath("zentboost/gold.png")) +
               ",\"file\":" +
               ktvsandbox::CSandboxControl::Quote(std::string(KTV_SOURCE_DIR) + "/pokerlib/tests/data/chips/pots.png") +
               "}"});
        Start();
        // The recorder listens before the provider exists, so the notice cannot come too early to
        // be heard.
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        // The group is the one Definition() gives the texture. The assets manager is shared by the
        // process, so the texture is taken out here and not left for later tests.
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->RemoveGroupResources("zentBoostTexturesTest", true);
        CCachedFilesSandboxFixture::TearDown();
    }
    std::string Definition() const
    {
        return R"({"id": "zentboost", "icon": "zb", "promoTitle": "Boost", "assets": {"textures": {"gold": [)"
               R"({"id": ")" + owner + R"(-gold", "file": ")" + base + R"(zentboost/gold.png",)"
               R"( "group": "zentBoostTexturesTest"}]}}})";
    }
    size_t LoadedNotices(std::chrono::milliseconds timeout)
    {
        // The recorder may hand back other messages too, so only those with the wanted id are
        // counted. A wait that times out without the notice gives 0.
        size_t n = 0;
        for (const auto& message : m_spRecorder->WaitFor(kAssetsLoaded, 1, timeout))
            n += message.id == kAssetsLoaded;
        return n;
    }

    std::shared_ptr<CMissionsTestDatabase> m_spDatabase = std::make_shared<CMissionsTestDatabase>();
    ktvpokerlib::CKtvPokerPromoEligibilityTable m_eligibility{"desktop"};
    std::shared_ptr<CMessageRecorder> m_spRecorder = std::make_shared<CMessageRecorder>();
};

TEST_F(ZentBoostTexturesSandboxTest, TheRunningThemesTexturesAreFetchedOnceAndAnnounced)
{
    CPromotionProviderZentBoost provider;
    ASSERT_TRUE(provider.InitializePromotionProvider(PromotionsJson(Definition())));
    // The wrapper holds a plain pointer to the local provider, so it has to be unregistered before
    // the provider goes out of scope.
    auto spOnRoot = std::make_shared<CProviderOnRootWindow>(&provider);
    CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);
    ASSERT_TRUE(provider.StartPromotionProvider());
    EXPECT_TRUE(provider.IsPromotionProviderItemActive(nullptr));
    // Twenty seconds is only the upper limit for the fetch over HTTPS.
    EXPECT_EQ(LoadedNotices(std::chrono::seconds(20)), 1u);
    EXPECT_TRUE(provider.IsPromotionAssetsLoad());
    EXPECT_EQ(Gets("zentboost/gold.png", 1).size(), 1u);

    // The next login with the same theme keeps what was loaded and fetches nothing.
    provider.StopPromotionProvider();
    // Without this the notice of the first start would be counted again below.
    m_spRecorder->Clear();
    ASSERT_TRUE(provider.StartPromotionProvider());
    // Checked straight after the start with no wait: the loaded state survived the stop.
    EXPECT_TRUE(provider.IsPromotionAssetsLoad());
    // That nothing is announced can only be shown by waiting. The 800 ms also give an unwanted
    // request time to reach the sandbox before the GETs are counted.
    EXPECT_EQ(LoadedNotices(std::chrono::milliseconds(800)), 0u);
    // The count covers both starts, so the one GET is that of the first start.
    EXPECT_EQ(control.HttpRequests({{"method", "GET"}, {"path", CdnPath("zentboost/gold.png")}}).size(), 1u);
    CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
    provider.StopPromotionProvider();
}

} // namespace
} // namespace ktvpokertest
