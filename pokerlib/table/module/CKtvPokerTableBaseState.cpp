// The table module's server messages: the queue any thread pushes into, the drain on the message thread, one
// message through the state feed, and the batch's stage update (seats, pots, the hand's end and its winnings).

#include <algorithm>
#include <string>

#include "framework/animation/IJuggler.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagFinishedWinner.h"

namespace ktvpokerlib {

// Forwards the state feed's reports to the table.
class CKtvPokerTableBase::CFeedHooks : public CKtvPokerTableStateFeed::IHooks {
public:
    explicit CFeedHooks(CKtvPokerTableBase& table) : m_table(table) {}

    void OnManualTimeBank() override
    {
        m_table.PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ACTION_UI_UPDATE, CKtvVariant());
    }
    void OnEmote(const CKtvVariant& payload) override { m_table.HandleEmoteServerMessage(payload); }
    void OnHeroActionApplied() override { m_table.OnHeroActionApplied(); }
    // A replayed hand's messages name the table it was played at.
    bool IsForThisTable(const CKtvVariant& payload) override
    {
        return m_table.IsReplayerTable() || m_table.IsForThisInstance(payload);
    }
    void LockGameStage() override { m_table.LockGameStage(); }
    void UnlockGameStage() override { m_table.UnlockGameStage(); }
    void OnTableIdKnown(uint64_t uTableId) override { m_table.SetTableID(uTableId); }
    void HandleEvent(const CKtvObject& message, const Str& strKind, const Str& strSubKind) override
    {
        m_table.HandleEvent(message, strKind, strSubKind);
    }
    void AddToHandHistory(const CKtvObject& message) override { m_table.AddToHandHistory(message); }
    void OnNewHand() override { m_table.OnNewHand(); }
    bool OnDealerSeat(int32_t nLocalSeat) override { return m_table.OnDealerSeat(nLocalSeat); }
    void PostStageUpdate() override { m_table.PostStageUpdate(); }
    void UpdateStageState() override { m_table.UpdateStageState(); }

private:
    CKtvPokerTableBase& m_table;
};

std::shared_ptr<CKtvPokerTableBase::CFeedHooks> CKtvPokerTableBase::MakeFeedHooks(CKtvPokerTableBase& table)
{
    return std::make_shared<CFeedHooks>(table);
}

CKtvPokerTableStateFeed::IHooks& CKtvPokerTableBase::AsHooks(CFeedHooks& hooks)
{
    return hooks;
}

void CKtvPokerTableBase::PushServerMessage(const CKtvObject& message)
{
    m_serverMessages.Push(message);
}

void CKtvPokerTableBase::PushSharedServerMessage(const std::shared_ptr<const CKtvObject>& spMessage)
{
    m_serverMessages.Push(spMessage);
}

void CKtvPokerTableBase::HandleServerMessages()
{
    m_serverMessages.Drain([this](const CKtvObject& message) { UpdateGameState(message); });
}

void CKtvPokerTableBase::UpdateGameState(const CKtvObject& message)
{
    m_stateFeed.UpdateGameState(message);
    // The kind is read in place: no copy of the tags for every message.
    const auto it = message.GetParameters().find("tags");
    const CKtvVariant* pKind =
        it != message.GetParameters().end() && it->second ? dbread::At(*it->second, 0) : nullptr;
    if (pKind && pKind->GetType() == CKtvVariant::Type::STRING && pKind->AsString() == "pturn")
        NoteHeroTurn();
}

void CKtvPokerTableBase::CreateCurrentTableState()
{
    if (m_spParameters)
        m_stateFeed.CreateCurrentTableState(*m_spParameters);
}

void CKtvPokerTableBase::OnHeroActionApplied()
{
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED, CKtvVariant(GetTableInstance()));
}

void CKtvPokerTableBase::LockGameStage()
{
    if (libzarn::CStage* pStage = ActiveGameStage())
        pStage->Lock();
}

void CKtvPokerTableBase::UnlockGameStage()
{
    if (libzarn::CStage* pStage = ActiveGameStage())
        pStage->Unlock();
}

void CKtvPokerTableBase::OnNewHand()
{
    for (const auto& spSeat : m_vecPlayerContainers)
        if (spSeat)
            spSeat->StartNewHand();
    if (libzarn::CStage* pStage = ActiveGameStage())
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED, CKtvVariant());
}

bool CKtvPokerTableBase::OnDealerSeat(int32_t nLocalSeat)
{
    if (m_vecPlayerContainers.empty())
        return false;
    if (nLocalSeat >= 0 && static_cast<size_t>(nLocalSeat) < m_vecPlayerContainers.size()) {
        const auto& spSeat = m_vecPlayerContainers[static_cast<size_t>(nLocalSeat)];
        if (spSeat && spSeat->IsConfigured()) {
            m_ptDealFrom = spSeat->GetDealCoordinates();
            m_varDealerDeckData = spSeat->GetCardsDeckData();
        }
    }
    return true;
}

void CKtvPokerTableBase::PostStageUpdate()
{
    if (libzarn::CStage* pStage = ActiveGameStage())
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_STATE_CHANGED, CKtvVariant(GetTableInstance()));
}

