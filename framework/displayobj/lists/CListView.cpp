// The list view's object, its definition keys, the provider binding, selection and data-change handling.
#include "framework/displayobj/lists/CListView.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/lists/CListViewLayoutParams.h"
#include "framework/displayobj/lists/listview/CFlinger.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Focus notifications of focusable objects, shared with the edit box.
constexpr int kMessageSetFocus = 2310;
constexpr int kMessageKillFocus = 2311;

// The two masks share no bits, so one axis can be changed without touching the other. Replacing
// the vertical part of 0x33 with bottom gives (0x33 & ~0x70) | 0x50 = 0x53, and the left bits 0x03
// survive.
constexpr int kGravityHorizontalBits = 0x07;
constexpr int kGravityVerticalBits = 0x70;
constexpr int kGravityLeft = 0x03;
constexpr int kGravityRight = 0x05;
constexpr int kGravityTop = 0x30;
constexpr int kGravityBottom = 0x50;

// An object that is null or has no layout parameters is left as it is.
void ReplaceGravityBits(IDisplayObject* object, int mask, int bits)
{
    if (CLayoutParams* params = object ? object->GetLayoutParams() : nullptr)
        params->m_nGravity = (params->m_nGravity & ~mask) | bits;
}

} // namespace

// The list pointer is null once the list has detached the observer, so a notification that a
// provider still sends after that does nothing.
void CListView::CDataSetObserver::OnChanged()
{
    if (m_pList)
        m_pList->OnDataSetChanged();
}

void CListView::CDataSetObserver::OnInvalidated()
{
    if (m_pList)
        m_pList->OnDataSetInvalidated();
}

// Only devices other than desktop get a flinger, and a missing device instance counts as desktop.
// Code that uses m_upFlinger must therefore expect null.
CListView::CListView() : m_upRecycleBin(std::make_unique<CRecycleBin>(this))
{
    m_bTouchable = true;
    m_bClipToOwnBounds = true;
    CDevice* device = CDevice::GetInstance();
    m_nDeviceType = device ? device->GetDeviceType() : IDevice::DEVICE_TYPE_DESKTOP;
    if (m_nDeviceType != IDevice::DEVICE_TYPE_DESKTOP)
        m_upFlinger = std::make_unique<CFlinger>(this);
}

CListView::~CListView()
{
    // The flinger was built with a pointer to this list, so it goes first, while the list's other
    // members still exist.
    m_upFlinger.reset();
    // The listener's callback captures a plain this. Both scroll bars are shared objects that may
    // outlive the list, so the listener has to come off each of them here.
    if (m_spScrollBarListener) {
        if (m_spOwnScrollBar)
            m_spOwnScrollBar->RemoveEventListener(m_spScrollBarListener);
        if (m_spExternalScrollBar)
            m_spExternalScrollBar->RemoveEventListener(m_spScrollBarListener);
    }
    if (m_spDataSetObserver) {
        // Detaching comes before unregistering: even if someone else still holds the observer, it
        // can no longer reach the dying list.
        m_spDataSetObserver->Detach();
        if (m_spDataProvider)
            m_spDataProvider->UnregisterDataSetObserver(m_spDataSetObserver);
    }
}

std::shared_ptr<CListView> CListView::Create()
{
    CListView* list = new (std::nothrow) CListView();
    if (!list)
        return {};
    return std::shared_ptr<CListView>(list);
}

// A definition that is not a map still yields a list, one with its default settings.
std::shared_ptr<IDisplayObject> CListView::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CListView> list = Create();
    if (list && definition.GetType() == VariantType::MAP)
        list->SetPropertiesAsVariant(definition);
    return list;
}

void* CListView::QueryInterface(eDisplayObjectInterfaces id)
{
    // Asked first: every child's invalidation asks its parent for it, 11 times in each scroll step.
    if (id == DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT)
        return static_cast<CDisplayObject*>(this);
    // The cast to the exact base matters because the result travels as void*. With several base
    // classes their addresses within the object can differ, and the caller cannot adjust the
    // pointer afterwards.
    if (id == DISPLAY_OBJECT_INTERFACE_LIST_VIEW)
        return static_cast<IListView*>(this);
    return CLayoutBase::QueryInterface(id);
}

