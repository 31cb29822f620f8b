#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

CVortan20TableBigAllInPreFlopScene::CVortan20TableBigAllInPreFlopScene(IKtvPokerTable* pTable) : m_pTable(pTable) {}

bool CVortan20TableBigAllInPreFlopScene::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                CKtvObject*)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!m_pTable || !spContainer || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_spContainer = spContainer;
    m_pStage = spContainer->GetStage();
    m_spContainer->SetVisible(false);
    return true;
}

void CVortan20TableBigAllInPreFlopScene::ReadParticipants()
{
    m_vecParticipants.clear();
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    if (!pState)
        return;
    for (int32_t i = 0; i < pState->GetPlayerStatesCount(); ++i) {
        const auto spPlayer = pState->GetPlayerData(i);
        const int32_t nStatus = spPlayer ? spPlayer->GetStatus() : POKER_TABLE_PLAYER_STATUS_NO_PLAYER;
        if (nStatus == POKER_TABLE_PLAYER_STATUS_IN_PLAY || nStatus == POKER_TABLE_PLAYER_STATUS_ALL_IN)
            m_vecParticipants.push_back(i);
    }
}

bool CVortan20TableBigAllInPreFlopScene::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow)
        ReadParticipants();
    else
        m_vecParticipants.clear();
    m_bFinishingWinner = false;
    m_bVisible = bShow;
    m_spContainer->SetVisible(bShow);
    return true;
}

void CVortan20TableBigAllInPreFlopScene::StartFinishingWinnerScenario()
{
    m_bFinishingWinner = true;
}

void CVortan20TableBigAllInPreFlopScene::StartDisappearingScenario()
{
    Show(false);
}

void CVortan20TableBigAllInPreFlopScene::OnDistributeWinnings() {}

void CVortan20TableBigAllInPreFlopScene::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_bVisible && m_spContainer)
        m_spContainer->SetVisible(false);
}

void CVortan20TableBigAllInPreFlopScene::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                              libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
    if (m_bVisible && m_spContainer)
        m_spContainer->SetVisible(true);
}

int CVortan20TableBigAllInPreFlopScene::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return -1;
}

} // namespace ktvpokerlib
