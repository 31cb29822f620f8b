// The list view's pointer, wheel and key input, the touch-mode machine and the per-frame work.
#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/app/IDevice.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/listview/CFlinger.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Reads one scalar from the message. A message that is not a map, a missing key, a nested vector
// or map, and a NONE value all give the fallback, so a click without "xstage" is handled as x = 0.
int IntOf(const CKtvVariant& message, const char* key, int fallback = 0)
{
    const CKtvVariant* value = message.GetType() == VariantType::MAP ? message.GetFromMap(key) : nullptr;
    if (!value || value->GetType() == VariantType::VECTOR || value->GetType() == VariantType::MAP ||
        value->GetType() == VariantType::NONE)
        return fallback;
    return value->AsInt();
}

// Same rules as IntOf, with false in place of the fallback.
bool BoolOf(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* value = message.GetType() == VariantType::MAP ? message.GetFromMap(key) : nullptr;
    if (!value || value->GetType() == VariantType::VECTOR || value->GetType() == VariantType::MAP ||
        value->GetType() == VariantType::NONE)
        return false;
    return value->AsBool();
}

// Limits a 64-bit distance to plus or minus 2^29 (536,870,912) before it is narrowed. The sum of
// two such values still fits an int.
int Saturate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -(1LL << 29), 1LL << 29));
}

} // namespace

// Takes a data position and turns it into a child index: with m_nFirstPosition at 10, position 12
// is child 2. Nothing happens when ChildAt yields no child for it.
void CListView::SetPressedChild(int position, bool pressed)
{
    if (IDisplayObject* child = ChildAt(position - m_nFirstPosition))
        child->SetPressedState(pressed);
}

// A press is offered to three takers in order: the list's own scroll bar, a running over-fling,
// then the item under the pointer. The mode it leaves in m_nTouchMode decides what OnMouseMove and
// OnLClickEnd do with the rest of the gesture.
bool CListView::OnLClick(const CKtvVariant& message)
{
    if (!GetVisible() || !GetEnabled() || !GetTouchable())
        return CLayoutBase::OnLClick(message);
    const int x = IntOf(message, "xstage");
    const int y = IntOf(message, "ystage");
    CStageLockScope lock(m_pStage);
    if (GetFocusable())
        SetFocusedState(true);
    // The bar goes first because it lies over the items. Its edges count as hits, and
    // m_bScrollBarDrag then routes the later moves and the release to the bar instead of the list.
    if (m_spOwnScrollBar && m_spOwnScrollBar->GetVisible() && m_spOwnScrollBar->GetEnabled()) {
        TRect<int> bounds;
        m_spOwnScrollBar->GetBounds(nullptr, bounds);
        if (x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom) {
            m_bScrollBarDrag = true;
            if (m_upFlinger)
                m_upFlinger->EndFling();
            // The stage lock taken here is given up before the message is passed on, so the next
            // handler does not run under it.
            lock.Release();
            CDisplayObject* bar = AsDisplayObject(m_spOwnScrollBar.get());
            return bar ? bar->OnLClick(message) : false;
        }
    }
    // Catching an over-fling records no pressed item. The mode becomes OVERSCROLL, so the release
    // reaches the branch of OnLClickEnd that springs back or over-flings again.
    if (m_nTouchMode == TOUCH_MODE_OVERFLING) {
        if (m_upFlinger)
            m_upFlinger->EndFling();
        m_nTouchMode = TOUCH_MODE_OVERSCROLL;
        m_nPressX = x;
        m_nPressY = y;
    } else {
        int position = ConvertPointToPosition(x, y);
        // While a data change waits for its layout, the children still stand for the old data, so
        // the press starts neither DOWN nor a caught scroll.
        if (!m_bDataChanged) {
            // A press on a running fling goes straight to SCROLL without waiting for the touch
            // slop. No slop was used up, so the correction is 0.
            if (m_nTouchMode == TOUCH_MODE_FLING) {
                m_nTouchMode = TOUCH_MODE_SCROLL;
                m_nMotionCorrection = 0;
                const TPoint<int> local = GlobalCoordinatesToLocal(TPoint<int>(x, y));
                position = FindMotionRow(IsVertical() ? local.y : local.x);
                if (m_upFlinger)
                    m_upFlinger->FlywheelTouch();
            } else if (position >= 0) {
                m_nTouchMode = TOUCH_MODE_DOWN;
            }
        }
        m_nPressX = x;
        m_nPressY = y;
        m_nMotionPosition = position;
        // The id lets PressedItemPosition find the item again if the data moves before the
        // release. Without stable ids the marker is stored and the bare position is trusted.
        m_nMotionId = m_spDataProvider && m_spDataProvider->HasStableIds() ? GetItemIdAtPosition(position)
                                                                           : INVALID_ROW_ID;
        // The marker makes the first scroll step of this gesture measure from the press point plus
        // the correction, not from where an earlier gesture ended.
        m_nLastMotionX = INVALID_ROW_ID;
        m_nLastMotionY = INVALID_ROW_ID;
        // On a desktop device a press on an item shows at once: DOWN becomes TAP and both the item
        // and the list look pressed. On other devices the mode stays DOWN and no pressed state is
        // set here.
        if (m_nDeviceType == IDevice::DEVICE_TYPE_DESKTOP) {
            if (m_nTouchMode == TOUCH_MODE_DOWN) {
                m_nTouchMode = TOUCH_MODE_TAP;
                if (IDisplayObject* child = ChildAt(position - m_nFirstPosition)) {
                    child->SetPressedState(true);
                    SetPressedState(true);
                }
            } else if (m_bDataChanged) {
                m_nTouchMode = TOUCH_MODE_DONE_WAITING;
            }
        }
    }
    // The tracker is emptied first, so that the release velocity comes from this gesture's samples
    // alone.
    if (m_upFlinger) {
        m_velocityTracker.Clear();
        m_velocityTracker.AddMovementAtNow(0, x, y);
    }
    ApplyScrollbarVisibility();
    lock.Release();
    return CLayoutBase::OnLClick(message);
}

