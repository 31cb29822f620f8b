// The lit, textured 3D mesh program: per-pixel ambient, diffuse and specular lighting from one point light, with the
// mesh vertex of position, normal, tangent, bitangent, colour and uv (72 bytes). The tangent frame is read but not
// used: the program has no normal map to apply it to.

#include <algorithm>
#include <cmath>

#include "framework/platform/metal/shaders/ShaderGroups.h"
#include "framework/platform/metal/shaders/ShaderSupport.h"

namespace libzarn::metalshaders {

namespace {

constexpr size_t MATRIX_BYTES = sizeof(glm::mat4);
// Vertex constants: model, view, projection and inverse model matrices, then camera and light positions.
constexpr size_t MODEL_OFFSET = 0;
constexpr size_t VIEW_OFFSET = MATRIX_BYTES;
constexpr size_t PROJECTION_OFFSET = 2 * MATRIX_BYTES;
constexpr size_t MODEL_INVERSE_OFFSET = 3 * MATRIX_BYTES;
constexpr size_t CAMERA_POSITION_OFFSET = 256;
constexpr size_t LIGHT_POSITION_OFFSET = 268;
// Fragment constants: three material colours, three light colours, then the texture slots.
constexpr size_t MATERIAL_AMBIENT_OFFSET = 0;
constexpr size_t MATERIAL_DIFFUSE_OFFSET = 16;
constexpr size_t MATERIAL_SPECULAR_OFFSET = 32;
constexpr size_t LIGHT_AMBIENT_OFFSET = 48;
constexpr size_t LIGHT_DIFFUSE_OFFSET = 64;
constexpr size_t LIGHT_SPECULAR_OFFSET = 80;
constexpr size_t DIFFUSE_TEXTURE_OFFSET = 96;
constexpr size_t AMBIENT_TEXTURE_OFFSET = 100;

// Texture slots the program can sample; an index outside them means "no texture".
constexpr int TEXTURE_SLOTS = 2;
// The material's specular alpha scales the highlight exponent.
constexpr float MAX_SHININESS = 128.0f;

// Varyings.
constexpr int COLOUR = 0;
constexpr int UV = 4;
constexpr int NORMAL = 6;
constexpr int TO_LIGHT = 9;
constexpr int TO_CAMERA = 12;
constexpr int VARYINGS = 15;

void StoreVec3(float* p, glm::vec3 v)
{
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

glm::vec3 LoadVec3(const float* p)
{
    return {p[0], p[1], p[2]};
}

glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback)
{
    const float length = glm::length(v);
    return length > 1e-12f && std::isfinite(length) ? v / length : fallback;
}

void MeshVertex(const sh::VertexIn& in, const sh::Bindings& b, sh::VertexOut& out)
{
    const glm::mat4 model = MatrixAt(b, VERTEX_UNIFORMS_INDEX, MODEL_OFFSET);
    const glm::mat4 view = MatrixAt(b, VERTEX_UNIFORMS_INDEX, VIEW_OFFSET);
    const glm::mat4 projection = MatrixAt(b, VERTEX_UNIFORMS_INDEX, PROJECTION_OFFSET);
    // The "inverse model" slot carries the normal matrix, already the transposed inverse: used as it comes.
    const glm::mat4 normalMatrix = MatrixAt(b, VERTEX_UNIFORMS_INDEX, MODEL_INVERSE_OFFSET);
    const glm::vec3 camera = ValueAt(b, VERTEX_UNIFORMS_INDEX, CAMERA_POSITION_OFFSET, glm::vec3(0.0f));
    const glm::vec3 light = ValueAt(b, VERTEX_UNIFORMS_INDEX, LIGHT_POSITION_OFFSET, glm::vec3(0.0f));

    const glm::vec4 world = model * Position3(in);
    out.position = projection * view * world;
    const glm::vec3 normal = glm::mat3(normalMatrix) * glm::vec3(in.attr[1]);
    for (int i = 0; i < 4; ++i)
        out.v[COLOUR + i] = in.attr[4][i];
    out.v[UV] = in.attr[5].x;
    out.v[UV + 1] = in.attr[5].y;
    StoreVec3(out.v + NORMAL, normal);
    StoreVec3(out.v + TO_LIGHT, light - glm::vec3(world));
    StoreVec3(out.v + TO_CAMERA, camera - glm::vec3(world));
}

glm::vec4 TextureOrWhite(const sh::FragmentIn& in, const sh::Bindings& b, int slot)
{
    if (slot < 0 || slot >= TEXTURE_SLOTS || !b.tex[slot])
        return glm::vec4(1.0f);
    return SampleAt(in, b, slot, {in.v[UV], in.v[UV + 1]}, UV);
}

glm::vec4 FragmentColour(const sh::Bindings& b, size_t offset)
{
    return ValueAt(b, FRAGMENT_UNIFORMS_INDEX, offset, glm::vec4(1.0f));
}

bool MeshFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    const int diffuseSlot = ValueAt(b, FRAGMENT_UNIFORMS_INDEX, DIFFUSE_TEXTURE_OFFSET, 0);
    const int ambientSlot = ValueAt(b, FRAGMENT_UNIFORMS_INDEX, AMBIENT_TEXTURE_OFFSET, -1);
    const glm::vec4 diffuseTexel = TextureOrWhite(in, b, diffuseSlot);
    const glm::vec4 ambientTexel = ambientSlot >= 0 ? TextureOrWhite(in, b, ambientSlot) : diffuseTexel;

