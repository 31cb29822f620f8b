// Batching of the render support against the recording driver: which quads share a draw, what each draw carries
// (vertices, units, textures, blend state, uniforms) and what a flush does with empty or program-less batches.
#include "framework/displayobj/images/CImage.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/CTexture.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "framework/tests/render/support/CTestSprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/type_ptr.hpp>

namespace {

using libzarn::COLOR_WRITE_MASK_ALL;
using libzarn::COLOR_WRITE_MASK_RED;
using libzarn::CRenderSupport;
using libzarn::CTexture;
using libzarn::CVertexData2D;
using libzarn::ITexture;
using libzarn::SBlendFunc;
using libzarn::SRenderVertexData;
using libzarn::TRect;
using libzarn::test::CRecordingGPUProgram;
using libzarn::test::CRecordingVideoDriver;
using libzarn::test::CTestSprite;
using ::testing::ElementsAre;

constexpr int kStageWidth = 200;
constexpr int kStageHeight = 100;

class RenderSupportBatchTest : public ::testing::Test {
public:
    void SetUp() override
    {
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_upSupport->UpdateViewPort(TRect<int>(0, 0, kStageWidth, kStageHeight), false);
        m_upSupport->SetOrtho(0, 0, kStageWidth, kStageHeight);
        m_upSupport->StartRender();
        m_driver.ClearRecords();
    }

    CRenderSupport& Support() { return *m_upSupport; }
    const std::vector<CRecordingVideoDriver::SDraw>& Draws() const { return m_driver.GetDraws(); }
    void Draw(const std::shared_ptr<CTestSprite>& spSprite, float parentAlpha = 1.0f)
    {
        CTestSprite::Draw(Support(), *spSprite, parentAlpha);
    }
    // Two textures of their own and two regions of one atlas.
    std::shared_ptr<ITexture> MakeAtlasRegion(int left)
    {
        return CTexture::CreateFromTexture(m_spAtlas, TRect<int>(left, 0, left + 16, 16), TRect<int>(), false);
    }

