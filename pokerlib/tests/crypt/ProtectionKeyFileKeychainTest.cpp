// The software protection's key file at first use: several processes starting together all succeed and agree on
// one key, a leftover empty or short key file is replaced rather than breaking every later use, and a key file
// that cannot be made, or a store that does not happen, is reported (result and log line).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "pokerlib/crypt/KtvCrypt.h"

namespace ktvpokerlib::crypt {
namespace {

namespace fs = std::filesystem;

// Under the data folder each run of this program is given (inside the build folder).
fs::path ScratchRoot()
{
    const char* psz = std::getenv("XDG_DATA_HOME");
    return fs::path(psz && *psz ? psz : "") / "keyfile-test";
}

// Runs the body in a child process (so the environment is changed there only) and gives its exit status.
int RunInChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int nStatus = 0;
    if (pid < 0 || waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

CKtvBlob KeyBlob(const std::string& str)
{
    CKtvBlob blob;
    blob.m_vecData.assign(str.begin(), str.end());
    return blob;
}

// nProcesses children wait behind one pipe and, released together, each seal a text with the key of folder; then
// one more child opens every sealed text. True when every child succeeded and all used the same key.
bool FirstUseTogether(const fs::path& folder, int nProcesses)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    std::vector<pid_t> children;
    for (int i = 0; i < nProcesses; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[1]);
            char c;
            (void)!read(fds[0], &c, 1); // returns at the parent's close: every child starts at once
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
            CKtvBlob sealed;
            if (!KtvCryptProtectData("n", KeyBlob("text " + std::to_string(i)), sealed))
                _exit(1);
            std::ofstream out(folder / ("sealed-" + std::to_string(i)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(sealed.GetData()), static_cast<std::streamsize>(sealed.GetSize()));
            out.close();
            _exit(out ? 0 : 2);
        }
        if (pid > 0)
            children.push_back(pid);
    }
    close(fds[0]);
    close(fds[1]);
    bool bAll = static_cast<int>(children.size()) == nProcesses;
    for (pid_t pid : children) {
        int nStatus = 0;
        bAll = waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 && bAll;
    }
    if (!bAll)
        return false;
    return RunInChild([&] {
               setenv("XDG_DATA_HOME", folder.c_str(), 1);
               for (int i = 0; i < nProcesses; ++i) {
                   CKtvBlob plain;
                   if (!KtvCryptUnprotectData("n", KeyBlob(ReadFile(folder / ("sealed-" + std::to_string(i)))), plain) ||
                       plain.m_vecData != KeyBlob("text " + std::to_string(i)).m_vecData)
                       return 1;
               }
               return 0;
           }) == 0;
}

fs::path KeyFile(const fs::path& folder)
{
    return folder / "ktvpokerlib" / "securestorage.key";
}

void PutKeyFile(const fs::path& folder, const std::string& content)
{
    fs::create_directories(KeyFile(folder).parent_path());
    std::ofstream(KeyFile(folder), std::ios::binary) << content;
    fs::permissions(KeyFile(folder), fs::perms::owner_read | fs::perms::owner_write);
}

struct SFirstUseCase {
    const char* pszName;
    const char* pszLeftover; // the key file found at the start, or null for none
    int nRounds;
};

TEST(ProtectionKeyFileTest, ProcessesAtFirstUseAllSucceedWithOneKey)
{
    const SFirstUseCase cases[] = {{"fresh", nullptr, 30}, {"empty leftover", "", 6}, {"short leftover", "abc", 6}};
    for (const SFirstUseCase& c : cases) {
        for (int nRound = 0; nRound < c.nRounds; ++nRound) {
            const fs::path folder = ScratchRoot() / "first-use" / (std::string(c.pszName) + std::to_string(nRound));
            fs::remove_all(folder);
            fs::create_directories(folder);
            if (c.pszLeftover)
                PutKeyFile(folder, c.pszLeftover);
            ASSERT_TRUE(FirstUseTogether(folder, 8)) << c.pszName << ", round " << nRound;
            EXPECT_EQ(fs::file_size(KeyFile(folder)), 32u) << c.pszName;
            EXPECT_EQ(fs::status(KeyFile(folder)).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
            // Nothing but the key (and the lock of a replacement) is left beside it.
            for (const fs::directory_entry& entry : fs::directory_iterator(KeyFile(folder).parent_path()))
                EXPECT_TRUE(entry.path() == KeyFile(folder) || entry.path().extension() == ".lock") << entry.path();
        }
    }
}

TEST(ProtectionKeyFileTest, AKeyFileReadableByOthersIsNeitherUsedNorReplaced)
{
    const fs::path folder = ScratchRoot() / "open-mode";
    fs::remove_all(folder);
    PutKeyFile(folder, "");
    fs::permissions(KeyFile(folder), fs::perms::others_read, fs::perm_options::add);
    EXPECT_EQ(RunInChild([&] {
                  setenv("XDG_DATA_HOME", folder.c_str(), 1);
                  CKtvBlob sealed;
                  return KtvCryptProtectData("n", KeyBlob("x"), sealed) ? 1 : 0;
              }),
              0);
    EXPECT_EQ(fs::file_size(KeyFile(folder)), 0u);
}

class CLogRecorder : public libzarn::ILibZarneloExternalLog {
public:
    void WriteToLog(const char* pszText) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.emplace_back(pszText);
    }
    bool Holds(const std::string& strPart)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& str : m_lines)
            if (str.find(strPart) != std::string::npos)
                return true;
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST(ProtectionKeyFileTest, AKeyFileThatCannotBeMadeIsReported)
{
    // A data folder below a plain file can be made by no one, whatever the user's rights.
    const fs::path blocker = ScratchRoot() / "blocker";
    fs::create_directories(ScratchRoot());
    std::ofstream(blocker) << "a file, not a folder";
    EXPECT_EQ(RunInChild([&] {
                  setenv("XDG_DATA_HOME", (blocker / "data").c_str(), 1);
                  CLogRecorder log;
                  libzarn::CBoss::GetInstance()->RegisterExternalLog(&log);
                  CKtvBlob sealed = KeyBlob("untouched");
                  const bool bSealed = KtvCryptProtectData("n", KeyBlob("x"), sealed);
                  libzarn::CBoss::GetInstance()->RegisterExternalLog(nullptr);
                  if (bSealed || sealed.m_vecData != KeyBlob("untouched").m_vecData)
                      return 1;
                  return log.Holds((blocker / "data").string()) && log.Holds("protection key file") ? 0 : 2;
              }),
              0);
}

TEST(SecureStorageStoreTest, AFailedStoreIsReported)
{
    CLogRecorder log;
    libzarn::CBoss::GetInstance()->RegisterExternalLog(&log);
    // An account that is not UTF-8 is refused by any store; without a service every store fails.
    EXPECT_FALSE(StoreDataInSecurityStorage("com.test.r", "bad\xff", KeyBlob("v")));
    const bool bStored = StoreDataInSecurityStorage("com.test.r", "fine", KeyBlob("v"));
    libzarn::CBoss::GetInstance()->RegisterExternalLog(nullptr);
    EXPECT_TRUE(log.Holds("com.test.r-bad"));
    EXPECT_EQ(bStored, IsSecurityStorageAvailable());
    EXPECT_EQ(log.Holds("com.test.r-fine"), !bStored);
}

} // namespace
} // namespace ktvpokerlib::crypt
