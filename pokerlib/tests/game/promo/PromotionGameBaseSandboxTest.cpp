// The test game launched by the real promotion games manager in a window of its own, against the sandbox (player 1's
// own session): its login goes to the promotion-game service before its assets, the service's answer comes back
// through the manager, and the game reaches Idle with its layout's three tier buttons, the tier of the start-up
// parameters active.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/game/promo/support/CTestPromotionGame.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

bool IsPromoGameAnswer(const Message& message)
{
    // The record pointer is tested before Find dereferences it, so a message whose payload holds
    // no record is answered with false.
    const auto& spRecord = message.payload.AsVariantPtr();
    return message.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && spRecord &&
           ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*spRecord, "promogameMsg"));
}

// The fixture owns the session and the manager but only watches the game. The module factory
// registered in SetUp captures this, so it must be unregistered before the fixture goes.
class PromotionGameBaseSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "promo-game-" + m_upSession->Resource();
        // The rule has to stand before any launch, because it supplies the service's answer to
        // this session's login. Its owner name is built from the session's resource, which lets
        // TearDown remove exactly this rule.
        m_upSession->m_control.AddGameRules(
            R"([{"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
            R"(","to":"promogame","action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{)"
            R"("gameId":"testgame","tokensAvailable":[2,3,1],"prizeTable":[[1],[1,2],[1]]}}}]}])");
        m_strDefinition = ktvpokertest::WriteTestPromotionGameDefinition("sandbox-" + m_upSession->Resource(),
                                                                         ktvpokertest::TestPromotionGameDefinitionText());
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        const std::string strPath = m_strDefinition;
        // The factory holds its own copy of the path but writes m_wpGame through this, which gives
        // the test a view of the module the manager launches. A return of 0 means the registration
        // was taken.
        ASSERT_EQ(m_manager.RegisterPromotionGameModule("testgame", m_strModule, [this, strPath] {
            auto spGame = std::make_shared<ktvpokertest::CTestPromotionGame>(strPath, "testgamesandbox");
            spGame->m_bServerProvider = true;
            // A weak pointer leaves the module's lifetime to those who launched it; lock() yields
            // null before a launch and after the last owner lets go.
            m_wpGame = spGame;
            return std::static_pointer_cast<libzarn::IGameModule>(spGame);
        }), 0);
    }
    void TearDown() override
    {
        // The service goes first, then the factory that points into this fixture, and the session
        // last, since removing the rules still needs its control object.
        m_manager.DestroyService();
        if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
            pModules->UnregisterGameModule(m_strModule);
        if (m_upSession)
            m_upSession->m_control.RemoveGameRules(m_strOwner);
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Hands the promotion-game answers the session received to the manager, as the poker manager does, until the
    // game is in the state or the time is up.
    bool RouteAnswersUntil(int nState, std::chrono::seconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        // Counts the answers already handed over across all rounds. With one routed and two
        // recorded, the first is passed by (0 < 1) and the second is routed (1 >= 1), so no answer
        // reaches the manager twice.
        size_t nRouted = 0;
        while (std::chrono::steady_clock::now() < tpEnd) {
            const auto vecMessages = m_upSession->m_spRecorder->WaitUntil([](const Message&) { return true; }, 100ms);
            size_t nSeen = 0;
            for (const Message& message : vecMessages) {
                if (!IsPromoGameAnswer(message))
                    continue;
                if (nSeen++ >= nRouted) {
                    m_manager.OnMessage(nullptr, message.id, message.payload);
                    ++nRouted;
                }
            }
            // The state is read after routing, so an answer handed over in this round can end the
            // wait at once. A game not yet created or already released just means another round.
            const auto spGame = m_wpGame.lock();
            if (spGame && spGame->GetCurrentGameState() == nState)
                return true;
            // Keeps the loop from spinning when the wait above returns at once.
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    std::string m_strDefinition;
    ktvpokerlib::CKtvPokerPromotionGamesManager m_manager;
    TKtvString<char> m_strModule = "promoTestGameSandbox";
    std::weak_ptr<ktvpokertest::CTestPromotionGame> m_wpGame;
};

// The login is looked for at the service before any answer is routed, so it can't depend on one.
// RouteAnswersUntil is then what carries the answer to the manager.
TEST_F(PromotionGameBaseSandboxTest, LaunchedGameLogsInAndShowsItsThreeTierButtons)
{
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 1}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame("testgame", params), ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    const auto vecLogins = m_upSession->m_control.GameRequests(
        {{"from", m_upSession->MasterJid()}, {"action", "login"}}, 1, 20s);
    ASSERT_EQ(vecLogins.size(), 1u);
    EXPECT_NE(vecLogins[0].body.find(R"("gameId":"testgame")"), std::string::npos) << vecLogins[0].body;
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 30s));
    // The strong pointer keeps the module alive through the checks below.
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    EXPECT_FALSE(spGame->IsLoading());
    ASSERT_NE(spGame->GetTierSelector(), nullptr);
    EXPECT_EQ(spGame->GetTierSelector()->GetTierButtonsCount(), 3u);
    EXPECT_EQ(spGame->GetTierSelector()->GetActiveTier(), 1);
    // Tiers count from zero: the rule's tokensAvailable is [2,3,1], so tier 1 has 3 tokens. This
    // shows that the service's answer reached the game's storage.
    EXPECT_EQ(spGame->Storage()->GetAvailableTokensCount(1), 3);
    EXPECT_TRUE(m_manager.IsPromoGameLaunched("testgame"));
}

} // namespace
