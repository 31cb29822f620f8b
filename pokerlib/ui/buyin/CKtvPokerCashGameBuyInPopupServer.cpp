// The cash-game buy-in popup's answers to the table: the server's buy-in requests and the answers to its own.

#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

// Copies the payload's payable tickets into m_vecTickets and selects one. With ids 7, 9 and 12, an
// nTicketId of 0 selects 7, 9 selects 9, and an unlisted 5 runs to the end and leaves 12 selected.
// Without a usable ticket the list becomes empty, but the selected id and balance keep their
// earlier values.
void CKtvPokerCashGameBuyInPopup::ReadTickets(const CKtvVariant& payload, uint64_t nTicketId)
{
    std::vector<std::shared_ptr<CKtvVariant>> vecTickets;
    if (const CKtvVariant* pTickets = dbread::Find(payload, "tickets"); dbread::IsVector(pTickets)) {
        // Entries without a ticket id cannot be paid with and are not offered.
        for (const std::shared_ptr<CKtvVariant>& spEntry : pTickets->AsVector()) {
            if (spEntry && dbread::IsNumber(dbread::Find(*spEntry, "ticketid")) &&
                dbread::UInt64(dbread::Find(*spEntry, "ticketid")) != 0)
                vecTickets.push_back(std::make_shared<CKtvVariant>(*spEntry));
        }
    }
    if (!vecTickets.empty()) {
        uint64_t nSelected = 0;
        int64_t nBalance = 0;
        for (const std::shared_ptr<CKtvVariant>& spEntry : vecTickets) {
            nSelected = dbread::UInt64(dbread::Find(*spEntry, "ticketid"));
            if (const CKtvVariant* pValue = dbread::Find(*spEntry, "currentvalue"); dbread::IsNumber(pValue))
                nBalance = dbread::Int64(pValue);
            if (nTicketId == 0 || nSelected == nTicketId)
                break;
        }
        m_nSelectedTicketId = nSelected;
        m_nTicketBalance = nBalance;
    }
    // The list is built and searched before the lock is taken, so the stage is held just while
    // m_vecTickets is replaced.
    CKtvStageLock lock(m_pStage);
    m_vecTickets = std::move(vecTickets);
}

// Equal bounds and zero are accepted. A negative bound is refused, which is how the callers' -1
// fallback for an unreadable bound gets the whole range ignored.
bool CKtvPokerCashGameBuyInPopup::IsRealRangeUsable(int64_t nMin, int64_t nMax) const
{
    return nMin >= 0 && nMax >= 0 && nMin <= nMax;
}

void CKtvPokerCashGameBuyInPopup::ShowOneStepBuyin(const CKtvVariant& payload, unsigned long long ticketId)
{
    ReadTickets(payload, ticketId);
    GetCashGameData();
    const CKtvVariant* pRange = dbread::Find(payload, "realbuyrange");
    if (dbread::VectorSize(pRange) == 2) {
        const int64_t nMin = dbread::Int64(dbread::At(*pRange, 0), -1);
        const int64_t nMax = dbread::Int64(dbread::At(*pRange, 1), -1);
        if (IsRealRangeUsable(nMin, nMax)) {
            m_nRealMinBuyIn = nMin;
            m_nRealMaxBuyIn = nMax;
            if (m_bVortanVariant) {
                m_nTableMinBuyIn = nMin;
                m_nTableMaxBuyIn = nMax;
            }
        }
    }
    // Mode 0 makes IsInitialBuyInMode true, so it has to be set before the server's answer reaches
    // HandleBuyInOk or HandleBuyInError.
    m_nBuyInMode = 0;
    Show(true);
}

void CKtvPokerCashGameBuyInPopup::ShowByLowStackWarning(const CKtvVariant& payload)
{
    // While this flag is set, SetPlayerStackValue drops new stack values, so the stack of 0 set
    // below is not overwritten by that route.
    m_bLowStackWarning = true;
    const CKtvVariant* pRange = dbread::Find(payload, "buyrange");
    if (m_bVortanVariant && dbread::VectorSize(pRange) == 2) {
        const int64_t nMin = dbread::Int64(dbread::At(*pRange, 0), -1);
        const int64_t nMax = dbread::Int64(dbread::At(*pRange, 1), -1);
        if (IsRealRangeUsable(nMin, nMax)) {
            m_nTableMinBuyIn = nMin;
            m_nTableMaxBuyIn = nMax;
            m_nPlayerStack = 0;
        }
    }
    Show(true);
    CKtvStageLock lock(m_pStage);
    // The server asks for a new buy-in: whatever was outstanding is over.
    m_bRequestPending = false;
    m_nPendingRebuyAmount = 0;
    SetBuyInButtonEnabled(true);
    RefreshLimits();
}

void CKtvPokerCashGameBuyInPopup::SetPlayerStackValue(long long nStack)
{
    if (nStack == m_nPlayerStack || m_bLowStackWarning)
        return;
    m_nPlayerStack = nStack;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    RefreshLimits();
    UpdateLayoutAndValues();
}

