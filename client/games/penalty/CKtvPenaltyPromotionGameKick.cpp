// The penalty game's kick: the goalie's and the ball's animations for the answered result, the delays after the
// whistle, the win show, the prize message and the round's end.
#include <chrono>
#include <string>

#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"
#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/penalty/CKtvPenaltyPromotionGame.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/text/KtvStringUtils.h"

namespace ketra_penalty {

using namespace ktvpokerlib;

namespace {

// Carries a kick from the received answer to the next Idle. OnKickTimer enters play, which starts
// the goalie and the ball; the ball's end or a second timer then opens the win show or, on a miss,
// the ball's end finishes the round. A won prize position above 0 in the storage means a goal
// throughout. The win show closes with its fade, after which the prize message appears or the
// background moves on. State changes are made outside the stage locks taken here, since the state
// entries take those locks themselves.
bool ListHolds(const CKtvVariant* pList, int nValue)
{
    const size_t nCount = dbread::VectorSize(pList);
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* p = dbread::At(*pList, i);
        if (dbread::IsNumber(p) && dbread::Int(p) == nValue)
            return true;
    }
    return false;
}

// A negative index, such as the -1 of DrawGoalieAction, or an item that is no string gives an
// empty text, which StartKickAnimations takes as no goalie animation.
TKtvString<char> StringAt(const CKtvVariant& list, int nIndex)
{
    const CKtvVariant* p = nIndex >= 0 ? dbread::At(list, static_cast<size_t>(nIndex)) : nullptr;
    return p && p->GetType() == CKtvVariant::Type::STRING ? p->AsString() : TKtvString<char>();
}

// "name%d" of the zone in the variables map, when it is a positive number of milliseconds.
int ZoneDelay(const CKtvVariant* pValue)
{
    return dbread::IsNumber(pValue) && dbread::Int(pValue) > 0 ? dbread::Int(pValue) : 0;
}

} // namespace

void CKtvPenaltyPromotionGame::SeedGoalieDraw()
{
    const auto llNow = std::chrono::system_clock::now().time_since_epoch().count();
    // Only the low 32 bits of the clock count become the seed. The draw picks no more than the
    // goalie's move; whether the kick is a goal is read from the storage.
    m_goalieRandom.seed(static_cast<uint64_t>(static_cast<uint32_t>(llNow)));
}

// Draws again until an allowed action comes up, which keeps the allowed ones equally likely. For
// zone 2 with the exclusion list {1, 3}, only 0, 4 and 5 can be returned. A zone of -1 has no list
// and rules nothing out.
int CKtvPenaltyPromotionGame::DrawGoalieAction(int nZone)
{
    const CKtvVariant* pExcluded =
        nZone >= 0 ? dbread::At(m_varGoalieAnimationsExclusion, static_cast<size_t>(nZone)) : nullptr;
    const auto fnAllowed = [&](int n) { return n != nZone && !ListHolds(pExcluded, n); };
    std::uniform_int_distribution<int> pick(0, KICK_ZONES - 1);
    // The limit keeps a list that excludes everything from looping forever.
    for (int nTry = 0; nTry < MAX_GOALIE_DRAWS; ++nTry)
        if (const int n = pick(m_goalieRandom); fnAllowed(n))
            return n;
    // An exclusion list that leaves (almost) nothing: the first allowed action, or none.
    for (int n = 0; n < KICK_ZONES; ++n)
        if (fnAllowed(n))
            return n;
    return -1;
}

