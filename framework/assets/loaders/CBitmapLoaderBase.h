#pragma once
// What the image loaders share: the file-name test and the path and open-file forms of the content test and of
// decoding, which read the bytes and hand them to the loader's own test or decoder for bytes in memory.

#include "framework/assets/IBitmap.h"
#include "framework/assets/IBitmapLoader.h"

namespace libzarn {

class CBitmapLoaderBase : public IBitmapLoader {
public:
    // False for a missing file or one that cannot be opened; otherwise the open-file test.
    bool IsALoadableFileFormat(const TKtvString<char>& strPath) const override;
    using IBitmapLoader::IsALoadableFileFormat;
    // Null for a missing file or one that cannot be opened; otherwise the open-file form.
    IBitmap* LoadImage(const TKtvString<char>& strPath) const override;
    // Null for a null, closed or empty file and for a short read; otherwise the bytes-in-memory form.
    IBitmap* LoadImage(CKtvFile* pFile) const override;
    using IBitmapLoader::LoadImage;

    // True when the text after the last "." of the path is exactly the extension.
    static bool HasExtension(const TKtvString<char>& strPath, const char* pszExtension);
    // The file from its current position to its end; false for a null, closed or empty file, a file larger than
    // any image this framework decodes, or a short read.
    static bool ReadRestOfFile(CKtvFile* pFile, CKtvBlob& blob);
};

} // namespace libzarn
