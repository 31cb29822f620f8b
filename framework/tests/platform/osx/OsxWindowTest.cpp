#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <standin/app.h>
#include <standin/headless.h>
#include <standin/window.h>

#include "framework/app/CDevice.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/events/IEvent.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/MacMenus.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/IVideoDriver.h"
#include "framework/stage/CStage.h"
#include "framework/tests/render/support/CTestSprite.h"
#include "framework/tests/platform/osx/support/OsxTestSupport.h"

namespace libzarn::osxtest {
namespace {

namespace ui = standin::ui;
namespace hl = standin::headless;

class OsxWindowTest : public OsxTest {
protected:
    void SetUp() override
    {
        OsxTest::SetUp();
        m_host.m_pManager = &m_manager;
    }
    void TearDown() override
    {
        m_upWindow.reset();
        OsxTest::TearDown();
    }
    CWindow& Created()
    {
        m_upWindow = std::make_unique<CWindow>();
        EXPECT_TRUE(m_upWindow->Create());
        return *m_upWindow;
    }
    ui::Window* Native() { return m_upWindow->GetNativeWindow().get(); }
    // Listens for an event on the window, keeping the last data it carried.
    template <typename T>
    std::shared_ptr<CEventListener> Listen(const char* name, std::vector<T>& seen)
    {
        auto spListener = CEventListener::Create(
            name, [&seen](IEvent* e) { seen.push_back(*static_cast<const T*>(e->GetUserData())); });
        m_upWindow->AddEventListener(spListener);
        return spListener;
    }

    CRecordingWindowsManager m_manager;
    std::unique_ptr<CWindow> m_upWindow;
};

TEST_F(OsxWindowTest, UnplacedWindowIsCentredAndItsPositionReadBack)
{
    CWindow& w = Created();
    ASSERT_NE(Native(), nullptr);
    EXPECT_EQ(w.GetWindowHandle(), static_cast<void*>(Native()));
    EXPECT_EQ(w.GetNativeWindowHandle(), w.GetWindowHandle());
    EXPECT_NE(w.GetVideoDriver(), nullptr);
    EXPECT_NE(m_host.m_pSharedDriver, nullptr);
    EXPECT_EQ(w.GetStyleNative(), 15u);
    // 1024 x 768 centred on 1920 x 1080.
    EXPECT_EQ(w.GetPos(), TPoint<int>(448, 156));
    EXPECT_EQ(Native()->Frame().origin.x, 448);
    EXPECT_EQ(Native()->Frame().origin.y, 156);
    EXPECT_FALSE(w.Create());
    // The full-screen item was added once, hidden, with its key equivalent.
    ui::MenuItem* pItem = MacMenus::FindItemWithAction(ui::Application::Shared()->MainMenu(), "toggleFullScreen:");
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(pItem->hidden);
    EXPECT_TRUE(pItem->allowsKeyEquivalentWhenHidden);
    EXPECT_EQ(pItem->keyEquivalent, "f");
    EXPECT_EQ(pItem->modifierMask, 0x140000u);
    w.Destroy();
    EXPECT_EQ(w.GetWindowHandle(), nullptr);
    EXPECT_EQ(m_host.m_pSharedDriver, nullptr);
}

TEST_F(OsxWindowTest, PositionsRoundTripThroughTheScreenFlips)
{
    // A second screen to the right, both with panels that shrink the visible frame.
    hl::SetScreens({{{{0, 0}, {1920, 1080}}, {{0, 40}, {1920, 1015}}, 1, {}},
                    {{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1000}}, 2, {}}});
    hl::SetDecorations({0, 28});
    CWindow& w = Created();
    std::vector<TPoint<int>> moves;
    auto spMove = Listen<TPoint<int>>(CEvent::EVENT_MOVE, moves);
    const TPoint<int> cases[] = {{100, 100}, {0, 40}, {700, 900}, {2000, 50}, {1920, 10}, {3100, 900}};
    for (const TPoint<int>& p : cases) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        moves.clear();
        ASSERT_TRUE(w.SetPos(p));
        EXPECT_EQ(w.GetPos(), p);
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back(), p);
        // A user move reports through the same reflection; placing the report again lands where it was.
        const standin::Point origin = Native()->Frame().origin;
        hl::UserMove(Native(), {origin.x + 10, origin.y - 20});
        PumpEvents();
        const TPoint<int> reported = w.GetPos();
        EXPECT_EQ(reported, TPoint<int>(p.x + 10, p.y + 20));
        w.SetPos(p);
        w.SetPos(reported);
        EXPECT_EQ(Native()->Frame().origin.x, origin.x + 10);
        EXPECT_EQ(Native()->Frame().origin.y, origin.y - 20);
    }
    // The last case moved the window onto the second screen, which it now remembers.
    ASSERT_EQ(ui::Screen::Screens().size(), 2u);
    EXPECT_EQ(w.GetSavedScreen(), ui::Screen::Screens()[1]);
    // On no screen's visible frame: stored, but the window stays.
    const standin::Point before = Native()->Frame().origin;
    w.SetPos(-500, 5000);
    EXPECT_EQ(w.GetPos(), TPoint<int>(-500, 5000));
    EXPECT_EQ(Native()->Frame().origin.x, before.x);
    EXPECT_EQ(Native()->Frame().origin.y, before.y);
}

