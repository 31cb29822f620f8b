// The edit box's mouse handlers: placing the cursor, selecting by dragging, focusing clicks, the wheel and the
// scroll bar. They lock the stage, since input may arrive outside the frame that draws the box.
#include <algorithm>
#include <cmath>

#include "framework/displayobj/text/CEditBoxStub.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/platform/osx/CApp.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

bool Shift(const CKtvVariant& message)
{
    const CKtvVariant* v = message.GetFromMap("shift");
    return v && v->AsBool();
}

// Yields null for an empty pointer as well as for an object of another class, so callers test the
// result once.
CDisplayObject* AsObject(const std::shared_ptr<IDisplayObject>& object)
{
    return dynamic_cast<CDisplayObject*>(object.get());
}

} // namespace

// Turns the message's stage position into one relative to the box, the form that GetCursorPos and
// IsOverScrollBar are given. A missing coordinate counts as 0.
TPoint<int> CEditBoxStub::LocalPoint(const CKtvVariant& message)
{
    const CKtvVariant* x = message.GetFromMap("xstage");
    const CKtvVariant* y = message.GetFromMap("ystage");
    TRect<int> bounds;
    // GetBounds may widen the rectangle for the scroll bar, but only to the right and downwards,
    // so left and top remain the box's own.
    GetBounds(nullptr, bounds);
    const auto less = [](long long a, long long b) {
        // The subtraction is done in long long so it cannot overflow. The clamp leaves room to add
        // or subtract two such results within an int.
        return static_cast<int>(std::clamp<long long>(a - b, -0x3FFFFFFF, 0x3FFFFFFF));
    };
    return TPoint<int>(less(x ? x->AsInt() : 0, bounds.left), less(y ? y->AsInt() : 0, bounds.top));
}

// Expects a point from LocalPoint. A bar that is hidden, disabled or untouchable is not hit. Both
// edges count: a bar at 90 with width 10 covers 90 to 100.
bool CEditBoxStub::IsOverScrollBar(const TPoint<int>& point) const
{
    if (!m_spScrollBar || !m_spScrollBar->GetVisible() || !m_spScrollBar->GetEnabled() ||
        !m_spScrollBar->GetTouchable())
        return false;
    const int left = m_spScrollBar->GetPosX();
    const int top = m_spScrollBar->GetPosY();
    return point.x >= left && point.x <= left + m_spScrollBar->GetWidth() && point.y >= top &&
           point.y <= top + m_spScrollBar->GetHeight();
}

void CEditBoxStub::SetAppCursor(eAppCursor cursor)
{
    if (CApp* app = CApp::TryGetInstance())
        app->SetCursor(cursor);
}

// Starts editing after a click. The caller must have placed the cursor first, because the empty
// selection is put there.
void CEditBoxStub::TakeFocusFromClick()
{
    ResetBlinkTimer();
    if (m_bSelectAllOnFocusingClick) {
        SelectAllText();
        // Keeps OnLClickEnd from replacing the full selection when the same click is released.
        m_bSelectedAllOnThisClick = true;
    } else {
        // An empty selection at the cursor gives a following drag its fixed end, since OnMouseMove
        // extends from m_nSelectionStart.
        SetTextMarkers(m_nCursorPos, m_nCursorPos, false);
    }
    SetFocusedState(true);
}

// A press goes either to the scroll bar or to the text. On the text it moves the cursor, then
// extends or restarts the selection, or takes the focus. Each return after Lock needs its own
// Unlock.
bool CEditBoxStub::OnLClick(const CKtvVariant& message)
{
    if (!m_pStage)
        return true;
    m_pStage->Lock();
    const TPoint<int> point = LocalPoint(message);
    if (IsOverScrollBar(point)) {
        // Remembered so that later moves and the release reach the bar even after the pointer has
        // left it.
        m_bScrollBarPressed = true;
        // The stage is released before the bar's own handler runs.
        m_pStage->Unlock();
        CDisplayObject* bar = AsObject(m_spScrollBar);
        return bar ? bar->OnLClick(message) : true;
    }
    // The cursor is placed before the branches, since they build the selection from it.
    SetCursorPos(GetCursorPos(point.x, point.y));
    if (m_bEditModeActive) {
        if (m_bTouchDevice) {
            // The reference point from which OnMouseMove scrolls a multiline box under the finger.
            m_ptPress = point;
        } else {
            // With Shift the old start stays: with a start of 2, a click at 7 selects 2 to 7,
            // while a plain click leaves an empty selection at 7.
            const int anchor = m_bMouseButtonDown || Shift(message) ? m_nSelectionStart : m_nCursorPos;
            SetTextMarkers(anchor, m_nCursorPos, false);
        }
    } else if (!m_bTouchDevice) {
        TakeFocusFromClick();
    }
    m_bMouseButtonDown = true;
    UpdateVisibility();
    CalculateScrollPosition();
    CalculateCursorRenderPosition();
    m_pStage->Unlock();
    return true;
}

