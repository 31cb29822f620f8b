/*
 * Keeps a texture that the GPU can both draw into and sample, together with the render pass
 * descriptor used to draw into it. Create builds the two; BindRenderTarget adjusts the descriptor,
 * opens an encoder from it and installs that encoder in the driver, and UnbindRenderTarget ends it
 * and clears the driver's current one. Each successful bind needs its unbind before the texture is
 * sampled.
 */
#include "framework/platform/metal/CMetalRenderTargetTexture.h"

#include <standin/gpu/CommandBuffer.h>

#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/render/CTextureContents.h"

namespace libzarn {

namespace sg = standin::gpu;

CMetalRenderTargetTexture::CMetalRenderTargetTexture(bool bFlag, bool bSmoothing, bool bMipmaps)
    : CMetalTexture(bSmoothing, false, bMipmaps), m_bFlag(bFlag)
{
}

CMetalRenderTargetTexture::~CMetalRenderTargetTexture()
{
    // Virtual calls in a destructor stop at this class, so this tests both texture and pass.
    if (IsValid())
        CMetalRenderTargetTexture::Destroy();
}

int CMetalRenderTargetTexture::Create(const TSize<int>& size, ECOLOR_FORMAT format, CVideoDriverMetal* pDriver)
{
    if (!pDriver)
        return -1;
    m_sizeRequested = size;
    m_pDriver = pDriver;
    if (!pDriver->GetNativeHandle())
        return -1;
    m_sizeReported = m_sizeTexture = size;
    m_eColorFormat = format;
    sg::TextureDescriptor desc = sg::TextureDescriptor::Texture2D(GetMTLPixelFormatFromColorFormat(format), size.width,
                                                                  size.height, m_bMipmaps);
    desc.usage = sg::TextureUsage::ShaderRead | sg::TextureUsage::RenderTarget;
    // Private storage is GPU memory that the CPU cannot access, which fits the
    // UpdateTextureContext overloads refusing every upload.
    desc.storage = sg::StorageMode::Private;
    std::shared_ptr<sg::Texture> spTexture = NewMetalTexture(desc);
    if (!spTexture)
        return -1;
    // Pass and texture are stored only after the allocation has succeeded. The color load action
    // and clear color set here are replaced on each bind.
    auto upPass = std::make_unique<sg::RenderPassDescriptor>();
    upPass->color0.texture = spTexture;
    upPass->color0.load = sg::LoadAction::Clear;
    upPass->color0.store = sg::StoreAction::Store;
    upPass->color0.clearColor = {0, 0, 0, 0};
    upPass->depth.load = sg::LoadAction::Clear;
    upPass->depth.clearDepth = 1.0;
    m_upTargetPass = std::move(upPass);
    SetMetalTexture(std::move(spTexture));
    return 0;
}

bool CMetalRenderTargetTexture::BindRenderTarget(bool bClear, const SColor& clearColor)
{
    std::shared_ptr<sg::Texture> spTexture = GetMetalTexture();
    if (!spTexture || !m_upTargetPass || !m_pDriver)
        return false;
    // A target re-bound in the middle of drawing into it (an outer filter pass after an inner one) must keep its
    // earlier content.
    m_upTargetPass->color0.load = bClear ? sg::LoadAction::Clear : sg::LoadAction::Load;
    m_upTargetPass->color0.clearColor = {clearColor.GetRedF(), clearColor.GetGreenF(), clearColor.GetBlueF(),
                                         clearColor.GetAlphaF()};
    // Outside a frame there is no command buffer to encode into.
    const std::shared_ptr<sg::CommandBuffer>& spCommands = m_pDriver->GetMetalCommandBuffer();
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder =
        spCommands ? spCommands->RenderCommandEncoder(*m_upTargetPass) : nullptr;
    // Returning here leaves the driver's current encoder and formats untouched.
    if (!spEncoder)
        return false;
    // A new Metal encoder starts with clockwise front faces and no culling, so both must be set
    // for each pass.
    spEncoder->SetFrontFacingWinding(sg::Winding::CCW);
    spEncoder->SetCullMode(sg::CullMode::Back);
    m_spTargetEncoder = spEncoder;
    m_pDriver->SetCurrentMetalRenderCommandEncoder(spEncoder);
    // Metal requires a pipeline's attachment formats to match the pass; Invalid stands for the
    // absent depth attachment.
    m_pDriver->SetCurrentBuffersPixelFormats(spTexture->Format(), sg::PixelFormat::Invalid);
    CTextureContents::Changed();
    return true;
}

bool CMetalRenderTargetTexture::UnbindRenderTarget()
{
    if (!GetMetalTexture() || !m_spTargetEncoder || !m_pDriver)
        return false;
    // The pass must end before mipmaps are generated: Metal allows one open encoder per command
    // buffer, and the smaller levels are made from the finished drawing.
    m_spTargetEncoder->EndEncoding();
    m_spTargetEncoder.reset();
    m_pDriver->SetCurrentMetalRenderCommandEncoder(nullptr);
    if (m_bMipmaps)
        GenerateAutomaticMipmaps();
    return true;
}

void* CMetalRenderTargetTexture::GetDeviceDepthStencilTextureID() const
{
    return nullptr;
}

void CMetalRenderTargetTexture::Destroy()
{
    m_upTargetPass.reset();
    m_spTargetEncoder.reset();
    CMetalTexture::Destroy();
}

bool CMetalRenderTargetTexture::IsValid() const
{
    // A texture without its pass descriptor could be sampled but not bound, so both are required.
    return CMetalTexture::IsValid() && m_upTargetPass;
}

bool CMetalRenderTargetTexture::IsRenderTarget() const
{
    return true;
}

// This overload and the two below ignore their argument and report failure, leaving the drawn
// content alone.
int CMetalRenderTargetTexture::UpdateTextureContext(const std::shared_ptr<IBitmap>&)
{
    return -1;
}

int CMetalRenderTargetTexture::UpdateTextureContext(const void*)
{
    return -1;
}

bool CMetalRenderTargetTexture::UpdateTextureContext(const std::shared_ptr<ITexture>&)
{
    return false;
}

} // namespace libzarn
