/*
 * Holds a fixed table of Metal programs and turns each row into a definition for the process-wide
 * registrator. No program is created at this point: a driver's program cache later has the
 * definitions built and asks its driver for the programs. The source texts of a row are names of
 * shader functions, not shader code, and the extra data is JSON that travels with them.
 * Registration must therefore come before a cache is initialised, or that cache will not hold
 * these programs.
 */
#include "framework/render/BuiltInGPUPrograms.h"

#include <memory>

#include "framework/render/CGPUProgramDefinition.h"
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "framework/render/GPUProgramNames.h"

namespace libzarn {

namespace {

// The filters' programs; the filter classes name them with the same texts.
constexpr const char* GLOW2_FILTER_PROGRAM = "Zarnelo_Glow2FilterShader";
// A program is found in the cache by its exact name, so changing this text here alone would make
// the filter's lookup return null.
constexpr const char* QUAD_GLOW_FILTER_PROGRAM = "Zarnelo_QuadGlowFilterShader";
constexpr const char* BLUR_FILTER_PROGRAM = "Zarnelo_BlurFilterShader";

// Vertex layouts and constant buffers the Metal driver reads from the extra data.
constexpr const char* EXTRA_SPRITE2D =
    R"({"vs_input": [[5, 0, 0], [6, 12, 0], [4, 28, 0]], "vs_input_strides": [40]})";
// The sprite text without its third vertex entry; the stride entry is the same.
constexpr const char* EXTRA_QUAD2D = R"({"vs_input": [[5, 0, 0], [6, 12, 0]], "vs_input_strides": [40]})";
// Adjacent raw literals are joined with nothing between them, so each piece must bring its own
// commas and brackets. Losing the comma at the end of the first piece would break the JSON.
constexpr const char* EXTRA_COLOR_MVP =
    R"({"vs_input": [[5, 0, 0], [6, 12, 0]], "vs_input_strides": [40], )"
    R"("vs_cbuffer": [["ZRC_MMatrix", 64, 1], ["ZRC_VMatrix", 64, 1], ["ZRC_PMatrix", 64, 1]]})";
// Has neither vertex inputs nor ZRC_MMatrix, while the MVP text below lists both.
constexpr const char* EXTRA_SPRITE2D_1TX_VP = R"({"vs_cbuffer": [["ZRC_VMatrix", 64, 1], ["ZRC_PMatrix", 64, 1]]})";
constexpr const char* EXTRA_SPRITE2D_1TX_MVP =
    R"({"vs_input": [[5, 0, 0], [6, 12, 0], [4, 28, 0]], "vs_input_strides": [40], )"
    R"("vs_cbuffer": [["ZRC_MMatrix", 64, 1], ["ZRC_VMatrix", 64, 1], ["ZRC_PMatrix", 64, 1]]})";
// The three filter texts describe fragment constants only and leave out the vertex keys.
constexpr const char* EXTRA_GLOW2_FILTER =
    R"({"fs_cbuffer": [["u_vfGlowColor", 4, 4], ["u_fGlowSize", 4, 1], ["u_fGlowIntensity", 4, 1], )"
    R"(["u_fGlowThreshold", 4, 1], ["u_fPadPad", 4, 1]]})";
constexpr const char* EXTRA_QUAD_GLOW_FILTER =
    R"({"fs_cbuffer": [["u_vfGlowColor", 4, 4], ["u_fGlowDistance", 4, 1], ["u_fGlowSpreadDistance", 4, 1], )"
    R"(["u_fGlowThreshold", 4, 1], ["u_fPadPadPad", 4, 1]]})";
constexpr const char* EXTRA_BLUR_FILTER = R"({"fs_cbuffer": [["u_weights", 4, 4], ["u_offsets", 4, 4]]})";
// The only text here that describes constants for both stages. It has no vertex input entry.
constexpr const char* EXTRA_3D_TX_NORMAL_MVP =
    R"({"vs_cbuffer": [["ZRC_MMatrix", 64, 1], ["ZRC_VMatrix", 64, 1], ["ZRC_PMatrix", 64, 1], )"
    R"(["ZRC_MMatrixInv", 64, 1], ["u_vsCameraPos", 12, 1], ["u_vsLightPos", 12, 1], ["u_useTangents", 4, 1], )"
    R"(["u_fakeAlignment", 20, 1]], )"
    R"("fs_cbuffer": [["u_MaterialAmbient", 4, 4], ["u_MaterialDiffuse", 4, 4], ["u_MaterialSpecular", 4, 4], )"
    R"(["u_LightAmbientColor", 4, 4], ["u_LightDiffuseColor", 4, 4], ["u_LightSpecularColor", 4, 4], )"
    R"(["u_idxDiffuseTexture", 4, 1], ["u_idxAmbientTexture", 4, 1], ["u_psPadPadPad", 8, 1]]})";

// One row of the table. The pointers refer to string literals, so nothing has to be freed. The two
// function names are independent: the 1TX_MVP row pairs its own vertex function with the fragment
// function of the 1TX_VP row.
struct SBuiltInProgram {
    const char* pszName;
    const char* pszVertexFunction;
    const char* pszFragmentFunction;
    const char* pszExtraData;
};

// In registration order.
const SBuiltInProgram s_aMetalPrograms[] = {
    {LIBZARNELO_SHADER_NAME_SPRITE2D, "Sprite2D_1Tx_vertex_main", "Sprite2D_1Tx_fragment_main", EXTRA_SPRITE2D},
    {LIBZARNELO_SHADER_NAME_SPRITE2D_DISCARD_TRANSPARENT, "Sprite2D_1Tx_DiscardTransparent_vertex_main",
     "Sprite2D_1Tx_DiscardTransparent_fragment_main", EXTRA_SPRITE2D},
    {LIBZARNELO_SHADER_NAME_QUAD2D, "Quad2D_vertex_main", "Quad2D_fragment_main", EXTRA_QUAD2D},
    {LIBZARNELO_SHADER_NAME_COLOR_MVP, "Color_MVP_vertex_main", "Color_MVP_fragment_main", EXTRA_COLOR_MVP},
    {LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_VP, "Sprite2D_1Tx_VP_vertex_main", "Sprite2D_1Tx_VP_fragment_main",
     EXTRA_SPRITE2D_1TX_VP},
    {LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP, "Sprite2D_1Tx_MVP_vertex_main", "Sprite2D_1Tx_VP_fragment_main",
     EXTRA_SPRITE2D_1TX_MVP},
    {LIBZARNELO_SHADER_NAME_STENCIL_RED, "Stencil_1ChannelTx_Alpha_vertex_main", "Stencil_1ChannelTx_Alpha_fragment_main",
     EXTRA_SPRITE2D},
    {GLOW2_FILTER_PROGRAM, "Glow2Filter2D_vertex_main", "Glow2Filter2D_fragment_main", EXTRA_GLOW2_FILTER},
    {QUAD_GLOW_FILTER_PROGRAM, "QuadGlowFilter_vertex_main", "QuadGlowFilter_fragment_main", EXTRA_QUAD_GLOW_FILTER},
    {BLUR_FILTER_PROGRAM, "BlurFilter2D_vertex_main", "BlurFilter2D_fragment_main", EXTRA_BLUR_FILTER},
    {LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP, "_3D_Tx_Normal_MVP_vertex_main", "_3D_Tx_Normal_MVP_fragment_main",
     EXTRA_3D_TX_NORMAL_MVP},
    {LIBZARNELO_SHADER_NAME_BWIMAGE, "BWImage_vertex_main", "BWImage_fragment_main", EXTRA_SPRITE2D},
};

// Metal definitions serve driver types 3 and 4 from driver version 1 on, with one sampler.
constexpr int METAL_DRIVER_MASK = CGPUProgramDefinition::SUPPORTED_DRIVER_TYPE_3 | CGPUProgramDefinition::SUPPORTED_DRIVER_TYPE_4;
// Build compares this text with the driver's version, but skips the comparison when the driver
// reports an empty one.
constexpr const char* METAL_MINIMUM_VERSION = "1";

} // namespace

// True means that every row was handed to the registrator, not that a driver was able to create
// the programs.
bool RegisterBuiltInGPUProgramDefinitions()
{
    CGPUProgramDefinitionsRegistrator* pRegistrator = CGPUProgramDefinitionsRegistrator::GetInstance();
    if (!pRegistrator)
        return false;
    for (const SBuiltInProgram& program : s_aMetalPrograms) {
        // A new object for each row, so the setters never change a definition that has already
        // been handed over.
        auto spDefinition = std::make_shared<CGPUProgramDefinition>();
        spDefinition->SetGPUProgramName(program.pszName);
        // The explicit string type selects the text overload. No repeated parts or variables are
        // set, so Build passes the function names on unchanged.
        spDefinition->SetVertexProgramSources(TKtvString<char>(program.pszVertexFunction));
        spDefinition->SetFragmentProgramSources(TKtvString<char>(program.pszFragmentFunction));
        spDefinition->SetSupportedDriverType(METAL_DRIVER_MASK);
        spDefinition->SetSupportedDriverMinimumVersion(METAL_MINIMUM_VERSION);
        // Build takes the smaller of this and the driver's limit, so a driver with 16 texture
        // units still gets 1.
        spDefinition->SetMaxSamplersCount(1);
        // Because this text is not empty, the cache hands the names over as bytes with lengths,
        // together with this text.
        spDefinition->SetGPUProgramExtraData(program.pszExtraData);
        pRegistrator->RegisterDefinition(spDefinition);
    }
    return true;
}

} // namespace libzarn
