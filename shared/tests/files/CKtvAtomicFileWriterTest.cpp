// Replacing a file in one step: the writer's own contract, and the ".dat" save of a variant on a disk that fills up
// (a file size limit stands in for the full disk).

#include "shared/files/CKtvAtomicFileWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "shared/variant/CKtvVariant.h"
#include "shared/tests/support/CKtvScopedAppFolders.h"

namespace fs = std::filesystem;
using Str = TKtvString<char>;

namespace {

class CKtvAtomicFileWriterTest : public testing::Test
{
protected:
    // Files in the folder other than the given one: temporary files must never stay behind.
    static int OtherFiles(std::string const& strFolder, std::string const& strKeep)
    {
        int n = 0;
        for (auto const& entry : fs::directory_iterator(strFolder))
            n += entry.path().filename() != strKeep;
        return n;
    }

    CKtvScopedAppFolders m_folders;
};

// Holds the process to a file size limit, with the signal that would end it ignored, until destroyed.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t nBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = nBytes;
        m_bSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool IsSet() const { return m_bSet; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_bSet = false;
};

} // namespace

TEST_F(CKtvAtomicFileWriterTest, CommitReplacesDiscardKeeps)
{
    std::string const strPath = CKtvScopedAppFolders::WriteFile(m_folders.CacheFolder() + "f.txt", "old");
    {
        CKtvAtomicFileWriter writer(Str("cache:/f.txt"));
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.Write("new!", 4));
        EXPECT_EQ(CKtvScopedAppFolders::ReadFile(strPath), "old"); // nothing shows before the commit
    }
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(strPath), "old");
    EXPECT_EQ(OtherFiles(m_folders.CacheFolder(), "f.txt"), 0);
    {
        CKtvAtomicFileWriter writer(Str("cache:/f.txt"));
        ASSERT_TRUE(writer.Write("new!", 4));
        EXPECT_TRUE(writer.Commit());
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(strPath), "new!");
    EXPECT_EQ(OtherFiles(m_folders.CacheFolder(), "f.txt"), 0);
    // A target in a folder nobody created yet gets the folder.
    CKtvAtomicFileWriter nested(Str(m_folders.Root() + "/a/b/c.txt"));
    ASSERT_TRUE(nested.Write("c", 1));
    EXPECT_TRUE(nested.Commit());
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(m_folders.Root() + "/a/b/c.txt"), "c");
    EXPECT_FALSE(CKtvAtomicFileWriter(Str("zzz:/x.txt")).IsOpen());
}

TEST_F(CKtvAtomicFileWriterTest, AFullDiskKeepsTheOldSaveAndReportsFailure)
{
    CKtvVariant old;
    old.AddToMap("chips", 1500);
    ASSERT_TRUE(old.Serialize(Str("doc:/settings.dat")));
    std::string const strPath = m_folders.DocFolder() + "settings.dat";
    std::string const strOldBytes = CKtvScopedAppFolders::ReadFile(strPath);

    // A text that fits into the stream buffer, and one far larger than it.
    for (size_t nText : {3000u, 200000u}) {
        CKtvVariant larger;
        larger.AddToMap("chips", 99);
        larger.AddToMap("text", Str(std::string(nText, 'x')));
        bool bSaved = true;
        {
            CFileSizeLimit limit(1024);
            ASSERT_TRUE(limit.IsSet());
            bSaved = larger.Serialize(Str("doc:/settings.dat"));
        }
        EXPECT_FALSE(bSaved) << nText;
        EXPECT_TRUE(CKtvScopedAppFolders::ReadFile(strPath) == strOldBytes) << "the old save was replaced, " << nText;
        CKtvVariant back;
        back.Deserialize(Str("doc:/settings.dat"));
        ASSERT_NE(back.GetFromMap("chips"), nullptr);
        EXPECT_EQ(back.GetFromMap("chips")->AsInt(), 1500);
        EXPECT_EQ(OtherFiles(m_folders.DocFolder(), "settings.dat"), 0) << nText;
    }
}

