// The bonus-time and sports-predictor providers over fake promotion items: the entry's promotion provider, the
// first active item taken at each update of its promotion, its theme or campaign, and the opt-in priority.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderBonusTime.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderSportsPredictor.h"
#include "client/tests/services/dashboard/support/CPromotionsTablesSuite.h"

using namespace ktvclienttest::dashboard;
using BonusTime = CDashboardWidgetProviderBonusTime;
using SportsPredictor = CDashboardWidgetProviderSportsPredictor;

namespace {

// Tests two providers that show the first active item of a promotion, using fake promotion items
// that a test can alter at any time. The item is read when the update message of the provider's
// own promotion arrives, so a test changes the fake, passes the message to OnMessage and then
// looks at activity, theme, campaign or priority. Start() makes and starts a provider and throws
// away the reports made so far, which leaves those of the updates to be checked.
class DashboardWidgetProviderBonusTimeTest : public TPromotionsTablesSuite<CDashboardWidgetProviderBase> {
protected:
    // Looking up an unknown id adds it, so a bare call is enough to make a promotion provider
    // known.
    CFakePromotionProvider& Promotion(const char* pszId) { return m_upWorld->service.mapProviders[pszId]; }
    template <typename T>
    std::unique_ptr<T> Start(int nType, const char* pszProvider)
    {
        // The two priorities differ so that GetWidgetPriority() shows which one is in use: 20
        // normally, 3 while the opt-in is awaited.
        auto upProvider = Make<T>(R"({"widgetType": )" + std::to_string(nType) +
                                  R"(, "tileArea": 1, "priority": 20, "optInPriority": 3, "promotionProviderId": ")" +
                                  pszProvider + "\"}");
        // A provider that did not start is given back as null, the same as one that could not be
        // made.
        if (upProvider && !upProvider->StartProvider())
            upProvider.reset();
        Reports();
        return upProvider;
    }

};

TEST_F(DashboardWidgetProviderBonusTimeTest, AnEntryNeedsAKnownPromotionProvider)
{
    Promotion("bonustime");
    // A missing, an unknown and an empty id are each refused when the provider is made, before any
    // start.
    EXPECT_FALSE(Make<BonusTime>(R"({"widgetType": 23, "tileArea": 1})"));
    EXPECT_FALSE(Make<BonusTime>(R"({"widgetType": 23, "tileArea": 1, "promotionProviderId": "other"})"));
    EXPECT_FALSE(Make<SportsPredictor>(R"({"widgetType": 24, "tileArea": 1, "promotionProviderId": ""})"));
    EXPECT_TRUE(Make<BonusTime>(R"({"widgetType": 23, "tileArea": 1, "promotionProviderId": "bonustime"})"));
}

TEST_F(DashboardWidgetProviderBonusTimeTest, TheFirstActiveItemAndItsThemeComeWithThePromotionsUpdate)
{
    // The reference leads to the item inside the fake, so later changes through it are what the
    // provider finds at its next update.
    CFakePromotionItem& item = Promotion("bonustime").Add();
    item.bBonusTime = true;
    item.strTheme = "halloween";
    auto upProvider = Start<BonusTime>(23, "bonustime");
    ASSERT_TRUE(upProvider);
    EXPECT_FALSE(upProvider->IsActive()) << "before the first update";
    EXPECT_FALSE(upProvider->IsReady());
    // Both promotions reach the provider through the same OnMessage, so it has to tell them apart
    // by the message id.
    upProvider->OnMessage(nullptr, SportsPredictor::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(upProvider->IsActive()) << "another promotion's update";
    upProvider->OnMessage(nullptr, BonusTime::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, CKtvVariant());
    EXPECT_TRUE(upProvider->IsActive() && upProvider->IsReady());
    EXPECT_EQ(upProvider->GetTheme(), "halloween");
    EXPECT_EQ(Reports(), std::vector<std::string>{"data"});

    // Both changes stay unseen until a message arrives: the theme comes from the provider's copy
    // and not from the item.
    item.bActive = false;
    item.strTheme = "winter";
    EXPECT_EQ(upProvider->GetTheme(), "halloween") << "kept until the next update";
    upProvider->OnMessage(nullptr, BonusTime::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(upProvider->IsActive()) << "the item is no longer active";
    // The item leaves the list here, so the reference above is not used any more.
    Promotion("bonustime").vecItems.clear();
    upProvider->OnMessage(nullptr, BonusTime::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, CKtvVariant());
    EXPECT_EQ(upProvider->GetTheme(), "");
    // Two updates have run since the last check, and each reports even though neither leaves an
    // active item.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data", "data"})) << "every update reports";
}

TEST_F(DashboardWidgetProviderBonusTimeTest, TheSportsPredictorOffersItsCampaign)
{
    CFakePromotionItem& item = Promotion("sports").Add();
    item.bSports = true;
    item.strCampaignId = "euro";
    item.strCategory = "football";
    auto upProvider = Start<SportsPredictor>(24, "sports");
    ASSERT_TRUE(upProvider);
    upProvider->OnMessage(nullptr, SportsPredictor::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED, CKtvVariant());
    EXPECT_TRUE(upProvider->IsActive());
    EXPECT_EQ(upProvider->GetActiveCampaignId(), "euro");
    EXPECT_EQ(upProvider->GetActiveCampaignCategory(), "football");
    // The campaign id and category are still set in the fake. Only the flag is taken away, so the
    // empty category shows that the provider asks for the face before it reads them.
    item.bSports = false;
    upProvider->OnMessage(nullptr, SportsPredictor::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED, CKtvVariant());
    EXPECT_EQ(upProvider->GetActiveCampaignCategory(), "") << "an item without the face has no campaign";
}

TEST_F(DashboardWidgetProviderBonusTimeTest, APromotionWaitingForTheOptInRanksWithTheOptInPriority)
{
    struct SCase {
        bool bWaits;
        int32_t nPriority;
    };
    for (const SCase& c : {SCase{true, 3}, SCase{false, 20}}) {
        // The provider takes the first active item, so the item of the pass before must go or the
        // second pass would test it again.
        Promotion("bonustime").vecItems.clear();
        Promotion("bonustime").Add().bWaitsForOptIn = c.bWaits;
        auto upProvider = Start<BonusTime>(23, "bonustime");
        ASSERT_TRUE(upProvider);
        // The item is taken at this message, so the opt-in state and the priority are checked
        // after it.
        upProvider->OnMessage(nullptr, BonusTime::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, CKtvVariant());
        EXPECT_EQ(upProvider->IsPromotionNeedsDynamicActivationByUser(), c.bWaits);
        EXPECT_EQ(upProvider->GetWidgetPriority(), c.nPriority);
    }
}

} // namespace
