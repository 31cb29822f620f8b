// The hero's decisions: the action panel's four messages become one hand request each, to the hand's address,
// after which the panel's turn is cleared. A decision is submitted once and only while the hero's turn it was made
// for is still the state's: a double click, a key repeat or a decision left over from a finished hand is dropped.
// A turn counts as answered only once the connection took its request; a refused send, a lost connection or a
// wait for the answer that runs out opens the turn to a decision again.

#include <cstdio>
#include <mutex>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "pokerlib/connection/PokerApiHandRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

uint64_t HandIdOf(CKtvPokerDataTableState* pState)
{
    return pState ? pState->GetHandID() : 0;
}

int32_t ActionIdOf(CKtvPokerDataTableState* pState)
{
    return pState ? pState->GetAId() : 0;
}

} // namespace

void CKtvPokerTableBase::NoteHeroTurn()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spTag = pState ? pState->GetTagData() : nullptr;
    const CKtvPokerTableTagPturn* pTurn = spTag ? spTag->GetPlayerTurnData() : nullptr;
    // Possible actions are kept only for the hero's own turn.
    if (!pTurn || pTurn->GetPossibleActions().empty())
        return;
    m_uHeroTurnHandId = pState->GetHandID();
    m_nHeroTurnAid = pState->GetAId();
}

void CKtvPokerTableBase::OnActionDecision(int nMessageId, const CKtvVariant& payload)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const uint64_t uHand = HandIdOf(pState);
    const int32_t nAid = ActionIdOf(pState);
    if (uHand != m_uHeroTurnHandId || nAid != m_nHeroTurnAid) {
        if (!m_bStaleDecisionLogged) {
            m_bStaleDecisionLogged = true;
            std::fprintf(stderr, "table %s: a decision outside the hero's turn was dropped\n",
                         GetTableInstance().c_str());
        }
        return;
    }
    if (uHand != 0 && uHand == m_uLastSubmittedHandId && nAid == m_nLastSubmittedAid)
        return;
    bool bSent = false;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD: {
        const CKtvVariant* pH = dbread::Find(payload, "hPos");
        const CKtvVariant* pV = dbread::Find(payload, "vPos");
        const bool bBoth = pH && pV;
        bSent = SubmitFoldAction(bBoth ? dbread::Int(pH) : 0, bBoth ? dbread::Int(pV) : 0);
        break;
    }
    case ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK:
        bSent = SubmitCheckAction();
        break;
    case ZRM_KTVPOKERLIB_TABLE_ACTION_CALL:
        bSent = SubmitCallAction(dbread::Int64(&payload));
        break;
    default:
        bSent = SubmitBetAction(dbread::Int64(&payload));
        break;
    }
    if (!bSent) {
        KtvLogDebug("table %s: the decision was not sent; the turn stays open", GetTableInstance().c_str());
        ReopenDecision(false);
        return;
    }
    m_uLastSubmittedHandId = uHand;
    m_nLastSubmittedAid = nAid;
    ArmDecisionAnswerWait();
}

void CKtvPokerTableBase::ReopenDecision(bool bShowTurn)
{
    m_uLastSubmittedHandId = 0;
    m_nLastSubmittedAid = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        ++m_uDecisionAnswerGeneration;
        m_spDecisionAnswerWait.reset();
    }
    if (!m_spActionUI)
        return;
    m_spActionUI->ReopenDecision();
    if (bShowTurn && !IsSpectatingTable())
        m_spActionUI->UpdateActionButtons();
}

void CKtvPokerTableBase::ArmDecisionAnswerWait()
{
    libzarn::IJuggler* pJuggler = WindowJuggler();
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    const uint64_t uGeneration = ++m_uDecisionAnswerGeneration;
    if (!pJuggler)
        return;
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    m_spDecisionAnswerWait = pJuggler->DelayCall(
        [this, wpToken](const CKtvVariant& due) {
            wpToken.RunIfAlive([&] { PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_DECISION_ANSWER_DUE, due); });
        },
        m_llDecisionAnswerWaitMs.load(), CKtvVariant(static_cast<unsigned long long>(uGeneration)));
}

void CKtvPokerTableBase::OnDecisionAnswerDue(const CKtvVariant& payload)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        if (!m_spDecisionAnswerWait || dbread::UInt64(&payload) != m_uDecisionAnswerGeneration)
            return;
        m_spDecisionAnswerWait.reset();
    }
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // The hand moved on: the server took the decision (or the turn is over).
    if (HandIdOf(pState) != m_uLastSubmittedHandId || ActionIdOf(pState) != m_nLastSubmittedAid)
        return;
    KtvLogDebug("table %s: no answer to the decision; the turn opens again", GetTableInstance().c_str());
    ReopenDecision(true);
}

bool CKtvPokerTableBase::SubmitFoldAction(int32_t nH, int32_t nV)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pokerapi::hand::Fold(HandIdOf(pState), 0, ActionIdOf(pState), 0, GetHandJid(), nH, nV))
        return false;
    if (m_spActionUI)
        m_spActionUI->ClearTurn();
    return true;
}

bool CKtvPokerTableBase::SubmitCheckAction()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pokerapi::hand::Check(HandIdOf(pState), 0, ActionIdOf(pState), GetHandJid()))
        return false;
    if (m_spActionUI)
        m_spActionUI->ClearTurn();
    return true;
}

bool CKtvPokerTableBase::SubmitCallAction(int64_t nCost)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pokerapi::hand::Call(HandIdOf(pState), nCost, ActionIdOf(pState), GetHandJid()))
        return false;
    if (m_spActionUI)
        m_spActionUI->ClearTurn();
    return true;
}

bool CKtvPokerTableBase::SubmitBetAction(int64_t nCost)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pokerapi::hand::Bet(HandIdOf(pState), nCost, ActionIdOf(pState), GetHandJid()))
        return false;
    if (m_spActionUI)
        m_spActionUI->ClearTurn();
    return true;
}

} // namespace ktvpokerlib
