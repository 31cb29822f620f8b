// The scroll layout's input: presses, moves and releases routed to the descendant under the pointer, the decision
// when a drag becomes a scroll, the wheel and the navigation keys.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/layouts/scrolllayout/CScrollLayoutFlinger.h"
#include "framework/stage/CStageLockScope.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

// a - b within the int range (pointer positions come from outside).
int Diff(int a, int b)
{
    // The subtraction runs in 64 bits because two ints can lie further apart than an int reaches:
    // 2147483647 - (-1) is 2147483648, which comes back as 1073741823. Results stay well inside
    // the int range, so callers can negate them or take std::abs without overflow.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) - b, -0x3FFFFFFF, 0x3FFFFFFF));
}

CDisplayObject* AsObject(IDisplayObject* object)
{
    return dynamic_cast<CDisplayObject*>(object);
}

// A null pointer or an object of another type gives null, so callers can pass the lock() of an
// expired weak pointer and test only the result.
CDisplayObject* AsObject(const std::shared_ptr<IDisplayObject>& object)
{
    return dynamic_cast<CDisplayObject*>(object.get());
}

// A missing coordinate reads as 0, so a message without a position counts as one at the stage
// origin.
TPoint<int> StagePoint(const CKtvVariant& message)
{
    const CKtvVariant* x = message.GetFromMap("xstage");
    const CKtvVariant* y = message.GetFromMap("ystage");
    return TPoint<int>(x ? x->AsInt() : 0, y ? y->AsInt() : 0);
}

bool Flag(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* v = message.GetFromMap(key);
    return v && v->AsBool();
}

} // namespace

// Presses, moves and releases ask this first and go only to the base class when it fails. Cancel,
// enter, leave, wheel and keys do not ask, so a layout disabled in the middle of a press can still
// clear its press state.
bool CScrollLayout::IsInteractive() const
{
    return m_bEnabled && m_bTouchable && m_bVisible;
}

bool CScrollLayout::IsOverScrollBar(const TPoint<int>& stagePoint)
{
    if (!m_spScrollBar || !m_spScrollBar->GetVisible() || !m_spScrollBar->GetEnabled() ||
        !m_spScrollBar->GetTouchable())
        return false;
    TRect<int> own;
    CQuad::GetBounds(nullptr, own);
    TRect<int> bar;
    m_spScrollBar->GetBounds(this, bar);
    // The bar's bounds are relative to this layout while the pointer is in stage coordinates, so
    // the layout's own corner is taken off first. With the layout at x = 100 and the bar spanning
    // 180 to 190, a pointer at 285 becomes 185 and hits. Both edges count as inside.
    const int x = stagePoint.x - own.left;
    const int y = stagePoint.y - own.top;
    return x >= bar.left && x <= bar.right && y >= bar.top && y <= bar.bottom;
}

// The answer may be this layout itself, when the pointer is over none of its touchable
// descendants, so callers compare it with this before routing a message. Without a stage it is
// null.
IDisplayObject* CScrollLayout::DescendantAt(const TPoint<int>& stagePoint)
{
    if (!m_pStage)
        return nullptr;
    IDisplayObject* space = dynamic_cast<IDisplayObject*>(m_pStage.get());
    return FindTopTouchableDisplayObject(space, stagePoint, this);
}

// Measured in pixels per second, as MIN_FLING_VELOCITY is, and positive when the pointer moves
// down. The scroll offset grows the other way, which is why callers negate the value before
// starting a fling.
int CScrollLayout::CurrentVelocity()
{
    m_velocityTracker.ComputeCurrentVelocity(0, 1000, 8000.0f);
    return static_cast<int>(m_velocityTracker.GetYVelocity(0));
}

void CScrollLayout::EndFlingIfAny()
{
    if (m_upFlinger)
        m_upFlinger->EndFling();
}

