/*
 * Fills a box with copies of one display object by drawing that single object again at each
 * position of a grid. The definition supplies the object, the gaps and the justify switch; gaps
 * given as a share of the viewport become pixels in GetLayoutParams once a stage is known.
 * OnMeasure must run before OnLayout, which takes the object's measured size and has
 * ComputePositions rebuild the position list. Render then only walks that list, so a change of
 * counts, gaps or size shows after the next layout pass.
 */
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/base/FloatToInt.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"

namespace ktvpokerlib {

namespace {

using VariantType = CKtvVariant::Type;

// The gaps are parsed as if they were margins: the left margin's slot carries the horizontal gap
// and the top margin's slot the vertical one.
constexpr int kMarginLeftIndex = 3;
constexpr int kMarginTopIndex = 4;

// The size viewport-relative gaps resolve against: the designed size when the stage has a designed aspect ratio.
libzarn::TSize<int> ViewportOf(const libzarn::IStage& stage)
{
    // A designed aspect ratio of 0 or below counts as none, and the stage's own size is used.
    if (stage.GetLayoutDesignedAspectRatio() > 0.0f)
        return stage.GetLayoutDesignedSizeCalculated();
    return stage.GetSize();
}

// A gap in pixels for its margin unit: pixels as parsed, a share of the viewport's width or height (at least 1),
// 0 for any other unit.
int ResolveGap(int mode, int pixels, float fraction, const libzarn::TSize<int>& viewport)
{
    if (mode == libzarn::CLayoutParams::MARGIN_PIXELS)
        return pixels;
    if (mode != libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH && mode != libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT)
        return 0;
    const int extent = mode == libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH ? viewport.width : viewport.height;
    const int gap = libzarn::TruncateFloatToInt(static_cast<float>(extent) * fraction);
    // A share of 0.01 of 1280 gives 12.8, cut to 12; a share of 0.0005 gives 0.64, cut to 0 and
    // raised to 1. Only a result of exactly 0 is raised, so a negative share keeps its negative
    // gap.
    return gap == 0 ? 1 : gap;
}

// Half-up rounding of a running sum, kept in 64 bits so that a huge step stays defined.
long long RoundHalfUp(double value)
{
    // 2.5 becomes 3 and -2.5 becomes -2. The clamp keeps the value inside the range where a double
    // still holds whole numbers exactly and the cast to 64 bits is defined.
    return static_cast<long long>(std::floor(std::clamp(value, -9.0e15, 9.0e15) + 0.5));
}

} // namespace

std::shared_ptr<CRepeatedObjectLayout> CRepeatedObjectLayout::Create()
{
    CRepeatedObjectLayout* layout = new (std::nothrow) CRepeatedObjectLayout();
    if (!layout)
        return {};
    return std::shared_ptr<CRepeatedObjectLayout>(layout);
}

std::shared_ptr<libzarn::IDisplayObject> CRepeatedObjectLayout::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CRepeatedObjectLayout> layout = Create();
    if (layout && definition.GetType() == VariantType::MAP)
        layout->SetPropertiesAsVariant(definition);
    return layout;
}

CRepeatedObjectLayout::~CRepeatedObjectLayout()
{
    // The object is shared and may outlive the layout, so it must lose its pointers to this parent
    // and its stage.
    SetRepeatedObject(nullptr);
}

void CRepeatedObjectLayout::SetRepeatedObject(const std::shared_ptr<libzarn::IDisplayObject>& object)
{
    // The old object is detached before the new one is attached; in that order, passing the object
    // already held ends with it attached again.
    if (CDisplayObject* old = AsDisplayObject(m_spRepeatedObject.get())) {
        old->SetParent(nullptr);
        old->SetStage(nullptr);
    }
    m_spRepeatedObject = object;
    if (CDisplayObject* added = AsDisplayObject(m_spRepeatedObject.get())) {
        added->SetParent(this);
        added->SetStage(m_pStage);
    }
}

void CRepeatedObjectLayout::SetFixedHorzObjectsCount(int count)
{
    if (count == m_nFixedHorzObjectsCount)
        return;
    // Any value is stored, but ComputePositions treats a count below 2 as "not fixed" and falls
    // back to the gap.
    m_nFixedHorzObjectsCount = count;
    RequestLayout();
    Invalidate(true);
}

void CRepeatedObjectLayout::SetFixedVertObjectsCount(int count)
{
    if (count == m_nFixedVertObjectsCount)
        return;
    m_nFixedVertObjectsCount = count;
    RequestLayout();
    Invalidate(true);
}

