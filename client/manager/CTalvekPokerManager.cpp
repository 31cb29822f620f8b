#include "client/manager/CTalvekPokerManager.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "client/db/CTalvekDB.h"
#include "client/platform/COperatorProfile.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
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
            m_spHttpPool->SetUserAgent(TKtvString<char>().Format("User-Agent: curl %s", pApp->GetClientId("").c_str()));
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

    m_spWindowCallback = std::make_shared<CWindowCallback>(this);
    m_pRootWindow->RegisterWindowMessageCallback(m_spWindowCallback);

    CKtvVariant varZones;
    if (definition.GetParameter("ktvPokerAppTimeZonesDB", varZones))
        ktvpokerlib::CDateTimeUtil::InitializeTimeZoneDB(varZones);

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
        if (!m_bOneWindowMode || !m_services[SERVICE_TILING].spService)
            return false;
        *ppOut = m_services[SERVICE_TILING].pInterface;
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
        ++m_nRegistryGeneration;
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
    ++m_nRegistryGeneration;
}

std::vector<ktvpokerlib::IKtvPokerLibService*> CTalvekPokerManager::GetRegisteredServices()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    return m_registered;
}

int CTalvekPokerManager::OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (m_spDatabase)
        m_spDatabase->OnMessage(pSender, nId, data);
    std::lock_guard<std::recursive_mutex> lock(m_mtxServices);
    // A service may register or unregister another from inside its OnMessage (the mutex is recursive): the list is
    // walked through a held view until it changes, then by index from the same position, as a plain index loop
    // would.
    ktvpokerlib::IKtvPokerLibService* const* pServices = m_registered.data();
    const size_t nCount = m_registered.size();
    const uint64_t nGeneration = m_nRegistryGeneration;
    size_t i = 0;
    for (; i < nCount; ++i) {
        pServices[i]->OnMessage(pSender, nId, data);
        if (m_nRegistryGeneration != nGeneration)
            break;
    }
    if (i < nCount) {
        for (++i; i < m_registered.size(); ++i)
            m_registered[i]->OnMessage(pSender, nId, data);
    }
    // Last, the one-window mode manager, whose answer is the callback's.
    return CTalvekOneWindowModeSlot::OnWindowMessageCallback(pSender, nId, data) == 0 ? 0 : -1;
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
            ++m_nRegistryGeneration;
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
        ++m_nRegistryGeneration;
    }
    if (m_pBoss) {
        if (libzarn::CGameModulesManager* pModules = m_pBoss->GetGameModulesManager())
            pModules->DestroyGameModule(-1, true, true);
    }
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
