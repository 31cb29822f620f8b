/*
 * Checks how scheme names such as "cache:app:/x" are turned into real folders, and how the file
 * functions act on them. CKtvPathResolver supplies the application, cache, document and temp
 * folders, computed from the application name and environment variables; the functions then take
 * the words of a name from left to right. A test places a file in one of the fixture's folders and
 * asks which one a function finds. The functions differ in when they go on to the next word, and
 * the expectations record those differences.
 */
#include "shared/files/KtvPathFunctions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "shared/files/CKtvPathResolver.h"
#include "shared/tests/support/CKtvScopedAppFolders.h"

namespace fs = std::filesystem;
using Str = TKtvString<char>;

namespace {

class KtvPathFunctionsTest : public testing::Test
{
protected:
    CKtvScopedAppFolders m_folders;
    // One instance serves the whole process, so a name set by a test acts on everything that asks
    // the resolver, not just on this fixture.
    CKtvPathResolver& m_resolver = CKtvPathResolver::Instance();

    // Resolves symbolic links, so a comparison holds even if the root is reached through one. The
    // path must exist, or fs::canonical throws.
    static std::string Canonical(std::string const& p) { return fs::canonical(p).string(); }
};

std::vector<std::string> Sorted(std::vector<Str> const& vec)
{
    // A folder is read in no promised order, so lists are sorted before they are compared.
    std::vector<std::string> out(vec.begin(), vec.end());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(KtvPathFunctionsTest, ResolverFoldersFollowTheEnvironment)
{
    EXPECT_EQ(m_resolver.GetAppName(), m_folders.AppName());
    // The application folder comes back with its links resolved, hence Canonical here; that drops
    // the closing slash, which is added back.
    EXPECT_EQ(m_resolver.GetAppFolder(), Canonical(m_folders.AppFolder()) + "/");
    EXPECT_EQ(m_resolver.GetCacheFolder(), m_folders.CacheFolder());
    EXPECT_EQ(m_resolver.GetDocFolder(), m_folders.DocFolder());
    EXPECT_EQ(m_resolver.GetTempFolder(), m_folders.TempFolder());
    EXPECT_EQ(CKtvPathResolver::GetPathDelimiter(), '/');
}

TEST_F(KtvPathFunctionsTest, SetAppNameKeepsOrRecomputesFolders)
{
    Str const name = m_folders.AppName();
    std::string const cache = m_resolver.GetCacheFolder();
    ::setenv("XDG_CACHE_HOME", (m_folders.Root() + "/other").c_str(), 1);
    // The environment counts when the name really changes. Setting the same name, or an empty one,
    // keeps the cache folder although XDG_CACHE_HOME is already different; name + "2" then gives a
    // folder under Root()/other/.
    m_resolver.SetAppName(name);
    EXPECT_EQ(m_resolver.GetCacheFolder(), cache);
    m_resolver.SetAppName("");
    EXPECT_EQ(m_resolver.GetAppName(), "");
    EXPECT_EQ(m_resolver.GetCacheFolder(), cache);
    m_resolver.SetAppName(name + "2");
    EXPECT_EQ(m_resolver.GetCacheFolder(), m_folders.Root() + "/other/" + name + "2/");
    EXPECT_EQ(m_resolver.GetDocFolder(), m_folders.Root() + "/data/" + name + "2/");
}

// A log writer resolves its folder on its own thread while the application object sets the name it already has.
TEST_F(KtvPathFunctionsTest, SameNameAgainWhileAnotherThreadReads)
{
    Str const name = m_folders.AppName();
    std::string const doc = m_resolver.GetDocFolder();
    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    // The reader uses locals by reference, so it must be joined before the test returns. One
    // differing answer in the whole loop is enough to fail: setting the name the resolver already
    // has must not touch the folders, not even for a moment.
    std::thread reader([&] {
        while (!stop.load())
            if (std::string(m_resolver.GetDocFolder()) != doc)
                ++mismatches;
    });
    for (int i = 0; i < 2000; ++i)
        m_resolver.SetAppName(name);
    stop = true;
    reader.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(m_resolver.GetDocFolder(), doc);
}

TEST_F(KtvPathFunctionsTest, DefaultsWithoutXdgVariables)
{
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::unsetenv("TMPDIR");
    // The new name makes the resolver look at the environment again. Without XDG_CACHE_HOME the
    // cache goes to .cache under the home folder, a relative XDG_DATA_HOME counts as unset, and
    // without TMPDIR the temp folder lies in /tmp.
    m_resolver.SetAppName("Defaults");
    EXPECT_EQ(m_resolver.GetCacheFolder(), m_folders.Root() + "/home/.cache/Defaults/");
    EXPECT_EQ(m_resolver.GetDocFolder(), m_folders.Root() + "/home/.local/share/Defaults/");
    EXPECT_EQ(m_resolver.GetTempFolder(), "/tmp/Defaults/");
}

TEST_F(KtvPathFunctionsTest, FileExistsTriesCacheThenNext)
{
    CKtvScopedAppFolders::WriteFile(m_folders.AppFolder() + "assets/a.png", "app");
    EXPECT_TRUE(KtvFileExists(Str("cache:app:/assets/a.png")));
    EXPECT_FALSE(KtvFileExists(Str("cache:/assets/a.png")));

    CKtvScopedAppFolders::WriteFile(m_folders.CacheFolder() + "assets/b.png", "cache");
    EXPECT_TRUE(KtvFileExists(Str("cache:app:/assets/b.png")));

    CKtvScopedAppFolders::WriteFile(m_folders.AppFolder() + "x", "");
    // After doc the search does not go on to app, unlike after cache or an unknown word, so the
    // file in the application folder is not found.
    EXPECT_FALSE(KtvFileExists(Str("doc:app:/x")));
    EXPECT_TRUE(KtvFileExists(Str("zzz:app:/x")));
    // The application folder is the working folder here, so a bare name finds the same file.
    EXPECT_TRUE(KtvFileExists(Str("x")));

    CKtvScopedAppFolders::WriteFile(m_folders.TempFolder() + "x", "");
    // The file is there, but temp is not searched for files; KtvFolderExists does know the word.
    EXPECT_FALSE(KtvFileExists(Str("temp:/x")));
    EXPECT_TRUE(KtvFolderExists(Str("temp:/")));
    EXPECT_FALSE(KtvFileExists(Str("")));
}

TEST_F(KtvPathFunctionsTest, PlainAndDriveLetterPaths)
{
    std::string const file = CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/plain.txt", "x");
    EXPECT_TRUE(KtvFileExists(file.c_str()));
    EXPECT_FALSE(KtvFolderExists(file.c_str()));
    EXPECT_TRUE(KtvFolderExists(m_folders.Root().c_str()));
    EXPECT_TRUE(KtvFileExists(Str(file)));

    // Two tokens with a one-character first token is tried as a plain path first.
    CKtvScopedAppFolders::WriteFile(m_folders.AppFolder() + "c:/d.txt", "x");
    // This finds a file in a folder that is itself called "c:", below the working folder.
    EXPECT_TRUE(KtvFileExists(Str("c:/d.txt")));
}

TEST_F(KtvPathFunctionsTest, CreateDirectory)
{
    EXPECT_TRUE(KtvCreateDirectory("a/b/c/"));
    EXPECT_TRUE(KtvFolderExists("a/b/c"));
    // False also means that the folder was there already, so a caller who just needs it to exist
    // has to ask KtvFolderExists.
    EXPECT_FALSE(KtvCreateDirectory("a/b/c"));
    // Repeated slashes count as one, and missing parents are made on the way.
    std::string const abs = m_folders.Root() + "//deep///er";
    EXPECT_TRUE(KtvCreateDirectory(abs.c_str()));
    EXPECT_TRUE(KtvFolderExists((m_folders.Root() + "/deep/er").c_str()));
    struct stat st;
    ASSERT_EQ(::stat((m_folders.Root() + "/deep").c_str(), &st), 0);

    std::string const file = CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/file", "x");
    EXPECT_FALSE(KtvCreateDirectory((file + "/sub").c_str()));
    EXPECT_FALSE(KtvCreateDirectory(file.c_str()));
    EXPECT_FALSE(KtvCreateDirectory(""));
}

TEST_F(KtvPathFunctionsTest, SchemeCreateAndDelete)
{
    // Creation goes on past a failure under any scheme; here the cache is blocked by a file.
    CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/cache/" + m_folders.AppName(), "blocker");
    EXPECT_TRUE(KtvCreateDirectory(Str("cache:doc:/made/here")));
    EXPECT_TRUE(fs::is_directory(m_folders.DocFolder() + "made/here"));
    EXPECT_TRUE(KtvFolderExists(Str("cache:doc:/made")));
    EXPECT_FALSE(KtvFolderExists(Str("doc:cache:/nothing")));

    EXPECT_TRUE(KtvCreateDirectory(Str("temp:/t")));
    EXPECT_TRUE(fs::is_directory(m_folders.TempFolder() + "t"));

    CKtvScopedAppFolders::WriteFile(m_folders.AppFolder() + "del.txt", "x");
    // The cache is still blocked, so deletion goes on to the application folder; the second call
    // finds nothing left.
    EXPECT_TRUE(KtvDeleteFile(Str("cache:app:/del.txt")));
    EXPECT_FALSE(fs::exists(m_folders.AppFolder() + "del.txt"));
    EXPECT_FALSE(KtvDeleteFile(Str("cache:app:/del.txt")));
    EXPECT_TRUE(KtvDeleteFile(Str("temp:/t")));
    // An empty folder can be deleted, as "t" was above, but "made" still holds "here" and is
    // refused: nothing is removed recursively.
    EXPECT_FALSE(KtvDeleteFile(Str("doc:/made")));
}

TEST_F(KtvPathFunctionsTest, RealPath)
{
    // With no known word the path is taken as it stands, from the root of the file system.
    EXPECT_EQ(KtvGetRealPath(Str("zzz:/usr")), Canonical("/usr"));
    EXPECT_EQ(KtvGetRealPath(Str("app:/missing")), "");
    EXPECT_EQ(KtvGetRealPath(Str("")), "");
    std::string const inApp = CKtvScopedAppFolders::WriteFile(m_folders.AppFolder() + "sub/r.txt", "x");
    EXPECT_EQ(KtvGetRealPath(Str("cache:app:/sub/r.txt")), Canonical(inApp));
    EXPECT_EQ(KtvGetRealPath(Str("sub/../sub/r.txt")), Canonical(inApp));
    std::string const inCache = CKtvScopedAppFolders::WriteFile(m_folders.CacheFolder() + "sub/r.txt", "y");
    // The same name gave the application's copy above; the cache copy written since then wins.
    EXPECT_EQ(KtvGetRealPath(Str("cache:app:/sub/r.txt")), Canonical(inCache));
    // A word naming no folder keeps the previous word's folder.
    EXPECT_EQ(KtvGetRealPath(Str("doc:cache:zzz:/sub/r.txt")), Canonical(inCache));
}

TEST_F(KtvPathFunctionsTest, Listing)
{
    std::string const base = m_folders.AppFolder() + "list/";
    CKtvScopedAppFolders::WriteFile(base + "f1.txt", "x");
    CKtvScopedAppFolders::WriteFile(base + ".hidden", "x");
    CKtvScopedAppFolders::WriteFile(base + "d1/inner", "x");
    fs::create_directories(base + ".git");

    // Names are appended to the vector, so "pre" survives the call. Folders with a leading dot are
    // left out of this list, whereas the list of files below does contain ".hidden".
    std::vector<Str> dirs{Str("pre")};
    ASSERT_TRUE(KtvGetDirectoriesList(Str("cache:app:/list"), dirs));
    EXPECT_EQ(Sorted(dirs), (std::vector<std::string>{"d1", "pre"}));
    std::vector<Str> files;
    ASSERT_TRUE(KtvGetFilesList(Str("app:/list/"), files));
    EXPECT_EQ(Sorted(files), (std::vector<std::string>{".hidden", "f1.txt"}));

    EXPECT_FALSE(KtvGetFilesList(Str("app:/nolist"), files));
    EXPECT_FALSE(KtvGetFilesList(Str("app:/list/f1.txt"), files));
}

TEST_F(KtvPathFunctionsTest, CopyKeepsDataModeAndTimes)
{
    std::string const src = CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/src.bin", std::string("a\0b", 3));
    ::chmod(src.c_str(), 0640);
    // A time far from now, so that a copy which merely got the time of its creation would not
    // match.
    fs::last_write_time(src, fs::file_time_type(std::chrono::seconds(1'000'000'000)));

    std::string const dst = m_folders.Root() + "/dst.bin";
    ASSERT_TRUE(KtvCopyFile(src.c_str(), dst.c_str(), false));
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(dst), std::string("a\0b", 3));
    EXPECT_EQ(fs::status(dst).permissions(), fs::status(src).permissions());
    EXPECT_EQ(fs::last_write_time(dst), fs::last_write_time(src));

    // Into a folder, and over an existing file.
    fs::create_directories(m_folders.Root() + "/into");
    ASSERT_TRUE(KtvCopyFile(src.c_str(), (m_folders.Root() + "/into").c_str(), true));
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(m_folders.Root() + "/into/src.bin"), std::string("a\0b", 3));
    // 18 bytes are replaced by 3, so the comparison fails if the old end is not cut off.
    CKtvScopedAppFolders::WriteFile(dst, "longer old content");
    ASSERT_TRUE(KtvCopyFile(src.c_str(), dst.c_str(), false));
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(dst), std::string("a\0b", 3));

    EXPECT_FALSE(KtvCopyFile((m_folders.Root() + "/missing").c_str(), dst.c_str(), false));
    // Refused, since opening the target for writing would empty the source before it is read; the
    // next check shows that the source is intact.
    EXPECT_FALSE(KtvCopyFile(src.c_str(), src.c_str(), false));
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(src), std::string("a\0b", 3));
}

TEST_F(KtvPathFunctionsTest, WorkingFolder)
{
    Str cwd("old");
    ASSERT_TRUE(KtvGetCurrenWorkingFolder(cwd));
    // No closing slash here, unlike GetAppFolder.
    EXPECT_EQ(cwd, Canonical(m_folders.AppFolder()));
}

TEST(KtvPathStringTest, ExtractAndTrailingDelimiter)
{
    // The last slash and the last dot decide. Without a slash KtvExtractPath returns the whole
    // input, and without a dot both extension functions do, so "README" stays "README". "/root"
    // has its slash at the start, so its path is empty and its file is "root".
    struct {
        char const* in;
        char const* path;
        char const* file;
        char const* ext;
        char const* noext;
    } const cases[] = {
        {"archive.tar.gz", "archive.tar.gz", "archive.tar.gz", "gz", "archive.tar"},
        {"README", "README", "README", "README", "README"},
        {"a/b/c.txt", "a/b", "c.txt", "txt", "a/b/c"},
        {"/root", "", "root", "/root", "/root"},
        {"dir/", "dir", "", "dir/", "dir/"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(KtvExtractPath(c.in), c.path) << c.in;
        EXPECT_EQ(KtvExtractFilename(c.in), c.file) << c.in;
        EXPECT_EQ(KtvExtractExtention(c.in), c.ext) << c.in;
        EXPECT_EQ(KtvRemoveExtention(c.in), c.noext) << c.in;
    }
    Str s("a");
    AddTrailngPathDelimiter(s);
    EXPECT_EQ(s, "a/");
    AddTrailngPathDelimiter(s);
    EXPECT_EQ(s, "a/");
    // An empty text stays empty; a slash would turn it into the root folder.
    Str empty;
    AddTrailngPathDelimiter(empty);
    EXPECT_EQ(empty, "");
    EXPECT_STREQ(KTV_TOKEN_DELIMITER, ":");
}
