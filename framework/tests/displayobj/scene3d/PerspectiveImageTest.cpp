// The perspective image: its 3D corners from "sizeIn3d", the vertex buffer rebuilt only when the image's data or
// the effective alpha changes, the depth test set back, nothing drawn off stage; and its rectangle drawn headlessly
// in a scene through the Metal driver from two camera distances.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/displayobj/scene3d/CPerspectiveImage.h"
#include "framework/render/ColorFormat.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/ITexture.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using libzarn::C3DSceneDisplayObject;
using libzarn::CPerspectiveImage;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::test::CRecordingGPUProgram;
using libzarn::test::CRecordingVideoDriver;

CKtvVariant ParsePerspectiveProperties(const char* text)
{
    CKtvVariant out;
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    parser.ParseJson(out);
    return out;
}

// The image is on a stage, has a texture, and its program is registered with the driver. Rendering
// needs all three, so a test that expects no draw takes one of them away.
class PerspectiveImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before the first draw; with a driver that lacks this program the image draws
        // nothing.
        m_pProgram = m_driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
        m_spImage = CPerspectiveImage::Create();
        m_spTexture = m_driver.MakeTexture(8, 8);
        m_spImage->SetTexture(m_spTexture);
        m_spStage->AddChild(m_spImage, false);
    }
    // Bypasses the stage and calls the image directly, so the alpha passed here is the one that
    // reaches it from above.
    void Draw(float alpha = 1.0f) { m_spImage->Render(m_upSupport.get(), alpha); }
    // Counts the vertex buffers created so far, not those still in use. ClearRecords does not
    // reset the count, so tests compare it with an earlier value instead of a fixed number.
    size_t VertexBuffers() const
    {
        size_t count = 0;
        for (const auto& buffer : m_driver.GetCreatedBuffers())
            count += buffer->GetType() == libzarn::IGPUBufferObject::BUFFER_TYPE_VERTEX ? 1 : 0;
        return count;
    }

    // Window and driver are declared before the stage and support that point at them, and so are
    // destroyed after them.
    ktvtest::CRecordingWindow m_window;
    CRecordingVideoDriver m_driver;
    CRecordingGPUProgram* m_pProgram = nullptr;
    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
    std::shared_ptr<CPerspectiveImage> m_spImage;
    // Images hold their textures weakly.
    std::shared_ptr<libzarn::ITexture> m_spTexture;
};

TEST_F(PerspectiveImageTest, SizeIn3dGivesTheCornersAroundTheOrigin)
{
    EXPECT_EQ(m_spImage->GetGPUPorgram(), libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    EXPECT_FALSE(m_spImage->GetDepthTestEnabled());
    Draw();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_spImage->GetRenderVertices()[i].x, 0.0f) << "no size: a rectangle of no area";
        EXPECT_EQ(m_spImage->GetRenderVertices()[i].y, 0.0f);
    }
    // Only this definition has the right shape. The three-element array and the string after it
    // must leave 200 by 100 in place.
    m_spImage->SetPropertiesAsVariant(ParsePerspectiveProperties(R"({"sizeIn3d": [200, 100]})"));
    m_spImage->SetPropertiesAsVariant(ParsePerspectiveProperties(R"({"sizeIn3d": [1, 2, 3]})"));
    m_spImage->SetPropertiesAsVariant(ParsePerspectiveProperties(R"({"sizeIn3d": "big"})"));
    // Drops the draw made before the size was set, so the single recorded draw below is the sized
    // one.
    m_driver.ClearRecords();
    Draw();
    // Half of 200 by 100 on each side of the origin, ordered left to right and then from low to
    // high y.
    const float corners[4][2] = {{-100, -50}, {100, -50}, {-100, 50}, {100, 50}};
    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    const auto& draw = m_driver.GetDraws()[0];
    // Two triangles share the four vertices through six indices.
    EXPECT_EQ(draw.indexCount, 6u);
    ASSERT_EQ(draw.vecVertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draw.vecVertices[i].x, corners[i][0]) << i;
        EXPECT_EQ(draw.vecVertices[i].y, corners[i][1]) << i;
        EXPECT_EQ(draw.vecVertices[i].z, 0.0f) << i;
    }
    const auto& attributes = m_pProgram->GetAttributes();
    // The attribute pointer carries a byte offset into the buffer, not an address. Three position
    // floats take 12 bytes, four colour floats end at 28, and each vertex is 40 bytes long.
    // Changing the vertex struct shifts these numbers.
    EXPECT_EQ(reinterpret_cast<intptr_t>(attributes.at("a_color").pOffset), 12);
    EXPECT_EQ(reinterpret_cast<intptr_t>(attributes.at("a_texCoord").pOffset), 28);
    EXPECT_EQ(attributes.at("a_position").stride, 40);
    // The sampler has to read texture unit 0.
    EXPECT_EQ(m_pProgram->GetIntUniforms().at("ZRC_Texture"), std::vector<int>{0});
    const glm::mat4 model = m_spImage->GetTransformationMatrix();
    // A glm matrix is 16 consecutive floats, column after column, so the range from its first
    // element can be compared with the uniform as uploaded.
    EXPECT_EQ(m_pProgram->GetFloatUniforms().at("ZRC_MMatrix"), std::vector<float>(&model[0][0], &model[0][0] + 16));
}

