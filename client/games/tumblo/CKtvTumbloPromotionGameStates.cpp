// The flip game's round: Idle with its boxes, the play and cash-out requests and answers, the dealing of the four
// streets with their restore states, the showdown, SubIdle, the main prize, the round's finish with its own tier,
// and the restore of an unfinished round.
#include "client/games/tumblo/CKtvTumbloMainPrizeWinAniCtrl.h"
#include "client/games/tumblo/CKtvTumbloPlayerContainer.h"
#include "client/games/tumblo/CKtvTumbloPrizeWinConfirmationPopup.h"
#include "client/games/tumblo/CKtvTumbloPromotionGame.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameBackgroundCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/text/KtvStringUtils.h"

namespace ketra_tumblo {

using namespace ktvpokerlib;

namespace {

// Built once, on the first call, and handed out by reference from then on. Normal and restored
// pre-flop deals share it, so both use the same seats in the same order.
const std::vector<TKtvString<char>>& SeatOrder()
{
    static const std::vector<TKtvString<char>> s_vecSeats = {"0", "1"};
    return s_vecSeats;
}

// A null button is skipped, so callers need not know whether the layout has it.
void ShowButton(libzarn::IDisplayObject* pButton, bool bShow)
{
    if (pButton)
        pButton->SetVisible(bShow);
}

} // namespace

// The common start of the play, cash-out and finish requests. The variant must be made a map
// before anything is added; the callers then add the tier.
CKtvVariant CKtvTumbloPromotionGame::RoundRequest() const
{
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    params.AddToMap("promogameId", CKtvVariant(m_strPromotionGameId));
    return params;
}

// Stays true until EndBrokenGameState clears the storage's broken state. A true result also proves
// that the storage exists, and callers use m_pStorage on the strength of that.
bool CKtvTumbloPromotionGame::IsRestoring() const
{
    return m_pStorage && m_pStorage->IsBrokenGame();
}

// The timer's message comes back through OnMessage to OnStepTimer, which chooses the next step
// from the state at that moment. Nothing about the step is kept with the timer.
void CKtvTumbloPromotionGame::ArmStepTimer(int nMs)
{
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(nMs, false);
}

// Enters STATE_PLAY_SENT first and calls the provider second. The answer's state is accepted only
// from STATE_PLAY_SENT, so an answer that came during the call would otherwise be refused.
bool CKtvTumbloPromotionGame::SendPlay()
{
    const int nState = GetCurrentGameState();
    if (!m_pDataLogicProvider || !m_spTierSelector || (nState != STATE_IDLE && nState != eTumbloStateSubIdle))
        return false;
    CKtvVariant params = RoundRequest();
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    // The request already carries the pre-flop restore state, so a round broken off before its
    // first cards resumes with their deal.
    params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(RESTORE_STATE_PREFLOP)));
    ChangeGameState(STATE_PLAY_SENT);
    // The state is read back to learn whether the change was accepted; if it was not, no request
    // goes out.
    if (GetCurrentGameState() != STATE_PLAY_SENT)
        return false;
    const bool bSent = m_pDataLogicProvider->Play(params);
    if (!bSent)
        ChangeGameState(STATE_PLAY_FAILED);
    return bSent;
}

bool CKtvTumbloPromotionGame::SendCollect()
{
    // Only from Idle or SubIdle: a second confirmation after the state moved on never collects twice.
    const int nState = GetCurrentGameState();
    if (!m_pDataLogicProvider || !m_spTierSelector || (nState != STATE_IDLE && nState != eTumbloStateSubIdle))
        return false;
    CKtvVariant params = RoundRequest();
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    // As with a play, the state changes before the request leaves. This also hides both buttons,
    // so no further press can start another request meanwhile.
    ChangeGameState(STATE_COLLECT_SENT);
    if (GetCurrentGameState() != STATE_COLLECT_SENT)
        return false;
    const bool bSent = m_pDataLogicProvider->Collect(params);
    if (!bSent)
        ChangeGameState(STATE_COLLECT_FAILED);
    return bSent;
}

// Clears the round's data even when the provider or the tier selector is missing; the false result
// then says only that no request was sent.
bool CKtvTumbloPromotionGame::SendGameRoundFinish()
{
    // The round's tier is read before its data are cleared: afterwards the selector's tier would stand in for it.
    const int nTier = GetSelectedTier();
    if (m_pDataStorage) {
        CKtvStageLock lock(GetStorageReadersStage());
        m_pDataStorage->ClearGameRoundData();
    }
    if (!m_pDataLogicProvider || !m_spTierSelector)
        return false;
    CKtvVariant params = RoundRequest();
    params.AddToMap("tier", CKtvVariant(nTier));
    return m_pDataLogicProvider->GameRoundFinish(params);
}

