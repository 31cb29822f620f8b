// The rags-to-riches round: a level opened for a pick, the wait for the answer, the three-step reveal, the climb to
// the next level, the round result and the next round, the idle animation's countdown and the restore of a round
// left unfinished.
#include <algorithm>
#include <string>

#include "client/games/ragstoriches/CKtvRagsToRichesGameRoundResultView.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPrizeLadderCtrl.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_ragstoriches {

using namespace ktvpokerlib;

namespace {

// Steps a round through its states with handlers that check the state being left, do stage work
// under a lock and return false to refuse the change. Posted messages and stopping animations
// drive the steps, so the picked item, the other winning items and the losing items are revealed
// in turn. Levels count from 0, and the storage's reached prize position serves as the index of
// the level to climb to. The flags m_bRevealDue and m_bRevealEndDue stand in for a stop that will
// not come, and are acted on after the reveal's locks are gone.
void ShowLastFrame(libzarn::IAnimation* pAnimation)
{
    // An animation with no frames would give -1, so the index is held at 0.
    if (pAnimation)
        pAnimation->ShowFrame(std::max(0, pAnimation->GetFrameCount() - 1));
}

} // namespace

// Counts the levels of the current orientation's objects. Without such objects it is 0, which
// makes OnLossRevealStopped end the round instead of looking for a next level.
int CKtvRagsToRichesPromotionGame::LevelsCount() const
{
    return m_pCurrentLevelObjects ? static_cast<int>(m_pCurrentLevelObjects->vecLevels.size()) : 0;
}

// Takes no lock of its own; ChangeGameStatePick calls it with the game stage locked.
void CKtvRagsToRichesPromotionGame::OpenLevel(int nLevel)
{
    _SLevelObjects_* pLevel = Level(nLevel);
    if (!pLevel)
        return;
    pLevel->pContainer->SetVisible(true);
    if (pLevel->pIdleAnimation) {
        pLevel->pIdleAnimation->ShowFrame(0);
        pLevel->pIdleAnimation->Play(true);
    }
    ShowLevelPickButtons(nLevel, true);
}

// Opens the current level for a pick after a played step, after a level's entry or when a broken
// round is restored. It must run while m_nCurrentLevel already names the level to open.
bool CKtvRagsToRichesPromotionGame::ChangeGameStatePick()
{
    // A restore comes straight from login, which is accepted only while the storage still reports
    // a broken game.
    const bool bRestore = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY && m_nCurrentGameState != eGameStateLevelTransition && !bRestore)
        return false;
    // No reveal may still be awaited once a new pick opens.
    m_pPendingSelectedResult = m_pPendingWinReveal = m_pPendingLossReveal = nullptr;
    {
        // The two stages are locked in separate blocks, so this method never holds both locks
        // together.
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        OpenLevel(m_nCurrentLevel);
    }
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->Enable(false);
        if (m_spInfobar)
            m_spInfobar->ShowWithAnimation("Appear", GetLocalizedText("ragstoriches.message.selectItem"));
        if (m_spPrizeLadder)
            m_spPrizeLadder->SetActiveLevel(m_nCurrentLevel, false);
    }
    // Stored so that a round broken off from here on comes back as an open pick.
    SendSetRestoreState(RESTORE_STATE_PICK);
    return true;
}

// Serves both requests of SendPlay: the one from Idle that opens a level, with m_nSelectedItem at
// -1, and the one from Pick that carries the item.
bool CKtvRagsToRichesPromotionGame::ChangeGameStatePlaySent()
{
    if (m_nCurrentGameState != STATE_IDLE && m_nCurrentGameState != eGameStatePick)
        return false;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->Enable(false);
        if (m_spInfobar)
            m_spInfobar->ShowWithAnimation("TextDisappear", "");
    }
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (_SLevelObjects_* pLevel = Level(m_nCurrentLevel)) {
            // Stops the countdown armed by ResetIdleAnimationTimeout, so the idle animation does
            // not start again while the answer is awaited.
            if (pLevel->pIdleAnimationObject)
                pLevel->pIdleAnimationObject->SetTimer(0, false);
            if (pLevel->pIdleAnimation) {
                pLevel->pIdleAnimation->Play(false);
                pLevel->pIdleAnimation->ShowFrame(0);
            }
            // Without a pick there is nothing to highlight, and the pick buttons are left as they
            // are.
            if (m_nSelectedItem >= 0) {
                if (static_cast<size_t>(m_nSelectedItem) < pLevel->vecItemHighlights.size() &&
                    pLevel->vecItemHighlights[static_cast<size_t>(m_nSelectedItem)])
                    pLevel->vecItemHighlights[static_cast<size_t>(m_nSelectedItem)]->SetVisible(true);
                ShowLevelPickButtons(m_nCurrentLevel, false);
            }
        }
    }
    ArmResponseTimer(m_nServerResponseTimeoutMs);
    // A late answer is announced once, half-way to the response time-out.
    m_bDelayedTextArmed = m_pTimerObject != nullptr;
    // A time-out of 10000 ms gives a notice after 5000 ms. The lower bound of 1 keeps a very short
    // time-out from halving to 0, the value ChangeGameStatePlayReceived uses to end the wait.
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(std::max(1, m_nServerResponseTimeoutMs / 2), false);
    return true;
}

