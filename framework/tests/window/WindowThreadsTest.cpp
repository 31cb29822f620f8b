// The window's own render thread and message thread together: frames paced by the frame-rate limit, pausing and
// resuming, input pushed from another thread, stages added and removed while frames are drawn, and a clean
// shut-down while messages are queued and a frame is in flight, many times over.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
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
bool Eventually(Predicate predicate)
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

TEST(WindowThreadsTest, TheRenderThreadDrawsUntilPausedAndAResumeStartsWithAShortDelta)
{
    CTestStubWindow window(WithRenderThread(200));
    window.Show(true);
    CStage* stage = window.AddShownStage();
    auto probe = std::make_shared<CDeltaProbe>();
    stage->RegisterForUpdateFrameCall(probe);
    ASSERT_TRUE(Eventually([&] { return window.Driver().m_nFrames >= 3; }));

    window.PauseActivities();
    // Time passes while the window is paused; the first frames after the resume do not see it.
    window.Clock().AdvanceMs(1000);
    window.ResumeActivities();
    const size_t resumedAt = probe->Deltas().size();
    ASSERT_TRUE(Eventually([&] { return probe->Deltas().size() >= resumedAt + 3; }));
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
    ASSERT_TRUE(Eventually([&] {
        for (const SRoutingCall& call : log->Take())
            presses += call.call == "LClickEnd" ? 1 : 0;
        return presses >= kPresses;
    }));
    EXPECT_EQ(presses, kPresses) << "presses are never merged";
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
    ASSERT_TRUE(Eventually([&] { return probe->Deltas().size() >= 10; }));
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
            while (!stopPosting)
                w->PostDisplayObjectMessage({}, 1000, CKtvVariant());
        });
        ASSERT_TRUE(Eventually([&] { return framesStarted >= 2 && callback->Count() >= 2; }));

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
