#pragma once
// Level of detail from texture-coordinate derivatives, in texels: the larger squared length of the pixel's two
// axes. Both pixel paths decide between the minification and magnification filters, and pick mip levels, from it.
#include <algorithm>
#include <cmath>

namespace standin::gpu::detail {

inline float FootprintSquared(float dsdx, float dtdx, float dsdy, float dtdy) {
  return std::max(dsdx * dsdx + dtdx * dtdx, dsdy * dsdy + dtdy * dtdy);
}
// Level of detail above 0 (more than one texel per pixel); false for NaN.
inline bool Minifies(float footprint2) { return footprint2 > 1.0f; }
inline float LevelOfDetail(float footprint2) { return 0.5f * std::log2(footprint2); }

}  // namespace standin::gpu::detail
