// The three-reel slot launched by the real promotion games manager in a window of its own against the sandbox
// (player 1's own session): login with three strips of 20, a spin whose "play" answer carries the stops, the
// result and the win symbol, the reels turned by the window's frames to rest on those stops, and the win
// highlighted and its popup shown with their restore states stored on the server.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/game/promo/support/CTestSlotGame.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;
using SlotMessage = ktvpokertest::CMessageRecorder::SMessage;

namespace {

using Slot = ketra_mysteryspin::CMysterySpinPromotionGame;

bool IsSlotAnswer(const SlotMessage& message)
{
    const auto& spRecord = message.payload.AsVariantPtr();
    return message.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && spRecord &&
           ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*spRecord, "promogameMsg"));
}

std::string Strip(int nOffset)
{
    std::string str = "[";
    for (int i = 0; i < 20; ++i)
        str += (i ? "," : "") + std::to_string((i + nOffset) % 10);
    return str + "]";
}

class MysterySpinPromotionGameSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "slot-" + m_upSession->Resource();
        const std::string strRule = R"({"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
                                    R"(","to":"promogame",)";
        m_upSession->m_control.AddGameRules(
            "[" + strRule + R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{)"
                            R"("gameId":"mysteryspin","tokensAvailable":[2,3,1],"prizeTable":[3,7,1,9],"reels":[)" +
            Strip(0) + "," + Strip(3) + "," + Strip(6) + R"(]}}}]},)" + strRule +
            R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"mysteryspin",)"
            R"("tier":1,"reelStops":[7,4,1],"result":"win","winSymbolId":7,"tokensAvailable":[2,2,1]}}}]}])");
        m_strDefinition = ktvpokertest::WriteTestPromotionGameDefinition("slot-sandbox-" + m_upSession->Resource(),
                                                                         ktvpokertest::SlotDefinitionText(true));
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        const std::string strPath = m_strDefinition;
        ASSERT_EQ(m_manager.RegisterPromotionGameModule(Slot::GAMEMODULE_NAME, m_strModule, [this, strPath] {
            auto spGame = std::make_shared<ktvpokertest::CTestSlotGame>(strPath, "testslotsandbox");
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
    // game is in the state or the time is up.
    bool RouteAnswersUntil(int nState, std::chrono::seconds timeout)
    {
        return RouteAnswersUntilState([nState](int nNow) { return nNow == nState; }, timeout);
    }
    template <typename Predicate>
    bool RouteAnswersUntilState(Predicate done, std::chrono::seconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < tpEnd) {
            const auto vecMessages = m_upSession->m_spRecorder->WaitUntil([](const SlotMessage&) { return true; }, 100ms);
            size_t nSeen = 0;
            for (const SlotMessage& message : vecMessages) {
                if (!IsSlotAnswer(message))
                    continue;
                if (nSeen++ >= m_nRouted) {
                    m_manager.OnMessage(nullptr, message.id, message.payload);
                    ++m_nRouted;
                }
            }
            const auto spGame = m_wpGame.lock();
            if (spGame && done(spGame->GetCurrentGameState()))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    std::string m_strDefinition;
    ktvpokerlib::CKtvPokerPromotionGamesManager m_manager;
    TKtvString<char> m_strModule = "mysteryspinSandboxTest";
    std::weak_ptr<ktvpokertest::CTestSlotGame> m_wpGame;
    size_t m_nRouted = 0;
};

TEST_F(MysterySpinPromotionGameSandboxTest, ASpinStopsOnTheServersSymbolsAndHighlightsTheWin)
{
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 1}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame(Slot::GAMEMODULE_NAME, params),
              ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    ASSERT_TRUE(RouteAnswersUntil(Slot::STATE_IDLE, 30s));
    auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    ASSERT_EQ(spGame->GetSelectedTierValue(), 1);
    libzarn::IDisplayObject* pSpin = spGame->Layout("mysteryspinSpinButton");
    ASSERT_NE(pSpin, nullptr);
    pSpin->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    const auto vecPlays = m_upSession->m_control.GameRequests({{"from", m_upSession->MasterJid()}, {"action", "play"}},
                                                              1, 20s);
    ASSERT_EQ(vecPlays.size(), 1u);
    EXPECT_NE(vecPlays[0].body.find(R"("restoreState":"spin")"), std::string::npos) << vecPlays[0].body;
    EXPECT_NE(vecPlays[0].body.find(R"("tier":1)"), std::string::npos) << vecPlays[0].body;
    // The answer starts the stops; the reels turn on the window's frames, stop on the stops and the win popup's
    // tween ends the round.
    // The round runs on the game window's own frames too, so it may have passed a state between two looks: the
    // furthest state reached is what is waited for.
    ASSERT_TRUE(RouteAnswersUntilState([&](int) { return spGame->GetFurthestGameState() >= Slot::STATE_PLAY; }, 20s));
    // The game's window draws while it is shown: its frames turn the reels to the stops, and a win is highlighted.
    libzarn::IWindow* pGameWindow = spGame->MainStage()->GetWindowDevice();
    ASSERT_NE(pGameWindow, nullptr);
    for (int i = 0; i < 400 && spGame->GetFurthestGameState() < Slot::STATE_SLOT_MACHINE_HIGHLIGHT_WIN; ++i)
        ktvpokertest::PresentWindow(pGameWindow);
    ASSERT_GE(spGame->GetFurthestGameState(), Slot::STATE_SLOT_MACHINE_HIGHLIGHT_WIN);
    EXPECT_FALSE(spGame->GetReelsSpinner()->IsSpinning());
    // Every reel rests with the server's symbol on the payline: strip index 7, 4 and 1 of each strip, with the
    // strips as the server sent them.
    const int aStops[] = {7, 4, 1};
    for (int r = 0; r < 3; ++r) {
        auto* pReel = dynamic_cast<libzarn::CReelAnimation*>(
            spGame->Game(("mysteryspinSlotMachineReelAnimation" + std::to_string(r)).c_str()));
        ASSERT_NE(pReel, nullptr);
        EXPECT_EQ(spGame->GetReelsSpinner()->GetReelState(r), ketra_mysteryspin::CMysterySpinReelsSpinner::Idle);
        EXPECT_EQ(pReel->GetReelSymbolIndexByFrame(pReel->GetCurrentFrame()), aStops[r]) << r;
        std::vector<int> vecStrip;
        for (int i = 0; i < 20; ++i)
            vecStrip.push_back((i + 3 * r) % 10);
        EXPECT_EQ(pReel->GetReelStrip(), vecStrip) << r;
    }
    // The win is highlighted and its popup shown, each stored on the server; the game is idle again.
    for (int i = 0; i < 400 && spGame->GetCurrentGameState() != Slot::STATE_IDLE; ++i)
        ktvpokertest::PresentWindow(pGameWindow);
    EXPECT_EQ(spGame->GetCurrentGameState(), Slot::STATE_IDLE);
    const auto vecRestores = m_upSession->m_control.GameRequests(
        {{"from", m_upSession->MasterJid()}, {"action", "setRestoreState"}}, 2, 20s);
    ASSERT_EQ(vecRestores.size(), 2u);
    EXPECT_NE(vecRestores[0].body.find(R"("restoreState":"highlight")"), std::string::npos) << vecRestores[0].body;
    EXPECT_NE(vecRestores[1].body.find(R"("restoreState":"show_win_lose")"), std::string::npos) << vecRestores[1].body;
    EXPECT_EQ(m_upSession->m_control.GameRequests({{"from", m_upSession->MasterJid()}, {"action", "play"}}).size(), 1u);
}

} // namespace
