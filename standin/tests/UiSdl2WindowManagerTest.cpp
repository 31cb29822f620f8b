// The SDL2 backend under a real window manager (openbox on a private Xvfb): a size the manager holds (maximised in
// one direction or both) is the window's size and every pixel of it is drawn, and the content's aspect ratio reaches
// the manager as the window's size hints.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "support/UiTestSupport.h"
#include "support/X11WindowManager.h"
#include "support/XvfbDisplay.h"

#if STANDIN_HAVE_SDL2 && STANDIN_TESTS_X11
#include <SDL.h>
#include <SDL_syswm.h>

#include "backend/sdl2/SdlNativeWindow.h"
#include "core/WindowState.h"

namespace {

using namespace uitest;
using Rgb = std::array<uint8_t, 3>;

// The variables the test sets, put back when it ends.
class DisplayVariables {
 public:
  DisplayVariables() {
    for (const char* n : {"DISPLAY", "SDL_VIDEODRIVER", "STANDIN_BACKEND"}) {
      const char* v = std::getenv(n);
      m_saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~DisplayVariables() {
    for (const auto& [n, v] : m_saved) v ? setenv(n, v->c_str(), 1) : unsetenv(n);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

unsigned long XWindowOf(ui::Window& w) {
  auto* n = standin::ui::detail::WindowAccess::Native<standin::ui::detail::SdlNativeWindow>(w);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return n && SDL_GetWindowWMInfo(n->window, &info) ? info.info.x11.window : 0;
}

class UiSdl2WindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!m_x.Start(1280, 800, &error)) GTEST_SKIP() << "Xvfb cannot start here: " << error;
    m_folder = std::filesystem::current_path() / "wm-scratch" / std::to_string(getpid());
    std::filesystem::create_directories(m_folder);
    if (!m_wm.Start(m_x.Name(), m_folder.string(), &error)) GTEST_SKIP() << "no window manager here: " << error;
    setenv("DISPLAY", m_x.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    standin::headless::Reset();
    m_app = ui::Application::CreateShared(standin::Backend::SDL2);
    ASSERT_NE(m_app, nullptr);
    ASSERT_EQ(standin::ActiveBackend(), standin::Backend::SDL2);
  }
  void TearDown() override {
    if (m_app) ui::Application::DestroyShared();
    std::filesystem::remove_all(m_folder);
  }

  void Pump() {
    while (auto e = m_app->NextEvent()) m_app->SendEvent(*e);
    m_app->UpdateWindows();
  }

  // Pumps until the condition holds; false after 10 s.
  template <class Done>
  bool PumpUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      Pump();
      if (done()) return true;
      SDL_Delay(20);
    }
    return false;
  }

  // Every row of the client area, at its left and right edges and its middle, shows the colour.
  bool ClientShows(const X11WindowManager::Geometry& g, Rgb colour) {
    XvfbDisplay::Screenshot shot;
    std::string error;
    if (!m_x.Capture(&shot, &error)) return false;
    for (int y = g.y; y < g.y + g.height; ++y) {
      for (int x : {g.x, g.x + g.width / 2, g.x + g.width - 1}) {
        if (shot.At(x, y) != colour) return false;
      }
    }
    return true;
  }

