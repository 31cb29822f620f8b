// ktv_imagegen: draws the client's images into a bundle folder. "ktv_imagegen -o BUNDLE --font FONT" writes every
// image, atlas description and skeleton (FONT, a bold TrueType font, draws the card indices); "ktv_imagegen --list"
// prints their paths, one a line.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/imagegen/CBundleImages.h"
#include "tools/imagegen/CGiftSceneImages.h"
#include "tools/imagegen/CPenaltySceneImages.h"
#include "tools/imagegen/CJpegFile.h"
#include "tools/imagegen/CPngFile.h"
#include "tools/imagegen/CTableImages.h"
#include "tools/imagegen/CTextFile.h"
#include "tools/imagegen/CTextPainter.h"

namespace {

// Picks the format by a case-sensitive ".jpg" ending; any other name is written as PNG, the only
// format that uses nPngLevel.
bool WriteImage(const CBundleImages::SImage& image, const std::string& strFolder, std::string& strError)
{
    const std::string strPath = strFolder + "/" + image.strPath;
    // The size test comes first because size() - 4 would wrap round on a shorter path.
    const bool bJpeg = strPath.size() > 4 && strPath.compare(strPath.size() - 4, 4, ".jpg") == 0;
    return bJpeg ? CJpegFile::Write(image.canvas, strPath, strError)
                 : CPngFile::Write(image.canvas, strPath, strError, image.nPngLevel);
}

// Writes the images on a few threads; the first error in list order, or empty.
std::string WriteImages(const std::vector<CBundleImages::SImage>& vecImages, const std::string& strFolder)
{
    // One slot per image, sized before the threads start: each thread writes only the slots of the
    // images it claimed, so no lock is needed.
    std::vector<std::string> vecErrors(vecImages.size());
    std::atomic<size_t> nNext{0};
    std::vector<std::thread> vecThreads;
    // hardware_concurrency may return 0 when the count is unknown; the clamp still starts one
    // thread.
    const unsigned nThreads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < nThreads; ++i)
        vecThreads.emplace_back([&] {
            // The atomic increment hands each index to one thread only. A thread ends when it
            // draws an index past the list, and a failed image does not stop the others.
            for (size_t n = nNext++; n < vecImages.size(); n = nNext++)
                WriteImage(vecImages[n], strFolder, vecErrors[n]);
        });
    // The threads hold references to the locals here, so all must be joined before the errors are
    // read or the function returns.
    for (std::thread& thread : vecThreads)
        thread.join();
    for (const std::string& strError : vecErrors)
        if (!strError.empty())
            return strError;
    return {};
}

// Checks the font before any drawing, gathers all pictures and texts in two lists, then writes the
// images and after them the texts. Returns the exit code, 0 or 1.
int WriteAll(const std::string& strFolder, const std::string& strFont)
{
    if (!CTextPainter(strFont).IsOpen()) {
        std::fprintf(stderr, "ktv_imagegen: cannot open the font %s\n", strFont.c_str());
        return 1;
    }
    std::vector<CBundleImages::SImage> vecImages = CBundleImages::DrawAll();
    std::vector<CTableImages::SText> vecTexts;
    CTableImages::DrawAll(strFont, vecImages, vecTexts);
    CGiftSceneImages::AddAll(vecImages, vecTexts);
    CPenaltySceneImages::AddAll(vecImages, vecTexts);
    std::string strError = WriteImages(vecImages, strFolder);
    for (const CTableImages::SText& file : vecTexts) {
        // An error from the images or an earlier text skips the remaining texts, so the first
        // message is the one printed.
        if (strError.empty())
            CTextFile::Write(file.strText, strFolder + "/" + file.strPath, strError);
    }
    if (!strError.empty()) {
        std::fprintf(stderr, "ktv_imagegen: %s\n", strError.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 when opening the font or writing fails, 2 for wrong arguments.
int main(int argc, char** argv)
{
    const std::string arg = argc > 1 ? argv[1] : "";
    if (arg == "--list" && argc == 2) {
        // Listing needs no font: these pictures are drawn just to read their paths, while the
        // other three classes supply theirs through Paths().
        for (const CBundleImages::SImage& image : CBundleImages::DrawAll())
            std::printf("%s\n", image.strPath.c_str());
        for (const std::string& strPath : CTableImages::Paths())
            std::printf("%s\n", strPath.c_str());
        for (const std::string& strPath : CGiftSceneImages::Paths())
            std::printf("%s\n", strPath.c_str());
        for (const std::string& strPath : CPenaltySceneImages::Paths())
            std::printf("%s\n", strPath.c_str());
        return 0;
    }
    // The argument count is tested before argv[3] is read, and the order of the options is fixed.
    if (arg != "-o" || argc != 5 || std::string(argv[3]) != "--font") {
        std::fprintf(stderr, "usage: ktv_imagegen -o BUNDLE --font FONT | --list\n");
        return 2;
    }
    return WriteAll(argv[2], argv[4]);
}
