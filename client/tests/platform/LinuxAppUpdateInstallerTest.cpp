// The Linux installer hook: it starts the bundle's helper directly (no shell) with the process id, the package and
// the bundle folder, and answers false where the helper is missing or the install cannot be changed.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/platform/CLinuxAppUpdateInstaller.h"

namespace {

namespace fs = std::filesystem;

class LinuxAppUpdateInstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("ktv-installer-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        m_bundle = m_root / "install" / "ketrapoker-1.0.0";
        fs::create_directories(m_bundle);
        m_package = m_root / "cache" / "p;rm -rf x.tar.gz";
        fs::create_directories(m_package.parent_path());
        std::ofstream(m_package) << "package";
    }
    void TearDown() override
    {
        fs::permissions(m_root / "install", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_root);
    }
    // A helper that writes its arguments, one a line, beside itself.
    void WriteRecordingHelper()
    {
        const fs::path helper = m_bundle / CLinuxAppUpdateInstaller::kHelperName;
        std::ofstream(helper) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                                 "ls /proc/$$/fd > \"$(dirname \"$0\")/fds\"\n";
        fs::permissions(helper, fs::perms::owner_all);
    }

    fs::path m_root;
    fs::path m_bundle;
    fs::path m_package;
};

TEST_F(LinuxAppUpdateInstallerTest, StartsTheHelperWithItsArguments)
{
    WriteRecordingHelper();
    // A descriptor this process holds without close-on-exec, as a library might.
    constexpr int kHeld = 57;
    ASSERT_EQ(dup2(STDERR_FILENO, kHeld), kHeld);
    CLinuxAppUpdateInstaller installer(m_bundle.string() + "/");
    const bool bLaunched = installer.Launch(m_package.string());
    close(kHeld);
    ASSERT_TRUE(bLaunched);
    ASSERT_GT(installer.HelperPid(), 0);
    int status = 0;
    ASSERT_EQ(waitpid(installer.HelperPid(), &status, 0), installer.HelperPid());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(m_bundle / "args");
    std::string line;
    std::string all;
    while (std::getline(in, line))
        all += line + "\n";
    EXPECT_EQ(all, "--wait-pid\n" + std::to_string(getpid()) + "\n--package\n" + m_package.string() +
                       "\n--target\n" + m_bundle.string() + "\n")
        << "the package name reaches the helper as one argument, never through a shell";
    std::ifstream fds(m_bundle / "fds");
    std::string fd;
    while (fds >> fd)
        EXPECT_NE(fd, std::to_string(kHeld)) << "the helper inherits no descriptor beyond the standard three";
}

TEST_F(LinuxAppUpdateInstallerTest, FalseWhereItCannotInstall)
{
    CLinuxAppUpdateInstaller installer(m_bundle.string());
    EXPECT_FALSE(installer.Launch(m_package.string())) << "no helper";

    std::ofstream(m_bundle / CLinuxAppUpdateInstaller::kHelperName) << "not executable";
    EXPECT_FALSE(installer.Launch(m_package.string())) << "helper not executable";

    fs::remove(m_bundle / CLinuxAppUpdateInstaller::kHelperName);
    WriteRecordingHelper();
    EXPECT_FALSE(installer.Launch((m_root / "cache").string())) << "a folder is no package";
    EXPECT_FALSE(installer.Launch((m_root / "cache" / "missing").string())) << "no package";
    EXPECT_EQ(installer.HelperPid(), -1);

    if (geteuid() != 0) {
        fs::permissions(m_root / "install", fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(installer.Launch(m_package.string())) << "a read-only install";
    }
}

} // namespace
