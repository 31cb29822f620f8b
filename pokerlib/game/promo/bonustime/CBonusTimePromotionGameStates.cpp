// The pick-a-card round flow: the game's states, the end messages of its animations, interrupted rounds, the
// decision countdown with the automatic pick, the pick, and the loading of the card faces.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>

#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/bonustime/BonusTimeGameMessageIds.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ketra_bonustime {

using ktvpokerlib::CKtvStageLock;

bool CBonusTimePromotionGame::GetCurrentRound(Round& round) const
{
    return m_pBonusTimeStorage && m_pBonusTimeStorage->GetCurrentGameRoundData(round);
}

bool CBonusTimePromotionGame::IsWinRound(const Round& round) const
{
    return round.result == "win";
}

bool CBonusTimePromotionGame::IsOutcomeComplete(const Round& round) const
{
    return round.target >= 0 && !round.result.empty() && !round.revealCards.empty();
}

bool CBonusTimePromotionGame::ChangeGameStateLoginReceived()
{
    if (!Base::ChangeGameStateLoginReceived())
        return false;
    BroadcastRoundsLeft(m_pBonusTimeStorage ? m_pBonusTimeStorage->GetQueuedGameRoundsCount() : 0);
    return true;
}

bool CBonusTimePromotionGame::ChangeGameStateIdle()
{
    if (!Base::ChangeGameStateIdle())
        return false;
    const int nCurrent = m_nCurrentGameState;
    if (nCurrent != STATE_LOGIN_RECEIVED && nCurrent != STATE_GAMEROUND_COMPLETED)
        return false;
    if (nCurrent == STATE_GAMEROUND_COMPLETED && !m_bCardsCleared) {
        // The cleared-cards message asks again.
        HideEverythingAfterGameRound();
        return false;
    }
    if (!m_pBonusTimeStorage || !m_pBonusTimeStorage->HasGameRoundData()) {
        // Nothing to play: the player can only leave.
        SetCloseButtonVisible(true);
        return false;
    }
    if (m_bFirstRound && m_pBonusTimeStorage->IsBrokenGame()) {
        if (!m_spFullScreenMsgBox) {
            OnMsgBoxUnfinishedGameRoundResult(0, CKtvVariant());
        } else {
            m_spFullScreenMsgBox->ShowMsgBox(
                GetLocalizedText("bonustime.promoGame.message.unfinishedRound"), 1, TKtvString<char>(),
                [this](int nResult, const CKtvVariant& data) { OnMsgBoxUnfinishedGameRoundResult(nResult, data); },
                nullptr);
        }
        return false;
    }
    SetCloseButtonVisible(false);
    if (m_bFirstRound) {
        PlayTitleAnimation();
        m_bFirstRound = false;
    } else {
        PlaySelectionCardsDealAnimation(true);
    }
    EnqueueCardTexturesByIds(GetPrizeCardTextureIdsToEnqueue());
    return true;
}

void CBonusTimePromotionGame::HandleBrokenGameState()
{
    if (!m_pBonusTimeStorage)
        return;
    const std::string strState(m_pBonusTimeStorage->GetBrokenGameState());
    const std::string strPickCard = RESTORE_STATE_PICK_CARD;
    if (strState.rfind(strPickCard, 0) == 0) {
        // The countdown resumes where it was; a missing or unreadable number reads as 0 (the default time).
        int32_t nSeconds = 0;
        const char* pBegin = strState.data() + strPickCard.size();
        const char* pEnd = strState.data() + strState.size();
        if (std::from_chars(pBegin, pEnd, nSeconds).ec != std::errc() || nSeconds < 0)
            nSeconds = 0;
        m_pBonusTimeStorage->SetCurrentGameRoundTimeDecision(nSeconds);
    } else if (strState.rfind(RESTORE_STATE_PLAY, 0) == 0) {
        // The pick was sent: the round resumes with the server's outcome.
        m_bResumeAfterPlay = true;
    }
    // Any other state starts the round afresh: the server decides the outcome anyway.
    m_pBonusTimeStorage->ClearBrokenGameState();
    ChangeGameState(STATE_IDLE);
}

