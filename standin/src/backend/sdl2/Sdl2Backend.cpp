#include "backend/sdl2/Sdl2Backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "backend/sdl2/SdlNativeWindow.h"
#include "core/Context.h"
#include "core/DetachedSpawn.h"
#include "core/GeometryOps.h"
#include "core/MainThread.h"
#include "core/SizeConstraints.h"
#include "core/WindowState.h"
#include "standin/sys.h"
#include "standin/ui/SysLog.h"
#include "standin/ui/Window.h"
#include "vsync/Ticker.h"

namespace standin::ui::detail {

namespace {

// Ctrl stands for the command key unless the variable says "0": Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+A copy, paste,
// cut and select as Linux users expect.
bool CmdIsCtrl() {
  const char* v = std::getenv("STANDIN_CMD_IS_CTRL");
  return !(v && std::strcmp(v, "0") == 0);
}

bool SameScreens(const std::vector<ScreenConfig>& a, const std::vector<ScreenConfig>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i].frame, b[i].frame) || !Same(a[i].visibleFrame, b[i].visibleFrame)) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Sdl2Backend> Sdl2Backend::TryCreate() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The activating click reaches the layer, which decides (accepts-first-mouse) whether the window sees it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Frames are composed on the CPU: a plain window surface, not one behind an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Table windows are placed by position, which Wayland clients cannot do: with an X display (XWayland under a
  // Wayland desktop) the x11 driver is tried first; SDL_VIDEODRIVER in the environment still chooses otherwise.
  bool video = false;
  if (std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // An X display that does not answer: SDL's own order of drivers, as before.
    if (!video) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (!video && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SysLog("no display for the SDL2 backend: %s", SDL_GetError());
    return nullptr;
  }
  // SDL falls back on drivers that show nothing; unless asked for by name, that is no display at all.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !std::getenv("SDL_VIDEODRIVER")) {
    SysLog("no display for the SDL2 backend (only SDL's %s driver)", driver);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return nullptr;
  }
  return std::unique_ptr<Sdl2Backend>(new Sdl2Backend());
}

Sdl2Backend::Sdl2Backend()
    : m_translator([this](uint32_t id) { return FindById(id); }, [] { return static_cast<uint16_t>(SDL_GetModState()); },
                   CmdIsCtrl()) {}

Sdl2Backend::~Sdl2Backend() = default;

bool Sdl2Backend::OnMain(const char* what) { return MainThread::Require(what); }

bool Sdl2Backend::DriverPlacesWindows(const char* driver) { return !driver || std::strcmp(driver, "wayland") != 0; }

void Sdl2Backend::Start(Context& context) {
  m_context = &context;
  SDL_StartTextInput();
  SDL_DisplayMode mode{};
  const int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
  cv::Ticker::Instance().SetManual(false);
  cv::Ticker::Instance().SetRate(hz > 0 ? hz : 60);
  RefreshCoordinates();
  m_lastScreens = QueryScreens();
  m_lastScreenCheck = SDL_GetTicks();
}

void Sdl2Backend::Shutdown() {
  for (auto*& c : m_cursors) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
  SDL_StopTextInput();
  m_windows.clear();
  m_pending.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  m_context = nullptr;
}

void Sdl2Backend::RefreshCoordinates() {
  SDL_Rect r{};
  if (SDL_GetDisplayBounds(0, &r) != 0) return;
  m_coordinates = Coordinates({r.x, r.y, r.w, r.h});
  m_translator.SetCoordinates(m_coordinates);
}

std::vector<ScreenConfig> Sdl2Backend::QueryScreens() {
  if (!OnMain("Sdl2Backend::QueryScreens")) return m_lastScreens;
  RefreshCoordinates();
  std::vector<ScreenConfig> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect b{};
    SDL_Rect u{};
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
    ScreenConfig c;
    c.frame = m_coordinates.FromTopLeft({{double(b.x), double(b.y)}, {double(b.w), double(b.h)}});
    c.visibleFrame = m_coordinates.FromTopLeft({{double(u.x), double(u.y)}, {double(u.w), double(u.h)}});
    c.displayId = static_cast<uint32_t>(i + 1);
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(i, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 0 && vdpi > 0) {
      c.physicalSizeMM = {b.w * 25.4 / hdpi, b.h * 25.4 / vdpi};
    }
    out.push_back(c);
  }
  return out;
}

