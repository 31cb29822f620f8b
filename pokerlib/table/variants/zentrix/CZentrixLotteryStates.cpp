// The draw's state machine: the guarded entry of each state, the level plans and the highlight sequencing.

#include <algorithm>
#include <string>
#include <vector>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

using namespace zentrixdraw;

namespace {

// The pick sounds of the first places, made once; others are formatted on use.
const TKtvString<char>& PickSound(int32_t nNumber)
{
    // The lambda runs once, on the first call, and the language makes that initialisation safe
    // across threads. After it the 32 names, numbers 0 to 31, are only read, so references to them
    // stay valid.
    static const std::vector<TKtvString<char>> vecNames = [] {
        std::vector<TKtvString<char>> vec;
        for (int i = 0; i < 32; ++i)
            vec.emplace_back(("jpsng_lottery_itemPick" + std::to_string(i)).c_str());
        return vec;
    }();
    if (nNumber >= 0 && static_cast<size_t>(nNumber) < vecNames.size())
        return vecNames[static_cast<size_t>(nNumber)];
    // Numbers outside 0 to 31 share this one string per thread: 32 gives
    // "jpsng_lottery_itemPick32". The returned reference is overwritten by the next such call on
    // the same thread, so it should be used at once and not kept.
    thread_local TKtvString<char> strOther;
    strOther = ("jpsng_lottery_itemPick" + std::to_string(nNumber)).c_str();
    return strOther;
}

} // namespace

// Each entry method checks the current state itself and returns false when the move is not
// allowed; the state is then left as it was. While an entry runs, m_nState still holds the state
// being left. An unknown number returns before anything changes.
void CZentrixLottery::ChangeGameState(int32_t nState)
{
    const SLocks locks(*this);
    bool bEntered = false;
    switch (nState) {
    case GAME_STATE_WAITING_SCREEN: bEntered = ChangeGameStateWaitingScreen(); break;
    case GAME_STATE_DELAYED_TRANSITION_LEVEL0: bEntered = ChangeGameStateDelayedTransitionLevel0(); break;
    case GAME_STATE_TRANSITION_LEVEL0: bEntered = ChangeGameStateTransitionLevel0(); break;
    case GAME_STATE_PLAY_LEVEL0: bEntered = ChangeGameStatePlayLevel0(); break;
    case GAME_STATE_TRANSITION_LEVEL1: bEntered = ChangeGameStateTransitionLevel1(); break;
    case GAME_STATE_PLAY_LEVEL1: bEntered = ChangeGameStatePlayLevel1(); break;
    case GAME_STATE_LEVEL1_SHOW_WINNER: bEntered = ChangeGameStateLevel1ShowWinner(); break;
    case GAME_STATE_TRANSITION_WINSHOW: bEntered = ChangeGameStateTransitionWinshow(); break;
    case GAME_STATE_PLAY_WINSHOW: bEntered = ChangeGameStatePlayWinshow(); break;
    case GAME_STATE_TRANSITION_TABLE: bEntered = ChangeGameStateTransitionTable(); break;
    default: return;
    }
    if (!bEntered)
        return;
    // The old state is kept because ContinueWithoutAnimation compares it before the first level-0
    // step. Both fields must be set before that call, which acts on the new state.
    m_nPrevState = m_nState;
    m_nState = nState;
    // This can call ChangeGameState again, so one call may pass through several states when
    // animations are missing. On return m_nState is therefore not necessarily nState, and the
    // locks are taken again by the nested calls.
    ContinueWithoutAnimation();
}

