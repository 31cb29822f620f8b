#pragma once
// The playing side of a sound: connecting it to its data once, then playing it any number of times. Not
// thread-safe: the sounds manager calls a listed sound only under its lock.

#include <cstdint>
#include <memory>

#include "shared/files/CKtvBlob.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class ISound;
class ISoundDataProvider;
class IStage;

class ISoundInternal {
public:
    virtual ~ISoundInternal() = default;

    // Connects to a file ("mp3", "ogg" or "wav" after the last full stop); with bStream the file stays open and is
    // decoded from there, otherwise it is read whole. False when already connected or the file cannot be used.
    virtual bool SetFilename(const TKtvString<char>& strPath, bool bStream) = 0;
    // Connects to a copy of encoded bytes of format nFormatType (0 WAV, 1 MP3, 2 Ogg Vorbis).
    virtual bool SetSoundDataBuffer(const CKtvBlob& data, int32_t nFormatType) = 0;
    // Connects to a ready decoder.
    virtual bool SetRawDataProvider(const std::shared_ptr<ISoundDataProvider>& spProvider) = 0;

    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    // Sets the play up; a play-after id above 0 leaves it prepared but silent until Play(-1). True when set up.
    virtual bool Play(int64_t llPlayAfterSoundID) = 0;
    // Ends the play and rewinds; true when there was a play to end.
    virtual bool Stop() = 0;
    // Pauses (true) or continues (false); true when the state changed.
    virtual bool Pause(bool bPause) = 0;
    virtual bool IsLooping() = 0;
    virtual void SetLooping(bool bLooping) = 0;
    virtual void SetPlayingVolume(float fVolume) = 0;
    // The play's volume times the sound's own.
    virtual float GetPlayingRealVolume() = 0;
    // True when no play is sounding any more (the data ran out, or nothing was started).
    virtual bool IsFinished() = 0;
    // The audio thread's step: muting by window and by the stage's visibility last handed over, then refilling the
    // stream. It reads nothing of the display tree.
    virtual void ProcessPlay(void* pForegroundWindow) = 0;
    virtual int64_t GetSystemInternalID() = 0;
    virtual void SetSystemInternalID(int64_t llID) = 0;
    virtual int64_t GetPlayAfterSoundID() = 0;
    virtual void* GetPlayWindow() = 0;
    virtual void SetPlayWindow(void* pWindow) = 0;
    // Keeps the stage weakly and takes its visibility at once.
    virtual void SetPlayStage(const std::shared_ptr<IStage>& spStage) = 0;
    // The main thread's step, once a frame: hands the stage's visibility over to the audio thread (a stage that is
    // gone counts as visible). Returns the stage it looked at, for the caller to let go of outside its locks.
    virtual std::shared_ptr<IStage> UpdateStageVisibility() = 0;
    // A new sound on the same data, with the same own volume; null when it cannot be made.
    virtual std::shared_ptr<ISound> Clone() = 0;
};

} // namespace libzarn
