/*
 * Stacks children over one another in a frame sized by the largest of them, then places each by
 * its gravity. OnMeasure sizes the children, derives the frame's size from them, and uses that
 * size to measure those that depend on it. The layout pass reads the measured sizes, so it must
 * come after measuring. Sums of padding, margins and positions are made in 64 bits and narrowed to
 * int at the end.
 */
#include "framework/displayobj/layouts/CFrameLayout.h"

#include <algorithm>
#include <new>

#include "framework/base/FloatToInt.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"

namespace libzarn {

namespace {

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -2147483647LL - 1, 2147483647LL));
}

} // namespace

CFrameLayout::CFrameLayout()
{
    // No maximum unless the definition names one.
    m_sizeMaximum = TSize<int>(-1, -1);
}

std::shared_ptr<CFrameLayout> CFrameLayout::Create()
{
    CFrameLayout* frame = new (std::nothrow) CFrameLayout();
    if (!frame)
        return {};
    return std::shared_ptr<CFrameLayout>(frame);
}

std::shared_ptr<IDisplayObject> CFrameLayout::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CFrameLayout> frame = Create();
    if (frame && definition.GetType() == CKtvVariant::Type::MAP)
        frame->SetPropertiesAsVariant(definition);
    return frame;
}

void CFrameLayout::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CLayoutBase::SetPropertiesAsVariant(definition);
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    const CKtvVariant* all = definition.GetFromMap("measureAllChildren");
    if (all && all->GetType() == CKtvVariant::Type::BOOL)
        m_bMeasureAllChildren = all->AsBool();
}

void* CFrameLayout::QueryInterface(eDisplayObjectInterfaces id)
{
    if (id == DISPLAY_OBJECT_INTERFACE_FRAME_LAYOUT)
        return static_cast<IFrameLayout*>(this);
    return CLayoutBase::QueryInterface(id);
}

// Measuring and placing share this test, so a hidden child that is skipped takes no room and gets
// no position.
bool CFrameLayout::TakesPart(const IDisplayObject* child) const
{
    return child && (m_bMeasureAllChildren || child->GetVisible());
}

