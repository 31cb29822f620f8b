// The SDL2 backend on a real X server (a private Xvfb): a window opens where the desktop coordinates say, shows
// the frame its layers present, and takes events from SDL's queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "standin/sys.h"
#include "support/UiTestSupport.h"
#include "support/XvfbDisplay.h"

#if STANDIN_HAVE_SDL2
#include <SDL.h>

#include "backend/sdl2/SdlNativeWindow.h"
#include "core/Context.h"
#include "core/WindowState.h"

namespace {

using namespace uitest;
using Rgb = std::array<uint8_t, 3>;

// Puts the variables back as they were when the test ends, so later tests in the process see no dead display.
class EnvironmentGuard {
 public:
  EnvironmentGuard(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      m_saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvironmentGuard() {
    for (const auto& [n, v] : m_saved) v ? setenv(n, v->c_str(), 1) : unsetenv(n);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

// A private X server with the environment pointing at it; the environment is put back at the end.
class UiSdl2Xvfb : public ::testing::Test {
 protected:
  // False (with the reason in m_error) when Xvfb cannot start here.
  bool StartDisplay(int width, int height) {
    if (!x.Start(width, height, &m_error)) return false;
    setenv("DISPLAY", x.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    standin::headless::Reset();
    return true;
  }
  std::string SkipReason() const { return "Xvfb cannot start here, so the SDL2 backend is not tested: " + m_error; }

  EnvironmentGuard env{"DISPLAY", "SDL_VIDEODRIVER", "STANDIN_BACKEND"};
  XvfbDisplay x;
  std::string m_error;
};

TEST_F(UiSdl2Xvfb, AWindowShowsItsLayersOnTheDisplay) {
  if (!StartDisplay(640, 480)) GTEST_SKIP() << SkipReason();
  std::string error;
  auto* app = ui::Application::CreateShared(standin::Backend::SDL2);
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(standin::ActiveBackend(), standin::Backend::SDL2) << "SDL could not open " << x.Name();
  const auto screens = ui::Screen::Screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_DOUBLE_EQ(screens[0]->Frame().size.width, 640);
  EXPECT_DOUBLE_EQ(screens[0]->Frame().size.height, 480);

  // Content at (40, 60) from the screen's top-left, 64 × 48: bottom-up, its origin is 480 − 60 − 48 up.
  auto w = ui::Window::Create<RecordingWindow>({{40, 372}, {64, 48}}, kStandardStyle, ui::Backing::Buffered, false);
  ASSERT_TRUE(w);
  RecordingDelegate d;
  w->SetDelegate(&d);
  w->SetTitle("standin");
  w->MakeKeyAndOrderFront();
  auto full = AddLayerView(*w, {{0, 0}, {64, 48}});
  auto corner = AddLayerView(*w, {{0, 0}, {16, 16}});
  auto strip = AddLayerView(*w, {{48, 40}, {16, 8}});
  ASSERT_TRUE(full->PresentColour({1, 0, 0, 1}));
  ASSERT_TRUE(corner->PresentColour({0, 1, 0, 1}));
  ASSERT_TRUE(strip->PresentColour({0, 0, 1, 1}));

  auto pump = [&] {
    while (auto e = app->NextEvent()) app->SendEvent(*e);
    app->UpdateWindows();
  };
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, black{0, 0, 0};
  XvfbDisplay::Screenshot shot;
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    pump();
    ASSERT_TRUE(x.Capture(&shot, &error)) << error;
    shown = shot.At(40 + 20, 60 + 10) == red && shot.At(40, 60 + 47) == green && shot.At(40 + 63, 60) == blue;
    if (!shown) SDL_Delay(20);
  }
  ASSERT_TRUE(shown) << "the window's pixels never showed the frame";
  EXPECT_EQ(shot.At(40 + 15, 60 + 32), green);
  EXPECT_EQ(shot.At(40 + 16, 60 + 32), red);
  EXPECT_EQ(shot.At(40 + 47, 60 + 7), red);
  EXPECT_EQ(shot.At(39, 60), black) << "left of the window";
  EXPECT_EQ(shot.At(40, 59), black) << "above it";
  // The window system's echoes of where the window already is changed nothing.
  EXPECT_DOUBLE_EQ(w->ContentRect().origin.x, 40);
  EXPECT_DOUBLE_EQ(w->ContentRect().origin.y, 372);

  // A click from SDL's queue reaches the window, bottom-up.
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = standin::ui::detail::WindowAccess::Native<standin::ui::detail::SdlNativeWindow>(*w)->id;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 5;
  click.button.y = 7;
  ASSERT_EQ(SDL_PushEvent(&click), 1);
  pump();
  ASSERT_FALSE(w->events.empty());
  EXPECT_EQ(w->events.back().type, ui::EventType::LeftMouseDown);
  EXPECT_DOUBLE_EQ(w->events.back().locationInWindow.y, 48 - 7 - 1);

  // Moving the window programmatically moves it on the display.
  w->SetFrameTopLeftPoint({200, 480 - 100});
  ASSERT_TRUE(full->PresentColour({0, 1, 0, 1}));
  shown = false;
  while (!shown && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(5)) {
    pump();
    ASSERT_TRUE(x.Capture(&shot, &error)) << error;
    shown = shot.At(200 + 30, 100 + 20) == green;
    if (!shown) SDL_Delay(20);
  }
  EXPECT_TRUE(shown) << "the moved window never showed";
  // The pasteboard reaches the X clipboard at the next pass, and the clipboard's echo leaves it alone.
  standin::sys::Pasteboard::General().DeclareStringType();
  standin::sys::Pasteboard::General().SetString("seat 4");
  pump();
  char* clip = SDL_GetClipboardText();
  EXPECT_STREQ(clip, "seat 4");
  SDL_free(clip);
  pump();
  EXPECT_EQ(standin::sys::Pasteboard::General().String(), "seat 4");

  w->Close();
  ui::Application::DestroyShared();

  // The choice at run time: a reachable display means SDL2, unless the environment asks for headless.
  unsetenv("STANDIN_BACKEND");
  ASSERT_NE(ui::Application::CreateShared(), nullptr);
  EXPECT_EQ(standin::ActiveBackend(), standin::Backend::SDL2);
  ui::Application::DestroyShared();
  setenv("STANDIN_BACKEND", "headless", 1);
  ASSERT_NE(ui::Application::CreateShared(), nullptr);
  EXPECT_EQ(standin::ActiveBackend(), standin::Backend::Headless);
  ui::Application::DestroyShared();
}

// A frame smaller than the window (a resize the content has not caught up with) leaves no black: the uncovered
// part shows the frame's edge drawn on, each row's last pixel to the right and the last row below.
TEST_F(UiSdl2Xvfb, APartOfTheWindowNoFrameCoversShowsTheContentsEdge) {
  if (!StartDisplay(320, 240)) GTEST_SKIP() << SkipReason();
  std::string error;
  auto* app = ui::Application::CreateShared(standin::Backend::SDL2);
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(standin::ActiveBackend(), standin::Backend::SDL2);
  // Content 64 x 48 at (40, 60) from the top-left; the frame covers its top-left 32 x 24.
  auto w = ui::Window::Create<RecordingWindow>({{40, 240 - 60 - 48}, {64, 48}}, kStandardStyle, ui::Backing::Buffered,
                                               false);
  ASSERT_TRUE(w);
  w->MakeKeyAndOrderFront();
  standin::ui::detail::ComposedFrame frame;
  frame.width = 32;
  frame.height = 24;
  frame.bgra.resize(32 * 24 * 4);
  for (int y = 0; y < 24; ++y) {
    for (int px = 0; px < 32; ++px) {
      // Red inside, a blue right column and a green bottom row (blue and green meet at the corner: green).
      const Rgb c = y == 23 ? Rgb{0, 255, 0} : px == 31 ? Rgb{0, 0, 255} : Rgb{255, 0, 0};
      uint8_t* p = &frame.bgra[(static_cast<size_t>(y) * 32 + px) * 4];
      p[0] = c[2];
      p[1] = c[1];
      p[2] = c[0];
      p[3] = 255;
    }
  }
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  XvfbDisplay::Screenshot shot;
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    while (auto e = app->NextEvent()) app->SendEvent(*e);
    standin::ui::detail::Context::Current()->GetBackend().Present(*w, frame);
    ASSERT_TRUE(x.Capture(&shot, &error)) << error;
    shown = shot.At(40 + 10, 60 + 10) == red;
    if (!shown) SDL_Delay(20);
  }
  ASSERT_TRUE(shown) << "the frame never showed";
  for (int y = 0; y < 23; ++y) {
    EXPECT_EQ(shot.At(40 + 31, 60 + y), blue) << "row " << y;
    EXPECT_EQ(shot.At(40 + 63, 60 + y), blue) << "row " << y << ", the right edge drawn on";
  }
  for (int y = 23; y < 48; ++y) {
    EXPECT_EQ(shot.At(40 + 5, 60 + y), green) << "row " << y << ", the bottom edge drawn on";
    EXPECT_EQ(shot.At(40 + 63, 60 + y), green) << "row " << y << ", the corner";
  }
  w->Close();
  ui::Application::DestroyShared();
}

// The wait of a resting main loop on SDL2: it ends at once for a wake from another thread (also one that came
// before the wait) and for an event that reaches SDL's queue, which NextEvent then delivers. The wait's own bound
// is far longer than the test's guard, so a wait that missed its cause would fail the test.
TEST_F(UiSdl2Xvfb, TheEventWaitEndsForAWakeAndForAQueuedEvent) {
  if (!StartDisplay(320, 240)) GTEST_SKIP() << SkipReason();
  auto* app = ui::Application::CreateShared(standin::Backend::SDL2);
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(standin::ActiveBackend(), standin::Backend::SDL2);
  auto w = ui::Window::Create<RecordingWindow>({{40, 100}, {64, 48}}, kStandardStyle, ui::Backing::Buffered, false);
  ASSERT_TRUE(w);
  w->MakeKeyAndOrderFront();
  auto drain = [&] {
    while (auto e = app->NextEvent()) app->SendEvent(*e);
  };
  drain();
  constexpr int kLongWaitMs = 120 * 1000;
  using Clock = std::chrono::steady_clock;
  const auto guard = std::chrono::seconds(30);

  ui::Application::WakeEventWait();
  auto t0 = Clock::now();
  app->WaitForEvents(kLongWaitMs);
  EXPECT_LT(Clock::now() - t0, guard) << "a wake before the wait ends it";
  drain();

  std::thread waker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ui::Application::WakeEventWait();
  });
  t0 = Clock::now();
  app->WaitForEvents(kLongWaitMs);
  EXPECT_LT(Clock::now() - t0, guard) << "a wake from another thread ends the wait";
  waker.join();
  drain();

  const uint32_t id = standin::ui::detail::WindowAccess::Native<standin::ui::detail::SdlNativeWindow>(*w)->id;
  w->events.clear();
  std::thread sender([id] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = id;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 5;
    click.button.y = 7;
    SDL_PushEvent(&click);
  });
  // The window system's own events (the window being mapped) may end a wait first: waits until the click came.
  t0 = Clock::now();
  while (w->events.empty() && Clock::now() - t0 < guard) {
    app->WaitForEvents(kLongWaitMs);
    drain();
  }
  sender.join();
  ASSERT_FALSE(w->events.empty()) << "an event in SDL's queue ends the wait and is delivered";
  EXPECT_EQ(w->events.back().type, ui::EventType::LeftMouseDown);
  w->Close();
  ui::Application::DestroyShared();
}

}  // namespace
#endif
