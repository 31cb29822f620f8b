#pragma once
// The client's application object: the frame-rate limit and GPU programs before the boss starts, then the
// framework log sink, the first client-log record, the game modules and the start-up module; at termination the
// poker manager's shut-down. One per process, on the stack of main.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/CGameModulesManager.h"
#include "pokerlib/app/CKtvPokerLibApp.h"

class CLibZarneloLogger;
namespace libzarn {
class CEventListener;
}

class CTalvekApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    static constexpr int CLIENT_FPS_LIMIT = 30;
    static constexpr const char* PARTNER = "pellor";
    static constexpr const char* STARTUP_MODULE = "talvekStartup";
    // The name of the client's per-user folders outside the bundle (the runtime folder's lock and socket).
    static constexpr const char* APP_FOLDER_NAME = "ketrapoker";

    CTalvekApp();
    ~CTalvekApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationWillTerminate() override;
    void GetAppVersion(TKtvString<char>& out) override { libzarn::CApp::GetAppVersion(out); }
    void GetAppBuildNo(TKtvString<char>& out) override { libzarn::CApp::GetAppBuildNo(out); }
    void GetAppName(TKtvString<char>& out) override { libzarn::CApp::GetAppName(out); }
    void GetAppBundleName(TKtvString<char>& out) override { libzarn::CApp::GetAppBundleName(out); }
    void RegisterGPUPrograms() override;
    libzarn::ILibZarneloExternalLog* GetLogger() override;
    bool IsAppInstalledFromOfficialMarketLocation() override { return false; }

    // The game modules in registration order; a name gets its factory when its module is built.
    static const std::vector<const char*>& GetGameModuleNames();
    static bool SetGameModuleFactory(const char* pszName, libzarn::CGameModulesManager::GameModuleFactory factory);
    // The first client-log record of a run.
    TKtvString<char> BuildStartRecord();

private:
    std::unique_ptr<CLibZarneloLogger> m_upLogger;
    std::shared_ptr<libzarn::CEventListener> m_spQuitListener;
};
