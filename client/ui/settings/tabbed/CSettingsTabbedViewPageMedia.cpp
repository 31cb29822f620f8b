// The media page: the audio settings helper's muting and restoring, the toggles' rules, the volume slider and the
// display rows.

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageMedia.h"

#include <algorithm>
#include <cmath>

#include "framework/app/CDevice.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CSettingsTabbedViewPageMedia;
using Set = CSettingsTabbedViewPageMedia::__SMediaPageDisplayObjectsSet__;

// Position ties this array to SAVED_GROUP_KEYS and to the helper's m_arrGroups: index i means the
// same sound group in each of them. Index 6, "alertSounds", must stay where ALERT_GROUP points, or
// MuteAllSounds would leave the wrong group playing in only-alerts mode.
const std::array<const char*, Page::SOUND_GROUPS> Page::GROUP_KEYS = {
    "buttonClickSounds", "chipMovementSounds",  "cardMovementSounds", "tableActionSounds",
    "zentrixSounds",     "gamelabSoundsEnabled", "alertSounds",        "vortanSounds",
    "mttITMBubbleAndCoinRainSounds", "eliminationSounds", "challengeAndBonusProgressSounds", "notificationSounds"};
// Spelled out in full because the names can't be derived from GROUP_KEYS: most put "saved" in
// front, but index 5 is "gamelabSoundsEnabledSaved".
const std::array<const char*, Page::SOUND_GROUPS> Page::SAVED_GROUP_KEYS = {
    "savedButtonClickSounds", "savedChipMovementSounds",  "savedCardMovementSounds", "savedTableActionSounds",
    "savedZentrixSounds",     "gamelabSoundsEnabledSaved", "savedAlertSounds",        "savedVortanSounds",
    "savedMttITMBubbleAndCoinRainSounds", "savedEliminationSounds", "savedChallengeAndBonusProgressSounds",
    "savedNotificationSounds"};

namespace {

// Top of the slider's range and of the clamps. ReadVolume's literals -1 and 101 lie just outside 0
// to 100 and have to move along with this value.
constexpr int64_t VOLUME_MAX = 100;

// On false, bValue is left untouched, so callers can put a default in it first. A missing table, a
// missing key and a stored NONE all count as "not set".
bool ReadBool(ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable, const char* pszKey, bool& bValue)
{
    CKtvVariant value;
    if (!pTable || !pTable->GetValue(pszKey, value) || value.GetType() == CKtvVariant::Type::NONE)
        return false;
    bValue = dbread::Bool(&value);
    return true;
}

ktvpokerlib::CSlider* SliderOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return dynamic_cast<ktvpokerlib::CSlider*>(spObject.get());
}

void HideParentOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    if (libzarn::IDisplayObject* pParent = spObject ? spObject->GetParent() : nullptr)
        pParent->SetVisible(false);
}

// Without a device instance the answer is false, so the plain slider and the local volume key are
// used.
bool IsWebClient()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice && pDevice->GetOSType() == Page::OS_TYPE_WEB;
}

} // namespace

void Page::CAudioSettingsHelper::UpdateInternalAudioSettings()
{
    // Defaults go in before the reads because ReadBool leaves them alone for a missing key: a
    // group that was never stored counts as on.
    m_arrGroups.fill(true);
    m_bOnlyAlerts = false;
    m_bMuted = false;
    if (!m_pTable)
        return;
    for (size_t i = 0; i < GROUP_KEYS.size(); ++i)
        ReadBool(m_pTable, GROUP_KEYS[i], m_arrGroups[i]);
    ReadBool(m_pTable, ONLY_ALERTS_KEY, m_bOnlyAlerts);
    ReadBool(m_pTable, MUTED_KEY, m_bMuted);
}

