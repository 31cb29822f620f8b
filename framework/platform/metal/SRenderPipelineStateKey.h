#pragma once
// The key of the process-wide pipeline cache (program, blending, attachment formats, write mask), ordered field by
// field with the blending flag last; it also fills in the pipeline descriptor fields it determines.

#include <cstdint>
#include <tuple>

#include <standin/gpu/Descriptors.h>
#include <standin/gpu/Types.h>

namespace libzarn {

struct SRenderPipelineStateKey {
    int64_t m_llProgramId = 0;
    bool m_bBlendingEnabled = false;
    uint32_t m_uSrcColor = 0;
    uint32_t m_uDstColor = 0;
    uint32_t m_uSrcAlpha = 0;
    uint32_t m_uDstAlpha = 0;
    int32_t m_nReserved = 0;
    standin::gpu::PixelFormat m_eColorFormat = standin::gpu::PixelFormat::Invalid;
    standin::gpu::PixelFormat m_eDepthStencilFormat = standin::gpu::PixelFormat::Invalid;
    uint64_t m_ullWriteMask = 0;

    // A new descriptor with sample count 1, both depth and stencil formats the key's depth-stencil format, and colour
    // attachment 0 in the key's colour format with its blending (add, factors mapped from their classic numbers, an
    // unknown number becoming source alpha) and write mask; functions and vertex layout are left to the caller.
    standin::gpu::RenderPipelineDescriptor PreBuildDescriptor() const;

    friend bool operator<(const SRenderPipelineStateKey& a, const SRenderPipelineStateKey& b)
    {
        auto tie = [](const SRenderPipelineStateKey& k) {
            return std::tie(k.m_llProgramId, k.m_uSrcColor, k.m_uDstColor, k.m_uSrcAlpha, k.m_uDstAlpha, k.m_nReserved,
                            k.m_eColorFormat, k.m_eDepthStencilFormat, k.m_ullWriteMask, k.m_bBlendingEnabled);
        };
        return tie(a) < tie(b);
    }
};

} // namespace libzarn
