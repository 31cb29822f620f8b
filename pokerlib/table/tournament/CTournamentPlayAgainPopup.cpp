/*
 * Runs the popup that reports a tournament result and offers what to do next: play again, buy in
 * to a queue with money or a ticket, or open the replayer. ShowWithData copies the caller's data
 * into m_data, fills the controls from it and makes them visible. A click is turned into a choice
 * by ChoiceOf and handled by OnPopupButtonPressed, which passes it to the caller's callback and
 * then closes the popup if the choice ends it. Display objects are cached per stage, and m_pSet
 * points at the set in use.
 */
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/ui/buyin/CBuyInNativeCurrency.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using viewlookups::SetVisible;

void SetVisiblePtr(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    SetVisible(spObject.get(), bVisible);
}

} // namespace

// The table pointers are plain ones taken from the database, in which m_spAppDB holds a share for
// the life of the popup. Each of them may be null and is tested where it matters.
CTournamentPlayAgainPopup::CTournamentPlayAgainPopup(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(nullptr);
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pHandHistoryTable = viewlookups::QueryTable<IKtvPokerDBHandHistoryTable>(m_spAppDB);
    m_pSngQueuesTable = viewlookups::QueryTable<IKtvPokerDBSNGQueuesTable>(m_spAppDB);
    m_pTicketsTable = viewlookups::QueryTable<IKtvPokerDBTournamentTicketsTable>(m_spAppDB);
    m_pTokenData = viewlookups::QueryTable<IKtvPokerTokenData>(m_spAppDB);
    m_pBalanceTable = viewlookups::QueryTable<IKtvPokerDBBalanceTable>(m_spAppDB);
}

CTournamentPlayAgainPopup::~CTournamentPlayAgainPopup() = default;

// Needs a container on a stage with a non-empty ID, as FillSet puts that ID in front of the
// suffixes it looks up. The popup starts hidden and becomes visible only through ShowWithData.
bool CTournamentPlayAgainPopup::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strBaseName = Str(pszId);
    spContainer->SetVisible(false);
    m_bShown = false;
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

// Builds the set of a stage on first use and reuses it later. The map owns it; m_pSet is only a
// pointer to the one in use, and it is never null after a call with a valid stage.
void CTournamentPlayAgainPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplaySets[pStage];
    if (!upSet) {
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        FillSet(pStage, *upSet);
    }
    m_pSet = upSet.get();
}

// Looks up the controls by ID. An object that the stage does not have leaves its member null, and
// the methods below skip it.
void CTournamentPlayAgainPopup::FillSet(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::string strBase(m_strBaseName.c_str());
    auto find = [pStage, &strBase](const char* pszSuffix) { return pStage->GetDisplayObjectPtr(strBase + pszSuffix); };
    auto checkBox = [&find](const char* pszSuffix) { return dynamic_cast<CCheckBox2*>(find(pszSuffix).get()); };
    set.spRoot = pStage->GetDisplayObjectPtr(strBase);
    set.spTrophyLayout = find("TrorphyLayout");
    set.spTrophyImage = find("TrorphyImage");
    set.spYouWonTournamentText = find("YouWonTournamentText");
    set.spPlayAgainLayout = find("PlayAgainLayout");
    set.pPlacePlayAgainText = viewlookups::AsText(find("PlacePlayAgainText").get());
    set.spPlayAgainQuestionText = find("PlayAgainQuestionText");
    set.pYouWonAmountText = viewlookups::AsText(find("YouWonAmountText").get());
    set.spContainerButtons = find("ContainerButtons");
    set.spButtonYes = find("ButtonYes");
    set.spButtonNo = find("ButtonNo");
    set.spReplayerContainer = find("ReplayerContainer");
    set.spReplayerStartLayout = find("ReplayerStartLayout");
    set.spBonusTimePromoContainer = find("BonusTimePromoContainer");
    set.spBonusTimePromoButtonPlay = find("BonusTimePromoButtonPlay");
    set.spContainerBuyIn = find("ContainerBuyIn");
    set.spPaymentMethodSubLayout = find("PaymentMethodSubLayout");
    set.pPaymentMethodCashButton = checkBox("PaymentMethodCashButton");
    set.pPaymentMethodTicketButton = checkBox("PaymentMethodTicketButton");
    set.spButtonBuyInConfirm = find("ButtonBuyInConfirm");
    set.spButtonBuyInCancel = find("ButtonBuyInCancel");
    set.pTextBuyInValue = viewlookups::AsText(find("TextBuyInValue").get());
    set.spBottomAreaContainer = find("BottomAreaContainer");
    set.spBottomAreaInfoText = find("BottomAreaInfoText");
    set.pBottomAreaInfoText = viewlookups::AsText(set.spBottomAreaInfoText.get());
    set.spBottomAreaImage = find("BottomAreaImage");
    const CKtvVariant* pColors = set.spTrophyImage ? dbread::Find(set.spTrophyImage->GetTag(), "placeColors") : nullptr;
    // A stage without a colour list keeps the colours read from an earlier one.
    if (!dbread::IsVector(pColors))
        return;
    // Clearing first makes the list of a second stage replace the former one; otherwise its
    // colours would be added after the old ones and never be reached by place.
    m_vecPlaceColors.clear();
    for (size_t i = 0; i < pColors->AsVector().size(); ++i)
        m_vecPlaceColors.push_back(static_cast<uint32_t>(dbread::UInt64(dbread::At(*pColors, i))));
}