void CKtvPenaltyPromotionGame::StartKickAnimations()
{
    const int nZone = m_nSelectedKickZone;
    const bool bGoal = m_pStorage && m_pStorage->GetWonPrizePosition() > 0;
    // On a miss the goalie plays the action of the ball's own zone; on a goal he plays one drawn
    // for another zone.
    const int nAction = bGoal ? DrawGoalieAction(nZone) : nZone;
    m_strGoalieAnimationId.clear();
    __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageObjects;
    if (pSet && pSet->pBall && nZone >= 0) {
        const CKtvVariant& tweens = bGoal ? m_varBallWinTweens : m_varBallLooseTweens;
        const CKtvVariant* pZone = dbread::At(tweens, static_cast<size_t>(nZone));
        // Each zone holds two tween lists, item 0 for portrait and item 1 for any other
        // orientation, so zone 4 in landscape uses tweens[4][1].
        const CKtvVariant* pDef =
            pZone ? dbread::At(*pZone, m_eDeviceOrientation == ORIENTATION_PORTRAIT ? 0 : 1)
                  : nullptr;
        if (dbread::IsVector(pDef))
            pSet->pBall->ReplaceTweensFromDef(pDef->AsVector());
        // Played even when no new tweens were found, because the ball's end is what finishes a
        // miss. Going back to frame 0 makes a ball used in an earlier kick start over.
        pSet->pBall->ShowFrame(0);
        pSet->pBall->Play(true);
    }
    const TKtvString<char> strAnimation = StringAt(m_varGoalieActionAnimations, nAction);
    if (pSet && pSet->pGoalie && !strAnimation.empty()) {
        m_strGoalieAnimationId = strAnimation;
        pSet->pGoalie->StartSpineAnimation(m_strGoalieAnimationId, false);
    }
    // Cleared for each kick, so the delay of an earlier goal cannot hold back this one.
    m_bGoalShowDelayArmed = false;
    const std::string strZone = std::to_string(nZone);
    if (!bGoal) {
        // This timer only brings the delayed miss sound; the round still ends with the ball. Zone
        // 3 reads "ketra_penalty_miss_sound_delay_target3".
        if (const int nMs = ZoneDelay(Variable(("ketra_penalty_miss_sound_delay_target" + strZone).c_str()));
            nMs > 0 && m_pTimerObject)
            m_pTimerObject->SetTimer(nMs, false);
    } else if (const int nMs = ZoneDelay(Variable(("goal_showwin_animation_delay_target" + strZone).c_str()));
               nMs > 0) {
        // Tells OnBallEnded to leave the goal to the timer. Without a positive delay the flag
        // stays false and the ball's end opens the win show.
        m_bGoalShowDelayArmed = true;
        if (m_pTimerObject)
            m_pTimerObject->SetTimer(nMs, false);
    }
}

bool CKtvPenaltyPromotionGame::ChangeGamePromoStatePlay()
{
    // Play can be entered only from a received answer, because the animations depend on the result
    // in the storage.
    if (m_nCurrentGameState != STATE_PLAY_RECEIVED)
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        // The list holds only the marks found on the stage and may be shorter than the number of
        // zones.
        if (m_pCurrentGameStageObjects && m_nSelectedKickZone >= 0 &&
            static_cast<size_t>(m_nSelectedKickZone) < m_pCurrentGameStageObjects->vecSelectedMarks.size())
            m_pCurrentGameStageObjects->vecSelectedMarks[static_cast<size_t>(m_nSelectedKickZone)]->SetVisible(false);
        StartKickAnimations();
    }
    // The zone is moved only after StartKickAnimations has read it; -1 then means that no zone is
    // chosen for the next kick.
    m_nLastKickZone = m_nSelectedKickZone;
    m_nSelectedKickZone = -1;
    return true;
}

