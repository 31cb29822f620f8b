#pragma once
// The framework's single store of loaded resources (textures, sounds, bitmaps, memory files) by file key, id and
// group with use counts, bound once to the shared video driver; it announces the end of a transaction's load with a
// broadcast and an event ("complete", "canceled"). Lifecycle calls run on the main thread, lookups on any thread.
// Its synchronous image decoding offers a file to the image loaders first by name and then by content, bytes in
// memory by content; Init creates the loaders in the order JPEG, PNG, BMP, DDS.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/assets/IBitmap.h"
#include "framework/assets/IBitmapLoader.h"
#include "framework/assets/CGroupKeys.h"
#include "framework/assets/CKeptThread.h"
#include "framework/assets/CQueuedKeys.h"
#include "framework/events/CEventDispatcher.h"
#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvMemoryMappedFile.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class CEventListener;
class CLangLocalizer;
class IAnimateable;
class IJuggler;
class CMipmapSet;
class CTextureAtlas;
class CTTFont;
class IEvent;
class ISound;
class ITexture;
class IVideoDriver;

class CAssetsManager : public CEventDispatcher {
public:
    // Outcome bits of the transaction and queueing calls; the list forms answer the OR of their records' bits.
    static constexpr uint32_t AR_OK = 0;
    static constexpr uint32_t AR_QUEUED = 0x1;
    static constexpr uint32_t AR_LOADED_OTHER_GROUP = 0x2;
    static constexpr uint32_t AR_LOADED_ID_REFUSED = 0x4;
    static constexpr uint32_t AR_USE_COUNTED = 0x8;
    static constexpr uint32_t AR_LOADED_SKIPPED = 0x10;
    static constexpr uint32_t AR_ALREADY_QUEUED = 0x20;
    static constexpr uint32_t AR_UNUSABLE = 0x40;
    static constexpr uint32_t AR_NOT_INITIALIZED = 0x10000;
    static constexpr uint32_t AR_BUSY = 0x20000;
    static constexpr uint32_t AR_NO_FILE_NAME = 0x40000;
    static constexpr uint32_t AR_FILE_MISSING = 0x80000;
    static constexpr uint32_t AR_OTHER_KIND = 0x100000;
    static constexpr uint32_t AR_BAD_DESCRIPTION = 0x200000;
    static constexpr uint32_t AR_NO_TRANSACTION = 0x400000;
    static constexpr uint32_t AR_WRONG_TRANSACTION = 0x800000;
    // Every bit a call may answer.
    static constexpr uint32_t AR_ALL_BITS = 0x7F | 0xFF0000;

    // A texture or texture atlas waiting to be decoded and uploaded.
    struct STextureQueueData {
        TKtvString<char> m_strFile;
        std::vector<TKtvString<char>> m_vecFiles;
        TKtvString<char> m_strAtlasFile;
        TKtvString<char> m_strID;
        TKtvString<char> m_strGroup;
        bool m_bDuplicate = false;
        std::shared_ptr<IBitmap> m_spBitmap;
        std::shared_ptr<CMipmapSet> m_ptrMipmapSet;
        bool m_bSmoothing = false;
        bool m_bMipmaps = false;
        CKtvVariant m_varUserData;
        CKtvBlob m_blobImage;
        CKtvBlob m_blobAtlas;
        std::vector<CKtvBlob> m_vecImageBlobs;
    };
    struct SSoundQueueData {
        TKtvString<char> m_strFile;
        TKtvString<char> m_strID;
        TKtvString<char> m_strGroup;
        float m_fVolume = 1.0f;
        bool m_bFileStream = false;
        bool m_bDuplicate = true;
        CKtvBlob m_blobData;
        int32_t m_nSoundFormatType = 1;
    };
    struct STTFontQueueData {
        TKtvString<char> m_strFile;
        TKtvString<char> m_strID;
        TKtvString<char> m_strGroup;
        bool m_bDuplicate = true;
        CKtvBlob m_blobData;
    };
    using SBitmapQueueData = STTFontQueueData;
    struct SMemoryFileQueueData {
        TKtvString<char> m_strFile;
        TKtvString<char> m_strID;
        TKtvString<char> m_strGroup;
        CKtvBlob m_blobData;
        bool m_bDuplicate = true;
    };
    using ProgressCallback = std::function<void(float)>;

