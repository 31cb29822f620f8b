// The layout side of the display object: layout parameters, minimum and maximum sizes, the measured size, the
// measure and layout hooks and layout requests, which climb to the stage.
#include <algorithm>

#include "framework/base/FloatToInt.h"
#include "framework/stage/IStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectLayoutPaths.h"

namespace libzarn {

namespace {

// A measure spec packs a mode into its top two bits and a size into the low 30. For example
// 0x400000C8 is an exact size of 200, and 0x800000C8 is at most 200.
constexpr int kSpecModeMask = static_cast<int>(0xC0000000u);
constexpr int kSpecSizeMask = 0x3FFFFFFF;
constexpr int kSpecExactly = 0x40000000;
constexpr int kSpecAtMost = static_cast<int>(0x80000000u);
constexpr int kSpecUnspecified = 0;

// Positions come from definitions: a sum beyond the int range stops at its end.
int SaturatingSum(int a, int b)
{
    // The sum is formed in long long, where two ints cannot overflow, and only then clamped.
    // 2147483647 plus 1 therefore stays 2147483647 instead of wrapping to a negative position.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, -2147483647LL - 1, 2147483647LL));
}

// The size that viewport-relative units are resolved against.
TSize<int> DesignSizeOf(const IStage* stage)
{
    // The stage is dereferenced without a test, so callers check m_pStage first. A positive
    // designed aspect ratio selects the calculated design size; zero or less falls back to the
    // actual stage size.
    if (stage->GetLayoutDesignedAspectRatio() > 0.0f)
        return stage->GetLayoutDesignedSizeCalculated();
    return stage->GetSize();
}

} // namespace

// This getter can write: before returning it may refresh the pixel margins and the minimum and
// maximum sizes that depend on the viewport. The pointer stays owned by the object and is null if
// no parameters are held.
CLayoutParams* CDisplayObject::GetLayoutParams()
{
    // Most objects size in pixels only: then there is nothing to refresh, and measure passes ask often.
    const CLayoutParams* params = m_upLayoutParams.get();
    // The modes are ORed together, so a single non-zero mode on one side, or the changed flag
    // alone, is enough to trigger the refresh.
    const bool relativeMargins =
        params && (params->m_nMarginModeLeft | params->m_nMarginModeTop | params->m_nMarginModeRight |
                   params->m_nMarginModeBottom | static_cast<int>(params->m_bRelativeMarginsChanged)) != 0;
    const bool relativeSizes =
        (m_ptMinimumSizeModes.x | m_ptMinimumSizeModes.y | m_ptMaximumSizeModes.x | m_ptMaximumSizeModes.y) != 0;
    // Without a stage there is no viewport to resolve against, so the pixel values from the last
    // refresh are returned as they are.
    if (m_pStage && (relativeMargins || relativeSizes)) {
        const TSize<int> viewport = DesignSizeOf(m_pStage);
        RecalculateObjectLayoutMargins(viewport);
        RecalculateObjectMinMaxSizeByLayoutMode(viewport, TSize<int>());
    }
    return m_upLayoutParams.get();
}

// Parameters that IsChanged finds equal cause no layout request, so setting the same values
// repeatedly costs only the comparison. The object must already hold parameters, because the
// pointer is used without a test.
void CDisplayObject::SetLayoutParams(const CLayoutParams& params)
{
    if (!m_upLayoutParams->IsChanged(params))
        return;
    *m_upLayoutParams = params;
    RequestLayout();
}

// Takes ownership and leaves the caller's pointer empty. A null pointer is ignored, which keeps
// the current parameters. Unlike SetLayoutParams, this neither compares nor requests a layout.
void CDisplayObject::ReplaceLayoutParams(std::unique_ptr<CLayoutParams>& params)
{
    if (params)
        m_upLayoutParams = std::move(params);
}

// Only margins in viewport units are rewritten. Pixel margins and margins given as a percentage of
// the parent keep their stored pixels. With a viewport 1280 wide, a fraction of 0.25 in width
// units gives 320, also for a top or bottom margin.
CLayoutParams* CDisplayObject::RecalculateObjectLayoutMargins(const TSize<int>& viewport)
{
    CLayoutParams* params = m_upLayoutParams.get();
    if (!params)
        return nullptr;
    // Fractions come from definitions and tweens: the saturating conversion keeps absurd ones defined.
    auto recalc = [&viewport](int mode, int& pixels, float fraction) {
        if (mode == CLayoutParams::MARGIN_VIEWPORT_WIDTH)
            pixels = TruncateFloatToInt(static_cast<float>(viewport.width) * fraction);
        else if (mode == CLayoutParams::MARGIN_VIEWPORT_HEIGHT)
            pixels = TruncateFloatToInt(static_cast<float>(viewport.height) * fraction);
    };
    recalc(params->m_nMarginModeLeft, params->m_nMarginLeft, params->m_fMarginValueLeft);
    recalc(params->m_nMarginModeTop, params->m_nMarginTop, params->m_fMarginValueTop);
    recalc(params->m_nMarginModeRight, params->m_nMarginRight, params->m_fMarginValueRight);
    recalc(params->m_nMarginModeBottom, params->m_nMarginBottom, params->m_fMarginValueBottom);
    // Cleared once the pixels match the fractions, so that GetLayoutParams does not refresh again
    // on account of this flag.
    params->m_bRelativeMarginsChanged = false;
    return params;
}

// Works in one of two ways per call. A viewport with both sides positive resolves the viewport
// units and returns; otherwise a positive reference resolves the fractions of the parent. The
// sizes are written directly and not through the setters, so no layout is requested from here,
// which matters because GetLayoutParams calls this during measure passes.
void CDisplayObject::RecalculateObjectMinMaxSizeByLayoutMode(const TSize<int>& viewport, const TSize<int>& reference)
{
    // The mode names the viewport side to use, independently of the axis being set: a minimum
    // height may be a fraction of the viewport width. Any other mode leaves the output untouched.
    auto resolve = [](int mode, float fraction, int width, int height, int& out) {
        if (mode == CLayoutParams::FRACTION_OF_VIEWPORT_WIDTH)
            out = TruncateFloatToInt(static_cast<float>(width) * fraction);
        else if (mode == CLayoutParams::FRACTION_OF_VIEWPORT_HEIGHT)
            out = TruncateFloatToInt(static_cast<float>(height) * fraction);
    };
    if (viewport.width > 0 && viewport.height > 0) {
        resolve(m_ptMinimumSizeModes.x, m_ptMinimumSizeFractions.x, viewport.width, viewport.height,
                m_sizeMinimum.width);
        resolve(m_ptMinimumSizeModes.y, m_ptMinimumSizeFractions.y, viewport.width, viewport.height,
                m_sizeMinimum.height);
        resolve(m_ptMaximumSizeModes.x, m_ptMaximumSizeFractions.x, viewport.width, viewport.height,
                m_sizeMaximum.width);
        resolve(m_ptMaximumSizeModes.y, m_ptMaximumSizeFractions.y, viewport.width, viewport.height,
                m_sizeMaximum.height);
        return;
    }
    if (reference.width > 0 && reference.height > 0) {
        // Here each axis is tied to its own side of the reference: widths use its width and
        // heights its height.
        auto ofParent = [](int mode, float fraction, int size, int& out) {
            if (mode == CLayoutParams::FRACTION_OF_PARENT)
                out = TruncateFloatToInt(static_cast<float>(size) * fraction);
        };
        ofParent(m_ptMinimumSizeModes.x, m_ptMinimumSizeFractions.x, reference.width, m_sizeMinimum.width);
        ofParent(m_ptMinimumSizeModes.y, m_ptMinimumSizeFractions.y, reference.height, m_sizeMinimum.height);
        ofParent(m_ptMaximumSizeModes.x, m_ptMaximumSizeFractions.x, reference.width, m_sizeMaximum.width);
        ofParent(m_ptMaximumSizeModes.y, m_ptMaximumSizeFractions.y, reference.height, m_sizeMaximum.height);
    }
}

// ---- minimum and maximum size ---------------------------------------------------------------------------------

const TSize<int>& CDisplayObject::GetMinimumSize() const
{
    return m_sizeMinimum;
}

int CDisplayObject::GetMinimumWidth() const
{
    return m_sizeMinimum.width;
}

int CDisplayObject::GetMinimumHeight() const
{
    return m_sizeMinimum.height;
}

// The other minimum setters end here, so the comparison, the flag and the layout request stay in
// one place.
void CDisplayObject::SetMinimumSize(const TSize<int>& size)
{
    if (size == m_sizeMinimum)
        return;
    m_sizeMinimum = size;
    // One non-zero axis is enough: 0 by 40 counts as having a minimum, 0 by 0 does not.
    m_bHasMinimumSize = size.width != 0 || size.height != 0;
    RequestLayout();
}

void CDisplayObject::SetMinimumSize(int width, int height)
{
    SetMinimumSize(TSize<int>(width, height));
}

void CDisplayObject::SetMinimumWidth(int width)
{
    SetMinimumSize(TSize<int>(width, m_sizeMinimum.height));
}

void CDisplayObject::SetMinimumHeight(int height)
{
    SetMinimumSize(TSize<int>(m_sizeMinimum.width, height));
}

const TSize<int>& CDisplayObject::GetMaximumSize() const
{
    return m_sizeMaximum;
}

int CDisplayObject::GetMaximumWidth() const
{
    return m_sizeMaximum.width;
}

int CDisplayObject::GetMaximumHeight() const
{
    return m_sizeMaximum.height;
}

// The other maximum setters end here. An equal size returns early and requests no layout.
void CDisplayObject::SetMaximumSize(const TSize<int>& size)
{
    if (size == m_sizeMaximum)
        return;
    m_sizeMaximum = size;
    RequestLayout();
}

void CDisplayObject::SetMaximumSize(int width, int height)
{
    SetMaximumSize(TSize<int>(width, height));
}

void CDisplayObject::SetMaximumWidth(int width)
{
    SetMaximumSize(TSize<int>(width, m_sizeMaximum.height));
}

void CDisplayObject::SetMaximumHeight(int height)
{
    SetMaximumSize(TSize<int>(m_sizeMaximum.width, height));
}

// ---- measuring ------------------------------------------------------------------------------------------------

int CDisplayObject::GetMeasuredWidth() const
{
    // The low 24 bits hold the size and the top byte holds state bits, so the raw field must not
    // be used as a width.
    return m_nMeasuredWidth & 0xFFFFFF;
}

int CDisplayObject::GetMeasuredHeight() const
{
    return m_nMeasuredHeight & 0xFFFFFF;
}

// Packs both states into one int: the width's top byte stays in place and the height's top byte
// moves down to bits 8 to 15. A raw width of 0x01000064 and a raw height of 0x01000032 give
// 0x01000100.
int CDisplayObject::GetMeasuredState() const
{
    const auto width = static_cast<unsigned int>(m_nMeasuredWidth);
    const auto height = static_cast<unsigned int>(m_nMeasuredHeight);
    return static_cast<int>((width & 0xFF000000u) | ((height >> 16) & 0x0000FF00u));
}

// Values are stored raw, including any state bits in the top byte; the getters above separate size
// from state.
void CDisplayObject::SetMeasuredDimension(int width, int height)
{
    m_nMeasuredWidth = width;
    m_nMeasuredHeight = height;
}

// Skips OnMeasure when both specs equal the previous ones and no layout is requested. The request
// flag is not cleared here but in Layout, so repeated calls before that measure again each time.
void CDisplayObject::Measure(int widthSpec, int heightSpec)
{
    if (widthSpec != m_nLastWidthMeasureSpec || heightSpec != m_nLastHeightMeasureSpec || IsLayoutRequested()) {
        OnMeasure(widthSpec, heightSpec);
        // Tells Layout that there is a new measurement, so that it runs OnLayout even if the
        // rectangle turns out the same.
        m_uLayoutFlags |= LAYOUT_FLAG_MEASURED_SINCE_LAYOUT;
    }
    m_nLastWidthMeasureSpec = widthSpec;
    m_nLastHeightMeasureSpec = heightSpec;
}

// Measures again with the specs of the last Measure call, bypassing its test for unchanged input.
void CDisplayObject::ReMeasure()
{
    OnMeasure(m_nLastWidthMeasureSpec, m_nLastHeightMeasureSpec);
    m_uLayoutFlags |= LAYOUT_FLAG_MEASURED_SINCE_LAYOUT;
}

void CDisplayObject::OnMeasure(int widthSpec, int heightSpec)
{
    if (m_bTouchable && m_bSpotTouchMode && m_pStage) {
        const TSize<int> design = DesignSizeOf(m_pStage);
        // The slop follows the longer design side: 1920 by 1080 gives 1920 * 0.0122 = 23.4, cut to
        // 23.
        m_nTouchSlop = static_cast<int>(static_cast<float>(std::max(design.width, design.height)) * 0.0122f);
    }
    // The specs are handed on unchanged, and through OnMeasure rather than Measure, so this call
    // itself does not update a child's remembered specs or its measured flag. Empty child slots
    // are skipped.
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i])
            m_vecChildren[i]->OnMeasure(widthSpec, heightSpec);
    }
}

