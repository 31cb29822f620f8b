#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

#include <cstdlib>
#include <thread>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"

namespace ktvpokertest {

CHeadlessFramework::CHeadlessFramework()
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    // Returning here leaves m_bUp false, which is how a test learns that nothing was started.
    if (!standin::ui::Application::CreateShared(standin::Backend::Headless))
        return;
    // Set before the boss initialises, so that the calling thread already counts as the main one.
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    // As the application does before the first window: frames of the root window can then be read back.
    libzarn::RegisterBuiltInGPUProgramDefinitions();
    // The library's shader functions, which the application object registers before its first window.
    ktvpokerlib::metalshaders::RegisterPokerLibShaderLibrary(ktvpokerlib::CKtvPokerLibApp::SHADER_LIBRARY_NAME);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_bUp = pBoss && pBoss->Initialize();
}

CHeadlessFramework::~CHeadlessFramework()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->Destroy();
    g_idLibzarneloMainAppThread = std::thread::id();
    standin::ui::Application::DestroyShared();
    standin::headless::Reset();
}

libzarn::IWindow* CHeadlessFramework::RootWindow()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    return pManager ? pManager->GetRootWindow() : nullptr;
}

void CHeadlessFramework::EnterBackground()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->applicationDidEnterBackground();
}

void CHeadlessFramework::EnterForeground()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->applicationWillEnterForeground();
}

} // namespace ktvpokertest
