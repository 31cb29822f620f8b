#pragma once
// A stacking window manager (openbox) on a test's private X display, and what a user asks of it through the
// desktop's protocol (maximising a window in either direction or both, full screen; Super+Left tiles the active
// window to the screen's left half), the frame it draws and the size hints a window gave it. The manager's files
// go under the folder given; it is stopped when the object goes.
#include <sys/types.h>

#include <optional>
#include <string>

namespace uitest {

class X11WindowManager {
 public:
  X11WindowManager() = default;
  ~X11WindowManager();
  X11WindowManager(const X11WindowManager&) = delete;
  X11WindowManager& operator=(const X11WindowManager&) = delete;

  // False with the reason when openbox is missing or does not take the display and map a probe window of its own
  // within 20 s.
  bool Start(const std::string& display, const std::string& folder, std::string* error);

  // Adds (or removes) one or two states ("_NET_WM_STATE_MAXIMIZED_VERT", "..._HORZ", "..._FULLSCREEN"), as the
  // title bar's button or a keyboard shortcut would.
  bool SetState(unsigned long window, const char* state, const char* other, bool on) const;
  // Whether the window has the state now.
  bool HasState(unsigned long window, const char* state) const;
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;  // the client area, from the screen's top-left
  };
  std::optional<Geometry> ClientGeometry(unsigned long window) const;
  struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;  // the frame's borders around the client area
  };
  std::optional<Extents> FrameExtents(unsigned long window) const;
  // The least and the greatest width-to-height ratio the window asks the manager to keep, when it asks.
  std::optional<std::pair<double, double>> AspectHint(unsigned long window) const;

 private:
  pid_t m_pid = -1;
  void* m_display = nullptr;
};

}  // namespace uitest
