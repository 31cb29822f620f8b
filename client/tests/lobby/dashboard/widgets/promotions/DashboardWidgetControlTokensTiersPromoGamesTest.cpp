// The promotional game tokens tile over its provider, fake promotion items and the real promo-games container: the
// title, the tier rows with their names, icons and counts, hidden rows, the opt-in marker and the click.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlTokensTiersPromoGames.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderTokensTiersPromoGames.h"
#include "client/tests/lobby/dashboard/widgets/support/CPromotionTileSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/images/CImage.h"

using namespace ktvclienttest::dashboard;
using TokensControl = CDashboardWidgetControlTokensTiersPromoGames;
using TokensProvider = CDashboardWidgetProviderTokensTiersPromoGames;

namespace {

// One tier row. The order of the children matters: icon, info and count are the children 0, 1 and
// 2 that the patterns in Tile() refer to, so a new child in front would shift all three.
std::string TierRow(int n)
{
    const std::string strId = "tokTierRecordContainer" + std::to_string(n);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "width": 100, "height": 20, "children": [
        {"type": "image", "id": ")" + strId + R"(Icon", "width": 10, "height": 10},
        {"type": "text", "id": ")" + strId + R"(Info", "width": 60, "height": 20, "text": "-"},
        {"type": "text", "id": ")" + strId + R"(Count", "width": 20, "height": 20, "text": "-"}]})";
}

// Two fixed children, the title and the opt-in marker, stand ahead of the rows, so each row brings
// a leading comma and a page with no rows is still valid JSON.
std::string TokensPage(int nRows)
{
    std::string strRows;
    for (int n = 0; n < nRows; ++n)
        strRows += "," + TierRow(n);
    return R"({"tokLandscape": {"type": "framelayout", "id": "tok", "width": 400, "height": 300, "children": [
        {"type": "text", "id": "tokTitle", "width": 200, "height": 20, "text": "-"},
        {"type": "framelayout", "id": "tokOptInContentContainer", "width": 50, "height": 20})" +
           strRows + "]}}";
}

// Fixture for the tokens tile. A test adds the promotion with Item(), sends its tiers and token
// counts with Campaign() and then calls Tile(), which creates the provider and the control and
// shows it. The parts are joined by the campaign id "camp".
class DashboardWidgetControlTokensTiersPromoGamesTest : public CPromotionTileSuite {
protected:
    void SetUp() override
    {
        CPromotionTileSuite::SetUp();
        ASSERT_TRUE(LoadTexts(R"({"dashboardView": {"widget": {"tokenTier": {
            "promoSpecificTitleText": "{0}: your tokens", "titleText": "Your tokens"}}}})"));
    }
    // The id "camp" is also the key inside both payloads of Campaign(); with another id the tiers
    // and tokens would belong to no promotion item. A click posts the same id.
    CFakePromotionItem& Item()
    {
        CFakePromotionItem& item = m_upWorld->service.mapProviders["promogames"].Add();
        item.strId = "camp";
        return item;
    }
    // Both arguments are JSON arrays put into the payloads as they are. The tiers and the counts
    // arrive in separate messages and are matched by index, so "[4,5,7]" gives tier 0 four tokens
    // and tier 2 seven.
    void Campaign(const std::string& strTiers, const std::string& strTokens)
    {
        Route((R"({"tags":["promoInfo"],"payLoad":{"camp":{"tiers":)" + strTiers + "}}}").c_str(), true);
        Route((R"({"tags":["promogameupdate","x"],"payLoad":{"camp":{"tokensAvailable":)" + strTokens + "}}}").c_str(),
              true);
    }
    TokensControl* Tile(int nRows, int nClickId = CLICK_ID)
    {
        // maxRecords is fixed at 5 while nRows sets the rows of the page, so the two limits can be
        // tested apart. The row patterns follow the child order of TierRow().
        if (!Provide<TokensProvider>(R"({"widgetType": 10, "tileArea": 1, "promotionProviderId": "promogames",
                "maxRecords": 5, "widgetControlData": {"pageContainerDefPrefix": "tok", "clickMessageId": )" +
                                     std::to_string(nClickId) + R"(, "tierRecordItemChildrenPatterns": {"landscape":
                {"imageTierIcon": "0", "textInfo": "1", "textTokensCount": "2"}}}})"))
            return nullptr;
        auto* pControl = Create<TokensControl>(TokensPage(nRows));
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
    std::string Row(int n, const char* pszChild) const
    {
        return "tokTierRecordContainer" + std::to_string(n) + pszChild;
    }
    // An image that is missing and one that is invisible both give "<hidden>", so a texture name
    // in the result also proves that the icon is shown.
    std::string IconOf(int n) const
    {
        auto spImage = std::dynamic_pointer_cast<libzarn::CImage>(Object(Row(n, "Icon")));
        if (!spImage || !spImage->GetVisible())
            return "<hidden>";
        std::string strName;
        spImage->GetTextureName(strName);
        return strName;
    }

};

