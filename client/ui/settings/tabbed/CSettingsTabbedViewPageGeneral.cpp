// The general page: the side bar's extra button, the biometric row, the hand-history rows and folder choosers,
// and the rows that follow the system's features and the configuration.

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageGeneral.h"

#include <cstdio>

#include "client/ui/settings/tabbed/IFolderChooser.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/biometric/IBiometricAuthenticationService.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/services/export/IKtvPokerHandHistoryExportService.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CSettingsTabbedViewPageGeneral;
using Set = CSettingsTabbedViewPageGeneral::__SGeneralPageDisplayObjectsSet__;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

namespace {

// Finds the page's controls on a stage, hides the rows whose feature is absent, copies stored
// settings into the controls and turns clicks back into stored values. The found objects live in a
// set that GeneralSet hands out; an object the stage lacks stays null there and is skipped.
// Assigning objects comes first, SyncObjectsWithSettings then fills them, and OnMessage routes the
// player's input to OnToggle and OnClick. SelectExtraButton serves both directions, so it has to
// tell a sync from a choice. The folder chooser answers through a callback, possibly long after it
// was opened.
constexpr int LAYOUT_LOBBY = 1;
constexpr int OS_TYPE_ANDROID = 3;

// Null when the query fails, so callers test the result before use. The cast from void* is right
// only if the query stored a T* under T::IID.
template <typename T>
T* Service()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(T::IID, &pService) ? static_cast<T*>(pService)
                                                                                      : nullptr;
}

void SetVisibleIf(const Object& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// Asks the object for its text-field interface first; a null object or one without that interface
// is left as it is.
void SetText(const Object& spObject, const TKtvString<char>& strText)
{
    auto* pField = spObject ? static_cast<libzarn::ITextField*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                            : nullptr;
    if (pField)
        pField->SetText(strText);
}

// Hides the row and forgets it and the objects inside it.
void Forget(Object& spContainer, Object* pspText = nullptr, Object* pspButton = nullptr)
{
    SetVisibleIf(spContainer, false);
    // Dropping the pointer, not just hiding the row, keeps it hidden: SyncHandHistoryRows later
    // sets visibility from the stored setting and would otherwise show the row again.
    spContainer.reset();
    if (pspText)
        pspText->reset();
    if (pspButton)
        pspButton->reset();
}

// The return value says whether the flag exists, bValue what it holds. A missing or NONE value
// returns false and leaves bValue untouched, so callers must check both.
bool ConfigFlag(ktvpokerlib::IKtvCommonDBAppConfigTable& config, const char* pszKey, bool& bValue)
{
    CKtvVariant* pValue = nullptr;
    if (!config.GetValueRaw(pszKey, pValue) || !pValue || pValue->GetType() == CKtvVariant::Type::NONE)
        return false;
    bValue = dbread::Bool(pValue);
    return true;
}

} // namespace

Page::CSettingsTabbedViewPageGeneral()
    : m_spAppConfig(ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig()),
      m_spFolderChooser(IFolderChooser::CreateForPlatform())
{
}

Page::~CSettingsTabbedViewPageGeneral()
{
    // m_spAlive still exists while this runs. As the last declared member it is destroyed first,
    // before the chooser pointer, so an answer arriving from then on is dropped by the callback.
    if (m_spFolderChooser && m_spFolderChooser->IsOpen())
        m_spFolderChooser->Close();
}

CSettingsTabbedViewPageBase::__SDisplayObjectsSet__* Page::CreateDisplayObjectsSet()
{
    // GeneralSet's dynamic_cast depends on this exact type; with a plain base set it would return
    // null and most of the page's handling would stop.
    return new Set();
}

Set* Page::GeneralSet() const
{
    return dynamic_cast<Set*>(GetCurrentSet());
}

ktvpokerlib::IKtvPokerHandHistoryExportService* Page::ExportService() const
{
    return Service<ktvpokerlib::IKtvPokerHandHistoryExportService>();
}

bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!CSettingsTabbedViewPageBase::Create(spContainer, pDefinitions))
        return false;
    // Until this lookup m_pBiometric is null, which SetToggleForFingerprintAuthOption treats as
    // biometrics being unavailable.
    m_pBiometric = Service<ktvpokerlib::IBiometricAuthenticationService>();
    return true;
}

