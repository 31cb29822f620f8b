#pragma once
// The JPEG decoder over libjpeg: every image becomes R8G8B8 (CMYK as inverted CMYK scaled by black); one decode at
// a time in the process; bad or oversized input answers null, truncated data decodes as far as it goes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/assets/loaders/CBitmapLoaderBase.h"

namespace libzarn {

class CBitmapLoaderJPG : public CBitmapLoaderBase {
public:
    // "jpg" or "jpeg".
    bool IsALoadableFileExtension(const TKtvString<char>& strPath) const override;
    // The 4 bytes 6 to 9 bytes after the file's position name one of the known application markers.
    bool IsALoadableFileFormat(CKtvFile* pFile) const override;
    using CBitmapLoaderBase::IsALoadableFileFormat;
    // Any data of 4 bytes or more: bytes in memory are offered to this decoder first, which fails on others.
    bool IsALoadableDataFormat(const CKtvBlob& data) const override;
    IBitmap* LoadImage(const CKtvBlob& data) const override;
    using CBitmapLoaderBase::LoadImage;

    // Inverted CMYK as decoded (4 bytes per pixel) to R8G8B8 in place: each of the first three channels scaled by
    // the fourth, so 255, 0, 0, 128 gives 128, 0, 0.
    static void ConvertCmykToRgb(uint8_t* pPixels, size_t nPixels);

    // True when the 4 bytes are one of the sequences the file test accepts.
    static bool IsKnownMarkerText(const unsigned char* pBytes);

private:
    // Held for the whole of each decode.
    static std::mutex s_mutexDecode;
};

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderJPG();

} // namespace libzarn
