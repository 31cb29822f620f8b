#include "core/Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "core/Coordinates.h"
#include "core/WindowState.h"
#include "gpu/PassRecord.h"
#include "gpu/TextureAccess.h"
#include "standin/gpu/MetalLayer.h"
#include "standin/gpu/Texture.h"
#include "standin/ui/View.h"
#include "standin/ui/Window.h"

namespace standin::ui::detail {

namespace {

struct Placed {
  std::shared_ptr<gpu::MetalLayer> layer;
  Rect rect;  // in content coordinates, y up
};

void Collect(const std::shared_ptr<View>& view, Point origin, std::vector<Placed>& out, int depth = 0) {
  if (!view || depth > 64) return;
  const Rect f = view->Frame();
  const Point o{origin.x + f.origin.x, origin.y + f.origin.y};
  if (auto layer = view->Layer()) out.push_back({layer, {o, f.size}});
  for (const auto& sub : view->Subviews()) Collect(sub, o, out, depth + 1);
}

// One row of a frame into the window's BGRA rows, opaque: texel words are read and written whole, so the loop
// vectorises.
void CopyRowOpaque(const uint8_t* src, uint8_t* dst, int count, bool swap) {
  for (int x = 0; x < count; ++x, src += 4, dst += 4) {
    uint32_t texel;
    std::memcpy(&texel, src, 4);
    if (swap) texel = (texel & 0x0000FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
    texel |= 0xFF000000u;
    std::memcpy(dst, &texel, 4);
  }
}

// The window's pixels a blit wrote: columns [x0, x1) of rows [y0, y1), rows from the top.
struct Covered {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Writes every pixel of the part of the window the frame covers in the rows [rowsY0, rowsY1), opaque, and returns
// that part.
Covered Blit(const gpu::Texture& tex, const Rect& place, ComposedFrame& out, int rowsY0, int rowsY1) {
  Covered covered;
  // Layers hold one of the two four-byte colour formats.
  const bool swap = tex.Format() == gpu::PixelFormat::RGBA8Unorm;
  if (!swap && tex.Format() != gpu::PixelFormat::BGRA8Unorm) return covered;
  tex.ReadPixels([&](const uint8_t* px, int tw, int th) {
    const int x0 = static_cast<int>(std::lround(place.origin.x));
    const int y0 = static_cast<int>(std::lround(Coordinates::TopRowOf(place, out.height)));
    const int w = std::min(tw, static_cast<int>(std::lround(place.size.width)));
    const int h = std::min(th, static_cast<int>(std::lround(place.size.height)));
    const int cx0 = std::max(0, x0);
    const int cy0 = std::max({0, y0, rowsY0});
    const int cx1 = std::min(out.width, x0 + w);
    const int cy1 = std::min({out.height, y0 + h, rowsY1});
    for (int y = cy0; y < cy1; ++y) {
      const uint8_t* src = px + (static_cast<size_t>(y - y0) * tw + (cx0 - x0)) * 4;
      uint8_t* dst = out.bgra.data() + (static_cast<size_t>(y) * out.width + cx0) * 4;
      if (swap) {
        CopyRowOpaque(src, dst, cx1 - cx0, true);
      } else {
        CopyRowOpaque(src, dst, cx1 - cx0, false);
      }
    }
    if (cx0 < cx1 && cy0 < cy1) covered = {cx0, cy0, cx1, cy1};
  });
  return covered;
}

void FillBlack(uint8_t* dst, size_t pixels) {
  constexpr uint32_t kOpaqueBlack = 0xFF000000u;
  for (size_t i = 0; i < pixels; ++i) std::memcpy(dst + i * 4, &kOpaqueBlack, 4);
}

// The window's background, opaque black, in the rows [y0, y1) everywhere but the part the first frame already
// covers: no pixel of the window is written twice when one layer fills it.
void FillBlackAround(ComposedFrame& out, const Covered& c, int y0, int y1) {
  const auto row = [&](int y) { return out.bgra.data() + static_cast<size_t>(y) * out.width * 4; };
  if (c.x0 >= c.x1 || c.y0 >= c.y1) {
    FillBlack(row(y0), static_cast<size_t>(y1 - y0) * out.width);
    return;
  }
  FillBlack(row(y0), static_cast<size_t>(c.y0 - y0) * out.width);
  for (int y = c.y0; y < c.y1; ++y) {
    FillBlack(row(y), static_cast<size_t>(c.x0));
    FillBlack(row(y) + static_cast<size_t>(c.x1) * 4, static_cast<size_t>(out.width - c.x1));
  }
  FillBlack(row(c.y1), static_cast<size_t>(y1 - c.y1) * out.width);
}

// The window rows in which a composition of `now` can differ from the one of `before` (same window size): each
// layer in the same place, and every layer whose frame changed drawn by the same pass as before, so that the two
// frames' records tell the rows in which they differ. Null when the whole window must be composed.
std::optional<std::pair<int, int>> ChangedRows(const std::vector<LayerStamp>& before,
                                               const std::vector<LayerStamp>& now, int height) {
  if (before.size() != now.size()) return std::nullopt;
  int y0 = height;
  int y1 = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    const LayerStamp& a = before[i];
    const LayerStamp& b = now[i];
    if (a.layer != b.layer || !Same(a.rect, b.rect)) return std::nullopt;
    if (a.contentKey == b.contentKey) continue;
    if (!a.record || !b.record || a.record->header != b.record->header) return std::nullopt;
    const auto [r0, r1] = gpu::detail::PassRecord::ChangedRows(*a.record, *b.record);
    if (r0 >= r1) continue;
    const int top = static_cast<int>(std::lround(Coordinates::TopRowOf(b.rect, height)));
    y0 = std::min(y0, std::max(0, top + r0));
    y1 = std::max(y1, std::min(height, top + r1));
  }
  return std::pair{y0, std::max(y0, y1)};
}

std::vector<LayerStamp> Stamps(const std::vector<Placed>& layers) {
  std::vector<LayerStamp> stamps;
  stamps.reserve(layers.size());
  for (const auto& p : layers) {
    const auto shown = p.layer->DisplayedFrame();
    const gpu::Texture* texture = shown ? shown->texture.get() : nullptr;
    auto record = texture ? gpu::detail::TextureAccess::Record(*texture) : nullptr;
    const uint64_t key = texture ? texture->ContentKey() : 0;
    // The record read before the key: a frame written in between has another key than the one recorded.
    if (record && record->colourKey != key) record.reset();
    stamps.push_back({p.layer.get(), key, p.rect, std::move(record)});
  }
  return stamps;
}

}  // namespace

Compositor::Result Compositor::Compose(Window& window, ComposedFrame& out, bool force) {
  const Size size = window.ContentRect().size;
  const int w = std::max(0, static_cast<int>(std::lround(size.width)));
  const int h = std::max(0, static_cast<int>(std::lround(size.height)));
  // Read before latching: the frames latched are at least as new as this count.
  const uint64_t serial = WindowAccess::PresentCount(window);
  std::vector<Placed> layers;
  Collect(window.ContentView(), {0, 0}, layers);
  bool fresh = false;
  for (const auto& p : layers) fresh = p.layer->LatchPendingFrame().has_value() || fresh;
  std::vector<LayerStamp> stamps = Stamps(layers);
  if (!force && out.width == w && out.height == h && stamps == out.sources) {
    if (!fresh) return Result::Unchanged;
    out.serial = serial;
    return Result::Repeated;
  }
  std::pair<int, int> rows{0, h};
  if (!force && out.width == w && out.height == h && out.bgra.size() == static_cast<size_t>(w) * h * 4) {
    rows = ChangedRows(out.sources, stamps, h).value_or(rows);
  }
  out.width = w;
  out.height = h;
  out.serial = serial;
  out.sources = std::move(stamps);
  out.bgra.resize(static_cast<size_t>(w) * h * 4);
  ++out.composition;
  out.changedY0 = rows.first;
  out.changedY1 = rows.second;
  if (rows.first >= rows.second) return Result::Composed;
  bool first = true;
  for (const auto& p : layers) {
    auto shown = p.layer->DisplayedFrame();
    const Covered covered =
        shown && shown->texture ? Blit(*shown->texture, p.rect, out, rows.first, rows.second) : Covered{};
    if (first) FillBlackAround(out, covered, rows.first, rows.second);
    first = false;
  }
  if (first) FillBlackAround(out, {}, rows.first, rows.second);
  return Result::Composed;
}

}  // namespace standin::ui::detail
