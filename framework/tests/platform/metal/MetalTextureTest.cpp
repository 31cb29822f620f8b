// Metal textures, render targets and GPU buffers: what each creation makes, the limits it refuses cleanly, updates,
// sampler masks and the buffers' static and dynamic paths.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/assets/CBitmap.h"
#include "framework/render/CMipmapSet.h"
#include "framework/render/CVertexData2D.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/platform/metal/CMetalGPUBufferObject.h"
#include "framework/platform/metal/CMetalRenderTargetTexture.h"
#include "framework/platform/metal/CMetalTexture.h"
#include "framework/tests/platform/metal/support/MetalTestSupport.h"

namespace libzarn::metaltest {

namespace {

namespace sg = standin::gpu;

// Builds the source bitmaps the tests feed to AddTexture. The whole list is copied into the locked
// pixels with no bounds check, so a caller must pass no more bytes than the format and size hold.
// Callers pass an empty list when only the format or the size decides the outcome.
std::shared_ptr<CBitmap> Bitmap(ECOLOR_FORMAT format, int w, int h, const std::vector<uint8_t>& bytes)
{
    auto spBitmap = std::make_shared<CBitmap>(format, TSize<int>(w, h));
    auto* p = static_cast<uint8_t*>(spBitmap->Lock());
    std::copy(bytes.begin(), bytes.end(), p);
    spBitmap->Unlock();
    return spBitmap;
}

// Gives null both for a null texture and for one that is not a CMetalTexture, so an ASSERT_TRUE on
// the result covers a failed creation and a wrong type at once.
std::shared_ptr<CMetalTexture> AsMetal(const std::shared_ptr<ITexture>& spTexture)
{
    return std::dynamic_pointer_cast<CMetalTexture>(spTexture);
}

// Adds nothing to the base fixture. The tests create plain textures through m_shared, and render
// targets and buffers through m_driver.
class MetalTextureTest : public MetalDriverTest {};

TEST_F(MetalTextureTest, ThreeBytePixelsBecomeRgbaWithOpaqueAlpha)
{
    // Two texels of three bytes go in and eight bytes come out: 1, 2, 3 and 4, 5, 6 keep their
    // order and each gains an alpha of 255.
    auto spTexture = AsMetal(m_shared.AddTexture(Bitmap(ECF_R8G8B8, 2, 1, {1, 2, 3, 4, 5, 6}), false, false, false, false));
    ASSERT_TRUE(spTexture);
    std::shared_ptr<sg::Texture> spMetal = spTexture->GetMetalTexture();
    EXPECT_EQ(spMetal->Format(), sg::PixelFormat::RGBA8Unorm);
    EXPECT_EQ(spMetal->CopyPixels(), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
    // The texture reports the format it was expanded to, not the three-byte format it was given.
    EXPECT_EQ(spTexture->GetColorFormat(), ECF_A8R8G8B8);

    const std::vector<uint8_t> raw = {9, 8, 7};
    auto spRaw = AsMetal(m_shared.AddTexture(raw.data(), 1, 1, ECF_R8G8B8, false, false, false, false));
    ASSERT_TRUE(spRaw) << "raw three-byte pixels are expanded as well";
    EXPECT_EQ(spRaw->GetMetalTexture()->CopyPixels(), (std::vector<uint8_t>{9, 8, 7, 255}));
}

TEST_F(MetalTextureTest, ColourFormatsMapToMetalFormats)
{
    // This checks the format mapping alone, not whether pixels in that format are accepted. The
    // value 40 is cast in rather than named, and it too must come out as RGBA8Unorm.
    const std::pair<ECOLOR_FORMAT, sg::PixelFormat> table[] = {
        {ECF_L8, sg::PixelFormat::R8Unorm},        {ECF_A8, sg::PixelFormat::A8Unorm},
        {ECF_A1R5G5B5, sg::PixelFormat::RGBA8Unorm}, {ECF_R8G8B8, sg::PixelFormat::RGBA8Unorm},
        {ECF_A8R8G8B8, sg::PixelFormat::RGBA8Unorm}, {ECF_B8G8R8A8, sg::PixelFormat::BGRA8Unorm},
        {ECF_R32G32B32A32, sg::PixelFormat::RGBA8Unorm}, {static_cast<ECOLOR_FORMAT>(40), sg::PixelFormat::RGBA8Unorm},
    };
    for (const auto& [format, expected] : table)
        EXPECT_EQ(CMetalTexture::GetMTLPixelFormatFromColorFormat(format), expected) << format;

    // 64 bytes is more than any reading below could need: 4 x 2 texels take 8 bytes as L8, 16 as
    // R16 and 32 if misread as four-byte texels. The R16 refusal therefore rests on the format,
    // not on short data.
    const std::vector<uint8_t> pixels(64, 200);
    auto spL8 = AsMetal(m_shared.AddTexture(pixels.data(), 4, 2, ECF_L8, false, false, false, false));
    ASSERT_TRUE(spL8);
    EXPECT_EQ(spL8->GetMetalTexture()->CopyPixels().size(), 8u) << "one byte per texel";
    // Two-byte pixels without an expansion would be read as four-byte texels past the end of the caller's pixels.
    EXPECT_FALSE(m_shared.AddTexture(pixels.data(), 4, 2, ECF_R16, false, false, false, false));
    // The bitmap route has to refuse the same format as the raw route does.
    EXPECT_FALSE(m_shared.AddTexture(Bitmap(ECF_R16, 2, 2, {}), false, false, false, false));
}

TEST_F(MetalTextureTest, SixteenBitPixelsBecomeRgbaBytes)
{
    // Opaque red and transparent green in A1R5G5B5, as the BMP loader makes them.
    auto spTexture =
        AsMetal(m_shared.AddTexture(Bitmap(ECF_A1R5G5B5, 2, 1, {0x00, 0xFC, 0xE0, 0x03}), false, false, false, false));
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(spTexture->GetMetalTexture()->Format(), sg::PixelFormat::RGBA8Unorm);
    // The bytes are little-endian words. 0xFC00 has the alpha bit and all five red bits set,
    // giving 255, 0, 0, 255; 0x03E0 has all five green bits set and no alpha bit, giving 0, 255,
    // 0, 0.
    EXPECT_EQ(spTexture->GetMetalTexture()->CopyPixels(), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 0}));
    EXPECT_EQ(spTexture->GetColorFormat(), ECF_A8R8G8B8);