// Finishes a successful buy-in, and the order matters: several steps ask for the mode, so
// m_nBuyInMode may turn to 1 only after the last of them, and m_bPayWithCash is read after
// ApplyBuyInOkResult has set it from the answer.
void CKtvPokerCashGameBuyInPopup::HandleBuyInOk(const CKtvVariant& payload)
{
    if (IsInitialBuyInMode()) {
        m_nTargetStack = m_nInitialBuyInAmount;
        if (m_pTablesManager && m_pTable)
            m_pTablesManager->StoreTempCashGameInitialBuyInValue(m_pTable->GetTableInstance(), m_nInitialBuyInAmount);
    } else {
        // A rebuy's target follows from the limits and the amount asked for: with a table maximum
        // of 10000, 6000 still allowed and 2000 pending, it is 10000 - 6000 + 2000 = 6000. The
        // pending amount may therefore be cleared only afterwards.
        m_nTargetStack = m_nTableMaxBuyIn - m_nMaxAllowed + m_nPendingRebuyAmount;
    }
    m_nPendingRebuyAmount = 0;
    m_bRequestPending = false;
    // An answer without "result" is a cash buy-in: the popup still finishes, else it would stay open and disabled.
    const CKtvVariant* pResult = dbread::Find(payload, "result");
    {
        CKtvStageLock lock(m_pStage);
        ApplyBuyInOkResult(pResult);
    }
    Show(false);
    if (IsInitialBuyInMode())
        m_bInitialBuyInPaidWithCash = m_bPayWithCash;
    m_nBuyInMode = 1;
    // ShowOneStepBuyin and ShowByLowStackWarning may have replaced the table limits with a range
    // from the server; the limits of the cash-game record come back here, provided a record with
    // an id is held.
    if (m_bVortanVariant && m_recCashGame.m_uId != 0) {
        m_nTableMinBuyIn = m_recCashGame.m_llMinBuyIn;
        m_nTableMaxBuyIn = m_recCashGame.m_llMaxBuyIn;
    }
    CKtvStageLock lock(m_pStage);
    RefreshLimits();
}

// Expects the caller to hold the stage lock. "cgticket" is read by position: [55, 2000, 5000]
// selects ticket 55 with a balance of 2000, and 5000 becomes the start value if an entry has to be
// made for an empty list. No result, an id of 0 or fewer than two elements means cash.
void CKtvPokerCashGameBuyInPopup::ApplyBuyInOkResult(const CKtvVariant* pResult)
{
    const CKtvVariant* pTicket = pResult ? dbread::Find(*pResult, "cgticket") : nullptr;
    const uint64_t nTicketId = pTicket ? dbread::UInt64(dbread::At(*pTicket, 0)) : 0;
    if (nTicketId != 0 && dbread::VectorSize(pTicket) >= 2) {
        const int64_t nValue = dbread::Int64(dbread::At(*pTicket, 1));
        m_nSelectedTicketId = nTicketId;
        m_nTicketBalance = nValue;
        m_nSeatTicketValue = nValue;
        if (m_vecTickets.empty()) {
            auto spEntry = std::make_shared<CKtvVariant>();
            spEntry->AddToMap("ticketid", static_cast<unsigned long long>(nTicketId));
            spEntry->AddToMap("currentvalue", static_cast<long long>(nValue));
            spEntry->AddToMap("startvalue", static_cast<long long>(dbread::Int64(dbread::At(*pTicket, 2))));
            spEntry->AddToMap("campaigndesc", "Ticket");
            m_vecTickets.push_back(spEntry);
        }
        m_bPayWithCash = false;
    } else {
        m_bPayWithCash = true;
    }
    SetBuyInButtonEnabled(true);
    if (IsInitialBuyInMode() && m_pAvatarSelector)
        m_pAvatarSelector->SetReadOnly(true);
    if (IsInitialBuyInMode() && m_pDisplayObjectsSet && m_pDisplayObjectsSet->pButtonBuyIn) {
        if (auto* pText = static_cast<libzarn::ITextField*>(
                m_pDisplayObjectsSet->pButtonBuyIn->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)))
            pText->SetTextLangId("table.buyin.buttons.rebuy");
    }
}

// Leaves the popup open and the mode unchanged, so the player can try again and a failed first
// buy-in still counts as the initial one.
void CKtvPokerCashGameBuyInPopup::HandleBuyInError(const CKtvVariant&)
{
    CKtvStageLock lock(m_pStage);
    m_bRequestPending = false;
    m_nPendingRebuyAmount = 0;
    SetBuyInButtonEnabled(true);
    if (IsInitialBuyInMode() && m_pAvatarSelector)
        m_pAvatarSelector->SetEnabled(true);
    if (m_bVisible)
        RefreshLimits();
}

int64_t CKtvPokerCashGameBuyInPopup::GetInitialBuyinValueInCents() const { return m_nInitialBuyInAmount; }

int64_t CKtvPokerCashGameBuyInPopup::GetCentsMaxAllowed() const { return m_nMaxAllowed; }

bool CKtvPokerCashGameBuyInPopup::IsInitialBuyInMode() const { return m_nBuyInMode == 0; }

} // namespace ktvpokerlib
