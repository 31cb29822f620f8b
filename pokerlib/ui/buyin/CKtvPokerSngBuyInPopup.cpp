/*
 * Runs the registration popup for sit-and-go queues, from opening to the posted confirmations.
 * Create binds the layout, Open resets the choices and fills the fields from the queue record, and
 * Play posts one message per table and closes the popup. The number of tables, the kind of payment
 * and the ticket count are shared state: a change to one of them has to pass through
 * UpdateGameSelectionButtons, which decides whether playing is allowed, which counts can be picked
 * and what total is shown. Work on the display objects during creation, opening and closing is
 * done under the stage lock.
 */
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/buyin/CBuyInNativeCurrency.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using viewlookups::QueryTable;
using viewlookups::QueryService;
using viewlookups::AsText;
using viewlookups::SetVisible;

libzarn::IDisplayObject* Child(libzarn::IStage* pStage, const TKtvString<char>& strPrefix, const char* pszSuffix)
{
    return pStage->GetDisplayObject(std::string(strPrefix.c_str()) + pszSuffix);
}

void SetText(libzarn::ITextField* pField, const TKtvString<char>& strText)
{
    if (pField)
        pField->SetText(strText);
}

} // namespace

// The tables and services are fetched once here. The methods that use them check for null and fall
// back, for example to an amount without formatting.
CKtvPokerSngBuyInPopup::CKtvPokerSngBuyInPopup()
{
    m_pCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    m_pTablesManager = QueryService<IKtvPokerTablesManager>();
    m_allowance.SetService(QueryService<IKtvPokerJurisdictionService>());
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pSNGQueuesTable = QueryTable<IKtvPokerDBSNGQueuesTable>(m_spAppDB);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spAppDB);
    m_pTournamentTicketsTable = QueryTable<IKtvPokerDBTournamentTicketsTable>(m_spAppDB);
    m_pTokenData = QueryTable<IKtvPokerTokenData>(m_spAppDB);
    m_pBalanceTable = QueryTable<IKtvPokerDBBalanceTable>(m_spAppDB);
}

// The selector is released explicitly while the stage is locked; left to the member destructors,
// it would go after the lock had ended. The stage pointer is declared first, so it outlives the
// lock.
CKtvPokerSngBuyInPopup::~CKtvPokerSngBuyInPopup()
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    CKtvStageLock lock(spStage.get());
    m_pAvatarSelector.reset();
}

// Expresses both kinds of table limit as a limit and a number of opened tables, so that callers
// need only compare the two.
CKtvPokerSngBuyInPopup::STableSlots CKtvPokerSngBuyInPopup::ReadTableSlots(IKtvPokerTablesManager* pManager,
                                                                          int nCountButtons)
{
    STableSlots slots;
    if (!pManager) {
        // Nothing is open; a layout without count buttons still confirms one table.
        slots.nLimit = std::max(1, nCountButtons);
        return slots;
    }
    const int32_t nSpecific = pManager->GetSpecificTablesLimitValue();
    // A negative value means that no specific limit applies, so the general limit and the real
    // count of open tables are used.
    if (nSpecific < 0) {
        slots.nLimit = pManager->GetMaxAllowedOpenedTablesLimit();
        slots.nOpened = pManager->GetOpenedTablesCount(false, false);
        return slots;
    }
    // More tables than there are count buttons cannot be asked for: the search starts there, not at the
    // server's limit.
    int32_t nFree = std::min<int32_t>(nSpecific, std::max(1, nCountButtons));
    // Looks for the largest number of new tables the manager still allows, counting down to 0.
    // With a limit of 10 and four count buttons, if 4 is refused and 3 allowed, three are free.
    while (nFree > 0 && !pManager->IsAllowedToOpenNewTablesBySpecificTablesLimit(nFree))
        --nFree;
    slots.nLimit = nSpecific;
    // Derived from the free tables, not counted: limit 10 with 3 free gives 7. When the search was
    // capped by the buttons the figure is higher than the real one: limit 100 and four buttons
    // give 96, which still leaves exactly four to offer.
    slots.nOpened = static_cast<int64_t>(nSpecific) - nFree;
    return slots;
}