// Sends each state of the round to its handler, which returns true to accept it. While a handler
// runs, m_nCurrentGameState still holds the state being left, so the tests at the top of the
// handlers are tests of the previous state. PLAY_SENT, for instance, looks for Idle or SubIdle
// there. A state with no case is refused.
bool CKtvTumbloPromotionGame::ChangeGameStateUnhandled(int nState)
{
    switch (nState) {
    case STATE_PLAY_SENT: return ChangeGamePromoStatePlaySent();
    case STATE_PLAY_RECEIVED: return ChangeGamePromoStatePlayReceived();
    case STATE_PLAY: return ChangeGamePromoStatePlay();
    case STATE_COLLECT_SENT: return ChangeGamePromoStateCollectSent();
    case STATE_COLLECT_RECEIVED: return ChangeGamePromoStateCollectReceived();
    case eTumbloStateSubIdle: return ChangeGamePromoStateSubIdle();
    case eTumbloStatePreFlopCards: return ChangeGamePromoStatePreFlopCards();
    case eTumbloStateFlopCards: return ChangeGamePromoStateFlopCards();
    case eTumbloStateFlopCardsCompleted: return ChangeGamePromoStateFlopCardsCompleted();
    case eTumbloStateTurnCard: return ChangeGamePromoStateTurnCard();
    case eTumbloStateTurnCardCompleted: return ChangeGamePromoStateTurnCardCompleted();
    case eTumbloStateRiverCard: return ChangeGamePromoStateRiverCard();
    case eTumbloStateRiverCardCompleted: return ChangeGamePromoStateRiverCardCompleted();
    case eTumbloStateShowdown: return ChangeGamePromoStateShowdown();
    case eTumbloStateShowdownMainPrize: return ChangeGamePromoStateShowdownMainPrize();
    default: return false;
    }
}

// The prize display is refreshed only once the base has accepted the login.
bool CKtvTumbloPromotionGame::ChangeGameStateLoginReceived()
{
    if (!Base::ChangeGameStateLoginReceived())
        return false;
    RefreshPrizeDisplay();
    return true;
}

// Only a stored boolean true hides the popup. With no settings table, no entry or a value of
// another type the answer is false and the popup appears.
bool CKtvTumbloPromotionGame::ReadHideInfoPopupSetting() const
{
    if (!m_pUserSettings)
        return false;
    CKtvVariant value;
    return m_pUserSettings->GetValue(SETTINGS_KEY_HIDE_GAMEINFOPOPUP, value) &&
           value.GetType() == CKtvVariant::Type::BOOL && value.AsBool();
}

// Sets up both seats, the background and an empty table for a round that has not begun.
void CKtvTumbloPromotionGame::ShowIdleSeats(bool bRestoring)
{
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    if (m_spBackground)
        m_spBackground->SetBackground(GetSelectedTier(), 0, false);
    // The manual value counts here, so a tier just picked in the selector shows its own avatars.
    // The 0 is a filler for a missing storage and is not used, as both seat blocks test the
    // storage too.
    const int nTier = m_pStorage ? m_pStorage->GetGameRoundTierWithManualValue() : 0;
    if (m_spPlayerSeat && m_pStorage) {
        m_spPlayerSeat->Show(true);
        m_spPlayerSeat->SetAvatarId(m_pStorage->GetPlayerAvatarId(nTier));
        m_spPlayerSeat->SetPlayerAlias(m_pStorage->GetPlayerNickname());
        // STREET_NONE takes away what the last round's hand had put on the seat.
        ShowPlayerContainerHandStageSpecificData(m_spPlayerSeat.get(), STREET_NONE, false);
    }
    if (m_spHouseSeat && m_pStorage) {
        m_spHouseSeat->Show(true);
        m_spHouseSeat->SetAvatarId(m_pStorage->GetDealerAvatarId(nTier));
        m_spHouseSeat->SetPlayerAlias(m_pStorage->GetDealerNickname());
        ShowPlayerContainerHandStageSpecificData(m_spHouseSeat.get(), STREET_NONE, true);
    }
    if (m_spCardDeck) {
        m_spCardDeck->ClearHighlightTableWinCards();
        m_spCardDeck->ClearTableCards(!bRestoring);
    }
}

