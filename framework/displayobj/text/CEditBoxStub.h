/*
 * Combines a drawable image object with the edit interface and holds the state of one text entry.
 * The wide string is the text being edited, and cursor and selection are positions in it, while
 * users of the interface read a UTF-8 copy. The text field lays out the glyphs, UpdateCharsBounds
 * turns its result into one rectangle per character, and the line and point lookups work from
 * those rectangles. That order matters: after a change of text or layout the rectangles have to be
 * rebuilt before a lookup can give the right line or position.
 */
#pragma once
// The framework's own text entry: keeps the text as one wide character per code point, draws it with a text field,
// draws caret and selection with quads, and handles keys, characters, the mouse, the clipboard and focus itself.

#include <chrono>
#include <memory>
#include <vector>

#include "framework/base/TRect.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/editbox/CEditBoxInputMask.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

// Forward declarations are enough because these types appear here only behind pointers and
// shared_ptr; a source file that calls into them includes the full header, as the geometry code
// does for CTextField.
class CEventListener;
class CQuad;
class CTextField;
class IEvent;
class ITextField;

class CEditBoxStub : public CImage, public IEditBox {
public:
    // The caret shows for this long, then hides for as long.
    static constexpr long long BLINK_HALF_PERIOD_MS = 350;

    ~CEditBoxStub() override;

    // IEditBox
    const TKtvString<char>& GetText() const override { return m_strTextUtf8; }
    void SetText(const TKtvString<char>& utf8) override;
    const TKtvString<char>& GetFont() const override { return m_strFontName; }
    void SetFont(const TKtvString<char>& name) override;
    unsigned short GetFontSize() const override { return m_nFontSize; }
    void SetFontSize(unsigned short pixels) override;
    void SetFontSize(const TKtvString<char>& size) override;
    const SColor& GeTextColor() const override { return m_colorText; }
    void SetTextColor(const SColor& color) override;
    int GetAlign() const override { return m_nAlign; }
    void SetAlign(int flags) override;
    const TKtvString<char>& GetInputMask() const override { return m_mask.GetText(); }
    bool SetInputMask(const TKtvString<char>& mask) override;
    const TKtvString<char>& GetPromptText() const override { return m_strPromptText; }
    void SetPromptText(const TKtvString<char>& text) override;
    const TKtvString<char>& GetPromptFont() const override { return m_strPromptFontName; }
    void SetPromptFont(const TKtvString<char>& name) override;
    unsigned short GetPromptFontSize() const override { return m_nPromptFontSize; }
    void SetPromptFontSize(unsigned short pixels) override;
    void SetPromptFontSize(const TKtvString<char>& size) override;
    const SColor& GetPromptColor() const override { return m_colorPrompt; }
    void SetPromptColor(const SColor& color) override;
    void SetBackgroundTexture(const std::shared_ptr<ITexture>& texture) override;
    void SetBackgroundTexture(const std::string& name) override;
    const TKtvString<char>& GetPromptLangId() const override { return m_strPromptLangId; }
    void SetPromptLangId(const TKtvString<char>& id) override;
    int GetMaxChars() const override { return m_nMaxChars; }
    void SetMaxChars(int count) override;
    const SColor& GetSelectionColor() const override { return m_colorSelection; }
    void SetSelectionColor(const SColor& color) override;
    bool GetSelectAllOnFocusingClick() const override { return m_bSelectAllOnFocusingClick; }
    void SetSelectAllOnFocusingClick(bool select) override { m_bSelectAllOnFocusingClick = select; }
    void SelectAllText() override;
    eInputMode GetInputMode() const override { return m_eInputMode; }
    void SetInputMode(eInputMode mode) override;
    eInputFlag GetInputFlag() const override { return m_eInputFlag; }
    void SetInputFlag(eInputFlag flag) override;
    eKeyboardReturnType GetKeyboardReturnType() const override { return m_eKeyboardReturnType; }
    void SetKeyboardReturnType(eKeyboardReturnType type) override { m_eKeyboardReturnType = type; }
    void MoveCursorToPos(int position) override;

    const SColor& GetBackgroundColor() const { return m_colorBackground; }
    void SetBackgroundColor(const SColor& color);
    void UpdateVisibility();
    static eInputMode GetInputModeFromDefinitionString(const TKtvString<char>& word);
    static eInputFlag GetInputFlagFromDefinitionString(const TKtvString<char>& word);
    static eKeyboardReturnType GetKeyboardReturnTypeFromDefinitionString(const TKtvString<char>& word);
    // Types one character; refused characters change nothing and send nothing.
    void InputChar(wchar_t c);
    // Stores the selection markers (clamped to the text) and lays the selection quads out over them.
    void SetTextMarkers(int start, int end, bool force);
    // The cursor position for a point in the box's coordinates.
    int GetCursorPos(int x, int y) const;
    // Returns the stored position, while the overload above works one out from a point and, being
    // const, leaves the cursor where it is.
    int GetCursorPos() const { return m_nCursorPos; }
    void SetCursorPos(int position);
    // The blink start is kept in nanoseconds but the half period in milliseconds, so comparing
    // them needs a factor of 1,000,000: 350 ms is 350,000,000 ns. Counted from the start, 400 ms
    // falls in the hidden half and 750 ms in a visible one.
    void ResetBlinkTimer();
    void FireTextChangedEvent();
    void SetEditModeActive(bool active);
    int GetCursorPosLine(int index) const;
    int GetLineStartCursorPos(int line) const;
    int GetLineEndCursorPos(int line) const;
    int GetLineBySymbolYPos(int y) const;
    // Needs the text field to hold the new text already, because the glyph rectangles, line count
    // and line height are read from it.
    void UpdateCharsBounds();
    void CalculateScrollPosition();
    void SetupTextFieldObjPosition();
    void CalculateCursorRenderPosition();
    void OnScrollBarVertPositionChanged(IEvent* event);
    void UpdateScrollbarVertState();

