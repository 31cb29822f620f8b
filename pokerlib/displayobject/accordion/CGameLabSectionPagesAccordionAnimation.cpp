// The Game Lab accordion's page changes over time: the frame step, the start of a bookmark-touch or swipe change
// (the snapshot the channels work from), the main ratio with its intermediate steps, the ratio-range rule, and
// the finish with its notices.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "framework/stage/CStageLockScope.h"
#include "pokerlib/displayobject/accordion/AccordionMath.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"

namespace ktvpokerlib {

namespace {

using libzarn::CStageLockScope;
using libzarn::IDisplayObject;
namespace am = accordionmath;

// Bounds the time one frame may add, about 1.07 billion milliseconds. It also caps the elapsed
// time that UpdateFrame casts to int for the bookmark-touch step.
constexpr long long kMaxFrameMs = 1LL << 30;

} // namespace

// The ratio comes from the time gathered before this frame; this frame's own time is added
// afterwards. The frame that calls StartChange therefore runs no channel, and the picture trails
// by one frame: with a duration of 300 and frames of 16, the second frame works at 16/300, about
// 0.053.
void CGameLabSectionPagesAccordion::UpdateFrame(long long elapsedMs)
{
    CFrameLayout::UpdateFrame(elapsedMs);
    if (!m_bAnimationActive || !m_spAdapter)
        return;
    CStageLockScope lock(m_pStage);
    // StartBookmarkTouchChange works out the total touch duration, so the starting frame still
    // reads the earlier value. With no time gathered the ratio is 0 whatever that value is. The
    // floor of 1 prevents a division by zero.
    const long long duration = std::max<long long>(m_bKindBookmarkTouch ? m_nTotalBookmarkTouchDuration : m_nSwipeDuration, 1);
    const long long before = m_llElapsed;
    const float ratio = before >= duration ? 1.0f : static_cast<float>(static_cast<double>(before) / duration);
    // A negative frame time counts as 0, and the sum stops at four times the frame bound, so it
    // cannot overflow.
    m_llElapsed = std::min(before + std::clamp<long long>(elapsedMs, 0, kMaxFrameMs), 4 * kMaxFrameMs);
    // Both finish functions clear the member, while the choice of finish below still needs the
    // kind after the step has run.
    const bool bookmarkTouch = m_bKindBookmarkTouch;
    if (!m_bStarted)
        StartChange();
    else if (bookmarkTouch)
        ProceedAnimationPageChangeByBookmarkTouchByMainRatio(ratio, static_cast<int>(std::min(before, kMaxFrameMs)));
    else
        ProceedAnimationPageChangeBySwipeByMainRatio(ratio);
    FrameRelayout();
    if (ratio >= 1.0f) {
        // The steps above finish at ratio 1; should rounding have left the change running, it ends here.
        if (m_bAnimationActive)
            bookmarkTouch ? FinishBookmarkTouchChange() : FinishSwipeChange();
        // This must follow the finish notice, which reports the old index as current and the new
        // one as next.
        AfterFinishing();
    }
    Invalidate(true);
}

// Serves a layout request noted during the change, for the target page alone. The page is measured
// again with the last specs but laid out at the width and height it had before, so its size holds
// until the change is over. The flag is cleared even when there is no target page.
void CGameLabSectionPagesAccordion::FrameRelayout()
{
    if (!m_bLayoutRequestedDuringAnimation)
        return;
    m_bLayoutRequestedDuringAnimation = false;
    if (!m_spTargetPage)
        return;
    const int w = m_spTargetPage->GetWidth();
    const int h = m_spTargetPage->GetHeight();
    MeasureChildWithMargins(m_spTargetPage.get(), m_nLastMeasureWidthSpec, 0, m_nLastMeasureHeightSpec, 0);
    m_spTargetPage->Layout(m_ptPagePosition.x, m_ptPagePosition.y, am::Sum(static_cast<long long>(m_ptPagePosition.x) + w),
                           am::Sum(static_cast<long long>(m_ptPagePosition.y) + h));
}

// Moves the accordion on to the new page once the finish notice is out. For a change from 2 to 5
// with page 1 deferred, 5 is set and announced first, and 1 is requested after that.
void CGameLabSectionPagesAccordion::AfterFinishing()
{
    SetCurrentPageIndex(m_nNextCurrentPageIndex);
    PostChanged(m_nCurrentPageIndex);
    m_nPressedBookmarkIndex = -1;
    m_nNextCurrentPageIndex = -1;
    m_bLayoutRequestedDuringAnimation = false;
    // The deferred index is copied and cleared before it is applied, so the call below does not
    // find the same request still pending.
    const int deferred = m_nDeferredCurrentPageIndex;
    m_nDeferredCurrentPageIndex = -1;
    if (deferred >= 0)
        SetCurrentPageIndex(deferred);
    // The children are rebuilt from the cache whether or not the index changed.
    RequestLayout();
}

// Drops flags, time and references without removing children, restoring visibility or sending
// notices; the finish functions are the ones that do that work. The next and deferred page indexes
// are left as they are.
void CGameLabSectionPagesAccordion::ClearAnimationState()
{
    m_bAnimationActive = false;
    m_bKindBookmarkTouch = false;
    m_bKindSwipe = false;
    m_bArmedByBookmarkRelease = false;
    m_bStarted = false;
    m_llElapsed = 0;
    m_spTargetPage.reset();
    m_spCurrentPage.reset();
    m_spCurrentBookmark.reset();
    m_spOutgoingPage.reset();
    m_spIncomingPage.reset();
    m_vecIntermediatePages.clear();
    m_vecSwipeRunStartX.clear();
}

// Jumps a started change to its end by running the step at ratio 1, so the channels reach their
// final values and the finish notices go out. A change that has not started has no snapshot to
// work from and is left alone. The current index is not moved here; AfterFinishing does that.
void CGameLabSectionPagesAccordion::CompleteRunningChange()
{
    if (!m_bStarted)
        return;
    // Passing the total duration as elapsed time makes the step complete all outstanding
    // intermediate pages before the closing part.
    if (m_bKindBookmarkTouch)
        ProceedAnimationPageChangeByBookmarkTouchByMainRatio(1.0f, m_nTotalBookmarkTouchDuration);
    else
        ProceedAnimationPageChangeBySwipeByMainRatio(1.0f);
    if (m_bAnimationActive)
        m_bKindBookmarkTouch ? FinishBookmarkTouchChange() : FinishSwipeChange();
}

// The event data points to a local pair of current and next index, so a listener must copy it to
// keep it after the dispatch.
void CGameLabSectionPagesAccordion::DispatchPageChange(const char* type)
{
    std::pair<int32_t, int32_t> pages(m_nCurrentPageIndex, m_nNextCurrentPageIndex);
    DispatchEventWith(type, false, &pages);
}

void CGameLabSectionPagesAccordion::StartChange()
{
    m_bStarted = true;
    // The steps and channels read these copies, so they keep one direction and one pair of pages
    // for the whole change.
    m_nAnimCurrent = m_nCurrentPageIndex;
    m_nAnimTarget = m_nNextCurrentPageIndex;
    if (m_bKindBookmarkTouch)
        StartBookmarkTouchChange();
    else
        StartSwipeChange();
}

// Adds a page or bookmark to the accordion for the change and returns it, or null when the index
// is out of range or the adapter has no object. A page is laid out at m_ptPagePosition with the
// current page's size, so the caller must set both beforehand. A bookmark is only measured here
// and the caller lays it out.
std::shared_ptr<IDisplayObject> CGameLabSectionPagesAccordion::AttachAnimated(int page, bool bookmark, int zOrder)
{
    if (page < 0 || page >= m_nPagesCount)
        return {};
    std::shared_ptr<IDisplayObject> object =
        bookmark ? m_spAdapter->GetPageBookmarkContainerInstance(page) : m_spAdapter->GetPageContainerInstance(page);
    if (!object)
        return {};
    AddChild(object, false);
    m_spAdapter->OnPageAttached(page, bookmark);
    object->SetLocalZOrder(zOrder);
    MeasureChildWithMargins(object.get(), m_nLastMeasureWidthSpec, 0, m_nLastMeasureHeightSpec, 0);
    if (!bookmark) {
        const int w = m_spCurrentPage ? m_spCurrentPage->GetWidth() : object->GetMeasuredWidth();
        const int h = m_spCurrentPage ? m_spCurrentPage->GetHeight() : object->GetMeasuredHeight();
        object->Layout(m_ptPagePosition.x, m_ptPagePosition.y, am::Sum(static_cast<long long>(m_ptPagePosition.x) + w),
                       am::Sum(static_cast<long long>(m_ptPagePosition.y) + h));
    }
    return object;
}

// Past the ends of the accordion there is no object, and the plain factor stands in. A scale
// blended from this value towards the factor then stays constant.
float CGameLabSectionPagesAccordion::ScaleYAt(int page) const
{
    std::shared_ptr<IDisplayObject> object = GetPageObject(page);
    return object ? object->GetScaleY() : m_fBookmarkScaleFactor;
}

// Finds the left edge at which a page of the outgoing width lines up with the neighbour's outer
// side. Going forward the right edges meet: a neighbour spanning 600 to 640 and a page 500 wide
// give 140. Going back the left edges meet, so the width is not needed.
void CGameLabSectionPagesAccordion::TakeStartPosition(IDisplayObject* neighbour, int outgoingWidth)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    libzarn::TRect<int> bounds;
    neighbour->GetBounds(this, bounds);
    m_ptStartPosition = {forward ? am::Sum(static_cast<long long>(bounds.right) - outgoingWidth) : bounds.left,
                         bounds.top};
}

