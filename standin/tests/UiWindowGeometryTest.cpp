// Window geometry on the headless backend: frames and decorations, the top-left placement arithmetic the client
// uses, centring, screens, style masks, limits during user resizes, and synchronous delegate notifications.
#include <gtest/gtest.h>

#include <cmath>

#include "core/SizeConstraints.h"
#include "support/UiTestSupport.h"

namespace {

using namespace uitest;
namespace sm = standin::ui::StyleMask;

class UiWindowGeometry : public HeadlessAppTest {};

void ExpectRect(const Rect& a, const Rect& b, const std::string& what = {}) {
  EXPECT_DOUBLE_EQ(a.origin.x, b.origin.x) << what;
  EXPECT_DOUBLE_EQ(a.origin.y, b.origin.y) << what;
  EXPECT_DOUBLE_EQ(a.size.width, b.size.width) << what;
  EXPECT_DOUBLE_EQ(a.size.height, b.size.height) << what;
}

TEST_F(UiWindowGeometry, DecorationsSurroundTheContentOfTitledWindowsOnly) {
  standin::headless::SetDecorations({4, 28});
  auto titled = NewWindow({{100, 100}, {400, 300}});
  ExpectRect(titled->ContentRect(), {{100, 100}, {400, 300}});
  ExpectRect(titled->Frame(), {{98, 100}, {404, 328}});
  // The client's decoration probe.
  const Rect probe = titled->FrameRectForContentRect({{0, 0}, {100, 100}});
  EXPECT_DOUBLE_EQ(probe.size.width - 100, 4);
  EXPECT_DOUBLE_EQ(probe.size.height - 100, 28);
  ExpectRect(titled->ContentRectForFrameRect(titled->Frame()), titled->ContentRect());
  ExpectRect(titled->ContentView()->Frame(), {{0, 0}, {400, 300}});

  auto borderless = NewWindow({{0, 0}, {50, 40}}, sm::Borderless);
  ExpectRect(borderless->Frame(), {{0, 0}, {50, 40}});

  // Going borderless keeps the frame; the content takes the decorations' room and the delegate hears of it.
  RecordingDelegate d;
  titled->SetDelegate(&d);
  titled->SetStyleMask(sm::Borderless);
  ExpectRect(titled->Frame(), {{98, 100}, {404, 328}});
  ExpectRect(titled->ContentRect(), {{98, 100}, {404, 328}});
  EXPECT_EQ(titled->ContentView()->Frame().size.height, 328);
  EXPECT_EQ(d.didResize, 1);
  EXPECT_EQ(titled->GetStyleMask(), sm::Borderless);
  // The full-screen bit belongs to the layer.
  titled->SetStyleMask(sm::Titled | sm::FullScreen);
  EXPECT_EQ(titled->GetStyleMask(), sm::Titled);
}

// The client places a window by its top-left corner, reflected against the visible frame of a screen (x, y, w, h):
// top-left = (pos.x, y + (y + h) − pos.y); it reads the position back from a frame origin the same way, minus the
// frame height. Both must give the position they started from, on every screen.
TEST_F(UiWindowGeometry, TopLeftPlacementRoundTripsThroughTheReflection) {
  standin::headless::SetDecorations({0, 28});
  standin::headless::SetScreens({{{{0, 0}, {1920, 1080}}, {{0, 40}, {1920, 1015}}, 1, {508, 286}},
                                 {{{1920, -200}, {1280, 1024}}, {{1920, -200}, {1280, 1024}}, 2, {}}});
  auto w = NewWindow({{0, 0}, {640, 480}});
  const std::pair<double, double> positions[] = {{0, 40}, {100, 50}, {1000, 700}, {1950, 10}, {2500, 800}};
  for (const auto& [px, py] : positions) {
    const auto screens = ui::Screen::Screens();
    const Rect* vf = nullptr;
    Rect found;
    for (const auto& s : screens) {
      const Rect v = s->VisibleFrame();
      if (px >= v.origin.x && px < v.origin.x + v.size.width && py >= v.origin.y && py < v.origin.y + v.size.height) {
        found = v;
        vf = &found;
        break;
      }
    }
    ASSERT_TRUE(vf) << px << "," << py;
    const double y = vf->origin.y;
    const double h = vf->size.height;
    w->SetFrameTopLeftPoint({px, static_cast<int>(y) + static_cast<int>(y + h) - py});
    const Rect f = w->Frame();
    const double backY = static_cast<int>(y) + static_cast<int>(y + h) - f.origin.y - f.size.height;
    EXPECT_DOUBLE_EQ(f.origin.x, px);
    EXPECT_DOUBLE_EQ(backY, py) << px << "," << py;
    EXPECT_EQ(w->GetScreen()->DisplayId(), px >= 1920 ? 2u : 1u);
  }
}

TEST_F(UiWindowGeometry, ProgrammaticChangesNotifyAtOnce) {
  auto w = NewWindow({{100, 100}, {400, 300}});
  RecordingDelegate d;
  w->SetDelegate(&d);

  w->SetContentSize({500, 200});  // keeps the top-left corner: the bottom edge moves up
  ExpectRect(w->ContentRect(), {{100, 200}, {500, 200}});
  EXPECT_EQ(d.didResize, 1);
  EXPECT_EQ(d.didMove, 1);
  ExpectRect(w->ContentView()->Frame(), {{0, 0}, {500, 200}});

  w->SetFrameTopLeftPoint({10, 700});
  ExpectRect(w->Frame(), {{10, 500}, {500, 200}});
  EXPECT_EQ(d.didResize, 1);
  EXPECT_EQ(d.didMove, 2);

  w->SetFrame({{10, 500}, {500, 200}}, true);  // unchanged: nothing to tell
  EXPECT_EQ(d.didResize + d.didMove, 3);

  w->Center();  // on the visible frame of the window's screen
  ExpectRect(w->Frame(), {{710, 440}, {500, 200}});
  ExpectRect(w->ConvertRectToScreen({{3, 4}, {1, 1}}), {{713, 444}, {1, 1}});
}

TEST_F(UiWindowGeometry, ScreenOfAWindowIsTheOneHoldingMostOfIt) {
  standin::headless::SetScreens({{{{0, 0}, {1000, 800}}, {{0, 0}, {1000, 780}}, 1, {}},
                                 {{{1000, 0}, {1000, 800}}, {{1000, 0}, {1000, 800}}, 2, {}}});
  auto w = NewWindow({{700, 100}, {400, 300}});
  const auto first = w->GetScreen();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->DisplayId(), 1u);
  w->SetFrameTopLeftPoint({900, 400});
  EXPECT_EQ(w->GetScreen()->DisplayId(), 2u);
  w->SetFrameTopLeftPoint({5000, 400});
  EXPECT_FALSE(w->GetScreen());
  // Screen objects stay the same while their display exists.
  standin::headless::SetScreens({{{{0, 0}, {1280, 800}}, {{0, 0}, {1280, 780}}, 1, {}}});
  EXPECT_EQ(ui::Screen::Screens().front(), first);
  EXPECT_DOUBLE_EQ(first->Frame().size.width, 1280);
}

