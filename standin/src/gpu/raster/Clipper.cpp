/*
 * Tests and cuts primitives against seven planes, each stored as four coefficients whose dot
 * product with a position is non-negative inside. Outcode classifies one vertex as a bit mask,
 * ClipPolygon cuts a polygon plane by plane, and ClipSegment shortens a segment in place. All
 * three agree on what is inside, because they evaluate the same distances.
 */
#include "gpu/raster/Clipper.h"

#include <cmath>
#include <utility>

namespace standin::gpu::detail {

namespace {
// Makes plane 2 require w >= 1e-12, so a point with w = 0 counts as outside.
constexpr double kMinW = 1e-12;
}

// Guard-band planes avoid a division: x >= gx0 * w is stored as x - gx0 * w >= 0. With gx0 = -2, w
// = 3 and x = -5 the distance is 1, so the point is inside.
Clipper::Clipper(const DrawContext& ctx)
    : m_planes{{0, 0, 1, 0},  {0, 0, -1, 1},       {0, 0, 0, 1},       {1, 0, 0, -ctx.gx0},
               {-1, 0, 0, ctx.gx1}, {0, 1, 0, -ctx.gy0}, {0, -1, 0, ctx.gy1}} {}

double Clipper::Distance(int plane, const glm::vec4& p) const {
  const double* c = m_planes[plane];
  const double d = c[0] * p.x + c[1] * p.y + c[2] * p.z + c[3] * p.w;
  return plane == 2 ? d - kMinW : d;
}

unsigned Clipper::Outcode(const glm::vec4& p) const {
  // The position widened once and the planes unrolled, each distance the same sum as Distance gives.
  const double x = p.x, y = p.y, z = p.z, w = p.w;
  // The shortcut needs finite input, since zero times infinity is NaN and dropping the zero terms
  // would change the result.
  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w)) {
    // With finite coordinates the planes' zero terms add only zeros, so each distance is the sum of its other
    // terms, exactly: z, w - z, w, then x, -x, y and -y against the guard band.
    auto bit = [](double d, int plane) { return !(d >= 0.0) ? 1u << plane : 0u; };
    return bit(z, 0) | bit(-z + w, 1) | bit(w - kMinW, 2) | bit(x + m_planes[3][3] * w, 3) |
           bit(-x + m_planes[4][3] * w, 4) | bit(y + m_planes[5][3] * w, 5) | bit(-y + m_planes[6][3] * w, 6);
  }
  auto outside = [&](int plane, double margin) {
    const double* c = m_planes[plane];
    const double d = c[0] * x + c[1] * y + c[2] * z + c[3] * w - margin;
    // NaN compares false, so a NaN vertex is outside everything.
    return !(d >= 0.0) ? 1u << plane : 0u;
  };
  return outside(0, 0.0) | outside(1, 0.0) | outside(2, kMinW) | outside(3, 0.0) | outside(4, 0.0) |
         outside(5, 0.0) | outside(6, 0.0);
}

void Clipper::Lerp(const shader::VertexOut& in, const shader::VertexOut& out, float t, int varyings,
                   shader::VertexOut& result) {
  result.position = in.position + (out.position - in.position) * t;
  for (int i = 0; i < varyings; ++i) result.v[i] = in.v[i] + (out.v[i] - in.v[i]) * t;
}

int Clipper::ClipPolygon(const shader::VertexOut* in, int n, shader::VertexOut* out, int varyings) const {
  // Cutting a convex polygon by one plane adds at most one vertex, so a triangle grows to at most
  // 3 + 7 = 10.
  shader::VertexOut bufA[kMaxPolygon + 1];
  shader::VertexOut bufB[kMaxPolygon + 1];
  const shader::VertexOut* src = in;
  shader::VertexOut* dst = bufA;
  int count = n;
  for (int plane = 0; plane < kPlanes && count > 0; ++plane) {
    bool anyOutside = false;
    for (int i = 0; i < count; ++i) anyOutside = anyOutside || !(Distance(plane, src[i].position) >= 0.0);
    // Leaves src untouched, so a polygon inside every plane is copied only once, at the end.
    if (!anyOutside) continue;
    int m = 0;
    for (int i = 0; i < count; ++i) {
      const auto& a = src[i];
      const auto& b = src[(i + 1) % count];
      const double da = Distance(plane, a.position);
      const double db = Distance(plane, b.position);
      const bool ina = da >= 0.0;
      const bool inb = db >= 0.0;
      if (ina) dst[m++] = a;
      if (ina != inb) {
        const auto& inside = ina ? a : b;
        const auto& outside = ina ? b : a;
        const double di = ina ? da : db;
        const double dout = ina ? db : da;
        // Fraction of the way from the inside end to the plane: di = 1 and dout = -3 give 1 / 4 =
        // 0.25.
        const double t = di / (di - dout);
        Lerp(inside, outside, static_cast<float>(std::isfinite(t) ? t : 0.0), varyings, dst[m++]);
      }
    }
    count = m;
    src = dst;
    // Swaps buffers so the next plane reads this result while writing to the other one.
    dst = (dst == bufA) ? bufB : bufA;
  }
  for (int i = 0; i < count; ++i) out[i] = src[i];
  return count < 3 ? 0 : count;
}

bool Clipper::ClipSegment(shader::VertexOut& a, shader::VertexOut& b, int varyings) const {
  for (int plane = 0; plane < kPlanes; ++plane) {
    const double da = Distance(plane, a.position);
    const double db = Distance(plane, b.position);
    const bool ina = da >= 0.0;
    const bool inb = db >= 0.0;
    if (ina && inb) continue;
    // Both ends lie outside the same plane, so no point between them can be inside.
    if (!ina && !inb) return false;
    shader::VertexOut& outside = ina ? b : a;
    const shader::VertexOut& inside = ina ? a : b;
    const double di = ina ? da : db;
    const double dout = ina ? db : da;
    const double t = di / (di - dout);
    // Built separately because Lerp still reads the outside end, which is the caller's a or b,
    // while writing its result.
    shader::VertexOut r;
    Lerp(inside, outside, static_cast<float>(std::isfinite(t) ? t : 0.0), varyings, r);
    outside = r;
  }
  return true;
}

}  // namespace standin::gpu::detail
