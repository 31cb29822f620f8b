// The sounds manager's plays over the real OpenAL library: play ids, copies of listed sounds, play-after chains,
// the operations by id, the audio thread's updates and the output paused while no source exists; one test writes
// the mixer's output to a wave file.

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/sounds/OpenAL/CSoundOutputPause.h"
#include "framework/sounds/OpenAL/CSoundSource.h"
#include "framework/sounds/OpenAL/CSoundsManager.h"
#include "framework/stage/CStage.h"
#include "framework/tests/assets/support/CRecordingWindowsHost.h"
#include "framework/tests/sounds/support/COpenALTestEnvironment.h"
#include "framework/tests/sounds/support/SoundFixtures.h"
#include "framework/window/IWindowsHost.h"

namespace {

using libzarn::CSoundOutputPause;
using libzarn::CSoundSource;
using libzarn::CSoundsManager;
using libzarn::ISound;
using soundfixtures::Bytes;
using soundfixtures::SToneDescription;

class SoundsManagerPlaysTest : public soundfixtures::COpenALTest {
protected:
    // Asks through the manager's lock: a play that pauses was playing.
    bool IsPlayPlaying(int64_t llPlayID)
    {
        if (!m_upManager->PauseSound(llPlayID))
            return false;
        m_upManager->ResumeSound(llPlayID);
        return true;
    }

    static Bytes LongOgg() { return soundfixtures::EncodeOgg(SToneDescription{2, 44100, 3.0, 440.0, 0.5}); }
    static Bytes ShortOgg() { return soundfixtures::EncodeOgg(SToneDescription{1, 22050, 0.2, 440.0, 0.5}); }
};

// Ids count for the whole process, so this runs in a fresh one; nonzero when an id was not the expected one.
int CheckIdsFromOne()
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::unique_ptr<CSoundsManager> upManager(static_cast<CSoundsManager*>(CSoundsManager::CreateSoundsManager()));
    upManager->Start();
    CKtvBlob blob;
    blob.GetVector() = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 1.0, 440.0, 0.5});
    auto spSound = std::make_shared<CSoundSource>();
    if (!spSound->SetSoundDataBuffer(blob, CSoundSource::FORMAT_OGG))
        return 10;
    if (upManager->Playsound(spSound, false, -1, nullptr, 1.0f, nullptr) != 1)
        return 1;
    if (upManager->Playsound(spSound, false, -1, nullptr, 1.0f, nullptr) != 2)
        return 2;
    upManager->Stop();
    upManager->Start();
    if (upManager->Playsound(spSound, true, -1, nullptr, 1.0f, nullptr) != 3)
        return 3;
    return 0;
}

TEST_F(SoundsManagerPlaysTest, PlayIdsStartAtOneAndRiseAcrossStopAndStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(CheckIdsFromOne()), ::testing::ExitedWithCode(0), "");
}

TEST_F(SoundsManagerPlaysTest, TwoPlaysOfOneSoundBothSoundAndStoppingOneKeepsTheOther)
{
    auto spSound = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    ASSERT_NE(spSound, nullptr);
    const int64_t llFirst = m_upManager->Playsound(spSound, false, -1, nullptr, 1.0f, nullptr);
    const int64_t llSecond = m_upManager->Playsound(spSound, false, -1, nullptr, 0.5f, nullptr);
    ASSERT_GT(llFirst, 0);
    ASSERT_GT(llSecond, llFirst);
    EXPECT_EQ(m_upManager->GetPlayingCount(), 2u);
    EXPECT_TRUE(spSound->IsPlaying());
    EXPECT_TRUE(IsPlayPlaying(llSecond));
    EXPECT_EQ(m_upManager->GetSoundDuration(llSecond), spSound->GetDuration());
    EXPECT_GT(spSound->GetDuration(), 2900);

    EXPECT_TRUE(m_upManager->StopSound(llFirst));
    EXPECT_FALSE(m_upManager->StopSound(llFirst));
    EXPECT_FALSE(spSound->IsPlaying());
    EXPECT_TRUE(IsPlayPlaying(llSecond));
    EXPECT_EQ(m_upManager->GetPlayingCount(), 1u);
}

