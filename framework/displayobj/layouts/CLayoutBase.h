#pragma once
// The base of every container that sizes and places its children: the child measure spec from the parent's spec
// and the child's layout parameters, measuring with or without margins, placing by gravity, an optional
// background drawn under the children and hover colouring of the children. Draws no rectangle of its own.

#include <memory>

#include "framework/base/TSize.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/layouts/ILayout.h"

namespace libzarn {

class CLayoutBase : public CQuad, public ILayout {
public:
    // Every size a spec carries is clamped to 0 .. this before it is masked into the spec.
    static constexpr int MAX_SPEC_SIZE = 0x3FFFFFFF;

    // The child's spec for a parent spec, the space the parent already used, the child's size code (pixels, or
    // match parent, wrap content, share of the parent, of the design width or of the design height) and share.
    static int GetChildMeasureSpec(int parentSpec, int usedSpace, int childDimension, float childShare,
                                   const TSize<int>& designSize);
    // The placement of a child whose layout parameters give no gravity: left and top.
    static constexpr int DEFAULT_GRAVITY = 0x800033;

    // An exact spec of the size clamped to 0 .. MAX_SPEC_SIZE.
    static int ExactSpec(long long size);
    // int(size x share + 0.5) (product in single, sum in double precision), saturated to the int range.
    static int ShareOfSize(int size, float share);
    // Percent-of-parent margins resolved from the parent's sizes and stored into the parameters.
    static void ResolvePercentMargins(CLayoutParams& params, int parentWidth, int parentHeight);
    // The parameters' gravity, or the default one when they give none.
    static int GravityOf(const CLayoutParams& params);
    // Lays the child out at the size w x h in the rectangle by the gravity flags and the parameters' margins and
    // pivot fractions (centring rounds towards minus infinity); force left gravity turns right gravity into left.
    static void PlaceChild(IDisplayObject* child, const CLayoutParams& params, int gravity, int w, int h, int left,
                           int top, int right, int bottom, bool forceLeftGravity);

    bool GetHoveredLayoutFlag() const override;
    void SetHoveredLayoutFlag(bool hovered) override;
    const SColor& GetHoveredLayoutNormalStateColor() const override;
    void SetHoveredLayoutNormalStateColor(const SColor& color) override;
    const SColor& GetHoveredLayoutHoverStateColor() const override;
    void SetHoveredLayoutHoverStateColor(const SColor& color) override;

    // Measures the child against the parent specs less this layout's padding, the child's margins (percent
    // margins resolved from the parent spec first) and the used space. Nothing for a null child.
    virtual void MeasureChildWithMargins(IDisplayObject* child, int parentWidthSpec, int widthUsed,
                                         int parentHeightSpec, int heightUsed);
    // MeasureChild on every visible child.
    virtual void MeasureChildren(int widthSpec, int heightSpec);
    // Measures the child against the parent specs less this layout's padding only.
    virtual void MeasureChild(IDisplayObject* child, int parentWidthSpec, int parentHeightSpec);
    // Places the child's measured size in the rectangle by its gravity and margins (centring rounds towards minus
    // infinity); force left gravity turns right gravity into left. Nothing for a null child.
    virtual void LayoutChildWithGravity(IDisplayObject* child, int left, int top, int right, int bottom,
                                        bool forceLeftGravity);

    // The object's colour, which also becomes the normal-state colour.
    void SetColor(const SColor& color) override;
    // "layout_background", "hoveredLayout", "colorHover" after the quad's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) override;
    // The background under the children; nothing at all when the layout is hidden or fully transparent.
    void Render(CRenderSupport* support, float parentAlpha) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    // The background follows the layout to its stage.
    void SetStage(IStage* stage) override;

    const std::shared_ptr<IDisplayObject>& GetLayoutBackground() const { return m_spLayoutBackground; }
    // Replaces the background; it takes the layout as parent and its stage but is no child.
    void SetLayoutBackground(const std::shared_ptr<IDisplayObject>& background);

protected:
    CLayoutBase() = default;

    // The size design-relative sizes resolve against: (0, 0) without a stage.
    TSize<int> GetDesignSize() const;
    // GetChildMeasureSpec with a used space that may exceed the int range.
    static int ChildSpecFor(int parentSpec, long long usedSpace, int childDimension, float childShare,
                            const TSize<int>& designSize);

private:
    // Recolours the children with the colour, under the stage lock when on a stage.
    void ColorChildren(const SColor& color);
    bool IsHoverColouringActive() const;

    std::shared_ptr<IDisplayObject> m_spLayoutBackground;
    bool m_bHoveredLayout = false;
    SColor m_clrNormalState{0u};
    SColor m_clrHoverState{0u};
};

} // namespace libzarn
