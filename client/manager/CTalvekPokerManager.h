#pragma once
// The application's owner of everything between the framework and the screens: the HTTP listener pool, the
// database, the currency formatter, the XMPP connection manager and the poker-library services, created in groups
// as the start-up advances, found by interface id, offered every root-window message and destroyed in a fixed order.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CTalvekDB;

namespace libzarn {
class CBoss;
class CEventListener;
class CGameModulesManager;
class CLangLocalizer;
class CWindowsManager;
class IAnimateable;
class IEvent;
class IJuggler;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {
class CHttpListenerPoolService;
class CKtvPokerCurrencyFormatter;
class CXmppConnectionManager;
class IKtvDeeplinkService;
class IKtvPokerLibService;
} // namespace ktvpokerlib

class CTalvekPokerManager : public libzarn::CEventDispatcher {
public:
    // Dispatched on the manager before every logout it starts.
    static constexpr const char* EVENT_USER_LOGOUT_INITIATED = "talvek_ktvpokermanager_event_userlogoutinitiated";
    // The idle check runs this often; a configured time-out is capped at 7 days.
    static constexpr long long INACTIVITY_CHECK_MS = 60000;
    static constexpr uint64_t MAX_INACTIVITY_TIMEOUT_S = 7ull * 24 * 3600;
    static constexpr uint32_t MIN_BALANCE_POLLING_S = 30;

    // Every service row of the registry, in the order of its groups.
    enum EService : int {
        // group 1
        SERVICE_CACHED_FILES, SERVICE_TEXTURES, SERVICE_SOUNDS, SERVICE_TABLES_MANAGER, SERVICE_LOGIN_MANAGER,
        SERVICE_ACHIEVEMENTS, SERVICE_DEEPLINK, SERVICE_USER_STARTUP,
        // group 2
        SERVICE_TILING, SERVICE_DETACHED_MTT_LOBBY, SERVICE_IN_APP_BROWSER,
        // group 3
        SERVICE_CIP, SERVICE_JURISDICTION, SERVICE_NEW_TICKET_AWARD, SERVICE_TOURNAMENT_MONITOR, SERVICE_APP_RATING,
        SERVICE_TABLE_CHAT, SERVICE_GLOBAL_THEME, SERVICE_URI_SCHEME_DEEPLINK,
        // group 4
        SERVICE_PROMOTIONS, SERVICE_PROMO_PACKAGE, SERVICE_DASHBOARD_VIEW, SERVICE_PROMOTION_GAMES,
        SERVICE_PROMO_BANNERS,
        // never created here
        SERVICE_HUD, SERVICE_BIOMETRIC, SERVICE_HAND_HISTORY_EXPORT,
        SERVICE_COUNT
    };

    // A created service: the object as a service, and as the interface its lookup answers with.
    struct SServiceObject {
        std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spService;
        void* pInterface = nullptr;
    };
    // Makes one service (the tiling row is told whether the one-window mode is on); empty when it cannot.
    using ServiceFactory = std::function<SServiceObject(bool bOneWindowMode)>;

    // The manager, created on first use.
    static CTalvekPokerManager* GetInstance();
    // The manager, or null when there is none.
    static CTalvekPokerManager* TryGetInstance();

    // The factory of a row (later work plugs its service in here; tests plug fakes); an empty one removes it.
    static void SetServiceFactory(EService service, ServiceFactory factory);
    // The own key of a row in the "appServices" block (null for rows without one), its interface id, whether it
    // is offered messages.
    static const char* GetServiceKey(EService service);
    static const char* GetServiceIID(EService service);

    // From the start-up module's definition: the pool, the database, the formatter, group 1, the XMPP manager and
    // the root-window callback. False (nothing made) without boss, windows manager or root window; a second call
    // answers true and does nothing.
    bool Initialize(const CKtvObject& definition);
    bool IsInitialized() const { return m_bInitialized.load(); }
    // The service registry: true and the object for a known id whose object exists, else false (out untouched).
    bool QueryService(const char* pszIID, void** ppOut);

    // Groups 1 to 4. Each creates only the members that are absent, so a repeated trigger registers nothing twice.
    void CreateServices(const CKtvVariant& config);
    bool TryInitializeAppOneWindowModeTiling();
    void CreateConfigurationServices();
    void CreatePromotionServices();

    void RegisterPokerLibService(ktvpokerlib::IKtvPokerLibService* pService);
    void UnregisterPokerLibService(ktvpokerlib::IKtvPokerLibService* pService);
    // The services offered messages, in forwarding order.
    std::vector<ktvpokerlib::IKtvPokerLibService*> GetRegisteredServices();