// A listed sound that is paused or waiting must not be listed a second time under a new id.
TEST_F(SoundsManagerPlaysTest, AListedSoundInAnyStatePlaysAsACopy)
{
    auto spPaused = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    auto spWaiting = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    const int64_t llPaused = m_upManager->Playsound(spPaused, false, -1, nullptr, 1.0f, nullptr);
    ASSERT_TRUE(m_upManager->PauseSound(llPaused));
    const int64_t llWaiting = m_upManager->Playsound(spWaiting, false, llPaused, nullptr, 1.0f, nullptr);
    ASSERT_GT(llWaiting, 0);

    const int64_t llPausedCopy = m_upManager->Playsound(spPaused, false, -1, nullptr, 1.0f, nullptr);
    const int64_t llWaitingCopy = m_upManager->Playsound(spWaiting, false, -1, nullptr, 1.0f, nullptr);
    EXPECT_EQ(m_upManager->GetPlayingCount(), 4u);
    EXPECT_EQ(spPaused->GetSystemInternalID(), llPaused);
    EXPECT_EQ(spWaiting->GetSystemInternalID(), llWaiting);
    EXPECT_TRUE(spPaused->IsPaused());
    EXPECT_TRUE(IsPlayPlaying(llPausedCopy));
    EXPECT_TRUE(IsPlayPlaying(llWaitingCopy));
    EXPECT_TRUE(m_upManager->ResumeSound(llPaused));
    EXPECT_TRUE(m_upManager->StopSound(llWaiting));
}

TEST_F(SoundsManagerPlaysTest, APlayAfterAnotherStartsOnlyOnceThatOneIsGone)
{
    auto spFirst = MakeSource(ShortOgg(), CSoundSource::FORMAT_OGG);
    auto spSecond = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    auto spUnlisted = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    const int64_t llFirst = m_upManager->Playsound(spFirst, false, -1, nullptr, 1.0f, nullptr);
    const int64_t llSecond = m_upManager->Playsound(spSecond, false, llFirst, nullptr, 1.0f, nullptr);
    ASSERT_GT(llSecond, 0);
    EXPECT_FALSE(IsPlayPlaying(llSecond));
    // Waiting for a play that is not listed starts at the first update.
    const int64_t llUnlisted = m_upManager->Playsound(spUnlisted, false, 987654321, nullptr, 1.0f, nullptr);
    EXPECT_FALSE(IsPlayPlaying(llUnlisted));
    EXPECT_TRUE(WaitFor([&] { return IsPlayPlaying(llUnlisted); }, 1000));

    // The second must never sound while the first is listed.
    bool bOverlap = false;
    EXPECT_TRUE(WaitFor([&] {
        const bool bSecondPlays = IsPlayPlaying(llSecond);
        if (bSecondPlays && m_upManager->GetSoundDuration(llFirst) != 0)
            bOverlap = true;
        return bSecondPlays;
    }));
    EXPECT_FALSE(bOverlap);
    EXPECT_EQ(m_upManager->GetSoundDuration(llFirst), 0) << "the first play was removed";
}

TEST_F(SoundsManagerPlaysTest, OperationsByPlayId)
{
    auto spSound = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    const int64_t llPlay = m_upManager->Playsound(spSound, false, -1, nullptr, 1.0f, nullptr);
    ASSERT_GT(llPlay, 0);
    const int64_t llUnknown = llPlay + 1000;

    EXPECT_FALSE(m_upManager->ResumeSound(llPlay)) << "playing already";
    EXPECT_TRUE(m_upManager->PauseSound(llPlay));
    EXPECT_FALSE(m_upManager->PauseSound(llPlay)) << "paused already";
    EXPECT_TRUE(m_upManager->ResumeSound(llPlay));

    EXPECT_TRUE(m_upManager->SetPlayingVolume(llPlay, 0.3f));
    EXPECT_FLOAT_EQ(spSound->GetPlayingRealVolume(), 0.3f);
    EXPECT_TRUE(m_upManager->SetPlayingLoop(llPlay, true));
    EXPECT_TRUE(spSound->IsLooping());
    auto spStage = std::make_shared<libzarn::CStage>(nullptr);
    EXPECT_TRUE(m_upManager->SetPlayingStage(llPlay, spStage.get()));
    EXPECT_TRUE(m_upManager->SetPlayingStage(llPlay, nullptr));

    EXPECT_FALSE(m_upManager->StopSound(llUnknown));
    EXPECT_FALSE(m_upManager->PauseSound(llUnknown));
    EXPECT_FALSE(m_upManager->ResumeSound(llUnknown));
    EXPECT_FALSE(m_upManager->SetPlayingVolume(llUnknown, 1.0f));
    EXPECT_FALSE(m_upManager->SetPlayingLoop(llUnknown, false));
    EXPECT_FALSE(m_upManager->SetPlayingStage(llUnknown, nullptr));
    EXPECT_EQ(m_upManager->GetSoundDuration(llUnknown), 0);
    EXPECT_EQ(m_upManager->GetSoundDuration(int64_t{-1}), 0);
}

