#pragma once
// A native window of the framework as the rest of the framework sees it; an event dispatcher that owns stages, a
// juggler and a video driver, queues framework messages for its callbacks and holds the keyboard focus object.
// The framework's window (CWindowStub with its platform half) implements every operation; lighter windows (driver
// and stage tests) implement only what they need and the others answer neutral values (false, 0, null, empty).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/events/IEventDispatcher.h"
#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/base/TSize.h"
#include "framework/window/WindowStyle.h"

class CKtvVariant;

namespace libzarn {

class IDisplayObject;
class IJuggler;
class IStage;
class IVideoDriver;
class CWindowMessageDeliveries;
class IWindowMessageCallback;

class IWindow : public IEventDispatcher {
public:
    // Dispatched on the window around the stages of every drawn frame, with the window as user data.
    static constexpr const char* EVENT_RENDER_FRAME_STARTED = "eventRenderFrameStarts";
    static constexpr const char* EVENT_RENDER_FRAME_FINISHES = "eventRenderFrameFinished";

    ~IWindow() override = default;

    virtual bool Show(bool /*visible*/) { return false; }

    // Position of the window on the screen.
    virtual TPoint<int> GetPos() const { return {}; }
    virtual bool SetPos(int /*x*/, int /*y*/) { return false; }
    virtual bool SetPos(const TPoint<int>& /*pos*/) { return false; }

    // The drawable content area in points; a copy, as the render thread reads it while the main thread resizes.
    virtual TSize<int> GetSize() const = 0;
    virtual int GetWidth() const { return GetSize().width; }
    virtual int GetHeight() const { return GetSize().height; }
    virtual bool SetSize(int /*width*/, int /*height*/) { return false; }
    virtual bool SetSize(const TSize<int>& /*size*/) { return false; }

    // The outer frame of the window.
    virtual TSize<int> GetWindowSize() const { return GetSize(); }
    virtual int GetWindowWidth() const { return GetWindowSize().width; }
    virtual int GetWindowHeight() const { return GetWindowSize().height; }
    virtual bool SetWindowSize(int /*width*/, int /*height*/) { return false; }
    virtual bool SetWindowSize(const TSize<int>& /*size*/) { return false; }

    // Size limits of the frame and of the content area; (-1, -1) means not set.
    virtual TSize<int> GetWindowMinSize() const { return {-1, -1}; }
    virtual void SetWindowMinSize(const TSize<int>& /*size*/) {}
    virtual void SetWindowMinSize(int /*width*/, int /*height*/) {}
    virtual TSize<int> GetWindowMaxSize() const { return {-1, -1}; }
    virtual void SetWindowMaxSize(const TSize<int>& /*size*/) {}
    virtual void SetWindowMaxSize(int /*width*/, int /*height*/) {}
    virtual TSize<int> GetWindowAspectRatio() const { return {-1, -1}; }
    virtual void SetWindowAspectRatio(const TSize<int>& /*ratio*/) {}
    virtual void SetWindowAspectRatio(int /*width*/, int /*height*/) {}
    virtual TSize<int> GetWindowContentMinSize() const { return {-1, -1}; }
    virtual void SetWindowContentMinSize(const TSize<int>& /*size*/) {}
    virtual void SetWindowContentMinSize(int /*width*/, int /*height*/) {}
    virtual TSize<int> GetWindowContentMaxSize() const { return {-1, -1}; }
    virtual void SetWindowContentMaxSize(const TSize<int>& /*size*/) {}
    virtual void SetWindowContentMaxSize(int /*width*/, int /*height*/) {}
    virtual TSize<int> GetWindowContentAspectRatio() const { return {-1, -1}; }
    virtual void SetWindowContentAspectRatio(const TSize<int>& /*ratio*/) {}
    virtual void SetWindowContentAspectRatio(int /*width*/, int /*height*/) {}

