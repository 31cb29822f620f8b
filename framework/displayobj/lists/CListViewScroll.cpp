// The list view's scroll routine (shift, recycle, refill, far jumps) and its scroll-bar binding.
#include <algorithm>
#include <climits>

#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CListViewLayoutParams.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"

namespace libzarn {

namespace {

// Scroll distances are kept well inside the int range so that coordinates plus a distance cannot overflow.
constexpr long long kMaxScrollDelta = 1LL << 29;

// The distance arrives in 64 bits because callers multiply positions by pixel sizes; it has to be
// clamped before the cast, or it could wrap. With the first position at 3,000,000, items of 400
// pixels and a bar moved to 0, the distance of 1,200,000,000 becomes 536,870,912.
int ClampDelta(long long delta)
{
    return static_cast<int>(std::clamp(delta, -kMaxScrollDelta, kMaxScrollDelta));
}

} // namespace

// The coordinate is the new item's start edge, which the true passed to SetupChild tells. A null
// result means ObtainView gave no item, and FillAfterLastChild ends its loop on it.
IDisplayObject* CListView::AddItemBelowAt(int position, int top)
{
    bool recycled = false;
    std::shared_ptr<IDisplayObject> item = ObtainView(position, recycled);
    if (!item)
        return nullptr;
    return SetupChild(std::move(item), position, top, true, position == m_nNextSelectedPosition, recycled);
}

// Here the coordinate is the new item's end edge. m_nFirstPosition is not touched, so a caller
// that puts an item in front must lower it after a non-null result, as FillBeforeFirstChild does.
IDisplayObject* CListView::AddItemAboveAt(int position, int bottom)
{
    bool recycled = false;
    std::shared_ptr<IDisplayObject> item = ObtainView(position, recycled);
    if (!item)
        return nullptr;
    return SetupChild(std::move(item), position, bottom, false, position == m_nNextSelectedPosition, recycled);
}

// Both indices are inclusive. The walk goes from the back, so a removal does not shift the
// children still to be visited. Callers change m_nFirstPosition only afterwards, since the
// position filed with the scrap is m_nFirstPosition + i.
void CListView::ScrapChildrenFrom(int firstIndex, int lastIndex)
{
    for (int i = lastIndex; i >= firstIndex; --i) {
        if (ChildAt(i)) {
            // This copy of the pointer keeps the item alive between its removal from the child
            // list and its hand-over to the bin.
            std::shared_ptr<IDisplayObject> item = m_vecChildren[static_cast<size_t>(i)];
            RemoveChildAt(static_cast<size_t>(i), false);
            m_upRecycleBin->AddScrapItem(item, m_nFirstPosition + i);
        }
    }
}

// Adds earlier items until the first one starts at or before 0. With a divider of 10, items of 30
// and the first child at 50, new items start at 10 and then at -30, where the loop ends.
void CListView::FillBeforeFirstChild()
{
    const int divider = DividerExtent();
    while (m_nFirstPosition > 0 && CanAddChild()) {
        IDisplayObject* first = ChildAt(0);
        if (!first || StartOf(first) <= 0)
            break;
        if (!AddItemAboveAt(m_nFirstPosition - 1, StartOf(first) - divider))
            break;
        // Lowered only once the item is in, so after a failed add the value still names the
        // position of child 0.
        --m_nFirstPosition;
    }
}

// The child count and the last child are read anew in each round because every add changes both.
// m_nFirstPosition stays as it is: items appended at the end do not alter which position child 0
// shows.
void CListView::FillAfterLastChild()
{
    const int divider = DividerExtent();
    const int extent = ListExtent();
    while (CanAddChild()) {
        const int children = GetChildrenCount();
        IDisplayObject* last = ChildAt(children - 1);
        if (!last || EndOf(last) >= extent || static_cast<long long>(m_nFirstPosition) + children >= m_nItemCount)
            break;
        if (!AddItemBelowAt(m_nFirstPosition + children, EndOf(last) + divider))
            break;
    }
}

// A positive delta moves the items towards the end and brings in earlier positions, a negative one
// does the opposite. With align set, an item cut by the edge is lined up with it; update pushes
// the new state to the scroll bar.
void CListView::ScrollListViewItemsBy(int delta, bool align, bool update)
{
    CStageLockScope lock(m_pStage);
    const int children = GetChildrenCount();
    if (children == 0)
        return;
    IDisplayObject* first = ChildAt(0);
    IDisplayObject* last = ChildAt(children - 1);
    // Item 0 already stands at or past the start, so there is nothing earlier to bring in. A delta
    // of 0 passes both checks unless the test below applies to negative values, and takes the
    // forward branch, which still refills and closes gaps.
    if (delta >= 1 && m_nFirstPosition == 0 && StartOf(first) >= 0)
        return;
    if (delta < 0 && static_cast<long long>(m_nFirstPosition) + children >= m_nItemCount &&
        EndOf(last) <= ListExtent())
        return;
    // Plain stores: the flag only stops invalidations climbing (a tween's on the render thread among them), and the
    // list invalidates itself once at the end. A sequentially consistent store is a locked exchange on every step.
    m_bBlocking.store(true, std::memory_order_relaxed);
    if (IsVertical())
        ScrollVertically(delta, align);
    else
        ScrollHorizontally(delta, align);
    // The page and current values are computed from the children, so the bar can only be refreshed
    // after they have moved.
    if (update)
        UpdateScrollbarState(false);
    m_bBlocking.store(false, std::memory_order_release);
    // The children's own invalidations stopped at the list while it was blocking.
    Invalidate(true);
}

// Children that leave are scrapped before the fills run, so they are in the recycle bin when
// ObtainView is asked for new items. Scrapping first also means OffsetChildren moves only the
// survivors.
void CListView::ScrollVertically(int delta, bool align)
{
    const int extent = ListExtent();
    const int divider = DividerExtent();
    if (delta >= 0) {
        const int children = GetChildrenCount();
        // The first child pushed beyond the end. Children stand in order, so those beyond are a run at the end:
        // searched from the end, a step usually reads one or two children instead of all of them.
        int found = -1;
        // The sum is made in 64 bits. A child that would start exactly at the extent is kept, as
        // the comparison is strict.
        for (int i = children - 1; i >= 0 && static_cast<long long>(StartOf(ChildAt(i))) + delta > extent; --i)
            found = i;
        // Start and extent are taken now because with found at 0 the next step removes every
        // child, leaving nothing to measure.
        const long long gone = found == 0 ? StartOf(ChildAt(0)) + static_cast<long long>(delta) : 0;
        const int goneExtent = found == 0 ? ExtentOf(ChildAt(0)) : 0;
        if (found >= 0)
            ScrapChildrenFrom(found, children - 1);
        if (found != 0) {
            OffsetChildren(delta);
        } else {
            // Every item left the view: the new first position follows from the item step, without creating the
            // items in between. Items without extent and without divider have no step and jump nowhere.
            const long long step = static_cast<long long>(goneExtent) + divider;
            long long top = 0;
            if (step > 0) {
                // Example with extent 100, step 40, first position 20 and gone 330: q is 230 / 40
                // = 5 and top is 130, still beyond the end, so q becomes 6 and top 90. Position 14
                // is then placed at 90.
                long long q = (gone - extent) / step;
                top = gone - q * step;
                if (top > extent) {
                    ++q;
                    top -= step;
                }
                // A jump past the beginning ends at position 0; the alignment after the fill then
                // pulls that item back to the start.
                m_nFirstPosition = static_cast<int>(std::max<long long>(0, m_nFirstPosition - q));
            }
            AddItemBelowAt(m_nFirstPosition, static_cast<int>(top));
        }
        // Once this fill has run, a head still below 0 pixels from the start means no earlier item
        // could be added, and the gap is closed by moving everything back. A partly hidden head,
        // say at -10, is moved only when align is set.
        FillBeforeFirstChild();
        if (IDisplayObject* head = ChildAt(0)) {
            const int t = StartOf(head);
            if (t > 0 || (align && t != 0 && EndOf(head) > 0))
                OffsetChildren(-t);
        }
        // This comes last because pulling the head back to the start can open space at the end.
        FillAfterLastChild();
        return;
    }
    const int children = GetChildrenCount();
    // The last child pushed before the start: those are a run at the beginning, searched from the first child.
    int found = -1;
    // The divider counts as part of the item: a child goes only when its trailing divider has
    // passed the start too. Ending exactly on 0 keeps it.
    for (int j = 0; j < children && static_cast<long long>(EndOf(ChildAt(j))) + delta + divider < 0; ++j)
        found = j;
    // Only part of the children leave. With found at 1, children 0 and 1 are scrapped and the
    // first position grows by 2, which keeps it in step with the new child 0.
    if (found >= 0 && found != children - 1) {
        ScrapChildrenFrom(0, found);
        m_nFirstPosition += found + 1;
        OffsetChildren(delta);
    } else if (found < 0) {
        OffsetChildren(delta);
    } else {
        IDisplayObject* lastChild = ChildAt(children - 1);
        const long long v = static_cast<long long>(EndOf(lastChild)) + delta + divider;
        const long long step = static_cast<long long>(ExtentOf(lastChild)) + divider;
        // The last child's end and extent had to be read before this call, since it empties the
        // list.
        ScrapChildrenFrom(0, children - 1);
        const long long firstAfter = static_cast<long long>(m_nFirstPosition) + children;
        long long top = 0;
        long long position = firstAfter;
        if (step > 0) {
            long long t = -(v / step);
            long long o = v + t * step;
            if (o < 0 && firstAfter + children + t < m_nItemCount - 1) {
                ++t;
                o += step;
            }
            position = firstAfter + t;
            top = o - step;
        }
        // The inner max keeps the upper bound from falling below the lower one when there are no
        // items, which std::clamp requires.
        m_nFirstPosition = static_cast<int>(std::clamp<long long>(position, 0, std::max(0, m_nItemCount - 1)));
        AddItemBelowAt(m_nFirstPosition, static_cast<int>(top));
    }
    FillAfterLastChild();
    const int count = GetChildrenCount();
    if (IDisplayObject* tail = ChildAt(count - 1)) {
        const int b = EndOf(tail);
        const bool lastShown = static_cast<long long>(m_nFirstPosition) + count >= m_nItemCount;
        // An end short of the extent is moved out to it. A tail across the edge, such as 80 to 130
        // with extent 100, is shifted by -30 if align is set or it is the last item.
        if (b < extent || ((align || lastShown) && b > extent && StartOf(tail) < extent))
            OffsetChildren(extent - b);
    }
    // Moving the tail to the end can shift the children away from the start, so the front is
    // filled after it.
    FillBeforeFirstChild();
    // Items rebound on the way may be shorter than the ones they replaced: lining the last one up with the end
    // can then leave the first item below the start.
    CorrectTooLow(GetChildrenCount());
}

// Unlike the vertical routine, this one moves the children first and scraps last, and it computes
// no jump: items passed on the way are created one after another as far as CanAddChild permits.
void CListView::ScrollHorizontally(int delta, bool align)
{
    const int extent = ListExtent();
    OffsetChildren(delta);
    if (delta >= 0) {
        FillBeforeFirstChild();
        if (IDisplayObject* head = ChildAt(0)) {
            const int l = StartOf(head);
            if (l > 0 || (align && l < 0 && EndOf(head) > 0))
                OffsetChildren(-l);
        }
        for (int i = GetChildrenCount() - 1; i >= 0; --i) {
            if (StartOf(ChildAt(i)) > extent)
                ScrapChildrenFrom(i, i);
        }
        return;
    }
    FillAfterLastChild();
    const int count = GetChildrenCount();
    if (IDisplayObject* tail = ChildAt(count - 1)) {
        const int r = EndOf(tail);
        if (r < extent || (align && r > extent && StartOf(tail) < extent))
            OffsetChildren(extent - r);
    }
    // Removal of child 0 and the raised first position belong together; otherwise all the later
    // position arithmetic would be off by one.
    while (GetChildrenCount() > 0 && EndOf(ChildAt(0)) < 0) {
        ScrapChildrenFrom(0, 0);
        ++m_nFirstPosition;
    }
    CorrectTooLow(GetChildrenCount());
}

// Returns true when the list is empty or a non-zero movement meets an end of the list, and false
// when it scrolled or had nothing to move.
bool CListView::TrackMotionScroll(int delta)
{
    const int children = GetChildrenCount();
    if (children == 0)
        return true;
    const int padding =
        IsVertical() ? GetPaddingTop() + GetPaddingBottom() : GetPaddingLeft() + GetPaddingRight();
    // One call moves less than the visible length: extent 400 with 20 of padding permits 379
    // pixels either way. The max keeps the clamp bounds in order when padding exceeds the extent.
    const int limit = std::max(0, ListExtent() - padding - 1);
    delta = std::clamp(delta, -limit, limit);
    const int firstStart = StartOf(ChildAt(0));
    const int lastEnd = EndOf(ChildAt(children - 1));
    const bool atTop = m_nFirstPosition == 0 && firstStart >= 0 && delta >= 0;
    const bool atBottom = static_cast<long long>(m_nFirstPosition) + children == m_nItemCount && delta <= 0 &&
                          lastEnd <= ListExtent();
    if (atTop || atBottom)
        return delta != 0;
    ScrollListViewItemsBy(delta, false, true);
    return false;
}

// Bounds are compared in stage coordinates with both edges included, and the search starts at the
// last child, so on a shared edge the later item wins. A point on a divider gives
// INVALID_POSITION.
int CListView::ConvertPointToPosition(int xStage, int yStage)
{
    for (int i = GetChildrenCount() - 1; i >= 0; --i) {
        IDisplayObject* child = ChildAt(i);
        if (!child || !child->GetVisible())
            continue;
        TRect<int> bounds;
        child->GetBounds(nullptr, bounds);
        if (xStage >= bounds.left && xStage <= bounds.right && yStage >= bounds.top && yStage <= bounds.bottom)
            return m_nFirstPosition + i;
    }
    return INVALID_POSITION;
}

// Only the end edge is tested, so a coordinate on a divider yields the item after it and one
// before the first child yields the first. Past the last child the result is INVALID_POSITION.
int CListView::FindMotionRow(int coordinate)
{
    for (int i = 0, n = GetChildrenCount(); i < n; ++i) {
        if (EndOf(ChildAt(i)) >= coordinate)
            return m_nFirstPosition + i;
    }
    return INVALID_POSITION;
}

// Takes coordinates relative to the list. With width 100 and slop 8, x may run from -8 to 107.
bool CListView::IsPointInsideObject(int x, int y, int slop) const
{
    return x >= -slop && y >= -slop && x < GetWidth() + slop && y < GetHeight() + slop;
}

// Scroll-bar values, in hundredths of an item.

int CListView::ComputeScrollMaximumPosValue() const
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(m_nItemCount) * 100, 0, INT_MAX));
}

