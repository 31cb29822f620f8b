#pragma once
// A stand-alone batch of display-object quads drawn with one program in one indexed draw; it grows on demand up to
// 10922 quads. Callers ask IsStateChange before each AddQuad and draw (RenderCustom) and Reset when it says so.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "framework/render/CVertexData2D.h"

namespace libzarn {

class IDisplayObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;

class CRenderQuadBatch {
public:
    static constexpr const char* DEFAULT_GPU_PROGRAM_NAME = "ShaderSprite2D";
    // 16-bit indices reach 65535; 10922 quads use 65532 of them.
    static constexpr int MAX_QUADS = 10922;

    CRenderQuadBatch(IVideoDriver* pDriver, int maxTextureUnits);
    virtual ~CRenderQuadBatch() = default;

    CRenderQuadBatch(const CRenderQuadBatch&) = delete;
    CRenderQuadBatch& operator=(const CRenderQuadBatch&) = delete;

    // Empties the batch: no quads, no textures; the capacity and the program stay.
    void Reset();

    // Whether a quad with this texture and program can no longer join the batch.
    bool IsStateChange(const std::shared_ptr<ITexture>& spTexture, IGPUProgram* pProgram) const;
    bool IsStateChange(void* pDeviceTexture, IGPUProgram* pProgram) const;

    // Adds the object's quad, transformed by pMatrix (the object's own matrix when null) and faded by alpha times
    // the object's alpha. A quad beyond MAX_QUADS is dropped; ask IsStateChange first.
    void AddQuad(IDisplayObject* pObject, float alpha, const std::shared_ptr<ITexture>& spTexture,
                 const glm::mat4* pMatrix);
    void AddQuad(IDisplayObject* pObject, float alpha, void* pDeviceTexture, const glm::mat4* pMatrix);

    // Grows the capacity: to 16 quads below 8, else to twice the quads held, never beyond MAX_QUADS.
    void ExpandVertices();

    // Draws every quad with the batch program in one draw call; nothing without driver, program or quads.
    void RenderCustom(const glm::mat4& projection);

    int GetQuadCount() const { return m_nQuadCount; }
    int GetCapacity() const { return int(m_vertexData.GetVerticesCount() / 4); }
    int GetMaxTextureUnits() const { return m_nMaxTextureUnits; }
    IGPUProgram* GetGPUProgram() const { return m_pProgram; }
    const CVertexData2D& GetVertexData() const { return m_vertexData; }
    const std::vector<void*>& GetDeviceTextures() const { return m_vecDeviceTextures; }

private:
    bool IsTextureChange(void* pDeviceTexture) const;
    // The unit of the device texture, appended when new; -2 without texture.
    int UnitOf(void* pDeviceTexture);
    void AddQuadWithUnit(IDisplayObject* pObject, float alpha, int unit, const glm::mat4* pMatrix);

    IVideoDriver* m_pDriver;
    IGPUProgram* m_pProgram = nullptr;
    int m_nQuadCount = 0;
    int m_nMaxTextureUnits;
    CVertexData2D m_vertexData{0, true};
    std::vector<uint16_t> m_vecIndices;
    std::vector<void*> m_vecDeviceTextures;
};

} // namespace libzarn
