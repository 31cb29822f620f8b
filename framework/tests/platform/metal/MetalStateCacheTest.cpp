// The Metal driver's process-wide state caches: the pipeline key's order and the descriptor it makes, the
// depth-stencil and sampler states by key, pipelines by program, blending, formats and write mask, all shared by
// every driver instance, and the caches filled and read by several render threads at once (run under
// ThreadSanitizer).

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/render/GPUProgramNames.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/SBlendFunc.h"
#include "framework/platform/metal/CMetalGPUProgram.h"
#include "framework/platform/metal/SRenderPipelineStateKey.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::metaltest {

namespace {

namespace sg = standin::gpu;
using F = SBlendFunc;

// ---- the pipeline key ------------------------------------------------------------------------------------------

// The key's fields in the order they are compared, each with three increasing values; a key is made from one level
// (0, 1, 2) per field. Blending has only two values, so it never takes level 2.
constexpr int KEY_FIELDS = 10;
// KeyFromLevels turns both level 1 and level 2 into true for this field, so two different level
// arrays would give equal keys and the comparison with the arrays would no longer hold.
constexpr int BLENDING_FIELD = KEY_FIELDS - 1;
using KeyLevels = std::array<int, KEY_FIELDS>;

// Each table must rise in the order in which the key compares that field, since the test sets the
// key's order against that of the level arrays. All levels at 1 give program 101, four times
// FACTOR_ONE, reserved 0, RGBA8Unorm, Depth32Float, write mask 8 and blending on.
SRenderPipelineStateKey KeyFromLevels(const KeyLevels& l)
{
    static const uint32_t factors[3] = {F::FACTOR_ZERO, F::FACTOR_ONE, F::FACTOR_SRC_COLOR};
    static const sg::PixelFormat colours[3] = {sg::PixelFormat::R8Unorm, sg::PixelFormat::RGBA8Unorm,
                                               sg::PixelFormat::BGRA8Unorm};
    static const sg::PixelFormat depths[3] = {sg::PixelFormat::Invalid, sg::PixelFormat::Depth32Float,
                                              sg::PixelFormat::Depth32Float_Stencil8};
    static const uint64_t masks[3] = {0, 8, 15};
    SRenderPipelineStateKey key;
    key.m_llProgramId = 100 + l[0];
    key.m_uSrcColor = factors[l[1]];
    key.m_uDstColor = factors[l[2]];
    key.m_uSrcAlpha = factors[l[3]];
    key.m_uDstAlpha = factors[l[4]];
    // The levels become -1, 0 and 1, so the reserved field must take part in the order as a signed
    // number.
    key.m_nReserved = l[5] - 1;
    key.m_eColorFormat = colours[l[6]];
    key.m_eDepthStencilFormat = depths[l[7]];
    key.m_ullWriteMask = masks[l[8]];
    key.m_bBlendingEnabled = l[BLENDING_FIELD] != 0;
    return key;
}

TEST(MetalPipelineStateKey, OrdersFieldByFieldWithTheBlendingFlagLast)
{
    // Every key with one or two fields moved off the middle level; the key must order exactly as the levels do.
    std::vector<KeyLevels> levels;
    // Starting from the middle leaves room to move a field both down and up, so each of the first
    // nine fields is seen smaller and larger than its neighbour's value.
    KeyLevels middle;
    middle.fill(1);
    levels.push_back(middle);
    for (int i = 0; i < KEY_FIELDS; ++i) {
        for (int a : {0, 2}) {
            if (i == BLENDING_FIELD && a == 2)
                continue;
            KeyLevels one = middle;
            one[i] = a;
            levels.push_back(one);
            // Starting at i + 1 makes each pair of fields once. With the middle key and the 19
            // single changes there are 162 pairs, 182 keys in all, and some 33,000 comparisons.
            for (int j = i + 1; j < KEY_FIELDS; ++j) {
                for (int b : {0, 2}) {
                    if (j == BLENDING_FIELD && b == 2)
                        continue;
                    // Pairs that move in opposite directions show which field decides: with
                    // program level 0 and colour format level 2, the key must still sort before
                    // the middle one because the program is compared first.
                    KeyLevels two = one;
                    two[j] = b;
                    levels.push_back(two);
                }
            }
        }
    }
    for (const KeyLevels& a : levels) {
        for (const KeyLevels& b : levels) {
            // std::array compares lexicographically, which is the order wanted of the key. A key
            // is also compared with itself, where both sides must be false, as a strict ordering
            // requires.
            ASSERT_EQ(KeyFromLevels(a) < KeyFromLevels(b), a < b)
                << ::testing::PrintToString(a) << " against " << ::testing::PrintToString(b);
        }
    }
}

TEST(MetalPipelineStateKey, PreBuildsTheDescriptorPartItDetermines)
{
    SRenderPipelineStateKey key;
    key.m_llProgramId = 7;
    key.m_bBlendingEnabled = true;
    key.m_eColorFormat = sg::PixelFormat::RGBA8Unorm;
    key.m_eDepthStencilFormat = sg::PixelFormat::Depth32Float_Stencil8;
    // In Metal's write mask, red is bit 8 and alpha is bit 1, so this key must give Red | Alpha.
    key.m_ullWriteMask = 8 | 1;
    const sg::RenderPipelineDescriptor desc = key.PreBuildDescriptor();
    EXPECT_EQ(desc.sampleCount, 1);
    EXPECT_EQ(desc.depthFormat, sg::PixelFormat::Depth32Float_Stencil8);
    // The key has a single depth-stencil format, and it fills both the depth and the stencil
    // format of the descriptor.
    EXPECT_EQ(desc.stencilFormat, sg::PixelFormat::Depth32Float_Stencil8);
    EXPECT_EQ(desc.color0.pixelFormat, sg::PixelFormat::RGBA8Unorm);
    EXPECT_TRUE(desc.color0.blendingEnabled);
    EXPECT_EQ(desc.color0.rgbOp, sg::BlendOperation::Add);
    EXPECT_EQ(desc.color0.alphaOp, sg::BlendOperation::Add);
    EXPECT_EQ(desc.color0.writeMask, sg::ColorWriteMask::Red | sg::ColorWriteMask::Alpha);
    // The key holds only a program id, so the descriptor comes back without shader functions and
    // whoever makes the pipeline has to add them.
    EXPECT_FALSE(desc.vertexFunction);
    EXPECT_FALSE(desc.fragmentFunction);

    // The descriptor is built anew from the key's fields on each call, so changes to the same key
    // show in the next result.
    key.m_bBlendingEnabled = false;
    key.m_eDepthStencilFormat = sg::PixelFormat::Invalid;
    EXPECT_FALSE(key.PreBuildDescriptor().color0.blendingEnabled);
    EXPECT_EQ(key.PreBuildDescriptor().depthFormat, sg::PixelFormat::Invalid);
    EXPECT_EQ(key.PreBuildDescriptor().stencilFormat, sg::PixelFormat::Invalid);
}

TEST(MetalPipelineStateKey, MapsEachBlendFactorNumberInEachPosition)
{
    const std::pair<uint32_t, sg::BlendFactor> table[] = {
        {F::FACTOR_ZERO, sg::BlendFactor::Zero},
        {F::FACTOR_ONE, sg::BlendFactor::One},
        {F::FACTOR_SRC_COLOR, sg::BlendFactor::SourceColor},
        {F::FACTOR_ONE_MINUS_SRC_COLOR, sg::BlendFactor::OneMinusSourceColor},
        {F::FACTOR_SRC_ALPHA, sg::BlendFactor::SourceAlpha},
        {F::FACTOR_ONE_MINUS_SRC_ALPHA, sg::BlendFactor::OneMinusSourceAlpha},
        {F::FACTOR_DST_ALPHA, sg::BlendFactor::DestinationAlpha},
        {F::FACTOR_ONE_MINUS_DST_ALPHA, sg::BlendFactor::OneMinusDestinationAlpha},
        {F::FACTOR_DST_COLOR, sg::BlendFactor::DestinationColor},
        {F::FACTOR_ONE_MINUS_DST_COLOR, sg::BlendFactor::OneMinusDestinationColor},
        // Numbers outside the table become source alpha.
        {2, sg::BlendFactor::SourceAlpha},
        {0x308, sg::BlendFactor::SourceAlpha},
        {0x2FF, sg::BlendFactor::SourceAlpha},
        {0xFFFFFFFFu, sg::BlendFactor::SourceAlpha},
    };
    for (const auto& [number, factor] : table) {
        // Each number is put into one position while the other three hold FACTOR_ONE. With
        // FACTOR_DST_COLOR in position 1 the result must be One, DestinationColor, One, One, so
        // swapped fields or a factor read from the wrong one would show.
        for (int position = 0; position < 4; ++position) {
            SRenderPipelineStateKey key;
            uint32_t* fields[4] = {&key.m_uSrcColor, &key.m_uDstColor, &key.m_uSrcAlpha, &key.m_uDstAlpha};
            for (uint32_t* pField : fields)
                *pField = F::FACTOR_ONE;
            *fields[position] = number;
            const sg::ColorAttachmentDescriptor c = key.PreBuildDescriptor().color0;
            // This order has to match the fields array above: source colour, destination colour,
            // source alpha, destination alpha.
            const sg::BlendFactor got[4] = {c.srcRGB, c.dstRGB, c.srcA, c.dstA};
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(got[p], p == position ? factor : sg::BlendFactor::One)
                    << "number " << number << " in position " << position << ", read at " << p;
        }
    }
}

// ---- depth-stencil and sampler caches --------------------------------------------------------------------------

class MetalStateCacheTest : public MetalDriverTest {
protected:
    // The pipeline the current state leads to, set on the current encoder.
    const sg::RenderPipelineState* Pipeline() const { return m_driver.GetCurrentMetalRenderPipelineState().get(); }
};

struct SDepthStencilCase {
    int key;
    bool depthWrite;
    sg::CompareFunction depthCompare;
    // Empty means that the state has no stencil part on either face; stencilOp is then not looked
    // at.
    std::optional<sg::CompareFunction> stencilCompare;
    sg::StencilOp stencilOp;
};

TEST_F(MetalStateCacheTest, DepthStencilStatesFollowTheirKeysTable)
{
    using C = sg::CompareFunction;
    using O = sg::StencilOp;
    const SDepthStencilCase table[] = {
        {0, false, C::Always, std::nullopt, O::Keep},  {1, true, C::LessEqual, std::nullopt, O::Keep},
        {2, false, C::Always, C::Equal, O::Keep},      {3, true, C::LessEqual, C::Equal, O::Keep},
        {4, true, C::Always, std::nullopt, O::Keep},   {5, false, C::Always, C::Always, O::Replace},
    };
    // Addresses tell states apart only as long as the cache keeps them alive, since the address of
    // a freed state could be used again.
    std::set<const sg::DepthStencilState*> distinct;
    for (const SDepthStencilCase& c : table) {
        SCOPED_TRACE(c.key);
        const auto spState = CVideoDriverMetal::GetDepthStencilState(c.key, true);
        ASSERT_TRUE(spState);
        EXPECT_EQ(CVideoDriverMetal::GetDepthStencilState(c.key, true), spState) << "made once";
        // The flag asks for a missing state to be made; for a state that is already there it makes
        // no difference.
        EXPECT_EQ(CVideoDriverMetal::GetDepthStencilState(c.key, false), spState);
        distinct.insert(spState.get());
        const sg::DepthStencilDescriptor& d = spState->Descriptor();
        EXPECT_EQ(d.depthWrite, c.depthWrite);
        EXPECT_EQ(d.depthCompare, c.depthCompare);
        // These two must stop the test on a mismatch, because the loop below dereferences both
        // faces.
        ASSERT_EQ(d.front.has_value(), c.stencilCompare.has_value());
        ASSERT_EQ(d.back.has_value(), c.stencilCompare.has_value());
        if (!c.stencilCompare)
            continue;
        // Front and back are held to the same values, so the winding of a triangle has no
        // influence on the stencil result.
        for (const sg::StencilDescriptor& s : {*d.front, *d.back}) {
            EXPECT_EQ(s.compare, *c.stencilCompare);
            EXPECT_EQ(s.stencilFail, c.stencilOp);
            EXPECT_EQ(s.depthFail, c.stencilOp);
            EXPECT_EQ(s.pass, c.stencilOp);
            EXPECT_EQ(s.readMask, 0xFFu) << "masks stay at their defaults";
            EXPECT_EQ(s.writeMask, 0xFFu);
        }
    }
    EXPECT_EQ(distinct.size(), std::size(table)) << "one state per key";
    // The second lookup shows that the first left nothing behind for key 1000.
    EXPECT_FALSE(CVideoDriverMetal::GetDepthStencilState(1000, false)) << "a lookup without creation makes nothing";
    EXPECT_FALSE(CVideoDriverMetal::GetDepthStencilState(1000, false));
}

TEST_F(MetalStateCacheTest, TheDepthStencilKeyComesFromTheTestsUnlessStencilIsWritten)
{
    struct SCase {
        bool depth;
        bool stencil;
        unsigned int mask;
        int key;
    };
    // Without stencil writing the key is 1 for depth plus 2 for stencil. Only a mask of exactly
    // 255 gives 5: 511 also has all low eight bits set, yet it leaves the key at 2.
    const SCase table[] = {
        {false, false, 0, 0},   {true, false, 0, 1},   {false, true, 0, 2},   {true, true, 0, 3},
        {false, false, 255, 5}, {true, false, 255, 5}, {false, true, 255, 5}, {true, true, 255, 5},
        {true, false, 254, 1},  {false, true, 511, 2}, {true, true, 0xFF00, 3},
    };
    // Outside a frame the state is only recorded; inside one the same keys apply.
    for (bool bInFrame : {false, true}) {
        if (bInFrame)
            BeginFrame();
        for (const SCase& c : table) {
            m_driver.EnableDepthTest(c.depth);
            m_driver.EnableStencilTest(c.stencil);
            // The mask comes last on purpose of the sequence: in the ninth row depth is switched
            // on while the mask is still 255 from the row before, so lowering it to 254 must bring
            // back key 1 from the flags.
            m_driver.SetStencilMask(c.mask);
            EXPECT_EQ(m_driver.GetCurrentDepthStencilStateKey(), c.key)
                << c.depth << c.stencil << " mask " << c.mask << (bInFrame ? " in a frame" : "");
            // Both sides are shared pointers, so this checks that the driver uses the cached state
            // itself and not an equal one.
            EXPECT_EQ(m_driver.GetCurrentDepthStencilState(), CVideoDriverMetal::GetDepthStencilState(c.key, true));
            EXPECT_EQ(m_driver.IsDepthTestEnabled(), c.depth);
            EXPECT_EQ(m_driver.IsStencilTestEnabled(), c.stencil);
        }
        // Mask and tests go back to their starting values, so the pass inside the frame begins
        // like the one outside.
        m_driver.SetStencilMask(0);
        m_driver.EnableDepthTest(false);
        m_driver.EnableStencilTest(false);
        if (bInFrame)
            EndFrame();
    }
}

// A stencil clear needs stencil writing for a moment, whatever the current mode. The key must be
// the same before and after it, both with the test alone (2) and with mask 255 in force (5).
TEST_F(MetalStateCacheTest, ClearingTheStencilRestoresTheWriteMode)
{
    BeginFrame();
    m_driver.EnableStencilTest(true);
    m_driver.ClearStencilBuffer(9);
    EXPECT_EQ(m_driver.GetCurrentDepthStencilStateKey(), 2);
    m_driver.SetStencilMask(255);
    m_driver.ClearStencilBuffer(9);
    EXPECT_EQ(m_driver.GetCurrentDepthStencilStateKey(), 5);
    m_driver.SetStencilMask(0);
    m_driver.EnableStencilTest(false);
    // Of the keys in the table above, 4 is the one that writes depth without comparing it, and no
    // combination of tests and mask gives it. After the clear the key must be 0, as both tests are
    // off.
    m_driver.ClearDepthBuffer(1.0f);
    EXPECT_EQ(m_driver.GetCurrentDepthStencilStateKey(), 0) << "the depth clear's key is never the current one";
    EndFrame();
}

struct SSamplerCase {
    int mask;
    sg::Filter min;
    sg::Filter mag;
    sg::MipFilter mip;
    // One value serves both directions; the test compares it with the s and the t address.
    sg::Address address;
};

TEST_F(MetalStateCacheTest, SamplerStatesFollowTheirMaskBits)
{
    using Fi = sg::Filter;
    using M = sg::MipFilter;
    using A = sg::Address;
    // Bit 0x02 selects repeat, 0x10 linear minification, 0x20 linear magnification, 0x40 nearest
    // mipmaps and 0x80 linear mipmaps. With both mipmap bits, 0xC0, nearest wins. 0xB3 is 0x80 +
    // 0x20 + 0x10 + 0x02 + 0x01, so everything is linear and repeating.
    const SSamplerCase table[] = {
        {0x00, Fi::Nearest, Fi::Nearest, M::None, A::ClampToEdge},
        {0x02, Fi::Nearest, Fi::Nearest, M::None, A::Repeat},
        {0x10, Fi::Linear, Fi::Nearest, M::None, A::ClampToEdge},
        {0x20, Fi::Nearest, Fi::Linear, M::None, A::ClampToEdge},
        {0x40, Fi::Nearest, Fi::Nearest, M::Nearest, A::ClampToEdge},
        {0x80, Fi::Nearest, Fi::Nearest, M::Linear, A::ClampToEdge},
        {0xC0, Fi::Nearest, Fi::Nearest, M::Nearest, A::ClampToEdge},
        // Bits 0x1, 0x4 and 0x8 change nothing but still make keys of their own.
        {0x01, Fi::Nearest, Fi::Nearest, M::None, A::ClampToEdge},
        {0x04, Fi::Nearest, Fi::Nearest, M::None, A::ClampToEdge},
        {0x08, Fi::Nearest, Fi::Nearest, M::None, A::ClampToEdge},
        // What textures build: smooth with mipmaps and repeat, plain smooth, and nearest with mipmaps.
        {0xB3, Fi::Linear, Fi::Linear, M::Linear, A::Repeat},
        {0x31, Fi::Linear, Fi::Linear, M::None, A::ClampToEdge},
        {0x4D, Fi::Nearest, Fi::Nearest, M::Nearest, A::ClampToEdge},
    };
    std::set<const sg::SamplerState*> distinct;
    for (const SSamplerCase& c : table) {
        SCOPED_TRACE(c.mask);
        // There is no flag for creation here: the first request for a mask makes its sampler.
        const auto spSampler = CVideoDriverMetal::GetSamplerStateByMask(c.mask);
        ASSERT_TRUE(spSampler);
        EXPECT_EQ(CVideoDriverMetal::GetSamplerStateByMask(c.mask), spSampler) << "made once";
        distinct.insert(spSampler.get());
        const sg::SamplerDescriptor& d = spSampler->Descriptor();
        EXPECT_EQ(d.min, c.min);
        EXPECT_EQ(d.mag, c.mag);
        EXPECT_EQ(d.mip, c.mip);
        EXPECT_EQ(d.sAddress, c.address);
        EXPECT_EQ(d.tAddress, c.address);
        EXPECT_TRUE(d.normalized);
    }
    // The cache goes by the whole mask and not by the resulting descriptor: 0x00, 0x01, 0x04 and
    // 0x08 describe the same sampler and still count as four of the 13 states.
    EXPECT_EQ(distinct.size(), std::size(table)) << "one state per mask";
}

// ---- the pipeline cache ----------------------------------------------------------------------------------------

TEST_F(MetalStateCacheTest, EveryFieldOfTheStateChoosesItsOwnPipeline)
{
    BeginFrame();
    IGPUProgram* pQuad = m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
    IGPUProgram* pSprite = m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D);
    ASSERT_TRUE(pQuad && pSprite);
    // Each factor variation below differs from this function in its own position; a variation
    // equal to the base would find the base pipeline and fail.
    const F base(F::FACTOR_SRC_ALPHA, F::FACTOR_ONE_MINUS_SRC_ALPHA, F::FACTOR_ONE, F::FACTOR_ZERO);
    // Sets every part of the state that a variation may touch, the program included, so that each
    // variation differs from the base in one respect only.
    auto reset = [&] {
        pQuad->Use();
        m_driver.EnableBlending(true);
        m_driver.SetBlending(base);
        m_driver.SetColorWriteMask(COLOR_WRITE_MASK_ALL);
        m_driver.SetCurrentBuffersPixelFormats(sg::PixelFormat::BGRA8Unorm, sg::PixelFormat::Depth32Float_Stencil8);
    };
    reset();
    const sg::RenderPipelineState* pBase = Pipeline();
    ASSERT_TRUE(pBase);

