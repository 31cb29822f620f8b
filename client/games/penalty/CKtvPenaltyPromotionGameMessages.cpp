// The penalty game's framework messages: the module timer, the start button and the kick zones, the ends of the
// ball and win-show animations, the mute setting, the tier selector, the info popup and the background.
#include "client/games/penalty/CKtvPenaltyGameInfoPopup.h"
#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"
#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "client/games/penalty/CKtvPenaltyPromotionGame.h"
#include "client/games/penalty/PenaltyGameMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"

namespace ketra_penalty {

using namespace ktvpokerlib;

namespace {

constexpr int ZRM_USER_SETTINGS_CHANGED = 108694;

} // namespace

int CKtvPenaltyPromotionGame::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (m_bClosing || !IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    // Once loaded, the module timer is the game's own: the base would take it for its asset retries.
    const bool bGameTimer = nMessageId == libzarn::ZRM_STAGE_TIMER && pSender && pSender == m_pTimerObject && !m_bLoading;
    if (!bGameTimer && Base::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    if (m_bClosing)
        return -1;
    std::lock_guard lock(m_mutexMessageHandlers);
    return HandlePenaltyMessage(pSender, nMessageId, payload);
}

int CKtvPenaltyPromotionGame::HandlePenaltyMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                   const CKtvVariant& payload)
{
    switch (nMessageId) {
    case libzarn::ZRM_STAGE_TIMER:
        if (!pSender || pSender != m_pTimerObject)
            return -1;
        OnKickTimer();
        return 0;
    case libzarn::ZRM_LCLICK_END:
        if (pSender && pSender == m_pStartButton) {
            if (GetCurrentGameState() == STATE_IDLE) {
                PlayGameSound("click", false, 0, 1.0f, false);
                SendPlay();
            }
            return 0;
        }
        return OnKickZoneClicked(pSender);
    case libzarn::ZRM_ANIMATION_STOPPED: return pSender ? OnKickAnimationEnded(pSender) : -1;
    case ZRM_USER_SETTINGS_CHANGED:
        if (!pSender)
            OnSoundsMutedChanged(payload);
        return -1;
    case ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED:
        if (m_pStorage && dbread::IsNumber(&payload))
            m_pStorage->SetManualGameRoundTier(dbread::Int(&payload, -1));
        if (m_spPrizeLadder)
            m_spPrizeLadder->RefreshData();
        return 0;
    case ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON: ShowGameInfoPopup(false); return 0;
    case CKtvPromoGameBackgroundCtrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_READY: OnBackgroundReady(); return 0;
    case CKtvPromoGameBackgroundCtrl::ZRM_KTVPOKERLIB_PROMO_GAME_BACKGROUND_EVENT:
        // Only the win show waits for the replacement: a late end must not cut a later kick short.
        if (GetCurrentGameState() == eGameStateShowWin)
            ChangeGameState(STATE_IDLE);
        return 0;
    case ZRM_KETRA_PENALTY_INFO_POPUP_HIDDEN: OnInfoPopupHidden(); return 0;
    default: return -1;
    }
}

int CKtvPenaltyPromotionGame::KickZoneOf(libzarn::IDisplayObject* pSender) const
{
    if (!pSender || !m_pCurrentGameStageObjects)
        return -1;
    const auto& vecButtons = m_pCurrentGameStageObjects->vecKickButtons;
    for (size_t i = 0; i < vecButtons.size(); ++i)
        if (vecButtons[i] == pSender)
            return static_cast<int>(i);
    return -1;
}

int CKtvPenaltyPromotionGame::OnKickZoneClicked(libzarn::IDisplayObject* pSender)
{
    const int nZone = KickZoneOf(pSender);
    if (nZone < 0)
        return -1;
    // Only Idle takes a zone: a click queued while a kick is requested or shown would leave the kick's state.
    if (GetCurrentGameState() == STATE_IDLE) {
        m_nSelectedKickZone = nZone;
        ChangeGameState(STATE_IDLE);
    }
    return 0;
}

void CKtvPenaltyPromotionGame::OnSoundsMutedChanged(const CKtvVariant& payload)
{
    const CKtvVariant* pMuted = dbread::IsMap(&payload) ? payload.GetFromMap(m_strMuteSettingKey.c_str()) : nullptr;
    if (!pMuted || pMuted->GetType() != CKtvVariant::Type::BOOL)
        return;
    m_bSoundsMuted = pMuted->AsBool();
    if (m_bSoundsMuted)
        StopAmbientSound();
    else
        PlayAmbientSound(m_pStorage ? m_pStorage->GetWonPrizePosition() : 0, true);
}

void CKtvPenaltyPromotionGame::OnInfoPopupHidden()
{
    if (m_spInfoPopup && m_spInfoPopup->IsCheckBoxActive() && m_pUserSettings)
        m_pUserSettings->SetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(m_spInfoPopup->GetCheckBoxSelectedState()));
}

// Also told when the background's load brought nothing: the game goes on without the picture.
void CKtvPenaltyPromotionGame::OnBackgroundReady()
{
    if (m_bLoading) {
        PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
        return;
    }
    const bool bContainerHidden = !m_pCurrentAuxStageObjects || !m_pCurrentAuxStageObjects->pContainer ||
                                  !m_pCurrentAuxStageObjects->pContainer->GetVisible();
    if (!m_bOrientationChanging && GetCurrentGameState() == eGameStateShowWin && bContainerHidden)
        ChangeGameState(STATE_IDLE);
}

} // namespace ketra_penalty