    const glm::vec3 n = SafeNormalize(LoadVec3(in.v + NORMAL), {0, 0, 1});
    const glm::vec3 l = SafeNormalize(LoadVec3(in.v + TO_LIGHT), n);
    const glm::vec3 v = SafeNormalize(LoadVec3(in.v + TO_CAMERA), n);
    const glm::vec3 h = SafeNormalize(l + v, n);
    const float lambert = std::max(glm::dot(n, l), 0.0f);

    const glm::vec4 materialSpecular = FragmentColour(b, MATERIAL_SPECULAR_OFFSET);
    // The material's fourth specular component is its exponent.
    const float shininess = std::isfinite(materialSpecular.a) ? std::clamp(materialSpecular.a, 1.0f, MAX_SHININESS) : 1.0f;
    const float highlight = lambert > 0.0f ? std::pow(std::max(glm::dot(n, h), 0.0f), shininess) : 0.0f;

    const glm::vec4 materialDiffuse = FragmentColour(b, MATERIAL_DIFFUSE_OFFSET);
    const glm::vec3 ambient = glm::vec3(FragmentColour(b, MATERIAL_AMBIENT_OFFSET)) *
                              glm::vec3(FragmentColour(b, LIGHT_AMBIENT_OFFSET)) * glm::vec3(ambientTexel);
    const glm::vec3 diffuse =
        glm::vec3(materialDiffuse) * glm::vec3(FragmentColour(b, LIGHT_DIFFUSE_OFFSET)) * lambert * glm::vec3(diffuseTexel);
    const glm::vec3 specular =
        glm::vec3(materialSpecular) * glm::vec3(FragmentColour(b, LIGHT_SPECULAR_OFFSET)) * highlight;
    const glm::vec4 colour(in.v[COLOUR], in.v[COLOUR + 1], in.v[COLOUR + 2], in.v[COLOUR + 3]);
    out = glm::vec4((ambient + diffuse + specular) * glm::vec3(colour), materialDiffuse.a * diffuseTexel.a * colour.a);
    return true;
}

} // namespace

std::vector<sh::FunctionDecl> FunctionsMesh3D()
{
    std::vector<sh::ArgumentDecl> fragmentArguments = TextureArguments(TEXTURE_SLOTS);
    fragmentArguments.push_back(UniformsArgument(FRAGMENT_UNIFORMS_INDEX));
    return {
        VertexFunction("_3D_Tx_Normal_MVP_vertex_main", MeshVertex,
                       {{0, sg::DataType::Float3, true},
                        {1, sg::DataType::Float3, true},
                        {2, sg::DataType::Float3, true},
                        {3, sg::DataType::Float3, true},
                        {4, sg::DataType::Float4, true},
                        {5, sg::DataType::Float2, true}},
                       VARYINGS, {UniformsArgument(VERTEX_UNIFORMS_INDEX)}),
        FragmentFunction("_3D_Tx_Normal_MVP_fragment_main", MeshFragment, VARYINGS, std::move(fragmentArguments)),
    };
}

} // namespace libzarn::metalshaders
