#pragma once
// A window: a frame in screen coordinates (points, origin lower-left of the main screen, y up), decorations
// around a content view, a style mask, size limits, order and key state, and input methods subclasses override.
// Its address is its handle. Create, change and close it on the main thread; the getters marked "any thread"
// read a snapshot. Programmatic changes reach the delegate synchronously, as the desktop does.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "standin/geometry.h"
#include "standin/ui/Event.h"
#include "standin/ui/WindowConstants.h"

namespace standin::ui {

class Screen;
class View;
class WindowDelegate;
namespace detail {
struct WindowAccess;
struct WindowState;
}  // namespace detail

class Window : public std::enable_shared_from_this<Window> {
 public:
  // Main thread: makes the window (hidden) as a T built from args. Null without a shared application.
  template <class T = Window, class... Args>
  static std::shared_ptr<T> Create(Rect contentRect, uint64_t styleMask, Backing backing, bool defer,
                                   Args&&... args) {
    static_assert(std::is_base_of_v<Window, T>);
    (void)backing;
    (void)defer;
    std::shared_ptr<T> window(new T(std::forward<Args>(args)...));
    if (!window->Initialize(contentRect, styleMask)) return nullptr;
    return window;
  }
  // A window dropped while open disappears without notifications.
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Any thread: a number no other window of the process has.
  uint64_t Id() const { return m_id; }

  // Input methods, called by SendEvent.
  virtual void MouseDown(const Event&) {}
  virtual void RightMouseDown(const Event&) {}
  virtual void MouseUp(const Event&) {}
  virtual void RightMouseUp(const Event&) {}
  virtual void MouseMoved(const Event&) {}
  virtual void MouseDragged(const Event&) {}
  virtual void RightMouseDragged(const Event&) {}
  virtual void OtherMouseDown(const Event&) {}
  virtual void OtherMouseUp(const Event&) {}
  virtual void OtherMouseDragged(const Event&) {}
  virtual void ScrollWheel(const Event&) {}
  virtual void KeyDown(const Event&) {}
  virtual void KeyUp(const Event&) {}
  virtual void CursorUpdate(const Event&) {}
  // By default only titled windows may become key or main.
  virtual bool CanBecomeKeyWindow() const;
  virtual bool CanBecomeMainWindow() const;

  // Configuration. The delegate is not owned.
  void SetDelegate(WindowDelegate* delegate);
  WindowDelegate* Delegate() const;
  void SetBackgroundColorBlack();
  void SetCollectionBehavior(uint32_t behavior);
  uint32_t GetCollectionBehavior() const;
  // Mouse-moved events reach the window only once this is on.
  void SetAcceptsMouseMovedEvents(bool on);
  bool AcceptsMouseMovedEvents() const;  // any thread
  void SetOneShot(bool on);
  void SetAllowsConcurrentViewDrawing(bool on);
  bool AllowsConcurrentViewDrawing() const;
  void SetReleasedWhenClosed(bool on);
  void SetTitle(const std::string& utf8);
  std::string Title() const;  // any thread
  void Update();

  // The content view fills the content rectangle; the window makes a plain one at creation.
  std::shared_ptr<View> ContentView() const;  // any thread
  void SetContentView(std::shared_ptr<View> view);

  // Geometry.
  Rect Frame() const;        // any thread
  Rect ContentRect() const;  // any thread: the content rectangle in screen coordinates
  void SetFrame(Rect frame, bool display);
  void SetFrameTopLeftPoint(Point topLeft);
  // Keeps the top-left corner where it is.
  void SetContentSize(Size size);
  // Centres the frame on the visible frame of the window's screen (else the main screen).
  void Center();
  // Any thread: the decorations of the current style mask.
  Rect ContentRectForFrameRect(Rect frame) const;
  Rect FrameRectForContentRect(Rect content) const;
  // Any thread: a rectangle in window coordinates (origin at the frame's lower-left) in screen coordinates.
  Rect ConvertRectToScreen(Rect rect) const;
  // Any thread: the screen holding the largest part of the frame; null when the window is on none.
  std::shared_ptr<Screen> GetScreen() const;

  uint64_t GetStyleMask() const;  // any thread
  // The full-screen bit is the layer's to keep and is ignored here. The frame stays; the content follows.
  void SetStyleMask(uint64_t mask);

  // Limits, enforced while the user resizes. Content limits are content sizes, the others frame sizes; an aspect
  // ratio of 0 × 0 means none. Maximum sizes default to "no limit".
  void SetContentMinSize(Size size);
  void SetContentMaxSize(Size size);
  void SetContentAspectRatio(Size ratio);
  void SetMinSize(Size size);
  void SetMaxSize(Size size);
  void SetAspectRatio(Size ratio);
  Size ContentMinSize() const;
  Size ContentMaxSize() const;
  Size ContentAspectRatio() const;
  Size MinSize() const;
  Size MaxSize() const;
  Size AspectRatio() const;

  // Order and key state.
  void MakeKeyAndOrderFront();
  void OrderOut();
  void OrderFrontRegardless();
  // Index 0 is the front.
  void SetOrderedIndex(int index);
  bool IsVisible() const;       // any thread
  bool IsMiniaturized() const;  // any thread
  bool IsZoomed() const;        // any thread
  bool IsKeyWindow() const;     // any thread
  bool IsClosed() const;        // any thread

  // Fills the screen (or goes back); DidEnterFullScreen / DidExitFullScreen arrive from the next pump.
  void ToggleFullScreen();

  // Idempotent: posts the will-close notification, takes the window off the screen and out of the application.
  void Close();

 protected:
  Window();

 private:
  friend struct detail::WindowAccess;
  bool Initialize(Rect contentRect, uint64_t styleMask);

  const uint64_t m_id;
  std::unique_ptr<detail::WindowState> m_state;
};

}  // namespace standin::ui
