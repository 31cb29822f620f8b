// The framework's shader functions drawn through the driver: the filter programs, the matrix and 3D programs, the
// stencil mask and black-and-white programs, and the depth and stencil clears.

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include "framework/render/GPUProgramNames.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::metaltest {

namespace {

// The filters' pass vertex: position and uv.
struct SFilterVertex {
    // Five floats without padding, 20 bytes a vertex. DrawFilter passes the size of the whole
    // array to DrawVertices, so another member would change the layout that the filter programs
    // read.
    float x, y, z, u, v;
};

// A filter test builds a source texture, opens a frame, makes the program current, sets its
// constants, calls DrawFilter and compares the frame from EndFrame with values worked out on the
// CPU. The target is 64 x 48 pixels and the source covers its top-left corner, so the result for
// texel (x, y) is read at frame pixel (x, y).
class MetalShaderTest : public MetalDriverTest {
protected:
    // A texture of size w x h, texel (x, y) from the function, nearest sampling.
    std::shared_ptr<ITexture> Texture(int w, int h, const std::function<Rgba(int, int)>& texel,
                                      ECOLOR_FORMAT format = ECF_A8R8G8B8)
    {
        // Rows are packed from y = 0 on with no padding: a 4 x 4 texture takes 16 bytes as ECF_L8
        // and 64 bytes in the four-channel case.
        std::vector<uint8_t> bytes;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgba c = texel(x, y);
                // Only the first component is kept here, so a one-channel texel must carry its
                // value in c[0].
                if (format == ECF_L8) {
                    bytes.push_back(static_cast<uint8_t>(c[0]));
                } else {
                    for (int v : c)
                        bytes.push_back(static_cast<uint8_t>(v));
                }
            }
        }
        auto spTexture = m_shared.AddTexture(bytes.data(), w, h, format, false, false, false, false);
        // An ASSERT macro returns without a value, which a function with a result cannot do, so a
        // failure is recorded here and the pointer is still returned.
        EXPECT_TRUE(spTexture);
        return spTexture;
    }

    // Draws the source 1:1 into the top-left corner with a filter program whose constants the caller has set.
    void DrawFilter(IGPUProgram* pProgram, const std::shared_ptr<ITexture>& spSource)
    {
        const TSize<int>& size = spSource->GetSize();
        // Pixels to clip space: a 16 x 16 source gives x1 = 16 / 64 * 2 - 1 = -0.5 and y1 = 1 - 16
        // / 48 * 2 = 0.333. At this size each pixel centre falls on a texel centre, which the
        // exact comparisons rely on.
        const float x1 = static_cast<float>(size.width) / 64.0f * 2.0f - 1.0f;
        const float y1 = 1.0f - static_cast<float>(size.height) / 48.0f * 2.0f;
        // The corners run bottom-left, bottom-right, top-left, top-right. Clip y points up while v
        // grows down the texture, so the lower edge has v = 1 and texel row 0 lands on the top row
        // of the frame.
        const SFilterVertex quad[4] = {{-1, y1, 0, 0, 1}, {x1, y1, 0, 1, 1}, {-1, 1, 0, 0, 0}, {x1, 1, 0, 1, 0}};
        DrawVertices(pProgram, spSource, quad, sizeof(quad), 1);
    }

    // A null program is recorded as a failure and returned as null, so each test needs its own
    // ASSERT_NE before it sets the first constant.
    IGPUProgram* UseProgram(const char* pszName)
    {
        IGPUProgram* pProgram = m_driver.GetGPUProgram(pszName);
        EXPECT_NE(pProgram, nullptr) << pszName;
        if (pProgram)
            pProgram->Use();
        return pProgram;
    }
};

