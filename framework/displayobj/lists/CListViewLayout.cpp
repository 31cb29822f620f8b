// The list view's measuring, layout pass and fill functions, item setup and rendering.
#include <algorithm>

#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CListViewLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"

namespace libzarn {


// Shifts the shown children along the scroll axis, positive towards the end. m_nFirstPosition
// stays as it is, so filling any space this opens is the caller's job.
void CListView::OffsetChildren(int delta)
{
    if (delta == 0)
        return;
    // The children's own slots, without copying their shared pointers: this runs at every scroll step.
    const size_t count = std::min(m_uChildrenCount, m_vecChildren.size());
    const std::shared_ptr<IDisplayObject>* children = m_vecChildren.data();
    if (IsVertical()) {
        for (size_t i = 0; i < count; ++i) {
            if (IDisplayObject* child = children[i].get())
                child->OffsetPosY(delta);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            if (IDisplayObject* child = children[i].get())
                child->OffsetPosX(delta);
        }
    }
}

// Measuring.

void CListView::MeasureScrapChild(IDisplayObject* item, int position, int measureSpec)
{
    CListViewLayoutParams* params = CListViewLayoutParams::GetCorrectListViewLayoutParameters(item);
    if (!params)
        return;
    params->m_nViewType = m_spDataProvider ? m_spDataProvider->GetItemViewType(position) : 0;
    params->m_bForceAdd = true;
    const TSize<int> viewport = GetDesignSize();
    const bool vertical = IsVertical();
    // Cross means the side at right angles to scrolling: the width in a vertical list, the height
    // in a horizontal one. This lets one path serve both directions.
    const int crossSize = vertical ? params->m_nWidth : params->m_nHeight;
    const float crossShare = vertical ? params->m_fWidthFraction : params->m_fHeightFraction;
    const int axisSize = vertical ? params->m_nHeight : params->m_nWidth;
    const float axisShare = vertical ? params->m_fHeightFraction : params->m_fWidthFraction;
    const int crossSpec = GetChildMeasureSpec(measureSpec, 0, crossSize, crossShare, viewport);
    // The size along the scroll axis comes from the first source that applies: the item's own
    // positive size, the share of the list's extent kept for its view type, a plain 0, or the
    // list's own constraint.
    int axisSpec = 0;
    const int type = params->m_nViewType;
    if (axisSize >= 1)
        axisSpec = ExactSpec(axisSize);
    else if (type >= 0 && static_cast<size_t>(type) < m_vecItemDimensions.size())
        axisSpec = ExactSpec(ShareOfSize(ListExtent(), m_vecItemDimensions[static_cast<size_t>(type)]));
    else if (axisSize == 0)
        axisSpec = 0;
    else
        axisSpec = GetChildMeasureSpec(vertical ? m_nListHeightMeasureSpec : m_nListWidthMeasureSpec, 0, axisSize,
                                       axisShare, viewport);
    const int widthConstraint = vertical ? crossSpec : axisSpec;
    const int heightConstraint = vertical ? axisSpec : crossSpec;
    // This has to be asked before Measure, which changes the state the answer depends on. If
    // Measure skips its work, the old record must stay, because the size the item keeps belongs to
    // those older inputs.
    const bool measures = MeasureWillRun(item, widthConstraint, heightConstraint);
    item->Measure(widthConstraint, heightConstraint);
    if (measures)
        KeepMeasureInputs(item, *params, viewport);
}

// Adds up item heights and dividers until maxHeight is reached; an end of -1 means the last item.
// With no padding, items of 40, a divider of 2 and a limit of 100, the sums are 40, 82 and 124. A
// disallowPartial of -1 then gives 100, with the third item cut off. A value of 0 gives 82, the
// last sum that held whole items.
int CListView::MeasureHeightOfChildren(int widthSpec, int start, int end, int maxHeight, int disallowPartial)
{
    long long sum = GetPaddingTop() + GetPaddingBottom();
    if (!m_spDataProvider)
        return static_cast<int>(sum);
    if (end == -1)
        end = m_nItemCount - 1;
    long long remembered = 0;
    for (int position = std::max(0, start); position <= end; ++position) {
        bool recycled = false;
        std::shared_ptr<IDisplayObject> item = ObtainView(position, recycled);
        if (!item)
            continue;
        MeasureScrapChild(item.get(), position, widthSpec);
        if (position > 0)
            sum += m_nDividerHeight;
        // The item goes back to the bin at once, so the next ObtainView can reuse it and a long
        // list can be measured with few objects. The local pointer keeps it alive for the read
        // below.
        m_upRecycleBin->AddScrapItem(item, -1);
        sum += item->GetMeasuredHeight();
        if (sum >= maxHeight) {
            if (disallowPartial >= 0 && position > disallowPartial && remembered > 0 && sum != maxHeight)
                return static_cast<int>(remembered);
            return maxHeight;
        }
        // Remembers the last sum that stayed under the limit, as the answer for when the next item
        // would be cut off.
        if (disallowPartial >= 0 && position >= disallowPartial)
            remembered = sum;
    }
    // The 64-bit sum is limited before narrowing, so a very long list cannot overflow the result.
    return static_cast<int>(std::min<long long>(sum, MAX_SPEC_SIZE));
}

// Horizontal counterpart of MeasureHeightOfChildren, with the same stopping rules on widths and
// m_nDividerWidth.
int CListView::MeasureWidthOfChildren(int heightSpec, int start, int end, int maxWidth, int disallowPartial)
{
    long long sum = GetPaddingLeft() + GetPaddingRight();
    if (!m_spDataProvider)
        return static_cast<int>(sum);
    if (end == -1)
        end = m_nItemCount - 1;
    long long remembered = 0;
    for (int position = std::max(0, start); position <= end; ++position) {
        bool recycled = false;
        std::shared_ptr<IDisplayObject> item = ObtainView(position, recycled);
        if (!item)
            continue;
        MeasureScrapChild(item.get(), position, heightSpec);
        if (position > 0)
            sum += m_nDividerWidth;
        m_upRecycleBin->AddScrapItem(item, -1);
        sum += item->GetMeasuredWidth();
        if (sum >= maxWidth) {
            if (disallowPartial >= 0 && position > disallowPartial && remembered > 0 && sum != maxWidth)
                return static_cast<int>(remembered);
            return maxWidth;
        }
        if (disallowPartial >= 0 && position >= disallowPartial)
            remembered = sum;
    }
    return static_cast<int>(std::min<long long>(sum, MAX_SPEC_SIZE));
}

// Sizes the list from its constraints. A side left open takes the size of item 0, an AT_MOST side
// along the scroll axis takes the sum of the items up to the limit, and other sides take the size
// given.
void CListView::OnMeasure(int widthSpec, int heightSpec)
{
    using MC = CMeasureConstraint;
    // A wrap-content list that was given a height constraint of 0 is bounded by its maximum
    // height, which sends it to the summing path below instead of the size of one item.
    if (heightSpec == 0 && GetLayoutParams()->m_nHeight == CLayoutParams::WRAP_CONTENT)
        heightSpec = MC::Make(std::clamp(GetMaximumHeight(), 0, MAX_SPEC_SIZE), MC::AT_MOST);
    // The count is read again at each measure, and a negative count from the provider is treated
    // as empty.
    m_nItemCount = m_spDataProvider ? std::max(0, m_spDataProvider->GetCount()) : 0;
    int itemWidth = 0;
    int itemHeight = 0;
    int itemState = 0;
    const bool unspecified = MC::GetMode(widthSpec) == MC::UNSPECIFIED || MC::GetMode(heightSpec) == MC::UNSPECIFIED;
    // Item 0 stands in for all items when a side is open. If both sides are constrained, no item
    // is fetched here and the sizes and state stay 0.
    if (m_nItemCount > 0 && unspecified) {
        bool recycled = false;
        if (std::shared_ptr<IDisplayObject> item = ObtainView(0, recycled)) {
            MeasureScrapChild(item.get(), 0, IsVertical() ? widthSpec : heightSpec);
            itemWidth = item->GetMeasuredWidth();
            itemHeight = item->GetMeasuredHeight();
            itemState = item->GetMeasuredState();
            m_upRecycleBin->AddScrapItem(item, 0);
        }
    }
    // The divider is measured before the summing below, which adds its height or width between
    // items.
    if (m_spDivider) {
        MeasureChildWithMargins(m_spDivider.get(), MC::Make(MC::GetSize(widthSpec), MC::AT_MOST), 0,
                                MC::Make(MC::GetSize(heightSpec), MC::AT_MOST), 0);
        m_nDividerHeight = std::max(0, m_spDivider->GetMeasuredHeight());
        m_nDividerWidth = std::max(0, m_spDivider->GetMeasuredWidth());
    }
    const int stateBits = itemState & MC::MEASURED_STATE_MASK;
    int width = 0;
    if (MC::GetMode(widthSpec) == MC::UNSPECIFIED) {
        width = itemWidth;
    } else {
        width = MC::GetSize(widthSpec);
        // Across the scroll axis the given size is kept and just the state bits of the sample item
        // are joined to it.
        if (IsVertical())
            width |= stateBits;
        else if (MC::GetMode(widthSpec) == MC::AT_MOST)
            width = MeasureWidthOfChildren(heightSpec, 0, -1, width, -1);
    }
    int height = 0;
    if (MC::GetMode(heightSpec) == MC::UNSPECIFIED) {
        height = itemHeight;
    } else {
        height = MC::GetSize(heightSpec);
        if (!IsVertical())
            height |= stateBits;
        else if (MC::GetMode(heightSpec) == MC::AT_MOST)
            height = MeasureHeightOfChildren(widthSpec, 0, -1, height, -1);
    }
    // Splits the state bits off, limits the plain size and joins the bits again; without the split
    // they would be compared as part of the size. The maximum is applied last, so it wins over a
    // larger minimum.
    auto limit = [](int value, int minimum, int maximum) {
        const int state = value & MC::MEASURED_STATE_MASK;
        int size = value & MC::MEASURED_SIZE_MASK;
        size = std::max(size, minimum);
        size = std::min(size, maximum);
        return (std::max(0, size) & MC::MEASURED_SIZE_MASK) | state;
    };
    SetMeasuredDimension(limit(width, GetMinimumWidth(), GetMaximumWidth()),
                         limit(height, GetMinimumHeight(), GetMaximumHeight()));
    // SetupChild measures the items against these two constraints when the layout pass adds them.
    m_nListWidthMeasureSpec = widthSpec;
    m_nListHeightMeasureSpec = heightSpec;
    // The state bits are masked off before the results serve as limits for the scroll bar and the
    // overscroll parts.
    const int measuredWidth = GetMeasuredWidth() & MC::MEASURED_SIZE_MASK;
    const int measuredHeight = GetMeasuredHeight() & MC::MEASURED_SIZE_MASK;
    for (const std::shared_ptr<IDisplayObject>* part : {&m_spOwnScrollBar, &m_spOverscrollHeader, &m_spOverscrollFooter}) {
        if (*part)
            MeasureChildWithMargins(part->get(), MC::Make(measuredWidth, MC::AT_MOST), 0,
                                    MC::Make(measuredHeight, MC::AT_MOST), 0);
    }
    const TSize<int> viewport = GetDesignSize();
    // The slop is 1.22 percent of the longer design side, cut to a whole number: 1920 gives 23.424
    // and so 23. The pointer handlers compare press distances with it.
    m_nListTouchSlop = static_cast<int>(static_cast<float>(std::max(viewport.width, viewport.height)) * 0.0122f);
}

// Layout.

void CListView::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    // The flag covers the whole pass and is cleared at its end.
    m_bInLayout = true;
    // A changed frame makes old item layouts stale, for the shown children and for those the
    // recycle bin holds.
    if (changed) {
        for (size_t i = 0; i < m_uChildrenCount; ++i) {
            if (m_vecChildren[i])
                m_vecChildren[i]->ForceLayout();
        }
        m_upRecycleBin->MarkChildrenDirty();
    }
    const int width = right - left;
    const int height = bottom - top;
    if (m_spOwnScrollBar)
        LayoutChildWithGravity(m_spOwnScrollBar.get(), 0, 0, width, height, false);
    LayoutChildren();
    // A third of the list's length in whole numbers: 400 gives 133.
    m_nOverscrollDistance = (IsVertical() ? height : width) / 3;
    for (const std::shared_ptr<IDisplayObject>* part : {&m_spOverscrollHeader, &m_spOverscrollFooter, &m_spDivider}) {
        if (*part)
            LayoutChildWithGravity(part->get(), 0, 0, width, height, false);
    }
    // The scroll bar is updated last, once the children have their final places.
    UpdateScrollbarState(false);
    m_bInLayout = false;
}

