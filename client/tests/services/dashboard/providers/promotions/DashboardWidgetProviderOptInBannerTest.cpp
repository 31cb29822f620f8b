// The opt-in banner provider over a fake promotions service: the waiting promotions counted in priority and expiry
// order, the first of them, the feature switch, readiness at the first change and what a stop forgets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderOptInBanner.h"
#include "client/tests/services/dashboard/support/CPromotionsTablesSuite.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

using namespace ktvclienttest::dashboard;
using OptInBanner = CDashboardWidgetProviderOptInBanner;

namespace {

constexpr int BANNER_OPT_IN_CHANGED = ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED;
constexpr int BANNER_ACTIVE_CHANGED = ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED;

// Fixture for the opt-in banner. Items may sit under several promotion providers of the fake
// service, and the banner gathers them when an opt-in or active-status message arrives, not at its
// start. Tests therefore list items, start, send a message and only then read the count.
class DashboardWidgetProviderOptInBannerTest : public TPromotionsTablesSuite<OptInBanner> {
protected:
    CFakePromotionItem& Waiting(const char* pszProvider, const std::string& strId, int32_t nPriority, int64_t llDays)
    {
        CFakePromotionItem& item = m_upWorld->service.mapProviders[pszProvider].Add();
        item.strId = strId;
        item.nPriority = nPriority;
        // The expiry is counted in days from the fixed noon: 4 days give 1798977600 + 345600 =
        // 1799323200.
        item.ullExpires = static_cast<uint64_t>(SUNDAY_NOON + llDays * DAY);
        // The two flags are set apart on purpose: the item is counted although this one is off, so
        // the banner has to go by the flagged one.
        item.bWaitsForOptIn = false;
        item.bWaitsForOptInFlagged = true;
        return item;
    }
    OptInBanner* Start()
    {
        m_upProvider = Make<OptInBanner>(R"({"widgetType": 21, "tileArea": 1})");
        if (!m_upProvider || !m_upProvider->StartProvider())
            return nullptr;
        // Collecting here drops whatever the start reported, so a test sees only the reports that
        // its own messages cause.
        Reports();
        return m_upProvider.get();
    }
    std::string FirstId()
    {
        TKtvString<char> strId;
        return m_upProvider->GetActivePromoProviderItemId(strId) ? strId.c_str() : "<none>";
    }

};

TEST_F(DashboardWidgetProviderOptInBannerTest, ItNeedsThePromotionsService)
{
    // Without the world there is no promotions service, and initialising has to fail instead of
    // giving a banner without a source.
    m_upWorld.reset();
    EXPECT_FALSE(Make<OptInBanner>(R"({"widgetType": 21, "tileArea": 1})"));
}

TEST_F(DashboardWidgetProviderOptInBannerTest, WaitingPromotionsCountAndTheFirstIsByPriorityThenExpiry)
{
    // The two items of priority 2 come before the 5, and of these the one expiring in 4 days comes
    // before the one in 9. They sit under different providers, so the order has to run across all
    // of them.
    Waiting("a", "p5", 5, 3);
    Waiting("a", "p2late", 2, 9);
    Waiting("b", "p2soon", 2, 4);
    ASSERT_TRUE(Start());
    m_upProvider->OnMessage(nullptr, BANNER_OPT_IN_CHANGED, CKtvVariant());
    EXPECT_EQ(m_upProvider->GetOptInsAvailableCount(), 3);
    EXPECT_EQ(FirstId(), "p2soon");
    EXPECT_TRUE(m_upProvider->IsActive() && m_upProvider->IsReady());
}

TEST_F(DashboardWidgetProviderOptInBannerTest, OnlyPromotionsTheUserCanActivateAndThatWaitAreCounted)
{
    struct SCase {
        bool bCanActivate;
        bool bWaits;
        int32_t nCount;
    };
    for (const SCase& c : {SCase{true, true, 2}, SCase{false, true, 1}, SCase{true, false, 1}}) {
        m_upWorld->service.mapProviders.clear();
        Waiting("a", "counted", 1, 1);
        // Priority 0 puts this item ahead of "counted" whenever it qualifies, so the first id
        // shows whether it was taken as well as the count does.
        CFakePromotionItem& item = Waiting("a", "other", 0, 1);
        item.bCanActivate = c.bCanActivate;
        item.bWaitsForOptInFlagged = c.bWaits;
        ASSERT_TRUE(Start());
        m_upProvider->OnMessage(nullptr, BANNER_ACTIVE_CHANGED, CKtvVariant());
        EXPECT_EQ(m_upProvider->GetOptInsAvailableCount(), c.nCount) << c.bCanActivate << c.bWaits;
        EXPECT_EQ(FirstId(), c.nCount == 2 ? "other" : "counted");
    }
}

TEST_F(DashboardWidgetProviderOptInBannerTest, NothingWaitingOrNoFeatureLeavesItInactive)
{
    Waiting("a", "p", 1, 1);
    // One item is waiting, so the zero count below can only come from the switched-off feature.
    m_upWorld->service.bFeature = false;
    ASSERT_TRUE(Start());
    m_upProvider->OnMessage(nullptr, BANNER_OPT_IN_CHANGED, CKtvVariant());
    EXPECT_FALSE(m_upProvider->IsActive());
    EXPECT_EQ(m_upProvider->GetOptInsAvailableCount(), 0);
    EXPECT_EQ(FirstId(), "<none>");
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data", "ready"})) << "it still reports";
}

TEST_F(DashboardWidgetProviderOptInBannerTest, ReadyAtTheFirstChangeOfEachStart)
{
    Waiting("a", "p", 1, 1);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_upProvider->IsActive()) << "no data before the first change";
    m_upProvider->OnMessage(nullptr, BANNER_ACTIVE_CHANGED, CKtvVariant());
    m_upProvider->OnMessage(nullptr, BANNER_OPT_IN_CHANGED, CKtvVariant());
    // Readiness follows the data of the first message, and the second message adds a data report
    // alone.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"data", "ready", "data"}));
    ASSERT_TRUE(m_upProvider->StopProvider());
    EXPECT_EQ(m_upProvider->GetOptInsAvailableCount(), 0);
    ASSERT_TRUE(m_upProvider->StartProvider());
    // A restart begins without readiness again, although the same provider was ready before its
    // stop.
    EXPECT_FALSE(m_upProvider->IsReady());
    m_upProvider->OnMessage(nullptr, BANNER_OPT_IN_CHANGED, CKtvVariant());
    EXPECT_TRUE(m_upProvider->IsReady());
}

} // namespace
