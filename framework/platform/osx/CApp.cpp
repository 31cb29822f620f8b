/*
 * Runs the life of the macOS program: Run creates the desktop application, initialises the boss,
 * calls the launch step, loops over passes and then takes the set-up down again. A pass drains the
 * window events, checks the quit flag and gives the boss one frame. Between passes the loop sleeps
 * for the rest of the frame period or, in the background, until an event, a due time or a longest
 * wait. Other threads steer it through atomics and a wake-up; the launch texts are shared under a
 * mutex.
 */
#include "framework/platform/osx/CApp.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <standin/app.h>

#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/app/CBoss.h"
#include "framework/window/CWindowsManager.h"
#include "framework/app/MainAppThread.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloApplication.h"
#include "framework/platform/osx/ZarneloApplicationDelegate.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/sync/KtvSyncEvent.h"

namespace libzarn {

namespace ui = standin::ui;

std::atomic<CApp*> CApp::m_spApplicationSingleton{nullptr};
std::mutex CApp::ms_mutexSingleton;
std::atomic<int64_t> CApp::ms_llNextDueUs{INT64_MAX};

namespace {

// The bundle's value for the key; empty when it is absent or has no UTF-8 form.
TKtvString<char> BundleValue(const char* key)
{
    const std::optional<std::string> value = ui::Bundle::Main().InfoValue(key);
    return value ? TKtvString<char>(*value) : TKtvString<char>();
}

// The clock WakeMainLoopAt also takes its due times from, so the two compare directly and a change
// of the wall clock moves neither.
int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ui::CursorKind SystemCursorOf(int cursor)
{
    switch (cursor) {
    case APP_CURSOR_CROSS:
        return ui::CursorKind::Crosshair;
    case APP_CURSOR_HAND:
        return ui::CursorKind::OpenHand;
    case APP_CURSOR_IBEAM:
        return ui::CursorKind::IBeam;
    default:
        return ui::CursorKind::Arrow;
    }
}

} // namespace

CApp::CApp()
{
    {
        std::lock_guard<std::mutex> lock(ms_mutexSingleton);
        assert(!m_spApplicationSingleton);
        m_spApplicationSingleton = this;
    }
    m_strVersion = BundleValue("CFBundleShortVersionString");
    m_strBuildNo = BundleValue("CFBundleVersion");
    // Without a display name the path resolver is left as it was rather than being given an empty
    // name.
    if (const std::optional<std::string> name = ui::Bundle::Main().InfoValue("CFBundleDisplayName")) {
        m_strAppName = *name;
        CKtvPathResolver::Instance().SetAppName(m_strAppName);
    }
    m_strBundleName = BundleValue("CFBundleIdentifier");
}

CApp::~CApp()
{
    // Waits for a TryGetSystemForegroundWindow call in progress, which reads a member of this
    // object under the same mutex.
    std::lock_guard<std::mutex> lock(ms_mutexSingleton);
    assert(m_spApplicationSingleton == this);
    m_spApplicationSingleton = nullptr;
}

CApp* CApp::GetInstance()
{
    assert(m_spApplicationSingleton);
    return m_spApplicationSingleton;
}

CApp* CApp::TryGetInstance()
{
    return m_spApplicationSingleton;
}

void* CApp::TryGetSystemForegroundWindow()
{
    // Held over both the null check and the member read; with the atomic pointer alone the object
    // could be destroyed between the two.
    std::lock_guard<std::mutex> lock(ms_mutexSingleton);
    CApp* pApp = m_spApplicationSingleton;
    return pApp ? pApp->m_pSystemForegroundWindow.load() : nullptr;
}

// ---- Run ------------------------------------------------------------------------------------------------------

int CApp::Run()
{
    if (ui::Application::Shared()) {
        KtvLogDebug("[CApp::Run] a desktop application already exists");
        return -1;
    }
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    ui::UserDefaults::Standard().RegisterDefaults({{"NSFullScreenMenuItemEverywhere", "false"}});
    ui::Application* pApp = CreateDesktopApplication();
    if (!pApp)
        return -1;
    ui::Bundle::Main().LoadNib("MainMenu", pApp);
    // Owned by this call while the application gets a plain pointer, hence ReleaseDelegate on both
    // ways out before the delegate is destroyed.
    auto upDelegate = std::make_unique<ZarneloApplicationDelegate>(this);
    pApp->SetDelegate(upDelegate.get());
    TakeStartupParametersFromArguments();

    RegisterGPUPrograms();
    // The launch step finds out itself whether the boss could be initialised.
    if (CBoss* pBoss = CBoss::GetInstance())
        pBoss->Initialize();
    const uint64_t closeObserver = ObserveRootWindowClose();

    if (!applicationDidFinishLaunching()) {
        StopObservingRootWindowClose(closeObserver);
        // The boss's threads (sound among them) ask for the application: they end before it can go.
        if (CBoss* pBoss = CBoss::GetInstance())
            pBoss->Destroy();
        ReleaseDelegate(pApp, upDelegate.get());
        ui::Application::DestroyShared();
        return -1;
    }
    RunMainLoop(pApp);
    // From here on closing the root window is part of the shutdown, not a request to end.
    StopObservingRootWindowClose(closeObserver);
    applicationWillTerminate();
    if (CBoss* pBoss = CBoss::GetInstance())
        pBoss->Destroy();
    ReleaseDelegate(pApp, upDelegate.get());
    // The desktop layer ends with the run, so that a process can run an application again.
    ui::Application::DestroyShared();
    return 0;
}

ui::Application* CApp::CreateDesktopApplication()
{
    ui::Application* pApp = ui::Application::CreateShared<ZarneloApplication>();
    if (!pApp)
        return nullptr;
    pApp->SetActivationPolicyRegular();
    // Called by hand because RunMainLoop pumps the events itself instead of handing control to the
    // application's own run loop.
    pApp->FinishLaunching();
    return pApp;
}

void CApp::TakeStartupParametersFromArguments()
{
    const TKtvString<char> parameters = JoinStartupArguments(ui::ProcessInfo::Arguments());
    if (!parameters.empty())
        SetAppStartupParameters(parameters);
}

TKtvString<char> CApp::JoinStartupArguments(const std::vector<std::string>& arguments)
{
    // Arguments {"app", "a b", "c"} give "a%20b c"; index 0 is skipped, so a list of one or none
    // gives an empty text.
    TKtvString<char> text;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (!text.empty())
            text += ' ';
        for (char c : arguments[i]) {
            if (c == ' ')
                text += "%20";
            else
                text += c;
        }
    }
    return text;
}

