#pragma once
// The framework's player of sounds as its users see it; one manager lives in the boss. Any thread may call it.
// Every play gets a play id (1, 2, 3 ... for the life of the process; -1 means no play) through which it is stopped,
// paused, resumed and changed. A play-after id below 1 starts a play at once; otherwise it waits until the play of
// that id has ended. A manager that plays nothing (a test's) answers -1, false or 0 to everything it leaves out.

#include <memory>

#include "shared/text/TKtvString.h"

namespace libzarn {

class ISound;
class IStage;

class ISoundsManager {
public:
    virtual ~ISoundsManager() = default;

    virtual bool IsInitialized() = 0;
    // Plays the sound (a copy of it when it is listed already); a play with a window is heard only while that
    // window is in front and its stage, if any, is visible.
    virtual long long Playsound(const std::shared_ptr<ISound>& spSound, bool bLoop, long long llPlayAfterSoundID,
                                void* pPlayWindow, float fVolume, IStage* pStage)
    {
        (void)spSound, (void)bLoop, (void)llPlayAfterSoundID, (void)pPlayWindow, (void)fVolume, (void)pStage;
        return -1;
    }
    // The same with the sound the shared assets manager holds under the asset id; -1 when there is no such sound or
    // it does not start.
    virtual long long Playsound(const TKtvString<char>& strAssetID, bool bLoop, long long llPlayAfterSoundID,
                                void* pPlayWindow, float fVolume, IStage* pStage)
    {
        (void)strAssetID, (void)bLoop, (void)llPlayAfterSoundID, (void)pPlayWindow, (void)fVolume, (void)pStage;
        return -1;
    }
    virtual bool StopSound(long long) { return false; }
    // True when the play changed state.
    virtual bool PauseSound(long long) { return false; }
    virtual bool ResumeSound(long long) { return false; }
    virtual bool SetPlayingVolume(long long, float) { return false; }
    virtual bool SetPlayingLoop(long long, bool) { return false; }
    virtual bool SetPlayingStage(long long, IStage*) { return false; }
    // Milliseconds; 0 when unknown.
    virtual long long GetSoundDuration(const TKtvString<char>&) { return 0; }
    virtual long long GetSoundDuration(long long) { return 0; }
    virtual void PauseAll() {}
    virtual void ResumeAll() {}
    virtual void StopAll() {}
    // Sets the listener's gain when the value differs from the current one (a NaN always differs).
    virtual void SetMasterVolume(float fVolume) = 0;
};

} // namespace libzarn
