#pragma once
// A texture that can be drawn into: the video driver binds it when it becomes the render target and unbinds it when
// drawing moves elsewhere, both within one frame of the driver that created it.

#include "framework/base/SColor.h"

namespace libzarn {

class IRenderTargetTexture {
public:
    virtual ~IRenderTargetTexture() = default;

    // Makes the target the destination of the following draws; false when it cannot be drawn into now. With bClear
    // the target starts from clearColor, without it the target keeps what was drawn into it before.
    virtual bool BindRenderTarget(bool bClear = true, const SColor& clearColor = SColor()) = 0;
    // Ends drawing into the target and gives the destination back to the window.
    virtual bool UnbindRenderTarget() = 0;
    // The target's own depth and stencil texture; render targets have none.
    virtual void* GetDeviceDepthStencilTextureID() const = 0;
};

} // namespace libzarn
