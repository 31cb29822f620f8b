// The mini-game base's state machine on the headless framework with the test game: the shared states' rules, the
// response time-outs, the ordered answer queue, the login refused while loading and its single box, and the
// requests the base sends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/tests/game/promo/support/CTestPromotionGame.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokertest {
namespace {

using Game = CTestPromotionGame;

// Turns JSON text into the variant the game takes; it serves for server answers and for the load
// parameters alike.
CKtvVariant Answer(const char* pszJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(pszJson, value);
    return value;
}

// Three tiers, numbered from 0, and tier 1 has no tokens. The tier selection test depends on that
// gap, and the queue test depends on the count of three differing from its second answer.
constexpr const char* LOGIN_OK =
    R"({"tags": ["login", "ok"], "payLoad": {"gameId": "testgame", "tokensAvailable": [2, 0, 1],
        "prizeTable": [[1, 2], [3], [4]]}})";
// The first tag names the request and the second its outcome; with anything but "ok" in these
// tests, the answer counts as a refusal.
constexpr const char* LOGIN_REFUSED = R"({"tags": ["login", "error"], "payLoad": {"gameId": "testgame"}})";
constexpr const char* PLAY_OK = R"({"tags": ["play", "ok"], "payLoad": {"gameId": "testgame", "tier": 0, "result": 3}})";

// Drives one test game without waiting for real timers or a server. Start-up notices, timer
// expiries and answers are handed to the game by direct calls, while the recorder listens on the
// root window for the messages the game posts itself. A test therefore checks two sides: the state
// after each call, and the posted messages or the provider's requests.
class PromotionGameStateMachineTest : public CFrameworkSuite {
protected:
    // The base set-up comes first because the root window belongs to the framework. The recorder
    // is registered before the game exists, so it can catch messages from the game's first call
    // on.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        m_strDefinition = WriteTestPromotionGameDefinition("state-machine", TestPromotionGameDefinitionText());
        m_upGame = std::make_unique<Game>(m_strDefinition);
        ktvpokerlib::SPromotionGameModuleInitData record{"testgame", 9101};
        ASSERT_TRUE(m_upGame->Initialize(m_pStage, &record));
    }
    // The game goes before its stage, since it was initialised with a pointer to that stage. The
    // queue is drained while the recorder is still registered, so messages left by one test do not
    // run into the next.
    void TearDown() override
    {
        m_upGame.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // The start-up messages handed to the game in order, as its stage's window would.
    void RunStartUp(bool bThroughLayouts)
    {
        // Tier 1 is the initial choice, which RequestsCarryTheSelectedTier later sees replaced
        // because that tier has no tokens.
        CKtvVariant params = Answer(R"({"promoGameData": {"tier": 1}, "pokerAppParams": {"language": "en_US"}})");
        ASSERT_TRUE(m_upGame->Load({}, &params));
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED})
            m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
        // With false the game stays in its loading phase with the login already sent, so a test
        // can deliver an answer or a watchdog expiry before the layout notice.
        if (bThroughLayouts)
            m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
    }
    // Hands over the expiry as the response timer would, whatever time the timer is set to and
    // whether or not it is running.
    void Timeout() { m_upGame->OnMessage(m_upGame->GetResponseTimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    std::string m_strDefinition;
    std::unique_ptr<Game> m_upGame;
};

// Tries pairs of current and requested state against ChangeGameState, which either moves the whole
// history on by one or leaves all three values alone.
TEST_F(PromotionGameStateMachineTest, SharedStatesAcceptOnlyFromTheirStates)
{
    struct SCase {
        int nCurrent;
        int nRequested;
        bool bAccepted;
    };
    // Asking for the current state again is not refused in general: 2 to 2 and 4 to 4 are
    // accepted, while 1 to 1, 8 to 8 and 12 to 12 are not. The last row asks for 40 from state 9,
    // which accepts 10 and 13, and is refused.
    const SCase aCases[] = {
        {0, 1, true},   {1, 1, false},  {5, 1, false},  {1, 2, true},  {2, 2, true},   {3, 2, false},
        {2, 3, true},   {1, 3, false},  {4, 3, false},  {2, 4, true},  {4, 4, true},   {1, 4, false},
        {5, 4, false},  {1, 5, true},   {3, 5, true},   {2, 5, false}, {4, 5, false},  {9, 5, true},
        {12, 5, true},  {6, 8, true},   {5, 8, false},  {8, 8, false}, {10, 12, true}, {6, 12, false},
        {12, 12, false}, {5, 6, true},  {3, 6, false},  {6, 7, true},  {5, 7, false},  {7, 9, true},
        {5, 9, false},  {9, 10, true},  {5, 11, false}, {9, 13, true}, {5, 13, false}, {9, 40, false},
    };
    // Loading is switched off because it holds some changes back: an accepted login, for instance,
    // does not reach idle until the layouts are made.
    m_upGame->SetLoading(false);
    for (const SCase& c : aCases) {
        // The arguments run from oldest to newest. For 0 to 1 the history 11, 12, 0 becomes 12, 0,
        // 1; for the refused 1 to 1 it stays 11, 12, 1. The markers 11 and 12 differ, so a shift
        // without a state change would show.
        m_upGame->ForceStates(11, 12, c.nCurrent);
        m_upGame->ChangeGameState(c.nRequested);
        SCOPED_TRACE(std::to_string(c.nCurrent) + " -> " + std::to_string(c.nRequested));
        if (c.bAccepted) {
            EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nRequested);
            EXPECT_EQ(m_upGame->GetPrevGameState(), c.nCurrent);
            EXPECT_EQ(m_upGame->GetPrev2GameState(), 12);
        } else {
            EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nCurrent);
            EXPECT_EQ(m_upGame->GetPrevGameState(), 12);
            EXPECT_EQ(m_upGame->GetPrev2GameState(), 11);
        }
    }
}

