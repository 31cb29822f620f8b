// Construction, frame start, viewport, matrix stacks, projection, clip rectangles and stencil masks of the render
// support; the batching is in CRenderSupportBatch.cpp.
#include "framework/render/CRenderSupport.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "framework/render/CRenderQuadBatch.h"
#include "framework/base/FloatToInt.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

using displaymatrix::At;

namespace {

// displaymatrix::Compose on the stored floats directly, with the same products summed in the same order (so the
// result is bit for bit the same); display trees compose one matrix per object per frame.
glm::mat4 ComposeModelView(const glm::mat4& outer, const glm::mat4& inner)
{
    // Every product is formed in locals and the matrix written once at the end: writing entries one by one and
    // reading the matrix back whole stalls on each store.
    const float* a = glm::value_ptr(outer);
    const float* b = glm::value_ptr(inner);
    // Entries 0-2, 4-6 and 8-10 are the rows of the linear part and 12-14 the translation, so x' =
    // m[0]x + m[1]y + m[2]z + m[12]. This forms one linear entry from a row of outer and column j
    // of inner.
    auto entry = [b](const float* row, int j) {
        float sum = 0.0f;
        sum += row[0] * b[j];
        sum += row[1] * b[4 + j];
        sum += row[2] * b[8 + j];
        return sum;
    };
    // Outer's linear part is applied to inner's translation and outer's own translation is added:
    // scale 2 and offset 10 outside, offset 5 inside, give 10 + 2 * 5 = 20.
    auto translation = [a, b](int i) {
        const float* row = a + 4 * i;
        float t = a[12 + i];
        t += row[0] * b[12];
        t += row[1] * b[13];
        t += row[2] * b[14];
        return t;
    };
    const float r00 = entry(a, 0), r01 = entry(a, 1), r02 = entry(a, 2);
    const float r10 = entry(a + 4, 0), r11 = entry(a + 4, 1), r12 = entry(a + 4, 2);
    const float r20 = entry(a + 8, 0), r21 = entry(a + 8, 1), r22 = entry(a + 8, 2);
    const float t0 = translation(0), t1 = translation(1), t2 = translation(2);
    // Entries 3, 7, 11 and 15 are taken from outer and those of inner are not read, so inner has
    // to be an affine matrix.
    return glm::mat4(r00, r01, r02, a[3], r10, r11, r12, a[7], r20, r21, r22, a[11], t0, t1, t2, a[15]);
}

} // namespace

CRenderSupport::CRenderSupport(IVideoDriver* pDriver) : m_pDriver(pDriver)
{
    if (m_pDriver) {
        m_nDriverType = m_pDriver->GetDriverType();
        m_nMaxTextureImageUnits = m_pDriver->GetMaxTextureImageUnits();
    }
    m_vecVertices.resize(MAX_BATCH_VERTICES);
    m_vecIndices.reserve(MAX_BATCH_INDICES);
    // The index pattern does not depend on what is drawn, so it is written once for the largest
    // batch. Quad 2 gets 8, 9, 10, 10, 9, 11. The indices are 16-bit, so MAX_BATCH_QUADS * 4 must
    // not exceed 65536.
    for (int q = 0; q < MAX_BATCH_QUADS; ++q) {
        const auto base = uint16_t(q * 4);
        for (uint16_t offset : {0, 1, 2, 2, 1, 3})
            m_vecIndices.push_back(uint16_t(base + offset));
    }
    // When this lookup gives null, PushStencilObject refuses masks and ApplyStencilBuffer does
    // nothing.
    if (m_pDriver)
        m_pStencilProgram = m_pDriver->GetGPUProgram(STENCIL_GPU_PROGRAM_NAME);
}

CRenderSupport::~CRenderSupport()
{
    // The buffers are handed to the driver instead of just being dropped, so the driver has to
    // outlive this object.
    if (m_pDriver) {
        for (std::shared_ptr<IGPUBufferObject>* pBuffer : {&m_spVertexBuffer, &m_spStencilQuadBuffer, &m_spIndexBuffer})
            if (*pBuffer)
                m_pDriver->GarbageGPUBufferObject(std::move(*pBuffer));
        for (std::shared_ptr<IGPUBufferObject>& spBuffer : m_vecMoreVertexBuffers)
            if (spBuffer)
                m_pDriver->GarbageGPUBufferObject(std::move(spBuffer));
    }
    m_vecBatchTextures.clear();
}

