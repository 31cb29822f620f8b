// The penalty game's Idle with its boxes, zones and goal scene, the play request, the request and answer states of
// a kick, the round's finish with the round's own tier, and the restore of an unfinished round.
#include <cstdlib>

#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"
#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/penalty/CKtvPenaltyPromotionGame.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ketra_penalty {

using namespace ktvpokerlib;

namespace {

// The variant is turned into a map first, because the callers fill it with AddToMap.
CKtvVariant RequestMap()
{
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    return params;
}

} // namespace

// Returns true only if the request was handed over. The zone has to be chosen beforehand, as -1
// means none.
bool CKtvPenaltyPromotionGame::SendPlay()
{
    // A kick is requested from Idle only: a start pressed in any other state sends nothing.
    if (!m_pDataLogicProvider || !m_spTierSelector || m_nSelectedKickZone < 0 || GetCurrentGameState() != STATE_IDLE)
        return false;
    CKtvVariant params = RequestMap();
    params.AddToMap("gameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    params.AddToMap("target", CKtvVariant(m_nSelectedKickZone));
    params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(RESTORE_STATE_PLAY)));
    // The state changes before the request goes out, so an answer arriving during Play() already
    // finds STATE_PLAY_SENT, which PlayReceived demands. If the change is refused, nothing is
    // sent.
    ChangeGameState(STATE_PLAY_SENT);
    if (GetCurrentGameState() != STATE_PLAY_SENT)
        return false;
    const bool bSent = m_pDataLogicProvider->Play(params);
    if (!bSent)
        ChangeGameState(STATE_PLAY_FAILED);
    return bSent;
}

bool CKtvPenaltyPromotionGame::SendGameRoundFinish()
{
    // The round's tier is read before its data are cleared: afterwards the selector's tier would stand in for it.
    const int nTier = GetSelectedTier();
    // The local round is dropped even when the request below cannot be sent.
    if (m_pDataStorage)
        m_pDataStorage->ClearGameRoundData();
    // Forgets the position last stored, so the next round reports its own even if the number is
    // the same.
    m_nIdleRestoreSentPosition = -1;
    if (!m_pDataLogicProvider || !m_spTierSelector)
        return false;
    CKtvVariant params = RequestMap();
    params.AddToMap("promogameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("tier", CKtvVariant(nTier));
    return m_pDataLogicProvider->GameRoundFinish(params);
}

bool CKtvPenaltyPromotionGame::ChangeGameStateInit()
{
    // No zone is chosen at the start, and until one is, SendPlay refuses and Idle keeps the start
    // button hidden.
    m_nSelectedKickZone = -1;
    return Base::ChangeGameStateInit();
}

// The handlers run while m_nCurrentGameState still holds the state being left; PlaySent and
// PlayReceived check it to see where they come from. Returning false refuses the change.
bool CKtvPenaltyPromotionGame::ChangeGameStateUnhandled(int nState)
{
    switch (nState) {
    case STATE_PLAY_SENT: return ChangeGamePromoStatePlaySent();
    case STATE_PLAY_RECEIVED: return ChangeGamePromoStatePlayReceived();
    case STATE_PLAY: return ChangeGamePromoStatePlay();
    case eGameStateShowWin: return ChangeGamePromoStateShowWin();
    case eGameStateShowWinMainPrize: return ChangeGamePromoStateShowWinMainPrize();
    default: return false;
    }
}

bool CKtvPenaltyPromotionGame::ReadHideInfoPopupSetting() const
{
    // Missing settings, a failed read and a value that is not a BOOL all count as not hidden, so
    // the popup is shown.
    if (!m_pUserSettings)
        return false;
    CKtvVariant value;
    return m_pUserSettings->GetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value) &&
           value.GetType() == CKtvVariant::Type::BOOL && value.AsBool();
}

