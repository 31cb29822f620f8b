// The slot game's framework messages: the spin button, the tier and info controls, the tween ends of its
// definition, the reels spinner's events, the tier-texture loads and the settings and promo-games notices.

#include <mutex>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinPromotionGame.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/game/promo/mysteryspin/CMysteryspinPromoGameDataStorage.h"
#include "pokerlib/game/promo/mysteryspin/MysterySpinMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_mysteryspin {

using ktvpokerlib::CKtvStageLock;

namespace {

// This id and the next are matched only in HandleGameUntargetedMessage, so they are handled here
// only when posted without a sender.
constexpr int kGlobalUserSettingsUpdated = 108694;
constexpr int kPromoGamesListUpdated = 108728;
// Internal result of the two Handle functions, kept apart from 0 (handled, stop) and -1 (seen, but
// let it go on). OnMessage turns it into -1, so it must not be returned to the framework directly.
constexpr int kNotMine = 1;

} // namespace

// The base class gets each message first, and a 0 from it ends the handling. Otherwise the message
// goes to one of two handlers, depending on whether it has a sender, under the message handlers'
// mutex.
int CMysterySpinPromotionGame::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (m_bClosing || !IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    if (CKtvPokerPromotionGameBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // Read a second time, because the flag may have changed while the base class handled the
    // message.
    if (m_bClosing)
        return -1;
    std::lock_guard lock(m_mutexMessageHandlers);
    const int nResult = pSender ? HandleGameTargetedMessage(pSender, nMessageId, payload)
                                : HandleGameUntargetedMessage(nMessageId, payload);
    return nResult == kNotMine ? -1 : nResult;
}

// The sender is not null here, as OnMessage sends messages without one to the other handler.
// Comparing it with an object that was never found therefore cannot match.
int CMysterySpinPromotionGame::HandleGameTargetedMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                         const CKtvVariant& payload)
{
    switch (nMessageId) {
    case libzarn::ZRM_LCLICK_END: {
        const auto* pSet = m_pLayoutStageActiveDispObjsSet;
        // Each click on the stage can arrive here, so only the spin button's own object is
        // accepted. A click on it outside the idle state is consumed with 0 and starts nothing.
        if (!pSet || !pSet->spSpinButton || pSet->spSpinButton.get() != pSender)
            return kNotMine;
        if (m_nCurrentGameState != STATE_IDLE || !m_spReelsSpinner)
            return 0;
        PlayGameSound("mysteryspin_start_spin", false, -1, 1.0f, false);
        if (libzarn::CStage* pGame = GameStage()) {
            // The lock lasts only for this block, so the game stage is released before SendPlay
            // runs. The reels are told to start before the request is made, and do not wait for
            // its answer.
            CKtvStageLock lock(pGame);
            m_spReelsSpinner->StartSpin();
        }
        SendPlay();
        return 0;
    }
    case libzarn::ZRM_ANIMATION_STOPPED: return HandleAnimationStopped(pSender);
    // The payload carries the address of the loader that finished. It must be the loader held now
    // and the sender must be on the main stage, so the end of some other load is not taken for
    // this one.
    case ktvpokerlib::CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE:
        if (!m_spTierTexturesLoader || payload.GetType() != CKtvVariant::Type::VOID_P ||
            payload.AsVoidP() != static_cast<void*>(m_spTierTexturesLoader.get()) ||
            pSender->GetStage() != static_cast<libzarn::IStage*>(m_pMainStage))
            return kNotMine;
        OnEnqueuedTextureAssetsByTierLoaded(true);
        return 0;
    // Outside the idle state the message is consumed and the old tier stays, so a running round
    // keeps the tier it began with. In the idle state the member and the storage are set before
    // the views are refreshed.
    case ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED:
        if (m_nCurrentGameState == STATE_IDLE) {
            m_nSelectedTier = payload.AsInt();
            if (m_pStorage)
                m_pStorage->SetManualGameRoundTier(m_nSelectedTier);
            if (libzarn::CStage* pGame = GameStage()) {
                // The game stage's lock is released at the end of this block, before the layout
                // stage's lock is taken, so the two are not nested here.
                CKtvStageLock lock(pGame);
                RefreshSlotMachineView(m_nSelectedTier);
            }
            if (libzarn::CStage* pLayout = LayoutStage()) {
                CKtvStageLock lock(pLayout);
                RefreshTitleView(m_nSelectedTier);
                RefreshPrizeTableView(m_nSelectedTier);
            }
        }
        return 0;
    case ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CLICKED:
        PlayGameSound("mysteryspin_click_tier_button", false, -1, 1.0f, false);
        return 0;
    case ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON: ShowGameInfoPopup(false); return 0;
    // The choice is saved only if the popup had its check box active. A popup shown without it
    // leaves the stored setting as it was.
    case ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN:
        if (m_spInfoPopup && m_spInfoPopup->IsCheckBoxActive() && m_pUserSettings)
            m_pUserSettings->SetValue(SETTINGS_KEY_HIDE_GAME_INFO_POPUP,
                                      CKtvVariant(m_spInfoPopup->GetCheckBoxSelectedState()));
        return 0;
    case ZRM_MYSTERYSPIN_TIER_SELECTOR_SHOWN: OnShowTierSelectorAnimationCompleted(); return 0;
    case ZRM_MYSTERYSPIN_TIER_SELECTOR_HIDDEN: OnHideTierSelectorAnimationCompleted(); return 0;
    case ZRM_MYSTERYSPIN_SPIN_BUTTON_SHOWN: OnShowSpinButtonAnimationCompleted(); return 0;
    case ZRM_MYSTERYSPIN_SPIN_BUTTON_HIDDEN: OnHideSpinButtonAnimationCompleted(); return 0;
    case ZRM_MYSTERYSPIN_REEL_SPIN_STARTED:
        // Each reel reports its start with its index, and only reel 0 starts the loop, so three
        // reels give one loop sound. The old loop is stopped first because m_llSpinLoopSound can
        // hold just one handle.
        if (payload.AsInt() == 0) {
            StopSpinLoop();
            m_llSpinLoopSound = PlayGameSound("mysteryspin_spin_loop", true, -1, 1.0f, false);
        }
        return -1;
    case ZRM_MYSTERYSPIN_REEL_STOPPED: PlayReelStopSounds(payload); return 0;
    // Without a storage the round counts as lost, and the result sound below follows the same
    // rule.
    case ZRM_MYSTERYSPIN_SPIN_COMPLETED:
        ChangeGameState(m_pStorage && m_pStorage->GetWinResult() ? STATE_SLOT_MACHINE_HIGHLIGHT_WIN
                                                                   : STATE_SHOW_LOSE_POPUP);
        return 0;
    case ZRM_MYSTERYSPIN_RESULT_SOUND:
        PlayGameSound(m_pStorage && m_pStorage->GetWinResult() ? "mysteryspin_result_win" : "mysteryspin_result_fail",
                      false, -1, 1.0f, false);
        return 0;
    case ZRM_MYSTERYSPIN_ROUND_OVER:
        // A popup replayed after an orientation change posts this again: the round is finished once.
        if ((m_nCurrentGameState == STATE_SHOW_WIN_POPUP || m_nCurrentGameState == STATE_SHOW_LOSE_POPUP) &&
            !m_bRoundFinishSent) {
            // Cleared because ShowUIControlElements and HideUIControlElements do nothing while a
            // restore step is set. With 0 the controls can come back after a restored round.
            m_nRestoreStep = 0;
            m_bRoundFinishSent = true;
            SendGameRoundFinish();
        }
        return 0;
    default: return kNotMine;
    }
}

