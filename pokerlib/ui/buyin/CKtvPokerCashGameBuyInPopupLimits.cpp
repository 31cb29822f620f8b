// The cash-game buy-in popup's limits, amounts and the texts that show them, and the sending of a buy-in.

#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/ui/buyin/CKtvBuyInAmountText.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopupTicketsListDataProvider.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvComboBoxHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// Accepts a null object, so callers can pass layout children without checking that the layout has
// them.
void Visible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// Skips a null field, like Visible, so a layout may leave out any of these texts.
void Text(libzarn::ITextField* pField, const TKtvString<char>& strText)
{
    if (pField)
        pField->SetText(strText);
}

// a - b held within the 64-bit range.
int64_t Minus(int64_t a, int64_t b)
{
    // An overflow is held at the end it ran past: taking a negative b away can only overflow
    // upwards, a positive b only downwards. A limit therefore never wraps round to the opposite
    // sign.
    int64_t nResult = 0;
    if (__builtin_sub_overflow(a, b, &nResult))
        return b < 0 ? INT64_MAX : INT64_MIN;
    return nResult;
}

} // namespace

// Without a table the result is an empty string. UpdateLayoutAndValues also relies on empty text
// to tell that an amount has no form in the format it asked for.
TKtvString<char> CKtvPokerCashGameBuyInPopup::Money(int64_t nAmount, int nFormat) const
{
    return m_pTable ? m_pTable->FormatMoney(nAmount, static_cast<eMoneyFormat>(nFormat),
                                            IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE)
                    : TKtvString<char>();
}

// Falls back to the label itself when there is no localizer, so the text is never blank for that
// reason.
TKtvString<char> CKtvPokerCashGameBuyInPopup::Localized(const char* pszLabel) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszLabel, true) : TKtvString<char>(pszLabel);
}

// Loads the record once: a nonzero m_uId marks it as loaded. RefreshLimits calls this on every
// pass, so a record that was not there at first is picked up by a later refresh.
void CKtvPokerCashGameBuyInPopup::GetCashGameData()
{
    if (m_recCashGame.m_uId != 0 || !m_pCashGamesTable || !m_pTable)
        return;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    if (params.m_nCashGameId <= 0 ||
        !m_pCashGamesTable->GetCashGameRecord(static_cast<uint32_t>(params.m_nCashGameId), m_recCashGame))
        return;
    // Table limits that are already positive win; the record only fills in those still at zero or
    // below.
    if (m_nTableMinBuyIn <= 0)
        m_nTableMinBuyIn = m_recCashGame.m_llMinBuyIn;
    if (m_nTableMaxBuyIn <= 0)
        m_nTableMaxBuyIn = m_recCashGame.m_llMaxBuyIn;
    m_bVortanVariant = m_recCashGame.m_strVariant == "vortan";
}

// The balance that caps the buy-in: the selected ticket's when paying by ticket, otherwise the
// euro balance. Without a balance table it is 0, which RefreshLimits treats as unable to play.
int64_t CKtvPokerCashGameBuyInPopup::GetActiveBalance()
{
    if (!m_bPayWithCash)
        return m_nTicketBalance;
    return m_pBalanceTable ? m_pBalanceTable->GetEuros() : 0;
}

// The lower limit, cut down to the upper one so the range is never inverted. With a minimum of
// 4000 and a balance of 2500, m_nMaxAllowed is 2500 and this returns 2500, not 4000.
int64_t CKtvPokerCashGameBuyInPopup::GetCentsMinAllowed() const
{
    return m_nMinAllowed <= 0 ? m_nMinAllowed : std::min(m_nMinAllowed, m_nMaxAllowed);
}

// The slider's value is the amount when the layout has a slider; otherwise the last shown amount
// is used, held to the current limits. A negative m_nShownAmount means nothing has been shown yet
// and gives the minimum.
int64_t CKtvPokerCashGameBuyInPopup::GetCentsValueToProceedWithBuyIn() const
{
    const __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (pSet && pSet->pSlider)
        return pSet->pSlider->GetValue();
    // The inner std::max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int64_t nMin = GetCentsMinAllowed();
    return m_nShownAmount < 0 ? nMin : std::clamp(m_nShownAmount, nMin, std::max(nMin, m_nMaxAllowed));
}