// Besides the normal way in, this runs again after each zone click and after a rotation, so every
// step has to bear repeating. It refuses the state when no tier can be played or when an
// unfinished round must be settled first.
bool CKtvPenaltyPromotionGame::ChangeGameStateIdle()
{
    if (!Base::ChangeGameStateIdle() || !ShowIdleControls())
        return false;
    if (m_pStorage && m_pStorage->IsBrokenGame()) {
        ClearInfobar();
        if (m_spFullScreenMsgBox)
            m_spFullScreenMsgBox->ShowMsgBox(GetLocalizedText("message.unfinishedRound"), 1, TKtvString<char>(),
                                             [this](int nButton, const CKtvVariant& data) {
                                                 OnMsgBoxUnfinishedGameRoundResult(nButton, data);
                                             },
                                             nullptr);
        {
            CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
            // A round broken off during a kick shows that kick again, so the picture must be the
            // one before it: reached position 3 prepares 2 for a play restore and 3 otherwise.
            const bool bPlay = m_pStorage->GetBrokenGameState() == RESTORE_STATE_PLAY;
            if (m_spBackground)
                m_spBackground->PrepareBackgroundReplacement(m_pStorage->GetBrokenGameTier(),
                                                             m_pStorage->GetReachedPrizePosition() - (bPlay ? 1 : 0));
        }
        if (!m_spFullScreenMsgBox)
            HandleBrokenGameState(); // nobody could answer a box: the round goes on at once
        // Idle is refused on purpose: the restore goes through PlayReceived, which accepts an
        // unfinished round only while m_nCurrentGameState is still STATE_LOGIN_RECEIVED.
        return false;
    }
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        // Shown only with a zone chosen, the same condition SendPlay sets.
        if (m_pStartButton)
            m_pStartButton->SetVisible(m_nSelectedKickZone >= 0);
        ShowInfoBarTextLangId(m_nSelectedKickZone >= 0 ? "penalty.message.status_startgameround"
                                                       : "penalty.message.kickinfo",
                              0, false);
        if (m_spPrizeLadder) {
            m_spPrizeLadder->RefreshData();
            if (!m_pStorage || !m_pStorage->IsPlayActionAvailable())
                m_spPrizeLadder->ClearItemsProgress();
            m_spPrizeLadder->Show(true);
        }
        // m_nCurrentGameState is still the previous state here, so the popup opens only when Idle
        // follows the login, not when a zone click enters Idle again.
        if (m_nCurrentGameState == STATE_LOGIN_RECEIVED && !ReadHideInfoPopupSetting())
            ShowGameInfoPopup(true);
    }
    // Called after the layout stage's lock has been released, as it locks the game stage itself.
    ShowIdleGoalScene();
    PlayAmbientSound(m_pStorage ? m_pStorage->GetWonPrizePosition() : 0, false);
    SendIdleRestoreStateOnce();
    return true;
}

// Returns false only when the player has no tier to play and no unfinished round; the message box,
// or its handler called directly when there is no box, then takes over.
bool CKtvPenaltyPromotionGame::ShowIdleControls()
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (!m_spTierSelector)
        return true;
    m_spTierSelector->UpdateData(m_pDataStorage.get());
    const bool bBroken = m_pStorage && m_pStorage->IsBrokenGame();
    // An unfinished round is let through without an active tier, because HandleBrokenGameState
    // sets the tier from the stored round.
    if (m_spTierSelector->GetActiveTier() < 0 && !bBroken) {
        if (m_spFullScreenMsgBox)
            m_spFullScreenMsgBox->ShowMsgBox(GetLocalizedText(m_strNoMoreTokensTextId), 1, TKtvString<char>(),
                                             [this](int nButton, const CKtvVariant& data) {
                                                 OnMsgBoxNoMoreAvailableTokensResult(nButton, data);
                                             },
                                             nullptr);
        else
            OnMsgBoxNoMoreAvailableTokensResult(0, CKtvVariant());
        return false;
    }
    // The tier can be changed only between rounds: once a prize position is won, or while a round
    // waits to be restored, the selector is locked.
    m_spTierSelector->Enable(!bBroken && (!m_pStorage || m_pStorage->GetWonPrizePosition() == 0));
    m_spTierSelector->Show(true);
    if (m_spInfobar)
        m_spInfobar->Show(true);
    return true;
}

