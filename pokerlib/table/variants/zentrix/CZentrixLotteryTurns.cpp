// The draw's hand-over between orientations: what plays is saved and stopped on the old stage, and on the new
// stage the screen of the state is built again and every animation the show waits for resumes where it stood.

#include <algorithm>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

using namespace zentrixdraw;

namespace {

// Frame and playing flag are read before the stop, which would lose them. An object without an
// animation is saved as frame 0, not playing.
void SaveAnimation(const DisplayObjectPtr& spObject, int& nFrame, bool& bPlaying)
{
    libzarn::IAnimation* pAnim = Anim(spObject);
    nFrame = pAnim ? std::max(0, pAnim->GetCurrentFrame()) : 0;
    bPlaying = pAnim && pAnim->IsPlaying();
    StopAnim(spObject);
}

// Back on its saved frame, playing on when it played; true when it plays.
bool Resume(const DisplayObjectPtr& spObject, int nFrame, bool bPlaying)
{
    libzarn::IAnimation* pAnim = Anim(spObject);
    // The new stage may lack the animation; the result is then false even if the old one was
    // playing.
    if (!pAnim)
        return false;
    StopAt(spObject, nFrame);
    if (bPlaying)
        pAnim->Play(true);
    return bPlaying;
}

void AtLastFrame(const DisplayObjectPtr& spObject)
{
    // Frames count from 0, so 30 frames give 29, and an animation without frames gives 0.
    if (libzarn::IAnimation* pAnim = Anim(spObject))
        StopAt(spObject, std::max(0, pAnim->GetFrameCount() - 1));
}

} // namespace

void CZentrixLottery::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    const SLocks locks(*this);
    // Before the draw has a state there is nothing to carry over.
    if (m_nState < 0 || !m_pSet)
        return;
    {
        CKtvStageLock stageLock(m_pStage);
        for (const DisplayObjectPtr& spLogo : {m_pSet->idleLogo1, m_pSet->idleLogo2}) {
            StopAnim(spLogo);
            Visible(spLogo, false);
        }
        if (auto spAvatar = std::dynamic_pointer_cast<CKtvPokerAvatar>(m_pSet->heroAvatar))
            spAvatar->ResetAvatar();
    }
    // The zoom tween writes an item's scale, and SaveOrientationValues reads the scales and sets
    // them back to 1, so the tween has to be dealt with first.
    FinishZoomTween();
    SaveOrientationValues();
    {
        CKtvStageLock stageLock(m_pStage);
        // Hidden only after everything was saved. OnOrientationChanged shows the root again once
        // the new screen is complete.
        Visible(m_pSet->root, false);
        if (m_pSet->timer)
            m_pSet->timer->SetTimer(0, false);
    }
    StopAmbient();
}

