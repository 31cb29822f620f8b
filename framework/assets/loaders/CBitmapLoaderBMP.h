#pragma once
// The Windows bitmap decoder (1 bit to L8; 4, 8 and 16 bits, run-length coded too, to A1R5G5B5; 24 to R8G8B8; 32 to
// A8R8G8B8 unchanged). Every read stays inside the data; a header that does not fit it answers null. No lock.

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

    // Run-length decoding into a zeroed buffer of lines of nStride bytes (nLines of them). Runs, deltas and
    // literal runs stop at the end of either buffer; an end-of-bitmap escape stops early.
    static void DecodeRle8(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nStride, size_t nLines);
    // The same for 4-bit pixels, two per byte, the high nibble on the left.
    static void DecodeRle4(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nStride, size_t nLines);
};

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderBMP();

} // namespace libzarn
