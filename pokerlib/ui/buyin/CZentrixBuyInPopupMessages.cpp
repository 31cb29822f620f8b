/*
 * Handles what reaches the buy-in popup while it is open: targeted messages, broadcasts, clicks
 * and the turning of the screen. OnMessage offers each message to the avatar selector first, then
 * sends those without a target to OnBroadcast, list selections to OnGameTypeSelected and finished
 * clicks to OnClick. The handlers mostly change a few members, such as the queue id, the way of
 * paying or the number of tables, and then call an Update method to refresh the display, so the
 * members have to be set first. A turn comes as two calls: the first hides the popup's container
 * and detaches the list, the second assigns the objects again, refreshes them and shows the
 * container.
 */
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"

#include <algorithm>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopupGameTypeSelectorDataProvider.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// The switch a map from game tag to bool gives for the first of the tags it holds; none when it holds none.
bool SwitchOf(const CKtvVariant* pMap, const CZentrixBuyInPopup::Tags& vecTags, bool& bOut)
{
    if (!dbread::IsMap(pMap))
        return false;
    // The order of the tags decides, not that of the map: for the tags "a", "b" and a map with "a"
    // false and "b" true, the answer is false. A value that is not a scalar is passed over like a
    // missing one, and bOut is written only on a hit.
    for (const std::shared_ptr<CKtvVariant>& spTag : vecTags) {
        const CKtvVariant* pValue = dbread::Find(*pMap, dbread::String(spTag.get()).c_str());
        if (dbread::IsScalar(pValue)) {
            bOut = dbread::Bool(pValue);
            return true;
        }
    }
    return false;
}

} // namespace

int CZentrixBuyInPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // The handlers below use the display objects set without testing it again, so this check has
    // to stay ahead of them. A hidden popup also ignores broadcasts and does not refresh itself
    // from them.
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return MESSAGE_PASSED_ON;
    if (m_pAvatarSelector && m_pAvatarSelector->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (!pTarget)
        return OnBroadcast(nId, data);
    if (nId == libzarn::ZRM_ITEM_SELECTED) {
        // Selections made in other lists arrive under the same id and are left to their own
        // receivers.
        if (pTarget != m_pDisplayObjectsSet->pGameTypeSelector)
            return MESSAGE_PASSED_ON;
        return OnGameTypeSelected(data);
    }
    if (nId != libzarn::ZRM_LCLICK_END)
        return MESSAGE_PASSED_ON;
    // A finished click that the selector did not consume closes its list, whatever the click goes
    // on to hit.
    if (m_pAvatarSelector)
        m_pAvatarSelector->CloseAvatarsList();
    return OnClick(pTarget);
}

// Broadcasts are passed on even when they were used here, so that other receivers get them too;
// only the allowance messages bring their own result.
int CZentrixBuyInPopup::OnBroadcast(int nId, const CKtvVariant& data)
{
    switch (nId) {
    case ZRM_KTVPOKERLIB_BALANCE_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateBalanceFieldValue();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
        const CKtvVariant* pShow = dbread::Find(data, "showBalance");
        // Flipping the flag is the same as storing the new value, since the branch is entered only
        // when the two differ. A message without a scalar value changes nothing.
        if (dbread::IsScalar(pShow) && dbread::Bool(pShow) != m_bShowBalance) {
            m_bShowBalance = !m_bShowBalance;
            CKtvStageLock lock(m_pStage);
            UpdateBalanceFieldValue();
        }
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED:
        if (dbread::String(dbread::Find(data, "id")) != BOOST_PROMOTION_ID)
            return MESSAGE_PASSED_ON;
        // The flag is worked out again from the service, not taken from the message, and is false
        // without a service. It is set before the fall through, so the refresh shared with the
        // tickets message already sees it.
        m_bBoostPromoActive = m_pPromotionsHelperService &&
                              m_pPromotionsHelperService->GetPromotionProviderById(BOOST_PROMOTION_ID, true);
        [[fallthrough]];
    case ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateGameData();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED:
        if (m_spGameTypeSelectorProvider) {
            CKtvStageLock lock(m_pStage);
            // Both calls are needed: the rebuild changes the rows without telling anybody, and the
            // notification makes the list ask for them again.
            m_spGameTypeSelectorProvider->RebuildAvailableItemsList();
            m_spGameTypeSelectorProvider->NotifyObserversOnChanged();
        }
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_TABLE_MODULE_READY:
    case ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED:
        // Outside the lobby layout, table modules coming and going do not touch the buttons.
        if (m_eLayoutType == POPUP_LAYOUT_LOBBY) {
            CKtvStageLock lock(m_pStage);
            UpdateGameSelectionButtons(m_nTicketsCount);
        }
        return MESSAGE_PASSED_ON;
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED:
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED:
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED:
        return OnAllowanceMessage(nId, data);
    default:
        return MESSAGE_PASSED_ON;
    }
}