void CFrameLayout::OnMeasure(int widthSpec, int heightSpec)
{
    m_vecRemeasureChildren.clear();
    m_vecIgnoreMeasureChildren.clear();
    // When both specs are exact, the frame's size does not depend on its children and match-parent
    // children need no second pass.
    const bool collectMatchParent = CMeasureConstraint::GetMode(widthSpec) != CMeasureConstraint::EXACTLY ||
                                    CMeasureConstraint::GetMode(heightSpec) != CMeasureConstraint::EXACTLY;
    long long maxWidth = 0;
    long long maxHeight = 0;
    int childState = 0;
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!TakesPart(child))
            continue;
        CLayoutParams* lp = child->GetLayoutParams();
        if (!lp)
            continue;
        // Such a child has no say in the frame's size; it is measured once that size is settled.
        if (lp->m_bIgnoreMeasure) {
            m_vecIgnoreMeasureChildren.push_back(child);
            continue;
        }
        MeasureChildWithMargins(child, widthSpec, 0, heightSpec, 0);
        const int w = child->GetMeasuredWidth();
        const int h = child->GetMeasuredHeight();
        const TPoint<float> anchor = child->GetAnchorPoint();
        // The share before the anchor is left out: a child 100 wide with anchor 0.5 and margins of
        // 10 on each side counts as 100 - 50 + 20 = 70.
        maxWidth = std::max(maxWidth, static_cast<long long>(w) - TruncateFloatToInt(anchor.x * static_cast<float>(w)) +
                                          lp->m_nMarginLeft + lp->m_nMarginRight);
        maxHeight = std::max(maxHeight, static_cast<long long>(h) -
                                            TruncateFloatToInt(anchor.y * static_cast<float>(h)) + lp->m_nMarginTop +
                                            lp->m_nMarginBottom);
        childState |= child->GetMeasuredState();
        if (collectMatchParent &&
            (lp->m_nWidth == CLayoutParams::MATCH_PARENT || lp->m_nHeight == CLayoutParams::MATCH_PARENT))
            m_vecRemeasureChildren.push_back(child);
    }
    // Padding is added once, after the largest child is found, and the minimum applies to the sum:
    // 70 with padding 5 and 5 is 80, which a minimum of 100 raises to 100.
    maxWidth += static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight;
    maxHeight += static_cast<long long>(m_nPaddingTop) + m_nPaddingBottom;
    maxHeight = std::max<long long>(maxHeight, m_sizeMinimum.height);
    maxWidth = std::max<long long>(maxWidth, m_sizeMinimum.width);
    int fw = std::clamp<int>(ClampToInt(maxWidth), 0, MAX_SPEC_SIZE);
    int fh = std::clamp<int>(ClampToInt(maxHeight), 0, MAX_SPEC_SIZE);

    int width = 0;
    // With a positive maximum the width comes from the content and widthSpec is not consulted
    // here: content 300 with maximum 200 gives 200, content 120 gives 120. Zero or less means no
    // maximum.
    if (m_sizeMaximum.width > 0) {
        width = std::min(fw, m_sizeMaximum.width);
        fw = width;
    } else {
        width = ResolveSizeAndState(fw, widthSpec, childState);
    }
    int height = ResolveSizeAndState(fh, heightSpec, childState << 16);
    // The height is resolved against its spec first and cut afterwards, so the maximum also holds
    // against a larger spec.
    if (m_sizeMaximum.height > 0 && (m_sizeMaximum.height < fh || m_sizeMaximum.height < height)) {
        height = m_sizeMaximum.height;
        fh = m_sizeMaximum.height;
    }
    // Must precede the late measuring, which reads the size back through GetMeasuredWidth and
    // GetMeasuredHeight.
    SetMeasuredDimension(width, height);

    // The mask keeps the low 24 bits, the size without the state that ResolveSizeAndState may have
    // added.
    for (IDisplayObject* child : m_vecIgnoreMeasureChildren)
        MeasureLate(child, widthSpec, heightSpec, width & 0xFFFFFF, height & 0xFFFFFF, false);
    if (m_vecRemeasureChildren.size() >= 2) {
        for (IDisplayObject* child : m_vecRemeasureChildren)
            MeasureLate(child, widthSpec, heightSpec, fw, fh, true);
    }
    // The lists hold children only while the pass runs.
    m_vecRemeasureChildren.clear();
    m_vecIgnoreMeasureChildren.clear();
}

// A match-parent child gets an exact size: a frame of 400 with 30 of padding and margins gives
// 370. Other codes are resolved from the frame's own spec, with usedSpace 0 for the ignore-measure
// children and the padding and margins for the remeasured ones.
int CFrameLayout::LateChildSpec(int frameSpec, int frameSize, long long paddingAndMargins, long long usedSpace,
                                int code, float share, const TSize<int>& design) const
{
    if (code == CLayoutParams::MATCH_PARENT)
        return ExactSpec(static_cast<long long>(frameSize) - paddingAndMargins);
    return ChildSpecFor(frameSpec, usedSpace, code, share, design);
}

