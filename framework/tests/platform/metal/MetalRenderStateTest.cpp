// The Metal driver's render state as it reaches the drawing: blend functions and the blending switch, colour write
// masks, depth and stencil tests with their reference, culling, viewport and scissor clamping, and textures with
// their samplers bound to slots of either stage; each checked in the pixels of a presented frame.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/SBlendFunc.h"
#include "framework/platform/metal/CMetalGPUProgram.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::metaltest {

namespace {

using F = SBlendFunc;
using Colour = std::array<float, 4>;

// The window's size in pixels. The table tests cut the width into columns, one for each case: ten
// of 6 pixels or eight of 8 still fit, but a further case beyond that would be drawn and sampled
// outside the window.
constexpr int W = 64;
constexpr int H = 48;

Rgba Bytes(const Colour& c)
{
    // Clamping comes before scaling because a blended sum can exceed 1, and the 8-bit target holds
    // no more than 1. Premultiplied blending of the colours below gives a red of 1.0 + 0.2 x (1 -
    // 0.4) = 1.12, which must be compared as 255.
    Rgba bytes;
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<int>(std::lround(std::clamp(c[static_cast<size_t>(i)], 0.0f, 1.0f) * 255.0f));
    return bytes;
}

std::string Describe(const TRect<int>& r)
{
    // The order is left, top, right, bottom, as in the table rows, so a failing case can be found
    // by its text.
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The tests set state on the driver, draw flat quads with it and read the result back from the
// presented frame. State such as the depth test or the cull mode stays in the driver after the
// frame ends, so the tests undo what they switch on before they finish.
class MetalRenderStateTest : public MetalDriverTest {
protected:
    // A flat quad in pixels of the window.
    void Fill(float x0, float y0, float x1, float y1, const Colour& colour, float z = 0.0f,
              const F& blend = F::DISABLE)
    {
        // The list sets the edges and the colour and leaves the other members at their defaults.
        // The depth is set by name because it is not the member that follows the colour.
        SQuad quad{x0, y0, x1, y1, colour};
        quad.z = z;
        DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {quad}, blend);
    }
    // The quad lies at depth 0 and replaces what is there, so with the depth test off it serves
    // both as a background and as a probe of which pixels drawing can reach.
    void FillAll(const Colour& colour) { Fill(0, 0, W, H, colour); }

    // Every pixel inside the rectangle has the colour and every other one is untouched (transparent black).
    static ::testing::AssertionResult Covers(const SFrame& frame, const TRect<int>& rect, const Rgba& colour)
    {
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // Left and top belong to the rectangle, right and bottom do not, so {8, 8, 24, 40}
                // covers the pixels 8 to 23 across and 8 to 39 down.
                const bool bInside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                const Rgba expected = bInside ? colour : Rgba{0, 0, 0, 0};
                // The comparison is exact, so it suits colours made of 0 and 1. It stops at the
                // first wrong pixel, since a misplaced rectangle would otherwise report up to 64 x
                // 48 = 3072 of them.
                if (frame.At(x, y) != expected)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") "
                                                         << ::testing::PrintToString(frame.At(x, y)) << ", expected "
                                                         << ::testing::PrintToString(expected);
            }
        }
        return ::testing::AssertionSuccess();
    }

    // A texture of 2 x 1 texels, in RGBA bytes.
    std::shared_ptr<ITexture> TwoTexels(const Rgba& left, const Rgba& right, bool bSmoothing, bool bRepeat)
    {
        std::vector<uint8_t> bytes;
        for (const Rgba& texel : {left, right})
            for (int v : texel)
                bytes.push_back(static_cast<uint8_t>(v));
        // The texture is made by the shared driver and drawn by the window's driver. Smoothing and
        // repeating are given here, at creation, and the sampler used for drawing follows from
        // them.
        auto spTexture = m_shared.AddTexture(bytes.data(), 2, 1, ECF_A8R8G8B8, bSmoothing, bRepeat, false, false);
        EXPECT_TRUE(spTexture);
        return spTexture;
    }

    std::unique_ptr<CMetalGPUProgram> Program(const std::string& strVertex, const char* pszFragment)
    {
        // The stride of 40 has to be stated: without it the layout would be packed to 36 bytes and
        // would no longer step through the 40-byte vertices correctly.
        static const char* const SPRITE_INPUT =
            R"({"vs_input": [[5, 0, 0], [6, 12, 0], [4, 28, 0]], "vs_input_strides": [40]})";
        IGPUProgram* pProgram = m_driver.CreateGPUProgramWithByteArrays(
            reinterpret_cast<const unsigned char*>(strVertex.c_str()), static_cast<int>(strVertex.size()),
            reinterpret_cast<const unsigned char*>(pszFragment), static_cast<int>(std::strlen(pszFragment)),
            SPRITE_INPUT, false);
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and the caller still has to check the pointer before using it.
        EXPECT_TRUE(pProgram) << strVertex << " " << pszFragment;
        return std::unique_ptr<CMetalGPUProgram>(static_cast<CMetalGPUProgram*>(pProgram));
    }
};

