#pragma once
// The SDL backend's part of a window: the SDL window, its id, and its decorations as the window manager last
// reported them. Destroyed only through Sdl2Backend::DisposeNative, on the main thread.
#include <SDL_video.h>

#include "core/Backend.h"
#include "core/Insets.h"

namespace standin::ui::detail {

struct SdlNativeWindow final : NativeWindow {
  SDL_Window* window = nullptr;
  uint32_t id = 0;
  Insets borders;
  bool shown = false;
};

}  // namespace standin::ui::detail
