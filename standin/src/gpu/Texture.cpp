/*
 * Owns texel storage, either mip levels for colour or separate planes for depth and stencil, and
 * copies data in and out. Each access first runs the passes pending for the texture, then takes
 * its lock, then accounts for a deferred clear. Uploads lock exclusively and renew the content
 * key; reads share the lock.
 */
#include "standin/gpu/Texture.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "gpu/ContentDigest.h"
#include "gpu/PassKey.h"
#include "gpu/PendingPasses.h"
#include "gpu/PixelFormats.h"
#include "gpu/TextureAccess.h"

namespace standin::gpu {

TextureDescriptor TextureDescriptor::Texture2D(PixelFormat format, int width, int height, bool mipmapped) {
  TextureDescriptor d;
  d.format = format;
  d.width = width;
  d.height = height;
  d.mipmapLevelCount = 1;
  if (mipmapped) {
    // Counts halvings of the longer side down to 1: 8 x 3 passes through 8, 4 and 2, giving 1 + 3
    // = 4 levels.
    for (int s = std::max(width, height); s > 1; s >>= 1) ++d.mipmapLevelCount;
  }
  return d;
}

Texture::Texture(const detail::PassKey&, const TextureDescriptor& desc)
    : m_desc(desc), m_contentKey(detail::ContentDigest::FreshKey()) {
  const size_t w = static_cast<size_t>(desc.width);
  const size_t h = static_cast<size_t>(desc.height);
  if (detail::IsDepthFormat(desc.format)) {
    m_depth.assign(w * h, 0.0f);
    if (detail::HasStencil(desc.format)) m_stencil.assign(w * h, 0);
    // Depth textures keep m_levels empty, so the upload and pixel-copy methods reject them through
    // their level checks.
    return;
  }
  const int bpp = detail::BytesPerPixel(desc.format);
  int lw = desc.width;
  int lh = desc.height;
  m_levels.resize(static_cast<size_t>(desc.mipmapLevelCount));
  for (auto& level : m_levels) {
    level.width = lw;
    level.height = lh;
    level.bytes.assign(static_cast<size_t>(lw) * static_cast<size_t>(lh) * static_cast<size_t>(bpp), 0);
    // Halves round down but never reach 0: 5 x 2 is followed by 2 x 1, then 1 x 1.
    lw = std::max(1, lw / 2);
    lh = std::max(1, lh / 2);
  }
}

int Texture::LevelWidth(int level) const {
  if (level < 0 || level >= static_cast<int>(m_levels.size())) return level == 0 ? m_desc.width : 0;
  return m_levels[static_cast<size_t>(level)].width;
}

int Texture::LevelHeight(int level) const {
  if (level < 0 || level >= static_cast<int>(m_levels.size())) return level == 0 ? m_desc.height : 0;
  return m_levels[static_cast<size_t>(level)].height;
}

bool Texture::ReplaceRegion(int x, int y, int w, int h, int level, const void* bytes, size_t bytesPerRow) {
  if (!bytes || m_desc.storage == StorageMode::Private) return false;
  if (level < 0 || level >= static_cast<int>(m_levels.size())) return false;
  Level& l = m_levels[static_cast<size_t>(level)];
  // 64-bit sums so that a region near INT_MAX cannot wrap into the texture.
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || int64_t{x} + w > l.width || int64_t{y} + h > l.height) return false;
  const size_t bpp = static_cast<size_t>(detail::BytesPerPixel(m_desc.format));
  const size_t rowBytes = static_cast<size_t>(w) * bpp;
  if (bytesPerRow < rowBytes) return false;
  // Runs before m_lock is taken, because a pass rendering into this texture needs the write lock
  // and the mutex is not recursive.
  detail::PendingPasses::RunFor(this);
  std::unique_lock lock(m_lock);
  // Rows still waiting for a clear must be written first, or the clear would later overwrite the
  // uploaded texels.
  if (level == 0) detail::TextureAccess::FinishClear(*this);
  // The new key no longer matches a stored pass record, so TextureAccess::Record stops returning
  // it.
  m_contentKey.store(detail::ContentDigest::FreshKey(), std::memory_order_release);
  const auto* src = static_cast<const uint8_t*>(bytes);
  const size_t dstStride = static_cast<size_t>(l.width) * bpp;
  for (int row = 0; row < h; ++row) {
    std::memcpy(l.bytes.data() + (static_cast<size_t>(y + row) * dstStride) + static_cast<size_t>(x) * bpp,
                src + static_cast<size_t>(row) * bytesPerRow, rowBytes);
  }
  return true;
}

std::vector<uint8_t> Texture::CopyPixels(int level) const {
  if (level < 0 || level >= static_cast<int>(m_levels.size())) return {};
  detail::PendingPasses::RunFor(this);
  std::shared_lock lock(m_lock);
  if (level == 0) detail::TextureAccess::FinishClear(*this);
  return m_levels[static_cast<size_t>(level)].bytes;
}

bool Texture::ReadPixels(const std::function<void(const uint8_t*, int, int)>& read) const {
  if (m_levels.empty() || m_levels[0].bytes.empty()) return false;
  detail::PendingPasses::RunFor(this);
  std::shared_lock lock(m_lock);
  detail::TextureAccess::FinishClear(*this);
  // The callback runs under the read lock, so it must not upload to this texture, and the pointer
  // should not be kept after it returns.
  read(m_levels[0].bytes.data(), m_levels[0].width, m_levels[0].height);
  return true;
}

std::vector<float> Texture::CopyDepth() const {
  detail::PendingPasses::RunFor(this);
  std::shared_lock lock(m_lock);
  // A pending clear is answered with a fresh plane of the clear value. Writing it into m_depth
  // would need the exclusive lock.
  if (m_depthClear) return std::vector<float>(m_depth.size(), *m_depthClear);
  return m_depth;
}

std::vector<uint8_t> Texture::CopyStencil() const {
  detail::PendingPasses::RunFor(this);
  std::shared_lock lock(m_lock);
  if (m_stencilClear) return std::vector<uint8_t>(m_stencil.size(), *m_stencilClear);
  return m_stencil;
}

}  // namespace standin::gpu