TEST(UiSizeConstraints, UserSizesStayWithinTheLimits) {
  using standin::ui::detail::SizeConstraints;
  using standin::ui::detail::WindowLimits;
  struct Case {
    const char* what;
    WindowLimits limits;
    Size deco;
    Size wanted;
    Size taken;
    double room = standin::ui::detail::kNoSizeLimit;
  };
  WindowLimits none;
  WindowLimits contentMin = none;
  contentMin.contentMin = {200, 100};
  WindowLimits frameMin = none;
  frameMin.frameMin = {300, 228};
  WindowLimits contentMax = none;
  contentMax.contentMax = {800, 600};
  WindowLimits both = contentMin;
  both.frameMin = {500, 50};  // the tighter minimum wins
  WindowLimits aspect = none;
  aspect.contentAspect = {4, 3};
  WindowLimits frameAspect = none;
  frameAspect.frameAspect = {2, 1};
  WindowLimits aspectCapped = aspect;
  aspectCapped.contentMax = {10000, 300};
  const Case cases[] = {
      {"free", none, {0, 28}, {640, 480}, {640, 480}},
      {"below the content minimum", contentMin, {0, 28}, {50, 50}, {200, 100}},
      {"below the frame minimum", frameMin, {0, 28}, {50, 50}, {300, 200}},
      {"above the content maximum", contentMax, {0, 28}, {5000, 5000}, {800, 600}},
      {"tighter minimum", both, {0, 28}, {50, 50}, {500, 100}},
      {"content aspect", aspect, {0, 28}, {800, 700}, {800, 600}},
      {"frame aspect", frameAspect, {0, 28}, {800, 700}, {800, 372}},
      {"aspect against a maximum", aspectCapped, {0, 28}, {800, 700}, {400, 300}},
      {"aspect taller than the room", aspect, {0, 28}, {800, 700}, {400, 300}, 300.5},
      {"aspect within the room", aspect, {0, 28}, {800, 700}, {800, 600}, 600},
      {"frame aspect taller than the room", frameAspect, {0, 28}, {800, 700}, {544, 244}, 244},
      {"no ratio: the room leaves the size alone", none, {0, 28}, {640, 480}, {640, 480}, 100},
  };
  for (const auto& c : cases) {
    const Size t = SizeConstraints(c.limits, c.deco).Constrain(c.wanted, c.room);
    EXPECT_DOUBLE_EQ(t.width, c.taken.width) << c.what;
    EXPECT_DOUBLE_EQ(t.height, c.taken.height) << c.what;
  }
}

