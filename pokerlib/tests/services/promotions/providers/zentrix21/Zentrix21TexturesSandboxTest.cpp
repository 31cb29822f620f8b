// The multiplier-21 item's own assets fetched from the sandbox's HTTPS service through the real file cache and
// loading helper: the item of a campaign whose definition names textures and shared files loads them when it is
// made, the end is heard through the root window and announced with 111243, and an item made later for the same
// campaign finds them in the assets manager and fetches nothing again.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/zentrix21/CPromotionProviderItemZentrix21.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/support/CMessageRecorder.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderItemZentrix21;
using ktvpokerlib::CPromotionProviderTokensTiersPromoGames;
constexpr int kActiveStatus = ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED;
constexpr int kListUpdated = ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED;
constexpr const char* kGroup = "zentrix21TexturesTest";

// Each test runs against a database whose "cdnassets" entry points at the sandbox, so the
// definition's relative file names end up at the routes declared in SetUp. StartProvider brings a
// provider to the point where its item exists, LoadedAndAnnounced waits on the recorder for the
// end of the load, and CdnGets then tells how often a file was asked for.
class Zentrix21TexturesSandboxTest : public CCachedFilesSandboxFixture {
protected:
    void SetUp() override
    {
        CCachedFilesSandboxFixture::SetUp();
        m_spDatabase->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
        m_spDatabase->m_appConfig.values.AddToMap("cdnassets", CKtvVariant(TKtvString<char>(base.c_str())));
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // An existing PNG of the test data answers for the wheel, because the file has to decode
        // into a texture; no test looks at what it shows.
        Route({"{\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(CdnPath("zentrix21/wheel.png")) +
               ",\"file\":" +
               ktvsandbox::CSandboxControl::Quote(std::string(KTV_SOURCE_DIR) + "/pokerlib/tests/data/chips/pots.png") +
               "}"});
        ServeFile("zentrix21/sectors.json", R"({"sectors": [100, 200, 500]})");
        Start();
        // The recorder goes on the root window before any test body runs, so an announcement made
        // early in a load is not missed.
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        // The assets manager is shared and outlives the test, so both assets are dropped here by
        // the group that Definition gives them; left in place, they could satisfy a later load
        // without a fetch.
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->RemoveGroupResources(kGroup, true);
        CCachedFilesSandboxFixture::TearDown();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The provider's definition: the wheel's item with its picture and its sectors' shared file.
    std::string Definition() const
    {
        // The raw string is cut open where owner and kGroup go in: with an owner of "abc" the ids
        // read "abc-wheel" and "abc-sectors". The test looks both up under these same names, so a
        // changed suffix has to change there too.
        return R"({"id": "promogames", "items": [{"id": "zentrix21", "customDefData": {"providerItem": {"assets": {)"
               R"("textures": [{"id": ")" + owner + R"(-wheel", "file": "zentrix21/wheel.png", "group": ")" + kGroup +
               R"("}], "sharedMemoryFiles": [{"id": ")" + owner + R"(-sectors", "file": "zentrix21/sectors.json",)"
               R"( "group": ")" + kGroup + R"("}]}}}}]})";
    }
    // A started provider whose campaign the container lists, and its item.
    CPromotionProviderItemZentrix21* StartProvider(CPromotionProviderTokensTiersPromoGames& provider)
    {
        // These checks are EXPECT and not ASSERT because the function returns a value, and ASSERT
        // works only in void functions. Execution therefore goes on after a failure, and the
        // callers test the returned pointer.
        EXPECT_TRUE(provider.InitializePromotionProvider(Json(Definition().c_str())));
        EXPECT_TRUE(provider.StartPromotionProvider());
        // The campaign is visible 500 seconds before its start (1799999000 against 1799999500) and
        // 1000 seconds after its end (1800001000 against 1800002000).
        m_spDatabase->m_container.Update(Json(R"({"zentrix21":{"tiers":[[7]],"visibleStartingTime":1799999000,
            "visibleEndingTime":1800002000,"startingTime":1799999500,"endingTime":1800001000}})"),
                                         "promoInfo");
        m_spDatabase->m_container.Update(Json(R"({"zentrix21":{"tokensAvailable":[1]}})"), "promogameupdate");
        // The container holds the promo record and the tokens before the provider hears of the
        // list, so both are there to be read when the message is handled. The message is handed
        // over directly, without passing through a window.
        provider.OnMessage(nullptr, kListUpdated, Json(R"(["zentrix21"])"));
        // The cast gives null both when no item has this id and when the item is of another type.
        return dynamic_cast<CPromotionProviderItemZentrix21*>(provider.GetPromotionProviderItemById("zentrix21"));
    }
    // Whether the item announced its status once its load ended, with its assets then loaded.
    bool LoadedAndAnnounced(CPromotionProviderItemZentrix21& item)
    {
        // The id in the payload is compared as well, so the status of some other promotion does
        // not end the wait.
        const auto fnAnnounced = [](const CMessageRecorder::SMessage& message) {
            return message.id == kActiveStatus &&
                   ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(message.payload, "id")) == "zentrix21";
        };
        bool bAnnounced = false;
        // The returned messages are searched again because the wait can also end at its 20
        // seconds; the result then stays false instead of passing on messages that do not match.
        for (const auto& message : m_spRecorder->WaitUntil(fnAnnounced, std::chrono::seconds(20)))
            bAnnounced = bAnnounced || fnAnnounced(message);
        return bAnnounced && item.IsAssetsLoaded();
    }
    size_t CdnGets(const std::string& strName)
    {
        return control.HttpRequests({{"method", "GET"}, {"path", CdnPath(strName)}}).size();
    }

    std::shared_ptr<CPromoGamesTestDatabase> m_spDatabase = std::make_shared<CPromoGamesTestDatabase>();
    std::shared_ptr<CMessageRecorder> m_spRecorder = std::make_shared<CMessageRecorder>();
};

