#pragma once
// The framework's single store of loaded resources (textures, sounds, bitmaps, memory files) by file key, id and
// group with use counts, bound once to the shared video driver; it announces the end of a transaction's load with a
// broadcast and an event ("complete", "canceled"). Lifecycle calls run on the main thread, lookups on any thread.
// Its synchronous image decoding offers a file to the image loaders first by name and then by content, bytes in
// memory by content; Init creates the loaders in the order JPEG, PNG, BMP, DDS.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/assets/IBitmap.h"
#include "framework/assets/IBitmapLoader.h"
#include "framework/events/CEventDispatcher.h"
#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvMemoryMappedFile.h"
#include "shared/text/TKtvString.h"

struct KtvEventT;

namespace libzarn {

class CEventListener;
class IEvent;
class ISound;
class ITexture;
class IVideoDriver;

class CAssetsManager : public CEventDispatcher {
public:
    // The id of the 1x1 empty texture that Init registers in the global group.
    static constexpr const char* LIBZARNELO_DUMMY_EMPTY_TEXTUREID = "___libzarneloDummyEmptyTexture___";

    // Empty and not initialised; listens for "language_loaded" on the default localizer when there is one.
    CAssetsManager();
    // Ends any load, frees every resource and hands the textures to the driver's garbage.
    ~CAssetsManager() override;

    CAssetsManager(const CAssetsManager&) = delete;
    CAssetsManager& operator=(const CAssetsManager&) = delete;

    // False when already initialised or without a driver, changing nothing; otherwise binds the driver, creates the
    // loaders, the events and the listeners ("next_frame" on the frame dispatcher, "destroy" on the driver) and
    // registers the dummy texture (true also when the driver cannot make it).
    virtual bool Init(IVideoDriver* pVideoDriver);
    // True while any kind of resource is loading; an open transaction with nothing loading gives false.
    virtual bool IsInProgress();
    // Stops the running load and closes the open transaction, announcing "canceled"; nothing without either.
    virtual void Abort();
    // Registers a ready-made texture under the id in the group (empty: the global group) with use count 1; a texture
    // it replaces goes to the garbage. Any thread, at any time.
    virtual bool AddTexture(const TKtvString<char>& strID, const std::shared_ptr<ITexture>& spTexture,
                            const TKtvString<char>& strGroup);
    bool IsInitialized() const { return m_pVideoDriver != nullptr; }

    // The per-frame step (main thread): in non-threaded mode one step of the load, or the load's completion.
    void OnNextFrameEvent(IEvent* pEvent);
    // The video driver is going: the load is aborted and every resource freed while the driver still exists.
    void OnDestroyVideoDriver(IEvent* pEvent);

    // Decodes an image file on the calling thread, without GPU upload. Empty for an empty path, a file that cannot
    // be opened or one no loader decodes; nothing is reported.
    std::shared_ptr<IBitmap> LoadBitmapFromFile(const TKtvString<char>& strPath);
    // Decodes an encoded image in memory: each loader in order that claims the bytes tries them, and the first
    // bitmap is the answer. Empty for an empty buffer or when none decodes.
    std::shared_ptr<IBitmap> LoadBitmapFromBinaryData(const CKtvBlob& data) const;

    // The sound registered under the id, or empty. Any thread.
    std::shared_ptr<ISound> GetSound(const TKtvString<char>& strID);

    // Drops every loaded resource, the textures going to the driver's garbage (the driver is made current for it).
    // Returns how many were dropped.
    int RemoveAll();

protected:
    // Appends the four image loaders in the order they are offered an image.
    void CreateBitmapLoaders();

    // Resources of one kind by file key, with their use counts.
    template <typename T>
    using ResourceMap = std::map<TKtvString<char>, std::pair<std::shared_ptr<T>, int32_t>>;
    using KeyMap = std::map<TKtvString<char>, TKtvString<char>>;
    using GroupMap = std::map<TKtvString<char>, std::list<TKtvString<char>>>;

    // Font substitutions follow the language once they exist; the language listener calls this.
    virtual void OnLangLocalizerLanguageLoadedEventHandler(IEvent* pEvent);
    // Announces the end of the open transaction's load: the broadcast, then the event, then the transaction closes.
    void NotifyTransactionEnd(int nMessageID, const char* pszEvent);
    // Hands the garbage textures to the driver; the driver must be current.
    void FlushGarbageTextures();

