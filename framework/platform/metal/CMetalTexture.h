#pragma once
// A sampled texture of the Metal driver, made from a bitmap, a mipmap set or raw pixels by the driver that records it.
// Loader threads create and update textures through the shared driver while render threads sample them: the Metal
// texture is reached only through a locked copy of its pointer, and the stand-in texture itself locks its texels.

#include <atomic>
#include <memory>
#include <mutex>

#include <standin/gpu/Texture.h>
#include <standin/gpu/Types.h>

#include "framework/render/CMipmapSet.h"
#include "framework/render/CTexture.h"
#include "framework/render/ColorFormat.h"

namespace libzarn {

class CVideoDriverMetal;
class IBitmap;

class CMetalTexture : public CTexture {
public:
    // The sampler mask before creation: clamp to edge, linear filtering, no mipmaps.
    static constexpr int DEFAULT_SAMPLER_MASK = 0x31;

    CMetalTexture(bool bSmoothing, bool bRepeat, bool bMipmaps);
    ~CMetalTexture() override = default;

    // 0 on success, -1 on failure. The bitmap form makes the bitmap a one-level mipmap set.
    int Create(const std::shared_ptr<IBitmap>& spBitmap, CVideoDriverMetal* pDriver, bool bFlag);
    int Create(const std::shared_ptr<CMipmapSet>& spMipmapSet, CVideoDriverMetal* pDriver);
    // A zero width or height succeeds without making a texture.
    int Create(const void* pPixels, int width, int height, ECOLOR_FORMAT format, CVideoDriverMetal* pDriver,
               bool bFlag);

    static standin::gpu::PixelFormat GetMTLPixelFormatFromColorFormat(ECOLOR_FORMAT format);
    // Bytes one texel of the Metal format takes.
    static int GetMTLBytesPerPixel(standin::gpu::PixelFormat format);

    void Destroy() override;
    bool IsValid() const override;
    // The texture object itself (as an ITexture pointer); the driver's SetActiveTexture turns it back.
    void* GetDeviceTextureID() const override;
    // The Metal texture.
    void* GetSharedHandle() const override;
    const TSize<int>& GetSize() const override;
    const TSize<int>& GetOriginalSize() const override;
    bool HasMipMaps() const override;
    bool IsRenderTarget() const override;
    ITexture* GetRootTexture() override;
    bool GetTextureRegion(TRect<int>& region) const override;
    bool GetTextureFrame(TRect<int>& frame) const override;
    void AdjustVertexData(CVertexData2D& vertexData, int first, int count, int mode) override;
    void AdjustTexCoords(float* pCoordinates, int firstFloat, int count) override;
    int UpdateTextureContext(const std::shared_ptr<IBitmap>& spBitmap) override;
    // Replaces level 0 with rows of width x bytes per pixel and regenerates the mipmaps when it has them.
    int UpdateTextureContext(const void* pPixels) override;
    bool UpdateTextureContext(const std::shared_ptr<ITexture>& spTexture) override;
    bool BindTexture(int unit) override;
    bool UnbindTexture(int unit) override;

    // Regenerates levels 1 and up from level 0 through the driver's queue; blocks until done.
    virtual void GenerateAutomaticMipmaps();
    virtual int BuildSamplerMask(bool bMipmapped);

    // A reference to the Metal texture (null when none), safe against a concurrent Destroy.
    std::shared_ptr<standin::gpu::Texture> GetMetalTexture() const;
    int GetSamplerMask() const { return m_nSamplerMask; }
    ECOLOR_FORMAT GetColorFormat() const { return m_eColorFormat; }
    CVideoDriverMetal* GetDriver() const { return m_pDriver; }

protected:
    void SetMetalTexture(std::shared_ptr<standin::gpu::Texture> spTexture);
    // A texture of the format and size, or null; the size must lie within the driver's limit.
    std::shared_ptr<standin::gpu::Texture> NewMetalTexture(standin::gpu::TextureDescriptor desc) const;

    CVideoDriverMetal* m_pDriver = nullptr;
    TSize<int> m_sizeReported;
    TSize<int> m_sizeTexture;
    bool m_bMipmaps;
    ECOLOR_FORMAT m_eColorFormat = ECF_L8;
    int m_nSamplerMask = DEFAULT_SAMPLER_MASK;

private:
    bool UploadLevels(standin::gpu::Texture& texture, const CMipmapSet& mipmapSet) const;
    // Level 0 from pixels in the texture's colour format (three-byte pixels are expanded); false when refused.
    bool UploadLevel0(standin::gpu::Texture& texture, const void* pPixels) const;

    mutable std::mutex m_mutexMetalTexture;
    std::shared_ptr<standin::gpu::Texture> m_spMetalTexture;
    // Whether m_spMetalTexture holds a texture, set with it: every drawn image asks, on every window's render
    // thread, and the answer needs neither the lock nor a copy of the pointer.
    std::atomic<bool> m_bHasMetalTexture{false};
    // Serialises updates of the texels, so that a level-0 upload and its mipmap regeneration are not interleaved
    // with another thread's.
    std::mutex m_mutexUpdate;
};

} // namespace libzarn