void CZentrixLottery::ContinueWithoutAnimation()
{
    if (!m_pSet)
        return;
    const __SDisplayObjectsSet__& set = *m_pSet;
    switch (m_nState) {
    case GAME_STATE_TRANSITION_LEVEL0:
        // Normally the end of the transition moves the draw on. With no animation there is no end
        // to wait for, so the next state is entered right here; the other cases follow the same
        // pattern.
        if (!Anim(set.level0Transition))
            ChangeGameState(GAME_STATE_PLAY_LEVEL0);
        break;
    case GAME_STATE_PLAY_LEVEL0:
        // HighlightNextItemLevel0 ran from the entry while the state was still 2; the first step runs now.
        if (m_nPrevState == GAME_STATE_TRANSITION_LEVEL0)
            HighlightNextItemLevel0();
        break;
    case GAME_STATE_TRANSITION_LEVEL1:
        if (!Anim(set.level1Transition))
            ShowLevel1Items();
        break;
    case GAME_STATE_PLAY_LEVEL1:
        // This starts the first blink and arms the helper timer, which paces the following blinks.
        HighlightNextItemLevel1();
        break;
    case GAME_STATE_LEVEL1_SHOW_WINNER:
        // The slot is tested before it is used as an index. A slot outside the items, or a winner
        // item without an animation, has no end to wait for, so the draw goes straight on.
        if (m_nWinnerSlot < 0 || static_cast<size_t>(m_nWinnerSlot) >= set.level1Items.size() ||
            !Anim(set.level1Items[static_cast<size_t>(m_nWinnerSlot)].item))
            ChangeGameState(GAME_STATE_TRANSITION_WINSHOW);
        break;
    case GAME_STATE_TRANSITION_WINSHOW:
        // With a third-screen time of 0 the state has no transition of its own: its entry armed
        // the helper timer, and moving on here would cut that wait short.
        if (m_plan.m_nThirdScreenTime > 0 && !Anim(set.winshowTransition))
            ChangeGameState(GAME_STATE_PLAY_WINSHOW);
        break;
    case GAME_STATE_TRANSITION_TABLE:
        if (!Anim(set.transitionTable))
            FinishTableTransition();
        break;
    default:
        break;
    }
}

bool CZentrixLottery::ChangeGameStateWaitingScreen()
{
    // Entering again from the waiting screen itself is allowed and builds the screen anew from its
    // default state.
    if ((m_nState != GAME_STATE_INACTIVE && m_nState != GAME_STATE_WAITING_SCREEN) || !m_pSet)
        return false;
    ResetObjectsToDefaultState();
    {
        CKtvStageLock stageLock(m_pStage);
        Visible(m_pSet->waitingScreen, true);
        Visible(m_pSet->waitingScreenLayout, true);
        Visible(m_pSet->root, true);
    }
    UpdateRequiredPlayersCountInQueue(m_nRequiredPlayers);
    // An id of 0 or less means that no loop runs. The test keeps a repeated entry from starting a
    // second loop over the first, and the general ambient is the fallback when the waiting-screen
    // one does not start.
    if (m_llAmbientId <= 0) {
        m_llAmbientId = PlaySound("ktvpokerJPSNGLotteryWaitingScreenAmbient", true);
        if (m_llAmbientId <= 0)
            m_llAmbientId = PlaySound("ktvpokerJPSNGLotteryAmbient", true);
    }
    Post(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_WAITING_SCREEN);
    return true;
}

bool CZentrixLottery::ChangeGameStateDelayedTransitionLevel0()
{
    // Nothing is shown or played here. The state only records that the start is pending, and
    // ChangeGameStateTransitionLevel0 accepts it as well as the waiting screen.
    return m_nState == GAME_STATE_WAITING_SCREEN;
}

bool CZentrixLottery::ChangeGameStateTransitionLevel0()
{
    if (m_nState != GAME_STATE_WAITING_SCREEN && m_nState != GAME_STATE_DELAYED_TRANSITION_LEVEL0)
        return false;
    // The plan and the item values are set before the board becomes visible, so it never shows the
    // previous values. Without a board this is skipped, but the sounds, the message and the state
    // change still happen.
    if (m_pSet && m_pSet->level0Board) {
        SetupValuesLevel0();
        CKtvStageLock stageLock(m_pStage);
        PlayFromStart(m_pSet->level0Transition);
        Visible(m_pSet->level0Board, true);
    }
    const int64_t llOld = m_llAmbientId;
    int64_t llNew = PlaySound("ktvpokerJPSNGLotteryAmbient0", true, llOld);
    if (llNew <= 0)
        llNew = PlaySound("ktvpokerJPSNGLotteryAmbient", true, llOld);
    // If neither loop starts, the old id stays in place and the waiting loop simply plays on.
    if (llNew > 0) {
        if (llOld > 0 && m_pSounds) {
            // The waiting loop ends after its pass and the level-0 loop follows it.
            m_pSounds->SetPokerSoundLooping(llOld, false);
            m_llPrevAmbientId = llOld;
        }
        m_llAmbientId = llNew;
    }
    PlaySound("jpsng_lottery_transitionLevel0", false);
    Post(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0);
    return true;
}

