// The daily-specials page and week view built from the bundle's lobby definitions with its English texts: every
// object they look up is found with the kind they use, the countdown's four cells among them, and the week view's
// seven days with their children.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesFixture.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoViewPage.h"
#include "framework/assets/CLangLocalizer.h"

namespace ktvpokertest {
namespace {

// Builds the daily-specials page and its week view from the definitions and English texts that lie
// beside the client executable, not from definitions written for tests. The fixture loads both and
// lays out bare containers under the ids the two are created on; each test then creates one of
// them, shows it and reads its current object set. A name or type in the bundle that no longer
// fits the code shows up here as an empty pointer.
class DailySpecialsBundleTest : public CDailySpecialsPagesSuite {
protected:
    void SetUp() override
    {
        CDailySpecialsPagesSuite::SetUp();
        const std::filesystem::path bundle = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path();
        ASSERT_TRUE(m_upLocalizer->Get()->Load((bundle / "assets/language/en_US.txt").c_str(), "en_US", true));
        m_lobby.Deserialize((bundle / "assets/lobby/lobby-Desktop.rdf.bin").c_str());
        // The result of reading the definitions is not looked at, so empty parameters are the sign
        // that nothing was loaded.
        ASSERT_FALSE(m_lobby.GetParameters().empty());
        // The window's pages container and the lobby's popup container of the week view.
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "lobby", "layout_size": [1280, 720], "children": [
            {"type": "framelayout", "id": "pages", "layout_size": [712, 292]},
            {"type": "framelayout", "id": "dailySpecialsFullViewPopup", "layout_size": [0, 0], "visible": false,
             "tag": {"configurationDefId": "dailySpecialsFullViewConfiguration"}}]})"));
        // The first event runs from 12:00 to 23:59:59 UTC, which in CET is 13:00 to 00:59, the
        // times the page's text must show. Ids 1 to 3 occur twice.
        Calendar(R"([{"id":1,"start":1773057600,"end":1773100799,"tableType":0},{"id":2},{"id":3},{"id":0},{"id":1},{"id":2},{"id":3}])");
    }
    CKtvObject m_lobby;
};

TEST_F(DailySpecialsBundleTest, ThePageFindsEveryObject)
{
    CDailySpecialsPromoViewPage page;
    ASSERT_TRUE(page.Create(m_upItem.get(), Find("pages"), &m_lobby));
    ASSERT_TRUE(page.Show(true));
    const CDailySpecialsPromoViewPage::__SDisplayObjectsSet__* pSet = page.GetCurrentSet();
    ASSERT_NE(pSet, nullptr);
    // One joined check: a failure tells that some object is missing, not which one.
    EXPECT_TRUE(pSet->spTodayEventInfo && pSet->spButtonOpenEventView && pSet->spReadMoreLink && pSet->spTomorrowEvent &&
                pSet->spGameStartCountdown);
    EXPECT_TRUE(pSet->pImageEvent && pSet->pTextEventTitle && pSet->pTextEventDescription && pSet->pTextTomorrowEventTitle);
    EXPECT_EQ(pSet->vecCountdownDigits.size(), 4u);
    // The bytes C2 A0 are a no-break space in UTF-8. The literal is split after them because the C
    // of "CET" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(std::string(pSet->pTextEventDescription->GetText().c_str()),
              "Double points at the cash tables from 13:00\xC2\xA0" "CET to 00:59\xC2\xA0" "CET.");
    EXPECT_EQ(std::string(page.GetCustomButtonLabelText().c_str()), "Whole week");
}

TEST_F(DailySpecialsBundleTest, TheWeekViewFindsEveryDay)
{
    CDailySpecialsPromoFullView view;
    ASSERT_TRUE(view.Create(Find("dailySpecialsFullViewPopup"), &m_lobby));
    // The asked event has to be set before Show(), which picks the day to open on.
    view.SetShowParams(Json(R"({"eventId": 2})"));
    ASSERT_TRUE(view.Show(true));
    const CDailySpecialsPromoFullView::__SDisplayObjectsSet__* pSet = view.GetCurrentSet();
    ASSERT_NE(pSet, nullptr);
    EXPECT_TRUE(pSet->spRoot && pSet->spOuterQuad && pSet->spCloseButton && pSet->spSelectedEventDataLayout &&
                pSet->spSelectedEventName && pSet->spSelectedEventDescription && pSet->spReadMoreLink);
    EXPECT_EQ(pSet->spRoot.get(), Find("dailySpecialsFullViewPopup").get()) << "the built layout replaced its container";
    ASSERT_EQ(pSet->vecItems.size(), 7u);
    for (size_t n = 0; n < pSet->vecItems.size(); ++n) {
        const CDailySpecialsPromoFullView::SDayItem& item = pSet->vecItems[n];
        EXPECT_TRUE(item.spNoEvent && item.spGlow && item.spBanner && item.spBannerHeader && item.spHeaderText &&
                    item.spDescriptionText && item.spLabelText)
            << n;
        EXPECT_EQ(item.vecDecorativeLines.size(), 2u) << n;
    }
    // Event 2 is at index 1 and again at index 5; the first match is taken.
    EXPECT_EQ(view.GetSelectedIndex(), 1);
    EXPECT_TRUE(pSet->spSelectedEventDataLayout->GetVisible());
}

} // namespace
} // namespace ktvpokertest