    auto blendWith = [&](int position, uint32_t factor) {
        // Position and factor are captured by value because they are parameters of the outer
        // lambda and are gone by the time the returned one runs.
        return [&, position, factor] {
            F blend = base;
            uint32_t* fields[4] = {&blend.m_uSrcColor, &blend.m_uDstColor, &blend.m_uSrcAlpha, &blend.m_uDstAlpha};
            *fields[position] = factor;
            m_driver.SetBlending(blend);
        };
    };
    const std::pair<const char*, std::function<void()>> variations[] = {
        {"program", [&] { pSprite->Use(); }},
        {"blending off", [&] { m_driver.EnableBlending(false); }},
        {"source colour factor", blendWith(0, F::FACTOR_DST_COLOR)},
        {"destination colour factor", blendWith(1, F::FACTOR_ONE)},
        {"source alpha factor", blendWith(2, F::FACTOR_ONE_MINUS_DST_ALPHA)},
        {"destination alpha factor", blendWith(3, F::FACTOR_ONE_MINUS_SRC_ALPHA)},
        {"colour format",
         [&] {
             // These formats need not fit the frame's real targets: nothing is drawn in this test,
             // and reset puts the right ones back before the frame ends.
             m_driver.SetCurrentBuffersPixelFormats(sg::PixelFormat::RGBA8Unorm,
                                                    sg::PixelFormat::Depth32Float_Stencil8);
         }},
        {"depth-stencil format",
         [&] { m_driver.SetCurrentBuffersPixelFormats(sg::PixelFormat::BGRA8Unorm, sg::PixelFormat::Invalid); }},
        {"write mask", [&] { m_driver.SetColorWriteMask(COLOR_WRITE_MASK_RED); }},
    };
    // It starts with the base pipeline, so a change that has no effect on the choice fails at its
    // insertion.
    std::set<const sg::RenderPipelineState*> seen = {pBase};
    for (const auto& [pszName, change] : variations) {
        SCOPED_TRACE(pszName);
        change();
        const sg::RenderPipelineState* pVaried = Pipeline();
        ASSERT_TRUE(pVaried);
        EXPECT_TRUE(seen.insert(pVaried).second) << "a pipeline of its own";
        // Going back and changing again separates a cache from mere creation: both states must
        // lead to the very objects they gave the first time.
        reset();
        EXPECT_EQ(Pipeline(), pBase) << "back to the base state, back to its pipeline";
        change();
        EXPECT_EQ(Pipeline(), pVaried) << "the same state finds the same pipeline";
        reset();
    }
    pQuad->Cancel();
    EndFrame();
}

