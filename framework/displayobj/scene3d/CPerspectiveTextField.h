#pragma once
// A text field whose rendered text is drawn as a flat rectangle standing in a 3D scene: "width3d" scene units wide,
// as high as the text's aspect asks, placed by the 3D model matrix; it may premultiply its colours by alpha.

#include <memory>

#include "framework/displayobj/text/CTextField.h"
#include "framework/render/SRenderVertexData.h"

namespace libzarn {

class CVideoDriverHandle;
class IGPUBufferObject;
class IGPUProgram;

class CPerspectiveTextField : public CTextField {
public:
    static std::shared_ptr<CPerspectiveTextField> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // Hands the vertex buffer to the driver's deferred release when a driver was taken.
    ~CPerspectiveTextField() override;

    void SetAlpha(float alpha) override;
    // Also sets the alpha from the colour's alpha byte and recolours the four vertices.
    void SetColor(const SColor& color) override;
    // "width3d" and "premultipliedAlpha" after the text field's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    const glm::mat4& GetTransformationMatrix() override;
    void Render(CRenderSupport* support, float parentAlpha) override;

    virtual bool GetPremultipliedAlpha() const { return m_bPremultipliedAlpha; }
    virtual void SetPremultipliedAlpha(bool premultiplied);
    // Places the x coordinates from the width in 3D (unless kept), then fits the height and texture coordinates to
    // the text texture; a texture of no size leaves them as they are.
    virtual void UpdateModelVertices(bool keepWidth);

    const SRenderVertexData* GetRenderVertices() const { return m_aVertices; }
    float GetWidthIn3D() const { return m_fWidth3D; }

protected:
    CPerspectiveTextField();

private:
    void ApplyAlpha(float alpha);
    void DrawQuad(CRenderSupport* support, IVideoDriver& driver, ITexture& texture, IGPUBufferObject& indices);

    IGPUProgram* m_pProgram = nullptr;
    std::shared_ptr<CVideoDriverHandle> m_spBufferDriver;
    std::shared_ptr<IGPUBufferObject> m_spVertexBuffer;
    SRenderVertexData m_aVertices[4];
    float m_aBaseTexCoords[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    bool m_bPremultipliedAlpha = false;
    float m_fWidth3D = 300.0f;
    float m_fLastAlpha = 1.0f;
    bool m_bVerticesDirty = true;
};

} // namespace libzarn
