// The cash-game buy-in popup's framework messages: clicks, the amount box, the ticket list, the toggle, the
// broadcasts it follows and the buy-in allowance of the jurisdiction service.

#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopupTicketsListDataProvider.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvComboBoxHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

// False for a null target and for a popup without a stage, so a true result also proves that
// m_pStage is set.
bool CKtvPokerCashGameBuyInPopup::IsOnStage(libzarn::IDisplayObject* pTarget) const
{
    return pTarget && m_pStage && pTarget->GetStage() == m_pStage;
}

// Messages pass in a fixed order: request tracking, the avatar selector, the ticket combo box, the
// popup's own controls, and last the broadcasts, which have no target. Whoever consumes a message
// ends the chain.
int CKtvPokerCashGameBuyInPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // The outstanding request is followed whether or not the popup shows: a rebuy hides it.
    if (!pTarget && nId == ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE)
        return OnConnectionState(data);
    if (nId == ZRM_KTVPOKERLIB_CASH_BUYIN_ANSWER_DUE && IsOnStage(pTarget)) {
        OnAnswerDue(data);
        return MESSAGE_CONSUMED;
    }
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return MESSAGE_PASSED_ON;
    // The two helper controls are asked before the stage test below, so they also see messages
    // whose target is on another stage.
    if (m_pAvatarSelector && m_pAvatarSelector->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (m_pTicketsComboBox && m_pTicketsComboBox->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (pTarget && !IsOnStage(pTarget))
        return MESSAGE_PASSED_ON;
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    switch (nId) {
    case libzarn::ZRM_LCLICK_END:
        return pTarget ? OnClick(pTarget) : MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_CASH_BUYIN_SLIDER_MOVED: {
        if (!pTarget || pTarget != pSet->pSlider)
            return MESSAGE_PASSED_ON;
        CKtvStageLock lock(m_pStage);
        OnSliderChange(dbread::Int64(&data));
        return MESSAGE_CONSUMED;
    }
    // The edit box gives up the focus before the slider moves, so the amount does not change under
    // text still being typed. The wheel is consumed even when there is no slider.
    case libzarn::ZRM_MOUSE_WHEEL: {
        CKtvStageLock lock(m_pStage);
        if (pSet->pInputValueObject)
            pSet->pInputValueObject->SetFocusedState(false);
        if (pSet->pSlider)
            pSet->pSlider->MoveSteps(dbread::Int(dbread::Find(data, "delta")));
        return MESSAGE_CONSUMED;
    }
    case ZRM_EN_ENTER:
    case ZRM_EN_SETFOCUS:
    case ZRM_EN_KILLFOCUS: {
        if (!pTarget || pTarget != pSet->pInputValueObject)
            return MESSAGE_PASSED_ON;
        CKtvStageLock lock(m_pStage);
        // Gaining the focus swaps the formatted money text for the editable form. It is passed on,
        // unlike Enter and the loss of focus.
        if (nId == ZRM_EN_SETFOCUS) {
            SetInputValueEditBoxText(GetCentsValueToProceedWithBuyIn());
            return MESSAGE_PASSED_ON;
        }
        // ValidateInputText stands first so that it runs for both events: losing the focus applies
        // the typed amount, but only Enter with an amount inside the limits goes on to send it.
        if (ValidateInputText() && nId == ZRM_EN_ENTER)
            ProceedWithBuyIn();
        return MESSAGE_CONSUMED;
    }
    case ZRM_ITEM_SELECTED_CLICKED:
        if (!pTarget || pTarget != pSet->pTicketSelector)
            return MESSAGE_PASSED_ON;
        OnTicketSelected(data);
        return MESSAGE_CONSUMED;
    case ZRM_KTVPOKERLIB_TOGGLE_CHANGED: {
        // A null toggle cannot match, because the target is known to be non-null, so the toggle
        // may be used below without a check.
        if (!pTarget || pTarget != static_cast<libzarn::IDisplayObject*>(pSet->pAutoTopUpToggle))
            return MESSAGE_PASSED_ON;
        CKtvStageLock lock(m_pStage);
        // The new state goes to the table first and is then read back, so the toggle ends up
        // showing what the table holds.
        if (m_pTable)
            m_pTable->SetCashGameAutoTopUpEnabled(pSet->pAutoTopUpToggle->GetSelectedState());
        UpdateAutoTopUpToggleState();
        return MESSAGE_CONSUMED;
    }
    default:
        break;
    }
    // From here on only broadcasts are handled. They are passed on, since other listeners may need
    // them; the allowance messages leave that decision to their handler.
    if (pTarget)
        return MESSAGE_PASSED_ON;
    switch (nId) {
    case libzarn::ZRM_LANGUAGE_CHANGED: {
        CKtvStageLock lock(m_pStage);
        // These texts are composed from localized pieces, so they have to be built again in the
        // new language.
        SetupCashGameFixedValuesUIElements();
        SetupBottomInfoText();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_BALANCE_UPDATED: {
        CKtvStageLock lock(m_pStage);
        // The limits come first because the layout step prints them.
        RefreshLimits();
        UpdateLayoutAndValues();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
        const CKtvVariant* pShow = dbread::Find(data, "showBalance");
        // An update without a scalar showBalance keeps the current setting, and an unchanged value
        // causes no redraw.
        if (dbread::IsScalar(pShow) && dbread::Bool(pShow) != m_bShowBalance) {
            CKtvStageLock lock(m_pStage);
            m_bShowBalance = dbread::Bool(pShow);
            UpdateCashBalanceValue();
        }
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_CASH_TICKET_BALANCE_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateCashTicketBalance(dbread::UInt64(&data));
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

// Needs a non-null target on the popup's stage and a display set, all checked by OnMessage. As the
// target is never null, a child missing from the layout cannot match it by accident. Any click
// first closes the open lists.
int CKtvPokerCashGameBuyInPopup::OnClick(libzarn::IDisplayObject* pTarget)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (m_pAvatarSelector)
        m_pAvatarSelector->CloseAvatarsList();
    if (m_pTicketsComboBox)
        m_pTicketsComboBox->CloseDropDownView();
    if (pTarget == pSet->pButtonClose || pTarget == pSet->pOutsideTouchArea) {
        if (IsInitialBuyInMode()) {
            // The player leaves the table; the table module closes, and the popup with it.
            m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        } else {
            // The stage is copied before Show(false), so the post afterwards does not depend on
            // what hiding does to the popup's members.
            libzarn::IStage* pStage = m_pStage;
            Show(false);
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_CASH_BUYIN_POPUP_RESULT, CKtvVariant());
        }
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pPaymentMethodCashButton ||
        pTarget == static_cast<libzarn::IDisplayObject*>(pSet->pPaymentMethodTicketButton)) {
        CKtvStageLock lock(m_pStage);
        // The payment method decides which balance and limits apply, so the limits are recomputed
        // before the layout is updated.
        m_bPayWithCash = pTarget == pSet->pPaymentMethodCashButton;
        RefreshLimits();
        UpdateLayoutAndValues();
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pMinBuyInContainer || pTarget == pSet->pMaxBuyInContainer) {
        CKtvStageLock lock(m_pStage);
        // The minimum used is the one cut to the maximum, so a click on it stays within what the
        // balance allows.
        SetChosenAmount(pTarget == pSet->pMinBuyInContainer ? GetCentsMinAllowed() : m_nMaxAllowed);
        if (pSet->pSlider)
            OnSliderChange(pSet->pSlider->GetValue());
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pButtonBuyIn || pTarget == pSet->pValueContainer) {
        ProceedWithBuyIn();
        return MESSAGE_CONSUMED;
    }
    // A click on the cash row reveals the amount only while it is hidden. Revealing lasts beyond
    // this click and leaves the user's showBalance setting untouched.
    if (pTarget == pSet->pBalanceHiddenIndicator ||
        (pTarget == pSet->pCashBalanceContainer && !m_bShowBalance && !m_bBalanceRevealed)) {
        CKtvStageLock lock(m_pStage);
        m_bBalanceRevealed = true;
        UpdateCashBalanceValue();
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pCashBalanceContainer)
        return MESSAGE_CONSUMED;
    if (pTarget == pSet->pButtonDeposit) {
        // The link comes from the button's own tag; with an empty one nothing opens, but the click
        // is still consumed.
        const TKtvString<char> strLink = dbread::String(dbread::Find(pTarget->GetTag(), "linkId"));
        if (!strLink.empty())
            CKtvPokerLibApplicationFactory::OpenAppLink(strLink, false);
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerCashGameBuyInPopup::OnTicketSelected(const CKtvVariant& data)
{
    // A missing selection reads as -1 and is ignored.
    const int64_t nIndex = dbread::Int64(dbread::Find(data, "selection"), -1);
    if (nIndex < 0 || !m_spTicketsProvider)
        return;
    CKtvStageLock lock(m_pStage);
    // The cast cannot wrap, because negative indexes have been turned away. An index past the end
    // keeps the current ticket, yet limits and layout are still refreshed.
    if (static_cast<uint64_t>(nIndex) < m_vecTickets.size()) {
        const CKtvVariant& entry = *m_vecTickets[static_cast<size_t>(nIndex)];
        m_nSelectedTicketId = dbread::UInt64(dbread::Find(entry, "ticketid"));
        if (const CKtvVariant* pValue = dbread::Find(entry, "currentvalue"); dbread::IsNumber(pValue))
            m_nTicketBalance = dbread::Int64(pValue);
        // The provider learns the new id before it notifies, so observers already see the new
        // selection.
        m_spTicketsProvider->SetSelectedTicketId(m_nSelectedTicketId);
        m_spTicketsProvider->NotifyObserversOnChanged();
    }
    RefreshLimits();
    UpdateLayoutAndValues();
}

// Hands the message to m_allowance with two callbacks. The first refreshes the limits, which also
// asks the allowance again for the button's state; the second reports the error and then closes
// the popup.
int CKtvPokerCashGameBuyInPopup::OnAllowanceMessage(int nId, const CKtvVariant& data)
{
    return m_allowance.OnMessage(
        m_pStage, nId, data, ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST, [this] { RefreshLimits(); },
        [this] {
            ShowRealityCheckError();
            Show(false);
        });
}

void CKtvPokerCashGameBuyInPopup::ShowRealityCheckError()
{
    CBuyInPopupSteps::ShowMessageBox(m_pStage, Localized("realityCheck.message.genericError"),
                                     ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
}

} // namespace ktvpokerlib