// Records where the neighbour stands and how much horizontal room it takes, which is its height
// times its scale because bookmarks stand rotated: 80 high at 0.5 gives 40. Without a neighbour
// nothing is written, and the start position stays at the page position the start functions set.
void CGameLabSectionPagesAccordion::TakeNeighbour(int page, int outgoingWidth)
{
    std::shared_ptr<IDisplayObject> neighbour = GetPageObject(page);
    if (!neighbour)
        return;
    m_ptNeighbourPosition = {neighbour->GetPosX(), neighbour->GetPosY()};
    m_nNeighbourExtent = am::Trunc(static_cast<double>(neighbour->GetHeight()) * neighbour->GetScaleY());
    TakeStartPosition(neighbour.get(), outgoingWidth);
}

// Takes the snapshot for a change that may pass over several pages. The order matters: page
// position first, then the attached pages that are laid out from it, then the neighbour
// measurements, and the notices last, when the state is complete.
void CGameLabSectionPagesAccordion::StartBookmarkTouchChange()
{
    const int c = m_nAnimCurrent;
    const int t = m_nAnimTarget;
    const int s = t > c ? 1 : -1;
    const int n = std::abs(t - c);
    const bool forward = t > c;
    m_fLastMainRatio = 0.0f;
    m_fLastIntermediateRatio = 0.0f;
    // A bookmark armed by a press gets its remembered scale back before the extents and scales
    // below are read from it.
    if (m_bArmedByBookmarkRelease)
        if (std::shared_ptr<IDisplayObject> bookmark = GetPageObject(t))
            bookmark->SetScale(m_fRememberedBookmarkScale);
    // The object at the current index may itself be a bookmark, or be absent. There is then no
    // outgoing page, and positions and widths fall back to zero.
    m_spCurrentPage = IsBookmarkAt(c) ? nullptr : GetPageObject(c);
    m_ptPagePosition = m_spCurrentPage ? SPoint{m_spCurrentPage->GetPosX(), m_spCurrentPage->GetPosY()} : SPoint{};
    m_ptStartPosition = m_ptPagePosition;
    // Pages in between lengthen the change. Going from 0 to 3 with 300 for the main part and 100
    // for an intermediate page gives 300 + 2 * 100 = 500. The sum is formed in 64 bits and capped
    // before it is narrowed.
    const long long total = n > 1 ? static_cast<long long>(m_nBookmarkTouchDuration) +
                                        static_cast<long long>(n - 1) * m_nIntermediateDuration
                                  : m_nBookmarkTouchDuration;
    m_nTotalBookmarkTouchDuration = static_cast<int>(std::min<long long>(total, 1LL << 30));
    m_vecIntermediatePages.clear();
    // Pages in between start hidden and are shown when they become the outgoing page. A missing
    // page still takes a slot, so slot i - 1 stays matched to page c + s * i.
    for (int i = 1; i < n; ++i) {
        std::shared_ptr<IDisplayObject> page = AttachAnimated(c + s * i, false, 3);
        if (page)
            page->SetVisible(false);
        m_vecIntermediatePages.push_back(page);
    }
    const int currentWidth = m_spCurrentPage ? m_spCurrentPage->GetWidth() : 0;
    m_spTargetPage = AttachAnimated(t, false, 3);
    if (m_spTargetPage) {
        TakeNeighbour(c + s, currentWidth);
        m_fSecondNeighbourScale = ScaleYAt(c + 2 * s);
        m_ptDestination = m_ptPagePosition;
        if (!m_bCurrentPageInCenter)
            m_ptDestination.x = LeftEdgeOf(t);
    }
    // The page being left gets a bookmark of its own, transparent and below the pages, for a later
    // channel to bring in. Turned by 90 degrees about its centre, it takes up its height
    // horizontally, which is why the channels compute its room from the height.
    m_spCurrentBookmark = AttachAnimated(c, true, 0);
    if (m_spCurrentBookmark) {
        m_spCurrentBookmark->SetAlpha(0.0f);
        const int w = m_spCurrentBookmark->GetMeasuredWidth();
        const int h = m_spCurrentBookmark->GetMeasuredHeight();
        m_spCurrentBookmark->SetPivot(w / 2, h / 2);
        m_spCurrentBookmark->SetRotation(-90.0f);
        const int top = m_spCurrentPage ? m_ptPagePosition.y + m_spCurrentPage->GetHeight() / 2 : 0;
        m_spCurrentBookmark->Layout(0, top, w, am::Sum(static_cast<long long>(top) + h));
    }
    // The step index names the page being left in the current step, and -1 means that no
    // intermediate step has been completed.
    m_nStepPageIndex = c;
    m_nLastCompletedIntermediateStep = -1;
    m_spOutgoingPage = m_spCurrentPage;
    m_spIncomingPage = m_vecIntermediatePages.empty() ? m_spTargetPage : m_vecIntermediatePages.front();
    m_spAdapter->OnAnimationStartedPageChangeByBookmarkTouch(c, false, forward);
    m_spAdapter->OnAnimationStartedPageChangeByBookmarkTouch(t, true, forward);
    DispatchPageChange(EVENT_PAGE_CHANGE_STARTED);
}

