/*
 * Brings the client up and down around the framework. Module factories are kept by name in a
 * mutex-guarded table until launch, which attaches the logger, adds a per-frame listener, writes
 * the start record, registers the stored modules and then creates and loads the start-up module. A
 * factory set after launch has copied the table does not reach the modules manager. Termination
 * ends message delivery before it destroys the poker manager, and releases the logger last, so
 * that the steps before it can still log.
 */
#include "client/app/CTalvekApp.h"

#include <cstring>
#include <mutex>

#include "client/app/CLibZarneloLogger.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/log/CClientLog.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/platform/CSingleInstance.h"
#include "client/platform/CTerminationSignals.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/render/IVideoDriver.h"
#include "framework/sounds/OpenAL/CSoundOutputProbe.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "shared/files/CKtvPathResolver.h"

namespace {

// Slot i belongs to name i of GetGameModuleNames. The vector is empty until the first factory is
// set, and an empty slot means a module that has no factory yet.
struct SModuleFactories {
    std::mutex mutex;
    std::vector<libzarn::CGameModulesManager::GameModuleFactory> factories;
};

SModuleFactories& ModuleFactories()
{
    // Made at first use, so a factory set during static initialisation finds the table already
    // built.
    static SModuleFactories s_factories;
    return s_factories;
}

} // namespace

CTalvekApp::CTalvekApp()
{
    m_strPartnerId = PARTNER;
    m_strPartnerBrand = PARTNER;
    CTalvekServiceFactories::RegisterBuiltServices();
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
}

CTalvekApp::~CTalvekApp() = default;

const std::vector<const char*>& CTalvekApp::GetGameModuleNames()
{
    static const std::vector<const char*> s_names = {
        "talvekStartup", "talvekLobby", "cashGamesTable", "zentrixTable", "mttPokerTable", "sngPokerTable",
        "replayerTable", "vortan20CashGamesTable", "ktvCIPWebGame"};
    return s_names;
}

// Takes only names from the list; null or an unknown name returns false and stores nothing.
// Setting a name again replaces its factory.
bool CTalvekApp::SetGameModuleFactory(const char* pszName, libzarn::CGameModulesManager::GameModuleFactory factory)
{
    const std::vector<const char*>& names = GetGameModuleNames();
    for (size_t i = 0; pszName && i < names.size(); ++i) {
        if (std::strcmp(names[i], pszName) != 0)
            continue;
        SModuleFactories& f = ModuleFactories();
        std::lock_guard<std::mutex> lock(f.mutex);
        // The first call grows the table from empty to nine slots and later calls change nothing,
        // so index i is valid: mttPokerTable goes to slot 4.
        f.factories.resize(names.size());
        f.factories[i] = std::move(factory);
        return true;
    }
    return false;
}

void CTalvekApp::RegisterGPUPrograms()
{
    SetAppFPSLimit(CLIENT_FPS_LIMIT);
    libzarn::CApp::RegisterGPUPrograms();
    CTalvekLibraryFactory::RegisterGPUPrograms();
}

// Null before launch and after termination, as the logger exists only in between. The caller
// borrows the pointer.
libzarn::ILibZarneloExternalLog* CTalvekApp::GetLogger()
{
    return m_upLogger.get();
}

TKtvString<char> CTalvekApp::BuildStartRecord()
{
    TKtvString<char> strName, strVersion, strBuild, strOS;
    GetAppName(strName);
    GetAppVersion(strVersion);
    GetAppBuildNo(strBuild);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if (!pDevice || !pDevice->GetOperationSystemInfo(strOS))
        strOS = "???";
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IVideoDriver* pDriver = pBoss ? pBoss->GetSharedVideoDriver() : nullptr;
    TKtvString<char> strVendor, strModel, strDriver;
    int nMaxTexture = 0;
    if (pDriver) {
        strVendor = pDriver->GetGPUVendor();
        strModel = pDriver->GetGPUModel();
        strDriver = pDriver->GetNativeDriverVersion();
        nMaxTexture = pDriver->GetMaxTextureSize();
    }
    TKtvString<char> strRecord;
    // Name, version and build end up in one heading: App, 2.1 and 57 give App 2.1.57.
    strRecord += TKtvString<char>().Format("%s %s", strName.c_str(), strVersion.c_str());
    strRecord += TKtvString<char>().Format(".%s", strBuild.c_str());
    strRecord += TKtvString<char>().Format("\n\tOS              : %s\n", strOS.c_str());
    strRecord += TKtvString<char>().Format("\tGPU vendor      : %s\n", strVendor.c_str());
    strRecord += TKtvString<char>().Format("\tGPU model       : %s\n", strModel.c_str());
    strRecord += TKtvString<char>().Format("\tGPU driver      : %s\n", strDriver.c_str());
    strRecord += TKtvString<char>().Format("\tMax texture size: %d", nMaxTexture);
    return strRecord;
}