// ---- blending and write masks ----------------------------------------------------------------------------------

// The classic fixed-function factor of a number for one channel (3 is alpha); unknown numbers act as source alpha.
float Factor(uint32_t number, const Colour& s, const Colour& d, size_t c)
{
    switch (number) {
    case F::FACTOR_ZERO:
        return 0;
    case F::FACTOR_ONE:
        return 1;
    // For the alpha channel c is 3, so the colour factors turn into the matching alpha there
    // without a case of their own.
    case F::FACTOR_SRC_COLOR:
        return s[c];
    case F::FACTOR_ONE_MINUS_SRC_COLOR:
        return 1 - s[c];
    case F::FACTOR_ONE_MINUS_SRC_ALPHA:
        return 1 - s[3];
    case F::FACTOR_DST_ALPHA:
        return d[3];
    case F::FACTOR_ONE_MINUS_DST_ALPHA:
        return 1 - d[3];
    case F::FACTOR_DST_COLOR:
        return d[c];
    case F::FACTOR_ONE_MINUS_DST_COLOR:
        return 1 - d[c];
    // Source alpha has no case of its own: FACTOR_SRC_ALPHA arrives here together with the numbers
    // that are not in the list.
    default:
        return s[3];
    }
}

Colour Blend(const F& f, const Colour& s, const Colour& d)
{
    // Each channel is source x source factor + destination x destination factor, with the alpha
    // factors for the fourth channel. For non-premultiplied blending red is 1.0 x 0.4 + 0.2 x 0.6
    // = 0.52, or 133 in bytes. The sum is not clamped here; Bytes does that.
    Colour out;
    for (size_t c = 0; c < 4; ++c) {
        const uint32_t src = c < 3 ? f.m_uSrcColor : f.m_uSrcAlpha;
        const uint32_t dst = c < 3 ? f.m_uDstColor : f.m_uDstAlpha;
        out[c] = s[c] * Factor(src, s, d, c) + d[c] * Factor(dst, s, d, c);
    }
    return out;
}

// All values are multiples of 0.2, which are whole numbers in bytes (0.2 is 51), so both colours
// are stored without rounding and can be compared exactly when nothing is blended. Source and
// destination differ in every channel, and neither alpha is 0 or 1, so a mixed-up factor shows.
const Colour DESTINATION = {0.2f, 0.4f, 0.6f, 0.8f};
const Colour SOURCE = {1.0f, 0.6f, 0.2f, 0.4f};