// Turns a press into a scroll once the pointer is further from the press point than the touch
// slop; a distance equal to the slop is not enough. The signed correction keeps the slop itself
// from being scrolled. Pressed at 100 with slop 10, a move to 115 stores 10 and scrolls by 115 -
// 110 = 5, so the content does not jump.
bool CListView::StartVerticalScrollIfNeeded(int /*x*/, int y)
{
    const long long distance = static_cast<long long>(y) - m_nPressY;
    if (std::llabs(distance) <= m_nListTouchSlop)
        return false;
    m_nTouchMode = TOUCH_MODE_SCROLL;
    m_nMotionCorrection = distance >= 1 ? m_nListTouchSlop : -m_nListTouchSlop;
    SetPressedState(false);
    SetPressedChild(m_nMotionPosition, false);
    ReportScrollModeChange(SCROLL_MODE_TOUCH_SCROLL);
    // The mode must already be SCROLL here, since the callee returns at once in any other mode.
    // The call scrolls the part of this same move that lies beyond the slop.
    VerticalScrollIfNeeded(0, y);
    return true;
}

// The same steps as StartVerticalScrollIfNeeded, taken on x and m_nPressX.
bool CListView::StartHorizontalScrollIfNeeded(int x, int /*y*/)
{
    const long long distance = static_cast<long long>(x) - m_nPressX;
    if (std::llabs(distance) <= m_nListTouchSlop)
        return false;
    m_nTouchMode = TOUCH_MODE_SCROLL;
    m_nMotionCorrection = distance >= 1 ? m_nListTouchSlop : -m_nListTouchSlop;
    SetPressedState(false);
    SetPressedChild(m_nMotionPosition, false);
    ReportScrollModeChange(SCROLL_MODE_TOUCH_SCROLL);
    HorizontalScrollIfNeeded(x, 0);
    return true;
}

// Scrolls by the distance since the last step. The first step of a gesture has no last value and
// starts from the press point plus the correction; after that m_nLastMotionY serves. Following a
// step at 115, a move to 122 scrolls by 7, and a repeated 122 does nothing.
void CListView::VerticalScrollIfNeeded(int /*x*/, int y)
{
    if (m_nTouchMode != TOUCH_MODE_SCROLL)
        return;
    const long long previous =
        m_nLastMotionY != INVALID_ROW_ID ? m_nLastMotionY : static_cast<long long>(m_nPressY) + m_nMotionCorrection;
    if (y == m_nLastMotionY)
        return;
    m_nPressY = y;
    m_nLastMotionY = y;
    ScrollListViewItemsBy(Saturate(y - previous), false, true);
}

