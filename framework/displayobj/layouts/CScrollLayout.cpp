/*
 * Shows one child, usually taller than the layout, through a viewport and moves it up and down by
 * a pixel offset. Measuring gives the child an unbounded height. Layout lets the frame base place
 * it and then shifts it by the offset, which later scroll steps change through ScrollTo, mostly
 * without another layout pass. The overscroll header, footer and scroll bar are owned beside the
 * child list, so measure, layout, drawing and stage changes each handle them explicitly. The
 * scroll bar and the offset drive each other: a bar event calls ScrollTo, and ScrollTo writes the
 * new position back to the bar.
 */
#include "framework/displayobj/layouts/CScrollLayout.h"

#include <algorithm>
#include <new>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/controls/IScrollBar.h"
#include "framework/displayobj/layouts/scrolllayout/CScrollLayoutFlinger.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;
using M = CMeasureConstraint;

// Replaces the bits under 0x70 and keeps the rest. A gravity of -1 means none was set and is first
// swapped for 0x800033, because masking -1 itself would leave nearly every bit on. With -1 and
// 0x50 the result is 0x800053.
int WithVerticalGravity(int gravity, int vertical)
{
    const int g = gravity == -1 ? 0x800033 : gravity;
    return (g & ~0x70) | vertical;
}

// The counterpart for the bits under 0x07: -1 with 0x05 gives 0x800035, so the vertical part stays
// as it was.
int WithHorizontalGravity(int gravity, int horizontal)
{
    const int g = gravity == -1 ? 0x800033 : gravity;
    return (g & ~0x07) | horizontal;
}

} // namespace

// The flinger exists only when a device is known and is not a desktop. Every later use of it
// therefore has to check for null.
CScrollLayout::CScrollLayout()
{
    m_bTouchable = true;
    m_bFocusable = true;
    CDevice* device = CDevice::GetInstance();
    if (device && device->GetDeviceType() != IDevice::DEVICE_TYPE_DESKTOP)
        m_upFlinger = std::make_unique<CFlinger>(this);
}

// The listener's callback captures this layout as a raw pointer, and the bar is shared, so it can
// outlive the layout. Leaving the listener attached would let a later bar event call into a
// destroyed object.
CScrollLayout::~CScrollLayout()
{
    if (m_spScrollBar && m_spScrollBarListener)
        m_spScrollBar->RemoveEventListener(m_spScrollBarListener);
}

// A failed allocation yields an empty pointer instead of an exception, which is why CreateWithInit
// tests the result before using it.
std::shared_ptr<CScrollLayout> CScrollLayout::Create()
{
    CScrollLayout* layout = new (std::nothrow) CScrollLayout();
    return std::shared_ptr<CScrollLayout>(layout);
}

std::shared_ptr<IDisplayObject> CScrollLayout::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CScrollLayout> layout = Create();
    if (layout && definition.GetType() == VariantType::MAP)
        layout->SetPropertiesAsVariant(definition);
    return layout;
}

// The layout, the velocity tracker and the flinger must read the same clock, or speeds measured by
// one would not match the times used by another.
void CScrollLayout::SetMotionClock(const std::shared_ptr<IMonotonicClock>& clock)
{
    SetClock(clock);
    m_velocityTracker.SetClock(clock);
    if (m_upFlinger)
        m_upFlinger->SetClock(clock);
}

IDisplayObject* CScrollLayout::Child() const
{
    return m_uChildrenCount > 0 ? m_vecChildren[0].get() : nullptr;
}

// ---- One child ----

void CScrollLayout::AddChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout)
{
    // A second child is dropped silently, whichever of the three add methods is used. To replace
    // the child, the current one has to be removed first.
    if (GetChildrenCount() == 0)
        CFrameLayout::AddChild(child, requestLayout);
}

void CScrollLayout::AddChild(const std::shared_ptr<IDisplayObject>& child, int zOrder, bool requestLayout)
{
    if (GetChildrenCount() == 0)
        CFrameLayout::AddChild(child, zOrder, requestLayout);
}

