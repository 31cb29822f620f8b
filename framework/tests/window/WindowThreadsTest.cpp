// The window's own render thread and message thread together: frames paced by the frame-rate limit, pausing and
// resuming, input pushed from another thread, pointer handlers and another thread writing one object under its
// stage's lock, stages added and removed while frames are drawn, and a clean shut-down while messages are queued
// and a frame is in flight, many times over.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/tests/window/support/CRecordingCallback.h"
#include "framework/tests/window/support/CRoutingProbe.h"
#include "framework/tests/window/support/CTestStubWindow.h"

namespace ktvwindowtest {
namespace {

using namespace libzarn;

// A bound that only a hang exceeds.
constexpr auto kBound = std::chrono::seconds(20);

template <typename Predicate>
bool WaitUntil(Predicate predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Records the delta of every stage update it receives.
class CDeltaProbe : public CDisplayObject {
public:
    void UpdateFrame(long long elapsedMs) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecDeltas.push_back(elapsedMs);
    }
    std::vector<long long> Deltas()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecDeltas;
    }

private:
    std::mutex m_mutex;
    std::vector<long long> m_vecDeltas;
};

CTestStubWindow::SOptions WithRenderThread(int frameRateLimit)
{
    CTestStubWindow::SOptions options;
    options.bRenderThread = true;
    options.nFrameRateLimit = frameRateLimit;
    return options;
}

CKtvVariant Pointer(int id, int x, int y)
{
    CKtvVariant m;
    m.AddToMap("message", id);
    m.AddToMap("x", x);
    m.AddToMap("y", y);
    return m;
}

TEST(WindowThreadsTest, TheRenderThreadRunsFramesUntilPausedAndAResumeStartsWithAShortDelta)
{
    CTestStubWindow window(WithRenderThread(200));
    window.Show(true);
    CStage* stage = window.AddShownStage();
    auto probe = std::make_shared<CDeltaProbe>();
    stage->RegisterForUpdateFrameCall(probe);
    // The first frame draws the new stage; the unchanged ones after it only update the stages.
    ASSERT_TRUE(WaitUntil([&] { return window.Driver().m_nFrames >= 1 && probe->Deltas().size() >= 3; }));

    window.PauseActivities();
    // Time passes while the window is paused; the first frames after the resume do not see it.
    window.Clock().AdvanceMs(1000);
    window.ResumeActivities();
    const size_t resumedAt = probe->Deltas().size();
    ASSERT_TRUE(WaitUntil([&] { return probe->Deltas().size() >= resumedAt + 3; }));
    const std::vector<long long> deltas = probe->Deltas();
    for (size_t i = resumedAt; i < deltas.size(); ++i)
        EXPECT_EQ(deltas[i], 0) << "frame " << i;
}

TEST(WindowThreadsTest, InputPushedFromAnotherThreadIsAppliedInFullByTheRenderThread)
{
    CTestStubWindow window(WithRenderThread(500));
    CStage* stage = window.AddShownStage();
    auto log = std::make_shared<SRoutingLog>();
    auto target = CRoutingProbe::Make("A", log, 0, 0, 100, 100);
    stage->Lock();
    stage->AddChild(target, false);
    stage->Unlock();

    constexpr int kPresses = 200;
    std::thread pusher([&] {
        for (int i = 0; i < kPresses; ++i) {
            window.PushSystemMessageQueue(Pointer(ZRM_MOUSE_MOVE, 10 + i % 50, 10));
            window.PushSystemMessageQueue(Pointer(ZRM_LCLICK, 20, 20));
            window.PushSystemMessageQueue(Pointer(ZRM_LCLICK_END, 20, 20));
        }
    });
    pusher.join();
    int presses = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (const SRoutingCall& call : log->Take())
            presses += call.call == "LClickEnd" ? 1 : 0;
        return presses >= kPresses;
    }));
    EXPECT_EQ(presses, kPresses) << "presses are never merged";
}

// A touchable object whose pointer handlers write its state, as a button's do, while another thread writes the same
// state under the object's stage lock. Each handler, after its write, waits until that thread is about to take the
// lock for a write of its own, or is already waiting for it (a handler called right after another): a handler
// running outside the stage lock then overlaps that write.
class CSharedStateProbe : public CRoutingProbe {
public:
    CSharedStateProbe()
    {
        SetPos(10, 10);
        SetSize(50, 50);
        SetTouchable(true);
    }

