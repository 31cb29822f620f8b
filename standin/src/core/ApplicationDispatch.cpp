// Application::SendEvent: where an event goes. Input goes to menus' key equivalents and then to its window's input
// methods; window kinds to the window's model and delegate; application kinds to the application's delegate.
// The window and its content view are held while their methods run, since any of them may close the window.
#include <cctype>

#include "core/Context.h"
#include "core/GeometryOps.h"
#include "core/MainThread.h"
#include "core/WindowState.h"
#include "standin/ui/AppleEvents.h"
#include "standin/ui/Application.h"
#include "standin/ui/View.h"
#include "standin/ui/Window.h"
#include "standin/ui/WindowDelegate.h"

namespace standin::ui {

using detail::Context;
using detail::WindowAccess;

namespace {

// Characters beyond ASCII pass unchanged, since std::tolower is defined only for unsigned char
// values and EOF.
char16_t LowerAscii(char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::tolower(c)) : c; }

// Matches one key with its exact modifiers. An uppercase equivalent implies Shift: "Q" with
// Command needs Command and Shift together, and then either "q" or "Q" from the event will do.
bool KeyEquivalentMatches(const MenuItem& item, const Event& e) {
  if (item.keyEquivalent.size() != 1 || (item.hidden && !item.allowsKeyEquivalentWhenHidden)) return false;
  const std::u16string& chars = e.charactersIgnoringModifiers.empty() ? e.characters : e.charactersIgnoringModifiers;
  if (chars.size() != 1) return false;
  const auto key = static_cast<unsigned char>(item.keyEquivalent[0]);
  uint64_t required = item.modifierMask & ModifierFlags::KeyEquivalentMask;
  if (std::isupper(key)) required |= ModifierFlags::Shift;
  return LowerAscii(chars[0]) == static_cast<char16_t>(std::tolower(key)) &&
         (e.modifierFlags & ModifierFlags::KeyEquivalentMask) == required;
}

// Searches depth first in menu order, an item before its own submenu, and the first match wins.
// The depth limit also ends the search if a submenu leads back to its parent. The result belongs
// to the menu and is valid only as long as the menu is.
const MenuItem* FindKeyEquivalent(const Menu* menu, const Event& e, int depth = 0) {
  if (!menu || depth > 16) return nullptr;
  for (int i = 0; i < menu->ItemCount(); ++i) {
    const MenuItem* item = menu->ItemAt(i);
    if (KeyEquivalentMatches(*item, e)) return item;
    if (const MenuItem* sub = FindKeyEquivalent(item->submenu.get(), e, depth + 1)) return sub;
  }
  return nullptr;
}

// Only the standard actions have a performer here; an item with another action leaves the key to the window.
bool PerformKeyEquivalent(Application& app, Context& ctx, const Event& e) {
  const MenuItem* item = FindKeyEquivalent(ctx.mainMenu.get(), e);
  if (!item) return false;
  if (item->action == "terminate:") {
    // Returns when the delegate cancels; the key still counts as used and does not reach the
    // window.
    app.Terminate();
    return true;
  }
  if (item->action == "toggleFullScreen:") {
    auto target = e.windowRef.lock();
    if (!target) target = ctx.Key();
    if (target) target->ToggleFullScreen();
    return true;
  }
  return false;
}

// The point is in the coordinates of the view's parent and is moved into the view's own before its
// children are asked: with a frame at (10, 20), the point (15, 50) becomes (5, 30). A child is
// never hit outside its parent's frame.
std::shared_ptr<View> HitTest(const std::shared_ptr<View>& view, Point p) {
  if (!view) return nullptr;
  const Rect f = view->Frame();
  if (!detail::Contains(f, p)) return nullptr;
  const Point local{p.x - f.origin.x, p.y - f.origin.y};
  const auto subs = view->Subviews();
  // Goes backwards, so where siblings overlap the later one gets the hit.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (auto hit = HitTest(*it, local)) return hit;
  }
  return view;
}

// A click in a window that is not key makes it key; the click itself goes on only when the view under it
// accepts the first mouse.
bool ActivateForClick(const std::shared_ptr<Window>& w, const Event& e) {
  // A window that is already key, or can never be, takes the click directly.
  if (w->IsKeyWindow() || !w->CanBecomeKeyWindow()) return true;
  w->MakeKeyAndOrderFront();
  // Read after the activation, which may have changed the content view. If no view lies under the
  // point, the click is dropped.
  auto hit = HitTest(w->ContentView(), e.locationInWindow);
  return hit && hit->AcceptsFirstMouse(&e);
}

