// The rags-to-riches game's framework messages: the module timer, the item buttons of the level in play, the ends
// of the level and idle animations, the tier selector, the info popup, its own round messages and the change of
// the promotion games list.
#include "client/games/ragstoriches/CKtvRagsToRichesGameRoundResultView.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPrizeLadderCtrl.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "client/games/ragstoriches/RagsToRichesGameMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_ragstoriches {

using namespace ktvpokerlib;

int CKtvRagsToRichesPromotionGame::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                             const CKtvVariant& payload)
{
    // Throughout this handler 0 means the message was dealt with and -1 means it was not taken; a
    // closing module or a sender on a stage not valid for handling gets -1 before anything is
    // touched.
    if (m_bClosing || !IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    // Once loaded, the module timer is the game's own: the base would take it for its asset retries.
    const bool bGameTimer =
        nMessageId == libzarn::ZRM_STAGE_TIMER && pSender && pSender == m_pTimerObject && !m_bLoading;
    // The base sees every message but the game's own timer first, and its 0 ends the dispatch.
    // Whatever it leaves unhandled goes on to the game's switch.
    if (!bGameTimer && Base::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // Tested a second time because the base handler has run in between and the flag may have
    // changed meanwhile.
    if (m_bClosing)
        return -1;
    // Taken only after the base call has returned and then held for the whole dispatch, so the
    // state changes made by the handlers below run under it.
    std::lock_guard lock(m_mutexMessageHandlers);
    return HandleRagsToRichesMessage(pSender, nMessageId, payload);
}

int CKtvRagsToRichesPromotionGame::HandleRagsToRichesMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                             const CKtvVariant& payload)
{
    const bool bPick = GetCurrentGameState() == eGameStatePick;
    // Mouse activity on the pick screen puts the idle animation off. There is no return here, so a
    // finished click still reaches the switch and can pick an item.
    if (bPick && (nMessageId == libzarn::ZRM_MOUSE_MOVE || nMessageId == libzarn::ZRM_LCLICK ||
                  nMessageId == libzarn::ZRM_LCLICK_END))
        ResetIdleAnimationTimeout();
    switch (nMessageId) {
    case libzarn::ZRM_STAGE_TIMER:
        if (pSender && pSender == m_pTimerObject)
            return OnModuleTimer();
        // The idle countdown is a timer on the level's idle object. When it fires, the animation
        // plays from frame 0, and its stop message brings OnAnimationStopped to start the
        // countdown anew, which makes the cycle repeat.
        if (bPick && pSender) {
            _SLevelObjects_* pLevel = Level(m_nCurrentLevel);
            if (pLevel && pSender == pLevel->pIdleAnimationObject && pLevel->pIdleAnimation) {
                CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
                pLevel->pIdleAnimation->ShowFrame(0);
                pLevel->pIdleAnimation->Play(true);
            }
        }
        return -1;
    case libzarn::ZRM_LCLICK_END: return bPick ? OnItemClicked(pSender) : -1;
    case libzarn::ZRM_ANIMATION_STOPPED: return pSender ? OnAnimationStopped(pSender) : -1;
    // A click on the tier already active is treated like a change, so it too can start a round
    // from idle.
    case ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED:
    case ZRM_KTVPOKERLIB_PROMO_GAME_TIER_UNCHANGED_CLICK: return OnTierMessage(payload);
    case ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON: ShowGameInfoPopup(false); return 0;
    case ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN: OnInfoPopupHidden(); return 0;
    case ZRM_RAGSTORICHES_PLAY_RESULT: OnPlayResult(); return 0;
    case ZRM_RAGSTORICHES_SEND_PLAY: SendPlay(); return 0;
    case ZRM_RAGSTORICHES_PICK: ChangeGameState(eGameStatePick); return -1;
    case ZRM_RAGSTORICHES_ROUND_RESULT_SHOWN: OnRoundResultShown(); return 0;
    case ZRM_RAGSTORICHES_NEW_ROUND: OnNewRound(payload); return 0;
    case IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED:
        return OnGamesListUpdated(payload);
    default: return -1;
    }
}

// One timer serves two waits, told apart by the state: in STATE_PLAY_SENT it brings up the waiting
// text, in STATE_PLAY it ends the pause before the round result. In other states a tick does
// nothing but still counts as handled.
int CKtvRagsToRichesPromotionGame::OnModuleTimer()
{
    const int nState = GetCurrentGameState();
    if (nState == STATE_PLAY_SENT && m_bDelayedTextArmed) {
        // Cleared before the text is shown, so a further tick during the same request does not
        // show it again.
        m_bDelayedTextArmed = false;
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spInfobar)
            m_spInfobar->ShowWithAnimation("TextAppear",
                                           GetLocalizedText("ragstoriches.message.delayedWaitingForResponse"));
    } else if (nState == STATE_PLAY) {
        ChangeGameState(eGameStateShowRoundResult);
    }
    return 0;
}

// The position of a button in vecItemButtons is the item number, so a click on the third button
// selects item 2. That number also indexes the level's other item vectors, which is why they must
// stay aligned.
int CKtvRagsToRichesPromotionGame::OnItemClicked(libzarn::IDisplayObject* pSender)
{
    _SLevelObjects_* pLevel = Level(m_nCurrentLevel);
    if (!pSender || !pLevel)
        return -1;
    const auto& vecButtons = pLevel->vecItemButtons;
    for (size_t i = 0; i < vecButtons.size(); ++i) {
        if (vecButtons[i] != pSender)
            continue;
        // A hidden button is refused before the selection is touched, so m_nSelectedItem keeps its
        // former value.
        if (!pSender->GetVisible())
            return -1;
        PlayGameSound("click", false, -1, 1.0f, false);
        // SendPlay takes no argument, so the choice has to be stored before the call. It is kept
        // afterwards, as the highlight is restored from it after an orientation change.
        m_nSelectedItem = static_cast<int>(i);
        SendPlay();
        return 0;
    }
    return -1;
}

