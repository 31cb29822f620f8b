// The wheel game's states of a round, its play request, the round's end and the restore of an unfinished round.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ketra_zentrix21 {

using namespace ktvpokerlib;

namespace {

// Runs a round as a chain of states: a handler checks the state it is entered from, shows its step
// and returns false to refuse the change. SendPlay starts the chain, and the results wait in
// m_pStorage; while more than one is left, a win sweeps the wheel to the next tier for another
// spin. Steps with no animation to wait for set a timer instead. Restore strings, a prefix plus
// the spin number, are sent along the way, and HandleBrokenGameState rebuilds the wheel from one
// and re-enters the chain from the login state.
std::string WithNumber(const char* pszPrefix, int n)
{
    return std::string(pszPrefix) + std::to_string(n);
}

bool StartsWith(const TKtvString<char>& strText, const char* pszPrefix)
{
    const std::string& s = strText;
    return s.rfind(pszPrefix, 0) == 0;
}

} // namespace

// Returns false without touching the state when the provider or the tier selector is absent, since
// the request needs both.
bool CZentrix21PromotionGame::SendPlay()
{
    if (!m_pDataLogicProvider || !m_spTierSelector)
        return false;
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    params.AddToMap("gameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    // The request itself carries the restore state of the first spin, which is why
    // ChangeGamePromoStatePlay reports spins only from number 1 on.
    params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(WithNumber(RESTORE_STATE_SPIN_PREFIX, m_nSpinCounter))));
    // The state changes before the request goes out, so the button is hidden and the response
    // timer armed by the time Play runs.
    ChangeGameState(STATE_PLAY_SENT);
    const bool bSent = m_pDataLogicProvider->Play(params);
    if (!bSent)
        ChangeGameState(STATE_PLAY_FAILED);
    return bSent;
}

// Lets one finish message through per round: further calls return false until ResetRound lowers
// the flag.
bool CZentrix21PromotionGame::SendGameRoundFinish()
{
    if (m_bRoundFinishSent)
        return false;
    m_bRoundFinishSent = true;
    return Base::SendGameRoundFinish();
}

// Returns the per-round values to their "none yet" settings. The restore path writes the spin
// counter and start sector afterwards, so this must run before it; a new per-round field belongs
// here too.
void CZentrix21PromotionGame::ResetRound()
{
    m_nSpinCounter = 0;
    m_nStartSector = -1;
    m_nSpinTime = -1;
    m_nDirection = 0;
    m_nParity = -1;
    m_nBattleCount = -1;
    m_bRoundFinishSent = false;
}

// A missing settings table, a missing key or a value that is not a BOOL all read as false, so the
// popup is shown in doubt.
bool CZentrix21PromotionGame::ReadHideInfoPopupSetting() const
{
    if (!m_pUserSettings)
        return false;
    CKtvVariant value;
    return m_pUserSettings->GetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value) &&
           value.GetType() == CKtvVariant::Type::BOOL && value.AsBool();
}

// Entry to idle either offers a new round and returns true, or returns false because an unfinished
// round or a lack of tokens has to be dealt with first.
bool CZentrix21PromotionGame::ChangeGameStateIdle()
{
    if (!Base::ChangeGameStateIdle())
        return false;
    ResetRound();
    if (m_pStorage && m_pStorage->IsBrokenGame()) {
        if (m_spFullScreenMsgBox)
            m_spFullScreenMsgBox->ShowMsgBox(GetLocalizedText("message.unfinishedRound"), 1, TKtvString<char>(),
                                             [this](int nButton, const CKtvVariant&) {
                                                 // The unfinished round continues from the box's
                                                 // button 0; another result leaves it as it is.
                                                 if (nButton == 0)
                                                     HandleBrokenGameState();
                                             },
                                             nullptr);
        else
            HandleBrokenGameState(); // nobody could answer a box: the round goes on at once
        // Idle is refused here so that the state stays at login received, the one from which the
        // handlers accept a restored round.
        return false;
    }
    // Stays -1 when there is no tier selector; SwitchTearOnWheel then records the tier without
    // drawing anything.
    int nTier = -1;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector) {
            m_spTierSelector->UpdateData(m_pDataStorage.get());
            nTier = m_spTierSelector->GetActiveTier();
            // A negative active tier means there is no tier to play, so neither the selector nor
            // the spin button is shown.
            if (nTier < 0) {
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
            m_spTierSelector->Enable(true);
            m_spTierSelector->Show(true);
        }
        if (libzarn::IDisplayObject* pButton = GetSpinButton())
            pButton->SetVisible(true);
        // The previous state is still login received on the first idle after login, so coming back
        // to idle from a finished round does not open the popup again.
        if (m_nCurrentGameState == STATE_LOGIN_RECEIVED && !ReadHideInfoPopupSetting())
            ShowGameInfoPopup(true);
    }
    // Forced, because the tier may equal the last round's while that round's highlight, lights and
    // spiral are still on the wheel.
    SwitchTearOnWheel(nTier, true);
    PlayAmbientSound();
    return true;
}

