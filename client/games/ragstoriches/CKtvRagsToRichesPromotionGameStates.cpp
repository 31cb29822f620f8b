// The rags-to-riches game's Idle with its tier and token checks, the play request (one without a pick to open a
// level, one with the pick), the states of a round, the round's finish with its own tier and the restore of an
// unfinished round.
#include <algorithm>

#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ketra_ragstoriches {

using namespace ktvpokerlib;

namespace {

CKtvVariant RequestMap()
{
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    return params;
}

} // namespace

bool CKtvRagsToRichesPromotionGame::SendPlay()
{
    const int nState = GetCurrentGameState();
    if (!m_pDataLogicProvider || !m_spTierSelector || (nState != STATE_IDLE && nState != eGameStatePick))
        return false;
    CKtvVariant params = RequestMap();
    params.AddToMap("gameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(RESTORE_STATE_PICK)));
    if (m_nSelectedItem >= 0) {
        params.AddToMap("target", CKtvVariant(m_nSelectedItem));
        params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(RESTORE_STATE_PLAY)));
    }
    ChangeGameState(STATE_PLAY_SENT);
    if (GetCurrentGameState() != STATE_PLAY_SENT)
        return false;
    const bool bSent = m_pDataLogicProvider->Play(params);
    if (!bSent)
        ChangeGameState(STATE_PLAY_FAILED);
    return bSent;
}

bool CKtvRagsToRichesPromotionGame::SendGameRoundFinish()
{
    // The round's tier is read before its data are cleared: afterwards the selector's tier would stand in for it.
    const int nTier = GetSelectedTier();
    if (m_pDataStorage)
        m_pDataStorage->ClearGameRoundData();
    if (!m_pDataLogicProvider || !m_spTierSelector)
        return false;
    CKtvVariant params = RequestMap();
    params.AddToMap("promogameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("tier", CKtvVariant(nTier));
    return m_pDataLogicProvider->GameRoundFinish(params);
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStateInit()
{
    m_nSelectedItem = -1;
    return m_nCurrentGameState == STATE_NONE;
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStateUnhandled(int nState)
{
    switch (nState) {
    case STATE_PLAY_SENT: return ChangeGameStatePlaySent();
    case STATE_PLAY_RECEIVED: return ChangeGameStatePlayReceived();
    case STATE_PLAY: return ChangeGameStatePlay();
    case eGameStatePick: return ChangeGameStatePick();
    case eGameStateLevelTransition: return ChangeGameStateLevelTransition();
    case eGameStateShowRoundResult: return ChangeGameStateShowRoundResult();
    default: return false;
    }
}

bool CKtvRagsToRichesPromotionGame::ReadHideInfoPopupSetting() const
{
    if (!m_pUserSettings)
        return false;
    CKtvVariant value;
    return m_pUserSettings->GetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value) &&
           value.GetType() == CKtvVariant::Type::BOOL && value.AsBool();
}

bool CKtvRagsToRichesPromotionGame::HasAnyTokens()
{
    if (!m_pStorage)
        return false;
    for (int t = 0; t < m_pStorage->GetTiersCount(); ++t)
        if (m_pStorage->GetAvailableTokensCount(t) > 0)
            return true;
    return false;
}

void CKtvRagsToRichesPromotionGame::ShowIdleControls()
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (!m_spTierSelector)
        return;
    m_spTierSelector->UpdateData(m_pDataStorage.get());
    m_spTierSelector->Enable(true);
    m_spTierSelector->Show(true);
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStateIdle()
{
    if (!Base::ChangeGameStateIdle())
        return false;
    if (m_pStorage && m_pStorage->IsBrokenGame()) {
        ClearInfobar();
        if (!m_spFullScreenMsgBox) {
            HandleBrokenGameState(); // nobody could answer a box: the round goes on at once
            return false;
        }
        m_spFullScreenMsgBox->ShowMsgBox(GetLocalizedText("ragstoriches.message.unfinishedRound"), 1,
                                         TKtvString<char>(),
                                         [this](int nButton, const CKtvVariant& data) {
                                             OnUnfinishedGameRoundMsgBoxResult(nButton, data);
                                         },
                                         nullptr);
        return false;
    }
    // A round starts from level 0 without a pick.
    m_nSelectedItem = -1;
    m_nCurrentLevel = 0;
    ClearInfobar();
    ShowIdleControls();
    if (!HasAnyTokens()) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->Enable(false);
        if (m_spInfobar)
            m_spInfobar->ShowWithAnimation("Appear", GetLocalizedText("ragstoriches.message.noMoreTokens"));
        return true;
    }
    // Only a tier the launch named starts a round by itself; without one the player chooses a tier.
    if (m_bStartupTierGiven && m_nInitialTier >= 0 && m_pStorage->GetAvailableTokensCount(m_nInitialTier) > 0) {
        if (m_nCurrentGameState == STATE_LOGIN_RECEIVED && !ReadHideInfoPopupSetting() && m_spInfoPopup) {
            ShowGameInfoPopup(true);
            return true;
        }
        PostToGameStage(ZRM_RAGSTORICHES_SEND_PLAY, CKtvVariant());
        m_nInitialTier = -1;
        return true;
    }
    if (m_spInfobar) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        m_spInfobar->ShowWithAnimation("Appear", GetLocalizedText("ragstoriches.message.noTierTokens"));
    }
    return true;
}

