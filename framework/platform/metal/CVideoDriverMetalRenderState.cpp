// The Metal driver's render state: the fixed-function style state the drawing code sets, turned into pipeline,
// depth-stencil and sampler states from process-wide caches, plus viewport, scissor, texture binding and the depth
// and stencil clears. State calls record even without an encoder; they reach Metal through the current encoder.

#include <algorithm>

#include <standin/ui/SysLog.h>

#include "framework/render/ITexture.h"
#include "framework/platform/metal/CMetalGPUProgram.h"
#include "framework/platform/metal/CMetalTexture.h"
#include "framework/platform/metal/CVideoDriverMetal.h"

namespace libzarn {

namespace sg = standin::gpu;

namespace {

// Depth-stencil keys: 0 to 3 from the depth and stencil tests, 4 for the depth clear, 5 while writing stencil.
constexpr int DEPTH_CLEAR_KEY = 4;
// Both special keys lie above the 0 to 3 that the two tests can add up to, so the clear and write
// states never share a cache entry with a test state.
constexpr int STENCIL_WRITE_KEY = 5;

// Sampler mask bits.
constexpr int SAMPLER_REPEAT = 0x2;
// For min and mag a missing bit means nearest. Mip filtering takes two bits because it has a third
// case, no mipmaps at all, when neither is set.
constexpr int SAMPLER_LINEAR_MIN = 0x10;
constexpr int SAMPLER_LINEAR_MAG = 0x20;
constexpr int SAMPLER_NEAREST_MIP = 0x40;
constexpr int SAMPLER_LINEAR_MIP = 0x80;

// The four corners of clip space as a triangle strip.
const float arrfClearCoords[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

// Key 3, for instance, gives depth writes with LessEqual plus a stencil test for Equal, while key
// 0 writes nothing and passes everything. The stencil reference is not part of the state: it is
// set on the encoder, so one cached state serves every reference value.
sg::DepthStencilDescriptor DepthStencilDescriptorForKey(int key)
{
    sg::DepthStencilDescriptor desc;
    const bool bDepthTest = key == 1 || key == 3;
    // The depth clear writes with Always, so the quad replaces whatever depth is there. Keys 0, 2
    // and 5 leave the depth untouched.
    desc.depthWrite = bDepthTest || key == DEPTH_CLEAR_KEY;
    desc.depthCompare = bDepthTest ? sg::CompareFunction::LessEqual : sg::CompareFunction::Always;
    if (key == 2 || key == 3) {
        sg::StencilDescriptor stencil;
        stencil.compare = sg::CompareFunction::Equal;
        desc.front = desc.back = stencil;
    } else if (key == STENCIL_WRITE_KEY) {
        sg::StencilDescriptor stencil;
        stencil.compare = sg::CompareFunction::Always;
        // Replace on every outcome stores the encoder's reference value even where the depth test
        // fails. ClearStencilBuffer relies on this to write its value.
        stencil.stencilFail = stencil.depthFail = stencil.pass = sg::StencilOp::Replace;
        desc.front = desc.back = stencil;
    }
    return desc;
}

// Mask 0xB2 (0x2 + 0x10 + 0x20 + 0x80), for example, repeats in both directions and filters
// linearly within and between mip levels.
sg::SamplerDescriptor SamplerDescriptorForMask(int mask)
{
    sg::SamplerDescriptor desc;
    desc.sAddress = desc.tAddress = (mask & SAMPLER_REPEAT) ? sg::Address::Repeat : sg::Address::ClampToEdge;
    desc.min = (mask & SAMPLER_LINEAR_MIN) ? sg::Filter::Linear : sg::Filter::Nearest;
    desc.mag = (mask & SAMPLER_LINEAR_MAG) ? sg::Filter::Linear : sg::Filter::Nearest;
    // The nearest bit is tested first and wins if both mip bits are set.
    if (mask & SAMPLER_NEAREST_MIP)
        desc.mip = sg::MipFilter::Nearest;
    else if (mask & SAMPLER_LINEAR_MIP)
        desc.mip = sg::MipFilter::Linear;
    else
        desc.mip = sg::MipFilter::None;
    // Metal allows the repeat address mode only with normalized coordinates.
    desc.normalized = true;
    return desc;
}

} // namespace

// The key must hold every setting that varies between pipelines. A setting that reached the
// descriptor but not the key would make the cache hand back a pipeline built for another value of
// it.
SRenderPipelineStateKey CVideoDriverMetal::BuildCurrentRenderPipelineStateKey() const
{
    SRenderPipelineStateKey key;
    key.m_llProgramId = m_pCurrentProgram ? m_pCurrentProgram->GetMetalDeviceProgramId() : 0;
    key.m_bBlendingEnabled = m_bBlendingEnabled;
    key.m_uSrcColor = m_blendFunc.m_uSrcColor;
    key.m_uDstColor = m_blendFunc.m_uDstColor;
    key.m_uSrcAlpha = m_blendFunc.m_uSrcAlpha;
    key.m_uDstAlpha = m_blendFunc.m_uDstAlpha;
    // These are the formats of the pass being encoded, not the main ones, since Metal requires a
    // pipeline's formats to match the attachments it draws into.
    key.m_eColorFormat = m_eCurrentColorFormat;
    key.m_eDepthStencilFormat = m_eCurrentDepthStencilFormat;
    key.m_ullWriteMask = m_uColorWriteMask;
    return key;
}

// The state setters call this after recording a change, so one changed value leads to a lookup of
// the whole combination, and a pipeline is built only the first time that combination is seen in
// the process.
void CVideoDriverMetal::ApplyCurrentRenderPipelineState()
{
    // Nothing is lost by returning here: the setters have already stored their values, and the
    // next call with a program reads them all.
    if (!m_pCurrentProgram || !ms_metalDevice)
        return;
    const SRenderPipelineStateKey key = BuildCurrentRenderPipelineStateKey();
    std::shared_ptr<sg::RenderPipelineState> spPipeline;
    {
        // The lock is held while the pipeline is built, so a second driver that needs the same key
        // waits and then finds the entry instead of building it again.
        std::lock_guard<std::recursive_mutex> lock(ms_mutexRenderPipelineStatesGuard);
        auto it = ms_mapRenderPipelineStates.find(key);
        if (it != ms_mapRenderPipelineStates.end()) {
            spPipeline = it->second;
        } else if (const CMetalGPUProgramDeviceData* pDeviceData = m_pCurrentProgram->GetMetalGPUProgramDeviceData()) {
            // The key supplies the formats, blending and write mask. The functions and vertex
            // layout come from the program and are represented in the key by the program id alone.
            sg::RenderPipelineDescriptor desc = key.PreBuildDescriptor();
            desc.vertexFunction = pDeviceData->GetVertexFunction();
            desc.fragmentFunction = pDeviceData->GetFragmentFunction();
            if (const sg::VertexDescriptor* pLayout = pDeviceData->GetVertextDescriptor())
                desc.vertexDescriptor = *pLayout;
            std::string strError;
            // A failed build is logged but not cached, so the next call with the same key tries
            // again. Until one succeeds the encoder keeps the pipeline it had.
            spPipeline = ms_metalDevice->NewRenderPipelineState(desc, &strError);
            if (spPipeline)
                ms_mapRenderPipelineStates.emplace(key, spPipeline);
            else
                standin::ui::SysLog("[CVideoDriverMetal::ApplyCurrentRenderPipelineState] %s", strError.c_str());
        }
    }
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (spPipeline && spEncoder) {
        // Recorded only together with the encoder call, so that it names the pipeline the driver
        // last set. A weak pointer is enough because the process-wide map owns the pipeline.
        m_wpCurrentPipeline = spPipeline;
        spEncoder->SetRenderPipelineState(spPipeline);
    }
}

// Stencil test on and depth test off gives 2, both on gives 3. Write mode overrides both flags
// without changing them, so the tests count again as soon as it ends.
int CVideoDriverMetal::GetCurrentDepthStencilStateKey() const
{
    if (m_bStencilWriteMode)
        return STENCIL_WRITE_KEY;
    return 2 * (m_bStencilTestEnabled ? 1 : 0) + (m_bDepthTestEnabled ? 1 : 0);
}

std::shared_ptr<sg::DepthStencilState> CVideoDriverMetal::GetCurrentDepthStencilState()
{
    return DepthStencilStateFor(GetCurrentDepthStencilStateKey());
}

// Locks are taken in the order instance, then process-wide. The static lookup must therefore never
// call back into a method that takes the instance lock.
std::shared_ptr<sg::DepthStencilState> CVideoDriverMetal::DepthStencilStateFor(int key)
{
    std::lock_guard<std::mutex> lock(m_mutexUsedStates);
    std::shared_ptr<sg::DepthStencilState>& spState = m_mapUsedDepthStencilStates[key];
    // A slot is empty on first use or after a failed creation, and in both cases the process-wide
    // table is asked.
    if (!spState)
        spState = GetDepthStencilState(key, true);
    return spState;
}

std::shared_ptr<sg::SamplerState> CVideoDriverMetal::SamplerStateFor(int mask)
{
    std::lock_guard<std::mutex> lock(m_mutexUsedStates);
    std::shared_ptr<sg::SamplerState>& spState = m_mapUsedSamplerStates[mask];
    if (!spState)
        spState = GetSamplerStateByMask(mask);
    return spState;
}

// With bCreate false this only looks the key up and returns null if it is absent. It also returns
// null for an absent key while there is no device.
std::shared_ptr<sg::DepthStencilState> CVideoDriverMetal::GetDepthStencilState(int key, bool bCreate)
{
    {
        std::lock_guard<std::recursive_mutex> lock(ms_mutexDepthStencilStatesGuard);
        auto it = ms_mapDepthStencilStates.find(key);
        if (it != ms_mapDepthStencilStates.end() || !bCreate || !ms_metalDevice)
            return it != ms_mapDepthStencilStates.end() ? it->second : nullptr;
    }
    // Made outside the lock; two threads making the same key at once both store, the later one staying.
    std::shared_ptr<sg::DepthStencilState> spState =
        ms_metalDevice->NewDepthStencilState(DepthStencilDescriptorForKey(key));
    std::lock_guard<std::recursive_mutex> lock(ms_mutexDepthStencilStatesGuard);
    // Both threads build from the same descriptor, so a driver that already holds the replaced
    // state can go on using it.
    ms_mapDepthStencilStates[key] = spState;
    return spState;
}

// Unlike the depth-stencil lookup, creation happens under the lock, so each mask is created once
// and all drivers share that object.
std::shared_ptr<sg::SamplerState> CVideoDriverMetal::GetSamplerStateByMask(int mask)
{
    std::lock_guard<std::recursive_mutex> lock(ms_mutexSamplerStatesGuard);
    auto it = ms_mapSamplerStates.find(mask);
    if (it != ms_mapSamplerStates.end())
        return it->second;
    std::shared_ptr<sg::SamplerState> spState =
        ms_metalDevice ? ms_metalDevice->NewSamplerState(SamplerDescriptorForMask(mask)) : nullptr;
    ms_mapSamplerStates[mask] = spState;
    return spState;
}

// Builds a pipeline for DrawClearQuad that touches only depth and stencil. It uses the main pass's
// formats, so it fits a pass with those attachments.
std::shared_ptr<sg::RenderPipelineState> CVideoDriverMetal::CreateClearRenderPipelineState(
    const char* pszVertexName, const char* pszFragmentName, const char* pszLabel) const
{
    if (!ms_metalDevice)
        return nullptr;
    sg::RenderPipelineDescriptor desc;
    desc.color0.pixelFormat = m_eMainColorFormat;
    // With no colour channel written, a depth or stencil clear in the middle of a frame leaves the
    // picture as it is.
    desc.color0.writeMask = sg::ColorWriteMask::None;
    desc.depthFormat = m_eMainDepthStencilFormat;
    desc.stencilFormat = m_eMainDepthStencilFormat;
    desc.sampleCount = 1;
    // Both functions must come from the same library. One that has only the vertex function is
    // passed over, and the first with both wins, so the order of the libraries matters.
    for (const std::shared_ptr<sg::Library>& spLibrary : ms_vecMetalLibs) {
        std::shared_ptr<sg::Function> spVertex = spLibrary ? spLibrary->NewFunction(pszVertexName) : nullptr;
        std::shared_ptr<sg::Function> spFragment = spVertex ? spLibrary->NewFunction(pszFragmentName) : nullptr;
        if (spFragment) {
            desc.vertexFunction = std::move(spVertex);
            desc.fragmentFunction = std::move(spFragment);
            break;
        }
    }
    // Describes arrfClearCoords: two floats for each corner, hence 8 bytes from one vertex to the
    // next, read from buffer index 0, where DrawClearQuad puts them.
    desc.vertexDescriptor.attributes[0] = {sg::VertexFormat::Float2, 0, 0};
    desc.vertexDescriptor.layouts[0] = {8, 1};
    desc.label = pszLabel;
    // Not reported: without the pipeline the clear draws nothing.
    return ms_metalDevice->NewRenderPipelineState(desc, nullptr);
}

// True does not mean that something was bound: it is also returned without an encoder, program or
// usable texture. Nothing is recorded for later either, and since bindings belong to the encoder,
// textures have to be set again after a new one is made.
bool CVideoDriverMetal::SetActiveTexture(void* pDeviceTexture, int slot)
{
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (!spEncoder || !m_pCurrentProgram)
        return true;
    // A device texture identifier of this driver is the texture object itself.
    auto* pTexture = dynamic_cast<CMetalTexture*>(static_cast<ITexture*>(pDeviceTexture));
    const CMetalGPUProgramDeviceData* pDeviceData = m_pCurrentProgram->GetMetalGPUProgramDeviceData();
    if (!pTexture || !pDeviceData || slot < 0)
        return true;
    const std::shared_ptr<sg::Texture> spTexture = pTexture->GetMetalTexture();
    // A negative index means that the stage takes no samplers, and the same goes for the texture
    // indices below. Each of the four bindings is therefore decided on its own.
    const int vertexSamplers = pDeviceData->GetVertexFuncSamplersBindingIndex();
    const int fragmentSamplers = pDeviceData->GetFragmentFuncSamplersBindingIndex();
    // Looked up only when a stage takes a sampler, so that a texture never sampled adds no cache entry.
    const std::shared_ptr<sg::SamplerState> spSampler =
        vertexSamplers >= 0 || fragmentSamplers >= 0 ? SamplerStateFor(pTexture->GetSamplerMask()) : nullptr;
    // The program gives the first index of its range and the slot counts from there: a binding of
    // 2 with slot 1 ends up at index 3.
    const auto index = [slot](int binding) { return static_cast<uint32_t>(binding + slot); };
    if (const int binding = pDeviceData->GetVertexFuncTexturesBindingIndex(); binding >= 0)
        spEncoder->SetVertexTexture(spTexture, index(binding));
    if (vertexSamplers >= 0)
        spEncoder->SetVertexSamplerState(spSampler, index(vertexSamplers));
    if (const int binding = pDeviceData->GetFragmentFuncTexturesBindingIndex(); binding >= 0)
        spEncoder->SetFragmentTexture(spTexture, index(binding));
    if (fragmentSamplers >= 0)
        spEncoder->SetFragmentSamplerState(spSampler, index(fragmentSamplers));
    return true;
}

// The identifier is cast back from void* to ITexture*, so it must have been an ITexture* when it
// was turned into void*.
bool CVideoDriverMetal::SetActiveTexture(ITexture* pTexture, int slot)
{
    if (!pTexture)
        return false;
    return SetActiveTexture(pTexture->GetDeviceTextureID(), slot);
}

// With bClamp on an 800 by 600 target, a rectangle from (-10, 20) to (900, 700) becomes (0, 20) to
// (800, 600). An empty result is ignored, and the encoder and the recorded viewport keep their
// earlier values.
void CVideoDriverMetal::SetViewPort(const TRect<int>& viewport, bool bClamp)
{
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (!spEncoder)
        return;
    TRect<int> rect = viewport;
    if (bClamp) {
        const TSize<int>& size = GetCurrentRenderTargetSize();
        rect.bottom = std::min(rect.bottom, size.height);
        // The far edge is limited first because it bounds the near one. The inner max keeps the
        // upper bound from falling below 0, where std::clamp would be undefined: a bottom of -5
        // gives a top of 0 and a height of -5, which is rejected below.
        rect.top = std::clamp(rect.top, 0, std::max(rect.bottom, 0));
        rect.right = std::min(rect.right, size.width);
        rect.left = std::clamp(rect.left, 0, std::max(rect.right, 0));
    }
    if (rect.GetWidth() <= 0 || rect.GetHeight() <= 0)
        return;
    spEncoder->SetViewport({static_cast<double>(rect.left), static_cast<double>(rect.top),
                            static_cast<double>(rect.GetWidth()), static_cast<double>(rect.GetHeight()), 0.0, 1.0});
    m_rectViewport = rect;
}

// Metal rejects a scissor rectangle that reaches outside the target, hence the limits on all four
// edges. Left -20 and right 100, for example, become 0 and 100.
void CVideoDriverMetal::SetScissorRectangle(const TRect<int>* pRectangle)
{
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (!spEncoder)
        return;
    const TSize<int>& size = GetCurrentRenderTargetSize();
    if (pRectangle && pRectangle->right > pRectangle->left && pRectangle->bottom > pRectangle->top) {
        TRect<int> rect = *pRectangle;
        rect.bottom = std::min(rect.bottom, size.height);
        rect.top = std::clamp(rect.top, 0, std::max(rect.bottom, 0));
        rect.right = std::min(rect.right, size.width);
        rect.left = std::max(rect.left, 0);
        if (rect.GetWidth() > 0 && rect.GetHeight() > 0) {
            spEncoder->SetScissorRect({rect.left, rect.top, rect.GetWidth(), rect.GetHeight()});
            return;
        }
    }
    // Metal has no switch for scissoring, so a null or empty rectangle is expressed as one
    // covering the whole target.
    spEncoder->SetScissorRect({0, 0, size.width, size.height});
}

void CVideoDriverMetal::EnableBlending(bool bEnabled)
{
    m_bBlendingEnabled = bEnabled;
    ApplyCurrentRenderPipelineState();
}

void CVideoDriverMetal::SetBlending(const SBlendFunc& blendFunc)
{
    if (blendFunc == m_blendFunc)
        return;
    m_blendFunc = blendFunc;
    // The factors have no effect while blending is off. They stay recorded, and EnableBlending
    // picks them up when it applies the pipeline.
    if (m_bBlendingEnabled)
        ApplyCurrentRenderPipelineState();
}

void CVideoDriverMetal::SetBlending(unsigned int sourceFactor, unsigned int destinationFactor)
{
    SetBlending(SBlendFunc(sourceFactor, destinationFactor));
}

void CVideoDriverMetal::SetColorWriteMask(eColorWriteMask mask)
{
    // The write mask is part of a Metal pipeline, so each change means another pipeline; an
    // unchanged mask skips the lookup.
    if (mask == m_uColorWriteMask)
        return;
    m_uColorWriteMask = mask;
    ApplyCurrentRenderPipelineState();
}

bool CVideoDriverMetal::IsDepthTestEnabled() const
{
    return m_bDepthTestEnabled;
}

bool CVideoDriverMetal::IsStencilTestEnabled() const
{
    return m_bStencilTestEnabled;
}

void CVideoDriverMetal::EnableDepthTest(bool bEnabled)
{
    // The flag has to be stored first, because the state fetched below is derived from it.
    m_bDepthTestEnabled = bEnabled;
    // Render targets have no depth attachment: enabling there waits for the next main encoder.
    if (!bEnabled || !m_spRenderTarget) {
        if (std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder())
            spEncoder->SetDepthStencilState(GetCurrentDepthStencilState());
    }
}

// Follows the same rule as EnableDepthTest: on a render target, enabling is only recorded, while
// disabling takes effect at once.
void CVideoDriverMetal::EnableStencilTest(bool bEnabled)
{
    m_bStencilTestEnabled = bEnabled;
    if (!bEnabled || !m_spRenderTarget) {
        if (std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder())
            spEncoder->SetDepthStencilState(GetCurrentDepthStencilState());
    }
}

// The mask serves as a switch, not as a set of bits: 255 starts writing the stencil and any other
// value ends it. A caller can set 255 and a reference, draw a shape, set 0 and enable the stencil
// test, and then draws only where the stored value equals the reference.
void CVideoDriverMetal::SetStencilMask(unsigned int mask)
{
    m_bStencilWriteMode = mask == 255;
    if (std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder()) {
        spEncoder->SetDepthStencilState(GetCurrentDepthStencilState());
        spEncoder->SetStencilReferenceValue(static_cast<uint32_t>(m_nStencilReference));
    }
}

// Only the reference is used. The comparison follows from the depth-stencil key: Equal while
// testing, Always while writing.
void CVideoDriverMetal::SetStencilFunc(eVideoDriverTestFunc, int reference, unsigned int)
{
    m_nStencilReference = reference;
    if (std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder())
        spEncoder->SetStencilReferenceValue(static_cast<uint32_t>(reference));
}

void CVideoDriverMetal::SetStencilOperation(eVideoDriverTestOperation, eVideoDriverTestOperation,
                                            eVideoDriverTestOperation)
{
}

void CVideoDriverMetal::EnableColorMask(bool, bool, bool, bool) {}

void CVideoDriverMetal::EnableDepthMask(bool) {}

void CVideoDriverMetal::ClearBackBuffer(const SColor&) {}

// The caller must have set the matching depth-stencil state, since that decides what the quad
// writes. The quad spans clip space, so it covers the current viewport, further limited by the
// scissor rectangle. Afterwards the pipeline recorded by ApplyCurrentRenderPipelineState is put
// back for the next draw.
void CVideoDriverMetal::DrawClearQuad(const std::shared_ptr<sg::RenderPipelineState>& spPipeline)
{
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (!spEncoder)
        return;
    spEncoder->SetRenderPipelineState(spPipeline);
    // SetVertexBytes places the 32 bytes directly in the command stream, so no buffer object is
    // needed.
    spEncoder->SetVertexBytes(arrfClearCoords, sizeof(arrfClearCoords), 0);
    spEncoder->DrawPrimitives(sg::Primitive::TriangleStrip, 0, 4);
    spEncoder->SetRenderPipelineState(m_wpCurrentPipeline.lock());
}

// The argument is not read; the depth written is whatever the clear pipeline's functions produce
// for the quad.
void CVideoDriverMetal::ClearDepthBuffer(float)
{
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (!spEncoder)
        return;
    spEncoder->SetDepthStencilState(DepthStencilStateFor(DEPTH_CLEAR_KEY));
    DrawClearQuad(m_spDepthClearPipeline);
}

void CVideoDriverMetal::ClearStencilBuffer(unsigned char value)
{
    const bool bPreviousWriteMode = m_bStencilWriteMode;
    // Switched on only so that the current key becomes the stencil write key; the caller's mode is
    // restored at the end.
    m_bStencilWriteMode = true;
    if (std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder()) {
        spEncoder->SetDepthStencilState(GetCurrentDepthStencilState());
        // The value goes to the encoder alone. m_nStencilReference keeps the caller's reference,
        // which is sent again after the quad.
        spEncoder->SetStencilReferenceValue(value);
        DrawClearQuad(m_spStencilClearPipeline);
        spEncoder->SetStencilReferenceValue(static_cast<uint32_t>(m_nStencilReference));
    }
    m_bStencilWriteMode = bPreviousWriteMode;
}

IVideoDriver::eCullMode CVideoDriverMetal::GetCullMode() const
{
    return m_eCullMode;
}

bool CVideoDriverMetal::GetFrontCounterClockwise() const
{
    return m_bFrontCounterClockwise;
}

// Both values are recorded even without an encoder, and CreateMainCommandEncoder applies them to
// the next one.
void CVideoDriverMetal::SetCullMode(eCullMode mode, bool bFrontCounterClockwise)
{
    if (mode == m_eCullMode && bFrontCounterClockwise == m_bFrontCounterClockwise)
        return;
    m_eCullMode = mode;
    m_bFrontCounterClockwise = bFrontCounterClockwise;
    ApplyCurrentCullMode();
}

// Sends winding and mode together, since which side is culled depends on both and a new Metal
// encoder starts from its defaults. A mode other than front or back turns culling off.
void CVideoDriverMetal::ApplyCurrentCullMode()
{
    std::shared_ptr<sg::RenderCommandEncoder> spEncoder = GetCurrentMetalRenderCommandEncoder();
    if (!spEncoder)
        return;
    spEncoder->SetFrontFacingWinding(m_bFrontCounterClockwise ? sg::Winding::CCW : sg::Winding::CW);
    if (m_eCullMode == CULL_MODE_FRONT)
        spEncoder->SetCullMode(sg::CullMode::Front);
    else if (m_eCullMode == CULL_MODE_BACK)
        spEncoder->SetCullMode(sg::CullMode::Back);
    else
        spEncoder->SetCullMode(sg::CullMode::None);
}

} // namespace libzarn
