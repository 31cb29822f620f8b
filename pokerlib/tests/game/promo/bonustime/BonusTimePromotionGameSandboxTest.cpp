// The pick-a-card game launched by the real promotion games manager in a window of its own, against the sandbox
// (player 1's own session): the login carries the launch's token, the round deals and counts down, a click sends
// one "play" with the picked card, the service's outcome is revealed with the win text, and one "finishGame" ends
// the round, after which the close button shows. The end messages of the animations are posted to the game's stage
// as its tweens would post them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/game/promo/bonustime/BonusTimeGameMessageIds.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/game/promo/support/CTestBonusTimeGame.h"
#include "pokerlib/tests/game/promo/support/TestBonusTimeGameDefinition.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using namespace std::chrono_literals;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

namespace bt = ketra_bonustime;
using Game = ketra_bonustime::CBonusTimePromotionGame;

// The pointer is tested before it is dereferenced, since a message of another kind may carry no
// record. The id alone is not enough: the flag in the record tells promotion-game answers from
// other messages received under the same id.
bool IsPickCardAnswer(const Message& message)
{
    const auto& spRecord = message.payload.AsVariantPtr();
    return message.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && spRecord &&
           ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*spRecord, "promogameMsg"));
}

class BonusTimePromotionGameSandboxTest : public ::testing::Test {
protected:
    // The order counts: the session must be logged in before its resource and address can go into
    // the answer rules, and the rules must stand before a launch sends its login. A failed ASSERT
    // here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        libzarn::CDisplayObjectsCreator* pCreator = nullptr;
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        ASSERT_TRUE(ktvpokertest::CTestBonusTimeGame::CreateTestTexts());
        // Carries the session's resource, as the definition's name below does, so that sessions
        // with different resources keep their rules and files apart.
        m_strOwner = "pick-card-" + m_upSession->Resource();
        const std::string strFrom = m_upSession->MasterJid();
        // Two prepared answers. The login deals round S1 with five cards and three prizes; the
        // play answers target 2, the card the test clicks, with winPrizeIndex 1, which is the
        // prize [11,2].
        m_upSession->m_control.AddGameRules(
            R"([{"owner":")" + m_strOwner + R"(","from":")" + strFrom +
            R"(","to":"promogame","action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{)"
            R"("gameId":"bonustime","token":"S1","timeDecision":0,"maxPlayerCards":5,)"
            R"("prizes":[[10,1],[11,2],[12,3]]}}}]},)"
            R"({"owner":")" + m_strOwner + R"(","from":")" + strFrom +
            R"(","to":"promogame","action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{)"
            R"("gameId":"bonustime","target":2,"winPrizeIndex":1,"result":"win","revealCards":[4,5,6,7,8]}}}]}])");
        const std::string strPath = ktvpokertest::WriteTestPromotionGameDefinition(
            "pick-card-sandbox-" + m_upSession->Resource(), ktvpokertest::TestBonusTimeGameDefinitionText());
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        // The lambda builds the game when the manager asks for it and keeps a weak pointer, so the
        // test can look at the game without prolonging its life. It captures this, so it must not
        // be called once the fixture is gone.
        ASSERT_EQ(m_manager.RegisterPromotionGameModule("bonustime", m_strModule, [this, strPath] {
            auto spGame = std::make_shared<ktvpokertest::CTestBonusTimeGame>(&m_item, strPath);
            m_wpGame = spGame;
            return std::static_pointer_cast<libzarn::IGameModule>(spGame);
        }), 0);
    }
    // The service goes first, while the session its games talk through still exists. The answer
    // rules must be removed before the session is reset, because the control object that removes
    // them belongs to it. The null checks cover a SetUp that stopped early.
    void TearDown() override
    {
        m_manager.DestroyService();
        if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
            pModules->UnregisterGameModule(m_strModule);
        if (m_upSession)
            m_upSession->m_control.RemoveGameRules(m_strOwner);
        m_upSession.reset();
        ktvpokertest::CTestBonusTimeGame::RemoveTestTexts();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Hands the promotion-game answers the session received to the manager, as the poker manager does, until the
    // condition holds or the time is up.
    bool RouteAnswersUntil(const std::function<bool(ktvpokertest::CTestBonusTimeGame&)>& fnDone,
                           std::chrono::seconds timeout = 30s)
    {
        // Measured on the steady clock, so a change of the system time cannot stretch or cut the
        // wait.
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < tpEnd) {
            const auto vecMessages = m_upSession->m_spRecorder->WaitUntil([](const Message&) { return true; }, 100ms);
            // Each turn walks the recorded messages again from the start, so the count begins anew
            // and answers up to m_nRouted are skipped. With two already routed, answers 0 and 1
            // are passed over and answer 2 is handed on, which gives the manager each answer once.
            size_t nSeen = 0;
            for (const Message& message : vecMessages) {
                if (!IsPickCardAnswer(message))
                    continue;
                if (nSeen++ >= m_nRouted) {
                    m_manager.OnMessage(nullptr, message.id, message.payload);
                    ++m_nRouted;
                }
            }
            // Locked anew in each turn, as the game may not have been created yet or may be gone.
            // The condition is checked even when no new answer came, because posted animation ends
            // change the state too.
            const auto spGame = m_wpGame.lock();
            if (spGame && fnDone(*spGame))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    bool WaitForState(int nState)
    {
        // The state is sampled between waits and not observed continuously, so this suits states
        // the game rests in until the test's next step; one passed through quickly could be
        // missed.
        return RouteAnswersUntil([nState](ktvpokertest::CTestBonusTimeGame& game) {
            return game.GetCurrentGameState() == nState;
        });
    }
    // Moves the game's timers on by the time: their tick goes out through the window.
    void AdvanceTimers(long long llMs)
    {
        // Holds the timer's stage while clock and timer change, so the window cannot update them
        // halfway. The clock moves first, because the frame update must already see the new time.
        ktvpokerlib::CKtvStageLock lock(m_pTimer ? m_pTimer->GetStage() : nullptr);
        m_spClock->AdvanceMs(llMs);
        if (m_pTimer)
            m_pTimer->UpdateFrame(16);
    }
    // Posts an animation's end to the game's stage, as the definition's tween would.
    void PostEnd(int nMessageId)
    {
        // A failed ASSERT leaves just this helper; the test body goes on after it.
        const auto spGame = m_wpGame.lock();
        ASSERT_NE(spGame, nullptr);
        spGame->Stage()->PostFrameworkMessage(nMessageId, CKtvVariant());
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    ktvpokerlib::CKtvPokerPromotionGamesManager m_manager;
    TKtvString<char> m_strModule = "promoBonusTimeSandbox";
    ktvpokertest::CFakeBonusTimeItem m_item;
    std::weak_ptr<ktvpokertest::CTestBonusTimeGame> m_wpGame;
    // How many promotion-game answers have been handed to the manager so far; kept across calls so
    // that a later wait does not deliver them twice.
    size_t m_nRouted = 0;
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    // Null until the test reaches the countdown and finds the timer in the layout. Until then
    // AdvanceTimers moves the clock alone.
    libzarn::CDisplayObject* m_pTimer = nullptr;
};

// Alternates between two kinds of waiting: requests are looked up at the sandbox, which proves
// they arrived there, and states are awaited while answers are routed. Animation ends are posted
// once the state that expects them is reached.
TEST_F(BonusTimePromotionGameSandboxTest, ARoundFromTheTitleToTheWinAndOneFinish)
{
    const std::string strFrom = m_upSession->MasterJid();
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"token": "S1"}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame("bonustime", params), ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    const auto vecLogins = m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "login"}}, 1, 20s);
    ASSERT_EQ(vecLogins.size(), 1u);
    EXPECT_NE(vecLogins[0].body.find(R"("token":"S1")"), std::string::npos) << vecLogins[0].body;
    // Both conditions are needed: the textures of the prize cards can be in place while the game
    // still counts as loading, and the title's end should reach a game that is ready for it.
    ASSERT_TRUE(RouteAnswersUntil([](ktvpokertest::CTestBonusTimeGame& game) {
        return game.GetCurrentGameState() == Game::STATE_PRIZE_CARD_TEXTURES_LOADED && !game.IsLoading();
    }));
    PostEnd(bt::BONUSTIME_MSG_TITLE_ANIMATION_FINISHED);
    PostEnd(bt::BONUSTIME_MSG_SELECTION_CARDS_DEALT);
    ASSERT_TRUE(WaitForState(Game::STATE_SHOW_PRIZES));
    PostEnd(bt::BONUSTIME_MSG_PRIZE_CARDS_REVEALED);
    ASSERT_TRUE(WaitForState(Game::STATE_PICK_CARD));
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    libzarn::IDisplayObject* pCard = nullptr;
    {
        // The game runs in its window while the test reads its objects, so the stage is locked for
        // each look. The lock is released before the next wait, or the window could not go on.
        ktvpokerlib::CKtvStageLock lock(spGame->Stage());
        pCard = spGame->GetGameStageSet()->vecSelectionBacks[2].pImage;
    }
    {
        // The countdown runs on a clock of the test's from its next start: one tick stores the restore state.
        ktvpokerlib::CKtvStageLock lock(spGame->GetLayoutStage());
        m_pTimer = dynamic_cast<libzarn::CDisplayObject*>(spGame->GetLayoutStageSet()->pPickCardTimer);
        ASSERT_NE(m_pTimer, nullptr);
        // The clock must be swapped before the timer is set again, so that the new period is
        // measured on the manual clock. From here the countdown ticks when AdvanceTimers moves it.
        m_pTimer->SetClock(m_spClock);
        m_pTimer->SetTimer(Game::PICK_CARD_TIMER_MS, true);
    }
    AdvanceTimers(Game::PICK_CARD_TIMER_MS);
    const auto vecRestores = m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "setRestoreState"}}, 1, 20s);
    // At least one, not exactly one: ticks on the real clock before the swap may have stored a
    // state already. For the same reason the seconds after "pick_card" are left open below.
    ASSERT_GE(vecRestores.size(), 1u);
    EXPECT_NE(vecRestores[0].body.find(R"("restoreState":"pick_card)"), std::string::npos) << vecRestores[0].body;
    // Posted rather than called, so the click is handled by the window like a real one. The card
    // is number 2 of the selection backs, hence the target 2 expected in the request.
    pCard->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    const auto vecPlays = m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "play"}}, 1, 20s);
    ASSERT_EQ(vecPlays.size(), 1u);
    EXPECT_NE(vecPlays[0].body.find(R"("target":2)"), std::string::npos) << vecPlays[0].body;
    EXPECT_NE(vecPlays[0].body.find(R"("token":"S1")"), std::string::npos) << vecPlays[0].body;
    ASSERT_TRUE(WaitForState(Game::STATE_SELECTION_CARD_TEXTURES_LOADED));
    PostEnd(bt::BONUSTIME_MSG_PICK_FIRST_STAGE_FINISHED);
    PostEnd(bt::BONUSTIME_MSG_PICK_SECOND_STAGE_FINISHED);
    ASSERT_TRUE(WaitForState(Game::STATE_SELECTED_CARD_SHOWN));
    {
        ktvpokerlib::CKtvStageLock lock(spGame->GetLayoutStage());
        // The text belongs to the prize at winPrizeIndex 1 of the prepared play answer.
        EXPECT_EQ(std::string(spGame->GetLayoutStageSet()->pWinDescription->GetText()), "You win a gold bar!");
    }
    // The waits after the reveal run on the same timer object as the countdown, which is why
    // moving m_pTimer is enough here and for the wait after all cards are shown.
    AdvanceTimers(Game::PICKED_CARD_HIGHLIGHT_MS);
    PostEnd(bt::BONUSTIME_MSG_PICKED_CARD_PUT_BACK);
    PostEnd(bt::BONUSTIME_MSG_ALL_CARDS_REVEALED);
    ASSERT_TRUE(WaitForState(Game::STATE_ALL_CARDS_SHOWN));
    AdvanceTimers(Game::ALL_CARDS_SHOWN_MS);
    ASSERT_TRUE(WaitForState(Game::STATE_GAMEROUND_COMPLETED)) << spGame->GetCurrentGameState();
    const auto vecFinishes = m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "finishGame"}}, 1, 20s);
    ASSERT_EQ(vecFinishes.size(), 1u);
    EXPECT_NE(vecFinishes[0].body.find(R"("token":"S1")"), std::string::npos) << vecFinishes[0].body;
    {
        ktvpokerlib::CKtvStageLock lock(spGame->GetLayoutStage());
        EXPECT_TRUE(spGame->GetLayoutStageSet()->pCloseButton->GetVisible());
    }
    // Asked again at the very end: the reveal, the finish and the waits between them must not have
    // sent a second play.
    EXPECT_EQ(m_upSession->m_control.GameRequests({{"from", strFrom}, {"action", "play"}}).size(), 1u);
}

} // namespace
