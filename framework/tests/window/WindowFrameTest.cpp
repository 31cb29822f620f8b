// The window's stage list and frame routine on the in-memory driver, with frames driven by the test and a clock it
// moves: drawing order with ties by arrival, the pause after a resize, what a frame does when it cannot draw, the
// frame's call sequence, limits, portable full screen, close requests, focus and destruction.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/animation/IJuggler.h"
#include "framework/tests/window/support/CRoutingProbe.h"
#include "framework/tests/window/support/CRecordingCallback.h"
#include "framework/tests/window/support/CTestStubWindow.h"

namespace ktvwindowtest {
namespace {

using namespace libzarn;

// Writes its name into the driver's log whenever its stage updates it, so the log shows the order of the stages.
class COrderProbe : public CDisplayObject {
public:
    COrderProbe(std::string name, CLoggingVideoDriver& driver) : m_strName(std::move(name)), m_driver(driver) {}
    void UpdateFrame(long long elapsedMs) override
    {
        m_driver.Log(m_strName + " " + std::to_string(elapsedMs));
    }

private:
    std::string m_strName;
    CLoggingVideoDriver& m_driver;
};

class WindowFrameTest : public ::testing::Test {
protected:
    WindowFrameTest()
    {
        m_window.Show(true);
        m_window.Driver().TakeLog();
    }

    // A stage shown and in use that logs its name when it is updated.
    CStage* NamedStage(const std::string& name, int zOrder = 0)
    {
        CStage* stage = m_window.AddShownStage();
        Tag(stage, name);
        stage->SetLocalZOrder(zOrder);
        return stage;
    }
    void Tag(CStage* stage, const std::string& name)
    {
        auto probe = std::make_shared<COrderProbe>(name, m_window.Driver());
        m_vecProbes.push_back(probe);
        stage->RegisterForUpdateFrameCall(probe);
    }
    // Moves the clock and draws one frame; returns the driver's log of it without the viewports the stages set
    // for themselves while they draw.
    std::vector<std::string> Frame(int64_t advanceMs = 10)
    {
        m_window.Clock().AdvanceMs(advanceMs);
        m_window.RenderFrame();
        return WindowCalls(m_window.Driver().TakeLog());
    }
    static std::vector<std::string> WindowCalls(const std::vector<std::string>& log)
    {
        std::vector<std::string> calls;
        bool bInScene = false;
        for (const std::string& line : log) {
            bInScene = bInScene || line == "begin";
            if (!(bInScene && line.rfind("viewport", 0) == 0))
                calls.push_back(line);
        }
        return calls;
    }
    // The stage names of a frame log, in drawing order.
    static std::vector<std::string> Order(const std::vector<std::string>& log)
    {
        std::vector<std::string> names;
        for (const std::string& line : log) {
            if (line.rfind("stage", 0) == 0)
                names.push_back(line.substr(0, line.find(' ')));
        }
        return names;
    }