TEST_F(PromotionGameStateMachineTest, ResponseTimeOutsFailTheAwaitedRequestOnly)
{
    // The time-out is set before the login because sending is what arms the timer with it.
    m_upGame->SetResponseTimeoutMs(7000);
    ASSERT_TRUE(m_upGame->SendLogin());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_LOGIN_SENT);
    EXPECT_EQ(m_upGame->GetResponseTimerObject()->GetTimerSetValue(), 7000);
    // A second login while waiting shows the text again and leaves the timer as it was armed.
    m_upGame->GetResponseTimerObject()->SetTimer(0, false);
    // The timer was set to 0 by hand just before, so a login that armed it again would show 7000
    // here. The repeated call still returns true.
    ASSERT_TRUE(m_upGame->SendLogin());
    EXPECT_EQ(m_upGame->GetResponseTimerObject()->GetTimerSetValue(), 0);
    Timeout();
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_LOGIN_FAILED);

    struct SCase {
        int nState;
        int nAfter;
    };
    // The first two rows wait for an answer and fail; idle and play wait for none, so a stray
    // expiry must leave them as they are.
    for (const SCase& c : {SCase{Game::STATE_PLAY_SENT, Game::STATE_PLAY_FAILED},
                           SCase{Game::STATE_COLLECT_SENT, Game::STATE_COLLECT_FAILED},
                           SCase{Game::STATE_IDLE, Game::STATE_IDLE}, SCase{Game::STATE_PLAY, Game::STATE_PLAY}}) {
        m_upGame->ForceStates(0, 0, c.nState);
        Timeout();
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nAfter) << c.nState;
    }
}

// Goes through a real login and play instead of forcing the states, so the time-out hits a request
// that was actually sent. The late answer is well formed and would lead to STATE_PLAY if it came
// in time.
TEST_F(PromotionGameStateMachineTest, APlayAnswerAfterItsTimeOutChangesNoState)
{
    m_upGame->SetLoading(false);
    ASSERT_TRUE(m_upGame->SendLogin());
    ASSERT_EQ(m_upGame->Handle(Answer(LOGIN_OK)), 0);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
    ASSERT_TRUE(m_upGame->SendPlay());
    // No time-out was set in this test, so the timer must carry the game's own value.
    EXPECT_EQ(m_upGame->GetResponseTimerObject()->GetTimerSetValue(), m_upGame->GetServerResponseTimeoutMs());
    Timeout();
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_FAILED);
    m_upGame->Handle(Answer(PLAY_OK));
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_PLAY_FAILED);
}