    // Read-outs for tools and tests.
    const TKtvString<wchar_t>& GetWideText() const { return m_strText; }
    int GetSelectionStart() const { return m_nSelectionStart; }
    int GetSelectionEnd() const { return m_nSelectionEnd; }
    bool IsEditModeActive() const { return m_bEditModeActive; }
    bool IsMultiline() const { return m_bMultiline; }
    bool IsWordWrap() const { return m_bWordWrap; }
    bool IsAutoScroll() const { return m_bAutoScroll; }
    float GetCursorHeightRelative() const { return m_fCursorHeightRelative; }
    const std::vector<unsigned char>& GetIgnoredKeyCodes() const { return m_vecIgnoredKeys; }
    // Refers to the live list, which UpdateCharsBounds clears and refills, so a caller that needs
    // the rectangles for longer should copy them.
    const std::vector<TRect<int>>& GetCharsBounds() const { return m_vecCharsBounds; }
    int GetLineHeight() const { return m_nLineHeight; }
    int GetLinesCount() const { return m_nLinesCount; }
    int GetCurrentLine() const { return m_nCurrentLine; }
    int GetScrollX() const { return m_nScrollX; }
    int GetScrollY() const { return m_nScrollY; }
    const std::shared_ptr<CTextField>& GetTextFieldObject() const { return m_spTextField; }
    const std::shared_ptr<CTextField>& GetPromptTextFieldObject() const { return m_spPromptTextField; }
    const std::shared_ptr<CQuad>& GetSelectionQuad() const { return m_spSelectionQuad; }
    const std::shared_ptr<CQuad>& GetCaretQuad() const { return m_spCaretQuad; }
    const std::shared_ptr<IDisplayObject>& GetScrollBarObject() const { return m_spScrollBar; }
    // Whether the caret is drawn at this moment (edit mode and the visible half of the blink).
    bool IsCaretShown() const;

    // IDisplayObject / CDisplayObject
    void SetFocusedState(bool focused) override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void GetBounds(IDisplayObject* target, TRect<int>& out) override;
    // The result is untyped, so it must be cast to exactly the interface that was asked for: the
    // CImage and IEditBox parts of one box can lie at different addresses, and a void pointer
    // doesn't record which one it holds.
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthMeasure, int heightMeasure) override;
    void UpdateFrame(long long elapsedMs) override;
    void Render(CRenderSupport* support, float parentAlpha) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    bool OnMouseWheel(const CKtvVariant& message) override;
    bool OnKeyDown(const CKtvVariant& message) override;
    void SetStage(IStage* stage) override;
    void RenderAfterChildren(CRenderSupport* support, float alpha) override;

protected:
    // Protected, so code outside the class and its descendants can't create a bare box and miss
    // Construct(), which has to follow the constructor.
    CEditBoxStub();
    // The construction steps that need the object's own shared pointer-free members; run by the factories.
    void Construct();

