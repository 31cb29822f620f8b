// The engine's entry points: creating the one engine from its record (settings, library, start), and the helper
// executable's child-process entries.

#include <memory>

#include "webengine/KetraCEFEngine.h"
#include "webengine/platform/CKetraCEFEngineBrowserApp.h"
#include "webengine/platform/CKetraCEFEngineImpl.h"
#include "webengine/platform/CKetraCEFEngineRendererApp.h"
#include "webengine/platform/KetraCEFPlatform.h"

namespace KetraGaming::CEFEngine {
namespace {

// The library stays loaded for the rest of the process once loaded.
CefScopedLibraryLoader& MainLibraryLoader()
{
    static CefScopedLibraryLoader* s_pLoader = new CefScopedLibraryLoader();
    return *s_pLoader;
}

void SetIfGiven(CefString& strSetting, const TKtvString<char>& strValue)
{
    if (!strValue.empty())
        strSetting = CefString(strValue);
}

} // namespace

IKetraCEFEngine* CreateKetraCEFEngineInstance(const SKetraCEFEngineInitInfo& info, IKetraCEFEngineListener* listener)
{
    CefSettings settings;
    if (!info.m_strBrowserSubprocessPath.empty()) {
        if (!MainLibraryLoader().LoadInMain())
            return nullptr;
        settings.browser_subprocess_path = CefString(info.m_strBrowserSubprocessPath);
    }
    settings.external_message_pump = true;
    settings.windowless_rendering_enabled = true;
    if (!info.m_strRootCachePath.empty()) {
        settings.root_cache_path = CefString(info.m_strRootCachePath);
        if (info.m_nPersistSessionCookies != 0)
            settings.cache_path = CefString(info.m_strRootCachePath);
    }
    SetIfGiven(settings.user_agent, info.m_strUserAgent);
    SetIfGiven(settings.user_agent_product, info.m_strUserAgentProduct);
    SetIfGiven(settings.log_file, info.m_strLogFile);
    settings.persist_session_cookies = info.m_nPersistSessionCookies != 0;
    settings.remote_debugging_port = info.m_nRemoteDebuggingPort;
    settings.log_severity = info.m_nLogSeverity;

    CefRefPtr<CKetraCEFEngineImpl> spEngine = new CKetraCEFEngineImpl(listener);
    CefRefPtr<CefApp> spApp = new CKetraCEFEngineBrowserApp(spEngine);
    if (!CefInitialize(CefMainArgs{}, settings, spApp, nullptr))
        return nullptr;
    // The browser process's application keeps the engine from here on.
    return spEngine.get();
}

int ExecuteKetraCEFEngineProcess(int argc, char** argv)
{
    CefRefPtr<CefApp> spApp = new CKetraCEFEngineRendererApp();
    return CefExecuteProcess(CefMainArgs{argc, argv}, spApp, nullptr);
}

int ExecuteKetraCEFEngineAsChildProcess(int argc, char** argv)
{
    CefScopedSandboxContext sandbox;
    if (!sandbox.Initialize(argc, argv))
        return 1;
    CefScopedLibraryLoader loader;
    if (!loader.LoadInHelper())
        return 1;
    CefRefPtr<CefApp> spApp = new CKetraCEFEngineRendererApp();
    return CefExecuteProcess(CefMainArgs{argc, argv}, spApp, nullptr);
}

} // namespace KetraGaming::CEFEngine
