// The pager strip's fills (the extra gap between items, the work area's margins) and its clamped scrolling.
#include <algorithm>

#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/stage/CStageLockScope.h"

namespace libzarn {

namespace {

// Larger steps could overflow the coordinates they are added to.
constexpr int kMaxStep = 1 << 29;

// Sums are formed in 64 bits and limited to plus or minus 2^30, so one more step of up to 2^29 can
// be added to the result without leaving the int range.
int Saturate(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -(1LL << 30), 1LL << 30));
}

} // namespace

// Places items rightwards from position until the strip is full, the items run out or no child can
// be added, and returns the selected child if it was among them. Callers have already added the
// divider to nextLeft; the gap is added here. With a child ending at 100, a gap of 8 and a divider
// of 2, the next one starts at 110.
IDisplayObject* CPagerStrip::FillDown(int position, int nextLeft)
{
    IDisplayObject* selected = nullptr;
    const int width = GetWidth();
    const int divider = DividerExtent();
    // Item 0 has no neighbour to keep a gap from, so with a left margin set and the anchor at 0 it
    // starts on the margin itself.
    int left = position == 0 && m_nWorkAreaOffsetLeft != 0 && GetAnchorLeftInt() == 0
                   ? m_nWorkAreaOffsetLeft
                   : Saturate(static_cast<long long>(nextLeft) + m_nMinItemsOffset);
    while (left < width && position < GetItemsCount() && CanAddChild()) {
        const bool isSelected = position == GetSelectedPositionInt();
        IDisplayObject* child = MakeAndAddView(position, left, true, isSelected);
        if (!child)
            break;
        left = Saturate(static_cast<long long>(child->GetPosRight()) + m_nMinItemsOffset + divider);
        if (isSelected)
            selected = child;
        ++position;
    }
    return selected;
}

// Mirror of FillDown: right is the right edge of the item to place, and callers have already taken
// the divider off nextRight. With a child at x 110, a divider of 2 and a gap of 8, the item before
// it ends at 100.
IDisplayObject* CPagerStrip::FillUp(int position, int nextRight)
{
    IDisplayObject* selected = nullptr;
    const int divider = DividerExtent();
    int right = Saturate(static_cast<long long>(nextRight) - m_nMinItemsOffset);
    while (right > 0 && position >= 0 && CanAddChild()) {
        const bool isSelected = position == GetSelectedPositionInt();
        IDisplayObject* child = MakeAndAddView(position, right, false, isSelected);
        if (!child)
            break;
        right = Saturate(static_cast<long long>(child->GetPosX()) - divider - m_nMinItemsOffset);
        if (isSelected)
            selected = child;
        --position;
    }
    // The loop leaves position one before the last item made, so this is the leftmost child's
    // position. It also holds when nothing was added, as position then still names the item before
    // the anchor.
    SetFirstPositionInt(position + 1);
    return selected;
}

// The right edge is checked last and so wins for an anchor wider than the work area. With limits
// 20 and 200, an anchor at 0 to 250 first moves to 20 to 270, then to -50 to 200.
void CPagerStrip::ClampIntoWorkArea(IDisplayObject* anchor)
{
    if (anchor->GetPosX() < LeftLimit())
        OffsetChildren(LeftLimit() - anchor->GetPosX());
    if (anchor->GetPosRight() > RightLimit())
        OffsetChildren(RightLimit() - anchor->GetPosRight());
}

IDisplayObject* CPagerStrip::FillAroundAnchor(IDisplayObject* anchor, int position, bool clamp)
{
    if (clamp)
        ClampIntoWorkArea(anchor);
    const int divider = DividerExtent();
    // The front is filled first because AdjustViewsUpOrDown needs the first position set by FillUp
    // and may move the row left, which opens room at the end for FillDown.
    IDisplayObject* before = FillUp(position - 1, anchor->GetPosX() - divider);
    AdjustViewsUpOrDown();
    // The anchor moved with the others: its right edge is read after the adjustment.
    IDisplayObject* after = FillDown(position + 1, anchor->GetPosRight() + divider);
    if (GetChildrenCount() > 0)
        CorrectTooHigh(GetChildrenCount());
    return before ? before : after;
}

