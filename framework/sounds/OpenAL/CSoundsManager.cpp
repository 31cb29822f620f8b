#include "framework/sounds/OpenAL/CSoundsManager.h"

#include <AL/al.h>

#include <new>

#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEventDispatcher.h"
#include "framework/sounds/OpenAL/CSoundOutputPause.h"
#include "framework/sounds/OpenAL/CSoundSource.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindowsHost.h"
#include "shared/sync/KtvSyncEvent.h"

namespace libzarn {

namespace {

// How often the audio thread feeds the streams and applies muting while a play is listed.
constexpr uint64_t kUpdatePeriodMs = 50;

} // namespace

std::atomic<int64_t> CSoundsManager::ms_llInternalIDCounter{0};

ISoundsManager* CSoundsManager::CreateSoundsManager()
{
    return new (std::nothrow) CSoundsManager();
}

CSoundsManager::CSoundsManager() : m_pPlayListedEvent(KtvCreateEvent(true, false))
{
}

CSoundsManager::~CSoundsManager()
{
    // Dispatchers hold their listeners weakly: releasing it ends the per-frame calls.
    m_spNextFrameListener.reset();
    Stop();
    KtvDestroyEvent(m_pPlayListedEvent);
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
    IWindowsHost* pHost = IWindowsHost::Get();
    IEventDispatcher* pFrames = pHost ? pHost->GetFrameEventDispatcher() : nullptr;
    if (pFrames && !m_spNextFrameListener) {
        m_spNextFrameListener =
            CEventListener::Create(CEvent::EVENT_NEXT_FRAME, [this](IEvent*) { UpdatePlaysStageVisibility(); });
        pFrames->AddEventListener(m_spNextFrameListener);
    }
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
    CSoundOutputPause::Attach(pDevice);
    Resume();
    // A new context starts at full gain; a volume set before this Start (or before an earlier Stop) must hold.
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    alListenerf(AL_GAIN, m_fMasterVolume);
}

void CSoundsManager::Stop()
{
    Suspend(true);
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    // The plays give their OpenAL sources back while the context still exists.
    StopAll();
    if (m_pContext) {
        if (alcGetCurrentContext() == m_pContext)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pDevice) {
        CSoundOutputPause::Detach(m_pDevice);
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

// The thread is handed its own event, so it never reads the member that Resume replaces. With no play listed it
// sleeps until one is; that play has started already, and is first updated a period later, as any new play is.
// A failing wait ends the thread rather than spinning without a pause.
void CSoundsManager::AudioThreadMain(KtvEventT* pStopEvent)
{
    KtvEventT* const events[2] = {pStopEvent, m_pPlayListedEvent};
    while (KtvWaitForSingleEvent(pStopEvent, kUpdatePeriodMs) == KTV_WAIT_TIMEOUT) {
        // Reset before the pass and the look at the list: a play listed after it sets the event again.
        KtvResetEvent(m_pPlayListedEvent);
        IWindowsHost* pHost = IWindowsHost::Get();
        UpdateSounds(pHost ? pHost->GetSystemForegroundWindow() : nullptr);
        int nIndex = -1;
        if (!HasPlayOrPauseOutput() &&
            (KtvWaitForMultipleEvents(events, 2, false, KTV_WAIT_INFINITE, nIndex) != KTV_WAIT_SIGNALED || nIndex == 0))
            return;
    }
}

bool CSoundsManager::HasPlayOrPauseOutput()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    for (const std::shared_ptr<ISound>& spSound : m_vecPlayingSounds) {
        if (spSound)
            return true;
    }
    // A play stopped since the pass gave its source back: the output need not mix while the thread sleeps.
    CSoundOutputPause::PauseWhenSilent();
    return false;
}

std::shared_ptr<ISound> CSoundsManager::CreateSoundSource()
{
    return std::make_shared<CSoundSource>();
}

std::shared_ptr<IStage> CSoundsManager::StageOf(IStage* pStage)
{
    if (!pStage)
        return {};
    return std::dynamic_pointer_cast<IStage>(pStage->GetSelfDisplayObjectPtr());
}

bool CSoundsManager::IsListed(const ISound* pSound) const
{
    for (const std::shared_ptr<ISound>& spListed : m_vecPlayingSounds) {
        if (spListed.get() == pSound)
            return true;
    }
    return false;
}

long long CSoundsManager::Playsound(const std::shared_ptr<ISound>& spSound, bool bLoop, long long llPlayAfterSoundID,
                                    void* pPlayWindow, float fVolume, IStage* pStage)
{
    if (!spSound || !dynamic_cast<ISoundInternal*>(spSound.get()))
        return -1;
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    // A sound that holds a slot already, in whatever state, plays as a copy, so that every play has its own slot
    // and its own id.
    std::shared_ptr<ISound> spPlay = spSound;
    if (IsListed(spSound.get()))
        spPlay = dynamic_cast<ISoundInternal*>(spSound.get())->Clone();
    auto* pPlay = spPlay ? dynamic_cast<ISoundInternal*>(spPlay.get()) : nullptr;
    if (!pPlay)
        return -1;
    pPlay->SetLooping(bLoop);
    pPlay->SetPlayWindow(pPlayWindow);
    const int64_t llPlayID = ++ms_llInternalIDCounter;
    pPlay->SetSystemInternalID(llPlayID);
    pPlay->SetPlayingVolume(fVolume);
    pPlay->SetPlayStage(StageOf(pStage));

    size_t nSlot = 0;
    while (nSlot < m_vecPlayingSounds.size() && m_vecPlayingSounds[nSlot])
        ++nSlot;
    if (nSlot == m_vecPlayingSounds.size())
        m_vecPlayingSounds.push_back(spPlay);
    else
        m_vecPlayingSounds[nSlot] = spPlay;
    // Wakes a sleeping audio thread; a play that failed may have made a source, whose release its next pass turns
    // into a paused output.
    KtvSetEvent(m_pPlayListedEvent);
    if (!pPlay->Play(llPlayAfterSoundID)) {
        m_vecPlayingSounds[nSlot].reset();
        return -1;
    }
    return llPlayID;
}

long long CSoundsManager::Playsound(const TKtvString<char>& strAssetID, bool bLoop, long long llPlayAfterSoundID,
                                    void* pPlayWindow, float fVolume, IStage* pStage)
{
    IWindowsHost* pHost = IWindowsHost::Get();
    CAssetsManager* pAssets = pHost ? pHost->GetSharedAssetsManager() : nullptr;
    if (!pAssets)
        return -1;
    return Playsound(pAssets->GetSound(strAssetID), bLoop, llPlayAfterSoundID, pPlayWindow, fVolume, pStage);
}

ISoundInternal* CSoundsManager::FindPlay(int64_t llPlayID, size_t* pSlot)
{
    for (size_t i = 0; i < m_vecPlayingSounds.size(); ++i) {
        auto* pSound = dynamic_cast<ISoundInternal*>(m_vecPlayingSounds[i].get());
        if (pSound && pSound->GetSystemInternalID() == llPlayID) {
            if (pSlot)
                *pSlot = i;
            return pSound;
        }
    }
    return nullptr;
}

bool CSoundsManager::StopSound(long long llPlayID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    size_t nSlot = 0;
    ISoundInternal* pSound = FindPlay(llPlayID, &nSlot);
    if (!pSound)
        return false;
    pSound->Stop();
    m_vecPlayingSounds[nSlot].reset();
    return true;
}

bool CSoundsManager::PauseSound(long long llPlayID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    ISoundInternal* pSound = FindPlay(llPlayID);
    return pSound && pSound->Pause(true);
}

bool CSoundsManager::ResumeSound(long long llPlayID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    ISoundInternal* pSound = FindPlay(llPlayID);
    return pSound && pSound->Pause(false);
}

bool CSoundsManager::SetPlayingVolume(long long llPlayID, float fVolume)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    ISoundInternal* pSound = FindPlay(llPlayID);
    if (!pSound)
        return false;
    pSound->SetPlayingVolume(fVolume);
    return true;
}

bool CSoundsManager::SetPlayingLoop(long long llPlayID, bool bLoop)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    ISoundInternal* pSound = FindPlay(llPlayID);
    if (!pSound)
        return false;
    pSound->SetLooping(bLoop);
    return true;
}