// The sender is compared with the pending objects in the order of the reveal: picked item, winning
// items, losing items. The caller filters out null senders; a null one would equal a pending
// pointer that is not in use.
int CKtvRagsToRichesPromotionGame::OnAnimationStopped(libzarn::IDisplayObject* pSender)
{
    if (pSender == m_pPendingSelectedResult) {
        OnSelectedResultStopped();
        return 0;
    }
    if (pSender == m_pPendingWinReveal) {
        {
            CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
            // Cleared before the losing items start, because a non-null pointer means that the
            // winning reveal still runs; the orientation code reads it that way.
            m_pPendingWinReveal = nullptr;
            StartLooseItemsResultAnimations(true);
        }
        // Called after the block so that the stage lock is already released, since the end of a
        // reveal waits until none is held.
        EndRevealIfDue();
        return 0;
    }
    if (pSender == m_pPendingLossReveal) {
        OnLossRevealStopped();
        return 0;
    }
    // A level's opening animation reports its end through the level's container. If container 2
    // stops, level 1 is reset, level 2 becomes the current one and picking starts there. During an
    // orientation change such a stop is ignored here, so it cannot advance the level.
    if (GetCurrentGameState() == eGameStateLevelTransition && !m_bOrientationChanging && m_pCurrentLevelObjects) {
        const auto& vecLevels = m_pCurrentLevelObjects->vecLevels;
        for (size_t n = 0; n < vecLevels.size(); ++n) {
            if (vecLevels[n].pContainer != pSender)
                continue;
            // Level 0 has no level below it to leave, so its stop is taken as handled without a
            // state change.
            if (n >= 1) {
                {
                    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
                    SetLevelObjectsInitialState(static_cast<int>(n) - 1);
                }
                // Set before the state change because the pick handling looks up its buttons and
                // idle animation through this index.
                m_nCurrentLevel = static_cast<int>(n);
                ChangeGameState(eGameStatePick);
            }
            return 0;
        }
    }
    if (GetCurrentGameState() == eGameStatePick) {
        _SLevelObjects_* pLevel = Level(m_nCurrentLevel);
        if (pLevel && pSender == pLevel->pIdleAnimationObject) {
            ResetIdleAnimationTimeout();
            return 0;
        }
    }
    return -1;
}

int CKtvRagsToRichesPromotionGame::OnTierMessage(const CKtvVariant& payload)
{
    // The result view's tiers start the next round themselves.
    if (m_spRoundResultView && m_spRoundResultView->GetVisible())
        return -1;
    if (m_pStorage)
        m_pStorage->SetManualGameRoundTier(dbread::Int(&payload, -1));
    // The ladder follows the selector's active tier in whatever state the game is in; only the
    // play request below depends on being idle.
    if (m_spPrizeLadder && m_spTierSelector) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        m_spPrizeLadder->RefreshData(m_spTierSelector->GetActiveTier());
    }
    if (GetCurrentGameState() != STATE_IDLE)
        return -1;
    SendPlay();
    return 0;
}

void CKtvRagsToRichesPromotionGame::OnInfoPopupHidden()
{
    // The choice is stored only if the popup had its check box active, so a popup opened without
    // one leaves the saved setting alone.
    if (m_spInfoPopup && m_spInfoPopup->IsCheckBoxActive() && m_pUserSettings)
        m_pUserSettings->SetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP,
                                  CKtvVariant(m_spInfoPopup->GetCheckBoxSelectedState()));
    // The target equals the current state: idle is entered again, not left.
    if (GetCurrentGameState() == STATE_IDLE)
        ChangeGameState(STATE_IDLE);
}

// The payload is a list of game ids. An empty list, or one without this game's id, gives -1 and
// leaves the storage untouched.
int CKtvRagsToRichesPromotionGame::OnGamesListUpdated(const CKtvVariant& payload)
{
    bool bNamed = false;
    const size_t nCount = dbread::VectorSize(&payload);
    for (size_t i = 0; i < nCount && !bNamed; ++i) {
        const CKtvVariant* pId = dbread::At(payload, i);
        // The type is tested before the string is read, so entries of another type are passed
        // over.
        bNamed = pId && pId->GetType() == CKtvVariant::Type::STRING && pId->AsString() == m_strPromotionGameId;
    }
    if (!bNamed)
        return -1;
    // The order matters: the storage is refreshed first, and only then asked whether the game is
    // broken. A failed refresh or a broken game leaves the screen as it was, yet the message
    // counts as handled.
    if (!m_pStorage || !m_pStorage->UpdateFromPokerDB() || m_pStorage->IsBrokenGame())
        return 0;
    // Just the result view and the idle screen are redrawn at once; in other states the new data
    // stays in the storage.
    if (GetCurrentGameState() == eGameStateShowRoundResult && m_spRoundResultView) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        m_spRoundResultView->UpdateData(m_pStorage);
    } else if (GetCurrentGameState() == STATE_IDLE) {
        ChangeGameState(STATE_IDLE);
    }
    return 0;
}

} // namespace ketra_ragstoriches