void CZentrixLottery::SaveOrientationValues()
{
    CKtvStageLock stageLock(m_pStage);
    const size_t nItems = m_pSet->level0Items.size();
    // assign discards the values of an earlier turn and sizes the lists to the old stage. The new
    // stage may have another number of items, so the restore methods check these sizes.
    m_vecSavedHighlights0.assign(nItems, {});
    m_vecSavedDisappear0.assign(nItems, {});
    m_vecSavedScales.assign(nItems, 1.0f);
    for (size_t k = 0; k < nItems; ++k) {
        __SLotteryLevel0ItemDispObjects__& item = m_pSet->level0Items[k];
        if (item.item) {
            // The winner may be zoomed and raised at this moment. Its scale is kept for the new
            // stage, while the old item returns to scale 1 and to the order of its index.
            m_vecSavedScales[k] = item.item->GetScaleX();
            item.item->SetScale(1.0f);
            item.item->SetLocalZOrder(static_cast<int>(k));
        }
        SaveAnimation(item.aniHighlight, m_vecSavedHighlights0[k].nFrame, m_vecSavedHighlights0[k].bPlaying);
        SaveAnimation(item.aniDisappear, m_vecSavedDisappear0[k].nFrame, m_vecSavedDisappear0[k].bPlaying);
    }
    SaveAnimation(m_pSet->level1Transition, m_savedLevel1Transition.nFrame, m_savedLevel1Transition.bPlaying);
    const size_t nItems1 = m_pSet->level1Items.size();
    m_vecSavedHighlights1.assign(nItems1, {});
    m_vecSavedItems1.assign(nItems1, {});
    for (size_t k = 0; k < nItems1; ++k) {
        SaveAnimation(m_pSet->level1Items[k].aniHighlight, m_vecSavedHighlights1[k].nFrame,
                      m_vecSavedHighlights1[k].bPlaying);
        SaveAnimation(m_pSet->level1Items[k].item, m_vecSavedItems1[k].nFrame, m_vecSavedItems1[k].bPlaying);
    }
    // Cleared in every state, so highlights saved by an earlier turn cannot be resumed by mistake.
    m_vecSavedBigWinHighlights.assign(m_pSet->bigWinHighlights.size(), {});
    // This relies on the numeric order of the states: the win show and the table transition come
    // after the level-1 play.
    if (m_nState >= GAME_STATE_LEVEL1_SHOW_WINNER) {
        SaveAnimation(m_pSet->winshowTransition, m_savedWinshowTransition.nFrame, m_savedWinshowTransition.bPlaying);
        SaveAnimation(m_pSet->bigWinItemAni, m_savedBigWinItem.nFrame, m_savedBigWinItem.bPlaying);
        SaveAnimation(m_pSet->transitionTable, m_savedTableTransition.nFrame, m_savedTableTransition.bPlaying);
        for (size_t k = 0; k < m_pSet->bigWinHighlights.size(); ++k)
            SaveAnimation(m_pSet->bigWinHighlights[k], m_vecSavedBigWinHighlights[k].nFrame,
                          m_vecSavedBigWinHighlights[k].bPlaying);
    }
}

void CZentrixLottery::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    CKtvStageLock newStageLock(pStage);
    const SLocks locks(*this);
    // A null stage leaves the current one in place and ends the turn here, before any object is
    // bound again.
    m_pStage = pStage ? pStage : m_pStage;
    if (!pStage || m_nState == GAME_STATE_INACTIVE)
        return;
    m_nOrientation = static_cast<int32_t>(eOrientation);
    // The order matters: the objects are bound to the new stage first, then reset, and only then
    // filled and resumed. A reset after RestoreByState would wipe the restored screen.
    AssignObjects(pStage);
    OnStageResizedNotify();
    ResetObjectsToDefaultState();
    {
        CKtvStageLock stageLock(m_pStage);
        // Orientation 1 uses the first background, any other value the second.
        const TKtvString<char>& strBackground = m_strLevel0BackgroundIds[m_nOrientation == 1 ? 0 : 1];
        SetImageTexture(m_pSet->level0Background, strBackground);
        // The logos and the waiting screen belong to every state before level-0 play, matching
        // ChangeGameStatePlayLevel0, which hides them.
        const bool bWaiting = m_nState < GAME_STATE_PLAY_LEVEL0;
        for (const DisplayObjectPtr& spLogo : {m_pSet->idleLogo1, m_pSet->idleLogo2}) {
            if (bWaiting)
                PlayFromStart(spLogo);
            else
                StopAnim(spLogo);
            Visible(spLogo, bWaiting);
        }
        Visible(m_pSet->waitingScreen, bWaiting);
    }
    if (m_nState <= GAME_STATE_TRANSITION_LEVEL0) {
        UpdateRequiredPlayersCountInQueue(m_nRequiredPlayers);
        UpdateSubVariantsLayout();
    }
    // This may change the state, for example from the level-0 transition to level-0 play, so the
    // ambient test below reads m_nState only afterwards.
    RestoreByState();
    {
        CKtvStageLock stageLock(m_pStage);
        Visible(m_pSet->root, true);
    }
    // The two win-show states get no ambient restart after a turn; the others start the loop of
    // their state again.
    if (m_nState != GAME_STATE_PLAY_WINSHOW && m_nState != GAME_STATE_TRANSITION_WINSHOW)
        StartStateAmbient(true);
}