bool CScrollLayout::OnLClick(const CKtvVariant& message)
{
    if (!IsInteractive())
        return CFrameLayout::OnLClick(message);
    CStageLockScope hold(m_pStage);
    const TPoint<int> point = StagePoint(message);
    if (IsOverScrollBar(point)) {
        EndFlingIfAny();
        // Set after the fling has ended, because ending it puts the mode back to rest.
        m_eTouchMode = TOUCH_MODE_SCROLLBAR_DRAG;
        if (CDisplayObject* hovered = AsObject(m_wpHoveredChild.lock()))
            hovered->OnMouseLeave(message);
        hold.Release();
        CDisplayObject* bar = AsObject(m_spScrollBar);
        return bar ? bar->OnLClick(message) : true;
    }
    // A press on moving content catches it. The mode becomes a scroll at once, so the next move
    // drags without having to pass the slop, and the press is not handed to a descendant.
    // FlywheelTouch leaves the fling running for now and has the flinger judge later whether it
    // goes on.
    if (m_eTouchMode == TOUCH_MODE_FLING) {
        m_eTouchMode = TOUCH_MODE_SCROLL;
        if (m_upFlinger)
            m_upFlinger->FlywheelTouch();
        m_nLastTouchX = point.x;
        m_nLastTouchY = point.y;
        if (m_upFlinger) {
            // Samples of the previous gesture must not count towards the velocity of this one.
            m_velocityTracker.Clear();
            m_velocityTracker.AddMovementAtNow(0, point.x, point.y);
        }
    } else if (m_eTouchMode == TOUCH_MODE_OVERFLING) {
        EndFlingIfAny();
        // EndFling leaves the mode at rest, so the overscroll mode has to be set after it.
        m_eTouchMode = TOUCH_MODE_OVERSCROLL;
        m_nLastTouchX = point.x;
        m_nLastTouchY = point.y;
    } else {
        m_eTouchMode = m_upFlinger ? TOUCH_MODE_DOWN : TOUCH_MODE_TAP;
        m_bDragScrolling = false;
        // Until the drag is decided, this point stays the reference from which moves are measured
        // against the slop.
        m_nLastTouchX = point.x;
        m_nLastTouchY = point.y;
        IDisplayObject* hit = DescendantAt(point);
        if (hit && hit != this) {
            // Held weakly and recorded before the child handles the press, so a child destroyed
            // during the press is simply skipped when the release comes.
            m_wpPressedChild = hit->GetSelfDisplayObjectPtr();
            if (CDisplayObject* pressed = AsObject(hit))
                pressed->OnLClick(message);
        }
        if (m_upFlinger) {
            m_velocityTracker.Clear();
            m_velocityTracker.AddMovementAtNow(0, point.x, point.y);
        }
    }
    hold.Release();
    return CFrameLayout::OnLClick(message);
}

// Answers true only when the scroll bar took the move. Sets hover when the move should still be
// offered to the descendants through HoverStep.
bool CScrollLayout::MoveByTouchMode(const CKtvVariant& message, const TPoint<int>& point, bool& hover)
{
    const int dy = Diff(point.y, m_nLastTouchY);
    const int dx = Diff(point.x, m_nLastTouchX);
    hover = false;
    switch (m_eTouchMode) {
    case TOUCH_MODE_DOWN:
    case TOUCH_MODE_TAP: {
        if (m_bChildOwnsGesture) {
            // Once a child owns the gesture, the reference follows the pointer, so dy is the
            // distance of a single move and no longer that from the press.
            m_nLastTouchY = point.y;
            hover = true;
            break;
        }
        // A scroll needs more than the slop vertically and a clearly upright drag. With a slop of
        // 8, dy = 21 and dx = 9 pass, since 9 is below 21 / 2 = 10. With dx = 10 the test fails,
        // and the horizontal check below gives the gesture to the child.
        if (std::abs(dy) > m_nTouchSlop && std::abs(dx) < std::abs(dy) / 2) {
            if (m_bDragScrolling)
                break;
            std::shared_ptr<IDisplayObject> pressed = m_wpPressedChild.lock();
            // A pressed descendant that can itself scroll in this direction keeps the gesture.
            // With no pressed descendant the layout scrolls.
            m_bChildOwnsGesture = pressed && AsObject(pressed) && AsObject(pressed)->CanScrollVerticallyOnTouch(dy);
            if (!m_bChildOwnsGesture) {
                m_eTouchMode = TOUCH_MODE_SCROLL;
                m_bDragScrolling = true;
                m_nLastTouchX = point.x;
                m_nLastTouchY = point.y;
                // The offset moves against the pointer: at offset 100, a drag 20 pixels up (dy =
                // -20) asks for 120. The distance used to pass the slop is included, so the
                // content catches up with the pointer.
                ScrollTo(Diff(m_nScrollOffsetY, dy));
                if (CDisplayObject* object = AsObject(pressed))
                    object->OnLClickCancel(message);
                // The child was sent a cancel, and forgetting it here keeps OnLClickEnd from also
                // sending it a release.
                m_wpPressedChild.reset();
                if (CDisplayObject* hovered = AsObject(m_wpHoveredChild.lock()))
                    hovered->OnMouseLeave(message);
                m_wpHoveredChild.reset();
            } else {
                hover = true;
            }
            break;
        }
        if (std::abs(dx) > m_nTouchSlop)
            m_bChildOwnsGesture = true;
        hover = true;
        break;
    }
    case TOUCH_MODE_SCROLLBAR_DRAG:
        if (CDisplayObject* bar = AsObject(m_spScrollBar); bar && bar->OnMouseMove(message))
            return true;
        break;
    case TOUCH_MODE_SCROLL:
    case TOUCH_MODE_OVERSCROLL:
        ScrollTo(Diff(m_nScrollOffsetY, Diff(point.y, m_nLastTouchY)));
        m_nLastTouchY = point.y;
        break;
    case TOUCH_MODE_FLING:
    case TOUCH_MODE_OVERFLING:
        break;
    default:
        hover = true;
        break;
    }
    return false;
}

