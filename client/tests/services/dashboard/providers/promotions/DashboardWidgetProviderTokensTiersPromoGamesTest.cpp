// The promotional game tokens and multiplier-21 providers over fake promotion items and the real promo-games
// container: the item chosen by its opt-in, the tokens per tier within "maxRecords", the view data kept while the
// item stays, the reports, the refresh messages and what is left of a replaced item.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderTokensTiersPromoGames.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderZentrix21Promo.h"
#include "client/tests/services/dashboard/support/CPromotionsTablesSuite.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

using namespace ktvclienttest::dashboard;
using Tokens = CDashboardWidgetProviderTokensTiersPromoGames;
using Zentrix21 = CDashboardWidgetProviderZentrix21Promo;

namespace {

constexpr int TOKENS_OPT_IN_CHANGED = ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED;
constexpr int TOKENS_GAMES_UPDATED = ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED;
constexpr int ZENTRIX21_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED;

// Fixture for the tokens provider. An item and its campaign are tied by name: the item's strId is
// the key under which Campaign routes the tiers and tokens. Tests list items, route campaigns,
// start the provider, and later change either side and send a message to make it read again.
class DashboardWidgetProviderTokensTiersPromoGamesTest : public TPromotionsTablesSuite<Tokens> {
protected:
    CFakePromotionProvider& Promotion() { return m_upWorld->service.mapProviders["promogames"]; }
    CFakePromotionItem& Item(const std::string& strId)
    {
        CFakePromotionItem& item = Promotion().Add();
        item.strId = strId;
        item.strTitle = "Title of " + strId;
        return item;
    }
    // The campaign of the key with tiers as the server lists them (an empty list: a closed tier) and its tokens.
    void Campaign(const std::string& strKey, const std::string& strTiers, const std::string& strTokens)
    {
        // Tiers and tokens reach the tables in two separate answers under the same key, and the
        // tokens are matched to the tiers by position.
        Route((R"({"tags":["promoInfo"],"payLoad":{")" + strKey + R"(":{"tiers":)" + strTiers + "}}}").c_str(), true);
        Route((R"({"tags":["promogameupdate","x"],"payLoad":{")" + strKey + R"(":{"tokensAvailable":)" + strTokens +
               "}}}")
                  .c_str(),
              true);
    }
    // The provider of the class from the entry's extra members, started; its start's reports are collected.
    template <typename T = Tokens>
    T* Start(const std::string& strMembers = R"(, "maxRecords": 4)", int nType = 10)
    {
        auto upProvider = Make<T>(R"({"widgetType": )" + std::to_string(nType) +
                                  R"(, "tileArea": 1, "promotionProviderId": "promogames")" + strMembers + "}");
        if (!upProvider || !upProvider->StartProvider())
            return nullptr;
        // The typed pointer is taken before the move, because the member also holds providers of
        // derived classes and would not give back a T. It stays valid until the next Start
        // replaces the provider.
        T* pProvider = upProvider.get();
        m_upProvider = std::move(upProvider);
        // The start's own reports are dropped here, so tests that check Reports see only what
        // their messages cause.
        Reports();
        return pProvider;
    }
    std::vector<int> TokensOf(Tokens& provider)
    {
        std::vector<int> vecTokens;
        // A refusal fails the test but does not end it; the caller then gets the vector as the
        // provider left it.
        EXPECT_TRUE(provider.GetActivePromoGameTokensCount(vecTokens));
        return vecTokens;
    }
    std::string ShownId(Tokens& provider)
    {
        TKtvString<char> strId;
        return provider.GetActivePromoGameProviderItemId(strId) ? strId.c_str() : "<none>";
    }

};

TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, AnEntryNeedsAKnownPromotionProvider)
{
    // This fixture does not register "promogames" in its SetUp, so the test does it here for the
    // last entry to be accepted.
    Promotion();
    EXPECT_FALSE(Make<Tokens>(R"({"widgetType": 10, "tileArea": 1})"));
    EXPECT_FALSE(Make<Tokens>(R"({"widgetType": 10, "tileArea": 1, "promotionProviderId": ""})"));
    EXPECT_FALSE(Make<Tokens>(R"({"widgetType": 10, "tileArea": 1, "promotionProviderId": "other"})"));
    EXPECT_TRUE(Make<Tokens>(R"({"widgetType": 10, "tileArea": 1, "promotionProviderId": "promogames"})"));
}

TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, TheFirstItemNotWaitingForTheOptInIsShown)
{
    struct SCase {
        bool bFirstWaits, bSecondWaits;
        const char* pszShown;
        bool bOptIn;
        int32_t nPriority;
    };
    // When both items wait, the first one is shown after all, with the opt-in priority 7 in place
    // of 50. When neither waits, list order decides.
    for (const SCase& c : {SCase{true, false, "b", false, 50}, SCase{false, true, "a", false, 50},
                           SCase{true, true, "a", true, 7}, SCase{false, false, "a", false, 50}}) {
        Promotion().vecItems.clear();
        Item("a").bWaitsForOptIn = c.bFirstWaits;
        Item("b").bWaitsForOptIn = c.bSecondWaits;
        // Both campaigns are complete and fit "maxRecords", so the choice can only follow from the
        // opt-in flags.
        Campaign("a", "[[1],[2]]", "[1,2]");
        Campaign("b", "[[1],[2]]", "[3,4]");
        Tokens* pProvider = Start(R"(, "maxRecords": 4, "priority": 50, "optInPriority": 7)");
        ASSERT_TRUE(pProvider);
        EXPECT_EQ(ShownId(*pProvider), c.pszShown) << c.bFirstWaits << c.bSecondWaits;
        EXPECT_EQ(pProvider->IsPromotionNeedsDynamicActivationByUser(), c.bOptIn);
        EXPECT_EQ(pProvider->GetWidgetPriority(), c.nPriority);
    }
}

TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, ACampaignWithMoreTiersThanMaxRecordsIsNotShown)
{
    struct SCase {
        const char* pszMembers;
        bool bActive;
    };
    Item("a");
    Campaign("a", "[[1],[2],[3]]", "[1,2,3]");
    // Three tiers fit a limit of exactly 3 but not of 2. An entry without "maxRecords" does not
    // show them either, so leaving the member out does not mean "no limit".
    for (const SCase& c : {SCase{R"(, "maxRecords": 3)", true}, SCase{R"(, "maxRecords": 2)", false}, SCase{"", false}}) {
        Tokens* pProvider = Start(c.pszMembers);
        ASSERT_TRUE(pProvider);
        EXPECT_EQ(pProvider->IsActive(), c.bActive) << c.pszMembers;
        // A start that finds no campaign to show leaves the provider unready as well as inactive.
        EXPECT_TRUE(pProvider->IsReady() == c.bActive);
    }
}

TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, AClosedTierCountsMinusOneAndAnItemWithoutCampaignIsNotActive)
{
    Item("a");
    // The middle tier is an empty object, so its 5 tokens are not taken: [4,5,7] comes out as 4,
    // -1, 7, and the tiers after it keep their places.
    Campaign("a", "[[1],{},[3]]", "[4,5,7]");
    Tokens* pProvider = Start();
    ASSERT_TRUE(pProvider);
    EXPECT_EQ(TokensOf(*pProvider), (std::vector<int>{4, -1, 7}));
    Promotion().vecItems.clear();
    Item("without campaign");
    pProvider->OnMessage(nullptr, TOKENS_GAMES_UPDATED, CKtvVariant());
    EXPECT_FALSE(pProvider->IsActive());
    // The 9 stands for the caller's earlier content, which a refused read must not clear or
    // overwrite.
    std::vector<int> vecUntouched{9};
    EXPECT_FALSE(pProvider->GetActivePromoGameTokensCount(vecUntouched));
    EXPECT_EQ(vecUntouched, std::vector<int>{9});
}

TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, ViewDataIsReadWhenTheItemChangesAndKeptWhileItStays)
{
    CFakePromotionItem& item = Item("a");
    // 4278190335 is above the signed 32-bit maximum and has to survive whole. The negative colour
    // becomes 0 and 3.5 is cut to 3, while the number 7 among the texture names gives an empty
    // name. Bad entries keep their slot, so colours and names still line up with the tiers.
    item.customData = ktvpokertest::Json(R"({"view": {"tierIcon": "icon", "tierIconsColors": [4278190335, -1, 3.5],
        "tierIconsTexturesNames": ["t0", 7]}})");
    Campaign("a", "[[1],[2]]", "[1,2]");
    Tokens* pProvider = Start();
    ASSERT_TRUE(pProvider);
    TKtvString<char> strIcon;
    std::vector<uint32_t> vecColors;
    std::vector<TKtvString<char>> vecTextures;
    ASSERT_TRUE(pProvider->GetActivePromoGameTierIndicatorTextureId(strIcon));
    ASSERT_TRUE(pProvider->GetActivePromoGameTierColors(vecColors));
    ASSERT_TRUE(pProvider->GetActivePromoGameTierIconsTextures(vecTextures));
    EXPECT_EQ(strIcon, "icon");
    EXPECT_EQ(vecColors, (std::vector<uint32_t>{4278190335u, 0u, 3u})) << "each colour as an unsigned 32-bit value";
    EXPECT_EQ(vecTextures, (std::vector<TKtvString<char>>{"t0", ""}));

    // The item keeps its id, so the new icon must not show up, whereas the tokens routed next
    // must.
    item.customData = ktvpokertest::Json(R"({"view": {"tierIcon": "changed"}})");
    Route(R"({"tags":["promogameupdate","x"],"payLoad":{"a":{"tokensAvailable":[8,9]}}})", true);
    pProvider->OnMessage(nullptr, TOKENS_GAMES_UPDATED, CKtvVariant());
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"}) << "an update of the same item reports";
    EXPECT_EQ(TokensOf(*pProvider), (std::vector<int>{8, 9})) << "and re-reads the tokens";
    ASSERT_TRUE(pProvider->GetActivePromoGameTierIndicatorTextureId(strIcon));
    EXPECT_EQ(strIcon, "icon") << "the view data is kept while the item stays";
}

TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, UpdatesReportWhileACampaignIsOrWasShown)
{
    // Registering the provider with no items lets the start succeed while there is nothing to
    // show.
    Promotion();
    Tokens* pProvider = Start();
    ASSERT_TRUE(pProvider);
    pProvider->OnMessage(nullptr, TOKENS_OPT_IN_CHANGED, CKtvVariant());
    EXPECT_EQ(Reports(), std::vector<std::string>{}) << "nothing shown before or after";
    Item("a");
    Campaign("a", "[[1]]", "[1]");
    pProvider->OnMessage(nullptr, TOKENS_GAMES_UPDATED, CKtvVariant());
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"});
    Promotion().vecItems.clear();
    pProvider->OnMessage(nullptr, TOKENS_OPT_IN_CHANGED, CKtvVariant());
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"}) << "the campaign shown before leaves";
    EXPECT_FALSE(pProvider->IsActive());
    TKtvString<char> strIcon;
    // The view data leaves with the campaign; an icon of an item no longer shown must not be
    // handed out.
    EXPECT_FALSE(pProvider->GetActivePromoGameTierIndicatorTextureId(strIcon));
}

TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, WhatIsShownOfAnItemOutlivesTheItem)
{
    Item("a").strTitle = "Spin week";
    Campaign("a", "[[1]]", "[1]");
    Tokens* pProvider = Start();
    ASSERT_TRUE(pProvider);
    Promotion().vecItems.clear(); // the service replaced its items; no update message has come yet
    TKtvString<char> strTitle;
    TKtvString<char> strId;
    // The getters work after the item is gone, so they have to read the provider's own copies and
    // not reach back into the service's list.
    EXPECT_TRUE(pProvider->GetActivePromoGameTitle(strTitle));
    EXPECT_TRUE(pProvider->GetActivePromoGameProviderItemId(strId));
    EXPECT_EQ(strTitle, "Spin week");
    EXPECT_EQ(strId, "a");
    EXPECT_FALSE(pProvider->IsPromotionNeedsDynamicActivationByUser());
}

TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, StoppingForgetsEverything)
{
    Item("a").customData = ktvpokertest::Json(R"({"view": {"tierIcon": "icon"}})");
    Campaign("a", "[[1]]", "[1]");
    Tokens* pProvider = Start();
    ASSERT_TRUE(pProvider && pProvider->IsActive());
    ASSERT_TRUE(pProvider->StopProvider());
    EXPECT_FALSE(pProvider->IsActive());
    // The campaign is still in the tables, so the restart finds the same item. View data is read
    // only when the item changes, so a stop that dropped the view but remembered the item would
    // lose the icon here.
    ASSERT_TRUE(pProvider->StartProvider());
    EXPECT_TRUE(pProvider->IsActive());
    TKtvString<char> strIcon;
    EXPECT_TRUE(pProvider->GetActivePromoGameTierIndicatorTextureId(strIcon)) << "read again at the new start";
}

