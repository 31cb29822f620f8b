// Images drawn headlessly through the Metal driver from a stage, checked by reading back the presented pixels: the
// centred fit leaves bands free, a flipped texture draws mirrored, the grey look takes the texel's luminance alone, and
// a nine-patch's borders keep to the stage's size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/render/ColorFormat.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/stage/CStage.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace {

using libzarn::CImage;
using libzarn::CRenderSupport;
using libzarn::CStage;
using libzarn::ITexture;
using libzarn::SColor;
using libzarn::metaltest::MetalDriverTest;
using libzarn::metaltest::Near;
using libzarn::metaltest::SFrame;

class ImageRenderTest : public MetalDriverTest {
protected:
    void SetUp() override
    {
        MetalDriverTest::SetUp();
        if (HasFatalFailure())
            return;
        m_upSupport = std::make_unique<CRenderSupport>(&m_driver);
        m_spStage = std::make_shared<CStage>(&m_window);
    }
    void TearDown() override
    {
        m_spStage.reset();
        m_upSupport.reset();
    }

    SFrame Frame()
    {
        EXPECT_TRUE(m_driver.BeginScene(false, false, false));
        m_upSupport->StartRender();
        m_spStage->Lock();
        m_spStage->Render(m_upSupport.get(), 1.0f);
        m_spStage->Unlock();
        m_upSupport->FinishQuadBatch();
        return EndFrame();
    }

    // A 2 x 1 texture: left texel red, right texel green, both opaque.
    std::shared_ptr<ITexture> RedGreen()
    {
        const std::vector<unsigned char> pixels{255, 0, 0, 255, 0, 255, 0, 255};
        return m_driver.AddTexture(pixels.data(), 2, 1, libzarn::ECF_A8R8G8B8, false, false, false, false);
    }

    std::shared_ptr<CImage> AddImage(int width, int height, const std::shared_ptr<ITexture>& texture)
    {
        auto image = CImage::Create();
        image->SetSize(width, height);
        image->SetTexture(texture);
        m_spStage->AddChild(image, false);
        return image;
    }

    // A 12 x 12 texture of a red four-texel ring around a green middle, sampled nearest.
    std::shared_ptr<ITexture> RingedSquare()
    {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool middle = x >= 4 && x < 8 && y >= 4 && y < 8;
                pixels.insert(pixels.end(), {static_cast<unsigned char>(middle ? 0 : 255),
                                             static_cast<unsigned char>(middle ? 255 : 0), 0, 255});
            }
        }
        return m_driver.AddTexture(pixels.data(), 12, 12, libzarn::ECF_A8R8G8B8, false, false, false, false);
    }

    // A 24 x 24 nine-patch of the ringed square, its borders designed for a 64-wide stage, at the stage's top left.
    std::shared_ptr<CImage> AddNinePatch(const std::shared_ptr<ITexture>& texture)
    {
        auto image = CImage::Create();
        libzarn::CLayoutParams params;
        params.m_nWidth = 24;
        params.m_nHeight = 24;
        image->SetLayoutParams(params);
        image->SetSize(24, 24);
        image->SetTexture(texture);
        image->SetScaleAreaDesignedWidth(64);
        image->SetScaleArea(libzarn::TRect<int>(4, 4, 8, 8));
        m_spStage->AddChild(image, false);
        return image;
    }

    std::unique_ptr<CRenderSupport> m_upSupport;
    std::shared_ptr<CStage> m_spStage;
};

TEST_F(ImageRenderTest, TheCentredFitLeavesBandsAndAFlipMirrors)
{
    auto texture = RedGreen();
    ASSERT_TRUE(texture);
    // The stage lays its child out over the whole 64 x 48 window; 2:1 is drawn 64 x 32 from y = 8.
    auto image = AddImage(32, 32, texture);
    SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(4, 4), {0, 0, 0, 0}, 0)) << "band above";
    EXPECT_TRUE(Near(frame.At(4, 12), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(60, 12), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(4, 44), {0, 0, 0, 0}, 0)) << "band below";

    image->SetFlipTextureU(true);
    frame = Frame();
    EXPECT_TRUE(Near(frame.At(4, 12), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(60, 12), {255, 0, 0, 255}, 0));
}

TEST_F(ImageRenderTest, GreyTakesTheTexelsLuminanceAndOnlyTheTintsAlpha)
{
    auto texture = RedGreen();
    ASSERT_TRUE(texture);
    auto image = AddImage(32, 16, texture);
    image->SetBlackWhiteState(true);
    EXPECT_EQ(image->GetGPUPorgram(), libzarn::LIBZARNELO_SHADER_NAME_BWIMAGE);
    // A blue tint would turn red and green black if it multiplied the texel.
    image->SetColor(SColor(0xFF0000FFu));
    const SFrame frame = Frame();
    const auto red = frame.At(4, 20);
    const auto green = frame.At(60, 20);
    EXPECT_EQ(red[0], red[1]);
    EXPECT_EQ(red[1], red[2]);
    EXPECT_GT(red[0], 40) << "the red texel's grey";
    EXPECT_GT(green[0], red[0]) << "green is the lighter grey";
    EXPECT_EQ(red[3], 255);

    image->SetBlackWhiteState(false);
    EXPECT_EQ(image->GetGPUPorgram(), libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D);
}

// The stage halving its width halves the borders of a nine-patch drawn before, whose own size stays: it then draws
// as one first laid out at the new size.
TEST_F(ImageRenderTest, ANinePatchsBordersFollowTheStagesSizeWhateverItWasLaidOutAt)
{
    auto texture = RingedSquare();
    ASSERT_TRUE(texture);
    auto image = AddNinePatch(texture);
    SFrame frame = Frame();
    EXPECT_TRUE(Near(frame.At(3, 12), {255, 0, 0, 255}, 0)) << "a four-pixel border at the designed width";
    EXPECT_TRUE(Near(frame.At(4, 12), {0, 255, 0, 255}, 0));

    // Drawn at twice its size from now on: two-unit borders show four pixels wide, four-unit ones eight.
    m_spStage->SetSize(32, 24);
    const SFrame resized = Frame();
    ASSERT_EQ(image->GetSize(), libzarn::TSize<int>(24, 24)) << "the image kept its size";
    EXPECT_TRUE(Near(resized.At(3, 24), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(resized.At(5, 24), {0, 255, 0, 255}, 0)) << "the borders halved with the stage";

    m_spStage->RemoveChild(image, false);
    AddNinePatch(texture);
    const SFrame fresh = Frame();
    EXPECT_EQ(resized.rgba, fresh.rgba) << "the same as a nine-patch laid out at the stage's new size";
}

} // namespace