bool CKtvPokerSngBuyInPopup::NativeTotal(int64_t nTotal, double dRate, int64_t& nNativeOut)
{
    return CBuyInNativeCurrency::NativeTotal(nTotal, dRate, nNativeOut);
}

// Binds the popup to its container and leaves it closed. False means that the container gave no
// stage, and then nothing is set up.
bool CKtvPokerSngBuyInPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                    CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = CBuyInPopupSteps::TakeContainer(container, m_strContainerId);
    if (!pStage)
        return false;
    CKtvStageLock lock(pStage);
    m_bVisible = false;
    AssignObjects(pStage);
    auto spSelector = std::make_shared<CPopupAvatarSelector>();
    // The selector is optional: it is kept only if its own creation succeeds, and the other
    // methods check the pointer before use.
    if (spSelector->Create(pStage->GetDisplayObjectPtr(m_strContainerId + "AvatarSelector"), pDefinitions)) {
        spSelector->Show(false);
        m_pAvatarSelector = std::move(spSelector);
    }
    m_stage.Set(pStage);
    return true;
}

// Collects the children by the container's id followed by a fixed suffix. A layout may lack some
// of them; those pointers stay null and are skipped when the fields are filled.
void CKtvPokerSngBuyInPopup::LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const TKtvString<char>& id = m_strContainerId;
    set.pContainer = pStage->GetDisplayObject(std::string(id.c_str()));
    set.pButtonClose = Child(pStage, id, "ButtonClose");
    set.pSelectPrevBuyIn = Child(pStage, id, "SelectPrevBuyIn");
    set.pSelectNextBuyIn = Child(pStage, id, "SelectNextBuyIn");
    set.pGameTypeIndicator = dynamic_cast<libzarn::CImage*>(Child(pStage, id, "GameTypeIndicator"));
    set.pSngGameTypeText = AsText(Child(pStage, id, "SngGameTypeText"));
    set.pBuyInValueText = AsText(Child(pStage, id, "BuyInValueText"));
    set.pGameTypeText = AsText(Child(pStage, id, "GameTypeText"));
    set.pTextPrize1Object = Child(pStage, id, "TextPrize1");
    set.pTextPrize1 = AsText(set.pTextPrize1Object);
    // A child that is no text field is dropped altogether, so that it is neither shown nor hidden
    // in place of the text. The balance and total fields below follow the same rule.
    if (!set.pTextPrize1)
        set.pTextPrize1Object = nullptr;
    set.pTextPrize2 = AsText(Child(pStage, id, "TextPrize2"));
    set.pContainerPrize2 = Child(pStage, id, "ContainerPrize2");
    set.pTextChipsValue = AsText(Child(pStage, id, "TextChipsValue"));
    set.pTextBlindLevelValue = AsText(Child(pStage, id, "TextBlindLevelValue"));
    set.pBalanceValueObject = Child(pStage, id, "BalanceValueText");
    set.pBalanceValueText = AsText(set.pBalanceValueObject);
    if (!set.pBalanceValueText)
        set.pBalanceValueObject = nullptr;
    set.pBalanceHiddenIndicator = Child(pStage, id, "BalanceHiddenIndicator");
    set.pTotalBuyInValueObject = Child(pStage, id, "TotalBuyInValueText");
    set.pTotalBuyInValueText = AsText(set.pTotalBuyInValueObject);
    if (!set.pTotalBuyInValueText)
        set.pTotalBuyInValueObject = nullptr;
    set.pTotalBuyInValueNativeObject = Child(pStage, id, "TotalBuyInValueNativeText");
    set.pTotalBuyInValueNativeText = AsText(set.pTotalBuyInValueNativeObject);
    if (!set.pTotalBuyInValueNativeText)
        set.pTotalBuyInValueNativeObject = nullptr;
    set.pBuyInWithRakeInfoContainer = Child(pStage, id, "BuyInWithRakeInfoContainer");
    set.pTextBuyInWithRakeInfo = AsText(Child(pStage, id, "TextBuyInWithRakeInfo"));
    set.pPaymentMethodCashButton = Child(pStage, id, "PaymentMethodCashButton");
    set.pPaymentMethodTicketButton = dynamic_cast<CCheckBox2*>(Child(pStage, id, "PaymentMethodTicketButton"));
    set.pButtonPlay = Child(pStage, id, "ButtonPlay");
    set.pPokerLobbyViewLayout = Child(pStage, id, "PokerLobbyViewLayout");
    set.pBalanceLayout = Child(pStage, id, "BalanceLayout");
    set.pPaymentMethodSubLayout = Child(pStage, id, "PaymentMethodSubLayout");
    set.pGameSelectionSubLayout = Child(pStage, id, "GameSelectionSubLayout");
    set.pMainMoveableArea = Child(pStage, id, "MainMoveableArea");
    // Stops at the first missing number: with SelectGames0, SelectGames1 and SelectGames3 only two
    // buttons are taken. The position in the vector therefore gives the count, as button 0 stands
    // for one table.
    for (int nIndex = 0; nIndex < MAX_COUNT_BUTTONS; ++nIndex) {
        libzarn::IDisplayObject* pButton = Child(pStage, id, ("SelectGames" + std::to_string(nIndex)).c_str());
        if (!pButton)
            break;
        set.vecCountButtons.push_back(pButton);
    }
}