// Ends the wait for an answer and hands over to Play. A restored round enters here from login too,
// so its reveal takes the same path as a live one.
bool CKtvRagsToRichesPromotionGame::ChangeGameStatePlayReceived()
{
    const bool bRestore = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY_SENT && !bRestore)
        return false;
    // Both the response timer and the late-answer notice are ended before the result is handled.
    ArmResponseTimer(0);
    m_bDelayedTextArmed = false;
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(0, false);
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->UpdateData(m_pDataStorage.get());
    }
    // Posted rather than changed here: while this handler runs, m_nCurrentGameState still holds
    // the state being left, and ChangeGameStatePlay accepts only STATE_PLAY_RECEIVED.
    PostToGameStage(ZRM_RAGSTORICHES_PLAY_RESULT, CKtvVariant());
    NotifyAppWithAvailableTokensChange();
    return true;
}

// Sorts the answer by its target: a negative one means the request carried no pick and leads to
// the Pick state, any other starts the reveal of the picked item.
bool CKtvRagsToRichesPromotionGame::ChangeGameStatePlay()
{
    if (m_nCurrentGameState != STATE_PLAY_RECEIVED || !m_pStorage)
        return false;
    m_bRevealDue = false;
    if (m_pStorage->GetSelectedTarget() < 0) {
        // The answer opened the level.
        PostToGameStage(ZRM_RAGSTORICHES_PICK, CKtvVariant());
        return true;
    }
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    // Nothing to wait for: the reveal goes on as soon as the state is Play.
    m_bRevealDue = !StartSelectedItemResultAnimation(true);
    // After a win the next level is reset ahead of its entry. A win on level 0 with reached
    // position 1 prepares level 1; a loss prepares nothing.
    if (m_pStorage->GetWonPrizePosition() > 0 && m_nCurrentLevel < m_pStorage->GetReachedPrizePosition())
        SetLevelObjectsInitialState(m_nCurrentLevel + 1);
    return true;
}

// The due reveal is continued after the state change, because it can go on to the level
// transition, which is accepted only from STATE_PLAY.
void CKtvRagsToRichesPromotionGame::OnPlayResult()
{
    ChangeGameState(STATE_PLAY);
    ContinueDueReveal();
}

// Does at once what a stopping animation would have set off, when the picked item had no running
// animation. It must be called without stage locks, as it can change the state.
void CKtvRagsToRichesPromotionGame::ContinueDueReveal()
{
    if (m_bRevealDue && GetCurrentGameState() == STATE_PLAY) {
        // Cleared before the call so that the same reveal cannot be continued twice.
        m_bRevealDue = false;
        OnSelectedResultStopped();
    }
    EndRevealIfDue();
}

// Shows one item's result and returns true only when a stop of its animation can be awaited. The
// caller holds the game stage lock.
bool CKtvRagsToRichesPromotionGame::RevealItem(int nItem, bool bWin, bool bAnimate)
{
    _SLevelObjects_* pLevel = Level(m_nCurrentLevel);
    // The result vectors are indexed with the bound of vecItemButtons, so they must be at least as
    // long as it.
    if (!pLevel || nItem < 0 || static_cast<size_t>(nItem) >= pLevel->vecItemButtons.size())
        return false;
    const size_t i = static_cast<size_t>(nItem);
    if (libzarn::IImage* pIndicator = pLevel->vecItemResultIndicators[i])
        pIndicator->SetTexture(std::string(bWin ? m_pszIndicatorWinTexture : m_pszIndicatorLooseTexture));
    libzarn::IDisplayObject* pResult = pLevel->vecItemResults[i];
    libzarn::IAnimation* pAnimation = pLevel->vecItemResultAnimations[i];
    bool bPlaying = false;
    if (pAnimation) {
        if (bAnimate) {
            // Rewound before the result is made visible, so it does not appear on an old frame.
            pAnimation->ShowFrame(0);
            bPlaying = pAnimation->Play(true) && pAnimation->IsPlaying();
        } else {
            ShowLastFrame(pAnimation);
        }
    }
    if (pResult)
        pResult->SetVisible(true);
    // Only a running animation sends the stop the round waits for.
    return bPlaying && pResult;
}

