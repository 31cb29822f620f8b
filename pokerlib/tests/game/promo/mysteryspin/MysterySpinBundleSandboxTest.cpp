// The three-reel slot as the bundle ships it, launched by the real promotion games manager in a window of its own
// against the sandbox (player 1's own session): the compiled definition's layout, reels and tween lists carry a
// round from the spin button through the reels' stops on the server's symbols and the win popup to one
// "finishGame".

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/game/promo/support/CTestSlotGame.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"

using namespace std::chrono_literals;
using BundleSlotMessage = ktvpokertest::CMessageRecorder::SMessage;

namespace {

using Slot = ketra_mysteryspin::CMysterySpinPromotionGame;

const std::string BUNDLE_DEFINITION =
    std::string(KTV_BUNDLE_DIR) + "/assets/games/mysteryspin/mysterySpin-Desktop.rdf.bin";

bool IsBundleSlotAnswer(const BundleSlotMessage& message)
{
    const auto& spRecord = message.payload.AsVariantPtr();
    return message.id == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED && spRecord &&
           ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(*spRecord, "promogameMsg"));
}

// A strip of 20 of the bundle's ten symbols, turned by the offset.
std::string BundleStrip(int nOffset)
{
    std::string str = "[";
    for (int i = 0; i < 20; ++i)
        str += (i ? "," : "") + std::to_string((i + nOffset) % 10);
    return str + "]";
}

class MysterySpinBundleSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(BUNDLE_DEFINITION)) << BUNDLE_DEFINITION;
        m_upSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_upSession->Login();
        ASSERT_TRUE(m_upSession->WaitForState(false, ktvpokerlib::connection::STATE_LOGGED_IN));
        m_strOwner = "slot-bundle-" + m_upSession->Resource();
        const std::string strRule = R"({"owner":")" + m_strOwner + R"(","from":")" + m_upSession->MasterJid() +
                                    R"(","to":"promogame",)";
        // Stops 7, 4 and 1 put symbol 7 on the line of every reel: three of a kind.
        m_upSession->m_control.AddGameRules(
            "[" + strRule + R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{)"
                            R"("gameId":"mysteryspin","tokensAvailable":[1,3,1],"prizeTable":[7,2,5],"reels":[)" +
            BundleStrip(0) + "," + BundleStrip(3) + "," + BundleStrip(6) + R"(]}}}]},)" + strRule +
            R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{"gameId":"mysteryspin",)"
            R"("tier":1,"reelStops":[7,4,1],"result":"win","winSymbolId":7,"tokensAvailable":[1,2,1]}}}]}])");
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService());
        ASSERT_EQ(m_manager.RegisterPromotionGameModule(Slot::GAMEMODULE_NAME, m_strModule, [this] {
            auto spGame = std::make_shared<ktvpokertest::CTestSlotGame>(BUNDLE_DEFINITION, "testslotbundle");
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
    // game's state satisfies the predicate or the time is up.
    template <typename Predicate>
    bool RouteAnswersUntil(Predicate done, std::chrono::seconds timeout)
    {
        const auto tpEnd = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < tpEnd) {
            const auto vecMessages =
                m_upSession->m_spRecorder->WaitUntil([](const BundleSlotMessage&) { return true; }, 100ms);
            size_t nSeen = 0;
            for (const BundleSlotMessage& message : vecMessages) {
                if (!IsBundleSlotAnswer(message))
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
    // Draws the game's window until the game is in the state, at most the given number of frames.
    bool PresentUntil(libzarn::IWindow* pWindow, int nState, int nFrames)
    {
        const auto spGame = m_wpGame.lock();
        for (int i = 0; i < nFrames && spGame && spGame->GetCurrentGameState() != nState; ++i)
            ktvpokertest::PresentWindow(pWindow);
        return spGame && spGame->GetCurrentGameState() == nState;
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_upSession;
    std::string m_strOwner;
    ktvpokerlib::CKtvPokerPromotionGamesManager m_manager;
    TKtvString<char> m_strModule = "mysteryspinBundleSandboxTest";
    std::weak_ptr<ktvpokertest::CTestSlotGame> m_wpGame;
    size_t m_nRouted = 0;
};

TEST_F(MysterySpinBundleSandboxTest, TheBundlesSlotPlaysOneRoundToOneFinish)
{
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 1}})", params);
    ASSERT_EQ(m_manager.LaunchPromoGame(Slot::GAMEMODULE_NAME, params),
              ktvpokerlib::IKtvPokerPromotionGamesManager::LAUNCH_OPENED);
    ASSERT_TRUE(RouteAnswersUntil([](int nState) { return nState == Slot::STATE_IDLE; }, 30s));
    auto spGame = m_wpGame.lock();
    ASSERT_NE(spGame, nullptr);
    // The bundle's layout has everything the module needs: no technical-error box.
    const ktvpokerlib::CKtvFullScreenMsgBox* pBox = spGame->MessageBox();
    EXPECT_TRUE(pBox == nullptr || !pBox->IsShown());
    ASSERT_NE(spGame->GetReelsSpinner(), nullptr);
    libzarn::IWindow* pGameWindow = spGame->MainStage()->GetWindowDevice();
    ASSERT_NE(pGameWindow, nullptr);
    // The entry sequence (title, machine, prize table, controls) runs on the window's frames and enables the spin.
    libzarn::IDisplayObject* pSpin = spGame->Layout("mysteryspinSpinButton");
    ASSERT_NE(pSpin, nullptr);
    // Read under the layout stage's lock, which the module holds as it enables the button.
    const auto fnEnabled = [&] {
        libzarn::IStage* pStage = pSpin->GetStage();
        if (pStage)
            pStage->Lock();
        const bool bEnabled = pSpin->GetEnabled();
        if (pStage)
            pStage->Unlock();
        return bEnabled;
    };
    for (int i = 0; i < 600 && !fnEnabled(); ++i)
        ktvpokertest::PresentWindow(pGameWindow);
    ASSERT_TRUE(fnEnabled());
    pSpin->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    const auto vecPlays = m_upSession->m_control.GameRequests({{"from", m_upSession->MasterJid()}, {"action", "play"}},
                                                              1, 20s);
    ASSERT_EQ(vecPlays.size(), 1u);
    EXPECT_NE(vecPlays[0].body.find(R"("tier":1)"), std::string::npos) << vecPlays[0].body;
    ASSERT_TRUE(RouteAnswersUntil([](int nState) { return nState >= Slot::STATE_PLAY; }, 20s));
    ASSERT_TRUE(PresentUntil(pGameWindow, Slot::STATE_SLOT_MACHINE_HIGHLIGHT_WIN, 2000));
    // Every reel rests on the server's stop with the server's strip, and the win shows symbol 7's effects.
    const int aStops[] = {7, 4, 1};
    for (int r = 0; r < 3; ++r) {
        auto* pReel = dynamic_cast<libzarn::CReelAnimation*>(
            spGame->Game(("mysteryspinSlotMachineReelAnimation" + std::to_string(r)).c_str()));
        ASSERT_NE(pReel, nullptr) << r;
        EXPECT_EQ(pReel->GetReelSymbolIndexByFrame(pReel->GetCurrentFrame()), aStops[r]) << r;
        EXPECT_EQ(pReel->GetReelStrip()[static_cast<size_t>(aStops[r])], 7) << r;
    }
    // The highlight opens the win popup, whose tween ends the round once; the game is idle for the next spin.
    ASSERT_TRUE(PresentUntil(pGameWindow, Slot::STATE_IDLE, 2000));
    const auto vecFinishes = m_upSession->m_control.GameRequests(
        {{"from", m_upSession->MasterJid()}, {"action", "finishGame"}}, 1, 20s);
    EXPECT_EQ(vecFinishes.size(), 1u);
    // More frames do not finish the round again.
    for (int i = 0; i < 100; ++i)
        ktvpokertest::PresentWindow(pGameWindow);
    EXPECT_EQ(m_upSession->m_control.GameRequests({{"from", m_upSession->MasterJid()}, {"action", "finishGame"}}).size(),
              1u);
}

} // namespace
