// The stage's frame: the layout pass when one is due, then its viewport, projection and clipping for its own size,
// and its children drawn in z-order through the render support.
#include <mutex>

#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/base/FloatToInt.h"
#include "framework/displayobj/DisplayObjectMatrix.h"

namespace libzarn {

void CStage::UpdateViewport(bool force)
{
    if (!force && m_rcViewport == m_rcCachedViewport)
        return;
    m_rcCachedViewport = m_rcViewport;
    ComputeClippedViewport();
}

bool CStage::PushOwnClipRect(CRenderSupport* support, bool& pushed)
{
    pushed = false;
    if (m_rcClip.right <= m_rcClip.left || m_rcClip.bottom <= m_rcClip.top)
        return true;
    if (m_bClipChanged) {
        const float w = static_cast<float>(m_rcClip.right - m_rcClip.left);
        const float h = static_cast<float>(m_rcClip.bottom - m_rcClip.top);
        const TRect<float>& in = m_rcClipInsets;
        m_rcComputedClip = TRect<int>(TruncateFloatToInt(static_cast<float>(m_rcClip.left) + in.left * w),
                                      TruncateFloatToInt(static_cast<float>(m_rcClip.top) + in.top * h),
                                      TruncateFloatToInt(static_cast<float>(m_rcClip.right) - in.right * w),
                                      TruncateFloatToInt(static_cast<float>(m_rcClip.bottom) - in.bottom * h));
        m_bClipChanged = false;
        m_bUseComputedClip = true;
    }
    if (m_rcComputedClip.right < m_rcComputedClip.left || m_rcComputedClip.bottom < m_rcComputedClip.top)
        return false;
    // In design coordinates, before the stage's own transformation is applied.
    const TRect<int>& clip = m_bUseComputedClip ? m_rcComputedClip : m_rcClip;
    const glm::mat4& modelView = support->GetModelViewMatrix();
    const glm::vec3 a = displaymatrix::Apply(modelView, static_cast<float>(clip.left), static_cast<float>(clip.top));
    const glm::vec3 b =
        displaymatrix::Apply(modelView, static_cast<float>(clip.right), static_cast<float>(clip.bottom));
    pushed = support->PushClipRect(
        TRect<int>(TruncateFloatToInt(a.x), TruncateFloatToInt(a.y), TruncateFloatToInt(b.x), TruncateFloatToInt(b.y)),
        true, false);
    return pushed;
}

void CStage::Render(CRenderSupport* support, float parentAlpha)
{
    // The window holds the stage lock around the frame; it is taken again (it is recursive) so that a caller that
    // did not cannot race the layout requests of other threads.
    std::lock_guard<std::recursive_mutex> lock(GetDispatchLock());
    LayoutIfRequested();
    if (support && support->IsReneringSuspendedFlagSet())
        return;
    SortAllChildren();
    if (!support)
        return;
    const float alpha = parentAlpha * m_fAlpha;
    UpdateViewport(false);

    const int width = m_size.width;
    const int height = m_size.height;
    support->UpdateViewPort(m_rcClippedViewport, true);
    support->PushProjectionMatrix();
    support->SetOrtho(0, 0, width, height);
    // A stage too small to clip to shows nothing; every stack is left as it was found.
    if (!support->PushClipRect(TRect<int>(0, 0, width, height), true, false)) {
        support->PopProjectionMatrix();
        return;
    }
    bool ownClip = false;
    if (!PushOwnClipRect(support, ownClip)) {
        support->PopCliRect();
        support->PopProjectionMatrix();
        return;
    }

    support->PushMatrix();
    support->TransformMatrix(this);
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        if (!child || !child->HasVisibleArea())
            continue;
        support->PushMatrix();
        support->TransformMatrix(child.get());
        child->Render(support, alpha);
        support->PopMatrix();
    }
    support->PopMatrix();

    support->PopCliRect();
    support->FinishQuadBatch();
    if (ownClip)
        support->PopCliRect();
    support->PopProjectionMatrix();
}

} // namespace libzarn
