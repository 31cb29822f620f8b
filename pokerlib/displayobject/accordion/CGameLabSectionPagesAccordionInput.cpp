// The Game Lab accordion's pointer input: bookmark presses, swipes over the current page with their flick,
// hovering and handing input on to the pages' own objects, and the wheel.
#include <cstdlib>

#include "framework/stage/CStageLockScope.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"

namespace ktvpokerlib {

namespace {

using libzarn::CStageLockScope;
using libzarn::IDisplayObject;

// A flick changes the page only when released this soon after the press.
constexpr long long kFlickMs = 700;

int StageX(const CKtvVariant& message)
{
    return dbread::Int(dbread::Find(message, "xstage"));
}

int StageY(const CKtvVariant& message)
{
    return dbread::Int(dbread::Find(message, "ystage"));
}

// Gives null both for an empty pointer and for an object that is not a CDisplayObject, so one test
// covers both before input is handed on. The result is borrowed and does not keep the object
// alive.
libzarn::CDisplayObject* AsObject(const std::shared_ptr<IDisplayObject>& object)
{
    return object ? dynamic_cast<libzarn::CDisplayObject*>(object.get()) : nullptr;
}

} // namespace

// There is room for one remembered scale, so a bookmark pressed earlier must be restored first:
// pressing one at 0.8 stores 0.8 and sets 1.0, and pressing it again without restoring would store
// 1.0. When the index has no object nothing changes, the pressed index included.
void CGameLabSectionPagesAccordion::PressBookmark(int index)
{
    std::shared_ptr<IDisplayObject> bookmark = GetPageObject(index);
    if (!bookmark)
        return;
    m_nPressedBookmarkIndex = index;
    m_fRememberedBookmarkScale = bookmark->GetScaleX();
    bookmark->SetScale(1.0f);
}

// Leaves m_nPressedBookmarkIndex as it is; the callers then set it to -1 or press another
// bookmark.
void CGameLabSectionPagesAccordion::RestorePressedBookmark()
{
    if (std::shared_ptr<IDisplayObject> bookmark = GetPageObject(m_nPressedBookmarkIndex))
        bookmark->SetScale(m_fRememberedBookmarkScale);
}

// Sorts a press by the topmost touchable object: the accordion itself, where the point may lie on
// a bookmark, or a child, which is remembered and given the press. The base class receives the
// press as well in either case. While a change is animated or a drag is on, nothing about the
// press is recorded.
bool CGameLabSectionPagesAccordion::OnLClick(const CKtvVariant& message)
{
    if (IsActive() && HasPages()) {
        CStageLockScope lock(m_pStage);
        // Stays true for a press on a child or on a bookmark; a press on the accordion's bare
        // surface is narrowed to the current page's area below. DetectSwipe starts no swipe while
        // this is false.
        m_bPressInsideCurrentPage = true;
        if (!m_bAnimationActive && !m_bDragging) {
            const int x = StageX(message);
            const int y = StageY(message);
            m_llPressTimeMs = GetClockMilliseconds();
            m_nPressX = m_nLastX = x;
            m_nPressY = y;
            IDisplayObject* hit = FindTopTouchableDisplayObject(nullptr, libzarn::TPoint<int>(x, y), this);
            if (hit == this) {
                const int bookmark = GetBookmarkIndexByStagePoint(x, y);
                if (bookmark >= 0)
                    PressBookmark(bookmark);
                else
                    m_bPressInsideCurrentPage = IsStagePointInsideCurrentPageArea(x, y);
            } else if (hit) {
                std::shared_ptr<IDisplayObject> child = hit->GetSelfDisplayObjectPtr();
                m_wpPressedChild = child;
                if (libzarn::CDisplayObject* object = AsObject(child))
                    object->OnLClick(message);
            }
        }
    }
    return CFrameLayout::OnLClick(message);
}

// Keeps the flick possible while the pointer holds its direction. The step is measured from the
// previous move: in a swipe towards higher x with a slop of 10, going from 150 to 135 cancels the
// flick, while going from 150 to 145 does not. Once cancelled, it stays so until another swipe
// starts. The inner block ends the stage lock before the base class is called.
bool CGameLabSectionPagesAccordion::MoveWhileDragging(const CKtvVariant& message, int x)
{
    {
        CStageLockScope lock(m_pStage);
        const bool towardsLower = x < m_nLastX;
        if (x != m_nLastX && towardsLower != m_bMovingTowardsLowerX && std::llabs(static_cast<long long>(x) - m_nLastX) >= m_nTouchSlop)
            m_bFlickAllowed = false;
        m_nLastX = x;
    }
    return CFrameLayout::OnMouseMove(message);
}

// Until a drag starts, m_nLastX still holds the press position, so dx is the whole distance since
// the press. With a slop of 10, dx 15 and dy 3 start a swipe because 3 is below 15 / 2 = 7; dx 15
// and dy 8 decide nothing yet; dx 15 and dy 12 stop the detection until the release.
void CGameLabSectionPagesAccordion::DetectSwipe(const CKtvVariant& message, int x, int y)
{
    const long long dx = static_cast<long long>(x) - m_nLastX;
    const long long dy = static_cast<long long>(y) - m_nPressY;
    if (!m_bPressInsideCurrentPage || m_bSwipeDetectionStopped || !m_bSwipeEnabled || m_nPagesCount < 2)
        return;
    if (!IsStagePointInsideCurrentPageArea(x, y)) {
        m_bSwipeDetectionStopped = true;
    } else if (std::llabs(dx) > m_nTouchSlop && std::llabs(dy) < std::llabs(dx) / 2) {
        CStageLockScope lock(m_pStage);
        // The drag begins at the edge of the slop, not at the pointer: a press at 100 moved to 115
        // with a slop of 10 gives 110, and the next step is measured from there.
        m_nLastX = dx > 0 ? m_nPressX + m_nTouchSlop : m_nPressX - m_nTouchSlop;
        m_nPressY = y;
        m_bDragging = true;
        m_bFlickAllowed = true;
        m_bMovingTowardsLowerX = x < m_nPressX;
        // The child was given the press in OnLClick. Now that the gesture belongs to the accordion
        // it is told to cancel, and forgetting it keeps OnLClickEnd from sending it a release too.
        if (libzarn::CDisplayObject* pressed = AsObject(m_wpPressedChild.lock()))
            pressed->OnLClickCancel(message);
        m_wpPressedChild.reset();
    } else if (std::llabs(dy) > m_nTouchSlop) {
        m_bSwipeDetectionStopped = true;
    }
}

// Returns true only when the child under the pointer handled the event, which keeps OnMouseMove
// from passing it to the base class. On entering another child, the old one gets its leave before
// the new one gets OnMouseOver.
bool CGameLabSectionPagesAccordion::Hover(const CKtvVariant& message, int x, int y)
{
    IDisplayObject* hit = FindTopTouchableDisplayObject(nullptr, libzarn::TPoint<int>(x, y), this);
    std::shared_ptr<IDisplayObject> hovered = m_wpHoveredChild.lock();
    if (hit == this) {
        if (libzarn::CDisplayObject* old = AsObject(hovered)) {
            old->OnMouseLeave(message);
            SetCursorType(libzarn::APP_CURSOR_ARROW);
        }
        m_wpHoveredChild.reset();
        if (!m_bPressInsideCurrentPage)
            SetCursorType(GetBookmarkIndexByStagePoint(x, y) >= 0 ? libzarn::APP_CURSOR_HAND : libzarn::APP_CURSOR_ARROW);
        return false;
    }
    if (!hit)
        return false;
    std::shared_ptr<IDisplayObject> child = hit->GetSelfDisplayObjectPtr();
    libzarn::CDisplayObject* object = AsObject(child);
    bool handled = false;
    if (child != hovered) {
        if (libzarn::CDisplayObject* old = AsObject(hovered))
            old->OnMouseLeave(message);
        m_wpHoveredChild = child;
        handled = object && object->OnMouseOver(message);
    } else {
        handled = object && object->OnMouseMove(message);
    }
    child->SetCursorType(GetCursorType());
    return handled;
}

// The order of the checks is a priority: a running drag takes the move first, then a pressed
// bookmark, then swipe detection, and hovering comes last.
bool CGameLabSectionPagesAccordion::OnMouseMove(const CKtvVariant& message)
{
    if (!IsActive() || !HasPages() || m_bAnimationActive)
        return CFrameLayout::OnMouseMove(message);
    const int x = StageX(message);
    const int y = StageY(message);
    if (m_bDragging)
        return MoveWhileDragging(message, x);
    if (m_nPressedBookmarkIndex >= 0) {
        const int over = GetBookmarkIndexByStagePoint(x, y);
        if (over < 0) {
            RestorePressedBookmark();
            m_nPressedBookmarkIndex = -1;
            // Sliding off the bookmarks drops the press for good; with this flag cleared, the same
            // press cannot turn into a swipe later.
            m_bPressInsideCurrentPage = false;
            SetCursorType(libzarn::APP_CURSOR_ARROW);
        } else if (over != m_nPressedBookmarkIndex) {
            RestorePressedBookmark();
            PressBookmark(over);
        }
        return CFrameLayout::OnMouseMove(message);
    }
    DetectSwipe(message, x, y);
    if (m_bDragging)
        return CFrameLayout::OnMouseMove(message);
    {
        CStageLockScope lock(m_pStage);
        const long long dx = static_cast<long long>(x) - m_nLastX;
        std::shared_ptr<IDisplayObject> pressed = m_wpPressedChild.lock();
        libzarn::CDisplayObject* object = AsObject(pressed);
        // A pressed child that can scroll by dx keeps the gesture, and swipe detection stops until
        // the release. DetectSwipe has already run, so a move that qualifies as a swipe wins over
        // the child. The clamp makes the 64-bit difference fit the int parameter.
        if (!m_bSwipeDetectionStopped && object &&
            object->CanScrollHorizontallyOnTouch(static_cast<int>(std::clamp<long long>(dx, -0x3FFFFFFF, 0x3FFFFFFF))))
            m_bSwipeDetectionStopped = true;
    }
    if (Hover(message, x, y))
        return true;
    return CFrameLayout::OnMouseMove(message);
}

bool CGameLabSectionPagesAccordion::OnLClickEnd(const CKtvVariant& message)
{
    m_bPressInsideCurrentPage = false;
    m_bSwipeDetectionStopped = false;
    CStageLockScope lock(m_pStage);
    if (IsActive() && m_bDragging) {
        // A press at 1000 ms released at 1699 ms can flick, one released at 1700 ms cannot.
        // Movement towards lower x leads to the next page: from page 2 the target is 3, or 1 in
        // the other direction. A target outside the pages arms nothing.
        if (m_bFlickAllowed && GetClockMilliseconds() - m_llPressTimeMs < kFlickMs && !m_bAnimationActive) {
            const int target = m_bMovingTowardsLowerX ? m_nCurrentPageIndex + 1 : m_nCurrentPageIndex - 1;
            if (target >= 0 && target < m_nPagesCount) {
                m_bArmedByBookmarkRelease = false;
                ArmChange(target, false);
            }
        }
        m_bFlickAllowed = false;
        m_bDragging = false;
    }
    if (!m_bAnimationActive) {
        // The child that took the press also gets the release and decides the result; the base
        // class is not called on this path. The lock is let go before the child runs.
        if (std::shared_ptr<IDisplayObject> pressed = m_wpPressedChild.lock()) {
            m_wpPressedChild.reset();
            libzarn::CDisplayObject* object = AsObject(pressed);
            lock.Release();
            return object ? object->OnLClickEnd(message) : false;
        }
        if (m_nPressedBookmarkIndex >= 0) {
            const int pressed = m_nPressedBookmarkIndex;
            if (IsStagePointInsideBookmarkArea(pressed, StageX(message), StageY(message))) {
                if (m_bAnimatePageChange) {
                    m_bArmedByBookmarkRelease = true;
                    ArmChange(pressed, true);
                } else {
                    // SetCurrentPageIndex sends no message itself, so the user's choice is
                    // announced here.
                    SetCurrentPageIndex(pressed);
                    PostChanged(m_nCurrentPageIndex);
                }
            } else {
                RestorePressedBookmark();
            }
        }
    }
    m_bDragging = false;
    m_nPressedBookmarkIndex = -1;
    Invalidate(true);
    lock.Release();
    return CFrameLayout::OnLClickEnd(message);
}

// m_bDragging is not touched, so a drag outlives the pointer's leaving. The base call goes to
// CLayoutBase, not to CFrameLayout as in the press and move handlers.
bool CGameLabSectionPagesAccordion::OnMouseLeave(const CKtvVariant& message)
{
    {
        CStageLockScope lock(m_pStage);
        if (m_bDragging) {
            std::shared_ptr<IDisplayObject> pressed = m_wpPressedChild.lock();
            m_wpPressedChild.reset();
            if (libzarn::CDisplayObject* object = AsObject(pressed))
                object->OnMouseLeave(message);
            m_wpHoveredChild.reset();
        } else {
            std::shared_ptr<IDisplayObject> hovered = m_wpHoveredChild.lock();
            m_wpHoveredChild.reset();
            if (libzarn::CDisplayObject* object = AsObject(hovered))
                object->OnMouseLeave(message);
            m_wpPressedChild.reset();
        }
    }
    CLayoutBase::OnMouseLeave(message);
    return true;
}

bool CGameLabSectionPagesAccordion::OnMouseOver(const CKtvVariant& message)
{
    return CLayoutBase::OnMouseOver(message);
}

bool CGameLabSectionPagesAccordion::OnMouseWheel(const CKtvVariant& message)
{
    if (IsActive() && HasPages() && !m_bAnimationActive) {
        CStageLockScope lock(m_pStage);
        // A hovered child takes the wheel for itself, and the page then stays as it is.
        if (std::shared_ptr<IDisplayObject> hovered = m_wpHoveredChild.lock()) {
            libzarn::CDisplayObject* object = AsObject(hovered);
            lock.Release();
            return object ? object->OnMouseWheel(message) : false;
        }
        const double deltaX = dbread::Double(dbread::Find(message, "deltaX"));
        const double d = deltaX != 0.0 ? -deltaX : dbread::Double(dbread::Find(message, "delta"));
        const int before = m_nCurrentPageIndex;
        // From page 3, a delta of 120 leads to page 2 and a deltaX of 120, negated above, to page
        // 4; NaN counts as a step back. At either end the index is ignored by SetCurrentPageIndex,
        // hence the comparison before posting.
        SetCurrentPageIndex(d >= 0.0 || d != d ? before - 1 : before + 1);
        if (m_nCurrentPageIndex != before)
            PostChanged(m_nCurrentPageIndex);
    }
    return CFrameLayout::OnMouseWheel(message);
}

} // namespace ktvpokerlib