// The main thread rewrites the shown state while a second thread calls the getters a tile uses.
// The reader touches only the provider, and the item is changed by the main thread alone, so what
// is exercised is the provider's own guarding of its state.
TEST_F(DashboardWidgetProviderTokensTiersPromoGamesTest, ATileReadsWhatTheUpdatesWriteFromItsOwnThread)
{
    CFakePromotionItem& item = Item("a");
    item.customData = ktvpokertest::Json(R"({"view": {"tierIcon": "icon"}})");
    Campaign("a", "[[1],[2]]", "[1,2]");
    Tokens* pProvider = Start();
    ASSERT_TRUE(pProvider);
    std::atomic<bool> bDone{false};
    std::thread reader([&] {
        while (!bDone) {
            std::vector<int> vecTokens;
            TKtvString<char> strText;
            // A refusal is fine while the item is unlisted, but a successful read has to bring
            // both tiers, not a half-written vector.
            if (pProvider->GetActivePromoGameTokensCount(vecTokens)) {
                EXPECT_EQ(vecTokens.size(), 2u);
            }
            pProvider->GetActivePromoGameTitle(strText);
            pProvider->GetActivePromoGameTierIndicatorTextureId(strText);
            pProvider->GetWidgetPriority();
        }
    });
    for (int i = 0; i < 200; ++i) {
        // Even rounds list the item and odd ones hide it, so the updates keep switching between a
        // shown campaign and none.
        item.bListed = i % 2 == 0;
        pProvider->OnMessage(nullptr, TOKENS_GAMES_UPDATED, CKtvVariant());
    }
    // The flag has to be set before the join, or the reader would loop on and the join would not
    // return. The join in turn has to come before the test ends, because the lambda holds
    // references to its locals.
    bDone = true;
    reader.join();
}

// Runs the derived multiplier-21 provider with the same helpers. No campaign is routed in its
// tests, since the tiers sit on the item itself.
class DashboardWidgetProviderZentrix21PromoTest : public DashboardWidgetProviderTokensTiersPromoGamesTest {
protected:
    CFakePromotionItem& Zentrix21Item(std::vector<std::optional<int32_t>> vecTiers)
    {
        CFakePromotionItem& item = Item("z21");
        item.bZentrix21 = true;
        item.vecTiers = std::move(vecTiers);
        return item;
    }
    Zentrix21* StartZentrix21(const std::string& strMembers = R"(, "maxRecords": 3)")
    {
        // The default limit of 3 matches the three tiers that the tests put on their item.
        return Start<Zentrix21>(strMembers, 22);
    }
};

TEST_F(DashboardWidgetProviderZentrix21PromoTest, TokensComeFromTheItemAndAClosedTierCountsZero)
{
    Zentrix21Item({4, std::nullopt, 7});
    Zentrix21* pProvider = StartZentrix21();
    ASSERT_TRUE(pProvider && pProvider->IsActive());
    // A closed tier reads as 0 here, unlike the -1 of the tokens provider, and still keeps its
    // position.
    EXPECT_EQ(TokensOf(*pProvider), (std::vector<int>{4, 0, 7}));
}

TEST_F(DashboardWidgetProviderZentrix21PromoTest, TiersBeyondTheLimitsOrAnItemWithoutTheFaceAreNotShown)
{
    struct SCase {
        const char* pszMembers;
        bool bFace;
        std::optional<int32_t> nCount;
        bool bActive;
    };
    // The item has three tiers, and a set nCount replaces the number it claims to have. The huge
    // count passes an equally huge "maxRecords" and is still not shown, so the entry's limit is
    // not the only one. A count of -1 is refused, while 0 is accepted and leaves the provider
    // active.
    for (const SCase& c : {SCase{R"(, "maxRecords": 2)", true, std::nullopt, false},
                           SCase{R"(, "maxRecords": 3)", false, std::nullopt, false},
                           SCase{R"(, "maxRecords": 2147483647)", true, 2147483647, false},
                           SCase{R"(, "maxRecords": 3)", true, -1, false},
                           SCase{R"(, "maxRecords": 3)", true, 0, true}}) {
        Promotion().vecItems.clear();
        CFakePromotionItem& item = Zentrix21Item({4, 5, 6});
        item.bZentrix21 = c.bFace;
        item.nTiersCount = c.nCount;
        Zentrix21* pProvider = StartZentrix21(c.pszMembers);
        ASSERT_TRUE(pProvider);
        // The -2 marks a case without a count in the failure text, as -1 is itself one of the
        // tested counts.
        EXPECT_EQ(pProvider->IsActive(), c.bActive) << c.pszMembers << " " << c.nCount.value_or(-2);
    }
}

TEST_F(DashboardWidgetProviderZentrix21PromoTest, OnlyItsOwnUpdatesRefreshIt)
{
    CFakePromotionItem& item = Zentrix21Item({1, 2, 3});
    Zentrix21* pProvider = StartZentrix21();
    ASSERT_TRUE(pProvider);
    // The item changes in place and no message is sent, so the provider still holds 1, 2, 3 until
    // an update it listens to arrives.
    item.vecTiers = {9, 9, 9};
    pProvider->OnMessage(nullptr, TOKENS_OPT_IN_CHANGED, CKtvVariant());
    EXPECT_EQ(TokensOf(*pProvider), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Reports().empty());
    pProvider->OnMessage(nullptr, ZENTRIX21_UPDATED, CKtvVariant());
    EXPECT_EQ(TokensOf(*pProvider), (std::vector<int>{9, 9, 9}));
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"});
}

} // namespace
