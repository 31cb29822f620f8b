#pragma once
// The assets manager, so far its synchronous image decoding: a file is offered to the image loaders first by name
// and then by content, bytes in memory by content, and the first bitmap one of them decodes is the answer. Init
// creates the loaders in the order JPEG, PNG, BMP, DDS.

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/assets/IBitmap.h"
#include "framework/assets/IBitmapLoader.h"
#include "shared/files/CKtvBlob.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class ISound;
class IVideoDriver;

class CAssetsManager {
public:
    CAssetsManager();
    virtual ~CAssetsManager();

    CAssetsManager(const CAssetsManager&) = delete;
    CAssetsManager& operator=(const CAssetsManager&) = delete;

    // False when already initialised or without a driver; otherwise keeps the driver and creates the loaders.
    virtual bool Init(IVideoDriver* pVideoDriver);

    // Decodes an image file on the calling thread, without GPU upload. Empty for an empty path, a file that cannot
    // be opened or one no loader decodes; nothing is reported.
    std::shared_ptr<IBitmap> LoadBitmapFromFile(const TKtvString<char>& strPath);
    // Decodes an encoded image in memory: each loader in order that claims the bytes tries them, and the first
    // bitmap is the answer. Empty for an empty buffer or when none decodes.
    std::shared_ptr<IBitmap> LoadBitmapFromBinaryData(const CKtvBlob& data) const;

    // The sound registered under the id, or empty. Any thread.
    std::shared_ptr<ISound> GetSound(const TKtvString<char>& strID);

    // With the shared video driver current: drops every loaded asset, its texture going back to the driver.
    // Returns how many were dropped; this manager keeps no loaded assets yet, so always 0.
    int RemoveAll();

protected:
    // Appends the four image loaders in the order they are offered an image.
    void CreateBitmapLoaders();

    // In the order they are offered a file.
    std::vector<std::unique_ptr<IBitmapLoader>> m_vecBitmapLoaders;

private:
    std::shared_ptr<IBitmap> LoadBitmapByFileName(const TKtvString<char>& strPath) const;
    std::shared_ptr<IBitmap> LoadBitmapByFileContent(const TKtvString<char>& strPath) const;

    IVideoDriver* m_pVideoDriver = nullptr;
    bool m_bInitialized = false;

    // Sounds by file key with their use counts, and the id to file key map.
    std::map<TKtvString<char>, std::pair<std::shared_ptr<ISound>, int32_t>> m_mapSounds;
    std::map<TKtvString<char>, TKtvString<char>> m_mapSoundIDToFile;
    std::mutex m_mutexSounds;
};

} // namespace libzarn
