#pragma once
// A grouping node that draws its children the way a display object's render pass does: under its own clip
// rectangle (local pixels) and stencil mask, each child under its matrix and through its fragment filter if it has one.

#include <memory>
#include <optional>

#include "framework/render/CRenderSupport.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectMatrix.h"
#include "framework/filters/IFragmentFilter.h"

namespace libzarn::test {

class CFilterTestGroup : public CDisplayObject {
public:
    static std::shared_ptr<CFilterTestGroup> Make(int x, int y, int width, int height)
    {
        std::shared_ptr<CFilterTestGroup> spGroup(new CFilterTestGroup());
        spGroup->SetPos(x, y);
        spGroup->SetSize(width, height);
        return spGroup;
    }

    void SetClip(const TRect<int>& clip) { m_clip = clip; }

    // Draws one object as a parent draws a child: its matrix pushed, through its filter when it has one.
    static void DrawNode(CRenderSupport& support, IDisplayObject& object, float alpha = 1.0f)
    {
        support.PushMatrix();
        support.TransformMatrix(&object);
        if (std::shared_ptr<IFragmentFilter> spFilter = object.GetFilter())
            spFilter->Render(&object, &support, alpha);
        else
            object.Render(&support, alpha);
        support.PopMatrix();
    }

    void Render(CRenderSupport* pSupport, float parentAlpha) override
    {
        const float alpha = parentAlpha * GetAlpha();
        bool bClipped = false;
        if (m_clip) {
            const glm::mat4& m = pSupport->GetModelViewMatrix();
            const glm::vec3 a = displaymatrix::Apply(m, float(m_clip->left), float(m_clip->top));
            const glm::vec3 b = displaymatrix::Apply(m, float(m_clip->right), float(m_clip->bottom));
            bClipped = pSupport->PushClipRect(TRect<int>(int(a.x), int(a.y), int(b.x), int(b.y)), true, false);
        }
        const bool bMasked = pSupport->PushStencilObject(this);
        for (int i = 0; i < GetChildrenCount(); ++i) {
            if (std::shared_ptr<IDisplayObject> spChild = GetChildAt(i))
                DrawNode(*pSupport, *spChild, alpha);
        }
        if (bMasked)
            pSupport->PopStencilObject();
        if (bClipped)
            pSupport->PopCliRect();
    }

private:
    CFilterTestGroup() = default;

    std::optional<TRect<int>> m_clip;
};

} // namespace libzarn::test