void CZentrixLottery::RestoreByState()
{
    CKtvStageLock stageLock(m_pStage);
    // The new objects start empty, so later states need the earlier boards filled as well: the
    // level-0 values from the first state after the waiting screen, the level-1 values only in a
    // two-level draw.
    if (m_nState > GAME_STATE_WAITING_SCREEN)
        SetupObjectsValuesAndDefaultStateLevel0();
    if (m_nState > GAME_STATE_PLAY_LEVEL0 && m_plan.m_bTwoLevels)
        SetupObjectsValuesAndDefaultStateLevel1();
    switch (m_nState) {
    case GAME_STATE_DELAYED_TRANSITION_LEVEL0:
    case GAME_STATE_TRANSITION_LEVEL0:
        Visible(m_pSet->level0Board, true);
        if (m_nState == GAME_STATE_TRANSITION_LEVEL0) {
            // The transition is not replayed: level-0 play follows.
            AtLastFrame(m_pSet->level0Transition);
            // Runs the normal entry, which hides the waiting screen, sets the time base and starts
            // the first highlight on the new stage.
            ChangeGameState(GAME_STATE_PLAY_LEVEL0);
        }
        break;
    case GAME_STATE_PLAY_LEVEL0:
        RestoreLevel0();
        break;
    case GAME_STATE_TRANSITION_LEVEL1:
    case GAME_STATE_PLAY_LEVEL1:
    case GAME_STATE_LEVEL1_SHOW_WINNER:
        RestoreLevel1();
        break;
    case GAME_STATE_TRANSITION_WINSHOW:
    case GAME_STATE_PLAY_WINSHOW:
        RestoreWinshow();
        break;
    case GAME_STATE_TRANSITION_TABLE:
        // Played on whatever the saved flag says, because the end of this animation is what the
        // state waits for.
        Resume(m_pSet->transitionTable, m_savedTableTransition.nFrame, true);
        break;
    default:
        break;
    }
    ReSetupHelperTimer();
}

void CZentrixLottery::RestoreLevel0()
{
    Visible(m_pSet->level0Board, true);
    const size_t nItems = std::min(m_pSet->level0Items.size(), m_vecSavedHighlights0.size());
    bool bResumed = false;
    for (size_t k = 0; k < nItems; ++k) {
        __SLotteryLevel0ItemDispObjects__& item = m_pSet->level0Items[k];
        if (item.item && k < m_vecSavedScales.size())
            item.item->SetScale(m_vecSavedScales[k]);
        // Both animations go to their saved frames, so an item that had already disappeared stays
        // gone on the new board.
        StopAt(item.aniDisappear, m_vecSavedDisappear0[k].nFrame);
        StopAt(item.aniHighlight, m_vecSavedHighlights0[k].nFrame);
        // Only one animation may carry the show on, since each end triggers the next step and two
        // would run the plan twice as fast. A disappearance continues from its frame, while a
        // highlight starts over.
        if (!bResumed && m_vecSavedDisappear0[k].bPlaying) {
            if (libzarn::IAnimation* pAnim = Anim(item.aniDisappear))
                pAnim->Play(true);
            bResumed = true;
        } else if (!bResumed && m_vecSavedHighlights0[k].bPlaying) {
            bResumed = PlayFromStart(item.aniHighlight);
        }
    }
    // Nothing plays, so no end would come and the next step is taken now. An armed helper timer
    // means that the winner zoom has begun and the timer ends the phase.
    if (!bResumed && !m_bHelperArmed)
        HighlightNextItemLevel0Locked();
}

