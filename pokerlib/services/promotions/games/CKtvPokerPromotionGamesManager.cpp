/*
 * Keeps two maps keyed by game id: the module name registered for it and the module id now running
 * it. RegisterPromotionGameModule fills the first. LaunchPromoGame moves a game through the
 * second: the entry is 0 while OpenModule works and holds the real module id afterwards. Server
 * messages are looked up in that same map, and the framework's destroy event or
 * CloseAllOpenedGames takes entries out. InitializeService must come before StartService, and
 * logging in or disconnecting starts or stops the service through OnMessage.
 */
#include "pokerlib/services/promotions/games/CKtvPokerPromotionGamesManager.h"

#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/IGameModule.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/IKtvPokerPromotionGame.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"

namespace ktvpokerlib {

namespace {

// Null when there is no module or it does not implement the promotion game interface. The pointer
// is borrowed: the caller has to hold spModule for as long as it uses the result.
IKtvPokerPromotionGame* PromotionGameOf(const std::shared_ptr<libzarn::IGameModule>& spModule)
{
    void* pGame = nullptr;
    if (!spModule || !spModule->QueryInterface(IKtvPokerPromotionGame::IID, &pGame))
        return nullptr;
    return static_cast<IKtvPokerPromotionGame*>(pGame);
}

} // namespace

CKtvPokerPromotionGamesManager::~CKtvPokerPromotionGamesManager() { DestroyService(); }

// Refuses a second call until DestroyService has run, and refuses while the framework has no
// modules manager yet, so a caller may simply try again later.
bool CKtvPokerPromotionGamesManager::InitializeService(const CKtvVariant&)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    if (m_bInitialized.load() || !pModules)
        return false;
    m_pGameModulesManager = pModules;
    // The callback captures a bare this, so DestroyService has to take the listener off the
    // modules manager before the object goes.
    m_spGameDestroyListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_GAME_DESTROY, [this](libzarn::IEvent* pEvent) { OnGameDestroyEvent(pEvent); });
    m_pGameModulesManager->AddEventListener(m_spGameDestroyListener);
    // Set ahead of the broadcast, so a receiver that answers it by calling StartService is not
    // turned away.
    m_bInitialized.store(true);
    pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMO_GAMES_MANAGER_INITIALIZED, CKtvVariant());
    return true;
}

bool CKtvPokerPromotionGamesManager::StartService()
{
    if (!m_bInitialized.load() || m_bStarted.load())
        return false;
    // May still be null after this line; OneWindowMode then asks the factory again at each use.
    if (!m_spOneWindowModeManager)
        m_spOneWindowModeManager = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
    // Looked up once and kept until DestroyService. Without it the service still starts, and the
    // start-up parameters just carry no language.
    if (!m_pUserSettings) {
        const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
        void* pTable = nullptr;
        if (spDatabase && spDatabase->QueryAppDBTable(IKtvCommonDBUserSettingsTable::IID, &pTable))
            m_pUserSettings = static_cast<IKtvCommonDBUserSettingsTable*>(pTable);
    }
    m_bStarted.store(true);
    return true;
}

// Answers whether the service was running. The registrations stay, so after the next login games
// can be launched without registering them again.
bool CKtvPokerPromotionGamesManager::StopService()
{
    const bool bWasStarted = m_bStarted.load();
    if (bWasStarted) {
        CloseAllOpenedGames();
        m_bStarted.store(false);
    }
    return bWasStarted;
}

void CKtvPokerPromotionGamesManager::DestroyService()
{
    // Stopping comes first because CloseAllOpenedGames needs m_pGameModulesManager, which is
    // cleared further down. A second call finds the pointers null and does nothing more, so the
    // destructor may follow an explicit call.
    StopService();
    if (m_pGameModulesManager && m_spGameDestroyListener)
        m_pGameModulesManager->RemoveEventListener(m_spGameDestroyListener);
    m_spGameDestroyListener.reset();
    m_bInitialized.store(false);
    m_pGameModulesManager = nullptr;
    m_spOneWindowModeManager.reset();
    m_pUserSettings = nullptr;
}

int CKtvPokerPromotionGamesManager::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // Messages that come from a display object are not for the service. Of the rest, only the
    // close-all request is answered with 0; the others are acted on and still answered with -1.
    if (pSender)
        return -1;
    switch (nId) {
    case ZRM_KTVPOKERLIB_PROMO_GAMES_CLOSE_ALL:
        CloseAllOpenedGames();
        return 0;
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        StopService();
        return -1;
    case ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        StartService();
        return -1;
    case ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED:
        if (m_bInitialized.load() && m_bStarted.load())
            RouteServerMessage(data);
        return -1;
    default:
        return -1;
    }
}

