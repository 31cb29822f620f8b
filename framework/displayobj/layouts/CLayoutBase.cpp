/*
 * Gives containers the arithmetic for sizing and placing children, plus a background and hover
 * colours. Measuring turns the parent's spec, the space used and the child's layout parameters
 * into one spec per axis and hands both to the child. Placing reads the size the child measured,
 * so measuring has to come first. Sums run in 64 bits and are clamped when they become a spec or a
 * coordinate. The background lives outside the child list, so stage, size and drawing are passed
 * to it explicitly. Hovering swaps the current colour between two stored colours and pushes it to
 * the children.
 */
#include "framework/displayobj/layouts/CLayoutBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/FloatToInt.h"
#include "framework/render/CRenderSupport.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/stage/IStage.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// The size shares one int with the mode, so it is clamped first: a negative size becomes 0 instead
// of being masked into a large positive one.
int SpecOf(long long size, int mode)
{
    return CMeasureConstraint::Make(static_cast<int>(std::clamp<long long>(size, 0, CLayoutBase::MAX_SPEC_SIZE)),
                                    mode);
}

// Floor of a / 2 for any sign.
int HalfTowardsMinusInfinity(long long value)
{
    return static_cast<int>(value >= 0 ? value / 2 : -((-value + 1) / 2));
}

