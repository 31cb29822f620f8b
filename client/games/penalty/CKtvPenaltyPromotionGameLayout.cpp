// The penalty game's placement on a resized stage (the goal group, the 3D scene's field of view, the background)
// and what it keeps across an orientation change.
#include <algorithm>
#include <cmath>

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/penalty/CKtvPenaltyPromotionGame.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_penalty {

using namespace ktvpokerlib;

namespace {

// Integer division rounded down, for widths below the designed one.
int FloorHalf(int n)
{
    // Plain n / 2 rounds toward zero, so a negative odd width needs its own branch: -3 gives -((3
    // + 1) / 2) = -2 where -3 / 2 would give -1, and -4 still gives -2.
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

// Gives the position as a fraction of the last frame index: frame 30 of 61 is 30 / 60 = 0.5. A
// null animation or one with fewer than two frames gives 0, which also keeps the division away
// from zero.
float Progress(libzarn::IAnimation* pAnimation)
{
    const int nFrames = pAnimation ? pAnimation->GetFrameCount() : 0;
    return nFrames > 1 ? float(pAnimation->GetCurrentFrame()) / float(nFrames - 1) : 0.0f;
}

// Takes a fraction rather than a frame number, so the position carries over to an animation with
// another frame count: 0.5 of 40 frames resumes at frame 20.
void ResumeAt(libzarn::IAnimation* pAnimation, float fProgress)
{
    if (!pAnimation)
        return;
    pAnimation->ShowFrame(static_cast<int>(float(pAnimation->GetFrameCount()) * fProgress));
    pAnimation->Play(true);
}

} // namespace

// Linear in the height: 0 on the tallest stage, 1 at the designed height. With 1000 designed and
// 1400 tallest, a height of 1100 gives 300 / 400 = 0.75. The result is not clamped, so a stage
// below the designed height goes above 1 and one above the tallest goes below 0.
float CKtvPenaltyPromotionGame::HeightFactor(int nHeight, int nDesignedHeight, int nTallestHeight)
{
    // Without a range between the two heights there is nothing to interpolate and the division
    // below would have no valid divisor.
    if (nTallestHeight <= nDesignedHeight)
        return 0.0f;
    return float(nTallestHeight - nHeight) / float(nTallestHeight - nDesignedHeight);
}

int CKtvPenaltyPromotionGame::GroupY(int nHeight, int nTallestHeight, int nOffset, float fFactor)
{
    return static_cast<int>(std::trunc(float(nHeight / 2 - nTallestHeight / 2) * 0.5f)) -
           static_cast<int>(std::trunc(float(nOffset) * fFactor));
}

// Runs opposite to the factor: 0 gives the widest view and 1 the narrowest. With 30 and 50
// degrees, a factor of 0.25 gives 50 - 20 * 0.25 = 45.
float CKtvPenaltyPromotionGame::FieldOfView(float fMinFov, float fMaxFov, float fFactor)
{
    return fMaxFov - (fMaxFov - fMinFov) * fFactor;
}

void CKtvPenaltyPromotionGame::RefreshGameStageObjectsPositions(float fScale)
{
    Base::RefreshGameStageObjectsPositions(fScale);
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    if (!pStage)
        return;
    const bool bPortrait = m_eDeviceOrientation == ORIENTATION_PORTRAIT;
    const int nWidth = pStage->GetWidth();
    const int nHeight = pStage->GetHeight();
    const SLayoutSize& layout = bPortrait ? m_layoutPortrait : m_layoutLandscape;
    const int nDesignedWidth = bPortrait ? layout.nShort : layout.nLong;
    float fFactor = 0.0f;
    float fFovFactor = 0.0f;
    int nY = 0;
    if (bPortrait) {
        // Portrait uses two separate factors: the height alone moves the group, while the field of
        // view follows the aspect ratio.
        fFactor = HeightFactor(nHeight, layout.nLong, layout.nMaxLong);
        nY = static_cast<int>(std::trunc(float(m_anBackgroundYOffset[0]) * fFactor));
        // With ratios from 1.5 to 2.0, a stage of 1000 by 1750 has the aspect 1.75 and the factor
        // 0.25 / 0.5 = 0.5. The clamp keeps the view between its designed limits for stages
        // outside that range, and an empty range leaves the factor at 0, the widest view.
        const float fSpan = m_fMaxAspectRatioPortrait - m_fMinAspectRatioPortrait;
        const float fAspect = nWidth > 0 ? float(nHeight) / float(nWidth) : 0.0f;
        fFovFactor = fSpan > 0.0f ? std::clamp((m_fMaxAspectRatioPortrait - fAspect) / fSpan, 0.0f, 1.0f) : 0.0f;
    } else {
        // In landscape the one height factor drives both the group's Y and the field of view.
        fFactor = HeightFactor(nHeight, layout.nShort, layout.nMaxShort);
        nY = GroupY(nHeight, layout.nMaxShort, m_anBackgroundYOffset[1], fFactor);
        fFovFactor = fFactor;
    }
    // The scene and the background never get wider than the design; a narrower stage narrows them.
    const int nLimitedWidth = std::min(nWidth, nDesignedWidth);
    CKtvStageLock lock(pStage);
    // Centres the designed width on the stage. On a stage 801 wide with 1000 designed, X is
    // FloorHalf(-199) = -100, so the group hangs over both edges about equally.
    if (m_pGameGroup)
        m_pGameGroup->SetPos(FloorHalf(nWidth - nDesignedWidth), nY);
    const __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageObjects;
    if (pSet && pSet->pScene && pSet->HasNet()) {
        // Index 0 is portrait and 1 landscape, the same order as in m_anBackgroundYOffset.
        const int i = bPortrait ? 0 : 1;
        pSet->pScene->SetSize(nLimitedWidth, nHeight);
        pSet->pScene->SetFOVDegrees(FieldOfView(m_afDesignedMinFov[i], m_afDesignedMaxFov[i], fFovFactor));
    }
    if (m_spBackground)
        m_spBackground->OnStageResizedNotify(true, nLimitedWidth / 2, m_pGameGroup ? nY : 0);
}

void CKtvPenaltyPromotionGame::RefreshAuxNonLayoutStageObjectsPositions(float fScale)
{
    Base::RefreshAuxNonLayoutStageObjectsPositions(fScale);
    libzarn::CStage* pStage = GetActiveAuxStageByCurrentOrientation();
    if (!pStage || !m_pCurrentAuxStageObjects)
        return;
    CKtvStageLock lock(pStage);
    for (libzarn::IDisplayObject* p : {m_pCurrentAuxStageObjects->pRaysImage, m_pCurrentAuxStageObjects->pGoalPlate})
        if (p)
            p->SetPos(pStage->GetWidth() / 2, pStage->GetHeight() / 2);
}

void CKtvPenaltyPromotionGame::OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                          libzarn::IStage* pStage)
{
    Base::OnBeforeOrientationChangedGameStageObjects(eOrientation, pStage);
    // Stays set until OnOrientationChangedAuxStageObjects clears it. Meanwhile OnBackgroundReady
    // will not take a win show back to Idle, although the container is hidden during the change.
    m_bOrientationChanging = true;
    const int nState = GetCurrentGameState();
    if (__SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageObjects) {
        if (pSet->pGoalie && (nState == STATE_PLAY || nState == STATE_IDLE)) {
            // The frame is kept only for a running kick, which
            // OnOrientationChangedGameStageObjects continues from there. An idle goalie needs
            // none, since Idle is entered again after the change.
            if (nState == STATE_PLAY)
                m_nGoalieFrame = pSet->pGoalie->GetCurrentFrame();
            pSet->pGoalie->Play(false);
        }
        if (nState == STATE_PLAY && pSet->pBall)
            pSet->pBall->Play(false);
        for (libzarn::IDisplayObject* p : pSet->vecKickButtons)
            p->SetVisible(false);
        for (libzarn::IDisplayObject* p : pSet->vecSelectedMarks)
            p->SetVisible(false);
    }
    // Remembered because the button is looked up anew on the other layout stage and then has to
    // get the same visibility.
    m_bStartButtonWasVisible = m_pStartButton && m_pStartButton->GetVisible();
}

void CKtvPenaltyPromotionGame::OnBeforeOrientationChangedAuxStageObjects(eDeviceOrientation eOrientation,
                                                                         libzarn::IStage* pStage)
{
    Base::OnBeforeOrientationChangedAuxStageObjects(eOrientation, pStage);
    __SAuxStageDisplayObjectsSet__* pAux = m_pCurrentAuxStageObjects;
    // Cleared before the early return, so a value left from an earlier rotation cannot make the
    // new stage resume a show that was not running.
    m_bWinShowWasPlaying = false;
    if (GetCurrentGameState() != eGameStateShowWin || !pAux || !pAux->pFadeAnimation ||
        !pAux->pFadeAnimation->IsPlaying())
        return;
    m_bWinShowWasPlaying = true;
    // Both fractions are read before the animations are stopped, and ResumeAt uses them on the
    // other stage's animations.
    m_fFadeProgress = Progress(pAux->pFadeAnimation);
    m_fGoalProgress = Progress(pAux->pGoalAnimation);
    for (libzarn::IAnimation* p : {pAux->pFadeAnimation, pAux->pGoalAnimation, pAux->pRaysAnimation})
        if (p)
            p->Play(false);
    if (pAux->pContainer)
        pAux->pContainer->SetVisible(false);
}

void CKtvPenaltyPromotionGame::OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                    libzarn::IStage* pStage)
{
    Base::OnOrientationChangedGameStageObjects(eOrientation, pStage);
    AssignGameStageDisplayObjects(pStage);
    // Read only after the assignment above, so that the code below works on the set belonging to
    // the new stage.
    __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageObjects;
    if (!pSet)
        return;
    const int nState = GetCurrentGameState();
    if (nState == STATE_PLAY) {
        if (pSet->pGoalie && !m_strGoalieAnimationId.empty()) {
            // The animation is started first and moved to the saved frame afterwards, so the
            // goalie goes on with the dive instead of beginning it again.
            pSet->pGoalie->StartSpineAnimation(m_strGoalieAnimationId, false);
            pSet->pGoalie->ShowFrame(m_nGoalieFrame);
        }
        if (pSet->pBall && m_nLastKickZone >= 0) {
            // The tween tables are indexed by zone, then by orientation: a missed kick at zone 2
            // in landscape takes m_varBallLooseTweens[2][1]. If the entry is absent or not a
            // vector, the ball keeps the tweens it has.
            const bool bGoal = m_pStorage && m_pStorage->GetWonPrizePosition() > 0;
            const CKtvVariant* pZone =
                dbread::At(bGoal ? m_varBallWinTweens : m_varBallLooseTweens, static_cast<size_t>(m_nLastKickZone));
            const CKtvVariant* pDef =
                pZone ? dbread::At(*pZone, eOrientation == ORIENTATION_PORTRAIT ? 0 : 1)
                      : nullptr;
            if (dbread::IsVector(pDef))
                pSet->pBall->ReplaceTweensFromDef(pDef->AsVector());
            // The flight is not replayed: the ball goes to its last frame and is then played, so
            // that the animation can still run to its end. The max turns an empty animation's -1
            // into 0.
            pSet->pBall->ShowFrame(std::max(0, pSet->pBall->GetFrameCount() - 1));
            pSet->pBall->Play(true);
        }
    } else if (nState == STATE_PLAY_RECEIVED) {
        // The answer is in but the ball has not been kicked, so the goal is shown as before the
        // shot: ball on its first frame and only the chosen zone marked.
        if (pSet->pGoalie)
            pSet->pGoalie->SetVisible(true);
        if (pSet->pBall)
            pSet->pBall->ShowFrame(0);
        for (size_t i = 0; i < pSet->vecSelectedMarks.size(); ++i)
            pSet->vecSelectedMarks[i]->SetVisible(static_cast<int>(i) == m_nSelectedKickZone);
    }
    if (pSet->pScene)
        pSet->pScene->SetVisible(true);
}