// Routes the game's own states to their handlers; a state not listed here is refused.
bool CZentrix21PromotionGame::ChangeGameStateUnhandled(int nState)
{
    switch (nState) {
    case STATE_PLAY_SENT: return ChangeGamePromoStatePlaySent();
    case STATE_PLAY_RECEIVED: return ChangeGamePromoStatePlayReceived();
    case STATE_PLAY: return ChangeGamePromoStatePlay();
    case STATE_HIGHLIGHT_WIN_SECTOR: return ChangeGamePromoStateHighlightWinSector();
    case STATE_SHOW_WIN: return ChangeGamePromoStateShowWin();
    case STATE_SHOW_WIN_ON_TICKET: return ChangeGamePromoStateShowWinOnTicket();
    default: return false;
    }
}

// Accepting idle alone keeps a second request from entering this state while one is pending. The
// controls disappear and the wait for the server's answer begins.
bool CZentrix21PromotionGame::ChangeGamePromoStatePlaySent()
{
    if (m_nCurrentGameState != STATE_IDLE)
        return false;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (libzarn::IDisplayObject* pButton = GetSpinButton())
            pButton->SetVisible(false);
        if (m_spTierSelector)
            m_spTierSelector->Show(false);
    }
    ArmResponseTimer(m_nServerResponseTimeoutMs);
    return true;
}

// Reached from a sent request, or from login when an unfinished round is restored and no request
// was made.
bool CZentrix21PromotionGame::ChangeGamePromoStatePlayReceived()
{
    const bool bRestoring = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY_SENT && !bRestoring)
        return false;
    // The answer is in, so the timeout set in ChangeGamePromoStatePlaySent is replaced by zero.
    ArmResponseTimer(0);
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->UpdateData(m_pDataStorage.get());
    }
    NotifyAppWithAvailableTokensChange();
    return true;
}

// Entered from the play answer for the first spin and from the shown win for a further spin after
// a level-up.
bool CZentrix21PromotionGame::ChangeGamePromoStatePlay()
{
    if (m_nCurrentGameState != STATE_PLAY_RECEIVED && m_nCurrentGameState != STATE_SHOW_WIN)
        return false;
    if (!m_pStorage || m_pStorage->GetWinSector() < 0) {
        // The token is spent on the server and there is nothing to show: only the server ends this round.
        ShowTechnicalFailure(false);
        return true;
    }
    PrepareAndStartSpinAnimations(true, false);
    // With no highlight keys or no object to wait for, no animation can end this step, so the
    // timer moves the round on.
    if (m_spinKeys.vecHighlight.empty() || !m_pAwaitedWinHighlight) {
        CKtvStageLock lock(m_pMainStage);
        if (m_pTimerObject)
            m_pTimerObject->SetTimer(STEP_WITHOUT_ANIMATION_MS, false);
    }
    // Spin 0 was already named in the play request; for a later spin the server needs the new
    // number to resume at the right result.
    if (m_nSpinCounter > 0)
        SendSetRestoreState(WithNumber(RESTORE_STATE_SPIN_PREFIX, m_nSpinCounter).c_str());
    return true;
}

// Follows the spin, or comes straight from login for a restored round whose wheel has already been
// placed on its win sector.
bool CZentrix21PromotionGame::ChangeGamePromoStateHighlightWinSector()
{
    const bool bRestoring = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_PLAY && !bRestoring)
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        PrepareAndStartHighlightWinSectorAnimations(true, false);
    }
    // PrepareAndStartHighlightWinSectorAnimations leaves this null when no spiral slice has an
    // animation, and the timer then stands in for it.
    if (!m_pAwaitedSpiralSlice) {
        CKtvStageLock lock(m_pMainStage);
        if (m_pTimerObject)
            m_pTimerObject->SetTimer(STEP_WITHOUT_ANIMATION_MS, false);
    }
    return true;
}

