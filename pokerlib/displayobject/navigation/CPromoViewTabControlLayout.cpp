// The promotion tab strip's measure (slots per page and the item size) and its paged layout of items and
// navigation items.
#include <algorithm>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"

namespace ktvpokerlib {

namespace {

using libzarn::CMeasureConstraint;
using libzarn::IDisplayObject;

// The lower bound wins when the bounds cross, because high is first raised to low: Clamp(50, 100,
// 80) gives 100. Calling std::clamp with crossed bounds would be undefined.
int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, std::max(low, high)));
}

// Narrows a 64-bit result to half the int range, so that two such results can still be added as
// int without overflow.
int ToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -0x3FFFFFFFLL, 0x3FFFFFFFLL));
}

} // namespace

// Thickness of the gap between neighbours along the strip's axis. A negative measure counts as no
// gap, which keeps the step in ComputeSlots at least 1.
int CPromoViewTabControl::DividerAlong() const
{
    return std::max(IsHorizontal() ? m_nDividerWidth : m_nDividerHeight, 0);
}

// Uses just the sizes in the two specs, not their modes, and clamps them to the strip's limits.
// The divider is measured first because its thickness goes into the slot calculation.
void CPromoViewTabControl::OnMeasure(int widthSpec, int heightSpec)
{
    const int w = CMeasureConstraint::GetSize(widthSpec);
    const int h = CMeasureConstraint::GetSize(heightSpec);
    if (m_spDivider) {
        MeasureChildWithMargins(m_spDivider.get(), CMeasureConstraint::Make(w, CMeasureConstraint::AT_MOST), 0,
                                CMeasureConstraint::Make(h, CMeasureConstraint::AT_MOST), 0);
        m_nDividerHeight = m_spDivider->GetMeasuredHeight();
        m_nDividerWidth = m_spDivider->GetMeasuredWidth();
    }
    const int width = Clamp(w, m_sizeMinimum.width, m_sizeMaximum.width);
    const int height = Clamp(h, m_sizeMinimum.height, m_sizeMaximum.height);
    // Stored before the return for an empty strip, so the last specs are current even when there
    // is nothing to lay out.
    m_nLastWidthSpec = widthSpec;
    m_nLastHeightSpec = heightSpec;
    if (m_nItemsCount <= 0) {
        m_nSlotsPerPage = 0;
        // With no items the strip takes no room along its axis but keeps its clamped cross size.
        // Returning here also keeps a count of 0 away from the divisions in ComputeSlots.
        SetMeasuredDimension(IsHorizontal() ? 0 : width, IsHorizontal() ? height : 0);
        return;
    }
    if (m_nDesignedItemDimension != 0)
        ComputeSlots(IsHorizontal() ? width : height, DividerAlong());
    SetMeasuredDimension(width, height);
}

// Finds how many items fit in length and stretches or squeezes them to fill it. It needs
// m_nItemsCount above 0, which OnMeasure ensures. A designed dimension that matches one of the
// fraction codes is first turned into a real size.
void CPromoViewTabControl::ComputeSlots(int length, int divider)
{
    const libzarn::TSize<int> stage = GetDesignSize();
    int d = m_nDesignedItemDimension;
    if (d == libzarn::CLayoutParams::FRACTION_OF_VIEWPORT_HEIGHT)
        d = ShareOfSize(stage.height, m_fDesignedItemFraction);
    else if (d == libzarn::CLayoutParams::FRACTION_OF_PARENT)
        d = ShareOfSize(length, m_fDesignedItemFraction);
    else if (d == libzarn::CLayoutParams::FRACTION_OF_VIEWPORT_WIDTH)
        d = ShareOfSize(stage.width, m_fDesignedItemFraction);
    m_nItemSize = d;
    // Paging needs a real item size: without one no slot is made.
    if (d < 1) {
        m_nSlotsPerPage = 0;
        return;
    }
    const long long step = static_cast<long long>(d) + divider;
    // n items have n - 1 dividers between them, so one divider is added to the length and each
    // item counts as item plus divider. For length 500, item 90 and divider 10, span is 510, step
    // is 100 and 5 slots fit.
    const long long span = static_cast<long long>(length) + divider;
    const long long slots = span / step;
    m_nSlotsPerPage = ToInt(slots);
    const long long count = m_nItemsCount;
    // Nothing is adjusted when not even one item fits, or when the slots already fill the length
    // exactly. In the example 5 * 100 - 10 = 490 is below 500, so 10 units are left to share out.
    if (slots == 0 || slots * step - divider >= length)
        return;
    // Fewer items than slots: 3 items become 510 / 3 - 10 = 160 each, and 3 * 160 + 2 * 10 fills
    // the 500. Without fitting they keep the designed size.
    if (count < slots) {
        if (m_bFitItemsToPage)
            m_nItemSize = ToInt(span / count - divider);
    } else if (!m_bFitItemsToPage || count > m_nMaxItemsFitToPage) {
        // The strip will be paged or is not to be fitted, so the slot count stays and the slots
        // share the rest: 510 / 5 - 10 = 92.
        m_nItemSize = ToInt(span / slots - divider);
    } else {
        // All items are squeezed onto one page: 6 items become 510 / 6 - 10 = 75 each. The slot
        // count is raised to the maximum, which is at least the item count here, so PageStart
        // answers 0.
        m_nItemSize = ToInt(span / count - divider);
        m_nSlotsPerPage = m_nMaxItemsFitToPage;
    }
}

