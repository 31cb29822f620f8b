// The application object run in this process on the client's own bundle, headless: with a start-up module it
// enters the main loop at 30 frames per second, a termination signal ends it cleanly (exit code 0), and the log's
// last line is written; the framework's log lines stop reaching the client log after termination.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <standin/headless.h>

#include "client/app/CTalvekApp.h"
#include "client/log/CClientLog.h"
#include "client/platform/CTerminationSignals.h"
#include "client/tests/support/CAppRunScope.h"
#include "framework/app/CBoss.h"
#include "framework/tests/app/support/CTestGameModule.h"

namespace {

namespace fs = std::filesystem;

TEST(TalvekAppRun, ATerminationSignalEndsTheRunCleanlyAndTheLastLineIsWritten)
{
    fs::path root = fs::temp_directory_path() / ("ktv-client-app-run-" + std::to_string(getpid()));
    fs::remove_all(root);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("STANDIN_BACKEND", "headless", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    const ktvclienttest::CAppRunScope appRun;
    standin::headless::SetArguments({"ketrapoker"});
    standin::headless::SetMainBundleFolder(fs::path(KTV_CLIENT_EXECUTABLE).parent_path());

    CTalvekApp::SetGameModuleFactory(CTalvekApp::STARTUP_MODULE,
                                     [] { return std::make_shared<ktvtest::CTestGameModule>(); });
    int nFPS = 0;
    std::thread stopper([&] {
        // Well after the launch: the loop runs, then the signal's flag ends it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        CTerminationSignals::Request();
    });
    int nResult;
    {
        CTalvekApp app;
        nResult = app.Run();
        nFPS = app.GetAppFPSLimit();
        // After termination the framework's log lines no longer reach the client log.
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->WriteToExternalLog("after the end");
    }
    stopper.join();
    ASSERT_TRUE(CClientLog::GetInstance().Flush());
    EXPECT_EQ(0, nResult);
    EXPECT_EQ(CTalvekApp::CLIENT_FPS_LIMIT, nFPS);

    std::ifstream in(root / "data" / "ketrapoker" / "Poker_log.txt", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    EXPECT_EQ(0u, text.find("*** Logging started\r\n")) << text;
    EXPECT_TRUE(text.ends_with("] Application terminating\r\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("after the end"));
    CClientLog::GetInstance().Destroy();
    fs::remove_all(root);
}

} // namespace
