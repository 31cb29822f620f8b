// The drawing state of the display object: alpha, colour, blend function, GPU program, depth test, filter, clip
// rectangle and area, stencil mask and the object's own quad. Drawing itself goes through the render support.
#include <algorithm>

#include "framework/assets/CAssetsManager.h"
#include "framework/render/CRenderSupport.h"
#include "framework/base/FloatToInt.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/render/IGPUProgram.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/window/IWindowsHost.h"

namespace libzarn {

float CDisplayObject::GetAlpha() const
{
    return m_fAlpha;
}

// The clamp comes before the comparison, so asking for 1.5 on an object already at 1.0 is no
// change and causes no redraw.
void CDisplayObject::SetAlpha(float alpha)
{
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == m_fAlpha)
        return;
    m_fAlpha = alpha;
    Invalidate(true);
}

// RenderDisplayObject asks this before drawing a child, so a false answer skips the child's whole
// subtree. Only an exact zero scale hides: a mirrored object with scale -1 still counts as
// visible, and the size is not looked at.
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
    // The quad carries its own copy of the colour, so the vertices have to be rewritten whenever
    // m_color changes.
    m_vertexData.SetUniformColor(m_color);
    Invalidate(true);
}

// The base object keeps no colour per corner: this getter and the next report zero for any index,
// even after SetColor, and the three setters that follow ignore their arguments.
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

// The filter takes effect in the parent's RenderDisplayObject, which calls it in place of the
// object's own Render; an empty pointer restores direct drawing.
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
    // A rectangle with neither width nor height switches the clip off and also drops the area
    // insets, so a later rectangle starts without them. When the object clips to its own bounds
    // the insets are still needed, so the other branch keeps them.
    if (rect.right == rect.left && rect.bottom == rect.top && !m_bClipToOwnBounds) {
        m_rcClipArea = TRect<float>();
        m_rcComputedClip = TRect<int>();
        m_bComputedClipValid = false;
    } else {
        // Only marked here; SetupClipRectForRenderPass does the recalculation when the object is
        // next drawn.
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
    // Only a repeated non-null texture is skipped; passing null goes through and invalidates even
    // when no mask was set.
    if (texture && texture == m_spMaskTexture)
        return;
    m_spMaskTexture = texture;
    Invalidate(true);
}

void CDisplayObject::SetMaskTexture(const std::string& name)
{
    // The name is kept even when there is no host or assets manager to look it up; the mask
    // texture then stays as it was.
    m_strMaskTextureName = name;
    IWindowsHost* host = IWindowsHost::Get();
    if (CAssetsManager* assets = host ? host->GetSharedAssetsManager() : nullptr)
        SetMaskTexture(assets->GetTexture(name));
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
    // Without a mask the value has no visible effect yet, so it is stored without asking for a
    // redraw.
    if (m_spMaskTexture)
        Invalidate(true);
}

// Vertices 0 and 1 form the row with v = 1 and vertices 2 and 3 the row with v = 0, so the quad is
// numbered row by row, not around its outline. A null target means the object's own vertices.
void CDisplayObject::SetupDefaultTextureCoordinates(CVertexData2D* target)
{
    CVertexData2D& data = target ? *target : m_vertexData;
    data.SetTxCoordinates(0, 0.0f, 1.0f);
    data.SetTxCoordinates(1, 1.0f, 1.0f);
    data.SetTxCoordinates(2, 0.0f, 0.0f);
    data.SetTxCoordinates(3, 1.0f, 0.0f);
}

// Asked by every draw of a leaf: kept inline in the pass that asks.
inline bool CDisplayObject::IsBareLeafForRenderPass() const
{
    // Both sides must be strictly positive: a rectangle of 0 x 50 is no clip.
    // SetupClipRectForRenderPass uses the same test, and the two must agree or the short path
    // would skip a clip.
    const bool hasClipRect = m_rcClip.right > m_rcClip.left && m_rcClip.bottom > m_rcClip.top;
    return m_uChildrenCount == 0 && !m_bObjectFill && !m_spMaskTexture && !m_bClipToOwnBounds && !hasClipRect &&
           !s_bFullRenderPassOnly.load(std::memory_order_relaxed);
}