    // Dispatched (not bubbling) when a font substitution was added or removed: the user data is an
    // SFontSubstitutionChange, or null when every substitution went at once.
    static constexpr const char* EVENT_FONT_SUBSTITUTION_CHANGED = "eventFontSubstitutionChanged";
    struct SFontSubstitutionChange {
        const char* m_pszFontID;
        bool m_bAdded;
    };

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
    // Registers a ready-made atlas like AddTexture, in the atlas store (sharing the texture id and group maps).
    virtual bool AddTextureAtlas(const TKtvString<char>& strID, const std::shared_ptr<CTextureAtlas>& spAtlas,
                                 const TKtvString<char>& strGroup);

    // Transactions: one open at a time; a load, its completion or its cancellation belongs to it.
    // Opens a transaction (0, or AR_BUSY while one is open or loading); an id of 0 or less is replaced by a new one.
    uint32_t StartTransaction(int64_t& llTransactionID);
    // Stops the running load and closes the open transaction (any positive id cancels it); AR_NO_TRANSACTION when
    // the id is not positive or none is open.
    uint32_t CancelTransaction(int64_t llTransactionID);
    bool IsActiveTransaction(int64_t llTransactionID);
    static int64_t GenerateNewTransactionID();
    bool IsValidTransactionIDForOperation(int64_t llTransactionID);

