// The slot game's construction, its provider and storage, the states of a round, the play request, the restore
// of an unfinished round and the sounds.

#include "pokerlib/game/promo/mysteryspin/CMysterySpinPromotionGame.h"

#include <cstring>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/game/promo/mysteryspin/CMysteryspinDataLogicProviderPromoXmpp.h"
#include "pokerlib/game/promo/mysteryspin/CMysteryspinPromoGameDataStorage.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ketra_mysteryspin {

using ktvpokerlib::CKtvStageLock;

std::shared_ptr<libzarn::IGameModule> CreateMysterySpinPromotionGameModule()
{
    return std::make_shared<CMysterySpinPromotionGame>();
}

const char* GetMysterySpinPromotionGameModuleName()
{
    return CMysterySpinPromotionGame::GAMEMODULE_NAME;
}

CMysterySpinPromotionGame::CMysterySpinPromotionGame() : CMysterySpinPromotionGame(false) {}

// Fills in names, keys and pointers only; it is handed no stage, and the view settings wait for
// Initialize. A missing application, table or boss leaves the matching field empty and
// construction goes on.
CMysterySpinPromotionGame::CMysterySpinPromotionGame(bool)
{
    m_strDefinitionFilePath = m_bDesktop ? "cache:app:/assets/games/mysteryspin/mysterySpin-Desktop.rdf.bin"
                                         : "cache:app:/assets/games/mysteryspin/mysterySpin.rdf.bin";
    m_strPromotionGameId = GAMEMODULE_NAME;
    // The slot's own texts (its language files) under a localizer of its own.
    m_strLangLocalizerAlias = GAMEMODULE_NAME;
    if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
        m_strPartnerBrand = pApp->GetAppPartnerBrand();
    m_strMuteSettingKey = SETTINGS_KEY_SOUNDS_MUTED;
    auto* pContainer = ktvpokerlib::promolookup::AppTable<ktvpokerlib::IKtvPokerDBPromoGamesContainerTable>(
        ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::IID);
    if (pContainer && !pContainer->RequestGameDataTable(m_strPromotionGameId, m_spPromoGameTable))
        m_spPromoGameTable.reset();
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pSharedAssetsManager = pBoss->GetSharedAssetsManager();
}

// Virtual calls made from here resolve to this class, not to a derived override, so a subclass has
// to release its own objects in its own destructor.
CMysterySpinPromotionGame::~CMysterySpinPromotionGame()
{
    DestroyMysterySpinAssetsLoaderHelper();
    DestroyGameUI();
}

bool CMysterySpinPromotionGame::Initialize(libzarn::CStage* pStage, void* pData)
{
    if (!CKtvPokerPromotionGameBase::Initialize(pStage, pData))
        return false;
    ReadViewSettings();
    return true;
}

void CMysterySpinPromotionGame::ShowGameModuleStages(bool bShow)
{
    CKtvPokerPromotionGameBase::ShowGameModuleStages(bShow);
    if (!bShow)
        StopAllSoundEffects();
}

bool CMysterySpinPromotionGame::CreateGameDataLogicProvider()
{
    m_pDataLogicProvider = std::make_unique<CMysteryspinDataLogicProviderPromoXmpp>();
    return true;
}

bool CMysterySpinPromotionGame::CreateGameDataStorageProvider()
{
    // One object, two pointers: m_pDataStorage owns it, and m_pStorage gives typed access to the
    // reels, the stops and the unfinished round. The raw pointer has to be taken before the move,
    // which leaves upStorage null.
    auto upStorage = std::make_unique<CMysteryspinPromoGameDataStorage>();
    m_pStorage = upStorage.get();
    m_pDataStorage = std::move(upStorage);
    return true;
}

// While a handler runs, m_nCurrentGameState still holds the state being left, so each one checks
// its allowed predecessor and answers false to refuse the change. A winning round goes idle, play
// sent, play received, play, highlight, win popup; a losing one goes from play straight to the
// lose popup. A number not listed is refused as well.
bool CMysterySpinPromotionGame::ChangeGameStateUnhandled(int nState)
{
    switch (nState) {
    case STATE_PLAY_SENT: return ChangeGamePromoStatePlaySent();
    case STATE_PLAY_RECEIVED: return ChangeGamePromoStatePlayReceived();
    case STATE_PLAY: return ChangeGamePromoStatePlay();
    case STATE_SLOT_MACHINE_HIGHLIGHT_WIN: return ChangeGamePromoStateSlotMachineHighlightWin();
    case STATE_SHOW_WIN_POPUP: return ChangeGamePromoStateShowWinPopup();
    case STATE_SHOW_LOSE_POPUP: return ChangeGamePromoStateShowLosePopup();
    default: return false;
    }
}

