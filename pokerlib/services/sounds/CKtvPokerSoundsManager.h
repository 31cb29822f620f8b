#pragma once
// CKtvPokerSoundsManager: the poker library's gate in front of the framework's sounds manager. It keeps the mute and
// the sound switches current from the user and local settings and plays only what they allow; any thread.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"

namespace libzarn {
class ISoundsManager;
}

namespace ktvpokerlib {

class IKtvCommonDBAppConfigTable;
class IKtvCommonDBUserSettingsTable;
class IKtvCommonDBUserLocalSettingsTable;
class IKtvPokerAppDB;

class CKtvPokerSoundsManager : public IKtvPokerSoundsManager {
public:
    // Framework messages the settings tables announce changes with (the payload is the map of changes).
    static constexpr int ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED = 108705;

    struct __SRegisteredFeatures__ {
        std::atomic<bool> bAvailability{true};
        TKtvString<char> strSettingsKey;
        TKtvString<char> strSavedStateSettingsKey;
        int32_t nAvailabilityChangeMessage = 0;
    };

    CKtvPokerSoundsManager() = default;
    ~CKtvPokerSoundsManager() override = default;
    CKtvPokerSoundsManager(const CKtvPokerSoundsManager&) = delete;
    CKtvPokerSoundsManager& operator=(const CKtvPokerSoundsManager&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Takes the framework's sounds manager, the registered features and the settings tables, then reads the
    // settings (writing first-time values back). Always true.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    int64_t PlayPokerSound(const TKtvString<char>& strSoundId, libzarn::IStage* pStage, bool bLoop,
                           int64_t llPlayAfterId, float fVolume, bool bWithoutWindow) override;
    void StopPokerSound(int64_t llPlayId) override;
    void SetPokerSoundPlayVolume(int64_t llPlayId, float fVolume) override;
    void SetPokerSoundLooping(int64_t llPlayId, bool bLoop) override;
    void SetPokerSoundPlayingStage(int64_t llPlayId, libzarn::IStage* pStage) override;
    int64_t PlayZenTrixFeatureSound(const TKtvString<char>& strSoundId, libzarn::IStage* pStage, bool bLoop,
                                    int64_t llPlayAfterId, float fVolume, bool bWithoutWindow) override;
    int64_t PlayTableActionSoundByID(const TKtvString<char>& strSoundId, ePokerGameVariant eVariant,
                                     libzarn::IStage* pStage) override;
    int64_t PlayNotificationsSound(libzarn::IStage* pStage) override;
    int64_t PlayCardsMoveSound(libzarn::IStage* pStage) override;
    int64_t PlayChipsMoveSound(libzarn::IStage* pStage) override;
    int64_t PlayClickSound() override;
    int64_t PlayAlertSound() override;
    int64_t PlayTurnToActSound() override;
    int64_t PlayRegisteredFeatureSound(const TKtvString<char>& strFeature, const TKtvString<char>& strSoundId,
                                       libzarn::IStage* pStage, bool bLoop, int64_t llPlayAfterId, float fVolume,
                                       bool bWithoutWindow) override;
    void ReadSoundsSettings(const CKtvVariant* pChanges) override;
    void ReadLocalSoundsSettings(const CKtvVariant* pChanges) override;
    int64_t PlayShortSoundInVisibleStage(const TKtvString<char>& strSoundId, libzarn::IStage* pStage) override;

    bool IsSoundsMuted() const { return m_bSoundsMuted.load(std::memory_order_relaxed); }

private:
    // The switches a settings key sets, in the order of the full read.
    struct SSwitchKey {
        const char* pszKey;
        std::atomic<bool> CKtvPokerSoundsManager::*pSwitch;
    };
    void ReadFullSettings(IKtvCommonDBUserSettingsTable& settings);
    void ReadChangedSettings(const CKtvVariant& changes);
    void ReadFirstTimeSwitch(IKtvCommonDBUserSettingsTable& settings, const TKtvString<char>& strKey,
                             const TKtvString<char>& strSavedKey, bool bOnlyAlerts, std::atomic<bool>& bSwitch);
    bool IsVortanDisabled();
    void UpdateClickVolume();
    int64_t PlayAtOnce(const char* pszSoundId);
    libzarn::ISoundsManager* Sounds() const { return m_pSounds.load(std::memory_order_acquire); }
    bool Playable() const { return m_bInitialized.load(std::memory_order_relaxed) && !IsSoundsMuted(); }

    std::atomic<libzarn::ISoundsManager*> m_pSounds{nullptr};
    std::atomic<bool> m_bInitialized{false};
    std::atomic<bool> m_bSoundsMuted{false};
    std::atomic<bool> m_bAlertSounds{true};
    std::atomic<bool> m_bZentrixSounds{true};
    std::atomic<bool> m_bNotificationSounds{true};
    std::atomic<bool> m_bCardMovementSounds{true};
    std::atomic<bool> m_bChipMovementSounds{true};
    std::atomic<bool> m_bButtonClickSounds{true};
    std::atomic<bool> m_bTableActionSounds{true};
    std::atomic<bool> m_bVortanSounds{true};
    // Guards the tables (alive while the database is held here) and the features map (changed only by Initialize
    // and Destroy); recursive, since a full read checks the configuration under it.
    mutable std::recursive_mutex m_mutexTables;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvCommonDBAppConfigTable* m_pAppConfig = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    IKtvCommonDBUserLocalSettingsTable* m_pLocalSettings = nullptr;
    std::map<TKtvString<char>, __SRegisteredFeatures__> m_mapFeatures;
};

} // namespace ktvpokerlib