bool CKtvPenaltyPromotionGame::ChangeGamePromoStateShowWin()
{
    if (m_nCurrentGameState != STATE_PLAY)
        return false;
    {
        CKtvStageLock lock(GetActiveAuxStageByCurrentOrientation());
        if (__SAuxStageDisplayObjectsSet__* pSet = m_pCurrentAuxStageObjects) {
            // Each part is rewound and started before it is shown, and the container comes last,
            // so no part shows the last frame of an earlier win. Parts missing on the stage are
            // skipped.
            const std::pair<libzarn::IDisplayObject*, libzarn::IAnimation*> aParts[] = {
                {pSet->pRays, pSet->pRaysAnimation}, {pSet->pGoal, pSet->pGoalAnimation},
                {pSet->pFade, pSet->pFadeAnimation}};
            for (const auto& [pObject, pAnimation] : aParts) {
                if (pAnimation) {
                    pAnimation->ShowFrame(0);
                    pAnimation->Play(true);
                }
                if (pObject)
                    pObject->SetVisible(true);
            }
            if (pSet->pContainer)
                pSet->pContainer->SetVisible(true);
        }
    }
    // Taken after the aux stage's lock has ended, so the two are not held together here.
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder && m_pStorage)
        m_spPrizeLadder->ShowPrizeWin(m_pStorage->GetWonPrizePosition(), true);
    // Without a fade animation nothing would end the show: it ends at once.
    if (!m_pCurrentAuxStageObjects || !m_pCurrentAuxStageObjects->pFadeAnimation)
        m_bWinShowEndPending = true;
    return true;
}

bool CKtvPenaltyPromotionGame::ChangeGamePromoStateShowWinMainPrize()
{
    // Only checks the state being left; nothing is displayed here.
    return m_nCurrentGameState == STATE_PLAY;
}

// One timer serves two waits. In the received state its end starts the kick; in play it is the
// zone's delay set by StartKickAnimations, for the goal or for the late miss sound.
void CKtvPenaltyPromotionGame::OnKickTimer()
{
    const int nState = GetCurrentGameState();
    if (nState == STATE_PLAY_RECEIVED) {
        ChangeGameState(STATE_PLAY);
        return;
    }
    // A timer that fires after play was left, for example when the ball of a miss has already
    // ended the round, is ignored.
    if (nState != STATE_PLAY)
        return;
    if (m_pStorage && m_pStorage->GetWonPrizePosition() > 0) {
        PlayGameSound("ketra_penalty_goal", false, 0, 1.0f, false);
        EnterWinShow();
    } else {
        PlayGameSound("ketra_penalty_miss_delayed", false, 0, 1.0f, false);
    }
}

void CKtvPenaltyPromotionGame::EnterWinShow()
{
    ChangeGameState(eGameStateShowWin);
    // Handled after ChangeGameState has returned, because OnWinShowEnded changes the state again
    // and must not do so inside the entry, which holds the layout stage's lock. The flag is
    // cleared first so that it counts once.
    if (m_bWinShowEndPending) {
        m_bWinShowEndPending = false;
        OnWinShowEnded();
    }
}

// Returns 0 for the ball or the fade of the current sets, even when the state makes the end
// meaningless, and -1 for any other sender.
int CKtvPenaltyPromotionGame::OnKickAnimationEnded(libzarn::IDisplayObject* pSender)
{
    const int nState = GetCurrentGameState();
    const __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageObjects;
    if (pSet && pSet->pBall && pSender == pSet->pBall) {
        if (nState == STATE_PLAY)
            OnBallEnded();
        return 0;
    }
    const __SAuxStageDisplayObjectsSet__* pAux = m_pCurrentAuxStageObjects;
    if (pAux && pAux->pFade && pSender == pAux->pFade) {
        if (nState == eGameStateShowWin)
            OnWinShowEnded();
        return 0;
    }
    return -1;
}

