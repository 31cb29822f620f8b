#pragma once
// The general page: the table side bar's extra button (up to three choices), biometric login in the lobby (the
// lobby confirms switching it), the hand-history folders with their choosers when the export service exists, and
// rows shown only when the system offers their feature; the other options are generic toggles.

#include <memory>
#include <vector>

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"

class IFolderChooser;

namespace ktvpokerlib {
class IBiometricAuthenticationService;
class IKtvCommonDBAppConfigTable;
class IKtvPokerHandHistoryExportService;
} // namespace ktvpokerlib

class CSettingsTabbedViewPageGeneral : public CSettingsTabbedViewPageBase {
public:
    static constexpr int ZRM_KTVPOKERLIB_BIOMETRIC_AUTH_SETTING_CHANGED = 109007;
    static constexpr int ZRM_KTVPOKERLIB_BIOMETRIC_AUTH_ENABLE_CONFIRM = 110238;
    static constexpr const char* EXTRA_BUTTON_KEY = "tableSideBarExtraButton";
    static constexpr const char* FINGERPRINT_KEY = "usefingerprintauth";
    static constexpr const char* STORE_LOCALLY_KEY = "settingStoreHHLocally";
    static constexpr const char* FEEDER_FOLDER_KEY = "exportHHLocalFolder";
    static constexpr const char* EXPORTS_FOLDER_KEY = "exportRequestHHLocalFolder";
    static constexpr int EXTRA_BUTTONS = 3;

    class __SGeneralPageDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
    public:
        using Object = std::shared_ptr<libzarn::IDisplayObject>;
        Object spFingerprintContainer;
        Object spFingerprintToggle;
        Object spFingerprintText;
        Object spTilingContainer;
        Object spStoreLocallyContainer;
        Object spStoreLocallyToggle;
        Object spLocalFolderContainer;
        Object spLocalFolderText;
        Object spLocalFolderButton;
        Object spExportsFolderContainer;
        Object spExportsFolderText;
        Object spExportsFolderButton;
        Object spCasinoIconsContainer;
        Object spExtraButtonContainer;
        std::vector<Object> vecExtraButtonChoices;
        std::vector<Object> vecExtraButtonRadios;
    };

    // Takes the app configuration table and this platform's folder chooser.
    CSettingsTabbedViewPageGeneral();
    ~CSettingsTabbedViewPageGeneral() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // The base's, then the biometric service is looked up.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    void SyncObjectsWithSettings() override;
    void PageBecomingInvisible() override;
    virtual void SelectExtraButton(int nIndex);
    virtual void SetToggleForFingerprintAuthOption(const CKtvVariant* pValue);
    virtual void CloseSelectFolderDialog();
    // Opens the folder chooser (or brings the open one forward); the chosen folder is stored under the key.
    virtual void OpenSelectFolderDialogForHH_MacOS(const TKtvString<char>& strStartFolder, const TKtvString<char>& strKey);

    // For tests and other platforms.
    void SetFolderChooser(std::shared_ptr<IFolderChooser> spChooser) { m_spFolderChooser = std::move(spChooser); }
    int GetSelectedExtraButton() const { return m_nSelectedExtraButton; }
    __SGeneralPageDisplayObjectsSet__* GeneralSet() const;

private:
    ktvpokerlib::IKtvPokerHandHistoryExportService* ExportService() const;
    void AssignHandHistoryObjects(libzarn::IStage* pStage, __SGeneralPageDisplayObjectsSet__& set) const;
    void AssignFeatureRows(libzarn::IStage* pStage) const;
    void SyncHandHistoryRows(__SGeneralPageDisplayObjectsSet__& set) const;
    int OnToggle(libzarn::IDisplayObject* pSender, const CKtvVariant& payload);
    int OnClick(libzarn::IDisplayObject* pSender);

    int32_t m_nSelectedExtraButton = -1;
    ktvpokerlib::IBiometricAuthenticationService* m_pBiometric = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvCommonDBAppConfigTable> m_spAppConfig;
    std::shared_ptr<IFolderChooser> m_spFolderChooser;
    // Held by the page only: a chooser's answer arriving after the page went finds it expired.
    std::shared_ptr<int> m_spAlive = std::make_shared<int>(0);
};