// Horizontal counterpart of VerticalScrollIfNeeded, with its own last value in m_nLastMotionX.
void CListView::HorizontalScrollIfNeeded(int x, int /*y*/)
{
    if (m_nTouchMode != TOUCH_MODE_SCROLL)
        return;
    const long long previous =
        m_nLastMotionX != INVALID_ROW_ID ? m_nLastMotionX : static_cast<long long>(m_nPressX) + m_nMotionCorrection;
    if (x == m_nLastMotionX)
        return;
    m_nPressX = x;
    m_nLastMotionX = x;
    ScrollListViewItemsBy(Saturate(x - previous), false, true);
}

bool CListView::OnMouseMove(const CKtvVariant& message)
{
    if (!GetVisible() || !GetTouchable() || !GetEnabled())
        return CLayoutBase::OnMouseMove(message);
    CStageLockScope lock(m_pStage);
    // Moves of a bar drag are not passed on directly. One slot keeps the newest, and UpdateFrame
    // hands it to the bar, so five moves between two frames cost one update of the bar.
    if (m_bScrollBarDrag) {
        if (m_spOwnScrollBar && m_spOwnScrollBar->GetVisible() && m_spOwnScrollBar->GetEnabled()) {
            if (m_vecPendingScrollBarMoves.empty())
                m_vecPendingScrollBarMoves.push_back(message);
            else
                m_vecPendingScrollBarMoves.front() = message;
            Invalidate(true);
            return true;
        }
        // The bar was hidden, disabled or removed during the drag. The drag ends, and this move is
        // handled like any other.
        m_bScrollBarDrag = false;
    }
    if (m_nTouchMode == TOUCH_MODE_REST) {
        lock.Release();
        return CLayoutBase::OnMouseMove(message);
    }
    const int x = IntOf(message, "xstage");
    const int y = IntOf(message, "ystage");
    // The list is laid out for the new data first, so that the child positions used below match
    // what is shown.
    if (m_bDataChanged)
        LayoutChildren();
    if (m_upFlinger)
        m_velocityTracker.AddMovementAtNow(0, x, y);
    switch (m_nTouchMode) {
    case TOUCH_MODE_DOWN:
    case TOUCH_MODE_TAP:
    case TOUCH_MODE_DONE_WAITING: {
        // The move that starts the scroll is consumed here and does not reach the base class.
        if (IsVertical() ? StartVerticalScrollIfNeeded(x, y) : StartHorizontalScrollIfNeeded(x, y))
            return true;
        const TPoint<int> local = GlobalCoordinatesToLocal(TPoint<int>(x, y));
        // The pointer left the list without starting a scroll, for example sideways out of a
        // vertical list. The highlight goes, and DONE_WAITING keeps the release from clicking,
        // because OnLClickEnd clicks for DOWN and TAP alone.
        if (!IsPointInsideObject(local.x, local.y, m_nListTouchSlop)) {
            SetPressedState(false);
            SetPressedChild(m_nMotionPosition, false);
            m_nTouchMode = TOUCH_MODE_DONE_WAITING;
        }
        break;
    }
    case TOUCH_MODE_SCROLL:
    case TOUCH_MODE_OVERSCROLL:
        if (IsVertical())
            VerticalScrollIfNeeded(x, y);
        else
            HorizontalScrollIfNeeded(x, y);
        break;
    default:
        break;
    }
    ApplyScrollbarVisibility();
    lock.Release();
    return CLayoutBase::OnMouseMove(message);
}

