// The Game Lab accordion: creation and definition keys, the adapter and the page indices, measure, layout and
// the hit tests. Input is in CGameLabSectionPagesAccordionInput.cpp, page changes in the Animation and Channels
// sources.
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "framework/animation/CTweenTransitions.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/accordion/AccordionMath.h"

namespace ktvpokerlib {

namespace {

using libzarn::IDisplayObject;
using VariantType = CKtvVariant::Type;
namespace am = accordionmath;

// Durations are whole milliseconds of at least 1 (no ratio is 0/0), at most about eleven days.
constexpr long long kMaxDurationMs = 1000000000LL;

// Returns the current value when the definition holds no scalar, so a missing key leaves a
// duration as it was. Scalars are forced into range: 0 or a negative number becomes 1, and
// 5000000000 becomes 1000000000, which still fits an int.
int ReadDuration(const CKtvVariant* value, int current)
{
    if (!dbread::IsScalar(value))
        return current;
    return static_cast<int>(std::clamp<long long>(dbread::Int64(value), 1, kMaxDurationMs));
}

} // namespace

CGameLabSectionPagesAccordion::CGameLabSectionPagesAccordion()
{
    m_bTouchable = true;
}

std::shared_ptr<CGameLabSectionPagesAccordion> CGameLabSectionPagesAccordion::Create()
{
    // The constructor is protected, so std::make_shared cannot reach it. Failed allocation gives
    // an empty pointer instead of an exception, and CreateWithInit tests for that.
    CGameLabSectionPagesAccordion* accordion = new (std::nothrow) CGameLabSectionPagesAccordion();
    if (!accordion)
        return {};
    return std::shared_ptr<CGameLabSectionPagesAccordion>(accordion);
}

std::shared_ptr<IDisplayObject> CGameLabSectionPagesAccordion::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<CGameLabSectionPagesAccordion> accordion = Create();
    if (accordion && definition.GetType() == VariantType::MAP)
        accordion->SetPropertiesAsVariant(definition);
    return accordion;
}

void CGameLabSectionPagesAccordion::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CFrameLayout::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    ReadLayoutKeys(definition);
    ReadAnimationKeys(definition);
}

// Each key is taken on its own: one that is absent or not usable keeps the member's present value,
// so a later definition may change a single setting.
void CGameLabSectionPagesAccordion::ReadLayoutKeys(const CKtvVariant& definition)
{
    if (const CKtvVariant* v = dbread::Find(definition, "currentPageInCenter"); dbread::IsScalar(v))
        m_bCurrentPageInCenter = dbread::Bool(v);
    if (const CKtvVariant* v = dbread::Find(definition, "animatePageChange"); dbread::IsScalar(v))
        m_bAnimatePageChange = dbread::Bool(v);
    if (const CKtvVariant* v = dbread::Find(definition, "bookmarkScaleFactor"); dbread::IsScalar(v)) {
        // A NaN or infinite factor is ignored and a finite one is limited, 5000 becoming 1000. The
        // factor is applied once per step of distance from the current page: at 0.95 the neighbour
        // is drawn at 0.95 and the page after it at 0.9025.
        const double factor = dbread::Double(v);
        if (std::isfinite(factor))
            m_fBookmarkScaleFactor = static_cast<float>(std::clamp(factor, -1000.0, 1000.0));
    }
    if (const CKtvVariant* v = dbread::Find(definition, "bookmarkMargin")) {
        libzarn::CLayoutParams params;
        ParseLayoutDimensionValueFromDef(*v, &params, 3);
        // Unit and fraction are kept beside the pixel value because a viewport margin depends on
        // the stage size, which OnMeasure reads. Until then such a margin stands at 1.
        m_nBookmarkMarginUnit = params.m_nMarginModeLeft;
        m_fBookmarkMarginFraction = params.m_fMarginValueLeft;
        // A percentage has no pixel value here: the margin is the one-pixel least.
        m_nBookmarkMargin = m_nBookmarkMarginUnit == libzarn::CLayoutParams::MARGIN_PIXELS ? params.m_nMarginLeft : 1;
        m_nBookmarkMargin = std::max(m_nBookmarkMargin, 1);
    }
    if (const CKtvVariant* v = dbread::Find(definition, "swipeEnabled"); dbread::IsScalar(v))
        m_bSwipeEnabled = dbread::Bool(v);
}