TEST_F(MetalStateCacheTest, BlendChangesWhileBlendingIsOffWaitForBlendingToComeBack)
{
    BeginFrame();
    IGPUProgram* pQuad = m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
    ASSERT_TRUE(pQuad);
    pQuad->Use();
    // With a program in use and blending on, each change of function is applied at once, which
    // gives the two pipelines to compare with later.
    m_driver.SetBlending(F::ADDITIVE);
    const sg::RenderPipelineState* pAdditive = Pipeline();
    m_driver.SetBlending(F::ALPHA_PREMULTIPLIED);
    const sg::RenderPipelineState* pPremultiplied = Pipeline();
    ASSERT_NE(pAdditive, pPremultiplied);

    m_driver.EnableBlending(false);
    const sg::RenderPipelineState* pOff = Pipeline();
    EXPECT_NE(pOff, pPremultiplied);
    // The factors belong to the key even when blending is off, so applying this change now would
    // lead to a different pipeline than pOff.
    m_driver.SetBlending(F::ADDITIVE);
    EXPECT_EQ(Pipeline(), pOff) << "recorded only";
    m_driver.EnableBlending(true);
    EXPECT_EQ(Pipeline(), pAdditive) << "built with the function recorded meanwhile";
    pQuad->Cancel();
    // The program is cancelled first, so this change finds nothing to build a pipeline for and the
    // additive one stays current.
    m_driver.EnableBlending(false);
    EXPECT_EQ(Pipeline(), pAdditive) << "without a program nothing is applied";
    m_driver.EnableBlending(true);
    EndFrame();
}

