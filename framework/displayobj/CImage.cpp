/*
 * Draws a texture as a quad over the object's rectangle, then lets the base class draw the
 * children. The texture is normally held weakly, so each use locks it first and copes with its
 * having gone. Setting a texture records its natural size, resets the texture coordinates and
 * marks the vertices as changed; the next vertex copy then rebuilds a separate, texture-adjusted
 * set of vertices. The video driver is picked up at the first render and later receives a strongly
 * held texture that nobody else uses.
 */
#include "framework/displayobj/CImage.h"

#include <new>

#include "framework/render/CRenderSupport.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"

namespace libzarn {

CImage::CImage()
{
    // Drawn untinted unless told otherwise.
    SetColor(SColor(0xFFFFFFFFu));
    SetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D);
    SetupDefaultTextureCoordinates(nullptr);
}

CImage::~CImage()
{
    ReleaseStrongTexture();
}

std::shared_ptr<CImage> CImage::Create()
{
    // The constructor is protected, out of reach of std::make_shared, and the nothrow form turns a
    // failed allocation into an empty pointer.
    CImage* image = new (std::nothrow) CImage();
    if (!image)
        return {};
    return std::shared_ptr<CImage>(image);
}

std::shared_ptr<IDisplayObject> CImage::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CImage> image = Create();
    // A definition that is not a map is ignored, and the image is returned with its defaults.
    if (image && definition.GetType() == CKtvVariant::Type::MAP)
        image->SetPropertiesAsVariant(definition);
    return image;
}

std::shared_ptr<ITexture> CImage::GetTexture() const
{
    return m_wpTexture.lock();
}

void CImage::SetTexture(const std::shared_ptr<ITexture>& texture)
{
    // An expired texture locks to null and so never counts as the current one; passing null also
    // gets past this test and reaches ClearTexture.
    if (std::shared_ptr<ITexture> current = m_wpTexture.lock(); current && current == texture)
        return;
    m_wpTexture = texture;
    if (m_bKeepTextureStrongRef) {
        ReleaseStrongTexture();
        m_spStrongTexture = texture;
    }
    if (!texture) {
        ClearTexture();
        return;
    }
    m_sizeNatural = texture->GetOriginalSize();
    TRect<int> frame;
    // A texture that reports a frame counts with the frame's size instead of its original size.
    if (texture->GetTextureFrame(frame))
        m_sizeNatural = TSize<int>(frame.GetWidth(), frame.GetHeight());
    // Both sides must be 0: an image of 0 x 40 keeps its size. UpdateVerticesWithSize calls
    // ConfigureBounds itself, so only the other branch calls it directly.
    if (m_size.width == 0 && m_size.height == 0) {
        // Taken over silently: the image has no size of its own yet, so nothing was laid out against it.
        m_size = m_sizeNatural;
        UpdateVerticesWithSize();
    } else {
        ConfigureBounds();
    }
    if (m_bAnchorPointInUse)
        MarkTransformationDirty();
    RequestLayout();
}

void CImage::ClearTexture()
{
    // Read before the reset, after which the pointer would always look expired; a layout is
    // requested only if a live texture was lost.
    const bool bWasAlive = !m_wpTexture.expired();
    m_wpTexture.reset();
    ReleaseStrongTexture();
    m_sizeNatural = TSize<int>(-1, -1);
    ConfigureBounds();
    if (bWasAlive)
        RequestLayout();
}

bool CImage::GetKeepTextureStrongRef() const
{
    return m_bKeepTextureStrongRef;
}

void CImage::SetKeepTextureStrongRef(bool keep)
{
    m_bKeepTextureStrongRef = keep;
    if (!keep)
        ReleaseStrongTexture();
}

void CImage::ReleaseStrongTexture()
{
    // A count of 1 means the image is the last owner, so the driver gets the texture for deferred
    // release. In the other cases the reset below just drops this share, which destroys the
    // texture here if no driver is known yet.
    if (m_spStrongTexture && m_spStrongTexture.use_count() == 1 && m_pVideoDriver)
        m_pVideoDriver->GarbageTexture(std::move(m_spStrongTexture));
    m_spStrongTexture.reset();
}

void* CImage::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast matters because IImage is a second base with its own address inside the object; a
    // caller turning the void pointer back into IImage* needs exactly that address.
    if (id == DISPLAY_OBJECT_INTERFACE_IMAGE)
        return static_cast<IImage*>(this);
    return CDisplayObject::QueryInterface(id);
}

void CImage::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support)
        return;
    if (!m_pVideoDriver)
        m_pVideoDriver = support->GetVideoDriver();
    RenderImage(support, parentAlpha);
    CDisplayObject::Render(support, parentAlpha);
}

void CImage::RenderImage(CRenderSupport* support, float alpha)
{
    std::shared_ptr<ITexture> texture = m_wpTexture.lock();
    if (!texture || !texture->IsValid())
        return;
    support->AddQuadBatch(this, alpha, texture);
}

void CImage::CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                         bool copyUnits)
{
    CopyVertexDataTransformedToWithProjectionMatrix(target, targetIndex, modelView, copyUnits, nullptr);
}

void CImage::CopyVertexDataTransformedToWithProjectionMatrix(CVertexData2D& target, int targetIndex,
                                                             const glm::mat4* modelView, bool copyUnits,
                                                             const glm::mat4* projection)
{
    // The adjustment is applied to a fresh copy, so m_vertexData stays unadjusted and repeated
    // adjustments do not add up. If the texture is gone, the flag stays set and the last copy is
    // used until a live texture allows a rebuild.
    if (m_bVertexDataChanged) {
        if (std::shared_ptr<ITexture> texture = m_wpTexture.lock()) {
            m_renderCopy = m_vertexData;
            texture->AdjustVertexData(m_renderCopy, 0, 4, 0);
            m_bVertexDataChanged = false;
        }
    }
    m_renderCopy.CopyTransformedTo(target, targetIndex, modelView, 0, 4, copyUnits, projection);
}

void CImage::UpdateVerticesWithSize()
{
    CDisplayObject::UpdateVerticesWithSize();
    // Set here as well because ConfigureBounds returns early without a live texture, and the new
    // size would otherwise be missed.
    m_bVertexDataChanged = true;
    ConfigureBounds();
}

void CImage::ConfigureBounds()
{
    if (m_wpTexture.expired())
        return;
    // The whole texture over the content rectangle.
    SetupDefaultTextureCoordinates(nullptr);
    m_bVertexDataChanged = true;
}

} // namespace libzarn
