/*
 * Maps files through CKtvMemoryMappedFile, or hands it the bytes of a CKtvBlob, and checks what
 * the object then holds. It holds one thing at a time: a mapping or a blob has to be released with
 * CloseFile before other bytes can come in. A failed open leaves the object closed and without a
 * name.
 */
#include "shared/files/CKtvMemoryMappedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "shared/files/CKtvBlob.h"
#include "shared/tests/support/CKtvScopedAppFolders.h"

namespace fs = std::filesystem;
using Str = TKtvString<char>;

namespace {

class CKtvMemoryMappedFileTest : public testing::Test
{
protected:
    CKtvScopedAppFolders m_folders;
    std::shared_ptr<CKtvMemoryMappedFile> m_spFile = std::make_shared<CKtvMemoryMappedFile>();

    // Copies by length rather than up to a zero, so bytes such as "ab\0cd" compare in full. Meant
    // for an object that holds bytes, as the buffer is null after CloseFile.
    std::string Bytes() const
    {
        return std::string(reinterpret_cast<char const*>(m_spFile->GetMemoryBuffer()), m_spFile->GetSize());
    }
};

} // namespace

TEST_F(CKtvMemoryMappedFileTest, MapsPlainPath)
{
    std::string const path = CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/m.bin", std::string("ab\0cd", 5));
    ASSERT_TRUE(m_spFile->OpenFile(path));
    EXPECT_TRUE(m_spFile->IsOpen());
    EXPECT_EQ(Bytes(), std::string("ab\0cd", 5));
    EXPECT_EQ(m_spFile->GetFullFileName(), fs::canonical(path).string());

    // The same name again keeps the mapping; another name is refused while open.
    unsigned char const* p = m_spFile->GetMemoryBuffer();
    EXPECT_TRUE(m_spFile->OpenFile(path));
    EXPECT_EQ(m_spFile->GetMemoryBuffer(), p);
    EXPECT_FALSE(m_spFile->OpenFile(path + "x"));

    EXPECT_TRUE(m_spFile->CloseFile());
    EXPECT_FALSE(m_spFile->IsOpen());
    EXPECT_EQ(m_spFile->GetMemoryBuffer(), nullptr);
    EXPECT_EQ(m_spFile->GetSize(), 0u);
    EXPECT_EQ(m_spFile->GetFullFileName(), "");
    // It can be opened again.
    EXPECT_TRUE(m_spFile->OpenFile(path));
}

TEST_F(CKtvMemoryMappedFileTest, Failures)
{
    EXPECT_FALSE(m_spFile->OpenFile(""));
    EXPECT_FALSE(m_spFile->OpenFile(m_folders.Root() + "/missing"));
    std::string const empty = CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/empty", "");
    // A file without bytes is refused, and so is a blob without bytes further down, so an open
    // object has at least one byte.
    EXPECT_FALSE(m_spFile->OpenFile(empty));
    EXPECT_FALSE(m_spFile->IsOpen());
    EXPECT_FALSE(m_spFile->OpenFile(m_folders.Root()));
    EXPECT_FALSE(m_spFile->IsOpen());
    EXPECT_FALSE(m_spFile->OpenFile(Str("doc:app:/missing")));
    EXPECT_FALSE(m_spFile->IsOpen());
    EXPECT_EQ(m_spFile->GetFullFileName(), "");
}

TEST_F(CKtvMemoryMappedFileTest, SchemesPreferCacheAndCreateNothing)
{
    CKtvScopedAppFolders::WriteFile(m_folders.AppFolder() + "assets/m.bin", "app");
    ASSERT_TRUE(m_spFile->OpenFile(Str("cache:app:/assets/m.bin")));
    EXPECT_EQ(Bytes(), "app");
    EXPECT_FALSE(fs::exists(m_folders.CacheFolder() + "assets")); // a read creates no folder
    EXPECT_EQ(fs::canonical(std::string(m_spFile->GetFullFileName())), fs::canonical(m_folders.AppFolder() + "assets/m.bin"));
    // Without this close the next call would name the file already open and keep the old mapping,
    // and Bytes() would still give "app".
    m_spFile->CloseFile();

    CKtvScopedAppFolders::WriteFile(m_folders.CacheFolder() + "assets/m.bin", "cached");
    ASSERT_TRUE(m_spFile->OpenFile(Str("cache:app:/assets/m.bin")));
    EXPECT_EQ(Bytes(), "cached");
}

TEST_F(CKtvMemoryMappedFileTest, TakesOverBlob)
{
    CKtvBlob blob;
    blob.m_vecData.assign(10, 7);
    ASSERT_TRUE(m_spFile->CreateFromMemoryBuffer(blob));
    EXPECT_EQ(m_spFile->GetSize(), 10u);
    // On success the bytes are taken out of the blob. The refused second blob keeps its 3 bytes
    // and can be handed over again after CloseFile.
    EXPECT_TRUE(blob.m_vecData.empty());
    EXPECT_EQ(Bytes(), std::string(10, '\7'));

    CKtvBlob second;
    second.m_vecData.assign(3, 1);
    EXPECT_FALSE(m_spFile->CreateFromMemoryBuffer(second));
    EXPECT_EQ(second.m_vecData.size(), 3u);
    // While bytes are held, mapping a file is refused.
    std::string const path = CKtvScopedAppFolders::WriteFile(m_folders.Root() + "/m.bin", "x");
    EXPECT_FALSE(m_spFile->OpenFile(path));

    EXPECT_TRUE(m_spFile->CloseFile());
    CKtvBlob empty;
    EXPECT_FALSE(m_spFile->CreateFromMemoryBuffer(empty));
    EXPECT_TRUE(m_spFile->CreateFromMemoryBuffer(second));
}