// Ends a press. A press that began on the bar is finished there; otherwise the cursor moves to the
// release point and the selection is closed, or, on a touch device not yet editing, the box takes
// the focus.
bool CEditBoxStub::OnLClickEnd(const CKtvVariant& message)
{
    if (!m_pStage)
        return true;
    m_pStage->Lock();
    if (m_bScrollBarPressed) {
        m_bScrollBarPressed = false;
        // If the bar was hidden or disabled during the press, the release is handled as one on the
        // text.
        if (m_spScrollBar && m_spScrollBar->GetVisible() && m_spScrollBar->GetEnabled()) {
            m_pStage->Unlock();
            CDisplayObject* bar = AsObject(m_spScrollBar);
            return bar ? bar->OnLClickEnd(message) : true;
        }
    }
    const TPoint<int> point = LocalPoint(message);
    if (m_bEditModeActive) {
        SetCursorPos(GetCursorPos(point.x, point.y));
        CalculateScrollPosition();
        // A click that selected everything keeps that selection; other clicks extend from the
        // start to the release point.
        if (m_bMouseButtonDown && !m_bSelectedAllOnThisClick && !m_bTouchDevice)
            SetTextMarkers(m_nSelectionStart, m_nCursorPos, false);
        UpdateVisibility();
        CalculateCursorRenderPosition();
        m_bMouseButtonDown = false;
        m_bSelectedAllOnThisClick = false;
        m_eCursorType = APP_CURSOR_IBEAM;
        m_eSavedCursorType = APP_CURSOR_IBEAM;
        SetAppCursor(APP_CURSOR_IBEAM);
    } else if (m_bTouchDevice) {
        SetCursorPos(GetCursorPos(point.x, point.y));
        TakeFocusFromClick();
        m_bMouseButtonDown = true;
        UpdateVisibility();
        CalculateScrollPosition();
        CalculateCursorRenderPosition();
    }
    m_pStage->Unlock();
    return true;
}

// Passes drags on the bar along, keeps the pointer shape right and, with the button down, selects
// or scrolls. It returns false for a plain move over the text with the button up.
bool CEditBoxStub::OnMouseMove(const CKtvVariant& message)
{
    if (!m_pStage)
        return true;
    m_pStage->Lock();
    const TPoint<int> point = LocalPoint(message);
    const bool usableBar = m_spScrollBar && m_spScrollBar->GetVisible() && m_spScrollBar->GetEnabled() &&
                           m_spScrollBar->GetTouchable();
    if (usableBar && m_bScrollBarPressed) {
        // The move is not played to the bar here: UpdateFrame does that. A newer move replaces a
        // waiting one, so at most one is pending.
        m_varDeferredScrollBarMove = message;
        Invalidate(true);
        m_pStage->Unlock();
        return true;
    }
    if (usableBar && IsOverScrollBar(point)) {
        m_eSavedCursorType = m_eCursorType;
        m_eCursorType = APP_CURSOR_ARROW;
        SetAppCursor(APP_CURSOR_ARROW);
        Invalidate(true);
        m_pStage->Unlock();
        return true;
    }
    // The flag can still be set here only if the bar became unusable during its drag, and then the
    // drag is over.
    m_bScrollBarPressed = false;
    m_eCursorType = APP_CURSOR_IBEAM;
    m_eSavedCursorType = APP_CURSOR_IBEAM;
    SetAppCursor(APP_CURSOR_IBEAM);
    if (!m_bMouseButtonDown) {
        m_pStage->Unlock();
        return false;
    }
    SetCursorPos(GetCursorPos(point.x, point.y));
    if (m_bTouchDevice && m_bMultiline) {
        // Moving the finger up gives a positive difference and so a larger scroll offset. The sum
        // is formed in long long and limited before it goes back into an int.
        m_nScrollY = static_cast<int>(std::clamp<long long>(
            static_cast<long long>(m_ptPress.y) - point.y + m_nScrollY, -0x3FFFFFFF, 0x3FFFFFFF));
        // The offset is limited before the text field is placed by it, and the caret follows
        // because it is placed from the field.
        ClampVerticalScroll();
        SetupTextFieldObjPosition();
        CalculateCursorRenderPosition();
        UpdateScrollbarVertState();
    } else {
        // The start stays where the press put it, and the end follows the pointer.
        SetTextMarkers(m_nSelectionStart, m_nCursorPos, false);
        UpdateVisibility();
        CalculateScrollPosition();
        CalculateCursorRenderPosition();
    }
    Invalidate(true);
    m_pStage->Unlock();
    return true;
}

bool CEditBoxStub::OnMouseOver(const CKtvVariant& message)
{
    if (IsOverScrollBar(LocalPoint(message))) {
        m_eSavedCursorType = m_eCursorType;
        m_eCursorType = APP_CURSOR_ARROW;
        SetAppCursor(APP_CURSOR_ARROW);
    }
    return CLayoutBase::OnMouseOver(message);
}

bool CEditBoxStub::OnMouseLeave(const CKtvVariant& message)
{
    m_eCursorType = m_eSavedCursorType;
    return CLayoutBase::OnMouseLeave(message);
}

// Scrolls by whole lines in a multiline or wrapped box; a single-line box leaves the wheel to the
// base class.
bool CEditBoxStub::OnMouseWheel(const CKtvVariant& message)
{
    if (!(m_bMultiline || m_bWordWrap))
        return CDisplayObject::OnMouseWheel(message);
    const CKtvVariant* delta = message.GetFromMap("delta");
    const int H = GetHeight();
    const int T = m_spTextField ? m_spTextField->GetHeight() : 0;
    if (H >= T) {
        m_nScrollY = 0;
    } else {
        const double d = delta ? delta->AsDouble() : 0.0;
        const long long step =
            static_cast<long long>(std::isfinite(d) ? std::clamp(d, -1e6, 1e6) : 0.0) * m_nLineHeight;
        // Text is taller than the box in this branch, so the limits are in order. With a line
        // height of 20 and an offset of 50, a delta of 2 gives 10, and a delta of 3 stops at 0.
        const long long next = std::clamp<long long>(m_nScrollY - step, 0, T - H);
        m_nScrollY = static_cast<int>(next);
    }
    SetupTextFieldObjPosition();
    CalculateCursorRenderPosition();
    UpdateScrollbarVertState();
    Invalidate(true);
    return true;
}

} // namespace libzarn
