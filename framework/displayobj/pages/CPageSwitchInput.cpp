// The page switch's pointer input: press, drag start, drag steps with neighbour replacement, release, and the
// forwarding of moves, leaves and the wheel to the descendants under the pointer.
#include <cstdlib>

#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/DisplayObjectPointerKeys.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Yields 0 when the key is missing or its value lies outside the BYTE..STRING range, so a message
// without coordinates counts as one at 0. The range test leans on the order of the type
// enumerators.
int IntOf(const CKtvVariant& message, const TKtvString<char>& key)
{
    CKtvVariant* v = nullptr;
    if (!message.GetExistingValueRaw(key, v) || !v || v->GetType() < VariantType::BYTE ||
        v->GetType() > VariantType::STRING)
        return 0;
    return v->AsInt();
}

// The bound of 1073741823 on either side keeps the difference of two clamped values within int: at
// worst 2147483646. The pointer arithmetic below subtracts such values without widening them
// first.
int Clamp(long long value)
{
    return static_cast<int>(value < -0x3FFFFFFFLL ? -0x3FFFFFFFLL : (value > 0x3FFFFFFFLL ? 0x3FFFFFFFLL : value));
}

} // namespace

// When this is false, presses, moves and the wheel go straight to the frame's own handlers, and a
// release starts no page animation.
bool CPageSwitch::IsActive() const
{
    return m_bEnabled && m_bTouchable && m_bVisible;
}

// Either catches a running animation and turns it into a drag, or notes the start point and offers
// the press to the topmost touchable descendant. A descendant that takes the press gives the final
// answer; the frame sees the press only if there is none.
bool CPageSwitch::OnLClick(const CKtvVariant& message)
{
    if (!IsActive())
        return CFrameLayout::OnLClick(message);
    const int x = Clamp(IntOf(message, XStageKey()));
    const int y = Clamp(IntOf(message, YStageKey()));
    m_bPressed = true;
    CStageLockScope lock(m_pStage);
    if (m_bAnimating) {
        // The press catches the pages where they are; a reverse animation was bringing back its own page.
        m_nNeighbourPageIndex = m_bReverse ? m_nPageIndexToDetach : m_nTargetPageIndex;
        m_bAnimating = false;
        // The caught pages follow the pointer at once, with no slop to overcome, and the current
        // page's from and to positions stay as the animation had them.
        m_bDragging = m_bGestureDecided = true;
        m_bReverse = false;
        m_nLastTouchX = x;
        m_nTargetPageIndex = m_nPageIndexToDetach = -1;
    } else {
        m_nTouchStartX = m_nLastTouchX = x;
        m_nTouchStartY = y;
        IDisplayObject* hit = FindTopTouchableDisplayObject(nullptr, TPoint<int>(x, y), this);
        if (hit && hit != this) {
            if (CDisplayObject* target = AsDisplayObject(hit)) {
                m_wpPressedObject = hit->GetSelfDisplayObjectPtr();
                // Holds the descendant alive through its handler, which runs after the stage lock
                // is released; the member is only a weak reference.
                std::shared_ptr<IDisplayObject> keep = hit->GetSelfDisplayObjectPtr();
                lock.Release();
                return target->OnLClick(message);
            }
        }
    }
    lock.Release();
    return CFrameLayout::OnLClick(message);
}

