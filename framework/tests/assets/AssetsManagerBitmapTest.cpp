/*
 * Checks how the assets manager picks a loader for a bitmap file. The fixture writes small images
 * into a temporary folder and fills the manager with loaders that append to a shared log when they
 * decode. The log then tells whether the name or the content led to the decoding, and by which
 * loader. A loader that claims everything and decodes nothing shows that a failed attempt neither
 * ends the search nor disturbs the next loader.
 */
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CBitmap.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using libzarn::CAssetsManager;
using libzarn::CBitmap;
using libzarn::IBitmap;
using libzarn::IBitmapLoader;
using libzarn::TSize;

// A tiny image format: "TST1", one byte width, one byte height, then one byte per pixel. The loader claims the
// extension it was given and records which of its entry points decoded what.
class CTinyLoader : public IBitmapLoader {
public:
    // The log is held by reference and must outlive the loader. The fixture declares m_log before
    // m_manager, so the manager and its loaders go first.
    CTinyLoader(std::string extension, std::vector<std::string>& log) : m_strExtension(std::move(extension)), m_log(log)
    {
    }

    // Compares what follows the last dot, with case: "image.tst" gives "tst". A name without a dot
    // is not claimed.
    bool IsALoadableFileExtension(const TKtvString<char>& strPath) const override
    {
        const size_t dot = strPath.rfind('.');
        return dot != std::string::npos && strPath.substr(dot + 1) == m_strExtension;
    }
    bool IsALoadableFileFormat(const TKtvString<char>&) const override { return false; }
    // Moves the file position past the four signature bytes; LoadImage by name relies on this.
    bool IsALoadableFileFormat(CKtvFile* pFile) const override
    {
        char signature[4] = {};
        return pFile->Read(signature, 4) == 4 && std::string(signature, 4) == "TST1";
    }
    bool IsALoadableDataFormat(const CKtvBlob&) const override { return false; }
    IBitmap* LoadImage(const TKtvString<char>& strPath) const override
    {
        CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
        // The format check also advances the file, so Decode starts at the width byte.
        if (!file.OpenFile() || !IsALoadableFileFormat(&file))
            return nullptr;
        return Decode(file, "name " + m_strExtension);
    }
    IBitmap* LoadImage(CKtvFile* pFile) const override
    {
        // Content tests leave the file after the signature; a loader is handed the file rewound.
        char signature[4] = {};
        // Skips the signature without comparing it, as the content test has already done that.
        if (pFile->Read(signature, 4) != 4)
            return nullptr;
        return Decode(*pFile, "content " + m_strExtension);
    }
    IBitmap* LoadImage(const CKtvBlob&) const override { return nullptr; }

private:
    // Expects the file to stand just behind the signature. A header of 3 and 2 asks for 6 pixel
    // bytes; a shorter file gives null.
    IBitmap* Decode(CKtvFile& file, const std::string& how) const
    {
        unsigned char header[2] = {};
        if (file.Read(header, 2) != 2)
            return nullptr;
        std::vector<unsigned char> pixels(size_t(header[0]) * header[1]);
        if (file.Read(pixels.data(), unsigned(pixels.size())) != pixels.size())
            return nullptr;
        // Logged only after the pixels were read in full, so an entry means a decoded image and
        // not a mere attempt.
        m_log.push_back(how);
        return new CBitmap(libzarn::ECF_A8, TSize<int>(header[0], header[1]), pixels.data(), false, false);
    }

    std::string m_strExtension;
    std::vector<std::string>& m_log;
};

// A loader that claims every name and every content and decodes nothing, reading a little first.
class CGreedyFailingLoader : public IBitmapLoader {
public:
    bool IsALoadableFileExtension(const TKtvString<char>&) const override { return true; }
    bool IsALoadableFileFormat(const TKtvString<char>&) const override { return true; }
    bool IsALoadableFileFormat(CKtvFile* pFile) const override
    {
        // Leaves the position at byte 3, so the next reader sees the signature only if the manager
        // rewinds the file.
        char skip[3];
        pFile->Read(skip, 3);
        return true;
    }
    bool IsALoadableDataFormat(const CKtvBlob&) const override { return true; }
    IBitmap* LoadImage(const TKtvString<char>&) const override { return nullptr; }
    IBitmap* LoadImage(CKtvFile* pFile) const override
    {
        char skip[5];
        pFile->Read(skip, 5);
        return nullptr;
    }
    IBitmap* LoadImage(const CKtvBlob&) const override { return nullptr; }
};

