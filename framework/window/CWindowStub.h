#pragma once
// The platform-independent half of a window: its stages in drawing order, juggler, render support and video
// driver, the frame routine of its render thread, its framework-message queue and thread, and input routing.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/base/AppCursor.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/app/CFrameworkMessage.h"
#include "framework/window/CFrameDemand.h"
#include "framework/window/CWindowMessageDeliveries.h"
#include "framework/window/IWindow.h"
#include "shared/sync/CKtvMultiReaderWriterLock.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/sync/KtvSyncEvent.h"

namespace libzarn {

class CDisplayObject;
class CJuggler;
class CRenderSupport;
class CStage;

class CWindowStub : public IWindow, public CEventDispatcher {
public:
    // A frame is not produced for this long after the last resize notification, except that a pause kept going
    // by a drag's notifications lets one frame through every RESIZE_FRAME_NS.
    static constexpr int64_t RESIZE_PAUSE_NS = 51'000'000;
    static constexpr int64_t RESIZE_FRAME_NS = 100'000'000;

    // Threads, stages and the juggler come with Create; the platform half supplies the video driver first.
    CWindowStub();
    // Stops and joins the threads if Destroy has not; the platform half calls Destroy in its own destructor.
    ~CWindowStub() override;

    CWindowStub(const CWindowStub&) = delete;
    CWindowStub& operator=(const CWindowStub&) = delete;

    // Event dispatcher operations, forwarded to the CEventDispatcher base.
    void AddEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListeners(const TKtvString<char>& type) override;
    void DispatchEvent(IEvent* event) override;
    void DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData) override;
    bool HasEventListener(const TKtvString<char>& type) override;

    // Geometry: the stored values; the platform half changes them and the native window.
    bool Show(bool visible) override = 0;
    TPoint<int> GetPos() const override;
    bool SetPos(int x, int y) override = 0;
    bool SetPos(const TPoint<int>& pos) override = 0;
    // Any thread: a copy of the client size, taken under its lock.
    TSize<int> GetSize() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    bool SetSize(int width, int height) override = 0;
    bool SetSize(const TSize<int>& size) override = 0;
    TSize<int> GetWindowSize() const override;
    int GetWindowWidth() const override;
    int GetWindowHeight() const override;
    bool SetWindowSize(int width, int height) override = 0;
    bool SetWindowSize(const TSize<int>& size) override = 0;

    // Limits: a changed value is stored and the window size is corrected when the limits reject it.
    TSize<int> GetWindowMinSize() const override;
    void SetWindowMinSize(const TSize<int>& size) override;
    void SetWindowMinSize(int width, int height) override;
    TSize<int> GetWindowMaxSize() const override;
    void SetWindowMaxSize(const TSize<int>& size) override;
    void SetWindowMaxSize(int width, int height) override;
    TSize<int> GetWindowAspectRatio() const override;
    void SetWindowAspectRatio(const TSize<int>& ratio) override;
    void SetWindowAspectRatio(int width, int height) override;
    TSize<int> GetWindowContentMinSize() const override;
    void SetWindowContentMinSize(const TSize<int>& size) override;
    void SetWindowContentMinSize(int width, int height) override;
    TSize<int> GetWindowContentMaxSize() const override;
    void SetWindowContentMaxSize(const TSize<int>& size) override;
    void SetWindowContentMaxSize(int width, int height) override;
    TSize<int> GetWindowContentAspectRatio() const override;
    void SetWindowContentAspectRatio(const TSize<int>& ratio) override;
    void SetWindowContentAspectRatio(int width, int height) override;

    bool GetTitleBarSize(TSize<int>& size) override;
    TRect<int> GetSafeAreaViewport() const override;
    void SetSafeAreaViewport(const TRect<int>& viewport) override;
    bool SetTitle(const char* utf8) override = 0;
    unsigned long long GetStyleNative() const override = 0;
    eWindowStyle GetStyle() const override;
    bool SetStyle(eWindowStyle style) override = 0;
    bool GetScreenPoint(const TPoint<int>& client, TPoint<int>& screen) override;
    void* GetWindowHandle() const override = 0;
    IVideoDriver* GetVideoDriver() const override;
    bool BringToTop(bool activate) override;
    bool FlashWindow() override;
    bool IsFocused() const override;
    bool SetFocus() override;
    bool IsWindowMinimized() const override;
    bool IsWindowMaximized() const override;
    // Portable full screen: the window takes its monitor's rectangle and the full-screen style.
    int EnterToFullScreenMode() override;
    int ExitFromFullScreenMode() override;
    bool IsFullscreenMode() const override;
    void AddToSystemWindowsList(const char* title) override;
    void RemoveFromSystemWindowsList() override;