// Opens the popup with a copy of the data. It returns false while the popup is already shown, so
// new data needs a Show(false) first.
bool CTournamentPlayAgainPopup::ShowWithData(const STournamentPlayAgainPopupShowData& data)
{
    if (m_bShown || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    // This must come before the colour lookup, because building a set may renew m_vecPlaceColors.
    AssignObjects(m_pStage);
    m_data = data;
    // Places count from 1 and the vector from 0, so place 3 takes entry 2. A place of 0 or one
    // beyond the list fails the test, and the vector is never read out of range.
    if (data.nPlace > 0 && static_cast<size_t>(data.nPlace) <= m_vecPlaceColors.size())
        m_uTrophyColor = m_vecPlaceColors[static_cast<size_t>(data.nPlace) - 1];
    UpdateVisualObjects();
    m_bShown = true;
    if (m_pSet)
        SetVisiblePtr(m_pSet->spRoot, true);
    return true;
}

// Can only hide. Showing needs data and goes through ShowWithData, so Show(true) does nothing, and
// the result is false in every case.
bool CTournamentPlayAgainPopup::Show(bool bShow)
{
    if (bShow || !m_bShown)
        return false;
    CKtvStageLock lock(m_pStage);
    if (m_pSet)
        SetVisiblePtr(m_pSet->spRoot, false);
    // The next opening starts from paying with a ticket again, whatever was picked this time.
    m_bPayWithMoney = false;
    m_bShown = false;
    return false;
}

// Fills all controls from m_data and the tables. It runs on opening, after an orientation change
// and when tickets or hand history change, so it must give the right state from any earlier one.
void CTournamentPlayAgainPopup::UpdateVisualObjects()
{
    if (!m_pSet)
        return;
    __SDisplayObjectsSet__& set = *m_pSet;
    if (set.spTrophyImage)
        set.spTrophyImage->SetColor(libzarn::SColor(m_uTrophyColor));
    SetVisiblePtr(set.spYouWonTournamentText, m_data.nPlace == 1);
    UpdateBottomArea();
    SetVisiblePtr(set.spButtonYes, true);
    SetVisiblePtr(set.spButtonNo, m_data.bNoButtonShown);
    // A queue that can be bought into replaces the yes and no buttons with the buy-in section; the
    // two are never shown together.
    const bool bQueueFound = UpdateBuyInSection();
    SetVisiblePtr(set.spContainerBuyIn, bQueueFound);
    SetVisiblePtr(set.spContainerButtons, !bQueueFound);
    // UpdateLocalizedTextFields returns at once while the popup is not shown, and ShowWithData
    // sets the flag only after this method. Without this line the texts would stay unfilled on
    // opening.
    m_bShown = true;
    UpdateLocalizedTextFields();
    SetVisiblePtr(set.spTrophyLayout, m_data.nTrophyMode != 0);
    SetVisiblePtr(set.spPlayAgainLayout, m_data.nTrophyMode == 0);
    // The replayer is offered only when the hand is on record. This is asked again when the hand
    // history changes, so the entry can appear while the popup is open.
    const bool bReplayer = m_pHandHistoryTable && m_pHandHistoryTable->IsHandRecordExist(m_data.ullHandId, false);
    SetVisiblePtr(set.spReplayerContainer, bReplayer);
    SetVisiblePtr(set.spReplayerStartLayout, bReplayer);
    SetVisiblePtr(set.spBonusTimePromoContainer, m_data.bBonusPromotionShown);
}

// The area is shown if at least one of its parts has something to show: the text definition, the
// explicit text or the image definition. The caller has checked m_pSet.
void CTournamentPlayAgainPopup::UpdateBottomArea()
{
    __SDisplayObjectsSet__& set = *m_pSet;
    if (!set.spBottomAreaContainer)
        return;
    bool bShown = set.spBottomAreaInfoText && CKtvPokerLibHelpersCollection::ApplyObjectPropertiesFromDef(
                                                  set.spBottomAreaInfoText.get(), m_data.varBottomTextProperties, true);
    // The explicit text is set after the definition has been applied, so it wins over a text the
    // definition may bring along.
    if (!m_data.strBottomInfoText.empty() && set.pBottomAreaInfoText) {
        set.pBottomAreaInfoText->SetTextLangId(Str());
        set.pBottomAreaInfoText->SetText(m_data.strBottomInfoText);
        // This needs no null test, because pBottomAreaInfoText was derived from this same object.
        set.spBottomAreaInfoText->SetVisible(true);
        bShown = true;
    }
    if (set.spBottomAreaImage && CKtvPokerLibHelpersCollection::ApplyObjectPropertiesFromDef(
                                     set.spBottomAreaImage.get(), m_data.varBottomImageProperties, true))
        bShown = true;
    set.spBottomAreaContainer->SetVisible(bShown);
}

// Counts the tickets that fit the queue's buy-in and tags. The ID of the first one is written only
// if there is one, so the caller has to set its variable beforehand; null is accepted when just
// the count is wanted.
size_t CTournamentPlayAgainPopup::CountQueueTickets(const CKtvPokerSNGQueueRecord& queue, uint64_t* pFirstId) const
{
    if (!m_pTicketsTable)
        return 0;
    const IKtvPokerDBTournamentTicketsTable::RecordList vecTickets =
        m_pTicketsTable->GetTickets(0, queue.GetBuyIn(), queue.GetTags(), true, false);
    if (pFirstId && !vecTickets.empty())
        *pFirstId = vecTickets.front().m_uId;
    return vecTickets.size();
}

// Returns whether the queue exists, not whether tickets do. A queue ID of 0 means that no queue is
// offered.
bool CTournamentPlayAgainPopup::UpdateBuyInSection()
{
    auto spQueue = m_data.uSngQueueId != 0 && m_pSngQueuesTable ? m_pSngQueuesTable->GetQueueById(m_data.uSngQueueId)
                                                                 : nullptr;
    if (!spQueue)
        return false;
    __SDisplayObjectsSet__& set = *m_pSet;
    UpdateBuyInText(spQueue->GetBuyIn());
    const size_t nTickets = CountQueueTickets(*spQueue, nullptr);
    if (!m_pTicketsTable || nTickets == 0) {
        // With no fitting ticket, money is the only way to pay, so it is selected and the choice
        // of method is hidden. The selection stays until the player picks the ticket or the popup
        // closes, even if a ticket arrives in the meantime.
        m_bPayWithMoney = true;
        SetVisiblePtr(set.spPaymentMethodSubLayout, false);
        return true;
    }
    if (set.pPaymentMethodCashButton)
        set.pPaymentMethodCashButton->SetSelectedState(m_bPayWithMoney);
    if (set.pPaymentMethodTicketButton) {
        set.pPaymentMethodTicketButton->SetSelectedState(!m_bPayWithMoney);
        // The count goes beside the ticket option, for example "(3)" for three fitting tickets.
        set.pPaymentMethodTicketButton->SetAuxiliaryText(Str("(" + std::to_string(nTickets) + ")"));
    }
    SetVisiblePtr(set.spPaymentMethodSubLayout, true);
    return true;
}

// Shows the buy-in in euros. A second line with the native amount in brackets is added only when
// NativeAmountForPlayer returns true.
void CTournamentPlayAgainPopup::UpdateBuyInText(int64_t llBuyIn)
{
    const auto spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    if (!m_pSet->pTextBuyInValue || !spFormatter)
        return;
    Str strText = spFormatter->FormatEuro(llBuyIn, libzarn::FORMAT_AMOUNT_AUTO_GROUPED);
    int64_t llNative = 0;
    if (CBuyInNativeCurrency::NativeAmountForPlayer(m_pTokenData, m_pBalanceTable, llBuyIn, llNative))
        strText = strText + "\n(" +
                  spFormatter->FormatNative(llNative, libzarn::FORMAT_AMOUNT_AUTO_GROUPED, Str()) + ")";
    m_pSet->pTextBuyInValue->SetText(strText);
}

// Without a localizer the key is returned as the text.
CTournamentPlayAgainPopup::Str CTournamentPlayAgainPopup::Localized(const Str& strKey) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(strKey, true) : strKey;
}

