#include "client/manager/CTalvekPokerManager.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstring>
#include <thread>

#include "client/db/CTalvekDB.h"
#include "client/log/CClientLog.h"
#include "client/platform/COperatorProfile.h"
#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/startup/CTalvekStartupAnswers.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/window/CWindowMessageDeliveries.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/account/IKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/browser/IInAppWebBrowserService.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/services/deeplink/IKtvDeeplinkService.h"
#include "pokerlib/services/promotions/games/IKtvPokerPromotionGamesManager.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/table/tiling/IKtvPokerOneWindowTilingManager.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvObject.h"

namespace {

struct SRow {
    const char* pszKey; // own entry of "appServices", or null
    const char* pszIID; // interface id answered by QueryService, or null
    bool bRegister;     // offered messages
};

// In the order of CTalvekPokerManager::EService.
constexpr std::array<SRow, CTalvekPokerManager::SERVICE_COUNT> kRows = {{
    {"cachedFilesService", "d223ef9c-bd76-4066-86db-567a73b2b9e1", false},
    {"texturesService", "a6b0bbbe-fc9b-4946-9c7b-a8251a391548", true},
    {"pokerSoundsService", "5cbdce98-eba8-432b-a9d7-b9769f381e45", true},
    {"pokerTablesManager", "c798481a-bf6a-435e-849d-9718e79dec99", true},
    {nullptr, nullptr, true}, // login manager: reached only by messages
    {"achievementsService", "b9cc23e3-5b51-4288-8d8c-dce6a5553bb5", true},
    {"deeplinkService", "2be940e6-c7ae-4fd8-9a84-553882a6b3c1", true},
    {"userStartupService", "44a4ba48-7232-4b2f-9158-f6d0335ae2c4", true},
    {"multiWindowTilingService", "acbf2bd0-9ed3-40e8-a5d3-09f02fec39be", true},
    {"mttLobbyService", "c071a1f4-b164-49a3-9dbb-e59d7ccec030", true},
    {"inAppWebBrowserService", "917d6de4-6a2f-412d-beb2-54a9354e8dec", true},
    {"cipService", "b5ec1ed9-9636-4593-99e5-091b3112fa04", true},
    {"jurisdictionService", "07d4b863-184d-4c3d-a802-e506b9580a43", true},
    {"newTicketAwardService", "b19e8236-a9be-400e-8538-9bf14f984cb4", true},
    {"httptourmon", "4da25682-797c-4f68-8fb4-4c81782ea089", true},
    {"appRatingService", "1da7e04e-83a9-4f25-8a96-ad2dffc1afa4", true},
    {"pokerTableChatService", "2f3884dc-bad5-42e0-9fdf-2c66aeb8b902", true},
    {"appGlobalThemeService", "5119d369-8878-4a0d-b93f-802279604fc1", true},
    {"appUriSchemeDeeplinkService", nullptr, true},
    {"promotionsService", "b854e57b-0034-4aac-ba31-8925906d6ab3", true},
    {"promoPackageService", "1625f8a6-1406-4501-8a57-0e8abc16abfc", true},
    {"dashboardViewService", "2120a16c-9a55-403a-b65f-d77b6878417e", true},
    {nullptr, "5411b542-7327-4f83-9e5c-db4cd7b74fb7", true}, // promotion games manager
    {"promoBannersService", "9231a2e5-ba67-4f92-9d4b-267fb972b115", true},
    {nullptr, "75804d80-0803-4d11-b647-ffcb372dd8cd", false}, // HUD: never created
    {nullptr, "db7158f6-b14f-44f8-919a-35cd4948aa84", false}, // biometric: never created
    {nullptr, "929f411e-5887-49ef-bc5a-b9d5378a1e45", false}, // hand-history export: never created
}};

constexpr const char* ONE_WINDOW_TILING_IID = "9ebfcc34-a46e-461a-80c9-0ec5c9c322b5";

struct SFactories {
    std::mutex mutex;
    std::array<CTalvekPokerManager::ServiceFactory, CTalvekPokerManager::SERVICE_COUNT> factories;
};

SFactories& Factories()
{
    static SFactories s_factories;
    return s_factories;
}

} // namespace

// The root window's view of the manager. The window holds it while it delivers; the gate lets Destroy wait for a
// delivery in flight and turns every later one into a no-op, so no delivery reaches a deleted manager.
class CTalvekPokerManager::CWindowCallback : public libzarn::IWindowMessageCallback {
public:
    explicit CWindowCallback(CTalvekPokerManager* pManager) : m_pManager(pManager) {}

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override
    {
        // Once the shut-down has begun, later deliveries leave at once: they must not keep taking the locks the
        // shut-down waits for.
        if (m_bClosing.load(std::memory_order_acquire))
            return -1;
        std::shared_lock<std::shared_mutex> lock(m_mtxGate);
        return m_pManager ? m_pManager->OnWindowMessageCallback(pSender, nId, data) : -1;
    }
    void BeginClose() { m_bClosing.store(true, std::memory_order_release); }
    void Close()
    {
        BeginClose();
        std::unique_lock<std::shared_mutex> lock(m_mtxGate);
        m_pManager = nullptr;
    }

private:
    std::atomic<bool> m_bClosing{false};
    std::shared_mutex m_mtxGate;
    CTalvekPokerManager* m_pManager;
};

std::atomic<CTalvekPokerManager*> CTalvekPokerManager::ms_pInstance{nullptr};

CTalvekPokerManager* CTalvekPokerManager::GetInstance()
{
    static std::mutex s_mtxCreate;
    CTalvekPokerManager* pManager = ms_pInstance.load();
    if (pManager)
        return pManager;
    std::lock_guard<std::mutex> lock(s_mtxCreate);
    pManager = ms_pInstance.load();
    if (!pManager) {
        pManager = new CTalvekPokerManager();
        ms_pInstance.store(pManager);
    }
    return pManager;
}

CTalvekPokerManager* CTalvekPokerManager::TryGetInstance()
{
    return ms_pInstance.load();
}

CTalvekPokerManager::CTalvekPokerManager()
{
    assert(!ms_pInstance.load());
}

CTalvekPokerManager::~CTalvekPokerManager()
{
    assert(this == ms_pInstance.load());
    ms_pInstance.store(nullptr);
}

void CTalvekPokerManager::SetServiceFactory(EService service, ServiceFactory factory)
{
    if (service < 0 || service >= SERVICE_COUNT)
        return;
    SFactories& f = Factories();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.factories[service] = std::move(factory);
}

const char* CTalvekPokerManager::GetServiceKey(EService service)
{
    return service >= 0 && service < SERVICE_COUNT ? kRows[service].pszKey : nullptr;
}

const char* CTalvekPokerManager::GetServiceIID(EService service)
{
    return service >= 0 && service < SERVICE_COUNT ? kRows[service].pszIID : nullptr;
}

