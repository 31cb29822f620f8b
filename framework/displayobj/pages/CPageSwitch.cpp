// The page switch's object, its definition keys, the adapter, programmatic selection, the animation and the
// measure and layout passes (input is in CPageSwitchInput.cpp).
#include "framework/displayobj/pages/CPageSwitch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

constexpr int kDimensionMarginLeft = 3;
constexpr float kTouchSlopShare = 0.0122f;

int SaturateToInt(double value)
{
    // Only NaN differs from itself. It is caught here because converting NaN or an out-of-range
    // double to int is undefined; the rest is clamped and then cut towards zero.
    if (!(value == value))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lo, hi));
}

bool IsNumber(const CKtvVariant* value)
{
    // The range relies on the enum's order and ends with STRING, so numbers may also be given as
    // text.
    return value && value->GetType() >= VariantType::BYTE && value->GetType() <= VariantType::STRING;
}

} // namespace

CPageSwitch::CPageSwitch()
{
    m_bTouchable = true;
    m_fnTransition = CTweenTransitions::GetTransition(CTweenTransitions::EASE_OUT_CUBIC);
}

std::shared_ptr<CPageSwitch> CPageSwitch::Create()
{
    CPageSwitch* pages = new (std::nothrow) CPageSwitch();
    if (!pages)
        return {};
    return std::shared_ptr<CPageSwitch>(pages);
}

std::shared_ptr<IDisplayObject> CPageSwitch::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CPageSwitch> pages = Create();
    if (pages && definition.GetType() == VariantType::MAP)
        pages->SetPropertiesAsVariant(definition);
    return pages;
}

void* CPageSwitch::QueryInterface(eDisplayObjectInterfaces id)
{
    if (id == DISPLAY_OBJECT_INTERFACE_PAGE_SWITCH)
        return static_cast<IPageSwitch*>(this);
    return CFrameLayout::QueryInterface(id);
}

void CPageSwitch::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CFrameLayout::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    if (const CKtvVariant* v = definition.GetFromMap("transition"); v && v->GetType() == VariantType::STRING) {
        // An unknown name keeps the easing there was.
        if (CTweenTransitions::TransitionFunc f = CTweenTransitions::GetTransition(v->AsString()))
            m_fnTransition = f;
    }
    // Negative times are stored as they are; UpdateFrame treats them as 0.
    if (const CKtvVariant* v = definition.GetFromMap("pageChangeTime"); IsNumber(v))
        m_nPageChangeTime = v->AsInt();
    if (const CKtvVariant* v = definition.GetFromMap("pageSwitchRatio"); IsNumber(v)) {
        const float ratio = v->AsFloat();
        // The finite test must come first, since clamp would let NaN through and would turn
        // infinity into a limit instead of the default.
        m_fPageSwitchRatio = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 0.5f) : DEFAULT_PAGE_SWITCH_RATIO;
    }
    if (const CKtvVariant* v = definition.GetFromMap("pageMargin"); IsNumber(v)) {
        // The margin is parsed as the left margin of a throwaway parameter object. Only a pixel
        // margin is final here; one relative to the viewport stays 0 until OnMeasure works it out.
        CLayoutParams params;
        ParseLayoutDimensionValueFromDef(*v, &params, kDimensionMarginLeft);
        m_ePageMarginMode = params.m_nMarginModeLeft;
        m_fPageMarginRatio = std::isfinite(params.m_fMarginValueLeft) ? params.m_fMarginValueLeft : 0.0f;
        m_nPageMargin = m_ePageMarginMode == CLayoutParams::MARGIN_PIXELS ? params.m_nMarginLeft : 0;
    }
}

void CPageSwitch::SetPageSwitchAdapter(const std::shared_ptr<IPageSwitchAdapter>& adapter)
{
    // Setting the same adapter again changes nothing, not even the page count, which is read only
    // when an adapter is newly set.
    if (adapter == m_spPageSwitchAdapter)
        return;
    CStageLockScope lock(m_pStage);
    // The old adapter must get its selected page back while it is still held, because the indices
    // mean nothing to the next one.
    if (m_spPageSwitchAdapter) {
        m_bAnimating = m_bDragging = m_bGestureDecided = m_bPressed = false;
        if (m_spSelectedPage)
            m_spPageSwitchAdapter->DetachPage(m_nSelectedPageIndex, m_spSelectedPage);
        m_spSelectedPage.reset();
        m_spIncomingPage.reset();
        m_nSelectedPageIndex = m_nTargetPageIndex = m_nNeighbourPageIndex = m_nPageIndexToDetach = -1;
        m_nElapsedTime = 0;
        m_nPagesCount = 0;
        m_bReverse = false;
    }
    m_spPageSwitchAdapter = adapter;
    m_nPagesCount = adapter ? std::max(adapter->GetPagesCount(), 0) : 0;
    RequestLayout();
}

