// Metal GPU programs: function lookup in the loaded libraries, vertex layouts from extra data or reflection,
// bindings, constant buffers and their upload, and the failures Metal reports.

#include <cstring>

#include <gtest/gtest.h>

#include "framework/render/GPUProgramNames.h"
#include "framework/platform/metal/CMetalGPUProgram.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::metaltest {

namespace {

namespace sg = standin::gpu;

// The render support's 40-byte vertices.
#define SPRITE_INPUT R"("vs_input": [[5, 0, 0], [6, 12, 0], [4, 28, 0]], "vs_input_strides": [40])"

// Device data is shared between programs of the same two function names, so a test that needs a
// layout or constants of its own must also use a name pair of its own. That is why the tests below
// pass different numbers to LayoutVertex. The programs made here are owned by the test, not looked
// up by name in the driver.
class MetalGPUProgramTest : public MetalDriverTest {
protected:
    // A program of the window driver from two function names and extra data; null when it cannot be created.
    std::unique_ptr<CMetalGPUProgram> Program(const std::string& strVertex, const char* pszFragment,
                                              const char* pszExtraData)
    {
        // Both byte arrays carry function names, not shader source, and their lengths leave out
        // the terminating zero.
        IGPUProgram* pProgram = m_driver.CreateGPUProgramWithByteArrays(
            reinterpret_cast<const unsigned char*>(strVertex.c_str()), static_cast<int>(strVertex.size()),
            reinterpret_cast<const unsigned char*>(pszFragment), static_cast<int>(std::strlen(pszFragment)),
            pszExtraData, false);
        // A null result stays null through the cast, so a failed creation comes back as an empty
        // pointer that the tests can check as a condition. The cast itself checks nothing: it
        // relies on the Metal driver creating programs of this class.
        return std::unique_ptr<CMetalGPUProgram>(static_cast<CMetalGPUProgram*>(pProgram));
    }
};

TEST_F(MetalGPUProgramTest, EveryBuiltInProgramBuildsForTheMetalDriver)
{
    for (const char* pszName :
         {LIBZARNELO_SHADER_NAME_SPRITE2D, LIBZARNELO_SHADER_NAME_SPRITE2D_DISCARD_TRANSPARENT,
          LIBZARNELO_SHADER_NAME_QUAD2D, LIBZARNELO_SHADER_NAME_COLOR_MVP, LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_VP,
          LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP, LIBZARNELO_SHADER_NAME_STENCIL_RED, "Zarnelo_Glow2FilterShader",
          "Zarnelo_QuadGlowFilterShader", "Zarnelo_BlurFilterShader", LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP,
          LIBZARNELO_SHADER_NAME_BWIMAGE}) {
        // The dynamic_cast gives null both for a missing program and for one of another class, so
        // the one assertion covers both before the pointer is used.
        auto* pProgram = dynamic_cast<CMetalGPUProgram*>(m_driver.GetGPUProgram(pszName));
        ASSERT_NE(pProgram, nullptr) << pszName;
        // An id of 0 belongs to a program that was never created, as the bare program in the last
        // driver test shows.
        EXPECT_GT(pProgram->GetMetalDeviceProgramId(), 0) << pszName;
        EXPECT_EQ(pProgram->GetMaxSamplers2DCount(), 1) << pszName;
        // The shared driver's program of the same name uses the same functions and layout.
        auto* pShared = dynamic_cast<CMetalGPUProgram*>(m_shared.GetGPUProgram(pszName));
        ASSERT_NE(pShared, nullptr);
        // The two drivers hold separate program objects, yet both point to the same device data.
        // The data is found by the pair of function names, not by the driver that asks for it.
        EXPECT_NE(pShared, pProgram);
        EXPECT_EQ(pShared->GetMetalGPUProgramDeviceData(), pProgram->GetMetalGPUProgramDeviceData()) << pszName;
    }
    EXPECT_EQ(m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_TEXTFIELD_ALPHA), nullptr) << "no definition";