void CListView::SetListClock(const std::shared_ptr<IMonotonicClock>& clock)
{
    SetClock(clock);
    m_velocityTracker.SetClock(clock);
    if (m_upFlinger)
        m_upFlinger->GetOverScroller().SetClock(clock);
}

// The divider, the edge indicators and the own scroll bar are held in members of their own instead
// of being added as children, so their parent and stage are set by hand, here and again whenever
// the stage changes.
void CListView::Adopt(const std::shared_ptr<IDisplayObject>& part)
{
    if (CDisplayObject* object = AsDisplayObject(part.get())) {
        object->SetParent(this);
        object->SetStage(m_pStage);
    }
}

// A key that is missing, not a map or an empty map gives an empty pointer, as does a missing
// creator. The callers then keep whatever part they already had.
std::shared_ptr<IDisplayObject> CListView::BuildPart(const CKtvVariant& definition, const char* key)
{
    const CKtvVariant* value = definition.GetFromMap(key);
    if (!value || value->GetType() != VariantType::MAP || value->GetSize() == 0)
        return {};
    CBoss* boss = CBoss::GetInstance();
    CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    if (!creator)
        return {};
    return creator->CreateDisplayObjectFromDefWithChildren(*value);
}

void CListView::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    // While this flag is set, the list's Invalidate and RequestLayout return at once, so the
    // setters used below do not each start a layout. The type check stands before it, so the early
    // return cannot leave the list blocked.
    m_bBlocking = true;
    CLayoutBase::SetPropertiesAsVariant(definition);

    // Orientation has to be settled before the parts are built, because their gravity is chosen by
    // IsVertical(). Any other text leaves the orientation unchanged.
    if (const CKtvVariant* v = definition.GetFromMap("orientation"); v && v->GetType() == VariantType::STRING) {
        const TKtvString<char> text = v->AsString();
        if (text == "horizontal")
            SetOrientation(LIST_VIEW_HORIZONTAL);
        else if (text == "vertical")
            SetOrientation(LIST_VIEW_VERTICAL);
    }
    if (const CKtvVariant* v = definition.GetFromMap("items_dimension"); v && v->GetType() == VariantType::VECTOR) {
        for (size_t i = 0; i < v->GetSize(); ++i) {
            const CKtvVariant* element = v->VectorAt(static_cast<int>(i));
            // Missing or nested elements are stored as 0 rather than skipped, so each later
            // dimension keeps its place in the order.
            const bool container = !element || element->GetType() == VariantType::VECTOR ||
                                   element->GetType() == VariantType::MAP;
            m_vecItemDimensions.push_back(container ? 0.0f : element->AsFloat());
        }
    }
    // Only the bits along the list's axis are forced, to the start for the header and to the end
    // for the footer. The definition's gravity across the axis stays.
    if (std::shared_ptr<IDisplayObject> header = BuildPart(definition, "overscroll_header")) {
        if (IsVertical())
            ReplaceGravityBits(header.get(), kGravityVerticalBits, kGravityTop);
        else
            ReplaceGravityBits(header.get(), kGravityHorizontalBits, kGravityLeft);
        m_spOverscrollHeader = header;
        Adopt(header);
    }
    if (std::shared_ptr<IDisplayObject> footer = BuildPart(definition, "overscroll_footer")) {
        if (IsVertical())
            ReplaceGravityBits(footer.get(), kGravityVerticalBits, kGravityBottom);
        else
            ReplaceGravityBits(footer.get(), kGravityHorizontalBits, kGravityRight);
        m_spOverscrollFooter = footer;
        Adopt(footer);
    }
    if (std::shared_ptr<IDisplayObject> bar = BuildPart(definition, "scrollbar")) {
        // The bar is pinned across the axis instead: at the right of a vertical list, at the
        // bottom of a horizontal one.
        if (IsVertical())
            ReplaceGravityBits(bar.get(), kGravityHorizontalBits, kGravityRight);
        else
            ReplaceGravityBits(bar.get(), kGravityVerticalBits, kGravityBottom);
        // The replaced bar may still be held elsewhere; with the listener left on it, it would go
        // on moving this list.
        if (m_spOwnScrollBar && m_spScrollBarListener)
            m_spOwnScrollBar->RemoveEventListener(m_spScrollBarListener);
        m_spOwnScrollBar = bar;
        Adopt(bar);
        // One listener object is created and then reused for each later bar, which lets the
        // destructor remove it with a single pointer.
        if (!m_spScrollBarListener)
            m_spScrollBarListener = CEventListener::Create(IScrollBar::EVENT_POSITION_CHANGED,
                                                           [this](IEvent* event) { OnScrollBarPositionChanged(event); });
        m_spOwnScrollBar->AddEventListener(m_spScrollBarListener);
    }
    if (std::shared_ptr<IDisplayObject> divider = BuildPart(definition, "items_divider"))
        SetDivider(divider);
    if (const CKtvVariant* v = definition.GetFromMap("scrollbarShowMode")) {
        // The mode falls back to the default as soon as the key is present, so an unknown text or
        // another type also ends there.
        m_nScrollbarShowMode = SCROLLBAR_SHOW_DEFAULT;
        if (v->GetType() == VariantType::STRING) {
            const TKtvString<char> text = v->AsString();
            if (text == "always")
                m_nScrollbarShowMode = SCROLLBAR_SHOW_ALWAYS;
            else if (text == "scrolling")
                m_nScrollbarShowMode = SCROLLBAR_SHOW_SCROLLING;
        }
    }
    // Read after scrollbarShowMode, so it wins when both are given: "scrolling" together with
    // false here ends as SCROLLBAR_SHOW_DEFAULT.
    if (const CKtvVariant* v = definition.GetFromMap("showScrollbarAlways"); v && v->GetType() == VariantType::BOOL)
        m_nScrollbarShowMode = v->AsBool() ? SCROLLBAR_SHOW_ALWAYS : SCROLLBAR_SHOW_DEFAULT;
    if (const CKtvVariant* v = definition.GetFromMap("syncBySelectedItem"); v && v->GetType() == VariantType::BOOL)
        m_bSyncBySelectedItem = v->AsBool();
    m_bBlocking = false;
    // The base version is called directly, so the scroll-mode check in the list's own
    // RequestLayout cannot drop the one request that stands for all the changes above.
    CDisplayObject::RequestLayout();
}

