#pragma once
// The fast-path work of one draw, held back and then run in bands of rows: each band replays, in draw order, the
// parts of the queued rectangles and triangles that fall in it. A pixel sees the same blends in the same order as
// when each shape is drawn in turn, so the result is identical, while the band of the target being written stays
// in the cache instead of every shape pulling its rows from memory again.
#include <cstdint>
#include <vector>

#include "gpu/raster/FastSpans.h"
#include "gpu/raster/SpanWalker.h"
#include "standin/gpu/Texture.h"

namespace standin::gpu::detail {

class FastSpanQueue {
 public:
  // A triangle whose covered pixels lie in [x0, x1) x [y0, y1).
  void AddTriangle(const SnappedTriangle& t, SpanFn fn, const FastSpanCtx& ctx, int x0, int y0, int x1, int y1);
  // Every pixel of [x0, x1) x [y0, y1), which must be inside the clip rectangle.
  void AddRectangle(SpanFn fn, const FastSpanCtx& ctx, int x0, int y0, int x1, int y1);
  // Draws everything queued into target, clipping triangles to [clipX0, clipX1) x [clipY0, clipY1), and empties
  // the queue; returns the number of pixels written. Each band's rows get any clear still owed to them first.
  uint64_t Run(const Texture* target, int clipX0, int clipY0, int clipX1, int clipY1);
  // Drops whatever an unfinished draw left behind.
  void Discard() { m_count = 0; }

 private:
  // What a band reads of every item first, then the context the span loops read from its start.
  struct Item {
    SpanFn fn;
    int x0, y0, x1, y1;  // the rectangle, or the triangle's bounds
    bool rectangle;
    FastSpanCtx ctx;
    SnappedTriangle t;  // triangles only
  };

  // The next item's room: items are kept from draw to draw (only m_count of them are queued), so that queueing
  // one writes its fields and nothing else.
  Item& NextItem();
  uint64_t RunBand(int band) const;

  std::vector<Item> m_items;
  size_t m_count = 0;
  std::vector<std::vector<uint32_t>> m_bands;  // indices of the items that reach each band, in draw order
  int m_top = 0;
  int m_bottom = 0;
  int m_clip[4] = {};
};

}  // namespace standin::gpu::detail