void Page::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CSettingsTabbedViewPageBase::AssignObjects(pStage, eOrientation);
    // Runs after the base's assignment so that the row is refreshed on the current set. The null
    // argument means there is no message value to consider.
    SetToggleForFingerprintAuthOption(nullptr);
}

void Page::AssignHandHistoryObjects(libzarn::IStage* pStage, Set& set) const
{
    ktvpokerlib::IKtvPokerHandHistoryExportService* pExport = ExportService();
    set.spStoreLocallyContainer = pStage->GetDisplayObjectPtr("settingsPopupgeneralPageToggleStoreHHLocallyContainer");
    SetVisibleIf(set.spStoreLocallyContainer, pExport != nullptr);
    // The store-locally container is the gate for all hand-history objects: without it none of the
    // others is looked up, and their pointers stay null in the set.
    if (!set.spStoreLocallyContainer)
        return;
    set.spStoreLocallyToggle = pStage->GetDisplayObjectPtr("settingsPopupgeneralPageToggleStoreHHLocally");
    set.spLocalFolderContainer = pStage->GetDisplayObjectPtr("settingsPopupGeneralPageSelectHHLocalFolderContainer");
    set.spLocalFolderText = pStage->GetDisplayObjectPtr("settingsPopupGeneralPageSelectHHLocalFolderTextValue");
    set.spLocalFolderButton = pStage->GetDisplayObjectPtr("settingsPopupGeneralPageSelectHHLocalFolderButton");
    set.spExportsFolderContainer =
        pStage->GetDisplayObjectPtr("settingsPopupGeneralPageSelectHHExportsLocalFolderContainer");
    set.spExportsFolderText = pStage->GetDisplayObjectPtr("settingsPopupGeneralPageSelectHHExportsLocalFolderTextValue");
    set.spExportsFolderButton = pStage->GetDisplayObjectPtr("settingsPopupGeneralPageSelectHHExportsLocalFolderButton");
    // The feeder and the exporter are judged separately. With the feeder off and the exporter on,
    // the storing and local folder rows go while the exports folder row stays. Without a service
    // both tests succeed and everything is forgotten.
    if (!pExport || !pExport->IsFeederEnabled()) {
        Forget(set.spStoreLocallyContainer);
        set.spStoreLocallyToggle.reset();
        Forget(set.spLocalFolderContainer, &set.spLocalFolderText, &set.spLocalFolderButton);
    }
    if (!pExport || !pExport->IsExporterEnabled())
        Forget(set.spExportsFolderContainer, &set.spExportsFolderText, &set.spExportsFolderButton);
}

void Page::AssignFeatureRows(libzarn::IStage* pStage) const
{
    if (const Object spHud = pStage->GetDisplayObjectPtr("settingsPopupgeneralPageContainerToggleShowHUDIconOnTable"))
        spHud->SetVisible(Service<ktvpokerlib::IKtvPokerTableHUDService>() != nullptr);
    if (!m_spAppConfig)
        return;
    bool bDisabled = false;
    // Only a flag that is present and true hides the row; a missing or false flag leaves its
    // visibility alone. Testing the result first also keeps a value read for one flag from
    // counting for the next.
    if (ConfigFlag(*m_spAppConfig, "dealHeroHandCardsFaceDownDisabled", bDisabled) && bDisabled)
        SetVisibleIf(pStage->GetDisplayObjectPtr("settingsPopupgeneralPageHeroDealHoleCardsFaceDownContainer"), false);
    if (ConfigFlag(*m_spAppConfig, "disableJPSNGExtra", bDisabled) && bDisabled)
        SetVisibleIf(pStage->GetDisplayObjectPtr("settingsPopupgeneralPageContainerToggleEnableZentrixExtraFeature"),
                     false);
}

