// The fragment filters' programs. Their pass quad carries position float3 and uv float2 (stride 20), already in
// clip space; the layout comes from the functions' declared inputs. Distances and steps are in texels of the
// source texture, whose size the functions read from the texture itself.

#include <algorithm>
#include <cmath>

#include "framework/platform/metal/shaders/ShaderGroups.h"
#include "framework/platform/metal/shaders/ShaderSupport.h"

namespace libzarn::metalshaders {

namespace {

constexpr int FILTER_UV_VARYING = 0;
constexpr int FILTER_VARYINGS = 2;

// Texel coordinates beyond this are far outside any texture; they read as transparent.
constexpr float MAX_TEXEL_COORDINATE = 1073741824.0f;

// Fragment constants of the glow2 program.
constexpr size_t GLOW_COLOUR_OFFSET = 0;
constexpr size_t GLOW_SIZE_OFFSET = 16;
constexpr size_t GLOW_INTENSITY_OFFSET = 20;
constexpr size_t GLOW_THRESHOLD_OFFSET = 24;
// Fragment constants of the quad-glow program.
constexpr size_t QUAD_GLOW_DISTANCE_OFFSET = 16;
constexpr size_t QUAD_GLOW_SPREAD_OFFSET = 20;
constexpr size_t QUAD_GLOW_THRESHOLD_OFFSET = 24;
// Fragment constants of the blur program.
constexpr size_t BLUR_WEIGHTS_OFFSET = 0;
constexpr size_t BLUR_OFFSETS_OFFSET = 16;

// The glow2 neighbourhood: 9 columns by 9 rows.
constexpr int GLOW_TAPS = 9;
constexpr float GLOW_ROW_START = -4.5f;

void FilterVertex(const sh::VertexIn& in, const sh::Bindings&, sh::VertexOut& out)
{
    out.position = Position3(in);
    out.v[FILTER_UV_VARYING] = in.attr[1].x;
    out.v[FILTER_UV_VARYING + 1] = in.attr[1].y;
}

glm::vec2 FilterUv(const sh::FragmentIn& in)
{
    return {in.v[FILTER_UV_VARYING], in.v[FILTER_UV_VARYING + 1]};
}

// Truncates a texel coordinate toward zero; -1 (outside every texture) when it cannot be represented.
int TruncateToTexel(float value)
{
    if (!(std::fabs(value) < MAX_TEXEL_COORDINATE))
        return -1;
    return static_cast<int>(value);
}

float AlphaAt(const sg::Texture* pTexture, int x, int y)
{
    return sh::Read(pTexture, {x, y}).a;
}

glm::vec4 GlowColour(const sh::Bindings& b)
{
    return ValueAt(b, FRAGMENT_UNIFORMS_INDEX, GLOW_COLOUR_OFFSET, glm::vec4(1.0f));
}

bool Glow2Fragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    const glm::vec2 uv = FilterUv(in);
    const glm::vec4 texel = SampleAt(in, b, 0, uv, FILTER_UV_VARYING);
    const float threshold = ValueAt(b, FRAGMENT_UNIFORMS_INDEX, GLOW_THRESHOLD_OFFSET, 0.5f);
    if (texel.a >= threshold) {
        out = texel;
        return true;
    }
    const sg::Texture* pTexture = b.tex[0];
    const glm::ivec2 size = sh::SizeOf(pTexture);
    const float x = uv.x * static_cast<float>(size.x);
    const float y = uv.y * static_cast<float>(size.y);
    const float step = ValueAt(b, FRAGMENT_UNIFORMS_INDEX, GLOW_SIZE_OFFSET, 4.0f);
    float sum = 0.0f;
    for (int n = 0; n < GLOW_TAPS; ++n) {
        const int row = TruncateToTexel(y + (static_cast<float>(n) + GLOW_ROW_START) * step);
        for (int i = -GLOW_TAPS / 2; i <= GLOW_TAPS / 2; ++i)
            sum += AlphaAt(pTexture, TruncateToTexel(x + static_cast<float>(i) * step), row);
    }
    const float mean = sum / static_cast<float>(GLOW_TAPS * GLOW_TAPS);
    const float intensity = ValueAt(b, FRAGMENT_UNIFORMS_INDEX, GLOW_INTENSITY_OFFSET, 1.0f);
    out = glm::vec4(glm::vec3(GlowColour(b)), mean * intensity);
    return true;
}

// Distance in texels from (x, y) along (dx, dy) to the first texel reaching the threshold, starting with the texel
// itself (distance 0); 0 when the search reaches the edge without one.
int SearchOpaque(const sg::Texture* pTexture, glm::ivec2 size, int x, int y, int dx, int dy, int first,
                 float threshold)
{
    for (int k = first;; ++k) {
        const int tx = x + dx * k;
        const int ty = y + dy * k;
        if (tx < 0 || ty < 0 || tx >= size.x || ty >= size.y)
            return 0;
        if (AlphaAt(pTexture, tx, ty) >= threshold)
            return k;
    }
}

// Nearest texel reaching the threshold along one axis: the backward direction first (including the texel itself),
// the forward one only when that finds none at a positive distance.
int AxisDistance(const sg::Texture* pTexture, glm::ivec2 size, int x, int y, glm::ivec2 axis, float threshold)
{
    const int backward = SearchOpaque(pTexture, size, x, y, -axis.x, -axis.y, 0, threshold);
    if (backward > 0)
        return backward;
    return SearchOpaque(pTexture, size, x, y, axis.x, axis.y, 1, threshold);
}

float QuadGlowAlpha(float distance, float spread, float glowDistance)
{
    if (distance <= spread)
        return 1.0f;
    if (distance > glowDistance)
        return 0.0f;
    return glm::smoothstep(0.0f, glowDistance - spread, glowDistance - distance);
}

bool QuadGlowFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    const glm::vec2 uv = FilterUv(in);
    const glm::vec4 texel = SampleAt(in, b, 0, uv, FILTER_UV_VARYING);
    const float threshold = ValueAt(b, FRAGMENT_UNIFORMS_INDEX, QUAD_GLOW_THRESHOLD_OFFSET, 0.5f);
    if (texel.a >= threshold) {
        out = texel;
        return true;
    }
    const sg::Texture* pTexture = b.tex[0];
    const glm::ivec2 size = sh::SizeOf(pTexture);
    const int x = TruncateToTexel(std::floor(uv.x * static_cast<float>(size.x)));
    const int y = TruncateToTexel(std::floor(uv.y * static_cast<float>(size.y)));
    const int s1 = AxisDistance(pTexture, size, x, y, {1, 0}, threshold);
    const int s2 = AxisDistance(pTexture, size, x, y, {0, 1}, threshold);
    const glm::vec4 colour = GlowColour(b);
    float alpha = 0.0f;
    if (s1 > 0 || s2 > 0) {
        const float f1 = static_cast<float>(s1);
        const float f2 = static_cast<float>(s2);
        const float distance = s1 > 0 && s2 > 0 ? f1 * f2 / std::sqrt(f1 * f1 + f2 * f2) : std::max(f1, f2);
        alpha = QuadGlowAlpha(distance, ValueAt(b, FRAGMENT_UNIFORMS_INDEX, QUAD_GLOW_SPREAD_OFFSET, 0.6f),
                              ValueAt(b, FRAGMENT_UNIFORMS_INDEX, QUAD_GLOW_DISTANCE_OFFSET, 2.0f));
    }
    out = glm::vec4(glm::vec3(colour), alpha * colour.a);
    return true;
}