// Starts the first of the three reveal steps. False tells ChangeGameStatePlay that there is no
// stop to wait for.
bool CKtvRagsToRichesPromotionGame::StartSelectedItemResultAnimation(bool bAnimate)
{
    const bool bWon = m_pStorage && m_pStorage->GetWonPrizePosition() > 0;
    if (!RevealItem(m_nSelectedItem, bWon, bAnimate))
        return false;
    // Level cannot be null here, since RevealItem has already refused a missing level or an item
    // out of range.
    m_pPendingSelectedResult = Level(m_nCurrentLevel)->vecItemResults[static_cast<size_t>(m_nSelectedItem)];
    return true;
}

// Second step of the reveal: reports the win or clears the infobar, then starts the other winning
// items. Each stage is locked in turn.
void CKtvRagsToRichesPromotionGame::OnSelectedResultStopped()
{
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        const bool bWon = m_pStorage && m_pStorage->GetWonPrizePosition() > 0;
        if (m_spInfobar)
            m_spInfobar->ShowWithAnimation(bWon ? "TextAppear" : "Disappear",
                                           bWon ? GetLocalizedText("ragstoriches.message.levelWin") : "");
        if (bWon && m_spPrizeLadder)
            m_spPrizeLadder->ShowPrizeWin(m_nCurrentLevel, true);
    }
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        m_pPendingSelectedResult = nullptr;
        StartWinItemsResultAnimations(true);
    }
    // With no other item to animate, the whole reveal may already be over; it is ended here, after
    // both locks are released.
    EndRevealIfDue();
}

// Reveals the unpicked items of one kind. With wins {true, false, true} and item 0 picked, the
// winning pass shows item 2 and the losing pass item 1.
bool CKtvRagsToRichesPromotionGame::RevealItems(bool bWinning, bool bAnimate, int* pnQualified)
{
    // A copy: the reveal must not follow an answer that arrives while it runs.
    const std::vector<bool> vecWins = m_pStorage ? m_pStorage->GetLastLevelPossibleWins() : std::vector<bool>();
    libzarn::IDisplayObject*& pPending = bWinning ? m_pPendingWinReveal : m_pPendingLossReveal;
    _SLevelObjects_* pLevel = Level(m_nCurrentLevel);
    bool bPending = false;
    int nQualified = 0;
    for (size_t i = 0; i < vecWins.size(); ++i) {
        if (vecWins[i] != bWinning || static_cast<int>(i) == m_nSelectedItem)
            continue;
        // Entries beyond the level's items are skipped.
        if (!pLevel || i >= pLevel->vecItemButtons.size())
            continue;
        ++nQualified;
        if (RevealItem(static_cast<int>(i), bWinning, bAnimate)) {
            // Each running animation replaces the one before, so the last one started is the one
            // awaited.
            pPending = pLevel->vecItemResults[i];
            bPending = true;
        }
    }
    if (pnQualified)
        *pnQualified = nQualified;
    return bPending;
}

void CKtvRagsToRichesPromotionGame::StartWinItemsResultAnimations(bool bAnimate)
{
    int nQualified = 0;
    const bool bPending = RevealItems(true, bAnimate, &nQualified);
    // With no item revealed, or none whose animation could end, the losing items follow at once.
    if (nQualified == 0 || (bAnimate && !bPending))
        StartLooseItemsResultAnimations(true);
}

void CKtvRagsToRichesPromotionGame::StartLooseItemsResultAnimations(bool bAnimate)
{
    // Nothing to wait for: the reveal ends once the caller has let its stage locks go (states before stages).
    if (!RevealItems(false, bAnimate, nullptr) && bAnimate)
        m_bRevealEndDue = true;
}

void CKtvRagsToRichesPromotionGame::EndRevealIfDue()
{
    if (!m_bRevealEndDue)
        return;
    // Cleared first, because the call below changes the state and may lead back here.
    m_bRevealEndDue = false;
    OnLossRevealStopped();
}

