// The bonus-time and sports-predictor tiles over their providers and fake promotion items: the textures chosen by
// theme or category at every showing, the bonus-time title key, and which of them shows the opt-in marker.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlBonusTime.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlSportsPredictor.h"
#include "client/lobby/dashboard/widgets/promotions/ThemedTextures.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderBonusTime.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderSportsPredictor.h"
#include "client/tests/lobby/dashboard/widgets/support/CPromotionTileSuite.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"

using namespace ktvclienttest::dashboard;
namespace dbread = ktvpokerlib::dbread;

namespace {

// The ids of a chosen list, comma-separated; "<none>" when nothing is chosen.
std::string Ids(const CKtvVariant& list)
{
    if (!dbread::IsVector(&list))
        return "<none>";
    std::string strOut;
    // The comma goes before each entry except the first, so [{"id": "a"}, {"id": "b"}] becomes
    // "a,b". The order of the list is kept, and the comparisons depend on it.
    for (size_t i = 0; i < dbread::VectorSize(&list); ++i)
        strOut += std::string(i ? "," : "") + dbread::String(dbread::Find(*dbread::At(list, i), "id")).c_str();
    return strOut;
}

// Checks the choice on its own, without a tile or a provider. A plain list is taken whatever the
// key is, while a map yields a result just when the key leads to a list.
TEST(ThemedTexturesTest, AListAsConfiguredOrTheListOfTheKey)
{
    const CKtvVariant list = ktvpokertest::Json(R"([{"id": "a"}, {"id": "b"}])");
    // The "odd" entry exists but holds a single object, not a list, so finding the key is not
    // enough for a choice.
    const CKtvVariant map = ktvpokertest::Json(R"({"summer": [{"id": "s"}], "winter": [{"id": "w"}], "odd": {"id": "x"}})");
    struct SCase {
        const CKtvVariant* pConfigured;
        const char* pszKey;
        const char* pszChosen;
    };
    // Neither a list nor a map. Its text equals the key used with it, which shows that such a
    // match chooses nothing.
    const CKtvVariant text("summer");
    for (const SCase& c : {SCase{&list, "", "a,b"}, SCase{&list, "summer", "a,b"}, SCase{&map, "summer", "s"},
                           SCase{&map, "winter", "w"}, SCase{&map, "", "<none>"}, SCase{&map, "autumn", "<none>"},
                           SCase{&map, "odd", "<none>"}, SCase{&text, "summer", "<none>"}}) {
        EXPECT_EQ(Ids(dashboard::ChooseThemedTextures(*c.pConfigured, c.pszKey)), c.pszChosen) << c.pszKey;
    }
}

// The tiles with the list they chose at their last showing.
class CBonusTimeProbe : public CDashboardWidgetControlBonusTime {
public:
    // Returns a reference into the tile, not a copy, so it shows the list as it stands at the time
    // of reading. The tests turn it into text at once with Ids().
    const CKtvVariant& Chosen() const { return m_varTextures; }
};
class CSportsProbe : public CDashboardWidgetControlSportsPredictor {
public:
    const CKtvVariant& Chosen() const { return m_varTextures; }
};

// A bare object member without outer braces, spliced into widgetControlData by Tile(). Both tiles
// get the same map: the bonus-time tests look up "halloween" and "winter" by theme, the sports
// test "football" by category.
constexpr const char* TEXTURES = R"("textures": {"halloween": [{"id": "dashHalloween"}], "winter": [{"id": "dashWinter"}],
    "football": [{"id": "dashFootball"}]})";

// Fixture for both tiles over one page. Item() has to come before Tile(), and a later change to
// the item takes effect once the test calls the provider's OnPromoDataUpdate().
class DashboardWidgetControlBonusTimeTest : public CPromotionTileSuite {
protected:
    // Returns the item held by the fake service, so a test can go on changing it after the tile
    // exists. Both kind flags are set, which lets the same helper serve the bonus-time and the
    // sports provider.
    CFakePromotionItem& Item(const char* pszProvider)
    {
        CFakePromotionItem& item = m_upWorld->service.mapProviders[pszProvider].Add();
        item.bBonusTime = item.bSports = true;
        return item;
    }
    // nType is not derived from the template arguments, so the caller has to pass the widget type
    // that belongs to TProvider: 23 with the bonus-time provider and 24 with the sports predictor.
    // pszProvider must be the name given to Item().
    template <typename TProvider, typename TControl>
    TControl* Tile(int nType, const char* pszProvider)
    {
        auto* pProvider = Provide<TProvider>(R"({"widgetType": )" + std::to_string(nType) +
                                             R"(, "tileArea": 1, "promotionProviderId": ")" + pszProvider +
                                             R"(", "widgetControlData": {"pageContainerDefPrefix": "bt", )" + TEXTURES +
                                             "}}");
        if (!pProvider)
            return nullptr;
        // Lets the provider pick up the fake item before the control is created, so that the first
        // Show() already finds the promotion.
        pProvider->OnPromoDataUpdate();
        return Create<TControl>(R"({"btLandscape": {"type": "framelayout", "id": "bt", "width": 400, "height": 300,
            "children": [{"type": "text", "id": "btTextPromoTitle", "width": 200, "height": 20, "text": "-"},
                         {"type": "framelayout", "id": "btOptInContentContainer", "width": 20, "height": 20}]}})");
    }
    // Compares the language id instead of the shown text, so no translation has to be loaded for
    // the title keys. An object that is missing or is not a text field gives "<missing>" and fails
    // the comparison readably.
    std::string LangIdOf(const char* pszId) const
    {
        auto spText = std::dynamic_pointer_cast<libzarn::CTextField>(Object(pszId));
        return spText ? spText->GetTextLangId().c_str() : "<missing>";
    }

};