void DispatchInput(Application& app, Context& ctx, const Event& e) {
  // The event holds only a weak reference, so input for a window that has since gone or closed is
  // dropped here.
  auto w = e.windowRef.lock();
  if (!w || w->IsClosed()) return;
  auto content = w->ContentView();  // held while the window's methods run
  switch (e.type) {
    case EventType::LeftMouseDown:
      if (ActivateForClick(w, e)) w->MouseDown(e);
      break;
    case EventType::RightMouseDown:
      if (ActivateForClick(w, e)) w->RightMouseDown(e);
      break;
    case EventType::OtherMouseDown:
      if (ActivateForClick(w, e)) w->OtherMouseDown(e);
      break;
    case EventType::LeftMouseUp: w->MouseUp(e); break;
    case EventType::RightMouseUp: w->RightMouseUp(e); break;
    case EventType::OtherMouseUp: w->OtherMouseUp(e); break;
    case EventType::MouseMoved:
      if (w->AcceptsMouseMovedEvents()) w->MouseMoved(e);
      break;
    case EventType::LeftMouseDragged: w->MouseDragged(e); break;
    case EventType::RightMouseDragged: w->RightMouseDragged(e); break;
    case EventType::OtherMouseDragged: w->OtherMouseDragged(e); break;
    case EventType::ScrollWheel: w->ScrollWheel(e); break;
    case EventType::KeyDown:
      // Only the press is offered to the menus; the matching KeyUp goes to the window even when a
      // menu item used the KeyDown.
      if (!PerformKeyEquivalent(app, ctx, e)) w->KeyDown(e);
      break;
    case EventType::KeyUp: w->KeyUp(e); break;
    default: break;
  }
}

void DispatchWindowKind(Context& ctx, const Event& e) {
  auto w = e.windowRef.lock();
  if (!w || w->IsClosed()) return;
  auto content = w->ContentView();
  switch (e.type) {
    case EventType::WindowCloseRequest: WindowAccess::UserCloseRequest(*w); break;
    case EventType::WindowResized:
      // A size the model already has is not a change, so a report that merely echoes it does not
      // run the resize again; moves are treated alike.
      if (!detail::Same(e.size, w->ContentRect().size)) WindowAccess::UserResize(*w, e.size, e.flag);
      break;
    case EventType::WindowMoved:
      if (!detail::Same(e.point, w->ContentRect().origin)) WindowAccess::UserMove(*w, e.point);
      break;
    case EventType::WindowFocusGained:
      if (w->CanBecomeKeyWindow() && ctx.Key() != w) {
        ctx.MoveToFront(w.get());
        ctx.SetKey(w);
      }
      break;
    case EventType::WindowFocusLost:
      // Only the window that is still key may clear it. If B has already gained the focus when A's
      // loss arrives, the key stays with B.
      if (ctx.Key() == w) ctx.SetKey(nullptr);
      break;
    case EventType::WindowFullScreenDone: WindowAccess::FullScreenTransitionDone(*w, e.flag); break;
    case EventType::WindowStateChanged: WindowAccess::SetMiniaturizedZoomed(*w, e.miniaturized, e.zoomed); break;
    // Only marks the window; the next UpdateWindows does the painting.
    case EventType::WindowExposed: WindowAccess::State(*w).needsRepaint = true; break;
    default: break;
  }
}

void DispatchAppKind(Application& app, Context& ctx, const Event& e) {
  ApplicationDelegate* d = ctx.delegate;
  switch (e.type) {
    case EventType::AppScreensChanged:
      // Refreshed before the delegate is told, so that it reads the new screens.
      ctx.RefreshScreens();
      if (d) d->DidChangeScreenParameters();
      break;
    case EventType::AppActiveChanged:
      // Repeated reports of the same state stop here, so the delegate hears only real changes; the
      // new state is stored before it is called.
      if (ctx.IsActive() == e.flag) break;
      ctx.SetActive(e.flag);
      if (d) e.flag ? d->DidBecomeActive() : d->DidResignActive();
      break;
    case EventType::AppHiddenChanged:
      if (d) e.flag ? d->DidHide() : d->DidUnhide();
      break;
    case EventType::AppOpenURL: AppleEvents::DeliverGetURL(e.text); break;
    case EventType::AppTerminate: app.Terminate(); break;
    case EventType::AppLastWindowClosed: {
      // Reset before the check, so that a later close can post a new one even if this check leaves
      // the application running.
      ctx.lastWindowCheckPosted = false;
      bool anyOpen = false;
      // Counted afresh, because a window may have opened since the event was posted. Hidden and
      // minimised windows count as open.
      for (const auto& w : ctx.Windows()) anyOpen = anyOpen || !w->IsClosed();
      if (!anyOpen && d && d->ShouldTerminateAfterLastWindowClosed()) app.Terminate();
      break;
    }
    default: break;
  }
}

}  // namespace

// Sorts events by the numeric order of EventType: input kinds first, window kinds from
// WindowCloseRequest on, application kinds from AppScreensChanged on. A new kind must be declared
// inside its own range, or it reaches a dispatcher whose default case drops it.
void Application::SendEvent(const Event& event) {
  if (!detail::MainThread::Require("Application::SendEvent")) return;
  const auto kind = static_cast<uint32_t>(event.type);
  if (kind >= static_cast<uint32_t>(EventType::AppScreensChanged)) {
    DispatchAppKind(*this, *m_context, event);
  } else if (kind >= static_cast<uint32_t>(EventType::WindowCloseRequest)) {
    DispatchWindowKind(*m_context, event);
  } else {
    DispatchInput(*this, *m_context, event);
  }
}

}  // namespace standin::ui
