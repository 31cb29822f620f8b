#include "framework/assets/CAssetsManager.h"

#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvFileAccessMode.h"

namespace libzarn {

CAssetsManager::CAssetsManager() = default;

CAssetsManager::~CAssetsManager() = default;

bool CAssetsManager::Init(IVideoDriver* pVideoDriver)
{
    if (m_bInitialized || !pVideoDriver)
        return false;
    m_pVideoDriver = pVideoDriver;
    // The image decoders join the loader list here as they are written; until then no file decodes.
    m_bInitialized = true;
    return true;
}

std::shared_ptr<IBitmap> CAssetsManager::LoadBitmapFromFile(const TKtvString<char>& strPath)
{
    if (strPath.empty())
        return {};
    if (std::shared_ptr<IBitmap> spBitmap = LoadBitmapByFileName(strPath))
        return spBitmap;
    return LoadBitmapByFileContent(strPath);
}

std::shared_ptr<IBitmap> CAssetsManager::LoadBitmapByFileName(const TKtvString<char>& strPath) const
{
    for (const std::unique_ptr<IBitmapLoader>& upLoader : m_vecBitmapLoaders) {
        if (!upLoader->IsALoadableFileExtension(strPath))
            continue;
        // A loader that claims the name but fails does not end the search.
        if (IBitmap* pBitmap = upLoader->LoadImage(strPath))
            return std::shared_ptr<IBitmap>(pBitmap);
    }
    return {};
}

std::shared_ptr<IBitmap> CAssetsManager::LoadBitmapByFileContent(const TKtvString<char>& strPath) const
{
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.OpenFile())
        return {};
    for (const std::unique_ptr<IBitmapLoader>& upLoader : m_vecBitmapLoaders) {
        if (!file.Seek(0, false) || !upLoader->IsALoadableFileFormat(&file))
            continue;
        if (!file.Seek(0, false))
            continue;
        if (IBitmap* pBitmap = upLoader->LoadImage(&file))
            return std::shared_ptr<IBitmap>(pBitmap);
    }
    return {};
}

int CAssetsManager::RemoveAll()
{
    return 0;
}

} // namespace libzarn
