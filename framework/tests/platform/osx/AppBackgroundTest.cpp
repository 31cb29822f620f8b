// The application's background state on the headless backend: minimising every shown window, or the desktop hiding
// the application, takes the boss's background step once (its windows' render threads stop drawing); restoring one
// window, or showing the application again, takes the foreground step once and the windows draw again. In the
// background the main loop rests between passes, and whatever needs a pass ends the rest at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <thread>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/ui/Application.h>

#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/platform/osx/CApp.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloApplicationDelegate.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/window/CWindowsManager.h"

namespace libzarn {
namespace {

namespace hl = standin::headless;

class CBackgroundTestApp : public CApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

class AppBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hl::Reset();
        ASSERT_NE(standin::ui::Application::CreateShared(standin::Backend::Headless), nullptr);
        g_idLibzarneloMainAppThread = std::this_thread::get_id();
        setenv("ALSOFT_DRIVERS", "null", 1);
        m_upApp = std::make_unique<CBackgroundTestApp>();
        CBoss* pBoss = CBoss::GetInstance();
        ASSERT_TRUE(pBoss->Initialize());
        m_spPause = CEventListener::Create(CBoss::EVENT_APP_PAUSE, [this](IEvent*) { ++m_nPauses; });
        m_spResume = CEventListener::Create(CBoss::EVENT_APP_RESUME, [this](IEvent*) { ++m_nResumes; });
        pBoss->AddEventListener(m_spPause);
        pBoss->AddEventListener(m_spResume);
    }
    void TearDown() override
    {
        if (CBoss* pBoss = CBoss::GetInstance()) {
            pBoss->RemoveEventListener(m_spPause);
            pBoss->RemoveEventListener(m_spResume);
            pBoss->Destroy();
        }
        m_upApp.reset();
        g_idLibzarneloMainAppThread = std::thread::id();
        standin::ui::Application::DestroyShared();
    }

    static void Pump()
    {
        standin::ui::Application* pApp = standin::ui::Application::Shared();
        while (auto e = pApp->NextEvent())
            pApp->SendEvent(*e);
        pApp->UpdateWindows();
    }

    // A shown window whose primary stage draws, counting the frames its render thread starts.
    CWindow* ShownWindow(CWindow* pWindow, std::atomic<int>& frames)
    {
        auto* pStage = static_cast<CStage*>(pWindow->GetPrimaryStage());
        pStage->Lock();
        pStage->SetVisible(true);
        pStage->SetInUse(true);
        pStage->Unlock();
        pWindow->Show(true);
        auto spFrames = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_STARTED, [&frames](IEvent*) { ++frames; });
        pWindow->AddEventListener(spFrames);
        m_vecFrameListeners.push_back({pWindow, spFrames});
        return pWindow;
    }

    // Whether the window starts frames within a second.
    static bool Draws(std::atomic<int>& frames)
    {
        const int before = frames.load();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < deadline) {
            hl::StepDisplayLinks(1);
            Pump();
            if (frames.load() > before)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Whether the window starts no frame for half a second, once a frame its render thread had begun before the
    // pause has had time to end.
    static bool Rests(std::atomic<int>& frames)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int before = frames.load();
        for (int i = 0; i < 50; ++i) {
            hl::StepDisplayLinks(1);
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return frames.load() == before;
    }

    static void Minimise(CWindow* pWindow, bool minimised)
    {
        hl::SetWindowState(pWindow->GetNativeWindow().get(), minimised, false);
        Pump();
    }

    void RemoveFrameListeners()
    {
        for (auto& [pWindow, spListener] : m_vecFrameListeners)
            pWindow->RemoveEventListener(spListener);
        m_vecFrameListeners.clear();
    }

    std::unique_ptr<CApp> m_upApp;
    std::shared_ptr<CEventListener> m_spPause;
    std::shared_ptr<CEventListener> m_spResume;
    std::vector<std::pair<CWindow*, std::shared_ptr<CEventListener>>> m_vecFrameListeners;
    int m_nPauses = 0;
    int m_nResumes = 0;
};

TEST_F(AppBackgroundTest, MinimisingEveryWindowPausesAndRestoringOneResumes)
{
    CWindowsManager* pManager = CBoss::GetInstance()->GetWindowsManager();
    std::atomic<int> rootFrames{0}, secondFrames{0};
    CWindow* pRoot = ShownWindow(static_cast<CWindow*>(pManager->GetRootWindow()), rootFrames);
    CWindow* pSecond = ShownWindow(static_cast<CWindow*>(pManager->CreateNewWindow()), secondFrames);
    ASSERT_TRUE(Draws(rootFrames));
    ASSERT_TRUE(Draws(secondFrames));

    Minimise(pRoot, true);
    EXPECT_EQ(m_nPauses, 0) << "a window is still shown";
    EXPECT_TRUE(Draws(secondFrames));
    Minimise(pSecond, true);
    EXPECT_EQ(m_nPauses, 1);
    EXPECT_TRUE(Rests(rootFrames)) << "minimised, the windows rest";
    EXPECT_TRUE(Rests(secondFrames));
    EXPECT_FALSE(pRoot->IsDisplayLinkRunning()) << "nothing waits for a paused window's refreshes";
    EXPECT_FALSE(pSecond->IsDisplayLinkRunning());
    Minimise(pSecond, true);  // the same state again
    EXPECT_EQ(m_nPauses, 1);

    Minimise(pRoot, false);
    EXPECT_EQ(m_nResumes, 1);
    EXPECT_TRUE(pRoot->IsDisplayLinkRunning());
    EXPECT_TRUE(pSecond->IsDisplayLinkRunning());
    EXPECT_TRUE(Draws(rootFrames));
    Minimise(pSecond, false);
    EXPECT_EQ(m_nResumes, 1) << "already in the foreground";
    EXPECT_EQ(m_nPauses, 1);
    RemoveFrameListeners();
}

