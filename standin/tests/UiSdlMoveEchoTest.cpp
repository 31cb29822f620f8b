// What the SDL2 backend takes for a window manager's answer to its own placement, and which of SDL's video drivers
// let the program place windows at all.
#include <gtest/gtest.h>

#include <cstdint>

#include "backend/sdl2/Sdl2Backend.h"
#include "backend/sdl2/SdlMoveEchoFilter.h"

namespace {

using standin::ui::detail::Sdl2Backend;
using standin::ui::detail::SdlMoveEchoFilter;

constexpr uint32_t kWindow = 7;

struct EchoCase {
  const char* what;
  int x;
  int y;
  uint32_t afterMs;
  bool echo;
};

TEST(UiSdlMoveEcho, TheFirstMoveNearAPlacementSoonAfterItIsItsEcho) {
  // Placed at (400, 300) at 10 000 ms.
  const EchoCase cases[] = {
      {"the same position at once", 400, 300, 0, true},
      {"the frame's offset of a reparenting window manager", 401, 272, 20, true},
      {"64 pixels off both ways, at the last moment", 336, 364, SdlMoveEchoFilter::kWindowMs, true},
      {"65 pixels to the right", 465, 300, 10, false},
      {"65 pixels up", 400, 235, 10, false},
      {"a moment too late", 400, 300, SdlMoveEchoFilter::kWindowMs + 1, false},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.what);
    SdlMoveEchoFilter filter;
    filter.Placed(kWindow, 400, 300, 10000);
    EXPECT_EQ(filter.IsEcho(kWindow, c.x, c.y, 10000 + c.afterMs), c.echo);
  }
}

TEST(UiSdlMoveEcho, OnlyTheFirstAnswerOfTheWindowPlacedIsTakenForAnEcho) {
  SdlMoveEchoFilter filter;
  filter.Placed(kWindow, 400, 300, 0);
  EXPECT_FALSE(filter.IsEcho(kWindow + 1, 400, 300, 5)) << "another window's move";
  EXPECT_TRUE(filter.IsEcho(kWindow, 402, 298, 10));
  EXPECT_FALSE(filter.IsEcho(kWindow, 400, 300, 20)) << "a second move is the user's";
  // An answer exactly at the placement leaves room for the window manager's own, a few pixels off.
  filter.Placed(kWindow, 400, 300, 50);
  EXPECT_TRUE(filter.IsEcho(kWindow, 400, 300, 55));
  EXPECT_TRUE(filter.IsEcho(kWindow, 400, 272, 60));
  EXPECT_FALSE(filter.IsEcho(kWindow, 400, 272, 65));
  // A move far away (a drag begun at once) uses up the placement too.
  filter.Placed(kWindow, 400, 300, 100);
  EXPECT_FALSE(filter.IsEcho(kWindow, 900, 300, 110));
  EXPECT_FALSE(filter.IsEcho(kWindow, 401, 300, 120));
  // A forgotten (closed) window has none; a new placement replaces the last one.
  filter.Placed(kWindow, 400, 300, 200);
  filter.Forget(kWindow);
  EXPECT_FALSE(filter.IsEcho(kWindow, 400, 300, 210));
  filter.Placed(kWindow, 400, 300, 300);
  filter.Placed(kWindow, 1000, 300, 310);
  EXPECT_FALSE(filter.IsEcho(kWindow, 400, 300, 320));
}

TEST(UiSdlMoveEcho, TheClocksWrapDoesNotMakeAnOldPlacementFresh) {
  SdlMoveEchoFilter filter;
  filter.Placed(kWindow, 10, 10, UINT32_MAX - 100);
  EXPECT_TRUE(filter.IsEcho(kWindow, 10, 10, 200)) << "301 ms later, across the wrap";
  filter.Placed(kWindow, 10, 10, UINT32_MAX - 100);
  EXPECT_FALSE(filter.IsEcho(kWindow, 10, 10, 1000));
}

TEST(UiSdlMoveEcho, OnlyWaylandKeepsTheProgramFromPlacingWindows) {
  EXPECT_FALSE(Sdl2Backend::DriverPlacesWindows("wayland"));
  EXPECT_TRUE(Sdl2Backend::DriverPlacesWindows("x11"));
  EXPECT_TRUE(Sdl2Backend::DriverPlacesWindows("offscreen"));
  EXPECT_TRUE(Sdl2Backend::DriverPlacesWindows(nullptr));
}

}  // namespace
