/*
 * Measures and places children one after another in a column or a row, and shares spare or lacking
 * space among those with a weight. Measuring first sizes the children by their own parameters,
 * then resolves the layout's length, then measures weighted children again with their share, and
 * last stretches children that match an unfixed cross size. The length found is kept in
 * m_nTotalLength, from which the layout pass works out where the line begins, so measuring must
 * precede layout. The vertical and horizontal versions mirror each other but differ in details, so
 * a change to one does not carry over unchanged. Hidden children and those without layout
 * parameters take no part.
 */
#include "framework/displayobj/layouts/CLinearLayout.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/base/FloatToInt.h"
#include "framework/displayobj/layouts/CGravity.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;
constexpr int kExactly = CMeasureConstraint::EXACTLY;
constexpr int kAtMost = CMeasureConstraint::AT_MOST;
constexpr int kUnspecified = CMeasureConstraint::UNSPECIFIED;

// Weights at or below 0 (and NaN) take no share.
float WeightOf(const CLayoutParams& lp)
{
    return lp.m_fWeight > 0.0f ? lp.m_fWeight : 0.0f;
}

// A child without layout parameters counts as unweighted.
float WeightOfChild(IDisplayObject* child)
{
    const CLayoutParams* lp = child->GetLayoutParams();
    return lp ? WeightOf(*lp) : 0.0f;
}

// int(float(delta) x weight / remaining), truncated; 0 once no weight remains (or the quotient is no number).
int ShareOf(long long delta, float weight, float remaining)
{
    // Written as a negated comparison so that a NaN remainder also gives 0.
    if (!(remaining > 0.0f))
        return 0;
    // Callers subtract each share and weight before the next call, so truncation loses nothing
    // along the line. With 100 to share among weights 1 and 2, the first gets 33 (100 x 1 / 3) and
    // the second gets 67 (67 x 2 / 2).
    const float share = static_cast<float>(delta) * weight / remaining;
    return std::isfinite(share) ? TruncateFloatToInt(share) : 0;
}

// total = max(total, total + amount): a negative amount never shrinks the total.
void Grow(long long& total, long long amount)
{
    total = std::max(total, total + amount);
}

// Brings a 64-bit length into the range a spec can carry; a negative length, possible with
// negative margins or padding, becomes 0.
int ClampSize(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, 0, CLayoutBase::MAX_SPEC_SIZE));
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -2147483647LL - 1, 2147483647LL));
}

int WithState(int sizeAndState, int state)
{
    // Merges only the top byte of the state into the value, so the size in the lower bits is not
    // disturbed.
    return static_cast<int>(static_cast<unsigned int>(sizeAndState) | (static_cast<unsigned int>(state) & 0xFF000000u));
}

int ShiftedState(int state)
{
    // Moves bits 8-15 of the combined state up to bits 24-31, where the height's state is
    // expected: 0x0100 becomes 0x01000000. Working on unsigned simply drops the bits pushed out at
    // the top.
    return static_cast<int>(static_cast<unsigned int>(state) << 16);
}

} // namespace

std::shared_ptr<CLinearLayout> CLinearLayout::Create()
{
    // The non-throwing new gives null when memory runs out, and callers then receive an empty
    // pointer.
    CLinearLayout* layout = new (std::nothrow) CLinearLayout();
    if (!layout)
        return {};
    return std::shared_ptr<CLinearLayout>(layout);
}

std::shared_ptr<IDisplayObject> CLinearLayout::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CLinearLayout> layout = Create();
    // A definition that is not a map leaves the new layout with its defaults; it is still
    // returned.
    if (layout && definition.GetType() == VariantType::MAP)
        layout->SetPropertiesAsVariant(definition);
    return layout;
}

ILinearLayout::eLinearLayoutOrientation CLinearLayout::GetOrientation() const
{
    return m_eOrientation;
}

void CLinearLayout::SetOrientation(eLinearLayoutOrientation orientation)
{
    if (orientation == m_eOrientation)
        return;
    m_eOrientation = orientation;
    RequestLayout();
}

// Fills in the missing axis, so a non-equal gravity is stored with both parts: right alone (0x05)
// becomes 0x35, right and top. A gravity of 0 becomes 0x800033. A value equal to the stored one
// returns before anything is filled in.
void CLinearLayout::SetGravity(int gravity)
{
    if (gravity == m_nGravity)
        return;
    if ((gravity & 0x800007) == 0)
        gravity |= 0x800003;
    if ((gravity & 0x70) == 0)
        gravity |= 0x30;
    m_nGravity = gravity;
    RequestLayout();
}

