// The penalty game launched by the real promotion games manager in a window of its own, against the sandbox (player
// 1's own session): it logs in to the promotion-game service and reaches Idle with the kicks of the answer, a zone
// click and the start button send "play" once with the zone, the tier and the restore state, and the play answer
// reaches the game's play-answer state. The bundle's definition carries the round on through the kick and the win
// show back to Idle, where the reached position is stored once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/tests/games/penalty/support/CTestPenaltyGame.h"
#include "client/tests/games/penalty/support/PenaltyTestDefinition.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;
using Message = ktvpokertest::CMessageRecorder::SMessage;

namespace {

bool IsPromoGameAnswer(const Message& message)
{
    const auto& spRecord = message.payload.AsVariantPtr();
    return message.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && spRecord &&
           ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*spRecord, "promogameMsg"));
}

class PenaltyPromotionGameSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "penalty-" + m_upSession->Resource();
        const std::string strRule = R"({"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
                                    R"(","to":"promogame",)";
        m_upSession->m_control.AddGameRules(
            "[" + strRule +
            R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{"gameId":"penalty",)"
            R"("tokensAvailable":[3,0,1],"prizeTable":[{"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"50 EUR\nmain"]]},)"
            R"({"prizes":[[1,"1 EUR"]]},{"prizes":[[1,"x"]]}])" + LoginExtra() + R"(}}}]},)" +
            strRule +
            R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"penalty",)" +
            PlayRound() + R"(}}}]}])");
        m_strDefinition = Definition();
        ASSERT_TRUE(std::filesystem::exists(m_strDefinition)) << m_strDefinition;
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        const std::string strPath = m_strDefinition;
        ASSERT_EQ(m_manager.RegisterPromotionGameModule("penalty", m_strModule, [this, strPath] {
            auto spGame = std::make_shared<ktvpokertest::CTestPenaltyGame>(strPath, true);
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
    // More of the login answer's payload.
    virtual std::string LoginExtra() const { return ""; }
    // The kick the sandbox answers to a "play".
    virtual std::string PlayRound() const
    {
        return R"("tier":0,"target":2,"result":"win","newPosition":1,"reachedPosition":1,"availablePrize":"5 EUR",)"
               R"("tokensAvailable":[2,0,1])";
    }
    virtual std::string Definition()
    {
        // A whistle that outlasts the test keeps the kick from starting once the answer is in.
        std::string strVariables = ktvpokertest::PenaltyTestVariables();
        strVariables.replace(strVariables.find("700"), 3, "600000");
        return ktvpokertest::WriteTestPromotionGameDefinition("penalty-sandbox-" + m_upSession->Resource(),
                                                             ktvpokertest::PenaltyTestDefinitionText(strVariables));
    }
    // Hands the promotion-game answers the session received to the manager, as the poker manager does, until the
    // game has been in the state or the time is up.
    bool RouteAnswersUntil(int nState, std::chrono::seconds timeout)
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
            if (spGame && spGame->GetCurrentGameState() == nState)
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
    ktvpokertest::CPenaltySettingsTable m_settings;
    ktvpokerlib::CKtvPokerPromotionGamesManager m_manager;
    TKtvString<char> m_strModule = "penaltySandbox";
    std::weak_ptr<ktvpokertest::CTestPenaltyGame> m_wpGame;
    size_t m_nRouted = 0;
};

TEST_F(PenaltyPromotionGameSandboxTest, LaunchedItLogsInAndAZoneAndStartSendOnePlay)
{
    // The player has seen the rules already: no popup over the goal.
    m_settings.SetValue(ketra_penalty::CKtvPenaltyPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 0}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame("penalty", params), ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 30s));
    const auto vecLogins = Requests("login", 1);
    ASSERT_EQ(vecLogins.size(), 1u);
    EXPECT_NE(vecLogins[0].body.find(R"("gameId":"penalty")"), std::string::npos) << vecLogins[0].body;
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    const auto* pSet = spGame->GetCurrentGameStageObjects();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->vecKickButtons.size(), 6u);
    libzarn::IDisplayObject* pStart = spGame->GetStartButton();
    ASSERT_NE(pStart, nullptr);
    // The clicks go through the game's window as the player's would: the zone, then start twice.
    pSet->vecKickButtons[2]->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    pStart->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    pStart->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    const auto vecPlays = Requests("play", 1);
    ASSERT_EQ(vecPlays.size(), 1u);
    for (const char* pszPart : {R"("gameId":"penalty")", R"("tier":0)", R"("target":2)", R"("restoreState":"play")"})
        EXPECT_NE(vecPlays[0].body.find(pszPart), std::string::npos) << pszPart << " in " << vecPlays[0].body;
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_PLAY_RECEIVED, 30s))
        << spGame->GetCurrentGameState();
    EXPECT_EQ(Requests("play", 0).size(), 1u);
}

// The definition the bundle ships.
class PenaltyBundleSandboxTest : public PenaltyPromotionGameSandboxTest {
protected:
    std::string Definition() override
    {
        return std::string(KTV_CLIENT_BUNDLE_DIR) + "/assets/games/penalty/penalty-Desktop.rdf.bin";
    }
};