    const std::vector<uint8_t> raw = {0x1F, 0x00, 0xE0, 0x07};
    auto spRaw = AsMetal(m_shared.AddTexture(raw.data(), 2, 1, ECF_R5G6B5, false, false, false, false));
    ASSERT_TRUE(spRaw) << "raw 16-bit pixels are expanded as well";
    // 0x001F is full blue and 0x07E0 full green. The channels are shifted up without filling the
    // low bits, so 31 becomes 31 * 8 = 248 and 63 becomes 63 * 4 = 252, unlike the A1R5G5B5 case
    // above where a full channel reaches 255. R5G6B5 has no alpha bit, so alpha is 255.
    EXPECT_EQ(spRaw->GetMetalTexture()->CopyPixels(), (std::vector<uint8_t>{0, 0, 248, 255, 0, 252, 0, 255}));
}

TEST_F(MetalTextureTest, MipmapSetsGiveTheirLevelsAndSingleBitmapsGenerateThem)
{
    auto spSet = std::make_shared<CMipmapSet>();
    ASSERT_TRUE(spSet->AddBitmap(Bitmap(ECF_A8R8G8B8, 2, 2, std::vector<uint8_t>(16, 100))));
    // Level 1 holds 7 while level 0 holds 100. Averaging level 0 would give 100, so reading back 7
    // proves that the supplied level was uploaded.
    ASSERT_TRUE(spSet->AddBitmap(Bitmap(ECF_A8R8G8B8, 1, 1, {7, 7, 7, 7})));
    auto spTexture = AsMetal(m_shared.AddTexture(spSet, true, false));
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(spTexture->GetMetalTexture()->MipmapLevelCount(), 2);
    EXPECT_EQ(spTexture->GetMetalTexture()->CopyPixels(1), (std::vector<uint8_t>{7, 7, 7, 7})) << "not generated";
    EXPECT_TRUE(spTexture->HasMipMaps());
    // The flags passed are smoothing on and repeat off. The mask adds up to 0xB1: 0x1 as the
    // common part, 0x30 for smoothing and 0x80 for mipmaps with smoothing.
    EXPECT_EQ(spTexture->GetSamplerMask(), 0x1 + 0x30 + 0x80);

    // 2 x 2 texels of 0 and 200 average to 100 on level 1.
    auto spGenerated = AsMetal(m_shared.AddTexture(
        Bitmap(ECF_A8R8G8B8, 2, 2, {0, 0, 0, 0, 200, 200, 200, 200, 0, 0, 0, 0, 200, 200, 200, 200}), false, false,
        true, false));
    ASSERT_TRUE(spGenerated);
    // A 2 x 2 texture halves once to 1 x 1, which makes two levels in all.
    EXPECT_EQ(spGenerated->GetMetalTexture()->MipmapLevelCount(), 2);
    EXPECT_EQ(spGenerated->GetMetalTexture()->CopyPixels(1), (std::vector<uint8_t>{100, 100, 100, 100}));
    // Without smoothing the mask uses 0x0C in place of 0x30 and 0x40 in place of 0x80, which gives
    // 0x4D.
    EXPECT_EQ(spGenerated->GetSamplerMask(), 0x1 + 0x0C + 0x40);
}

TEST_F(MetalTextureTest, SamplerMasksFollowTheFlagsAtCreation)
{
    struct SCase {
        bool bSmoothing, bRepeat, bMipmaps;
        int mask;
    };
    // Each mask is a sum: 0x01 in every case, 0x02 for repeat, 0x0C without smoothing or 0x30 with
    // it, and for mipmaps 0x40 without smoothing or 0x80 with it. For all three flags on, that is
    // 0x01 + 0x02 + 0x30 + 0x80 = 0xB3.
    const SCase cases[] = {
        {false, false, false, 0x0D}, {true, false, false, 0x31}, {false, true, false, 0x0F},
        {true, true, false, 0x33},  {false, false, true, 0x4D}, {true, true, true, 0xB3},
    };
    const std::vector<uint8_t> pixels(16, 255);
    for (const SCase& c : cases) {
        auto spTexture = AsMetal(m_shared.AddTexture(pixels.data(), 2, 2, ECF_A8R8G8B8, c.bSmoothing, c.bRepeat,
                                                     c.bMipmaps, false));
        ASSERT_TRUE(spTexture);
        EXPECT_EQ(spTexture->GetSamplerMask(), c.mask) << c.bSmoothing << c.bRepeat << c.bMipmaps;
        // Flipping the flag on a live texture shows that the mask is fixed at creation and not
        // worked out again from the current flags.
        spTexture->SetSmoothing(!c.bSmoothing);
        EXPECT_EQ(spTexture->GetSamplerMask(), c.mask) << "later flag changes do not alter the mask";
    }
}

TEST_F(MetalTextureTest, SizesOutsideTheLimitsFailCleanly)
{
    // One row wide enough for the 2049 case, so that an upload wrongly let through would still
    // read inside the array.
    const std::vector<uint8_t> row(2049 * 4, 1);
    // 2048 is the largest width accepted; the limit itself is inside the range.
    EXPECT_TRUE(m_shared.AddTexture(row.data(), 2048, 1, ECF_A8R8G8B8, false, false, false, false));
    EXPECT_FALSE(m_shared.AddTexture(row.data(), 2049, 1, ECF_A8R8G8B8, false, false, false, false));
    // This width becomes -1 when narrowed to a signed int, so a check of the upper limit alone,
    // made after such a conversion, would let it pass.
    EXPECT_FALSE(m_shared.AddTexture(row.data(), 0xFFFFFFFFu, 1, ECF_A8R8G8B8, false, false, false, false));
    EXPECT_FALSE(m_shared.AddTexture(row.data(), 0, 1, ECF_A8R8G8B8, false, false, false, false));
    EXPECT_FALSE(m_shared.AddTexture(nullptr, 1, 1, ECF_A8R8G8B8, false, false, false, false));
    EXPECT_FALSE(m_shared.AddTexture(Bitmap(ECF_A8, 2049, 1, {}), false, false, false, false));
    auto spSet = std::make_shared<CMipmapSet>();
    // The result of AddBitmap is not checked here. What counts is that a set given an oversized
    // first level never becomes a texture.
    spSet->AddBitmap(Bitmap(ECF_A8, 4096, 2, {}));
    EXPECT_FALSE(m_shared.AddTexture(spSet, false, false));
    EXPECT_FALSE(m_shared.AddTexture(std::make_shared<CMipmapSet>(), false, false)) << "an empty set";
    EXPECT_FALSE(m_shared.AddTexture(std::shared_ptr<CMipmapSet>(), false, false));
    // The sizes cover both sides zero, a negative width, a width one over the limit and a zero
    // height alone. The failure message prints only the width.
    for (const TSize<int>& size : {TSize<int>(0, 0), TSize<int>(-1, 5), TSize<int>(2049, 1), TSize<int>(1, 0)})
        EXPECT_FALSE(m_driver.AddRenderTargetTexture(size, ECF_A8R8G8B8, false, false, false)) << size.width;

    // A zero size succeeds without a texture; the driver refuses it before creating.
    CMetalTexture texture(false, false, false);
    // Create answers 0 for success and -1 for failure, and an empty size counts as success. A 0
    // alone does not prove that a texture exists, so IsValid has to be asked as well.
    EXPECT_EQ(texture.Create(row.data(), 0, 5, ECF_A8R8G8B8, &m_shared, false), 0);
    EXPECT_FALSE(texture.IsValid());
    EXPECT_EQ(texture.Create(nullptr, 1, 1, ECF_A8R8G8B8, &m_shared, false), -1);
    // The pixels and size are good here, so the missing driver is the sole reason for the failure.
    EXPECT_EQ(texture.Create(row.data(), 1, 1, ECF_A8R8G8B8, nullptr, false), -1);
}

TEST_F(MetalTextureTest, UpdatesReplaceLevelZeroAndTheMipmaps)
{
    std::vector<uint8_t> pixels(16, 10);
    // Mipmaps are on, so the 2 x 2 texture has a level 1 that an update must bring up to date.
    auto spTexture = AsMetal(m_shared.AddTexture(pixels.data(), 2, 2, ECF_A8R8G8B8, false, false, true, false));
    ASSERT_TRUE(spTexture);
    std::fill(pixels.begin(), pixels.end(), 90);
    EXPECT_EQ(spTexture->UpdateTextureContext(pixels.data()), 0);
    EXPECT_EQ(spTexture->GetMetalTexture()->CopyPixels(0), pixels);
    // Level 1 was generated from texels of 10. It reads 90 only if the update generates the
    // mipmaps again after replacing level 0.
    EXPECT_EQ(spTexture->GetMetalTexture()->CopyPixels(1), (std::vector<uint8_t>{90, 90, 90, 90}));
    EXPECT_EQ(spTexture->UpdateTextureContext(static_cast<const void*>(nullptr)), -1);
    EXPECT_EQ(spTexture->UpdateTextureContext(Bitmap(ECF_A8, 1, 1, {1})), 0) << "accepted, nothing uploaded";
    // The overload taking a texture is checked as true or false, unlike the 0 and -1 of the pixel
    // and bitmap overloads. The texture itself is an accepted source; a null one is not.
    EXPECT_TRUE(spTexture->UpdateTextureContext(std::static_pointer_cast<ITexture>(spTexture)));
    EXPECT_FALSE(spTexture->UpdateTextureContext(std::shared_ptr<ITexture>()));

    spTexture->Destroy();
    EXPECT_FALSE(spTexture->IsValid());
    EXPECT_EQ(spTexture->GetSharedHandle(), nullptr);
    EXPECT_EQ(spTexture->UpdateTextureContext(pixels.data()), -1);
    // The same bitmap update gave 0 before Destroy. Even though it uploads nothing, it depends on
    // the texture still being there.
    EXPECT_EQ(spTexture->UpdateTextureContext(Bitmap(ECF_A8, 1, 1, {1})), -1);
}

TEST_F(MetalTextureTest, TextureIdentityAndGeometry)
{
    const std::vector<uint8_t> pixels(6 * 4 * 4, 1);
    auto spTexture = AsMetal(m_shared.AddTexture(pixels.data(), 6, 4, ECF_A8R8G8B8, false, false, false, false));
    ASSERT_TRUE(spTexture);
    // Two different identities: the device id is the address of the ITexture object, while the
    // shared handle is the address of the Metal texture it owns.
    EXPECT_EQ(spTexture->GetDeviceTextureID(), static_cast<ITexture*>(spTexture.get()));
    EXPECT_EQ(spTexture->GetSharedHandle(), spTexture->GetMetalTexture().get());
    EXPECT_EQ(spTexture->GetRootTexture(), spTexture.get());
    EXPECT_EQ(spTexture->GetSize(), TSize<int>(6, 4));
    EXPECT_EQ(spTexture->GetOriginalSize(), TSize<int>(6, 4));
    EXPECT_FALSE(spTexture->IsRenderTarget());
    TRect<int> region;
    EXPECT_TRUE(spTexture->GetTextureRegion(region));
    EXPECT_EQ(region, TRect<int>(0, 0, 6, 4));
    EXPECT_FALSE(spTexture->GetTextureFrame(region));
    EXPECT_TRUE(spTexture->BindTexture(0));
    EXPECT_TRUE(spTexture->UnbindTexture(0));
    // The texture hands back a shared pointer to itself, so it has to be owned by a shared_ptr
    // when this is called.
    EXPECT_EQ(spTexture->GetSelfDisplayObjectPtr(), spTexture);
    CVertexData2D quad(4);
    // Vertex 3 is the last of the four, so the adjustment below must run over the whole quad
    // without moving it.
    quad.SetTxCoordinates(3, 1.0f, 0.5f);
    spTexture->AdjustVertexData(quad, 0, 4, 0);
    float u = 0, v = 0;
    quad.GetTxCoordinates(3, u, v);
    EXPECT_FLOAT_EQ(u, 1.0f) << "equal reported and texture sizes leave coordinates alone";
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(MetalTextureTest, RenderTargets)
{
    // The last flag asks for mipmaps, which the level 3 read further down relies on.
    auto spTarget = std::dynamic_pointer_cast<CMetalRenderTargetTexture>(
        m_driver.AddRenderTargetTexture(TSize<int>(300, 200), ECF_A8R8G8B8, false, false, true));
    ASSERT_TRUE(spTarget);
    EXPECT_EQ(spTarget->GetSize(), TSize<int>(300, 200));
    EXPECT_EQ(spTarget->GetOriginalSize(), TSize<int>(300, 200));
    EXPECT_TRUE(spTarget->IsRenderTarget());
    EXPECT_TRUE(spTarget->IsValid());
    EXPECT_EQ(spTarget->GetSamplerMask(), 0x31) << "linear, clamped, whatever the smoothing flag";
    // Private storage can be reached only by the GPU in Metal, which fits the refusal of both
    // kinds of update below.
    EXPECT_EQ(spTarget->GetMetalTexture()->Storage(), sg::StorageMode::Private);
    EXPECT_EQ(spTarget->GetDeviceDepthStencilTextureID(), nullptr);
    // The vector holds the full 240,000 bytes of the target, so the refusal is not due to missing
    // pixels.
    EXPECT_EQ(spTarget->UpdateTextureContext(std::vector<uint8_t>(300 * 200 * 4).data()), -1);
    EXPECT_FALSE(spTarget->UpdateTextureContext(std::static_pointer_cast<ITexture>(spTarget)));
    EXPECT_FALSE(spTarget->BindRenderTarget()) << "outside a frame there is nothing to encode into";
    EXPECT_FALSE(spTarget->UnbindRenderTarget());

    // Drawn into, then its mipmaps are generated when unbound.
    BeginFrame();
    ASSERT_TRUE(m_driver.SetRenderTarget(spTarget, false, false, SColor()));
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 300, 200, {1, 0, 0, 1}}}, SBlendFunc::DISABLE);
    // Setting a null target ends the drawing into this one and is the step that generates its
    // mipmaps. It has to come before EndFrame and the read of level 3.
    ASSERT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor()));
    EndFrame();
    const SFrame level3 = ReadTexture(*spTarget->GetMetalTexture(), 3);
    // The width halves and rounds down at each level: 300, 150, 75, 37. The height is 25 at that
    // level, so the sample at 10, 10 lies inside.
    EXPECT_EQ(level3.width, 37);
    EXPECT_TRUE(Near(level3.At(10, 10), {255, 0, 0, 255}, 0));

    spTarget->Destroy();
    EXPECT_FALSE(spTarget->IsValid());
}

