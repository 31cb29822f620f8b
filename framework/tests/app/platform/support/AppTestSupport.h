#pragma once
// Support for the application object tests: an application whose launch step the test scripts, and a fixture that
// runs it on the headless backend with a pass hook (called inside every main-loop pass) and a guard that ends a
// run which the test failed to end. Sound goes to the audio library's null device.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/platform/osx/CApp.h"

namespace libzarn {
class CWindow;
class ZarneloWindow;
} // namespace libzarn

namespace libzarn::apptest {

// Records its launch and shutdown steps; the launch step answers what m_fnLaunch answers (true without one).
class CScriptedApp : public CApp {
public:
    bool applicationDidFinishLaunching() override;
    void applicationWillTerminate() override { ++m_nWillTerminate; }

    std::function<bool(CScriptedApp&)> m_fnLaunch;
    int m_nLaunches = 0;
    int m_nWillTerminate = 0;
    bool m_bBossInitializedAtLaunch = false;
};

// Puts environment variables back as they were when it goes.
class CEnvironmentGuard {
public:
    explicit CEnvironmentGuard(std::initializer_list<const char*> names);
    ~CEnvironmentGuard();
    CEnvironmentGuard(const CEnvironmentGuard&) = delete;
    CEnvironmentGuard& operator=(const CEnvironmentGuard&) = delete;

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Passes after which a run still going is ended as a failure.
inline constexpr int MAX_TEST_PASSES = 900;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Called with the 1-based number of each main-loop pass, from inside the pass, on the main thread.
    void OnPass(std::function<void(int pass)> hook) { m_fnPass = std::move(hook); }
    int Passes() const { return m_nPasses; }

    // The windows manager's first window and its native window (null when there is none).
    static CWindow* RootWindow();
    static ZarneloWindow* RootNativeWindow();

    CEnvironmentGuard m_environment{"STANDIN_BACKEND", "DISPLAY", "SDL_VIDEODRIVER", "ALSOFT_DRIVERS"};

private:
    std::function<void(int)> m_fnPass;
    int m_nPasses = 0;
};

} // namespace libzarn::apptest
