// The 2D programs: positions arrive in clip space and pass through; colours are straight alpha, and the pipeline's
// blend function decides how they combine with the target.

#include "framework/platform/metal/shaders/ShaderGroups.h"
#include "framework/platform/metal/shaders/ShaderSupport.h"

namespace libzarn::metalshaders {

namespace {

// Fragments whose alpha would store as 0 are dropped entirely, so they write no depth or stencil either.
constexpr float TRANSPARENT_ALPHA = 0.5f / 255.0f;
// Mask texels at or above this value let the stencil write through.
constexpr float STENCIL_MASK_THRESHOLD = 0.5f;
// Luminance weights of the black-and-white image.
const glm::vec3 LUMINANCE(0.299f, 0.587f, 0.114f);

void TexturedVertex(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out)
{
    out.position = Position3(in);
    PassVaryings2D(in, out, true);
}

void ColouredVertex(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out)
{
    out.position = Position3(in);
    PassVaryings2D(in, out, false);
}

bool SpriteFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    out = Sample2D(in, b) * Colour2D(in);
    return true;
}

bool DiscardTransparentFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    out = Sample2D(in, b) * Colour2D(in);
    return out.a >= TRANSPARENT_ALPHA;
}

bool QuadFragment(const sh::FragmentIn& in, const sh::Bindings&, glm::vec4& out)
{
    out = Colour2D(in);
    return true;
}

// A one-channel mask: R8 textures carry it in red, every other format in alpha. Surviving fragments only matter for
// the stencil write, so the colour they blend is fully transparent.
bool StencilMaskFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    const glm::vec4 texel = Sample2D(in, b);
    const sg::Texture* pTexture = b.tex[0];
    const float mask = pTexture && pTexture->Format() == sg::PixelFormat::R8Unorm ? texel.r : texel.a;
    out = glm::vec4(0.0f);
    return mask >= STENCIL_MASK_THRESHOLD;
}

bool BlackAndWhiteFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    // The grey of the texel alone: a tint does not colour a grey image, only its alpha fades it.
    const glm::vec4 texel = Sample2D(in, b);
    const float luminance = glm::dot(glm::vec3(texel), LUMINANCE);
    out = glm::vec4(luminance, luminance, luminance, texel.a * Colour2D(in).a);
    return true;
}

} // namespace

std::vector<sh::FunctionDecl> Functions2D()
{
    return {
        VertexFunction("Sprite2D_1Tx_vertex_main", TexturedVertex, Attributes2D(true), VARYINGS_2D),
        FragmentFunction("Sprite2D_1Tx_fragment_main", SpriteFragment, VARYINGS_2D, TextureArguments(),
                         sh::FastPathKind::Sprite2D),
        VertexFunction("Sprite2D_1Tx_DiscardTransparent_vertex_main", TexturedVertex, Attributes2D(true), VARYINGS_2D),
        FragmentFunction("Sprite2D_1Tx_DiscardTransparent_fragment_main", DiscardTransparentFragment, VARYINGS_2D,
                         TextureArguments()),
        VertexFunction("Quad2D_vertex_main", ColouredVertex, Attributes2D(false), 4),
        FragmentFunction("Quad2D_fragment_main", QuadFragment, 4, {}, sh::FastPathKind::Quad2D),
        VertexFunction("Stencil_1ChannelTx_Alpha_vertex_main", TexturedVertex, Attributes2D(true), VARYINGS_2D),
        FragmentFunction("Stencil_1ChannelTx_Alpha_fragment_main", StencilMaskFragment, VARYINGS_2D,
                         TextureArguments()),
        VertexFunction("BWImage_vertex_main", TexturedVertex, Attributes2D(true), VARYINGS_2D),
        FragmentFunction("BWImage_fragment_main", BlackAndWhiteFragment, VARYINGS_2D, TextureArguments()),
    };
}

} // namespace libzarn::metalshaders
