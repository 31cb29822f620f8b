#pragma once
// The X11 window behind an SDL window, for what SDL does not say: the content aspect ratio as the window manager's
// size hints, whether the manager holds the window's size (maximised in either direction, or full screen), and the
// size the X server has. Every call does nothing (or answers no) when the window is not on X11. Main thread.
#include <SDL_video.h>

#include <optional>

#include "standin/geometry.h"

namespace standin::ui::detail {

class SdlX11Window {
 public:
  explicit SdlX11Window(SDL_Window* window);

  bool OnX11() const { return m_display != nullptr; }
  // A ratio of two positive terms is kept while the user drags, within 1 % either way (the program's own sizes, a
  // tiling's slots, round their frames to whole pixels and need not meet the ratio exactly); otherwise the window
  // has none.
  void SetAspect(Size ratio) const;
  bool ManagerHoldsSize() const;
  struct PixelSize {
    int width = 0;
    int height = 0;
  };
  std::optional<PixelSize> ServerSize() const;

 private:
  void* m_display = nullptr;
  unsigned long m_window = 0;
};

}  // namespace standin::ui::detail