// An outer filter pass drawn around an inner one comes back to its target with clear off: what it drew before stays.
TEST_F(MetalTextureTest, RenderTargetKeepsItsContentUnlessTheBindClears)
{
    auto spA = m_driver.AddRenderTargetTexture(TSize<int>(8, 8), ECF_A8R8G8B8, false, false, false);
    auto spB = m_driver.AddRenderTargetTexture(TSize<int>(8, 8), ECF_A8R8G8B8, false, false, false);
    ASSERT_TRUE(spA && spB);
    // The reference does not keep the Metal texture alive; spA does, so spA must not be destroyed
    // or dropped before the last read.
    const auto& texture = *std::dynamic_pointer_cast<CMetalRenderTargetTexture>(spA)->GetMetalTexture();

    BeginFrame();
    ASSERT_TRUE(m_driver.SetRenderTarget(spA, true, false, SColor()));
    // Red covers only x from 0 to 4. The right half is left for the second bind of A, so each half
    // shows which pass it came from.
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 4, 8, {1, 0, 0, 1}}}, SBlendFunc::DISABLE);
    // Switching to B interrupts the drawing into A, so A's pixels have to be stored now for the
    // later bind to find them.
    ASSERT_TRUE(m_driver.SetRenderTarget(spB, true, false, SColor()));
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{0, 0, 8, 8, {0, 1, 0, 1}}}, SBlendFunc::DISABLE);
    // Clear is off, so A must start from its stored pixels. Blue is drawn over the right half
    // only, and a clear here would wipe the red on the left.
    ASSERT_TRUE(m_driver.SetRenderTarget(spA, false, false, SColor()));
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{4, 0, 8, 8, {0, 0, 1, 1}}}, SBlendFunc::DISABLE);
    ASSERT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor()));
    EndFrame();
    const SFrame kept = ReadTexture(texture);
    EXPECT_TRUE(Near(kept.At(1, 4), {255, 0, 0, 255}, 0)) << "drawn before the switch to B, kept by the re-bind";
    EXPECT_TRUE(Near(kept.At(6, 4), {0, 0, 255, 255}, 0));

    // Binding with clear on starts the target over, from the colour asked for.
    BeginFrame();
    // The colour is opaque green, which no earlier pass drew into A. Only the right half is drawn
    // afterwards, so the left half shows the clear itself.
    ASSERT_TRUE(m_driver.SetRenderTarget(spA, true, false, SColor(0xFF00FF00u)));
    DrawQuads(LIBZARNELO_SHADER_NAME_QUAD2D, nullptr, {{4, 0, 8, 8, {0, 0, 1, 1}}}, SBlendFunc::DISABLE);
    ASSERT_TRUE(m_driver.SetRenderTarget(nullptr, false, false, SColor()));
    EndFrame();
    const SFrame cleared = ReadTexture(texture);
    EXPECT_TRUE(Near(cleared.At(1, 4), {0, 255, 0, 255}, 0)) << "the earlier red is cleared to the given colour";
    EXPECT_TRUE(Near(cleared.At(6, 4), {0, 0, 255, 255}, 0));
}

