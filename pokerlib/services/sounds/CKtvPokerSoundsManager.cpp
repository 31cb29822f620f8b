// The poker sounds gate: settings reads (full and changes), the first-time write-backs and the gated plays.

#include "pokerlib/services/sounds/CKtvPokerSoundsManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/sounds/ISound.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

namespace {

// Turns requests for poker sounds into framework plays, or into -1 when the mute, a switch or the
// set-up state refuses them. InitializeService collects the features and tables and makes one full
// settings read; after that, OnMessage feeds in maps of changes, which touch just the sound
// switches whose keys they carry. The play methods test their own switch first and end either in
// PlayPokerSound, which tests the mute again, or in PlayAtOnce, which needs nothing but the
// manager pointer. The mute and family switches are atomics read without a lock, while the tables
// and the features map sit behind one recursive mutex.
constexpr int64_t kNotPlayed = -1;

// A switch value: a bool, or an integer (0 is off); anything else counts as absent.
bool ReadSwitch(const CKtvVariant* pValue, bool& bOut)
{
    // On false bOut stays untouched; callers rely on this to keep a default they stored there
    // beforehand.
    if (!pValue)
        return false;
    const int nKind = static_cast<int>(pValue->GetType());
    if (pValue->GetType() == CKtvVariant::Type::BOOL) {
        bOut = pValue->AsBool();
        return true;
    }
    // The range test leans on the order of the variant's type values: the kinds from BYTE to
    // UINT64 count as integers. So 2 reads as on and 0 as off, while a text "1" is refused.
    if (nKind >= static_cast<int>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int>(CKtvVariant::Type::UINT64)) {
        bOut = pValue->AsInt64() != 0;
        return true;
    }
    return false;
}

bool ReadSetting(IKtvCommonDBUserSettingsTable& settings, const char* pszKey, bool& bOut)
{
    CKtvVariant value;
    // An empty key is refused before the table is asked, and a stored value of the wrong type
    // counts as no setting.
    return !TKtvString<char>(pszKey).empty() && settings.GetValue(pszKey, value) && ReadSwitch(&value, bOut);
}

void Broadcast(int nId, bool bValue)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, CKtvVariant(bValue));
}

void* WindowOf(libzarn::IStage* pStage)
{
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetWindowHandle() : nullptr;
}

} // namespace

int CKtvPokerSoundsManager::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& data)
{
    // Messages that come before initialization are dropped without loss, because InitializeService
    // ends with a full read of the tables. The address of data is never null, so
    // ReadSoundsSettings takes its path for changes here.
    if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
        if (m_bInitialized.load(std::memory_order_relaxed))
            ReadSoundsSettings(&data);
    } else if (nId == ZRM_KTVPOKERLIB_LOCAL_USER_SETTINGS_UPDATED) {
        if (m_bInitialized.load(std::memory_order_relaxed))
            ReadLocalSoundsSettings(&data);
    }
    return -1;
}