// Takes the snapshot for a swipe. Pages in between are not attached; their bookmarks travel as one
// block together with the target's bookmark, so the block's start positions and summed extent are
// recorded.
void CGameLabSectionPagesAccordion::StartSwipeChange()
{
    const int c = m_nAnimCurrent;
    const int t = m_nAnimTarget;
    const int s = t > c ? 1 : -1;
    const bool forward = t > c;
    m_fLastMainRatio = 0.0f;
    m_fLastIntermediateRatio = 0.0f;
    m_spCurrentPage = IsBookmarkAt(c) ? nullptr : GetPageObject(c);
    m_ptPagePosition = m_spCurrentPage ? SPoint{m_spCurrentPage->GetPosX(), m_spCurrentPage->GetPosY()} : SPoint{};
    m_ptStartPosition = m_ptPagePosition;
    const int currentWidth = m_spCurrentPage ? m_spCurrentPage->GetWidth() : 0;
    m_vecSwipeRunStartX.clear();
    // Covers the bookmarks after the current page up to and including the target: 2 and 3 for a
    // change from 1 to 3. A missing bookmark stores 0 to keep the positions aligned with the page
    // indexes. Without a current page the list stays empty.
    for (int i = c + s; c >= 0 && i >= 0 && i < m_nPagesCount && i != t + s; i += s) {
        std::shared_ptr<IDisplayObject> bookmark = GetPageObject(i);
        m_vecSwipeRunStartX.push_back(bookmark ? bookmark->GetPosX() : 0);
    }
    m_spTargetPage = AttachAnimated(t, false, 3);
    if (m_spTargetPage) {
        TakeNeighbour(t, currentWidth);
        // TakeNeighbour has already counted the target's bookmark, so the target is excluded here.
        // Three bookmarks taking 50 each give an extent of 150.
        for (int i = c + s; c >= 0 && i != t && i >= 0 && i < m_nPagesCount; i += s)
            if (std::shared_ptr<IDisplayObject> between = GetPageObject(i))
                m_nNeighbourExtent =
                    am::Sum(static_cast<long long>(m_nNeighbourExtent) +
                            am::Trunc(static_cast<double>(between->GetHeight()) * between->GetScaleY()));
        m_fSecondNeighbourScale = ScaleYAt(t + s);
        m_ptDestination = m_ptPagePosition;
        if (!m_bCurrentPageInCenter)
            m_ptDestination.x = LeftEdgeOf(t);
    }
    m_spCurrentBookmark = AttachAnimated(c, true, 0);
    if (m_spCurrentBookmark) {
        m_spCurrentBookmark->SetAlpha(0.0f);
        const int w = m_spCurrentBookmark->GetMeasuredWidth();
        const int h = m_spCurrentBookmark->GetMeasuredHeight();
        m_spCurrentBookmark->SetPivot(w / 2, h / 2);
        m_spCurrentBookmark->SetRotation(-90.0f);
        const int top = m_spCurrentPage ? m_ptPagePosition.y + m_spCurrentPage->GetHeight() / 2 : 0;
        m_spCurrentBookmark->Layout(0, top, w, am::Sum(static_cast<long long>(top) + h));
    }
    m_spAdapter->OnAnimationStartedPageChangeBySwipe(c, false, forward);
    m_spAdapter->OnAnimationStartedPageChangeBySwipe(t, true, forward);
    DispatchPageChange(EVENT_PAGE_CHANGE_STARTED);
}

