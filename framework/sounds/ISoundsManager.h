#pragma once
// The framework's player of sounds as its users see it; one manager lives in the boss.
// Any thread may call it.

#include "shared/text/TKtvString.h"

namespace libzarn {

class IStage;

class ISoundsManager {
public:
    virtual ~ISoundsManager() = default;

    virtual bool IsInitialized() = 0;
    // Starts the sound of the asset id (a copy when it is already playing) with its looping, the play it follows,
    // the native play window, volume and stage; its play id, or -1 when there is no such sound or it does not
    // start. A manager that plays no assets answers -1.
    virtual long long Playsound(const TKtvString<char>& assetId, bool loop, long long playAfterId, void* playWindow,
                                float volume, IStage* stage)
    {
        (void)assetId, (void)loop, (void)playAfterId, (void)playWindow, (void)volume, (void)stage;
        return -1;
    }
    // Sets the listener's gain when the value differs from the current one (a NaN always differs).
    virtual void SetMasterVolume(float fVolume) = 0;
};

} // namespace libzarn