// Anchors the row on the given item at left. Only a selected anchor is pulled into the work area;
// any other keeps the requested place until the corrections after the fill. With no items the
// position becomes 0.
IDisplayObject* CPagerStrip::FillSpecific(int position, int left)
{
    position = std::clamp(position, 0, std::max(0, GetItemsCount() - 1));
    const bool isSelected = position == GetSelectedPositionInt();
    IDisplayObject* item = MakeAndAddView(position, left, true, isSelected);
    SetFirstPositionInt(position);
    if (!item)
        return nullptr;
    IDisplayObject* other = FillAroundAnchor(item, position, isSelected);
    return isSelected ? item : other;
}

IDisplayObject* CPagerStrip::FillFromMiddle(int childrenLeft, int childrenRight)
{
    const int position = ReconcileSelectedPosition();
    IDisplayObject* item = MakeAndAddView(position, childrenLeft, true, true);
    SetFirstPositionInt(position);
    if (!item)
        return nullptr;
    const int measured = item->GetMeasuredWidth();
    const int space = childrenRight - childrenLeft;
    // In a space of 300 an item of 100 moves by 100 to the middle. An item wider than the space
    // keeps its start at childrenLeft.
    if (measured <= space)
        OffsetChildren((space - measured) / 2);
    FillAroundAnchor(item, position, true);
    return item;
}

IDisplayObject* CPagerStrip::FillFromSelection(int selectedLeft, int childrenLeft, int childrenRight)
{
    const int position = std::clamp(GetSelectedPositionInt(), 0, std::max(0, GetItemsCount() - 1));
    IDisplayObject* item = MakeAndAddView(position, selectedLeft, true, true);
    if (!item)
        return nullptr;
    SetFirstPositionInt(position);
    const int start = item->GetPosX();
    const int end = item->GetPosRight();
    // The shift is capped by the distance to the opposite edge, so curing one overhang doesn't
    // cause another. In a range of 0 to 300, an item at 250 to 350 moves by -50, while one at 50
    // to 400 also moves by just -50 and keeps its start visible.
    if (end > childrenRight)
        OffsetChildren(-std::min(end - childrenRight, start - childrenLeft));
    else if (start < childrenLeft)
        OffsetChildren(std::min(childrenRight - end, childrenLeft - start));
    FillAroundAnchor(item, position, true);
    return item;
}

// Closes a hole before item 0 by pulling the row left onto the margin. A row that already starts
// at or before the margin isn't moved, since it may be scrolled.
void CPagerStrip::AdjustViewsUpOrDown()
{
    IDisplayObject* first = ChildAt(0);
    if (GetTopVisibleItemPosition() != 0 || !first)
        return;
    if (first->GetPosX() > m_nWorkAreaOffsetLeft)
        OffsetChildren(m_nWorkAreaOffsetLeft - first->GetPosX());
}

// Closes a hole after the last item, provided items are hidden at the front to take up the room.
// If the work area ends at 400 and the last item at 340, the row moves by 60 and FillUp fills the
// front.
void CPagerStrip::CorrectTooHigh(int childCount)
{
    if (childCount <= 0 || static_cast<long long>(GetTopVisibleItemPosition()) + childCount != GetItemsCount())
        return;
    IDisplayObject* last = ChildAt(childCount - 1);
    if (!last)
        return;
    const int gap = RightLimit() - last->GetPosRight();
    if (gap <= 0 || GetTopVisibleItemPosition() <= 0)
        return;
    OffsetChildren(gap);
    if (IDisplayObject* first = ChildAt(0))
        FillUp(GetTopVisibleItemPosition() - 1, first->GetPosX() - DividerExtent());
    // The fill may have brought in item 0 short of the left edge, so the front is checked once
    // more.
    AdjustViewsUpOrDown();
}

IDisplayObject* CPagerStrip::AddDisplayObjectLeft(IDisplayObject* neighbour, int position)
{
    return AddItemAboveAt(position, Saturate(static_cast<long long>(neighbour->GetPosX()) - DividerExtent() -
                                             m_nMinItemsOffset));
}

IDisplayObject* CPagerStrip::AddDisplayObjectRight(IDisplayObject* neighbour, int position)
{
    return AddItemBelowAt(position, Saturate(static_cast<long long>(neighbour->GetPosRight()) + DividerExtent() +
                                             m_nMinItemsOffset));
}