TEST_F(MetalRenderStateTest, BlendFunctionsCombineSourceAndDestinationByTheirFactors)
{
    const F table[] = {
        F::DISABLE,
        F::ALPHA_PREMULTIPLIED,
        F::ALPHA_NON_PREMULTIPLIED,
        F::ADDITIVE,
        {F::FACTOR_DST_COLOR, F::FACTOR_ZERO},
        {F::FACTOR_ONE_MINUS_DST_COLOR, F::FACTOR_SRC_COLOR},
        {F::FACTOR_ONE_MINUS_SRC_COLOR, F::FACTOR_ONE_MINUS_DST_ALPHA},
        {F::FACTOR_DST_ALPHA, F::FACTOR_ONE_MINUS_DST_COLOR},
        // Colour and alpha factors apart.
        {F::FACTOR_SRC_ALPHA, F::FACTOR_ONE_MINUS_SRC_ALPHA, F::FACTOR_ZERO, F::FACTOR_ONE},
        // Numbers outside the table act as source alpha.
        {0x999, F::FACTOR_ZERO, 2, F::FACTOR_ONE},
    };
    // The destination must be drawn first and without blending, since the columns that follow
    // combine with what is already in the target.
    BeginFrame();
    FillAll(DESTINATION);
    for (size_t i = 0; i < std::size(table); ++i)
        Fill(static_cast<float>(i) * 6, 0, static_cast<float>(i) * 6 + 6, H, SOURCE, 0, table[i]);
    const SFrame frame = EndFrame();
    for (size_t i = 0; i < std::size(table); ++i) {
        // The sample is taken at the middle of the 6-pixel column, away from its neighbours. The
        // tolerance of 2 allows for rounding in the blended result.
        EXPECT_TRUE(Near(frame.At(static_cast<int>(i) * 6 + 3, 20), Bytes(Blend(table[i], SOURCE, DESTINATION)), 2))
            << "case " << i;
    }
}

TEST_F(MetalRenderStateTest, WithBlendingOffTheSourceReplacesAndFunctionsWaitForBlendingOn)
{
    BeginFrame();
    FillAll(DESTINATION);
    // With blending off the functions passed to the draws are still recorded, but both columns
    // must show the plain source.
    m_driver.EnableBlending(false);
    Fill(0, 0, 16, H, SOURCE, 0, F::ALPHA_NON_PREMULTIPLIED);
    Fill(16, 0, 32, H, SOURCE, 0, F::ADDITIVE);
    // The additive function was already the latest one recorded, so switching blending on has to
    // bring it into effect even though the next draw asks for the same function again. Red then
    // becomes 1.0 x 0.4 + 0.2 = 0.6, or 153.
    m_driver.EnableBlending(true);
    // The additive function recorded while blending was off applies now.
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{32, 0, 48, H, SOURCE}}, F::ADDITIVE);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(8, 20), Bytes(SOURCE), 0));
    EXPECT_TRUE(Near(frame.At(24, 20), Bytes(SOURCE), 0));
    EXPECT_TRUE(Near(frame.At(40, 20), Bytes(Blend(F::ADDITIVE, SOURCE, DESTINATION)), 2));
    // The last quarter gets no second quad and shows that the background itself is intact.
    EXPECT_TRUE(Near(frame.At(56, 20), Bytes(DESTINATION), 0));
}

TEST_F(MetalRenderStateTest, WriteMasksKeepTheChannelsTheyLeaveOut)
{
    // Combining two masks with | gives an integer, which has to be turned back into the
    // enumeration.
    const eColorWriteMask table[] = {
        COLOR_WRITE_MASK_RED,  COLOR_WRITE_MASK_GREEN, COLOR_WRITE_MASK_BLUE,
        COLOR_WRITE_MASK_ALPHA, COLOR_WRITE_MASK_NONE, eColorWriteMask(COLOR_WRITE_MASK_RED | COLOR_WRITE_MASK_ALPHA),
        COLOR_WRITE_MASK_ALL,
    };
    BeginFrame();
    FillAll(DESTINATION);
    for (size_t i = 0; i < std::size(table); ++i) {
        m_driver.SetColorWriteMask(table[i]);
        Fill(static_cast<float>(i) * 8, 0, static_cast<float>(i) * 8 + 8, H, SOURCE);
    }
    // The mask stays set until it is changed, so the full one is put back after the loop.
    m_driver.SetColorWriteMask(COLOR_WRITE_MASK_ALL);
    const SFrame frame = EndFrame();
    // Channel bits: red 8, green 4, blue 2, alpha 1.
    const unsigned int bits[4] = {8, 4, 2, 1};
    for (size_t i = 0; i < std::size(table); ++i) {
        Colour expected;
        // A channel whose bit is set takes the source, the others keep the destination. Red and
        // alpha together are 8 + 1 = 9 and give (255, 102, 153, 102).
        for (size_t c = 0; c < 4; ++c)
            expected[c] = (table[i] & bits[c]) ? SOURCE[c] : DESTINATION[c];
        EXPECT_TRUE(Near(frame.At(static_cast<int>(i) * 8 + 4, 20), Bytes(expected), 0)) << "mask " << table[i];
    }
}

