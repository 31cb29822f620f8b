// The wheel game across an orientation switch: what each state must keep is saved and stopped on the old stage and
// rebuilt, at the frames it had reached, on the new one.
#include <algorithm>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_zentrix21 {

using namespace ktvpokerlib;

namespace {

using Helper = CZentrix21PromotionGame::Helper;

template <typename TState>
void Save(Helper& h, TState& state)
{
    if (!h.pAnimation)
        return;
    // Read before Play(false) below, or the animation would be saved as stopped. Negative frames
    // are held at 0, so -1 is kept as frame 0. A part without an animation returns above and
    // leaves its saved state untouched.
    state.bPlaying = h.pAnimation->IsPlaying();
    state.nFrame = std::max(0, h.pAnimation->GetCurrentFrame());
    h.pAnimation->Play(false);
}

template <typename TState>
void Apply(Helper& h, const TState& state)
{
    if (!h.pAnimation)
        return;
    // The frame is set first so that playback goes on from it. A state saved as stopped only shows
    // its frame; nothing here stops an animation that already runs.
    h.pAnimation->ShowFrame(state.nFrame);
    if (state.bPlaying)
        h.pAnimation->Play(true);
}

} // namespace

void CZentrix21PromotionGame::StoreSectorsAnimationsOrientationData()
{
    if (!m_pCurrentGameStageSet)
        return;
    auto& vecSectors = m_pCurrentGameStageSet->vecSectors;
    // Each sector gets eight fresh states, so a part without an animation keeps the default values
    // and not those of an earlier switch. The index is the only link between a part and its state:
    // the order of aParts here must match the one in ApplySectorsAnimationsOrientationData.
    m_vecSectorsOrientationData.assign(vecSectors.size(), std::vector<SAnimationState>(8));
    for (size_t i = 0; i < vecSectors.size(); ++i) {
        auto& s = vecSectors[i];
        Helper* aParts[] = {&s.highlight, &s.textMain,  &s.textRest, &s.edgeBottom,
                            &s.edgeLeft,  &s.edgeRight, &s.running,  &s.running2};
        for (size_t k = 0; k < 8; ++k)
            Save(*aParts[k], m_vecSectorsOrientationData[i][k]);
    }
}

void CZentrix21PromotionGame::ApplySectorsAnimationsOrientationData()
{
    if (!m_pCurrentGameStageSet)
        return;
    auto& vecSectors = m_pCurrentGameStageSet->vecSectors;
    const size_t nSectors = std::min(vecSectors.size(), m_vecSectorsOrientationData.size());
    for (size_t i = 0; i < nSectors; ++i) {
        auto& s = vecSectors[i];
        Helper* aParts[] = {&s.highlight, &s.textMain,  &s.textRest, &s.edgeBottom,
                            &s.edgeLeft,  &s.edgeRight, &s.running,  &s.running2};
        for (size_t k = 0; k < 8 && k < m_vecSectorsOrientationData[i].size(); ++k)
            Apply(*aParts[k], m_vecSectorsOrientationData[i][k]);
    }
}

void CZentrix21PromotionGame::OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                         libzarn::IStage* pStage)
{
    Base::OnBeforeOrientationChangedGameStageObjects(eOrientation, pStage);
    CKtvStageLock lock(pStage);
    SaveOrientationState(GetCurrentGameState());
}

void CZentrix21PromotionGame::OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                   libzarn::IStage* pStage)
{
    Base::OnOrientationChangedGameStageObjects(eOrientation, pStage);
    // The order matters: the objects of the new stage are assigned first, its wheel is textured
    // next, and only then are the saved frames applied, since RestoreOrientationState works
    // through m_pCurrentGameStageSet.
    AssignGameStageDisplayObjects(pStage, eOrientation);
    SwitchTearOnWheel(m_nWheelTier, true);
    {
        CKtvStageLock lock(pStage);
        if (m_pCurrentGameStageSet && m_pCurrentGameStageSet->pWheelGroup)
            m_pCurrentGameStageSet->pWheelGroup->SetVisible(true);
    }
    RestoreOrientationState(GetCurrentGameState());
}

