// The promo-games provider: items only for campaigns that the container lists, the definition describes and the
// player's market allows, kept in step with the container's change messages; the title label as a format only
// when it reads exactly the theme; the banner textures merged into the page settings; the attention mark at the
// first load, after it was cleared, for a later campaign and on token growth; items that leave stay readable until
// the next reconcile.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/CTokensTiersPromoGameProviderItem.h"
#include "pokerlib/tests/services/promotions/providers/support/CPromoGamesTestDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPromotionProviderTokensTiersPromoGames;
using ktvpokerlib::CTokensTiersPromoGameProviderItem;
using ktvpokerlib::IPromotionProviderItem;
// Id of the message in which the container names its changed campaigns. Pump recognises it, and
// the tests also send it by hand with payloads of their own. It is held as an int so that it
// compares directly with the recorded message ids.
constexpr int LIST_UPDATED = ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED;

// Visible until NOW + 2000 (the expiry), two tiers.
std::string PromoInfo(const char* pszKey, uint64_t ullVisibleEnd = 1'800'002'000)
{
    return std::string("{\"") + pszKey + R"(":{"tiers":[[101,102],{"sngs":[9]}],"visibleStartingTime":1799999000,
        "visibleEndingTime":)" + std::to_string(ullVisibleEnd) + R"(,"startingTime":1799999500,"endingTime":1800001000,
        "theme":"gold"}})";
}
// One count per tier, in the order of the tiers in PromoInfo. The items report their sum as
// completed progress, so 2 and 1 read as 3.
std::string Tokens(const char* pszKey, int nFirst, int nSecond)
{
    return std::string("{\"") + pszKey + R"(":{"tokensAvailable":[)" + std::to_string(nFirst) + "," +
           std::to_string(nSecond) + "]}}";
}
// The campaign id is the key with C- before it, so wheel gives C-wheel and each campaign has an id
// of its own.
std::string CampaignUpdate(const char* pszKey)
{
    return std::string("{\"") + pszKey + R"(":{"customData":{"dailyAttempts":[1,3]},"campaignId":"C-)" + pszKey + "\"}}";
}

// Each entry covers one fallback. The first wheel has neither custom data nor a link, dice brings
// its own banner and link, and cards has custom data without a banner. The second wheel repeats an
// id with another icon, which shows that the first definition counts.
constexpr const char* PROMO_GAMES_DEFINITION = R"({"id": "promogames", "icon": "pgIcon", "defaultReadMoreLinkId": "rm",
    "customDefData": {"cpViewBannerTextures": ["providerBanner"], "view": {"x": 1}},
    "items": [{"id": "wheel", "langIdPromoTitle": "title.%s", "icon": "wheelIcon"},
              {"id": "dice", "cpViewBannerTextures": ["diceBanner"], "readMoreLinkId": "diceLink"},
              {"id": "cards", "customDefData": {"page": 2}},
              {"id": "wheel", "icon": "secondWins"}]})";