// ---- depth and stencil -----------------------------------------------------------------------------------------

const Colour RED = {1, 0, 0, 1};
// The plain colours consist of 0 and 1 only and have exact byte values, which is why the tests
// using them allow no tolerance.
const Colour GREEN = {0, 1, 0, 1};
const Colour BLUE = {0, 0, 1, 1};
const Colour WHITE = {1, 1, 1, 1};
const Colour YELLOW = {1, 1, 0, 1};

TEST_F(MetalRenderStateTest, TheDepthTestPassesNearerOrEqualAndOnlyItWritesDepth)
{
    BeginFrame();
    // Without the test nothing is compared and no depth is written.
    Fill(0, 0, 16, H, RED, 0.2f);
    // From here on drawing compares and writes depth. Green at 0.5 goes into all four columns; had
    // the red quad in the first one stored its 0.2, green would fail there.
    m_driver.EnableDepthTest(true);
    for (float x : {0.0f, 16.0f, 32.0f, 48.0f})
        Fill(x, 0, x + 16, H, GREEN, 0.5f);
    Fill(16, 0, 32, H, BLUE, 0.7f);
    Fill(32, 0, 48, H, WHITE, 0.5f);
    // The last column holds a depth of 0.5, so red at 0.9 can appear there only if the comparison
    // has really stopped.
    m_driver.EnableDepthTest(false);
    Fill(48, 0, 64, H, RED, 0.9f);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(8, 20), Bytes(GREEN), 0)) << "the untested quad left the depth cleared";
    EXPECT_TRUE(Near(frame.At(24, 20), Bytes(GREEN), 0)) << "farther fails";
    EXPECT_TRUE(Near(frame.At(40, 20), Bytes(WHITE), 0)) << "equal passes";
    EXPECT_TRUE(Near(frame.At(56, 20), Bytes(RED), 0)) << "no test once disabled";
}

TEST_F(MetalRenderStateTest, ADepthTestEnabledOnARenderTargetReachesTheNextMainPass)
{
    auto spTarget = m_driver.AddRenderTargetTexture(TSize<int>(8, 8), ECF_A8R8G8B8, false, false, false);
    ASSERT_TRUE(spTarget);
    BeginFrame();
    ASSERT_TRUE(m_driver.SetRenderTarget(spTarget, false, false, SColor()));
    // The test is switched on while the small target is being drawn to. Going back to the window
    // starts a new pass, which must take over the setting although nothing sets it again.
    m_driver.EnableDepthTest(true);
    EXPECT_TRUE(m_driver.IsDepthTestEnabled());
    ASSERT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor()));
    Fill(0, 0, W, H, RED, 0.5f);
    // Blue is drawn last but lies farther away, so it would cover the red if the depth test had
    // been lost with the switch.
    Fill(0, 0, W, H, BLUE, 0.7f);
    m_driver.EnableDepthTest(false);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(30, 20), Bytes(RED), 0));
}

TEST_F(MetalRenderStateTest, TheStencilTestComparesWithTheLatestReferenceAlsoWithDepth)
{
    BeginFrame();
    // The viewport limits what the stencil clear reaches. The left half gets the value 2 and the
    // right half keeps 0, which gives the two regions the rest of the test tells apart.
    m_driver.SetViewPort(TRect<int>(0, 0, 32, H), true);
    m_driver.ClearStencilBuffer(2);
    m_driver.SetViewPort(TRect<int>(0, 0, W, H), true);
    m_driver.EnableStencilTest(true);
    m_driver.SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_EQUAL, 2, 0xFF);
    FillAll(GREEN);
    // A new reference applies to the very next draw.
    m_driver.SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_EQUAL, 0, 0xFF);
    FillAll(YELLOW);
    // Depth and stencil together: the stencil selects, then the depth decides.
    m_driver.EnableDepthTest(true);
    m_driver.SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_EQUAL, 2, 0xFF);
    // Only the left half holds stencil 2, so blue and red are confined to its upper part. The
    // earlier full-window quads were drawn without the depth test and left no depth behind, so
    // blue passes at 0.5 and red at 0.7 then fails.
    Fill(0, 0, W, 24, BLUE, 0.5f);
    Fill(0, 0, W, 24, RED, 0.7f);
    m_driver.EnableDepthTest(false);
    m_driver.EnableStencilTest(false);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(10, 10), Bytes(BLUE), 0));
    EXPECT_TRUE(Near(frame.At(10, 40), Bytes(GREEN), 0));
    EXPECT_TRUE(Near(frame.At(50, 10), Bytes(YELLOW), 0));
    EXPECT_TRUE(Near(frame.At(50, 40), Bytes(YELLOW), 0));
}

