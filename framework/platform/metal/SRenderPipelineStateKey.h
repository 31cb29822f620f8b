#pragma once
// The key of the process-wide render pipeline cache: program, blending, attachment formats and write mask. Ordered
// field by field: program, the four blend factors, the reserved field, colour format, depth-stencil format, write
// mask, and last the blending flag.

#include <cstdint>
#include <tuple>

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
