// The wheel game's framework messages: the module timer, the spin button, the ends of its animations, the tier
// selector, the info popup, the mute setting and the sounds the tween keys ask for.
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_zentrix21 {

using namespace ktvpokerlib;

namespace {

constexpr int ZRM_USER_SETTINGS_CHANGED = 108694;

} // namespace

// The base class sees each message first, apart from the game's own timer, and a 0 from it ends
// the handling. Here 0 means handled and -1 means not handled, so HandleWheelMessage gets only
// what the base did not take.
int CZentrix21PromotionGame::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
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
    return HandleWheelMessage(pSender, nMessageId, payload);
}

int CZentrix21PromotionGame::HandleWheelMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                const CKtvVariant& payload)
{
    const int nState = GetCurrentGameState();
    switch (nMessageId) {
    case ZRM_USER_SETTINGS_CHANGED: {
        const CKtvVariant* pMuted = dbread::IsMap(&payload) ? payload.GetFromMap(m_strMuteSettingKey.c_str()) : nullptr;
        // Only a notice without a sender whose payload map holds the mute key counts. The answer
        // is -1 even after the sounds were switched, so this message is never reported as taken.
        if (pSender || !pMuted)
            return -1;
        m_bSoundsMuted = dbread::Bool(pMuted, m_bSoundsMuted);
        if (m_bSoundsMuted) {
            StopAmbientSound();
            StopAllSoundEffects();
        } else {
            PlayAmbientSound();
        }
        return -1;
    }
    // One timer serves several steps, and the state read on entry decides what its end means.
    // nState is not read again after ChangeGameState, so one tick takes one branch at most.
    case libzarn::ZRM_STAGE_TIMER:
        if (!pSender || pSender != m_pTimerObject)
            return -1;
        if (nState == STATE_PLAY_RECEIVED || nState == STATE_PLAY) {
            // 7: the play answer is shown; 9: a spin without keys, its light is where the result is.
            m_pAwaitedWinHighlight = nullptr;
            ChangeGameState(nState == STATE_PLAY_RECEIVED ? int(STATE_PLAY) : int(STATE_HIGHLIGHT_WIN_SECTOR));
        } else if (nState == STATE_HIGHLIGHT_WIN_SECTOR) {
            HandleAnimationStopped(nullptr);
        } else if (nState == STATE_SHOW_WIN && m_pStorage && m_pStorage->GetResultsCount() > 1) {
            // With more than one result left the timer stands in for the level-up light, and the
            // round is finished only on the last one. Three queued results, for example, give two
            // level-ups, 3 to 2 and 2 to 1, and then the branch below sends the round finish.
            HandleAnimationStopped(nullptr);
        } else if (nState == STATE_SHOW_WIN || nState == STATE_SHOW_WIN_ON_TICKET) {
            SendGameRoundFinish();
            ChangeGameState(STATE_IDLE);
        }
        return 0;
    case libzarn::ZRM_LCLICK_END:
        if (!pSender || pSender != GetSpinButton())
            return -1;
        // A click on the button in another state is still answered with 0, but it makes no sound
        // and sends no second play.
        if (nState == STATE_IDLE) {
            PlayGameSound("ketra_zentrix21_spin_click", false, 0, 1.0f, false);
            SendPlay();
        }
        return 0;
    case libzarn::ZRM_ANIMATION_STOPPED: return pSender ? HandleAnimationStopped(pSender) : -1;
    case ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED:
        if (nState == STATE_IDLE && m_pStorage && dbread::IsNumber(&payload)) {
            const int nTier = dbread::Int(&payload, -1);
            m_pStorage->SetManualGameRoundTier(nTier);
            SwitchTearOnWheel(nTier, false);
        }
        return 0;
    case ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CLICKED:
        PlayGameSound("ketra_zentrix21_ui_click", false, 0, 1.0f, false);
        return 0;
    case ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON: ShowGameInfoPopup(false); return 0;
    case ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN: OnInfoPopupHidden(); return 0;
    case ZRM_ZENTRIX21_ANIMATION_ANTICIPATION:
        StopSoundId(m_llSpinSoundId);
        m_llAnticipationSoundId = PlayGameSound("ketra_zentrix21_anticipationLoop", false, 0, 1.0f, false);
        m_llRiserSoundId = PlayGameSound("ketra_zentrix21_spin_riser", false, 0, 1.0f, false);
        return 0;
    case ZRM_ZENTRIX21_ANIMATION_SOUND: {
        // Same layout as the message maps that BuildSpinKeys hangs on the first key of a battle
        // turn. A payload without a usable name is taken silently.
        const CKtvVariant* pName = dbread::IsMap(&payload) ? payload.GetFromMap("soundId") : nullptr;
        if (pName && pName->GetType() == CKtvVariant::Type::STRING && !pName->AsString().empty())
            PlayGameSound(pName->AsString(), false, 0, 1.0f, false);
        return 0;
    }
    default: return -1;
    }
}