// Ends the gesture according to the mode the press and the moves left behind: a click for a press
// that stayed in place, a fling or a stop for a scroll, a spring-back or over-fling for an
// overscroll.
bool CListView::OnLClickEnd(const CKtvVariant& message)
{
    const int x = IntOf(message, "xstage");
    const int y = IntOf(message, "ystage");
    CStageLockScope lock(m_pStage);
    if (m_bScrollBarDrag) {
        m_bScrollBarDrag = false;
        if (m_spOwnScrollBar && m_spOwnScrollBar->GetVisible() && m_spOwnScrollBar->GetEnabled()) {
            lock.Release();
            CDisplayObject* bar = AsDisplayObject(m_spOwnScrollBar.get());
            return bar ? bar->OnLClickEnd(message) : false;
        }
    }
    switch (m_nTouchMode) {
    case TOUCH_MODE_DOWN:
    case TOUCH_MODE_TAP:
    case TOUCH_MODE_DONE_WAITING: {
        const int mode = m_nTouchMode;
        // Data that changed under the pointer since the press are laid out first, so that the release acts on the
        // item the player pressed, wherever it stands now, and never on another that took its place.
        if (m_bDataChanged)
            LayoutChildren();
        const int motion = PressedItemPosition();
        // The item moved in the data, so the highlight is also taken off the child that now stands
        // at the old position.
        if (motion != m_nMotionPosition)
            SetPressedChild(m_nMotionPosition, false);
        // An item that was removed since the press gives INVALID_POSITION and so no child: nothing
        // is selected or clicked.
        if (IDisplayObject* child = motion >= 0 ? ChildAt(motion - m_nFirstPosition) : nullptr) {
            if (mode != TOUCH_MODE_DOWN)
                child->SetPressedState(false);
            TRect<int> bounds;
            GetBounds(nullptr, bounds);
            // Testing the cross axis is enough, because travel along the scroll axis beyond the
            // slop has already become a scroll. A release exactly on an edge counts as outside.
            const bool inside = IsVertical() ? (bounds.left < x && x < bounds.right)
                                             : (bounds.top < y && y < bounds.bottom);
            if (inside) {
                m_nResurrectPosition = motion;
                if (mode == TOUCH_MODE_DOWN || mode == TOUCH_MODE_TAP) {
                    // The next layout puts the selected item at the start it has now, so that
                    // selecting it does not make the list jump.
                    m_nLayoutMode = LAYOUT_SPECIFIC;
                    if (IsVertical())
                        m_nSpecificTop = StartOf(child);
                    else
                        m_nSpecificLeft = StartOf(child);
                    // The flag can still be set here, since LayoutChildren returns early while a
                    // layout pass is running. In that case there is no selection and no click.
                    if (!m_bDataChanged && m_spDataProvider && m_spDataProvider->IsEnabled(motion)) {
                        // REST comes before the layout and the event. SetupChild works out the
                        // pressed state from the touch mode and would otherwise draw the item
                        // pressed again.
                        m_nTouchMode = TOUCH_MODE_REST;
                        if (motion != GetSelectedItemPosition()) {
                            // Both positions are set, because the layout pass takes its selection
                            // from the next-selected one. The click event fires after that layout,
                            // so a listener finds the new selection in place.
                            SetSelectedPositionInt(motion);
                            SetNextSelectedPositionInt(motion);
                            LayoutChildren();
                        }
                        CKtvVariant click;
                        click.Reset(VariantType::MAP);
                        click.AddToMap("x", CKtvVariant(x));
                        click.AddToMap("y", CKtvVariant(y));
                        FireEventOnSelectedClicked(click);
                    }
                }
            }
        }
        m_nTouchMode = TOUCH_MODE_REST;
        break;
    }
    case TOUCH_MODE_SCROLL: {
        const int children = GetChildrenCount();
        if (children == 0) {
            m_nTouchMode = TOUCH_MODE_REST;
            ReportScrollModeChange(SCROLL_MODE_IDLE);
            break;
        }
        const int firstStart = StartOf(ChildAt(0));
        const int lastEnd = EndOf(ChildAt(children - 1));
        const int extent = ListExtent();
        const bool lastShown = static_cast<long long>(m_nFirstPosition) + children >= m_nItemCount;
        if (m_nFirstPosition == 0 && firstStart >= 0 && !lastShown && lastEnd <= 0) {
            m_nTouchMode = TOUCH_MODE_REST;
            ReportScrollModeChange(SCROLL_MODE_IDLE);
            break;
        }
        m_velocityTracker.ComputeCurrentVelocity(-1, 1000, static_cast<float>(MAX_FLING_VELOCITY));
        const float axis = IsVertical() ? m_velocityTracker.GetYVelocity(-1) : m_velocityTracker.GetXVelocity(-1);
        // A velocity that is not finite counts as 0, and the limit of 1.0e9 keeps the cast within
        // the range of an int.
        const int velocity = std::isfinite(axis) ? static_cast<int>(std::clamp(axis, -1.0e9f, 1.0e9f)) : 0;
        if ((velocity >= -MIN_FLING_VELOCITY && velocity <= MIN_FLING_VELOCITY) ||
            (m_nFirstPosition == 0 && firstStart == -m_nOverscrollDistance) ||
            (lastShown && lastEnd == extent + m_nOverscrollDistance)) {
            m_nTouchMode = TOUCH_MODE_REST;
            ReportScrollModeChange(SCROLL_MODE_IDLE);
            if (m_upFlinger)
                m_upFlinger->EndFling();
        } else if (m_upFlinger) {
            ReportScrollModeChange(SCROLL_MODE_FLING);
            // The sign is turned round for the flinger: a pointer velocity of -800 starts it with
            // 800.
            m_upFlinger->Start(-velocity);
        } else {
            m_nTouchMode = TOUCH_MODE_REST;
            ReportScrollModeChange(SCROLL_MODE_IDLE);
        }
        break;
    }
    case TOUCH_MODE_OVERSCROLL:
        if (m_upFlinger) {
            m_velocityTracker.ComputeCurrentVelocity(-1, 1000, static_cast<float>(MAX_FLING_VELOCITY));
            const float axis =
                IsVertical() ? m_velocityTracker.GetYVelocity(-1) : m_velocityTracker.GetXVelocity(-1);
            const int velocity = std::isfinite(axis) ? static_cast<int>(std::clamp(axis, -1.0e9f, 1.0e9f)) : 0;
            ReportScrollModeChange(SCROLL_MODE_FLING);
            // A slow release, the limits included, goes straight back to the edge; a faster one
            // first runs on as an over-fling.
            if (velocity >= -MIN_FLING_VELOCITY && velocity <= MIN_FLING_VELOCITY)
                m_upFlinger->StartSpringback();
            else
                m_upFlinger->StartOverfling(-velocity);
        }
        break;
    default:
        break;
    }
    ApplyScrollbarVisibility();
    SetPressedState(false);
    if (m_upFlinger)
        m_velocityTracker.Clear();
    Invalidate(true);
    lock.Release();
    return CLayoutBase::OnLClickEnd(message);
}