bool CTalvekApp::applicationDidFinishLaunching()
{
    // The old logger has to go before the new one is made. Its destructor registers null with the
    // boss, and a plain assignment would run that after the new logger had registered, leaving the
    // framework without a log.
    m_upLogger.reset();
    m_upLogger = std::make_unique<CLibZarneloLogger>();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss || !pBoss->IsInitialized())
        return false;
    // A termination signal ends the main loop at its next pass, as Quit does but without asking; links that later
    // starts handed over are opened here, on the main thread.
    m_spQuitListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_NEXT_FRAME, [this](libzarn::IEvent*) {
        if (CTerminationSignals::IsRequested())
            SetQuitFlag();
        CSingleInstance::DeliverPending();
    });
    pBoss->AddEventListener(m_spQuitListener);
    ParseAppStartupParameters();
    if (libzarn::CWindowsManager* pWindows = pBoss->GetWindowsManager()) {
        if (libzarn::IWindow* pRoot = pWindows->GetRootWindow())
            pRoot->BringToTop(true);
    }
    TKtvString<char> strName;
    GetAppName(strName);
    CKtvPathResolver::Instance().SetAppName(strName);
    CClientLog::GetInstance().Write(BuildStartRecord());
    if (libzarn::CSoundOutputProbe::ChoseSilentOutput())
        CClientLog::GetInstance().Write("No sound output was found: sounds play on the silent output");

    CTalvekLibraryFactory::RegisterDisplayObjects();
    libzarn::CGameModulesManager* pModules = pBoss->GetGameModulesManager();
    if (!pModules)
        return false;
    std::vector<libzarn::CGameModulesManager::GameModuleFactory> factories;
    {
        // Copied under the lock, so that the calls into the modules manager below run without
        // holding it.
        SModuleFactories& f = ModuleFactories();
        std::lock_guard<std::mutex> lock(f.mutex);
        factories = f.factories;
    }
    const std::vector<const char*>& names = GetGameModuleNames();
    // The copy has either no entries or one for each name, so i is also a valid index into names.
    // Names without a factory are skipped and stay unregistered.
    for (size_t i = 0; i < factories.size(); ++i) {
        if (factories[i])
            pModules->RegisterGameModule(names[i], factories[i]);
    }
    long long nGameId = 0;
    // The module learns its own id through its data, as every module the start-up creates does.
    if (pModules->CreateGameModule(nGameId, STARTUP_MODULE, &nGameId, nullptr) != 0) {
        CClientLog::GetInstance().Write("Could not create Startup game module");
        return false;
    }
    // LoadGameModule returns 0 on success, so launch succeeds only if the start-up module loads.
    return pModules->LoadGameModule(nGameId, nullptr, &nGameId) == 0;
}

void CTalvekApp::applicationWillTerminate()
{
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        pDevice->SetKeepScreenOn(false);
    CClientLog::GetInstance().Write("Application terminating");
    // No window handles a message while the manager destroys the modules and services: a module destroying itself
    // from its own handler would race the shut-down over the same stages.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        if (libzarn::CWindowsManager* pWindows = pBoss->GetWindowsManager())
            pWindows->EndMessageDelivery();
    }
    CTalvekPokerManager::Destroy();
    // The listener's function captures this, so it is taken off the boss before the application
    // object can go.
    if (m_spQuitListener) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->RemoveEventListener(m_spQuitListener);
        m_spQuitListener.reset();
    }
    m_upLogger.reset();
}
