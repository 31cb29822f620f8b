// The mini-game modules the client offers to the promotion games manager, one row per game id.
#include "client/manager/CTalvekPokerManager.h"

#include <mutex>
#include <utility>

#include "client/games/penalty/CKtvPenaltyPromotionGame.h"
#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "client/games/tumblo/CKtvTumbloPromotionGame.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinPromotionGame.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"

bool CTalvekPokerManager::RegisterPromotionGames()
{
    if (!HasService(SERVICE_PROMOTION_GAMES))
        return false;
    std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spRow;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        spRow = m_services[SERVICE_PROMOTION_GAMES].spService;
    }
    auto* pGames = dynamic_cast<ktvpokerlib::IKtvPokerPromotionGamesManager*>(spRow.get());
    if (!pGames)
        return true; // a row of another kind (a test's) has no games to register
    // The games without a module in this client yet are offered without a module factory, which the manager
    // refuses, so that their launches answer "unknown game".
    const std::pair<const char*, const char*> aGames[] = {
        {"tumblo", "tumblo"},         {"vortanflips", "tumblo"},   {"penalty", "penalty"},
        {"ragstoriches", "ragstoriches"}, {"zentrix21", "zentrix21"},
    };
    for (const auto& [pszGameId, pszModule] : aGames) {
        ktvpokerlib::IKtvPokerPromotionGamesManager::GameModuleFactory factory;
        if (TKtvString<char>(pszModule) == ketra_zentrix21::CZentrix21PromotionGame::GetZentrix21PromotionGameModuleName())
            factory = &ketra_zentrix21::CZentrix21PromotionGame::CreateZentrix21PromotionGameModule;
        if (TKtvString<char>(pszModule) == ketra_penalty::CKtvPenaltyPromotionGame::GetPenaltyPromotionGameModuleName())
            factory = &ketra_penalty::CKtvPenaltyPromotionGame::CreatePenaltyPromotionGameModule;
        using ketra_ragstoriches::CKtvRagsToRichesPromotionGame;
        if (TKtvString<char>(pszModule) == CKtvRagsToRichesPromotionGame::GetRagsToRichesPromotionGameModuleName())
            factory = &CKtvRagsToRichesPromotionGame::CreateRagsToRichesPromotionGameModule;
        using ketra_tumblo::CKtvTumbloPromotionGame;
        if (TKtvString<char>(pszModule) == CKtvTumbloPromotionGame::GetTumbloPromotionGameModuleName())
            factory = &CKtvTumbloPromotionGame::CreateTumbloPromotionGameModule;
        pGames->RegisterPromotionGameModule(pszGameId, pszModule, factory);
    }
    // The three-reel slot.
    pGames->RegisterPromotionGameModule(ketra_mysteryspin::CMysterySpinPromotionGame::GAMEMODULE_NAME,
                                        ketra_mysteryspin::GetMysterySpinPromotionGameModuleName(),
                                        &ketra_mysteryspin::CreateMysterySpinPromotionGameModule);
    // The pick-a-card game of the bonus-time promotion.
    using ketra_bonustime::CBonusTimePromotionGame;
    pGames->RegisterPromotionGameModule(CBonusTimePromotionGame::GetBonusTimePromotionGameModuleName(),
                                        CBonusTimePromotionGame::GetBonusTimePromotionGameModuleName(),
                                        &CBonusTimePromotionGame::CreateBonusTimePromotionGameModule);
    return true;
}

