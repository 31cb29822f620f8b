/*
 * Keeps an edit box's text, caret and selection in step with the text fields and quads that show
 * them. The wide string m_strText is the master; its UTF-8 copy has to be rebuilt after a change,
 * before UpdateVisibility shows it. Cursor and selection are positions in the wide string, from 0
 * to its length. Definition keys go mostly through the same setters that code calls, and many of
 * those skip unchanged values. Gaining or losing focus switches edit mode, which prepares the
 * caret or resets selection, cursor and scrolling.
 */
#include "framework/displayobj/text/CEditBoxStub.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/controls/IScrollBar.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "shared/text/KtvStringUtils.h"

namespace libzarn {

namespace {

using VariantType = CKtvVariant::Type;

// Null gives false, so the result of a key lookup can be tested directly.
bool IsText(const CKtvVariant* v)
{
    return v && v->GetType() == VariantType::STRING;
}

bool IsBool(const CKtvVariant* v)
{
    return v && v->GetType() == VariantType::BOOL;
}

bool IsNumber(const CKtvVariant* v)
{
    if (!v)
        return false;
    const VariantType t = v->GetType();
    // Relies on the numeric types standing together in the enum from BYTE to DOUBLE; a new type
    // placed between them would count as a number.
    return t >= VariantType::BYTE && t <= VariantType::DOUBLE;
}

TKtvString<char> Lowered(const TKtvString<char>& word)
{
    TKtvString<char> out = word;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and a plain char may be negative.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

CEditBoxStub::CEditBoxStub()
{
    m_bTouchable = true;
    m_bFocusable = true;
    m_eCursorType = APP_CURSOR_IBEAM;
    CDevice* device = CDevice::GetInstance();
    // With no device object the box counts as a desktop one.
    m_bTouchDevice = device && device->GetDeviceType() != IDevice::DEVICE_TYPE_DESKTOP;

    // Any of the four parts made here may come back empty, which is why the methods below test
    // them before use.
    m_spSelectionQuad = CQuad::Create();
    if (m_spSelectionQuad)
        m_spSelectionQuad->SetColor(m_colorSelection);
    m_spCaretQuad = CQuad::Create();
    if (m_spCaretQuad) {
        // The anchor puts the caret's reference point on its left edge at half height.
        m_spCaretQuad->SetAnchorPoint(TPoint<float>(0.0f, 0.5f));
        m_spCaretQuad->SetWidth(ConvertDipToPx(1u));
        m_spCaretQuad->SetColor(m_colorText);
    }
    m_spTextField = CTextField::Create();
    if (m_spTextField) {
        // The raw pointer refers to the object the shared pointer owns and is valid only while
        // that ownership lasts.
        m_pTextField = m_spTextField.get();
        m_spTextField->SetAlign(0x42);
        m_spTextField->SetFontColor(m_colorText);
    }
    m_spPromptTextField = CTextField::Create();
    if (m_spPromptTextField) {
        m_pPromptTextField = m_spPromptTextField.get();
        m_spPromptTextField->SetAlign(0x42);
    }
}

// Kept apart from the constructor so that the prompt is attached after a shared pointer owns the
// box; CEditBox::Create calls it in that order.
void CEditBoxStub::Construct()
{
    if (m_spPromptTextField)
        AddChild(m_spPromptTextField, true);
    UpdateVisibility();
}

CEditBoxStub::~CEditBoxStub()
{
    // The listener holds a bare pointer to this box. A scroll bar that outlives the box would
    // otherwise call into a destroyed object.
    if (m_spScrollBar && m_spScrollBarListener)
        m_spScrollBar->RemoveEventListener(m_spScrollBarListener);
}

void* CEditBoxStub::QueryInterface(eDisplayObjectInterfaces id)
{
    // The cast to IEditBox comes before the conversion to void*, since that base may sit at
    // another address inside the object. Callers must cast the result back to IEditBox*.
    if (id == DISPLAY_OBJECT_INTERFACE_EDIT_BOX)
        return static_cast<IEditBox*>(this);
    return CImage::QueryInterface(id);
}

// ---- Setters ----

void CEditBoxStub::SetFont(const TKtvString<char>& name)
{
    if (name == m_strFontName)
        return;
    m_strFontName = name;
    // The cached height was measured with the previous font, so it is dropped.
    m_nLineHeight = 0;
    if (m_spTextField)
        m_spTextField->SetFont(name);
}

void CEditBoxStub::SetFontSize(unsigned short pixels)
{
    if (pixels == m_nFontSize)
        return;
    m_nFontSize = pixels;
    m_nLineHeight = 0;
    if (m_spTextField)
        m_spTextField->SetFontSize(pixels);
}

void CEditBoxStub::SetFontSize(const TKtvString<char>& size)
{
    m_nLineHeight = 0;
    if (m_spTextField)
        m_spTextField->SetFontSize(size);
}

void CEditBoxStub::SetTextColor(const SColor& color)
{
    if (color == m_colorText)
        return;
    m_colorText = color;
    if (m_spTextField)
        m_spTextField->SetFontColor(color);
    // The caret follows the text colour and has no colour setting of its own.
    if (m_spCaretQuad)
        m_spCaretQuad->SetColor(color);
    Invalidate(true);
}

void CEditBoxStub::SetAlign(int flags)
{
    if (flags == m_nAlign)
        return;
    m_nAlign = flags;
    if (m_spTextField)
        m_spTextField->SetAlign(flags);
    Invalidate(true);
}

bool CEditBoxStub::SetInputMask(const TKtvString<char>& mask)
{
    // Returns the mask's own verdict. Text already in the box is not checked against the new mask
    // here.
    return m_mask.Set(mask);
}

void CEditBoxStub::SetPromptText(const TKtvString<char>& text)
{
    if (text == m_strPromptText)
        return;
    m_strPromptText = text;
    if (m_spPromptTextField)
        m_spPromptTextField->SetText(text);
    UpdateVisibility();
}

void CEditBoxStub::SetPromptFont(const TKtvString<char>& name)
{
    if (name == m_strPromptFontName)
        return;
    m_strPromptFontName = name;
    if (m_spPromptTextField)
        m_spPromptTextField->SetFont(name);
}

void CEditBoxStub::SetPromptFontSize(unsigned short pixels)
{
    if (pixels == m_nPromptFontSize)
        return;
    m_nPromptFontSize = pixels;
    if (m_spPromptTextField)
        m_spPromptTextField->SetFontSize(pixels);
}

void CEditBoxStub::SetPromptFontSize(const TKtvString<char>& size)
{
    if (m_spPromptTextField)
        m_spPromptTextField->SetFontSize(size);
}

void CEditBoxStub::SetPromptColor(const SColor& color)
{
    if (color == m_colorPrompt)
        return;
    m_colorPrompt = color;
    if (m_spPromptTextField)
        m_spPromptTextField->SetFontColor(color);
}

void CEditBoxStub::SetBackgroundTexture(const std::shared_ptr<ITexture>& texture)
{
    SetTexture(texture);
}

void CEditBoxStub::SetBackgroundTexture(const std::string& name)
{
    SetTexture(name);
}

void CEditBoxStub::SetPromptLangId(const TKtvString<char>& id)
{
    if (id == m_strPromptLangId)
        return;
    m_strPromptLangId = id;
    if (m_spPromptTextField)
        m_spPromptTextField->SetTextLangId(id);
    UpdateVisibility();
}

void CEditBoxStub::SetMaxChars(int count)
{
    if (count == m_nMaxChars)
        return;
    m_nMaxChars = count;
    // A count of 0 or less trims nothing. Cutting ten characters to 4 moves a cursor at 7 to 4 and
    // a selection of 2 to 9 to 2 to 4. No change event is sent.
    if (count > 0 && Length() > count) {
        m_strText.resize(static_cast<size_t>(count));
        // Must precede UpdateVisibility, which shows the UTF-8 copy and would otherwise bring back
        // the cut text.
        RebuildUtf8();
        m_nCursorPos = ClampToText(m_nCursorPos);
        m_nSelectionStart = ClampToText(m_nSelectionStart);
        m_nSelectionEnd = ClampToText(m_nSelectionEnd);
        UpdateVisibility();
    }
}

void CEditBoxStub::SetSelectionColor(const SColor& color)
{
    if (color == m_colorSelection)
        return;
    m_colorSelection = color;
    if (m_spSelectionQuad) {
        m_spSelectionQuad->SetColor(color);
        // The selection quad can have children, and each is given the new colour directly.
        for (int i = 0; i < m_spSelectionQuad->GetChildrenCount(); ++i) {
            if (std::shared_ptr<IDisplayObject> child = m_spSelectionQuad->GetChildAt(i))
                child->SetColor(color);
        }
    }
    UpdateVisibility();
}

void CEditBoxStub::SetBackgroundColor(const SColor& color)
{
    if (color == m_colorBackground)
        return;
    m_colorBackground = color;
    UpdateVisibility();
}

void CEditBoxStub::SelectAllText()
{
    SetTextMarkers(0, Length(), false);
}

void CEditBoxStub::SetInputMode(eInputMode mode)
{
    if (mode == m_eInputMode)
        return;
    m_eInputMode = mode;
    UpdateVisibility();
}

void CEditBoxStub::SetInputFlag(eInputFlag flag)
{
    if (flag == m_eInputFlag)
        return;
    m_eInputFlag = flag;
    UpdateVisibility();
}

void CEditBoxStub::MoveCursorToPos(int position)
{
    // A position outside the text means its end. With five characters, 2 stays 2, while -1 and 9
    // both become 5.
    const int n = position >= 0 && position < Length() ? position : Length();
    // Both markers go to the same place, which leaves nothing selected.
    SetTextMarkers(n, n, false);
    SetCursorPos(n);
    if (m_bEditModeActive) {
        // Scrolling is worked out before the caret's place, the same order UpdateVisibility uses.
        CalculateScrollPosition();
        CalculateCursorRenderPosition();
    }
    Invalidate(true);
}

IEditBox::eInputMode CEditBoxStub::GetInputModeFromDefinitionString(const TKtvString<char>& word)
{
    // Case is ignored. A word not listed below, the empty one included, gives the single-line
    // mode, not an error.
    const TKtvString<char> w = Lowered(word);
    if (w == "any")
        return INPUT_MODE_ANY;
    if (w == "email")
        return INPUT_MODE_EMAIL;
    if (w == "numeric")
        return INPUT_MODE_NUMERIC;
    if (w == "phone")
        return INPUT_MODE_PHONE;
    if (w == "url")
        return INPUT_MODE_URL;
    if (w == "decimal")
        return INPUT_MODE_DECIMAL;
    return INPUT_MODE_SINGLELINE;
}

IEditBox::eInputFlag CEditBoxStub::GetInputFlagFromDefinitionString(const TKtvString<char>& word)
{
    // Unknown words fall back to INPUT_FLAG_ALL.
    const TKtvString<char> w = Lowered(word);
    if (w == "password")
        return INPUT_FLAG_PASSWORD;
    if (w == "sensitive")
        return INPUT_FLAG_SENSITIVE;
    if (w == "caps_word")
        return INPUT_FLAG_CAPS_WORD;
    if (w == "caps_sentence")
        return INPUT_FLAG_CAPS_SENTENCE;
    if (w == "caps_all")
        return INPUT_FLAG_CAPS_ALL;
    return INPUT_FLAG_ALL;
}

IEditBox::eKeyboardReturnType CEditBoxStub::GetKeyboardReturnTypeFromDefinitionString(const TKtvString<char>& word)
{
    // Unknown words give the default return key.
    const TKtvString<char> w = Lowered(word);
    if (w == "done")
        return KEYBOARD_RETURN_DONE;
    if (w == "send")
        return KEYBOARD_RETURN_SEND;
    if (w == "search")
        return KEYBOARD_RETURN_SEARCH;
    if (w == "go")
        return KEYBOARD_RETURN_GO;
    return KEYBOARD_RETURN_DEFAULT;
}

// ---- Definition keys ----

void CEditBoxStub::ReadFontSize(const CKtvVariant& value, bool prompt)
{
    // A size given as text is passed on as it stands, and the text field interprets it.
    if (value.GetType() == VariantType::STRING) {
        prompt ? SetPromptFontSize(value.AsString()) : SetFontSize(value.AsString());
        return;
    }
    if (!IsNumber(&value))
        return;
    // The range is that of unsigned short: -3 becomes 0, 70000 becomes 65535 and 12.7 is cut to
    // 12. NaN passes through std::clamp unchanged, so the next line turns it into 0 before a cast
    // that would be undefined.
    const double size = std::clamp(value.AsDouble(), 0.0, 65535.0);
    const auto pixels = static_cast<unsigned short>(std::isfinite(size) ? size : 0.0);
    prompt ? SetPromptFontSize(pixels) : SetFontSize(pixels);
}

void CEditBoxStub::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CImage::SetPropertiesAsVariant(definition);
    if (definition.GetType() != VariantType::MAP)
        return;
    const auto get = [&definition](const char* key) { return definition.GetFromMap(key); };
    if (const CKtvVariant* v = get("font"); IsText(v))
        SetFont(v->AsString());
    if (const CKtvVariant* v = get("font_size"))
        ReadFontSize(*v, false);
    if (const CKtvVariant* v = get("text_color"))
        SetTextColor(ParseDefinitionFileColorValue(*v));
    if (const CKtvVariant* v = get("align"); IsText(v))
        SetAlign(CTextField::ParseAlignString(v->AsString()));
    if (const CKtvVariant* v = get("input_mask"); IsText(v))
        SetInputMask(v->AsString());
    if (const CKtvVariant* v = get("useInputMaskForEditOnly"); IsBool(v))
        m_bUseInputMaskForEditOnly = v->AsBool();
    if (const CKtvVariant* v = get("prompt_color"))
        SetPromptColor(ParseDefinitionFileColorValue(*v));
    if (const CKtvVariant* v = get("prompt_font"); IsText(v))
        SetPromptFont(v->AsString());
    if (const CKtvVariant* v = get("prompt_font_size"))
        ReadFontSize(*v, true);
    if (const CKtvVariant* v = get("max_chars"); IsNumber(v))
        SetMaxChars(v->AsInt());
    if (const CKtvVariant* v = get("selection_color"))
        SetSelectionColor(ParseDefinitionFileColorValue(*v));
    if (const CKtvVariant* v = get("background_color"))
        SetBackgroundColor(ParseDefinitionFileColorValue(*v));
    if (const CKtvVariant* v = get("input_mode"); IsText(v))
        SetInputMode(GetInputModeFromDefinitionString(v->AsString()));
    if (const CKtvVariant* v = get("input_flag"); IsText(v))
        SetInputFlag(GetInputFlagFromDefinitionString(v->AsString()));
    if (const CKtvVariant* v = get("keyboard_return"); IsText(v))
        SetKeyboardReturnType(GetKeyboardReturnTypeFromDefinitionString(v->AsString()));
    // Read after the font, mask, max_chars and input flag, so those are in force when SetText
    // runs.
    if (const CKtvVariant* v = get("text"); IsText(v))
        SetText(v->AsString());
    if (const CKtvVariant* v = get("prompt_text"); IsText(v))
        SetPromptText(v->AsString());
    if (const CKtvVariant* v = get("langid_prompt"); IsText(v))
        SetPromptLangId(v->AsString());
    if (const CKtvVariant* v = get("select_all_on_focusing_click"); IsBool(v))
        SetSelectAllOnFocusingClick(v->AsBool());
    if (const CKtvVariant* v = get("showTextNotFitIndicator"); IsBool(v)) {
        m_bShowNotFitIndicator = v->AsBool();
        if (m_spTextField)
            m_spTextField->SetShowNotFitIndicator(m_bShowNotFitIndicator);
        if (m_spPromptTextField)
            m_spPromptTextField->SetShowNotFitIndicator(m_bShowNotFitIndicator);
    }
    if (const CKtvVariant* v = get("editModeDynamicResize"); IsBool(v))
        m_bEditModeDynamicResize = v->AsBool();
    if (const CKtvVariant* v = get("cursorHeightRelative"); IsNumber(v)) {
        // Only fractions above 0 and up to 1 are accepted: 0.5 is kept, while 0, -1 and 1.5 are
        // stored as 1.
        const double f = v->AsDouble();
        // NaN fails both tests and is stored as 1 too.
        m_fCursorHeightRelative = f > 0.0 && f <= 1.0 ? static_cast<float>(f) : 1.0f;
    }
    if (const CKtvVariant* v = get("exitByEscKey"); IsBool(v))
        m_bExitByEscKey = v->AsBool();
    if (const CKtvVariant* v = get("keysIgnoreHandling"); v && v->GetType() == VariantType::VECTOR) {
        // The new list replaces the old one. Entries that are not numbers are skipped, and others
        // keep only their low byte, so 321 is stored as 65.
        m_vecIgnoredKeys.clear();
        for (const auto& entry : v->AsVector()) {
            if (entry && IsNumber(entry.get()))
                m_vecIgnoredKeys.push_back(static_cast<unsigned char>(entry->AsInt64() & 0xFF));
        }
    }
    if (const CKtvVariant* v = get("multiline"); IsBool(v))
        m_bMultiline = v->AsBool();
    if (const CKtvVariant* v = get("wordwrap"); IsBool(v)) {
        m_bWordWrap = v->AsBool();
        if (m_spTextField)
            m_spTextField->SetWordwrap(m_bWordWrap);
    }
    // Has to follow multiline and wordwrap, because the scroll bar is built only when one of them
    // is on.
    if (const CKtvVariant* v = get("autoScroll"); IsBool(v)) {
        m_bAutoScroll = v->AsBool();
        if (m_bAutoScroll) {
            // Automatic scrolling overrules the editModeDynamicResize key read above and turns
            // clipping on, so scrolled text stays inside the box.
            m_bEditModeDynamicResize = false;
            m_bClipToOwnBounds = true;
            if (m_bMultiline || m_bWordWrap) {
                // An empty map builds no bar, and without autoScroll this key is not looked at.
                if (const CKtvVariant* bar = get("scrollbarvert"); bar && bar->GetType() == VariantType::MAP &&
                                                                   bar->GetSize() > 0)
                    BuildScrollBar(*bar);
            }
        }
    }
}

void CEditBoxStub::BuildScrollBar(const CKtvVariant& definition)
{
    CBoss* boss = CBoss::GetInstance();
    CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    if (!creator)
        return;
    // The old bar is detached before it is replaced, as it may still be held elsewhere and would
    // go on calling this box.
    if (m_spScrollBar && m_spScrollBarListener)
        m_spScrollBar->RemoveEventListener(m_spScrollBarListener);
    m_spScrollBarListener.reset();
    m_spScrollBar = creator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!m_spScrollBar)
        return;
    m_spScrollBar->SetVisible(false);
    if (CLayoutParams* params = m_spScrollBar->GetLayoutParams()) {
        // A gravity of -1 is swapped for a default, then the lowest three bits are set to 5 and
        // the rest kept. So -1 first becomes 0x800033 and ends as 0x800035.
        const int gravity = params->m_nGravity == -1 ? 0x800033 : params->m_nGravity;
        params->m_nGravity = (gravity & ~0x07) | 0x05;
    }
    if (m_bTouchDevice)
        m_spScrollBar->SetTouchable(false);
    // The lambda captures this without owning it, so the listener must be removed before the box
    // goes; the destructor does so.
    m_spScrollBarListener = CEventListener::Create(
        IScrollBar::EVENT_POSITION_CHANGED, [this](IEvent* event) { OnScrollBarVertPositionChanged(event); });
    m_spScrollBar->AddEventListener(m_spScrollBarListener);
    // A box already on a stage goes through SetStage again, since the bar did not exist during the
    // first call.
    if (m_pStage)
        SetStage(m_pStage);
}

// ---- Focus and edit mode ----

void CEditBoxStub::SetFocusedState(bool focused)
{
    // Repeated calls with the same state stop here, so each change of focus sends its event and
    // message once.
    if (focused == m_bFocused)
        return;
    // Stored before anything else is called, so a nested call with the same state returns at once.
    m_bFocused = focused;
    if (focused) {
        // Edit mode comes before the event, so listeners find the box ready for editing.
        SetEditModeActive(true);
        if (m_pStage) {
            if (IWindow* window = m_pStage->GetWindowDevice())
                window->SetFocusedStateObject(GetSelfDisplayObjectPtr());
        }
        DispatchEventWith(EVENT_SET_FOCUS, false, nullptr);
        PostFrameworkMessage(ZRM_EN_SETFOCUS, CKtvVariant());
    } else {
        // SetEditModeActive also clears the selection, but not when the text field is missing or
        // edit mode was already off, so it is done here too.
        SetTextMarkers(0, 0, false);
        SetEditModeActive(false);
        DispatchEventWith(EVENT_KILL_FOCUS, false, nullptr);
        PostFrameworkMessage(ZRM_EN_KILLFOCUS, CKtvVariant());
    }
    Invalidate(true);
}

void CEditBoxStub::SetEditModeActive(bool active)
{
    if (active == m_bEditModeActive)
        return;
    m_bEditModeActive = active;
    if (!m_spTextField)
        return;
    if (m_bShowNotFitIndicator) {
        // The indicator is switched off while editing and back on afterwards, but only for boxes
        // that asked for it.
        m_spTextField->SetShowNotFitIndicator(!active);
        RequestLayout();
    }
    if (m_bEditModeDynamicResize)
        m_spTextField->RequestLayout();
    // Leaving edit mode shows the text from its start again. The offsets are zeroed before the
    // text field is placed, so the placement works with the new values.
    if (!active) {
        SetTextMarkers(0, 0, false);
        SetCursorPos(0);
        m_nScrollX = 0;
        m_nScrollY = 0;
        SetupTextFieldObjPosition();
        return;
    }
    // Empty text has no characters to take a line height from, yet the caret needs one.
    if (m_strText.empty())
        MeasureEmptyLineHeight();
    CalculateCursorRenderPosition();
}

// Measures a sample with a tall letter, a descender and an underscore in place of real text. The
// caller must have checked m_spTextField; a failed measurement leaves the old height and count.
void CEditBoxStub::MeasureEmptyLineHeight()
{
    ITTFont::STTFontRenderParameters render;
    ITTFont::STTFontCalculateDrawParams params;
    std::vector<TRect<int>> rects;
    // The parameters only point to these locals, so they must not be kept beyond this call.
    params.m_pRenderParams = &render;
    params.m_pCharRects = &rects;
    params.m_rcArea = TRect<int>(0, 0, GetWidth(), GetHeight());
    if (!m_spTextField->CalculateFreeTextParams("Gg_", params))
        return;
    m_nLineHeight = params.m_nLineHeight;
    m_nLinesCount = params.m_nLinesCount;
    // The fraction is cut off: a line height of 25 at 0.75 gives 18.
    if (m_spCaretQuad)
        m_spCaretQuad->SetHeight(static_cast<int>(static_cast<float>(m_nLineHeight) * m_fCursorHeightRelative));
}

// ---- Display refresh and notifications ----

TKtvString<char> CEditBoxStub::DisplayedText(const TKtvString<wchar_t>& text) const
{
    // One star stands for each wide character, so positions in m_strText also fit the masked
    // string.
    if (m_eInputFlag == INPUT_FLAG_PASSWORD)
        return TKtvString<char>(std::string(text.size(), '*'));
    // Compares addresses, not contents: only the member itself may use the ready UTF-8 copy, and
    // any other string is converted.
    if (&text == &m_strText)
        return m_strTextUtf8;
    return KtvWideString2String(text);
}

// Call this after each change to m_strText; the display and the change event both read the copy.
void CEditBoxStub::RebuildUtf8()
{
    m_strTextUtf8 = KtvWideString2String(m_strText);
}

int CEditBoxStub::ClampToText(int position) const
{
    return std::clamp(position, 0, Length());
}

void CEditBoxStub::UpdateVisibility()
{
    if (m_spTextField) {
        m_spTextField->SetVisible(!m_strText.empty());
        m_spTextField->SetText(DisplayedText(m_strText));
        // Measuring happens here only on a stage whose layout mode is disabled. The order matters:
        // the text is set before its bounds are taken, and scrolling is settled before the caret
        // is placed.
        if (m_pStage && m_pStage->IsDisabledStageLayoutMode()) {
            if (m_bWordWrap)
                MeasureBlankWidth();
            UpdateCharsBounds();
            CalculateScrollPosition();
            if (m_spCaretQuad)
                m_spCaretQuad->SetHeight(
                    static_cast<int>(static_cast<float>(m_nLineHeight) * m_fCursorHeightRelative));
            CalculateCursorRenderPosition();
            UpdateScrollbarVertState();
        }
    }
    // Equal markers mean an empty selection, so the quad is hidden.
    if (m_spSelectionQuad)
        m_spSelectionQuad->SetVisible(!m_strText.empty() && m_nSelectionStart != m_nSelectionEnd);
    // The prompt shows exactly when the text is empty, the opposite of the text field.
    if (m_spPromptTextField)
        m_spPromptTextField->SetVisible(m_strText.empty());
    Invalidate(true);
}

void CEditBoxStub::FireTextChangedEvent()
{
    // The UTF-8 copy is rebuilt after every change, so it is the text's UTF-8 form.
    TKtvString<char> utf8 = m_strTextUtf8;
    // The event carries a bare pointer into the local copy, so a listener that needs the text
    // later must copy it. Because the copy is local, a listener that changes the box's text does
    // not disturb this pointer or the message below.
    DispatchEventWith(EVENT_TEXT_CHANGED, false, const_cast<char*>(utf8.c_str()));
    CKtvVariant payload;
    payload.AddToMap("text", utf8);
    PostFrameworkMessage(ZRM_EN_CHANGE, payload);
    Invalidate(true);
}

void CEditBoxStub::ResetBlinkTimer()
{
    // Restarting the count puts the caret at the beginning of its visible half.
    m_llBlinkStartNs = GetClock().GetNowNanoseconds();
}

bool CEditBoxStub::IsCaretShown() const
{
    if (!m_bEditModeActive)
        return false;
    // Nanoseconds become milliseconds, and the remainder over two half periods picks the phase.
    // For a half period H the caret shows from 0 to H - 1 and hides from H to 2H - 1. A negative
    // elapsed time hides it.
    const int64_t elapsedMs = (GetClock().GetNowNanoseconds() - m_llBlinkStartNs) / 1'000'000;
    return elapsedMs >= 0 && elapsedMs % (2 * BLINK_HALF_PERIOD_MS) < BLINK_HALF_PERIOD_MS;
}

void CEditBoxStub::SetCursorPos(int position)
{
    // Out-of-range positions are pulled to the nearest end, unlike in MoveCursorToPos, where they
    // go to the end of the text.
    m_nCursorPos = std::clamp(position, 0, Length());
    // The line is looked up after the new position is stored, so both members change together.
    m_nCurrentLine = GetCursorPosLine(-1);
}

} // namespace libzarn