void CKtvRagsToRichesPromotionGame::OnUnfinishedGameRoundMsgBoxResult(int nResult, const CKtvVariant&)
{
    if (nResult == 0)
        HandleBrokenGameState();
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStatePlaySent()
{
    if (m_nCurrentGameState != STATE_IDLE && m_nCurrentGameState != eGameStatePick)
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        ShowLevelPickButtons(m_nCurrentLevel, false);
    }
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->Enable(false);
    }
    ArmResponseTimer(m_nServerResponseTimeoutMs);
    // A late answer is announced once, half-way to the response time-out.
    m_bDelayedTextArmed = m_pTimerObject != nullptr;
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(std::max(1, m_nServerResponseTimeoutMs / 2), false);
    return true;
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStatePlayReceived()
{
    const bool bRestore = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY_SENT && !bRestore)
        return false;
    ArmResponseTimer(0);
    m_bDelayedTextArmed = false;
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(0, false);
    ClearInfobar();
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->UpdateData(m_pDataStorage.get());
    }
    NotifyAppWithAvailableTokensChange();
    PostToGameStage(ZRM_RAGSTORICHES_PLAY_RESULT, CKtvVariant());
    return true;
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStatePlay()
{
    if (m_nCurrentGameState != STATE_PLAY_RECEIVED || !m_pStorage)
        return false;
    if (m_pStorage->GetSelectedTarget() < 0) {
        // The answer opened the level.
        PostToGameStage(ZRM_RAGSTORICHES_PICK, CKtvVariant());
        return true;
    }
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (_SLevelObjects_* pLevel = Level(m_nCurrentLevel)) {
            const std::vector<bool>& vecWins = m_pStorage->GetLastLevelPossibleWins();
            for (size_t i = 0; i < pLevel->vecItemResults.size(); ++i) {
                const bool bWin = i < vecWins.size() && vecWins[i];
                if (pLevel->vecItemResultIndicators[i])
                    pLevel->vecItemResultIndicators[i]->SetTexture(bWin ? m_pszIndicatorWinTexture
                                                                        : m_pszIndicatorLooseTexture);
                if (pLevel->vecItemResults[i])
                    pLevel->vecItemResults[i]->SetVisible(true);
            }
        }
    }
    const bool bGoesOn = m_pStorage->IsPlayActionAvailable() && !m_pStorage->IsGameRoundEndedOnServer();
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(bGoesOn || m_pStorage->IsSubRoundWon() ? 1 : std::max(1, m_nLossResultDelayMs),
                                 false);
    return true;
}