TEST_F(MetalStateCacheTest, PipelinesAreSharedByAllDriverInstances)
{
    // The window is declared before the driver that uses it and is therefore destroyed after it.
    CMetalTestWindow secondWindow(TSize<int>(32, 32));
    CVideoDriverMetal second;
    ASSERT_TRUE(second.Initialize(&secondWindow, &m_shared));
    BeginFrame();
    ASSERT_TRUE(second.BeginScene(false, false, false));
    for (const F& blend : {F::ADDITIVE, F::DISABLE, F(F::FACTOR_DST_COLOR, F::FACTOR_ZERO)}) {
        // Each driver fetches the program by name for itself. The pipelines can be the same object
        // only if the id in the key comes from what both drivers share, and not from the program
        // object.
        for (CVideoDriverMetal* pDriver : {&m_driver, &second}) {
            pDriver->GetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D)->Use();
            pDriver->SetBlending(blend);
        }
        ASSERT_TRUE(Pipeline());
        EXPECT_EQ(second.GetCurrentMetalRenderPipelineState().get(), Pipeline())
            << "the programs of two drivers share their device data, and so their pipelines";
    }
    EXPECT_TRUE(second.EndScene());
    EndFrame();
}

TEST_F(MetalStateCacheTest, ARefusedPipelineIsLoggedAndTheEncoderKeepsItsPrevious)
{
    BeginFrame();
    IGPUProgram* pQuad = m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
    ASSERT_TRUE(pQuad);
    pQuad->Use();
    // The state is brought to a working pipeline first, so that there is a known one to fall back
    // on.
    m_driver.SetBlending(F::DISABLE);
    const sg::RenderPipelineState* pWorking = Pipeline();
    ASSERT_TRUE(pWorking);
    ::testing::internal::CaptureStderr();
    // A depth format cannot take colour: the device refuses the pipeline.
    m_driver.SetCurrentBuffersPixelFormats(sg::PixelFormat::Depth32Float, sg::PixelFormat::Depth32Float_Stencil8);
    // Ends the capture begun just before the format change, so the text holds only what that one
    // change logged.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[CVideoDriverMetal::ApplyCurrentRenderPipelineState] "), std::string::npos) << log;
    // The refused state must not replace the current pipeline with null, since the draw below goes
    // ahead before the formats are put right.
    EXPECT_EQ(Pipeline(), pWorking);
    // The draws that follow still use the previous pipeline.
    DrawVertices(pQuad, nullptr, QuadVertices({0, 0, 64, 48, {1, 0, 0, 1}}, TSize<int>(64, 48)).data(),
                 4 * sizeof(SQuadVertex), 1, F::DISABLE);
    // The real formats return before the frame ends, so later state changes can build pipelines
    // again.
    m_driver.SetCurrentBuffersPixelFormats(sg::PixelFormat::BGRA8Unorm, sg::PixelFormat::Depth32Float_Stencil8);
    const SFrame frame = EndFrame();
    EXPECT_TRUE(Near(frame.At(30, 20), {255, 0, 0, 255}, 0));
}