// The source is transparent except for an opaque white 4 x 4 block. Block texels must come through
// unchanged; the others take the glow colour, with an alpha that grows with the number of their 81
// taps that hit the block.
TEST_F(MetalShaderTest, Glow2AveragesTheAlphaAroundTransparentTexels)
{
    auto inBlock = [](int x, int y) { return x >= 6 && x <= 9 && y >= 6 && y <= 9; };
    auto spSource = Texture(16, 16, [&](int x, int y) { return inBlock(x, y) ? Rgba{255, 255, 255, 255} : Rgba{}; });
    BeginFrame();
    IGPUProgram* pProgram = UseProgram("Zarnelo_Glow2FilterShader");
    ASSERT_NE(pProgram, nullptr);
    const float colour[4] = {1, 0, 0, 1};
    // A setter is expected to answer 0 for a constant the program has and -1 for one it does not
    // take, as with u_TextureSize below.
    EXPECT_EQ(pProgram->SetUniform4fvArrayPointer("u_vfGlowColor", 1, colour), 0);
    pProgram->SetUniform1f("u_fGlowSize", 1.0f);
    pProgram->SetUniform1f("u_fGlowIntensity", 2.0f);
    pProgram->SetUniform1f("u_fGlowThreshold", 0.5f);
    EXPECT_EQ(pProgram->SetUniform1f("u_TextureSize", 16.0f), -1) << "the size comes from the texture";
    DrawFilter(pProgram, spSource);
    const SFrame frame = EndFrame();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (inBlock(x, y)) {
                EXPECT_TRUE(Near(frame.At(x, y), {255, 255, 255, 255}, 0)) << x << "," << y;
                continue;
            }
            // 9 x 9 taps from the texel centre: columns x - 4 ... x + 4, rows y - 4 ... y + 4 (truncated).
            int count = 0;
            // The row term y + 0.5 + n - 4.5 is y - 4 for n = 0 and y + 4 for n = 8. Taps beyond
            // the border need no case of their own: they miss the block just as transparent texels
            // do.
            for (int n = 0; n < 9; ++n) {
                for (int i = -4; i <= 4; ++i)
                    count += inBlock(static_cast<int>(x + 0.5f + i), static_cast<int>(y + 0.5f + n - 4.5f)) ? 1 : 0;
            }
            // The factor 2.0 is u_fGlowIntensity. At (5, 5) the taps take in the whole block, so
            // count is 16 and alpha is 510 * 16 / 81 = 100.7, rounded to 101. At (2, 2) only texel
            // (6, 6) is hit, which gives 6.
            const int alpha = std::min(255, static_cast<int>(std::lround(255.0 * 2.0 * count / 81.0)));
            EXPECT_TRUE(Near(frame.At(x, y), {255, 0, 0, alpha}, 1)) << x << "," << y;
        }
    }
}

// Dropped taps are not made up for by scaling the rest: x = 0 keeps 0.5 of its own white texel,
// 128. With its left taps clamped to the edge it would reach 0.5 + 0.25 + 0.125 = 0.875, about
// 223.
TEST_F(MetalShaderTest, BlurWeighsTapsAndLeavesOutThoseOutsideTheTexture)
{
    auto spSource = Texture(8, 2, [](int x, int) { return x == 4 || x == 0 ? Rgba{255, 255, 255, 255} : Rgba{}; });
    BeginFrame();
    IGPUProgram* pProgram = UseProgram("Zarnelo_BlurFilterShader");
    ASSERT_NE(pProgram, nullptr);
    // The first weight belongs to the centre tap, the next two to the taps one and two texels away
    // on both sides. The offsets are uv pairs, here 1/8 and 2/8 of a row of 8 texels with no
    // vertical part.
    const float weights[4] = {0.5f, 0.25f, 0.125f, 0};
    const float offsets[4] = {1.0f / 8, 0, 2.0f / 8, 0};
    pProgram->SetUniform4fvArrayPointer("u_weights", 1, weights);
    pProgram->SetUniform4fvArrayPointer("u_offsets", 1, offsets);
    DrawFilter(pProgram, spSource);
    const SFrame frame = EndFrame();
    // x = 0 has no left taps; x = 6 has no outer right tap and x = 7 no right taps at all.
    const int expected[8] = {128, 64, 64, 64, 128, 64, 32, 0};
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(Near(frame.At(x, 1), {expected[x], expected[x], expected[x], expected[x]}, 1)) << x;
}

