// The server's "leave": a plain confirmation closes the table; a refusal or removal explains itself and leaves
// the server; a tournament end resets the table and offers what comes next (another sit-and-go, railing the
// tournament, its second phase). Every text is built from fixed formats; the server's placeholders are only ever
// substituted into localized texts, never used as a format.

#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// The exact codes that count as the end of a tournament; HandleLeaveEvent treats any other code as
// a refusal or removal.
bool IsTournamentEnd(const TKtvString<char>& strCode)
{
    return strCode == "ELIMINATED" || strCode == "TOURFINISH" || strCode == "TOURWIN";
}

} // namespace

// Without a localizer the key itself is returned, so a text built from several parts still has
// something in each place.
CKtvPokerTableBase::Str CKtvPokerTableBase::LeaveText(const Str& strKey) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(strKey, true) : strKey;
}

// Tags 1 and 2 tell whether there is a bounty, with "-" standing for none: {"5", "-", "10"} gives
// bA false and bB true. A null tag is not a dash and counts as a bounty. With fewer than three
// tags the struct keeps its defaults.
CKtvPokerTableBase::SLeaveBounties CKtvPokerTableBase::ReadLeaveBounties(const CKtvVariant::VariantVector& vecTags)
{
    SLeaveBounties bounties;
    if (vecTags.size() >= 3) {
        auto isDash = [](const std::shared_ptr<CKtvVariant>& sp) { return sp && dbread::String(sp.get()) == "-"; };
        bounties.bA = !isDash(vecTags[1]);
        bounties.bB = !isDash(vecTags[2]);
    }
    return bounties;
}

// Without "errorcode" the leave is a plain confirmation: the table is marked as left and its exit
// is requested. With a code, the hand strengths are cleared and the code decides between refusal
// and tournament end. True is returned in each case.
bool CKtvPokerTableBase::HandleLeaveEvent(const CKtvVariant& payload, const Str& /*strSubKind*/)
{
    const CKtvVariant* pCode = dbread::Find(payload, "errorcode");
    if (!pCode) {
        // Marked before the exit request is posted, so whatever handles the request already finds
        // the table off the server.
        m_bLeftServer = true;
        PostToMainStage(ZRM_KTVPOKERLIB_KTVPOKER_TABLE_EXIT_REQUEST, CKtvVariant());
        return true;
    }
    const Str strCode = dbread::String(pCode);
    // The tags stay empty when "phs" is missing or not a list; the message boxes are then shown
    // without them.
    CKtvVariant::VariantVector vecTags;
    if (const CKtvVariant* pTags = dbread::Find(payload, "phs"); dbread::IsVector(pTags))
        vecTags = pTags->AsVector();
    // Each seat's data is looked up by the seat's local index, not by its place in the vector.
    // This has to happen before a tournament end resets the state.
    if (CKtvPokerDataTableState* pState = GetCurrentTableState())
        for (const auto& spSeat : m_vecPlayerContainers)
            if (const auto spData = spSeat ? pState->GetPlayerData(spSeat->GetLocalIndex()) : nullptr)
                spData->ClearHandStrength();
    if (!IsTournamentEnd(strCode))
        HandleLeaveRefusal(strCode, vecTags);
    else
        HandleTournamentEnd(strCode, vecTags);
    return true;
}

// Wraps a member function as a box's result handler. The box may be answered after the table is
// gone, so the call goes through the weak life token, and the captured this is used only while the
// token is alive.
IKtvPokerTable::SMessageBoxParameters::ResultFunction CKtvPokerTableBase::LeaveBoxResult(
    void (CKtvPokerTableBase::*pfnHandler)(int, const CKtvVariant&))
{
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    return [this, wpToken, pfnHandler](int nResult, const CKtvVariant& userValue) {
        wpToken.RunIfAlive([&] { (this->*pfnHandler)(nResult, userValue); });
    };
}