TEST_F(OsxWindowTest, WindowPlacementNamesTheScreenThatHoldsTheWindow)
{
    hl::SetScreens({{{{0, 0}, {1920, 1080}}, {{0, 40}, {1920, 1015}}, 1, {}},
                    {{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1000}}, 2, {}}});
    CWindow& w = Created();
    CDevice* device = CDevice::GetInstance();
    ASSERT_NE(device, nullptr);
    struct Case {
        TPoint<int> pos;
        TRect<int> screen, work;
    };
    const Case cases[] = {{{100, 100}, {0, 0, 1920, 1080}, {0, 40, 1920, 1055}},
                          {{2000, 50}, {1920, 0, 3200, 1024}, {1920, 0, 3200, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y);
        ASSERT_TRUE(w.SetPos(c.pos));
        TRect<int> screen, work;
        EXPECT_TRUE(device->GetMonitorPositionByWindowPlacement(&w, screen));
        EXPECT_TRUE(device->GetMonitorWorkspaceByWindowPlacement(&w, work));
        EXPECT_EQ(screen, c.screen);
        EXPECT_EQ(work, c.work);
    }
    // A window that never made its native window lies on no screen.
    CWindow bare;
    TRect<int> out(1, 2, 3, 4);
    EXPECT_FALSE(device->GetMonitorPositionByWindowPlacement(&bare, out));
    EXPECT_EQ(out, TRect<int>(1, 2, 3, 4));
}

TEST_F(OsxWindowTest, SizesFollowTheNativeWindowAndNotify)
{
    hl::SetDecorations({0, 28});
    CWindow& w = Created();
    std::vector<TSize<int>> resizes;
    auto spResize = Listen<TSize<int>>(CEvent::EVENT_RESIZE, resizes);
    ASSERT_TRUE(w.SetSize(640, 480));
    EXPECT_EQ(Native()->ContentRect().size, (standin::Size{640, 480}));
    EXPECT_EQ(w.GetWindowSize(), TSize<int>(640, 508));
    ASSERT_FALSE(resizes.empty());
    EXPECT_EQ(resizes.back(), TSize<int>(640, 480));
    EXPECT_EQ(w.GetViewport(), TRect<int>(0, 0, 640, 480));

    ASSERT_TRUE(w.SetWindowSize(800, 628));
    EXPECT_EQ(w.GetSize(), TSize<int>(800, 600));
    EXPECT_EQ(Native()->Frame().size, (standin::Size{800, 628}));
    EXPECT_EQ(resizes.back(), TSize<int>(800, 600));

    hl::UserResize(Native(), {500, 300});
    PumpEvents();
    EXPECT_EQ(w.GetSize(), TSize<int>(500, 300));
    EXPECT_EQ(w.GetWindowSize(), TSize<int>(500, 328));
    EXPECT_EQ(resizes.back(), TSize<int>(500, 300));
    TSize<int> bar;
    EXPECT_TRUE(w.GetTitleBarSize(bar));
    EXPECT_EQ(bar.height, 28);
}

