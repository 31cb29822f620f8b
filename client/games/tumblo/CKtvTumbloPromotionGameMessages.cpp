// The flip game's framework messages: the step timer, the flip and collect buttons, the deck's notices, the tier
// selector, the info popup, the background, the popups and the celebration, the card deck and card back changes;
// and the two button handlers.
#include "client/games/tumblo/CKtvTumbloGameInfoPopup.h"
#include "client/games/tumblo/CKtvTumbloMainPrizeWinAniCtrl.h"
#include "client/games/tumblo/CKtvTumbloPromotionGame.h"
#include "client/games/tumblo/TumbloGameMessageIds.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ketra_tumblo {

using namespace ktvpokerlib;

// Returns 0 for a message that is dealt with and -1 for one left to others. The base goes first
// and its 0 ends the matter; only the step timer skips it.
int CKtvTumbloPromotionGame::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (m_bClosing)
        return 0;
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    // Once loaded, the module timer is the round's step timer: the base would take it for its asset retries.
    const bool bStepTimer =
        nMessageId == libzarn::ZRM_STAGE_TIMER && pSender && pSender == m_pTimerObject && !m_bLoading;
    if (!bStepTimer && Base::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // Read a second time because the base has run in between: a close begun during that call stops
    // the message here.
    if (m_bClosing)
        return 0;
    // Taken after the base call, so this function does not hold the mutex while the base works; it
    // covers just the game's own handling.
    std::lock_guard lock(m_mutexMessageHandlers);
    return HandleTumbloMessage(pSender, nMessageId, payload);
}

// Some cases act and still return -1, such as the two card texture notices and the main prize's
// wait for a click, so the message is not reported as consumed.
int CKtvTumbloPromotionGame::HandleTumbloMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                 const CKtvVariant& payload)
{
    switch (nMessageId) {
    case libzarn::ZRM_STAGE_TIMER:
        // While the module loads, a timer message the base did not take can also get here;
        // OnStepTimer then finds no state of its own and does nothing.
        if (!pSender || pSender != m_pTimerObject)
            return -1;
        OnStepTimer();
        return 0;
    case libzarn::ZRM_LCLICK_END:
        // The sender is tested for null before the comparison, or a message without a sender would
        // match a button pointer that is null.
        if (pSender && pSender == m_pFlipButton)
            return OnButtonFlipPressedHandler(payload);
        if (pSender && pSender == m_pCollectButton)
            return OnButtonCollectPressedHandler(payload);
        return -1;
    // The deck's notices end a deal, and their numbers do not follow the street order: 4 ends the
    // pre-flop, 1 the flop, 2 the turn and 3 the river. Each state handler checks that its own
    // deal was running, so a notice in another state changes nothing.
    case ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_4: ChangeGameState(eTumbloStatePreFlopCards); return 0;
    case ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_1: ChangeGameState(eTumbloStateFlopCardsCompleted); return 0;
    case ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_2: ChangeGameState(eTumbloStateTurnCardCompleted); return 0;
    case ZRM_KTVPOKERLIB_CARDS_CONTAINER_EVENT_3: ChangeGameState(eTumbloStateRiverCardCompleted); return 0;
    case ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED: OnTierChanged(payload); return 0;
    case ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON: ShowGameInfoPopup(false); return 0;
    case CKtvPromoGameBackgroundCtrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY:
        // The layout message is posted only while loading; a background that reports ready later
        // is consumed without effect.
        if (m_bLoading)
            PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
        return 0;
    case ZRM_KETRA_TUMBLO_INFO_POPUP_HIDDEN: OnInfoPopupHidden(); return 0;
    case ZRM_KETRA_TUMBLO_DEAL_SOUND: PlayGameSound("deal", false, 0, 1.0f, false); return 0;
    case ZRM_KETRA_TUMBLO_MAIN_PRIZE_WAITS_FOR_CLICK:
        if (GetActiveLayoutStageByCurrentOrientation())
            ShowInfoBarTextLangId("message.status_clickanywheretocontinue", 0, true);
        return -1;
    case ZRM_KETRA_TUMBLO_MAIN_PRIZE_CLOSED:
        if (m_spMainPrizeAni) {
            // The stage lock ends with this block, so the change to Idle, which takes other stage
            // locks, runs without it.
            CKtvStageLock lock(GetActiveAuxStageByCurrentOrientation());
            m_spMainPrizeAni->Show(false);
        }
        ChangeGameState(STATE_IDLE);
        return 0;
    // Hiding the popup ends a collected prize just as answering the message box does; the button
    // number 0 is not looked at.
    case ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_HIDDEN: OnMsgBoxPrizeWonResult(0, CKtvVariant()); return 0;
    case IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED:
        // Only a notice without a sender is acted on.
        if (!pSender)
            OnCardBackChanged(payload);
        return -1;
    case IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED:
        if (!pSender)
            OnCardDeckLoaded(payload);
        return -1;
    default: return -1;
    }
}

