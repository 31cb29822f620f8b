/*
 * Gathers the quads of display objects in client-side vertex arrays and draws them with one
 * indexed call. AddQuad turns the texture into a unit number, takes the object's program and
 * writes four transformed vertices; RenderCustom binds the collected textures and passes the
 * arrays to the program. A texture's position in the list is the unit number stored in the
 * vertices, so the list may only be appended to until Reset.
 */
#include "framework/render/CRenderQuadBatch.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

namespace {

constexpr int FLOAT_TYPE = 8;

// Textures that share a root resolve to the root's device texture, so they occupy one unit and do
// not split the batch.
void* RootDeviceTexture(const std::shared_ptr<ITexture>& spTexture)
{
    if (!spTexture)
        return nullptr;
    ITexture* pRoot = spTexture->GetRootTexture();
    return pRoot ? pRoot->GetDeviceTextureID() : spTexture->GetDeviceTextureID();
}

} // namespace

CRenderQuadBatch::CRenderQuadBatch(IVideoDriver* pDriver, int maxTextureUnits)
    : m_pDriver(pDriver), m_nMaxTextureUnits(maxTextureUnits)
{
    if (m_pDriver)
        m_pProgram = m_pDriver->GetGPUProgram(DEFAULT_GPU_PROGRAM_NAME);
}

void CRenderQuadBatch::Reset()
{
    m_nQuadCount = 0;
    m_vecDeviceTextures.clear();
}

bool CRenderQuadBatch::IsStateChange(const std::shared_ptr<ITexture>& spTexture, IGPUProgram* pProgram) const
{
    return IsStateChange(RootDeviceTexture(spTexture), pProgram);
}

bool CRenderQuadBatch::IsStateChange(void* pDeviceTexture, IGPUProgram* pProgram) const
{
    if (m_nQuadCount >= MAX_QUADS)
        return true;
    // A null program means the caller asks for no particular one and never forces a new batch.
    if (pProgram && pProgram != m_pProgram)
        return true;
    return IsTextureChange(pDeviceTexture);
}

bool CRenderQuadBatch::IsTextureChange(void* pDeviceTexture) const
{
    if (!pDeviceTexture || !m_pProgram)
        return false;
    if (std::find(m_vecDeviceTextures.begin(), m_vecDeviceTextures.end(), pDeviceTexture) !=
        m_vecDeviceTextures.end())
        return false;
    // A new texture needs a free sampler: with 4 samplers and 4 textures collected, the fifth
    // distinct texture reports a change.
    return m_pProgram->GetMaxSamplers2DCount() <= int(m_vecDeviceTextures.size());
}

int CRenderQuadBatch::UnitOf(void* pDeviceTexture)
{
    if (!pDeviceTexture)
        return int(CVertexData2D::NO_TEXTURE_UNIT);
    auto it = std::find(m_vecDeviceTextures.begin(), m_vecDeviceTextures.end(), pDeviceTexture);
    if (it != m_vecDeviceTextures.end())
        return int(it - m_vecDeviceTextures.begin());
    m_vecDeviceTextures.push_back(pDeviceTexture);
    return int(m_vecDeviceTextures.size()) - 1;
}

void CRenderQuadBatch::ExpandVertices()
{
    const int held = GetCapacity();
    // Starting empty, the capacity goes 16, 32, 64 and so on to 8192, and the next step is cut
    // from 16384 to MAX_QUADS.
    const int capacity = std::min(held < 8 ? 16 : held * 2, MAX_QUADS);
    if (capacity <= held)
        return;
    m_vertexData.SetVerticesCount(unsigned(capacity) * 4);
    m_vecIndices.reserve(size_t(capacity) * 6);
    // Starts after the quads already indexed, so earlier indices stay as they are. Quad 1 gets 4,
    // 5, 6, 6, 5, 7: two triangles sharing the edge 5-6.
    for (int q = int(m_vecIndices.size() / 6); q < capacity; ++q) {
        const auto base = uint16_t(q * 4);
        for (uint16_t offset : {0, 1, 2, 2, 1, 3})
            m_vecIndices.push_back(uint16_t(base + offset));
    }
}

