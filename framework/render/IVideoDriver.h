#pragma once
// The one drawing interface of the framework; every window has its own driver, and one shared, window-less driver
// creates textures and programs for other threads. Creation answers an empty pointer (or null) on failure.

#include <memory>
#include <string>

#include "framework/render/ColorFormat.h"
#include "framework/render/ColorWriteMask.h"
#include "framework/events/IEventDispatcher.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/SBlendFunc.h"
#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "framework/base/TSize.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CMipmapSet;
class IBitmap;
class IGPUProgram;
class ITexture;
class IWindow;

// Feature numbers a driver is asked about. Only the self-paced frame loop has a meaning its caller relies on: a
// driver that supports it lets the render thread draw without pacing.
enum eVideoDriverFeature : int {
    VIDEO_DRIVER_FEATURE_0 = 0,
    VIDEO_DRIVER_FEATURE_1 = 1,
    VIDEO_DRIVER_FEATURE_2 = 2,
    VIDEO_DRIVER_FEATURE_3 = 3,
    VIDEO_DRIVER_FEATURE_4 = 4,
    VIDEO_DRIVER_FEATURE_SELF_PACED_FRAMES = 5,
};

// Depth and stencil comparison functions.
enum eVideoDriverTestFunc : int {
    VIDEO_DRIVER_TEST_FUNC_NEVER = 0,
    VIDEO_DRIVER_TEST_FUNC_LESS = 1,
    VIDEO_DRIVER_TEST_FUNC_EQUAL = 2,
    VIDEO_DRIVER_TEST_FUNC_LEQUAL = 3,
    VIDEO_DRIVER_TEST_FUNC_GREATER = 4,
    VIDEO_DRIVER_TEST_FUNC_NOTEQUAL = 5,
    VIDEO_DRIVER_TEST_FUNC_GEQUAL = 6,
    VIDEO_DRIVER_TEST_FUNC_ALWAYS = 7,
};

// Stencil operations.
enum eVideoDriverTestOperation : int {
    VIDEO_DRIVER_TEST_OPERATION_KEEP = 0,
    VIDEO_DRIVER_TEST_OPERATION_ZERO = 1,
    VIDEO_DRIVER_TEST_OPERATION_REPLACE = 2,
    VIDEO_DRIVER_TEST_OPERATION_INCREMENT = 3,
    VIDEO_DRIVER_TEST_OPERATION_INCREMENT_WRAP = 4,
    VIDEO_DRIVER_TEST_OPERATION_DECREMENT = 5,
    VIDEO_DRIVER_TEST_OPERATION_DECREMENT_WRAP = 6,
    VIDEO_DRIVER_TEST_OPERATION_INVERT = 7,
};

class IVideoDriver : public IEventDispatcher {
public:
    // 2 culls front faces, 3 back faces, any other value nothing.
    enum eCullMode : int {
        CULL_MODE_NONE = 0,
        CULL_MODE_FRONT = 2,
        CULL_MODE_BACK = 3,
    };

    ~IVideoDriver() override = default;

    // Binds the driver to a window; pSharedDriver is null when this driver is the shared one.
    virtual bool Initialize(IWindow* pWindow, IVideoDriver* pSharedDriver) = 0;
    virtual void* GetNativeHandle() = 0;
    virtual int GetDriverType() = 0;
    virtual const TKtvString<char>& GetNativeDriverVersion() const = 0;
    virtual const TKtvString<char>& GetGPUModel() const = 0;
    virtual const TKtvString<char>& GetGPUVendor() const = 0;
    virtual bool IsFeatureSupported(eVideoDriverFeature feature) = 0;
    // Whether render-to-texture images come out upside down.
    virtual bool IsRTTReverted() const = 0;
    // Whether clip-space depth runs from 0 to 1.
    virtual bool IsDepthZeroOne() const = 0;
    // Bracket a stretch of driver work on the calling thread.
    virtual bool MakeVideoDriverCurrent() = 0;
    virtual void ResetVideoDriverCurrent() = 0;
    virtual bool BeginScene(bool bFlag1, bool bFlag2, bool bFlag3) = 0;
    virtual bool EndScene() = 0;
    virtual bool ResetDriver() = 0;
    virtual bool ReCreate(IWindow* pWindow) = 0;