// Puts a newly chosen tier into the storage first, because Idle picks the avatars by the storage's
// manual tier. Background and prize display follow, and Idle comes last. A payload of 2 gives
// manual tier 2 and the background for tier 2 at position 0; a payload that is no number gives -1
// for both.
void CKtvTumbloPromotionGame::OnTierChanged(const CKtvVariant& payload)
{
    const int nTier = dbread::IsNumber(&payload) ? dbread::Int(&payload, -1) : -1;
    if (m_pStorage) {
        CKtvStageLock lock(GetStorageReadersStage());
        m_pStorage->SetManualGameRoundTier(nTier);
    }
    if (m_spBackground) {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        m_spBackground->SetBackground(nTier, 0, false);
    }
    ResetPrizeDisplayForTier();
    ChangeGameState(STATE_IDLE);
}

// Stores the check box for ReadHideInfoPopupSetting to find at the next login. A popup whose box
// is not active leaves the stored setting as it was.
void CKtvTumbloPromotionGame::OnInfoPopupHidden()
{
    if (m_spGameInfoPopup && m_spGameInfoPopup->GetCheckBoxActive() && m_pUserSettings)
        m_pUserSettings->SetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP,
                                  CKtvVariant(m_spGameInfoPopup->GetCheckBoxSelectedState()));
}

void CKtvTumbloPromotionGame::OnCardBackChanged(const CKtvVariant& payload)
{
    // A payload that is not a string is dropped, so the deck keeps its present card back.
    if (!m_spCardDeck || payload.GetType() != CKtvVariant::Type::STRING)
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    m_spCardDeck->SetCardBackId(payload.AsString());
}

void CKtvTumbloPromotionGame::OnCardDeckLoaded(const CKtvVariant& payload)
{
    if (!m_spCardDeck || payload.GetType() != CKtvVariant::Type::STRING)
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    m_spCardDeck->SetDeckId(payload.AsString());
    // The card back is set after the deck id and comes from the texture services, since the
    // payload names just the deck.
    if (m_pTextureServices)
        m_spCardDeck->SetCardBackId(m_pTextureServices->GetCurrentDeckCardBackId());
}

int CKtvTumbloPromotionGame::OnButtonFlipPressedHandler(const CKtvVariant&)
{
    const int nState = GetCurrentGameState();
    // A press during a request or a deal is swallowed with 0. SendPlay tests the same two states
    // again.
    if (nState != STATE_IDLE && nState != eTumbloStateSubIdle)
        return 0;
    ShowPrizeTableScrollHint(false);
    SendPlay();
    return 0;
}

// Sends nothing itself: it asks first, and the request depends on the answer. Without a message
// box the press has no effect. The round may move on while the question is open, which is why
// SendCollect checks the state for itself.
int CKtvTumbloPromotionGame::OnButtonCollectPressedHandler(const CKtvVariant&)
{
    if (GetCurrentGameState() != eTumbloStateSubIdle || !m_pStorage || !m_pStorage->IsCashoutActionAvailable() ||
        !m_spFullScreenMsgBox)
        return 0;
    m_spFullScreenMsgBox->ShowMsgBox(
        GetLocalizedText("message.prizecollect_question"), 2, TKtvString<char>(),
        [this](int nButton, const CKtvVariant& data) { OnMsgBoxCollectConfirmResult(nButton, data); }, nullptr);
    return 0;
}

} // namespace ketra_tumblo
