// The table's hand information widgets: the hero's hand strength badge on the game stage, the hand ranking popup on
// the modal stage that the badge's clicks open and close, and the all-in equity graph made on first need.

#include "framework/stage/CStage.h"
#include "pokerlib/table/handinfo/CKtvPokerTableEquityGraph.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopup.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"

namespace ktvpokerlib {

// The member is set only after the view was created and registered, so a stage without the
// container leaves it as it was; users of the badge test it for null. The extra configuration is
// optional.
void CKtvPokerTableBase::CreateHandStrengthCtrl(libzarn::CStage* pStage)
{
    auto spCtrl = std::make_shared<CKtvPokerTableHandStrengthCtrl>(this);
    if (!CreateRegisteredView(pStage, "heroPlayerHandStrengthContainer", spCtrl, spCtrl, TABLE_STAGE_GAME))
        return;
    CKtvVariant config;
    if (m_objModuleDef.GetParameter("handStrengthControlConfig", config))
        spCtrl->SetAdditionalConfig(&config);
    m_spHandStrengthCtrl = spCtrl;
}

void CKtvPokerTableBase::CreateHandRankingPopup(libzarn::CStage* pStage)
{
    auto spPopup = std::make_shared<CKtvPokerTableHandRankingPopup>();
    if (CreateRegisteredView(pStage, "tableHandRankingPopup", spPopup, spPopup, TABLE_STAGE_MODAL))
        m_spHandRankingPopup = spPopup;
}

// Returns 0 whether or not a popup exists, so the result does not tell if anything was shown.
int CKtvPokerTableBase::ShowHandRankingPopup()
{
    if (m_spHandRankingPopup)
        m_spHandRankingPopup->Show(true);
    return 0;
}

// Without a state, a local player or when spectating, the text is empty, which replaces any
// strength shown before.
void CKtvPokerTableBase::UpdateHeroHandStrength()
{
    if (!m_spHandStrengthCtrl)
        return;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spHero = pState && !IsSpectatingTable() ? pState->GetLocalPlayerData() : nullptr;
    // The text is worked out before the stage is locked, so the lock spans only the change to the
    // control.
    const Str strText = spHero ? spHero->GetHandStrength(POKER_TABLE_STREET_NONE) : Str();
    LockGameStage();
    m_spHandStrengthCtrl->SetText(strText);
    UnlockGameStage();
}

// Shows the graph only for a player at the table, with the setting on and all actions of the hand
// finished. It is made on first need and then reused; if creation fails the member stays null and
// the next call tries again.
void CKtvPokerTableBase::UpdateEquityGraph()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // The emptiness test must come before front(), which is undefined on an empty vector.
    if (!pState || !m_settingsCache.GetShowAllInEquity() || !pState->IsAllPlayersActionsForHandFinished() ||
        IsSpectatingTable() || m_vecPlayerContainers.empty() || !m_vecPlayerContainers.front())
        return;
    const auto spHero = pState->GetPlayerData(m_vecPlayerContainers.front()->GetLocalIndex());
    // Equity for street 0 is required before anything is created or shown.
    if (!spHero || !spHero->GetAllInEquityForStreet(0))
        return;
    if (!m_spEquityGraph) {
        auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
        auto spGraph = std::make_shared<CKtvPokerTableEquityGraph>(this);
        if (!pStage || !CreateRegisteredView(pStage, "tableAllInEquityGraph", spGraph, spGraph, TABLE_STAGE_LAYOUT))
            return;
        m_spEquityGraph = spGraph;
    }
    // The map is a local object, so the pointer handed to the graph is valid only until this
    // function returns.
    const CKtvPokerTableEquityGraph::EquityMap mapEquity = spHero->GetAllInEquity();
    m_spEquityGraph->SetEquityMap(&mapEquity);
    m_spEquityGraph->Show(true);
    m_spEquityGraph->StartAnimation();
}

// Only hides the graph; the object is kept for the next UpdateEquityGraph.
void CKtvPokerTableBase::HideEquityGraph()
{
    if (m_spEquityGraph)
        m_spEquityGraph->Show(false);
}

} // namespace ktvpokerlib
