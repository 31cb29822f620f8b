#pragma once
// CKtvCachedFilesService: fetches remote files through pooled HTTP listeners into the cache folder and keeps an index
// of their entity tags, so a file is transferred once and then revalidated; one download per name serves all asking.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class IHttpListenerPoolService;

class CKtvCachedFilesService : public IKtvCachedFilesService {
public:
    // Looks up the listener pool.
    CKtvCachedFilesService();
    // Stops the service (pending requesters are not answered) and waits for a running index write.
    ~CKtvCachedFilesService() override;
    CKtvCachedFilesService(const CKtvCachedFilesService&) = delete;
    CKtvCachedFilesService& operator=(const CKtvCachedFilesService&) = delete;

    // Consumes nothing.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Reads the "cachedFilesService" block; false without it, without a "localCacheFile" longer than 4 characters,
    // or with a sub-folder that is not a plain relative path.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    // Reads the base URL from the application configuration and loads the index; false without an index path or
    // with a base URL shorter than 5 characters. A second call reloads both.
    bool StartService() override;
    // Aborts every pending download; their requesters are not answered.
    bool StopService() override;
    bool RequestFile(const __SRequestedCachedFileDataRequest__& request,
                     const std::shared_ptr<RequestedCachedFileCallback>& spCallback) override;

    // The listener callbacks, on the listener's worker thread.
    void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus);
    void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpStatus);

    // Transfer code of a transfer aborted by StopService.
    static constexpr int kTransferAborted = 42;

    struct __SRequestedCachedFileDataRequestInternal__ {
        TKtvString<char> strCacheName;
        TKtvString<char> strRequestedName;
        std::vector<void*> vecUserData;
        std::vector<std::weak_ptr<RequestedCachedFileCallback>> vecCallbacks;
        std::shared_ptr<CKtvHttpListener2> spListener;
        TKtvString<char> strWebLocalFilename;
        // Set once the request was repeated without If-None-Match after a 304 for a vanished copy.
        bool bRepeated = false;
    };

private:
    using SPending = __SRequestedCachedFileDataRequestInternal__;
    struct SIndexEntry {
        TKtvString<char> strETag;
        int64_t llSize = 0;
        bool bHasSize = false;
        TKtvString<char> strWebLocalFilename;
    };

    bool AnswerFromDisk(const __SRequestedCachedFileDataRequest__& request,
                        const std::shared_ptr<RequestedCachedFileCallback>& spCallback, bool& bAnswered,
                        TKtvString<char>& strCacheName) const;
    // Adds the requester to a download in flight of the same requested name, or of the same cache name when given.
    bool JoinPending(const __SRequestedCachedFileDataRequest__& request,
                     const std::shared_ptr<RequestedCachedFileCallback>& spCallback,
                     const TKtvString<char>* pCacheName = nullptr);
    bool StartDownload(const TKtvString<char>& strCacheName, bool bIsUrl,
                       const __SRequestedCachedFileDataRequest__& request,
                       const std::shared_ptr<RequestedCachedFileCallback>& spCallback);
    // Queues the GET of a stored record on its listener; false when the listener refused it.
    bool SendRequest(long long llId, const SPending& pending, bool bIsUrl, const SIndexEntry* pEntry);
    // Takes the pending record of the listener's request out of the map; false without one.
    bool TakePending(CKtvHttpListener2* pListener, SPending& pending);
    void OnCompletedAlive(CKtvHttpListener2* pListener, int nHttpStatus, SPending& answer, TKtvString<char>& strPath,
                          bool& bAnswer);
    void OnErrorAlive(CKtvHttpListener2* pListener, int nHttpStatus, SPending& answer, TKtvString<char>& strPath,
                      bool& bAnswer);
    // Stores a 200 body and its index entry; answers the local path.
    TKtvString<char> StoreDownload(CKtvHttpListener2* pListener, const SPending& pending);
    // Sends the request once more without If-None-Match under a new id; false when that could not be queued.
    bool RepeatUnconditionally(SPending& pending);
    bool FindIndexEntry(const TKtvString<char>& strCacheName, SIndexEntry& entry) const;
    // False for an entry that counts as absent (not a map, or an "etag" that is not a string).
    static bool ReadEntry(const CKtvVariant& varEntry, SIndexEntry& entry);
    // Keeps the entries with a string "etag" and an integer "size" of at least 0.
    static void DropUnusableEntries(CKtvVariant& varIndex);
    TKtvString<char> LocalPath(const TKtvString<char>& strCacheName, const TKtvString<char>& strWebName) const;
    TKtvString<char> NewWebLocalFilename(const TKtvString<char>& strUrl) const;
    // Writes the index from snapshots, one write at a time; a change during a write is written right after it.
    void WriteIndex();
    void InstallCallbacks(const std::shared_ptr<CKtvHttpListener2>& spListener);
    static void Answer(const SPending& pending, const TKtvString<char>& strPath);

    TKtvString<char> m_strIndexFile;
    TKtvString<char> m_strConfigKey = "cdnassets";
    TKtvString<char> m_strSubFolder;
    bool m_bRemoteAssets = false;
    IHttpListenerPoolService* m_pPool = nullptr;
    CKtvVariant m_varIndex;
    TKtvString<char> m_strBaseUrl;
    std::atomic<bool> m_bStarted{false};
    // Guards the base URL and the pending map; no file is read or written under it.
    mutable std::recursive_mutex m_mutex;
    // Guards the index alone, taken after m_mutex where both are held.
    mutable std::mutex m_mutexIndex;
    std::map<long long, SPending> m_mapPending;

    std::mutex m_mutexIndexWriter;
    std::atomic<bool> m_bIndexDirty{false};
    // Listener callbacks run only while the service lives.
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