// A size set, of the client or of the whole window, is told once after the native window took it, and what the
// listener reads then is the final state: both sizes, the viewport, and the top-left corner where it was.
TEST_F(OsxWindowTest, ASizeSetIsToldOnceWithBothSizesStored)
{
    hl::SetDecorations({0, 28});
    CWindow& w = Created();
    struct SSeen {
        TSize<int> told;
        TSize<int> client;
        TSize<int> frame;
        TRect<int> viewport;
    };
    std::vector<SSeen> seen;
    auto spResize = CEventListener::Create(CEvent::EVENT_RESIZE, [&](IEvent* e) {
        seen.push_back({*static_cast<const TSize<int>*>(e->GetUserData()), w.GetSize(), w.GetWindowSize(),
                        w.GetViewport()});
    });
    w.AddEventListener(spResize);
    struct SCase {
        bool bClient;
        TSize<int> size;
        TSize<int> client;
        TSize<int> frame;
    };
    const SCase cases[] = {{true, {640, 480}, {640, 480}, {640, 508}},
                           {false, {800, 628}, {800, 600}, {800, 628}},
                           {false, {480, 298}, {480, 270}, {480, 298}},
                           {true, {1000, 500}, {1000, 500}, {1000, 528}},
                           {false, {1000, 600}, {1000, 572}, {1000, 600}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bClient ? "client " : "window ") << c.size.width << "x"
                                        << c.size.height);
        const TPoint<int> ptBefore = w.GetPos();
        seen.clear();
        ASSERT_TRUE(c.bClient ? w.SetSize(c.size) : w.SetWindowSize(c.size));
        EXPECT_EQ(w.GetSize(), c.client);
        EXPECT_EQ(w.GetWindowSize(), c.frame);
        EXPECT_EQ(Native()->Frame().size, (standin::Size{double(c.frame.width), double(c.frame.height)}));
        EXPECT_EQ(w.GetPos(), ptBefore);
        ASSERT_EQ(seen.size(), 1u) << "one change, told once";
        EXPECT_EQ(seen[0].told, c.client);
        EXPECT_EQ(seen[0].client, c.client);
        EXPECT_EQ(seen[0].frame, c.frame);
        EXPECT_EQ(seen[0].viewport, TRect<int>(0, 0, c.client.width, c.client.height));
    }
    // The user's resize is told as well.
    seen.clear();
    hl::UserResize(Native(), {500, 300});
    PumpEvents();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().told, TSize<int>(500, 300));
    EXPECT_EQ(seen.back().frame, TSize<int>(500, 328));
}

