// The cash games play sub-page's countdown as the headless window runs it: the countdown layout's timer ticks on
// the window's frames (its clock moved by the test a period at a time, the server clock frozen at each second),
// each tick reaches the page through its module, and play stays off until the tick that reaches the event's start.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tests/lobby/gamesSelector/pages/cashGames/support/CCashPlaySubPageSuite.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"

namespace ktvclienttest::cashplay {
namespace {

class CashGamesPlaySubPageTimerTest : public CCashPlaySubPageSuite {};

TEST_F(CashGamesPlaySubPageTimerTest, PlayStaysOffUntilTheTimerTickThatReachesTheStart)
{
    // The countdown layout built once without an event, so that its timer runs on the test's clock from the start.
    Make();
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        auto* pLayout = dynamic_cast<libzarn::CDisplayObject*>(Set().spGameStartCountdownLayout.get());
        ASSERT_NE(pLayout, nullptr);
        pLayout->SetClock(spClock);
    }
    ASSERT_TRUE(m_spPage->Show(false));
    Event(3);
    m_spPage->SetShowParams(Json(SHOW_DATA));
    ASSERT_TRUE(m_spPage->Show(true));
    ASSERT_EQ(Selected(), 0);
    ASSERT_TRUE(m_spPage->IsCountdownRunning());
    EXPECT_FALSE(PlayEnabled());
    EXPECT_EQ(PressPlay(), 0u);
    m_upHarness->ClearPosted();
    // 2 and 1 seconds left show a minute begun; at the start the digits read zero.
    const char* expected[] = {"0001", "0001", "0000"};
    for (int nTick = 1; nTick <= 3; ++nTick) {
        SCOPED_TRACE(nTick);
        CDateTimeUtil::SetFixedTime(NOW + nTick);
        spClock->AdvanceMs(Page::COUNTDOWN_INTERVAL_MS);
        // The window's next frames tick the layout's timer once (at most one tick a frame, none made up); the
        // harness hands the tick to the page.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(m_upHarness->Pump());
        ASSERT_EQ(m_upHarness->Posted(Page::ZRM_TIMER).size(), static_cast<size_t>(nTick));
        EXPECT_EQ(m_upHarness->Posted(Page::ZRM_TIMER).back().strTarget, "cpGameStartCountdownLayout");
        EXPECT_EQ(Digits(), expected[nTick - 1]);
        const bool bStarted = nTick == 3;
        EXPECT_EQ(m_spPage->IsCountdownRunning(), !bStarted);
        EXPECT_EQ(PlayEnabled(), bStarted);
        EXPECT_EQ(Set().spGameStartCountdownLayout->GetVisible(), !bStarted);
        EXPECT_EQ(Set().spGameStartCountdownLayout->GetTimerSetValue(), bStarted ? 0 : Page::COUNTDOWN_INTERVAL_MS);
    }
    EXPECT_TRUE(Set().spContainerStakeBuyInInfo->GetVisible());
    // Two clicks on the row play now, as the button does.
    CKtvVariant click;
    click.AddToMap("selection", 0);
    click.AddToMap("timestamp", 5000LL);
    m_spPage->OnMessage(List(), Page::ZRM_ITEM_SELECTED_CLICKED, click);
    click.AddToMap("timestamp", 5100LL);
    m_spPage->OnMessage(List(), Page::ZRM_ITEM_SELECTED_CLICKED, click);
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->Posted(PLAY).size(), 1u);
    m_upHarness->ClearPosted();
    EXPECT_EQ(PressPlay(), 1u);
}

} // namespace
} // namespace ktvclienttest::cashplay
