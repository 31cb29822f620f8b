// The Metal driver's creation of textures, render targets, GPU buffers and programs. Every creation answers an empty
// pointer (or null) on failure and frees what it had made.

#include <limits>
#include <new>

#include "framework/assets/IBitmap.h"
#include "framework/platform/metal/CMetalGPUBufferObject.h"
#include "framework/platform/metal/CMetalGPUProgram.h"
#include "framework/platform/metal/CMetalRenderTargetTexture.h"
#include "framework/platform/metal/CMetalTexture.h"
#include "framework/platform/metal/CVideoDriverMetal.h"

namespace libzarn {

// The sampling flags go to the constructor, and Create then fills the texture from the bitmap with
// this driver. An empty spBitmap is passed on as it comes, so Create decides the answer for it.
std::shared_ptr<ITexture> CVideoDriverMetal::CreateDeviceDependentTexture(const std::shared_ptr<IBitmap>& spBitmap,
                                                                          bool bSmoothing, bool bRepeat,
                                                                          bool bMipmaps, bool bFlag)
{
    auto spTexture = std::make_shared<CMetalTexture>(bSmoothing, bRepeat, bMipmaps);
    // The texture and render target Create methods report success as 0, while those of buffers and
    // programs return true. Swapping the two styles of test would turn every success into a
    // failure.
    if (spTexture->Create(spBitmap, this, bFlag) != 0)
        return {};
    return spTexture;
}

std::shared_ptr<ITexture> CVideoDriverMetal::AddTexture(const std::shared_ptr<CMipmapSet>& spMipmapSet,
                                                        bool bSmoothing, bool bRepeat)
{
    if (!spMipmapSet)
        return {};
    // This overload has no mipmap parameter; the constructor gets true where the other texture
    // creations pass bMipmaps.
    auto spTexture = std::make_shared<CMetalTexture>(bSmoothing, bRepeat, true);
    if (spTexture->Create(spMipmapSet, this) != 0)
        return {};
    return spTexture;
}

std::shared_ptr<ITexture> CVideoDriverMetal::AddTexture(const void* pPixels, unsigned int width, unsigned int height,
                                                        ECOLOR_FORMAT format, bool bSmoothing, bool bRepeat,
                                                        bool bMipmaps, bool bFlag)
{
    // The sides arrive unsigned but Create takes int, so the limit is the largest int. With a
    // 32-bit int that is 2147483647, and a width of 2147483648 is refused here instead of turning
    // negative in the cast.
    constexpr auto MAX_SIDE = static_cast<unsigned int>(std::numeric_limits<int>::max());
    if (!pPixels || width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE)
        return {};
    auto spTexture = std::make_shared<CMetalTexture>(bSmoothing, bRepeat, bMipmaps);
    // Both casts keep their value, since each side is now known to lie between 1 and MAX_SIDE. No
    // length goes with pPixels, so the caller must make the buffer match the size and format.
    if (spTexture->Create(pPixels, static_cast<int>(width), static_cast<int>(height), format, this, bFlag) != 0)
        return {};
    return spTexture;
}

std::shared_ptr<ITexture> CVideoDriverMetal::AddRenderTargetTexture(const TSize<int>& size, ECOLOR_FORMAT format,
                                                                    bool bFlag, bool bSmoothing, bool bMipmaps)
{
    auto spTarget = std::make_shared<CMetalRenderTargetTexture>(bFlag, bSmoothing, bMipmaps);
    // The size is already signed and goes on without a range check at this level, so Create's
    // result alone decides whether a target is returned.
    if (spTarget->Create(size, format, this) != 0)
        return {};
    return spTarget;
}

std::shared_ptr<IGPUBufferObject> CVideoDriverMetal::CreateGPUBufferObject(void* pData,
                                                                           IGPUBufferObject::eBufferType type,
                                                                           IGPUBufferObject::eBufferUsage usage,
                                                                           int length, unsigned int valueA,
                                                                           unsigned int valueB)
{
    auto spBuffer = std::make_shared<CMetalGPUBufferObject>();
    // Create takes the type and usage ahead of the data pointer, unlike this method's own
    // parameter order.
    if (!spBuffer->Create(this, type, usage, pData, length, valueA, valueB))
        return {};
    return spBuffer;
}

IGPUProgram* CVideoDriverMetal::CreateGPUProgramWithByteArrays(const char* pszVertexProgram,
                                                               const char* pszFragmentProgram, bool bFlag)
{
    // The nothrow form gives null when memory for the object runs out, which is what the next
    // check catches. The make_shared calls above throw std::bad_alloc in that case.
    auto* pProgram = new (std::nothrow) CMetalGPUProgram(this);
    if (!pProgram)
        return nullptr;
    if (!pProgram->Create(pszVertexProgram, pszFragmentProgram, bFlag)) {
        // No smart pointer holds the program, so this path has to delete it by hand before
        // returning.
        delete pProgram;
        return nullptr;
    }
    return pProgram;
}

// Follows the same steps as the overload above, but each program comes with an explicit length and
// pszExtraData is handed on too. The result is again a raw pointer, not a shared one.
IGPUProgram* CVideoDriverMetal::CreateGPUProgramWithByteArrays(const unsigned char* pVertexProgram, int vertexLength,
                                                               const unsigned char* pFragmentProgram,
                                                               int fragmentLength, const char* pszExtraData,
                                                               bool bFlag)
{
    auto* pProgram = new (std::nothrow) CMetalGPUProgram(this);
    if (!pProgram)
        return nullptr;
    if (!pProgram->Create(pVertexProgram, vertexLength, pFragmentProgram, fragmentLength, pszExtraData, bFlag)) {
        delete pProgram;
        return nullptr;
    }
    return pProgram;
}

} // namespace libzarn