void CGameLabSectionPagesAccordion::ReadAnimationKeys(const CKtvVariant& definition)
{
    m_nBookmarkTouchDuration =
        ReadDuration(dbread::Find(definition, "durationAnimationPageChangeByBookmarkTouch"), m_nBookmarkTouchDuration);
    ReadAnimationRatioRanges(dbread::Find(definition, "ratioRangesAnimationPageChangeByBookmarkTouch"),
                             m_vecBookmarkTouchRanges);
    m_nIntermediateDuration = ReadDuration(
        dbread::Find(definition, "durationAnimationIntermediatePageChangeByBookmarkTouch"), m_nIntermediateDuration);
    ReadAnimationRatioRanges(dbread::Find(definition, "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch"),
                             m_vecIntermediateRanges);
    if (const CKtvVariant* v = dbread::Find(definition, "animationPageChangeByBookmarkTouchMainRatioDividerValue");
        dbread::IsScalar(v)) {
        // Unlike the durations, an unusable number does not keep the old value but resets the
        // divider to 0.5. Finite values are pulled inwards: 0 becomes 0.01 and 1 becomes 0.99.
        const double divider = dbread::Double(v);
        // Inside (0, 1), so that neither part of the main animation is empty.
        m_fMainRatioDivider = std::isfinite(divider) ? static_cast<float>(std::clamp(divider, 0.01, 0.99)) : 0.5f;
    }
    m_nSwipeDuration = ReadDuration(dbread::Find(definition, "durationAnimationPageChangeBySwipe"), m_nSwipeDuration);
    ReadAnimationRatioRanges(dbread::Find(definition, "ratioRangesAnimationPageChangeBySwipe"), m_vecSwipeRanges);
}

void CGameLabSectionPagesAccordion::ReadAnimationRatioRanges(const CKtvVariant* ranges,
                                                             std::vector<SAnimationRatioRangeRecord>& out)
{
    if (!dbread::IsVector(ranges) || ranges->AsVector().empty())
        return;
    // Cleared before the entries are checked, so a non-empty vector whose entries are all refused
    // leaves the list empty. A refused entry is skipped alone and the others are still read.
    out.clear();
    for (const CKtvVariant::VariantPtr& entry : ranges->AsVector()) {
        if (!entry || !dbread::IsMap(entry.get()))
            continue;
        const CKtvVariant* channel = dbread::Find(*entry, "channel");
        const CKtvVariant* range = dbread::Find(*entry, "range");
        if (!dbread::IsScalar(channel) || channel->GetType() == VariantType::STRING || dbread::Int(channel) < 0 ||
            dbread::VectorSize(range) != 2)
            continue;
        const CKtvVariant* first = dbread::At(*range, 0);
        const CKtvVariant* second = dbread::At(*range, 1);
        // Relies on the order of the variant's type enumeration: whatever lies from BYTE to DOUBLE
        // counts as a number. Strings are thereby refused as range ends, just as they are for the
        // channel.
        auto isNumber = [](const CKtvVariant* value) {
            return value && value->GetType() >= VariantType::BYTE && value->GetType() <= VariantType::DOUBLE;
        };
        if (!isNumber(first) || !isNumber(second))
            continue;
        const double start = dbread::Double(first);
        const double end = dbread::Double(second);
        // Written as a negated conjunction so that NaN, for which each comparison is false, is
        // refused too. [0.2, 0.6] passes; [0.5, 0.5], [0.6, 0.2] and [0.5, 1.2] do not.
        if (!(start >= 0.0 && start < end && end <= 1.0))
            continue;
        SAnimationRatioRangeRecord record;
        record.channel = dbread::Int(channel);
        record.rangeStart = static_cast<float>(start);
        record.rangeEnd = static_cast<float>(end);
        record.rangeLength = record.rangeEnd - record.rangeStart;
        // Two ends that differ as doubles can meet once narrowed to float: 0.5 and 0.500000001
        // give a length of 0. Every stored record therefore has a positive length.
        if (!(record.rangeLength > 0.0f))
            continue;
        if (const CKtvVariant* name = dbread::Find(*entry, "transition"); name && name->GetType() == VariantType::STRING)
            record.transition = libzarn::CTweenTransitions::GetTransition(name->AsString());
        // Without a name, or with one that yields no transition, the record falls back to linear,
        // so no stored record has an empty transition.
        if (!record.transition)
            record.transition = &libzarn::CTweenTransitions::Linear;
        out.push_back(std::move(record));
    }
}