// Returns false when Idle must not go on because no tier can be played. Without a tier selector
// there is nothing to check, and the answer is true.
bool CKtvTumbloPromotionGame::ShowIdleControls(bool bRestoring)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (!m_spTierSelector)
        return true;
    m_spTierSelector->UpdateData(m_pDataStorage.get());
    // An active tier below 0 after the update means no tokens are left. A round being restored
    // passes all the same, because it has already been started and needs no new token.
    if (m_spTierSelector->GetActiveTier() < 0 && !bRestoring) {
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
    // During a restore the selector is shown but stays disabled: the unfinished round fixes the
    // tier.
    m_spTierSelector->Enable(!bRestoring);
    m_spTierSelector->Show(true);
    if (m_spInfobar)
        m_spInfobar->Show(true);
    return true;
}

// Has two ways out. A normal Idle shows the flip button and the prizes and returns true. An
// unfinished round is announced instead, and the false result leaves the previous state in place.
bool CKtvTumbloPromotionGame::ChangeGameStateIdle()
{
    if (!Base::ChangeGameStateIdle())
        return false;
    const bool bRestoring = IsRestoring();
    ShowIdleSeats(bRestoring);
    if (!ShowIdleControls(bRestoring))
        return false;
    if (bRestoring) {
        ClearInfobar();
        // The storage needs no test of its own, since bRestoring is true only when it exists.
        if (m_spBackground && m_pStorage->GetWonPrizePosition() > 0) {
            const bool bSubIdle = m_pStorage->GetBrokenGameState() == RESTORE_STATE_SUBIDLE;
            CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
            // Gets the picture ready while the box is still open. With position 3, a round stopped
            // in SubIdle prepares 3 and one stopped in mid-deal prepares 2. The position is above
            // 0 here, so the result cannot be negative.
            m_spBackground->PrepareBackgroundReplacement(m_pStorage->GetBrokenGameTier(),
                                                         m_pStorage->GetWonPrizePosition() - (bSubIdle ? 0 : 1));
        }
        if (m_spFullScreenMsgBox)
            m_spFullScreenMsgBox->ShowMsgBox(GetLocalizedText("message.unfinishedRound"), 1, TKtvString<char>(),
                                             [this](int nButton, const CKtvVariant& data) {
                                                 OnMsgBoxUnfinishedGameRoundResult(nButton, data);
                                             },
                                             nullptr);
        else
            HandleBrokenGameState(); // nobody could answer a box: the round goes on at once
        // The refusal matters: the state stays at STATE_LOGIN_RECEIVED, the one from which the
        // deal, showdown and SubIdle handlers accept a restored round.
        return false;
    }
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        ShowButton(m_pFlipButton, true);
        ShowButton(m_pCollectButton, false);
        ShowInfoBarTextLangId("message.status_startgameround", 0, false);
    }
    ShowPrizeDisplayAtIdle();
    // The previous state tells the first Idle after login from later ones. Only that first one
    // opens the info popup or, if the player has hidden it, the scroll hint; Idle after a round or
    // a tier change shows neither.
    if (m_nCurrentGameState == STATE_LOGIN_RECEIVED) {
        if (!ReadHideInfoPopupSetting())
            ShowGameInfoPopup(true);
        else
            ShowPrizeTableScrollHint(true);
    }
    return true;
}

// Closes all input before the request goes out: both buttons, the tier selector and the prize
// display. Then it starts the wait for the answer, which ChangeGamePromoStatePlayReceived stops.
bool CKtvTumbloPromotionGame::ChangeGamePromoStatePlaySent()
{
    const int nState = m_nCurrentGameState;
    if (nState != STATE_IDLE && nState != eTumbloStateSubIdle)
        return false;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        ShowButton(m_pFlipButton, false);
        ShowButton(m_pCollectButton, false);
        if (m_spTierSelector)
            m_spTierSelector->Enable(false);
        ClearInfobar();
    }
    ShowPrizeDisplayAtRequest(true);
    ArmResponseTimer(m_nServerResponseTimeoutMs);
    return true;
}

bool CKtvTumbloPromotionGame::ChangeGamePromoStatePlayReceived()
{
    if (m_nCurrentGameState != STATE_PLAY_SENT)
        return false;
    // Zero stops the wait that PLAY_SENT began.
    ArmResponseTimer(0);
    // The next background is prepared now, while the cards still have to be dealt; SubIdle later
    // sets the same tier and position. It is left out when nothing is won or the round has ended
    // on the server.
    if (m_spBackground && m_pStorage && m_pStorage->GetWonPrizePosition() > 0 &&
        !m_pStorage->IsGameRoundEndedOnServer()) {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        m_spBackground->PrepareBackgroundReplacement(m_pStorage->GetGameRoundTier(), m_pStorage->GetWonPrizePosition());
    }
    NotifyAppWithAvailableTokensChange();
    return true;
}

