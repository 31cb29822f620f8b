// How a table closes: whether the player must confirm first (a seated table, a sit-and-go queue entry, quitting
// the application), the leave, unrail or queue cancellation told to the servers, the module's end, and the
// answers to the exit and end-of-game questions (replay, rail, play again, deposit, another cash table). A table
// whose leave the connection refused stays, and a queue entry stays until the server confirms its cancellation.

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/connection/PokerApiTableInstances.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/table/CPokerTablesPriorityQueue.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// Takes a table from the wish to leave to its destruction, in separate steps. OnGameExitAttempt
// decides whether to ask, the box results mostly end in a posted close request, and
// OnConfirmedGameExitRequest tells the server and takes the table down. A queue entry needs an
// extra round: the cancellation is sent, a notice waits under a time limit, and either the
// confirmation posts the close or the table stays. m_bQueueQuestionShown, m_bQueueCancelSent and
// m_bLeftServer record how far this has come, while m_bClosing lets the teardown run once.
constexpr int kOsWithoutQuitQuestion = 3;
// The leaving notice has no button: without the server's answer it gives way to a notice that the table stays
// in the queue after this long.
constexpr long long kLeavingQueueNoticeMs = 10000;

} // namespace

// One visible stage is enough; a stage that does not exist counts as hidden.
bool CKtvPokerTableBase::AreStagesShown() const
{
    return (m_pMainStage && m_pMainStage->GetVisible()) || (m_pSecondaryStage && m_pSecondaryStage->GetVisible());
}

// Callers go on using members after this call (OnLoneRangerConfirmBoxResult reads m_spParameters),
// so the close has to remain a posted message and must not run inside it.
void CKtvPokerTableBase::PostCloseRequest()
{
    PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
}

// Returns true only for a hidden table in one-window mode that closes without a question. Every
// path that asks, or meets a box already on show, returns false and leaves the close to a later
// message.
bool CKtvPokerTableBase::OnGameExitAttempt(bool bForce)
{
    const bool bOneWindow = m_spOneWindowModeManager != nullptr;
    const bool bShown = AreStagesShown();
    // Builds a two-button box whose answer goes to the given member function. The weak token
    // guards that call, because the answer may come after the table has gone.
    auto ask = [this](const Str& strText, void (CKtvPokerTableBase::*pfnResult)(int, const CKtvVariant&)) {
        CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
        ShowModalMessageBox(Str(), strText, 2,
                            [this, wpToken, pfnResult](int nResult, const CKtvVariant& userValue) {
                                wpToken.RunIfAlive([&] { (this->*pfnResult)(nResult, userValue); });
                            },
                            {}, Str(), 0);
    };
    // False for one combination only: one-window mode, stages hidden and a forced exit. Such a
    // table skips all questions, which nobody would see.
    const bool bAskFirst = !(bOneWindow && !bShown && bForce);
    // With a box already on show, an unforced attempt does nothing. A forced one counts as the
    // answer: it closes an open queue question and posts the close, unless a cancellation is
    // already on its way, whose outcome is then awaited.
    if (bAskFirst && m_spFullScreenMsgBox && m_spFullScreenMsgBox->GetVisible()) {
        if (!bForce)
            return false;
        if (m_bQueueQuestionShown && !m_bQueueCancelSent)
            CloseModalMessageBox();
        if (!m_bQueueCancelSent)
            PostCloseRequest();
        return false;
    }
    // A forced exit from a visible table in one-window mode means quitting the application, so
    // that question comes before the table's own. On kOsWithoutQuitQuestion the code goes on to
    // the table questions below.
    if (bAskFirst && bOneWindow && bShown && bForce) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        if (!pDevice || pDevice->GetOSType() != kOsWithoutQuitQuestion) {
            // This text is looked up here, with the key itself standing in when there is no
            // localizer; the questions below pass their keys on.
            const Str strKey = "common.questions.exit_from_app_active";
            ask(m_pLangLocalizer ? m_pLangLocalizer->GetText(strKey, true) : strKey,
                &CKtvPokerTableBase::OnExitFromAppConfirmBoxResult);
            return false;
        }
    }
    if (bAskFirst && !IsSpectatingTable() && m_spParameters) {
        const Parameters& params = *m_spParameters;
        // All three are needed for a seat to give up: an instance, a table id and a server that
        // has not been left yet.
        if (!params.m_strInstance.empty() && m_uTableId != 0 && !m_bLeftServer) {
            // Either id selects the tournament wording: m_uTournamentId 0 with m_uSngTournamentId
            // 8 still does.
            const bool bTournament = params.m_uTournamentId != 0 || params.m_uSngTournamentId != 0;
            ask(bTournament ? "table.dialogs.tournamentLeaveConfirmation" : "table.dialogs.leaveConfirmation",
                &CKtvPokerTableBase::OnLeaveConfirmBoxResult);
            return false;
        }
        if (params.m_nSngId > 0) {
            // Marks the box as the queue question, so that a new greeting from the table or a
            // forced exit knows it may close it.
            m_bQueueQuestionShown = true;
            ask("table.dialogs.leaveConfirmation", &CKtvPokerTableBase::OnLeaveSngQueueConfirmBoxResult);
            return false;
        }
    }
    // Closed without a question.
    if (!bOneWindow || bShown) {
        PostCloseRequest();
        return false;
    }
    // A forced exit posts nothing and only returns true, which leaves the close to the caller.
    if (!bForce)
        PostCloseRequest();
    return true;
}