TEST_F(MetalRenderStateTest, ClearingTheStencilKeepsTheRecordedReference)
{
    BeginFrame();
    m_driver.EnableStencilTest(true);
    m_driver.SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_EQUAL, 0, 0xFF);
    m_driver.SetViewPort(TRect<int>(32, 0, W, H), true);
    // The clear writes 7 into the right half and has to use a reference of its own to do so. The
    // recorded reference 0 must be back in force for the next tested draw.
    m_driver.ClearStencilBuffer(7);
    m_driver.SetViewPort(TRect<int>(0, 0, W, H), true);
    // The clear's depth-stencil state stays until the next stencil change, as the drawing code makes here.
    m_driver.EnableStencilTest(true);
    // With reference 0 the left half passes. Had the 7 of the clear remained, the right half would
    // be green instead, so the two samples separate the cases.
    FillAll(GREEN);
    m_driver.EnableStencilTest(false);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(10, 20), Bytes(GREEN), 0)) << "stencil 0 matches the reference 0";
    EXPECT_TRUE(Near(frame.At(50, 20), {0, 0, 0, 0}, 0)) << "the clear's value did not stay the reference";
}

TEST_F(MetalRenderStateTest, TheStencilReferenceHoldsAcrossARenderTargetPass)
{
    auto spTarget = m_driver.AddRenderTargetTexture(TSize<int>(8, 8), ECF_A8R8G8B8, false, false, false);
    ASSERT_TRUE(spTarget);
    BeginFrame();
    m_driver.SetViewPort(TRect<int>(0, 0, 32, H), true);
    // The left half is marked with 3 and the rest stays 0, as a mask for the drawing after the
    // switch.
    m_driver.ClearStencilBuffer(3);
    m_driver.SetViewPort(TRect<int>(0, 0, W, H), true);
    m_driver.EnableStencilTest(true);
    m_driver.SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_EQUAL, 3, 0xFF);
    // A filter's pass: drawing moves to a target and back to a new main encoder.
    ASSERT_TRUE(m_driver.SetRenderTarget(spTarget, false, false, SColor()));
    ASSERT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor()));
    // Two things have to survive the change of encoder: the stencil values in the window and the
    // reference 3. A reference that fell back to 0 would turn the right half green and leave the
    // left half empty.
    FillAll(GREEN);
    m_driver.EnableStencilTest(false);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(10, 20), Bytes(GREEN), 0)) << "the mask still passes";
    EXPECT_TRUE(Near(frame.At(50, 20), {0, 0, 0, 0}, 0)) << "and still stops";
}

// ---- culling ---------------------------------------------------------------------------------------------------

TEST_F(MetalRenderStateTest, CullModesHideTheFacesTheyName)
{
    // The framework's quads face the viewer when counter-clockwise is front.
    struct SCase {
        // Kept as an int so that the table can also hold plain numbers such as 7, which
        // GetCullMode must hand back unchanged.
        int mode;
        bool ccw;
        bool visible;
    };
    // Changing which winding is front swaps the sides: with ccw false the framework's quads become
    // back faces, so BACK hides them and FRONT shows them. NONE shows them either way.
    const SCase table[] = {
        {IVideoDriver::CULL_MODE_BACK, true, true},   {IVideoDriver::CULL_MODE_BACK, false, false},
        {IVideoDriver::CULL_MODE_FRONT, true, false}, {IVideoDriver::CULL_MODE_FRONT, false, true},
        {IVideoDriver::CULL_MODE_NONE, true, true},   {IVideoDriver::CULL_MODE_NONE, false, true},
        {1, false, true},                             {7, true, true},
    };
    BeginFrame();
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto mode = static_cast<IVideoDriver::eCullMode>(table[i].mode);
        m_driver.SetCullMode(mode, table[i].ccw);
        EXPECT_EQ(m_driver.GetCullMode(), mode);
        EXPECT_EQ(m_driver.GetFrontCounterClockwise(), table[i].ccw);
        Fill(static_cast<float>(i) * 8, 0, static_cast<float>(i) * 8 + 8, H, GREEN);
    }
    // Back faces culled with counter-clockwise as front is the setting under which the framework's
    // quads are visible, so it is put back after the table.
    m_driver.SetCullMode(IVideoDriver::CULL_MODE_BACK, true);
    const SFrame frame = EndFrame();
    for (size_t i = 0; i < std::size(table); ++i) {
        EXPECT_TRUE(Near(frame.At(static_cast<int>(i) * 8 + 4, 20), table[i].visible ? Bytes(GREEN) : Rgba{0, 0, 0, 0},
                         0))
            << "mode " << table[i].mode << (table[i].ccw ? " ccw" : " cw");
    }
}