void CListView::LayoutChildrenVertical()
{
    LayoutChildrenForMode();
}

void CListView::LayoutChildrenHorizontal()
{
    LayoutChildrenForMode();
}

void CListView::LayoutChildren()
{
    if (IsVertical())
        LayoutChildrenVertical();
    else
        LayoutChildrenHorizontal();
}

// The layout pass. It notes where the anchor items stand, hands the old children to the recycle
// bin, empties the list, refills it around an anchor chosen by m_nLayoutMode, and scraps what was
// not used again. Both directions share it, because StartOf, EndOf and ListExtent follow the
// scroll axis.
void CListView::LayoutChildrenForMode()
{
    // A call made from within a running pass returns at once, so callbacks cannot empty the list
    // while it is being filled.
    if (m_bBlocking)
        return;
    if (!m_spDataProvider) {
        ResetList();
        Invalidate(true);
        return;
    }
    m_bBlocking = true;
    const int childCount = GetChildrenCount();
    IDisplayObject* oldSelection = nullptr;
    IDisplayObject* oldFirst = nullptr;
    IDisplayObject* newSelection = nullptr;
    switch (m_nLayoutMode) {
    case LAYOUT_SET_SELECTION:
        newSelection = ChildAt(m_nNextSelectedPosition - m_nFirstPosition);
        break;
    case LAYOUT_FORCE_TOP:
    case LAYOUT_SPECIFIC:
    case LAYOUT_SYNC:
        break;
    default: {
        // Works in child indices. With first position 10, selected 12 and next selected 14, the
        // old selection is child 2 and the new one child 4. An index outside the shown children
        // leaves the pointer null, and 64 bits keep the differences from overflowing.
        const long long index = static_cast<long long>(m_nSelectedPosition) - m_nFirstPosition;
        oldSelection = index >= 0 && index < childCount ? ChildAt(static_cast<int>(index)) : nullptr;
        oldFirst = ChildAt(0);
        long long next = index;
        if (m_nNextSelectedPosition >= 0)
            next += static_cast<long long>(m_nNextSelectedPosition) - m_nSelectedPosition;
        newSelection = next >= 0 && next < childCount ? ChildAt(static_cast<int>(next)) : nullptr;
        break;
    }
    }
    // The starts are read while the old children are still in place, since the refill needs them
    // after these children have been removed.
    const int oldSelectionStart = oldSelection ? StartOf(oldSelection) : 0;
    const int oldFirstStart = oldFirst ? StartOf(oldFirst) : 0;
    // The flag's value at the start of the pass is kept, because the choice between active and
    // scrapped children below depends on it.
    const bool dataChanged = m_bDataChanged;
    if (dataChanged)
        HandleDataChanged();
    if (m_nItemCount == 0) {
        // The guard is lifted on this early exit too; otherwise every later layout would return at
        // once.
        m_bBlocking = false;
        ResetList();
        Invalidate(true);
        return;
    }
    const int newSelectionStart = newSelection ? StartOf(newSelection) : 0;
    const bool hadNewSelection = newSelection != nullptr;
    // A selection asked for since the last pass takes effect here, before the fill functions
    // compare positions with it.
    SetSelectedPositionInt(m_nNextSelectedPosition);

    // With unchanged data the old children are kept by position, and MakeAndAddView can put them
    // back without asking the provider. After a data change their content may be wrong, so they go
    // to the scrap and are bound again.
    if (!dataChanged) {
        m_upRecycleBin->FillActiveItems(childCount, m_nFirstPosition);
    } else {
        for (int i = 0; i < childCount; ++i) {
            if (ChildAt(i))
                m_upRecycleBin->AddScrapItem(m_vecChildren[static_cast<size_t>(i)], m_nFirstPosition + i);
        }
    }
    {
        CStageLockScope lock(m_pStage);
        // The bin has taken the children before they are removed. Going from the last to the first
        // keeps the remaining indices valid.
        for (int i = GetChildrenCount() - 1; i >= 0; --i)
            RemoveChildAt(static_cast<size_t>(i), false);
    }
    const int extent = ListExtent();
    const int specific = IsVertical() ? m_nSpecificTop : m_nSpecificLeft;
    switch (m_nLayoutMode) {
    case LAYOUT_FORCE_TOP:
        m_nFirstPosition = 0;
        FillDown(0, 0);
        AdjustViewsUpOrDown();
        break;
    case LAYOUT_SET_SELECTION:
        // The newly selected item stays where it was if it was already shown, moved just enough to
        // fit; otherwise it is placed in the middle.
        if (hadNewSelection)
            FillFromSelection(newSelectionStart, 0, extent);
        else
            FillFromMiddle(0, extent);
        break;
    case LAYOUT_SPECIFIC:
        FillSpecific(ReconcileSelectedPosition(), specific);
        break;
    case LAYOUT_SYNC:
        FillSpecific(m_nSyncPosition, specific);
        break;
    default:
        if (childCount > 0) {
            // A normal pass tries to keep the picture still: the selected item goes back to its
            // old start, or else the first shown item does. In a vertical list the selected item
            // is the anchor just when m_bSyncBySelectedItem is set.
            const bool keepSelected = IsVertical() ? m_bSyncBySelectedItem : true;
            // If the selected item was not among the shown children, it has no old start and is
            // placed at 0.
            if (m_nSelectedPosition >= 0 && m_nSelectedPosition < m_nItemCount && keepSelected)
                FillSpecific(m_nSelectedPosition, oldSelection ? oldSelectionStart : 0);
            else if (m_nFirstPosition < m_nItemCount)
                FillSpecific(m_nFirstPosition, oldFirst ? oldFirstStart : 0);
            else
                FillSpecific(0, 0);
        } else {
            // Nothing was shown before, so there is no place to keep: item 0 is selected and the
            // list is filled from its beginning.
            SetSelectedPositionInt(0);
            FillFromTop(0);
        }
        break;
    }
    // Kept children that the fill did not take back have left the view. This has to follow the
    // fill, which still looks for them among the active items.
    m_upRecycleBin->ScrapActiveItems();
    // A special layout mode holds for one pass.
    m_nLayoutMode = LAYOUT_NORMAL;
    m_bDataChanged = false;
    SetNextSelectedPositionInt(m_nSelectedPosition);
    // The guard is still on during this call, so a LayoutChildren call made from it would do
    // nothing.
    if (m_nItemCount > 0)
        CheckSelectionChanged();
    m_bBlocking = false;
    Invalidate(true);
}