void CDisplayObject::Render(CRenderSupport* support, float parentAlpha)
{
    // Without a render support nothing is drawn; the children are still brought into drawing order.
    if (!support) {
        SortAllChildren();
        return;
    }
    // Opacity multiplies down the tree: an object at 0.5 under a parent alpha of 0.5 passes 0.25
    // to its hooks and children, and each child applies its own alpha in turn.
    const float alpha = parentAlpha * m_fAlpha;
    if (IsBareLeafForRenderPass()) {
        // Nothing for a clip, mask or fill to wrap: the hooks run as the full pass would run them.
        RenderBeforeChildren(support, alpha);
        RenderAfterChildren(support, alpha);
        return;
    }
    // 0 means no clip, 1 a clip that was pushed and must be popped, -1 that nothing can show. The
    // return on -1 comes before the stencil push, so it leaves nothing to undo.
    const int clip = SetupClipRectForRenderPass(support, false);
    if (clip == -1)
        return;
    const bool stencil = support->PushStencilObject(this);

    SortAllChildren();
    RenderBeforeChildren(support, alpha);
    // Children removed while the pass runs leave empty slots behind, which are skipped; the slot is copied so that
    // a child removed by its own drawing lives until it is done.
    const size_t count = m_uChildrenCount;
    // The count is taken before the loop, so children appended during the pass wait for the next
    // one; the check against the vector's size covers a list that shrinks meanwhile.
    for (size_t i = 0; i < count && i < m_vecChildren.size(); ++i) {
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        RenderDisplayObject(child.get(), support, alpha);
    }
    RenderAfterChildren(support, alpha);

    // A clipped object fills nothing: the fill covers the object's own rectangle, which the clip may cut.
    if (clip != 1 && m_bObjectFill && support->GetVideoDriver())
        RenderObjectFill(support);

    // Undone in the reverse order of the pushes, the stencil before the clip, and each only if its
    // push succeeded.
    if (stencil)
        support->PopStencilObject();
    if (clip == 1)
        support->PopCliRect();
}

// Needs a support with a video driver, which Render checks before calling.
void CDisplayObject::RenderObjectFill(CRenderSupport* support)
{
    if (m_strObjectFillGPUProgram.empty()) {
        // Chosen once: the sprite program where it samples more than one texture, the untextured one otherwise.
        IGPUProgram* sprite = support->GetVideoDriver()->GetGPUProgram(LIBZARNELO_SHADER_NAME_SPRITE2D);
        m_strObjectFillGPUProgram = sprite && sprite->GetMaxSamplers2DCount() != 1 ? LIBZARNELO_SHADER_NAME_SPRITE2D
                                                                                   : LIBZARNELO_SHADER_NAME_QUAD2D;
    }
    CVertexData2D fill(4, false);
    // A virtual call, so a derived class such as CImage supplies the corners from its own
    // vertices.
    CopyVertexDataTransformedToWithProjectionMatrix(fill, 0, &support->GetModelViewMatrix(), false,
                                                    &support->GetProjectionMatrix());
    fill.SetTxUnitID(0, 4, -2);
    // Set after the copy, so that the fill colour replaces whatever colour the copy wrote into the
    // four vertices.
    fill.SetUniformColor(m_colorObjectFill);
    support->AddQuadBatch(fill, m_strObjectFillGPUProgram, std::shared_ptr<ITexture>(), m_blendObjectFill,
                          static_cast<eColorWriteMask>(m_uObjectFillColorWriteMask), false);
}

void CDisplayObject::RenderDisplayObject(IDisplayObject* child, CRenderSupport* support, float alpha)
{
    if (!child || !child->HasVisibleArea())
        return;
    // The child's transformation is confined between push and pop, so the next sibling starts
    // again from the parent's matrix.
    support->PushMatrix();
    support->TransformMatrix(child);
    if (const std::shared_ptr<IFragmentFilter> filter = child->GetFilter())
        filter->Render(child, support, alpha);
    else
        child->Render(support, alpha);
    support->PopMatrix();
}