void CRepeatedObjectLayout::SetStage(libzarn::IStage* stage)
{
    CLayoutBase::SetStage(stage);
    // The object follows when the layout leaves its stage too: it must not keep a stage that may go away.
    if (CDisplayObject* object = AsDisplayObject(m_spRepeatedObject.get())) {
        object->SetParent(this);
        object->SetStage(stage);
    }
}

// Besides returning the base's parameters, each call works out the pixel gaps anew, so viewport
// shares follow a stage that changes its size.
libzarn::CLayoutParams* CRepeatedObjectLayout::GetLayoutParams()
{
    if (m_pStage) {
        const libzarn::TSize<int> viewport = ViewportOf(*m_pStage);
        // An empty viewport keeps the gaps as they were; resolving against 0 would turn each share
        // into a gap of 1.
        if (viewport.width > 0 && viewport.height > 0) {
            m_nHorizontalGap = ResolveGap(m_gapParams.m_nMarginModeLeft, m_gapParams.m_nMarginLeft,
                                          m_gapParams.m_fMarginValueLeft, viewport);
            m_nVerticalGap = ResolveGap(m_gapParams.m_nMarginModeTop, m_gapParams.m_nMarginTop,
                                        m_gapParams.m_fMarginValueTop, viewport);
        }
    }
    return CLayoutBase::GetLayoutParams();
}

void CRepeatedObjectLayout::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    if (definition.GetType() != VariantType::MAP)
        return;
    CLayoutBase::SetPropertiesAsVariant(definition);
    if (const CKtvVariant* divider = definition.GetFromMap("dividerSize");
        divider && divider->GetType() == VariantType::VECTOR && divider->GetSize() == 2) {
        // Starts from fresh parameters so that no unit or value of an earlier divider survives. A
        // divider that is not a list of exactly two entries, horizontal then vertical, leaves the
        // old gaps in place.
        m_gapParams = libzarn::CLayoutParams();
        ParseLayoutDimensionValueFromDef(*divider->AsVector()[0], &m_gapParams, kMarginLeftIndex);
        ParseLayoutDimensionValueFromDef(*divider->AsVector()[1], &m_gapParams, kMarginTopIndex);
        // Pixel gaps hold at once; the viewport units wait for a stage (GetLayoutParams).
        const bool pixelsX = m_gapParams.m_nMarginModeLeft == libzarn::CLayoutParams::MARGIN_PIXELS;
        const bool pixelsY = m_gapParams.m_nMarginModeTop == libzarn::CLayoutParams::MARGIN_PIXELS;
        m_nHorizontalGap = pixelsX ? m_gapParams.m_nMarginLeft : 0;
        m_nVerticalGap = pixelsY ? m_gapParams.m_nMarginTop : 0;
        // Called for its side effect: when the layout already has a stage, the viewport gaps are
        // resolved right away.
        GetLayoutParams();
    }
    if (const CKtvVariant* justify = definition.GetFromMap("justifyObjects");
        justify && justify->GetType() == VariantType::BOOL)
        m_bJustifyObjects = justify->AsBool();
    if (const CKtvVariant* objectDef = definition.GetFromMap("objectDef");
        objectDef && objectDef->GetType() == VariantType::MAP) {
        libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
        if (libzarn::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr)
            SetRepeatedObject(creator->CreateDisplayObjectFromDefWithChildren(*objectDef));
    }
}

void CRepeatedObjectLayout::OnMeasure(int widthSpec, int heightSpec)
{
    // The result does not affect the layout's own size; OnLayout reads it back as the size of one
    // copy.
    if (m_spRepeatedObject)
        MeasureChildWithMargins(m_spRepeatedObject.get(), widthSpec, 0, heightSpec, 0);
    // The minimum is applied first and the maximum after it, so the maximum wins a conflict:
    // minimum 300 and maximum 200 give 200. A maximum below 1 means no limit.
    const int w = std::max(libzarn::CMeasureConstraint::GetSize(widthSpec), m_sizeMinimum.width);
    const int h = std::max(libzarn::CMeasureConstraint::GetSize(heightSpec), m_sizeMinimum.height);
    const int width =
        m_sizeMaximum.width >= 1 ? std::min(w, m_sizeMaximum.width) : ResolveSizeAndState(w, widthSpec, 0);
    const int resolved = ResolveSizeAndState(h, heightSpec, 0);
    int height = resolved;
    if (m_sizeMaximum.height >= 1 && (m_sizeMaximum.height < resolved || m_sizeMaximum.height < h))
        height = m_sizeMaximum.height;
    SetMeasuredDimension(width, height);
}