// Pins a 64-bit coordinate to the nearest int limit, so extreme margins or sizes cannot wrap round
// to the opposite sign.
int SaturateToInt(long long value)
{
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int CLayoutBase::ExactSpec(long long size)
{
    return SpecOf(size, CMeasureConstraint::EXACTLY);
}

int CLayoutBase::ShareOfSize(int size, float share)
{
    // Adding 0.5 before the truncating cast rounds positive values to the nearest int: 101 x 0.5 =
    // 50.5 becomes 51. A NaN share gives 0, and the clamp to 9.0e18 keeps the cast to long long
    // within its range, since converting a larger double is undefined.
    const double value = static_cast<double>(static_cast<float>(size) * share) + 0.5;
    if (std::isnan(value))
        return 0;
    return SaturateToInt(static_cast<long long>(std::clamp(value, -9.0e18, 9.0e18)));
}

int CLayoutBase::GetChildMeasureSpec(int parentSpec, int usedSpace, int childDimension, float childShare,
                                     const TSize<int>& designSize)
{
    return ChildSpecFor(parentSpec, usedSpace, childDimension, childShare, designSize);
}

// Combines the parent's mode with the child's size code. For an exact parent of 300 with 40 used,
// match parent gives exactly 260, wrap content gives at most 260, a fraction of 0.5 gives exactly
// 150 and a pixel size of 80 gives exactly 80.
int CLayoutBase::ChildSpecFor(int parentSpec, long long usedSpace, int childDimension, float childShare,
                              const TSize<int>& designSize)
{
    const int mode = CMeasureConstraint::GetMode(parentSpec);
    const int parentSize = CMeasureConstraint::GetSize(parentSpec);
    // More used space than the parent has leaves 0, not a negative size.
    const long long size = std::max<long long>(parentSize - usedSpace, 0);
    constexpr int exactly = CMeasureConstraint::EXACTLY;
    constexpr int atMost = CMeasureConstraint::AT_MOST;
    constexpr int unspecified = CMeasureConstraint::UNSPECIFIED;
    if (mode != exactly && mode != atMost && mode != unspecified)
        return SpecOf(0, unspecified);
    // A pixel size wins over every valid parent mode, even when it is larger than the parent; 0
    // counts as a pixel size too.
    if (childDimension >= 0)
        return SpecOf(childDimension, exactly);
    switch (childDimension) {
    case CLayoutParams::MATCH_PARENT:
        return mode == unspecified ? SpecOf(0, unspecified) : SpecOf(size, mode);
    case CLayoutParams::WRAP_CONTENT:
        return mode == unspecified ? SpecOf(0, unspecified) : SpecOf(size, atMost);
    // The share is taken of the whole parent size, not of what is left after padding, margins and
    // used space, and it keeps the parent's mode.
    case CLayoutParams::FRACTION_OF_PARENT:
        return SpecOf(ShareOfSize(parentSize, childShare), mode);
    // Sizes relative to the design ignore the parent's size and mode and are always exact.
    case CLayoutParams::FRACTION_OF_VIEWPORT_WIDTH:
        return SpecOf(ShareOfSize(designSize.width, childShare), exactly);
    case CLayoutParams::FRACTION_OF_VIEWPORT_HEIGHT:
        return SpecOf(ShareOfSize(designSize.height, childShare), exactly);
    default:
        return SpecOf(0, unspecified);
    }
}

TSize<int> CLayoutBase::GetDesignSize() const
{
    if (!m_pStage)
        return TSize<int>(0, 0);
    // A positive designed aspect ratio selects the stage's calculated design size; otherwise the
    // stage's own size is the reference.
    if (m_pStage->GetLayoutDesignedAspectRatio() > 0.0f)
        return m_pStage->GetLayoutDesignedSizeCalculated();
    return m_pStage->GetSize();
}

// Left and right are shares of the parent's width, top and bottom of its height. Only the pixel
// margins are overwritten; the fraction stays in its own field, so each new measure can resolve it
// again from another parent size. Margins in other modes are left as they are.
void CLayoutBase::ResolvePercentMargins(CLayoutParams& params, int parentWidth, int parentHeight)
{
    if (params.m_nMarginModeLeft == CLayoutParams::MARGIN_PERCENT_OF_PARENT)
        params.m_nMarginLeft = ShareOfSize(parentWidth, params.m_fMarginValueLeft);
    if (params.m_nMarginModeRight == CLayoutParams::MARGIN_PERCENT_OF_PARENT)
        params.m_nMarginRight = ShareOfSize(parentWidth, params.m_fMarginValueRight);
    if (params.m_nMarginModeTop == CLayoutParams::MARGIN_PERCENT_OF_PARENT)
        params.m_nMarginTop = ShareOfSize(parentHeight, params.m_fMarginValueTop);
    if (params.m_nMarginModeBottom == CLayoutParams::MARGIN_PERCENT_OF_PARENT)
        params.m_nMarginBottom = ShareOfSize(parentHeight, params.m_fMarginValueBottom);
}

void CLayoutBase::MeasureChildWithMargins(IDisplayObject* child, int parentWidthSpec, int widthUsed,
                                          int parentHeightSpec, int heightUsed)
{
    if (!child)
        return;
    const TSize<int> design = GetDesignSize();
    CLayoutParams* lp = child->GetLayoutParams();
    if (!lp)
        return;
    // Has to run before the margins are summed below, otherwise the sums would use the pixel
    // values of an earlier parent size. The resolved margins stay in the parameters, where placing
    // reads them later.
    ResolvePercentMargins(*lp, CMeasureConstraint::GetSize(parentWidthSpec),
                          CMeasureConstraint::GetSize(parentHeightSpec));
    // Widened before adding, so that large margins or paddings cannot overflow int.
    const long long usedWidth = static_cast<long long>(widthUsed) + m_nPaddingLeft + m_nPaddingRight +
                                lp->m_nMarginLeft + lp->m_nMarginRight;
    const long long usedHeight = static_cast<long long>(heightUsed) + m_nPaddingTop + m_nPaddingBottom +
                                 lp->m_nMarginTop + lp->m_nMarginBottom;
    const int widthSpec = ChildSpecFor(parentWidthSpec, usedWidth, lp->m_nWidth, lp->m_fWidthFraction, design);
    const int heightSpec = ChildSpecFor(parentHeightSpec, usedHeight, lp->m_nHeight, lp->m_fHeightFraction, design);
    child->Measure(widthSpec, heightSpec);
}

// Unlike MeasureChildWithMargins, this neither subtracts margins nor resolves percent margins; the
// parameters are only read.
void CLayoutBase::MeasureChild(IDisplayObject* child, int parentWidthSpec, int parentHeightSpec)
{
    if (!child)
        return;
    const TSize<int> design = GetDesignSize();
    CLayoutParams* lp = child->GetLayoutParams();
    if (!lp)
        return;
    const int widthSpec = ChildSpecFor(parentWidthSpec, static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight,
                                       lp->m_nWidth, lp->m_fWidthFraction, design);
    const int heightSpec = ChildSpecFor(parentHeightSpec, static_cast<long long>(m_nPaddingTop) + m_nPaddingBottom,
                                        lp->m_nHeight, lp->m_fHeightFraction, design);
    child->Measure(widthSpec, heightSpec);
}

void CLayoutBase::MeasureChildren(int widthSpec, int heightSpec)
{
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        // The copied pointer keeps the child alive while it is being measured.
        const std::shared_ptr<IDisplayObject> child = m_vecChildren[i];
        if (child && child->GetVisible())
            MeasureChild(child.get(), widthSpec, heightSpec);
    }
}

// Uses the measured width and height, so the child must have been measured since its last size
// change. A child without layout parameters is not placed.
void CLayoutBase::LayoutChildWithGravity(IDisplayObject* child, int left, int top, int right, int bottom,
                                         bool forceLeftGravity)
{
    if (!child)
        return;
    const CLayoutParams* lp = child->GetLayoutParams();
    if (!lp)
        return;
    PlaceChild(child, *lp, GravityOf(*lp), child->GetMeasuredWidth(), child->GetMeasuredHeight(), left, top, right,
               bottom, forceLeftGravity);
}