void CScrollLayout::AddChildAt(const std::shared_ptr<IDisplayObject>& child, int index, bool requestLayout)
{
    if (GetChildrenCount() == 0)
        CFrameLayout::AddChildAt(child, index, requestLayout);
}

// ---- Offset ----

void CScrollLayout::SetFillLayoutViewport(bool fill)
{
    if (fill == m_bFillLayoutViewport)
        return;
    // The flag is read only in OnMeasure, so a change has no effect until the requested layout
    // pass has measured again.
    m_bFillLayoutViewport = fill;
    RequestLayout();
    Invalidate(true);
}

int CScrollLayout::GetScrollRange() const
{
    IDisplayObject* child = Child();
    if (!child)
        return 0;
    return RangeFor(child->GetHeight());
}

// The largest valid offset: content height plus vertical padding, less the layout's height. A
// child of 500 with padding 10 and 10 in a layout of 300 gives 220. Content that fits gives 0, and
// the sum is 64-bit so that a huge child cannot overflow it.
int CScrollLayout::RangeFor(int childHeight) const
{
    // The layout's own height is read as CDisplayObject keeps it (no display object overrides GetHeight): a scroll
    // step asks for it, and an indirect call per step is a fair part of what the step costs.
    const long long range = static_cast<long long>(childHeight) + m_nPaddingTop + m_nPaddingBottom - m_size.height;
    return static_cast<int>(std::clamp<long long>(range, 0, 0x7FFFFFFF));
}

bool CScrollLayout::CanScroll() const
{
    IDisplayObject* child = Child();
    return child &&
           GetHeight() < static_cast<long long>(child->GetHeight()) + m_nPaddingTop + m_nPaddingBottom;
}

// Runs the layout step directly at the size last measured, in local coordinates. The mask strips
// the bits that are not part of the size, so the layout must have been measured before.
void CScrollLayout::Relayout()
{
    OnLayout(false, 0, 0, GetMeasuredWidth() & M::MEASURED_SIZE_MASK, GetMeasuredHeight() & M::MEASURED_SIZE_MASK);
}

// Moves to an absolute offset, clamped to the range: with a range of 220, asking for 500 ends at
// 220. Without a child or a range nothing happens, and asking for the current offset is a no-op.
void CScrollLayout::ScrollTo(int offset)
{
    IDisplayObject* child = Child();
    const int range = child ? RangeFor(child->GetHeight()) : 0;
    if (range < 1)
        return;
    offset = std::clamp(offset, 0, range);
    if (offset == m_nScrollOffsetY)
        return;
    m_nScrollOffsetY = offset;
    // Once laid out, a scroll step only moves the child: laying the frame out again would place everything where
    // it already is. The child's move asks for a frame through this layout, as this layout's own request would; a
    // move that did not (a hidden child, say) still asks here.
    if (m_bChildPlaced && (m_uLayoutFlags & LAYOUT_FLAG_REQUESTED) == 0) {
        // Cleared just before the move so that the test afterwards shows whether the move itself
        // reached Invalidate on this layout.
        m_bInvalidated.store(false, std::memory_order_relaxed);
        child->SetPosY(-m_nScrollOffsetY);
        if (m_spScrollBar)
            UpdateScrollbarState();
        if (!m_bInvalidated.load(std::memory_order_relaxed))
            Invalidate(true);
        return;
    }
    // Taken before the first layout or while a layout request is pending, when the child's size
    // and recorded place cannot be relied on yet.
    Relayout();
    Invalidate(true);
}

void CScrollLayout::Invalidate(bool onlyIfVisible)
{
    m_bInvalidated.store(true, std::memory_order_relaxed);
    CFrameLayout::Invalidate(onlyIfVisible);
}

