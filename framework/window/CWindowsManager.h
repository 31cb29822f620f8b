#pragma once
// Owns every framework window (the first is the root window) and keeps native windows to the main thread: other
// threads hand creation over to the main thread and wait for it, and destruction is queued for the next
// "next_frame". Routes the platform's input messages to their window, settles close requests with the window's
// consent and decides when the program ends because of its windows.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindowsManager.h"
#include "shared/sync/CKtvMultiReaderWriterLock.h"
#include "shared/sync/KtvSyncEvent.h"

namespace libzarn {

class CEventListener;
class CWindow;
class IDisplayObject;
class IEvent;

class CWindowsManager : public IWindowsManager, public CEventDispatcher {
public:
    CWindowsManager();
    ~CWindowsManager() override;

    IWindow* CreateNewWindow() override;
    bool DestroyWindow(IWindow* window) override;
    IWindow* GetRootWindow() override;
    size_t GetWindowsCount() override;
    IWindow* GetWindow(size_t index) override;
    bool IsWindowRegistered(void* nativeHandle) override;
    int HandleOSMessage(const CKtvVariant& message) override;

    // Creates the root window; false when one exists or its creation failed.
    bool Init();
    // Main thread: ends creation by other threads (see EndCreations), then destroys and deletes every window.
    void DestroyInstance();
    CWindow* FindWindowByNativeHandle(void* nativeHandle);
    // Any thread: queues the message on the window at the index; false when there is none. The second form moves
    // the payload into the window's queue (left as it was when there is no window).
    bool PostMessageToWindow(size_t index, const std::shared_ptr<IDisplayObject>& target, int id,
                             const CKtvVariant& payload);
    bool PostMessageToWindow(size_t index, const std::shared_ptr<IDisplayObject>& target, int id,
                             CKtvVariant&& payload);
    // Any thread: queues the messages without target, in order, on the window at the index; false when none.
    bool PostMessagesToWindow(size_t index, std::span<const std::pair<int, CKtvVariant>> messages);
    void PauseWindowsActivity();
    // Main thread, at shut-down: every window's message thread ends (see CWindowStub::EndMessageDelivery).
    void EndMessageDelivery();
    void ResumeWindowsActivity();
    void LockRead();
    void UnlockRead();
    void LockWrite();
    void UnlockWrite();

    // Main thread, once per main-loop pass: pending creation, pending destructions, the quit decision.
    void OnNextFrameEvent(IEvent* event);
    void OnDestroyAnyWindow(IEvent* event);
    // Creates the native window on the main thread, handing it over when called elsewhere.
    bool CreateWindowHelper(CWindow* window);

protected:
    // A new, not yet created window.
    virtual std::unique_ptr<CWindow> NewWindow();

private:
    // Both forms of PostMessageToWindow, the payload copied or moved as it is passed.
    template <typename Payload>
    bool PostToWindow(size_t index, const std::shared_ptr<IDisplayObject>& target, int id, Payload&& payload);
    // Constructs, creates and lists a window; null when its creation failed.
    CWindow* AddCreatedWindow();
    int HandleCloseRequest(CWindow* window);
    bool IsListed(const CWindow* window) const;
    // Under the writer lock: moves the window out of the list; empty when it is not listed.
    std::unique_ptr<CWindow> TakeWindow(const CWindow* window);
    void RequestQuit();
    // Shutdown: a creation handed over by another thread fails (its thread gets false), later ones are refused,
    // and this waits until no thread is inside CreateWindowHelper any more.
    void EndCreations();

    std::vector<std::unique_ptr<CWindow>> m_vecWindows;
    std::atomic<bool> m_bRootCloseRequested{false};
    std::deque<CWindow*> m_dequePendingDestructions;
    std::recursive_mutex m_mtxQueue;
    KtvEventT* m_pCreationRequest = nullptr;
    KtvEventT* m_pCreationDone = nullptr;
    std::atomic<bool> m_bCreationResult{false};
    std::atomic<CWindow*> m_pPendingCreation{nullptr};
    // Guards the hand-over of a creation and the two fields below; signalled when a creating thread leaves.
    std::mutex m_mtxCreation;
    std::condition_variable m_cvCreatorLeft;
    int m_nCreatorsInside = 0;
    bool m_bCreationsEnded = false;
    mutable CKtvMultiReaderWriterLock m_lockWindows;
    std::shared_ptr<CEventListener> m_spNextFrameListener;
    std::shared_ptr<CEventListener> m_spDestroyListener;
    // Windows that reported "destroy" from code of their own: deleted at the next pass, once that call returned.
    std::vector<std::unique_ptr<CWindow>> m_vecDeferredDeletions;
};

} // namespace libzarn