    // Queueing: each call decides whether the request is new (AR_QUEUED, a record appended), already satisfied,
    // already queued or refused; nothing is read but the existence of the first file. Buffers "taken over" are left
    // empty in the caller's hands only when the answer is AR_QUEUED.
    uint32_t EnqueueTexture(int64_t llTransactionID, const TKtvString<char>& strPath, const TKtvString<char>& strID,
                            const TKtvString<char>& strGroup, bool bDuplicate, bool bSmoothing, bool bMipmaps);
    uint32_t EnqueueTexture(int64_t llTransactionID, const std::vector<TKtvString<char>>& vecPaths,
                            const TKtvString<char>& strID, const TKtvString<char>& strGroup, bool bDuplicate,
                            bool bSmoothing, bool bMipmaps);
    uint32_t EnqueueTexture(int64_t llTransactionID, const CKtvBlob& blobImage, const TKtvString<char>& strID,
                            const TKtvString<char>& strGroup, bool bDuplicate, bool bSmoothing, bool bMipmaps);
    uint32_t EnqueueTexture(int64_t llTransactionID, const CKtvBlob& blobImage, const TKtvString<char>& strID,
                            const CKtvVariant& varDescription);
    uint32_t EnqueueTextureAtlas(int64_t llTransactionID, const TKtvString<char>& strImagePath,
                                 const TKtvString<char>& strAtlasPath, const TKtvString<char>& strID,
                                 const TKtvString<char>& strGroup, bool bDuplicate, bool bSmoothing, bool bMipmaps);
    uint32_t EnqueueTextureAtlas(int64_t llTransactionID, const std::vector<TKtvString<char>>& vecImagePaths,
                                 const TKtvString<char>& strAtlasPath, const TKtvString<char>& strID,
                                 const TKtvString<char>& strGroup, bool bDuplicate, bool bSmoothing, bool bMipmaps);
    uint32_t EnqueueTextureAtlas(int64_t llTransactionID, const std::vector<TKtvString<char>>& vecImagePaths,
                                 const TKtvString<char>& strAtlasPath, const CKtvVariant& varDescription);
    uint32_t EnqueueTextureAtlas(int64_t llTransactionID, std::vector<CKtvBlob>& vecImages,
                                 const CKtvBlob& blobAtlas, const CKtvVariant& varDescription);
    uint32_t EnqueueTextures(int64_t llTransactionID, const CKtvVariant& varList, const TKtvString<char>& strGroup);
    uint32_t EnqueueTTFont(int64_t llTransactionID, const TKtvString<char>& strPath, const TKtvString<char>& strID,
                           const TKtvString<char>& strGroup, bool bDuplicate);
    uint32_t EnqueueTTFonts(int64_t llTransactionID, const CKtvVariant& varList, const TKtvString<char>& strGroup);
    uint32_t EnqueueTTFont(int64_t llTransactionID, CKtvBlob& blobData, const TKtvString<char>& strID,
                           const TKtvString<char>& strGroup, bool bDuplicate);
    uint32_t EnqueueTTFont(int64_t llTransactionID, CKtvBlob& blobData, const CKtvVariant& varDescription);
    uint32_t EnqueueSound(int64_t llTransactionID, const TKtvString<char>& strPath, const TKtvString<char>& strID,
                          const TKtvString<char>& strGroup, bool bDuplicate, float fVolume, bool bFileStream);
    uint32_t EnqueueSound(int64_t llTransactionID, const CKtvBlob& blobData, const CKtvVariant& varDescription);
    uint32_t EnqueueSounds(int64_t llTransactionID, const CKtvVariant& varList, const TKtvString<char>& strGroup);
    uint32_t EnqueueBitmap(int64_t llTransactionID, const TKtvString<char>& strPath, const TKtvString<char>& strID,
                           const TKtvString<char>& strGroup, bool bDuplicate);
    uint32_t EnqueueBitmaps(int64_t llTransactionID, const CKtvVariant& varList, const TKtvString<char>& strGroup);
    uint32_t EnqueueBitmap(int64_t llTransactionID, CKtvBlob& blobData, const TKtvString<char>& strID,
                           const TKtvString<char>& strGroup, bool bDuplicate);
    uint32_t EnqueueBitmap(int64_t llTransactionID, CKtvBlob& blobData, const CKtvVariant& varDescription);
    uint32_t EnqueueMemoryFile(int64_t llTransactionID, const TKtvString<char>& strPath,
                               const TKtvString<char>& strID, const TKtvString<char>& strGroup, bool bDuplicate);
    uint32_t EnqueueMemoryFile(int64_t llTransactionID, CKtvBlob& blobData, const TKtvString<char>& strID,
                               const TKtvString<char>& strGroup, bool bDuplicate);
    uint32_t EnqueueMemoryFile(int64_t llTransactionID, CKtvBlob& blobData, const CKtvVariant& varDescription);
    uint32_t EnqueueMemoryFiles(int64_t llTransactionID, const CKtvVariant& varList,
                                const TKtvString<char>& strGroup);

    // Starts loading what the transaction queued. With nothing queued the load completes before the call returns
    // (callback 1.0, 4099, "complete", transaction closed) and the answer is AR_UNUSABLE.
    uint32_t LoadQueue(int64_t llTransactionID, ProgressCallback fnProgress);
    // False while a load runs (mode unchanged). In non-threaded mode the per-frame step loads one record per frame.
    bool SetNonThreadedMode(bool bNonThreaded);
    // Stops every loader after its current record, keeping the queues, the flags and the transaction.
    void PauseActivities();
    // Restarts the loaders of the kinds still loading after a pause; nothing without a pause in force.
    void ResumeActivities();

    // Direct font loading on the calling thread, outside any transaction and its progress. AR_QUEUED when the font
    // was loaded (or its file tried: a file that is no font leaves nothing behind); for a file already loaded:
    // AR_LOADED_OTHER_GROUP in another group, AR_USE_COUNTED when the id already names it and duplicates are allowed
    // (one more use), AR_LOADED_ID_REFUSED otherwise. No id, no path, no file: AR_BAD_DESCRIPTION, AR_NO_FILE_NAME,
    // AR_FILE_MISSING.
    virtual uint32_t LoadTTFontDirect(const TKtvString<char>& strPath, const TKtvString<char>& strID,
                                      TKtvString<char> strGroup, bool bDuplicate);
    // Each map with "id" and "file" of a non-empty list, in the global group with duplicates allowed: the OR of the
    // results, AR_UNUSABLE for each other element; AR_BAD_DESCRIPTION for what is not a non-empty list.
    virtual uint32_t LoadTTFontsDirect(const CKtvVariant& varList);

