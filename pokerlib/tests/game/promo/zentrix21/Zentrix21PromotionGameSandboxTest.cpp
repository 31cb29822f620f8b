// The wheel game launched by the real promotion games manager in a window of its own, against the sandbox (player
// 1's own session): it logs in to the promotion-game service, the spin button sends "play" with the first restore
// state, its animations run the round through the win to the ticket, and the round is finished once.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/game/promo/support/CTestZentrix21Game.h"
#include "pokerlib/tests/game/promo/support/Zentrix21TestDefinition.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

// The id test and the null test come before Find, so the record is dereferenced only for a
// received message that carries one.
bool IsWheelAnswer(const Message& message)
{
    const auto& spRecord = message.payload.AsVariantPtr();
    return message.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && spRecord &&
           ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*spRecord, "promogameMsg"));
}

// The sandbox answers the game's requests by the rules from SetUp, and the session's recorder
// collects those answers. In this fixture RouteAnswersUntil is what carries them on to the
// manager, so a test has to wait for game states through it.
class Zentrix21PromotionGameSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "wheel-" + m_upSession->Resource();
        // The text stops after a comma inside an open JSON object. Each rule below adds its own
        // action and answers and then closes it. Owner and sender both come from this session, so
        // the rules can be removed by owner later.
        const std::string strRule = R"({"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
                                    R"(","to":"promogame",)";
        // The prize table has three tiers of six sectors. In the raw strings \n stays a JSON
        // escape and becomes a line break when parsed. Results count from 1, so [4] means the
        // sector with index 3.
        m_upSession->m_control.AddGameRules(
            "[" + strRule +
            R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":"zentrix21",)"
            R"("tokensAvailable":[2,1,1],"prizeTable":[["10 EUR\nticket","b","c","d","e","f"],)"
            R"(["g","h","i","j","k","l"],["m","n","o","p","q","r"]]}}}]},)" +
            strRule +
            R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"zentrix21",)"
            R"("tier":0,"result":[4],"availablePrize":"10 EUR\nticket"}}}]}])");
        m_strDefinition = ktvpokertest::WriteTestPromotionGameDefinition(
            "wheel-sandbox-" + m_upSession->Resource(), ktvpokertest::Zentrix21TestDefinitionText());
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        const std::string strPath = m_strDefinition;
        // The factory captures the fixture, so the module must be unregistered before the fixture
        // goes. The test keeps a weak pointer, which leaves the game's lifetime to the manager.
        ASSERT_EQ(m_manager.RegisterPromotionGameModule("zentrix21", m_strModule, [this, strPath] {
            auto spGame = std::make_shared<ktvpokertest::CTestZentrix21Game>(strPath, true);
            m_wpGame = spGame;
            return std::static_pointer_cast<libzarn::IGameModule>(spGame);
        }), 0);
    }
    void TearDown() override
    {
        // A failed assertion in SetUp skips the test body but still runs this. The rules are
        // removed through the session's control, so that has to happen before the session is
        // reset.
        m_manager.DestroyService();
        if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
            pModules->UnregisterGameModule(m_strModule);
        if (m_upSession)
            m_upSession->m_control.RemoveGameRules(m_strOwner);
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Hands the promotion-game answers the session received to the manager, as the poker manager does, until the
    // game has been in the state or the time is up.
    bool RouteAnswersUntil(int nState, std::chrono::seconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < tpEnd) {
            const auto vecMessages = m_upSession->m_spRecorder->WaitUntil([](const Message&) { return true; }, 100ms);
            // The count restarts on each pass because the list is read from its beginning again.
            // With one answer already routed, a pass that finds two skips the first (0 >= 1 fails)
            // and routes the second (1 >= 1), which raises m_nRouted to 2.
            size_t nSeen = 0;
            for (const Message& message : vecMessages) {
                if (!IsWheelAnswer(message))
                    continue;
                if (nSeen++ >= m_nRouted) {
                    m_manager.OnMessage(nullptr, message.id, message.payload);
                    ++m_nRouted;
                }
            }
            const auto spGame = m_wpGame.lock();
            if (spGame && spGame->GetCurrentGameState() == nState)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    size_t Requests(const char* pszAction, size_t nAtLeast)
    {
        return m_upSession->m_control
            .GameRequests({{"from", m_upSession->MasterJid()}, {"action", pszAction}}, nAtLeast, 30s)
            .size();
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    std::string m_strDefinition;
    ktvpokerlib::CKtvPokerPromotionGamesManager m_manager;
    TKtvString<char> m_strModule = "zentrix21WheelSandbox";
    std::weak_ptr<ktvpokertest::CTestZentrix21Game> m_wpGame;
    // Kept across calls of RouteAnswersUntil, so a later wait doesn't hand the login answer to the
    // manager a second time.
    size_t m_nRouted = 0;
};

TEST_F(Zentrix21PromotionGameSandboxTest, ARoundPlaysFromTheSpinButtonToTheTicketAndFinishesOnce)
{
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 0}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame("zentrix21", params), ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 30s));
    // This strong reference keeps the game object alive for the calls in the rest of the test,
    // even if the manager lets go of it when the round ends.
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    libzarn::IDisplayObject* pButton = spGame->GetSpinButton();
    ASSERT_NE(pButton, nullptr);
    // Shown, the game's window draws frames and its animations run.
    ASSERT_TRUE(ktvpokertest::PresentWindow(spGame->GameStage()->GetWindowDevice()).has_value());
    // The click goes through the game's window as the player's would.
    pButton->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    const auto vecPlays = m_upSession->m_control.GameRequests(
        {{"from", m_upSession->MasterJid()}, {"action", "play"}}, 1, 30s);
    ASSERT_EQ(vecPlays.size(), 1u);
    EXPECT_NE(vecPlays[0].body.find(R"("restoreState":"spin0")"), std::string::npos) << vecPlays[0].body;
    // The spin, the battles, the spiral and the ticket run on the window's animations.
    ASSERT_TRUE(RouteAnswersUntil(ketra_zentrix21::CZentrix21PromotionGame::STATE_SHOW_WIN_ON_TICKET, 60s))
        << spGame->GetCurrentGameState();
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 30s));
    EXPECT_EQ(Requests("finishGame", 1), 1u);
    // One result gives two of these requests, for the highlight and for showing the win. The
    // "spin0" state travels inside the play request and isn't counted here.
    EXPECT_EQ(Requests("setRestoreState", 2), 2u);
}

} // namespace