// Recomputes both limits from the table amounts, the player's stack and the active balance, then
// brings the slider, the containers and the button in line. Call it after a change to any of those
// inputs, and before UpdateLayoutAndValues, which prints the limits stored here.
void CKtvPokerCashGameBuyInPopup::RefreshLimits()
{
    GetCashGameData();
    // The m_nReal pair replaces the table limits only for a first buy-in paid with cash, and only
    // once set; -1 in m_nRealMaxBuyIn means it is not.
    const bool bReal = IsInitialBuyInMode() && m_bPayWithCash && m_nRealMaxBuyIn != -1;
    const int64_t nLower = bReal ? m_nRealMinBuyIn : m_nTableMinBuyIn;
    const int64_t nUpper = bReal ? m_nRealMaxBuyIn : m_nTableMaxBuyIn;
    const int64_t nBalance = GetActiveBalance();
    // Both limits say how much may be added to the stack. With table amounts 4000 and 10000, a
    // stack of 3000 and a balance of 5000, the minimum is 1000 and the maximum is 5000, the
    // smaller of 7000 and 5000.
    m_nMinAllowed = std::max<int64_t>(0, Minus(nLower, m_nPlayerStack));
    m_nMaxAllowed = std::max<int64_t>(0, std::min(Minus(nUpper, m_nPlayerStack), nBalance));
    // A player with chips counts as able to play on any nonzero balance; one without chips must
    // cover the minimum. A stack of 0, a balance of 2500 and a minimum of 4000 gives false, so the
    // deposit button takes the place of the value row.
    const bool bCanPlay = nBalance != 0 && (m_nPlayerStack != 0 || nBalance >= m_nMinAllowed);
    if (__SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet) {
        // The step is the small blind, but at least 1, because the blind may be 0 while no record
        // is loaded. Without a slider, an amount already shown is clamped to the new limits and
        // written out again.
        if (pSet->pSlider)
            pSet->pSlider->SetLimits(GetCentsMinAllowed(), m_nMaxAllowed,
                                     std::max<int64_t>(1, m_recCashGame.m_llSmallBlind));
        else if (m_nShownAmount >= 0)
            OnSliderChange(GetCentsValueToProceedWithBuyIn());
        // When both limits meet there is nothing to choose, so the slider is hidden.
        Visible(pSet->pSliderContainer, GetCentsMinAllowed() < m_nMaxAllowed);
        Visible(pSet->pValueContainer, bCanPlay);
        Visible(pSet->pAutoTopUpContainer, bCanPlay && m_bAutoTopUpAllowed);
        Visible(pSet->pButtonDeposit, !bCanPlay);
    }
    // Compares with the uncut m_nMinAllowed on purpose: GetCentsMinAllowed shrinks to fit the
    // balance, so it would pass even when the balance is too small.
    UpdateBuyInButtonState(m_nMinAllowed <= nBalance);
}

// Enables the button only if the balance suffices, no request is outstanding and, for a first
// buy-in, the ticket and the allowance permit it. A rebuy skips those last two checks.
void CKtvPokerCashGameBuyInPopup::UpdateBuyInButtonState(bool bCanPay)
{
    bool bEnabled = bCanPay && !m_bRequestPending;
    // Ticket payment needs a ticket: an id of 0 would be sent as a cash buy-in.
    if (bEnabled && IsInitialBuyInMode() && !m_bPayWithCash && m_nSelectedTicketId == 0)
        bEnabled = false;
    if (bEnabled && IsInitialBuyInMode())
        bEnabled = m_allowance.IsAllowed();
    SetBuyInButtonEnabled(bEnabled);
}

void CKtvPokerCashGameBuyInPopup::SetBuyInButtonEnabled(bool bEnabled)
{
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->pButtonBuyIn)
        m_pDisplayObjectsSet->pButtonBuyIn->SetEnabled(bEnabled);
}

