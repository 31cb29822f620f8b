// The bonus shop view's messages: clicks on its buttons, the filter list's row and the selector popup's choice, the
// bundles and bonus points changes, the language and the disconnection; the three selector popups.

#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopViewFilterListDataProvider.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDIBonusShopView;
using Popup = CBonusShopViewFilterSelectorPopup;
using ktvpokerlib::CKtvStageLock;

namespace {

constexpr const char* POPUP_ID = "bonusShopFilterSelectorPopup";
constexpr int ZRM_KTVPOKERLIB_BALANCE_UPDATED = 108692;
constexpr int ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED = 108693;
constexpr int ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED =
    ktvpokerlib::IKtvPokerDBBonusShopBundlesTable::ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED;

} // namespace

// Returns 0 when the message is used up and -1 to let it travel on. The view's own handling comes
// first, then the popup, then the pages. A null sender marks the messages that come from no
// display object, such as language and data changes.
int View::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    const bool bActive = m_bVisible && m_pStage && m_pCurrentSet;
    // While inactive the view only notes that its tree is outdated; FillFilterList resets the mark
    // when it rebuilds.
    if (!bActive && !pSender && nMessageId == ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED)
        m_bTreeStale = true;
    if (bActive) {
        if (pSender) {
            if (nMessageId == libzarn::ZRM_LCLICK_END) {
                // A click that hits none of the view's own buttons goes on to the popup and the
                // pages.
                if (OnClick(pSender) == 0)
                    return 0;
            } else if (nMessageId == libzarn::ZRM_ITEM_SELECTED_CLICKED &&
                       pSender == m_pCurrentSet->spFilterList.get()) {
                OnFilterListSelection(payload);
                return 0;
            } else if (nMessageId == talveklobby::GM_KTVPOKER_SDI_BONUS_SHOP_VIEW_SHOWN) {
                // Not returned here, so the popup and the pages get to see this message as well.
                UpdateMainFilterSelector(true);
            } else if (nMessageId == talveklobby::GM_KTVPOKER_SDI_ITEM_SELECTED && m_bAwaitingPopupChoice) {
                OnPopupChoice();
                return 0;
            }
        } else if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
            CKtvStageLock lock(m_pStage);
            RefreshFilterControls();
        } else if (nMessageId == ZRM_KTVPOKERLIB_BALANCE_UPDATED || nMessageId == ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED) {
            CKtvStageLock lock(m_pStage);
            UpdateBonusPointsBalance();
        } else if (nMessageId == ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED) {
            CKtvStageLock lock(m_pStage);
            // The order matters: the rebuild gives every node a new id and new flags, the texts
            // are then read from those, and an open popup is refilled last so that it does not
            // keep offering old ids.
            FillFilterList();
            RefreshFilterControls();
            UpdateMainFilterSelector(false);
        }
        if (m_upPopup && m_upPopup->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
    }
    if (OfferToPages(pSender, nMessageId, payload) == 0)
        return 0;
    // Stands outside the active block, so a hidden view forgets its player too.
    if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        ForgetPlayer();
    return -1;
}

// Asks the pages in map order and stops at the first that uses up the message. Hidden pages are
// asked as well.
int View::OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    for (auto& [nType, upPage] : m_mapPages)
        if (upPage->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
    return -1;
}

void View::ForgetPlayer()
{
    // The next player starts from the default category and never sees this player's bundles.
    CKtvStageLock lock(m_pStage);
    m_nRequestedCategoryType = -1;
    m_nShownCategoryType = -1;
    m_llSelectedFilterId = -1;
    ClearFilterTree();
    m_bTreeStale = true;
    // The page is handed null together with the raised generation, because ClearFilterTree has
    // just released the records it was showing.
    if (m_pCurrentPage)
        m_pCurrentPage->ShowBundles(nullptr, m_uTreeGeneration);
    if (m_bVisible)
        RefreshFilterControls();
}