// The test thread plays the message thread. Container updates end up as broadcasts in the witness,
// Pump passes the list changes to the provider, and what the provider broadcasts in return comes
// back to the test. Nothing reaches the provider by itself, so a test decides when a reconcile
// happens by calling Pump or OnMessage.
class PromoGamesProviderTest : public CFrameworkSuite {
protected:
    // The database has to be installed before a provider is initialised, since
    // InitializePromotionProvider refuses to work without the container. The final Collect
    // discards whatever the setup broadcast. The SE market in the token is what the exclusion
    // rules in the tests refer to.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CPromoGamesTestDatabase>();
        m_spDb->SetToken(R"({"jurisdiction":"SE","country":"SE"})");
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        m_witness.Collect();
    }
    // The provider is destroyed while the database is still installed, and the factory is reset
    // last. The pointer is null in a test that uses only local providers, hence the check.
    void TearDown() override
    {
        if (m_upProvider)
            m_upProvider->DestroyPromotionProvider();
        m_upProvider.reset();
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // May be called again within a test to act out a new login: the former provider is destroyed
    // before its successor is built, while the database and its user settings stay. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void StartProvider()
    {
        if (m_upProvider)
            m_upProvider->DestroyPromotionProvider();
        m_upProvider = std::make_unique<CPromotionProviderTokensTiersPromoGames>();
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(Json(PROMO_GAMES_DEFINITION)));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
    }
    // A complete campaign: the container announces it with 108728.
    void FillCampaign(const char* pszKey, int nTokens = 2, uint64_t ullVisibleEnd = 1'800'002'000)
    {
        m_spDb->m_container.Update(Json(PromoInfo(pszKey, ullVisibleEnd).c_str()), "promoInfo");
        m_spDb->m_container.Update(Json(Tokens(pszKey, nTokens, 1).c_str()), "promogameupdate");
        m_spDb->m_container.Update(Json(CampaignUpdate(pszKey).c_str()), "campaignUpdate");
    }
    // Hands the container's announcements to the provider; the provider's own broadcasts since the last call.
    std::vector<CMessageRecorder::SMessage> Pump()
    {
        std::vector<CMessageRecorder::SMessage> vecOut;
        for (const auto& message : m_witness.Collect()) {
            // Without a provider the list changes stay in the result instead of getting lost.
            if (message.id == LIST_UPDATED && m_upProvider)
                m_upProvider->OnMessage(nullptr, LIST_UPDATED, message.payload);
            else
                vecOut.push_back(message);
        }
        for (const auto& message : m_witness.Collect())
            vecOut.push_back(message);
        return vecOut;
    }
    // Keeps the order of the announcements, so a test can compare the whole sequence of states and
    // notices one too many as well as a wrong one.
    static std::vector<bool> ActiveAnnouncements(const std::vector<CMessageRecorder::SMessage>& vec)
    {
        std::vector<bool> vecActive;
        for (const auto& message : vec)
            if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED)
                vecActive.push_back(ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(message.payload, "active")));
        return vecActive;
    }
    static int Count(const std::vector<CMessageRecorder::SMessage>& vec, int nId)
    {
        int n = 0;
        for (const auto& message : vec)
            n += message.id == nId ? 1 : 0;
        return n;
    }
    // The provider owns the item. The result is null when no current item has this id. A pointer
    // kept by a test survives the reconcile that removes the item, but not the one after it.
    IPromotionProviderItem* Item(const char* pszId) { return m_upProvider->GetPromotionProviderItemById(pszId); }

    std::shared_ptr<CPromoGamesTestDatabase> m_spDb;
    std::unique_ptr<CPromotionProviderTokensTiersPromoGames> m_upProvider;
    CBroadcastWitness m_witness;
};

// Each refused definition differs from the accepted first one in a single point: no id, empty
// items, items as an object, no items at all, or a missing container. A failure therefore names
// the rule that broke.
TEST_F(PromoGamesProviderTest, DefinitionNeedsAnIdANonEmptyItemsArrayAndTheContainer)
{
    struct SCase {
        const char* pszDefinition;
        bool bContainer;
        bool bInitialises;
    };
    const SCase aCases[] = {
        {R"({"id": "promogames", "items": [{"id": "wheel"}]})", true, true},
        {R"({"items": [{"id": "wheel"}]})", true, false},
        {R"({"id": "promogames", "items": []})", true, false},
        {R"({"id": "promogames", "items": {"id": "wheel"}})", true, false},
        {R"({"id": "promogames"})", true, false},
        {R"({"id": "promogames", "items": [{"id": "wheel"}]})", false, false},
    };
    for (const SCase& c : aCases) {
        // Set before the provider is asked, because the container is looked for during the
        // initialisation. Each case gets a new provider, since a second initialisation is refused.
        m_spDb->m_bHasContainer = c.bContainer;
        CPromotionProviderTokensTiersPromoGames provider;
        EXPECT_EQ(provider.InitializePromotionProvider(Json(c.pszDefinition)), c.bInitialises) << c.pszDefinition;
    }
    CPromotionProviderTokensTiersPromoGames provider;
    // The last case switched the container off, so it has to come back before the check for a
    // repeated initialisation.
    m_spDb->m_bHasContainer = true;
    ASSERT_TRUE(provider.InitializePromotionProvider(Json(PROMO_GAMES_DEFINITION)));
    EXPECT_FALSE(provider.InitializePromotionProvider(Json(PROMO_GAMES_DEFINITION))) << "once";
}

