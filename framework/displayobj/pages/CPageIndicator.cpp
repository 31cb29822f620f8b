// The page indicator: its items by page count, the selected item swapped into place, and click and swipe selection.
#include "framework/displayobj/pages/CPageIndicator.h"

#include <algorithm>
#include <new>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Gives 0 when the message is no map, the key is missing or the value's type lies outside BYTE to
// STRING in the enum's order, so a missing coordinate reads as stage position 0.
int IntOf(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* v = message.GetType() == VariantType::MAP ? message.GetFromMap(key) : nullptr;
    if (!v || v->GetType() < VariantType::BYTE || v->GetType() > VariantType::STRING)
        return 0;
    return v->AsInt();
}

} // namespace

CPageIndicator::CPageIndicator() = default;

std::shared_ptr<CPageIndicator> CPageIndicator::Create()
{
    // The protected constructor is out of reach for make_shared, hence the plain new; a failed
    // allocation of the indicator gives an empty pointer.
    CPageIndicator* indicator = new (std::nothrow) CPageIndicator();
    if (!indicator)
        return {};
    return std::shared_ptr<CPageIndicator>(indicator);
}

std::shared_ptr<IDisplayObject> CPageIndicator::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CPageIndicator> indicator = Create();
    if (indicator && definition.GetType() == VariantType::MAP)
        indicator->SetPropertiesAsVariant(definition);
    return indicator;
}

CDisplayObjectsCreator* CPageIndicator::Creator()
{
    CBoss* boss = CBoss::GetInstance();
    return boss ? boss->GetDisplayObjectsCreator() : nullptr;
}

void* CPageIndicator::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast matters because the result travels as void*: the interface is a second base with
    // its own address, so the caller must cast back to exactly IZarneloPageControl.
    if (id == DISPLAY_OBJECT_INTERFACE_PAGE_CONTROL)
        return static_cast<IZarneloPageControl*>(this);
    return CLinearLayout::QueryInterface(id);
}

void CPageIndicator::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CLinearLayout::SetPropertiesAsVariant(definition);
    if (CDisplayObjectsCreator* creator = Creator()) {
        if (const CKtvVariant* v = definition.GetFromMap("item_normal"); v && v->GetType() == VariantType::MAP) {
            // The object built here is only a trial and is dropped at once. A definition that
            // yields nothing leaves the earlier one in force, and items already built keep their
            // look.
            if (creator->CreateDisplayObjectFromDefWithChildren(*v))
                m_varItemNormalDef = *v;
        }
        if (const CKtvVariant* v = definition.GetFromMap("item_selected"); v && v->GetType() == VariantType::MAP) {
            std::shared_ptr<IDisplayObject> item = creator->CreateDisplayObjectFromDefWithChildren(*v);
            // A selected item already in place gives its slot to the new one (or to nothing).
            if (m_spSelectedItem && m_spSelectedItem->GetParent() == this) {
                CStageLockScope lock(m_pStage);
                const int index = m_nSelectedPage;
                RemoveChild(m_spSelectedItem.get(), false);
                if (item)
                    AddOwnItem(item);
                if (item && index >= 0 && index < GetChildrenCount() - 1) {
                    // The new item sits last and is rotated into the old slot: with index 1, A B C
                    // N becomes A N B C. An item whose slot is the last one needs no move.
                    std::rotate(m_vecChildren.begin() + index, m_vecChildren.end() - 1, m_vecChildren.end());
                    MarkChildrenForSorting();
                } else if (!item) {
                    // With no page marked, choosing the same page again is not skipped as
                    // unchanged.
                    m_nSelectedPage = -1;
                }
                RequestLayout();
            }
            // An item that is not yet a child is only stored here; the next effective SetPageCount
            // puts it among the children.
            m_spSelectedItem = item;
        }
    }
    if (const CKtvVariant* v = definition.GetFromMap("swipeSelection"); v && v->GetType() == VariantType::BOOL)
        m_bSwipeSelection = v->AsBool();
}