void Page::AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pBaseSet)
{
    auto* pSet = dynamic_cast<Set*>(pBaseSet);
    if (!pStage || !pSet)
        return;
    pSet->spFingerprintContainer = pStage->GetDisplayObjectPtr("settingsPopupGeneralPageFingerprintContainer");
    pSet->spFingerprintToggle = pStage->GetDisplayObjectPtr("settingsPopupgeneralPageToggleFingerprint");
    pSet->spFingerprintText = pStage->GetDisplayObjectPtr("settingsPopupGeneralTextFingerprint");
    pSet->spTilingContainer = pStage->GetDisplayObjectPtr("settingsPopupgeneralPageToggleTilingMode1Container");
    // The tiling row is shown only when there is no one-window mode manager.
    SetVisibleIf(pSet->spTilingContainer, CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager() == nullptr);
    AssignHandHistoryObjects(pStage, *pSet);
    pSet->spExtraButtonContainer = pStage->GetDisplayObjectPtr("settingsPopupGeneralPageSideExtraButtonMainContainer");
    SetVisibleIf(pSet->spExtraButtonContainer, true);
    char szId[96];
    // The choices are numbered from 0 and the search ends at the first gap: if choice 1 is
    // missing, choice 2 is not looked up. The vectors are appended to, so the set must arrive with
    // both empty.
    for (int i = 0; i < EXTRA_BUTTONS; ++i) {
        std::snprintf(szId, sizeof(szId), "settingsPopupGeneralPageSideExtraButtonContainer%d", i);
        const Object spChoice = pStage->GetDisplayObjectPtr(szId);
        if (!spChoice)
            break;
        pSet->vecExtraButtonChoices.push_back(spChoice);
        std::snprintf(szId, sizeof(szId), "settingsPopupGeneralPageRadioButtonExtraButton%d", i);
        // Pushed even when null, so that entry i of both vectors belongs to the same choice.
        // OnClick and SelectExtraButton use the position as the option's index.
        pSet->vecExtraButtonRadios.push_back(pStage->GetDisplayObjectPtr(szId));
    }
    pSet->spCasinoIconsContainer = pStage->GetDisplayObjectPtr("settingsPopupgeneralPageContainerToggleTableCasinoIcons");
    if (pSet->spCasinoIconsContainer) {
        auto* pCasino = Service<ktvpokerlib::IKtvPokerCIPService>();
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        // The row needs the service, a desktop device and the service's own consent; the null
        // checks must stay in front of the calls.
        pSet->spCasinoIconsContainer->SetVisible(pCasino && pDevice &&
                                                 pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP &&
                                                 pCasino->IsAvailable());
    }
    AssignFeatureRows(pStage);
}

// Marks the radio and, for a real change on the visible page, stores the index. An unchanged index
// returns early except during an orientation change, when the radios may be new objects that need
// marking. Without a set nothing is recorded, so a later call with the same index still takes
// effect.
void Page::SelectExtraButton(int nIndex)
{
    const bool bReapplying = IsOrientationChangeInProgress();
    Set* pSet = GeneralSet();
    if ((nIndex == m_nSelectedExtraButton && !bReapplying) || !pSet)
        return;
    // Must be worked out before the member is overwritten, as -1 marks the first selection. With 2
    // stored, the opening sync goes from -1 to 2 and only marks the radio; a click on choice 0
    // then goes from 2 to 0 and is written.
    const bool bWrite = m_nSelectedExtraButton != -1 && GetVisible() && !bReapplying;
    m_nSelectedExtraButton = nIndex;
    for (size_t i = 0; i < pSet->vecExtraButtonRadios.size(); ++i)
        if (pSet->vecExtraButtonRadios[i])
            pSet->vecExtraButtonRadios[i]->SetSelectedState(static_cast<int>(i) == nIndex);
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pUser = GetUserSettings();
    if (!bWrite || !pUser)
        return;
    // Another window's change re-synchronises this page: the value it just read is not uploaded again.
    CKtvVariant stored;
    if (pUser->GetValue(EXTRA_BUTTON_KEY, stored) && stored.GetType() == CKtvVariant::Type::INT &&
        dbread::Int(&stored, -1) == nIndex)
        return;
    pUser->SetValue(EXTRA_BUTTON_KEY, CKtvVariant(static_cast<int32_t>(nIndex)));
}