// Relies on the flags and groups cached by the last UpdateInternalAudioSettings, so refresh them
// before calling. The two modes exclude each other: true stores muted on, only-alerts off and
// every group off; false stores muted off, only-alerts on and just the alert group on.
void Page::CAudioSettingsHelper::MuteAllSounds(bool bAll)
{
    if (!m_pTable)
        return;
    CKtvVariant changes;
    // Once a mode is active the groups hold the values muting gave them. Saving again, say when
    // going from muted to only-alerts, would overwrite the player's own choices with those.
    if (!m_bMuted && !m_bOnlyAlerts)
        for (size_t i = 0; i < GROUP_KEYS.size(); ++i)
            changes.AddToMap(SAVED_GROUP_KEYS[i], m_arrGroups[i]);
    for (size_t i = 0; i < GROUP_KEYS.size(); ++i)
        if (static_cast<int>(i) != ALERT_GROUP)
            changes.AddToMap(GROUP_KEYS[i], false);
    changes.AddToMap(GROUP_KEYS[ALERT_GROUP], !bAll);
    changes.AddToMap(ONLY_ALERTS_KEY, !bAll);
    changes.AddToMap(MUTED_KEY, bAll);
    m_pTable->UpdateSettings(changes, false);
}

// Writes the groups only; the two mode flags stay as they are, and OnToggle passes false for the
// switched-off toggle afterwards.
void Page::CAudioSettingsHelper::RestoreMutedSettings()
{
    if (!m_pTable)
        return;
    CKtvVariant changes;
    for (size_t i = 0; i < GROUP_KEYS.size(); ++i) {
        bool bSaved = false;
        if (ReadBool(m_pTable, SAVED_GROUP_KEYS[i], bSaved))
            changes.AddToMap(GROUP_KEYS[i], bSaved);
    }
    // The variant becomes a map with the first AddToMap, so when no saved copy exists nothing is
    // written.
    if (changes.GetType() == CKtvVariant::Type::MAP)
        m_pTable->UpdateSettings(changes, false);
}

Page::CSettingsTabbedViewPageMedia()
{
    m_helper.SetTable(GetUserSettings());
}

Page::~CSettingsTabbedViewPageMedia() = default;

CSettingsTabbedViewPageBase::__SDisplayObjectsSet__* Page::CreateDisplayObjectsSet()
{
    return new Set();
}

Set* Page::MediaSet() const
{
    // Null when there is no current set or it is of another type; callers check for that before
    // using it.
    return dynamic_cast<Set*>(GetCurrentSet());
}

bool Page::ReadVolume(const CKtvVariant& value, int64_t& llVolume)
{
    if (!dbread::IsNumber(&value))
        return false;
    const double d = dbread::Double(&value);
    if (!std::isfinite(d))
        return false;
    // The inner clamp comes first so that a huge stored number can't overflow the conversion to an
    // integer. For example 250 becomes 101 and then 100, -7 becomes -1 and then 0, and 49.5 rounds
    // to 50.
    llVolume = std::clamp<int64_t>(static_cast<int64_t>(std::llround(std::clamp(d, -1.0, 101.0))), 0, VOLUME_MAX);
    return true;
}

// The web client keeps its volume in the user settings under its own key, other clients in the
// local settings. If the value is missing or not a number, the slider stays where it is.
void Page::ApplyStoredVolume(Set& set) const
{
    auto* pSlider = dynamic_cast<ktvpokerlib::CSlider*>(set.pVolumeSlider);
    if (!pSlider)
        return;
    CKtvVariant value;
    const bool bWeb = IsWebClient();
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable =
        bWeb ? GetUserSettings() : static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(GetLocalSettings());
    int64_t llVolume = 0;
    if (pTable && pTable->GetValue(bWeb ? VOLUME_WEB_KEY : VOLUME_KEY, value) && ReadVolume(value, llVolume))
        pSlider->SetValue(llVolume);
}