TEST_F(Zentrix21TexturesSandboxTest, TheItemsTexturesAndSharedFilesAreFetchedOnceAndAnnounced)
{
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    {
        // The inner block ends the first provider's life before the second is made, so the later
        // item can find the assets only in the manager and not through its predecessor.
        CPromotionProviderTokensTiersPromoGames provider;
        auto spOnRoot = std::make_shared<CProviderOnRootWindow>(&provider);
        // Registered before StartProvider, since the item starts loading as soon as it is made and
        // the provider has to hear the end of that load. The callback is built on the address of a
        // local provider, so it is taken off the window before that provider is destroyed.
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);
        CPromotionProviderItemZentrix21* pItem = StartProvider(provider);
        // This one is an ASSERT because the next line dereferences the pointer.
        ASSERT_NE(pItem, nullptr);
        ASSERT_TRUE(LoadedAndAnnounced(*pItem)) << "the item's assets arrive and it announces its status";
        EXPECT_NE(pAssets->GetTexture((owner + "-wheel").c_str()), nullptr);
        EXPECT_NE(pAssets->GetMemoryFile((owner + "-sectors").c_str()), nullptr);
        EXPECT_EQ(Gets("zentrix21/wheel.png", 1).size(), 1u);
        EXPECT_EQ(Gets("zentrix21/sectors.json", 1).size(), 1u);
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
        provider.DestroyPromotionProvider();
    }

    // A later provider's item of the same campaign finds both in the assets manager.
    m_spRecorder->Clear();
    // The recorder has just been emptied; otherwise the first item's announcement would still be
    // in it and would meet the second wait at once.
    CPromotionProviderTokensTiersPromoGames provider;
    auto spOnRoot = std::make_shared<CProviderOnRootWindow>(&provider);
    CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spOnRoot);
    CPromotionProviderItemZentrix21* pItem = StartProvider(provider);
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(LoadedAndAnnounced(*pItem));
    // The count runs over both rounds, so 1 means that the second item added no request; a
    // repeated fetch would make it 2.
    EXPECT_EQ(CdnGets("zentrix21/wheel.png"), 1u);
    EXPECT_EQ(CdnGets("zentrix21/sectors.json"), 1u);
    CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spOnRoot);
    provider.DestroyPromotionProvider();
}

} // namespace
} // namespace ktvpokertest