TEST_F(SoundsManagerPlaysTest, PauseAllResumeAllAndStopAll)
{
    auto spHeld = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    auto spOther = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    m_upManager->Playsound(spHeld, true, -1, nullptr, 1.0f, nullptr);
    m_upManager->Playsound(spOther, false, -1, nullptr, 1.0f, nullptr);
    m_upManager->PauseAll();
    EXPECT_TRUE(spHeld->IsPaused());
    EXPECT_TRUE(spOther->IsPaused());
    m_upManager->ResumeAll();
    EXPECT_TRUE(spHeld->IsPlaying());
    EXPECT_TRUE(spOther->IsPlaying());
    // The caller still holds spHeld; it must fall silent all the same.
    m_upManager->StopAll();
    EXPECT_FALSE(spHeld->IsPlaying());
    EXPECT_FALSE(spOther->IsPlaying());
    EXPECT_EQ(m_upManager->GetPlayingCount(), 0u);
}

class CForeignSound : public ISound {
public:
    int64_t GetDuration() override { return 5; }
    void SetVolume(float) override {}
};

TEST_F(SoundsManagerPlaysTest, PlaysThatCannotStartGiveMinusOneAndLeaveNoSlot)
{
    const std::string strWav = soundfixtures::MakeTempFolder("wavplay") + "/x.wav";
    soundfixtures::WriteFile(strWav, Bytes(64, 0));
    auto spWav = std::make_shared<CSoundSource>();
    ASSERT_TRUE(spWav->SetFilename(strWav, false));
    EXPECT_EQ(m_upManager->Playsound(std::shared_ptr<ISound>(), false, -1, nullptr, 1.0f, nullptr), -1);
    EXPECT_EQ(m_upManager->Playsound(std::make_shared<CForeignSound>(), false, -1, nullptr, 1.0f, nullptr), -1);
    EXPECT_EQ(m_upManager->Playsound(spWav, false, -1, nullptr, 1.0f, nullptr), -1);
    EXPECT_EQ(m_upManager->Playsound(std::make_shared<CSoundSource>(), false, -1, nullptr, 1.0f, nullptr), -1);
    EXPECT_EQ(m_upManager->GetPlayingCount(), 0u);
    if (libzarn::IWindowsHost::Get() == nullptr) {
        EXPECT_EQ(m_upManager->Playsound(TKtvString<char>("click"), false, -1, nullptr, 1.0f, nullptr), -1);
        EXPECT_EQ(m_upManager->GetSoundDuration(TKtvString<char>("click")), 0);
    }
}

TEST_F(SoundsManagerPlaysTest, FinishedPlaysAreDroppedByTheAudioThread)
{
    auto spSound = MakeSource(ShortOgg(), CSoundSource::FORMAT_OGG);
    ASSERT_GT(m_upManager->Playsound(spSound, false, -1, nullptr, 1.0f, nullptr), 0);
    EXPECT_TRUE(WaitFor([&] { return m_upManager->GetPlayingCount() == 0; }));
    EXPECT_EQ(spSound->GetOpenALSource(), 0u) << "the finished play gave its source back";
}

