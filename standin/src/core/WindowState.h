#pragma once
// A window's model. The snapshot fields (under `mutex`) are written on the main thread and read from any thread;
// the rest belong to the main thread. WindowAccess is how the core's other parts and the backends reach it.
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include "core/Backend.h"
#include "core/Insets.h"
#include "standin/geometry.h"

namespace standin::ui {
class View;
class Window;
class WindowDelegate;
}  // namespace standin::ui

namespace standin::ui::detail {

inline constexpr double kNoSizeLimit = std::numeric_limits<float>::max();

struct WindowLimits {
  Size contentMin{0, 0};
  Size contentMax{kNoSizeLimit, kNoSizeLimit};
  Size contentAspect{0, 0};
  Size frameMin{0, 0};
  Size frameMax{kNoSizeLimit, kNoSizeLimit};
  Size frameAspect{0, 0};
};

struct WindowState {
  mutable std::mutex mutex;
  // Snapshot.
  Rect frame;
  Insets deco;
  uint64_t style = 0;
  std::string title;
  bool visible = false;
  bool miniaturized = false;
  bool zoomed = false;
  bool key = false;
  bool closed = false;
  bool acceptsMouseMoved = false;
  bool concurrentDrawing = false;
  uint32_t collection = 0;
  WindowLimits limits;
  std::shared_ptr<View> contentView;

  // Main thread.
  WindowDelegate* delegate = nullptr;
  bool oneShot = true;
  bool releasedWhenClosed = true;
  bool backgroundBlack = false;
  bool fullScreen = false;
  Rect frameBeforeFullScreen;
  bool needsRepaint = true;
  std::unique_ptr<NativeWindow> native;
  ComposedFrame composed;

  // Presents of the window's layers (their render threads count here).
  std::mutex presentMutex;
  std::condition_variable presentCv;
  uint64_t presentCount = 0;
};

// How a change reached the model: from the program (mirrored on the window system) or from the user (already
// done by the window system, or scripted by a test).
enum class ChangeSource { Program, User };

struct WindowAccess {
  static WindowState& State(Window& window);
  static const WindowState& State(const Window& window);
  template <class T>
  static T* Native(Window& window) {
    return static_cast<T*>(State(window).native.get());
  }

  // The main thread's one path for geometry: stores the frame (and decorations), resizes the content view,
  // mirrors a program change on the window system and tells the delegate.
  static void SetGeometry(Window& window, Rect frame, Insets deco, ChangeSource source);
  // New decorations from the window system: the content stays, the frame follows.
  static void SetDecorations(Window& window, Insets deco);
  // A user resize to this content size: the delegate's answer, the limits and the room below the window's top on
  // its screen decide the size taken, unless the window system holds the size (`held`), which is then taken.
  static void UserResize(Window& window, Size contentSize, bool held = false);
  static void UserMove(Window& window, Point contentOrigin);
  static void UserCloseRequest(Window& window);
  static void SetMiniaturizedZoomed(Window& window, bool miniaturized, bool zoomed);
  static void FullScreenTransitionDone(Window& window, bool entered);
  // The layer's side of the key state; the Context keeps the key window.
  static void SetKeyFlag(Window& window, bool key);
  // Takes the window off the screen and out of the application; notifications only when `notify` is set.
  static void Teardown(Window& window, bool notify);
  // A layer of the window presented a frame (any thread).
  static void NotePresent(Window& window);
  static uint64_t PresentCount(Window& window);
  static bool WaitForPresentCount(Window& window, uint64_t above, int timeoutMs);
};

}  // namespace standin::ui::detail