    // Lookups (any thread); a lookup never changes a use count. GetTexture takes a file key, an id or the name of
    // a region of a loaded atlas, in that order; the others take ids only.
    std::shared_ptr<ITexture> GetTexture(const TKtvString<char>& strName);
    std::shared_ptr<CTextureAtlas> GetTextureAtlas(const TKtvString<char>& strID);
    std::shared_ptr<CTTFont> GetTTFont(const TKtvString<char>& strID, bool bSubstitute);
    std::shared_ptr<IBitmap> GetBitmap(const TKtvString<char>& strID);
    bool IsBitmapExist(const TKtvString<char>& strID);
    std::shared_ptr<CKtvMemoryMappedFile> GetMemoryFile(const TKtvString<char>& strID);

    // Font substitutions: text fields ask GetTTFont with bSubstitute set, so a substituted id yields its substitute's
    // font. Changes are announced by ZRM_FONT_SUBSTITUTIONS_CHANGED and EVENT_FONT_SUBSTITUTION_CHANGED after the font
    // lock is released. False for an empty id or a font that already has a substitute (the first one stays).
    virtual bool AddFontSubstitution(const TKtvString<char>& strFontID, const TKtvString<char>& strSubstituteID);
    virtual bool RemoveFontSubstitution(const TKtvString<char>& strFontID);
    // True when there was anything to remove; one announcement with an empty payload.
    virtual bool RemoveAllFontsSubstitutions();
    virtual bool IsFontSubstituted(const TKtvString<char>& strFontID);
    // The substitute id of a font, empty when it has none.
    TKtvString<char> GetFontSubstitute(const TKtvString<char>& strFontID);
    // Per-language lists: a map from language name to a vector of [font id, substitute id] pairs; malformed entries
    // are skipped and a language without a valid pair keeps its earlier list. The current language is applied.
    virtual void ConfigureFontsSubstitutionData(const CKtvVariant* pData);
    // Font substitutions follow the default localizer's language: on a language with a list, the list is added to
    // what is in force (a font already substituted keeps its substitute); on one without, every substitution goes
    // (once a list was applied).
    virtual void OnLangLocalizerLanguageLoadedEventHandler(IEvent* pEvent);

    // Atlas description files larger than this are refused unread.
    static constexpr size_t MAX_ATLAS_DESCRIPTION_BYTES = 4u << 20;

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

    // Removals. A request lowers a use count (and ends there) or takes the resource out; textures and atlases go to
    // the driver's garbage, destroyed at its next cleanup. A last use still held by other owners (textures: shared
    // elsewhere; atlases: also a region in use) waits for a delayed record served about 300 ms later in a
    // transaction of its own; with force the resource goes anyway. The dummy texture is never removed.
    virtual void RemoveTexture(const TKtvString<char>& strName, bool bForce);
    virtual void RemoveTextureAtlas(const TKtvString<char>& strName, bool bForce);
    // At once: REMOVE_DONE, REMOVE_COUNT_LOWERED, REMOVE_HELD_ELSEWHERE (kept; not with force) or REMOVE_NOT_FOUND.
    virtual int RemoveMemoryFile(const TKtvString<char>& strName, bool bForce);
    // Always by a delayed record: every resource of the group loses one use; textures and atlases still in use are
    // retried until free, other kinds go at their last use whoever holds them.
    virtual void RemoveGroupResources(const TKtvString<char>& strGroup, bool bFlag);
    virtual bool IsAssetsGroupExist(const TKtvString<char>& strGroup);
    // Whether a removal of the group waits for its run or was taken by a run that has not yet ended (any thread).
    bool IsGroupRemovalPending(const TKtvString<char>& strGroup);
    // Outside a load and a transaction, drops every resource and every pending removal, the textures going to the
    // driver's garbage (the driver is made current for it); font substitutions stay. Returns how many were dropped
    // (0 when refused).
    int RemoveAll();

