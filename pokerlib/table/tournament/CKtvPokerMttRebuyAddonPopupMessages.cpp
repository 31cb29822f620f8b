// The rebuy and add-on popup's framework messages: its buttons, the slider, the table's availability notices, the
// tickets, the language and the buy-in allowance; the purchases and the decline it sends, and the buy lock.

#include "pokerlib/table/tournament/CKtvPokerMttRebuyAddonPopup.h"

#include <algorithm>

#include "framework/animation/IJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/mtt/SMttTableRebuyAddonData.h"
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

// This check is the precondition for all handlers below: they run only while the popup is shown
// and has a display set. A null sender marks a broadcast, any other sender is matched against the
// set's controls.
int CKtvPokerMttRebuyAddonPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (!m_bShown || !m_pSet)
        return MESSAGE_PASSED_ON;
    if (pSender)
        return OnSenderMessage(pSender, nId, data);
    return OnBroadcast(nId, data);
}

int CKtvPokerMttRebuyAddonPopup::OnSenderMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    __SDisplayObjectsSet__* pSet = m_pSet;
    switch (nId) {
    case libzarn::ZRM_STAGE_TIMER:
        // Other objects may run stage timers too, so only the tick of the time left text is taken
        // and the rest are passed on.
        if (pSender != pSet->pTextTimeLeftObject)
            return MESSAGE_PASSED_ON;
        {
            CKtvStageLock lock(m_pStage);
            UpdateTimerTextLabel();
        }
        return MESSAGE_CONSUMED;
    case libzarn::ZRM_LCLICK_END:
        // Close and buy clicks are acted on but still passed on, unlike the payment and counter
        // clicks, which are consumed.
        if (pSender == pSet->pButtonClose) {
            OnClose();
            return MESSAGE_PASSED_ON;
        }
        if (pSender == pSet->pButtonBuyIn) {
            OnBuy();
            return MESSAGE_PASSED_ON;
        }
        if (pSender == pSet->pPaymentMethodCashButton ||
            pSender == static_cast<libzarn::IDisplayObject*>(pSet->pPaymentMethodTicketButton)) {
            CKtvStageLock lock(m_pStage);
            // Both payment buttons share this case, and the comparison alone picks the kind: the
            // cash button gives true, the ticket button false. The range is set up before the
            // values are refreshed, because the highest count can depend on the payment kind.
            m_bPayWithMoney = pSender == pSet->pPaymentMethodCashButton;
            SetupSliderRange(m_nCount);
            UpdatePopupValues();
            return MESSAGE_CONSUMED;
        }
        if (pSender == pSet->pTextMinCounterValueObject || pSender == pSet->pTextMaxCounterValueObject) {
            if (pSet->pSlider) {
                CKtvStageLock lock(m_pStage);
                // Only the slider is told to move. m_nCount is not written here; slider values
                // reach the popup through the slider moved message.
                if (pSender == pSet->pTextMinCounterValueObject)
                    pSet->pSlider->GoToMin();
                else
                    pSet->pSlider->GoToMax();
            }
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_MTT_REBUY_SLIDER_MOVED:
        if (pSender != static_cast<libzarn::IDisplayObject*>(pSet->pSlider))
            return MESSAGE_PASSED_ON;
        {
            CKtvStageLock lock(m_pStage);
            OnSliderChange(dbread::Int64(&data, 1));
        }
        return MESSAGE_CONSUMED;
    case ZRM_KTVPOKERLIB_MTT_REBUY_BUY_UNLOCK:
        if (pSender != pSet->pRoot)
            return MESSAGE_PASSED_ON;
        {
            CKtvStageLock lock(m_pStage);
            // The flag has to be cleared first so that the refresh after it already sees the popup
            // unlocked.
            UnlockBuy();
            UpdatePopupValues();
        }
        return MESSAGE_CONSUMED;
    // No sender check and no stage lock here: the notice is taken from any sender, and the called
    // method takes the lock itself where it needs it.
    case ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_STATE:
        OnRebuyAvailabilityChanged();
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW:
        // Closes only when the add-on being offered is no longer available. In rebuy mode the
        // notice just ends the buy lock and refreshes the view, even if there is no add-on.
        if (!m_pTable->IsMttAddonAvailable() && m_nMode == MODE_ADDON) {
            Show(false);
        } else {
            CKtvStageLock lock(m_pStage);
            UnlockBuy();
            UpdatePopupValues();
        }
        return MESSAGE_PASSED_ON;
    default:
        return MESSAGE_PASSED_ON;
    }
}

