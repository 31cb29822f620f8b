// The betting page's messages: tab, reset and bet-button clicks, the big-blind and cents toggles, and the bet
// value popup's hidden and value messages that drive the editing states (idle, editing, re-opening).

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBetting.h"
#include "client/ui/settings/tabbed/CSettingsViewPageBettingUserDefinedBetValueSelectorPopup.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Page = CSettingsTabbedViewPageBetting;
using Popup = CSettingsViewPageBettingUserDefinedBetValueSelectorPopup;

// Routes the page's messages. Without visibility, a stage or a betting set everything goes to the
// base class, which is why the handlers below use GetStage() and BettingSet() without testing
// them. With a sender, clicks, toggles of the page's own controls and the popup's two result
// messages have their own handlers. Whatever is left is offered to the popup first and then to the
// base class.
int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (!GetVisible() || !GetStage() || !BettingSet())
        return CSettingsTabbedViewPageBase::OnMessage(pSender, nMessageId, payload);
    if (pSender) {
        switch (nMessageId) {
        case libzarn::ZRM_LCLICK_END:
            return OnClick(pSender, nMessageId, payload);
        case ZRM_KTVPOKERLIB_TOGGLE_CHANGED:
            if (IsOwnControl(pSender))
                return OnToggleChanged(pSender, payload);
            break;
        case Popup::GM_KTVPOKER_BET_VALUE_SELECTOR_POPUP_HIDDEN:
            return OnPopupHidden();
        case Popup::GM_KTVPOKER_BET_VALUE_SELECTED:
            return OnValueSelected();
        default:
            break;
        }
    }
    if (m_spPopup && m_spPopup->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    return CSettingsTabbedViewPageBase::OnMessage(pSender, nMessageId, payload);
}

