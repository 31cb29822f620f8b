#pragma once
// Which callback a window's message thread is delivering a framework message to, and the calls code run by a frame
// leaves for the frame's end: for code that must not let go of a callback while it is called, nor remove a stage
// under the stage locks a frame holds. Outlives the window for whoever holds it; any thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace libzarn {

class IWindowMessageCallback;

class CWindowMessageDeliveries {
public:
    // The message thread, around one call of the callback; End comes once the thread's reference is dropped.
    void Begin(const IWindowMessageCallback* callback);
    void End();
    // Returns once no delivery to the callback is under way on another thread. A delivery on the calling thread
    // (a callback destroying itself) is not waited for, nor is anything waited for on the main application thread,
    // whose main loop makes the windows that a delivery may wait for.
    void WaitUntilNotDelivering(const IWindowMessageCallback* callback);
    // The same on any thread, the main one included, for at most the timeout (a delivery may be waiting for the
    // calling thread); false when the delivery was still under way then.
    bool WaitUntilNotDeliveringWithin(const IWindowMessageCallback* callback, std::chrono::milliseconds timeout);
    // While a delivery is under way, keeps the object until it has ended (and answers true): a callback that the
    // delivery holds the last reference to may still use it as it goes. False with no delivery under way.
    bool RetainUntilDeliveryEnds(std::shared_ptr<void> spObject);
    // The window's frame routine (input, animations and drawing, under stage locks) on the calling thread; End
    // hands back the calls the frame's code left for its end.
    void BeginFrame();
    std::vector<std::function<void()>> EndFrame();
    // Called from code a frame runs: queues the call to run on the same thread at the frame's end, holding no
    // lock, and answers true; false anywhere else (the caller then runs it itself).
    bool DeferUntilFrameEnds(const std::function<void()>& call);
    // The deliveries of the window whose frame the calling thread is running; null outside frames.
    static CWindowMessageDeliveries* OfFrameOnThisThread();

private:
    std::mutex m_mutex;
    std::condition_variable m_cvEnded;
    const IWindowMessageCallback* m_pDelivering = nullptr;
    std::thread::id m_idDelivering;
    std::vector<std::shared_ptr<void>> m_vecRetained;
    std::atomic<std::thread::id> m_idFrame{};
    std::mutex m_mutexAfterFrame;
    std::vector<std::function<void()>> m_vecAfterFrame;
};

} // namespace libzarn