    // Every root-window message: the manager's own reaction, then (unless consumed) the database and every
    // registered service, in order. 0 when consumed, else -1.
    int OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    // The payload of 108996: 0 when the manager consumed the server message, non-zero otherwise.
    int HandleXMPPMessage(const CKtvVariant& data);
    // A scoped "system" notification shown by the application itself (one-window mode only); true when shown.
    bool HandleScopedNotifyEvent(const CKtvVariant& payLoad, const TKtvString<char>& strSubKind);
    // Opens a configured link id or a URL; with bDeepLink the server is asked for the link's data.
    void OpenLink(const TKtvString<char>& strId, bool bDeepLink);
    // The listener that link buttons get: a touch end opens the link its target's tag names ("linkId", else
    // "link"), as a link id or URL without deep link. Made by Initialize.
    std::shared_ptr<libzarn::CEventListener> GetTounchEndForLinkOpenEventListener() const
    {
        return m_spLinkTouchListener;
    }
    void OnTouchEndForOpenLinkEventHandler(libzarn::IEvent* pEvent);
    // A server deep-link record {"link", "view"}: opened in the system or the in-app browser.
    void HandleXMPP_DeepLink(const CKtvVariant& record);
    // The deep-link service's answer {"id", "deeplink"}: handled only when its id is the oldest pending request.
    void OnDeeplinkResponseHandler(const CKtvVariant& response);
    void AddPendingDeeplinkRequest(int64_t nRequestId);
    // The deep-link service of its row, or null.
    std::shared_ptr<ktvpokerlib::IKtvDeeplinkService> DeeplinkService();
    size_t GetPendingDeeplinkRequestCount();
    void InitiateUserLogout(const CKtvObject* pParams = nullptr);
    // A ticket handed straight to the login service (on the root window's message thread, as its messages are);
    // false when there is no login service.
    bool HandTicketToLogin(const TKtvString<char>& strTicket);
    // Ends the login under way wherever it is: a token still on its way is dropped, a token already answered
    // connects nothing (its arrival is swallowed), a connection made is logged out. A new login clears the end.
    void EndLogin();

    // Idle logout, measured on the monotonic clock.
    void ResetInactivityTimeout();
    void EnableInactivityTimer(bool bEnable);
    void OnInactivityTimerCheck(const CKtvVariant& payload);
    uint64_t GetInactivityTimeout() const { return m_nInactivityTimeout.load(); }
    void EnableGetBalancePollingTimer(bool bEnable);
    // On 108204: registers the promotion mini-games with the promotion games manager when there is one. No
    // factory makes that manager yet (nor the mini-game modules it would launch), so today nothing is registered.
    // Answers whether the manager was there.
    bool RegisterPromotionGames();
    uint32_t GetBalancePollingInterval() const { return m_nBalancePollingInterval.load(); }
    bool IsLoggedIn() const { return m_bLoggedIn.load(); }
    // Posted to the root window by a login: the dashboard's start, once the login's other handlers have run.
    static constexpr int START_DASHBOARD_AFTER_LOGIN = 209196;

    // Seams: the juggler of the timers (default: the root window's), the monotonic clock in seconds, and the
    // system's URL opener (default: the application's). Each receives only https URLs.
    void SetTimerJuggler(libzarn::IJuggler* pJuggler) { m_pTimerJuggler = pJuggler; }
    void SetMonotonicClock(std::function<uint64_t()> fnClock) { m_fnClock = std::move(fnClock); }
    void SetSystemUrlOpener(std::function<bool(const char*)> fnOpen) { m_fnOpenUrl = std::move(fnOpen); }
    // Whether a URL may reach a browser: https with a host, no blanks or control characters.
    static bool IsOpenableUrl(const TKtvString<char>& strUrl);
    // A locale name such as "en" or "en_US".
    static bool IsLanguageName(const TKtvString<char>& strLanguage);

    void PrepareForShutdown();
    // Shuts everything down (waiting for a message delivery in flight) and deletes the manager; false when there
    // is no manager or it is not initialised.
    static bool Destroy();
    // Destroy's order of the service rows.
    static const std::array<EService, 25>& GetDestroyOrder();

    // Read access for the library's factory functions.
    std::shared_ptr<CTalvekDB> GetDatabase() const { return m_spDatabase; }
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> GetCurrencyFormatter() const { return m_spFormatter; }
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> GetXmppConnectionManager() const { return m_spXmpp; }
    const CKtvVariant& GetServicesConfiguration() const { return m_varServicesConfig; }
    bool GetOpenLinksInExternalBrowser() const { return m_bOpenLinksExternal; }

private:
    class CWindowCallback;

    CTalvekPokerManager();
    ~CTalvekPokerManager() override;

