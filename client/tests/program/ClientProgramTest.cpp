// The client executable started headless from another working folder, in a process of its own: the first log
// record, the start-up module's first line, its box when no operator is usable, and exit 0 on SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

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

    pid_t pid = fork();
    ASSERT_NE(-1, pid);
    if (pid == 0) {
        if (chdir((root / "elsewhere").c_str()) != 0)
            _exit(97);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1); // a lock of its own
        setenv("STANDIN_BACKEND", "headless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1); // no sound device in tests
        setenv("KTV_OPERATOR_FILE", (root / "no-such-operator.json").c_str(), 1);
        execl(KTV_CLIENT_EXECUTABLE, "ketrapoker", static_cast<char*>(nullptr));
        _exit(98);
    }
    auto readLog = [&] {
        std::ifstream in(root / "data" / "ketrapoker" / "Poker_log.txt", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    };
    // The configuration step cannot start without an operator: its box is shown and the client waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (readLog().find("message box for state 6") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    std::string text = readLog();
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

} // namespace
