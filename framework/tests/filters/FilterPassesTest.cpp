// The order of a filter's off-screen work against the recording driver: which target each draw goes into, which
// texture it reads, the draw count, and the state the window gets back.

#include <vector>

#include <gtest/gtest.h>

#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/filters/CBlurFilter.h"
#include "framework/tests/filters/support/CFilterTestGroup.h"
#include "framework/tests/filters/support/CFilterTestSprite.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"

namespace libzarn::test {

namespace {

// Remembers the render target of every indexed draw.
class CTargetRecordingDriver : public CRecordingVideoDriver {
public:
    using CRecordingVideoDriver::DrawTriangleElements;

    // The target is noted before the base class records the draw, so entry i here belongs to entry
    // i of GetDraws(). A null entry means the window.
    void DrawTriangleElements(unsigned long count, unsigned short* pIndices) override
    {
        m_vecTargets.push_back(GetRenderTarget().get());
        CRecordingVideoDriver::DrawTriangleElements(count, pIndices);
    }

    // ClearRecords does not empty this list, so the indices match only as long as SetUp makes no
    // indexed draw.
    std::vector<ITexture*> m_vecTargets;
};

class FilterPassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The programs are registered under the names that the passes and the final draw look up,
        // and the tests later compare those names.
        for (const char* pszName : {LIBZARNELO_SHADER_NAME_QUAD2D, LIBZARNELO_SHADER_NAME_SPRITE2D,
                                    CBlurFilter::BLURFILTER_GPU_PROGRAM})
            m_driver.AddProgram(pszName);
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        // Viewport and projection have the same 64 x 48 size, so one unit is one pixel and bounds
        // can be checked as whole numbers.
        m_upSupport->UpdateViewPort(TRect<int>(0, 0, 64, 48), false);
        m_upSupport->StartRender();
        m_upSupport->SetOrtho(0, 0, 64, 48);
        // Records of the setup are dropped, so draws[0] is the object's own draw.
        m_driver.ClearRecords();
    }
    // The support holds a pointer to the driver, so it has to go first.
    void TearDown() override { m_upSupport.reset(); }

    // The texture a draw read on unit 0.
    static void* Source(const CRecordingVideoDriver::SDraw& draw)
    {
        // A draw with nothing bound on unit 0 gives null, so a missing texture fails the
        // comparison instead of being looked up.
        auto it = draw.mapTextures.find(0);
        return it == draw.mapTextures.end() ? nullptr : it->second;
    }

    CTargetRecordingDriver m_driver;
    std::unique_ptr<CRenderSupport> m_upSupport;
};

TEST_F(FilterPassesTest, ThreePassesPingPongBetweenTwoTargetsIntoANewOutput)
{
    auto spSquare = CFilterTestSprite::Make(8, 8, 16, 16, 0xFFFFFFFFu);
    // A blur of 3 along x alone makes three passes, the smallest number that returns to the first
    // target.
    auto spFilter = std::dynamic_pointer_cast<CBlurFilter>(CBlurFilter::CreateBlurFilter(3.0f, 0.0f, 1.0f));
    spSquare->SetFilter(spFilter);
    CFilterTestGroup::DrawNode(*m_upSupport, *spSquare);

    // No cache was requested, so the filter still holds its pass textures after drawing and they
    // can be compared with the targets.
    ITexture* pass0 = spFilter->GetPassTexture(0).get();
    ITexture* pass1 = spFilter->GetPassTexture(1).get();
    ASSERT_TRUE(pass0 && pass1);
    const auto& draws = m_driver.GetDraws();
    const auto& targets = m_driver.m_vecTargets;
    // The object into pass 0, three passes, the result into the window.
    ASSERT_EQ(draws.size(), 5u);
    // Each pass reads what the one before it wrote and never its own target: object to pass 0,
    // pass 0 to pass 1, pass 1 to pass 0, pass 0 to the output.
    EXPECT_EQ(targets[0], pass0);
    EXPECT_EQ(Source(draws[1]), pass0);
    EXPECT_EQ(targets[1], pass1);
    EXPECT_EQ(Source(draws[2]), pass1);
    EXPECT_EQ(targets[2], pass0);
    EXPECT_EQ(Source(draws[3]), pass0);
    ITexture* output = targets[3];
    // The last pass needs a texture of its own, as the result must outlive the two that are
    // reused.
    EXPECT_TRUE(output && output != pass0 && output != pass1);
    EXPECT_EQ(targets[4], nullptr) << "the result is drawn where drawing was before";
    EXPECT_EQ(Source(draws[4]), output);
    EXPECT_EQ(draws[4].pProgram->GetName(), LIBZARNELO_SHADER_NAME_SPRITE2D);
    EXPECT_EQ(draws[4].blend, SBlendFunc::ALPHA_PREMULTIPLIED) << "the result is drawn with the object's blend";
    EXPECT_EQ(draws[1].pProgram->GetName(), CBlurFilter::BLURFILTER_GPU_PROGRAM);
    // Six indices are the two triangles of one quad covering the target.
    EXPECT_EQ(draws[1].indexCount, 6u);
    // The object's batch, the pass count, and the result's batch.
    EXPECT_EQ(m_upSupport->GetDrawCount(), 1 + 3 + 1);
    // The passes must leave no clip behind, or later objects would be cut by it.
    EXPECT_EQ(m_upSupport->GetClipStackDepth(), 0u);
    EXPECT_EQ(m_driver.GetViewport(), TRect<int>(0, 0, 64, 48)) << "the window's viewport is back";
    // The margins are 3 + 3 = 6 along x and 3 + 0 = 3 along y. The 16 x 16 square therefore needs
    // an output of 28 x 22.
    const TRect<int> bounds(8 - 6, 8 - 3, 24 + 6, 24 + 3);
    EXPECT_EQ(output->GetOriginalSize(), TSize<int>(bounds.GetWidth(), bounds.GetHeight()));
}

TEST_F(FilterPassesTest, OnePassReadsTheObjectsTargetAndTheModelViewComesBack)
{
    auto spSquare = CFilterTestSprite::Make(8, 8, 16, 16, 0xFFFFFFFFu);
    auto spFilter = std::dynamic_pointer_cast<CBlurFilter>(CBlurFilter::CreateBlurFilter(1.0f, 0.0f, 1.0f));
    spSquare->SetFilter(spFilter);
    // The translation makes the matrix differ from identity, so a filter that merely reset it
    // would be caught.
    m_upSupport->TranslateMatrix(5, 7);
    const glm::mat4 before = m_upSupport->GetModelViewMatrix();
    const glm::mat4 projection = m_upSupport->GetProjectionMatrix();
    CFilterTestGroup::DrawNode(*m_upSupport, *spSquare);
    EXPECT_EQ(m_upSupport->GetModelViewMatrix(), before);
    EXPECT_EQ(m_upSupport->GetProjectionMatrix(), projection);
    EXPECT_FALSE(spFilter->GetPassTexture(1)) << "one pass needs one pass texture";
    const auto& draws = m_driver.GetDraws();
    // The object, one pass and the result make three draws. The single pass writes straight to the
    // output, so no second pass texture is created.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(Source(draws[1]), spFilter->GetPassTexture(0).get());
    // Drawing through the filter must not leave the object's own alpha changed.
    EXPECT_EQ(spSquare->GetAlpha(), 1.0f);
}

} // namespace

} // namespace libzarn::test
