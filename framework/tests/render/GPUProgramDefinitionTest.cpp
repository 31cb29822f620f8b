// GPU program definitions: building against driver parameters, fragment substitution, the registry's choice of
// one definition per name, and the framework's built-in Metal programs.

#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "framework/render/BuiltInGPUPrograms.h"
#include "framework/render/CGPUProgramDefinition.h"
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "framework/render/GPUProgramNames.h"

using libzarn::CGPUProgramDefinition;
using libzarn::CGPUProgramDefinitionsRegistrator;
using Params = CGPUProgramDefinition::SGPUProgramDefinitionBuildParams;

namespace {

Params MakeParams(int driverType, const char* version, int samplers)
{
    Params params;
    params.m_nDriverTypeBit = driverType >= 1 && driverType <= 8 ? 1 << driverType : 0;
    params.m_strDriverVersion = version;
    params.m_nMaxSamplers = samplers;
    return params;
}

const Params kMetal = MakeParams(3, "1.0", 16);

std::shared_ptr<CGPUProgramDefinition> MakeDefinition(const char* name, const char* minVersion, int mask = 0)
{
    auto spDefinition = std::make_shared<CGPUProgramDefinition>();
    spDefinition->SetGPUProgramName(name);
    spDefinition->SetVertexProgramSources(TKtvString<char>("vs"));
    spDefinition->SetFragmentProgramSources(TKtvString<char>(std::string("fs ") + minVersion));
    spDefinition->SetSupportedDriverMinimumVersion(minVersion);
    spDefinition->SetSupportedDriverType(mask);
    return spDefinition;
}

TEST(GPUProgramDefinitionTest, DriverTypeAndVersion)
{
    auto spMetal = MakeDefinition("p", "1", 24);
    spMetal->SetMaxSamplersCount(1);
    EXPECT_TRUE(spMetal->Build(kMetal));
    EXPECT_TRUE(spMetal->IsReady());
    EXPECT_EQ(spMetal->GetMaxSamplersCount(), 1);
    EXPECT_FALSE(spMetal->Build(MakeParams(1, "1.0", 16)));
    EXPECT_FALSE(spMetal->IsReady());
    EXPECT_TRUE(spMetal->Build(MakeParams(4, "1.0", 16)));
    // A driver type outside 1 to 8 has no bit and never fails the driver test.
    EXPECT_TRUE(spMetal->Build(MakeParams(9, "1.0", 16)));

    struct {
        const char* minimum;
        const char* driver;
        bool builds;
    } const versions[] = {
        {"4.1", "3.3", false}, {"4.1", "4.1", true}, {"4.1", "4.6", true}, {"", "3.3", true},
        {"4.1", "", true},     {"x.1", "1.0", true}, {"4.1", "4.x", false},
    };
    for (const auto& v : versions) {
        auto spDefinition = MakeDefinition("p", v.minimum);
        EXPECT_EQ(spDefinition->Build(MakeParams(1, v.driver, 16)), v.builds) << v.minimum << " on " << v.driver;
    }
}

TEST(GPUProgramDefinitionTest, ReadyGatesTheBuiltTexts)
{
    auto spDefinition = MakeDefinition("p", "1");
    const unsigned char bytes[] = {1, 2, 3};
    spDefinition->SetFragmentProgramSources(bytes, sizeof(bytes));
    EXPECT_EQ(spDefinition->GetOriginalVertexProgramSources(), "vs");
    EXPECT_EQ(spDefinition->GetVertexProgram(), "");
    EXPECT_TRUE(spDefinition->GetFragmentProgramBlob().empty());
    ASSERT_TRUE(spDefinition->Build(kMetal));
    EXPECT_EQ(spDefinition->GetVertexProgram(), "vs");
    EXPECT_EQ(spDefinition->GetOriginalFragmentProgramSources(), ""); // bytes replace the text
    EXPECT_EQ(spDefinition->GetFragmentProgramBlob(), (CGPUProgramDefinition::Blob{1, 2, 3}));
    EXPECT_TRUE(spDefinition->GetVertexProgramBlob().empty());
    // Setters that change what is built clear ready; name, samplers and extra data do not.
    spDefinition->SetGPUProgramName("q");
    spDefinition->SetMaxSamplersCount(2);
    spDefinition->SetGPUProgramExtraData("{}");
    EXPECT_TRUE(spDefinition->IsReady());
    spDefinition->SetGPUProgramExtraData(nullptr);
    EXPECT_EQ(spDefinition->GetGPUProgramExtraData(), "");
    spDefinition->SetSupportedDriverProgramLanguageMinimumVersion("9.9");
    EXPECT_FALSE(spDefinition->IsReady());
    EXPECT_EQ(spDefinition->GetVertexProgram(), "");
    EXPECT_TRUE(spDefinition->Build(kMetal)); // the language version is not checked
}

TEST(GPUProgramDefinitionTest, FragmentSubstitution)
{
    auto spDefinition = MakeDefinition("p", "");
    spDefinition->SetFragmentProgramSources(TKtvString<char>(
        "uniform sampler2D t[<samplers_max_count>]; /*<samplers_max_count>*/ main {<repeat_part_sampler>} "
        "<repeat_part_sampler>"));
    spDefinition->SetFragmentProgramRepeatedPartSources("if(i==<sampler_index>)c=t[<sampler_index>];");
    EXPECT_TRUE(spDefinition->GetHasVariables());

    ASSERT_TRUE(spDefinition->Build(MakeParams(1, "3.2", 3)));
    EXPECT_EQ(spDefinition->GetFragmentProgram(),
              "uniform sampler2D t[3]; /*3*/ main {if(i==1)c=t[1];if(i==2)c=t[2];} <repeat_part_sampler>");

    auto spOne = MakeDefinition("p", "");
    spOne->SetFragmentProgramSources(TKtvString<char>("n=<samplers_max_count>;<repeat_part_sampler>;"));
    spOne->SetFragmentProgramRepeatedPartSources("x<sampler_index>");
    ASSERT_TRUE(spOne->Build(MakeParams(1, "3.2", 1)));
    EXPECT_EQ(spOne->GetFragmentProgram(), "n=1;;");

    // Without a repeated part the repeat token stays.
    auto spNoPart = MakeDefinition("p", "");
    spNoPart->SetFragmentProgramSources(TKtvString<char>("<samplers_max_count><repeat_part_sampler>"));
    spNoPart->SetHasVariables(true);
    ASSERT_TRUE(spNoPart->Build(MakeParams(1, "3.2", 4)));
    EXPECT_EQ(spNoPart->GetFragmentProgram(), "4<repeat_part_sampler>");

    // Without variables the text is copied as it is.
    auto spPlain = MakeDefinition("p", "");
    spPlain->SetFragmentProgramSources(TKtvString<char>("<samplers_max_count>"));
    ASSERT_TRUE(spPlain->Build(kMetal));
    EXPECT_EQ(spPlain->GetFragmentProgram(), "<samplers_max_count>");
}

TEST(GPUProgramDefinitionTest, RepeatedPartNeedsSamplers)
{
    for (bool vertex : {false, true}) {
        auto spDefinition = MakeDefinition("p", "1", 24);
        if (vertex)
            spDefinition->SetVertexProgramRepeatedPartSources("v");
        else
            spDefinition->SetFragmentProgramRepeatedPartSources("f");
        EXPECT_FALSE(spDefinition->Build(MakeParams(3, "1.0", 0)));
        EXPECT_TRUE(spDefinition->Build(MakeParams(3, "1.0", 2)));
    }
}

TEST(GPUProgramDefinitionTest, SamplerCountIsFixedByEachBuild)
{
    auto spDefinition = MakeDefinition("p", "");
    EXPECT_EQ(spDefinition->GetMaxSamplersCount(), -1);
    ASSERT_TRUE(spDefinition->Build(MakeParams(3, "1.0", 16)));
    EXPECT_EQ(spDefinition->GetMaxSamplersCount(), 16);

    spDefinition->SetMaxSamplersCount(8);
    ASSERT_TRUE(spDefinition->Build(MakeParams(3, "1.0", 16)));
    EXPECT_EQ(spDefinition->GetMaxSamplersCount(), 8);
    ASSERT_TRUE(spDefinition->Build(MakeParams(3, "1.0", 4)));
    EXPECT_EQ(spDefinition->GetMaxSamplersCount(), 4);
    ASSERT_TRUE(spDefinition->Build(MakeParams(3, "1.0", 16)));
    EXPECT_EQ(spDefinition->GetMaxSamplersCount(), 4);
}

TEST(GPUProgramDefinitionTest, AlternativesAndCopies)
{
    auto spDefinition = MakeDefinition("p", "");
    EXPECT_FALSE(spDefinition->AddAlternativeProgramDefinition(nullptr));
    auto spAlternative = MakeDefinition("p", "1");
    EXPECT_TRUE(spDefinition->AddAlternativeProgramDefinition(spAlternative));
    EXPECT_EQ(spDefinition->GetAlternativeProgramDefinitionsCount(), 1u);
    EXPECT_EQ(spDefinition->GetAlternativeProgramDefinition(0), spAlternative);
    EXPECT_EQ(spDefinition->GetAlternativeProgramDefinition(1), nullptr);

    CGPUProgramDefinition copy(*spDefinition);
    EXPECT_EQ(copy.GetGPUProgramName(), "p");
    EXPECT_EQ(copy.GetAlternativeProgramDefinition(0), spAlternative); // shared, not deep-copied
}

class GPUProgramRegistryTest : public ::testing::Test {
protected:
    // Every test starts from an empty registry.
    void SetUp() override { delete CGPUProgramDefinitionsRegistrator::GetInstance(); }
    void TearDown() override { delete CGPUProgramDefinitionsRegistrator::GetInstance(); }

