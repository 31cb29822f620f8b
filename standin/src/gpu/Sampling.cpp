// Texture access for shader functions: filtered sampling with the sampler's rules, texel reads and sizes.
// Called inside draws, which hold the read locks of the bound textures.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "gpu/DebugLog.h"
#include "gpu/LevelOfDetail.h"
#include "gpu/PixelFormats.h"
#include "gpu/TextureAccess.h"
#include "standin/gpu/SamplerState.h"
#include "standin/shader.h"

namespace standin::shader {

namespace {

using gpu::Address;
using gpu::Filter;
using gpu::detail::TexelPlane;
using gpu::detail::TextureAccess;

const gpu::SamplerDescriptor kDefaultSampler{};

// Brings a texel-space coordinate into a range where integer conversion is safe and addressing is exact.
float Tame(float s, int n, Address a) {
  // Converting NaN or infinity to int is undefined, so such a coordinate becomes 0 before any
  // cast.
  if (!std::isfinite(s)) return 0.0f;
  const float fn = static_cast<float>(n);
  if (a == Address::Repeat) {
    // Wraps into [0, n): s = -0.25 with n = 4 gives -0.25 + 4 = 3.75. For a tiny negative s the
    // sum can round up to exactly n, which the next line turns into 0.
    s -= fn * std::floor(s / fn);
    return s >= fn ? 0.0f : s;
  }
  // One texel beyond each edge is enough, since AddressTexel pulls everything outside back to the
  // edge texel. The bound only keeps huge values within int range.
  return std::clamp(s, -1.0f, fn + 1.0f);
}

int AddressTexel(int i, int n, Address a) {
  // The remainder takes the sign of i, so n is added before a second remainder: i = -1, n = 4
  // gives (-1 + 4) % 4 = 3.
  if (a == Address::Repeat) return ((i % n) + n) % n;
  return std::clamp(i, 0, n - 1);
}

template <gpu::PixelFormat F>
inline glm::vec4 TexelT(const TexelPlane& p, int x, int y) {
  return gpu::detail::LoadColor(F, p.data + static_cast<size_t>(y) * p.stride + static_cast<size_t>(x) * p.bpp);
}

glm::vec4 Texel(const TexelPlane& p, int x, int y) {
  return gpu::detail::LoadColor(p.format,
                                p.data + static_cast<size_t>(y) * p.stride + static_cast<size_t>(x) * p.bpp);
}

// s, t in texels of this level; F fixed so that the texel conversion folds into the filter.
template <gpu::PixelFormat F>
glm::vec4 SamplePlaneT(const TexelPlane& p, const gpu::SamplerDescriptor& d, Filter filter, float s, float t) {
  s = Tame(s, p.width, d.sAddress);
  t = Tame(t, p.height, d.tAddress);
  if (filter == Filter::Nearest) {
    const int x = AddressTexel(static_cast<int>(std::floor(s)), p.width, d.sAddress);
    const int y = AddressTexel(static_cast<int>(std::floor(t)), p.height, d.tAddress);
    return TexelT<F>(p, x, y);
  }
  // Texel centres lie at half-integers, so the shift makes floor find the left neighbour. With s =
  // 2.25, fx is 1.75, x0 is 1 and ax is 0.75: texel 1 weighs 0.25 and texel 2 weighs 0.75.
  const float fx = s - 0.5f;
  const float fy = t - 0.5f;
  const float x0f = std::floor(fx);
  const float y0f = std::floor(fy);
  const float ax = fx - x0f;
  const float ay = fy - y0f;
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  const int xa = AddressTexel(x0, p.width, d.sAddress);
  // The neighbour is addressed after adding 1, so under Repeat the last column blends with the
  // first: x0 = 3 with n = 4 gives xb = 0.
  const int xb = AddressTexel(x0 + 1, p.width, d.sAddress);
  const int ya = AddressTexel(y0, p.height, d.tAddress);
  const int yb = AddressTexel(y0 + 1, p.height, d.tAddress);
  const glm::vec4 top = TexelT<F>(p, xa, ya) * (1.0f - ax) + TexelT<F>(p, xb, ya) * ax;
  const glm::vec4 bottom = TexelT<F>(p, xa, yb) * (1.0f - ax) + TexelT<F>(p, xb, yb) * ax;
  return top * (1.0f - ay) + bottom * ay;
}

glm::vec4 SamplePlane(const TexelPlane& p, const gpu::SamplerDescriptor& d, Filter filter, float s, float t) {
  // Chooses the format once per sample, so the four texel loads of a linear filter need no further
  // branch. Formats not listed read as zero.
  switch (p.format) {
    case gpu::PixelFormat::RGBA8Unorm: return SamplePlaneT<gpu::PixelFormat::RGBA8Unorm>(p, d, filter, s, t);
    case gpu::PixelFormat::BGRA8Unorm: return SamplePlaneT<gpu::PixelFormat::BGRA8Unorm>(p, d, filter, s, t);
    case gpu::PixelFormat::R8Unorm: return SamplePlaneT<gpu::PixelFormat::R8Unorm>(p, d, filter, s, t);
    case gpu::PixelFormat::A8Unorm: return SamplePlaneT<gpu::PixelFormat::A8Unorm>(p, d, filter, s, t);
    default: return {0, 0, 0, 0};
  }
}

glm::vec4 SampleLevel(const gpu::Texture& tex, const gpu::SamplerDescriptor& d, Filter filter, int level, float u,
                      float v) {
  // For level 0 this first completes any deferred colour clear, so the filter never sees stale
  // rows.
  const TexelPlane p = TextureAccess::Plane(tex, level);
  // Normalised coordinates scale to each level; unnormalised ones are level-0 texels.
  const float su = d.normalized ? static_cast<float>(p.width) : static_cast<float>(p.width) / tex.Width();
  // For unnormalised input, a level 64 texels high under a level 0 of 256 gives a factor of 0.25,
  // so v = 6 becomes 1.5 in that level.
  const float sv = d.normalized ? static_cast<float>(p.height) : static_cast<float>(p.height) / tex.Height();
  return SamplePlane(p, d, filter, u * su, v * sv);
}

}  // namespace

// Measures the pixel's footprint in level-0 texels, picks the min or mag filter from it, then
// samples one mip level or blends two. A null sampler means the default descriptor.
glm::vec4 Sample(const gpu::Texture* tex, const gpu::SamplerState* smp, glm::vec2 uv, glm::vec2 dUVdx,
                 glm::vec2 dUVdy) {
  if (!tex || !gpu::detail::IsColorFormat(tex->Format())) {
    static std::atomic<bool> reported{false};
    // The exchange lets a single caller see false, so concurrent shader threads log this once per
    // process. Textures without a colour format come here too; depth textures have no levels to
    // sample.
    if (!reported.exchange(true)) gpu::detail::DebugLog("a shader sampled an unbound texture; it reads (0, 0, 0, 0)");
    return {0, 0, 0, 0};
  }
  const auto& d = smp ? smp->Descriptor() : kDefaultSampler;
  const int levels = TextureAccess::LevelCount(*tex);
  // Normalised derivatives are scaled to level-0 texels; unnormalised ones are already in that
  // unit.
  const float w = d.normalized ? static_cast<float>(tex->Width()) : 1.0f;
  const float h = d.normalized ? static_cast<float>(tex->Height()) : 1.0f;
  const float footprint2 = gpu::detail::FootprintSquared(dUVdx.x * w, dUVdx.y * h, dUVdy.x * w, dUVdy.y * h);
  // No gradient (footprint 0) magnifies level 0.
  const bool minifies = gpu::detail::Minifies(footprint2);
  const Filter filter = minifies ? d.min : d.mag;
  if (d.mip == gpu::MipFilter::None || levels == 1 || !minifies) {
    return SampleLevel(*tex, d, filter, 0, uv.x, uv.y);
  }
  const float lod = gpu::detail::LevelOfDetail(footprint2);
  const float maxLevel = static_cast<float>(levels - 1);
  if (d.mip == gpu::MipFilter::Nearest) {
    // Rounds to the nearest level with halves going down: 1.5 gives ceil(2.0) - 1 = 1, and 1.6
    // gives ceil(2.1) - 1 = 2. The cap is applied before the cast, so a huge lod cannot overflow
    // int.
    const int level = lod <= 0.5f ? 0 : static_cast<int>(std::min(std::ceil(lod + 0.5f) - 1.0f, maxLevel));
    return SampleLevel(*tex, d, filter, level, uv.x, uv.y);
  }
  // Beyond this return lod is below the last level, so l0 + 1 still exists. A lod of 1.25 then
  // mixes 0.75 of level 1 with 0.25 of level 2.
  if (lod >= maxLevel) return SampleLevel(*tex, d, filter, levels - 1, uv.x, uv.y);
  const int l0 = static_cast<int>(std::floor(lod));
  const float f = lod - static_cast<float>(l0);
  return SampleLevel(*tex, d, filter, l0, uv.x, uv.y) * (1.0f - f) +
         SampleLevel(*tex, d, filter, l0 + 1, uv.x, uv.y) * f;
}

glm::vec4 Read(const gpu::Texture* tex, glm::ivec2 texel, int level) {
  if (!tex || !gpu::detail::IsColorFormat(tex->Format())) return {0, 0, 0, 0};
  // Must come before Plane, which indexes the levels without a check. Reads outside the level or
  // texture give zero; no addressing mode applies.
  if (level < 0 || level >= TextureAccess::LevelCount(*tex)) return {0, 0, 0, 0};
  const TexelPlane p = TextureAccess::Plane(*tex, level);
  if (texel.x < 0 || texel.y < 0 || texel.x >= p.width || texel.y >= p.height) return {0, 0, 0, 0};
  return Texel(p, texel.x, texel.y);
}

glm::ivec2 SizeOf(const gpu::Texture* tex) {
  if (!tex) return {0, 0};
  return {tex->Width(), tex->Height()};
}

}  // namespace standin::shader
