/*
 * Fills the popup's texts, buttons and sub-layouts from the record of the shown queue, and posts
 * the confirmations when the player plays. UpdateGameData drives the refresh: it loads the record
 * and the buy-in, then runs the narrower updates, which read these members and write to the
 * current stage's children. The order matters, because the ticket search and the total need the
 * buy-in, and the count buttons need the ticket count and the payment choice. Play posts one
 * message per table and then closes through Show, which drops the record, the selected filter and
 * the allowance state.
 */
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/buyin/CBuyInNativeCurrency.h"
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// Children may be missing on a stage, so callers hand over the looked-up pointer unchecked and a
// null one is skipped.
void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

void SetText(libzarn::ITextField* pField, const TKtvString<char>& strText)
{
    if (pField)
        pField->SetText(strText);
}

// The daily specials lookup takes tags as strings while records hold them as variants; order and
// count are kept.
std::vector<TKtvString<char>> AsTexts(const CZentrixBuyInPopup::Tags& vecTags)
{
    std::vector<TKtvString<char>> vecTexts;
    vecTexts.reserve(vecTags.size());
    for (const std::shared_ptr<CKtvVariant>& spTag : vecTags)
        vecTexts.push_back(dbread::String(spTag.get()));
    return vecTexts;
}

} // namespace

TKtvString<char> CZentrixBuyInPopup::Localized(const char* pszLabel) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszLabel, false) : TKtvString<char>();
}

// Without a formatter the bare number is shown, so 1500 reads "1500" with no currency or grouping.
TKtvString<char> CZentrixBuyInPopup::Euro(int64_t nAmount) const
{
    return m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                : TKtvString<char>(std::to_string(nAmount).c_str());
}

TKtvString<char> CZentrixBuyInPopup::Credits(int64_t nAmount) const
{
    return m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatCredits(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                : TKtvString<char>(std::to_string(nAmount).c_str());
}

// Searches with the full tags of the record, sub-variant included, and with m_nBuyIn, which must
// therefore already belong to this record. Without a table or a record the result is empty, which
// callers treat as having no tickets.
std::vector<CTournamentTicketDBTableRecord> CZentrixBuyInPopup::ReadTickets() const
{
    if (!m_pTournamentTicketsTable || !m_spQueueRecord)
        return {};
    return m_pTournamentTicketsTable->GetTickets(0, m_nBuyIn, m_spQueueRecord->GetTags(), true, true);
}

CZentrixBuyInPopup::Tags CZentrixBuyInPopup::OwnTags() const
{
    if (!m_spQueueRecord)
        return {};
    Tags vecOwn = m_spQueueRecord->GetTagsNoSubVariant();
    return vecOwn.empty() ? m_spQueueRecord->GetTags() : vecOwn;
}

// Lists the queues the player can step through: same game and same tags, minus those the daily
// specials exclude.
std::vector<int32_t> CZentrixBuyInPopup::BuyInList()
{
    if (!m_pSNGQueuesTable || !m_spQueueRecord)
        return {};
    const Tags vecOwn = OwnTags();
    // A filter chosen in the game-type selector takes precedence over the queue's own tags. The
    // reference points at the local copy or at the member, so vecOwn has to outlive it.
    const Tags& vecTags = m_vecSelectedGameFilterTags.empty() ? vecOwn : m_vecSelectedGameFilterTags;
    std::vector<int32_t> vecIds = m_pSNGQueuesTable->GetIds(QUEUE_TYPE, m_spQueueRecord->GetGame(), 0, vecTags, true);
    // The promotion check gets the queue's own tags even when a selected filter produced the list.
    FilterZentrixIdsGameList(vecOwn, vecIds);
    return vecIds;
}

// Leaves the list untouched unless exclusion is switched on and a promotion runs today for these
// tags. When it does filter, the list may end up empty or without the shown queue, so callers must
// cope with both.
void CZentrixBuyInPopup::FilterZentrixIdsGameList(const Tags& vecGameTags, std::vector<int32_t>& vecIds)
{
    if (!m_pDailySpecialsItem || !m_bExcludeNonDailySpecialsGames ||
        !m_pDailySpecialsItem->HasActivePromoTodayByGameTags(
            AsTexts(vecGameTags), TABLE_TYPE_MULTIPLIER))
        return;
    // Erasing keeps the order of the remaining ids, on which the previous and next steps rely.
    std::erase_if(vecIds, [&](int32_t nId) {
        return !m_pDailySpecialsItem->IsActivePromoGameTodayById(static_cast<uint32_t>(nId), TABLE_TYPE_MULTIPLIER);
    });
}

void CZentrixBuyInPopup::UpdateStepButtons()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // In the lobby stepping is a configured option; when it is off both arrows go and the list is
    // not queried.
    if (m_eLayoutType == POPUP_LAYOUT_LOBBY && !m_bAllowBuyInChangeInLobby) {
        SetVisible(pSet->pSelectPrevBuyIn, false);
        SetVisible(pSet->pSelectNextBuyIn, false);
        return;
    }
    const std::vector<int32_t> vecIds = BuyInList();
    const auto it = std::find(vecIds.begin(), vecIds.end(), static_cast<int32_t>(m_nQueueId));
    // The shown queue can be absent from its own list, for instance when filtered out by the daily
    // specials. It then has no position to compare, so both arrows stay available.
    if (it == vecIds.end()) {
        SetVisible(pSet->pSelectPrevBuyIn, true);
        SetVisible(pSet->pSelectNextBuyIn, true);
        return;
    }
    // Each arrow hides at its end of the list. With ids 11, 12, 13 and queue 11 shown, previous is
    // hidden and next visible; a list holding just the shown queue hides both.
    SetVisible(pSet->pSelectPrevBuyIn, it != vecIds.begin());
    SetVisible(pSet->pSelectNextBuyIn, it + 1 != vecIds.end());
}

