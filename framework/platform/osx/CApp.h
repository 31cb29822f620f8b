#pragma once
// The framework's application object, one per process: Run sets up the desktop application, initialises the boss,
// hands over to the launch step and runs the framework's own main loop at the frame-rate limit until the quit flag
// is set, then shuts down in a fixed order. It keeps the bundle's facts, the start-up parameters and the cursor.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "framework/app/IApp.h"

namespace standin::ui {
class Application;
}

namespace libzarn {

class ZarneloApplicationDelegate;

class CApp : public IApp {
public:
    static constexpr int DEFAULT_FPS_LIMIT = 60;
    static constexpr int MAX_FPS_LIMIT = 60;

    // Reads the bundle's version, build number, display name and identifier.
    CApp();
    ~CApp() override;

    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // The application object; asserts when there is none.
    static CApp* GetInstance();
    // The application object, or null when there is none.
    static CApp* TryGetInstance();
    // Any thread: the application's foreground window, or null when there is no application; safe against an
    // application being made or ended meanwhile.
    static void* TryGetSystemForegroundWindow();

    // Main thread, once: the whole life of the program. 0 after a normal end; -1 when a desktop application already
    // exists or the launch step answers false (the boss then stays initialised).
    int Run();

    // Any thread: the main loop ends at its next check (woken for it when it waits in the background).
    void SetQuitFlag();
    bool IsQuitFlagSet() const { return m_bQuit; }
    // The start-up parameters (the process arguments); they are also the first launch text not yet taken.
    void SetAppStartupParameters(const TKtvString<char>& parameters);
    // Hands a URL the program was opened with to the boss ("app_invoke"); until it is taken it is also kept as the
    // launch text, in place of one not taken, for a link service that starts later.
    void DelegateAppInvoke(const TKtvString<char>& url);
    // Any thread: the launch text not taken yet (the start-up parameters, or the newest URL opened since), taken
    // out, so that each link is handled once; empty when it has been taken.
    TKtvString<char> TakeLaunchText();

    // The start-up parameters made of the process arguments (the first, the executable, skipped) as they came,
    // percent escapes and all, joined by one blank; a blank inside an argument is written "%20", so that one
    // argument stays one word. Readers split the words and decode each name and value once.
    static TKtvString<char> JoinStartupArguments(const std::vector<std::string>& arguments);
    // The main loop's pass period in microseconds for a frame-rate limit: 1000 / limit x 1000 in single precision,
    // truncated.
    static int PassPeriodMicroseconds(int fpsLimit);

    // While the application is in the background there is no frame to draw: the loop waits up to this long between
    // passes, ended early by window-system events, posted events, calls queued for the main thread, a restored
    // window, the quit flag and the earliest due time asked for with WakeMainLoopAt.
    static constexpr int DEFAULT_BACKGROUND_PASS_PERIOD_MS = 250;
    // Any thread: the next pass runs at once, or as soon as the running one ends.
    static void WakeMainLoop();
    // Any thread: a pass runs no later than the due time also in the background (for work polled each pass).
    static void WakeMainLoopAt(std::chrono::steady_clock::time_point due);
    // Main thread, for tests: the longest background wait; values under 1 ms count as 1 ms.
    void SetBackgroundPassPeriodMs(int periodMs) { m_nBackgroundPeriodMs = periodMs < 1 ? 1 : periodMs; }
    // Main thread: Run's loop of passes, until the quit flag is set.
    void RunMainLoop(standin::ui::Application* app);

    // The boss's background and foreground steps (windows' render threads, sounds).
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Main thread: the desktop hid or showed the application, or a window went into the dock or came back. The
    // application is in the background while it is hidden or every window it shows is minimised; each change of
    // that takes the boss's background or foreground step once.
    void SetHiddenInternal(bool hidden);
    void UpdateBackgroundState();
    void applicationWillTerminate() override {}
    void applicationDidTerminated() override {}
    bool openURL(const char* pszUrl) override;
    bool OpenUrlWebAuthSession(const TKtvString<char>& url) override;
    // Any thread.
    void* GetSystemForegroundWindow() override { return m_pSystemForegroundWindow.load(); }
    void GetAppVersion(TKtvString<char>& out) override { out = m_strVersion; }
    void GetAppBuildNo(TKtvString<char>& out) override { out = m_strBuildNo; }
    void GetAppName(TKtvString<char>& out) override { out = m_strAppName; }
    void GetAppBundleName(TKtvString<char>& out) override { out = m_strBundleName; }
    void GetAppStartupParameters(TKtvString<char>& out) override;
    // Any thread (pointer routing runs on render threads); the cursor changes at the next pass.
    eAppCursor SetCursor(eAppCursor cursor) override;
    void RegisterGPUPrograms() override;
    int GetAppFPSLimit() const override { return m_nFPSLimit.load(); }
    // 1 to 60; any other value, and the current one, change nothing.
    void SetAppFPSLimit(int limit) override;
    bool IsAppActive() override { return m_bActive.load(); }
    void SetAppActiveStatusInternal(bool active) override { m_bActive = active; }

private:
    // Steps of Run.
    standin::ui::Application* CreateDesktopApplication();
    void TakeStartupParametersFromArguments();
    uint64_t ObserveRootWindowClose();
    static void StopObservingRootWindowClose(uint64_t token);
    static void ReleaseDelegate(standin::ui::Application* app, ZarneloApplicationDelegate* delegate);
    // One pass: events, the quit check, "next_frame", the key window. False when the loop is to end.
    bool RunPass(standin::ui::Application* app);
    // The background wait after a pass that began at passStart (steady microseconds).
    void WaitInBackground(standin::ui::Application* app, int64_t passStart);

    // Atomic: threads such as the audio thread ask for the application while the main thread makes or ends it.
    static std::atomic<CApp*> m_spApplicationSingleton;
    // Held while the singleton is set or cleared and while another thread reads through it.
    static std::mutex ms_mutexSingleton;

    // Set from any thread (a module ending the program from its message thread), read by the main loop.
    std::atomic<bool> m_bQuit{false};
    std::atomic<bool> m_bActive{false};
    TKtvString<char> m_strVersion;
    TKtvString<char> m_strBuildNo;
    TKtvString<char> m_strAppName;
    TKtvString<char> m_strBundleName;
    TKtvString<char> m_strStartupParameters;
    TKtvString<char> m_strLaunchText;
    std::atomic<int> m_nCursor{APP_CURSOR_ARROW};
    std::atomic<int> m_nFPSLimit{DEFAULT_FPS_LIMIT};
    bool m_bFPSChanged = true;
    // Main thread.
    bool m_bHidden = false;
    bool m_bInBackground = false;
    int m_nBackgroundPeriodMs = DEFAULT_BACKGROUND_PASS_PERIOD_MS;
    // Steady microseconds of the earliest due time asked for; INT64_MAX for none.
    static std::atomic<int64_t> ms_llNextDueUs;
    std::atomic<void*> m_pSystemForegroundWindow{nullptr};
    // The start-up parameters and the launch text are replaced on the main thread while other threads may read them.
    mutable std::mutex m_mtxStartupParameters;
};

} // namespace libzarn