bool CKtvPokerSoundsManager::InitializeService(const CKtvVariant& config)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::ISoundsManager* pSounds = pBoss ? pBoss->GetSoundsManager() : nullptr;
    {
        // Held while the map and the table pointers are replaced together, and released before the
        // settings reads, which take it again themselves.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        m_mapFeatures.clear();
        const CKtvVariant* pFeatures = dbread::Find(config, "pokerSoundsService");
        pFeatures = pFeatures ? dbread::Find(*pFeatures, "registeredFeatures") : nullptr;
        if (dbread::IsMap(pFeatures)) {
            for (const auto& [strName, spDefinition] : pFeatures->AsMap()) {
                if (!spDefinition || spDefinition->GetType() == CKtvVariant::Type::NONE)
                    continue;
                // The entry is built in place and filled through a reference: its atomic member
                // makes the struct impossible to copy, and std::map never moves its nodes.
                __SRegisteredFeatures__& feature = m_mapFeatures[strName];
                // Stays true when the definition has no usable default. ReadFirstTimeSwitch may
                // replace the default during the full read below.
                bool bDefault = true;
                ReadSwitch(dbread::Find(*spDefinition, "defaultAvailabilityState"), bDefault);
                feature.bAvailability = bDefault;
                const int64_t llMessage = dbread::Int64(dbread::Find(*spDefinition, "availabilityChangeNotificationMsg"));
                // 0 means no broadcast. A number that would not fit is dropped rather than cut
                // down: 2147483647 is kept, 2147483648 and -5 become 0.
                feature.nAvailabilityChangeMessage =
                    llMessage > 0 && llMessage <= INT32_MAX ? static_cast<int32_t>(llMessage) : 0;
                const CKtvVariant* pKey = dbread::Find(*spDefinition, "availabilitySettingsKey");
                const CKtvVariant* pSaved = dbread::Find(*spDefinition, "availabilitySavedStateSettingsKey");
                // Without a configured text key, the name makes one: a feature "bingo" gets
                // "bingoSoundsEnabled" and "bingoSoundsEnabledSaved". A key configured as empty
                // text is kept, and both settings reads then skip the feature.
                feature.strSettingsKey = pKey && pKey->GetType() == CKtvVariant::Type::STRING
                                             ? pKey->AsString()
                                             : TKtvString<char>(strName + "SoundsEnabled");
                feature.strSavedStateSettingsKey = pSaved && pSaved->GetType() == CKtvVariant::Type::STRING
                                                       ? pSaved->AsString()
                                                       : TKtvString<char>(strName + "SoundsEnabledSaved");
            }
        }
        // The shared pointer keeps the database alive for the three bare table pointers taken from
        // it. Without a database they are null, and the reads below leave the switches at their
        // defaults.
        m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
        m_pAppConfig = m_spDatabase ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*m_spDatabase) : nullptr;
        m_pUserSettings = m_spDatabase ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*m_spDatabase) : nullptr;
        m_pLocalSettings = m_spDatabase ? QueryAppDBTable<IKtvCommonDBUserLocalSettingsTable>(*m_spDatabase) : nullptr;
    }
    // Must be set before ReadLocalSoundsSettings, which returns at once without a manager and
    // would leave the master volume unset.
    m_pSounds = pSounds;
    m_bInitialized = pSounds && pSounds->IsInitialized();
    // The full read does not ask for m_bInitialized, so the switches are loaded even when the
    // framework's sounds are not ready. Start and Stop report that state; this method does not.
    ReadSoundsSettings(nullptr);
    ReadLocalSoundsSettings(nullptr);
    return true;
}

void CKtvPokerSoundsManager::DestroyService()
{
    // Cleared first, so that new plays are refused before the tables and features go away.
    m_bInitialized = false;
    m_pSounds = nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    // The table pointers are dropped before the database, since they are valid only as long as it
    // is held.
    m_pAppConfig = nullptr;
    m_pUserSettings = nullptr;
    m_pLocalSettings = nullptr;
    m_spDatabase.reset();
    m_mapFeatures.clear();
}

bool CKtvPokerSoundsManager::StartService()
{
    return m_bInitialized;
}

bool CKtvPokerSoundsManager::StopService()
{
    return m_bInitialized;
}