    static constexpr int REMOVE_DONE = 0;
    static constexpr int REMOVE_COUNT_LOWERED = 1;
    static constexpr int REMOVE_HELD_ELSEWHERE = 2;
    static constexpr int REMOVE_NOT_FOUND = -1;
    static constexpr int REMOVE_NO_TRANSACTION = -2;
    static constexpr int32_t DELAYED_REMOVE_TEXTURE = 1;
    static constexpr int32_t DELAYED_REMOVE_ATLAS = 2;
    static constexpr int32_t DELAYED_REMOVE_GROUP = 3;
    static constexpr long long DELAYED_REMOVE_DELAY_MS = 300;

protected:
    // A removal that waits: served by the next run of the delayed removals, in the transaction of its id.
    struct SItemDelayedRemoveRecord {
        int32_t m_nItemType = DELAYED_REMOVE_TEXTURE;
        bool m_bForce = false;
        TKtvString<char> m_strItemName;
        int64_t m_llTransactionID = 0;
    };

    // The delayed removals' own steps, each run inside the record's transaction, which each closes; without an open
    // transaction REMOVE_NO_TRANSACTION and nothing changes. bRequeue: a resource still held elsewhere is retried.
    virtual int RemoveTextureInternal(const TKtvString<char>& strName, bool bRequeue);
    virtual int RemoveTextureAtlasInternal(const TKtvString<char>& strName, bool bRequeue);
    virtual void RemoveGroupResourcesInternal(const TKtvString<char>& strGroup, bool bFlag);
    // True when the resource left the maps for the garbage.
    virtual bool MoveTextureToTheGarbageCollector(const TKtvString<char>& strName, bool bForce);
    virtual bool MoveTextureAtlasToTheGarbageCollector(const TKtvString<char>& strName, bool bForce);
    // Hands the texture to the driver's garbage.
    virtual void DestroyPhysicalTextureInstance(const std::shared_ptr<ITexture>& spTexture);
    virtual void DestroyPhysicalTextureInstance(std::shared_ptr<ITexture>&& spTexture);
    // A driver cleanup: making the driver current and releasing it destroys its garbage.
    virtual void InitiateVideoDriverForceCleanupTexturesGarbageCollector();
    // The juggler that times the delayed removals: the root window's.
    virtual IJuggler* GetRemovalJuggler();
    // One pending record per item type and name; schedules the run.
    void AddDelayRemoveItem(int32_t nItemType, const TKtvString<char>& strName, bool bFlag);
    // Schedules the run DELAYED_REMOVE_DELAY_MS later, unless one is scheduled or there is no juggler.
    void StartItemRemoveDelayCall();
    // The scheduled call: wakes the notification thread, or without one running serves the records here.
    void QueueItemRemoveDelayCallFunc(const CKtvVariant& varArgument);
    // Serves the pending records once each; records that cannot start their transaction stay pending.
    void ProceedQueueItemRemove();
    // Take a file key out of a kind's id and group maps (not its resources map); the caller holds the kind's lock.
    void UnregisterTexture(const TKtvString<char>& strKey, bool bDropEmptyGroup);
    void UnregisterSound(const TKtvString<char>& strKey, bool bDropEmptyGroup);
    void UnregisterBitmap(const TKtvString<char>& strKey, bool bDropEmptyGroup);
    void UnregisterTTFont(const TKtvString<char>& strKey, bool bDropEmptyGroup);
    void UnregisterMemoryFile(const TKtvString<char>& strKey, bool bDropEmptyGroup);

    // Appends the four image loaders in the order they are offered an image.
    void CreateBitmapLoaders();

    // Resources of one kind by file key, with their use counts.
    template <typename T>
    using ResourceMap = std::map<TKtvString<char>, std::pair<std::shared_ptr<T>, int32_t>>;
    using KeyMap = std::unordered_map<TKtvString<char>, TKtvString<char>>;
    using GroupMap = std::map<TKtvString<char>, CGroupKeys>;