float CLinearLayout::GetWeightSum() const
{
    return m_fWeightSum;
}

void CLinearLayout::SetWeightSum(float weightSum)
{
    if (weightSum == m_fWeightSum)
        return;
    // Negative sums are stored as 0, which stands for "use the total of the children's weights"
    // when measuring.
    m_fWeightSum = std::max(weightSum, 0.0f);
}

// Each key is applied only when it has the expected type, so a wrong type keeps the current value.
// Any orientation text other than the two known words is ignored too.
void CLinearLayout::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CLayoutBase::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* orientation = definition.GetFromMap("orientation");
        orientation && orientation->GetType() == VariantType::STRING) {
        if (orientation->AsString() == "horizontal")
            SetOrientation(LINEAR_LAYOUT_HORIZONTAL);
        else if (orientation->AsString() == "vertical")
            SetOrientation(LINEAR_LAYOUT_VERTICAL);
    }
    // The common keys stored the parsed gravity already, so this keeps it exactly as parsed.
    if (const CKtvVariant* gravity = definition.GetFromMap("gravity"); gravity && gravity->GetType() == VariantType::STRING)
        SetGravity(CGravity::ParseGravityString(gravity->AsString()));
    if (const CKtvVariant* sum = definition.GetFromMap("weightSum");
        sum && sum->GetType() >= VariantType::BYTE && sum->GetType() <= VariantType::DOUBLE)
        SetWeightSum(std::max(sum->AsFloat(), 0.0f));
    if (const CKtvVariant* aligned = definition.GetFromMap("baselineAligned");
        aligned && aligned->GetType() == VariantType::BOOL)
        m_bBaselineAligned = aligned->AsBool();
    // Only the integer types are accepted here, while "weightSum" also takes floating-point
    // values.
    if (const CKtvVariant* index = definition.GetFromMap("baselineAlignedChildIndex");
        index && index->GetType() >= VariantType::BYTE && index->GetType() <= VariantType::UINT64)
        m_nBaselineAlignedChildIndex = index->AsInt();
    if (const CKtvVariant* largest = definition.GetFromMap("measureWithLargestChild");
        largest && largest->GetType() == VariantType::BOOL)
        m_bUseLargestChild = largest->AsBool();
    // Several values above are written without requesting a layout, so one is requested here
    // unless a setter has already done so.
    if (!IsLayoutRequested())
        RequestLayout();
}

void* CLinearLayout::QueryInterface(eDisplayObjectInterfaces id)
{
    if (id == DISPLAY_OBJECT_INTERFACE_LINEAR_LAYOUT)
        return static_cast<ILinearLayout*>(this);
    return CLayoutBase::QueryInterface(id);
}

void CLinearLayout::OnAddedToParent()
{
}

void CLinearLayout::OnRemovedFromParent()
{
}

void CLinearLayout::OnMeasure(int widthSpec, int heightSpec)
{
    if (m_eOrientation == LINEAR_LAYOUT_VERTICAL)
        MeasureVertical(widthSpec, heightSpec);
    else
        MeasureHorizontal(widthSpec, heightSpec);
}

void CLinearLayout::OnLayout(bool, int left, int top, int right, int bottom)
{
    if (m_eOrientation == LINEAR_LAYOUT_VERTICAL)
        LayoutVertical(left, top, right, bottom);
    else
        LayoutHorizontal(left, top, right, bottom);
    // The request flags are cleared only after the children have been placed, and the redraw
    // follows with their new positions.
    ResetLayoutRequestFlags();
    Invalidate(true);
}