// Serves tab items and navigation items alike: the size along the strip is forced to m_nItemSize,
// while the cross size follows the object's own layout parameters. It must run before PlaceAlong,
// which reads the measured size.
void CPromoViewTabControl::MeasureAnyTabItem(const std::shared_ptr<IDisplayObject>& object, int crossSpec)
{
    if (!object)
        return;
    libzarn::CLayoutParams* params = object->GetLayoutParams();
    const int along = CMeasureConstraint::Make(std::max(m_nItemSize, 0), CMeasureConstraint::EXACTLY);
    const int code = params ? (IsHorizontal() ? params->m_nHeight : params->m_nWidth) : 0;
    // Only a share of the viewport reads the stage's design size; the stage is not asked for any other item.
    const bool ofViewport = code == libzarn::CLayoutParams::FRACTION_OF_VIEWPORT_WIDTH ||
                            code == libzarn::CLayoutParams::FRACTION_OF_VIEWPORT_HEIGHT;
    const int cross = GetChildMeasureSpec(crossSpec, 0, code,
                                          params ? (IsHorizontal() ? params->m_fHeightFraction : params->m_fWidthFraction)
                                                 : 0.0f,
                                          ofViewport ? GetDesignSize() : libzarn::TSize<int>());
    if (IsHorizontal())
        object->Measure(along, cross);
    else
        object->Measure(cross, along);
}

void CPromoViewTabControl::OnLayout(bool, int, int, int, int)
{
    if (m_bInLayout)
        return;
    RunLayoutNow();
    if (m_spDivider)
        LayoutChildWithGravity(m_spDivider.get(), 0, 0, m_size.width, m_size.height, false);
    Invalidate(true);
}

// The flag is up for the whole pass, so a layout requested from within it, for example by a
// provider callback, returns at once and does not recurse.
void CPromoViewTabControl::RunLayoutNow()
{
    if (m_bInLayout)
        return;
    m_bInLayout = true;
    if (IsHorizontal())
        LayoutChildrenHorizontal();
    else
        LayoutChildrenVertical();
    m_bInLayout = false;
}

void CPromoViewTabControl::LayoutChildrenHorizontal()
{
    LayoutChildrenAlong(0);
}

void CPromoViewTabControl::LayoutChildrenVertical()
{
    LayoutChildrenAlong(1);
}

// Index of the first item on the page that holds the selection. A negative selection counts as
// item 0. LayoutChildrenAlong must limit m_nSelectedItem before calling this.
int CPromoViewTabControl::PageStart() const
{
    const int slots = m_nSlotsPerPage;
    const int count = m_nItemsCount;
    const int selected = std::max(m_nSelectedItem, 0);
    // Too short for an item between two navigation items: one page of what fits, holding the selection.
    if (slots < 3)
        return std::clamp(selected, 0, std::max(count - slots, 0));
    // The first page gives its last slot to the "next" item, so with 5 slots it shows items 0 to
    // 3, and selecting item 4 turns the page.
    if (slots >= count || selected < slots - 1)
        return 0;
    // With 5 slots the second page starts at 4 and later ones 3 apart. For 12 items the starts are
    // 4, 7 and 10. For 11 items page 10 would hold one item, so page 7 shows 7 to 10, the last one
    // in the place of "next".
    int first = slots - 1;
    // Later pages start every slots - 2 items; a page holding only the last item is not made.
    for (int next = first + slots - 2; next < count - 1 && selected >= next; next += slots - 2)
        first = next;
    return first;
}

// Places an already measured object and returns the offset for the one after it, divider included.
int CPromoViewTabControl::PlaceAlong(IDisplayObject* object, int axis, int offset) const
{
    const int w = object->GetMeasuredWidth();
    const int h = object->GetMeasuredHeight();
    if (axis == 0)
        object->Layout(offset, 0, offset + w, h);
    else
        object->Layout(0, offset, w, offset + h);
    object->SetVisible(true);
    return ToInt(static_cast<long long>(offset) + (axis == 0 ? w : h) + DividerAlong());
}