// Raised in turn (the key window again, too), or shown: the window is visible, key and in front, the others keep
// their order behind it, and a change of key window reaches every window as one post, the resigning one first.
TEST_F(OsxWindowTest, ARaiseMakesTheWindowKeyAndFrontAndTellsTheKeyChangeInOnePost)
{
    std::vector<std::unique_ptr<CWindow>> windows;
    for (int i = 0; i < 4; ++i) {
        windows.push_back(std::make_unique<CWindow>());
        ASSERT_TRUE(windows.back()->Create());
    }
    ui::Application* pApp = ui::Application::Shared();
    m_host.TakeBroadcastPosts();
    const size_t steps[] = {0, 1, 2, 1, 1, 0, 3, 3};
    ui::Window* pKey = nullptr;
    void* pKeyHandle = nullptr;
    std::vector<ui::Window*> order;
    for (size_t n = 0; n < std::size(steps); ++n) {
        const size_t i = steps[n];
        SCOPED_TRACE(testing::Message() << "step " << n << ", window " << i);
        ui::Window* pNative = windows[i]->GetNativeWindow().get();
        // The last window is shown rather than raised.
        if (i == 3)
            windows[i]->Show(true);
        else
            windows[i]->BringToTop(false);
        EXPECT_TRUE(pNative->IsVisible());
        EXPECT_TRUE(pNative->IsKeyWindow());
        EXPECT_EQ(pApp->KeyWindow(), pNative);
        const auto posts = m_host.TakeBroadcastPosts();
        if (pNative == pKey) {
            EXPECT_TRUE(posts.empty()) << "the key window raised again changes no key";
        } else {
            ASSERT_EQ(posts.size(), 1u) << "the key change is one post to every window";
            std::vector<std::pair<int, void*>> expected;
            if (pKey)
                expected.emplace_back(ZRM_WINDOW_DID_RESIGN_KEY, static_cast<void*>(pKeyHandle));
            expected.emplace_back(ZRM_WINDOW_DID_BECOME_KEY, windows[i]->GetWindowHandle());
            std::vector<std::pair<int, void*>> told;
            for (const auto& [id, payload] : posts[0])
                told.emplace_back(id, payload.AsVoidP());
            EXPECT_EQ(told, expected);
        }
        pKey = pNative;
        pKeyHandle = windows[i]->GetWindowHandle();
        std::erase(order, pNative);
        order.insert(order.begin(), pNative);
        std::vector<ui::Window*> shown;
        for (const std::shared_ptr<ui::Window>& spWindow : pApp->Windows())
            if (spWindow->IsVisible())
                shown.push_back(spWindow.get());
        EXPECT_EQ(shown, order) << "front to back";
    }
    for (auto& upWindow : windows)
        upWindow->Destroy();
}

TEST_F(OsxWindowTest, UserResizesWhileFramesRenderLeaveTheRenderThreadAConsistentSize)
{
    CWindow& w = Created();
    auto* pStage = static_cast<CStage*>(w.GetPrimaryStage());
    ASSERT_NE(pStage, nullptr);
    pStage->SetVisible(true);
    pStage->SetInUse(true);
    // Window-sized sprites make each frame's pixels take long, so that a resize is likely to come while one is drawn.
    for (int i = 0; i < 16; ++i) {
        auto spSprite = test::CTestSprite::Make(0, 0, 1024, 768, SColor(0x80FF0000u + uint32_t(i)));
        spSprite->SetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
        pStage->AddChild(spSprite, false);
    }
    ASSERT_TRUE(w.Show(true));
    std::atomic<int> started{0};
    auto spStarted = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_STARTED, [&started](IEvent*) { ++started; });
    w.AddEventListener(spStarted);
    // Each resize is made as soon as a frame has begun, so the main thread writes the size while the render thread's
    // stages may be reading it for their viewports.
    TSize<int> last;
    for (int i = 0; i < 24; ++i) {
        const int before = started;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (started == before && std::chrono::steady_clock::now() < deadline) {
            hl::StepDisplayLinks(2);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GT(started, before) << "no frame began after resize " << i;
        last = TSize<int>(400 + 8 * i, 300 + 4 * i);
        hl::UserResize(Native(), {double(last.width), double(last.height)});
        PumpEvents();
    }
    EXPECT_EQ(w.GetSize(), last);
    w.RemoveEventListener(spStarted);
}

// A window drawing on its own, its stage filled with window-sized sprites so that frames take a while.
CStage* FillForFrames(CWindow& w)
{
    auto* pStage = static_cast<CStage*>(w.GetPrimaryStage());
    if (!pStage)
        return nullptr;
    pStage->Lock();
    pStage->SetVisible(true);
    pStage->SetInUse(true);
    for (int i = 0; i < 8; ++i) {
        auto spSprite = test::CTestSprite::Make(0, 0, 1024, 768, SColor(0x80FF0000u + uint32_t(i)));
        spSprite->SetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
        pStage->AddChild(spSprite, false);
    }
    pStage->Unlock();
    w.Show(true);
    return pStage;
}

