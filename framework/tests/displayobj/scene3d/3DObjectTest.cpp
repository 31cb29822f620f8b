// The 3D object on the recording driver: mesh files written by the test, loaded and drawn with the uniforms and
// buffers the lit mesh program needs; the model centre, index widths, reloads, failed loads, empty meshes and a
// flattening scale, and buffers handed back to the driver; and one triangle drawn headlessly through the Metal
// driver inside a scene, read back from the presented frame.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/scene3d/C3DObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/ITexture.h"
#include "framework/tests/assets/support/CMeshFileBuilder.h"
#include "framework/tests/assets/support/CTempFolder.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"

namespace {

using libzarn::C3DObject;
using libzarn::C3DSceneDisplayObject;
using libzarn::CRenderSupport;
using libzarn::LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP;
using libzarn::TPoint3D;
using libzarn::IGPUBufferObject;
using libzarn::test::CMeshFileBuilder;
using libzarn::test::CRecordingGPUProgram;
using libzarn::test::CRecordingVideoDriver;
using libzarn::test::CTempFolder;
using Bytes = std::vector<unsigned char>;

// Eighteen packed floats, 72 bytes: position at 0, normal at 12, tangent at 24, bitangent at 36,
// colour at 48, texture coordinates at 64. The first draw test checks the attribute offsets
// against this order, so the fields cannot be moved freely.
struct SVertex {
    float position[3];
    float normal[3] = {0, 0, 1};
    float tangent[3] = {1, 0, 0};
    float bitangent[3] = {0, 1, 0};
    float colour[4] = {1, 1, 1, 1};
    float uv[2] = {0, 0};
};
// MeshFile copies these structs as raw bytes, so padding would shift every vertex after the first.
static_assert(sizeof(SVertex) == 72);

// A one-mesh file with the given vertices (indices 0, 1, 2 ... wrapping) and one material.
Bytes MeshFile(const std::vector<SVertex>& vertices, uint32_t indices, uint32_t flags = 0, uint32_t material = 0)
{
    CMeshFileBuilder builder;
    builder.Material(0.25f, 20.0f);
    CMeshFileBuilder::SMesh mesh;
    mesh.nFlags = flags;
    mesh.nMaterial = material;
    mesh.nVertices = static_cast<uint32_t>(vertices.size());
    // Wrapping lets a test ask for more indices than vertices; with no vertices the index is 0, as
    // a modulo by zero would be undefined.
    for (uint32_t i = 0; i < indices; ++i)
        mesh.vecIndices.push_back(vertices.empty() ? 0 : i % vertices.size());
    builder.Mesh(mesh);
    Bytes bytes = builder.Bytes();
    // The vertex block sits at the end of the file, so counting back from the end finds it: for
    // three vertices the last 216 bytes are replaced.
    if (!vertices.empty())
        std::memcpy(bytes.data() + bytes.size() - vertices.size() * sizeof(SVertex), vertices.data(),
                    vertices.size() * sizeof(SVertex));
    return bytes;
}

std::vector<SVertex> Triangle()
{
    // The box spans -1 to 1, -2 to 2 and -3 to 7, so its middle is (0, 0, 2), while the mean of
    // the corners would have z = 1/3. This lets a test tell the two kinds of centre apart.
    return {SVertex{{-1, -2, -3}}, SVertex{{1, 2, -3}}, SVertex{{0, 0, 7}}};
}

// The recording driver, also noting 32-bit draws and buffers handed back.
class CMeshDriver : public CRecordingVideoDriver {
public:
    using CRecordingVideoDriver::DrawTriangleElements;
    using CRecordingVideoDriver::GarbageGPUBufferObject;
    // Overriding one overload hides the others of the same name, hence the using lines above. Both
    // overrides pass the call on, so the base driver still sees it.
    void DrawTriangleElements(unsigned long count, unsigned int* pIndices) override
    {
        CRecordingVideoDriver::DrawTriangleElements(count, pIndices);
        wideDraws.push_back(count);
    }
    void GarbageGPUBufferObject(std::shared_ptr<IGPUBufferObject>&& spBuffer) override
    {
        ++garbaged;
        CRecordingVideoDriver::GarbageGPUBufferObject(std::move(spBuffer));
    }
    std::vector<unsigned long> wideDraws;
    int garbaged = 0;
};

class Object3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this program the object draws nothing, as the bare driver in a later test shows.
        // The pointer is kept to read the uniforms back.
        m_pProgram = m_driver.AddProgram(LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP);
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_upSupport->SetCameraMatrix(glm::lookAtRH(glm::vec3(3, 4, 5), glm::vec3(0), glm::vec3(0, 1, 0)));
        m_upSupport->SetProjectionMatrix(glm::perspectiveRH_ZO(1.0f, 1.5f, 0.1f, 100.0f));
        m_spObject = C3DObject::Create();
    }
    TKtvString<char> Write(const Bytes& bytes, const std::string& name = "m.ktvvbx")
    {
        const std::string path = m_folder.Path(name);
        // The stream is a temporary, closed at the end of this statement, so the data is written
        // out before the path is returned for loading.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.c_str();
    }
    void Draw() { m_spObject->Render(m_upSupport.get(), 1.0f); }
    // An empty vector means the uniform was never set, which lets a test check that the object
    // left it out.
    std::vector<float> Vector(const char* name) const
    {
        const auto& uniforms = m_pProgram->GetVectorUniforms();
        const auto it = uniforms.find(name);
        return it == uniforms.end() ? std::vector<float>{} : it->second;
    }
    // -999 marks a uniform that was never set; -1 could not serve, since it is the real value for
    // a missing texture unit.
    int Int(const char* name) const
    {
        const auto& uniforms = m_pProgram->GetIntUniforms();
        const auto it = uniforms.find(name);
        return it == uniforms.end() || it->second.empty() ? -999 : it->second[0];
    }
    std::vector<float> Matrix(const char* name) const
    {
        const auto& uniforms = m_pProgram->GetFloatUniforms();
        const auto it = uniforms.find(name);
        return it == uniforms.end() ? std::vector<float>{} : it->second;
    }
    static std::vector<float> Floats(const glm::mat4& m) { return std::vector<float>(&m[0][0], &m[0][0] + 16); }

    CTempFolder m_folder;
    // Declared before the support and the object, so it is destroyed after them: the object's
    // destructor still hands its buffers to this driver.
    CMeshDriver m_driver;
    CRecordingGPUProgram* m_pProgram = nullptr;
    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<C3DObject> m_spObject;
};