// Runs the channels whose range contains the ratio, or whose end was passed since the last step.
// With a range from 0.2 to 0.6, ratio 0.4 hands 0.5 to the transition. Channels run in list order,
// so a later one overrides an earlier one that sets the same property.
void CGameLabSectionPagesAccordion::RunRanges(const std::vector<SAnimationRatioRangeRecord>& ranges, float last,
                                              float ratio, bool swipe)
{
    for (const SAnimationRatioRangeRecord& record : ranges) {
        float channelRatio = 0.0f;
        // A long frame can jump over a range completely. Going from 0.1 to 0.9 still gives a range
        // ending at 0.6 one call with 1, so its end position is not missed.
        if (last <= record.rangeEnd && ratio > record.rangeEnd)
            channelRatio = 1.0f;
        else if (record.rangeStart <= ratio && ratio <= record.rangeEnd)
            channelRatio = static_cast<float>(record.transition((ratio - record.rangeStart) / record.rangeLength));
        else
            continue;
        // A range of length zero divides 0 by 0 when the ratio sits exactly on it; the result that
        // is not a number becomes 0.
        if (channelRatio != channelRatio)
            channelRatio = 0.0f;
        if (swipe)
            AnimateChannelByRatioPageChangeBySwipe(record.channel, channelRatio);
        else
            AnimateChannelByRatioPageChangeByBookmarkTouch(record.channel, channelRatio);
    }
}