// Takes two campaigns that must not produce an item, then one that must, and counts the
// announcements on the way. The state is announced after each reconcile even when it is still
// false.
TEST_F(PromoGamesProviderTest, OnlyDescribedEligibleCampaignsGetItemsAndEveryReconcileIsAnnounced)
{
    // "other" has no definition; "cards" is not offered in the player's market.
    m_spDb->Rules(R"({"cards": {"excluded": ["SE"]}})");
    // Started after the rules are set, so the market exclusion of cards is in force from the first
    // reconcile.
    StartProvider();
    EXPECT_EQ(ActiveAnnouncements(Pump()), std::vector<bool>{false}) << "the start reconciles an empty container";
    FillCampaign("other");
    FillCampaign("cards");
    // Two filled campaigns bring two list changes and so two reconciles, each announced as
    // inactive.
    EXPECT_EQ(ActiveAnnouncements(Pump()), (std::vector<bool>{false, false}));
    std::vector<IPromotionProviderItem*> vecItems;
    // An empty list is reported as false, not as true with no entries.
    EXPECT_FALSE(m_upProvider->GetProviderItemsList(vecItems));
    FillCampaign("wheel");
    EXPECT_EQ(ActiveAnnouncements(Pump()), std::vector<bool>{true});
    ASSERT_TRUE(m_upProvider->GetProviderItemsList(vecItems));
    ASSERT_EQ(vecItems.size(), 1u);
    TKtvString<char> strId;
    ASSERT_TRUE(vecItems[0]->GetPromotionProviderItemId(strId));
    EXPECT_EQ(strId, "wheel");
    EXPECT_TRUE(vecItems[0]->IsPromotionProviderItemActive(nullptr));
    EXPECT_TRUE(m_upProvider->HasActivePromotionItem(nullptr));
    // The first definition of an id wins; the campaign's priority replaces the initial one.
    TKtvString<char> strIcon;
    ASSERT_TRUE(vecItems[0]->GetPromotionProviderItemIconId(strIcon));
    EXPECT_EQ(strIcon, "wheelIcon");
    EXPECT_EQ(vecItems[0]->GetPromotionProviderItemPriority(), 1000);
    // This is the visible end from PromoInfo; the endingTime of the same campaign would have given
    // 1800001000.
    EXPECT_EQ(vecItems[0]->GetPromotionProviderItemExpireDate(), 1'800'002'000u);
    // An item built by hand has no campaign behind it and still shows the initial priority.
    EXPECT_EQ(CTokensTiersPromoGameProviderItem(m_upProvider.get()).GetPromotionProviderItemPriority(), 15);
}

// Two rules are kept apart here. Which items exist follows the container's list at any reconcile,
// while the data of an existing item is read again only when the message names its id.
TEST_F(PromoGamesProviderTest, OnlyAnArrayOfChangedIdsReconcilesAndOnlyNamedItemsRefresh)
{
    StartProvider();
    FillCampaign("wheel", 2);
    Pump();
    IPromotionProviderItem* pWheel = Item("wheel");
    ASSERT_NE(pWheel, nullptr);
    // The first load raised the mark. It has to be gone, or the later checks could not tell that
    // the token growth raised it again.
    pWheel->ClearActiveUserAttention();
    Pump();
    // Tokens grow, but the change names another campaign: the item keeps its old count.
    m_spDb->m_container.Update(Json(Tokens("wheel", 5, 1).c_str()), "promogameupdate");
    // Discards the container's own list change, which names wheel. If it stayed, the next Pump
    // would refresh the item and the count of 3 could not be observed.
    m_witness.Collect();
    // A reconcile does run here, but wheel is not in the message, so its progress remains 2 + 1 =
    // 3 although the container already holds 5 + 1 = 6.
    m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json(R"(["dice"])"));
    EXPECT_FALSE(pWheel->HasActiveUserAttention());
    EXPECT_EQ(ktvpokerlib::IKtvPokerDBPromotionTable::ProgressCompleted(pWheel->GetPromotionProviderItemProgressData()), 3);
    // Named twice: refreshed (twice, the second finds no growth); the growth raises the mark.
    m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json(R"(["wheel", "wheel"])"));
    EXPECT_TRUE(pWheel->HasActiveUserAttention());
    EXPECT_EQ(ktvpokerlib::IKtvPokerDBPromotionTable::ProgressCompleted(pWheel->GetPromotionProviderItemProgressData()), 6);
    const auto vecAfter = Pump();
    // The first mention takes the progress from 3 to 6 and raises the mark, the second compares 6
    // with 6. One broadcast is therefore right, two would mean that the growth was counted twice.
    EXPECT_EQ(Count(vecAfter, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_USER_ATTENTION_RAISED), 1);
    // A change message that is not an array does not reconcile: a new campaign waits for the next list.
    FillCampaign("dice");
    // The list change for dice is dropped, so only the malformed payloads below could bring the
    // item in.
    m_witness.Collect();
    for (const char* pszPayload : {R"("dice")", "{}", "7"})
        EXPECT_EQ(m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json(pszPayload)), -1) << pszPayload;
    EXPECT_EQ(Item("dice"), nullptr);
    EXPECT_TRUE(ActiveAnnouncements(Pump()).empty());
    // An empty array names nobody and still reconciles, so dice gets its item: new items come from
    // the container's list, not from the ids in the message.
    m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json("[]"));
    EXPECT_NE(Item("dice"), nullptr);
}