// The lookup is passed as a callback, so SelectBound decides when a set has to be filled. A null
// stage keeps the set selected before.
void CKtvPokerSngBuyInPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    m_pDisplayObjectsSet = &CBuyInPopupSteps::SelectBound(
        m_mapDisplayObjectsSets, pStage, [&](__SDisplayObjectsSet__& set) { LookUpChildren(pStage, set); });
}

// Opens the popup for one queue. Queue 0, a missing stage or a popup already open is ignored, so a
// second call cannot replace the queue the player is looking at.
void CKtvPokerSngBuyInPopup::Open(uint32_t nQueueId, ePopupLayoutType eLayoutType)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!spStage || nQueueId == 0 || m_bVisible)
        return;
    // Asks the server for the tickets when none are known yet. The opening does not wait for the
    // answer and goes on with the tickets at hand.
    if (m_pTournamentTicketsTable && !m_pTournamentTicketsTable->HasTickets())
        pokerapi::GetTourTickets();
    CKtvStageLock lock(spStage.get());
    AssignObjects(spStage.get());
    m_nQueueId = nQueueId;
    m_nBuyIn = 0;
    m_nNumberOfTables = 1;
    // Starts as payment with tickets, so that UpdateGameData counts them before the choice is
    // settled below.
    m_bPayWithCash = false;
    m_eLayoutType = eLayoutType;
    m_bBalanceRevealed = false;
    m_allowance.BeginOpening();
    // The stored settings replace the default of one table and also say whether the balance is
    // shown. The number is not yet checked against the free tables; UpdateGameSelectionButtons
    // limits it.
    m_nNumberOfTables = CBuyInPopupSteps::ReadOpeningSettings(m_pUserSettingsTable, SETTING_NUMBER_OF_TABLES,
                                                               m_eLayoutType == POPUP_LAYOUT_LOBBY, m_bShowBalance);
    SetMoveableAreaOffset(true);
    if (m_pAvatarSelector) {
        m_pAvatarSelector->SetReadOnly(false);
        m_pAvatarSelector->SetEnabled(true);
        m_pAvatarSelector->Show(true);
    }
    UpdateGameData();
    // The payment starts with tickets only when there are some; later refreshes keep the player's choice.
    if (m_nTicketsCount == 0 && !m_bPayWithCash) {
        m_bPayWithCash = true;
        // Both updates ran with the ticket payment in UpdateGameData and have to be repeated for
        // cash: without tickets the buttons were disabled there, and the payment row was still
        // visible.
        UpdatePaymentButtons();
        UpdateGameSelectionButtons(m_nTicketsCount);
    }
    // Set after the fields are filled and before the container appears.
    m_bVisible = true;
    SetVisible(m_pDisplayObjectsSet->pPokerLobbyViewLayout, m_eLayoutType == POPUP_LAYOUT_LOBBY);
    SetVisible(m_pDisplayObjectsSet->pContainer, true);
}

