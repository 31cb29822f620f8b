// The growable quad batch against the recording driver: growth and its limit, when it reports a state change,
// how quads are written (transformed, faded, on their units) and the one draw that renders them.
#include "framework/render/CRenderQuadBatch.h"
#include "framework/render/CTexture.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "framework/tests/render/support/CTestSprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

namespace {

using libzarn::CRenderQuadBatch;
using libzarn::CTexture;
using libzarn::CVertexData2D;
using libzarn::ITexture;
using libzarn::TRect;
using libzarn::test::CRecordingGPUProgram;
using libzarn::test::CRecordingVideoDriver;
using libzarn::test::CTestSprite;
using ::testing::ElementsAre;

class RenderQuadBatchTest : public ::testing::Test {
protected:
    std::shared_ptr<ITexture> Region(int left)
    {
        return CTexture::CreateFromTexture(m_spAtlas, TRect<int>(left, 0, left + 16, 16), TRect<int>(), false);
    }

    CRecordingVideoDriver m_driver;
    CRecordingGPUProgram* m_pSprite = m_driver.AddProgram("ShaderSprite2D", 1, {"ZRC_PMatrix"});
    CRecordingGPUProgram* m_pWide = m_driver.AddProgram("Wide", 4);
    std::shared_ptr<ITexture> m_spTextureA = m_driver.MakeTexture(16, 16);
    std::shared_ptr<ITexture> m_spTextureB = m_driver.MakeTexture(16, 16);
    std::shared_ptr<ITexture> m_spAtlas = m_driver.MakeTexture(64, 16);
    std::shared_ptr<CTestSprite> m_spSprite = CTestSprite::Make(10, 20, 30, 40, 0xFFFFFFFF);
};

TEST_F(RenderQuadBatchTest, GrowsByDoublingUpTo10922QuadsAndReportsTheFullBatch)
{
    CRenderQuadBatch batch(&m_driver, 16);
    EXPECT_EQ(batch.GetGPUProgram(), m_pSprite);
    EXPECT_EQ(batch.GetCapacity(), 0);
    std::vector<int> capacities;
    for (int i = 0; i < CRenderQuadBatch::MAX_QUADS; ++i) {
        ASSERT_FALSE(batch.IsStateChange(std::shared_ptr<ITexture>(), nullptr)) << "quad " << i;
        batch.AddQuad(m_spSprite.get(), 1.0f, std::shared_ptr<ITexture>(), nullptr);
        if (capacities.empty() || capacities.back() != batch.GetCapacity())
            capacities.push_back(batch.GetCapacity());
    }
    EXPECT_THAT(capacities, ElementsAre(16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 10922));
    EXPECT_TRUE(batch.IsStateChange(std::shared_ptr<ITexture>(), nullptr)) << "the 10923rd quad needs a new batch";
    batch.AddQuad(m_spSprite.get(), 1.0f, std::shared_ptr<ITexture>(), nullptr);
    EXPECT_EQ(batch.GetQuadCount(), CRenderQuadBatch::MAX_QUADS) << "a quad beyond the limit is dropped";

    batch.RenderCustom(glm::mat4(1.0f));
    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    EXPECT_EQ(m_driver.GetDraws()[0].indexCount, 65532u);
    const std::vector<uint16_t>& indices = m_driver.GetDraws()[0].vecIndices;
    for (size_t q : {size_t(0), size_t(15), size_t(16), size_t(8191), size_t(8192), size_t(10921)}) {
        const auto base = uint16_t(q * 4);
        EXPECT_THAT(std::vector<uint16_t>(indices.begin() + long(q * 6), indices.begin() + long(q * 6 + 6)),
                    ElementsAre(base, base + 1, base + 2, base + 2, base + 1, base + 3))
            << "quad " << q;
    }

    batch.Reset();
    EXPECT_EQ(batch.GetQuadCount(), 0);
    EXPECT_EQ(batch.GetCapacity(), CRenderQuadBatch::MAX_QUADS) << "a reset keeps the storage";
}

TEST_F(RenderQuadBatchTest, StateChangesComeFromProgramsAndFromTexturesBeyondTheSamplers)
{
    CRenderQuadBatch batch(&m_driver, 16);
    batch.AddQuad(m_spSprite.get(), 1.0f, m_spTextureA, nullptr);
    auto spRegionSprite = CTestSprite::Make(0, 0, 16, 16, 0xFFFFFFFF);

    EXPECT_FALSE(batch.IsStateChange(m_spTextureA, nullptr));
    EXPECT_FALSE(batch.IsStateChange(m_spTextureA, m_pSprite));
    EXPECT_FALSE(batch.IsStateChange(std::shared_ptr<ITexture>(), m_pSprite)) << "no texture never forces one";
    EXPECT_TRUE(batch.IsStateChange(m_spTextureB, nullptr)) << "the program has one sampler, already used";
    EXPECT_TRUE(batch.IsStateChange(m_spTextureB->GetDeviceTextureID(), nullptr));
    EXPECT_FALSE(batch.IsStateChange(m_spTextureA->GetDeviceTextureID(), nullptr));
    EXPECT_TRUE(batch.IsStateChange(std::shared_ptr<ITexture>(), m_pWide));

    CRenderQuadBatch atlasBatch(&m_driver, 16);
    atlasBatch.AddQuad(spRegionSprite.get(), 1.0f, Region(0), nullptr);
    EXPECT_FALSE(atlasBatch.IsStateChange(Region(32), nullptr)) << "regions are compared by their root texture";

    auto spWideSprite = CTestSprite::Make(0, 0, 16, 16, 0xFFFFFFFF);
    spWideSprite->SetGPUProgram("Wide");
    CRenderQuadBatch wideBatch(&m_driver, 16);
    wideBatch.AddQuad(spWideSprite.get(), 1.0f, m_spTextureA, nullptr);
    EXPECT_EQ(wideBatch.GetGPUProgram(), m_pWide);
    EXPECT_FALSE(wideBatch.IsStateChange(m_spTextureB, nullptr));
}

TEST_F(RenderQuadBatchTest, QuadsAreTransformedFadedInAllChannelsAndPlacedOnTheirUnits)
{
    m_spSprite->SetColor(0xFF8040C0);
    m_spSprite->SetAlpha(0.5f);
    auto spWideSprite = CTestSprite::Make(0, 0, 16, 16, 0xFFFFFFFF);
    spWideSprite->SetGPUProgram("Wide");
    CRenderQuadBatch batch(&m_driver, 16);
    batch.AddQuad(m_spSprite.get(), 0.5f, m_spTextureA, nullptr);
    glm::mat4 offset(1.0f);
    libzarn::displaymatrix::At(offset, 12) = 100.0f;
    batch.AddQuad(spWideSprite.get(), 1.0f, m_spTextureB, &offset);
    batch.AddQuad(spWideSprite.get(), 1.0f, std::shared_ptr<ITexture>(), &offset);

    const CVertexData2D& data = batch.GetVertexData();
    EXPECT_TRUE(data.IsPremultipliedAlpha());
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(data.GetPosition(2, x, y));
    EXPECT_FLOAT_EQ(x, 10.0f) << "the object's own matrix when none is given";
    EXPECT_FLOAT_EQ(y, 20.0f);
    ASSERT_TRUE(data.GetPosition(7, x, y));
    EXPECT_FLOAT_EQ(x, 116.0f);
    const float* pColors = data.GetColorsArray();
    EXPECT_FLOAT_EQ(pColors[0], 0x80 / 255.0f * 0.25f);
    EXPECT_FLOAT_EQ(pColors[1], 0x40 / 255.0f * 0.25f);
    EXPECT_FLOAT_EQ(pColors[3], 0.25f);
    EXPECT_FLOAT_EQ(pColors[16], 1.0f) << "the second quad is not faded";
    const float* pUnits = data.GetTxUnitIDsArray();
    EXPECT_EQ(pUnits[0], 0.0f);
    EXPECT_EQ(pUnits[4], 1.0f);
    EXPECT_EQ(pUnits[8], CVertexData2D::NO_TEXTURE_UNIT);
    EXPECT_EQ(batch.GetGPUProgram(), m_pWide);

    // An unknown program name keeps the batch program for texture objects, and clears it for device handles.
    auto spUnknown = CTestSprite::Make(0, 0, 16, 16, 0xFFFFFFFF);
    spUnknown->SetGPUProgram("Unknown");
    batch.AddQuad(spUnknown.get(), 1.0f, m_spTextureA, nullptr);
    EXPECT_EQ(batch.GetGPUProgram(), m_pWide);
    batch.AddQuad(spUnknown.get(), 1.0f, m_spTextureA->GetDeviceTextureID(), nullptr);
    EXPECT_EQ(batch.GetGPUProgram(), nullptr);
    batch.RenderCustom(glm::mat4(1.0f));
    EXPECT_TRUE(m_driver.GetDraws().empty()) << "nothing is drawn without a program";
}

TEST_F(RenderQuadBatchTest, RenderCustomDrawsEveryQuadOnceWithItsTexturesAndProjection)
{
    CRenderQuadBatch batch(&m_driver, 16);
    batch.AddQuad(m_spSprite.get(), 1.0f, m_spTextureA, nullptr);
    batch.AddQuad(m_spSprite.get(), 1.0f, m_spTextureA, nullptr);
    glm::mat4 projection(1.0f);
    libzarn::displaymatrix::At(projection, 0) = 0.5f;
    batch.RenderCustom(projection);

    ASSERT_EQ(m_driver.GetDraws().size(), 1u);
    EXPECT_EQ(m_driver.GetDraws()[0].indexCount, 12u);
    EXPECT_EQ(m_driver.GetDraws()[0].pProgram, m_pSprite);
    EXPECT_EQ(m_driver.GetDraws()[0].mapTextures.at(0), m_spTextureA->GetDeviceTextureID());
    EXPECT_EQ(m_pSprite->GetIntUniforms().at("ZRC_Textures"), std::vector<int>{0});
    const float* p = glm::value_ptr(projection);
    EXPECT_EQ(m_pSprite->GetFloatUniforms().at("ZRC_PMatrix"), std::vector<float>(p, p + 16));
    const auto& attributes = m_pSprite->GetAttributes();
    const CVertexData2D& data = batch.GetVertexData();
    EXPECT_EQ(attributes.at("a_position").pOffset, data.GetPositionsArray());
    EXPECT_EQ(attributes.at("a_position").components, 3);
    EXPECT_EQ(attributes.at("a_color").pOffset, data.GetColorsArray());
    EXPECT_EQ(attributes.at("a_texCoord").pOffset, data.GetTxCoordinatesArray());
    EXPECT_EQ(attributes.at("a_idTxUnit").pOffset, data.GetTxUnitIDsArray());

    CRecordingVideoDriver bare;
    bare.Initialize(nullptr, nullptr);
    CRenderQuadBatch withoutProgram(&bare, 16);
    withoutProgram.AddQuad(m_spSprite.get(), 1.0f, m_spTextureA, nullptr);
    withoutProgram.RenderCustom(projection);
    EXPECT_TRUE(bare.GetDraws().empty());
}

} // namespace