void CKtvPokerSoundsManager::ReadSoundsSettings(const CKtvVariant* pChanges)
{
    // A map of changes never falls through to the full read: before initialization, or when it is
    // not a map, it is ignored.
    if (pChanges) {
        if (m_bInitialized && pChanges->GetType() == CKtvVariant::Type::MAP)
            ReadChangedSettings(*pChanges);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    if (m_pUserSettings)
        ReadFullSettings(*m_pUserSettings);
}

void CKtvPokerSoundsManager::ReadFullSettings(IKtvCommonDBUserSettingsTable& settings)
{
    // The mute is read in this pass because ReadFirstTimeSwitch, further down, bases its choice on
    // it.
    static const SSwitchKey kSwitches[] = {
        {"soundsMuted", &CKtvPokerSoundsManager::m_bSoundsMuted},
        {"notificationSounds", &CKtvPokerSoundsManager::m_bNotificationSounds},
        {"cardMovementSounds", &CKtvPokerSoundsManager::m_bCardMovementSounds},
        {"chipMovementSounds", &CKtvPokerSoundsManager::m_bChipMovementSounds},
        {"buttonClickSounds", &CKtvPokerSoundsManager::m_bButtonClickSounds},
        {"tableActionSounds", &CKtvPokerSoundsManager::m_bTableActionSounds},
    };
    bool bClickChanged = false;
    for (const SSwitchKey& entry : kSwitches) {
        bool bValue = false;
        if (ReadSetting(settings, entry.pszKey, bValue)) {
            (this->*entry.pSwitch) = bValue;
            // Set when one of the two keys is present, even if its value is the same as before.
            bClickChanged = bClickChanged || entry.pSwitch == &CKtvPokerSoundsManager::m_bSoundsMuted ||
                            entry.pSwitch == &CKtvPokerSoundsManager::m_bButtonClickSounds;
        }
    }
    bool bValue = false;
    // The application configuration outranks the user's stored choice, which is not even read
    // while the disabling entry is on.
    if (IsVortanDisabled())
        m_bVortanSounds = false;
    else if (ReadSetting(settings, "vortanSounds", bValue))
        m_bVortanSounds = bValue;
    if (ReadSetting(settings, "alertSounds", bValue))
        m_bAlertSounds = bValue;
    // Stays false when the setting is absent. It is not kept as a switch; it only steers the
    // first-time values below.
    bool bOnlyAlerts = false;
    ReadSetting(settings, "onlyPlayAlerts", bOnlyAlerts);
    ReadFirstTimeSwitch(settings, "zentrixSounds", "savedZentrixSounds", bOnlyAlerts, m_bZentrixSounds);
    for (auto& [strName, feature] : m_mapFeatures) {
        if (!feature.strSettingsKey.empty())
            ReadFirstTimeSwitch(settings, feature.strSettingsKey, feature.strSavedStateSettingsKey, bOnlyAlerts,
                                feature.bAvailability);
    }
    // Left to the end so that the volume is worked out once, from the new mute and the new click
    // switch together.
    if (bClickChanged)
        UpdateClickVolume();
}

void CKtvPokerSoundsManager::ReadFirstTimeSwitch(IKtvCommonDBUserSettingsTable& settings,
                                                 const TKtvString<char>& strKey, const TKtvString<char>& strSavedKey,
                                                 bool bOnlyAlerts, std::atomic<bool>& bSwitch)
{
    bool bValue = false;
    // A stored value wins. Without one, the switch turns on unless the mute or onlyPlayAlerts
    // holds, in which case it keeps its current value. A feature with a default of off and no
    // stored value thus becomes on for an unmuted user, but stays off for a muted one.
    if (ReadSetting(settings, strKey.c_str(), bValue))
        bSwitch = bValue;
    else if (!IsSoundsMuted() && !bOnlyAlerts)
        bSwitch = true;
    const bool bNow = bSwitch;
    // Written back on each full read, so the next one finds a stored value and no longer depends
    // on the mute. For an off switch the saved key is set to true as well: a stored
    // "zentrixSounds" of false leaves false there and true in "savedZentrixSounds".
    settings.SetValue(strKey, CKtvVariant(bNow));
    if (!bNow && !strSavedKey.empty())
        settings.SetValue(strSavedKey, CKtvVariant(true));
}

void CKtvPokerSoundsManager::ReadChangedSettings(const CKtvVariant& changes)
{
    bool bValue = false;
    // Tells whether the change map carries the key, not whether the sounds are muted; the value
    // itself is in bValue. bClick below works the same way.
    const bool bMuted = ReadSwitch(dbread::Find(changes, "soundsMuted"), bValue);
    if (bMuted) {
        // Stored before the broadcast, so a listener that asks for a sound in response already
        // meets the new state.
        m_bSoundsMuted = bValue;
        Broadcast(ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED, bValue);
    }
    if (ReadSwitch(dbread::Find(changes, "notificationSounds"), bValue))
        m_bNotificationSounds = bValue;
    if (ReadSwitch(dbread::Find(changes, "cardMovementSounds"), bValue))
        m_bCardMovementSounds = bValue;
    if (ReadSwitch(dbread::Find(changes, "chipMovementSounds"), bValue))
        m_bChipMovementSounds = bValue;
    const bool bClick = ReadSwitch(dbread::Find(changes, "buttonClickSounds"), bValue);
    if (bClick)
        m_bButtonClickSounds = bValue;
    if (ReadSwitch(dbread::Find(changes, "tableActionSounds"), bValue))
        m_bTableActionSounds = bValue;
    if (ReadSwitch(dbread::Find(changes, "vortanSounds"), bValue)) {
        // While the configuration disables this family, a change can neither turn it on nor cause
        // a broadcast.
        if (IsVortanDisabled()) {
            m_bVortanSounds = false;
        } else {
            m_bVortanSounds = bValue;
            Broadcast(ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED, bValue);
        }
    }
    if (ReadSwitch(dbread::Find(changes, "alertSounds"), bValue))
        m_bAlertSounds = bValue;
    if (ReadSwitch(dbread::Find(changes, "zentrixSounds"), bValue)) {
        m_bZentrixSounds = bValue;
        Broadcast(ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED, bValue);
    }
    {
        // Taken only for the features map; the switches above are atomics and need no lock.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        for (auto& [strName, feature] : m_mapFeatures) {
            // A feature whose key is not in the change map keeps its state and sends nothing.
            if (feature.strSettingsKey.empty() ||
                !ReadSwitch(dbread::Find(changes, feature.strSettingsKey.c_str()), bValue))
                continue;
            feature.bAvailability = bValue;
            if (feature.nAvailabilityChangeMessage > 0)
                Broadcast(feature.nAvailabilityChangeMessage, bValue);
        }
    }
    // Runs after both values are stored, so a map that carries both keys gives one volume from the
    // final pair.
    if (bMuted || bClick)
        UpdateClickVolume();
}

