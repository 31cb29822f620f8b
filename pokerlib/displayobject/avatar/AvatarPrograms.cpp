/*
 * Builds and registers the avatar's GPU programs, one definition per driver family under a single
 * program name. The GLSL texts live here, while the Metal definition carries entry point names in
 * place of source. RegisterPrograms takes the list from Definitions, which fills each entry
 * through one helper. The attribute and uniform names must match those
 * CKtvPokerAvatar::DrawPicture sets.
 */
#include "pokerlib/displayobject/avatar/AvatarPrograms.h"

#include <memory>

#include "framework/render/CGPUProgramDefinition.h"
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "pokerlib/displayobject/bars/CircleBarPrograms.h"

namespace ktvpokerlib::avatarprogram {

namespace {

// Positions pass through unchanged because FillVertices has already applied the model-view and
// projection matrices. The text starts right after the parenthesis since GLSL lets only whitespace
// and comments precede #version.
constexpr const char* GL32_VERTEX = R"(#version 150
in vec3 a_position;
in vec4 a_color;
in vec2 a_texCoord;
in vec2 a_txHelperPoint;
out vec4 v_color;
out vec2 v_texCoord;
out vec2 v_helper;
void main()
{
    gl_Position = vec4(a_position, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_helper = a_txHelperPoint;
}
)";

constexpr const char* LEGACY_VERTEX = R"(attribute vec3 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec2 a_txHelperPoint;
varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_helper;
void main()
{
    gl_Position = vec4(a_position, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_helper = a_txHelperPoint;
}
)";

// With f = 0.6, a texel at y = 0.8 keeps 1 - 0.2 / 0.4 = 0.5 of its alpha. The test f < 1.0 turns
// the band off at 1 and also avoids dividing by zero. The 0.05 cut looks at the texel before
// v_color is applied, so a low display alpha does not itself cause discards.
constexpr const char* GL32_FRAGMENT = R"(#version 150
uniform sampler2D ZRC_Texture;
uniform float u_fadedBottomPart;
in vec4 v_color;
in vec2 v_texCoord;
in vec2 v_helper;
out vec4 fragColor;
void main()
{
    vec4 texel = texture(ZRC_Texture, v_texCoord);
    float f = u_fadedBottomPart;
    if (f < 1.0 && texel.a > 0.01 && v_helper.y >= f)
        texel.a *= 1.0 - (v_helper.y - f) / (1.0 - f);
    if (texel.a < 0.05)
        discard;
    fragColor = v_color * texel;
}
)";

constexpr const char* LEGACY_FRAGMENT = R"(uniform sampler2D ZRC_Texture;
uniform float u_fadedBottomPart;
varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_helper;
void main()
{
    vec4 texel = texture2D(ZRC_Texture, v_texCoord);
    float f = u_fadedBottomPart;
    if (f < 1.0 && texel.a > 0.01 && v_helper.y >= f)
        texel.a *= 1.0 - (v_helper.y - f) / (1.0 - f);
    if (texel.a < 0.05)
        gl_FragColor = vec4(0.0);
    else
        gl_FragColor = v_color * texel;
}
)";

// A null version or null extra data leaves that property unset. One sampler is enough, as the GLSL
// programs read only ZRC_Texture.
std::shared_ptr<libzarn::CGPUProgramDefinition> Definition(const char* pszName, int nMask, const char* pszVersion,
                                                           const char* pszVertex, const char* pszFragment,
                                                           const char* pszExtraData)
{
    auto spDefinition = std::make_shared<libzarn::CGPUProgramDefinition>();
    spDefinition->SetGPUProgramName(pszName);
    spDefinition->SetSupportedDriverType(nMask);
    if (pszVersion)
        spDefinition->SetSupportedDriverMinimumVersion(pszVersion);
    spDefinition->SetVertexProgramSources(TKtvString<char>(pszVertex));
    spDefinition->SetFragmentProgramSources(TKtvString<char>(pszFragment));
    spDefinition->SetMaxSamplersCount(1);
    if (pszExtraData)
        spDefinition->SetGPUProgramExtraData(pszExtraData);
    return spDefinition;
}

} // namespace

std::vector<std::shared_ptr<libzarn::CGPUProgramDefinition>> Definitions(const char* pszProgramName)
{
    return {
        Definition(pszProgramName, circlebar::METAL_DRIVER_MASK, circlebar::METAL_MINIMUM_VERSION, VERTEX_FUNCTION,
                   FRAGMENT_FUNCTION, EXTRA_DATA),
        Definition(pszProgramName, circlebar::GL32_DRIVER_MASK, circlebar::GL32_MINIMUM_VERSION, GL32_VERTEX,
                   GL32_FRAGMENT, nullptr),
        Definition(pszProgramName, circlebar::LEGACY_GL_DRIVER_MASK, nullptr, LEGACY_VERTEX, LEGACY_FRAGMENT,
                   nullptr),
    };
}

bool RegisterPrograms(libzarn::CGPUProgramDefinitionsRegistrator& registrator, const char* pszProgramName)
{
    bool bAll = true;
    // The call stands before && bAll so that a refusal does not short-circuit the rest: if the
    // first definition is refused, the other two are still offered and the result is false.
    for (const auto& spDefinition : Definitions(pszProgramName))
        bAll = registrator.RegisterDefinition(spDefinition) && bAll;
    return bAll;
}

} // namespace ktvpokerlib::avatarprogram
