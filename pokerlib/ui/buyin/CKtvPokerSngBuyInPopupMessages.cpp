/*
 * Routes what reaches the open popup: clicks on its own stage become button actions, while
 * broadcast messages refresh the part of the view they affect. The avatar selector sees each
 * message first, and one it consumes goes no further. Handlers work on the display set of the
 * current stage, which an orientation change assigns anew before the view is filled and shown
 * again. Refreshes of the view run under a stage lock.
 */
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

int CKtvPokerSngBuyInPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // The shared pointer keeps the stage alive until the handler returns, even if the popup closes
    // meanwhile. The checks here are what let the click handlers use m_pDisplayObjectsSet without
    // testing it again.
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!m_bVisible || !m_pDisplayObjectsSet || !spStage)
        return MESSAGE_PASSED_ON;
    if (m_pAvatarSelector && m_pAvatarSelector->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    // A target on this stage means user input, so such a message never reaches the switch below,
    // whatever its id. Messages without a target, or with one on another stage, do.
    if (pTarget && pTarget->GetStage() == spStage.get()) {
        if (nId != libzarn::ZRM_LCLICK_END)
            return MESSAGE_PASSED_ON;
        // Any finished click the selector did not consume closes its list, even when it hits none
        // of the popup's buttons.
        if (m_pAvatarSelector)
            m_pAvatarSelector->CloseAvatarsList();
        return OnClick(pTarget);
    }
    switch (nId) {
    case ZRM_KTVPOKERLIB_BALANCE_UPDATED: {
        CKtvStageLock lock(spStage.get());
        UpdateBalanceFieldValue();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
        CKtvVariant value;
        // Only a real change triggers a refresh. As both sides are bools, a difference means that
        // flipping the member gives the stored value: true here and false in the table becomes
        // false.
        if (m_pUserSettingsTable && m_pUserSettingsTable->GetValue("showBalance", value) &&
            dbread::IsScalar(&value) && dbread::Bool(&value, m_bShowBalance) != m_bShowBalance) {
            m_bShowBalance = !m_bShowBalance;
            CKtvStageLock lock(spStage.get());
            UpdateBalanceFieldValue();
        }
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED: {
        CKtvStageLock lock(spStage.get());
        UpdateGameData();
        return MESSAGE_PASSED_ON;
    }
    // Tables opening or closing can change the free slots, so the count buttons are refreshed with
    // the ticket count already held.
    case ZRM_KTVPOKERLIB_TABLE_MODULE_READY:
    case ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED: {
        CKtvStageLock lock(spStage.get());
        UpdateGameSelectionButtons(m_nTicketsCount);
        return MESSAGE_PASSED_ON;
    }
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED:
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED:
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED:
        return OnAllowanceMessage(nId, data);
    default:
        return MESSAGE_PASSED_ON;
    }
}

int CKtvPokerSngBuyInPopup::OnAllowanceMessage(int nId, const CKtvVariant& data)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    // The gate decides which callback runs, if any, and its result becomes the message's result.
    // The first refreshes the popup; the second reports the error and closes it.
    return m_allowance.OnMessage(
        spStage.get(), nId, data, ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST,
        [this] { UpdateGameData(); },
        [this] {
            ShowRealityCheckError();
            Show(false);
        });
}

// Expects a non-null target, as OnMessage ensures; absent children are null in the set and
// therefore never match.
int CKtvPokerSngBuyInPopup::OnClick(libzarn::IDisplayObject* pTarget)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (pTarget == pSet->pButtonClose) {
        Show(false);
        // Posted through the local stage pointer, with an empty variant as its data, once the
        // popup has been told to close.
        if (spStage)
            spStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SNG_BUYIN_RESULT_AT_TABLE, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pButtonPlay) {
        // The same test as the button's state: a click that raced a refresh joins nothing.
        if (pSet->pButtonPlay->GetEnabled())
            Play();
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pPaymentMethodTicketButton || pTarget == pSet->pPaymentMethodCashButton) {
        const bool bCash = pTarget == pSet->pPaymentMethodCashButton;
        CKtvStageLock lock(spStage.get());
        libzarn::IDisplayObject* pOther =
            bCash ? static_cast<libzarn::IDisplayObject*>(pSet->pPaymentMethodTicketButton)
                  : pSet->pPaymentMethodCashButton;
        // Only the opposite button's selection is changed here, and it may be absent from the
        // layout. The click itself is passed on instead of consumed.
        if (pOther)
            pOther->SetSelectedState(false);
        m_bPayWithCash = bCash;
        UpdateGameSelectionButtons(m_nTicketsCount);
        return MESSAGE_PASSED_ON;
    }
    if (pTarget == pSet->pBalanceHiddenIndicator) {
        CKtvStageLock lock(spStage.get());
        m_bBalanceRevealed = true;
        UpdateBalanceFieldValue();
        return MESSAGE_CONSUMED;
    }
    // The position in the vector carries the meaning, so the index is handed on, not the button.
    for (size_t nIndex = 0; nIndex < pSet->vecCountButtons.size(); ++nIndex) {
        if (pSet->vecCountButtons[nIndex] == pTarget)
            return OnCountButtonClick(nIndex);
    }
    return MESSAGE_PASSED_ON;
}

int CKtvPokerSngBuyInPopup::OnCountButtonClick(size_t nIndex)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    libzarn::IDisplayObject* pButton = pSet->vecCountButtons[nIndex];
    // A hidden or disabled count cannot be chosen.
    if (pButton == pSet->pSelectedCountButton || !pButton->GetEnabled() || !pButton->GetVisible())
        return MESSAGE_PASSED_ON;
    {
        CKtvStageLock lock(spStage.get());
        UpdateGamesCountSelectedButtoObject(pButton);
        // Index 0 stands for one table, so the third button (index 2) gives 3. The number is set
        // before the total is refreshed.
        m_nNumberOfTables = static_cast<int32_t>(nIndex) + 1;
        UpdateTotalBuyInFieldValue();
    }
    // Runs after the block has released the stage lock. Without a settings table the choice still
    // applies but is not stored.
    if (m_pUserSettingsTable)
        m_pUserSettingsTable->SetValue(SETTING_NUMBER_OF_TABLES, CKtvVariant(m_nNumberOfTables));
    return MESSAGE_PASSED_ON;
}

void CKtvPokerSngBuyInPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pAvatarSelector)
        m_pAvatarSelector->OnBeforeOrientationChanged(eOrientation);
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(false);
}

void CKtvPokerSngBuyInPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                  libzarn::IStage* pStage)
{
    // Stored before the null test, so a null stage replaces the old one too.
    m_stage.Set(pStage);
    if (!pStage)
        return;
    if (m_pAvatarSelector)
        m_pAvatarSelector->OnOrientationChanged(eOrientation, pStage);
    // A closed popup only takes over the stage and informs the selector; its children are not
    // assigned here.
    if (!m_bVisible)
        return;
    CKtvStageLock lock(pStage);
    // Must come first: the steps below work on the set chosen for the new stage. The container is
    // shown last, once its contents are filled in.
    AssignObjects(pStage);
    UpdateGameData();
    SetMoveableAreaOffset(true);
    if (m_pDisplayObjectsSet->pPokerLobbyViewLayout)
        m_pDisplayObjectsSet->pPokerLobbyViewLayout->SetVisible(m_eLayoutType == POPUP_LAYOUT_LOBBY);
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(true);
}

} // namespace ktvpokerlib