// Starts the deal after an answer, or straight after login for a round that was stopped before its
// pre-flop. The deck's notice then leads on to eTumbloStatePreFlopCards.
bool CKtvTumbloPromotionGame::ChangeGamePromoStatePlay()
{
    const int nState = m_nCurrentGameState;
    if (nState != STATE_PLAY_RECEIVED && !(nState == STATE_LOGIN_RECEIVED && IsRestoring()))
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_spCardDeck && m_pStorage) {
            // The deck is put back to its start before the deal, so no cards of the last flip
            // remain under the new ones.
            m_spCardDeck->SetupDeckInitialState();
            m_spCardDeck->DealPreFlop(m_pStorage->GetPreFlopCardsForUseInCardsDeck(), SeatOrder(), true);
        }
    }
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_spTierSelector)
        m_spTierSelector->UpdateData(m_pDataStorage.get());
    ClearInfobar();
    return true;
}

// Runs when the pre-flop cards have landed. The timer gives the player a pause to look at them,
// after which OnStepTimer deals the flop.
bool CKtvTumbloPromotionGame::ChangeGamePromoStatePreFlopCards()
{
    if (m_nCurrentGameState != STATE_PLAY)
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        ShowStreet(STREET_PREFLOP);
    }
    ArmStepTimer(m_nTableCardsDelayMs);
    // The restore state names the step still to come, not the one just done: with the pre-flop on
    // the table it is the flop.
    SendSetRestoreState(RESTORE_STATE_FLOP);
    return true;
}

// Maps a street to the storage's table cards: 0 to 2 are the flop, 3 the turn and 4 the river. A
// live deal passes true for bAnimate, a restore false. Any other street deals nothing.
void CKtvTumbloPromotionGame::DealTableCards(int nStreet, bool bAnimate)
{
    if (!m_spCardDeck || !m_pStorage)
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    const TKtvString<char> strNone;
    switch (nStreet) {
    case STREET_FLOP:
        m_spCardDeck->DealFlop({m_pStorage->GetTableCard(0), m_pStorage->GetTableCard(1), m_pStorage->GetTableCard(2)},
                               strNone, bAnimate, 0, -1, false);
        break;
    case STREET_TURN: m_spCardDeck->DealTurn(m_pStorage->GetTableCard(3), strNone, bAnimate, 0, -1, false); break;
    case STREET_RIVER: m_spCardDeck->DealRiver(m_pStorage->GetTableCard(4), strNone, bAnimate, 0, -1, false); break;
    default: break;
    }
}

// Shared start of flop, turn and river. It only begins the deal; the deck's notice ends it and
// leads to CompleteStreet.
bool CKtvTumbloPromotionGame::DealStreetAfter(int nPreviousState, int nStreet)
{
    // A restored round deals the street it stopped at straight after its login.
    const int nState = m_nCurrentGameState;
    if (nState != nPreviousState && !(nState == STATE_LOGIN_RECEIVED && IsRestoring()))
        return false;
    DealTableCards(nStreet, true);
    return true;
}

// Shared end of the three table streets. The state test refuses a notice that comes when this
// street was not being dealt, so it can neither start the timer nor move the restore state on.
bool CKtvTumbloPromotionGame::CompleteStreet(int nDealState, int nStreet, const char* pszNextRestoreState)
{
    if (m_nCurrentGameState != nDealState)
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        ShowStreet(nStreet);
    }
    // The pause before the next street begins only now that the cards lie, so the length of the
    // deal does not shorten it.
    ArmStepTimer(m_nTableCardsDelayMs);
    SendSetRestoreState(pszNextRestoreState);
    return true;
}

// The flop shows the pattern of each street: the timer in eTumbloStatePreFlopCards leads here, the
// deck's notice leads to eTumbloStateFlopCardsCompleted, and the timer started there leads to the
// turn.
bool CKtvTumbloPromotionGame::ChangeGamePromoStateFlopCards()
{
    return DealStreetAfter(eTumbloStatePreFlopCards, STREET_FLOP);
}

bool CKtvTumbloPromotionGame::ChangeGamePromoStateFlopCardsCompleted()
{
    return CompleteStreet(eTumbloStateFlopCards, STREET_FLOP, RESTORE_STATE_TURN);
}