bool CZentrixLottery::ChangeGameStatePlayLevel0()
{
    if (m_nState != GAME_STATE_TRANSITION_LEVEL0)
        return false;
    // The waiting screen stays up during the level-0 transition and is hidden only now, when that
    // transition is over.
    if (m_pSet) {
        CKtvStageLock stageLock(m_pStage);
        for (const DisplayObjectPtr& spLogo : {m_pSet->idleLogo1, m_pSet->idleLogo2}) {
            StopAnim(spLogo);
            Visible(spLogo, false);
        }
        Visible(m_pSet->waitingScreen, false);
    }
    // The elimination times of the plan are measured from this moment. It must be set before the
    // first highlight step, which compares the elapsed time with them.
    m_llLevel0PlayStartMs = NowMs();
    // The first highlight follows once the state is 3 (ContinueWithoutAnimation).
    return true;
}

bool CZentrixLottery::ChangeGameStateTransitionLevel1()
{
    if (m_nState != GAME_STATE_PLAY_LEVEL0)
        return false;
    if (m_pSet && m_pSet->level1Board) {
        SetupValuesLevel1();
        CKtvStageLock stageLock(m_pStage);
        PlayFromStart(m_pSet->level1Transition);
        Visible(m_pSet->level1Board, true);
    }
    // For now this marks the start of the transition. ChangeGameStatePlayLevel1 subtracts the time
    // spent since then and sets the field again for the blinking.
    m_llLevel1StartMs = NowMs();
    const int64_t llNew = PlaySound("ktvpokerJPSNGLotteryAmbient1", true);
    // The old loop is stopped only once the new one has started, so a sound that fails to start
    // leaves the old ambient playing. The new id is stored after StopAmbient, which therefore
    // cannot act on it.
    if (llNew > 0) {
        StopAmbient();
        m_llAmbientId = llNew;
    }
    Post(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL1);
    return true;
}

void CZentrixLottery::ShowLevel1Items()
{
    // This is the second half of the level-1 transition: the state stays the same while the items
    // play their intro.
    if (!m_pSet)
        return;
    {
        CKtvStageLock stageLock(m_pStage);
        Visible(m_pSet->level0Board, false);
        // The tweens have to exist before PlayFromStart is called on the items below.
        SetupItemsIntroAnimationTweensLevel1();
        for (const __SLotteryLevel1ItemDispObjects__& item : m_pSet->level1Items) {
            PlayFromStart(item.item);
            Visible(item.item, true);
        }
    }
    PlaySound("jpsng_lottery_transitionLevel1", false);
    // The last item's intro ends the transition. With no items, or no animation on the last one,
    // play begins at once.
    if (m_pSet->level1Items.empty() || !Anim(m_pSet->level1Items.back().item))
        ChangeGameState(GAME_STATE_PLAY_LEVEL1);
}

bool CZentrixLottery::ChangeGameStatePlayLevel1()
{
    if (m_nState != GAME_STATE_TRANSITION_LEVEL1)
        return false;
    const int nRand = m_fnRand ? m_fnRand() : 0;
    // The remainder of a negative number can be negative in C++, so it is shifted back into 0 or
    // 1: -3 % 2 is -1, plus 2 is 1, and 1 % 2 is 1. Without a random source the place is 0.
    m_nLevel1Place = ((nRand % 2) + 2) % 2;
    // The transition and intro count against the second-screen time. With 6000 planned and 1500
    // used, 4500 remain for blinking; with 5500 used, the 500 left are raised to the minimum of
    // 1000.
    const int64_t llLeft = static_cast<int64_t>(m_plan.m_nSecondScreenTime) - MsSince(m_llLevel1StartMs);
    m_nLevel1Duration = static_cast<int32_t>(std::clamp<int64_t>(llLeft, 1000, INT32_MAX));
    // Restarted only after the remaining time has been worked out from the old value.
    m_llLevel1StartMs = NowMs();
    // The first blink follows once the state is 5 (ContinueWithoutAnimation).
    return true;
}