    IVideoDriver* m_pVideoDriver = nullptr;
    std::atomic<bool> m_bTexturesLoading{false};
    std::atomic<bool> m_bTTFontsLoading{false};
    std::atomic<bool> m_bSoundsLoading{false};
    std::atomic<bool> m_bBitmapsLoading{false};
    std::atomic<bool> m_bMemoryFilesLoading{false};
    std::atomic<uint64_t> m_llItemsTotal{0};
    std::atomic<uint64_t> m_llTexturesTotal{0};
    std::atomic<uint64_t> m_llTexturesDone{0};
    std::atomic<uint64_t> m_llSoundsTotal{0};
    std::atomic<uint64_t> m_llSoundsDone{0};
    std::atomic<uint64_t> m_llBitmapsTotal{0};
    std::atomic<uint64_t> m_llBitmapsDone{0};
    std::atomic<uint64_t> m_llTTFontsTotal{0};
    std::atomic<uint64_t> m_llTTFontsDone{0};
    std::atomic<uint64_t> m_llMemoryFilesTotal{0};
    std::atomic<uint64_t> m_llMemoryFilesDone{0};
    std::atomic<uint64_t> m_llItemsDone{0};
    bool m_bNonThreadedMode = false;
    // In the order they are offered a file.
    std::vector<std::unique_ptr<IBitmapLoader>> m_vecBitmapLoaders;

    ResourceMap<ITexture> m_mapTextures;
    KeyMap m_mapTextureIDToFile;
    KeyMap m_mapTextureFileToID;
    GroupMap m_mapTextureGroups;
    KeyMap m_mapTextureFileToGroup;
    // Textures waiting for the driver's garbage.
    std::vector<std::shared_ptr<ITexture>> m_vecGarbageTextures;

    ResourceMap<ISound> m_mapSounds;
    KeyMap m_mapSoundIDToFile;
    KeyMap m_mapSoundFileToGroup;
    GroupMap m_mapSoundGroups;
    KeyMap m_mapSoundFileToID;

    ResourceMap<IBitmap> m_mapBitmaps;
    KeyMap m_mapBitmapIDToFile;
    KeyMap m_mapBitmapFileToGroup;
    GroupMap m_mapBitmapGroups;
    KeyMap m_mapBitmapFileToID;

    ResourceMap<CKtvMemoryMappedFile> m_mapMemoryFiles;
    KeyMap m_mapMemoryFileIDToFile;
    KeyMap m_mapMemoryFileFileToGroup;
    GroupMap m_mapMemoryFileGroups;
    KeyMap m_mapMemoryFileFileToID;

    // The open transaction; 0 or less: none.
    int64_t m_llCurrentTransactionID = 0;
    std::shared_ptr<CEventListener> m_spLanguageLoadedListener;
    std::recursive_mutex m_mutexTransaction;
    std::recursive_mutex m_mutexTextures;
    std::mutex m_mutexSounds;
    std::mutex m_mutexBitmaps;
    std::mutex m_mutexMemoryFiles;
    // Held by the calls that queue records, by the load's start, by the per-frame step and by Abort.
    std::recursive_mutex m_mutexOperation;
    std::recursive_mutex m_mutexGarbage;
    // Manual-reset events made by Init: loader threads run only while both are not signalled.
    KtvEventT* m_pAbortEvent = nullptr;
    KtvEventT* m_pPauseEvent = nullptr;
    std::shared_ptr<CEventListener> m_spDestroyListener;
    std::shared_ptr<CEventListener> m_spNextFrameListener;

private:
    // Drops every resource; the textures go to the driver's garbage when bHandToDriver is set and a driver is bound,
    // otherwise they are released.
    int RemoveAllResources(bool bHandToDriver);
    std::shared_ptr<IBitmap> LoadBitmapByFileName(const TKtvString<char>& strPath) const;
    std::shared_ptr<IBitmap> LoadBitmapByFileContent(const TKtvString<char>& strPath) const;
};

} // namespace libzarn