void CZentrixBuyInPopup::UpdateStartingStack(const CKtvPokerSNGQueueRecord& record)
{
    const std::vector<int64_t> vecAmounts = StartingStackAmounts(record.GetMinStack(), record.GetMaxStack());
    TKtvString<char> strText = Credits(vecAmounts.front());
    if (vecAmounts.size() > 1)
        strText = (std::string(strText.c_str()) + "-" + Credits(vecAmounts.back()).c_str()).c_str();
    SetText(m_pDisplayObjectsSet->pStartingStackValueText, strText);
}

void CZentrixBuyInPopup::UpdatePayment()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    m_nTicketsCount = ReadTickets().size();
    if (m_nTicketsCount == 0) {
        // A ticket choice made for another queue must not survive here, since the payment choice
        // is about to be hidden and the player could not switch back.
        m_bPayWithCash = true;
    } else {
        if (pSet->pPaymentMethodCashButton)
            pSet->pPaymentMethodCashButton->SetSelectedState(m_bPayWithCash);
        if (pSet->pPaymentMethodTicketButton) {
            pSet->pPaymentMethodTicketButton->SetSelectedState(!m_bPayWithCash);
            pSet->pPaymentMethodTicketButton->SetAuxiliaryText(("(" + std::to_string(m_nTicketsCount) + ")").c_str());
        }
    }
    // The choice between cash and ticket appears only when there is at least one matching ticket.
    SetVisible(pSet->pPaymentMethodSubLayout, m_nTicketsCount > 0);
}

