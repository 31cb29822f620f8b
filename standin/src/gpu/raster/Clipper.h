#pragma once
// Clips primitives in homogeneous clip space against 0 <= z <= w, a tiny positive w, and the guard band around
// the render target. Points on a plane count as inside. New vertices interpolate every varying linearly in clip
// space, which keeps the later perspective-correct interpolation exact, and are always computed from the inside
// end of an edge so that triangles sharing an edge get identical vertices.
#include "gpu/raster/DrawContext.h"
#include "standin/shader.h"

namespace standin::gpu::detail {

class Clipper {
 public:
  static constexpr int kPlanes = 7;
  static constexpr int kMaxPolygon = 3 + kPlanes;

  explicit Clipper(const DrawContext& ctx);

  // Bit i set: outside plane i.
  unsigned Outcode(const glm::vec4& p) const;
  // Clips a convex polygon; returns the vertex count of the result (0 when nothing is left) in out.
  int ClipPolygon(const shader::VertexOut* in, int n, shader::VertexOut* out, int varyings) const;
  // Clips a segment; false when nothing is left. Updates a and b.
  bool ClipSegment(shader::VertexOut& a, shader::VertexOut& b, int varyings) const;

 private:
  double Distance(int plane, const glm::vec4& p) const;
  static void Lerp(const shader::VertexOut& in, const shader::VertexOut& out, float t, int varyings,
                   shader::VertexOut& result);

  double m_planes[kPlanes][4];
};

}  // namespace standin::gpu::detail