bool CZentrixLottery::ChangeGameStateLevel1ShowWinner()
{
    if (m_nState != GAME_STATE_PLAY_LEVEL1 || !m_pSet)
        return false;
    {
        CKtvStageLock stageLock(m_pStage);
        SetupItemsWinnerAnimationTweensLevel1();
        if (m_nWinnerSlot >= 0 && static_cast<size_t>(m_nWinnerSlot) < m_pSet->level1Items.size()) {
            if (libzarn::IAnimation* pHighlight =
                    Anim(m_pSet->level1Items[static_cast<size_t>(m_nWinnerSlot)].aniHighlight)) {
                // The winner's highlight is put near its middle frame: 20 frames give 20 / 2 - 1 =
                // 9, and a single frame gives -1, raised to 0. The speed goes back to 1 because
                // the blinking had changed it to fit its interval.
                pHighlight->Play(false);
                pHighlight->ShowFrame(std::max(0, pHighlight->GetFrameCount() / 2 - 1));
                pHighlight->SetSpeed(1.0f);
            }
        }
        // Both items play their tweens, but only the end of the winner slot's tween moves the draw
        // on.
        for (const __SLotteryLevel1ItemDispObjects__& item : m_pSet->level1Items) {
            PlayFromStart(item.item);
            Visible(item.item, true);
        }
    }
    PlaySound("jpsng_lottery_itemLevel1Winner", false);
    Post(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL1_WINNER);
    return true;
}

bool CZentrixLottery::ChangeGameStateTransitionWinshow()
{
    if (m_nState != GAME_STATE_LEVEL1_SHOW_WINNER)
        return false;
    // With a third screen the win show is filled first and then made visible. Without one the
    // level-1 board stays up and only the helper timer set below ends the state.
    if (m_plan.m_nThirdScreenTime > 0) {
        SetupValuesWinshow();
        if (m_pSet) {
            CKtvStageLock stageLock(m_pStage);
            PlayFromStart(m_pSet->winshowTransition);
            Visible(m_pSet->winshow, true);
        }
        return true;
    }
    MeasureTableTransition();
    // The wait fills what is left of the intro, less the table transition and a margin of 1000.
    // With a total of 20000, 14000 elapsed and a transition of 2000, it is 3000. A late draw would
    // give a negative value and gets 100 instead. The transition has to be measured first.
    const int64_t llWait = static_cast<int64_t>(m_plan.m_nTotalIntroTime) - MsSince(m_llLevel0StartMs) -
                           std::max(m_nTableTransitionLength, 0) - 1000;
    ArmHelperTimer(static_cast<int32_t>(std::clamp<int64_t>(llWait, 100, INT32_MAX)));
    return true;
}

bool CZentrixLottery::ChangeGameStatePlayWinshow()
{
    if (m_nState != GAME_STATE_TRANSITION_WINSHOW)
        return false;
    const SLocks locks(*this);
    CKtvStageLock stageLock(m_pStage);
    if (m_pSet) {
        // The level-1 board remains behind the win show until its transition has ended.
        Visible(m_pSet->level1Board, false);
        for (const DisplayObjectPtr& spHighlight : m_pSet->bigWinHighlights) {
            PlayFromStart(spHighlight);
            Visible(spHighlight, true);
        }
        PlayFromStart(m_pSet->bigWinItemAni);
    }
    StopAmbient();
    PlaySound("jpsng_lottery_BigWinCelebration", false);
    // This state ends by the timer, not by an animation, which is why ContinueWithoutAnimation has
    // no case for it.
    ArmHelperTimer(m_plan.m_nThirdScreenTime);
    return true;
}

bool CZentrixLottery::ChangeGameStateTransitionTable()
{
    // Level-0 play may lead to the table only in a one-level draw; with two levels it has to go on
    // to level 1. The level transitions and the level-1 winner state are refused too.
    const bool bAccepted = m_nState == GAME_STATE_WAITING_SCREEN || m_nState == GAME_STATE_PLAY_LEVEL1 ||
                           m_nState == GAME_STATE_TRANSITION_WINSHOW || m_nState == GAME_STATE_PLAY_WINSHOW ||
                           (m_nState == GAME_STATE_PLAY_LEVEL0 && !m_plan.m_bTwoLevels);
    if (!bAccepted)
        return false;
    Post(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE);
    // A timer left over from the previous state must not fire during the table transition.
    DisarmHelperTimer();
    MeasureTableTransition();
    if (m_pSet) {
        CKtvStageLock stageLock(m_pStage);
        PlayFromStart(m_pSet->transitionTable);
        StopAnim(m_pSet->bigWinItemAni);
    }
    return true;
}