uint64_t CApp::ObserveRootWindowClose()
{
    CBoss* pBoss = CBoss::GetInstance();
    CWindowsManager* pManager = pBoss ? pBoss->GetWindowsManager() : nullptr;
    auto* pRoot = pManager ? dynamic_cast<CWindow*>(pManager->GetRootWindow()) : nullptr;
    // A missing link in this chain, or a root that is not a CWindow, ends as a null window and
    // token 0, which StopObservingRootWindowClose ignores.
    ZarneloWindow* pNative = pRoot ? pRoot->GetNativeWindow().get() : nullptr;
    // A null window would observe every window.
    if (!pNative)
        return 0;
    return ui::NotificationCenter::Default().AddObserver(pNative, ui::Notification::WindowWillClose, [] {
        if (ui::Application* pApp = ui::Application::Shared())
            pApp->Terminate();
    });
}

void CApp::StopObservingRootWindowClose(uint64_t token)
{
    if (token != 0)
        ui::NotificationCenter::Default().RemoveObserver(token);
}

void CApp::ReleaseDelegate(ui::Application* app, ZarneloApplicationDelegate* delegate)
{
    if (app && app->Delegate() == delegate)
        app->SetDelegate(nullptr);
}

// ---- main loop ------------------------------------------------------------------------------------------------

int CApp::PassPeriodMicroseconds(int fpsLimit)
{
    // A limit of 60 gives about 16.6667 x 1000, cut to 16666 microseconds; 30 gives 33333.
    return static_cast<int>(1000.0f / static_cast<float>(fpsLimit) * 1000.0f);
}