void CListView::SetOrientation(eListViewOrientation orientation)
{
    if (orientation == m_eOrientation)
        return;
    m_eOrientation = orientation;
    m_bDataChanged = true;
    RequestLayout();
}

// Swaps the provider in a fixed order: the old observer is cut off, the children and the recycled
// items are dropped, and only then are the count, the observer and the selection set up from the
// new provider. Setting the same provider again does nothing.
void CListView::SetDataProvider(const std::shared_ptr<IListDataProvider>& provider)
{
    if (provider == m_spDataProvider)
        return;
    if (m_spDataProvider && m_spDataSetObserver)
        m_spDataProvider->UnregisterDataSetObserver(m_spDataSetObserver);
    if (m_spDataSetObserver) {
        m_spDataSetObserver->Detach();
        m_spDataSetObserver.reset();
    }
    ResetList();
    // ResetList has just handed the old children to the bin. They were made for the previous
    // provider, so they must be gone before the new one's items are requested.
    m_upRecycleBin->Clear();

    m_spDataProvider = provider;
    m_nOldSelectedPosition = INVALID_POSITION;
    m_nOldSelectedId = INVALID_ROW_ID;
    // RequestLayout ignores requests while a scroll mode is active. If the provider is replaced
    // during a fling, the request at the end would be lost without this.
    ReportScrollModeChange(SCROLL_MODE_IDLE);
    // Set after ResetList, which clears the flag.
    m_bDataChanged = true;

    if (m_spDataProvider) {
        m_bAllItemsEnabled = m_spDataProvider->AreAllItemsEnabled();
        // A negative count from the provider is treated as an empty list.
        m_nItemCount = std::max(0, m_spDataProvider->GetCount());
        m_spDataSetObserver = std::make_shared<CDataSetObserver>(this);
        m_spDataProvider->RegisterDataSetObserver(m_spDataSetObserver);
        m_upRecycleBin->SetItemTypeCount(m_spDataProvider->GetViewTypeCount());
        SetSelectedPositionInt(0);
        SetNextSelectedPositionInt(0);
        if (m_nItemCount == 0)
            CheckSelectionChanged();
    } else {
        m_bAllItemsEnabled = true;
        m_nItemCount = 0;
        CheckSelectionChanged();
    }
    // The bar counts in item positions, not pixels: 10 items give a maximum of 9, and an empty
    // list gives 0.
    if (IScrollBar* bar = GetScrollBar())
        bar->SetMaximumPosition(std::max(0, m_nItemCount - 1));
    if (m_spExternalScrollBar) {
        m_spExternalScrollBar->SetVisible(true);
        m_spExternalScrollBar->RequestLayout();
    }
    RequestLayout();
}

