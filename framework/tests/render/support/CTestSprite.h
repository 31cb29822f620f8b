#pragma once
// A display object that draws its own quad, optionally textured, through the render support, as the framework's
// image objects do; the vertex data is fitted to the texture when one is set.

#include <memory>

#include "framework/render/CRenderSupport.h"
#include "framework/render/ITexture.h"
#include "framework/displayobj/CDisplayObject.h"

namespace libzarn::test {

class CTestSprite : public CDisplayObject {
public:
    static std::shared_ptr<CTestSprite> Make(int x, int y, int width, int height, SColor color,
                                             std::shared_ptr<ITexture> spTexture = {})
    {
        std::shared_ptr<CTestSprite> spSprite(new CTestSprite());
        spSprite->SetPos(x, y);
        spSprite->SetSize(width, height);
        spSprite->SetColor(color);
        spSprite->SetTexture(std::move(spTexture));
        return spSprite;
    }

    void SetTexture(std::shared_ptr<ITexture> spTexture)
    {
        m_spTexture = std::move(spTexture);
        SetupDefaultTextureCoordinates(nullptr);
        if (m_spTexture)
            m_spTexture->AdjustVertexData(m_vertexData, 0, 4, 0);
    }
    const std::shared_ptr<ITexture>& GetTexture() const { return m_spTexture; }
    void SetClearStencilBufferBeforeRender(bool bClear) { m_bClearStencilBufferBeforeRender = bClear; }
    CVertexData2D& GetVertexData() { return m_vertexData; }

    void Render(CRenderSupport* pSupport, float parentAlpha) override
    {
        pSupport->AddQuadBatch(this, parentAlpha, m_spTexture);
    }

    // Draws the object the way a parent or the stage does: its matrix pushed onto the model-view around Render.
    static void Draw(CRenderSupport& support, IDisplayObject& object, float parentAlpha = 1.0f)
    {
        support.PushMatrix();
        support.TransformMatrix(&object);
        object.Render(&support, parentAlpha);
        support.PopMatrix();
    }

private:
    CTestSprite() = default;

    std::shared_ptr<ITexture> m_spTexture;
};

} // namespace libzarn::test