void CKtvPenaltyPromotionGame::ShowIdleGoalScene()
{
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageObjects;
    if (!pSet)
        return;
    if (CSpineAnimation* pGoalie = pSet->pGoalie) {
        // With a zone chosen the goalie ends up standing still on frame 0; without one, a random
        // idle animation starts below.
        if (m_nSelectedKickZone < 0 || pGoalie->IsPlaying())
            pGoalie->Play(false);
        pGoalie->ShowFrame(0);
        const size_t nIdle = dbread::VectorSize(&m_varGoalieIdleAnimations);
        // The check for an empty list also protects the modulo from a zero divisor. An entry that
        // is not a string starts nothing and leaves the goalie on frame 0.
        if (m_nSelectedKickZone < 0 && nIdle > 0) {
            const CKtvVariant* pId = dbread::At(m_varGoalieIdleAnimations, static_cast<size_t>(std::rand()) % nIdle);
            if (pId && pId->GetType() == CKtvVariant::Type::STRING) {
                m_strGoalieAnimationId = pId->AsString();
                pGoalie->StartSpineAnimation(m_strGoalieAnimationId, true);
            }
        }
        pGoalie->SetVisible(true);
    }
    for (libzarn::IDisplayObject* pButton : pSet->vecKickButtons)
        pButton->SetVisible(true);
    // Marks are indexed like the zones, so the value -1 matches none and hides them all.
    for (size_t i = 0; i < pSet->vecSelectedMarks.size(); ++i)
        pSet->vecSelectedMarks[i]->SetVisible(static_cast<int>(i) == m_nSelectedKickZone);
    // Without a play action available the picture goes back to position 0 of the selected tier;
    // otherwise the one already reached stays.
    if (m_spBackground && (!m_pStorage || !m_pStorage->IsPlayActionAvailable()))
        m_spBackground->SetBackground(GetSelectedTier(), 0, false);
    // Brings the ball back from wherever the last kick left it.
    if (pSet->pBall)
        pSet->pBall->ShowFrame(0);
    if (pSet->pScene)
        pSet->pScene->SetVisible(true);
}

void CKtvPenaltyPromotionGame::SendIdleRestoreStateOnce()
{
    if (!m_pStorage || !m_pStorage->IsPlayActionAvailable()) {
        // Outside a running round the memory is reset, so the next position reached is sent
        // whatever its number.
        m_nIdleRestoreSentPosition = -1;
        return;
    }
    // Each zone click re-enters Idle: the position reached is stored on the server once.
    const int nReached = m_pStorage->GetReachedPrizePosition();
    if (nReached == m_nIdleRestoreSentPosition)
        return;
    // Remembered only after a successful send, so a failed one is tried again on the next entry
    // into Idle. After position 2 is stored, more zone clicks send nothing until 3 is reached.
    if (SendSetRestoreState(RESTORE_STATE_IDLE))
        m_nIdleRestoreSentPosition = nReached;
}

bool CKtvPenaltyPromotionGame::ChangeGamePromoStatePlaySent()
{
    // Only a kick from Idle may wait for an answer, which rules out a second request while one is
    // open.
    if (m_nCurrentGameState != STATE_IDLE)
        return false;
    ShowInfoBarTextLangId("penalty.message.waitingPlayResponse", 0, false);
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        // Only the buttons are hidden; the marks are left alone, so the chosen zone stays visible
        // during the wait.
        if (m_pCurrentGameStageObjects)
            for (libzarn::IDisplayObject* pButton : m_pCurrentGameStageObjects->vecKickButtons)
                pButton->SetVisible(false);
    }
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_pStartButton)
            m_pStartButton->SetVisible(false);
        if (m_spTierSelector)
            m_spTierSelector->Enable(false);
    }
    // Limits the wait for the answer; PlayReceived calls this with 0 once the answer is there.
    ArmResponseTimer(m_nServerResponseTimeoutMs);
    return true;
}

bool CKtvPenaltyPromotionGame::ChangeGamePromoStatePlayReceived()
{
    // There are two ways in: the answer to a sent kick, or the restore of an unfinished round
    // straight after login, when no request was made.
    const bool bRestore = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY_SENT && !bRestore)
        return false;
    ArmResponseTimer(0);
    ClearInfobar();
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->UpdateData(m_pDataStorage.get());
    }
    PlayGameSound("ketra_penalty_whistle", false, 0, 1.0f, false);
    // The kick goes on by time, not by the end of the sound: when the timer fires, its message
    // leads to OnKickTimer.
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(m_nWhistleSoundLengthMs, false);
    // For a won kick in a round that continues, the next picture is prepared now, ahead of the win
    // show.
    if (m_pStorage && m_pStorage->GetWonPrizePosition() > 0 && !m_pStorage->IsGameRoundEndedOnServer() && m_spBackground) {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        m_spBackground->PrepareBackgroundReplacement(m_pStorage->GetGameRoundTier(), m_pStorage->GetWonPrizePosition());
    }
    NotifyAppWithAvailableTokensChange();
    return true;
}

