/*
 * Turns the values at a triangle's three projected vertices into planes, each a value at vertex a
 * plus its x and y slopes.
 */
#include "gpu/raster/Interpolants.h"

namespace standin::gpu::detail {

bool Interpolants::Setup(const ProjectedVertex& a, const ProjectedVertex& b, const ProjectedVertex& c, int varyings) {
  PlaneGradient g;
  // A zero determinant returns before any member is written, so the planes must not be used after
  // false.
  if (!g.Init(a.sx, a.sy, b.sx, b.sy, c.sx, c.sy)) return false;
  x0 = a.sx;
  y0 = a.sy;
  q0 = a.q;
  qdx = static_cast<float>(g.Dx(a.q, b.q, c.q));
  qdy = static_cast<float>(g.Dy(a.q, b.q, c.q));
  z0 = a.z;
  zdx = static_cast<float>(g.Dx(a.z, b.z, c.z));
  zdy = static_cast<float>(g.Dy(a.z, b.z, c.z));
  n = varyings;
  for (int i = 0; i < varyings; ++i) {
    // The products stay in double, so each slope is rounded to float just once.
    const double pa = static_cast<double>(a.v[i]) * a.q;
    const double pb = static_cast<double>(b.v[i]) * b.q;
    const double pc = static_cast<double>(c.v[i]) * c.q;
    p0[i] = static_cast<float>(pa);
    pdx[i] = static_cast<float>(g.Dx(pa, pb, pc));
    pdy[i] = static_cast<float>(g.Dy(pa, pb, pc));
  }
  return true;
}

}  // namespace standin::gpu::detail