void CPageSwitch::FinishAnimationNow()
{
    // Jumps to where the animation would have ended, without reporting a completed change. The
    // adapter is used unchecked, so the caller must have made sure there is one.
    if (!m_bReverse) {
        if (m_spSelectedPage)
            m_spSelectedPage->SetPosX(m_nCurrentPageToX);
        if (m_spIncomingPage)
            m_spIncomingPage->SetPosX(m_nIncomingPageToX);
        if (m_nSelectedPageIndex != m_nTargetPageIndex && m_spIncomingPage) {
            if (m_spSelectedPage)
                m_spPageSwitchAdapter->DetachPage(m_nSelectedPageIndex, m_spSelectedPage);
            m_spSelectedPage = m_spIncomingPage;
            m_nSelectedPageIndex = m_nTargetPageIndex;
        }
    } else {
        // In reverse the current page returns to its start and the page that was coming in goes
        // back to the adapter; an index of -1 means there is none to detach.
        if (m_spSelectedPage)
            m_spSelectedPage->SetPosX(m_nCurrentPageFromX);
        if (m_spIncomingPage && m_nPageIndexToDetach >= 0)
            m_spPageSwitchAdapter->DetachPage(m_nPageIndexToDetach, m_spIncomingPage);
    }
    m_spIncomingPage.reset();
    m_nTargetPageIndex = m_nPageIndexToDetach = -1;
    m_bAnimating = m_bReverse = false;
}

void CPageSwitch::PlaceIncoming(const std::shared_ptr<IDisplayObject>& page, int fromX)
{
    LayoutChildWithGravity(page.get(), 0, 0, GetMeasuredWidth(), GetMeasuredHeight(), false);
    // The start offset is applied last so that the layout cannot override it.
    page->SetPosX(fromX);
}

void CPageSwitch::SetSelectedPageIndex(int index)
{
    // Asking for the selected page is not skipped during an animation. On the way from 1 to 2 the
    // selected index is still 1; a call for 1 first completes the move to 2 and then animates
    // back.
    if (!m_spPageSwitchAdapter || m_nPagesCount <= 0 || (index == m_nSelectedPageIndex && !m_bAnimating))
        return;
    CStageLockScope lock(m_pStage);
    index = std::clamp(index, 0, m_nPagesCount - 1);
    if (m_bAnimating)
        FinishAnimationNow();
    // Tested again because the clamp or the finished animation may have made this the selected
    // page: with 5 pages, index 9 becomes 4.
    if (index == m_nSelectedPageIndex)
        return;
    std::shared_ptr<IDisplayObject> page = m_spPageSwitchAdapter->GetPageContainerInstance(index);
    if (!page)
        return;
    // The first page has nothing to slide against, so it is selected and reported at once, without
    // animation.
    if (m_nSelectedPageIndex < 0) {
        m_spSelectedPage = page;
        m_nSelectedPageIndex = index;
        CompletePageChange(true);
        RequestLayout();
    } else {
        MeasurePageObject(page.get());
        // Going forward, the current page leaves to the left and the new one enters from the
        // right. With a width of 1280, a margin of 20 and the current page at 0, they move from 0
        // to -1300 and from 1300 to 0; going back mirrors this.
        const bool forward = index > m_nSelectedPageIndex;
        if (m_spSelectedPage) {
            m_nCurrentPageFromX = m_spSelectedPage->GetPosX();
            const long long step = static_cast<long long>(m_spSelectedPage->GetMeasuredWidth()) + m_nPageMargin;
            m_nCurrentPageToX = SaturateToInt(static_cast<double>(m_nCurrentPageFromX) + (forward ? -step : step));
        }
        m_nIncomingPageToX = 0;
        m_nIncomingPageFromX =
            forward ? SaturateToInt(static_cast<double>(GetMeasuredWidth()) + m_nPageMargin)
                    : SaturateToInt(-(static_cast<double>(page->GetMeasuredWidth()) + m_nPageMargin));
        PlaceIncoming(page, m_nIncomingPageFromX);
        m_spIncomingPage = page;
        // The selected index stays unchanged until the animation ends and the incoming page takes
        // over.
        m_nTargetPageIndex = m_nNeighbourPageIndex = index;
        m_nElapsedTime = 0;
        m_bAnimating = true;
    }
    Invalidate(true);
}

void CPageSwitch::MeasurePageObject(IDisplayObject* page)
{
    if (page)
        OnMeasure(m_nLastWidthMeasureSpec, m_nLastHeightMeasureSpec);
}

void CPageSwitch::CompletePageChange(bool notify)
{
    // These are forgotten even when nothing is reported, as they may belong to a page that has
    // just left.
    m_wpHoveredObject.reset();
    m_wpPressedObject.reset();
    if (notify)
        NotifyPageChangeCompleted();
}

void CPageSwitch::NotifyPageChangeCompleted()
{
    int index = m_nSelectedPageIndex;
    PostFrameworkMessage(ZRM_PAGE_CHANGE_COMPLETED, CKtvVariant(index));
    DispatchEventWith(EVENT_PAGE_SELECTED, false, &index);
}