    auto* pSprite = dynamic_cast<CMetalGPUProgram*>(m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP));
    const CMetalGPUProgramDeviceData* pData = pSprite->GetMetalGPUProgramDeviceData();
    EXPECT_EQ(pData->GetVertexFuncConstantBufferSize(), 192u);
    // A constant is described by its size and then its offset. This matrix takes 64 bytes from
    // offset 128 and so ends at 192, the size of the whole buffer.
    EXPECT_EQ(pData->GetVertexFuncContantsDefinition().at("ZRC_PMatrix"), std::make_pair(64u, 128u));
    EXPECT_EQ(pData->GetVertexFuncUniformsBindingIndex(), 1) << "vertex data owns buffer 0";
    EXPECT_EQ(pData->GetFragmentFuncTexturesBindingIndex(), 0);
    EXPECT_EQ(pData->GetFragmentFuncSamplersBindingIndex(), 0);
    EXPECT_EQ(pSprite->GetVertexConstantBytes().size(), 192u);
    // The 3D program's layout comes from its function: the 72-byte mesh vertex.
    auto* pMesh = dynamic_cast<CMetalGPUProgram*>(m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP));
    // No packing by hand is involved here: the stride of 72 and the constant sizes below must
    // match what the 3D functions declare, so a change to the mesh vertex or to those functions
    // has to be repeated in these numbers.
    EXPECT_EQ(pMesh->GetMetalVertextDescriptor()->layouts[0].stride, 72u);
    EXPECT_EQ(pMesh->GetMetalGPUProgramDeviceData()->GetVertexFuncConstantBufferSize(), 304u);
    EXPECT_EQ(pMesh->GetMetalGPUProgramDeviceData()->GetFragmentFuncConstantBufferSize(), 112u);
}

// One layout to build and what must come out of it. A null pszVertex asks for a fresh function
// name; a case names its own function when the usual three inputs would not fit its layout.
struct SLayoutCase {
    const char* pszName;
    const char* pszVertex;
    const char* pszExtraData;
    // The index is the position of the entry in vs_input, so an entry that is skipped still uses
    // up its index.
    std::vector<std::tuple<int, sg::VertexFormat, uint32_t>> attributes;  // index, format, offset
    uint32_t stride;
};

TEST_F(MetalGPUProgramTest, VertexLayoutsFromExtraDataOrFromTheFunction)
{
    using F = sg::VertexFormat;
    // An entry of vs_input starts with the data type and the offset: 5 is three floats, 6 four and
    // 4 two. Packed, they take 12 + 16 + 8 = 36 bytes, which is the stride unless vs_input_strides
    // gives another one that is not 0. With the middle entry skipped the sum is 12 + 8 = 20. In
    // the last case the extra fourth value 99 and the second stride 8 have no effect.
    const SLayoutCase cases[] = {
        {"the sprite layout", nullptr, R"({"vs_input": [[5, 0, 0], [6, 12, 0], [4, 28, 0]], "vs_input_strides": [40]})",
         {{0, F::Float3, 0}, {1, F::Float4, 12}, {2, F::Float2, 28}}, 40},
        {"a stride of 0 keeps the sum", nullptr, R"({"vs_input": [[5, 0, 0], [6, 12, 0], [4, 28, 0]], "vs_input_strides": [0]})",
         {{0, F::Float3, 0}, {1, F::Float4, 12}, {2, F::Float2, 28}}, 36},
        {"an element that is no array", ATTRIBUTES_0_AND_2_VERTEX, R"({"vs_input": [[5, 0, 0], 7, [4, 12, 0]]})",
         {{0, F::Float3, 0}, {1, F::Invalid, 0}, {2, F::Float2, 12}}, 20},
        {"no vs_input: the function's inputs packed in order", nullptr, R"({"vs_cbuffer": []})",
         {{0, F::Float3, 0}, {1, F::Float4, 12}, {2, F::Float2, 28}}, 36},
        {"malformed text counts as none", nullptr, R"({"vs_input": [[5, 0)",
         {{0, F::Float3, 0}, {1, F::Float4, 12}, {2, F::Float2, 28}}, 36},
        {"an unknown data type and extra values", nullptr,
         R"({"vs_input": [[5, 0, 0, 99], [6, 12, 0], [4, 28, 0], [77, 36, 0]], "vs_input_strides": [48, 8]})",
         {{0, F::Float3, 0}, {1, F::Float4, 12}, {2, F::Float2, 28}, {3, F::Invalid, 36}}, 48},
    };
    int n = 0;
    for (const SLayoutCase& c : cases) {
        // A new name for each case without its own function is essential: with a name used before,
        // the program would get the layout of the earlier case and the extra data would not be
        // looked at.
        const std::string strVertex = c.pszVertex ? std::string(c.pszVertex) : LayoutVertex(n++);
        auto upProgram = Program(strVertex, COLOUR_FRAGMENT, c.pszExtraData);
        ASSERT_TRUE(upProgram) << c.pszName;
        const sg::VertexDescriptor* pLayout = upProgram->GetMetalVertextDescriptor();
        ASSERT_NE(pLayout, nullptr);
        for (const auto& [index, format, offset] : c.attributes) {
            EXPECT_EQ(pLayout->attributes[index].format, format) << c.pszName << ", attribute " << index;
            // Invalid with offset 0 stands for a skipped entry, whose offset is left open. The
            // unknown data type 77 is Invalid too, but its offset 36 is recorded and therefore
            // compared.
            if (format != F::Invalid || offset != 0) {
                EXPECT_EQ(pLayout->attributes[index].offset, offset) << c.pszName << ", attribute " << index;
            }
        }
        EXPECT_EQ(pLayout->layouts[0].stride, c.stride) << c.pszName;
    }
}