// Reads the tickets that fit this queue's buy-in and tags. Both must be set beforehand, so
// UpdateGameData stores the record and m_nBuyIn before it calls this. Without a table or a record
// the list is empty.
std::vector<CTournamentTicketDBTableRecord> CKtvPokerSngBuyInPopup::ReadTickets() const
{
    if (!m_pTournamentTicketsTable || !m_spQueueRecord)
        return {};
    return m_pTournamentTicketsTable->GetTickets(0, m_nBuyIn, m_spQueueRecord->GetTags(), true, true);
}

TKtvString<char> CKtvPokerSngBuyInPopup::Localized(const char* pszLabel) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszLabel, false) : TKtvString<char>();
}

// Without a formatter the raw number is shown, so the field is not left blank.
TKtvString<char> CKtvPokerSngBuyInPopup::Euro(int64_t nAmount) const
{
    return m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                : TKtvString<char>(std::to_string(nAmount).c_str());
}

// Fills the popup from the queue record. The order counts: the buy-in comes before the total and
// the tickets, and the ticket count before the payment and count buttons that depend on it.
void CKtvPokerSngBuyInPopup::UpdateGameData()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    m_spQueueRecord = m_pSNGQueuesTable ? m_pSNGQueuesTable->GetQueueById(m_nQueueId) : nullptr;
    // The queue may be gone from the table. The stored details are then cleared and the count
    // buttons are brought up to date, but the other fields are left alone.
    if (!m_spQueueRecord || !pSet) {
        m_strQueueType.clear();
        m_strQueueGame.clear();
        m_nQueueMinPlayers = 0;
        if (pSet)
            UpdateGameSelectionButtons(m_nTicketsCount);
        return;
    }
    const CKtvPokerSNGQueueRecord& record = *m_spQueueRecord;
    m_strQueueType = record.GetType();
    m_strQueueGame = record.GetGame();
    // The record's count is unsigned and is limited so that the cast cannot turn negative.
    m_nQueueMinPlayers = static_cast<int32_t>(std::min<uint32_t>(record.GetMinimumPlayers(), INT32_MAX));
    char szPlayers[16];
    std::snprintf(szPlayers, sizeof(szPlayers), "%d", m_nQueueMinPlayers);
    // The container's tag maps a number of players to an icon and a text: a queue for six players
    // looks up the key "6". Without an entry the icon and text stay as they were.
    const CKtvVariant* pTypes = pSet->pContainer ? dbread::Find(pSet->pContainer->GetTag(), "sngTypesData") : nullptr;
    if (const CKtvVariant* pType = pTypes ? dbread::Find(*pTypes, szPlayers) : nullptr) {
        const CKtvVariant* pIcon = dbread::Find(*pType, "icon");
        if (pSet->pGameTypeIndicator && pIcon && pIcon->GetType() == CKtvVariant::Type::STRING)
            static_cast<libzarn::CImage*>(pSet->pGameTypeIndicator)->SetTexture(std::string(pIcon->AsString()));
        const CKtvVariant* pLangId = dbread::Find(*pType, "langId");
        if (pLangId && pLangId->GetType() == CKtvVariant::Type::STRING)
            SetText(pSet->pSngGameTypeText, Localized(pLangId->AsString().c_str()));
    }
    // This popup shows one fixed queue, so the arrows to other buy-ins are hidden.
    SetVisible(pSet->pSelectPrevBuyIn, false);
    SetVisible(pSet->pSelectNextBuyIn, false);
    m_nBuyIn = record.GetBuyIn();
    SetText(pSet->pBuyInValueText, Euro(m_nBuyIn));
    if (pSet->pGameTypeText)
        pSet->pGameTypeText->SetTextLangId(
            CKtvPokerLibHelpersCollection::GetGameTypeLangIdByBettingStructure(record.GetGameType(), false));
    // Read once per opening, as Show clears it, and before the total below, which needs it to
    // choose the currency. An empty answer is asked for again at the next refresh.
    if (m_strJurisdiction.empty() && m_pTokenData)
        m_strJurisdiction = m_pTokenData->GetJurisdiction();
    UpdateTotalBuyInFieldValue();
    UpdatePrizes();
    // The queue's starting stack counts whole chips: 1,500 chips read 1,500, not as 15.00 of a unit.
    SetText(pSet->pTextChipsValue,
            m_pCurrencyFormatter ? m_pCurrencyFormatter->FormatCredits(record.GetStack(),
                                                                        libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                                 : TKtvString<char>(std::to_string(record.GetStack()).c_str()));
    SetText(pSet->pTextBlindLevelValue,
            CKtvPokerLibHelpersCollection::GetTournamentLevelLengthString(
                static_cast<int>(std::min<uint32_t>(record.GetLevelLength(), INT32_MAX)),
                record.IsLevelLengthInSeconds(), m_pLangLocalizer, 91));
    // The tickets are counted only now, when the record and the buy-in are both known.
    m_nTicketsCount = ReadTickets().size();
    UpdatePaymentButtons();
    SetVisible(pSet->pBalanceLayout, false);
    UpdateGameSelectionButtons(m_nTicketsCount);
}