void CPageSwitch::UpdateFrame(long long elapsedMs)
{
    if (!m_bAnimating)
        return;
    // A change time of 0 or less completes the change at once.
    const long long total = std::max(m_nPageChangeTime, 0LL);
    // Negative steps count as 0, and the cap makes the last step end exactly: 290 of 300 ms plus
    // 16 gives 300, so t is 1.
    m_nElapsedTime = std::min(m_nElapsedTime + std::max(elapsedMs, 0LL), total);
    const float t = total > 0 ? static_cast<float>(m_nElapsedTime) / static_cast<float>(total) : 1.0f;
    // Without an easing function, or when it gives no finite value, progress is linear.
    double v = m_fnTransition ? m_fnTransition(t) : t;
    if (!std::isfinite(v))
        v = t;
    auto move = [this, v](IDisplayObject* page, int from, int to) {
        if (!page)
            return;
        // Rounded half away from zero, so that leftward moves end exactly where they should.
        const double d = static_cast<double>(to) - from;
        // Reverse runs the same path from its end: from 0 to -300 at v = 0.25, a normal move
        // stands at -75 and a reverse one at -225.
        const double x = m_bReverse ? to - std::round(v * d) : std::round(from + v * d);
        page->SetPosX(SaturateToInt(x));
    };
    move(m_spSelectedPage.get(), m_nCurrentPageFromX, m_nCurrentPageToX);
    move(m_spIncomingPage.get(), m_nIncomingPageFromX, m_nIncomingPageToX);

    if (m_nElapsedTime >= total) {
        bool report = false;
        // Differing indices mean a page change, reported only if the incoming page took over.
        // Equal indices in reverse mean the current page has slid back, which is reported with the
        // index unchanged.
        if (m_nSelectedPageIndex != m_nTargetPageIndex) {
            // A forward change needs the page it brings in; without one the current page stays.
            if (m_spIncomingPage) {
                if (m_spSelectedPage)
                    m_spPageSwitchAdapter->DetachPage(m_nSelectedPageIndex, m_spSelectedPage);
                m_spSelectedPage = m_spIncomingPage;
                m_nSelectedPageIndex = m_nTargetPageIndex;
                report = true;
            }
        } else if (m_bReverse) {
            if (m_spIncomingPage && m_nPageIndexToDetach >= 0)
                m_spPageSwitchAdapter->DetachPage(m_nPageIndexToDetach, m_spIncomingPage);
            report = true;
        }
        m_spIncomingPage.reset();
        m_nTargetPageIndex = m_nPageIndexToDetach = -1;
        // The state is reset before the report, so that a receiver selecting another page does not
        // finish this animation a second time.
        m_bAnimating = m_bReverse = false;
        CompletePageChange(report);
        RequestLayout();
    }
    Invalidate(true);
}

void CPageSwitch::OnMeasure(int widthSpec, int heightSpec)
{
    // A move in progress relies on offsets worked out from the sizes and margin at its start, so
    // these stay fixed until it ends.
    if (Moving())
        return;
    CFrameLayout::OnMeasure(widthSpec, heightSpec);
    // Relative margins follow the design size, not the measured one: a ratio of 0.05 of a width of
    // 1280 gives 64.
    const TSize<int> reference = GetDesignSize();
    if (m_ePageMarginMode == CLayoutParams::MARGIN_VIEWPORT_WIDTH)
        m_nPageMargin = SaturateToInt(static_cast<double>(reference.width) * m_fPageMarginRatio);
    else if (m_ePageMarginMode == CLayoutParams::MARGIN_VIEWPORT_HEIGHT)
        m_nPageMargin = SaturateToInt(static_cast<double>(reference.height) * m_fPageMarginRatio);
    const int largest = std::max(GetMeasuredWidth(), GetMeasuredHeight());
    // The slop follows the larger side: 1920 gives 23 pixels, the fraction being cut off.
    m_nTouchSlop = SaturateToInt(static_cast<float>(largest) * kTouchSlopShare);
}

void CPageSwitch::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    // A layout pass during a move could pull the pages off their animated offsets.
    if (!Moving())
        CFrameLayout::OnLayout(changed, left, top, right, bottom);
}

void CPageSwitch::RequestLayout()
{
    // A request made during a move is dropped, not queued, so UpdateFrame makes its own once the
    // animation state is cleared.
    if (!Moving())
        CFrameLayout::RequestLayout();
}

void CPageSwitch::SetStage(IStage* stage)
{
    // The old stage is noted before the base call, since afterwards m_pStage may already name the
    // new one and the old registration could not be ended.
    IStage* old = m_pStage;
    CFrameLayout::SetStage(stage);
    if (old && old != stage)
        old->UnregisterForUpdateFrameCall(this);
    if (stage)
        stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

} // namespace libzarn