// The first callback refreshes the game data, the second shows the error and closes the popup.
// Which of them runs, and whether the message counts as consumed, is decided by m_allowance.
int CZentrixBuyInPopup::OnAllowanceMessage(int nId, const CKtvVariant& data)
{
    // At a multiplier table this popup is the only way to buy in: another view's failure must not close it.
    return m_allowance.OnMessage(
        m_pStage, nId, data, ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST,
        [this] { UpdateGameData(); },
        [this] {
            ShowRealityCheckError();
            Show(false);
        });
}

// The app configuration goes first and the popup's own configuration is the fallback. If the
// former holds false for one of the tags, that false stands even where the latter says true; only
// when it has no entry for any of the tags is the latter asked.
bool CZentrixBuyInPopup::ReadExcludeSwitch(const Tags& vecTags) const
{
    bool bSwitch = false;
    // Read on use: the app configuration may be replaced at any time.
    CKtvVariant appValue;
    if (m_pAppConfigTable && m_pAppConfigTable->GetValue(APP_CONFIG_EXCLUDE_NON_DAILY, appValue) &&
        SwitchOf(&appValue, vecTags, bSwitch))
        return bSwitch;
    // The result can be ignored: when no tag is found here either, bSwitch is still false, so
    // nothing is excluded by default.
    SwitchOf(dbread::Find(m_varConfiguration, "excludeNonDailySpecialsGamesOnPromoDays"), vecTags, bSwitch);
    return bSwitch;
}

int CZentrixBuyInPopup::OnGameTypeSelected(const CKtvVariant& data)
{
    m_bExcludeNonDailySpecialsGames = false;
    const CKtvVariant* pSelection = dbread::Find(data, "selection");
    if (!m_spGameTypeSelectorProvider || !dbread::IsNumber(pSelection) || dbread::Int64(pSelection) < 0)
        return MESSAGE_CONSUMED;
    const int32_t nSelection = dbread::Int(pSelection, -1);
    // The list posts the selection also when the popup set it: its own choice echoed changes nothing.
    if (nSelection < 0 || nSelection == m_spGameTypeSelectorProvider->GetSelectedItem())
        return MESSAGE_CONSUMED;
    CKtvStageLock lock(m_pStage);
    m_spGameTypeSelectorProvider->SetSelectedItem(nSelection);
    m_spGameTypeSelectorProvider->NotifyObserversOnChanged();
    // The old buy-in is read before the refresh below can change the record, and serves to choose
    // a queue near it in the new game type. Without a record, 0 is used.
    const int64_t nPrevious = m_spQueueRecord ? m_spQueueRecord->GetBuyIn() : 0;
    // The former choice is dropped before the search, so a game type that yields no queue ends
    // with id 0 and not with a queue of the previous type.
    m_nQueueId = 0;
    m_nBuyIn = 0;
    m_bPayWithCash = false;
    Tags vecTags;
    if (m_spGameTypeSelectorProvider->GetSelectedItemGameTags(vecTags) && m_pSNGQueuesTable) {
        m_bExcludeNonDailySpecialsGames = ReadExcludeSwitch(vecTags);
        std::vector<TKtvString<char>> vecTexts;
        for (const std::shared_ptr<CKtvVariant>& spTag : vecTags)
            vecTexts.push_back(dbread::String(spTag.get()));
        std::vector<std::shared_ptr<CKtvPokerSNGQueueRecord>> vecRecords;
        m_pSNGQueuesTable->GetGamesRecordsByBuyInAndTags(vecRecords, QUEUE_TYPE, 0, vecTexts);
        // Three things must hold before records are dropped: there is a daily specials item, the
        // switch is on for these tags, and a promotion runs today for them. On a day without one,
        // all the records stay even with the switch on.
        if (m_pDailySpecialsItem && m_bExcludeNonDailySpecialsGames &&
            m_pDailySpecialsItem->HasActivePromoTodayByGameTags(vecTexts, TABLE_TYPE_MULTIPLIER))
            std::erase_if(vecRecords, [&](const std::shared_ptr<CKtvPokerSNGQueueRecord>& spRecord) {
                return !m_pDailySpecialsItem->IsActivePromoGameTodayById(spRecord->GetId(), TABLE_TYPE_MULTIPLIER);
            });
        // Sorting has to come before the buy-ins are copied out, because the position found in
        // vecBuyIns is used as an index into vecRecords. Records with buy-ins 500, 100, 200 become
        // 100, 200, 500, and position 1 then means the record with 200 in both. Equal buy-ins keep
        // the table's order.
        std::stable_sort(vecRecords.begin(), vecRecords.end(), [](const auto& spA, const auto& spB) {
            return spA->GetBuyIn() < spB->GetBuyIn();
        });
        std::vector<int64_t> vecBuyIns;
        for (const auto& spRecord : vecRecords)
            vecBuyIns.push_back(spRecord->GetBuyIn());
        const int nPosition = ClosestBuyInPosition(vecBuyIns, nPrevious);
        // A negative position means that no record was chosen, and the id stays 0.
        if (nPosition >= 0)
            m_nQueueId = vecRecords[static_cast<size_t>(nPosition)]->GetId();
    }
    UpdateSelectedGameFilters();
    UpdateGameData();
    UpdateGameTypeUILayouts();
    return MESSAGE_CONSUMED;
}