// ---- several render threads ------------------------------------------------------------------------------------

constexpr int RENDER_THREADS = 4;
// Each thread goes through all states in its first frame, so that is where creation can collide;
// in the later frames the states are already in the caches.
constexpr int THREAD_FRAMES = 6;
// In pixels, for both sides. The final quad of 16 x 16 fills the window, and the check reads its
// middle at (8, 8).
constexpr int THREAD_WINDOW = 16;

// Blend functions no other test uses, so that the threads race to create their pipelines.
std::vector<F> ThreadBlends()
{
    // Three source and two destination factors give six functions, in the same order on each call,
    // so a blend index means the same state in every thread's log.
    std::vector<F> blends;
    for (uint32_t src : {F::FACTOR_DST_ALPHA, F::FACTOR_ONE_MINUS_DST_COLOR, F::FACTOR_SRC_COLOR})
        for (uint32_t dst : {F::FACTOR_ONE_MINUS_SRC_COLOR, F::FACTOR_DST_ALPHA})
            blends.emplace_back(src, dst, F::FACTOR_ONE, F::FACTOR_ONE_MINUS_DST_ALPHA);
    return blends;
}

// What one render thread saw: the pipeline of each (program, blend, mask) and the sampler of each mask.
struct SThreadLog {
    // The key holds indices and not addresses, so the maps of two threads can be compared
    // directly. Each frame writes the same 24 entries again.
    std::map<std::tuple<int, int, int>, const sg::RenderPipelineState*> pipelines;
    std::map<int, const sg::SamplerState*> samplers;
    // Shared pointers, unlike the two maps: a state made by two threads at once may be replaced in
    // the cache, and a plain address would then not keep it alive.
    std::vector<std::shared_ptr<sg::DepthStencilState>> depthStencil;
    SFrame lastFrame;
};

