// The render support drawing display objects through the Metal driver into a headless window, checked by reading
// the presented pixels: projection, batches across state changes, alpha, clip rectangles and nested stencil masks.

#include <gtest/gtest.h>

#include "framework/render/CRenderSupport.h"
#include "framework/render/CTexture.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"
#include "framework/tests/render/support/CTestSprite.h"

namespace libzarn::metaltest {

namespace {

using test::CTestSprite;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const Rgba kClear = {0, 0, 0, 0};

class RenderSupportPixelTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
    }
    void TearDown() override { m_upSupport.reset(); }

    // A frame as the window draws it: the whole drawable as viewport, the stage rectangle as projection.
    void Begin(int x = 0, int y = 0, int width = kWidth, int height = kHeight)
    {
        ASSERT_TRUE(m_driver.BeginScene(false, false, false));
        Support().StartRender();
        Support().UpdateViewPort(TRect<int>(0, 0, kWidth, kHeight), true);
        Support().SetOrtho(x, y, width, height);
    }
    SFrame End()
    {
        Support().FinishQuadBatch();
        return EndFrame();
    }

    CRenderSupport& Support() { return *m_upSupport; }
    // An untextured quad of one colour.
    std::shared_ptr<CTestSprite> Box(int x, int y, int width, int height, SColor color)
    {
        auto spBox = CTestSprite::Make(x, y, width, height, color);
        spBox->SetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
        return spBox;
    }
    void Draw(const std::shared_ptr<CTestSprite>& spSprite, float parentAlpha = 1.0f)
    {
        CTestSprite::Draw(Support(), *spSprite, parentAlpha);
    }
    // An RGBA texture of width x height texels, each given by the function.
    template <typename F>
    std::shared_ptr<ITexture> Texture(int width, int height, F texel)
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (uint8_t byte : texel(x, y))
                    rgba.push_back(byte);
        auto spTexture = m_shared.AddTexture(rgba.data(), unsigned(width), unsigned(height), ECF_A8R8G8B8, false,
                                             false, false, false);
        EXPECT_TRUE(spTexture);
        return spTexture;
    }
    // A mask texture whose left half passes (alpha 255) and right half does not (alpha 0).
    std::shared_ptr<ITexture> LeftHalfMask()
    {
        return Texture(4, 4, [](int x, int) { return Rgba{255, 255, 255, x < 2 ? 255 : 0}; });
    }
    std::shared_ptr<CTestSprite> MaskObject(int x, int y, int width, int height, int reference,
                                            std::shared_ptr<ITexture> spMask)
    {
        auto spObject = CTestSprite::Make(x, y, width, height, 0xFFFFFFFF);
        spObject->SetMaskTexture(spMask);
        spObject->SetStencilReferenceValue(reference);
        return spObject;
    }
    // Pushes the object's matrix and its mask, as a masked object does around its content.
    bool PushMask(const std::shared_ptr<CTestSprite>& spObject)
    {
        Support().PushMatrix();
        Support().TransformMatrix(spObject.get());
        const bool bPushed = Support().PushStencilObject(spObject.get());
        Support().PopMatrix();
        return bPushed;
    }

    std::unique_ptr<CRenderSupport> m_upSupport;
};

TEST_F(RenderSupportPixelTest, TheProjectionMapsStageRectanglesOntoTheDrawable)
{
    struct SCase {
        int x, y, width, height;  // the stage rectangle shown
        TRect<int> expected;      // where a box at (8, 4) of 16 x 8 lands, in drawable pixels
    };
    const SCase cases[] = {
        {0, 0, kWidth, kHeight, {8, 4, 24, 12}},
        {4, 2, kWidth, kHeight, {4, 2, 20, 10}},
        {0, 0, 2 * kWidth, 2 * kHeight, {4, 2, 12, 6}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.width);
        Begin(c.x, c.y, c.width, c.height);
        Draw(Box(8, 4, 16, 8, 0xFFFF0000));
        const SFrame frame = End();
        ASSERT_EQ(frame.width, kWidth);
        const TRect<int>& e = c.expected;
        EXPECT_TRUE(Near(frame.At(e.left, e.top), {255, 0, 0, 255}, 0));
        EXPECT_TRUE(Near(frame.At(e.right - 1, e.bottom - 1), {255, 0, 0, 255}, 0));
        EXPECT_TRUE(Near(frame.At(e.left - 1, e.top), kClear, 0));
        EXPECT_TRUE(Near(frame.At(e.right, e.bottom - 1), kClear, 0));
        EXPECT_TRUE(Near(frame.At(e.left, e.top - 1), kClear, 0)) << "y grows downward";
        EXPECT_TRUE(Near(frame.At(e.left, e.bottom), kClear, 0));
    }
}

