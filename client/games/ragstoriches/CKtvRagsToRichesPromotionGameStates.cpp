// The rags-to-riches game's Idle with its tier and token checks, the play request (one without a pick to open a
// level, one with the pick) and the round's finish with its own tier.
#include <algorithm>

#include "client/games/ragstoriches/CKtvRagsToRichesPrizeLadderCtrl.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ketra_ragstoriches {

using namespace ktvpokerlib;

namespace {

// Decides in Idle whether to restore a broken round, start one by itself or wait for the player,
// and sends the round's requests. A play request moves the game to STATE_PLAY_SENT before it goes
// out, and the selected item decides whether it opens a level or carries a pick. Changes to the
// round's own states are passed on to their handlers, where false leaves the state as it was. The
// finish request clears the stored round data, so it must follow the showing of the result.
CKtvVariant RequestMap()
{
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    return params;
}

} // namespace

// Returns true only if the request was handed over. It is accepted from Idle and Pick, the two
// states ChangeGameStatePlaySent can leave.
bool CKtvRagsToRichesPromotionGame::SendPlay()
{
    const int nState = GetCurrentGameState();
    if (!m_pDataLogicProvider || !m_spTierSelector || (nState != STATE_IDLE && nState != eGameStatePick))
        return false;
    CKtvVariant params = RequestMap();
    params.AddToMap("gameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    // The stored state matches what HandleBrokenGameState expects: without a pick the round comes
    // back as an open level, with one it comes back to the reveal.
    params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(RESTORE_STATE_PICK)));
    if (m_nSelectedItem >= 0) {
        params.AddToMap("target", CKtvVariant(m_nSelectedItem));
        params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(RESTORE_STATE_PLAY)));
    }
    // Changed before sending, so that an answer arriving at once finds the state that
    // ChangeGameStatePlayReceived requires.
    ChangeGameState(STATE_PLAY_SENT);
    if (GetCurrentGameState() != STATE_PLAY_SENT)
        return false;
    const bool bSent = m_pDataLogicProvider->Play(params);
    // A request that could not be sent gets no answer, so the wait is left at once.
    if (!bSent)
        ChangeGameState(STATE_PLAY_FAILED);
    return bSent;
}

// Clears the local round data even when the request cannot be sent for want of a provider or
// selector.
bool CKtvRagsToRichesPromotionGame::SendGameRoundFinish()
{
    // The round's tier is read before its data are cleared: afterwards the selector's tier would stand in for it.
    const int nTier = GetSelectedTier();
    if (m_pDataStorage)
        m_pDataStorage->ClearGameRoundData();
    if (!m_pDataLogicProvider || !m_spTierSelector)
        return false;
    CKtvVariant params = RequestMap();
    params.AddToMap("promogameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("tier", CKtvVariant(nTier));
    return m_pDataLogicProvider->GameRoundFinish(params);
}

bool CKtvRagsToRichesPromotionGame::ChangeGameStateInit()
{
    m_nSelectedItem = -1;
    return m_nCurrentGameState == STATE_NONE;
}

// Passes a target state to its handler. During the call m_nCurrentGameState is still the old
// state, and an unknown target is refused.
bool CKtvRagsToRichesPromotionGame::ChangeGameStateUnhandled(int nState)
{
    switch (nState) {
    case STATE_PLAY_SENT: return ChangeGameStatePlaySent();
    case STATE_PLAY_RECEIVED: return ChangeGameStatePlayReceived();
    case STATE_PLAY: return ChangeGameStatePlay();
    case eGameStatePick: return ChangeGameStatePick();
    case eGameStateLevelTransition: return ChangeGameStateLevelTransition();
    case eGameStateShowRoundResult: return ChangeGameStateShowRoundResult();
    default: return false;
    }
}

// A missing setting, or one that is not a boolean, counts as false, so the info popup is shown.
bool CKtvRagsToRichesPromotionGame::ReadHideInfoPopupSetting() const
{
    if (!m_pUserSettings)
        return false;
    CKtvVariant value;
    return m_pUserSettings->GetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value) &&
           value.GetType() == CKtvVariant::Type::BOOL && value.AsBool();
}