    CRecordingVideoDriver m_driver;
    CRecordingGPUProgram* m_pSprite = m_driver.AddProgram("ShaderSprite2D", 1);
    CRecordingGPUProgram* m_pWide = m_driver.AddProgram("Wide", 4);
    CRecordingGPUProgram* m_pOther = m_driver.AddProgram("Other", 1);
    CRecordingGPUProgram* m_pProjected = m_driver.AddProgram("Projected", 1, {"ZRC_PMatrix"});
    std::shared_ptr<ITexture> m_spTextureA = m_driver.MakeTexture(32, 32);
    std::shared_ptr<ITexture> m_spTextureB = m_driver.MakeTexture(32, 32);
    std::shared_ptr<ITexture> m_spAtlas = m_driver.MakeTexture(64, 64);
    std::unique_ptr<CRenderSupport> m_upSupport;
};

TEST_F(RenderSupportBatchTest, QuadsOfOneStateShareOneDrawInClipSpace)
{
    Draw(CTestSprite::Make(10, 20, 30, 40, 0x80FF0000));
    Draw(CTestSprite::Make(0, 0, 200, 100, 0xFF00FF00));
    Draw(CTestSprite::Make(100, 50, 10, 10, 0xFF0000FF));
    EXPECT_TRUE(Draws().empty()) << "nothing is drawn before the batch is flushed";
    Support().FinishQuadBatch();

    ASSERT_EQ(Draws().size(), 1u);
    const auto& draw = Draws()[0];
    EXPECT_EQ(draw.pProgram, m_pSprite);
    EXPECT_EQ(draw.indexCount, 18u);
    EXPECT_EQ(draw.blend, SBlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(draw.colorMask, COLOR_WRITE_MASK_ALL);
    EXPECT_FALSE(draw.bDepthTest);
    EXPECT_EQ(Support().GetDrawCount(), 1);
    ASSERT_EQ(draw.vecVertices.size(), 12u);

    // The sprite program has no projection uniform, so positions arrive in clip space: x from -1 (left) to 1,
    // y from 1 (top) to -1. Vertex order: bottom-left, bottom-right, top-left, top-right.
    const SRenderVertexData* v = draw.vecVertices.data();
    EXPECT_NEAR(v[0].x, -0.9f, 1e-6);
    EXPECT_NEAR(v[0].y, -0.2f, 1e-6);
    EXPECT_NEAR(v[3].x, -0.6f, 1e-6);
    EXPECT_NEAR(v[3].y, 0.6f, 1e-6);
    EXPECT_NEAR(v[4].x, -1.0f, 1e-6);
    EXPECT_NEAR(v[7].y, 1.0f, 1e-6);
    EXPECT_NEAR(v[5].x, 1.0f, 1e-6);
    EXPECT_NEAR(v[5].y, -1.0f, 1e-6);
    // Straight colour, no texture.
    EXPECT_FLOAT_EQ(v[0].r, 1.0f);
    EXPECT_FLOAT_EQ(v[0].g, 0.0f);
    EXPECT_NEAR(v[0].a, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(v[8].b, 1.0f);
    for (const SRenderVertexData& vertex : draw.vecVertices)
        EXPECT_EQ(vertex.unit, CVertexData2D::NO_TEXTURE_UNIT);

    const auto& attributes = m_pSprite->GetAttributes();
    ASSERT_EQ(attributes.size(), 4u);
    const std::pair<const char*, std::pair<int, int>> expected[] = {
        {"a_position", {3, 0}}, {"a_color", {4, 12}}, {"a_texCoord", {2, 28}}, {"a_idTxUnit", {1, 36}}};
    for (const auto& [name, componentsAndOffset] : expected) {
        const auto& attribute = attributes.at(name);
        EXPECT_EQ(attribute.components, componentsAndOffset.first) << name;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(attribute.pOffset), uintptr_t(componentsAndOffset.second)) << name;
        EXPECT_EQ(attribute.stride, 40) << name;
        EXPECT_EQ(attribute.type, 8) << name;
    }
    EXPECT_EQ(m_pSprite->GetFloatUniforms().count("ZRC_PMatrix"), 0u);
}

TEST_F(RenderSupportBatchTest, ProgramWithProjectionUniformGetsStagePositionsAndTheMatrix)
{
    auto spSprite = CTestSprite::Make(10, 20, 30, 40, 0xFFFFFFFF);
    spSprite->SetGPUProgram("Projected");
    Draw(spSprite);
    Support().FinishQuadBatch();

    ASSERT_EQ(Draws().size(), 1u);
    const auto& v = Draws()[0].vecVertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    EXPECT_FLOAT_EQ(v[0].y, 60.0f);
    EXPECT_FLOAT_EQ(v[3].x, 40.0f);
    EXPECT_FLOAT_EQ(v[3].y, 20.0f);
    const std::vector<float>& uploaded = m_pProjected->GetFloatUniforms().at("ZRC_PMatrix");
    const float* p = glm::value_ptr(Support().GetProjectionMatrix());
    EXPECT_EQ(uploaded, std::vector<float>(p, p + 16));
}

// Runs of quads look their program up once per batch: each case draws sprites of the named programs in turn (a
// program replaced under its name between two sprites where the case says so) and checks which program each draw
// used and whether its positions were given in stage or clip coordinates.
TEST_F(RenderSupportBatchTest, ProgramsFollowTheirNamesAcrossBatches)
{
    struct SCase {
        const char* name;
        std::vector<const char*> programs;
        int replaceBefore;  // index of the sprite before which "Projected" is replaced, -1 for never
        std::vector<const char*> draws;
    };
    const SCase cases[] = {
        {"one run", {"Projected", "Projected", "Projected"}, -1, {"Projected"}},
        {"alternating projection", {"Projected", "ShaderSprite2D", "Projected"}, -1,
         {"Projected", "ShaderSprite2D", "Projected"}},
        {"replaced between batches", {"Projected", "ShaderSprite2D", "Projected"}, 2,
         {"Projected", "ShaderSprite2D", "Projected"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver.ClearRecords();
        Support().StartRender();
        CRecordingGPUProgram* pProjected = m_pProjected;
        std::vector<CRecordingGPUProgram*> expected;
        for (size_t i = 0; i < c.programs.size(); ++i) {
            if (int(i) == c.replaceBefore)
                pProjected = m_driver.AddProgram("Projected", 1, {"ZRC_PMatrix"});
            auto spSprite = CTestSprite::Make(10, 20, 30, 40, 0xFFFFFFFF);
            spSprite->SetGPUProgram(c.programs[i]);
            Draw(spSprite);
        }
        Support().FinishQuadBatch();
        ASSERT_EQ(Draws().size(), c.draws.size());
        for (size_t i = 0; i < c.draws.size(); ++i) {
            SCOPED_TRACE(i);
            const bool bProjected = std::strcmp(c.draws[i], "Projected") == 0;
            // The last draw of "Projected" is by the program under that name when it was drawn.
            CRecordingGPUProgram* pWant = bProjected ? (i + 1 == c.draws.size() ? pProjected : m_pProjected)
                                                     : m_pSprite;
            EXPECT_EQ(Draws()[i].pProgram, pWant);
            ASSERT_FALSE(Draws()[i].vecVertices.empty());
            // Stage positions for a program with the projection uniform, clip-space ones (within -1..1) otherwise.
            EXPECT_EQ(Draws()[i].vecVertices[0].x == 10.0f, bProjected);
        }
        m_pProjected = pProjected;
    }
}

// What breaks a batch: each case draws a first sprite, changes the second as the case says, and counts the draws.
TEST_F(RenderSupportBatchTest, BatchBreaksOnTextureProgramBlendAndDepth)
{
    struct SCase {
        const char* name;
        std::function<void(RenderSupportBatchTest&, CTestSprite& first, CTestSprite& second)> setup;
        size_t draws;
    };
    const SCase cases[] = {
        {"same state", [](auto&, auto&, auto&) {}, 1},
        {"same texture",
         [](RenderSupportBatchTest& t, CTestSprite& a, CTestSprite& b) {
             a.SetTexture(t.m_spTextureA);
             b.SetTexture(t.m_spTextureA);
         },
         1},
        {"regions of one atlas",
         [](RenderSupportBatchTest& t, CTestSprite& a, CTestSprite& b) {
             a.SetTexture(t.MakeAtlasRegion(0));
             b.SetTexture(t.MakeAtlasRegion(16));
         },
         1},
        {"second texture, one sampler",
         [](RenderSupportBatchTest& t, CTestSprite& a, CTestSprite& b) {
             a.SetTexture(t.m_spTextureA);
             b.SetTexture(t.m_spTextureB);
         },
         2},
        {"second texture, four samplers",
         [](RenderSupportBatchTest& t, CTestSprite& a, CTestSprite& b) {
             a.SetTexture(t.m_spTextureA);
             b.SetTexture(t.m_spTextureB);
             a.SetGPUProgram("Wide");
             b.SetGPUProgram("Wide");
         },
         1},
        {"untextured after textured",
         [](RenderSupportBatchTest& t, CTestSprite& a, CTestSprite&) { a.SetTexture(t.m_spTextureA); }, 1},
        {"program", [](auto&, auto&, CTestSprite& b) { b.SetGPUProgram("Other"); }, 2},
        {"blend", [](auto&, auto&, CTestSprite& b) { b.SetBlendingFunction(SBlendFunc::ADDITIVE); }, 2},
        {"depth test", [](auto&, auto&, CTestSprite& b) { b.SetDepthTestEnabled(true); }, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver.ClearRecords();
        Support().StartRender();
        auto spFirst = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF);
        auto spSecond = CTestSprite::Make(20, 0, 10, 10, 0xFFFFFFFF);
        c.setup(*this, *spFirst, *spSecond);
        Draw(spFirst);
        Draw(spSecond);
        Support().FinishQuadBatch();
        EXPECT_EQ(Draws().size(), c.draws);
        EXPECT_EQ(Support().GetDrawCount(), int64_t(c.draws));
    }
}

TEST_F(RenderSupportBatchTest, EachBatchIsDrawnWithItsOwnState)
{
    auto spAdditive = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF);
    spAdditive->SetBlendingFunction(SBlendFunc::ADDITIVE);
    spAdditive->SetDepthTestEnabled(true);
    Draw(CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF));
    Draw(spAdditive);
    Draw(CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF));
    Support().FinishQuadBatch();

    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Draws()[0].blend, SBlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(Draws()[0].bDepthTest);
    EXPECT_EQ(Draws()[1].blend, SBlendFunc::ADDITIVE);
    EXPECT_TRUE(Draws()[1].bDepthTest);
    EXPECT_EQ(Draws()[2].blend, SBlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(Draws()[2].bDepthTest);
}

TEST_F(RenderSupportBatchTest, TexturesGetUnitsInOrderAndAtlasRegionsShareOne)
{
    auto spA = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF, m_spTextureA);
    auto spRegion1 = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF, MakeAtlasRegion(0));
    auto spRegion2 = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF, MakeAtlasRegion(32));
    auto spPlain = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF);
    for (auto* p : {&spA, &spRegion1, &spRegion2, &spPlain}) {
        (*p)->SetGPUProgram("Wide");
        Draw(*p);
    }
    Support().FinishQuadBatch();

    ASSERT_EQ(Draws().size(), 1u);
    const auto& draw = Draws()[0];
    EXPECT_THAT(draw.mapTextures, ElementsAre(std::pair<const int, void*>(0, m_spTextureA->GetDeviceTextureID()),
                                              std::pair<const int, void*>(1, m_spAtlas->GetDeviceTextureID())));
    const float units[] = {0.0f, 1.0f, 1.0f, CVertexData2D::NO_TEXTURE_UNIT};
    for (size_t q = 0; q < 4; ++q)
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(draw.vecVertices[q * 4 + i].unit, units[q]) << "quad " << q;
    EXPECT_EQ(m_pWide->GetIntUniforms().at("ZRC_Textures"), (std::vector<int>{0, 1}));
    // The region's texture coordinates are mapped into the atlas: the second region starts at u = 0.5.
    EXPECT_FLOAT_EQ(draw.vecVertices[8 + 2].u, 0.5f);
    EXPECT_FLOAT_EQ(draw.vecVertices[8 + 3].u, 0.75f);

    // Units are bound before the draw (texture 0 once more last) and released after it.
    std::vector<std::string> bindings;
    for (const std::string& line : m_driver.GetLog())
        if (line.rfind("bind", 0) == 0 || line.rfind("unbind", 0) == 0 || line.rfind("draw", 0) == 0)
            bindings.push_back(line);
    EXPECT_THAT(bindings, ElementsAre("bind 0", "bind 1", "bind 0", "draw 24", "unbind 0", "unbind 1"));
}

