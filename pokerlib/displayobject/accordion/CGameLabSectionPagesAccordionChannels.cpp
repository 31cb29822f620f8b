// The Game Lab accordion's animation channels: each moves, scales or fades particular pages and bookmarks of the
// running change as a function of its own ratio, working from the snapshot taken when the change started.
#include <algorithm>
#include <cstdlib>

#include "pokerlib/displayobject/accordion/AccordionMath.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"

namespace ktvpokerlib {

namespace {

using libzarn::IDisplayObject;
namespace am = accordionmath;

// A fade computed from pixel extents; a denominator of nothing fades to nothing.
float FadeFraction(double numerator, double denominator)
{
    // Written as a negated comparison so that a denominator that is not a number also ends here.
    if (!(denominator > 0.0))
        return 0.0f;
    const double value = numerator / denominator;
    return value == value ? static_cast<float>(value) : 0.0f;
}

// Clamping would let a value that is not a number through, so that case is turned into 0 first.
// Fractions outside 0 to 1 are brought into range here, and a null object is ignored.
void SetAlphaSafe(IDisplayObject* object, float alpha)
{
    if (object)
        object->SetAlpha(alpha == alpha ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f);
}

int Width(const std::shared_ptr<IDisplayObject>& object)
{
    return object ? object->GetWidth() : 0;
}

// Scale times height: the horizontal room an upright bookmark takes.
double Room(IDisplayObject* object)
{
    return static_cast<double>(object->GetScaleY()) * object->GetHeight();
}

} // namespace

// While a change runs, the current index still belongs to the page itself, so its bookmark has to
// come from the snapshot. The result may be null.
IDisplayObject* CGameLabSectionPagesAccordion::BookmarkObject(int page) const
{
    if (page == m_nAnimCurrent)
        return m_spCurrentBookmark.get();
    return GetPageObject(page).get();
}

// Half the horizontal room of a bookmark at the given scale, not at the one it has now, since
// callers often place and rescale it together. The height is halved in whole numbers first: 81 at
// 0.5 gives 40 * 0.5 = 20.
int CGameLabSectionPagesAccordion::Half(IDisplayObject* object, float scale) const
{
    return object ? am::Round(static_cast<double>(object->GetMeasuredHeight() / 2) * scale) : 0;
}

// Lines up bookmarks outward from an edge, each smaller than the one before by the scale factor.
// With edge 500, margin 4, height 80, scale 0.5 and factor 0.8, the first is centred at 524 and
// ends at 544, and the second is centred at 564. A negative alpha leaves the fading alone.
void CGameLabSectionPagesAccordion::Reflow(int first, int step, int edge, bool up, float scale, float alpha)
{
    float q = scale;
    for (int page = first; page >= 0 && page < m_nPagesCount; page += step) {
        IDisplayObject* object = BookmarkObject(page);
        // A missing bookmark takes no room and does not shrink the ones after it.
        if (!object)
            continue;
        const int half = Half(object, q);
        const int x = up ? am::Sum(static_cast<long long>(edge) + m_nBookmarkMargin + half)
                         : am::Sum(static_cast<long long>(edge) - m_nBookmarkMargin - half);
        object->SetScale(q);
        object->SetPosX(x);
        if (alpha >= 0.0f)
            SetAlphaSafe(object, alpha);
        edge = am::Sum(static_cast<long long>(x) + (up ? half : -half));
        q *= m_fBookmarkScaleFactor;
    }
}

// Hides a bookmark just inside the page's edge at the start position and records how far it must
// travel to come out. With start 140, half 20 and margin 4 going forward, it sits at 160 with a
// distance of 44.
void CGameLabSectionPagesAccordion::PlaceReentering(IDisplayObject* object, bool forward, int outgoingWidth)
{
    if (!object)
        return;
    const int half = Half(object, m_fBookmarkScaleFactor);
    object->SetScale(m_fBookmarkScaleFactor);
    object->SetPosX(forward ? am::Sum(static_cast<long long>(m_ptStartPosition.x) + half)
                            : am::Sum(static_cast<long long>(m_ptStartPosition.x) + outgoingWidth - half));
    SetAlphaSafe(object, 0.0f);
    m_nReenteringWidth = am::Sum(2LL * half + m_nBookmarkMargin);
}

// Moves the next bookmark by its own extent, either outward while fading or in beneath the
// outgoing page. At the end it also prepares the bookmark that ChannelTouchReentering will slide
// out, so that channel relies on this one having reached 1.
void CGameLabSectionPagesAccordion::ChannelTouchNeighbour(float r, bool slideUnder)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    const int s = forward ? 1 : -1;
    IDisplayObject* neighbour = GetPageObject(m_nStepPageIndex + s).get();
    const int moved = am::Trunc(static_cast<double>(m_nNeighbourExtent) * r);
    const int n = m_ptNeighbourPosition.x;
    const int e = m_nNeighbourExtent;
    if (neighbour && !slideUnder) {
        const int x = am::Sum(forward ? static_cast<long long>(n) + moved : static_cast<long long>(n) - moved);
        neighbour->SetPosX(x);
        const double reach = static_cast<double>(neighbour->GetScaleY()) * (neighbour->GetHeight() / 2);
        // The bookmark disappears once its outer side leaves the room it had at the start. From
        // 600 with extent 40 and a reach of 20, that is beyond x 620, just after r 0.5.
        const bool gone = forward ? x + reach > static_cast<double>(n) + e : x - reach < static_cast<double>(n) - e;
        SetAlphaSafe(neighbour, gone ? 0.0f : 1.0f - r);
    } else if (neighbour) {
        const int x = am::Sum(forward ? static_cast<long long>(n) - moved : static_cast<long long>(n) + moved);
        neighbour->SetPosX(x);
        const double room = Room(neighbour);
        const double half = static_cast<double>(am::Trunc(room * 0.5));
        const double left = x - half;
        const double right = x + half;
        const double pageLeft = m_spOutgoingPage ? m_spOutgoingPage->GetPosX() : 0;
        const double pageRight = pageLeft + Width(m_spOutgoingPage);
        // Opacity follows the share still outside the page. With the page ending at 640, a
        // bookmark of room 40 whose left side is at 630 has 10 covered and gets 1 - 10/40 = 0.75.
        if (forward && right >= pageRight && left < pageRight)
            SetAlphaSafe(neighbour, 1.0f - FadeFraction(pageRight - left, room));
        else if (forward && right < pageRight)
            SetAlphaSafe(neighbour, 0.0f);
        else if (!forward && left <= pageLeft && right > pageLeft)
            SetAlphaSafe(neighbour, 1.0f - FadeFraction(right - pageLeft, room));
        else if (!forward && left > pageLeft)
            SetAlphaSafe(neighbour, 0.0f);
    }
    // On the first step the page being left has its snapshot bookmark to bring in; on later steps
    // the neighbour itself is used.
    if (r >= 1.0f) {
        IDisplayObject* reentering = m_nStepPageIndex == m_nAnimCurrent ? m_spCurrentBookmark.get() : neighbour;
        PlaceReentering(reentering, forward, Width(m_spOutgoingPage));
    }
}

