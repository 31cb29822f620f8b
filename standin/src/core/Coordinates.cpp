#include "core/Coordinates.h"

#include <cmath>

namespace standin::ui::detail {

// The flip: desktop y counts up from the main screen's bottom edge, top-left y down from the virtual desktop's
// top. A rectangle's desktop bottom edge is its top-left top edge plus its height.
Rect Coordinates::ToTopLeft(Rect desktop) const {
  const double bottomEdge = m_main.y + m_main.height;
  return {{desktop.origin.x + m_main.x, bottomEdge - (desktop.origin.y + desktop.size.height)}, desktop.size};
}

Rect Coordinates::FromTopLeft(Rect topLeft) const {
  const double bottomEdge = m_main.y + m_main.height;
  return {{topLeft.origin.x - m_main.x, bottomEdge - (topLeft.origin.y + topLeft.size.height)}, topLeft.size};
}

IRect Coordinates::ToTopLeftPixels(Rect desktop) const {
  const Rect r = ToTopLeft(desktop);
  return {static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
          static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
}

}  // namespace standin::ui::detail