// Splits the main animation at the divider and fits the intermediate pages in between. With d 300,
// v 0.5 and two pages of 100, the main part runs to 0.5 until 150, the pages take 150 to 350, and
// the main part goes on to 1 at 500.
void CGameLabSectionPagesAccordion::ProceedAnimationPageChangeByBookmarkTouchByMainRatio(float ratio, int elapsed)
{
    const int d = std::max(m_nBookmarkTouchDuration, 1);
    const int total = std::max(m_nTotalBookmarkTouchDuration, d);
    const int step = std::max(m_nIntermediateDuration, 1);
    // Keeping the divider off 0 and 1 leaves a share of the main ratio on both sides of the
    // intermediate pages.
    const float v = std::clamp(m_fMainRatioDivider, 0.01f, 0.99f);
    if (total == d) {
        ProceedAnimationPageChangeByBookmarkTouch(ratio);
        return;
    }
    const double q = static_cast<double>(elapsed) / d;
    if (q < v) {
        ProceedAnimationPageChangeByBookmarkTouch(static_cast<float>(q));
        return;
    }
    // The first step beyond the divider brings the main channels to exactly v before the page pair
    // moves on. The last main ratio then equals v, so this block does not run again for the same
    // change.
    if (m_fLastMainRatio < v) {
        ProceedAnimationPageChangeByBookmarkTouch(v);
        SetupDataForNextIntermediatePageAnimation();
        if (m_spOutgoingPage)
            m_spOutgoingPage->SetVisible(true);
        m_fLastIntermediateRatio = 0.0f;
    }
    const int mainPart = am::Trunc(static_cast<double>(d) * v);
    const int a = std::max(d - mainPart, 1);
    const int b = total - a;
    const int steps = static_cast<int>(m_vecIntermediatePages.size());
    // With the figures above, elapsed 260 gives u 110 and k 1: the first page is completed with
    // ratio 1 and the second runs at 0.1.
    if (elapsed < b) {
        const int u = std::max(elapsed - mainPart, 0);
        const int k = u / step;
        // A late frame may skip whole pages. They are still completed one by one, because
        // completing a page is what hands the outgoing and incoming roles on.
        while (m_nLastCompletedIntermediateStep < std::min(k, steps) - 1) {
            ProceedAnimationIntermediatePageChangeByBookmarkTouch(1.0f);
            m_fLastIntermediateRatio = 0.0f;
        }
        if (m_nLastCompletedIntermediateStep < steps - 1)
            ProceedAnimationIntermediatePageChangeByBookmarkTouch(static_cast<float>(u - k * step) / step);
        return;
    }
    while (m_nLastCompletedIntermediateStep < steps - 1) {
        ProceedAnimationIntermediatePageChangeByBookmarkTouch(1.0f);
        m_fLastIntermediateRatio = 0.0f;
    }
    // At the end the ratio is set to exactly 1, since the finish depends on reaching it. Before
    // that, elapsed 425 in the example gives (425 - 350) / 150 * 0.5 + 0.5 = 0.75.
    const float main = elapsed >= total ? 1.0f
                                        : static_cast<float>((static_cast<double>(elapsed) - b) / a * (1.0 - v) + v);
    ProceedAnimationPageChangeByBookmarkTouch(main);
}