    void LockRead() override;
    void UnlockRead() override;
    void LockWrite() override;
    void UnlockWrite() override;
    IJuggler* GetJuggler() const override;

    // Framework messages (any thread; delivered on the message thread). The second form moves the payload into
    // the queue, so that the message thread holds the last reference to what it shares; a window that overrides
    // one of the two overrides both.
    void PostDisplayObjectMessage(const std::shared_ptr<IDisplayObject>& target, int id,
                                  const CKtvVariant& data) override;
    virtual void PostDisplayObjectMessage(const std::shared_ptr<IDisplayObject>& target, int id, CKtvVariant&& data);
    // Queues the messages without target, in order, as one post each would; the message thread is woken once.
    void PostDisplayObjectMessages(std::span<const std::pair<int, CKtvVariant>> messages);
    // Any thread: the next frame draws. Without it, a frame in which nothing that draws changed is left out.
    void Invalidate() override;
    void ShowTooltip(const std::string& text, int x, int y) override = 0;
    void HideTooltip() override = 0;
    void RegisterWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) override;
    void UnregisterWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) override;
    void SetDisabledWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback,
                                          bool disabled) override;
    std::shared_ptr<CWindowMessageDeliveries> GetMessageDeliveries() override { return m_spDeliveries; }

    // Stages.
    size_t GetStagesCount() const override;
    IStage* CreateWindowStage() override;
    IStage* GetPrimaryStage() override;
    IStage* GetStage(size_t index) override;
    // A stage that is not in the list is ignored.
    void RemoveStage(IStage* stage) override;
    void SetStagesNeedSorting() override;

    // Writes the current window size and answers true; the platform half applies its limits.
    bool CalculateValidWindowSize(const TSize<int>& proposed, TSize<int>& valid) override;
    std::shared_ptr<IDisplayObject> GetFocusedStateObject() const override;
    void SetFocusedStateObject(const std::shared_ptr<IDisplayObject>& object) override;

    // Render support, primary stage and juggler, then the message and render threads; true.
    virtual bool Create();
    // Joins the threads, dispatches "destroy", then drops the juggler, render support, stages and drivers.
    virtual void Destroy();
    // Stops and joins both threads and destroys their events.
    virtual void WindowWillBeDestroyed();
    // Dispatches "close"; false when a listener stopped it.
    virtual bool CanClose();
    virtual void UpdateFrame();
    // One frame on the render thread: queued input, the juggler, then the stages through the video driver.
    virtual void RenderFrame();
    // The render passes ended so far, each with whatever it held of the stages let go (any thread): a pass under
    // way at a call has ended once the count has grown by two since.
    uint64_t GetRenderPassesEnded() const { return m_nRenderPassesEnded.load(); }
    virtual void PauseActivities();
    virtual void ResumeActivities();
    // Pointer messages: captures, hover, focus and cursor, topmost stage first; true when an object handled it.
    virtual bool HandleMouseTouchMessage(const CKtvVariant& message);
    // Key messages to the stages, bottom first; unhandled keys become framework messages.
    virtual bool HandleKeyboardMessage(const CKtvVariant& message);
    virtual void ForceRenderFrame();
    // Queues a system message for the next frame (any thread); a move replaces a move queued last. Always 0.
    virtual int PushSystemMessageQueue(const CKtvVariant& message);
    // Store what the platform reports without sending it back to the platform.
    virtual bool SetPosSilent(int x, int y) = 0;
    virtual bool SetPosSilent(const TPoint<int>& pos) = 0;
    virtual bool SetSizeSilent(int width, int height) = 0;
    virtual bool SetSizeSilent(const TSize<int>& size) = 0;
    // Frames pause until RESIZE_PAUSE_NS have passed since the last call (with a frame every RESIZE_FRAME_NS).
    virtual void NotifyAnyResizing();
    // Delivers one queued framework message to every enabled callback.
    virtual void HandleFrameworkMessages();
    virtual void StartRenderThread();
    virtual void RenderThreadFunction();
    virtual void StartMessageQueueThread();
    // Shut-down, main thread: the message thread ends after the message it is handling; later posts are kept and
    // never delivered, so nothing handles a message while the framework's managers go.
    void EndMessageDelivery() { StopMessageThread(); }
    virtual void MessageQueueThreadFunction();
    virtual void AddStringToWindowTitle(const TKtvString<char>& text);
    // Window-client coordinates to the design coordinates of the object's stage; 0, 0 when they cannot be mapped.
    virtual void ConvertCoordinatesFromViewportToStage(IDisplayObject* object, int& x, int& y);
    virtual void HandleSystemMessagesQueue();
    virtual int HandleSystemMessage(const CKtvVariant& message);
    // Sorts the stage list by local z-order, then order of arrival, when it is marked for it.
    virtual void SortAllStages();
    virtual void InitiateRenderThreadStop();
    virtual void PrepareRenderThreadStopObject();

    // Stores the viewport the video driver receives at the next frame. An unchanged rectangle is ignored unless
    // forced (a forced one is sent again, for a window that moved to another screen).
    void SetViewport(const TRect<int>& viewport, bool force);
    TRect<int> GetViewport() const;

