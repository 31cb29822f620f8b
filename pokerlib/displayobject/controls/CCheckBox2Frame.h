#pragma once
// A check box whose look is any display tree: a frame of overlay children in which a background, an icon, a text
// and an auxiliary text are found by child-index paths and coloured by the state. Two or three states (checked,
// unchecked, undefined), an optional manual mode, a filter that follows the selection.

#include <array>
#include <memory>

#include "framework/base/SColor.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IFragmentFilter;
}

namespace ktvpokerlib {

class CCheckBox2Frame : public libzarn::CFrameLayout {
public:
    static constexpr const char* TYPE_NAME = "checkbox2frame";
    // Dispatched after a user click that changed the state, with a pointer to the selected state (bool; in
    // three-state mode true exactly for the checked value).
    static constexpr const char* EVENT_MANUAL_SELECTION_CHANGED = "checkbox2frame.event_manual_selection_changed";

    enum eColorKind : int { COLOR_NORMAL = 0, COLOR_OVER, COLOR_DOWN, COLOR_DISABLED, COLOR_KIND_COUNT };
    enum ePart : int { PART_BACKGROUND = 0, PART_ICON, PART_TEXT, PART_AUX_TEXT, PART_COUNT };
    struct SPartColors {
        std::array<libzarn::SColor, COLOR_KIND_COUNT> plain{};
        std::array<libzarn::SColor, COLOR_KIND_COUNT> selected{};
        std::array<libzarn::SColor, COLOR_KIND_COUNT> undefined{};
        bool selectedSet = false;
        bool undefinedSet = false;
    };

    static std::shared_ptr<CCheckBox2Frame> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    ~CCheckBox2Frame() override;

    virtual void SetText(const TKtvString<char>& text);
    virtual void SetTextLangId(const TKtvString<char>& id);
    virtual void SetAuxiliaryText(const TKtvString<char>& text);
    virtual void SetAuxiliaryTextLangId(const TKtvString<char>& id);
    virtual bool GetRadioButtonBehavior() const { return m_bRadioButton; }
    virtual void SetRadioButtonBehavior(bool radio) { m_bRadioButton = radio; }
    virtual void SetManualButtonStateHandling(bool manual) { m_bManualStateHandling = manual; }
    virtual bool GetEnable3State() const { return m_bThreeState; }
    virtual void SetEnable3State(bool enable);
    virtual int GetCheck3StateValue() const { return m_nThreeStateValue; }
    // Three-state mode only: stores the sign of the value (1 checked, 0 unchecked, -1 undefined).
    virtual void SetCheck3StateValue(int value);
    virtual void UpdateState();

    void SetEnabled(bool enabled) override;
    void SetSelectedState(bool selected) override;
    void SetPressedState(bool pressed) override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;

    bool GetManualButtonStateHandling() const { return m_bManualStateHandling; }
    std::shared_ptr<libzarn::IDisplayObject> GetPart(ePart part) const { return m_arrParts[part].lock(); }
    const SPartColors& GetPartColors(ePart part) const { return m_arrColors[part]; }

protected:
    CCheckBox2Frame();

private:
    void ReadPartData(const CKtvVariant& data, ePart part);
    void SetPartTextLangId(ePart part, const TKtvString<char>& id);
    // The colour the part shows now.
    libzarn::SColor ChooseColor(ePart part) const;

    bool m_bHovered = false;
    bool m_bRadioButton = false;
    std::array<std::weak_ptr<libzarn::IDisplayObject>, PART_COUNT> m_arrParts;
    std::array<TKtvString<char>, PART_COUNT> m_arrPatterns;
    bool m_bManualStateHandling = false;
    bool m_bThreeState = false;
    int m_nThreeStateValue = 0;
    std::array<SPartColors, PART_COUNT> m_arrColors;
    bool m_bTextColorDefined = false;
    TKtvString<char> m_strTextLangId;
    TKtvString<char> m_strSelectedTextLangId;
    TKtvString<char> m_strUndefinedTextLangId;
    std::shared_ptr<libzarn::IFragmentFilter> m_spNormalFilter;
    std::shared_ptr<libzarn::IFragmentFilter> m_spSelectedFilter;
};

} // namespace ktvpokerlib
