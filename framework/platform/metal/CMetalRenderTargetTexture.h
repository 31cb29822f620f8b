#pragma once
// An off-screen render target of the Metal driver: a texture drawn into by its creating driver's current command
// buffer between BindRenderTarget and UnbindRenderTarget (cleared on a bind that asks for it, kept otherwise; without
// depth or stencil), and sampled like any texture afterwards.

#include <memory>

#include <standin/gpu/Descriptors.h>
#include <standin/gpu/RenderCommandEncoder.h>

#include "framework/render/IRenderTargetTexture.h"
#include "framework/platform/metal/CMetalTexture.h"

namespace libzarn {

class CMetalRenderTargetTexture : public CMetalTexture, public IRenderTargetTexture {
public:
    CMetalRenderTargetTexture(bool bFlag, bool bSmoothing, bool bMipmaps);
    // Destroys the target when it is valid.
    ~CMetalRenderTargetTexture() override;

    // 0 on success, -1 on failure (no driver or device, a size outside the driver's limit).
    int Create(const TSize<int>& size, ECOLOR_FORMAT format, CVideoDriverMetal* pDriver);

    // Starts a pass into the texture on the driver's current command buffer and makes it the current encoder; the pass
    // clears to clearColor or loads the texture's earlier content.
    bool BindRenderTarget(bool bClear = true, const SColor& clearColor = SColor()) override;
    // Ends that pass and gives drawing back to the driver's main encoder; regenerates mipmaps when it has them.
    bool UnbindRenderTarget() override;
    void* GetDeviceDepthStencilTextureID() const override;

    void Destroy() override;
    bool IsValid() const override;
    bool IsRenderTarget() const override;
    // The pixels of a render target come only from drawing.
    int UpdateTextureContext(const std::shared_ptr<IBitmap>& spBitmap) override;
    int UpdateTextureContext(const void* pPixels) override;
    bool UpdateTextureContext(const std::shared_ptr<ITexture>& spTexture) override;

private:
    std::shared_ptr<standin::gpu::RenderCommandEncoder> m_spTargetEncoder;
    std::unique_ptr<standin::gpu::RenderPassDescriptor> m_upTargetPass;
    TSize<int> m_sizeRequested;
    bool m_bFlag;
};

} // namespace libzarn