    // The creation pattern: make, InitializeService with the block, register on success (when bRegister).
    bool CreateService(EService service, bool bRegister);
    void DestroyServiceRow(EService service);
    bool HasService(EService service);
    void ShutDown();
    void DestroyGameModulesBeforeServices(libzarn::CGameModulesManager& modules);
    // The manager's own reaction to a message: true when it consumed it.
    bool HandleOwnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    // Links are addressed to the root window's primary stage: a link's request to open a configured link (209200)
    // is the manager's as one without a sender.
    bool IsLinkRequestToThePrimaryStage(libzarn::IDisplayObject* pSender, int nId) const;
    int HandOn(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    // Copies m_registered into the fan-out's lock-free copy; called under m_mtxServices after every change.
    void PublishRegistry();
    // Offers the message to the registered services from position nFrom on, reading the registry at every step.
    void HandOnFrom(size_t nFrom, libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    void OnPlatformTokenReceived();
    // Whether the message begins a login (a ticket, credentials, an operator token, a re-login).
    static bool IsLoginStart(int nId);
    // The login service's row, kept alive by the caller; null parts when it is absent.
    SServiceObject LoginServiceRow();
    void OnUserLoggedIn();
    void OnUserDisconnected();
    // 210343 {"url", "title"}: the page in the in-app browser, on a desktop; held until that service exists.
    void ShowInAppWebView(const CKtvVariant& data);
    // The page held for the in-app browser, once it exists (it comes with the lobby).
    void ShowHeldInAppPage();
    // Whether the start-up messages service exists and runs the messages shown after a login.
    bool IsUserStartupActivated();
    // Adds (or removes) the manager's listener of the deep-link service's answers.
    void ListenToDeeplinkService(bool bListen);
    void ReadBalancePollingInterval();
    void SwitchLanguage(const TKtvString<char>& strLanguage);
    void OnCachedLanguageFileDataResponse(
        libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strLanguage,
        const ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse);
    // The language's file from the cache when stored there, else from the bundle; "en_US" is stored when neither.
    void LoadLanguageDirectly(libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strLanguage);
    void StartRows(std::initializer_list<EService> rows);
    void StopRows(std::initializer_list<EService> rows);
    void OpenUrl(const TKtvString<char>& strUrl, const TKtvString<char>& strTitle, bool bExternal);
    void Broadcast(int nId, const CKtvVariant& payload);
    libzarn::IJuggler* TimerJuggler() const;
    uint64_t NowSeconds() const;
    // Lets the timers' callbacks reach this manager (true) or nothing any more (false).
    void AttachTimerGuard(bool bAttach);

    static std::atomic<CTalvekPokerManager*> ms_pInstance;

    std::atomic<bool> m_bInitialized{false};
    libzarn::CBoss* m_pBoss = nullptr;
    libzarn::CWindowsManager* m_pWindowsManager = nullptr;
    libzarn::IWindow* m_pRootWindow = nullptr;
    CKtvVariant m_varServicesConfig;
    bool m_bOpenLinksExternal = true;
    std::shared_ptr<CWindowCallback> m_spWindowCallback;
    std::shared_ptr<libzarn::CEventListener> m_spLinkTouchListener;

    std::shared_ptr<ktvpokerlib::CHttpListenerPoolService> m_spHttpPool;
    std::shared_ptr<CTalvekDB> m_spDatabase;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> m_spXmpp;

    std::recursive_mutex m_mtxServices;
    std::array<SServiceObject, SERVICE_COUNT> m_services;
    // The newest page asked for before the in-app browser existed; dropped at a logout.
    CKtvVariant m_varHeldInAppPage;
    std::vector<ktvpokerlib::IKtvPokerLibService*> m_registered;
    // A copy of m_registered that a fan-out reads without a lock, written under m_mtxServices as a sequence lock:
    // the generation is odd while the copy changes; the count is FAST_NONE while the registry does not fit.
    static constexpr size_t FAST_SERVICES = 32;
    static constexpr size_t FAST_NONE = static_cast<size_t>(-1);
    std::array<std::atomic<ktvpokerlib::IKtvPokerLibService*>, FAST_SERVICES> m_apFastServices{};
    std::atomic<size_t> m_nFastServices{0};
    std::atomic<uint64_t> m_nRegistryGeneration{0};
    std::atomic<bool> m_bOneWindowMode{false}; // read by message threads making services, set under m_mtxServices

    std::atomic<bool> m_bLobbyLoaded{false};
    std::atomic<bool> m_bLoggedIn{false};
    // Set by EndLogin until a login begins: a platform token arriving meanwhile is swallowed.
    std::atomic<bool> m_bLoginEnded{false};
    std::atomic<bool> m_bLanguagePending{false};
    // The callback of the pending language request (the service holds it weakly).
    std::mutex m_mtxLanguage;
    std::shared_ptr<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback> m_spLanguageCallback;
    std::recursive_mutex m_mtxDeepLinks;
    std::deque<int64_t> m_pendingDeepLinks;
    std::shared_ptr<libzarn::CEventListener> m_spDeeplinkListener;
    // Timers: set on the message thread, fired on the juggler's thread.
    std::mutex m_mtxTimers;
    std::shared_ptr<libzarn::IAnimateable> m_spInactivityCall;
    std::shared_ptr<libzarn::IAnimateable> m_spBalancePollCall;
    std::atomic<uint64_t> m_nLastActivity{0};
    std::atomic<uint64_t> m_nInactivityTimeout{3600};
    std::atomic<uint32_t> m_nBalancePollingInterval{0};
    libzarn::IJuggler* m_pTimerJuggler = nullptr;
    std::function<uint64_t()> m_fnClock;
    std::function<bool(const char*)> m_fnOpenUrl;
};