const TRect<int>& CRenderSupport::GetCurrentViewport() const
{
    return m_rectViewport;
}

void CRenderSupport::UpdateViewPort(const TRect<int>& viewport, bool bClamp)
{
    if (!m_pDriver)
        return;
    m_pDriver->SetViewPort(viewport, bClamp);
    // Keeps the rectangle as requested, whatever the driver makes of bClamp;
    // ConvertRectToScreenRect maps clip rectangles with it. Without a driver the old rectangle
    // stays.
    m_rectViewport = viewport;
}

int64_t CRenderSupport::GetDrawCount() const
{
    return m_llDrawCount;
}

void CRenderSupport::IncreaseDrawCount(int count)
{
    m_llDrawCount += count;
}

const std::shared_ptr<IGPUBufferObject>& CRenderSupport::GetGPUIndexBuffer()
{
    return m_spIndexBuffer;
}

bool CRenderSupport::IsReneringSuspendedFlagSet() const
{
    return m_bRenderingSuspended;
}

void CRenderSupport::SetRenederingSuspendedFlag(bool bSuspended)
{
    m_bRenderingSuspended = bSuspended;
}

void CRenderSupport::StartRender()
{
    // Covers the model-view matrix and its stack only; the projection and camera matrices are not
    // part of this reset.
    ResetMatrix();
    m_llDrawCount = 0;
    m_nFrameBatches = 0;
    ReleaseBatch();
}

std::unique_ptr<CRenderQuadBatch> CRenderSupport::CreateRenderQuadBatch() const
{
    return std::make_unique<CRenderQuadBatch>(m_pDriver, m_nMaxTextureImageUnits);
}

void CRenderSupport::PushMatrix()
{
    // The saved matrix comes back with PopMatrix, so a parent's transform survives drawing its
    // children as long as the calls are paired.
    m_stackModelView.Push(m_matModelView);
}

void CRenderSupport::PopMatrix()
{
    m_stackModelView.Pop(m_matModelView);
}

void CRenderSupport::PushProjectionMatrix()
{
    m_stackProjection.Push(m_matProjection);
}

void CRenderSupport::PopProjectionMatrix()
{
    m_stackProjection.Pop(m_matProjection);
}

void CRenderSupport::PushCameraMatrix()
{
    m_stackCamera.Push(m_matCamera);
}

void CRenderSupport::PopCameraMatrix()
{
    m_stackCamera.Pop(m_matCamera);
}

void CRenderSupport::LoadIdentity()
{
    // Leaves the stack alone, so matrices pushed earlier can still be popped; ResetMatrix drops
    // those too.
    m_matModelView = glm::mat4(1.0f);
}

void CRenderSupport::ResetMatrix()
{
    m_stackModelView.Clear();
    m_matModelView = glm::mat4(1.0f);
}

void CRenderSupport::TranslateMatrix(int x, int y)
{
    TranslateMatrix(float(x), float(y));
}

void CRenderSupport::TranslateMatrix(float x, float y)
{
    glm::mat4& m = m_matModelView;
    // The offset is applied inside the current transform, along its already scaled and rotated
    // axes: under a scale of 2, moving x by 5 adds 10 to entry 12.
    At(m, 12) += x * At(m, 0) + y * At(m, 1);
    At(m, 13) += x * At(m, 4) + y * At(m, 5);
}

void CRenderSupport::TransformMatrix(const glm::mat4& matrix)
{
    // The new matrix goes on the inner side: points pass through it first and then through the
    // current model-view, as a child's transform must.
    m_matModelView = ComposeModelView(m_matModelView, matrix);
}

void CRenderSupport::TransformMatrix(IDisplayObject* pObject)
{
    if (pObject)
        TransformMatrix(pObject->GetTransformationMatrix());
}