// Expects a record such as {promogameMsg: true, data: {tags: ..., payLoad: {gameId: "g1"}}} and
// drops it silently when a part is missing. The running game receives the whole data element, not
// just payLoad.
void CKtvPokerPromotionGamesManager::RouteServerMessage(const CKtvVariant& payload)
{
    const std::shared_ptr<CKtvVariant>& spRecord = payload.AsVariantPtr();
    if (!spRecord || !dbread::Bool(dbread::Find(*spRecord, "promogameMsg")))
        return;
    const CKtvVariant* pData = dbread::Find(*spRecord, "data");
    const CKtvVariant* pPayLoad = pData ? dbread::Find(*pData, "payLoad") : nullptr;
    // The tags entry only has to be present here; its content is left to the game.
    if (!dbread::IsMap(pData) || !dbread::Find(*pData, "tags") || !dbread::IsMap(pPayLoad))
        return;
    const CKtvVariant* pGameId = dbread::Find(*pPayLoad, "gameId");
    if (!pGameId || pGameId->GetType() != CKtvVariant::Type::STRING)
        return;
    long long llModuleId = OPENING_MODULE_ID;
    {
        // Held for the lookup alone, so that the game's handler runs without it and may call back
        // into the manager from another thread without blocking.
        std::lock_guard lock(m_mutex);
        auto it = m_mapLaunchedGames.find(pGameId->AsString());
        if (it == m_mapLaunchedGames.end())
            return;
        llModuleId = it->second;
    }
    // A message for a game whose module is still opening is dropped, not queued.
    if (llModuleId == OPENING_MODULE_ID || !m_pGameModulesManager)
        return;
    // The shared handle keeps the module alive through the call even when it closes meanwhile.
    const std::shared_ptr<libzarn::IGameModule> spModule = m_pGameModulesManager->GetGameModuleInstance(llModuleId);
    if (IKtvPokerPromotionGame* pGame = PromotionGameOf(spModule))
        pGame->HandlePromotionGameModuleMessage(*pData);
}

// Games that are still opening are counted too.
size_t CKtvPokerPromotionGamesManager::GetLaunchedPromoGamesCount()
{
    std::lock_guard lock(m_mutex);
    return m_mapLaunchedGames.size();
}

bool CKtvPokerPromotionGamesManager::IsPromoGameLaunched(const TKtvString<char>& strGameId)
{
    if (!m_bInitialized.load() || !m_bStarted.load())
        return false;
    std::lock_guard lock(m_mutex);
    return m_mapLaunchedGames.count(strGameId) > 0;
}

// The first registration of a game id wins: a second one gets 1 and leaves the stored module name
// as it was.
int CKtvPokerPromotionGamesManager::RegisterPromotionGameModule(const TKtvString<char>& strGameId,
                                                                const TKtvString<char>& strModuleName,
                                                                const GameModuleFactory& factory)
{
    if (strGameId.empty() || strModuleName.empty() || !factory)
        return -1;
    std::lock_guard lock(m_mutex);
    if (m_mapRegisteredGames.count(strGameId) > 0)
        return 1;
    if (!m_pGameModulesManager)
        return -1;
    // Two game ids may share one module name. The factory is handed over only when the name is new
    // to the modules manager; for a known name the factory given here is not used.
    if (!m_pGameModulesManager->IsGameModuleRegistered(strModuleName) &&
        m_pGameModulesManager->RegisterGameModule(strModuleName, factory) < 0)
        return -1;
    m_mapRegisteredGames[strGameId] = strModuleName;
    return 0;
}

// Decides under the lock which of three cases applies, then acts with the lock released: -1 in
// llRunningId means no entry, 0 an opening module, a positive value a running module.
int CKtvPokerPromotionGamesManager::LaunchPromoGame(const TKtvString<char>& strGameId, const CKtvVariant& params)
{
    if (!m_bInitialized.load() || !m_bStarted.load() || !m_pGameModulesManager)
        return LAUNCH_NOT_READY;
    TKtvString<char> strModuleName;
    long long llRunningId = -1;
    {
        std::lock_guard lock(m_mutex);
        auto itGame = m_mapRegisteredGames.find(strGameId);
        if (itGame == m_mapRegisteredGames.end())
            return LAUNCH_UNKNOWN_GAME;
        if (auto itRunning = m_mapLaunchedGames.find(strGameId); itRunning != m_mapLaunchedGames.end()) {
            llRunningId = itRunning->second;
        } else {
            // Recorded before the lock is left, so that a second launch meanwhile opens no second module.
            strModuleName = itGame->second;
            m_mapLaunchedGames[strGameId] = OPENING_MODULE_ID;
        }
    }
    // A launch whose module is still being opened counts as running.
    if (llRunningId == OPENING_MODULE_ID)
        return LAUNCH_ALREADY_RUNNING;
    if (llRunningId > 0)
        return ReLaunch(strGameId, llRunningId, params);
    // The opening entry is already in the map at this point, so a refusal has to remove it. Left
    // behind, it would make every later launch of this game answer that it is already running.
    if (IsLimitReached()) {
        ForgetOpening(strGameId);
        return LAUNCH_LIMIT_REACHED;
    }
    return OpenModule(strGameId, strModuleName, params);
}

