// The betting page's objects, synchronisation, tabs, bet-button labels, reset, popup creation and placement and
// the stage listeners. Display objects change under the stage lock.

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBetting.h"

#include <cstdio>

#include "client/ui/settings/tabbed/CSettingsViewPageBettingUserDefinedBetValueSelectorPopup.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Page = CSettingsTabbedViewPageBetting;
using Set = CSettingsTabbedViewPageBetting::__SBettingPageDisplayObjectsSet__;

namespace {

// Drives the betting page: it finds the page's controls when a set is built, hides or disables
// those that depend on the jurisdiction or on another setting, and labels the bet buttons from the
// stored setup. Game kind 0 means cash games and 1 tournaments, each with its own selected tab,
// and a label refresh reads the setup again instead of keeping a copy. The popup for choosing a
// value is created on demand and placed by the bounds of the selected button. After a stage resize
// it is placed again through two listeners in sequence, and hiding or rotating the page drops the
// selection.
constexpr const char* TAB_BUTTON_IDS[4] = {
    "settingsPopupBettingPageTabPageButtonCGHoldem", "settingsPopupBettingPageTabPageButtonCGOmaha",
    "settingsPopupBettingPageTabPageButtonTourHoldem", "settingsPopupBettingPageTabPageButtonTourOmaha"};
constexpr const char* RESET_BUTTON_IDS[2] = {"settingsPopupBettingPageButtonResetToDefaultCG",
                                             "settingsPopupBettingPageButtonResetToDefaultTour"};
// Indexed by game kind, then by row, with preflop as row 0 and postflop as row 1. Kind 1, row 0
// and button 0 together give "settingsPopupBettingPageTourPreflopButton0".
constexpr const char* BET_PREFIXES[2][2] = {
    {"settingsPopupBettingPageCGPreflop", "settingsPopupBettingPageCGPostflop"},
    {"settingsPopupBettingPageTourPreflop", "settingsPopupBettingPageTourPostflop"}};

// Null for a null object. The static cast is right only because the interface asked for is the
// text field's own; the two must be changed together.
libzarn::ITextField* TextFieldOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// An object that exists but has no text field is reported as missing, so the label members hold
// either null or something that can take text. With an ancestor the search is limited to what lies
// below it.
std::shared_ptr<libzarn::IDisplayObject> TextObject(libzarn::IStage* pStage, const char* pszId,
                                                    libzarn::IDisplayObject* pAncestor = nullptr)
{
    std::shared_ptr<libzarn::IDisplayObject> spObject =
        pAncestor ? pStage->GetDisplayObjectPtr(TKtvString<char>(pszId), pAncestor) : pStage->GetDisplayObjectPtr(pszId);
    return TextFieldOf(spObject) ? spObject : nullptr;
}

void SetVisibleIf(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

void SetText(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pField = TextFieldOf(spObject))
        pField->SetText(strText);
}

// The format must take the prefix first and the index second. Longer results would be cut at 127
// characters; the ids built here have fewer than 50.
std::string Indexed(const char* pszPrefix, const char* pszFormat, int nIndex)
{
    char szId[128];
    std::snprintf(szId, sizeof(szId), pszFormat, pszPrefix, nIndex);
    return szId;
}

} // namespace

Page::CSettingsTabbedViewPageBetting() : m_spAppConfig(ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig())
{
}

Page::~CSettingsTabbedViewPageBetting() = default;

CSettingsTabbedViewPageBase::__SDisplayObjectsSet__* Page::CreateDisplayObjectsSet()
{
    return new Set();
}

// Null while no set is current, for instance after a failed build, so callers test the result.
Set* Page::BettingSet() const
{
    return dynamic_cast<Set*>(GetCurrentSet());
}