bool CKtvRagsToRichesPromotionGame::HasAnyTokens()
{
    if (!m_pStorage)
        return false;
    for (int t = 0; t < m_pStorage->GetTiersCount(); ++t)
        if (m_pStorage->GetAvailableTokensCount(t) > 0)
            return true;
    return false;
}

// The selector's data are updated before it is enabled, so that enabling works on current token
// counts.
void CKtvRagsToRichesPromotionGame::ShowIdleControls()
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (!m_spTierSelector)
        return;
    m_spTierSelector->UpdateData(m_pDataStorage.get());
    m_spTierSelector->Enable(true);
    m_spTierSelector->Show(true);
    if (!m_spPrizeLadder)
        return;
    m_spPrizeLadder->ClearItemsProgress();
    // With no tier chosen there is no prize table to load, and the ladder is shown without a
    // refresh.
    if (m_spTierSelector->GetActiveTier() >= 0)
        m_spPrizeLadder->RefreshData(m_spTierSelector->GetActiveTier());
    m_spPrizeLadder->Show(true);
}

// Returns false for a broken round, so the outer change to Idle is dropped and the restore decides
// the state.
bool CKtvRagsToRichesPromotionGame::ChangeGameStateIdle()
{
    if (!Base::ChangeGameStateIdle())
        return false;
    if (m_pStorage && m_pStorage->IsBrokenGame()) {
        ClearInfobar();
        if (!m_spFullScreenMsgBox) {
            HandleBrokenGameState(); // nobody could answer a box: the round goes on at once
            return false;
        }
        // Until the box is answered the game stays in the state it came from, which after login is
        // the one the restore handlers accept.
        m_spFullScreenMsgBox->ShowMsgBox(GetLocalizedText("ragstoriches.message.unfinishedRound"), 1,
                                         TKtvString<char>(),
                                         [this](int nButton, const CKtvVariant& data) {
                                             OnUnfinishedGameRoundMsgBoxResult(nButton, data);
                                         },
                                         nullptr);
        return false;
    }
    // A round starts from level 0 without a pick.
    m_nSelectedItem = -1;
    m_nCurrentLevel = 0;
    ClearInfobar();
    ShowIdleControls();
    // Past this check m_pStorage cannot be null, since HasAnyTokens returns false without it; the
    // lines below rely on that.
    if (!HasAnyTokens()) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->Enable(false);
        if (m_spInfobar)
            m_spInfobar->ShowWithAnimation("Appear", GetLocalizedText("ragstoriches.message.noMoreTokens"));
        return true;
    }
    // Only a tier the launch named starts a round by itself; without one the player chooses a tier.
    if (m_bStartupTierGiven && m_nInitialTier >= 0 && m_pStorage->GetAvailableTokensCount(m_nInitialTier) > 0) {
        // Right after login the popup comes first. m_nInitialTier is kept, so the named tier is
        // not lost while the popup is open.
        if (m_nCurrentGameState == STATE_LOGIN_RECEIVED && !ReadHideInfoPopupSetting() && m_spInfoPopup) {
            ShowGameInfoPopup(true);
            return true;
        }
        // Posted because SendPlay needs Idle to be the current state, which it is not until this
        // handler has returned.
        PostToGameStage(ZRM_RAGSTORICHES_SEND_PLAY, CKtvVariant());
        // Used once: the next return to Idle does not start another round unless a tier is named
        // again.
        m_nInitialTier = -1;
        return true;
    }
    if (m_spInfobar) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        m_spInfobar->ShowWithAnimation("Appear", GetLocalizedText("ragstoriches.message.noTierTokens"));
    }
    return true;
}

// Only result 0 restores the round; any other leaves the state untouched.
void CKtvRagsToRichesPromotionGame::OnUnfinishedGameRoundMsgBoxResult(int nResult, const CKtvVariant&)
{
    if (nResult == 0)
        HandleBrokenGameState();
}

} // namespace ketra_ragstoriches