int CKtvPokerMttRebuyAddonPopup::OnBroadcast(int nId, const CKtvVariant& data)
{
    switch (nId) {
    case libzarn::ZRM_LANGUAGE_CHANGED: {
        CKtvStageLock lock(m_pStage);
        UpdatePopupValues();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED: {
        CKtvStageLock lock(m_pStage);
        UpdateTicketsList();
        // The slider follows the tickets held now: paying with tickets never asks for more than there are.
        SetupSliderRange(m_nCount);
        UpdatePopupValues();
        return MESSAGE_PASSED_ON;
    }
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED:
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED:
        // The gate follows the start and completion of the check and calls back to refresh the
        // values; the second callback has nothing to do here.
        return m_allowance.OnMessage(
            m_pStage, nId, data, ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST, [this] { UpdatePopupValues(); }, [] {});
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED: {
        // The error is shown for this popup's own request only; any compliance failure closes the popup.
        const int64_t nPending = m_allowance.GetRequestId();
        // With request 42 pending, a failure carrying 42 shows the error and closes, while one
        // carrying 17 only closes. The test for a positive id keeps a payload of 0 from matching
        // when nothing is pending.
        if (nPending > 0 && dbread::IsNumber(&data) && dbread::Int64(&data) == nPending)
            ShowRealityCheckError();
        Show(false);
        return MESSAGE_CONSUMED;
    }
    default:
        return MESSAGE_PASSED_ON;
    }
}

void CKtvPokerMttRebuyAddonPopup::ShowRealityCheckError()
{
    if (m_pStage)
        CBuyInPopupSteps::ShowMessageBox(m_pStage, Localized("realityCheck.message.genericError"),
                                         ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
}

// Uses the same request as a purchase, but with no tickets, a count of -1 and the last argument
// true, where a purchase passes false.
void CKtvPokerMttRebuyAddonPopup::SendRebuyDecline()
{
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    pokerapi::MttRebuy(params.m_uTableId, m_pTable->GetTableInstance(), params.m_strTableJid, CKtvVariant(), -1, true);
}

// The mode is stored before the reinitialization so that it works on the new offer. The method
// takes the stage lock itself, and its callers hold none of their own at that point.
void CKtvPokerMttRebuyAddonPopup::SwitchMode(int32_t nMode)
{
    CKtvStageLock lock(m_pStage);
    m_nMode = nMode;
    ReinitializePopupData();
}

void CKtvPokerMttRebuyAddonPopup::OnClose()
{
    // Closing an add-on sends nothing to the table.
    if (m_nMode == MODE_ADDON) {
        Show(false);
        return;
    }
    SMttTableRebuyAddonData* pRebuy = nullptr;
    // Only a rebuy of type 2 is declined explicitly; closing another type sends no request. The
    // decline goes out before the switch to the add-on.
    if (m_pTable->GetMttRebuyData(&pRebuy) && pRebuy && pRebuy->nRebuyType == 2)
        SendRebuyDecline();
    // With an add-on available, closing the rebuy leads to that offer, so the player closes twice
    // to leave the popup.
    if (m_pTable->IsMttAddonAvailable())
        SwitchMode(MODE_ADDON);
    else
        Show(false);
}

// Takes ids from the front of the list, limited by both the count and the tickets held: a count of
// 3 with five tickets gives the first three ids, with two tickets it gives two.
std::vector<uint64_t> CKtvPokerMttRebuyAddonPopup::ChosenTicketIds() const
{
    std::vector<uint64_t> vecIds;
    // The count is checked here before the cast below, where a negative number would turn into a
    // huge unsigned one.
    if (m_bPayWithMoney || m_nCount <= 0)
        return vecIds;
    const size_t nWanted = std::min(m_vecTickets.size(), static_cast<size_t>(m_nCount));
    for (size_t i = 0; i < nWanted; ++i)
        vecIds.push_back(m_vecTickets[i].m_uId);
    return vecIds;
}

void CKtvPokerMttRebuyAddonPopup::OnBuy()
{
    __SDisplayObjectsSet__* pSet = m_pSet;
    // What the player sees decides: a disabled button (a purchase of this mode entry already went out, or buying
    // is not allowed) buys nothing, also for a second click of the same drain.
    if (m_bBuyLocked || (pSet->pButtonBuyIn && !pSet->pButtonBuyIn->GetEnabled()))
        return;
    {
        CKtvStageLock lock(m_pStage);
        // Tickets are paid with as the table holds them now; tickets that went away never become money.
        if (!m_bPayWithMoney)
            UpdateTicketsList();
        // A refused purchase sends nothing. It only brings the slider and the values in line with
        // the tickets just read.
        if (!IsBuyAllowed()) {
            SetupSliderRange(m_nCount);
            UpdatePopupValues();
            return;
        }
    }
    CKtvVariant tickets;
    if (!m_bPayWithMoney) {
        const std::vector<uint64_t> vecIds = ChosenTicketIds();
        // Stopping here matters: with no ids the variant would stay empty, which is exactly what a
        // money purchase sends.
        if (vecIds.empty())
            return;
        for (uint64_t nId : vecIds)
            tickets.AddToVector(CKtvVariant(static_cast<unsigned long long>(nId)));
    }
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED, CKtvVariant(m_pTable->GetTableInstance()));
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    const TKtvString<char> strInstance = m_pTable->GetTableInstance();
    if (m_nMode == MODE_REBUY) {
        pokerapi::MttRebuy(params.m_uTableId, strInstance, params.m_strTableJid, tickets, m_nCount, false);
        if (m_pTable->IsMttAddonAvailable()) {
            // This changes m_nMode, so the return further down is needed to keep the same click
            // from also buying the add-on.
            SwitchMode(MODE_ADDON);
            CKtvStageLock lock(m_pStage);
            // Locking comes after the switch, so the button ends up disabled whatever the
            // reinitialization did to it. A quick second click meant for the rebuy then cannot buy
            // the add-on.
            LockBuy();
        } else {
            Show(false);
        }
        return;
    }
    SMttTableRebuyAddonData* pRebuy = nullptr;
    // Buying the add-on while a type 2 rebuy is still open gives that rebuy up, and the decline is
    // sent ahead of the add-on request.
    if (m_pTable->IsMttRebuyAvailable() && m_pTable->GetMttRebuyData(&pRebuy) && pRebuy && pRebuy->nRebuyType == 2)
        SendRebuyDecline();
    pokerapi::MttAddon(params.m_uTableId, strInstance, params.m_strTableJid, tickets, m_nCount, false);
    Show(false);
}

void CKtvPokerMttRebuyAddonPopup::OnRebuyAvailabilityChanged()
{
    {
        // The table answered: the purchase of this mode entry is settled, whatever the mode becomes.
        CKtvStageLock lock(m_pStage);
        UnlockBuy();
    }
    // A rebuy takes precedence: if both offers are available, a popup showing the add-on goes back
    // to the rebuy. One already on the rebuy is only refreshed, which keeps it from being
    // reinitialized. With no rebuy it moves to the add-on, and with neither it closes.
    if (m_pTable->IsMttRebuyAvailable()) {
        if (m_nMode == MODE_ADDON) {
            SwitchMode(MODE_REBUY);
        } else {
            CKtvStageLock lock(m_pStage);
            UpdatePopupValues();
        }
        return;
    }
    if (m_pTable->IsMttAddonAvailable())
        SwitchMode(MODE_ADDON);
    else
        Show(false);
}

// Called with the stage lock held. It sets the flag and disables the button, either of which is
// enough to make OnBuy return.
void CKtvPokerMttRebuyAddonPopup::LockBuy()
{
    m_bBuyLocked = true;
    if (m_pSet && m_pSet->pButtonBuyIn)
        m_pSet->pButtonBuyIn->SetEnabled(false);
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    libzarn::IDisplayObject* pRoot = m_pSet ? m_pSet->pRoot : nullptr;
    // Without a juggler or a root no delay is started; the lock then lasts until a table notice
    // calls UnlockBuy.
    if (!pJuggler || !pRoot)
        return;
    // The juggler runs on the render thread: the delay only posts to the root, and the message thread unlocks.
    std::weak_ptr<libzarn::IDisplayObject> wpRoot = pRoot->GetSelfDisplayObjectPtr();
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    // The call captures weak references only, so a waiting delay keeps neither the popup nor its
    // root alive, and it posts only if both still exist.
    m_spBuyUnlock = pJuggler->DelayCall(
        [wpRoot, wpToken](const CKtvVariant&) {
            wpToken.RunIfAlive([&] {
                if (auto spRoot = wpRoot.lock())
                    spRoot->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_REBUY_BUY_UNLOCK, CKtvVariant());
            });
        },
        BUY_LOCK_MS, CKtvVariant());
}

// Leaves the button as it is. Callers follow up with a refresh, a mode switch or closing the
// popup, and a new caller has to do the same.
void CKtvPokerMttRebuyAddonPopup::UnlockBuy()
{
    m_bBuyLocked = false;
    m_spBuyUnlock.reset();
}

} // namespace ktvpokerlib
