#pragma once
// A rectangular region of a parent texture (an atlas entry, or a part of one) with an optional trim frame. It maps
// texture coordinates and quad positions into the parent, so that a quad samples only its region at untrimmed size.

#include <memory>

#include <glm/glm.hpp>

#include "framework/render/CTexture.h"

namespace libzarn {

class CSubTexture : public CTexture {
public:
    // Region in parent pixels; one of zero width or height means the whole parent. A rotated region holds the
    // image turned a quarter clockwise: the sub-texture reports the upright size and maps coordinates upright.
    CSubTexture(const std::shared_ptr<ITexture>& spParent, const TRect<int>& region, const TRect<int>& frame,
                bool bRotated);
    ~CSubTexture() override = default;

    // Whether a region (after the whole-parent rule) lies within a parent that has an area.
    static bool IsRegionWithinParent(const ITexture& parent, const TRect<int>& region);

    void Destroy() override;
    bool IsValid() const override;
    void* GetDeviceTextureID() const override;
    const TSize<int>& GetSize() const override;
    const TSize<int>& GetOriginalSize() const override;
    bool HasMipMaps() const override;
    bool IsRenderTarget() const override;
    ITexture* GetRootTexture() override;
    bool GetTextureRegion(TRect<int>& region) const override;
    bool GetTextureFrame(TRect<int>& frame) const override;
    void AdjustVertexData(CVertexData2D& vertexData, int first, int count, int mode) override;
    void AdjustTexCoords(float* pCoordinates, int firstFloat, int count) override;

    virtual bool GetRotation() const;

    std::shared_ptr<ITexture> GetParentTexture() const { return m_spParent; }
    // Maps (u, v) in this sub-texture to the parent: u' = m0 u + m1 v + m12, v' = m4 u + m5 v + m13.
    const glm::mat4& GetCoordinatesMatrix() const { return m_matCoordinates; }
    // The region in normalised parent coordinates (left, top, right, bottom), computed once.
    const glm::vec4& GetClippingRect();

private:
    static bool IsEmptyRect(const TRect<int>& rect) { return rect.left == rect.right && rect.top == rect.bottom; }
    // Moves the quad's positions so that the trimmed image sits where the frame puts it.
    void FitQuadToFrame(CVertexData2D& vertexData, int first, int mode) const;

    std::shared_ptr<ITexture> m_spParent;
    TRect<int> m_region{0, 0, 1, 1};
    TRect<int> m_frame;
    bool m_bRotated = false;
    TSize<int> m_size;
    TSize<int> m_originalSize;
    glm::mat4 m_matCoordinates{1.0f};
    glm::vec4 m_vClippingRect{0.0f};
    bool m_bClippingRectComputed = false;
};

} // namespace libzarn