// Ends the reveal and chooses between the climb to the next level and the round result. It changes
// the state, so the callers hold no stage lock.
void CKtvRagsToRichesPromotionGame::OnLossRevealStopped()
{
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        m_pPendingLossReveal = nullptr;
        // The pick is used up; left in place it would go out as the target of the next request.
        m_nSelectedItem = -1;
    }
    if (!m_pStorage)
        return;
    const int nReached = m_pStorage->GetReachedPrizePosition();
    // A level the pictures do not have ends the round as the server's end does.
    const bool bEnded = m_pStorage->IsGameRoundEndedOnServer() || nReached < 0 || nReached >= LevelsCount();
    if (!bEnded) {
        ChangeGameState(eGameStateLevelTransition);
        // If the transition was refused, the round falls through to its result instead of stopping
        // here.
        if (GetCurrentGameState() == eGameStateLevelTransition)
            return;
    }
    const int nTier = m_pStorage->GetGameRoundTier();
    // Winning the last prize of the tier's table shows the result at once; other ends leave the
    // revealed level on view for the delay.
    const bool bTopPrize =
        nReached == m_pStorage->GetPrizeTableItemsCount(nTier) && nReached == m_pStorage->GetWonPrizePosition();
    if (m_nLossResultDelayMs > 0 && !bTopPrize && m_pTimerObject) {
        // This is the timer object that ChangeGameStatePlaySent uses for the late-answer notice,
        // whose flag is already false by now. A delay of 5 ms is raised to 16.
        m_pTimerObject->SetTimer(std::max(16, m_nLossResultDelayMs), false);
        return;
    }
    ChangeGameState(eGameStateShowRoundResult);
}

// Brings in the level at the reached position but leaves m_nCurrentLevel on the old one.
bool CKtvRagsToRichesPromotionGame::ChangeGameStateLevelTransition()
{
    const int nLevel = m_pStorage ? m_pStorage->GetReachedPrizePosition() : -1;
    _SLevelObjects_* pLevel = Level(nLevel);
    if (m_nCurrentGameState != STATE_PLAY || !pLevel)
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        SetLevelObjectsInitialState(nLevel);
        pLevel->pContainer->SetVisible(true);
        // A level without an entry animation that runs has entered at once.
        if (!pLevel->pAnimation || !pLevel->pAnimation->Play(true))
            pLevel->pContainer->PostFrameworkMessage(libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    }
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spPrizeLadder)
        m_spPrizeLadder->SetActiveLevel(nLevel, true);
    if (m_spInfobar)
        m_spInfobar->ShowWithAnimation("Disappear", "");
    return true;
}

// Shows the result after a finished reveal or on restoring a round that had got that far.
bool CKtvRagsToRichesPromotionGame::ChangeGameStateShowRoundResult()
{
    const bool bRestore = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY && !bRestore)
        return false;
    if (m_spRoundResultView) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        m_spRoundResultView->ShowResult(m_pStorage);
    }
    SendSetRestoreState(RESTORE_STATE_RESULT);
    if (!m_spRoundResultView) {
        // Without the result view the round ends at once and the game returns to Idle.
        PostToGameStage(ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN, CKtvVariant());
        PostToGameStage(ZRM_RAGSTORICHES_NEW_ROUND, CKtvVariant());
    }
    return true;
}

// Reports the finish first, then resets level 0 for the next round.
void CKtvRagsToRichesPromotionGame::OnRoundResultShown()
{
    SendGameRoundFinish();
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    SetLevelObjectsInitialState(0);
}

// Returns to level 0 and to Idle. A numeric "tier" in the payload is treated like a tier given at
// launch, so Idle can start the next round by itself.
void CKtvRagsToRichesPromotionGame::OnNewRound(const CKtvVariant& payload)
{
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (_SLevelObjects_* pFirst = Level(0))
            pFirst->pContainer->SetVisible(true);
        // Level 0 was already reset in OnRoundResultShown; a higher level the round ended on is
        // reset here.
        if (m_nCurrentLevel > 0)
            SetLevelObjectsInitialState(m_nCurrentLevel);
        m_nCurrentLevel = 0;
    }
    const CKtvVariant& data = dbread::Deref(payload);
    if (const CKtvVariant* pTier = dbread::IsMap(&data) ? dbread::Find(data, "tier") : nullptr;
        dbread::IsNumber(pTier)) {
        const int nTier = dbread::Int(pTier, -1);
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->SetActiveTier(nTier, false, false);
        // Both fields must be set before the change to Idle, which reads them to decide on an
        // automatic start.
        m_nInitialTier = nTier;
        m_bStartupTierGiven = true;
    }
    ChangeGameState(STATE_IDLE);
    if (m_spRoundResultView) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        m_spRoundResultView->Show(false);
    }
}