bool CTalvekPokerManager::Initialize(const CKtvObject& definition)
{
    if (m_bInitialized)
        return true;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    if (!pRoot)
        return false;
    m_pBoss = pBoss;
    m_pWindowsManager = pWindows;
    m_pRootWindow = pRoot;

    CKtvVariant varServices;
    if (definition.GetParameter("appServices", varServices) && varServices.GetType() == CKtvVariant::Type::MAP)
        m_varServicesConfig = varServices;
    if (CKtvVariant* pExternal = m_varServicesConfig.GetType() == CKtvVariant::Type::MAP
                                     ? m_varServicesConfig.GetFromMap("defaultWebBrowserExternal")
                                     : nullptr)
        m_bOpenLinksExternal = pExternal->AsBool();

    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    m_spHttpPool = std::make_shared<ktvpokerlib::CHttpListenerPoolService>();
    if (m_spHttpPool->InitializeService(m_varServicesConfig)) {
        if (pApp)
            // The pool takes the agent's value; the header's name is the HTTP client's to add.
            m_spHttpPool->SetUserAgent(TKtvString<char>().Format("curl %s", pApp->GetClientId("").c_str()));
    } else {
        m_spHttpPool.reset();
    }

    // The operator's CA is trusted for HTTPS and XMPP alike, besides the system store; verification stays on.
    const std::shared_ptr<const COperatorProfile> spProfile = COperatorProfile::Current();
    if (spProfile && !spProfile->GetCAFile().empty())
        CKtvHttpListener2::SetGlobalCABundleFile(spProfile->GetCAFile().c_str());

    m_spDatabase = std::make_shared<CTalvekDB>();
    CKtvVariant varDatabase;
    const bool bDatabaseBlock = definition.GetParameter("databaseConfiguration", varDatabase);
    if (spProfile && !spProfile->GetMonitorPassword().empty()) {
        if (varDatabase.GetType() != CKtvVariant::Type::MAP)
            varDatabase = CKtvVariant();
        varDatabase.AddToMap("monitorPassword", TKtvString<char>(spProfile->GetMonitorPassword().c_str()));
    }
    if (bDatabaseBlock || varDatabase.GetType() == CKtvVariant::Type::MAP)
        m_spDatabase->Configure(varDatabase);

    CKtvVariant varAmounts;
    definition.GetParameter("poker_format_amounts_data", varAmounts);
    m_spFormatter = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(varAmounts);
    if (libzarn::CLangLocalizer* pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID))
        m_spFormatter->Setup(pLocalizer->GetLoadedLanguage());
    else if (pApp)
        m_spFormatter->Setup(pApp->GetAppDefaultLanguage());

    CKtvVariant varFonts;
    if (definition.GetParameter("appFontsSubstitutionData", varFonts)) {
        if (libzarn::CAssetsManager* pAssets = pBoss->GetSharedAssetsManager())
            pAssets->ConfigureFontsSubstitutionData(&varFonts);
    }

    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppOut) {
        CTalvekPokerManager* pManager = TryGetInstance();
        return pManager && pManager->QueryService(pszIID, ppOut);
    });

    CreateServices(m_varServicesConfig);

    m_spXmpp = std::make_shared<ktvpokerlib::CXmppConnectionManager>();
    m_spXmpp->Initialize();
    CKtvObject caCertificate;
    TKtvString<char> strCAPath;
    if (spProfile && !spProfile->GetCAFile().empty())
        m_spXmpp->SetCAPath(spProfile->GetCAFile().c_str());
    else if (definition.GetChild("ca_certificate", caCertificate) && caCertificate.GetParameter("path", strCAPath))
        m_spXmpp->SetCAPath(strCAPath);
    if (pApp)
        m_spXmpp->SetExternalLogger(pApp->GetLogger());
    CKtvPokerLibApplicationFactory::SetXmppConnectionManager(m_spXmpp);

    AttachTimerGuard(true);
    CKtvPokerLibApplicationFactory::SetInactivityTimeoutReset([] {
        if (CTalvekPokerManager* pManager = TryGetInstance())
            pManager->ResetInactivityTimeout();
    });
    m_spWindowCallback = std::make_shared<CWindowCallback>(this);
    m_pRootWindow->RegisterWindowMessageCallback(m_spWindowCallback);
    // Views keep the listener on their buttons: it reaches whatever manager exists when the touch ends.
    m_spLinkTouchListener =
        libzarn::CEventListener::Create(libzarn::IDisplayObject::EVENT_TOUCH_END, [](libzarn::IEvent* pEvent) {
            if (CTalvekPokerManager* pManager = TryGetInstance())
                pManager->OnTouchEndForOpenLinkEventHandler(pEvent);
        });
    CKtvPokerLibApplicationFactory::SetAppTounchEndForLinkOpenEventListener(m_spLinkTouchListener);
    CKtvPokerLibApplicationFactory::SetAppLinkOpener([](const TKtvString<char>& strLink, bool bDeepLink) {
        if (CTalvekPokerManager* pManager = TryGetInstance())
            pManager->OpenLink(strLink, bDeepLink);
    });
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
        []() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> {
            return CTalvekOneWindowModeSlot::Get();
        });

    CKtvVariant varZones;
    if (definition.GetParameter("ktvPokerAppTimeZonesDB", varZones))
        ktvpokerlib::CDateTimeUtil::InitializeTimeZoneDB(varZones);
    if (auto* pNotifications =
            ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBServerNotificationHelperTable>(*m_spDatabase))
        pNotifications->Inititalize(definition);

    m_bInitialized = true;
    return true;
}

bool CTalvekPokerManager::QueryService(const char* pszIID, void** ppOut)
{
    if (!pszIID || !ppOut)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) == 0) {
        if (!m_spHttpPool)
            return false;
        *ppOut = static_cast<ktvpokerlib::IHttpListenerPoolService*>(m_spHttpPool.get());
        return true;
    }
    if (std::strcmp(pszIID, ONE_WINDOW_TILING_IID) == 0) {
        // The tiling manager seen as its one-window kind: only in one-window mode.
        auto* pOneWindow =
            m_bOneWindowMode ? dynamic_cast<ktvpokerlib::IKtvPokerOneWindowTilingManager*>(
                                   m_services[SERVICE_TILING].spService.get())
                             : nullptr;
        if (!pOneWindow)
            return false;
        *ppOut = pOneWindow;
        return true;
    }
    for (int i = 0; i < SERVICE_COUNT; ++i) {
        if (!kRows[i].pszIID || std::strcmp(pszIID, kRows[i].pszIID) != 0)
            continue;
        if (!m_services[i].spService)
            return false;
        *ppOut = m_services[i].pInterface;
        return true;
    }
    return false;
}

bool CTalvekPokerManager::HasService(EService service)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    return m_services[service].spService != nullptr;
}

bool CTalvekPokerManager::CreateService(EService service, bool bRegister)
{
    if (HasService(service))
        return true;
    ServiceFactory factory;
    {
        SFactories& f = Factories();
        std::lock_guard<std::mutex> lock(f.mutex);
        factory = f.factories[service];
    }
    if (!factory)
        return false;
    SServiceObject object = factory(m_bOneWindowMode);
    if (!object.spService)
        return false;
    if (!object.pInterface)
        object.pInterface = object.spService.get();
    if (!object.spService->InitializeService(m_varServicesConfig))
        return false; // dropped: a failed service leaves no trace
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    m_services[service] = object;
    if (bRegister)
        RegisterPokerLibService(object.spService.get());
    return true;
}

void CTalvekPokerManager::CreateServices(const CKtvVariant& config)
{
    if (&config != &m_varServicesConfig)
        m_varServicesConfig = config;
    CreateService(SERVICE_CACHED_FILES, false);
    for (EService service : {SERVICE_TEXTURES, SERVICE_SOUNDS, SERVICE_TABLES_MANAGER, SERVICE_LOGIN_MANAGER,
                             SERVICE_ACHIEVEMENTS, SERVICE_DEEPLINK, SERVICE_USER_STARTUP})
        CreateService(service, true);
    ListenToDeeplinkService(true);
}