TEST_F(MetalRenderStateTest, RenderStateSurvivesFramesAndNewMainPasses)
{
    // The first frame draws nothing and only records culling and depth testing. The second frame
    // never sets them before its first draws, so whatever they do there was carried over.
    auto spTarget = m_driver.AddRenderTargetTexture(TSize<int>(8, 8), ECF_A8R8G8B8, false, false, false);
    ASSERT_TRUE(spTarget);
    BeginFrame();
    m_driver.SetCullMode(IVideoDriver::CULL_MODE_FRONT, true);
    m_driver.EnableDepthTest(true);
    EndFrame();

    // The next frame's encoder, and the one after a render target, get culling and depth testing again.
    BeginFrame();
    // The left half checks the encoder that the new frame starts with, and the quad on the right
    // the one created after the render target. Both quads face the viewer and must vanish while
    // front faces are culled.
    Fill(0, 0, 32, H, GREEN, 0.5f);
    ASSERT_TRUE(m_driver.SetRenderTarget(spTarget, false, false, SColor()));
    ASSERT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor()));
    Fill(32, 0, W, H, GREEN, 0.5f);
    m_driver.SetCullMode(IVideoDriver::CULL_MODE_BACK, true);
    // Had the green quads not been culled, their depth would hold the red back.
    Fill(0, 0, W, H, RED, 0.7f);
    // Blue is drawn after red but farther away, so red remains only where the depth test is active
    // as well.
    Fill(0, 0, W, H, BLUE, 0.8f);
    m_driver.EnableDepthTest(false);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(10, 20), Bytes(RED), 0)) << "culled green, then depth-tested red over blue";
    EXPECT_TRUE(Near(frame.At(50, 20), Bytes(RED), 0));
}

// ---- viewport and scissor --------------------------------------------------------------------------------------

TEST_F(MetalRenderStateTest, ViewportsAreClampedIntoTheTargetOrIgnoredWhenEmpty)
{
    // The rectangle recorded and the pixels covered are kept apart because they differ when a
    // viewport that is not clamped reaches outside the target.
    struct SCase {
        TRect<int> rect;
        bool clamp;
        TRect<int> recorded;
        TRect<int> covered;
    };
    const TRect<int> whole(0, 0, W, H);
    // Clamping cuts the rectangle at the window's edges and does not move it: {-10, -6, 20, 20}
    // becomes {0, 0, 20, 20}. In the last row the rectangle is recorded as given, and of its 64
    // columns the 16 left of the window are lost, which leaves 0 to 48.
    const SCase table[] = {
        {{8, 8, 24, 40}, true, {8, 8, 24, 40}, {8, 8, 24, 40}},
        {{-10, -6, 20, 20}, true, {0, 0, 20, 20}, {0, 0, 20, 20}},
        {{50, 40, 100, 100}, true, {50, 40, W, H}, {50, 40, W, H}},
        // Wholly outside, or empty: nothing changes.
        {{100, 100, 200, 200}, true, whole, whole},
        {{10, 0, 10, H}, true, whole, whole},
        {{10, 30, 40, 20}, false, whole, whole},
        // Without clamping the viewport may reach outside the target.
        {{-16, 0, 48, H}, false, {-16, 0, 48, H}, {0, 0, 48, H}},
    };
    for (const SCase& c : table) {
        SCOPED_TRACE(Describe(c.rect));
        // The rows that expect no change follow one that set a small viewport, yet they expect the
        // whole window. They therefore also need the viewport to start afresh with the frame.
        BeginFrame();
        m_driver.SetViewPort(c.rect, c.clamp);
        EXPECT_EQ(m_driver.GetViewPort(), c.recorded);
        // A quad over all of clip space fills the viewport.
        FillAll(GREEN);
        EXPECT_TRUE(Covers(EndFrame(), c.covered, Bytes(GREEN)));
    }
}

