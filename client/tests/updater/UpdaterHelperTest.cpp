// The bundle's updater helper as a program: a dry run checks the signature kept beside the package and unpacks
// into a new temporary folder; a real run checks the install layout and that the signed version is newer than the
// old bundle's, waits for the old client, unpacks exactly the package it checked beside it (a package swapped during
// the wait changes nothing), switches "current" over and starts the new client with no signal blocked or ignored.
// An unsigned, altered or older package changes nothing.

#include <gtest/gtest.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "client/startup/update/CUpdateDownload.h"
#include "client/tests/startup/update/support/UpdateTestPackage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kNewVersion = "9.9.9";

struct SRun {
    int status = -1;
    std::string output;
};

SRun RunHelper(const std::string& arguments)
{
    SRun run;
    const std::string command = std::string(KTV_UPDATER_EXECUTABLE) + " " + arguments + " 2>/dev/null";
    std::unique_ptr<FILE, decltype(&pclose)> spPipe(popen(command.c_str(), "r"), &pclose);
    if (!spPipe)
        return run;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), spPipe.get()) != nullptr)
        run.output += buffer;
    const int status = pclose(spPipe.release());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WaitForFile(const fs::path& path)
{
    for (int i = 0; i < 1200 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(50ms);
    return fs::exists(path);
}

class UpdaterHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("ktv-updater-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cache");
        m_package = (m_root / "cache" / "ketrapoker-9.9.9.tar.gz").string();
        ASSERT_TRUE(ktvupdatetest::MakePackage(m_root / "work", m_package));
        ASSERT_EQ(CUpdateDownload::VerifyForLaunch(m_package, ktvupdatetest::Md5(m_package), kNewVersion,
                                                   ktvupdatetest::Sign(m_package, kNewVersion)),
                  CUpdateDownload::eVerified);
        m_install = m_root / "install";
        m_old = m_install / "ketrapoker-1.0.0";
        fs::create_directories(m_old);
        std::ofstream(m_old / "Info.json") << "{\"CFBundleShortVersionString\":\"1.0.0\"}\n";
        fs::create_directory_symlink("ketrapoker-1.0.0", m_install / "current");
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string RealRun(const std::string& package) const
    {
        // The old client's id: a process that has already ended.
        return "--wait-pid 999999999 --package " + package + " --target " + m_old.string();
    }
    // The package signed as version, its signature kept beside it as the client keeps it.
    void SignAs(const std::string& package, const std::string& version) const
    {
        std::ofstream(CUpdateDownload::SignaturePathOf(package), std::ios::trunc)
            << CUpdateDownload::SignatureFileText(version, ktvupdatetest::Sign(package, version));
    }

    fs::path m_root;
    fs::path m_install;
    fs::path m_old;
    std::string m_package;
};

TEST_F(UpdaterHelperTest, DryRunChecksAndUnpacksIntoATemporaryFolder)
{
    const SRun run = RunHelper("--dry-run --package " + m_package);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.output.rfind("unpacked: ", 0), 0u) << run.output;
    const fs::path folder = run.output.substr(10, run.output.size() - 11);
    EXPECT_TRUE(fs::is_regular_file(folder / "ketrapoker"));
    EXPECT_TRUE(fs::is_regular_file(folder / "assets" / "readme.txt"));
    EXPECT_NE(folder.string().find("ketrapoker-update-"), std::string::npos);
    fs::remove_all(folder);
}

TEST_F(UpdaterHelperTest, AnAlteredOrUnsignedPackageIsRefused)
{
    {
        std::ofstream sig(CUpdateDownload::SignaturePathOf(m_package), std::ios::trunc);
        sig << CUpdateDownload::SignatureFileText(kNewVersion, "c2ln");
    }
    SRun run = RunHelper("--dry-run --package " + m_package);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output, "") << "nothing unpacked";

    fs::remove(CUpdateDownload::SignaturePathOf(m_package));
    run = RunHelper("--dry-run --package " + m_package);
    EXPECT_EQ(run.status, 3);

    EXPECT_EQ(RunHelper("--package " + m_package).status, 2) << "a real run needs the pid and the target";
    EXPECT_EQ(RunHelper("--dry-run --package " + m_package + " --bogus").status, 2);
    EXPECT_EQ(RunHelper("--wait-pid 12x --package " + m_package + " --target /tmp").status, 2);
}

TEST_F(UpdaterHelperTest, RealRunSwitchesCurrentAndStartsTheNewClientWithNoSignalBlocked)
{
    // Blocked here as in the client that starts the helper: neither the helper nor the new client keeps them.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
    const SRun run = RunHelper(RealRun(m_package));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fs::read_symlink(m_install / "current"), fs::path("ketrapoker-9.9.9"));
    EXPECT_TRUE(fs::is_directory(m_old)) << "the old bundle stays";
    const fs::path started = m_install / "current" / "started";
    ASSERT_TRUE(WaitForFile(started)) << "the new client was started";
    EXPECT_EQ(ktvupdatetest::StandardSignalsOf(Text(started)), "blocked 0 ignored 0") << Text(started);
    EXPECT_EQ(Text(m_install / "current" / "assets" / "readme.txt"), "bundle 9.9.9\n");
    for (const auto& entry : fs::directory_iterator(m_install))
        EXPECT_EQ(entry.path().filename().string().rfind(".ketrapoker-package-", 0), std::string::npos)
            << "the private copy leaves nothing behind";
}