// Offers a move to the descendants and answers whether one of them took it. During a press the
// hovered descendant keeps receiving moves even when the pointer is no longer over it; only an
// unpressed pointer passes the hover on from one descendant to another.
bool CScrollLayout::HoverStep(const CKtvVariant& message, const TPoint<int>& point, int dy)
{
    std::shared_ptr<IDisplayObject> pressed = m_wpPressedChild.lock();
    // A claim holds for the rest of the press: a mainly horizontal drag must not turn into a scroll later.
    if (CDisplayObject* object = AsObject(pressed))
        m_bChildOwnsGesture = m_bChildOwnsGesture || object->CanScrollVerticallyOnTouch(dy);
    // The pointer is pressed while the layout tracks a press.
    const bool isPressed = m_eTouchMode != TOUCH_MODE_REST;
    IDisplayObject* hit = DescendantAt(point);
    std::shared_ptr<IDisplayObject> hovered = m_wpHoveredChild.lock();
    if (hit == this) {
        if (hovered && hovered.get() != this) {
            if (isPressed) {
                return AsObject(hovered) && AsObject(hovered)->OnMouseMove(message);
            }
            if (CDisplayObject* object = AsObject(hovered))
                object->OnMouseLeave(message);
            m_wpHoveredChild.reset();
        }
        return false;
    }
    if (hit && hovered && hit == hovered.get())
        return AsObject(hovered) && AsObject(hovered)->OnMouseMove(message);
    bool answered = false;
    bool keep = false;
    if (hovered) {
        if (isPressed) {
            answered = AsObject(hovered) && AsObject(hovered)->OnMouseMove(message);
            if (answered)
                return true;
            // The hovered child declined the move but stays hovered for the press, so no other
            // descendant is told that the pointer entered it.
            keep = true;
        } else if (CDisplayObject* object = AsObject(hovered)) {
            // The call stands before the || so that it runs even when answered is already true.
            answered = object->OnLClickCancel(message) || answered;
            answered = object->OnMouseLeave(message) || answered;
        }
    }
    if (!keep) {
        if (hit) {
            m_wpHoveredChild = hit->GetSelfDisplayObjectPtr();
            if (CDisplayObject* object = AsObject(hit))
                answered = object->OnMouseOver(message) || answered;
        } else {
            m_wpHoveredChild.reset();
        }
    }
    return answered;
}