void CRepeatedObjectLayout::OnLayout(bool, int left, int top, int right, int bottom)
{
    if (m_spRepeatedObject) {
        const int ow = m_spRepeatedObject->GetMeasuredWidth();
        const int oh = m_spRepeatedObject->GetMeasuredHeight();
        // The object is laid out once at the origin; Render moves it to each position.
        m_spRepeatedObject->Layout(0, 0, ow, oh);
        m_vecPositions.clear();
        ComputePositions(right - left, bottom - top, ow, oh);
    }
    ResetLayoutRequestFlags();
    Invalidate(true);
}

// Fills m_vecPositions row by row with the top-left corners of the copies in a box of width x
// height, for an object of ow x oh. The caller clears the list first. An empty box yields no
// position.
void CRepeatedObjectLayout::ComputePositions(int width, int height, int ow, int oh)
{
    const int nh = m_nFixedHorzObjectsCount >= 2 ? m_nFixedHorzObjectsCount : 0;
    const int nv = m_nFixedVertObjectsCount >= 2 ? m_nFixedVertObjectsCount : 0;
    // A fixed count divides the box evenly: the gap is chosen so that object plus gap is width /
    // nh. It turns negative, and the copies overlap, when they are wider than their share.
    double gx = nh ? static_cast<double>(static_cast<float>(width) / static_cast<float>(nh) - static_cast<float>(ow))
                   : m_nHorizontalGap;
    double gy = nv ? static_cast<double>(static_cast<float>(height) / static_cast<float>(nv) - static_cast<float>(oh))
                   : m_nVerticalGap;
    // Justifying stretches the gaps to use up the box, and only when neither axis has a fixed
    // count.
    if (!nv && !nh && m_bJustifyObjects) {
        if (gx > 0) {
            const long long k = width / (static_cast<long long>(gx) + ow);
            // Width 100, object 20 and gap 5 give k = 100 / 25 = 4 and a new gap of (100 - 80) / 3
            // = 6 in whole numbers, so the copies start at 0, 26, 52 and 78. With k = 1 there is
            // no gap between copies to stretch, and the division would be by 0.
            if (k > 1)
                gx = static_cast<double>((width - static_cast<long long>(ow) * k) / (k - 1));
        }
        if (m_nVerticalGap > 0) {
            const long long m = height / (static_cast<long long>(m_nVerticalGap) + oh);
            if (m > 1)
                gy = static_cast<double>((height - static_cast<long long>(oh) * m) / (m - 1));
        }
    }
    // A step of 0 or less never leaves the box: that axis gets one copy only. Fixed counts bound themselves.
    const double stepX = ow + gx;
    const double stepY = oh + gy;
    const long long columnsLimit = nh ? nh : (stepX > 0.0 ? MAX_POSITIONS : 1);
    const long long rowsLimit = nv ? nv : (stepY > 0.0 ? MAX_POSITIONS : 1);
    double sumY = 0.0;
    for (long long y = 0, row = 0; y < height && row < rowsLimit; ++row) {
        double sumX = 0.0;
        // A copy needs only its start inside the box, so the last one may reach past the edge. As
        // x and y stay between 0 and the box size, the casts to int below lose nothing.
        for (long long x = 0, column = 0; x < width && column < columnsLimit; ++column) {
            // The cap covers the whole grid, not one axis, so the list may end in the middle of a
            // row.
            if (m_vecPositions.size() >= MAX_POSITIONS)
                return;
            m_vecPositions.emplace_back(static_cast<int>(x), static_cast<int>(y));
            sumX += stepX;
            // The exact sum is rounded, not the step, so errors do not add up: width 100 with 3
            // fixed columns steps by 33.33 and gives 0, 33 and 67, where a rounded step would give
            // 66.
            x = RoundHalfUp(sumX);
        }
        sumY += stepY;
        y = RoundHalfUp(sumY);
    }
}

void CRepeatedObjectLayout::Render(libzarn::CRenderSupport* support, float parentAlpha)
{
    if (!support || parentAlpha == 0.0f || !m_bVisible || m_fAlpha == 0.0f || !m_spRepeatedObject ||
        m_vecPositions.empty())
        return;
    const float alpha = parentAlpha * m_fAlpha;
    libzarn::IDisplayObject* object = m_spRepeatedObject.get();
    for (const libzarn::TPoint<int>& position : m_vecPositions) {
        // Must come before TransformMatrix, which takes the object's transformation. The object
        // keeps the last position after the loop.
        object->SetPos(position);
        // Each copy starts again from the layout's own matrix; without the push and pop the
        // offsets would add up from copy to copy.
        support->PushMatrix();
        support->TransformMatrix(object);
        // A filter takes over the drawing of the object, so only one of the two calls is made for
        // a copy.
        if (const std::shared_ptr<libzarn::IFragmentFilter> filter = object->GetFilter())
            filter->Render(object, support, alpha);
        else
            object->Render(support, alpha);
        support->PopMatrix();
    }
}

} // namespace ktvpokerlib
