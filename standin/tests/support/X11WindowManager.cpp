/*
 * Runs openbox as a child process on a given X display and talks to it as a desktop client would,
 * through window properties and client messages. Start opens the display, prepares a private
 * environment and configuration, spawns the manager and waits until it really handles windows; the
 * other methods use that open display and need Start to have succeeded. Requests are asynchronous:
 * a change asked for with SetState shows up later in HasState and ClientGeometry.
 */
#include "support/X11WindowManager.h"

#if STANDIN_TESTS_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace uitest {

namespace {

Display* Dpy(void* d) { return static_cast<Display*>(d); }

// A running manager announces itself by a property on the root window that names a window of its
// own. One value there is taken as proof; that window is not looked at.
bool ManagerRuns(Display* d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool ok = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                     &after, &data) == Success &&
                  count == 1;
  if (data) XFree(data);
  return ok;
}

// Whether the manager has taken a window of ours: it maps the window it was asked to map (and gives it a frame).
// A request made while it was still starting may have been dropped: the probe asks again every half second.
bool ManagesWindows(Display* d, std::chrono::steady_clock::time_point deadline) {
  const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  bool managed = false;
  // Dated one second back, so the first turn of the loop is already past the half-second limit and
  // maps the probe at once.
  auto asked = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  while (!managed && std::chrono::steady_clock::now() < deadline) {
    if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(500)) {
      // Mapping a window that is already mapped does nothing, so it is unmapped first to make a
      // fresh request.
      XUnmapWindow(d, probe);
      XMapWindow(d, probe);
      XFlush(d);
      asked = std::chrono::steady_clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XWindowAttributes a;
    // Being viewable is not enough, because the X server maps windows by itself when no manager is
    // there. The four frame extents show that the manager has handled the probe.
    managed = XGetWindowProperty(d, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                                 &data) == Success &&
              count == 4 && XGetWindowAttributes(d, probe, &a) && a.map_state == IsViewable;
    if (data) XFree(data);
  }
  XDestroyWindow(d, probe);
  XSync(d, False);
  return managed;
}

// The system's configuration with one shortcut more: Super+Left puts the active window in the screen's left half,
// as a desktop's tiling does. Without a system configuration the manager runs on its built-in one.
void WriteConfiguration(const std::string& folder) {
  std::ifstream in("/etc/xdg/openbox/rc.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string rc = text.str();
  const std::size_t end = rc.find("</keyboard>");
  // A missing file reads as empty text, so it also ends here and nothing is written.
  if (end == std::string::npos) return;
  // Goes in just before the closing tag, inside the keyboard section. The window is unmaximised
  // before it is placed; on a screen 1280 wide it becomes 640 wide.
  rc.insert(end,
            "  <keybind key=\"W-Left\">\n"
            "    <action name=\"UnmaximizeFull\"/>\n"
            "    <action name=\"MoveResizeTo\"><x>0</x><y>0</y><width>50%</width><height>100%</height></action>\n"
            "  </keybind>\n");
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/rc.xml") << rc;
}

}  // namespace

X11WindowManager::~X11WindowManager() {
  if (m_display) XCloseDisplay(Dpy(m_display));
  // The guard matters: kill with -1 would signal every process the user may signal. Start puts -1
  // back when the spawn fails or the child has already been reaped.
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  // Reaps the child, and blocks until it has ended.
  waitpid(m_pid, &status, 0);
}