TEST_F(MetalGPUProgramTest, TheFirstProgramOfANamePairDecidesLayoutAndConstants)
{
    // The first constant buffer needs 4 x 1 = 4 bytes, the second would need 4 x 8 = 32. The two
    // sizes differ even after padding, so the 16 bytes found in the second program can only come
    // from the first definition.
    auto upFirst = Program(LayoutVertex(10), UNIFORM_FRAGMENT, R"({"fs_cbuffer": [["u_ratio", 4, 1]]})");
    auto upSecond = Program(LayoutVertex(10), UNIFORM_FRAGMENT, R"({"fs_cbuffer": [["u_other", 4, 8]]})");
    ASSERT_TRUE(upFirst && upSecond);
    EXPECT_EQ(upSecond->GetMetalGPUProgramDeviceData(), upFirst->GetMetalGPUProgramDeviceData());
    EXPECT_EQ(upSecond->GetMetalDeviceProgramId(), upFirst->GetMetalDeviceProgramId());
    EXPECT_EQ(upSecond->GetFragmentConstantBytes().size(), 16u) << "u_ratio, padded to 16 bytes";
    EXPECT_EQ(upSecond->SetUniform1f("u_other", 1.0f), -1);
    EXPECT_TRUE(CMetalGPUProgram::IsGPUProgramMetalDeviceDataExist(LayoutVertex(10).c_str(), UNIFORM_FRAGMENT));
    // The number 11 must stay unused by the other tests, or this check would depend on which of
    // them ran before.
    EXPECT_FALSE(CMetalGPUProgram::IsGPUProgramMetalDeviceDataExist(LayoutVertex(11).c_str(), UNIFORM_FRAGMENT));
}

