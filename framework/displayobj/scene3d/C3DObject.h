#pragma once
// A lit, textured triangle mesh from a ktvvbx mesh file, drawn inside a 3D scene with its own model matrix and
// light. The meshes go to GPU buffers on the render thread at the first draw after a load and stay there.

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "framework/assets/loaders/CKtvVbxFileLoader.h"
#include "framework/displayobj/scene3d/C3DLight.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/scene3d/I3DObject.h"

namespace libzarn {

class CVideoDriverHandle;
class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;

class C3DObject : public CDisplayObject, public I3DObject {
public:
    // Byte offsets of the mesh vertex (72 bytes).
    static constexpr int VERTEX_STRIDE = 72;

    static std::shared_ptr<C3DObject> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // Hands the GPU buffers to the driver's deferred release when a driver was taken.
    ~C3DObject() override;

    // "meshFile", "texture" and "light" after the common keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    // The 3D model matrix about the mesh's centre; the normal matrix follows it.
    const glm::mat4& GetTransformationMatrix() override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void Render(CRenderSupport* support, float parentAlpha) override;

    // I3DObject
    void SetMeshTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetMeshTexture(const TKtvString<char>& name) override;

    // Reads the mesh file (by path, or among the assets manager's memory files); a failed load keeps what was
    // loaded before.
    virtual bool LoadMeshFile(const TKtvString<char>& path);

    C3DLight& GetLight() { return m_light; }
    const std::shared_ptr<ITexture>& GetMeshTexture() const { return m_spTexture; }
    const TKtvString<char>& GetMeshTextureName() const { return m_strTextureName; }
    const glm::mat4& GetNormalMatrix() const { return m_matNormal; }
    const TPoint3D<float>& GetModelCenter() const { return m_ptModelCenter; }
    const std::vector<S3DMeshData>& GetMeshes() const { return m_vecMeshes; }
    bool IsMeshLoaded() const { return m_bMeshLoaded; }

protected:
    C3DObject();

private:
    void ComputeModelCenter();
    // Builds the mesh's buffers when missing; false when the mesh has nothing to draw.
    bool PrepareBuffers(size_t mesh);
    void SetLightingUniforms(CRenderSupport* support, const S3DMeshData& mesh);
    // The texture unit bound for the draw, or -1.
    int BindTexture();
    void SetMaterialUniforms(const S3DMeshData& mesh);
    void DrawMesh(CRenderSupport* support, size_t mesh);
    void ReleaseBuffers();

    std::shared_ptr<ITexture> m_spTexture;
    TKtvString<char> m_strTextureName;
    IVideoDriver* m_pVideoDriver = nullptr;
    // The same driver, for the release in the destructor (which may run after the driver has gone).
    std::shared_ptr<CVideoDriverHandle> m_spVideoDriverHandle;
    IGPUProgram* m_pProgram = nullptr;
    C3DLight m_light;
    glm::mat4 m_matNormal{1.0f};
    bool m_bUsesDummyTexture = false;
    CKtvVbxFileLoader m_loader;
    bool m_bMeshLoaded = false;
    std::vector<S3DObjectMaterialRecordData> m_vecMaterials;
    std::vector<S3DMeshData> m_vecMeshes;
    std::vector<std::shared_ptr<IGPUBufferObject>> m_vecVertexBuffers;
    std::vector<std::shared_ptr<IGPUBufferObject>> m_vecIndexBuffers;
    std::vector<bool> m_vecRebuild;
};

} // namespace libzarn