// With a desired size of 300, a maximum of 250 and a spec size of 200, an exact spec and an
// at-most spec both give 200, and an unspecified one gives 250. An exact spec ignores the maximum
// altogether.
int CDisplayObject::ResolveAdjustedSize(int desired, int maximum, int measureSpec)
{
    const int size = measureSpec & kSpecSizeMask;
    switch (measureSpec & kSpecModeMask) {
    case kSpecExactly:
        return size;
    case kSpecAtMost:
        return std::min({desired, size, maximum});
    case kSpecUnspecified:
        return std::min(desired, maximum);
    default:
        return desired;
    }
}

int CDisplayObject::GetBaseLine() const
{
    return -1;
}

// ---- laying out -----------------------------------------------------------------------------------------------

void CDisplayObject::Layout(int left, int top, int right, int bottom)
{
    const bool unchanged = m_ptPos.x == left && m_ptPos.y == top && m_ptPos.x + m_size.width == right &&
                           m_ptPos.y + m_size.height == bottom;
    // Same rectangle and no new measurement: the pending request is dropped and OnLayout does not
    // run.
    if (unchanged && !(m_uLayoutFlags & LAYOUT_FLAG_MEASURED_SINCE_LAYOUT)) {
        m_uLayoutFlags &= ~(LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT);
        return;
    }
    // Only moved, with nothing measured or asked for since the last layout: the children stay where they are
    // inside it, unless its layout reads its own position.
    const bool sameSize = m_size.width == right - left && m_size.height == bottom - top;
    // PlainMovedLayout returning true turns this shortcut off, so a mere move then takes the full
    // path as well.
    if (sameSize && !(m_uLayoutFlags & (LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT)) &&
        !LayoutDependsOnOwnPosition() && !layoutpath::PlainMovedLayout()) {
        SetPos(TPoint<int>(left, top));
        return;
    }
    bool changed = false;
    if (!unchanged) {
        SetPos(TPoint<int>(left, top));
        SetSize(right - left, bottom - top);
        changed = true;
    }
    m_uLayoutFlags &= ~LAYOUT_FLAG_MEASURED_SINCE_LAYOUT;
    OnLayout(changed, left, top, right, bottom);
    // Cleared after OnLayout, so a request that reached this object while its children were being
    // placed is dropped too.
    m_uLayoutFlags &= ~(LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT);
}

