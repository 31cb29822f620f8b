#pragma once
// An image drawn as a flat rectangle standing in a 3D scene: "sizeIn3d" scene units, centred on the object's 3D
// origin, placed by the 3D model matrix and drawn with the scene's camera and projection. The rest is the image's.

#include <memory>

#include "framework/displayobj/images/CImage.h"
#include "framework/render/CVertexData2D.h"
#include "framework/render/SRenderVertexData.h"

namespace libzarn {

class CVideoDriverHandle;
class IGPUBufferObject;
class IGPUProgram;
class IVideoDriver;

class CPerspectiveImage : public CImage {
public:
    static std::shared_ptr<CPerspectiveImage> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // Hands the vertex buffer to the driver's deferred release when a driver was taken.
    ~CPerspectiveImage() override;

    // "sizeIn3d" after the image's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    const glm::mat4& GetTransformationMatrix() override;
    void Render(CRenderSupport* support, float parentAlpha) override;

    const SRenderVertexData* GetRenderVertices() const { return m_aVertices; }
    float GetWidthIn3D() const { return m_fWidth3D; }
    float GetHeightIn3D() const { return m_fHeight3D; }
    void SetSizeIn3D(float width, float height);

protected:
    CPerspectiveImage();

private:
    // Refits the four vertices to the image's data and the alpha; true when they changed.
    bool UpdateRenderVertices(ITexture& texture, float alpha);
    void DrawQuad(CRenderSupport* support, ITexture& texture, IGPUBufferObject& indices);

    IVideoDriver* m_pVideoDriver = nullptr;
    std::shared_ptr<CVideoDriverHandle> m_spVideoDriverHandle;
    IGPUProgram* m_pProgram = nullptr;
    std::shared_ptr<IGPUBufferObject> m_spVertexBuffer;
    SRenderVertexData m_aVertices[4];
    CVertexData2D m_copy{4, true};
    float m_fWidth3D = 0.0f;
    float m_fHeight3D = 0.0f;
    float m_fLastAlpha = -1.0f;
    bool m_bBufferStale = true;
};

} // namespace libzarn
