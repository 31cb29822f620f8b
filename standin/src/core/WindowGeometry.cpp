// Window geometry: frames, content sizes, decorations, screens, style mask, limits, user resizes and moves, and
// full screen. All frames are desktop coordinates; the backends mirror them on the window system.
#include <algorithm>
#include <cmath>

#include "core/Context.h"
#include "core/GeometryOps.h"
#include "core/MainThread.h"
#include "core/SizeConstraints.h"
#include "core/WindowState.h"
#include "standin/ui/Screen.h"
#include "standin/ui/View.h"
#include "standin/ui/Window.h"
#include "standin/ui/WindowDelegate.h"

namespace standin::ui {

using detail::Context;
using detail::MainThread;
using detail::WindowAccess;

// The lock is needed because any thread may ask, and a Rect read while the main thread stores a
// new one could mix the two.
Rect Window::Frame() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->frame;
}

// The content rect is not stored but derived, with frame and decorations read under one lock so
// that both belong to the same change.
Rect Window::ContentRect() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->deco.Shrink(m_state->frame);
}

// Negative sizes become zero, but the window's limits and the delegate's WillResize play no part
// here; those belong to UserResize.
void Window::SetFrame(Rect frame, bool /*display*/) {
  if (!MainThread::Require("Window::SetFrame") || IsClosed()) return;
  frame.size.width = std::max(0.0, frame.size.width);
  frame.size.height = std::max(0.0, frame.size.height);
  detail::Insets deco;
  {
    // The decorations are copied and the lock released first, because SetGeometry takes the same
    // mutex, which is not recursive.
    std::lock_guard lock(m_state->mutex);
    deco = m_state->deco;
  }
  WindowAccess::SetGeometry(*this, frame, deco, detail::ChangeSource::Program);
}

void Window::SetFrameTopLeftPoint(Point topLeft) {
  if (!MainThread::Require("Window::SetFrameTopLeftPoint")) return;
  Rect f = Frame();
  // The origin is the lower-left corner and y grows upward, so the height is subtracted: a top at
  // 800 with a height of 300 puts the origin at 500.
  f.origin = {topLeft.x, topLeft.y - f.size.height};
  SetFrame(f, true);
}

// Resizes around a fixed top-left content corner. Content at y 200 with height 300 has its top at
// 500; a new height of 400 moves the origin down to 100.
void Window::SetContentSize(Size size) {
  if (!MainThread::Require("Window::SetContentSize") || IsClosed()) return;
  size.width = std::max(0.0, size.width);
  size.height = std::max(0.0, size.height);
  detail::Insets deco;
  Rect content;
  {
    std::lock_guard lock(m_state->mutex);
    deco = m_state->deco;
    content = deco.Shrink(m_state->frame);
  }
  const double top = content.origin.y + content.size.height;
  const Rect next{{content.origin.x, top - size.height}, size};
  WindowAccess::SetGeometry(*this, deco.Grow(next), deco, detail::ChangeSource::Program);
}

// A window that overlaps no screen is centered on the main one, and without any screen it stays
// put. Rounding down keeps the offset whole: 1440 less 801 leaves 639, so the offset is 319.
void Window::Center() {
  if (!MainThread::Require("Window::Center")) return;
  auto screen = GetScreen();
  if (!screen) screen = Screen::Main();
  if (!screen) return;
  const Rect vf = screen->VisibleFrame();
  Rect f = Frame();
  f.origin = {vf.origin.x + std::floor((vf.size.width - f.size.width) / 2),
              vf.origin.y + std::floor((vf.size.height - f.size.height) / 2)};
  SetFrame(f, true);
}

Rect Window::ContentRectForFrameRect(Rect frame) const {
  std::lock_guard lock(m_state->mutex);
  return m_state->deco.Shrink(frame);
}

Rect Window::FrameRectForContentRect(Rect content) const {
  std::lock_guard lock(m_state->mutex);
  return m_state->deco.Grow(content);
}

// The rect is relative to the frame's lower-left corner, not to the content's, so decorations do
// not enter the sum.
Rect Window::ConvertRectToScreen(Rect rect) const {
  const Rect f = Frame();
  return {{rect.origin.x + f.origin.x, rect.origin.y + f.origin.y}, rect.size};
}

// Picks the screen that shares the largest area with the frame. The strict comparison gives a tie
// to the earlier screen and leaves the result null when no overlap has an area.
std::shared_ptr<Screen> Window::GetScreen() const {
  auto ctx = Context::Acquire();
  if (!ctx) return nullptr;
  const Rect f = Frame();
  std::shared_ptr<Screen> best;
  double bestArea = 0;
  for (const auto& s : ctx->Screens()) {
    const double a = detail::Area(detail::Intersection(f, s->Frame()));
    if (a > bestArea) {
      bestArea = a;
      best = s;
    }
  }
  return best;
}

uint64_t Window::GetStyleMask() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->style;
}