TEST_F(PromotionGameStateMachineTest, AnswersTakeTheirPathByParseResult)
{
    struct SCase {
        const char* pszAnswer;
        int nState;
        int nResult;
        int nAfter;
    };
    // Results 0 and 1 are the accepted and the refused answer, and only these move the state. A
    // missing outcome tag or game id gives -1, and the unknown operation "spin" gives -2. Tier 9
    // gives 2, as the login offered only tiers 0 to 2; the game then goes on waiting in
    // STATE_PLAY_SENT.
    const SCase aCases[] = {
        {LOGIN_OK, Game::STATE_LOGIN_SENT, 0, Game::STATE_IDLE},
        {LOGIN_REFUSED, Game::STATE_LOGIN_SENT, 1, Game::STATE_LOGIN_FAILED},
        {PLAY_OK, Game::STATE_PLAY_SENT, 0, Game::STATE_PLAY},
        {R"({"tags": ["play", "busy"], "payLoad": {"gameId": "testgame"}})", Game::STATE_PLAY_SENT, 1,
         Game::STATE_PLAY_FAILED},
        {R"({"tags": ["login"], "payLoad": {"gameId": "testgame"}})", Game::STATE_LOGIN_SENT, -1, Game::STATE_LOGIN_SENT},
        {R"({"tags": ["login", "ok"], "payLoad": {}})", Game::STATE_LOGIN_SENT, -1, Game::STATE_LOGIN_SENT},
        {R"({"tags": ["spin", "ok"], "payLoad": {"gameId": "testgame"}})", Game::STATE_IDLE, -2, Game::STATE_IDLE},
        {R"({"tags": ["play", "ok"], "payLoad": {"gameId": "testgame", "tier": 9, "result": 1}})",
         Game::STATE_PLAY_SENT, 2, Game::STATE_PLAY_SENT},
    };
    m_upGame->SetLoading(false);
    for (const SCase& c : aCases) {
        // A good login before each row gives the storage its three tiers again, whatever the
        // previous row did. The state is forced afterwards because this login may change it.
        m_upGame->Handle(Answer(LOGIN_OK));
        m_upGame->ForceStates(0, 0, c.nState);
        EXPECT_EQ(m_upGame->Handle(Answer(c.pszAnswer)), c.nResult) << c.pszAnswer;
        EXPECT_EQ(m_upGame->GetCurrentGameState(), c.nAfter) << c.pszAnswer;
    }
}

TEST_F(PromotionGameStateMachineTest, QueuedAnswersAreHandledOnceInArrivalOrder)
{
    m_upGame->SetLoading(false);
    ASSERT_TRUE(m_upGame->SendLogin());
    // The call only stores the answer and posts a notice; the state work waits until the notice is
    // handled.
    m_upGame->HandlePromotionGameModuleMessage(Answer(LOGIN_OK));
    m_upGame->HandlePromotionGameModuleMessage(Answer(R"({"tags": ["login", "ok"], "payLoad": {"gameId": "testgame",
        "tokensAvailable": [5, 5], "prizeTable": [[1], [1]]}})"));
    EXPECT_EQ(m_upGame->QueuedMessages(), 2u);
    // One notice is posted per answer, yet the single delivery below empties the whole queue. The
    // notice left over then finds nothing to do, which the end of this test covers.
    EXPECT_EQ(m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE, 2).size(), 2u);
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE, CKtvVariant());
    EXPECT_EQ(m_upGame->QueuedMessages(), 0u);
    // The later answer is the one the storage keeps.
    EXPECT_EQ(m_upGame->Storage()->GetTiersCount(), 2);
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
    // An empty queue does nothing.
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE, CKtvVariant());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
}