// Hands the new parameters to the running game as they came, without the additions of
// StartUpParameters. The launched message goes out again, so listeners can get it more than once
// for one module id.
int CKtvPokerPromotionGamesManager::ReLaunch(const TKtvString<char>& strGameId, long long llModuleId,
                                             const CKtvVariant& params)
{
    const std::shared_ptr<libzarn::IGameModule> spModule = m_pGameModulesManager->GetGameModuleInstance(llModuleId);
    if (IKtvPokerPromotionGame* pGame = PromotionGameOf(spModule))
        pGame->ReLaunchNotify(params);
    // Only a game with a window of its own can be brought forward; in one-window mode the window
    // is left alone.
    if (!OneWindowMode()) {
        if (libzarn::IWindow* pWindow = m_pGameModulesManager->GetGameModuleMainWindow(llModuleId))
            pWindow->BringToTop(true);
    }
    BroadcastGame(ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCHED, strGameId, llModuleId);
    return LAUNCH_ALREADY_RUNNING;
}

std::shared_ptr<IKtvPokerAppOneWindowModeManager> CKtvPokerPromotionGamesManager::OneWindowMode() const
{
    // The client's one-window mode may come up after the service started: asked again until it is there.
    if (m_spOneWindowModeManager)
        return m_spOneWindowModeManager;
    return CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
}

// Counts the game about to open as well. With a maximum of 4, three open games give 3 + 1 > 4,
// which is false, and the launch goes on; four give 5 > 4 and it is refused. A maximum of 0
// refuses every new game.
bool CKtvPokerPromotionGamesManager::IsLimitReached()
{
    const int64_t nMaximum = CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
    const std::shared_ptr<IKtvPokerAppOneWindowModeManager> spOneWindow = OneWindowMode();
    // The number comes from the one-window manager or the modules manager, not from
    // m_mapLaunchedGames, so the opening entry just recorded does not count itself.
    const int64_t nOpen = spOneWindow ? spOneWindow->GetOpenedGamesCount()
                                      : static_cast<int64_t>(m_pGameModulesManager->GetActiveGameModulesCount());
    return nOpen + 1 > nMaximum;
}

// Creates the module, loads it and only then puts its id in place of the opening mark. Each
// failing step destroys the module and removes the mark, so the game can be launched again.
int CKtvPokerPromotionGamesManager::OpenModule(const TKtvString<char>& strGameId, const TKtvString<char>& strModuleName,
                                               const CKtvVariant& params)
{
    long long llModuleId = m_pGameModulesManager->GenerateNextGameId();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    // In one-window mode the module gets the root window; otherwise null is passed.
    libzarn::IWindow* pWindow = OneWindowMode() && pWindows ? pWindows->GetRootWindow() : nullptr;
    CKtvVariant startUp = StartUpParameters(params);
    // Like startUp, this lives on the stack of this call and is passed by address, so a module
    // that needs the values later must copy them.
    SPromotionGameModuleInitData initData{strGameId, llModuleId};
    if (m_pGameModulesManager->CreateGameModule(llModuleId, strModuleName, &initData, pWindow) != 0) {
        m_pGameModulesManager->DestroyGameModule(llModuleId, true, true);
        ForgetOpening(strGameId);
        return LAUNCH_FAILED;
    }
    if (m_pGameModulesManager->LoadGameModule(llModuleId, {}, &startUp) != 0) {
        // The map still holds 0 for this game, so a destroy event for this id matches no entry and
        // no destroyed message goes out for a game that was never announced.
        m_pGameModulesManager->DestroyGameModule(llModuleId, true, true);
        ForgetOpening(strGameId);
        return LAUNCH_FAILED;
    }
    {
        std::lock_guard lock(m_mutex);
        auto it = m_mapLaunchedGames.find(strGameId);
        if (it == m_mapLaunchedGames.end() || it->second != OPENING_MODULE_ID) {
            // Everything was closed while the module opened: it goes too.
            m_pGameModulesManager->DestroyGameModule(llModuleId, true, true);
            return LAUNCH_FAILED;
        }
        // From here on server messages reach the module and a new launch goes to ReLaunch.
        it->second = llModuleId;
    }
    // A game in a window of its own comes up in it with its loading screen: hidden, the window would draw nothing
    // and take no click.
    if (!OneWindowMode()) {
        if (libzarn::IWindow* pOwn = m_pGameModulesManager->GetGameModuleMainWindow(llModuleId))
            pOwn->Show(true);
    }
    BroadcastGame(ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCHED, strGameId, llModuleId);
    return LAUNCH_OPENED;
}