void Page::AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pBaseSet)
{
    auto* pSet = dynamic_cast<Set*>(pBaseSet);
    if (!pStage || !pSet || !pSet->spRoot)
        return;
    libzarn::IDisplayObject* pRoot = pSet->spRoot.get();
    // Used for ids that are looked up below this page's root; the direct calls search the whole
    // stage.
    const auto inRoot = [&](const std::string& strId) { return pStage->GetDisplayObjectPtr(TKtvString<char>(strId), pRoot); };
    // The popup is measured against this first child. For a root without children it stays null,
    // and SetupBetSelectorPopupBounds uses the root itself.
    pSet->spReference = pRoot->GetChildrenCount() > 0 ? pRoot->GetChildAt(0) : nullptr;
    pSet->spTogglePlayInBB = pStage->GetDisplayObjectPtr("settingsPopupBettingPageTogglePlayInBBCashGames");
    pSet->spTogglePlayInCents = pStage->GetDisplayObjectPtr("settingsPopupBettingPageTogglePlayInCents");
    pSet->spToggleBBTableToggleOff =
        pStage->GetDisplayObjectPtr("settingsPopupBettingPageTogglePlayInBBCashGamesTableToggleOff");
    pSet->spLabelBBTableToggleOff = TextObject(pStage, "settingsPopupBettingPageLabelPlayInBBCashGamesTableToggleOff");
    pSet->spAutoTopUpContainer =
        pStage->GetDisplayObjectPtr("settingsPopupBettingPageToggleAutoTopUpToInitialBuyinInCashGamesContainer");
    pSet->spRightClickFoldContainer =
        pStage->GetDisplayObjectPtr("settingsPopupBettingPageToggleRightClickFoldFeatureContainer");
    pSet->spKeyboardShortcutsContainer =
        pStage->GetDisplayObjectPtr("settingsPopupBettingPageToggleActionKeyboardShortcutsContainer");
    pSet->spInstantBetContainer = pStage->GetDisplayObjectPtr("settingsPopupBettingPageToggleInstantBetShortcutContainer");
    pSet->spInstantBetLabel = TextObject(pStage, "settingsPopupBettingPageToggleInstantBetShortcutText");
    pSet->spInstantBetToggle = pStage->GetDisplayObjectPtr("settingsPopupBettingPageToggleInstantBetShortcutToggle");
    pSet->spFocusOnHoverContainer = pStage->GetDisplayObjectPtr("settingsPopupBettingPageTableWindowFocusOnHoverContainer");
    pSet->spFocusOnHoverLabel = TextObject(pStage, "settingsPopupBettingPageTableWindowFocusOnHoverText");
    pSet->spFocusOnHoverToggle = pStage->GetDisplayObjectPtr("settingsPopupBettingPageTableWindowFocusOnHoverToggle");
    pSet->spBetButtonsContainer = inRoot("settingsPopupBettingPageUserDefinedBetButtonsContainer");
    for (int i = 0; i < 4; ++i)
        pSet->arrTabButtons[i] = inRoot(TAB_BUTTON_IDS[i]);
    // A layout may lack some of these objects. Their entries are then null, and the tab and label
    // code tests each one before use.
    for (int nKind = 0; nKind < GAME_KINDS; ++nKind) {
        pSet->arrResetButtons[nKind] = inRoot(RESET_BUTTON_IDS[nKind]);
        for (int nRow = 0; nRow < ROWS; ++nRow)
            for (int i = 0; i < BUTTONS; ++i) {
                pSet->arrBetButtons[nKind][nRow][i] = inRoot(Indexed(BET_PREFIXES[nKind][nRow], "%sButton%d", i));
                const std::string strText = Indexed(BET_PREFIXES[nKind][nRow], "%sText%d", i);
                pSet->arrBetTexts[nKind][nRow][i] = TextObject(pStage, strText.c_str(), pRoot);
            }
    }
}

// The user's own setup wins unless only the default is wanted; otherwise the application
// configuration supplies it. The value's type is not checked here, so a caller has to test for a
// map. On false the output is left untouched.
bool Page::GetUserDefinedBetButtonsDefinition(bool bDefaultOnly, CKtvVariant& out)
{
    CKtvVariant value;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pUser = GetUserSettings();
    if (!bDefaultOnly && pUser && pUser->GetValue(SETUP_KEY, value)) {
        out = CKtvVariant().CopyFrom(value);
        return true;
    }
    if (m_spAppConfig && m_spAppConfig->GetValue(DEFAULT_SETUP_KEY, value)) {
        out = CKtvVariant().CopyFrom(value);
        return true;
    }
    return false;
}

void Page::WriteSetup(const CKtvVariant& setup) const
{
    if (ktvpokerlib::IKtvCommonDBUserSettingsTable* pUser = GetUserSettings())
        pUser->SetValue(SETUP_KEY, setup);
}

