#pragma once
// Helpers shared by the framework's shader functions: declaring functions for the shader libraries, the varying
// layout of the 2D programs (colour in v[0..3], texture coordinates in v[4..5]) and texture reads with derivatives.

#include <cstring>
#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

#include <standin/gpu/SamplerState.h>
#include <standin/gpu/Texture.h>
#include <standin/shader.h>

namespace libzarn::metalshaders {

namespace sg = standin::gpu;
namespace sh = standin::shader;

// Binding indices every function declares: vertex data is buffer 0, so vertex constants sit at 1; fragment constants
// at 0; textures and samplers from 0.
inline constexpr int VERTEX_UNIFORMS_INDEX = 1;
inline constexpr int FRAGMENT_UNIFORMS_INDEX = 0;
inline constexpr const char* UNIFORMS_ARGUMENT = "uniforms";

// Varyings of the 2D programs.
inline constexpr int COLOUR_VARYING = 0;
inline constexpr int UV_VARYING = 4;
inline constexpr int VARYINGS_2D = 6;

inline sh::FunctionDecl VertexFunction(const char* pszName, sh::VertexFn fn, std::vector<sh::AttributeDecl> attributes,
                                       int varyingCount, std::vector<sh::ArgumentDecl> arguments = {})
{
    sh::FunctionDecl decl;
    decl.name = pszName;
    decl.stage = sg::FunctionStage::Vertex;
    decl.vs = fn;
    decl.attributes = std::move(attributes);
    decl.arguments = std::move(arguments);
    decl.varyingCount = varyingCount;
    return decl;
}

inline sh::FunctionDecl FragmentFunction(const char* pszName, sh::FragmentFn fn, int varyingCount,
                                         std::vector<sh::ArgumentDecl> arguments = {},
                                         sh::FastPathKind fastPath = sh::FastPathKind::None)
{
    sh::FunctionDecl decl;
    decl.name = pszName;
    decl.stage = sg::FunctionStage::Fragment;
    decl.fs = fn;
    decl.arguments = std::move(arguments);
    decl.varyingCount = varyingCount;
    decl.fastPath.kind = fastPath;
    decl.fastPath.colourVarying = COLOUR_VARYING;
    decl.fastPath.uvVarying = UV_VARYING;
    decl.fastPath.texture = 0;
    decl.fastPath.sampler = 0;
    return decl;
}

inline sh::ArgumentDecl UniformsArgument(int index)
{
    return {UNIFORMS_ARGUMENT, sg::ArgumentKind::Buffer, index, true, 1};
}

// One texture and its sampler at index 0 (or arrays of them).
inline std::vector<sh::ArgumentDecl> TextureArguments(int count = 1)
{
    return {{"texture", sg::ArgumentKind::Texture, 0, true, count}, {"sampler", sg::ArgumentKind::Sampler, 0, true, count}};
}

// The 2D vertex layout as far as a function reads it: position float3, colour float4 and optionally uv float2.
inline std::vector<sh::AttributeDecl> Attributes2D(bool bTextured)
{
    std::vector<sh::AttributeDecl> attributes = {{0, sg::DataType::Float3, true}, {1, sg::DataType::Float4, true}};
    if (bTextured)
        attributes.push_back({2, sg::DataType::Float2, true});
    return attributes;
}

// Copies the colour attribute and, when present, the texture coordinates into the 2D varyings.
inline void PassVaryings2D(const sh::VertexIn& in, sh::VertexOut& out, bool bTextured)
{
    for (int i = 0; i < 4; ++i)
        out.v[COLOUR_VARYING + i] = in.attr[1][i];
    if (bTextured) {
        out.v[UV_VARYING] = in.attr[2].x;
        out.v[UV_VARYING + 1] = in.attr[2].y;
    }
}

inline glm::vec4 Position3(const sh::VertexIn& in)
{
    return {in.attr[0].x, in.attr[0].y, in.attr[0].z, 1.0f};
}

inline glm::vec4 Colour2D(const sh::FragmentIn& in)
{
    return {in.v[COLOUR_VARYING], in.v[COLOUR_VARYING + 1], in.v[COLOUR_VARYING + 2], in.v[COLOUR_VARYING + 3]};
}

inline glm::vec2 Uv2D(const sh::FragmentIn& in)
{
    return {in.v[UV_VARYING], in.v[UV_VARYING + 1]};
}

// Filtered read of texture slot k at the varyings' uv, with their screen-space derivatives for mipmap selection.
inline glm::vec4 SampleAt(const sh::FragmentIn& in, const sh::Bindings& b, int slot, glm::vec2 uv, int uvVarying)
{
    return sh::Sample(b.tex[slot], b.smp[slot], uv, {in.dvdx[uvVarying], in.dvdx[uvVarying + 1]},
                      {in.dvdy[uvVarying], in.dvdy[uvVarying + 1]});
}

inline glm::vec4 Sample2D(const sh::FragmentIn& in, const sh::Bindings& b)
{
    return SampleAt(in, b, 0, Uv2D(in), UV_VARYING);
}

// Column-major matrix at a byte offset of a constant buffer; identity when the buffer is too short.
inline glm::mat4 MatrixAt(const sh::Bindings& b, int index, size_t offset)
{
    if (index < 0 || index >= sg::kMaxBufferBindings || !b.buffer[index] || b.length[index] < offset + sizeof(glm::mat4))
        return glm::mat4(1.0f);
    glm::mat4 m;
    std::memcpy(&m, b.buffer[index] + offset, sizeof(m));
    return m;
}

// A plain value of a constant buffer at a byte offset; the fallback when the buffer is too short.
template <typename T>
inline T ValueAt(const sh::Bindings& b, int index, size_t offset, T fallback)
{
    if (index < 0 || index >= sg::kMaxBufferBindings || !b.buffer[index] || b.length[index] < offset + sizeof(T))
        return fallback;
    T value;
    std::memcpy(&value, b.buffer[index] + offset, sizeof(T));
    return value;
}

} // namespace libzarn::metalshaders