// With nothing listed the audio thread sleeps (the output paused is its last step before it does); a play asked
// for then sounds at once and is still updated by the thread: a play after another starts once the first is gone,
// and each is dropped when finished. A wake-up that is lost leaves a play listed for ever.
TEST_F(SoundsManagerPlaysTest, APlayAskedForWhileTheAudioThreadSleepsIsUpdatedByIt)
{
    for (int nRound = 0; nRound < 3; ++nRound) {
        ASSERT_TRUE(WaitFor([&] { return CSoundOutputPause::IsPaused(); })) << "round " << nRound;
        std::this_thread::sleep_for(std::chrono::milliseconds(120)); // well past the thread's period
        auto spFirst = MakeSource(ShortOgg(), CSoundSource::FORMAT_OGG);
        auto spSecond = MakeSource(ShortOgg(), CSoundSource::FORMAT_OGG);
        const int64_t llFirst = m_upManager->Playsound(spFirst, false, -1, nullptr, 1.0f, nullptr);
        ASSERT_GT(llFirst, 0);
        EXPECT_TRUE(IsPlayPlaying(llFirst)) << "round " << nRound;
        const int64_t llSecond = m_upManager->Playsound(spSecond, false, nRound == 0 ? -1 : llFirst, nullptr, 1.0f,
                                                        nullptr);
        ASSERT_GT(llSecond, 0);
        EXPECT_TRUE(WaitFor([&] { return m_upManager->GetPlayingCount() == 0; }, 20000)) << "round " << nRound;
    }
}

// The mixer's clock in nanoseconds: it runs only while the device mixes.
int64_t MixerClockNs(ALCdevice* pDevice)
{
    auto* pfnGet = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(pDevice, "alcGetInteger64vSOFT"));
    ALCint64SOFT llClock = -1;
    if (pfnGet)
        pfnGet(pDevice, ALC_DEVICE_CLOCK_SOFT, 1, &llClock);
    return llClock;
}

// With no source the output is paused; a play resumes it before it starts, and the mixer then renders at least the
// whole sound before the play is dropped, after which the output pauses again. Twice, so that the second sound
// also follows a silence in which the output was paused. A play that is not dropped is a sound the paused mixer
// never rendered.
TEST_F(SoundsManagerPlaysTest, TheOutputPausesWhileNoSourceExistsAndASoundAfterTheSilencePlaysWhole)
{
    constexpr double kSeconds = 0.4;
    const Bytes ogg = soundfixtures::EncodeOgg(SToneDescription{2, 44100, kSeconds, 440.0, 0.5});
    ALCdevice* pDevice = m_upManager->GetDevice();
    ASSERT_GE(MixerClockNs(pDevice), 0) << "the library has no mixer clock";
    for (int nRound = 0; nRound < 2; ++nRound) {
        ASSERT_TRUE(WaitFor([&] { return CSoundOutputPause::IsPaused(); })) << "round " << nRound;
        const int64_t llPausedAt = MixerClockNs(pDevice);
        auto spSound = MakeSource(ogg, CSoundSource::FORMAT_OGG);
        ASSERT_NE(spSound, nullptr);
        ASSERT_GT(m_upManager->Playsound(spSound, false, -1, nullptr, 1.0f, nullptr), 0);
        EXPECT_FALSE(CSoundOutputPause::IsPaused()) << "round " << nRound;
        ASSERT_TRUE(WaitFor([&] { return m_upManager->GetPlayingCount() == 0; }, 20000)) << "round " << nRound;
        const double dMixed = static_cast<double>(MixerClockNs(pDevice) - llPausedAt) / 1e9;
        EXPECT_GE(dMixed, kSeconds) << "round " << nRound;
    }
    EXPECT_TRUE(WaitFor([&] { return CSoundOutputPause::IsPaused(); }));
}

// A paused play keeps its source and so the output running, so that resuming it needs nothing else.
TEST_F(SoundsManagerPlaysTest, APausedPlayKeepsTheOutputRunning)
{
    auto spSound = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    const int64_t llPlay = m_upManager->Playsound(spSound, true, -1, nullptr, 1.0f, nullptr);
    ASSERT_GT(llPlay, 0);
    ASSERT_TRUE(m_upManager->PauseSound(llPlay));
    for (int i = 0; i < 3; ++i)
        m_upManager->UpdateSounds(nullptr);
    EXPECT_FALSE(CSoundOutputPause::IsPaused());
    ASSERT_TRUE(m_upManager->StopSound(llPlay));
    m_upManager->UpdateSounds(nullptr);
    EXPECT_TRUE(CSoundOutputPause::IsPaused());
}