// Works in up to three passes: natural heights, weighted heights, uniform widths. Along the way it
// tracks several widths, because a child that matches the parent cannot decide the width of a
// parent that is not yet sized.
void CLinearLayout::MeasureVertical(int widthSpec, int heightSpec)
{
    const int widthMode = CMeasureConstraint::GetMode(widthSpec);
    const int heightMode = CMeasureConstraint::GetMode(heightSpec);
    long long total = 0;
    float totalWeight = 0.0f;
    long long maxWidth = 0;
    long long alternativeMaxWidth = 0;
    long long weightedMaxWidth = 0;
    int childState = 0;
    bool allFillParent = true;
    bool matchWidth = false;
    bool skippedMeasure = false;
    int largestChildHeight = -2147483647 - 1;
    bool recorded = false;
    float recordedWeight = 0.0f;
    int recordedHeight = 0;

    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!child || !child->GetVisible())
            continue;
        CLayoutParams* lp = child->GetLayoutParams();
        if (!lp)
            continue;
        const float weight = WeightOf(*lp);
        totalWeight += weight;
        const long long verticalMargins = static_cast<long long>(lp->m_nMarginTop) + lp->m_nMarginBottom;
        // With a fixed height, a child of height 0 and a weight gets its height from its share
        // alone, so measuring it now would be wasted work. Only its margins count, and the flag
        // forces the second pass even if no space is left over, as the child would otherwise stay
        // unmeasured.
        if (heightMode == kExactly && lp->m_nHeight == 0 && weight > 0.0f) {
            Grow(total, verticalMargins);
            skippedMeasure = true;
        } else {
            // For this one measure the child wraps its content, so that it reports a natural
            // height instead of 0. The 0 must be put back at once, since it is the caller's
            // setting and is tested again in the weighted pass.
            const bool zeroWithWeight = lp->m_nHeight == 0 && weight > 0.0f;
            if (zeroWithWeight)
                lp->m_nHeight = CLayoutParams::WRAP_CONTENT;
            // Until a weight is met, earlier children reduce the space on offer. From the first
            // weighted child on, itself included, each child is offered the full height, because
            // the weighted pass corrects the sum afterwards.
            MeasureChildWithMargins(child, widthSpec, 0, heightSpec, totalWeight == 0.0f ? ClampSize(total) : 0);
            if (zeroWithWeight)
                lp->m_nHeight = 0;
            const int h = child->GetMeasuredHeight();
            Grow(total, h + verticalMargins);
            if (m_bUseLargestChild) {
                largestChildHeight = std::max(largestChildHeight, h);
            } else if (heightMode == kUnspecified && h > 0 && zeroWithWeight) {
                // Remembers the last weighted child measured by its content, as the yardstick for
                // the proportional sizing further down.
                recorded = true;
                recordedWeight = weight;
                recordedHeight = h;
            }
        }
        // Such a child would take its width from a layout that is still looking for its own, so
        // only its margins count in the per-group maximum. It is measured again at the final width
        // by ForceUniformWidth.
        const bool matchWidthLocally = widthMode != kExactly && lp->m_nWidth == CLayoutParams::MATCH_PARENT;
        matchWidth = matchWidth || matchWidthLocally;
        const long long margin = static_cast<long long>(lp->m_nMarginLeft) + lp->m_nMarginRight;
        const long long measuredWidth = child->GetMeasuredWidth() + margin;
        maxWidth = std::max(maxWidth, measuredWidth);
        // Stays true only while each child taking part matches the parent's width; it decides at
        // the end which maximum is used.
        allFillParent = allFillParent && lp->m_nWidth == CLayoutParams::MATCH_PARENT;
        const long long across = matchWidthLocally ? margin : measuredWidth;
        // Weighted and unweighted children are kept apart because the weighted ones may be
        // measured again with other widths; their first widths count only if that does not happen.
        if (weight > 0.0f)
            weightedMaxWidth = std::max(weightedMaxWidth, across);
        else
            alternativeMaxWidth = std::max(alternativeMaxWidth, across);
        childState |= child->GetMeasuredState();
    }

    if (m_bUseLargestChild && (heightMode == kAtMost || heightMode == kUnspecified)) {
        // Each child now counts as tall as the tallest: heights of 20, 50 and 30 give 150 instead
        // of 100, plus margins. Without a fixed height no child skipped the first pass, so the
        // largest height is known whenever a child is added here.
        total = 0;
        for (size_t i = 0; i < m_uChildrenCount; ++i) {
            IDisplayObject* child = m_vecChildren[i].get();
            if (!child || !child->GetVisible())
                continue;
            const CLayoutParams* lp = child->GetLayoutParams();
            if (!lp)
                continue;
            Grow(total, static_cast<long long>(largestChildHeight) + lp->m_nMarginTop + lp->m_nMarginBottom);
        }
    }

    // From here on the total includes the padding, as m_nTotalLength must for the layout pass.
    total += static_cast<long long>(m_nPaddingTop) + m_nPaddingBottom;
    int heightSizeAndState =
        ResolveSizeAndState(ClampSize(std::max<long long>(total, m_sizeMinimum.height)), heightSpec, 0);
    // The low 24 bits hold the size and the rest is state, which must not enter the sum. A
    // negative result means the content is too tall, and weighted children shrink: -60 over
    // weights 1 and 2 is shared as -20 and -40.
    long long delta = static_cast<long long>(heightSizeAndState & 0xFFFFFF) - total;
    const TSize<int> design = GetDesignSize();

    // Across the line for the second measures: the widths count, the weighted ones too.
    auto acrossAfterShare = [&](IDisplayObject* child, const CLayoutParams& lp) {
        const long long margin = static_cast<long long>(lp.m_nMarginLeft) + lp.m_nMarginRight;
        const long long measuredWidth = child->GetMeasuredWidth() + margin;
        // The maximum carries on from the first pass, so a child that becomes narrower here does
        // not lower it.
        maxWidth = std::max(maxWidth, measuredWidth);
        const bool matchWidthLocally = widthMode != kExactly && lp.m_nWidth == CLayoutParams::MATCH_PARENT;
        alternativeMaxWidth = std::max(alternativeMaxWidth, matchWidthLocally ? margin : measuredWidth);
        allFillParent = allFillParent && lp.m_nWidth == CLayoutParams::MATCH_PARENT;
    };

    if (skippedMeasure || (delta != 0 && totalWeight > 0.0f)) {
        // A weight sum larger than the actual weights leaves space unused: with a sum of 4, a
        // single child of weight 1 gets 50 of a spare 200.
        float remaining = m_fWeightSum > 0.0f ? m_fWeightSum : totalWeight;
        // The heights are about to change, so the length is added up again from nothing,
        // unweighted children included.
        total = 0;
        for (size_t i = 0; i < m_uChildrenCount; ++i) {
            IDisplayObject* child = m_vecChildren[i].get();
            if (!child || !child->GetVisible())
                continue;
            CLayoutParams* lp = child->GetLayoutParams();
            if (!lp)
                continue;
            const float weight = WeightOf(*lp);
            if (weight > 0.0f) {
                const int share = ShareOf(delta, weight, remaining);
                delta -= share;
                remaining -= weight;
                const int childWidthSpec =
                    ChildSpecFor(widthSpec,
                                 static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight + lp->m_nMarginLeft +
                                     lp->m_nMarginRight,
                                 lp->m_nWidth, lp->m_fWidthFraction, design);
                // A child skipped in the first pass has no height to build on and gets the bare
                // share; the others have theirs added to, or taken from, the height they measured.
                const long long childHeight = heightMode == kExactly && lp->m_nHeight == 0
                                                  ? static_cast<long long>(share)
                                                  : static_cast<long long>(child->GetMeasuredHeight()) + share;
                // A shrinking child stops at 0. The height is exact, so the child cannot answer
                // with its content height again.
                child->Measure(childWidthSpec, ExactSpec(std::max<long long>(childHeight, 0)));
                childState |= static_cast<int>(static_cast<unsigned int>(child->GetMeasuredState()) & 0xFFFFFF00u);
            }
            acrossAfterShare(child, *lp);
            Grow(total, static_cast<long long>(child->GetMeasuredHeight()) + lp->m_nMarginTop + lp->m_nMarginBottom);
        }
        total += static_cast<long long>(m_nPaddingTop) + m_nPaddingBottom;
    } else {
        // No child is measured again for a share in this branch, so the widths of the weighted
        // children are final and may count.
        alternativeMaxWidth = std::max(alternativeMaxWidth, weightedMaxWidth);
        if (m_bUseLargestChild && heightMode != kExactly) {
            for (size_t i = 0; i < m_uChildrenCount; ++i) {
                IDisplayObject* child = m_vecChildren[i].get();
                if (!child || !child->GetVisible() || WeightOfChild(child) <= 0.0f)
                    continue;
                // Weighted children are stretched to the largest height the total was computed
                // with, each keeping its own measured width. Unweighted children keep their
                // natural height.
                child->Measure(ExactSpec(child->GetMeasuredWidth()), ExactSpec(largestChildHeight));
            }
        } else if (heightMode == kUnspecified && m_fWeightSum > 0.0f && recorded) {
            // The weighted children in proportion to the one that measured itself.
            const double full = std::clamp(
                std::floor(recordedHeight / (static_cast<double>(recordedWeight) / m_fWeightSum) + 0.5), 0.0,
                static_cast<double>(MAX_SPEC_SIZE));
            // The recorded child fixes the length that the whole weight sum stands for: 50 high at
            // weight 1 of a sum of 4 gives 200, so a child of weight 2 becomes 100 high. The total
            // is then rebuilt from the new heights.
            total = 0;
            for (size_t i = 0; i < m_uChildrenCount; ++i) {
                IDisplayObject* child = m_vecChildren[i].get();
                if (!child || !child->GetVisible())
                    continue;
                const CLayoutParams* lp = child->GetLayoutParams();
                if (!lp)
                    continue;
                const float weight = WeightOf(*lp);
                if (weight > 0.0f) {
                    const double height = std::clamp(std::floor(weight / m_fWeightSum * full + 0.5), 0.0,
                                                      static_cast<double>(MAX_SPEC_SIZE));
                    child->Measure(ExactSpec(child->GetMeasuredWidth()), ExactSpec(static_cast<long long>(height)));
                }
                acrossAfterShare(child, *lp);
                Grow(total, static_cast<long long>(child->GetMeasuredHeight()) + lp->m_nMarginTop +
                                lp->m_nMarginBottom);
            }
            total += static_cast<long long>(m_nPaddingTop) + m_nPaddingBottom;
            // The height resolved earlier rested on the natural heights, so it is resolved again
            // from the new total.
            heightSizeAndState =
                ResolveSizeAndState(ClampSize(std::max<long long>(total, m_sizeMinimum.height)), heightSpec, 0);
        }
    }

    // If all children match the parent, the alternative would hold little more than their margins,
    // so their measured widths are used instead. Otherwise the children with a width of their own
    // decide, and the matching ones adapt to them.
    long long width = allFillParent || widthMode == kExactly ? maxWidth : alternativeMaxWidth;
    width += static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight;
    width = std::max<long long>(width, m_sizeMinimum.width);
    // Must come before ForceUniformWidth, which reads the measured width set here.
    SetMeasuredDimension(ResolveSizeAndState(ClampSize(width), widthSpec, childState), heightSizeAndState);
    // Kept for LayoutVertical, which needs the content length including padding to centre or
    // bottom-align the column.
    m_nTotalLength = ClampToInt(total);
    if (matchWidth)
        ForceUniformWidth(heightSpec);
}

