// The shared part of the mini-game state machine: the seven base states, the response time-out, the requests the
// base sends, the ordered queue of server answers, the failure boxes and the tokens report.

#include <algorithm>
#include <cassert>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "pokerlib/game/promo/IKtvPokerPromotionGameDataLogicProvider.h"
#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokerlib {

namespace {

// Drives the game from server answers: they are queued under m_mutexServerMessages, announced to
// the game stage by a posted message, parsed into the data storage by HandleServerMessage and
// turned into calls of ChangeGameState. That method asks one handler per state whether the step is
// allowed and, if so, shifts the three-step history kept under m_mutexState. The send methods
// build a parameter map around the game id and return whether the request went out. Failures end
// in ShowTechnicalFailure, which leads to an exit request.
CKtvVariant MapWithGameId(const TKtvString<char>& strGameId)
{
    CKtvVariant params;
    params.Reset(CKtvVariant::Type::MAP);
    params.AddToMap("promogameId", CKtvVariant(strGameId));
    return params;
}

} // namespace

// The three getters lock separately, so a state change may fall between two calls and their
// results need not belong to the same moment.
int CKtvPokerPromotionGameBase::GetPrev2GameState()
{
    std::lock_guard lock(m_mutexState);
    return m_nPrev2GameState;
}

int CKtvPokerPromotionGameBase::GetPrevGameState()
{
    std::lock_guard lock(m_mutexState);
    return m_nPrevGameState;
}

int CKtvPokerPromotionGameBase::GetCurrentGameState()
{
    std::lock_guard lock(m_mutexState);
    return m_nCurrentGameState;
}

// Runs the handler with m_mutexState held and the current state still the old one, which is how
// handlers judge where a change comes from. A handler may call this method again on the same
// thread, so the mutex has to be recursive. A refused change leaves all three states as they were.
void CKtvPokerPromotionGameBase::ChangeGameState(int nState)
{
    std::lock_guard lock(m_mutexState);
    ++m_nStateChangeDepth;
    // The outermost call starts with a clean flag, so a nested change from an earlier call cannot
    // trip the assertion below.
    if (m_nStateChangeDepth == 1)
        m_bNestedChangeAccepted = false;
    bool bAccepted = false;
    switch (nState) {
    case STATE_INIT: bAccepted = ChangeGameStateInit(); break;
    case STATE_LOGIN_SENT: bAccepted = ChangeGameStateLoginSent(); break;
    case STATE_LOGIN_RECEIVED: bAccepted = ChangeGameStateLoginReceived(); break;
    case STATE_LOGIN_FAILED: bAccepted = ChangeGameStateLoginFailed(); break;
    case STATE_IDLE: bAccepted = ChangeGameStateIdle(); break;
    case STATE_PLAY_FAILED: bAccepted = ChangeGameStatePlayFailed(); break;
    case STATE_COLLECT_FAILED: bAccepted = ChangeGameStateCollectFailed(); break;
    default: bAccepted = ChangeGameStateUnhandled(nState); break;
    }
    --m_nStateChangeDepth;
    // Returning ahead of the assertion means that a handler which refuses its own state may have
    // moved the game to another one through a nested call.
    if (!bAccepted)
        return;
    // A change accepted inside an accepting handler is overwritten by the outer one: handlers must not do that.
    assert(m_nStateChangeDepth > 0 || !m_bNestedChangeAccepted);
    if (m_nStateChangeDepth > 0)
        m_bNestedChangeAccepted = true;
    // The oldest entry is overwritten first. After INIT and then LOGIN_SENT from NONE, the history
    // reads NONE, INIT, LOGIN_SENT. Accepting the same state twice shifts it as well, so previous
    // and current can be equal.
    m_nPrev2GameState = m_nPrevGameState;
    m_nPrevGameState = m_nCurrentGameState;
    m_nCurrentGameState = nState;
}

bool CKtvPokerPromotionGameBase::ChangeGameStateInit()
{
    return m_nCurrentGameState == STATE_NONE;
}

bool CKtvPokerPromotionGameBase::ChangeGameStateLoginSent()
{
    const int nCurrent = m_nCurrentGameState;
    if (nCurrent != STATE_INIT && nCurrent != STATE_LOGIN_SENT)
        return false;
    // The time-out starts with the first attempt. A repeated login from LOGIN_SENT is accepted but
    // does not extend the wait.
    if (nCurrent == STATE_INIT)
        ArmResponseTimer(m_nServerResponseTimeoutMs);
    ShowInfoBarText(GetLocalizedText("message.loggingin"), 0, true);
    return true;
}

