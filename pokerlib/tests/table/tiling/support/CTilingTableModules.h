#pragma once
// Table windows for tiling tests: fake table modules made through the real game modules manager, each in a
// headless window of its own (content 800 x 450, aspect 16:9), made ready and destroyed when the test says so.
// A module standing for the lobby holds the root window first, so that no table lands in it.

#include <cstdint>
#include <memory>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/tests/support/CFakeTableModules.h"

namespace ktvpokertest {

class CTilingTableModules {
public:
    struct STable {
        int64_t nId = 0;
        libzarn::IWindow* pWindow = nullptr;
        std::shared_ptr<CFakeTableModule> spModule;
    };

    CTilingTableModules() { m_lobby = Make("lobby", false, true, RootWindow()); }

    // A loaded table of the instance, not yet ready; nId 0 when it could not be made.
    STable Open(const char* pszInstance, bool bSpectating = false, bool bTileable = true)
    {
        return Make(pszInstance, bSpectating, bTileable, nullptr);
    }
    // A table made ready in the root window, as every module of the one-window mode is.
    STable OpenReadyInRootWindow(const char* pszInstance)
    {
        STable table = Make(pszInstance, false, true, RootWindow());
        if (table.spModule)
            table.spModule->MakeReady();
        return table;
    }
    const STable& Lobby() const { return m_lobby; }
    static libzarn::IWindow* RootWindow()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
        return pWindows ? pWindows->GetRootWindow() : nullptr;
    }
    // Opened and made ready.
    STable OpenReady(const char* pszInstance, bool bSpectating = false)
    {
        STable table = Open(pszInstance, bSpectating);
        if (table.spModule)
            table.spModule->MakeReady();
        return table;
    }
    static void Close(const STable& table)
    {
        if (libzarn::CGameModulesManager* pModules = Modules())
            pModules->DestroyGameModule(table.nId, true, true);
    }
    static libzarn::CGameModulesManager* Modules()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        return pBoss ? pBoss->GetGameModulesManager() : nullptr;
    }

private:
    STable Make(const char* pszInstance, bool bSpectating, bool bTileable, libzarn::IWindow* pWindow)
    {
        libzarn::CGameModulesManager* pModules = Modules();
        STable table;
        if (!pModules)
            return table;
        m_fakes.SetConfigure([bSpectating, bTileable](CFakeTableModule& module) {
            module.m_nSpectating = bSpectating ? 1 : 0;
            module.m_bTileable = bTileable;
        });
        CFakeTableModule::Parameters params;
        params.m_strInstance = pszInstance;
        params.m_nGameModuleId = pModules->GenerateNextGameId();
        long long llId = params.m_nGameModuleId;
        if (pModules->CreateGameModule(llId, "ktvpokerplaytable", &params, pWindow) != 0 ||
            pModules->LoadGameModule(llId, nullptr, nullptr) != 0)
            return table;
        table.nId = llId;
        table.pWindow = pModules->GetGameModuleMainWindow(llId);
        table.spModule = m_fakes.Find(pszInstance);
        if (table.pWindow && !pWindow) {
            table.pWindow->SetSize(800, 450);
            table.pWindow->SetWindowContentAspectRatio(16, 9);
        }
        return table;
    }

    CFakeTableModules m_fakes;
    STable m_lobby;
};

} // namespace ktvpokertest
