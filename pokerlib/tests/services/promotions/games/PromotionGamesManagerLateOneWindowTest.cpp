// The promotion games manager started before the client's one-window mode comes up: once it is there, a launch
// counts the games the one-window mode has open and opens the game in the root window, as a manager started
// after it does.

#include <gtest/gtest.h>

#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/tests/app/support/CTestGameModule.h"
#include "framework/stage/CStage.h"
#include "framework/window/CWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {
namespace {

using LateManager = ktvpokerlib::CKtvPokerPromotionGamesManager;

// Starts the manager while the one-window query still answers null, supplies the one-window
// manager afterwards, and then launches a game. The query reads m_spLateOneWindow each time it is
// called, so filling that member at the end of SetUp is all it takes for the mode to come up. Both
// tests launch the one registered game: the first expects a refusal, the second looks at the
// window the game opened in.
class PromotionGamesManagerLateOneWindowTest : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The lambda holds the fixture's address and reads the member at call time, not now. It
        // must not be called once the fixture is gone.
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
            [this]() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> { return m_spLateOneWindow; });
        m_pLateModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
        ASSERT_NE(m_pLateModules, nullptr);
        ASSERT_TRUE(m_manager.InitializeService(CKtvVariant()));
        ASSERT_TRUE(m_manager.StartService()) << "started while the one-window mode is not up";
        // The fixture keeps only a weak pointer to the game, so the factory does not prolong its
        // life.
        ASSERT_EQ(m_manager.RegisterPromotionGameModule("tumblo", m_strLateModule, [this] {
            auto spGame = std::make_shared<ktvtest::CTestGameModule>();
            m_wpLateGame = spGame;
            return std::static_pointer_cast<libzarn::IGameModule>(spGame);
        }), 0);
        // This has to stay after StartService; set any earlier, the tests would cover a manager
        // started with the mode already up.
        m_spLateOneWindow = std::make_shared<CFakeOneWindowModeManager>();
    }
    void TearDown() override
    {
        m_manager.DestroyService();
        m_pLateModules->UnregisterGameModule(m_strLateModule);
        CKtvPokerLibApplicationFactory::Reset();
    }

    LateManager m_manager;
    std::shared_ptr<CFakeOneWindowModeManager> m_spLateOneWindow;
    libzarn::CGameModulesManager* m_pLateModules = nullptr;
    TKtvString<char> m_strLateModule = "promoTestLateOneWindow";
    std::weak_ptr<ktvtest::CTestGameModule> m_wpLateGame;
};

TEST_F(PromotionGamesManagerLateOneWindowTest, TheLimitIsTheOneWindowModesCount)
{
    // The fixture sets no limit of its own, so the count is put far beyond any sensible one.
    m_spLateOneWindow->m_nOpened = 1000000;
    EXPECT_EQ(m_manager.LaunchPromoGame("tumblo", Json(R"({"promoGameData": {}})")),
              LateManager::LAUNCH_LIMIT_REACHED);
    // An empty pointer means that the factory never ran or that its game has already been
    // released; either way the refused launch leaves no game.
    EXPECT_EQ(m_wpLateGame.lock(), nullptr);
}

TEST_F(PromotionGamesManagerLateOneWindowTest, TheGameOpensInTheRootWindow)
{
    ASSERT_EQ(m_manager.LaunchPromoGame("tumblo", Json(R"({"promoGameData": {}})")),
              LateManager::LAUNCH_OPENED);
    // The lock keeps the game alive while its stage is examined.
    const auto spGame = m_wpLateGame.lock();
    ASSERT_NE(spGame, nullptr);
    libzarn::CStage* pStage = spGame->GetValidGameModuleMainStage();
    ASSERT_NE(pStage, nullptr);
    EXPECT_EQ(pStage->GetWindowDevice(), libzarn::CBoss::GetInstance()->GetWindowsManager()->GetRootWindow());
}

} // namespace
} // namespace ktvpokertest
