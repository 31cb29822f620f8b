/*
 * Lets callers configure an edit box without knowing its concrete class. The interface holds no
 * state: apart from the destructor its functions are pure virtual, so an implementer supplies them
 * all and owns the strings and colours that getters return by reference. A caller that needs the
 * old value after a setter call should copy it first. Focus and text changes have both message
 * numbers and event strings here.
 */
#pragma once
// The text-entry interface of a display object (QueryInterface value 15): the edited text, its fonts, colours,
// prompt, input mask, maximum length, selection and the hints a platform keyboard may use.

#include <memory>

#include "framework/base/SColor.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class ITexture;

// Framework messages an edit box posts with itself as target.
inline constexpr int ZRM_EN_CHANGE = 768;
// These five run from 2307 to 2311 without a gap; ZRM_EN_CHANGE at 768 lies outside, so a range
// test on the run misses it.
inline constexpr int ZRM_EN_ENTER = 2307;
inline constexpr int ZRM_EN_TAB_NEXT = 2308;
inline constexpr int ZRM_EN_TAB_PREVIOUS = 2309;
inline constexpr int ZRM_EN_SETFOCUS = 2310;
inline constexpr int ZRM_EN_KILLFOCUS = 2311;

class IEditBox {
public:
    // CEventDispatcher looks listeners up by the event's type string, so registering under a
    // different spelling raises no error and the listener is simply not called.
    static constexpr const char* EVENT_TEXT_CHANGED = "editbox.text_changed";
    static constexpr const char* EVENT_SET_FOCUS = "editbox.setFocus";
    static constexpr const char* EVENT_KILL_FOCUS = "editbox.killFocus";

    enum eInputMode : int {
        INPUT_MODE_ANY = 0,
        INPUT_MODE_EMAIL = 1,
        INPUT_MODE_NUMERIC = 2,
        INPUT_MODE_PHONE = 3,
        INPUT_MODE_URL = 4,
        INPUT_MODE_DECIMAL = 5,
        INPUT_MODE_SINGLELINE = 6,
    };
    // The values are consecutive choices, not bits, so they cannot be combined:
    // INPUT_FLAG_PASSWORD | INPUT_FLAG_SENSITIVE is 1 | 2 = 3, which is INPUT_FLAG_CAPS_WORD.
    enum eInputFlag : int {
        INPUT_FLAG_ALL = 0,
        INPUT_FLAG_PASSWORD = 1,
        INPUT_FLAG_SENSITIVE = 2,
        INPUT_FLAG_CAPS_WORD = 3,
        INPUT_FLAG_CAPS_SENTENCE = 4,
        INPUT_FLAG_CAPS_ALL = 5,
    };
    enum eKeyboardReturnType : int {
        KEYBOARD_RETURN_DEFAULT = 0,
        KEYBOARD_RETURN_DONE = 1,
        KEYBOARD_RETURN_SEND = 2,
        KEYBOARD_RETURN_SEARCH = 3,
        KEYBOARD_RETURN_GO = 4,
    };

    virtual ~IEditBox() = default;

    virtual const TKtvString<char>& GetText() const = 0;
    virtual void SetText(const TKtvString<char>& utf8) = 0;
    virtual const TKtvString<char>& GetFont() const = 0;
    virtual void SetFont(const TKtvString<char>& name) = 0;
    virtual unsigned short GetFontSize() const = 0;
    // A wider integer is reduced modulo 65536 on the way in where short has 16 bits, so 65546
    // arrives as 10; check the range before calling.
    virtual void SetFontSize(unsigned short pixels) = 0;
    virtual void SetFontSize(const TKtvString<char>& size) = 0;
    virtual const SColor& GeTextColor() const = 0;
    virtual void SetTextColor(const SColor& color) = 0;
    virtual int GetAlign() const = 0;
    virtual void SetAlign(int flags) = 0;
    // An implementation that returns CEditBoxInputMask's text gives the last mask that compiled,
    // even after a later one failed, so a non-empty result does not prove that testing is on.
    virtual const TKtvString<char>& GetInputMask() const = 0;
    // False when the mask does not compile; mask testing is then off.
    virtual bool SetInputMask(const TKtvString<char>& mask) = 0;
    virtual const TKtvString<char>& GetPromptText() const = 0;
    virtual void SetPromptText(const TKtvString<char>& text) = 0;
    virtual const TKtvString<char>& GetPromptFont() const = 0;
    virtual void SetPromptFont(const TKtvString<char>& name) = 0;
    virtual unsigned short GetPromptFontSize() const = 0;
    virtual void SetPromptFontSize(unsigned short pixels) = 0;
    virtual void SetPromptFontSize(const TKtvString<char>& size) = 0;
    virtual const SColor& GetPromptColor() const = 0;
    virtual void SetPromptColor(const SColor& color) = 0;
    // A bare nullptr converts equally well to both overloads and does not compile; pass an empty
    // shared_ptr of the texture type instead.
    virtual void SetBackgroundTexture(const std::shared_ptr<ITexture>& texture) = 0;
    virtual void SetBackgroundTexture(const std::string& name) = 0;
    virtual const TKtvString<char>& GetPromptLangId() const = 0;
    virtual void SetPromptLangId(const TKtvString<char>& id) = 0;
    virtual int GetMaxChars() const = 0;
    virtual void SetMaxChars(int count) = 0;
    virtual const SColor& GetSelectionColor() const = 0;
    virtual void SetSelectionColor(const SColor& color) = 0;
    virtual bool GetSelectAllOnFocusingClick() const = 0;
    virtual void SetSelectAllOnFocusingClick(bool select) = 0;
    virtual void SelectAllText() = 0;
    virtual eInputMode GetInputMode() const = 0;
    virtual void SetInputMode(eInputMode mode) = 0;
    virtual eInputFlag GetInputFlag() const = 0;
    virtual void SetInputFlag(eInputFlag flag) = 0;
    virtual eKeyboardReturnType GetKeyboardReturnType() const = 0;
    virtual void SetKeyboardReturnType(eKeyboardReturnType type) = 0;
    virtual void MoveCursorToPos(int position) = 0;
};

} // namespace libzarn