// A positive delta moves the row right and reveals earlier items, a negative one reveals later
// items. The early returns all come before SetBlocking(true), so blocking isn't left switched on.
void CPagerStrip::ScrollListViewItemsBy(int delta, bool align, bool update)
{
    CStageLockScope lock(m_pStage);
    delta = std::clamp(delta, -kMaxStep, kMaxStep);
    const int children = GetChildrenCount();
    IDisplayObject* first = ChildAt(0);
    IDisplayObject* last = ChildAt(children - 1);
    if (!first || !last)
        return;
    // The stops are the margins or, where a margin isn't positive, the edge gap. A row already
    // resting at the stop in the scroll direction doesn't move.
    const int startStop = m_nWorkAreaOffsetLeft > 0 ? m_nWorkAreaOffsetLeft : EdgeGap();
    const int endStop = GetWidth() - (m_nWorkAreaOffsetRight > 0 ? m_nWorkAreaOffsetRight : EdgeGap());
    if (delta > 0 && GetTopVisibleItemPosition() == 0 && first->GetPosX() >= startStop)
        return;
    if (delta < 0 && LastItemShown() && last->GetPosRight() <= endStop)
        return;
    SetBlocking(true);
    OffsetChildren(delta);
    if (delta >= 0)
        ScrollTowardsStart(align);
    else
        ScrollTowardsEnd(align);
    if (update)
        UpdateScrollbarState(false);
    UpdateOverScrollNavObjectsVisibility();
    SetBlocking(false);
    // The children's own invalidations stopped at the strip while it was blocking.
    Invalidate(true);
}

void CPagerStrip::ScrollTowardsStart(bool align)
{
    while (GetTopVisibleItemPosition() > 0 && CanAddChild()) {
        IDisplayObject* head = ChildAt(0);
        if (!head || head->GetPosX() <= 0 || !AddDisplayObjectLeft(head, GetTopVisibleItemPosition() - 1))
            break;
        // The first position must follow each added child, because the loop derives the next item
        // to add from it.
        SetFirstPositionInt(GetTopVisibleItemPosition() - 1);
    }
    // Item 0 stops at the work area; any earlier cut-off lies at the strip's own edge, as more
    // items are hidden there.
    const int limit = GetTopVisibleItemPosition() == 0 ? LeftLimit() : 0;
    if (IDisplayObject* head = ChildAt(0)) {
        const int x = head->GetPosX();
        // A hole at the front is always closed. With align, a head cut by the limit is also
        // brought fully into view: with limit 0, a head at -30 to 70 moves the row by 30.
        if (x > limit || (align && x < limit && head->GetPosRight() > limit))
            OffsetChildren(limit - x);
    }
    // Children entirely right of the strip leave; one always stays.
    const int width = GetWidth();
    // Going backwards keeps the indices still to be visited valid when a child is removed.
    for (int i = GetChildrenCount() - 1; i >= 1; --i) {
        IDisplayObject* child = ChildAt(i);
        if (child && child->GetPosX() > width)
            ScrapChildrenFrom(i, i);
    }
}

void CPagerStrip::ScrollTowardsEnd(bool align)
{
    const int width = GetWidth();
    while (CanAddChild()) {
        const int children = GetChildrenCount();
        IDisplayObject* tail = ChildAt(children - 1);
        if (!tail || tail->GetPosRight() >= width || LastItemShown() ||
            !AddDisplayObjectRight(tail, GetTopVisibleItemPosition() + children))
            break;
    }
    const int limit = LastItemShown() ? RightLimit() : width;
    if (IDisplayObject* tail = ChildAt(GetChildrenCount() - 1)) {
        const int right = tail->GetPosRight();
        // With align and a limit of 400, a tail at 350 to 430 moves the row by -30 so that it ends
        // at 400.
        if (right < limit || (align && right > limit && tail->GetPosX() < limit))
            OffsetChildren(limit - right);
    }
    // Children entirely left of the strip leave; one always stays.
    while (GetChildrenCount() > 1) {
        IDisplayObject* head = ChildAt(0);
        if (!head || head->GetPosRight() >= 0)
            break;
        // Scrapping child 0 makes the next item the first one, so both calls belong together;
        // otherwise children and positions would no longer match.
        ScrapChildrenFrom(0, 0);
        SetFirstPositionInt(GetTopVisibleItemPosition() + 1);
    }
}

} // namespace libzarn
