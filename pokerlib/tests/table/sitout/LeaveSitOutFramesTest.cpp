// The leave and sit-out panel as the headless root window shows it: the open list with the chosen sit-out row's
// icon in its selected colour, the sit-out countdown popup above the closed panel, and the brief label that
// replaces it, each against its reference frame within 2 per channel.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pokerlib/tests/table/sitout/support/CSitOutPanelFixture.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"

using ktvpokertest::CSitOutPanel;

namespace {

constexpr int kTolerance = 2;
constexpr int kFramesTargetChanged = 109194;
constexpr int kFramesSitoutInfo = 109195;

class LeaveSitOutFramesTest : public ktvpokertest::CSitOutPanelFixture {};

TEST_F(LeaveSitOutFramesTest, EachStateMatchesItsReferenceFrame)
{
    struct SCase {
        const char* pszName;
        std::function<bool(CSitOutPanel&)> fnShow;
    } const cases[] = {
        // Sitting out next hand selects its row; the open list shows all eight rows.
        {"open-selected", [](CSitOutPanel& panel) { return panel.Open() && panel.Provider().IsItemSelected(1); }},
        {"countdown",
         [](CSitOutPanel& panel) {
             panel.FromTable(kFramesSitoutInfo, CSitOutPanel::SitoutInfo(120));
             return panel.Visible("globalSitOut") && !panel.Visible("briefSitOut");
         }},
        // The brief label's delay runs out.
        {"brief",
         [](CSitOutPanel& panel) {
             panel.FromTable(kFramesSitoutInfo, CSitOutPanel::SitoutInfo(120));
             panel.Harness().Post("briefSitOut", 275);
             return panel.Harness().Pump() && panel.Visible("briefSitOut") && !panel.Visible("globalSitOut");
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CSitOutPanel panel(77, 101);
        ASSERT_TRUE(panel.Created());
        panel.Table().Seat();
        panel.FromTable(kFramesTargetChanged, CKtvVariant(1));
        ASSERT_TRUE(c.fnShow(panel));
        EXPECT_EQ(ktvpokertest::CViewStageFrame::Check(std::string("sitout-") + c.pszName, "sitout", kTolerance), "");
    }
}

} // namespace