    // The localizer whose language the substitutions follow: the boss's default one, when the boss is the host.
    virtual CLangLocalizer* DefaultLangLocalizer();
    // Listens for "language_loaded" on the localizer (replacing any earlier listener).
    void ListenToLangLocalizer(CLangLocalizer* pLocalizer);
    // Announces the end of the open transaction's load at most once: the id is taken and the transaction closed in
    // one step, then the broadcast and the event go out with the saved id. False (nothing said) when none was open.
    // With llExpected set, only that transaction's end is announced (a late word of an earlier load is dropped).
    // Completion first calls the load's progress callback with 1.0.
    bool NotifyTransactionEnd(int nMessageID, const char* pszEvent, int64_t llExpected = 0);
    // The first half: closes the open transaction (that one, when llExpected is set) and gives its id, 0 when none
    // was open; a completion is not taken while some kind still loads.
    int64_t TakeTransaction(int nMessageID, int64_t llExpected);
    // The second half, under no lock of the manager: callback, broadcast and event.
    void AnnounceTransactionEnd(int nMessageID, const char* pszEvent, int64_t llTransaction);
    // Hands the garbage textures to the driver; the driver must be current.
    void FlushGarbageTextures();
    // Client-log lines of texture and atlas outcomes; to the boss's external log.
    virtual void WriteToExternalLog(const char* pszText);

    // The steps run on one record each, by the loader threads or the per-frame step.
    // Decodes the record taken in turn llTurn and hands it to the uploads in turn order.
    void LoadBitmapFromFileForTexture(STextureQueueData* pRecord, uint64_t llTurn);
    void UploadBitmapToGPU(STextureQueueData* pRecord);
    void LoadBitmapFileForBitmap(SBitmapQueueData* pRecord);
    void LoadSoundFile(SSoundQueueData* pRecord);
    void LoadTTFontFile(STTFontQueueData* pRecord, bool bCount);
    void LoadMemoryFileByQueueRecord(SMemoryFileQueueData* pRecord);
    // After a record: the progress callback with done/total, below 0.999 only.
    void ReportProgress();

    void ThreadFnNotitications();
    void ThreadFnLoadTextureFiles();
    // Takes the next record to decode and its turn; false when the queue is empty.
    bool TakeTextureToDecode(STextureQueueData& record, uint64_t& llTurn);
    // Queues the record decoded in turn llTurn (none: its decode failed) for upload once every earlier turn is.
    void QueueDecodedTexture(uint64_t llTurn, STextureQueueData* pRecord);
    // The upload thread's loop.
    void UploadQueuedTextures();
    void ThreadFnLoadSoundFiles();
    void ThreadFnLoadBitmapFiles();
    void ThreadFnLoadTTFontsFiles();
    void ThreadFnLoadMemoryFilesQueue();
    // Posts "complete" or "canceled" to the notification thread.
    void PostNotification(const char* pszName);
    int64_t CurrentTransaction();
    bool IsAborting() const;
    bool IsPausing() const;
    // Starts the notification thread unless one runs, and the loaders of the kinds whose flags are set (after
    // joining their old threads); bIdleKindsOnly leaves a kind whose thread is there alone.
    void StartLoaderThreads(bool bIdleKindsOnly = false);
    void StartNotificationThread();
    // Starts the thread of a single-stage kind (its flag) again, in threaded mode.
    void RestartLoader(std::atomic<bool>& bLoading);
    std::pair<CKeptThread::CJob*, void (CAssetsManager::*)()> LoaderOf(std::atomic<bool>& bLoading);
    void JoinLoaderThreads();
    // The loader thread objects moved out, to be joined without the operation lock.
    std::vector<CKeptThread::CJob> TakeLoaderThreads();
    static void JoinThread(CKeptThread::CJob& thread);
    // A load is running, or the open transaction's load has started and not yet been announced.
    bool IsLoadStarted();
    void StopNotificationThread();
    // One record of the load per frame in non-threaded mode; true when it did something.
    bool StepOneRecord();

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

    // The open transaction; 0 or less: none. The transaction whose load LoadQueue started (both under
    // m_mutexTransaction).
    int64_t m_llCurrentTransactionID = 0;
    int64_t m_llLoadTransactionID = 0;
    static std::atomic<int64_t> ms_llTransactionIDGenerator;