void CKtvPenaltyPromotionGame::OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                      libzarn::IStage* pStage)
{
    Base::OnOrientationChangedLayoutStageObjects(eOrientation, pStage);
    // Without a stage the earlier button pointer is kept.
    if (pStage)
        m_pStartButton = pStage->GetDisplayObject("penaltyButtonStart");
    if (m_pStartButton)
        m_pStartButton->SetVisible(m_bStartButtonWasVisible);
}

void CKtvPenaltyPromotionGame::OnOrientationChangedAuxStageObjects(eDeviceOrientation eOrientation,
                                                                   libzarn::IStage* pStage)
{
    Base::OnOrientationChangedAuxStageObjects(eOrientation, pStage);
    AssignAuxStageDisplayObjects(pStage);
    const int nState = GetCurrentGameState();
    __SAuxStageDisplayObjectsSet__* pAux = m_pCurrentAuxStageObjects;
    if (nState == eGameStateShowWin && pAux) {
        // A show that was running is resumed and its parts made visible again; one whose fade was
        // no longer playing is not restarted but finished through EndWonKick.
        if (m_bWinShowWasPlaying) {
            ResumeAt(pAux->pFadeAnimation, m_fFadeProgress);
            ResumeAt(pAux->pGoalAnimation, m_fGoalProgress);
            if (pAux->pRaysAnimation)
                pAux->pRaysAnimation->Play(true);
            for (libzarn::IDisplayObject* p : {pAux->pFade, pAux->pGoal, pAux->pRays, pAux->pContainer})
                if (p)
                    p->SetVisible(true);
        } else {
            // Cleared ahead of EndWonKick, so that whatever it sets off already runs with the
            // rotation over.
            m_bOrientationChanging = false;
            EndWonKick(false);
        }
    }
    m_bOrientationChanging = false;
    // Entering Idle again sets up the buttons, marks, goalie and start button for the new stage's
    // objects. The state was read before EndWonKick could change it, so this applies only to a
    // game that was already idle.
    if (nState == STATE_IDLE)
        ChangeGameState(STATE_IDLE);
}

} // namespace ketra_penalty