bool CScrollLayout::OnMouseMove(const CKtvVariant& message)
{
    if (!IsInteractive())
        return CFrameLayout::OnMouseMove(message);
    CStageLockScope hold(m_pStage);
    const TPoint<int> point = StagePoint(message);
    // Taken before MoveByTouchMode, which may overwrite m_nLastTouchY; HoverStep needs the
    // distance as it was.
    const int dy = Diff(point.y, m_nLastTouchY);
    // Samples are taken only outside the rest mode, so plain hovering does not feed the velocity.
    if (m_eTouchMode != TOUCH_MODE_REST && m_upFlinger)
        m_velocityTracker.AddMovementAtNow(0, point.x, point.y);
    bool hover = false;
    if (MoveByTouchMode(message, point, hover)) {
        hold.Release();
        return true;
    }
    if (m_eTouchMode != TOUCH_MODE_REST && m_bDragScrolling) {
        Relayout();
        Invalidate(true);
    }
    if (hover && HoverStep(message, point, dy)) {
        hold.Release();
        return true;
    }
    hold.Release();
    return CFrameLayout::OnMouseMove(message);
}

bool CScrollLayout::OnLClickEnd(const CKtvVariant& message)
{
    if (!IsInteractive())
        return CFrameLayout::OnLClickEnd(message);
    CStageLockScope hold(m_pStage);
    // A child's claim on the gesture lasts for one press only.
    m_bChildOwnsGesture = false;
    switch (m_eTouchMode) {
    case TOUCH_MODE_DOWN:
    case TOUCH_MODE_TAP:
        m_eTouchMode = TOUCH_MODE_REST;
        break;
    case TOUCH_MODE_SCROLLBAR_DRAG:
        UpdateScrollbarState();
        if (CDisplayObject* bar = AsObject(m_spScrollBar))
            bar->OnLClickEnd(message);
        m_eTouchMode = TOUCH_MODE_REST;
        break;
    case TOUCH_MODE_SCROLL: {
        const int range = GetScrollRange();
        // Only a release strictly between the ends can fling: with a range of 300, offsets 1 to
        // 299. At 0 or 300 the layout goes to rest whatever the velocity.
        if (CanScroll() && m_nScrollOffsetY > 0 && m_nScrollOffsetY < range) {
            const int v = m_upFlinger ? CurrentVelocity() : 0;
            // A release at 40 pixels per second stops the content, and EndFling also stops a
            // caught fling that is still running. At v = -600, an upward drag, Start(600) runs and
            // sets the fling mode itself.
            if (v >= -MIN_FLING_VELOCITY && v <= MIN_FLING_VELOCITY) {
                m_eTouchMode = TOUCH_MODE_REST;
                EndFlingIfAny();
            } else if (m_upFlinger) {
                m_upFlinger->Start(-v);
            } else {
                m_eTouchMode = TOUCH_MODE_REST;
            }
        } else {
            m_eTouchMode = TOUCH_MODE_REST;
        }
        UpdateScrollbarState();
        break;
    }
    case TOUCH_MODE_OVERSCROLL:
        if (m_upFlinger) {
            const int v = CurrentVelocity();
            if (v >= -MIN_FLING_VELOCITY && v <= MIN_FLING_VELOCITY)
                m_upFlinger->StartSpringback();
            else
                m_upFlinger->StartOverfling(-v);
        } else {
            m_eTouchMode = TOUCH_MODE_REST;
        }
        UpdateScrollbarState();
        break;
    default:
        break;
    }
    // Cleared only here, because the cases above still read the velocity.
    if (m_upFlinger)
        m_velocityTracker.Clear();
    m_bDragScrolling = false;
    if (std::shared_ptr<IDisplayObject> pressed = m_wpPressedChild.lock()) {
        // Both pointers are cleared before the child's handler runs, so a handler that calls back
        // into this layout finds no press in progress. The child's answer is returned and the base
        // class is not called.
        m_wpPressedChild.reset();
        std::shared_ptr<IDisplayObject> hovered = m_wpHoveredChild.lock();
        m_wpHoveredChild.reset();
        hold.Release();
        const bool answer = AsObject(pressed) && AsObject(pressed)->OnLClickEnd(message);
        if (hovered && hovered != pressed) {
            if (CDisplayObject* object = AsObject(hovered))
                object->OnMouseLeave(message);
        }
        return answer;
    }
    if (CDisplayObject* hovered = AsObject(m_wpHoveredChild.lock()))
        hovered->OnMouseLeave(message);
    m_wpHoveredChild.reset();
    Invalidate(true);
    hold.Release();
    m_wpPressedChild.reset();
    return CFrameLayout::OnLClickEnd(message);
}

