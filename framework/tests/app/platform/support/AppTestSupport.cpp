/*
 * Gives the application tests a run they can steer. SetUp selects the headless backend and
 * installs a hook that counts the main loop's passes and calls the test's own callback; TearDown
 * removes the hook and ends what a test left up. The scripted application records its launches and
 * leaves the outcome to a callback. The environment guard saves variables when created and puts
 * them back when destroyed.
 */
#include "framework/tests/app/platform/support/AppTestSupport.h"

#include <cstdlib>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/window/CWindowsManager.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"

namespace libzarn::apptest {

bool CScriptedApp::applicationDidFinishLaunching()
{
    ++m_nLaunches;
    CBoss* pBoss = CBoss::GetInstance();
    m_bBossInitializedAtLaunch = pBoss && pBoss->IsInitialized();
    return m_fnLaunch ? m_fnLaunch(*this) : true;
}

CEnvironmentGuard::CEnvironmentGuard(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // An unset variable is stored as nullopt, not as empty text, so the destructor can unset
        // it again.
        m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
}

CEnvironmentGuard::~CEnvironmentGuard()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

void AppTest::SetUp()
{
    setenv("STANDIN_BACKEND", "headless", 1);
    // No sound card is needed, and the system's sound server is not built for the thread checker.
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    standin::headless::SetPassHook([this] {
        ++m_nPasses;
        if (m_fnPass)
            m_fnPass(m_nPasses);
        // Turns an endless run into a failure: the quit flag lets Run return, so the test can
        // finish.
        if (m_nPasses == MAX_TEST_PASSES) {
            ADD_FAILURE() << "the run was still going after " << MAX_TEST_PASSES << " passes";
            if (CApp* pApp = CApp::TryGetInstance())
                pApp->SetQuitFlag();
        }
    });
}

void AppTest::TearDown()
{
    standin::headless::SetPassHook(nullptr);
    // A test that made its own desktop application leaves it up (and a boss it may have started).
    if (standin::ui::Application::Shared()) {
        // The boss is ended while the desktop application still exists.
        if (CBoss* pBoss = CBoss::GetInstance())
            pBoss->Destroy();
        standin::ui::Application::DestroyShared();
    }
    standin::headless::Reset();
}

CWindow* AppTest::RootWindow()
{
    CBoss* pBoss = CBoss::GetInstance();
    CWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    // A root window of another class gives null, just as a missing one does.
    return pManager ? dynamic_cast<CWindow*>(pManager->GetRootWindow()) : nullptr;
}

ZarneloWindow* AppTest::RootNativeWindow()
{
    CWindow* pRoot = RootWindow();
    return pRoot ? pRoot->GetNativeWindow().get() : nullptr;
}

} // namespace libzarn::apptest