int CZentrixBuyInPopup::OnStep(bool bNext)
{
    // The buttons are hidden where stepping is not offered: a click that reaches them anyway changes nothing.
    if (!m_spQueueRecord || (m_eLayoutType == POPUP_LAYOUT_LOBBY && !m_bAllowBuyInChangeInLobby))
        return MESSAGE_CONSUMED;
    // The list holds queue ids, not amounts. With the ids 7, 9, 12 and 9 as the current one, next
    // gives 12 and previous gives 7.
    const std::vector<int32_t> vecIds = BuyInList();
    const auto it = std::find(vecIds.begin(), vecIds.end(), static_cast<int32_t>(m_nQueueId));
    // The test for a missing id comes first, as the iterator must not be moved past the end.
    // Stepping does not wrap around: next on the last id and previous on the first change nothing.
    if (it == vecIds.end() || (bNext ? it + 1 == vecIds.end() : it == vecIds.begin()))
        return MESSAGE_CONSUMED;
    CKtvStageLock lock(m_pStage);
    m_nQueueId = static_cast<uint32_t>(bNext ? *(it + 1) : *(it - 1));
    UpdateGameData();
    return MESSAGE_CONSUMED;
}

int CZentrixBuyInPopup::OnClick(libzarn::IDisplayObject* pTarget)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // The target is not null here, since OnMessage sends messages without one to OnBroadcast; a
    // button that the layout lacks, and so is null, therefore matches no click.
    if (pTarget == pSet->pButtonClose) {
        Show(false);
        // Closing by the button also posts the result message, with an empty value because no game
        // was joined.
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_RESULT_AT_TABLE, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pSelectPrevBuyIn || pTarget == pSet->pSelectNextBuyIn)
        return OnStep(pTarget == pSet->pSelectNextBuyIn);
    if (pTarget == pSet->pButtonPlay) {
        // The same test as the button's state: a click that raced a refresh joins nothing.
        if (pSet->pButtonPlay->GetEnabled())
            Play();
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pPaymentMethodTicketButton || pTarget == pSet->pPaymentMethodCashButton) {
        const bool bCash = pTarget == pSet->pPaymentMethodCashButton;
        // The two payment buttons exclude each other. Only the other one is deselected here; the
        // click is passed on afterwards and the clicked button's own state is not touched. When
        // the layout has just one of them, the way of paying stays as it is.
        libzarn::IDisplayObject* pOther = bCash ? static_cast<libzarn::IDisplayObject*>(pSet->pPaymentMethodTicketButton)
                                                : pSet->pPaymentMethodCashButton;
        if (pOther) {
            pOther->SetSelectedState(false);
            m_bPayWithCash = bCash;
        }
        if (m_eLayoutType == POPUP_LAYOUT_LOBBY) {
            CKtvStageLock lock(m_pStage);
            UpdateGameSelectionButtons(m_nTicketsCount);
        }
        return MESSAGE_PASSED_ON;
    }
    // Revealing sets a flag of its own and leaves m_bShowBalance, the user's setting, alone. The
    // surrounding layout reveals only while the balance is hidden; later clicks on it are consumed
    // below without effect.
    if (pTarget == pSet->pBalanceHiddenIndicator ||
        (pTarget == pSet->pBalanceLayout && !m_bShowBalance && !m_bBalanceRevealed)) {
        CKtvStageLock lock(m_pStage);
        m_bBalanceRevealed = true;
        UpdateBalanceFieldValue();
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pBalanceLayout)
        return MESSAGE_CONSUMED;
    for (size_t nIndex = 0; nIndex < pSet->vecCountButtons.size(); ++nIndex) {
        if (pSet->vecCountButtons[nIndex] == pTarget)
            return OnCountButtonClick(nIndex);
    }
    return MESSAGE_PASSED_ON;
}