// Bookmarks past the neighbour follow the outgoing page's edge at the start position, while the
// first of them grows from its snapshot scale to the full factor: from 0.3 towards 0.5 it is at
// 0.4 halfway.
void CGameLabSectionPagesAccordion::ChannelTouchBeyondNeighbour(float r)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    const float f = m_fBookmarkScaleFactor;
    const float first = m_fSecondNeighbourScale + r * (f - m_fSecondNeighbourScale);
    const int edge = forward ? am::Sum(static_cast<long long>(m_ptStartPosition.x) + Width(m_spOutgoingPage))
                             : m_ptStartPosition.x;
    Reflow(m_nStepPageIndex + (forward ? 2 : -2), forward ? 1 : -1, edge, forward, first, -1.0f);
}

// Slides the target page from the start position to its destination and keeps the bookmarks ahead
// of it against its edge. From 140 to 40, r 0.25 gives 115. The bookmarks behind are moved just
// for a touch change; in a swipe ChannelSwipeBehind places them.
void CGameLabSectionPagesAccordion::ChannelTarget(float r, bool reflowBehind)
{
    if (!m_spTargetPage)
        return;
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    const int t = m_nAnimTarget;
    const float f = m_fBookmarkScaleFactor;
    const int x = am::Sum(m_ptStartPosition.x - static_cast<long long>(am::Trunc(
                                                    r * (static_cast<double>(m_ptStartPosition.x) - m_ptDestination.x))));
    m_spTargetPage->SetPosX(x);
    const int right = am::Sum(static_cast<long long>(x) + m_spTargetPage->GetWidth());
    Reflow(t + (forward ? 1 : -1), forward ? 1 : -1, forward ? right : x, forward, f, -1.0f);
    if (!reflowBehind)
        return;
    if (forward) {
        IDisplayObject* before = BookmarkObject(t - 1);
        // The bookmarks behind stay put until the page reaches them. One centred at 100 with half
        // 20 and margin 4 is pushed once x falls below 124.
        if (before && x < static_cast<long long>(before->GetPosX()) + Half(before, f) + m_nBookmarkMargin)
            Reflow(t - 1, -1, x, false, f, -1.0f);
    } else {
        IDisplayObject* after = BookmarkObject(t + 1);
        if (after && right > static_cast<long long>(after->GetPosX()) - (Half(after, f) + m_nBookmarkMargin))
            Reflow(t + 1, 1, right, true, f, -1.0f);
    }
}