TEST_F(DashboardWidgetControlBonusTimeTest, TheThemeChoosesTheTexturesAtEachShowingAndTheTitle)
{
    CFakePromotionItem& item = Item("bonustime");
    item.strTheme = "halloween";
    auto* pTile = Tile<CDashboardWidgetProviderBonusTime, CBonusTimeProbe>(23, "bonustime");
    ASSERT_TRUE(pTile);
    pTile->Show(true);
    EXPECT_EQ(Ids(pTile->Chosen()), "dashHalloween");
    EXPECT_EQ(LangIdOf("btTextPromoTitle"), "promo.bonustime.title.halloween");

    item.strTheme = "winter";
    // The suite holds the provider through a more general pointer, hence the cast to the concrete
    // type. The update comes before the tile is hidden and shown, because the textures are chosen
    // while showing.
    static_cast<CDashboardWidgetProviderBonusTime*>(m_upProvider.get())->OnPromoDataUpdate();
    pTile->Show(false);
    pTile->Show(true);
    EXPECT_EQ(Ids(pTile->Chosen()), "dashWinter") << "the other theme's list at the next showing";

    item.strTheme = "";
    static_cast<CDashboardWidgetProviderBonusTime*>(m_upProvider.get())->OnPromoDataUpdate();
    // Sent directly to the tile while it is still shown: the title key has to change without
    // hiding it first, and the texture list is checked after the next showing.
    pTile->OnMessage(nullptr, CDashboardWidgetProviderBonusTime::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, CKtvVariant());
    EXPECT_EQ(LangIdOf("btTextPromoTitle"), "promo.bonustime.title.") << "the update refreshes the shown tile";
    pTile->Show(false);
    pTile->Show(true);
    EXPECT_EQ(Ids(pTile->Chosen()), "<none>") << "an empty theme loads nothing";
}

TEST_F(DashboardWidgetControlBonusTimeTest, TheSportsPredictorKeysByCategoryNotByCampaignId)
{
    CFakePromotionItem& item = Item("sports");
    // "halloween" is also a key of the texture map, so a tile that looked up the campaign id would
    // choose dashHalloween and fail, instead of merely finding nothing.
    item.strCampaignId = "halloween";
    item.strCategory = "football";
    auto* pTile = Tile<CDashboardWidgetProviderSportsPredictor, CSportsProbe>(24, "sports");
    ASSERT_TRUE(pTile);
    pTile->Show(true);
    EXPECT_EQ(Ids(pTile->Chosen()), "dashFootball");
}

TEST_F(DashboardWidgetControlBonusTimeTest, TheBonusTimeTileLeavesTheOptInMarkerAsThePageHasIt)
{
    // With nothing waiting, a tile that manages the marker would hide it. The container starts
    // visible in the page, so finding it visible after Show() means the tile left it alone.
    Item("bonustime").bWaitsForOptIn = false;
    auto* pBonus = Tile<CDashboardWidgetProviderBonusTime, CBonusTimeProbe>(23, "bonustime");
    ASSERT_TRUE(pBonus);
    pBonus->Show(true);
    EXPECT_TRUE(Visible("btOptInContentContainer")) << "a promotion tile with the marker would hide it here";
}

TEST_F(DashboardWidgetControlBonusTimeTest, TheSportsPredictorTileHidesTheOptInMarkerWhileNothingWaits)
{
    Item("sports").bWaitsForOptIn = false;
    auto* pSports = Tile<CDashboardWidgetProviderSportsPredictor, CSportsProbe>(24, "sports");
    ASSERT_TRUE(pSports);
    pSports->Show(true);
    EXPECT_FALSE(Visible("btOptInContentContainer"));
    // Changes the item in place while the tile stays shown. The provider update and Report() have
    // to bring the marker back without another Show().
    m_upWorld->service.mapProviders["sports"].vecItems.front()->bWaitsForOptIn = true;
    static_cast<CDashboardWidgetProviderSportsPredictor*>(m_upProvider.get())->OnPromoDataUpdate();
    Report();
    EXPECT_TRUE(Visible("btOptInContentContainer"));
}

} // namespace
