// The pick-a-card game across a change of the device orientation: what every card, text and title was doing is
// recorded on the old stages and brought back on the new ones in the look of the current state.

#include <algorithm>
#include <cmath>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_bonustime {

using ktvpokerlib::CKtvStageLock;

namespace {

using State = CBonusTimePromotionGame::SAnimationState;

std::vector<State> RecordAll(const CBonusTimePromotionGame::Helpers& vecHelpers, bool bStop)
{
    std::vector<State> vec;
    for (const auto& helper : vecHelpers) {
        State state;
        if (helper.pAnimation) {
            state.bPlaying = helper.pAnimation->IsPlaying();
            if (bStop)
                helper.pAnimation->Play(false);
            state.nFrame = helper.pAnimation->GetCurrentFrame();
            state.nFrameCount = helper.pAnimation->GetFrameCount();
        }
        vec.push_back(state);
    }
    return vec;
}

const State& StateAt(const std::vector<State>& vec, size_t i)
{
    static const State kNone;
    return i < vec.size() ? vec[i] : kNone;
}

} // namespace

CBonusTimePromotionGame::SAnimationState CBonusTimePromotionGame::RecordAnimation(libzarn::IAnimation* pAnimation,
                                                                                bool bStop)
{
    SAnimationState state;
    if (!pAnimation)
        return state;
    state.bPlaying = pAnimation->IsPlaying();
    if (bStop)
        pAnimation->Play(false);
    state.nFrame = pAnimation->GetCurrentFrame();
    state.nFrameCount = pAnimation->GetFrameCount();
    return state;
}

void CBonusTimePromotionGame::ResumeAnimation(libzarn::IAnimation* pAnimation, const SAnimationState& state)
{
    if (!pAnimation)
        return;
    pAnimation->ShowFrame(state.nFrame);
    if (state.bPlaying)
        pAnimation->Play(true);
}

int CBonusTimePromotionGame::ScaledResumeFrame(int nNewCount, const SAnimationState& state)
{
    // A recorded count of 0 has no position to scale: the card starts over.
    if (state.nFrameCount <= 0 || nNewCount <= 0)
        return 0;
    const double dFrame = std::floor(double(nNewCount) * double(state.nFrame) / double(state.nFrameCount) + 0.5);
    return static_cast<int>(std::clamp(dFrame, 0.0, double(nNewCount)));
}

void CBonusTimePromotionGame::OnBeforeOrientationChanged(eDeviceOrientation eOrientation)
{
    m_bOrientationSwitch = true;
    Base::OnBeforeOrientationChanged(eOrientation);
}

void CBonusTimePromotionGame::OnOrientationChanged(eDeviceOrientation eOrientation)
{
    // The base calls the hooks under the stage locks: the state is read before, since a state change takes the
    // stage locks under the state's own lock.
    m_nOrientationState = GetCurrentGameState();
    Base::OnOrientationChanged(eOrientation);
    m_bOrientationSwitch = false;
    // The countdown goes on from its start time (kept) with one tick at once, outside the stage locks (a tick may pick).
    if (m_nOrientationState == STATE_PICK_CARD && !m_bResumeAfterPlay && m_nPickedCardIndex < 0 &&
        GetCurrentGameState() == STATE_PICK_CARD) {
        ArmGameTimer(PICK_CARD_TIMER_MS, true);
        UpdatePickCardTimeLeft();
    }
}

void CBonusTimePromotionGame::OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                         libzarn::IStage* pStage)
{
    Base::OnBeforeOrientationChangedGameStageObjects(eOrientation, pStage);
    if (!m_pGameSet)
        return;
    {
        CKtvStageLock lock(pStage);
        m_orientationData.vecSelectionFronts = RecordAll(m_pGameSet->vecSelectionFronts, true);
        m_orientationData.vecSelectionBacks = RecordAll(m_pGameSet->vecSelectionBacks, true);
        m_orientationData.vecPrizeFronts = RecordAll(m_pGameSet->vecPrizeFronts, true);
        m_orientationData.vecPrizeBacks = RecordAll(m_pGameSet->vecPrizeBacks, true);
    }
    SetSelectionCardsCursor(libzarn::APP_CURSOR_ARROW);
}