void Page::AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pBaseSet)
{
    auto* pSet = dynamic_cast<Set*>(pBaseSet);
    if (!pStage || !pSet)
        return;
    pSet->spBlurAvatarContainer = pStage->GetDisplayObjectPtr("settingsPopupMediaPageContainerBlurAvatar");
    pSet->spBlurAvatarToggle = pStage->GetDisplayObjectPtr("settingsPopupMediaPageToggleBlurAvatar");
    pSet->spTableSwitchContainer = pStage->GetDisplayObjectPtr("settingsPopupMediaPageContainerTableSwitch");
    pSet->spMuteToggle = pStage->GetDisplayObjectPtr("settingsPopupMediaPageToggleMute");
    pSet->spOnlyAlertsToggle = pStage->GetDisplayObjectPtr("settingsPopupMediaPageOnlyPlayAlerts");
    pSet->spVortanContainer = pStage->GetDisplayObjectPtr("settingsPopupMediaPageContainerVortan");
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // On other device types neither slider is touched and pVolumeSlider stays null, which makes
    // ApplyStoredVolume do nothing.
    if (!pDevice || pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP)
        return;
    const auto spPlain = pStage->GetDisplayObjectPtr("settingsPopupMediaPageSliderVolume");
    const auto spWeb = pStage->GetDisplayObjectPtr("settingsPopupMediaPageSliderVolumeWeb");
    const bool bWeb = IsWebClient();
    // The layout may carry both sliders; the parent of the one not in use is hidden, taking that
    // slider with it.
    HideParentOf(bWeb ? spPlain : spWeb);
    const std::shared_ptr<libzarn::IDisplayObject>& spUsed = bWeb ? spWeb : spPlain;
    ktvpokerlib::CSlider* pSlider = SliderOf(spUsed);
    if (!pSlider)
        return;
    // The limits are set before the stored volume is applied, and the listener is added last, so
    // positioning a new slider here does not reach OnSliderVolumeChange.
    pSlider->SetLimits(0, VOLUME_MAX, 1);
    pSet->pVolumeSlider = spUsed.get();
    ApplyStoredVolume(*pSet);
    // One listener is created on first use and shared by the sliders of later sets; the handler
    // finds the slider through the event's target.
    if (!m_spSliderListener)
        m_spSliderListener = libzarn::CEventListener::Create(ktvpokerlib::CSlider::EVENT_SLIDER_CHANGED,
                                                             [this](libzarn::IEvent* pEvent) { OnSliderVolumeChange(pEvent); });
    pSlider->AddEventListener(m_spSliderListener);
}

void Page::OnSliderVolumeChange(libzarn::IEvent* pEvent)
{
    auto* pSlider = pEvent ? dynamic_cast<ktvpokerlib::CSlider*>(pEvent->GetTarget()) : nullptr;
    if (!pSlider || m_bSyncing)
        return;
    const int64_t llValue = std::clamp<int64_t>(pSlider->GetValue(), 0, VOLUME_MAX);
    const CKtvVariant& tag = pSlider->GetTag();
    const CKtvVariant* pKey = dbread::Find(tag, "settingId");
    ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable = TableFor(tag);
    CKtvVariant stored;
    // Outside 0 to 100, so it can't match a slider value by accident. The comparison uses the
    // rounded volume: a stored 49.6 reads as 50, and a slider at 50 writes nothing.
    int64_t llStored = -1;
    // The value the settings already give (the slider re-set by a synchronisation) is not written again.
    if (pKey && pTable && pKey->GetType() == CKtvVariant::Type::STRING && pTable->GetValue(pKey->AsString(), stored) &&
        ReadVolume(stored, llStored) && llStored == llValue)
        return;
    HandleGenericSliderObjectStateChange(pSlider, CKtvVariant(static_cast<long long>(llValue)));
}