// An assets manager holding sounds the way its loaders register them, and a windows host that hands it out.
class CSoundAssets : public libzarn::CAssetsManager {
public:
    void Register(const char* pszID, const std::shared_ptr<ISound>& spSound)
    {
        const TKtvString<char> strFile = TKtvString<char>(pszID) + ".ogg";
        m_mapSounds[strFile] = {spSound, 1};
        m_mapSoundIDToFile[pszID] = strFile;
        m_mapSoundFileToID[strFile] = pszID;
    }
};

class CAssetsHost : public libzarn::IWindowsHost {
public:
    explicit CAssetsHost(libzarn::CAssetsManager* pAssets) : m_pAssets(pAssets) {}
    libzarn::IEventDispatcher* GetFrameEventDispatcher() override { return nullptr; }
    libzarn::IVideoDriver* GetSharedVideoDriver() override { return nullptr; }
    void SetSharedVideoDriver(libzarn::IVideoDriver*) override {}
    bool BroadcastFrameworkMessage(int, const CKtvVariant&) override { return false; }
    libzarn::IWindowsManager* GetWindowsManager() override { return nullptr; }
    void* GetSystemForegroundWindow() override { return nullptr; }
    void SetQuitFlag() override {}
    libzarn::CAssetsManager* GetSharedAssetsManager() const override { return m_pAssets; }

private:
    libzarn::CAssetsManager* m_pAssets;
};

TEST_F(SoundsManagerPlaysTest, PlayingByAssetIdUsesTheSharedAssetsManager)
{
    if (libzarn::IWindowsHost::Get() != nullptr)
        GTEST_SKIP() << "another windows host is installed";
    // The audio thread may still be reading the host just after it is taken away, so both live to the end of the
    // process; the sound is released at the end of the test.
    static CSoundAssets s_assets;
    static CAssetsHost s_host(&s_assets);
    CSoundAssets& assets = s_assets;
    auto spSound = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    assets.Register("lobby_music", spSound);
    libzarn::IWindowsHost::Set(&s_host);
    const int64_t llFirst = m_upManager->Playsound(TKtvString<char>("lobby_music"), false, -1, nullptr, 1.0f, nullptr);
    const int64_t llSecond = m_upManager->Playsound(TKtvString<char>("lobby_music"), true, -1, nullptr, 1.0f, nullptr);
    const int64_t llUnknown =
        m_upManager->Playsound(TKtvString<char>("Lobby_music"), false, -1, nullptr, 1.0f, nullptr);
    const int64_t llDuration = m_upManager->GetSoundDuration(TKtvString<char>("lobby_music"));
    const int64_t llUnknownDuration = m_upManager->GetSoundDuration(TKtvString<char>("nothing"));
    m_upManager->StopAll();
    libzarn::IWindowsHost::Set(nullptr);
    assets.RemoveAll();
    EXPECT_GT(llFirst, 0);
    EXPECT_GT(llSecond, llFirst);
    EXPECT_EQ(llUnknown, -1) << "ids compare with their letter case";
    EXPECT_EQ(llDuration, spSound->GetDuration());
    EXPECT_EQ(llUnknownDuration, 0);
}

