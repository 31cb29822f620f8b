#pragma once
// IKtvPokerSoundsManager: decides whether a poker sound may play (mute, sound families, registered features) and
// plays it through the framework's sounds manager. Play operations answer the framework's play id, or -1.

#include <cstdint>

#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class IStage;
}

namespace ktvpokerlib {

class IKtvPokerSoundsManager : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "5cbdce98-eba8-432b-a9d7-b9769f381e45";

    // Broadcast to every window when a settings change holds the mute, the multiplier format's or the levelled
    // cash format's switch; the payload is the new value.
    static constexpr int ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED = 109092;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED = 109093;
    static constexpr int ZRM_KTVPOKERLIB_SOUND_SETTINGS_UPDATED = 109104;

    virtual int64_t PlayPokerSound(const TKtvString<char>& strSoundId, libzarn::IStage* pStage, bool bLoop,
                                   int64_t llPlayAfterId, float fVolume, bool bWithoutWindow) = 0;
    virtual void StopPokerSound(int64_t llPlayId) = 0;
    virtual void SetPokerSoundPlayVolume(int64_t llPlayId, float fVolume) = 0;
    virtual void SetPokerSoundLooping(int64_t llPlayId, bool bLoop) = 0;
    virtual void SetPokerSoundPlayingStage(int64_t llPlayId, libzarn::IStage* pStage) = 0;
    virtual int64_t PlayZenTrixFeatureSound(const TKtvString<char>& strSoundId, libzarn::IStage* pStage, bool bLoop,
                                            int64_t llPlayAfterId, float fVolume, bool bWithoutWindow) = 0;
    virtual int64_t PlayTableActionSoundByID(const TKtvString<char>& strSoundId, ePokerGameVariant eVariant,
                                             libzarn::IStage* pStage) = 0;
    virtual int64_t PlayNotificationsSound(libzarn::IStage* pStage) = 0;
    virtual int64_t PlayCardsMoveSound(libzarn::IStage* pStage) = 0;
    virtual int64_t PlayChipsMoveSound(libzarn::IStage* pStage) = 0;
    virtual int64_t PlayClickSound() = 0;
    virtual int64_t PlayAlertSound() = 0;
    virtual int64_t PlayTurnToActSound() = 0;
    virtual int64_t PlayRegisteredFeatureSound(const TKtvString<char>& strFeature, const TKtvString<char>& strSoundId,
                                               libzarn::IStage* pStage, bool bLoop, int64_t llPlayAfterId,
                                               float fVolume, bool bWithoutWindow) = 0;
    // A map of changed settings, or null for a full read of the settings tables.
    virtual void ReadSoundsSettings(const CKtvVariant* pChanges) = 0;
    virtual void ReadLocalSoundsSettings(const CKtvVariant* pChanges) = 0;
    // Plays at once only without a stage, or for a visible stage of the foreground window.
    virtual int64_t PlayShortSoundInVisibleStage(const TKtvString<char>& strSoundId, libzarn::IStage* pStage) = 0;
};

} // namespace ktvpokerlib