bool CKtvTumbloPromotionGame::ChangeGamePromoStateTurnCard()
{
    return DealStreetAfter(eTumbloStateFlopCardsCompleted, STREET_TURN);
}

bool CKtvTumbloPromotionGame::ChangeGamePromoStateTurnCardCompleted()
{
    return CompleteStreet(eTumbloStateTurnCard, STREET_TURN, RESTORE_STATE_RIVER);
}

bool CKtvTumbloPromotionGame::ChangeGamePromoStateRiverCard()
{
    return DealStreetAfter(eTumbloStateTurnCardCompleted, STREET_RIVER);
}

bool CKtvTumbloPromotionGame::ChangeGamePromoStateRiverCardCompleted()
{
    // No card follows the river, so a round broken off from here resumes at the showdown with all
    // cards laid out.
    return CompleteStreet(eTumbloStateRiverCard, STREET_RIVER, RESTORE_STATE_SHOWDOWN);
}

// Shows the result for m_nShowdownDelayMs; where the round goes next is decided in OnStepTimer
// when that time is over.
bool CKtvTumbloPromotionGame::ChangeGamePromoStateShowdown()
{
    const int nState = m_nCurrentGameState;
    if (nState != eTumbloStateRiverCardCompleted && !(nState == STATE_LOGIN_RECEIVED && IsRestoring()))
        return false;
    if (m_spCardDeck && m_pStorage) {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        const TKtvString<char> strPlayer = m_pStorage->GetPlayerWinningCards();
        // An empty set of winning cards for the player means the dealer's are highlighted instead.
        m_spCardDeck->HighlightTableWinCards(strPlayer.empty() ? m_pStorage->GetDealerWinningCards() : strPlayer);
    }
    ArmStepTimer(m_nShowdownDelayMs);
    MovePrizeDisplayAtShowdown();
    // A win and a loss each have a sound. A tie has none, nor does a showdown without a storage.
    if (m_pStorage && m_pStorage->IsSubRoundWon())
        PlayGameSound("ktv_tumblo_level_up", false, 0, 1.0f, false);
    else if (m_pStorage && !m_pStorage->IsSubRoundTie())
        PlayGameSound("ktv_tumblo_loose", false, 0, 1.0f, false);
    return true;
}

// Moves the round on from the states that wait for time. A timer that fires in any other state,
// such as during a deal, is ignored.
void CKtvTumbloPromotionGame::OnStepTimer()
{
    switch (GetCurrentGameState()) {
    case eTumbloStatePreFlopCards: ChangeGameState(eTumbloStateFlopCards); break;
    case eTumbloStateFlopCardsCompleted: ChangeGameState(eTumbloStateTurnCard); break;
    case eTumbloStateTurnCardCompleted: ChangeGameState(eTumbloStateRiverCard); break;
    case eTumbloStateRiverCardCompleted: ChangeGameState(eTumbloStateShowdown); break;
    case eTumbloStateShowdown:
        // A win or a tie keeps the round alive, while a loss ends it. A missing storage is treated
        // as a loss.
        if (m_pStorage && (m_pStorage->IsSubRoundWon() || m_pStorage->IsSubRoundTie())) {
            // If neither another flip nor a cash-out is on offer, the top has been reached and the
            // main prize follows.
            if (m_pStorage->IsPlayActionAvailable() || m_pStorage->IsCashoutActionAvailable()) {
                ChangeGameState(eTumbloStateSubIdle);
            } else {
                ChangeGameState(eTumbloStateShowdownMainPrize);
                // Comes after the state change because it clears the round's data, and the main
                // prize handler still reads the tier and its prizes from the storage.
                SendGameRoundFinish();
            }
        } else {
            // After a loss the order is the other way round: the data are cleared first, so Idle
            // sets itself up without the lost round.
            SendGameRoundFinish();
            ChangeGameState(STATE_IDLE);
        }
        break;
    default: break;
    }
}

