/*
 * Carries a draw from vertex ids to queued span fills or directly shaded pixels. Assemble groups
 * ids into triangles and segments; triangles are rejected or clipped by outcode, Polygon culls
 * them, and SubTriangle picks a fast span loop or the reference path. A fast triangle may wait in
 * m_slots for a partner before it moves to the queue, so code that draws directly must first call
 * Flush and then RunQueue to keep shapes in order. The queue is shared by the Rasterizers of one
 * thread, so their draws must not be interleaved.
 */
#include "gpu/raster/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "gpu/raster/FastPaths.h"
#include "gpu/raster/LineRasterizer.h"
#include "gpu/raster/ReferenceShader.h"
#include "gpu/raster/SpanWalker.h"
#include "gpu/raster/TrivialCopy.h"

namespace standin::gpu::detail {

namespace {
// Screen positions stay within this many pixels of the render area (the guard band), and are clamped here as a
// last defence, so that 1/256-pixel fixed point never overflows.
constexpr double kMaxScreen = 1 << 20;

// A fetched attribute of 1 to 4 components, the rest (0, 0, 1) as for an attribute without them: the components
// are read one by one into registers, since a short copy into the vector followed by a load of the whole of it
// stalls.
template <class Vec>
Vec FetchComponents(const std::byte* from, int components) {
  using T = typename Vec::value_type;
  // Copies raw bits, so the source may have any alignment and integer attributes are not
  // converted.
  auto at = [from](int k) {
    T c;
    std::memcpy(&c, from + 4 * k, 4);
    return c;
  };
  switch (components) {
    case 1: return Vec{at(0), 0, 0, 1};
    case 2: return Vec{at(0), at(1), 0, 1};
    case 3: return Vec{at(0), at(1), at(2), 1};
    case 4: return Vec{at(0), at(1), at(2), at(3)};
    default: return Vec{0, 0, 0, 1};
  }
}

// Whether triangles a and b have the four corners of one axis-aligned rectangle between them, the two they share
// diagonally opposite; box is then [x0, x1) x [y0, y1) in subpixels.
bool RectangleCorners(const SnappedTriangle& a, const SnappedTriangle& b, int64_t (&box)[4]) {
  // The candidate rectangle is the bounding box of both triangles together; each vertex must then
  // sit on one of its corners.
  const int64_t x0 = std::min(*std::min_element(a.x, a.x + 3), *std::min_element(b.x, b.x + 3));
  const int64_t x1 = std::max(*std::max_element(a.x, a.x + 3), *std::max_element(b.x, b.x + 3));
  const int64_t y0 = std::min(*std::min_element(a.y, a.y + 3), *std::min_element(b.y, b.y + 3));
  const int64_t y1 = std::max(*std::max_element(a.y, a.y + 3), *std::max_element(b.y, b.y + 3));
  int shared = 0;
  int64_t sx[2] = {}, sy[2] = {};
  for (int i = 0; i < 3; ++i) {
    for (const SnappedTriangle* f : {&a, &b}) {
      if ((f->x[i] != x0 && f->x[i] != x1) || (f->y[i] != y0 && f->y[i] != y1)) return false;
    }
    for (int j = 0; j < 3; ++j) {
      if (a.x[i] == b.x[j] && a.y[i] == b.y[j]) {
        // A third match means both triangles have the same three corners and cover the same half
        // of the box.
        if (shared == 2) return false;
        sx[shared] = a.x[i];
        sy[shared++] = a.y[i];
      }
    }
  }
  // Corners (0, 0), (0, 256), (256, 256) and (0, 0), (256, 256), (256, 0) share two points that
  // differ in both x and y, a diagonal. Two points equal in x or y would be a side of the box, and
  // the triangles would overlap instead of completing each other.
  if (shared != 2 || sx[0] == sx[1] || sy[0] == sy[1]) return false;
  box[0] = x0, box[1] = x1, box[2] = y0, box[3] = y1;
  return true;
}

// One queue per thread, so that its storage is reused from draw to draw.
FastSpanQueue& ThreadQueue() {
  thread_local FastSpanQueue queue;
  return queue;
}
}  // namespace

Rasterizer::Rasterizer(const DrawContext& ctx)
    : m_ctx(ctx), m_clipper(ctx), m_queue(ThreadQueue()), m_immediate(SamplesTarget()) {
  // Transform writes just the attributes listed in the pipeline's fetch table; the others keep
  // this default for the whole draw.
  for (auto& a : m_in.attr) a = {0, 0, 0, 1};
  for (auto& a : m_in.iattr) a = {0, 0, 0, 1};
  m_queue.Discard();
}

// Matches by storage address rather than by texture object, and looks at the vertex bindings as
// well as the fragment ones. The constructor stores the answer in m_immediate, so the context must
// have its target and textures bound before a Rasterizer is built.
bool Rasterizer::SamplesTarget() const {
  if (!m_ctx.color.data) return false;
  for (const shader::Bindings* b : {&m_ctx.vsb, &m_ctx.fsb}) {
    for (const Texture* t : b->tex) {
      if (t && TextureAccess::LevelCount(*t) > 0 && TextureAccess::Plane(*t, 0).data == m_ctx.color.data) return true;
    }
  }
  return false;
}

void Rasterizer::Transform(uint32_t id, shader::VertexOut& out) {
  m_in.vertexId = id;
  for (const AttributeFetch& f : m_ctx.pipe->fetch) {
    const std::byte* base = m_ctx.vsb.buffer[f.bufferIndex];
    const size_t length = m_ctx.vsb.length[f.bufferIndex];
    // Worked out in 64 bits: with a stride of 32, id 134217728 would wrap to offset 0 in 32 bits
    // and pass the length test.
    const uint64_t at = uint64_t{id} * f.stride + f.offset;
    const size_t bytes = 4u * static_cast<size_t>(f.components);
    // An attribute must fit in the buffer whole or it takes the default. With stride 16, four
    // components and length 100, id 5 ends at 96 and is read, while id 6 would end at 112 and is
    // not.
    const bool present = base && at + bytes <= length;
    if (f.isInt) {
      m_in.iattr[f.index] = present ? FetchComponents<glm::ivec4>(base + at, f.components) : glm::ivec4{0, 0, 0, 1};
    } else {
      m_in.attr[f.index] = present ? FetchComponents<glm::vec4>(base + at, f.components) : glm::vec4{0, 0, 0, 1};
    }
  }
  // Field by field: the whole-object form compiles to a string store, slow at this size.
  out.position = glm::vec4{0, 0, 0, 1};
  static constexpr float kNoVaryings[kMaxVaryings] = {};
  std::memcpy(out.v, kNoVaryings, sizeof out.v);  // a fixed copy of constants: stores, not a string instruction
  m_ctx.pipe->vs(m_in, m_ctx.vsb, out);
}

const shader::VertexOut& Rasterizer::Vertex(uint32_t id) { return Entry(id).out; }

// The cache is direct-mapped: ids 5 and 37 both use slot 5 and evict each other. With the cache
// off, slot 0 is overwritten on each call. A returned reference therefore holds only until another
// vertex lands in its slot, and callers either copy the vertex or rule out a clash first.
Rasterizer::CacheEntry& Rasterizer::Entry(uint32_t id) {
  CacheEntry& e = m_cache[m_useCache ? id % kCacheSize : 0];
  if (!m_useCache || !e.valid || e.id != id) {
    Transform(id, e.out);
    e.id = id;
    e.valid = true;
    e.projected = false;
    e.outcode = m_clipper.Outcode(e.out.position);
  }
  return e;
}

// The projection's v points into e.out, so it is good only as long as the entry keeps this vertex;
// Entry clears the projected flag when it replaces one.
const ProjectedVertex& Rasterizer::Projected(CacheEntry& e) {
  if (!e.projected) {
    ProjectInto(e.out, e.screen);
    e.projected = true;
  }
  return e.screen;
}

void Rasterizer::IndexedTriangle(uint32_t ia, uint32_t ib, uint32_t ic) {
  const uint32_t sa = ia % kCacheSize, sb = ib % kCacheSize, sc = ic % kCacheSize;
  if ((sa == sb && ia != ib) || (sa == sc && ia != ic) || (sb == sc && ib != ic)) {
    // With two ids in one slot, a later call would overwrite a vertex still in use, so the first
    // two are copied. The third can stay a reference because no vertex is fetched after it.
    const shader::VertexOut a = Vertex(ia);
    const shader::VertexOut b = Vertex(ib);
    Triangle(a, b, Vertex(ic));
    return;
  }
  CacheEntry& a = Entry(ia);
  CacheEntry& b = Entry(ib);
  CacheEntry& c = Entry(ic);
  // A bit set in all three outcodes means the whole triangle lies beyond one clip plane; no bit in
  // any of them means it needs no clipping.
  if (a.outcode & b.outcode & c.outcode) return;
  if ((a.outcode | b.outcode | c.outcode) != 0) {
    ClippedTriangle(a.out, b.out, c.out);
    return;
  }
  const ProjectedVertex* pv[3] = {&Projected(a), &Projected(b), &Projected(c)};
  Polygon(pv, 3);
}

template <class IndexAt>
void Rasterizer::Assemble(Primitive primitive, uint32_t count, const IndexAt& indexAt) {
  switch (primitive) {
    case Primitive::Line:
      // Written as i + 1 < count, not i < count - 1, so that a count of 0 does not wrap. Vertices
      // left over at the end are ignored, here and in the triangle loops.
      for (uint32_t i = 0; i + 1 < count; i += 2) {
        // A copy, since the next Vertex call may reuse the slot.
        shader::VertexOut a = Vertex(indexAt(i));
        Segment(a, Vertex(indexAt(i + 1)));
      }
      break;
    case Primitive::Triangle:
      for (uint32_t i = 0; i + 2 < count; i += 3) {
        if (m_useCache) {
          const uint32_t ia = indexAt(i), ib = indexAt(i + 1), ic = indexAt(i + 2);
          if (m_pendingSlot < 0 || !CompletesPending(ia, ib, ic)) IndexedTriangle(ia, ib, ic);
          continue;
        }
        const shader::VertexOut a = Vertex(indexAt(i));
        const shader::VertexOut b = Vertex(indexAt(i + 1));
        Triangle(a, b, Vertex(indexAt(i + 2)));
      }
      break;
    case Primitive::TriangleStrip:
      for (uint32_t i = 0; i + 2 < count; ++i) {
        // Odd triangles of a strip run the other way round; swapping two vertices keeps every winding the same.
        const bool odd = (i & 1) != 0;
        // Ids 0, 1, 2, 3 give the triangles (0, 1, 2) and (2, 1, 3).
        if (m_useCache) {
          IndexedTriangle(indexAt(odd ? i + 1 : i), indexAt(odd ? i : i + 1), indexAt(i + 2));
          continue;
        }
        const shader::VertexOut a = Vertex(indexAt(odd ? i + 1 : i));
        const shader::VertexOut b = Vertex(indexAt(odd ? i : i + 1));
        Triangle(a, b, Vertex(indexAt(i + 2)));
      }
      break;
  }
}

void Rasterizer::DrawArrays(Primitive primitive, uint32_t first, uint32_t count) {
  m_useCache = false;
  Assemble(primitive, count, [first](uint32_t i) { return first + i; });
  // Flush moves the held-back triangle into the queue, so it has to come before RunQueue or that
  // triangle would be left undrawn.
  Flush();
  RunQueue();
}

void Rasterizer::DrawIndexed(Primitive primitive, uint32_t count, IndexType type, const uint8_t* indices) {
  // Cached vertices are kept from one indexed draw to the next on the same Rasterizer, so the
  // vertex buffers and bindings of the context must not change in between.
  m_useCache = true;
  if (type == IndexType::U16) {
    Assemble(primitive, count, [indices](uint32_t i) {
      uint16_t v;
      std::memcpy(&v, indices + 2u * i, 2);
      return uint32_t{v};
    });
  } else {
    Assemble(primitive, count, [indices](uint32_t i) {
      uint32_t v;
      std::memcpy(&v, indices + 4u * i, 4);
      return v;
    });
  }
  Flush();
  RunQueue();
}

ProjectedVertex Rasterizer::Project(const shader::VertexOut& v) const {
  ProjectedVertex p;
  ProjectInto(v, p);
  return p;
}

void Rasterizer::ProjectInto(const shader::VertexOut& v, ProjectedVertex& p) const {
  const DrawContext& c = m_ctx;
  const double w = v.position.w;
  const double q = w == 1.0 ? 1.0 : 1.0 / w;  // the division is the longest step of an orthographic vertex
  // With vpX = 0 and vpW = 640, x / w = 0.5 lands at 1.5 * 0.5 * 640 = 480. The y axis is turned
  // over: with vpY = 0 and vpH = 480, y / w = 0.5 lands at 120.
  const double sx = std::clamp(c.vpX + (v.position.x * q + 1.0) * 0.5 * c.vpW, -kMaxScreen, kMaxScreen);
  const double sy = std::clamp(c.vpY + (1.0 - v.position.y * q) * 0.5 * c.vpH, -kMaxScreen, kMaxScreen);
  // Infinities are caught by the clamp, but a NaN passes through it and must not reach the
  // conversion to an integer.
  p.X = std::isfinite(sx) ? RoundHalfAway(sx * kSubpixel) : 0;
  p.Y = std::isfinite(sy) ? RoundHalfAway(sy * kSubpixel) : 0;
  // The position is taken back from the snapped integer, so that interpolation uses the same
  // corners as coverage: 10.3 becomes 2637 / 256 = 10.30078125.
  p.sx = static_cast<double>(p.X) / kSubpixel;
  p.sy = static_cast<double>(p.Y) / kSubpixel;
  p.z = static_cast<float>(c.zNear + v.position.z * q * (c.zFar - c.zNear));
  p.q = static_cast<float>(q);
  // Only the pointer is stored, so the source vertex must outlive the projection.
  p.v = v.v;
}

void Rasterizer::Triangle(const shader::VertexOut& a, const shader::VertexOut& b, const shader::VertexOut& c) {
  const unsigned oa = m_clipper.Outcode(a.position);
  const unsigned ob = m_clipper.Outcode(b.position);
  const unsigned oc = m_clipper.Outcode(c.position);
  if (oa & ob & oc) return;
  if ((oa | ob | oc) != 0) {
    ClippedTriangle(a, b, c);
    return;
  }
  const ProjectedVertex pv[3] = {Project(a), Project(b), Project(c)};
  const ProjectedVertex* order[3] = {&pv[0], &pv[1], &pv[2]};
  Polygon(order, 3);
}

void Rasterizer::ClippedTriangle(const shader::VertexOut& a, const shader::VertexOut& b, const shader::VertexOut& c) {
  shader::VertexOut poly[Clipper::kMaxPolygon];
  const shader::VertexOut in[3] = {a, b, c};
  const int n = m_clipper.ClipPolygon(in, 3, poly, m_ctx.pipe->varyings);
  if (n < 3) return;
  ProjectedVertex pv[Clipper::kMaxPolygon];
  const ProjectedVertex* order[Clipper::kMaxPolygon];
  for (int i = 0; i < n; ++i) {
    // The projections point at the varyings in poly, which lives until Polygon returns.
    ProjectInto(poly[i], pv[i]);
    order[i] = &pv[i];
  }
  Polygon(order, n);
}

void Rasterizer::Polygon(const ProjectedVertex* const* pv, int n) {
  int64_t area2 = 0;
  for (int i = 0; i < n; ++i) {
    const ProjectedVertex& p = *pv[i];
    const ProjectedVertex& r = *pv[(i + 1) % n];
    // Shoelace sum for twice the signed area, exact in integers: coordinates reach at most 2^28,
    // so a product stays within 2^56. Corners (0, 0), (256, 0), (0, 256) give +65536, which is
    // clockwise on screen.
    area2 += p.X * r.Y - r.X * p.Y;
  }
  if (area2 == 0) return;
  // Screen y grows downward, so a counter-clockwise triangle in clip space has a negative screen area.
  const bool ccw = area2 < 0;
  const bool front = (m_ctx.winding == Winding::CCW) == ccw;
  if ((m_ctx.cull == CullMode::Front && front) || (m_ctx.cull == CullMode::Back && !front)) return;
  // Facing is settled once for the whole polygon, so the pieces of a clipped triangle cannot
  // disagree on it. Pieces of a larger fan are not held back for pairing.
  for (int i = 1; i + 1 < n; ++i) SubTriangle(*pv[0], *pv[i], *pv[i + 1], front, n == 3);
}

void Rasterizer::SubTriangle(const ProjectedVertex& p0, const ProjectedVertex& b, const ProjectedVertex& c2,
                             bool front, bool pairable) {
  const int64_t s = SignedArea2(p0.X, p0.Y, b.X, b.Y, c2.X, c2.Y);
  if (s == 0) return;
  // Swapping the last two corners gives each triangle the same orientation, with a negative area.
  // Vertex p0 stays first, and facing is passed in separately because this order no longer shows
  // it.
  const ProjectedVertex& p1 = s > 0 ? c2 : b;
  const ProjectedVertex& p2 = s > 0 ? b : c2;
  const SnappedTriangle t{{p0.X, p1.X, p2.X}, {p0.Y, p1.Y, p2.Y}};
  const DrawContext& c = m_ctx;
  ++c.stats->triangles;
  // Bounds cover each pixel the triangle touches, with the upper end exclusive: x from 300 to 700
  // subpixels gives pixels 1 up to but not including 3. FloorDiv matters left of the origin, where
  // subpixel -1 belongs to pixel -1 and not to pixel 0.
  const int64_t bx0 = std::max<int64_t>(c.clipX0, FloorDiv(std::min({p0.X, p1.X, p2.X}), kSubpixel));
  const int64_t by0 = std::max<int64_t>(c.clipY0, FloorDiv(std::min({p0.Y, p1.Y, p2.Y}), kSubpixel));
  const int64_t bx1 = std::min<int64_t>(c.clipX1, FloorDiv(std::max({p0.X, p1.X, p2.X}), kSubpixel) + 1);
  const int64_t by1 = std::min<int64_t>(c.clipY1, FloorDiv(std::max({p0.Y, p1.Y, p2.Y}), kSubpixel) + 1);
  if (bx0 >= bx1 || by0 >= by1) return;
  AddRows(by0, by1);
  // Built in the slot the held-back triangle does not use, so that holding it back copies nothing.
  const int slot = m_pendingSlot == 0 ? 1 : 0;
  FastTriangle& f = m_slots[slot];
  f.t = t;
  f.fn = nullptr;
  ResetTrivially(f.ctx);
  f.x0 = static_cast<int>(bx0), f.y0 = static_cast<int>(by0);
  f.x1 = static_cast<int>(bx1), f.y1 = static_cast<int>(by1);
  f.fn = FastPaths::Setup(c, p0, p1, p2, static_cast<int>(bx0), static_cast<int>(by0), static_cast<int>(bx1 - bx0),
                          static_cast<int>(by1 - by0), f.ctx);
  if (f.fn) {
    if (m_pendingSlot >= 0 && pairable && TryRectangle(m_slots[m_pendingSlot], f)) {
      m_pendingSlot = -1;
      return;
    }
    // No merge took place, so the older triangle must enter the queue ahead of this one. It sits
    // in the other slot, so f is untouched by this.
    Flush();
    if (pairable) {
      m_pendingSlot = slot;
    } else {
      DrawFast(f);
    }
    return;
  }
  // The reference path writes straight to the target, so shapes that came earlier have to be there
  // first.
  Flush();
  RunQueue();
  FinishTargetClear();
  Interpolants ip;
  if (!ip.Setup(p0, p1, p2, c.pipe->fragmentVaryings)) return;
  // The write limit narrows just the rows walked; the planes come from the whole triangle, so a
  // pixel's values do not depend on the limit.
  WalkSpans(t, c.clipX0, std::max(c.clipY0, c.writeY0), c.clipX1, std::min(c.clipY1, c.writeY1),
            [&](int y, int x0, int x1) { ReferenceShader::ShadeSpan(c, ip, front, y, x0, x1); });
}

void Rasterizer::DrawFast(const FastTriangle& f) {
  m_queue.AddTriangle(f.t, f.fn, f.ctx, f.x0, f.y0, f.x1, f.y1);
  if (m_immediate) RunQueue();
}

void Rasterizer::RunQueue() {
  m_ctx.stats->fastPathPixels +=
      m_queue.Run(m_ctx.colorTexture, m_ctx.clipX0, std::max(m_ctx.clipY0, m_ctx.writeY0), m_ctx.clipX1,
                  std::min(m_ctx.clipY1, m_ctx.writeY1));
}

void Rasterizer::FinishTargetClear() const {
  if (m_ctx.colorTexture) TextureAccess::FinishClear(*m_ctx.colorTexture);
}

void Rasterizer::Flush() {
  if (m_pendingSlot < 0) return;
  const int slot = m_pendingSlot;
  m_pendingSlot = -1;
  DrawFast(m_slots[slot]);
}

bool Rasterizer::SameFill(const FastTriangle& a, SpanFn fn, const FastSpanCtx& q) {
  if (a.fn != fn) return false;
  const FastSpanCtx& p = a.ctx;
  if (std::memcmp(p.colour, q.colour, 4) != 0 || p.src != q.src || p.offX != q.offX || p.offY != q.offY) return false;
  // Each triangle's gradient is worked out from its own first vertex, so only identical planes may share a fill.
  if (!(p.gradient == q.gradient)) return false;
  // Planes computed from different vertices of one quad differ by rounding, so they are compared
  // with a tolerance that grows with the value: about 1e-9 near 0 and about 1e-6 near 1000.
  auto near = [](double u, double v) { return std::fabs(u - v) <= 1e-9 * (1.0 + std::fabs(u)); };
  return near(p.sA, q.sA) && near(p.sB, q.sB) && near(p.sC, q.sC) && near(p.tA, q.tA) && near(p.tB, q.tB) &&
         near(p.tC, q.tC);
}

bool Rasterizer::TryRectangle(const FastTriangle& a, const FastTriangle& b) {
  int64_t box[4];
  if (!SameFill(a, b.fn, b.ctx) || !RectangleCorners(a.t, b.t, box)) return false;
  AddMergedRectangle(a, box);
  return true;
}

void Rasterizer::AddMergedRectangle(const FastTriangle& a, const int64_t (&box)[4]) {
  // Pixels whose centres lie in [x0, x1) x [y0, y1).
  const int64_t half = kSubpixel / 2;
  // The centre of pixel i is at 256 * i + 128. A box from 300 to 700 gives CeilDiv(172, 256) = 1
  // and CeilDiv(572, 256) = 3, so pixels 1 and 2, with centres 384 and 640. A centre exactly on
  // the lower edge is in, one on the upper edge is out.
  const int cx0 = static_cast<int>(std::max<int64_t>(m_ctx.clipX0, CeilDiv(box[0] - half, kSubpixel)));
  const int cx1 = static_cast<int>(std::min<int64_t>(m_ctx.clipX1, CeilDiv(box[1] - half, kSubpixel)));
  const int cy0 = static_cast<int>(std::max<int64_t>(m_ctx.clipY0, CeilDiv(box[2] - half, kSubpixel)));
  const int cy1 = static_cast<int>(std::min<int64_t>(m_ctx.clipY1, CeilDiv(box[3] - half, kSubpixel)));
  m_queue.AddRectangle(a.fn, a.ctx, cx0, cy0, cx1, cy1);
  if (m_immediate) RunQueue();
}

bool Rasterizer::CompletesPending(uint32_t ia, uint32_t ib, uint32_t ic) {
  // The steps of IndexedTriangle, Polygon and SubTriangle for an unclipped triangle, in the same order; any other
  // outcome is left to them.
  const uint32_t sa = ia % kCacheSize, sb = ib % kCacheSize, sc = ic % kCacheSize;
  // Clashing slots need the copies that IndexedTriangle makes, so this case goes back to it.
  if ((sa == sb && ia != ib) || (sa == sc && ia != ic) || (sb == sc && ib != ic)) return false;
  // From here on the three entries stay put, as their slots are known not to clash. After a
  // refusal IndexedTriangle finds them in the cache and does not transform them again.
  CacheEntry& ea = Entry(ia);
  CacheEntry& eb = Entry(ib);
  CacheEntry& ec = Entry(ic);
  if ((ea.outcode | eb.outcode | ec.outcode) != 0) return false;
  const ProjectedVertex& p0 = Projected(ea);
  const ProjectedVertex* p1 = &Projected(eb);
  const ProjectedVertex* p2 = &Projected(ec);
  // Polygon's area sum over three vertices is this same exact integer.
  const int64_t s = SignedArea2(p0.X, p0.Y, p1->X, p1->Y, p2->X, p2->Y);
  if (s == 0) return false;
  const bool front = (m_ctx.winding == Winding::CCW) == (s < 0);
  if ((m_ctx.cull == CullMode::Front && front) || (m_ctx.cull == CullMode::Back && !front)) return false;
  if (s > 0) std::swap(p1, p2);
  const SnappedTriangle t{{p0.X, p1->X, p2->X}, {p0.Y, p1->Y, p2->Y}};
  const DrawContext& c = m_ctx;
  const int64_t bx0 = std::max<int64_t>(c.clipX0, FloorDiv(std::min({t.x[0], t.x[1], t.x[2]}), kSubpixel));
  const int64_t by0 = std::max<int64_t>(c.clipY0, FloorDiv(std::min({t.y[0], t.y[1], t.y[2]}), kSubpixel));
  const int64_t bx1 = std::min<int64_t>(c.clipX1, FloorDiv(std::max({t.x[0], t.x[1], t.x[2]}), kSubpixel) + 1);
  const int64_t by1 = std::min<int64_t>(c.clipY1, FloorDiv(std::max({t.y[0], t.y[1], t.y[2]}), kSubpixel) + 1);
  if (bx0 >= bx1 || by0 >= by1) return false;
  const FastTriangle& pending = m_slots[m_pendingSlot];
  int64_t box[4];
  if (!RectangleCorners(pending.t, t, box)) return false;
  // Nothing is lost if the match fails, since SubTriangle resets this slot before it uses it.
  FastSpanCtx& ctx = m_slots[m_pendingSlot == 0 ? 1 : 0].ctx;  // the room SubTriangle would build it in
  ResetTrivially(ctx);
  const SpanFn fn = FastPaths::Setup(c, p0, *p1, *p2, static_cast<int>(bx0), static_cast<int>(by0),
                                     static_cast<int>(bx1 - bx0), static_cast<int>(by1 - by0), ctx);
  if (!fn || !SameFill(pending, fn, ctx)) return false;
  // Counted only once success is certain, because after a refusal SubTriangle does its own
  // counting. The rows of the held-back triangle were added when it was set up, so just this one's
  // are added here.
  ++c.stats->triangles;
  AddRows(by0, by1);
  // This frees the slot by index alone; its contents stay, so pending can still be read below.
  m_pendingSlot = -1;
  AddMergedRectangle(pending, box);
  return true;
}

void Rasterizer::Segment(shader::VertexOut a, shader::VertexOut b) {
  Flush();
  RunQueue();
  FinishTargetClear();
  const unsigned oa = m_clipper.Outcode(a.position);
  const unsigned ob = m_clipper.Outcode(b.position);
  if (oa & ob) return;
  if ((oa | ob) != 0 && !m_clipper.ClipSegment(a, b, m_ctx.pipe->varyings)) return;
  // The projections point into a and b, which are this call's own copies and not cache entries.
  const ProjectedVertex pa = Project(a);
  const ProjectedVertex pb = Project(b);
  // Every pixel of the line lies in a row its ends span, give or take one.
  AddRows(static_cast<int64_t>(std::floor(std::min(pa.sy, pb.sy))) - 1,
          static_cast<int64_t>(std::ceil(std::max(pa.sy, pb.sy))) + 2);
  LineRasterizer::Draw(m_ctx, pa, pb);
}

void Rasterizer::AddRows(int64_t y0, int64_t y1) {
  y0 = std::max<int64_t>(y0, m_ctx.clipY0);
  y1 = std::min<int64_t>(y1, m_ctx.clipY1);
  // An empty range must not reach the union: rows 90 to 95 against a clip end of 50 become [90,
  // 50), which would still raise m_rowsY1 to 50.
  if (y0 >= y1) return;
  m_rowsY0 = std::min(m_rowsY0, static_cast<int>(y0));
  m_rowsY1 = std::max(m_rowsY1, static_cast<int>(y1));
}

}  // namespace standin::gpu::detail