void CRenderQuadBatch::AddQuad(IDisplayObject* pObject, float alpha, const std::shared_ptr<ITexture>& spTexture,
                               const glm::mat4* pMatrix)
{
    // Tested before UnitOf, so a dropped quad does not leave its texture in the list.
    if (!pObject || m_nQuadCount >= MAX_QUADS)
        return;
    const int unit = UnitOf(RootDeviceTexture(spTexture));
    if (m_pDriver) {
        // A program name the driver does not know keeps the program the batch already draws with.
        if (IGPUProgram* pProgram = m_pDriver->GetGPUProgram(pObject->GetGPUPorgram()))
            m_pProgram = pProgram;
    }
    AddQuadWithUnit(pObject, alpha, unit, pMatrix);
}

void CRenderQuadBatch::AddQuad(IDisplayObject* pObject, float alpha, void* pDeviceTexture, const glm::mat4* pMatrix)
{
    if (!pObject || m_nQuadCount >= MAX_QUADS)
        return;
    const int unit = UnitOf(pDeviceTexture);
    if (m_pDriver)
        m_pProgram = m_pDriver->GetGPUProgram(pObject->GetGPUPorgram());
    AddQuadWithUnit(pObject, alpha, unit, pMatrix);
}

void CRenderQuadBatch::AddQuadWithUnit(IDisplayObject* pObject, float alpha, int unit, const glm::mat4* pMatrix)
{
    const glm::mat4& matrix = pMatrix ? *pMatrix : pObject->GetTransformationMatrix();
    const float objectAlpha = pObject->GetAlpha();
    // Growth has to come before the writes below, which address vertices first to first + 3.
    if (m_nQuadCount >= GetCapacity())
        ExpandVertices();
    const int first = m_nQuadCount * 4;
    m_vertexData.SetTxUnitID(first, 4, unit);
    pObject->CopyVertexDataTransformedTo(m_vertexData, first, &matrix, false);
    const float fade = alpha * objectAlpha;
    // The two alphas multiply, so 0.5 and 0.5 fade to 0.25; a product of 1 changes nothing and
    // skips the pass.
    if (fade != 1.0f)
        m_vertexData.ScaleAlpha(first, fade, 4);
    ++m_nQuadCount;
}

void CRenderQuadBatch::RenderCustom(const glm::mat4& projection)
{
    if (!m_pDriver || !m_pProgram || m_nQuadCount == 0)
        return;
    m_pProgram->Use();
    std::vector<int> units(m_vecDeviceTextures.size());
    for (size_t i = 0; i < m_vecDeviceTextures.size(); ++i) {
        // Texture i goes to unit i and units[i] holds i, which matches the unit numbers UnitOf
        // gave the vertices.
        m_pDriver->SetActiveTexture(m_vecDeviceTextures[i], int(i));
        units[i] = int(i);
    }
    // Each attribute has its own tightly packed array, so the stride is just the size of one
    // element: 3, 4, 2 and 1 floats.
    m_pProgram->SetVertexAttribArray("a_position", 3, FLOAT_TYPE, false, 3 * sizeof(float),
                                     m_vertexData.GetPositionsArray());
    m_pProgram->SetVertexAttribArray("a_color", 4, FLOAT_TYPE, false, 4 * sizeof(float),
                                     m_vertexData.GetColorsArray());
    m_pProgram->SetVertexAttribArray("a_texCoord", 2, FLOAT_TYPE, false, 2 * sizeof(float),
                                     m_vertexData.GetTxCoordinatesArray());
    m_pProgram->SetVertexAttribArray("a_idTxUnit", 1, FLOAT_TYPE, false, sizeof(float),
                                     m_vertexData.GetTxUnitIDsArray());
    if (!units.empty())
        m_pProgram->SetUniformiArrayPointer("ZRC_Textures", int(units.size()), units.data());
    if (m_pProgram->GetUniformLocation("ZRC_PMatrix") != -1)
        m_pProgram->SetUniformMatrix4fPointer("ZRC_PMatrix", 1, false, glm::value_ptr(projection));
    // The index list covers the whole capacity, so the count limits the draw to the filled part: 3
    // quads draw 18 indices. The batch keeps its quads until Reset.
    m_pDriver->DrawTriangleElements(static_cast<unsigned long>(m_nQuadCount) * 6, m_vecIndices.data());
}

} // namespace libzarn
