#pragma once
// The one place where desktop coordinates (points, origin lower-left of the main screen, y up; locations in a
// window bottom-up) meet top-left coordinates (a window system's virtual desktop with y down; rows of pixels
// counted from the top of a window's content).
#include "standin/geometry.h"

namespace standin::ui::detail {

class Coordinates {
 public:
  // mainScreen: the main screen's rectangle in the top-left space.
  explicit Coordinates(IRect mainScreen = {0, 0, 0, 0}) : m_main(mainScreen) {}

  // A rectangle's lower-left in desktop coordinates and its top-left in the top-left space, both ways.
  Rect ToTopLeft(Rect desktop) const;
  Rect FromTopLeft(Rect topLeft) const;
  // Integer form for window-system calls (rounded to the nearest point).
  IRect ToTopLeftPixels(Rect desktop) const;

  // Within a window's content of the given height: a top-down pixel row and a bottom-up location, both ways.
  // The location is (x, height − y − 1), so that the client's own (height − location − 1) gives the row back.
  static Point LocationFromTopDown(double x, double yTopDown, double contentHeight) {
    return {x, contentHeight - yTopDown - 1};
  }
  static Point TopDownFromLocation(Point location, double contentHeight) {
    return {location.x, contentHeight - location.y - 1};
  }
  // The top row of a rectangle given bottom-up inside content of the given height.
  static double TopRowOf(Rect bottomUp, double contentHeight) {
    return contentHeight - (bottomUp.origin.y + bottomUp.size.height);
  }

 private:
  IRect m_main;
};

}  // namespace standin::ui::detail