// Taps that fall outside the texture are left out, not clamped.
bool BlurFragment(const sh::FragmentIn& in, const sh::Bindings& b, glm::vec4& out)
{
    const glm::vec2 c = FilterUv(in);
    const glm::vec4 weights = ValueAt(b, FRAGMENT_UNIFORMS_INDEX, BLUR_WEIGHTS_OFFSET, glm::vec4(1, 0, 0, 0));
    const glm::vec4 offsets = ValueAt(b, FRAGMENT_UNIFORMS_INDEX, BLUR_OFFSETS_OFFSET, glm::vec4(0.0f));
    const sg::Texture* pTexture = b.tex[0];
    const sg::SamplerState* pSampler = b.smp[0];
    glm::vec4 sum = weights[0] * sh::Sample(pTexture, pSampler, c);
    const glm::vec2 taps[2] = {{offsets.x, offsets.y}, {offsets.z, offsets.w}};
    for (int k = 0; k < 2; ++k) {
        const glm::vec2 before = c - taps[k];
        const glm::vec2 after = c + taps[k];
        if (before.x >= 0.0f && before.y >= 0.0f)
            sum += weights[k + 1] * sh::Sample(pTexture, pSampler, before);
        if (after.x <= 1.0f && after.y <= 1.0f)
            sum += weights[k + 1] * sh::Sample(pTexture, pSampler, after);
    }
    out = sum;
    return true;
}

sh::FunctionDecl FilterVertexFunction(const char* pszName)
{
    return VertexFunction(pszName, FilterVertex, {{0, sg::DataType::Float3, true}, {1, sg::DataType::Float2, true}},
                          FILTER_VARYINGS);
}

sh::FunctionDecl FilterFragmentFunction(const char* pszName, sh::FragmentFn fn)
{
    std::vector<sh::ArgumentDecl> arguments = TextureArguments();
    arguments.push_back(UniformsArgument(FRAGMENT_UNIFORMS_INDEX));
    return FragmentFunction(pszName, fn, FILTER_VARYINGS, std::move(arguments));
}

} // namespace

std::vector<sh::FunctionDecl> FunctionsFilter()
{
    return {
        FilterVertexFunction("Glow2Filter2D_vertex_main"),
        FilterFragmentFunction("Glow2Filter2D_fragment_main", Glow2Fragment),
        FilterVertexFunction("QuadGlowFilter_vertex_main"),
        FilterFragmentFunction("QuadGlowFilter_fragment_main", QuadGlowFragment),
        FilterVertexFunction("BlurFilter2D_vertex_main"),
        FilterFragmentFunction("BlurFilter2D_fragment_main", BlurFragment),
    };
}

} // namespace libzarn::metalshaders