// A restored seat gets its avatar and name directly, as nothing was on show before. In a running
// round the change is animated, and only if the storage reports one for this seat.
void CKtvTumbloPromotionGame::ShowSubIdleSeat(CKtvTumbloPlayerContainer* pSeat, bool bHouse, bool bRestoring)
{
    if (!pSeat || !m_pStorage)
        return;
    // A restored round takes the tier recorded with the broken game instead of the one from the
    // selector or the running round.
    const int nTier = bRestoring ? m_pStorage->GetBrokenGameTier() : m_pStorage->GetGameRoundTierWithManualValue();
    const int nAvatar = bHouse ? m_pStorage->GetDealerAvatarId(nTier) : m_pStorage->GetPlayerAvatarId(nTier);
    const TKtvString<char> strAlias = bHouse ? m_pStorage->GetDealerNickname() : m_pStorage->GetPlayerNickname();
    if (bRestoring) {
        pSeat->SetAvatarId(nAvatar);
        pSeat->SetPlayerAlias(strAlias);
        pSeat->Show(true);
    } else if (bHouse ? m_pStorage->IsDealerDataChanged() : m_pStorage->IsPlayerDataChanged()) {
        pSeat->AnimatePlayerDataChange(nAvatar, strAlias);
    }
    ShowPlayerContainerHandStageSpecificData(pSeat, STREET_NONE, bHouse);
}

// Picks the info bar's text from the actions on offer. It uses the storage without a test, so the
// caller has to have checked it.
void CKtvTumbloPromotionGame::ShowSubIdleTexts()
{
    const bool bCashout = m_pStorage->IsCashoutActionAvailable();
    const bool bPlay = m_pStorage->IsPlayActionAvailable();
    if (bCashout && m_pStorage->IsSubRoundWon()) {
        const int nTier = m_pStorage->GetGameRoundTier();
        // At the last level the text is left out: with 5 prizes, position 4 shows it and position
        // 5 does not.
        if (m_pStorage->GetWonPrizePosition() != m_pStorage->GetPrizeTableItemsCount(nTier))
            ShowInfoBarTextLangId("message.status_levelReached", 0, false);
    } else if (bCashout) {
        ShowInfoBarText(GetLocalizedText("message.status_tie"), 0, false);
    } else if (bPlay) {
        ShowInfoBarTextLangId(m_pStorage->IsSubRoundTie() ? "message.status_tie" : "message.status_flipNext", 0,
                              false);
    }
}

// The rest between two flips, where the player may go on or collect. It follows a showdown, or the
// login if the round was stopped here.
bool CKtvTumbloPromotionGame::ChangeGamePromoStateSubIdle()
{
    const int nState = m_nCurrentGameState;
    const bool bRestoring = IsRestoring();
    if ((nState != eTumbloStateShowdown && !(nState == STATE_LOGIN_RECEIVED && bRestoring)) || !m_pStorage)
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_spCardDeck) {
            m_spCardDeck->ClearHighlightTableWinCards();
            m_spCardDeck->ClearTableCards(true);
        }
        if (m_spBackground)
            m_spBackground->SetBackground(m_pStorage->GetGameRoundTier(), m_pStorage->GetWonPrizePosition(), true);
        ShowSubIdleSeat(m_spPlayerSeat.get(), false, bRestoring);
        ShowSubIdleSeat(m_spHouseSeat.get(), true, bRestoring);
    }
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_spTierSelector)
            m_spTierSelector->UpdateData(m_pDataStorage.get());
        // Each button follows its own action, so one, both or neither may be visible.
        ShowButton(m_pFlipButton, m_pStorage->IsPlayActionAvailable());
        ShowButton(m_pCollectButton, m_pStorage->IsCashoutActionAvailable());
        ShowSubIdleTexts();
    }
    ShowPrizeDisplayAtSubIdle();
    // On a restore the stored state is already SubIdle, which is how the round got here, so it is
    // not sent again.
    if (!bRestoring)
        SendSetRestoreState(RESTORE_STATE_SUBIDLE);
    return true;
}

// Clears the table and starts the celebration. The state is left when the animation reports that
// it was closed, or when a collect answer arrives, which this state also accepts.
bool CKtvTumbloPromotionGame::ChangeGamePromoStateShowdownMainPrize()
{
    if (m_nCurrentGameState != eTumbloStateShowdown)
        return false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        ShowStreet(STREET_NONE);
        if (m_spCardDeck)
            m_spCardDeck->ClearTableCards(!IsRestoring());
    }
    if (!m_spMainPrizeAni || !m_pStorage)
        return true;
    PlayGameSound("ktv_tumblo_main_win", false, 0, 1.0f, false);
    CKtvStageLock lock(GetActiveAuxStageByCurrentOrientation());
    const TKtvString<char> strHouse = m_pStorage->GetDealerNickname();
    // The dealer's nickname is filled into the localized text, so the message names the opponent
    // just beaten.
    const TKtvString<char> strText =
        FormatStringWithTags(GetLocalizedText("message.youBeatKingOfFlips").c_str(), strHouse.c_str());
    m_spMainPrizeAni->SetTextMessage(strText);
    // Without a prize table there is no top prize: the text is shown without ticket values.
    const int nTier = m_pStorage->GetGameRoundTierWithManualValue();
    const int nCount = m_pStorage->GetPrizeTableItemsCount(nTier);
    if (nCount > 0) {
        // Items count from 0 while won positions count from 1, so with 5 prizes the top one is
        // item 4.
        const SKtvTumbloPromoGamePrizeTableRecord top = m_pStorage->GetPrizeTableItem(nTier, nCount - 1);
        m_spMainPrizeAni->SetTicketTextValues(top.strMainName, top.strRestName);
    }
    m_spMainPrizeAni->PlayMainAnimation();
    return true;
}