// The server is told first and the teardown comes second, so a request that could not be sent
// leaves the table intact. For a queue entry this runs twice: the first call sends the
// cancellation and returns, and the second, made after the confirmation set m_bLeftServer, skips
// the server part. bExiting means the application ends, so nothing is waited for.
void CKtvPokerTableBase::OnConfirmedGameExitRequest(bool bExiting)
{
    if (IsClosing())
        return;
    if (m_spParameters && !m_spParameters->m_strInstance.empty() && !m_bLeftServer) {
        const Parameters& params = *m_spParameters;
        // A table id means a seat or a railed table, ended by Leave or Unrail. Without an id only
        // a queue entry can exist.
        if (m_uTableId != 0) {
            const bool bSent = params.m_bRailing ? pokerapi::Unrail(m_uTableId, params.m_strInstance, params.m_strTableJid)
                                                 : pokerapi::Leave(m_uTableId, params.m_strInstance, params.m_strTableJid);
            // Without the request the server keeps the seat: the table stays, unless the application ends.
            if (!bSent && !bExiting) {
                TellExitNotSent();
                return;
            }
        } else if ((params.m_nQueuedSngId > 0 || m_bQueueJoinSent) && !m_bQueueCancelSent) {
            // A queue entry: it is cancelled whenever a join was sent, even before the server confirmed it. The
            // table waits for the server's confirmation unless the application ends.
            const bool bSent = SendQueueCancellation(bExiting);
            // Outside an application exit the method stops here whether the sending worked or not;
            // only the notice differs.
            if (!bExiting) {
                if (bSent)
                    ShowLeavingQueueNotice();
                else
                    TellExitNotSent();
                return;
            }
        }
    }
    // Set first: from now on every message is ignored, so nothing of the closing table runs twice.
    if (m_bClosing.exchange(true))
        return;
    StopPinging();
    DestroyUIComponents();
    // The cast gives the braced list one element type, which the loop needs to deduce it. Stages
    // that were never made are null and are skipped.
    for (libzarn::IStage* pStage : {static_cast<libzarn::IStage*>(m_pSecondaryStage), m_spLayoutStageLandscape.get(),
                                    m_spModalStageLandscape.get(), m_spAdditionalTypeStageLandscape.get()}) {
        if (!pStage)
            continue;
        pStage->Lock();
        pStage->SetInUse(false);
        pStage->Unlock();
    }
    // Removed by instance while the table still exists, so the queue keeps no entry for a
    // destroyed one.
    if (CPokerTablesPriorityQueue* pQueue = m_pTablesManager ? m_pTablesManager->GetPriorityQueue() : nullptr)
        pQueue->Remove(GetTableInstance());
    // Has to stay last: destroying the module may end this object, so no member may be used
    // afterwards.
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr)
        pModules->DestroyGameModule(m_nGameModuleId, true, true);
}