// The frame keeps its size and the content takes up the difference: when decorations 28 high go
// away, a frame 400 high stays so and its content grows from 372 to 400.
void Window::SetStyleMask(uint64_t mask) {
  if (!MainThread::Require("Window::SetStyleMask") || IsClosed()) return;
  auto* ctx = Context::Current();
  Rect frame;
  {
    std::lock_guard lock(m_state->mutex);
    // The caller cannot change the full-screen bit, which ToggleFullScreen sets and clears; it is
    // carried over from the current style.
    mask = (mask & ~StyleMask::FullScreen) | (m_state->style & StyleMask::FullScreen);
    if (mask == m_state->style) return;
    // Stored before the backend is called, since ApplyStyle is handed only the window and has to
    // find the new mask in its state.
    m_state->style = mask;
    frame = m_state->frame;
  }
  ctx->GetBackend().ApplyStyle(*this);
  const detail::Insets deco = ctx->GetBackend().Decorations(*this, mask);
  WindowAccess::SetGeometry(*this, frame, deco, detail::ChangeSource::Program);
}

// Defines a setter and getter over one field of WindowLimits. The setter stores the size as given
// and leaves the stored frame alone; UserResize reads the limits at the next drag. The inner block
// ends the lock before the backend is called, which may need the state itself.
#define STANDIN_WINDOW_LIMIT(Setter, Getter, field)                 \
  void Window::Setter(Size size) {                                  \
    if (!MainThread::Require("Window::" #Setter)) return;           \
    {                                                               \
      std::lock_guard lock(m_state->mutex);                         \
      m_state->limits.field = size;                                 \
    }                                                               \
    if (auto* ctx = Context::Current()) ctx->GetBackend().ApplyLimits(*this); \
  }                                                                 \
  Size Window::Getter() const {                                     \
    std::lock_guard lock(m_state->mutex);                           \
    return m_state->limits.field;                                   \
  }
STANDIN_WINDOW_LIMIT(SetContentMinSize, ContentMinSize, contentMin)
STANDIN_WINDOW_LIMIT(SetContentMaxSize, ContentMaxSize, contentMax)
STANDIN_WINDOW_LIMIT(SetContentAspectRatio, ContentAspectRatio, contentAspect)
STANDIN_WINDOW_LIMIT(SetMinSize, MinSize, frameMin)
STANDIN_WINDOW_LIMIT(SetMaxSize, MaxSize, frameMax)
STANDIN_WINDOW_LIMIT(SetAspectRatio, AspectRatio, frameAspect)
#undef STANDIN_WINDOW_LIMIT

void Window::ToggleFullScreen() {
  if (!MainThread::Require("Window::ToggleFullScreen") || IsClosed()) return;
  auto* ctx = Context::Current();
  auto& backend = ctx->GetBackend();
  auto& st = *m_state;
  // The flag flips within this call, not when the transition ends, so a second call at once
  // reverses the first.
  const bool entering = !st.fullScreen;
  Rect target;
  uint64_t style;
  if (entering) {
    auto screen = GetScreen();
    if (!screen) screen = Screen::Main();
    // Nothing has been written yet, so giving up here leaves the window as it was.
    if (!screen) return;
    target = screen->Frame();
    // Must be saved before SetGeometry overwrites the frame, as leaving full screen has no other
    // record of where to return.
    st.frameBeforeFullScreen = Frame();
  } else {
    target = st.frameBeforeFullScreen;
  }
  st.fullScreen = entering;
  {
    std::lock_guard lock(st.mutex);
    st.style = entering ? (st.style | StyleMask::FullScreen) : (st.style & ~StyleMask::FullScreen);
    style = st.style;
  }
  backend.ApplyFullScreen(*this, entering);
  // Entering, the window system resizes the window itself; leaving, the old frame is put back explicitly.
  WindowAccess::SetGeometry(*this, target, backend.Decorations(*this, style),
                            entering ? detail::ChangeSource::User : detail::ChangeSource::Program);
  // The full-screen callbacks are not made here; the posted event carries the direction in its
  // flag.
  auto e = Event::Make(EventType::WindowFullScreenDone, shared_from_this());
  e->flag = entering;
  ctx->Post(std::move(e));
}

namespace detail {

namespace {

// Visits a view before its subviews, depth first. The callback is a plain function pointer, so a
// lambda passed here cannot capture.
void ForEachView(const std::shared_ptr<View>& view, void (*fn)(View&)) {
  if (!view) return;
  fn(*view);
  for (const auto& sub : view->Subviews()) ForEachView(sub, fn);
}

// How far the visible frame of the window's screen reaches below this height; no limit off every screen.
double RoomBelow(const Window& window, double y) {
  auto screen = window.GetScreen();
  if (!screen) return kNoSizeLimit;
  const double room = y - screen->VisibleFrame().origin.y;
  // With the visible bottom at 40, a height of 700 leaves 660. A height of 30 would leave -10,
  // which is no usable limit, so the room counts as unlimited.
  return room > 0 ? room : kNoSizeLimit;
}

}  // namespace

// The model is updated first, then the window system, the content view and last the delegate, so a
// callback that asks for the geometry gets the new one.
void WindowAccess::SetGeometry(Window& window, Rect frame, Insets deco, ChangeSource source) {
  // Keeps the window alive to the end, even if a delegate callback drops its last other owner.
  auto self = window.shared_from_this();
  auto& st = State(window);
  Rect oldFrame;
  Rect oldContent;
  std::shared_ptr<View> view;
  {
    std::lock_guard lock(st.mutex);
    oldFrame = st.frame;
    oldContent = st.deco.Shrink(oldFrame);
    st.frame = frame;
    st.deco = deco;
    view = st.contentView;
  }
  const Rect content = deco.Shrink(frame);
  auto* ctx = Context::Current();
  if (source == ChangeSource::Program && ctx) ctx->GetBackend().ApplyFrame(window);
  // The content is compared too, because new decorations can resize it inside an unchanged frame,
  // as after SetStyleMask.
  const bool resized = !Same(frame.size, oldFrame.size) || !Same(content.size, oldContent.size);
  const bool moved = !Same(frame.origin, oldFrame.origin);
  if (view && !Same(view->Frame().size, content.size)) view->SetFrame({{0, 0}, content.size});
  if (resized) st.needsRepaint = true;
  if (resized) {
    if (auto* d = window.Delegate()) d->DidResize();
  }
  // DidResize may have closed the window or replaced its delegate, so both are asked for again.
  if (moved && !window.IsClosed()) {
    if (auto* d = window.Delegate()) d->DidMove();
  }
}

// Unlike SetStyleMask, this keeps the content and lets the frame grow: content 300 high that gains
// a 28 high title bar gets a frame of 328. Equal decorations return early, without any
// notification.
void WindowAccess::SetDecorations(Window& window, Insets deco) {
  Rect content;
  {
    auto& st = State(window);
    std::lock_guard lock(st.mutex);
    if (st.deco == deco) return;
    content = st.deco.Shrink(st.frame);
  }
  SetGeometry(window, deco.Grow(content), deco, ChangeSource::User);
}

void WindowAccess::UserResize(Window& window, Size contentSize, bool held) {
  auto self = window.shared_from_this();
  auto& st = State(window);
  Insets deco;
  Rect content;
  WindowLimits limits;
  {
    std::lock_guard lock(st.mutex);
    deco = st.deco;
    content = deco.Shrink(st.frame);
    limits = st.limits;
  }
  const Size decoSize = deco.Total();
  Size frameSize{contentSize.width + decoSize.width, contentSize.height + decoSize.height};
  // The delegate deals in frame sizes, so decorations are added before the call and taken off
  // after it: content 400 high with 28 of decoration is offered as 428, and an answer of 328 means
  // content of 300. It is asked for a held size as well, but its answer then goes unused.
  if (auto* d = window.Delegate()) frameSize = d->WillResize(frameSize);
  // WillResize is the program's code and may have closed the window.
  if (window.IsClosed()) return;
  // The drag keeps the top-left corner.
  const double top = content.origin.y + content.size.height;
  Size taken = contentSize;
  if (!held) {
    const Size wanted{frameSize.width - decoSize.width, frameSize.height - decoSize.height};
    // The content's room: below its top, less the bottom decoration.
    taken = SizeConstraints(limits, decoSize).Constrain(wanted, RoomBelow(window, top - deco.bottom));
  }
  // A size the window system did not show yet is pushed back to it; one it holds is the window's size.
  const Rect next{{content.origin.x, top - taken.height}, taken};
  SetGeometry(window, deco.Grow(next), deco, Same(taken, contentSize) ? ChangeSource::User : ChangeSource::Program);
  // Each call counts as a finished drag, so the views hear of its end even when the size did not
  // change, and after the delegate's DidResize.
  ForEachView(window.ContentView(), [](View& v) { v.ViewDidEndLiveResize(); });
}

// Takes the origin of the content, not of the frame; the size comes from the model, so a move does
// not count as a resize.
void WindowAccess::UserMove(Window& window, Point contentOrigin) {
  auto& st = State(window);
  Insets deco;
  Size size;
  {
    std::lock_guard lock(st.mutex);
    deco = st.deco;
    size = deco.Shrink(st.frame).size;
  }
  SetGeometry(window, deco.Grow({contentOrigin, size}), deco, ChangeSource::User);
}

void WindowAccess::FullScreenTransitionDone(Window& window, bool entered) {
  auto self = window.shared_from_this();
  // If the window enters and leaves before either event is handled, the flag is already false: the
  // first event is dropped and only DidExitFullScreen is called.
  if (State(window).fullScreen != entered) return;  // toggled back before the news arrived
  if (auto* d = window.Delegate()) entered ? d->DidEnterFullScreen() : d->DidExitFullScreen();
}

}  // namespace detail

}  // namespace standin::ui