void CBonusTimePromotionGame::OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                           libzarn::IStage* pStage)
{
    Base::OnBeforeOrientationChangedLayoutStageObjects(eOrientation, pStage);
    if (!m_pLayoutSet)
        return;
    CKtvStageLock lock(pStage);
    __SOrientationChangeData__& data = m_orientationData;
    data.bTitleGroupVisible = m_pLayoutSet->pTitleGroup && m_pLayoutSet->pTitleGroup->GetVisible();
    data.showTitle = RecordAnimation(m_pLayoutSet->pShowTitleAnimation, true);
    data.moveTitle = RecordAnimation(m_pLayoutSet->pMoveTitleAnimation, true);
    for (libzarn::IAnimation* pAnimation : {m_pLayoutSet->pShowTitleAnimation, m_pLayoutSet->pMoveTitleAnimation})
        if (pAnimation)
            pAnimation->ShowFrame(0);
    ArmGameTimer(0, false);
    data.bCloseButtonVisible = m_pLayoutSet->pCloseButton && m_pLayoutSet->pCloseButton->GetVisible();
    data.vecPrizeTexts = RecordAll(m_pLayoutSet->vecPrizeTexts, true);
    HideInfoPanel(false);
}

void CBonusTimePromotionGame::OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation,
                                                                   libzarn::IStage* pStage)
{
    Base::OnOrientationChangedGameStageObjects(eOrientation, pStage);
    if (m_mapGameSets.empty() || m_nOrientationState < STATE_IDLE)
        return;
    AssignGameStageDisplayObjects(pStage, eOrientation);
    CKtvStageLock lock(pStage);
    UpdateSelectionCardsZOrder(-1);
    RestoreGameStageCards();
}

void CBonusTimePromotionGame::RestoreGameStageCards()
{
    const int nState = m_nOrientationState;
    const __SOrientationChangeData__& data = m_orientationData;
    Helpers& fronts = m_pGameSet->vecSelectionFronts;
    Helpers& backs = m_pGameSet->vecSelectionBacks;
    if (!m_bPickFirstStageFinished) {
        PlayHideAllCardsAnimation(false);
        for (const Helper& front : fronts)
            SetFrameLast(front.pAnimation);
    }
    PlaySelectionCardsDealAnimation(false);
    for (size_t i = 0; i < backs.size(); ++i) {
        libzarn::IAnimation* pAnimation = backs[i].pAnimation;
        const State& state = StateAt(data.vecSelectionBacks, i);
        if (m_bCardsDealt) {
            SetFrameLast(pAnimation);
        } else if (pAnimation && state.bPlaying) {
            pAnimation->ShowFrame(ScaledResumeFrame(pAnimation->GetFrameCount(), state));
            pAnimation->Play(true);
        }
    }
    const bool bPrizeStates = (nState >= STATE_PLAY_SENT && nState <= STATE_PLAY) || nState >= STATE_PRIZE_CARD_TEXTURES_LOADED;
    if (bPrizeStates)
        SetPrizeCardsTextures();
    if ((nState >= STATE_PLAY_SENT && nState <= STATE_PLAY) || nState >= STATE_SHOW_PRIZES)
        PlayPrizeCardsRevealAnimation();
    Round round;
    const bool bRound = GetCurrentRound(round);
    if (nState == STATE_PICK_CARD) {
        if (m_bIdleAnimationRunning) {
            PlayGroupAnimationImpl(backs, TWEENS_SELECTION_IDLE, -1, false);
            for (size_t i = 0; i < backs.size(); ++i)
                ResumeAnimation(backs[i].pAnimation, StateAt(data.vecSelectionBacks, i));
        }
    } else if (m_nPickedCardIndex >= 0 && bRound) {
        RestorePickedCard(round, nState);
    }
    for (size_t i = 0; i < m_pGameSet->vecPrizeFronts.size(); ++i)
        ResumeAnimation(m_pGameSet->vecPrizeFronts[i].pAnimation, StateAt(data.vecPrizeFronts, i));
    for (size_t i = 0; i < m_pGameSet->vecPrizeBacks.size(); ++i)
        ResumeAnimation(m_pGameSet->vecPrizeBacks[i].pAnimation, StateAt(data.vecPrizeBacks, i));
    SetSelectionCardsCursor(nState == STATE_PICK_CARD ? libzarn::APP_CURSOR_HAND : libzarn::APP_CURSOR_ARROW);
}