TEST_F(MetalRenderStateTest, ScissorRectanglesAreClampedAndUnusableOnesOpenTheWholeTarget)
{
    // A row without a rectangle stands for a null pointer, which is different from passing an
    // empty rectangle even though both open the whole window.
    struct SCase {
        std::optional<TRect<int>> rect;
        TRect<int> covered;
    };
    const TRect<int> whole(0, 0, W, H);
    // Rectangles are cut at the window's edges as viewports are, but one with nothing left,
    // through zero width, zero height or lying outside, does not keep the setting before it: it
    // opens the whole window.
    const SCase table[] = {
        {std::nullopt, whole},
        {TRect<int>(8, 8, 24, 40), {8, 8, 24, 40}},
        {TRect<int>(-5, -5, 10, 10), {0, 0, 10, 10}},
        {TRect<int>(50, 40, 100, 100), {50, 40, W, H}},
        {TRect<int>(10, 0, 10, H), whole},
        {TRect<int>(20, 30, 40, 30), whole},
        {TRect<int>(70, 0, 80, 10), whole},
        {TRect<int>(10, -20, 30, -5), whole},
    };
    for (const SCase& c : table) {
        SCOPED_TRACE(c.rect ? Describe(*c.rect) : "null");
        BeginFrame();
        // A small scissor first, so that each case must open or set it.
        const TRect<int> corner(0, 0, 2, 2);
        m_driver.SetScissorRectangle(&corner);
        // The address points into the table row, which outlives the call.
        m_driver.SetScissorRectangle(c.rect ? &*c.rect : nullptr);
        FillAll(GREEN);
        EXPECT_TRUE(Covers(EndFrame(), c.covered, Bytes(GREEN)));
    }
}

// ---- textures and samplers -------------------------------------------------------------------------------------

