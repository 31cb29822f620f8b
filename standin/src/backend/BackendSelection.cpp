// The run-time choice of the window backend, the only code that knows every backend.
#include <cstdlib>

#include "backend/headless/HeadlessBackend.h"
#include "standin/ui/Application.h"
#include "standin/ui/SysLog.h"
#if STANDIN_HAVE_SDL2
#include "backend/sdl2/Sdl2Backend.h"
#endif

namespace standin::ui::detail {

// The caller owns the raw pointer returned, and it is never null, because a backend that cannot
// start falls through to the headless one.
Backend* CreateBackend(standin::Backend choice) {
  if (choice == standin::Backend::Auto) choice = RequestedBackend();
  if (choice != standin::Backend::Headless) {
#if STANDIN_HAVE_SDL2
    // A variable counts as present even when its text is empty. An explicit SDL2 request is tried
    // without either variable, and only that choice logs its failure.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (choice == standin::Backend::SDL2 || display) {
      if (auto sdl = Sdl2Backend::TryCreate()) return sdl.release();
      if (choice == standin::Backend::SDL2) SysLog("the SDL2 backend cannot start; running headless");
    }
#else
    if (choice == standin::Backend::SDL2) SysLog("built without the SDL2 backend; running headless");
#endif
  }
  return new headless::detail::HeadlessBackend();
}

}  // namespace standin::ui::detail