// The audio step hears the stage as the main thread last handed it over, once a frame, and never reads the tree
// itself: a stage hidden between frames stays heard until the next frame. The stage is released, and destroyed,
// on the main thread while audio steps run on their own thread.
TEST_F(SoundsManagerPlaysTest, TheAudioStepHearsTheStageAsTheLastFrameHandedItOver)
{
    if (libzarn::IWindowsHost::Get() != nullptr)
        GTEST_SKIP() << "another windows host is installed";
    libzarn::test::CRecordingWindowsHost host;
    // Started again with the host there, so that it listens for frames; the test runs the audio steps itself.
    m_upManager->Stop();
    m_upManager->Start();
    m_upManager->Suspend(true);
    alcProcessContext(m_upManager->GetContext());
    int nWindow = 0;
    auto spSound = MakeSource(LongOgg(), CSoundSource::FORMAT_OGG);
    auto spStage = std::make_shared<libzarn::CStage>(nullptr);
    std::atomic<std::thread::id> destroyedOn{};
    auto spDestroyListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_DESTROY, [&](libzarn::IEvent*) { destroyedOn = std::this_thread::get_id(); });
    spStage->AddEventListener(spDestroyListener);
    spStage->SetVisible(true);
    const long long llPlay = m_upManager->Playsound(spSound, true, -1, &nWindow, 0.5f, spStage.get());
    ASSERT_GT(llPlay, 0);
    // Paused, the play keeps its gain settings while the mixer takes nothing more from it.
    ASSERT_TRUE(m_upManager->PauseSound(llPlay));
    auto audioStep = [&] {
        std::thread audio([&] { m_upManager->UpdateSounds(&nWindow); });
        audio.join();
        float fGain = -1.0f;
        alGetSourcef(spSound->GetOpenALSource(), AL_GAIN, &fGain);
        return fGain;
    };
    auto frame = [&] { host.GetFrameEventDispatcher()->DispatchEventWith(libzarn::CEvent::EVENT_NEXT_FRAME, false,
                                                                         nullptr); };
    const struct {
        const char* pszStep;
        bool bVisible;
        bool bFrame;
        float fGain;
    } steps[] = {
        {"visible from the start", true, false, 0.5f},
        {"hidden, no frame yet", false, false, 0.5f},
        {"hidden, handed over", false, true, 0.0f},
        {"shown, no frame yet", true, false, 0.0f},
        {"shown, handed over", true, true, 0.5f},
    };
    for (const auto& step : steps) {
        spStage->SetVisible(step.bVisible);
        if (step.bFrame)
            frame();
        EXPECT_FLOAT_EQ(audioStep(), step.fGain) << step.pszStep;
    }
    spStage->SetVisible(false);
    frame();
    EXPECT_FLOAT_EQ(audioStep(), 0.0f);
    // Audio steps and frames go on while the main thread lets go of the stage.
    std::atomic<bool> bStop{false};
    std::thread audio([&] {
        while (!bStop)
            m_upManager->UpdateSounds(&nWindow);
    });
    for (int i = 0; i < 50; ++i) {
        spStage->SetVisible(i % 2 == 0);
        frame();
    }
    spStage.reset();
    bStop = true;
    audio.join();
    EXPECT_EQ(destroyedOn.load(), std::this_thread::get_id()) << "the stage goes on the main thread";
    frame();
    EXPECT_FLOAT_EQ(audioStep(), 0.5f) << "a stage that is gone counts as visible";
    m_upManager->StopAll();
}

// Two threads play one sound while the audio thread updates and a third thread stops what they started.
TEST_F(SoundsManagerPlaysTest, PlayingOneSoundFromTwoThreadsWhileAThirdStops)
{
    auto spSound = MakeSource(soundfixtures::EncodeOgg(SToneDescription{2, 44100, 0.3, 440.0, 0.5}),
                              CSoundSource::FORMAT_OGG);
    ASSERT_NE(spSound, nullptr);
    std::mutex mutexIds;
    std::vector<int64_t> ids;
    std::atomic<int> nPlayersDone{0};
    auto player = [&] {
        for (int i = 0; i < 100; ++i) {
            const int64_t llID = m_upManager->Playsound(spSound, i % 3 == 0, -1, nullptr, 0.5f, nullptr);
            std::lock_guard<std::mutex> lock(mutexIds);
            ids.push_back(llID);
        }
        ++nPlayersDone;
    };
    std::thread first(player), second(player);
    std::thread stopper([&] {
        size_t nNext = 0;
        while (nPlayersDone < 2 || nNext < ids.size()) {
            int64_t llID = 0;
            {
                std::lock_guard<std::mutex> lock(mutexIds);
                if (nNext < ids.size())
                    llID = ids[nNext++];
            }
            if (llID > 0)
                m_upManager->StopSound(llID);
            else
                std::this_thread::yield();
        }
    });
    first.join();
    second.join();
    stopper.join();
    const std::set<int64_t> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    EXPECT_EQ(unique.count(-1), 0u);
    EXPECT_EQ(m_upManager->GetPlayingCount(), 0u);
}

