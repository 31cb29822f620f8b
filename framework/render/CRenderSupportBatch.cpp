// The render support's quad batch: when a quad can join the batch, how its vertices are stored, and the one
// indexed draw that empties it.
#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "framework/render/CRenderSupport.h"
#include "framework/render/IGPUBufferObject.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

namespace {

constexpr int FLOAT_TYPE = 8;

// The driver takes attribute positions as pointers, but with a vertex buffer bound they are byte
// offsets from its start. Going through uintptr_t widens the int to pointer size before the cast.
const void* ByteOffset(int offset)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
}

} // namespace

// Compares with the state adopted at the last flush, while the caller passes the pending one. On
// an empty batch a different blend, mask or depth state still answers true: the flush that follows
// draws nothing and only adopts the new state.
bool CRenderSupport::IsCachedStateChange(const std::shared_ptr<ITexture>& spTexture, IGPUProgram* pProgram,
                                         const SBlendFunc& blend, eColorWriteMask mask, bool bDepthTest) const
{
    // The stores write at four times the quad count without a check of their own, so this test
    // keeps the last quad at vertices 8188 to 8191 of 8192.
    if (m_nBatchQuads >= MAX_BATCH_QUADS)
        return true;
    if (pProgram && m_pBatchProgram && pProgram != m_pBatchProgram)
        return true;
    // A quad without a program never shares a batch with quads that have one: the quads of a program-less batch
    // are dropped at the flush, and that must not take the quads of other objects with them (nor draw the
    // program-less ones with another object's program).
    if (m_nBatchQuads > 0 && (pProgram == nullptr) != (m_pBatchProgram == nullptr))
        return true;
    if (!(blend == m_blendCurrent) || mask != m_eMaskCurrent || bDepthTest != m_bDepthTestCurrent)
        return true;
    if (!spTexture || m_vecBatchTextures.empty())
        return false;
    // Regions of one atlas report the same root texture, so a further region joins even when every
    // sampler is taken.
    if (std::find(m_vecBatchRoots.begin(), m_vecBatchRoots.end(), spTexture->GetRootTexture()) !=
        m_vecBatchRoots.end())
        return false;
    if (!m_pBatchProgram)
        return false;
    // With 8 samplers and 7 textures the new one joins as unit 7; with 8 textures no unit is left
    // and the batch has to be drawn first.
    return m_pBatchProgram->GetMaxSamplers2DCount() <= int(m_vecBatchTextures.size());
}

IGPUProgram* CRenderSupport::ProgramNamed(const std::string& strName)
{
    // An open batch's program stays in the driver's cache until the batch is drawn, so a run of quads of one program
    // looks it up by name once.
    if (m_nBatchQuads > 0 && m_pBatchProgram && strName == m_strBatchProgramName)
        return m_pBatchProgram;
    IGPUProgram* pProgram = m_pDriver ? m_pDriver->GetGPUProgram(strName) : nullptr;
    if (pProgram) {
        // Written before PrepareBatchFor flushes the old batch, so for a while the name and the
        // flag describe the new program while m_pBatchProgram is still the old one. Code that runs
        // inside the flush must not rely on the flag.
        m_strBatchProgramName = strName;
        m_bBatchProgramProjects = pProgram->GetUniformLocation("ZRC_PMatrix") != -1;
    }
    return pProgram;
}