TEST_F(RenderSupportBatchTest, TheQuadAfterAFullBatchFlushesIt)
{
    auto spSprite = CTestSprite::Make(0, 0, 1, 1, 0xFFFFFFFF);
    for (int i = 0; i < CRenderSupport::MAX_BATCH_QUADS; ++i)
        Draw(spSprite);
    EXPECT_TRUE(Draws().empty());
    Draw(spSprite);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].indexCount, 12288u);
    EXPECT_EQ(Draws()[0].vecVertices.size(), 8192u);
    Support().FinishQuadBatch();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].indexCount, 6u);
}

TEST_F(RenderSupportBatchTest, ParentAndObjectAlphaFadeOnlyTheAlphaOfStraightColours)
{
    auto spSprite = CTestSprite::Make(0, 0, 10, 10, 0xFF336699);
    spSprite->SetAlpha(0.5f);
    Draw(spSprite, 0.5f);
    Support().FinishQuadBatch();
    ASSERT_EQ(Draws().size(), 1u);
    for (const SRenderVertexData& v : Draws()[0].vecVertices) {
        EXPECT_FLOAT_EQ(v.a, 0.25f);
        EXPECT_FLOAT_EQ(v.r, 0x33 / 255.0f);
        EXPECT_FLOAT_EQ(v.b, 0x99 / 255.0f);
    }
}