bool CKtvPokerPromotionGameBase::ChangeGameStateLoginReceived()
{
    // An answer that arrives after the login was given up is refused here, because the state is by
    // then LOGIN_FAILED.
    if (m_nCurrentGameState != STATE_LOGIN_SENT)
        return false;
    ArmResponseTimer(0);
    return true;
}

bool CKtvPokerPromotionGameBase::ChangeGameStateLoginFailed()
{
    const int nCurrent = m_nCurrentGameState;
    if (nCurrent != STATE_LOGIN_SENT && nCurrent != STATE_LOGIN_FAILED)
        return false;
    ArmResponseTimer(0);
    ClearInfobar();
    // While loading, the failure is recorded without a box. It surfaces later, when
    // ChangeGameStateIdle is tried from LOGIN_FAILED.
    if (!m_bLoading)
        ShowTechnicalFailure(true);
    return true;
}

// Idle is refused while the login answer is outstanding and after a failed login, where the
// failure box is shown instead. Other states may go idle.
bool CKtvPokerPromotionGameBase::ChangeGameStateIdle()
{
    const int nCurrent = m_nCurrentGameState;
    if (nCurrent == STATE_LOGIN_SENT)
        return false;
    if (nCurrent == STATE_LOGIN_FAILED) {
        ShowTechnicalFailure(false);
        return false;
    }
    return true;
}

bool CKtvPokerPromotionGameBase::ChangeGameStatePlayFailed()
{
    // A failure counts only while a play request is waiting, so a late or repeated refusal neither
    // changes the state nor opens a box.
    if (m_nCurrentGameState != STATE_PLAY_SENT)
        return false;
    ArmResponseTimer(0);
    ShowTechnicalFailure(false);
    return true;
}

bool CKtvPokerPromotionGameBase::ChangeGameStateCollectFailed()
{
    if (m_nCurrentGameState != STATE_COLLECT_SENT)
        return false;
    ArmResponseTimer(0);
    ClearInfobar();
    ShowTechnicalFailure(false);
    return true;
}

// Receives the states without a case in ChangeGameState, among them PLAY_RECEIVED, PLAY and
// COLLECT_RECEIVED, which this code itself requests. With this base version they are all refused.
bool CKtvPokerPromotionGameBase::ChangeGameStateUnhandled(int)
{
    return false;
}

void CKtvPokerPromotionGameBase::ArmResponseTimer(int nMs)
{
    if (!m_pResponseTimerObject)
        return;
    CKtvStageLock lock(m_pMainStage);
    // Negative values are passed on as 0, the value used by the handlers that end a wait.
    m_pResponseTimerObject->SetTimer(nMs > 0 ? nMs : 0, false);
}

// With a box, the exit request follows from its result; without one it is posted at once, so the
// player is not left in a failed game. With bCheckVisible set, a box already on screen is left as
// it is.
void CKtvPokerPromotionGameBase::ShowTechnicalFailure(bool bCheckVisible)
{
    const std::shared_ptr<CKtvFullScreenMsgBox> spBox = m_spFullScreenMsgBox;
    if (!spBox) {
        PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST, CKtvVariant());
        return;
    }
    if (bCheckVisible && spBox->GetVisible())
        return;
    spBox->ShowMsgBox(GetLocalizedText("message.error.technical"), 1, TKtvString<char>(),
                      [this](int nResult, const CKtvVariant& data) { OnMsgBoxLoginFailedResult(nResult, data); },
                      nullptr);
}

bool CKtvPokerPromotionGameBase::SendLogin()
{
    if (!m_pDataLogicProvider)
        return false;
    CKtvVariant params = MapWithGameId(m_strPromotionGameId);
    AddMoreLoginParams(params);
    // The state changes before the request goes out, so that even an immediate answer finds
    // LOGIN_SENT; from another state LOGIN_RECEIVED would be refused.
    ChangeGameState(STATE_LOGIN_SENT);
    const bool bSent = m_pDataLogicProvider->Login(params);
    if (!bSent)
        ChangeGameState(STATE_LOGIN_FAILED);
    return bSent;
}

// Adds nothing in the base. The map already holds the game id when it arrives here and goes to the
// provider afterwards.
void CKtvPokerPromotionGameBase::AddMoreLoginParams(CKtvVariant&) {}

