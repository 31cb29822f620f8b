#pragma once
// The Metal video driver. Window drivers draw one frame at a time into their view's layer (a command buffer with a
// main pass into the next drawable, optional render-target passes, a present, and a wait for completion before the
// release lists are emptied); the shared, window-less driver creates textures and programs for other threads and
// never draws. All instances share the one device, the shader libraries and the state caches of the process.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <standin/gpu/CommandBuffer.h>
#include <standin/gpu/CommandQueue.h>
#include <standin/gpu/DepthStencilState.h>
#include <standin/gpu/Descriptors.h>
#include <standin/gpu/Device.h>
#include <standin/gpu/Drawable.h>
#include <standin/gpu/Library.h>
#include <standin/gpu/RenderCommandEncoder.h>
#include <standin/gpu/RenderPipelineState.h>
#include <standin/gpu/SamplerState.h>
#include <standin/gpu/Texture.h>
#include <standin/ui/Window.h>

#include "framework/render/CVideoDriverStub.h"
#include "framework/platform/metal/SRenderPipelineStateKey.h"

namespace libzarn {

class CMetalGPUBufferObject;
class CMetalGPUProgram;
class LibZarneloMetalView;

// A compiled shader library carried in the program.
struct SVideoDriverMetalExtraLib {
    const void* pBytes = nullptr;
    uint32_t uLength = 0;
};

// The shader libraries searched after the main bundle's default library, in order: the framework's two, then any
// an application appends before the first shared driver is initialised (from start-up code, not from a static
// initialiser, whose order against this list's is undefined). Read once, by that first initialisation.
extern std::vector<SVideoDriverMetalExtraLib> g_vecVideoDriverMetalExtraLibs;

class CVideoDriverMetal : public CVideoDriverStub {
public:
    static constexpr int DRIVER_TYPE = 3;
    static constexpr int MAX_TEXTURE_SIZE = 2048;
    // macOS GPU family 1, version 1.
    static constexpr uint32_t REQUIRED_FEATURE_SET = 10000;

    CVideoDriverMetal();
    // Dispatches "destroy", empties the release lists, deletes the programs and lets go of every Metal object of this
    // instance; the process-wide device, libraries and caches stay.
    ~CVideoDriverMetal() override;

    // ---- device and frames --------------------------------------------------------------------------------------
    // Without a shared driver this is the shared driver: the first one creates the device and loads the libraries.
    // With one it is a window driver and gets a view in the window. False without window or usable device.
    bool Initialize(IWindow* pWindow, IVideoDriver* pSharedDriver) override;
    void* GetNativeHandle() override;
    int GetDriverType() override;
    // Features 0, 1 and 3.
    bool IsFeatureSupported(eVideoDriverFeature feature) override;
    bool IsRTTReverted() const override;
    bool IsDepthZeroOne() const override;
    bool MakeVideoDriverCurrent() override;
    // Runs both release lists.
    void ResetVideoDriverCurrent() override;
    // False when the layer gives no drawable (always for the shared driver).
    bool BeginScene(bool bFlag1, bool bFlag2, bool bFlag3) override;
    // Presents, commits and waits for the frame, then empties the release lists. False without a frame.
    bool EndScene() override;
    bool ResetDriver() override;
    bool ReCreate(IWindow* pWindow) override;
    // Switches drawing to a render target (cleared to color with bFlag1, its earlier drawing kept without) or back to
    // the window (whose earlier drawing is kept).
    bool SetRenderTarget(const std::shared_ptr<ITexture>& spTarget, bool bFlag1, bool bFlag2,
                         const SColor& color) override;
    IGPUProgram* CreateGPUProgramWithByteArrays(const char* pszVertexProgram, const char* pszFragmentProgram,
                                                bool bFlag) override;
    IGPUProgram* CreateGPUProgramWithByteArrays(const unsigned char* pVertexProgram, int vertexLength,
                                                const unsigned char* pFragmentProgram, int fragmentLength,
                                                const char* pszExtraData, bool bFlag) override;
    void DrawLinesArray(int first, unsigned long count) override;
    void DrawTrianglesArray(int first, unsigned long count) override;
    // Draws nothing.
    void DrawTriangleStripArray(int first, unsigned long count) override;
    // The index pointer is not read: with a current index buffer object its buffer is drawn from, otherwise count
    // vertices from vertex 0.
    void DrawTriangleElements(unsigned long count, unsigned char* pIndices) override;
    void DrawTriangleElements(unsigned long count, unsigned short* pIndices) override;
    void DrawTriangleElements(unsigned long count, unsigned int* pIndices) override;