    // Texture flags, in order: smoothing (linear filtering), repeat (wrap addressing), mipmaps, and a fourth flag.
    virtual std::shared_ptr<ITexture> AddTexture(const std::string& strPath, bool bSmoothing, bool bRepeat,
                                                 bool bMipmaps, bool bFlag) = 0;
    virtual std::shared_ptr<ITexture> AddTexture(const std::shared_ptr<IBitmap>& spBitmap, bool bSmoothing,
                                                 bool bRepeat, bool bMipmaps, bool bFlag) = 0;
    virtual std::shared_ptr<ITexture> AddTexture(const std::shared_ptr<CMipmapSet>& spMipmapSet, bool bSmoothing,
                                                 bool bRepeat) = 0;
    virtual std::shared_ptr<ITexture> AddTexture(const void* pPixels, unsigned int width, unsigned int height,
                                                 ECOLOR_FORMAT format, bool bSmoothing, bool bRepeat, bool bMipmaps,
                                                 bool bFlag) = 0;
    virtual std::shared_ptr<ITexture> AddRenderTargetTexture(const TSize<int>& size, ECOLOR_FORMAT format,
                                                             bool bFlag, bool bSmoothing, bool bMipmaps) = 0;
    virtual bool SetActiveTexture(void* pDeviceTexture, int slot) = 0;
    virtual bool SetActiveTexture(ITexture* pTexture, int slot) = 0;
    // The bound off-screen target; empty while drawing to the window.
    virtual std::shared_ptr<ITexture> GetRenderTarget() = 0;
    virtual bool SetRenderTarget(const std::shared_ptr<ITexture>& spTarget, bool bFlag1, bool bFlag2,
                                 const SColor& color) = 0;
    // Hand a texture over for release once the GPU no longer uses it; any thread may call these.
    virtual void GarbageTexture(const std::shared_ptr<ITexture>& spTexture) = 0;
    virtual void GarbageTexture(std::shared_ptr<ITexture>&& spTexture) = 0;
    virtual std::shared_ptr<IGPUBufferObject> CreateGPUBufferObject(void* pData, IGPUBufferObject::eBufferType type,
                                                                    IGPUBufferObject::eBufferUsage usage, int length,
                                                                    unsigned int valueA, unsigned int valueB) = 0;
    virtual void GarbageGPUBufferObject(const std::shared_ptr<IGPUBufferObject>& spBuffer) = 0;
    virtual void GarbageGPUBufferObject(std::shared_ptr<IGPUBufferObject>&& spBuffer) = 0;
    virtual int GetMaxTextureImageUnits() = 0;
    virtual int GetMaxTextureSize() const = 0;
    // The size of what is drawn into.
    virtual TSize<int> GetCurrentRenderTargetSize() const = 0;
    virtual void SetViewPort(const TRect<int>& viewport, bool bClamp) = 0;
    // Null switches scissoring off.
    virtual void SetScissorRectangle(const TRect<int>* pRectangle) = 0;
    // The cached program of that name, or null.
    virtual IGPUProgram* GetGPUProgram(const std::string& strName) = 0;
    virtual IGPUProgram* CreateGPUProgramWithByteArrays(const char* pszVertexProgram,
                                                        const char* pszFragmentProgram, bool bFlag) = 0;
    // Drivers that cannot build from byte arrays keep this answer.
    virtual IGPUProgram* CreateGPUProgramWithByteArrays(const unsigned char* /*pVertexProgram*/, int /*vertexLength*/,
                                                        const unsigned char* /*pFragmentProgram*/,
                                                        int /*fragmentLength*/, const char* /*pszExtraData*/,
                                                        bool /*bFlag*/)
    {
        return nullptr;
    }
    // Builds and caches a program under the name unless one exists (see the driver base).
    virtual bool QueryCreateGPUProgramWithByteArrays(const char* pszVertexProgram, const char* pszFragmentProgram,
                                                     const char* pszName, bool bFlag) = 0;
    virtual void DrawLinesArray(int first, unsigned long count) = 0;
    virtual void DrawTrianglesArray(int first, unsigned long count) = 0;
    virtual void DrawTriangleStripArray(int first, unsigned long count) = 0;
    virtual void DrawTriangleElements(unsigned long count, unsigned char* pIndices) = 0;
    virtual void DrawTriangleElements(unsigned long count, unsigned short* pIndices) = 0;
    virtual void DrawTriangleElements(unsigned long count, unsigned int* pIndices) = 0;
    virtual void EnableBlending(bool bEnabled) = 0;
    virtual bool IsDepthTestEnabled() const = 0;
    virtual void EnableDepthTest(bool bEnabled) = 0;
    virtual bool IsStencilTestEnabled() const = 0;
    virtual void EnableStencilTest(bool bEnabled) = 0;
    virtual void EnableColorMask(bool bRed, bool bGreen, bool bBlue, bool bAlpha) = 0;
    virtual void EnableDepthMask(bool bEnabled) = 0;
    virtual void SetStencilMask(unsigned int mask) = 0;
    virtual void SetStencilFunc(eVideoDriverTestFunc function, int reference, unsigned int mask) = 0;
    virtual void SetStencilOperation(eVideoDriverTestOperation stencilFail, eVideoDriverTestOperation depthFail,
                                     eVideoDriverTestOperation pass) = 0;
    virtual void SetBlending(unsigned int sourceFactor, unsigned int destinationFactor) = 0;
    virtual void SetBlending(const SBlendFunc& blendFunc) = 0;
    virtual void SetColorWriteMask(eColorWriteMask mask) = 0;
    virtual void ClearBackBuffer(const SColor& color) = 0;
    virtual void ClearDepthBuffer(float depth) = 0;
    virtual void ClearStencilBuffer(unsigned char value) = 0;
    virtual eCullMode GetCullMode() const = 0;
    virtual bool GetFrontCounterClockwise() const = 0;
    virtual void SetCullMode(eCullMode mode, bool bFrontCounterClockwise) = 0;
};

} // namespace libzarn
