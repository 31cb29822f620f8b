/*
 * Asks the X server directly, through the display and window id that SDL hands out, about a
 * window's aspect hints, state and size. The constructor fetches both handles once and the methods
 * check the display first. The handles are borrowed from SDL, so the object must not be used once
 * its SDL window is destroyed.
 */
#include "backend/sdl2/SdlX11Window.h"

#include <SDL_syswm.h>

#include <cmath>

#if defined(SDL_VIDEO_DRIVER_X11) && STANDIN_SDL_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace standin::ui::detail {

SdlX11Window::SdlX11Window(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && STANDIN_SDL_X11
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, and the query
  // fails without it.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    m_display = info.info.x11.display;
    m_window = info.info.x11.window;
  }
#else
  (void)window;
#endif
}

void SdlX11Window::SetAspect(Size ratio) const {
#if defined(SDL_VIDEO_DRIVER_X11) && STANDIN_SDL_X11
  if (!m_display) return;
  auto* display = static_cast<Display*>(m_display);
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long supplied = 0;
  // SDL keeps the other hints (minimum, maximum, position) in the same property.
  XGetWMNormalHints(display, m_window, hints, &supplied);
  if (ratio.width > 0 && ratio.height > 0) {
    // Whole terms: the ratio over a height of 10000.
    constexpr double kTerm = 10000;
    // A ratio of 10:7 gives 14285.7, so the bounds become 14142 and 14429 over 10000.
    const double width = ratio.width / ratio.height * kTerm;
    hints->flags |= PAspect;
    hints->min_aspect.x = static_cast<int>(std::floor(width * 0.99));
    hints->max_aspect.x = static_cast<int>(std::ceil(width * 1.01));
    hints->min_aspect.y = hints->max_aspect.y = static_cast<int>(kTerm);
  } else {
    hints->flags &= ~PAspect;
  }
  XSetWMNormalHints(display, m_window, hints);
  XFree(hints);
  // Xlib only buffers the request; the flush sends it now.
  XFlush(display);
#else
  (void)ratio;
#endif
}

// One matching state is enough, so a window maximised only vertically counts as held. A window
// without the property answers false.
bool SdlX11Window::ManagerHoldsSize() const {
#if defined(SDL_VIDEO_DRIVER_X11) && STANDIN_SDL_X11
  if (!m_display) return false;
  auto* display = static_cast<Display*>(m_display);
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom held[] = {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                       XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False),
                       XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, m_window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) !=
          Success ||
      !data) {
    return false;
  }
  bool holds = false;
  // Xlib returns 32-bit property items as an array of longs, which is the size of Atom, also where
  // a long has 64 bits.
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count && !holds; ++i) {
    for (Atom a : held) holds = holds || atoms[i] == a;
  }
  XFree(data);
  return holds;
#else
  return false;
#endif
}

// Asks the server itself, so the answer can be ahead of the size events SDL has handled.
std::optional<SdlX11Window::PixelSize> SdlX11Window::ServerSize() const {
#if defined(SDL_VIDEO_DRIVER_X11) && STANDIN_SDL_X11
  if (!m_display) return std::nullopt;
  XWindowAttributes a;
  if (!XGetWindowAttributes(static_cast<Display*>(m_display), m_window, &a)) return std::nullopt;
  return PixelSize{a.width, a.height};
#else
  return std::nullopt;
#endif
}

}  // namespace standin::ui::detail