// ---- level plans ---------------------------------------------------------------------------------------------

void CZentrixLottery::SetupValuesLevel0()
{
    // The separate distribution applies only to a one-level draw and only when it is filled;
    // otherwise the general one is used.
    const bool bNoLevel1 = !m_plan.m_bTwoLevels && !m_distributionNoLevel1.empty();
    m_plan.ComputeLevel0Times(bNoLevel1 ? m_distributionNoLevel1 : m_distribution, m_fnRand);
    // A new plan starts at its first elimination, with -1 standing for no item highlighted and
    // none marked to disappear. Values left from an earlier draw would skip eliminations.
    m_nLevel0Step = 0;
    m_nLastHighlighted = -1;
    m_nMarked = -1;
    CKtvStageLock stageLock(m_pStage);
    SetupObjectsValuesAndDefaultStateLevel0();
}

void CZentrixLottery::SetupValuesLevel1()
{
    // The interval starts at the pick time and grows during the blinking, so it has to be reset
    // for each draw.
    m_nLevel1Interval = m_nLevel1PickTime;
    m_bLevel1EarlyCheck = m_fnRand && (m_fnRand() & 1) != 0;
    m_nWinnerSlot = m_plan.ComputeWinnerSlot();
    // With two slots the other one is always the neighbour: 0 gives 1, and 1 gives 0.
    m_nOtherSlot = (m_nWinnerSlot + 1) % 2;
    CKtvStageLock stageLock(m_pStage);
    SetupObjectsValuesAndDefaultStateLevel1();
}

// ---- highlights ----------------------------------------------------------------------------------------------

void CZentrixLottery::HighlightNextItemLevel0()
{
    // Takes the locks for callers that do not hold them yet; the animation-end handlers and the
    // orientation restore call the Locked method directly.
    const SLocks locks(*this);
    HighlightNextItemLevel0Locked();
}

// Each call starts one highlight and returns; the end of that animation calls it again.
// m_nLevel0Step is the index of the next elimination, and once all are consumed the draw moves to
// level 1 or zooms the winner.
void CZentrixLottery::HighlightNextItemLevel0Locked()
{
    if ((m_nState != GAME_STATE_TRANSITION_LEVEL0 && m_nState != GAME_STATE_PLAY_LEVEL0) || !m_pSet)
        return;
    const auto& vecElim = m_plan.m_vecEliminations;
    const int32_t m = static_cast<int32_t>(vecElim.size());
    const int32_t nItems = static_cast<int32_t>(m_pSet->level0Items.size());
    // Each pass without an animation to wait for consumes one elimination, so the walk ends.
    while (m_nLevel0Step < m) {
        const int64_t llNowMs = NowMs();
        const int64_t llElapsed = llNowMs - m_llLevel0PlayStartMs;
        // A step without a planned time gets -1 and is due at once.
        const int64_t llDue = m_nLevel0Step < static_cast<int32_t>(m_plan.m_vecLevel0Times.size())
                                  ? m_plan.m_vecLevel0Times[static_cast<size_t>(m_nLevel0Step)]
                                  : -1;
        int32_t nPick = -1;
        int32_t nPlace = -1;
        libzarn::IAnimation* pHighlight = nullptr;
        // An elimination starts when one more highlight would reach its due time. With a pick time
        // of 300 and a due time of 1000, that holds from 700 elapsed.
        bool bElimination = llElapsed + m_nLevel0PickTime >= llDue;
        if (!bElimination) {
            // When only one teaser still fits, the item about to be eliminated is excluded, so it
            // is not highlighted twice in a row. With 300 and 1000 again, this applies from 400
            // elapsed up to 700.
            int32_t nExcluded = llElapsed + 2LL * m_nLevel0PickTime >= llDue ? vecElim[static_cast<size_t>(m_nLevel0Step)] : -1;
            nPick = m_plan.PickTeaser(m_nLevel0Step, m_nLastHighlighted, nExcluded, m_nMarked, m_fnRand);
            // A teaser that had to take the due elimination (one level, two left) shows it: it counts as done,
            // so the item is not highlighted and eliminated a second time.
            const bool bConsumed =
                m_nMarked >= 0 && m_nMarked == nPick && nPick == vecElim[static_cast<size_t>(m_nLevel0Step)];
            if (bConsumed) {
                ++m_nLevel0Step;
                // A mode without an item on the board has nothing that could disappear, so it is
                // not kept as marked.
                if (nPick >= nItems)
                    m_nMarked = -1;
            }
            nPlace = PlaceOfMode(nPick);
            pHighlight = HighlightAt(nPlace);
            // Without a highlight to wait for, a teaser would spin on the same time: the elimination comes now.
            if (!bConsumed && !pHighlight)
                bElimination = true;
        }
        if (bElimination) {
            // This also replaces the pick of a teaser that found no highlight. The step advances
            // before the animation starts, so the next call deals with the following elimination,
            // while the mark tells the end handler to start the disappearance.
            nPick = vecElim[static_cast<size_t>(m_nLevel0Step)];
            ++m_nLevel0Step;
            m_nMarked = nPick < nItems ? nPick : -1;
            nPlace = PlaceOfMode(nPick);
            pHighlight = HighlightAt(nPlace);
        }
        m_nLastHighlighted = nPick;
        // The stage lock is held since the entry (locks): the objects change under it. The highlight runs on the
        // draw's clock, whose time was just read.
        const bool bWaiting = PlayFromStartAt(pHighlight, llNowMs);
        // A marked item makes no pick sound; its own sound comes with the disappearance.
        if (m_nMarked != nPick)
            PlaySound(PickSound(nPlace), false);
        if (bWaiting)
            return;
        // No highlight: an elimination shows its disappearance (or nothing) at once.
        if (m_nMarked == nPick && nPlace >= 0 && nPlace < nItems) {
            m_nMarked = -1;
            if (PlayFromStart(m_pSet->level0Items[static_cast<size_t>(nPlace)].aniDisappear)) {
                PlaySound("jpsng_lottery_itemLostLevel0", false);
                return;
            }
        }
        m_nMarked = -1;
    }
    // All eliminations are done, so only the items of the next level, or the winner, remain.
    if (m_plan.m_bTwoLevels)
        ChangeGameState(GAME_STATE_TRANSITION_LEVEL1);
    else
        ZoomWinner();
}

