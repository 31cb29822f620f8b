/*
 * Compares, measures and intersects points, sizes and rectangles by value; equality is exact, with
 * no tolerance.
 */
#pragma once
// Comparisons of the shared geometry types, for telling changes from echoes.
#include <cmath>

#include "standin/geometry.h"

namespace standin::ui::detail {

inline bool Same(Point a, Point b) { return a.x == b.x && a.y == b.y; }
inline bool Same(Size a, Size b) { return a.width == b.width && a.height == b.height; }
inline bool Same(Rect a, Rect b) { return Same(a.origin, b.origin) && Same(a.size, b.size); }
inline double Area(Rect r) { return r.size.width > 0 && r.size.height > 0 ? r.size.width * r.size.height : 0; }
// Rectangles that only touch give an empty result. From (0,0) 10x10 and (6,4) 10x10 comes (6,4)
// 4x6.
inline Rect Intersection(Rect a, Rect b) {
  const double x0 = std::fmax(a.origin.x, b.origin.x);
  const double y0 = std::fmax(a.origin.y, b.origin.y);
  const double x1 = std::fmin(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const double y1 = std::fmin(a.origin.y + a.size.height, b.origin.y + b.size.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}
// The far edges are excluded, so a point on the edge two neighbours share belongs to just one of
// them.
inline bool Contains(Rect r, Point p) {
  return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y < r.origin.y + r.size.height;
}

}  // namespace standin::ui::detail