int CLayoutBase::GravityOf(const CLayoutParams& params)
{
    // Only -1 means that no gravity was given. A gravity of 0 is passed on as it is and ends in
    // the default cases of PlaceChild, which are left and top as well.
    return params.m_nGravity == -1 ? DEFAULT_GRAVITY : params.m_nGravity;
}

// Works out x and y independently, adds the pivot offsets and lays the child out at exactly w x h.
// Fill gravity does not stretch the child: its bits match no case here, so it is placed at the
// left or top.
void CLayoutBase::PlaceChild(IDisplayObject* child, const CLayoutParams& params, int gravity, int w, int h, int left,
                             int top, int right, int bottom, bool forceLeftGravity)
{
    long long x = 0;
    switch (gravity & 7) {
    case 5:
        // When forced to the left, the left margin applies and the right one is ignored.
        x = forceLeftGravity ? static_cast<long long>(left) + params.m_nMarginLeft
                             : static_cast<long long>(right) - w - params.m_nMarginRight;
        break;
    case 1:
        // Centres first, then shifts by the difference of the margins. In a rectangle from 0 to
        // 101 a child 50 wide with margins 10 and 4 lands at 25 + 10 - 4 = 31. A child 104 wide
        // without margins leaves -3, which halves to -2.
        x = static_cast<long long>(left) + HalfTowardsMinusInfinity(static_cast<long long>(right) - left - w) +
            params.m_nMarginLeft - params.m_nMarginRight;
        break;
    default:
        x = static_cast<long long>(left) + params.m_nMarginLeft;
        break;
    }
    long long y = 0;
    switch (gravity & 0x70) {
    case 0x10:
        y = static_cast<long long>(top) + HalfTowardsMinusInfinity(static_cast<long long>(bottom) - top - h) +
            params.m_nMarginTop - params.m_nMarginBottom;
        break;
    case 0x50:
        y = static_cast<long long>(bottom) - h - params.m_nMarginBottom;
        break;
    default:
        y = static_cast<long long>(top) + params.m_nMarginTop;
        break;
    }
    // The pivot is a fraction of the child's size, and the position moves by the same amount: 0.5
    // of a width of 80 sets pivot 40 and adds 40 to x. A fraction of 0 leaves the child's present
    // pivot untouched.
    if (params.m_fPivotFractionX != 0.0f) {
        const int px = TruncateFloatToInt(params.m_fPivotFractionX * static_cast<float>(w));
        child->SetPivotX(px);
        x += px;
    }
    if (params.m_fPivotFractionY != 0.0f) {
        const int py = TruncateFloatToInt(params.m_fPivotFractionY * static_cast<float>(h));
        child->SetPivotY(py);
        y += py;
    }
    const int ix = SaturateToInt(x);
    const int iy = SaturateToInt(y);
    // The far edges are computed from the already saturated origin, so the width and height stay w
    // and h unless the far edge itself hits the int limit.
    child->Layout(ix, iy, SaturateToInt(static_cast<long long>(ix) + w), SaturateToInt(static_cast<long long>(iy) + h));
}

bool CLayoutBase::GetHoveredLayoutFlag() const
{
    return m_bHoveredLayout;
}

void CLayoutBase::SetHoveredLayoutFlag(bool hovered)
{
    if (hovered == m_bHoveredLayout)
        return;
    m_bHoveredLayout = hovered;
    Invalidate(true);
}

const SColor& CLayoutBase::GetHoveredLayoutNormalStateColor() const
{
    return m_clrNormalState;
}

// Only stores the colour and redraws; the children take it on the next mouse leave while hover
// colouring is active.
void CLayoutBase::SetHoveredLayoutNormalStateColor(const SColor& color)
{
    if (color == m_clrNormalState)
        return;
    m_clrNormalState = color;
    Invalidate(true);
}

const SColor& CLayoutBase::GetHoveredLayoutHoverStateColor() const
{
    return m_clrHoverState;
}

void CLayoutBase::SetHoveredLayoutHoverStateColor(const SColor& color)
{
    if (color == m_clrHoverState)
        return;
    m_clrHoverState = color;
    Invalidate(true);
}

// Keeps the normal-state colour in step, so that a later mouse leave returns to this colour and
// not to an older one.
void CLayoutBase::SetColor(const SColor& color)
{
    CQuad::SetColor(color);
    m_clrNormalState = color;
}

void CLayoutBase::SetLayoutBackground(const std::shared_ptr<IDisplayObject>& background)
{
    if (background == m_spLayoutBackground)
        return;
    // The old background is detached from parent and stage before the new one is attached, so that
    // it keeps no pointer to this layout. A null background simply leaves the layout without one.
    if (CDisplayObject* old = AsDisplayObject(m_spLayoutBackground.get())) {
        old->SetParent(nullptr);
        old->SetStage(nullptr);
    }
    m_spLayoutBackground = background;
    if (CDisplayObject* added = AsDisplayObject(m_spLayoutBackground.get())) {
        added->SetParent(this);
        added->SetStage(m_pStage);
    }
    Invalidate(true);
}