// Moves the game on when an animation ends, judged by both the sender and the current state. The
// title's end starts the slot machine, whose end shows the prize table and the controls; later the
// win effect's end opens the win popup, and a popup's end returns to idle.
int CMysterySpinPromotionGame::HandleAnimationStopped(libzarn::IDisplayObject* pSender)
{
    const int nState = m_nCurrentGameState;
    if (const auto* pSet = m_pLayoutStageActiveDispObjsSet) {
        // The flag lets only the first end of the title start the slot machine, so a title played
        // again does not show the machine twice.
        if (nState == STATE_IDLE && pSender == pSet->showTitleAnimation.spObject.get() && !m_bSlotMachineShown) {
            m_bSlotMachineShown = true;
            if (libzarn::CStage* pGame = GameStage()) {
                CKtvStageLock lock(pGame);
                PlayShowSlotMachineAnimation();
            }
            return -1;
        }
        // The prize table's end is the point where an interrupted round is resumed. Step 1 spins
        // to the stored stops, step 2 goes to the win highlight, step 3 picks highlight or lose
        // popup from the stored result, and step 0 does nothing.
        if (nState == STATE_IDLE && pSender == pSet->prizeTableAnimation.spObject.get()) {
            // The state changes take the game's state lock before any stage lock (as every state handler does), so
            // only the spinner's calls run under the game stage's lock here.
            if (m_nRestoreStep == 1 && m_spReelsSpinner && m_pStorage) {
                CKtvStageLock lock(GameStage());
                m_spReelsSpinner->StartSpin();
                m_spReelsSpinner->StopSpin(m_pStorage->GetReelStops());
            } else if (m_nRestoreStep == 2) {
                ChangeGameState(STATE_SLOT_MACHINE_HIGHLIGHT_WIN);
            } else if (m_nRestoreStep == 3) {
                ChangeGameState(m_pStorage && m_pStorage->GetWinResult() ? STATE_SLOT_MACHINE_HIGHLIGHT_WIN
                                                                           : STATE_SHOW_LOSE_POPUP);
            }
            return -1;
        }
        if ((nState == STATE_SHOW_WIN_POPUP || nState == STATE_SHOW_LOSE_POPUP) &&
            (pSender == pSet->winPopupAnimation.spObject.get() || pSender == pSet->losePopupAnimation.spObject.get())) {
            ChangeGameState(STATE_IDLE);
            return -1;
        }
    }
    if (const auto* pSet = m_pGameStageActiveDispObjsSet) {
        // The front and back win effects start together, but only the front one's end changes the
        // state, so the popup is opened once.
        if (nState == STATE_SLOT_MACHINE_HIGHLIGHT_WIN && pSender == pSet->winEffectFrontAnimation.spObject.get()) {
            ChangeGameState(STATE_SHOW_WIN_POPUP);
            return 0;
        }
        if (nState == STATE_IDLE && pSender == pSet->slotMachineShowAnimation.spObject.get()) {
            OnShowSlotMachineAnimationCompleted();
            return 0;
        }
    }
    return kNotMine;
}

