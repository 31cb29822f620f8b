// The bet value popup: objects per stage, preset and custom buttons, the edit box's masks and prompts, the value
// chosen by a click or typed and posted when the popup closes.

#include "client/ui/settings/tabbed/CSettingsViewPageBettingUserDefinedBetValueSelectorPopup.h"

#include <cmath>
#include <cstdio>

#include "client/ui/settings/tabbed/CBetButtonsSetup.h"
#include "client/ui/settings/tabbed/CBetValueText.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Popup = CSettingsViewPageBettingUserDefinedBetValueSelectorPopup;

namespace {

constexpr int ZRM_LANGUAGE_CHANGED = 4108;
// Absorbs rounding in stored fractions: 0.3333333 and 1/3 differ by about 3e-8 and count as the
// same bet, while 0.33 does not.
constexpr double SAME_VALUE_TOLERANCE = 1e-6;

libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

libzarn::IEditBox* EditBoxOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IEditBox*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX))
                   : nullptr;
}

// The button's "betValue" as a number; false when it has none.
bool BetValueOf(const libzarn::IDisplayObject* pButton, double& dOut)
{
    return pButton && CBetButtonsSetup::NumberOf(dbread::Find(pButton->GetTag(), "betValue"), dOut);
}

// Builds an object id such as "popupBetButton2" from the container id "popup" and index 2. The
// result is cut at 255 characters.
std::string Indexed(const TKtvString<char>& strPrefix, const char* pszFormat, int nIndex)
{
    char szId[256];
    std::snprintf(szId, sizeof(szId), pszFormat, strPrefix.c_str(), nIndex);
    return szId;
}

} // namespace

// The container's id doubles as the prefix for finding the buttons and texts, on this stage and on
// later ones, which is why an empty id is refused. Hiding the container matches the initial
// m_bVisible.
bool Popup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*)
{
    if (!spContainer || !spContainer->GetStage() || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    m_strContainerId = spContainer->GetID();
    spContainer->SetVisible(false);
    m_pStage = spContainer->GetStage();
    AssignObjects(m_pStage);
    return true;
}

void Popup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // One record is kept per stage, so going back to an earlier stage finds its objects again. The
    // records live on the heap, so m_pRecord stays valid while the map grows.
    std::unique_ptr<__SObjectsRecord__>& upRecord = m_mapRecords[pStage];
    if (!upRecord)
        upRecord = std::make_unique<__SObjectsRecord__>();
    m_pRecord = upRecord.get();
    if (m_pRecord->bFilled)
        return;
    // The lookup runs once per stage: objects not found now stay null in this record, and users of
    // the arrays check for that.
    m_pRecord->bFilled = true;
    m_pRecord->spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    for (int i = 0; i < BUTTONS; ++i) {
        m_pRecord->arrButtons[i] = pStage->GetDisplayObjectPtr(Indexed(m_strContainerId, "%sBetButton%d", i));
        // The same id may belong to a text field or to an edit box. The first edit box found goes
        // to spEditBox and its arrTexts slot stays null, which later tells UpdateCustomButton to
        // use the edit box.
        std::shared_ptr<libzarn::IDisplayObject> spText =
            pStage->GetDisplayObjectPtr(Indexed(m_strContainerId, "%sBetText%d", i));
        if (TextFieldOf(spText.get()))
            m_pRecord->arrTexts[i] = spText;
        else if (!m_pRecord->spEditBox && EditBoxOf(spText.get()))
            m_pRecord->spEditBox = spText;
    }
}

std::shared_ptr<libzarn::IDisplayObject> Popup::GetContainerDisplayObject() const
{
    return m_pRecord ? m_pRecord->spContainer : nullptr;
}

// Matches by pointer against the container and its buttons on the current stage.
bool Popup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    if (!pPressed || !m_pRecord)
        return false;
    if (pPressed == m_pRecord->spContainer.get())
        return true;
    for (const auto& spButton : m_pRecord->arrButtons)
        if (spButton && spButton.get() == pPressed)
            return true;
    return false;
}

libzarn::IEditBox* Popup::EditBox() const
{
    return m_pRecord ? EditBoxOf(m_pRecord->spEditBox.get()) : nullptr;
}

void Popup::LoseEditFocus()
{
    if (m_pRecord && m_pRecord->spEditBox)
        m_pRecord->spEditBox->SetFocusedState(false);
}

void Popup::SetupValues(const CKtvVariant& current, const CKtvVariant& defaults, int nPercentMode,
                        bool bAllInAllowed)
{
    m_varCurrentValue = CKtvVariant().CopyFrom(current);
    m_varDefaultValue = CKtvVariant().CopyFrom(defaults);
    m_nPercentMode = nPercentMode;
    m_bAllInAllowed = bAllInAllowed;
    // While hidden the values are just stored; Show(true) updates the buttons from them.
    if (m_bVisible) {
        CKtvStageLock lock(m_pStage);
        UpdateBetButtons();
    }
}

