#pragma once
// The small shader library the stand-in's own tests draw with, registered under the id "standin-tests".
// Sprite-layout vertices: position float3 at 0, colour float4 at 12, uv float2 at 28, stride 40 (varyings:
// colour in v[0..3], uv in v[4..5]). Clip-layout vertices: position float4 at 0, colour at 16, uv at 32.
#include <memory>

#include "standin/gpu.h"

namespace gputest {

inline constexpr const char* kLibraryId = "standin-tests";

// Vertex functions.
inline constexpr const char* kSpriteVertex = "test_sprite_vertex";  // position (x, y, z, 1)
inline constexpr const char* kClipVertex = "test_clip_vertex";      // position as given (any w)
inline constexpr const char* kMatrixVertex = "test_matrix_vertex";  // position = Uniforms<mat4>(1) * (x, y, z, 1)
inline constexpr const char* kIntVertex = "test_int_vertex";        // colour from an int4 attribute 3 / 255
// Fragment functions.
inline constexpr const char* kColourFragment = "test_colour_fragment";  // colour; Quad2D fast path
inline constexpr const char* kSpriteFragment = "test_sprite_fragment";  // sample * colour; Sprite2D fast path
inline constexpr const char* kPlainSpriteFragment = "test_plain_sprite_fragment";  // the same, no fast path
inline constexpr const char* kDiscardFragment = "test_discard_fragment";  // colour, discarded where alpha < 0.5
inline constexpr const char* kUvFragment = "test_uv_fragment";            // (u, v, 0, 1)
inline constexpr const char* kDerivativeFragment = "test_derivative_fragment";  // (du/dx, dv/dy, 0, 1) x 16
inline constexpr const char* kFacingFragment = "test_facing_fragment";    // green front, red back
inline constexpr const char* kUniformFragment = "test_uniform_fragment";  // Uniforms<vec4>(0)
inline constexpr const char* kDepthFragment = "test_depth_fragment";      // (fragCoord.z, 0, 0, 1)

struct SpriteVertex {
  float x, y, z;
  float r, g, b, a;
  float u, v;
  float pad;
};
static_assert(sizeof(SpriteVertex) == 40);

struct ClipVertex {
  float x, y, z, w;
  float r, g, b, a;
  float u, v;
};
static_assert(sizeof(ClipVertex) == 40);

// Registers the library once; safe from any thread.
void RegisterTestShaders();
std::shared_ptr<standin::gpu::Library> TestLibrary();

}  // namespace gputest