void CKtvPokerTableBase::UpdateStageState()
{
    // A hand's winnings still waiting are paid out now rather than lost under the next hand's state.
    CompletePendingWinnings();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pState)
        return;
    // The sounds are granted for this update before any of its objects move.
    const auto spTag = pState->GetTagData();
    if (spTag) {
        SetChipsSoundAllowability();
        SetCardsSoundAllowability();
    }
    const CKtvPokerTableTagFinishedWinner* pWinner = spTag ? spTag->GetFinishedWinnerData() : nullptr;
    int32_t nRabbitHuntMode = 0;
    LockGameStage();
    if (pState->GetSeatsCount() != m_nConfiguredSeatCount)
        ReconfigurePlayers(pState->GetSeatsCount());
    pState->DispatchChanges();
    if (pWinner && !IsSpectatingTable())
        nRabbitHuntMode = DealAutomaticRabbitHunt(*pWinner);
    if (spTag)
        HighlightWinningCards(nullptr);
    UnlockGameStage();
    // The hand's end and the sounds write no display object: they are not under the lock.
    if (pWinner)
        OnHandFinished(*pState);
    if (spTag)
        PlayTableActionSound();
    // Each seat, then the pots, is brought up to date under a hold of its own, so a frame waits out one seat's
    // refresh rather than the whole table's; a frame between two holds shows every seat whole.
    UpdatePlayerContainersByCurrentState();
    LockGameStage();
    UpdateTablePotsByCurrentState(nullptr);
    UnlockGameStage();
    // The rabbit hunt's objects are on the layout: never locked inside the game stage's lock.
    if (nRabbitHuntMode != 0)
        ArmRabbitHuntTimers(nRabbitHuntMode);
    UpdateEquityGraph();
    UpdateHeroHandStrength();
    if (const auto spHero = pState->GetLocalPlayerData()) {
        const int32_t nStatus = spHero->GetStatus();
        if (nStatus != m_nHeroStatus) {
            m_nHeroStatus = nStatus;
            PostToMainStage(ZRM_KTVPOKERLIB_TABLE_SITOUT_STATE_CHANGED, CKtvVariant(static_cast<int>(nStatus)));
        }
    }
    SetupPokerTableChatOpenButtonVisibilityState();
}

void CKtvPokerTableBase::OnHandFinished(const CKtvPokerDataTableState& state)
{
    ScheduleWinnings();
    StopPinging();
    if (state.GetTableType() == POKER_TABLE_TYPE_CASH)
        Broadcast(state.GetGameType() == 1 ? ZRM_KTVPOKERLIB_CASH_OMAHA_HAND_COMPLETED
                                           : ZRM_KTVPOKERLIB_CASH_HAND_COMPLETED,
                  CKtvVariant());
    else if (state.GetTableType() == 3)
        Broadcast(ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_BROADCAST, CKtvVariant());
    if (!IsSpectatingTable()) {
        CKtvVariant::VariantMap map;
        map["instance"] = std::make_shared<CKtvVariant>(GetTableInstance());
        map["hid"] = std::make_shared<CKtvVariant>(static_cast<unsigned long long>(state.GetHandID()));
        Broadcast(ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_CHANGED, CKtvVariant(std::move(map)));
    }
}

void CKtvPokerTableBase::UpdatePlayerContainersByCurrentState()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pState)
        return;
    for (size_t i = 0; i < m_vecPlayerContainers.size(); ++i)
        if (m_vecPlayerContainers[i])
            NotifySeatInItsOwnHold(*m_vecPlayerContainers[i], *pState, static_cast<int32_t>(i));
}

void CKtvPokerTableBase::NotifySeatInItsOwnHold(CKtvPokerTablePlayerContainer& seat, CKtvPokerDataTableState& state,
                                                int32_t nClientSeat)
{
    // The record is read, and the seat's texts made, before the lock: under it only the display objects are written.
    const CKtvPokerTablePlayerContainer::PlayerPtr spRecord = state.GetPlayerData(nClientSeat);
    // A seat with no display objects shows nothing of a record: no copy of it is made. The objects are bound under
    // the lock, so they are looked for once more under it before the seat is passed over.
    if (spRecord && !seat.GetCurrentObjectsSet()) {
        LockGameStage();
        const bool bShown = seat.GetCurrentObjectsSet() != nullptr;
        UnlockGameStage();
        if (!bShown)
            return;
    }
    CKtvPokerTablePlayerContainer::SSeatReading reading = CKtvPokerTablePlayerContainer::ReadSeat(spRecord);
    seat.PrepareReading(reading);
    LockGameStage();
    seat.RefreshFromReading(spRecord, reading);
    UnlockGameStage();
}

void CKtvPokerTableBase::ScheduleWinnings()
{
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    const uint64_t uGeneration = ++m_uWinningsGeneration;
    const CKtvVariant generation(static_cast<unsigned long long>(uGeneration));
    m_bWinningsPending = true;
    if (!pJuggler) {
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_WINNINGS_DUE, generation);
        return;
    }
    // The delayed call only posts: the winnings are paid on the message thread, under the module mutex.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    m_spWinningsDelay = pJuggler->DelayCall(
        [this, wpToken](const CKtvVariant& due) {
            wpToken.RunIfAlive([&] { PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_WINNINGS_DUE, due); });
        },
        m_nWinningsDelayMs, generation);
}

void CKtvPokerTableBase::CompletePendingWinnings()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        if (!m_bWinningsPending)
            return;
        m_bWinningsPending = false;
        ++m_uWinningsGeneration;
        m_spWinningsDelay.reset();
    }
    OnDistributeWinningsRequest();
}

void CKtvPokerTableBase::OnWinningsDue(const CKtvVariant& payload)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        if (!m_bWinningsPending || dbread::UInt64(&payload) != m_uWinningsGeneration)
            return;
        m_bWinningsPending = false;
        m_spWinningsDelay.reset();
    }
    OnDistributeWinningsRequest();
}


} // namespace ktvpokerlib