// Callers set the three pending values first, since the state test compares them and the flush
// adopts them.
int CRenderSupport::PrepareBatchFor(const std::shared_ptr<ITexture>& spTexture, IGPUProgram* pProgram)
{
    // The flush has to precede the texture lookup: it empties the texture lists, so the quad's
    // texture then starts again at unit 0.
    if (IsCachedStateChange(spTexture, pProgram, m_blendPending, m_eMaskPending, m_bDepthTestPending))
        FinishQuadBatch();
    int unit = int(CVertexData2D::NO_TEXTURE_UNIT);
    if (spTexture) {
        // A sub-texture hands out its parent's device texture, so two regions of one atlas end up
        // on the same unit.
        void* pDevice = spTexture->GetDeviceTextureID();
        const auto it = std::find(m_vecBatchDevices.begin(), m_vecBatchDevices.end(), pDevice);
        unit = int(it - m_vecBatchDevices.begin());
        if (it == m_vecBatchDevices.end()) {
            // The three lists run in parallel and their index is the texture unit, so they must
            // grow and be cleared together. The shared pointer keeps the texture alive until the
            // batch is released, which the raw pointers beside it depend on.
            m_vecBatchTextures.push_back(spTexture);
            m_vecBatchDevices.push_back(pDevice);
            m_vecBatchRoots.push_back(spTexture->GetRootTexture());
        }
    }
    // Assigned only after the flush, which still draws with the old program and then clears it.
    m_pBatchProgram = pProgram;
    return unit;
}

void CRenderSupport::AddQuadBatch(IDisplayObject* pObject, float parentAlpha,
                                  const std::shared_ptr<ITexture>& spTexture)
{
    if (!pObject)
        return;
    IGPUProgram* pProgram = ProgramNamed(pObject->GetGPUPorgram());
    m_blendPending = pObject->GetBlendingFunction();
    m_eMaskPending = COLOR_WRITE_MASK_ALL;
    m_bDepthTestPending = pObject->GetDepthTestEnabled();
    const int unit = PrepareBatchFor(spTexture, pProgram);
    // Programs without a projection uniform expect clip-space positions.
    const bool bClipSpace = m_pBatchProgram && !m_bBatchProgramProjects;
    // The direct store writes the transformed quad straight into the batch. Without a source, or
    // when the store returns false, the slot stays uncounted and the scratch path below fills it
    // instead.
    const CVertexData2D* pSource = m_bDirectQuadStores ? pObject->PrepareVertexDataToTransform() : nullptr;
    if (pSource && pSource->StoreTransformedQuad(&m_vecVertices[size_t(m_nBatchQuads) * 4],
                                                 glm::value_ptr(m_matModelView),
                                                 bClipSpace ? glm::value_ptr(m_matProjection) : nullptr,
                                                 parentAlpha * pObject->GetAlpha(), float(unit))) {
        ++m_nBatchQuads;
        return;
    }

    CVertexData2D& quad = m_quadScratch;
    quad.SetTxUnitID(0, 4, unit);
    if (bClipSpace)
        pObject->CopyVertexDataTransformedToWithProjectionMatrix(quad, 0, &m_matModelView, false, &m_matProjection);
    else
        pObject->CopyVertexDataTransformedTo(quad, 0, &m_matModelView, false);
    // The alphas multiply, so 0.5 under a parent of 0.5 gives 0.25. The direct store is passed the
    // same product; a change to one path has to be made in the other.
    const float alpha = parentAlpha * pObject->GetAlpha();
    if (alpha != 1.0f)
        quad.ScaleAlpha(0, alpha, 4);
    StoreQuad(quad, unit);
}

// Takes the four vertices as they are, with no model-view matrix or alpha applied, so the caller
// must already have placed them in the space the program expects. Rejected input returns before
// the batch or the pending state is touched.
void CRenderSupport::AddQuadBatch(const CVertexData2D& vertices, const TKtvString<char>& programName,
                                  const std::shared_ptr<ITexture>& spTexture, const SBlendFunc& blend,
                                  eColorWriteMask mask, bool bDepthTest)
{
    if (programName.empty() || vertices.GetVerticesCount() != 4)
        return;
    IGPUProgram* pProgram = ProgramNamed(programName);
    m_blendPending = blend;
    m_eMaskPending = mask;
    m_bDepthTestPending = bDepthTest;
    const int unit = PrepareBatchFor(spTexture, pProgram);
    StoreQuad(vertices, unit);
}