// Shows the payment choice as two opposite states, with the number of tickets on the ticket
// button: three tickets read "(3)". With no tickets the states are not touched. Paying cash
// without tickets hides the row, as there is nothing to choose.
void CKtvPokerSngBuyInPopup::UpdatePaymentButtons()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (m_nTicketsCount > 0) {
        if (pSet->pPaymentMethodCashButton)
            pSet->pPaymentMethodCashButton->SetSelectedState(m_bPayWithCash);
        if (pSet->pPaymentMethodTicketButton) {
            pSet->pPaymentMethodTicketButton->SetSelectedState(!m_bPayWithCash);
            pSet->pPaymentMethodTicketButton->SetAuxiliaryText(("(" + std::to_string(m_nTicketsCount) + ")").c_str());
        }
    }
    // Kept while paying with tickets that ran out, so that the player can switch to cash.
    SetVisible(pSet->pPaymentMethodSubLayout, m_nTicketsCount > 0 || !m_bPayWithCash);
}

// Splits the prizes into the first place, which has a field of its own, and all others, joined
// into one text. Prizes for places 3, 1 and 2 give the first field the text of place 1 and the
// second field those of 2 and 3, separated by a comma.
void CKtvPokerSngBuyInPopup::UpdatePrizes()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    bool bAny = false;
    TKtvString<char> strFirst;
    // Every other place is shown, in the order of the places (those without a number last), not only one of them.
    std::vector<std::pair<int64_t, TKtvString<char>>> vecOthers;
    for (const std::shared_ptr<CKtvVariant>& spPrize : m_spQueueRecord->GetPrizes()) {
        const CKtvVariant* pFirst = spPrize ? dbread::Find(*spPrize, "first") : nullptr;
        // An entry needs both the place and the prize; an incomplete one is skipped and does not
        // count as a prize.
        const CKtvVariant* pPrize = spPrize ? dbread::Find(*spPrize, "prize") : nullptr;
        if (!pFirst || !pPrize)
            continue;
        bAny = true;
        const TKtvString<char> strDescription = dbread::String(dbread::Find(*pPrize, "description"));
        // A place that is not a number gets the largest value, which sorts it to the end.
        const int64_t nPlace = dbread::IsNumber(pFirst) ? dbread::Int64(pFirst) : INT64_MAX;
        if (nPlace == 1)
            strFirst = strDescription;
        else if (!strDescription.empty())
            vecOthers.emplace_back(nPlace, strDescription);
    }
    // The stable sort keeps entries with the same place in the order in which the record lists
    // them.
    std::stable_sort(vecOthers.begin(), vecOthers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string strJoined;
    for (const auto& other : vecOthers)
        strJoined += (strJoined.empty() ? "" : ", ") + std::string(other.second.c_str());
    const TKtvString<char> strOther(strJoined.c_str());
    // With no usable entry both prize fields are hidden, so that texts from an earlier queue do
    // not remain visible.
    if (!bAny) {
        SetVisible(pSet->pTextPrize1Object, false);
        SetVisible(pSet->pContainerPrize2, false);
        return;
    }
    SetText(pSet->pTextPrize1, strFirst);
    SetVisible(pSet->pTextPrize1Object, !strFirst.empty());
    if (!strOther.empty())
        SetText(pSet->pTextPrize2, strOther);
    SetVisible(pSet->pContainerPrize2, !strOther.empty());
}