// Turns a press into a page drag and returns false if there is no page on that side. The caller
// has already checked that an adapter is set.
bool CPageSwitch::StartDrag(const CKtvVariant& message, int x, int y, int dx)
{
    CStageLockScope lock(m_pStage);
    if (!m_spIncomingPage) {
        // Moving left uncovers the next page, moving right the previous one. On page 0 a move to
        // the right gives -1, which fails the range test, so the adapter is never asked for it.
        m_nNeighbourPageIndex = x < m_nTouchStartX ? m_nSelectedPageIndex + 1 : m_nSelectedPageIndex - 1;
        std::shared_ptr<IDisplayObject> page;
        if (m_nNeighbourPageIndex >= 0 && m_nNeighbourPageIndex < m_nPagesCount)
            page = m_spPageSwitchAdapter->GetPageContainerInstance(m_nNeighbourPageIndex);
        if (!page) {
            m_nNeighbourPageIndex = -1;
            // A refused drag settles the gesture, so the adapter is not asked again on every
            // further move of this press.
            m_bGestureDecided = true;
            return false;
        }
        m_spIncomingPage = page;
    }
    MeasurePageObject(m_spIncomingPage.get());
    const bool toRight = x >= m_nTouchStartX;
    if (m_spSelectedPage) {
        m_nCurrentPageFromX = 0;
        const long long step = static_cast<long long>(m_spSelectedPage->GetMeasuredWidth()) + m_nPageMargin;
        m_nCurrentPageToX = Clamp(toRight ? step : -step);
        m_spSelectedPage->SetPosX(dx);
    }
    m_nIncomingPageToX = 0;
    const long long incomingStep = static_cast<long long>(m_spIncomingPage->GetMeasuredWidth()) + m_nPageMargin;
    // The incoming page starts one page and one margin away. With widths of 300, a margin of 10
    // and a current start of 0, that is -310 when moving right and 310 when moving left.
    m_nIncomingPageFromX =
        Clamp(toRight ? m_nCurrentPageFromX - incomingStep
                      : static_cast<long long>(GetMeasuredWidth()) + m_nCurrentPageFromX + m_nPageMargin);
    PlaceIncoming(m_spIncomingPage, m_nIncomingPageFromX);
    m_nLastTouchX = dx > 0 ? m_nTouchStartX + m_nTouchSlop : m_nTouchStartX - m_nTouchSlop;
    m_nTouchStartY = y;
    m_bDragging = true;
    // The descendant under the press must give it up, since the pointer now moves pages. Dropping
    // the reference also keeps the later release from reaching it as a click.
    if (std::shared_ptr<IDisplayObject> pressed = m_wpPressedObject.lock())
        if (CDisplayObject* object = AsDisplayObject(pressed.get()))
            object->OnLClickCancel(message);
    m_wpPressedObject.reset();
    if (std::shared_ptr<IDisplayObject> hovered = m_wpHoveredObject.lock())
        if (CDisplayObject* object = AsDisplayObject(hovered.get()))
            object->OnMouseLeave(message);
    m_wpHoveredObject.reset();
    Invalidate(true);
    return true;
}

// Swaps the neighbour for the one on the other side once the selected page is dragged across its
// start position. With page 2 selected, neighbour 3 becomes 1. Beyond either end the index stays
// out of range and there is no incoming page.
void CPageSwitch::ReplaceNeighbour(int newX)
{
    const bool wasNext = m_nSelectedPageIndex < m_nNeighbourPageIndex;
    // The old page goes back under its own index, so this has to come before the index is changed.
    if (m_spIncomingPage && m_nNeighbourPageIndex >= 0)
        m_spPageSwitchAdapter->DetachPage(m_nNeighbourPageIndex, m_spIncomingPage);
    m_spIncomingPage.reset();
    m_nNeighbourPageIndex = wasNext ? m_nSelectedPageIndex - 1 : m_nSelectedPageIndex + 1;
    if (m_nNeighbourPageIndex < 0 || m_nNeighbourPageIndex >= m_nPagesCount)
        return;
    m_spIncomingPage = m_spPageSwitchAdapter->GetPageContainerInstance(m_nNeighbourPageIndex);
    if (!m_spIncomingPage)
        return;
    MeasurePageObject(m_spIncomingPage.get());
    m_nIncomingPageToX = 0;
    const long long step = static_cast<long long>(m_spIncomingPage->GetMeasuredWidth()) + m_nPageMargin;
    // Placed relative to the selected page's new position, not its start. At newX 5 with width 300
    // and margin 10, a previous page lands at -305.
    m_nIncomingPageFromX =
        Clamp(wasNext ? newX - step : static_cast<long long>(GetMeasuredWidth()) + newX + m_nPageMargin);
    PlaceIncoming(m_spIncomingPage, m_nIncomingPageFromX);
}

