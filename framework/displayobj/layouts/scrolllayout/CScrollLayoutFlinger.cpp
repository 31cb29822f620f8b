/*
 * Moves the scroll layout's content after a release, one step per frame. Starting a motion sets
 * the scroller going, changes the owner's touch mode and marks a frame as pending; UpdateFrame
 * uses up that mark and FlingStep sets it again while motion is left. The touch mode is shared
 * with the input handlers, so changing it to rest is enough to end a fling at its next step. A
 * fling caught by a press is judged again after a delay, by the speed of the pointer.
 */
#include "framework/displayobj/layouts/scrolllayout/CScrollLayoutFlinger.h"

#include <algorithm>
#include <cmath>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/stage/IStage.h"
#include "framework/tools/CSteadyClock.h"

namespace libzarn {

namespace {

// Holds the stage lock for a block and does nothing when the owner has no stage. The stage must
// outlive the scope.
class CLockScope {
public:
    explicit CLockScope(IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CLockScope()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

private:
    IStage* m_pStage;
};

} // namespace

// The owner holds its flinger by unique_ptr, so this plain pointer stays valid for the flinger's
// life.
CScrollLayout::CFlinger::CFlinger(CScrollLayout* owner) : m_pOwner(owner) {}

void CScrollLayout::CFlinger::SetClock(const std::shared_ptr<IMonotonicClock>& clock)
{
    m_spClock = clock;
    // The scroller must run on the same clock, or a clock set by hand would move the flywheel
    // delay but not the animation.
    m_overScroller.SetClock(clock);
}

int64_t CScrollLayout::CFlinger::Now() const
{
    if (m_spClock)
        return m_spClock->GetNowNanoseconds();
    return CSteadyClock::GetShared()->GetNowNanoseconds();
}

// For callers that already hold the stage lock, such as FlywheelCheck. Both pending marks are
// cleared so that UpdateFrame takes no further step.
void CScrollLayout::CFlinger::EndFlingUnlocked()
{
    m_pOwner->SetTouchMode(TOUCH_MODE_REST);
    m_pOwner->UpdateScrollbarState();
    m_bFramePending = false;
    m_bFlywheelPending = false;
    m_overScroller.AbortAnimation();
}

void CScrollLayout::CFlinger::EndFling()
{
    CLockScope lock(m_pOwner->GetStage());
    EndFlingUnlocked();
}

void CScrollLayout::CFlinger::Start(int v)
{
    CLockScope lock(m_pOwner->GetStage());
    // Only differences between positions matter. A negative velocity counts down from the largest
    // int, so it does not run into the minimum of 0: after 10 pixels, y is 2147483637 and
    // FlingStep gets a delta of 10.
    const int y0 = v < 0 ? 0x7FFFFFFF : 0;
    m_nLastFlingY = y0;
    m_overScroller.SetInterpolator(nullptr);
    m_overScroller.Fling(0, y0, 0, v, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF);
    m_pOwner->SetTouchMode(TOUCH_MODE_FLING);
    m_bFramePending = true;
}

void CScrollLayout::CFlinger::StartSpringback()
{
    CLockScope lock(m_pOwner->GetStage());
    if (m_overScroller.SpringBack(0, 0, 0, 0, 0, 0)) {
        m_pOwner->SetTouchMode(TOUCH_MODE_OVERFLING);
        m_pOwner->Invalidate(true);
        m_bFramePending = true;
    } else {
        m_pOwner->SetTouchMode(TOUCH_MODE_REST);
        m_pOwner->UpdateScrollbarState();
    }
}

void CScrollLayout::CFlinger::StartOverfling(int v)
{
    CLockScope lock(m_pOwner->GetStage());
    m_overScroller.SetInterpolator(nullptr);
    m_overScroller.Fling(0, 0, 0, v, 0, 0, -0x7FFFFFFF - 1, 0x7FFFFFFF, 0, m_pOwner->GetHeight());
    m_pOwner->SetTouchMode(TOUCH_MODE_OVERFLING);
    m_pOwner->Invalidate(true);
    m_bFramePending = true;
}

void CScrollLayout::CFlinger::FlywheelTouch()
{
    CLockScope lock(m_pOwner->GetStage());
    m_llFlywheelTimeNs = Now();
    m_bFlywheelPending = true;
}

void CScrollLayout::CFlinger::UpdateFrame()
{
    if (!m_pOwner)
        return;
    if (m_bFramePending) {
        // Cleared before the step, because FlingStep sets it again to ask for another frame;
        // clearing it afterwards would stop the motion after one step.
        m_bFramePending = false;
        FlingStep();
        m_pOwner->Invalidate(true);
    }
    if (m_bFlywheelPending && Now() - m_llFlywheelTimeNs >= FLYWHEEL_DELAY_NS) {
        m_bFlywheelPending = false;
        FlywheelCheck();
        m_pOwner->Invalidate(true);
    }
}

void CScrollLayout::CFlinger::FlingStep()
{
    const eTouchMode mode = m_pOwner->GetTouchMode();
    if (mode == TOUCH_MODE_OVERFLING) {
        if (m_overScroller.ComputeScrollOffset()) {
            m_pOwner->Invalidate(true);
            m_bFramePending = true;
        } else {
            EndFling();
        }
        return;
    }
    // The caught fling has run out while the pointer still drags. Returning without EndFling keeps
    // the scroll mode, which EndFling would reset to rest.
    if (mode == TOUCH_MODE_SCROLL && m_overScroller.IsFinished())
        return;
    if (mode != TOUCH_MODE_FLING && mode != TOUCH_MODE_SCROLL) {
        EndFling();
        return;
    }
    m_pOwner->Relayout();
    if (m_pOwner->GetChildrenCount() == 0) {
        EndFling();
        return;
    }
    const bool running = m_overScroller.ComputeScrollOffset();
    const int y = m_overScroller.GetCurrY();
    long long delta = static_cast<long long>(m_nLastFlingY) - y;
    const long long extent =
        static_cast<long long>(m_pOwner->GetHeight()) - m_pOwner->GetPaddingTop() - m_pOwner->GetPaddingBottom();
    // One step stays below the height inside the paddings: with a height of 200 and paddings of 10
    // each, the extent is 180 and a delta of -500 becomes -179.
    delta = delta > 0 ? std::min(delta, extent - 1) : std::max(delta, -(extent - 1));
    const int step = static_cast<int>(std::clamp<long long>(delta, -0x7FFFFFFF, 0x7FFFFFFF));
    const bool atEdge = m_pOwner->TrackMotionScroll(step, step);
    if (atEdge && step != 0) {
        if (running) {
            CLockScope lock(m_pOwner->GetStage());
            m_overScroller.NotifyVerticalEdgeReached(0, 0, m_pOwner->GetOverflingDistance());
            m_pOwner->SetTouchMode(TOUCH_MODE_OVERFLING);
            m_pOwner->Invalidate(true);
            m_bFramePending = true;
        } else {
            // Stopped at an end in the very step the scroller finished: the fling is over, so that the next press
            // starts afresh instead of meeting a fling that no frame will ever end.
            EndFling();
        }
        return;
    }
    if (running) {
        if (atEdge)
            m_pOwner->Invalidate(true);
        m_nLastFlingY = y;
        m_bFramePending = true;
        return;
    }
    EndFling();
}

void CScrollLayout::CFlinger::FlywheelCheck()
{
    CVelocityTracker& tracker = m_pOwner->GetVelocityTracker();
    tracker.ComputeCurrentVelocity(0, 1000, 8000.0f);
    const float v = tracker.GetYVelocity(0);
    // Negated as for Start, so that the pointer's direction can be compared with the scroller's.
    const bool moving = m_overScroller.IsScrollingInDirection(0.0f, -v);
    bool stopped = false;
    {
        CLockScope lock(m_pOwner->GetStage());
        // While the pointer keeps moving fast enough in the fling's direction, the fling goes on
        // and is checked again after another delay.
        if (std::fabs(v) >= static_cast<float>(MIN_FLING_VELOCITY) && moving) {
            m_llFlywheelTimeNs = Now();
            m_bFlywheelPending = true;
        } else {
            EndFlingUnlocked();
            stopped = true;
        }
    }
    // EndFlingUnlocked set the mode to rest, but the press that caught the fling goes on, so the
    // scroll mode is restored and later moves keep dragging the content.
    if (stopped)
        m_pOwner->SetTouchMode(TOUCH_MODE_SCROLL);
}

} // namespace libzarn