// Applies a relative movement. A positive delta lowers the offset, so at offset 30 a delta of 10
// scrolls to 20. Returns true when there is no child or when a non-zero delta pushes against an
// end already reached, and false when the step was handed to ScrollTo or there was nothing to
// move.
bool CScrollLayout::TrackMotionScroll(int ignoredFirstDelta, int delta)
{
    (void)ignoredFirstDelta;
    if (!Child())
        return true;
    // One step is kept below a full viewport: with 100 pixels between the paddings, a delta of 250
    // becomes 99.
    const long long extent = static_cast<long long>(GetHeight()) - m_nPaddingTop - m_nPaddingBottom;
    // A viewport of one pixel or less has no room to move in (and no valid clamp range).
    if (extent <= 1)
        delta = 0;
    else
        delta = static_cast<int>(std::clamp<long long>(delta, -(extent - 1), extent - 1));
    const int range = GetScrollRange();
    // At offset 0 only a negative delta can move the content, and at the full range only a
    // positive one. When the range is 0 both ends coincide and no delta scrolls.
    if ((m_nScrollOffsetY == 0 && delta >= 0) || (m_nScrollOffsetY == range && delta <= 0))
        return delta != 0;
    ScrollTo(m_nScrollOffsetY - delta);
    return false;
}

// ---- Scroll bar ----

void CScrollLayout::UpdateScrollbarState()
{
    // Called after each layout and each scroll step, so the bar follows the offset, the sizes and
    // the touch mode.
    if (!Child() || !m_spScrollBar)
        return;
    const int range = GetScrollRange();
    // Only the always mode shows the bar when there is nothing to scroll. The other two need a
    // range above 0, and the scrolling mode also needs a touch mode between scroll and overfling.
    bool show = m_eScrollBarShowMode == SHOW_ALWAYS;
    if (range > 0) {
        if (m_eScrollBarShowMode == SHOW_WHEN_SCROLLABLE)
            show = true;
        else if (m_eScrollBarShowMode == SHOW_WHILE_SCROLLING)
            show = m_eTouchMode >= TOUCH_MODE_SCROLL && m_eTouchMode <= TOUCH_MODE_OVERFLING;
    }
    // The bar gets its numbers only while it is shown and there is a range. A bar shown over
    // content that fits keeps its earlier values.
    if (range > 0 && show) {
        if (auto* bar = static_cast<IScrollBar*>(m_spScrollBar->QueryInterface(DISPLAY_OBJECT_INTERFACE_SCROLL_BAR))) {
            bar->SetMaximumPosition(Child()->GetHeight());
            bar->SetPageValue(GetHeight());
            bar->SetCurrentPosition(m_nScrollOffsetY);
        }
    }
    m_spScrollBar->SetVisible(show);
}

void CScrollLayout::OnScrollBarPositionChanged(IEvent* event)
{
    // The event carries the position as a pointer to an int. ScrollTo stores the offset before it
    // updates the bar, so if the bar reports that same position back, the second call returns at
    // once and no loop forms.
    if (!event || !event->GetUserData())
        return;
    ScrollTo(*static_cast<const int*>(event->GetUserData()));
}

// ---- Definition keys ----

std::shared_ptr<IDisplayObject> CScrollLayout::BuildOwned(const CKtvVariant& definition)
{
    // Yields null when the application object or its creator is missing, so callers must check the
    // result.
    CBoss* boss = CBoss::GetInstance();
    CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    return creator ? creator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
}

