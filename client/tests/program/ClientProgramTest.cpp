// The client executable started headless from another working folder, in a process of its own: the first log
// record, the start-up module's first line, its box when no operator is usable, and exit 0 on SIGTERM.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "client/tests/support/CClientProcess.h"
#include "framework/sounds/OpenAL/CSoundOutputProbe.h"

namespace {

namespace fs = std::filesystem;

TEST(ClientProgram, WithoutAnOperatorItLogsItsRecordShowsTheConfigurationBoxAndEndsWithZeroOnSigterm)
{
    fs::path root = fs::temp_directory_path() / ("ktv-client-program-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "elsewhere");
    // Five earlier runs: the start trims them to four.
    fs::create_directories(root / "data" / "ketrapoker");
    {
        std::ofstream old(root / "data" / "ketrapoker" / "Poker_log.txt", std::ios::binary);
        for (int i = 0; i < 5; ++i)
            old << "*** Logging started\r\n[01-01-2026 00:00:00] old " << i << "\r\n";
    }

    ktvclienttest::CClientProcess client(root);
    ASSERT_TRUE(client.Start(KTV_CLIENT_EXECUTABLE, {}, {{"KTV_OPERATOR_FILE", (root / "no-such-operator.json").string()}},
                             root / "elsewhere"));
    // The configuration step cannot start without an operator: its box is shown and the client waits.
    client.WaitForLog("message box for state 6");
    const int nExit = client.Stop();
    ASSERT_NE(ktvclienttest::CClientProcess::NOT_ENDED, nExit);
    EXPECT_EQ(0, nExit);
    std::string text = client.Log();
    // Four earlier runs without CR, then this run: header, the record, the start-up module's first line.
    std::string strOld;
    for (int i = 1; i < 5; ++i)
        strOld += "*** Logging started\n[01-01-2026 00:00:00] old " + std::to_string(i) + "\n";
    ASSERT_EQ(0u, text.find(strOld)) << text;
    std::string run = text.substr(strOld.size());
    std::regex pattern(
        "\\*\\*\\* Logging started\r\n"
        "\\[[0-9-]+ [0-9:]+\\] ketrapoker [0-9.]+\\.[0-9]+\n"
        "\tOS              : [^\n]+\n"
        "\tGPU vendor      : [^\n]*\n"
        "\tGPU model       : [^\n]*\n"
        "\tGPU driver      : [^\n]*\n"
        "\tMax texture size: [0-9]+\r\n"
        "\\[[0-9-]+ [0-9:]+\\] Initializing startup module\\.\\.\\.\r\n[\\s\\S]*");
    EXPECT_TRUE(std::regex_match(run, pattern)) << run;
    EXPECT_NE(std::string::npos, run.find("Operator profile not usable")) << run;
    EXPECT_NE(std::string::npos, run.find("] message box for state 6, 2 button(s)\r\n")) << run;
    EXPECT_NE(std::string::npos, run.find("] Application terminating\r\n")) << run;
    EXPECT_TRUE(run.ends_with("] Client exiting with status 0\r\n")) << run;
    fs::remove_all(root);
}

// A profile any local user may write is another user's choice of servers: the client refuses it, says why, and
// shows the configuration box instead of asking that server for anything.
TEST(ClientProgram, AProfileOthersMayWriteIsRefusedWithItsReason)
{
    fs::path root = fs::current_path() / ("ktv-client-open-profile-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path profile = root / "operator.json";
    std::ofstream(profile) << R"({"configServiceBase":"https://127.0.0.1:9/elsewhere"})";
    fs::permissions(profile, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    ktvclienttest::CClientProcess client(root);
    ASSERT_TRUE(client.Start(KTV_CLIENT_EXECUTABLE, {}, {{"KTV_OPERATOR_FILE", profile.string()}}));
    client.WaitForLog("message box for state 6");
    EXPECT_EQ(0, client.Stop());
    EXPECT_NE(std::string::npos, client.Log().find("Operator profile not usable: " + profile.string() +
                                                   " may be changed by other users"))
        << client.Log();
    fs::remove_all(root);
}

// With no driver named, a machine without a sound output gets OpenAL's silent output chosen before anything probes
// the hardware: nothing about missing cards reaches standard error, and the log says so in one line.
TEST(ClientProgram, WithoutASoundOutputItPlaysSilentlyWithoutComplaints)
{
    fs::path root = fs::current_path() / ("ktv-client-sound-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "run");
    ktvclienttest::CClientProcess client(root);
    client.CaptureErrorOutput();
    ASSERT_TRUE(client.Start(KTV_CLIENT_EXECUTABLE, {},
                             {{"KTV_OPERATOR_FILE", (root / "no-such-operator.json").string()}, {"ALSOFT_DRIVERS", ""}}));
    client.WaitForLog("message box for state 6");
    EXPECT_EQ(0, client.Stop());
    const std::string strErrors = ktvclienttest::CClientProcess::ReadFile(client.ErrorOutputFile());
    EXPECT_EQ(std::string::npos, strErrors.find("ALSA lib")) << strErrors;
    EXPECT_EQ(std::string::npos, strErrors.find("AL lib")) << strErrors;
    libzarn::CSoundOutputProbe::SPlaces places = libzarn::CSoundOutputProbe::FromEnvironment();
    places.strRuntimeFolder = (root / "run").string();
    const size_t uLines = ktvclienttest::CClientProcess::Occurrences(client.Log(), "sounds play on the silent output");
    EXPECT_EQ(uLines, libzarn::CSoundOutputProbe::HasOutput(places) ? 0u : 1u) << client.Log();
    fs::remove_all(root);
}

} // namespace
