#pragma once
// CCachedAssetsLoadingHelper: asks the cached files service for every file of its five asset lists not loaded yet,
// puts what arrived into one assets-manager transaction and tells its owner by notices and by its own events.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/events/CEventDispatcher.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "shared/files/CKtvBlob.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class CAssetsManager;
class CEventListener;
class IAnimateable;
class IDisplayObject;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper : public libzarn::CEventDispatcher {
public:
    // Notices, payload the helper's address (a raw pointer): nothing to load or nothing arrived; in auto-confirm
    // mode only, the helper's transaction completed or was canceled.
    static constexpr int ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE = 108193;
    static constexpr int ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_COMPLETED = 108207;
    static constexpr int ZRM_KTVPOKERLIB_CACHED_ASSETS_LOAD_CANCELED = 108208;
    // Dispatched on the helper right after each 108193, with the helper as data.
    static constexpr const char* EVENT_NOASSETS_FOR_ENQUEUE = "eventNoAssetsForEnqueue";
    // A busy assets manager is asked again after this; "complete" and "canceled" follow 108207/108208 after this.
    static constexpr long long kRetryDelayMs = 300;
    static constexpr long long kNoticeDelayMs = 17;

    // Kinds stored in the request keys and the received records.
    static constexpr int32_t KIND_TEXTURE = 1;
    static constexpr int32_t KIND_TEXTURE_ATLAS = 2;
    static constexpr int32_t KIND_SOUND = 3;
    static constexpr int32_t KIND_FONT = 4;
    static constexpr int32_t KIND_BITMAP = 5;
    static constexpr int32_t KIND_MEMORY_FILE = 6;
    // Parts of a descriptor: the main file, the atlas description, then mipmap j as PART_FIRST_MIPMAP + j.
    static constexpr int64_t PART_FILE = 0;
    static constexpr int64_t PART_ATLAS = 1;
    static constexpr int64_t PART_FIRST_MIPMAP = 2;

    using AssetList = std::vector<std::shared_ptr<CKtvVariant>>;
    using Response = IKtvCachedFilesService::__SRequestedCachedFileDataResponse__;

    // What arrived for one descriptor: a local path or the contents, per part.
    struct __SCachedResourceStoreData__ {
        int32_t nKind = 0;
        int64_t llIndex = 0;
        TKtvString<char> strFile;
        CKtvBlob blobFile;
        TKtvString<char> strAtlas;
        CKtvBlob blobAtlas;
        std::vector<TKtvString<char>> vecMipmapFiles;
        std::vector<CKtvBlob> vecMipmapBlobs;
    };

    // The boss's shared assets manager and the cached files service of the library's lookup (null when absent).
    CCachedAssetsLoadingHelper();
    // Either may be null: without a service every file counts as not delivered.
    CCachedAssetsLoadingHelper(libzarn::CAssetsManager* pAssetsManager, IKtvCachedFilesService* pFilesService);
    // No answer, delayed call or notice reaches the helper afterwards; a running transaction is not canceled.
    ~CCachedAssetsLoadingHelper() override;
    CCachedAssetsLoadingHelper(const CCachedAssetsLoadingHelper&) = delete;
    CCachedAssetsLoadingHelper& operator=(const CCachedAssetsLoadingHelper&) = delete;