// Playing needs a free table, a ticket when paying with tickets, and the consent of the allowance,
// in this order.
bool CKtvPokerSngBuyInPopup::IsPlayAllowed(const STableSlots& slots)
{
    if (slots.nOpened >= slots.nLimit)
        return false;
    // Paying with tickets and none left: nothing to pay with (the player switches to cash himself).
    if (!m_bPayWithCash && m_nTicketsCount == 0)
        return false;
    return m_allowance.IsAllowed();
}

// Brings the play button, the count buttons, the chosen count and the total into line with the
// free tables and the tickets. It has to run after each change to the payment or the ticket count.
void CKtvPokerSngBuyInPopup::UpdateGameSelectionButtons(uint64_t nTicketsCount)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    const std::vector<libzarn::IDisplayObject*>& vecButtons = pSet->vecCountButtons;
    const STableSlots slots = ReadTableSlots(m_pTablesManager, static_cast<int>(vecButtons.size()));
    const bool bAllowed = IsPlayAllowed(slots);
    if (pSet->pButtonPlay)
        pSet->pButtonPlay->SetEnabled(bAllowed);
    // Reset before the early return, so that a refused state does not keep the count from an
    // earlier pass.
    m_nUsableCountButtons = 0;
    if (!bAllowed) {
        SetVisible(pSet->pGameSelectionSubLayout, false);
        UpdateTotalBuyInFieldValue();
        return;
    }
    for (size_t nIndex = 0; nIndex < vecButtons.size(); ++nIndex) {
        // Tickets limit what is enabled and free tables limit what is visible. With 7 of 10 tables
        // open, two tickets and four buttons, the first three are visible and the first two
        // enabled, which leaves two usable. With cash all three visible ones are usable.
        const bool bEnabled = m_bPayWithCash || nIndex < nTicketsCount;
        const bool bVisible = slots.nOpened + static_cast<int64_t>(nIndex) < slots.nLimit;
        vecButtons[nIndex]->SetEnabled(bEnabled);
        vecButtons[nIndex]->SetVisible(bVisible);
        // Both conditions are upper bounds on the index, so the usable buttons are always the
        // first ones, and their number is also the highest count that can be chosen.
        if (bEnabled && bVisible)
            ++m_nUsableCountButtons;
    }
    // Without count buttons the one table of the confirmation stands; with them, only a usable count.
    if (!vecButtons.empty() && m_nUsableCountButtons > 0)
        m_nNumberOfTables = std::clamp(m_nNumberOfTables, 1, m_nUsableCountButtons);
    // The choice is checked against the vector again, because the clamp above may have been
    // skipped.
    if (!vecButtons.empty() && m_nNumberOfTables >= 1 &&
        static_cast<size_t>(m_nNumberOfTables) <= vecButtons.size())
        UpdateGamesCountSelectedButtoObject(vecButtons[static_cast<size_t>(m_nNumberOfTables - 1)]);
    SetVisible(pSet->pGameSelectionSubLayout, true);
    // The count may have been lowered above, so the total is computed once more.
    UpdateTotalBuyInFieldValue();
}