SdlNativeWindow* Sdl2Backend::NativeOf(Window& window) const { return WindowAccess::Native<SdlNativeWindow>(window); }

std::shared_ptr<Window> Sdl2Backend::FindById(uint32_t sdlId) const {
  auto it = m_windows.find(sdlId);
  if (it == m_windows.end()) return nullptr;
  auto w = it->second.lock();
  return w && !w->IsClosed() ? w : nullptr;
}

Insets Sdl2Backend::Decorations(const Window& window, uint64_t style) {
  if ((style & StyleMask::FullScreen) || !(style & StyleMask::Titled)) return {};
  const auto* native = static_cast<const SdlNativeWindow*>(WindowAccess::State(window).native.get());
  return native ? native->borders : Insets{};
}

std::unique_ptr<NativeWindow> Sdl2Backend::CreateNative(Window& window) {
  if (!OnMain("Sdl2Backend::CreateNative")) return nullptr;
  const uint64_t style = window.GetStyleMask();
  const IRect r = m_coordinates.ToTopLeftPixels(window.ContentRect());
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (style & StyleMask::Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!(style & StyleMask::Titled)) flags |= SDL_WINDOW_BORDERLESS;
  SDL_Window* sdl = SDL_CreateWindow(window.Title().c_str(), r.x, r.y, std::max(1, r.width), std::max(1, r.height), flags);
  if (!sdl) {
    SysLog("cannot create a window: %s", SDL_GetError());
    return nullptr;
  }
  auto native = std::make_unique<SdlNativeWindow>();
  native->window = sdl;
  native->id = SDL_GetWindowID(sdl);
  native->x11 = SdlX11Window(sdl);
  m_windows[native->id] = window.weak_from_this();
  return native;
}

void Sdl2Backend::DisposeNative(std::unique_ptr<NativeWindow> native) {
  if (!native || !OnMain("Sdl2Backend::DisposeNative")) return;
  auto* n = static_cast<SdlNativeWindow*>(native.get());
  m_windows.erase(n->id);
  m_moveEchoes.Forget(n->id);
  if (n->window) SDL_DestroyWindow(n->window);
  n->window = nullptr;
}