libzarn::TSize<int> CGameLabSectionPagesAccordion::StageSize() const
{
    return GetDesignSize();
}

void CGameLabSectionPagesAccordion::SetStage(libzarn::IStage* stage)
{
    CFrameLayout::SetStage(stage);
    // ArmChange only sets flags, so a change makes progress through frame calls alone; without
    // this registration an armed change would never start.
    if (stage)
        stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

void CGameLabSectionPagesAccordion::RequestLayout()
{
    // Holds from the moment a change is armed, not just once it has started. A layout in between
    // would move children that the animation positions, so the request is only noted.
    if (m_bAnimationActive) {
        m_bLayoutRequestedDuringAnimation = true;
        return;
    }
    CFrameLayout::RequestLayout();
}

std::shared_ptr<IDisplayObject> CGameLabSectionPagesAccordion::GetPageObject(int page) const
{
    return page >= 0 && static_cast<size_t>(page) < m_vecPageObjects.size() ? m_vecPageObjects[page] : nullptr;
}

bool CGameLabSectionPagesAccordion::IsBookmarkAt(int page) const
{
    return page >= 0 && static_cast<size_t>(page) < m_vecBookmarkFlags.size() && m_vecBookmarkFlags[page];
}

void CGameLabSectionPagesAccordion::SetCurrentPageIndex(int index)
{
    if (m_bAnimationActive) {
        // The running change keeps its snapshot; the last index asked for follows once it has finished.
        m_nDeferredCurrentPageIndex = index;
        return;
    }
    // An index given before an adapter with pages is set is dropped, and SetPagesAdapter resets
    // the index to -1. Callers must therefore set the adapter first and the page after it.
    if (!HasPages() || index < 0 || index >= m_nPagesCount || index == m_nCurrentPageIndex)
        return;
    m_nCurrentPageIndex = index;
    RequestLayout();
}

void CGameLabSectionPagesAccordion::DetachAllChildren()
{
    // Hover and press targets are forgotten together with the children, so input is not matched to
    // a child that has left. The objects themselves survive in m_vecPageObjects, which lets
    // OnMeasure detach and re-add them.
    m_wpHoveredChild.reset();
    m_wpPressedChild.reset();
    RemoveChildren(0, -1, false);
}

void CGameLabSectionPagesAccordion::ClearAdapterState()
{
    // Has to come first: completing the change needs the adapter, the page count and the cached
    // objects, all of which are given up further down.
    if (m_bAnimationActive)
        CompleteRunningChange();
    ClearAnimationState();
    m_bDragging = false;
    m_bPressInsideCurrentPage = false;
    m_bSwipeDetectionStopped = false;
    m_nPressedBookmarkIndex = -1;
    m_nCurrentPageIndex = -1;
    m_nNextCurrentPageIndex = -1;
    m_nDeferredCurrentPageIndex = -1;
    // The count is copied and zeroed before the adapter is called, so HasPages() is already false
    // if OnPageDetached calls back into the accordion. The children and the cache are still in
    // place during these calls.
    const int count = m_nPagesCount;
    m_nPagesCount = 0;
    for (int i = 0; i < count && m_spAdapter; ++i)
        m_spAdapter->OnPageDetached(i);
    DetachAllChildren();
    m_vecBookmarkFlags.clear();
    m_vecPageObjects.clear();
}

void CGameLabSectionPagesAccordion::SetPagesAdapter(const std::shared_ptr<IGameLabSectionPagesAccordionAdapter>& adapter)
{
    // The stage's frames step a running change under its lock; the pages and the change go under it too.
    libzarn::CStageLockScope lock(m_pStage);
    // Setting the same adapter again does nothing, not even a new reading of its page count. To
    // pick up a changed count, set an empty adapter first and then this one.
    if (adapter == m_spAdapter)
        return;
    if (m_spAdapter)
        ClearAdapterState();
    m_spAdapter = adapter;
    m_nCurrentPageIndex = -1;
    m_nNextCurrentPageIndex = -1;
    m_nPressedBookmarkIndex = -1;
    m_nPagesCount = 0;
    if (m_spAdapter) {
        m_nPagesCount = std::max(m_spAdapter->GetPagesCount(), 0);
        m_vecBookmarkFlags.assign(static_cast<size_t>(m_nPagesCount), false);
    }
    RequestLayout();
}

void CGameLabSectionPagesAccordion::BrowseToPage(int index, eAccordionAnimationType type)
{
    libzarn::CStageLockScope lock(m_pStage);
    if (m_bAnimationActive || !m_bEnabled || !m_bVisible || !HasPages() || index < 0 || index >= m_nPagesCount)
        return;
    m_nNextCurrentPageIndex = index;
    m_bArmedByBookmarkRelease = false;
    ArmChange(index, type == ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH);
}

// Arms a change without starting it. From here on RequestLayout and SetCurrentPageIndex are
// postponed and BrowseToPage is ignored, while OnMeasure and OnLayout keep working until
// m_bStarted is set.
void CGameLabSectionPagesAccordion::ArmChange(int target, bool bookmarkTouch)
{
    m_nNextCurrentPageIndex = target;
    m_bAnimationActive = true;
    m_bKindBookmarkTouch = bookmarkTouch;
    m_bKindSwipe = !bookmarkTouch;
    m_bStarted = false;
    m_llElapsed = 0;
}

bool CGameLabSectionPagesAccordion::CanScrollHorizontallyOnTouch(int dx) const
{
    if (!m_bPressInsideCurrentPage || m_nPagesCount < 2)
        return false;
    // Moving towards lower x leads to the next page, towards higher x to the previous one; 0
    // counts as lower. With five pages and page 4 current, dx = -3 gives false and dx = 3 gives
    // true.
    return dx <= 0 ? m_nCurrentPageIndex < m_nPagesCount - 1 : m_nCurrentPageIndex > 0;
}

// The cache holds one object per page, in one form. When the current page goes from 2 to 3, the
// next measure fetches page 2 as a bookmark and page 3 as a page, while the others come from the
// cache. An empty result is asked for again next time. Needs an adapter and a page of at least 0.
std::shared_ptr<IDisplayObject> CGameLabSectionPagesAccordion::CachedOrObtained(int page, bool bookmark)
{
    const size_t i = static_cast<size_t>(page);
    if (m_vecPageObjects.size() <= i)
        m_vecPageObjects.resize(i + 1);
    if (m_vecBookmarkFlags.size() <= i)
        m_vecBookmarkFlags.resize(i + 1, false);
    if (m_vecPageObjects[i] && m_vecBookmarkFlags[i] == bookmark)
        return m_vecPageObjects[i];
    std::shared_ptr<IDisplayObject> object =
        bookmark ? m_spAdapter->GetPageBookmarkContainerInstance(page) : m_spAdapter->GetPageContainerInstance(page);
    // A page whose wanted form is missing is left out rather than shown in its other form.
    m_vecPageObjects[i] = object;
    m_vecBookmarkFlags[i] = bookmark;
    return object;
}

void CGameLabSectionPagesAccordion::OnMeasure(int widthSpec, int heightSpec)
{
    if (m_bAnimationActive && m_bStarted) {
        // A running change owns the children; its end lays the accordion out again.
        SetMeasuredDimension(GetMeasuredWidth(), GetMeasuredHeight());
        return;
    }
    m_nLastMeasureWidthSpec = widthSpec;
    m_nLastMeasureHeightSpec = heightSpec;
    if (m_pStage) {
        const libzarn::TSize<int> stage = StageSize();
        if (m_nBookmarkMarginUnit == libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH)
            m_nBookmarkMargin = am::Trunc(static_cast<double>(stage.width) * m_fBookmarkMarginFraction);
        else if (m_nBookmarkMarginUnit == libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT)
            m_nBookmarkMargin = am::Trunc(static_cast<double>(stage.height) * m_fBookmarkMarginFraction);
        m_nBookmarkMargin = std::max(m_nBookmarkMargin, 1);
        // The drag threshold follows the longer stage side: 1024 by 768 gives 12.49, truncated to
        // 12 pixels.
        m_nTouchSlop = am::Trunc(static_cast<double>(std::max(stage.width, stage.height) * 0.0122f));
    }
    m_nMeasuredCurrentPageWidth = 0;
    m_nLargestBookmarkExtent = 0;
    long long before = 0;
    long long after = 0;
    int currentHeight = 0;
    if (HasPages()) {
        // Re-adding children must not request another layout in the middle of this measure. The
        // matching call after the loop has to be reached, so the loop body may skip a page but
        // must not return.
        DisableLayoutRequests(true);
        DetachAllChildren();
        // With no current page this is -1: all pages become bookmarks, page 0 at distance 1, and
        // all of them count as lying after.
        const int c = m_nCurrentPageIndex;
        for (int i = 0; i < m_nPagesCount; ++i) {
            std::shared_ptr<IDisplayObject> object = CachedOrObtained(i, i != c);
            if (!object)
                continue;
            AddChild(object, false);
            // Called on each measure for each page added, with no OnPageDetached in between, so an
            // adapter must accept repeated calls.
            m_spAdapter->OnPageAttached(i, i != c);
            object->SetLocalZOrder(i == c ? 1 : 0);
            MeasureChildWithMargins(object.get(), widthSpec, 0, heightSpec, 0);
            if (i == c) {
                m_nMeasuredCurrentPageWidth = object->GetMeasuredWidth();
                currentHeight = object->GetMeasuredHeight();
                continue;
            }
            // Bookmarks are turned by 90 degrees, so the measured height is what they take up
            // horizontally. Height 40 at factor 0.95 gives 38 at distance 1 and 36 at distance 2.
            const int extent = am::Round(std::pow(static_cast<double>(m_fBookmarkScaleFactor), std::abs(c - i)) *
                                         object->GetMeasuredHeight());
            m_nLargestBookmarkExtent = std::max(m_nLargestBookmarkExtent, extent);
            (i < c ? before : after) += static_cast<long long>(extent) + m_nBookmarkMargin;
        }
        DisableLayoutRequests(false);
    }
    // A centred page needs equal room on both sides, so the wider side counts twice: 80 before and
    // 38 after reserve 160, against 118 when not centred.
    const long long sides = m_bCurrentPageInCenter ? 2 * std::max(before, after) : before + after;
    const int width = am::Sum(static_cast<long long>(m_nMeasuredCurrentPageWidth) + sides);
    SetMeasuredDimension(std::max(width, m_sizeMinimum.width), std::max(currentHeight, m_sizeMinimum.height));
}

// Left edge of the current page when it is not centred. Every bookmark before it is reckoned at
// the largest extent times the factor: page 3, margin 2, extent 40 and factor 0.5 give 6 + 60 =
// 66. Page 0 gives 0.
int CGameLabSectionPagesAccordion::LeftEdgeOf(int page) const
{
    const double bookmarks = static_cast<double>(m_nLargestBookmarkExtent) * page * m_fBookmarkScaleFactor;
    return am::Sum(static_cast<long long>(page) * m_nBookmarkMargin + am::Round(bookmarks));
}

// Walks outwards from the current page, with edge as the outer side of the last bookmark placed.
// From edge 100 leftwards, with margin 2, height 40 and scale 0.5, half is 10, p is 88 and the
// next edge is 78. The direction must be -1 or +1, as it is also the loop's step.
void CGameLabSectionPagesAccordion::LayoutBookmarks(int current, int edge, int centreLine, int direction)
{
    float scale = m_fBookmarkScaleFactor;
    for (int i = current + direction; i >= 0 && i < m_nPagesCount; i += direction, scale *= m_fBookmarkScaleFactor) {
        IDisplayObject* object = GetPageObject(i).get();
        // A missing bookmark takes no room, yet the scale still shrinks past it, so those further
        // out keep the size due to their distance.
        if (!object)
            continue;
        const int w = object->GetMeasuredWidth();
        const int h = object->GetMeasuredHeight();
        object->SetPivot(w / 2, h / 2);
        const int half = am::Round(static_cast<double>(h / 2) * scale);
        const int p = direction < 0 ? am::Sum(static_cast<long long>(edge) - m_nBookmarkMargin - half)
                                    : am::Sum(static_cast<long long>(edge) + half + m_nBookmarkMargin);
        object->SetScale(scale);
        object->SetRotation(-90.0f);
        object->Layout(p, centreLine, am::Sum(static_cast<long long>(p) + w), am::Sum(static_cast<long long>(centreLine) + h));
        edge = am::Sum(static_cast<long long>(p) + direction * half);
    }
}

void CGameLabSectionPagesAccordion::OnLayout(bool, int left, int top, int right, int bottom)
{
    const bool anyObject =
        std::any_of(m_vecPageObjects.begin(), m_vecPageObjects.end(), [](const auto& object) { return object != nullptr; });
    if (HasPages() && anyObject && !(m_bAnimationActive && m_bStarted)) {
        const int c = m_nCurrentPageIndex;
        IDisplayObject* current = GetPageObject(c).get();
        int x = 0;
        int centreLine = 0;
        int w = 0;
        if (current) {
            w = current->GetMeasuredWidth();
            const int h = current->GetMeasuredHeight();
            // Floor rather than truncation keeps the rounding in one direction when the page is
            // wider than the accordion: 101 minus 104, halved, gives -2 and not -1.
            x = m_bCurrentPageInCenter ? static_cast<int>(std::floor((static_cast<double>(right) - left - w) / 2.0))
                                       : LeftEdgeOf(c);
            const int y = static_cast<int>(std::floor((static_cast<double>(bottom) - top - h) / 2.0));
            current->Layout(x, y, am::Sum(static_cast<long long>(x) + w), am::Sum(static_cast<long long>(y) + h));
            centreLine = y + h / 2;
        }
        // Without a current object x, w and the centre line are 0, and both runs start from the
        // accordion's left edge.
        LayoutBookmarks(c, x, centreLine, -1);
        LayoutBookmarks(c, am::Sum(static_cast<long long>(x) + w), centreLine, +1);
    }
    ResetLayoutRequestFlags();
    Invalidate(true);
}

bool CGameLabSectionPagesAccordion::StagePointInObject(IDisplayObject* object, int x, int y)
{
    if (!object)
        return false;
    libzarn::TRect<int> own;
    GetBounds(nullptr, own);
    // Brings the stage point into the accordion's own coordinates, in which the object's bounds
    // are asked for. The comparison below includes all four edges.
    const long long lx = static_cast<long long>(x) - own.left;
    const long long ly = static_cast<long long>(y) - own.top;
    libzarn::TRect<int> r;
    object->GetBounds(this, r);
    return r.left <= lx && lx <= r.right && r.top <= ly && ly <= r.bottom;
}

bool CGameLabSectionPagesAccordion::IsStagePointInsideCurrentPageArea(int x, int y)
{
    return m_nCurrentPageIndex >= 0 && StagePointInObject(GetPageObject(m_nCurrentPageIndex).get(), x, y);
}

bool CGameLabSectionPagesAccordion::IsStagePointInsideBookmarkArea(int index, int x, int y)
{
    return IsBookmarkAt(index) && StagePointInObject(GetPageObject(index).get(), x, y);
}

int CGameLabSectionPagesAccordion::GetBookmarkIndexByStagePoint(int x, int y)
{
    // Where bookmarks overlap or share an edge, the lowest page index wins.
    for (int i = 0; static_cast<size_t>(i) < m_vecBookmarkFlags.size(); ++i)
        if (IsStagePointInsideBookmarkArea(i, x, y))
            return i;
    return -1;
}

void CGameLabSectionPagesAccordion::PostChanged(int page)
{
    PostFrameworkMessage(ZRM_KTVPOKERLIB_GAME_LAB_ACCORDION_CHANGED, CKtvVariant(page));
}

} // namespace ktvpokerlib
