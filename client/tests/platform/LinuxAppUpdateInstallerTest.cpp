// The Linux installer hook: it starts the bundle's helper directly (no shell) with the process id, the package and
// the bundle folder, with no signal blocked or ignored, and answers false, saying why, where the helper is missing,
// the client runs outside the install layout (its folder not the one "current" points at) or the install cannot be
// changed.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/platform/CLinuxAppUpdateInstaller.h"
#include "client/tests/startup/update/support/UpdateTestPackage.h"

namespace {

namespace fs = std::filesystem;

// Runs the installer against a throwaway install tree in the temp folder: a versioned bundle, a
// "current" link to it and a package in a separate cache folder. A shell script stands in for the
// helper and records what it was started with in files inside the bundle. The launch test waits
// for that script to exit and then reads the files. The refusal tests break one condition of the
// tree and expect false, mostly with a reason that names the path or helper at fault.
class LinuxAppUpdateInstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time apart; the removal below
        // clears what an earlier process with the same id left.
        m_root = fs::temp_directory_path() / ("ktv-installer-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        m_bundle = m_root / "install" / "ketrapoker-1.0.0";
        fs::create_directories(m_bundle);
        // The link target is relative, so it resolves inside the install folder, to m_bundle.
        fs::create_directory_symlink("ketrapoker-1.0.0", m_root / "install" / "current");
        // A shell would split this name at the semicolon and the spaces, so it arrives whole only
        // when passed as a single argument.
        m_package = m_root / "cache" / "p;rm -rf x.tar.gz";
        fs::create_directories(m_package.parent_path());
        std::ofstream(m_package) << "package";
    }
    void TearDown() override
    {
        // A test may have taken write permission from the install folder; without it the entries
        // inside could not be deleted and remove_all would throw.
        fs::permissions(m_root / "install", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_root);
    }
    // A helper that writes its arguments, one a line, beside itself.
    void WriteRecordingHelper()
    {
        const fs::path helper = m_bundle / CLinuxAppUpdateInstaller::kHelperName;
        // The shell lists its own descriptors through $$, while grep reads its own status: blocked
        // and ignored signals pass through fork and exec, so it shows what the helper inherited.
        std::ofstream(helper) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                                 "ls /proc/$$/fd > \"$(dirname \"$0\")/fds\"\n"
                                 "grep -E '^Sig(Blk|Ign):' /proc/self/status > \"$(dirname \"$0\")/signals\"\n";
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
    // dup2 leaves close-on-exec clear on the copy, so descriptor 57 would reach the helper unless
    // the launch closes it.
    ASSERT_EQ(dup2(STDERR_FILENO, kHeld), kHeld);
    // Blocked and ignored here as the client's termination watcher and its network code have them.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
    const sighandler_t previousPipe = signal(SIGPIPE, SIG_IGN);
    // The trailing slash is deliberate: the --target expected below has none.
    CLinuxAppUpdateInstaller installer(m_bundle.string() + "/");
    std::string strWhy;
    const bool bLaunched = installer.Launch(m_package.string(), strWhy);
    // Signal state belongs to the whole test process, so it is put back before the first assertion
    // that could leave the test early.
    signal(SIGPIPE, previousPipe);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(kHeld);
    ASSERT_TRUE(bLaunched) << strWhy;
    ASSERT_GT(installer.HelperPid(), 0);
    int status = 0;
    // Waiting reaps the helper and ensures its three files are complete before they are read.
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
    std::ifstream signals(m_bundle / "signals");
    std::string signalLines((std::istreambuf_iterator<char>(signals)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ktvupdatetest::StandardSignalsOf(signalLines), "blocked 0 ignored 0")
        << "the helper can be ended with SIGTERM and SIGINT: " << signalLines;
}

TEST_F(LinuxAppUpdateInstallerTest, RefusesAClientOutsideTheInstallLayout)
{
    WriteRecordingHelper();
    const fs::path install = m_root / "install";
    const fs::path current = install / "current";
    const fs::path other = install / "ketrapoker-0.9.0";
    fs::create_directories(other);
    struct SCase {
        const char* name;
        void (*arrange)(const fs::path& current, const fs::path& other);
    };
    // The cases run in order on the same tree, each starting from what the one before left;
    // fs::remove on a path already gone is no error.
    const SCase cases[] = {
        {"no link", [](const fs::path& link, const fs::path&) { fs::remove(link); }},
        {"a link to another version",
         [](const fs::path& link, const fs::path& to) {
             fs::remove(link);
             fs::create_directory_symlink(to.filename(), link);
         }},
        {"a real folder of that name",
         [](const fs::path& link, const fs::path&) {
             fs::remove(link);
             fs::create_directories(link);
         }},
        {"a dangling link",
         [](const fs::path& link, const fs::path&) {
             // The previous case left a real folder here, not a link.
             fs::remove_all(link);
             fs::create_directory_symlink("gone", link);
         }},
    };
    CLinuxAppUpdateInstaller installer(m_bundle.string());
    for (const SCase& c : cases) {
        c.arrange(current, other);
        std::string strWhy;
        EXPECT_FALSE(installer.Launch(m_package.string(), strWhy)) << c.name;
        EXPECT_NE(strWhy.find(current.string()), std::string::npos) << c.name << ": " << strWhy;
        EXPECT_FALSE(fs::exists(m_bundle / "args")) << c.name << ": the helper was not started";
    }
}

TEST_F(LinuxAppUpdateInstallerTest, FalseWhereItCannotInstall)
{
    CLinuxAppUpdateInstaller installer(m_bundle.string());
    std::string strWhy;
    EXPECT_FALSE(installer.Launch(m_package.string(), strWhy)) << "no helper";
    EXPECT_NE(strWhy.find(CLinuxAppUpdateInstaller::kHelperName), std::string::npos) << strWhy;

    // A file created by a stream gets no execute permission.
    std::ofstream(m_bundle / CLinuxAppUpdateInstaller::kHelperName) << "not executable";
    EXPECT_FALSE(installer.Launch(m_package.string(), strWhy)) << "helper not executable";

    // With a working helper in place, the next two refusals can only come from the package path.
    fs::remove(m_bundle / CLinuxAppUpdateInstaller::kHelperName);
    WriteRecordingHelper();
    EXPECT_FALSE(installer.Launch((m_root / "cache").string(), strWhy)) << "a folder is no package";
    EXPECT_FALSE(installer.Launch((m_root / "cache" / "missing").string(), strWhy)) << "no package";
    EXPECT_EQ(installer.HelperPid(), -1);

    // Root is not held back by permission bits, so this case means something only for other users.
    if (geteuid() != 0) {
        fs::permissions(m_root / "install", fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(installer.Launch(m_package.string(), strWhy)) << "a read-only install";
    }
}

} // namespace