    bool OnLClick(const CKtvVariant& m) override { return Write("LClick") && CRoutingProbe::OnLClick(m); }
    bool OnLClickEnd(const CKtvVariant& m) override { return Write("LClickEnd") && CRoutingProbe::OnLClickEnd(m); }
    bool OnRClick(const CKtvVariant& m) override { return Write("RClick") && CRoutingProbe::OnRClick(m); }
    bool OnRClickEnd(const CKtvVariant& m) override { return Write("RClickEnd") && CRoutingProbe::OnRClickEnd(m); }
    bool OnMouseOver(const CKtvVariant& m) override { return Write("Over") && CRoutingProbe::OnMouseOver(m); }
    bool OnMouseMove(const CKtvVariant& m) override { return Write("Move") && CRoutingProbe::OnMouseMove(m); }
    bool OnMouseLeave(const CKtvVariant& m) override { return Write("Leave") && CRoutingProbe::OnMouseLeave(m); }
    bool OnMouseWheel(const CKtvVariant& m) override { return Write("Wheel") && CRoutingProbe::OnMouseWheel(m); }

    // The other thread's side: serves every handler call made so far, each with one write under the stage lock.
    void ServeUnderStageLock(IStage* stage)
    {
        while (m_nServed < m_nCalls.load(std::memory_order_relaxed)) {
            ++m_nServed;
            // Relaxed on purpose: the hand-over must not order the two writes itself.
            m_bLocking.store(true, std::memory_order_relaxed);
            m_nAboutToLock.store(m_nServed, std::memory_order_relaxed);
            stage->Lock();
            ++m_nState;
            stage->Unlock();
            m_bLocking.store(false, std::memory_order_relaxed);
        }
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mtxCalls);
        return m_vecCalls;
    }
    // Read under the stage lock.
    int m_nState = 0;

private:
    bool Write(const char* call)
    {
        ++m_nState;
        const int nCall = m_nCalls.fetch_add(1, std::memory_order_relaxed) + 1;
        const bool bServed =
            WaitUntil([&] {
                return m_nAboutToLock.load(std::memory_order_relaxed) >= nCall ||
                       m_bLocking.load(std::memory_order_relaxed);
            });
        std::lock_guard<std::mutex> lock(m_mtxCalls);
        m_vecCalls.push_back(bServed ? call : "unserved");
        return true;
    }

    std::atomic<int> m_nCalls{0};
    std::atomic<int> m_nAboutToLock{0};
    std::atomic<bool> m_bLocking{false};
    int m_nServed = 0;
    std::mutex m_mtxCalls;
    std::vector<std::string> m_vecCalls;
};

