#pragma once
// Shader functions of the GPU stand-in: C++ functions registered by name in libraries. A registered library is
// what a "compiled library" is here: its blob (BlobFor) is handed to the device, which resolves it back to
// the registration. Also the texture access a shader function has: Sample, Read and SizeOf.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "standin/gpu/Types.h"

namespace standin::gpu {
class Texture;
class SamplerState;
}  // namespace standin::gpu

namespace standin::shader {

// One vertex as fetched through the pipeline's vertex descriptor. Float formats fill attr, integer formats
// fill iattr; components the format lacks are (0, 0, 0, 1).
struct VertexIn {
  glm::vec4 attr[gpu::kMaxVertexAttributes];
  glm::ivec4 iattr[gpu::kMaxVertexAttributes];
  uint32_t vertexId = 0;
};

// What a vertex function produces: the clip-space position and up to 24 varyings.
struct VertexOut {
  glm::vec4 position{0, 0, 0, 1};
  float v[gpu::kMaxVaryings] = {};
};

// What the encoder has bound for one stage at draw time. Pointers stay valid for the whole draw.
struct Bindings {
  const std::byte* buffer[gpu::kMaxBufferBindings] = {};
  size_t length[gpu::kMaxBufferBindings] = {};
  const gpu::Texture* tex[gpu::kMaxTextureBindings] = {};
  const gpu::SamplerState* smp[gpu::kMaxSamplerBindings] = {};

  // The bytes at a buffer index as T; null when nothing that large (or suitably aligned) is bound there.
  template <class T>
  const T* Uniforms(int index) const {
    if (index < 0 || index >= gpu::kMaxBufferBindings) return nullptr;
    const std::byte* p = buffer[index];
    if (!p || length[index] < sizeof(T) || reinterpret_cast<uintptr_t>(p) % alignof(T) != 0) return nullptr;
    return reinterpret_cast<const T*>(p);
  }
};

// One fragment: window position (pixel centre x, y, depth, 1/w), facing, and the perspective-correct varyings
// with their analytic screen-space derivatives.
struct FragmentIn {
  glm::vec4 fragCoord{0, 0, 0, 1};
  bool frontFacing = true;
  const float* v = nullptr;
  const float* dvdx = nullptr;
  const float* dvdy = nullptr;
};

using VertexFn = void (*)(const VertexIn&, const Bindings&, VertexOut&);
// Returns false to discard the fragment (no colour, depth or stencil write).
using FragmentFn = bool (*)(const FragmentIn&, const Bindings&, glm::vec4& out);

// Filtered read with the sampler's rules; without gradients the level of detail is 0 (magnification).
// A null texture reads (0, 0, 0, 0); a null sampler reads as nearest, clamp to edge, no mipmaps.
glm::vec4 Sample(const gpu::Texture* tex, const gpu::SamplerState* smp, glm::vec2 uv, glm::vec2 dUVdx = {},
                 glm::vec2 dUVdy = {});
// One texel of a level; (0, 0, 0, 0) outside the texture.
glm::vec4 Read(const gpu::Texture* tex, glm::ivec2 texel, int level = 0);
// Width and height of level 0; (0, 0) for a null texture.
glm::ivec2 SizeOf(const gpu::Texture* tex);

struct AttributeDecl {
  int index = 0;
  gpu::DataType type = gpu::DataType::Float4;
  bool active = true;
};

struct ArgumentDecl {
  std::string name;
  gpu::ArgumentKind kind = gpu::ArgumentKind::Buffer;
  int index = 0;
  bool active = true;
  int arrayLength = 1;
};

// A promise a fragment function makes about what it computes, so that a pipeline can replace the per-pixel
// call by a specialised span loop. The function must compute exactly this and never discard:
//   Quad2D:   out = colour
//   Sprite2D: out = Sample(tex[texture], smp[sampler], uv, dUV/dx, dUV/dy) * colour
// where colour is v[colourVarying .. +3] (straight alpha) and uv is v[uvVarying .. +1].
enum class FastPathKind : uint32_t { None, Quad2D, Sprite2D };

struct FastPathDecl {
  FastPathKind kind = FastPathKind::None;
  int colourVarying = 0;
  int uvVarying = 4;
  int texture = 0;
  int sampler = 0;
};

struct FunctionDecl {
  std::string name;
  gpu::FunctionStage stage = gpu::FunctionStage::Vertex;
  VertexFn vs = nullptr;
  FragmentFn fs = nullptr;
  // Vertex functions: the inputs it reads, in the order reflection lists them.
  std::vector<AttributeDecl> attributes;
  // Buffers, textures and samplers the function takes.
  std::vector<ArgumentDecl> arguments;
  // Vertex functions: varyings written; fragment functions: varyings read.
  int varyingCount = 0;
  FastPathDecl fastPath;
};

// Adds the functions to the library of that id (created on first use); a function of the same name replaces
// the earlier one. Libraries already created from the blob keep the functions they had. Thread-safe.
void RegisterLibrary(std::string id, std::vector<FunctionDecl> functions);
// The blob of a library id: the bytes of the static text "STANDIN-LIB:<id>", valid for the whole process.
gpu::LibraryBlob BlobFor(const char* id);

}  // namespace standin::shader