bool CBonusTimePromotionGame::ChangeGameStateUnhandled(int nState)
{
    switch (nState) {
    case STATE_PLAY_SENT: return ChangeGamePromoStatePlaySent();
    case STATE_PLAY_RECEIVED: return ChangeGamePromoStatePlayReceived();
    case STATE_PLAY: return ChangeGamePromoStatePlay();
    case STATE_PRIZE_CARD_TEXTURES_LOADED: return ChangeGameStatePrizeCardTexturesLoaded();
    case STATE_SHOW_PRIZES: return ChangeGameStateShowPrizes();
    case STATE_PICK_CARD: return ChangeGameStatePickCard();
    case STATE_SELECTION_CARD_TEXTURES_LOADED: return ChangeGameStateSelectionCardTexturesLoaded();
    case STATE_SELECTED_CARD_SHOWN: return ChangeGameStateSelectedCardShown();
    case STATE_ALL_CARDS_SHOWN: return ChangeGameStateAllCardsShown();
    case STATE_GAMEROUND_COMPLETED: return ChangeGameStateGameroundCompleted();
    default: return false;
    }
}

bool CBonusTimePromotionGame::ChangeGameStatePrizeCardTexturesLoaded()
{
    if (m_nCurrentGameState != STATE_IDLE)
        return false;
    SetPrizeCardsTextures();
    SetPrizeCardsTexts();
    return true;
}

bool CBonusTimePromotionGame::ChangeGameStateShowPrizes()
{
    if (m_nCurrentGameState != STATE_PRIZE_CARD_TEXTURES_LOADED)
        return false;
    PlayPrizeCardsRevealAnimation();
    return true;
}

bool CBonusTimePromotionGame::ChangeGameStatePickCard()
{
    PlayShowPrizeCardsTextAnimation(true);
    Round round;
    const bool bRound = GetCurrentRound(round);
    if (m_bResumeAfterPlay) {
        if (bRound && IsOutcomeComplete(round)) {
            m_nPickedCardIndex = round.target;
            StartFirstPickStage();
        } else if (!m_bOutcomeAskedAgain && bRound && m_pDataLogicProvider) {
            // The stored record lacks its outcome: the service is asked once more for the round.
            m_bOutcomeAskedAgain = true;
            if (!m_pDataLogicProvider->Login(MapWithGameIdAndToken(round.token)))
                ShowTechnicalFailure(false);
        } else {
            ShowTechnicalFailure(false);
        }
        return true;
    }
    m_nDecisionSeconds = bRound && round.timeDecision >= 1 ? round.timeDecision : m_nDefaultDecisionTimeSeconds;
    const int nShown = std::clamp(m_nDecisionSeconds, 0, MAX_SHOWN_SECONDS);
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        UpdatePickCardTimeLeftDigits(nShown);
        UpdateInfoPanelPickCardText(nShown);
    }
    SetSelectionCardsCursor(libzarn::APP_CURSOR_HAND);
    ShowInfoPanel(INFO_PANEL_PICK_CARD, true);
    LaunchPickCardTimer();
    return true;
}

bool CBonusTimePromotionGame::ChangeGamePromoStatePlaySent()
{
    if (m_nCurrentGameState != STATE_PICK_CARD)
        return false;
    ArmResponseTimer(m_nServerResponseTimeoutMs);
    SetSelectionCardsCursor(libzarn::APP_CURSOR_ARROW);
    StartFirstPickStage();
    return true;
}

bool CBonusTimePromotionGame::ChangeGamePromoStatePlayReceived()
{
    if (m_nCurrentGameState != STATE_PLAY_SENT)
        return false;
    ArmResponseTimer(0);
    return true;
}

bool CBonusTimePromotionGame::ChangeGamePromoStatePlay()
{
    const int nCurrent = m_nCurrentGameState;
    if (nCurrent != STATE_PLAY_RECEIVED && !(nCurrent == STATE_PICK_CARD && m_bResumeAfterPlay && m_nPickedCardIndex >= 0))
        return false;
    EnqueueCardTexturesByIds(GetSelectionCardTextureIdsToEnqueue());
    return true;
}

