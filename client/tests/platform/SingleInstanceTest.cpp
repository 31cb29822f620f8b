// One client per user: the runtime folder's rules (closed to others, a real folder, a stale socket taken over, the
// fallback without XDG_RUNTIME_DIR), and a second client executable started while this process holds the lock:
// it hands its joined arguments over and exits 0 without touching the first's files, an oversized text is refused,
// and a holder that does not listen makes the second end with 1 instead of running beside it, while one queued
// behind stalled starts has handed its link over and ends with 0. A start that meets
// the lock held by nobody listening (a holder before listening, or one that stopped at the end of its main loop)
// tries again and takes the lock once it is free.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <standin/headless.h>

#include "client/app/CTalvekApp.h"
#include "client/log/CClientLog.h"
#include "client/platform/CLocalSocketAddress.h"
#include "client/platform/CSingleInstance.h"
#include "client/platform/CTerminationSignals.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/CClientProcess.h"
#include "client/tests/support/CScopedEnvironment.h"
#include "framework/tests/app/support/CTestGameModule.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct SExit {
    int nStatus = -1; // exit status (128 + the signal when one ended it), or -1 when it did not end
    std::chrono::milliseconds elapsed{0};
};

// Runs the client executable with the arguments and environment changes given and waits for it (at most 30 s).
// The environment names every folder of the program's, so the process's root folder is never used.
SExit RunClient(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment)
{
    ktvclienttest::CClientProcess client(fs::temp_directory_path());
    SExit result;
    const auto start = std::chrono::steady_clock::now();
    if (!client.Start(KTV_CLIENT_EXECUTABLE, arguments, environment))
        return result;
    result.nStatus = client.WaitForExit(30s);
    if (result.nStatus != ktvclienttest::CClientProcess::NOT_ENDED)
        result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return result;
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / ("single-instance-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "run");
        m_env.Set("XDG_RUNTIME_DIR", (m_root / "run").string());
        m_env.Set("XDG_CACHE_HOME", (m_root / "cache").string());
        CSingleInstance::TakePending();
    }
    void TearDown() override
    {
        m_env.Restore();
        fs::remove_all(m_root);
    }
    // The second client's environment: the same runtime folder, data and cache folders of its own.
    std::map<std::string, std::string> SecondEnvironment() const
    {
        return {{"XDG_RUNTIME_DIR", (m_root / "run").string()},
                {"XDG_DATA_HOME", (m_root / "data2").string()},
                {"XDG_CACHE_HOME", (m_root / "cache2").string()},
                {"XDG_CONFIG_HOME", (m_root / "config2").string()},
                {"STANDIN_BACKEND", "headless"},
                {"ALSOFT_DRIVERS", "null"}};
    }
    static std::vector<std::string> WaitForPending(size_t nCount, std::chrono::seconds bound = 5s)
    {
        std::vector<std::string> texts;
        const auto end = std::chrono::steady_clock::now() + bound;
        while (texts.size() < nCount && std::chrono::steady_clock::now() < end) {
            for (std::string& text : CSingleInstance::TakePending())
                texts.push_back(std::move(text));
            std::this_thread::sleep_for(5ms);
        }
        return texts;
    }

    fs::path m_root;
    ktvclienttest::CScopedEnvironment m_env;
};