// Shows what the current result brings: a last result leads to the ticket or to the no-win time,
// an earlier one to the next tier.
bool CZentrix21PromotionGame::ChangeGamePromoStateShowWin()
{
    const bool bRestoring = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_HIGHLIGHT_WIN_SECTOR && !bRestoring)
        return false;
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    if (!m_pStorage || m_pStorage->GetWinSector() < 0 || !pStage || !m_pCurrentGameStageSet)
        return false;
    {
        CKtvStageLock lock(pStage);
        int64_t llTimerMs = 0;
        // One remaining result is the round's last. With two or more left, the current one is a
        // level-up and takes the else branch.
        if (m_pStorage->GetResultsCount() == 1) {
            __SWheelSectorDisplayObjectsSet__* pWin = WinSectorRecord();
            const bool bPrize = !m_pStorage->GetCurrentPrizeMainName().empty();
            if (bPrize && pWin && pWin->ticket.pAnimation) {
                pWin->ticket.pObject->SetVisible(true);
                pWin->ticket.pAnimation->ShowFrame(0);
                pWin->ticket.pAnimation->Play(true);
                PlayGameSound("ketra_zentrix21_win_presentation_low", false, 0, 1.0f, false);
            } else {
                // No prize, or no ticket to show it on: the round ends after the no-win time.
                llTimerMs = std::max(m_config.llTimeShowNoWinSector, STEP_WITHOUT_ANIMATION_MS);
            }
        } else {
            if (m_pCurrentGameStageSet->spWinSpiral)
                m_pCurrentGameStageSet->spWinSpiral->RemoveFromParent(false);
            // The sweep shows the tier above the current one: a win on tier 1 lights the wheel in
            // the look of tier 2.
            PrepareAndStartLevelUpAnimations(m_nWheelTier + 1, true);
            if (!m_pAwaitedLevelUpHighlight)
                llTimerMs = STEP_WITHOUT_ANIMATION_MS;
        }
        if (llTimerMs > 0 && m_pTimerObject)
            m_pTimerObject->SetTimer(llTimerMs, false);
    }
    // Sent once the step is on screen, so a round broken off from here on is restored with the
    // spin and highlight already finished.
    SendSetRestoreState(WithNumber(RESTORE_STATE_SHOWING_WIN, m_nSpinCounter).c_str());
    return true;
}

// Fills the ticket with the current prize before its text animation starts; without that animation
// the timer ends the step.
bool CZentrix21PromotionGame::ChangeGamePromoStateShowWinOnTicket()
{
    const bool bRestoring = m_nCurrentGameState == STATE_LOGIN_RECEIVED && m_pStorage && m_pStorage->IsBrokenGame();
    if (m_nCurrentGameState != STATE_SHOW_WIN && !bRestoring)
        return false;
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    CKtvStageLock lock(pStage);
    __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageSet;
    if (pSet && m_pStorage) {
        if (pSet->pTicketTextMain)
            pSet->pTicketTextMain->SetText(m_pStorage->GetCurrentPrizeMainName());
        if (pSet->pTicketTextRest)
            pSet->pTicketTextRest->SetText(m_pStorage->GetCurrentPrizeRestName());
    }
    if (pSet && pSet->ticketText.pAnimation) {
        pSet->ticketText.pAnimation->ShowFrame(0);
        pSet->ticketText.pAnimation->Play(true);
        pSet->ticketText.pObject->SetVisible(true);
    } else if (m_pTimerObject) {
        m_pTimerObject->SetTimer(STEP_WITHOUT_ANIMATION_MS, false);
    }
    return true;
}

// Reads the spin number behind the prefix and holds it within the results. With 3 results, a
// trailing "1" gives 1 and "7" gives 2; no digits, a negative number or no results give 0.
int CZentrix21PromotionGame::RestoreCount(const TKtvString<char>& strState, size_t nPrefixLength) const
{
    const std::string& s = strState;
    const long lValue = nPrefixLength < s.size() ? std::strtol(s.c_str() + nPrefixLength, nullptr, 10) : 0;
    const int nResults = m_pStorage ? m_pStorage->GetResultsCount() : 0;
    return static_cast<int>(std::clamp<long>(lValue, 0, std::max(0, nResults - 1)));
}