void Page::SyncObjectsWithSettings()
{
    m_helper.UpdateInternalAudioSettings();
    // Showing the settings moves the slider without the player: nothing is written back meanwhile.
    m_bSyncing = true;
    CSettingsTabbedViewPageBase::SyncObjectsWithSettings();
    // The volume as a whole number within the slider's range, whatever kind was stored.
    if (Set* pSet = MediaSet())
        ApplyStoredVolume(*pSet);
    m_bSyncing = false;
}

void Page::PrepareUIBeforeBecomingVisible()
{
    Set* pSet = MediaSet();
    if (!pSet)
        return;
    if (pSet->spBlurAvatarContainer)
        pSet->spBlurAvatarContainer->SetVisible(true);
    if (!pSet->spTableSwitchContainer)
        return;
    if (pSet->spBlurAvatarToggle) {
        const CKtvVariant* pKey = dbread::Find(pSet->spBlurAvatarToggle->GetTag(), "settingId");
        ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable = GetUserSettings();
        CKtvVariant value;
        // Gives the setting an explicit false the first time; a value already stored, true or
        // false, is kept.
        if (pTable && pKey && pKey->GetType() == CKtvVariant::Type::STRING && !pKey->AsString().empty() &&
            !pTable->GetValue(pKey->AsString(), value))
            pTable->SetValue(pKey->AsString(), CKtvVariant(false));
    }
    pSet->spTableSwitchContainer->SetVisible(CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager() != nullptr);
    if (pSet->spVortanContainer) {
        bool bDisabled = false;
        CKtvVariant value;
        if (const auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig())
            bDisabled = spConfig->GetValue("vortandisabled", value) && dbread::Bool(&value);
        pSet->spVortanContainer->SetVisible(!bDisabled);
    }
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // OnToggle uses the sender and the media set without checking them, so both are tested here.
    // Everything else goes to the base page.
    if (nMessageId == ZRM_KTVPOKERLIB_TOGGLE_CHANGED && pSender && GetVisible() && GetStage() && MediaSet() &&
        IsOwnControl(pSender))
        return OnToggle(pSender, payload);
    return CSettingsTabbedViewPageBase::OnMessage(pSender, nMessageId, payload);
}

// Example: with only the chip sounds off, muting saves all twelve states and turns every group
// off; unmuting copies them back, so the chip sounds stay off and the rest return.
int Page::OnToggle(libzarn::IDisplayObject* pSender, const CKtvVariant& payload)
{
    Set* pSet = MediaSet();
    const bool bOn = payload.GetType() == CKtvVariant::Type::BOOL ? dbread::Bool(&payload) : pSender->GetSelectedState();
    // Refreshed before any decision, because MuteAllSounds, IsMuted and IsOnlyAlerts answer from
    // the cached state.
    m_helper.UpdateInternalAudioSettings();
    if (pSender == pSet->spMuteToggle.get() || pSender == pSet->spOnlyAlertsToggle.get()) {
        if (bOn) {
            m_helper.MuteAllSounds(pSender == pSet->spMuteToggle.get());
        } else {
            m_helper.RestoreMutedSettings();
            HandleGenericToggleObjectStateChange(pSender, CKtvVariant(false));
        }
    } else {
        ktvpokerlib::IKtvCommonDBUserSettingsTable* pUser = GetUserSettings();
        // Changing a control tagged this way ends the active mode. Only the mode's flag is
        // cleared: the saved copies are not restored, so the other groups keep the values muting
        // gave them.
        if (dbread::Bool(dbread::Find(pSender->GetTag(), "disableOnMute")) && pUser) {
            if (m_helper.IsMuted())
                pUser->SetValue(MUTED_KEY, CKtvVariant(false));
            else if (m_helper.IsOnlyAlerts())
                pUser->SetValue(ONLY_ALERTS_KEY, CKtvVariant(false));
        }
        HandleGenericToggleObjectStateChange(pSender, CKtvVariant(bOn));
    }
    // Read again so that GetAudioSettings reflects what was just written.
    m_helper.UpdateInternalAudioSettings();
    return MESSAGE_CONSUMED;
}