void CRenderSupport::SetOrtho(int x, int y, int width, int height)
{
    // A zero extent (a window minimised to nothing) has no projection; the previous one is kept rather than
    // filling the matrix with infinities.
    if (width != 0 && height != 0) {
        const float left = float(x);
        const float right = float(x) + float(width);
        const float top = float(y);
        const float bottom = float(y) + float(height);
        glm::mat4 p(0.0f);
        // Maps the rectangle to -1..1 with y turned over, so top becomes +1 and bottom -1. For 0,
        // 0, 800, 600 entry 0 is 0.0025 and entry 12 is -1, taking x = 800 to 1; entry 5 is -1/300
        // and entry 13 is 1, taking y = 600 to -1.
        At(p, 0) = 2.0f / (right - left);
        At(p, 5) = 2.0f / (top - bottom);
        At(p, 12) = -(left + right) / (right - left);
        At(p, 13) = -(top + bottom) / (top - bottom);
        // Both variants cover z from 0 to -1024. With a 0..1 depth range z = -1024 gives 1 and z =
        // 0 gives 0; otherwise -1024 / -512 - 1 gives 1 and z = 0 gives -1.
        const bool bZeroOne = m_pDriver && m_pDriver->IsDepthZeroOne();
        At(p, 10) = bZeroOne ? -1.0f / 1024.0f : -1.0f / 512.0f;
        At(p, 14) = bZeroOne ? 0.0f : -1.0f;
        At(p, 15) = 1.0f;
        m_matProjection = p;
    }
    FinishQuadBatch();
    // Clip rectangles are kept in the units of the projection, so the driver's scissor has to be
    // derived again when the projection changes.
    ApplyScissor();
}

bool CRenderSupport::ConvertRectToScreenRect(const TRect<int>& rect, TRect<int>& screenRect)
{
    const glm::mat4& p = m_matProjection;
    const TRect<int>& vp = m_rectViewport;
    // Projects a point to -1..1, shifts it to 0..1 and scales it to the viewport, negating Y
    // because screen rows run downwards. Adding 0.5 before truncation rounds to the nearest pixel.
    // With an 800-wide projection on a 1600-wide viewport, x = 400 gives 0, then 0.5, then 800.
    // The model-view matrix plays no part.
    auto toScreen = [&](int x, int y, int& sx, int& sy) {
        const float X = At(p, 0) * float(x) + At(p, 1) * float(y) + At(p, 12);
        const float Y = At(p, 4) * float(x) + At(p, 5) * float(y) + At(p, 13);
        sx = vp.left + TruncateFloatToInt((X * 0.5f + 0.5f) * float(vp.right - vp.left) + 0.5f);
        sy = vp.top + TruncateFloatToInt((-Y * 0.5f + 0.5f) * float(vp.bottom - vp.top) + 0.5f);
    };
    toScreen(rect.left, rect.top, screenRect.left, screenRect.top);
    toScreen(rect.right, rect.bottom, screenRect.right, screenRect.bottom);
    // False for a rectangle that ends up empty or reversed; screenRect has been written even then.
    return screenRect.right > screenRect.left && screenRect.bottom > screenRect.top;
}

bool CRenderSupport::PushClipRect(const TRect<int>& rect, bool bIntersect, bool bForce)
{
    TRect<int> clip = rect;
    // Narrows the clip to the part shared with the current top: 0..100 against 50..200 leaves
    // 50..100. The stored top is therefore already the result of earlier intersections, and
    // looking at it alone is enough.
    if (bIntersect && !m_stackClip.IsEmpty()) {
        const TRect<int>& top = m_stackClip.Top();
        clip.left = std::max(clip.left, top.left);
        clip.top = std::max(clip.top, top.top);
        clip.right = std::min(clip.right, top.right);
        clip.bottom = std::min(clip.bottom, top.bottom);
    }
    // A refused clip is not pushed, so after false the caller must not call PopCliRect. bForce
    // pushes even a clip this small.
    if (!bForce && (clip.GetWidth() < 2 || clip.GetHeight() < 2))
        return false;
    m_stackClip.Push(clip);
    // Quads still pending were added under the old clip, so the batch is finished before the
    // driver's scissor changes.
    FinishQuadBatch();
    ApplyScissor();
    return true;
}

void CRenderSupport::PopCliRect()
{
    // With nothing to pop, the current batch is not broken up.
    if (!m_stackClip.Pop())
        return;
    FinishQuadBatch();
    ApplyScissor();
}

void CRenderSupport::ApplyClipRect()
{
    // Derives the scissor again from the unchanged stack. UpdateViewPort does not call
    // ApplyScissor, although the screen rectangle depends on the viewport.
    FinishQuadBatch();
    ApplyScissor();
}