void Popup::UpdateBetButtons()
{
    if (!m_pRecord)
        return;
    double dCurrent = 0.0;
    const bool bHasCurrent = CBetButtonsSetup::NumberOf(&m_varCurrentValue, dCurrent);
    for (int i = 0; i < BUTTONS; ++i) {
        libzarn::IDisplayObject* pButton = m_pRecord->arrButtons[i].get();
        double dBet = 0.0;
        // Skips both missing buttons and those whose tag carries no number, leaving their state
        // untouched.
        if (!BetValueOf(pButton, dBet))
            continue;
        // The tag value 0 marks the custom button, which stands for any positive current value. So
        // a current value of -3 selects the button tagged -3, and 2.5 selects the custom one; a
        // current value of 0 selects none.
        const bool bCustom = dBet == 0.0;
        const bool bSelected = bCustom ? bHasCurrent && dCurrent > 0.0
                                       : bHasCurrent && std::fabs(dBet - dCurrent) <= SAME_VALUE_TOLERANCE;
        pButton->SetSelectedState(bSelected);
        if (bSelected)
            m_pSelectedButton = pButton;
        if (dBet == ALL_IN_VALUE)
            pButton->SetVisible(m_bAllInAllowed);
        if (bCustom)
            UpdateCustomButton(i);
    }
}

// Shows the current value if it is positive, otherwise the default. With -3 (all-in) as current
// and 2.5 as default, the custom button shows 2.5, since the code is no amount to display. The
// negated comparison also sends NaN to the default.
void Popup::UpdateCustomButton(int nIndex)
{
    double dValue = 0.0;
    if (!CBetButtonsSetup::NumberOf(&m_varCurrentValue, dValue) || !(dValue > 0.0))
        CBetButtonsSetup::NumberOf(&m_varDefaultValue, dValue);
    const TKtvString<char> strText = CBetButtonsSetup::CustomText(dValue, IsPercentMode());
    if (libzarn::ITextField* pField = TextFieldOf(m_pRecord->arrTexts[nIndex].get())) {
        pField->SetText(strText);
        return;
    }
    libzarn::IEditBox* pEdit = EditBox();
    if (!pEdit)
        return;
    // The percent mask takes whole numbers from 1 to 999; the other takes up to three digits and
    // one decimal after a point or comma, such as 12.5 or 12,5.
    pEdit->SetInputMask(IsPercentMode() ? PERCENT_MASK : BB_MASK);
    pEdit->SetPromptText(IsPercentMode() ? "%" : "BB");
    pEdit->SetInputMode(IsPercentMode() ? libzarn::IEditBox::INPUT_MODE_NUMERIC : libzarn::IEditBox::INPUT_MODE_DECIMAL);
    pEdit->SetText(strText);
    LoseEditFocus();
}

void Popup::Post(int nMessageId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nMessageId, payload);
}

int Popup::OnButtonClicked(libzarn::IDisplayObject* pButton)
{
    LoseEditFocus();
    // Cleared before Show(false) below, which would otherwise take the edit box's text as the
    // choice and post it over the clicked value.
    m_bEdited = false;
    double dBet = 0.0;
    if (BetValueOf(pButton, dBet)) {
        double dCurrent = 0.0;
        // A preset gives its own tag value. The custom button gives the current value if positive,
        // else the default: with current 2.5 it yields 2.5, with current -3 the default.
        if (dBet != 0.0)
            m_varSelectedValue = CKtvVariant().CopyFrom(*dbread::Find(pButton->GetTag(), "betValue"));
        else if (CBetButtonsSetup::NumberOf(&m_varCurrentValue, dCurrent) && dCurrent > 0.0)
            m_varSelectedValue = CKtvVariant().CopyFrom(m_varCurrentValue);
        else
            m_varSelectedValue = CKtvVariant().CopyFrom(m_varDefaultValue);
        // Posted here, ahead of the hidden message sent by Show(false). That call posts no second
        // value because m_bEdited is already false.
        Post(GM_KTVPOKER_BET_VALUE_SELECTED, m_varSelectedValue);
    } else {
        // A button without a bet value just closes the popup and leaves the selection empty.
        m_varSelectedValue = CKtvVariant();
    }
    Show(false);
    return MESSAGE_CONSUMED;
}