TEST_F(RenderSupportPixelTest, BatchesKeepDrawingOrderAcrossTextureProgramAndBlendChanges)
{
    // An atlas of four 2 x 2 regions, each one colour: red, green, blue, white, all opaque.
    const Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    auto spAtlas = Texture(8, 2, [&](int x, int) { return colours[x / 2]; });
    auto region = [&](int i) {
        return CTexture::CreateFromTexture(spAtlas, TRect<int>(2 * i, 0, 2 * i + 2, 2), TRect<int>(), false);
    };
    auto spOther = Texture(1, 1, [](int, int) { return Rgba{255, 255, 0, 255}; });

    Begin();
    Draw(Box(0, 0, kWidth, kHeight, 0xFF646464));                            // program Quad2D
    Draw(CTestSprite::Make(0, 0, 16, 16, 0xFFFFFFFF, region(0)));            // Sprite2D: a new batch
    Draw(CTestSprite::Make(8, 8, 16, 16, 0xFFFFFFFF, region(1)));            // same atlas: same batch
    Draw(CTestSprite::Make(16, 16, 16, 16, 0xFFFFFFFF, spOther));            // another texture: a new batch
    auto spAdditive = CTestSprite::Make(32, 0, 16, 16, 0xFFFFFFFF, region(2));
    spAdditive->SetBlendingFunction(SBlendFunc::ADDITIVE);
    Draw(spAdditive);                                                        // another blend: a new batch
    Draw(CTestSprite::Make(40, 8, 16, 16, 0xFFFFFFFF, region(3)));           // back to the default blend
    const SFrame frame = End();
    EXPECT_EQ(Support().GetDrawCount(), 5);

    EXPECT_TRUE(Near(frame.At(2, 2), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(10, 10), {0, 255, 0, 255}, 0)) << "the later sprite of the batch is on top";
    EXPECT_TRUE(Near(frame.At(18, 18), {255, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(26, 4), {100, 100, 100, 255}, 0));
    EXPECT_TRUE(Near(frame.At(34, 2), {100, 100, 255, 255}, 1)) << "added onto the background";
    EXPECT_TRUE(Near(frame.At(42, 10), {255, 255, 255, 255}, 0));
    EXPECT_TRUE(Near(frame.At(60, 40), {100, 100, 100, 255}, 0));
}

TEST_F(RenderSupportPixelTest, ParentAndObjectAlphaMultiply)
{
    Begin();
    Draw(Box(0, 0, kWidth, kHeight, 0xFF000000));
    auto spHalf = Box(0, 0, 16, 16, 0xFFFFFFFF);
    spHalf->SetAlpha(0.5f);
    Draw(spHalf, 0.5f);
    auto spTinted = Box(16, 0, 16, 16, 0x80FF0000);
    Draw(spTinted, 0.5f);
    const SFrame frame = End();
    // White at alpha 0.25 over black, and red at 0.5 x 0.5 over black.
    // Straight alpha on the alpha channel too: 0.25 x 0.25 + 1 x 0.75.
    EXPECT_TRUE(Near(frame.At(4, 4), {64, 64, 64, 207}, 2));
    EXPECT_TRUE(Near(frame.At(20, 4), {64, 0, 0, 207}, 2));
}

TEST_F(RenderSupportPixelTest, ClipRectanglesAreInStageCoordinatesAndNest)
{
    // The stage shows (8, 8) .. (72, 56): a clip rectangle at (16, 16) starts 8 pixels into the drawable.
    Begin(8, 8, kWidth, kHeight);
    ASSERT_TRUE(Support().PushClipRect(TRect<int>(16, 16, 48, 40), false, false));
    Draw(Box(0, 0, 100, 100, 0xFFFF0000));
    ASSERT_TRUE(Support().PushClipRect(TRect<int>(40, 8, 100, 100), true, false));
    Draw(Box(0, 0, 100, 100, 0xFF00FF00));
    Support().PopCliRect();
    Support().PopCliRect();
    Draw(Box(60, 50, 4, 4, 0xFF0000FF));
    const SFrame frame = End();

    // Outer clip: stage (16, 16) .. (48, 40), drawable (8, 8) .. (40, 32); the inner one intersected with it:
    // stage (40, 16) .. (48, 40), drawable (32, 8) .. (40, 32).
    EXPECT_TRUE(Near(frame.At(8, 8), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(7, 8), kClear, 0));
    EXPECT_TRUE(Near(frame.At(8, 7), kClear, 0));
    EXPECT_TRUE(Near(frame.At(31, 8), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(32, 8), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(39, 31), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(40, 31), kClear, 0)) << "the inner clip does not reach beyond the outer";
    EXPECT_TRUE(Near(frame.At(39, 32), kClear, 0));
    EXPECT_TRUE(Near(frame.At(32, 7), kClear, 0));
    EXPECT_TRUE(Near(frame.At(53, 43), {0, 0, 255, 255}, 0)) << "after the pops nothing is clipped";
}

TEST_F(RenderSupportPixelTest, NestedStencilMasksShowContentOnlyWhereTheTopMaskPasses)
{
    Begin();
    // Outer mask: the left half of (0, 0) .. (32, 32), reference 1; inner mask: the left half of (0, 8) .. (16, 24),
    // reference 2.
    auto spOuter = MaskObject(0, 0, 32, 32, 1, LeftHalfMask());
    auto spInner = MaskObject(0, 8, 16, 16, 2, LeftHalfMask());
    ASSERT_TRUE(PushMask(spOuter));
    Draw(Box(0, 0, kWidth, kHeight, 0xFFFF0000));
    ASSERT_TRUE(PushMask(spInner));
    Draw(Box(0, 0, kWidth, kHeight, 0xFF00FF00));
    Support().PopStencilObject();
    Draw(Box(0, 8, kWidth, 4, 0xFF0000FF));
    Support().PopStencilObject();
    Draw(Box(60, 0, 4, 4, 0xFFFFFFFF));
    const SFrame frame = End();

    EXPECT_TRUE(Near(frame.At(2, 2), {255, 0, 0, 255}, 0)) << "inside the outer mask";
    EXPECT_TRUE(Near(frame.At(20, 2), kClear, 0)) << "the outer mask's right half stops everything";
    EXPECT_TRUE(Near(frame.At(4, 14), {0, 255, 0, 255}, 0)) << "inside the inner mask";
    EXPECT_TRUE(Near(frame.At(10, 14), {255, 0, 0, 255}, 0)) << "the inner mask's right half keeps the outer content";
    EXPECT_TRUE(Near(frame.At(4, 28), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(4, 9), {0, 0, 255, 255}, 0)) << "after the pop the outer mask holds there again";
    EXPECT_TRUE(Near(frame.At(10, 9), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(Near(frame.At(20, 9), kClear, 0));
    EXPECT_TRUE(Near(frame.At(61, 1), {255, 255, 255, 255}, 0)) << "no mask after the last pop";
}

TEST_F(RenderSupportPixelTest, AMaskedObjectsOwnContentFollowsItsMask)
{
    // The mask belongs to an object at (16, 8); its content drawn under the object's matrix is cut by it.
    Begin();
    auto spObject = MaskObject(16, 8, 16, 16, 3, LeftHalfMask());
    ASSERT_TRUE(PushMask(spObject));
    Support().PushMatrix();
    Support().TransformMatrix(spObject.get());
    Draw(Box(0, 0, 16, 16, 0xFF00FF00));
    Support().PopMatrix();
    Support().PopStencilObject();
    const SFrame frame = End();
    EXPECT_TRUE(Near(frame.At(16, 8), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(23, 23), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(24, 8), kClear, 0));
    EXPECT_TRUE(Near(frame.At(15, 8), kClear, 0));
}

TEST_F(RenderSupportPixelTest, BatchesKeptFromTheFrameBeforeDrawTheSamePixelsAsAFreshRenderSupport)
{
    // Seeded frames of 1 to 12 batches (more than the support keeps buffers for), each batch 30 to 40 boxes (more
    // vertex bytes than the driver sets inline, so that they go through its buffers) ended by a clip change; from frame to frame some batches stay as they were, some change and some come or go. Each
    // frame through the support that drew the frames before must equal the frame through a fresh support.
    struct SBox {
        int x, y, width, height;
        uint32_t colour;
    };
    uint32_t seed = 0x2545F491u;
    auto next = [&seed](uint32_t range) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return int(seed % range);
    };
    auto randomBatch = [&] {
        std::vector<SBox> boxes(size_t(30 + next(3) * 5));
        for (SBox& b : boxes)
            b = {next(kWidth), next(kHeight), 1 + next(12), 1 + next(12), 0x40000000u * uint32_t(1 + next(3)) |
                                                                           uint32_t(next(0x1000000))};
        return boxes;
    };
    auto draw = [&](CRenderSupport& support, const std::vector<std::vector<SBox>>& batches) {
        for (size_t i = 0; i < batches.size(); ++i) {
            support.PushClipRect(TRect<int>(0, int(i % 2), kWidth, kHeight), true, true);
            for (const SBox& b : batches[i])
                CTestSprite::Draw(support, *Box(b.x, b.y, b.width, b.height, SColor(b.colour)), 1.0f);
            support.PopCliRect();
        }
    };
    std::vector<std::vector<SBox>> batches;
    for (int frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE(frame);
        batches.resize(size_t(1 + next(12)));
        for (std::vector<SBox>& batch : batches)
            if (batch.empty() || next(3) == 0)
                batch = randomBatch();
        Begin();
        draw(Support(), batches);
        const SFrame kept = End();
        CRenderSupport fresh(&m_driver);
        ASSERT_TRUE(m_driver.BeginScene(false, false, false));
        fresh.StartRender();
        fresh.UpdateViewPort(TRect<int>(0, 0, kWidth, kHeight), true);
        fresh.SetOrtho(0, 0, kWidth, kHeight);
        draw(fresh, batches);
        fresh.FinishQuadBatch();
        const SFrame plain = EndFrame();
        ASSERT_EQ(kept.rgba.size(), size_t(kWidth) * kHeight * 4);
        EXPECT_TRUE(kept.rgba == plain.rgba);
    }
}

} // namespace

} // namespace libzarn::metaltest
