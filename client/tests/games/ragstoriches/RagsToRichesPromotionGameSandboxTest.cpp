// The rags-to-riches game launched by the real promotion games manager in a window of its own, against the sandbox
// (player 1's own session): launched with a tier it logs in, reaches Idle and opens level 0 with a play request
// without an item; a click on an item sends the play request with it, and its answer reaches the game. Each of the
// two plays goes out once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/tests/games/ragstoriches/support/CTestRagsToRichesGame.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

using Game = ketra_ragstoriches::CKtvRagsToRichesPromotionGame;

bool IsPromoGameAnswer(const Message& message)
{
    const auto& spRecord = message.payload.AsVariantPtr();
    return message.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && spRecord &&
           ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*spRecord, "promogameMsg"));
}

class RagsToRichesPromotionGameSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "ragstoriches-" + m_upSession->Resource();
        const std::string strRule = R"({"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
                                    R"(","to":"promogame",)";
        // The login, then the level's two plays in turn: the one that opens it and the one with the pick.
        m_upSession->m_control.AddGameRules(
            "[" + strRule +
            R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":"ragstoriches",)"
            R"("tokensAvailable":[0,2,1],"prizeTable":[{"prizes":[[1,"a"]]},{"prizes":[[1,"5 EUR"],[2,"10 EUR"],)"
            R"([3,"50 EUR"]],"maxPosition":3},{"prizes":[[1,"x"]]}]}}}]},)" +
            strRule +
            R"("action":"play","times":1,"answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"ragstoriches","tier":1,)"
            R"("reachedPosition":0,"tokensAvailable":[0,1,1]}}}]},)" +
            strRule +
            R"("action":"play","times":1,"answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"ragstoriches","tier":1,"target":1,)"
            R"("result":"win","newPosition":1,"reachedPosition":1,"availablePrize":"5 EUR","wins":[false,true,false]}}}]}])");
        m_strDefinition = ktvpokertest::WriteTestPromotionGameDefinition(
            "ragstoriches-sandbox-" + m_upSession->Resource(), ktvpokertest::RagsToRichesTestDefinitionText());
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        const std::string strPath = m_strDefinition;
        ASSERT_EQ(m_manager.RegisterPromotionGameModule("ragstoriches", m_strModule, [this, strPath] {
            auto spGame = std::make_shared<ktvpokertest::CTestRagsToRichesGame>(strPath, true);
            spGame->UseSettings(&m_settings);
            m_wpGame = spGame;
            return std::static_pointer_cast<libzarn::IGameModule>(spGame);
        }), 0);
    }
    void TearDown() override
    {
        m_manager.DestroyService();
        if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
            pModules->UnregisterGameModule(m_strModule);
        if (m_upSession)
            m_upSession->m_control.RemoveGameRules(m_strOwner);
        m_upSession.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Hands the promotion-game answers the session received to the manager, as the poker manager does, until the
    // game satisfies the predicate or the time is up.
    bool RouteAnswersUntil(const std::function<bool(const Game&)>& fnDone, std::chrono::seconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < tpEnd) {
            const auto vecMessages = m_upSession->m_spRecorder->WaitUntil([](const Message&) { return true; }, 100ms);
            size_t nSeen = 0;
            for (const Message& message : vecMessages) {
                if (!IsPromoGameAnswer(message))
                    continue;
                if (nSeen++ >= m_nRouted) {
                    m_manager.OnMessage(nullptr, message.id, message.payload);
                    ++m_nRouted;
                }
            }
            const auto spGame = m_wpGame.lock();
            if (spGame && fnDone(*spGame))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    std::vector<ktvsandbox::SSandboxRecord> Requests(const char* pszAction, size_t nAtLeast)
    {
        return m_upSession->m_control.GameRequests({{"from", m_upSession->MasterJid()}, {"action", pszAction}},
                                                   nAtLeast, nAtLeast ? 30s : 0s);
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    std::string m_strDefinition;
    ktvpokertest::CRagsSettingsTable m_settings;
    ktvpokerlib::CKtvPokerPromotionGamesManager m_manager;
    TKtvString<char> m_strModule = "ragstorichesSandbox";
    std::weak_ptr<ktvpokertest::CTestRagsToRichesGame> m_wpGame;
    size_t m_nRouted = 0;
};

TEST_F(RagsToRichesPromotionGameSandboxTest, LaunchedWithATierItOpensALevelAndPlaysThePick)
{
    m_settings.SetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 1}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame("ragstoriches", params),
              ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    // Idle posts the round's start at once: the first play opens level 0 and its answer leads to the pick.
    ASSERT_TRUE(RouteAnswersUntil([](const Game& game) { return const_cast<Game&>(game).GetCurrentGameState() ==
                                                                Game::eGameStatePick; },
                                  30s))
        << (m_wpGame.lock() ? m_wpGame.lock()->GetCurrentGameState() : -1) << ", plays sent: " << Requests("play", 0).size();
    const auto vecLogins = Requests("login", 1);
    ASSERT_EQ(vecLogins.size(), 1u);
    EXPECT_NE(vecLogins[0].body.find(R"("gameId":"ragstoriches")"), std::string::npos) << vecLogins[0].body;
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    ASSERT_EQ(spGame->GetCurrentLevel(), 0);
    const auto* pSet = spGame->GetCurrentLevelObjects();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->vecLevels.size(), 3u);
    libzarn::IDisplayObject* pItem = pSet->vecLevels[0].vecItemButtons.at(1);
    EXPECT_TRUE(pItem->GetVisible());
    // The click goes through the game's window as the player's would; a second one finds the buttons hidden.
    pItem->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    pItem->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    const auto vecPlays = Requests("play", 2);
    ASSERT_EQ(vecPlays.size(), 2u);
    for (const char* pszPart : {R"("gameId":"ragstoriches")", R"("tier":1)", R"("restoreState":"pick")"})
        EXPECT_NE(vecPlays[0].body.find(pszPart), std::string::npos) << pszPart << " in " << vecPlays[0].body;
    EXPECT_EQ(vecPlays[0].body.find(R"("target")"), std::string::npos) << vecPlays[0].body;
    for (const char* pszPart : {R"("tier":1)", R"("target":1)", R"("restoreState":"play")"})
        EXPECT_NE(vecPlays[1].body.find(pszPart), std::string::npos) << pszPart << " in " << vecPlays[1].body;
    // The answer to the pick reaches the game: the reveal of the level begins.
    ASSERT_TRUE(RouteAnswersUntil(
        [](const Game& game) { return const_cast<Game&>(game).GetCurrentGameState() == Game::STATE_PLAY; }, 30s))
        << spGame->GetCurrentGameState();
    EXPECT_EQ(spGame->GetRagsToRichesStorage()->GetSelectedTarget(), 1);
    EXPECT_EQ(Requests("play", 0).size(), 2u);
    EXPECT_EQ(Requests("finishGame", 0).size(), 0u);
}

} // namespace
