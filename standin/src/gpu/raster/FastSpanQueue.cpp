/*
 * Keeps shapes in a list of reusable slots and draws them later in bands of 64 rows. The two Add
 * methods only fill a slot; pixels are touched in Run, which finds the rows in use, lists the
 * items that reach each band and hands the bands to RunBand from top to bottom. Indices are
 * appended in queue order, which keeps the blending order within a band. Run leaves m_count at
 * zero on every return.
 */
#include "gpu/raster/FastSpanQueue.h"

#include <algorithm>

#include "gpu/TextureAccess.h"
#include "gpu/raster/TrivialCopy.h"

namespace standin::gpu::detail {

namespace {
// Rows per band: a band of a 1280-pixel target is 320 KiB, which stays in a core's second-level cache with the
// textures read, and a 64-row sprite reaches two bands at most, not three.
constexpr int kBandRows = 64;
}  // namespace

// A reused slot still holds an earlier draw's values, so the caller must set each field that
// RunBand will read. The reference lasts only until the next call, since emplace_back can move the
// items.
FastSpanQueue::Item& FastSpanQueue::NextItem() {
  if (m_count == m_items.size()) m_items.emplace_back();
  return m_items[m_count++];
}

void FastSpanQueue::AddTriangle(const SnappedTriangle& t, SpanFn fn, const FastSpanCtx& ctx, int x0, int y0, int x1,
                                int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  Item& item = NextItem();
  item.fn = fn;
  item.x0 = x0, item.y0 = y0, item.x1 = x1, item.y1 = y1;
  item.rectangle = false;
  CopyTrivially(item.ctx, ctx);
  item.t = t;
}

void FastSpanQueue::AddRectangle(SpanFn fn, const FastSpanCtx& ctx, int x0, int y0, int x1, int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  Item& item = NextItem();
  item.fn = fn;
  item.x0 = x0, item.y0 = y0, item.x1 = x1, item.y1 = y1;
  // item.t keeps whatever an earlier triangle left there; RunBand reads it only when this flag is
  // false.
  item.rectangle = true;
  CopyTrivially(item.ctx, ctx);
}

uint64_t FastSpanQueue::Run(const Texture* target, int clipX0, int clipY0, int clipX1, int clipY1) {
  if (m_count == 0) return 0;
  m_clip[0] = clipX0, m_clip[1] = clipY0, m_clip[2] = clipX1, m_clip[3] = clipY1;
  m_top = m_items.front().y0;
  m_bottom = m_items.front().y1;
  for (size_t i = 0; i < m_count; ++i) {
    const Item& item = m_items[i];
    m_top = std::min(m_top, item.y0);
    m_bottom = std::max(m_bottom, item.y1);
  }
  // Items lie inside the clip rectangle unless the rows are narrowed: then only the rows inside are drawn.
  m_top = std::max(m_top, clipY0);
  m_bottom = std::min(m_bottom, clipY1);
  // Narrowed rows may miss the items altogether. The queue must still be emptied here, or the next
  // draw would replay them.
  if (m_top >= m_bottom) {
    m_count = 0;
    return 0;
  }
  // Rounds up: 128 rows make 2 bands, 129 make 3.
  const int bands = (m_bottom - m_top + kBandRows - 1) / kBandRows;
  if (static_cast<int>(m_bands.size()) < bands) m_bands.resize(static_cast<size_t>(bands));
  for (int b = 0; b < bands; ++b) m_bands[static_cast<size_t>(b)].clear();
  for (size_t i = 0; i < m_count; ++i) {
    const Item& item = m_items[i];
    const int top = std::max(item.y0, m_top);
    const int bottom = std::min(item.y1, m_bottom);
    if (top >= bottom) continue;
    const int first = (top - m_top) / kBandRows;
    // bottom is exclusive, hence the - 1: with m_top 0, an item on rows [60, 70) reaches bands 0
    // and 1, while one ending at 64 stays in band 0.
    const int last = (bottom - 1 - m_top) / kBandRows;
    for (int b = first; b <= last; ++b) m_bands[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(i));
  }
  uint64_t pixels = 0;
  for (int b = 0; b < bands; ++b) {
    const int y0 = m_top + b * kBandRows;
    // Has to come before the band is drawn, because blending reads the pixels already in the
    // target.
    if (target) TextureAccess::ClearRows(*target, y0, std::min(y0 + kBandRows, m_bottom));
    pixels += RunBand(b);
  }
  m_count = 0;
  return pixels;
}

uint64_t FastSpanQueue::RunBand(int band) const {
  const int y0 = m_top + band * kBandRows;
  const int y1 = std::min(y0 + kBandRows, m_bottom);
  uint64_t pixels = 0;
  const std::vector<uint32_t>& list = m_bands[static_cast<size_t>(band)];
  for (size_t k = 0; k < list.size(); ++k) {
    if (k + 2 < list.size()) {
      // The items are far apart in memory: ask for the one after next while this one is drawn.
      const char* ahead = reinterpret_cast<const char*>(&m_items[list[k + 2]]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    const Item& item = m_items[list[k]];
    if (item.rectangle) {
      const int top = std::max(item.y0, y0);
      const int bottom = std::min(item.y1, y1);
      if (top >= bottom) continue;
      if (item.ctx.rect) {
        item.ctx.rect(item.ctx, item.x0, top, item.x1, bottom);
      } else {
        for (int y = top; y < bottom; ++y) item.fn(item.ctx, y, item.x0, item.x1);
      }
      pixels += static_cast<uint64_t>(item.x1 - item.x0) * static_cast<uint64_t>(std::max(0, bottom - top));
    } else {
      // Narrowing the clip rows to the band lets neighbouring bands share a triangle without
      // drawing a row twice.
      WalkSpans(item.t, m_clip[0], std::max(m_clip[1], y0), m_clip[2], std::min(m_clip[3], y1),
                [&](int y, int x0, int x1) {
                  item.fn(item.ctx, y, x0, x1);
                  pixels += static_cast<uint64_t>(x1 - x0);
                });
    }
  }
  return pixels;
}

}  // namespace standin::gpu::detail