TEST_F(MetalTextureTest, BuffersStaticAndDynamic)
{
    // The first argument of Create is the driver. Without one, creation fails and the buffer can
    // be neither bound nor unbound.
    CMetalGPUBufferObject orphan;
    EXPECT_FALSE(orphan.Create(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX, IGPUBufferObject::BUFFER_USAGE_STATIC,
                               nullptr, 16, 0, 0));
    EXPECT_FALSE(orphan.Bind());
    EXPECT_FALSE(orphan.Unbind());

    // 5000 bytes cover the longest run passed from this array below, which is 4500.
    const std::vector<uint8_t> bytes(5000, 3);
    auto spStatic = std::dynamic_pointer_cast<CMetalGPUBufferObject>(m_driver.CreateGPUBufferObject(
        const_cast<uint8_t*>(bytes.data()), IGPUBufferObject::BUFFER_TYPE_VERTEX, IGPUBufferObject::BUFFER_USAGE_STATIC,
        100, 40, 0));
    ASSERT_TRUE(spStatic && spStatic->GetMetalBuffer());
    // The length is the byte size as given. It is not rounded to whole elements, as 100 is no
    // multiple of the 40 bytes per element.
    EXPECT_EQ(spStatic->GetMetalBuffer()->Length(), 100u);
    EXPECT_FALSE(spStatic->SetData(bytes.data(), 40)) << "static contents come only at creation";

    auto spDynamic = std::dynamic_pointer_cast<CMetalGPUBufferObject>(m_driver.CreateGPUBufferObject(
        nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX, IGPUBufferObject::BUFFER_USAGE_DYNAMIC, 0, 40, 0));
    ASSERT_TRUE(spDynamic);
    // A dynamic buffer made without data owns no Metal buffer yet; one appears only when SetData
    // passes the inline limit.
    EXPECT_FALSE(spDynamic->GetMetalBuffer());
    EXPECT_FALSE(spDynamic->SetData(nullptr, 10));
    EXPECT_FALSE(spDynamic->SetData(bytes.data(), 0));
    EXPECT_TRUE(spDynamic->SetData(bytes.data(), 4096));
    EXPECT_FALSE(spDynamic->GetMetalBuffer()) << "up to 4096 bytes go inline";
    EXPECT_TRUE(spDynamic->SetData(bytes.data(), 4097));
    ASSERT_TRUE(spDynamic->GetMetalBuffer());
    EXPECT_EQ(spDynamic->GetMetalBuffer()->Length(), 4097u);
    // Holding the first buffer keeps it alive, so the next one cannot be given the same address
    // and the comparison below means what it says.
    const auto spFirst = spDynamic->GetMetalBuffer();
    EXPECT_TRUE(spDynamic->SetData(bytes.data(), 4500));
    EXPECT_NE(spDynamic->GetMetalBuffer(), spFirst) << "a buffer handed to an encoder is never written again";
    std::vector<uint8_t> shorter(4200);
    // The pattern differs from the constant 3 used so far, so bytes left over from the earlier
    // data would fail the comparison.
    for (size_t i = 0; i < shorter.size(); ++i)
        shorter[i] = uint8_t(i * 7 + 1);
    EXPECT_TRUE(spDynamic->SetData(shorter.data(), int(shorter.size())));
    ASSERT_TRUE(spDynamic->GetMetalBuffer());
    EXPECT_EQ(spDynamic->GetMetalBuffer()->Length(), 4200u) << "a fresh buffer holds just the new bytes";
    EXPECT_EQ(std::memcmp(spDynamic->GetMetalBuffer()->Contents(), shorter.data(), shorter.size()), 0);
    // GetLength does not shrink with the data: the current buffer holds 4200 bytes, yet the 4500
    // set earlier is still reported. The length of the current data has to be read from the Metal
    // buffer.
    EXPECT_EQ(spDynamic->GetLength(), 4500) << "the largest length seen";
    // The same bytes again are drawn from the same buffer; one changed byte, or a shorter run, makes a fresh one and
    // leaves the earlier buffer as its draws read it.
    const auto spHeld = spDynamic->GetMetalBuffer();
    EXPECT_TRUE(spDynamic->SetData(shorter.data(), int(shorter.size())));
    EXPECT_EQ(spDynamic->GetMetalBuffer(), spHeld) << "unchanged data";
    std::vector<uint8_t> changed = shorter;
    // The change is in the very last of the 4200 bytes, so a comparison that stops early would
    // wrongly reuse the old buffer.
    changed[4199] ^= 0xFF;
    EXPECT_TRUE(spDynamic->SetData(changed.data(), int(changed.size())));
    ASSERT_NE(spDynamic->GetMetalBuffer(), spHeld) << "one byte changed";
    EXPECT_EQ(std::memcmp(spDynamic->GetMetalBuffer()->Contents(), changed.data(), changed.size()), 0);
    EXPECT_EQ(std::memcmp(spHeld->Contents(), shorter.data(), shorter.size()), 0);
    const auto spChanged = spDynamic->GetMetalBuffer();
    // 4150 stays above the inline limit, so a Metal buffer is still needed. These bytes all match
    // the current contents, which means the length has to be compared as well.
    EXPECT_TRUE(spDynamic->SetData(changed.data(), 4150));
    EXPECT_NE(spDynamic->GetMetalBuffer(), spChanged) << "a leading part of the data";
    EXPECT_EQ(spDynamic->GetMetalBuffer()->Length(), 4150u);

    // Binding records the driver's current buffers; unbinding and destruction clear them.
    EXPECT_TRUE(spStatic->Bind());
    EXPECT_EQ(m_driver.GetCurrentVertexBuffer(), spStatic.get());
    EXPECT_TRUE(spStatic->Unbind());
    EXPECT_EQ(m_driver.GetCurrentVertexBuffer(), nullptr);
    EXPECT_TRUE(m_spIndexBuffer->Bind());
    EXPECT_EQ(m_driver.GetCurrentIndexBuffer(), m_spIndexBuffer.get());
    // The buffer goes away while still bound. Its destruction must clear the driver's pointer,
    // which would otherwise be left pointing at freed memory.
    m_spIndexBuffer.reset();
    EXPECT_EQ(m_driver.GetCurrentIndexBuffer(), nullptr);
    EXPECT_TRUE(spStatic->Destroy());
    EXPECT_FALSE(spStatic->GetMetalBuffer());
    EXPECT_FALSE(spStatic->Bind()) << "a destroyed buffer has no driver";
}

