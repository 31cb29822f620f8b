#pragma once
// A check box (or radio button) as a horizontal row of an icon and a text, optionally with an auxiliary text
// beside it in a container; its parts are coloured by the state and a user click toggles and announces it.

#include <array>
#include <memory>

#include "framework/base/SColor.h"
#include "framework/displayobj/layouts/CLinearLayout.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
} // namespace libzarn

namespace ktvpokerlib {

class CCheckBox2 : public libzarn::CLinearLayout {
public:
    static constexpr const char* TYPE_NAME = "checkbox2";
    // Dispatched after a user click with a pointer to the new selected state (bool).
    static constexpr const char* EVENT_MANUAL_SELECTION_CHANGED = "checkbox2.event_manual_selection_changed";

    // The colour kinds of each part, in the order of the plain and selected arrays.
    enum eColorKind : int { COLOR_NORMAL = 0, COLOR_OVER, COLOR_DOWN, COLOR_DISABLED, COLOR_KIND_COUNT };
    struct SPartColors {
        std::array<libzarn::SColor, COLOR_KIND_COUNT> plain{};
        std::array<libzarn::SColor, COLOR_KIND_COUNT> selected{};
        bool selectedSet = false;
    };

    static std::shared_ptr<CCheckBox2> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    virtual void SetText(const TKtvString<char>& text);
    virtual void SetAuxiliaryText(const TKtvString<char>& text);
    virtual bool GetRadioButtonBehavior() const { return m_bRadioButton; }
    virtual void SetRadioButtonBehavior(bool radio) { m_bRadioButton = radio; }
    // Colours the icon, the text and the auxiliary text by enabled, pressed, hovered and selected.
    virtual void UpdateState();

    // Disabling also clears the hover, the press and the selection.
    void SetEnabled(bool enabled) override;
    // Silent: switches the text's language id when a selected one is set.
    void SetSelectedState(bool selected) override;
    void SetPressedState(bool pressed) override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    // The row stays horizontal.
    void SetOrientation(eLinearLayoutOrientation) override {}

    bool IsHovered() const { return m_bHovered; }
    const std::shared_ptr<libzarn::CImage>& GetIcon() const { return m_spIcon; }
    const std::shared_ptr<libzarn::CTextField>& GetTextField() const { return m_spText; }
    const std::shared_ptr<libzarn::CTextField>& GetAuxiliaryTextField() const { return m_spAuxText; }
    const std::shared_ptr<libzarn::CLinearLayout>& GetAuxiliaryContainer() const { return m_spAuxContainer; }
    const SPartColors& GetIconColors() const { return m_iconColors; }
    const SPartColors& GetTextColors() const { return m_textColors; }
    const SPartColors& GetAuxiliaryTextColors() const { return m_auxColors; }

protected:
    CCheckBox2();

private:
    libzarn::SColor ChooseColor(const SPartColors& colors) const;
    void BuildAuxiliaryRow(const CKtvVariant& definition, const CKtvVariant& auxDefinition);

    bool m_bHovered = false;
    bool m_bRadioButton = false;
    bool m_bAuxVertical = false;
    std::shared_ptr<libzarn::CImage> m_spIcon;
    std::shared_ptr<libzarn::CLinearLayout> m_spAuxContainer;
    std::shared_ptr<libzarn::CTextField> m_spText;
    std::shared_ptr<libzarn::CTextField> m_spAuxText;
    SPartColors m_iconColors;
    SPartColors m_textColors;
    TKtvString<char> m_strTextLangId;
    TKtvString<char> m_strSelectedTextLangId;
    SPartColors m_auxColors;
};

} // namespace ktvpokerlib