// Waits, with a generous bound, until the counter has gone past the value.
bool FramesPast(const std::atomic<int>& frames, int value)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (frames <= value && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return frames > value;
}

// A module turns the depth and stencil tests of its window's driver on and off under its primary stage's lock
// while the render thread draws frames: the frame's start, its last batch and its end take that lock too.
TEST_F(OsxWindowTest, DepthAndStencilFlagsChangedUnderThePrimaryStagesLockWhileFramesDraw)
{
    hl::SetDisplayLinkMode(hl::DisplayLinkMode::Timer, 240);
    CWindow& w = Created();
    CStage* pStage = FillForFrames(w);
    ASSERT_NE(pStage, nullptr);
    IVideoDriver* pDriver = w.GetVideoDriver();
    ASSERT_NE(pDriver, nullptr);
    std::atomic<int> frames{0};
    auto spFrames = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_FINISHES, [&frames](IEvent*) { ++frames; });
    w.AddEventListener(spFrames);
    std::atomic<bool> stop{false};
    std::thread module([&] {
        for (int i = 0; !stop; ++i) {
            pStage->Lock();
            pDriver->EnableDepthTest(i % 2 == 0);
            pDriver->EnableStencilTest(i % 3 == 0);
            pDriver->EnableDepthTest(false);
            pDriver->EnableStencilTest(false);
            pStage->Unlock();
            std::this_thread::yield();
        }
    });
    EXPECT_TRUE(FramesPast(frames, 12)) << "the window stopped drawing";
    stop = true;
    module.join();
    w.RemoveEventListener(spFrames);
    hl::SetDisplayLinkMode(hl::DisplayLinkMode::Manual);
}

// Code on the render thread (a frame's listeners, input handlers) reads the window's position and outer size while
// the main thread moves and resizes the window.
TEST_F(OsxWindowTest, PositionAndOuterSizeReadOnTheRenderThreadWhileTheMainThreadChangesThem)
{
    hl::SetDisplayLinkMode(hl::DisplayLinkMode::Timer, 240);
    CWindow& w = Created();
    ASSERT_NE(FillForFrames(w), nullptr);
    std::atomic<int> frames{0};
    std::atomic<long long> seen{0};
    auto spFrames = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_STARTED, [&](IEvent*) {
        const TPoint<int> pos = w.GetPos();
        const TSize<int> outer = w.GetWindowSize();
        seen += pos.x + pos.y + outer.width + outer.height;
        ++frames;
    });
    w.AddEventListener(spFrames);
    for (int i = 0; i < 24; ++i) {
        const int before = frames;
        ASSERT_TRUE(w.SetPos(100 + 4 * i, 80 + 2 * i));
        ASSERT_TRUE(w.SetWindowSize(600 + 8 * i, 400 + 4 * i));
        const standin::Point origin = Native()->Frame().origin;
        hl::UserMove(Native(), {origin.x + 1, origin.y - 1});
        PumpEvents();
        ASSERT_TRUE(FramesPast(frames, before)) << "no frame after change " << i;
    }
    w.RemoveEventListener(spFrames);
    hl::SetDisplayLinkMode(hl::DisplayLinkMode::Manual);
    EXPECT_EQ(w.GetWindowSize(), TSize<int>(600 + 8 * 23, 400 + 4 * 23));
    EXPECT_GT(seen.load(), 0);
}

