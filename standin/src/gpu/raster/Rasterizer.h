#pragma once
// Runs one draw: fetches vertices through the pipeline's vertex descriptor, calls the vertex function (with a
// small post-transform cache for indexed draws), assembles lines, triangles and strips (odd strip triangles
// swapped to keep their winding), clips, projects through the viewport, culls by winding, and hands each
// triangle to a fast span loop or the reference path. Two consecutive fast triangles that make up an axis-aligned
// rectangle with the same span context are filled as one rectangle: by the top-left rule they cover exactly its
// pixels, so the result is the same with half the spans. Fast shapes are queued and drawn band by band when the
// draw ends or a shape of the reference path comes, unless the draw samples its own target, which must see each
// shape written before the next. Expects the draw's textures to be locked.
#include <cstdint>
#include <utility>

#include "gpu/raster/Clipper.h"
#include "gpu/raster/DrawContext.h"
#include "gpu/raster/FastSpanQueue.h"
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
  // The rows [first, second) that the draws so far could write without the context's row limit (empty: none).
  std::pair<int, int> Rows() const { return {m_rowsY0, m_rowsY1 > m_rowsY0 ? m_rowsY1 : m_rowsY0}; }

 private:
  static constexpr int kCacheSize = 32;
  // A transformed vertex with its clip outcode and, once a whole triangle needs it, its projection: indexed
  // quads share vertices between their triangles.
  struct CacheEntry {
    uint32_t id = 0;
    bool valid = false;
    bool projected = false;
    unsigned outcode = 0;
    shader::VertexOut out;
    ProjectedVertex screen;
  };

  // A fast triangle held back in case the next one completes a rectangle with it.
  struct FastTriangle {
    SnappedTriangle t;
    SpanFn fn;
    FastSpanCtx ctx;
    int x0, y0, x1, y1;  // pixel bounds, clipped
  };

  template <class IndexAt>
  void Assemble(Primitive primitive, uint32_t count, const IndexAt& indexAt);
  void Transform(uint32_t id, shader::VertexOut& out);
  const shader::VertexOut& Vertex(uint32_t id);
  CacheEntry& Entry(uint32_t id);
  const ProjectedVertex& Projected(CacheEntry& e);
  // A triangle of cached vertices, or of copies when two of them would share a cache slot.
  void IndexedTriangle(uint32_t ia, uint32_t ib, uint32_t ic);
  void Triangle(const shader::VertexOut& a, const shader::VertexOut& b, const shader::VertexOut& c);
  void ClippedTriangle(const shader::VertexOut& a, const shader::VertexOut& b, const shader::VertexOut& c);
  void Polygon(const ProjectedVertex* const* pv, int n);
  void SubTriangle(const ProjectedVertex& p0, const ProjectedVertex& p1, const ProjectedVertex& p2, bool front,
                   bool pairable);
  // The next triangle of an indexed list when it completes a rectangle with the held-back one: decided and queued
  // as SubTriangle and TryRectangle would, without building it as a held-back triangle first. False, with nothing
  // changed but the vertex cache, when the plain path has to take it.
  bool CompletesPending(uint32_t ia, uint32_t ib, uint32_t ic);
  void DrawFast(const FastTriangle& f);
  bool TryRectangle(const FastTriangle& a, const FastTriangle& b);
  // Whether a triangle with span loop fn and context q may be filled with a's.
  static bool SameFill(const FastTriangle& a, SpanFn fn, const FastSpanCtx& q);
  // Queues the rectangle of a, whose corners are [x0, x1) x [y0, y1) in subpixels, as one fill.
  void AddMergedRectangle(const FastTriangle& a, const int64_t (&box)[4]);
  // Queues the triangle held back for pairing.
  void Flush();
  // Draws everything queued.
  void RunQueue();
  // Writes what is left of the target's clear, before pixels are drawn one by one.
  void FinishTargetClear() const;
  bool SamplesTarget() const;
  void Segment(shader::VertexOut a, shader::VertexOut b);
  ProjectedVertex Project(const shader::VertexOut& v) const;
  // The same into p, field by field: a vertex is read back field by field soon after, which a whole-struct copy
  // of a returned value would stall.
  void ProjectInto(const shader::VertexOut& v, ProjectedVertex& p) const;
  void AddRows(int64_t y0, int64_t y1);

  const DrawContext& m_ctx;
  Clipper m_clipper;
  shader::VertexIn m_in{};
  CacheEntry m_cache[kCacheSize];
  bool m_useCache = false;
  // Two triangles' room: the one held back for pairing (m_pendingSlot, -1 for none) and the one being set up.
  FastTriangle m_slots[2]{};
  int m_pendingSlot = -1;
  FastSpanQueue& m_queue;
  const bool m_immediate;  // each fast shape drawn as it comes
  int m_rowsY0 = 1 << 30;
  int m_rowsY1 = 0;
};

}  // namespace standin::gpu::detail
