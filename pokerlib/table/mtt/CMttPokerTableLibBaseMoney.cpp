// In the money and bounties at the tournament table: the money state and the bubble and coin-rain messages, the
// reactions to their settings with the release of their assets 5 s after both are off, and the bounties kept
// from the last "bounties" and applied again on every stage update, and the jackpot-bounty reveal.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"

namespace ktvpokerlib {

void CMttPokerTableLibBase::HandleMoneyStatus(const CKtvObject& message)
{
    CKtvVariant payload;
    if (IsSpectatingTable() || !message.GetParameter("payLoad", payload))
        return;
    m_bInTheMoney = dbread::Bool(dbread::Find(payload, "inthemoney"));
    m_bOnTheBubble = dbread::Bool(dbread::Find(payload, "onthebubble"));
    PostMoneyStatusAnimations();
}

void CMttPokerTableLibBase::PostMoneyStatusAnimations()
{
    const bool bBubble = m_settingsCache.GetMttItmBubbleEnabled();
    if (m_bInTheMoney) {
        if (bBubble)
            PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2, CKtvVariant());
        else if (m_settingsCache.GetMttItmCoinRainEnabled())
            PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START, CKtvVariant());
    } else if (m_bOnTheBubble && bBubble) {
        PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, CKtvVariant());
    }
}

void CMttPokerTableLibBase::HandleSettingsChanged(const CKtvVariant& payload)
{
    if (IsSpectatingTable() || !(m_bOnTheBubble || m_bInTheMoney))
        return;
    if (const CKtvVariant* pBubble = dbread::Find(payload, "mttITMBubbleAnimations")) {
        if (dbread::Bool(pBubble)) {
            CancelAssetUnload();
            if (m_bOnTheBubble)
                PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, CKtvVariant());
        } else {
            if (!m_settingsCache.GetMttItmCoinRainEnabled())
                ScheduleAssetUnload();
            PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE, CKtvVariant());
        }
        return;
    }
    if (const CKtvVariant* pCoins = dbread::Find(payload, "mttITMCoinRainAnimation")) {
        if (dbread::Bool(pCoins)) {
            CancelAssetUnload();
            if (m_bInTheMoney)
                PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START, CKtvVariant());
        } else {
            if (!m_settingsCache.GetMttItmBubbleEnabled())
                ScheduleAssetUnload();
            PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE, CKtvVariant());
        }
    }
}

void CMttPokerTableLibBase::OnBubbleFinished()
{
    if (m_bInTheMoney && m_settingsCache.GetMttItmCoinRainEnabled())
        ScheduleCoinRain();
}

void CMttPokerTableLibBase::ExecuteCoinRainAnimationDelayFunction()
{
    if (m_bInTheMoney && m_settingsCache.GetMttItmCoinRainEnabled())
        PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START, CKtvVariant());
}

void CMttPokerTableLibBase::UnloadItmBubbleAndCoinRainAssets()
{
    // The two animations come with the table widgets; their asset group is released here.
    if (m_strItmAssetsGroup.empty())
        return;
    if (libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager())
        pAssets->RemoveGroupResources(m_strItmAssetsGroup, false);
    ++m_nItmAssetReleases;
}

void CMttPokerTableLibBase::UnloadItmBubbleAndCoinRainAssetsDelayCall()
{
    CancelAssetUnload();
    if (!m_settingsCache.GetMttItmBubbleEnabled() && !m_settingsCache.GetMttItmCoinRainEnabled())
        UnloadItmBubbleAndCoinRainAssets();
}

void CMttPokerTableLibBase::HandleBountiesEvent(const CKtvVariant& payload)
{
    if (IsMttJpPkoTable()) {
        if (const CKtvVariant* pList = dbread::Find(payload, "mpko"))
            PostToMainStage(ZRM_KTVPOKERLIB_TABLE_VECTOR_UPDATE, *pList);
    } else if (const CKtvVariant* pList = dbread::Find(payload, "d")) {
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE, *pList);
    }
    m_varStoredBounties = payload;
    m_bBountiesKnown = !IsEmptyPayload(payload);
}

int32_t CMttPokerTableLibBase::UpdateBounties(const CKtvVariant& list)
{
    const int32_t nResult = CKtvPokerTableBase::UpdateBounties(list);
    NoteBountiesApplied(nResult);
    return nResult;
}

int32_t CMttPokerTableLibBase::UpdateJPPKOBounties(const CKtvVariant& list)
{
    const int32_t nResult = CKtvPokerTableBase::UpdateJPPKOBounties(list);
    NoteBountiesApplied(nResult);
    return nResult;
}

void CMttPokerTableLibBase::NoteBountiesApplied(int32_t nResult)
{
    // Stored bounties stay due until a seat took them: a list waiting for its seats, or one that matched no seat
    // yet, is applied again at the next stage update; a malformed one never is.
    m_bBountiesKnown = nResult > 0 || (nResult == 0 && m_nBountySeatsUpdated == 0);
}

void CMttPokerTableLibBase::HandleBountyReveal(const CKtvVariant& payload)
{
    const CKtvVariant* pEliminations = dbread::Find(payload, "eliminations");
    if (!pEliminations || dbread::String(dbread::Find(payload, "instance")) != GetTableInstance() ||
        !m_spParameters || dbread::UInt64(dbread::Find(payload, "tid")) != m_spParameters->m_uTableId)
        return;
    PostToMainStage(ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE, *pEliminations);
    if (!m_pHandHistoryTable)
        return;
    // A reveal follows its hand's end: once the next hand began, the finished hand is still the one it tells of.
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const uint64_t uHandId = m_uFinishedHandId != 0 ? m_uFinishedHandId : pState ? pState->GetHandID() : 0;
    m_pHandHistoryTable->AddBountyRevealMessage(uHandId, *pEliminations);
}

} // namespace ktvpokerlib
