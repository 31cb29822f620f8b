#pragma once
// Turns a triangle with vertices snapped to 1/256 pixel into the row spans of pixels it covers, with pixel centres
// at +0.5 and the top-left rule: a centre exactly on an edge belongs to the triangle only when that edge is a left
// edge or a horizontal top edge (y grows downward). The arithmetic is exact (64-bit integers), so triangles that
// share an edge never both cover, nor both miss, a pixel on it. Fast and reference shading both walk these spans.
#include <algorithm>
#include <cstdint>

namespace standin::gpu::detail {

inline constexpr int kSubpixelBits = 8;
inline constexpr int64_t kSubpixel = int64_t{1} << kSubpixelBits;

// Vertices in 1/256 pixel units, ordered so that edge functions are positive inside (SignedArea2 < 0).
struct SnappedTriangle {
  int64_t x[3];
  int64_t y[3];
};

// Twice the signed area in screen coordinates (y down); negative for the orientation the walker expects.
inline int64_t SignedArea2(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
}

inline int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}
inline int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// std::llround for finite |x| below 2^62, without the library call: x minus its truncation is exact, so halves are
// told exactly and round away from zero. Snaps screen positions to the subpixel grid.
inline int64_t RoundHalfAway(double x) {
  const auto t = static_cast<int64_t>(x);
  const double f = x - static_cast<double>(t);
  return t + (f >= 0.5 ? 1 : 0) - (f <= -0.5 ? 1 : 0);
}

// Calls emit(y, x0, x1) for each row with covered pixels [x0, x1), rows in [clipY0, clipY1), columns in
// [clipX0, clipX1).
template <class Emit>
void WalkSpans(const SnappedTriangle& t, int clipX0, int clipY0, int clipX1, int clipY1, Emit&& emit) {
  struct Edge {
    int64_t a, b, ax, ay, bias;
  } e[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    e[i].a = t.y[j] - t.y[i];
    e[i].b = -(t.x[j] - t.x[i]);
    e[i].ax = t.x[i];
    e[i].ay = t.y[i];
    const bool topLeft = e[i].a > 0 || (e[i].a == 0 && e[i].b > 0);
    e[i].bias = topLeft ? 0 : 1;
  }
  const int64_t half = kSubpixel / 2;
  const int64_t minY = std::min({t.y[0], t.y[1], t.y[2]});
  const int64_t maxY = std::max({t.y[0], t.y[1], t.y[2]});
  const int64_t rowFirst = std::max<int64_t>(clipY0, CeilDiv(minY - half, kSubpixel));
  const int64_t rowLast = std::min<int64_t>(clipY1 - 1, FloorDiv(maxY - half, kSubpixel));
  for (int64_t y = rowFirst; y <= rowLast; ++y) {
    const int64_t py = y * kSubpixel + half;
    int64_t lo = clipX0;
    int64_t hi = int64_t{clipX1} - 1;
    for (const Edge& g : e) {
      // E(x) = 256 * a * x + c must be >= 0 at the pixel centre of column x.
      const int64_t c = g.a * (half - g.ax) + g.b * (py - g.ay) - g.bias;
      if (g.a > 0) {
        lo = std::max(lo, CeilDiv(-c, kSubpixel * g.a));
      } else if (g.a < 0) {
        hi = std::min(hi, FloorDiv(c, -kSubpixel * g.a));
      } else if (c < 0) {
        hi = lo - 1;
      }
    }
    if (lo <= hi) emit(static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi + 1));
  }
}

}  // namespace standin::gpu::detail