TEST_F(DashboardWidgetControlTokensTiersPromoGamesTest, RowsShowOpenTiersWithTheirNamesAndCounts)
{
    Item();
    // The middle tier is an empty object, so it is not open: row 1 is hidden and its count of 5
    // appears nowhere. The gold tier stays in row 2 instead of moving up.
    Campaign("[[1],{},[3]]", "[4,5,7]");
    ASSERT_TRUE(Tile(5));
    struct SRow {
        int n;
        bool bVisible;
        const char* pszInfo;
        const char* pszCount;
    };
    // Hidden rows still hold the page's "-", which shows that the tile hides them without writing
    // to them. Rows 3 and 4 have no tier at all.
    for (const SRow& r : {SRow{0, true, "Total bronze tokens", "4"}, SRow{1, false, "-", "-"},
                          SRow{2, true, "Total gold tokens", "7"}, SRow{3, false, "-", "-"}, SRow{4, false, "-", "-"}}) {
        EXPECT_EQ(Visible("tokTierRecordContainer" + std::to_string(r.n)), r.bVisible) << r.n;
        EXPECT_EQ(Text(Row(r.n, "Info")), r.pszInfo) << r.n;
        EXPECT_EQ(Text(Row(r.n, "Count")), r.pszCount) << r.n;
    }
}

// Called without a tile, as the name depends on the index alone. Indexes 0 to 3 have their own
// names, and the checked indexes beyond them, 4 and 99, fall back to bronze.
TEST_F(DashboardWidgetControlTokensTiersPromoGamesTest, TierNamesRunBronzeToDiamondThenBronze)
{
    EXPECT_STREQ(TokensControl::TierName(0), "bronze");
    EXPECT_STREQ(TokensControl::TierName(1), "silver");
    EXPECT_STREQ(TokensControl::TierName(2), "gold");
    EXPECT_STREQ(TokensControl::TierName(3), "diamond");
    EXPECT_STREQ(TokensControl::TierName(4), "bronze");
    EXPECT_STREQ(TokensControl::TierName(99), "bronze");
}

TEST_F(DashboardWidgetControlTokensTiersPromoGamesTest, MoreTiersThanRowsFillEveryRow)
{
    Item();
    // Four tiers on three rows: the last row shows the third tier's 3, and the fourth tier has no
    // row to go to.
    Campaign("[[1],[2],[3],[4]]", "[1,2,3,4]");
    ASSERT_TRUE(Tile(3));
    EXPECT_EQ(Text(Row(2, "Count")), "3");
    EXPECT_TRUE(Visible("tokTierRecordContainer2"));
}