TEST_F(PerspectiveImageTest, TheBufferIsRebuiltOnlyWhenTheEffectiveAlphaOrTheDataChanges)
{
    m_spImage->SetSizeIn3D(10, 10);
    Draw(1.0f);
    // The first draw may create the buffer, so counting starts after it.
    const size_t first = VertexBuffers();
    Draw(1.0f);
    EXPECT_EQ(VertexBuffers(), first) << "an unchanged frame reuses the buffer";
    // Coming from 1.0, the values change three times: to 0.8, to 0.6 and to 0.4. The repeated 0.6
    // must reuse the buffer, hence first + 3.
    for (float alpha : {0.8f, 0.6f, 0.6f, 0.4f})
        Draw(alpha);
    EXPECT_EQ(VertexBuffers(), first + 3);
    m_driver.ClearRecords();
    Draw(0.4f);
    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    // The alpha is stored in the vertices, which is why a fading parent forces new vertex data.
    EXPECT_NEAR(m_driver.GetDraws()[0].vecVertices[0].a, 0.4f, 1e-6f);
    // The colour's own alpha is still full, so the effective alpha stays 0.4 and only the colour
    // can cause the rebuild.
    m_spImage->SetColor(libzarn::SColor(0xFF00FF00u));
    Draw(0.4f);
    EXPECT_EQ(VertexBuffers(), first + 4) << "a new colour is new vertex data";
}

TEST_F(PerspectiveImageTest, TheDepthTestIsSetForTheDrawAndSetBack)
{
    m_spImage->SetSizeIn3D(10, 10);
    m_spImage->SetDepthTestEnabled(true);
    // The driver starts with the test off, so the record taken at the draw and the state
    // afterwards must differ.
    m_driver.EnableDepthTest(false);
    Draw();
    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    EXPECT_TRUE(m_driver.GetDraws()[0].bDepthTest);
    EXPECT_FALSE(m_driver.IsDepthTestEnabled());
}

TEST_F(PerspectiveImageTest, OffStageWithoutTextureOrProgramNothingIsDrawn)
{
    m_spImage->SetSizeIn3D(10, 10);
    // Has a texture and a size, but no stage.
    auto loose = CPerspectiveImage::Create();
    loose->SetTexture(m_spTexture);
    loose->SetSizeIn3D(10, 10);
    loose->Render(m_upSupport.get(), 1.0f);
    // This one is on stage and lacks its texture, so the single check below covers both images.
    m_spImage->ClearTexture();
    Draw();
    EXPECT_TRUE(m_driver.GetDraws().empty());

    // A second driver to which no program was added; the image drawn on it does have a stage and a
    // texture.
    CRecordingVideoDriver bare;
    CRenderSupport support(&bare);
    auto image = CPerspectiveImage::Create();
    // Held in a local because the image keeps only a weak reference; a temporary would be gone
    // before the render.
    const auto texture = bare.MakeTexture(4, 4);
    image->SetTexture(texture);
    m_spStage->AddChild(image, false);
    image->Render(&support, 1.0f);
    EXPECT_TRUE(bare.GetDraws().empty());
}