TEST_F(MetalGPUProgramTest, UniformsAreWrittenByNameIntoTheStagesThatDeclareThem)
{
    // Constants are laid out in the order they are listed, separately for each stage. In the
    // vertex stage u_shared is at 0 and u_vertexOnly at 4, 12 bytes in all, padded to 16. In the
    // fragment stage u_ratio comes first, which moves u_shared to 4.
    auto upProgram = Program(UNIFORM_VERTEX, UNIFORM_FRAGMENT,
                             R"({"vs_cbuffer": [["u_shared", 4, 1], ["u_vertexOnly", 4, 2]],
                                 "fs_cbuffer": [["u_ratio", 4, 1], ["u_shared", 4, 1]]})");
    ASSERT_TRUE(upProgram);
    const CMetalGPUProgramDeviceData* pData = upProgram->GetMetalGPUProgramDeviceData();
    EXPECT_EQ(pData->GetVertexFuncConstantBufferSize(), 16u);
    EXPECT_EQ(pData->GetFragmentFuncContantsDefinition().at("u_shared"), std::make_pair(4u, 4u));
    EXPECT_EQ(pData->GetVertexFuncUniformsBindingIndex(), 1);
    EXPECT_EQ(pData->GetVertexFuncTexturesBindingIndex(), 2);
    EXPECT_EQ(pData->GetVertexFuncSamplersBindingIndex(), 3);
    EXPECT_EQ(pData->GetFragmentFuncUniformsBindingIndex(), 0);

    // Copying the bytes avoids reading a float through a byte pointer. The offset plus 4 must lie
    // within the buffer, since nothing here checks it.
    auto floatAt = [](const std::vector<uint8_t>& bytes, size_t offset) {
        float value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof(value));
        return value;
    };
    EXPECT_EQ(upProgram->SetUniform1f("u_ratio", 0.25f), 0);
    EXPECT_FLOAT_EQ(floatAt(upProgram->GetFragmentConstantBytes(), 0), 0.25f);
    // Offset 0 of the vertex buffer belongs to u_shared, so the 0 shows that writing u_ratio did
    // not spill into the stage that lacks it.
    EXPECT_FLOAT_EQ(floatAt(upProgram->GetVertexConstantBytes(), 0), 0.0f) << "u_ratio is a fragment constant";
    // One call writes both stages, each at its own offset: 0 in the vertex buffer and 4 in the
    // fragment buffer.
    EXPECT_EQ(upProgram->SetUniform1f("u_shared", 2.0f), 0);
    EXPECT_FLOAT_EQ(floatAt(upProgram->GetVertexConstantBytes(), 0), 2.0f);
    EXPECT_FLOAT_EQ(floatAt(upProgram->GetFragmentConstantBytes(), 4), 2.0f);
    // A single value fills only the first 4 bytes of an 8-byte constant.
    const float pair[2] = {5.0f, 6.0f};
    EXPECT_EQ(upProgram->SetUniform2fvArrayPointer("u_vertexOnly", 1, pair), 0);
    EXPECT_EQ(upProgram->SetUniform1f("u_vertexOnly", 7.0f), 0);
    EXPECT_FLOAT_EQ(floatAt(upProgram->GetVertexConstantBytes(), 4), 7.0f);
    EXPECT_FLOAT_EQ(floatAt(upProgram->GetVertexConstantBytes(), 8), 6.0f);
    EXPECT_EQ(upProgram->SetUniform1i("u_unknown", 1), -1);
    EXPECT_EQ(upProgram->SetUniform4fvArrayPointer(nullptr, 1, pair), -1);
    // Constants are reached by name, so there is no location to hand out, not even for a constant
    // that exists. The calls below that belong to attribute locations or to creating the program
    // again are refused in the same way.
    EXPECT_EQ(upProgram->GetUniformLocation("u_ratio"), -1);
    EXPECT_EQ(upProgram->GetAttributeLocation("a_position"), -1);
    EXPECT_FALSE(upProgram->SetVertexAttribArray("a_position", 3, 8, false, 40, nullptr));
    EXPECT_FALSE(upProgram->ReCreate());
}

TEST_F(MetalGPUProgramTest, CommittedConstantsReachTheShader)
{
    // The neighbouring string literals join into one JSON object, with the braces and the comma
    // supplied around the macro. The 4 x 4 bytes of u_colour hold one colour of four floats.
    auto upWithUniforms =
        Program(LayoutVertex(12), UNIFORM_FRAGMENT, "{" SPRITE_INPUT R"(, "fs_cbuffer": [["u_colour", 4, 4]]})");
    // The same constants declared for a function that takes no "uniforms" buffer: nothing is sent.
    auto upWithout = Program(LayoutVertex(12), NO_UNIFORMS_FRAGMENT, R"({"fs_cbuffer": [["u_colour", 4, 4]]})");
    ASSERT_TRUE(upWithUniforms && upWithout);
    EXPECT_EQ(upWithout->GetMetalGPUProgramDeviceData()->GetFragmentFuncUniformsBindingIndex(), -1);

    BeginFrame();
    const float colour[4] = {0.0f, 0.5f, 1.0f, 1.0f};
    // The value is first kept in the program's own bytes, so it may be set before Use. Commit,
    // called after Use and before the draw, is what hands it to the shader.
    upWithUniforms->SetUniform4fvArrayPointer("u_colour", 1, colour);
    auto spVertices = m_driver.CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                     IGPUBufferObject::BUFFER_USAGE_DYNAMIC, 0, 40, 0);
    const std::vector<SQuadVertex> quad = QuadVertices({0, 0, 64, 48}, TSize<int>(64, 48));
    m_driver.SetBlending(SBlendFunc::DISABLE);
    upWithUniforms->Use();
    spVertices->Bind();
    spVertices->SetData(quad.data(), static_cast<int>(quad.size() * sizeof(SQuadVertex)));
    m_spIndexBuffer->Bind();
    upWithUniforms->Commit();
    // The null pointer means that the indices come from the bound index buffer, from its start;
    // the cast picks the overload for 16-bit indices. Six indices make the two triangles of the
    // quad.
    m_driver.DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
    const SFrame frame = EndFrame();
    // A green of 0.5 is 127.5 in bytes, and the tolerance of 1 accepts either rounding.
    EXPECT_TRUE(Near(frame.At(20, 20), {0, 128, 255, 255}, 1));
}