    // ---- textures, render targets and buffers ------------------------------------------------------------------
    using CVideoDriverStub::AddTexture;
    std::shared_ptr<ITexture> AddTexture(const std::shared_ptr<CMipmapSet>& spMipmapSet, bool bSmoothing,
                                         bool bRepeat) override;
    std::shared_ptr<ITexture> AddTexture(const void* pPixels, unsigned int width, unsigned int height,
                                         ECOLOR_FORMAT format, bool bSmoothing, bool bRepeat, bool bMipmaps,
                                         bool bFlag) override;
    std::shared_ptr<ITexture> AddRenderTargetTexture(const TSize<int>& size, ECOLOR_FORMAT format, bool bFlag,
                                                     bool bSmoothing, bool bMipmaps) override;
    std::shared_ptr<ITexture> CreateDeviceDependentTexture(const std::shared_ptr<IBitmap>& spBitmap, bool bSmoothing,
                                                           bool bRepeat, bool bMipmaps, bool bFlag) override;
    std::shared_ptr<IGPUBufferObject> CreateGPUBufferObject(void* pData, IGPUBufferObject::eBufferType type,
                                                            IGPUBufferObject::eBufferUsage usage, int length,
                                                            unsigned int valueA, unsigned int valueB) override;

    // ---- render state ------------------------------------------------------------------------------------------
    bool SetActiveTexture(void* pDeviceTexture, int slot) override;
    bool SetActiveTexture(ITexture* pTexture, int slot) override;
    void SetViewPort(const TRect<int>& viewport, bool bClamp) override;
    void SetScissorRectangle(const TRect<int>* pRectangle) override;
    void EnableBlending(bool bEnabled) override;
    bool IsDepthTestEnabled() const override;
    void EnableDepthTest(bool bEnabled) override;
    bool IsStencilTestEnabled() const override;
    void EnableStencilTest(bool bEnabled) override;
    void EnableColorMask(bool bRed, bool bGreen, bool bBlue, bool bAlpha) override;
    void EnableDepthMask(bool bEnabled) override;
    void SetStencilMask(unsigned int mask) override;
    void SetStencilFunc(eVideoDriverTestFunc function, int reference, unsigned int mask) override;
    void SetStencilOperation(eVideoDriverTestOperation stencilFail, eVideoDriverTestOperation depthFail,
                             eVideoDriverTestOperation pass) override;
    void SetBlending(unsigned int sourceFactor, unsigned int destinationFactor) override;
    void SetBlending(const SBlendFunc& blendFunc) override;
    void SetColorWriteMask(eColorWriteMask mask) override;
    void ClearBackBuffer(const SColor& color) override;
    void ClearDepthBuffer(float depth) override;
    void ClearStencilBuffer(unsigned char value) override;
    eCullMode GetCullMode() const override;
    bool GetFrontCounterClockwise() const override;
    void SetCullMode(eCullMode mode, bool bFrontCounterClockwise) override;

