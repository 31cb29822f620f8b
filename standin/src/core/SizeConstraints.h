#pragma once
// The size a window takes when the user drags it: the content within the content limits and the frame within
// the frame limits (the tighter one wins), then the aspect ratio (the content's before the frame's), width leading;
// a ratio's height beyond the room given (what the screen has below the window's top) makes the width give way.
#include "core/WindowState.h"

namespace standin::ui::detail {

class SizeConstraints {
 public:
  SizeConstraints(const WindowLimits& limits, Size decorations) : m_limits(limits), m_deco(decorations) {}

  Size Constrain(Size content, double roomHeight = kNoSizeLimit) const;
  // The effective content minimum and maximum.
  Size Min() const;
  Size Max() const;

 private:
  WindowLimits m_limits;
  Size m_deco;
};

}  // namespace standin::ui::detail
