/*
 * Turns bitmaps, mipmap sets or raw pixels into a GPU texture that loader threads can replace
 * while render threads sample it. Creation records the driver, settles size and colour format,
 * allocates through NewMetalTexture, uploads, and only then publishes with SetMetalTexture. Mipmap
 * generation follows publishing because it fetches the texture through GetMetalTexture. Later
 * pixel updates write into the published texture and rely on the colour format that creation
 * stored.
 */
#include "framework/platform/metal/CMetalTexture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <standin/gpu/BlitCommandEncoder.h>
#include <standin/gpu/CommandBuffer.h>
#include <standin/gpu/CommandQueue.h>
#include <standin/gpu/Device.h>

#include "framework/assets/CBitmap.h"
#include "framework/assets/CColorConverter.h"
#include "framework/render/CTextureContents.h"
#include "framework/render/CVertexData2D.h"
#include "framework/platform/metal/CVideoDriverMetal.h"

namespace libzarn {

namespace sg = standin::gpu;

namespace {

// Formats the texture cannot hold as they are: three-byte and 16-bit pixels, uploaded as four bytes red, green,
// blue, alpha.
bool NeedsExpansion(ECOLOR_FORMAT format)
{
    return format == ECF_R8G8B8 || format == ECF_A1R5G5B5 || format == ECF_R5G6B5;
}

// count pixels of the format as bytes red, green, blue, alpha (alpha 255 where the format has none).
void ExpandPixels(const void* pSource, ECOLOR_FORMAT format, size_t count, uint8_t* pDestination)
{
    // The three-byte converter already writes red first, so this case must leave before the swap
    // below, which would exchange red and blue.
    if (format == ECF_R8G8B8) {
        CBitmap::convert_rgb_to_rgba(pDestination, static_cast<const uint8_t*>(pSource), static_cast<int>(count));
        return;
    }
    // The converter writes 0xAARRGGBB words (bytes blue, green, red, alpha); the texture reads red first.
    CColorConverter::convert_viaFormat(pSource, format, static_cast<int>(count), pDestination, ECF_A8R8G8B8);
    // Swapping bytes 0 and 2 moves red to the front: red 0x11, green 0x22, blue 0x33 arrive as 33
    // 22 11 FF and leave as 11 22 33 FF.
    for (size_t i = 0; i < count; ++i)
        std::swap(pDestination[4 * i], pDestination[4 * i + 2]);
}

std::vector<uint8_t> ExpandToRgba(const void* pPixels, ECOLOR_FORMAT format, size_t count)
{
    std::vector<uint8_t> rgba(count * 4);
    ExpandPixels(pPixels, format, count, rgba.data());
    return rgba;
}

// A bitmap of a format the texture cannot hold as a new bitmap of format 5 with bytes red, green, blue, alpha.
std::shared_ptr<IBitmap> ExpandBitmap(const std::shared_ptr<IBitmap>& spBitmap)
{
    const TSize<int>& size = spBitmap->GetDimension();
    auto spExpanded = std::make_shared<CBitmap>(ECF_A8R8G8B8, size);
    const void* pSource = spBitmap->Lock();
    void* pDestination = spExpanded->Lock();
    if (pSource && pDestination)
        ExpandPixels(pSource, spBitmap->GetColorFormat(), size_t(size.width) * size_t(size.height),
                     static_cast<uint8_t*>(pDestination));
    spExpanded->Unlock();
    spBitmap->Unlock();
    return spExpanded;
}

} // namespace

CMetalTexture::CMetalTexture(bool bSmoothing, bool bRepeat, bool bMipmaps)
    : CTexture(bSmoothing, bRepeat), m_bMipmaps(bMipmaps)
{
}

// Formats without a case of their own end at RGBA8Unorm, so the answer does not prove that the
// pixels fit. ECF_R5G6B5 has two bytes per pixel against four per texel, which is why uploads
// expand first or compare the sizes.
sg::PixelFormat CMetalTexture::GetMTLPixelFormatFromColorFormat(ECOLOR_FORMAT format)
{
    switch (format) {
    case ECF_L8:
        return sg::PixelFormat::R8Unorm;
    case ECF_A8:
        return sg::PixelFormat::A8Unorm;
    case ECF_B8G8R8A8:
        return sg::PixelFormat::BGRA8Unorm;
    default:
        return sg::PixelFormat::RGBA8Unorm;
    }
}

int CMetalTexture::GetMTLBytesPerPixel(sg::PixelFormat format)
{
    return format == sg::PixelFormat::R8Unorm || format == sg::PixelFormat::A8Unorm ? 1 : 4;
}

std::shared_ptr<sg::Texture> CMetalTexture::GetMetalTexture() const
{
    std::lock_guard<std::mutex> lock(m_mutexMetalTexture);
    return m_spMetalTexture;
}

void CMetalTexture::SetMetalTexture(std::shared_ptr<sg::Texture> spTexture)
{
    // Pointer and flag change under one lock, so two racing setters cannot leave them in
    // disagreement. A thread that took a copy earlier keeps the old texture alive until it drops
    // it.
    std::lock_guard<std::mutex> lock(m_mutexMetalTexture);
    m_spMetalTexture = std::move(spTexture);
    m_bHasMetalTexture.store(m_spMetalTexture != nullptr, std::memory_order_release);
    // Runs with the mutex still held; std::mutex is not recursive, so nothing called from here may
    // ask this texture for GetMetalTexture.
    CTextureContents::Changed();
}

std::shared_ptr<sg::Texture> CMetalTexture::NewMetalTexture(sg::TextureDescriptor desc) const
{
    const std::shared_ptr<sg::Device>& spDevice = CVideoDriverMetal::GetMetalDevice();
    // The driver member is tested here, so both Create forms must store it before they allocate.
    if (!m_pDriver || !spDevice || !m_pDriver->IsTextureSizeSupported(desc.width, desc.height))
        return nullptr;
    return spDevice->NewTexture(desc);
}

int CMetalTexture::Create(const std::shared_ptr<IBitmap>& spBitmap, CVideoDriverMetal* pDriver, bool)
{
    if (!spBitmap)
        return -1;
    auto spMipmapSet = std::make_shared<CMipmapSet>();
    spMipmapSet->AddBitmap(spBitmap);
    return Create(spMipmapSet, pDriver);
}

int CMetalTexture::Create(const std::shared_ptr<CMipmapSet>& spMipmapSet, CVideoDriverMetal* pDriver)
{
    if (!spMipmapSet || !pDriver || spMipmapSet->size() == 0)
        return -1;
    m_pDriver = pDriver;
    // The loop variable refers into the caller's set: a converted bitmap replaces the entry there.
    // Conversion has to precede the reading of the first bitmap's format below.
    for (std::shared_ptr<IBitmap>& spBitmap : *spMipmapSet) {
        if (!spBitmap)
            return -1;
        if (NeedsExpansion(spBitmap->GetColorFormat()))
            spBitmap = ExpandBitmap(spBitmap);
    }
    if (!pDriver->GetNativeHandle())
        return -1;

    const IBitmap& first = **spMipmapSet->begin();
    m_sizeReported = m_sizeTexture = first.GetDimension();
    // After an expansion this is ECF_A8R8G8B8, not the source format. A texture made from an
    // ECF_R5G6B5 bitmap therefore expects four bytes per pixel in later updates, whereas one made
    // from raw ECF_R5G6B5 pixels goes on taking two.
    m_eColorFormat = first.GetColorFormat();
    const size_t levels = spMipmapSet->size();
    // Supplied levels make the texture mipmapped whatever the constructor was told. A later update
    // from raw pixels then regenerates the lower levels from level 0, replacing the supplied ones.
    if (!m_bMipmaps && levels > 1)
        m_bMipmaps = true;

    const sg::PixelFormat pixelFormat = GetMTLPixelFormatFromColorFormat(m_eColorFormat);
    // Pixels whose size differs from the texels they would fill cannot be uploaded as they are.
    if (GetColorFormatBytesPerPixel(m_eColorFormat) != GetMTLBytesPerPixel(pixelFormat))
        return -1;
    sg::TextureDescriptor desc =
        sg::TextureDescriptor::Texture2D(pixelFormat, m_sizeTexture.width, m_sizeTexture.height, m_bMipmaps);
    desc.usage = sg::TextureUsage::ShaderRead;
    if (levels > 1)
        desc.mipmapLevelCount = static_cast<int>(levels);
    std::shared_ptr<sg::Texture> spTexture = NewMetalTexture(desc);
    if (!spTexture || !UploadLevels(*spTexture, *spMipmapSet))
        return -1;
    // Published only after the upload succeeded, so a render thread never fetches a texture whose
    // level 0 is still empty, and a failure above leaves the previous texture in place.
    SetMetalTexture(std::move(spTexture));
    if (m_bMipmaps && levels == 1)
        GenerateAutomaticMipmaps();
    m_nSamplerMask = BuildSamplerMask(m_bMipmaps || levels > 1);
    return 0;
}

// The position in the set is the mipmap level, so the order of the bitmaps matters. After a
// failure the loop still locks and unlocks the remaining bitmaps but uploads nothing more.
bool CMetalTexture::UploadLevels(sg::Texture& texture, const CMipmapSet& mipmapSet) const
{
    int level = 0;
    bool bUploaded = true;
    for (const std::shared_ptr<IBitmap>& spBitmap : mipmapSet) {
        const TSize<int>& size = spBitmap->GetDimension();
        const void* pPixels = spBitmap->Lock();
        bUploaded = bUploaded && pPixels &&
                    texture.ReplaceRegion(0, 0, size.width, size.height, level, pPixels,
                                          static_cast<size_t>(spBitmap->GetPitch()));
        spBitmap->Unlock();
        ++level;
    }
    return bUploaded;
}

int CMetalTexture::Create(const void* pPixels, int width, int height, ECOLOR_FORMAT format, CVideoDriverMetal* pDriver,
                          bool)
{
    if (!pDriver || !pPixels || width < 0 || height < 0)
        return -1;
    if (width == 0 || height == 0)
        return 0;
    m_pDriver = pDriver;
    if (!pDriver->GetNativeHandle())
        return -1;
    m_sizeReported = m_sizeTexture = TSize<int>(width, height);
    // The caller's format is kept, not the expanded one, because UploadLevel0 decides by it on
    // each upload whether to expand.
    m_eColorFormat = format;

    const sg::PixelFormat pixelFormat = GetMTLPixelFormatFromColorFormat(format);
    sg::TextureDescriptor desc = sg::TextureDescriptor::Texture2D(pixelFormat, width, height, m_bMipmaps);
    desc.usage = sg::TextureUsage::ShaderRead;
    std::shared_ptr<sg::Texture> spTexture = NewMetalTexture(desc);
    if (!spTexture)
        return -1;
    if (!UploadLevel0(*spTexture, pPixels))
        return -1;
    SetMetalTexture(std::move(spTexture));
    if (m_bMipmaps)
        GenerateAutomaticMipmaps();
    m_nSamplerMask = BuildSamplerMask(m_bMipmaps);
    return 0;
}

void CMetalTexture::Destroy()
{
    SetMetalTexture(nullptr);
}

bool CMetalTexture::IsValid() const
{
    // The acquire pairs with the release in SetMetalTexture. A true answer can be outdated at
    // once, so code that needs the texture must still test what GetMetalTexture returns.
    return m_bHasMetalTexture.load(std::memory_order_acquire);
}

void* CMetalTexture::GetDeviceTextureID() const
{
    // The cast to ITexture* comes first because a base class may lie at another address than the
    // object; whoever reads the void* must cast it back to ITexture* too.
    return static_cast<ITexture*>(const_cast<CMetalTexture*>(this));
}

void* CMetalTexture::GetSharedHandle() const
{
    return GetMetalTexture().get();
}

const TSize<int>& CMetalTexture::GetSize() const
{
    return m_sizeTexture;
}

const TSize<int>& CMetalTexture::GetOriginalSize() const
{
    return m_sizeReported;
}

bool CMetalTexture::HasMipMaps() const
{
    return m_bMipmaps;
}

bool CMetalTexture::IsRenderTarget() const
{
    return false;
}

ITexture* CMetalTexture::GetRootTexture()
{
    return this;
}

bool CMetalTexture::GetTextureRegion(TRect<int>& region) const
{
    region = TRect<int>(0, 0, m_sizeTexture.width, m_sizeTexture.height);
    return true;
}

bool CMetalTexture::GetTextureFrame(TRect<int>&) const
{
    return false;
}

void CMetalTexture::AdjustVertexData(CVertexData2D& vertexData, int first, int count, int)
{
    if (m_sizeReported == m_sizeTexture || m_sizeTexture.width <= 0 || m_sizeTexture.height <= 0 || first < 0)
        return;
    // Shrinks coordinates that span the reported image to the part of the texture it fills: with
    // 100 reported in 128 texels, 1.0 becomes 0.78125. Both Create forms set the two sizes equal,
    // which returns above.
    const float sx = static_cast<float>(m_sizeReported.width) / static_cast<float>(m_sizeTexture.width);
    const float sy = static_cast<float>(m_sizeReported.height) / static_cast<float>(m_sizeTexture.height);
    // Added in 64 bits so that first + count cannot overflow, then cut to the vertices present; a
    // negative count gives an empty loop.
    const int last = std::min<int64_t>(int64_t{first} + count, vertexData.GetVerticesCount());
    float* pCoordinates = vertexData.GetTxCoordinatesArray();
    for (int i = first; i < last; ++i) {
        pCoordinates[2 * i] *= sx;
        pCoordinates[2 * i + 1] *= sy;
    }
}

void CMetalTexture::AdjustTexCoords(float* pCoordinates, int firstFloat, int count)
{
    if (!pCoordinates || m_sizeReported == m_sizeTexture || m_sizeTexture.width <= 0 || m_sizeTexture.height <= 0)
        return;
    const float sx = static_cast<float>(m_sizeReported.width) / static_cast<float>(m_sizeTexture.width);
    const float sy = static_cast<float>(m_sizeReported.height) / static_cast<float>(m_sizeTexture.height);
    // firstFloat counts floats while count counts pairs: firstFloat 4 and count 2 change floats 4
    // to 7. No length is known here, so the caller must provide firstFloat + 2 * count floats.
    for (int i = 0; i < count; ++i) {
        pCoordinates[firstFloat + 2 * i] *= sx;
        pCoordinates[firstFloat + 2 * i + 1] *= sy;
    }
}

int CMetalTexture::UpdateTextureContext(const std::shared_ptr<IBitmap>& spBitmap)
{
    return GetMetalTexture() && spBitmap && m_pDriver ? 0 : -1;
}

int CMetalTexture::UpdateTextureContext(const void* pPixels)
{
    std::shared_ptr<sg::Texture> spTexture = GetMetalTexture();
    if (!pPixels || !spTexture || !m_pDriver)
        return -1;
    std::lock_guard<std::mutex> lock(m_mutexUpdate);
    if (!UploadLevel0(*spTexture, pPixels))
        return -1;
    if (m_bMipmaps)
        GenerateAutomaticMipmaps();
    // The pointer does not change on this path, so SetMetalTexture is not involved and the change
    // has to be announced here.
    CTextureContents::Changed();
    return 0;
}

bool CMetalTexture::UploadLevel0(sg::Texture& texture, const void* pPixels) const
{
    // The size comes from the texture itself; pPixels carries no length and must cover width x
    // height pixels of m_eColorFormat. For 2 x 2 pixels of ECF_R5G6B5, 8 bytes are read, expanded
    // to 16 and uploaded with a pitch of 8.
    const int width = texture.Width();
    const int height = texture.Height();
    // Declared outside the branch because pUpload may point into it until ReplaceRegion returns.
    std::vector<uint8_t> vecExpanded;
    const void* pUpload = pPixels;
    int bytesPerPixel = GetColorFormatBytesPerPixel(m_eColorFormat);
    if (NeedsExpansion(m_eColorFormat)) {
        vecExpanded = ExpandToRgba(pPixels, m_eColorFormat, static_cast<size_t>(width) * static_cast<size_t>(height));
        pUpload = vecExpanded.data();
        bytesPerPixel = 4;
    }
    // Rows of another texel size would be read as texels they are not, past the end of the caller's pixels.
    if (bytesPerPixel != GetMTLBytesPerPixel(texture.Format()))
        return false;
    return texture.ReplaceRegion(0, 0, width, height, 0, pUpload, static_cast<size_t>(width) * bytesPerPixel);
}

bool CMetalTexture::UpdateTextureContext(const std::shared_ptr<ITexture>& spTexture)
{
    return spTexture && GetMetalTexture() && m_pDriver;
}

bool CMetalTexture::BindTexture(int)
{
    return true;
}

bool CMetalTexture::UnbindTexture(int)
{
    return true;
}

void CMetalTexture::GenerateAutomaticMipmaps()
{
    std::shared_ptr<sg::Texture> spTexture = GetMetalTexture();
    if (!m_pDriver || !spTexture)
        return;
    const std::shared_ptr<sg::CommandQueue>& spQueue = m_pDriver->GetMetalCommandQueue();
    std::shared_ptr<sg::CommandBuffer> spCommands = spQueue ? spQueue->NewCommandBuffer() : nullptr;
    std::shared_ptr<sg::BlitCommandEncoder> spBlit = spCommands ? spCommands->BlitCommandEncoder() : nullptr;
    if (!spBlit)
        return;
    spBlit->GenerateMipmaps(*spTexture);
    spBlit->EndEncoding();
    spCommands->Commit();
    spCommands->WaitUntilCompleted();
}

// Starts at 1, adds 0x2 for repeat, then a filter part and a mipmap part. Smoothing alone gives 1
// + 0x30 = 0x31, the default mask; smoothing with repeat and mipmaps gives 1 + 0x2 + 0x30 + 0x80 =
// 0xB3; mipmaps alone give 1 + 0x0C + 0x40 = 0x4D.
int CMetalTexture::BuildSamplerMask(bool bMipmapped)
{
    const int mipmapped = bMipmapped ? 1 : 0;
    return 1 + (GetRepeat() ? 0x2 : 0) + (GetSmoothing() ? 0x30 + 0x80 * mipmapped : 0x0C + 0x40 * mipmapped);
}

} // namespace libzarn