// The caller must have checked m_spParameters, which is dereferenced at once. A failed sending
// returns before m_bQueueCancelSent is set, so the next exit can try again.
bool CKtvPokerTableBase::SendQueueCancellation(bool bFreeTicket)
{
    const Str strInstance = m_spParameters->m_strInstance;
    KtvLogDebug("table %s cancels its sit-and-go queue entry", strInstance.c_str());
    // An empty list cancels the instance's queue entries.
    if (!pokerapi::JoinSNGQueues({}, strInstance, Str(), CKtvVariant(), CKtvVariant())) {
        KtvLogDebug("table %s: the queue cancellation was not sent", strInstance.c_str());
        return false;
    }
    m_bQueueCancelSent = true;
    // The ticket is released here only when the application ends, as no confirmation is awaited
    // then. Otherwise OnQueueCancellationConfirmed releases it.
    if (bFreeTicket && m_pTournamentTicketsTable)
        m_pTournamentTicketsTable->RemoveTicketFromQueue(strInstance);
    return true;
}

// m_bLeftServer is set before the close is posted, so that the close request finds nothing left to
// tell the server and goes straight to the teardown.
void CKtvPokerTableBase::OnQueueCancellationConfirmed()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        // Dropping the delay does not recall a due message that is already posted. Raising the
        // generation does: a message carrying 4 no longer matches once the counter is 5.
        ++m_uLeavingQueueGeneration;
        m_spLeavingQueueDelay.reset();
    }
    if (m_pTournamentTicketsTable && m_spParameters)
        m_pTournamentTicketsTable->RemoveTicketFromQueue(m_spParameters->m_strInstance);
    m_bLeftServer = true;
    PostCloseRequest();
}

// The delay is withdrawn in any case, but without a cancellation under way nothing else changes
// and no box appears.
void CKtvPokerTableBase::ForgetUnconfirmedQueueCancellation()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        ++m_uLeavingQueueGeneration;
        m_spLeavingQueueDelay.reset();
    }
    if (!m_bQueueCancelSent)
        return;
    KtvLogDebug("table %s: leaving the queue was not confirmed; the table stays", GetTableInstance().c_str());
    // Both flags are cleared so that the player can leave again and a new cancellation can be
    // sent. The leaving notice has no button of its own, so it is closed here before the next box
    // is shown.
    m_bQueueCancelSent = false;
    m_bQueueQuestionShown = false;
    CloseModalMessageBox();
    ShowModalMessageBox(Str(), "table.leavingQueueUnconfirmed", 1, {}, {}, Str(), 0);
}

// Only the question flag is reset. The table's other state is untouched, so the same exit can be
// attempted again.
void CKtvPokerTableBase::TellExitNotSent()
{
    KtvLogDebug("table %s: the exit could not be sent; the table stays", GetTableInstance().c_str());
    m_bQueueQuestionShown = false;
    ShowModalMessageBox(Str(), "table.exitNotSent", 1, {}, {}, Str(), 0);
}

void CKtvPokerTableBase::ShowLeavingQueueNotice()
{
    ShowModalMessageBox(Str(), "table.leavingQueue", 0, {}, {}, Str(), 0);
    libzarn::IJuggler* pJuggler = WindowJuggler();
    // The lock is held from raising the generation until the delay is stored, so OnLeavingQueueDue
    // cannot see the new number without its delay.
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    const uint64_t uGeneration = ++m_uLeavingQueueGeneration;
    if (!pJuggler)
        return;
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    m_spLeavingQueueDelay = pJuggler->DelayCall(
        [this, wpToken](const CKtvVariant& due) {
            // The delayed call does no work itself: it posts the generation to the main stage, and
            // OnLeavingQueueDue judges there whether it still counts.
            wpToken.RunIfAlive([&] { PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_LEAVING_QUEUE_DUE, due); });
        },
        kLeavingQueueNoticeMs, CKtvVariant(static_cast<unsigned long long>(uGeneration)));
}