// The scan over the whole data runs just when the recorded position no longer holds the recorded
// id. If id 70 was pressed at position 3 and two items were inserted above it, the result is 5. If
// the id is gone, it is INVALID_POSITION.
int CListView::PressedItemPosition()
{
    if (m_nMotionId == INVALID_ROW_ID || m_nMotionPosition < 0 ||
        GetItemIdAtPosition(m_nMotionPosition) == m_nMotionId)
        return m_nMotionPosition;
    for (int position = 0; position < m_nItemCount; ++position) {
        if (GetItemIdAtPosition(position) == m_nMotionId)
            return position;
    }
    return INVALID_POSITION;
}

bool CListView::OnLClickCancel(const CKtvVariant& message)
{
    {
        CStageLockScope lock(m_pStage);
        if (m_nTouchMode == TOUCH_MODE_OVERFLING) {
            // The over-fling runs on.
        } else if (m_nTouchMode == TOUCH_MODE_OVERSCROLL) {
            // The touch mode is left to the flinger here, since the list still has to travel back
            // to its edge.
            if (m_upFlinger)
                m_upFlinger->StartSpringback();
        } else {
            m_nTouchMode = TOUCH_MODE_REST;
            SetPressedChild(m_nMotionPosition, false);
            ApplyScrollbarVisibility();
            SetPressedState(false);
            m_velocityTracker.Clear();
            ReportScrollModeChange(SCROLL_MODE_IDLE);
            // The layout that the gesture may have held up is asked for now.
            if (m_bDataChanged)
                RequestLayout();
        }
        Invalidate(true);
    }
    return CLayoutBase::OnLClickCancel(message);
}

// While a press is held, this counts as a move and may start a scroll. In other modes the gesture
// is dropped to REST.
bool CListView::OnMouseOver(const CKtvVariant& message)
{
    if (m_nTouchMode == TOUCH_MODE_DOWN || m_nTouchMode == TOUCH_MODE_TAP)
        return OnMouseMove(message);
    m_nTouchMode = TOUCH_MODE_REST;
    SetPressedState(false);
    ApplyScrollbarVisibility();
    Invalidate(true);
    return CLayoutBase::OnMouseOver(message);
}