void CZentrixBuyInPopup::UpdateGameData()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // Queue 0 stands for none, even when a record without an id of its own was stored under it.
    m_spQueueRecord = m_pSNGQueuesTable && m_nQueueId != 0 ? m_pSNGQueuesTable->GetQueueById(m_nQueueId) : nullptr;
    // The record is already replaced at this point, so it follows the queue id even while no stage
    // is bound.
    if (!pSet)
        return;
    if (!m_spQueueRecord) {
        // Play stays possible only with a queue to join: a type change that found none would confirm queue 0.
        if (pSet->pButtonPlay)
            pSet->pButtonPlay->SetEnabled(false);
        SetVisible(pSet->pGameSelectionSubLayout, false);
        return;
    }
    const CKtvPokerSNGQueueRecord& record = *m_spQueueRecord;
    UpdateStepButtons();
    // Must precede the total and the ticket search below, which both read this member.
    m_nBuyIn = record.GetBuyIn();
    SetText(pSet->pBuyInValueText, Euro(m_nBuyIn));
    if (pSet->pGameTypeText)
        pSet->pGameTypeText->SetTextLangId(
            CKtvPokerLibHelpersCollection::GetGameTypeLangIdByBettingStructure(record.GetGameType(), false));
    // For example, a buy-in of 500 with a largest multiplier of 3 gives a prize of 1500 after the
    // "up to" label.
    SetText(pSet->pPrizepoolValueText,
            (std::string(Localized("jpSNGBuyInPopup.label.upTo").c_str()) + " " +
             Euro(PrizepoolValue(m_nBuyIn, record.GetMaxMultiplier())).c_str())
                .c_str());
    // Read once per opening and kept until Show clears it; the total below needs it to decide on a
    // native amount.
    if (m_strJurisdiction.empty() && m_pTokenData)
        m_strJurisdiction = m_pTokenData->GetJurisdiction();
    UpdateTotalBuyInFieldValue();
    UpdateStartingStack(record);
    UpdatePayment();
    if (m_eLayoutType != POPUP_LAYOUT_LOBBY)
        UpdateBalanceFieldValue();
    SetVisible(pSet->pBalanceLayout, m_eLayoutType != POPUP_LAYOUT_LOBBY);
    // Runs after UpdatePayment, which may have changed both the ticket count and the payment
    // choice. It can lower the number of tables and so writes the total again.
    UpdateGameSelectionButtons(m_nTicketsCount);
    UpdateSubVariantElements(record);
    UpdateBoostElements();
}

// The boost must be flagged active, and its provider must also confirm it for this queue and table
// type; a missing service, provider or record means not shown.
bool CZentrixBuyInPopup::IsBoostShown()
{
    if (!m_bBoostPromoActive || !m_pPromotionsHelperService || !m_spQueueRecord)
        return false;
    IPromotionProviderItem* pItem = m_pPromotionsHelperService->GetPromotionProviderItemById(BOOST_PROMOTION_ID, true);
    if (!pItem)
        return false;
    SPromotionServiceFilter filter;
    filter.m_nTableType = TABLE_TYPE_MULTIPLIER;
    filter.m_nGameId = m_spQueueRecord->GetId();
    return pItem->IsPromotionProviderItemActive(&filter);
}

void CZentrixBuyInPopup::UpdateBoostElements()
{
    const bool bShown = IsBoostShown();
    // Elements are used without a null check, so the vector must hold only found children.
    for (libzarn::IDisplayObject* pElement : m_pDisplayObjectsSet->vecBoostElements)
        pElement->SetVisible(bShown);
}

bool CZentrixBuyInPopup::IsPlayAllowed(const STableSlots& slots)
{
    if (!m_spQueueRecord)
        return false;
    // The table limit blocks play in the lobby layout only. With a limit of 4 and 4 open, the
    // lobby refuses, while the table layout leaves the decision to the allowance gate.
    if (slots.nOpened >= slots.nLimit && m_eLayoutType == POPUP_LAYOUT_LOBBY)
        return false;
    return m_allowance.IsAllowed();
}