// Closes the same input as a play request, but keeps a text in the info bar while the player
// waits.
bool CKtvTumbloPromotionGame::ChangeGamePromoStateCollectSent()
{
    const int nState = m_nCurrentGameState;
    if (nState != STATE_IDLE && nState != eTumbloStateSubIdle)
        return false;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        ShowButton(m_pFlipButton, false);
        ShowButton(m_pCollectButton, false);
        if (m_spTierSelector)
            m_spTierSelector->Enable(false);
        ShowInfoBarTextLangId("message.status_prizecollecting", 0, false);
    }
    // False leaves the prize table where it is, since no further level is being played for.
    ShowPrizeDisplayAtRequest(false);
    ArmResponseTimer(m_nServerResponseTimeoutMs);
    return true;
}

// Shows the prize by the best means there is: the popup, else a message box, else nothing and
// straight back to Idle.
bool CKtvTumbloPromotionGame::ChangeGamePromoStateCollectReceived()
{
    const int nState = m_nCurrentGameState;
    // The main prize state is accepted as well, because a round won to the top gets here without a
    // collect request.
    if ((nState != STATE_COLLECT_SENT && nState != eTumbloStateShowdownMainPrize) || !m_pStorage)
        return false;
    ArmResponseTimer(0);
    ClearInfobar();
    // Everything shown below is copied into locals first, because the round's data may be cleared
    // before this handler ends.
    const int nTier = m_pStorage->GetGameRoundTier();
    const int nCount = m_pStorage->GetPrizeTableItemsCount(nTier);
    const int nPosition = m_pStorage->GetWonPrizePosition();
    const TKtvString<char> strMain = m_pStorage->GetCurrentPrizeMainName();
    const TKtvString<char> strRest = m_pStorage->GetCurrentPrizeRestName();
    bool bResultPending = false;
    if (m_spPrizeWinPopup) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        // The last argument is true when the position equals the number of prizes, that is, for
        // the top prize: 5 of 5 gives true, 4 of 5 false.
        m_spPrizeWinPopup->ShowPrizeData(strMain, strRest, nPosition == nCount);
    } else if (m_spFullScreenMsgBox) {
        const TKtvString<char> strText = GetLocalizedText("message.youWin") + "\n" + strMain + "\n" + strRest;
        m_spFullScreenMsgBox->ShowMsgBox(
            strText, 1, TKtvString<char>(),
            [this](int nButton, const CKtvVariant& data) { OnMsgBoxPrizeWonResult(nButton, data); }, nullptr);
    } else {
        bResultPending = true;
    }
    if (nPosition != nCount) {
        CKtvStageLock lock(GetStorageReadersStage());
        m_pStorage->ClearGameRoundData();
    }
    // Nobody can close a popup or a box: the game goes back to Idle at once rather than staying here.
    if (bResultPending)
        OnMsgBoxPrizeWonResult(0, CKtvVariant());
    // False when Idle has just been requested: accepting this state afterwards would put it over
    // Idle.
    return !bResultPending;
}

// The common end of popup, box and the case with neither. The button makes no difference, as there
// is nothing left to choose.
void CKtvTumbloPromotionGame::OnMsgBoxPrizeWonResult(int, const CKtvVariant&)
{
    ChangeGameState(STATE_IDLE);
}

// Lays the pre-flop without animation as the base for each later street. It also disables the
// prize display, as a play request does in a running round.
void CKtvTumbloPromotionGame::RestoreBrokenStatePreFlop()
{
    if (!IsRestoring())
        return;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_spCardDeck)
            m_spCardDeck->DealPreFlop(m_pStorage->GetPreFlopCardsForUseInCardsDeck(), SeatOrder(), false);
        ShowStreet(STREET_PREFLOP);
    }
    EnablePrizeDisplay(false);
}