// Entered after login, at the start of a restore and between rounds. It answers false wherever a
// message box or the restore takes over instead, so false does not mean that nothing was shown.
bool CMysterySpinPromotionGame::ChangeGameStateIdle()
{
    if (!CKtvPokerPromotionGameBase::ChangeGameStateIdle())
        return false;
    const bool bFromLogin = m_nCurrentGameState == STATE_LOGIN_RECEIVED;
    // A layout without its required objects, or reels that cannot turn, never plays.
    if (bFromLogin && m_bLayoutFailed) {
        ShowTechnicalFailure(true);
        return false;
    }
    // The test on m_nRestoreStep prevents a second question: HandleBrokenGameState sets the step
    // and then asks for STATE_IDLE again, which comes back through here.
    if (bFromLogin && m_pStorage && m_pStorage->IsBrokenGame() && m_nRestoreStep == 0) {
        if (!m_spFullScreenMsgBox) {
            // Without a box the round is restored at once rather than leaving the game waiting after login.
            HandleBrokenGameState();
            return false;
        }
        m_spFullScreenMsgBox->ShowMsgBox(
            GetLocalizedText("message.unfinishedRound"), 1, TKtvString<char>(),
            [this](int nButton, const CKtvVariant&) {
                if (nButton == 0)
                    HandleBrokenGameState();
            },
            nullptr);
        return false;
    }
    if (libzarn::CStage* pLayout = LayoutStage()) {
        CKtvStageLock lock(pLayout);
        // Without a selector the tier stays -1, which takes the same path as a player with no
        // tokens left.
        m_nSelectedTier = -1;
        if (m_spTierSelector) {
            m_spTierSelector->UpdateData(m_pDataStorage.get());
            m_nSelectedTier = m_spTierSelector->GetActiveTier();
        }
        if (m_nSelectedTier < 0) {
            if (m_spFullScreenMsgBox)
                m_spFullScreenMsgBox->ShowMsgBox(
                    GetLocalizedText(m_strNoMoreTokensTextId), 1, TKtvString<char>(),
                    [this](int nButton, const CKtvVariant& data) { OnMsgBoxNoMoreAvailableTokensResult(nButton, data); },
                    nullptr);
            else
                OnMsgBoxNoMoreAvailableTokensResult(0, CKtvVariant());
            return false;
        }
        RefreshTitleView(m_nSelectedTier);
        RefreshPrizeTableView(m_nSelectedTier);
        if (bFromLogin)
            PlayShowTitleAnimation();
        else
            ShowUIControlElements();
        if (m_nRestoreStep == 0)
            SetCloseButtonEnabled(true);
    }
    if (libzarn::CStage* pGame = GameStage()) {
        CKtvStageLock lock(pGame);
        // The strips are set on the way in from login and kept for later rounds. At restore steps
        // 2 and 3 the reels had already come to rest, so they are put on the stored stops at once;
        // step 1 still has its spin to show and gets no stops here.
        if (bFromLogin && m_spReelsSpinner && m_pStorage) {
            m_spReelsSpinner->SetReelStrips(m_pStorage->GetReels());
            m_spReelsSpinner->Show(true);
            if (m_nRestoreStep == 2 || m_nRestoreStep == 3)
                m_spReelsSpinner->SetReelSymbolIdxs(m_pStorage->GetReelStops());
        }
        RefreshSlotMachineView(m_nSelectedTier);
    }
    return true;
}