bool CBonusTimePromotionGame::ChangeGameStateSelectionCardTexturesLoaded()
{
    if (m_nCurrentGameState != STATE_PLAY)
        return false;
    SetSelectionCardsTextures();
    if (m_bPickFirstStageFinished) {
        PlayPickCardSecondStageAnimation(true);
        PlayPrizeCardHighlightAnimation(true);
    }
    return true;
}

bool CBonusTimePromotionGame::ChangeGameStateSelectedCardShown()
{
    if (m_nCurrentGameState != STATE_SELECTION_CARD_TEXTURES_LOADED)
        return false;
    Round round;
    if (GetCurrentRound(round) && IsWinRound(round)) {
        SetInfoPanelWinText(round.winPrizeIndex, round.prizes);
        ShowInfoPanel(INFO_PANEL_WIN, true);
    } else {
        ShowInfoPanel(INFO_PANEL_LOSE, true);
    }
    LaunchPickedCardHighlightTimer();
    return true;
}

bool CBonusTimePromotionGame::ChangeGameStateAllCardsShown()
{
    if (m_nCurrentGameState != STATE_SELECTED_CARD_SHOWN)
        return false;
    SendGameRoundFinish();
    LaunchAllCardsShownTimer();
    return true;
}

bool CBonusTimePromotionGame::ChangeGameStateGameroundCompleted()
{
    if (m_nCurrentGameState != STATE_ALL_CARDS_SHOWN)
        return false;
    if (!m_pBonusTimeStorage || m_pBonusTimeStorage->GetQueuedGameRoundsCount() < 2)
        SetCloseButtonVisible(true);
    else
        HideEverythingAfterGameRound();
    m_bCardsCleared = false;
    return true;
}

int CBonusTimePromotionGame::OnTimerMessage()
{
    switch (GetCurrentGameState()) {
    case STATE_PICK_CARD: UpdatePickCardTimeLeft(); break;
    case STATE_SELECTED_CARD_SHOWN:
        ArmGameTimer(0, false);
        PlayPutBackSelectedCardAnimation(true);
        break;
    case STATE_ALL_CARDS_SHOWN:
        ArmGameTimer(0, false);
        ChangeGameState(STATE_GAMEROUND_COMPLETED);
        break;
    default: break;
    }
    return 0;
}

int CBonusTimePromotionGame::OnRoundMessage(int nMessageId)
{
    const int nState = GetCurrentGameState();
    switch (nMessageId) {
    case BONUSTIME_MSG_SELECTION_CARDS_DEALT:
        m_bCardsDealt = true;
        if (nState == STATE_PRIZE_CARD_TEXTURES_LOADED)
            ChangeGameState(STATE_SHOW_PRIZES);
        break;
    case BONUSTIME_MSG_IDLE_ANIMATION_FINISHED:
        m_bIdleAnimationRunning = false;
        if (nState != STATE_PICK_CARD)
            StartFirstPickStage();
        break;
    case BONUSTIME_MSG_PRIZE_CARDS_REVEALED:
        if (nState == STATE_SHOW_PRIZES) {
            ChangeGameState(STATE_PICK_CARD);
            if (m_bResumeAfterPlay)
                ChangeGameState(STATE_PLAY);
        }
        break;
    case BONUSTIME_MSG_PICK_FIRST_STAGE_FINISHED:
        m_bPickFirstStageFinished = true;
        if (nState == STATE_SELECTION_CARD_TEXTURES_LOADED) {
            PlayPickCardSecondStageAnimation(true);
            PlayPrizeCardHighlightAnimation(true);
        }
        break;
    case BONUSTIME_MSG_PICK_SECOND_STAGE_FINISHED:
        if (nState == STATE_SELECTION_CARD_TEXTURES_LOADED)
            ChangeGameState(STATE_SELECTED_CARD_SHOWN);
        break;
    case BONUSTIME_MSG_PICKED_CARD_PUT_BACK:
        m_bPickedCardPutBack = true;
        if (nState == STATE_SELECTED_CARD_SHOWN)
            PlayRevealAllSelectionCardsAnimation(true);
        break;
    case BONUSTIME_MSG_ALL_CARDS_REVEALED:
        if (nState == STATE_SELECTED_CARD_SHOWN)
            ChangeGameState(STATE_ALL_CARDS_SHOWN);
        break;
    case BONUSTIME_MSG_ALL_CARDS_HIDDEN:
        if (nState == STATE_GAMEROUND_COMPLETED && !m_bCardsCleared)
            StartNextRound();
        else
            m_bCardsCleared = true;
        break;
    case BONUSTIME_MSG_TITLE_ANIMATION_FINISHED:
        if (nState == STATE_IDLE || nState == STATE_PRIZE_CARD_TEXTURES_LOADED)
            PlaySelectionCardsDealAnimation(true);
        break;
    default: break;
    }
    return 0;
}

