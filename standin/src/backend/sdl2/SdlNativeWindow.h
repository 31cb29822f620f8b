#pragma once
// The SDL backend's part of a window: the SDL window, its id, its X11 side, its decorations as the window manager
// last reported them, and a size pushed back to the window manager that it has not answered yet. Destroyed only
// through Sdl2Backend::DisposeNative, on the main thread.
#include <SDL_video.h>

#include <optional>

#include "backend/sdl2/SdlX11Window.h"

#include "core/Backend.h"
#include "core/Insets.h"

namespace standin::ui::detail {

struct SdlNativeWindow final : NativeWindow {
  SDL_Window* window = nullptr;
  uint32_t id = 0;
  SdlX11Window x11{nullptr};
  Insets borders;
  bool shown = false;
  std::optional<SdlX11Window::PixelSize> pushed;
  uint32_t pushedAt = 0;
};

}  // namespace standin::ui::detail