// Parameters that are not a map are replaced by an empty one. {"x": 1} with the stored language
// "de" becomes {"x": 1, "pokerAppParams": {"language": "de"}}; a pokerAppParams entry sent by the
// caller is overwritten.
CKtvVariant CKtvPokerPromotionGamesManager::StartUpParameters(const CKtvVariant& params)
{
    CKtvVariant::VariantMap map = params.GetType() == CKtvVariant::Type::MAP ? params.AsMap() : CKtvVariant::VariantMap();
    CKtvVariant::VariantMap app;
    CKtvVariant language;
    if (m_pUserSettings && m_pUserSettings->GetValue("language", language))
        app["language"] = std::make_shared<CKtvVariant>(dbread::String(&language));
    map["pokerAppParams"] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(app)));
    return CKtvVariant(std::move(map));
}

// Removes the entry only while it still carries the opening mark, so that a module id stored
// meanwhile is not lost.
void CKtvPokerPromotionGamesManager::ForgetOpening(const TKtvString<char>& strGameId)
{
    std::lock_guard lock(m_mutex);
    auto it = m_mapLaunchedGames.find(strGameId);
    if (it != m_mapLaunchedGames.end() && it->second == OPENING_MODULE_ID)
        m_mapLaunchedGames.erase(it);
}

void CKtvPokerPromotionGamesManager::CloseAllOpenedGames()
{
    if (!m_pGameModulesManager)
        return;
    // Makes OnGameDestroyEvent return at once, so games closed here send no destroyed message.
    m_bClosingAll.store(true);
    // Takes one entry per round and starts again from the beginning, because the map may change
    // while the lock is released to destroy a module; an iterator kept across that call could
    // become invalid.
    for (;;) {
        long long llModuleId = OPENING_MODULE_ID;
        {
            std::lock_guard lock(m_mutex);
            if (m_mapLaunchedGames.empty())
                break;
            llModuleId = m_mapLaunchedGames.begin()->second;
            m_mapLaunchedGames.erase(m_mapLaunchedGames.begin());
        }
        // An opening entry has no module id to destroy yet. Erasing it is enough: OpenModule finds
        // it gone and destroys the module itself.
        if (llModuleId != OPENING_MODULE_ID)
            m_pGameModulesManager->DestroyGameModule(llModuleId, true, true);
    }
    m_bClosingAll.store(false);
}

// The event's user data points to the id of the destroyed module. Modules that play no promotion
// game match no entry and are ignored.
void CKtvPokerPromotionGamesManager::OnGameDestroyEvent(libzarn::IEvent* pEvent)
{
    if (m_bClosingAll.load() || !pEvent || !pEvent->GetUserData())
        return;
    const long long llModuleId = *static_cast<const long long*>(pEvent->GetUserData());
    TKtvString<char> strGameId;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_mapLaunchedGames.begin(); it != m_mapLaunchedGames.end(); ++it) {
            // Id 0 must not match, since it would remove some game that is still opening.
            if (it->second == llModuleId && llModuleId != OPENING_MODULE_ID) {
                strGameId = it->first;
                m_mapLaunchedGames.erase(it);
                break;
            }
        }
    }
    // Empty means that no entry matched, as registration refuses empty game ids. The name was
    // copied out so that the broadcast runs after the lock is released.
    if (!strGameId.empty())
        BroadcastGame(ZRM_KTVPOKERLIB_PROMO_GAME_DESTROYED, strGameId, llModuleId);
}

// Sends a map such as {gameId: "g1", gameModuleId: 12}; without a CBoss instance nothing is sent.
void CKtvPokerPromotionGamesManager::BroadcastGame(int nId, const TKtvString<char>& strGameId, long long llModuleId)
{
    CKtvVariant::VariantMap map;
    map["gameId"] = std::make_shared<CKtvVariant>(strGameId);
    map["gameModuleId"] = std::make_shared<CKtvVariant>(static_cast<int64_t>(llModuleId));
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, CKtvVariant(std::move(map)));
}

} // namespace ktvpokerlib