// Slides the bookmark prepared by PlaceReentering out from beneath the page. With the same figures
// it starts at 140 - 4 - 20 + 44 = 160, exactly where it was hidden, and ends at 116, clear of the
// page by the margin.
void CGameLabSectionPagesAccordion::ChannelTouchReentering(float r)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    const int k = m_nStepPageIndex;
    const float f = m_fBookmarkScaleFactor;
    const int m = m_nBookmarkMargin;
    const int width = Width(m_spOutgoingPage);
    IDisplayObject* bookmark = m_spCurrentBookmark.get();
    IDisplayObject* reentering = k == m_nAnimCurrent ? bookmark : GetPageObject(k).get();
    float scale = f;
    if (reentering) {
        const int h = Half(bookmark ? bookmark : reentering, f);
        const int back = am::Trunc((1.0 - r) * m_nReenteringWidth);
        const long long sx = m_ptStartPosition.x;
        const int x = am::Sum(forward ? sx - m - h + back : sx + width + m + h - back);
        reentering->SetPosX(x);
        const long long overlap = forward ? sx - (static_cast<long long>(x) - h) : (static_cast<long long>(x) + h) - (sx + width);
        if (overlap > 0) {
            const float a = FadeFraction(static_cast<double>(overlap), Room(reentering));
            SetAlphaSafe(reentering, reentering == bookmark ? a : 1.0f);
            // As the bookmark emerges, those behind it shrink from the factor to its square, the
            // size of the next place in the row. With f 0.8 and half of it showing, the scale is
            // 0.72.
            scale = f * ((1.0f - a) * (1.0f - f) + f);
        } else {
            SetAlphaSafe(reentering, reentering == bookmark ? 0.0f : 1.0f);
        }
    }
    const int px = m_ptPagePosition.x;
    if (forward)
        Reflow(k - 1, -1, am::Sum(static_cast<long long>(px) - m), false, scale, -1.0f);
    else
        Reflow(k + 1, 1, am::Sum(static_cast<long long>(px) + width + m), true, scale, 1.0f);
}

