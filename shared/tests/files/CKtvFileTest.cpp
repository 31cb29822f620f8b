/*
 * Writes, appends, reads and hashes small files through CKtvFile and checks sizes, positions and
 * refusals along the way. The constructor opens the file, and the end of a block closes it before
 * the bytes are looked at again from outside. Names are either plain paths under the fixture's
 * root or scheme names such as "cache:app:/a/b.txt", whose words are tried from left to right.
 * CKtvFileAccessMode turns the mode number into the letters of the open mode.
 */
#include "shared/files/CKtvFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/files/CKtvFileAccessMode.h"
#include "shared/tests/support/CKtvScopedAppFolders.h"

namespace fs = std::filesystem;
using Str = TKtvString<char>;

namespace {

class CKtvFileTest : public testing::Test
{
protected:
    CKtvScopedAppFolders m_folders;
};

} // namespace

TEST(CKtvFileAccessModeTest, LettersInFixedOrder)
{
    // The table shows the mode as a sum of bits: 1 gives r, 2 w, 4 a, 8 + and 16 b, written in
    // that order. So 25 = 16 + 8 + 1 becomes "r+b", 31 sets all five, and 0 gives an empty text.
    struct {
        int mode;
        char const* text;
    } const cases[] = {{1, "r"}, {4, "a"}, {17, "rb"}, {18, "wb"}, {20, "ab"}, {9, "r+"}, {25, "r+b"}, {31, "rwa+b"}, {0, ""}};
    for (auto const& c : cases)
        EXPECT_EQ(CKtvFileAccessMode(c.mode).AsString(), c.text) << c.mode;
}

TEST_F(CKtvFileTest, WriteReadAppend)
{
    std::string const path = m_folders.Root() + "/f.bin";
    {
        CKtvFile file(path, 18);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.GetSize(), 0);
        EXPECT_EQ(file.Write("hello", 5), 5u);
        EXPECT_EQ(file.GetSize(), 5);
        EXPECT_EQ(file.GetPos(), 5);
    }
    {
        CKtvFile file(path, 20);
        ASSERT_TRUE(file.IsOpen());
        // Mode 20 keeps the 5 bytes already there and puts the 6 new ones behind them: 5 + 6 = 11.
        EXPECT_EQ(file.GetSize(), 5);
        EXPECT_EQ(file.Write(" world", 6), 6u);
        EXPECT_EQ(file.GetSize(), 11);
    }
    CKtvFile file(path, 17);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 11);
    // Zero-filled, so the 11 bytes read are followed by a zero and can be compared as a C string.
    char buf[32] = {};
    EXPECT_EQ(file.Read(buf, sizeof(buf)), 11u);
    EXPECT_STREQ(buf, "hello world");
    // With false the offset counts from the start, with true from the current position: 6, plus 3
    // bytes read is 9, minus 2 is 7. A target before the start is refused.
    EXPECT_TRUE(file.Seek(6, false));
    EXPECT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "wor");
    EXPECT_TRUE(file.Seek(-2, true));
    EXPECT_EQ(file.GetPos(), 7);
    EXPECT_FALSE(file.Seek(-100, false));
    // A read-only stream refuses writes.
    EXPECT_EQ(file.Write("x", 1), 0u);

    // Mode 18 truncates.
    EXPECT_TRUE(file.ChangeAccessMode(18));
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(CKtvFileTest, OpenFailures)
{
    CKtvFile missing(m_folders.Root() + "/none.bin", 17);
    EXPECT_FALSE(missing.IsOpen());
    char buf[4];
    EXPECT_EQ(missing.Read(buf, 4), 0u);
    EXPECT_EQ(missing.Write("x", 1), 0u);
    EXPECT_FALSE(missing.Seek(0, false));
    // Opening again fails as long as the file is missing, since mode 17 creates nothing.
    EXPECT_FALSE(missing.OpenFile());

    CKtvFile empty("", 18);
    EXPECT_FALSE(empty.IsOpen());

    // A folder that cannot be created leaves the file closed.
    CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/cache/" + m_folders.AppName(), "blocker");
    // The plain file written above sits where the cache folder belongs, so "sub" cannot be made in
    // it.
    CKtvFile blocked(Str("cache:/sub/f.txt"), 18);
    EXPECT_FALSE(blocked.IsOpen());
}

TEST_F(CKtvFileTest, SchemesCreateFoldersAndFallThrough)
{
    // Neither folder holds it: written under the cache, with the folder created.
    {
        CKtvFile file(Str("cache:app:/a/b.txt"), 18);
        ASSERT_TRUE(file.IsOpen());
        file.Write("c", 1);
    }
    EXPECT_EQ(CKtvScopedAppFolders::ReadFile(m_folders.CacheFolder() + "a/b.txt"), "c");

    // Reading finds the application's copy and creates no folder on the way.
    CKtvScopedAppFolders::WriteFile(m_folders.AppFolder() + "assets/x.json", "{}");
    CKtvFile app(Str("cache:app:/assets/x.json"), 17);
    ASSERT_TRUE(app.IsOpen());
    EXPECT_EQ(app.GetSize(), 2);
    EXPECT_FALSE(fs::exists(m_folders.CacheFolder() + "assets"));
    CKtvFile absent(Str("cache:doc:/new/folder/x.txt"), 17 | 8); // "r+" does not create the file either
    EXPECT_FALSE(absent.IsOpen());
    EXPECT_FALSE(fs::exists(m_folders.CacheFolder() + "new"));
    EXPECT_FALSE(fs::exists(m_folders.DocFolder() + "new"));

    CKtvFile none(Str("doc:app:/nothing.txt"), 17);
    EXPECT_FALSE(none.IsOpen());
    CKtvFile unknown(Str("zzz:/x.txt"), 18);
    EXPECT_FALSE(unknown.IsOpen());
}

TEST_F(CKtvFileTest, Md5)
{
    Str digest("unchanged");
    EXPECT_FALSE(CKtvFile::GetFileMD5(m_folders.Root() + "/missing", digest));
    EXPECT_EQ(digest, "unchanged");

    CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/empty", "");
    ASSERT_TRUE(CKtvFile::GetFileMD5(m_folders.Root() + "/empty", digest));
    EXPECT_EQ(digest, "d41d8cd98f00b204e9800998ecf8427e");

    CKtvScopedAppFolders::WriteFile(m_folders.DocFolder() + "fox", "The quick brown fox jumps over the lazy dog");
    ASSERT_TRUE(CKtvFile::GetFileMD5(Str("doc:/fox"), digest));
    EXPECT_EQ(digest, "9e107d9d372bb6826bd81d3542a419d6");

    // More than one 4096-byte piece.
    CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/big", std::string(10000, 'a'));
    // 10000 bytes are 4096 + 4096 + 1808, so the last piece is a partial one; hashing a full piece
    // there would change the digest.
    ASSERT_TRUE(CKtvFile::GetFileMD5(m_folders.Root() + "/big", digest));
    EXPECT_EQ(digest, "0d0c9c4db6953fee9e03f528cafd7d3e");
}