std::shared_ptr<ktvpokerlib::IKtvDeeplinkService> CTalvekPokerManager::DeeplinkService()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    const std::shared_ptr<ktvpokerlib::IKtvPokerLibService>& spService = m_services[SERVICE_DEEPLINK].spService;
    // A row's object need not be the library's service (tests plug their own): asked, not assumed.
    auto* pDeeplink = dynamic_cast<ktvpokerlib::IKtvDeeplinkService*>(spService.get());
    return pDeeplink ? std::shared_ptr<ktvpokerlib::IKtvDeeplinkService>(spService, pDeeplink) : nullptr;
}

void CTalvekPokerManager::ListenToDeeplinkService(bool bListen)
{
    std::shared_ptr<ktvpokerlib::IKtvDeeplinkService> spService = DeeplinkService();
    if (!spService)
        return;
    if (!bListen) {
        if (m_spDeeplinkListener)
            spService->RemoveEventListener(m_spDeeplinkListener);
        return;
    }
    if (!m_spDeeplinkListener) {
        m_spDeeplinkListener = libzarn::CEventListener::Create(
            ktvpokerlib::IKtvDeeplinkService::EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED, [this](libzarn::IEvent* pEvent) {
                if (const auto* pRecord = pEvent ? static_cast<const CKtvVariant*>(pEvent->GetUserData()) : nullptr)
                    OnDeeplinkResponseHandler(*pRecord);
            });
    }
    if (!spService->HasEventListener(ktvpokerlib::IKtvDeeplinkService::EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED))
        spService->AddEventListener(m_spDeeplinkListener);
}

bool CTalvekPokerManager::TryInitializeAppOneWindowModeTiling()
{
    // The one-window mode manager first: it is kept only where the one-window mode is used.
    const bool bOneWindowMode = CTalvekOneWindowModeSlot::Create();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        m_bOneWindowMode = bOneWindowMode;
    }
    for (EService service : {SERVICE_TILING, SERVICE_DETACHED_MTT_LOBBY, SERVICE_IN_APP_BROWSER})
        CreateService(service, true);
    return true;
}

void CTalvekPokerManager::CreateConfigurationServices()
{
    std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spCached;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        spCached = m_services[SERVICE_CACHED_FILES].spService;
    }
    if (spCached && !spCached->StartService())
        DestroyServiceRow(SERVICE_CACHED_FILES);
    for (EService service : {SERVICE_CIP, SERVICE_JURISDICTION, SERVICE_NEW_TICKET_AWARD, SERVICE_TOURNAMENT_MONITOR,
                             SERVICE_APP_RATING, SERVICE_TABLE_CHAT, SERVICE_GLOBAL_THEME}) {
        bool bNew = !HasService(service);
        if (CreateService(service, true) && bNew && service == SERVICE_JURISDICTION)
            m_services[SERVICE_JURISDICTION].spService->StartService();
    }
    // The library's ticket texts, now that the configuration (its limits) and the language are there.
    static const ktvpokerlib::CKtvPokerTicketHelper::SKtvPokerLibInitData s_ticketKeys = {
        "lobby.ticketsView.expDayShort", "lobby.ticketsView.expiresInLabel",
        "lobby.ticketsView.expiresInLessDaysValue", "lobby.ticketsView.expiresInLessHoursValue",
        "common.text.monthAbbrev.month"};
    ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper().Initialze(&s_ticketKeys);
    if (!HasService(SERVICE_URI_SCHEME_DEEPLINK) && CreateService(SERVICE_URI_SCHEME_DEEPLINK, false)) {
        std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spUri = m_services[SERVICE_URI_SCHEME_DEEPLINK].spService;
        if (spUri->StartService())
            RegisterPokerLibService(spUri.get());
        else
            DestroyServiceRow(SERVICE_URI_SCHEME_DEEPLINK);
    }
}

void CTalvekPokerManager::CreatePromotionServices()
{
    for (EService service : {SERVICE_PROMOTIONS, SERVICE_PROMO_PACKAGE, SERVICE_DASHBOARD_VIEW,
                             SERVICE_PROMOTION_GAMES, SERVICE_PROMO_BANNERS})
        CreateService(service, true);
}

void CTalvekPokerManager::RegisterPokerLibService(ktvpokerlib::IKtvPokerLibService* pService)
{
    if (!pService)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    if (std::find(m_registered.begin(), m_registered.end(), pService) == m_registered.end()) {
        m_registered.push_back(pService);
        PublishRegistry();
    }
}

void CTalvekPokerManager::UnregisterPokerLibService(ktvpokerlib::IKtvPokerLibService* pService)
{
    if (!pService)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    auto it = std::find(m_registered.begin(), m_registered.end(), pService);
    if (it == m_registered.end())
        return;
    *it = m_registered.back();
    m_registered.pop_back();
    PublishRegistry();
}

std::vector<ktvpokerlib::IKtvPokerLibService*> CTalvekPokerManager::GetRegisteredServices()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    return m_registered;
}

void CTalvekPokerManager::PublishRegistry()
{
    // The copy's entries are stored with release: a reader that sees one of them sees the odd generation before it,
    // so its check of the generation afterwards fails (no fences, which the thread sanitizer does not follow).
    m_nRegistryGeneration.fetch_add(1, std::memory_order_relaxed);
    const size_t nCount = std::min(m_registered.size(), FAST_SERVICES);
    for (size_t i = 0; i < nCount; ++i)
        m_apFastServices[i].store(m_registered[i], std::memory_order_release);
    m_nFastServices.store(m_registered.size() <= FAST_SERVICES ? nCount : FAST_NONE, std::memory_order_release);
    m_nRegistryGeneration.fetch_add(1, std::memory_order_release);
}

int CTalvekPokerManager::HandOn(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (m_spDatabase)
        m_spDatabase->OnMessage(pSender, nId, data);
    // Each service is called without the registry's lock: a service's answer may take a stage's lock (an avatar's
    // picture arriving), while a view holding its stage's lock looks a service up. The services are read from the
    // registry's lock-free copy; a registration or unregistration meanwhile (also from inside an OnMessage) is seen
    // before the next call, and from there on the registry is read under its lock by index at every step.
    const uint64_t nGeneration = m_nRegistryGeneration.load(std::memory_order_acquire);
    const size_t nCount = m_nFastServices.load(std::memory_order_acquire);
    size_t i = 0;
    for (;; ++i) {
        ktvpokerlib::IKtvPokerLibService* pService =
            i < nCount && i < FAST_SERVICES ? m_apFastServices[i].load(std::memory_order_acquire) : nullptr;
        if ((nGeneration & 1) != 0 || nCount == FAST_NONE ||
            m_nRegistryGeneration.load(std::memory_order_relaxed) != nGeneration) {
            HandOnFrom(i, pSender, nId, data);
            break;
        }
        if (!pService)
            break;
        pService->OnMessage(pSender, nId, data);
    }
    // Last, the one-window mode manager, whose answer is the callback's.
    return CTalvekOneWindowModeSlot::OnWindowMessageCallback(pSender, nId, data) == 0 ? 0 : -1;
}

void CTalvekPokerManager::HandOnFrom(size_t nFrom, libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    for (size_t i = nFrom;; ++i) {
        ktvpokerlib::IKtvPokerLibService* pService = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
            if (i >= m_registered.size())
                break;
            pService = m_registered[i];
        }
        pService->OnMessage(pSender, nId, data);
    }
}

void CTalvekPokerManager::PrepareForShutdown()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        m_bOneWindowMode = false;
    }
    // Shared: a message thread inside the manager keeps it until that call returns.
    CTalvekOneWindowModeSlot::Release();
}

