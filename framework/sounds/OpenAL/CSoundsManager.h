#pragma once
// The framework's sounds manager over OpenAL: owns the device and the context, lists the plays, and runs the audio
// thread that updates them every 50 ms while any is listed. The main thread drives its lifecycle and hands the plays' stage visibility
// over once a frame; the plays work from any thread, all under one recursive lock that also covers every call into
// a listed sound and the whole update.

#include <AL/alc.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/sounds/ISoundsManager.h"
#include "framework/sounds/ISoundsManagerInternal.h"
#include "framework/sounds/ISound.h"
#include "framework/sounds/ISoundInternal.h"

struct KtvEventT;

namespace libzarn {

class CEventListener;

class CSoundsManager : public ISoundsManager, public ISoundsManagerInternal {
public:
    // A new manager with master volume 1.0 and no device yet; the caller owns it and starts it.
    static ISoundsManager* CreateSoundsManager();

    CSoundsManager();
    ~CSoundsManager() override;
    CSoundsManager(const CSoundsManager&) = delete;
    CSoundsManager& operator=(const CSoundsManager&) = delete;

    bool IsInitialized() override { return true; }
    long long Playsound(const std::shared_ptr<ISound>& spSound, bool bLoop, long long llPlayAfterSoundID,
                        void* pPlayWindow, float fVolume, IStage* pStage) override;
    long long Playsound(const TKtvString<char>& strAssetID, bool bLoop, long long llPlayAfterSoundID,
                        void* pPlayWindow, float fVolume, IStage* pStage) override;
    bool StopSound(long long llPlayID) override;
    bool PauseSound(long long llPlayID) override;
    bool ResumeSound(long long llPlayID) override;
    bool SetPlayingVolume(long long llPlayID, float fVolume) override;
    bool SetPlayingLoop(long long llPlayID, bool bLoop) override;
    bool SetPlayingStage(long long llPlayID, IStage* pStage) override;
    long long GetSoundDuration(const TKtvString<char>& strAssetID) override;
    long long GetSoundDuration(long long llPlayID) override;
    void PauseAll() override;
    void ResumeAll() override;
    void StopAll() override;
    void SetMasterVolume(float fVolume) override;

    void Start() override;
    void Stop() override;
    void Suspend(bool bJoin) override;
    void Resume() override;
    std::shared_ptr<ISound> CreateSoundSource() override;

    // One pass of the audio thread with the given foreground window: starts plays whose awaited play has gone,
    // applies muting, feeds the streams and drops finished plays. Public for tests and benchmarks.
    void UpdateSounds(void* pForegroundWindow);
    // The main thread's step, once a frame ("next_frame" from the windows host, listened to from Start): hands each
    // play's stage visibility over to the audio thread, which reads no display-tree state. Public for tests.
    void UpdatePlaysStageVisibility();
    // Listed plays, for tests.
    size_t GetPlayingCount();

    // For tests and diagnostics; main thread only, like the lifecycle calls.
    ALCdevice* GetDevice() const { return m_pDevice; }
    ALCcontext* GetContext() const { return m_pContext; }
    // True from Resume until a joining Suspend or Stop; an audio thread told to end without join still counts
    // until the next Resume or Stop has waited for it.
    bool HasAudioThread() const { return m_pAudioThread != nullptr; }

private:
    // Signals the running audio thread (if any), waits for it and frees it together with its event.
    void EndAudioThread();
    void AudioThreadMain(KtvEventT* pStopEvent);
    // True when a play is listed; otherwise pauses a silent output and answers false.
    bool HasPlayOrPauseOutput();
    // The listed sound of the play id, or null; under m_mutexPlaying.
    ISoundInternal* FindPlay(int64_t llPlayID, size_t* pSlot = nullptr);
    bool IsListed(const ISound* pSound) const;
    bool IsAwaitedPlayListed(int64_t llPlayID);
    static std::shared_ptr<IStage> StageOf(IStage* pStage);

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    // A finished or stopped play leaves an empty slot that the next play reuses.
    std::vector<std::shared_ptr<ISound>> m_vecPlayingSounds;
    float m_fMasterVolume = 1.0f;
    std::recursive_mutex m_mutexPlaying;
    std::unique_ptr<std::thread> m_pAudioThread;
    KtvEventT* m_pAudioThreadEvent = nullptr;
    // Set when a play is listed: wakes an audio thread that sleeps while none is. Lives as long as the manager.
    KtvEventT* m_pPlayListedEvent = nullptr;
    std::shared_ptr<CEventListener> m_spNextFrameListener;

    // The last play id given out; ids rise for the life of the process, shared by every manager.
    static std::atomic<int64_t> ms_llInternalIDCounter;
};

} // namespace libzarn
