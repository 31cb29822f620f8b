#pragma once
// The platform-neutral part of the web view service: the command queue, the engine-view registry and the frame
// pump that runs on "next_frame" in a fixed order (create browsers, engine update, view events, commands, destroy
// browsers). Queues may be filled from any thread; the pump runs on the main thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "pokerlib/services/webview/IKetraWebViewServiceEngineView.h"

namespace libzarn {
class CEventListener;
class IDisplayObject;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class CKetraWebViewServiceStub {
public:
    CKetraWebViewServiceStub();
    virtual ~CKetraWebViewServiceStub();
    CKetraWebViewServiceStub(const CKetraWebViewServiceStub&) = delete;
    CKetraWebViewServiceStub& operator=(const CKetraWebViewServiceStub&) = delete;

    // Creates the engine and, when it exists, subscribes the pump to the boss's "next_frame".
    virtual bool Initialize();
    // Stops the pump.
    virtual void Destroy();
    // Any thread: the command runs in a later pump on the main thread, only while the target lives.
    virtual void PushCommandToEngineProcess(std::shared_ptr<libzarn::IDisplayObject> target,
                                            std::function<void()> command);
    // Any thread: false for null or a view registered already.
    virtual bool RegisterEngineView(IKetraWebViewServiceEngineView* view);
    // Any thread: false for null or a view that is not registered.
    virtual bool UnregisterEngineView(IKetraWebViewServiceEngineView* view);
    // The frame pump (main thread).
    virtual void OnNextFrameEvent(libzarn::IEvent* event);

    bool IsEngineReady() const { return m_bEngineReady; }

    using Command = std::pair<std::weak_ptr<libzarn::IDisplayObject>, std::function<void()>>;
    // Runs each command whose target lives, holding the target through the command. Exposed for the tests that
    // hold it against the plain walk (lock, run, release per command).
    static void RunCommands(std::vector<Command>& vecRun);

protected:
    virtual bool CreateServiceEngine() = 0;
    virtual bool IsAllowedProceedNextFrameEvent();
    virtual void ProceedCreateBrowsers() = 0;
    virtual void ProceedEngineUpdate() = 0;
    virtual void ProceedDestroyBrowsers() = 0;

    // Subscribes the pump to the boss's "next_frame".
    void SubscribePump();
    void ProceedEngineViews();
    void ProceedCommands();

    bool m_bEngineReady = false;
    std::shared_ptr<libzarn::CEventListener> m_spNextFrameListener;
    std::recursive_mutex m_mtxBrowserQueues;
    std::recursive_mutex m_mtxCommands;
    std::vector<Command> m_vecCommands;
    // The queue's length, written under its lock: the pump takes the lock only when something is queued.
    std::atomic<std::size_t> m_nCommands{0};
    // The list the pump ran last (main thread), kept for its room.
    std::vector<Command> m_vecRunSpare;
    std::vector<IKetraWebViewServiceEngineView*> m_vecEngineViews;
    std::recursive_mutex m_mtxEngineViews;
};

} // namespace ktvpokerlib
