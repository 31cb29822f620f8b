// The banner and opt-in banner tiles: the lobby's carousel made once in the page's carousel container (or no
// carousel without one), shown and hidden with the tile; the waiting promotions' singular and plural texts and the
// click that opens the first of them, or no click without a click message.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlBanner.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlOptInBanner.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderOptInBanner.h"
#include "client/tests/lobby/dashboard/widgets/support/CPromotionTileSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/tests/ui/lobby/support/CFakeBannersService.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"

using namespace ktvclienttest::dashboard;

namespace {

// Fixture for the banner tile. Tile() first provides a plain base provider and then creates the
// control over a page built from JSON, and the tests drive that control by hand through Show() and
// the orientation calls. The fake banners service reaches the code under test through the
// application factory's service query, which is installed after the base SetUp and taken away
// after the base TearDown.
class DashboardWidgetControlBannerTest : public CDashboardWidgetSuite {
protected:
    void SetUp() override
    {
        CDashboardWidgetSuite::SetUp();
        // Matches the interface id by its text and returns false for other ids, leaving ppService
        // untouched. The cast to the interface comes before the pointer is stored as void*,
        // because a void* cannot be adjusted to the right base subobject afterwards.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoBannersService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerPromoBannersService*>(&m_banners);
            return true;
        });
    }
    void TearDown() override
    {
        CDashboardWidgetSuite::TearDown();
        // The installed lambda captures this, so it must not outlive the fixture. It is removed
        // after the base TearDown, so a request for the banners service made during that teardown
        // is still answered.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // Returns null when the provider or the control cannot be made, which is why the tests assert
    // the result before using it. The prefix "ban" in the provider's data has to agree with the
    // "banLandscape" page and the "ban..." object ids below.
    CDashboardWidgetControlBanner* Tile(bool bCarouselContainer)
    {
        if (!Provide<CDashboardWidgetProviderBase>(
                R"({"widgetType": 1, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "ban"}})"))
            return nullptr;
        // The fragment carries its own trailing comma because the text child follows it in the
        // same array. Without the container, banText is the sole child and the JSON stays valid.
        const std::string strCarousel = bCarouselContainer ? R"({"type": "framelayout", "id": "banCarouselContainer",
            "width": 400, "height": 100, "children": [{"type": "pageswitch", "id": "banCarouselContainerPageSwitch",
            "width": 400, "height": 100}]},)"
                                                           : "";
        return Create<CDashboardWidgetControlBanner>(R"({"banLandscape": {"type": "framelayout", "id": "ban", "width": 400,
            "height": 300, "children": [)" + strCarousel +
                                                     R"({"type": "text", "id": "banText", "width": 100, "height": 20, "text": "-"}]}})");
    }

    // Handed out as a raw pointer by the service query, so it has to live for as long as the query
    // is installed. As a member it lasts until after TearDown.
    ktvpokertest::CFakeBannersService m_banners;
};

TEST_F(DashboardWidgetControlBannerTest, TheCarouselIsMadeOnceAndFollowsTheTile)
{
    auto* pTile = Tile(true);
    ASSERT_TRUE(pTile);
    EXPECT_FALSE(pTile->GetCarousel()) << "made with the page, at the first showing";
    pTile->Show(true);
    // This pointer is kept to the end of the test: comparing it after a hide, a second showing and
    // a rotation proves that none of them made a new carousel.
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* pCarousel = pTile->GetCarousel();
    ASSERT_TRUE(pCarousel);
    EXPECT_TRUE(pCarousel->GetVisible());
    pTile->Show(false);
    EXPECT_FALSE(pCarousel->GetVisible());
    pTile->Show(true);
    // Both halves of the rotation are called by hand, in the order before and after. The
    // orientation is landscape because the page defines just a landscape layout.
    pTile->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    pTile->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_EQ(pTile->GetCarousel(), pCarousel) << "the same carousel for the control's whole life";
    // The tile was shown again before the rotation, so the carousel has to come out of it still
    // visible.
    EXPECT_TRUE(pCarousel->GetVisible());
}

TEST_F(DashboardWidgetControlBannerTest, APageWithoutTheCarouselContainerShowsWithoutCarousel)
{
    auto* pTile = Tile(false);
    ASSERT_TRUE(pTile);
    // The missing container must cost the tile no more than its carousel: the page and its text
    // still have to appear.
    pTile->Show(true);
    EXPECT_FALSE(pTile->GetCarousel());
    EXPECT_TRUE(Visible("ban"));
    EXPECT_TRUE(Visible("banText"));
}