void Page::UpdateUserDefinedBetButtonsVisibles()
{
    Set* pSet = BettingSet();
    if (!pSet)
        return;
    CKtvVariant setup;
    // The order of the tests matters: AsMap is reached only once the value is known to be a map.
    // An empty map hides the whole button area, just as a missing setup does.
    const bool bFound = GetUserDefinedBetButtonsDefinition(false, setup) && dbread::IsMap(&setup) &&
                        !setup.AsMap().empty();
    SetVisibleIf(pSet->spBetButtonsContainer, bFound);
    if (!bFound)
        return;
    for (int nKind = 0; nKind < GAME_KINDS; ++nKind)
        RefreshGameKind(*pSet, setup, nKind);
}

void Page::RefreshGameKind(Set& set, const CKtvVariant& setup, int nGameKind)
{
    const CKtvVariant* pEntry = CBetButtonsSetup::Entry(setup, CBetButtonsSetup::EntryKey(nGameKind, GetSelectedTab(nGameKind)));
    if (!pEntry)
        return;
    for (int nRow = 0; nRow < ROWS; ++nRow)
        for (int i = 0; i < BUTTONS; ++i) {
            const std::shared_ptr<libzarn::IDisplayObject>& spButton = set.arrBetButtons[nGameKind][nRow][i];
            const CKtvVariant* pValue = CBetButtonsSetup::Value(pEntry, nRow, i);
            if (spButton) {
                // A position without a value gets a disabled button and an empty text. The
                // highlight is decided by comparing object pointers, so at most the one button the
                // popup was opened for carries it.
                spButton->SetEnabled(pValue != nullptr);
                spButton->SetSelectedState(pValue && spButton.get() == m_pSelectedBetButton);
            }
            SetText(set.arrBetTexts[nGameKind][nRow][i],
                    pValue ? CBetButtonsSetup::Label(pValue, nRow, GetLocalizer()) : TKtvString<char>());
        }
}

// Any game kind other than 0 is treated as tournaments, and any tab other than 0 as Omaha.
// SelectTab(1, 1) works on entries 2 and 3 of the tab buttons: 2 is deselected and 3 selected.
void Page::SelectTab(int nGameKind, int nTab)
{
    const int nKind = nGameKind == 0 ? 0 : 1;
    if (Set* pSet = BettingSet()) {
        if (const auto& spHoldem = pSet->arrTabButtons[nKind * 2])
            spHoldem->SetSelectedState(nTab == 0);
        if (const auto& spOmaha = pSet->arrTabButtons[nKind * 2 + 1])
            spOmaha->SetSelectedState(nTab != 0);
    }
    // Stored even without a set, so that the next showing opens on this tab, and stored before the
    // refresh, which picks the setup entry by the selected tab.
    m_arrSelectedTab[nKind] = nTab;
    UpdateUserDefinedBetButtonsVisibles();
}

void Page::SelectCGTabPage(int nTab)
{
    SelectTab(0, nTab);
}

void Page::SelectTourTabPage(int nTab)
{
    SelectTab(1, nTab);
}

// Replaces a single entry inside the whole setup and writes the whole back, so the other game
// kinds and tabs keep the user's values. Without a default nothing is written. The labels are not
// touched here; they follow with the next SyncObjectsWithSettings, which the base runs when the
// user settings message arrives.
void Page::UserDefinedBetButtonsResetToDefault(int nGameKind, int nTab)
{
    CKtvVariant defaults;
    if (!GetUserDefinedBetButtonsDefinition(true, defaults))
        return;
    CKtvVariant setup;
    if (!GetUserDefinedBetButtonsDefinition(false, setup))
        setup = CKtvVariant().CopyFrom(defaults);
    if (CBetButtonsSetup::ResetEntry(setup, defaults, CBetButtonsSetup::EntryKey(nGameKind, nTab)))
        WriteSetup(setup);
}

// Control and label are handled separately because either may be missing from the layout.
void Page::EnableWithLabel(const std::shared_ptr<libzarn::IDisplayObject>& spControl,
                           const std::shared_ptr<libzarn::IDisplayObject>& spLabel, bool bEnabled) const
{
    if (spControl)
        spControl->SetEnabled(bEnabled);
    if (libzarn::ITextField* pLabel = TextFieldOf(spLabel))
        pLabel->SetFontColor(libzarn::SColor(GetTextColor(bEnabled)));
}

// Takes the state from the toggle and not from the settings table; a missing toggle counts as off
// and disables the dependent control.
void Page::ApplyBBTableToggleOffState(Set& set) const
{
    const bool bOn = set.spTogglePlayInBB && set.spTogglePlayInBB->GetSelectedState();
    EnableWithLabel(set.spToggleBBTableToggleOff, set.spLabelBBTableToggleOff, bOn);
}