void CPageIndicator::AddChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout)
{
    if (m_bAddingOwnItem)
        CLinearLayout::AddChild(child, requestLayout);
}

void CPageIndicator::AddChild(const std::shared_ptr<IDisplayObject>& child, int zOrder, bool requestLayout)
{
    if (m_bAddingOwnItem)
        CLinearLayout::AddChild(child, zOrder, requestLayout);
}

void CPageIndicator::AddChildAt(const std::shared_ptr<IDisplayObject>& child, int index, bool requestLayout)
{
    if (m_bAddingOwnItem)
        CLinearLayout::AddChildAt(child, index, requestLayout);
}

void CPageIndicator::AddOwnItem(const std::shared_ptr<IDisplayObject>& item)
{
    // Should the base class route the add through one of the overridden overloads, the child would
    // be refused without this flag.
    m_bAddingOwnItem = true;
    CLinearLayout::AddChild(item, true);
    m_bAddingOwnItem = false;
}

void CPageIndicator::SwapItems(int a, int b)
{
    const int count = GetChildrenCount();
    if (a == b || a < 0 || b < 0 || a >= count || b >= count)
        return;
    IDisplayObject* first = m_vecChildren[a].get();
    IDisplayObject* second = m_vecChildren[b].get();
    if (!first || !second)
        return;
    SwapChildren(first, second);
    std::swap(m_vecChildren[a], m_vecChildren[b]);
    // Each takes the other's place at once, so that pointer tests before the next layout pass find the right page.
    const TPoint<int> at = first->GetPos();
    first->SetPos(second->GetPos());
    second->SetPos(at);
}

void CPageIndicator::SetPageCount(int count)
{
    CDisplayObjectsCreator* creator = Creator();
    // A refused count is not remembered: one given before the indicator has a stage must be given
    // again afterwards.
    if (count < 0 || count == m_nPageCount || !m_pStage || !creator || !HasNormalItemDefinition())
        return;
    CStageLockScope lock(m_pStage);
    // Children from this index on may be hidden leftovers. Going from 5 pages to 2 and then to 4
    // shows children 2 and 3 again and builds nothing.
    int reuseFrom = m_nPageCount;
    // The selected item joins as one more child and takes up a page itself. From 0 pages to 3 it
    // becomes child 0, reuseFrom becomes 1, and only two normal items are built.
    if (m_spSelectedItem && m_spSelectedItem->GetParent() != this) {
        AddOwnItem(m_spSelectedItem);
        m_nSelectedPage = GetChildrenCount() - 1;
        ++reuseFrom;
    }
    // The selected item must move into the remaining range before the tail is hidden. With page 4
    // of 5 selected and a count of 3, children 4 and 2 trade places, page 2 is selected and
    // children 3 and 4 are hidden. A count of 0 leaves no place to move to.
    if (m_spSelectedItem && count > 0 && m_nSelectedPage >= count) {
        SwapItems(m_nSelectedPage, count - 1);
        m_nSelectedPage = count - 1;
    } else if (!m_spSelectedItem && m_nSelectedPage >= count) {
        m_nSelectedPage = count - 1;
    }
    if (count > m_nPageCount) {
        const int shown = std::min(GetChildrenCount(), count);
        for (int i = reuseFrom; i < shown; ++i)
            if (m_vecChildren[i])
                m_vecChildren[i]->SetVisible(true);
        while (GetChildrenCount() < count) {
            std::shared_ptr<IDisplayObject> item = creator->CreateDisplayObjectFromDefWithChildren(m_varItemNormalDef);
            // Stopping here keeps a definition that no longer builds from looping forever.
            if (!item)
                break;
            AddOwnItem(item);
        }
    } else {
        // There can be fewer children than pages after a failed build, hence the smaller of the
        // two.
        const int last = std::min(m_nPageCount, GetChildrenCount());
        for (int i = count; i < last; ++i)
            if (m_vecChildren[i])
                m_vecChildren[i]->SetVisible(false);
    }
    m_nPageCount = count;
    RequestLayout();
}