// Fixture for the opt-in tile. Waiting() has to run before Tile(), since Tile() notifies the
// provider once and shows the control straight away, so the text checked afterwards reflects the
// promotions present at that moment.
class DashboardWidgetControlOptInBannerTest : public CPromotionTileSuite {
protected:
    void SetUp() override
    {
        CPromotionTileSuite::SetUp();
        ASSERT_TRUE(LoadTexts(R"({"dashboardView": {"widget": {"optInBanner": {
            "textDescriptionPlural": "{0} promotions wait", "textDescriptionSingular": "A promotion waits"}}},
            "own": {"plural": "{0} offers"}})"));
    }
    // Ids count up while priorities count down: Waiting(3) adds promo0 with 10, promo1 with 9 and
    // promo2 with 8. The click test expects promo2, so the item with the lowest number counts as
    // the first, not the one added first.
    void Waiting(int n)
    {
        for (int i = 0; i < n; ++i) {
            CFakePromotionItem& item = m_upWorld->service.mapProviders["p"].Add();
            item.strId = "promo" + std::to_string(i);
            item.nPriority = 10 - i;
            item.bWaitsForOptInFlagged = true;
        }
    }
    // strControlMembers is spliced in right behind the prefix inside widgetControlData, so any
    // members given must begin with a comma. The closing "}}" ends that object and the whole
    // configuration.
    CDashboardWidgetControlOptInBanner* Tile(const std::string& strControlMembers)
    {
        auto* pProvider = Provide<CDashboardWidgetProviderOptInBanner>(
            R"({"widgetType": 21, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "opt")" +
            strControlMembers + "}}");
        if (!pProvider)
            return nullptr;
        // The fake items were added without any notice, so the provider is told by hand that the
        // activations changed. This comes before the control is created, so that its first showing
        // already has the count.
        pProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED, CKtvVariant());
        auto* pControl = Create<CDashboardWidgetControlOptInBanner>(R"({"optLandscape": {"type": "framelayout", "id": "opt",
            "width": 400, "height": 300, "children": [
            {"type": "text", "id": "optTextOptInsAvailable", "width": 200, "height": 20, "text": "-"}]}})");
        if (pControl)
            pControl->Show(true);
        return pControl;
    }

};

TEST_F(DashboardWidgetControlOptInBannerTest, TheTextIsSingularBelowTwoElsePluralWithTheCount)
{
    struct SCase {
        int nWaiting;
        const char* pszMembers;
        const char* pszText;
    };
    // One waiting promotion takes the singular text and three the plural with {0} replaced by 3.
    // Two is the smallest plural, and there the configured language id replaces the default text,
    // giving "2 offers".
    for (const SCase& c : {SCase{1, "", "A promotion waits"}, SCase{3, "", "3 promotions wait"},
                           SCase{2, R"(, "langIdOptInsAvailablePluralText": "own.plural")", "2 offers"}}) {
        // The rounds share one fake world. Without clearing it, the second round would have 1 + 3
        // = 4 waiting promotions instead of 3.
        m_upWorld->service.mapProviders.clear();
        Waiting(c.nWaiting);
        ASSERT_TRUE(Tile(c.pszMembers));
        EXPECT_EQ(Text("optTextOptInsAvailable"), c.pszText) << c.nWaiting;
    }
}

TEST_F(DashboardWidgetControlOptInBannerTest, AClickOpensTheFirstWaitingPromotion)
{
    Waiting(3);
    ASSERT_TRUE(Tile(R"(, "clickMessageId": 209300, "clickMessageParam": {"ignored": 1})"));
    const auto vecPosted = Click("opt");
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(vecPosted[0].payload, "showProviderItem")), "promo2");
    // The configured clickMessageParam does not reach the message; the payload names the promotion
    // to open instead.
    EXPECT_FALSE(vecPosted[0].payload.KeyExists("ignored"));
}

TEST_F(DashboardWidgetControlOptInBannerTest, WithoutAClickMessageAReleaseIsNotTaken)
{
    Waiting(1);
    ASSERT_TRUE(Tile(""));
    Posted(CLICK_ID);
    // The release is sent straight to the control with the page's own object as sender, so the
    // return value can be checked: -1 means the message was not taken.
    EXPECT_EQ(m_upControl->OnMessage(Object("opt").get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_TRUE(Posted(CLICK_ID).empty());
}

} // namespace
