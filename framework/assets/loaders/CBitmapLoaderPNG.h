#pragma once
// The PNG decoder over libpng: images with alpha (a transparency chunk too) become RGBA-byte A8R8G8B8, others
// R8G8B8, every depth, palette and interlacing expanded; any thread, decodes side by side (each has libpng state of
// its own); bad or oversized input answers null.

#include <memory>

#include "framework/assets/loaders/CBitmapLoaderBase.h"

namespace libzarn {

class CBitmapLoaderPNG : public CBitmapLoaderBase {
public:
    // "png".
    bool IsALoadableFileExtension(const TKtvString<char>& strPath) const override;
    // The 8 bytes at the file's position are the PNG signature.
    bool IsALoadableFileFormat(CKtvFile* pFile) const override;
    using CBitmapLoaderBase::IsALoadableFileFormat;
    // At least 8 bytes starting with the PNG signature.
    bool IsALoadableDataFormat(const CKtvBlob& data) const override;
    IBitmap* LoadImage(const CKtvBlob& data) const override;
    using CBitmapLoaderBase::LoadImage;
};

std::unique_ptr<IBitmapLoader> CreateBitmapLoaderPNG();

} // namespace libzarn
