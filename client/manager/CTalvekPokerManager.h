#pragma once
// The application's owner of everything between the framework and the screens: the HTTP listener pool, the
// database, the currency formatter, the XMPP connection manager and the poker-library services, created in groups
// as the start-up advances, found by interface id, offered every root-window message and destroyed in a fixed order.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindowMessageCallback.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CTalvekDB;

namespace libzarn {
class CBoss;
class CWindowsManager;
class IWindow;
} // namespace libzarn

namespace ktvpokerlib {
class CHttpListenerPoolService;
class CKtvPokerCurrencyFormatter;
class CXmppConnectionManager;
class IKtvPokerLibService;
} // namespace ktvpokerlib

class CTalvekPokerManager : public libzarn::CEventDispatcher {
public:
    // Dispatched on the manager before every logout it starts.
    static constexpr const char* EVENT_USER_LOGOUT_INITIATED = "talvek_ktvpokermanager_event_userlogoutinitiated";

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

    // Every root-window message: the database, then every registered service, in order. -1 (passed on).
    int OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);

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

    static std::atomic<CTalvekPokerManager*> ms_pInstance;

    std::atomic<bool> m_bInitialized{false};
    libzarn::CBoss* m_pBoss = nullptr;
    libzarn::CWindowsManager* m_pWindowsManager = nullptr;
    libzarn::IWindow* m_pRootWindow = nullptr;
    CKtvVariant m_varServicesConfig;
    bool m_bOpenLinksExternal = true;
    std::shared_ptr<CWindowCallback> m_spWindowCallback;

    std::shared_ptr<ktvpokerlib::CHttpListenerPoolService> m_spHttpPool;
    std::shared_ptr<CTalvekDB> m_spDatabase;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::shared_ptr<ktvpokerlib::CXmppConnectionManager> m_spXmpp;

    std::recursive_mutex m_mtxServices;
    std::array<SServiceObject, SERVICE_COUNT> m_services;
    std::vector<ktvpokerlib::IKtvPokerLibService*> m_registered;
    // Counts the changes of the list (under the services mutex), so the forwarding loop sees one made mid-way.
    uint64_t m_nRegistryGeneration = 0;
    bool m_bOneWindowMode = false;
};