// Only the lower bound is checked. A position past the last item goes on to the provider, so
// callers holding a possibly stale position compare it with the item count first, as
// RememberSyncState does.
int CListView::GetItemIdAtPosition(int position)
{
    if (!m_spDataProvider || position < 0)
        return INVALID_ROW_ID;
    return m_spDataProvider->GetItemId(position);
}

void CListView::SetDivider(const std::shared_ptr<IDisplayObject>& divider)
{
    // The extents are cleared before the comparison below, so passing null resets them even when
    // there was no divider object.
    if (!divider) {
        m_nDividerHeight = 0;
        m_nDividerWidth = 0;
    }
    if (divider == m_spDivider)
        return;
    // The old divider may live on with another owner, so its links to this list and stage are cut.
    if (CDisplayObject* old = AsDisplayObject(m_spDivider.get())) {
        old->SetParent(nullptr);
        old->SetStage(nullptr);
    }
    m_spDivider = divider;
    Adopt(m_spDivider);
    RequestLayout();
    Invalidate(true);
}

std::shared_ptr<IDisplayObject> CListView::GetSelectedDisplayObject()
{
    if (m_nItemCount <= 0 || m_nSelectedPosition < 0)
        return {};
    // Children exist only for the shown items, so a position has to be turned into a child index.
    // With first position 20, selected position 23 is child 3, while 18 gives -2 and so an empty
    // result.
    const int index = m_nSelectedPosition - m_nFirstPosition;
    if (index < 0 || index >= GetChildrenCount())
        return {};
    return GetChildAt(index);
}

void CListView::ResetList()
{
    {
        CStageLockScope lock(m_pStage);
        // The bin is given the children while they are still attached. The loop after it removes
        // from the back, so the indexes still to be visited stay valid.
        m_upRecycleBin->FillActiveItems(GetChildrenCount(), m_nFirstPosition);
        for (int i = GetChildrenCount() - 1; i >= 0; --i)
            RemoveChildAt(static_cast<size_t>(i), false);
    }
    m_nFirstPosition = 0;
    m_bDataChanged = false;
    m_bNeedSync = false;
    m_nOldSelectedPosition = INVALID_POSITION;
    m_nOldSelectedId = INVALID_ROW_ID;
    SetSelectedPositionInt(INVALID_POSITION);
    SetNextSelectedPositionInt(INVALID_POSITION);
    Invalidate(true);
    m_nLayoutMode = LAYOUT_NORMAL;
}

void CListView::SetSelectedPositionInt(int position)
{
    m_nSelectedPosition = position;
    m_nSelectedId = GetItemIdAtPosition(position);
}

// The public getters return this pending selection, so a caller sees the new position before
// m_nSelectedPosition follows. If a sync anchored on the selection is waiting, its target moves
// along; otherwise the next data change would bring the old item back.
void CListView::SetNextSelectedPositionInt(int position)
{
    m_nNextSelectedPosition = position;
    m_nNextSelectedId = GetItemIdAtPosition(position);
    if (m_bNeedSync && position >= 0 && m_nSyncMode == SYNC_SELECTED_POSITION) {
        m_nSyncPosition = position;
        m_nSyncId = m_nNextSelectedId;
    }
}