namespace {

// The permission bits of a path.
unsigned ModeOf(std::string const& strPath)
{
    return static_cast<unsigned>(fs::status(strPath).permissions() & fs::perms::all);
}

// A pid no process has: a child that has ended and been reaped.
pid_t EndedPid()
{
    pid_t const pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// The temporary file an open writer uses for f.txt in the folder.
std::string OpenTemporaryName(std::string const& strFolder)
{
    for (auto const& entry : fs::directory_iterator(strFolder))
        if (entry.path().filename().string().starts_with("f.txt.tmp-"))
            return entry.path().filename().string();
    return {};
}

} // namespace

// A save is the user's alone whatever the umask and whatever mode an older save had, unless the user made it tighter;
// the folders the writer makes are the user's alone too.
TEST_F(CKtvAtomicFileWriterTest, ASaveIsTheUsersAloneOrTighterAsTheTargetWas)
{
    mode_t const previousMask = umask(022);
    struct SModeCase {
        char const* pszName;
        int nBefore; // -1: no file before the save
        unsigned nAfter;
    };
    SModeCase const cases[] = {{"a new file", -1, 0600}, {"an older open save", 0644, 0600},
                               {"the user's own", 0600, 0600}, {"tightened by the user", 0400, 0400}};
    std::string const strPath = m_folders.CacheFolder() + "f.txt";
    for (SModeCase const& c : cases) {
        fs::remove(strPath);
        if (c.nBefore >= 0) {
            CKtvScopedAppFolders::WriteFile(strPath, "old");
            fs::permissions(strPath, static_cast<fs::perms>(c.nBefore));
        }
        CKtvAtomicFileWriter writer(Str("cache:/f.txt"));
        ASSERT_TRUE(writer.Write("new", 3)) << c.pszName;
        ASSERT_TRUE(writer.Commit()) << c.pszName;
        EXPECT_EQ(ModeOf(strPath), c.nAfter) << c.pszName;
    }
    CKtvAtomicFileWriter nested(Str(m_folders.Root() + "/made/here/f.txt"));
    ASSERT_TRUE(nested.Write("n", 1));
    ASSERT_TRUE(nested.Commit());
    EXPECT_EQ(ModeOf(m_folders.Root() + "/made"), 0700u);
    EXPECT_EQ(ModeOf(m_folders.Root() + "/made/here"), 0700u);
    umask(previousMask);
}

// A writer killed mid-write leaves its temporary file: the next save of the same target removes it when its writer
// is gone, keeps those of writers still running and anything that is not such a file, and a name still taken by an
// earlier process that had this pid never fails the save.
TEST_F(CKtvAtomicFileWriterTest, LeftoversOfWritersThatAreGoneGoAndNeverFailASave)
{
    std::string const strFolder = m_folders.CacheFolder();
    CKtvScopedAppFolders::WriteFile(strFolder + "f.txt", "old");
    // The name the next writer of this process takes, already there from an earlier process with the same pid.
    std::string strTaken;
    {
        CKtvAtomicFileWriter probe(Str("cache:/f.txt"));
        std::string const strProbe = OpenTemporaryName(strFolder);
        ASSERT_FALSE(strProbe.empty());
        unsigned const nNext = std::stoul(strProbe.substr(strProbe.rfind('-') + 1)) + 1;
        strTaken = strProbe.substr(0, strProbe.rfind('-') + 1) + std::to_string(nNext);
    }
    std::string const strGone = "f.txt.tmp-" + std::to_string(EndedPid()) + "-7";
    std::string const strRunning = "f.txt.tmp-1-7"; // pid 1 always runs
    std::string const strOtherTarget = "g.txt.tmp-" + std::to_string(EndedPid()) + "-7";
    std::string const strNotOurs = "f.txt.tmp-" + std::to_string(EndedPid()) + "-x";
    for (std::string const& name : {strGone, strRunning, strOtherTarget, strNotOurs, strTaken})
        CKtvScopedAppFolders::WriteFile(strFolder + name, "left");
    std::string const strGoneFolder = "f.txt.tmp-" + std::to_string(EndedPid()) + "-8";
    fs::create_directory(strFolder + strGoneFolder);

    CKtvAtomicFileWriter writer(Str("cache:/f.txt"));
    ASSERT_TRUE(writer.IsOpen());
    ASSERT_TRUE(writer.Write("new", 3));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(strFolder + "f.txt"), "new");
    EXPECT_FALSE(fs::exists(strFolder + strGone));
    for (std::string const& kept : {strRunning, strOtherTarget, strNotOurs, strGoneFolder, strTaken})
        EXPECT_TRUE(fs::exists(strFolder + kept)) << kept;
}
