// The wheel view: its selector, the centre line, clamped scrolling and selection of the item on the line.
#include "framework/displayobj/lists/CWheelView.h"

#include <algorithm>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/tools/IListDataProvider.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

constexpr int kGravityVerticalBits = 0x70;
constexpr int kGravityCentreVertical = 0x10;
// Larger steps could overflow the coordinates they are added to.
constexpr int kMaxStep = 1 << 29;

} // namespace

// The constructor is protected, so std::make_shared can't call it and the object is made here. A
// failed allocation of the wheel gives an empty pointer.
std::shared_ptr<CWheelView> CWheelView::Create()
{
    CWheelView* wheel = new (std::nothrow) CWheelView();
    if (!wheel)
        return {};
    return std::shared_ptr<CWheelView>(wheel);
}

// A definition that isn't a map gives a wheel with its default properties rather than null.
std::shared_ptr<IDisplayObject> CWheelView::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CWheelView> wheel = Create();
    if (wheel && definition.GetType() == VariantType::MAP)
        wheel->SetPropertiesAsVariant(definition);
    return wheel;
}

void CWheelView::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CListView::SetPropertiesAsVariant(definition);
    const CKtvVariant* value = definition.GetFromMap("selectorView");
    CBoss* boss = CBoss::GetInstance();
    CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    // Without the key the present selector stays. A value that is there but isn't a map clears it,
    // and the centre line falls back to the wheel's middle.
    if (!value || !creator)
        return;
    m_spSelectorView =
        value->GetType() == VariantType::MAP ? creator->CreateDisplayObjectFromDefWithChildren(*value) : nullptr;
    if (!m_spSelectorView)
        return;
    // Only the vertical bits are replaced, so the horizontal gravity from the definition survives:
    // 0x53 becomes 0x13.
    if (CLayoutParams* params = m_spSelectorView->GetLayoutParams())
        params->m_nGravity = (params->m_nGravity & ~kGravityVerticalBits) | kGravityCentreVertical;
    Adopt(m_spSelectorView);
}

void CWheelView::SetStage(IStage* stage)
{
    CListView::SetStage(stage);
    Adopt(m_spSelectorView);
}

int CWheelView::GetCentreLine() const
{
    if (m_spSelectorView)
        return m_spSelectorView->GetPosY() + (m_spSelectorView->GetHeight() >> 1);
    return GetHeight() >> 1;
}

void CWheelView::OnMeasure(int widthSpec, int heightSpec)
{
    // The list is measured first because the selector's upper bounds are the wheel's own measured
    // size.
    CListView::OnMeasure(widthSpec, heightSpec);
    if (m_spSelectorView)
        MeasureChildWithMargins(m_spSelectorView.get(),
                                CMeasureConstraint::Make(GetMeasuredWidth(), CMeasureConstraint::AT_MOST), 0,
                                CMeasureConstraint::Make(GetMeasuredHeight(), CMeasureConstraint::AT_MOST), 0);
}

void CWheelView::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    // The selector is placed before the list so that whatever asks for the centre line during the
    // list's layout gets the new one.
    if (m_spSelectorView)
        LayoutChildWithGravity(m_spSelectorView.get(), 0, 0, right - left, bottom - top, false);
    CListView::OnLayout(changed, left, top, right, bottom);
}

void CWheelView::RenderAdditionViews(CRenderSupport* support, float alpha)
{
    CListView::RenderAdditionViews(support, alpha);
    if (GetItemsCount() > 0 && m_spSelectorView)
        RenderDisplayObject(m_spSelectorView.get(), support, alpha);
}

// Moves the whole column so that the selected child's centre lies on the line, then runs the
// list's own check. With the line at 100, a child at y 70 and height 40 has its centre at 90 and
// everything moves by 10. If the selected item isn't among the children, nothing moves.
void CWheelView::CheckSelectionChanged()
{
    const int index = GetSelectedItemPosition() - GetTopVisibleItemPosition();
    if (GetItemsCount() > 0 && GetSelectedItemPosition() >= 0 && index >= 0 && index < GetChildrenCount()) {
        if (IDisplayObject* child = ChildAt(index))
            OffsetChildren(GetCentreLine() - CentreOf(child));
    }
    CListView::CheckSelectionChanged();
}

void CWheelView::ReportScrollModeChange(int scrollMode)
{
    // Repeated reports of the same mode stop here, so a new selection is made only on the change
    // to idle.
    if (scrollMode == GetScrollMode())
        return;
    CListView::ReportScrollModeChange(scrollMode);
    if (scrollMode == SCROLL_MODE_IDLE)
        FindAndSetupNewSelectedItemAfterScroll();
}

// The old selection is looked up among the children or, if it lies below them, in the recycle bin;
// one above the first child is left as it is. The provider then gets the item again with its
// selected state already cleared.
void CWheelView::UnselectNextSelected()
{
    const int position = GetSelectedItemPosition();
    std::shared_ptr<IListDataProvider> provider = GetDataProvider();
    if (position < 0 || !provider)
        return;
    const int index = position - GetTopVisibleItemPosition();
    std::shared_ptr<IDisplayObject> item;
    bool fromScrap = false;
    if (index >= 0 && index < GetChildrenCount()) {
        item = m_vecChildren[static_cast<size_t>(index)];
    } else if (index >= GetChildrenCount() && position < GetItemsCount()) {
        item = GetRecycleBin().GetScrapItem(position);
        fromScrap = true;
    }
    if (!item)
        return;
    item->SetSelectedState(false);
    provider->GetDisplayObject(position, item);
    // The scrap keeps what it lent.
    if (fromScrap)
        GetRecycleBin().AddScrapItem(item, position);
}