TEST_F(MetalGPUProgramTest, PairsNotInOneLibraryCannotBeBuilt)
{
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Program(LayoutVertex(13), "no_such_fragment", nullptr));
    EXPECT_FALSE(Program(LayoutVertex(13), B_ONLY_FRAGMENT, nullptr)) << "the functions are in different libraries";
    EXPECT_TRUE(::testing::internal::GetCapturedStderr().empty()) << "missing functions are not logged";
    // Without a vertex function name there is no pair to look up, and the result is null as well.
    EXPECT_FALSE(m_driver.CreateGPUProgramWithByteArrays(nullptr, COLOUR_FRAGMENT, false));

    // Of two libraries with the pair, the earlier one wins: library A's draws green.
    auto upShared = Program(SHARED_VERTEX, SHARED_FRAGMENT, "{" SPRITE_INPUT "}");
    ASSERT_TRUE(upShared);
    // Both libraries know this pair, so a successful creation does not tell which one was used.
    // The drawn colour does.
    BeginFrame();
    auto spVertices = m_driver.CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                     IGPUBufferObject::BUFFER_USAGE_DYNAMIC, 0, 40, 0);
    const std::vector<SQuadVertex> quad = QuadVertices({0, 0, 64, 48}, TSize<int>(64, 48));
    upShared->Use();
    spVertices->Bind();
    spVertices->SetData(quad.data(), static_cast<int>(quad.size() * sizeof(SQuadVertex)));
    m_spIndexBuffer->Bind();
    upShared->Commit();
    m_driver.DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
    EXPECT_TRUE(Near(EndFrame().At(5, 5), {0, 255, 0, 255}, 0));
}

TEST_F(MetalGPUProgramTest, ALayoutWithoutAnInputTheFunctionReadsIsRefusedAndLogged)
{
    ::testing::internal::CaptureStderr();
    // The layout describes attributes 0 to 2, but the function also reads attribute 3. Both names
    // exist, so unlike a missing function this fails while the program is being built, and it is
    // logged with the name pair.
    auto upProgram = Program(NEEDS_ATTRIBUTE3_VERTEX, COLOUR_FRAGMENT,
                             R"({"vs_input": [[5, 0, 0], [6, 12, 0], [4, 28, 0]], "vs_input_strides": [40]})");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(upProgram);
    EXPECT_NE(log.find("[CMetalGPUProgramDeviceData::Create]"), std::string::npos) << log;
    EXPECT_NE(log.find("(mt_attr3_vs/mt_colour_fs)"), std::string::npos) << log;
    EXPECT_FALSE(CMetalGPUProgram::IsGPUProgramMetalDeviceDataExist(NEEDS_ATTRIBUTE3_VERTEX, COLOUR_FRAGMENT))
        << "a later request tries again";

    // The driver goes on drawing with its other programs.
    BeginFrame();
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 8, 8, {1, 1, 1, 1}}}, SBlendFunc::DISABLE);
    EXPECT_TRUE(Near(EndFrame().At(2, 2), {255, 255, 255, 255}, 0));
}

TEST_F(MetalGPUProgramTest, ProgramsCanBeAddedByNameLater)
{
    const std::string strVertex = LayoutVertex(14);
    // The new program is registered under the given name, and the lookup below finds it like a
    // built-in one. It carries no extra data, so its vertices are packed to 12 + 16 + 8 = 36
    // bytes.
    EXPECT_TRUE(m_driver.QueryCreateGPUProgramWithByteArrays(strVertex.c_str(), COLOUR_FRAGMENT, "LateProgram", false));
    auto* pProgram = dynamic_cast<CMetalGPUProgram*>(m_driver.GetGPUProgram("LateProgram"));
    ASSERT_NE(pProgram, nullptr);
    EXPECT_TRUE(pProgram->GetExtraData().empty());
    EXPECT_EQ(pProgram->GetMetalVertextDescriptor()->layouts[0].stride, 36u) << "laid out by reflection";
    EXPECT_FALSE(pProgram->Create(strVertex.c_str(), COLOUR_FRAGMENT, false)) << "already created";

    // A program on which Create was never called has to answer every question below with an empty
    // value, and Commit has to return without doing anything that needs device data.
    CMetalGPUProgram bare(&m_driver);
    EXPECT_EQ(bare.GetMetalDeviceProgramId(), 0);
    EXPECT_EQ(bare.GetMetalVertexFunction(), nullptr);
    EXPECT_EQ(bare.SetUniform1f("u_ratio", 1.0f), -1);
    bare.Commit();
    CMetalGPUProgram orphan(nullptr);
    EXPECT_FALSE(orphan.Create(strVertex.c_str(), COLOUR_FRAGMENT, false)) << "no driver";
}