void CRenderSupport::ApplyScissor()
{
    if (!m_pDriver)
        return;
    TRect<int> screen;
    if (!m_stackClip.IsEmpty() && ConvertRectToScreenRect(m_stackClip.Top(), screen))
        m_pDriver->SetScissorRectangle(&screen);
    else
        m_pDriver->SetScissorRectangle(nullptr);
}

bool CRenderSupport::PushStencilObject(IDisplayObject* pObject)
{
    if (!pObject || !m_pStencilProgram || !pObject->GetMaskTexture())
        return false;
    // The object is used again when a mask above it is popped, so it must stay alive until its own
    // PopStencilObject. After a false return there is nothing to pop.
    m_stackStencil.Push(pObject);
    ApplyStencilBuffer();
    return true;
}

void CRenderSupport::PopStencilObject()
{
    if (!m_stackStencil.Pop())
        return;
    // Draws the mask that is now on top again, or turns the stencil test off when none is left.
    ApplyStencilBuffer();
}

void CRenderSupport::ClearStencilBuffer(uint8_t value)
{
    if (m_pDriver)
        m_pDriver->ClearStencilBuffer(value);
}

void CRenderSupport::ApplyStencilBuffer()
{
    if (!m_pDriver || !m_pStencilProgram)
        return;
    // Pending quads belong to the previous mask and must be out before the stencil state changes.
    FinishQuadBatch();
    if (m_stackStencil.IsEmpty()) {
        m_pDriver->EnableStencilTest(false);
        return;
    }
    IDisplayObject* pObject = m_stackStencil.Top();
    const std::shared_ptr<ITexture> spMask = pObject->GetMaskTexture();
    if (!spMask)
        return;

    // The mask is written to the stencil only: with colour and depth writes off, drawing its quad
    // leaves the picture and the depth values as they were.
    m_pDriver->EnableColorMask(false, false, false, false);
    m_pDriver->EnableDepthMask(false);
    m_pDriver->EnableStencilTest(true);
    const int reference = pObject->GetStencilReferenceValue();
    const bool bClear = pObject->IsClearStencilBufferBeforeRender();
    // ALWAYS with REPLACE in all three outcomes writes the value whatever the stencil or depth
    // holds. With bClear this first pass writes 0, and DrawStencilQuad adds a second pass with the
    // reference.
    m_pDriver->SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_ALWAYS, bClear ? 0 : reference, 0xFFFFFFFFu);
    m_pDriver->SetStencilOperation(VIDEO_DRIVER_TEST_OPERATION_REPLACE, VIDEO_DRIVER_TEST_OPERATION_REPLACE,
                                   VIDEO_DRIVER_TEST_OPERATION_REPLACE);
    m_pDriver->SetStencilMask(0xFFu);
    DrawStencilQuad(pObject, *spMask);

    // From here on only pixels whose stencil holds the reference are drawn.
    m_pDriver->SetStencilMask(0u);
    // KEEP and the zero write mask both hold the stencil fixed while the masked content is drawn.
    m_pDriver->SetStencilOperation(VIDEO_DRIVER_TEST_OPERATION_KEEP, VIDEO_DRIVER_TEST_OPERATION_KEEP,
                                   VIDEO_DRIVER_TEST_OPERATION_KEEP);
    m_pDriver->EnableColorMask(true, true, true, true);
    m_pDriver->EnableDepthMask(true);
    m_pDriver->EnableStencilTest(true);
    // With a reference of 3, a pixel passes only where the stencil holds 3.
    m_pDriver->SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_EQUAL, reference, 0xFFFFFFFFu);
}