void Page::SetToggleForFingerprintAuthOption(const CKtvVariant* pValue)
{
    Set* pSet = GeneralSet();
    if (!pSet || !pSet->spFingerprintContainer)
        return;
    // The row needs the lobby layout, a biometric service and that service reporting availability.
    // The null check on the service also covers the GetBiometricKind call further down, which is
    // reached only when this holds.
    bool bAvailable = GetPopupLayoutType() == LAYOUT_LOBBY && m_pBiometric &&
                      m_pBiometric->IsBiometricAuthenticationAvailable();
    CKtvVariant stored;
    const bool bCurrent = GetLocalSettings() && GetLocalSettings()->GetValue(FINGERPRINT_KEY, stored) &&
                          dbread::IsScalar(&stored) && dbread::Int64(&stored) != 0;
    // A boolean from the message can only narrow the result: false hides the row, while true
    // cannot show it where biometrics are unavailable. Other payload types are ignored.
    if (pValue && bAvailable && pValue->GetType() == CKtvVariant::Type::BOOL)
        bAvailable = dbread::Bool(pValue);
    if (bAvailable) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        // Builds a key from platform and kind, such as
        // "settings.generalPage.biometric.android.touchId". A missing device or any system other
        // than Android gives ".iOS". Without a localizer the key itself is shown.
        TKtvString<char> strKey = "settings.generalPage.biometric";
        strKey += pDevice && pDevice->GetOSType() == OS_TYPE_ANDROID ? ".android" : ".iOS";
        strKey += m_pBiometric->GetBiometricKind() == ktvpokerlib::IBiometricAuthenticationService::BIOMETRIC_KIND_FACE
                      ? ".faceId"
                      : ".touchId";
        SetText(pSet->spFingerprintText, GetLocalizer() ? GetLocalizer()->GetText(strKey, true) : strKey);
        if (pSet->spFingerprintToggle)
            pSet->spFingerprintToggle->SetSelectedState(bCurrent);
    }
    pSet->spFingerprintContainer->SetVisible(bAvailable);
}

void Page::SyncHandHistoryRows(Set& set) const
{
    ktvpokerlib::IKtvPokerHandHistoryExportService* pExport = ExportService();
    if (!pExport) {
        SetVisibleIf(set.spLocalFolderContainer, false);
        SetVisibleIf(set.spExportsFolderContainer, false);
        return;
    }
    CKtvVariant stored;
    // When the setting was never stored, the local folder row keeps its visibility and text. Rows
    // forgotten during assignment are null here and stay hidden.
    if (GetLocalSettings() && GetLocalSettings()->GetValue(STORE_LOCALLY_KEY, stored)) {
        SetVisibleIf(set.spLocalFolderContainer, dbread::Bool(&stored));
        SetText(set.spLocalFolderText, pExport->GetFeederFolder());
    }
    SetText(set.spExportsFolderText, pExport->GetExporterFolder());
}

void Page::SyncObjectsWithSettings()
{
    CSettingsTabbedViewPageBase::SyncObjectsWithSettings();
    CKtvVariant stored;
    int nIndex = 0;
    if (GetUserSettings() && GetUserSettings()->GetValue(EXTRA_BUTTON_KEY, stored) && dbread::IsNumber(&stored)) {
        // The range is checked in 64 bits before narrowing: 4294967297 cut to 32 bits would pass
        // as choice 1, but here it falls back to 0, as do -1 and 3.
        const int64_t llStored = dbread::Int64(&stored);
        nIndex = llStored >= 0 && llStored < EXTRA_BUTTONS ? static_cast<int>(llStored) : 0;
    }
    SelectExtraButton(nIndex);
    SetToggleForFingerprintAuthOption(nullptr);
    if (Set* pSet = GeneralSet())
        SyncHandHistoryRows(*pSet);
}

void Page::PageBecomingInvisible()
{
    CloseSelectFolderDialog();
}

void Page::CloseSelectFolderDialog()
{
    if (m_spFolderChooser && m_spFolderChooser->IsOpen())
        m_spFolderChooser->Close();
}