TEST_F(UiWindowGeometry, UserResizeAsksTheDelegateAndKeepsTheTopLeft) {
  standin::headless::SetDecorations({0, 28});
  auto w = NewWindow({{100, 100}, {400, 300}});
  RecordingDelegate d;
  Size proposed;
  d.answerWillResize = [&](Size s) {
    proposed = s;
    return Size{s.width, s.height + 10};  // the delegate may change the size
  };
  w->SetDelegate(&d);
  w->SetContentMinSize({300, 200});
  auto view = std::make_shared<ui::View>(Rect{{0, 0}, {400, 300}});
  view->SetAutoresizingMask(standin::ui::Autoresize::WidthSizable | standin::ui::Autoresize::HeightSizable);
  w->ContentView()->AddSubview(view);

  standin::headless::UserResize(w.get(), {500, 350});
  Pump();
  EXPECT_DOUBLE_EQ(proposed.width, 500);
  EXPECT_DOUBLE_EQ(proposed.height, 378);  // a frame size
  ExpectRect(w->ContentRect(), {{100, 40}, {500, 360}});
  EXPECT_EQ(d.didResize, 1);
  ExpectRect(view->Frame(), {{0, 0}, {500, 360}});

  standin::headless::UserResize(w.get(), {10, 10});
  Pump();
  EXPECT_DOUBLE_EQ(w->ContentRect().size.width, 300);
  EXPECT_DOUBLE_EQ(w->ContentRect().size.height, 200);
  // Top-left stays at y = 400.
  EXPECT_DOUBLE_EQ(w->ContentRect().origin.y + w->ContentRect().size.height, 400);

  const int before = d.didResize;
  d.answerWillResize = [](Size s) { return s; };
  standin::headless::UserResize(w.get(), w->ContentRect().size);  // what the model already has: an echo
  Pump();
  EXPECT_EQ(d.didResize, before);

  standin::headless::UserMove(w.get(), {20, 30});
  Pump();
  EXPECT_DOUBLE_EQ(w->Frame().origin.x, 20);
  EXPECT_DOUBLE_EQ(w->Frame().origin.y, 30);
  EXPECT_EQ(d.didMove, 3);  // both resizes moved the bottom edge too
}

// The window system's sizes against a 16:9 content ratio on a 1920 x 1080 screen: one it holds (maximised, tiled)
// is taken as it is; one it merely proposes keeps the ratio, the width giving way where the ratio's height would
// take the window below the screen.
TEST_F(UiWindowGeometry, UserSizesKeepTheRatioOnTheScreenUnlessTheWindowSystemHoldsThem) {
  standin::headless::SetScreens({{{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1080}}, 1, {}}});
  standin::headless::SetDecorations({0, 28});
  struct Case {
    const char* what;
    Size reported;
    bool held;
    Size taken;
  };
  const Case cases[] = {
      {"maximised vertically", {1600, 1055}, true, {1600, 1055}},
      {"maximised", {1920, 1052}, true, {1920, 1052}},
      {"a drag", {1600, 1055}, false, {1600, 900}},
      {"a drag past the screen's bottom", {1900, 1000}, false, {1751, 985}},
  };
  for (const auto& c : cases) {
    // Content top 95 rows from the screen's top.
    auto w = NewWindow({{10, 1080 - 95 - 720}, {1280, 720}});
    RecordingDelegate d;
    w->SetDelegate(&d);
    w->SetContentMinSize({960, 540});
    w->SetContentAspectRatio({16, 9});
    standin::headless::UserResize(w.get(), c.reported, c.held);
    Pump();
    EXPECT_DOUBLE_EQ(w->ContentRect().size.width, c.taken.width) << c.what;
    EXPECT_DOUBLE_EQ(w->ContentRect().size.height, c.taken.height) << c.what;
    EXPECT_DOUBLE_EQ(w->ContentRect().origin.y + w->ContentRect().size.height, 1080 - 95) << c.what << ": top kept";
    if (!c.held) {
      EXPECT_GE(w->ContentRect().origin.y, 0) << c.what << ": bottom on the screen";
    }
    EXPECT_EQ(d.didResize, 1) << c.what;
    w->SetDelegate(nullptr);
    w->Close();
  }
}

TEST_F(UiWindowGeometry, FullScreenFillsTheScreenAndComesBack) {
  standin::headless::SetDecorations({0, 28});
  auto w = NewWindow({{100, 100}, {400, 300}});
  RecordingDelegate d;
  w->SetDelegate(&d);
  const Rect before = w->Frame();
  w->ToggleFullScreen();
  EXPECT_TRUE(w->GetStyleMask() & sm::FullScreen);
  ExpectRect(w->Frame(), {{0, 0}, {1920, 1080}});
  ExpectRect(w->ContentRect(), {{0, 0}, {1920, 1080}});
  EXPECT_EQ(d.enteredFull, 0) << "the transition ends later";
  Pump();
  EXPECT_EQ(d.enteredFull, 1);
  w->ToggleFullScreen();
  Pump();
  EXPECT_EQ(d.exitedFull, 1);
  EXPECT_FALSE(w->GetStyleMask() & sm::FullScreen);
  ExpectRect(w->Frame(), before);
  ExpectRect(w->ContentRect(), {{100, 100}, {400, 300}});
}

}  // namespace
