// The generic slide menu driven by the headless window's pointer: a click on an opener button opens it (as an owner
// answers its button's click), a click on its first row sends the row's message and closes it, while another thread
// keeps clicking the row as the list's event does. Run under ThreadSanitizer, the slides on the render thread, the
// handed-over clicks and the message thread's opening and closing never race, and the row acts at most once per
// opening.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/events/CEventDispatcher.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/menus/support/CStopAndJoin.h"
#include "pokerlib/tests/ui/menus/support/TSlideMenuSuite.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenu.h"

using ktvpokerlib::CKtvGenericSlideMenu;
using ktvpokertest::CHeadlessWindows;
using ktvpokertest::CViewHarnessModule;

namespace {

constexpr int ROW_ACTION = 110500;

// A 160 px menu at the stage's left edge with its list from y 20 (rows of 40 px, so the first row's middle is at
// (80, 40) once open), sliding in 5 ms, and the opener at the top right.
constexpr const char* RACE_LAYOUT = R"({"type": "framelayout", "id": "menuRoot", "layout_size": [320, 240],
    "children": [
    {"type": "quad", "id": "menuOpener", "layout_size": [80, 40], "layout_gravity": "left|top",
     "layout_marginLeft": 240, "width": 80, "height": 40, "color": [0, 120, 0], "touchable": true},
    {"type": "framelayout", "id": "menu", "layout_size": [160, 240], "layout_gravity": "left|top",
     "layout_marginLeft": "-16%", "visible": false, "touchable": true,
     "tag": {"itemsDefPrefix": "raceMenu", "menuListPattern": "0", "marginStart": -0.16, "marginNormal": 0.0,
             "slideAnimationTime": 5},
     "children": [{"type": "listview", "id": "menuList", "layout_size": [160, 200], "layout_gravity": "left|top",
                   "layout_marginTop": 20, "touchable": true}]}]})";

constexpr const char* RACE_DEFINITIONS = R"({"raceMenuItemsList": [
        {"text": "Home", "actionId": 110500}, {"text": "Help", "actionId": 110502}],
    "raceMenuItemObjectLandscape": {"type": "framelayout", "layout_size": [160, 40], "width": 160, "height": 40,
        "touchable": false, "tag": {"patterns": {"text": "0"}},
        "children": [{"type": "text", "layout_size": [100, 40], "layout_gravity": "left|top", "width": 100,
                      "height": 40, "touchable": false}]}})";

class SlideMenuPointerRaceTest : public ktvpokertest::TSlideMenuSuite<CKtvGenericSlideMenu> {
protected:
    void SetUp() override { BuildMenu(RACE_LAYOUT, RACE_DEFINITIONS); }
    // A click of the window's pointer, handled by the window on its next frame, and what it led to handed out.
    bool Click(int x, int y)
    {
        if (!ktvpokertest::PresentRootWindow())
            return false;
        CHeadlessWindows::UserClick(m_upHarness->Window(), libzarn::TPoint<int>(x, y));
        return ktvpokertest::PresentRootWindow().has_value() && m_upHarness->Pump();
    }
    // Waits (generously) until no slide runs (and the menu is closed, when asked), frames presented meanwhile.
    bool WaitSettled(bool bOpen)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!m_spMenu->IsSliding() && (bOpen || !m_spMenu->GetVisible()))
                return true;
            if (!ktvpokertest::PresentRootWindow() || !m_upHarness->Pump())
                return false;
        }
        return false;
    }
    size_t Clicks(const char* pszTarget) const
    {
        size_t n = 0;
        for (const CViewHarnessModule::SPosted& posted : m_upHarness->Posted(libzarn::ZRM_LCLICK_END))
            n += posted.strTarget == pszTarget ? 1 : 0;
        return n;
    }
};

TEST_F(SlideMenuPointerRaceTest, PointerOpeningsAndRowClicksBesideAnotherThreadsClicksActOncePerOpening)
{
    auto* pList = dynamic_cast<libzarn::CEventDispatcher*>(m_upHarness->Find("menuList").get());
    ASSERT_NE(pList, nullptr);
    std::atomic<bool> bStop{false};
    // Paced, so that the window's queue is not flooded with handed-over clicks faster than it delivers them.
    std::thread clicker([&] {
        for (int i = 0; i < 5000 && !bStop; ++i) {
            CKtvVariant click;
            click.AddToMap("selection", 0);
            pList->DispatchEventWith(libzarn::CListView::EVENT_SELECTED_ITEM_CLICKED, false, &click);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const ktvpokertest::CStopAndJoin join(bStop, clicker);
    int nOpenings = 0;
    for (int nRound = 0; nRound < 8; ++nRound) {
        SCOPED_TRACE(nRound);
        const size_t nOpenerClicks = Clicks("menuOpener");
        ASSERT_TRUE(Click(280, 20));
        ASSERT_EQ(Clicks("menuOpener"), nOpenerClicks + 1) << "the pointer's click reached the opener";
        // The owner's answer to its button, on the message thread.
        if (m_spMenu->Show(true))
            ++nOpenings;
        // The opening slide ends; the other thread's click may close the menu at once.
        ASSERT_TRUE(WaitSettled(true));
        // The row's click closes the menu unless the other thread's click already did.
        ASSERT_TRUE(Click(80, 40));
        ASSERT_TRUE(WaitSettled(false));
    }
    bStop = true;
    ASSERT_TRUE(m_upHarness->Pump());
    const size_t nActions = m_upHarness->Posted(ROW_ACTION).size();
    EXPECT_GE(nActions, 1u);
    EXPECT_LE(nActions, static_cast<size_t>(nOpenings)) << "a row acts at most once per opening";
    EXPECT_EQ(m_upHarness->Posted(CKtvGenericSlideMenu::ZRM_KTVPOKERLIB_SLIDE_MENU_OPENED).size(),
              static_cast<size_t>(nOpenings));
    EXPECT_EQ(m_upHarness->Posted(CKtvGenericSlideMenu::ZRM_KTVPOKERLIB_SLIDE_MENU_CLOSED).size(),
              static_cast<size_t>(nOpenings));
}

// Without the other thread, each pointer click on the open menu's first row sends the row's message once and closes
// the menu: the click the window's list hands over is the one that acts.
TEST_F(SlideMenuPointerRaceTest, APointerClickOnTheOpenMenusRowActsOnceAndClosesIt)
{
    for (int nRound = 0; nRound < 3; ++nRound) {
        SCOPED_TRACE(nRound);
        ASSERT_TRUE(m_spMenu->Show(true));
        ASSERT_TRUE(WaitSettled(true));
        ASSERT_TRUE(m_spMenu->GetVisible());
        ASSERT_TRUE(Click(80, 40));
        ASSERT_TRUE(WaitSettled(false));
        EXPECT_EQ(m_upHarness->Posted(ROW_ACTION).size(), static_cast<size_t>(nRound + 1));
    }
}

} // namespace