void Sdl2Backend::ApplyFrame(Window& window) {
  auto* n = NativeOf(window);
  if (!n || !OnMain("Sdl2Backend::ApplyFrame")) return;
  if (SDL_GetWindowFlags(n->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
  const IRect r = m_coordinates.ToTopLeftPixels(window.ContentRect());
  int x = 0, y = 0;
  SDL_GetWindowPosition(n->window, &x, &y);
  const SdlX11Window::PixelSize size{std::max(1, r.width), std::max(1, r.height)};
  SdlX11Window::PixelSize now{};
  SDL_GetWindowSize(n->window, &now.width, &now.height);
  if (const auto server = n->x11.ServerSize()) now = *server;
  // A size the window does not have yet waits for the manager's answer, which may be a refusal.
  if (now.width != size.width || now.height != size.height) {
    n->pushed = size;
    n->pushedAt = SDL_GetTicks();
  }
  SDL_SetWindowSize(n->window, size.width, size.height);
  SDL_SetWindowPosition(n->window, r.x, r.y);
  // The model already holds the position; the window manager's answer is not to come back as a move.
  if (x != r.x || y != r.y) m_moveEchoes.Placed(n->id, r.x, r.y, SDL_GetTicks());
}

void Sdl2Backend::ApplyVisible(Window& window, bool visible) {
  auto* n = NativeOf(window);
  if (!n || !OnMain("Sdl2Backend::ApplyVisible")) return;
  if (visible) {
    // Mapping lets the window manager place (and answer for) the window where the model has it.
    const IRect r = m_coordinates.ToTopLeftPixels(window.ContentRect());
    m_moveEchoes.Placed(n->id, r.x, r.y, SDL_GetTicks());
    SDL_ShowWindow(n->window);
    n->shown = true;
    UpdateBorders(window);
  } else {
    SDL_HideWindow(n->window);
  }
}

void Sdl2Backend::ApplyKey(Window& window) {
  auto* n = NativeOf(window);
  if (!n || !OnMain("Sdl2Backend::ApplyKey") || !window.IsVisible()) return;
  SDL_SetWindowInputFocus(n->window);
}

void Sdl2Backend::ApplyRaise(Window& window) {
  auto* n = NativeOf(window);
  if (n && OnMain("Sdl2Backend::ApplyRaise") && window.IsVisible()) SDL_RaiseWindow(n->window);
}

void Sdl2Backend::ApplyTitle(Window& window) {
  auto* n = NativeOf(window);
  if (n && OnMain("Sdl2Backend::ApplyTitle")) SDL_SetWindowTitle(n->window, window.Title().c_str());
}

void Sdl2Backend::ApplyStyle(Window& window) {
  auto* n = NativeOf(window);
  if (!n || !OnMain("Sdl2Backend::ApplyStyle")) return;
  const uint64_t style = window.GetStyleMask();
  SDL_SetWindowBordered(n->window, (style & StyleMask::Titled) ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(n->window, (style & StyleMask::Resizable) ? SDL_TRUE : SDL_FALSE);
  ApplyLimits(window);  // SDL wrote the size hints again
}

void Sdl2Backend::ApplyLimits(Window& window) {
  auto* n = NativeOf(window);
  if (!n || !OnMain("Sdl2Backend::ApplyLimits")) return;
  WindowLimits limits;
  Insets deco;
  {
    const auto& st = WindowAccess::State(window);
    std::lock_guard lock(st.mutex);
    limits = st.limits;
    deco = st.deco;
  }
  const SizeConstraints c(limits, deco.Total());
  auto px = [](double v) { return static_cast<int>(std::clamp(std::ceil(v), 1.0, 16384.0)); };
  SDL_SetWindowMinimumSize(n->window, px(c.Min().width), px(c.Min().height));
  SDL_SetWindowMaximumSize(n->window, px(c.Max().width), px(c.Max().height));
  // The window manager keeps the ratio where the drag happens.
  n->x11.SetAspect(limits.contentAspect);
}

void Sdl2Backend::ApplyFullScreen(Window& window, bool on) {
  auto* n = NativeOf(window);
  if (n && OnMain("Sdl2Backend::ApplyFullScreen")) SDL_SetWindowFullscreen(n->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Sdl2Backend::ApplyCursor(CursorKind kind) {
  if (!OnMain("Sdl2Backend::ApplyCursor")) return;
  static constexpr SDL_SystemCursor kSystem[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_CROSSHAIR,
                                                 SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_IBEAM};
  const auto i = static_cast<size_t>(kind);
  if (i >= m_cursors.size()) return;
  if (!m_cursors[i]) m_cursors[i] = SDL_CreateSystemCursor(kSystem[i]);
  if (m_cursors[i]) SDL_SetCursor(m_cursors[i]);
}

void Sdl2Backend::ApplyAttention(Window* target) {
  if (!target || !OnMain("Sdl2Backend::ApplyAttention")) return;
  if (auto* n = NativeOf(*target)) SDL_FlashWindow(n->window, SDL_FLASH_UNTIL_FOCUSED);
}

void Sdl2Backend::Activate(Window* key) {
  if (key && OnMain("Sdl2Backend::Activate")) ApplyRaise(*key);
}

namespace {

// The part of the surface beyond the frame's w x h pixels (during a resize, until a frame of the new size comes)
// shows the content's edge drawn on: each row's last pixel repeated to the right, the last row repeated below.
void ExtendEdges(SDL_Surface* surface, int w, int h) {
  const int bpp = surface->format->BytesPerPixel;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  const auto row = [&](int y) { return pixels + static_cast<size_t>(y) * surface->pitch; };
  if (w < surface->w) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* last = row(y) + static_cast<size_t>(w - 1) * bpp;
      for (int x = w; x < surface->w; ++x) std::memcpy(row(y) + static_cast<size_t>(x) * bpp, last, bpp);
    }
  }
  for (int y = h; y < surface->h; ++y) std::memcpy(row(y), row(h - 1), static_cast<size_t>(surface->w) * bpp);
}

}  // namespace

// The frame's BGRA bytes are SDL's ARGB8888 (and, alpha aside, RGB888) on a little-endian machine.
void Sdl2Backend::Present(Window& window, const ComposedFrame& frame) {
  auto* n = NativeOf(window);
  if (!n || !OnMain("Sdl2Backend::Present")) return;
  SDL_Surface* surface = SDL_GetWindowSurface(n->window);
  if (!surface) return;
  const int w = std::min(frame.width, surface->w);
  const int h = std::min(frame.height, surface->h);
  if (w <= 0 || h <= 0) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  } else {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto fmt = surface->format->format;
    const int srcPitch = frame.width * 4;
    if (fmt == SDL_PIXELFORMAT_ARGB8888 || fmt == SDL_PIXELFORMAT_RGB888) {
      for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    frame.bgra.data() + static_cast<size_t>(y) * srcPitch, static_cast<size_t>(w) * 4);
      }
    } else {
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, frame.bgra.data(), srcPitch, fmt, surface->pixels,
                        surface->pitch);
    }
    if (w < surface->w || h < surface->h) ExtendEdges(surface, w, h);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  }
  SDL_UpdateWindowSurface(n->window);
}

