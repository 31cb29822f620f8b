// The generic slide menu on the headless root window: closed, half-way through its opening slide and open, each
// against its reference frame within 2 per channel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/menus/support/CTestSlideMenu.h"
#include "pokerlib/tests/ui/menus/support/TSlideMenuSuite.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"

using ktvpokerlib::CKtvGenericSlideMenu;
using ktvpokertest::CTestSlideMenu;

namespace {

constexpr int kTolerance = 2;

// A 160 px menu on the left of a 320 x 240 root, starting just outside it (shares of the root's 320 px: -0.5 is the
// menu's 160 px, half-way -0.25 shows half of it); its rows are orange strips of 40 px with a light icon square.
constexpr const char* LAYOUT = R"({"type": "framelayout", "id": "menuRoot", "layout_size": [320, 240],
    "children": [
    {"type": "framelayout", "id": "menu", "layout_size": [160, 240], "layout_gravity": "left|top",
     "layout_marginLeft": "-50%", "visible": false, "touchable": true,
     "tag": {"itemsDefPrefix": "framesMenu", "menuListPattern": "0", "marginStart": -0.5, "marginNormal": 0.0},
     "children": [{"type": "listview", "id": "menuList", "layout_size": [160, 200], "layout_gravity": "left|top",
                   "layout_marginTop": 20, "touchable": true}]}]})";

constexpr const char* DEFINITIONS = R"({"framesMenuItemsList": [
        {"textId": "menu.home", "actionId": 110500},
        {"textId": "menu.leave", "actionId": 110501},
        {"textId": "menu.help", "actionId": 110502}],
    "framesMenuItemObjectLandscape": {"type": "framelayout", "layout_size": [160, 40], "width": 160, "height": 40,
        "touchable": true, "tag": {"patterns": {"text": "1"}},
        "children": [{"type": "quad", "layout_size": [156, 36], "layout_gravity": "left|top", "layout_marginLeft": 2,
                      "layout_marginTop": 2, "width": 156, "height": 36, "color": [200, 120, 0]},
                     {"type": "text", "layout_size": [100, 40], "layout_gravity": "left|top", "layout_marginLeft": 40,
                      "width": 100, "height": 40},
                     {"type": "quad", "layout_size": [24, 24], "layout_gravity": "left|top", "layout_marginLeft": 8,
                      "layout_marginTop": 8, "width": 24, "height": 24, "color": [240, 240, 240]}]}})";

class GenericSlideMenuFramesTest : public ktvpokertest::TSlideMenuSuite<CTestSlideMenu> {
protected:
    void SetUp() override { BuildMenu(LAYOUT, DEFINITIONS); }
};

TEST_F(GenericSlideMenuFramesTest, ClosedHalfWayAndOpenMatchTheirReferenceFrames)
{
    struct SCase {
        const char* pszName;
        long long nAdvanceMs;
    } const cases[] = {{"closed", -1}, {"mid-slide", 150}, {"open", 150}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        if (c.nAdvanceMs >= 0) {
            if (!m_spMenu->IsSliding()) {
                ASSERT_TRUE(m_spMenu->Show(true));
            }
            m_spMenu->Juggler().AdvanceTime(c.nAdvanceMs);
        }
        EXPECT_EQ(ktvpokertest::CViewStageFrame::Check(std::string("slidemenu-") + c.pszName, "menus", kTolerance),
                  "");
    }
    EXPECT_TRUE(m_spMenu->GetVisible());
}

} // namespace
