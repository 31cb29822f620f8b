#pragma once
// CKtvPokerCIPService: fetches the casino games list once per login and orders it by category on a work thread of
// its own, keeps each game's free spins from the server's notices, and opens games as game modules within limits.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"

class CKtvHttpListener2;
struct KtvEventT;

namespace libzarn {
class CEventListener;
class CGameModulesManager;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvCommonDBAppConfigTable;
class IKtvPokerTokenData;

class CKtvPokerCIPService : public IKtvPokerCIPService, public libzarn::CEventDispatcher {
public:
    static constexpr const char* GAMES_LIST_PATH = "poker/token/getcipgamelist";
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED = 109012;
    static constexpr int ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED = 109013;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    static constexpr int ZRM_KTVPOKERLIB_APP_EXIT_REQUEST = 108197;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED = 108996;

    CKtvPokerCIPService() = default;
    ~CKtvPokerCIPService() override;
    CKtvPokerCIPService(const CKtvPokerCIPService&) = delete;
    CKtvPokerCIPService& operator=(const CKtvPokerCIPService&) = delete;

    using IKtvPokerCIPService::GetShortGamesListByCategoryOrdered;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    bool IsAvailable() override;
    bool LaunchGame(const TKtvString<char>& strGameId) override;
    bool GetGamesCategoriesList(std::vector<TKtvString<char>>& out) override;
    bool GetShortGamesListByCategoryOrdered(const TKtvString<char>& strCategory,
                                            std::vector<SGameEntry>& out) override;
    bool GetGamesListByCategoryOrdered(const TKtvString<char>& strCategory, std::vector<SGameData>& out) override;
    bool GetFreespinsCount(const TKtvString<char>& strGameId, uint32_t& count) override;
    bool IsGameNew(const TKtvString<char>& strGameId) override;
    bool GetGameData(const TKtvString<char>& strGameId, SGameData& out) override;
    uint32_t GetOverallFreeSpinsCount() override;
    size_t GetActiveGamesCount() override;

    // Posts the games-list request; false when none could be posted.
    virtual bool RequestServerGamesList();
    // Under the service lock: the games table and categories from the raw games array.
    virtual void ParseGamesListData();
    // Destroys every casino game module this service opened, without asking for balance or free spins.
    virtual void CloseAllOpenedGames();
    // Listener callbacks, on the listener's worker thread.
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpStatus);
    // "game_destroy" of the game modules manager, on the thread that destroys the module.
    virtual void OnGameDestroyEvent(libzarn::IEvent* pEvent);
    virtual void MainWorkThreadFn();

    // What the service was configured with, for its neighbours' checks.
    const TKtvString<char>& GetWebGameModuleName() const { return m_strWebGameModuleName; }
    int32_t GetGamesLimitByJurisdiction();
    bool IsStarted() const { return m_bStarted; }

protected:
    // Stops answering listeners: a derived class whose seams reach members of its own calls it first.
    void EndCallbacks();
    // Seams: a framework message to every window; a line of the client log; the servers' balance and free-spins
    // requests; a message to the root window's primary stage.
    virtual void Broadcast(int nId, const CKtvVariant& payload);
    virtual void WriteLog(const TKtvString<char>& strLine);
    virtual void RequestFreeSpins();
    virtual void RequestBalance();
    virtual void PostToRootStage(int nId, const CKtvVariant& payload);

private:
    bool IsEnabledByClientId(IKtvCommonDBAppConfigTable* pConfig);
    void ReadGamesLimit();
    void StartWorkThread();
    void StopWorkThread();
    void HandleFreeSpinsNotice(const CKtvVariant& data);
    // Under the service lock: the category's games in their order.
    std::vector<const SGameData*> OrderedGamesOf(const TKtvString<char>& strCategory);
    // True with the text to show when a limit refuses the launch; otherwise the launch is reserved.
    bool IsRefusedByLimit(libzarn::CGameModulesManager& modules, bool bOneWindow, TKtvString<char>& strText);
    bool OpenGameModule(libzarn::CGameModulesManager& modules, const SGameData& game, bool bOneWindow);
    void ShowLimitText(const TKtvString<char>& strText, bool bOneWindow);
    static libzarn::CGameModulesManager* GameModules();
    static TKtvString<char> Text(const char* pszKey);

    mutable std::recursive_mutex m_mutex;
    // Read by the windows that ask while the root window's thread starts and stops the service.
    std::atomic<bool> m_bInitialized{false};
    std::atomic<bool> m_bStarted{false};
    bool m_bAvailable = false;
    TKtvString<char> m_strWebGameModuleName;
    bool m_bEmptyModuleNameLogged = false;
    CKtvVariant m_varMode;
    uint32_t m_nOverallFreeSpins = 0;
    int32_t m_nGamesLimitByJurisdiction = -1;
    std::shared_ptr<CKtvHttpListener2> m_spListRequestListener;
    CKtvVariant m_varRawGames;
    std::map<TKtvString<char>, SGameData> m_mapGames;
    std::vector<TKtvString<char>> m_vecCategories;
    std::map<int64_t, TKtvString<char>> m_mapOpenedGames;
    size_t m_nOpenedGamesCount = 0;
    // Launches between their limit check and their record: they count against the limit.
    size_t m_nLaunchesUnderWay = 0;
    std::thread m_workThread;
    KtvEventT* m_pStopEvent = nullptr;
    KtvEventT* m_pDataReadyEvent = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spDestroyListener;
    libzarn::CGameModulesManager* m_pListenedModules = nullptr;
    IKtvCommonDBAppConfigTable* m_pAppConfig = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
