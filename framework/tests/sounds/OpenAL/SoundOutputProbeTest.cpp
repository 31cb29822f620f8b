// A sound output is a card the kernel lists, a sound server's socket in the runtime folder or a server named by the
// environment; anything else (no card list, "no soundcards", a plain file where a socket belongs) is none.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/sounds/OpenAL/CSoundOutputProbe.h"

namespace {

namespace fs = std::filesystem;
using libzarn::CSoundOutputProbe;

// Gives each test a new folder of its own and removes it afterwards, along with the descriptors
// opened for it.
class SoundOutputProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable string, and
        // the real folder name is known only after the call.
        std::string strPattern = (fs::current_path() / "sound-output-probe-XXXXXX").string();
        ASSERT_NE(mkdtemp(strPattern.data()), nullptr);
        m_folder = strPattern;
    }
    void TearDown() override
    {
        // The list holds folder handles as well as sockets.
        for (int fd : m_sockets)
            close(fd);
        std::error_code ec;
        // The overload with an error code keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_folder, ec);
    }

    // Parent folders are created, so a name may contain a subfolder such as "run6/pipewire-0". An
    // empty text still creates the file.
    fs::path Write(const std::string& strName, const std::string& strText)
    {
        const fs::path file = m_folder / strName;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << strText;
        return file;
    }
    // Binding alone creates the socket's entry in the folder. Nothing listens on it, so a
    // connection attempt would be refused. A failed ASSERT returns from this helper only, and the
    // calling test goes on.
    void Listen(const std::string& strName)
    {
        const fs::path file = m_folder / strName;
        fs::create_directories(file.parent_path());
        // A build folder deep enough makes the whole path longer than a socket address holds: the socket is then
        // bound through an open handle of its folder.
        std::string strPath = file.string();
        sockaddr_un address{};
        // The comparison is >= because the closing zero needs room too: on Linux sun_path has 108
        // bytes, so 107 characters are the longest path that fits.
        if (strPath.size() >= sizeof address.sun_path) {
            const int fdFolder = open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(fdFolder, 0);
            // Stored at once, so TearDown closes the handle even if a later ASSERT leaves early.
            // It must stay open until bind has resolved the path through it.
            m_sockets.push_back(fdFolder);
            strPath = "/proc/self/fd/" + std::to_string(fdFolder) + "/" + file.filename().string();
        }
        address.sun_family = AF_UNIX;
        ASSERT_LT(strPath.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, strPath.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        m_sockets.push_back(fd);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }

    fs::path m_folder;
    std::vector<int> m_sockets;
};

TEST_F(SoundOutputProbeTest, CardsSocketsAndNamedServersCountAsOutputs)
{
    // This text is not empty yet lists no card, so a probe that merely looked for a file with
    // content would fail on it.
    const std::string strNone = "--- no soundcards ---\n";
    const std::string strOne = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xf\n";
    const struct {
        const char* pszCase;
        std::string strCards; // empty: no card list at all
        const char* pszSocket;
        const char* pszPlainFile;
        bool bServerNamed;
        bool bOutput;
    } cases[] = {
        {"no card list, nothing else", "", nullptr, nullptr, false, false},
        {"the kernel has no cards", strNone, nullptr, nullptr, false, false},
        {"an empty card list", " \n", nullptr, nullptr, false, false},
        {"one card", strOne, nullptr, nullptr, false, true},
        {"a pulse socket without cards", strNone, "pulse/native", nullptr, false, true},
        {"a pipewire socket without cards", "", "pipewire-0", nullptr, false, true},
        {"a plain file where the socket belongs", strNone, nullptr, "pipewire-0", false, false},
        {"a server named by the environment", "", nullptr, nullptr, true, true},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        const std::string strRun = "run" + std::to_string(nCase);
        // The increment sits in the second name, so both carry the same number, such as run3 and
        // cards3. Separate names keep one case's files out of the next.
        const std::string strCards = "cards" + std::to_string(nCase++);
        CSoundOutputProbe::SPlaces places;
        // The "absent" file is never written, which keeps a missing list apart from the case whose
        // list exists but holds only white space.
        places.strSoundCards = (c.strCards.empty() ? m_folder / "absent" : Write(strCards, c.strCards)).string();
        places.strRuntimeFolder = (m_folder / strRun).string();
        fs::create_directories(places.strRuntimeFolder);
        if (c.pszSocket)
            Listen(strRun + "/" + c.pszSocket);
        if (c.pszPlainFile)
            Write(strRun + "/" + c.pszPlainFile, "");
        places.bServerNamed = c.bServerNamed;
        EXPECT_EQ(CSoundOutputProbe::HasOutput(places), c.bOutput) << c.pszCase;
    }
}

TEST_F(SoundOutputProbeTest, ADriverTheUserNamedIsKept)
{
    const char* pszOld = std::getenv("ALSOFT_DRIVERS");
    // The value is copied because setenv may invalidate the pointer from getenv. Later pszOld only
    // tells whether the variable was set at all.
    const std::string strOld = pszOld ? pszOld : "";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    // EXPECT rather than ASSERT lets the test reach the code that restores the environment even
    // after a failure.
    EXPECT_FALSE(CSoundOutputProbe::ChooseSilentOutputWhereNone());
    EXPECT_STREQ(std::getenv("ALSOFT_DRIVERS"), "wave");
    // A variable that was unset is removed again, since one set to an empty string is not the same
    // as none.
    if (pszOld)
        setenv("ALSOFT_DRIVERS", strOld.c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
}

} // namespace