void CKtvPokerSoundsManager::ReadLocalSoundsSettings(const CKtvVariant* pChanges)
{
    libzarn::ISoundsManager* pSounds = Sounds();
    if (!pSounds)
        return;
    // A change map without "masterVolume" falls back to the stored value, so another local change
    // simply applies the stored volume again.
    const CKtvVariant* pVolume = pChanges ? dbread::Find(*pChanges, "masterVolume") : nullptr;
    CKtvVariant* pStored = nullptr;
    // pStored is a bare pointer handed out by the table, so the lock covers its use as well as the
    // lookup.
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    if (!pVolume && m_pLocalSettings && m_pLocalSettings->GetValueRaw("masterVolume", pStored))
        pVolume = pStored;
    // Only a number counts; it is a percentage, kept within 0 to 100.
    const int nKind = pVolume ? static_cast<int>(pVolume->GetType()) : -1;
    const bool bNumber = pVolume && pVolume->GetType() != CKtvVariant::Type::BOOL &&
                         nKind >= static_cast<int>(CKtvVariant::Type::BYTE) &&
                         nKind < static_cast<int>(CKtvVariant::Type::STRING);
    if (!bNumber)
        return;
    const double dPercent = dbread::Double(pVolume, -1.0);
    // std::clamp cannot bring a NaN into range, so it is stopped here before it reaches the
    // manager.
    if (std::isnan(dPercent))
        return;
    // The manager gets a fraction: 35 gives 0.35, 250 gives 1.0 and -5 gives 0.0.
    pSounds->SetMasterVolume(static_cast<float>(std::clamp(dPercent, 0.0, 100.0) / 100.0));
}

