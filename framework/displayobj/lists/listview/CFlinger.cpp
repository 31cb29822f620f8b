/*
 * Turns a fling, spring-back or over-fling into scroll steps of the owning list, one per frame.
 * The start methods prime the scroller, set the list's touch mode and mark a frame as pending;
 * UpdateFrame, which has to be called regularly, then runs FlingStep, which picks its action by
 * that touch mode and asks for a further frame while motion goes on. A fling moves the list by the
 * difference between the scroller's last and current position. EndFling brings the list back to
 * rest and reports idle. A separate timer decides whether a touched fling carries on.
 */
#include "framework/displayobj/lists/listview/CFlinger.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/stage/CStageLockScope.h"

namespace libzarn {

// The owner is used at once and in every later call, so it must not be null and has to outlive the
// flinger.
CListView::CFlinger::CFlinger(CListView* owner) : m_pOwner(owner), m_nOrientation(owner->GetOrientation())
{
    m_overScroller.SetClock(std::shared_ptr<IMonotonicClock>());
}

int64_t CListView::CFlinger::Now() const
{
    return m_pOwner->GetClock().GetNowNanoseconds();
}

void CListView::CFlinger::Start(int velocity)
{
    CStageLockScope lock(m_pOwner->m_pStage);
    // Only differences between scroller positions matter. A negative velocity starts at INT_MAX to
    // have room to count down within 0 to INT_MAX, a positive one starts at 0 and counts up.
    const int start = velocity < 0 ? INT_MAX : 0;
    m_nLastFlingX = IsVertical() ? 0 : start;
    m_nLastFlingY = IsVertical() ? start : 0;
    m_overScroller.SetInterpolator(nullptr);
    m_overScroller.Fling(m_nLastFlingX, m_nLastFlingY, IsVertical() ? 0 : velocity, IsVertical() ? velocity : 0, 0,
                         INT_MAX, 0, INT_MAX);
    m_pOwner->m_nTouchMode = TOUCH_MODE_FLING;
    m_pOwner->UpdateScrollbarState(true);
    m_bFramePending = true;
}

void CListView::CFlinger::StartSpringback()
{
    CStageLockScope lock(m_pOwner->m_pStage);
    if (m_overScroller.SpringBack(0, 0, 0, 0, 0, 0)) {
        m_pOwner->m_nTouchMode = TOUCH_MODE_OVERFLING;
        m_pOwner->UpdateScrollbarState(true);
        m_pOwner->Invalidate(true);
        m_bFramePending = true;
    } else {
        // Nothing to spring back, so the list goes straight to rest. The mode is set before idle
        // is reported because listeners may read it.
        m_pOwner->m_nTouchMode = TOUCH_MODE_REST;
        m_pOwner->UpdateScrollbarState(true);
        m_pOwner->ReportScrollModeChange(SCROLL_MODE_IDLE);
    }
}

void CListView::CFlinger::StartOverfling(int velocity)
{
    CStageLockScope lock(m_pOwner->m_pStage);
    m_overScroller.SetInterpolator(nullptr);
    const int over = m_pOwner->ListExtent();
    // The scroll axis is unbounded and the other axis is pinned to 0.
    if (IsVertical())
        m_overScroller.Fling(0, 0, 0, velocity, 0, 0, INT_MIN, INT_MAX, 0, over);
    else
        m_overScroller.Fling(0, 0, velocity, 0, INT_MIN, INT_MAX, 0, 0, over, 0);
    m_pOwner->m_nTouchMode = TOUCH_MODE_OVERFLING;
    m_pOwner->UpdateScrollbarState(true);
    m_pOwner->Invalidate(true);
    m_bFramePending = true;
}

void CListView::CFlinger::EdgeReached(int /*delta*/)
{
    CStageLockScope lock(m_pOwner->m_pStage);
    if (IsVertical())
        m_overScroller.NotifyVerticalEdgeReached(0, 0, m_pOwner->m_nOverflingDistance);
    else
        m_overScroller.NotifyHorizontalEdgeReached(0, 0, m_pOwner->m_nOverflingDistance);
    m_pOwner->m_nTouchMode = TOUCH_MODE_OVERFLING;
    m_pOwner->UpdateScrollbarState(true);
    m_pOwner->Invalidate(true);
    m_bFramePending = true;
}

// Clearing both pending flags makes UpdateFrame do nothing until a new start.
void CListView::CFlinger::EndFling()
{
    CStageLockScope lock(m_pOwner->m_pStage);
    m_pOwner->m_nTouchMode = TOUCH_MODE_REST;
    m_pOwner->UpdateScrollbarState(true);
    m_bFramePending = false;
    m_bFlywheelPending = false;
    m_pOwner->ReportScrollModeChange(SCROLL_MODE_IDLE);
    m_overScroller.AbortAnimation();
}

// The fling isn't stopped yet; each touch restarts the wait after which FlywheelCheck decides.
void CListView::CFlinger::FlywheelTouch()
{
    CStageLockScope lock(m_pOwner->m_pStage);
    m_llFlywheelTime = Now();
    m_bFlywheelPending = true;
}

void CListView::CFlinger::UpdateFrame()
{
    if (m_bFramePending) {
        CStageLockScope lock(m_pOwner->m_pStage);
        // Cleared before the step, because FlingStep sets it again when it wants another frame;
        // clearing it afterwards would end each fling after one step.
        m_bFramePending = false;
        FlingStep();
        m_pOwner->Invalidate(true);
    }
    if (m_bFlywheelPending && Now() - m_llFlywheelTime >= FLYWHEEL_TIMEOUT_NS) {
        CStageLockScope lock(m_pOwner->m_pStage);
        m_bFlywheelPending = false;
        FlywheelCheck();
        m_pOwner->Invalidate(true);
    }
}

void CListView::CFlinger::FlingStep()
{
    CListView& list = *m_pOwner;
    switch (list.m_nTouchMode) {
    case TOUCH_MODE_OVERFLING:
        if (m_overScroller.ComputeScrollOffset()) {
            list.Invalidate(true);
            m_bFramePending = true;
        } else {
            EndFling();
        }
        return;
    case TOUCH_MODE_SCROLL:
        if (m_overScroller.IsFinished())
            return;
        [[fallthrough]];
    case TOUCH_MODE_FLING: {
        // Changed data is laid out first so that the counts and positions used below fit the new
        // items.
        if (list.m_bDataChanged)
            list.LayoutChildren();
        if (list.m_nItemCount == 0 || list.GetChildrenCount() == 0) {
            EndFling();
            return;
        }
        const bool running = m_overScroller.ComputeScrollOffset();
        const int current = IsVertical() ? m_overScroller.GetCurrY() : m_overScroller.GetCurrX();
        const int last = IsVertical() ? m_nLastFlingY : m_nLastFlingX;
        const int padding = IsVertical() ? list.GetPaddingTop() + list.GetPaddingBottom()
                                         : list.GetPaddingLeft() + list.GetPaddingRight();
        // A step stays one pixel short of the visible extent: 600 with 20 of padding allows 579
        // either way.
        const int limit = std::max(0, list.ListExtent() - padding - 1);
        // A rising scroller position gives a negative delta, which moves towards later items: from
        // 0 to 30 gives -30. The 64-bit type covers the full range between 0 and INT_MAX.
        long long delta = static_cast<long long>(last) - current;
        if (delta > 0) {
            list.m_nMotionPosition = list.m_nFirstPosition;
            delta = std::min<long long>(delta, limit);
        } else {
            list.m_nMotionPosition = list.m_nFirstPosition + list.GetChildrenCount() - 1;
            delta = std::max<long long>(delta, -limit);
        }
        const bool atEdge = list.TrackMotionScroll(static_cast<int>(delta));
        // The scroller is asked again because the scrolling just done may have ended it.
        const bool stillRunning = running && !m_overScroller.IsFinished();
        // Hitting an edge while still in motion becomes an over-fling; otherwise the fling ends.
        // Only a step that goes on records the current position as the base of the next delta.
        if (atEdge && delta != 0) {
            if (stillRunning)
                EdgeReached(static_cast<int>(delta));
            else
                EndFling();
        } else if (!atEdge && stillRunning) {
            if (IsVertical())
                m_nLastFlingY = current;
            else
                m_nLastFlingX = current;
            m_bFramePending = true;
        } else {
            EndFling();
        }
        return;
    }
    default:
        EndFling();
        return;
    }
}

void CListView::CFlinger::FlywheelCheck()
{
    CListView& list = *m_pOwner;
    CVelocityTracker& tracker = list.m_velocityTracker;
    tracker.ComputeCurrentVelocity(-1, 1000, static_cast<float>(MAX_FLING_VELOCITY));
    const float velocity = IsVertical() ? tracker.GetYVelocity(-1) : tracker.GetXVelocity(-1);
    const bool axisVertical = IsVertical();
    // The scroller runs against the finger's direction, hence the negated velocity. A finger still
    // moving fast the same way keeps the fling alive for another wait.
    if (std::fabs(velocity) >= static_cast<float>(MIN_FLING_VELOCITY) &&
        m_overScroller.IsScrollingInDirection(axisVertical ? 0.0f : -velocity, axisVertical ? -velocity : 0.0f)) {
        m_llFlywheelTime = Now();
        m_bFlywheelPending = true;
        return;
    }
    // EndFling sets the mode to rest, so the scroll mode for the finger still down has to be set
    // after it.
    EndFling();
    list.m_nTouchMode = TOUCH_MODE_SCROLL;
    list.ApplyScrollbarVisibility();
}

} // namespace libzarn