    CTestStubWindow m_window;
    std::vector<std::shared_ptr<COrderProbe>> m_vecProbes;
};

TEST_F(WindowFrameTest, StagesAreDrawnByZOrderWithTiesByArrivalAndResortedAfterAChange)
{
    Tag(m_window.StageAt(0), "stageP");
    m_window.StageAt(0)->SetVisible(true);
    m_window.StageAt(0)->SetInUse(true);
    NamedStage("stageA");
    CStage* b = NamedStage("stageB");
    NamedStage("stageC", -1);

    EXPECT_EQ(Order(Frame()), (std::vector<std::string>{"stageC", "stageP", "stageA", "stageB"}));
    EXPECT_EQ(m_window.GetPrimaryStage(), m_window.GetStage(0));

    b->SetLocalZOrder(-5);
    EXPECT_EQ(Order(Frame()), (std::vector<std::string>{"stageB", "stageC", "stageP", "stageA"}));
    EXPECT_EQ(m_window.GetStage(0), b);
    EXPECT_EQ(m_window.GetStage(4), nullptr);
}

TEST_F(WindowFrameTest, OnlyStagesInUseAreUpdatedAndRemovalKeepsTheOthersInOrder)
{
    CStage* a = NamedStage("stageA");
    CStage* b = NamedStage("stageB");
    NamedStage("stageC");
    b->SetInUse(false);
    EXPECT_EQ(Order(Frame()), (std::vector<std::string>{"stageA", "stageC"}));

    b->SetInUse(true);
    m_window.RemoveStage(a);
    EXPECT_EQ(m_window.GetStagesCount(), 3u);
    EXPECT_EQ(Order(Frame()), (std::vector<std::string>{"stageB", "stageC"}));
}

TEST_F(WindowFrameTest, RemovingAStageOfAnotherWindowChangesNothing)
{
    CTestStubWindow other;
    IStage* foreign = other.CreateWindowStage();
    m_window.RemoveStage(foreign);
    m_window.RemoveStage(nullptr);
    EXPECT_EQ(m_window.GetStagesCount(), 1u);
    EXPECT_EQ(other.GetStagesCount(), 2u);
}

TEST_F(WindowFrameTest, AFrameWithoutStagesAppliesInputAndAdvancesTheJugglerButDrawsNothing)
{
    m_window.RemoveStage(m_window.GetPrimaryStage());
    ASSERT_EQ(m_window.GetStagesCount(), 0u);
    int calls = 0;
    auto call = m_window.GetJuggler()->DelayCall([&](const CKtvVariant&) { ++calls; }, 30, CKtvVariant());
    CKtvVariant moved;
    moved.AddToMap("message", ZRM_WINDOW_MOVED);
    moved.AddToMap("x", 7);
    moved.AddToMap("y", 9);
    m_window.PushSystemMessageQueue(moved);

    EXPECT_TRUE(Frame(40).empty());
    EXPECT_EQ(m_window.GetPos(), TPoint<int>(7, 9));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_window.GetJuggler()->GetElapsedTime(), 40);
}

TEST_F(WindowFrameTest, AHiddenWindowAdvancesItsJugglerButDrawsNothing)
{
    NamedStage("stageA");
    m_window.Show(false);
    EXPECT_TRUE(Frame(25).empty());
    EXPECT_EQ(m_window.GetJuggler()->GetElapsedTime(), 25);
}

TEST_F(WindowFrameTest, AFrameDrawsBetweenBeginAndEndWithItsEventsAroundTheStages)
{
    NamedStage("stageA");
    auto started = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_STARTED, [&](IEvent* e) {
        EXPECT_EQ(e->GetUserData(), static_cast<IWindow*>(&m_window));
        m_window.Driver().Log("started");
    });
    auto finished = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_FINISHES,
                                           [&](IEvent*) { m_window.Driver().Log("finished"); });
    m_window.AddEventListener(started);
    m_window.AddEventListener(finished);

    EXPECT_EQ(Frame(16), (std::vector<std::string>{"begin", "started", "stageA 16", "finished", "end"}));
    // The delta is whole milliseconds of the system clock, truncated.
    m_window.Clock().AdvanceNs(2'900'000);
    m_window.RenderFrame();
    EXPECT_EQ(WindowCalls(m_window.Driver().TakeLog())[2], "stageA 2");
}

TEST_F(WindowFrameTest, AFrameTheDriverRefusesOnlyAppliesInputAndAdvancesTheJuggler)
{
    NamedStage("stageA");
    m_window.Driver().m_bAcceptScenes = false;
    auto started = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_STARTED,
                                          [&](IEvent*) { m_window.Driver().Log("started"); });
    m_window.AddEventListener(started);
    CKtvVariant moved;
    moved.AddToMap("message", ZRM_WINDOW_MOVED);
    moved.AddToMap("x", 3);
    m_window.PushSystemMessageQueue(moved);

    EXPECT_EQ(Frame(20), (std::vector<std::string>{"begin"}));
    EXPECT_EQ(m_window.GetPos().x, 3);
    EXPECT_EQ(m_window.GetJuggler()->GetElapsedTime(), 20);
}

TEST_F(WindowFrameTest, TheViewportReachesTheDriverOnceAtTheNextFrame)
{
    NamedStage("stageA");
    m_window.SetViewport(TRect<int>(0, 0, 100, 50), false);
    EXPECT_EQ(Frame().front(), "viewport 0,0,100,50");
    // A frame asked for draws without sending the viewport again.
    m_window.Invalidate();
    EXPECT_EQ(Frame().front(), "begin");

    const int invalidations = m_window.Invalidations();
    m_window.SetViewport(TRect<int>(0, 0, 100, 50), false);
    EXPECT_EQ(m_window.Invalidations(), invalidations);
    // Nothing changed: the stages update and nothing is drawn.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"stageA 10"}));
    // Forced, the same rectangle is sent again (a window that moved to another screen).
    m_window.SetViewport(TRect<int>(0, 0, 100, 50), true);
    EXPECT_EQ(m_window.Invalidations(), invalidations + 1);
    EXPECT_EQ(Frame().front(), "viewport 0,0,100,50");
}

