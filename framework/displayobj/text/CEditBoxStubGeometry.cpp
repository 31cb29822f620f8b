// The edit box's geometry: character rectangles, lines, the cursor from a point, the selection quads, scrolling,
// the caret and the scroll bar.
#include <algorithm>

#include "framework/displayobj/text/CEditBoxStub.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/controls/IScrollBar.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"

namespace libzarn {

const TRect<int>& CEditBoxStub::BoundsAt(int index) const
{
    // Callers check that bounds exist; a position past them takes the last rectangle.
    const int last = static_cast<int>(m_vecCharsBounds.size()) - 1;
    // With an empty list last is -1, and std::clamp is undefined when its upper bound is below its
    // lower one, hence the callers' check.
    return m_vecCharsBounds[static_cast<size_t>(std::clamp(index, 0, last))];
}

bool CEditBoxStub::InLineBand(int line, int y) const
{
    return y >= line * m_nLineHeight && y < (line + 1) * m_nLineHeight;
}

// Lays out a single blank to get the width that UpdateCharsBounds gives to blanks at a wrap. If
// the calculation fails, the previous width stays.
void CEditBoxStub::MeasureBlankWidth()
{
    if (!m_spTextField)
        return;
    ITTFont::STTFontRenderParameters render;
    ITTFont::STTFontCalculateDrawParams params;
    std::vector<TRect<int>> rects;
    params.m_pRenderParams = &render;
    params.m_pCharRects = &rects;
    if (m_spTextField->CalculateFreeTextParams(" ", params))
        m_nBlankWidth = params.m_rcTextBounds.GetWidth();
}

// Walks text and glyphs with separate indices, because line feeds and blanks at a wrap take no
// glyph from the list. The current line is set last on each path past the null check, since
// GetCursorPosLine reads the rectangles, line count and height.
void CEditBoxStub::UpdateCharsBounds()
{
    if (!m_spTextField)
        return;
    if (!m_strText.empty()) {
        if (m_spTextField->GetLineHeight() > 0)
            m_nLineHeight = m_spTextField->GetLineHeight();
        m_nLinesCount = m_spTextField->GetTextLinesCount();
    } else {
        m_nLinesCount = 0;
    }
    const std::vector<TRect<int>>& glyphs = m_spTextField->GetCharsBounds();
    m_vecCharsBounds.clear();
    if (m_strText.empty()) {
        m_nCurrentLine = GetCursorPosLine(-1);
        return;
    }
    const bool lines = m_bMultiline || m_bWordWrap;
    if (glyphs.empty()) {
        if (m_bMultiline) {
            for (int i = 0; i < Length(); ++i)
                m_vecCharsBounds.emplace_back(0, i * m_nLineHeight, 0, (i + 1) * m_nLineHeight - 1);
            m_nLinesCount = Length() + 1;
        }
        m_nCurrentLine = GetCursorPosLine(-1);
        return;
    }
    // A glyph past the last one the font reported reuses the last, with no width at its right edge.
    auto glyphAt = [&glyphs](size_t index) {
        if (index < glyphs.size())
            return glyphs[index];
        const TRect<int>& last = glyphs.back();
        return TRect<int>(last.right, last.top, last.right, last.bottom);
    };
    if (!lines) {
        m_vecCharsBounds.reserve(m_strText.size());
        for (size_t i = 0; i < m_strText.size(); ++i)
            m_vecCharsBounds.push_back(glyphAt(i));
        m_nCurrentLine = GetCursorPosLine(-1);
        return;
    }
    int line = 0;
    int x = 0;
    size_t glyph = 0;
    const int lh = m_nLineHeight;
    for (size_t i = 0; i < m_strText.size(); ++i) {
        const wchar_t c = m_strText[i];
        // A blank is a wrap point when the next glyph already lies on a later line.
        if (c == L' ' && glyph < glyphs.size() && glyphs[glyph].top >= (line + 1) * lh) {
            // In "ab cd" wrapped after "ab", glyph 2 is already the "c" on the next line, so the
            // blank is placed behind "b" and the glyph index stays put.
            m_vecCharsBounds.emplace_back(x, line * lh, x + m_nBlankWidth, line * lh + lh - 1);
            for (int k = 1; i + 1 < m_strText.size() && m_strText[i + 1] == L' '; ++k) {
                ++i;
                // The extra 1 keeps neighbours from sharing a column: with x = 30 and a blank
                // width of 5 the run covers 30-35, 36-41, 42-47.
                const int left = x + k * (m_nBlankWidth + 1);
                m_vecCharsBounds.emplace_back(left, line * lh, left + m_nBlankWidth, line * lh + lh - 1);
            }
            ++line;
            x = 0;
        } else if (c == L'\n') {
            m_vecCharsBounds.emplace_back(x, line * lh, x, line * lh + lh - 1);
            ++line;
            x = 0;
        } else {
            const TRect<int> r = glyphAt(glyph++);
            m_vecCharsBounds.push_back(r);
            x = r.right;
        }
    }
    m_nCurrentLine = GetCursorPosLine(-1);
}

// A negative index stands for the cursor, and one past the last rectangle for the last line.
int CEditBoxStub::GetCursorPosLine(int index) const
{
    if (index < 0)
        index = m_nCursorPos;
    if (!(m_bMultiline || m_bWordWrap) || m_vecCharsBounds.empty())
        return 0;
    if (index >= static_cast<int>(m_vecCharsBounds.size()))
        return std::max(m_nLinesCount - 1, 0);
    if (m_nLinesCount <= 0 || m_nLineHeight <= 0)
        return 0;
    const TRect<int>& r = m_vecCharsBounds[static_cast<size_t>(index)];
    const int y = r.top == r.bottom ? r.top - 1 : r.top;
    // The band holding y, found by division rather than by a walk over the lines.
    if (y < 0)
        return 0;
    const int k = y / m_nLineHeight;
    return k < m_nLinesCount ? k : 0;
}

int CEditBoxStub::GetLineStartCursorPos(int line) const
{
    for (size_t i = 0; i < m_vecCharsBounds.size(); ++i) {
        if (InLineBand(line, m_vecCharsBounds[i].top))
            return static_cast<int>(i);
    }
    return 0;
}

int CEditBoxStub::GetLineEndCursorPos(int line) const
{
    for (int i = static_cast<int>(m_vecCharsBounds.size()) - 1; i >= 0; --i) {
        if (InLineBand(line, m_vecCharsBounds[static_cast<size_t>(i)].top))
            return i == Length() - 1 ? i + 1 : i;
    }
    return 0;
}

int CEditBoxStub::GetLineBySymbolYPos(int y) const
{
    if (m_nLinesCount <= 0 || m_nLineHeight <= 0)
        return 0;
    if (y < m_nLinesCount * m_nLineHeight)
        return y / m_nLineHeight;
    return m_nLinesCount - 1;
}

int CEditBoxStub::GetCursorPos(int x, int y) const
{
    if (m_vecCharsBounds.empty())
        return Length();
    // Moves x from the box's coordinates into the text field's, which the rectangles use.
    const int d = x - (m_spTextField ? m_spTextField->GetPosX() : 0);
    const int count = static_cast<int>(m_vecCharsBounds.size());
    if (!(m_bMultiline || m_bWordWrap)) {
        if (d >= m_vecCharsBounds.back().right)
            return Length();
        if (d < m_vecCharsBounds.front().left)
            return 0;
        for (int i = 0; i < count; ++i) {
            const TRect<int>& r = m_vecCharsBounds[static_cast<size_t>(i)];
            // The cursor goes behind a character only from 70% of its width on: for a rectangle
            // from 10 to 19 the limit is 16, so 15 gives i and 16 gives i + 1.
            if (r.left <= d && d <= r.right)
                return d >= r.left + static_cast<int>(static_cast<float>(r.right - r.left) * 0.7f) ? i + 1 : i;
        }
        return Length();
    }
    // The text field's position already holds the scroll, the alignment and the padding.
    const int target = GetLineBySymbolYPos(y - (m_spTextField ? m_spTextField->GetPosY() : -m_nScrollY));
    if (target < 0)
        return Length();
    // Each character's line is the band its rectangle lies in (line feeds and wrap blanks end their lines).
    int lastOnLine = -1;
    for (int i = 0; i < count; ++i) {
        const int line = GetCursorPosLine(i);
        if (line > target)
            break;
        if (line != target)
            continue;
        const TRect<int>& r = m_vecCharsBounds[static_cast<size_t>(i)];
        if (d < r.left)
            return i;
        if (d <= r.right)
            return d > r.left + static_cast<int>(static_cast<float>(r.right - r.left) * 0.7f) ? i + 1 : i;
        lastOnLine = i;
    }
    if (lastOnLine >= 0) {
        const bool lastOfText = lastOnLine == Length() - 1 && m_strText[static_cast<size_t>(lastOnLine)] != L'\n';
        return lastOfText ? lastOnLine + 1 : lastOnLine;
    }
    return Length();
}

} // namespace libzarn