protected:
    // Seams the platform half fills: the application's mouse cursor and frame-rate limit, the clocks of the frame
    // routine and the monitor the window is on.
    virtual void ApplyCursor(eAppCursor cursor);
    virtual int GetAppFPSLimit() const;
    // Steady clock in nanoseconds (resize pause) and system clock in microseconds (frame deltas).
    virtual int64_t GetSteadyNowNanoseconds() const;
    virtual int64_t GetSystemNowMicroseconds() const;
    virtual bool GetMonitorRectangle(TRect<int>& out);

    // Whether the render thread should go on: the stop event is not signalled, or without one the run flag is set.
    bool IsRenderThreadRunning() const;
    // Waits up to ms, ending early when the render thread is asked to stop.
    void WaitForRenderThreadStop(int64_t ms);
    static void JoinThread(std::unique_ptr<std::thread>& thread);

    // Any thread: stores the client size under its lock, which the render thread's GetSize also takes.
    void StoreClientSize(const TSize<int>& size);

    // Any thread: store the position and the outer size under the lock that their getters, which the render and
    // message threads call, also take.
    void StorePos(const TPoint<int>& pos);
    void StoreWindowSize(const TSize<int>& size);

    std::string m_strTitle;
    eWindowStyle m_eStyle = WINDOW_STYLE_DEFAULT;
    std::atomic<bool> m_bFullScreen{false};
    std::atomic<bool> m_bVisible{false};

    // Owned; the platform half creates them before Create. Only the first window has a shared driver.
    std::unique_ptr<IVideoDriver> m_upVideoDriver;
    std::unique_ptr<IVideoDriver> m_upSharedVideoDriver;
    // Created by the platform half for its own render thread; destroyed with the other events.
    KtvEventT* m_pRenderStopEvent = nullptr;
    std::unique_ptr<std::thread> m_upRenderThread;