// Runs wholly on one render thread with that thread's own driver, index buffer and log. A failed
// ASSERT leaves just this function, so the log may stay incomplete and the main thread's
// comparisons fail as well.
void RenderThreadFrames(CVideoDriverMetal& driver, IGPUBufferObject& indices, int thread, SThreadLog& log)
{
    const std::vector<F> blends = ThreadBlends();
    const char* programs[2] = {LIBZARNELO_SHADER_NAME_QUAD2D, LIBZARNELO_SHADER_NAME_SPRITE2D};
    const eColorWriteMask masks[2] = {COLOR_WRITE_MASK_ALL, eColorWriteMask(COLOR_WRITE_MASK_RED | 1)};
    const TSize<int> size(THREAD_WINDOW, THREAD_WINDOW);
    for (int frame = 0; frame < THREAD_FRAMES; ++frame) {
        ASSERT_TRUE(driver.BeginScene(false, false, false));
        driver.SetViewPort(TRect<int>(0, 0, THREAD_WINDOW, THREAD_WINDOW), true);
        // Each thread walks the states in its own order, so first uses collide in different places.
        for (size_t n = 0; n < blends.size() * 4; ++n) {
            // The four threads start at 0, 5, 10 and 15 of 24 states and wrap around, so each
            // still visits all of them in every frame.
            const size_t k = (n + static_cast<size_t>(thread) * 5) % (blends.size() * 4);
            // k is taken apart into its indices: 15 means program 1, mask 1 (15 / 2 = 7, which is
            // odd) and blend 3.
            const int program = static_cast<int>(k % 2);
            const int mask = static_cast<int>((k / 2) % 2);
            const int blend = static_cast<int>(k / 4);
            driver.GetGPUProgram(programs[program])->Use();
            driver.SetBlending(blends[static_cast<size_t>(blend)]);
            driver.SetColorWriteMask(masks[mask]);
            log.pipelines[{program, blend, mask}] = driver.GetCurrentMetalRenderPipelineState().get();
            // Steps of 3 and 5 produce all four combinations: k = 0 turns both tests on, 3 only
            // depth, 5 only stencil and 1 neither. The stencil mask is left alone, so only keys 0
            // to 3 are asked for.
            driver.EnableDepthTest(k % 3 == 0);
            driver.EnableStencilTest(k % 5 == 0);
            log.depthStencil.push_back(driver.GetCurrentDepthStencilState());
            // Seven masks from 0x131 to 0x731. The bits from 0x100 up keep them apart from the
            // masks in the sampler table, so these samplers too are first made while the threads
            // race.
            const int samplerMask = 0x100 * (1 + static_cast<int>(k % 7)) + 0x31;
            log.samplers[samplerMask] = CVideoDriverMetal::GetSamplerStateByMask(samplerMask).get();
        }
        // Last a plain quad in the thread's own colour, so that the state visibly reached this thread's frames.
        driver.EnableDepthTest(false);
        driver.EnableStencilTest(false);
        // Thread 0, for example, ends its walk at k = 23 with the restricted mask; without this
        // line its quad would lose the blue channel.
        driver.SetColorWriteMask(COLOR_WRITE_MASK_ALL);
        IGPUProgram* pQuad = driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
        pQuad->Use();
        // Red is 0.25, 0.5, 0.75 or 1 depending on the thread, so a frame that reached the wrong
        // window would be noticed.
        const float shade = static_cast<float>(thread + 1) / RENDER_THREADS;
        const std::vector<SQuadVertex> quad = QuadVertices({0, 0, 16, 16, {shade, 0, 1, 1}}, size);
        // The buffer is made without data and with size 0; SetData fills it once it is bound.
        auto spVertices = driver.CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                       IGPUBufferObject::BUFFER_USAGE_DYNAMIC, 0, 40, 0);
        spVertices->Bind();
        spVertices->SetData(quad.data(), static_cast<int>(quad.size() * sizeof(SQuadVertex)));
        indices.Bind();
        // The walk left one of the blend functions in force, which would mix the quad with the
        // background and change the colour that is checked.
        driver.SetBlending(F::DISABLE);
        pQuad->Commit();
        // The null pointer stands for the start of the bound index buffer, so indices must stay
        // bound until after this call.
        driver.DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
        indices.Unbind();
        spVertices->Unbind();
        pQuad->Cancel();
        // The frame that draws from this buffer is still open, so the buffer is handed to the
        // driver and not simply released here.
        driver.GarbageGPUBufferObject(std::move(spVertices));
        ASSERT_TRUE(driver.EndScene());
        // Taken after EndScene, when the frame has been presented. Each round overwrites it, so
        // the last frame is the one that is checked.
        log.lastFrame = LatchPresentedFrame(driver);
    }
}

