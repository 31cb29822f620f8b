#pragma once
// A display object that draws its own quad (one colour, or a texture) and reports the quad as its bounds, as the
// framework's drawable objects do; it counts how often it was drawn so that tests can see a cache at work.

#include <atomic>
#include <memory>

#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/render/ITexture.h"
#include "framework/displayobj/CDisplayObject.h"

namespace libzarn::test {

class CFilterTestSprite : public CDisplayObject {
public:
    // Drawn with the premultiplied blend, so that over a transparent target the pixels are exactly what the
    // programs output.
    static std::shared_ptr<CFilterTestSprite> Make(int x, int y, int width, int height, SColor color,
                                                   std::shared_ptr<ITexture> spTexture = {})
    {
        std::shared_ptr<CFilterTestSprite> spSprite(new CFilterTestSprite());
        spSprite->SetPos(x, y);
        spSprite->SetSize(width, height);
        spSprite->SetColor(color);
        spSprite->SetBlendingFunction(SBlendFunc::ALPHA_PREMULTIPLIED);
        spSprite->SetupDefaultTextureCoordinates(nullptr);
        spSprite->m_spTexture = std::move(spTexture);
        spSprite->SetGPUProgram(spSprite->m_spTexture ? LIBZARNELO_SHADER_NAME_SPRITE2D
                                                      : LIBZARNELO_SHADER_NAME_QUAD2D);
        return spSprite;
    }

    void Render(CRenderSupport* pSupport, float parentAlpha) override
    {
        ++m_nRenders;
        pSupport->AddQuadBatch(this, parentAlpha, m_spTexture);
    }

    // The quad's four corners mapped into the target's space.
    void GetBounds(IDisplayObject* target, TRect<int>& out) override
    {
        glm::mat4 m;
        CalculateTransformationMatrix(target, m);
        m_vertexData.GetBounds(out, &m, 0, 4);
    }

    int GetRenders() const { return m_nRenders.load(); }

private:
    CFilterTestSprite() = default;

    std::shared_ptr<ITexture> m_spTexture;
    std::atomic<int> m_nRenders{0};
};

} // namespace libzarn::test