// The label comes from configuration and is used as a printf format, so a conversion that does not
// match the one string argument would read or write memory that was never passed. Such labels are
// shown as they are.
TEST_F(PromoGamesProviderTest, TheTitleLabelIsAFormatOnlyWhenItReadsExactlyTheTheme)
{
    struct SCase {
        const char* pszLabel;
        const char* pszTheme;
        const char* pszKey;
    };
    // Only a single %s with a theme that is not empty is filled in. A doubled percent sign counts
    // as a literal one, so %%%s with gold becomes %gold, while the lone percent sign at the end of
    // 100% leaves that label untouched.
    const SCase aCases[] = {
        {"title.%s", "gold", "title.gold"}, {"title.%s", "", "title.%s"},     {"title.%s.%s", "gold", "title.%s.%s"},
        {"title.%d", "gold", "title.%d"},   {"title.%n", "gold", "title.%n"}, {"title", "gold", "title"},
        {"%%%s", "gold", "%gold"},          {"100%", "gold", "100%"},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CTokensTiersPromoGameProviderItem::TitleKey(c.pszLabel, c.pszTheme), c.pszKey) << c.pszLabel;
    StartProvider();
    FillCampaign("wheel");
    Pump();
    TKtvString<char> strTitle;
    // Only checks that a live item delivers a title; the texts themselves are covered by the table
    // above.
    ASSERT_TRUE(Item("wheel")->GetPromotionProviderItemTitle(strTitle));
}

// All three items live side by side, so the test also shows that the banner of dice is merged into
// settings of its own: wheel and cards still report the provider's banner.
TEST_F(PromoGamesProviderTest, BannerTexturesAndReadMoreLinksFallBackToTheProvider)
{
    StartProvider();
    for (const char* pszKey : {"wheel", "dice", "cards"})
        FillCampaign(pszKey);
    Pump();
    // Looks at the first texture only, which is enough because each list in the definition has one
    // entry. Missing custom data or a missing banner list is passed on as null.
    auto banner = [](const CKtvVariant* pData) {
        const CKtvVariant* pBanner = pData ? ktvpokerlib::dbread::Find(*pData, "cpViewBannerTextures") : nullptr;
        return ktvpokerlib::dbread::String(pBanner ? ktvpokerlib::dbread::At(*pBanner, 0) : nullptr);
    };
    // No custom data: the provider's; banner only: the provider's with that banner; own custom data: the
    // provider's banner added.
    const CKtvVariant* pWheel = Item("wheel")->GetPromotionProviderItemCustomDefData();
    EXPECT_EQ(banner(pWheel), "providerBanner");
    const CKtvVariant* pDice = Item("dice")->GetPromotionProviderItemCustomDefData();
    EXPECT_EQ(banner(pDice), "diceBanner");
    // The view entry comes from the provider's settings. It proves that the banner was added to
    // them and did not replace them as a whole.
    EXPECT_NE(ktvpokerlib::dbread::Find(*pDice, "view"), nullptr);
    const CKtvVariant* pCards = Item("cards")->GetPromotionProviderItemCustomDefData();
    EXPECT_EQ(banner(pCards), "providerBanner");
    // The entry that cards brought itself survives the merge.
    EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*pCards, "page")), 2);
    TKtvString<char> strLink;
    ASSERT_TRUE(Item("dice")->GetPromotionProviderItemReadMoreLinkId(strLink));
    EXPECT_EQ(strLink, "diceLink");
    ASSERT_TRUE(Item("wheel")->GetPromotionProviderItemReadMoreLinkId(strLink));
    // The wheel definition has no link, so the provider's defaultReadMoreLinkId is used.
    EXPECT_EQ(strLink, "rm");
}

