// The tickets view's messages: clicks on its buttons, the filter list's row and the selector popup's choice, the
// ticket tables' changes, the pre-select messages and the disconnection; the three selector popups.

#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "client/lobby/tickets/CTicketsStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDITicketsView;
using Popup = CBonusShopViewFilterSelectorPopup;

namespace {

constexpr const char* POPUP_CONTAINER_ID = "ticketsViewFilterSelectorPopup";

} // namespace

// Return 0 means the message was taken and goes no further; -1 lets it pass on. While the view is
// shown, its own handling comes first, then the popup's, then the pages'. A hidden view skips the
// first two, but its pages, the disconnection and the pre-select messages are still served.
int View::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (m_bVisible && m_pStage && m_pCurrentSet) {
        if (pSender) {
            if (nMessageId == libzarn::ZRM_LCLICK_END) {
                // A click that hits none of the view's buttons is not finished here: it goes on to
                // the popup and then to the pages.
                if (OnClick(pSender) == 0)
                    return 0;
            } else if (nMessageId == libzarn::ZRM_ITEM_SELECTED_CLICKED &&
                       pSender == m_pCurrentSet->spFilterList.get()) {
                OnFilterListSelection(payload);
                return 0;
            } else if (nMessageId == talveklobby::GM_KTVPOKER_SDI_TICKETS_VIEW_SHOWN) {
                ShowMainFilterSelector();
            } else if (nMessageId == talveklobby::GM_KTVPOKER_SDI_ITEM_SELECTED) {
                // The flag ties the choice to a selector opened by OpenSelector. Without it the
                // same message falls through to the popup and the pages.
                if (m_bAwaitingPopupChoice) {
                    OnPopupChoice();
                    return 0;
                }
            }
        } else if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED ||
                   nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED ||
                   nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED) {
            // One lock spans both steps, so the list and the controls change together on the
            // stage.
            CTicketsStageLock lock(m_pStage);
            FillFilterList();
            RefreshFilterControls();
        } else if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
            CTicketsStageLock lock(m_pStage);
            RefreshFilterControls();
        }
        if (m_upPopup && m_upPopup->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
    }
    if (OfferToPages(pSender, nMessageId, payload) == 0)
        return 0;
    if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        // This runs for a hidden view too, and -1 stands for no category and no filter. The return
        // value stays -1 so that other receivers also learn of the disconnection.
        m_nPendingCategoryType = -1;
        m_nCurrentCategoryType = -1;
        m_llCurrentFilterId = -1;
        return -1;
    }
    // The map turns a message id into a category type. The message is not consumed, even when it
    // switches the category.
    if (m_bHandlePreSelectMessages)
        if (auto it = m_mapPreSelectMessages.find(nMessageId); it != m_mapPreSelectMessages.end())
            ShowOrSelectSpecificCategoryViewByType(it->second, payload);
    return -1;
}

int View::OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    for (auto& [nType, upPage] : m_mapCategoryPages)
        if (upPage->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
    return -1;
}

int View::OnClick(libzarn::IDisplayObject* pSender)
{
    // A click outside the open popup closes it and drops the awaited choice, then carries on to
    // the buttons below. One click can thus close one selector and open another.
    if (m_upPopup && m_upPopup->GetVisible() && !m_upPopup->IsTouchIsInsideOneTouchCloseLayerItem(pSender)) {
        m_upPopup->Show(false);
        m_bAwaitingPopupChoice = false;
    }
    const __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (pSender == set.spButtonClose.get()) {
        // The close button only posts the event; the view does not hide itself here.
        m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_TICKETS_VIEW_EVENT, CKtvVariant());
        return 0;
    }
    if (pSender == set.spButtonCategorySelector.get()) {
        ShowMainFilterSelector();
        return 0;
    }
    if (pSender == set.spButtonSubTypeSelector.get()) {
        ShowSubTypeSelector();
        return 0;
    }
    if (pSender == set.spButtonBuyInSelector.get()) {
        ShowBuyInSelector();
        return 0;
    }
    return -1;
}

void View::OnFilterListSelection(const CKtvVariant& payload)
{
    const CKtvVariant* pSelection = dbread::Find(payload, "selection");
    if (!dbread::IsNumber(pSelection))
        return;
    const int64_t llIndex = dbread::Int64(pSelection, -1);
    // An unreadable number becomes -1 and is refused here. With five visible rows, indices 0 to 4
    // pass and 5 is ignored.
    if (llIndex < 0 || llIndex >= static_cast<int64_t>(m_vecVisibleRows.size()))
        return;
    CTicketsStageLock lock(m_pStage);
    const __SFilterItemData__* pRow = m_vecVisibleRows[static_cast<size_t>(llIndex)];
    // The id and type are copied before the snapshot is built, so nothing below depends on pRow
    // still pointing at a live row.
    const int64_t llId = pRow->llId;
    const int32_t nType = pRow->nCategoryType;
    BuildFilterRealSnaphot(m_llCurrentFilterId, llId, false);
    ShowCategoryView(nType);
    RefreshFilterControls();
}