bool CKtvPokerPromotionGameBase::SendSetRestoreState(const char* pszRestoreState)
{
    if (!m_pDataLogicProvider || !m_spTierSelector)
        return false;
    CKtvVariant params = MapWithGameId(m_strPromotionGameId);
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    // A null or empty state leaves the key out; the request is still sent with the game id and the
    // tier.
    if (pszRestoreState && *pszRestoreState)
        params.AddToMap("restoreState", CKtvVariant(TKtvString<char>(pszRestoreState)));
    return m_pDataLogicProvider->SetRestoreState(params);
}

bool CKtvPokerPromotionGameBase::SendGameRoundFinish()
{
    // The stored round is cleared first and regardless of whether the request can be sent. The
    // lock keeps readers of the storage away meanwhile.
    if (m_pDataStorage) {
        CKtvStageLock lock(GetStorageReadersStage());
        m_pDataStorage->ClearGameRoundData();
    }
    if (!m_pDataLogicProvider || !m_spTierSelector)
        return false;
    CKtvVariant params = MapWithGameId(m_strPromotionGameId);
    params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
    return m_pDataLogicProvider->GameRoundFinish(params);
}

bool CKtvPokerPromotionGameBase::SendDebugForceOutcome()
{
#ifdef KTV_PROMO_DEBUG
    if (m_vecForcedOutcomes.empty() || !m_pDataLogicProvider)
        return false;
    CKtvVariant outcomes;
    outcomes.Reset(CKtvVariant::Type::VECTOR);
    // Null entries are skipped, so the vector sent can be shorter than the list.
    for (const auto& spOutcome : m_vecForcedOutcomes)
        if (spOutcome)
            outcomes.AsVector().push_back(spOutcome);
    CKtvVariant action;
    action.Reset(CKtvVariant::Type::MAP);
    action.AddToMap("action", CKtvVariant(TKtvString<char>("addForcedOutcome")));
    action.AddToMap("forcedOutcomes", outcomes);
    CKtvVariant params = MapWithGameId(m_strPromotionGameId);
    params.AddToMap("action", action);
    return m_pDataLogicProvider->Custom(params);
#else
    // The forced outcomes are a test channel of debug builds only.
    return false;
#endif
}

// The tier of a stored round wins over the selector: with 2 stored and 0 selected the result is 2.
// A negative stored tier yields the selector's choice, or itself if there is no selector.
int CKtvPokerPromotionGameBase::GetSelectedTier()
{
    const int nTier = m_pDataStorage ? m_pDataStorage->GetGameRoundTier() : -1;
    if (nTier < 0 && m_spTierSelector)
        return m_spTierSelector->GetActiveTier();
    return nTier;
}

void CKtvPokerPromotionGameBase::HandlePromotionGameModuleMessage(const CKtvVariant& message)
{
    if (m_bClosing)
        return;
    {
        std::lock_guard lock(m_mutexServerMessages);
        CKtvVariant copy;
        copy.CopyFrom(message);
        m_vecServerMessages.push_back(std::move(copy));
    }
    // Posted after the mutex is released and without data, as the message waits in the queue. One
    // turn may empty the queue for several posts; the later ones then find nothing to do.
    PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE, CKtvVariant());
}

void CKtvPokerPromotionGameBase::HandleServerMessagesQueue()
{
    // What is queued is taken in one go and handled in order with the mutex released; answers queued meanwhile
    // follow in the next turn, so every answer is handled once and in arrival order.
    // The emptied buffer goes back to the queue, so that answers in steady state allocate no queue storage.
    std::vector<CKtvVariant> vecTaken;
    for (;;) {
        {
            std::lock_guard lock(m_mutexServerMessages);
            if (m_vecServerMessages.empty()) {
                // Reached with vecTaken already cleared, so the swap returns bare storage, and
                // just when it is larger than what the queue holds. If C arrives while A and B are
                // handled, the second pass takes C and the third ends here.
                if (m_vecServerMessages.capacity() < vecTaken.capacity())
                    m_vecServerMessages.swap(vecTaken);
                return;
            }
            vecTaken.swap(m_vecServerMessages);
        }
        for (const CKtvVariant& message : vecTaken) {
            // Closing can begin while an answer is handled; the rest of the batch is then dropped.
            if (m_bClosing)
                return;
            HandleServerMessage(message);
        }
        vecTaken.clear();
    }
}