TEST_F(OsxWindowTest, OtherThreadsStoreAtOnceAndTheNativePartWaitsForNextFrame)
{
    CWindow& w = Created();
    std::thread worker([&w] {
        w.SetSize(300, 200);
        w.SetTitle("From a worker");
        w.SetPos(10, 20);
        w.Show(true);
        w.SetStyle(WINDOW_STYLE_BORDER);
        w.SetWindowContentMinSize(TSize<int>(100, 100));
    });
    worker.join();
    EXPECT_EQ(w.GetSize(), TSize<int>(300, 200));
    EXPECT_EQ(w.GetPos(), TPoint<int>(10, 20));
    EXPECT_EQ(w.GetStyleNative(), 0u);
    EXPECT_EQ(Native()->ContentRect().size, (standin::Size{1024, 768}));
    EXPECT_EQ(Native()->Title(), "");
    EXPECT_FALSE(Native()->IsVisible());
    EXPECT_EQ(Native()->GetStyleMask(), 15u);

    m_host.NextFrame();
    EXPECT_EQ(Native()->ContentRect().size, (standin::Size{300, 200}));
    EXPECT_EQ(Native()->Title(), "From a worker");
    EXPECT_TRUE(Native()->IsVisible());
    EXPECT_EQ(Native()->GetStyleMask(), 0u);
    EXPECT_EQ(Native()->ContentMinSize(), (standin::Size{100, 100}));
    EXPECT_EQ(Native()->Frame().origin.x, 10);
}

// A worker's change waits for the next frame; the same change asked for on the main thread meanwhile is made at
// once, hiding as well as showing, and the queued call later leaves the window as it is.
TEST_F(OsxWindowTest, TheMainThreadsShowTakesEffectAtOnceWhileAWorkersShowWaits)
{
    CWindow& w = Created();
    for (const bool bVisible : {true, false}) {
        std::thread worker([&w, bVisible] { w.Show(bVisible); });
        worker.join();
        EXPECT_EQ(Native()->IsVisible(), !bVisible) << "the worker's change waits for the next frame";
        EXPECT_TRUE(w.Show(bVisible));
        EXPECT_EQ(Native()->IsVisible(), bVisible) << "the main thread's Show";
        m_host.NextFrame();
        EXPECT_EQ(Native()->IsVisible(), bVisible) << "after the queued call";
    }
}