    static std::map<std::string, std::shared_ptr<CGPUProgramDefinition>> Build(const Params& params)
    {
        CGPUProgramDefinitionsRegistrator::DefinitionList built;
        CGPUProgramDefinitionsRegistrator::GetInstance()->BuildDefinitions(params, built);
        std::map<std::string, std::shared_ptr<CGPUProgramDefinition>> byName;
        for (const auto& sp : built)
            EXPECT_TRUE(byName.emplace(sp->GetGPUProgramName(), sp).second) << "two definitions for one name";
        return byName;
    }
};

TEST_F(GPUProgramRegistryTest, RegistrationRefusesNullAndNameless)
{
    CGPUProgramDefinitionsRegistrator* pRegistry = CGPUProgramDefinitionsRegistrator::GetInstance();
    ASSERT_NE(pRegistry, nullptr);
    EXPECT_EQ(CGPUProgramDefinitionsRegistrator::GetInstance(), pRegistry);
    EXPECT_FALSE(pRegistry->RegisterDefinition(nullptr));
    EXPECT_FALSE(pRegistry->RegisterDefinition(std::make_shared<CGPUProgramDefinition>()));
    EXPECT_TRUE(pRegistry->RegisterDefinition(MakeDefinition("p", "")));
    EXPECT_EQ(Build(kMetal).size(), 1u);
}

TEST_F(GPUProgramRegistryTest, ChoosesTheHighestMinimumVersionThatBuilds)
{
    struct {
        const char* versions[3];
        const char* chosen; // by its fragment text
    } const cases[] = {
        {{"3.2", "4.1", nullptr}, "fs 4.1"},
        {{"4.1", "3.2", nullptr}, "fs 4.1"},
        {{"3.2", "3.2", nullptr}, "fs 3.2"},
        {{"3.2", "4.6", "4.1"}, "fs 4.1"}, // 4.6 does not build on a 4.5 driver
    };
    for (const auto& c : cases) {
        delete CGPUProgramDefinitionsRegistrator::GetInstance();
        std::shared_ptr<CGPUProgramDefinition> spFirst;
        for (const char* v : c.versions) {
            if (!v)
                continue;
            auto spDefinition = MakeDefinition("p", v);
            spFirst = spFirst ? spFirst : spDefinition;
            CGPUProgramDefinitionsRegistrator::GetInstance()->RegisterDefinition(spDefinition);
        }
        auto built = Build(MakeParams(1, "4.5", 16));
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built["p"]->GetFragmentProgram(), c.chosen);
        // Of two equal versions the first registered wins, and every definition was built.
        if (std::string(c.versions[0]) == c.versions[1]) {
            EXPECT_EQ(built["p"], spFirst);
        }
        EXPECT_TRUE(spFirst->IsReady());
    }
}

