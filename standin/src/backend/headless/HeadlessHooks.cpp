// The headless test hooks: scripted input, user actions and application events go into the core's posted-event
// queue (delivered by NextEvent on the main thread); the rest reads or changes the headless environment.
#include <cctype>
#include <chrono>

#include "backend/headless/HeadlessEnvironment.h"
#include "core/Compositor.h"
#include "core/Context.h"
#include "core/Coordinates.h"
#include "core/MainThread.h"
#include "core/WindowState.h"
#include "standin/headless.h"
#include "standin/ui/Bundle.h"
#include "standin/ui/ProcessInfo.h"
#include "standin/ui/View.h"
#include "standin/ui/Window.h"
#include "vsync/Ticker.h"

namespace standin::headless {

using detail::HeadlessEnvironment;
using ui::detail::Context;

namespace {

// Null covers both no application context and one running on another backend, so the hooks that
// start here do nothing outside a headless application.
std::shared_ptr<Context> HeadlessContext() {
  auto ctx = Context::Acquire();
  if (!ctx || ctx->GetBackend().Kind() != standin::Backend::Headless) return nullptr;
  return ctx;
}

// The window as the application knows it (null when closed or foreign), with its context.
std::pair<std::shared_ptr<Context>, std::shared_ptr<ui::Window>> Target(ui::Window* window) {
  // The caller gets shared ownership of both, so neither can go away between the lookup and the
  // post. Both are null on failure, so testing the window alone is enough.
  auto ctx = HeadlessContext();
  if (!ctx) return {};
  auto w = ctx->FindWindow(window);
  if (!w) return {};
  return {ctx, w};
}

// The maker is a plain function pointer, so only lambdas without captures fit. Hooks whose events
// carry arguments call Target and fill in the event themselves.
void PostForWindow(ui::Window* window, std::unique_ptr<ui::Event> (*make)(const std::shared_ptr<ui::Window>&)) {
  auto [ctx, w] = Target(window);
  if (w) ctx->Post(make(w));
}

void PostApp(ui::EventType type, bool flag = false, std::string text = {}) {
  auto ctx = HeadlessContext();
  if (!ctx) return;
  auto e = ui::Event::Make(type);
  e->flag = flag;
  e->text = std::move(text);
  ctx->Post(std::move(e));
}

// Right buttons give 1 and other buttons 2; every other type, left buttons and plain moves
// included, gives 0.
int ButtonOf(ui::EventType type) {
  switch (type) {
    case ui::EventType::RightMouseDown:
    case ui::EventType::RightMouseUp:
    case ui::EventType::RightMouseDragged: return 1;
    case ui::EventType::OtherMouseDown:
    case ui::EventType::OtherMouseUp:
    case ui::EventType::OtherMouseDragged: return 2;
    default: return 0;
  }
}

}  // namespace

// The four bytes come back in stored order, blue first. A point outside the frame gives four
// zeros, the same as a fully transparent black pixel. With a stride of 40, Pixel(2, 3) starts at
// byte 3 * 40 + 2 * 4 = 128; the casts keep that product out of int arithmetic.
std::array<uint8_t, 4> Frame::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = bgra.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool IsActive() { return HeadlessContext() != nullptr; }

// The ticker, the arguments and the bundle folder are process-wide state outside the environment,
// so each is put back separately. This works without an application too; only the screen refresh
// needs a context, and it comes after the environment has been reset.
void Reset() {
  HeadlessEnvironment::Get().Reset();
  cv::Ticker::Instance().SetManual(false);
  cv::Ticker::Instance().SetRate(60);
  ui::ProcessInfo::OverrideArguments(std::nullopt);
  ui::Bundle::SetMainFolder(std::nullopt);
  if (auto ctx = HeadlessContext()) ctx->RefreshScreens();
}

void SetScreens(std::vector<ui::ScreenConfig> screens) {
  HeadlessEnvironment::Get().SetScreens(std::move(screens));
  if (auto ctx = HeadlessContext()) ctx->RefreshScreens();
}

void SetDecorations(Size size) { HeadlessEnvironment::Get().SetDecorations(size); }

// The rate is set in Manual mode as well, where StepDisplayLinks moves the ticker on by a count of
// refreshes.
void SetDisplayLinkMode(DisplayLinkMode mode, double hz) {
  cv::Ticker::Instance().SetRate(hz);
  cv::Ticker::Instance().SetManual(mode == DisplayLinkMode::Manual);
}

int StepDisplayLinks(int refreshes) { return cv::Ticker::Instance().Step(refreshes); }

void InjectMouse(ui::Window* window, ui::EventType type, int x, int yTopDown, uint64_t modifierFlags) {
  auto [ctx, w] = Target(window);
  if (!w) return;
  auto e = ui::Event::Make(type, w);
  // The conversion uses the content height at the time of this call, not at delivery. A UserResize
  // still waiting in the queue is therefore not counted: deliver it first if the position is meant
  // for the new size.
  e->locationInWindow = ui::detail::Coordinates::LocationFromTopDown(x, yTopDown, w->ContentRect().size.height);
  e->modifierFlags = modifierFlags;
  e->buttonNumber = ButtonOf(type);
  ctx->Post(std::move(e));
}

void InjectKey(ui::Window* window, bool down, uint16_t nativeKeyCode, std::u16string characters,
               uint64_t modifierFlags, bool repeat) {
  auto [ctx, w] = Target(window);
  if (!w) return;
  auto e = ui::Event::Make(down ? ui::EventType::KeyDown : ui::EventType::KeyUp, w);
  e->keyCode = nativeKeyCode;
  // This copy has to come before the move into characters below, which leaves the parameter
  // unspecified.
  e->charactersIgnoringModifiers = characters;
  for (auto& c : e->charactersIgnoringModifiers) {
    // Only ASCII is lowered, so "A" becomes "a" while "É" stays as it is. The bound also keeps the
    // argument within the range std::tolower accepts.
    if (c < 0x80) c = static_cast<char16_t>(std::tolower(c));
  }
  e->characters = std::move(characters);
  e->modifierFlags = modifierFlags;
  e->isARepeat = repeat;
  ctx->Post(std::move(e));
}

void InjectScroll(ui::Window* window, double deltaX, double deltaY, double deltaZ, int x, int yTopDown,
                  uint64_t modifierFlags) {
  auto [ctx, w] = Target(window);
  if (!w) return;
  auto e = ui::Event::Make(ui::EventType::ScrollWheel, w);
  e->locationInWindow = ui::detail::Coordinates::LocationFromTopDown(x, yTopDown, w->ContentRect().size.height);
  e->deltaX = deltaX;
  e->deltaY = deltaY;
  e->deltaZ = deltaZ;
  e->modifierFlags = modifierFlags;
  ctx->Post(std::move(e));
}

void UserClose(ui::Window* window) {
  PostForWindow(window, [](const std::shared_ptr<ui::Window>& w) {
    return ui::Event::Make(ui::EventType::WindowCloseRequest, w);
  });
}

// Only an event is posted: the window's own size is untouched when this returns, and the new one
// travels in the event, with held as its flag.
void UserResize(ui::Window* window, Size contentSize, bool held) {
  auto [ctx, w] = Target(window);
  if (!w) return;
  auto e = ui::Event::Make(ui::EventType::WindowResized, w);
  e->size = contentSize;
  e->flag = held;
  ctx->Post(std::move(e));
}

void UserMove(ui::Window* window, Point frameOrigin) {
  auto [ctx, w] = Target(window);
  if (!w) return;
  auto e = ui::Event::Make(ui::EventType::WindowMoved, w);
  // The event carries the content's origin while the caller gives the frame's, so a frame of the
  // current size is placed at the requested origin and converted.
  e->point = w->ContentRectForFrameRect({frameOrigin, w->Frame().size}).origin;
  ctx->Post(std::move(e));
}

void SetKeyWindow(ui::Window* window) {
  auto ctx = HeadlessContext();
  if (!ctx) return;
  // Null takes the focus from the present key window, and posts nothing when there is none.
  if (window) {
    PostForWindow(window, [](const std::shared_ptr<ui::Window>& w) {
      return ui::Event::Make(ui::EventType::WindowFocusGained, w);
    });
  } else if (auto key = ctx->Key()) {
    ctx->Post(ui::Event::Make(ui::EventType::WindowFocusLost, key));
  }
}

// One event carries both states, so pass the current value for the one that should not change.
void SetWindowState(ui::Window* window, bool miniaturized, bool zoomed) {
  auto [ctx, w] = Target(window);
  if (!w) return;
  auto e = ui::Event::Make(ui::EventType::WindowStateChanged, w);
  e->miniaturized = miniaturized;
  e->zoomed = zoomed;
  ctx->Post(std::move(e));
}

void PostURLEvent(std::string url) { PostApp(ui::EventType::AppOpenURL, false, std::move(url)); }
void PostTerminate() { PostApp(ui::EventType::AppTerminate); }
void PostScreenChange() { PostApp(ui::EventType::AppScreensChanged); }
void PostAppActive(bool active) { PostApp(ui::EventType::AppActiveChanged, active); }
void PostAppHidden(bool hidden) { PostApp(ui::EventType::AppHiddenChanged, hidden); }

std::optional<Frame> LastPresentedFrame(ui::Window* window) {
  // The lookup goes by id alone, without Target, so it needs no running application, but the
  // pointer must still refer to a live window.
  if (!window) return std::nullopt;
  return HeadlessEnvironment::Get().FrameOf(window->Id());
}

bool WaitForPresent(ui::Window* window, uint64_t afterSerial, int timeoutMs) {
  auto [ctx, w] = Target(window);
  if (!w) return false;
  auto& env = HeadlessEnvironment::Get();
  // Off the main thread it is enough to sleep until the environment records a newer frame. The
  // main thread cannot do that, since it would be blocking the very thread that composes, so the
  // loop below composes and presents by itself.
  if (!ui::detail::MainThread::IsCurrent()) return env.WaitFrame(w->Id(), afterSerial, timeoutMs);
  // One deadline covers all turns of the loop: with a timeout of 100 ms and 60 ms spent, the next
  // wait gets at most 40.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (auto f = env.FrameOf(w->Id()); f && f->serial > afterSerial) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (!ui::detail::WindowAccess::WaitForPresentCount(*w, afterSerial, static_cast<int>(left.count()))) return false;
    // Show it now, as UpdateWindows would.
    auto& st = ui::detail::WindowAccess::State(*w);
    if (!w->IsVisible()) continue;
    using Result = ui::detail::Compositor::Result;
    const Result result = ui::detail::Compositor::Compose(*w, st.composed, st.needsRepaint);
    if (result == Result::Unchanged) continue;
    // The request is cleared only once a composition has gone through; an Unchanged result leaves
    // it set for a later pass.
    st.needsRepaint = false;
    if (result == Result::Composed) {
      ctx->GetBackend().Present(*w, st.composed);
    } else {
      // No new pixels, but the recorded serial still moves on, which is what the check at the top
      // of the loop looks for.
      ctx->GetBackend().PresentUnchanged(*w, st.composed.serial);
    }
  }
}