int CMysterySpinPromotionGame::HandleGameUntargetedMessage(int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case libzarn::ZRM_ASSETS_LOAD_COMPLETED:
    // Both messages carry a transaction id, checked to be a number before it is read. A cancelled
    // load also reaches the tier handler, with false, so that it learns the load is over.
    case libzarn::ZRM_ASSETS_LOAD_CANCELED:
        if (!m_spTierTexturesLoader || !ktvpokerlib::dbread::IsNumber(&payload) ||
            payload.AsInt64() != m_spTierTexturesLoader->GetTransactionId())
            return kNotMine;
        OnEnqueuedTextureAssetsByTierLoaded(nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED);
        return 0;
    // Only a map that holds the muted key as a true boolean stops the sounds; unmuting restarts
    // nothing. The result is -1 so that others still get the notice.
    case kGlobalUserSettingsUpdated: {
        const CKtvVariant* pMuted =
            payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap(SETTINGS_KEY_SOUNDS_MUTED) : nullptr;
        if (pMuted && pMuted->GetType() == CKtvVariant::Type::BOOL && pMuted->AsBool())
            StopAllSoundEffects();
        return -1;
    }
    // The comparison relies on the order of the state values: the highlight state and those
    // numbered after it qualify. The storage is read again once if the list names this game, even
    // if the name occurs twice.
    case kPromoGamesListUpdated:
        if (m_nCurrentGameState >= STATE_SLOT_MACHINE_HIGHLIGHT_WIN && m_pStorage &&
            payload.GetType() == CKtvVariant::Type::VECTOR)
            for (const auto& spName : payload.AsVector())
                if (spName && spName->GetType() == CKtvVariant::Type::STRING && spName->AsString() == m_strPromotionGameId) {
                    m_pStorage->UpdateFromPokerDB();
                    break;
                }
        return -1;
    default: return kNotMine;
    }
}

} // namespace ketra_mysteryspin