void CGameLabSectionPagesAccordion::ProceedAnimationPageChangeByBookmarkTouch(float ratio)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    RunRanges(m_vecBookmarkTouchRanges, m_fLastMainRatio, ratio, false);
    m_spAdapter->OnAnimationProgressPageChangeByBookmarkTouch(m_nAnimCurrent, false, forward, false, ratio);
    m_spAdapter->OnAnimationProgressPageChangeByBookmarkTouch(m_nAnimTarget, true, forward, false, ratio);
    // Stored after the ranges have run, because they need the previous ratio to notice the ends
    // that were passed.
    m_fLastMainRatio = ratio;
    if (ratio >= 1.0f)
        FinishBookmarkTouchChange();
}

// The running flags and references are cleared before the adapter and listeners are told, so a
// callback finds the change already over.
void CGameLabSectionPagesAccordion::FinishBookmarkTouchChange()
{
    const int c = m_nAnimCurrent;
    const int t = m_nAnimTarget;
    const int s = t > c ? 1 : -1;
    const bool forward = t > c;
    m_bKindBookmarkTouch = false;
    m_bKindSwipe = false;
    m_bAnimationActive = false;
    m_llElapsed = 0;
    m_spTargetPage.reset();
    if (m_spCurrentPage)
        m_spCurrentPage->SetVisible(true);
    m_spCurrentPage.reset();
    m_spCurrentBookmark.reset();
    m_spOutgoingPage.reset();
    m_spIncomingPage.reset();
    // The pages are moved into a local list first, leaving the member empty during the detach
    // calls. They are made visible again because they were hidden for the change and the adapter
    // may hand out the same instances later. A slot without a page is still reported as detached.
    std::vector<std::shared_ptr<IDisplayObject>> intermediate;
    intermediate.swap(m_vecIntermediatePages);
    for (size_t i = 0; i < intermediate.size(); ++i) {
        if (intermediate[i]) {
            RemoveChild(intermediate[i], false);
            intermediate[i]->SetVisible(true);
        }
        m_spAdapter->OnPageDetached(c + s * static_cast<int>(i + 1));
    }
    m_spAdapter->OnAnimationFinishedPageChangeByBookmarkTouch(c, false, forward);
    m_spAdapter->OnAnimationFinishedPageChangeByBookmarkTouch(t, true, forward);
    DispatchPageChange(EVENT_PAGE_CHANGE_FINISHED);
}

