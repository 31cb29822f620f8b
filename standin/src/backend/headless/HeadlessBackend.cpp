/*
 * Answers the window core's calls with no data of its own: what it returns or records lives in the
 * process-wide HeadlessEnvironment, which locks each access separately. Calls bound to the main
 * thread pass through CheckMain first, which counts a breach and then lets the call go on.
 */
#include "backend/headless/HeadlessBackend.h"

#include "backend/headless/HeadlessEnvironment.h"
#include "core/MainThread.h"
#include "standin/ui/Window.h"

namespace standin::headless::detail {

using ui::detail::Insets;

void HeadlessBackend::CheckMain() {
  if (!ui::detail::MainThread::IsCurrent()) HeadlessEnvironment::Get().NoteOffMainThread();
}

std::unique_ptr<ui::Event> HeadlessBackend::PollEvent() {
  CheckMain();
  return nullptr;  // injected events arrive through the core's posted queue
}

std::vector<ui::ScreenConfig> HeadlessBackend::QueryScreens() { return HeadlessEnvironment::Get().Screens(); }

Insets HeadlessBackend::Decorations(const ui::Window&, uint64_t style) {
  if ((style & ui::StyleMask::FullScreen) || !(style & ui::StyleMask::Titled)) return {};
  const Size d = HeadlessEnvironment::Get().Decorations();
  // The scripted width covers both sides together, so each side gets half: a size of 16 by 40
  // gives 8, 40, 8 and 0.
  return {d.width / 2, d.height, d.width / 2, 0};
}

std::unique_ptr<ui::detail::NativeWindow> HeadlessBackend::CreateNative(ui::Window&) {
  CheckMain();
  return std::make_unique<ui::detail::NativeWindow>();
}

// The by-value parameter owns the object, so it is destroyed as the call ends.
void HeadlessBackend::DisposeNative(std::unique_ptr<ui::detail::NativeWindow>) { CheckMain(); }

void HeadlessBackend::ApplyCursor(ui::CursorKind kind) {
  CheckMain();
  HeadlessEnvironment::Get().RecordCursor(kind);
}

void HeadlessBackend::ApplyAttention(ui::Window*) {
  CheckMain();
  HeadlessEnvironment::Get().RecordAttention();
}

void HeadlessBackend::Present(ui::Window& window, const ui::detail::ComposedFrame& frame) {
  CheckMain();
  HeadlessEnvironment::Get().RecordFrame(window.Id(), frame.width, frame.height, frame.bgra, frame.serial,
                                         frame.composition, frame.changedY0, frame.changedY1);
}

void HeadlessBackend::PresentUnchanged(ui::Window& window, uint64_t serial) {
  CheckMain();
  HeadlessEnvironment::Get().NoteUnchangedFrame(window.Id(), serial);
}

void HeadlessBackend::Forget(uint64_t windowId) { HeadlessEnvironment::Get().ForgetWindow(windowId); }

void HeadlessBackend::EndUpdate() {
  CheckMain();
  // PassHook hands back a copy and has released the lock by the time the hook runs, so the hook
  // may call the environment, or even replace itself, without deadlock.
  if (auto hook = HeadlessEnvironment::Get().PassHook()) hook();
}

bool HeadlessBackend::OpenURL(const std::string& url) {
  HeadlessEnvironment::Get().RecordURL(url);
  return true;
}

}  // namespace standin::headless::detail
