// The hero's decisions: the action panel's four messages become one hand request each, to the hand's address,
// after which the panel's turn is cleared. A decision is submitted once and only while the hero's turn it was made
// for is still the state's: a double click, a key repeat or a decision left over from a finished hand is dropped.

#include <cstdio>

#include "pokerlib/connection/PokerApiHandRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"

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
    m_uLastSubmittedHandId = uHand;
    m_nLastSubmittedAid = nAid;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD: {
        const CKtvVariant* pH = dbread::Find(payload, "hPos");
        const CKtvVariant* pV = dbread::Find(payload, "vPos");
        const bool bBoth = pH && pV;
        SubmitFoldAction(bBoth ? dbread::Int(pH) : 0, bBoth ? dbread::Int(pV) : 0);
        break;
    }
    case ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK:
        SubmitCheckAction();
        break;
    case ZRM_KTVPOKERLIB_TABLE_ACTION_CALL:
        SubmitCallAction(dbread::Int64(&payload));
        break;
    default:
        SubmitBetAction(dbread::Int64(&payload));
        break;
    }
}

void CKtvPokerTableBase::SubmitFoldAction(int32_t nH, int32_t nV)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    pokerapi::hand::Fold(HandIdOf(pState), 0, ActionIdOf(pState), 0, GetHandJid(), nH, nV);
    if (m_spActionUI)
        m_spActionUI->ClearTurn();
}

void CKtvPokerTableBase::SubmitCheckAction()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    pokerapi::hand::Check(HandIdOf(pState), 0, ActionIdOf(pState), GetHandJid());
    if (m_spActionUI)
        m_spActionUI->ClearTurn();
}

void CKtvPokerTableBase::SubmitCallAction(int64_t nCost)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    pokerapi::hand::Call(HandIdOf(pState), nCost, ActionIdOf(pState), GetHandJid());
    if (m_spActionUI)
        m_spActionUI->ClearTurn();
}

void CKtvPokerTableBase::SubmitBetAction(int64_t nCost)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    pokerapi::hand::Bet(HandIdOf(pState), nCost, ActionIdOf(pState), GetHandJid());
    if (m_spActionUI)
        m_spActionUI->ClearTurn();
}

} // namespace ktvpokerlib
