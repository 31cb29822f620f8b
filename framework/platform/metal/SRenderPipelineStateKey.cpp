/*
 * Turns a pipeline cache key into the descriptor fields that follow from it. PreBuildDescriptor
 * copies the formats, blending flag and write mask, and sends the four stored factor numbers
 * through ToMetalBlendFactor. It reads no state besides the key, so equal keys give equal results.
 */
#include "framework/platform/metal/SRenderPipelineStateKey.h"

#include "framework/render/SBlendFunc.h"

namespace libzarn {

namespace sg = standin::gpu;

namespace {

sg::BlendFactor ToMetalBlendFactor(uint32_t factor)
{
    switch (factor) {
    case SBlendFunc::FACTOR_ZERO:
        return sg::BlendFactor::Zero;
    case SBlendFunc::FACTOR_ONE:
        return sg::BlendFactor::One;
    case SBlendFunc::FACTOR_SRC_COLOR:
        return sg::BlendFactor::SourceColor;
    case SBlendFunc::FACTOR_ONE_MINUS_SRC_COLOR:
        return sg::BlendFactor::OneMinusSourceColor;
    case SBlendFunc::FACTOR_SRC_ALPHA:
        return sg::BlendFactor::SourceAlpha;
    case SBlendFunc::FACTOR_ONE_MINUS_SRC_ALPHA:
        return sg::BlendFactor::OneMinusSourceAlpha;
    case SBlendFunc::FACTOR_DST_ALPHA:
        return sg::BlendFactor::DestinationAlpha;
    case SBlendFunc::FACTOR_ONE_MINUS_DST_ALPHA:
        return sg::BlendFactor::OneMinusDestinationAlpha;
    case SBlendFunc::FACTOR_DST_COLOR:
        return sg::BlendFactor::DestinationColor;
    case SBlendFunc::FACTOR_ONE_MINUS_DST_COLOR:
        return sg::BlendFactor::OneMinusDestinationColor;
    // An unlisted number gives the same Metal factor as FACTOR_SRC_ALPHA, although keys holding
    // the two numbers still compare as different.
    default:
        return sg::BlendFactor::SourceAlpha;
    }
}

} // namespace

sg::RenderPipelineDescriptor SRenderPipelineStateKey::PreBuildDescriptor() const
{
    sg::RenderPipelineDescriptor desc;
    desc.sampleCount = 1;
    desc.depthFormat = m_eDepthStencilFormat;
    desc.stencilFormat = m_eDepthStencilFormat;
    sg::ColorAttachmentDescriptor& color = desc.color0;
    color.pixelFormat = m_eColorFormat;
    color.blendingEnabled = m_bBlendingEnabled;
    color.rgbOp = sg::BlendOperation::Add;
    color.alphaOp = sg::BlendOperation::Add;
    // The factors are filled in even when blending is disabled.
    color.srcRGB = ToMetalBlendFactor(m_uSrcColor);
    color.srcA = ToMetalBlendFactor(m_uSrcAlpha);
    color.dstRGB = ToMetalBlendFactor(m_uDstColor);
    color.dstA = ToMetalBlendFactor(m_uDstAlpha);
    // Only the low 32 bits of the mask survive: 0x10000000F and 0xF both become 0xF, yet they
    // remain separate keys.
    color.writeMask = static_cast<uint32_t>(m_ullWriteMask);
    return desc;
}

} // namespace libzarn