  XvfbDisplay m_x;
  X11WindowManager m_wm;
  std::filesystem::path m_folder;
  ui::Application* m_app = nullptr;
};

TEST_F(UiSdl2WindowManager, ASizeTheManagerHoldsIsDrawnWhole) {
  // Content 640 × 360 whose top-left is 100 px from the screen's top-left.
  auto w = ui::Window::Create<RecordingWindow>({{100, 340}, {640, 360}}, kStandardStyle, ui::Backing::Buffered, false);
  ASSERT_TRUE(w);
  w->SetContentMinSize({320, 180});
  w->SetContentAspectRatio({16, 9});
  auto view = AddLayerView(*w, {{0, 0}, {640, 360}});
  view->SetAutoresizingMask(ui::Autoresize::WidthSizable | ui::Autoresize::HeightSizable);
  w->MakeKeyAndOrderFront();
  const unsigned long xw = XWindowOf(*w);
  ASSERT_NE(xw, 0u);
  // The ratio reaches the window manager, within a percent either way.
  const auto aspect = m_wm.AspectHint(xw);
  ASSERT_TRUE(aspect) << "no aspect hint";
  EXPECT_LE(aspect->first, 16.0 / 9);
  EXPECT_GE(aspect->second, 16.0 / 9);
  EXPECT_GT(aspect->first, 16.0 / 9 * 0.985);
  EXPECT_LT(aspect->second, 16.0 / 9 * 1.015);
  struct Seen {
    const char* what;
    int width, height;
  };
  std::vector<Seen> sizes;

  // Shown, and so managed, first.
  std::optional<X11WindowManager::Geometry> g;
  ASSERT_TRUE(view->PresentColour({1, 1, 1, 1}));
  ASSERT_TRUE(PumpUntil([&] {
    g = m_wm.ClientGeometry(xw);
    return g && ClientShows(*g, {255, 255, 255});
  })) << "the window never showed";

  constexpr const char* kVert = "_NET_WM_STATE_MAXIMIZED_VERT";
  constexpr const char* kHorz = "_NET_WM_STATE_MAXIMIZED_HORZ";
  constexpr const char* kFull = "_NET_WM_STATE_FULLSCREEN";
  struct Step {
    const char* what;
    const char* state;
    const char* other;
    bool on;
    std::optional<Size> programSize;  // asked for by the program once the state is there
    Rgb colour;
  };
  const Step steps[] = {
      {"maximised vertically", kVert, nullptr, true, std::nullopt, {255, 0, 0}},
      {"maximised", kHorz, nullptr, true, std::nullopt, {0, 255, 0}},
      {"full screen", kFull, nullptr, true, std::nullopt, {0, 0, 255}},
      {"full screen, a size asked for", kFull, nullptr, true, Size{640, 360}, {255, 255, 0}},
      {"restored", kFull, nullptr, false, std::nullopt, {0, 255, 255}},
      {"restored from maximised", kVert, kHorz, false, std::nullopt, {255, 0, 255}},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(m_wm.SetState(xw, s.state, s.other, s.on)) << s.what;
    ASSERT_TRUE(PumpUntil([&] { return m_wm.HasState(xw, s.state) == s.on; })) << s.what;
    if (s.programSize) w->SetContentSize(*s.programSize);
    // The model takes the size the window has, whatever its ratio, and keeps it once any push-back the manager
    // refuses has had its time.
    const auto settled = [&] {
      g = m_wm.ClientGeometry(xw);
      const Size c = w->ContentRect().size;
      return g && c.width == g->width && c.height == g->height;
    };
    ASSERT_TRUE(PumpUntil(settled)) << s.what;
    for (int i = 0; i < 20; ++i) {
      Pump();
      SDL_Delay(20);
    }
    ASSERT_TRUE(settled()) << s.what << ": the model holds " << w->ContentRect().size.width << " x "
                           << w->ContentRect().size.height << ", the window " << g->width << " x " << g->height;
    EXPECT_DOUBLE_EQ(view->Frame().size.width, g->width) << s.what;
    EXPECT_DOUBLE_EQ(view->Frame().size.height, g->height) << s.what;
    view->Layer()->SetDrawableSize(view->Frame().size);
    ASSERT_TRUE(view->PresentColour({s.colour[0] / 255.0, s.colour[1] / 255.0, s.colour[2] / 255.0, 1}));
    EXPECT_TRUE(PumpUntil([&] { return ClientShows(*g, s.colour); }))
        << s.what << ": not every pixel of the " << g->width << " x " << g->height << " window is drawn";
    sizes.push_back({s.what, g->width, g->height});
  }
  for (const auto& [what, width, height] : sizes) std::printf("%s: %d x %d\n", what, width, height);
  // Full screen is the whole screen, ratio or not; back from every state the window has its own size again.
  EXPECT_EQ(sizes[2].width, 1280);
  EXPECT_EQ(sizes[2].height, 800);
  EXPECT_EQ(sizes[3].height, 800) << "the size asked for is refused, and the refusal is taken";
  EXPECT_EQ(sizes.back().width, 640);
  EXPECT_EQ(sizes.back().height, 360);
  w->Close();
}

}  // namespace
#endif