void CDisplayObject::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    // Children get OnLayout directly, so this call does not set their position or size as Layout
    // would.
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i])
            m_vecChildren[i]->OnLayout(changed, SaturatingSum(left, m_ptPos.x), SaturatingSum(top, m_ptPos.y), right,
                                       bottom);
    }
}

// Flags this object and climbs through the parents. The climb ends at a parent that is already
// flagged, at one with requests disabled, or where the stage refuses during its layout pass.
void CDisplayObject::RequestLayout()
{
    if (m_bLayoutRequestsDisabled)
        return;
    // During a layout pass the stage decides: if it returns false, neither this object nor its
    // parents are flagged by this call.
    if (m_pStage && m_pStage->IsInLayoutPass() && !m_pStage->RequestLayoutDuringLayout(this))
        return;
    m_uLayoutFlags |= LAYOUT_FLAG_REQUESTED;
    if (m_pParent && !m_pParent->IsLayoutRequested())
        m_pParent->RequestLayout();
}

// Flags this object alone, so the next Measure runs OnMeasure even with the same specs. Parents
// are not told, and the disabled state is not consulted.
void CDisplayObject::ForceLayout()
{
    m_uLayoutFlags |= LAYOUT_FLAG_REQUESTED;
}

bool CDisplayObject::IsLayoutRequested() const
{
    return (m_uLayoutFlags & LAYOUT_FLAG_REQUESTED) != 0;
}

void CDisplayObject::ResetLayoutRequestFlags()
{
    m_uLayoutFlags &= ~(LAYOUT_FLAG_REQUESTED | LAYOUT_FLAG_MEASURED_SINCE_LAYOUT);
}

// Keeps the measured flag, unlike ResetLayoutRequestFlags, so a measurement not yet laid out still
// leads to OnLayout.
void CDisplayObject::CleanupLayoutState()
{
    m_uLayoutFlags &= ~LAYOUT_FLAG_REQUESTED;
}

// Requests made while disabled are not remembered; enabling them again does not request a layout.
void CDisplayObject::DisableLayoutRequests(bool disable)
{
    m_bLayoutRequestsDisabled = disable;
}

} // namespace libzarn