void CBonusTimePromotionGame::StartFirstPickStage()
{
    // Once a card is picked, and once per round: the idle animation's end may come at any time.
    if (m_nPickedCardIndex < 0 || m_bIdleAnimationRunning || m_bPickFirstStageStarted)
        return;
    m_bPickFirstStageStarted = true;
    PlayPickCardFirstStageAnimation(true);
}

void CBonusTimePromotionGame::StartNextRound()
{
    m_bCardsCleared = true;
    if (m_pBonusTimeStorage)
        m_pBonusTimeStorage->ClearGameRoundData();
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        UpdateSelectionCardsZOrder(-1);
    }
    ResetRoundProgress();
    ChangeGameState(STATE_IDLE);
}

void CBonusTimePromotionGame::ResetRoundProgress()
{
    m_vecLoadingTextureIndices.clear();
    m_bCardsDealt = false;
    m_bIdleAnimationRunning = false;
    m_bPickFirstStageFinished = false;
    m_bPickFirstStageStarted = false;
    m_bPickedCardPutBack = false;
    m_nPickedCardIndex = -1;
    m_bResumeAfterPlay = false;
    m_bOutcomeAskedAgain = false;
    m_nDecisionSeconds = 0;
    m_nCountdownStart = 0;
    m_nLastIdleAnimation = 0;
    m_strLastSentRestoreState.clear();
}

libzarn::IDisplayObject* CBonusTimePromotionGame::GetPickCardTimerObject() const
{
    return m_pLayoutSet ? m_pLayoutSet->pPickCardTimer : nullptr;
}

void CBonusTimePromotionGame::ArmGameTimer(int nMs, bool bRepeat)
{
    libzarn::IDisplayObject* pTimer = GetPickCardTimerObject();
    if (!pTimer)
        return;
    CKtvStageLock lock(pTimer->GetStage());
    pTimer->SetTimer(nMs, bRepeat);
}

void CBonusTimePromotionGame::LaunchPickCardTimer()
{
    if (!m_bOrientationSwitch)
        m_nCountdownStart = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    ArmGameTimer(PICK_CARD_TIMER_MS, true);
}

void CBonusTimePromotionGame::LaunchPickedCardHighlightTimer()
{
    ArmGameTimer(PICKED_CARD_HIGHLIGHT_MS, false);
}

void CBonusTimePromotionGame::LaunchAllCardsShownTimer()
{
    ArmGameTimer(ALL_CARDS_SHOWN_MS, false);
}

void CBonusTimePromotionGame::UpdatePickCardTimeLeft()
{
    const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    const int64_t nLeft = int64_t(m_nDecisionSeconds) - (nNow - m_nCountdownStart);
    const int nShown = static_cast<int>(std::clamp<int64_t>(nLeft, 0, MAX_SHOWN_SECONDS));
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        UpdatePickCardTimeLeftDigits(nShown);
        UpdateInfoPanelPickCardText(nShown);
    }
    if (nLeft < 1) {
        PickCardRandomly();
        return;
    }
    // The stored state changes once a second: sent only when it differs from the one the server holds.
    const TKtvString<char> strRestore = KtvFormatString("%s%d", RESTORE_STATE_PICK_CARD, nShown);
    if (strRestore != m_strLastSentRestoreState)
        SendSetRestoreState(strRestore.c_str());
    if (nNow - m_nLastIdleAnimation >= m_nIdleAnimationIntervalSeconds) {
        m_nLastIdleAnimation = nNow;
        PlaySelectionCardsIdleAnimation(true);
    }
}

