// Textured, blended quads drawn through the Metal driver into its window's drawable, checked pixel by pixel.

#include <cmath>

#include <gtest/gtest.h>

#include "framework/render/GPUProgramNames.h"
#include "framework/render/ITexture.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::metaltest {

namespace {

// A 2 x 2 texture: opaque red, half-transparent green, transparent blue, opaque white (RGBA bytes).
const std::vector<uint8_t> QUADRANTS = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};

// Source over destination with non-premultiplied alpha, per channel in bytes.
Rgba BlendNonPremultiplied(Rgba src, Rgba dst)
{
    const double a = src[3] / 255.0;
    Rgba out;
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<int>(std::lround(src[i] * a + dst[i] * (1.0 - a)));
    out[3] = static_cast<int>(std::lround(src[3] * a + dst[3] * (1.0 - a)));
    return out;
}

class MetalEndToEndTest : public MetalDriverTest {
protected:
    std::shared_ptr<ITexture> Texture(const std::vector<uint8_t>& rgba, int w, int h, bool bSmoothing)
    {
        // Created by the shared driver, as the assets manager creates textures.
        auto spTexture = m_shared.AddTexture(rgba.data(), w, h, ECF_A8R8G8B8, bSmoothing, false, false, false);
        EXPECT_TRUE(spTexture);
        return spTexture;
    }

    void Background(Rgba colour)
    {
        DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr,
                  {{0, 0, 64, 48, {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f}}},
                  SBlendFunc::DISABLE);
    }
};