bool CScrollLayout::OnLClickCancel(const CKtvVariant& message)
{
    m_bChildOwnsGesture = false;
    // With the mode at rest, a fling still running ends at its next step, since FlingStep accepts
    // only the fling and scroll modes.
    m_eTouchMode = TOUCH_MODE_REST;
    UpdateScrollbarState();
    if (m_upFlinger)
        m_velocityTracker.Clear();
    m_bDragScrolling = false;
    if (std::shared_ptr<IDisplayObject> pressed = m_wpPressedChild.lock()) {
        m_wpPressedChild.reset();
        return AsObject(pressed) && AsObject(pressed)->OnLClickCancel(message);
    }
    Invalidate(true);
    return CFrameLayout::OnLClickCancel(message);
}

bool CScrollLayout::OnMouseOver(const CKtvVariant& message)
{
    m_eTouchMode = TOUCH_MODE_REST;
    Invalidate(true);
    return CFrameLayout::OnMouseOver(message);
}

bool CScrollLayout::OnMouseLeave(const CKtvVariant& message)
{
    if (m_eTouchMode == TOUCH_MODE_REST) {
        if (CDisplayObject* hovered = AsObject(m_wpHoveredChild.lock()))
            hovered->OnMouseLeave(message);
    } else {
        if (m_upFlinger) {
            m_velocityTracker.Clear();
            // The mode also differs from rest while content coasts after a release, so a pointer
            // leaving the layout stops that fling too.
            m_upFlinger->EndFling();
        }
        if (CDisplayObject* pressed = AsObject(m_wpPressedChild.lock()))
            pressed->OnMouseLeave(message);
        m_eTouchMode = TOUCH_MODE_REST;
    }
    m_wpHoveredChild.reset();
    m_wpPressedChild.reset();
    Invalidate(true);
    return CFrameLayout::OnMouseLeave(message);
}

bool CScrollLayout::OnMouseWheel(const CKtvVariant& message)
{
    const CKtvVariant* d = message.GetFromMap("delta");
    const double raw = d ? d->AsDouble() : 0.0;
    // Infinity and NaN count as 0, since converting them to int is undefined. The limit keeps the
    // products below small: 100000 * 5 is 500000. Fractions are cut, so 0.5 scrolls nothing.
    const int delta = std::isfinite(raw) ? static_cast<int>(std::clamp(raw, -100000.0, 100000.0)) : 0;
    IDisplayObject* hit = DescendantAt(StagePoint(message));
    CDisplayObject* object = hit && hit != this ? AsObject(hit) : nullptr;
    // A descendant that can scroll this way takes the wheel; otherwise the layout does. A positive
    // delta lowers the offset: from 100, a delta of 3 with a step of 10 asks for 70. The base
    // class gives the answer in both cases.
    if (object && object->CanScrollVerticallyOnTouch(delta * 5))
        object->OnMouseWheel(message);
    else if (Child())
        ScrollTo(m_nScrollOffsetY - delta * m_nWheelScrollStep);
    return CFrameLayout::OnMouseWheel(message);
}

bool CScrollLayout::OnKeyDown(const CKtvVariant& message)
{
    const int range = GetScrollRange();
    if (range <= 0 || Flag(message, "shift") || Flag(message, "cmd"))
        return false;
    const CKtvVariant* k = message.GetFromMap("key");
    const int key = (k ? k->AsInt() : 0) & 0xFF;
    // Kept in 64 bits so that adding the height or a step cannot overflow.
    long long target = m_nScrollOffsetY;
    switch (key) {
    case 33: target -= GetHeight(); break;
    case 34: target += GetHeight(); break;
    case 35: target = range; break;
    case 36: target = 0; break;
    case 38: target -= m_nKeyScrollStep; break;
    case 40: target += m_nKeyScrollStep; break;
    default: return false;
    }
    // The target may pass an end by one pixel at most: with a range of 300, offset 290 and a
    // height of 200, key 34 gives 490, cut to 301. A handled key answers true even when the
    // content is already at its end.
    ScrollTo(static_cast<int>(std::clamp<long long>(target, -1, static_cast<long long>(range) + 1)));
    return true;
}

} // namespace libzarn
