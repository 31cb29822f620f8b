// The replayer's control bar on the layout's "tableReplayUI": made with the layout, given the replayed hand and the
// navigation states as the replay moves; its presses come back as the replay control messages.

#include "framework/stage/CStage.h"
#include "pokerlib/table/handinfo/CKtvPokerTableReplayUI.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"

namespace ktvpokerlib {

void CReplayerTableLibBase::CreateReplayUI()
{
    if (m_spReplayUI)
        return;
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
    auto spBar = std::make_shared<CKtvPokerTableReplayUI>();
    if (!pStage || !CreateRegisteredView(pStage, "tableReplayUI", spBar, spBar, TABLE_STAGE_LAYOUT))
        return;
    m_spReplayUI = spBar;
    spBar->SetHandId(m_ullHandId);
    UpdateReplayUI();
}

bool CReplayerTableLibBase::HasReplayControls() { return m_spReplayUI != nullptr; }

bool CReplayerTableLibBase::GetReplayPaused() { return !m_spReplayUI || m_spReplayUI->GetPaused(); }

void CReplayerTableLibBase::SetReplayPaused(bool bPaused)
{
    if (m_spReplayUI)
        m_spReplayUI->SetPaused(bPaused);
}

void CReplayerTableLibBase::SetReplayHandId(uint64_t uHandId)
{
    if (m_spReplayUI)
        m_spReplayUI->SetHandId(uHandId);
}

void CReplayerTableLibBase::UpdateReplayNavigation(const SReplayNavigation& navigation)
{
    if (m_spReplayUI)
        m_spReplayUI->UpdateUINavigationButtons(navigation.bAtStart, navigation.bAtEnd, navigation.bPreviousHand,
                                                navigation.bNextHand, navigation.bFlop, navigation.bTurn,
                                                navigation.bRiver);
}

} // namespace ktvpokerlib