// Sets only the parts that depend on the language, so a language change need not run the whole
// update. It does nothing while hidden, since opening fills the texts anyway.
void CTournamentPlayAgainPopup::UpdateLocalizedTextFields()
{
    if (!m_bShown || !m_pSet)
        return;
    __SDisplayObjectsSet__& set = *m_pSet;
    if (set.pYouWonAmountText) {
        // With two or more place values, the one at index 1 is used as the amount won. With none
        // or one, the amount is formatted by the table from llAmountWon, or written as a bare
        // number if there is no table.
        const Str strAmount =
            m_data.vecPlaceTextValues.size() <= 1
                ? (m_pTable ? m_pTable->FormatMoney(m_data.llAmountWon, MONEY_FORMAT_MONEY,
                                                    IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE)
                            : Str(std::to_string(m_data.llAmountWon)))
                : dbread::String(m_data.vecPlaceTextValues[1].get());
        set.pYouWonAmountText->SetText(
            FormatStringWithTags(Localized("common.text.youWon_withvalue").c_str(), strAmount.c_str()));
    }
    SetVisiblePtr(set.spPlayAgainQuestionText, m_data.bQuestionShown);
    if (set.pPlacePlayAgainText) {
        const Str strText = Localized(m_data.strPlaceTextKey);
        // Without values there is nothing to put into the text, and it is set as it is.
        set.pPlacePlayAgainText->SetText(m_data.vecPlaceTextValues.empty()
                                             ? strText
                                             : FormatStringWithTags(strText.c_str(), m_data.vecPlaceTextValues));
    }
}