bool CSoundsManager::SetPlayingStage(long long llPlayID, IStage* pStage)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    ISoundInternal* pSound = FindPlay(llPlayID);
    if (!pSound)
        return false;
    pSound->SetPlayStage(StageOf(pStage));
    return true;
}

long long CSoundsManager::GetSoundDuration(const TKtvString<char>& strAssetID)
{
    IWindowsHost* pHost = IWindowsHost::Get();
    CAssetsManager* pAssets = pHost ? pHost->GetSharedAssetsManager() : nullptr;
    if (!pAssets)
        return 0;
    std::shared_ptr<ISound> spSound = pAssets->GetSound(strAssetID);
    if (!spSound)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    return spSound->GetDuration();
}

long long CSoundsManager::GetSoundDuration(long long llPlayID)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    size_t nSlot = 0;
    if (!FindPlay(llPlayID, &nSlot))
        return 0;
    return m_vecPlayingSounds[nSlot]->GetDuration();
}

void CSoundsManager::PauseAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    for (const std::shared_ptr<ISound>& spSound : m_vecPlayingSounds) {
        auto* pSound = dynamic_cast<ISoundInternal*>(spSound.get());
        if (pSound && pSound->IsPlaying())
            pSound->Pause(true);
    }
}

void CSoundsManager::ResumeAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    for (const std::shared_ptr<ISound>& spSound : m_vecPlayingSounds) {
        auto* pSound = dynamic_cast<ISoundInternal*>(spSound.get());
        if (pSound && pSound->IsPaused())
            pSound->Pause(false);
    }
}

