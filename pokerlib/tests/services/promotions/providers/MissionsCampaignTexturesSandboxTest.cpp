// A missions campaign's textures fetched from the sandbox's HTTPS service through the real file cache and loading
// helper: the campaign's announcement starts the load, its end is heard through the root window and announced
// once with 108735 (for the days of promo too), and a load given up by a logout is made again at the next login.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/window/IWindow.h"
#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfChristmas.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfPromo.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderMissionsCampaignsBase;
constexpr int kAssetsLoaded = CPromotionProviderMissionsCampaignsBase::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGN_ASSETS_LOADED;

class MissionsCampaignTexturesSandboxTest : public CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        // The values and the token are put into the database before it is handed to the factory,
        // and Start comes after both and after the route, so that nothing runs on a half-filled
        // set-up.
        m_spDatabase->m_mapValues["cdnassets"] = CKtvVariant(TKtvString<char>(base.c_str()));
        m_spDatabase->missionsToken.SetTokenJson("{}");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Serves a local picture for the one path that Definition asks for. The delay of 300 ms
        // leaves the logout test time to stop the provider while the fetch is still on its way.
        Route({"{\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(CdnPath("campaign/bg.png")) +
               ",\"file\":" +
               ktvsandbox::CSandboxControl::Quote(std::string(KTV_SOURCE_DIR) + "/pokerlib/tests/data/chips/pots.png") +
               ",\"delayMs\":300}"});
        Start();
        // The recorder listens on the root window itself, so it sees the notices whichever
        // provider sends them.
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        CCachedFilesSandboxFixture::TearDown();
    }
    // The file's address must lead to the path routed in SetUp, or the fetch finds nothing. The
    // group name is the one both tests pass to RemoveGroupResources, so the two must change
    // together.
    std::string Definition(const char* pszId) const
    {
        return std::string(R"({"id": ")") + pszId + R"(", "icon": "c", "statusMessages": [108730],
            "assets": {"textures": [{"id": ")" + owner + R"(-bg", "file": ")" + base + R"(campaign/bg.png",
            "group": "campaignTexturesTest"}]}})";
    }
    // The mission's window from 1 to 9 is long past. That doesn't hinder the load, which needs the
    // campaign in the table and no open mission.
    void Announce(const char* pszId)
    {
        m_spDatabase->campaigns.Update(PromotionsJson(std::string("{\"") + pszId +
                                                      R"(": {"missions": [{"missionid": 1, "start": 1, "end": 9}]}})"));
    }
    // Waits up to 20 seconds for the first notice and then counts those recorded. The recorder
    // must be cleared beforehand, or notices of an earlier load are counted as well.
    size_t LoadedNotices()
    {
        size_t n = 0;
        for (const auto& message : m_spRecorder->WaitFor(kAssetsLoaded, 1, std::chrono::seconds(20)))
            n += message.id == kAssetsLoaded;
        return n;
    }

    // Both objects are made with the fixture, before SetUp runs, which already uses them.
    std::shared_ptr<CMissionsTestDatabase> m_spDatabase = std::make_shared<CMissionsTestDatabase>();
    std::shared_ptr<CMessageRecorder> m_spRecorder = std::make_shared<CMessageRecorder>();
};

TEST_F(MissionsCampaignTexturesSandboxTest, TexturesFetchedOnceAndAnnounced)
{
    // The advent calendar and the days of promo go through the same steps, each under its own id,
    // since the announced campaign is found by that id.
    for (const bool bDaysOfPromo : {false, true}) {
        const char* pszId = bDaysOfPromo ? "promo" : "advent";
        std::unique_ptr<CPromotionProviderMissionsCampaignsBase> upProvider;
        if (bDaysOfPromo)
            upProvider = std::make_unique<ktvpokerlib::CPromotionProviderDaysOfPromo>();
        else
            upProvider = std::make_unique<ktvpokerlib::CPromotionProviderDaysOfChristmas>();
        ASSERT_TRUE(upProvider->InitializePromotionProvider(PromotionsJson(Definition(pszId))));
        ASSERT_TRUE(upProvider->StartPromotionProvider());
        auto spOnRoot = std::make_shared<CProviderOnRootWindow>(upProvider.get());
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);
        // After the start and before the announcement, so that the count covers this load and
        // nothing earlier.
        m_spRecorder->Clear();
        Announce(pszId);
        EXPECT_EQ(LoadedNotices(), 1u) << pszId;
        EXPECT_TRUE(upProvider->IsAssetsLoaded()) << pszId;
        // A second announcement loads nothing more.
        m_spRecorder->Clear();
        Announce(pszId);
        size_t nAgain = 0;
        // This wait is meant to run out. 800 ms is more than twice the route's delay of 300 ms, so
        // a second fetch would have had time to finish and be noticed.
        for (const auto& message : m_spRecorder->WaitFor(kAssetsLoaded, 1, std::chrono::milliseconds(800)))
            nAgain += message.id == kAssetsLoaded;
        EXPECT_EQ(nAgain, 0u) << pszId;
        // The forwarder goes first: it points to upProvider, which is destroyed at the end of the
        // round.
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
        upProvider->StopPromotionProvider();
        upProvider->DestroyPromotionProvider();
        m_spDatabase->campaigns.Reset();
        // Both rounds name the same texture id and group. Removing the group here keeps the second
        // round from finding the picture that the first one loaded.
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->RemoveGroupResources("campaignTexturesTest", true);
    }
}

TEST_F(MissionsCampaignTexturesSandboxTest, ALoadGivenUpByALogoutIsMadeAgainAtTheNextLogin)
{
    ktvpokerlib::CPromotionProviderDaysOfChristmas provider;
    ASSERT_TRUE(provider.InitializePromotionProvider(PromotionsJson(Definition("advent"))));
    ASSERT_TRUE(provider.StartPromotionProvider());
    auto spOnRoot = std::make_shared<CProviderOnRootWindow>(&provider);
    CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);
    Announce("advent");
    // Makes sure the request has reached the server before the stop, so the load is given up
    // halfway and not before it began.
    ASSERT_EQ(Gets("campaign/bg.png", 1).size(), 1u);
    // The fetch is delayed: the logout comes first and gives the load up.
    provider.StopPromotionProvider();
    EXPECT_FALSE(provider.IsAssetsLoaded());
    m_spRecorder->Clear();
    // The campaign isn't announced again: it stayed in the table through the stop, and the start
    // finds it there.
    ASSERT_TRUE(provider.StartPromotionProvider()) << "the campaign is there: the start loads at once";
    // The recorder was cleared after the stop, so this one notice belongs to the second load.
    EXPECT_EQ(LoadedNotices(), 1u);
    EXPECT_TRUE(provider.IsAssetsLoaded());
    // The callback has to go before the provider leaves the stack.
    CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
    provider.DestroyPromotionProvider();
    libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->RemoveGroupResources("campaignTexturesTest", true);
}

} // namespace
} // namespace ktvpokertest
