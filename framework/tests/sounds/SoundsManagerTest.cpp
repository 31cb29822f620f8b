// The sounds manager's lifecycle over the real OpenAL library, run on its null output so no sound card is needed.

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "framework/sounds/ISoundsManagerInternal.h"
#include "framework/sounds/OpenAL/CSoundsManager.h"

namespace {

using libzarn::CSoundsManager;
using libzarn::ISoundsManager;
using libzarn::ISoundsManagerInternal;

// Chooses the output OpenAL opens for the test and puts the previous choice back afterwards. The library reads
// the choice once per process, at its first call.
class SoundsManagerFixture : public ::testing::Test {
protected:
    explicit SoundsManagerFixture(const char* pszDrivers) : m_pszDrivers(pszDrivers) {}

    void SetUp() override
    {
        if (const char* pszOld = std::getenv(kDrivers))
            m_oldDrivers = pszOld;
        setenv(kDrivers, m_pszDrivers, 1);
    }

    void TearDown() override
    {
        if (m_oldDrivers)
            setenv(kDrivers, m_oldDrivers->c_str(), 1);
        else
            unsetenv(kDrivers);
    }

    static std::unique_ptr<CSoundsManager> MakeManager()
    {
        return std::unique_ptr<CSoundsManager>(static_cast<CSoundsManager*>(CSoundsManager::CreateSoundsManager()));
    }

    static float ListenerGain()
    {
        float fGain = -1.0f;
        alGetListenerf(AL_GAIN, &fGain);
        return fGain;
    }

private:
    static constexpr const char* kDrivers = "ALSOFT_DRIVERS";
    const char* m_pszDrivers;
    std::optional<std::string> m_oldDrivers;
};

class SoundsManagerTest : public SoundsManagerFixture {
protected:
    SoundsManagerTest() : SoundsManagerFixture("null") {}
};

TEST_F(SoundsManagerTest, CreatedManagerHasNoDeviceAndReachesItsLifecycleInterface)
{
    std::unique_ptr<ISoundsManager> pManager(CSoundsManager::CreateSoundsManager());
    ASSERT_NE(pManager, nullptr);
    EXPECT_TRUE(pManager->IsInitialized());
    EXPECT_NE(dynamic_cast<ISoundsManagerInternal*>(pManager.get()), nullptr);

    auto* pSounds = static_cast<CSoundsManager*>(pManager.get());
    EXPECT_EQ(pSounds->GetDevice(), nullptr);
    EXPECT_EQ(pSounds->GetContext(), nullptr);
    EXPECT_FALSE(pSounds->HasAudioThread());
}

TEST_F(SoundsManagerTest, StartOpensDeviceAndCurrentContextAndStartsTheAudioThread)
{
    auto pManager = MakeManager();
    pManager->Start();
    ASSERT_NE(pManager->GetDevice(), nullptr);
    ASSERT_NE(pManager->GetContext(), nullptr);
    EXPECT_EQ(alcGetCurrentContext(), pManager->GetContext());
    EXPECT_EQ(alcGetContextsDevice(pManager->GetContext()), pManager->GetDevice());
    EXPECT_TRUE(pManager->HasAudioThread());

    pManager->Stop();
    EXPECT_EQ(pManager->GetDevice(), nullptr);
    EXPECT_EQ(pManager->GetContext(), nullptr);
    EXPECT_FALSE(pManager->HasAudioThread());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST_F(SoundsManagerTest, SecondStartKeepsTheOpenDevice)
{
    auto pManager = MakeManager();
    pManager->Start();
    ALCdevice* pDevice = pManager->GetDevice();
    ALCcontext* pContext = pManager->GetContext();
    pManager->Start();
    EXPECT_EQ(pManager->GetDevice(), pDevice);
    EXPECT_EQ(pManager->GetContext(), pContext);
    EXPECT_TRUE(pManager->HasAudioThread());
}

// Each step runs on the manager left by the steps before it; the thread flag is checked after every step.
TEST_F(SoundsManagerTest, SuspendAndResumeCycles)
{
    enum class EStep { SuspendNoJoin, SuspendJoin, Resume, Stop, Start };
    struct SStep {
        EStep eStep;
        bool bThreadAfter;
        bool bContextAfter;
    };
    const SStep steps[] = {
        {EStep::Start, true, true},
        // An ended thread that was not waited for is still held until the next Resume or Stop joins it.
        {EStep::SuspendNoJoin, true, true},
        {EStep::SuspendNoJoin, true, true},
        {EStep::Resume, true, true},
        {EStep::SuspendJoin, false, true},
        {EStep::SuspendJoin, false, true},
        {EStep::Resume, true, true},
        // Resume while a thread runs ends that thread before starting the next.
        {EStep::Resume, true, true},
        {EStep::SuspendNoJoin, true, true},
        {EStep::Stop, false, false},
        // Without a context Resume and Suspend do nothing.
        {EStep::Resume, false, false},
        {EStep::SuspendNoJoin, false, false},
        {EStep::Start, true, true},
        {EStep::Stop, false, false},
    };

    auto pManager = MakeManager();
    int nIndex = 0;
    for (const SStep& step : steps) {
        switch (step.eStep) {
        case EStep::SuspendNoJoin: pManager->Suspend(false); break;
        case EStep::SuspendJoin: pManager->Suspend(true); break;
        case EStep::Resume: pManager->Resume(); break;
        case EStep::Stop: pManager->Stop(); break;
        case EStep::Start: pManager->Start(); break;
        }
        EXPECT_EQ(pManager->HasAudioThread(), step.bThreadAfter) << "step " << nIndex;
        EXPECT_EQ(pManager->GetContext() != nullptr, step.bContextAfter) << "step " << nIndex;
        if (step.bContextAfter) {
            EXPECT_EQ(alcGetCurrentContext(), pManager->GetContext()) << "step " << nIndex;
        }
        ++nIndex;
    }
}

TEST_F(SoundsManagerTest, StopTwiceAndStopBeforeStartAreHarmless)
{
    auto pNever = MakeManager();
    pNever->Stop();
    EXPECT_EQ(pNever->GetDevice(), nullptr);

    auto pManager = MakeManager();
    pManager->Start();
    pManager->Stop();
    pManager->Stop();
    EXPECT_EQ(pManager->GetDevice(), nullptr);
    EXPECT_EQ(pManager->GetContext(), nullptr);
    EXPECT_FALSE(pManager->HasAudioThread());
}

TEST_F(SoundsManagerTest, DestructorStopsARunningOrSuspendedManager)
{
    for (bool bSuspendFirst : {false, true}) {
        std::unique_ptr<ISoundsManager> pManager(CSoundsManager::CreateSoundsManager());
        auto* pInternal = dynamic_cast<ISoundsManagerInternal*>(pManager.get());
        ASSERT_NE(pInternal, nullptr);
        pInternal->Start();
        ASSERT_NE(alcGetCurrentContext(), nullptr);
        if (bSuspendFirst)
            pInternal->Suspend(false);
        pManager.reset();
        EXPECT_EQ(alcGetCurrentContext(), nullptr) << "suspended first: " << bSuspendFirst;
    }
}

TEST_F(SoundsManagerTest, MasterVolumeReachesOpenALOnlyWhenItChanges)
{
    auto pManager = MakeManager();
    pManager->Start();
    ASSERT_NE(pManager->GetContext(), nullptr);
    alGetError();

    // The gain is moved behind the manager's back; an equal value must leave it there.
    alListenerf(AL_GAIN, 0.25f);
    pManager->SetMasterVolume(1.0f);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.25f);

    pManager->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f);
    alListenerf(AL_GAIN, 0.75f);
    pManager->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.75f);

    // A NaN never equals the stored value, so each one is handed on, and OpenAL rejects each one.
    alGetError();
    pManager->SetMasterVolume(std::nanf(""));
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    pManager->SetMasterVolume(std::nanf(""));
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.75f);

    pManager->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f);
}