// Fill functions.

IDisplayObject* CListView::FillDown(int position, int nextTop)
{
    // Adds items from position onwards until the extent is full, and returns the selected one if
    // it was among them. With extent 100, items of 40 and a divider of 2, they start at 0, 42 and
    // 84; the next start, 126, ends the loop. m_nFirstPosition is not touched.
    IDisplayObject* selected = nullptr;
    const int end = ListExtent();
    const int divider = DividerExtent();
    while (nextTop < end && position < m_nItemCount && CanAddChild()) {
        const bool isSelected = position == m_nSelectedPosition;
        IDisplayObject* child = MakeAndAddView(position, nextTop, true, isSelected);
        // An item that could not be made ends the fill, because a skipped one would break the
        // match between child index and data position.
        if (!child)
            break;
        nextTop = EndOf(child) + divider;
        if (isSelected)
            selected = child;
        ++position;
    }
    return selected;
}

// Adds items backwards, with nextBottom as the end of the next one. From position 4 and end 60,
// with items of 40 and a divider of 2, item 4 covers 20 to 60 and item 3 covers -22 to 18; the
// next end, -24, stops the loop.
IDisplayObject* CListView::FillUp(int position, int nextBottom)
{
    IDisplayObject* selected = nullptr;
    const int divider = DividerExtent();
    while (nextBottom > 0 && position >= 0 && CanAddChild()) {
        const bool isSelected = position == m_nSelectedPosition;
        IDisplayObject* child = MakeAndAddView(position, nextBottom, false, isSelected);
        if (!child)
            break;
        nextBottom = StartOf(child) - divider;
        if (isSelected)
            selected = child;
        --position;
    }
    // The loop stops one position before the last item added. In the example this is 2, so the
    // first position becomes 3. If nothing was added, it stays at the item just after the starting
    // position.
    m_nFirstPosition = position + 1;
    return selected;
}

