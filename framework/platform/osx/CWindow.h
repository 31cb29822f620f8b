#pragma once
// The desktop half of a framework window: owns the native window and its delegate, the window's Metal drivers and a
// render thread paced by a display link. Native calls happen on the main thread only; other threads store values at
// once and queue the native part, which runs at the next "next_frame".

#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <standin/cv/DisplayLink.h>

#include "framework/window/CWindowStub.h"
#include "framework/platform/metal/INativeWindowHandle.h"

namespace standin::ui {
class Screen;
}

namespace libzarn {

class CEventListener;
class ZarneloWindow;
class ZarneloWindowDelegate;

class CWindow : public CWindowStub, public INativeWindowHandle {
public:
    // The native style mask of a new window: titled, closable, miniaturizable, resizable.
    static constexpr uint64_t DEFAULT_NATIVE_STYLE = 15;
    static constexpr uint64_t NATIVE_FULL_SCREEN_BIT = 0x4000;
    static constexpr int NOT_PLACED = INT_MIN;

    CWindow();
    ~CWindow() override;

    bool Show(bool visible) override;
    bool SetPos(int x, int y) override;
    bool SetPos(const TPoint<int>& pos) override;
    bool SetSize(int width, int height) override;
    bool SetSize(const TSize<int>& size) override;
    bool SetWindowSize(int width, int height) override;
    bool SetWindowSize(const TSize<int>& size) override;
    void SetWindowMinSize(const TSize<int>& size) override;
    void SetWindowMaxSize(const TSize<int>& size) override;
    void SetWindowAspectRatio(const TSize<int>& ratio) override;
    void SetWindowContentMinSize(const TSize<int>& size) override;
    void SetWindowContentMaxSize(const TSize<int>& size) override;
    void SetWindowContentAspectRatio(const TSize<int>& ratio) override;
    bool GetTitleBarSize(TSize<int>& size) override;
    bool SetTitle(const char* utf8) override;
    unsigned long long GetStyleNative() const override;
    bool SetStyle(eWindowStyle style) override;
    bool GetScreenPoint(const TPoint<int>& client, TPoint<int>& screen) override;
    void* GetWindowHandle() const override;
    void* GetNativeWindowHandle() const override { return GetWindowHandle(); }
    bool BringToTop(bool activate) override;
    bool FlashWindow() override;
    bool IsFocused() const override;
    bool SetFocus() override;
    bool IsWindowMinimized() const override;
    bool IsWindowMaximized() const override;
    // The native window's state, which changes before its frame does: the moves and resizes of a transition see it.
    bool IsFullscreenMode() const override;
    // Asynchronous: -1, and the delegate reports the end of the transition.
    int EnterToFullScreenMode() override;
    int ExitFromFullScreenMode() override;
    void AddToSystemWindowsList(const char* title) override;
    void RemoveFromSystemWindowsList() override;
    void ShowTooltip(const std::string& text, int x, int y) override;
    void HideTooltip() override;
    bool CalculateValidWindowSize(const TSize<int>& proposed, TSize<int>& valid) override;

    // Main thread: the native window, the drivers, the listener, then the stub's stages and threads.
    bool Create() override;
    void Destroy() override;
    bool SetPosSilent(int x, int y) override;
    bool SetPosSilent(const TPoint<int>& framePoint) override;
    bool SetSizeSilent(int width, int height) override;
    bool SetSizeSilent(const TSize<int>& size) override;
    void StartRenderThread() override;
    // Also stops the display link: paused, nothing waits for its refreshes (resuming makes a new one).
    void PauseActivities() override;
    // For tests: whether the window's display link is running.
    bool IsDisplayLinkRunning() const;
    void RenderThreadFunction() override;
    // The application's cursor and frame-rate limit, when there is an application object.
    void ApplyCursor(eAppCursor cursor) override;
    int GetAppFPSLimit() const override;

    // Any thread: queues a call for the next "next_frame" on the main thread; never waits for a busy first queue.
    virtual void AddCallIntoRunInMainThreadQueue(const std::function<void()>& call);
    static bool IsMainAppThread();
    // Main thread: runs the queued calls, also those queued while they run.
    void OnNextFrameEvent(IEvent* event);
    static int OnDisplayLinkCallback(standin::cv::DisplayLink* link, const standin::cv::TimeStamp* now,
                                     const standin::cv::TimeStamp* outputTime, uint64_t flagsIn, uint64_t* flagsOut,
                                     void* context);
    std::shared_ptr<standin::ui::Screen> GetSavedScreen() const { return m_spSavedScreen; }
    void SetSavedScreen(const std::shared_ptr<standin::ui::Screen>& screen) { m_spSavedScreen = screen; }

    // Main thread: the native window (null before Create and after Destroy).
    const std::shared_ptr<ZarneloWindow>& GetNativeWindow() const { return m_spNativeWindow; }
    // Main thread, from the delegate: the full-screen transitions.
    void SetFullScreenFlag(bool fullScreen) { m_bFullScreen = fullScreen; }

private:
    // Runs the call now on the main thread, else queues it; true when it ran.
    bool RunOnMainThread(const std::function<void()>& call);
    // Main thread: the native parts of the operations.
    void ApplyVisible();
    void PlaceNative(const TPoint<int>& pos);
    void ApplyClientSize();
    void ApplyWindowSize();
    void ApplyTitle();
    void ApplyTooltip();
    void ApplyFullScreen(bool enter);
    void BringNativeToFront();
    // Resized viewport, "resize" on the window and the framework message about the new client size.
    void SendResizeNotification();
    // Decorations of the current style, 0 x 0 before the native window exists.
    TSize<int> GetDecorations() const;
    bool CreateVideoDrivers();
    void ReleaseDisplayLink();
    void CloseNativeWindow();

    std::shared_ptr<ZarneloWindow> m_spNativeWindow;
    std::unique_ptr<ZarneloWindowDelegate> m_upDelegate;
    std::shared_ptr<standin::ui::Screen> m_spSavedScreen;
    TPoint<int> m_ptLastReported{NOT_PLACED, NOT_PLACED};
    // Main thread: a size set is being applied to the native window, whose reports of it are not told again.
    bool m_bApplyingSize = false;
    uint64_t m_ullNativeStyleMask = DEFAULT_NATIVE_STYLE;
    std::string m_strTooltip;
    std::shared_ptr<CEventListener> m_spNextFrameListener;
    std::recursive_mutex m_mtxFirstQueue;
    std::deque<std::function<void()>> m_dequeFirstQueue;
    std::recursive_mutex m_mtxSecondQueue;
    std::deque<std::function<void()>> m_dequeSecondQueue;
    mutable std::recursive_mutex m_mtxDisplayLink;
    standin::cv::DisplayLink::Ref m_displayLink;
    KtvEventT* m_pTickEvent = nullptr;
    bool m_bTickToggle = false;

    // The handle as other threads read it; the shared reference is the main thread's.
    std::atomic<ZarneloWindow*> m_pNativeHandle{nullptr};
    // Title and tool tip are written by any thread and read by the queued calls.
    mutable std::mutex m_mtxTexts;
};

} // namespace libzarn