// Maps a clicked object to a choice, or to -1 if it is none of the choice buttons. Several objects
// may stand for one choice: the no button and the buy-in cancel button both mean no. The caller
// has checked m_pSet.
int CTournamentPlayAgainPopup::ChoiceOf(const libzarn::IDisplayObject* pSender) const
{
    const __SDisplayObjectsSet__& set = *m_pSet;
    // The null test keeps a control missing from the layout from ever matching.
    auto is = [pSender](const ObjectPtr& spObject) { return spObject && spObject.get() == pSender; };
    if (is(set.spButtonYes))
        return CHOICE_PLAY_AGAIN;
    if (is(set.spButtonNo) || is(set.spButtonBuyInCancel))
        return CHOICE_NO;
    if (is(set.spReplayerStartLayout) || is(set.spReplayerContainer))
        return CHOICE_REPLAYER;
    if (is(set.spBonusTimePromoButtonPlay))
        return CHOICE_BONUS_TIME;
    if (is(set.spButtonBuyInConfirm))
        return CHOICE_BUY_IN;
    return -1;
}

// Keeps the two payment options exclusive by clearing the one that was not clicked; the state of
// the clicked one is not set here. The ticket can be picked only if the money option exists too.
bool CTournamentPlayAgainPopup::OnPaymentButton(const libzarn::IDisplayObject* pSender)
{
    __SDisplayObjectsSet__& set = *m_pSet;
    if (set.pPaymentMethodCashButton && pSender == set.pPaymentMethodCashButton) {
        if (set.pPaymentMethodTicketButton)
            set.pPaymentMethodTicketButton->SetSelectedState(false);
        m_bPayWithMoney = true;
        return true;
    }
    if (set.pPaymentMethodTicketButton && pSender == set.pPaymentMethodTicketButton &&
        set.pPaymentMethodCashButton) {
        set.pPaymentMethodCashButton->SetSelectedState(false);
        m_bPayWithMoney = false;
        return true;
    }
    return false;
}

int CTournamentPlayAgainPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bShown || !m_pStage || !m_pSet)
        return MESSAGE_PASSED_ON;
    // Messages without a sender are announcements, not clicks. A language change needs just the
    // texts, while tickets and hand history also affect which controls are shown.
    if (!pSender) {
        if (nId == libzarn::ZRM_LANGUAGE_CHANGED) {
            CKtvStageLock lock(m_pStage);
            UpdateLocalizedTextFields();
        } else if (nId == ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED || nId == ZRM_KTVPOKERLIB_HAND_HISTORY_UPDATED) {
            CKtvStageLock lock(m_pStage);
            UpdateVisualObjects();
        }
        return MESSAGE_PASSED_ON;
    }
    if (nId != libzarn::ZRM_LCLICK_END)
        return MESSAGE_PASSED_ON;
    const int nChoice = ChoiceOf(pSender);
    // A choice uses up the click by returning 0, whereas a click on a payment option is passed on
    // even after it was handled.
    if (nChoice >= 0) {
        OnPopupButtonPressed(nChoice);
        return 0;
    }
    OnPaymentButton(pSender);
    return MESSAGE_PASSED_ON;
}

// Carries out a choice: checks the ticket if one is to pay, calls the callback, then closes the
// popup unless the choice leaves it open.
void CTournamentPlayAgainPopup::OnPopupButtonPressed(int nChoice)
{
    if (nChoice == CHOICE_BONUS_TIME) {
        // The flag is cleared along with the view, or the next UpdateVisualObjects would show the
        // promotion again.
        m_data.bBonusPromotionShown = false;
        if (m_pSet)
            SetVisiblePtr(m_pSet->spBonusTimePromoContainer, false);
    }
    // The queue is looked up only for the buy-in choice, so spQueue is null and the parameters
    // stay empty for the others.
    auto spQueue = nChoice == CHOICE_BUY_IN && m_data.uSngQueueId != 0 && m_pSngQueuesTable
                       ? m_pSngQueuesTable->GetQueueById(m_data.uSngQueueId)
                       : nullptr;
    uint64_t ullTicketId = 0;
    // Paying with a ticket never turns into a money buy-in: with none left the section is shown again as it now is.
    if (spQueue && !m_bPayWithMoney && CountQueueTickets(*spQueue, &ullTicketId) == 0) {
        CKtvStageLock lock(m_pStage);
        UpdateVisualObjects();
        return;
    }
    // The bonus choice leaves the popup open, and so does the replayer unless the data asks to
    // close on it. The other choices end it.
    const bool bCloses =
        nChoice != CHOICE_BONUS_TIME && (nChoice != CHOICE_REPLAYER || m_data.bCloseOnReplayer);
    if (m_data.fnCallback) {
        CKtvVariant parameters;
        // The local copy keeps the function alive while it runs, even if m_data.fnCallback is
        // reset meanwhile. For a closing choice the member is cleared before the call, so a second
        // press during the callback finds nothing to call.
        const ChoiceCallback fnCallback = m_data.fnCallback;
        if (bCloses)
            m_data.fnCallback = nullptr;
        if (spQueue) {
            // The ticket entry is present only when a ticket pays; the queue ID is sent with both
            // methods.
            if (!m_bPayWithMoney)
                parameters.AddToMap("ticket", CKtvVariant(static_cast<unsigned long long>(ullTicketId)));
            parameters.AddToMap("id", CKtvVariant(static_cast<unsigned int>(m_data.uSngQueueId)));
        }
        fnCallback(nChoice, parameters);
    }
    // Closing comes after the callback, so the popup still counts as shown while that runs, and a
    // ShowWithData from inside it returns false unless the popup was hidden first.
    if (bCloses)
        Show(false);
}

// Hides just the view. m_bShown stays set so that OnOrientationChanged brings the popup back with
// the same m_data and payment method.
void CTournamentPlayAgainPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_bShown && m_pSet)
        SetVisiblePtr(m_pSet->spRoot, false);
}

void CTournamentPlayAgainPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even when hidden, so that the next ShowWithData opens on the new stage.
    m_pStage = pStage;
    if (!m_bShown || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    UpdateVisualObjects();
    // m_pSet needs no test here, because AssignObjects has just set it for a stage known not to be
    // null.
    SetVisiblePtr(m_pSet->spRoot, true);
}

} // namespace ktvpokerlib