// Draws a quad whose indices are set only after the buffer is bound. Metal has an inline path for
// vertex bytes, but an indexed draw takes its indices from a Metal buffer, so even these 12 bytes
// need storage that the draw can use.
TEST_F(MetalTextureTest, DynamicIndicesAreDrawnFromTheBuffersOwnStorage)
{
    BeginFrame();
    IGPUProgram* pProgram = m_driver.GetGPUProgram(LIBZARNELO_SHADER_NAME_QUAD2D);
    const std::vector<SQuadVertex> quad = QuadVertices({0, 0, 16, 16, {0, 1, 0, 1}}, TSize<int>(64, 48));
    // 160 bytes are four vertices of 40 bytes each.
    auto spVertices = m_driver.CreateGPUBufferObject(const_cast<SQuadVertex*>(quad.data()),
                                                     IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                     IGPUBufferObject::BUFFER_USAGE_STATIC, 160, 40, 0);
    auto spIndices = m_driver.CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                    IGPUBufferObject::BUFFER_USAGE_DYNAMIC, 0, 2, 0);
    // The two triangles share the edge between vertices 1 and 2 and together fill the quad.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    pProgram->Use();
    spVertices->Bind();
    spIndices->Bind();
    // The data arrives after Bind and before the draw, so the draw has to see the buffer's
    // contents as they are at that point, not as they were when it was bound.
    EXPECT_TRUE(spIndices->SetData(indices, sizeof(indices)));
    m_driver.SetBlending(SBlendFunc::DISABLE);
    // Commit follows the choice of program and blending and comes before the draw, which depends
    // on both.
    pProgram->Commit();
    // The null pointer means that the six indices come from the bound index buffer and not from
    // caller memory.
    m_driver.DrawTriangleElements(6, static_cast<unsigned short*>(nullptr));
    const SFrame frame = EndFrame();
    // The two samples sit near opposite corners of the 16 x 16 quad, so a draw that leaves out
    // part of it is likely to show.
    EXPECT_TRUE(Near(frame.At(2, 2), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.At(14, 14), {0, 255, 0, 255}, 0));
}