// Reads the stored setting itself, so no value and no table both count as off, whatever
// "defaultValue" a control's tag carries. If either container is missing, both pairs are left as
// they are.
void Page::ApplyKeyboardShortcutDependants(Set& set) const
{
    if (!set.spInstantBetContainer || !set.spFocusOnHoverContainer)
        return;
    CKtvVariant value;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pUser = GetUserSettings();
    const bool bOn = pUser && pUser->GetValue(KEYBOARD_SHORTCUTS_KEY, value) && dbread::Bool(&value);
    EnableWithLabel(set.spInstantBetToggle, set.spInstantBetLabel, bOn);
    EnableWithLabel(set.spFocusOnHoverToggle, set.spFocusOnHoverLabel, bOn);
}

void Page::SyncObjectsWithSettings()
{
    // Has to come first: ApplyBBTableToggleOffState looks at the state this call gives the
    // play-in-BB toggle.
    CSettingsTabbedViewPageBase::SyncObjectsWithSettings();
    Set* pSet = BettingSet();
    if (!pSet)
        return;
    ApplyBBTableToggleOffState(*pSet);
    ApplyKeyboardShortcutDependants(*pSet);
    UpdateUserDefinedBetButtonsVisibles();
}

// A jurisdiction excluded by the configuration loses the row. Only visibility changes, and stored
// settings stay as they were.
void Page::ApplyJurisdictionRows(Set& set) const
{
    using Helpers = ktvpokerlib::CKtvPokerLibHelpersCollection;
    SetVisibleIf(set.spAutoTopUpContainer,
                 !Helpers::IsCurrentJurisdictionExcludedByAppConfig("cashGamesAutoTopUpExcludedJurisdictions"));
    SetVisibleIf(set.spRightClickFoldContainer,
                 !Helpers::IsCurrentJurisdictionExcludedByAppConfig("tableFeatureRightClickFoldExcludedJurisdictions"));
    // One exclusion key governs three rows, because instant bet and focus on hover depend on the
    // keyboard shortcuts.
    const bool bShortcuts =
        !Helpers::IsCurrentJurisdictionExcludedByAppConfig("tableFeatureActionKeyboardShortcutsExcludedJurisdictions");
    SetVisibleIf(set.spKeyboardShortcutsContainer, bShortcuts);
    SetVisibleIf(set.spInstantBetContainer, bShortcuts);
    SetVisibleIf(set.spFocusOnHoverContainer, bShortcuts);
}

void Page::PrepareUIBeforeBecomingVisible()
{
    if (Set* pSet = BettingSet())
        ApplyJurisdictionRows(*pSet);
    // The set may have just been built for another stage, so the remembered tabs are selected
    // again to bring its buttons in line.
    SelectCGTabPage(m_arrSelectedTab[0]);
    SelectTourTabPage(m_arrSelectedTab[1]);
    AddResizeListener();
}

// Added to the stage once; a stage dispatches to each added listener, so a second add would place the popup twice.
void Page::AddResizeListener()
{
    libzarn::IStage* pStage = GetStage();
    if (!pStage)
        return;
    if (!m_spResizeListener) {
        m_spResizeListener =
            libzarn::CEventListener::Create(libzarn::CEvent::EVENT_RESIZE, [this](libzarn::IEvent*) { OnStageResized(); });
        // A new listener has not been added anywhere yet. Without clearing the remembered stage,
        // the test below would take it for added and skip it.
        m_pResizeListenerStage = nullptr;
    }
    if (m_pResizeListenerStage == pStage)
        return;
    pStage->AddEventListener(m_spResizeListener);
    m_pResizeListenerStage = pStage;
}

void Page::OnStageResized()
{
    // The resize listener serves one event; the next call of AddResizeListener creates another.
    m_spResizeListener.reset();
    m_pResizeListenerStage = nullptr;
    libzarn::IStage* pStage = GetStage();
    if (!GetVisible() || !pStage)
        return;
    // The popup is not placed right away, because the button's bounds are only current once the
    // stage has recalculated its layout. This second listener waits for that.
    m_spLayoutListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
                                                         [this](libzarn::IEvent*) { OnStageLayoutRecalculated(); });
    pStage->AddEventListener(m_spLayoutListener);
}