// The fill starts no later than the selected item: first position 8 with selection 5 starts at 5.
// The clamp turns a selection of -1 into a start at 0.
IDisplayObject* CListView::FillFromTop(int nextTop)
{
    m_nFirstPosition = std::min(m_nFirstPosition, m_nSelectedPosition);
    m_nFirstPosition = std::clamp(m_nFirstPosition, 0, std::max(0, m_nItemCount - 1));
    return FillDown(m_nFirstPosition, nextTop);
}

// Places one item at a given start and fills around it: first above, then below. The list must be
// empty on entry, since m_nFirstPosition is set to this item as the first child.
IDisplayObject* CListView::FillSpecific(int position, int top)
{
    position = std::clamp(position, 0, std::max(0, m_nItemCount - 1));
    const bool isSelected = position == m_nSelectedPosition;
    IDisplayObject* item = MakeAndAddView(position, top, true, isSelected);
    m_nFirstPosition = position;
    if (!item)
        return nullptr;
    const int divider = DividerExtent();
    IDisplayObject* above = FillUp(position - 1, StartOf(item) - divider);
    // A gap before the first item is closed before filling below, so that the space this opens at
    // the end is filled in the same pass.
    AdjustViewsUpOrDown();
    IDisplayObject* below = FillDown(position + 1, EndOf(item) + divider);
    CorrectTooHigh(GetChildrenCount());
    if (isSelected)
        return item;
    return above ? above : below;
}

// Centres the selected item and fills around it. An item of 40 in a space of 100 moves by 30; one
// larger than the space stays at childrenTop.
IDisplayObject* CListView::FillFromMiddle(int childrenTop, int childrenBottom)
{
    const int position = ReconcileSelectedPosition();
    IDisplayObject* item = MakeAndAddView(position, childrenTop, true, true);
    m_nFirstPosition = position;
    if (!item)
        return nullptr;
    const int measured = IsVertical() ? item->GetMeasuredHeight() : item->GetMeasuredWidth();
    const int space = childrenBottom - childrenTop;
    // The item is the sole child at this point, so the shift moves it alone.
    if (measured <= space)
        OffsetChildren((space - measured) / 2);
    FillAboveAndBelow(item, position);
    CorrectTooHigh(GetChildrenCount());
    return item;
}