// Clearing the mark stores the expiry of the campaign in the user settings, and the first load
// compares it with the current one. Stored 1800002000 against the same expiry stays quiet, against
// 1800003000 the mark is raised again.
TEST_F(PromoGamesProviderTest, AttentionAtFirstLoadUnlessAcknowledgedForThisExpiry)
{
    struct SStep {
        const char* pszName;
        uint64_t ullVisibleEnd;
        // Whether the player acknowledges the mark in this step. Only the first step does, so the
        // stored expiry comes from there.
        bool bClear;
        bool bRaised;
    };
    // One login per step: a fresh container and provider, the user settings kept.
    const SStep aSteps[] = {
        {"first login", 1'800'002'000, true, true},
        {"after the clear, same campaign", 1'800'002'000, false, false},
        {"a campaign with a later expiry", 1'800'003'000, false, true},
    };
    for (const SStep& step : aSteps) {
        // Emptied before the provider starts, so the item is created by the following
        // FillCampaign, as after a new login. The settings are deliberately left alone.
        m_spDb->m_container.Reset();
        StartProvider();
        FillCampaign("wheel", 2, step.ullVisibleEnd);
        // The result is thrown away so that the count after the clear covers only what the clear
        // itself broadcasts.
        Pump();
        ASSERT_NE(Item("wheel"), nullptr) << step.pszName;
        EXPECT_EQ(Item("wheel")->HasActiveUserAttention(), step.bRaised) << step.pszName;
        // With wheel as the only item, the provider's own mark has to agree with it.
        EXPECT_EQ(m_upProvider->HasActiveUserAttention(), step.bRaised) << step.pszName;
        if (step.bClear) {
            Item("wheel")->ClearActiveUserAttention();
            const auto vec = Pump();
            EXPECT_EQ(Count(vec, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_USER_ATTENTION_CLEARED), 1) << step.pszName;
        }
        m_upProvider->StopPromotionProvider();
    }
    CKtvVariant stored;
    ASSERT_TRUE(m_spDb->m_settings.GetValue("promoGameReactivation-wheel", stored));
    // The third step raised the mark without a clear, so the value from the first step is still
    // stored: raising alone writes nothing.
    EXPECT_EQ(ktvpokerlib::dbread::UInt64(&stored), 1'800'002'000u);
}

// Neither dice nor cards is in the container. The clean-up therefore goes by the stored expiry and
// not by whether an item exists: 1700000000 lies before the test clock, 1900000000 after it.
TEST_F(PromoGamesProviderTest, ClearingDropsReactivationKeysWhoseExpiryHasPassed)
{
    m_spDb->m_settings.Set("promoGameReactivation-dice", CKtvVariant(uint64_t{1'700'000'000}));
    m_spDb->m_settings.Set("promoGameReactivation-cards", CKtvVariant(uint64_t{1'900'000'000}));
    StartProvider();
    FillCampaign("wheel");
    Pump();
    Item("wheel")->ClearActiveUserAttention();
    CKtvVariant value;
    EXPECT_FALSE(m_spDb->m_settings.GetValue("promoGameReactivation-dice", value)) << "expired: dropped";
    EXPECT_TRUE(m_spDb->m_settings.GetValue("promoGameReactivation-cards", value)) << "still running: kept";
    // The clear that dropped the expired key also stored the key for the item it was called on.
    EXPECT_TRUE(m_spDb->m_settings.GetValue("promoGameReactivation-wheel", value));
}

// The same first load raises the mark when the settings are there. Without them the provider
// cannot know whether the player has already acknowledged this campaign, so it stays quiet.
TEST_F(PromoGamesProviderTest, WithoutUserSettingsTheFirstLoadRaisesNothing)
{
    // Switched off before the start, so the provider never gets to see the settings.
    m_spDb->m_bHasSettings = false;
    StartProvider();
    FillCampaign("wheel");
    Pump();
    ASSERT_NE(Item("wheel"), nullptr);
    EXPECT_FALSE(Item("wheel")->HasActiveUserAttention());
}

TEST_F(PromoGamesProviderTest, AnItemThatLeftStaysReadableUntilTheNextReconcile)
{
    StartProvider();
    FillCampaign("wheel");
    Pump();
    IPromotionProviderItem* pWheel = Item("wheel");
    ASSERT_NE(pWheel, nullptr);
    m_spDb->m_container.Reset();
    // The container is empty now, so this reconcile removes the item. It is sent directly because
    // the test needs exactly one reconcile between taking the pointer and using it.
    m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json("[]"));
    EXPECT_EQ(Item("wheel"), nullptr);
    // Each reconcile is announced, so a single false also shows that Pump did not run a second
    // one, which would have ended the life of pWheel.
    EXPECT_EQ(ActiveAnnouncements(Pump()), std::vector<bool>{false});
    // A view that read the item before the announcement may still ask it (AddressSanitizer checks the memory).
    TKtvString<char> strId;
    EXPECT_TRUE(pWheel->GetPromotionProviderItemId(strId));
    EXPECT_EQ(strId, "wheel");
}

// Needs a run under a sanitizer to show its full worth, as there are few expectations: the point
// is that the getters and the reconcile can overlap while items come and go.
TEST_F(PromoGamesProviderTest, AViewThreadReadsItemsWhileTheMessageThreadReconciles)
{
    StartProvider();
    std::atomic<bool> bStop{false};
    std::atomic<int> nReads{0};
    // The thread works on locals of the test by reference and must be joined before they go. Do
    // not add an ASSERT before the join: an early return would destroy a joinable thread, which
    // ends the whole program.
    std::thread view([&] {
        while (!bStop.load()) {
            std::vector<IPromotionProviderItem*> vecItems;
            m_upProvider->GetProviderItemsList(vecItems);
            for (IPromotionProviderItem* pItem : vecItems) {
                TKtvString<char> strText;
                pItem->GetPromotionProviderItemTitle(strText);
                pItem->IsPromotionProviderItemActive(nullptr);
                pItem->HasActiveUserAttention();
                pItem->GetPromotionProviderItemProgressData();
                pItem->GetPromotionProviderItemCustomDefData();
            }
            ++nReads;
        }
    });
    // Every third round empties the container, the others fill dice on even and wheel on odd
    // numbers, so items are created, refreshed and removed in turn. The token count follows i,
    // which makes the progress differ from round to round. Round 59 is a reset, so the loop ends
    // with an empty container.
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 2)
            m_spDb->m_container.Reset();
        else
            FillCampaign(i % 2 ? "wheel" : "dice", i);
        // Naming both ids makes an item that already exists read its data again, so refreshes
        // overlap with the reads too. The broadcasts are left to pile up until the end.
        m_upProvider->OnMessage(nullptr, LIST_UPDATED, Json(R"(["wheel", "dice"])"));
    }
    // The loop may finish before the view thread was scheduled at all, so the test waits for five
    // complete rounds of reading before it stops the thread.
    while (nReads.load() < 5)
        std::this_thread::yield();
    bStop = true;
    view.join();
    m_witness.Collect();
}

} // namespace
} // namespace ktvpokertest