// Acts only on the latest notice. If the notice ran as generation 3 and the confirmation has
// raised the counter to 4, a late message with 3 is dropped.
void CKtvPokerTableBase::OnLeavingQueueDue(const CKtvVariant& payload)
{
    {
        // The inner block frees the mutex before ForgetUnconfirmedQueueCancellation takes it
        // again; std::mutex is not recursive, so holding it across that call would deadlock.
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        if (!m_spLeavingQueueDelay || dbread::UInt64(&payload) != m_uLeavingQueueGeneration)
            return;
        m_spLeavingQueueDelay.reset();
    }
    // The server never answered the cancellation: the entry may still be held, with its buy-in, so the table stays.
    ForgetUnconfirmedQueueCancellation();
}

void CKtvPokerTableBase::OnExitFromAppConfirmBoxResult(int nResult, const CKtvVariant& /*userValue*/)
{
    // Result 0 is the agreeing button, here and in the other box results. Any other answer leaves
    // application and table as they are.
    if (nResult == 0)
        Broadcast(ZRM_KTVPOKERLIB_APP_EXIT_REQUEST, CKtvVariant());
}

// In one-window mode the table asks to close before the replay opens; otherwise it stays open
// beside it. The caller chooses the key under which the tournament id is sent.
void CKtvPokerTableBase::BroadcastReplayRequest(const char* pszTournamentKey, const CKtvVariant& tournamentId)
{
    if (m_spOneWindowModeManager)
        PostCloseRequest();
    CKtvVariant::VariantMap map;
    map["handId"] = std::make_shared<CKtvVariant>(static_cast<unsigned long long>(m_uSavedHandId));
    // The prefix keeps the replay's instance apart from the table's own: "t5" becomes "rpt5".
    map["instanceId"] = std::make_shared<CKtvVariant>(Str("rp") + GetTableInstance());
    map[pszTournamentKey] = std::make_shared<CKtvVariant>(tournamentId);
    Broadcast(ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE, CKtvVariant(std::move(map)));
}

// Result 0 leaves, 2 opens the replay of the saved hand, and anything else keeps the table open.
void CKtvPokerTableBase::OnLeaveConfirmBoxResult(int nResult, const CKtvVariant& /*userValue*/)
{
    if (nResult == 0) {
        PostCloseRequest();
    } else if (nResult == 2 && m_spParameters) {
        // The sit-and-go tournament id is used only when the first is 0: ids 0 and 8 send 8.
        const uint64_t uTournament = m_spParameters->m_uTournamentId != 0 ? m_spParameters->m_uTournamentId
                                                                          : m_spParameters->m_uSngTournamentId;
        BroadcastReplayRequest("mttTournamentId", CKtvVariant(static_cast<unsigned long long>(uTournament)));
    }
}

// Result 2 opens the replay, 0 stays on to rail, and any other answer closes the table. Railing
// keeps the table but gives it a new instance, under which the Rail request is sent.
void CKtvPokerTableBase::OnMttEndedConfirmBoxResult(int nResult, const CKtvVariant& userValue)
{
    if (nResult == 2) {
        OnLeaveConfirmBoxResult(nResult, userValue);
        return;
    }
    if (nResult != 0 || !m_spParameters) {
        PostCloseRequest();
        return;
    }
    // From here on an exit sends Unrail instead of Leave, and OnGameExitAttempt no longer has a
    // seat in mind when the table counts as spectated.
    m_spParameters.Update([](Parameters& changed) { changed.m_bRailing = true; });
    const Parameters& params = *m_spParameters;
    // The leave and sit-out popup, whose sit-out controls railing disables, comes with its feature.
    const Str strOld = params.m_strInstance;
    const Str strNew = pokerapi::GenerateRailingTableInstanceId(m_uTableId, params.m_uTournamentId);
    // The manager is asked to rename first and the parameters follow only on success, so both know
    // the table by the same instance.
    if (!m_pTablesManager || !m_pTablesManager->ChangeTableInstance(strOld, strNew)) {
        PostCloseRequest();
        return;
    }
    m_spParameters.Update([&strNew](Parameters& changed) { changed.m_strInstance = strNew; });
    UpdateWindowTitle();
    if (m_spChatOpenButton)
        m_spChatOpenButton->SetTimer(0, false);
    SetupPokerTableChatOpenButtonVisibilityState();
    pokerapi::Rail(m_uTableId, strNew, params.m_strTableJid);
}