TEST_F(SingleInstanceTest, TheRuntimeFolderIsARealFolderOfThisUserClosedToOthers)
{
    const fs::path folder = m_root / "run" / "ketrapoker";
    EXPECT_EQ(folder, CSingleInstance::RuntimeFolder("ketrapoker"));
    {
        // An open folder is closed; a socket left by a client that died is taken over.
        fs::create_directories(folder);
        chmod(folder.c_str(), 0755);
        std::ofstream(folder / CSingleInstance::SOCKET_FILE) << "stale";
        CSingleInstance instance("ketrapoker");
        std::string strError;
        ASSERT_EQ(CSingleInstance::EResult::PRIMARY, instance.Acquire("", strError)) << strError;
        EXPECT_TRUE(instance.Listen(strError)) << strError;
        struct stat info {};
        ASSERT_EQ(0, stat(folder.c_str(), &info));
        EXPECT_EQ(0700u, info.st_mode & 0777);
        // A second holder, even in the same process, does not get the lock: it hands its text to the first.
        CSingleInstance other("ketrapoker");
        EXPECT_EQ(CSingleInstance::EResult::FORWARDED, other.Acquire("x", strError)) << strError;
        EXPECT_FALSE(other.IsPrimary());
        EXPECT_EQ(std::vector<std::string>{"x"}, WaitForPending(1));
    }
    // The lock and the socket went with the holder.
    EXPECT_FALSE(fs::exists(folder / CSingleInstance::SOCKET_FILE));
    {
        CSingleInstance instance("ketrapoker");
        std::string strError;
        EXPECT_EQ(CSingleInstance::EResult::PRIMARY, instance.Acquire("", strError)) << strError;
    }
    // A link in place of the folder is refused.
    fs::remove_all(folder);
    fs::create_directories(m_root / "elsewhere");
    fs::create_directory_symlink(m_root / "elsewhere", folder);
    CSingleInstance instance("ketrapoker");
    std::string strError;
    EXPECT_EQ(CSingleInstance::EResult::FAILED, instance.Acquire("", strError));
    EXPECT_FALSE(strError.empty());
    // Without a runtime folder the user's cache folder holds it.
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(m_root / "cache" / "ketrapoker" / "runtime", CSingleInstance::RuntimeFolder("ketrapoker"));
}

TEST_F(SingleInstanceTest, ARuntimeFolderTooDeepForASocketPathStillTakesTheSecondsText)
{
    // Deeper than a local socket's address holds (108 bytes), as a home folder or a build folder can be.
    const fs::path deep = m_root / "run" / std::string(60, 'd') / std::string(60, 'e');
    fs::create_directories(deep);
    m_env.Set("XDG_RUNTIME_DIR", deep.string());
    ASSERT_GT((deep / "ketrapoker" / CSingleInstance::SOCKET_FILE).string().size(), sizeof(sockaddr_un::sun_path));
    {
        CSingleInstance instance("ketrapoker");
        std::string strError;
        ASSERT_EQ(CSingleInstance::EResult::PRIMARY, instance.Acquire("", strError)) << strError;
        ASSERT_TRUE(instance.Listen(strError)) << strError;
        // The socket is in the runtime folder itself, closed to others like the folder.
        EXPECT_TRUE(fs::is_socket(deep / "ketrapoker" / CSingleInstance::SOCKET_FILE));
        CSingleInstance other("ketrapoker");
        EXPECT_EQ(CSingleInstance::EResult::FORWARDED, other.Acquire("deep", strError)) << strError;
        EXPECT_EQ(std::vector<std::string>{"deep"}, WaitForPending(1));
    }
    EXPECT_FALSE(fs::exists(deep / "ketrapoker" / CSingleInstance::SOCKET_FILE));
}

TEST_F(SingleInstanceTest, ASecondClientHandsItsArgumentsToTheFirstAndExitsZero)
{
    CSingleInstance instance("ketrapoker");
    std::string strError;
    ASSERT_EQ(CSingleInstance::EResult::PRIMARY, instance.Acquire("", strError)) << strError;
    ASSERT_TRUE(instance.Listen(strError)) << strError;

    SExit second = RunClient({"ketrapoker://lobby?table=7", "a%20b", "ketrapoker://lobby?tab=x y"}, SecondEnvironment());
    // Status 0: handed over, not given up after the wait. The arguments go as given, each one word (its own blanks
    // escaped): the link service splits a link before it decodes its parts.
    EXPECT_EQ(0, second.nStatus);
    EXPECT_EQ(std::vector<std::string>{"ketrapoker://lobby?table=7 a%20b ketrapoker://lobby?tab=x%20y"},
              WaitForPending(1));
    // Without arguments: an empty text (the first comes to the front).
    EXPECT_EQ(0, RunClient({}, SecondEnvironment()).nStatus);
    EXPECT_EQ(std::vector<std::string>{""}, WaitForPending(1));
    // The second one wrote nothing of its own: no log, no settings, no cache.
    EXPECT_FALSE(fs::exists(m_root / "data2"));
    EXPECT_FALSE(fs::exists(m_root / "cache2"));

    // A text longer than the limit is not sent, and the second says so with 1.
    EXPECT_EQ(1, RunClient({std::string(CSingleInstance::MAX_MESSAGE_BYTES + 1, 'x')}, SecondEnvironment()).nStatus);
    EXPECT_TRUE(CSingleInstance::TakePending().empty());
}