// Resumes an unfinished round: the Restore method rebuilds the screen up to the saved step without
// playing it, then the state change plays that step. Does nothing once the broken state has been
// cleared.
void CZentrix21PromotionGame::HandleBrokenGameState()
{
    if (!m_pStorage || !m_pStorage->IsBrokenGame())
        return;
    const int nTier = m_pStorage->GetBrokenGameTier();
    m_pStorage->SetManualGameRoundTier(nTier);
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->SetActiveTier(nTier, true, false);
    }
    const TKtvString<char> strState = m_pStorage->GetBrokenGameState();
    if (StartsWith(strState, RESTORE_STATE_SPIN_PREFIX)) {
        RestoreBrokenStateSpin(RestoreCount(strState, std::char_traits<char>::length(RESTORE_STATE_SPIN_PREFIX)));
        // Both changes are needed, since the play state is not accepted directly from login.
        ChangeGameState(STATE_PLAY_RECEIVED);
        ChangeGameState(STATE_PLAY);
    } else if (StartsWith(strState, RESTORE_STATE_HIGHLIGHT_WIN_SECTOR_PREFIX)) {
        RestoreBrokenStateHighlightWinSector(
            RestoreCount(strState, std::char_traits<char>::length(RESTORE_STATE_HIGHLIGHT_WIN_SECTOR_PREFIX)));
        ChangeGameState(STATE_HIGHLIGHT_WIN_SECTOR);
    } else if (StartsWith(strState, RESTORE_STATE_SHOWING_WIN)) {
        RestoreBrokenStateShowingWin(RestoreCount(strState, std::char_traits<char>::length(RESTORE_STATE_SHOWING_WIN)));
        ChangeGameState(STATE_SHOW_WIN);
    } else {
        // A state string with none of the known prefixes is treated as a round whose last win was
        // already on show.
        RestoreBrokenStateShowingWinResult();
        ChangeGameState(STATE_SHOW_WIN_ON_TICKET);
    }
    // Must come last: the handlers accept a change from login only while the storage still reports
    // a broken game.
    m_pStorage->ClearBrokenGameState();
}

// Base of the restore chain: puts the wheel, the counter and the results where they stood before
// spin nSpin, counted from 0.
void CZentrix21PromotionGame::RestoreBrokenStateSpin(int nSpin)
{
    if (!m_pStorage)
        return;
    // Clamped again because RestoreBrokenStateShowingWinResult passes the results count minus 1,
    // which is -1 when there are none.
    nSpin = std::clamp(nSpin, 0, std::max(0, m_pStorage->GetResultsCount() - 1));
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (libzarn::IDisplayObject* pButton = GetSpinButton())
            pButton->SetVisible(false);
        if (m_spTierSelector)
            m_spTierSelector->Show(false);
    }
    {
        // Each earlier spin of the round raised the tier by one, never past the tiers the login named.
        const int nLastTier = std::max(0, m_pStorage->GetTiersCount() - 1);
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        // A round begun on tier 1 and broken in spin 2 resumes on tier 3; if the login named three
        // tiers, nLastTier is 2 and the wheel stays on 2.
        SwitchTearOnWheel(std::clamp(m_pStorage->GetBrokenGameTier() + nSpin, 0, nLastTier), true);
    }
    m_nSpinCounter = nSpin;
    for (int i = 0; i < nSpin; ++i) {
        // The sector is read before its result is popped, so after the loop the next spin starts
        // from where the last finished one stopped. With nSpin 2, two results go and the start is
        // the second one's sector.
        m_nStartSector = m_pStorage->GetWinSector();
        m_pStorage->PopResultValue();
    }
}

// Adds the finished spin to the restored wheel: the animation is not started, its last frame is
// shown.
void CZentrix21PromotionGame::RestoreBrokenStateHighlightWinSector(int nSpin)
{
    RestoreBrokenStateSpin(nSpin);
    PrepareAndStartSpinAnimations(false, true);
}

// Builds on the two steps before it and shows the win highlight in its end position, leaving the
// win itself to the state change.
void CZentrix21PromotionGame::RestoreBrokenStateShowingWin(int nSpin)
{
    RestoreBrokenStateHighlightWinSector(nSpin);
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    PrepareAndStartHighlightWinSectorAnimations(false, true);
}

void CZentrix21PromotionGame::RestoreBrokenStateShowingWinResult()
{
    // The last result is the one on the ticket: with 3 results, nSpin is 2 and two are popped.
    RestoreBrokenStateShowingWin(m_pStorage ? m_pStorage->GetResultsCount() - 1 : 0);
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    if (__SWheelSectorDisplayObjectsSet__* pWin = WinSectorRecord(); pWin && pWin->ticket.pAnimation) {
        // A tween's frame count is its length: the frame that shows every key applied.
        pWin->ticket.pAnimation->ShowFrame(pWin->ticket.pAnimation->GetFrameCount());
        pWin->ticket.pObject->SetVisible(true);
    }
}

// Gives the current win's sector on the current stage set, or null when there is no storage, set
// or win, or the index is past the sectors. The pointer leads into vecSectors, so it should be
// fetched again after the set or the vector changes.
CZentrix21PromotionGame::__SWheelSectorDisplayObjectsSet__* CZentrix21PromotionGame::WinSectorRecord()
{
    const int nWin = m_pStorage ? m_pStorage->GetWinSector() : -1;
    if (!m_pCurrentGameStageSet || nWin < 0 || static_cast<size_t>(nWin) >= m_pCurrentGameStageSet->vecSectors.size())
        return nullptr;
    return &m_pCurrentGameStageSet->vecSectors[static_cast<size_t>(nWin)];
}

} // namespace ketra_zentrix21
