#include "pokerlib/tests/platform/support/CForegroundAppRun.h"

#include <cstdlib>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/platform/osx/CApp.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/window/IWindowsManager.h"

namespace ktvpokertest {
namespace {

// Passes after which a run still going is ended.
constexpr int kMaxPasses = 600;

libzarn::CWindow* RootWindow()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    return pManager ? dynamic_cast<libzarn::CWindow*>(pManager->GetRootWindow()) : nullptr;
}

class CShownRootApp : public libzarn::CApp {
public:
    bool applicationDidFinishLaunching() override
    {
        libzarn::CWindow* pRoot = RootWindow();
        if (pRoot)
            pRoot->Show(true);
        // Without a root window the launch is reported as failed.
        return pRoot != nullptr;
    }
};

// Makes the root window key, waits until the application records it, runs the first step, lets go of the key
// window, waits until that is recorded and runs the second step.
class CSteps {
public:
    CSteps(const std::function<void()>& fnForeground, const std::function<void()>& fnBackground)
        : m_fnForeground(fnForeground), m_fnBackground(fnBackground)
    {
    }
    void OnPass(libzarn::CApp& app)
    {
        libzarn::CWindow* pRoot = RootWindow();
        void* pForeground = libzarn::CApp::TryGetSystemForegroundWindow();
        // Tested before the steps, so a foreground change that never comes still ends the run,
        // with Done left false.
        if (++m_nPasses >= kMaxPasses || !pRoot) {
            app.SetQuitFlag();
        } else if (m_nStep == 0) {
            standin::headless::SetKeyWindow(pRoot->GetNativeWindow().get());
            m_nStep = 1;
        } else if (m_nStep == 1 && pForeground && pForeground == pRoot->GetWindowHandle()) {
            // The null test comes first because two null handles would compare equal and start the
            // step too early.
            m_fnForeground();
            standin::headless::SetKeyWindow(nullptr);
            m_nStep = 2;
        } else if (m_nStep == 2 && !pForeground) {
            m_fnBackground();
            m_nStep = 3;
            app.SetQuitFlag();
        }
    }
    bool Done() const { return m_nStep == 3; }

private:
    std::function<void()> m_fnForeground;
    std::function<void()> m_fnBackground;
    int m_nPasses = 0;
    int m_nStep = 0;
};

} // namespace

bool CForegroundAppRun::Run(const std::function<void()>& fnForeground, const std::function<void()>& fnBackground)
{
    setenv("STANDIN_BACKEND", "headless", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    CSteps steps(fnForeground, fnBackground);
    int nResult = -1;
    {
        CShownRootApp app;
        // The lambda refers to locals, so the hook is cleared again before the application and the
        // steps go out of scope.
        standin::headless::SetPassHook([&] { steps.OnPass(app); });
        nResult = app.Run();
        standin::headless::SetPassHook(nullptr);
    }
    standin::headless::Reset();
    // The exit code alone is not enough, since the pass limit ends the loop through the same quit
    // flag.
    return nResult == 0 && steps.Done();
}

} // namespace ktvpokertest