TEST_F(SingleInstanceTest, AHolderThatDoesNotListenMakesTheSecondEndWithOneWithinTheWait)
{
    CSingleInstance instance("ketrapoker");
    std::string strError;
    ASSERT_EQ(CSingleInstance::EResult::PRIMARY, instance.Acquire("", strError)) << strError;
    SExit second = RunClient({"ketrapoker://lobby"}, SecondEnvironment());
    EXPECT_EQ(1, second.nStatus);
    EXPECT_GE(second.elapsed, std::chrono::milliseconds(CSingleInstance::FORWARD_TIMEOUT_MS));
    EXPECT_FALSE(fs::exists(m_root / "data2"));
}

// Starts of this user that connect and then send nothing hold the running client's listener one after another,
// each until its read gives up; a start queued behind them writes its text at once but gets no answer within its
// wait. Its text is handed over all the same (the running client takes it when it reaches it), so it ends with 0
// instead of reporting the link as refused.
TEST_F(SingleInstanceTest, AStartQueuedBehindStalledPeersReportsItsLinkHandedOver)
{
    CSingleInstance instance("ketrapoker");
    std::string strError;
    ASSERT_EQ(CSingleInstance::EResult::PRIMARY, instance.Acquire("", strError)) << strError;
    ASSERT_TRUE(instance.Listen(strError)) << strError;
    CLocalSocketAddress address;
    ASSERT_TRUE(address.Set(m_root / "run" / "ketrapoker", CSingleInstance::SOCKET_FILE));
    // Together they hold the listener for longer than a start waits for its answer.
    std::vector<int> vecStalled;
    const int nStalls = CSingleInstance::FORWARD_TIMEOUT_MS / 1000 + 4;
    for (int i = 0; i < nStalls; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        vecStalled.push_back(fd);
        ASSERT_EQ(0, connect(fd, address.Get(), CLocalSocketAddress::Size()));
    }
    const SExit later = RunClient({"ketrapoker://lobby?from=queued"}, SecondEnvironment());
    for (int fd : vecStalled)
        close(fd);
    EXPECT_EQ(0, later.nStatus) << "a link handed over is not reported as refused";
    EXPECT_EQ(std::vector<std::string>{"ketrapoker://lobby?from=queued"}, WaitForPending(1, 60s));
    EXPECT_FALSE(fs::exists(m_root / "data2"));
}

// The holder lets the lock go shortly after a later start met it; with nobody listening meanwhile, the later start
// keeps trying and becomes the holder itself (a start that tried once gave up with REFUSED).
TEST_F(SingleInstanceTest, AStartThatMeetsAHeldLockWithNobodyListeningTakesItOnceItIsFree)
{
    auto spHolder = std::make_unique<CSingleInstance>("ketrapoker");
    std::string strError;
    ASSERT_EQ(CSingleInstance::EResult::PRIMARY, spHolder->Acquire("", strError)) << strError;
    std::atomic<bool> bStarted{false};
    std::thread releaser([&] {
        while (!bStarted)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(150ms);
        spHolder.reset();
    });
    CSingleInstance later("ketrapoker");
    bStarted = true;
    const CSingleInstance::EResult eResult = later.Acquire("ketrapoker://lobby", strError);
    releaser.join();
    EXPECT_EQ(CSingleInstance::EResult::PRIMARY, eResult) << strError;
    EXPECT_TRUE(later.IsPrimary());
}

