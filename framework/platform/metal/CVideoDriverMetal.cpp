/*
 * Drives Metal rendering for a window, with one device and one list of shader libraries shared by
 * the whole process. The first driver is initialised without a shared driver and creates the
 * device; window drivers follow and add a view, a layer and a depth texture. A frame runs from
 * BeginScene, which opens the main encoder on a fresh drawable, through draws sent to the current
 * encoder, to EndScene, which presents, commits and waits. Switching to a render target closes the
 * main encoder, and switching back reopens it with the earlier drawing loaded.
 */
#include "framework/platform/metal/CVideoDriverMetal.h"

#include <algorithm>
#include <limits>

#include <standin/ui/SysLog.h>
#include <standin/ui/View.h>

#include "framework/events/CEvent.h"
#include "framework/render/IRenderTargetTexture.h"
#include "framework/render/ITexture.h"
#include "framework/window/IWindow.h"
#include "framework/platform/metal/CMetalGPUBufferObject.h"
#include "framework/platform/metal/INativeWindowHandle.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/platform/metal/shaders/MetalShaderLibraries.h"

namespace libzarn {

namespace sg = standin::gpu;

namespace {

// The framework's libraries, registered with the shader registry as this module initialises, so that linking the
// driver always brings its shader functions along.
std::vector<SVideoDriverMetalExtraLib> FrameworkShaderLibraries()
{
    std::vector<SVideoDriverMetalExtraLib> vecLibraries;
    for (const sg::LibraryBlob& blob : metalshaders::RegisterMetalShaderLibraries())
        vecLibraries.push_back({blob.bytes, static_cast<uint32_t>(blob.size)});
    return vecLibraries;
}

constexpr const char* NATIVE_DRIVER_VERSION = "1.0";

// The stand-in window behind a framework window, held strongly; null when the window has none.
std::shared_ptr<standin::ui::Window> NativeWindowOf(IWindow* pWindow)
{
    auto* pHandle = dynamic_cast<INativeWindowHandle*>(pWindow);
    auto* pNative = pHandle ? static_cast<standin::ui::Window*>(pHandle->GetNativeWindowHandle()) : nullptr;
    // weak_from_this gives null when no shared_ptr owns the window, where shared_from_this would
    // throw.
    return pNative ? pNative->weak_from_this().lock() : nullptr;
}

} // namespace

// LoadShaderLibraries reads this list when the process device is created, and not again once
// libraries are loaded. Further records must be added before the first driver is initialised.
std::vector<SVideoDriverMetalExtraLib> g_vecVideoDriverMetalExtraLibs = FrameworkShaderLibraries();

std::shared_ptr<sg::Device> CVideoDriverMetal::ms_metalDevice;
std::vector<std::shared_ptr<sg::Library>> CVideoDriverMetal::ms_vecMetalLibs;
std::map<int, std::shared_ptr<sg::DepthStencilState>> CVideoDriverMetal::ms_mapDepthStencilStates;
std::recursive_mutex CVideoDriverMetal::ms_mutexDepthStencilStatesGuard;
std::map<int, std::shared_ptr<sg::SamplerState>> CVideoDriverMetal::ms_mapSamplerStates;
std::recursive_mutex CVideoDriverMetal::ms_mutexSamplerStatesGuard;
std::map<SRenderPipelineStateKey, std::shared_ptr<sg::RenderPipelineState>>
    CVideoDriverMetal::ms_mapRenderPipelineStates;
std::recursive_mutex CVideoDriverMetal::ms_mutexRenderPipelineStatesGuard;

CVideoDriverMetal::CVideoDriverMetal() : m_spLifetimeToken(std::make_shared<int>(0))
{
    m_nMaxTextureSize = MAX_TEXTURE_SIZE;
}

CVideoDriverMetal::~CVideoDriverMetal()
{
    // The event goes out while the driver still has its queue, view and caches, so a listener can
    // use them to let go of its own resources.
    DispatchEventWith(CEvent::EVENT_DESTROY, false, nullptr);
    CleanTexturesGarbageCollector();
    CleanGPUBufferObjectGarbageCollector();
    DestroyGPUProgramCache();
    m_spDepthStencilTexture.reset();
    m_spDepthClearPipeline.reset();
    m_spStencilClearPipeline.reset();
    m_upMainPass.reset();
    m_spDrawable.reset();
    m_spCommandBuffer.reset();
    m_spMainEncoder.reset();
    m_spCommandQueue.reset();
    // The view stays in the window; it must not keep pointing at this driver.
    if (m_spView)
        m_spView->SetVideoDriver(nullptr);
    m_spView.reset();
    m_spNativeWindow.reset();
    m_wpCurrentEncoder.reset();
    m_wpCurrentPipeline.reset();
    m_pCurrentProgram = nullptr;
    m_pCurrentVertexBuffer = nullptr;
    m_pCurrentIndexBuffer = nullptr;
    m_pWindow = nullptr;
    // The token goes last, so a weak reference taken from it can still be locked during the
    // cleanup above, the destroy event included.
    m_spLifetimeToken.reset();
}

const std::shared_ptr<sg::Device>& CVideoDriverMetal::GetMetalDevice()
{
    return ms_metalDevice;
}

const std::vector<std::shared_ptr<sg::Library>>& CVideoDriverMetal::GetMetalLibraries()
{
    return ms_vecMetalLibs;
}

// The shared driver is only tested for null; what is really shared is the static device. With one,
// the driver gets a view and layer. Without one, it only makes sure that the device exists, and
// having no view it gets no drawable, so its BeginScene returns false.
bool CVideoDriverMetal::Initialize(IWindow* pWindow, IVideoDriver* pSharedDriver)
{
    if (!pWindow)
        return false;
    m_pWindow = pWindow;
    m_spNativeWindow = NativeWindowOf(pWindow);
    if (pSharedDriver) {
        if (!InitializeWindowDriver())
            return false;
    } else if (!ms_metalDevice && !CreateProcessDevice()) {
        return false;
    }
    // Both branches above go on only with a device in place, so it is used from here without a
    // test.
    m_strGPUModel = ms_metalDevice->Name().c_str();
    m_strNativeDriverVersion = NATIVE_DRIVER_VERSION;
    CreateGPUProgramCache();
    m_spCommandQueue = ms_metalDevice->NewCommandQueue();
    CreateMainPass();
    EnableBlending(true);
    m_spDepthClearPipeline = CreateClearRenderPipelineState(
        "LibZarnelo_Depth_Clear_vertex_main", "LibZarnelo_Depth_Clear_fragment_main", "pipelineDepthClear");
    m_spStencilClearPipeline = CreateClearRenderPipelineState(
        "LibZarnelo_Stencil_Clear_vertex_main", "LibZarnelo_Stencil_Clear_fragment_main", "pipelineStencilClear");
    return true;
}

bool CVideoDriverMetal::CreateProcessDevice()
{
    // The loop only logs the device names; the choice is left to CreateSystemDefault.
    for (const std::shared_ptr<sg::Device>& spDevice : sg::Device::CopyAllDevices()) {
        if (spDevice)
            standin::ui::SysLog("%s", spDevice->Name().c_str());
    }
    ms_metalDevice = sg::Device::CreateSystemDefault();
    if (!ms_metalDevice)
        return false;
    if (!ms_metalDevice->SupportsFeatureSet(REQUIRED_FEATURE_SET)) {
        // The rejected device is dropped so that GetNativeHandle stays null and a later Initialize
        // tries again instead of taking it as ready.
        ms_metalDevice.reset();
        return false;
    }
    // The libraries outlive single drivers, and the test keeps them from being loaded twice.
    if (ms_vecMetalLibs.empty())
        LoadShaderLibraries();
    return true;
}

void CVideoDriverMetal::LoadShaderLibraries()
{
    if (std::shared_ptr<sg::Library> spDefault = ms_metalDevice->NewDefaultLibrary())
        ms_vecMetalLibs.push_back(std::move(spDefault));
    // A library that cannot be made from its bytes is skipped without report.
    for (const SVideoDriverMetalExtraLib& record : g_vecVideoDriverMetalExtraLibs) {
        if (std::shared_ptr<sg::Library> spLibrary =
                ms_metalDevice->NewLibraryWithData(record.pBytes, record.uLength, nullptr))
            ms_vecMetalLibs.push_back(std::move(spLibrary));
    }
}

bool CVideoDriverMetal::InitializeWindowDriver()
{
    if (!ms_metalDevice)
        return false;
    // Without a native window or content view the frame is empty; the view is still made, but it
    // is attached to nothing.
    std::shared_ptr<standin::ui::View> spContentView = m_spNativeWindow ? m_spNativeWindow->ContentView() : nullptr;
    const standin::Rect frame = spContentView ? spContentView->Frame() : standin::Rect{};
    m_spView = LibZarneloMetalView::InitWithFrame(frame);
    m_spView->SetWantsLayer(true);
    // The view learns of this driver here and is told to forget it in the destructor, since the
    // window can keep the view longer than the driver lives.
    m_spView->SetVideoDriver(this);
    const std::shared_ptr<sg::MetalLayer>& spLayer = m_spView->GetMetalLayer();
    spLayer->SetDevice(ms_metalDevice);
    // With a scale of 1.0 and the drawable as large as the view's bounds, one drawable pixel
    // stands for one unit of the view.
    spLayer->SetContentsScale(1.0);
    spLayer->SetDrawableSize(m_spView->Bounds().size);
    if (spContentView)
        spContentView->AddSubview(m_spView);
    CreateDepthStencilAttachmentTexture();
    return true;
}

void CVideoDriverMetal::CreateMainPass()
{
    m_upMainPass = std::make_unique<sg::RenderPassDescriptor>();
    m_upMainPass->color0.load = sg::LoadAction::Clear;
    // Storing colour, depth and stencil is needed because the pass may be interrupted by a render
    // target and continued with Load; without Store their contents would be undefined by then.
    m_upMainPass->color0.store = sg::StoreAction::Store;
    m_upMainPass->color0.clearColor = {0, 0, 0, 0};
    m_upMainPass->depth.load = sg::LoadAction::Clear;
    m_upMainPass->depth.store = sg::StoreAction::Store;
    m_upMainPass->depth.clearDepth = 1.0;
    m_upMainPass->stencil.load = sg::LoadAction::Clear;
    m_upMainPass->stencil.store = sg::StoreAction::Store;
    m_upMainPass->stencil.clearStencil = 0;
}

// Colour, depth and stencil switch together, so a continued pass never mixes kept colour with
// cleared depth. The main pass must exist; both callers test for it first.
void CVideoDriverMetal::SetMainPassLoadActions(sg::LoadAction action)
{
    m_upMainPass->color0.load = action;
    m_upMainPass->depth.load = action;
    m_upMainPass->stencil.load = action;
}

void* CVideoDriverMetal::GetNativeHandle()
{
    // Null until the process device exists, which is how CMetalTexture::Create tells that it
    // cannot make a texture yet.
    return ms_metalDevice.get();
}

int CVideoDriverMetal::GetDriverType()
{
    return DRIVER_TYPE;
}

bool CVideoDriverMetal::IsFeatureSupported(eVideoDriverFeature feature)
{
    return feature == VIDEO_DRIVER_FEATURE_0 || feature == VIDEO_DRIVER_FEATURE_1 || feature == VIDEO_DRIVER_FEATURE_3;
}

bool CVideoDriverMetal::IsRTTReverted() const
{
    return false;
}

bool CVideoDriverMetal::IsDepthZeroOne() const
{
    return true;
}

bool CVideoDriverMetal::MakeVideoDriverCurrent()
{
    // Metal has no current context to switch to, unlike OpenGL, so there is nothing to do.
    return true;
}

void CVideoDriverMetal::ResetVideoDriverCurrent()
{
    CleanTexturesGarbageCollector();
    CleanGPUBufferObjectGarbageCollector();
}

bool CVideoDriverMetal::ResetDriver()
{
    return true;
}

bool CVideoDriverMetal::ReCreate(IWindow*)
{
    return true;
}

void CVideoDriverMetal::CreateDepthStencilAttachmentTexture()
{
    // Dropped first, so that without a device no attachment of an outdated size remains.
    m_spDepthStencilTexture.reset();
    if (!ms_metalDevice)
        return;
    // Before the first frame or render target no size is known yet, and the window's own size
    // stands in for it.
    TSize<int> size = m_sizeRenderTarget;
    if (size.width == 0 && m_pWindow)
        size = m_pWindow->GetSize();
    sg::TextureDescriptor desc =
        sg::TextureDescriptor::Texture2D(m_eMainDepthStencilFormat, size.width, size.height, false);
    desc.usage = sg::TextureUsage::ShaderRead | sg::TextureUsage::RenderTarget;
    // Private storage is reachable by the GPU only, which suffices because the texture is only
    // rendered to and read by shaders.
    desc.storage = sg::StorageMode::Private;
    m_spDepthStencilTexture = ms_metalDevice->NewTexture(desc);
}

bool CVideoDriverMetal::BeginScene(bool, bool, bool)
{
    m_spCommandBuffer.reset();
    if (!m_spCommandQueue || !m_upMainPass)
        return false;
    m_spCommandBuffer = m_spCommandQueue->NewCommandBuffer();
    m_spDrawable = m_spView ? m_spView->GetMetalLayer()->NextDrawable() : nullptr;
    // A missing drawable fails the frame before an encoder is opened, but the command buffer
    // stays, so a following EndScene still commits it.
    if (!m_spCommandBuffer || !m_spDrawable)
        return false;
    std::shared_ptr<sg::Texture> spTexture = m_spDrawable->GetTexture();
    m_upMainPass->color0.texture = spTexture;
    m_upMainPass->color0.load = sg::LoadAction::Clear;
    m_upMainPass->color0.clearColor = {0, 0, 0, 0};
    const TSize<int> drawableSize(spTexture->Width(), spTexture->Height());
    // The attachments of a pass must agree in size, so a window going from 800 x 600 to 1024 x 768
    // gets a new depth texture here, before the pass takes it below. While the size holds, the old
    // texture is used again.
    if (drawableSize != m_sizeRenderTarget) {
        m_sizeRenderTarget = drawableSize;
        CreateDepthStencilAttachmentTexture();
    }
    m_upMainPass->depth = {m_spDepthStencilTexture, sg::LoadAction::Clear, sg::StoreAction::Store, 1.0};
    m_upMainPass->stencil = {m_spDepthStencilTexture, sg::LoadAction::Clear, sg::StoreAction::Store, 0};
    CreateMainCommandEncoder();
    // A viewport belongs to its encoder, so the stored one has to be sent again after each new
    // encoder.
    SetViewPort(m_rectViewport, true);
    return true;
}

void CVideoDriverMetal::CreateMainCommandEncoder()
{
    if (!m_spCommandBuffer || !m_upMainPass)
        return;
    m_spMainEncoder = m_spCommandBuffer->RenderCommandEncoder(*m_upMainPass);
    // Only a weak reference: m_spMainEncoder owns the encoder, and once that is released the
    // current encoder reads as null.
    m_wpCurrentEncoder = m_spMainEncoder;
    if (!m_spMainEncoder)
        return;
    // Encoder state does not carry over from an earlier encoder, so depth, stencil reference and
    // culling are sent again here.
    m_spMainEncoder->SetDepthStencilState(GetCurrentDepthStencilState());
    // A new encoder starts at reference 0; a stencil mask set before a render-target pass must still hold after it.
    m_spMainEncoder->SetStencilReferenceValue(static_cast<uint32_t>(m_nStencilReference));
    ApplyCurrentCullMode();
    // A pipeline state is built for fixed attachment formats. If a render target switched them,
    // the window's formats return here and the pipeline is chosen anew.
    if (m_eCurrentColorFormat != m_eMainColorFormat || m_eCurrentDepthStencilFormat != m_eMainDepthStencilFormat) {
        m_eCurrentColorFormat = m_eMainColorFormat;
        m_eCurrentDepthStencilFormat = m_eMainDepthStencilFormat;
        ApplyCurrentRenderPipelineState();
    }
}

// Metal allows one open encoder per command buffer, so this has to run before another is opened or
// the buffer is committed. It ends the main encoder only; an encoder set through
// SetCurrentMetalRenderCommandEncoder is merely forgotten.
void CVideoDriverMetal::ResetCurrentEncoding()
{
    if (m_spMainEncoder)
        m_spMainEncoder->EndEncoding();
    m_spMainEncoder.reset();
    m_wpCurrentEncoder.reset();
    m_wpCurrentPipeline.reset();
}

void CVideoDriverMetal::FinishCurrentEncoding()
{
    ResetCurrentEncoding();
}

// Counterpart of FinishCurrentEncoding: between the two, other work can be encoded into the
// frame's command buffer. Load keeps what the window has drawn so far, where Clear would wipe it.
void CVideoDriverMetal::ContinueMainCommandEncoding()
{
    if (!m_upMainPass)
        return;
    SetMainPassLoadActions(sg::LoadAction::Load);
    CreateMainCommandEncoder();
    SetViewPort(m_rectViewport, true);
}

bool CVideoDriverMetal::EndScene()
{
    if (!m_spCommandBuffer)
        return false;
    ResetCurrentEncoding();
    // The drawable may be missing when BeginScene failed to get one. Presenting is scheduled on
    // the buffer, so it must come before Commit.
    if (m_spDrawable)
        m_spCommandBuffer->PresentDrawable(m_spDrawable);
    m_spDrawable.reset();
    m_spCommandBuffer->Commit();
    m_spCommandBuffer->WaitUntilCompleted();
    // The frame is complete: nothing still reads the resources handed over for release.
    CleanTexturesGarbageCollector();
    CleanGPUBufferObjectGarbageCollector();
    m_spCommandBuffer.reset();
    return true;
}

bool CVideoDriverMetal::SetRenderTarget(const std::shared_ptr<ITexture>& spTarget, bool bClear, bool,
                                        const SColor& clearColor)
{
    // Setting the target that is already set does nothing, so bClear and the clear colour have no
    // effect then.
    if (spTarget == m_spRenderTarget)
        return true;
    const bool bHadTarget = static_cast<bool>(m_spRenderTarget);
    if (auto* pOld = dynamic_cast<IRenderTargetTexture*>(m_spRenderTarget.get()))
        pOld->UnbindRenderTarget();

    if (spTarget) {
        auto* pTarget = dynamic_cast<IRenderTargetTexture*>(spTarget.get());
        if (!spTarget->IsRenderTarget() || !pTarget)
            return false;
        // Only the step from the window to a texture saves the viewport. Going from one texture to
        // a second leaves the saved one alone, so the window's viewport, not the first texture's,
        // returns at the end.
        if (!bHadTarget) {
            // Drawing leaves the window: its viewport comes back with it.
            m_rectSavedViewport = m_rectViewport;
            ResetCurrentEncoding();
        }
        m_spRenderTarget = spTarget;
        pTarget->BindRenderTarget(bClear, clearColor);
        m_sizeRenderTarget = spTarget->GetOriginalSize();
        SetViewPort(TRect<int>(0, 0, m_sizeRenderTarget.width, m_sizeRenderTarget.height), true);
        return true;
    }

    m_spRenderTarget.reset();
    if (!m_upMainPass)
        return true;
    // The window's earlier drawing stays; the load actions go back to Clear at the next BeginScene.
    SetMainPassLoadActions(sg::LoadAction::Load);
    // Outside a frame there is no command buffer, and this returns without opening an encoder.
    CreateMainCommandEncoder();
    // The window's size is restored from its drawable, so the next BeginScene finds it unchanged
    // and keeps the depth texture. Before a first frame no colour texture is attached, and the
    // saved viewport gives the size.
    if (const std::shared_ptr<sg::Texture>& spColor = m_upMainPass->color0.texture)
        m_sizeRenderTarget = TSize<int>(spColor->Width(), spColor->Height());
    else
        m_sizeRenderTarget = TSize<int>(m_rectSavedViewport.GetWidth(), m_rectSavedViewport.GetHeight());
    SetViewPort(m_rectSavedViewport, true);
    return true;
}

std::shared_ptr<sg::RenderCommandEncoder> CVideoDriverMetal::GetCurrentMetalRenderCommandEncoder() const
{
    // Null whenever no encoder is open, for example between EndScene and the next BeginScene, so
    // callers must test the result.
    return m_wpCurrentEncoder.lock();
}

std::shared_ptr<sg::RenderPipelineState> CVideoDriverMetal::GetCurrentMetalRenderPipelineState() const
{
    return m_wpCurrentPipeline.lock();
}

void CVideoDriverMetal::SetGPUProgramToUse(CMetalGPUProgram* pProgram)
{
    // A plain pointer that is not owned here. Null clears the program but leaves the pipeline
    // already applied as it is.
    m_pCurrentProgram = pProgram;
    if (pProgram)
        ApplyCurrentRenderPipelineState();
}

void CVideoDriverMetal::SetGPUVertexBufferToUse(CMetalGPUBufferObject* pBuffer)
{
    m_pCurrentVertexBuffer = pBuffer;
}

void CVideoDriverMetal::SetGPUIndexBufferToUse(CMetalGPUBufferObject* pBuffer)
{
    m_pCurrentIndexBuffer = pBuffer;
}

void CVideoDriverMetal::SetCurrentMetalRenderCommandEncoder(const std::shared_ptr<sg::RenderCommandEncoder>& spEncoder)
{
    // Null means a return to the main encoder, which may itself be null while it is closed.
    m_wpCurrentEncoder = spEncoder ? spEncoder : m_spMainEncoder;
}

void CVideoDriverMetal::SetCurrentBuffersPixelFormats(sg::PixelFormat colorFormat, sg::PixelFormat depthStencilFormat)
{
    // Unchanged formats leave early, which saves looking up a pipeline for each pass of the same
    // kind.
    if (colorFormat == m_eCurrentColorFormat && depthStencilFormat == m_eCurrentDepthStencilFormat)
        return;
    m_eCurrentColorFormat = colorFormat;
    m_eCurrentDepthStencilFormat = depthStencilFormat;
    ApplyCurrentRenderPipelineState();
}

namespace {

// A draw's first vertex and count as the encoder takes them; false for a negative start.
bool ToVertexRange(int first, unsigned long count, uint32_t& start, uint32_t& vertices)
{
    if (first < 0)
        return false;
    start = static_cast<uint32_t>(first);
    // Cut to the largest 32-bit value instead of wrapping: a count of 5,000,000,000 becomes
    // 4,294,967,295, where a bare cast would give 705,032,704.
    vertices = static_cast<uint32_t>(std::min<unsigned long>(count, std::numeric_limits<uint32_t>::max()));
    return true;
}

} // namespace

void CVideoDriverMetal::DrawLinesArray(int first, unsigned long count)
{
    uint32_t start = 0;
    uint32_t vertices = 0;
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (spEncoder && ToVertexRange(first, count, start, vertices))
        spEncoder->DrawPrimitives(sg::Primitive::Line, start, vertices);
}

void CVideoDriverMetal::DrawTrianglesArray(int first, unsigned long count)
{
    uint32_t start = 0;
    uint32_t vertices = 0;
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (spEncoder && ToVertexRange(first, count, start, vertices))
        spEncoder->DrawPrimitives(sg::Primitive::Triangle, start, vertices);
}

void CVideoDriverMetal::DrawTriangleStripArray(int, unsigned long) {}

void CVideoDriverMetal::DrawIndexed(unsigned long count, sg::IndexType indexType)
{
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (!spEncoder)
        return;
    const auto indices = static_cast<uint32_t>(std::min<unsigned long>(count, std::numeric_limits<uint32_t>::max()));
    // With no index buffer set, the count is taken as a number of vertices, drawn in order from
    // vertex 0.
    if (!m_pCurrentIndexBuffer) {
        spEncoder->DrawPrimitives(sg::Primitive::Triangle, 0, indices);
        return;
    }
    // An index buffer whose allocation failed has nothing to draw from.
    if (std::shared_ptr<sg::Buffer> spIndices = m_pCurrentIndexBuffer->GetMetalBuffer())
        spEncoder->DrawIndexedPrimitives(sg::Primitive::Triangle, indices, indexType, *spIndices, 0);
}

void CVideoDriverMetal::DrawTriangleElements(unsigned long count, unsigned char*)
{
    DrawIndexed(count, sg::IndexType::U16);
}

void CVideoDriverMetal::DrawTriangleElements(unsigned long count, unsigned short*)
{
    DrawIndexed(count, sg::IndexType::U16);
}

// The pointer's type selects 32-bit indices, and its value is ignored: the indices come from the
// buffer given to SetGPUIndexBufferToUse, which must hold them in this width.
void CVideoDriverMetal::DrawTriangleElements(unsigned long count, unsigned int*)
{
    DrawIndexed(count, sg::IndexType::U32);
}

} // namespace libzarn