void CTalvekPokerManager::DestroyServiceRow(EService service)
{
    std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spService;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        spService = std::move(m_services[service].spService);
        m_services[service] = {};
        auto it = std::find(m_registered.begin(), m_registered.end(), spService.get());
        if (it != m_registered.end()) {
            m_registered.erase(it);
            PublishRegistry();
        }
    }
    if (spService)
        spService->DestroyService();
}

const std::array<CTalvekPokerManager::EService, 25>& CTalvekPokerManager::GetDestroyOrder()
{
    static const std::array<EService, 25> s_order = {
        SERVICE_DETACHED_MTT_LOBBY, SERVICE_HAND_HISTORY_EXPORT, SERVICE_IN_APP_BROWSER, SERVICE_DASHBOARD_VIEW,
        SERVICE_PROMO_PACKAGE, SERVICE_GLOBAL_THEME, SERVICE_NEW_TICKET_AWARD, SERVICE_USER_STARTUP,
        SERVICE_ACHIEVEMENTS, SERVICE_PROMO_BANNERS, SERVICE_PROMOTION_GAMES, SERVICE_JURISDICTION,
        SERVICE_DEEPLINK, SERVICE_TILING, SERVICE_TABLE_CHAT, SERVICE_CIP, SERVICE_BIOMETRIC,
        SERVICE_PROMOTIONS, SERVICE_HUD, SERVICE_URI_SCHEME_DEEPLINK, SERVICE_TABLES_MANAGER,
        SERVICE_CACHED_FILES, SERVICE_LOGIN_MANAGER, SERVICE_TOURNAMENT_MONITOR, SERVICE_APP_RATING};
    return s_order;
}

void CTalvekPokerManager::DestroyGameModulesBeforeServices(libzarn::CGameModulesManager& modules)
{
    // A module that a window's message thread is delivering to goes only once that delivery has ended, and its
    // views may still reach the services' objects as it goes: the services wait for that delivery's end, within a
    // bound (a delivery waiting for this thread would otherwise hold the shut-down forever).
    std::vector<const libzarn::IWindowMessageCallback*> vecModules;
    const size_t nActive = modules.GetActiveGameModulesCount();
    // The list may hold entries emptied by their windows' destruction between live ones.
    for (int i = 0; i < 1024 && vecModules.size() < nActive; ++i)
        if (std::shared_ptr<libzarn::IGameModule> spModule = modules.GetGameModuleInstanceByIndex(i))
            vecModules.push_back(spModule.get());
    std::vector<std::shared_ptr<libzarn::CWindowMessageDeliveries>> vecDeliveries;
    if (m_pWindowsManager)
        for (size_t i = 0; i < m_pWindowsManager->GetWindowsCount(); ++i)
            if (libzarn::IWindow* pWindow = m_pWindowsManager->GetWindow(i))
                if (std::shared_ptr<libzarn::CWindowMessageDeliveries> spDeliveries = pWindow->GetMessageDeliveries())
                    vecDeliveries.push_back(std::move(spDeliveries));
    modules.DestroyGameModule(-1, true, true);
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (const auto& spDeliveries : vecDeliveries)
        for (const libzarn::IWindowMessageCallback* pModule : vecModules) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(tpEnd - std::chrono::steady_clock::now());
            spDeliveries->WaitUntilNotDeliveringWithin(pModule, std::max(left, std::chrono::milliseconds(0)));
        }
}

void CTalvekPokerManager::ShutDown()
{
    m_bInitialized = false;
    if (m_spWindowCallback)
        m_spWindowCallback->BeginClose();
    PrepareForShutdown();
    CKtvPokerLibApplicationFactory::Reset();
    if (m_spWindowCallback) {
        if (m_pRootWindow)
            m_pRootWindow->UnregisterWindowMessageCallback(m_spWindowCallback);
        // Waits for a delivery in flight; later ones do nothing.
        m_spWindowCallback->Close();
        m_spWindowCallback.reset();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        m_registered.clear();
        PublishRegistry();
    }
    // No timer callback reaches the manager from here on.
    AttachTimerGuard(false);
    EnableInactivityTimer(false);
    m_nBalancePollingInterval = 0;
    EnableGetBalancePollingTimer(false);
    if (m_pBoss) {
        if (libzarn::CGameModulesManager* pModules = m_pBoss->GetGameModulesManager())
            DestroyGameModulesBeforeServices(*pModules);
    }
    ListenToDeeplinkService(false);
    for (EService service : GetDestroyOrder())
        DestroyServiceRow(service);
    if (m_spXmpp) {
        m_spXmpp->Destroy(); // waits for a delivery in flight to its window callback
        m_spXmpp.reset();
    }
    DestroyServiceRow(SERVICE_TEXTURES);
    DestroyServiceRow(SERVICE_SOUNDS);
    m_spFormatter.reset();
    m_pBoss = nullptr;
    m_pWindowsManager = nullptr;
    m_pRootWindow = nullptr;
    m_spDatabase.reset();
    // The pool goes last: every borrower (services, the database's tables) has let its listeners go by now.
    if (m_spHttpPool) {
        m_spHttpPool->DestroyService();
        m_spHttpPool.reset();
    }
}

bool CTalvekPokerManager::Destroy()
{
    CTalvekPokerManager* pManager = TryGetInstance();
    if (!pManager || !pManager->m_bInitialized)
        return false;
    pManager->ShutDown();
    delete pManager;
    return true;
}

// ---- After initialisation: the own reaction to messages, login and logout, timers and links.

namespace {

using Str = TKtvString<char>;

constexpr int LANGUAGE_CHANGED = 4108;
constexpr int APP_EXIT_REQUEST = 108197;
constexpr int LOBBY_ASSETS_LOADED = 108199;
constexpr int PROMOTION_GAMES_MANAGER_INITIALIZED = 108204;
constexpr int BALANCE_UPDATED = 108692;
constexpr int GLOBAL_USER_SETTINGS_UPDATED = 108694;
constexpr int PLATFORM_TOKEN_RECEIVED = 108701;
constexpr int LOGIN_FAILED = 108999;
constexpr int BIOMETRIC_AUTH_SETTING_CHANGED = 109007;
constexpr int VALID_USER_STARTUP_FINISHED = 109031;
constexpr int BALANCE_REFRESH_REQUEST = 109105;
constexpr int APP_CONFIG_LOADED = 208194;
constexpr int STARTUP_LOAD_MAIN_LANGUAGE_FILE = 208200;
constexpr int OPEN_LINK = 209200;
constexpr int OPEN_URL = 210343;

const CKtvVariant* Entry(const CKtvVariant* pMap, const char* pszKey)
{
    return pMap && pMap->GetType() == CKtvVariant::Type::MAP ? pMap->GetFromMap(pszKey) : nullptr;
}

const Str* TextEntry(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* p = Entry(pMap, pszKey);
    return p && p->GetType() == CKtvVariant::Type::STRING ? &p->AsString() : nullptr;
}

bool IsNumber(const CKtvVariant* p)
{
    if (!p)
        return false;
    const auto t = p->GetType();
    return t == CKtvVariant::Type::BYTE || t == CKtvVariant::Type::INT16 || t == CKtvVariant::Type::UINT16 ||
           t == CKtvVariant::Type::INT || t == CKtvVariant::Type::UINT || t == CKtvVariant::Type::INT64 ||
           t == CKtvVariant::Type::UINT64 || t == CKtvVariant::Type::FLOAT || t == CKtvVariant::Type::DOUBLE;
}

// A configured count of units: a number or a text of digits; false when neither.
bool UnsignedOf(const CKtvVariant* p, uint64_t& nOut)
{
    if (IsNumber(p)) {
        const long long n = p->AsInt64();
        nOut = n < 0 ? 0 : static_cast<uint64_t>(n);
        return true;
    }
    if (p && p->GetType() == CKtvVariant::Type::STRING && !p->AsString().empty() && p->AsString().size() < 19) {
        uint64_t n = 0;
        for (char c : p->AsString()) {
            if (c < '0' || c > '9')
                return false;
            n = n * 10 + static_cast<uint64_t>(c - '0');
        }
        nOut = n;
        return true;
    }
    return false;
}

} // namespace

