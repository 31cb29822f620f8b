// The drawing state of the display object: alpha, colour, blend function, GPU program, depth test, filter, clip
// rectangle and area, stencil mask and the object's own quad. Drawing itself goes through the render support.
#include <algorithm>

#include "framework/ITexture.h"
#include "framework/displayobj/CDisplayObject.h"

namespace libzarn {

float CDisplayObject::GetAlpha() const
{
    return m_fAlpha;
}

void CDisplayObject::SetAlpha(float alpha)
{
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == m_fAlpha)
        return;
    m_fAlpha = alpha;
    Invalidate(true);
}

bool CDisplayObject::HasVisibleArea() const
{
    return m_fAlpha != 0.0f && m_bVisible && m_ptScale.x != 0.0f && m_ptScale.y != 0.0f;
}

const SColor& CDisplayObject::GetColor() const
{
    return m_color;
}

void CDisplayObject::SetColor(const SColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_vertexData.SetUniformColor(m_color);
    Invalidate(true);
}

int CDisplayObject::GetVertexColor(int) const
{
    return 0;
}

float CDisplayObject::GetVertexAlpha(int) const
{
    return 0.0f;
}

void CDisplayObject::SetVertexColor(int, int)
{
}

void CDisplayObject::SetVertexColor(int, const SColor&)
{
}

void CDisplayObject::SetVertexAlpha(int, float)
{
}

std::shared_ptr<IFragmentFilter> CDisplayObject::GetFilter() const
{
    return m_spFilter;
}

void CDisplayObject::SetFilter(const std::shared_ptr<IFragmentFilter>& filter)
{
    m_spFilter = filter;
}

const SBlendFunc& CDisplayObject::GetBlendingFunction() const
{
    return m_blendFunc;
}

void CDisplayObject::SetBlendingFunction(const SBlendFunc& blend)
{
    if (!(blend == m_blendFunc))
        m_blendFunc = blend;
}

const std::string& CDisplayObject::GetGPUPorgram() const
{
    return m_strGPUProgram;
}

void CDisplayObject::SetGPUProgram(const std::string& name)
{
    m_strGPUProgram = name;
}

const TRect<int>& CDisplayObject::GetClipRect() const
{
    return m_rcClip;
}

void CDisplayObject::SetClipRect(const TRect<int>& rect)
{
    if (rect == m_rcClip)
        return;
    m_rcClip = rect;
    if (rect.right == rect.left && rect.bottom == rect.top && !m_bClipToOwnBounds) {
        m_rcClipArea = TRect<float>();
        m_rcComputedClip = TRect<int>();
        m_bComputedClipValid = false;
    } else {
        m_bClipAreaDirty = true;
    }
    Invalidate(true);
}

const TRect<float>& CDisplayObject::GetClipRectArea() const
{
    return m_rcClipArea;
}

void CDisplayObject::SetClipRectArea(const TRect<float>& area)
{
    if (area == m_rcClipArea)
        return;
    m_rcClipArea = area;
    m_bClipAreaDirty = true;
    Invalidate(true);
}

std::shared_ptr<ITexture> CDisplayObject::GetMaskTexture()
{
    return m_spMaskTexture;
}

const std::string& CDisplayObject::GetMaskTexture() const
{
    return m_strMaskTextureName;
}

void CDisplayObject::SetMaskTexture(const std::shared_ptr<ITexture>& texture)
{
    if (texture && texture == m_spMaskTexture)
        return;
    m_spMaskTexture = texture;
    Invalidate(true);
}

void CDisplayObject::SetMaskTexture(const std::string& name)
{
    // The texture of that name is looked up in the shared assets manager by the assets layer; until then only
    // the name is kept.
    m_strMaskTextureName = name;
}

bool CDisplayObject::IsClearStencilBufferBeforeRender() const
{
    return m_bClearStencilBufferBeforeRender;
}

int CDisplayObject::GetStencilReferenceValue() const
{
    return m_nStencilReferenceValue;
}

void CDisplayObject::SetStencilReferenceValue(int value)
{
    if (value == m_nStencilReferenceValue)
        return;
    m_nStencilReferenceValue = value;
    if (m_spMaskTexture)
        Invalidate(true);
}

void CDisplayObject::SetupDefaultTextureCoordinates(CVertexData2D* target)
{
    CVertexData2D& data = target ? *target : m_vertexData;
    data.SetTxCoordinates(0, 0.0f, 1.0f);
    data.SetTxCoordinates(1, 1.0f, 1.0f);
    data.SetTxCoordinates(2, 0.0f, 0.0f);
    data.SetTxCoordinates(3, 1.0f, 0.0f);
}

void CDisplayObject::Render(CRenderSupport* /*support*/, float /*parentAlpha*/)
{
    // The pass draws children in z-order; until the render support draws them, it keeps that order current.
    SortAllChildren();
}

void CDisplayObject::RenderDisplayObject(IDisplayObject*, CRenderSupport*, float)
{
}

void CDisplayObject::RenderBeforeChildren(CRenderSupport*, float)
{
}

void CDisplayObject::RenderAfterChildren(CRenderSupport*, float)
{
}

int CDisplayObject::SetupClipRectForRenderPass(CRenderSupport*, bool)
{
    return 0;
}

} // namespace libzarn
