#pragma once
// Builds what a window shows: its content filled black (the window background), then the displayed frame of every
// layer in its view tree at the layer's view, parents before children, alpha ignored.
#include "core/Backend.h"

namespace standin::ui {
class Window;
}

namespace standin::ui::detail {

class Compositor {
 public:
  // Latches the newest presented frame of each layer. False, leaving `out` alone, when no layer had a new frame,
  // the content size is unchanged and `force` is off.
  static bool Compose(Window& window, ComposedFrame& out, bool force);
};

}  // namespace standin::ui::detail
