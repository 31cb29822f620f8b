#pragma once
// Geometry shared by every stand-in: points, sizes and rectangles in points (double, origin lower-left, y up,
// as the desktop conventions the client computes with), and integer pixel rectangles.

namespace standin {

struct Point {
  double x = 0;
  double y = 0;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;
};

struct IRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const IRect&, const IRect&) = default;
};

}  // namespace standin