int CBonusTimePromotionGame::GetPickableCardsCount() const
{
    Round round;
    if (!m_pGameSet || !GetCurrentRound(round))
        return 0;
    const int nCards = static_cast<int>(m_pGameSet->vecSelectionBacks.size());
    return round.maxPlayerCards > 0 ? std::min(round.maxPlayerCards, nCards) : nCards;
}

bool CBonusTimePromotionGame::HasSelectionCard(int nIndex) const
{
    return m_pGameSet && nIndex >= 0 && size_t(nIndex) < m_pGameSet->vecSelectionBacks.size();
}

void CBonusTimePromotionGame::PickCardRandomly()
{
    const int nCards = GetPickableCardsCount();
    if (nCards <= 0)
        return;
    const uint64_t nSeed = m_optRandomSeed ? *m_optRandomSeed
                                           : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::mt19937_64 engine(nSeed);
    std::uniform_int_distribution<int> distribution(0, nCards - 1);
    PickCard(distribution(engine));
}

void CBonusTimePromotionGame::PickCard(int nIndex)
{
    if (m_nPickedCardIndex >= 0 || nIndex < 0)
        return;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        ArmGameTimer(0, false);
        HideInfoPanel(true);
    }
    m_nPickedCardIndex = nIndex;
    SendPlay();
}

std::vector<int32_t> CBonusTimePromotionGame::GetPrizeCardTextureIdsToEnqueue()
{
    std::vector<int32_t> vec;
    Round round;
    if (GetCurrentRound(round))
        for (const auto& prize : round.prizes)
            if (m_setLoadedTextureIndices.count(prize.second) == 0 &&
                std::find(vec.begin(), vec.end(), prize.second) == vec.end())
                vec.push_back(prize.second);
    return vec;
}

std::vector<int32_t> CBonusTimePromotionGame::GetSelectionCardTextureIdsToEnqueue()
{
    std::vector<int32_t> vec;
    Round round;
    if (GetCurrentRound(round))
        for (int32_t nIndex : round.revealCards)
            if (m_setLoadedTextureIndices.count(nIndex) == 0 && std::find(vec.begin(), vec.end(), nIndex) == vec.end())
                vec.push_back(nIndex);
    return vec;
}

void CBonusTimePromotionGame::EnqueueCardTexturesByIds(const std::vector<int32_t>& vecIndices)
{
    if (!m_upCardTexturesLoader) {
        m_upCardTexturesLoader = std::make_unique<ktvpokerlib::CCachedAssetsLoadingHelper>();
        m_upCardTexturesLoader->SetMessageOwnerObject(GetActiveGameStageByCurrentOrientation());
    }
    m_vecLoadingTextureIndices = vecIndices;
    std::vector<std::shared_ptr<CKtvVariant>> vecDescriptors;
    EnqueueCardTextures(vecIndices, vecDescriptors);
    m_upCardTexturesLoader->SetTexturesList(std::move(vecDescriptors));
    if (!m_upCardTexturesLoader->StartEnqueueAssetsByCachedFileService()) {
        // A loader that cannot start would never answer: the round goes on with the faces it has.
        PostToGameStage(ktvpokerlib::CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE,
                        CKtvVariant(static_cast<void*>(m_upCardTexturesLoader.get())));
    }
}

void CBonusTimePromotionGame::OnCardTexturesLoaded(bool bLoaded)
{
    DestroyBonusTimeAssetsLoaderHelper();
    if (!bLoaded)
        return;
    m_setLoadedTextureIndices.insert(m_vecLoadingTextureIndices.begin(), m_vecLoadingTextureIndices.end());
    m_vecLoadingTextureIndices.clear();
    const int nState = GetCurrentGameState();
    if (nState == STATE_IDLE) {
        ChangeGameState(STATE_PRIZE_CARD_TEXTURES_LOADED);
        if (m_bCardsDealt)
            ChangeGameState(STATE_SHOW_PRIZES);
    } else if (nState == STATE_PLAY) {
        ChangeGameState(STATE_SELECTION_CARD_TEXTURES_LOADED);
    }
}

void CBonusTimePromotionGame::DestroyBonusTimeAssetsLoaderHelper()
{
    m_upCardTexturesLoader.reset();
}

} // namespace ketra_bonustime