TEST_F(MetalShaderTest, QuadGlowColoursByTheDistanceToTheNearestOpaqueTexel)
{
    auto spSource = Texture(16, 8, [](int x, int) { return x == 3 ? Rgba{255, 255, 255, 255} : Rgba{}; });
    BeginFrame();
    IGPUProgram* pProgram = UseProgram("Zarnelo_QuadGlowFilterShader");
    ASSERT_NE(pProgram, nullptr);
    // The colour's own alpha scales the falloff, so the glow is at most 0.5 * 255, rounded to 128.
    const float colour[4] = {0, 1, 0, 0.5f};
    pProgram->SetUniform4fvArrayPointer("u_vfGlowColor", 1, colour);
    pProgram->SetUniform1f("u_fGlowDistance", 4.0f);
    pProgram->SetUniform1f("u_fGlowSpreadDistance", 1.0f);
    pProgram->SetUniform1f("u_fGlowThreshold", 0.5f);
    DrawFilter(pProgram, spSource);
    const SFrame frame = EndFrame();
    // Full strength up to the spread distance of 1, then a smoothstep down to 0 at the glow
    // distance of 4. At d = 4 the curve is already 0, so the strict comparison causes no jump.
    auto alpha = [](double d) {
        if (d <= 1.0)
            return 1.0;
        if (d > 4.0)
            return 0.0;
        const double t = (4.0 - d) / 3.0;
        return t * t * (3.0 - 2.0 * t);
    };
    EXPECT_TRUE(Near(frame.At(3, 4), {255, 255, 255, 255}, 0)) << "opaque texels pass";
    for (int x : {0, 1, 2, 4, 5, 6, 7, 8, 12}) {
        // Searching left first, then right when nothing is found; no opaque texel in the column.
        const int distance = x > 3 ? x - 3 : 3 - x;
        // With the factor 0.5 this gives 128 at distance 1, 94 at distance 2, 33 at distance 3 and
        // 0 from 4 on. Green is expected at 255 even where alpha is 0, because the glow colour is
        // not multiplied by alpha.
        const int a = static_cast<int>(std::lround(255.0 * 0.5 * alpha(distance)));
        EXPECT_TRUE(Near(frame.At(x, 4), {0, 255, 0, a}, 1)) << x;
    }
}

TEST_F(MetalShaderTest, ClearsAreBoundedByTheViewport)
{
    BeginFrame();
    m_driver.EnableDepthTest(true);
    // Red leaves depth 0.5 everywhere, so the green quad at 0.7 must fail everywhere. Only the
    // partial clear that follows can let green through later.
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 64, 48, {1, 0, 0, 1}, {0, 0, 1, 1}, 0.5f}},
              SBlendFunc::DISABLE);
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 64, 48, {0, 1, 0, 1}, {0, 0, 1, 1}, 0.7f}},
              SBlendFunc::DISABLE);
    // The viewport is narrowed for the clear alone. It must be full again before the next quad,
    // whose coordinates are meant for the whole target.
    m_driver.SetViewPort(TRect<int>(0, 0, 32, 48), true);
    m_driver.ClearDepthBuffer(1.0f);
    m_driver.SetViewPort(TRect<int>(0, 0, 64, 48), true);
    m_driver.EnableDepthTest(true);
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 64, 48, {0, 1, 0, 1}, {0, 0, 1, 1}, 0.7f}},
              SBlendFunc::DISABLE);
    // Depth testing ends here so that the blue quad below is decided by the stencil value alone.
    m_driver.EnableDepthTest(false);

    m_driver.SetViewPort(TRect<int>(0, 0, 64, 24), true);
    m_driver.ClearStencilBuffer(3);
    m_driver.SetViewPort(TRect<int>(0, 0, 64, 48), true);
    m_driver.EnableStencilTest(true);
    m_driver.SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_EQUAL, 3, 0xFF);
    // The strip covers columns 48 to 63 at full height, inside the half that is still red. Rows 0
    // to 23 hold stencil 3 and turn blue; below them a failed test shows as red.
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{48, 0, 64, 48, {0, 0, 1, 1}}}, SBlendFunc::DISABLE);
    m_driver.EnableStencilTest(false);
    const SFrame frame = EndFrame();

    EXPECT_TRUE(Near(frame.At(10, 40), {0, 255, 0, 255}, 0)) << "depth cleared: the farther quad passes";
    EXPECT_TRUE(Near(frame.At(40, 40), {255, 0, 0, 255}, 0)) << "outside the cleared viewport it fails";
    EXPECT_TRUE(Near(frame.At(56, 10), {0, 0, 255, 255}, 0)) << "stencil 3 where it was cleared";
    EXPECT_TRUE(Near(frame.At(56, 40), {255, 0, 0, 255}, 0)) << "stencil 0 elsewhere";
    EXPECT_FALSE(m_driver.IsStencilTestEnabled());
}

