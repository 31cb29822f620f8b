#pragma once
// What the shared core asks of a window backend. The core keeps the model (frames in desktop coordinates,
// order, key window, views) and notifies delegates; a backend only mirrors the model on a window system, turns
// the window system's events into Events and shows composed frames. Every member runs on the main thread
// unless it says otherwise.
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryOps.h"
#include "core/Insets.h"
#include "standin/backend.h"
#include "standin/ui/Cursor.h"
#include "standin/ui/Event.h"
#include "standin/ui/Screen.h"

namespace standin::ui {
class Window;
}

namespace standin::gpu::detail {
struct PassRecord;
}

namespace standin::ui::detail {

class Context;

// A backend's own part of a window.
struct NativeWindow {
  virtual ~NativeWindow() = default;
};

// What one layer contributed to a composed frame: the layer, the content key of its frame and its place.
struct LayerStamp {
  const void* layer = nullptr;
  uint64_t contentKey = 0;
  Rect rect;
  // The draws that made the frame, when known: frames of the same pass then tell the rows in which they differ.
  std::shared_ptr<const gpu::detail::PassRecord> record;
  bool operator==(const LayerStamp& o) const {
    return layer == o.layer && contentKey == o.contentKey && Same(rect, o.rect);
  }
};

// A window's content as shown: BGRA rows from the top, stride = 4 × width.
struct ComposedFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgra;
  uint64_t serial = 0;
  std::vector<LayerStamp> sources;  // what the pixels were composed from
  // Numbers the compositions into these pixels; the last one wrote only the rows [changedY0, changedY1), the rest
  // are as composition - 1 left them.
  uint64_t composition = 0;
  int changedY0 = 0;
  int changedY1 = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual standin::Backend Kind() const = 0;

  virtual void Start(Context&) {}
  virtual void Shutdown() {}

  virtual std::unique_ptr<Event> PollEvent() = 0;
  // Blocks until the window system has an event, WakeWait is called or the time is up; false from a backend whose
  // events all arrive through the posted-event queue (the context then waits itself).
  virtual bool WaitForEvent(int /*timeoutMs*/) { return false; }
  // Any thread: ends a WaitForEvent that runs or is about to run.
  virtual void WakeWait() {}
  virtual std::vector<ScreenConfig> QueryScreens() = 0;
  // Whether windows go where the program puts them (false where the window system alone places them).
  virtual bool PlacesWindows() const { return true; }
  // The decorations of the window with this style (the window system's own once the window exists).
  virtual Insets Decorations(const Window& window, uint64_t style) = 0;

  // Null when the window system refuses; the window then fails to initialise.
  virtual std::unique_ptr<NativeWindow> CreateNative(Window& window) = 0;
  virtual void DisposeNative(std::unique_ptr<NativeWindow> native) = 0;
  virtual void ApplyFrame(Window&) {}
  virtual void ApplyVisible(Window&, bool /*visible*/) {}
  virtual void ApplyKey(Window&) {}
  virtual void ApplyRaise(Window&) {}
  virtual void ApplyTitle(Window&) {}
  virtual void ApplyStyle(Window&) {}
  virtual void ApplyLimits(Window&) {}
  virtual void ApplyFullScreen(Window&, bool /*on*/) {}
  virtual void ApplyCursor(CursorKind) {}
  virtual void ApplyAttention(Window* /*target*/) {}
  virtual void Activate(Window* /*key*/) {}
  virtual void Present(Window& window, const ComposedFrame& frame) = 0;
  // The window's layers presented again, showing what the last presented frame shows: nothing to draw, only the
  // frame's serial to note.
  virtual void PresentUnchanged(Window& /*window*/, uint64_t /*serial*/) {}
  // Window closed: forget what the backend keeps about it (its presented frames, tool tips).
  virtual void Forget(uint64_t /*windowId*/) {}
  virtual void EndUpdate() {}

  // Any thread.
  virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace standin::ui::detail