void CPromoViewTabControl::LayoutChildrenAlong(int axis)
{
    const int count = m_nItemsCount;
    // The requested selection itself is left alone, so it takes effect again once the data has
    // grown enough to hold it.
    m_nSelectedItem = std::min(m_nRequestedSelection, count - 1);
    const int slots = std::max(m_nSlotsPerPage, 0);
    m_nFirstItemIndex = count > 0 ? PageStart() : 0;
    const bool paged = slots >= 3;
    int offset = 0;
    int left = std::min(slots, count);
    if (paged && m_nFirstItemIndex > 0) {
        if (std::shared_ptr<IDisplayObject> prev = ObtainNavigationItemObj(false)) {
            MeasureAnyTabItem(prev, CrossSpec());
            offset = PlaceAlong(prev.get(), axis, offset);
        }
        // The "previous" item takes one slot of the page, and this holds even when the provider
        // gave no object for it.
        left = slots - 1;
    } else if (m_spPrevItem) {
        m_spPrevItem->SetVisible(false);
    }
    // One more slot goes to "next" when items remain beyond this page. With 5 slots and 12 items,
    // the page starting at 4 has left = 4, and 4 + 4 < 12 brings it down to 3.
    const bool more = paged && static_cast<long long>(m_nFirstItemIndex) + left < count;
    if (more)
        --left;
    int used = 0;
    for (int j = 0; j < left && m_nFirstItemIndex + j < count; ++j, ++used) {
        const int index = m_nFirstItemIndex + j;
        // The slot's object is read in place: the provider gets the one copy it is handed for reuse.
        const bool inList = static_cast<size_t>(j) < m_uChildrenCount;
        const IDisplayObject* reuse = inList ? m_vecChildren[j].get() : nullptr;
        std::shared_ptr<IDisplayObject> item =
            ObtainItemObj(index, index == m_nSelectedItem, inList ? m_vecChildren[j] : nullptr);
        if (!item) {
            // An empty answer leaves the slot empty; a placeholder keeps the later slots in place.
            if (j >= GetChildrenCount())
                AddChild(CDisplayObject::Create(), false);
            if (std::shared_ptr<IDisplayObject> slot = GetChildAt(j))
                slot->SetVisible(false);
            // The slot still counts as used, but offset has not moved, so the following item is
            // placed where this one would have been.
            continue;
        }
        if (!inList)
            AddChild(item, false);
        else if (item.get() != reuse)
            ReplaceChild(j, item, false);
        MeasureAnyTabItem(item, CrossSpec());
        offset = PlaceAlong(item.get(), axis, offset);
    }
    // Surplus children are hidden and not removed, so a fuller page can offer them to the provider
    // for reuse.
    for (size_t j = static_cast<size_t>(used); j < m_uChildrenCount; ++j)
        if (IDisplayObject* child = m_vecChildren[j].get())
            child->SetVisible(false);
    if (more) {
        if (std::shared_ptr<IDisplayObject> next = ObtainNavigationItemObj(true)) {
            MeasureAnyTabItem(next, CrossSpec());
            PlaceAlong(next.get(), axis, offset);
        }
    } else if (m_spNextItem) {
        m_spNextItem->SetVisible(false);
    }
    if (count > 0)
        CheckSelectionChanged();
    Invalidate(true);
}

// Each navigation item is requested once and then kept. After an empty answer the provider is
// asked again on the next layout. Parent and stage are set by hand because the object is not added
// through AddChild here.
std::shared_ptr<IDisplayObject> CPromoViewTabControl::ObtainNavigationItemObj(bool next)
{
    std::shared_ptr<IDisplayObject>& slot = next ? m_spNextItem : m_spPrevItem;
    if (!slot && m_spProvider) {
        slot = m_spProvider->GetNavigationItemDisplayObject(next);
        if (CDisplayObject* object = slot ? AsDisplayObject(slot.get()) : nullptr) {
            object->SetParent(this);
            object->SetStage(m_pStage);
        }
    }
    return slot;
}

std::shared_ptr<IDisplayObject> CPromoViewTabControl::ObtainItemObj(int index, bool selected,
                                                                    std::shared_ptr<IDisplayObject> reuse)
{
    if (!m_spProvider || index < 0 || index >= m_nItemsCount)
        return {};
    std::shared_ptr<IDisplayObject> item = m_spProvider->GetItemDisplayObject(index, selected, std::move(reuse));
    // Every item obtained is placed and shown at once: a shown item that now holds another tab only gives up its
    // focus, without a hiding that would ask the strip for another layout.
    if (item)
        item->SetFocusedState(false);
    return item;
}

} // namespace ktvpokerlib
