#include "framework/sounds/OpenAL/CSoundsManager.h"

#include <AL/al.h>

#include <new>

#include "shared/sync/KtvSyncEvent.h"

namespace libzarn {

namespace {

// How often the audio thread feeds the streams and applies muting.
constexpr uint64_t kUpdatePeriodMs = 50;

} // namespace

int64_t CSoundsManager::ms_llInternalIDCounter = 0;

ISoundsManager* CSoundsManager::CreateSoundsManager()
{
    return new (std::nothrow) CSoundsManager();
}

CSoundsManager::~CSoundsManager()
{
    Stop();
}

void CSoundsManager::SetMasterVolume(float fVolume)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    if (fVolume == m_fMasterVolume)
        return;
    m_fMasterVolume = fVolume;
    if (m_pContext)
        alListenerf(AL_GAIN, fVolume);
}

void CSoundsManager::Start()
{
    // A second Start would lose the open device.
    if (m_pDevice)
        return;
    ALCdevice* pDevice = alcOpenDevice(nullptr);
    if (!pDevice)
        return;
    ALCcontext* pContext = alcCreateContext(pDevice, nullptr);
    if (!pContext) {
        alcCloseDevice(pDevice);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
        m_pDevice = pDevice;
        m_pContext = pContext;
    }
    Resume();
    // A new context starts at full gain; a volume set before this Start (or before an earlier Stop) must hold.
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    alListenerf(AL_GAIN, m_fMasterVolume);
}

void CSoundsManager::Stop()
{
    Suspend(true);
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    if (m_pContext) {
        if (alcGetCurrentContext() == m_pContext)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pDevice) {
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
    }
}

void CSoundsManager::Suspend(bool bJoin)
{
    KtvSetEvent(m_pAudioThreadEvent);
    if (bJoin)
        EndAudioThread();
    if (m_pContext)
        alcSuspendContext(m_pContext);
}

void CSoundsManager::Resume()
{
    if (!m_pContext)
        return;
    alcMakeContextCurrent(m_pContext);
    // The context may defer every change made while it was suspended until it is processed again.
    alcProcessContext(m_pContext);
    // A thread still running waits on the event about to be replaced, so it is ended first.
    EndAudioThread();
    m_pAudioThreadEvent = KtvCreateEvent(true, false);
    KtvEventT* pStopEvent = m_pAudioThreadEvent;
    m_pAudioThread = std::make_unique<std::thread>([this, pStopEvent] { AudioThreadMain(pStopEvent); });
}

void CSoundsManager::EndAudioThread()
{
    KtvSetEvent(m_pAudioThreadEvent);
    if (m_pAudioThread) {
        if (m_pAudioThread->joinable())
            m_pAudioThread->join();
        m_pAudioThread.reset();
    }
    KtvDestroyEvent(m_pAudioThreadEvent);
    m_pAudioThreadEvent = nullptr;
}

// The thread is handed its own event, so it never reads the member that Resume replaces.
void CSoundsManager::AudioThreadMain(KtvEventT* pStopEvent)
{
    while (KtvWaitForSingleEvent(pStopEvent, kUpdatePeriodMs) != KTV_WAIT_SIGNALED) {
        std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
        UpdateSounds();
    }
}

// Nothing is listed yet: the plays arrive with the sound sources.
void CSoundsManager::UpdateSounds()
{
}

} // namespace libzarn
