#pragma once
// The promotion games manager: knows which game module plays which mini-game, opens a mini-game as a game module
// on request (one module per game id), routes the promo-game server messages to the running module, and closes
// every mini-game when asked, on disconnection and at exit. Both maps are guarded by one recursive mutex; modules
// are created, loaded, destroyed and called with it released.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"

namespace libzarn {
class CEventListener;
class CGameModulesManager;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppOneWindowModeManager;

class CKtvPokerPromotionGamesManager : public IKtvPokerPromotionGamesManager {
public:
    CKtvPokerPromotionGamesManager() = default;
    ~CKtvPokerPromotionGamesManager() override;
    CKtvPokerPromotionGamesManager(const CKtvPokerPromotionGamesManager&) = delete;
    CKtvPokerPromotionGamesManager& operator=(const CKtvPokerPromotionGamesManager&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    size_t GetLaunchedPromoGamesCount() override;
    bool IsPromoGameLaunched(const TKtvString<char>& strGameId) override;
    int LaunchPromoGame(const TKtvString<char>& strGameId, const CKtvVariant& params) override;
    int RegisterPromotionGameModule(const TKtvString<char>& strGameId, const TKtvString<char>& strModuleName,
                                    const GameModuleFactory& factory) override;
    void CloseAllOpenedGames() override;
    void OnGameDestroyEvent(libzarn::IEvent* pEvent) override;

private:
    // A launched game whose module is still being opened.
    static constexpr long long OPENING_MODULE_ID = 0;

    int ReLaunch(const TKtvString<char>& strGameId, long long llModuleId, const CKtvVariant& params);
    int OpenModule(const TKtvString<char>& strGameId, const TKtvString<char>& strModuleName, const CKtvVariant& params);
    bool IsLimitReached();
    CKtvVariant StartUpParameters(const CKtvVariant& params);
    void RouteServerMessage(const CKtvVariant& payload);
    void ForgetOpening(const TKtvString<char>& strGameId);
    static void BroadcastGame(int nId, const TKtvString<char>& strGameId, long long llModuleId);
    // The one-window mode in force now (none while the client runs its windows apart).
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> OneWindowMode() const;

    std::atomic<bool> m_bInitialized{false};
    std::atomic<bool> m_bStarted{false};
    std::map<TKtvString<char>, TKtvString<char>> m_mapRegisteredGames;
    std::map<TKtvString<char>, long long> m_mapLaunchedGames;
    std::shared_ptr<libzarn::CEventListener> m_spGameDestroyListener;
    std::atomic<bool> m_bClosingAll{false};
    std::recursive_mutex m_mutex;
    libzarn::CGameModulesManager* m_pGameModulesManager = nullptr;
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> m_spOneWindowModeManager;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
};

} // namespace ktvpokerlib