void CDisplayObject::RenderBeforeChildren(CRenderSupport*, float)
{
}

void CDisplayObject::RenderAfterChildren(CRenderSupport*, float)
{
}

// Returns 0 when no clip applies, 1 when one was pushed, and -1 when the object must not be drawn.
// The caller has to pop the clip only for 1.
int CDisplayObject::SetupClipRectForRenderPass(CRenderSupport* support, bool clipToOwnBounds)
{
    const bool hasRect = m_rcClip.right > m_rcClip.left && m_rcClip.bottom > m_rcClip.top;
    if (!hasRect && !clipToOwnBounds && !m_bClipToOwnBounds)
        return 0;
    if (m_bClipAreaDirty)
        RecalculateComputedClipRect();
    // Overlapping insets turn the rectangle inside out: on a width of 100, a left inset of 0.75
    // and a right one of 0.5 give left 75 and right 50, so nothing is left to draw.
    if (m_rcComputedClip.right < m_rcComputedClip.left || m_rcComputedClip.bottom < m_rcComputedClip.top)
        return -1;

    TRect<int> local;
    // The argument asks for the full bounds and so bypasses the insets; the member
    // m_bClipToOwnBounds uses the computed rectangle, which has them applied.
    if (clipToOwnBounds || (!hasRect && !m_bComputedClipValid))
        local = TRect<int>(0, 0, m_size.width, m_size.height);
    else
        local = m_bComputedClipValid ? m_rcComputedClip : m_rcClip;
    // Two opposite corners are mapped through the current matrix. With a plain shift by (10, 5), a
    // local rectangle from (0, 0) to (50, 20) becomes (10, 5) to (60, 25). The corners describe it
    // fully as long as the matrix keeps its sides parallel to the axes.
    const glm::mat4& modelView = support->GetModelViewMatrix();
    const glm::vec3 topLeft =
        displaymatrix::Apply(modelView, static_cast<float>(local.left), static_cast<float>(local.top));
    const glm::vec3 bottomRight =
        displaymatrix::Apply(modelView, static_cast<float>(local.right), static_cast<float>(local.bottom));
    const TRect<int> rect(TruncateFloatToInt(topLeft.x), TruncateFloatToInt(topLeft.y),
                          TruncateFloatToInt(bottomRight.x), TruncateFloatToInt(bottomRight.y));
    // A refused push is reported as -1, so the caller neither draws nor pops.
    return support->PushClipRect(rect, true, false) ? 1 : -1;
}

// Insets are fractions of the width or height. For a clip from 100 to 300 with left and right
// insets of 0.25, the width is 200 and the result runs from 150 to 250.
void CDisplayObject::RecalculateComputedClipRect()
{
    // The area's right and bottom are insets measured from the right and bottom edges.
    const TRect<float>& area = m_rcClipArea;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    // Clipping to the own bounds takes precedence: m_rcClip is then ignored, and the rectangle
    // starts at 0 in the object's own coordinates.
    if (m_bClipToOwnBounds) {
        const auto w = static_cast<float>(m_size.width);
        const auto h = static_cast<float>(m_size.height);
        left = area.left * w;
        top = area.top * h;
        right = w - area.right * w;
        bottom = h - area.bottom * h;
    } else {
        const auto l = static_cast<float>(m_rcClip.left);
        const auto t = static_cast<float>(m_rcClip.top);
        const auto r = static_cast<float>(m_rcClip.right);
        const auto b = static_cast<float>(m_rcClip.bottom);
        left = l + area.left * (r - l);
        top = t + area.top * (b - t);
        right = r - area.right * (r - l);
        bottom = b - area.bottom * (b - t);
    }
    m_rcComputedClip = TRect<int>(TruncateFloatToInt(left), TruncateFloatToInt(top), TruncateFloatToInt(right),
                                  TruncateFloatToInt(bottom));
    // Later passes reuse the result until the dirty flag is set again, so whatever changes an
    // input of this calculation must set it.
    m_bClipAreaDirty = false;
    m_bComputedClipValid = true;
}

} // namespace libzarn