// Second measure for children that match the parent's width, now that the width is known. The
// width spec is exact, so match parent resolves to the real width less padding and margins.
void CLinearLayout::ForceUniformWidth(int heightSpec)
{
    const int uniform = ExactSpec(GetMeasuredWidth());
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!child || !child->GetVisible())
            continue;
        CLayoutParams* lp = child->GetLayoutParams();
        if (!lp)
            continue;
        if (lp->m_nWidth != CLayoutParams::MATCH_PARENT)
            continue;
        const int height = lp->m_nHeight;
        // Putting the measured height in as a pixel size makes the height spec exact, so a height
        // gained from a weight survives this measure. The original code is restored afterwards for
        // later measure passes.
        lp->m_nHeight = child->GetMeasuredHeight();
        MeasureChildWithMargins(child, uniform, 0, heightSpec, 0);
        lp->m_nHeight = height;
    }
}

// The row counterpart of MeasureVertical. It differs in measuring zero-width children of
// baseline-aligned rows at once, in plain sums when the width is fixed, and in merging the
// children's state into the width at the end.
void CLinearLayout::MeasureHorizontal(int widthSpec, int heightSpec)
{
    const int widthMode = CMeasureConstraint::GetMode(widthSpec);
    const int heightMode = CMeasureConstraint::GetMode(heightSpec);
    long long total = 0;
    float totalWeight = 0.0f;
    long long maxHeight = 0;
    long long alternativeMaxHeight = 0;
    long long weightedMaxHeight = 0;
    int childState = 0;
    bool allFillParent = true;
    bool matchHeight = false;
    bool skippedMeasure = false;
    int largestChildWidth = -2147483647 - 1;

    // Shared by both passes to track the heights. The first pass keeps weighted children in a
    // maximum of their own; the second passes false for that, as their heights are then final and
    // belong with the others.
    auto across = [&](IDisplayObject* child, const CLayoutParams& lp, bool weighted, bool useWeightedMax) {
        const bool matchHeightLocally = heightMode != kExactly && lp.m_nHeight == CLayoutParams::MATCH_PARENT;
        matchHeight = matchHeight || matchHeightLocally;
        const long long margin = static_cast<long long>(lp.m_nMarginTop) + lp.m_nMarginBottom;
        const long long childHeight = child->GetMeasuredHeight() + margin;
        maxHeight = std::max(maxHeight, childHeight);
        allFillParent = allFillParent && lp.m_nHeight == CLayoutParams::MATCH_PARENT;
        const long long value = matchHeightLocally ? margin : childHeight;
        if (useWeightedMax && weighted)
            weightedMaxHeight = std::max(weightedMaxHeight, value);
        else
            alternativeMaxHeight = std::max(alternativeMaxHeight, value);
    };

    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!child || !child->GetVisible())
            continue;
        CLayoutParams* lp = child->GetLayoutParams();
        if (!lp)
            continue;
        const float weight = WeightOf(*lp);
        totalWeight += weight;
        const long long horizontalMargins = static_cast<long long>(lp->m_nMarginLeft) + lp->m_nMarginRight;
        if (widthMode == kExactly && lp->m_nWidth == 0 && weight > 0.0f) {
            // Fixed width means the plain sum is used, so negative margins do shorten the row: a
            // total of 100 with margins of -20 becomes 80, while Grow would leave it at 100.
            total += horizontalMargins;
            // A baseline-aligned row lets the child measure freely at its natural size right away.
            // Since it has then been measured, it does not force the second pass; a leftover or
            // missing width still brings that about.
            if (m_bBaselineAligned)
                child->Measure(CMeasureConstraint::Make(0, kUnspecified), CMeasureConstraint::Make(0, kUnspecified));
            else
                skippedMeasure = true;
        } else {
            const bool zeroWithWeight = lp->m_nWidth == 0 && weight > 0.0f;
            // Swapped in for one measure only, as in the vertical case; the weighted pass relies
            // on finding the 0 again.
            if (zeroWithWeight)
                lp->m_nWidth = CLayoutParams::WRAP_CONTENT;
            // Width already taken is passed on only while no weight has been met, this child's own
            // included.
            MeasureChildWithMargins(child, widthSpec, totalWeight == 0.0f ? ClampSize(total) : 0, heightSpec, 0);
            if (zeroWithWeight)
                lp->m_nWidth = 0;
            const int w = child->GetMeasuredWidth();
            if (widthMode == kExactly)
                total += w + horizontalMargins;
            else
                Grow(total, w + horizontalMargins);
            if (m_bUseLargestChild)
                largestChildWidth = std::max(largestChildWidth, w);
        }
        across(child, *lp, weight > 0.0f, true);
        childState |= child->GetMeasuredState();
    }

    if (m_bUseLargestChild && (widthMode == kAtMost || widthMode == kUnspecified)) {
        total = 0;
        for (size_t i = 0; i < m_uChildrenCount; ++i) {
            IDisplayObject* child = m_vecChildren[i].get();
            if (!child || !child->GetVisible())
                continue;
            const CLayoutParams* lp = child->GetLayoutParams();
            if (!lp)
                continue;
            // Each child counts with the largest width plus its own margins, so children of 30 and
            // 70 make the row 140 long.
            Grow(total, static_cast<long long>(largestChildWidth) + lp->m_nMarginLeft + lp->m_nMarginRight);
        }
    }

    total += static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight;
    // Resolved with a state of 0 because the weighted pass may still add child states; they are
    // merged in when the dimension is set.
    const int widthSizeAndState =
        ResolveSizeAndState(ClampSize(std::max<long long>(total, m_sizeMinimum.width)), widthSpec, 0);
    // Positive when there is width to hand out, negative when the row is too long and weighted
    // children have to give some up.
    long long delta = static_cast<long long>(widthSizeAndState & 0xFFFFFF) - total;

    if (skippedMeasure || (delta != 0 && totalWeight > 0.0f)) {
        const TSize<int> design = GetDesignSize();
        float remaining = m_fWeightSum > 0.0f ? m_fWeightSum : totalWeight;
        total = 0;
        // Unlike the column, the row starts this maximum afresh, so heights from before the
        // sharing no longer count in it. The -1 lies below any normal height; the final height is
        // still held to the minimum and to 0.
        maxHeight = -1;
        for (size_t i = 0; i < m_uChildrenCount; ++i) {
            IDisplayObject* child = m_vecChildren[i].get();
            if (!child || !child->GetVisible())
                continue;
            CLayoutParams* lp = child->GetLayoutParams();
            if (!lp)
                continue;
            const float weight = WeightOf(*lp);
            if (weight > 0.0f) {
                const int share = ShareOf(delta, weight, remaining);
                // Share and weight leave the pool together, so the last weighted child absorbs
                // what truncation left over, provided the weights add up to the sum in use.
                delta -= share;
                remaining -= weight;
                const int childHeightSpec =
                    ChildSpecFor(heightSpec,
                                 static_cast<long long>(m_nPaddingTop) + m_nPaddingBottom + lp->m_nMarginTop +
                                     lp->m_nMarginBottom,
                                 lp->m_nHeight, lp->m_fHeightFraction, design);
                // Only a zero-width child in a row of fixed width takes the bare share; its
                // natural width, if it was measured for the baseline, is ignored.
                const long long childWidth = widthMode == kExactly && lp->m_nWidth == 0
                                                 ? static_cast<long long>(share)
                                                 : static_cast<long long>(child->GetMeasuredWidth()) + share;
                child->Measure(ExactSpec(std::max<long long>(childWidth, 0)), childHeightSpec);
                childState |= static_cast<int>(static_cast<unsigned int>(child->GetMeasuredState()) & 0xFF000000u);
            }
            const long long along =
                static_cast<long long>(child->GetMeasuredWidth()) + lp->m_nMarginLeft + lp->m_nMarginRight;
            if (widthMode == kExactly)
                total += along;
            else
                Grow(total, along);
            across(child, *lp, weight > 0.0f, false);
        }
        total += static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight;
    } else {
        // The first-pass heights of weighted children stand, so they join the other candidates.
        alternativeMaxHeight = std::max(alternativeMaxHeight, weightedMaxHeight);
        if (m_bUseLargestChild && widthMode != kExactly) {
            for (size_t i = 0; i < m_uChildrenCount; ++i) {
                IDisplayObject* child = m_vecChildren[i].get();
                if (!child || !child->GetVisible() || WeightOfChild(child) <= 0.0f)
                    continue;
                // Only weighted children are widened to the largest width; the height each one
                // measured is held fixed.
                child->Measure(ExactSpec(largestChildWidth), ExactSpec(child->GetMeasuredHeight()));
            }
        }
    }

    long long height = allFillParent || heightMode == kExactly ? maxHeight : alternativeMaxHeight;
    height += static_cast<long long>(m_nPaddingTop) + m_nPaddingBottom;
    height = std::max<long long>(height, m_sizeMinimum.height);
    // The child states go into the top byte of the width here, and their shifted half goes to the
    // height, so a parent can see what the children reported on either axis.
    SetMeasuredDimension(WithState(widthSizeAndState, childState),
                         ResolveSizeAndState(ClampSize(height), heightSpec, ShiftedState(childState)));
    m_nTotalLength = ClampToInt(total);
    // Runs after SetMeasuredDimension, because the uniform height is the measured one.
    if (matchHeight)
        ForceUniformHeight(widthSpec);
}

