#pragma once
// Runs one draw: fetches vertices through the pipeline's vertex descriptor, calls the vertex function (with a
// small post-transform cache for indexed draws), assembles lines, triangles and strips (odd strip triangles
// swapped to keep their winding), clips, projects through the viewport, culls by winding, and hands each
// triangle to a fast span loop or the reference path. Two consecutive fast triangles that make up an axis-aligned
// rectangle with the same span context are filled as one rectangle: by the top-left rule they cover exactly its
// pixels, so the result is the same with half the spans. Expects the draw's textures to be locked.
#include <cstdint>
#include <optional>

#include "gpu/raster/Clipper.h"
#include "gpu/raster/DrawContext.h"
#include "gpu/raster/FastSpans.h"
#include "gpu/raster/Interpolants.h"
#include "gpu/raster/SpanWalker.h"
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

  // A fast triangle held back in case the next one completes a rectangle with it.
  struct FastTriangle {
    SnappedTriangle t;
    SpanFn fn;
    FastSpanCtx ctx;
  };

  template <class IndexAt>
  void Assemble(Primitive primitive, uint32_t count, const IndexAt& indexAt);
  void Transform(uint32_t id, shader::VertexOut& out);
  const shader::VertexOut& Vertex(uint32_t id);
  void Triangle(const shader::VertexOut& a, const shader::VertexOut& b, const shader::VertexOut& c);
  void SubTriangle(ProjectedVertex p0, ProjectedVertex p1, ProjectedVertex p2, bool front, bool pairable);
  void DrawFast(const FastTriangle& f);
  bool TryRectangle(const FastTriangle& a, const FastTriangle& b);
  void Flush();
  void Segment(shader::VertexOut a, shader::VertexOut b);
  ProjectedVertex Project(const shader::VertexOut& v) const;

  const DrawContext& m_ctx;
  Clipper m_clipper;
  shader::VertexIn m_in{};
  CacheEntry m_cache[kCacheSize];
  bool m_useCache = false;
  std::optional<FastTriangle> m_pending;
};

}  // namespace standin::gpu::detail
