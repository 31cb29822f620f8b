/*
 * Checks which of the four image loaders claims a file by its name, by its content on disk or by
 * bytes in memory, and that the asset manager finds a working decoder from those claims. Claims
 * are written as four characters in the order JPEG, PNG, BMP, DDS, with a dot for a loader that
 * declines. The content tests are loose and several loaders may claim the same bytes, so the
 * manager depends on a wrong decoder returning null, after which another one gets its turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/assets/CAssetsManager.h"
#include "framework/assets/loaders/CBitmapLoaderBMP.h"
#include "framework/assets/loaders/CBitmapLoaderDDS.h"
#include "framework/assets/loaders/CBitmapLoaderJPG.h"
#include "framework/assets/loaders/CBitmapLoaderPNG.h"
#include "framework/tests/assets/support/CImageFixtures.h"
#include "framework/tests/assets/support/CTempFolder.h"
#include "framework/tests/render/support/CTestVideoDriver.h"

namespace {

using namespace libzarn;
using namespace libzarn::test;

class BitmapLoaderChoiceTest : public ::testing::Test {
protected:
    // The order has to match the letters "JPBD" and the images array further down, since the tests
    // use the same index for all of them.
    std::unique_ptr<IBitmapLoader> m_loaders[4] = {CreateBitmapLoaderJPG(), CreateBitmapLoaderPNG(),
                                                   CreateBitmapLoaderBMP(), CreateBitmapLoaderDDS()};
    CTempFolder m_folder;
};

TEST_F(BitmapLoaderChoiceTest, ExtensionsAreMatchedExactlyAfterTheLastDot)
{
    // Which of JPEG, PNG, BMP, DDS claims each name.
    struct SCase {
        // Matching is case sensitive and takes all the text after the last dot. For "dir.png/file"
        // that text is "png/file", which no loader knows, and a name without a dot has no
        // extension even if it reads "png".
        const char* path;
        const char* claimed;
    } const cases[] = {
        {"photo.jpg", "J..."},  {"photo.jpeg", "J..."}, {"a.b.jpeg", "J..."},   {"photo.JPG", "...."},
        {"image.Png", "...."},  {"image.png", ".P.."},  {"png", "...."},        {"icon.bmp", "..B."},
        {"tex.dds", "...D"},    {"dir.png/file", "...."}, {"image.png.gz", "...."}, {"image.", "...."},
        {"", "...."},
    };
    for (const SCase& c : cases) {
        std::string claimed;
        for (int i = 0; i < 4; ++i)
            claimed += m_loaders[i]->IsALoadableFileExtension(c.path) ? "JPBD"[i] : '.';
        EXPECT_EQ(claimed, c.claimed) << c.path;
    }
}

TEST_F(BitmapLoaderChoiceTest, ContentTestsOfFilesAndBytes)
{
    // In a JFIF file the marker text stands at byte 6, after the start marker, the segment marker
    // and the segment length. The other bytes are zero here, so the claim can rest on that text
    // alone.
    Bytes jfifAtSix(16, 0);
    std::copy_n("JFIF", 4, jfifAtSix.begin() + 6);
    Bytes exifOddStart = jfifAtSix;
    // A changed first byte shows that the start of the data does not count when the text at 6
    // matches.
    exifOddStart[0] = 'X';
    std::copy_n("Exif", 4, exifOddStart.begin() + 6);
    Bytes otherAtSix = jfifAtSix;
    std::copy_n("ABCD", 4, otherAtSix.begin() + 6);
    Bytes shortDds = CImageFixtures::MakeDds(4, 4, "DXT1", {});
    // Eight bytes keep the start of the file but not a whole header: enough for the file test, too
    // little for the one in memory.
    shortDds.resize(8);
    // The two tests of one loader can differ. In memory the JPEG loader claims each sample of 8
    // bytes or more, even with "ABCD" at 6, whereas on disk it wants the marker text. The BMP
    // loader is content with "BM" alone in a file but asks for more than two bytes in memory.
    struct SCase {
        const char* name;
        Bytes bytes;
        const char* files; // which loaders claim the file by content
        const char* data;  // which claim the bytes in memory
    } const cases[] = {
        {"png", CImageFixtures::MakePng({}), ".P..", "JP.."},
        {"jpeg", CImageFixtures::MakeJpeg(8, 8, 3), "J...", "J..."},
        {"jfif at 6", jfifAtSix, "J...", "J..."},
        {"exif after any start", exifOddStart, "J...", "J..."},
        {"other text at 6", otherAtSix, "....", "J..."},
        {"bmp", CImageFixtures::MakeBmp(1, 1, 24, 0, Bytes(4, 0)), "..B.", "J.B."},
        {"dds", CImageFixtures::MakeDds(4, 4, "DXT1", Bytes(8, 0)), "...D", "J..D"},
        {"dds of 8 bytes", shortDds, "...D", "J..."},
        {"three bytes BM", Bytes{'B', 'M', 0}, "..B.", "..B."},
        {"two bytes BM", Bytes{'B', 'M'}, "..B.", "...."},
    };
    for (const SCase& c : cases) {
        // One file is overwritten for each case, and its extension belongs to no loader, so the
        // name gives nothing away.
        const std::string path = CImageFixtures::WriteFile(m_folder.Path("content.bin"), c.bytes);
        std::string files;
        std::string data;
        for (int i = 0; i < 4; ++i) {
            files += m_loaders[i]->IsALoadableFileFormat(path) ? "JPBD"[i] : '.';
            data += m_loaders[i]->IsALoadableDataFormat(CImageFixtures::BlobOf(c.bytes)) ? "JPBD"[i] : '.';
        }
        EXPECT_EQ(files, c.files) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
    // A file that is missing or null must give a plain refusal from each loader.
    for (const std::unique_ptr<IBitmapLoader>& upLoader : m_loaders) {
        EXPECT_FALSE(upLoader->IsALoadableFileFormat(m_folder.Path("missing.png")));
        EXPECT_EQ(upLoader->LoadImage(m_folder.Path("missing.png")), nullptr);
        // The cast selects the overload that takes an open file.
        EXPECT_EQ(upLoader->LoadImage(static_cast<CKtvFile*>(nullptr)), nullptr);
    }
}

TEST_F(BitmapLoaderChoiceTest, PathAndOpenFileFormsDecodeAsTheBytesDo)
{
    SPngDescription desc;
    // Colour type 6 is true colour with alpha in PNG.
    desc.colorType = 6;
    // Same order as m_loaders: images[i] is decoded by m_loaders[i].
    const Bytes images[] = {CImageFixtures::MakeJpeg(9, 5, 3), CImageFixtures::MakePng(desc),
                            CImageFixtures::MakeBmp(2, 1, 24, 0, {1, 2, 3, 4, 5, 6, 0, 0}),
                            CImageFixtures::MakeDds(1, 1, nullptr, {9, 8, 7, 6})};
    for (int i = 0; i < 4; ++i) {
        const std::string path = CImageFixtures::WriteFile(m_folder.Path("image" + std::to_string(i)), images[i]);
        std::unique_ptr<IBitmap> upFromPath(m_loaders[i]->LoadImage(path));
        ASSERT_TRUE(upFromPath) << i;
        // The open-file form reads from the file's position on.
        CKtvFile file(path, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
        ASSERT_TRUE(file.OpenFile());
        EXPECT_TRUE(m_loaders[i]->IsALoadableFileFormat(&file)) << i;
        // The content test reads from the file, so the position is set back to the start before
        // decoding.
        ASSERT_TRUE(file.Seek(0, false));
        std::unique_ptr<IBitmap> upFromFile(m_loaders[i]->LoadImage(&file));
        ASSERT_TRUE(upFromFile) << i;
        // Starting one byte late must fail. If a loader rewound the file by itself, it would
        // decode the image here.
        ASSERT_TRUE(file.Seek(1, false));
        EXPECT_FALSE(std::unique_ptr<IBitmap>(m_loaders[i]->LoadImage(&file))) << i << " from its second byte";
        const uint8_t* a = static_cast<const uint8_t*>(upFromPath->Lock());
        const uint8_t* b = static_cast<const uint8_t*>(upFromFile->Lock());
        // Comparing whole vectors also catches a difference in length.
        EXPECT_EQ(Bytes(a, a + upFromPath->GetImageDataSizeInBytes()),
                  Bytes(b, b + upFromFile->GetImageDataSizeInBytes())) << i;
        // DDS, at index 3, is left out because it has no decoding from memory.
        if (i < 3) {
            std::unique_ptr<IBitmap> upFromBytes(m_loaders[i]->LoadImage(CImageFixtures::BlobOf(images[i])));
            ASSERT_TRUE(upFromBytes) << i;
            const uint8_t* c = static_cast<const uint8_t*>(upFromBytes->Lock());
            EXPECT_EQ(Bytes(a, a + upFromPath->GetImageDataSizeInBytes()),
                      Bytes(c, c + upFromBytes->GetImageDataSizeInBytes())) << i;
        }
    }
}

// Makes the manager's loader list public so that the test can check its order.
class CManager : public CAssetsManager {
public:
    using CAssetsManager::m_vecBitmapLoaders;
};

TEST_F(BitmapLoaderChoiceTest, ManagerFallsBackToContentAndTriesBytesInOrder)
{
    // The driver is declared before the manager, which is given its address, and is therefore
    // destroyed after it.
    test::CTestVideoDriver driver;
    CManager manager;
    ASSERT_TRUE(manager.Init(&driver));
    // The order is part of the behaviour: bytes in memory have no name to go by, so the loaders
    // are asked in list order.
    ASSERT_EQ(manager.m_vecBitmapLoaders.size(), 4u);
    EXPECT_TRUE(manager.m_vecBitmapLoaders[0]->IsALoadableFileExtension("x.jpeg")) << "JPEG first";
    EXPECT_TRUE(manager.m_vecBitmapLoaders[3]->IsALoadableFileExtension("x.dds")) << "DDS last";

    SPngDescription desc;
    desc.colorType = 6;
    const Bytes png = CImageFixtures::MakePng(desc);
    // A PNG named as a JPEG: the JPEG loader claims the name and fails, the PNG loader decodes it by content.
    auto spFromFile = manager.LoadBitmapFromFile(CImageFixtures::WriteFile(m_folder.Path("misnamed.jpg"), png));
    ASSERT_TRUE(spFromFile);
    // This format shows that the PNG decoder produced the bitmap, with its alpha channel kept.
    EXPECT_EQ(spFromFile->GetColorFormat(), ECF_A8R8G8B8);
    // PNG bytes in memory: the JPEG decoder is asked first and fails cleanly.
    auto spFromMemory = manager.LoadBitmapFromBinaryData(CImageFixtures::BlobOf(png));
    ASSERT_TRUE(spFromMemory);
    EXPECT_EQ(spFromMemory->GetDimension(), TSize<int>(desc.width, desc.height));
    // BMP bytes in memory are claimed by the JPEG loader as well, so this too needs its failure to
    // be passed over.
    const Bytes bmp = CImageFixtures::MakeBmp(1, 1, 24, 0, Bytes{1, 2, 3, 0});
    auto spBmp = manager.LoadBitmapFromBinaryData(CImageFixtures::BlobOf(bmp));
    ASSERT_TRUE(spBmp);
    EXPECT_EQ(spBmp->GetColorFormat(), ECF_R8G8B8);
    // DDS decodes from files only.
    const Bytes dds = CImageFixtures::MakeDds(4, 4, nullptr, Bytes(64, 0x7F));
    // The DDS loader does recognise these bytes, as the table of content tests shows, but a claim
    // alone yields no bitmap.
    EXPECT_FALSE(manager.LoadBitmapFromBinaryData(CImageFixtures::BlobOf(dds)));
    EXPECT_TRUE(manager.LoadBitmapFromFile(CImageFixtures::WriteFile(m_folder.Path("t.bin"), dds)));
    EXPECT_FALSE(manager.LoadBitmapFromBinaryData(CKtvBlob()));
    // 0x42 is the letter B, so the data starts with "BB" and not with the BMP signature; with no
    // decoder succeeding the result is empty.
    EXPECT_FALSE(manager.LoadBitmapFromBinaryData(CImageFixtures::BlobOf(Bytes(100, 0x42))));
}

} // namespace