void CListView::CheckSelectionChanged()
{
    // Position and id are both compared: another item arriving at the same position counts as a
    // change, and so does the same item moving.
    if (m_nSelectedPosition != m_nOldSelectedPosition || m_nSelectedId != m_nOldSelectedId) {
        SelectionChanged();
        m_nOldSelectedPosition = m_nSelectedPosition;
        m_nOldSelectedId = m_nSelectedId;
    }
}

void CListView::SelectionChanged()
{
    FireEventOnSelected();
}

void CListView::FireEventOnSelected()
{
    // With no pending selection nothing is sent, so clearing the selection is silent.
    if (m_nNextSelectedPosition < 0)
        return;
    int data[2] = {m_nNextSelectedPosition, m_nNextSelectedId};
    DispatchEventWith(EVENT_ITEM_SELECTED, false, data);
    CKtvVariant payload;
    payload.Reset(VariantType::MAP);
    payload.AddToMap("selection", CKtvVariant(m_nNextSelectedPosition));
    payload.AddToMap("id", CKtvVariant(m_nNextSelectedId));
    PostFrameworkMessage(ZRM_ITEM_SELECTED, payload);
}

void CListView::FireEventOnSelectedClicked(CKtvVariant click)
{
    if (m_nNextSelectedPosition < 0)
        return;
    // A click that is not a map is replaced by an empty one, since the keys below need a map to go
    // into.
    if (click.GetType() != VariantType::MAP)
        click.Reset(VariantType::MAP);
    click.AddToMap("selection", CKtvVariant(m_nNextSelectedPosition));
    click.AddToMap("id", CKtvVariant(m_nNextSelectedId));
    // Milliseconds of the steady clock, good for measuring the time between clicks but not a time
    // of day. A clock set through SetListClock does not affect it.
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    click.AddToMap("timestamp", CKtvVariant(static_cast<int64_t>(now)));
    DispatchEventWith(EVENT_SELECTED_ITEM_CLICKED, false, &click);
    PostFrameworkMessage(ZRM_ITEM_SELECTED_CLICKED, click);
}

// Falls back to the position remembered by HideSelector and clamps the result. With 5 items, no
// selection and a remembered 7, it returns 4. An empty list gives 0, so the caller has to check
// the count itself.
int CListView::ReconcileSelectedPosition() const
{
    int position = m_nSelectedPosition;
    if (position < 0)
        position = m_nResurrectPosition;
    return std::clamp(position, 0, std::max(0, m_nItemCount - 1));
}

// Searches one way only and does not turn round at the end. If items 0 and 1 of 4 are disabled,
// searching down from 0 finds 2, while searching up from 1 finds nothing. When all items are
// enabled, the position is only range-checked, not clamped.
int CListView::LookForSelectablePosition(int position, bool down)
{
    if (!m_spDataProvider)
        return INVALID_POSITION;
    const int count = m_nItemCount;
    if (!m_bAllItemsEnabled) {
        if (down) {
            position = std::max(0, position);
            while (position < count && !m_spDataProvider->IsEnabled(position))
                ++position;
        } else {
            position = std::min(position, count - 1);
            while (position >= 0 && !m_spDataProvider->IsEnabled(position))
                --position;
        }
    }
    return position >= 0 && position < count ? position : INVALID_POSITION;
}

void CListView::SetSelectedItem(int position)
{
    if (!m_spDataProvider)
        return;
    // The provider already has a different count that the list has not taken over yet. The
    // position is stored unclamped, because HandleDataChanged clamps the pending selection against
    // the new count.
    if (m_spDataProvider->GetCount() != m_nItemCount) {
        m_nNextSelectedPosition = position;
        return;
    }
    position = std::clamp(position, 0, std::max(0, m_nItemCount - 1));
    if (position == m_nSelectedPosition)
        return;
    SetNextSelectedPositionInt(position);
    m_nLayoutMode = LAYOUT_SET_SELECTION;
    m_nSpecificTop = 0;
    m_nSpecificLeft = 0;
    // A layout that is already requested will pick up the mode set above; otherwise the pass runs
    // right here.
    if (!IsLayoutRequested())
        LayoutChildren();
    Invalidate(true);
}