int Page::OnClick(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Remembers that this very click closed the popup. Only the bet-button handler needs it: a new
    // popup must then wait for the hidden message of the old one.
    bool bClosedPopup = false;
    if (m_spPopup && m_spPopup->GetVisible() && !m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(pSender)) {
        m_spPopup->Show(false);
        bClosedPopup = true;
    }
    if (OnTabButtonClicked(pSender) || OnResetButtonClicked(pSender) || OnBetButtonClicked(pSender, bClosedPopup))
        return MESSAGE_CONSUMED;
    if (m_spPopup && m_spPopup->OnMessage(pSender, nMessageId, payload) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    return CSettingsTabbedViewPageBase::OnMessage(pSender, nMessageId, payload);
}

// Maps the four tab buttons to a game kind and a tab: indices 0 and 1 are cash-game tabs 0 and 1,
// while 2 and 3 become tournament tabs 0 and 1.
bool Page::OnTabButtonClicked(libzarn::IDisplayObject* pSender)
{
    const __SBettingPageDisplayObjectsSet__* pSet = BettingSet();
    for (int i = 0; i < 4; ++i) {
        if (!pSet->arrTabButtons[i] || pSet->arrTabButtons[i].get() != pSender)
            continue;
        CKtvStageLock lock(GetStage());
        if (i < 2)
            SelectCGTabPage(i);
        else
            SelectTourTabPage(i - 2);
        return true;
    }
    return false;
}

bool Page::OnResetButtonClicked(libzarn::IDisplayObject* pSender)
{
    const __SBettingPageDisplayObjectsSet__* pSet = BettingSet();
    for (int nKind = 0; nKind < GAME_KINDS; ++nKind) {
        if (!pSet->arrResetButtons[nKind] || pSet->arrResetButtons[nKind].get() != pSender)
            continue;
        // Resets just the tab selected for this game kind; its other tab is not passed on.
        UserDefinedBetButtonsResetToDefault(nKind, GetSelectedTab(nKind));
        return true;
    }
    return false;
}

bool Page::OnBetButtonClicked(libzarn::IDisplayObject* pSender, bool bClosedPopup)
{
    const __SBettingPageDisplayObjectsSet__* pSet = BettingSet();
    for (int nKind = 0; nKind < GAME_KINDS; ++nKind)
        for (int nRow = 0; nRow < ROWS; ++nRow)
            for (int i = 0; i < BUTTONS; ++i) {
                const auto& spButton = pSet->arrBetButtons[nKind][nRow][i];
                if (!spButton || spButton.get() != pSender)
                    continue;
                // The popup is created before anything else, because OpenPopupFor uses m_spPopup
                // without a test. A click on the button that is still selected is consumed without
                // opening the popup.
                if (CreateBetValueSelectorPopup() && pSender != m_pSelectedBetButton)
                    OpenPopupFor(pSender, nKind, nRow, i, bClosedPopup);
                return true;
            }
    return false;
}

// Starts the editing of one button, either at once or, when the same click closed the popup, by
// storing the data for OnPopupHidden. All lookups come before the first change, so a missing user
// or default value leaves the selection and the pending state as they were.
void Page::OpenPopupFor(libzarn::IDisplayObject* pButton, int nGameKind, int nRow, int nIndex, bool bClosedPopup)
{
    CKtvVariant setup;
    CKtvVariant defaults;
    if (!GetUserDefinedBetButtonsDefinition(false, setup) || !GetUserDefinedBetButtonsDefinition(true, defaults))
        return;
    const int nTab = GetSelectedTab(nGameKind);
    const TKtvString<char> strKey = CBetButtonsSetup::EntryKey(nGameKind, nTab);
    const CKtvVariant* pValue = CBetButtonsSetup::Value(CBetButtonsSetup::Entry(setup, strKey), nRow, nIndex);
    const CKtvVariant* pDefault = CBetButtonsSetup::Value(CBetButtonsSetup::Entry(defaults, strKey), nRow, nIndex);
    if (!pValue || !pDefault)
        return;
    {
        // The swap of the highlighted button and the popup's new bounds happen under one stage
        // lock, and the block releases it before the popup is filled and shown.
        CKtvStageLock lock(GetStage());
        if (m_pSelectedBetButton)
            m_pSelectedBetButton->SetSelectedState(false);
        m_pSelectedBetButton = pButton;
        pButton->SetSelectedState(true);
        SetupBetSelectorPopupBounds(true);
    }
    m_bPendingShow = bClosedPopup;
    // All-in is allowed on tab 0 only, which is Hold'em for both game kinds.
    const bool bAllIn = nTab == 0;
    // The m_nSelected fields keep the old position here, so a value still arriving from the
    // closing popup reaches its own button. If index 1 was open and index 2 is clicked,
    // m_nSelectedIndex stays 1 and the pending index is 2 until the popup is hidden.
    if (bClosedPopup) {
        // Copies are needed because both pointers lead into setup and defaults, which end with
        // this call.
        m_pendingShowData.currentValue = CKtvVariant().CopyFrom(*pValue);
        m_pendingShowData.defaultValue = CKtvVariant().CopyFrom(*pDefault);
        m_pendingShowData.buttonIndex = nIndex;
        m_pendingShowData.gameKind = nGameKind;
        m_pendingShowData.row = nRow;
        m_pendingShowData.allInAllowed = bAllIn;
        m_nPendingTab = nTab;
        return;
    }
    m_spPopup->SetupValues(*pValue, *pDefault, nRow, bAllIn);
    m_spPopup->Show(true);
    m_nSelectedIndex = nIndex;
    m_nSelectedGameKind = nGameKind;
    m_nSelectedRow = nRow;
    m_nSelectedTab = nTab;
}

// Ends the editing, or re-opens the popup for the button that was clicked while it was closing.
int Page::OnPopupHidden()
{
    if (!m_bPendingShow) {
        ResetSelectedBetButtonData();
        return MESSAGE_CONSUMED;
    }
    // Cleared before the popup is shown again, so that its next hiding ends the editing instead of
    // re-opening it.
    m_bPendingShow = false;
    if (m_spPopup) {
        m_spPopup->SetupValues(m_pendingShowData.currentValue, m_pendingShowData.defaultValue, m_pendingShowData.row,
                               m_pendingShowData.allInAllowed);
        m_spPopup->Show(true);
    }
    // Only now does the pending position become the one that OnValueSelected writes to.
    m_nSelectedIndex = m_pendingShowData.buttonIndex;
    m_nSelectedGameKind = m_pendingShowData.gameKind;
    m_nSelectedRow = m_pendingShowData.row;
    m_nSelectedTab = m_nPendingTab;
    m_pendingShowData.Reset();
    m_nPendingTab = -1;
    return MESSAGE_CONSUMED;
}

// The value goes to the entry, row and index the popup was opened for. While a re-opening waits, the new
// button stays selected: only the position the value was for is forgotten.
int Page::OnValueSelected()
{
    // A position of -1 means that no entry is being edited, and the value is dropped.
    if (m_spPopup && m_nSelectedIndex >= 0 && m_nSelectedGameKind >= 0 && m_nSelectedRow >= 0 &&
        m_nSelectedTab >= 0) {
        CKtvVariant setup;
        // The setup is read anew instead of being kept from the opening, so edits stored in
        // between survive. Nothing is written when the value cannot be stored.
        if (GetUserDefinedBetButtonsDefinition(false, setup) &&
            CBetButtonsSetup::StoreValue(setup, CBetButtonsSetup::EntryKey(m_nSelectedGameKind, m_nSelectedTab),
                                         m_nSelectedRow, m_nSelectedIndex, m_spPopup->GetSelectedValue()))
            WriteSetup(setup);
    }
    if (m_bPendingShow)
        m_nSelectedIndex = m_nSelectedGameKind = m_nSelectedRow = m_nSelectedTab = -1;
    else
        ResetSelectedBetButtonData();
    return MESSAGE_CONSUMED;
}

int Page::OnToggleChanged(libzarn::IDisplayObject* pSender, const CKtvVariant& payload)
{
    __SBettingPageDisplayObjectsSet__* pSet = BettingSet();
    const bool bOn = dbread::Bool(&payload);
    libzarn::IDisplayObject* pBB = pSet->spTogglePlayInBB.get();
    libzarn::IDisplayObject* pCents = pSet->spTogglePlayInCents.get();
    if (pBB && pSender == pBB) {
        // The other unit is switched off before the sender's own change is handled below. With
        // cents on, turning big blinds on first writes false for cents; turning either one off
        // leaves the other alone, so both may be off.
        if (bOn && pCents && pCents->GetSelectedState())
            WriteSettingOf(pCents, CKtvVariant(false));
        // The dependent toggle and its label can be used only while big blinds are on.
        EnableWithLabel(pSet->spToggleBBTableToggleOff, pSet->spLabelBBTableToggleOff, bOn);
    } else if (pCents && pSender == pCents) {
        if (bOn && pBB && pBB->GetSelectedState())
            WriteSettingOf(pBB, CKtvVariant(false));
    }
    HandleGenericToggleObjectStateChange(pSender, payload);
    return MESSAGE_CONSUMED;
}
