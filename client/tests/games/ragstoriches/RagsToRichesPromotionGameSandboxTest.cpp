// The rags-to-riches game launched by the real promotion games manager in a window of its own, against the sandbox
// (player 1's own session): launched with a tier it logs in, reaches Idle and opens level 0 with a play request
// without an item; a click on an item sends the play request with it, and its answer reaches the game. Each of the
// two plays goes out once. A whole round climbs, loses, shows its result after the loss delay, is finished with its
// tier and a tier click starts the next; a login with a round left at "play" replays its reveal.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/games/ragstoriches/CKtvRagsToRichesGameRoundResultView.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"
#include "client/games/ragstoriches/CKtvRagsToRichesTierSelector.h"
#include "client/tests/games/ragstoriches/support/CTestRagsToRichesGame.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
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
    // The login answer (with strLoginExtra in its payload) and one answer per play request in turn.
    void AddRules(const std::string& strLoginExtra, const std::vector<std::string>& vecPlayPayloads)
    {
        const std::string strRule = R"({"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
                                    R"(","to":"promogame",)";
        std::string strRules =
            "[" + strRule +
            R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":"ragstoriches",)"
            R"("tokensAvailable":[0,2,1],"prizeTable":[{"prizes":[[1,"a"]]},{"prizes":[[1,"5 EUR"],[2,"10 EUR"],)"
            R"([3,"50 EUR"]],"maxPosition":3},{"prizes":[[1,"x"]]}])" + strLoginExtra + "}}}]}";
        for (const std::string& strPayload : vecPlayPayloads)
            strRules += "," + strRule + R"("action":"play","times":1,"answers":[{"json":{"tags":["play","ok"],)"
                                        R"("payLoad":{"gameId":"ragstoriches",)" + strPayload + "}}}]}";
        m_upSession->m_control.AddGameRules(strRules + "]");
    }
    void Launch(const char* pszPromoGameData)
    {
        m_settings.SetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
        CKtvVariant params;
        ktvpokerlib::dbread::ParseJsonText(pszPromoGameData, params);
        ASSERT_EQ(m_manager.LaunchPromoGame("ragstoriches", params),
                  ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    }
    bool WaitForState(int nState, std::chrono::seconds timeout = 30s)
    {
        return RouteAnswersUntil([nState](const Game& game) { return const_cast<Game&>(game).GetCurrentGameState() == nState; },
                                 timeout);
    }
    // An object of the game ends its animation, as its window reports it.
    static void Stop(libzarn::IDisplayObject* pObject)
    {
        ASSERT_NE(pObject, nullptr);
        pObject->PostFrameworkMessage(libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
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
    // The login, then the level's two plays in turn: the one that opens it and the one with the pick.
    AddRules("", {R"("tier":1,"reachedPosition":0,"tokensAvailable":[0,1,1])",
                  R"("tier":1,"target":1,"result":"win","newPosition":1,"reachedPosition":1,"availablePrize":"5 EUR",)"
                  R"("wins":[false,true,false])"});
    Launch(R"({"promoGameData": {"tier": 1}})");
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

namespace {

TEST_F(RagsToRichesPromotionGameSandboxTest, AWholeRoundClimbsLosesShowsTheResultAndStartsTheNextOnATier)
{
    AddRules("", {R"("tier":1,"reachedPosition":0,"tokensAvailable":[0,1,1])",
                  R"("tier":1,"target":1,"result":"win","newPosition":1,"reachedPosition":1,"availablePrize":"5 EUR",)"
                  R"("wins":[false,true,false])",
                  R"("tier":1,"target":0,"result":"loose","newPosition":0,"reachedPosition":1,"ended":true,)"
                  R"("availablePrize":"5 EUR","wins":[false,true],"tokensAvailable":[0,1,1])",
                  R"("tier":2,"reachedPosition":0,"tokensAvailable":[0,1,0])"});
    Launch(R"({"promoGameData": {"tier": 1}})");
    ASSERT_TRUE(WaitForState(Game::eGameStatePick));
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    libzarn::IDisplayObject* pTimer = spGame->TimerObject();
    ASSERT_NE(pTimer, nullptr);
    const auto& levels = spGame->GetCurrentLevelObjects()->vecLevels;
    levels[0].vecItemButtons.at(1)->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_TRUE(WaitForState(Game::STATE_PLAY));
    // The pick's result, then the items that would have lost; level 1 has no entry animation.
    Stop(levels[0].vecItemResults[1]);
    Stop(levels[0].vecItemResults[2]);
    ASSERT_TRUE(WaitForState(Game::eGameStatePick)) << spGame->GetCurrentGameState();
    EXPECT_EQ(spGame->GetCurrentLevel(), 1);
    levels[1].vecItemButtons.at(0)->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_TRUE(WaitForState(Game::STATE_PLAY));
    Stop(levels[1].vecItemResults[0]);
    Stop(levels[1].vecItemResults[1]);
    // The loss delay (3 s in the test definition) holds the result back: the module timer is armed with it, and
    // its tick (handed over as the window's frame would) shows the result.
    ASSERT_FALSE(WaitForState(Game::eGameStateShowRoundResult, 1s));
    EXPECT_EQ(pTimer->GetTimerSetValue(), 3000);
    pTimer->PostFrameworkMessage(libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    ASSERT_TRUE(WaitForState(Game::eGameStateShowRoundResult)) << spGame->GetCurrentGameState();
    auto* pView = spGame->GetRoundResultView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(std::string(pView->GetOutcomeKey()), "TokensConsolidationWin");
    Stop(pView->GetCurrentObjects()->tierSelectorPart.pObject);
    const auto vecFinish = Requests("finishGame", 1);
    ASSERT_EQ(vecFinish.size(), 1u);
    EXPECT_NE(vecFinish[0].body.find(R"("tier":1)"), std::string::npos) << vecFinish[0].body;
    // Tier 2 of the view: the next round opens on it.
    pView->GetTierSelector()->GetTierButton(2)->GetTouchableObject()->PostFrameworkMessage(libzarn::ZRM_LCLICK_END,
                                                                                             CKtvVariant());
    const auto vecPlays = Requests("play", 4);
    ASSERT_EQ(vecPlays.size(), 4u);
    EXPECT_NE(vecPlays[3].body.find(R"("tier":2)"), std::string::npos) << vecPlays[3].body;
    EXPECT_EQ(vecPlays[3].body.find(R"("target")"), std::string::npos) << vecPlays[3].body;
    ASSERT_TRUE(WaitForState(Game::eGameStatePick)) << spGame->GetCurrentGameState();
    EXPECT_FALSE(pView->GetVisible());
    EXPECT_EQ(spGame->GetCurrentLevel(), 0);
}

TEST_F(RagsToRichesPromotionGameSandboxTest, ALoginWithARoundAtPlayReplaysItsReveal)
{
    AddRules(R"(,"refresh":[0,{"tier":1,"restoreState":"play","target":1,"result":"win","newPosition":1,)"
             R"("reachedPosition":1,"availablePrize":"5 EUR","wins":[false,true,false]}])",
             {});
    Launch(R"({"promoGameData": {"tier": 1}})");
    // The unfinished round's box: its first button continues the round.
    libzarn::IDisplayObject* pButton = nullptr;
    ASSERT_TRUE(RouteAnswersUntil(
        [this, &pButton](const Game&) {
            const auto sp = m_wpGame.lock();
            pButton = sp ? sp->ShownMessageBoxButton() : nullptr;
            return pButton != nullptr;
        },
        30s));
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    pButton->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_TRUE(WaitForState(Game::STATE_PLAY)) << spGame->GetCurrentGameState();
    // The reveal of the pick on the level below the one reached, then the climb.
    EXPECT_EQ(spGame->GetCurrentLevel(), 0);
    const auto& levels = spGame->GetCurrentLevelObjects()->vecLevels;
    Stop(levels[0].vecItemResults[1]);
    Stop(levels[0].vecItemResults[2]);
    ASSERT_TRUE(WaitForState(Game::eGameStatePick)) << spGame->GetCurrentGameState();
    EXPECT_EQ(spGame->GetCurrentLevel(), 1);
    EXPECT_EQ(Requests("play", 0).size(), 0u);
}

} // namespace
