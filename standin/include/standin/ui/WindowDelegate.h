#pragma once
// What a window tells its delegate, always on the main thread. Programmatic changes are reported synchronously,
// from inside the call that made them; user changes from SendEvent. ShouldClose may close or destroy the window
// itself; the layer notices and does not close it twice.
#include "standin/geometry.h"

namespace standin::ui {

class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;

  virtual bool ShouldClose() { return true; }
  // Before a user resize; the answer (a frame size) is the size the window takes, within its limits.
  virtual Size WillResize(Size proposedFrameSize) { return proposedFrameSize; }
  virtual void DidResize() {}
  virtual void DidMove() {}
  virtual void DidBecomeKey() {}
  virtual void DidResignKey() {}
  virtual void DidEnterFullScreen() {}
  virtual void DidExitFullScreen() {}
  // The window went into the dock (minimised) or came back from it.
  virtual void DidMiniaturize() {}
  virtual void DidDeminiaturize() {}
};

}  // namespace standin::ui