// Builds its own application, window and drivers instead of using the fixture, because the driver
// has to be destroyed in the middle of the test. No expectation follows the last step; a mistake
// there would show as a crash or a memory checker report.
TEST(MetalBufferLifetime, ABufferMayOutliveItsDriver)
{
    EnsureMetalTestEnvironment();
    CHeadlessApplication application;
    CMetalTestWindow window(TSize<int>(16, 16));
    // Declared outside the inner block, so the shared driver outlives the one that was initialised
    // from it, and is itself destroyed before the window.
    CVideoDriverMetal shared;
    ASSERT_TRUE(shared.Initialize(&window, nullptr));
    // Declared before the inner block so that it still owns the buffer after the driver's
    // destructor has run.
    std::shared_ptr<IGPUBufferObject> spBuffer;
    {
        CVideoDriverMetal driver;
        ASSERT_TRUE(driver.Initialize(&window, &shared));
        spBuffer = driver.CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                IGPUBufferObject::BUFFER_USAGE_STATIC, 12, 2, 0);
        // Binding first makes this the harder case: the driver records the buffer as current, so
        // both sides know of each other when the driver goes away.
        ASSERT_TRUE(spBuffer && spBuffer->Bind());
    }
    spBuffer.reset();  // must not touch the destroyed driver
}

} // namespace

} // namespace libzarn::metaltest