TEST_F(UpdaterHelperTest, APackageSwappedDuringTheWaitIsNotInstalled)
{
    // Another package, unsigned, that the swap puts in place of the checked one.
    const std::string other = (m_root / "other.tar.gz").string();
    ASSERT_TRUE(ktvupdatetest::MakePackage(m_root / "work-other", other, "6.6.6"));
    // The old client: a process that runs until the test ends it.
    pid_t oldClient = -1;
    char sleepName[] = "sleep";
    char sleepTime[] = "600";
    char* sleepArgs[] = {sleepName, sleepTime, nullptr};
    ASSERT_EQ(posix_spawnp(&oldClient, "sleep", nullptr, nullptr, sleepArgs, environ), 0);
    const std::string command = std::string(KTV_UPDATER_EXECUTABLE) + " --wait-pid " + std::to_string(oldClient) +
                                " --package " + m_package + " --target " + m_old.string() + " 2>/dev/null";
    std::unique_ptr<FILE, decltype(&pclose)> spPipe(popen(command.c_str(), "r"), &pclose);
    ASSERT_TRUE(spPipe);
    // The helper says when it has checked the package and waits.
    pollfd ready{fileno(spPipe.get()), POLLIN, 0};
    const bool bWaiting = poll(&ready, 1, 60000) == 1;
    char line[256] = {};
    const bool bLine = bWaiting && fgets(line, sizeof(line), spPipe.get()) != nullptr;
    fs::rename(other, m_package);
    kill(oldClient, SIGKILL);
    waitpid(oldClient, nullptr, 0);
    ASSERT_TRUE(bLine);
    EXPECT_EQ(std::string(line), "waiting for " + std::to_string(oldClient) + "\n");
    std::string rest;
    while (fgets(line, sizeof(line), spPipe.get()) != nullptr)
        rest += line;
    const int status = pclose(spPipe.release());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << rest;
    EXPECT_EQ(Text(m_install / "current" / "assets" / "readme.txt"), "bundle 9.9.9\n")
        << "the bytes that were checked are the ones installed";
}

TEST_F(UpdaterHelperTest, ASignedPackageThatIsNotNewerIsRefused)
{
    struct SCase {
        const char* signedVersion;
        const char* oldVersion;
    };
    // An older release's package, offered as newer; the same version; a bundle whose version cannot be read.
    const SCase cases[] = {{"0.9.0", "1.0.0"}, {"1.0.0", "1.0.0"}, {"9.9.9", ""}};
    for (const SCase& c : cases) {
        SignAs(m_package, c.signedVersion);
        std::ofstream(m_old / "Info.json", std::ios::trunc)
            << "{\"CFBundleShortVersionString\":\"" << c.oldVersion << "\"}\n";
        EXPECT_EQ(RunHelper(RealRun(m_package)).status, 10) << c.signedVersion << " over " << c.oldVersion;
        EXPECT_EQ(fs::read_symlink(m_install / "current"), fs::path("ketrapoker-1.0.0"));
        EXPECT_FALSE(fs::exists(m_install / "ketrapoker-9.9.9")) << "nothing unpacked";
    }
    // The version in the signature file is what is signed: naming a newer one breaks the signature.
    std::ofstream(m_old / "Info.json", std::ios::trunc) << "{\"CFBundleShortVersionString\":\"1.0.0\"}\n";
    std::ofstream(CUpdateDownload::SignaturePathOf(m_package), std::ios::trunc)
        << CUpdateDownload::SignatureFileText("2.0.0", ktvupdatetest::Sign(m_package, "0.9.0"));
    EXPECT_EQ(RunHelper(RealRun(m_package)).status, 3);
}

TEST_F(UpdaterHelperTest, AnOldBundleOutsideTheInstallLayoutIsRefused)
{
    // Started from the bundle itself rather than through "current", which points elsewhere or is missing.
    fs::create_directories(m_install / "ketrapoker-0.9.0");
    fs::remove(m_install / "current");
    fs::create_directory_symlink("ketrapoker-0.9.0", m_install / "current");
    EXPECT_EQ(RunHelper(RealRun(m_package)).status, 9);
    fs::remove(m_install / "current");
    EXPECT_EQ(RunHelper(RealRun(m_package)).status, 9);
    // A real folder where the link should be is never replaced.
    fs::create_directories(m_install / "current");
    std::ofstream(m_install / "current" / "keep") << "keep";
    EXPECT_EQ(RunHelper(RealRun(m_package)).status, 9);
    EXPECT_TRUE(fs::is_regular_file(m_install / "current" / "keep"));
    EXPECT_FALSE(fs::exists(m_install / "ketrapoker-9.9.9")) << "nothing unpacked";
}

TEST_F(UpdaterHelperTest, ARealRunThatCannotSwitchLeavesTheInstallAsItWas)
{
    // A signed package without a client program: unpacked, found wanting, removed again.
    const fs::path empty = m_root / "empty";
    fs::create_directories(empty);
    std::ofstream(empty / "notes.txt") << "no client here";
    const std::string noClient = (m_root / "cache" / "noclient.tar.gz").string();
    ASSERT_EQ(ktvupdatetest::RunProgram({"tar", "-czf", noClient, "-C", empty.string(), "."}), 0);
    SignAs(noClient, kNewVersion);
    EXPECT_EQ(RunHelper(RealRun(noClient)).status, 4);
    EXPECT_EQ(fs::read_symlink(m_install / "current"), fs::path("ketrapoker-1.0.0"));
    EXPECT_FALSE(fs::exists(m_install / "noclient")) << "the half-made folder is removed";
}

} // namespace
