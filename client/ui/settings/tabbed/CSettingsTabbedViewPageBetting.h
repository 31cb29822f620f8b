#pragma once
// The betting page: table-behaviour toggles (shown by jurisdiction, enabled by other settings, big blinds and
// cents never both on) and the editor of the user-defined bet buttons per game kind and betting structure, whose
// values the bet value popup sets; every edit is written to "betButtonsSetup" at once.

#include <memory>

#include "client/ui/settings/tabbed/CBetButtonsSetup.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"

class CSettingsViewPageBettingUserDefinedBetValueSelectorPopup;

namespace libzarn {
class CEventListener;
}

namespace ktvpokerlib {
class IKtvCommonDBAppConfigTable;
}

class CSettingsTabbedViewPageBetting : public CSettingsTabbedViewPageBase {
public:
    static constexpr const char* SETUP_KEY = "betButtonsSetup";
    static constexpr const char* DEFAULT_SETUP_KEY = "betButtonsDefaultSetup";
    static constexpr const char* KEYBOARD_SHORTCUTS_KEY = "tableFeatureActionKeyboardShortcuts";
    static constexpr const char* POPUP_ID = "settingsViewPageBettingUserDefinedBetValueSelectorPopup";
    static constexpr int GAME_KINDS = CBetButtonsSetup::GAME_KINDS;
    static constexpr int ROWS = CBetButtonsSetup::ROWS;
    static constexpr int BUTTONS = CBetButtonsSetup::BUTTONS;

    // What the re-opened bet value popup shows (the name is spelled so).
    struct __SBetSelectorPopupSowData__ {
        CKtvVariant currentValue;
        CKtvVariant defaultValue;
        int32_t buttonIndex = -1;
        int32_t gameKind = -1;
        int32_t row = -1;
        bool allInAllowed = true;
        void Reset() { *this = __SBetSelectorPopupSowData__(); }
    };

    // The page's objects on one stage.
    class __SBettingPageDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
    public:
        using Object = std::shared_ptr<libzarn::IDisplayObject>;
        Object spReference;
        Object spTogglePlayInBB;
        Object spTogglePlayInCents;
        Object spToggleBBTableToggleOff;
        Object spLabelBBTableToggleOff;
        Object spAutoTopUpContainer;
        Object spRightClickFoldContainer;
        Object spKeyboardShortcutsContainer;
        Object spInstantBetContainer;
        Object spInstantBetLabel;
        Object spInstantBetToggle;
        Object spFocusOnHoverContainer;
        Object spFocusOnHoverLabel;
        Object spFocusOnHoverToggle;
        Object spBetButtonsContainer;
        // Cash-game Hold'em and Omaha, tournament Hold'em and Omaha.
        Object arrTabButtons[4];
        Object arrBetButtons[GAME_KINDS][ROWS][BUTTONS];
        Object arrBetTexts[GAME_KINDS][ROWS][BUTTONS];
        Object arrResetButtons[GAME_KINDS];
    };

    CSettingsTabbedViewPageBetting();
    ~CSettingsTabbedViewPageBetting() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    void SyncObjectsWithSettings() override;
    void PrepareUIBeforeBecomingVisible() override;
    void PageBecomingInvisible() override;
    virtual void SelectCGTabPage(int nTab);
    virtual void SelectTourTabPage(int nTab);
    virtual void UpdateUserDefinedBetButtonsVisibles();
    virtual void UserDefinedBetButtonsResetToDefault(int nGameKind, int nTab);
    // The user's setup unless only the default is asked for, else the configuration's default; false for none.
    virtual bool GetUserDefinedBetButtonsDefinition(bool bDefaultOnly, CKtvVariant& out);
    virtual bool CreateBetValueSelectorPopup();
    virtual void ResetSelectedBetButtonData();
    virtual void SetupBetSelectorPopupBounds(bool bForce);

    int GetSelectedTab(int nGameKind) const { return m_arrSelectedTab[nGameKind == 0 ? 0 : 1]; }
    CSettingsViewPageBettingUserDefinedBetValueSelectorPopup* GetPopup() const { return m_spPopup.get(); }
    libzarn::IDisplayObject* GetSelectedBetButton() const { return m_pSelectedBetButton; }
    bool IsPendingShow() const { return m_bPendingShow; }
    __SBettingPageDisplayObjectsSet__* BettingSet() const;

private:
    void SelectTab(int nGameKind, int nTab);
    void RefreshGameKind(__SBettingPageDisplayObjectsSet__& set, const CKtvVariant& setup, int nGameKind);
    void EnableWithLabel(const std::shared_ptr<libzarn::IDisplayObject>& spControl,
                         const std::shared_ptr<libzarn::IDisplayObject>& spLabel, bool bEnabled) const;
    void ApplyBBTableToggleOffState(__SBettingPageDisplayObjectsSet__& set) const;
    void ApplyKeyboardShortcutDependants(__SBettingPageDisplayObjectsSet__& set) const;
    void ApplyJurisdictionRows(__SBettingPageDisplayObjectsSet__& set) const;
    void WriteSetup(const CKtvVariant& setup) const;
    void AddResizeListener();
    void OnStageResized();
    void OnStageLayoutRecalculated();
    // Clicks (CSettingsTabbedViewPageBettingClicks.cpp).
    int OnClick(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    bool OnTabButtonClicked(libzarn::IDisplayObject* pSender);
    bool OnResetButtonClicked(libzarn::IDisplayObject* pSender);
    bool OnBetButtonClicked(libzarn::IDisplayObject* pSender, bool bClosedPopup);
    void OpenPopupFor(libzarn::IDisplayObject* pButton, int nGameKind, int nRow, int nIndex, bool bClosedPopup);
    int OnToggleChanged(libzarn::IDisplayObject* pSender, const CKtvVariant& payload);
    int OnPopupHidden();
    int OnValueSelected();

    std::shared_ptr<ktvpokerlib::IKtvCommonDBAppConfigTable> m_spAppConfig;
    int m_arrSelectedTab[GAME_KINDS] = {0, 0};
    std::shared_ptr<CSettingsViewPageBettingUserDefinedBetValueSelectorPopup> m_spPopup;
    libzarn::IDisplayObject* m_pSelectedBetButton = nullptr;
    int32_t m_nSelectedIndex = -1;
    int32_t m_nSelectedGameKind = -1;
    int32_t m_nSelectedRow = -1;
    // The tab of the entry the popup was opened for, so that a tab switch while it closes cannot redirect a value.
    int32_t m_nSelectedTab = -1;
    bool m_bPendingShow = false;
    __SBetSelectorPopupSowData__ m_pendingShowData;
    int32_t m_nPendingTab = -1;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    libzarn::IStage* m_pResizeListenerStage = nullptr;
};