TEST(WindowThreadsTest, PointerHandlersWriteTheirObjectUnderItsStageLockAsOtherThreadsDo)
{
    // Each pointer message with the handlers it reaches; the next one is pushed once they ran (moves queued
    // together would collapse into one).
    struct SStep {
        CKtvVariant pointer;
        std::vector<std::string> calls;
    };
    struct SCase {
        const char* name;
        std::vector<SStep> steps;
    };
    CKtvVariant wheel = Pointer(ZRM_MOUSE_WHEEL, 20, 20);
    wheel.AddToMap("delta", 1);
    const SStep over{Pointer(ZRM_MOUSE_MOVE, 20, 20), {"Over"}};
    const SStep press{Pointer(ZRM_LCLICK, 20, 20), {"LClick"}};
    const SCase cases[] = {
        {"left press and release", {press, {Pointer(ZRM_LCLICK_END, 20, 20), {"LClickEnd"}}}},
        {"right press and release",
         {{Pointer(ZRM_RCLICK, 20, 20), {"RClick"}}, {Pointer(ZRM_RCLICK_END, 20, 20), {"RClickEnd"}}}},
        {"hover in and out",
         {over, {Pointer(ZRM_MOUSE_MOVE, 21, 20), {"Move"}}, {Pointer(ZRM_MOUSE_MOVE, 150, 20), {"Leave"}}}},
        {"drag out of the object",
         {press, {Pointer(ZRM_MOUSE_MOVE, 150, 20), {"Move"}}, {Pointer(ZRM_LCLICK_END, 150, 20), {"LClickEnd"}}}},
        {"wheel", {over, {wheel, {"Wheel"}}}},
        {"pointer leaves the window", {over, press, {Pointer(ZRM_MOUSE_LEAVE, 0, 0), {"LClickEnd", "Leave"}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestStubWindow window(WithRenderThread(500));
        window.Show(true);
        CStage* stage = window.AddShownStage();
        // Empty stage area to the right of the object, up to x = 300.
        auto edge = CRoutingProbe::Make("edge", nullptr, 250, 10, 50, 50);
        edge->SetTouchable(false);
        auto probe = std::make_shared<CSharedStateProbe>();
        stage->Lock();
        stage->AddChild(probe, false);
        stage->AddChild(edge, false);
        stage->Unlock();

        std::atomic<bool> stop{false};
        std::thread writer([&] {
            while (!stop.load()) {
                probe->ServeUnderStageLock(stage);
                std::this_thread::yield();
            }
        });
        std::vector<std::string> expected;
        bool bAllCalled = true;
        for (const SStep& step : c.steps) {
            expected.insert(expected.end(), step.calls.begin(), step.calls.end());
            window.PushSystemMessageQueue(step.pointer);
            bAllCalled = bAllCalled && WaitUntil([&] { return probe->Calls().size() >= expected.size(); });
        }
        stop = true;
        writer.join();
        ASSERT_TRUE(bAllCalled);
        EXPECT_EQ(probe->Calls(), expected);
        stage->Lock();
        EXPECT_EQ(probe->m_nState, int(2 * expected.size())) << "every write of both threads kept";
        stage->Unlock();
    }
}

TEST(WindowThreadsTest, StagesComeAndGoWhileFramesAreDrawn)
{
    CTestStubWindow window(WithRenderThread(500));
    window.Show(true);
    auto probe = std::make_shared<CDeltaProbe>();
    for (int round = 0; round < 100; ++round) {
        auto* stage = static_cast<CStage*>(window.CreateWindowStage());
        stage->Lock();
        stage->SetVisible(true);
        stage->SetInUse(true);
        stage->RegisterForUpdateFrameCall(probe);
        stage->SetLocalZOrder(round % 3);
        stage->Unlock();
        if (round % 2 == 0)
            window.RemoveStage(window.GetStage(1));
    }
    ASSERT_TRUE(WaitUntil([&] { return probe->Deltas().size() >= 10; }));
    EXPECT_EQ(window.GetStagesCount(), 51u);
}

// Destroys windows whose render thread is inside a frame and whose message thread always has work, while another
// thread keeps posting: every destruction joins both threads and returns.
TEST(WindowThreadsTest, DestroyingAWindowMidFrameWithMessagesQueuedJoinsItsThreads)
{
    for (int round = 0; round < 50; ++round) {
        auto callback = std::make_shared<CRecordingCallback>();
        auto window = std::make_unique<CTestStubWindow>(WithRenderThread(1000));
        CTestStubWindow* w = window.get();
        w->Show(true);
        CStage* stage = w->AddShownStage();
        auto log = std::make_shared<SRoutingLog>();
        stage->Lock();
        stage->AddChild(CRoutingProbe::Make("A", log, 0, 0, 50, 50), false);
        stage->Unlock();
        // Every message brings the next one, so the queue is never empty.
        callback->SetAction([w](int id) { w->PostDisplayObjectMessage({}, id + 1, CKtvVariant()); });
        w->RegisterWindowMessageCallback(callback);

        std::atomic<int> framesStarted{0};
        auto slowFrame = CEventListener::Create(IWindow::EVENT_RENDER_FRAME_STARTED, [&, w](IEvent*) {
            ++framesStarted;
            w->PostDisplayObjectMessage({}, 1, CKtvVariant());
            w->PushSystemMessageQueue(Pointer(ZRM_MOUSE_MOVE, 10, 10));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        });
        w->AddEventListener(slowFrame);

        std::atomic<bool> stopPosting{false};
        std::thread poster([&] {
            // The callback's own chain keeps the queue from emptying; this thread adds to it steadily without
            // flooding it, which on a loaded machine starved the window's render thread of any frame.
            while (!stopPosting) {
                w->PostDisplayObjectMessage({}, 1000, CKtvVariant());
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
        if (!WaitUntil([&] { return framesStarted >= 2 && callback->Count() >= 2; })) {
            stopPosting = true;
            poster.join();
            FAIL() << "round " << round << ": " << framesStarted << " frames started, " << callback->Count()
                   << " messages delivered";
        }

        w->Destroy();
        const size_t delivered = callback->Count();
        stopPosting = true;
        poster.join();
        window.reset();
        EXPECT_EQ(callback->Count(), delivered) << "nothing is delivered after the destruction";
    }
}

} // namespace
} // namespace ktvwindowtest