libzarn::IAnimation* CZentrixLottery::HighlightAt(int32_t nPlace) const
{
    // Modes without a place on the board end up here as well; the caller treats null as nothing to
    // wait for.
    if (nPlace < 0 || static_cast<size_t>(nPlace) >= m_pSet->level0Items.size())
        return nullptr;
    return Anim(m_pSet->level0Items[static_cast<size_t>(nPlace)].aniHighlight);
}

void CZentrixLottery::ZoomWinner()
{
    const int32_t nPlace = PlaceOfMode(m_plan.m_nWinner);
    const int32_t nItems = static_cast<int32_t>(m_pSet->level0Items.size());
    const int32_t nDelay = m_plan.m_nThirdScreenTime > 0 ? m_plan.m_nThirdScreenTime : 1000;
    CKtvStageLock stageLock(m_pStage);
    // An existing tween is kept, so a second call does not start the zoom again.
    if (nPlace >= 0 && nPlace < nItems && m_pSet->level0Items[static_cast<size_t>(nPlace)].item && !m_spZoomTween) {
        const DisplayObjectPtr& spItem = m_pSet->level0Items[static_cast<size_t>(nPlace)].item;
        // Items are ordered by their index, 0 to nItems - 1, so nItems puts the winner above all
        // of them while it grows.
        spItem->SetLocalZOrder(nItems);
        m_spZoomTween = std::make_shared<libzarn::CTween>(spItem, 500, libzarn::CTweenTransitions::EASE_OUT.c_str());
        m_spZoomTween->ScaleTo(m_fWinnerScale);
        // Steps on the render thread write the item under the stage lock.
        m_spZoomTween->SetWriteLock(m_pStage);
        libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
        if (libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr)
            pJuggler->Add(m_spZoomTween);
    }
    // Armed even when no item could be zoomed, because the timer is what ends this phase.
    ArmHelperTimer(nDelay);
}