void CApp::RunMainLoop(ui::Application* app)
{
    // Never signalled: it only gives the loop a timed wait.
    KtvEventT* pWait = KtvCreateEvent(true, false);
    // Cleared before the limit is read: a change made after this line raises the flag again and
    // reaches the period on a later pass, while an earlier one is already in the value read next.
    m_bFPSChanged = false;
    int64_t period = PassPeriodMicroseconds(m_nFPSLimit.load());
    while (!m_bQuit) {
        const int64_t passStart = NowMicroseconds();
        if (!RunPass(app))
            break;
        // Once a change of the limit has been seen, the period follows the limit on every pass.
        if (m_bFPSChanged)
            period = PassPeriodMicroseconds(m_nFPSLimit.load());
        if (m_bInBackground) {
            WaitInBackground(app, passStart);
            continue;
        }
        // Measured from the start of the pass, so its own work counts towards the period: at a
        // limit of 60, a pass of 4000 microseconds leaves 12666 and waits 12 ms. With less than a
        // whole millisecond left, or after an overrun, the next pass starts at once.
        const int64_t remaining = passStart + period - NowMicroseconds();
        if (remaining >= 1000)
            KtvWaitForSingleEvent(pWait, static_cast<uint64_t>(remaining / 1000));
    }
    KtvDestroyEvent(pWait);
}

void CApp::WaitInBackground(ui::Application* app, int64_t passStart)
{
    const int64_t now = NowMicroseconds();
    int64_t end = passStart + static_cast<int64_t>(m_nBackgroundPeriodMs) * 1000;
    // The exchange below clears the due time only if it is still the value read here; otherwise a
    // newer request would be wiped out with the served one.
    int64_t due = ms_llNextDueUs.load();
    // Due before the pass began: the pass has served it.
    if (due <= passStart && !ms_llNextDueUs.compare_exchange_strong(due, INT64_MAX))
        return; // a new due time came meanwhile: measured at the next pass
    due = ms_llNextDueUs.load();
    // Due while the pass ran: the next pass runs at once.
    if (due <= now)
        return;
    // With a pass begun at 0, now at 4200 and a due time of 100000, end drops from 250000 to
    // 100000 and the wait is (95800 + 999) / 1000 = 96 ms.
    end = std::min(end, due);
    // Rounded up, so that a wait bounded by a due time does not end just before it.
    const int64_t remainingMs = (end - now + 999) / 1000;
    if (remainingMs > 0 && !m_bQuit)
        app->WaitForEvents(static_cast<int>(std::min<int64_t>(remainingMs, INT32_MAX)));
}

void CApp::WakeMainLoop()
{
    ui::Application::WakeEventWait();
}

void CApp::WakeMainLoopAt(std::chrono::steady_clock::time_point due)
{
    const int64_t dueUs = std::chrono::duration_cast<std::chrono::microseconds>(due.time_since_epoch()).count();
    int64_t current = ms_llNextDueUs.load();
    // Keeps the earliest request: a failed exchange reloads current, and the loop gives up once
    // that is no later than dueUs. With 500 stored, 300 replaces it and 700 does not.
    while (dueUs < current && !ms_llNextDueUs.compare_exchange_weak(current, dueUs)) {
    }
    // A wait already running ends and measures itself against the new due time.
    WakeMainLoop();
}

void CApp::SetQuitFlag()
{
    // Stored before the wake-up, so that the loop finds it set once woken.
    m_bQuit = true;
    WakeMainLoop();
}

bool CApp::RunPass(ui::Application* app)
{
    // Takes events until none is left, so the boss's frame below works on the input queued before
    // it.
    while (std::unique_ptr<ui::Event> upEvent = app->NextEvent())
        app->SendEvent(*upEvent);
    app->UpdateWindows();
    if (m_bQuit)
        return false;
    if (CBoss* pBoss = CBoss::GetInstance())
        pBoss->UpdateOnNextFrame();
    m_pSystemForegroundWindow = static_cast<void*>(app->KeyWindow());
    return true;
}

