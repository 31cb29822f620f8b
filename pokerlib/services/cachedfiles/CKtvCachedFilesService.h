#pragma once
// CKtvCachedFilesService: the HTTP file cache. Each address has one file in the cache folder, named by a stable hash
// of the address; a fetch replaces it only when the download succeeds, and a failed fetch falls back to the old copy.

#include <map>
#include <memory>
#include <mutex>

#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"

class CKtvHttpListener2;

namespace ktvpokerlib {

class CKtvCachedFilesService : public IKtvCachedFilesService {
public:
    // The folder is created when missing.
    explicit CKtvCachedFilesService(const TKtvString<char>& strCacheFolder);
    // Stops the transfer in progress and waits for its worker; pending functions are dropped uncalled.
    ~CKtvCachedFilesService() override;
    CKtvCachedFilesService(const CKtvCachedFilesService&) = delete;
    CKtvCachedFilesService& operator=(const CKtvCachedFilesService&) = delete;

    uint64_t RequestCachedFile(const TKtvString<char>& strUrl, FileReadyFunction fnReady) override;
    void CancelRequest(uint64_t ullRequestId) override;

    // The cache file an address maps to (folder, 16 hex digits of its hash, and the address's short extension).
    TKtvString<char> GetCacheFileName(const TKtvString<char>& strUrl) const;

private:
    struct SPending {
        FileReadyFunction fnReady;
        TKtvString<char> strFile;
    };
    void OnTransferEnded(CKtvHttpListener2* pListener);

    TKtvString<char> m_strFolder;
    bool m_bFolderUsable = false;
    std::unique_ptr<CKtvHttpListener2> m_spListener;
    // Guards m_mapPending only; never held while a function runs.
    std::mutex m_mutexPending;
    std::map<uint64_t, SPending> m_mapPending;
    // Held while a function runs, so a cancel can wait for it; recursive for a cancel from inside a function.
    std::recursive_mutex m_mutexCall;
};

} // namespace ktvpokerlib
