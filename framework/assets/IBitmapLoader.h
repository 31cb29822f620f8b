#pragma once
// The contract of an image decoder: a cheap test by file name, a test by content and the decoding itself, each for a
// path, an open file or bytes in memory. A decoded bitmap is new and owned by the caller; a failure answers null.

#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvFile.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IBitmap;

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;

    // True when the text after the last "." is this loader's extension (case-sensitive).
    virtual bool IsALoadableFileExtension(const TKtvString<char>& strPath) const = 0;
    virtual bool IsALoadableFileFormat(const TKtvString<char>& strPath) const = 0;
    // The content test at the open file's current position.
    virtual bool IsALoadableFileFormat(CKtvFile* pFile) const = 0;
    virtual bool IsALoadableDataFormat(const CKtvBlob& data) const = 0;
    virtual IBitmap* LoadImage(const TKtvString<char>& strPath) const = 0;
    // Decodes the file from its current position to its end.
    virtual IBitmap* LoadImage(CKtvFile* pFile) const = 0;
    virtual IBitmap* LoadImage(const CKtvBlob& data) const = 0;
};

} // namespace libzarn