TEST_F(OsxWindowTest, QueuedCallsRunOnceAlsoWhenTheFirstQueueIsBusy)
{
    CWindow& w = Created();
    constexpr int PER_THREAD = 300;
    std::vector<int> seen[2];
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 2; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i)
                w.AddCallIntoRunInMainThreadQueue([&seen, t, i] { seen[t].push_back(i); });
            ++finished;
        });
    }
    // The main loop keeps running passes, taking the first queue's lock, while the workers queue.
    while (finished < 2)
        m_host.NextFrame();
    for (std::thread& worker : workers)
        worker.join();
    m_host.NextFrame();
    // Every call runs exactly once. A call that found the first queue busy may run after a later one of the same
    // thread; the queued operations read the stored values when they run, so their order does not matter.
    for (int t = 0; t < 2; ++t) {
        std::sort(seen[t].begin(), seen[t].end());
        ASSERT_EQ(seen[t].size(), size_t(PER_THREAD));
        for (int i = 0; i < PER_THREAD; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
    // A call queued by a running call runs in the same pass while the pass goes on; one queued by the last
    // call of a pass waits for the next.
    std::vector<int> order;
    w.AddCallIntoRunInMainThreadQueue([&] {
        order.push_back(1);
        w.AddCallIntoRunInMainThreadQueue([&] {
            order.push_back(3);
            w.AddCallIntoRunInMainThreadQueue([&] { order.push_back(4); });
        });
    });
    w.AddCallIntoRunInMainThreadQueue([&] { order.push_back(2); });
    m_host.NextFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    m_host.NextFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(OsxWindowTest, StyleMasksFollowTheStyleBits)
{
    CWindow& w = Created();
    struct Case {
        int style;
        uint64_t mask;
    };
    const Case cases[] = {{63, 15}, {1, 0}, {3, 1},  {5, 2},  {17, 4}, {33, 8},
                          {9, 0},   {62, 0}, {64, 0}, {39, 11}, {0, 0}, {23, 7}};
    for (const Case& c : cases) {
        w.SetStyle(WINDOW_STYLE_STANDARD);
        w.SetStyle(static_cast<eWindowStyle>(c.style));
        EXPECT_EQ(w.GetStyleNative(), c.mask) << c.style;
        EXPECT_EQ(Native()->GetStyleMask(), c.mask) << c.style;
        EXPECT_EQ(w.GetStyle(), c.style);
    }
}

TEST_F(OsxWindowTest, ValidWindowSizesRespectLimitsAndRatios)
{
    hl::SetDecorations({0, 28});
    struct Case {
        TSize<int> contentMin{-1, -1}, contentMax{-1, -1}, contentAspect{-1, -1};
        TSize<int> windowMin{-1, -1}, windowMax{-1, -1}, windowAspect{-1, -1};
        TSize<int> proposed;
        TSize<int> expected;
    };
    const TSize<int> no(-1, -1);
    const Case cases[] = {
        // 4:3 content, neither flag, content wider than tall: truncated from the height.
        {no, no, {4, 3}, no, no, no, {800, 700}, {896, 700}},
        // Taller content: truncated from the width.
        {no, no, {4, 3}, no, no, no, {600, 900}, {600, 478}},
        // Already in ratio.
        {no, no, {4, 3}, no, no, no, {800, 628}, {800, 628}},
        {{640, 480}, no, no, no, no, no, {500, 300}, {640, 508}},
        {no, {640, 480}, no, no, no, no, {1000, 300}, {640, 300}},
        // Only the width was clamped: the height follows the ratio, rounded.
        {{700, 10}, no, {16, 9}, no, no, no, {500, 500}, {700, 422}},
        // Window limits apply only without content limits.
        {no, no, no, {400, 400}, no, no, {300, 500}, {400, 500}},
        {{100, 100}, no, no, {400, 400}, no, no, {300, 500}, {300, 500}},
        {no, no, no, no, {800, 600}, no, {900, 500}, {800, 500}},
        {no, no, no, no, no, {2, 1}, {800, 500}, {800, 400}},
        {no, no, no, no, no, {2, 1}, {800, 300}, {600, 300}},
        {no, no, no, {900, 10}, no, {2, 1}, {800, 300}, {900, 450}},
        // A ratio with a zero term is no ratio.
        {no, no, {4, 0}, no, no, no, {800, 700}, {800, 700}},
    };
    CWindow& w = Created();
    for (const Case& c : cases) {
        TSize<int> out;
        w.SetWindowContentMinSize(c.contentMin);
        w.SetWindowContentMaxSize(c.contentMax);
        w.SetWindowContentAspectRatio(c.contentAspect);
        w.SetWindowMinSize(c.windowMin);
        w.SetWindowMaxSize(c.windowMax);
        w.SetWindowAspectRatio(c.windowAspect);
        ASSERT_TRUE(w.CalculateValidWindowSize(c.proposed, out));
        EXPECT_EQ(out, c.expected) << c.proposed.width << "x" << c.proposed.height;
    }
}

TEST_F(OsxWindowTest, ALimitThatRejectsTheSizeResizesTheWindow)
{
    hl::SetDecorations({0, 28});
    CWindow& w = Created();
    w.SetWindowContentMaxSize(TSize<int>(800, 600));
    EXPECT_EQ(w.GetSize(), TSize<int>(800, 600));
    EXPECT_EQ(w.GetWindowSize(), TSize<int>(800, 628));
    EXPECT_EQ(Native()->ContentRect().size, (standin::Size{800, 600}));
    EXPECT_EQ(Native()->ContentMaxSize(), (standin::Size{800, 600}));
    // Unchanged values change nothing.
    w.SetSize(700, 500);
    w.SetWindowContentMaxSize(TSize<int>(800, 600));
    EXPECT_EQ(w.GetSize(), TSize<int>(700, 500));
}

TEST_F(OsxWindowTest, FullScreenTransitionsAreReportedByTheDelegate)
{
    CWindow& w = Created();
    EXPECT_EQ(w.EnterToFullScreenMode(), -1);
    PumpEvents();
    EXPECT_TRUE(w.IsFullscreenMode());
    ASSERT_FALSE(m_manager.m_vecMessages.empty());
    EXPECT_EQ(IntField(m_manager.m_vecMessages.back(), "message"), ZRM_WINDOW_ENTERED_FULL_SCREEN);
    EXPECT_EQ(PointerField(m_manager.m_vecMessages.back(), "window"), w.GetWindowHandle());
    // Entering again while in full screen does nothing.
    m_manager.m_vecMessages.clear();
    w.EnterToFullScreenMode();
    PumpEvents();
    EXPECT_TRUE(m_manager.m_vecMessages.empty());

    std::thread worker([&w] { EXPECT_EQ(w.ExitFromFullScreenMode(), -1); });
    worker.join();
    PumpEvents();
    EXPECT_TRUE(w.IsFullscreenMode());
    m_host.NextFrame();
    PumpEvents();
    EXPECT_FALSE(w.IsFullscreenMode());
    ASSERT_FALSE(m_manager.m_vecMessages.empty());
    EXPECT_EQ(IntField(m_manager.m_vecMessages.back(), "message"), ZRM_WINDOW_EXITED_FULL_SCREEN);
}

TEST_F(OsxWindowTest, KeyChangesAreBroadcastAndFocusFollowsTheForegroundWindow)
{
    CWindow& w = Created();
    w.Show(true);
    m_host.TakeBroadcasts();
    hl::SetKeyWindow(nullptr);
    PumpEvents();
    hl::SetKeyWindow(Native());
    PumpEvents();
    const auto broadcasts = m_host.TakeBroadcasts();
    ASSERT_FALSE(broadcasts.empty());
    EXPECT_EQ(broadcasts.back().first, ZRM_WINDOW_DID_BECOME_KEY);
    EXPECT_EQ(broadcasts.back().second.AsVoidP(), w.GetWindowHandle());
    EXPECT_FALSE(w.IsFocused());
    m_host.m_pForeground = w.GetWindowHandle();
    EXPECT_TRUE(w.IsFocused());
    EXPECT_FALSE(w.SetFocus());
}

TEST_F(OsxWindowTest, CloseButtonAsksTheWindowsManager)
{
    CWindow& w = Created();
    w.Show(true);
    m_manager.m_nAnswer = -1;
    hl::UserClose(Native());
    PumpEvents();
    ASSERT_EQ(m_manager.m_vecMessages.size(), 1u);
    EXPECT_EQ(IntField(m_manager.m_vecMessages[0], "message"), ZRM_WINDOW_CLOSE);
    EXPECT_FALSE(Native()->IsClosed());
    m_manager.m_nAnswer = 0;
    hl::UserClose(Native());
    PumpEvents();
    EXPECT_TRUE(Native()->IsClosed());
}

TEST_F(OsxWindowTest, TooltipsAndWindowsMenu)
{
    CWindow& w = Created();
    w.SetTitle("Table 1");
    w.ShowTooltip("Fold", 1, 2);
    EXPECT_EQ(hl::ToolTip(Native()), "Fold");
    w.HideTooltip();
    EXPECT_EQ(hl::ToolTip(Native()), "");
    w.AddToSystemWindowsList(nullptr);
    auto items = ui::Application::Shared()->WindowsItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].second, "Table 1");
    w.RemoveFromSystemWindowsList();
    EXPECT_TRUE(ui::Application::Shared()->WindowsItems().empty());
}

} // namespace
} // namespace libzarn::osxtest