void CBonusTimePromotionGame::RestorePickedCard(const Round& round, int nState)
{
    const __SOrientationChangeData__& data = m_orientationData;
    Helpers& fronts = m_pGameSet->vecSelectionFronts;
    Helpers& backs = m_pGameSet->vecSelectionBacks;
    const size_t nPicked = size_t(m_nPickedCardIndex);
    if (nPicked >= fronts.size() || nPicked >= backs.size())
        return;
    libzarn::IAnimation* pFront = fronts[nPicked].pAnimation;
    libzarn::IAnimation* pBack = backs[nPicked].pAnimation;
    PlayPickCardFirstStageAnimation(false);
    if (nState >= STATE_SELECTION_CARD_TEXTURES_LOADED)
        SetSelectionCardsTextures();
    if (!m_bPickFirstStageFinished) {
        ResumeAnimation(pBack, StateAt(data.vecSelectionBacks, nPicked));
        return;
    }
    SetFrameLast(pBack);
    if (nState < STATE_SELECTION_CARD_TEXTURES_LOADED)
        return;
    PlayPickCardSecondStageAnimation(false);
    if (nState == STATE_SELECTION_CARD_TEXTURES_LOADED) {
        ResumeAnimation(pBack, StateAt(data.vecSelectionBacks, nPicked));
        ResumeAnimation(pFront, StateAt(data.vecSelectionFronts, nPicked));
    } else {
        SetFrameLast(pBack);
        SetFrameLast(pFront);
        PlayPutBackSelectedCardAnimation(false);
        auto others = [&](bool bResume) {
            for (size_t i = 0; i < fronts.size() && i < backs.size(); ++i) {
                if (i == nPicked)
                    continue;
                if (bResume) {
                    ResumeAnimation(backs[i].pAnimation, StateAt(data.vecSelectionBacks, i));
                    ResumeAnimation(fronts[i].pAnimation, StateAt(data.vecSelectionFronts, i));
                } else {
                    SetFrameLast(backs[i].pAnimation);
                    SetFrameLast(fronts[i].pAnimation);
                }
            }
        };
        if (nState == STATE_SELECTED_CARD_SHOWN && !m_bPickedCardPutBack) {
            const State& state = StateAt(data.vecSelectionFronts, nPicked);
            if (pFront) {
                pFront->ShowFrame(state.bPlaying ? state.nFrame : 0);
                pFront->Play(true);
            }
        } else if (nState == STATE_SELECTED_CARD_SHOWN) {
            SetFrameLast(pFront);
            PlayRevealAllSelectionCardsAnimation(false);
            others(true);
        } else {
            SetFrameLast(pFront);
            PlayRevealAllSelectionCardsAnimation(false);
            others(false);
            if (nState == STATE_GAMEROUND_COMPLETED && m_pBonusTimeStorage &&
                m_pBonusTimeStorage->GetQueuedGameRoundsCount() >= 2) {
                PlayHideAllCardsAnimation(false);
                for (size_t i = 0; i < fronts.size() && i < backs.size(); ++i) {
                    ResumeAnimation(fronts[i].pAnimation, StateAt(data.vecSelectionFronts, i));
                    ResumeAnimation(backs[i].pAnimation, StateAt(data.vecSelectionBacks, i));
                }
            }
        }
    }
    if (IsWinRound(round) && round.winPrizeIndex >= 0 && size_t(round.winPrizeIndex) < round.prizes.size() &&
        size_t(round.winPrizeIndex) < m_pGameSet->vecPrizeFronts.size()) {
        SetFrameLast(m_pGameSet->vecPrizeFronts[size_t(round.winPrizeIndex)].pAnimation);
        if (size_t(round.winPrizeIndex) < m_pGameSet->vecPrizeBacks.size())
            SetFrameLast(m_pGameSet->vecPrizeBacks[size_t(round.winPrizeIndex)].pAnimation);
        PlayPrizeCardHighlightAnimation(false);
    }
}