void CKtvRagsToRichesPromotionGame::OpenLevel(int nLevel)
{
    _SLevelObjects_* pLevel = Level(nLevel);
    if (!pLevel)
        return;
    pLevel->pContainer->SetVisible(true);
    ShowLevelPickButtons(nLevel, true);
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStatePick()
{
    const bool bRestore = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY && m_nCurrentGameState != eGameStateLevelTransition && !bRestore)
        return false;
    m_nSelectedItem = -1;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        OpenLevel(m_nCurrentLevel);
    }
    ResetIdleAnimationTimeout();
    SendSetRestoreState(RESTORE_STATE_PICK);
    return true;
}

void CKtvRagsToRichesPromotionGame::ResetIdleAnimationTimeout()
{
    _SLevelObjects_* pLevel = Level(m_nCurrentLevel);
    if (pLevel && pLevel->pIdleAnimationObject)
        pLevel->pIdleAnimationObject->SetTimer(std::max(1, m_nIdleAnimationRepeatTimeMs), false);
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStateLevelTransition()
{
    if (m_nCurrentGameState != STATE_PLAY)
        return false;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    _SLevelObjects_* pNext = Level(m_nCurrentLevel + 1);
    if (pNext && pNext->pAnimation) {
        pNext->pContainer->SetVisible(true);
        pNext->pAnimation->ShowFrame(0);
        pNext->pAnimation->Play(true);
        return true;
    }
    // Without an entry animation the next level opens at once; past the last picture the last one is reused.
    SetLevelObjectsInitialState(m_nCurrentLevel);
    if (pNext)
        ++m_nCurrentLevel;
    PostToGameStage(ZRM_RAGSTORICHES_PICK, CKtvVariant());
    return true;
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStateShowRoundResult()
{
    const bool bRestore = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY && !bRestore)
        return false;
    SendSetRestoreState(RESTORE_STATE_RESULT);
    // Without the round result view the round ends at once and the game returns to Idle.
    PostToGameStage(ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN, CKtvVariant());
    PostToGameStage(ZRM_RAGSTORICHES_NEW_ROUND, CKtvVariant());
    return true;
}

void CKtvRagsToRichesPromotionGame::HandleBrokenGameState()
{
    if (!m_pStorage || !m_pStorage->IsBrokenGame())
        return;
    const int nTier = m_pStorage->GetBrokenGameTier();
    m_pStorage->SetManualGameRoundTier(nTier);
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->SetActiveTier(nTier, false, false);
    }
    const int nLevels = m_pCurrentLevelObjects ? static_cast<int>(m_pCurrentLevelObjects->vecLevels.size()) : 0;
    m_nCurrentLevel = std::clamp(m_pStorage->GetReachedPrizePosition(), 0, std::max(0, nLevels - 1));
    const TKtvString<char> strState = m_pStorage->GetBrokenGameState();
    int nState = eGameStatePick;
    if (strState == RESTORE_STATE_PLAY) {
        RestoreBrokenStatePlay();
        nState = STATE_PLAY_RECEIVED;
    } else if (strState == RESTORE_STATE_RESULT) {
        RestoreBrokenStateResult();
        nState = eGameStateShowRoundResult;
    } else {
        RestoreBrokenStatePick();
    }
    ChangeGameState(nState);
    m_pStorage->ClearBrokenGameState();
    if (GetCurrentGameState() == STATE_LOGIN_RECEIVED)
        ChangeGameState(STATE_IDLE);
}

void CKtvRagsToRichesPromotionGame::RestoreBrokenStatePick()
{
    m_nSelectedItem = -1;
}

void CKtvRagsToRichesPromotionGame::RestoreBrokenStatePlay()
{
    m_nSelectedItem = m_pStorage ? m_pStorage->GetSelectedTarget() : -1;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    if (_SLevelObjects_* pLevel = Level(m_nCurrentLevel))
        pLevel->pContainer->SetVisible(true);
}

void CKtvRagsToRichesPromotionGame::RestoreBrokenStateResult()
{
    m_nSelectedItem = -1;
}

} // namespace ketra_ragstoriches