// Counterpart of ForceUniformWidth: children that match the parent's height are measured again at
// the final height, with their measured width held as a temporary pixel size so that weighted
// widths are kept.
void CLinearLayout::ForceUniformHeight(int widthSpec)
{
    const int uniform = ExactSpec(GetMeasuredHeight());
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!child || !child->GetVisible())
            continue;
        CLayoutParams* lp = child->GetLayoutParams();
        if (!lp)
            continue;
        if (lp->m_nHeight != CLayoutParams::MATCH_PARENT)
            continue;
        const int width = lp->m_nWidth;
        lp->m_nWidth = child->GetMeasuredWidth();
        MeasureChildWithMargins(child, widthSpec, 0, uniform, 0);
        lp->m_nWidth = width;
    }
}

// Stacks the children downwards from a start chosen by the layout's own gravity. Coordinates are
// relative to this layout, so the four edges serve only to give its width and height.
void CLinearLayout::LayoutVertical(int left, int top, int right, int bottom)
{
    long long childTop = m_nPaddingTop;
    switch (m_nGravity & 0x70) {
    case 0x10:
        // The total includes both paddings. At height 300 with paddings of 10 and children of 100
        // the total is 120, so a centred column starts at 10 + 90 = 100 and a bottom one at 10 +
        // 180 = 190, ending at 290, just above the bottom padding. Content that is too long gives
        // a start above the top padding.
        childTop += (static_cast<long long>(bottom) - top - m_nTotalLength) / 2;
        break;
    case 0x50:
        childTop += static_cast<long long>(bottom) - top - m_nTotalLength;
        break;
    default:
        break;
    }
    const long long width = static_cast<long long>(right) - left;
    const long long space = width - m_nPaddingLeft - m_nPaddingRight;
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!child || !child->GetVisible())
            continue;
        const CLayoutParams* lp = child->GetLayoutParams();
        if (!lp)
            continue;
        const int w = child->GetMeasuredWidth();
        const int h = child->GetMeasuredHeight();
        // A child's own gravity replaces the layout's, it is not merged with it. The value for
        // "none" is -1, so a child gravity of 0 counts as given and leads to the left.
        const int gravity = lp->m_nGravity >= 0 ? lp->m_nGravity : m_nGravity;
        long long x = 0;
        switch (gravity & 7) {
        case 5:
            x = width - m_nPaddingRight - w - lp->m_nMarginRight;
            break;
        case 1:
            // Centres within the space between the paddings, then shifts by the difference of the
            // margins. The halving rounds towards zero, unlike PlaceChild in the base.
            x = m_nPaddingLeft + (space - w) / 2 + lp->m_nMarginLeft - lp->m_nMarginRight;
            break;
        default:
            x = static_cast<long long>(m_nPaddingLeft) + lp->m_nMarginLeft;
            break;
        }
        childTop += lp->m_nMarginTop;
        if (lp->m_fPivotFractionX != 0.0f) {
            const int px = TruncateFloatToInt(lp->m_fPivotFractionX * static_cast<float>(w));
            child->SetPivotX(px);
            x += px;
        }
        if (lp->m_fPivotFractionY != 0.0f) {
            const int py = TruncateFloatToInt(lp->m_fPivotFractionY * static_cast<float>(h));
            child->SetPivotY(py);
            childTop += py;
        }
        // The running position stays in 64 bits and is clamped only for the call, so one extreme
        // child does not distort the sum for those after it.
        const int ix = ClampToInt(x);
        const int iy = ClampToInt(childTop);
        child->Layout(ix, iy, ClampToInt(static_cast<long long>(ix) + w), ClampToInt(static_cast<long long>(iy) + h));
        childTop += static_cast<long long>(h) + lp->m_nMarginBottom;
    }
}