void CScrollLayout::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CFrameLayout::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* v = definition.GetFromMap("fillLayoutViewport"); v && v->GetType() == VariantType::BOOL)
        SetFillLayoutViewport(v->AsBool());
    const bool haveCreator = CBoss::GetInstance() && CBoss::GetInstance()->GetDisplayObjectsCreator();
    // Accepts a key only if a creator exists and the value is a non-empty map. Anything else
    // leaves the object built earlier in place.
    const auto map = [&definition, haveCreator](const char* key) -> const CKtvVariant* {
        const CKtvVariant* v = definition.GetFromMap(key);
        return haveCreator && v && v->GetType() == VariantType::MAP && v->GetSize() > 0 ? v : nullptr;
    };
    if (const CKtvVariant* v = map("overscroll_header")) {
        m_spOverscrollHeader = BuildOwned(*v);
        if (m_spOverscrollHeader && m_spOverscrollHeader->GetLayoutParams())
            m_spOverscrollHeader->GetLayoutParams()->m_nGravity =
                WithVerticalGravity(m_spOverscrollHeader->GetLayoutParams()->m_nGravity, 0x30);
    }
    if (const CKtvVariant* v = map("overscroll_footer")) {
        m_spOverscrollFooter = BuildOwned(*v);
        if (m_spOverscrollFooter && m_spOverscrollFooter->GetLayoutParams())
            m_spOverscrollFooter->GetLayoutParams()->m_nGravity =
                WithVerticalGravity(m_spOverscrollFooter->GetLayoutParams()->m_nGravity, 0x50);
    }
    if (const CKtvVariant* v = map("scrollbar")) {
        // The old bar loses its listener before it is replaced, since others may still hold that
        // bar and its callback points at this layout.
        if (m_spScrollBar && m_spScrollBarListener)
            m_spScrollBar->RemoveEventListener(m_spScrollBarListener);
        m_spScrollBarListener.reset();
        m_spScrollBar = BuildOwned(*v);
        if (m_spScrollBar) {
            if (CLayoutParams* params = m_spScrollBar->GetLayoutParams())
                params->m_nGravity = WithHorizontalGravity(params->m_nGravity, 0x05);
            m_spScrollBarListener = CEventListener::Create(
                IScrollBar::EVENT_POSITION_CHANGED, [this](IEvent* event) { OnScrollBarPositionChanged(event); });
            m_spScrollBar->AddEventListener(m_spScrollBarListener);
        }
    }
    if (const CKtvVariant* v = definition.GetFromMap("scrollbarShowMode")) {
        const TKtvString<char>& word = v->GetType() == VariantType::STRING ? v->AsString() : CKtvVariant::ms_strEmpty;
        // Only the two words tested here select their modes, and any other word means showing the
        // bar when there is something to scroll. Without the key the current mode stays.
        m_eScrollBarShowMode = word == "always" ? SHOW_ALWAYS : word == "scrolling" ? SHOW_WHILE_SCROLLING
                                                                                       : SHOW_WHEN_SCROLLABLE;
    }
    // Objects built while the layout is already on a stage missed the earlier SetStage call, so it
    // is repeated to give them their parent and stage. Off stage, the later call does it.
    if (m_pStage && (m_spOverscrollHeader || m_spOverscrollFooter || m_spScrollBar))
        SetStage(m_pStage);
}

// ---- Measure and layout ----

void CScrollLayout::MeasureChildWithMargins(IDisplayObject* child, int parentWidthMeasure, int widthUsed,
                                            int parentHeightMeasure, int heightUsed)
{
    // The child may grow past the viewport because its height is passed as unspecified, and its
    // own height parameter is not consulted. The size sent along is what remains: a parent of 300
    // with padding 10 and 10 and margins 5 and 5 gives 270, and a negative remainder becomes 0.
    if (!child)
        return;
    CLayoutParams* lp = child->GetLayoutParams();
    if (!lp)
        return;
    const long long usedWidth = static_cast<long long>(widthUsed) + m_nPaddingLeft + m_nPaddingRight +
                                lp->m_nMarginLeft + lp->m_nMarginRight;
    const int widthMeasure = ChildSpecFor(parentWidthMeasure, usedWidth, lp->m_nWidth, lp->m_fWidthFraction, GetDesignSize());
    const long long height = static_cast<long long>(parentHeightMeasure & M::SIZE_MASK) - heightUsed - m_nPaddingTop -
                             m_nPaddingBottom - lp->m_nMarginTop - lp->m_nMarginBottom;
    child->Measure(widthMeasure, M::Make(static_cast<int>(std::clamp<long long>(height, 0, M::SIZE_MASK)), M::UNSPECIFIED));
}