TEST_F(AppBackgroundTest, HidingTheApplicationPausesAndShowingItResumes)
{
    std::atomic<int> frames{0};
    CWindow* pRoot = ShownWindow(static_cast<CWindow*>(CBoss::GetInstance()->GetWindowsManager()->GetRootWindow()),
                                 frames);
    ASSERT_TRUE(Draws(frames));
    ZarneloApplicationDelegate delegate(m_upApp.get());
    delegate.DidHide();
    Pump();
    EXPECT_EQ(m_nPauses, 1);
    EXPECT_TRUE(Rests(frames));
    // Minimised and restored while hidden: still in the background.
    Minimise(pRoot, true);
    Minimise(pRoot, false);
    EXPECT_EQ(m_nResumes, 0);
    delegate.DidUnhide();
    Pump();
    EXPECT_EQ(m_nResumes, 1);
    EXPECT_TRUE(Draws(frames));
    RemoveFrameListeners();
}

// Whether the condition holds within the bound, which only guards against a hang.
bool Within(std::chrono::seconds bound, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// With the background rest made as long as the test's whole run, every step below is reached only when its cause
// ends the rest: a call queued for the main thread, a due time, a restored window, the quit flag.
TEST_F(AppBackgroundTest, TheRestingLoopRunsQueuedCallsDueTimesAndARestoreAtOnce)
{
    std::atomic<int> frames{0};
    CWindow* pRoot = ShownWindow(static_cast<CWindow*>(CBoss::GetInstance()->GetWindowsManager()->GetRootWindow()),
                                 frames);
    ASSERT_TRUE(Draws(frames));
    Minimise(pRoot, true);
    ASSERT_EQ(m_nPauses, 1);
    m_upApp->SetBackgroundPassPeriodMs(3600 * 1000);

    std::atomic<int> passes{0};
    auto spPasses = CEventListener::Create(CEvent::EVENT_NEXT_FRAME, [&passes](IEvent*) { ++passes; });
    CBoss::GetInstance()->AddEventListener(spPasses);
    std::atomic<bool> bCallRan{false};
    std::atomic<bool> bOnMainThread{false};
    std::atomic<int64_t> dueUs{INT64_MAX};
    std::atomic<bool> bPassWhenDue{false};
    auto spDue = CEventListener::Create(CEvent::EVENT_NEXT_FRAME, [&](IEvent*) {
        const int64_t nowUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
        if (nowUs >= dueUs.load())
            bPassWhenDue = true;
    });
    CBoss::GetInstance()->AddEventListener(spDue);
    std::atomic<bool> bCallHandled{false}, bDueHandled{false}, bRestoreDrawn{false}, bRestingBefore{false};

    std::thread driver([&] {
        // The loop rests: a few passes, then none for a while.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int settled = passes.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        bRestingBefore = passes.load() == settled;

        pRoot->AddCallIntoRunInMainThreadQueue([&] {
            bOnMainThread = std::this_thread::get_id() == g_idLibzarneloMainAppThread.load();
            bCallRan = true;
        });
        bCallHandled = Within(std::chrono::seconds(20), [&] { return bCallRan.load(); });

        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        dueUs = std::chrono::duration_cast<std::chrono::microseconds>(due.time_since_epoch()).count();
        CApp::WakeMainLoopAt(due);
        bDueHandled = Within(std::chrono::seconds(20), [&] { return bPassWhenDue.load(); });

        const int before = frames.load();
        hl::SetWindowState(pRoot->GetNativeWindow().get(), false, false);
        bRestoreDrawn = Within(std::chrono::seconds(20), [&] { return frames.load() > before; });
        m_upApp->SetQuitFlag();
    });
    m_upApp->RunMainLoop(standin::ui::Application::Shared());
    driver.join();

    EXPECT_TRUE(bRestingBefore) << "minimised, the loop rests between passes";
    EXPECT_TRUE(bCallHandled) << "a call queued for the main thread ends the rest";
    EXPECT_TRUE(bOnMainThread);
    EXPECT_TRUE(bDueHandled) << "a due time bounds the rest";
    EXPECT_TRUE(bRestoreDrawn) << "a restored window draws at once";
    EXPECT_EQ(m_nResumes, 1);
    CBoss::GetInstance()->RemoveEventListener(spPasses);
    CBoss::GetInstance()->RemoveEventListener(spDue);
    RemoveFrameListeners();
}

} // namespace
} // namespace libzarn
