#pragma once
// Which callback a window's message thread is delivering a framework message to, and the calls its input handlers
// leave for after the input: for code that must not let go of a callback while it is called, nor remove a stage
// under an input handler's locks. Outlives the window for whoever holds it; any thread.

#include <atomic>
#include <condition_variable>
#include <functional>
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
    // (a callback destroying itself) is not waited for, nor is anything waited for on the window's render thread,
    // whose input handlers hold the stage locks that a delivery may need, or on the main application thread, whose
    // main loop makes the windows that a delivery may wait for.
    void WaitUntilNotDelivering(const IWindowMessageCallback* callback);
    // The thread that draws the window's frames, as it reports itself.
    void SetRenderThread(std::thread::id id) { m_idRender.store(id); }
    // The window's input applied on the calling thread; End hands back the calls its handlers left for after it.
    void BeginInput();
    std::vector<std::function<void()>> EndInput();
    // Called from an input handler (which holds the window's stage locks): queues the call to run on the same
    // thread once the input is applied, holding no lock, and answers true; false anywhere else (the caller then
    // runs it itself).
    bool DeferUntilInputHandled(const std::function<void()>& call);
    // The deliveries of the window whose input the calling thread is applying; null outside input handlers.
    static CWindowMessageDeliveries* OfInputOnThisThread();

private:
    std::mutex m_mutex;
    std::condition_variable m_cvEnded;
    const IWindowMessageCallback* m_pDelivering = nullptr;
    std::thread::id m_idDelivering;
    std::atomic<std::thread::id> m_idRender{};
    std::atomic<std::thread::id> m_idInput{};
    std::mutex m_mutexAfterInput;
    std::vector<std::function<void()>> m_vecAfterInput;
};

} // namespace libzarn
