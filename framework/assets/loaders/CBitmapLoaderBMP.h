#pragma once
// The Windows bitmap decoder (1 bit to L8; 4, 8 and 16 bits, run-length coded too, to A1R5G5B5; 24 to R8G8B8; 32 to
// A8R8G8B8 unchanged). Every read stays inside the data; a header the data cannot fill answers null. No lock.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/assets/loaders/CBitmapLoaderBase.h"

namespace libzarn {

class CBitmapLoaderBMP : public CBitmapLoaderBase {
public:
    // "bmp".
    bool IsALoadableFileExtension(const TKtvString<char>& strPath) const override;
    // The 2 bytes at the file's position are "BM".
    bool IsALoadableFileFormat(CKtvFile* pFile) const override;
    using CBitmapLoaderBase::IsALoadableFileFormat;
    // At least 3 bytes starting "BM".
    bool IsALoadableDataFormat(const CKtvBlob& data) const override;
    IBitmap* LoadImage(const CKtvBlob& data) const override;
    using CBitmapLoaderBase::LoadImage;

    // Where run-length data is decoded to: nWidth x nLines packed 16-bit pixels, the data's first line at the bottom.
    // The file's lines are nStride pixels long (the pixels past nWidth are its row padding and are not stored), and
    // a pixel of palette index i takes pColours[i] (256 entries).
    struct SRleImage {
        uint16_t* pPixels = nullptr;
        size_t nWidth = 0;
        size_t nLines = 0;
        size_t nStride = 0;
        const uint16_t* pColours = nullptr;
    };
    // Run-length decoding of 8-bit indexes straight into the image; pixels the data never reaches are left as they
    // are. Positions run along the file's lines, so a run past the end of a line goes on at the start of the next;
    // runs, deltas and literal runs stop at the end of the data or of the last line, an end-of-bitmap escape early.
    static void DecodeRle8(const uint8_t* pIn, size_t nIn, const SRleImage& image);
    // The same for 4-bit indexes, two per byte, the high nibble on the left (nStride counts pixels, not bytes).
    static void DecodeRle4(const uint8_t* pIn, size_t nIn, const SRleImage& image);
};

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderBMP();

} // namespace libzarn