// Returns the stored position between the table minimum (0) and maximum (1). A missing or
// non-numeric setting gives 0, and so does an infinite one, which is not clamped to 1.
float CKtvPokerCashGameBuyInPopup::GetBuyInDefaultValueRatioFromSettings()
{
    CKtvVariant value;
    if (!m_pUserSettingsTable || !m_pUserSettingsTable->GetValue(SETTING_MIN_MAX_BY_DEFAULT, value) ||
        !dbread::IsNumber(&value))
        return 0.0f;
    const double dRatio = dbread::Double(&value);
    // Only a finite stored ratio counts; anything else reads as the minimum.
    return std::isfinite(dRatio) ? static_cast<float>(std::clamp(dRatio, 0.0, 1.0)) : 0.0f;
}

// Writes the setting that GetBuyInDefaultValueRatioFromSettings reads. A value that is not finite
// leaves the stored one alone; others are clamped to 0 to 1.
void CKtvPokerCashGameBuyInPopup::StoreRatio(float fRatio)
{
    if (m_pUserSettingsTable && std::isfinite(fRatio))
        m_pUserSettingsTable->SetValue(SETTING_MIN_MAX_BY_DEFAULT, CKtvVariant(std::clamp(fRatio, 0.0f, 1.0f)));
}

// Sets the starting amount. A first buy-in takes it from the ratio; a rebuy ignores both arguments
// and aims at m_nTargetStack instead.
void CKtvPokerCashGameBuyInPopup::SetDefaultBuyInValueRatio(float fRatio, bool bStore)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    if (!IsInitialBuyInMode()) {
        // While the balance is not the cap, m_nMaxAllowed is the table maximum less the stack, so
        // this comes to the target less the stack. With a target of 10000, a table maximum of
        // 20000 and a stack of 4000, it is 10000 - 20000 + 16000 = 6000.
        SetChosenAmount(std::max<int64_t>(0, m_nTargetStack - m_nTableMaxBuyIn + m_nMaxAllowed));
        return;
    }
    const double dRatio = std::isfinite(fRatio) ? std::clamp(static_cast<double>(fRatio), 0.0, 1.0) : 0.0;
    // Subtracting as doubles cannot overflow, as 64-bit integers could.
    const double dRange = static_cast<double>(m_nTableMaxBuyIn) - static_cast<double>(m_nTableMinBuyIn);
    // With table amounts 4000 and 10000 and a ratio of 0.5 this is 4000 + 3000 = 7000. The bounds
    // of 9.2e18 below lie just inside the 64-bit range, so the cast back to an integer stays
    // defined.
    const double dValue = static_cast<double>(m_nTableMinBuyIn) + std::trunc(dRange * dRatio);
    // The slider holds the value to its limits; the product stays within the two table amounts.
    SetChosenAmount(static_cast<int64_t>(std::clamp(dValue, -9.2e18, 9.2e18)));
    // Stores the ratio asked for, not the amount reached: a balance that holds the slider lower
    // does not change the saved preference.
    if (bStore)
        StoreRatio(static_cast<float>(dRatio));
}

