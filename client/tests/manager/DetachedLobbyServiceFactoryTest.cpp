// The detached tournament lobbies service as the poker manager makes it with the tiling service: answering its
// interface, its module's name registered in the game modules manager, and the open-window broadcast reaching it
// through the manager's messages.

#include <gtest/gtest.h>

#include <memory>

#include "client/lobby/mtt/detached/CDetachedSpecificMttLobbyService.h"
#include "client/lobby/mtt/detached/CMttSpecificLobbyGameModule.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Manager = CTalvekPokerManager;

class DetachedLobbyServiceFactoryTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        CTalvekServiceFactories::RegisterBuiltServices();
        Modules()->UnregisterGameModule(CMttSpecificLobbyGameModule::GAME_MODULE_NAME);
    }
    void TearDown() override
    {
        Manager::Destroy();
        CTalvekOneWindowModeSlot::Release();
        Modules()->UnregisterGameModule(CMttSpecificLobbyGameModule::GAME_MODULE_NAME);
        m_upFolders.reset();
    }
    static libzarn::CGameModulesManager* Modules() { return libzarn::CBoss::GetInstance()->GetGameModulesManager(); }

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(DetachedLobbyServiceFactoryTest, TheManagerMakesTheServiceWithTheTilingServiceAndItRegistersItsModule)
{
    ASSERT_TRUE(Manager::GetInstance()->Initialize(CKtvObject()));
    void* pInterface = nullptr;
    EXPECT_FALSE(Manager::GetInstance()->QueryService(IDetachedSpecificMttLobbyService::IID, &pInterface));
    EXPECT_FALSE(Modules()->IsGameModuleRegistered(CMttSpecificLobbyGameModule::GAME_MODULE_NAME));
    ASSERT_TRUE(Manager::GetInstance()->TryInitializeAppOneWindowModeTiling());
    ASSERT_TRUE(Manager::GetInstance()->QueryService(IDetachedSpecificMttLobbyService::IID, &pInterface));
    auto* pService = static_cast<IDetachedSpecificMttLobbyService*>(pInterface);
    ASSERT_NE(dynamic_cast<CDetachedSpecificMttLobbyService*>(pService), nullptr);
    EXPECT_TRUE(Modules()->IsGameModuleRegistered(CMttSpecificLobbyGameModule::GAME_MODULE_NAME));
    // Nothing open: the broadcast of an unknown tournament opens nothing and is consumed.
    EXPECT_FALSE(pService->IsTournamentViewOpened(13350));
    EXPECT_EQ(pService->OnMessage(nullptr, CDetachedSpecificMttLobbyService::GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY,
                                  CKtvVariant(13350)),
              0);
    EXPECT_FALSE(pService->IsTournamentViewOpened(13350));
    EXPECT_EQ(Modules()->GetActiveGameModulesCount(), 0u);
}

} // namespace