void Page::OpenSelectFolderDialogForHH_MacOS(const TKtvString<char>& strStartFolder, const TKtvString<char>& strKey)
{
    if (!m_spFolderChooser || !m_spFolderChooser->IsAvailable())
        return;
    // One chooser serves both folders. While it is open, a second request only brings it forward;
    // its start folder and key are ignored, and the answer goes to the key of the first request.
    if (m_spFolderChooser->IsOpen()) {
        m_spFolderChooser->BringToFront();
        return;
    }
    ktvpokerlib::IKtvCommonDBUserLocalSettingsTable* pLocal = GetLocalSettings();
    // The callback holds a weak pointer instead of the page, and its own copy of the key, because
    // it can run after this call has returned. The table pointer is used only while the page still
    // exists; a null table drops the chosen folder.
    const std::weak_ptr<int> wpAlive = m_spAlive;
    m_spFolderChooser->Open(strStartFolder, GetStage(), [wpAlive, pLocal, strKey](const TKtvString<char>& strFolder) {
        if (wpAlive.lock() && pLocal)
            pLocal->SetValue(strKey, CKtvVariant(strFolder));
    });
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // OnToggle and OnClick use the set, and OnToggle the stage, without checking them, so they may
    // be called only past this guard. A hidden page leaves every message to the base.
    if (!GetVisible() || !GetStage() || !GeneralSet())
        return CSettingsTabbedViewPageBase::OnMessage(pSender, nMessageId, payload);
    if (pSender && nMessageId == ZRM_KTVPOKERLIB_TOGGLE_CHANGED && IsOwnControl(pSender))
        return OnToggle(pSender, payload);
    if (pSender && nMessageId == libzarn::ZRM_LCLICK_END) {
        // A click that OnClick does not recognise goes on to the base at the end.
        const int nResult = OnClick(pSender);
        if (nResult == MESSAGE_CONSUMED)
            return nResult;
    }
    // These two senderless messages refresh the fingerprint row but are not consumed: the base
    // still receives them. The second one matters only if its map contains the fingerprint key.
    if (!pSender && nMessageId == ZRM_KTVPOKERLIB_BIOMETRIC_AUTH_SETTING_CHANGED)
        SetToggleForFingerprintAuthOption(&payload);
    if (!pSender && nMessageId == ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED && dbread::IsMap(&payload) &&
        dbread::Find(payload, FINGERPRINT_KEY))
        SetToggleForFingerprintAuthOption(nullptr);
    return CSettingsTabbedViewPageBase::OnMessage(pSender, nMessageId, payload);
}

int Page::OnToggle(libzarn::IDisplayObject* pSender, const CKtvVariant& payload)
{
    Set* pSet = GeneralSet();
    // The payload's boolean wins; for any other payload type the control's own state is used.
    const bool bOn = payload.GetType() == CKtvVariant::Type::BOOL ? dbread::Bool(&payload) : pSender->GetSelectedState();
    if (pSender == pSet->spFingerprintToggle.get() && GetPopupLayoutType() == LAYOUT_LOBBY) {
        // Switching biometric login off waits for the lobby's confirmation: the toggle stays on meanwhile.
        if (!bOn)
            pSender->SetSelectedState(true);
        // Posted for both directions. Switching on continues to the generic handling below, while
        // switching off returns before it, so this page does not pass the off state on itself.
        GetStage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_BIOMETRIC_AUTH_ENABLE_CONFIRM, CKtvVariant(bOn));
        if (!bOn)
            return MESSAGE_CONSUMED;
    } else if (pSender == pSet->spStoreLocallyToggle.get() && !bOn) {
        // Closes the shared chooser whichever folder it was opened for.
        CloseSelectFolderDialog();
    }
    HandleGenericToggleObjectStateChange(pSender, payload);
    return MESSAGE_CONSUMED;
}

int Page::OnClick(libzarn::IDisplayObject* pSender)
{
    Set* pSet = GeneralSet();
    const bool bLocal = pSet->spLocalFolderButton && pSender == pSet->spLocalFolderButton.get();
    const bool bExports = pSet->spExportsFolderButton && pSender == pSet->spExportsFolderButton.get();
    if (bLocal || bExports) {
        if (ktvpokerlib::IKtvPokerHandHistoryExportService* pExport = ExportService())
            OpenSelectFolderDialogForHH_MacOS(bLocal ? pExport->GetFeederFolder() : pExport->GetExporterFolder(),
                                              bLocal ? FEEDER_FOLDER_KEY : EXPORTS_FOLDER_KEY);
        // The click counts as handled even when the service is gone and no chooser opens.
        return MESSAGE_CONSUMED;
    }
    // The choice's container and its radio both select it. A radio may be null, its container may
    // not, as the assignment loop stops at a missing one.
    for (size_t i = 0; i < pSet->vecExtraButtonChoices.size(); ++i)
        if (pSender == pSet->vecExtraButtonChoices[i].get() ||
            (pSet->vecExtraButtonRadios[i] && pSender == pSet->vecExtraButtonRadios[i].get())) {
            SelectExtraButton(static_cast<int>(i));
            return MESSAGE_CONSUMED;
        }
    return MESSAGE_PASSED_ON;
}
