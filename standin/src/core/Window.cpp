// Window: lifetime, configuration, order and key state, close. Geometry is in WindowGeometry.cpp.
#include "standin/ui/Window.h"

#include <algorithm>
#include <atomic>

#include "core/Context.h"
#include "core/MainThread.h"
#include "core/WindowState.h"
#include "standin/ui/NotificationCenter.h"
#include "standin/ui/View.h"
#include "standin/ui/WindowDelegate.h"

namespace standin::ui {

using detail::Context;
using detail::MainThread;
using detail::WindowAccess;

namespace {
std::atomic<uint64_t> g_nextWindowId{1};
}

Window::Window() : m_id(g_nextWindowId.fetch_add(1)), m_state(std::make_unique<detail::WindowState>()) {}

// Closed is set by Teardown and by a failed Initialize, so neither case repeats the removal below.
Window::~Window() {
  auto& st = *m_state;
  if (st.closed) return;
  // Dropped while open: gone without notifications. shared_from_this is no longer available here, so this is
  // the quiet part of Teardown by hand.
  auto ctx = Context::Acquire();
  // The weak links to this window have expired, so the views see no change and get no
  // ViewDidMoveToWindow; only their layers are detached.
  if (st.contentView) st.contentView->SetWindowRecursive(nullptr);
  if (!ctx) return;
  ctx->RemoveWindow(this);
  // Off the main thread the native window can't be destroyed here, so it moves to the context
  // together with the id, the window itself being about to vanish.
  if (MainThread::IsCurrent()) {
    if (st.native) ctx->GetBackend().DisposeNative(std::move(st.native));
    ctx->GetBackend().Forget(m_id);
  } else {
    ctx->DisposeLater(std::move(st.native), m_id);
  }
}

// Second half of construction: shared_from_this works only once a shared_ptr owns the window,
// which the constructor can't rely on.
bool Window::Initialize(Rect contentRect, uint64_t styleMask) {
  auto* ctx = Context::Current();
  if (!ctx || !MainThread::Require("Window::Create")) return false;
  auto& st = *m_state;
  auto& backend = ctx->GetBackend();
  contentRect.size.width = std::max(0.0, contentRect.size.width);
  contentRect.size.height = std::max(0.0, contentRect.size.height);
  {
    std::lock_guard lock(st.mutex);
    st.style = styleMask & ~StyleMask::FullScreen;
    st.deco = backend.Decorations(*this, st.style);
    // Content 800x600 with a 30-point top and no other decoration gives an 800x630 frame at the
    // same origin.
    st.frame = st.deco.Grow(contentRect);
    st.contentView = std::make_shared<View>(Rect{{0, 0}, contentRect.size});
  }
  // Created after the style, frame and content view are in place and the mutex is free, so the
  // backend can read them through the window.
  st.native = backend.CreateNative(*this);
  if (!st.native) {
    std::lock_guard lock(st.mutex);
    // Marked closed so the destructor skips its cleanup; the context was never given this window.
    st.closed = true;
    return false;
  }
  auto self = shared_from_this();
  ctx->AddWindow(self);
  ContentView()->SetWindowRecursive(self);
  return true;
}

bool Window::CanBecomeKeyWindow() const { return (GetStyleMask() & StyleMask::Titled) != 0; }
bool Window::CanBecomeMainWindow() const { return CanBecomeKeyWindow(); }

// Only the pointer is kept: the delegate must outlive the window or be cleared first.
void Window::SetDelegate(WindowDelegate* delegate) {
  if (MainThread::Require("Window::SetDelegate")) m_state->delegate = delegate;
}

WindowDelegate* Window::Delegate() const { return m_state->delegate; }

void Window::SetBackgroundColorBlack() {
  if (MainThread::Require("Window::SetBackgroundColorBlack")) m_state->backgroundBlack = true;
}

// Like the other setters, this is limited to the main thread; the mutex is there so that the
// getter can run on another one.
void Window::SetCollectionBehavior(uint32_t behavior) {
  if (!MainThread::Require("Window::SetCollectionBehavior")) return;
  std::lock_guard lock(m_state->mutex);
  m_state->collection = behavior;
}

uint32_t Window::GetCollectionBehavior() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->collection;
}

void Window::SetAcceptsMouseMovedEvents(bool on) {
  if (!MainThread::Require("Window::SetAcceptsMouseMovedEvents")) return;
  std::lock_guard lock(m_state->mutex);
  m_state->acceptsMouseMoved = on;
}