bool CKtvPokerSoundsManager::IsVortanDisabled()
{
    CKtvVariant value;
    bool bDisabled = false;
    // Locks for itself because ReadChangedSettings calls it without the lock; ReadFullSettings
    // already holds it, which the recursive mutex permits.
    std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
    return m_pAppConfig && m_pAppConfig->GetValue("vortandisabled", value) && ReadSwitch(&value, bDisabled) &&
           bDisabled;
}

void CKtvPokerSoundsManager::UpdateClickVolume()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    std::shared_ptr<libzarn::ISound> spClick = pAssets ? pAssets->GetSound("click") : nullptr;
    // Mute and switch are applied to the shared click sound itself as full volume or silence, in
    // addition to the test in PlayClickSound.
    if (spClick)
        spClick->SetVolume(m_bButtonClickSounds && !IsSoundsMuted() ? 1.0f : 0.0f);
}

int64_t CKtvPokerSoundsManager::PlayPokerSound(const TKtvString<char>& strSoundId, libzarn::IStage* pStage, bool bLoop,
                                               int64_t llPlayAfterId, float fVolume, bool bWithoutWindow)
{
    libzarn::ISoundsManager* pSounds = Sounds();
    if (!pSounds || !Playable())
        return kNotPlayed;
    // bWithoutWindow withholds only the window handle; the stage is still passed on.
    return pSounds->Playsound(strSoundId, bLoop, llPlayAfterId, bWithoutWindow ? nullptr : WindowOf(pStage), fVolume,
                              pStage);
}

void CKtvPokerSoundsManager::StopPokerSound(int64_t llPlayId)
{
    // The mute is not tested, so a sound that is already running can still be stopped after the
    // user mutes.
    if (libzarn::ISoundsManager* pSounds = Sounds(); pSounds && m_bInitialized)
        pSounds->StopSound(llPlayId);
}

void CKtvPokerSoundsManager::SetPokerSoundPlayVolume(int64_t llPlayId, float fVolume)
{
    libzarn::ISoundsManager* pSounds = Sounds();
    // While muted, only a volume of 0 gets through: a caller can silence a running sound but not
    // raise it to 0.5. Ids of 0 or less are ignored, so the -1 of a refused play may be passed in
    // unchecked.
    if (llPlayId > 0 && pSounds && m_bInitialized && (fVolume == 0.0f || !IsSoundsMuted()))
        pSounds->SetPlayingVolume(llPlayId, fVolume);
}

void CKtvPokerSoundsManager::SetPokerSoundLooping(int64_t llPlayId, bool bLoop)
{
    if (libzarn::ISoundsManager* pSounds = Sounds(); llPlayId > 0 && pSounds && m_bInitialized)
        pSounds->SetPlayingLoop(llPlayId, bLoop);
}

void CKtvPokerSoundsManager::SetPokerSoundPlayingStage(int64_t llPlayId, libzarn::IStage* pStage)
{
    if (libzarn::ISoundsManager* pSounds = Sounds(); llPlayId > 0 && pSounds && m_bInitialized)
        pSounds->SetPlayingStage(llPlayId, pStage);
}

int64_t CKtvPokerSoundsManager::PlayZenTrixFeatureSound(const TKtvString<char>& strSoundId, libzarn::IStage* pStage,
                                                        bool bLoop, int64_t llPlayAfterId, float fVolume,
                                                        bool bWithoutWindow)
{
    if (!m_bZentrixSounds || IsSoundsMuted())
        return kNotPlayed;
    return PlayPokerSound(strSoundId, pStage, bLoop, llPlayAfterId, fVolume, bWithoutWindow);
}