void CLayoutBase::SetStage(IStage* stage)
{
    // The background is not among the children, so the base call does not reach it and the stage
    // is handed on here.
    CQuad::SetStage(stage);
    if (CDisplayObject* background = AsDisplayObject(m_spLayoutBackground.get()))
        background->SetStage(stage);
}

void CLayoutBase::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    // The base keys come first because the hover colours below start from m_color.
    CQuad::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* background = definition.GetFromMap("layout_background");
        background && background->GetType() == VariantType::MAP) {
        CBoss* boss = CBoss::GetInstance();
        if (CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr) {
            if (std::shared_ptr<IDisplayObject> made = creator->CreateDisplayObjectFromDefWithChildren(*background))
                SetLayoutBackground(made);
        }
    }
    const CKtvVariant* hovered = definition.GetFromMap("hoveredLayout");
    // Only a true value has an effect: it also makes the layout touchable, which hover colouring
    // requires. False or a missing key leaves the flag as it was.
    if (hovered && hovered->GetType() == VariantType::BOOL && hovered->AsBool()) {
        SetTouchable(true);
        m_bHoveredLayout = true;
        m_clrNormalState = m_color;
        // Without "colorHover" both states share one colour, so hovering changes nothing for the
        // layout's own colour.
        m_clrHoverState = m_color;
        const CKtvVariant* hover = definition.GetFromMap("colorHover");
        if (hover && hover->GetType() >= VariantType::BYTE && hover->GetType() <= VariantType::DOUBLE) {
            // Taken as written: no alpha is added.
            m_clrHoverState = SColor(static_cast<uint32_t>(static_cast<unsigned long long>(hover->AsInt64())));
        }
    }
}

void CLayoutBase::OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight)
{
    CQuad::OnSizeChanged(newWidth, newHeight, oldWidth, oldHeight);
    // Filter caches are created anew after a size change, for the background's filter as well as
    // for the layout's own.
    if (m_spLayoutBackground) {
        if (const std::shared_ptr<IFragmentFilter> filter = m_spLayoutBackground->GetFilter())
            filter->CreateCache();
    }
    if (m_spFilter)
        m_spFilter->CreateCache();
}

void CLayoutBase::Render(CRenderSupport* support, float parentAlpha)
{
    const float alpha = m_fAlpha * parentAlpha;
    if (alpha <= 0.0f || !m_bVisible)
        return;
    if (support && m_spLayoutBackground) {
        // The background is fitted to the layout's measured size on each draw, so it needs no
        // measuring or layout pass of its own. The matrix push and pop keep its transform away
        // from the children drawn afterwards.
        m_spLayoutBackground->SetPos(0, 0);
        m_spLayoutBackground->SetSize(GetMeasuredWidth(), GetMeasuredHeight());
        support->PushMatrix();
        support->TransformMatrix(m_spLayoutBackground.get());
        if (const std::shared_ptr<IFragmentFilter> filter = m_spLayoutBackground->GetFilter())
            filter->Render(m_spLayoutBackground.get(), support, alpha);
        else
            m_spLayoutBackground->Render(support, alpha);
        support->PopMatrix();
    }
    // Calls CDisplayObject directly and so skips CQuad's drawing, which is why the layout shows no
    // rectangle. It receives the parent's alpha, not the product computed above.
    CDisplayObject::Render(support, parentAlpha);
}

bool CLayoutBase::IsHoverColouringActive() const
{
    return m_bEnabled && m_bTouchable && m_bVisible && m_bHoveredLayout;
}

void CLayoutBase::ColorChildren(const SColor& color)
{
    // The pointer is kept in a local so that Lock and Unlock go to the same stage.
    IStage* stage = m_pStage;
    if (stage)
        stage->Lock();
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (const std::shared_ptr<IDisplayObject> child = m_vecChildren[i])
            child->SetColor(color);
    }
    if (stage)
        stage->Unlock();
}

bool CLayoutBase::OnMouseOver(const CKtvVariant& message)
{
    if (IsHoverColouringActive()) {
        // Assigned directly, not through SetColor, because that would overwrite the normal-state
        // colour needed by OnMouseLeave.
        m_color = m_clrHoverState;
        ColorChildren(m_clrHoverState);
    }
    return CQuad::OnMouseOver(message);
}

bool CLayoutBase::OnMouseLeave(const CKtvVariant& message)
{
    if (IsHoverColouringActive()) {
        m_color = m_clrNormalState;
        ColorChildren(m_clrNormalState);
    }
    // The base handler gets the message whether or not colours were swapped, and its answer is the
    // one returned.
    return CQuad::OnMouseLeave(message);
}

} // namespace libzarn