    ResourceMap<CTextureAtlas> m_mapTextureAtlases;
    ResourceMap<CTTFont> m_mapTTFonts;
    KeyMap m_mapTTFontIDToFile;
    KeyMap m_mapTTFontFileToGroup;
    GroupMap m_mapTTFontGroups;
    KeyMap m_mapTTFontFileToID;
    // Guards the font maps and the font substitutions.
    std::recursive_mutex m_mutexTTFonts;
    std::map<TKtvString<char>, TKtvString<char>> m_mapFontSubstitutions;
    std::map<TKtvString<char>, std::vector<std::pair<TKtvString<char>, TKtvString<char>>>> m_mapFontsSubstitutionData;
    TKtvString<char> m_strFontsSubstitutionLanguage;
    bool m_bFontsSubstitutionApplied = false;

    // Each load queue with the keys waiting in it, both under the queue's lock.
    std::deque<STextureQueueData> m_queueTexturesLoad;
    CQueuedKeys m_keysTexturesLoad;
    std::mutex m_mutexQueueTexturesLoad;
    std::deque<STextureQueueData> m_queueTexturesUpload;
    std::mutex m_mutexQueueTexturesUpload;
    std::deque<SSoundQueueData> m_queueSounds;
    CQueuedKeys m_keysSounds;
    std::mutex m_mutexQueueSounds;
    std::deque<SBitmapQueueData> m_queueBitmaps;
    CQueuedKeys m_keysBitmaps;
    std::mutex m_mutexQueueBitmaps;
    std::deque<STTFontQueueData> m_queueTTFonts;
    CQueuedKeys m_keysTTFonts;
    std::mutex m_mutexQueueTTFonts;
    std::deque<SMemoryFileQueueData> m_queueMemoryFiles;
    CQueuedKeys m_keysMemoryFiles;
    std::mutex m_mutexQueueMemoryFiles;
    ProgressCallback m_fnProgressCallback;
    std::atomic<int32_t> m_nTextureLoaderFinished{0};
    // Signalled with each decoded record, the decoder's end, an abort and a pause.
    std::condition_variable m_condTexturesUpload;
    CKeptThread::CJob m_pThreadLoadTextures;
    CKeptThread::CJob m_pThreadLoadTexturesSecond;
    // The decoders of the running load; the uploads end once every one has finished.
    int m_nTextureDecoders = 1;
    // Under m_mutexQueueTexturesLoad: the turns handed to the decoders so far. Under m_mutexQueueTexturesUpload:
    // the next turn to queue for upload, and the records decoded ahead of it (empty ones failed).
    uint64_t m_llTextureTurnsTaken = 0;
    uint64_t m_llTextureTurnNext = 0;
    std::map<uint64_t, std::optional<STextureQueueData>> m_mapTexturesDecodedAhead;
    CKeptThread::CJob m_pThreadUploadTextures;
    CKeptThread::CJob m_pThreadLoadSounds;
    CKeptThread::CJob m_pThreadLoadBitmaps;
    CKeptThread::CJob m_pThreadLoadTTFonts;
    CKeptThread::CJob m_pThreadLoadMemoryFiles;
    CKeptThread::CJob m_pThreadNotifications;
    // Each word with the transaction it was posted for.
    std::deque<std::pair<TKtvString<char>, int64_t>> m_queueNotifications;
    bool m_bNotificationsQuit = false;
    // Under m_mutexNotifications: the notification thread runs its loop; a run of the delayed removals is wanted.
    bool m_bNotificationThreadRunning = false;
    bool m_bRemoveItemsRequested = false;
    // Pending removals in request order, and the scheduled call (empty when none); the juggler holds calls weakly.
    std::vector<SItemDelayedRemoveRecord> m_vecDelayedRemoveItems;
    // The records the running pass took, until it ends (under m_mutexDelayedRemove).
    std::vector<SItemDelayedRemoveRecord> m_vecDelayedRemoveServing;
    std::recursive_mutex m_mutexDelayedRemove;
    std::shared_ptr<IAnimateable> m_spDelayedRemoveCall;
    // One run of the delayed removals at a time.
    std::mutex m_mutexRemovalRun;
    std::mutex m_mutexNotifications;
    std::condition_variable m_condNotifications;
    std::recursive_mutex m_mutexProgressCallback;
    std::shared_ptr<CEventListener> m_spLanguageLoadedListener;
    std::recursive_mutex m_mutexTransaction;
    std::recursive_mutex m_mutexTextures;
    std::mutex m_mutexSounds;
    std::mutex m_mutexBitmaps;
    std::mutex m_mutexMemoryFiles;
    // Held by the calls that queue records, by the load's start, by the per-frame step and by Abort.
    std::recursive_mutex m_mutexOperation;
    std::recursive_mutex m_mutexGarbage;
    // Loader threads run only while both are clear (the aborts under way counted, so that one ending does not end
    // another's). Flags rather than events: every loader polls them between records, and a poll must never take a
    // state that another poller happens to be reading for "running".
    std::atomic<int> m_nAbortRequests{0};
    std::atomic<bool> m_bPauseRequested{false};
    std::shared_ptr<CEventListener> m_spDestroyListener;
    std::shared_ptr<CEventListener> m_spNextFrameListener;

private:
    // A change of the substitution table waiting to be announced (m_bAll: every substitution went).
    struct SFontChange {
        TKtvString<char> m_strFontID;
        bool m_bAdded;
        bool m_bAll;
    };
    // The table changes, under the font lock; the caller announces afterwards.
    bool AddFontSubstitutionLocked(const TKtvString<char>& strFontID, const TKtvString<char>& strSubstituteID,
                                   std::vector<SFontChange>& vecChanges);
    bool RemoveFontSubstitutionLocked(const TKtvString<char>& strFontID, std::vector<SFontChange>& vecChanges);
    bool RemoveAllFontsSubstitutionsLocked(std::vector<SFontChange>& vecChanges);
    // Must be called without the font lock.
    void AnnounceFontChanges(const std::vector<SFontChange>& vecChanges);