// The error pointer must not be null. After a failure the display, and a manager still running,
// stay with the object until the destructor closes and stops them.
bool X11WindowManager::Start(const std::string& display, const std::string& folder, std::string* error) {
  m_display = XOpenDisplay(display.c_str());
  if (!m_display) {
    *error = "cannot open " + display;
    return false;
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    // The inherited DISPLAY and all XDG_ variables are left out, so the values added below are the
    // only ones the manager sees.
    if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("XDG_", 0) != 0) env.push_back(v);
  }
  env.push_back("DISPLAY=" + display);
  // Its configuration is the default one with the tiling shortcut; whatever it writes stays under the folder.
  for (const char* part : {"CONFIG", "CACHE", "DATA", "STATE"}) {
    const std::string path = folder + "/wm-" + part;
    std::filesystem::create_directories(path);
    env.push_back(std::string("XDG_") + part + "_HOME=" + path);
  }
  // Must come before the spawn: the manager looks for openbox/rc.xml under XDG_CONFIG_HOME, which
  // now points at wm-CONFIG.
  WriteConfiguration(folder + "/wm-CONFIG/openbox");
  // These pointers lead into the strings of env, so env must not change from here until the spawn.
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string a0 = "openbox", a1 = "--sm-disable";
  char* argv[] = {a0.data(), a1.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&m_pid, "openbox", &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    m_pid = -1;
    *error = "cannot run openbox";
    return false;
  }
  // One deadline covers both waits: if the manager needs 5 s to take the display, the probe has 15
  // s left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ManagerRuns(Dpy(m_display))) {
      if (ManagesWindows(Dpy(m_display), deadline)) return true;
      *error = "openbox never mapped a window";
      return false;
    }
    // WNOHANG makes this a poll. Once the child is reaped its number may be reused, so it is
    // forgotten for the destructor's sake.
    if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
      m_pid = -1;
      *error = "openbox ended at start";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  *error = "openbox never took the display";
  return false;
}

// The message names the window but goes to the root with the substructure masks, which is where a
// window manager listens. The result tells only that it was sent, not that the manager acted on
// it.
bool X11WindowManager::SetState(unsigned long window, const char* state, const char* other, bool on) const {
  Display* d = Dpy(m_display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;  // add or remove
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, state, False));
  e.xclient.data.l[2] = other ? static_cast<long>(XInternAtom(d, other, False)) : 0;
  e.xclient.data.l[3] = 2;  // from a pager or the user
  const Status s = XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  return s != 0;
}

bool X11WindowManager::HasState(unsigned long window, const char* state) const {
  Display* d = Dpy(m_display);
  const Atom wanted = XInternAtom(d, state, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads up to 64 atoms. A window without the property gives success with null data, which counts
  // as not having the state.
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success ||
      !data) {
    return false;
  }
  bool has = false;
  // Xlib hands back 32-bit items as longs, the size of an Atom, so the cast holds on 64-bit
  // systems too.
  for (unsigned long i = 0; i < count; ++i) has = has || reinterpret_cast<const Atom*>(data)[i] == wanted;
  XFree(data);
  return has;
}

std::optional<X11WindowManager::Geometry> X11WindowManager::ClientGeometry(unsigned long window) const {
  Display* d = Dpy(m_display);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, window, &a)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which is the manager's frame once the
  // window has one. Translating the window's own origin to the root gives screen coordinates.
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return Geometry{x, y, a.width, a.height};
}

std::optional<X11WindowManager::Extents> X11WindowManager::FrameExtents(unsigned long window) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<Extents> out;
  if (XGetWindowProperty(Dpy(m_display), window, XInternAtom(Dpy(m_display), "_NET_FRAME_EXTENTS", False), 0, 4,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      count == 4 && data) {
    // The property's order is left, right, top, bottom, the same as in Extents. The values arrive
    // as longs.
    const long* e = reinterpret_cast<const long*>(data);
    out = Extents{int(e[0]), int(e[1]), int(e[2]), int(e[3])};
  }
  if (data) XFree(data);
  return out;
}

std::optional<std::pair<double, double>> X11WindowManager::AspectHint(unsigned long window) const {
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  std::optional<std::pair<double, double>> out;
  // Both denominators are checked before dividing. A window that asks for 16:9 as least and
  // greatest gives about 1.78 twice.
  if (XGetWMNormalHints(Dpy(m_display), window, hints, &supplied) && (hints->flags & PAspect) &&
      hints->min_aspect.y > 0 && hints->max_aspect.y > 0) {
    out = std::pair{double(hints->min_aspect.x) / hints->min_aspect.y, double(hints->max_aspect.x) / hints->max_aspect.y};
  }
  XFree(hints);
  return out;
}

}  // namespace uitest

#endif