// Lets a timer callback on the juggler's thread reach the manager only while it lives.
struct CTalvekPokerManagerTimerGuard {
    std::mutex mtx;
    CTalvekPokerManager* pManager = nullptr;
};

namespace {

std::shared_ptr<CTalvekPokerManagerTimerGuard>& Guard()
{
    static auto s_spGuard = std::make_shared<CTalvekPokerManagerTimerGuard>();
    return s_spGuard;
}

// Runs fn on the manager when it still exists.
libzarn::AnimationCallback Guarded(void (*fn)(CTalvekPokerManager&, const CKtvVariant&))
{
    std::weak_ptr<CTalvekPokerManagerTimerGuard> wpGuard = Guard();
    return [wpGuard, fn](const CKtvVariant& payload) {
        std::shared_ptr<CTalvekPokerManagerTimerGuard> spGuard = wpGuard.lock();
        if (!spGuard)
            return;
        std::lock_guard<std::mutex> lock(spGuard->mtx);
        if (spGuard->pManager)
            fn(*spGuard->pManager, payload);
    };
}

} // namespace

void CTalvekPokerManager::AttachTimerGuard(bool bAttach)
{
    std::lock_guard<std::mutex> lock(Guard()->mtx);
    Guard()->pManager = bAttach ? this : nullptr;
}

int CTalvekPokerManager::OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (HandleOwnMessage(pSender, nId, data))
        return 0;
    return HandOn(pSender, nId, data);
}

bool CTalvekPokerManager::IsLinkRequestToThePrimaryStage(libzarn::IDisplayObject* pSender, int nId) const
{
    if (nId != OPEN_LINK || !pSender || !m_pRootWindow)
        return false;
    libzarn::IStage* pPrimary = m_pRootWindow->GetPrimaryStage();
    return pPrimary && static_cast<libzarn::IDisplayObject*>(pPrimary) == pSender;
}

bool CTalvekPokerManager::HandleOwnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // A login page's controls send their ticket or credentials themselves.
    if (IsLoginStart(nId))
        m_bLoginEnded = false;
    if (pSender && !IsLinkRequestToThePrimaryStage(pSender, nId)) {
        if (nId == STARTUP_LOAD_MAIN_LANGUAGE_FILE)
            CreatePromotionServices();
        return false;
    }
    switch (nId) {
    case LANGUAGE_CHANGED: {
        if (m_spFormatter && m_pBoss) {
            if (libzarn::CLangLocalizer* pLocalizer =
                    m_pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID))
                m_spFormatter->Setup(pLocalizer->GetLoadedLanguage());
        }
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper().UpdateLanguage(true);
        break;
    }
    case LOBBY_ASSETS_LOADED:
        m_bLobbyLoaded = true;
        TryInitializeAppOneWindowModeTiling();
        ShowHeldInAppPage();
        break;
    case PROMOTION_GAMES_MANAGER_INITIALIZED:
        RegisterPromotionGames();
        break;
    case BALANCE_UPDATED:
        if (m_nBalancePollingInterval.load() != 0)
            EnableGetBalancePollingTimer(true);
        break;
    case GLOBAL_USER_SETTINGS_UPDATED:
        if (m_spFormatter)
            m_spFormatter->NotifySettingsUpdate();
        if (const Str* pLanguage = TextEntry(&data, "language"))
            SwitchLanguage(*pLanguage);
        break;
    case PLATFORM_TOKEN_RECEIVED:
        if (m_bLoginEnded) {
            CClientLog::GetInstance().Write("The token of an ended login connects nothing");
            return true;
        }
        OnPlatformTokenReceived();
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        OnUserDisconnected();
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        OnUserLoggedIn();
        break;
    case START_DASHBOARD_AFTER_LOGIN:
        // A logout in between has stopped the login's rows: nothing to start for it. A dashboard view the lobby
        // showed before the start looks at its tile areas again, as it would have when shown after it.
        if (m_bLoggedIn) {
            StartRows({SERVICE_DASHBOARD_VIEW});
            if (m_pBoss)
                m_pBoss->PostMessageRootWindow(nullptr, dashboard::ZRM_TALVEK_DASHBOARD_WIDGETS_CHANGED,
                                               CKtvVariant());
        }
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED:
        return HandleXMPPMessage(data) == 0;
    case BIOMETRIC_AUTH_SETTING_CHANGED:
        if (data.GetType() == CKtvVariant::Type::BOOL && !data.AsBool() && m_spDatabase) {
            if (auto* pLocal = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable>(*m_spDatabase))
                pLocal->SetValue("usefingerprintauth", CKtvVariant(0));
        }
        break;
    case VALID_USER_STARTUP_FINISHED:
        pokerapi::GetNotisCount();
        break;
    case ktvpokerlib::ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST:
        InitiateUserLogout(nullptr);
        break;
    case BALANCE_REFRESH_REQUEST:
        pokerapi::GetBalance();
        break;
    case APP_CONFIG_LOADED:
        CreateConfigurationServices();
        ReadBalancePollingInterval();
        break;
    case OPEN_LINK:
        if (const Str* pId = TextEntry(&data, "linkId"))
            OpenLink(*pId, true);
        break;
    case OPEN_URL:
        ShowInAppWebView(data);
        break;
    default:
        break;
    }
    return false;
}

int CTalvekPokerManager::HandleXMPPMessage(const CKtvVariant& data)
{
    const CKtvVariant* pRecord = data.GetType() == CKtvVariant::Type::VARIANT_PTR ? data.AsVariantPtr().get() : &data;
    const CKtvVariant* pData = Entry(pRecord, "data");
    const CKtvVariant* pTags = Entry(pData, "tags");
    const CKtvVariant* pPayLoad = Entry(pData, "payLoad");
    if (!pTags || pTags->GetType() != CKtvVariant::Type::VECTOR || !pPayLoad ||
        pPayLoad->GetType() != CKtvVariant::Type::MAP)
        return -1;
    const auto& tags = pTags->AsVector();
    if (tags.empty() || !tags[0] || tags[0]->GetType() != CKtvVariant::Type::STRING || tags[0]->AsString() != "notify")
        return -1;
    Str strSubKind;
    if (tags.size() > 1 && tags[1] && tags[1]->GetType() == CKtvVariant::Type::STRING)
        strSubKind = tags[1]->AsString();
    return HandleScopedNotifyEvent(*pPayLoad, strSubKind) ? 0 : -1;
}