TEST(MetalStateCacheThreads, RenderThreadsOfSeveralWindowsShareTheCaches)
{
    EnsureMetalTestEnvironment();
    CHeadlessApplication application;
    std::vector<std::unique_ptr<CMetalTestWindow>> windows;
    for (int t = 0; t < RENDER_THREADS; ++t)
        windows.push_back(std::make_unique<CMetalTestWindow>(TSize<int>(THREAD_WINDOW, THREAD_WINDOW)));
    // The drivers of all threads are initialised with this one. It is declared before them and so
    // outlives them; it draws nothing itself.
    CVideoDriverMetal shared;
    ASSERT_TRUE(shared.Initialize(windows[0].get(), nullptr));
    // Window drivers are made on the main thread, as windows make them; each then draws on its own thread.
    std::vector<std::unique_ptr<CVideoDriverMetal>> drivers;
    std::vector<std::shared_ptr<IGPUBufferObject>> indexBuffers;
    // Two triangles that share the edge between vertices 1 and 2.
    uint16_t quadIndices[6] = {0, 1, 2, 2, 1, 3};
    for (int t = 0; t < RENDER_THREADS; ++t) {
        drivers.push_back(std::make_unique<CVideoDriverMetal>());
        ASSERT_TRUE(drivers.back()->Initialize(windows[static_cast<size_t>(t)].get(), &shared));
        indexBuffers.push_back(drivers.back()->CreateGPUBufferObject(quadIndices, IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                                     IGPUBufferObject::BUFFER_USAGE_STATIC,
                                                                     sizeof(quadIndices), 2, 0));
        ASSERT_TRUE(indexBuffers.back());
    }

    // Sized before any thread starts and not resized afterwards, so the references stay valid and
    // each thread writes to an element of its own.
    std::vector<SThreadLog> logs(RENDER_THREADS);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < RENDER_THREADS; ++t) {
        // t is copied because the loop goes on changing it while the threads already run.
        threads.emplace_back([&, t] {
            // The threads wait until all of them exist, so that their first frames overlap.
            // Relaxed order is enough because the flag passes on no data: drivers, buffers and
            // logs were ready before the threads were constructed.
            while (!go.load(std::memory_order_relaxed))
                std::this_thread::yield();
            RenderThreadFrames(*drivers[static_cast<size_t>(t)], *indexBuffers[static_cast<size_t>(t)], t,
                               logs[static_cast<size_t>(t)]);
        });
    }
    go.store(true, std::memory_order_relaxed);
    // Joining is what makes the logs readable here without a lock.
    for (std::thread& thread : threads)
        thread.join();

    // Pipelines and samplers are looked up and made under their locks: every thread found the same objects.
    const SThreadLog& first = logs[0];
    // Six blends times two programs times two masks make 24 entries; a thread that stopped during
    // its first walk would have fewer.
    EXPECT_EQ(first.pipelines.size(), ThreadBlends().size() * 4);
    std::set<const sg::RenderPipelineState*> distinct;
    for (const auto& [key, pPipeline] : first.pipelines) {
        EXPECT_TRUE(pPipeline);
        distinct.insert(pPipeline);
    }
    // Comparing the threads alone would not notice two states that share one pipeline; this does.
    EXPECT_EQ(distinct.size(), first.pipelines.size()) << "one pipeline per state";
    for (int t = 0; t < RENDER_THREADS; ++t) {
        const SThreadLog& log = logs[static_cast<size_t>(t)];
        EXPECT_EQ(log.pipelines, first.pipelines) << "thread " << t;
        EXPECT_EQ(log.samplers, first.samplers) << "thread " << t;
        // Only checked for presence: two threads may briefly have held different objects for the
        // same key, so comparing them would be wrong.
        for (const auto& spState : log.depthStencil)
            EXPECT_TRUE(spState);
        const float shade = static_cast<float>(t + 1) / RENDER_THREADS;
        // The cast cuts 0.25 * 255 = 63.75 down to 63 where rounding gives 64, hence the tolerance
        // of 1.
        EXPECT_TRUE(Near(log.lastFrame.At(8, 8), {static_cast<int>(shade * 255.0f), 0, 255, 255}, 1)) << t;
    }
    // A depth-stencil state made by two threads at once keeps the later store; afterwards there is one per key.
    for (int key = 0; key < 4; ++key) {
        // The walk has used keys 0 to 3, so a lookup without creation must find each of them.
        const auto spState = CVideoDriverMetal::GetDepthStencilState(key, false);
        ASSERT_TRUE(spState) << key;
        EXPECT_EQ(CVideoDriverMetal::GetDepthStencilState(key, true), spState);
    }
    // Index buffers go before the drivers that made them, and the drivers before the shared one,
    // which lives until the end of the scope.
    indexBuffers.clear();
    drivers.clear();
}

} // namespace

} // namespace libzarn::metaltest