// Passes no matrices and an alpha of 1 because the scratch quad already carries both. The count
// rises only on success, so a failed store leaves its slot to the next quad.
void CRenderSupport::StoreQuad(const CVertexData2D& quad, int unit)
{
    if (quad.StoreTransformedQuad(&m_vecVertices[size_t(m_nBatchQuads) * 4], nullptr, nullptr, 1.0f, float(unit)))
        ++m_nBatchQuads;
}

// A batch with quads counts as one draw even when it is dropped for want of a program or driver.
void CRenderSupport::FinishQuadBatch()
{
    if (m_nBatchQuads > 0) {
        if (m_pBatchProgram && m_pDriver)
            DrawBatch();
        ++m_llDrawCount;
        ReleaseBatch();
    }
    // Adopted after the draw because DrawBatch reads the current values; the pending ones may
    // already belong to the quad that forced this flush.
    m_blendCurrent = m_blendPending;
    m_eMaskCurrent = m_eMaskPending;
    m_bDepthTestCurrent = m_bDepthTestPending;
}

void CRenderSupport::DrawBatch()
{
    IGPUProgram& program = *m_pBatchProgram;
    program.Use();
    m_vecBatchUnits.assign(m_vecBatchTextures.size(), int(CVertexData2D::NO_TEXTURE_UNIT));
    // Unit i receives the texture whose quads carry i in their vertices, so the order in which
    // textures joined must not change before the draw.
    for (size_t i = 0; i < m_vecBatchTextures.size(); ++i) {
        m_pDriver->SetActiveTexture(m_vecBatchTextures[i]->GetDeviceTextureID(), int(i));
        m_vecBatchUnits[i] = int(i);
    }
    if (!m_vecBatchTextures.empty())
        m_pDriver->SetActiveTexture(m_vecBatchTextures[0]->GetDeviceTextureID(), 0);

    const std::shared_ptr<IGPUBufferObject>& spVertexBuffer = NextBatchVertexBuffer();
    InitializeIndexBuffer();
    // If either buffer could not be made the draw is skipped, yet the texture units and the
    // program are still released below.
    if (spVertexBuffer && m_spIndexBuffer) {
        spVertexBuffer->Bind();
        // Uploads just the filled part: 10 quads send 40 vertices rather than all 8192.
        spVertexBuffer->SetData(m_vecVertices.data(), m_nBatchQuads * 4 * SRenderVertexData::STRIDE);
        m_spIndexBuffer->Bind();

        m_pDriver->SetBlending(m_blendCurrent);
        m_pDriver->EnableDepthTest(m_bDepthTestCurrent);
        m_pDriver->SetColorWriteMask(m_eMaskCurrent);
        SetBatchVertexAttributes(program);
        if (!m_vecBatchUnits.empty())
            program.SetUniformiArrayPointer("ZRC_Textures", int(m_vecBatchUnits.size()), m_vecBatchUnits.data());
        // Asks the program again instead of reading m_bBatchProgramProjects, which may already
        // describe the next batch's program when that program caused the flush.
        if (program.GetUniformLocation("ZRC_PMatrix") != -1)
            program.SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, glm::value_ptr(m_matProjection));

        program.Commit();
        // Six indices per quad; the null pointer means offset 0 in the index buffer bound above.
        m_pDriver->DrawTriangleElements(static_cast<unsigned long>(m_nBatchQuads) * 6,
                                        static_cast<unsigned short*>(nullptr));
        m_spIndexBuffer->Unbind();
        spVertexBuffer->Unbind();
    }
    // Empties the units that were filled, so no texture stays bound after ReleaseBatch drops the
    // batch's references to it.
    for (int unit : m_vecBatchUnits)
        if (unit >= 0)
            m_pDriver->SetActiveTexture(static_cast<void*>(nullptr), unit);
    program.Cancel();
}