// Moves the column, refills the end that opened up, pulls the row back if its first or last item
// went past the line, and drops children that left the wheel. The align and update arguments have
// no effect here.
void CWheelView::ScrollListViewItemsBy(int delta, bool, bool)
{
    CStageLockScope lock(m_pStage);
    delta = std::clamp(delta, -kMaxStep, kMaxStep);
    const int line = GetCentreLine();
    const int count = GetItemsCount();
    if (GetChildrenCount() == 0)
        return;
    IDisplayObject* first = ChildAt(0);
    IDisplayObject* last = ChildAt(GetChildrenCount() - 1);
    const bool lastShown = static_cast<long long>(GetTopVisibleItemPosition()) + GetChildrenCount() >= count;
    // Item 0 already on or below the line means there is nothing earlier to bring to it; the next
    // test is the same for the last item.
    if (delta > 0 && GetTopVisibleItemPosition() == 0 && CentreOf(first) >= line)
        return;
    if (delta < 0 && lastShown && last->GetPosBottom() - (last->GetHeight() >> 1) <= line)
        return;
    OffsetChildren(delta);
    UnselectNextSelected();
    const int divider = DividerExtent();
    const int height = GetHeight();
    if (delta < 0) {
        while (CanAddChild()) {
            const int children = GetChildrenCount();
            last = ChildAt(children - 1);
            if (!last || last->GetPosBottom() >= height ||
                static_cast<long long>(GetTopVisibleItemPosition()) + children >= count)
                break;
            if (!AddItemBelowAt(GetTopVisibleItemPosition() + children, last->GetPosBottom() + divider))
                break;
        }
        last = ChildAt(GetChildrenCount() - 1);
        // The last item may not rise above the line: with the line at 100 and its centre at 85,
        // the column moves back down by 15.
        if (static_cast<long long>(GetTopVisibleItemPosition()) + GetChildrenCount() >= count && last &&
            CentreOf(last) <= line)
            OffsetChildren(line - CentreOf(last));
        // Children entirely above the wheel leave; the last one always stays.
        while (GetChildrenCount() > 1 && ChildAt(0) && ChildAt(0)->GetPosBottom() < 0) {
            ScrapChildrenFrom(0, 0);
            // Child 0 is gone, so the first position moves on to keep child index plus first
            // position equal to the item position.
            SetFirstPositionInt(GetTopVisibleItemPosition() + 1);
        }
    } else {
        while (CanAddChild() && GetTopVisibleItemPosition() > 0) {
            first = ChildAt(0);
            // Items are added on top only while the first child's top edge is below the wheel's
            // top.
            if (!first || first->GetPosY() < 1)
                break;
            if (!AddItemAboveAt(GetTopVisibleItemPosition() - 1, first->GetPosY() - divider))
                break;
            SetFirstPositionInt(GetTopVisibleItemPosition() - 1);
        }
        first = ChildAt(0);
        // Mirror of the pull-back above: item 0 may not sink below the line.
        if (GetTopVisibleItemPosition() == 0 && first && CentreOf(first) > line)
            OffsetChildren(line - CentreOf(first));
        while (GetChildrenCount() > 1) {
            const int lastIndex = GetChildrenCount() - 1;
            IDisplayObject* child = ChildAt(lastIndex);
            if (!child || child->GetPosY() <= height)
                break;
            ScrapChildrenFrom(lastIndex, lastIndex);
        }
    }
    // At rest no later change to idle is due, so the selection is made at once. During a drag or
    // fling it waits for ReportScrollModeChange.
    if (GetTouchMode() == TOUCH_MODE_REST)
        FindAndSetupNewSelectedItemAfterScroll();
    Invalidate(true);
}

// Selects the first child, from the top, that covers the point at x 0 on the centre line. Edges
// count as inside, so of two children meeting on the line the upper one is taken. If the line
// falls between children, the selection stays unchanged.
void CWheelView::FindAndSetupNewSelectedItemAfterScroll()
{
    const int line = GetCentreLine();
    std::shared_ptr<IListDataProvider> provider = GetDataProvider();
    for (int i = 0; i < GetChildrenCount(); ++i) {
        // The copied pointer keeps the child alive while the provider and the selection check run.
        std::shared_ptr<IDisplayObject> child = m_vecChildren[static_cast<size_t>(i)];
        if (!child)
            continue;
        TRect<int> r;
        child->GetBounds(this, r);
        if (r.left > 0 || r.right < 0 || r.top > line || r.bottom < line)
            continue;
        const int position = GetTopVisibleItemPosition() + i;
        // Both positions must be set before CheckSelectionChanged, which centres the child found
        // through the selected position.
        SetNextSelectedPositionInt(position);
        SetSelectedPositionInt(position);
        child->SetSelectedState(true);
        if (provider)
            provider->GetDisplayObject(position, child);
        CheckSelectionChanged();
        return;
    }
}

} // namespace libzarn
