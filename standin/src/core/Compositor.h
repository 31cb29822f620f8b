#pragma once
// Builds what a window shows: its content filled black (the window background), then the displayed frame of every
// layer in its view tree at the layer's view, parents before children, alpha ignored. Composes only when what a
// layer shows (its frame's content key) or where it shows it changed.
#include "core/Backend.h"

namespace standin::ui {
class Window;
}

namespace standin::ui::detail {

class Compositor {
 public:
  enum class Result {
    Unchanged,  // no layer presented and nothing moved: `out` left alone
    Repeated,   // layers presented frames with the contents already shown: only out.serial changed
    Composed,   // `out` holds new pixels
  };
  // Latches the newest presented frame of each layer. `force` composes even when nothing changed.
  static Result Compose(Window& window, ComposedFrame& out, bool force);
};

}  // namespace standin::ui::detail