// The channel numbers come from the range records and mean something different in the swipe
// function below, so the two tables cannot be exchanged. An unknown number does nothing, and a
// ratio that is not a number counts as 0.
void CGameLabSectionPagesAccordion::AnimateChannelByRatioPageChangeByBookmarkTouch(int channel, float ratio)
{
    const float r = ratio == ratio ? ratio : 0.0f;
    switch (channel) {
    case 0:
        if (m_spIncomingPage)
            m_spIncomingPage->SetPosX(am::Sum(
                m_ptPagePosition.x -
                static_cast<long long>(am::Trunc(r * (static_cast<double>(m_ptPagePosition.x) - m_ptStartPosition.x)))));
        break;
    case 1:
        ChannelTouchNeighbour(r, false);
        break;
    case 2:
        ChannelTouchBeyondNeighbour(r);
        break;
    case 3:
        ChannelTarget(r, true);
        break;
    case 4:
        ChannelTouchReentering(r);
        break;
    // The outgoing page follows the same path as the incoming one in channel 0, from the page
    // position to the start position.
    case 5:
        if (m_spOutgoingPage)
            m_spOutgoingPage->SetPosX(am::Sum(
                m_ptPagePosition.x -
                static_cast<long long>(am::Trunc(r * (static_cast<double>(m_ptPagePosition.x) - m_ptStartPosition.x)))));
        break;
    case 6:
        ChannelTouchNeighbour(r, true);
        break;
    default:
        break;
    }
}

// Shifts the bookmarks from the current page to the target as one block, fading them where the
// target page covers them. On reaching 1, the ones passed over are stacked transparently beneath
// the destination for ChannelSwipeBehind to bring out.
void CGameLabSectionPagesAccordion::ChannelSwipeRun(float r)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    const int s = forward ? 1 : -1;
    const int moved = am::Trunc(static_cast<double>(m_nNeighbourExtent) * r);
    const int shift = forward ? -moved : moved;
    const double gLeft = m_spTargetPage ? m_spTargetPage->GetPosX() : 0;
    const double gRight = gLeft + Width(m_spTargetPage);
    int index = 0;
    // The index advances even when a bookmark is missing, which keeps it in step with the start
    // positions recorded by StartSwipeChange.
    for (int i = m_nAnimCurrent + s; index < static_cast<int>(m_vecSwipeRunStartX.size()); i += s, ++index) {
        IDisplayObject* bookmark = BookmarkObject(i);
        if (!bookmark)
            continue;
        const int x = am::Sum(static_cast<long long>(i == m_nAnimTarget ? m_ptNeighbourPosition.x : m_vecSwipeRunStartX[index]) + shift);
        bookmark->SetPosX(x);
        const double room = Room(bookmark);
        const double left = static_cast<double>(x) - bookmark->GetPivotY();
        const double right = left + room;
        if (forward && right >= gRight && left < gRight)
            SetAlphaSafe(bookmark, 1.0f - FadeFraction(gRight - left, room));
        else if (forward && right < gRight)
            SetAlphaSafe(bookmark, 0.0f);
        else if (!forward && right > gLeft)
            SetAlphaSafe(bookmark, 0.0f);
    }
    if (r < 1.0f)
        return;
    const float f = m_fBookmarkScaleFactor;
    IDisplayObject* current = m_spCurrentBookmark.get();
    const int half = Half(current, f);
    const int step = am::Sum(2LL * half + m_nBookmarkMargin);
    int x = forward ? am::Sum(static_cast<long long>(m_ptDestination.x) + half)
                    : am::Sum(static_cast<long long>(m_ptDestination.x) + Width(m_spCurrentPage) - half);
    // RunRanges can deliver 1 twice, once on the range's end and once after passing it, so the
    // width is summed afresh. From 1 to 3 with half 20 and margin 4, two bookmarks of 44 give 88,
    // centred 20 and 64 past the destination.
    m_nReenteringWidth = 0;
    for (int i = m_nAnimCurrent; i >= 0 && i < m_nPagesCount && i != m_nAnimTarget; i += s) {
        if (IDisplayObject* bookmark = BookmarkObject(i)) {
            bookmark->SetScale(f);
            SetAlphaSafe(bookmark, 0.0f);
            bookmark->SetPosX(x);
        }
        m_nReenteringWidth = am::Sum(static_cast<long long>(m_nReenteringWidth) + step);
        x = am::Sum(static_cast<long long>(x) + (forward ? step : -step));
    }
}

