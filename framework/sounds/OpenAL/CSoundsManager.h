#pragma once
// The framework's sounds manager over OpenAL: owns the device and the context and runs the audio thread that
// updates the plays every 50 ms. The main thread drives its lifecycle; SetMasterVolume works from any thread.

#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "framework/sounds/ISoundsManager.h"
#include "framework/sounds/ISoundsManagerInternal.h"

struct KtvEventT;

namespace libzarn {

class CSoundsManager : public ISoundsManager, public ISoundsManagerInternal {
public:
    // A new manager with master volume 1.0 and no device yet; the caller owns it and starts it.
    static ISoundsManager* CreateSoundsManager();

    CSoundsManager() = default;
    ~CSoundsManager() override;
    CSoundsManager(const CSoundsManager&) = delete;
    CSoundsManager& operator=(const CSoundsManager&) = delete;

    bool IsInitialized() override { return true; }
    void SetMasterVolume(float fVolume) override;

    void Start() override;
    void Stop() override;
    void Suspend(bool bJoin) override;
    void Resume() override;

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
    void UpdateSounds();

    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    float m_fMasterVolume = 1.0f;
    std::recursive_mutex m_mutexPlaying;
    std::unique_ptr<std::thread> m_pAudioThread;
    KtvEventT* m_pAudioThreadEvent = nullptr;

    // The last play id given out; ids rise for the life of the process, shared by every manager.
    static int64_t ms_llInternalIDCounter;
};

} // namespace libzarn
