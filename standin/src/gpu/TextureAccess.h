#pragma once
// The rasteriser's and the samplers' way into a texture's storage. Callers hold the texture's lock (a draw's
// TextureLockSet, or the texture operation itself) for as long as they use the pointers.
#include <shared_mutex>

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
  static TexelPlane Plane(const Texture& t, int level) {
    const auto& l = t.m_levels[static_cast<size_t>(level)];
    const int bpp = t.m_desc.format == PixelFormat::A8Unorm || t.m_desc.format == PixelFormat::R8Unorm ? 1 : 4;
    return {const_cast<uint8_t*>(l.bytes.data()), l.width, l.height, bpp, static_cast<size_t>(l.width) * bpp,
            t.m_desc.format};
  }
  static float* Depth(const Texture& t) { return t.m_depth.empty() ? nullptr : const_cast<float*>(t.m_depth.data()); }
  static uint8_t* Stencil(const Texture& t) {
    return t.m_stencil.empty() ? nullptr : const_cast<uint8_t*>(t.m_stencil.data());
  }
};

}  // namespace standin::gpu::detail