// Follows a refusal from the loading phase to the end of the module: the box is prepared hidden,
// shown by the layout notice, and its button starts the exit.
TEST_F(PromotionGameStateMachineTest, LoginRefusedWhileLoadingShowsOneBoxAfterTheLayouts)
{
    RunStartUp(false);
    ASSERT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_LOGIN_SENT);
    m_upGame->Handle(Answer(LOGIN_REFUSED));
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_LOGIN_FAILED);
    // The box already exists at this point but must not appear over a game that is still loading.
    ASSERT_NE(m_upGame->MessageBox(), nullptr);
    EXPECT_FALSE(m_upGame->MessageBox()->GetVisible());
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
    EXPECT_FALSE(m_upGame->IsLoading());
    EXPECT_TRUE(m_upGame->MessageBox()->GetVisible());
    EXPECT_EQ(m_upGame->MessageBox()->GetButtons(), 1);
    // The end of loading must not move a failed login on to idle, as it does with an accepted one.
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_LOGIN_FAILED);
    // Its button leaves the game: exit request, then one close request.
    m_upGame->MessageBox()->OnButtonReleased(0);
    ASSERT_EQ(m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST, 1).size(), 1u);
    EXPECT_EQ(m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST, CKtvVariant()), 0);
    // Handling the exit request does not make the game ready to be destroyed; it posts a close
    // request first.
    EXPECT_FALSE(m_upGame->CanDestroy());
    EXPECT_EQ(m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_CLOSE_REQUEST, 1).size(), 1u);
    EXPECT_TRUE(DrainWindowMessages(m_pWindow));
    // Asked again after the queue has run dry, the count is still 1, so no second close request
    // followed.
    EXPECT_EQ(m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_CLOSE_REQUEST, 1).size(), 1u);
}

TEST_F(PromotionGameStateMachineTest, LoginAcceptedWhileLoadingWaitsForTheLayoutsToGoIdle)
{
    RunStartUp(false);
    m_upGame->Handle(Answer(LOGIN_OK));
    // The accepted login is parked in this state, and the layout notice completes the step to
    // idle.
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_LOGIN_RECEIVED);
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
    EXPECT_FALSE(m_upGame->MessageBox()->GetVisible());
    // The login went out before any asset, with the game id.
    const auto vecRequests = m_upGame->Provider()->Requests();
    // Guards the front() calls below, which need at least one request.
    ASSERT_FALSE(vecRequests.empty());
    EXPECT_EQ(vecRequests.front().strOperation, "login");
    EXPECT_EQ(vecRequests.front().strParams, R"({"promogameId":"testgame"})");
}