void CKtvPenaltyPromotionGame::HandleBrokenGameState()
{
    // The guard also makes a second call harmless, since both branches below clear the broken
    // state.
    if (!m_pStorage || !m_pStorage->IsBrokenGame())
        return;
    const int nTier = m_pStorage->GetBrokenGameTier();
    m_pStorage->SetManualGameRoundTier(nTier);
    // The stored zone matters for the play restore only; RestoreBrokenStateIdle sets it back to
    // -1.
    m_nSelectedKickZone = m_pStorage->GetSelectedTarget();
    const bool bPlay = m_pStorage->GetBrokenGameState() == RESTORE_STATE_PLAY;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->SetActiveTier(nTier, false, false);
        if (m_spPrizeLadder) {
            m_spPrizeLadder->RefreshData();
            m_spPrizeLadder->ClearItemsProgress();
            m_spPrizeLadder->Show(true);
            // A won kick that is about to be shown again must not be counted yet: position 3
            // restores the ladder to 2 for a play restore, but to 3 when the round stopped in
            // Idle. Position 0 leaves the ladder cleared.
            const int nPosition =
                m_pStorage->GetWonPrizePosition() - (m_pStorage->IsSubRoundWon() && bPlay ? 1 : 0);
            if (nPosition > 0)
                m_spPrizeLadder->RestorePrizeTableProgress(nPosition);
        }
    }
    if (bPlay) {
        RestoreBrokenStatePlay();
        // PlayReceived takes the restore only while the storage still holds the unfinished round.
        ChangeGameState(STATE_PLAY_RECEIVED);
        m_pStorage->ClearBrokenGameState();
    } else {
        RestoreBrokenStateIdle();
        // Cleared after the restore has read the broken tier but before Idle is entered, as
        // ChangeGameStateIdle would otherwise find the unfinished round and ask about it again.
        m_pStorage->ClearBrokenGameState();
        ChangeGameState(STATE_IDLE);
    }
    PlayAmbientSound(m_pStorage->GetWonPrizePosition(), false);
}

void CKtvPenaltyPromotionGame::RestoreBrokenStateIdle()
{
    // The round stopped between kicks, so the player chooses a new zone.
    m_nSelectedKickZone = -1;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    if (m_spBackground && m_pStorage)
        m_spBackground->SetBackground(m_pStorage->GetBrokenGameTier(), m_pStorage->GetReachedPrizePosition(), false);
}

void CKtvPenaltyPromotionGame::RestoreBrokenStatePlay()
{
    if (!m_pStorage || !m_pStorage->IsBrokenGame())
        return;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        // The last kick is replayed, so the picture is the one before it: reached position 3 shows
        // 2.
        if (m_spBackground)
            m_spBackground->SetBackground(m_pStorage->GetBrokenGameTier(), m_pStorage->GetReachedPrizePosition() - 1,
                                          false);
        if (__SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageObjects) {
            if (pSet->pGoalie) {
                pSet->pGoalie->Play(false);
                pSet->pGoalie->ShowFrame(0);
                pSet->pGoalie->SetVisible(true);
            }
            // The kick has already been decided on the server, so no other zone may be picked.
            for (libzarn::IDisplayObject* pButton : pSet->vecKickButtons)
                pButton->SetVisible(false);
            for (size_t i = 0; i < pSet->vecSelectedMarks.size(); ++i)
                pSet->vecSelectedMarks[i]->SetVisible(static_cast<int>(i) == m_nSelectedKickZone);
            if (pSet->pBall)
                pSet->pBall->ShowFrame(0);
            if (pSet->pScene)
                pSet->pScene->SetVisible(true);
        }
    }
    // A stored target outside 0 to KICK_ZONES - 1 falls back to zone 0, so the replayed kick has a
    // valid zone.
    if (m_nSelectedKickZone < 0 || m_nSelectedKickZone >= KICK_ZONES)
        m_nSelectedKickZone = 0;
}

} // namespace ketra_penalty
