// The table's sounds: one chips sound and one cards sound granted per stage update (the chip stacks and the card
// deck take the grant), the hero's turn alert and the sound of the action a seat took, played through the poker
// sounds manager, which applies the user's sound settings.

#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/CKtvPokerTableRules.h"
#include "pokerlib/table/state/CKtvPokerTableTagAct.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagPturn.h"

namespace ktvpokerlib {

namespace {

constexpr int32_t kTurnModeWithoutAlert = 1;
constexpr int32_t kMultiplierAllInVariant = 2;
constexpr int32_t kMultiplierSngTableType = 3;

// The sound of a bet, an all-in or a raise.
const char* BetSoundName(const CKtvPokerTableTagAct& act)
{
    if (act.IsRaise())
        return "raise";
    return act.IsCostEqualsMot() ? "call-empty" : "call";
}

// The action's own sound; null for an action without one.
const char* ActionSoundName(const CKtvPokerTableTagAct& act)
{
    switch (act.GetActionType()) {
    case POKER_TABLE_ACTION_FOLD:
        return "fold";
    case POKER_TABLE_ACTION_CHECK:
        return "check";
    case POKER_TABLE_ACTION_CALL:
        return act.IsCostEqualsMot() ? "call-empty" : "call";
    case POKER_TABLE_ACTION_BET:
    case POKER_TABLE_ACTION_ALL_IN:
    case POKER_TABLE_ACTION_RAISE:
        return BetSoundName(act);
    default:
        return nullptr;
    }
}

} // namespace

void CKtvPokerTableBase::SetChipsSoundAllowability()
{
    m_bChipsSoundAllowed.store(true);
}

void CKtvPokerTableBase::SetCardsSoundAllowability()
{
    m_bCardsSoundAllowed.store(true);
}

void CKtvPokerTableBase::PlayTableActionSound()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spTag = pState ? pState->GetTagData() : nullptr;
    if (!spTag || !m_pSoundsManager)
        return;
    // The possible actions are present only on the hero's own turn. The parameters are read in place: this is the
    // table's own thread, which needs no lock to read them.
    const CKtvPokerTableTagPturn* pTurn = spTag->GetPlayerTurnData();
    const bool bSpectating = m_spParameters && CKtvPokerTableRules::IsSpectatingTable(*m_spParameters);
    if (!bSpectating && pTurn && !pTurn->GetPossibleActions().empty() && m_bLocalPlayerAlertSoundAllowed &&
        pTurn->GetTurnMode() != kTurnModeWithoutAlert)
        m_pSoundsManager->PlayTurnToActSound();
    const CKtvPokerTableTagAct* pAct = spTag->GetActData();
    if (!pAct)
        return;
    const auto eVariant = static_cast<ePokerGameVariant>(pState->GetGameVariant());
    libzarn::IStage* pStage = GetActiveGameStageByCurrentOrientation();
    if (m_bPlayVortanAllInSound && pAct->GetActionType() == POKER_TABLE_ACTION_ALL_IN &&
        (pState->GetGameVariant() == kMultiplierAllInVariant || pState->ShouldPlayVortanSoundOnAllIn())) {
        if (pState->GetTableType() == kMultiplierSngTableType)
            m_pSoundsManager->PlayZenTrixFeatureSound("vortanAllIn", pStage, false, -1, 1.0f, false);
        else
            m_pSoundsManager->PlayRegisteredFeatureSound("vortan20", "vortanAllIn", pStage, false, -1, 1.0f, false);
    }
    if (const char* pszName = ActionSoundName(*pAct))
        m_pSoundsManager->PlayTableActionSoundByID(pszName, eVariant, pStage);
}

} // namespace ktvpokerlib