TEST_F(GPUProgramRegistryTest, NameWithoutBuildableDefinitionGivesNothing)
{
    auto* pRegistry = CGPUProgramDefinitionsRegistrator::GetInstance();
    pRegistry->RegisterDefinition(MakeDefinition("gl", "3.2", 2));
    pRegistry->RegisterDefinition(MakeDefinition("metal", "1", 24));
    auto built = Build(kMetal);
    EXPECT_EQ(built.size(), 1u);
    EXPECT_EQ(built.count("metal"), 1u);
}

// The members of a JSON object, with their values printed back, for comparing extra data.
std::map<std::string, std::string> JsonMembers(const std::string& text)
{
    std::map<std::string, std::string> members;
    cJSON* pRoot = cJSON_Parse(text.c_str());
    EXPECT_TRUE(pRoot && cJSON_IsObject(pRoot)) << text;
    if (!pRoot)
        return members;
    for (cJSON* pItem = pRoot->child; pItem; pItem = pItem->next) {
        char* pszValue = cJSON_PrintUnformatted(pItem);
        members[pItem->string] = pszValue;
        cJSON_free(pszValue);
    }
    cJSON_Delete(pRoot);
    return members;
}

TEST_F(GPUProgramRegistryTest, BuiltInMetalPrograms)
{
    ASSERT_TRUE(libzarn::RegisterBuiltInGPUProgramDefinitions());

    const std::string sprite = R"({"vs_input":[[5,0,0],[6,12,0],[4,28,0]],"vs_input_strides":[40]})";
    const std::string mvp = R"([["ZRC_MMatrix",64,1],["ZRC_VMatrix",64,1],["ZRC_PMatrix",64,1]])";
    struct {
        const char* name;
        const char* vertex;
        const char* fragment;
        std::string extra;
    } const expected[] = {
        {"ShaderSprite2D", "Sprite2D_1Tx_vertex_main", "Sprite2D_1Tx_fragment_main", sprite},
        {"ShaderSprite2DDiscardTransparent", "Sprite2D_1Tx_DiscardTransparent_vertex_main",
         "Sprite2D_1Tx_DiscardTransparent_fragment_main", sprite},
        {"ShaderQuad2D", "Quad2D_vertex_main", "Quad2D_fragment_main",
         R"({"vs_input":[[5,0,0],[6,12,0]],"vs_input_strides":[40]})"},
        {"ShaderColorMVP", "Color_MVP_vertex_main", "Color_MVP_fragment_main",
         R"({"vs_input":[[5,0,0],[6,12,0]],"vs_input_strides":[40],"vs_cbuffer":)" + mvp + "}"},
        {"ShaderSprite2D_1Tx_VP", "Sprite2D_1Tx_VP_vertex_main", "Sprite2D_1Tx_VP_fragment_main",
         R"({"vs_cbuffer":[["ZRC_VMatrix",64,1],["ZRC_PMatrix",64,1]]})"},
        {"ShaderSprite2D_1Tx_MVP", "Sprite2D_1Tx_MVP_vertex_main", "Sprite2D_1Tx_VP_fragment_main",
         R"({"vs_input":[[5,0,0],[6,12,0],[4,28,0]],"vs_input_strides":[40],"vs_cbuffer":)" + mvp + "}"},
        {"ShaderStencilRed2D", "Stencil_1ChannelTx_Alpha_vertex_main", "Stencil_1ChannelTx_Alpha_fragment_main", sprite},
        {"Zarnelo_Glow2FilterShader", "Glow2Filter2D_vertex_main", "Glow2Filter2D_fragment_main",
         R"({"fs_cbuffer":[["u_vfGlowColor",4,4],["u_fGlowSize",4,1],["u_fGlowIntensity",4,1],)"
         R"(["u_fGlowThreshold",4,1],["u_fPadPad",4,1]]})"},
        {"Zarnelo_QuadGlowFilterShader", "QuadGlowFilter_vertex_main", "QuadGlowFilter_fragment_main",
         R"({"fs_cbuffer":[["u_vfGlowColor",4,4],["u_fGlowDistance",4,1],["u_fGlowSpreadDistance",4,1],)"
         R"(["u_fGlowThreshold",4,1],["u_fPadPadPad",4,1]]})"},
        {"Zarnelo_BlurFilterShader", "BlurFilter2D_vertex_main", "BlurFilter2D_fragment_main",
         R"({"fs_cbuffer":[["u_weights",4,4],["u_offsets",4,4]]})"},
        {"Shader3DTxNormal_MVP", "_3D_Tx_Normal_MVP_vertex_main", "_3D_Tx_Normal_MVP_fragment_main",
         R"({"vs_cbuffer":[["ZRC_MMatrix",64,1],["ZRC_VMatrix",64,1],["ZRC_PMatrix",64,1],["ZRC_MMatrixInv",64,1],)"
         R"(["u_vsCameraPos",12,1],["u_vsLightPos",12,1],["u_useTangents",4,1],["u_fakeAlignment",20,1]],)"
         R"("fs_cbuffer":[["u_MaterialAmbient",4,4],["u_MaterialDiffuse",4,4],["u_MaterialSpecular",4,4],)"
         R"(["u_LightAmbientColor",4,4],["u_LightDiffuseColor",4,4],["u_LightSpecularColor",4,4],)"
         R"(["u_idxDiffuseTexture",4,1],["u_idxAmbientTexture",4,1],["u_psPadPadPad",8,1]]})"},
        {"BWImageShader", "BWImage_vertex_main", "BWImage_fragment_main", sprite},
    };

    auto built = Build(kMetal);
    EXPECT_EQ(built.size(), std::size(expected));
    EXPECT_EQ(built.count(libzarn::LIBZARNELO_SHADER_NAME_TEXTFIELD_ALPHA), 0u);
    for (const auto& e : expected) {
        ASSERT_EQ(built.count(e.name), 1u) << e.name;
        const auto& spDefinition = built[e.name];
        EXPECT_EQ(spDefinition->GetVertexProgram(), e.vertex) << e.name;
        EXPECT_EQ(spDefinition->GetFragmentProgram(), e.fragment) << e.name;
        EXPECT_EQ(spDefinition->GetSupportedDriverType(), 24) << e.name;
        EXPECT_EQ(spDefinition->GetSupportedDriverMinimumVersion(), "1") << e.name;
        EXPECT_EQ(spDefinition->GetMaxSamplersCount(), 1) << e.name;
        EXPECT_FALSE(spDefinition->GetHasVariables()) << e.name;
        EXPECT_EQ(JsonMembers(spDefinition->GetGPUProgramExtraData()), JsonMembers(e.extra)) << e.name;
    }
    // No driver of type 1 exists for them.
    EXPECT_TRUE(Build(MakeParams(1, "4.1", 16)).empty());
}

} // namespace