TEST_F(RenderSupportBatchTest, ProgramLessQuadsAreDroppedAndCountedWithoutTakingOthersAlong)
{
    auto spMissing = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF);
    spMissing->SetGPUProgram("NoSuchProgram");
    Draw(CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF));
    Draw(spMissing);
    Draw(spMissing);
    Draw(CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF));
    Support().FinishQuadBatch();

    ASSERT_EQ(Draws().size(), 2u) << "the sprites on both sides of the program-less quads are drawn";
    EXPECT_EQ(Draws()[0].indexCount, 6u);
    EXPECT_EQ(Draws()[1].indexCount, 6u);
    EXPECT_EQ(Draws()[1].pProgram, m_pSprite);
    EXPECT_EQ(Support().GetDrawCount(), 3) << "the dropped batch still counts";
}

TEST_F(RenderSupportBatchTest, EmptyFlushDrawsNothingButAdoptsThePendingState)
{
    Support().FinishQuadBatch();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(Support().GetDrawCount(), 0);

    // The additive quad meets an empty batch of the initial blend: the flush it causes draws nothing, and the
    // batch then takes the additive state, which the quad's own draw carries.
    auto spAdditive = CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF);
    spAdditive->SetBlendingFunction(SBlendFunc::ADDITIVE);
    Draw(spAdditive);
    EXPECT_EQ(Support().GetDrawCount(), 0);
    Support().FinishQuadBatch();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].blend, SBlendFunc::ADDITIVE);
}