void CPageIndicator::SetSelectedPage(int page)
{
    // The change itself is silent; callers report it through NotifyPageChanged, which lets a swipe
    // cross many pages and report once.
    if (page < 0 || page >= m_nPageCount || page == m_nSelectedPage || !m_pStage || !Creator())
        return;
    CStageLockScope lock(m_pStage);
    // Without a selected item only the index is kept.
    if (m_spSelectedItem && m_nSelectedPage >= 0)
        SwapItems(m_nSelectedPage, page);
    m_nSelectedPage = page;
    RequestLayout();
}

void CPageIndicator::NotifyPageChanged()
{
    // The event carries a pointer to this copy, so a receiver cannot alter the selection through
    // it and must not keep it after the dispatch.
    int page = m_nSelectedPage;
    PostFrameworkMessage(ZRM_PAGE_CHANGED, CKtvVariant(page));
    DispatchEventWith(EVENT_PAGE_CHANGED, false, &page);
}

int CPageIndicator::ItemUnderPointer(const CKtvVariant& message)
{
    TRect<int> own;
    GetBounds(nullptr, own);
    // Stage coordinates become local ones: xstage 130 with a left edge of 100 gives 30, which hits
    // a child spanning 20 to 40. The wide type keeps the subtraction from overflowing.
    const long long x = static_cast<long long>(IntOf(message, "xstage")) - own.left;
    const long long y = static_cast<long long>(IntOf(message, "ystage")) - own.top;
    const bool horizontal = GetOrientation() == LINEAR_LAYOUT_HORIZONTAL;
    for (int i = 0; i < GetChildrenCount(); ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!child || !child->GetVisible())
            continue;
        TRect<int> r;
        child->GetBounds(this, r);
        // Only the axis of the orientation is tested, so a swipe may drift sideways off the items.
        // Both edges count, and a shared edge goes to the lower index.
        if (horizontal ? (r.left <= x && x <= r.right) : (r.top <= y && y <= r.bottom))
            return i;
    }
    return -1;
}

bool CPageIndicator::OnLClick(const CKtvVariant& message)
{
    HideTooltip();
    if (!IsActive())
        return false;
    bool notify = false;
    {
        CStageLockScope lock(m_pStage);
        const int index = ItemUnderPointer(message);
        if (m_bSwipeSelection) {
            // A swipe starts even when the press hits no item; nothing is reported until the
            // release.
            m_bSwiping = true;
            if (index >= 0)
                SetSelectedPage(index);
        } else if (index >= 0 && index != m_nSelectedPage) {
            SetSelectedPage(index);
            // SetSelectedPage may refuse the index, so only a selection that really took place is
            // reported.
            notify = m_nSelectedPage == index;
        }
    }
    // Reporting waits until this scope's stage lock is released, so that receivers do not run
    // under it.
    if (notify)
        NotifyPageChanged();
    return true;
}

bool CPageIndicator::OnMouseMove(const CKtvVariant& message)
{
    if (!m_bSwiping || !IsActive())
        return false;
    CStageLockScope lock(m_pStage);
    if (const int index = ItemUnderPointer(message); index >= 0)
        SetSelectedPage(index);
    return true;
}

bool CPageIndicator::OnLClickEnd(const CKtvVariant& message)
{
    if (!m_bSwiping || !IsActive())
        return false;
    {
        CStageLockScope lock(m_pStage);
        m_bSwiping = false;
        if (const int index = ItemUnderPointer(message); index >= 0)
            SetSelectedPage(index);
    }
    // One report ends each swipe, even if it finishes on the page where it began.
    NotifyPageChanged();
    return true;
}

bool CPageIndicator::OnMouseLeave(const CKtvVariant&)
{
    if (!m_bSwiping)
        return false;
    // The page reached so far stays selected, and a later release finds no swipe to finish.
    m_bSwiping = false;
    return true;
}

} // namespace libzarn
