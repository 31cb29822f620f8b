// The main-thread rule: what other threads may call never waits for the main thread, and what they ask for is
// applied on the main thread at the next UpdateWindows.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/UiTestSupport.h"

namespace {

using namespace uitest;
using standin::ui::EventType;

class UiMainThreadRule : public HeadlessAppTest {};

// The main thread is blocked joining the workers the whole time, as it is when it joins a window's threads: any
// call that waited for it would hang the test.
TEST_F(UiMainThreadRule, AnyThreadCallsNeverWaitForTheMainThread) {
  auto w = NewWindow();
  w->MakeKeyAndOrderFront();
  auto view = AddLayerView(*w, {{0, 0}, {400, 300}});
  std::atomic<int> presented{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        (void)w->Frame();
        (void)w->ContentRect();
        (void)w->IsMiniaturized();
        (void)w->IsZoomed();
        (void)w->GetScreen();
        (void)w->FrameRectForContentRect({{0, 0}, {100, 100}});
        (void)ui::Screen::Main();
        ui::Cursor::Set(static_cast<ui::CursorKind>((t + i) % 4));
        app->RequestUserAttentionCritical();
        app->AddWindowsItem(w.get(), "Table " + std::to_string(t));
        (void)ui::Workspace::OpenURL("https://example.org/");
        standin::headless::InjectMouse(w.get(), EventType::LeftMouseDown, i, t);
        if (t == 0 && view->PresentColour({0, 0, 1, 1})) ++presented;
        auto link = standin::cv::DisplayLink::CreateWithActiveDisplays();
        link->Start();
      }
    });
  }
  for (auto& th : workers) th.join();
  EXPECT_EQ(presented.load(), 50);
  EXPECT_EQ(standin::headless::AttentionRequests(), 0) << "applied only by the main thread";
  Pump();
  EXPECT_EQ(standin::headless::AttentionRequests(), 200);
  EXPECT_EQ(app->WindowsItems().size(), 1u);
  EXPECT_EQ(w->events.size(), 200u);
  EXPECT_EQ(standin::headless::OpenedURLs().size(), 200u);
}

TEST_F(UiMainThreadRule, CursorChangesApplyAtTheNextUpdate) {
  std::thread([] { ui::Cursor::Set(ui::CursorKind::IBeam); }).join();
  EXPECT_EQ(ui::Cursor::Current(), ui::CursorKind::IBeam);
  EXPECT_EQ(standin::headless::LastCursor(), ui::CursorKind::Arrow);
  Pump();
  EXPECT_EQ(standin::headless::LastCursor(), ui::CursorKind::IBeam);
  // Several changes between updates: the last one wins.
  std::thread([] {
    ui::Cursor::Set(ui::CursorKind::Crosshair);
    ui::Cursor::Set(ui::CursorKind::OpenHand);
  }).join();
  Pump();
  EXPECT_EQ(standin::headless::LastCursor(), ui::CursorKind::OpenHand);
}

TEST_F(UiMainThreadRule, WindowsMenuEntriesFromAnyThread) {
  auto a = NewWindow();
  auto b = NewWindow();
  std::thread([&] {
    app->AddWindowsItem(a.get(), "Lobby");
    app->AddWindowsItem(b.get(), "Table");
    app->AddWindowsItem(a.get(), "Lobby (2)");
    app->RemoveWindowsItem(b.get());
  }).join();
  const auto items = app->WindowsItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].first, a.get());
  EXPECT_EQ(items[0].second, "Lobby (2)");
  a->Close();
  EXPECT_TRUE(app->WindowsItems().empty());
}

// A window the last owner drops on another thread loses its native part on the main thread.
TEST_F(UiMainThreadRule, AWindowReleasedOnAnotherThread) {
  auto w = NewWindow();
  w->MakeKeyAndOrderFront();
  std::thread([w = std::move(w)]() mutable { w.reset(); }).join();
  EXPECT_TRUE(app->Windows().empty());
  Pump();
}

#ifdef NDEBUG
// Optimised builds refuse a main-thread call made elsewhere (debug builds assert).
TEST_F(UiMainThreadRule, MainThreadCallsFromElsewhereAreRefused) {
  auto w = NewWindow();
  w->SetTitle("before");
  std::thread([&] {
    w->SetTitle("after");
    w->SetFrame({{0, 0}, {10, 10}}, true);
    EXPECT_EQ(app->NextEvent(), nullptr);
  }).join();
  EXPECT_EQ(w->Title(), "before");
  EXPECT_DOUBLE_EQ(w->Frame().size.width, 400);
}
#endif

}  // namespace
