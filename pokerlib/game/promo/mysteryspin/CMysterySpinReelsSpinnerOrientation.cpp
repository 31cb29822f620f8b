// The reels spinner across an orientation change: what each reel was doing is saved from the old stage's objects
// and carried on with the new stage's, the forced symbols written again where a stop is set.

#include <algorithm>

#include "framework/animation/CDelayedCall.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"

namespace ketra_mysteryspin {

// Carries a spin, running or at rest, from one stage layout to the next. Before the change, each
// reel's state decides what is copied out of the old objects (remaining delay, tween frame, or
// reel frame and speed), then those objects are halted and hidden. Afterwards the new stage's
// objects are bound, the strips set up, and each reel resumed from its saved record. Saving leaves
// the reel states as they are, so the restore switches on the same state that chose the saved
// fields.
void CMysterySpinReelsSpinner::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bShown || !m_pDisplayObjectsSet)
        return;
    // Detached before anything is halted, so that stopping the animations below is not taken for a
    // reel finishing.
    UnsubscribeFromReelAnimationEvents();
    // Fresh defaults for each reel: a state that saves nothing leaves delay 0, frame 0 and speed
    // 1.
    m_vecOrientationChangeReelData.assign(static_cast<size_t>(m_config.nReelsCount), {});
    for (int32_t r = 0; r < m_config.nReelsCount; ++r) {
        __OrientationChangeReelData__& data = m_vecOrientationChangeReelData[static_cast<size_t>(r)];
        const STweenObject* pTween = ReelTween(r);
        libzarn::IAnimation* pTweenAnimation = pTween ? pTween->pAnimation : nullptr;
        libzarn::CReelAnimation* pReel = ReelAnimation(r);
        switch (m_vecReelStates[static_cast<size_t>(r)]) {
        case Idle:
            break;
        case DelayedKickback: {
            const auto it = m_mapDelayedKickbacks.find(r);
            const auto* pCall =
                it != m_mapDelayedKickbacks.end() ? dynamic_cast<libzarn::CDelayedCall*>(it->second.get()) : nullptr;
            // Clamped before the cast so that it fits 32 bits: 900 in total with 350 elapsed saves
            // 550, an overdue call saves 0. A reel without a pending call also gets 0.
            data.nRemainingDelay =
                pCall ? static_cast<int32_t>(std::clamp<long long>(pCall->GetTotalTime() - pCall->GetCurrentTime(), 0,
                                                                   600000))
                      : 0;
            break;
        }
        case Kickback:
        case SettleBack:
            if (pTweenAnimation) {
                // Read before the rewind to frame 0, which would lose the position.
                data.nTweenFrame = pTweenAnimation->GetCurrentFrame();
                pTweenAnimation->ShowFrame(0);
                pTweenAnimation->Play(false);
            }
            break;
        case Spinning:
        case StopPending:
            if (pReel) {
                data.nReelFrame = pReel->GetCurrentFrame();
                data.fReelSpeed = pReel->GetSpeed();
                pReel->Play(false);
            }
            if (pTweenAnimation) {
                pTweenAnimation->ShowFrame(0);
                pTweenAnimation->Play(false);
            }
            break;
        }
    }
    // The delayed starts are made again on the new stage from the saved delays.
    ResetReelKickbackAnimationDelayCalls();
    if (m_pDisplayObjectsSet->spContainer)
        m_pDisplayObjectsSet->spContainer->SetVisible(false);
}

void CMysterySpinReelsSpinner::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    m_pStage = pStage;
    if (m_bShown) {
        if (AssignObjects(pStage))
            InitializeReelStrips();
        // Comes after the new objects are bound and before any reel resumes, so the listeners are
        // in place when the first resumed animation ends.
        SubscribeToReelAnimationEvents();
    }
    if (!m_pDisplayObjectsSet)
        return;
    for (int32_t r = 0; r < m_config.nReelsCount; ++r)
        RestoreReelAfterOrientationChange(r);
    if (m_pDisplayObjectsSet->spContainer)
        m_pDisplayObjectsSet->spContainer->SetVisible(m_bShown);
}

void CMysterySpinReelsSpinner::RestoreReelAfterOrientationChange(int32_t nReel)
{
    const auto nIndex = static_cast<size_t>(nReel);
    // Without a saved record the reel is left as the strip setup put it.
    if (nIndex >= m_vecOrientationChangeReelData.size())
        return;
    const __OrientationChangeReelData__& data = m_vecOrientationChangeReelData[nIndex];
    const STweenObject* pTween = ReelTween(nReel);
    libzarn::IAnimation* pTweenAnimation = pTween ? pTween->pAnimation : nullptr;
    libzarn::CReelAnimation* pReel = ReelAnimation(nReel);
    const int32_t nStopFrame = m_vecReelStopFrames[nIndex];
    // False when the new stage's reel has no curve to play: the reel then goes on without it.
    auto playTween = [&](int32_t nBaseFrame, const CKtvVariant* pTweens) {
        if (pTweenAnimation)
            SetupReelFrameTweensAnimation(*pTween, nBaseFrame, pTweens);
        // Checked after the tweens are set, since they supply the curve. The calls below rely on
        // this check to turn down a missing tween object or animation.
        if (!HasPlayableCurve(pTween))
            return false;
        pTweenAnimation->ShowFrame(data.nTweenFrame);
        pTweenAnimation->Play(true);
        return true;
    };
    auto turnReel = [&]() {
        pReel->ShowFrame(data.nReelFrame);
        pReel->SetSpeed(data.fReelSpeed);
        pReel->Play(true);
    };
    auto reforce = [&]() {
        // The size comparison comes first and guards the index; a negative stop or stop frame
        // means there is no result to force yet.
        if (pReel && m_vecReelStops.size() == m_vecReelFrameCounts.size() && m_vecReelStops[nIndex] >= 0 &&
            nStopFrame >= 0)
            HackReelSymbols(pReel, nReel, pReel->GetReelSymbolIndexByFrame(nStopFrame));
    };
    switch (m_vecReelStates[nIndex]) {
    case Idle:
        if (pReel && nIndex < m_vecReelStops.size())
            pReel->ShowByReelSymbolIndex(m_vecReelStops[nIndex]);
        break;
    case DelayedKickback:
        if (pReel)
            pReel->ShowFrame(m_vecReelSpinStartFrames[nIndex]);
        SetDelayedReelKickbackAnimation(nReel, data.nRemainingDelay);
        break;
    case Kickback:
        // With no curve there is no end event to wait for, so completion is called directly;
        // otherwise the reel would stay in Kickback.
        if (!playTween(m_vecReelSpinStartFrames[nIndex],
                       m_config.bHasKickbackTweens ? &m_config.varKickbackTweens : nullptr))
            ProcessReelKickBackAnimationCompleted(nReel);
        break;
    case Spinning:
        if (pReel) {
            // No stop is known in this state, so the reel gets -1 in place of a frame and turns
            // freely.
            pReel->StopAtFrame(-1);
            turnReel();
        }
        break;
    case StopPending:
        if (pReel) {
            // Symbols first, then the stop, then motion: the reel must not arrive at its stop
            // frame before the result is in the strip.
            reforce();
            SetupStopReelAnimation(nReel, false);
            turnReel();
        }
        break;
    case SettleBack:
        reforce();
        if (!playTween(nStopFrame, m_config.bHasSettleBackTweens ? &m_config.varSettleBackTweens : nullptr))
            ProcessReelSettleBackAnimationCompleted(nReel);
        break;
    }
}

} // namespace ketra_mysteryspin