// What the program put on the pasteboard since the last pass goes to the desktop's clipboard.
void Sdl2Backend::EndUpdate() {
  if (!OnMain("Sdl2Backend::EndUpdate")) return;
  auto text = sys::Pasteboard::General().String();
  if (text == m_clipboard) return;
  m_clipboard = std::move(text);
  if (m_clipboard) SDL_SetClipboardText(m_clipboard->c_str());
}

// What another program put on the desktop's clipboard replaces the pasteboard's text; the echo of our own
// change is the text already agreed on.
void Sdl2Backend::ClipboardChanged() {
  if (!SDL_HasClipboardText()) return;
  char* raw = SDL_GetClipboardText();
  if (!raw) return;
  std::string text(raw);
  SDL_free(raw);
  if (m_clipboard == text) return;
  m_clipboard = text;
  auto& board = sys::Pasteboard::General();
  board.DeclareStringType();
  board.SetString(text);
}

bool Sdl2Backend::OpenURL(const std::string& url) {
  // No shell: the URL is one argument of the desktop's opener, which (with the browser it starts) gets none of
  // this process's blocked or ignored signals.
  return detail::SpawnDetached("xdg-open", {url});
}

void Sdl2Backend::UpdateBorders(Window& window) {
  auto* n = NativeOf(window);
  if (!n) return;
  // A full-screen window has no borders; the windowed ones are kept for its return.
  if (SDL_GetWindowFlags(n->window) & SDL_WINDOW_FULLSCREEN) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  Insets b;
  if (SDL_GetWindowBordersSize(n->window, &top, &left, &bottom, &right) == 0) {
    b = {double(left), double(top), double(right), double(bottom)};
  }
  if (b == n->borders) return;
  n->borders = b;
  WindowAccess::SetDecorations(window, Decorations(window, window.GetStyleMask()));
}

bool Sdl2Backend::HoldsReportedSize(SdlNativeWindow& native, int width, int height) const {
  if (native.pushed && (native.pushed->width != width || native.pushed->height != height)) {
    native.pushed.reset();
    return true;
  }
  return native.x11.ManagerHoldsSize();
}

void Sdl2Backend::SettlePushedSizes() {
  constexpr uint32_t kAnswerMs = 250;
  const uint32_t now = SDL_GetTicks();
  for (const auto& [id, weak] : m_windows) {
    auto w = weak.lock();
    auto* n = w && !w->IsClosed() ? NativeOf(*w) : nullptr;
    if (!n || !n->pushed || now - n->pushedAt < kAnswerMs) continue;
    const auto pushed = *n->pushed;
    n->pushed.reset();
    const auto server = n->x11.ServerSize();
    if (server && (server->width != pushed.width || server->height != pushed.height)) TakeServerSize(*w, *server);
  }
}

