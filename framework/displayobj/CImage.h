#pragma once
// The display object that draws a texture over its rectangle. The texture is held weakly unless the image is told
// to keep it; an image of size 0 x 0 takes the natural size of the texture it is given.

#include <memory>

#include "framework/render/CVertexData2D.h"
#include "framework/base/TSize.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IImage.h"

namespace libzarn {

class IVideoDriver;

class CImage : public CDisplayObject, public IImage {
public:
    // A new image owned by a shared pointer; empty when it cannot be allocated.
    static std::shared_ptr<CImage> Create();
    // Create, then applies the definition when it is a map.
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // A texture the image was the last to hold goes to the driver's deferred release.
    ~CImage() override;

    std::shared_ptr<ITexture> GetTexture() const override;
    void SetTexture(const std::shared_ptr<ITexture>& texture) override;
    void ClearTexture() override;
    bool GetKeepTextureStrongRef() const override;
    void SetKeepTextureStrongRef(bool keep) override;

    void* QueryInterface(eDisplayObjectInterfaces id) override;
    // Draws the texture, then the children.
    void Render(CRenderSupport* support, float parentAlpha) override;
    // The quad fitted to the texture, transformed (and projected) into the target.
    void CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                     bool copyUnits) override;
    void CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                         const glm::mat4* modelView, bool copyUnits,
                                                         const glm::mat4* projection) override;
    void UpdateVerticesWithSize() override;

    // Fits the quad's texture coordinates to the texture; nothing without a live texture.
    virtual void ConfigureBounds();
    virtual void RenderImage(CRenderSupport* support, float alpha);

protected:
    CImage();

private:
    // Hands the strong texture to the driver when no one else holds it, then drops it.
    void ReleaseStrongTexture();

    std::weak_ptr<ITexture> m_wpTexture;
    std::shared_ptr<ITexture> m_spStrongTexture;
    IVideoDriver* m_pVideoDriver = nullptr;
    TSize<int> m_sizeNatural;
    bool m_bKeepTextureStrongRef = false;
    CVertexData2D m_renderCopy{4, true};
    bool m_bVertexDataChanged = true;
};

} // namespace libzarn