// Agreeing closes the table only when no sit-and-go tournament is attached; with one, the player
// is told that the entry cannot be changed and the table stays.
void CKtvPokerTableBase::OnLeaveSngQueueConfirmBoxResult(int nResult, const CKtvVariant& /*userValue*/)
{
    if (nResult == 0 && m_spParameters && m_spParameters->m_uSngTournamentId == 0) {
        PostCloseRequest();
        return;
    }
    if (nResult == 0)
        ShowModalMessageBox(Str(), "message.CANNOT_MODIFY", 1, {}, {}, Str(), 0);
    // Reached whenever the table stays; with both flags down, the next exit attempt can ask again.
    m_bQueueQuestionShown = false;
    m_bQueueCancelSent = false;
}

void CKtvPokerTableBase::OnInsufficientFundsConfirmBoxResult(int nResult, const CKtvVariant& /*userValue*/)
{
    // The deposit page opens only on agreement, but the table closes after either answer.
    if (nResult == 0)
        CKtvPokerLibApplicationFactory::OpenAppLink("pokercashierdeposit", false);
    PostCloseRequest();
}

void CKtvPokerTableBase::OnLoneRangerConfirmBoxResult(int nResult, const CKtvVariant& /*userValue*/)
{
    // The old table closes whatever the answer; a new one is requested only on agreement and with
    // a cash game id above 0.
    PostCloseRequest();
    if (nResult == 0 && m_spParameters && m_spParameters->m_nCashGameId > 0) {
        CKtvVariant::VariantMap map;
        map["cashGameId"] = std::make_shared<CKtvVariant>(static_cast<int>(m_spParameters->m_nCashGameId));
        Broadcast(ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, CKtvVariant(std::move(map)));
    }
}

// Result 2 opens the replay, 0 plays again at this same table, and any other answer closes it.
void CKtvPokerTableBase::OnSngEndedConfirmBoxResult(int nResult, const CKtvVariant& /*userValue*/)
{
    if (nResult == 2 && m_spParameters) {
        BroadcastReplayRequest("sngTournamentId", CKtvVariant(static_cast<int>(m_spParameters->m_nSngId)));
        return;
    }
    if (nResult != 0 || !m_spParameters) {
        PostCloseRequest();
        return;
    }
    const Str strOld = m_spParameters->m_strInstance;
    const Str strNew = m_pAppDB ? m_pAppDB->GetNextUniqueInstance(true) : Str();
    // An empty new instance or a refused rename keeps the old name, and the buy-in popup opens in
    // either case. The rename comes before the popup, so a purchase made there belongs to the new
    // instance.
    if (!strNew.empty() && m_pTablesManager && m_pTablesManager->ChangeTableInstance(strOld, strNew)) {
        m_spParameters.Update([&strNew](Parameters& changed) { changed.m_strInstance = strNew; });
        UpdateWindowTitle();
        if (m_spChatOpenButton)
            m_spChatOpenButton->SetTimer(0, false);
        SetupPokerTableChatOpenButtonVisibilityState();
    }
    ShowSNGBuyInPopup(true);
}

void CKtvPokerTableBase::PreStartNewSNGUIShow()
{
    // The combined promotions view comes with its feature.
    if (m_spZumbraTableNudge)
        m_spZumbraTableNudge->Show(false);
}

} // namespace ktvpokerlib