// Turns the stored text of an unfinished round into a restore step and re-enters the idle state,
// from which the highlight and popup handlers accept a jump while the step is not 0.
void CMysterySpinPromotionGame::HandleBrokenGameState()
{
    if (!m_pStorage || !m_pStorage->IsBrokenGame()) {
        m_nRestoreStep = 0;
        return;
    }
    const int nTier = m_pStorage->GetBrokenGameTier();
    // ChangeGameStateIdle feeds the storage to the selector and then reads the active tier from
    // it, so the round's tier has to be in both before that call.
    m_pStorage->SetManualGameRoundTier(nTier);
    if (libzarn::CStage* pLayout = LayoutStage(); pLayout && m_spTierSelector) {
        CKtvStageLock lock(pLayout);
        m_spTierSelector->SetActiveTier(nTier, true, false);
    }
    const TKtvString<char> strState = m_pStorage->GetBrokenGameState();
    auto startsWith = [&strState](const char* pszPrefix) {
        return std::strncmp(strState.c_str(), pszPrefix, std::strlen(pszPrefix)) == 0;
    };
    // Only the start of the text counts, so "highlight" and "highlight_2" both give 2, and an
    // empty text gives 0. None of the three texts begins with another, so the order of the tests
    // does not matter.
    m_nRestoreStep = startsWith(RESTORE_STATE_SPIN)                  ? 1
                     : startsWith(RESTORE_STATE_HIGHLIGHT_WIN)       ? 2
                     : startsWith(RESTORE_STATE_SHOW_WIN_LOSE_POPUP) ? 3
                                                                     : 0;
    if (m_nRestoreStep == 0) {
        // A round this game cannot replay stays on the server: nothing is finished for the player.
        ShowTechnicalFailure(true);
        return;
    }
    m_pStorage->ClearBrokenGameState();
    m_bRoundFinishSent = false;
    ChangeGameState(STATE_IDLE);
}

// Sends the tier together with the text "spin", which HandleBrokenGameState reads back as step 1.
// A missing provider or selector is refused before the state changes, so the game stays as it was.
bool CMysterySpinPromotionGame::SendPlay()
{
    if (!m_pDataLogicProvider || !m_spTierSelector)
        return false;
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    params.AddToMap("gameId", CKtvVariant(m_strPromotionGameId));
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(RESTORE_STATE_SPIN)));
    // Entered before the request goes out: ChangeGamePromoStatePlayReceived accepts only this
    // state, so an answer that came during Play would otherwise be refused.
    ChangeGameState(STATE_PLAY_SENT);
    m_bRoundFinishSent = false;
    const bool bSent = m_pDataLogicProvider->Play(params);
    if (!bSent)
        ChangeGameState(STATE_PLAY_FAILED);
    return bSent;
}

bool CMysterySpinPromotionGame::ChangeGamePromoStatePlaySent()
{
    if (m_nCurrentGameState != STATE_IDLE)
        return false;
    if (libzarn::CStage* pLayout = LayoutStage()) {
        CKtvStageLock lock(pLayout);
        HideUIControlElements();
        SetCloseButtonEnabled(false);
    }
    ArmResponseTimer(m_nServerResponseTimeoutMs);
    return true;
}

bool CMysterySpinPromotionGame::ChangeGamePromoStatePlayReceived()
{
    if (m_nCurrentGameState != STATE_PLAY_SENT)
        return false;
    ArmResponseTimer(0);
    if (libzarn::CStage* pLayout = LayoutStage(); pLayout && m_spTierSelector) {
        CKtvStageLock lock(pLayout);
        m_spTierSelector->UpdateData(m_pDataStorage.get());
    }
    NotifyAppWithAvailableTokensChange();
    return true;
}

bool CMysterySpinPromotionGame::ChangeGamePromoStatePlay()
{
    if (m_nCurrentGameState != STATE_PLAY_RECEIVED)
        return false;
    if (libzarn::CStage* pGame = GameStage(); pGame && m_spReelsSpinner && m_pStorage) {
        CKtvStageLock lock(pGame);
        // The reels get the server's stops only now. Without a spinner, stage or storage the state
        // still changes, but no reel is stopped.
        m_spReelsSpinner->StopSpin(m_pStorage->GetReelStops());
    }
    return true;
}