// Shows the parts that fit the payment method and writes the balance and limit texts. It does
// nothing until the cash game record is loaded, and it computes no limits itself.
void CKtvPokerCashGameBuyInPopup::UpdateLayoutAndValues()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet || m_recCashGame.m_uId == 0)
        return;
    // A rebuy shows the ticket parts only if the first buy-in was not paid with cash.
    const bool bTicketUi = IsInitialBuyInMode() || !m_bInitialBuyInPaidWithCash;
    const bool bTicket = !m_bPayWithCash && bTicketUi;
    // The choice between cash and ticket needs at least one ticket and a negative
    // m_nSeatTicketValue; a value of 0 or more hides the choice and also locks the ticket list
    // below.
    Visible(pSet->pPaymentMethodSubLayout, !m_vecTickets.empty() && m_nSeatTicketValue < 0 && bTicketUi);
    Visible(pSet->pTicketSelectionContainer, bTicket);
    Visible(pSet->pTicketBalanceContainer, bTicket);
    Visible(pSet->pCashBalanceContainer, m_bPayWithCash);
    if (m_pTicketsComboBox) {
        m_pTicketsComboBox->Show(bTicket);
        m_pTicketsComboBox->SetEnabled(!m_bPayWithCash && m_nSeatTicketValue < 0 && m_vecTickets.size() >= 2);
    }
    if (pSet->pPaymentMethodCashButton)
        pSet->pPaymentMethodCashButton->SetSelectedState(m_bPayWithCash);
    if (pSet->pPaymentMethodTicketButton) {
        pSet->pPaymentMethodTicketButton->SetSelectedState(!m_bPayWithCash);
        pSet->pPaymentMethodTicketButton->SetText(Localized("table.buyin.buttons.ticket") + " (" +
                                                  TKtvString<char>(std::to_string(m_vecTickets.size()).c_str()) + ")");
    }
    if (bTicket) {
        if (const CKtvVariant* pEntry = FindSelectedTicket()) {
            // The campaign description is preferred and the plain name is the fallback. If both
            // are empty the start value is not added either, so no lone bracketed amount appears.
            TKtvString<char> strName = dbread::String(dbread::Find(*pEntry, "campaigndesc"));
            if (strName.empty())
                strName = dbread::String(dbread::Find(*pEntry, "name"));
            if (!strName.empty())
                strName = strName + " (" + Money(dbread::Int64(dbread::Find(*pEntry, "startvalue")), 2) + ")";
            if (m_pTicketsComboBox)
                m_pTicketsComboBox->SetMainViewText(strName);
            if (const CKtvVariant* pValue = dbread::Find(*pEntry, "currentvalue"); dbread::IsNumber(pValue))
                Text(pSet->pTextTicketBalanceValue, Money(dbread::Int64(pValue), 3));
        }
    } else {
        UpdateCashBalanceValue();
    }
    // Prints the uncut minimum, so the player sees the real requirement even when the balance is
    // below it.
    Text(pSet->pTextMinBuyInValue, Money(m_nMinAllowed, 3));
    // Format 5 may yield no text; then the amount stands alone in format 2 instead of after a pair
    // of empty brackets.
    const TKtvString<char> strNative = Money(m_nMaxAllowed, 5);
    Text(pSet->pTextMaxBuyInValue, strNative.empty() ? Money(m_nMaxAllowed, 2)
                                                     : "(" + strNative + ") " + Money(m_nMaxAllowed, 2));
    // OnClick treats a touch outside like the close button, which in a first buy-in means leaving
    // the table. The area therefore reacts only during a rebuy.
    if (pSet->pOutsideTouchArea)
        pSet->pOutsideTouchArea->SetTouchable(!IsInitialBuyInMode());
}

// Returns a pointer into an entry owned by m_vecTickets, so do not keep it past a change of that
// list. The scan does not stop at a match, so the last of several equal ids wins; null means none
// matched.
const CKtvVariant* CKtvPokerCashGameBuyInPopup::FindSelectedTicket() const
{
    const CKtvVariant* pFound = nullptr;
    for (const std::shared_ptr<CKtvVariant>& spEntry : m_vecTickets) {
        if (dbread::UInt64(dbread::Find(*spEntry, "ticketid")) == m_nSelectedTicketId)
            pFound = spEntry.get();
    }
    return pFound;
}

void CKtvPokerCashGameBuyInPopup::SetupCashGameFixedValuesUIElements()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    // Stakes and game type wait for the record; the button label below does not depend on it and
    // is set either way.
    if (m_recCashGame.m_uId != 0) {
        Text(pSet->pTextStakesValue,
             Money(m_recCashGame.m_llSmallBlind, 2) + "/" + Money(m_recCashGame.m_llBigBlind, 2));
        const bool bOmaha = m_recCashGame.m_strGame == "Omaha";
        if (m_bVortanVariant)
            Text(pSet->pTextGameTypeValue,
                 Localized(bOmaha ? "common.variant.vortanOmaha" : "common.variant.vortanTexas"));
        else
            Text(pSet->pTextGameTypeValue, Localized(bOmaha ? "common.gameType.omaha" : "common.gameType.texas") +
                                               " " + m_recCashGame.m_strType);
    }
    if (pSet->pButtonBuyIn) {
        if (auto* pText = static_cast<libzarn::ITextField*>(
                pSet->pButtonBuyIn->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)))
            pText->SetTextLangId(IsInitialBuyInMode() ? "table.buyin.buttons.buyIn" : "table.buyin.buttons.rebuy");
    }
}