TEST_F(MetalShaderTest, StencilMasksComeFromOneChannelTextures)
{
    auto spMask = Texture(4, 4, [](int x, int) { return x < 2 ? Rgba{255, 0, 0, 0} : Rgba{}; }, ECF_L8);
    BeginFrame();
    m_driver.SetStencilMask(255);
    m_driver.SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_ALWAYS, 1, 0xFF);
    // Mask 255 selects the state that replaces the stencil value wherever a fragment arrives, so
    // the mask's shape must come from the program dropping fragments. The left two of four texel
    // columns cover pixels 0 to 31.
    DrawQuads(LIBZARNELO_SHADER_NAME_STENCIL_RED, spMask, {{0, 0, 64, 48}});
    // This has to precede the tested quad: while the mask is 255 the write state stays in force
    // whatever the stencil test says, and the white quad would cover the whole target.
    m_driver.SetStencilMask(0);
    m_driver.EnableStencilTest(true);
    m_driver.SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_EQUAL, 1, 0xFF);
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 64, 48, {1, 1, 1, 1}}}, SBlendFunc::DISABLE);
    m_driver.EnableStencilTest(false);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(5, 5), {255, 255, 255, 255}, 0)) << "inside the mask";
    EXPECT_TRUE(Near(frame.At(50, 5), {0, 0, 0, 0}, 0)) << "outside it; the mask itself left no colour";
}

TEST_F(MetalShaderTest, BlackAndWhiteAndDiscardingSprites)
{
    auto spRed = Texture(2, 2, [](int x, int) { return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 0}; });
    BeginFrame();
    // An opaque green background makes a discarded fragment distinguishable from one that wrote a
    // transparent colour.
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 64, 48, {0, 1, 0, 1}}}, SBlendFunc::DISABLE);
    DrawQuads(LIBZARNELO_SHADER_NAME_BWIMAGE, spRed, {{0, 0, 8, 8}}, SBlendFunc::DISABLE);
    // Without blending the transparent half would overwrite the background, unless it is discarded.
    DrawQuads(LIBZARNELO_SHADER_NAME_SPRITE2D_DISCARD_TRANSPARENT, spRed, {{16, 0, 24, 8}}, SBlendFunc::DISABLE);
    const SFrame frame = EndFrame();
    // Red becomes 0.299 * 255 = 76 and blue 0.114 * 255 = 29, the usual luma weights. Each texel
    // column covers four pixels of the 8-pixel quad, so x = 1 reads red and x = 6 blue.
    EXPECT_TRUE(Near(frame.At(1, 1), {76, 76, 76, 255}, 1));
    EXPECT_TRUE(Near(frame.At(6, 1), {29, 29, 29, 0}, 1)) << "blue as grey; alpha is kept";
    EXPECT_TRUE(Near(frame.At(17, 1), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(22, 1), {0, 255, 0, 255}, 0)) << "discarded";
}

TEST_F(MetalShaderTest, MatrixProgramsPlaceVerticesByTheirConstants)
{
    BeginFrame();
    IGPUProgram* pProgram = UseProgram(LIBZARNELO_SHADER_NAME_COLOR_MVP);
    ASSERT_NE(pProgram, nullptr);
    // The left half of the target, moved right by the model matrix and shrunk vertically by the projection.
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::mat4 view(1.0f);
    const glm::mat4 projection = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.5f, 1.0f));
    // glm stores matrices by column, so they are passed without transposing. The quad spans x -1
    // to 0 and moves to 0 to 1, pixels 32 to 63; y is halved to -0.5 to 0.5, rows 12 to 35.
    pProgram->SetUniformMatrix4fPointer("ZRC_MMatrix", 1, false, glm::value_ptr(model));
    pProgram->SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, glm::value_ptr(view));
    pProgram->SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, glm::value_ptr(projection));
    const std::vector<SQuadVertex> quad = QuadVertices({0, 0, 32, 48, {1, 1, 0, 1}}, TSize<int>(64, 48));
    DrawVertices(pProgram, nullptr, quad.data(), static_cast<int>(quad.size() * sizeof(SQuadVertex)), 1);

    // The 1Tx_VP program reads packed 36-byte vertices; its projection moves the quad down.
    auto spWhite = Texture(1, 1, [](int, int) { return Rgba{255, 255, 255, 255}; });
    pProgram = UseProgram(LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_VP);
    ASSERT_NE(pProgram, nullptr);
    // The quad's y range of 0.5 to 1 becomes -1 to -0.5, the bottom rows 36 to 47, and its columns
    // stay 0 to 15. The white texel leaves the blue vertex colour as it is.
    const glm::mat4 down = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -1.5f, 0.0f));
    pProgram->SetUniformMatrix4fPointer("ZRC_VMatrix", 1, false, glm::value_ptr(view));
    pProgram->SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, glm::value_ptr(down));
    struct SPacked {
        float x, y, z, r, g, b, a, u, v;
    };
    const SPacked packed[4] = {{-1, 0.5f, 0, 0, 0, 1, 1, 0, 1},
                               {-0.5f, 0.5f, 0, 0, 0, 1, 1, 1, 1},
                               {-1, 1, 0, 0, 0, 1, 1, 0, 0},
                               {-0.5f, 1, 0, 0, 0, 1, 1, 1, 0}};
    DrawVertices(pProgram, spWhite, packed, sizeof(packed), 1);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(40, 24), {255, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(40, 4), {0, 0, 0, 0}, 0)) << "clipped by the projection's scale";
    EXPECT_TRUE(Near(frame.At(20, 24), {0, 0, 0, 0}, 0)) << "moved away by the model matrix";
    EXPECT_TRUE(Near(frame.At(4, 44), {0, 0, 255, 255}, 0)) << "the top-left eighth moved to the bottom";
}