void CScrollLayout::MeasureChild(IDisplayObject* child, int parentWidthMeasure, int parentHeightMeasure)
{
    // The same measuring without margins or space already used.
    if (!child)
        return;
    CLayoutParams* lp = child->GetLayoutParams();
    if (!lp)
        return;
    const int widthMeasure = ChildSpecFor(parentWidthMeasure, static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight,
                                       lp->m_nWidth, lp->m_fWidthFraction, GetDesignSize());
    const long long height = static_cast<long long>(parentHeightMeasure & M::SIZE_MASK) - m_nPaddingTop - m_nPaddingBottom;
    child->Measure(widthMeasure, M::Make(static_cast<int>(std::clamp<long long>(height, 0, M::SIZE_MASK)), M::UNSPECIFIED));
}

void CScrollLayout::OnMeasure(int widthMeasure, int heightMeasure)
{
    CFrameLayout::OnMeasure(widthMeasure, heightMeasure);
    const int w = GetMeasuredWidth() & M::MEASURED_SIZE_MASK;
    const int h = GetMeasuredHeight() & M::MEASURED_SIZE_MASK;
    // These are not in the child list, so the frame's measuring does not reach them. The base
    // version is named explicitly because this class's override would leave their height unbounded
    // instead of limiting it to the layout.
    for (const std::shared_ptr<IDisplayObject>& owned : {m_spOverscrollHeader, m_spOverscrollFooter, m_spScrollBar}) {
        if (owned)
            CLayoutBase::MeasureChildWithMargins(owned.get(), M::Make(w, M::AT_MOST), 0, M::Make(h, M::AT_MOST), 0);
    }
    IDisplayObject* child = Child();
    // A child shorter than the viewport is measured a second time at exactly the free height. With
    // a measured height of 400 and padding 10 and 10, a child of 200 without margins becomes 380.
    // A taller child keeps its size, and an unspecified height leaves no viewport to fill.
    if (m_bFillLayoutViewport && (heightMeasure & M::MODE_MASK) != M::UNSPECIFIED && child) {
        CLayoutParams* lp = child->GetLayoutParams();
        const int margins = lp ? lp->m_nMarginTop + lp->m_nMarginBottom : 0;
        const long long available = static_cast<long long>(h) - m_nPaddingTop - m_nPaddingBottom - margins;
        if (lp && (child->GetMeasuredHeight() & M::MEASURED_SIZE_MASK) < available) {
            const long long used =
                static_cast<long long>(m_nPaddingLeft) + m_nPaddingRight + lp->m_nMarginLeft + lp->m_nMarginRight;
            child->Measure(ChildSpecFor(widthMeasure, used, lp->m_nWidth, lp->m_fWidthFraction, GetDesignSize()),
                           ExactSpec(available));
        }
    }
    const TSize<int> design = m_pStage ? GetDesignSize() : TSize<int>();
    // The slop scales with the longer side of the design size: 1920 by 1080 gives 23.4, cut to 23.
    m_nTouchSlop = static_cast<int>(static_cast<float>(std::max(design.width, design.height)) * 0.0122f);
}

void CScrollLayout::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    const int w = right - left;
    const int h = bottom - top;
    if (m_spScrollBar)
        LayoutChildWithGravity(m_spScrollBar.get(), 0, 0, w, h, false);
    // The child goes back to where the frame placed it, so that placing it again is no change and its subtree is
    // not laid out anew on every scroll step.
    if (IDisplayObject* child = Child(); child && m_bChildPlaced)
        child->SetPosY(m_nChildPlacedY);
    CFrameLayout::OnLayout(changed, left, top, right, bottom);
    if (IDisplayObject* child = Child()) {
        // Recorded before the scroll offset is applied, because the next pass has to restore the
        // position the frame chose, not the scrolled one.
        m_nChildPlacedY = child->GetPosY();
        m_bChildPlaced = true;
        if (m_nScrollOffsetY != 0) {
            if (GetHeight() < child->GetHeight())
                m_nScrollOffsetY = std::min(m_nScrollOffsetY, child->GetHeight() - GetHeight());
            else
                m_nScrollOffsetY = 0;
        }
        child->SetPosY(-m_nScrollOffsetY);
    }
    if (m_spOverscrollHeader)
        LayoutChildWithGravity(m_spOverscrollHeader.get(), 0, 0, w, h, false);
    if (m_spOverscrollFooter)
        LayoutChildWithGravity(m_spOverscrollFooter.get(), 0, 0, w, h, false);
    UpdateScrollbarState();
    Invalidate(true);
}