void CZentrixBuyInPopup::UpdateGameSelectionButtons(uint64_t nTicketsCount)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    const std::vector<libzarn::IDisplayObject*>& vecButtons = pSet->vecCountButtons;
    const STableSlots slots = ReadTableSlots(m_pTablesManager, static_cast<int>(vecButtons.size()));
    const bool bAllowed = IsPlayAllowed(slots);
    if (pSet->pButtonPlay)
        pSet->pButtonPlay->SetEnabled(bAllowed);
    const bool bLobby = m_eLayoutType == POPUP_LAYOUT_LOBBY;
    if (pSet->pGameSelectionSubLayout && bLobby && bAllowed) {
        int32_t nUsable = 0;
        for (size_t nIndex = 0; nIndex < vecButtons.size(); ++nIndex) {
            // Each table needs its own ticket, so button 0 needs one ticket, button 1 two, and so
            // on; cash has no such bound.
            const bool bEnabled = m_bPayWithCash || nIndex < nTicketsCount;
            // With a limit of 4 and 2 open, buttons 0 and 1 are visible and button 2 is not, as 2
            // + 2 is no longer below 4.
            const bool bVisible = slots.nOpened + static_cast<int64_t>(nIndex) < slots.nLimit;
            vecButtons[nIndex]->SetEnabled(bEnabled);
            vecButtons[nIndex]->SetVisible(bVisible);
            // Enabled and visible buttons both run from the first one without gaps, so this count
            // is also the largest table number on offer. Three visible buttons and one ticket
            // allow one table, and a previous choice of 3 drops to 1.
            nUsable += bEnabled && bVisible ? 1 : 0;
        }
        // Without count buttons the one table of the confirmation stands.
        if (!vecButtons.empty())
            m_nNumberOfTables = std::min(m_nNumberOfTables, nUsable);
        // Table numbers start at 1 and button indexes at 0; a number without a button leaves the
        // selection as it was.
        if (m_nNumberOfTables > 0 && static_cast<size_t>(m_nNumberOfTables) <= vecButtons.size())
            UpdateGamesCountSelectedButtoObject(vecButtons[static_cast<size_t>(m_nNumberOfTables - 1)]);
    }
    SetVisible(pSet->pGameSelectionSubLayout, bLobby && bAllowed);
    // Recomputed last because the number of tables may just have been lowered.
    UpdateTotalBuyInFieldValue();
}

// Keeps at most one count button selected by remembering the last one; passing null only clears
// the selection.
void CZentrixBuyInPopup::UpdateGamesCountSelectedButtoObject(libzarn::IDisplayObject* pButton)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    if (pSet->pSelectedCountButton && pSet->pSelectedCountButton != pButton)
        pSet->pSelectedCountButton->SetSelectedState(false);
    if (pButton)
        pButton->SetSelectedState(true);
    pSet->pSelectedCountButton = pButton;
}

void CZentrixBuyInPopup::UpdateTotalBuyInFieldValue()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    int64_t nTotal = 0;
    // An overflowing product is held at the int64 limit on the buy-in's side, which presumes a
    // table number that is not negative.
    if (__builtin_mul_overflow(static_cast<int64_t>(m_nNumberOfTables), m_nBuyIn, &nTotal))
        nTotal = m_nBuyIn < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    const TKtvString<char> strCurrency = m_pBalanceTable ? m_pBalanceTable->GetCurrency() : TKtvString<char>();
    int64_t nNative = 0;
    // Without a usable rate no native amount can be shown: the euro total stands alone.
    const bool bNative = m_pBalanceTable && m_pCurrencyFormatter &&
                         CBuyInNativeCurrency::IsNativeCurrencyPlayer(m_strJurisdiction, strCurrency) &&
                         CBuyInNativeCurrency::NativeTotal(nTotal, m_pBalanceTable->GetCurrencyRate(), nNative);
    // Exactly one of the two total fields is shown. Past this branch the balance table and the
    // formatter are known to exist and nNative is filled, since bNative requires all three.
    if (!bNative) {
        SetText(pSet->pTotalBuyInValueText, Euro(nTotal));
        SetVisible(pSet->pTotalBuyInValueObject, true);
        SetVisible(pSet->pTotalBuyInValueNativeObject, false);
        return;
    }
    const TKtvString<char> strNative =
        m_pCurrencyFormatter->FormatNative(nNative, libzarn::FORMAT_AMOUNT_AUTO_GROUPED, TKtvString<char>());
    SetVisible(pSet->pTotalBuyInValueObject, false);
    SetText(pSet->pTotalBuyInValueNativeText,
            (std::string(Euro(nTotal).c_str()) + " (" + strNative.c_str() + ")").c_str());
    SetVisible(pSet->pTotalBuyInValueNativeObject, true);
}