int64_t CKtvPokerSoundsManager::PlayRegisteredFeatureSound(const TKtvString<char>& strFeature,
                                                           const TKtvString<char>& strSoundId, libzarn::IStage* pStage,
                                                           bool bLoop, int64_t llPlayAfterId, float fVolume,
                                                           bool bWithoutWindow)
{
    {
        // The lock covers only the lookup and the availability test; it is released before the
        // play, which uses neither tables nor features. An unknown feature name is refused like
        // one that is switched off.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTables);
        auto it = m_mapFeatures.find(strFeature);
        if (it == m_mapFeatures.end() || !it->second.bAvailability || IsSoundsMuted())
            return kNotPlayed;
    }
    return PlayPokerSound(strSoundId, pStage, bLoop, llPlayAfterId, fVolume, bWithoutWindow);
}

int64_t CKtvPokerSoundsManager::PlayTableActionSoundByID(const TKtvString<char>& strSoundId, ePokerGameVariant,
                                                         libzarn::IStage* pStage)
{
    // The game variant has no influence on the choice; the sound id alone decides what is played.
    if (IsSoundsMuted() || !m_bTableActionSounds)
        return kNotPlayed;
    return PlayShortSoundInVisibleStage(strSoundId, pStage);
}

int64_t CKtvPokerSoundsManager::PlayNotificationsSound(libzarn::IStage* pStage)
{
    return m_bNotificationSounds && !IsSoundsMuted() ? PlayShortSoundInVisibleStage("notification", pStage)
                                                      : kNotPlayed;
}

int64_t CKtvPokerSoundsManager::PlayCardsMoveSound(libzarn::IStage* pStage)
{
    return m_bCardMovementSounds && !IsSoundsMuted() ? PlayShortSoundInVisibleStage("deal", pStage) : kNotPlayed;
}

int64_t CKtvPokerSoundsManager::PlayChipsMoveSound(libzarn::IStage* pStage)
{
    return m_bChipMovementSounds && !IsSoundsMuted() ? PlayShortSoundInVisibleStage("chipsmove", pStage)
                                                      : kNotPlayed;
}

int64_t CKtvPokerSoundsManager::PlayClickSound()
{
    if (!m_bButtonClickSounds || IsSoundsMuted())
        return kNotPlayed;
    return PlayPokerSound("click", nullptr, false, -1, 1.0f, false);
}

int64_t CKtvPokerSoundsManager::PlayAlertSound()
{
    // Alerts go straight to PlayAtOnce without a stage test, so a hidden table or a background
    // window does not hold them back.
    return m_bAlertSounds && Playable() ? PlayAtOnce("alert") : kNotPlayed;
}

int64_t CKtvPokerSoundsManager::PlayTurnToActSound()
{
    return m_bAlertSounds && Playable() ? PlayAtOnce("alert_short") : kNotPlayed;
}

int64_t CKtvPokerSoundsManager::PlayShortSoundInVisibleStage(const TKtvString<char>& strSoundId,
                                                             libzarn::IStage* pStage)
{
    // Neither the mute nor a family switch is tested here; the callers in this class have done
    // that before.
    if (!m_bInitialized)
        return kNotPlayed;
    if (pStage) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        // Null when the stage has no window, which counts as not being in the foreground. A null
        // stage skips the whole test and plays.
        void* pWindow = WindowOf(pStage);
        // Short table sounds of a hidden stage or a background window are never heard.
        if (!pStage->GetVisible() || !pBoss || !pWindow || pWindow != pBoss->GetSystemForegroundWindow())
            return kNotPlayed;
    }
    return PlayAtOnce(strSoundId.c_str());
}

int64_t CKtvPokerSoundsManager::PlayAtOnce(const char* pszSoundId)
{
    libzarn::ISoundsManager* pSounds = Sounds();
    // Plays once at full volume with no window or stage attached. Apart from the manager pointer
    // there is no test, so callers must have checked the set-up state and their switches.
    return pSounds ? pSounds->Playsound(pszSoundId, false, -1, nullptr, 1.0f, nullptr) : kNotPlayed;
}

} // namespace ktvpokerlib
