// The visited tournaments view's refresh as the headless window runs it: the container's timer ticks on the
// window's frames (its clock moved by the test), the tick reaches the view through its module, a cancelled
// tournament goes, the lobby is told to follow the new selection and the timer is armed again; an orientation
// change refreshes after two seconds instead.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tests/lobby/mtt/support/CVisitedTournamentsSuite.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvclienttest {
namespace {

class VisitedTournamentsTimerTest : public CVisitedTournamentsSuite {
protected:
    // The window's next frames, then the module's messages.
    void Frame()
    {
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(m_upHarness->Pump());
    }
};

TEST_F(VisitedTournamentsTimerTest, TheRefreshRunsOnTheWindowsTimerEveryTwentySeconds)
{
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        auto* pContainer = dynamic_cast<libzarn::CDisplayObject*>(m_spTree.get());
        ASSERT_NE(pContainer, nullptr);
        pContainer->SetClock(spClock);
    }
    ASSERT_TRUE(m_spView->Show(true));
    EXPECT_EQ(m_spTree->GetTimerSetValue(), View::REFRESH_MS);
    OpenAll({801, 802, 803});
    Click(0);
    Click(1);
    Frame();
    m_upHarness->ClearPosted();
    // The selected one is cancelled; a frame before the period ends changes nothing.
    Push(802, R"("tournamentStatus": "CANCELLED")");
    spClock->AdvanceMs(View::REFRESH_MS - 1000);
    Frame();
    EXPECT_EQ(m_upHarness->Posted(View::ZRM_TIMER).size(), 0u);
    EXPECT_EQ(Listed(), (std::vector<uint64_t>{803, 802, 801}));
    spClock->AdvanceMs(1000);
    Frame();
    EXPECT_EQ(m_upHarness->Posted(View::ZRM_TIMER).size(), 1u);
    EXPECT_EQ(Listed(), (std::vector<uint64_t>{803, 801}));
    EXPECT_EQ(Provider().GetSelectedRow(), 0);
    EXPECT_EQ(Opened(), std::vector<uint64_t>{803});
    EXPECT_EQ(m_spTree->GetTimerSetValue(), View::REFRESH_MS);
    // After an orientation change the next refresh comes two seconds later.
    m_spView->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(m_spTree->GetVisible());
    EXPECT_EQ(m_spTree->GetTimerSetValue(), 0);
    m_spView->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_TRUE(m_spTree->GetVisible());
    EXPECT_EQ(m_spTree->GetTimerSetValue(), View::REFRESH_AFTER_ORIENTATION_MS);
    Push(801, R"("tournamentStatus": "CANCELLED")");
    Push(803, R"("tournamentStatus": "CANCELLED")");
    m_upHarness->ClearPosted();
    spClock->AdvanceMs(View::REFRESH_AFTER_ORIENTATION_MS);
    Frame();
    EXPECT_EQ(Listed(), std::vector<uint64_t>{});
    EXPECT_EQ(EmptiedCount(), 1u);
    EXPECT_EQ(Opened(), std::vector<uint64_t>{});
}

} // namespace
} // namespace ktvclienttest