bool CListView::OnMouseLeave(const CKtvVariant& message)
{
    if (m_upFlinger) {
        m_velocityTracker.Clear();
        m_upFlinger->EndFling();
    }
    ReportScrollModeChange(SCROLL_MODE_IDLE);
    if (m_bDataChanged)
        RequestLayout();
    return CLayoutBase::OnMouseLeave(message);
}

bool CListView::OnLDblClick(const CKtvVariant& message)
{
    if (m_upFlinger)
        m_velocityTracker.Clear();
    return CLayoutBase::OnLDblClick(message);
}

// One step is the first shown child's extent plus a divider. Without children it is 0, so callers
// that multiply by it or pass it on move nothing.
int CListView::ItemStepForKeys() const
{
    IDisplayObject* first = ChildAt(0);
    return first ? ExtentOf(first) + DividerExtent() : 0;
}

// A vertical list consumes the wheel even when it has no children; a horizontal one leaves it to
// the base class. The product is formed in 64 bits: delta 3 with a step of 52 scrolls by 156.
bool CListView::OnMouseWheel(const CKtvVariant& message)
{
    if (!IsVertical())
        return CLayoutBase::OnMouseWheel(message);
    const long long delta = IntOf(message, "delta");
    if (GetChildrenCount() > 0)
        ScrollListViewItemsBy(Saturate(delta * ItemStepForKeys()), true, true);
    return true;
}

bool CListView::OnKeyDown(const CKtvVariant& message)
{
    // An empty list leaves the key unhandled, while shift or cmd with a filled list consumes it
    // without effect.
    if (m_nItemCount <= 0)
        return false;
    if (BoolOf(message, "shift") || BoolOf(message, "cmd"))
        return true;
    CStageLockScope lock(m_pStage);
    const int children = GetChildrenCount();
    const int step = ItemStepForKeys();
    // The low byte alone is compared, so 289 (0x121) acts like 33.
    switch (IntOf(message, "key") & 0xFF) {
    case 33:
        // Goes back by a page and two items more, or to item 0 when fewer than three would remain
        // above. With first position 20 and 6 children, 14 >= 3 holds and item 12 comes to the
        // top; with first position 8 the result is 0.
        if (children > 0)
            SetSelectionFromTop(m_nFirstPosition - children >= 3 ? m_nFirstPosition - children - 2 : 0, 0);
        break;
    case 34:
        // With first position 20 and 6 children, item 24 comes to the top, so the last two items
        // shown stay in view.
        if (children > 0)
            SetSelectionFromTop(m_nFirstPosition + children - 2, 0);
        break;
    case 35:
        SetSelectedItem(m_nItemCount - 1);
        UpdateScrollbarState(false);
        break;
    case 36:
        SetSelectedItem(0);
        UpdateScrollbarState(false);
        break;
    case 37:
        // A positive step moves the content the way a pointer moving down or right does, towards
        // earlier items; the negative steps below go towards later ones.
        if (!IsVertical() && children > 0)
            ScrollListViewItemsBy(step, true, true);
        break;
    case 38:
        if (IsVertical() && children > 0)
            ScrollListViewItemsBy(step, true, true);
        break;
    case 39:
        if (!IsVertical() && children > 0)
            ScrollListViewItemsBy(-step, true, true);
        break;
    case 40:
        if (IsVertical() && children > 0)
            ScrollListViewItemsBy(-step, true, true);
        break;
    default:
        break;
    }
    return true;
}

void CListView::UpdateFrame(long long elapsedMs)
{
    CLayoutBase::UpdateFrame(elapsedMs);
    if (m_upFlinger)
        m_upFlinger->UpdateFrame();
    // The recycle bin is tidied once a frame, after the fling has made its step.
    m_upRecycleBin->PruneScrapItems();
    m_upRecycleBin->RemoveSkippedScrap();
    if (!m_vecPendingScrollBarMoves.empty()) {
        // The move is copied and the slot emptied before the bar handles it, so a move stored
        // during that call is kept for the next frame.
        const CKtvVariant move = m_vecPendingScrollBarMoves.front();
        m_vecPendingScrollBarMoves.clear();
        if (CDisplayObject* bar = AsDisplayObject(m_spOwnScrollBar.get()))
            bar->OnMouseMove(move);
    }
}

} // namespace libzarn