// Keeps at most one count button selected: the old one is released before the new one is marked.
// Null clears the selection. The button is remembered in the set of the layout, so each layout has
// its own.
void CKtvPokerSngBuyInPopup::UpdateGamesCountSelectedButtoObject(libzarn::IDisplayObject* pButton)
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

// Shows the buy-in times the number of tables, in euro alone or with the player's own currency
// beside it, and the rake for the same number of tables. Exactly one of the two total fields is
// made visible.
void CKtvPokerSngBuyInPopup::UpdateTotalBuyInFieldValue()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    int64_t nTotal = 0;
    // Three tables at 500 give 1500. A product outside the range is replaced by the nearest limit;
    // the number of tables is positive, so the sign of the buy-in decides which one.
    if (__builtin_mul_overflow(static_cast<int64_t>(m_nNumberOfTables), m_nBuyIn, &nTotal))
        nTotal = m_nBuyIn < 0 ? INT64_MIN : INT64_MAX;
    const TKtvString<char> strCurrency = m_pBalanceTable ? m_pBalanceTable->GetCurrency() : TKtvString<char>();
    const bool bNativeCurrency = CBuyInNativeCurrency::IsNativeCurrencyPlayer(m_strJurisdiction, strCurrency);
    int64_t nNative = 0;
    // The native amount needs a player of that kind, the balance table for the rate, a formatter
    // and a successful conversion. If one of them is missing, the euro field is used.
    const bool bNative = bNativeCurrency && m_pBalanceTable && m_pCurrencyFormatter &&
                         NativeTotal(nTotal, m_pBalanceTable->GetCurrencyRate(), nNative);
    if (bNative) {
        SetVisible(pSet->pTotalBuyInValueObject, false);
        const TKtvString<char> strNative =
            m_pCurrencyFormatter->FormatNative(nNative, libzarn::FORMAT_AMOUNT_AUTO_GROUPED, TKtvString<char>());
        SetText(pSet->pTotalBuyInValueNativeText, (Euro(nTotal) + " (" + strNative + ")").c_str());
        SetVisible(pSet->pTotalBuyInValueNativeObject, true);
    } else {
        SetText(pSet->pTotalBuyInValueText, Euro(nTotal));
        SetVisible(pSet->pTotalBuyInValueObject, true);
        SetVisible(pSet->pTotalBuyInValueNativeObject, false);
    }
    const int64_t nRake = m_spQueueRecord ? m_spQueueRecord->GetRake() : 0;
    // The rake is shown only when there is a record with both a buy-in and a rake, so a free game
    // shows none.
    const bool bRake = m_nBuyIn != 0 && m_spQueueRecord && nRake != 0;
    SetVisible(pSet->pBuyInWithRakeInfoContainer, bRake);
    if (bRake && pSet->pTextBuyInWithRakeInfo && m_pCurrencyFormatter) {
        int64_t nRakeTotal = 0;
        // Multiplied and limited like the total, so that both figures refer to the same number of
        // tables.
        if (__builtin_mul_overflow(static_cast<int64_t>(m_nNumberOfTables), nRake, &nRakeTotal))
            nRakeTotal = nRake < 0 ? INT64_MIN : INT64_MAX;
        pSet->pTextBuyInWithRakeInfo->SetText(m_pCurrencyFormatter->FormatMoney(
            nRakeTotal, bNative ? MONEY_FORMAT_NATIVE : MONEY_FORMAT_MONEY, false, false));
    }
}