private:
    using CallbackEntry = std::pair<std::weak_ptr<IWindowMessageCallback>, bool>;

    // Limit setters share this: store a changed value, then correct the window size.
    void ApplyLimit(TSize<int>& stored, const TSize<int>& value);
    // The object's stage coordinates of the message's "x" and "y", as "xstage" and "ystage" of a copy.
    CKtvVariant MessageForObject(const CKtvVariant& message, IDisplayObject* object);
    static CKtvVariant WithStagePoint(const CKtvVariant& message, int x, int y);
    // Takes the focus state from the focus object when the predicate accepts it, and forgets it.
    template <typename Predicate>
    void ClearFocusIf(Predicate predicate);
    void StoreFocus(const std::shared_ptr<IDisplayObject>& object);
    // The pointer routing cases.
    bool HandleButtonRelease(int id, const CKtvVariant& message);
    bool HandlePointerLeave(const CKtvVariant& message);
    bool HandleFoundObject(int id, CStage* stage, const std::shared_ptr<IDisplayObject>& found, CDisplayObject* object,
                           const CKtvVariant& message, bool& noCursorYet);
    bool RouteWheel(CStage* stage, const std::shared_ptr<IDisplayObject>& found, const CKtvVariant& message,
                    std::shared_ptr<IDisplayObject>& cursorObject);
    void StopMessageThread();
    // Under m_mtxMessages: marks a message due; true when the sleeping thread is to be woken (after the unlock).
    bool SignalMessageLocked();
    // Appends the record, built by the poster before the queue lock is taken, and wakes a sleeping thread.
    void QueueFrameworkMessage(CFrameworkMessage&& record);
    void ReleaseStages();
    void ReleaseDrivers();
    // The first stage of the list, kept alive for the caller; empty without stages.
    std::shared_ptr<CStage> PrimaryStageRef() const;
    // Runs the call holding the stage's lock (no lock for a null stage).
    template <typename Call>
    static void UnderStage(CStage* stage, Call call);
    // Moves the stage out of the list under the writer lock; empty when it is not there.
    std::shared_ptr<CStage> TakeStage(IStage* stage);
    // Called under the writer hold after any change of the list: its count and first stage.
    void StagesChanged();
    // Render thread, as a frame begins: whether it has to be drawn (taking what asked for it).
    bool IsFrameWanted();
    // Whether the juggler's pass or the queued input may have changed what draws.
    bool HandleFrameInput(long long deltaMs);
    // The frame's update of every stage in use, under its lock.
    void UpdateStages(long long deltaMs);
    // Draws the stages; the frame's update of each first, unless it ran already.
    void DrawStages(long long deltaMs, bool updated);

    TSize<int> m_sizeContentMin{-1, -1};
    TSize<int> m_sizeContentMax{-1, -1};
    TSize<int> m_sizeContentAspect{-1, -1};
    TSize<int> m_sizeWindowMin{-1, -1};
    TSize<int> m_sizeWindowMax{-1, -1};
    TSize<int> m_sizeWindowAspect{-1, -1};
    TRect<int> m_rcSafeArea;

    // The position and outer size: the platform half writes them on the main thread while the render and message
    // threads read them.
    mutable std::mutex m_mtxGeometry;
    TPoint<int> m_ptPos;
    TSize<int> m_sizeWindow{1024, 768};

    // The client size is read by the render thread while the main thread resizes, so it is kept under a lock.
    mutable std::mutex m_mtxClientSize;
    TSize<int> m_sizeClient{1024, 768};

    mutable std::mutex m_mtxViewport;
    TRect<int> m_rcViewport;
    bool m_bViewportChanged = false;

    std::unique_ptr<CRenderSupport> m_upRenderSupport;
    std::atomic<int64_t> m_llLastFrameTimeUs{0};
    std::atomic<uint64_t> m_nRenderPassesEnded{0};

    mutable CKtvMultiReaderWriterLock m_lockStages;
    std::vector<std::shared_ptr<CStage>> m_vecStages;
    std::atomic<size_t> m_uStagesCount{0};
    // The first stage, kept with the count whenever the list changes: asking for it takes no lock, so a caller
    // holding locks of its own (a service handing on a message) never waits on the stages.
    std::atomic<IStage*> m_pPrimaryStage{nullptr};
    std::atomic<bool> m_bStagesNeedSorting{false};
    std::unique_ptr<CJuggler> m_upJuggler;
    CFrameDemand m_frameDemand;

    // Framework messages. The stop and message flags are the thread's two wake-up reasons (stop counts first);
    // the thread sleeps on m_cvMessages only while m_bMessageThreadAsleep is set, and the first poster to see it
    // clears it and wakes the thread, so a post to a thread that is awake makes no system call. All guarded by
    // m_mtxMessages.
    std::mutex m_mtxMessages;
    std::condition_variable m_cvMessages;
    std::deque<CFrameworkMessage> m_dequeMessages;
    bool m_bMessageStopSignalled = false;
    bool m_bMessageSignalled = false;
    bool m_bMessageThreadAsleep = false;
    std::unique_ptr<std::thread> m_upMessageThread;
    bool m_bMessageThreadStarted = false;
    mutable CKtvMultiReaderWriterLock m_lockCallbacks;
    std::vector<CallbackEntry> m_vecCallbacks;
    // The callback being called, so that a thread destroying it lets go of it only after the call.
    const std::shared_ptr<CWindowMessageDeliveries> m_spDeliveries = std::make_shared<CWindowMessageDeliveries>();

    // System messages and input state (captures and hover belong to the render thread).
    std::recursive_mutex m_mtxSystemMessages;
    std::deque<CKtvVariant> m_dequeSystemMessages;
    std::weak_ptr<IDisplayObject> m_wpLeftCapture;
    std::weak_ptr<IDisplayObject> m_wpMiddleCapture;
    std::weak_ptr<IDisplayObject> m_wpRightCapture;
    std::weak_ptr<IDisplayObject> m_wpHover;
    mutable std::mutex m_mtxFocus;
    std::weak_ptr<IDisplayObject> m_wpFocus;

    std::atomic<int64_t> m_llResizeTimeNs{0};
    std::atomic<bool> m_bResizing{false};
    // When the pause began, or its last frame was let through.
    std::atomic<int64_t> m_llResizeFrameNs{0};

    eWindowStyle m_eSavedStyle = WINDOW_STYLE_DEFAULT;
    TRect<int> m_rcSavedFrame;

    // The default render thread's run flag, with a condition so that a stop ends its wait at once.
    mutable std::mutex m_mtxRenderRun;
    std::condition_variable m_cvRenderRun;
    int m_nRenderRun = 0;

    bool m_bDestroyed = false;
};

} // namespace libzarn