    // ---- used by the program, texture and buffer classes -------------------------------------------------------
    // Records the program; a program also gets its pipeline state applied.
    void SetGPUProgramToUse(CMetalGPUProgram* pProgram);
    void SetGPUVertexBufferToUse(CMetalGPUBufferObject* pBuffer);
    void SetGPUIndexBufferToUse(CMetalGPUBufferObject* pBuffer);
    // The encoder that state and draws go to; null means the main encoder.
    void SetCurrentMetalRenderCommandEncoder(const std::shared_ptr<standin::gpu::RenderCommandEncoder>& spEncoder);
    // Applies the pipeline state when either format changes.
    void SetCurrentBuffersPixelFormats(standin::gpu::PixelFormat colorFormat,
                                       standin::gpu::PixelFormat depthStencilFormat);
    // A new main encoder for the main pass, made current with the depth-stencil state, stencil reference and culling
    // re-applied.
    void CreateMainCommandEncoder();
    // Ends the main pass; nothing is drawn until a new main encoder exists.
    void FinishCurrentEncoding();
    // Continues the frame in a new main pass that keeps what was drawn.
    void ContinueMainCommandEncoding();
    // The main pass's depth-stencil texture, sized by the render-target size or else the window's size.
    void CreateDepthStencilAttachmentTexture();
    // Finds or builds the pipeline of the current program, blending, formats and mask and sets it on the encoder.
    void ApplyCurrentRenderPipelineState();
    void ApplyCurrentCullMode();
    int GetCurrentDepthStencilStateKey() const;
    std::shared_ptr<standin::gpu::DepthStencilState> GetCurrentDepthStencilState();
    static std::shared_ptr<standin::gpu::DepthStencilState> GetDepthStencilState(int key, bool bCreate);
    static std::shared_ptr<standin::gpu::SamplerState> GetSamplerStateByMask(int mask);
    // The same states through this driver's own copies of the entries it used: the process-wide tables, which
    // every window's driver shares under one lock, are asked once per key (their entries stay for the process).
    std::shared_ptr<standin::gpu::DepthStencilState> DepthStencilStateFor(int key);
    std::shared_ptr<standin::gpu::SamplerState> SamplerStateFor(int mask);

    static const std::shared_ptr<standin::gpu::Device>& GetMetalDevice();
    static const std::vector<std::shared_ptr<standin::gpu::Library>>& GetMetalLibraries();
    const std::shared_ptr<standin::gpu::CommandQueue>& GetMetalCommandQueue() const { return m_spCommandQueue; }
    // The frame being built; null between frames.
    const std::shared_ptr<standin::gpu::CommandBuffer>& GetMetalCommandBuffer() const { return m_spCommandBuffer; }
    std::shared_ptr<standin::gpu::RenderCommandEncoder> GetCurrentMetalRenderCommandEncoder() const;
    std::shared_ptr<standin::gpu::RenderPipelineState> GetCurrentMetalRenderPipelineState() const;
    const std::shared_ptr<LibZarneloMetalView>& GetView() const { return m_spView; }
    const std::shared_ptr<standin::gpu::Texture>& GetDepthStencilTexture() const { return m_spDepthStencilTexture; }
    standin::gpu::PixelFormat GetCurrentColorPixelFormat() const { return m_eCurrentColorFormat; }
    standin::gpu::PixelFormat GetCurrentDepthStencilPixelFormat() const { return m_eCurrentDepthStencilFormat; }
    CMetalGPUProgram* GetCurrentGPUProgram() const { return m_pCurrentProgram; }
    CMetalGPUBufferObject* GetCurrentVertexBuffer() const { return m_pCurrentVertexBuffer; }
    CMetalGPUBufferObject* GetCurrentIndexBuffer() const { return m_pCurrentIndexBuffer; }
    const TRect<int>& GetViewPort() const { return m_rectViewport; }
    // Expires when this driver is destroyed; resources that may outlive it check it before touching it.
    std::weak_ptr<const void> GetLifetimeToken() const { return m_spLifetimeToken; }

private:
    bool InitializeWindowDriver();
    static bool CreateProcessDevice();
    static void LoadShaderLibraries();
    void CreateMainPass();
    void SetMainPassLoadActions(standin::gpu::LoadAction action);
    void ResetCurrentEncoding();
    void DrawIndexed(unsigned long count, standin::gpu::IndexType indexType);
    std::shared_ptr<standin::gpu::RenderPipelineState> CreateClearRenderPipelineState(const char* pszVertexName,
                                                                                     const char* pszFragmentName,
                                                                                     const char* pszLabel) const;
    SRenderPipelineStateKey BuildCurrentRenderPipelineStateKey() const;
    void DrawClearQuad(const std::shared_ptr<standin::gpu::RenderPipelineState>& spPipeline);