void View::OnPopupChoice()
{
    CTicketsStageLock lock(m_pStage);
    // Cleared before any early return, so a choice is taken at most once for each opening of a
    // selector.
    m_bAwaitingPopupChoice = false;
    if (!m_upPopup)
        return;
    int64_t llId = m_upPopup->GetSelectedItemId();
    // A negative id means the popup ended with nothing selected. The choice then falls back one
    // level from the item selected before: if item 12 under parent 3 was selected, 3 is applied.
    // An item without a parent is applied again itself.
    if (llId < 0) {
        const __SFilterItemData__* pBefore = FindFilterItem(m_upPopup->GetSelectedItemIdBeforeSubmit());
        if (!pBefore)
            return;
        llId = pBefore->pParent ? pBefore->pParent->llId : pBefore->llId;
    }
    ApplyFilterChoice(llId);
}

// Takes no stage lock of its own; OnPopupChoice already holds one. An id that matches no filter
// item changes nothing.
void View::ApplyFilterChoice(int64_t llId)
{
    const __SFilterItemData__* pItem = FindFilterItem(llId);
    if (!pItem)
        return;
    const int32_t nType = pItem->nCategoryType;
    BuildFilterRealSnaphot(m_llCurrentFilterId, llId, false);
    ShowCategoryView(nType);
    RefreshFilterControls();
}

void View::ShowOrSelectSpecificCategoryViewByType(int32_t nType, const CKtvVariant& payload)
{
    if (!m_pStage)
        return;
    CTicketsStageLock lock(m_pStage);
    // The categories are set up on demand, because a pre-select message can arrive before the view
    // was ever shown, and the availability check below needs them.
    if (m_vecAvailableCategories.empty())
        SetupAvailableCategories();
    if (IsAvailableCategoryType(nType, nullptr) < 0)
        return;
    if (m_bVisible) {
        m_nCurrentCategoryType = nType;
        BuildFilterRealSnaphot(-1, -1, true);
        ShowCategoryView(nType);
        RefreshFilterControls();
    } else {
        // Stored before Show(true), so the wanted type is already in place while the view is being
        // shown.
        m_nPendingCategoryType = nType;
        Show(true);
    }
    // This comes last because both branches above may change the current page, and the ticket's
    // details must open on the page that results.
    if (const CKtvVariant* pTicket = dbread::Find(payload, "showTicketDetails"); pTicket && m_pCurrentPage)
        m_pCurrentPage->ShowTicketDetailsView(dbread::UInt64(pTicket));
}

// ---- selectors

bool View::CreateFilterSelectorPopup()
{
    // The popup is created once and reused by all three selectors.
    if (m_upPopup)
        return true;
    if (!m_pStage || !m_pCurrentSet)
        return false;
    auto upPopup = std::make_unique<Popup>();
    upPopup->SetParentView(m_pCurrentSet->spRoot.get());
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        m_pStage->GetDisplayObjectPtr(TKtvString<char>(POPUP_CONTAINER_ID), m_pCurrentSet->spRoot.get());
    if (!upPopup->Create(spContainer, nullptr))
        return false;
    // The member is set only after Create succeeded. A failed popup is destroyed on return, and
    // the next selector click tries again.
    m_upPopup = std::move(upPopup);
    return true;
}

// The caller must hold the stage lock and have a popup, which CreateFilterSelectorPopup ensures.
// An empty item list still opens the popup.
void View::OpenSelector(const std::vector<__SFilterItemData__>& vecItems, bool bClearSelection, bool bKeepSelection)
{
    std::vector<Popup::SItemData> vecEntries;
    vecEntries.reserve(vecItems.size());
    // Without this reset the popup keeps its earlier selection when no item below is marked.
    if (bClearSelection)
        m_upPopup->SetSelectedItemId(-1);
    for (const __SFilterItemData__& item : vecItems) {
        vecEntries.push_back({item.llId, item.strLabelKey, item.strText, GetDisplayedCount(item)});
        // If several items are marked, the last one in the list wins.
        if (item.bSelected || item.bExpanded)
            m_upPopup->SetSelectedItemId(item.llId);
    }
    m_upPopup->SetItems(std::move(vecEntries));
    m_upPopup->SetKeepSelectionOnTouch(bKeepSelection);
    m_upPopup->Show(true);
    m_bAwaitingPopupChoice = true;
}

void View::ShowMainFilterSelector()
{
    CTicketsStageLock lock(m_pStage);
    if (!CreateFilterSelectorPopup())
        return;
    OpenSelector(m_vecRoots, false, true);
}

void View::ShowSubTypeSelector()
{
    CTicketsStageLock lock(m_pStage);
    if (!CreateFilterSelectorPopup())
        return;
    // The first selected or expanded root supplies the sub-types. If there is none, the selector
    // opens empty.
    for (const __SFilterItemData__& root : m_vecRoots)
        if (root.bSelected || root.bExpanded)
            return OpenSelector(root.vecChildren, true, false);
    OpenSelector({}, true, false);
}

void View::ShowBuyInSelector()
{
    CTicketsStageLock lock(m_pStage);
    if (!CreateFilterSelectorPopup())
        return;
    const __SFilterItemData__* pItem = FindFilterItem(m_llCurrentFilterId);
    // The buy-ins are the children of a level 1 item. If the current filter is such an item it is
    // used directly; otherwise its parent is, so a level 2 buy-in lists itself and its siblings.
    // An unknown filter, or another item without a parent, opens nothing.
    const __SFilterItemData__* pOwner = pItem && pItem->nLevel == 1 ? pItem : (pItem ? pItem->pParent : nullptr);
    if (!pOwner)
        return;
    OpenSelector(pOwner->vecChildren, true, false);
}