// Moves both pages by the distance since the last pointer position, not since the press.
void CPageSwitch::DragStep(int dx)
{
    CStageLockScope lock(m_pStage);
    auto moveIncoming = [this, dx] {
        if (m_spIncomingPage)
            m_spIncomingPage->SetPosX(Clamp(static_cast<long long>(m_spIncomingPage->GetPosX()) + dx));
    };
    if (!m_spSelectedPage) {
        moveIncoming();
        return;
    }
    const int newX = Clamp(static_cast<long long>(m_spSelectedPage->GetPosX()) + dx);
    const long long step = static_cast<long long>(m_spSelectedPage->GetMeasuredWidth()) + m_nPageMargin;
    // The selected page was pulled towards the next page and now passes its start going right, so
    // the previous page is needed. Page 0 has none and is held at its start: at -3, a step of 5
    // leaves it at 0, not 2.
    if (dx > 0 && m_nSelectedPageIndex < m_nNeighbourPageIndex && newX > m_nCurrentPageFromX) {
        m_nCurrentPageToX = Clamp(m_nCurrentPageFromX + step);
        if (m_nSelectedPageIndex == 0) {
            m_spSelectedPage->SetPosX(m_nCurrentPageFromX);
            moveIncoming();
        } else {
            m_spSelectedPage->SetPosX(newX);
            ReplaceNeighbour(newX);
        }
    } else if (dx < 0 && m_nSelectedPageIndex >= m_nNeighbourPageIndex && newX < m_nCurrentPageFromX) {
        m_nCurrentPageToX = Clamp(m_nCurrentPageFromX - step);
        if (m_nSelectedPageIndex == m_nPagesCount - 1) {
            m_spSelectedPage->SetPosX(m_nCurrentPageFromX);
            moveIncoming();
        } else {
            m_spSelectedPage->SetPosX(newX);
            ReplaceNeighbour(newX);
        }
    } else {
        m_spSelectedPage->SetPosX(newX);
        moveIncoming();
    }
}

bool CPageSwitch::ForwardMove(const CKtvVariant& message, int dx, int x, int y)
{
    CStageLockScope lock(m_pStage);
    std::shared_ptr<IDisplayObject> pressed = m_wpPressedObject.lock();
    // A pressed descendant that can itself scroll this way claims the gesture, and no later move
    // of the same press can start a page drag.
    if (!m_bGestureDecided && pressed)
        if (CDisplayObject* object = AsDisplayObject(pressed.get()))
            m_bGestureDecided = object->CanScrollHorizontallyOnTouch(dx);
    std::shared_ptr<IDisplayObject> hovered = m_wpHoveredObject.lock();
    CDisplayObject* hoveredObject = AsDisplayObject(hovered.get());
    // While the button is down and nobody is hovered, every branch below ends in the display object's answer
    // whatever lies under the pointer, so the hit test is skipped.
    const bool pointerMatters = !m_bPressed || hoveredObject || ms_bPlainMoves.load(std::memory_order_relaxed);
    IDisplayObject* hit = pointerMatters ? FindTopTouchableDisplayObject(nullptr, TPoint<int>(x, y), this) : nullptr;
    if (hit == this) {
        if (hovered.get() != this && hoveredObject) {
            if (m_bPressed) {
                hoveredObject->OnMouseMove(message);
            } else {
                hoveredObject->OnMouseLeave(message);
                m_wpHoveredObject.reset();
            }
        }
    } else if (hit && hit == hovered.get()) {
        if (hoveredObject && hoveredObject->OnMouseMove(message))
            return true;
    } else if (m_bPressed) {
        if (hoveredObject && hoveredObject->OnMouseMove(message))
            return true;
    } else {
        bool answer = hoveredObject && hoveredObject->OnLClickCancel(message);
        std::shared_ptr<IDisplayObject> next = hit ? hit->GetSelfDisplayObjectPtr() : nullptr;
        m_wpHoveredObject = next;
        // The call stands first in the expression so that the new object hears of the pointer even
        // when the old one has already answered true.
        if (CDisplayObject* object = AsDisplayObject(next.get()))
            answer = object->OnMouseOver(message) || answer;
        if (answer)
            return true;
    }
    lock.Release();
    return CFrameLayout::OnMouseMove(message);
}

bool CPageSwitch::OnMouseMove(const CKtvVariant& message)
{
    if (!IsActive())
        return CFrameLayout::OnMouseMove(message);
    const int x = Clamp(IntOf(message, XStageKey()));
    if (m_bDragging) {
        // A drag step needs only the stage x.
        const int dx = x - m_nLastTouchX;
        m_nLastTouchX = x;
        DragStep(dx);
        return CFrameLayout::OnMouseMove(message);
    }
    const int y = Clamp(IntOf(message, YStageKey()));
    const int dx = x - m_nLastTouchX;
    const int dy = y - m_nTouchStartY;
    if (m_bPressed && !m_bGestureDecided && m_spPageSwitchAdapter) {
        // Until a drag starts, the last touch x is still the press x, so dx is the whole way
        // moved. With a slop of 8, a move of 20 by 9 starts a drag (10 > 9), while 20 by 12
        // settles the gesture as vertical.
        if (std::abs(dx) > m_nTouchSlop && std::abs(dx) / 2 > std::abs(dy)) {
            if (StartDrag(message, x, y, dx))
                return CFrameLayout::OnMouseMove(message);
        } else if (std::abs(dy) > m_nTouchSlop) {
            m_bGestureDecided = true;
        }
    }
    return ForwardMove(message, dx, x, y);
}

