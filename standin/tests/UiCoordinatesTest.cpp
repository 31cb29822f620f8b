// The flips between desktop coordinates (y up from the main screen's bottom; bottom-up locations in a window) and
// top-left coordinates, and the decorations' frame/content arithmetic.
#include <gtest/gtest.h>

#include "core/Coordinates.h"
#include "core/Insets.h"

namespace {

using standin::IRect;
using standin::Point;
using standin::Rect;
using standin::ui::detail::Coordinates;
using standin::ui::detail::Insets;

void ExpectRect(const Rect& a, const Rect& b, const char* what) {
  EXPECT_DOUBLE_EQ(a.origin.x, b.origin.x) << what;
  EXPECT_DOUBLE_EQ(a.origin.y, b.origin.y) << what;
  EXPECT_DOUBLE_EQ(a.size.width, b.size.width) << what;
  EXPECT_DOUBLE_EQ(a.size.height, b.size.height) << what;
}

TEST(UiCoordinates, ScreenFlipMatchesKnownPlacesAndRoundTrips) {
  struct Case {
    const char* what;
    IRect main;      // the main screen in the top-left space
    Rect desktop;    // lower-left origin, y up
    Rect topLeft;    // top-left origin, y down
  };
  const Case cases[] = {
      {"at the main screen's top-left", {0, 0, 1920, 1080}, {{0, 980}, {200, 100}}, {{0, 0}, {200, 100}}},
      {"at its bottom-left", {0, 0, 1920, 1080}, {{0, 0}, {200, 100}}, {{0, 980}, {200, 100}}},
      {"in the middle", {0, 0, 1024, 768}, {{100, 300}, {400, 200}}, {{100, 268}, {400, 200}}},
      {"above the main screen", {0, 0, 1024, 768}, {{10, 800}, {50, 50}}, {{10, -82}, {50, 50}}},
      {"main screen not at the origin", {1920, 120, 1280, 1024}, {{0, 0}, {100, 100}}, {{1920, 1044}, {100, 100}}},
      {"left of a shifted main screen", {1920, 120, 1280, 1024}, {{-1920, 24}, {1920, 1080}}, {{0, 40}, {1920, 1080}}},
  };
  for (const auto& c : cases) {
    const Coordinates k(c.main);
    ExpectRect(k.ToTopLeft(c.desktop), c.topLeft, c.what);
    ExpectRect(k.FromTopLeft(c.topLeft), c.desktop, c.what);
    ExpectRect(k.FromTopLeft(k.ToTopLeft(c.desktop)), c.desktop, c.what);
  }
  const IRect px = Coordinates({0, 0, 1024, 768}).ToTopLeftPixels({{10.4, 300.6}, {99.5, 200.2}});
  EXPECT_EQ(px, (IRect{10, 267, 100, 200}));
}

// The client computes a top-down row as (content height − location.y − 1); every row must come back unchanged.
TEST(UiCoordinates, LocationInWindowGivesTheRowBackThroughTheClientsFormula) {
  for (const double h : {1.0, 2.0, 300.0, 768.0}) {
    for (double y = 0; y < h; y += h > 10 ? 37 : 1) {
      const Point loc = Coordinates::LocationFromTopDown(5, y, h);
      EXPECT_EQ(static_cast<int>(h - loc.y - 1), static_cast<int>(y)) << h << " " << y;
      EXPECT_DOUBLE_EQ(Coordinates::TopDownFromLocation(loc, h).y, y);
      EXPECT_DOUBLE_EQ(loc.x, 5);
    }
  }
  // The bottom row is location 0, the top row height − 1.
  EXPECT_DOUBLE_EQ(Coordinates::LocationFromTopDown(0, 299, 300).y, 0);
  EXPECT_DOUBLE_EQ(Coordinates::LocationFromTopDown(0, 0, 300).y, 299);
  // A rectangle given bottom-up starts at this row from the top.
  EXPECT_DOUBLE_EQ(Coordinates::TopRowOf({{0, 0}, {10, 16}}, 48), 32);
  EXPECT_DOUBLE_EQ(Coordinates::TopRowOf({{0, 32}, {10, 16}}, 48), 0);
}

TEST(UiCoordinates, DecorationsGrowAndShrinkOnTheRightSides) {
  const Insets deco{3, 28, 5, 2};
  const Rect content{{100, 200}, {400, 300}};
  const Rect frame = deco.Grow(content);
  // y up: the title bar (top) adds height above; the bottom border moves the origin down.
  ExpectRect(frame, {{97, 198}, {408, 330}}, "grow");
  ExpectRect(deco.Shrink(frame), content, "shrink");
  EXPECT_DOUBLE_EQ(deco.Total().width, 8);
  EXPECT_DOUBLE_EQ(deco.Total().height, 30);
  // The client's probe: a 100 × 100 content rectangle's frame minus 100 × 100 gives the decorations.
  const Rect probe = deco.Grow({{0, 0}, {100, 100}});
  EXPECT_DOUBLE_EQ(probe.size.width - 100, 8);
  EXPECT_DOUBLE_EQ(probe.size.height - 100, 30);
}

}  // namespace