// Restarts the countdown to the idle animation while a pick is open and no item is chosen. The
// delay is at least 16 ms.
void CKtvRagsToRichesPromotionGame::ResetIdleAnimationTimeout()
{
    if (GetCurrentGameState() != eGameStatePick || m_nSelectedItem >= 0)
        return;
    _SLevelObjects_* pLevel = Level(m_nCurrentLevel);
    if (pLevel && pLevel->pIdleAnimationObject)
        pLevel->pIdleAnimationObject->SetTimer(std::max(16, m_nIdleAnimationRepeatTimeMs), false);
}

// Rebuilds a broken round's level, tier and ladder, then enters the state it was left in. It
// relies on the game still being in STATE_LOGIN_RECEIVED.
void CKtvRagsToRichesPromotionGame::HandleBrokenGameState()
{
    if (!m_pStorage || !m_pStorage->IsBrokenGame())
        return;
    const int nTier = m_pStorage->GetBrokenGameTier();
    m_pStorage->SetManualGameRoundTier(nTier);
    m_nSelectedItem = m_pStorage->GetSelectedTarget();
    // Keeps Idle from starting a new round by itself should the restore fall back to it.
    m_nInitialTier = -1;
    const TKtvString<char> strState = m_pStorage->GetBrokenGameState();
    const int nReached = m_pStorage->GetReachedPrizePosition();
    const int nWon = m_pStorage->GetWonPrizePosition();
    int nLevel = nReached;
    // The last pick won and its reveal was still to come: it plays on the level below.
    if (nReached == nWon && nReached > 0 && !strState.empty() && strState != RESTORE_STATE_PICK)
        nLevel = nReached - 1;
    // The inner maximum keeps the upper bound at 0 when there are no levels, as std::clamp needs
    // bounds in order.
    m_nCurrentLevel = std::clamp(nLevel, 0, std::max(0, LevelsCount() - 1));
    if (_SLevelObjects_* pLevel = Level(m_nCurrentLevel)) {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_nCurrentLevel > 0)
            SetLevelObjectsInitialState(0);
        // The level had already entered, so its entry animation is shown finished.
        ShowLastFrame(pLevel->pAnimation);
        pLevel->pContainer->SetVisible(true);
    }
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector) {
            m_spTierSelector->SetActiveTier(nTier, false, false);
            m_spTierSelector->UpdateData(m_pDataStorage.get());
            m_spTierSelector->Enable(false);
            m_spTierSelector->Show(true);
        }
        if (m_spPrizeLadder) {
            m_spPrizeLadder->ClearItemsProgress();
            m_spPrizeLadder->Show(true);
            m_spPrizeLadder->SetActiveLevel(m_nCurrentLevel, false);
            // In the example above, level 1 differs from won position 2, so its prize is marked as
            // won; on the open level 2 nothing is marked yet.
            if (nWon > 0 && nWon != m_nCurrentLevel)
                m_spPrizeLadder->ShowPrizeWin(m_nCurrentLevel, true);
        }
    }
    // An empty or unknown stored state is restored as an open pick.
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
    // Must come before the broken state is cleared, since the handlers accept a change from login
    // only while IsBrokenGame holds.
    ChangeGameState(nState);
    m_pStorage->ClearBrokenGameState();
    // A refused change leaves the game at login; with the broken state cleared, Idle can then be
    // entered as for a new round.
    if (GetCurrentGameState() == STATE_LOGIN_RECEIVED)
        ChangeGameState(STATE_IDLE);
}

void CKtvRagsToRichesPromotionGame::RestoreBrokenStatePick()
{
    m_nSelectedItem = -1;
}

// Nothing to prepare: the selected item set by HandleBrokenGameState is kept, and the usual path
// from STATE_PLAY_RECEIVED reveals it.
void CKtvRagsToRichesPromotionGame::RestoreBrokenStatePlay() {}

// Unlike RevealItems it includes the picked item and goes straight to the last frames, so no stop
// is awaited. The caller holds the game stage lock.
void CKtvRagsToRichesPromotionGame::ShowWholeLevelResult()
{
    const std::vector<bool> vecWins = m_pStorage ? m_pStorage->GetLastLevelPossibleWins() : std::vector<bool>();
    for (size_t i = 0; i < vecWins.size(); ++i)
        RevealItem(static_cast<int>(i), vecWins[i], false);
}

void CKtvRagsToRichesPromotionGame::RestoreBrokenStateResult()
{
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        ShowWholeLevelResult();
    }
    m_nSelectedItem = -1;
}

} // namespace ketra_ragstoriches