// The mixer's output, written by OpenAL's wave writer in a process of its own (OpenAL reads its configuration once).
int PlayToWaveFile(const std::string& strConfig)
{
    setenv("ALSOFT_CONF", strConfig.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    std::unique_ptr<CSoundsManager> upManager(static_cast<CSoundsManager*>(CSoundsManager::CreateSoundsManager()));
    upManager->Start();
    if (!upManager->GetContext())
        return 10;
    auto makeSound = [](const Bytes& data, int32_t nType) {
        auto spSound = std::make_shared<CSoundSource>();
        CKtvBlob blob;
        blob.GetVector() = data;
        return spSound->SetSoundDataBuffer(blob, nType) ? spSound : nullptr;
    };
    auto spOgg = makeSound(soundfixtures::EncodeOgg(SToneDescription{1, 44100, 0.4, 1000.0, 0.5}), CSoundSource::FORMAT_OGG);
    auto spMp3 =
        makeSound(soundfixtures::EncodeMp3(SToneDescription{1, 44100, 0.4, 1000.0, 0.5}, 96), CSoundSource::FORMAT_MP3);
    if (!spOgg || !spMp3)
        return 11;
    const int64_t llOgg = upManager->Playsound(spOgg, false, -1, nullptr, 1.0f, nullptr);
    if (upManager->Playsound(spMp3, false, llOgg, nullptr, 1.0f, nullptr) < 0)
        return 12;
    for (int i = 0; i < 400 && upManager->GetPlayingCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (upManager->GetPlayingCount() > 0)
        return 13;
    upManager->Stop();
    return 0;
}

// The left channel of a 16-bit stereo wave file.
std::vector<int16_t> ReadWaveLeft(const Bytes& file)
{
    std::vector<int16_t> left;
    size_t nPos = 12;
    while (nPos + 8 <= file.size()) {
        uint32_t nChunk = 0;
        std::memcpy(&nChunk, file.data() + nPos + 4, 4);
        if (std::memcmp(file.data() + nPos, "data", 4) == 0) {
            const size_t nEnd = std::min(file.size(), nPos + 8 + nChunk);
            for (size_t i = nPos + 8; i + 4 <= nEnd; i += 4) {
                int16_t nSample = 0;
                std::memcpy(&nSample, file.data() + i, 2);
                left.push_back(nSample);
            }
            break;
        }
        nPos += 8 + nChunk;
    }
    return left;
}

TEST(SoundsManagerWaveOutputTest, BothSoundsReachTheMixerOneAfterTheOther)
{
    // The death test's child runs this body again; it must use the parent's folder, handed on in the environment.
    const char* pszFolder = std::getenv("KTV_SOUND_WAVE_TEST_FOLDER");
    const std::string strFolder = pszFolder ? pszFolder : soundfixtures::MakeTempFolder("wave");
    setenv("KTV_SOUND_WAVE_TEST_FOLDER", strFolder.c_str(), 1);
    const std::string strWave = strFolder + "/out.wav";
    const std::string strConfig = strFolder + "/alsoft.conf";
    soundfixtures::WriteFile(strConfig, [&] {
        const std::string strText = "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                                    "[wave]\nfile = " + strWave + "\n";
        return Bytes(strText.begin(), strText.end());
    }());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PlayToWaveFile(strConfig)), ::testing::ExitedWithCode(0), "");
    unsetenv("KTV_SOUND_WAVE_TEST_FOLDER");

    const std::vector<int16_t> left = ReadWaveLeft(soundfixtures::ReadFile(strWave));
    ASSERT_GT(left.size(), 44100u / 2);
    size_t nFirst = left.size(), nLast = 0, nLoud = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        if (std::abs(left[i]) > 2000) {
            nFirst = std::min(nFirst, i);
            nLast = i;
            ++nLoud;
        }
    }
    ASSERT_LT(nFirst, nLast) << "nothing audible reached the mixer";
    // 0.4 s of each sound, one after the other (the second starts within an update or two of the first's end).
    const double dSpan = static_cast<double>(nLast - nFirst) / 44100.0;
    EXPECT_GT(dSpan, 0.75);
    EXPECT_LT(dSpan, 1.0);
    // Half periods of the tone, counted with hysteresis so that the near-silent edges of the MP3 add none.
    int nHalfPeriods = 0, nSign = 0;
    for (size_t i = nFirst; i <= nLast; ++i) {
        const int nNow = left[i] > 1000 ? 1 : left[i] < -1000 ? -1 : nSign;
        nHalfPeriods += nSign != 0 && nNow != nSign ? 1 : 0;
        nSign = nNow;
    }
    // A 1 kHz tone has 2000 half periods a second; 0.8 s of it sound.
    EXPECT_GT(nHalfPeriods, 1450);
    EXPECT_LT(nHalfPeriods, 1750);
}

} // namespace
