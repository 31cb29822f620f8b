// Programs that place their vertices with matrices set as constants (model, view, projection), for objects that set
// their own perspective; the vertex constants are column-major 4 x 4 float matrices packed in declaration order.

#include "framework/platform/metal/shaders/ShaderGroups.h"
#include "framework/platform/metal/shaders/ShaderSupport.h"

namespace libzarn::metalshaders {

namespace {

constexpr size_t MATRIX_BYTES = sizeof(glm::mat4);

// Model, view, projection at 0, 64 and 128.
glm::vec4 ModelViewProjection(const sh::VertexIn& in, const sh::Bindings& b)
{
    const glm::mat4 model = MatrixAt(b, VERTEX_UNIFORMS_INDEX, 0);
    const glm::mat4 view = MatrixAt(b, VERTEX_UNIFORMS_INDEX, MATRIX_BYTES);
    const glm::mat4 projection = MatrixAt(b, VERTEX_UNIFORMS_INDEX, 2 * MATRIX_BYTES);
    return projection * view * model * Position3(in);
}

void ColourMVPVertex(const sh::VertexIn& in, const sh::Bindings& b, sh::VertexOut& out)
{
    out.position = ModelViewProjection(in, b);
    PassVaryings2D(in, out, false);
}

void SpriteMVPVertex(const sh::VertexIn& in, const sh::Bindings& b, sh::VertexOut& out)
{
    out.position = ModelViewProjection(in, b);
    PassVaryings2D(in, out, true);
}

// View and projection at 0 and 64; the positions are already in world space.
void SpriteVPVertex(const sh::VertexIn& in, const sh::Bindings& b, sh::VertexOut& out)
{
    const glm::mat4 view = MatrixAt(b, VERTEX_UNIFORMS_INDEX, 0);
    const glm::mat4 projection = MatrixAt(b, VERTEX_UNIFORMS_INDEX, MATRIX_BYTES);
    out.position = projection * view * Position3(in);
    PassVaryings2D(in, out, true);
}

bool ColourFragment(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out)
{
    out = Colour2D(in);
    return true;
}

bool SpriteFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    out = Sample2D(in, b) * Colour2D(in);
    return true;
}

} // namespace

std::vector<sh::FunctionDecl> FunctionsMatrix()
{
    const std::vector<sh::ArgumentDecl> vertexUniforms = {UniformsArgument(VERTEX_UNIFORMS_INDEX)};
    return {
        VertexFunction("Color_MVP_vertex_main", ColourMVPVertex, Attributes2D(false), 4, vertexUniforms),
        FragmentFunction("Color_MVP_fragment_main", ColourFragment, 4, {}, sh::FastPathKind::Quad2D),
        VertexFunction("Sprite2D_1Tx_VP_vertex_main", SpriteVPVertex, Attributes2D(true), VARYINGS_2D, vertexUniforms),
        VertexFunction("Sprite2D_1Tx_MVP_vertex_main", SpriteMVPVertex, Attributes2D(true), VARYINGS_2D,
                       vertexUniforms),
        FragmentFunction("Sprite2D_1Tx_VP_fragment_main", SpriteFragment, VARYINGS_2D, TextureArguments(),
                         sh::FastPathKind::Sprite2D),
    };
}

} // namespace libzarn::metalshaders