TEST_F(RenderSupportBatchTest, StartRenderDropsThePendingBatchAndResetsTheCount)
{
    Draw(CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF));
    Draw(CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF, m_spTextureA));
    Support().IncreaseDrawCount(5);
    Support().StartRender();
    EXPECT_EQ(Support().GetDrawCount(), 0);
    EXPECT_EQ(Support().GetBatchQuadCount(), 0);
    EXPECT_EQ(Support().GetBatchTextureCount(), 0u);
    Support().FinishQuadBatch();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(RenderSupportBatchTest, ReadyMadeQuadsKeepTheirVerticesAndTakeTheBatchUnit)
{
    CVertexData2D quad(4, false);
    for (int i = 0; i < 4; ++i) {
        quad.SetPosition3D(i, 0.1f * float(i), -0.2f * float(i), 0.5f);
        quad.SetTxCoordinates(i, 0.25f * float(i), 1.0f);
        quad.SetVertexColor(i, 0.1f, 0.2f, 0.3f, 0.4f);
        quad.SetTxUnitID(i, 7);
    }
    // Ignored: an empty program name and a quad that is not four vertices.
    Support().AddQuadBatch(quad, "", m_spTextureA, SBlendFunc::DISABLE, COLOR_WRITE_MASK_RED, false);
    Support().AddQuadBatch(CVertexData2D(3), "ShaderSprite2D", m_spTextureA, SBlendFunc::DISABLE,
                           COLOR_WRITE_MASK_RED, false);
    EXPECT_EQ(Support().GetBatchQuadCount(), 0);

    Support().AddQuadBatch(quad, "ShaderSprite2D", m_spTextureA, SBlendFunc::DISABLE, COLOR_WRITE_MASK_RED, false);
    Support().AddQuadBatch(quad, "ShaderSprite2D", m_spTextureA, SBlendFunc::DISABLE, COLOR_WRITE_MASK_ALL, false);
    Support().FinishQuadBatch();

    ASSERT_EQ(Draws().size(), 2u) << "the colour write mask is part of the batch state";
    EXPECT_EQ(Draws()[0].colorMask, COLOR_WRITE_MASK_RED);
    EXPECT_EQ(Draws()[0].blend, SBlendFunc::DISABLE);
    EXPECT_EQ(Draws()[1].colorMask, COLOR_WRITE_MASK_ALL);
    const auto& v = Draws()[0].vecVertices;
    ASSERT_EQ(v.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[size_t(i)].x, 0.1f * float(i));
        EXPECT_FLOAT_EQ(v[size_t(i)].y, -0.2f * float(i));
        EXPECT_FLOAT_EQ(v[size_t(i)].z, 0.5f);
        EXPECT_FLOAT_EQ(v[size_t(i)].u, 0.25f * float(i));
        EXPECT_FLOAT_EQ(v[size_t(i)].a, 0.4f);
        EXPECT_EQ(v[size_t(i)].unit, 0.0f);
    }
}

TEST_F(RenderSupportBatchTest, BuffersAreMadeOnceAndHandedBackOnDestruction)
{
    for (int frame = 0; frame < 3; ++frame) {
        Support().StartRender();
        Draw(CTestSprite::Make(0, 0, 10, 10, 0xFFFFFFFF));
        Support().FinishQuadBatch();
    }
    ASSERT_EQ(m_driver.GetCreatedBuffers().size(), 2u);
    EXPECT_THAT(m_driver.GetLog(), ::testing::IsSupersetOf({"create buffer 0 1 327680 40", "create buffer 1 0 24576 2"}));
    ASSERT_TRUE(Support().GetGPUIndexBuffer());
    const auto& indexBytes = m_driver.GetCreatedBuffers()[1]->GetBytes();
    ASSERT_EQ(indexBytes.size(), 24576u);
    std::vector<uint16_t> indices(12288);
    std::memcpy(indices.data(), indexBytes.data(), indexBytes.size());
    EXPECT_THAT(std::vector<uint16_t>(indices.begin(), indices.begin() + 12), ElementsAre(0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7));
    EXPECT_EQ(indices.back(), 4 * 2047 + 3);

    const uint64_t before = m_driver.GetBufferReleaseCount();
    m_upSupport.reset();
    EXPECT_EQ(m_driver.GetBufferReleaseCount(), before + 2);
}

