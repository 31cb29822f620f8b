#pragma once
// The headless backend: windows exist only in the core's model; screens and decorations come from the scripted
// environment; presented frames, cursors, attention requests and opened URLs are recorded for tests. Every
// main-thread entry counts a breach of the rule instead of touching anything.
#include "core/Backend.h"

namespace standin::headless::detail {

class HeadlessBackend final : public ui::detail::Backend {
 public:
  standin::Backend Kind() const override { return standin::Backend::Headless; }
  std::unique_ptr<ui::Event> PollEvent() override;
  std::vector<ui::ScreenConfig> QueryScreens() override;
  ui::detail::Insets Decorations(const ui::Window& window, uint64_t style) override;
  std::unique_ptr<ui::detail::NativeWindow> CreateNative(ui::Window& window) override;
  void DisposeNative(std::unique_ptr<ui::detail::NativeWindow> native) override;
  void ApplyFrame(ui::Window&) override { CheckMain(); }
  void ApplyVisible(ui::Window&, bool) override { CheckMain(); }
  void ApplyKey(ui::Window&) override { CheckMain(); }
  void ApplyRaise(ui::Window&) override { CheckMain(); }
  void ApplyTitle(ui::Window&) override { CheckMain(); }
  void ApplyStyle(ui::Window&) override { CheckMain(); }
  void ApplyLimits(ui::Window&) override { CheckMain(); }
  void ApplyFullScreen(ui::Window&, bool) override { CheckMain(); }
  void ApplyCursor(ui::CursorKind kind) override;
  void ApplyAttention(ui::Window* target) override;
  void Activate(ui::Window*) override { CheckMain(); }
  void Present(ui::Window& window, const ui::detail::ComposedFrame& frame) override;
  void PresentUnchanged(ui::Window& window, uint64_t serial) override;
  void Forget(uint64_t windowId) override;
  void EndUpdate() override;
  bool OpenURL(const std::string& url) override;

 private:
  static void CheckMain();
};

}  // namespace standin::headless::detail