bool Window::AcceptsMouseMovedEvents() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->acceptsMouseMoved;
}

void Window::SetOneShot(bool on) {
  if (MainThread::Require("Window::SetOneShot")) m_state->oneShot = on;
}

void Window::SetAllowsConcurrentViewDrawing(bool on) {
  if (!MainThread::Require("Window::SetAllowsConcurrentViewDrawing")) return;
  std::lock_guard lock(m_state->mutex);
  m_state->concurrentDrawing = on;
}

bool Window::AllowsConcurrentViewDrawing() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->concurrentDrawing;
}

void Window::SetReleasedWhenClosed(bool on) {
  if (MainThread::Require("Window::SetReleasedWhenClosed")) m_state->releasedWhenClosed = on;
}

void Window::SetTitle(const std::string& utf8) {
  if (!MainThread::Require("Window::SetTitle")) return;
  {
    std::lock_guard lock(m_state->mutex);
    if (m_state->closed) return;
    m_state->title = utf8;
  }
  if (auto* ctx = Context::Current()) ctx->GetBackend().ApplyTitle(*this);
}

std::string Window::Title() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->title;
}

void Window::Update() {}

std::shared_ptr<View> Window::ContentView() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->contentView;
}

void Window::SetContentView(std::shared_ptr<View> view) {
  if (!MainThread::Require("Window::SetContentView")) return;
  auto old = ContentView();
  if (old == view) return;
  if (old) old->SetWindowRecursive(nullptr);
  {
    std::lock_guard lock(m_state->mutex);
    m_state->contentView = view;
  }
  m_state->needsRepaint = true;
  // On a closed window the view is stored but neither sized nor attached.
  if (!view || IsClosed()) return;
  // Removal detaches the view from its window, so it has to come before the attach. Sizing comes
  // before it too, so ViewDidMoveToWindow sees the final frame.
  view->RemoveFromSuperview();
  view->SetFrame({{0, 0}, ContentRect().size});
  view->SetWindowRecursive(shared_from_this());
}

void Window::MakeKeyAndOrderFront() {
  if (!MainThread::Require("Window::MakeKeyAndOrderFront") || IsClosed()) return;
  auto* ctx = Context::Current();
  // The window is already visible and in front when it becomes key.
  OrderFrontRegardless();
  if (CanBecomeKeyWindow()) ctx->SetKey(shared_from_this());
}

void Window::OrderOut() {
  if (!MainThread::Require("Window::OrderOut") || IsClosed()) return;
  auto* ctx = Context::Current();
  {
    std::lock_guard lock(m_state->mutex);
    if (!m_state->visible) return;
    // Cleared before PickNewKey runs, so this window no longer counts as visible during that
    // choice; a second OrderOut stops above.
    m_state->visible = false;
  }
  ctx->GetBackend().ApplyVisible(*this, false);
  if (IsKeyWindow()) ctx->PickNewKey(this);
}

void Window::OrderFrontRegardless() {
  if (!MainThread::Require("Window::OrderFrontRegardless") || IsClosed()) return;
  auto* ctx = Context::Current();
  bool wasVisible;
  {
    std::lock_guard lock(m_state->mutex);
    wasVisible = m_state->visible;
    m_state->visible = true;
  }
  ctx->MoveToFront(this);
  // A window already visible is only moved forward and raised, with no repaint asked for.
  if (!wasVisible) {
    m_state->needsRepaint = true;
    ctx->GetBackend().ApplyVisible(*this, true);
  }
  ctx->GetBackend().ApplyRaise(*this);
}

void Window::SetOrderedIndex(int index) {
  if (!MainThread::Require("Window::SetOrderedIndex") || IsClosed()) return;
  // Only the front matters to anything here: the key fallback and the raise on the window system.
  if (index != 0) return;
  auto* ctx = Context::Current();
  ctx->MoveToFront(this);
  if (IsVisible()) ctx->GetBackend().ApplyRaise(*this);
}

bool Window::IsVisible() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->visible;
}

bool Window::IsMiniaturized() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->miniaturized;
}

bool Window::IsZoomed() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->zoomed;
}

bool Window::IsKeyWindow() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->key;
}

bool Window::IsClosed() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->closed;
}