// Counts 100 per child and takes off the hidden shares at both ends. Five items of 40, the first
// at -10 and the last ending 10 past the extent, give 500 - 25 - 25 = 450.
int CListView::ComputeScrollPageValue()
{
    const int children = GetChildrenCount();
    if (children == 0)
        return 0;
    long long value = static_cast<long long>(children) * 100;
    IDisplayObject* first = ChildAt(0);
    IDisplayObject* last = ChildAt(children - 1);
    if (const int extent = ExtentOf(first); extent > 0)
        value += static_cast<long long>(StartOf(first)) * 100 / extent;
    if (const int extent = ExtentOf(last); extent > 0)
        value -= (static_cast<long long>(EndOf(last)) - ListExtent()) * 100 / extent;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Position 7 with its item of 40 starting at -10 gives 700 + 25 = 725. SetScrollbarPosition and
// OnScrollBarPositionChanged turn such values back into pixels.
int CListView::ComputeScrollCurrentPosValue()
{
    if (GetChildrenCount() == 0 || m_nFirstPosition < 0)
        return 0;
    IDisplayObject* first = ChildAt(0);
    const int extent = ExtentOf(first);
    if (extent <= 0)
        return 0;
    const long long value = static_cast<long long>(m_nFirstPosition) * 100 -
                            static_cast<long long>(StartOf(first)) * 100 / extent;
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

// The list's own bar takes precedence over an external one. The returned pointer carries no
// ownership.
IScrollBar* CListView::GetScrollBar()
{
    const std::shared_ptr<IDisplayObject>& bar = m_spOwnScrollBar ? m_spOwnScrollBar : m_spExternalScrollBar;
    if (!bar)
        return nullptr;
    return static_cast<IScrollBar*>(bar->QueryInterface(DISPLAY_OBJECT_INTERFACE_SCROLL_BAR));
}

int CListView::GetScrollbarPosition()
{
    IScrollBar* bar = GetScrollBar();
    return bar ? bar->GetCurrentPosition() : -1;
}

void CListView::SetScrollbarPosition(int position)
{
    IScrollBar* bar = GetScrollBar();
    if (!bar || position < 0 || position == bar->GetCurrentPosition())
        return;
    bar->SetCurrentPosition(position);
    // The bar counts hundredths of an item: the distance is converted to pixels as a user's move of the bar is.
    if (IDisplayObject* first = ChildAt(0)) {
        const long long size = ExtentOf(first);
        if (size > 0) {
            // Every item is taken to be as long as the first. At position 2 with size 40 and start
            // -10, a bar value of 350 gives 80 - 120 - 20 + 10 = -50, a move from offset 90 to
            // 140.
            const long long delta = static_cast<long long>(m_nFirstPosition) * size - (position / 100) * size -
                                    (static_cast<long long>(position % 100) * size) / 100 - StartOf(first);
            ScrollListViewItemsBy(ClampDelta(delta), false, false);
        }
    }
    m_nLastScrollBarPosition = position;
}

void CListView::SetExternalScrollbar(const std::shared_ptr<IDisplayObject>& scrollBar)
{
    if (scrollBar == m_spExternalScrollBar)
        return;
    // Without this step the former bar would go on scrolling the list.
    if (m_spExternalScrollBar && m_spScrollBarListener)
        m_spExternalScrollBar->RemoveEventListener(m_spScrollBarListener);
    m_spExternalScrollBar = scrollBar;
    if (!scrollBar)
        return;
    // The bar receives its values before the listener is attached, so setting them does not come
    // back as a position change through this listener.
    UpdateScrollbarState(false);
    if (!m_spScrollBarListener)
        m_spScrollBarListener = CEventListener::Create(IScrollBar::EVENT_POSITION_CHANGED,
                                                       [this](IEvent* event) { OnScrollBarPositionChanged(event); });
    scrollBar->AddEventListener(m_spScrollBarListener);
    scrollBar->RequestLayout();
}

void CListView::ApplyScrollbarVisibility()
{
    IDisplayObject* bar = m_spOwnScrollBar ? m_spOwnScrollBar.get() : m_spExternalScrollBar.get();
    if (!bar)
        return;
    // When all items fit, only the always mode shows the bar. When they do not, the scrolling mode
    // shows it during a drag, fling or overscroll, and every other mode shows it.
    bool visible = m_nScrollbarShowMode == SCROLLBAR_SHOW_ALWAYS;
    if (GetChildrenCount() > 0 && ComputeScrollPageValue() < ComputeScrollMaximumPosValue()) {
        if (m_nScrollbarShowMode == SCROLLBAR_SHOW_SCROLLING)
            visible = m_nTouchMode == TOUCH_MODE_SCROLL || m_nTouchMode == TOUCH_MODE_FLING ||
                      m_nTouchMode == TOUCH_MODE_OVERSCROLL || m_nTouchMode == TOUCH_MODE_OVERFLING;
        else
            visible = true;
    }
    // The former value is put back instead of false because ScrollListViewItemsBy calls this while
    // already blocking, and must stay so.
    const bool blocking = m_bBlocking;
    m_bBlocking = true;
    bar->SetVisible(visible);
    m_bBlocking = blocking;
}

void CListView::UpdateScrollbarState(bool keepValues)
{
    if (!m_spOwnScrollBar && !m_spExternalScrollBar)
        return;
    ApplyScrollbarVisibility();
    if (keepValues)
        return;
    IDisplayObject* object = m_spOwnScrollBar ? m_spOwnScrollBar.get() : m_spExternalScrollBar.get();
    const int page = ComputeScrollPageValue();
    const int maximum = ComputeScrollMaximumPosValue();
    // Visibility was settled just above; a hidden bar, or one with nothing to scroll, keeps its
    // old values.
    if (GetChildrenCount() == 0 || page >= maximum || !object->GetVisible())
        return;
    if (IScrollBar* bar = GetScrollBar()) {
        const int current = ComputeScrollCurrentPosValue();
        bar->SetMaximumPosition(maximum);
        bar->SetPageValue(page);
        bar->SetCurrentPosition(current);
        m_nLastScrollBarPosition = current;
    }
}

// The user data is read as a pointer to an int holding hundredths of an item. Unlike
// SetScrollbarPosition, the scroll is asked to update the bar, so it ends on the value the list
// really reached.
void CListView::OnScrollBarPositionChanged(IEvent* event)
{
    if (!event || !event->GetUserData())
        return;
    const long long position = *static_cast<const int*>(event->GetUserData());
    CStageLockScope lock(m_pStage);
    IDisplayObject* first = ChildAt(0);
    if (!first)
        return;
    const long long size = ExtentOf(first);
    if (size <= 0)
        return;
    // With position 5 at start 0 and size 40, a bar value of 250 gives 200 - 80 - 20 = 100, so the
    // items move 100 pixels towards the end.
    const long long delta = static_cast<long long>(m_nFirstPosition) * size - (position / 100) * size -
                            ((position % 100) * size) / 100 - StartOf(first);
    ScrollListViewItemsBy(ClampDelta(delta), false, true);
    Invalidate(true);
}

} // namespace libzarn