void CKtvPokerTableBase::HandleLeaveRefusal(const Str& strCode, const CKtvVariant::VariantVector& vecTags)
{
    // The hand to resume is held twice, in the parameters and in the member below. Both must be
    // cleared together, or one of them would still name a hand of the server just left.
    m_spParameters.Update([](Parameters& changed) { changed.m_uResumeHandId = 0; });
    m_uResumeHandId = 0;
    m_bLeftServer = true;
    // The regulatory priority-error box comes with its feature; until then its codes take the general row.
    if (strCode == "INSUFFICIENT_FUNDS") {
        // This code has a text key of its own; the other two branches form the key from the code,
        // so LONE_RANGER becomes "message.LONE_RANGER".
        ShowModalMessageBox(Str(), "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
                            LeaveBoxResult(&CKtvPokerTableBase::OnInsufficientFundsConfirmBoxResult), vecTags, Str(),
                            0);
    } else if (strCode == "LONE_RANGER") {
        ShowModalMessageBox(Str(), Str("message.") + strCode, 2,
                            LeaveBoxResult(&CKtvPokerTableBase::OnLoneRangerConfirmBoxResult), vecTags, Str(), 0);
    } else {
        ShowModalMessageBox(Str(), Str("message.") + strCode, 1,
                            LeaveBoxResult(&CKtvPokerTableBase::OnLeaveConfirmBoxResult), vecTags, Str(), 0);
    }
}

// Clears the table first, in a fixed order, and then hands over to the method for the kind of
// tournament.
void CKtvPokerTableBase::HandleTournamentEnd(const Str& strCode, const CKtvVariant::VariantVector& vecTags)
{
    // The table shows what the server sent before its end, then the end: a stage update still waiting for its turn
    // among the window's messages would otherwise bring the last hand's seats back over the cleared table.
    m_stateFeed.OnStageUpdateRequested();
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED, CKtvVariant(GetTableInstance()));
    if (m_spLeaveSitOutUI)
        m_spLeaveSitOutUI->ResetGame();
    if (CKtvPokerDataTableState* pState = GetCurrentTableState()) {
        // The hand's id has to be read before ResetState clears the state it comes from.
        m_uSavedHandId = pState->GetHandID();
        pState->ResetState();
    }
    if (!m_vecPlayerContainers.empty() && m_vecPlayerContainers.front())
        m_vecPlayerContainers.front()->ShowLowBBWarning(false);
    // A positive sit-and-go id sends all three end codes to HandleSngEnd. For other tournaments
    // ELIMINATED has its own handling, and TOURFINISH and TOURWIN share HandleMttFinish.
    if (m_spParameters && m_spParameters->m_nSngId > 0)
        HandleSngEnd(strCode, vecTags);
    else if (strCode == "ELIMINATED")
        HandleMttElimination(vecTags);
    else
        HandleMttFinish(strCode, vecTags);
}

// Ends the subscription, empties the table and offers another game.
void CKtvPokerTableBase::HandleSngEnd(const Str& strCode, const CKtvVariant::VariantVector& vecTags)
{
    // The subscribed id is used here for unsubscribing, then copied to m_uSavedTournamentId, and
    // only then set to 0. In another order the request or the saved id would carry 0.
    if (m_uSubscribedTournamentId != 0)
        pokerapi::TourDetailsUnsubscribe(
            {std::make_shared<CKtvVariant>(static_cast<unsigned long long>(m_uSubscribedTournamentId))});
    m_spParameters.Update([](Parameters& changed) { changed.m_uResumeHandId = 0; });
    m_uResumeHandId = 0;
    m_uSavedTournamentId = m_uSubscribedTournamentId;
    m_uSubscribedTournamentId = 0;
    for (const auto& spSeat : m_vecPlayerContainers)
        if (spSeat)
            spSeat->Show(false);
    if (m_spBoardCards)
        m_spBoardCards->ClearTableCards(true);
    // HoldPlayAgainForBonusTime is asked only for this table type. When it returns true, this
    // method shows no play-again popup.
    if (GetPokerTableType() == POKER_TABLE_TYPE_ZENTRIX && HoldPlayAgainForBonusTime(strCode, vecTags))
        return;
    PreStartNewSNGUIShow();
    ShowSNGPlayAgainPopup(Str("message.") + strCode, vecTags,
                          LeaveBoxResult(&CKtvPokerTableBase::OnSngEndedConfirmBoxResult), Str());
}

