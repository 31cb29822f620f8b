// The client's promotion mini-games as the real promotion games manager receives them: the pick-a-card game is
// offered with its module, which does not start without a bonus-time promotion, while an id offered without a
// module stays unknown.

#include <gtest/gtest.h>

#include <memory>

#include "client/manager/CTalvekPokerManager.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Manager = CTalvekPokerManager;
using Games = ktvpokerlib::IKtvPokerPromotionGamesManager;

class TalvekPokerManagerPromotionGamesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        // Every service a bare one but the promotion games manager, which is the library's own.
        for (int i = 0; i < Manager::SERVICE_COUNT; ++i) {
            const auto service = static_cast<Manager::EService>(i);
            Manager::SetServiceFactory(service, [this, service](bool) {
                std::shared_ptr<ktvpokerlib::IKtvPokerLibService> sp;
                if (service == Manager::SERVICE_PROMOTION_GAMES) {
                    auto spGames = std::make_shared<ktvpokerlib::CKtvPokerPromotionGamesManager>();
                    m_pGames = spGames.get();
                    sp = spGames;
                } else if (service == Manager::SERVICE_PROMOTIONS) {
                    auto spPromotions = std::make_shared<CNoPromotions>();
                    return Manager::SServiceObject{spPromotions,
                                                   static_cast<ktvpokerlib::IPromotionsHelperService*>(spPromotions.get())};
                } else {
                    sp = std::make_shared<CBareService>();
                }
                return Manager::SServiceObject{sp, sp.get()};
            });
        }
    }
    void TearDown() override
    {
        Manager::Destroy();
        if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
            pModules->UnregisterGameModule("bonustime");
        for (int i = 0; i < Manager::SERVICE_COUNT; ++i)
            Manager::SetServiceFactory(static_cast<Manager::EService>(i), nullptr);
        m_upFolders.reset();
    }

    class CBareService : public ktvpokerlib::IKtvPokerLibService {
    public:
        int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
        bool InitializeService(const CKtvVariant&) override { return true; }
        void DestroyService() override {}
        bool StartService() override { return true; }
        bool StopService() override { return true; }
    };

    // The promotions service with no promotion active.
    class CNoPromotions : public ktvpokerlib::IPromotionsHelperService {
    public:
        bool InitializeService(const CKtvVariant&) override { return true; }
        bool StartService() override { return true; }
        bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return false; }
    };

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
    ktvpokerlib::CKtvPokerPromotionGamesManager* m_pGames = nullptr;
};

TEST_F(TalvekPokerManagerPromotionGamesTest, ThePickCardGameIsOfferedWithItsModule)
{
    CKtvObject definition;
    ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
    Manager::GetInstance()->CreatePromotionServices();
    ASSERT_NE(m_pGames, nullptr);
    // As the application's start-up brings it up (its initialisation asks for the games to be registered).
    m_pGames->InitializeService(CKtvVariant());
    m_pGames->StartService();
    ASSERT_TRUE(Manager::GetInstance()->RegisterPromotionGames());
    EXPECT_EQ(m_pGames->RegisterPromotionGameModule("bonustime", "bonustime",
                                                    [] { return std::shared_ptr<libzarn::IGameModule>(); }),
              1)
        << "already registered";
    // No bonus-time promotion is active: the module is made and refuses to start.
    EXPECT_EQ(m_pGames->LaunchPromoGame("bonustime", CKtvVariant()), Games::LAUNCH_FAILED);
    EXPECT_FALSE(m_pGames->IsPromoGameLaunched("bonustime"));
    EXPECT_EQ(m_pGames->LaunchPromoGame("nosuchgame", CKtvVariant()), Games::LAUNCH_UNKNOWN_GAME);
    // The penalty shoot-out has its module.
    EXPECT_EQ(m_pGames->RegisterPromotionGameModule("penalty", "penalty",
                                                    [] { return std::shared_ptr<libzarn::IGameModule>(); }),
              1)
        << "already registered";
    // So has the rags-to-riches climb.
    EXPECT_EQ(m_pGames->RegisterPromotionGameModule("ragstoriches", "ragstoriches",
                                                    [] { return std::shared_ptr<libzarn::IGameModule>(); }),
              1)
        << "already registered";
    // Both flip games share one module.
    for (const char* pszGameId : {"tumblo", "vortanflips"})
        EXPECT_EQ(m_pGames->RegisterPromotionGameModule(pszGameId, "tumblo",
                                                        [] { return std::shared_ptr<libzarn::IGameModule>(); }),
                  1)
            << pszGameId << " already registered";
}

} // namespace