// The index must lie within vecCountButtons; the loop in OnClick guarantees this.
int CZentrixBuyInPopup::OnCountButtonClick(size_t nIndex)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    libzarn::IDisplayObject* pButton = pSet->vecCountButtons[nIndex];
    // A hidden or disabled count cannot be chosen.
    if (pButton == pSet->pSelectedCountButton || !pButton->GetEnabled() || !pButton->GetVisible())
        return MESSAGE_PASSED_ON;
    {
        CKtvStageLock lock(m_pStage);
        UpdateGamesCountSelectedButtoObject(pButton);
        // Buttons count from 0 and tables from 1, so the button at index 2 stands for 3 tables.
        // The number is set before the total is refreshed.
        m_nNumberOfTables = static_cast<int32_t>(nIndex) + 1;
        UpdateTotalBuyInFieldValue();
    }
    // The choice is saved after the block has released the stage lock taken here.
    if (m_pUserSettingsTable)
        m_pUserSettingsTable->SetValue(SETTING_NUMBER_OF_TABLES, CKtvVariant(m_nNumberOfTables));
    return MESSAGE_PASSED_ON;
}

void CZentrixBuyInPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // The avatar selector hears of the turn even while the popup is hidden, so this comes before
    // the visibility check.
    if (m_pAvatarSelector)
        m_pAvatarSelector->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    // The list lets go of the provider before the turn, so a change of the rows in between does
    // not reach it through the old objects.
    if (m_pDisplayObjectsSet->pGameTypeSelector)
        m_pDisplayObjectsSet->pGameTypeSelector->SetDataProvider(nullptr);
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(false);
}

void CZentrixBuyInPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                              libzarn::IStage* pStage)
{
    // The stage is stored even when it is null or the popup is hidden, because the other handlers
    // lock and post through m_pStage later.
    m_pStage = pStage;
    if (!pStage)
        return;
    if (m_pAvatarSelector)
        m_pAvatarSelector->OnOrientationChanged(eOrientation, pStage);
    if (!m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    // The objects have to be assigned from the new stage first, since the refreshes and the
    // visibility calls below work on them.
    AssignObjects(pStage);
    UpdateGameTypeSelector(static_cast<int>(eOrientation), false, -1);
    UpdateGameData();
    UpdateGameTypeUILayouts();
    SetMoveableAreaOffset(true);
    if (m_pDisplayObjectsSet->pPokerLobbyViewLayout)
        m_pDisplayObjectsSet->pPokerLobbyViewLayout->SetVisible(m_eLayoutType == POPUP_LAYOUT_LOBBY);
    // The container is shown last, so the popup reappears only after its contents have been
    // refreshed for the new orientation.
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(true);
}

} // namespace ktvpokerlib
