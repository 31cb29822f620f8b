#pragma once
// Runs one draw: fetches vertices through the pipeline's vertex descriptor, calls the vertex function (with a
// small post-transform cache for indexed draws), assembles lines, triangles and strips (odd strip triangles
// swapped to keep their winding), clips, projects through the viewport, culls by winding, and hands each
// triangle to a fast span loop or the reference path. Expects the draw's textures to be locked.
#include <cstdint>

#include "gpu/raster/Clipper.h"
#include "gpu/raster/DrawContext.h"
#include "gpu/raster/Interpolants.h"
#include "standin/shader.h"

namespace standin::gpu::detail {

class Rasterizer {
 public:
  explicit Rasterizer(const DrawContext& ctx);

  void DrawArrays(Primitive primitive, uint32_t first, uint32_t count);
  // indices: count entries of the given type (the caller has bounded count by the buffer).
  void DrawIndexed(Primitive primitive, uint32_t count, IndexType type, const uint8_t* indices);

 private:
  static constexpr int kCacheSize = 32;
  struct CacheEntry {
    uint32_t id = 0;
    bool valid = false;
    shader::VertexOut out;
  };

  template <class IndexAt>
  void Assemble(Primitive primitive, uint32_t count, const IndexAt& indexAt);
  void Transform(uint32_t id, shader::VertexOut& out);
  const shader::VertexOut& Vertex(uint32_t id);
  void Triangle(const shader::VertexOut& a, const shader::VertexOut& b, const shader::VertexOut& c);
  void SubTriangle(ProjectedVertex p0, ProjectedVertex p1, ProjectedVertex p2, bool front);
  void Segment(shader::VertexOut a, shader::VertexOut b);
  ProjectedVertex Project(const shader::VertexOut& v) const;

  const DrawContext& m_ctx;
  Clipper m_clipper;
  shader::VertexIn m_in{};
  CacheEntry m_cache[kCacheSize];
  bool m_useCache = false;
};

}  // namespace standin::gpu::detail