// Closes without asking the delegate; UserCloseRequest is the path that asks. Repeated calls end
// at Teardown's closed check.
void Window::Close() {
  if (!MainThread::Require("Window::Close")) return;
  WindowAccess::Teardown(*this, true);
}

namespace detail {

WindowState& WindowAccess::State(Window& window) { return *window.m_state; }
const WindowState& WindowAccess::State(const Window& window) { return *window.m_state; }

void WindowAccess::SetKeyFlag(Window& window, bool key) {
  std::lock_guard lock(window.m_state->mutex);
  window.m_state->key = key;
}

// Closes in a fixed order: mark closed, notify, hide, hand on the key state, detach the views,
// dispose of the native window, leave the context. Without notify it posts nothing and picks no
// new key window.
void WindowAccess::Teardown(Window& window, bool notify) {
  // Keeps the window alive to the end, since a callback or RemoveWindow may drop the last other
  // reference.
  auto self = window.shared_from_this();
  auto& st = *window.m_state;
  {
    std::lock_guard lock(st.mutex);
    if (st.closed) return;
    // Set before the callbacks, so a Close made from an observer returns at once instead of
    // starting over.
    st.closed = true;
  }
  auto* ctx = Context::Current();
  if (notify) NotificationCenter::Default().Post(&window, Notification::WindowWillClose);
  bool wasVisible;
  {
    std::lock_guard lock(st.mutex);
    wasVisible = st.visible;
    st.visible = false;
  }
  if (ctx && window.IsKeyWindow()) {
    if (notify) {
      ctx->PickNewKey(&window);
    } else {
      SetKeyFlag(window, false);
    }
  }
  if (auto view = window.ContentView()) view->SetWindowRecursive(nullptr);
  if (!ctx) return;
  auto& backend = ctx->GetBackend();
  if (wasVisible && st.native) backend.ApplyVisible(window, false);
  if (st.native) backend.DisposeNative(std::move(st.native));
  backend.Forget(window.Id());
  ctx->RemoveWindow(&window);
  // The desktop asks about quitting once the close is over, from the event loop, not from inside the close.
  if (notify && ctx->delegate && !ctx->lastWindowCheckPosted) {
    bool anyOpen = false;
    for (const auto& w : ctx->Windows()) anyOpen = anyOpen || !w->IsClosed();
    if (!anyOpen) {
      ctx->lastWindowCheckPosted = true;
      ctx->Post(Event::Make(EventType::AppLastWindowClosed));
    }
  }
}

void WindowAccess::UserCloseRequest(Window& window) {
  // The delegate may drop the last other reference while it is being asked.
  auto self = window.shared_from_this();
  WindowDelegate* d = window.Delegate();
  const bool accept = d ? d->ShouldClose() : true;
  // The delegate may have closed (or destroyed) the window itself.
  if (accept && !window.IsClosed()) window.Close();
}

void WindowAccess::SetMiniaturizedZoomed(Window& window, bool miniaturized, bool zoomed) {
  auto self = window.shared_from_this();
  auto& st = *window.m_state;
  bool was;
  {
    std::lock_guard lock(st.mutex);
    was = st.miniaturized;
    if (was && !miniaturized) st.needsRepaint = true;
    st.miniaturized = miniaturized;
    st.zoomed = zoomed;
  }
  // A change of zoomed alone calls no delegate method. The call comes after unlocking, so the
  // delegate can use the window's getters.
  if (was == miniaturized || window.IsClosed()) return;
  if (auto* d = window.Delegate()) miniaturized ? d->DidMiniaturize() : d->DidDeminiaturize();
}

void WindowAccess::NotePresent(Window& window) {
  auto& st = *window.m_state;
  {
    std::lock_guard lock(st.presentMutex);
    // Counted under the mutex so a waiter can't check the old count and then miss the wake-up.
    ++st.presentCount;
  }
  st.presentCv.notify_all();
}

uint64_t WindowAccess::PresentCount(Window& window) {
  auto& st = *window.m_state;
  std::lock_guard lock(st.presentMutex);
  return st.presentCount;
}

// Compares counts rather than waiting for a signal: with above at 5 it returns true once the sixth
// present is counted, even if that came before the wait began. False means the time ran out.
bool WindowAccess::WaitForPresentCount(Window& window, uint64_t above, int timeoutMs) {
  auto& st = *window.m_state;
  std::unique_lock lock(st.presentMutex);
  return st.presentCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return st.presentCount > above; });
}

}  // namespace detail

}  // namespace standin::ui
