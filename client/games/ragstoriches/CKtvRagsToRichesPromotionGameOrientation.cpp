// The rags-to-riches pictures rebuilt after an orientation change: what ran is stopped on the stage being left and
// started again, or shown in its final frames, on the new one.
#include <algorithm>

#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_ragstoriches {

using namespace ktvpokerlib;

// Stops what runs on the stage being left and notes, by state, what
// RebuildLevelsAfterOrientationChange needs to resume it: the reveal step, the opening animation's
// frame or whether the idle animation was playing.
void CKtvRagsToRichesPromotionGame::OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                               libzarn::IStage* pStage)
{
    Base::OnBeforeOrientationChangedGameStageObjects(eOrientation, pStage);
    if (!m_pCurrentLevelObjects || m_pCurrentLevelObjects->vecLevels.empty())
        return;
    // The state before the stage: the state changes take their stage locks in that order.
    const int nState = GetCurrentGameState();
    CKtvStageLock lock(pStage);
    if (nState == STATE_PLAY) {
        // The pending pointers belong to the old stage's objects, so they are turned into flags
        // and then cleared. This comes before the animations are stopped, so that a stop message
        // from them no longer matches a reveal step in OnAnimationStopped.
        m_bSelectedRevealInProgress = m_pPendingSelectedResult != nullptr;
        m_bWinRevealInProgress = m_pPendingWinReveal != nullptr;
        m_bLossRevealInProgress = m_pPendingLossReveal != nullptr;
        m_pPendingSelectedResult = m_pPendingWinReveal = m_pPendingLossReveal = nullptr;
        if (_SLevelObjects_* pLevel = Level(m_nCurrentLevel))
            for (size_t i = 0; i < pLevel->vecItemResults.size(); ++i) {
                // The animation and the result object are tested separately because either can be
                // missing for an item.
                if (libzarn::IAnimation* pAnimation = pLevel->vecItemResultAnimations[i]) {
                    pAnimation->Play(false);
                    pAnimation->ShowFrame(0);
                }
                if (pLevel->vecItemResults[i])
                    pLevel->vecItemResults[i]->SetVisible(false);
            }
    } else if (nState == eGameStateLevelTransition) {
        // Stays -1 if no level animation is found playing; the rebuild then starts from frame 0.
        m_nSavedLevelAnimationFrame = -1;
        for (int n = 0; n < LevelsCount(); ++n) {
            libzarn::IAnimation* pAnimation = Level(n)->pAnimation;
            if (!pAnimation || !pAnimation->IsPlaying())
                continue;
            pAnimation->Play(false);
            // Read before the jump to the last frame, which would overwrite it. With 30 frames
            // stopped at 12, 12 is saved, the old picture goes to frame 29 and the new stage
            // resumes at 12.
            m_nSavedLevelAnimationFrame = pAnimation->GetCurrentFrame();
            pAnimation->ShowFrame(std::max(0, pAnimation->GetFrameCount() - 1));
            // The level being opened replaces the one below it, so that one is reset as if the
            // animation had ended.
            if (n > 0)
                SetLevelObjectsInitialState(n - 1);
            break;
        }
    } else if (nState == eGameStatePick) {
        if (_SLevelObjects_* pLevel = Level(m_nCurrentLevel)) {
            if (pLevel->pIdleAnimationObject)
                pLevel->pIdleAnimationObject->SetTimer(0, false);
            // Has to be read before the animation is stopped, or it would come out false every
            // time.
            m_bIdleAnimationWasPlaying = pLevel->pIdleAnimation && pLevel->pIdleAnimation->IsPlaying();
            if (pLevel->pIdleAnimation) {
                pLevel->pIdleAnimation->Play(false);
                pLevel->pIdleAnimation->ShowFrame(0);
            }
            ShowLevelPickButtons(m_nCurrentLevel, false);
        }
    }
}