// The level-1 board with its transition on the last frame unless it still played; the items' tweens of the state
// resume where they stood. A state whose end comes from an item's animation moves on when none plays any more.
void CZentrixLottery::RestoreLevel1()
{
    Visible(m_pSet->level1Board, true);
    // The board is still coming in, so the items stay untouched; ShowLevel1Items brings them when
    // the transition is over.
    if (m_nState == GAME_STATE_TRANSITION_LEVEL1 && m_savedLevel1Transition.bPlaying) {
        Resume(m_pSet->level1Transition, m_savedLevel1Transition.nFrame, true);
        return;
    }
    AtLastFrame(m_pSet->level1Transition);
    Visible(m_pSet->level0Board, false);
    // The items are new objects, so their tweens have to be built again before a saved frame can
    // be applied.
    if (m_nState == GAME_STATE_LEVEL1_SHOW_WINNER)
        SetupItemsWinnerAnimationTweensLevel1();
    else
        SetupItemsIntroAnimationTweensLevel1();
    const size_t nItems = m_pSet->level1Items.size();
    for (size_t k = 0; k < nItems; ++k) {
        const __SLotteryLevel1ItemDispObjects__& item = m_pSet->level1Items[k];
        Visible(item.item, true);
        const SSavedAnimation saved = k < m_vecSavedItems1.size() ? m_vecSavedItems1[k] : SSavedAnimation{};
        // During the blinking the intro is already over, so each item stands on its last frame.
        if (m_nState == GAME_STATE_PLAY_LEVEL1)
            AtLastFrame(item.item);
        else
            Resume(item.item, saved.nFrame, saved.bPlaying);
        if (k < m_vecSavedHighlights1.size())
            Resume(item.aniHighlight, m_vecSavedHighlights1[k].nFrame, m_vecSavedHighlights1[k].bPlaying);
    }
    // Blinking is paced by the helper timer, so no item's end has to be awaited.
    if (m_nState == GAME_STATE_PLAY_LEVEL1 || nItems == 0)
        return;
    // The item whose end the state waits for: the last one's intro, or the winner slot's tween.
    const size_t nAwaited = m_nState == GAME_STATE_TRANSITION_LEVEL1 ? nItems - 1 : static_cast<size_t>(m_nWinnerSlot);
    const bool bAwaitedPlays = nAwaited < nItems && nAwaited < m_vecSavedItems1.size() &&
                               m_vecSavedItems1[nAwaited].bPlaying && Anim(m_pSet->level1Items[nAwaited].item);
    if (!bAwaitedPlays)
        ChangeGameState(m_nState == GAME_STATE_TRANSITION_LEVEL1 ? GAME_STATE_PLAY_LEVEL1
                                                                  : GAME_STATE_TRANSITION_WINSHOW);
}

// With a win show: filled again, its transition and animations resumed; without one the level-1 winner stays shown
// while the helper timer runs out.
void CZentrixLottery::RestoreWinshow()
{
    if (m_plan.m_nThirdScreenTime <= 0) {
        Visible(m_pSet->level1Board, true);
        AtLastFrame(m_pSet->level1Transition);
        // No tween is resumed here: the items are put at the end of their winner tweens and only
        // the timer is still running.
        SetupItemsWinnerAnimationTweensLevel1();
        for (const __SLotteryLevel1ItemDispObjects__& item : m_pSet->level1Items) {
            Visible(item.item, true);
            AtLastFrame(item.item);
        }
        return;
    }
    SetupValuesWinshow();
    Visible(m_pSet->winshow, true);
    Resume(m_pSet->winshowTransition, m_savedWinshowTransition.nFrame, m_savedWinshowTransition.bPlaying);
    Resume(m_pSet->bigWinItemAni, m_savedBigWinItem.nFrame, m_savedBigWinItem.bPlaying);
    const size_t nHighlights = std::min(m_pSet->bigWinHighlights.size(), m_vecSavedBigWinHighlights.size());
    for (size_t k = 0; k < nHighlights; ++k) {
        const SSavedAnimation& saved = m_vecSavedBigWinHighlights[k];
        // The highlights appear only with the win show itself; during its transition they stay
        // hidden.
        Visible(m_pSet->bigWinHighlights[k], m_nState == GAME_STATE_PLAY_WINSHOW);
        Resume(m_pSet->bigWinHighlights[k], saved.nFrame, saved.bPlaying);
    }
    // A transition that no longer plays has ended: the win show plays.
    if (m_nState == GAME_STATE_TRANSITION_WINSHOW && !m_savedWinshowTransition.bPlaying)
        ChangeGameState(GAME_STATE_PLAY_WINSHOW);
}

} // namespace ktvpokerlib
