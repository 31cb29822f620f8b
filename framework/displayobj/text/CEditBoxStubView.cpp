// The edit box's view: selection quads, scrolling, the caret, the scroll bar, measuring, layout and drawing.
#include <algorithm>
#include <vector>

#include "framework/displayobj/text/CEditBoxStub.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/controls/IScrollBar.h"
#include "framework/events/IEvent.h"
#include "framework/render/ITexture.h"
#include "framework/stage/IStage.h"

namespace libzarn {

namespace {

// Holds the stage's lock for a scope, so an early return cannot leave it locked. A null stage is
// accepted and means no locking.
class CStageLock {
public:
    explicit CStageLock(IStage* stage) : m_pStage(stage)
    {
        if (m_pStage)
            m_pStage->Lock();
    }
    ~CStageLock()
    {
        if (m_pStage)
            m_pStage->Unlock();
    }
    // A copy would unlock the stage a second time.
    CStageLock(const CStageLock&) = delete;
    CStageLock& operator=(const CStageLock&) = delete;

private:
    IStage* m_pStage;
};

} // namespace

// Sets the selection, clamped to the text. The start may be greater than the end, since it is the
// fixed side of a drag. Unchanged markers are skipped unless force is set; OnLayout sets it
// because the rectangles may have moved under the same markers.
void CEditBoxStub::SetTextMarkers(int start, int end, bool force)
{
    start = ClampToText(start);
    end = ClampToText(end);
    if (start == m_nSelectionStart && end == m_nSelectionEnd && !force)
        return;
    m_nSelectionStart = start;
    m_nSelectionEnd = end;
    ApplySelectionGeometry();
    if (m_spSelectionQuad)
        m_spSelectionQuad->SetVisible(start != end);
    Invalidate(true);
}

// Shapes the selection from the characters' rectangles. The selection quad covers the first
// selected line, and each further line gets a child quad.
void CEditBoxStub::ApplySelectionGeometry()
{
    const int count = static_cast<int>(m_vecCharsBounds.size());
    const int lo = std::min(m_nSelectionStart, m_nSelectionEnd);
    const int hi = std::max(m_nSelectionStart, m_nSelectionEnd);
    // Right after an edit the rectangles can be fewer than the characters. The old shape then
    // stays until OnLayout has new rectangles and forces another pass. An empty selection behind
    // the last character also ends here.
    if (!m_spSelectionQuad || count == 0 || lo < 0 || lo >= count || hi > count)
        return;
    const int left = BoundsAt(lo).left;
    // The selection ends before the character at hi; at the end of the text there is none, so the
    // last one's right edge serves.
    const int right = hi == count ? BoundsAt(count - 1).right : BoundsAt(hi).left;
    const int first = GetCursorPosLine(lo);
    const int last = GetCursorPosLine(hi);
    const int extra = last - first;
    // Children are added when a selection needs more lines than before and are kept for later
    // ones.
    while (extra > 0 && m_spSelectionQuad->GetChildrenCount() < extra) {
        std::shared_ptr<CQuad> child = CQuad::Create();
        if (!child)
            break;
        child->SetColor(m_colorSelection);
        m_spSelectionQuad->AddChild(child, false);
    }
    // The offsets are relative to the text field; RenderAfterChildren adds the field's position
    // when drawing.
    m_nSelectionOffsetX = m_nPaddingLeft + left;
    m_nSelectionOffsetY = m_nLineHeight * first + m_nPaddingTop;
    // The first and last character of each selected line, in one walk over the rectangles (a line-by-line search
    // would cost the text's length for every line of a long selection).
    std::vector<int> lineStart(static_cast<size_t>(extra + 1), -1);
    std::vector<int> lineEnd(static_cast<size_t>(extra + 1), -1);
    for (int i = 0; i < count; ++i) {
        const int top = m_vecCharsBounds[static_cast<size_t>(i)].top;
        // Without a positive line height the division below is impossible, and a negative top
        // belongs to no line.
        if (m_nLineHeight <= 0 || top < 0)
            continue;
        const int line = top / m_nLineHeight - first;
        if (line < 0 || line > extra)
            continue;
        if (lineStart[static_cast<size_t>(line)] < 0)
            lineStart[static_cast<size_t>(line)] = i;
        lineEnd[static_cast<size_t>(line)] = i == Length() - 1 ? i + 1 : i;
    }
    // A line for which no character was found still holds -1 and is read as character 0, which
    // keeps the index from going negative.
    const auto startOf = [&lineStart](int k) { return std::max(lineStart[static_cast<size_t>(k)], 0); };
    const auto endOf = [&lineEnd](int k) { return std::max(lineEnd[static_cast<size_t>(k)], 0); };
    // On a single line the width runs to the end of the selection; otherwise it runs to the last
    // character of the first line.
    const int firstWidth = extra == 0 ? right - left : BoundsAt(endOf(0)).right - left;
    m_spSelectionQuad->SetSize(std::max(firstWidth, 0), m_nLineHeight);
    for (int i = 0; i < m_spSelectionQuad->GetChildrenCount(); ++i) {
        std::shared_ptr<IDisplayObject> child = m_spSelectionQuad->GetChildAt(i);
        if (!child)
            continue;
        // A child left from a longer selection is made transparent instead of being removed.
        if (i >= extra) {
            child->SetAlpha(0.0f);
            continue;
        }
        const int line = first + 1 + i;
        const int lineLeft = BoundsAt(startOf(i + 1)).left;
        const int width = line == last ? right - lineLeft : BoundsAt(endOf(i + 1)).right - lineLeft;
        child->SetPos(lineLeft - (m_nSelectionOffsetX - m_nPaddingLeft),
                      line * m_nLineHeight - (m_nSelectionOffsetY - m_nPaddingTop));
        child->SetSize(std::max(width, 0), m_nLineHeight);
        child->SetVisible(true);
        child->SetAlpha(1.0f);
    }
}

// Chooses the scroll offsets that keep the cursor in view, then moves the text field and updates
// the scroll bar. While not editing, without auto scroll or without rectangles, the text returns
// to the origin. It needs current rectangles, so OnLayout calls UpdateCharsBounds first.
void CEditBoxStub::CalculateScrollPosition()
{
    if (!m_bEditModeActive || !m_bAutoScroll || m_vecCharsBounds.empty()) {
        m_nScrollX = 0;
        m_nScrollY = 0;
        SetupTextFieldObjPosition();
        UpdateScrollbarVertState();
        return;
    }
    const int line = GetCursorPosLine(-1);
    const TRect<int>& c = BoundsAt(m_nCursorPos);
    const TRect<int>& e = BoundsAt(GetLineEndCursorPos(line));
    const int W = GetWidth();
    const int H = GetHeight();
    // When the end of the cursor's line fits the width, there is no reason to stay scrolled
    // sideways.
    if (e.right < W) {
        m_nScrollX = 0;
    } else {
        int s = m_nScrollX;
        // Scrolls just far enough: with a width of 100 and a character ending at 130, the offset
        // becomes 31. Moving back to a character that starts at 10 then sets it to 10. In between,
        // the offset stays.
        if (c.right - W - s >= 1)
            s = c.right - W + 1;
        else if (c.left < s)
            s = c.left;
        m_nScrollX = std::max(s, 0);
    }
    if ((m_bMultiline || m_bWordWrap) && m_nLineHeight > 0) {
        if (H < m_nLineHeight * m_nLinesCount) {
            const int r = H % m_nLineHeight + m_nLineHeight * (line + 1) - H;
            if (m_nScrollY < r)
                m_nScrollY = r;
            else if (c.top < m_nScrollY)
                m_nScrollY = line * m_nLineHeight;
            m_nScrollY = std::max(m_nScrollY, 0);
        } else {
            m_nScrollY = 0;
        }
    } else {
        m_nScrollY = 0;
    }
    SetupTextFieldObjPosition();
    UpdateScrollbarVertState();
}

// Places the text field from the scroll offsets and the alignment, so it has to run after a change
// to either offset. Right- and bottom-aligned text is set against its edge without an offset. The
// padding is added last, whatever the alignment.
void CEditBoxStub::SetupTextFieldObjPosition()
{
    if (!m_spTextField)
        return;
    const int W = GetWidth();
    const int H = GetHeight();
    const int w = m_spTextField->GetWidth();
    const int h = m_spTextField->GetHeight();
    int x = -m_nScrollX;
    if (m_nAlign & ITextField::ALIGN_HCENTER)
        x = (W >> 1) - (w >> 1) - (m_nScrollX >> 1);
    else if (m_nAlign & ITextField::ALIGN_RIGHT)
        x = W - w;
    int y = -m_nScrollY;
    if (m_nAlign & ITextField::ALIGN_VCENTER)
        y = (H >> 1) - ((h >> 1) + (m_nScrollY >> 1));
    else if (m_nAlign & ITextField::ALIGN_BOTTOM)
        y = H - h;
    m_spTextField->SetPos(x + m_nPaddingLeft, y + m_nPaddingTop);
}

// Places the caret from the text field's position, the current line and the characters'
// rectangles, so the field has to be in place first.
void CEditBoxStub::CalculateCursorRenderPosition()
{
    if (!m_spCaretQuad || !m_spTextField)
        return;
    const int W = GetWidth();
    const int H = GetHeight();
    // Without a line height, three quarters of the height inside the padding stand in: 40 with a
    // padding of 5 on both sides gives 22.5, before the relative height is applied.
    const float g = m_nLineHeight != 0 ? static_cast<float>(m_nLineHeight)
                                       : static_cast<float>(H - m_nPaddingBottom - m_nPaddingTop) * 0.75f;
    m_spCaretQuad->SetHeight(static_cast<int>(g * m_fCursorHeightRelative));
    const int tx = m_spTextField->GetPosX();
    const int ty = m_spTextField->GetPosY();
    const int th = m_spTextField->GetHeight();
    const TRect<int>& b = m_spTextField->GetTextBounds();
    const int lh = m_nLineHeight;
    // Bounds without any size mean that there is no text to line up with, so the alignment decides
    // the height.
    const bool emptyBounds = b.left == b.right && b.top == b.bottom;
    int y = 0;
    if (m_bMultiline || m_bWordWrap) {
        y = ty + m_nPaddingTop + (lh >> 1) + lh * m_nCurrentLine;
    } else if (emptyBounds && m_bAutoScroll) {
        if (m_nAlign & ITextField::ALIGN_TOP)
            y = lh >> 1;
        else if (m_nAlign & ITextField::ALIGN_BOTTOM)
            y = H - (lh >> 1) - m_nPaddingBottom;
        else
            y = (H >> 1) + m_nPaddingTop;
    } else if (emptyBounds) {
        if (m_nAlign & ITextField::ALIGN_TOP)
            y = ty + m_nPaddingTop + (lh >> 1);
        else if (m_nAlign & ITextField::ALIGN_BOTTOM)
            y = ty + th + m_nPaddingBottom - (lh >> 1);
        else
            y = ty + (th >> 1) + m_nPaddingTop;
    } else {
        y = ty + b.bottom + m_nPaddingTop - (lh >> 1);
    }
    const int caretWidth = m_spCaretQuad->GetWidth();
    int x = 0;
    const int count = static_cast<int>(m_vecCharsBounds.size());
    // With no character to stand beside, the caret goes to the side, or the middle, given by the
    // alignment.
    if (count == 0 || m_strText.empty()) {
        if (m_nAlign & ITextField::ALIGN_LEFT)
            x = m_nPaddingLeft;
        else if (m_nAlign & ITextField::ALIGN_RIGHT)
            x = W - caretWidth;
        else
            x = (W >> 1) - (caretWidth >> 1);
    } else if (m_nCursorPos < count && m_nCursorPos < Length()) {
        x = tx + BoundsAt(m_nCursorPos).left + m_nPaddingLeft;
    } else {
        const bool endsWithLineFeed = m_strText.back() == L'\n';
        // After a final line feed the caret belongs at the start of the new line, so the last
        // character's right edge is not used.
        x = tx + (endsWithLineFeed ? 0 : BoundsAt(count - 1).right) + m_nPaddingLeft;
    }
    m_spCaretQuad->SetPos(x, y);
}

// Shows the bar when the text has more lines than fit in the box, and tells it the range, the page
// and the position. It stays hidden while editing on a touch device.
void CEditBoxStub::UpdateScrollbarVertState()
{
    if (!m_spScrollBar)
        return;
    const int H = GetHeight();
    // Only whole lines count: a height of 50 and a line height of 20 give 2. Without a line height
    // the result is 0, which avoids a division by zero.
    const int visible = m_nLineHeight >= 1 ? H / m_nLineHeight : 0;
    const bool show = GetChildrenCount() >= 1 && m_nLineHeight >= 1 && !(m_bEditModeActive && m_bTouchDevice) &&
                      visible < m_nLinesCount;
    if (!show) {
        m_spScrollBar->SetVisible(false);
        return;
    }
    m_spScrollBar->SetVisible(true);
    auto* bar = static_cast<IScrollBar*>(m_spScrollBar->QueryInterface(DISPLAY_OBJECT_INTERFACE_SCROLL_BAR));
    if (!bar)
        return;
    // The bar counts 100 units to a line; OnScrollBarVertPositionChanged divides by the same 100,
    // so the two must change together.
    bar->SetMaximumPosition(m_nLinesCount * 100);
    bar->SetPageValue(visible * 100);
    const int T = m_spTextField ? m_spTextField->GetHeight() : 0;
    // The lowest offset need not be a whole number of lines. With 200 of text, a height of 50 and
    // a line height of 20, the offset 150 would give 700 of 1000, so the end is reported as the
    // maximum to bring the bar to its end.
    bar->SetCurrentPosition(m_nScrollY == T - H ? bar->GetMaximumPosition() : (m_nScrollY / m_nLineHeight) * 100);
}

// Keeps the offset between 0 and the part of the text that does not fit. Text that fits gives 0,
// which also keeps the clamp's limits in order.
void CEditBoxStub::ClampVerticalScroll()
{
    const int H = GetHeight();
    const int T = m_spTextField ? m_spTextField->GetHeight() : 0;
    m_nScrollY = H >= T ? 0 : std::clamp(m_nScrollY, 0, T - H);
}

// Takes the bar's new position, which the event carries as a pointer to an int, and scrolls the
// text to it.
void CEditBoxStub::OnScrollBarVertPositionChanged(IEvent* event)
{
    if (!m_pStage || !event || !event->GetUserData())
        return;
    CStageLock lock(m_pStage);
    const int p = *static_cast<const int*>(event->GetUserData());
    // The position is cut down to a whole line: 350 with a line height of 20 gives 3 * 20 = 60.
    m_nScrollY = m_nLineHeight > 0 ? (p / 100) * m_nLineHeight : 0;
    // Needed because the bar's maximum stands for all lines, which is more than the text can
    // scroll.
    ClampVerticalScroll();
    SetupTextFieldObjPosition();
    CalculateCursorRenderPosition();
}

// ---- Measure, layout, drawing ----

void CEditBoxStub::OnMeasure(int widthMeasure, int heightMeasure)
{
    // The box asks for its minimum or its padding, whichever is larger; the text does not count in
    // its own size.
    const int width = ResolveSizeAndState(std::max(GetMinimumWidth(), m_nPaddingLeft + m_nPaddingRight), widthMeasure, 0);
    const int height =
        ResolveSizeAndState(std::max(GetMinimumHeight(), m_nPaddingTop + m_nPaddingBottom), heightMeasure, 0);
    SetMeasuredDimension(width, height);
    // The resolved values may carry state bits beside the size, and these must not get into the
    // children's constraints.
    const int w = width & CMeasureConstraint::SIZE_MASK;
    const int h = height & CMeasureConstraint::SIZE_MASK;
    using M = CMeasureConstraint;
    if (m_spPromptTextField && m_spPromptTextField->GetVisible())
        MeasureChild(m_spPromptTextField.get(), M::Make(w, M::EXACTLY), M::Make(h, M::EXACTLY));
    if (m_spTextField && m_spTextField->GetVisible()) {
        int ws = M::Make(0, M::UNSPECIFIED);
        int hs = M::Make(0, M::UNSPECIFIED);
        if (m_bEditModeActive && m_bEditModeDynamicResize) {
            // While editing with dynamic resize, the text may grow up to 1024 wide, and OnLayout
            // widens the box to match.
            ws = M::Make(1024, M::AT_MOST);
        } else if (!m_bEditModeActive && m_bShowNotFitIndicator) {
            ws = M::Make(w, M::AT_MOST);
            hs = M::Make(h, M::AT_MOST);
        } else if (m_bWordWrap) {
            // Wrapping needs a fixed limit on the width and leaves the height free, so the lines
            // can run on below the box.
            ws = M::Make(w, M::AT_MOST);
        } else if (!m_bMultiline) {
            // A single line is limited in height but not in width; what does not fit is reached by
            // scrolling. Multiline text without wrapping keeps both free.
            hs = M::Make(h, M::AT_MOST);
        }
        m_spTextField->Measure(ws, hs);
    }
    if (m_spScrollBar)
        m_spScrollBar->Measure(M::Make(w, M::AT_MOST), M::Make(h, M::AT_MOST));
}

// Gives the children their places, then renews what depends on the text's layout. The order
// matters: the field's size, the characters' rectangles, the scroll offsets, the selection and
// last the caret, since the later steps use results of the earlier ones.
void CEditBoxStub::OnLayout(bool changed, int left, int top, int right, int bottom)
{
    (void)changed;
    TPoint<int> offset;
    const TRect<int>& active = GetActiveArea();
    // The prompt is moved by the corner of the texture's active area, unless that area is empty.
    if (GetTexture() && !(active.left == active.right && active.top == active.bottom))
        offset = TPoint<int>(active.left, active.top);
    const int innerWidth = right - left - m_nPaddingLeft - m_nPaddingRight;
    const int innerHeight = bottom - top - m_nPaddingTop - m_nPaddingBottom;
    if (m_spScrollBar)
        LayoutChildWithGravity(m_spScrollBar.get(), 0, 0, innerWidth, innerHeight, false);
    if (m_spTextField) {
        const int mw = m_spTextField->GetMeasuredWidth() & CMeasureConstraint::SIZE_MASK;
        const int mh = m_spTextField->GetMeasuredHeight() & CMeasureConstraint::SIZE_MASK;
        // The box widens to the left: with 200 inside and a text of 260, it becomes 260 wide at x
        // = -60, so its right edge is at 200.
        if (m_bEditModeActive && m_bEditModeDynamicResize && innerWidth < mw) {
            SetSize(mw, innerHeight);
            SetPosX(innerWidth - mw);
        }
        m_spTextField->SetSize(mw, mh);
        if (m_bWordWrap)
            MeasureBlankWidth();
        UpdateCharsBounds();
        CalculateScrollPosition();
    }
    if (m_spPromptTextField) {
        m_spPromptTextField->SetPos(offset.x + m_nPaddingLeft, offset.y + m_nPaddingTop);
        m_spPromptTextField->SetSize(innerWidth, innerHeight);
    }
    // Forced, because the markers are the same while the rectangles behind them are new.
    SetTextMarkers(m_nSelectionStart, m_nSelectionEnd, true);
    if (m_bEditModeActive)
        CalculateCursorRenderPosition();
}

// The scroll bar is drawn after the base class has drawn, with the box's own transparency applied.
void CEditBoxStub::Render(CRenderSupport* support, float parentAlpha)
{
    CImage::Render(support, parentAlpha);
    if (m_spScrollBar)
        RenderDisplayObject(m_spScrollBar.get(), support, parentAlpha * m_fAlpha);
}

// Draws the selection first, then the text over it, and the caret on top.
void CEditBoxStub::RenderAfterChildren(CRenderSupport* support, float alpha)
{
    if (!m_spTextField)
        return;
    if (m_spSelectionQuad && m_spSelectionQuad->GetVisible()) {
        // Positioned at drawing time, so the selection follows a scrolled text field without a new
        // ApplySelectionGeometry.
        m_spSelectionQuad->SetPos(m_spTextField->GetPosX() + m_nSelectionOffsetX,
                                  m_spTextField->GetPosY() + m_nSelectionOffsetY);
        RenderDisplayObject(m_spSelectionQuad.get(), support, alpha);
    }
    RenderDisplayObject(m_spTextField.get(), support, alpha);
    if (m_spCaretQuad && IsCaretShown())
        RenderDisplayObject(m_spCaretQuad.get(), support, alpha);
}

// Adds a visible, touchable scroll bar to the box's bounds. Only right and bottom may grow:
// LocalPoint takes left and top as the origin of the box.
void CEditBoxStub::GetBounds(IDisplayObject* target, TRect<int>& out)
{
    CQuad::GetBounds(target, out);
    if (!m_spScrollBar || !m_spScrollBar->GetVisible() || !m_spScrollBar->GetTouchable())
        return;
    TRect<int> bar;
    m_spScrollBar->GetBounds(target, bar);
    out.right = std::max(out.right, bar.right);
    out.bottom = std::max(out.bottom, bar.bottom);
}

// Hands the scroll bar the move that OnMouseMove stored during a drag.
void CEditBoxStub::UpdateFrame(long long elapsedMs)
{
    (void)elapsedMs;
    if (m_varDeferredScrollBarMove.GetType() == CKtvVariant::Type::NONE || !m_spScrollBar)
        return;
    // The stored move is taken out and cleared before the bar sees it, so it is delivered once,
    // and a move stored during the call is not wiped afterwards.
    CKtvVariant move = std::move(m_varDeferredScrollBarMove);
    m_varDeferredScrollBarMove.Clear();
    if (auto* bar = dynamic_cast<CDisplayObject*>(m_spScrollBar.get()))
        bar->OnMouseMove(move);
}

// Passes a new stage on to the objects the box draws itself, and makes itself their parent.
void CEditBoxStub::SetStage(IStage* stage)
{
    CImage::SetStage(stage);
    if (!stage)
        return;
    for (CDisplayObject* owned : {static_cast<CDisplayObject*>(m_spSelectionQuad.get()),
                                  static_cast<CDisplayObject*>(m_spTextField.get()),
                                  dynamic_cast<CDisplayObject*>(m_spScrollBar.get())}) {
        if (!owned)
            continue;
        owned->SetParent(this);
        owned->SetStage(stage);
    }
    // Asks for the frame calls that UpdateFrame needs to deliver a stored scroll bar move.
    stage->RegisterForUpdateFrameCall(GetSelfDisplayObjectPtr());
}

} // namespace libzarn
