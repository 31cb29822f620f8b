#include "core/Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Coordinates.h"
#include "core/WindowState.h"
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

void Blit(const gpu::Texture& tex, const Rect& place, ComposedFrame& out) {
  // Layers hold one of the two four-byte colour formats.
  const bool swap = tex.Format() == gpu::PixelFormat::RGBA8Unorm;
  if (!swap && tex.Format() != gpu::PixelFormat::BGRA8Unorm) return;
  tex.ReadPixels([&](const uint8_t* px, int tw, int th) {
    const int x0 = static_cast<int>(std::lround(place.origin.x));
    const int y0 = static_cast<int>(std::lround(Coordinates::TopRowOf(place, out.height)));
    const int w = std::min(tw, static_cast<int>(std::lround(place.size.width)));
    const int h = std::min(th, static_cast<int>(std::lround(place.size.height)));
    const int cx0 = std::max(0, x0);
    const int cy0 = std::max(0, y0);
    const int cx1 = std::min(out.width, x0 + w);
    const int cy1 = std::min(out.height, y0 + h);
    for (int y = cy0; y < cy1; ++y) {
      const uint8_t* src = px + (static_cast<size_t>(y - y0) * tw + (cx0 - x0)) * 4;
      uint8_t* dst = out.bgra.data() + (static_cast<size_t>(y) * out.width + cx0) * 4;
      if (swap) {
        CopyRowOpaque(src, dst, cx1 - cx0, true);
      } else {
        CopyRowOpaque(src, dst, cx1 - cx0, false);
      }
    }
  });
}

// The window's background: opaque black.
void FillBlack(std::vector<uint8_t>& bgra, size_t pixels) {
  bgra.resize(pixels * 4);
  constexpr uint32_t kOpaqueBlack = 0xFF000000u;
  for (size_t i = 0; i < pixels; ++i) std::memcpy(bgra.data() + i * 4, &kOpaqueBlack, 4);
}

std::vector<LayerStamp> Stamps(const std::vector<Placed>& layers) {
  std::vector<LayerStamp> stamps;
  stamps.reserve(layers.size());
  for (const auto& p : layers) {
    const auto shown = p.layer->DisplayedFrame();
    stamps.push_back({p.layer.get(), shown && shown->texture ? shown->texture->ContentKey() : 0, p.rect});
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
  out.width = w;
  out.height = h;
  out.serial = serial;
  out.sources = std::move(stamps);
  FillBlack(out.bgra, static_cast<size_t>(w) * h);
  for (const auto& p : layers) {
    if (auto shown = p.layer->DisplayedFrame(); shown && shown->texture) Blit(*shown->texture, p.rect, out);
  }
  return Result::Composed;
}

}  // namespace standin::ui::detail
