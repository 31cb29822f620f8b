/*
 * Decodes six images once on a single thread and keeps the bytes as the reference, then decodes
 * them again from six threads that share the same loader objects and compares every result. State
 * leaking between simultaneous decodes would show up as differing bytes. Threads only count their
 * mismatches; the checks run on the main thread after all of them are joined.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/assets/loaders/CBitmapLoaderBMP.h"
#include "framework/assets/loaders/CBitmapLoaderDDS.h"
#include "framework/assets/loaders/CBitmapLoaderJPG.h"
#include "framework/assets/loaders/CBitmapLoaderPNG.h"
#include "framework/tests/assets/support/CImageFixtures.h"

namespace {

using namespace libzarn;
using namespace libzarn::test;

// Returns a copy of the pixels, since the bitmap is destroyed on return. A failed decode gives an
// empty result, which the caller can tell from a real image.
Bytes Decode(const IBitmapLoader& loader, const CKtvBlob& blob)
{
    std::unique_ptr<IBitmap> upBitmap(loader.LoadImage(blob));
    if (!upBitmap)
        return {};
    const uint8_t* p = static_cast<const uint8_t*>(upBitmap->Lock());
    return Bytes(p, p + upBitmap->GetImageDataSizeInBytes());
}

Bytes DecodeDds(const Bytes& dds)
{
    std::unique_ptr<IBitmap> upBitmap(CBitmapLoaderDDS::DecodeFileBytes(dds.data(), dds.size()));
    const uint8_t* p = static_cast<const uint8_t*>(upBitmap->Lock());
    return Bytes(p, p + upBitmap->GetImageDataSizeInBytes());
}

TEST(BitmapLoaderThreadsTest, DecodesOnSeveralThreadsEqualSingleThreadResults)
{
    SPngDescription desc;
    desc.width = 64;
    desc.height = 48;
    desc.colorType = 6;
    const CKtvBlob png = CImageFixtures::BlobOf(CImageFixtures::MakePng(desc));
    desc.bInterlaced = true;
    desc.colorType = 3;
    desc.bitDepth = 4;
    const CKtvBlob pngPalette = CImageFixtures::BlobOf(CImageFixtures::MakePng(desc));
    const CKtvBlob jpeg = CImageFixtures::BlobOf(CImageFixtures::MakeJpeg(80, 40, 3));
    const CKtvBlob jpegCmyk = CImageFixtures::BlobOf(CImageFixtures::MakeJpeg(32, 32, 4, 80, true));
    // 64 pixels of three bytes make 192-byte rows, already a multiple of four, so the BMP rows
    // need no padding.
    Bytes rows(64 * 3 * 32);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = uint8_t(i * 7);
    const CKtvBlob bmp = CImageFixtures::BlobOf(CImageFixtures::MakeBmp(64, 32, 24, 0, rows));
    // 32 x 32 in DXT5 is 64 blocks of 16 bytes, the 1024 bytes taken from the pattern.
    const Bytes dds = CImageFixtures::MakeDds(32, 32, "DXT5", Bytes(rows.begin(), rows.begin() + 1024));

    auto upPng = CreateBitmapLoaderPNG();
    auto upJpeg = CreateBitmapLoaderJPG();
    auto upBmp = CreateBitmapLoaderBMP();
    // The position in this array is the kind number used in the threads, so its order must match
    // the switch.
    const Bytes expected[] = {Decode(*upPng, png), Decode(*upPng, pngPalette), Decode(*upJpeg, jpeg),
                              Decode(*upJpeg, jpegCmyk), Decode(*upBmp, bmp), DecodeDds(dds)};
    // Without this check, a format that fails both here and in the threads would compare as equal.
    for (const Bytes& e : expected)
        ASSERT_FALSE(e.empty());

    // Each thread writes only its own element, so the counters need no lock.
    std::vector<int> mismatches(6, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The thread number is captured by value because the loop goes on changing it; everything
        // else is shared by reference and must outlive the threads.
        threads.emplace_back([&, t] {
            // Threads 0 to 3 start on different kinds and move on by one each round, so twelve
            // rounds decode each of the four kinds three times per thread.
            for (int round = 0; round < 12; ++round) {
                // Threads 0 to 3 decode PNG and JPEG (serialised per format), 4 and 5 BMP and DDS (no lock).
                const int kind = t < 4 ? (t + round) % 4 : 4 + (t + round) % 2;
                Bytes got;
                switch (kind) {
                case 0:
                    got = Decode(*upPng, png);
                    break;
                case 1:
                    got = Decode(*upPng, pngPalette);
                    break;
                case 2:
                    got = Decode(*upJpeg, jpeg);
                    break;
                case 3:
                    got = Decode(*upJpeg, jpegCmyk);
                    break;
                case 4:
                    got = Decode(*upBmp, bmp);
                    break;
                default:
                    got = DecodeDds(dds);
                    break;
                }
                if (got != expected[kind])
                    ++mismatches[size_t(t)];
            }
        });
    }
    // Joining first makes the counters complete and visible to this thread before they are read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(6, 0));
}

} // namespace