void Sdl2Backend::TakeServerSize(Window& window, SdlX11Window::PixelSize size) {
  auto* n = NativeOf(window);
  int w = 0, h = 0;
  SDL_GetWindowSize(n->window, &w, &h);
  // SDL still holds the size it asked for, and sizes the window's surface by it.
  if (w != size.width || h != size.height) SDL_SetWindowSize(n->window, size.width, size.height);
  auto e = Event::Make(EventType::WindowResized, window.shared_from_this());
  e->size = {static_cast<double>(size.width), static_cast<double>(size.height)};
  e->flag = true;
  m_pending.push_back(std::move(e));
}

void Sdl2Backend::AfterBatch() {
  SettlePushedSizes();
  const bool active = SDL_GetKeyboardFocus() != nullptr;
  if (active != m_active) {
    m_active = active;
    auto e = Event::Make(EventType::AppActiveChanged);
    e->flag = active;
    m_pending.push_back(std::move(e));
  }
  // Some window systems change displays without telling; look once a second.
  const uint32_t now = SDL_GetTicks();
  if (now - m_lastScreenCheck >= 1000) {
    m_lastScreenCheck = now;
    auto screens = QueryScreens();
    if (!SameScreens(screens, m_lastScreens)) {
      m_lastScreens = std::move(screens);
      m_pending.push_back(Event::Make(EventType::AppScreensChanged));
    }
  }
}

bool Sdl2Backend::WaitForEvent(int timeoutMs) {
  if (!OnMain("Sdl2Backend::WaitForEvent")) return true;
  // Leaves the event in SDL's queue for PollEvent.
  SDL_WaitEventTimeout(nullptr, timeoutMs);
  return true;
}

void Sdl2Backend::WakeWait() {
  // SDL's queue is safe from any thread, and a pushed event ends its wait; the translator drops the event.
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

std::unique_ptr<Event> Sdl2Backend::PollEvent() {
  if (!OnMain("Sdl2Backend::PollEvent")) return nullptr;
  auto pop = [this]() -> std::unique_ptr<Event> {
    if (m_pending.empty()) return nullptr;
    auto e = std::move(m_pending.front());
    m_pending.pop_front();
    return e;
  };
  if (auto e = pop()) return e;
  const SdlEventTranslator::TakeText takeText = []() -> std::optional<std::string> {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT) {
      return std::nullopt;
    }
    if (SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) return std::nullopt;
    return std::string(next.text.text);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      SDL_CaptureMouse(SDL_TRUE);  // a drag keeps reporting to its window outside the window
    } else if (e.type == SDL_MOUSEBUTTONUP && SDL_GetMouseState(nullptr, nullptr) == 0) {
      SDL_CaptureMouse(SDL_FALSE);
    } else if (e.type == SDL_DISPLAYEVENT) {
      RefreshCoordinates();
    } else if (e.type == SDL_CLIPBOARDUPDATE) {
      ClipboardChanged();
    } else if (e.type == SDL_WINDOWEVENT) {
      if (auto w = FindById(e.window.windowID)) UpdateBorders(*w);
      if (e.window.event == SDL_WINDOWEVENT_MOVED &&
          m_moveEchoes.IsEcho(e.window.windowID, e.window.data1, e.window.data2, SDL_GetTicks())) {
        continue;
      }
    }
    auto out = m_translator.Translate(e, takeText);
    if (out && out->type == EventType::WindowResized) {
      if (auto* n = out->windowRef.lock() ? NativeOf(*out->windowRef.lock()) : nullptr) {
        out->flag = HoldsReportedSize(*n, e.window.data1, e.window.data2);
      }
    }
    if (out) return out;
  }
  AfterBatch();
  return pop();
}

}  // namespace standin::ui::detail
