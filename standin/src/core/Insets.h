#pragma once
// Window decorations: how far the frame reaches beyond the content on each side, in points.
#include "standin/geometry.h"

namespace standin::ui::detail {

struct Insets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  friend bool operator==(const Insets&, const Insets&) = default;
  Size Total() const { return {left + right, top + bottom}; }
  // Frame from content and back, in desktop coordinates (y up: the bottom inset lies below the origin).
  Rect Grow(Rect content) const {
    return {{content.origin.x - left, content.origin.y - bottom},
            {content.size.width + left + right, content.size.height + top + bottom}};
  }
  Rect Shrink(Rect frame) const {
    return {{frame.origin.x + left, frame.origin.y + bottom},
            {frame.size.width - left - right, frame.size.height - top - bottom}};
  }
};

}  // namespace standin::ui::detail
