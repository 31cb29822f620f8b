// Replacing a file in one step: the writer's own contract, and the ".dat" save of a variant on a disk that fills up
// (a file size limit stands in for the full disk).

#include "shared/files/CKtvAtomicFileWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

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