// Puts back a finished flop. The caller must have laid the pre-flop already.
void CKtvTumbloPromotionGame::RestoreBrokenStateFlop()
{
    if (!IsRestoring())
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    ShowStreet(STREET_FLOP);
    // DealTableCards locks the same stage again, so this code depends on stage locks that can be
    // nested.
    DealTableCards(STREET_FLOP, false);
}

void CKtvTumbloPromotionGame::RestoreBrokenStateTurn()
{
    if (!IsRestoring())
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    ShowStreet(STREET_TURN);
    DealTableCards(STREET_TURN, false);
}

// Used only for a round stopped at its showdown, the one step that needs all five table cards.
void CKtvTumbloPromotionGame::RestoreBrokenStateRiver()
{
    if (!IsRestoring())
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    ShowStreet(STREET_RIVER);
    DealTableCards(STREET_RIVER, false);
}

// Continues an unfinished round: tier, background and prizes first, then the cards already dealt,
// and last the state at which it stopped.
void CKtvTumbloPromotionGame::HandleBrokenGameState()
{
    if (!IsRestoring())
        return;
    const int nTier = m_pStorage->GetBrokenGameTier();
    {
        CKtvStageLock lock(GetStorageReadersStage());
        // The manual tier is set to the broken round's, so later reads that go by the manual value
        // find the same tier.
        m_pStorage->SetManualGameRoundTier(nTier);
    }
    const TKtvString<char> strState = m_pStorage->GetBrokenGameState();
    int nLevel = m_pStorage->GetWonPrizePosition();
    // The position already counts a win the player has not yet seen. Stopped at the river with
    // position 3 and a win, the display starts at 2 and the showdown lifts it to 3. In SubIdle the
    // win has been shown, so 3 stays.
    if (m_pStorage->IsSubRoundWon() && strState != RESTORE_STATE_SUBIDLE)
        --nLevel;
    if (m_spBackground) {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        m_spBackground->SetBackground(nTier, nLevel, false);
    }
    if (m_spTierSelector) {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        m_spTierSelector->SetActiveTier(nTier, true, false);
    }
    RestorePrizeDisplay(nLevel);
    // The two arrays belong together index by index, and the index also says how many table
    // streets to lay out. A new step has to go into both at the same place.
    const char* const apszStreets[] = {RESTORE_STATE_FLOP, RESTORE_STATE_TURN, RESTORE_STATE_RIVER,
                                       RESTORE_STATE_SHOWDOWN};
    const int anStates[] = {eTumbloStateFlopCards, eTumbloStateTurnCard, eTumbloStateRiverCard, eTumbloStateShowdown};
    int nNext = STATE_IDLE;
    // Nothing is laid out beforehand for these two: STATE_PLAY deals the pre-flop itself, and
    // SubIdle clears the table.
    if (strState == RESTORE_STATE_PREFLOP)
        nNext = STATE_PLAY;
    else if (strState == RESTORE_STATE_SUBIDLE)
        nNext = eTumbloStateSubIdle;
    for (int i = 0; i < 4; ++i) {
        if (strState != apszStreets[i])
            continue;
        // The streets add up. Stopped at the turn, i is 1: pre-flop and flop are laid, and
        // eTumbloStateTurnCard deals the turn with animation. At the showdown i is 3 and all
        // streets lie.
        RestoreBrokenStatePreFlop();
        if (i >= 1)
            RestoreBrokenStateFlop();
        if (i >= 2)
            RestoreBrokenStateTurn();
        if (i >= 3)
            RestoreBrokenStateRiver();
        nNext = anStates[i];
    }
    if (nNext == STATE_IDLE) {
        // A restore state of no known step: the round is given up here, or Idle would ask about it again.
        EndBrokenGameState();
        ChangeGameState(STATE_IDLE);
        return;
    }
    // The broken state may be cleared only after this call. The handlers accept
    // STATE_LOGIN_RECEIVED as the previous state only while IsRestoring is true, so clearing first
    // would make them refuse.
    ChangeGameState(nNext);
    EndBrokenGameState();
}

// Ends the restore: from here on IsRestoring is false. The storage is not tested, so callers must
// know that it exists.
void CKtvTumbloPromotionGame::EndBrokenGameState()
{
    CKtvStageLock lock(GetStorageReadersStage());
    m_pStorage->ClearBrokenGameState();
}

} // namespace ketra_tumblo