int PresentedFrames(ui::Window* window) {
  auto [ctx, w] = Target(window);
  // A closed window gives 0, just like one that has never presented.
  return w ? HeadlessEnvironment::Get().PresentedFrames(w->Id()) : 0;
}

std::vector<std::string> OpenedURLs() { return HeadlessEnvironment::Get().URLs(); }
ui::CursorKind LastCursor() { return HeadlessEnvironment::Get().Cursor(); }
int AttentionRequests() { return HeadlessEnvironment::Get().Attention(); }
int OffMainThreadCalls() { return HeadlessEnvironment::Get().OffMainThread(); }
void SetPassHook(std::function<void()> hook) { HeadlessEnvironment::Get().SetPassHook(std::move(hook)); }

namespace {
// Searches depth first, a view before its subviews, and takes the first tooltip that is not empty.
// The content view is depth 0, so views down to depth 64 are looked at and deeper ones are
// skipped, which bounds the recursion.
std::optional<std::string> FindToolTip(const std::shared_ptr<ui::View>& view, int depth = 0) {
  if (!view || depth > 64) return std::nullopt;
  if (auto t = view->ToolTip(); t && !t->empty()) return t;
  for (const auto& sub : view->Subviews()) {
    if (auto t = FindToolTip(sub, depth + 1)) return t;
  }
  return std::nullopt;
}
}  // namespace

std::string ToolTip(ui::Window* window) {
  auto [ctx, w] = Target(window);
  if (!w) return {};
  return FindToolTip(w->ContentView()).value_or("");
}

void SetArguments(std::vector<std::string> arguments) { ui::ProcessInfo::OverrideArguments(std::move(arguments)); }
void SetMainBundleFolder(std::filesystem::path folder) { ui::Bundle::SetMainFolder(std::move(folder)); }

}  // namespace standin::headless