// A holder whose main loop ended stops listening but still holds the lock while it tears down: a later start is not
// taken (nothing would open its link), keeps trying, and takes the lock when the holder ends. Before the stop, the
// same start was taken.
TEST_F(SingleInstanceTest, AHolderThatStoppedListeningTakesNoLinkAndTheLaterStartTakesTheLockAfterIt)
{
    const fs::path socket = m_root / "run" / "ketrapoker" / CSingleInstance::SOCKET_FILE;
    auto spHolder = std::make_unique<CSingleInstance>("ketrapoker");
    std::string strError;
    ASSERT_EQ(CSingleInstance::EResult::PRIMARY, spHolder->Acquire("", strError)) << strError;
    ASSERT_TRUE(spHolder->Listen(strError)) << strError;
    {
        CSingleInstance early("ketrapoker");
        EXPECT_EQ(CSingleInstance::EResult::FORWARDED, early.Acquire("ketrapoker://early", strError)) << strError;
    }
    EXPECT_EQ(1u, spHolder->StopListening()) << "the taken link was never delivered";
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_EQ(0u, spHolder->StopListening());

    std::atomic<bool> bAnswered{false};
    CSingleInstance::EResult eResult = CSingleInstance::EResult::FAILED;
    CSingleInstance later("ketrapoker");
    std::thread starter([&] {
        std::string strLaterError;
        eResult = later.Acquire("ketrapoker://late", strLaterError);
        bAnswered = true;
    });
    // The later start waits while the holder tears down; then the holder ends.
    std::this_thread::sleep_for(200ms);
    const bool bAnsweredEarly = bAnswered;
    spHolder.reset();
    starter.join();
    EXPECT_FALSE(bAnsweredEarly) << "the later start gave up or was taken by a holder that no longer listens";
    EXPECT_EQ(CSingleInstance::EResult::PRIMARY, eResult);
    EXPECT_TRUE(CSingleInstance::TakePending().empty());
}

// The whole client as the first: the link a second start hands over reaches the application on its main thread as a
// link opened from outside (the launch text the link service takes), while the first keeps running; the start-up
// parameters stay the first's own, so a link never becomes start-up pairs.
TEST_F(SingleInstanceTest, TheRunningClientOpensTheLinkOfASecondStart)
{
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    setenv("STANDIN_BACKEND", "headless", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    const ktvclienttest::CAppRunScope appRun;
    standin::headless::SetArguments({"ketrapoker"});
    standin::headless::SetMainBundleFolder(fs::path(KTV_CLIENT_EXECUTABLE).parent_path());
    CTalvekApp::SetGameModuleFactory(CTalvekApp::STARTUP_MODULE,
                                     [] { return std::make_shared<ktvtest::CTestGameModule>(); });
    CSingleInstance instance(CTalvekApp::APP_FOLDER_NAME);
    std::string strError;
    ASSERT_EQ(CSingleInstance::EResult::PRIMARY, instance.Acquire("", strError)) << strError;
    ASSERT_TRUE(instance.Listen(strError)) << strError;

    const std::string link = "ketrapoker://cashier?amount=5";
    SExit second;
    std::string strSeen;
    std::string strParameters = "not read";
    int nResult = -1;
    {
        CTalvekApp app;
        std::thread driver([&] {
            std::this_thread::sleep_for(1s);
            second = RunClient({link}, SecondEnvironment());
            const auto end = std::chrono::steady_clock::now() + 10s;
            while (std::chrono::steady_clock::now() < end) {
                strSeen = app.TakeLaunchText().c_str();
                if (strSeen == link)
                    break;
                std::this_thread::sleep_for(10ms);
            }
            TKtvString<char> text;
            app.GetAppStartupParameters(text);
            strParameters = text.c_str();
            CTerminationSignals::Request();
        });
        nResult = app.Run();
        driver.join();
    }
    CClientLog::GetInstance().Destroy();
    EXPECT_EQ(0, second.nStatus);
    EXPECT_EQ(link, strSeen);
    EXPECT_EQ("", strParameters) << "a forwarded link is no start-up parameter";
    EXPECT_EQ(0, nResult);
}

} // namespace