// Covers the watchdog, a second timer beside the response timer, and its two ways out: a visible
// box, or an exit request if there is no box.
TEST_F(PromotionGameStateMachineTest, LoadingThatNeverEndsEndsInTheTechnicalErrorBox)
{
    // The layouts are built but never reported complete (a game that hangs, a file never answered).
    RunStartUp(false);
    ASSERT_TRUE(m_upGame->IsLoading());
    EXPECT_EQ(m_upGame->GetLoadingWatchdogObject()->GetTimerSetValue(), Game::LOADING_WATCHDOG_MS);
    m_upGame->OnMessage(m_upGame->GetLoadingWatchdogObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_FALSE(m_upGame->IsLoading());
    ASSERT_NE(m_upGame->MessageBox(), nullptr);
    EXPECT_TRUE(m_upGame->MessageBox()->GetVisible());
    // A second expiry shows no second box and a later layout notice starts nothing.
    m_upGame->OnMessage(m_upGame->GetLoadingWatchdogObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
    // The expiry ended loading for good, so the late layout notice must not take the game into
    // play.
    EXPECT_NE(m_upGame->GetCurrentGameState(), Game::STATE_IDLE);
    // Without a message box the module leaves at once.
    m_upGame->DropMessageBox();
    // Loading is switched on again because the first expiry ended it, and an expiry outside
    // loading has no effect.
    m_upGame->SetLoading(true);
    m_upGame->OnMessage(m_upGame->GetLoadingWatchdogObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    // A count of exactly one also shows that the two earlier expiries, which had a box, posted no
    // exit request.
    EXPECT_EQ(m_spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST, 1).size(), 1u);
}

TEST_F(PromotionGameStateMachineTest, RequestsCarryTheSelectedTier)
{
    RunStartUp(true);
    m_upGame->Handle(Answer(LOGIN_OK));
    ASSERT_NE(m_upGame->GetTierSelector(), nullptr);
    // The selector takes its tiers from the storage, so the login answer has to be handled before
    // this call.
    m_upGame->GetTierSelector()->UpdateData(m_upGame->Storage());
    // The initial tier 1 has no tokens: the first offered tier after it takes over.
    EXPECT_EQ(m_upGame->GetSelectedTier(), 2);
    EXPECT_TRUE(m_upGame->SendSetRestoreState("spin2"));
    EXPECT_TRUE(m_upGame->SendSetRestoreState(""));
    EXPECT_TRUE(m_upGame->SendGameRoundFinish());
    EXPECT_FALSE(m_upGame->SendDebugForceOutcome());
    const auto vecRequests = m_upGame->Provider()->Requests();
    // The four are the login from start-up, two restore requests and the round finish; the refused
    // debug call adds none. Index 0 is therefore the login, and the checks start at 1.
    ASSERT_EQ(vecRequests.size(), 4u);
    EXPECT_EQ(vecRequests[1].strParams, R"({"promogameId":"testgame","restoreState":"spin2","tier":2})");
    // The second restore request goes out without a restoreState key, with only the game id and
    // the tier.
    EXPECT_EQ(vecRequests[2].strParams, R"({"promogameId":"testgame","tier":2})");
    EXPECT_EQ(vecRequests[3].strOperation, "finishGame");
    EXPECT_EQ(m_upGame->Storage()->GetRoundClears(), 1);
    // An unfinished round's tier wins over the selector's.
    m_upGame->Handle(Answer(R"({"tags": ["login", "ok"], "payLoad": {"gameId": "testgame", "tokensAvailable": [2, 0, 1],
        "prizeTable": [[1], [1], [1]], "brokenGame": {"tier": 1, "restoreState": "spin1"}}})"));
    // The selector itself keeps tier 2; only GetSelectedTier, which asks the unfinished round
    // first, reports 1.
    EXPECT_EQ(m_upGame->GetTierSelector()->GetActiveTier(), 2);
    EXPECT_EQ(m_upGame->GetSelectedTier(), 1);
}

// Start-up is never run here, so no layouts and no selector exist and there is no tier to send.
// The round is cleared all the same, so the clearing must not depend on the request going out.
TEST_F(PromotionGameStateMachineTest, RoundFinishWithoutTierSelectorClearsTheRoundAndSendsNothing)
{
    EXPECT_FALSE(m_upGame->SendGameRoundFinish());
    EXPECT_EQ(m_upGame->Storage()->GetRoundClears(), 1);
    EXPECT_FALSE(m_upGame->SendSetRestoreState("x"));
    EXPECT_TRUE(m_upGame->Provider()->Requests().empty());
}

// The previous state shows the path: the game enters STATE_LOGIN_SENT first and falls to failed
// within the same call, without waiting for the response timer.
TEST_F(PromotionGameStateMachineTest, ALoginTheConnectionRefusesFailsAtOnce)
{
    m_upGame->Provider()->m_bAnswer = false;
    EXPECT_FALSE(m_upGame->SendLogin());
    EXPECT_EQ(m_upGame->GetCurrentGameState(), Game::STATE_LOGIN_FAILED);
    EXPECT_EQ(m_upGame->GetPrevGameState(), Game::STATE_LOGIN_SENT);
}

} // namespace
} // namespace ktvpokertest