TEST_F(MetalRenderStateTest, TexturesBringTheirSamplersFiltersAndAddressing)
{
    const Rgba red{255, 0, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    struct SCase {
        bool smoothing;
        bool repeat;
        Rgba at40; // u = 1.25
        Rgba at56; // u = 1.75
    };
    // u runs from 0 to 2 over 64 pixels, so x 40 lies near 1.25 and x 56 near 1.75. Clamped, both
    // stay on the last texel, blue. Repeated, they wrap to 0.25 and 0.75, which are red and blue.
    // Smoothing is off so that the samples are pure texel colours.
    const SCase table[] = {{false, false, blue, blue}, {false, true, red, blue}};
    for (const SCase& c : table) {
        SCOPED_TRACE(c.repeat ? "repeat" : "clamp");
        auto spTexture = TwoTexels(red, blue, c.smoothing, c.repeat);
        BeginFrame();
        DrawQuads(LIBZARNELO_SHADER_NAME_SPRITE2D, spTexture, {{0, 0, W, H, {1, 1, 1, 1}, {0, 0, 2, 1}}}, F::DISABLE);
        const SFrame frame = EndFrame();
        EXPECT_TRUE(Near(frame.At(8, 20), red, 0));
        EXPECT_TRUE(Near(frame.At(24, 20), blue, 0));
        EXPECT_TRUE(Near(frame.At(40, 20), c.at40, 0));
        EXPECT_TRUE(Near(frame.At(56, 20), c.at56, 0));
    }

    // Nearest keeps texels apart, linear mixes them between the texel centres.
    for (bool bSmoothing : {false, true}) {
        auto spTexture = TwoTexels(red, blue, bSmoothing, false);
        BeginFrame();
        DrawQuads(LIBZARNELO_SHADER_NAME_SPRITE2D, spTexture, {{0, 0, W, H}}, F::DISABLE);
        // The pixel centre 32.5 of 64 lies just right of the border between the texels. Nearest
        // filtering therefore picks blue, while linear filtering mixes about half of each, far
        // above the limit of 60 in both channels.
        const Rgba middle = EndFrame().At(32, 20);
        if (bSmoothing) {
            EXPECT_GT(middle[0], 60);
            EXPECT_GT(middle[2], 60);
        } else {
            EXPECT_TRUE(Near(middle, blue, 0));
        }
    }
}

TEST_F(MetalRenderStateTest, TexturesAndSamplersGoToTheirSlotsInEitherStage)
{
    const Rgba red{255, 0, 0, 255};
    const Rgba green{0, 255, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    // Slot 0 is red all over and clamped, slot 1 is green and blue and repeated. Red in the result
    // would mean the wrong texture, and blue at u = 1.25 the wrong sampler.
    auto spSlot0 = TwoTexels(red, red, false, false);
    auto spSlot1 = TwoTexels(green, blue, false, true);
    auto upFragment = Program(LayoutVertex(15), SLOT1_SAMPLING_FRAGMENT);
    auto upVertex = Program(SLOT1_SAMPLING_VERTEX, COLOUR_FRAGMENT);
    ASSERT_TRUE(upFragment && upVertex);
    // u runs 0 to 2, so that only the slot's repeating sampler brings green back at u = 1.25.
    const std::vector<SQuadVertex> quad = QuadVertices({0, 0, W, H, {1, 1, 1, 1}, {0, 0, 2, 1}}, TSize<int>(W, H));
    // The length is in bytes, not in vertices.
    const int length = static_cast<int>(quad.size() * sizeof(SQuadVertex));

    for (CMetalGPUProgram* pProgram : {upFragment.get(), upVertex.get()}) {
        SCOPED_TRACE(pProgram == upVertex.get() ? "vertex stage" : "fragment stage");
        BeginFrame();
        pProgram->Use();
        // The binding comes after Use because it has no effect while no program is in use. The
        // texture for slot 0 is passed along with the draw below.
        EXPECT_TRUE(m_driver.SetActiveTexture(spSlot1.get(), 1));
        DrawVertices(pProgram, spSlot0, quad.data(), length, 1);
        const SFrame frame = EndFrame();
        EXPECT_TRUE(Near(frame.At(8, 20), green, 0));
        EXPECT_TRUE(Near(frame.At(40, 20), green, 0));
        // A vertex function runs only at the corners, where u is 0 or 2. Both wrap to green, so
        // the whole quad is green and the blue texel can be expected of the fragment stage alone.
        if (pProgram == upFragment.get()) {
            EXPECT_TRUE(Near(frame.At(24, 20), blue, 0));
        }

        // Slot 0 alone leaves slot 1 empty.
        BeginFrame();
        // The new frame starts without the texture bound to slot 1 in the frame before, and the
        // program is put in use again before drawing. The sample is then transparent black, not a
        // colour left over from the earlier binding.
        pProgram->Use();
        DrawVertices(pProgram, spSlot0, quad.data(), length, 1);
        EXPECT_TRUE(Near(EndFrame().At(8, 20), {0, 0, 0, 0}, 0));
    }
}

TEST_F(MetalRenderStateTest, BindingATextureNeedsATextureAnEncoderAndAProgram)
{
    auto spTexture = TwoTexels({255, 0, 0, 255}, {255, 0, 0, 255}, false, false);
    // The cast picks the overload that takes a texture. A missing texture is the one case here
    // that returns false; a missing encoder or program makes the call do nothing and still return
    // true.
    EXPECT_FALSE(m_driver.SetActiveTexture(static_cast<ITexture*>(nullptr), 0));
    EXPECT_TRUE(m_driver.SetActiveTexture(spTexture.get(), 0)) << "no encoder: nothing happens";
    BeginFrame();
    EXPECT_TRUE(m_driver.SetActiveTexture(spTexture.get(), 0)) << "no program: nothing happens";
    // The overload for an untyped pointer treats null differently from the one above and reports
    // success.
    EXPECT_TRUE(m_driver.SetActiveTexture(static_cast<void*>(nullptr), 0));
    EndFrame();
}

} // namespace

} // namespace libzarn::metaltest
