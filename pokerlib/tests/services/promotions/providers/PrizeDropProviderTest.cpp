// The prize drop provider: its announcement on every change message of the table, the animation assets loaded only
// with an open cash-game table or on a table's request, once, and again after a new login; its eligibility.

#include <gtest/gtest.h>

#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderPrizeDropPromo.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/tests/services/promotions/support/CPromotionsServiceFixture.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFakeThemeService.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderPrizeDropPromo;

// Drives the prize drop provider by switching the promotion on or off in the database object and
// then sending the change message by hand. The provider reads that state and the number of open
// cash tables while it handles the message, so a test sets both first. SetUp supplies the tables
// manager through the service query and leaves a started provider whose definition has both asset
// lists. Tests that need another definition or theme make a provider of their own beside it.
class PrizeDropProviderTest : public CPromotionsServiceSuite {
protected:
    void SetUp() override
    {
        CPromotionsServiceSuite::SetUp();
        // The query is installed before the provider is made, so the tables manager can be found
        // from the provider's first call on.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // Any other interface is answered with false. The cast to the interface matters
            // because the result travels as void*, and the receiver can only turn it back
            // correctly if it points at that interface.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
        m_upProvider = std::make_unique<CPromotionProviderPrizeDropPromo>();
        // statusMessages ties the provider to message 108712, the one TableChanged sends. Both
        // asset lists have to be present, although memoryFiles is empty.
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(Json(R"({"id": "prizedrop", "icon": "pd",
            "statusMessages": [108712], "customDefData": {"tableDefaultAnimationAssets":
            {"textures": [{"id": "pdCoin", "file": "prizedrop/coin.png"}], "memoryFiles": []}}})")));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    }
    void TearDown() override
    {
        // The provider is released while the suite's objects and the tables manager still exist,
        // in case its destructor reaches for them.
        m_upProvider.reset();
        CPromotionsServiceSuite::TearDown();
    }
    // Hands back the provider's own answer, so a test can check that the message is reported as
    // -1.
    int TableChanged() { return m_upProvider->OnMessage(nullptr, 108712, CKtvVariant()); }

    CFakeTablesManager m_tables;
    std::unique_ptr<CPromotionProviderPrizeDropPromo> m_upProvider;
};

TEST_F(PrizeDropProviderTest, EveryChangeMessageIsAnnouncedAndAssetsAreAskedForOnce)
{
    // Both conditions for loading on a message are met before the first one is sent: an open cash
    // table and an active promotion.
    m_tables.m_nOpened = 1;
    m_spDatabase->prizeDrop.bActive = true;
    CBroadcastWitness witness;
    witness.Collect(); // what earlier tests broadcast has arrived
    EXPECT_EQ(TableChanged(), -1);
    // The first message started the load, and nothing in this test completes it, so it is still
    // running for every check that follows.
    EXPECT_TRUE(m_upProvider->IsAssetsLoading());
    EXPECT_EQ(TableChanged(), -1);
    EXPECT_FALSE(m_upProvider->RequestLoadAssetsGroup("")) << "already loading: no second load";
    // Both messages are announced although the second changed nothing. Collect also empties the
    // witness, so the next count starts from zero.
    EXPECT_EQ(Count(witness.Collect(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED), 2);
    // The promotion ends: the load is not restarted and the status goes out again.
    m_spDatabase->prizeDrop.bActive = false;
    // The end of the promotion is read from the table object, as the message carries no state of
    // its own.
    TableChanged();
    EXPECT_EQ(Count(witness.Collect(), ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED), 1);
    EXPECT_FALSE(m_upProvider->IsAssetsLoaded());
}

TEST_F(PrizeDropProviderTest, WithoutACashTableOnlyATablesRequestLoads)
{
    // bLoadsOnChange says whether the change message alone starts the load, before any table has
    // asked for it.
    struct SCase {
        const char* pszName;
        uint32_t nCashTables;
        bool bLoadsOnChange;
    };
    const SCase aCases[] = {{"no cash table", 0, false}, {"a cash table", 2, true}};
    for (const SCase& c : aCases) {
        // Stopping and then reporting the promotion as inactive brings the shared provider back to
        // a state without a load, so the second case does not inherit the one started by the
        // first.
        m_upProvider->StopPromotionProvider();
        m_spDatabase->prizeDrop.bActive = false;
        TableChanged();
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
        // Set after the start but before the message, because the number of cash tables is looked
        // at when the message arrives.
        m_tables.m_nOpened = c.nCashTables;
        m_spDatabase->prizeDrop.bActive = true;
        TableChanged();
        EXPECT_EQ(m_upProvider->IsAssetsLoading(), c.bLoadsOnChange) << c.pszName;
        // The request answers true only if it starts a load. With two cash tables the message has
        // already done so and the request gives false; with none, the request is what starts it.
        EXPECT_EQ(m_upProvider->RequestLoadAssetsGroup(""), !c.bLoadsOnChange) << c.pszName;
        EXPECT_TRUE(m_upProvider->IsAssetsLoading()) << c.pszName;
    }
    // A stop (logout) gives the load up; after the next login the promotion's activity loads again.
    m_upProvider->StopPromotionProvider();
    EXPECT_FALSE(m_upProvider->IsAssetsLoading());
    // The promotion is still active and two cash tables are still open from the last case, so one
    // message is enough to load again.
    ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    TableChanged();
    EXPECT_TRUE(m_upProvider->IsAssetsLoading());
}

TEST_F(PrizeDropProviderTest, NoLoadWithoutBothAssetListsOrWhileInactive)
{
    struct SCase {
        const char* pszCustom;
        bool bActive;
        bool bLoads;
    };
    // Empty lists are enough to load; what counts is that both are there and are arrays. A missing
    // memoryFiles, an object in place of the textures array, a string or no entry at all each
    // prevent it. The last case has valid lists, so only the inactive promotion stands in the way.
    const SCase aCases[] = {
        {R"({"tableDefaultAnimationAssets": {"textures": [], "memoryFiles": []}})", true, true},
        {R"({"tableDefaultAnimationAssets": {"textures": []}})", true, false},
        {R"({"tableDefaultAnimationAssets": {"textures": {}, "memoryFiles": []}})", true, false},
        {R"({"tableDefaultAnimationAssets": "all"})", true, false},
        {R"({})", true, false},
        {R"({"tableDefaultAnimationAssets": {"textures": [], "memoryFiles": []}})", false, false},
    };
    for (const SCase& c : aCases) {
        m_spDatabase->prizeDrop.bActive = c.bActive;
        // A separate provider is needed because each case has its own definition, while the
        // fixture's is already initialised.
        CPromotionProviderPrizeDropPromo provider;
        const std::string strDefinition =
            std::string(R"({"id": "prizedrop", "icon": "pd", "customDefData": )") + c.pszCustom + "}";
        ASSERT_TRUE(provider.InitializePromotionProvider(Json(strDefinition.c_str())));
        ASSERT_TRUE(provider.StartPromotionProvider());
        // No cash table has been opened in this test, so a load that does start is owed to the
        // request alone.
        EXPECT_EQ(provider.RequestLoadAssetsGroup(""), c.bLoads) << c.pszCustom;
        EXPECT_EQ(provider.IsAssetsLoading(), c.bLoads) << c.pszCustom;
    }
}

TEST_F(PrizeDropProviderTest, AnIneligibleGameSeesTheItemInactive)
{
    m_spDatabase->prizeDrop.bActive = true;
    // Only game 31 is shut out. The two filters below share table type 0 and differ in the game,
    // so the game alone explains the different answers.
    m_spDatabase->eligibility.setIneligibleGames = {31};
    CPromotionProviderPrizeDropPromo provider;
    // An id and an icon are enough here; without asset lists the provider still starts and reports
    // its activity.
    ASSERT_TRUE(provider.InitializePromotionProvider(Json(R"({"id": "prizedrop", "icon": "pd"})")));
    ASSERT_TRUE(provider.StartPromotionProvider());
    const ktvpokerlib::SPromotionServiceFilter ineligible{0, 31};
    const ktvpokerlib::SPromotionServiceFilter eligible{0, 32};
    EXPECT_FALSE(provider.IsPromotionProviderItemActive(&ineligible));
    EXPECT_TRUE(provider.IsPromotionProviderItemActive(&eligible));
    // Without a filter there is no game to check, so only the state of the promotion counts.
    EXPECT_TRUE(provider.IsPromotionProviderItemActive(nullptr));
    void* pFace = nullptr;
    ASSERT_TRUE(provider.QueryInterface(ktvpokerlib::IPrizeDropPromotionProviderItem::IID, &pFace));
    // The provider has several bases, and their addresses within one object can differ. The result
    // has to be the address of this very interface, or calls through it would go astray.
    EXPECT_EQ(pFace, static_cast<void*>(static_cast<ktvpokerlib::IPrizeDropPromotionProviderItem*>(&provider)));
    std::vector<ktvpokerlib::IPromotionProviderItem*> vecAll;
    EXPECT_TRUE(provider.GetProviderItemsList(vecAll)) << "found by interface whether active or not";
}

TEST_F(PrizeDropProviderTest, TheThemeNamesTheIconAndTheAnimationAssets)
{
    CFakeThemeService theme;
    // This query takes the place of the one from SetUp, so it has to answer for the tables manager
    // as well as for the theme.
    CKtvPokerLibApplicationFactory::SetServiceQuery([this, &theme](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvAppGlobalThemeService::IID) == 0)
            *ppService = static_cast<ktvpokerlib::IKtvAppGlobalThemeService*>(&theme);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) == 0)
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
        else
            return false;
        return true;
    });
    struct SCase {
        const char* pszTheme; // the active theme's custom properties
        const char* pszIcon;
        bool bLoads; // the definition's assets lists are both there
    };
    // An icon name is taken from the theme only if it is a string under this provider's own key:
    // the number 3 and the highHandCPIcon entry both leave "pd" in place. The last case does not
    // load although the definition has both lists, because the theme's incomplete assets are not
    // filled up from it.
    const SCase aCases[] = {
        {R"({})", "pd", true},
        {R"({"promoProviderIcons": {"prizeDropCPIcon": "winterDrop"}})", "winterDrop", true},
        {R"({"promoProviderIcons": {"prizeDropCPIcon": 3}})", "pd", true},
        {R"({"promoProviderIcons": {"highHandCPIcon": "winterHand"}})", "pd", true},
        // The theme's own assets replace the definition's, and without both lists nothing loads.
        {R"({"prizeDropAnimationAssets": {"textures": [], "memoryFiles": []}})", "pd", true},
        {R"({"prizeDropAnimationAssets": {"textures": []}})", "pd", false},
    };
    m_spDatabase->prizeDrop.bActive = true;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszTheme);
        // The theme is set before the provider is made, so it is in force for both the
        // initialisation and the start.
        theme.m_properties = Json(c.pszTheme);
        CPromotionProviderPrizeDropPromo provider;
        ASSERT_TRUE(provider.InitializePromotionProvider(Json(R"({"id": "prizedrop", "icon": "pd", "customDefData":
            {"tableDefaultAnimationAssets": {"textures": [], "memoryFiles": []}}})")));
        ASSERT_TRUE(provider.StartPromotionProvider());
        TKtvString<char> strIcon;
        EXPECT_TRUE(provider.GetPromotionProviderItemIconId(strIcon));
        // The icon is read from a provider that has loaded nothing yet, so its name does not
        // depend on the assets.
        EXPECT_EQ(strIcon, c.pszIcon);
        EXPECT_EQ(provider.RequestLoadAssetsGroup(""), c.bLoads);
    }
}

} // namespace
} // namespace ktvpokertest
