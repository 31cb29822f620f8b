#pragma once
// The base of every settings page: builds the page's objects from its definition once per stage into the popup's
// container, binds generic toggles and sliders to settings keys, writes each change at once and re-reads the
// settings when they change; pages add their own objects and behaviour through the hooks, in a fixed order.

#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/settings/IKtvPokerSettingsPopup.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvCommonDBUserLocalSettingsTable;
class IKtvCommonDBUserSettingsTable;
} // namespace ktvpokerlib

class CSettingsTabbedViewPageBase : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    static constexpr int ZRM_KTVPOKERLIB_TOGGLE_CHANGED = 110218;
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED = 108705;
    static constexpr uint32_t TEXT_COLOR_ENABLED = 0xFF999999;
    static constexpr uint32_t TEXT_COLOR_DISABLED = 0x80999999;

    // What a generic control's tag binds it to, read once when the set is made.
    struct SSettingBinding {
        TKtvString<char> strKey;
        bool bLocal = false;
        bool bHasDefault = false;
        CKtvVariant varDefault;
    };
    // The page's objects on one stage; pages extend it with their own members.
    class __SDisplayObjectsSet__ {
    public:
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecToggles;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecSliders;
        // Parallel to the toggles and sliders: controls without "settingId" have an empty key.
        std::vector<SSettingBinding> vecToggleBindings;
        std::vector<SSettingBinding> vecSliderBindings;
    };

    // Looks the user and local settings tables up in the application database.
    CSettingsTabbedViewPageBase();
    ~CSettingsTabbedViewPageBase() override;
    CSettingsTabbedViewPageBase(const CSettingsTabbedViewPageBase&) = delete;
    CSettingsTabbedViewPageBase& operator=(const CSettingsTabbedViewPageBase&) = delete;

    // Only while visible with a current set: the page's own toggles are consumed, settings changes re-synchronise
    // and pass on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // False for no container or definitions, a second call, an empty container id or no definition prefix.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False when already so or without a stage.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual void SetCreationParams(const CKtvVariant& params) { m_varCreationParams = CKtvVariant().CopyFrom(params); }
    virtual void SetPopupLayoutType(ktvpokerlib::IKtvPokerSettingsPopup::eSettingsPopupLayoutType eType)
    {
        m_nLayoutType = eType;
    }
    // Builds the stage's set the first time; later it only becomes current again.
    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet);
    virtual __SDisplayObjectsSet__* CreateDisplayObjectsSet();
    virtual void SyncObjectsWithSettings();
    virtual void OnLanguageChangedNotify() {}
    virtual void PrepareUIBeforeBecomingVisible() {}
    virtual void PageBecomingInvisible() {}
    virtual void HandleGenericToggleObjectStateChange(libzarn::IDisplayObject* pSender, const CKtvVariant& payload);
    virtual void HandleGenericSliderObjectStateChange(libzarn::IDisplayObject* pSender, const CKtvVariant& payload);

    int GetPopupLayoutType() const { return m_nLayoutType; }
    const TKtvString<char>& GetPageRootId() const { return m_strPageRootId; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    // The set made for the stage, or null.
    __SDisplayObjectsSet__* FindSet(libzarn::IStage* pStage) const;
    bool IsOrientationChangeInProgress() const { return m_bOrientationChanging; }

protected:
    libzarn::IStage* GetStage() const { return m_pStage; }
    CKtvObject* GetDefinitions() const { return m_pDefinitions; }
    const CKtvVariant& GetCreationParams() const { return m_varCreationParams; }
    ktvpokerlib::IKtvCommonDBUserSettingsTable* GetUserSettings() const { return m_pUserSettings; }
    ktvpokerlib::IKtvCommonDBUserLocalSettingsTable* GetLocalSettings() const { return m_pLocalSettings; }
    libzarn::CLangLocalizer* GetLocalizer() const { return m_pLocalizer; }
    // The label colour of a control: index 0 enabled, 1 disabled.
    uint32_t GetTextColor(bool bEnabled) const { return m_arrTextColors[bEnabled ? 0 : 1]; }
    // The table a control's tag names ("local" true: local settings), or null when it is missing.
    ktvpokerlib::IKtvCommonDBUserSettingsTable* TableFor(const CKtvVariant& tag) const;
    // Whether the object is one of the current set's generic controls or lies inside the page's root.
    bool IsOwnControl(const libzarn::IDisplayObject* pObject) const;
    // Writes the value under the control's "settingId"; nothing without one or without the table.
    void WriteSettingOf(libzarn::IDisplayObject* pControl, const CKtvVariant& value) const;

private:
    // The control's setting, else its "defaultValue"; null when neither exists.
    const CKtvVariant* ReadSettingOf(const SSettingBinding& binding, CKtvVariant& storage) const;
    void RebuildForShowing(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);

    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strPageRootId;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strDefinitionPrefix;
    CKtvObject* m_pDefinitions = nullptr;
    bool m_bVisible = false;
    int32_t m_nLayoutType = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    uint32_t m_arrTextColors[2] = {TEXT_COLOR_ENABLED, TEXT_COLOR_DISABLED};
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    ktvpokerlib::IKtvCommonDBUserLocalSettingsTable* m_pLocalSettings = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    bool m_bOrientationChanging = false;
};