void CListView::SetSelectionFromTop(int position, int offset)
{
    if (!m_spDataProvider)
        return;
    // Outside touch mode the item is really selected, moving on to the next enabled one if needed.
    // In touch mode no selection is made and the position is only remembered for later.
    if (!IsInTouchMode()) {
        position = LookForSelectablePosition(position, true);
        if (position < 0)
            return;
        SetNextSelectedPositionInt(position);
    } else {
        m_nResurrectPosition = position;
        if (position < 0)
            return;
    }
    m_nLayoutMode = LAYOUT_SPECIFIC;
    // The offset counts from the padding edge: offset 10 with a top padding of 4 places the item
    // at 14.
    if (IsVertical())
        m_nSpecificTop = offset + GetPaddingTop();
    else
        m_nSpecificLeft = offset + GetPaddingLeft();
    // A waiting sync would make HandleDataChanged lay out around its own stored position, so that
    // position is redirected to the requested item.
    if (m_bNeedSync) {
        m_nSyncPosition = position;
        m_nSyncId = GetItemIdAtPosition(position);
    }
    RequestLayout();
}

// The shared routine picks the axis from the orientation, not from the method's name.
void CListView::SetSelectionFromLeft(int position, int offset)
{
    SetSelectionFromTop(position, offset);
}

void CListView::HideSelector()
{
    if (m_nSelectedPosition == INVALID_POSITION)
        return;
    // Under LAYOUT_SPECIFIC the remembered position may just have been set by SetSelectionFromTop,
    // so it is not overwritten with the current selection.
    if (m_nLayoutMode != LAYOUT_SPECIFIC)
        m_nResurrectPosition = m_nSelectedPosition;
    // A pending selection is newer than the current one and wins: selected 4 with 6 pending
    // remembers 6.
    if (m_nNextSelectedPosition >= 0 && m_nNextSelectedPosition != m_nSelectedPosition)
        m_nResurrectPosition = m_nNextSelectedPosition;
    SetSelectedPositionInt(INVALID_POSITION);
    SetNextSelectedPositionInt(INVALID_POSITION);
}

void CListView::OnTouchModeChanged(bool touchMode)
{
    if (!touchMode)
        return;
    HideSelector();
    if (ListExtent() > 0 && GetChildrenCount() > 0)
        LayoutChildren();
}

void CListView::SetFocusedState(bool focused)
{
    if (focused == m_bFocused)
        return;
    m_bFocused = focused;
    // The flag changes for every list, but only a focusable one informs the window and posts the
    // message. The early return above keeps this to one message for each real change.
    if (m_bFocusable) {
        if (focused) {
            if (IWindow* window = m_pStage ? m_pStage->GetWindowDevice() : nullptr)
                window->SetFocusedStateObject(GetSelfDisplayObjectPtr());
        }
        CKtvVariant empty;
        PostFrameworkMessage(focused ? kMessageSetFocus : kMessageKillFocus, empty);
    }
    Invalidate(true);
}

void CListView::Invalidate(bool onlyIfVisible)
{
    if (m_bBlocking)
        return;
    CLayoutBase::Invalidate(onlyIfVisible);
}

void CListView::RequestLayout()
{
    // Requests made in these states are dropped, not queued. After a data change in the middle of
    // a scroll, m_bDataChanged and the remembered sync state are what is left to act on.
    if (m_bBlocking || m_bInLayout || m_nScrollMode != SCROLL_MODE_IDLE)
        return;
    CLayoutBase::RequestLayout();
}

void CListView::GetBounds(IDisplayObject* target, TRect<int>& out)
{
    CQuad::GetBounds(target, out);
    // A bar that can be touched widens the bounds to the right and bottom: a list ending at 300
    // with a bar ending at 312 reports 312. A hidden or untouchable bar does not count.
    if (m_spOwnScrollBar && m_spOwnScrollBar->GetVisible() && m_spOwnScrollBar->GetTouchable()) {
        TRect<int> bar;
        m_spOwnScrollBar->GetBounds(target, bar);
        out.right = std::max(out.right, bar.right);
        out.bottom = std::max(out.bottom, bar.bottom);
    }
}

