// The depth and stencil clears: a strip over the four clip-space corners, bounded by the viewport and scissor like any
// draw. Their pipelines write no colour; the depth clear writes the far plane (1.0, what a pass clear writes), and the
// stencil clear lets the pipeline's depth-stencil state replace the stencil with the reference set before the draw.

#include "framework/platform/metal/shaders/ShaderGroups.h"
#include "framework/platform/metal/shaders/ShaderSupport.h"

namespace libzarn::metalshaders {

namespace {

constexpr float CLEARED_DEPTH = 1.0f;

void DepthClearVertex(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out)
{
    out.position = {in.attr[0].x, in.attr[0].y, CLEARED_DEPTH, 1.0f};
}

void StencilClearVertex(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out)
{
    out.position = {in.attr[0].x, in.attr[0].y, 0.0f, 1.0f};
}

bool NoColourFragment(const sh::FragmentIn&, const sh::Bindings&, glm::vec4& out)
{
    out = glm::vec4(0.0f);
    return true;
}

} // namespace

std::vector<sh::FunctionDecl> FunctionsClear()
{
    const std::vector<sh::AttributeDecl> corner = {{0, sg::DataType::Float2, true}};
    return {
        VertexFunction("LibZarnelo_Depth_Clear_vertex_main", DepthClearVertex, corner, 0),
        FragmentFunction("LibZarnelo_Depth_Clear_fragment_main", NoColourFragment, 0),
        VertexFunction("LibZarnelo_Stencil_Clear_vertex_main", StencilClearVertex, corner, 0),
        FragmentFunction("LibZarnelo_Stencil_Clear_fragment_main", NoColourFragment, 0),
    };
}

} // namespace libzarn::metalshaders
