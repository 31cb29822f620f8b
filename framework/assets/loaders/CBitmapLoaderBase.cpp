/*
 * Reduces loading from a path or an open file to loading from memory. The path forms open the file
 * and call the open-file forms; LoadImage then reads the remaining bytes and calls the virtual
 * overload for a blob, which the concrete loader implements.
 */
#include "framework/assets/loaders/CBitmapLoaderBase.h"

#include "framework/assets/loaders/CImageLimits.h"
#include "shared/files/CKtvFileAccessMode.h"
#include "shared/files/KtvPathFunctions.h"

namespace libzarn {

namespace {

// Encoded images are at most their decoded size plus headers, palettes and smaller levels.
constexpr int64_t kMaxFileBytes = 2 * CImageLimits::kMaxDecodedBytes;

} // namespace

bool CBitmapLoaderBase::IsALoadableFileFormat(const TKtvString<char>& strPath) const
{
    if (!KtvFileExists(strPath))
        return false;
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.OpenFile())
        return false;
    return IsALoadableFileFormat(&file);
}

IBitmap* CBitmapLoaderBase::LoadImage(const TKtvString<char>& strPath) const
{
    if (!KtvFileExists(strPath))
        return nullptr;
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.OpenFile())
        return nullptr;
    return LoadImage(&file);
}

IBitmap* CBitmapLoaderBase::LoadImage(CKtvFile* pFile) const
{
    CKtvBlob blob;
    if (!ReadRestOfFile(pFile, blob))
        return nullptr;
    return LoadImage(blob);
}

bool CBitmapLoaderBase::HasExtension(const TKtvString<char>& strPath, const char* pszExtension)
{
    // Only the last dot counts, so "a.b.bmp" has the extension "bmp".
    const size_t dot = strPath.rfind('.');
    if (dot == TKtvString<char>::npos)
        return false;
    return strPath.compare(dot + 1, TKtvString<char>::npos, pszExtension) == 0;
}

bool CBitmapLoaderBase::ReadRestOfFile(CKtvFile* pFile, CKtvBlob& blob)
{
    if (!pFile || !pFile->IsOpen() || pFile->GetSize() <= 0)
        return false;
    const int64_t position = pFile->GetPos();
    // A negative position counts as the start of the file.
    const int64_t remaining = pFile->GetSize() - (position > 0 ? position : 0);
    // Tested before the blob is resized, so an oversized file costs no memory.
    if (remaining <= 0 || remaining > kMaxFileBytes)
        return false;
    blob.Resize(size_t(remaining));
    // After a short read the blob already has its full size, so its content must not be used when
    // this returns false.
    return pFile->Read(blob.GetData(), unsigned(remaining)) == unsigned(remaining);
}

} // namespace libzarn
