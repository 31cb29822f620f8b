#pragma once
// The rasteriser's and the samplers' way into a texture's storage. Callers hold the texture's lock (a draw's
// TextureLockSet, or the texture operation itself) for as long as they use the pointers. The calls that start or
// write a deferred clear need it exclusively, except FinishClear (and so Plane), which serialises readers itself.
#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "gpu/FillPattern.h"
#include "gpu/PassRecord.h"

#include "standin/gpu/Texture.h"

namespace standin::gpu::detail {

// One level of a colour texture as the inner loops see it.
struct TexelPlane {
  uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int bpp = 0;
  size_t stride = 0;  // bytes per row
  PixelFormat format = PixelFormat::Invalid;
};

struct TextureAccess {
  static std::shared_mutex& Lock(const Texture& t) { return t.m_lock; }
  static int LevelCount(const Texture& t) { return static_cast<int>(t.m_levels.size()); }
  // A level as it is, with any colour clear of level 0 completed first.
  static TexelPlane Plane(const Texture& t, int level) {
    if (level == 0) FinishClear(t);
    return PlaneAsStored(t, level);
  }
  // The level without completing a clear: for a draw into it, which writes the rows it reaches with ClearRows.
  static TexelPlane PlaneAsStored(const Texture& t, int level) {
    const auto& l = t.m_levels[static_cast<size_t>(level)];
    const int bpp = t.m_desc.format == PixelFormat::A8Unorm || t.m_desc.format == PixelFormat::R8Unorm ? 1 : 4;
    return {const_cast<uint8_t*>(l.bytes.data()), l.width, l.height, bpp, static_cast<size_t>(l.width) * bpp,
            t.m_desc.format};
  }
  static void SetContentKey(Texture& t, uint64_t key) { t.m_contentKey.store(key, std::memory_order_release); }
  // Set once, before the texture is handed out.
  static void MarkDrawable(Texture& t, std::weak_ptr<MetalLayer> layer = {}) {
    t.m_drawable = true;
    t.m_layer = std::move(layer);
  }
  static bool IsDrawable(const Texture& t) { return t.m_drawable; }
  static std::shared_ptr<MetalLayer> LayerOf(const Texture& t) { return t.m_layer.lock(); }
  static bool HasDepth(const Texture& t) { return !t.m_depth.empty(); }
  static bool HasStencil(const Texture& t) { return !t.m_stencil.empty(); }
  // The planes with any deferred clear written into them.
  static float* Depth(const Texture& t) {
    if (t.m_depth.empty()) return nullptr;
    auto& plane = const_cast<std::vector<float>&>(t.m_depth);
    if (t.m_depthClear) FillPlane(plane.data(), plane.size(), *t.m_depthClear);
    const_cast<Texture&>(t).m_depthClear.reset();
    return plane.data();
  }
  static uint8_t* Stencil(const Texture& t) {
    if (t.m_stencil.empty()) return nullptr;
    auto& plane = const_cast<std::vector<uint8_t>&>(t.m_stencil);
    if (t.m_stencilClear) FillPlane(plane.data(), plane.size(), *t.m_stencilClear);
    const_cast<Texture&>(t).m_stencilClear.reset();
    return plane.data();
  }
  // Clears level 0 in effect at once; each row is written when a draw reaches it or something else needs the level
  // (the caller holds the write lock).
  static void ClearColor(Texture& t, const uint8_t* texel, int bpp) {
    if (t.m_levels.empty()) return;
    std::copy_n(texel, bpp, t.m_colorClear.texel);
    t.m_colorClear.rows.assign(static_cast<size_t>(t.m_levels[0].height), 1);
    t.m_colorClear.left = t.m_levels[0].height;
    t.m_colorClearPending.store(t.m_colorClear.left > 0, std::memory_order_release);
  }
  // Clears the rows [y0, y1) of level 0 in effect at once, leaving the others as they are; any clear still owed to
  // other rows is written first (the caller holds the write lock).
  static void ClearColorRows(Texture& t, const uint8_t* texel, int bpp, int y0, int y1) {
    if (t.m_levels.empty()) return;
    FinishClear(t);
    const int h = t.m_levels[0].height;
    y0 = std::clamp(y0, 0, h);
    y1 = std::clamp(y1, y0, h);
    std::copy_n(texel, bpp, t.m_colorClear.texel);
    t.m_colorClear.rows.assign(static_cast<size_t>(h), 0);
    std::fill(t.m_colorClear.rows.begin() + y0, t.m_colorClear.rows.begin() + y1, uint8_t{1});
    t.m_colorClear.left = y1 - y0;
    t.m_colorClearPending.store(t.m_colorClear.left > 0, std::memory_order_release);
  }
  // The draws that made level 0's texels, when the texture still holds them; else null.
  static std::shared_ptr<const PassRecord> Record(const Texture& t) {
    std::lock_guard lock(t.m_recordLock);
    if (!t.m_passRecord || t.ContentKey() != t.m_passRecord->colourKey) return nullptr;
    return t.m_passRecord;
  }
  static void SetRecord(Texture& t, std::shared_ptr<const PassRecord> record) {
    std::lock_guard lock(t.m_recordLock);
    t.m_passRecord = std::move(record);
  }
  // Writes the clear into the rows [y0, y1) that still wait for it (the caller holds the write lock, or the read
  // lock and the clear lock).
  static void ClearRows(const Texture& t, int y0, int y1) {
    if (!t.m_colorClearPending.load(std::memory_order_acquire)) return;
    auto& c = const_cast<Texture&>(t).m_colorClear;
    const TexelPlane p = PlaneAsStored(t, 0);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, p.height);
    for (int y = y0; y < y1; ++y) {
      if (!c.rows[static_cast<size_t>(y)]) continue;
      FillPattern(p.data + static_cast<size_t>(y) * p.stride, static_cast<size_t>(p.width), c.texel,
                  static_cast<size_t>(p.bpp));
      c.rows[static_cast<size_t>(y)] = 0;
      --c.left;
    }
    if (c.left == 0) const_cast<Texture&>(t).m_colorClearPending.store(false, std::memory_order_release);
  }
  // Forgets a colour clear not yet written, for a caller about to write every texel of level 0 (the caller holds
  // the write lock).
  static void DropClear(Texture& t) {
    t.m_colorClear.rows.clear();
    t.m_colorClear.left = 0;
    t.m_colorClearPending.store(false, std::memory_order_release);
  }
  // Writes whatever is left of the clear (the caller holds the lock, for reading or writing).
  static void FinishClear(const Texture& t) {
    if (!t.m_colorClearPending.load(std::memory_order_acquire)) return;
    std::lock_guard lock(t.m_clearLock);
    if (!t.m_colorClearPending.load(std::memory_order_acquire)) return;
    ClearRows(t, 0, t.m_levels[0].height);
  }

  // Clears the planes in effect at once; the writing waits for the first draw that tests or writes them.
  static void ClearDepth(Texture& t, float value) {
    if (!t.m_depth.empty()) t.m_depthClear = value;
  }
  static void ClearStencil(Texture& t, uint8_t value) {
    if (!t.m_stencil.empty()) t.m_stencilClear = value;
  }
};

}  // namespace standin::gpu::detail