// Joins the footer and, where auto top-up is allowed, its explanation with a full stop between
// them. The text is built here from localized parts, so a language change has to call this again.
void CKtvPokerCashGameBuyInPopup::SetupBottomInfoText()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet || !pSet->pBottomInfoText)
        return;
    TKtvString<char> strText = Localized("table.buyin.footer");
    if (m_bAutoTopUpAllowed)
        strText = strText + ". " + Localized("table.buyin.autoTopUpInfo");
    pSet->pBottomInfoText->SetText(strText);
}

// Shows the amount or the hidden indicator, never both. Either the user setting or a click that
// revealed the balance is enough to show it. In ticket mode it leaves everything as it is.
void CKtvPokerCashGameBuyInPopup::UpdateCashBalanceValue()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet || !m_bPayWithCash)
        return;
    const bool bShown = m_bShowBalance || m_bBalanceRevealed;
    if (pSet->pTextCashBalanceValue) {
        if (bShown && m_pCurrencyFormatter && m_pBalanceTable)
            pSet->pTextCashBalanceValue->SetText(
                m_pCurrencyFormatter->FormatEuro(m_pBalanceTable->GetEuros(), libzarn::FORMAT_AMOUNT_AUTO_GROUPED));
        // The text field is reached through another interface, hence the cross-cast; a null result
        // is harmless because Visible ignores it.
        Visible(dynamic_cast<libzarn::IDisplayObject*>(pSet->pTextCashBalanceValue), bShown);
    }
    Visible(pSet->pBalanceHiddenIndicator, !bShown);
}

// Takes the new value of one ticket from the tickets table into the list entry. An id that is not
// in the list changes nothing.
void CKtvPokerCashGameBuyInPopup::UpdateCashTicketBalance(uint64_t nTicketId)
{
    for (const std::shared_ptr<CKtvVariant>& spEntry : m_vecTickets) {
        if (dbread::UInt64(dbread::Find(*spEntry, "ticketid")) != nTicketId)
            continue;
        CCashGameTicketDBTableRecord record;
        int64_t nValue = 0;
        // The table is keyed by 32-bit ids. Without the range test a larger id would be cut to
        // another ticket's: 4294967297 would look up ticket 1. An id out of range or without a
        // record counts as a value of 0.
        if (m_pCashGamesTicketsTable && nTicketId <= UINT32_MAX &&
            m_pCashGamesTicketsTable->GetTicketById(static_cast<uint32_t>(nTicketId), record))
            nValue = record.m_llAmount;
        if (CKtvVariant* pValue = spEntry->GetFromMap("currentvalue"))
            *pValue = CKtvVariant(static_cast<long long>(nValue));
        else
            spEntry->AddToMap("currentvalue", static_cast<long long>(nValue));
        // Notifies after the entry has changed, so that observers read the new value.
        if (m_spTicketsProvider)
            m_spTicketsProvider->NotifyObserversOnChanged();
        if (nTicketId == m_nSelectedTicketId) {
            m_nTicketBalance = nValue;
            m_nSeatTicketValue = nValue;
            RefreshLimits();
        }
        return;
    }
}

// The table holds the state; toggle and status text only mirror it.
void CKtvPokerCashGameBuyInPopup::UpdateAutoTopUpToggleState()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet || !m_pTable)
        return;
    const bool bEnabled = m_pTable->GetCashGameAutoTopUpEnabled();
    if (pSet->pAutoTopUpToggle)
        pSet->pAutoTopUpToggle->SetSelectedState(bEnabled);
    if (pSet->pAutoTopUpStatusText)
        pSet->pAutoTopUpStatusText->SetTextLangId(bEnabled ? "table.buyin.autoTopUpToggle.enabled"
                                                           : "table.buyin.autoTopUpToggle.disabled");
}