    // -1 before the first transaction, 0 after its confirmation or an abort, the assets manager's id meanwhile.
    virtual int64_t GetTransactionId();
    // Kept weakly; the owner's window gets the notices with the owner as sender. Ignored while loading.
    virtual void SetMessageOwnerObject(libzarn::IDisplayObject* pOwner);
    // The list setters are ignored while loading.
    virtual void SetTexturesList(const AssetList& vecList);
    virtual void SetTexturesList(AssetList&& vecList);
    virtual void SetSoundsList(const AssetList& vecList);
    virtual void SetSoundsList(AssetList&& vecList);
    virtual void SetFontsList(const AssetList& vecList);
    virtual void SetFontsList(AssetList&& vecList);
    virtual void SetBitmapsList(const AssetList& vecList);
    virtual void SetBitmapsList(AssetList&& vecList);
    virtual void SetMemoryFilesList(const AssetList& vecList);
    virtual void SetMemoryFilesList(AssetList&& vecList);
    // Requests every file not loaded yet; false while loading. The lists are consumed by a pass that loads.
    virtual bool StartEnqueueAssetsByCachedFileService();
    // Waiting for answers or for a free assets manager, or a transaction not confirmed yet.
    virtual bool IsLoadingInProgress();
    // Drops the pass (later answers are not delivered) and cancels the running transaction; false when idle.
    virtual bool AbortLoadingProcess();
    // Ends the loading after the transaction's end was heard; false without a transaction or while waiting.
    virtual bool ConfirmLoadingTransactionCompletion();
    // The helper confirms its own transaction and sends 108207/108208. Ignored while loading.
    virtual void SetAutoConfirmTransactionMode(bool bAuto);
    virtual void* GetUserDefinedData();
    virtual bool SetUserDefinedData(void* pData);
    // The answer of one request of the current pass; others are ignored.
    virtual void OnCachedFileDataResponse(Response* pResponse);
    // Builds and starts the transaction of what arrived; true when it was started.
    virtual bool LoadReceivedCachedResources();
    virtual void ClearReceivedCachedResources();
    virtual void OnAssetsLoadingCompleted(libzarn::IEvent* pEvent);
    virtual void OnAssetsLoadingCanceled(libzarn::IEvent* pEvent);
    // Ids of 0 or less are not sent.
    virtual void SendNotificationMessage(int nMessageId);

private:
    // The request record handed to the service, owned by its pass.
    struct SRequestKey {
        int32_t nKind = 0;
        int64_t llIndex = 0;
        int64_t llPart = 0;
        uint64_t ullPass = 0;
        bool bAnswered = false;
    };
    // What the callbacks of other threads reach: the one lock, the life flag, and what the assets manager's events
    // compare before taking the lock.
    struct SShared {
        std::recursive_mutex mutex;
        bool bAlive = true;
        std::atomic<int64_t> llTransactionId{-1};
        std::atomic<bool> bAutoConfirm{false};
        std::atomic<bool> bWaiting{false};
    };
    using Callback = IKtvCachedFilesService::RequestedCachedFileCallback;

    bool IsLoadingLocked() const;
    bool IsEmptyLocked() const;
    void SetList(AssetList& target, const AssetList& vecList);
    void SetList(AssetList& target, AssetList&& vecList);
    void EnsureListeners();
    void RequestDescriptor(int32_t nKind, int64_t llIndex, const CKtvVariant& descriptor);
    void Request(int32_t nKind, int64_t llIndex, int64_t llPart, const CKtvVariant* pName);
    bool IsLoaded(int32_t nKind, const CKtvVariant& descriptor) const;
    void StoreAnswer(const SRequestKey& key, Response& response);
    __SCachedResourceStoreData__& RecordOf(const SRequestKey& key, bool& bNew);
    void Enqueue(int64_t llTransaction, __SCachedResourceStoreData__& record);
    void EnqueueFromFiles(int64_t llTransaction, const __SCachedResourceStoreData__& record,
                          const CKtvVariant& descriptor);
    void EnqueueFromMemory(int64_t llTransaction, __SCachedResourceStoreData__& record,
                           const CKtvVariant& descriptor);
    const AssetList* ListOf(int32_t nKind) const;
    // Back to idle: lists, records, keys and counters emptied, callback and retry released, waiting cleared.
    void EndPass();
    void NothingToLoad();
    void ScheduleRetry();
    void OnTransactionEnd(libzarn::IEvent* pEvent, bool bCompleted);
    std::shared_ptr<libzarn::IAnimateable> DelayOnOwnerWindow(std::function<void()> fnBody, long long llDelay);
    std::shared_ptr<libzarn::IAnimateable> DelayOnRootWindow(std::function<void()> fnBody, long long llDelay);

    std::weak_ptr<libzarn::IDisplayObject> m_wpMessageOwner;
    bool m_bHasMessageOwner = false;
    libzarn::CAssetsManager* m_pAssetsManager = nullptr;
    IKtvCachedFilesService* m_pCachedFilesService = nullptr;
    // The manager is the application's own: it goes with the application, which a helper may outlive.
    bool m_bApplicationsManager = false;
    void* m_pUserDefinedData = nullptr;
    std::shared_ptr<SShared> m_spShared = std::make_shared<SShared>();
    AssetList m_vecTextures;
    AssetList m_vecSounds;
    AssetList m_vecFonts;
    AssetList m_vecBitmaps;
    AssetList m_vecMemoryFiles;
    std::vector<std::unique_ptr<__SCachedResourceStoreData__>> m_vecReceived;
    int64_t m_nTotalCachedResourcesRequested = 0;
    int64_t m_nTotalCachedResourcesReceived = 0;
    std::shared_ptr<libzarn::IAnimateable> m_spRetryDelayCall;
    std::shared_ptr<Callback> m_spResponseCallback;
    std::shared_ptr<libzarn::CEventListener> m_spCompleteListener;
    std::shared_ptr<libzarn::CEventListener> m_spCanceledListener;
    std::shared_ptr<libzarn::IAnimateable> m_spNoticeDelayCall;
    // The keys of the current pass and its number; an answer bound to another pass is dropped unread.
    std::vector<std::unique_ptr<SRequestKey>> m_vecKeys;
    uint64_t m_ullPass = 0;
};

} // namespace ktvpokerlib
