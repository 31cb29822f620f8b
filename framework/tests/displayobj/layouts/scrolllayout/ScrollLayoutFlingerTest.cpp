// The scroll layout's flinger on a touch device, driven frame by frame on a manual clock: fast and slow
// releases, a fling into the top through the over-fling, the end of a fling at an edge, the spring-back with
// nothing to return and a press that catches a fling.
#include <gtest/gtest.h>

#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/layouts/scrolllayout/CScrollLayoutFlinger.h"
#include "framework/tests/displayobj/support/CScrollLayoutFixture.h"

namespace {

using libzarn::CScrollLayout;
using ktvtest::At;

// Runs the scroll layout with the device type overridden, which gives it a flinger that the
// desktop layout lacks. A release or a direct Start begins a fling, frames move the offset, and
// the touch mode tells the phase. SetUp overrides the type after the base set-up and before a test
// calls Make. Positive velocities raise the offset and negative ones run towards the top.
class ScrollLayoutFlingTest : public ktvtest::CScrollLayoutFixture {
protected:
    void SetUp() override
    {
        CScrollLayoutFixture::SetUp();
        libzarn::CDevice::SetDeviceTypeForTesting(2);
    }
};

TEST_F(ScrollLayoutFlingTest, AFastReleaseFlingsUntilTheScrollerStops)
{
    CScrollLayout& layout = Make(3000);
    ASSERT_NE(layout.GetFlinger(), nullptr);
    layout.ScrollTo(100);
    Drag(10, 250, {{0, -30}, {0, -30}, {0, -30}, {0, -30}});
    ASSERT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_FLING);
    const int released = layout.GetScrollOffsetY();
    Frames(5);
    EXPECT_GT(layout.GetScrollOffsetY(), released) << "the content goes on moving up";
    Frames(400);
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_REST);
    const int stopped = layout.GetScrollOffsetY();
    // More frames after the rest show that the fling has really ended and moves nothing later.
    Frames(5);
    EXPECT_EQ(layout.GetScrollOffsetY(), stopped);
}

TEST_F(ScrollLayoutFlingTest, ASlowReleaseStops)
{
    CScrollLayout& layout = Make(3000);
    layout.ScrollTo(100);
    m_spLayout->OnLClick(At(10, 250));
    for (int i = 0; i < 30; ++i) {
        m_spClock->AdvanceMs(100);
        // After a first jump of 24 pixels the pointer creeps 1 pixel per 100 ms, or 10 px/s. The
        // jump lies three seconds before the release, so it must not count towards the release
        // speed.
        m_spLayout->OnMouseMove(At(10, 250 - 24 - i));
    }
    m_spClock->AdvanceMs(100);
    m_spLayout->OnLClickEnd(At(10, 250 - 24 - 30));
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_REST);
}

TEST_F(ScrollLayoutFlingTest, AFlingDownEndsAtTheTopThroughTheOverFling)
{
    CScrollLayout& layout = Make(3000);
    layout.ScrollTo(40);
    // Only 40 pixels lie above, so this speed reaches the top with much of it left.
    layout.GetFlinger()->Start(-3000);
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_FLING);
    bool sawOverfling = false;
    // The over-fling is a passing phase, so the mode is sampled after each frame. The limit of 600
    // keeps a fling that never rests from hanging the test.
    for (int i = 0; i < 600 && layout.GetTouchMode() != CScrollLayout::TOUCH_MODE_REST; ++i) {
        Frames(1);
        sawOverfling = sawOverfling || layout.GetTouchMode() == CScrollLayout::TOUCH_MODE_OVERFLING;
    }
    EXPECT_TRUE(sawOverfling);
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_REST);
    EXPECT_EQ(layout.GetScrollOffsetY(), 0);
}

TEST_F(ScrollLayoutFlingTest, AFlingThatMeetsAnEdgeAfterItsScrollerRanOutEndsAndFreesTheNextPress)
{
    CScrollLayout& layout = Make(3000);
    layout.GetFlinger()->Start(-500);
    // The layout is already at the top, and a minute passes before the fling sees its first frame.
    // The frames below call UpdateFrame directly, so the clock stands still between them.
    m_spClock->AdvanceMs(60'000);
    for (int i = 0; i < 4; ++i)
        layout.UpdateFrame(16);
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_REST);
    EXPECT_FALSE(layout.GetFlinger()->IsFramePending());
    // A press and release on the spot. A fling still running would catch the press and the child
    // would count none.
    Drag(10, 100, {});
    EXPECT_EQ(m_spChild->m_nPresses, 1) << "the next press reaches the child";
    EXPECT_EQ(m_spChild->m_nReleases, 1);
}

TEST_F(ScrollLayoutFlingTest, ASpringBackWithNothingToReturnRestsAtOnce)
{
    CScrollLayout& layout = Make(3000);
    // The mode is set by hand with no pull behind it, so there is no distance to spring back, and
    // rest has to come without a frame.
    layout.SetTouchMode(CScrollLayout::TOUCH_MODE_OVERSCROLL);
    layout.GetFlinger()->StartSpringback();
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_REST);
}

TEST_F(ScrollLayoutFlingTest, APressDuringAFlingBecomesADragAfterTheFlywheelDelay)
{
    CScrollLayout& layout = Make(3000);
    layout.ScrollTo(500);
    layout.GetFlinger()->Start(2000);
    Frames(2);
    layout.OnLClick(At(10, 100));
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_SCROLL);
    EXPECT_EQ(m_spChild->m_nPresses, 0) << "a press that catches a fling is not the child's";
    const int caught = layout.GetScrollOffsetY();
    Frames(1, 20);
    EXPECT_GT(layout.GetScrollOffsetY(), caught) << "the fling runs on for the flywheel delay";
    // These frames bring the time since the press to 60 ms, past the flywheel delay, which was
    // still running in the first 20 ms.
    Frames(2, 20);
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_SCROLL);
    EXPECT_FALSE(layout.GetFlinger()->IsFlywheelPending());
    const int held = layout.GetScrollOffsetY();
    Frames(3);
    EXPECT_EQ(layout.GetScrollOffsetY(), held);
    // From 100 to 90 is 10 pixels, all of which count: the press that caught the fling is already
    // a scroll, so no slop has to be crossed.
    layout.OnMouseMove(At(10, 90));
    EXPECT_EQ(layout.GetScrollOffsetY(), held + 10) << "the first move scrolls by its distance from the press";
}

} // namespace