TEST_F(SoundsManagerTest, VolumeSetWhileStoppedHoldsInTheNextContext)
{
    auto pManager = MakeManager();
    pManager->SetMasterVolume(0.3f);
    pManager->Start();
    ASSERT_NE(pManager->GetContext(), nullptr);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.3f);

    pManager->Stop();
    pManager->Start();
    ASSERT_NE(pManager->GetContext(), nullptr);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.3f);
}

// The master volume is set from any thread while the main thread drives the lifecycle.
TEST_F(SoundsManagerTest, MasterVolumeFromAnotherThreadDuringTheLifecycle)
{
    auto pManager = MakeManager();
    std::thread volumeThread([&pManager] {
        for (int i = 0; i < 200; ++i)
            pManager->SetMasterVolume(i % 2 ? 0.5f : 0.25f);
    });
    for (int i = 0; i < 5; ++i) {
        pManager->Start();
        pManager->Suspend(i % 2 == 0);
        pManager->Resume();
        pManager->Stop();
    }
    volumeThread.join();
    pManager->Start();
    ASSERT_NE(pManager->GetContext(), nullptr);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f);
}

class SoundsManagerNoDeviceTest : public SoundsManagerFixture {
protected:
    SoundsManagerNoDeviceTest() : SoundsManagerFixture("no-such-driver") {}
};

// What a manager does when OpenAL has no output to open; nonzero when it did something else.
int RunWithoutDevice()
{
    std::unique_ptr<CSoundsManager> pManager(static_cast<CSoundsManager*>(CSoundsManager::CreateSoundsManager()));
    pManager->Start();
    bool bOk = pManager->GetDevice() == nullptr && pManager->GetContext() == nullptr && !pManager->HasAudioThread();
    pManager->Resume();
    bOk = bOk && !pManager->HasAudioThread();
    pManager->SetMasterVolume(0.5f);
    pManager->Suspend(true);
    pManager->Stop();
    bOk = bOk && pManager->GetDevice() == nullptr;
    if (!bOk)
        std::fputs("a manager without a device held a handle or a thread\n", stderr);
    return bOk ? 0 : 1;
}

// OpenAL reads its output choice once per process, so the check runs in a fresh process of its own.
TEST_F(SoundsManagerNoDeviceTest, StartWithoutDeviceLeavesNullHandlesAndNoThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunWithoutDevice()), ::testing::ExitedWithCode(0), "");
}

} // namespace
