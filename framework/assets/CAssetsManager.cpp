#include "framework/assets/CAssetsManager.h"

#include "framework/assets/loaders/CBitmapLoaderBMP.h"
#include "framework/assets/loaders/CBitmapLoaderDDS.h"
#include "framework/assets/loaders/CBitmapLoaderJPG.h"
#include "framework/assets/loaders/CBitmapLoaderPNG.h"
#include "framework/sounds/ISound.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvFileAccessMode.h"

namespace libzarn {

std::shared_ptr<IBitmap> CAssetsManager::LoadBitmapFromFile(const TKtvString<char>& strPath)
{
    if (strPath.empty())
        return {};
    if (std::shared_ptr<IBitmap> spBitmap = LoadBitmapByFileName(strPath))
        return spBitmap;
    return LoadBitmapByFileContent(strPath);
}

void CAssetsManager::CreateBitmapLoaders()
{
    m_vecBitmapLoaders.push_back(CreateBitmapLoaderJPG());
    m_vecBitmapLoaders.push_back(CreateBitmapLoaderPNG());
    m_vecBitmapLoaders.push_back(CreateBitmapLoaderBMP());
    m_vecBitmapLoaders.push_back(CreateBitmapLoaderDDS());
}

std::shared_ptr<IBitmap> CAssetsManager::LoadBitmapFromBinaryData(const CKtvBlob& data) const
{
    if (data.IsEmpty())
        return {};
    for (const std::unique_ptr<IBitmapLoader>& upLoader : m_vecBitmapLoaders) {
        if (!upLoader->IsALoadableDataFormat(data))
            continue;
        if (IBitmap* pBitmap = upLoader->LoadImage(data))
            return std::shared_ptr<IBitmap>(pBitmap);
    }
    return {};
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

std::shared_ptr<ISound> CAssetsManager::GetSound(const TKtvString<char>& strID)
{
    std::lock_guard<std::mutex> lock(m_mutexSounds);
    const auto itFile = m_mapSoundIDToFile.find(strID);
    if (itFile == m_mapSoundIDToFile.end())
        return {};
    const auto itSound = m_mapSounds.find(itFile->second);
    return itSound == m_mapSounds.end() ? nullptr : itSound->second.first;
}

} // namespace libzarn