void CSoundsManager::StopAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    for (const std::shared_ptr<ISound>& spSound : m_vecPlayingSounds) {
        if (auto* pSound = dynamic_cast<ISoundInternal*>(spSound.get()))
            pSound->Stop();
    }
    m_vecPlayingSounds.clear();
}

size_t CSoundsManager::GetPlayingCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    size_t nCount = 0;
    for (const std::shared_ptr<ISound>& spSound : m_vecPlayingSounds)
        nCount += spSound ? 1 : 0;
    return nCount;
}

void CSoundsManager::UpdatePlaysStageVisibility()
{
    // Let go of after the lock: a stage whose last other owner went meanwhile is destroyed here, on the main thread.
    std::vector<std::shared_ptr<IStage>> vecLookedAt;
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    for (const std::shared_ptr<ISound>& spSound : m_vecPlayingSounds) {
        if (auto* pSound = dynamic_cast<ISoundInternal*>(spSound.get())) {
            if (std::shared_ptr<IStage> spStage = pSound->UpdateStageVisibility())
                vecLookedAt.push_back(std::move(spStage));
        }
    }
}

bool CSoundsManager::IsAwaitedPlayListed(int64_t llPlayID)
{
    return FindPlay(llPlayID) != nullptr;
}

void CSoundsManager::UpdateSounds(void* pForegroundWindow)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexPlaying);
    for (std::shared_ptr<ISound>& spSlot : m_vecPlayingSounds) {
        auto* pSound = dynamic_cast<ISoundInternal*>(spSlot.get());
        if (!pSound)
            continue;
        const int64_t llAwaited = pSound->GetPlayAfterSoundID();
        if (llAwaited > 0) {
            if (pSound->IsPlaying() || pSound->IsPaused() || IsAwaitedPlayListed(llAwaited))
                continue;
            pSound->Play(-1);
        }
        pSound->ProcessPlay(pForegroundWindow);
        if (pSound->IsFinished()) {
            pSound->Stop();
            spSlot.reset();
        }
    }
    // The plays just dropped gave their sources back: with none left, the output need not mix.
    CSoundOutputPause::PauseWhenSilent();
}

} // namespace libzarn