// Puts the selected item at its earlier start and moves it into view if it sticks out. With bounds
// 0 and 100, an item from 80 to 120 moves by -min(20, 80) = -20. One from 30 to 170 is too large
// and moves by -min(70, 30) = -30, so its start stays visible.
IDisplayObject* CListView::FillFromSelection(int selectedTop, int childrenTop, int childrenBottom)
{
    const int position = std::clamp(m_nSelectedPosition, 0, std::max(0, m_nItemCount - 1));
    IDisplayObject* item = MakeAndAddView(position, selectedTop, true, true);
    if (!item)
        return nullptr;
    m_nFirstPosition = position;
    const int start = StartOf(item);
    const int end = EndOf(item);
    if (end > childrenBottom)
        OffsetChildren(-std::min(end - childrenBottom, start - childrenTop));
    else if (start < childrenTop)
        OffsetChildren(std::min(childrenBottom - end, childrenTop - start));
    FillAboveAndBelow(item, position);
    CorrectTooHigh(GetChildrenCount());
    return item;
}

// The selected item must be the sole child on entry: FillUp inserts at the front and FillDown
// appends, which keeps the children in data order around it.
IDisplayObject* CListView::FillAboveAndBelow(IDisplayObject* selected, int position)
{
    const int divider = DividerExtent();
    FillUp(position - 1, StartOf(selected) - divider);
    AdjustViewsUpOrDown();
    // The selected item moved with the others: its end is read after the adjustment.
    FillDown(position + 1, EndOf(selected) + divider);
    return selected;
}

// Closes a gap before the first child and leaves content that already reaches the start alone.
// When items precede the first child, room for one divider remains: at first position 5 with start
// 12 and divider 2, the shift is -10 and the child ends up at 2.
void CListView::AdjustViewsUpOrDown()
{
    IDisplayObject* first = ChildAt(0);
    if (!first)
        return;
    int delta = StartOf(first);
    if (m_nFirstPosition != 0)
        delta -= DividerExtent();
    if (delta > 0)
        OffsetChildren(-delta);
}

// Acts when the last item is laid out but ends before the extent, and pulls the content down to
// close that gap. With extent 100 and a last end of 70, the shift is 30.
void CListView::CorrectTooHigh(int childCount)
{
    if (childCount <= 0 || static_cast<long long>(m_nFirstPosition) + childCount != m_nItemCount)
        return;
    IDisplayObject* first = ChildAt(0);
    IDisplayObject* last = ChildAt(childCount - 1);
    if (!first || !last)
        return;
    const int gap = ListExtent() - EndOf(last);
    const int firstStart = StartOf(first);
    if (gap > 0 && (m_nFirstPosition > 0 || firstStart < 0)) {
        int shift = gap;
        // With item 0 as the first child, the shift stops when that item reaches the start: a gap
        // of 30 and a first start of -10 shift by 10. Going further would open a gap at the top.
        if (m_nFirstPosition == 0)
            shift = std::min(shift, -firstStart);
        OffsetChildren(shift);
        if (m_nFirstPosition > 0) {
            // The shift may have opened space above, so earlier items are added there. The start
            // is read after the shift for that reason.
            FillUp(m_nFirstPosition - 1, StartOf(ChildAt(0)) - DividerExtent());
            AdjustViewsUpOrDown();
        }
    }
}

// The opposite case of CorrectTooHigh: item 0 is the first child but starts after 0.
void CListView::CorrectTooLow(int childCount)
{
    if (childCount <= 0 || m_nFirstPosition != 0)
        return;
    IDisplayObject* first = ChildAt(0);
    IDisplayObject* last = ChildAt(childCount - 1);
    if (!first || !last)
        return;
    const int t = StartOf(first);
    if (t <= 0)
        return;
    const int extent = ListExtent();
    const bool itemsFollow = static_cast<long long>(m_nFirstPosition) + childCount < m_nItemCount;
    const int lastEnd = EndOf(last);
    // The list ends here and the content fits, so closing the gap at the start is all there is to
    // do.
    if (!itemsFollow && lastEnd <= extent) {
        AdjustViewsUpOrDown();
        return;
    }
    int shift = t;
    if (!itemsFollow)
        shift = std::min(shift, lastEnd - extent);
    OffsetChildren(-shift);
    // More items follow, so the whole gap was removed and the space this opened at the end is
    // filled from the next position.
    if (itemsFollow) {
        FillDown(m_nFirstPosition + childCount, EndOf(last) + DividerExtent());
        AdjustViewsUpOrDown();
    }
}

// Items.

bool CListView::IsUntouchedScrap(IDisplayObject* item, int position)
{
    // Checked after the provider rebound the item and before it is forced to lay out again: any change the
    // provider made that can alter the item's measure asked for a layout somewhere in its tree.
    // The item's descendants are checked later, just before its measure would run; their flags stay until then.
    const CListViewLayoutParams* params = CListViewLayoutParams::Of(item);
    const CDisplayObject* object = AsDisplayObject(item);
    // The type stored at the item's last use is compared with the type of the new position.
    // ObtainView writes the new type into the same field afterwards, so this test has to come
    // before that.
    return params && object && object->IsLaidOut() &&
           params->m_nViewType == m_spDataProvider->GetItemViewType(position);
}

bool CListView::MeasureWillRun(IDisplayObject* item, int widthConstraint, int heightConstraint)
{
    // Measure skips an object asked again with its last constraints and no layout request: what it keeps then is
    // an older measure, whose inputs are the ones recorded at that time.
    const CDisplayObject* object = AsDisplayObject(item);
    // An object without a CDisplayObject side cannot tell what it was measured with, so its
    // measure is assumed to run.
    return !object || item->IsLayoutRequested() || !object->WasMeasuredWith(widthConstraint, heightConstraint);
}