TEST_F(DashboardWidgetControlTokensTiersPromoGamesTest, IconsComeFromTheTierTexturesElseTheTierIcon)
{
    struct SCase {
        const char* pszView;
        const char* pszThird;
    };
    // Tiers 0 and 1 have their own textures in all three cases, so the cases differ in tier 2.
    // Past the end of the list it takes tierIcon, or hides the icon when there is none; a blank
    // entry in the list counts as missing and takes tierIcon too.
    for (const SCase& c : {SCase{R"({"tierIcon": "generic", "tierIconsTexturesNames": ["t0", "t1"]})", "generic"},
                           SCase{R"({"tierIconsTexturesNames": ["t0", "t1"]})", "<hidden>"},
                           SCase{R"({"tierIcon": "generic", "tierIconsTexturesNames": ["t0", "t1", ""]})", "generic"}}) {
        // Each round needs a world with a single promotion. Otherwise the item of the round
        // before, with the same id and other view data, would still be in the provider.
        m_upWorld->service.mapProviders.clear();
        Item().customData = ktvpokertest::Json((std::string(R"({"view": )") + c.pszView + "}").c_str());
        Campaign("[[1],[2],[3]]", "[1,2,3]");
        ASSERT_TRUE(Tile(3));
        EXPECT_EQ(IconOf(0), "t0") << c.pszView;
        EXPECT_EQ(IconOf(1), "t1") << c.pszView;
        EXPECT_EQ(IconOf(2), c.pszThird) << c.pszView;
    }
}

TEST_F(DashboardWidgetControlTokensTiersPromoGamesTest, TheTitleNamesTheCampaignWhenItHasATitle)
{
    struct SCase {
        std::optional<std::string> strTitle;
        const char* pszShown;
    };
    // A title that is absent and one that is blank are separate cases with the same outcome.
    // Either way the generic text is used, so the tile never shows a title beginning with a bare
    // colon.
    for (const SCase& c : {SCase{"Spin week", "Spin week: your tokens"}, SCase{std::nullopt, "Your tokens"},
                           SCase{"", "Your tokens"}}) {
        m_upWorld->service.mapProviders.clear();
        Item().strTitle = c.strTitle;
        Campaign("[[1]]", "[1]");
        ASSERT_TRUE(Tile(1));
        EXPECT_EQ(Text("tokTitle"), c.pszShown);
    }
}

TEST_F(DashboardWidgetControlTokensTiersPromoGamesTest, WithoutACampaignEveryRowHidesAndTheTitleIsGeneric)
{
    // The index access alone creates the provider entry, without items. This tests a known
    // provider that has no campaign, not a provider that the service lacks.
    m_upWorld->service.mapProviders["promogames"];
    ASSERT_TRUE(Tile(2));
    EXPECT_FALSE(Visible("tokTierRecordContainer0"));
    EXPECT_FALSE(Visible("tokTierRecordContainer1"));
    EXPECT_EQ(Text("tokTitle"), "Your tokens");
}

TEST_F(DashboardWidgetControlTokensTiersPromoGamesTest, TheOptInMarkerShowsWhileThePromotionWaits)
{
    // The page starts with the marker visible, so the false round shows that the tile hides it and
    // the true round that it does not hide it regardless.
    for (bool bWaits : {true, false}) {
        m_upWorld->service.mapProviders.clear();
        Item().bWaitsForOptIn = bWaits;
        Campaign("[[1]]", "[1]");
        ASSERT_TRUE(Tile(1));
        EXPECT_EQ(Visible("tokOptInContentContainer"), bWaits);
    }
}

TEST_F(DashboardWidgetControlTokensTiersPromoGamesTest, AClickOpensThePromotionItem)
{
    Item();
    Campaign("[[1]]", "[1]");
    ASSERT_TRUE(Tile(1));
    const auto vecPosted = Click("tok");
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(vecPosted[0].payload, "showProviderItem")), "camp");
    // Builds another tile over the same promotion with message id 0, so the campaign is still
    // there and just the message to post is missing.
    ASSERT_TRUE(Tile(1, 0));
    EXPECT_TRUE(Click("tok", 0).empty()) << "no click message";
}

} // namespace