TEST(MetalGPUProgramDeviceDataRules, BindingsAndConstantBuffers)
{
    using A = sg::ArgumentKind;
    // The uniforms index starts at 7 so that the -1 expected below shows the call resetting its
    // outputs. The buffer at 2 is active but has another name, and the one named uniforms at 3 is
    // inactive, so neither counts. The textures at 0 and 4 both match and the later one stays.
    int uniforms = 7, textures = -1, samplers = -1;
    CMetalGPUProgramDeviceData::GetBindings({{"texture", A::Texture, 0, true, 1},
                                             {"other", A::Buffer, 2, true, 1},
                                             {"uniforms", A::Buffer, 3, false, 1},
                                             {"sampler", A::Sampler, 1, true, 1},
                                             {"mask", A::Texture, 4, true, 1}},
                                            uniforms, textures, samplers);
    EXPECT_EQ(uniforms, -1) << "only an active buffer named uniforms counts";
    EXPECT_EQ(textures, 4) << "the last texture listed";
    EXPECT_EQ(samplers, 1);

    CMetalGPUProgramDeviceData::ConstantsDefinition definition;
    uint64_t size = 0;
    CKtvVariant value;
    // Builds one constant in the form the extra data uses: name, size of one element in bytes,
    // number of elements.
    auto entry = [](const char* pszName, unsigned int elementSize, unsigned int count) {
        CKtvVariant e;
        e.AddToVector(pszName);
        e.AddToVector(elementSize);
        e.AddToVector(count);
        return e;
    };
    value.AddToVector(entry("a", 4, 3));
    value.AddToVector(CKtvVariant(5));  // not an entry
    value.AddToVector(entry("b", 64, 1));
    value.AddToVector(entry("a", 4, 1));  // repeated: the later numbers
    CMetalGPUProgramDeviceData::CreateConstantBufferFromExtraData(value, definition, size);
    // The first a takes 0 to 12, b follows at 12 and the second a at 76, which gives 80, already a
    // multiple of 16. The repeated name moves to the new place, but its first 12 bytes stay
    // reserved.
    EXPECT_EQ(size, 80u);
    EXPECT_EQ(definition.at("a"), std::make_pair(4u, 76u));
    EXPECT_EQ(definition.at("b"), std::make_pair(64u, 12u));

    CKtvVariant huge;
    huge.AddToVector(entry("big", 4096, 4096));
    huge.AddToVector(entry("small", 4, 1));
    // The same outputs are passed again. 4096 x 4096 is 16 MiB, so that entry is dropped, and the
    // remaining 4 bytes pad to 16. The 80 from the call before is not added to.
    CMetalGPUProgramDeviceData::CreateConstantBufferFromExtraData(huge, definition, size);
    EXPECT_EQ(definition.count("big"), 0u) << "more than one draw can carry";
    EXPECT_EQ(size, 16u);

    CMetalGPUProgramDeviceData::CreateConstantBufferFromExtraData(CKtvVariant(3), definition, size);
    EXPECT_EQ(definition.count("small"), 1u) << "a value that is no vector changes nothing";

    EXPECT_EQ(CMetalGPUProgramDeviceData::GetFormatByDataType(32), sg::VertexFormat::Int4);
    EXPECT_EQ(CMetalGPUProgramDeviceData::GetSizeByDataType(31), 12u);
    // An unknown data type gives Invalid and a size of 0 together, so the two lookups never
    // disagree about it.
    EXPECT_EQ(CMetalGPUProgramDeviceData::GetFormatByDataType(7), sg::VertexFormat::Invalid);
    EXPECT_EQ(CMetalGPUProgramDeviceData::GetSizeByDataType(7), 0u);
}

} // namespace

} // namespace libzarn::metaltest

// The macro is this file's own: a source compiled after it in the same unit may use the name.
#undef SPRITE_INPUT