void CListView::KeepMeasureInputs(IDisplayObject* item, CListViewLayoutParams& params, const TSize<int>& design)
{
    // The plain path keeps no record, and leaves none that a later switch back could take for its own.
    if (UsesPlainRebinds()) {
        params.m_bMeasureInputsKept = false;
        return;
    }
    // The design size belongs to the record because the child constraints are worked out from it.
    params.m_nMeasuredDesignWidth = design.width;
    params.m_nMeasuredDesignHeight = design.height;
    params.m_vecMeasureInputs.clear();
    params.m_nKeptMeasuredWidth = item->GetMeasuredWidth();
    params.m_nKeptMeasuredHeight = item->GetMeasuredHeight();
    CDisplayObject* object = AsDisplayObject(item);
    // A descendant without layout parameters makes the record unusable: the flag stays false, and
    // HasMeasureInputsKept then ignores whatever was already collected.
    params.m_bMeasureInputsKept = object && object->VisitDescendants([&params](CDisplayObject& child) {
        CLayoutParams* own = child.GetLayoutParams();
        if (!own)
            return false;
        CListViewLayoutParams::SMeasureInput input;
        // This pointer is used for comparing identity, not for reaching the object, which may be
        // gone by then.
        input.object = &child;
        input.params = *own;
        input.anchor = child.GetAnchorPoint();
        input.measuredWidth = child.GetMeasuredWidth();
        input.measuredHeight = child.GetMeasuredHeight();
        params.m_vecMeasureInputs.push_back(input);
        return true;
    });
}

bool CListView::HasMeasureInputsKept(IDisplayObject* item, const CListViewLayoutParams& params)
{
    // The cheap tests on the item itself come before the walk through its tree.
    CDisplayObject* object = AsDisplayObject(item);
    if (!object || !params.m_bMeasureInputsKept || item->GetMeasuredWidth() != params.m_nKeptMeasuredWidth ||
        item->GetMeasuredHeight() != params.m_nKeptMeasuredHeight)
        return false;
    // Every descendant laid out since its last measure, with no layout request (a forced one does not climb to
    // the item), and the same objects with the same parameters, anchors and sizes as at the item's last measure.
    size_t next = 0;
    const bool same = object->VisitDescendants([&params, &next](CDisplayObject& child) {
        if (next >= params.m_vecMeasureInputs.size() || !child.IsLaidOut())
            return false;
        // Records are matched by order of visit, so a descendant that was added, replaced or moved
        // within the tree meets the wrong record and fails.
        const CListViewLayoutParams::SMeasureInput& input = params.m_vecMeasureInputs[next++];
        const CLayoutParams* own = child.GetLayoutParams();
        return input.object == &child && own && !input.params.IsChanged(*own) &&
               input.anchor == child.GetAnchorPoint() && input.measuredWidth == child.GetMeasuredWidth() &&
               input.measuredHeight == child.GetMeasuredHeight();
    });
    // The count catches descendants removed at the end of the walk: five records with four objects
    // visited leaves next at 4, which is not 5.
    return same && next == params.m_vecMeasureInputs.size();
}

bool CListView::CanKeepMeasure(IDisplayObject* item, const CListViewLayoutParams& params, int widthConstraint,
                               int heightConstraint, const TSize<int>& design, const TRect<int>& target)
{
    // The measure would run only because the reuse forced it: the constraints, the design size and the item's
    // whole tree are as they were at its last measure and layout, so it would give the same size. The item is
    // still laid out at its new place, which runs its layout as the measured path does (the place must differ,
    // or the measured path's layout would run for an unchanged place where this one would not).
    const CDisplayObject* object = AsDisplayObject(item);
    if (!object || !object->WasMeasuredWith(widthConstraint, heightConstraint) || !object->IsLaidOut(true) ||
        params.m_nMeasuredDesignWidth != design.width || params.m_nMeasuredDesignHeight != design.height)
        return false;
    const bool moves = item->GetPosX() != target.left || item->GetPosY() != target.top ||
                       item->GetWidth() != target.GetWidth() || item->GetHeight() != target.GetHeight();
    // The place test comes first and saves the walk through the tree for an item that does not
    // move.
    return moves && HasMeasureInputsKept(item, params);
}

// Gets the item for a position from the provider, offering it a scrapped one to rebind. recycled
// tells the caller whether the provider used that one. An empty result ends a fill, while the
// measuring loops just pass over the position.
std::shared_ptr<IDisplayObject> CListView::ObtainView(int position, bool& recycled)
{
    recycled = false;
    if (!m_spDataProvider)
        return {};
    // Cleared on each call, so that the mark can refer to no item but the one obtained now.
    m_pUntouchedScrap = nullptr;
    std::shared_ptr<IDisplayObject> scrap = m_upRecycleBin->GetScrapItem(position);
    std::shared_ptr<IDisplayObject> item = m_spDataProvider->GetDisplayObject(position, scrap);
    if (scrap) {
        if (item == scrap) {
            recycled = true;
            if (!UsesPlainRebinds() && IsUntouchedScrap(item.get(), position))
                m_pUntouchedScrap = item.get();
            // A rebound item is made to lay out again, since its content now belongs to another
            // position or to changed data.
            item->ForceLayout();
        } else {
            // The provider built another object, so the one it was offered goes back to the bin
            // for a later position.
            m_upRecycleBin->AddScrapItem(scrap, position);
        }
    }
    if (!item)
        return {};
    // The item gets the list's stage now, because it may be measured before it is added as a
    // child.
    if (CDisplayObject* object = AsDisplayObject(item.get()); object && !object->GetStage())
        object->SetStage(m_pStage);
    if (CListViewLayoutParams* params = CListViewLayoutParams::GetCorrectListViewLayoutParameters(item.get()))
        params->m_nViewType = m_spDataProvider->GetItemViewType(position);
    return item;
}