void CListView::SetStage(IStage* stage)
{
    // The old stage is read before the base call, since it is still needed afterwards to end the
    // frame calls there.
    IStage* old = m_pStage;
    CLayoutBase::SetStage(stage);
    for (const std::shared_ptr<IDisplayObject>* part :
         {&m_spOwnScrollBar, &m_spDivider, &m_spOverscrollHeader, &m_spOverscrollFooter})
        Adopt(*part);
    // Setting the same stage again skips the unregistering but still registers.
    if (old && old != stage)
        old->UnregisterForUpdateFrameCall(this);
    if (stage)
        stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

bool CListView::CanScrollVerticallyOnTouch(int direction) const
{
    // Movements of up to 3 either way are ignored. From 4 up the question is whether earlier
    // content is hidden, from -4 down whether later content is.
    if ((direction >= -3 && direction <= 3) || !IsVertical() || m_nItemCount <= 0)
        return false;
    const int children = GetChildrenCount();
    if (children == 0)
        return false;
    if (direction >= 4) {
        if (m_nFirstPosition > 0)
            return true;
        return ChildAt(0)->GetPosY() < 0;
    }
    // First position 5 with 4 children makes 9; of 10 items one is still to come, so scrolling is
    // possible. At exactly 10 the last child must reach past the list's height. A sum above the
    // count means that the data shrank under the old children.
    const long long shown = static_cast<long long>(m_nFirstPosition) + children;
    if (shown > m_nItemCount)
        return false;
    if (shown < m_nItemCount)
        return true;
    return ChildAt(children - 1)->GetPosBottom() > GetHeight();
}

// Data changes.

void CListView::OnDataSetChanged()
{
    // Providers call from any thread while the render thread lays the list out under the stage lock.
    CStageLockScope lock(m_pStage);
    m_bDataChanged = true;
    m_nItemCount = m_spDataProvider ? std::max(0, m_spDataProvider->GetCount()) : 0;
    // Runs after the count is updated, because it checks the first position against it, and before
    // the next layout, while the old children still show where things stood.
    RememberSyncState();
    RequestLayout();
    Invalidate(true);
    if (m_spExternalScrollBar)
        m_spExternalScrollBar->RequestLayout();
}

void CListView::OnDataSetInvalidated()
{
    CStageLockScope lock(m_pStage);
    m_bDataChanged = true;
    m_nItemCount = 0;
    m_nSelectedPosition = INVALID_POSITION;
    m_nSelectedId = INVALID_ROW_ID;
    m_nNextSelectedPosition = INVALID_POSITION;
    m_nNextSelectedId = INVALID_ROW_ID;
    // Nothing remains to return to, so a sync remembered from an earlier change is cancelled too.
    m_bNeedSync = false;
    ForceLayout();
    Invalidate(true);
}

void CListView::RememberSyncState()
{
    if (GetChildrenCount() == 0)
        return;
    m_bNeedSync = true;
    m_nSyncHeight = GetHeight();
    m_nSyncWidth = GetWidth();
    // The selected item anchors the sync only while it is shown: a list scrolled away from its selection keeps
    // its first item in place instead of jumping back.
    IDisplayObject* anchor = nullptr;
    // ChildAt returns null for an index outside the shown children, which is how a selection
    // scrolled out of view falls through to the first-item branch.
    IDisplayObject* selected = m_nSelectedPosition >= 0 ? ChildAt(m_nSelectedPosition - m_nFirstPosition) : nullptr;
    if (m_bSyncBySelectedItem && selected) {
        m_nSyncPosition = m_nNextSelectedPosition;
        m_nSyncId = m_nNextSelectedId;
        anchor = selected;
        m_nSyncMode = SYNC_SELECTED_POSITION;
    } else {
        m_nSyncPosition = m_nFirstPosition;
        // The data may have shrunk: with first position 40 and only 30 items left, the provider is
        // not asked for an id.
        m_nSyncId = m_nFirstPosition < m_nItemCount ? GetItemIdAtPosition(m_nFirstPosition) : INVALID_ROW_ID;
        anchor = ChildAt(0);
        m_nSyncMode = SYNC_FIRST_POSITION;
    }
    // The anchor's pixel start is kept with its position, so the layout has both the item and the
    // place where it stood.
    const int offset = anchor ? StartOf(anchor) : 0;
    if (IsVertical())
        m_nSpecificTop = offset;
    else
        m_nSpecificLeft = offset;
}

// Decides what the next layout is built around after a data change: the remembered anchor, else a
// selectable item near the pending selection, else the top of the list with nothing selected.
void CListView::HandleDataChanged()
{
    const int count = m_nItemCount;
    if (count > 0 && m_bNeedSync) {
        m_bNeedSync = false;
        // Here the place is kept by number and no id is searched: remembered position 40 with 30
        // items left becomes 29.
        if (m_nSyncMode == SYNC_FIRST_POSITION || IsInTouchMode()) {
            m_nLayoutMode = LAYOUT_SYNC;
            m_nSyncPosition = std::clamp(m_nSyncPosition, 0, count - 1);
            return;
        }
        const int found = FindSyncPosition();
        // The item is accepted only if it is enabled itself; a neighbour found by the search would
        // not be the one remembered.
        if (found >= 0 && LookForSelectablePosition(found, true) == found) {
            m_nSyncPosition = found;
            // The remembered pixel offset fits only while the list has the extent it had then.
            // After a resize the item is laid out as a plain selection instead.
            const int remembered = IsVertical() ? m_nSyncHeight : m_nSyncWidth;
            m_nLayoutMode = remembered == ListExtent() ? LAYOUT_SYNC : LAYOUT_SET_SELECTION;
            SetNextSelectedPositionInt(found);
            return;
        }
    }
    if (count > 0) {
        if (!IsInTouchMode()) {
            const int position = std::clamp(GetSelectedItemPosition(), 0, count - 1);
            // Looks forward from the pending position first and backward only if nothing enabled
            // follows.
            int selectable = LookForSelectablePosition(position, true);
            if (selectable < 0)
                selectable = LookForSelectablePosition(position, false);
            if (selectable >= 0) {
                SetNextSelectedPositionInt(selectable);
                return;
            }
        } else if (m_nResurrectPosition >= 0) {
            // The remembered position is enough in touch mode, so the layout mode and the
            // selection stay untouched.
            return;
        }
    }
    m_nLayoutMode = LAYOUT_FORCE_TOP;
    m_nSelectedPosition = INVALID_POSITION;
    m_nSelectedId = INVALID_ROW_ID;
    m_nNextSelectedPosition = INVALID_POSITION;
    m_nNextSelectedId = INVALID_ROW_ID;
    m_bNeedSync = false;
    // With the pending position negative no event goes out; the call only brings the remembered
    // old selection up to date.
    CheckSelectionChanged();
}

// Looks for the remembered id outwards from its old position, one step up and one step down in
// turn, since items usually move only a little. From 5 of 10 items it probes 5, 4, 6, 3, 7 and so
// on. Running out of time gives the same result as not finding the id, and HandleDataChanged then
// chooses by position.
int CListView::FindSyncPosition()
{
    const int count = m_nItemCount;
    if (count <= 0 || m_nSyncId == INVALID_ROW_ID || !m_spDataProvider)
        return INVALID_POSITION;
    const IMonotonicClock& clock = GetClock();
    const int64_t end = clock.GetNowNanoseconds() + SYNC_SEARCH_LIMIT_NS;
    const int start = std::clamp(m_nSyncPosition, 0, count - 1);
    int first = start;
    int last = start;
    bool next = false; // false: one step further up next
    int probe = start;
    while (clock.GetNowNanoseconds() <= end) {
        if (m_spDataProvider->GetItemId(probe) == m_nSyncId)
            return probe;
        const bool hitLast = last == count - 1;
        const bool hitFirst = first == 0;
        if (hitLast && hitFirst)
            break;
        // Once one end is reached, all further steps go the other way: starting at 2 of 3 items
        // the probes are 2, 1, 0. The loop ends when both ends have been checked.
        if (hitFirst || (next && !hitLast)) {
            probe = ++last;
            next = false;
        } else {
            probe = --first;
            next = true;
        }
    }
    return INVALID_POSITION;
}

} // namespace libzarn