bool CTalvekPokerManager::HandleScopedNotifyEvent(const CKtvVariant& payLoad, const TKtvString<char>& strSubKind)
{
    if (strSubKind != "system")
        return false;
    std::shared_ptr<CTalvekAppOneWindowModeManager> spOneWindow = CTalvekOneWindowModeSlot::Get();
    const CKtvVariant* pPopup = Entry(&payLoad, "popup");
    const Str* pType = TextEntry(pPopup, "type");
    const CKtvVariant* pScope = Entry(pPopup, "scope");
    const CKtvVariant* pMsg = Entry(&payLoad, "msg");
    if (!spOneWindow || !pType || *pType != "modal" || !pScope || pScope->GetType() != CKtvVariant::Type::VECTOR ||
        pScope->GetSize() == 0 || !pMsg || pMsg->GetType() != CKtvVariant::Type::VECTOR || pMsg->GetSize() == 0)
        return false;
    const CKtvVariant* pFirstScope = pScope->VectorAt(0);
    if (!pFirstScope || pFirstScope->GetType() != CKtvVariant::Type::STRING ||
        (pFirstScope->AsString() != "all" && pFirstScope->AsString() != "lobby"))
        return false;

    libzarn::CLangLocalizer* pLocalizer =
        m_pBoss ? m_pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    auto Localised = [pLocalizer](const char* pszFormat, int nId) {
        const Str strLabel = Str().Format(pszFormat, nId);
        return pLocalizer ? pLocalizer->GetText(strLabel, true) : strLabel;
    };
    ktvpokerlib::IKtvPokerAppOneWindowModeManager::SModalMessageBoxShowData request;
    // The body's text, when there is one, replaces the subject's.
    const CKtvVariant* pSubject = pMsg->VectorAt(0);
    if (IsNumber(pSubject) && pSubject->AsInt() > 0)
        request.strText = Localised("srv.notify.subject.%d", pSubject->AsInt());
    const CKtvVariant* pBody = pMsg->GetSize() > 1 ? pMsg->VectorAt(1) : nullptr;
    if (IsNumber(pBody) && pBody->AsInt() > 0)
        request.strText = Localised("srv.notify.body.%d", pBody->AsInt());
    const CKtvVariant* pPlaceholders = Entry(Entry(&payLoad, "props"), "ph");
    if (pPlaceholders && pPlaceholders->GetType() == CKtvVariant::Type::VECTOR && pPlaceholders->GetSize() > 0)
        request.strText = FormatStringWithTags(request.strText.c_str(), pPlaceholders->AsVector());
    // The queue owns the close callback from here on; closing the box asks nothing more.
    request.pResultFunc = new ktvpokerlib::IKtvPokerAppOneWindowModeManager::ModalResultFunction(
        [](int, const CKtvVariant&) {});
    spOneWindow->ShowModalMessageBox(request);
    return true;
}

void CTalvekPokerManager::StartRows(std::initializer_list<EService> rows)
{
    for (EService row : rows) {
        std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spService;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
            spService = m_services[row].spService;
        }
        if (spService)
            spService->StartService();
    }
}

void CTalvekPokerManager::StopRows(std::initializer_list<EService> rows)
{
    for (EService row : rows) {
        std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spService;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
            spService = m_services[row].spService;
        }
        if (spService)
            spService->StopService();
    }
}

void CTalvekPokerManager::Broadcast(int nId, const CKtvVariant& payload)
{
    if (m_pBoss)
        m_pBoss->BroadcastFrameworkMessage(nId, payload);
}

void CTalvekPokerManager::OnPlatformTokenReceived()
{
    StartRows({SERVICE_USER_STARTUP, SERVICE_GLOBAL_THEME});
    if (!m_spXmpp)
        return;
    // A token without usable connection data would leave the connection inert: say so instead of waiting.
    std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    if (!spToken || !spToken->GetConnectionParams(false).IsValid()) {
        CKtvVariant failure;
        failure.AddToMap("status", "error");
        failure.AddToMap("errorCode", "INVALID_TOKEN");
        Broadcast(LOGIN_FAILED, failure);
        return;
    }
    m_spXmpp->Login();
}

void CTalvekPokerManager::OnUserLoggedIn()
{
    m_bLoggedIn = true;
    CClientLog::GetInstance().Write("User logged in");
    // A running start-up messages service asks for the count itself when it is done (109031).
    if (!IsUserStartupActivated())
        pokerapi::GetNotisCount();
    std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    if (spToken) {
        CKtvVariant varJurisdiction;
        if (spToken->GetParameter("jurisdiction", varJurisdiction) &&
            varJurisdiction.GetType() == CKtvVariant::Type::STRING) {
            if (m_spFormatter)
                m_spFormatter->SetupJurisdiction(varJurisdiction.AsString());
            // The bundle's per-jurisdiction limits, in minutes, from the definition's services block.
            uint64_t nTimeout = 3600;
            uint64_t nMinutes = 0;
            const CKtvVariant* pLimits = Entry(&m_varServicesConfig, "appIdleTimeoutValue");
            if (UnsignedOf(Entry(pLimits, varJurisdiction.AsString().c_str()), nMinutes))
                nTimeout = nMinutes > MAX_INACTIVITY_TIMEOUT_S / 60 ? MAX_INACTIVITY_TIMEOUT_S : nMinutes * 60;
            m_nInactivityTimeout = nTimeout;
        }
    }
    StartRows({SERVICE_NEW_TICKET_AWARD, SERVICE_PROMOTIONS, SERVICE_PROMO_PACKAGE, SERVICE_PROMO_BANNERS,
               SERVICE_ACHIEVEMENTS, SERVICE_CIP, SERVICE_JURISDICTION, SERVICE_DEEPLINK, SERVICE_APP_RATING,
               SERVICE_HUD, SERVICE_TABLE_CHAT});
    // The dashboard's start counts the login and saves that count to disk at once: it waits until the lobby has
    // handled this login (the lobby's handler follows this one), so the lobby is not shown a save later.
    if (m_pBoss)
        m_pBoss->PostMessageRootWindow(nullptr, START_DASHBOARD_AFTER_LOGIN, CKtvVariant());
    else
        StartRows({SERVICE_DASHBOARD_VIEW});
    EnableInactivityTimer(true);
    if (m_nBalancePollingInterval.load() != 0)
        EnableGetBalancePollingTimer(true);
}

void CTalvekPokerManager::ShowInAppWebView(const CKtvVariant& data)
{
    // The in-app browser is a desktop one; the page needs a "url" (https only, as every link), the title is
    // optional.
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const Str* pUrl = TextEntry(&data, "url");
    if (!pDevice || pDevice->GetDeviceType() != 1 || !pUrl || !IsOpenableUrl(*pUrl))
        return;
    std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spService;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        spService = m_services[SERVICE_IN_APP_BROWSER].spService;
        // The browser comes with the lobby; a page asked for before it (a start-up link the server answered while
        // the lobby was still loading) waits for it, the newest alone.
        if (!spService) {
            m_varHeldInAppPage = data;
            return;
        }
    }
    auto* pBrowser = dynamic_cast<IInAppWebBrowserService*>(spService.get());
    if (!pBrowser)
        return;
    const Str* pTitle = TextEntry(&data, "title");
    pBrowser->ShowWebView(*pUrl, pTitle ? *pTitle : Str());
}

void CTalvekPokerManager::ShowHeldInAppPage()
{
    CKtvVariant page;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        if (!m_services[SERVICE_IN_APP_BROWSER].spService)
            return;
        std::swap(page, m_varHeldInAppPage);
    }
    if (page.GetType() != CKtvVariant::Type::NONE)
        ShowInAppWebView(page);
}

bool CTalvekPokerManager::IsUserStartupActivated()
{
    std::shared_ptr<ktvpokerlib::IKtvPokerLibService> spService;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        spService = m_services[SERVICE_USER_STARTUP].spService;
    }
    auto* pStartup = dynamic_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(spService.get());
    return pStartup && pStartup->IsActivated();
}

