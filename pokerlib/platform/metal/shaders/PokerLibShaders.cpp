// The shader functions of the poker library's display objects. Vertex functions read position float3, colour
// float4, uv float2 and helper point float2 in that order (44-byte records); fragment constants sit at buffer 0.

#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "framework/platform/metal/shaders/ApplicationShaderLibraries.h"
#include "framework/platform/metal/shaders/ShaderSupport.h"
#include "pokerlib/displayobject/avatar/AvatarPrograms.h"
#include "pokerlib/displayobject/bars/CircleBarPrograms.h"

namespace ktvpokerlib::metalshaders {

namespace {

namespace zs = libzarn::metalshaders;
namespace sg = standin::gpu;
namespace sh = standin::shader;

constexpr float TWO_PI = 6.283185307f;
// Varyings: colour 0..3, uv 4..5, helper point 6..7.
constexpr int HELPER_VARYING = 6;
constexpr int CIRCLE_VARYINGS = 8;

// The fragment constants of the plain bar and of the gradient bar, as their "fs_cbuffer" lays them out.
struct SPlainConstants {
    float ratio;
    float pad[3];
};
struct SGradientConstants {
    float gradient[4];
    float ratio;
    float angleStart;
    float angleEnd;
    float useTextureColor;
};
static_assert(sizeof(SPlainConstants) == 16 && sizeof(SGradientConstants) == 32);

std::vector<sh::AttributeDecl> CircleAttributes()
{
    return {{0, sg::DataType::Float3, true},
            {1, sg::DataType::Float4, true},
            {2, sg::DataType::Float2, true},
            {3, sg::DataType::Float2, true}};
}

void CircleVertex(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out)
{
    out.position = zs::Position3(in);
    zs::PassVaryings2D(in, out, true);
    out.v[HELPER_VARYING] = in.attr[3].x;
    out.v[HELPER_VARYING + 1] = in.attr[3].y;
}

// The fragment's angle in turns: 0 at 12 o'clock, growing clockwise to just below 1.
float PixelTurns(const sh::FragmentIn& in)
{
    const float turns = std::atan2(in.v[HELPER_VARYING], in.v[HELPER_VARYING + 1]) / TWO_PI;
    return turns < 0.0f ? turns + 1.0f : turns;
}

bool CircleFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    const float ratio = zs::ValueAt<float>(b, zs::FRAGMENT_UNIFORMS_INDEX, 0, 0.0f);
    const glm::vec4 texel = zs::Sample2D(in, b);
    if (texel.a < 0.001f || ratio < 0.005f || !(PixelTurns(in) < ratio))
        return false;
    out = zs::Colour2D(in) * texel;
    return true;
}

// Whether the fragment lies on the arc, and its blend factor from the arc's start (0) to its leading end (1).
bool ArcFactor(float turns, const SGradientConstants& c, float& t)
{
    const float s = c.angleStart / TWO_PI;
    const float e = c.angleEnd / TWO_PI;
    t = 0.0f;
    if (s < e) {
        const float span = c.ratio * (e - s);
        if (!(s <= turns && turns < s + span))
            return false;
        if (span > 0.0001f)
            t = (turns - s) / span;
    } else {
        const float span = c.ratio * (s - e);
        if (!(s - span <= turns && turns <= s))
            return false;
        if (span > 0.0001f)
            t = (s - turns) / span;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    return true;
}

bool GradientFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    SGradientConstants c{};
    for (int i = 0; i < 4; ++i)
        c.gradient[i] = zs::ValueAt<float>(b, zs::FRAGMENT_UNIFORMS_INDEX, 4 * i, 0.0f);
    c.ratio = zs::ValueAt<float>(b, zs::FRAGMENT_UNIFORMS_INDEX, 16, 0.0f);
    c.angleStart = zs::ValueAt<float>(b, zs::FRAGMENT_UNIFORMS_INDEX, 20, 0.0f);
    c.angleEnd = zs::ValueAt<float>(b, zs::FRAGMENT_UNIFORMS_INDEX, 24, 0.0f);
    c.useTextureColor = zs::ValueAt<float>(b, zs::FRAGMENT_UNIFORMS_INDEX, 28, 0.0f);
    glm::vec4 colour = zs::Colour2D(in);
    if (c.useTextureColor > 0.0f)
        colour *= zs::Sample2D(in, b);
    float t = 0.0f;
    if (colour.a < 0.001f || c.ratio < 0.005f || !ArcFactor(PixelTurns(in), c, t))
        return false;
    const glm::vec4 gradient(c.gradient[0], c.gradient[1], c.gradient[2], c.gradient[3]);
    out = gradient * (1.0f - t) + colour * t;
    return true;
}

// The avatar: the texel's alpha multiplied by the band below the faded bottom part (helper y 0 at the top edge, 1 at
// the bottom), so that soft edges of round pictures fade instead of turning opaque.
bool AvatarFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    const float f = zs::ValueAt<float>(b, zs::FRAGMENT_UNIFORMS_INDEX, 0, 0.0f);
    glm::vec4 texel = zs::Sample2D(in, b);
    const float y = in.v[HELPER_VARYING + 1];
    if (f < 1.0f && texel.a > avatarprogram::BAND_MIN_TEXEL_ALPHA && y >= f)
        texel.a *= 1.0f - (y - f) / (1.0f - f);
    if (!(texel.a >= avatarprogram::DISCARD_ALPHA))
        return false;
    out = zs::Colour2D(in) * texel;
    return true;
}

std::vector<sh::ArgumentDecl> FragmentArguments()
{
    std::vector<sh::ArgumentDecl> arguments = zs::TextureArguments();
    arguments.push_back(zs::UniformsArgument(zs::FRAGMENT_UNIFORMS_INDEX));
    return arguments;
}

std::vector<sh::FunctionDecl> Functions()
{
    return {
        zs::VertexFunction(circlebar::PLAIN_VERTEX_FUNCTION, CircleVertex, CircleAttributes(), CIRCLE_VARYINGS),
        zs::FragmentFunction(circlebar::PLAIN_FRAGMENT_FUNCTION, CircleFragment, CIRCLE_VARYINGS,
                             FragmentArguments()),
        zs::VertexFunction(circlebar::GRADIENT_VERTEX_FUNCTION, CircleVertex, CircleAttributes(), CIRCLE_VARYINGS),
        zs::FragmentFunction(circlebar::GRADIENT_FRAGMENT_FUNCTION, GradientFragment, CIRCLE_VARYINGS,
                             FragmentArguments()),
        zs::VertexFunction(avatarprogram::VERTEX_FUNCTION, CircleVertex, CircleAttributes(), CIRCLE_VARYINGS),
        zs::FragmentFunction(avatarprogram::FRAGMENT_FUNCTION, AvatarFragment, CIRCLE_VARYINGS, FragmentArguments()),
    };
}

} // namespace

bool RegisterPokerLibShaderLibrary(const char* pszLibraryName)
{
    if (!pszLibraryName || !*pszLibraryName)
        return false;
    static std::once_flag s_once;
    std::call_once(s_once, [pszLibraryName] { sh::RegisterLibrary(pszLibraryName, Functions()); });
    return libzarn::metalshaders::RegisterApplicationShaderLibrary(pszLibraryName);
}

} // namespace ktvpokerlib::metalshaders