void Page::OnStageLayoutRecalculated()
{
    m_spLayoutListener.reset();
    CKtvStageLock lock(GetStage());
    // Forced, so the container is placed even while the popup is hidden. With no bet button
    // selected the call changes nothing.
    SetupBetSelectorPopupBounds(true);
}

// The popup is hidden but kept for the next use. Dropping both listeners and the pending show
// keeps a late stage event from acting on a hidden page.
void Page::PageBecomingInvisible()
{
    if (m_spPopup)
        m_spPopup->Show(false);
    ResetSelectedBetButtonData();
    m_bPendingShow = false;
    m_spResizeListener.reset();
    m_pResizeListenerStage = nullptr;
    m_spLayoutListener.reset();
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_spPopup) {
        m_spPopup->Show(false);
        m_spPopup->OnBeforeOrientationChanged(eOrientation);
    }
    // The selected button belongs to the old stage's set, so the pointer is given up before
    // another set becomes current. The resize listener is kept on purpose, for
    // OnOrientationChanged to carry over.
    ResetSelectedBetButtonData();
    m_bPendingShow = false;
    m_spLayoutListener.reset();
    CSettingsTabbedViewPageBase::OnBeforeOrientationChanged(eOrientation);
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // The base goes first, so that the page's new set is current by the time the popup is told
    // about the stage.
    CSettingsTabbedViewPageBase::OnOrientationChanged(eOrientation, pStage);
    if (m_spPopup)
        m_spPopup->OnOrientationChanged(eOrientation, pStage);
    // For a visible page the base call above has already come through AddResizeListener, which
    // remembered the new stage; comparing the stages prevents a second add.
    if (m_spResizeListener && pStage && m_pResizeListenerStage != pStage) {
        pStage->AddEventListener(m_spResizeListener);
        m_pResizeListenerStage = pStage;
    }
}

// The button is deselected while its pointer is still held. The value -1 in all four numbers means
// that no bet button is chosen.
void Page::ResetSelectedBetButtonData()
{
    if (m_pSelectedBetButton)
        m_pSelectedBetButton->SetSelectedState(false);
    m_pSelectedBetButton = nullptr;
    m_nSelectedIndex = m_nSelectedGameKind = m_nSelectedRow = m_nSelectedTab = -1;
}

bool Page::CreateBetValueSelectorPopup()
{
    if (m_spPopup)
        return true;
    Set* pSet = BettingSet();
    libzarn::IStage* pStage = GetStage();
    if (!pSet || !pSet->spRoot || !pStage)
        return false;
    CKtvStageLock lock(pStage);
    auto spPopup = std::make_shared<CSettingsViewPageBettingUserDefinedBetValueSelectorPopup>();
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(TKtvString<char>(POPUP_ID), pSet->spRoot.get());
    // The member is set only after a successful creation, so a failed attempt leaves it null and
    // the next call tries again.
    if (spContainer && spPopup->Create(spContainer, nullptr))
        m_spPopup = spPopup;
    return static_cast<bool>(m_spPopup);
}

void Page::SetupBetSelectorPopupBounds(bool bForce)
{
    Set* pSet = BettingSet();
    if (!m_spPopup || !pSet)
        return;
    // Done before the container is asked for, so that the popup works with the objects of the
    // current stage.
    m_spPopup->AssignObjects(GetStage());
    if (!bForce && !m_spPopup->GetVisible())
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spContainer = m_spPopup->GetContainerDisplayObject();
    // Position and height must be taken from the same object, since the bottom margin below is
    // computed from both.
    libzarn::IDisplayObject* pReference = pSet->spReference ? pSet->spReference.get() : pSet->spRoot.get();
    if (!m_pSelectedBetButton || !spContainer || !pReference)
        return;
    libzarn::TRect<int> bounds;
    m_pSelectedBetButton->GetBounds(pReference, bounds);
    libzarn::CLayoutParams* pParams = spContainer->GetLayoutParams();
    if (!pParams)
        return;
    // Puts the popup's lower edge on the button's upper edge, at the button's width. With a
    // reference 600 high and a button from left 40 to right 120 whose top is at 450, the left
    // margin is 40, the bottom margin 600 - 450 = 150 and the width 80.
    pParams->m_nMarginLeft = bounds.left;
    pParams->m_nMarginBottom = pReference->GetHeight() - bounds.top;
    pParams->m_nWidth = bounds.GetWidth();
    // The parameters were changed in place, so a layout pass is requested for them to take effect.
    spContainer->RequestLayout();
}
