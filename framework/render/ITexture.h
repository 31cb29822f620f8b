#pragma once
// A texture as display objects, the render support and the filters use it: a device texture made by a video driver,
// or a region of another texture. Sampling flags may change on any thread; everything else is render-thread work.

#include <memory>

#include "framework/base/TRect.h"
#include "framework/base/TSize.h"

namespace libzarn {

class CVertexData2D;
class IBitmap;

class ITexture {
public:
    virtual ~ITexture() = default;

    // Releases the device texture; the object lives on, invalid.
    virtual void Destroy() = 0;
    virtual bool IsValid() const = 0;
    // Opaque driver handle, used for binding and for identity.
    virtual void* GetDeviceTextureID() const = 0;
    // Handle shared with other drivers; none by default.
    virtual void* GetSharedHandle() const = 0;
    virtual const TSize<int>& GetSize() const = 0;
    // Untrimmed size.
    virtual const TSize<int>& GetOriginalSize() const = 0;
    virtual bool HasMipMaps() const = 0;
    virtual bool GetSmoothing() const = 0;
    virtual void SetSmoothing(bool bSmoothing) = 0;
    virtual bool HasSmoothingChanged() const = 0;
    virtual bool GetRepeat() const = 0;
    virtual void SetRepeat(bool bRepeat) = 0;
    virtual bool HasRepeatChanged() const = 0;
    virtual bool IsRenderTarget() const = 0;
    // The texture whose device texture is sampled when this one is drawn.
    virtual ITexture* GetRootTexture() = 0;
    // Region in the parent; false when there is none.
    virtual bool GetTextureRegion(TRect<int>& region) const = 0;
    // Trim frame; false when there is none.
    virtual bool GetTextureFrame(TRect<int>& frame) const = 0;
    // Fits a run of vertices (a quad) to the texture: coordinates into the device texture, positions to the trim.
    virtual void AdjustVertexData(CVertexData2D& vertexData, int first, int count, int mode) = 0;
    // Maps count (u, v) pairs, starting at coordinates[firstFloat], into the device texture.
    virtual void AdjustTexCoords(float* pCoordinates, int firstFloat, int count) = 0;
    // Replace the pixels; 0 on success, -1 on failure (the texture form answers whether it could).
    virtual int UpdateTextureContext(const std::shared_ptr<IBitmap>& spBitmap) = 0;
    virtual int UpdateTextureContext(const void* pPixels) = 0;
    virtual bool UpdateTextureContext(const std::shared_ptr<ITexture>& spTexture) = 0;
    virtual bool BindTexture(int unit) = 0;
    virtual bool UnbindTexture(int unit) = 0;
    // A shared pointer to this texture; throws std::bad_weak_ptr when no shared pointer owns it.
    virtual std::shared_ptr<ITexture> GetSelfDisplayObjectPtr() = 0;
};

} // namespace libzarn