    static std::shared_ptr<standin::gpu::Device> ms_metalDevice;
    static std::vector<std::shared_ptr<standin::gpu::Library>> ms_vecMetalLibs;
    static std::map<int, std::shared_ptr<standin::gpu::DepthStencilState>> ms_mapDepthStencilStates;
    static std::recursive_mutex ms_mutexDepthStencilStatesGuard;
    static std::map<int, std::shared_ptr<standin::gpu::SamplerState>> ms_mapSamplerStates;
    static std::recursive_mutex ms_mutexSamplerStatesGuard;
    static std::map<SRenderPipelineStateKey, std::shared_ptr<standin::gpu::RenderPipelineState>>
        ms_mapRenderPipelineStates;
    static std::recursive_mutex ms_mutexRenderPipelineStatesGuard;

    std::shared_ptr<standin::ui::Window> m_spNativeWindow;
    std::shared_ptr<LibZarneloMetalView> m_spView;
    std::shared_ptr<standin::gpu::CommandQueue> m_spCommandQueue;
    std::shared_ptr<standin::gpu::CommandBuffer> m_spCommandBuffer;
    std::shared_ptr<standin::gpu::Drawable> m_spDrawable;
    std::unique_ptr<standin::gpu::RenderPassDescriptor> m_upMainPass;
    std::shared_ptr<standin::gpu::RenderCommandEncoder> m_spMainEncoder;
    std::weak_ptr<standin::gpu::RenderCommandEncoder> m_wpCurrentEncoder;
    std::weak_ptr<standin::gpu::RenderPipelineState> m_wpCurrentPipeline;
    std::mutex m_mutexUsedStates;
    std::map<int, std::shared_ptr<standin::gpu::DepthStencilState>> m_mapUsedDepthStencilStates;
    std::map<int, std::shared_ptr<standin::gpu::SamplerState>> m_mapUsedSamplerStates;
    std::shared_ptr<standin::gpu::Texture> m_spDepthStencilTexture;
    std::shared_ptr<standin::gpu::RenderPipelineState> m_spDepthClearPipeline;
    std::shared_ptr<standin::gpu::RenderPipelineState> m_spStencilClearPipeline;
    standin::gpu::PixelFormat m_eMainColorFormat = standin::gpu::PixelFormat::BGRA8Unorm;
    standin::gpu::PixelFormat m_eMainDepthStencilFormat = standin::gpu::PixelFormat::Depth32Float_Stencil8;
    standin::gpu::PixelFormat m_eCurrentColorFormat = standin::gpu::PixelFormat::BGRA8Unorm;
    standin::gpu::PixelFormat m_eCurrentDepthStencilFormat = standin::gpu::PixelFormat::Depth32Float_Stencil8;
    CMetalGPUProgram* m_pCurrentProgram = nullptr;
    CMetalGPUBufferObject* m_pCurrentVertexBuffer = nullptr;
    CMetalGPUBufferObject* m_pCurrentIndexBuffer = nullptr;

    // Render state.
    bool m_bDepthTestEnabled = false;
    bool m_bStencilTestEnabled = false;
    bool m_bStencilWriteMode = false;
    int32_t m_nStencilReference = 0;
    bool m_bBlendingEnabled = false;
    SBlendFunc m_blendFunc = SBlendFunc::ALPHA_NON_PREMULTIPLIED;
    uint32_t m_uColorWriteMask = COLOR_WRITE_MASK_ALL;
    eCullMode m_eCullMode = CULL_MODE_BACK;
    bool m_bFrontCounterClockwise = true;

    std::shared_ptr<const void> m_spLifetimeToken;
};

} // namespace libzarn
