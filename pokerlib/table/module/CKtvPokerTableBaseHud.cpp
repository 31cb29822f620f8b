// The table and the HUD statistics service: the HUD's game type of the table and the subscription to the table's
// statistics at each new hand, with the players' notes asked for.

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"

namespace ktvpokerlib {

namespace {

constexpr int32_t kCashTableType = 0;
constexpr int32_t kOmahaGameType = 1;
constexpr int32_t kPlainCashVariant = 0;
constexpr int32_t kLevelledCashVariant = 2;

} // namespace

IKtvPokerTableHUDService* CKtvPokerTableBase::FindHudService()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTableHUDService::IID, &pService)
               ? static_cast<IKtvPokerTableHUDService*>(pService)
               : nullptr;
}

CKtvPokerTableBase::Str CKtvPokerTableBase::GetHUDGameType()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pState || pState->GetTableType() != kCashTableType)
        return {};
    const bool bOmaha = pState->GetGameType() == kOmahaGameType;
    switch (pState->GetGameVariant()) {
    case kPlainCashVariant:
        return bOmaha ? "cashOmaha" : "cashTexas";
    case kLevelledCashVariant:
        return bOmaha ? "vortanCashOmaha" : "vortanCashTexas";
    default:
        return {};
    }
}

void CKtvPokerTableBase::HUDSubscribeToTable()
{
    if (!m_pHudService)
        return;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const CKtvPokerDataTableState::SeatPtr spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    if (!spHero || !spHero->IsInPlay() || m_pHudService->IsSubscribedToTable(m_uTableId))
        return;
    IKtvPokerTableHUDService::AliasList vecNames;
    for (int32_t nSeat = 0; nSeat < pState->GetPlayerStatesCount(); ++nSeat) {
        const CKtvPokerDataTableState::SeatPtr spSeat = pState->GetPlayerData(nSeat);
        if (!spSeat || !spSeat->IsInPlay())
            continue;
        if (Str strName = spSeat->GetScreenName(); !strName.empty())
            vecNames.push_back(std::move(strName));
    }
    if (!IsSpectatingTable() && !IsReplayerTable())
        m_pHudService->SubscribeToTable(m_uTableId, vecNames, GetHUDGameType());
    m_pHudService->RequestPlayersInfo(vecNames);
}

void CKtvPokerTableBase::OnNewHandPromotionsAndHud()
{
    // The new hand's notice is posted, so a drop in that very hand may have been handled before it: only a drop of
    // an earlier hand ends here.
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (m_uPrizeDropHandId != 0 && (!pState || pState->GetHandID() != m_uPrizeDropHandId)) {
        StopPrizeDropAnimation(CKtvVariant(true));
        m_uPrizeDropHandId = 0;
        m_nPrizeDropTier = -1;
    }
    HUDSubscribeToTable();
}

} // namespace ktvpokerlib