void CZentrix21PromotionGame::OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                     libzarn::IStage* pStage)
{
    Base::OnOrientationChangedLayoutStageObjects(eOrientation, pStage);
    AssignLayoutStageDisplayObjects(pStage);
    CKtvStageLock lock(pStage);
    if (libzarn::IDisplayObject* pButton = GetSpinButton())
        pButton->SetVisible(GetCurrentGameState() == STATE_IDLE);
}

void CZentrix21PromotionGame::SaveOrientationState(int nState)
{
    __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageSet;
    if (!pSet)
        return;
    __SWheelSectorDisplayObjectsSet__* pWin = WinSectorRecord();
    switch (nState) {
    case STATE_PLAY:
        // Cleared before the highlights are stopped: the stop that Play(false) causes could
        // otherwise be taken by HandleAnimationStopped for the end of the spin. The spiral slice
        // and the level-up light are treated the same way below.
        m_pAwaitedWinHighlight = nullptr;
        StoreSectorsAnimationsOrientationData();
        break;
    case STATE_HIGHLIGHT_WIN_SECTOR:
        m_pAwaitedSpiralSlice = nullptr;
        m_vecSpiralOrientationData.resize(pSet->vecSpiralSlices.size());
        for (size_t k = 0; k < pSet->vecSpiralSlices.size(); ++k)
            Save(pSet->vecSpiralSlices[k], m_vecSpiralOrientationData[k]);
        if (pSet->spWinSpiral)
            pSet->spWinSpiral->RemoveFromParent(false);
        if (pWin) {
            if (pWin->pShadowTextImage)
                pWin->pShadowTextImage->SetVisible(true);
            ResetRunningLights(*pWin);
        }
        break;
    case STATE_SHOW_WIN:
        // The rest of the wait is not saved. For a last result without a prize
        // RestoreOrientationState sets the timer again with its full time.
        if (m_pTimerObject)
            m_pTimerObject->SetTimer(0, false);
        if (m_pStorage && m_pStorage->GetResultsCount() == 1) {
            if (pWin && pWin->ticket.pObject) {
                Save(pWin->ticket, m_ticketSaved);
                pWin->ticket.pObject->SetVisible(false);
            }
        } else {
            m_pAwaitedLevelUpHighlight = nullptr;
            StoreSectorsAnimationsOrientationData();
            Save(pSet->centerCover, m_centerCoverSaved);
            // Save keeps only the playing flag and the frame, so the direction is kept separately.
            // It also tells the restore whether the cover already carries the next tier's picture.
            m_centerCoverSaved.bReverseMode = pSet->centerCover.pTweenAnimation && pSet->centerCover.pTweenAnimation->GetReversePlayMode();
            if (pSet->centerCover.pAnimation)
                pSet->centerCover.pAnimation->ShowFrame(0);
        }
        break;
    case STATE_SHOW_WIN_ON_TICKET:
        if (pSet->ticketText.pObject) {
            Save(pSet->ticketText, m_ticketTextSaved);
            pSet->ticketText.pObject->SetVisible(false);
        }
        if (pWin && pWin->ticket.pObject)
            pWin->ticket.pObject->SetVisible(false);
        break;
    default: break;
    }
}