class CAssetsManagerWithLoaders : public CAssetsManager {
public:
    // Puts loaders straight into the base's list, so a test decides which there are and in what
    // order.
    void AddLoader(std::unique_ptr<IBitmapLoader> upLoader) { m_vecBitmapLoaders.push_back(std::move(upLoader)); }
};

class AssetsManagerBitmapTest : public ::testing::Test {
protected:
    AssetsManagerBitmapTest()
    {
        std::string dir = (std::filesystem::temp_directory_path() / "ktv-bitmaps-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string. m_dir is set only
        // when the folder was made.
        if (mkdtemp(dir.data()))
            m_dir = dir;
    }
    ~AssetsManagerBitmapTest() override
    {
        // With an error code remove_all reports a file error instead of throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // Pixel i holds i + 1, so a 3 by 2 image holds 1 to 6. The stream closes as the function
    // returns, so the caller gets the path of a complete file.
    std::string WriteTiny(const std::string& name, unsigned char width, unsigned char height)
    {
        const std::string path = (m_dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out << "TST1" << width << height;
        for (int i = 0; i < width * height; ++i)
            out << char(i + 1);
        return path;
    }

    std::filesystem::path m_dir;
    std::vector<std::string> m_log;
    CAssetsManagerWithLoaders m_manager;
};

TEST_F(AssetsManagerBitmapTest, InitNeedsADriverAndRunsOnce)
{
    libzarn::test::CTestVideoDriver driver;
    EXPECT_FALSE(m_manager.Init(nullptr));
    EXPECT_TRUE(m_manager.Init(&driver));
    EXPECT_FALSE(m_manager.Init(&driver));
}

// The "xyz" loader is listed first and would accept the content too. The single log entry shows
// that the matching name was preferred.
TEST_F(AssetsManagerBitmapTest, LoaderClaimingTheNameDecodesFirst)
{
    m_manager.AddLoader(std::make_unique<CTinyLoader>("xyz", m_log));
    m_manager.AddLoader(std::make_unique<CTinyLoader>("tst", m_log));
    auto spBitmap = m_manager.LoadBitmapFromFile(WriteTiny("image.tst", 3, 2));
    ASSERT_TRUE(spBitmap);
    EXPECT_EQ(spBitmap->GetDimension(), TSize<int>(3, 2));
    // Index 5 is the last pixel of the 3 by 2 image and holds 5 + 1 = 6.
    EXPECT_EQ(static_cast<unsigned char*>(spBitmap->Lock())[5], 6);
    EXPECT_EQ(m_log, (std::vector<std::string>{"name tst"}));
}

// The greedy loader claims the name "misnamed.png" but decodes nothing, and "xyz" does not match
// "png". In the content round the greedy loader reads 3 bytes, then 5; "xyz" still finds "TST1",
// which needs a rewind between attempts.
TEST_F(AssetsManagerBitmapTest, ContentDecidesAfterNamesFailAndEachLoaderSeesTheFileFromItsStart)
{
    m_manager.AddLoader(std::make_unique<CGreedyFailingLoader>());
    m_manager.AddLoader(std::make_unique<CTinyLoader>("xyz", m_log));
    auto spBitmap = m_manager.LoadBitmapFromFile(WriteTiny("misnamed.png", 2, 2));
    ASSERT_TRUE(spBitmap);
    EXPECT_EQ(spBitmap->GetDimension(), TSize<int>(2, 2));
    EXPECT_EQ(m_log, (std::vector<std::string>{"content xyz"}));
}

TEST_F(AssetsManagerBitmapTest, NothingDecodedGivesAnEmptyResult)
{
    // Must come before AddLoader: with the "tst" loader present this file would decode.
    EXPECT_FALSE(m_manager.LoadBitmapFromFile(WriteTiny("image.tst", 1, 1))) << "no loaders";
    m_manager.AddLoader(std::make_unique<CTinyLoader>("tst", m_log));
    EXPECT_FALSE(m_manager.LoadBitmapFromFile(""));
    EXPECT_FALSE(m_manager.LoadBitmapFromFile((m_dir / "missing.png").string()));
    const std::string garbage = (m_dir / "garbage.bin").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load. Its first four bytes are "not ", so the signature test fails.
    std::ofstream(garbage, std::ios::binary) << "not an image";
    EXPECT_FALSE(m_manager.LoadBitmapFromFile(garbage));
    EXPECT_TRUE(m_log.empty());
}

} // namespace