// Needs a non-null edit box in the current record, which OnMessage has checked before calling.
void Popup::OnEditFocused()
{
    CKtvStageLock lock(m_pStage);
    if (m_pSelectedButton)
        m_pSelectedButton->SetSelectedState(false);
    // The edit box's parent acts as the custom button, so it takes over the selection from the
    // preset.
    libzarn::IDisplayObject* pParent = m_pRecord->spEditBox->GetParent();
    m_pSelectedButton = pParent;
    if (pParent)
        pParent->SetSelectedState(true);
    libzarn::IEditBox* pEdit = EditBox();
    if (pEdit) {
        // The unit is removed for typing, and with the rest selected the first key replaces the
        // old number.
        pEdit->SetText(CBetValueText::StripUnit(pEdit->GetText()));
        pEdit->SelectAllText();
    }
    // Focusing alone counts as editing: closing the popup afterwards posts the number in the box,
    // even unchanged, provided it parses.
    m_bEdited = true;
}

int Popup::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pStage || !m_pRecord)
        return MESSAGE_PASSED_ON;
    if (!pSender) {
        // The button texts are made again for the new language. The message is still passed on, as
        // it is not addressed to this popup alone.
        if (nMessageId == ZRM_LANGUAGE_CHANGED) {
            CKtvStageLock lock(m_pStage);
            UpdateBetButtons();
        }
        return MESSAGE_PASSED_ON;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END) {
        for (const auto& spButton : m_pRecord->arrButtons)
            if (spButton && spButton.get() == pSender)
                return OnButtonClicked(pSender);
        return MESSAGE_PASSED_ON;
    }
    if (!m_pRecord->spEditBox || pSender != m_pRecord->spEditBox.get())
        return MESSAGE_PASSED_ON;
    switch (nMessageId) {
    case libzarn::ZRM_EN_CHANGE:
        m_bEdited = true;
        return MESSAGE_CONSUMED;
    case libzarn::ZRM_EN_SETFOCUS:
        OnEditFocused();
        return MESSAGE_CONSUMED;
    // Enter needs no posting of its own, because closing picks up the typed text through
    // PostTypedValue.
    case libzarn::ZRM_EN_ENTER:
        Show(false);
        return MESSAGE_CONSUMED;
    // Losing the focus commits nothing; the typed text waits until the popup closes.
    case libzarn::ZRM_EN_KILLFOCUS:
        return MESSAGE_CONSUMED;
    default:
        return MESSAGE_PASSED_ON;
    }
}

// Despite its name this stores the value and sets a flag; Show does the posting once the stage
// lock is released. Empty text or text that does not parse sets no flag, so closing then posts
// just the hidden message.
void Popup::PostTypedValue()
{
    libzarn::IEditBox* pEdit = EditBox();
    if (m_bEdited && pEdit && !pEdit->GetText().empty()) {
        if (const std::optional<double> value = CBetValueText::Parse(pEdit->GetText(), IsPercentMode())) {
            m_varSelectedValue = CKtvVariant(*value);
            m_bHasValueToPost = true;
        }
    }
    m_bEdited = false;
    LoseEditFocus();
}

// Showing a visible popup or hiding a hidden one returns false and posts nothing, so listeners get
// one message per real change.
bool Popup::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || m_bVisible == bShow)
        return false;
    m_bHasValueToPost = false;
    {
        CKtvStageLock lock(pStage);
        if (bShow) {
            m_varSelectedValue = CKtvVariant();
            // The record must be chosen before the update, which reads its buttons from m_pRecord.
            AssignObjects(pStage);
            UpdateBetButtons();
        } else {
            if (m_pSelectedButton)
                m_pSelectedButton->SetSelectedState(false);
            m_pSelectedButton = nullptr;
            PostTypedValue();
        }
        if (m_pRecord && m_pRecord->spContainer)
            m_pRecord->spContainer->SetVisible(bShow);
        // Set before the messages below are posted, so GetVisible already gives the new state to
        // their receivers.
        m_bVisible = bShow;
    }
    if (m_bHasValueToPost)
        Post(GM_KTVPOKER_BET_VALUE_SELECTED, m_varSelectedValue);
    m_bHasValueToPost = false;
    Post(bShow ? GM_KTVPOKER_BET_VALUE_SELECTOR_POPUP_SHOWN : GM_KTVPOKER_BET_VALUE_SELECTOR_POPUP_HIDDEN, CKtvVariant());
    return true;
}

// Hides the old stage's container but leaves m_bVisible set, which is how OnOrientationChanged
// knows to show the popup again. No hidden message is posted.
void Popup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible)
        return;
    LoseEditFocus();
    if (m_pRecord && m_pRecord->spContainer)
        m_pRecord->spContainer->SetVisible(false);
}

void Popup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // The stage is switched even while hidden, so that a later Show opens the popup on the new
    // one.
    m_pStage = pStage;
    AssignObjects(pStage);
    if (!m_bVisible)
        return;
    // The new stage has its own button objects, so selection, all-in visibility and custom text
    // are applied to them before the container appears.
    UpdateBetButtons();
    if (m_pRecord && m_pRecord->spContainer)
        m_pRecord->spContainer->SetVisible(true);
}
