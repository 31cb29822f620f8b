// The client log: line format, trimming of earlier runs (and a failed rewrite leaving the old file whole), the
// writer thread's order across threads, flushing at exit, and secrets kept out of the file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/log/CClientLog.h"
#include "shared/files/CKtvPathResolver.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// n earlier runs, each "*** Logging started\r\n[..] run i line\r\n".
std::string Runs(int nFirst, int nCount)
{
    std::string s;
    for (int i = nFirst; i < nFirst + nCount; ++i)
        s += std::string(CClientLog::LOG_HEADER) + "\r\n[01-01-2026 00:00:00] run " + std::to_string(i) + "\r\n";
    return s;
}

std::string WithoutCR(std::string s)
{
    std::erase(s, '\r');
    return s;
}

class ClientLogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("ktv-clientlog-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / "Poker_log.txt";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(ClientLogFileTest, TrimmingKeepsTheLastFourRunsWithoutCarriageReturns)
{
    struct SCase {
        const char* pszName;
        std::string content;
        bool bChanged;
        std::string expected;
    };
    const std::vector<SCase> cases = {
        {"four runs untouched", Runs(1, 4), false, Runs(1, 4)},
        {"five runs cut to the last four", Runs(1, 5), true, WithoutCR(Runs(2, 4))},
        {"seven runs cut to the last four", Runs(1, 7), true, WithoutCR(Runs(4, 4))},
        {"no header untouched", "just some text\r\nmore\r\n", false, "just some text\r\nmore\r\n"},
        {"text before the first header goes", "junk\r\n" + Runs(1, 5), true, WithoutCR(Runs(2, 4))},
        {"empty file untouched", "", false, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        WriteFile(m_file, c.content);
        EXPECT_EQ(c.bChanged, CClientLog::PreprocessLogFile(m_file.string()));
        EXPECT_EQ(c.expected, ReadFile(m_file));
        EXPECT_FALSE(fs::exists(m_file.string() + ".tmp"));
    }
}

TEST_F(ClientLogFileTest, AMissingFileStaysMissing)
{
    EXPECT_FALSE(CClientLog::PreprocessLogFile(m_file.string()));
    EXPECT_FALSE(fs::exists(m_file));
}

TEST_F(ClientLogFileTest, AHugeFileIsReadOnlyUpToTheCapFromItsEnd)
{
    // 2 runs far at the start, then a long run, then 2 runs: with a 1 KiB cap only the end is read and kept.
    std::string strLong(std::string(CClientLog::LOG_HEADER) + "\r\n" + std::string(4000, 'x') + "\r\n");
    WriteFile(m_file, Runs(1, 2) + strLong + Runs(3, 2));
    EXPECT_TRUE(CClientLog::PreprocessLogFile(m_file.string(), 1024));
    EXPECT_EQ(WithoutCR(Runs(3, 2)), ReadFile(m_file));

    // The end of a huge file without any header: left alone.
    WriteFile(m_file, std::string(5000, 'y'));
    EXPECT_FALSE(CClientLog::PreprocessLogFile(m_file.string(), 1024));
    EXPECT_EQ(5000u, fs::file_size(m_file));
}

TEST_F(ClientLogFileTest, AFailedRewriteLeavesTheOldFileWhole)
{
    // The temporary file cannot be created (a folder stands in its place): the earlier runs are kept unchanged.
    WriteFile(m_file, Runs(1, 6));
    fs::create_directories(m_file.string() + ".tmp");
    EXPECT_FALSE(CClientLog::PreprocessLogFile(m_file.string()));
    EXPECT_EQ(Runs(1, 6), ReadFile(m_file));
}

TEST(ClientLogFormat, LinesCarryTheServerTimeStampAndEndWithCRLF)
{
    std::string strLine = CClientLog::FormatLine("hello world");
    EXPECT_TRUE(std::regex_match(strLine, std::regex(R"(\[\d\d-\d\d-\d{4} \d\d:\d\d:\d\d\] hello world\r\n)")))
        << strLine;
    EXPECT_EQ("*** Logging started\r\n", CClientLog::FormatHeader());
    // A logged text is a logged line, never a header; a line break inside it goes on in an indented line.
    EXPECT_TRUE(CClientLog::FormatLine(CClientLog::LOG_HEADER).starts_with("["))
        << CClientLog::FormatLine(CClientLog::LOG_HEADER);
    EXPECT_NE(std::string::npos, CClientLog::FormatLine("a\nb").find("] a\n  b\r\n"));
    EXPECT_NE(std::string::npos, CClientLog::FormatLine("a\r\n*** Logging started").find("] a\r\n  *** Logging"));
    EXPECT_TRUE(CClientLog::FormatLine("ends\n").ends_with("] ends\n\r\n"));
    EXPECT_NE(std::string::npos, CClientLog::FormatLine("record\n\tOS\n  GPU").find("] record\n\tOS\n  GPU\r\n"))
        << "lines already indented stay as they are";
    const std::string strLong = CClientLog::FormatLine(std::string(CClientLog::LINE_CAP + 10, 'x').c_str());
    EXPECT_TRUE(strLong.ends_with(std::string(100, 'x') + " [10 more bytes not logged]\r\n"));
    EXPECT_LT(strLong.size(), CClientLog::LINE_CAP + 64);
}

// Only a line that is the header alone starts a run: a logged text cannot forge one, whatever it holds.
TEST_F(ClientLogFileTest, OnlyAHeaderLineOfItsOwnStartsARun)
{
    const std::string strForged = "[01-01-2026 00:00:00] *** Logging started\r\n"
                                  "[01-01-2026 00:00:00] a\n  *** Logging started\r\n"
                                  "*** Logging started by someone\r\n"
                                  "x*** Logging started\r\n";
    std::string strOut;
    EXPECT_FALSE(CClientLog::TrimRuns(Runs(1, 1) + strForged + strForged + Runs(2, 3), true, strOut))
        << "four runs, however many forged headers";
    ASSERT_TRUE(CClientLog::TrimRuns(Runs(1, 2) + strForged + Runs(3, 3), true, strOut));
    EXPECT_EQ(WithoutCR(Runs(2, 1) + strForged + Runs(3, 3)), strOut);
    // A header line ended by LF alone (a file trimmed before) still starts a run.
    ASSERT_TRUE(CClientLog::TrimRuns(WithoutCR(Runs(1, 5)), true, strOut));
    EXPECT_EQ(WithoutCR(Runs(2, 4)), strOut);
}

TEST(ClientLogFormat, SecretsAreMasked)
{
    const std::map<std::string, std::string> cases = {
        {"password=hunter2&user=bob", "password=***&user=bob"},
        {"{\"token\":\"abc.def\",\"id\":5}", "{\"token\":\"***\",\"id\":5}"},
        {"ketratoken: XYZ done", "ketratoken: *** done"},
        {"login ticket = T-1234", "login ticket = ***"},
        {"Password: 'a b c' end", "Password: '***' end"},
        {"no secrets here, tokens counted: none", "no secrets here, tokens counted: none"},
        {"the password is empty", "the password is empty"},
        {"secret", "secret"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(out, CClientLog::MaskSecrets(in)) << in;
}

// The writer itself, on the process's one log, in a "doc:" folder of its own.
class ClientLogWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("ktv-clientlog-writer-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        setenv("XDG_DATA_HOME", m_root.c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        CKtvPathResolver::Instance().SetAppName(
            ("logtest-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())).c_str());
        fs::create_directories(CKtvPathResolver::Instance().GetDocFolder().c_str());
        m_file = CClientLog::GetLogFilePath();
    }
    void TearDown() override
    {
        CClientLog::GetInstance().Destroy();
        fs::remove_all(m_root);
    }

    fs::path m_root;
    fs::path m_file;
};

TEST_F(ClientLogWriterTest, AFreshFileStartsWithTheHeaderAndTheLastLineIsFlushed)
{
    CClientLog::GetInstance().Write("first");
    CClientLog::GetInstance().Write("Application terminating");
    ASSERT_TRUE(CClientLog::GetInstance().Flush());
    std::string content = ReadFile(m_file);
    EXPECT_EQ(0u, content.find("*** Logging started\r\n["));
    EXPECT_NE(std::string::npos, content.find("] first\r\n"));
    EXPECT_TRUE(content.ends_with("] Application terminating\r\n")) << content;
}

TEST_F(ClientLogWriterTest, AStartTrimsEarlierRunsOnceAndAppendsTheNewRun)
{
    WriteFile(m_file, Runs(1, 5));
    CClientLog::GetInstance().Write("now");
    // A caller's text that reads as the header is a logged line with its time stamp, not a run of its own.
    CClientLog::GetInstance().Write(CClientLog::LOG_HEADER);
    ASSERT_TRUE(CClientLog::GetInstance().Flush());
    std::string content = ReadFile(m_file);
    std::string strExpectedStart = WithoutCR(Runs(2, 4)) + "*** Logging started\r\n[";
    EXPECT_EQ(0u, content.find(strExpectedStart)) << content;
    EXPECT_NE(std::string::npos, content.find("] now\r\n[")) << content;
    EXPECT_TRUE(content.ends_with("] *** Logging started\r\n")) << content;
}

// One run writes at most its cap, ended by one line that says so; the next run starts whole.
TEST_F(ClientLogWriterTest, ARunStopsAtItsCapWithOneNoticeAndTheNextRunStartsAgain)
{
    const std::string strLine(1024, 'l');
    const uint64_t nLines = CClientLog::RUN_CAP / strLine.size() + 64;
    for (uint64_t i = 0; i < nLines; ++i)
        CClientLog::GetInstance().Write(strLine.c_str());
    ASSERT_TRUE(CClientLog::GetInstance().Flush(60000));
    const uint64_t nSize = fs::file_size(m_file);
    EXPECT_LE(nSize, CClientLog::RUN_CAP);
    EXPECT_GT(nSize, CClientLog::RUN_CAP - 2 * strLine.size());
    std::string content = ReadFile(m_file);
    EXPECT_TRUE(content.ends_with(std::string("] ") + CClientLog::RUN_CAP_NOTICE + "\r\n"));
    CClientLog::GetInstance().Destroy();

    CClientLog::GetInstance().Write("the next run");
    ASSERT_TRUE(CClientLog::GetInstance().Flush());
    const std::string strNext = ReadFile(m_file).substr(nSize);
    EXPECT_TRUE(strNext.starts_with("*** Logging started\r\n[")) << strNext;
    EXPECT_TRUE(strNext.ends_with("] the next run\r\n")) << strNext;
}

// The log is the user's alone: a new file, a trimmed one, and one an older version left readable by others.
TEST_F(ClientLogWriterTest, TheFileIsReadableByTheUserAlone)
{
    struct SModeCase {
        const char* pszName;
        std::string strBefore; // empty: no file before the run
    };
    const SModeCase cases[] = {{"fresh", ""}, {"kept as it is", Runs(1, 2)}, {"trimmed", Runs(1, 6)}};
    for (const SModeCase& c : cases) {
        fs::remove(m_file);
        if (!c.strBefore.empty()) {
            WriteFile(m_file, c.strBefore);
            fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);
        }
        CClientLog::GetInstance().Write("a line");
        ASSERT_TRUE(CClientLog::GetInstance().Flush()) << c.pszName;
        EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << c.pszName;
        CClientLog::GetInstance().Destroy();
    }
}

// A writer that drained its queue waits; the next line alone must wake it (Flush would wake it itself, so the
// file is watched instead).
TEST_F(ClientLogWriterTest, ALineAfterTheWriterWentIdleIsWrittenWithoutAFlush)
{
    for (int nRound = 0; nRound < 3; ++nRound) {
        CClientLog::GetInstance().Write("before idle");
        ASSERT_TRUE(CClientLog::GetInstance().Flush());
        const std::string strLine = "after idle " + std::to_string(nRound);
        CClientLog::GetInstance().Write(strLine.c_str());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ReadFile(m_file).find("] " + strLine + "\r\n") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_NE(std::string::npos, ReadFile(m_file).find("] " + strLine + "\r\n")) << nRound;
    }
}

TEST_F(ClientLogWriterTest, LinesFromManyThreadsAreWholeAndKeepEachThreadsOrder)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                CClientLog::GetInstance().Write(("t" + std::to_string(t) + " line " + std::to_string(i)).c_str());
        });
    for (std::thread& th : threads)
        th.join();
    ASSERT_TRUE(CClientLog::GetInstance().Flush(20000));

    std::istringstream in(ReadFile(m_file));
    std::string strLine;
    std::vector<int> next(kThreads, 0);
    std::regex pattern(R"(\[[^\]]+\] t(\d+) line (\d+)\r)");
    int nLines = 0;
    while (std::getline(in, strLine)) {
        std::smatch m;
        if (strLine == "*** Logging started\r")
            continue;
        ASSERT_TRUE(std::regex_match(strLine, m, pattern)) << strLine;
        int t = std::stoi(m[1]);
        EXPECT_EQ(next[t], std::stoi(m[2]));
        next[t] = std::stoi(m[2]) + 1;
        ++nLines;
    }
    EXPECT_EQ(kThreads * kLines, nLines);
}

TEST_F(ClientLogWriterTest, LoggingDuringDestroyNeitherCrashesNorLosesTheFile)
{
    std::atomic<bool> bStop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!bStop)
                CClientLog::GetInstance().Write("busy");
        });
    for (int i = 0; i < 5; ++i) {
        CClientLog::GetInstance().Write("round");
        CClientLog::GetInstance().Destroy();
    }
    bStop = true;
    for (std::thread& th : threads)
        th.join();
    ASSERT_TRUE(CClientLog::GetInstance().Flush(20000));
    EXPECT_NE(std::string::npos, ReadFile(m_file).find("*** Logging started"));
}

} // namespace