TEST_F(Object3DTest, AMeshFileIsLoadedCentredAndDrawnWithItsUniforms)
{
    // The flag 0x100 is what turns u_useTangents to 1 below; with flags 0 the next test reads 0.
    ASSERT_TRUE(m_spObject->LoadMeshFile(Write(MeshFile(Triangle(), 3, 0x100))));
    EXPECT_EQ(m_spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_3D_OBJECT),
              static_cast<libzarn::I3DObject*>(m_spObject.get()));
    const auto& centre = m_spObject->GetModelCenter();
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
    EXPECT_FLOAT_EQ(centre.y, 0.0f);
    EXPECT_FLOAT_EQ(centre.z, 2.0f);
    m_spObject->SetPos3D({10.0f, 0.0f, 0.0f});
    m_spObject->GetLight().SetPropertiesAsVariant(CKtvVariant());
    // The position places the mesh centre, not the origin of the file's coordinates: the centre
    // (0, 0, 2) lands on (10, 0, 0).
    const glm::vec4 moved = m_spObject->GetTransformationMatrix() * glm::vec4(0, 0, 2, 1);
    EXPECT_NEAR(moved.x, 10.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f);

    Draw();
    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    EXPECT_EQ(m_driver.GetDraws()[0].indexCount, 3u);
    EXPECT_EQ(m_upSupport->GetDrawCount(), 1);
    ASSERT_EQ(m_driver.GetCreatedBuffers().size(), 2u);
    EXPECT_EQ(m_driver.GetCreatedBuffers()[0]->GetType(), IGPUBufferObject::BUFFER_TYPE_VERTEX);
    EXPECT_EQ(m_driver.GetCreatedBuffers()[0]->GetBytes().size(), 3u * 72u);
    EXPECT_EQ(m_driver.GetCreatedBuffers()[1]->GetType(), IGPUBufferObject::BUFFER_TYPE_INDEX);
    EXPECT_EQ(m_driver.GetCreatedBuffers()[1]->GetBytes().size(), 6u);

    const auto& attributes = m_pProgram->GetAttributes();
    const std::pair<const char*, int> layout[] = {{"a_position", 0}, {"a_normal", 12}, {"a_tangent", 24},
                                                  {"a_biTangent", 36}, {"a_color", 48}, {"a_texCoord", 64}};
    for (const auto& [name, offset] : layout) {
        ASSERT_TRUE(attributes.count(name)) << name;
        EXPECT_EQ(attributes.at(name).stride, 72) << name;
        EXPECT_EQ(reinterpret_cast<intptr_t>(attributes.at(name).pOffset), offset) << name;
    }

    EXPECT_EQ(Matrix("ZRC_MMatrix"), Floats(m_spObject->GetTransformationMatrix()));
    EXPECT_EQ(Matrix("ZRC_VMatrix"), Floats(m_upSupport->GetCameraMatrix()));
    EXPECT_EQ(Matrix("ZRC_PMatrix"), Floats(m_upSupport->GetProjectionMatrix()));
    // Normals need the inverse transpose of the model matrix, or a non-uniform scale would tilt
    // them off the surface.
    EXPECT_EQ(Matrix("ZRC_MMatrixInv"),
              Floats(glm::transpose(glm::inverse(m_spObject->GetTransformationMatrix()))));
    EXPECT_EQ(Int("u_useTangents"), 1);
    // The fixture sets only a camera matrix, so the eye has to be worked back out of it; rounding
    // is why these checks use a tolerance.
    const std::vector<float> camera = Vector("u_vsCameraPos");
    ASSERT_EQ(camera.size(), 3u);
    EXPECT_NEAR(camera[0], 3.0f, 1e-4f);
    EXPECT_NEAR(camera[1], 4.0f, 1e-4f);
    EXPECT_NEAR(camera[2], 5.0f, 1e-4f);
    EXPECT_EQ(Vector("u_vsLightPos"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Vector("u_LightAmbientColor"), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(Vector("u_LightDiffuseColor"), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(Vector("u_LightSpecularColor"), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(Vector("u_MaterialAmbient"), (std::vector<float>{0.25f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(Vector("u_MaterialDiffuse"), (std::vector<float>{0, 0, 0, 1.0f}));
    // The fourth component carries the material's exponent, 20 as written by MeshFile, not an
    // alpha.
    EXPECT_EQ(Vector("u_MaterialSpecular"), (std::vector<float>{0, 0, 0, 20.0f}));
    // No texture and no assets manager to lend the empty one: no unit.
    EXPECT_EQ(Int("u_idxDiffuseTexture"), -1);
    EXPECT_EQ(Int("u_idxAmbientTexture"), -1);

    // Drawn again, the buffers are reused.
    Draw();
    EXPECT_EQ(m_driver.GetCreatedBuffers().size(), 2u);
    EXPECT_EQ(m_upSupport->GetDrawCount(), 2);
}

TEST_F(Object3DTest, ALightAndATextureReachTheProgram)
{
    ASSERT_TRUE(m_spObject->LoadMeshFile(Write(MeshFile(Triangle(), 3, 0, 5))));
    CKtvVariant light;
    light.Reset(CKtvVariant::Type::MAP);
    CKtvVariant pos;
    for (int v : {7, 8, 9})
        pos.AddToVector(v);
    light.AddToMap("pos", pos);
    m_spObject->GetLight().SetPropertiesAsVariant(light);
    auto texture = m_driver.MakeTexture(4, 4);
    m_spObject->SetMeshTexture(texture);
    Draw();
    EXPECT_EQ(Vector("u_vsLightPos"), (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(Int("u_useTangents"), 0);
    EXPECT_EQ(Int("u_idxDiffuseTexture"), 0);
    EXPECT_EQ(m_pProgram->GetIntUniforms().at("ZRC_Textures"), std::vector<int>{0});
    EXPECT_TRUE(Vector("u_MaterialAmbient").empty()) << "material 5 of 1: no material uniforms";
    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    EXPECT_EQ(m_driver.GetDraws()[0].mapTextures.at(0), texture->GetDeviceTextureID());
}

TEST_F(Object3DTest, TheTextureIsSetOnceAndByObjectClearsTheName)
{
    auto texture = m_driver.MakeTexture(2, 2);
    m_spObject->SetMeshTexture(texture);
    m_spObject->SetMeshTexture(texture);
    EXPECT_EQ(m_spObject->GetMeshTexture(), texture);
    EXPECT_TRUE(m_spObject->GetMeshTextureName().empty());
    // Without an assets manager a name changes nothing.
    m_spObject->SetMeshTexture(TKtvString<char>("cards"));
    EXPECT_EQ(m_spObject->GetMeshTexture(), texture);
    EXPECT_TRUE(m_spObject->GetMeshTextureName().empty());
}

TEST_F(Object3DTest, IndexWidthFollowsTheIndexCount)
{
    struct SCase {
        uint32_t indices;
        bool wide;
    };
    // The width depends on how many indices there are, not on their values: both files use only 0,
    // 1 and 2, yet 70000 indices take 4 bytes each (280000) and 65534 take 2 (131068).
    for (const SCase& c : {SCase{65534, false}, SCase{70000, true}}) {
        SCOPED_TRACE(c.indices);
        m_driver.ClearRecords();
        m_driver.wideDraws.clear();
        auto object = C3DObject::Create();
        ASSERT_TRUE(object->LoadMeshFile(Write(MeshFile(Triangle(), c.indices))));
        object->Render(m_upSupport.get(), 1.0f);
        // The index buffer is created after the vertex buffer, and created buffers stay listed
        // after ClearRecords, so the last one belongs to this case.
        const auto& index = *m_driver.GetCreatedBuffers().back();
        EXPECT_EQ(index.GetBytes().size(), size_t(c.indices) * (c.wide ? 4 : 2));
        if (c.wide) {
            EXPECT_EQ(m_driver.wideDraws, std::vector<unsigned long>{c.indices});
        } else {
            EXPECT_TRUE(m_driver.wideDraws.empty());
            ASSERT_EQ(m_driver.GetDraws().size(), 1u);
            EXPECT_EQ(m_driver.GetDraws()[0].indexCount, c.indices);
        }
    }
}

TEST_F(Object3DTest, ASecondLoadRebuildsTheBuffersAndAFailedOneKeepsTheMesh)
{
    ASSERT_TRUE(m_spObject->LoadMeshFile(Write(MeshFile(Triangle(), 3))));
    Draw();
    ASSERT_EQ(m_driver.GetCreatedBuffers().size(), 2u);
    std::vector<SVertex> quad = {SVertex{{0, 0, 0}}, SVertex{{1, 0, 0}}, SVertex{{0, 1, 0}}, SVertex{{1, 1, 0}}};
    ASSERT_TRUE(m_spObject->LoadMeshFile(Write(MeshFile(quad, 6), "b.ktvvbx")));
    Draw();
    // The first mesh's vertex and index buffers go back to the driver and the new mesh gets its
    // own pair, so 2 + 2 = 4 have been created.
    EXPECT_EQ(m_driver.garbaged, 2);
    ASSERT_EQ(m_driver.GetCreatedBuffers().size(), 4u);
    EXPECT_EQ(m_driver.GetCreatedBuffers()[2]->GetBytes().size(), 4u * 72u);

    // Missing, empty-named, truncated and non-mesh files: false, and the mesh held so far stays.
    Bytes truncated = MeshFile(Triangle(), 3);
    truncated.resize(truncated.size() - 10);
    EXPECT_FALSE(m_spObject->LoadMeshFile(""));
    EXPECT_FALSE(m_spObject->LoadMeshFile(m_folder.Path("absent.ktvvbx").c_str()));
    EXPECT_FALSE(m_spObject->LoadMeshFile(Write(truncated, "t.ktvvbx")));
    // The bytes are a valid mesh file; only the ending of the name differs, and that alone is
    // enough for a refusal.
    EXPECT_FALSE(m_spObject->LoadMeshFile(Write(MeshFile(Triangle(), 3), "mesh.bin")));
    ASSERT_EQ(m_spObject->GetMeshes().size(), 1u);
    EXPECT_EQ(m_spObject->GetMeshes()[0].m_nVerticesCount, 4u);
    m_driver.ClearRecords();
    // Still 6 indices and no fifth buffer: failed loads neither replace the mesh nor make the next
    // draw build its buffers again.
    Draw();
    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    EXPECT_EQ(m_driver.GetDraws()[0].indexCount, 6u);
    EXPECT_EQ(m_driver.GetCreatedBuffers().size(), 4u);
}

TEST_F(Object3DTest, MeshesWithoutVerticesOrIndicesAreSkippedAndCentredAtTheOrigin)
{
    // The first pair has nothing at all, the second has vertices that no index refers to. Both
    // files load successfully but lead to no buffers.
    for (const auto& [vertices, indices] : {std::pair<int, uint32_t>{0, 0}, {3, 0}}) {
        SCOPED_TRACE(vertices);
        auto object = C3DObject::Create();
        std::vector<SVertex> list(static_cast<size_t>(vertices), SVertex{{4, 4, 4}});
        ASSERT_TRUE(object->LoadMeshFile(Write(MeshFile(list, indices))));
        object->Render(m_upSupport.get(), 1.0f);
        EXPECT_TRUE(m_driver.GetDraws().empty());
        EXPECT_TRUE(m_driver.GetCreatedBuffers().empty());
        // With no vertices there is no box to take the middle of, so the centre falls back to the
        // origin.
        if (vertices == 0) {
            EXPECT_EQ(object->GetModelCenter().x, 0.0f);
            EXPECT_EQ(object->GetModelCenter().z, 0.0f);
        }
    }
}

TEST_F(Object3DTest, NothingIsDrawnBeforeALoadWithoutProgramOrAtAlphaZero)
{
    Draw();
    EXPECT_TRUE(m_driver.GetDraws().empty());
    ASSERT_TRUE(m_spObject->LoadMeshFile(Write(MeshFile(Triangle(), 3))));
    // Both calls come with a loaded mesh, so only the zero alpha and the null support can be what
    // stops the draw.
    m_spObject->Render(m_upSupport.get(), 0.0f);
    m_spObject->Render(nullptr, 1.0f);
    EXPECT_TRUE(m_driver.GetDraws().empty());

    // No program is registered with this driver. It is declared before the support and the object,
    // so it still exists when they are destroyed.
    CRecordingVideoDriver bare;
    CRenderSupport support(&bare);
    auto object = C3DObject::Create();
    ASSERT_TRUE(object->LoadMeshFile(Write(MeshFile(Triangle(), 3))));
    object->Render(&support, 1.0f);
    EXPECT_TRUE(bare.GetDraws().empty());
    EXPECT_EQ(support.GetDrawCount(), 0);
}

TEST_F(Object3DTest, AFlatteningScaleKeepsAnIdentityNormalMatrix)
{
    // Scale 0 makes the model matrix singular; inverting it would fill the normal matrix with
    // infinities or NaN, so the identity is kept.
    m_spObject->SetScale(0.0f);
    // Called for its effect: the normal matrix is read after the model matrix has been worked out
    // for the new scale.
    m_spObject->GetTransformationMatrix();
    EXPECT_EQ(m_spObject->GetNormalMatrix(), glm::mat4(1.0f));
    m_spObject->SetScale(2.0f);
    const glm::mat4 model = m_spObject->GetTransformationMatrix();
    EXPECT_EQ(m_spObject->GetNormalMatrix(), glm::transpose(glm::inverse(model)));
}

TEST_F(Object3DTest, TheModelMatrixTurnsAboutZThenYThenX)
{
    m_spObject->SetRotation(90.0f);
    glm::vec4 p = m_spObject->GetTransformationMatrix() * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    m_spObject->SetRotation(0.0f);
    m_spObject->SetRotationY(90.0f);
    m_spObject->SetScale(TPoint3D<float>(2.0f, 3.0f, 4.0f));
    // The scale comes first: (1, 0, 0) becomes (2, 0, 0), then the turn about y takes it to (0, 0,
    // -2). Turning first would bring in the z scale and give -4.
    p = m_spObject->GetTransformationMatrix() * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);
}

TEST_F(Object3DTest, TheDestructorHandsTheBuffersToTheDriver)
{
    ASSERT_TRUE(m_spObject->LoadMeshFile(Write(MeshFile(Triangle(), 3))));
    // Buffers are made by drawing, as loading has no driver at hand; without this call there would
    // be nothing to hand back.
    Draw();
    m_spObject.reset();
    EXPECT_EQ(m_driver.garbaged, 2);
}

TEST_F(Object3DTest, TheCreatorBuildsObjectsFromDefinitions)
{
    const TKtvString<char> path = Write(MeshFile(Triangle(), 3));
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    // The mesh is loaded while the object is created from its definition, so no LoadMeshFile call
    // has to follow.
    definition.AddToMap("meshFile", path);
    libzarn::CDisplayObjectsCreator creator;
    auto object = creator.CreateDisplayObject("3dobject", definition);
    auto* mesh = dynamic_cast<C3DObject*>(object.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsMeshLoaded());
    EXPECT_EQ(mesh->GetGPUPorgram(), LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP);
    EXPECT_TRUE(mesh->GetDepthTestEnabled());
}

// Draws the stage through the Metal driver and reads the presented pixels, so the light sums of
// the shader are checked, not just the uniforms handed to it.
class Object3DRenderTest : public libzarn::metaltest::MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before the driver is used.
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
    }
    void TearDown() override
    {
        // The stage goes first because it holds the scene and its objects, which hand their
        // buffers back to a driver that must still exist.
        m_spStage.reset();
        m_upSupport.reset();
    }
    libzarn::metaltest::SFrame Frame()
    {
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        // Quads may still wait in the batch, so it is flushed before EndFrame closes the frame and
        // returns its pixels.
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    // A one-triangle mesh with the given material, loaded into an object placed so its corners sit where they
    // were written, in a 64x48 scene on the stage. The camera at (0, 0, 1) sees the plane z = 0 from -1 to 1
    // vertically with a 90 degree field of view (24 pixels a unit, the origin at pixel (32, 24)).
    std::shared_ptr<C3DObject> AddTriangle(const std::vector<SVertex>& triangle, CMeshFileBuilder& builder)
    {
        // The caller has already added the material; the corners then replace the vertices at the
        // end of the file, as in MeshFile. The copy takes exactly three entries, so a shorter list
        // would be read past its end.
        builder.Mesh(3, 3);
        Bytes bytes = builder.Bytes();
        std::memcpy(bytes.data() + bytes.size() - sizeof(SVertex) * 3, triangle.data(), sizeof(SVertex) * 3);
        const std::string path = m_folder.Path("triangle.ktvvbx");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto scene = C3DSceneDisplayObject::Create();
        scene->SetSize(64, 48);
        scene->SetFOVDegrees(90.0f);
        auto object = C3DObject::Create();
        EXPECT_TRUE(object->LoadMeshFile(path.c_str()));
        // The mesh is placed by its centre: move it back.
        const auto centre = object->GetModelCenter();
        object->SetPos3D({centre.x, centre.y, centre.z});
        scene->AddChild(object, false);
        // A test may call this more than once, so the scene of the previous round is taken off the
        // stage first.
        m_spStage->RemoveChildren(0, -1, false);
        m_spStage->AddChild(scene, false);
        return object;
    }
    static CKtvVariant List(std::initializer_list<double> values)
    {
        CKtvVariant list;
        for (double value : values)
            list.AddToVector(value);
        return list;
    }
    static CKtvVariant Light(CKtvVariant position, CKtvVariant ambient, CKtvVariant diffuse, CKtvVariant specular)
    {
        CKtvVariant light;
        light.Reset(CKtvVariant::Type::MAP);
        light.AddToMap("pos", position);
        light.AddToMap("colorAmbient", ambient);
        light.AddToMap("colorDiffuse", diffuse);
        light.AddToMap("colorSpecular", specular);
        return light;
    }

    CTempFolder m_folder;
    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<libzarn::CStage> m_spStage;
};

TEST_F(Object3DRenderTest, ATriangleFromAMeshFileLandsOnItsPixelsLitByTheAmbientLight)
{
    CMeshFileBuilder builder;
    // Ambient 1 passes the light's ambient colour through unchanged, so the pixel can be compared
    // with 255, 204, 102 directly.
    builder.Material(1.0f, 1.0f);
    auto object = AddTriangle({SVertex{{-1, -1, 0}}, SVertex{{0, -1, 0}}, SVertex{{-1, 0, 0}}}, builder);
    CKtvVariant light;
    light.Reset(CKtvVariant::Type::MAP);
    light.AddToMap("colorAmbient", List({255, 204, 102}));
    object->GetLight().SetPropertiesAsVariant(light);

    // With 24 pixels a unit and rows counted downwards, (-0.8, -0.8) falls on x = 32 - 19.2 = 12.8
    // and y = 24 + 19.2 = 43.2, hence pixel (12, 43).
    const libzarn::metaltest::SFrame frame = Frame();
    ASSERT_EQ(frame.width, 64);
    // World (-0.8, -0.8) is inside, near the lower left; (0.5, 0.5) and (-0.2, -0.2) are outside.
    EXPECT_TRUE(libzarn::metaltest::Near(frame.At(12, 43), {255, 204, 102, 255}, 2));
    EXPECT_TRUE(libzarn::metaltest::Near(frame.At(40, 12), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(libzarn::metaltest::Near(frame.At(29, 28), {0, 0, 0, 0}, 0));
}

// A turned surface is lit on the side its normal turned to: the normal matrix is applied once, not transposed again.
TEST_F(Object3DRenderTest, ATurnedTriangleIsLitOnTheSideItsNormalFaces)
{
    CMeshFileBuilder builder;
    // Ambient 0 and diffuse 1, so the brightness read below comes from the angle between normal
    // and light.
    builder.Material(0.0f, 1.0f, 1.0f);
    auto object = AddTriangle({SVertex{{-1, -1, 0}}, SVertex{{1, -1, 0}}, SVertex{{-1, 1, 0}}}, builder);
    object->SetRotationY(60.0f);
    // The light sits straight out from the turned face, so a right normal gives full diffuse light and the
    // normal turned the other way (120 degrees off) none.
    const glm::vec3 facing = glm::normalize(glm::mat3(object->GetTransformationMatrix()) * glm::vec3(0, 0, 1));
    // The sine of 60 degrees is about 0.87. This guards the set-up: on an unturned face both ways
    // of turning the normal would agree and the test would prove nothing.
    ASSERT_GT(std::fabs(facing.x), 0.8f);
    const auto centre = object->GetModelCenter();
    const glm::vec3 at = glm::vec3(centre.x, centre.y, centre.z) + 50.0f * facing;
    object->GetLight().SetPropertiesAsVariant(
        Light(List({at.x, at.y, at.z}), List({0, 0, 0}), List({255, 255, 255}), List({0, 0, 0})));

    const libzarn::metaltest::SFrame frame = Frame();
    ASSERT_EQ(frame.width, 64);
    // The centroid (-1/3, -1/3) stays in place when the triangle turns about its centre.
    const auto pixel = frame.At(24, 32);
    EXPECT_GT(pixel[0], 200) << "the face towards the light is lit";
    EXPECT_EQ(pixel[3], 255);
}

// The material's exponent shapes the highlight as given: an exponent of 1 spreads it wide, so a point seen 25
// degrees off the mirror direction still shines; a large one leaves that point dark.
TEST_F(Object3DRenderTest, TheMaterialExponentShapesTheHighlightAsGiven)
{
    for (const auto& [exponent, lit] : std::vector<std::pair<float, bool>>{{1.0f, true}, {128.0f, false}}) {
        CMeshFileBuilder builder;
        builder.Material(0.0f, exponent, 0.0f, 1.0f);
        auto object = AddTriangle({SVertex{{-1, -1, 0}}, SVertex{{1, -1, 0}}, SVertex{{-1, 1, 0}}}, builder);
        // The light stands where the camera is and has only a specular colour, so the red value is
        // the highlight alone.
        object->GetLight().SetPropertiesAsVariant(
            Light(List({0, 0, 1}), List({0, 0, 0}), List({0, 0, 0}), List({255, 255, 255})));

        const libzarn::metaltest::SFrame frame = Frame();
        ASSERT_EQ(frame.width, 64);
        // This pixel is about 0.47 from the view axis at distance 1, an angle of about 25 degrees
        // with cosine 0.905. To the power 1 that gives about 230 of 255; to the power 128 it is
        // practically 0.
        const int red = frame.At(24, 32)[0];
        if (lit)
            EXPECT_GT(red, 180) << "exponent " << exponent;
        else
            EXPECT_LT(red, 10) << "exponent " << exponent;
    }
}

} // namespace