TEST_F(PenaltyBundleSandboxTest, AGoalPlaysThroughTheWinShowBackToIdleAndStoresThePosition)
{
    m_settings.SetValue(ketra_penalty::CKtvPenaltyPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 0}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame("penalty", params), ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 30s));
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    const auto* pSet = spGame->GetCurrentGameStageObjects();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->vecKickButtons.size(), 6u);
    ASSERT_NE(spGame->GetStartButton(), nullptr);
    // Shown, the game's window draws frames and its animations run.
    ASSERT_TRUE(ktvpokertest::PresentWindow(spGame->GameStage()->GetWindowDevice()).has_value());
    pSet->vecKickButtons[2]->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    spGame->GetStartButton()->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_EQ(Requests("play", 1).size(), 1u);
    // The whistle, the kick and the win show, then Idle offers the next kick and stores the position once.
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 60s))
        << spGame->GetCurrentGameState();
    const auto vecRestores = Requests("setRestoreState", 1);
    ASSERT_EQ(vecRestores.size(), 1u) << spGame->GetCurrentGameState();
    EXPECT_NE(vecRestores[0].body.find(R"("restoreState":"idle")"), std::string::npos) << vecRestores[0].body;
    EXPECT_EQ(Requests("play", 0).size(), 1u);
    EXPECT_EQ(Requests("finishGame", 0).size(), 0u);
}

// The bundle's definition with a saved kick after a goal: the consolation box, one "finishGame", Idle on closing.
class PenaltyBundleMissSandboxTest : public PenaltyBundleSandboxTest {
protected:
    std::string PlayRound() const override
    {
        return R"("tier":0,"target":2,"result":"loose","newPosition":0,"reachedPosition":2,)"
               R"("availablePrize":"10 EUR\ncash","tokensAvailable":[2,0,1])";
    }
};

TEST_F(PenaltyBundleMissSandboxTest, AMissAfterAGoalShowsTheConsolationAndFinishesTheRoundOnce)
{
    m_settings.SetValue(ketra_penalty::CKtvPenaltyPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 0}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame("penalty", params), ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 30s));
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    const auto* pSet = spGame->GetCurrentGameStageObjects();
    ASSERT_NE(pSet, nullptr);
    ASSERT_TRUE(ktvpokertest::PresentWindow(spGame->GameStage()->GetWindowDevice()).has_value());
    pSet->vecKickButtons[2]->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    spGame->GetStartButton()->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_EQ(Requests("play", 1).size(), 1u);
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_PLAY_RECEIVED, 30s))
        << spGame->GetCurrentGameState();
    // The whistle and the kick run; the saved ball finishes the round with its tier and shows what was won.
    const auto vecFinishes = Requests("finishGame", 1);
    ASSERT_EQ(vecFinishes.size(), 1u) << spGame->GetCurrentGameState();
    EXPECT_NE(vecFinishes[0].body.find(R"("tier":0)"), std::string::npos) << vecFinishes[0].body;
    ASSERT_NE(spGame->MessageBox(), nullptr);
    EXPECT_TRUE(spGame->MessageBox()->IsShown());
    EXPECT_NE(spGame->GetCurrentGameState(), ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE);
    // The box's button clicked as the player would.
    libzarn::IDisplayObject* pButton = spGame->GetLayoutStage()->GetDisplayObject("penaltyBoxButton");
    ASSERT_NE(pButton, nullptr);
    pButton->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 30s))
        << spGame->GetCurrentGameState();
    EXPECT_EQ(Requests("play", 0).size(), 1u);
    EXPECT_EQ(Requests("finishGame", 0).size(), 1u);
}

// The bundle's definition with a kick the player left unseen: the login brings it back and it is played again.
class PenaltyBundleRestoreSandboxTest : public PenaltyBundleSandboxTest {
protected:
    std::string LoginExtra() const override
    {
        return R"(,"refresh":[{"tier":0,"target":4,"result":"win","newPosition":1,"reachedPosition":1,)"
               R"("availablePrize":"5 EUR","restoreState":"play"}])";
    }
};

TEST_F(PenaltyBundleRestoreSandboxTest, AnUnseenKickIsReplayedAsAGoalBackToIdle)
{
    m_settings.SetValue(ketra_penalty::CKtvPenaltyPromotionGame::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 0}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame("penalty", params), ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_LOGIN_RECEIVED, 30s));
    const auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    ASSERT_TRUE(ktvpokertest::PresentWindow(spGame->GameStage()->GetWindowDevice()).has_value());
    // The unfinished-round box, answered as the player would.
    libzarn::IDisplayObject* pButton = spGame->GetLayoutStage()->GetDisplayObject("penaltyBoxButton");
    ASSERT_NE(pButton, nullptr);
    ASSERT_NE(spGame->MessageBox(), nullptr);
    EXPECT_TRUE(spGame->MessageBox()->IsShown());
    pButton->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    // The whistle, the kick on the stored zone and the win show, then Idle offers the next kick.
    ASSERT_TRUE(RouteAnswersUntil(ketra_penalty::CKtvPenaltyPromotionGame::eGameStateShowWin, 30s))
        << spGame->GetCurrentGameState();
    EXPECT_EQ(spGame->GetLastKickZone(), 4);
    ASSERT_TRUE(RouteAnswersUntil(ktvpokerlib::CKtvPokerPromotionGameBase::STATE_IDLE, 60s))
        << spGame->GetCurrentGameState();
    EXPECT_EQ(Requests("play", 0).size(), 0u);
    EXPECT_EQ(Requests("login", 0).size(), 1u);
    EXPECT_EQ(Requests("finishGame", 0).size(), 0u);
}

} // namespace