void CKtvRagsToRichesPromotionGame::OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                         libzarn::IStage* pStage)
{
    Base::OnOrientationChangedGameStageObjects(eOrientation, pStage);
    if (!pStage)
        return;
    // Has to come before the rebuild, which works through the current level objects and would
    // otherwise act on the stage being left.
    AssignGameStageDisplayObjects(pStage);
    const int nState = GetCurrentGameState();
    bool bRestartCountdown = false;
    {
        CKtvStageLock lock(pStage);
        bRestartCountdown = RebuildLevelsAfterOrientationChange(nState);
    }
    // Both follow-ups wait until the block above has released the stage lock.
    if (bRestartCountdown)
        ResetIdleAnimationTimeout();
    ContinueDueReveal();
}

bool CKtvRagsToRichesPromotionGame::RebuildLevelsAfterOrientationChange(int nState)
{
    // Every level is first brought to its hidden starting state, so the code below only has to add
    // what the current state shows.
    for (int n = 0; n < LevelsCount(); ++n) {
        SetLevelObjectsInitialState(n);
        ShowLevelPickButtons(n, false);
    }
    _SLevelObjects_* pLevel = Level(m_nCurrentLevel);
    if (!pLevel)
        return false;
    // The last frame is the fully opened picture: frame 29 of 30. The lower bound keeps an
    // animation without frames at 0 instead of -1.
    if (pLevel->pAnimation)
        pLevel->pAnimation->ShowFrame(std::max(0, pLevel->pAnimation->GetFrameCount() - 1));
    pLevel->pContainer->SetVisible(true);
    switch (nState) {
    case STATE_PLAY_SENT:
        if (m_nSelectedItem >= 0 && static_cast<size_t>(m_nSelectedItem) < pLevel->vecItemHighlights.size() &&
            pLevel->vecItemHighlights[static_cast<size_t>(m_nSelectedItem)])
            pLevel->vecItemHighlights[static_cast<size_t>(m_nSelectedItem)]->SetVisible(true);
        break;
    case STATE_PLAY:
        if (m_bSelectedRevealInProgress) {
            // False means nothing was started, so no stop message will come to carry the reveal
            // on. The flag lets ContinueDueReveal do it after the lock is gone.
            m_bRevealDue = !StartSelectedItemResultAnimation(true);
        } else if (m_bWinRevealInProgress) {
            // Steps that were already over are put back in their final frames without animation,
            // and only the interrupted step is played again from its start.
            StartSelectedItemResultAnimation(false);
            StartWinItemsResultAnimations(true);
        } else if (m_bLossRevealInProgress) {
            StartSelectedItemResultAnimation(false);
            RevealItems(true, false, nullptr);
            StartLooseItemsResultAnimations(true);
        } else {
            // Between the reveal and its next step (the loss delay): the level's results stay in view.
            ShowWholeLevelResult();
        }
        // The flags are used up here, so a later rebuild does not replay this step.
        m_bSelectedRevealInProgress = m_bWinRevealInProgress = m_bLossRevealInProgress = false;
        break;
    case eGameStatePick:
        ShowLevelPickButtons(m_nCurrentLevel, true);
        // True asks for a fresh countdown. An idle animation that was running is restarted
        // instead, and its own end sets the countdown going.
        if (!m_bIdleAnimationWasPlaying || !pLevel->pIdleAnimation)
            return true;
        pLevel->pIdleAnimation->ShowFrame(0);
        pLevel->pIdleAnimation->Play(true);
        break;
    case eGameStateLevelTransition:
        // The reached prize position serves as the index of the level being opened. If the current
        // level is 1 and the position 2, level 1 stays visible in its last frame while level 2
        // continues opening; m_nCurrentLevel moves to 2 only when that animation stops.
        if (_SLevelObjects_* pReached = Level(m_pStorage ? m_pStorage->GetReachedPrizePosition() : -1)) {
            SetLevelObjectsInitialState(m_pStorage->GetReachedPrizePosition());
            if (pReached->pAnimation) {
                pReached->pAnimation->ShowFrame(std::max(0, m_nSavedLevelAnimationFrame));
                pReached->pAnimation->Play(true);
            }
            pReached->pContainer->SetVisible(true);
        }
        break;
    default: break;
    }
    return false;
}

} // namespace ketra_ragstoriches