void CTalvekPokerManager::OnUserDisconnected()
{
    m_bLoggedIn = false;
    StopRows({SERVICE_USER_STARTUP, SERVICE_NEW_TICKET_AWARD, SERVICE_GLOBAL_THEME, SERVICE_DASHBOARD_VIEW,
              SERVICE_PROMO_PACKAGE});
    Broadcast(APP_EXIT_REQUEST, CKtvVariant());
    if (m_spFormatter)
        m_spFormatter->SetupJurisdiction("");
    StopRows({SERVICE_TABLE_CHAT, SERVICE_HUD, SERVICE_CIP, SERVICE_PROMOTIONS, SERVICE_ACHIEVEMENTS,
              SERVICE_PROMO_BANNERS, SERVICE_JURISDICTION, SERVICE_DEEPLINK, SERVICE_APP_RATING});
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxDeepLinks);
        m_pendingDeepLinks.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
        m_varHeldInAppPage = CKtvVariant();
    }
    EnableInactivityTimer(false);
    if (m_nBalancePollingInterval.load() != 0)
        EnableGetBalancePollingTimer(false);
}

void CTalvekPokerManager::ReadBalancePollingInterval()
{
    auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant value;
    uint64_t nSeconds = 0;
    if (!spConfig || !spConfig->GetValue("getBalancePollingTimeInterval", value) || !UnsignedOf(&value, nSeconds))
        return;
    // Below the floor polling is off; above a day it is capped.
    m_nBalancePollingInterval = nSeconds < MIN_BALANCE_POLLING_S ? 0 : static_cast<uint32_t>(std::min<uint64_t>(nSeconds, 86400));
}

uint64_t CTalvekPokerManager::NowSeconds() const
{
    if (m_fnClock)
        return m_fnClock();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

libzarn::IJuggler* CTalvekPokerManager::TimerJuggler() const
{
    if (m_pTimerJuggler)
        return m_pTimerJuggler;
    return m_pRootWindow ? m_pRootWindow->GetJuggler() : nullptr;
}

void CTalvekPokerManager::ResetInactivityTimeout()
{
    m_nLastActivity = NowSeconds();
}

void CTalvekPokerManager::EnableInactivityTimer(bool bEnable)
{
    std::shared_ptr<libzarn::IAnimateable> spOld;
    {
        std::lock_guard<std::mutex> lock(m_mtxTimers);
        spOld = std::move(m_spInactivityCall);
    }
    libzarn::IJuggler* pJuggler = TimerJuggler();
    if (spOld && pJuggler)
        pJuggler->Remove(spOld);
    if (!bEnable)
        return;
    ResetInactivityTimeout();
    if (!pJuggler)
        return;
    auto spCall = pJuggler->RepeatCall(
        Guarded([](CTalvekPokerManager& manager, const CKtvVariant& payload) { manager.OnInactivityTimerCheck(payload); }),
        INACTIVITY_CHECK_MS, 0, CKtvVariant());
    std::lock_guard<std::mutex> lock(m_mtxTimers);
    m_spInactivityCall = spCall;
}

void CTalvekPokerManager::OnInactivityTimerCheck(const CKtvVariant&)
{
    const uint64_t nTimeout = m_nInactivityTimeout.load();
    if (nTimeout == 0)
        return; // 0 means no idle logout
    const uint64_t nNow = NowSeconds();
    const uint64_t nLast = m_nLastActivity.load();
    const uint64_t nElapsed = nNow > nLast ? nNow - nLast : 0;
    if (nElapsed <= nTimeout)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mtxTimers);
        m_spInactivityCall.reset();
    }
    CClientLog::GetInstance().Write(
        Str().Format("No user activity in %d minutes. Logging out...", static_cast<int>(nTimeout / 60)));
    // The logout starts on the message thread, as every other one does.
    if (m_pRootWindow)
        m_pRootWindow->PostDisplayObjectMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_USER_LOGOUT_REQUEST, CKtvVariant());
}

void CTalvekPokerManager::EnableGetBalancePollingTimer(bool bEnable)
{
    std::shared_ptr<libzarn::IAnimateable> spOld;
    {
        std::lock_guard<std::mutex> lock(m_mtxTimers);
        spOld = std::move(m_spBalancePollCall);
    }
    libzarn::IJuggler* pJuggler = TimerJuggler();
    if (spOld && pJuggler)
        pJuggler->Remove(spOld);
    const uint32_t nInterval = m_nBalancePollingInterval.load();
    if (!bEnable || nInterval == 0 || !pJuggler)
        return;
    auto spCall = pJuggler->DelayCall(Guarded([](CTalvekPokerManager&, const CKtvVariant&) { pokerapi::GetBalance(); }),
                                      static_cast<long long>(nInterval) * 1000, CKtvVariant());
    std::lock_guard<std::mutex> lock(m_mtxTimers);
    m_spBalancePollCall = spCall;
}

void CTalvekPokerManager::InitiateUserLogout(const CKtvObject* pParams)
{
    libzarn::CEvent event(EVENT_USER_LOGOUT_INITIATED, false, nullptr);
    DispatchEvent(&event);
    if (m_spXmpp)
        m_spXmpp->Logout(pParams, true);
}

bool CTalvekPokerManager::IsOpenableUrl(const TKtvString<char>& strUrl)
{
    static constexpr const char* kPrefix = "https://";
    if (strUrl.size() <= std::strlen(kPrefix) || strUrl.size() > 8192)
        return false;
    for (size_t i = 0; i < std::strlen(kPrefix); ++i) {
        const char c = strUrl[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kPrefix[i])
            return false;
    }
    for (char c : strUrl) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    }
    const char cHost = strUrl[std::strlen(kPrefix)];
    return cHost != '/' && cHost != '?' && cHost != '#';
}

void CTalvekPokerManager::OpenUrl(const TKtvString<char>& strUrl, const TKtvString<char>& strTitle, bool bExternal)
{
    if (!IsOpenableUrl(strUrl)) {
        static std::atomic<bool> s_bLogged{false};
        if (!s_bLogged.exchange(true))
            CClientLog::GetInstance().Write("A link that is not https was not opened (logged once)");
        return;
    }
    if (bExternal) {
        if (m_fnOpenUrl) {
            m_fnOpenUrl(strUrl.c_str());
        } else if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp()) {
            pApp->openURL(strUrl.c_str());
        }
        return;
    }
    CKtvVariant payload;
    payload.AddToMap("url", strUrl);
    if (!strTitle.empty())
        payload.AddToMap("title", strTitle);
    Broadcast(OPEN_URL, payload);
}

void CTalvekPokerManager::OnTouchEndForOpenLinkEventHandler(libzarn::IEvent* pEvent)
{
    auto* pTarget = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
    if (!pTarget)
        return;
    const CKtvVariant& tag = pTarget->GetTag();
    const Str* pLink = Entry(&tag, "linkId") ? TextEntry(&tag, "linkId") : TextEntry(&tag, "link");
    if (pLink && !pLink->empty())
        OpenLink(*pLink, false);
}