private:
    // Keyboard rows.
    bool OnKeyDownWithCmd(int key, int character, bool shift);
    bool OnKeyDownPlain(int key, int character, bool shift);
    // The selection travels through start and end by reference, so the caller's own values can
    // change here; FinishKey takes the pair by value.
    void MoveCursorByKey(int newPos, bool shift, int& start, int& end);
    void MoveCursorVertically(bool down, bool shift, int& start, int& end);
    void RemoveRange(int lo, int hi);
    void Refresh();
    void CopySelection();
    void Paste();
    void FinishKey(int start, int end);
    bool CandidateAllowed(const TKtvString<wchar_t>& candidate) const;
    bool CandidateFits(const TKtvString<wchar_t>& candidate) const;
    TKtvString<char> DisplayedText(const TKtvString<wchar_t>& text) const;
    void RebuildUtf8();
    // Counts characters, not UTF-8 bytes, and doubles as the cursor position behind the last
    // character.
    int Length() const { return static_cast<int>(m_strText.size()); }
    int ClampToText(int position) const;

    // Geometry helpers.
    const TRect<int>& BoundsAt(int index) const;
    bool InLineBand(int line, int y) const;
    void MeasureBlankWidth();
    void MeasureEmptyLineHeight();
    void ApplySelectionGeometry();
    bool IsOverScrollBar(const TPoint<int>& point) const;
    TPoint<int> LocalPoint(const CKtvVariant& message);
    void ClampVerticalScroll();
    void SetAppCursor(eAppCursor cursor);
    void TakeFocusFromClick();
    void BuildScrollBar(const CKtvVariant& definition);
    void ReadFontSize(const CKtvVariant& value, bool prompt);

    TKtvString<wchar_t> m_strText;
    // UTF-8 form of m_strText, handed out by GetText, so a change to m_strText has to be carried
    // over here. Positions don't carry over: "é€" is two characters but five bytes, so a cursor
    // index must not be used on this string.
    TKtvString<char> m_strTextUtf8;
    TKtvString<char> m_strPromptText;
    TKtvString<char> m_strFontName;
    TKtvString<char> m_strPromptFontName;
    // Sizes are 16-bit, so an int passed to the setter is cut down silently: 70000 would arrive as
    // 4464.
    unsigned short m_nFontSize = 0;
    unsigned short m_nPromptFontSize = 0;
    SColor m_colorText{0xFF000000u};
    SColor m_colorPrompt{0x00000000u};
    SColor m_colorSelection{0xFF88C3FFu};
    SColor m_colorBackground{0xFFFFFFFFu};
    TKtvString<char> m_strPromptLangId;
    bool m_bEditModeActive = false;
    int m_nMaxChars = 80;
    int m_nAlign = 0x42;
    // Also owns the mask's text, which GetInputMask reads from here, so there is no second copy to
    // keep in step.
    CEditBoxInputMask m_mask;
    bool m_bUseInputMaskForEditOnly = false;
    // This flag or m_bWordWrap alone is enough to switch the geometry from one row to lines. Only
    // this one gives rectangles to a text for which the text field reports no glyphs.
    bool m_bMultiline = false;
    bool m_bWordWrap = false;
    bool m_bShowNotFitIndicator = false;
    bool m_bEditModeDynamicResize = false;
    float m_fCursorHeightRelative = 1.0f;
    bool m_bExitByEscKey = false;
    bool m_bAutoScroll = false;
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    int m_nSelectionOffsetX = 0;
    int m_nSelectionOffsetY = 0;
    CKtvVariant m_varDeferredScrollBarMove;
    bool m_bTouchDevice = false;
    // Can be empty; the geometry code checks it before each use and then either returns early or
    // falls back to a default offset.
    std::shared_ptr<CTextField> m_spTextField;
    // Doesn't own the object, so it is usable only while a shared pointer elsewhere keeps that
    // object alive.
    ITextField* m_pTextField = nullptr;
    std::shared_ptr<CTextField> m_spPromptTextField;
    ITextField* m_pPromptTextField = nullptr;
    std::shared_ptr<CQuad> m_spSelectionQuad;
    std::shared_ptr<CQuad> m_spCaretQuad;
    std::shared_ptr<IDisplayObject> m_spScrollBar;
    std::shared_ptr<CEventListener> m_spScrollBarListener;
    eInputMode m_eInputMode = INPUT_MODE_SINGLELINE;
    eInputFlag m_eInputFlag = INPUT_FLAG_ALL;
    eKeyboardReturnType m_eKeyboardReturnType = KEYBOARD_RETURN_DEFAULT;
    eAppCursor m_eSavedCursorType = APP_CURSOR_ARROW;
    int m_nSelectionStart = 0;
    int m_nSelectionEnd = 0;
    // Lies between characters: position p is in front of character p, and Length() is behind the
    // last one, so "abc" has the four positions 0 to 3.
    int m_nCursorPos = 0;
    bool m_bMouseButtonDown = false;
    bool m_bSelectAllOnFocusingClick = false;
    bool m_bSelectedAllOnThisClick = false;
    bool m_bScrollBarPressed = false;
    TPoint<int> m_ptPress;
    // Nanoseconds of the display object's monotonic clock.
    int64_t m_llBlinkStartNs = 0;
    // Either empty or exactly one rectangle per character of m_strText, in text order, so one
    // index serves both. It is empty for an empty text, and also when no glyphs are reported and
    // the box isn't multiline. Coordinates are relative to the text field, not to the box.
    std::vector<TRect<int>> m_vecCharsBounds;
    // Holds codes from 0 to 255 only, while the key handlers take an int; 300 would be stored as
    // 44.
    std::vector<unsigned char> m_vecIgnoredKeys;
    // Stays 0 until a height is known, so code that divides by it must test it first.
    // UpdateCharsBounds keeps the old value when the text is empty or the text field reports no
    // positive height.
    int m_nLineHeight = 0;
    int m_nBlankWidth = 0;
    // Zero for an empty text, so the last line's index, count minus one, needs a guard against
    // going negative.
    int m_nLinesCount = 0;
    // Cached result of GetCursorPosLine for the cursor, taken by UpdateCharsBounds after the
    // rectangles are rebuilt.
    int m_nCurrentLine = 0;
};

} // namespace libzarn