TEST_F(WindowFrameTest, NoFrameAtAllForFiftyOneMillisecondsAfterAResize)
{
    NamedStage("stageA");
    Frame();
    m_window.NotifyAnyResizing();
    CKtvVariant moved;
    moved.AddToMap("message", ZRM_WINDOW_MOVED);
    moved.AddToMap("x", 11);
    m_window.PushSystemMessageQueue(moved);
    const long long elapsedBefore = m_window.GetJuggler()->GetElapsedTime();

    EXPECT_TRUE(Frame(50).empty());
    m_window.Clock().AdvanceNs(999'999);
    m_window.RenderFrame();
    EXPECT_TRUE(m_window.Driver().TakeLog().empty());
    EXPECT_EQ(m_window.GetPos().x, 0) << "input waits too";
    EXPECT_EQ(m_window.GetJuggler()->GetElapsedTime(), elapsedBefore);

    // At 51 ms the frame runs, and its delta covers the pause.
    m_window.Clock().AdvanceNs(1);
    m_window.RenderFrame();
    EXPECT_EQ(WindowCalls(m_window.Driver().TakeLog()), (std::vector<std::string>{"begin", "stageA 51", "end"}));
    EXPECT_EQ(m_window.GetPos().x, 11);
    EXPECT_FALSE(Frame(1).empty());
}

// A drag sends a size every 25 ms, so the pause never runs out: the frames still follow it, one every 100 ms of it
// and none sooner, and the first frame after its last size comes 51 ms later.
TEST_F(WindowFrameTest, ADragThatKeepsThePauseGoingStillGetsAFrameEveryHundredMilliseconds)
{
    NamedStage("stageA");
    Frame();
    std::vector<int> drawnAt;
    int nowMs = 0;
    for (; nowMs < 400; nowMs += 5) {
        if (nowMs % 25 == 0)
            m_window.NotifyAnyResizing();
        if (!Frame(5).empty())
            drawnAt.push_back(nowMs + 5);
    }
    EXPECT_EQ(drawnAt, (std::vector<int>{100, 200, 300, 400}));
    // The drag ends with the size at 375 ms: the pause runs out 51 ms later.
    drawnAt.clear();
    for (int i = 0; i < 12; ++i, nowMs += 5) {
        if (!Frame(5).empty())
            drawnAt.push_back(nowMs + 5);
    }
    EXPECT_EQ(drawnAt, (std::vector<int>{430, 435, 440, 445, 450, 455, 460}));
}

TEST_F(WindowFrameTest, ASizeMessageResizesTheWindowAndPausesTheFollowingFrames)
{
    NamedStage("stageA");
    auto callback = std::make_shared<CRecordingCallback>();
    m_window.RegisterWindowMessageCallback(callback);
    CKtvVariant resized;
    resized.AddToMap("message", ZRM_WINDOW_SIZE_CHANGED);
    resized.AddToMap("width", 200);
    resized.AddToMap("height", 100);
    m_window.PushSystemMessageQueue(resized);

    // The size message is applied inside a frame, which then draws with the new viewport: the pause starts with
    // the next one.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"viewport 0,0,200,100", "begin", "stageA 10", "end"}));
    EXPECT_EQ(m_window.GetSize(), TSize<int>(200, 100));
    EXPECT_TRUE(Frame(30).empty());
    EXPECT_EQ(Frame(30), (std::vector<std::string>{"begin", "stageA 60", "end"}));
    ASSERT_TRUE(callback->WaitForCount(1));
    EXPECT_EQ(callback->Messages()[0].id, ZRM_WINDOW_SIZE_CHANGED);
    EXPECT_EQ(callback->Messages()[0].data.GetFromMap("width")->AsInt(), 200);
}

TEST_F(WindowFrameTest, ALimitThatDoesNotChangeDoesNotRecomputeTheWindowSize)
{
    m_window.SetWindowMinSize(500, 400);
    EXPECT_EQ(m_window.CalculateValidWindowSizeCalls(), 1);
    EXPECT_EQ(m_window.GetWindowSize(), TSize<int>(500, 400));
    EXPECT_EQ(m_window.WindowSizeCalls(), 1);

    m_window.SetWindowMinSize(TSize<int>(500, 400));
    EXPECT_EQ(m_window.CalculateValidWindowSizeCalls(), 1);
    // A limit the current size satisfies is stored without resizing.
    m_window.SetWindowContentMaxSize(2000, 2000);
    EXPECT_EQ(m_window.GetWindowContentMaxSize(), TSize<int>(2000, 2000));
    EXPECT_EQ(m_window.CalculateValidWindowSizeCalls(), 2);
    EXPECT_EQ(m_window.WindowSizeCalls(), 1);
}

TEST_F(WindowFrameTest, PortableFullScreenTakesTheMonitorAndGivesTheFrameBack)
{
    auto callback = std::make_shared<CRecordingCallback>();
    m_window.RegisterWindowMessageCallback(callback);
    m_window.SetPos(40, 30);
    EXPECT_EQ(m_window.EnterToFullScreenMode(), -1) << "no monitor rectangle";
    EXPECT_FALSE(m_window.IsFullscreenMode());

    m_window.SetMonitor(TRect<int>(0, 0, 1920, 1080));
    EXPECT_EQ(m_window.EnterToFullScreenMode(), 0);
    EXPECT_EQ(m_window.GetStyle(), WINDOW_STYLE_FULLSCREEN);
    EXPECT_EQ(m_window.GetPos(), TPoint<int>(0, 0));
    EXPECT_EQ(m_window.GetWindowSize(), TSize<int>(1920, 1080));
    EXPECT_TRUE(m_window.IsFullscreenMode());
    EXPECT_EQ(m_window.EnterToFullScreenMode(), 1);
    // The change of size pauses the frames.
    NamedStage("stageA");
    EXPECT_TRUE(Frame(1).empty());

    EXPECT_EQ(m_window.ExitFromFullScreenMode(), 0);
    EXPECT_EQ(m_window.GetStyle(), WINDOW_STYLE_DEFAULT);
    EXPECT_EQ(m_window.GetPos(), TPoint<int>(40, 30));
    EXPECT_EQ(m_window.GetSize(), TSize<int>(320, 240));
    EXPECT_FALSE(m_window.IsFullscreenMode());
    EXPECT_EQ(m_window.ExitFromFullScreenMode(), 1);

    // One message per change of mode, each without target or payload; a marker message posted last.
    m_window.PostDisplayObjectMessage({}, 1, CKtvVariant());
    ASSERT_TRUE(callback->WaitForCount(3));
    std::vector<int> modes;
    for (const auto& m : callback->Messages()) {
        if (m.id == ZRM_WINDOW_ENTERED_FULL_SCREEN || m.id == ZRM_WINDOW_EXITED_FULL_SCREEN) {
            modes.push_back(m.id);
            EXPECT_EQ(m.target, nullptr);
            EXPECT_EQ(m.data.GetType(), CKtvVariant::Type::NONE);
        }
    }
    EXPECT_EQ(modes, (std::vector<int>{ZRM_WINDOW_ENTERED_FULL_SCREEN, ZRM_WINDOW_EXITED_FULL_SCREEN}));
}

TEST_F(WindowFrameTest, AListenerCanVetoClosing)
{
    EXPECT_TRUE(m_window.CanClose());
    void* data = nullptr;
    auto veto = CEventListener::Create(CEvent::EVENT_CLOSE, [&](IEvent* e) {
        data = e->GetUserData();
        e->StopPropagation();
    });
    m_window.AddEventListener(veto);
    EXPECT_FALSE(m_window.CanClose());
    EXPECT_EQ(data, m_window.GetWindowHandle());
}

TEST_F(WindowFrameTest, SettingTheFocusObjectTakesTheFocusFromThePreviousHolderOnly)
{
    auto log = std::make_shared<SRoutingLog>();
    auto a = CRoutingProbe::Make("a", log, 0, 0, 10, 10);
    auto b = CRoutingProbe::Make("b", log, 0, 0, 10, 10);
    a->SetFocusedState(true);
    log->Take();

    m_window.SetFocusedStateObject(a);
    EXPECT_TRUE(log->TakeNames().empty()) << "the new holder is not told";
    m_window.SetFocusedStateObject(a);
    EXPECT_TRUE(log->TakeNames().empty());
    m_window.SetFocusedStateObject(b);
    EXPECT_EQ(log->TakeNames(), (std::vector<std::string>{"a.Blur"}));
    EXPECT_EQ(m_window.GetFocusedStateObject(), b);
    b.reset();
    EXPECT_EQ(m_window.GetFocusedStateObject(), nullptr);
}

TEST(WindowLifeTest, DestroyDispatchesDestroyAndReleasesStagesJugglerAndDriver)
{
    auto window = std::make_unique<CTestStubWindow>();
    std::weak_ptr<IDisplayObject> stage = window->GetPrimaryStage()->GetSelfDisplayObjectPtr();
    int destroyed = 0;
    auto listener = CEventListener::Create(CEvent::EVENT_DESTROY, [&](IEvent*) {
        // The threads are gone but the stages are still there.
        EXPECT_FALSE(stage.expired());
        ++destroyed;
    });
    window->AddEventListener(listener);
    window->Destroy();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(stage.expired());
    EXPECT_EQ(window->GetStagesCount(), 0u);
    EXPECT_EQ(window->GetJuggler(), nullptr);
    EXPECT_EQ(window->GetVideoDriver(), nullptr);
    // A second Destroy (the destructor's) does nothing more; a late post is dropped with the window.
    window->PostDisplayObjectMessage({}, 1, CKtvVariant());
    window.reset();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
} // namespace ktvwindowtest