// ---- the rest -------------------------------------------------------------------------------------------------

void CApp::SetAppStartupParameters(const TKtvString<char>& parameters)
{
    std::lock_guard<std::mutex> lock(m_mtxStartupParameters);
    m_strStartupParameters = parameters;
    m_strLaunchText = parameters;
}

TKtvString<char> CApp::TakeLaunchText()
{
    std::lock_guard<std::mutex> lock(m_mtxStartupParameters);
    TKtvString<char> text;
    // The swap reads and empties the text under one lock, so two threads taking at once cannot
    // both get the same link.
    text.swap(m_strLaunchText);
    return text;
}

void CApp::GetAppStartupParameters(TKtvString<char>& out)
{
    std::lock_guard<std::mutex> lock(m_mtxStartupParameters);
    out = m_strStartupParameters;
}

void CApp::DelegateAppInvoke(const TKtvString<char>& url)
{
    {
        // Stored first, so that a handler run by the boss can already take this URL. The lock ends
        // before that call because TakeLaunchText locks the same mutex, which is not recursive.
        std::lock_guard<std::mutex> lock(m_mtxStartupParameters);
        m_strLaunchText = url;
    }
    if (CBoss* pBoss = CBoss::GetExistingInstance())
        pBoss->ApplicationInvokedFire(url);
}

bool CApp::openURL(const char* pszUrl)
{
    return pszUrl && ui::Workspace::OpenURL(pszUrl);
}

bool CApp::OpenUrlWebAuthSession(const TKtvString<char>& url)
{
    return openURL(url.c_str());
}

eAppCursor CApp::SetCursor(eAppCursor cursor)
{
    // The single exchange gives each of several calling threads the value it really replaced, and
    // an unchanged cursor is not set again.
    const int previous = m_nCursor.exchange(cursor);
    if (previous != cursor)
        ui::Cursor::Set(SystemCursorOf(cursor));
    return static_cast<eAppCursor>(previous);
}

void CApp::RegisterGPUPrograms()
{
    RegisterBuiltInGPUProgramDefinitions();
}

void CApp::SetAppFPSLimit(int limit)
{
    // The lower bound also keeps a division by zero out of PassPeriodMicroseconds.
    if (limit < 1 || limit > MAX_FPS_LIMIT || limit == m_nFPSLimit.load())
        return;
    m_nFPSLimit = limit;
    m_bFPSChanged = true;
}

void CApp::applicationDidEnterBackground()
{
    if (CBoss* pBoss = CBoss::GetInstance())
        pBoss->applicationDidEnterBackground();
}

void CApp::applicationWillEnterForeground()
{
    if (CBoss* pBoss = CBoss::GetInstance())
        pBoss->applicationWillEnterForeground();
}

void CApp::SetHiddenInternal(bool hidden)
{
    m_bHidden = hidden;
    UpdateBackgroundState();
}

void CApp::UpdateBackgroundState()
{
    bool bAnyShown = false;
    // Means something only together with bAnyShown: with no window shown it stays true, and that
    // alone must not put the application in the background.
    bool bAllMinimised = true;
    if (ui::Application* pApp = ui::Application::Shared()) {
        for (const std::shared_ptr<ui::Window>& spWindow : pApp->Windows()) {
            if (spWindow->IsClosed() || !spWindow->IsVisible())
                continue;
            bAnyShown = true;
            bAllMinimised = bAllMinimised && spWindow->IsMiniaturized();
        }
    }
    // One of two shown windows minimised leaves the application in the foreground; hiding it means
    // background whatever its windows do.
    const bool bBackground = m_bHidden || (bAnyShown && bAllMinimised);
    if (bBackground == m_bInBackground)
        return;
    // Set before the step runs, so that a call coming back here from inside the step finds no
    // change and returns.
    m_bInBackground = bBackground;
    bBackground ? applicationDidEnterBackground() : applicationWillEnterForeground();
}

} // namespace libzarn