// Brings the stacked bookmarks out on the other side of the page. With destination 40 and the
// figures above, the one nearest the target starts at 40 - 4 - 20 + 88 = 104, its place in the
// stack, and ends at 16.
void CGameLabSectionPagesAccordion::ChannelSwipeBehind(float r)
{
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    const int t = m_nAnimTarget;
    const float f = m_fBookmarkScaleFactor;
    const int m = m_nBookmarkMargin;
    const int h = Half(m_spCurrentBookmark.get(), f);
    const int back = am::Trunc((1.0 - r) * m_nReenteringWidth);
    const long long ex = m_ptDestination.x;
    const long long pageRight = ex + Width(m_spCurrentPage);
    const int step = forward ? -1 : 1;
    int shift = 0;
    for (int i = t + step; i >= 0 && i < m_nPagesCount; i += step) {
        IDisplayObject* bookmark = BookmarkObject(i);
        if (!bookmark)
            continue;
        // The bookmark nearest the target sets the shift, and the others further out move by the
        // same amount, so their spacing holds.
        if (i == t + step) {
            const int x = am::Sum(forward ? ex - m - h + back : pageRight + m + h - back);
            shift = am::Sum(static_cast<long long>(x) - bookmark->GetPosX());
        }
        const int x = am::Sum(static_cast<long long>(bookmark->GetPosX()) + shift);
        bookmark->SetPosX(x);
        // The first bookmark to cross the page's edge fades in by the part showing. Those beyond
        // it are lined up from its outer side at full opacity, and the loop ends because Reflow
        // has placed them all.
        const bool crosses = forward ? static_cast<long long>(x) - h < ex : static_cast<long long>(x) + h > pageRight;
        if (!crosses)
            continue;
        const double overlap = forward ? static_cast<double>(ex) - (x - h) : static_cast<double>(x) + h - pageRight;
        const float a = FadeFraction(overlap, Room(bookmark));
        SetAlphaSafe(bookmark, a);
        Reflow(i + step, step, am::Sum(forward ? static_cast<long long>(x) - h : static_cast<long long>(x) + h),
               !forward, f * ((1.0f - a) * (1.0f - f) + f), 1.0f);
        return;
    }
}

void CGameLabSectionPagesAccordion::AnimateChannelByRatioPageChangeBySwipe(int channel, float ratio)
{
    const float r = ratio == ratio ? ratio : 0.0f;
    const bool forward = m_nAnimTarget > m_nAnimCurrent;
    switch (channel) {
    case 0:
        if (m_spTargetPage)
            m_spTargetPage->SetPosX(am::Sum(
                m_ptPagePosition.x -
                static_cast<long long>(am::Trunc(r * (static_cast<double>(m_ptPagePosition.x) - m_ptStartPosition.x)))));
        break;
    case 1:
        ChannelSwipeRun(r);
        break;
    // The target's own bookmark belongs to the moving block, so the growing row begins one page
    // further on and follows the target page's edge at the start position.
    case 2: {
        const float f = m_fBookmarkScaleFactor;
        const int edge = forward ? am::Sum(static_cast<long long>(m_ptStartPosition.x) + Width(m_spTargetPage))
                                 : m_ptStartPosition.x;
        Reflow(m_nAnimTarget + (forward ? 1 : -1), forward ? 1 : -1, edge, forward,
               m_fSecondNeighbourScale + r * (f - m_fSecondNeighbourScale), -1.0f);
        break;
    }
    case 3:
        ChannelTarget(r, false);
        break;
    case 4:
        ChannelSwipeBehind(r);
        break;
    default:
        break;
    }
}

} // namespace ktvpokerlib