// ---- Drawing, frames, stage ----

void CScrollLayout::Render(CRenderSupport* support, float parentAlpha)
{
    if (!support)
        return;
    const float alpha = parentAlpha * m_fAlpha;
    const int clip = SetupClipRectForRenderPass(support, true);
    // A result of -1 means nothing is to be drawn. A result of 1 means a clip rectangle was
    // pushed, and it has to be popped below.
    if (clip == -1)
        return;
    const bool stencil = support->PushStencilObject(this);
    SortAllChildren();
    for (size_t i = 0; i < m_uChildrenCount; ++i) {
        if (m_vecChildren[i])
            RenderDisplayObject(m_vecChildren[i].get(), support, alpha);
    }
    if (m_spOverscrollHeader && m_nScrollOffsetY > 0)
        RenderDisplayObject(m_spOverscrollHeader.get(), support, alpha);
    if (m_spOverscrollFooter && m_nScrollOffsetY != GetScrollRange())
        RenderDisplayObject(m_spOverscrollFooter.get(), support, alpha);
    if (stencil)
        support->PopStencilObject();
    if (clip == 1)
        support->PopCliRect();
    // Drawn after the stencil and the clip are popped, so the bar lies over the content and is not
    // cut by this layout's clip.
    if (m_spScrollBar)
        RenderDisplayObject(m_spScrollBar.get(), support, alpha);
}

void CScrollLayout::UpdateFrame(long long elapsedMs)
{
    (void)elapsedMs;
    if (m_upFlinger)
        m_upFlinger->UpdateFrame();
}

void CScrollLayout::SetStage(IStage* stage)
{
    CFrameLayout::SetStage(stage);
    if (!stage)
        return;
    for (const std::shared_ptr<IDisplayObject>& owned : {m_spOverscrollHeader, m_spOverscrollFooter, m_spScrollBar}) {
        if (auto* object = dynamic_cast<CDisplayObject*>(owned.get())) {
            object->SetParent(this);
            object->SetStage(stage);
        }
    }
    // Frame calls are needed only to advance the flinger, so a layout without one does not
    // register.
    if (m_upFlinger)
        stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

eAppCursor CScrollLayout::GetCursorType() const
{
    // The hovered child wins over the pressed one. Both are weak references, so a child that has
    // been destroyed falls through to the next choice.
    if (std::shared_ptr<IDisplayObject> hovered = m_wpHoveredChild.lock())
        return hovered->GetCursorType();
    if (std::shared_ptr<IDisplayObject> pressed = m_wpPressedChild.lock())
        return pressed->GetCursorType();
    return CFrameLayout::GetCursorType();
}

void CScrollLayout::GetBounds(IDisplayObject* target, TRect<int>& out)
{
    CQuad::GetBounds(target, out);
    if (!m_spScrollBar || !m_spScrollBar->GetVisible() || !m_spScrollBar->GetTouchable())
        return;
    TRect<int> bar;
    m_spScrollBar->GetBounds(this, bar);
    // The bar's bounds are relative to this layout, hence the shift by the left and top edges:
    // with a left edge of 100, a bar ending at 220 pushes the right edge to at least 320. The
    // bounds can only grow here, and only for a visible, touchable bar.
    out.right = std::max(out.right, out.left + bar.right);
    out.bottom = std::max(out.bottom, out.top + bar.bottom);
}

} // namespace libzarn
