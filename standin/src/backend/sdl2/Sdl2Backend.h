#pragma once
// The SDL2 backend: real windows and input on X11 or Wayland. Every SDL call happens on the main thread; the
// model's desktop coordinates are converted to SDL's top-left space only through Coordinates. Window-system echoes
// of programmatic changes are recognised by equality with the model and dropped by the core; a window manager's
// first answer to a placement, which may be a few pixels off, is dropped here.
#include <SDL.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/sdl2/SdlEventTranslator.h"
#include "backend/sdl2/SdlMoveEchoFilter.h"
#include "backend/sdl2/SdlX11Window.h"
#include "core/Backend.h"
#include "core/Coordinates.h"

namespace standin::ui::detail {

struct SdlNativeWindow;

class Sdl2Backend final : public Backend {
 public:
  // Initialises SDL's video; null (with the reason logged) when no display can be opened.
  static std::unique_ptr<Sdl2Backend> TryCreate();
  ~Sdl2Backend() override;

  standin::Backend Kind() const override { return standin::Backend::SDL2; }
  void Start(Context& context) override;
  void Shutdown() override;
  std::unique_ptr<Event> PollEvent() override;
  bool WaitForEvent(int timeoutMs) override;
  void WakeWait() override;
  std::vector<ScreenConfig> QueryScreens() override;
  bool PlacesWindows() const override { return DriverPlacesWindows(SDL_GetCurrentVideoDriver()); }
  // False for SDL's Wayland driver, whose windows the compositor places (a null driver name counts as X11).
  static bool DriverPlacesWindows(const char* driver);
  Insets Decorations(const Window& window, uint64_t style) override;
  std::unique_ptr<NativeWindow> CreateNative(Window& window) override;
  void DisposeNative(std::unique_ptr<NativeWindow> native) override;
  void ApplyFrame(Window& window) override;
  void ApplyVisible(Window& window, bool visible) override;
  void ApplyKey(Window& window) override;
  void ApplyRaise(Window& window) override;
  void ApplyTitle(Window& window) override;
  void ApplyStyle(Window& window) override;
  void ApplyLimits(Window& window) override;
  void ApplyFullScreen(Window& window, bool on) override;
  void ApplyCursor(CursorKind kind) override;
  void ApplyAttention(Window* target) override;
  void Activate(Window* key) override;
  void Present(Window& window, const ComposedFrame& frame) override;
  void EndUpdate() override;
  bool OpenURL(const std::string& url) override;

 private:
  Sdl2Backend();
  static bool OnMain(const char* what);
  SdlNativeWindow* NativeOf(Window& window) const;
  std::shared_ptr<Window> FindById(uint32_t sdlId) const;
  void RefreshCoordinates();
  void AfterBatch();
  void UpdateBorders(Window& window);
  // Whether the window system holds the size a resize event reports: the manager holds the window (maximised, full
  // screen) or answered a size pushed back to it with another one.
  bool HoldsReportedSize(SdlNativeWindow& native, int width, int height) const;
  // A pushed-back size the window manager left unanswered: its refusal may send no event at all, so the X
  // server's size of the window says what it did.
  void SettlePushedSizes();
  // The size the X server has for the window becomes SDL's and, held, the model's.
  void TakeServerSize(Window& window, SdlX11Window::PixelSize size);
  // The general pasteboard is a cache any thread may use; it and the desktop's clipboard meet here.
  void ClipboardChanged();

  Context* m_context = nullptr;
  Coordinates m_coordinates;
  SdlEventTranslator m_translator;
  SdlMoveEchoFilter m_moveEchoes;
  std::map<uint32_t, std::weak_ptr<Window>> m_windows;  // by SDL window id
  std::deque<std::unique_ptr<Event>> m_pending;
  std::array<SDL_Cursor*, 4> m_cursors{};
  std::vector<ScreenConfig> m_lastScreens;
  uint32_t m_lastScreenCheck = 0;
  bool m_active = false;
  std::optional<std::string> m_clipboard;  // the text both sides last agreed on
};

}  // namespace standin::ui::detail