// The balance is visible if the setting allows it or the player has revealed it during this
// opening. Otherwise the indicator takes its place and the amount is not even written into the
// field.
void CKtvPokerSngBuyInPopup::UpdateBalanceFieldValue()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    const bool bShown = m_bShowBalance || m_bBalanceRevealed;
    if (bShown)
        SetText(pSet->pBalanceValueText, Euro(m_pBalanceTable ? m_pBalanceTable->GetEuros() : 0));
    SetVisible(pSet->pBalanceValueObject, bShown);
    SetVisible(pSet->pBalanceHiddenIndicator, !bShown);
}

void CKtvPokerSngBuyInPopup::SetMoveableAreaOffset(bool bWithAvatar)
{
    if (m_pDisplayObjectsSet)
        CBuyInPopupSteps::ApplyMoveableAreaOffset(m_pDisplayObjectsSet->pMainMoveableArea, bWithAvatar);
}

// Closes the popup and drops what belongs to this opening. Like a request to show, which is Open's
// task, a call on a closed popup returns false.
bool CKtvPokerSngBuyInPopup::Show(bool bShow)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (bShow || !m_bVisible || !spStage)
        return false;
    CKtvStageLock lock(spStage.get());
    m_bVisible = false;
    if (m_pAvatarSelector)
        m_pAvatarSelector->Show(false);
    if (m_pDisplayObjectsSet)
        SetVisible(m_pDisplayObjectsSet->pContainer, false);
    // Emptied so that the next opening reads it afresh; UpdateGameData fetches it only when it is
    // empty.
    m_strJurisdiction.clear();
    m_spQueueRecord.reset();
    m_strQueueType.clear();
    m_strQueueGame.clear();
    m_nQueueMinPlayers = 0;
    m_allowance.Drop(spStage.get());
    return true;
}

// Posts one confirmation per table and then closes. The queue id goes into each message, and a
// ticket id only when paying with tickets.
void CKtvPokerSngBuyInPopup::Play()
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    // Paying with tickets, only the tickets there are now are used, each for one table: a table without a ticket
    // would be joined with cash.
    const std::vector<CTournamentTicketDBTableRecord> vecTickets =
        m_bPayWithCash ? std::vector<CTournamentTicketDBTableRecord>() : ReadTickets();
    int32_t nTables = std::max(1, m_nNumberOfTables);
    // The tickets are read again at this moment, and their number limits the tables: three chosen
    // tables with two tickets left give two messages, each with a different ticket.
    if (!m_bPayWithCash)
        nTables = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(nTables), vecTickets.size()));
    // With no tickets left, or without a stage, nothing is posted and the popup stays as it is.
    if (nTables == 0 || !spStage)
        return;
    for (int32_t nTable = 0; nTable < nTables; ++nTable) {
        CKtvVariant payload;
        payload.AddToMap("id", CKtvVariant(m_nQueueId));
        if (!m_bPayWithCash)
            payload.AddToMap("ticket", CKtvVariant(vecTickets[static_cast<size_t>(nTable)].m_uId));
        spStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SNG_BUYIN_CONFIRMED, payload);
    }
    // Closed after the loop, since Show releases the queue record and ends the opening.
    Show(false);
}

// Without a localizer the message text is empty, as Localized then returns an empty string.
void CKtvPokerSngBuyInPopup::ShowRealityCheckError()
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    CBuyInPopupSteps::ShowMessageBox(spStage.get(), Localized("realityCheck.message.genericError"),
                                     ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
}

} // namespace ktvpokerlib