TEST_F(PerspectiveImageTest, TheCreatorBuildsPerspectiveImages)
{
    libzarn::CDisplayObjectsCreator creator;
    // The creator applies the definition itself; size and type can be read without a stage or a
    // draw.
    auto object = creator.CreateDisplayObject("imagePerspective", ParsePerspectiveProperties(R"({"sizeIn3d": [3, 4]})"));
    auto* image = dynamic_cast<CPerspectiveImage*>(object.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidthIn3D(), 3.0f);
    EXPECT_EQ(image->GetHeightIn3D(), 4.0f);
}

// Draws through the Metal driver and reads pixels back. The driver and window come from the base
// fixture.
class PerspectiveImageRenderTest : public libzarn::metaltest::MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // lines below would go on with a driver that was not set up.
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
    }
    // Stage first, then support, both while the base fixture's driver and window still exist.
    // After an early return from SetUp the pointers are null and the resets do nothing.
    void TearDown() override
    {
        m_spStage.reset();
        m_upSupport.reset();
    }
    // The order counts: the scene is begun before the support starts its pass, the stage is locked
    // while it renders, and the quad batch is finished before EndFrame so that pending quads still
    // reach this frame.
    libzarn::metaltest::SFrame Frame()
    {
        // EXPECT, because ASSERT returns without a value and does not compile in a function that
        // returns a frame.
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
};

TEST_F(PerspectiveImageRenderTest, TheRectangleShrinksAsTheCameraMovesAway)
{
    // A 48-unit square seen from 24 units with a 90 degree field of view spans the window's height.
    const std::vector<unsigned char> red{255, 0, 0, 255};
    // A single texel gives the whole rectangle one colour, so sampling position and filtering do
    // not affect the pixels compared. The local keeps the texture alive for both frames.
    auto texture = m_driver.AddTexture(red.data(), 1, 1, libzarn::ECF_A8R8G8B8, false, false, false, false);
    ASSERT_TRUE(texture);
    auto scene = C3DSceneDisplayObject::Create();
    // Matches the 64-pixel-wide frame, so the scene's aspect of 4 / 3 is also the window's.
    scene->SetSize(64, 48);
    // The tangent of 45 degrees is 1, so the visible half-height equals the camera distance.
    scene->SetFOVDegrees(90.0f);
    scene->SetDepthTestEnabled(false);
    auto image = CPerspectiveImage::Create();
    image->SetTexture(texture);
    image->SetColor(libzarn::SColor(0xFFFFFFFFu));
    image->SetSizeIn3D(24, 24);
    scene->AddChild(image, false);
    m_spStage->AddChild(scene, false);

    struct SCase {
        float distance;
        int insideX, outsideX;
    };
    // Half the square (12 units) at distance d covers 12 / d of the half-height (24 px) vertically and of the
    // half-width (32 px) times 3/4 horizontally: at d = 12 x spans 8..56, at d = 24 x spans 20..44.
    for (const SCase& c : {SCase{12.0f, 10, 4}, SCase{24.0f, 22, 16}}) {
        SCOPED_TRACE(c.distance);
        // Only the eye moves; the target stays at the origin. The next frame has to pick up the
        // new view without any further call on the scene.
        scene->GetCamera().SetPosition(0, 0, c.distance);
        const libzarn::metaltest::SFrame frame = Frame();
        ASSERT_EQ(frame.width, 64);
        EXPECT_TRUE(libzarn::metaltest::Near(frame.At(32, 24), {255, 0, 0, 255}, 2));
        // Two pixels inside the left edge: 10 against 8, and 22 against 20.
        EXPECT_TRUE(libzarn::metaltest::Near(frame.At(c.insideX, 24), {255, 0, 0, 255}, 2));
        // Four pixels outside the same edge, where nothing was drawn; the tolerance is therefore
        // 0.
        EXPECT_TRUE(libzarn::metaltest::Near(frame.At(c.outsideX, 24), {0, 0, 0, 0}, 0));
    }
}

} // namespace