TEST_F(MetalShaderTest, TheMeshProgramLightsFacesTurnedToTheLight)
{
    struct SMeshVertex {
        float position[3], normal[3], tangent[3], bitangent[3], colour[4], uv[2];
    };
    // Eighteen floats make 72 bytes; padding or another member would shift the attributes the
    // program reads.
    static_assert(sizeof(SMeshVertex) == 72);
    // The normal points along +z, towards the eye and the light, which both stand at z = 10.
    auto vertex = [](float x, float y) {
        return SMeshVertex{{x, y, 0.5f}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1, 1}, {0, 0}};
    };
    const SMeshVertex quad[4] = {vertex(-1, -1), vertex(1, -1), vertex(-1, 1), vertex(1, 1)};
    BeginFrame();
    IGPUProgram* pProgram = UseProgram(LIBZARNELO_SHADER_NAME_3D_TX__NORMAL_MVP);
    ASSERT_NE(pProgram, nullptr);
    const glm::mat4 identity(1.0f);
    for (const char* pszMatrix : {"ZRC_MMatrix", "ZRC_VMatrix", "ZRC_PMatrix", "ZRC_MMatrixInv"})
        pProgram->SetUniformMatrix4fPointer(pszMatrix, 1, false, glm::value_ptr(identity));
    const float eye[3] = {0, 0, 10};
    pProgram->SetUniform3fvArrayPointer("u_vsCameraPos", 1, eye);
    pProgram->SetUniform3fvArrayPointer("u_vsLightPos", 1, eye);
    // Eye and light coincide, so a highlight would be strongest in the middle of the quad; the
    // black specular material keeps it out of the expected sum.
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1}, diffuse[4] = {0.5f, 0.5f, 0.5f, 1}, none[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    pProgram->SetUniform4fvArrayPointer("u_MaterialAmbient", 1, ambient);
    pProgram->SetUniform4fvArrayPointer("u_MaterialDiffuse", 1, diffuse);
    pProgram->SetUniform4fvArrayPointer("u_MaterialSpecular", 1, none);
    pProgram->SetUniform4fvArrayPointer("u_LightAmbientColor", 1, white);
    pProgram->SetUniform4fvArrayPointer("u_LightDiffuseColor", 1, white);
    pProgram->SetUniform4fvArrayPointer("u_LightSpecularColor", 1, white);
    pProgram->SetUniform1i("u_idxDiffuseTexture", -1);
    pProgram->SetUniform1i("u_idxAmbientTexture", -1);
    DrawVertices(pProgram, nullptr, quad, sizeof(quad), 1);
    const SFrame frame = EndFrame();
    // Ambient 0.1 plus diffuse 0.5 with the light straight ahead.
    EXPECT_TRUE(Near(frame.At(32, 24), {153, 153, 153, 255}, 2));
    // Off-centre the light comes in at an angle: less diffuse light.
    EXPECT_LT(frame.At(0, 0)[0], frame.At(32, 24)[0]);
}

} // namespace

} // namespace libzarn::metaltest