void CKtvPenaltyPromotionGame::OnBallEnded()
{
    if (m_pStorage && m_pStorage->GetWonPrizePosition() > 0) {
        // With the delay armed, OnKickTimer plays the goal sound and opens the win show; doing it
        // here too would run both twice.
        if (!m_bGoalShowDelayArmed) {
            PlayGameSound("ketra_penalty_goal", false, 0, 1.0f, false);
            EnterWinShow();
        }
        return;
    }
    PlayGameSound("ketra_penalty_miss", false, 0, 1.0f, false);
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_pCurrentGameStageObjects && m_pCurrentGameStageObjects->pGoalie)
            m_pCurrentGameStageObjects->pGoalie->Play(false);
    }
    // A miss with a ladder position already reached still brings a prize, so Idle waits for the
    // message to close. With position 0 the game goes to Idle directly.
    if (m_pStorage && m_pStorage->GetReachedPrizePosition() > 0) {
        ShowReachedPrizeConfirmationPopup(false);
        SendGameRoundFinish();
        return;
    }
    SendGameRoundFinish();
    ChangeGameState(STATE_IDLE);
}

void CKtvPenaltyPromotionGame::OnWinShowEnded()
{
    {
        CKtvStageLock lock(GetActiveAuxStageByCurrentOrientation());
        if (__SAuxStageDisplayObjectsSet__* pAux = m_pCurrentAuxStageObjects) {
            if (pAux->pFade)
                pAux->pFade->SetVisible(false);
            if (pAux->pRaysAnimation)
                pAux->pRaysAnimation->Play(false);
            if (pAux->pContainer)
                pAux->pContainer->SetVisible(false);
        }
    }
    // During an orientation change the show is only taken down; the kick is not ended from here.
    if (m_bOrientationChanging)
        return;
    EndWonKick(true);
}

void CKtvPenaltyPromotionGame::EndWonKick(bool bAnimate)
{
    // When the round is over on the server, the prize message leads to Idle and the background is
    // not changed.
    if (m_pStorage && m_pStorage->IsGameRoundEndedOnServer()) {
        ShowReachedPrizeConfirmationPopup(true);
        SendGameRoundFinish();
        return;
    }
    bool bReplacing = false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        // The result says whether a replacement began. If so, Idle is left to the background's
        // end; it is kept in a local so that the lock is gone before any state change.
        bReplacing = m_spBackground && m_pStorage &&
                     m_spBackground->SetBackground(m_pStorage->GetGameRoundTier(), m_pStorage->GetWonPrizePosition(),
                                                   bAnimate);
    }
    // No background to replace: its end would never come. (The state changes outside the stage's lock, which
    // the state's entries take themselves.)
    if (!bReplacing)
        ChangeGameState(STATE_IDLE);
}

void CKtvPenaltyPromotionGame::ShowReachedPrizeConfirmationPopup(bool bWon)
{
    const TKtvString<char> strMain = m_pStorage ? m_pStorage->GetCurrentPrizeMainName() : TKtvString<char>();
    const TKtvString<char> strRest = m_pStorage ? m_pStorage->GetCurrentPrizeRestName() : TKtvString<char>();
    // A miss without a prize name has nothing to tell and goes straight to Idle. A win is
    // announced even when both names are empty.
    if (!bWon && strMain.empty() && strRest.empty()) {
        ChangeGameState(STATE_IDLE);
        return;
    }
    // The names "10" and "EUR" give "10 EUR". A win puts this on its own line under the heading,
    // while a miss sets it into the localized sentence.
    const TKtvString<char> strPrize = KtvFormatString("%s %s", strMain.c_str(), strRest.c_str());
    const TKtvString<char> strText =
        bWon ? KtvFormatString("%s\n%s", GetLocalizedText("penalty.message.youWin").c_str(), strPrize.c_str())
             : FormatStringWithTags(GetLocalizedText("penalty.message.consolidationPrize").c_str(), strPrize.c_str());
    // Every way out leads to Idle: the button's callback, or at once when there is no box or it
    // refuses to open. The callback holds a plain this, so the game must outlive the open box.
    if (!m_spFullScreenMsgBox ||
        !m_spFullScreenMsgBox->ShowMsgBox(strText, 1, TKtvString<char>(),
                                          [this](int, const CKtvVariant&) { ChangeGameState(STATE_IDLE); }, nullptr))
        ChangeGameState(STATE_IDLE);
}

} // namespace ketra_penalty
