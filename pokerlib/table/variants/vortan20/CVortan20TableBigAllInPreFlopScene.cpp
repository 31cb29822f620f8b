#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Runs fn with the object's data-restoring flag set, so that it takes the change at once, without animations.
template <typename T, typename Fn>
void Restoring(T& object, Fn fn)
{
    const bool bBefore = object.GetDataRestoringFlag();
    object.SetDataRestoringFlag(true);
    fn();
    object.SetDataRestoringFlag(bBefore);
}

} // namespace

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
    m_bFinishingWinner = false;
    if (bShow) {
        {
            CKtvStageLock lock(m_pStage);
            ReadParticipants();
            m_bVisible = true;
            m_spContainer->SetVisible(true);
        }
        HandOverSeats();
        HandOverPotsAndBoard();
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_STARTED, CKtvVariant());
        return true;
    }
    {
        CKtvStageLock lock(m_pStage);
        m_bVisible = false;
    }
    RestoreMainGameStageObjects();
    {
        CKtvStageLock lock(m_pStage);
        m_spContainer->SetVisible(false);
        ResetSceneObjects();
        m_vecParticipants.clear();
    }
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_VORTAN20_ALL_IN_SCENE_FINISHED, CKtvVariant());
    return true;
}

void CVortan20TableBigAllInPreFlopScene::HandOverSeats()
{
    auto* pTable = dynamic_cast<CVortan20CashGameTableLibBase*>(m_pTable);
    CKtvPokerDataTableState* pState = pTable ? pTable->GetCurrentTableState() : nullptr;
    if (!pState)
        return;
    {
        CKtvStageLock lock(m_pStage);
        for (int32_t nIndex : m_vecParticipants) {
            std::shared_ptr<CKtvPokerTablePlayerContainer> spCopy;
            if (!pTable->GetPlayerCopyContainer(nIndex, spCopy))
                continue;
            const auto spPlayer = pState->GetPlayerData(spCopy->GetLocalIndex());
            Restoring(*spCopy, [&] { spCopy->OnPlayerDataChangedNotify(spPlayer); });
        }
        if (const auto& spBoard = pTable->GetTableCardsContainerCopy()) {
            spBoard->SetDelayedShowFlag(true);
            spBoard->Show(true);
            spBoard->SetDelayedShowFlag(false);
        }
    }
    CKtvStageLock lock(pTable->GetValidGameModuleMainStage());
    for (int32_t nIndex : m_vecParticipants) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        if (!pTable->GetPlayerContainer(nIndex, spSeat) || !spSeat)
            continue;
        Restoring(*spSeat, [&] { spSeat->Show(false); });
        spSeat->StartNewHand();
    }
}

void CVortan20TableBigAllInPreFlopScene::HandOverPotsAndBoard()
{
    auto* pTable = dynamic_cast<CVortan20CashGameTableLibBase*>(m_pTable);
    if (!pTable)
        return;
    {
        CKtvStageLock lock(m_pStage);
        if (const auto spTotal = pTable->GetTotalPotCopyObject())
            spTotal->SetVisible(true);
        for (const auto& spPot : pTable->GetTablePotsCopyObjects())
            if (spPot)
                Restoring(*spPot, [&] { spPot->Show(true); });
    }
    CKtvStageLock lock(pTable->GetValidGameModuleMainStage());
    if (const auto spTotal = pTable->GetTotalPotDiplayObject())
        spTotal->SetVisible(false);
    for (const auto& spPot : pTable->GetTablePotsObjects())
        if (spPot)
            spPot->Show(false);
    if (const auto& spBoard = pTable->GetTableCardsContainer())
        spBoard->Show(false);
}

void CVortan20TableBigAllInPreFlopScene::RestoreMainGameStageObjects()
{
    auto* pTable = dynamic_cast<CVortan20CashGameTableLibBase*>(m_pTable);
    if (!pTable)
        return;
    CKtvStageLock lock(pTable->GetValidGameModuleMainStage());
    for (const auto& spPot : pTable->GetTablePotsObjects())
        if (spPot)
            Restoring(*spPot, [&] { spPot->Show(true); });
    if (const auto spTotal = pTable->GetTotalPotDiplayObject())
        spTotal->SetVisible(true);
    if (const auto& spBoard = pTable->GetTableCardsContainer()) {
        spBoard->Show(true);
        pTable->HighlightWinningCards(spBoard.get());
    }
    CKtvPokerDataTableState* pState = pTable->GetCurrentTableState();
    for (int32_t nIndex : m_vecParticipants) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
        if (!pState || !pTable->GetPlayerContainer(nIndex, spSeat) || !spSeat)
            continue;
        const auto spPlayer = pState->GetPlayerData(spSeat->GetLocalIndex());
        Restoring(*spSeat, [&] { spSeat->OnPlayerDataChangedNotify(spPlayer); });
    }
}

void CVortan20TableBigAllInPreFlopScene::ResetSceneObjects()
{
    auto* pTable = dynamic_cast<CVortan20CashGameTableLibBase*>(m_pTable);
    if (!pTable)
        return;
    for (int32_t nIndex : m_vecParticipants) {
        std::shared_ptr<CKtvPokerTablePlayerContainer> spCopy;
        if (!pTable->GetPlayerCopyContainer(nIndex, spCopy))
            continue;
        Restoring(*spCopy, [&] { spCopy->Show(false); });
        spCopy->StartNewHand();
    }
    for (const auto& spPot : pTable->GetTablePotsCopyObjects())
        if (spPot)
            spPot->Show(false);
    if (const auto& spBoard = pTable->GetTableCardsContainerCopy()) {
        spBoard->ClearTableCards(false);
        spBoard->Show(false);
    }
    if (const auto spStrength = pTable->GetHeroPlayerHandStrengthCtrlCopy())
        spStrength->SetText("");
    if (const auto spTotal = pTable->GetTotalPotCopyObject())
        spTotal->SetVisible(false);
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

int CVortan20TableBigAllInPreFlopScene::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    auto* pTable = dynamic_cast<CVortan20CashGameTableLibBase*>(m_pTable);
    if (!m_bVisible || !pSender || !pTable || !m_pStage)
        return -1;
    // The copies follow the table's data while the scene runs; the table sees the messages too.
    CKtvStageLock lock(m_pStage);
    if (nId == ZRM_KTVPOKERLIB_TABLE_CHIPS_ANIMATION_FINISHED) {
        const CKtvVariant* pIndex = dbread::Find(payload, "potIndex");
        const CVortan20CashGameTableLibBase::PotList vecPots = pTable->GetTablePotsCopyObjects();
        const int64_t llIndex = dbread::IsNumber(pIndex) ? dbread::Int64(pIndex) : -1;
        if (llIndex >= 0 && static_cast<uint64_t>(llIndex) < vecPots.size() && vecPots[static_cast<size_t>(llIndex)])
            vecPots[static_cast<size_t>(llIndex)]->AddToValue(
                static_cast<int64_t>(dbread::UInt64(dbread::Find(payload, "addedValue"))));
    } else if (nId == ZRM_KTVPOKERLIB_TABLE_HAND_STRENGTH_DESCRIPTION) {
        if (const auto spStrength = pTable->GetHeroPlayerHandStrengthCtrlCopy())
            spStrength->SetText(dbread::String(dbread::Find(payload, "description")));
    }
    return -1;
}

} // namespace ktvpokerlib