bool CZentrixLottery::OnLevel0AnimationEnded(libzarn::IDisplayObject* pSender)
{
    const std::vector<__SLotteryLevel0ItemDispObjects__>& vecItems = m_pSet->level0Items;
    // Mostly the end of the highlight the draw started last: its place is looked at first.
    const int32_t nLast = PlaceOfMode(m_nLastHighlighted);
    if (nLast >= 0 && static_cast<size_t>(nLast) < vecItems.size() &&
        OnLevel0AnimationEndedAt(static_cast<size_t>(nLast), pSender))
        return true;
    // A failed first look changes nothing, so checking that place again is harmless.
    for (size_t nPlace = 0; nPlace < vecItems.size(); ++nPlace) {
        if (OnLevel0AnimationEndedAt(nPlace, pSender))
            return true;
    }
    return false;
}

bool CZentrixLottery::OnLevel0AnimationEndedAt(size_t nPlace, libzarn::IDisplayObject* pSender)
{
    const __SLotteryLevel0ItemDispObjects__& item = m_pSet->level0Items[nPlace];
    if (Is(item.aniHighlight, pSender)) {
        // The plan counts in modes and the board in places, hence the conversion. The mark is
        // cleared before the disappearance starts, so one highlight cannot trigger it twice. If
        // nothing can disappear, the next step follows directly.
        if (m_nMarked >= 0 && m_nMarked == ModeOfPlace(static_cast<int32_t>(nPlace))) {
            m_nMarked = -1;
            CKtvStageLock stageLock(m_pStage);
            if (PlayFromStart(item.aniDisappear)) {
                PlaySound("jpsng_lottery_itemLostLevel0", false);
                return true;
            }
        }
        HighlightNextItemLevel0Locked();
        return true;
    }
    if (!Is(item.aniDisappear, pSender))
        return false;
    HighlightNextItemLevel0Locked();
    return true;
}

void CZentrixLottery::HighlightNextItemLevel1()
{
    const SLocks locks(*this);
    if ((m_nState != GAME_STATE_TRANSITION_LEVEL1 && m_nState != GAME_STATE_PLAY_LEVEL1) || !m_pSet)
        return;
    const int64_t llElapsed = MsSince(m_llLevel1StartMs);
    // The early check ends on the blink already shown. If the winner lit up at 3900 of 4000 and
    // this call comes at 4100, the draw stops now; without the check both slots would blink once
    // more.
    if (m_bLevel1EarlyCheck && llElapsed >= m_nLevel1Duration && m_nLevel1Place == m_nWinnerSlot) {
        ChangeGameState(GAME_STATE_LEVEL1_SHOW_WINNER);
        return;
    }
    // The number follows the eliminations: after 5 of them the sound is number 6, the same for
    // every blink.
    PlaySound(PickSound(static_cast<int32_t>(m_plan.m_vecEliminations.size()) + 1), false);
    {
        CKtvStageLock stageLock(m_pStage);
        m_nLevel1Place = (m_nLevel1Place + 1) % 2;
        // From a third of the duration on, each blink lasts 25 longer: with 3000 it slows from
        // 1000 elapsed, going 200, 225, 250.
        if (llElapsed >= m_nLevel1Duration / 3)
            m_nLevel1Interval += 25;
        if (static_cast<size_t>(m_nLevel1Place) < m_pSet->level1Items.size()) {
            const DisplayObjectPtr& spHighlight = m_pSet->level1Items[static_cast<size_t>(m_nLevel1Place)].aniHighlight;
            if (libzarn::IAnimation* pAnim = Anim(spHighlight)) {
                const long long llLength = pAnim->GetTimeLength();
                // The speed makes the animation fit the interval, and a reversing one counts
                // double: a length of 400 in an interval of 200 runs at 2, or at 4 when it
                // reverses.
                const float fFactor = pAnim->GetReverse() ? 2.0f : 1.0f;
                // An animation of length 0 (or an interval of 0) keeps its own pace rather than never ending.
                const float fSpeed = llLength > 0 && m_nLevel1Interval > 0
                                         ? fFactor * static_cast<float>(llLength) / static_cast<float>(m_nLevel1Interval)
                                         : 1.0f;
                pAnim->SetSpeed(fSpeed);
                PlayFromStart(spHighlight);
            }
        }
    }
    // The time alone does not end the blinking; it has to stand on the winner slot too. Otherwise
    // the timer brings the next blink.
    if (llElapsed >= m_nLevel1Duration && m_nLevel1Place == m_nWinnerSlot)
        ChangeGameState(GAME_STATE_LEVEL1_SHOW_WINNER);
    else
        ArmHelperTimer(m_nLevel1Interval);
}

} // namespace ktvpokerlib