// Takes over an amount as the shown one: it is kept for layouts without a slider and written to
// both the text and the edit box, replacing whatever was typed there.
void CKtvPokerCashGameBuyInPopup::OnSliderChange(int64_t nValue)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    m_nShownAmount = nValue;
    const TKtvString<char> strText = Money(nValue, 3);
    Text(pSet->pInputValueText, strText);
    if (pSet->pInputValue)
        pSet->pInputValue->SetText(strText);
    if (m_pAvatarSelector)
        m_pAvatarSelector->CloseAvatarsList();
}

// Requests an amount that may lie outside the limits. Callers that need the texts right at the
// slider's final value call OnSliderChange themselves afterwards.
void CKtvPokerCashGameBuyInPopup::SetChosenAmount(int64_t nCents)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    if (pSet->pSlider) {
        // The slider's change event brings its value to the texts.
        pSet->pSlider->SetValue(nCents);
        return;
    }
    const int64_t nMin = GetCentsMinAllowed();
    OnSliderChange(std::clamp(nCents, nMin, std::max(nMin, m_nMaxAllowed)));
}

// Puts the amount in its editable form, whereas OnSliderChange writes the formatted money text
// into the same box.
void CKtvPokerCashGameBuyInPopup::SetInputValueEditBoxText(int64_t nCents)
{
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->pInputValue)
        m_pDisplayObjectsSet->pInputValue->SetText(CKtvBuyInAmountText::EditText(nCents).c_str());
}

// Applies the typed amount and tells whether it was within the limits as typed. With limits 1000
// and 5000, an entry worth 7000 moves the slider to 5000 but returns false, so Enter does not send
// an amount the player did not type. An empty box returns false and changes nothing.
bool CKtvPokerCashGameBuyInPopup::ValidateInputText()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet || !pSet->pInputValue)
        return false;
    const TKtvString<char> strText = pSet->pInputValue->GetText();
    if (strText.empty())
        return false;
    // Text that is not an amount counts as 0.
    const int64_t nCents = CKtvBuyInAmountText::ParseCents(strText.c_str()).value_or(0);
    CSlider* pSlider = pSet->pSlider;
    const bool bValid = nCents >= GetCentsMinAllowed() && nCents <= m_nMaxAllowed;
    SetChosenAmount(nCents);
    // Replaces the typed text with the slider's value at once, without waiting for its change
    // event.
    if (pSlider)
        OnSliderChange(pSlider->GetValue());
    return bValid;
}

// Needs m_pTable, which ProceedWithBuyIn has checked. A rebuy carries no ticket, so nTicketId
// matters only for the first buy-in. False means that nothing was sent.
bool CKtvPokerCashGameBuyInPopup::SendBuyInRequest(int64_t nAmount, uint64_t nTicketId)
{
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    if (IsInitialBuyInMode())
        return ::pokerapi::OneStep(params.m_uTableId, params.m_strInstance, params.m_strTableJid, nAmount, nTicketId);
    return ::pokerapi::Buyin(params.m_uTableId, params.m_strInstance, params.m_strTableJid, nAmount);
}

void CKtvPokerCashGameBuyInPopup::ProceedWithBuyIn()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // One request at a time, whatever children the layout has (Enter and the value row also come here).
    if (m_bRequestPending || !m_pTable)
        return;
    // Enter and the value row reach this without touching the button, so its disabled state has to
    // be checked here too.
    if (pSet && pSet->pButtonBuyIn && !pSet->pButtonBuyIn->GetEnabled())
        return;
    const int64_t nAmount = GetCentsValueToProceedWithBuyIn();
    if (nAmount <= 0 || nAmount > m_nMaxAllowed || nAmount < GetCentsMinAllowed())
        return;
    const bool bTicket = IsInitialBuyInMode() && !m_bPayWithCash;
    if (bTicket && m_nSelectedTicketId == 0)
        return;
    // The inverse of SetDefaultBuyInValueRatio: 7000 between 4000 and 10000 stores 0.5. The test
    // that the maximum exceeds the minimum also prevents a division by zero.
    if (IsInitialBuyInMode() && !m_bVortanVariant && m_nTableMaxBuyIn > m_nTableMinBuyIn)
        StoreRatio(static_cast<float>(static_cast<double>(nAmount - m_nTableMinBuyIn) /
                                      static_cast<double>(m_nTableMaxBuyIn - m_nTableMinBuyIn)));
    CKtvStageLock lock(m_pStage);
    SetBuyInButtonEnabled(false);
    if (m_pAvatarSelector)
        m_pAvatarSelector->SetEnabled(false);
    // If sending fails, the button and the avatar selector come back and no request is marked as
    // pending, so the player can try again.
    if (!SendBuyInRequest(nAmount, bTicket ? m_nSelectedTicketId : 0)) {
        SetBuyInButtonEnabled(true);
        if (m_pAvatarSelector)
            m_pAvatarSelector->SetEnabled(true);
        return;
    }
    m_bRequestPending = true;
    ArmAnswerWait();
    // A first buy-in leaves the popup open while the answer is awaited. A rebuy announces its
    // amount and hides at once; OnMessage still follows the request while hidden.
    if (IsInitialBuyInMode()) {
        m_nInitialBuyInAmount = nAmount;
        return;
    }
    m_nPendingRebuyAmount = nAmount;
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_CASH_BUYIN_PROCEED,
                                       CKtvVariant(static_cast<long long>(nAmount)));
    Show(false);
}