int View::OnClick(libzarn::IDisplayObject* pSender)
{
    // A click outside the open popup closes it and is then still handled, so one click on another
    // selector closes the old list and opens the new one. Dropping the awaiting flag makes a
    // choice message that arrives afterwards count for nothing here.
    if (m_upPopup && m_upPopup->GetVisible() && !m_upPopup->IsTouchIsInsideOneTouchCloseLayerItem(pSender)) {
        m_upPopup->Show(false);
        m_bAwaitingPopupChoice = false;
    }
    const __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (pSender == set.spButtonClose.get()) {
        m_pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_BONUS_SHOP_EVENT, CKtvVariant());
        return 0;
    }
    if (pSender == set.spButtonCategorySelector.get()) {
        UpdateMainFilterSelector(true);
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

// The payload holds a row index, not a node id. A missing or non-numeric selection is ignored, and
// so is an index past the rows: with four rows only 0 to 3 are accepted.
void View::OnFilterListSelection(const CKtvVariant& payload)
{
    const CKtvVariant* pSelection = dbread::Find(payload, "selection");
    if (!dbread::IsNumber(pSelection))
        return;
    const int64_t llIndex = dbread::Int64(pSelection, -1);
    CKtvStageLock lock(m_pStage);
    if (llIndex < 0 || llIndex >= static_cast<int64_t>(m_vecRows.size()))
        return;
    ApplyFilterChoice(m_vecRows[static_cast<size_t>(llIndex)]->llId);
}

void View::OnPopupChoice()
{
    CKtvStageLock lock(m_pStage);
    m_bAwaitingPopupChoice = false;
    if (!m_upPopup)
        return;
    int64_t llId = m_upPopup->GetSelectedItemId();
    // A negative id means that nothing is selected any more, so the choice moves up one level:
    // giving up a stake group applies its filter item, giving up a filter item applies its
    // category. A category has no parent and is applied again itself.
    if (llId < 0) {
        const __SFilterItemData__* pBefore = FindFilterItem(m_upPopup->GetSelectedItemIdBeforeSubmit());
        if (!pBefore)
            return;
        llId = pBefore->pParent ? pBefore->pParent->llId : pBefore->llId;
    }
    ApplyFilterChoice(llId);
}

// Works from an id because the tree may have been rebuilt since the list or popup was filled; an
// id that is gone is ignored. The rows and flags are settled before the page and the texts are
// updated.
void View::ApplyFilterChoice(int64_t llId)
{
    const __SFilterItemData__* pNode = FindFilterItem(llId);
    if (!pNode)
        return;
    const int32_t nType = pNode->nCategoryType;
    BuildFilterRealSnaphot(m_llSelectedFilterId, llId);
    ShowCategoryView(nType);
    RefreshFilterControls();
}

// ---- selectors

bool View::CreateFilterSelectorPopup()
{
    // Made on first need and then reused. It is stored only after Create succeeds, so a failed
    // attempt leaves m_upPopup empty and the next call tries again.
    if (m_upPopup)
        return true;
    if (!m_pStage || !m_pCurrentSet)
        return false;
    auto upPopup = std::make_unique<Popup>();
    upPopup->SetParentView(m_pCurrentSet->spRoot.get());
    const std::shared_ptr<libzarn::IDisplayObject> spRoot =
        m_pStage->GetDisplayObjectPtr(TKtvString<char>(POPUP_ID), m_pCurrentSet->spRoot.get());
    if (!upPopup->Create(spRoot, nullptr))
        return false;
    m_upPopup = std::move(upPopup);
    return true;
}

// The caller must have made sure that the popup exists. The node marked selected or expanded is
// preselected, and the awaiting flag set at the end is what lets OnMessage treat the next choice
// message as meant for this view.
void View::OpenSelector(const std::vector<__SFilterItemData__>& vecItems, bool bKeepSelection)
{
    std::vector<Popup::SItemData> vecEntries;
    vecEntries.reserve(vecItems.size());
    for (const __SFilterItemData__& node : vecItems) {
        vecEntries.push_back({node.llId, node.strLabelId, node.strText, static_cast<int64_t>(node.vecBundles.size())});
        if (node.bSelected || node.bExpanded)
            m_upPopup->SetSelectedItemId(node.llId);
    }
    m_upPopup->SetItems(std::move(vecEntries));
    m_upPopup->SetKeepSelectionOnTouch(bKeepSelection);
    m_upPopup->Show(true);
    m_bAwaitingPopupChoice = true;
}

// With bForce the popup is created if needed and opened. Without it, only a popup already on
// screen is refilled, and it then shows the categories whichever selector had opened it.
void View::UpdateMainFilterSelector(bool bForce)
{
    CKtvStageLock lock(m_pStage);
    if (bForce ? !CreateFilterSelectorPopup() : !(m_upPopup && m_upPopup->GetVisible()))
        return;
    OpenSelector(m_vecFilterItems, true);
}

void View::ShowSubTypeSelector()
{
    CKtvStageLock lock(m_pStage);
    if (!CreateFilterSelectorPopup())
        return;
    // The popup is shared by the three selectors, so the choice left by another one is cleared
    // before this list sets its own.
    m_upPopup->SetSelectedItemId(-1);
    for (const __SFilterItemData__& category : m_vecFilterItems)
        if (category.bSelected || category.bExpanded)
            return OpenSelector(category.vecChildren, false);
    OpenSelector({}, false);
}

void View::ShowBuyInSelector()
{
    CKtvStageLock lock(m_pStage);
    if (!CreateFilterSelectorPopup())
        return;
    const __SFilterItemData__* pNode = FindFilterItem(m_llSelectedFilterId);
    // Stake groups belong to a filter item: a chosen item is the owner itself, a chosen group
    // leads to its parent, and a chosen category has none, so nothing opens.
    const __SFilterItemData__* pOwner = !pNode ? nullptr : pNode->nLevel == 1 ? pNode : pNode->nLevel == 2 ? pNode->pParent : nullptr;
    if (!pOwner)
        return;
    m_upPopup->SetSelectedItemId(-1);
    OpenSelector(pOwner->vecChildren, false);
}
