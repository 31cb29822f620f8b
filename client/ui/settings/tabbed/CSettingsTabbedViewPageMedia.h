#pragma once
// The media page: a switch muting every sound, one keeping only the alerts, one switch per sound group (generic
// toggles) and the master volume; muting saves the groups' state first and unmuting restores it. Also the blurred
// avatars, table-switch and Vortan rows.

#include <array>
#include <memory>

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

class CSettingsTabbedViewPageMedia : public CSettingsTabbedViewPageBase {
public:
    static constexpr int SOUND_GROUPS = 12;
    static constexpr int ALERT_GROUP = 6;
    static constexpr const char* MUTED_KEY = "soundsMuted";
    static constexpr const char* ONLY_ALERTS_KEY = "onlyPlayAlerts";
    static constexpr const char* VOLUME_KEY = "masterVolume";
    static constexpr const char* VOLUME_WEB_KEY = "masterVolumeWeb";
    static constexpr int OS_TYPE_WEB = 5;
    // The sound groups' keys and their saved copies, in the helper's order.
    static const std::array<const char*, SOUND_GROUPS> GROUP_KEYS;
    static const std::array<const char*, SOUND_GROUPS> SAVED_GROUP_KEYS;

    // The sound settings as the page last read them, and the writes that mute and restore them.
    class CAudioSettingsHelper {
    public:
        void SetTable(ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable) { m_pTable = pTable; }
        // Every group on, neither mode set, then what the user settings hold.
        void UpdateInternalAudioSettings();
        // All: mute switched on; else only the alerts switched on. The groups are saved first only from a state
        // that is neither.
        void MuteAllSounds(bool bAll);
        // The groups take their saved copies; a group without one is left as it is.
        void RestoreMutedSettings();
        bool GetGroup(int nIndex) const { return m_arrGroups[static_cast<size_t>(nIndex)]; }
        bool IsOnlyAlerts() const { return m_bOnlyAlerts; }
        bool IsMuted() const { return m_bMuted; }

    private:
        ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pTable = nullptr;
        std::array<bool, SOUND_GROUPS> m_arrGroups{};
        bool m_bOnlyAlerts = false;
        bool m_bMuted = false;
    };

    class __SMediaPageDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
    public:
        using Object = std::shared_ptr<libzarn::IDisplayObject>;
        Object spBlurAvatarContainer;
        Object spBlurAvatarToggle;
        Object spTableSwitchContainer;
        Object spMuteToggle;
        Object spOnlyAlertsToggle;
        Object spVortanContainer;
        // The volume slider in use on this stage (not one of the set's own members in the layout's contract).
        libzarn::IDisplayObject* pVolumeSlider = nullptr;
    };

    CSettingsTabbedViewPageMedia();
    ~CSettingsTabbedViewPageMedia() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    void SyncObjectsWithSettings() override;
    void PrepareUIBeforeBecomingVisible() override;
    virtual void OnSliderVolumeChange(libzarn::IEvent* pEvent);

    const CAudioSettingsHelper& GetAudioSettings() const { return m_helper; }
    __SMediaPageDisplayObjectsSet__* MediaSet() const;
    // The stored volume as a whole number 0 to 100; false when missing or not a number.
    static bool ReadVolume(const CKtvVariant& value, int64_t& llVolume);

private:
    int OnToggle(libzarn::IDisplayObject* pSender, const CKtvVariant& payload);
    void ApplyStoredVolume(__SMediaPageDisplayObjectsSet__& set) const;

    CAudioSettingsHelper m_helper;
    std::shared_ptr<libzarn::CEventListener> m_spSliderListener;
    bool m_bSyncing = false;
};