// Starts the time limit for the answer to the request just sent. Without a juggler there is none,
// but the generation still advances.
void CKtvPokerCashGameBuyInPopup::ArmAnswerWait()
{
    libzarn::IStage* pStage = m_pStage;
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    std::lock_guard<std::mutex> lock(m_mutexAnswerWait);
    // The new number outdates every earlier wait, including one whose message is already posted
    // and can no longer be cancelled.
    const uint64_t uGeneration = ++m_uAnswerGeneration;
    m_spAnswerWait.reset();
    if (!pJuggler)
        return;
    // The call runs on the juggler's thread: it only posts, and the popup's own thread does the work.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    // The callback captures the stage and a weak token, not the popup itself, and carries the
    // generation as its payload for OnAnswerDue to compare.
    m_spAnswerWait = pJuggler->DelayCall(
        [pStage, wpToken](const CKtvVariant& due) {
            wpToken.RunIfAlive([&] { pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_CASH_BUYIN_ANSWER_DUE, due); });
        },
        m_llAnswerWaitMs, CKtvVariant(static_cast<unsigned long long>(uGeneration)));
}

// Ignores a wait that is no longer current: if generation 5 was armed and the request released
// since, the counter is 6 and the late message with 5 does nothing.
void CKtvPokerCashGameBuyInPopup::OnAnswerDue(const CKtvVariant& payload)
{
    {
        // The inner scope frees the mutex before ReleasePendingRequest takes it again; std::mutex
        // is not recursive, so holding it would deadlock.
        std::lock_guard<std::mutex> lock(m_mutexAnswerWait);
        if (dbread::UInt64(&payload) != m_uAnswerGeneration)
            return;
    }
    if (m_bRequestPending)
        ReleasePendingRequest();
}

// A missing state reads as -1 and matches none of the cases. The message is passed on in any case,
// so others can follow the connection too.
int CKtvPokerCashGameBuyInPopup::OnConnectionState(const CKtvVariant& data)
{
    // 0: disconnected, 4: reconnecting, 3: logged in again. A request on the lost stream, or queued while it was
    // down (the queue is dropped at the login), gets no answer; after the reconnection the table tells the seat's
    // stack again.
    const int nState = dbread::Int(dbread::Find(data, "state"), -1);
    if ((nState == 0 || nState == 3 || nState == 4) && m_bRequestPending)
        ReleasePendingRequest();
    return MESSAGE_PASSED_ON;
}

void CKtvPokerCashGameBuyInPopup::ReleasePendingRequest()
{
    {
        // Advancing the generation makes an already posted wait stale. The lock ends before
        // HandleBuyInError, which gets an empty payload because there is no server answer to show.
        std::lock_guard<std::mutex> lock(m_mutexAnswerWait);
        ++m_uAnswerGeneration;
        m_spAnswerWait.reset();
    }
    KtvLogDebug("cash buy-in: the request got no answer; the buy-in may be sent again");
    HandleBuyInError(CKtvVariant());
}

} // namespace ktvpokerlib