void CZentrix21PromotionGame::RestoreOrientationState(int nState)
{
    if (nState != STATE_PLAY && nState != STATE_HIGHLIGHT_WIN_SECTOR && nState != STATE_SHOW_WIN &&
        nState != STATE_SHOW_WIN_ON_TICKET)
        return;
    // The same spin is rebuilt without being started: values already drawn are left alone by
    // DrawSpinValues, so the keys get the same times and the saved frames still fit. The call also
    // points m_pAwaitedWinHighlight at the highlight of the new stage.
    PrepareAndStartSpinAnimations(false, false);
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    CKtvStageLock lock(pStage);
    __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageSet;
    if (!pSet)
        return;
    if (nState == STATE_PLAY) {
        ApplySectorsAnimationsOrientationData();
        return;
    }
    __SWheelSectorDisplayObjectsSet__* pWin = WinSectorRecord();
    PrepareAndStartHighlightWinSectorAnimations(false, nState != STATE_HIGHLIGHT_WIN_SECTOR);
    if (nState == STATE_HIGHLIGHT_WIN_SECTOR) {
        bool bLastPlaying = false;
        for (size_t k = 0; k < pSet->vecSpiralSlices.size() && k < m_vecSpiralOrientationData.size(); ++k) {
            Apply(pSet->vecSpiralSlices[k], m_vecSpiralOrientationData[k]);
            bLastPlaying = m_vecSpiralOrientationData[k].bPlaying;
        }
        // A last slice that had finished before the switch will not stop again, and the pointer
        // that awaited it was cleared. The stop is therefore posted by hand for the new slice,
        // which moves the round on to the win display. With the last slice still running, the edge
        // lights are started instead.
        if (!bLastPlaying && m_pAwaitedSpiralSlice)
            m_pAwaitedSpiralSlice->PostFrameworkMessage(libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
        else if (pWin)
            StartOuterEdgeLights(*pWin, true);
        return;
    }
    if (nState == STATE_SHOW_WIN && m_pStorage && m_pStorage->GetResultsCount() != 1) {
        PrepareAndStartLevelUpAnimations(m_nWheelTier + 1, false);
        ApplySectorsAnimationsOrientationData();
        // Reverse mode means the forward run had ended and the picture had been swapped, so the
        // new stage's cover has to get it too. The mode itself is set before Apply, which may
        // start the playback at once.
        if (m_centerCoverSaved.bReverseMode && pSet->centerCover.pImage) {
            const TKtvString<char> strCover = TierString(m_spCenterCoverTextures, m_nWheelTier + 1);
            if (!strCover.empty())
                pSet->centerCover.pImage->SetTexture(std::string(strCover));
        }
        if (pSet->centerCover.pTweenAnimation)
            pSet->centerCover.pTweenAnimation->SetReversePlayMode(m_centerCoverSaved.bReverseMode);
        Apply(pSet->centerCover, m_centerCoverSaved);
        return;
    }
    if (nState == STATE_SHOW_WIN) {
        const bool bPrize = m_pStorage && !m_pStorage->GetCurrentPrizeMainName().empty();
        if (bPrize && pWin && pWin->ticket.pAnimation) {
            Apply(pWin->ticket, m_ticketSaved);
            pWin->ticket.pObject->SetVisible(true);
        } else if (m_pTimerObject) {
            // No ticket will run whose end could move the round on, so the timer does it. The
            // larger value counts: a configured time of 0 still waits STEP_WITHOUT_ANIMATION_MS.
            m_pTimerObject->SetTimer(std::max(m_config.llTimeShowNoWinSector, STEP_WITHOUT_ANIMATION_MS), false);
        }
        return;
    }
    if (pWin && pWin->ticket.pAnimation) {
        // This state follows the end of the ticket's run, so no saved frame is needed: the ticket
        // is put to its end, at the frame given by the count.
        pWin->ticket.pAnimation->ShowFrame(pWin->ticket.pAnimation->GetFrameCount());
        pWin->ticket.pObject->SetVisible(true);
    }
    if (m_pStorage) {
        if (pSet->pTicketTextMain)
            pSet->pTicketTextMain->SetText(m_pStorage->GetCurrentPrizeMainName());
        if (pSet->pTicketTextRest)
            pSet->pTicketTextRest->SetText(m_pStorage->GetCurrentPrizeRestName());
    }
    if (pSet->ticketText.pObject) {
        // When the resumed run ends, HandleAnimationStopped sends the round finish and returns the
        // game to idle, just as without a switch.
        Apply(pSet->ticketText, m_ticketTextSaved);
        pSet->ticketText.pObject->SetVisible(true);
    }
}

} // namespace ketra_zentrix21
