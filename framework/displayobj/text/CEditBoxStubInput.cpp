// The edit box's text model: setting the text, typed characters, the key table, the clipboard and the mask.
#include <algorithm>

#include "framework/app/CDevice.h"
#include "framework/displayobj/text/CEditBoxStub.h"
#include "framework/displayobj/text/CTextField.h"
#include "shared/text/KtvStringUtils.h"

namespace libzarn {

namespace {

// These values are compared with the low byte of the message's key, so a new entry has to stay
// below 256.
enum : int {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_SHIFT = 16,
    KEY_ESC = 27,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_DELETE = 46,
    KEY_A = 65,
    KEY_C = 67,
    KEY_V = 86,
    KEY_X = 88,
    KEY_F1 = 112,
    KEY_F24 = 135,
};

// A key missing from the message reads as false.
bool ReadBool(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* v = message.GetFromMap(key);
    return v && v->AsBool();
}

// A key missing from the message reads as 0, which for "char" means that nothing is typed.
int ReadInt(const CKtvVariant& message, const char* key)
{
    const CKtvVariant* v = message.GetFromMap(key);
    return v ? v->AsInt() : 0;
}

// A code point that may stand in the text: no lone surrogate, nothing beyond Unicode, no NUL.
bool IsStorable(wchar_t c)
{
    // The cast makes a negative wchar_t a huge number, so the upper bound refuses it too.
    const auto u = static_cast<uint32_t>(c);
    return u != 0 && u <= 0x10FFFF && !(u >= 0xD800 && u <= 0xDFFF);
}

} // namespace

// Replaces the whole text from program code. A text equal to the cached UTF-8 changes nothing, not
// even the cursor or the selection. Unlike the editing methods, this one does not call
// FireTextChangedEvent.
void CEditBoxStub::SetText(const TKtvString<char>& utf8)
{
    if (utf8 == m_strTextUtf8)
        return;
    // The markers go back to 0 while the old text is still in place, so they cannot point past the
    // end of a shorter new one. A text refused below has dropped the selection as well.
    SetTextMarkers(0, 0, false);
    TKtvString<wchar_t> wide = KtvString2WideString(std::string(utf8.c_str(), utf8.size()));
    if (!utf8.empty() && wide.empty())
        return; // not valid UTF-8: the text stays
    // The mask judges the text as it was passed in, before line breaks are dropped and the length
    // is cut. With m_bUseInputMaskForEditOnly set, text from the program skips the mask.
    if (m_mask.IsInForce() && !m_bUseInputMaskForEditOnly && !m_mask.Matches(utf8, wide.size()))
        return;
    std::erase_if(wide, [this](wchar_t c) { return c == L'\r' || (c == L'\n' && !m_bMultiline) || !IsStorable(c); });
    // Cutting comes after filtering, so dropped characters do not use up the maximum: with a
    // maximum of 3, a single-line box turns "a\r\nbcd" into "abcd" and then "abc". A maximum of 0
    // means no limit.
    if (m_nMaxChars > 0 && static_cast<int>(wide.size()) > m_nMaxChars)
        wide.resize(static_cast<size_t>(m_nMaxChars));
    m_strText = wide;
    // The cache is rebuilt from the stored text, since filtering and cutting may have made it
    // differ from the argument.
    RebuildUtf8();
    UpdateVisibility();
    SetCursorPos(Length());
}

bool CEditBoxStub::CandidateAllowed(const TKtvString<wchar_t>& candidate) const
{
    if (!m_mask.IsInForce())
        return true;
    // The length is tested before the conversion and the match, so an overlong candidate costs
    // neither.
    if (candidate.size() > CEditBoxInputMask::MAX_CANDIDATE_CODE_POINTS)
        return false;
    return m_mask.Matches(KtvWideString2String(candidate), candidate.size());
}

// Measures the candidate as it would be drawn and compares it with the box. A box that scrolls or
// grows while edited takes any length, and a candidate that cannot be measured is accepted.
bool CEditBoxStub::CandidateFits(const TKtvString<wchar_t>& candidate) const
{
    if (m_bAutoScroll || m_bEditModeDynamicResize || !m_spTextField)
        return true;
    ITTFont::STTFontRenderParameters render;
    ITTFont::STTFontCalculateDrawParams params;
    std::vector<TRect<int>> rects;
    params.m_pRenderParams = &render;
    // Both pointers refer to locals, so params must not outlive this call.
    params.m_pCharRects = &rects;
    params.m_rcArea = TRect<int>(0, 0, GetWidth(), GetHeight());
    // A password box shows asterisks, so that is what has to fit.
    if (!m_spTextField->CalculateFreeTextParams(DisplayedText(candidate), params))
        return true;
    return params.m_rcTextBounds.GetWidth() <= GetWidth() && params.m_rcTextBounds.GetHeight() <= GetHeight();
}

// Builds the complete text that would result and tests it before changing a member, so a refused
// character leaves text, cursor and selection as they were and sends no event. The key handlers
// call it for typed characters and for Enter in a multiline box.
void CEditBoxStub::InputChar(wchar_t c)
{
    const auto u = static_cast<uint32_t>(c);
    const bool lineFeed = u == 10 && m_bMultiline;
    // Of the control characters, the line feed alone can pass, and only in a multiline box. Code
    // 0, sent by keys without a character, stops here as well.
    if (!lineFeed && (u <= 31 || u == 127 || !IsStorable(c)))
        return;
    const bool selection = m_nSelectionStart != m_nSelectionEnd;
    const int lo = std::min(m_nSelectionStart, m_nSelectionEnd);
    const int hi = std::max(m_nSelectionStart, m_nSelectionEnd);
    TKtvString<wchar_t> candidate;
    int insertAt = 0;
    if (!selection) {
        // The maximum matters only when inserting. Typing over a selection swaps at least one
        // character for one, so the text cannot grow: at 5 of 5 characters, replacing 2 leaves 4.
        if (m_nMaxChars != 0 && Length() >= m_nMaxChars)
            return;
        insertAt = m_nCursorPos;
        candidate = m_strText;
        candidate.insert(candidate.begin() + insertAt, c);
    } else {
        insertAt = lo;
        candidate = m_strText.substr(0, static_cast<size_t>(lo));
        candidate.push_back(c);
        candidate.append(m_strText.substr(static_cast<size_t>(hi)));
    }
    // This conversion serves the mask and then becomes the cached UTF-8, so RebuildUtf8 is not
    // needed here.
    TKtvString<char> utf8 = KtvWideString2String(candidate);
    if (m_mask.IsInForce() && !m_mask.Matches(utf8, candidate.size()))
        return;
    if (!CandidateFits(candidate))
        return;
    m_strText = std::move(candidate);
    m_strTextUtf8 = std::move(utf8);
    // The new text has to be stored first: when typing at the end, insertAt + 1 lies past the old
    // text.
    SetCursorPos(insertAt + 1);
    ResetBlinkTimer();
    SetTextMarkers(0, 0, false);
    UpdateVisibility();
    FireTextChangedEvent();
}

// Erases [lo, hi) from the wide text alone. The cached UTF-8, the cursor and the markers are left
// to the caller, which follows with SetCursorPos and Refresh. An empty or reversed range does
// nothing.
void CEditBoxStub::RemoveRange(int lo, int hi)
{
    lo = ClampToText(lo);
    hi = ClampToText(hi);
    if (hi > lo)
        m_strText.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
}

// The common ending for edits made directly on m_strText. The UTF-8 cache is rebuilt first and the
// event sent last, so a listener finds text, selection and visibility already up to date.
void CEditBoxStub::Refresh()
{
    RebuildUtf8();
    SetTextMarkers(0, 0, false);
    UpdateVisibility();
    FireTextChangedEvent();
}

// The markers may stand in either order, hence the min and max. An empty selection leaves the
// clipboard as it was. A password box is not recognised here; the caller has to keep it out.
void CEditBoxStub::CopySelection()
{
    const int lo = std::min(m_nSelectionStart, m_nSelectionEnd);
    const int hi = std::max(m_nSelectionStart, m_nSelectionEnd);
    CDevice* device = CDevice::GetInstance();
    if (!device || hi <= lo)
        return;
    const TKtvString<wchar_t> part = m_strText.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    device->CopyTextToClipboard(part.c_str());
}

// Puts the clipboard text in place of the selection, or at the cursor when there is none.
void CEditBoxStub::Paste()
{
    CDevice* device = CDevice::GetInstance();
    const wchar_t* clip = device ? device->GetTextFromClipboard() : nullptr;
    if (!clip || !*clip)
        return;
    TKtvString<wchar_t> pasted(clip);
    // A paste longer than the maximum could never be taken whole, and matching it alone could exhaust the stack:
    // it is refused by the maximum before the mask sees it (a refusal by the maximum still notifies).
    if (m_nMaxChars < 0 || (m_nMaxChars > 0 && static_cast<int>(pasted.size()) > m_nMaxChars)) {
        Refresh();
        return;
    }
    // The mask is asked about the clipboard text by itself and before filtering. A refusal here is
    // silent, unlike one by the maximum.
    if (!CandidateAllowed(pasted))
        return;
    std::erase_if(pasted,
                  [this](wchar_t c) { return c == L'\r' || (c == L'\n' && !m_bMultiline) || !IsStorable(c); });
    const bool selection = m_nSelectionStart != m_nSelectionEnd;
    // Without a selection both ends are the cursor, so the same code inserts. In "abcdef" with 2
    // to 4 selected, pasting "XY" gives "abXYef" and puts the cursor at 4.
    const int from = selection ? std::min(m_nSelectionStart, m_nSelectionEnd) : m_nCursorPos;
    const int to = selection ? std::max(m_nSelectionStart, m_nSelectionEnd) : m_nCursorPos;
    TKtvString<wchar_t> candidate = m_strText.substr(0, static_cast<size_t>(from));
    candidate.append(pasted);
    candidate.append(m_strText.substr(static_cast<size_t>(to)));
    if (!CandidateFits(candidate))
        return;
    // The first length test saw the pasted text alone; this one sees the joined text. With a
    // maximum of 5, pasting "xy" into "abcd" would make 6, so the text stays, yet Refresh below
    // still clears the selection and notifies.
    if (m_nMaxChars == 0 || static_cast<int>(candidate.size()) <= m_nMaxChars) {
        m_strText = candidate;
        SetCursorPos(from + static_cast<int>(pasted.size()));
    }
    Refresh();
}

// Applies the markers a key handler worked out. Scrolling comes before the caret, because the
// caret is placed from the text field's position, which scrolling moves.
void CEditBoxStub::FinishKey(int start, int end)
{
    SetTextMarkers(start, end, false);
    CalculateScrollPosition();
    CalculateCursorRenderPosition();
}

// Works on the caller's copies of the markers, which take effect in FinishKey. With Shift, start
// is the fixed end and end follows the cursor: from 3, Shift+Right twice gives 3 to 5, and
// Shift+Left then gives 3 to 4. Without Shift the selection collapses.
void CEditBoxStub::MoveCursorByKey(int newPos, bool shift, int& start, int& end)
{
    const int old = m_nCursorPos;
    SetCursorPos(newPos);
    if (shift) {
        if (start == end)
            start = old;
        end = m_nCursorPos;
    } else {
        start = end = 0;
    }
}

bool CEditBoxStub::OnKeyDown(const CKtvVariant& message)
{
    // Returning false tells the caller that the key was not used.
    if (!m_bEditModeActive || m_bTouchDevice)
        return false;
    const bool shift = ReadBool(message, "shift");
    const bool cmd = ReadBool(message, "cmd");
    // Only the low byte counts: a key of 321 is handled as 65, KEY_A.
    const int key = ReadInt(message, "key") & 0xFF;
    const int character = ReadInt(message, "char");
    return cmd ? OnKeyDownWithCmd(key, character, shift) : OnKeyDownPlain(key, character, shift);
}

// Handles keys pressed with cmd. The local start and end are written back by FinishKey, so a
// branch that calls Paste or InputChar must read the fields again, or the old selection would
// return.
bool CEditBoxStub::OnKeyDownWithCmd(int key, int character, bool shift)
{
    int start = m_nSelectionStart;
    int end = m_nSelectionEnd;
    switch (key) {
    case KEY_END:
    case KEY_HOME: {
        const int old = m_nCursorPos;
        // With cmd these keys go to the ends of the whole text; without it, a multiline or wrapped
        // box stops at the ends of the line.
        SetCursorPos(key == KEY_END ? Length() : 0);
        if (shift) {
            start = old;
            end = m_nCursorPos;
        } else {
            start = end = 0;
        }
        break;
    }
    case KEY_A:
        start = 0;
        end = Length();
        break;
    case KEY_C:
    case KEY_X:
        // A password box gives nothing to the clipboard, and its text is not cut either. The key
        // still counts as handled.
        if (m_eInputFlag == INPUT_FLAG_PASSWORD || start == end)
            break;
        CopySelection();
        // In a disabled box cutting only copies.
        if (key == KEY_X && m_bEnabled) {
            const int lo = std::min(start, end);
            RemoveRange(lo, std::max(start, end));
            // The cursor may have stood at the far end of the removed range, so it moves to where
            // the range began.
            SetCursorPos(lo);
            Refresh();
            start = end = 0;
        }
        break;
    case KEY_V:
        if (m_bEnabled) {
            Paste();
            start = m_nSelectionStart;
            end = m_nSelectionEnd;
        }
        break;
    case KEY_ENTER:
        // Plain Enter inserts a line feed in a multiline box, so there this combination is what
        // ends the input.
        if (m_bMultiline) {
            SetFocusedState(false);
            PostFrameworkMessage(ZRM_EN_ENTER, CKtvVariant());
            start = end = 0;
        }
        break;
    default:
        // A combination that carries no character is passed on, with the selection untouched.
        if (character == 0)
            return false;
        InputChar(static_cast<wchar_t>(character));
        start = m_nSelectionStart;
        end = m_nSelectionEnd;
        break;
    }
    FinishKey(start, end);
    return true;
}

// Handles keys pressed without cmd, keeping the same local copies of the markers as
// OnKeyDownWithCmd.
bool CEditBoxStub::OnKeyDownPlain(int key, int character, bool shift)
{
    // A key from the ignored list ends editing and is reported as unused, so the caller can act on
    // it.
    if (std::find(m_vecIgnoredKeys.begin(), m_vecIgnoredKeys.end(), static_cast<unsigned char>(key)) !=
        m_vecIgnoredKeys.end()) {
        ResetBlinkTimer();
        SetFocusedState(false);
        return false;
    }
    int start = m_nSelectionStart;
    int end = m_nSelectionEnd;
    const bool lines = m_bMultiline || m_bWordWrap;
    switch (key) {
    case KEY_BACKSPACE:
    case KEY_DELETE:
        if (m_bEnabled && !m_strText.empty()) {
            if (start == end) {
                if (key == KEY_BACKSPACE && m_nCursorPos > 0) {
                    RemoveRange(m_nCursorPos - 1, m_nCursorPos);
                    // RemoveRange leaves m_nCursorPos alone, so the old value still counts here:
                    // from 3, the character at 2 goes and the cursor lands on 2.
                    SetCursorPos(m_nCursorPos - 1);
                } else if (key == KEY_DELETE) {
                    // At the end of the text both bounds clamp to the same position, and nothing
                    // is erased.
                    RemoveRange(m_nCursorPos, m_nCursorPos + 1);
                    SetCursorPos(m_nCursorPos);
                }
            } else {
                const int lo = std::min(start, end);
                RemoveRange(lo, std::max(start, end));
                SetCursorPos(lo);
            }
            Refresh();
            start = end = 0;
        }
        if (key == KEY_DELETE)
            ResetBlinkTimer();
        break;
    case KEY_TAB:
        PostFrameworkMessage(shift ? ZRM_EN_TAB_PREVIOUS : ZRM_EN_TAB_NEXT, CKtvVariant());
        SetFocusedState(false);
        start = end = 0;
        break;
    case KEY_ENTER:
        if (m_bMultiline) {
            // The line feed has to pass the same maximum, mask and fit tests as a typed character.
            InputChar(L'\n');
            start = m_nSelectionStart;
            end = m_nSelectionEnd;
        } else {
            SetFocusedState(false);
            PostFrameworkMessage(ZRM_EN_ENTER, CKtvVariant());
            start = end = 0;
        }
        break;
    case KEY_ESC:
        if (m_bExitByEscKey) {
            ResetBlinkTimer();
            SetFocusedState(false);
            start = end = 0;
        }
        break;
    case KEY_END:
        MoveCursorByKey(lines ? GetLineEndCursorPos(m_nCurrentLine) : Length(), shift, start, end);
        ResetBlinkTimer();
        break;
    case KEY_HOME:
        MoveCursorByKey(lines ? GetLineStartCursorPos(m_nCurrentLine) : 0, shift, start, end);
        ResetBlinkTimer();
        break;
    case KEY_LEFT:
        MoveCursorByKey(m_nCursorPos > 0 ? m_nCursorPos - 1 : m_nCursorPos, shift, start, end);
        ResetBlinkTimer();
        break;
    case KEY_RIGHT:
        MoveCursorByKey(m_nCursorPos < Length() ? m_nCursorPos + 1 : m_nCursorPos, shift, start, end);
        ResetBlinkTimer();
        break;
    case KEY_UP:
    case KEY_DOWN:
        MoveCursorVertically(key == KEY_DOWN, shift, start, end);
        break;
    default:
        // These keys type nothing, whatever character the message carries, and they keep the
        // selection.
        if (key == KEY_SHIFT || (key >= KEY_F1 && key <= KEY_F24))
            break;
        InputChar(static_cast<wchar_t>(character));
        start = m_nSelectionStart;
        end = m_nSelectionEnd;
        break;
    }
    FinishKey(start, end);
    return true;
}

// Moves by aiming a point at the middle of the neighbouring line, at the current character's
// horizontal centre, and asking GetCursorPos what lies there. When there is no line to go to,
// cursor and markers stay unchanged.
void CEditBoxStub::MoveCursorVertically(bool down, bool shift, int& start, int& end)
{
    if (!(m_bMultiline || m_bWordWrap) || m_vecCharsBounds.empty())
        return;
    const int count = static_cast<int>(m_vecCharsBounds.size());
    const bool atEnd = m_nCursorPos >= Length() || m_nCursorPos >= count;
    int x = 0;
    if (!atEnd) {
        const TRect<int>& r = BoundsAt(m_nCursorPos);
        x = r.left + ((r.right - r.left) >> 1);
    } else {
        // Behind the last character there is no rectangle to centre on, so the aim is one pixel
        // past the last one.
        x = BoundsAt(count - 1).right + 1;
    }
    int y = 0;
    if (down) {
        if (m_nCurrentLine >= m_nLinesCount || atEnd)
            return;
        y = (m_nCurrentLine + 1) * m_nLineHeight + (m_nLineHeight >> 1);
    } else {
        if (m_nCurrentLine < 1)
            return;
        y = m_nCurrentLine * m_nLineHeight - (m_nLineHeight >> 1);
    }
    // The point goes to GetCursorPos in the box's coordinates, through the text field's position.
    const int tx = m_spTextField ? m_spTextField->GetPosX() : 0;
    // Without a text field, the scroll offset alone stands in for its position.
    const int ty = m_spTextField ? m_spTextField->GetPosY() : -m_nScrollY;
    MoveCursorByKey(GetCursorPos(x + tx, y + ty), shift, start, end);
}

} // namespace libzarn
