// The bundle's updater helper as a program: a dry run checks the signature kept beside the package and unpacks
// into a new temporary folder; a real run waits for the old client, unpacks beside it, switches "current" over
// and starts the new client. An unsigned or altered package changes nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "client/startup/update/CUpdateDownload.h"
#include "client/tests/startup/update/support/UpdateTestPackage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

class UpdaterHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("ktv-updater-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cache");
        m_package = (m_root / "cache" / "ketrapoker-9.9.9.tar.gz").string();
        ASSERT_TRUE(ktvupdatetest::MakePackage(m_root / "work", m_package));
        ASSERT_EQ(CUpdateDownload::VerifyForLaunch(m_package, ktvupdatetest::Md5(m_package),
                                                   ktvupdatetest::Sign(m_package)),
                  CUpdateDownload::eVerified);
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path m_root;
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
        sig << "c2ln";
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

TEST_F(UpdaterHelperTest, RealRunSwitchesCurrentAndStartsTheNewClient)
{
    const fs::path install = m_root / "install";
    fs::create_directories(install / "ketrapoker-1.0.0");
    fs::create_directory_symlink("ketrapoker-1.0.0", install / "current");
    // The old client's id: a process that has already ended.
    const SRun run = RunHelper("--wait-pid 999999999 --package " + m_package + " --target " +
                               (install / "ketrapoker-1.0.0").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fs::read_symlink(install / "current"), fs::path("ketrapoker-9.9.9"));
    EXPECT_TRUE(fs::is_directory(install / "ketrapoker-1.0.0")) << "the old bundle stays";
    const fs::path started = install / "current" / "started";
    for (int i = 0; i < 100 && !fs::exists(started); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(fs::exists(started)) << "the new client was started";
}

} // namespace

namespace {

TEST_F(UpdaterHelperTest, ARealRunThatCannotSwitchLeavesTheInstallAsItWas)
{
    // A signed package without a client program: unpacked, found wanting, removed again.
    const fs::path empty = m_root / "empty";
    fs::create_directories(empty);
    std::ofstream(empty / "notes.txt") << "no client here";
    const std::string noClient = (m_root / "cache" / "noclient.tar.gz").string();
    ASSERT_EQ(ktvupdatetest::RunProgram({"tar", "-czf", noClient, "-C", empty.string(), "."}), 0);
    ASSERT_EQ(CUpdateDownload::VerifyForLaunch(noClient, ktvupdatetest::Md5(noClient), ktvupdatetest::Sign(noClient)),
              CUpdateDownload::eVerified);

    const fs::path install = m_root / "install";
    fs::create_directories(install / "ketrapoker-1.0.0");
    fs::create_directory_symlink("ketrapoker-1.0.0", install / "current");
    const std::string target = (install / "ketrapoker-1.0.0").string();
    EXPECT_EQ(RunHelper("--wait-pid 999999999 --package " + noClient + " --target " + target).status, 4);
    EXPECT_EQ(fs::read_symlink(install / "current"), fs::path("ketrapoker-1.0.0"));
    EXPECT_FALSE(fs::exists(install / "noclient")) << "the half-made folder is removed";

    // A real folder where the link should be is never replaced.
    fs::remove(install / "current");
    fs::create_directories(install / "current");
    std::ofstream(install / "current" / "keep") << "keep";
    EXPECT_EQ(RunHelper("--wait-pid 999999999 --package " + m_package + " --target " + target).status, 5);
    EXPECT_TRUE(fs::is_regular_file(install / "current" / "keep"));
    EXPECT_FALSE(fs::exists(install / "ketrapoker-9.9.9")) << "the unused new bundle is removed";
}

} // namespace
