// Writes the seed corpora of the image fuzz targets with the tests' own image builders (libpng and libjpeg writers,
// byte builders for BMP and DDS). Not part of the build; made by hand from the repository root:
//   g++ -std=c++20 -I. fuzz/seeds/MakeImageSeeds.cpp framework/tests/assets/support/CImageFixtures.cpp \
//       -lpng -ljpeg -o /tmp/make-image-seeds && /tmp/make-image-seeds fuzz/corpus

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/tests/assets/support/CImageFixtures.h"

using libzarn::test::Bytes;
using libzarn::test::CImageFixtures;
using libzarn::test::SPngDescription;

namespace {

using Seeds = std::vector<std::pair<std::string, Bytes>>;

// Fills the description that the PNG seeds are built from. A caller picks colour type, bit depth,
// transparency and interlacing; settings without a parameter, such as bSrgb and gamma, are changed
// on the returned copy.
SPngDescription Png(int colorType, int bitDepth, bool bTransparency = false, bool bInterlaced = false)
{
    SPngDescription desc;
    // The odd size reaches row ends that a multiple of 8 would miss: at 1 bit per pixel, 9 pixels
    // take 9 bits, so a row fills one byte and one bit of a second. It is also large enough for
    // all seven Adam7 passes to hold pixels.
    desc.width = 9;
    desc.height = 7;
    desc.colorType = colorType;
    desc.bitDepth = bitDepth;
    desc.bTransparency = bTransparency;
    desc.bInterlaced = bInterlaced;
    return desc;
}

Seeds PngSeeds()
{
    // This and the next description differ from rgb8.png in one field each, so the colour space
    // settings are exercised apart from any change of pixel format.
    SPngDescription srgb = Png(2, 8);
    srgb.bSrgb = true;
    SPngDescription gamma = Png(2, 8);
    gamma.gamma = 1.0;
    Seeds seeds = {{"rgb8.png", CImageFixtures::MakePng(Png(2, 8))},
                   {"rgba8.png", CImageFixtures::MakePng(Png(6, 8))},
                   {"rgb16.png", CImageFixtures::MakePng(Png(2, 16))},
                   {"grey1.png", CImageFixtures::MakePng(Png(0, 1))},
                   {"grey16.png", CImageFixtures::MakePng(Png(0, 16))},
                   {"greyalpha.png", CImageFixtures::MakePng(Png(4, 8))},
                   {"palette4.png", CImageFixtures::MakePng(Png(3, 4))},
                   {"palette8_trns.png", CImageFixtures::MakePng(Png(3, 8, true))},
                   {"rgb_key.png", CImageFixtures::MakePng(Png(2, 8, true))},
                   {"adam7.png", CImageFixtures::MakePng(Png(6, 8, false, true))},
                   {"srgb.png", CImageFixtures::MakePng(srgb)},
                   {"gamma1.png", CImageFixtures::MakePng(gamma)}};
    // Index 1 is rgba8.png, so reordering the list above changes which image gets truncated. The
    // bytes are copied, and the whole image stays in the list as its own seed.
    Bytes cut = seeds[1].second;
    cut.resize(cut.size() / 2);
    seeds.emplace_back("truncated.png", cut);
    return seeds;
}

Seeds JpegSeeds()
{
    Seeds seeds = {{"rgb.jpg", CImageFixtures::MakeJpeg(24, 16, 3)},
                   {"grey.jpg", CImageFixtures::MakeJpeg(16, 16, 1)},
                   {"progressive.jpg", CImageFixtures::MakeJpeg(24, 24, 3, 80, true)},
                   {"cmyk.jpg", CImageFixtures::MakeJpeg(16, 8, 4)},
                   {"odd.jpg", CImageFixtures::MakeJpeg(13, 7, 3, 50)}};
    // Cuts a copy of rgb.jpg, the first entry, to three quarters. Multiplying before dividing
    // keeps the rounding small: 1001 bytes become 750, where dividing first would give 0 for the
    // factor 3 / 4.
    Bytes cut = seeds[0].second;
    cut.resize(cut.size() * 3 / 4);
    seeds.emplace_back("truncated.jpg", cut);
    return seeds;
}

// The uncompressed pixel bytes are given as stored, with rows already padded to a multiple of 4
// bytes. A change of width or depth therefore needs new data: 3 pixels at 24 bits are 9 bytes,
// padded to 12, so two rows take the 24 bytes passed.
Seeds BmpSeeds()
{
    // Four entries, so indexed pixels that use this palette have colours only for the values 0 to
    // 3.
    const std::vector<uint32_t> palette = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    return {
        {"1bit.bmp", CImageFixtures::MakeBmp(10, 2, 1, 0, {0xA5, 0x40, 0, 0, 0x5A, 0x80, 0, 0})},
        {"4bit.bmp", CImageFixtures::MakeBmp(3, 2, 4, 0, {0x01, 0x20, 0, 0, 0x32, 0x10, 0, 0}, palette)},
        {"8bit.bmp", CImageFixtures::MakeBmp(3, 2, 8, 0, {0, 1, 2, 0, 3, 2, 1, 0}, palette)},
        {"8bit_v5.bmp", CImageFixtures::MakeBmp(2, 1, 8, 0, {2, 1, 0, 0}, palette, 124)},
        {"16bit.bmp", CImageFixtures::MakeBmp(2, 2, 16, 0, {0x00, 0xFC, 0xE0, 0x83, 0x1F, 0x80, 0xFF, 0xFF})},
        {"24bit.bmp", CImageFixtures::MakeBmp(3, 2, 24, 0, Bytes(24, 0x7F))},
        {"32bit.bmp", CImageFixtures::MakeBmp(2, 2, 32, 0, Bytes(16, 0xC0))},
        {"topdown.bmp", CImageFixtures::MakeBmp(1, -2, 32, 0, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"rle8.bmp", CImageFixtures::MakeBmp(4, 3, 8, 1, {3, 1, 0, 0, 0, 2, 1, 1, 0, 3, 1, 2, 3, 0, 0, 1}, palette)},
        {"rle4.bmp", CImageFixtures::MakeBmp(8, 2, 4, 2, {0, 5, 0x12, 0x30, 0x10, 0, 3, 0x21, 0, 0, 8, 0x33, 0, 1},
                                             palette)},
        // Runs that go past the end of a padded line, and a header far larger than its runs could cover.
        {"rle8_padded.bmp", CImageFixtures::MakeBmp(3, 3, 8, 1, {5, 2, 0, 2, 1, 1, 0, 3, 1, 2, 3, 0, 0, 1}, palette)},
        {"rle8_oversized.bmp", CImageFixtures::MakeBmp(16384, 8192, 8, 1, {0, 0, 0, 1})},
    };
}

Seeds DdsSeeds()
{
    Bytes dxt1 = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x1B, 0x4E, 0xB1};
    Bytes dxt3 = {0x10, 0xF2, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC};
    // A DXT3 block is 16 bytes, 8 of alpha followed by 8 of colour, so the DXT1 block has to be
    // appended, not put in front. DXT5 below is laid out the same way.
    dxt3.insert(dxt3.end(), dxt1.begin(), dxt1.end());
    Bytes dxt5 = {0xFF, 0x00, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA};
    dxt5.insert(dxt5.end(), dxt1.begin(), dxt1.end());
    Bytes dxt5Six = dxt5;
    // Four bytes for each pixel of the 3 x 2 image, 24 in all; a new size in the raw.dds entry
    // needs a new count here.
    Bytes raw(4 * 3 * 2, 0x40);
    return {
        {"raw.dds", CImageFixtures::MakeDds(3, 2, nullptr, raw)},
        {"dxt1.dds", CImageFixtures::MakeDds(4, 4, "DXT1", dxt1)},
        {"dxt1_3colour.dds", CImageFixtures::MakeDds(4, 4, "DXT1", {0x1F, 0x00, 0x1F, 0x00, 0xFF, 0xFF, 0, 0})},
        {"dxt3.dds", CImageFixtures::MakeDds(4, 4, "DXT3", dxt3)},
        {"dxt5.dds", CImageFixtures::MakeDds(4, 4, "DXT5", dxt5)},
        {"dxt5_6x6.dds", CImageFixtures::MakeDds(6, 6, "DXT5", dxt5Six)},
    };
}

void Write(const std::filesystem::path& folder, const Seeds& seeds)
{
    // Creates missing parent folders too and accepts a folder that already exists, so the tool can
    // be run again over the same corpus.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds)
        CImageFixtures::WriteFile((folder / name).string(), bytes);
}

} // namespace

int main(int argc, char** argv)
{
    // The default is relative, so it depends on the working directory; only the first argument is
    // read.
    const std::filesystem::path root = argc > 1 ? argv[1] : "fuzz/corpus";
    Write(root / "framework_image_png", PngSeeds());
    Write(root / "framework_image_jpeg", JpegSeeds());
    Write(root / "framework_image_bmp", BmpSeeds());
    Write(root / "framework_image_dds", DdsSeeds());
    Seeds any;
    // Builds the four lists again and joins them into one folder of 37 seeds. File names must
    // therefore be unique across formats as well: truncated.png and truncated.jpg are kept apart
    // only by their extensions.
    for (Seeds part : {PngSeeds(), JpegSeeds(), BmpSeeds(), DdsSeeds()})
        any.insert(any.end(), part.begin(), part.end());
    Write(root / "framework_image_any", any);
    return 0;
}