    // The shared steps of the single queueing forms.
    uint32_t EnqueueTextureRecord(int64_t llTransactionID, const std::vector<TKtvString<char>>& vecPaths,
                                  const TKtvString<char>& strAtlasPath, const TKtvString<char>& strID,
                                  const TKtvString<char>& strGroup, bool bDuplicate, bool bSmoothing, bool bMipmaps);
    uint32_t EnqueueTextureListRecord(int64_t llTransactionID, const CKtvVariant& varRecord,
                                      const TKtvString<char>& strGroup);
    bool IsSoundsManagerReady() const;
    // A buffer record about to be queued into a load that has started: counted in it, its kind's loader restarted
    // (bRestart) when that kind had finished; AR_WRONG_TRANSACTION when the transaction has ended meanwhile. The
    // caller holds the kind's queue lock.
    uint32_t AdmitLateRecord(int64_t llTransactionID, std::atomic<bool>& bLoading, std::atomic<uint64_t>& llKindTotal,
                             bool& bRestart);

    int TakeTextureToGarbage(const TKtvString<char>& strName, bool bForce);
    int TakeTextureAtlasToGarbage(const TKtvString<char>& strName, bool bForce);
    bool HasOpenTransaction();
    // Forgets the scheduled call (cancelling it) and every pending record.
    void DiscardDelayedRemovals();
    // Closes the open transaction when it is this one (any when the id is 0 or less).
    void CloseTransactionIf(int64_t llTransactionID);

    // Drops every resource; the textures go to the driver's garbage when bHandToDriver is set and a driver is bound,
    // otherwise they are released.
    int RemoveAllResources(bool bHandToDriver);
    std::shared_ptr<IBitmap> LoadBitmapByFileName(const TKtvString<char>& strPath) const;
    std::shared_ptr<IBitmap> LoadBitmapByFileContent(const TKtvString<char>& strPath) const;
};

} // namespace libzarn
