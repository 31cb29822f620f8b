/*
 * Builds and registers the GPU programs that cut a circular bar out of an image pixel by pixel, in
 * a plain and a gradient form. The vertex programs hand a helper point to the fragment programs,
 * which turn it into an angle and compare that with the filled share. RegisterPrograms passes on
 * what Definitions assembles: GLSL text for the two OpenGL variants, and for Metal the names of
 * compiled functions plus a layout of their constants. A change to the arc or blend rule in the
 * GLSL needs the same change in the compiled Metal functions, or the drivers will draw different
 * bars.
 */
#include "pokerlib/displayobject/bars/CircleBarPrograms.h"

#include <memory>

#include "framework/render/CGPUProgramDefinition.h"
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"

namespace ktvpokerlib::circlebar {

namespace {

// No matrix is applied, so a_position must already be in clip space. The helper point is
// interpolated across the quad and gives each pixel its direction from the centre, with (0, 1)
// pointing to 12 o'clock. GLSL requires the version directive ahead of any declaration.
constexpr const char* GL32_VERTEX = R"(#version 150
in vec3 a_position;
in vec4 a_color;
in vec2 a_texCoord;
in vec2 a_HelperPoint;
out vec4 v_color;
out vec2 v_texCoord;
out vec2 v_helper;
void main()
{
    gl_Position = vec4(a_position, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_helper = a_HelperPoint;
}
)";

// Same inputs and outputs in the older attribute and varying syntax, without a version directive.
// The attribute names match the 3.2 text, so both programs can be fed from the same vertex data.
constexpr const char* LEGACY_VERTEX = R"(attribute vec3 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec2 a_HelperPoint;
varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_helper;
void main()
{
    gl_Position = vec4(a_position, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_helper = a_HelperPoint;
}
)";

// The pixel's angle in turns from 12 o'clock, clockwise.
#define KTV_CIRCLE_ANGLE                                                                                          \
    "float pixelTurns()\n"                                                                                        \
    "{\n"                                                                                                         \
    "    float a = atan(v_helper.x, v_helper.y) / 6.283185307;\n"                                                  \
    "    return a < 0.0 ? a + 1.0 : a;\n"                                                                         \
    "}\n"

// The angle function is spliced in after the declarations because it reads v_helper, which GLSL
// needs declared first. A pixel at helper (1, 0) has angle 0.25 and one at (-1, 0) has -0.25,
// wrapped to 0.75; with u_ratio 0.5 the first is drawn and the second discarded. A ratio under
// 0.005 draws nothing, and the alpha test looks at the texel alone, not at the vertex colour.
constexpr const char* GL32_PLAIN_FRAGMENT = "#version 150\n"
                                            "uniform sampler2D ZRC_Texture;\n"
                                            "uniform float u_ratio;\n"
                                            "in vec4 v_color;\n"
                                            "in vec2 v_texCoord;\n"
                                            "in vec2 v_helper;\n"
                                            "out vec4 fragColor;\n" KTV_CIRCLE_ANGLE
                                            "void main()\n"
                                            "{\n"
                                            "    vec4 texel = texture(ZRC_Texture, v_texCoord);\n"
                                            "    if (texel.a < 0.001 || u_ratio < 0.005 || pixelTurns() >= u_ratio)\n"
                                            "        discard;\n"
                                            "    fragColor = v_color * texel;\n"
                                            "}\n";

// Writes transparent black where the 3.2 text discards. The pixel still reaches blending, so it
// stays invisible only under a blend mode in which zero colour and zero alpha add nothing.
constexpr const char* LEGACY_PLAIN_FRAGMENT = "uniform sampler2D ZRC_Texture;\n"
                                              "uniform float u_ratio;\n"
                                              "varying vec4 v_color;\n"
                                              "varying vec2 v_texCoord;\n"
                                              "varying vec2 v_helper;\n" KTV_CIRCLE_ANGLE
                                              "void main()\n"
                                              "{\n"
                                              "    vec4 texel = texture2D(ZRC_Texture, v_texCoord);\n"
                                              "    if (texel.a < 0.001 || u_ratio < 0.005 || pixelTurns() >= u_ratio)\n"
                                              "        gl_FragColor = vec4(0.0);\n"
                                              "    else\n"
                                              "        gl_FragColor = v_color * texel;\n"
                                              "}\n";

// The arc test and the blend factor of the gradient bar: false outside the arc.
#define KTV_GRADIENT_ARC                                                                                          \
    "uniform vec4 u_ColorGradient;\n"                                                                             \
    "uniform float u_ratio;\n"                                                                                    \
    "uniform float u_angleStart;\n"                                                                               \
    "uniform float u_angleEnd;\n"                                                                                 \
    "uniform float u_useTextureColor;\n"                                                                          \
    "bool arcFactor(out float t)\n"                                                                               \
    "{\n"                                                                                                         \
    "    float a = pixelTurns();\n"                                                                               \
    "    float s = u_angleStart / 6.283185307;\n"                                                                 \
    "    float e = u_angleEnd / 6.283185307;\n"                                                                   \
    "    t = 0.0;\n"                                                                                              \
    "    if (s < e) {\n"                                                                                          \
    "        float span = u_ratio * (e - s);\n"                                                                   \
    "        if (a < s || a >= s + span) return false;\n"                                                         \
    "        if (span > 0.0001) t = (a - s) / span;\n"                                                            \
    "    } else {\n"                                                                                              \
    "        float span = u_ratio * (s - e);\n"                                                                   \
    "        if (a < s - span || a > s) return false;\n"                                                          \
    "        if (span > 0.0001) t = (s - a) / span;\n"                                                            \
    "    }\n"                                                                                                     \
    "    t = clamp(t, 0.0, 1.0);\n"                                                                               \
    "    return true;\n"                                                                                          \
    "}\n"

// The angle text must precede the arc text, whose arcFactor calls pixelTurns. Start and end are
// radians within one turn; the arc grows clockwise when start < end and counter-clockwise
// otherwise. From 0 to pi with u_ratio 0.5 the span is 0.25 turns, and a pixel at 0.125 gets t =
// 0.5, an equal mix. At the start t is 0 and shows u_ColorGradient; at the moving edge it nears 1
// and shows the bar's own colour. Here the alpha test includes the vertex colour.
constexpr const char* GL32_GRADIENT_FRAGMENT =
    "#version 150\n"
    "uniform sampler2D ZRC_Texture;\n"
    "in vec4 v_color;\n"
    "in vec2 v_texCoord;\n"
    "in vec2 v_helper;\n"
    "out vec4 fragColor;\n" KTV_CIRCLE_ANGLE KTV_GRADIENT_ARC
    "void main()\n"
    "{\n"
    "    vec4 color = v_color;\n"
    "    if (u_useTextureColor > 0.0)\n"
    "        color *= texture(ZRC_Texture, v_texCoord);\n"
    "    float t;\n"
    "    if (color.a < 0.001 || u_ratio < 0.005 || !arcFactor(t))\n"
    "        discard;\n"
    "    fragColor = u_ColorGradient * (1.0 - t) + color * t;\n"
    "}\n";

// The same arc and mix as the 3.2 text, with transparent black in place of discard. arcFactor
// stands last in the condition, so t may stay unset when an earlier test succeeds; it is read only
// in the else branch, where arcFactor has run.
constexpr const char* LEGACY_GRADIENT_FRAGMENT =
    "uniform sampler2D ZRC_Texture;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec2 v_helper;\n" KTV_CIRCLE_ANGLE KTV_GRADIENT_ARC
    "void main()\n"
    "{\n"
    "    vec4 color = v_color;\n"
    "    if (u_useTextureColor > 0.0)\n"
    "        color *= texture2D(ZRC_Texture, v_texCoord);\n"
    "    float t;\n"
    "    if (color.a < 0.001 || u_ratio < 0.005 || !arcFactor(t))\n"
    "        gl_FragColor = vec4(0.0);\n"
    "    else\n"
    "        gl_FragColor = u_ColorGradient * (1.0 - t) + color * t;\n"
    "}\n";

#undef KTV_CIRCLE_ANGLE
#undef KTV_GRADIENT_ARC

// Both version and extra data may be null, which leaves that setting untouched: the legacy entry
// names no minimum version, and the GLSL entries carry no constant layout.
std::shared_ptr<libzarn::CGPUProgramDefinition> Definition(const char* pszName, int nMask, const char* pszVersion,
                                                           const char* pszVertex, const char* pszFragment,
                                                           const char* pszExtraData)
{
    auto spDefinition = std::make_shared<libzarn::CGPUProgramDefinition>();
    spDefinition->SetGPUProgramName(pszName);
    spDefinition->SetSupportedDriverType(nMask);
    if (pszVersion)
        spDefinition->SetSupportedDriverMinimumVersion(pszVersion);
    // For the Metal entry these two strings are function names from the compiled library, not
    // source text.
    spDefinition->SetVertexProgramSources(TKtvString<char>(pszVertex));
    spDefinition->SetFragmentProgramSources(TKtvString<char>(pszFragment));
    // The programs sample a single texture, ZRC_Texture; a second sampler would need this number
    // raised.
    spDefinition->SetMaxSamplersCount(1);
    if (pszExtraData)
        spDefinition->SetGPUProgramExtraData(pszExtraData);
    return spDefinition;
}

} // namespace

// The program name is shared by all three entries, so driver mask and minimum version tell them
// apart. Masks 2 and 6 overlap in bit 2: for that driver type the first entry asks for at least
// 3.2, while the last sets no minimum. The Metal layout follows the order of its list: in the
// gradient form the colour takes 4 x 4 = 16 bytes, so u_ratio starts at byte 16 and the whole
// block is 32 bytes.
std::vector<std::shared_ptr<libzarn::CGPUProgramDefinition>> Definitions(const char* pszProgramName, bool bGradient)
{
    return {
        Definition(pszProgramName, GL32_DRIVER_MASK, GL32_MINIMUM_VERSION, GL32_VERTEX,
                   bGradient ? GL32_GRADIENT_FRAGMENT : GL32_PLAIN_FRAGMENT, nullptr),
        Definition(pszProgramName, METAL_DRIVER_MASK, METAL_MINIMUM_VERSION,
                   bGradient ? GRADIENT_VERTEX_FUNCTION : PLAIN_VERTEX_FUNCTION,
                   bGradient ? GRADIENT_FRAGMENT_FUNCTION : PLAIN_FRAGMENT_FUNCTION,
                   bGradient ? GRADIENT_EXTRA_DATA : PLAIN_EXTRA_DATA),
        Definition(pszProgramName, LEGACY_GL_DRIVER_MASK, nullptr, LEGACY_VERTEX,
                   bGradient ? LEGACY_GRADIENT_FRAGMENT : LEGACY_PLAIN_FRAGMENT, nullptr),
    };
}

bool RegisterPrograms(libzarn::CGPUProgramDefinitionsRegistrator& registrator, const char* pszProgramName,
                      bool bGradient)
{
    bool bAll = true;
    // The registration call stands before && so that it runs even after an earlier refusal. If the
    // first is refused and the other two are accepted, the result is false but those two remain
    // registered; false therefore does not mean that nothing was added.
    for (const auto& spDefinition : Definitions(pszProgramName, bGradient))
        bAll = registrator.RegisterDefinition(spDefinition) && bAll;
    return bAll;
}

} // namespace ktvpokerlib::circlebar
