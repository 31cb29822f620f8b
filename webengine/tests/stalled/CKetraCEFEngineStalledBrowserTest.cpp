// The browser engine over a browser that stops answering (a stand-in program chosen through KTV_CHROMIUM): the
// engine's end does not wait for it past its bound and ends it, and the end of the program that started it ends it
// as well, without any clean-up of the program's own.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/BrowserInfo.h"
#include "support/CRecordingBrowserListener.h"
#include "support/ProcessesNaming.h"
#include "webengine/KetraCEFEngine.h"
#include "webengine/platform/CKetraCEFEngineImpl.h"

namespace KetraGaming::CEFEngine {
namespace {

using CEFBrowser::test::CRecordingBrowserListener;
using CEFBrowser::test::MakeBrowserInfo;
using CEFBrowser::test::ProcessesNaming;

class CReadyCounter : public IKetraCEFEngineListener {
public:
    int nReady = 0;
    void OnKetraCEFEngineReady() override { ++nReady; }
};

bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::seconds bound, const std::function<void()>& fnTurn)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!fnDone() && std::chrono::steady_clock::now() < deadline) {
        if (fnTurn)
            fnTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return fnDone();
}

class StalledBrowserEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(setenv("KTV_CHROMIUM", KTV_STALLED_BROWSER, 1), 0);
        ASSERT_TRUE(chromium::IsBrowserPresent()) << KTV_STALLED_BROWSER;
    }

    // A profile folder of this test program's own under the build folder.
    static std::string Profile(const std::string& strName)
    {
        const std::string strProfile = (std::filesystem::current_path() / ("stalled-browser-" + strName)).string();
        std::filesystem::remove_all(strProfile);
        return strProfile;
    }

    static CKetraCEFEngineImpl* Start(const std::string& strProfile, CReadyCounter& owner)
    {
        SKetraCEFEngineInitInfo info;
        info.m_strRootCachePath = TKtvString<char>(strProfile.c_str());
        auto* pEngine = static_cast<CKetraCEFEngineImpl*>(CreateKetraCEFEngineInstance(info, &owner));
        if (pEngine)
            WaitUntil([&] { return owner.nReady > 0; }, std::chrono::seconds(30), [pEngine] { pEngine->Update(); });
        return pEngine;
    }
};

// Runs first, while this process has started no browser: the engine lives in a child process of the test.
TEST_F(StalledBrowserEngineTest, AProgramThatEndsWithoutCleaningUpTakesItsBrowserWithIt)
{
    const std::string strProfile = Profile("orphan");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The program's end as a crash would have it: no engine end, no destructors, no exit handlers.
        CReadyCounter owner;
        CKetraCEFEngineImpl* pEngine = Start(strProfile, owner);
        _exit(pEngine && owner.nReady == 1 && ProcessesNaming(strProfile).size() == 1 ? 0 : 1);
    }
    int nStatus = -1;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "the child's engine did not start its browser";
    EXPECT_TRUE(WaitUntil([&] { return ProcessesNaming(strProfile).empty(); }, std::chrono::seconds(10), {}))
        << "the browser outlived the program that started it";
    for (const pid_t pidLeft : ProcessesNaming(strProfile))
        kill(pidLeft, SIGKILL);
}

TEST_F(StalledBrowserEngineTest, DestroyEndsABrowserThatNeverAnswersItsClose)
{
    const std::string strProfile = Profile("destroy");
    CReadyCounter owner;
    CKetraCEFEngineImpl* pEngine = Start(strProfile, owner);
    ASSERT_NE(pEngine, nullptr);
    ASSERT_EQ(owner.nReady, 1);
    CRecordingBrowserListener listener;
    pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), "about:blank", &listener);
    ASSERT_TRUE(WaitUntil([&] { return listener.pClient != nullptr; }, std::chrono::seconds(30),
                          [pEngine] { pEngine->Update(); }));
    ASSERT_EQ(ProcessesNaming(strProfile).size(), 1u);

    // The close is asked for and never answered: the engine's end waits its bound, then ends the browser.
    listener.pClient->Destroy();
    // Ending the browser process lets go of its application and so of the engine: the test keeps it to look.
    CefRefPtr<CKetraCEFEngineImpl> spKeep(pEngine);
    const auto start = std::chrono::steady_clock::now();
    pEngine->Destroy();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(pEngine->GetBrowserClientCount(), 0u);
    EXPECT_GE(waited, CKetraCEFEngineImpl::kDefaultDestroyTimeout) << "the engine gave up before its bound";
    // Well past the bound and short of a hang: the browser is killed at once once the bound has passed.
    EXPECT_LT(waited, CKetraCEFEngineImpl::kDefaultDestroyTimeout + std::chrono::seconds(2));
    EXPECT_FALSE(chromium::IsBrowserRunning());
    EXPECT_TRUE(ProcessesNaming(strProfile).empty()) << "the browser that never closed is still running";
    EXPECT_EQ(listener.vecEvents.back(), "Created") << "a destroyed client hears nothing more";
    CefShutdown();
}

} // namespace
} // namespace KetraGaming::CEFEngine
