/*
 * Fills the smaller levels of a color texture on the CPU, during the call itself rather than at a
 * commit. Passes still pending for the texture run first, so that level 0 is up to date, and the
 * texture stays locked until the last level is written.
 */
#include "standin/gpu/BlitCommandEncoder.h"

#include <algorithm>
#include <mutex>

#include "gpu/ContentDigest.h"
#include "gpu/PendingPasses.h"
#include "gpu/PixelFormats.h"
#include "gpu/TextureAccess.h"

namespace standin::gpu {

namespace {

// One level from the level above by a 2x2 box; odd edges repeat their last row or column.
void Downsample(const detail::TexelPlane& src, const detail::TexelPlane& dst) {
  const int bpp = src.bpp;
  for (int y = 0; y < dst.height; ++y) {
    // A source one texel high gives 0 for both rows, which counts that row twice instead of
    // reading past it.
    const int y0 = std::min(2 * y, src.height - 1);
    const int y1 = std::min(2 * y + 1, src.height - 1);
    for (int x = 0; x < dst.width; ++x) {
      const int x0 = std::min(2 * x, src.width - 1);
      const int x1 = std::min(2 * x + 1, src.width - 1);
      const uint8_t* a = src.data + static_cast<size_t>(y0) * src.stride + static_cast<size_t>(x0) * bpp;
      const uint8_t* b = src.data + static_cast<size_t>(y0) * src.stride + static_cast<size_t>(x1) * bpp;
      const uint8_t* c = src.data + static_cast<size_t>(y1) * src.stride + static_cast<size_t>(x0) * bpp;
      const uint8_t* d = src.data + static_cast<size_t>(y1) * src.stride + static_cast<size_t>(x1) * bpp;
      uint8_t* out = dst.data + static_cast<size_t>(y) * dst.stride + static_cast<size_t>(x) * bpp;
      // Adding 2 rounds to nearest: 1, 2, 2 and 2 give 9 / 4 = 2, where plain division would give
      // 1.
      for (int ch = 0; ch < bpp; ++ch) out[ch] = static_cast<uint8_t>((a[ch] + b[ch] + c[ch] + d[ch] + 2) / 4);
    }
  }
}

}  // namespace

void BlitCommandEncoder::GenerateMipmaps(Texture& texture) {
  if (m_ended || !detail::IsColorFormat(texture.Format())) return;
  detail::PendingPasses::RunFor(&texture);
  std::unique_lock lock(detail::TextureAccess::Lock(texture));
  // The old key must not name the new texels.
  detail::TextureAccess::SetContentKey(texture, detail::ContentDigest::FreshKey());
  const int levels = detail::TextureAccess::LevelCount(texture);
  // Ascending order matters, as each level reads the one just written.
  for (int l = 1; l < levels; ++l) {
    Downsample(detail::TextureAccess::Plane(texture, l - 1), detail::TextureAccess::Plane(texture, l));
  }
}

}  // namespace standin::gpu
