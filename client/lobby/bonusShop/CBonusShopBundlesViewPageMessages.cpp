/*
 * Handles the messages that reach a bundle page and turns a click on the grid into a bundle id.
 * OnMessage treats messages without a sender as data or language changes that refresh the page,
 * and those with a sender as clicks on the close button or the list. A list click goes through
 * OnListClick, which finds the cell, and AffordableBundleAt, which checks the price under the
 * stage lock before a message is posted.
 */
#include <algorithm>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"
#include "client/lobby/bonusShop/CBonusShopBundlesViewPage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CBonusShopBundlesViewPage;
using ktvpokerlib::CKtvStageLock;

namespace {

// A payload number as a 64-bit value; false for a missing or non-numeric entry.
bool ReadNumber(const CKtvVariant& payload, const char* pszKey, int64_t& llOut)
{
    // On failure llOut is untouched, so callers set their default first.
    const CKtvVariant* pValue = dbread::Find(payload, pszKey);
    if (!dbread::IsNumber(pValue))
        return false;
    llOut = dbread::Int64(pValue);
    return true;
}

} // namespace

void Page::OnLanguageChanged()
{
    CKtvStageLock lock(GetStage());
    if (m_spProvider)
        m_spProvider->NotifyObserversOnChanged();
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // This comes before the visibility test so that a hidden page also drops its filters; the next
    // Show builds them again.
    if (nMessageId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED && ForgetsFiltersOnDisconnect())
        m_bPredefinedFiltersReady = false;
    libzarn::IStage* pStage = GetStage();
    if (!m_bVisible || !pStage || !m_pCurrentSet)
        return -1;
    if (!pSender) {
        using Bundles = ktvpokerlib::IKtvPokerDBBonusShopBundlesTable;
        if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
            OnLanguageChanged();
        } else if (nMessageId == talveklobby::ZRM_KTVPOKERLIB_BALANCE_UPDATED ||
                   nMessageId == talveklobby::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED) {
            // One lock spans both updates, so the list cannot draw new points beside old items.
            CKtvStageLock lock(pStage);
            UpdateBonusPointsBalance();
            UpdateBundlesData();
            if (m_spProvider)
                m_spProvider->NotifyObserversOnChanged();
        } else if (nMessageId == Bundles::ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED && RebuildsOnBundlesUpdate()) {
            CKtvStageLock lock(pStage);
            UpdateBundlesData();
            if (m_spProvider)
                m_spProvider->NotifyObserversOnChanged();
        }
        return -1;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END && m_pCurrentSet->pButtonClose && pSender == m_pCurrentSet->pButtonClose) {
        pStage->PostFrameworkMessage(talveklobby::GM_KTVPOKER_BONUS_SHOP_EVENT, CKtvVariant::ms_varEmpty);
        return 0;
    }
    if (nMessageId == libzarn::ZRM_ITEM_SELECTED_CLICKED && m_pCurrentSet->pBundlesList &&
        pSender == static_cast<libzarn::IDisplayObject*>(m_pCurrentSet->pBundlesList))
        return OnListClick(payload);
    return -1;
}

uint32_t Page::AffordableBundleAt(uint64_t uIndex)
{
    LockBundlesData();
    // Zero can stand for no bundle because ReadCommon rejects an id of 0.
    uint32_t uId = 0;
    // The bounds test covers the empty places of a last row: with 7 items in rows of 3, row 2 cell
    // 2 gives index 8 and no bundle.
    if (uIndex < m_vecBundleItems.size() && m_vecBundleItems[uIndex].IsAffordable(m_llBonusPoints))
        uId = m_vecBundleItems[uIndex].uBundleId;
    UnlockBundlesData();
    return uId;
}

int Page::OnListClick(const CKtvVariant& payload)
{
    libzarn::CListView* pList = m_pCurrentSet->pBundlesList;
    const std::shared_ptr<libzarn::IDisplayObject> spRow = pList->GetSelectedDisplayObject();
    if (!spRow)
        return -1;
    int64_t llX = 0;
    ReadNumber(payload, "x", llX);
    int64_t llSelection = -1;
    if (!ReadNumber(payload, "selection", llSelection) || llSelection < 0 || !m_spProvider)
        return 0;
    libzarn::IStage* pStage = GetStage();
    libzarn::TRect<int> bounds;
    pList->GetBounds(pStage, bounds);
    // The provider lays record row × k + i into cell i: the click counts with the same k.
    const int64_t llPerRow = std::max<int64_t>(m_spProvider->BundlesPerRow(), 1);
    const int64_t llCells = std::min<int64_t>(spRow->GetChildrenCount(), llPerRow);
    int64_t llHit = -1;
    for (int64_t i = 0; i < llCells && llHit < 0; ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spCell = spRow->GetChildAt(static_cast<int>(i));
        if (!spCell)
            continue;
        // Cell positions are shifted by the list's left edge to compare with the click. With the
        // list at 40, a cell at 100 and width 80, x from 140 to 220 hits, both ends included; on a
        // shared edge the earlier cell wins.
        const int64_t llLeft = static_cast<int64_t>(spCell->GetPosX()) + bounds.left;
        if (llLeft <= llX && llX <= llLeft + spCell->GetWidth())
            llHit = i;
    }
    // A click between cells ends here. The division keeps the index below from overflowing for a
    // huge selection.
    if (llHit < 0 || llSelection > (INT64_MAX - llHit) / llPerRow)
        return 0;
    // Row 2, cell 1 with 3 bundles per row gives index 2 × 3 + 1 = 7 in the sorted items.
    const uint32_t uId = AffordableBundleAt(static_cast<uint64_t>(llSelection * llPerRow + llHit));
    if (uId != 0)
        pStage->PostFrameworkMessage(talveklobby::ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW, CKtvVariant(uId));
    return 0;
}