// Runs one intermediate page step. On reaching 1 it hides the page just left, moves the pair on
// and shows the new outgoing page. The last ratio is left at 1 then, so the caller must reset it
// to 0 before the next step.
void CGameLabSectionPagesAccordion::ProceedAnimationIntermediatePageChangeByBookmarkTouch(float ratio)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    RunRanges(m_vecIntermediateRanges, m_fLastIntermediateRatio, ratio, false);
    m_spAdapter->OnAnimationProgressPageChangeByBookmarkTouch(m_nStepPageIndex, true, forward, true, ratio);
    m_fLastIntermediateRatio = ratio;
    if (ratio < 1.0f)
        return;
    if (m_spOutgoingPage)
        m_spOutgoingPage->SetVisible(false);
    SetupDataForNextIntermediatePageAnimation();
    if (m_spOutgoingPage)
        m_spOutgoingPage->SetVisible(true);
    ++m_nLastCompletedIntermediateStep;
}

// Makes the incoming page the outgoing one and takes a new snapshot around it. From 0 to 3, the
// first call leaves page 1 outgoing and page 2 incoming, the second 2 and the target, and the
// third the target with nothing incoming.
void CGameLabSectionPagesAccordion::SetupDataForNextIntermediatePageAnimation()
{
    const int c = m_nAnimCurrent;
    const int t = m_nAnimTarget;
    const int s = t > c ? 1 : -1;
    m_nStepPageIndex += s;
    m_spOutgoingPage = m_spIncomingPage;
    if (m_spOutgoingPage)
        m_ptPagePosition = {m_spOutgoingPage->GetPosX(), m_spOutgoingPage->GetPosY()};
    // The distance from the starting page is also the slot of the next page in between, since slot
    // 0 holds the page at distance 1.
    const size_t d = static_cast<size_t>(std::abs(c - m_nStepPageIndex));
    if (d < m_vecIntermediatePages.size())
        m_spIncomingPage = m_vecIntermediatePages[d];
    else if (m_nStepPageIndex + s == t)
        m_spIncomingPage = m_spTargetPage;
    else
        m_spIncomingPage.reset();
    if (!m_spIncomingPage)
        return;
    std::shared_ptr<IDisplayObject> neighbour = GetPageObject(m_nStepPageIndex + s);
    if (neighbour) {
        m_ptNeighbourPosition = {neighbour->GetPosX(), neighbour->GetPosY()};
        m_nNeighbourExtent = am::Trunc(static_cast<double>(neighbour->GetHeight()) * neighbour->GetScaleY());
        TakeStartPosition(neighbour.get(), m_spOutgoingPage ? m_spOutgoingPage->GetWidth() : 0);
    }
    m_fSecondNeighbourScale = ScaleYAt(m_nStepPageIndex + 2 * s);
    m_spAdapter->OnAnimationProgressPageChangeByBookmarkTouch(m_nStepPageIndex, true, t > c, true, 0.0f);
}

// Unlike a bookmark touch, a swipe has no intermediate steps, so one ratio drives the whole change
// however many pages it crosses.
void CGameLabSectionPagesAccordion::ProceedAnimationPageChangeBySwipeByMainRatio(float ratio)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    RunRanges(m_vecSwipeRanges, m_fLastMainRatio, ratio, true);
    m_spAdapter->OnAnimationProgressPageChangeBySwipe(m_nAnimCurrent, false, forward, ratio);
    m_spAdapter->OnAnimationProgressPageChangeBySwipe(m_nAnimTarget, true, forward, ratio);
    m_fLastMainRatio = ratio;
    if (ratio >= 1.0f)
        FinishSwipeChange();
}

void CGameLabSectionPagesAccordion::FinishSwipeChange()
{
    const int c = m_nAnimCurrent;
    const int t = m_nAnimTarget;
    const bool forward = t > c;
    m_bKindBookmarkTouch = false;
    m_bKindSwipe = false;
    m_bAnimationActive = false;
    m_llElapsed = 0;
    m_spTargetPage.reset();
    m_spCurrentPage.reset();
    m_spCurrentBookmark.reset();
    m_spAdapter->OnAnimationFinishedPageChangeBySwipe(c, false, forward);
    m_spAdapter->OnAnimationFinishedPageChangeBySwipe(t, true, forward);
    DispatchPageChange(EVENT_PAGE_CHANGE_FINISHED);
}

} // namespace ktvpokerlib
