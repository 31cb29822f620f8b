/*
 * Drives CWindowsManager with CWindow objects on the headless toolkit and checks how windows are
 * listed, how system messages are answered and when destruction and quitting take effect. The
 * fixture installs the manager in the test host, and the tests advance time by hand: NextFrame
 * fires the event on which deferred work runs, PumpEvents delivers native events such as a user's
 * close. Where worker threads take part, the test thread plays the framework's main thread, so it
 * has to run passes or shut the manager down before a waiting worker can be joined.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/window.h>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/window/CWindowsManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/events/IEvent.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/tests/platform/osx/support/OsxTestSupport.h"

namespace libzarn::osxtest {
namespace {

namespace ui = standin::ui;
namespace hl = standin::headless;

class OsxWindowsManagerTest : public OsxTest {
protected:
    // The base goes first because it creates the application, records the main thread and installs
    // the host. The host gets the manager before Init, so that code run by Init can already reach
    // it there.
    void SetUp() override
    {
        OsxTest::SetUp();
        m_upManager = std::make_unique<CWindowsManager>();
        m_host.m_pManager = m_upManager.get();
        ASSERT_TRUE(m_upManager->Init());
    }
    // Undoes SetUp backwards. DestroyInstance runs while the host still points at the manager, the
    // raw pointer is cleared before the object dies, and the base removes host and application
    // last.
    void TearDown() override
    {
        // Null when a test has already shut the manager down and released it itself.
        if (m_upManager)
            m_upManager->DestroyInstance();
        m_host.m_pManager = nullptr;
        m_upManager.reset();
        OsxTest::TearDown();
    }
    // Asks the manager again on each call, so it keeps no stale pointer. The cast is unchecked and
    // relies on the manager making CWindow objects on this platform.
    CWindow* Root() { return static_cast<CWindow*>(m_upManager->GetRootWindow()); }
    static CKtvVariant Message(void* handle, int code)
    {
        // HandleOSMessage finds the target under "window" and the code under "message";
        // RoutesMessagesByHandleAndCode leaves out one or the other to test that.
        CKtvVariant m;
        m.AddToMap("window", handle);
        m.AddToMap("message", code);
        return m;
    }
    // Makes the window's "close" refuse (CanClose false) for as long as the listener lives.
    static std::shared_ptr<CEventListener> Refuse(IWindow* window)
    {
        // Stopping the propagation of the close event is what counts as a refusal. The caller has
        // to hold the returned pointer, as dropping it ends the refusal.
        auto spListener = CEventListener::Create(CEvent::EVENT_CLOSE, [](IEvent* e) { e->StopPropagation(); });
        window->AddEventListener(spListener);
        return spListener;
    }

    std::unique_ptr<CWindowsManager> m_upManager;
};

TEST_F(OsxWindowsManagerTest, ListsWindowsInCreationOrder)
{
    // SetUp has already initialised the manager, so a second Init must answer false.
    EXPECT_FALSE(m_upManager->Init());
    // Remembered so that the last check can tell whether making a second window replaced the
    // driver.
    IVideoDriver* pShared = m_host.m_pSharedDriver;
    ASSERT_NE(pShared, nullptr);
    IWindow* pSecond = m_upManager->CreateNewWindow();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(m_upManager->GetWindowsCount(), 2u);
    EXPECT_EQ(m_upManager->GetRootWindow(), m_upManager->GetWindow(0));
    EXPECT_EQ(m_upManager->GetWindow(1), pSecond);
    // With two windows the valid indexes are 0 and 1; the first index past the end gives null
    // rather than failing.
    EXPECT_EQ(m_upManager->GetWindow(2), nullptr);
    EXPECT_TRUE(m_upManager->IsWindowRegistered(pSecond->GetWindowHandle()));
    EXPECT_FALSE(m_upManager->IsWindowRegistered(nullptr));
    EXPECT_EQ(m_upManager->FindWindowByNativeHandle(Root()->GetWindowHandle()), Root());
    // Only the first window made the shared driver.
    EXPECT_EQ(m_host.m_pSharedDriver, pShared);
}

TEST_F(OsxWindowsManagerTest, RoutesMessagesByHandleAndCode)
{
    void* handle = Root()->GetWindowHandle();
    struct Case {
        int code;
        int expected;
    };
    // The answer expected when the handle belongs to a listed window: 0 for the key and mouse
    // input codes in the table, -1 for the others, which include moves and size changes.
    const Case cases[] = {
        {ZRM_KEY_DOWN, 0},     {ZRM_KEY_UP, 0},        {ZRM_KEY_CHAR, 0},          {ZRM_SYS_KEY_DOWN, 0},
        {ZRM_SYS_CHAR, 0},     {ZRM_MOUSE_MOVE, 0},    {ZRM_LDBLCLICK, 0},         {ZRM_MOUSE_WHEEL, 0},
        {ZRM_IME_CHAR, 0},     {ZRM_MOUSE_LEAVE, 0},   {ZRM_WINDOW_MOVED, -1},     {ZRM_WINDOW_SIZE_CHANGED, -1},
        {ZRM_DEAD_CHAR, -1},   {4105, -1},             {ZRM_WINDOW_ENTERED_FULL_SCREEN, -1},
        {511, -1},             {523, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_upManager->HandleOSMessage(Message(handle, c.code)), c.expected) << c.code;
        // The address of the table entry serves as a handle that is not null but belongs to no
        // window. With it even a code that was answered 0 above must give -1.
        EXPECT_EQ(m_upManager->HandleOSMessage(Message(const_cast<Case*>(&c), c.code)), -1) << c.code;
    }
    // Malformed messages must be answered -1 as well: one without a window, one without a code,
    // and one that is a plain integer instead of a map.
    CKtvVariant noWindow;
    noWindow.AddToMap("message", ZRM_KEY_DOWN);
    EXPECT_EQ(m_upManager->HandleOSMessage(noWindow), -1);
    CKtvVariant noCode;
    noCode.AddToMap("window", handle);
    EXPECT_EQ(m_upManager->HandleOSMessage(noCode), -1);
    EXPECT_EQ(m_upManager->HandleOSMessage(CKtvVariant(5)), -1);

    // A display change reaches every window even without a known handle.
    m_host.TakeBroadcasts();
    // The answer is still -1 although the message has an effect. The broadcasts were emptied just
    // before, so the single one found afterwards comes from this message.
    EXPECT_EQ(m_upManager->HandleOSMessage(Message(nullptr, 126)), -1);
    const auto broadcasts = m_host.TakeBroadcasts();
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(broadcasts[0].first, ZRM_SCREEN_RESOLUTION_CHANGED);
}

TEST_F(OsxWindowsManagerTest, DestroyingTheRootHidesItAndQuitsAtTheNextPass)
{
    // Shown first, so that being invisible later proves that DestroyWindow hid it.
    Root()->Show(true);
    EXPECT_FALSE(m_upManager->DestroyWindow(nullptr));
    // Made without the manager and therefore not listed; it is refused just as null is.
    CWindow foreign;
    EXPECT_FALSE(m_upManager->DestroyWindow(&foreign));
    EXPECT_TRUE(m_upManager->DestroyWindow(Root()));
    // The root stays listed after being destroyed, which is why Root() can still be used on the
    // next line.
    EXPECT_EQ(m_upManager->GetWindowsCount(), 1u);
    EXPECT_FALSE(Root()->GetNativeWindow()->IsVisible());
    EXPECT_EQ(m_host.m_nQuitRequests, 0);
    // The quit request is held back until the pass: 0 requests before it, 1 after it.
    m_host.NextFrame();
    EXPECT_EQ(m_host.m_nQuitRequests, 1);
    EXPECT_EQ(m_upManager->GetWindowsCount(), 1u);
}

TEST_F(OsxWindowsManagerTest, SecondaryWindowDestroyedFromAWorkerAtTheNextPass)
{
    IWindow* pSecond = m_upManager->CreateNewWindow();
    ASSERT_NE(pSecond, nullptr);
    // Both requests for the same window are accepted, because the first one only marks it for the
    // next pass. The count is therefore still 2 once the worker has ended.
    std::thread worker([&] {
        EXPECT_TRUE(m_upManager->DestroyWindow(pSecond));
        EXPECT_TRUE(m_upManager->DestroyWindow(pSecond));
    });
    worker.join();
    EXPECT_EQ(m_upManager->GetWindowsCount(), 2u);
    m_host.NextFrame();
    EXPECT_EQ(m_upManager->GetWindowsCount(), 1u);
    EXPECT_EQ(m_host.m_nQuitRequests, 0);
    // A further pass shows that the duplicate request left nothing behind that could act on the
    // deleted window or ask to quit.
    m_host.NextFrame();
    EXPECT_EQ(m_host.m_nQuitRequests, 0);
}

// Follows the root's close through its stages: refused (-1), accepted (0), accepted again (0), a
// pass with the second window still listed (no quit), then a pass after that window has gone (one
// quit).
TEST_F(OsxWindowsManagerTest, RootCloseQuitsOnlyOnceTheOtherWindowsAreGone)
{
    IWindow* pSecond = m_upManager->CreateNewWindow();
    ASSERT_NE(pSecond, nullptr);
    {
        // Lives only to the end of this block, so the same message sent after it meets no refusal.
        auto spRefuse = Refuse(Root());
        EXPECT_EQ(m_upManager->HandleOSMessage(Message(Root()->GetWindowHandle(), ZRM_WINDOW_CLOSE)), -1);
    }
    EXPECT_EQ(m_upManager->HandleOSMessage(Message(Root()->GetWindowHandle(), ZRM_WINDOW_CLOSE)), 0);
    // Once asked, the root's close is accepted even when it would now refuse.
    auto spRefuse = Refuse(Root());
    EXPECT_EQ(m_upManager->HandleOSMessage(Message(Root()->GetWindowHandle(), ZRM_WINDOW_CLOSE)), 0);
    m_host.NextFrame();
    EXPECT_EQ(m_host.m_nQuitRequests, 0);
    // From here the root is the only window left to wait for, and the quit remembered from its
    // close can go out at the next pass.
    m_upManager->DestroyWindow(pSecond);
    m_host.NextFrame();
    EXPECT_EQ(m_host.m_nQuitRequests, 1);
}

TEST_F(OsxWindowsManagerTest, WindowDestroyedInsideItsOwnCloseCallback)
{
    auto* pSecond = static_cast<CWindow*>(m_upManager->CreateNewWindow());
    ASSERT_NE(pSecond, nullptr);
    pSecond->Show(true);
    // Holds the native window beyond the life of its CWindow, so that IsClosed can still be asked
    // after the deletion.
    std::shared_ptr<ui::Window> spNative = pSecond->GetNativeWindow();
    {
        auto spRefuse = Refuse(pSecond);
        hl::UserClose(spNative.get());
        PumpEvents();
        EXPECT_EQ(m_upManager->GetWindowsCount(), 2u);
        EXPECT_FALSE(spNative->IsClosed());
    }
    // The close button's request destroys and deletes the window from inside the delegate's callback.
    hl::UserClose(spNative.get());
    PumpEvents();
    // No pass has run since the close: a close by the user takes the window off the list at once,
    // unlike a destruction requested from a worker.
    EXPECT_EQ(m_upManager->GetWindowsCount(), 1u);
    EXPECT_TRUE(spNative->IsClosed());
    EXPECT_EQ(m_host.m_nQuitRequests, 0);
    // Runs a pass after the deletion, so that anything still queued for the deleted window would
    // show here.
    m_host.NextFrame();
    // The root's native close goes the same way but keeps the root listed.
    hl::UserClose(Root()->GetNativeWindow().get());
    PumpEvents();
    EXPECT_EQ(m_upManager->GetWindowsCount(), 1u);
    m_host.NextFrame();
    EXPECT_EQ(m_host.m_nQuitRequests, 1);
}

TEST_F(OsxWindowsManagerTest, AWindowDestroyedByOtherCodeIsUnlisted)
{
    auto* pSecond = static_cast<CWindow*>(m_upManager->CreateNewWindow());
    ASSERT_NE(pSecond, nullptr);
    // Goes past the manager, which must still drop the window immediately; the pass afterwards
    // must not try to remove it a second time.
    pSecond->Destroy();
    EXPECT_EQ(m_upManager->GetWindowsCount(), 1u);
    m_host.NextFrame();
    EXPECT_EQ(m_upManager->GetWindowsCount(), 1u);
}

TEST_F(OsxWindowsManagerTest, CreationFromAWorkerIsHandedToTheMainThread)
{
    std::atomic<IWindow*> created{nullptr};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        created = m_upManager->CreateNewWindow();
        done = true;
    });
    // The main loop runs its passes; the worker's creation happens in one of them.
    while (!done) {
        // Joining the worker without running passes would block for good, since its call returns
        // only after this thread has made the window.
        m_host.NextFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    ASSERT_NE(created.load(), nullptr);
    EXPECT_EQ(m_upManager->GetWindowsCount(), 2u);
    EXPECT_NE(created.load()->GetWindowHandle(), nullptr);
}

TEST_F(OsxWindowsManagerTest, ShutdownFailsACreationHandedOverByAWorkerAndRefusesLaterOnes)
{
    // Ends the process should the shutdown hang: the threads involved could never be joined.
    std::mutex mutex;
    std::condition_variable finished;
    // Guarded by mutex. The watchdog tests it before it starts to wait, so a notification sent
    // earlier is not lost.
    bool bFinished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!finished.wait_for(lock, std::chrono::seconds(20), [&] { return bFinished; })) {
            std::fputs("shutdown hung while a worker was creating a window\n", stderr);
            std::abort();
        }
    });

    // Starts as a non-null pointer, so that null at the end can only have come from
    // CreateNewWindow.
    std::atomic<IWindow*> created{Root()};
    std::thread worker([&] { created = m_upManager->CreateNewWindow(); });
    // No main-loop pass runs from here on: the worker waits for one until the shutdown fails its creation.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Must come before the join: the worker is released only by the shutdown, as no pass will run
    // to serve it.
    m_upManager->DestroyInstance();
    worker.join();
    // Only non-fatal checks are used while the watchdog runs, because an early return would
    // destroy a joinable thread and terminate the process.
    EXPECT_EQ(created.load(), nullptr);

    // After the shutdown a creation must fail at once instead of waiting for a pass that never
    // comes.
    std::atomic<IWindow*> late{Root()};
    std::thread lateWorker([&] { late = m_upManager->CreateNewWindow(); });
    lateWorker.join();
    EXPECT_EQ(late.load(), nullptr);
    EXPECT_EQ(m_upManager->GetWindowsCount(), 0u);
    // Done here rather than in TearDown, so that the watchdog also covers the manager's
    // destructor.
    m_host.m_pManager = nullptr;
    m_upManager.reset();

    {
        std::lock_guard<std::mutex> lock(mutex);
        bFinished = true;
    }
    finished.notify_all();
    watchdog.join();
}

TEST_F(OsxWindowsManagerTest, CreateAndDestroyInALoopWithRunningDisplayLinks)
{
    // Replaces the manual stepping chosen in SetUp, so that display links fire on their own while
    // windows come and go.
    hl::SetDisplayLinkMode(hl::DisplayLinkMode::Timer, 240);
    std::atomic<bool> stop{false};
    // A worker keeps asking windows for their state while they come and go.
    std::thread reader([&] {
        while (!stop) {
            m_upManager->GetWindowsCount();
            // The reader may use this pointer without a lock because the loop below destroys only
            // secondary windows, never the root.
            if (IWindow* pRoot = m_upManager->GetRootWindow())
                pRoot->GetSize();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 12; ++i) {
        auto* pWindow = static_cast<CWindow*>(m_upManager->CreateNewWindow());
        ASSERT_NE(pWindow, nullptr);
        pWindow->Show(true);
        hl::StepDisplayLinks(2);
        // Sleeps 0, 1 or 2 milliseconds in turn, so that the destruction meets the running threads
        // at varying moments.
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
        // Leaves a freshly posted message with the window right before it goes away.
        pWindow->PostDisplayObjectMessage({}, 1000 + i, CKtvVariant(i));
        // Odd rounds destroy through the manager and need a pass; even rounds close as the user
        // would and need only the event pump. Either way just the root remains.
        if (i % 2) {
            m_upManager->DestroyWindow(pWindow);
            m_host.NextFrame();
        } else {
            hl::UserClose(pWindow->GetNativeWindow().get());
            PumpEvents();
        }
        EXPECT_EQ(m_upManager->GetWindowsCount(), 1u);
    }
    // The reader has to end before TearDown deletes the manager it calls.
    stop = true;
    reader.join();
}


// Coming back to the foreground after a pause in which a module's window was given up and another window was made
// (its render thread already running) restarts every listed window's render thread and returns.
TEST_F(OsxWindowsManagerTest, ResumeAfterAPauseThatMadeAndGaveUpWindowsReturns)
{
    IWindow* pGivenUp = m_upManager->CreateNewWindow();
    ASSERT_NE(pGivenUp, nullptr);
    m_upManager->PauseWindowsActivity();
    ASSERT_TRUE(m_upManager->DestroyWindow(pGivenUp));
    auto* pMadeInPause = static_cast<CWindow*>(m_upManager->CreateNewWindow());
    ASSERT_NE(pMadeInPause, nullptr);

    std::mutex mutex;
    std::condition_variable resumed;
    bool bResumed = false;
    // Resuming on its own thread lets this one stop waiting after 30 seconds instead of hanging
    // with it.
    std::thread resumer([&] {
        m_upManager->ResumeWindowsActivity();
        std::lock_guard<std::mutex> lock(mutex);
        bResumed = true;
        resumed.notify_all();
    });
    // Kept apart from bResumed, which also turns true when the resume returns only after the
    // forced stop below.
    bool bReturned = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        bReturned = resumed.wait_for(lock, std::chrono::seconds(30), [&] { return bResumed; });
    }
    // A resume stuck on the running thread is let go, so that the test can end.
    if (!bReturned)
        pMadeInPause->InitiateRenderThreadStop();
    resumer.join();
    EXPECT_TRUE(bReturned) << "the resume waited for a render thread nobody had asked to stop";

    // The new window still draws after the resume.
    std::atomic<int> frames{0};
    auto* pStage = static_cast<CStage*>(pMadeInPause->GetPrimaryStage());
    ASSERT_NE(pStage, nullptr);
    // The stage is changed under its lock because the window's render thread is running meanwhile.
    pStage->Lock();
    pStage->SetVisible(true);
    pStage->SetInUse(true);
    pStage->Unlock();
    pMadeInPause->Show(true);
    auto spFrames = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_STARTED, [&frames](IEvent*) { ++frames; });
    pMadeInPause->AddEventListener(spFrames);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Display links are in manual mode here, so no frame comes unless they are stepped. The loop
    // ends at the first frame or at the deadline.
    while (frames == 0 && std::chrono::steady_clock::now() < deadline) {
        hl::StepDisplayLinks(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(frames, 0) << "no frame after the resume";
    // The callback refers to the local counter, while the window outlives this test body, so the
    // listener must go first.
    pMadeInPause->RemoveEventListener(spFrames);
    m_host.NextFrame();
    // The root and the window made during the pause; the one given up is gone.
    EXPECT_EQ(m_upManager->GetWindowsCount(), 2u);
}

} // namespace
} // namespace libzarn::osxtest