void CZentrixBuyInPopup::UpdateBalanceFieldValue()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    const bool bShown = m_bShowBalance || m_bBalanceRevealed;
    // The text is not refreshed while hidden, so revealing the balance must be followed by a call
    // to this method; without a balance table it shows zero.
    if (bShown)
        SetText(pSet->pBalanceValueText, Euro(m_pBalanceTable ? m_pBalanceTable->GetEuros() : 0));
    SetVisible(pSet->pBalanceValueObject, bShown);
    SetVisible(pSet->pBalanceHiddenIndicator, !bShown);
}

void CZentrixBuyInPopup::SetMoveableAreaOffset(bool bWithAvatar)
{
    if (m_pDisplayObjectsSet)
        CBuyInPopupSteps::ApplyMoveableAreaOffset(m_pDisplayObjectsSet->pMainMoveableArea, bWithAvatar);
}

bool CZentrixBuyInPopup::Show(bool bShow)
{
    // Returns true only when an open popup was really closed; a second close does nothing.
    if (bShow || !m_bVisible || !m_pStage)
        return false;
    {
        // The lock covers just the changes to the children and ends with this block, before the
        // state below is reset.
        CKtvStageLock lock(m_pStage);
        m_bVisible = false;
        if (m_pAvatarSelector)
            m_pAvatarSelector->Show(false);
        if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->pGameTypeSelector) {
            m_pDisplayObjectsSet->pGameTypeSelector->SetVisible(false);
            // Detaches the list from its provider, so a closed popup leaves no selector bound to
            // it.
            m_pDisplayObjectsSet->pGameTypeSelector->SetDataProvider(nullptr);
        }
        if (m_pDisplayObjectsSet)
            SetVisible(m_pDisplayObjectsSet->pContainer, false);
    }
    // Forces the next opening to read the jurisdiction afresh. The queue id, number of tables and
    // payment choice are not reset here.
    m_strJurisdiction.clear();
    m_spQueueRecord.reset();
    m_bBoostPromoActive = false;
    m_allowance.Drop(m_pStage);
    m_varSelectedGameFilter = CKtvVariant();
    m_bHasSelectedGameFilter = false;
    m_vecSelectedGameFilterTags.clear();
    return true;
}

void CZentrixBuyInPopup::Play()
{
    // Tickets are fetched before the loop and before closing, because Show drops the record that
    // ReadTickets depends on.
    const std::vector<CTournamentTicketDBTableRecord> vecTickets =
        m_bPayWithCash ? std::vector<CTournamentTicketDBTableRecord>() : ReadTickets();
    for (int32_t nTable = 0; nTable < m_nNumberOfTables; ++nTable) {
        CKtvVariant payload;
        payload.AddToMap("id", CKtvVariant(m_nQueueId));
        // Cash leaves the ticket list empty, so three tables paid in cash post three messages
        // holding just the queue id; with tickets, each message takes the next ticket in the list.
        if (static_cast<size_t>(nTable) < vecTickets.size())
            payload.AddToMap("ticket", CKtvVariant(vecTickets[static_cast<size_t>(nTable)].m_uId));
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_CONFIRMED, payload);
    }
    Show(false);
}

void CZentrixBuyInPopup::ShowRealityCheckError()
{
    CBuyInPopupSteps::ShowMessageBox(m_pStage, Localized("realityCheck.message.genericError"),
                                     ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
}

} // namespace ktvpokerlib