// Returns the parse result, -2 without a storage, or 3 for a parsed command that is none of login,
// play and cashout.
int CKtvPokerPromotionGameBase::HandleServerMessage(const CKtvVariant& message)
{
    if (!m_pDataStorage)
        return -2;
    int nResult = 0;
    {
        // A login answer rebuilds the prize tables a list may be binding from at this moment.
        CKtvStageLock lock(GetStorageReadersStage());
        nResult = m_pDataStorage->Parse(message);
    }
    // The command is asked for after parsing, since the storage answers for the message it has
    // just read. A refusal becomes the failure state of that command; other results apart from
    // PARSE_OK go back without a state change.
    if (nResult == IKtvPokerTokensTiersPromotionGameDataStorage::PARSE_REFUSED) {
        if (m_pDataStorage->IsLoginCommand())
            ChangeGameState(STATE_LOGIN_FAILED);
        else if (m_pDataStorage->IsPlayCommand())
            ChangeGameState(STATE_PLAY_FAILED);
        else if (m_pDataStorage->IsCashoutCommand())
            ChangeGameState(STATE_COLLECT_FAILED);
        return nResult;
    }
    if (nResult != IKtvPokerTokensTiersPromotionGameDataStorage::PARSE_OK)
        return nResult;
    if (m_pDataStorage->IsLoginCommand()) {
        // Two steps are needed because idle is refused straight from LOGIN_SENT. During loading
        // the game stops at LOGIN_RECEIVED.
        ChangeGameState(STATE_LOGIN_RECEIVED);
        if (!m_bLoading)
            ChangeGameState(STATE_IDLE);
    } else if (m_pDataStorage->IsPlayCommand()) {
        HandleParsedServerMessagePlayCommand();
    } else if (m_pDataStorage->IsCashoutCommand()) {
        ChangeGameState(STATE_COLLECT_RECEIVED);
    } else {
        return 3;
    }
    return nResult;
}

// PLAY is requested whether or not PLAY_RECEIVED was accepted, so its handler has to check the
// current state itself.
void CKtvPokerPromotionGameBase::HandleParsedServerMessagePlayCommand()
{
    ChangeGameState(STATE_PLAY_RECEIVED);
    ChangeGameState(STATE_PLAY);
}

// The button is ignored: however the box ends, the game exits.
void CKtvPokerPromotionGameBase::OnMsgBoxLoginFailedResult(int, const CKtvVariant&)
{
    PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST, CKtvVariant());
}

void CKtvPokerPromotionGameBase::OnMsgBoxNoMoreAvailableTokensResult(int, const CKtvVariant&)
{
    PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST, CKtvVariant());
}

// Button 0 resumes the round; any other result does nothing.
void CKtvPokerPromotionGameBase::OnMsgBoxUnfinishedGameRoundResult(int nButton, const CKtvVariant&)
{
    if (nButton == 0)
        HandleBrokenGameState();
}

void CKtvPokerPromotionGameBase::OnMsgBoxCollectConfirmResult(int nButton, const CKtvVariant&)
{
    if (nButton == 0)
        SendCollect();
}

void CKtvPokerPromotionGameBase::OnMsgBoxGameExitConfirmResult(int nButton, const CKtvVariant&)
{
    // A confirmed exit posts the close request, not the exit request that the failure boxes use.
    if (nButton == 0)
        PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_CLOSE_REQUEST, CKtvVariant());
}

// Reports one count per tier, with the position in the vector as the tier number: counts of 5, 0
// and 2 are sent as [5, 0, 2]. Without a storage, or with a negative tier count, the vector is
// empty but the report still goes out.
void CKtvPokerPromotionGameBase::NotifyAppWithAvailableTokensChange()
{
    CKtvVariant tokens;
    tokens.Reset(CKtvVariant::Type::VECTOR);
    const int nTiers = m_pDataStorage ? std::max(0, m_pDataStorage->GetTiersCount()) : 0;
    for (int t = 0; t < nTiers; ++t)
        tokens.AsVector().push_back(std::make_shared<CKtvVariant>(m_pDataStorage->GetAvailableTokensCount(t)));
    CKtvVariant data;
    data.Reset(CKtvVariant::Type::MAP);
    data.AddToMap("tokensAvailable", std::move(tokens));
    CKtvVariant report;
    report.Reset(CKtvVariant::Type::MAP);
    report.AddToMap("gameId", CKtvVariant(m_strPromotionGameId));
    report.AddToMap("data", std::move(data));
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_PROMO_GAME_TOKENS_CHANGED, report);
}

} // namespace ktvpokerlib