// Adds the item for a position and returns it, or null if the provider gave none. coordinate is
// the item's start when flowDown is true and its end otherwise.
IDisplayObject* CListView::MakeAndAddView(int position, int coordinate, bool flowDown, bool selected)
{
    m_pUntouchedScrap = nullptr;
    if (!m_bDataChanged) {
        // An item kept from the last layout skips the provider and counts as recycled, so it is
        // measured again just when its selection changes or it asks for a layout. After a data
        // change this shortcut is closed, as the position may stand for other content.
        if (std::shared_ptr<IDisplayObject> active = m_upRecycleBin->GetActiveDisplayObject(position))
            return SetupChild(std::move(active), position, coordinate, flowDown, selected, true);
    }
    bool recycled = false;
    std::shared_ptr<IDisplayObject> item = ObtainView(position, recycled);
    m_bRecycledResult = recycled;
    if (!item)
        return nullptr;
    return SetupChild(std::move(item), position, coordinate, flowDown, selected, recycled);
}

// Adds an item as a child, brings its selected and pressed states up to date, measures it if
// needed and puts it in place. Items that need no measure are just moved, which keeps scrolling
// cheap.
IDisplayObject* CListView::SetupChild(std::shared_ptr<IDisplayObject> item, int position, int coordinate,
                                      bool flowDown, bool selected, bool recycled)
{
    // The pressed look follows from the gesture, so an object reused for another position does not
    // carry the highlight along, and the pressed item keeps it through a layout. A plain DOWN does
    // not show as pressed.
    const bool pressed =
        (m_nTouchMode == TOUCH_MODE_TAP || m_nTouchMode == TOUCH_MODE_DONE_WAITING) && position == m_nMotionPosition;
    bool needMeasure = !recycled || item->GetSelectedState() != selected || item->IsLayoutRequested();
    // A reused item ObtainView found untouched keeps its measure when nothing below changes its states either.
    bool untouched = recycled && item.get() == m_pUntouchedScrap && item->GetSelectedState() == selected &&
                     item->GetPressedState() == pressed;
    // The mark is used up here and cannot reach the next item.
    m_pUntouchedScrap = nullptr;
    CListViewLayoutParams* params = CListViewLayoutParams::GetCorrectListViewLayoutParameters(item.get());
    const int viewType = m_spDataProvider ? m_spDataProvider->GetItemViewType(position) : 0;
    // Clears the mark that MeasureScrapChild sets. An item already flagged as header or footer,
    // and still of that type, keeps it.
    if (params && (!recycled || params->m_bForceAdd)) {
        if (!params->m_bRecycledHeaderOrFooter) {
            params->m_bForceAdd = false;
            if (viewType == CListViewLayoutParams::VIEW_TYPE_HEADER_OR_FOOTER)
                params->m_bRecycledHeaderOrFooter = true;
        } else if (viewType != CListViewLayoutParams::VIEW_TYPE_HEADER_OR_FOOTER) {
            params->m_bForceAdd = false;
        }
    }
    {
        CStageLockScope lock(m_pStage);
        // Appending when filling down and inserting at 0 when filling up keeps child i at data
        // position m_nFirstPosition + i, which the whole list relies on.
        if (flowDown)
            AddChild(item, false);
        else
            AddChildAt(item, 0, false);
        if (item->GetSelectedState() != selected) {
            item->SetSelectedState(selected);
            if (m_spDataProvider) {
                // The provider binds the item once more after its selected state changed, because
                // it may show selected items with a different object.
                std::shared_ptr<IDisplayObject> again = m_spDataProvider->GetDisplayObject(position, item);
                if (again && again != item) {
                    const int index = GetChildIndex(item.get());
                    untouched = false;
                    // The new object takes the old one's child index, so the order stays intact,
                    // and the parameters are fetched again because they belong to the object. If
                    // the exchange fails, the old item stays and is measured.
                    if (index >= 0 && ReplaceChild(index, again, false)) {
                        item = again;
                        params = CListViewLayoutParams::GetCorrectListViewLayoutParameters(item.get());
                    }
                    needMeasure = true;
                }
            }
        }
    }
    // Set after a possible exchange, so that the object that remains gets the state.
    if (item->GetPressedState() != pressed)
        item->SetPressedState(pressed);
    const bool vertical = IsVertical();
    if (needMeasure && params) {
        const TSize<int> viewport = GetDesignSize();
        const int crossSize = vertical ? params->m_nWidth : params->m_nHeight;
        const float crossShare = vertical ? params->m_fWidthFraction : params->m_fHeightFraction;
        const int axisSize = vertical ? params->m_nHeight : params->m_nWidth;
        const float axisShare = vertical ? params->m_fHeightFraction : params->m_fWidthFraction;
        const int crossSpec = GetChildMeasureSpec(vertical ? m_nListWidthMeasureSpec : m_nListHeightMeasureSpec, 0,
                                                  crossSize, crossShare, viewport);
        int axisSpec = 0;
        // The same order of sources as in MeasureScrapChild, except that a view type's share
        // counts here just when it is above 0.
        if (axisSize >= 1) {
            axisSpec = ExactSpec(axisSize);
        } else if (viewType >= 0 && static_cast<size_t>(viewType) < m_vecItemDimensions.size() &&
                   m_vecItemDimensions[static_cast<size_t>(viewType)] > 0.0f) {
            axisSpec = ExactSpec(ShareOfSize(ListExtent(), m_vecItemDimensions[static_cast<size_t>(viewType)]));
        } else if (axisSize == 0) {
            axisSpec = 0;
        } else {
            axisSpec = GetChildMeasureSpec(vertical ? m_nListHeightMeasureSpec : m_nListWidthMeasureSpec, 0, axisSize,
                                           axisShare, viewport);
        }
        const int widthConstraint = vertical ? crossSpec : axisSpec;
        const int heightConstraint = vertical ? axisSpec : crossSpec;
        // Works out the place the item would take with the size it has now. Filling upwards to
        // coordinate 60 with a height of 40 gives 20 to 60. CanKeepMeasure compares this with the
        // place the item still holds.
        const int keptWidth = item->GetMeasuredWidth() & CMeasureConstraint::MEASURED_SIZE_MASK;
        const int keptHeight = item->GetMeasuredHeight() & CMeasureConstraint::MEASURED_SIZE_MASK;
        const int keptX = vertical ? GetPaddingLeft() : (flowDown ? coordinate : coordinate - keptWidth);
        const int keptY = vertical ? (flowDown ? coordinate : coordinate - keptHeight) : GetPaddingTop();
        const TRect<int> target(keptX, keptY, keptX + keptWidth, keptY + keptHeight);
        // An untouched item whose inputs all match skips Measure. needMeasure remains true, so it
        // still goes through Layout below.
        if (!untouched || !CanKeepMeasure(item.get(), *params, widthConstraint, heightConstraint, viewport, target)) {
            const bool measures = MeasureWillRun(item.get(), widthConstraint, heightConstraint);
            item->Measure(widthConstraint, heightConstraint);
            if (measures)
                KeepMeasureInputs(item.get(), *params, viewport);
        }
    } else if (CDisplayObject* object = AsDisplayObject(item.get())) {
        object->CleanupLayoutState();
    }
    // Read again after the measure, without the state bits, because filling upwards subtracts the
    // size from the coordinate.
    const int width = item->GetMeasuredWidth() & CMeasureConstraint::MEASURED_SIZE_MASK;
    const int height = item->GetMeasuredHeight() & CMeasureConstraint::MEASURED_SIZE_MASK;
    int x = GetPaddingLeft();
    int y = GetPaddingTop();
    if (vertical)
        y = flowDown ? coordinate : coordinate - height;
    else
        x = flowDown ? coordinate : coordinate - width;
    if (needMeasure)
        item->Layout(x, y, x + width, y + height);
    else
        item->SetPos(x, y);
    // An item scrapped from another position shows different content even when its size is the
    // same, so it has to be drawn again.
    if (recycled && params && params->m_nScrappedFromPosition != position)
        item->Invalidate(true);
    return item.get();
}