// Expects the stencil state set by ApplyStencilBuffer. The model-view matrix current at the call
// places the quad, also when a pop draws an outer mask again.
void CRenderSupport::DrawStencilQuad(IDisplayObject* pObject, ITexture& mask)
{
    const TSize<int>& size = pObject->GetSize();
    // The scratch quad is transformed in place below, so it still holds the last mask's clip-space
    // positions and has to be filled afresh each time.
    CVertexData2D& quad = m_stencilScratch;
    // Corners run bottom left, bottom right, top left, top right with y downwards, as the index
    // pattern 0, 1, 2, 2, 1, 3 expects.
    quad.SetPosition3D(0, 0.0f, float(size.height), 0.0f);
    quad.SetPosition3D(1, float(size.width), float(size.height), 0.0f);
    quad.SetPosition3D(2, 0.0f, 0.0f, 0.0f);
    quad.SetPosition3D(3, float(size.width), 0.0f, 0.0f);
    quad.SetTxCoordinates(0, 0.0f, 1.0f);
    quad.SetTxCoordinates(1, 1.0f, 1.0f);
    quad.SetTxCoordinates(2, 0.0f, 0.0f);
    quad.SetTxCoordinates(3, 1.0f, 0.0f);
    quad.SetUniformColor(1.0f, 1.0f, 1.0f, 1.0f);
    mask.AdjustVertexData(quad, 0, 4, 0);
    // The stencil program applies no projection, so the quad goes to clip space here.
    quad.CopyTransformedTo(quad, 0, &m_matModelView, 0, 4, true, &m_matProjection);

    const float* pPositions = quad.GetPositionsArray();
    const float* pColors = quad.GetColorsArray();
    const float* pTexCoords = quad.GetTxCoordinatesArray();
    // Packs the separate arrays into the interleaved vertex layout that the vertex buffer takes.
    // Unit 0 is fixed because the mask is bound there.
    for (int i = 0; i < 4; ++i) {
        SRenderVertexData& v = m_stencilQuad[i];
        v.x = pPositions[3 * i];
        v.y = pPositions[3 * i + 1];
        v.z = pPositions[3 * i + 2];
        v.r = pColors[4 * i];
        v.g = pColors[4 * i + 1];
        v.b = pColors[4 * i + 2];
        v.a = pColors[4 * i + 3];
        v.u = pTexCoords[2 * i];
        v.v = pTexCoords[2 * i + 1];
        v.unit = 0.0f;
    }

    IGPUProgram& program = *m_pStencilProgram;
    program.Use();
    m_pDriver->SetActiveTexture(mask.GetDeviceTextureID(), 0);
    InitializeIndexBuffer();
    // Created at the first mask and kept for later ones; its size fits exactly four vertices. If
    // creation fails, the next mask tries again.
    if (!m_spStencilQuadBuffer)
        m_spStencilQuadBuffer = m_pDriver->CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                                                 IGPUBufferObject::BUFFER_USAGE_DYNAMIC,
                                                                 4 * SRenderVertexData::STRIDE,
                                                                 SRenderVertexData::STRIDE, 0);
    // Without both buffers nothing is drawn, but the texture and program are still released below.
    if (m_spStencilQuadBuffer && m_spIndexBuffer) {
        m_spStencilQuadBuffer->SetData(m_stencilQuad, 4 * SRenderVertexData::STRIDE);
        m_spStencilQuadBuffer->Bind();
        m_spIndexBuffer->Bind();
        SetBatchVertexAttributes(program);
        const int unit = 0;
        program.SetUniformiArrayPointer("ZRC_Texture", 1, &unit);
        if (program.GetUniformLocation("ZRC_PMatrix") != -1)
            program.SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, glm::value_ptr(m_matProjection));
        program.Commit();
        // The indices come from the bound buffer, so the null pointer means offset 0, where the
        // six indices of quad 0 lie.
        m_pDriver->DrawTriangleElements(6ul, static_cast<unsigned short*>(nullptr));
        if (pObject->IsClearStencilBufferBeforeRender()) {
            // Only the value changes: REPLACE is still set and the vertices are still bound, so
            // the same quad now writes the reference over the zeros.
            m_pDriver->SetStencilFunc(VIDEO_DRIVER_TEST_FUNC_ALWAYS, pObject->GetStencilReferenceValue(),
                                      0xFFFFFFFFu);
            m_pDriver->DrawTriangleElements(6ul, static_cast<unsigned short*>(nullptr));
        }
        // Under OpenGL an index buffer left bound would turn the index pointer of a later
        // client-side draw into an offset.
        m_spIndexBuffer->Unbind();
        m_spStencilQuadBuffer->Unbind();
    }
    m_pDriver->SetActiveTexture(static_cast<void*>(nullptr), 0);
    program.Cancel();
}

} // namespace libzarn