    // Writes the height of the title bar; false when the window has none to measure.
    virtual bool GetTitleBarSize(TSize<int>& /*size*/) { return false; }
    virtual TRect<int> GetSafeAreaViewport() const { return {}; }
    virtual void SetSafeAreaViewport(const TRect<int>& /*viewport*/) {}
    virtual bool SetTitle(const char* /*utf8*/) { return false; }
    // The platform's own style bits.
    virtual unsigned long long GetStyleNative() const { return 0; }
    virtual eWindowStyle GetStyle() const { return WINDOW_STYLE_DEFAULT; }
    virtual bool SetStyle(eWindowStyle /*style*/) { return false; }
    // Converts a client point to screen coordinates; false when the window cannot.
    virtual bool GetScreenPoint(const TPoint<int>& /*client*/, TPoint<int>& /*screen*/) { return false; }
    // The platform window behind this one, or null.
    virtual void* GetWindowHandle() const { return nullptr; }
    virtual IVideoDriver* GetVideoDriver() const { return nullptr; }
    virtual bool BringToTop(bool /*activate*/) { return false; }
    virtual bool FlashWindow() { return false; }
    virtual bool IsFocused() const { return false; }
    virtual bool SetFocus() { return false; }
    virtual bool IsWindowMinimized() const { return false; }
    virtual bool IsWindowMaximized() const { return false; }
    // 0 done, 1 already in (or not in) full screen, -1 refused.
    virtual int EnterToFullScreenMode() { return -1; }
    virtual int ExitFromFullScreenMode() { return -1; }
    virtual bool IsFullscreenMode() const { return false; }
    virtual void AddToSystemWindowsList(const char* /*title*/) {}
    virtual void RemoveFromSystemWindowsList() {}

    // The stage list lock, for callers that walk or change the list of stages.
    virtual void LockRead() {}
    virtual void UnlockRead() {}
    virtual void LockWrite() {}
    virtual void UnlockWrite() {}

    // Runs the window's tweens and delayed calls on its render thread; null for a window without one.
    virtual IJuggler* GetJuggler() const { return nullptr; }

    // Queues a framework message for the window's message thread with the display object (possibly empty) as its
    // target. Any thread may post; a window without a message queue drops it.
    virtual void PostDisplayObjectMessage(const std::shared_ptr<IDisplayObject>& /*target*/, int /*id*/,
                                          const CKtvVariant& /*payload*/)
    {
    }
    // Asks for the window to be redrawn; a window that redraws every frame anyway ignores it.
    virtual void Invalidate() {}
    virtual void ShowTooltip(const std::string& /*text*/, int /*x*/, int /*y*/) {}
    virtual void HideTooltip() {}

    // Callbacks that receive every framework message of the window, in registration order (held weakly).
    virtual void RegisterWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& /*callback*/) {}
    virtual void UnregisterWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& /*callback*/) {}
    virtual void SetDisabledWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& /*callback*/,
                                                  bool /*disabled*/)
    {
    }
    // The delivery its message thread is making, for a thread about to let go of a callback; none for a window
    // without a message thread.
    virtual std::shared_ptr<CWindowMessageDeliveries> GetMessageDeliveries() { return {}; }

    // The stages in drawing order (the last is on top).
    virtual size_t GetStagesCount() const { return 0; }
    virtual IStage* CreateWindowStage() { return nullptr; }
    virtual IStage* GetPrimaryStage() { return nullptr; }
    virtual IStage* GetStage(size_t /*index*/) { return nullptr; }
    virtual void RemoveStage(IStage* /*stage*/) {}
    // A stage of this window changed its local z-order: the stage list is sorted again before the next frame.
    virtual void SetStagesNeedSorting() {}

    // The window size the limits allow for a proposed one; false when the window cannot tell.
    virtual bool CalculateValidWindowSize(const TSize<int>& /*proposed*/, TSize<int>& /*valid*/) { return false; }

    // The object holding the keyboard focus (empty when none or gone). Setting it takes the focus state from the
    // previous holder but does not give it to the new one.
    virtual std::shared_ptr<IDisplayObject> GetFocusedStateObject() const { return {}; }
    virtual void SetFocusedStateObject(const std::shared_ptr<IDisplayObject>& /*object*/) {}
};

} // namespace libzarn