void CTalvekPokerManager::OpenLink(const TKtvString<char>& strId, bool bDeepLink)
{
    if (strId.empty())
        return;
    if (!bDeepLink) {
        bool bExternal = m_bOpenLinksExternal;
        Str strUrl;
        Str strTitle;
        CKtvVariant entry;
        auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
        if (spConfig && spConfig->GetLink(strId, entry)) {
            if (entry.GetType() == CKtvVariant::Type::STRING) {
                strUrl = entry.AsString();
            } else if (entry.GetType() == CKtvVariant::Type::MAP) {
                const Str* pUrl = TextEntry(&entry, "url");
                if (!pUrl)
                    pUrl = TextEntry(&entry, "url_desktop");
                if (!pUrl)
                    pUrl = TextEntry(&entry, "url_mobile");
                if (pUrl)
                    strUrl = *pUrl;
                const CKtvVariant* pExternal = Entry(&entry, "external");
                if (pExternal && pExternal->GetType() == CKtvVariant::Type::BOOL)
                    bExternal = pExternal->AsBool();
                if (const Str* pTitle = TextEntry(&entry, "title"))
                    strTitle = *pTitle;
            }
        }
        if (strUrl == "deeplink") {
            OpenLink(strId, true);
            return;
        }
        OpenUrl(strUrl.empty() ? strId : strUrl, strUrl.empty() ? Str() : strTitle, bExternal);
        return;
    }
    // The answer comes back through the service's event, matched against the ids queued here; the lock is held
    // across the request so that an answer cannot overtake its id.
    std::lock_guard<std::recursive_mutex> lock(m_mtxDeepLinks);
    if (std::shared_ptr<ktvpokerlib::IKtvDeeplinkService> spService = DeeplinkService()) {
        AddPendingDeeplinkRequest(spService->RequestDeeplinkData(strId, CKtvVariant()));
        return;
    }
    // Without the service the server is asked directly, and nothing answers to this manager.
    pokerapi::GetDeepLink(strId, "", "");
}

void CTalvekPokerManager::AddPendingDeeplinkRequest(int64_t nRequestId)
{
    if (nRequestId <= 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxDeepLinks);
    m_pendingDeepLinks.push_back(nRequestId);
}

size_t CTalvekPokerManager::GetPendingDeeplinkRequestCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxDeepLinks);
    return m_pendingDeepLinks.size();
}

void CTalvekPokerManager::OnDeeplinkResponseHandler(const CKtvVariant& response)
{
    const CKtvVariant* pId = Entry(&response, "id");
    if (!IsNumber(pId))
        return;
    const long long nId = pId->AsInt64();
    CKtvVariant deepLink;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxDeepLinks);
        if (m_pendingDeepLinks.empty() || m_pendingDeepLinks.front() != nId)
            return;
        m_pendingDeepLinks.pop_front();
        const CKtvVariant* pLink = Entry(&response, "deeplink");
        if (!pLink)
            return;
        deepLink = *pLink;
    }
    HandleXMPP_DeepLink(deepLink);
}

void CTalvekPokerManager::HandleXMPP_DeepLink(const CKtvVariant& record)
{
    const Str* pUrl = TextEntry(&record, "link");
    const Str* pView = TextEntry(&record, "view");
    if (!pUrl || pUrl->empty() || !pView)
        return;
    bool bExternal = m_bOpenLinksExternal;
    Str strTitle;
    CKtvVariant entry;
    auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    if (spConfig && spConfig->GetLink(*pView, entry) && entry.GetType() == CKtvVariant::Type::MAP) {
        const CKtvVariant* pExternal = Entry(&entry, "external");
        if (pExternal && pExternal->GetType() == CKtvVariant::Type::BOOL)
            bExternal = pExternal->AsBool();
        if (const Str* pTitle = TextEntry(&entry, "title"))
            strTitle = *pTitle;
    }
    OpenUrl(*pUrl, strTitle, bExternal);
}

bool CTalvekPokerManager::IsLanguageName(const TKtvString<char>& strLanguage)
{
    // "en" or "en_US": a name that can never leave the language folder as a path.
    const size_t n = strLanguage.size();
    if (n != 2 && n != 5)
        return false;
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (!lower(strLanguage[0]) || !lower(strLanguage[1]))
        return false;
    return n == 2 || (strLanguage[2] == '_' && upper(strLanguage[3]) && upper(strLanguage[4]));
}

void CTalvekPokerManager::SwitchLanguage(const TKtvString<char>& strLanguage)
{
    libzarn::CLangLocalizer* pLocalizer =
        m_pBoss ? m_pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    if (!pLocalizer || !m_bLobbyLoaded || strLanguage == pLocalizer->GetLoadedLanguage())
        return;
    // The language comes from synchronised settings (server data): only a supported locale name is taken.
    if (!IsLanguageName(strLanguage))
        return;
    auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant supported;
    // The start-up stores the list as [name, locale] entries: the locale is what a language is matched with.
    if (spConfig && spConfig->GetValue("appSupportedLanguagesList", supported) &&
        supported.GetType() == CKtvVariant::Type::VECTOR &&
        !CTalvekStartupAnswers::IsLocaleAvailable(&supported, strLanguage))
        return;
    bool bExpected = false;
    if (!m_bLanguagePending.compare_exchange_strong(bExpected, true))
        return; // a change while one is pending is ignored
    void* pService = nullptr;
    if (QueryService(ktvpokerlib::IKtvCachedFilesService::IID, &pService) && pService) {
        // The answer comes on the service's thread (or at once); the localizer locks for itself.
        auto spCallback = std::make_shared<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback>(
            [this, pLocalizer, strLanguage](ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse) {
                OnCachedLanguageFileDataResponse(pLocalizer, strLanguage, pResponse);
            });
        {
            std::lock_guard<std::mutex> lock(m_mtxLanguage);
            m_spLanguageCallback = spCallback;
        }
        auto* pFiles = static_cast<ktvpokerlib::IKtvCachedFilesService*>(pService);
        if (pFiles->RequestFile({"cache:/assets/language/" + strLanguage + ".txt", nullptr}, spCallback))
            return;
        std::lock_guard<std::mutex> lock(m_mtxLanguage);
        m_spLanguageCallback.reset();
    }
    LoadLanguageDirectly(pLocalizer, strLanguage);
    m_bLanguagePending = false;
}

void CTalvekPokerManager::OnCachedLanguageFileDataResponse(
    libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strLanguage,
    const ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse)
{
    // The pending request is dropped once answered; the service holds the callback only weakly.
    std::shared_ptr<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback> spKeep;
    {
        std::lock_guard<std::mutex> lock(m_mtxLanguage);
        spKeep.swap(m_spLanguageCallback);
    }
    bool bLoaded = false;
    if (pResponse && !pResponse->strFile.empty())
        bLoaded = pLocalizer->Load(pResponse->strFile, strLanguage, true);
    else if (pResponse && pResponse->pData && pResponse->nDataSize > 0)
        bLoaded = pLocalizer->LoadBuffer(
            Str(reinterpret_cast<const char*>(pResponse->pData), static_cast<size_t>(pResponse->nDataSize)), strLanguage,
            true);
    if (!bLoaded)
        LoadLanguageDirectly(pLocalizer, strLanguage);
    m_bLanguagePending = false;
}

void CTalvekPokerManager::LoadLanguageDirectly(libzarn::CLangLocalizer* pLocalizer, const TKtvString<char>& strLanguage)
{
    // The cached copy is read first, then the bundle's.
    bool bLoaded = false;
    for (const char* pszRoot : {"cache:/assets/language/", "app:/assets/language/"}) {
        if (!bLoaded)
            bLoaded = pLocalizer->Load(Str(pszRoot) + strLanguage + ".txt", strLanguage, true);
    }
    if (!bLoaded) {
        if (auto spSettings = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings())
            spSettings->SetValue("language", CKtvVariant("en_US"));
    }
}