void CBonusTimePromotionGame::OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation,
                                                                     libzarn::IStage* pStage)
{
    Base::OnOrientationChangedLayoutStageObjects(eOrientation, pStage);
    if (m_nOrientationState < STATE_IDLE)
        return;
    AssignLayoutStageDisplayObjects(pStage, eOrientation);
    RestoreLayoutStage();
}

void CBonusTimePromotionGame::RestoreLayoutStage()
{
    const int nState = m_nOrientationState;
    const __SOrientationChangeData__& data = m_orientationData;
    const int nQueued = m_pBonusTimeStorage ? m_pBonusTimeStorage->GetQueuedGameRoundsCount() : 0;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_pLayoutSet->pTitleGroup)
            m_pLayoutSet->pTitleGroup->SetVisible(data.bTitleGroupVisible);
        const std::pair<libzarn::IAnimation*, const State*> aTitles[] = {
            {m_pLayoutSet->pShowTitleAnimation, &data.showTitle}, {m_pLayoutSet->pMoveTitleAnimation, &data.moveTitle}};
        for (const auto& [pAnimation, pState] : aTitles) {
            if (pState->bPlaying)
                ResumeAnimation(pAnimation, *pState);
            else
                SetFrameLast(pAnimation);
        }
        SetPrizeCardsTexts();
        Helpers& texts = m_pLayoutSet->vecPrizeTexts;
        bool bAnyPlaying = false;
        for (size_t i = 0; i < texts.size(); ++i) {
            const State& state = StateAt(data.vecPrizeTexts, i);
            if (state.bPlaying) {
                ResumeAnimation(texts[i].pAnimation, state);
                bAnyPlaying = true;
            }
        }
        if (!bAnyPlaying) {
            const bool bShown = (nState >= STATE_PICK_CARD && nState <= STATE_ALL_CARDS_SHOWN) ||
                                (nState == STATE_GAMEROUND_COMPLETED && nQueued == 1);
            PlayGroupAnimationImpl(texts, bShown ? TWEENS_PRIZE_TEXT_SHOW : TWEENS_PRIZE_TEXT_HIDE, -1, false);
            for (const Helper& text : texts)
                SetFrameLast(text.pAnimation);
        }
        if (m_pLayoutSet->pCloseButton)
            m_pLayoutSet->pCloseButton->SetVisible(data.bCloseButtonVisible);
    }
    if (nState == STATE_PICK_CARD && !m_bResumeAfterPlay && m_nPickedCardIndex < 0) {
        ShowInfoPanel(INFO_PANEL_PICK_CARD, false);
    } else if (nState == STATE_ALL_CARDS_SHOWN) {
        ArmGameTimer(ORIENTATION_RESUME_DELAY_MS, false);
    }
    if (nState == STATE_SELECTED_CARD_SHOWN || nState == STATE_ALL_CARDS_SHOWN ||
        (nState == STATE_GAMEROUND_COMPLETED && nQueued <= 1)) {
        Round round;
        if (GetCurrentRound(round) && IsWinRound(round)) {
            SetInfoPanelWinText(round.winPrizeIndex, round.prizes);
            ShowInfoPanel(INFO_PANEL_WIN, false);
        } else {
            ShowInfoPanel(INFO_PANEL_LOSE, false);
        }
    }
}

} // namespace ketra_bonustime