// A quad stored straight from its object's vertices against the same quad copied through the scratch quad first:
// every kind of object, transform, fade and program gives the batch the same bytes both ways.
TEST_F(RenderSupportBatchTest, QuadsStoredStraightFromTheirVerticesMatchTheQuadsCopiedFirst)
{
    using Make = std::function<std::shared_ptr<libzarn::IDisplayObject>(RenderSupportBatchTest&)>;
    const auto sprite = [](std::function<void(RenderSupportBatchTest&, CTestSprite&)> fnSetup) -> Make {
        return [fnSetup](RenderSupportBatchTest& t) {
            auto spSprite = CTestSprite::Make(10, 20, 30, 40, 0xC0FF8040);
            fnSetup(t, *spSprite);
            return spSprite;
        };
    };
    const auto image = [](std::function<void(RenderSupportBatchTest&, libzarn::CImage&)> fnSetup) -> Make {
        return [fnSetup](RenderSupportBatchTest& t) {
            auto spImage = libzarn::CImage::Create();
            spImage->SetTexture(t.MakeAtlasRegion(16));
            spImage->SetPos(12, 8);
            spImage->SetSize(40, 24);
            fnSetup(t, *spImage);
            return spImage;
        };
    };
    const struct {
        const char* pszName;
        Make fnMake;
        float fParentAlpha;
    } cases[] = {
        {"untextured, clip space", sprite([](auto&, auto&) {}), 1.0f},
        {"atlas region", sprite([](auto& t, auto& s) { s.SetTexture(t.MakeAtlasRegion(16)); }), 1.0f},
        {"faded object and parent", sprite([](auto&, auto& s) { s.SetAlpha(0.5f); }), 0.7f},
        {"faded parent only", sprite([](auto&, auto&) {}), 0.25f},
        {"rotated and scaled",
         sprite([](auto&, auto& s) {
             s.SetRotation(30.0f);
             s.SetScale(1.5f);
         }),
         1.0f},
        {"projected program",
         sprite([](auto& t, auto& s) {
             s.SetGPUProgram("Projected");
             s.SetTexture(t.m_spTextureA);
             s.SetRotation(-12.5f);
         }),
         0.6f},
        {"more vertices than four", sprite([](auto&, auto& s) { s.GetVertexData().SetVerticesCount(6); }), 1.0f},
        {"image", image([](auto&, auto&) {}), 1.0f},
        {"image flipped and turned",
         image([](auto&, auto& i) {
             i.SetFlipTextureU(true);
             i.SetRotateTextureCW(true);
         }),
         1.0f},
        {"image tinted, faded, projected",
         image([](auto&, auto& i) {
             i.SetColor(libzarn::SColor(0x804080FFu));
             i.SetAlpha(0.3f);
             i.SetGPUProgram("Projected");
         }),
         0.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<SRenderVertexData> stored[2];
        for (int nDirect = 0; nDirect < 2; ++nDirect) {
            Support().SetDirectQuadStores(nDirect == 1);
            m_driver.ClearRecords();
            const std::shared_ptr<libzarn::IDisplayObject> spObject = c.fnMake(*this);
            CTestSprite::Draw(Support(), *spObject, c.fParentAlpha);
            Support().FinishQuadBatch();
            for (const auto& draw : Draws())
                stored[nDirect].insert(stored[nDirect].end(), draw.vecVertices.begin(), draw.vecVertices.end());
        }
        ASSERT_EQ(stored[1].size(), 4u);
        ASSERT_EQ(stored[0].size(), stored[1].size());
        EXPECT_EQ(std::memcmp(stored[0].data(), stored[1].data(), stored[0].size() * sizeof(SRenderVertexData)), 0);
    }
}

} // namespace