TEST_F(MetalEndToEndTest, TexturedQuadsBlendOverTheBackground)
{
    auto spTexture = Texture(QUADRANTS, 2, 2, false);
    const Rgba grey = {100, 100, 100, 255};
    BeginFrame();
    Background(grey);
    // Each texel covers 4 x 4 pixels: the quad is 8 x 8 at (8, 8).
    DrawQuads(LIBZARNELO_SHADER_NAME_SPRITE2D, spTexture, {{8, 8, 16, 16}});
    // The same texture tinted half-transparent blue-ish, premultiplied into the right half.
    DrawQuads(LIBZARNELO_SHADER_NAME_SPRITE2D, spTexture, {{40, 8, 48, 16, {0.5f, 0.5f, 1.0f, 1.0f}}},
              SBlendFunc::ALPHA_PREMULTIPLIED);
    DrawQuads(LIBZARNELO_SHADER_NAME_SPRITE2D, spTexture, {{24, 24, 32, 32}}, SBlendFunc::ADDITIVE);
    // The sprite and quad programs with the standard blends take the specialised span loops.
    const standin::gpu::DrawStatistics stats = m_driver.GetCurrentMetalRenderCommandEncoder()->Statistics();
    EXPECT_GT(stats.fastPathPixels, 0u);
    EXPECT_EQ(stats.referenceFragments, 0u);
    const SFrame frame = EndFrame();
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 48);

    EXPECT_TRUE(Near(frame.At(0, 0), grey, 0)) << "outside every textured quad";
    // Non-premultiplied blending: texel x alpha + background x (1 - alpha).
    EXPECT_TRUE(Near(frame.At(9, 9), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(Near(frame.At(14, 9), BlendNonPremultiplied({0, 255, 0, 128}, grey), 1));
    EXPECT_TRUE(Near(frame.At(9, 14), grey, 1)) << "a transparent texel leaves the background";
    EXPECT_TRUE(Near(frame.At(14, 14), {255, 255, 255, 255}, 1));
    EXPECT_TRUE(Near(frame.At(16, 16), grey, 0)) << "the quad's right and bottom edges are exclusive";
    // Premultiplied: source x 1 + destination x (1 - source alpha); the colour multiplies the texel first.
    EXPECT_TRUE(Near(frame.At(41, 9), {128, 0, 0, 255}, 1));
    // (0, 127.5, 0, 128) + 100 x (1 - 128 / 255) per channel.
    EXPECT_TRUE(Near(frame.At(46, 9), {50, 177, 50, 255}, 1));
    // Additive: source x alpha + destination.
    EXPECT_TRUE(Near(frame.At(25, 25), {255, 100, 100, 255}, 1));
    EXPECT_TRUE(Near(frame.At(30, 25), {100, 228, 100, 255}, 1));
}

TEST_F(MetalEndToEndTest, SmoothTexturesFilterLinearlyWhenScaled)
{
    // Black and white texels stretched over 16 pixels: the ramp between the two texel centres.
    auto spTexture = Texture({0, 0, 0, 255, 255, 255, 255, 255}, 2, 1, true);
    BeginFrame();
    DrawQuads(LIBZARNELO_SHADER_NAME_SPRITE2D, spTexture, {{0, 0, 16, 4}}, SBlendFunc::DISABLE);
    const SFrame frame = EndFrame();
    for (int x = 0; x < 16; ++x) {
        // Pixel centre x + 0.5 maps to texel coordinate (x + 0.5) / 8 - 0.5, clamped to the edge texels.
        const double t = std::clamp((x + 0.5) / 8.0 - 0.5, 0.0, 1.0);
        const int value = static_cast<int>(std::lround(255.0 * t));
        EXPECT_TRUE(Near(frame.At(x, 2), {value, value, value, 255}, 2)) << "x " << x;
    }
}

TEST_F(MetalEndToEndTest, RenderTargetContentIsComposedIntoTheWindow)
{
    auto spTarget = m_driver.AddRenderTargetTexture(TSize<int>(8, 8), ECF_A8R8G8B8, false, false, false);
    ASSERT_TRUE(spTarget);
    BeginFrame();
    const Rgba grey = {100, 100, 100, 255};
    Background(grey);
    ASSERT_TRUE(m_driver.SetRenderTarget(spTarget, true, false, SColor()));
    EXPECT_EQ(m_driver.GetCurrentRenderTargetSize(), TSize<int>(8, 8));
    // Left half opaque yellow, right half untouched (transparent after the bind's clear).
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 4, 8, {1, 1, 0, 1}}}, SBlendFunc::DISABLE);
    ASSERT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor()));
    EXPECT_EQ(m_driver.GetCurrentRenderTargetSize(), TSize<int>(64, 48));
    EXPECT_EQ(m_driver.GetViewPort(), TRect<int>(0, 0, 64, 48)) << "the window's viewport comes back";
    DrawQuads(LIBZARNELO_SHADER_NAME_SPRITE2D, spTarget, {{32, 16, 48, 32}});
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(1, 1), grey, 0)) << "drawing before the switch is kept";
    EXPECT_TRUE(Near(frame.At(34, 20), {255, 255, 0, 255}, 1));
    EXPECT_TRUE(Near(frame.At(46, 20), grey, 1)) << "the target's transparent half shows the window";
}

TEST_F(MetalEndToEndTest, QuadsWoundTheOtherWayAreCulled)
{
    BeginFrame();
    // Swapping left and right edges turns the quad's triangles clockwise: back faces.
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{16, 8, 0, 16, {1, 0, 0, 1}}}, SBlendFunc::DISABLE);
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{32, 8, 48, 16, {0, 1, 0, 1}}}, SBlendFunc::DISABLE);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(8, 12), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(Near(frame.At(40, 12), {0, 255, 0, 255}, 0));
}

TEST_F(MetalEndToEndTest, FramesFollowTheWindowSize)
{
    BeginFrame();
    Background({10, 20, 30, 255});
    EXPECT_EQ(EndFrame().width, 64);
    m_window.Resize(TSize<int>(40, 30));
    BeginFrame();
    EXPECT_EQ(m_driver.GetCurrentRenderTargetSize(), TSize<int>(40, 30));
    ASSERT_TRUE(m_driver.GetDepthStencilTexture());
    EXPECT_EQ(m_driver.GetDepthStencilTexture()->Width(), 40) << "the depth-stencil texture follows the drawable";
    const SFrame frame = EndFrame();
    EXPECT_EQ(frame.width, 40);
    EXPECT_EQ(frame.height, 30);
    EXPECT_TRUE(Near(frame.At(5, 5), {0, 0, 0, 0}, 0)) << "every frame starts cleared to transparent";
}

} // namespace

} // namespace libzarn::metaltest