// Ends one step of the round and starts the next, chosen by which object stopped. The awaited
// pointers tell a wanted stop from a stray one: a cleared pointer is null while a real sender is
// not, so a stop that comes after the clearing matches nothing.
int CZentrix21PromotionGame::HandleAnimationStopped(libzarn::IDisplayObject* pSender)
{
    __SGameStageDisplayObjectsSet__* pSet = m_pCurrentGameStageSet;
    if (!pSet)
        return -1;
    const int nState = GetCurrentGameState();
    // A null sender is the module timer standing in for the animation the step awaits.
    const bool bStandIn = pSender == nullptr;
    // A stop notice that arrives while its animation plays again is that of an earlier, manual stop.
    if (!bStandIn) {
        auto* pAnimation =
            static_cast<libzarn::IAnimation*>(pSender->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
        // The awaited pointers stay set on this early exit, so the real stop that follows can
        // still advance the step.
        if (pAnimation && pAnimation->IsPlaying())
            return pSender == pSet->centerCover.pObject || pSender == m_pAwaitedWinHighlight ||
                           pSender == m_pAwaitedSpiralSlice || pSender == m_pAwaitedLevelUpHighlight
                       ? 0
                       : -1;
    }
    if (!bStandIn && pSender == pSet->ticketText.pObject) {
        if (nState != STATE_SHOW_WIN_ON_TICKET)
            return 0;
        SendGameRoundFinish();
        {
            CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
            pSet->ticketText.pObject->SetVisible(false);
            for (__SWheelSectorDisplayObjectsSet__& sector : pSet->vecSectors)
                if (sector.ticket.pObject)
                    sector.ticket.pObject->SetVisible(false);
        }
        ChangeGameState(STATE_IDLE);
        return 0;
    }
    if (!bStandIn && pSender == m_pAwaitedWinHighlight) {
        m_pAwaitedWinHighlight = nullptr;
        ChangeGameState(STATE_HIGHLIGHT_WIN_SECTOR);
        return 0;
    }
    if ((bStandIn && nState == STATE_HIGHLIGHT_WIN_SECTOR) || (!bStandIn && pSender == m_pAwaitedSpiralSlice)) {
        if (nState != STATE_HIGHLIGHT_WIN_SECTOR)
            return -1;
        m_pAwaitedSpiralSlice = nullptr;
        {
            CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
            if (__SWheelSectorDisplayObjectsSet__* pWin = WinSectorRecord())
                ResetRunningLights(*pWin);
        }
        ChangeGameState(STATE_SHOW_WIN);
        return 0;
    }
    if ((bStandIn && nState == STATE_SHOW_WIN) || (!bStandIn && pSender == m_pAwaitedLevelUpHighlight)) {
        libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
        if (nState == STATE_SHOW_WIN && pStage && m_pStorage) {
            {
                CKtvStageLock lock(pStage);
                ++m_nSpinCounter;
                // The win sector is read before the pop, while the result it belongs to is still
                // the current one. As DrawSpinValues draws a start sector only when it is
                // negative, the next spin sets off from the sector where this one ended.
                m_nStartSector = m_pStorage->GetWinSector();
                m_pStorage->PopResultValue();
                SwitchTearOnWheel(m_nWheelTier + 1, false);
                m_pAwaitedLevelUpHighlight = nullptr;
            }
            ChangeGameState(STATE_PLAY);
        }
        return 0;
    }
    if (bStandIn)
        return 0;
    if (pSender == pSet->centerCover.pObject) {
        // The cover runs twice in a level-up. Its forward run ends with the swap to the next
        // tier's picture and the start of a reverse run, and the flag marks the stop of that
        // second run. On tier 2 the cover runs back with the texture of tier 3.
        if (m_bCoverReopening) {
            m_bCoverReopening = false;
            return 0;
        }
        if (pSet->centerCover.pTweenAnimation && !pSet->centerCover.pTweenAnimation->GetReversePlayMode()) {
            m_bCoverReopening = true;
            CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
            const TKtvString<char> strCover = TierString(m_spCenterCoverTextures, m_nWheelTier + 1);
            if (pSet->centerCover.pImage && !strCover.empty())
                pSet->centerCover.pImage->SetTexture(std::string(strCover));
            pSet->centerCover.pTweenAnimation->SetReversePlayMode(true);
            if (pSet->centerCover.pAnimation)
                pSet->centerCover.pAnimation->Play(true);
        }
        return 0;
    }
    if (nState == STATE_SHOW_WIN)
        for (const __SWheelSectorDisplayObjectsSet__& sector : pSet->vecSectors)
            if (sector.ticket.pObject && pSender == sector.ticket.pObject) {
                ChangeGameState(STATE_SHOW_WIN_ON_TICKET);
                return 0;
            }
    return -1;
}

// The checkbox mode set here is what OnInfoPopupHidden tests later. The info button passes false,
// so closing that popup leaves the stored setting as it was.
void CZentrix21PromotionGame::ShowGameInfoPopup(bool bCheckBoxActive)
{
    if (!m_spInfoPopup)
        return;
    m_spInfoPopup->SetCheckBoxActive(bCheckBoxActive);
    m_spInfoPopup->Show(true);
}

void CZentrix21PromotionGame::OnInfoPopupHidden()
{
    if (m_spInfoPopup && m_spInfoPopup->IsCheckBoxActive() && m_pUserSettings)
        m_pUserSettings->SetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(m_spInfoPopup->GetCheckBoxSelectedState()));
    // Idle is entered again only from idle, so a popup closed during a spin does not break off the
    // running step.
    if (GetCurrentGameState() == STATE_IDLE)
        ChangeGameState(STATE_IDLE);
}

} // namespace ketra_zentrix21
