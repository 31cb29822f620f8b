#pragma once
// Plane equations of one triangle for the reference path: depth linear in screen space, and 1/w and every
// varying divided by w, from which perspective-correct values and their analytic derivatives follow per pixel.
#include "standin/gpu/Types.h"

namespace standin::gpu::detail {

// A vertex after projection: screen position (pixels, as snapped), window depth, 1/w and the raw varyings.
struct ProjectedVertex {
  int64_t X = 0;  // 1/256 pixel
  int64_t Y = 0;
  double sx = 0;
  double sy = 0;
  float z = 0;
  float q = 1;
  const float* v = nullptr;
};

struct Interpolants {
  double x0 = 0, y0 = 0;  // origin of the planes (vertex 0)
  float q0 = 1, qdx = 0, qdy = 0;
  float z0 = 0, zdx = 0, zdy = 0;
  int n = 0;
  float p0[kMaxVaryings] = {};
  float pdx[kMaxVaryings] = {};
  float pdy[kMaxVaryings] = {};

  // False for a degenerate triangle.
  bool Setup(const ProjectedVertex& a, const ProjectedVertex& b, const ProjectedVertex& c, int varyings);
};

// Gradient of a linear function given its values at three screen points (the same formula in both pixel paths).
struct PlaneGradient {
  double e1x, e1y, e2x, e2y, inv;
  bool Init(double x0, double y0, double x1, double y1, double x2, double y2) {
    e1x = x1 - x0;
    e1y = y1 - y0;
    e2x = x2 - x0;
    e2y = y2 - y0;
    const double det = e1x * e2y - e2x * e1y;
    if (det == 0.0) return false;
    inv = 1.0 / det;
    return true;
  }
  double Dx(double a0, double a1, double a2) const { return ((a1 - a0) * e2y - (a2 - a0) * e1y) * inv; }
  double Dy(double a0, double a1, double a2) const { return ((a2 - a0) * e1x - (a1 - a0) * e2x) * inv; }
};

}  // namespace standin::gpu::detail