// The offsets count from the start of the vertex buffer, which DrawBatch binds first. The texture
// unit travels as a float like the other components, matching the float the stores write.
void CRenderSupport::SetBatchVertexAttributes(IGPUProgram& program)
{
    const int stride = SRenderVertexData::STRIDE;
    program.SetVertexAttribArray("a_position", 3, FLOAT_TYPE, false, stride,
                                 ByteOffset(SRenderVertexData::POSITION_OFFSET));
    program.SetVertexAttribArray("a_color", 4, FLOAT_TYPE, false, stride,
                                 ByteOffset(SRenderVertexData::COLOR_OFFSET));
    program.SetVertexAttribArray("a_texCoord", 2, FLOAT_TYPE, false, stride,
                                 ByteOffset(SRenderVertexData::TEX_COORD_OFFSET));
    program.SetVertexAttribArray("a_idTxUnit", 1, FLOAT_TYPE, false, stride,
                                 ByteOffset(SRenderVertexData::TEX_UNIT_OFFSET));
}

// Only the count is reset: the old vertices stay in storage and are overwritten. The remembered
// program name also stays, but ProgramNamed ignores it while the count is 0.
void CRenderSupport::ReleaseBatch()
{
    m_nBatchQuads = 0;
    m_pBatchProgram = nullptr;
    m_vecBatchTextures.clear();
    m_vecBatchDevices.clear();
    m_vecBatchRoots.clear();
    m_vecBatchUnits.clear();
}

void CRenderSupport::InitializeVertexBuffer()
{
    if (m_spVertexBuffer || !m_pDriver)
        return;
    m_spVertexBuffer = CreateBatchVertexBuffer();
}

std::shared_ptr<IGPUBufferObject> CRenderSupport::CreateBatchVertexBuffer() const
{
    return m_pDriver->CreateGPUBufferObject(nullptr, IGPUBufferObject::BUFFER_TYPE_VERTEX,
                                            IGPUBufferObject::BUFFER_USAGE_DYNAMIC,
                                            MAX_BATCH_VERTICES * SRenderVertexData::STRIDE,
                                            SRenderVertexData::STRIDE, 0);
}

const std::shared_ptr<IGPUBufferObject>& CRenderSupport::NextBatchVertexBuffer()
{
    // Batch 0 uses m_spVertexBuffer, batch 1 the first extra buffer and batch 7 the seventh; batch
    // 8 and later are held at slot 7 and reuse that last one.
    const int slot = std::min(m_nFrameBatches++, MAX_FRAME_VERTEX_BUFFERS - 1);
    if (slot == 0 || !m_pDriver) {
        InitializeVertexBuffer();
        return m_spVertexBuffer;
    }
    if (m_vecMoreVertexBuffers.size() < size_t(slot))
        m_vecMoreVertexBuffers.resize(size_t(slot));
    // The returned reference points into the vector, so it holds only until a later batch makes
    // the vector grow. DrawBatch is done with it before then.
    std::shared_ptr<IGPUBufferObject>& spBuffer = m_vecMoreVertexBuffers[size_t(slot) - 1];
    if (!spBuffer)
        spBuffer = CreateBatchVertexBuffer();
    return spBuffer;
}

// The contents come from m_vecIndices at creation and are not written again here, so the indices
// must be complete before the first draw. The highest vertex number, 8191, fits the 16-bit index.
void CRenderSupport::InitializeIndexBuffer()
{
    if (m_spIndexBuffer || !m_pDriver)
        return;
    m_spIndexBuffer = m_pDriver->CreateGPUBufferObject(m_vecIndices.data(), IGPUBufferObject::BUFFER_TYPE_INDEX,
                                                       IGPUBufferObject::BUFFER_USAGE_STATIC,
                                                       MAX_BATCH_INDICES * int(sizeof(uint16_t)),
                                                       unsigned(sizeof(uint16_t)), 0);
}

} // namespace libzarn
