// A keyring that is not there when the program first asks (slow at login, or started later): the program falls back
// at first, and a later read that finds nothing asks again, so items another run stored in the keyring are found.
// Runs inside "with-secret-service --late" only.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/crypt/KtvCrypt.h"

extern char** environ;

namespace ktvpokerlib::crypt {
namespace {

namespace fs = std::filesystem;

CKtvBlob Blob(const std::string& str)
{
    CKtvBlob blob;
    blob.m_vecData.assign(str.begin(), str.end());
    return blob;
}

bool InLateRun()
{
    const char* psz = std::getenv("KTV_EXPECT_SECRET_SERVICE");
    return psz && std::string(psz) == "late";
}

// Another run of this program: a fresh process that finds the keyring at its first probe and stores the item.
int StoreFromAnotherProcess()
{
    std::string strExe = fs::read_symlink("/proc/self/exe").string();
    std::string strFilter = "--gtest_filter=LateSecretServiceTest.StoreFromAnotherRun";
    char* argv[] = {strExe.data(), strFilter.data(), nullptr};
    std::vector<std::string> env = {"KTV_LATE_STORE=1"};
    std::vector<char*> envp;
    for (char** p = environ; *p; ++p)
        envp.push_back(*p);
    envp.push_back(env[0].data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, strExe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

TEST(LateSecretServiceTest, StoreFromAnotherRun)
{
    if (!std::getenv("KTV_LATE_STORE"))
        GTEST_SKIP() << "run by AKeyringThatComesLateIsReadAfterAMiss";
    ASSERT_TRUE(IsSecurityStorageAvailable());
    ASSERT_TRUE(StoreDataInSecurityStorage("com.test.late", "k", Blob("kept in the keyring")));
}

TEST(LateSecretServiceTest, AKeyringThatComesLateIsReadAfterAMiss)
{
    if (!InLateRun() || std::getenv("KTV_LATE_STORE"))
        GTEST_SKIP() << "only inside with-secret-service --late";
    // At start there is no keyring: the run falls back, and a read finds nothing.
    ASSERT_FALSE(IsSecurityStorageAvailable());
    CKtvBlob out = Blob("untouched");
    EXPECT_FALSE(GetDataFromSecurityStorage("com.test.late", "k", out));
    EXPECT_EQ(out.m_vecData, Blob("untouched").m_vecData);

    // The keyring comes up, and another run stores an item in it.
    std::ofstream(std::getenv("KTV_KEYRING_START")).put('1');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(std::getenv("KTV_KEYRING_READY")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(std::getenv("KTV_KEYRING_READY"))) << "the keyring did not start";
    ASSERT_EQ(StoreFromAnotherProcess(), 0);

    // This run still has the fallback's answer, yet a read asks again and finds the item.
    ASSERT_TRUE(GetDataFromSecurityStorage("com.test.late", "k", out));
    EXPECT_EQ(out.m_vecData, Blob("kept in the keyring").m_vecData);
    EXPECT_TRUE(IsSecurityStorageAvailable());
}

} // namespace
} // namespace ktvpokerlib::crypt
