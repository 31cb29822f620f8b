// Window order, key state, input delivery and closing on the headless backend.
#include <gtest/gtest.h>

#include "core/WindowState.h"
#include "support/UiTestSupport.h"

namespace {

using namespace uitest;
using standin::ui::EventType;
namespace mf = standin::ui::ModifierFlags;

// The fixture adds no state of its own; the name groups the tests below. Most of them act on a
// window and then call Pump, because injected input and changes from the window system take effect
// only when the event loop runs.
class UiWindowLifecycle : public HeadlessAppTest {};

// Delegate counters add up over the whole test, so each expected number is a running total and
// inserting a step changes the ones after it. Ordering calls made by the program act at once here;
// only the headless focus hook near the end needs a pump.
TEST_F(UiWindowLifecycle, KeyWindowFollowsOrderingAndNotifiesBothSides) {
  auto a = NewWindow();
  auto b = NewWindow();
  RecordingDelegate da, db;
  a->SetDelegate(&da);
  b->SetDelegate(&db);
  // Creating windows gives neither of them the key.
  EXPECT_EQ(app->KeyWindow(), nullptr);
  a->MakeKeyAndOrderFront();
  EXPECT_TRUE(a->IsVisible());
  EXPECT_EQ(app->KeyWindow(), a.get());
  EXPECT_EQ(da.becameKey, 1);
  b->MakeKeyAndOrderFront();
  EXPECT_EQ(app->KeyWindow(), b.get());
  EXPECT_EQ(da.resignedKey, 1);
  EXPECT_EQ(db.becameKey, 1);
  EXPECT_TRUE(b->IsKeyWindow());
  EXPECT_FALSE(a->IsKeyWindow());
  // The list runs from front to back, so the window ordered front last comes first.
  EXPECT_EQ(app->Windows().front(), b);
  // Ordering out the key window passes the key to the frontmost visible window.
  b->OrderOut();
  EXPECT_FALSE(b->IsVisible());
  EXPECT_EQ(app->KeyWindow(), a.get());
  // The first count came from a's own MakeKeyAndOrderFront, the second from b leaving the screen.
  EXPECT_EQ(da.becameKey, 2);
  // Ordering front without making key changes only the order.
  b->OrderFrontRegardless();
  EXPECT_EQ(app->Windows().front(), b);
  EXPECT_EQ(app->KeyWindow(), a.get());
  // The test's focus hook goes through the event pump.
  standin::headless::SetKeyWindow(b.get());
  EXPECT_EQ(app->KeyWindow(), a.get());
  Pump();
  EXPECT_EQ(app->KeyWindow(), b.get());
  // A null window takes the focus away from the whole application, so no other window inherits the
  // key as one did after OrderOut.
  standin::headless::SetKeyWindow(nullptr);
  Pump();
  EXPECT_EQ(app->KeyWindow(), nullptr);
  // b lost the key twice: once when it was ordered out and once when the focus went to null.
  EXPECT_EQ(db.resignedKey, 2);
}

// Injected mouse positions count y from the top of the window, while locationInWindow counts from
// the bottom. With a height of 100 the result is 99 - y, so an injected 0 arrives as 99 and an
// injected 99 arrives as 0.
TEST_F(UiWindowLifecycle, InputReachesTheWindowsMethods) {
  auto w = NewWindow({{0, 0}, {200, 100}});
  w->MakeKeyAndOrderFront();
  standin::headless::InjectMouse(w.get(), EventType::LeftMouseDown, 10, 0, mf::Shift);
  standin::headless::InjectMouse(w.get(), EventType::LeftMouseDragged, 300, 150);
  standin::headless::InjectMouse(w.get(), EventType::MouseMoved, 5, 5);  // not accepted yet: dropped
  standin::headless::InjectMouse(w.get(), EventType::LeftMouseUp, 10, 99);
  standin::headless::InjectScroll(w.get(), 0, 1.5, 0, 20, 30);
  standin::headless::InjectKey(w.get(), true, 36, u"\r", 0, true);
  // Pump returns the number of events it took from the queue, including the mouse move that the
  // window never sees. That is why six are handled but five recorded.
  EXPECT_EQ(Pump(), 6);
  // A fatal check, because the lines below index up to events[4].
  ASSERT_EQ(w->events.size(), 5u);
  EXPECT_EQ(w->events[0].type, EventType::LeftMouseDown);
  EXPECT_DOUBLE_EQ(w->events[0].locationInWindow.y, 99);  // top row, bottom-up
  EXPECT_EQ(w->events[0].modifierFlags, mf::Shift);
  EXPECT_EQ(w->events[1].type, EventType::LeftMouseDragged);
  EXPECT_DOUBLE_EQ(w->events[1].locationInWindow.x, 300);  // a drag reports outside the window too
  EXPECT_EQ(w->events[2].type, EventType::LeftMouseUp);
  EXPECT_DOUBLE_EQ(w->events[2].locationInWindow.y, 0);
  EXPECT_EQ(w->events[3].type, EventType::ScrollWheel);
  EXPECT_DOUBLE_EQ(w->events[3].deltaY, 1.5);
  EXPECT_EQ(w->events[4].type, EventType::KeyDown);
  EXPECT_EQ(w->events[4].keyCode, 36);
  // The last argument of InjectKey comes back as the repeat flag.
  EXPECT_TRUE(w->events[4].isARepeat);

  // Moves are delivered only after the window opts in; the same move at the same point was dropped
  // above.
  w->SetAcceptsMouseMovedEvents(true);
  standin::headless::InjectMouse(w.get(), EventType::MouseMoved, 5, 5);
  Pump();
  EXPECT_EQ(w->events.back().type, EventType::MouseMoved);
}

// Two rules are told apart here: a click on a window without the key makes it key, and that same
// click is passed on only if the view under it accepts the first mouse.
TEST_F(UiWindowLifecycle, AClickActivatesAWindowAndReachesItOnlyWhereTheViewAcceptsTheFirstMouse) {
  struct FirstMouseView : ui::View {
    using ui::View::View;
    // The event is ignored, so this view accepts a first click anywhere inside its rectangle.
    bool AcceptsFirstMouse(const ui::Event*) const override { return true; }
  };
  auto a = NewWindow({{0, 0}, {200, 100}});
  auto b = NewWindow({{300, 0}, {200, 100}});
  // The accepting view covers x from 0 to 100 of a window 200 wide. Clicks at x = 50 hit it and
  // clicks at x = 150 miss it; positions are relative to the window, so b's own origin of 300
  // plays no part.
  b->ContentView()->AddSubview(std::make_shared<FirstMouseView>(Rect{{0, 0}, {100, 100}}));
  a->MakeKeyAndOrderFront();
  // b comes to the front without the key, so a stays key and the next click on b counts as a first
  // click.
  b->OrderFrontRegardless();
  standin::headless::InjectMouse(b.get(), EventType::LeftMouseDown, 150, 10);  // outside the accepting view
  Pump();
  EXPECT_EQ(app->KeyWindow(), b.get());
  EXPECT_TRUE(b->events.empty());
  // Handing the key back to a makes the following click on b a first click again.
  a->MakeKeyAndOrderFront();
  standin::headless::InjectMouse(b.get(), EventType::LeftMouseDown, 50, 10);  // on it
  Pump();
  EXPECT_EQ(app->KeyWindow(), b.get());
  ASSERT_EQ(b->events.size(), 1u);
  standin::headless::InjectMouse(b.get(), EventType::LeftMouseDown, 150, 10);  // key already: always delivered
  Pump();
  EXPECT_EQ(b->events.size(), 2u);
}

TEST_F(UiWindowLifecycle, CloseRequestsAskTheDelegate) {
  auto w = NewWindow();
  RecordingDelegate d;
  w->SetDelegate(&d);
  int willClose = 0;
  // This counter is separate from the delegate's, so the test can tell being asked about a close
  // from actually closing.
  ui::NotificationCenter::Default().AddObserver(w.get(), ui::Notification::WindowWillClose, [&] { ++willClose; });
  d.answerShouldClose = [] { return false; };
  standin::headless::UserClose(w.get());
  Pump();
  EXPECT_EQ(d.shouldClose, 1);
  EXPECT_FALSE(w->IsClosed());
  d.answerShouldClose = [] { return true; };
  standin::headless::UserClose(w.get());
  Pump();
  EXPECT_TRUE(w->IsClosed());
  // Two requests were made, but the refused one sent no notification.
  EXPECT_EQ(willClose, 1);
  // The window leaves the application's list on closing, even though the test still holds a
  // reference to it.
  EXPECT_TRUE(app->Windows().empty());
  w->Close();  // idempotent
  EXPECT_EQ(willClose, 1);
  standin::headless::UserClose(w.get());  // a closed window takes no more events
  EXPECT_EQ(Pump(), 0);
}

// The client's close handler may destroy the window, and with it the delegate, inside the callback.
TEST_F(UiWindowLifecycle, AWindowDestroyedInsideItsOwnCloseCallback) {
  struct Owner {
    std::shared_ptr<RecordingWindow> window;
    std::unique_ptr<RecordingDelegate> delegate;
  };
  auto owner = std::make_unique<Owner>();
  owner->window = NewWindow();
  owner->delegate = std::make_unique<RecordingDelegate>();
  owner->window->SetDelegate(owner->delegate.get());
  int willClose = 0;
  ui::NotificationCenter::Default().AddObserver(owner->window.get(), ui::Notification::WindowWillClose,
                                                [&] { ++willClose; });
  // A weak pointer watches for the destruction without delaying it.
  std::weak_ptr<RecordingWindow> weak = owner->window;
  // This runs while the window is asking its delegate, and it gives up the test's only strong
  // reference. The delegate is detached but not deleted, since the lambda being run is stored
  // inside it.
  owner->delegate->answerShouldClose = [&] {
    // Tear everything down as the client does, then still answer yes.
    owner->window->SetDelegate(nullptr);
    owner->window->SetContentView(nullptr);
    // The window closes here, before the answer is given. The `true` returned afterwards must not
    // close it again, which the single willClose count checks.
    owner->window->Close();
    owner->window.reset();
    return true;
  };
  owner->window->MakeKeyAndOrderFront();
  standin::headless::UserClose(owner->window.get());
  Pump();
  // Once the pump is done, nothing may still hold the window: neither the queue nor the
  // application's list.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(willClose, 1);
  EXPECT_EQ(app->KeyWindow(), nullptr);
  EXPECT_TRUE(app->Windows().empty());
}

TEST_F(UiWindowLifecycle, ClosingTheLastWindowAsksWhetherToQuit) {
  RecordingAppDelegate ad;
  app->SetDelegate(&ad);
  auto a = NewWindow();
  auto b = NewWindow();
  a->Close();
  // b is still open, so this pass of the loop has no reason to ask.
  Pump();
  EXPECT_EQ(ad.afterLastWindow, 0);
  b->Close();
  EXPECT_EQ(ad.afterLastWindow, 0) << "asked from the event loop, not from inside the close";
  Pump();
  EXPECT_EQ(ad.afterLastWindow, 1);
  EXPECT_EQ(ad.shouldTerminate, 1);  // which asks to terminate, and the delegate cancels
}

// Letting go of the last reference is not the same as closing: the window vanishes from the
// application's state, but observers hear nothing.
TEST_F(UiWindowLifecycle, AWindowDroppedWithoutClosingDisappears) {
  int willClose = 0;
  {
    auto w = NewWindow();
    ui::NotificationCenter::Default().AddObserver(w.get(), ui::Notification::WindowWillClose, [&] { ++willClose; });
    w->MakeKeyAndOrderFront();
    // The application lists the window without keeping it alive, as the empty list after the block
    // shows.
    EXPECT_EQ(app->Windows().size(), 1u);
  }
  EXPECT_TRUE(app->Windows().empty());
  EXPECT_EQ(app->KeyWindow(), nullptr);
  EXPECT_EQ(willClose, 0);
  // The loop runs once more with the window gone, so anything still queued on its behalf has to
  // cope with that.
  Pump();
}

TEST_F(UiWindowLifecycle, MinimisedAndZoomedStatesComeFromTheWindowSystem) {
  auto w = NewWindow();
  RecordingDelegate d;
  w->SetDelegate(&d);
  w->MakeKeyAndOrderFront();
  auto view = AddLayerView(*w, {{0, 0}, {400, 300}});
  ASSERT_TRUE(view->PresentColour({1, 0, 0, 1}));
  Pump();
  // Baseline for the minimised phase: the count must stand still there and grow again after the
  // window is restored.
  const int shown = standin::headless::PresentedFrames(w.get());
  EXPECT_GT(shown, 0);
  // The composition counter is kept as well, because an unchanged number of shown frames would not
  // prove that composing stopped.
  const uint64_t composed = standin::ui::detail::WindowAccess::State(*w).composed.composition;

  // The two flags are minimised and zoomed, in that order.
  standin::headless::SetWindowState(w.get(), true, false);
  EXPECT_FALSE(w->IsMiniaturized());
  Pump();
  EXPECT_TRUE(w->IsMiniaturized());
  EXPECT_EQ(d.miniaturized, 1);
  // Minimised, the window's frames are neither composed nor shown.
  ASSERT_TRUE(view->PresentColour({0, 1, 0, 1}));
  Pump();
  EXPECT_EQ(standin::headless::PresentedFrames(w.get()), shown);
  EXPECT_EQ(standin::ui::detail::WindowAccess::State(*w).composed.composition, composed);
  standin::headless::SetWindowState(w.get(), true, false);  // no change, no news
  Pump();
  EXPECT_EQ(d.miniaturized, 1);

  // Both flags change in one event, and each must be taken over.
  standin::headless::SetWindowState(w.get(), false, true);
  Pump();
  EXPECT_FALSE(w->IsMiniaturized());
  EXPECT_TRUE(w->IsZoomed());
  EXPECT_EQ(d.deminiaturized, 1);
  // Back, it shows the frame its layer presented last.
  EXPECT_GT(standin::headless::PresentedFrames(w.get()), shown);
  const auto frame = standin::headless::LastPresentedFrame(w.get());
  ASSERT_TRUE(frame);
  // Bytes are in blue, green, red, alpha order. Full green and no red means the frame presented
  // while minimised is shown, not the red one from before.
  EXPECT_EQ(frame->bgra[1], 255);
  EXPECT_EQ(frame->bgra[2], 0);
  standin::headless::SetWindowState(w.get(), false, false);  // only the zoom changes
  Pump();
  // One of each so far; a change of zoom alone adds to neither.
  EXPECT_EQ(d.miniaturized + d.deminiaturized, 2);
  // d was declared after w and is therefore destroyed first, so the window must let go of it
  // before the scope ends.
  w->SetDelegate(nullptr);
}

TEST_F(UiWindowLifecycle, ToolTipsAndTitles) {
  auto w = NewWindow();
  // The literal is split because a hex escape takes every hex digit that follows, and the b of
  // "ble" is one.
  w->SetTitle("T\xc3\xa4" "ble");
  EXPECT_EQ(w->Title(), "T\xc3\xa4" "ble");
  // A missing tooltip reads as an empty string, both before one is set and after it is removed
  // with nullopt.
  EXPECT_EQ(standin::headless::ToolTip(w.get()), "");
  w->ContentView()->SetToolTip("Raise");
  EXPECT_EQ(standin::headless::ToolTip(w.get()), "Raise");
  w->ContentView()->SetToolTip(std::nullopt);
  EXPECT_EQ(standin::headless::ToolTip(w.get()), "");
}

}  // namespace