// Tells the player of the elimination and, if another table may still be opened, offers to rail
// the tournament.
void CKtvPokerTableBase::HandleMttElimination(const CKtvVariant::VariantVector& vecTags)
{
    const Str strKey = "message.ELIMINATED";
    // With a limit of 4, railing is offered at 3 open tables but not at 4. Without the tables
    // manager it is not offered either.
    const bool bMayRail = m_pTablesManager && m_pTablesManager->GetOpenedTablesCount(false, false) <
                                                  m_pTablesManager->GetMaxAllowedOpenedTablesLimit();
    if (!bMayRail) {
        ShowModalMessageBox(Str(), strKey, 1, LeaveBoxResult(&CKtvPokerTableBase::OnLeaveConfirmBoxResult), vecTags,
                            Str(), 0);
        return;
    }
    // The box gets a finished text here, as it is joined from several localized parts; the plain
    // box above gets just the key. A bounty in tag 2 adds the line about winnings.
    const Str strText = ReadLeaveBounties(vecTags).bB
                            ? LeaveText(strKey) + "\n" + LeaveText("table.tournament.winCelebration.wonInBounties") +
                                  "!\n\n" + LeaveText("table.dialogs.mtt.startRailing")
                            : LeaveText(strKey) + "\n\n" + LeaveText("table.dialogs.mtt.startRailing");
    ShowModalMessageBox(Str(), strText, 2, LeaveBoxResult(&CKtvPokerTableBase::OnMttEndedConfirmBoxResult), vecTags,
                        Str(), 0);
}

// Gives the text announcing the second phase, or an empty string when there is none to announce,
// which HandleMttFinish takes as the sign to use its other boxes.
CKtvPokerTableBase::Str CKtvPokerTableBase::SecondPhaseText(const CKtvVariant::VariantVector& vecTags)
{
    auto* pTable = m_pAppDB ? QueryAppDBTable<IKtvPokerDBTournamentsDataTable>(*m_pAppDB) : nullptr;
    CKtvVariant tournament, target;
    if (!pTable || !m_spParameters || !pTable->GetTournamentData(m_spParameters->m_uTournamentId, tournament))
        return Str();
    // A second phase needs three things: the key "lastPlayedLevel" in this tournament's record,
    // whatever its value, a "targetTournament" id, and a record for that id with a "tname".
    const CKtvVariant* pTargetId = dbread::Find(tournament, "targetTournament");
    if (!dbread::Find(tournament, "lastPlayedLevel") || !pTargetId ||
        !pTable->GetTournamentData(dbread::UInt64(pTargetId), target) || !dbread::Find(target, "tname"))
        return Str();
    // A missing first tag becomes an empty string rather than being left out, so the name and the
    // start time keep their places among the substituted values.
    const Str strFirst = vecTags.empty() || !vecTags[0] ? Str() : dbread::String(vecTags[0].get());
    const Str strName = dbread::String(dbread::Find(target, "tname"));
    const Str strStart =
        CKtvPokerLibHelpersCollection::GetTourStartingTimeStringWithMonthAbbrev(target, 86400, m_pLangLocalizer);
    const Str strFormat = LeaveText("table.dialogs.mtt.reachedPhase2");
    return FormatStringWithTags(strFormat.c_str(), {std::make_shared<CKtvVariant>(strFirst),
                                                    std::make_shared<CKtvVariant>(strName),
                                                    std::make_shared<CKtvVariant>(strStart)});
}

// Shows one of three boxes. A second phase comes before the code itself, so it is announced after
// TOURFINISH and TOURWIN alike.
void CKtvPokerTableBase::HandleMttFinish(const Str& strCode, const CKtvVariant::VariantVector& vecTags)
{
    // The play-again popup comes with its feature: the table's own box offers the next step.
    const Str strKey = Str("message.") + strCode;
    const Str strPhase2 = SecondPhaseText(vecTags);
    if (!strPhase2.empty()) {
        // No tags are passed along, because SecondPhaseText has already put its values into the
        // text.
        ShowModalMessageBox(Str(), strPhase2, 1, LeaveBoxResult(&CKtvPokerTableBase::OnMttEndedConfirmBoxResult), {},
                            Str(), 0);
    } else if (strCode == "TOURFINISH") {
        // TOURFINISH adds the offer to rail the tournament; the remaining code, TOURWIN, gets a
        // plain confirmation under its own key.
        ShowModalMessageBox(Str(), LeaveText(strKey) + "\n\n" + LeaveText("table.dialogs.mtt.startRailing"), 2,
                            LeaveBoxResult(&CKtvPokerTableBase::OnMttEndedConfirmBoxResult), vecTags, Str(), 0);
    } else {
        ShowModalMessageBox(Str(), strKey, 1, LeaveBoxResult(&CKtvPokerTableBase::OnLeaveConfirmBoxResult), vecTags,
                            Str(), 0);
    }
}

} // namespace ktvpokerlib