// Decides whether the change goes on or is taken back, and starts the animation partway. Needs a
// selected page, which the caller checks.
void CPageSwitch::Release(int x)
{
    CStageLockScope lock(m_pStage);
    // Adds whatever the pointer moved since the last drag step. Page at -80, last touch 120,
    // release at 110: the displacement is -90.
    const long long disp =
        static_cast<long long>(x) + m_spSelectedPage->GetPosX() - m_nLastTouchX - m_nCurrentPageFromX;
    const long long span = std::llabs(static_cast<long long>(m_nCurrentPageToX) - m_nCurrentPageFromX);
    // Over a zero span nothing has moved: the change is taken back at once.
    float frac = span > 0 ? static_cast<float>(std::llabs(disp)) / static_cast<float>(span) : 0.0f;
    frac = frac > 1.0f ? 1.0f : frac;
    const double total = static_cast<double>(std::max(m_nPageChangeTime, 0LL));
    // A displacement of 90 over a span of 310 gives 0.29, above the default 0.2, so the change
    // goes on from 73 of 250. At 31 it is 0.1 and the return starts at 225. A fraction equal to
    // the ratio, or no incoming page, also means a return.
    if (frac > m_fPageSwitchRatio && m_spIncomingPage) {
        m_nTargetPageIndex = m_nNeighbourPageIndex;
        m_bReverse = false;
        m_nElapsedTime = static_cast<long long>(total * frac + 0.5);
    } else {
        m_nPageIndexToDetach = m_nNeighbourPageIndex;
        m_nTargetPageIndex = m_nSelectedPageIndex;
        m_bReverse = true;
        m_nElapsedTime = static_cast<long long>(total * (1.0 - frac) + 0.5);
    }
    m_nNeighbourPageIndex = -1;
    m_bAnimating = true;
    m_bDragging = false;
}

// The press flags are cleared even when the switch is inactive. If Release has started an
// animation the frame gets the event, otherwise the pressed descendant does and its answer is
// final.
bool CPageSwitch::OnLClickEnd(const CKtvVariant& message)
{
    m_bPressed = m_bGestureDecided = false;
    if (IsActive() && m_bDragging && m_spSelectedPage)
        Release(Clamp(IntOf(message, XStageKey())));
    CStageLockScope lock(m_pStage);
    std::shared_ptr<IDisplayObject> pressed = m_wpPressedObject.lock();
    if (!m_bAnimating && pressed) {
        m_wpPressedObject.reset();
        lock.Release();
        CDisplayObject* object = AsDisplayObject(pressed.get());
        return object && object->OnLClickEnd(message);
    }
    m_bDragging = false;
    Invalidate(true);
    lock.Release();
    return CFrameLayout::OnLClickEnd(message);
}

// Forgets both descendants, so a release that follows goes to the frame. The inner block drops the
// stage lock before the frame's handler runs.
bool CPageSwitch::OnMouseLeave(const CKtvVariant& message)
{
    {
        CStageLockScope lock(m_pStage);
        std::shared_ptr<IDisplayObject> target = m_bDragging ? m_wpPressedObject.lock() : m_wpHoveredObject.lock();
        m_wpPressedObject.reset();
        m_wpHoveredObject.reset();
        if (CDisplayObject* object = AsDisplayObject(target.get()))
            object->OnMouseLeave(message);
    }
    return CFrameLayout::OnMouseLeave(message);
}

// The hovered descendant's answer is final, even if it is false; the frame gets the wheel only
// when nothing is hovered or the switch is inactive.
bool CPageSwitch::OnMouseWheel(const CKtvVariant& message)
{
    if (IsActive())
        if (std::shared_ptr<IDisplayObject> hovered = m_wpHoveredObject.lock())
            if (CDisplayObject* object = AsDisplayObject(hovered.get()))
                return object->OnMouseWheel(message);
    return CFrameLayout::OnMouseWheel(message);
}

bool CPageSwitch::OnMouseOver(const CKtvVariant& message)
{
    return CFrameLayout::OnMouseOver(message);
}

} // namespace libzarn
