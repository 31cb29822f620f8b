#pragma once
// Opens tournament lobbies in windows of their own, one detached lobby module per tournament within the open-modules
// limit; a tournament counts as open from its request until its module is destroyed, and every window closes on disconnection.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "client/lobby/mtt/detached/IDetachedSpecificMttLobbyService.h"

class CMttSpecificLobbyGameModule;

namespace libzarn {
class CEventListener;
class CGameModulesManager;
class IEvent;
} // namespace libzarn

class CDetachedSpecificMttLobbyService : public IDetachedSpecificMttLobbyService {
public:
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    static constexpr int GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY = 210226;

    // The modules manager of the framework unless one is given (tests).
    explicit CDetachedSpecificMttLobbyService(libzarn::CGameModulesManager* pModules = nullptr);
    ~CDetachedSpecificMttLobbyService() override;
    CDetachedSpecificMttLobbyService(const CDetachedSpecificMttLobbyService&) = delete;
    CDetachedSpecificMttLobbyService& operator=(const CDetachedSpecificMttLobbyService&) = delete;

    // Only broadcasts: 108992 stops (passed on), 108993 starts (passed on), 210226 opens its tournament (0).
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // Registers the detached lobby module's name; false without a modules manager.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override { StopService(); }
    bool StartService() override { return true; }
    // Closes every window and forgets them.
    bool StopService() override;

    bool OpenTournamentView(uint64_t nTournamentId) override;
    virtual size_t GetOpenedViewCount();
    bool IsTournamentViewOpened(uint64_t nTournamentId) override;
    virtual void OnGameModuleDestroyed(libzarn::IEvent* pEvent);
    virtual void OnGameModuleReady(libzarn::IEvent* pEvent);
    virtual void CloseAllOpenedViews();

    // Windows asked for and not yet reported ready.
    size_t GetPendingViewCount();

private:
    libzarn::CGameModulesManager* Modules() const;
    // The window of a tournament already asked for is brought forward: true when there is one (open or pending).
    bool RaiseOpened(uint64_t nTournamentId);
    bool IsOverModulesLimit();
    void AddListeners();
    bool CreateAndLoad(uint64_t nTournamentId);
    // Under the mutex.
    void ForgetTournamentOf(int64_t llGameId);
    static int64_t GameIdOf(libzarn::IEvent* pEvent);

    libzarn::CGameModulesManager* m_pGivenModules;
    std::recursive_mutex m_mutex;
    std::map<int64_t, CMttSpecificLobbyGameModule*> m_mapOpenModules;
    std::map<uint64_t, int64_t> m_mapOpenTournaments;
    // Game id to tournament of the windows created and loaded, not yet ready.
    std::map<int64_t, uint64_t> m_mapPending;
    std::shared_ptr<libzarn::CEventListener> m_spDestroyListener;
    std::shared_ptr<libzarn::CEventListener> m_spReadyListener;
    // The manager the listeners were added to.
    libzarn::CGameModulesManager* m_pListenedModules = nullptr;
};