void CFrameLayout::MeasureLate(IDisplayObject* child, int widthSpec, int heightSpec, int frameWidth, int frameHeight,
                               bool withUsedSpace)
{
    CLayoutParams* lp = child->GetLayoutParams();
    if (!lp)
        return;
    // Settles percent margins before the sums below read them.
    ResolvePercentMargins(*lp, frameWidth, frameHeight);
    const TSize<int> design = GetDesignSize();
    const long long horizontal =
        static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight + lp->m_nMarginLeft + lp->m_nMarginRight;
    const long long vertical =
        static_cast<long long>(m_nPaddingTop) + m_nPaddingBottom + lp->m_nMarginTop + lp->m_nMarginBottom;
    // Match-parent children fill the frame's measured size.
    const int childWidthSpec = LateChildSpec(widthSpec, GetMeasuredWidth(), horizontal, withUsedSpace ? horizontal : 0,
                                             lp->m_nWidth, lp->m_fWidthFraction, design);
    const int childHeightSpec = LateChildSpec(heightSpec, GetMeasuredHeight(), vertical, withUsedSpace ? vertical : 0,
                                              lp->m_nHeight, lp->m_fHeightFraction, design);
    child->Measure(childWidthSpec, childHeightSpec);
}

void CFrameLayout::OnLayout(bool, int left, int top, int right, int bottom)
{
    LayoutChildren(left, top, right, bottom, false);
    ResetLayoutRequestFlags();
    Invalidate(true);
}

void CFrameLayout::LayoutChildren(int left, int top, int right, int bottom, bool forceLeftGravity)
{
    if (m_uChildrenCount == 0)
        return;
    const long long parentLeft = m_nPaddingLeft;
    const long long parentTop = m_nPaddingTop;
    const long long parentRight = static_cast<long long>(right) - left - m_nPaddingRight;
    const long long parentBottom = static_cast<long long>(bottom) - top - m_nPaddingBottom;
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!TakesPart(child))
            continue;
        const CLayoutParams* lp = child->GetLayoutParams();
        if (!lp)
            continue;
        const int w = child->GetMeasuredWidth();
        const int h = child->GetMeasuredHeight();
        // An unset gravity becomes 0x800033, which gives 3 under the mask 7 and 0x30 under 0x70.
        // Neither matches a case, so both switches take their default: left and top.
        const int gravity = lp->m_nGravity == -1 ? 0x800033 : lp->m_nGravity;
        long long x = 0;
        switch (gravity & 7) {
        case 5:
            x = forceLeftGravity ? parentLeft + lp->m_nMarginLeft : parentRight - w - lp->m_nMarginRight;
            break;
        case 1:
            // The margins shift the centred child by their full difference: a space of 400 from 0,
            // a child of 100 and a left margin of 20 give 150 + 20 = 170. Without margins, a child
            // wider than the space sticks out on both sides.
            x = parentLeft + (parentRight - parentLeft - w) / 2 + lp->m_nMarginLeft - lp->m_nMarginRight;
            break;
        default:
            x = parentLeft + lp->m_nMarginLeft;
            break;
        }
        long long y = 0;
        switch (gravity & 0x70) {
        case 0x10:
            y = parentTop + (parentBottom - parentTop - h) / 2 + lp->m_nMarginTop - lp->m_nMarginBottom;
            break;
        case 0x50:
            y = parentBottom - h - lp->m_nMarginBottom;
            break;
        default:
            y = parentTop + lp->m_nMarginTop;
            break;
        }
        // The position moves by the same amount as the pivot: width 80 and fraction 0.5 set the
        // pivot to 40 and add 40 to x. A fraction of 0 leaves an earlier pivot in place.
        if (lp->m_fPivotFractionX != 0.0f) {
            const int px = TruncateFloatToInt(lp->m_fPivotFractionX * static_cast<float>(w));
            child->SetPivotX(px);
            x += px;
        }
        if (lp->m_fPivotFractionY != 0.0f) {
            const int py = TruncateFloatToInt(lp->m_fPivotFractionY * static_cast<float>(h));
            child->SetPivotY(py);
            y += py;
        }
        const int ix = ClampToInt(x);
        const int iy = ClampToInt(y);
        // The far edge is computed from the clamped near edge, so the child keeps its measured
        // size unless that far edge itself leaves the int range.
        child->Layout(ix, iy, ClampToInt(static_cast<long long>(ix) + w), ClampToInt(static_cast<long long>(iy) + h));
    }
}

} // namespace libzarn