bool CMysterySpinPromotionGame::ChangeGamePromoStateSlotMachineHighlightWin()
{
    const int nCurrent = m_nCurrentGameState;
    // The usual way in is from play; idle is allowed only during a restore. With m_nRestoreStep at
    // 2 an idle game passes, with 0 it is refused.
    if (nCurrent != STATE_PLAY && !(nCurrent == STATE_IDLE && m_nRestoreStep != 0))
        return false;
    PlayGameSound("mysteryspin_symbol_win", false, -1, 1.0f, false);
    if (libzarn::CStage* pGame = GameStage()) {
        CKtvStageLock lock(pGame);
        // -1 stands for no symbol when there is no storage. The symbols are set before their
        // animation starts, so it does not run on the last round's images.
        RefreshSlotMachineHighlightWinSymbols(m_pStorage ? m_pStorage->GetWinSymbolId() : -1);
        PlaySlotMachineHighlightWinSymbolsAnimation();
    }
    // Stored so that a round broken off from here resumes at the highlight instead of spinning
    // again.
    SendSetRestoreState(RESTORE_STATE_HIGHLIGHT_WIN);
    return true;
}

bool CMysterySpinPromotionGame::ChangeGamePromoStateShowWinPopup()
{
    const int nCurrent = m_nCurrentGameState;
    if (nCurrent != STATE_SLOT_MACHINE_HIGHLIGHT_WIN && !(nCurrent == STATE_IDLE && m_nRestoreStep != 0))
        return false;
    if (libzarn::CStage* pLayout = LayoutStage()) {
        CKtvStageLock lock(pLayout);
        UpdateWinPopupPrizeText(m_nSelectedTier);
        PlayShowWinPopupAnimation();
    }
    // The win and lose popups share one text, so step 3 alone does not tell which of them to show.
    SendSetRestoreState(RESTORE_STATE_SHOW_WIN_LOSE_POPUP);
    return true;
}

bool CMysterySpinPromotionGame::ChangeGamePromoStateShowLosePopup()
{
    const int nCurrent = m_nCurrentGameState;
    if (nCurrent != STATE_PLAY && !(nCurrent == STATE_IDLE && m_nRestoreStep != 0))
        return false;
    if (libzarn::CStage* pLayout = LayoutStage()) {
        CKtvStageLock lock(pLayout);
        PlayShowLosePopupAnimation();
    }
    SendSetRestoreState(RESTORE_STATE_SHOW_WIN_LOSE_POPUP);
    return true;
}

void CMysterySpinPromotionGame::ShowGameInfoPopup(bool bCheckBoxActive)
{
    if (!m_spInfoPopup)
        return;
    m_spInfoPopup->SetCheckBoxActive(bCheckBoxActive);
    m_spInfoPopup->Show(true);
}

void CMysterySpinPromotionGame::StopSpinLoop()
{
    if (m_llSpinLoopSound >= 0)
        StopGameSound(m_llSpinLoopSound);
    m_llSpinLoopSound = -1;
}

void CMysterySpinPromotionGame::StopAllSoundEffects()
{
    if (m_llSpinLoopSound > 0)
        StopGameSound(m_llSpinLoopSound);
    m_llSpinLoopSound = -1;
}

// The reel index picks the sound. A payload that is no map or has no "reelIdx" stays silent, as
// does an index outside 0 to 2.
void CMysterySpinPromotionGame::PlayReelStopSounds(const CKtvVariant& payload)
{
    const CKtvVariant* pReel = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("reelIdx") : nullptr;
    const CKtvVariant* pAnticipation =
        payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("hasAnticipation") : nullptr;
    if (!pReel)
        return;
    const bool bAnticipation = pAnticipation && pAnticipation->GetType() == CKtvVariant::Type::BOOL &&
                               pAnticipation->AsBool();
    const bool bWin = m_pStorage && m_pStorage->GetWinResult();
    auto play = [this](const char* pszName) { PlayGameSound(pszName, false, -1, 1.0f, false); };
    switch (pReel->AsInt()) {
    case 0: play("mysteryspin_reel_stop_1"); break;
    case 1:
        // The loop ends with the second reel, with or without anticipation, so the third one comes
        // to rest without it.
        StopSpinLoop();
        if (bAnticipation) {
            play("mysteryspin_spin_slowdown");
            play("mysteryspin_reel_stop_2");
        } else {
            play("mysteryspin_reel_stop_1");
        }
        break;
    case 2:
        // A win outranks anticipation: with both set the win sound plays, with anticipation alone
        // the fail sound, with neither the plain stop.
        play(bWin            ? "mysteryspin_reel_stop_win_3"
             : bAnticipation ? "mysteryspin_reel_stop_fail_3"
                             : "mysteryspin_reel_stop_1");
        break;
    default: break;
    }
}

} // namespace ketra_mysteryspin