// Places the children from left to right, in coordinates relative to this layout, with the
// horizontal gravity choosing the start and the vertical gravity placing each child on its own.
void CLinearLayout::LayoutHorizontal(int left, int top, int right, int bottom)
{
    long long childLeft = m_nPaddingLeft;
    // The mask keeps the 0x800000 bit, so a gravity that carries it matches neither case and the
    // row starts at the left padding, as it does for left and fill.
    switch (m_nGravity & 0x800007) {
    case 1:
        childLeft += (static_cast<long long>(right) - left - m_nTotalLength) / 2;
        break;
    case 5:
        // With a total that includes both paddings, a width of 400, paddings of 10 and children of
        // 180 give 10 + 400 - 200 = 210, and the row ends at 390.
        childLeft += static_cast<long long>(right) - left - m_nTotalLength;
        break;
    default:
        break;
    }
    const long long height = static_cast<long long>(bottom) - top;
    const long long space = height - m_nPaddingTop - m_nPaddingBottom;
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        IDisplayObject* child = m_vecChildren[i].get();
        if (!child || !child->GetVisible())
            continue;
        const CLayoutParams* lp = child->GetLayoutParams();
        if (!lp)
            continue;
        const int w = child->GetMeasuredWidth();
        const int h = child->GetMeasuredHeight();
        const int gravity = lp->m_nGravity >= 0 ? lp->m_nGravity : m_nGravity;
        long long y = 0;
        // Only the vertical bits matter here, taken from the child's gravity if it has one and
        // otherwise from the layout's.
        switch (gravity & 0x70) {
        case 0x10:
            y = m_nPaddingTop + (space - h) / 2 + lp->m_nMarginTop - lp->m_nMarginBottom;
            break;
        case 0x50:
            y = height - m_nPaddingBottom - h - lp->m_nMarginBottom;
            break;
        case 0x30:
            y = static_cast<long long>(m_nPaddingTop) + lp->m_nMarginTop;
            break;
        default:
            y = m_nPaddingTop;
            break;
        }
        childLeft += lp->m_nMarginLeft;
        if (lp->m_fPivotFractionX != 0.0f) {
            const int px = TruncateFloatToInt(lp->m_fPivotFractionX * static_cast<float>(w));
            child->SetPivotX(px);
            childLeft += px;
        }
        if (lp->m_fPivotFractionY != 0.0f) {
            const int py = TruncateFloatToInt(lp->m_fPivotFractionY * static_cast<float>(h));
            child->SetPivotY(py);
            y += py;
        }
        const int ix = ClampToInt(childLeft);
        const int iy = ClampToInt(y);
        child->Layout(ix, iy, ClampToInt(static_cast<long long>(ix) + w), ClampToInt(static_cast<long long>(iy) + h));
        // The left margin was added before placing, so the width and the right margin complete the
        // step to the next child.
        childLeft += static_cast<long long>(w) + lp->m_nMarginRight;
    }
}

} // namespace libzarn