// Rendering.

void CListView::Render(CRenderSupport* support, float parentAlpha)
{
    // Without a render target the call just brings the children's order up to date.
    if (!support) {
        SortAllChildren();
        return;
    }
    const float alpha = parentAlpha * m_fAlpha;
    // A result of -1 means nothing is to be drawn; 1 means the clip rectangle has to be popped at
    // the end.
    const int clip = SetupClipRectForRenderPass(support, false);
    if (clip == -1)
        return;
    const bool stencil = support->PushStencilObject(this);
    if (const std::shared_ptr<IDisplayObject>& background = GetLayoutBackground())
        RenderDisplayObject(background.get(), support, alpha);
    const size_t count = m_uChildrenCount;
    // The count is fixed before the loop, but the vector's size is checked at each step, so the
    // index stays valid if children are removed while drawing.
    for (size_t i = 0; i < count && i < m_vecChildren.size(); ++i) {
        // The copied pointer keeps the child alive while it draws.
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        if (!child || !child->HasVisibleArea())
            continue;
        RenderDisplayObject(child.get(), support, alpha);
        // One divider object serves all gaps and is moved behind each drawn child. The last item
        // of the data gets none: with 20 items and first position 15, child 3 (item 18) has one
        // and child 4 (item 19) does not.
        if (m_spDivider && static_cast<long long>(m_nFirstPosition) + static_cast<long long>(i) < m_nItemCount - 1) {
            if (IsVertical())
                m_spDivider->SetPosY(child->GetPosBottom());
            else
                m_spDivider->SetPosX(child->GetPosRight());
            RenderDisplayObject(m_spDivider.get(), support, alpha);
        }
    }
    RenderAdditionViews(support, alpha);
    // The stencil is removed before the scroll bar is drawn, so the bar is cut by the clip
    // rectangle alone.
    if (stencil)
        support->PopStencilObject();
    if (clip == 1) {
        if (m_spOwnScrollBar)
            RenderDisplayObject(m_spOwnScrollBar.get(), support, alpha);
        support->PopCliRect();
    } else {
        if (m_spOwnScrollBar)
            RenderDisplayObject(m_spOwnScrollBar.get(), support, alpha);
    }
}

// Draws the overscroll header when content lies before the view, and the footer when content lies
// after it. Hidden content means either items that are not laid out on that side or an end child
// that reaches past the edge.
void CListView::RenderAdditionViews(CRenderSupport* support, float alpha)
{
    const int children = GetChildrenCount();
    if (m_nItemCount <= 0 || children == 0)
        return;
    IDisplayObject* first = ChildAt(0);
    IDisplayObject* last = ChildAt(children - 1);
    const int padding = IsVertical() ? GetPaddingTop() : GetPaddingLeft();
    if (m_spOverscrollHeader && m_spOverscrollHeader->HasVisibleArea() &&
        (m_nFirstPosition > 0 || StartOf(first) < padding))
        RenderDisplayObject(m_spOverscrollHeader.get(), support, alpha);
    if (m_spOverscrollFooter && m_spOverscrollFooter->HasVisibleArea() &&
        (static_cast<long long>(m_nFirstPosition) + children < m_nItemCount || EndOf(last) > ListExtent()))
        RenderDisplayObject(m_spOverscrollFooter.get(), support, alpha);
}

} // namespace libzarn
