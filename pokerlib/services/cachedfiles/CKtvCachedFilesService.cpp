// The file cache: requests, the conditional downloads on pooled listeners, their outcomes and the index file.

#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"

#include <cstdint>
#include <cstdio>

#include "framework/app/CDevice.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/cachedfiles/CachedFileNames.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/files/CKtvAtomicFileWriter.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/KtvOMemoryStream.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {

namespace {

// Answers file requests from disk where allowed and otherwise downloads the file, keeping an index
// of tags and sizes so that a later request can ask the server whether its copy is still current.
// InitializeService must come before StartService, and requests are refused until the service is
// started. Each download has one pending record, keyed by its HTTP request id, which later
// requesters join; the completion or error handler takes that record out and answers everyone in
// it. m_mutex guards settings and pending records, m_mutexIndex the index, m_mutexIndexWriter the
// index file. m_mutexIndex may be taken under m_mutex, but not the reverse.
constexpr int kFileModeRead = 1;

bool StartsWith(const TKtvString<char>& strText, const char* pszPrefix)
{
    // Searching backwards from position 0 can match only at index 0, so a long text is not scanned
    // for a prefix it lacks.
    return strText.rfind(pszPrefix, 0) == 0;
}

// Joins without adding a separator after the folder, so a non-empty strFolder must end in a slash:
// "cache", "files/" and "a.png" give "cache:/files/a.png".
TKtvString<char> SchemePath(const char* pszScheme, const TKtvString<char>& strFolder, const TKtvString<char>& strName)
{
    return TKtvString<char>(pszScheme) + ":/" + strFolder + strName;
}

TKtvString<char> TextOf(const std::vector<unsigned char>& vecBytes)
{
    // The length is passed explicitly because the bytes carry no terminating zero.
    return TKtvString<char>(reinterpret_cast<const char*>(vecBytes.data()), vecBytes.size());
}

} // namespace

CKtvCachedFilesService::CKtvCachedFilesService() : m_varIndex(CKtvVariant::VariantMap{})
{
    void* pService = nullptr;
    // If the query fails, the pool pointer is left as it is and StartDownload refuses whenever it
    // is null; requests that can be answered from disk still work.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService))
        m_pPool = static_cast<IHttpListenerPoolService*>(pService);
}

// The order matters: pending transfers are aborted first, then the life token ends so that
// listener callbacks no longer enter the object, and finally the writer lock is taken to wait for
// an index write in progress. The guard is released at the end of the body, before the members it
// protects are destroyed.
CKtvCachedFilesService::~CKtvCachedFilesService()
{
    DestroyService();
    m_life.End();
    std::lock_guard<std::mutex> wait(m_mutexIndexWriter);
}

int CKtvCachedFilesService::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return -1;
}

// Checks the whole block before changing any member, so a refused configuration leaves the earlier
// settings in place. Only "localCacheFile" is mandatory; it must have more than 4 characters, so
// "a.db" is refused and "a.bin" accepted.
bool CKtvCachedFilesService::InitializeService(const CKtvVariant& config)
{
    const CKtvVariant* pBlock = dbread::Find(config, "cachedFilesService");
    if (!dbread::IsMap(pBlock))
        return false;
    const CKtvVariant* pIndexFile = dbread::Find(*pBlock, "localCacheFile");
    if (!pIndexFile || pIndexFile->GetType() != CKtvVariant::Type::STRING || pIndexFile->AsString().size() <= 4)
        return false;
    const CKtvVariant* pKey = dbread::Find(*pBlock, "keyInConfigDBTable");
    const CKtvVariant* pSubFolder = dbread::Find(*pBlock, "cachedFilesSubFolder");
    TKtvString<char> strSubFolder =
        pSubFolder && pSubFolder->GetType() == CKtvVariant::Type::STRING ? pSubFolder->AsString() : TKtvString<char>();
    // Trailing slashes go because LocalPath adds its own: "files//" becomes "files", and "/"
    // becomes empty, which means no sub-folder.
    while (!strSubFolder.empty() && strSubFolder.back() == '/')
        strSubFolder.pop_back();
    // The sub-folder becomes part of every local path, so it must stay below the cache folder.
    if (!strSubFolder.empty() && !cachedfiles::IsAcceptableCacheName(strSubFolder))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strIndexFile = pIndexFile->AsString();
    // A missing or empty key keeps the one already held, unlike the sub-folder and the
    // remote-assets flag, which fall back to empty and false.
    if (pKey && pKey->GetType() == CKtvVariant::Type::STRING && !pKey->AsString().empty())
        m_strConfigKey = pKey->AsString();
    m_strSubFolder = strSubFolder;
    m_bRemoteAssets = dbread::Bool(dbread::Find(*pBlock, "appUsesRemoteAssets"), false);
    return true;
}

// Clearing the index file name makes StartService fail until InitializeService has run again, and
// makes WriteIndex skip its write.
void CKtvCachedFilesService::DestroyService()
{
    StopService();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strBaseUrl.clear();
    m_strIndexFile.clear();
}

// Needs a successful InitializeService and a base URL of at least 5 characters in the
// application's config table. Settings are copied under the lock, the database and the index file
// are read without it, and the results are installed together at the end.
bool CKtvCachedFilesService::StartService()
{
    TKtvString<char> strIndexFile;
    TKtvString<char> strKey;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        strIndexFile = m_strIndexFile;
        strKey = m_strConfigKey;
    }
    if (strIndexFile.empty())
        return false;
    TKtvString<char> strBaseUrl;
    if (std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig()) {
        CKtvVariant varValue;
        if (spConfig->GetValue(strKey, varValue) && varValue.GetType() == CKtvVariant::Type::STRING)
            strBaseUrl = varValue.AsString();
    }
    if (strBaseUrl.size() < 5)
        return false;
    if (strBaseUrl.back() != '/')
        strBaseUrl += '/';
    // Read outside the lock; whatever is not a map (no file, a damaged one) starts an empty cache.
    CKtvVariant varIndex;
    varIndex.Deserialize(strIndexFile);
    if (varIndex.GetType() != CKtvVariant::Type::MAP)
        varIndex = CKtvVariant(CKtvVariant::VariantMap{});
    DropUnusableEntries(varIndex);
    // Request lock first, then index lock, the same order in which StartDownload reaches
    // FindIndexEntry. Swapping them could deadlock the two.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::lock_guard<std::mutex> index(m_mutexIndex);
    m_strBaseUrl = strBaseUrl;
    m_varIndex = std::move(varIndex);
    m_bStarted = true;
    return true;
}

// Requesters still waiting get no answer: their records are dropped here, and the handlers find
// nothing under the aborted ids.
bool CKtvCachedFilesService::StopService()
{
    // Cleared before the lock is taken. RepeatUnconditionally tests the flag under that lock, so
    // it either sees the stop or has its new record swept up by the swap below.
    m_bStarted = false;
    std::map<long long, SPending> mapPending;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        mapPending.swap(m_mapPending);
    }
    // The aborts run on the swapped-out map with the lock released, so a callback that needs the
    // lock is not blocked by this loop.
    for (auto& [llId, pending] : mapPending) {
        if (pending.spListener)
            pending.spListener->AbortOperation();
    }
    return true;
}

// True means the request was answered or has been queued, false that this requester gets no
// callback. The callback may run before this method returns, when the answer comes from disk. For
// a download it is held only weakly, so the requester must keep it alive until the answer comes.
bool CKtvCachedFilesService::RequestFile(const __SRequestedCachedFileDataRequest__& request,
                                         const std::shared_ptr<RequestedCachedFileCallback>& spCallback)
{
    const TKtvString<char>& strFile = request.strFile;
    if (!m_bStarted || strFile.empty() || !cachedfiles::IsAcceptableCacheName(strFile))
        return false;
    bool bIsUrl = StartsWith(strFile, "http");
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_strBaseUrl.empty())
            return false;
        // Files named by address come over HTTPS, plain HTTP only when the base URL itself is plain.
        if (bIsUrl && !StartsWith(strFile, "https://") &&
            !(StartsWith(strFile, "http://") && StartsWith(m_strBaseUrl, "http://")))
            return false;
    }
    // Joining is tried before the disk, so while a download of this name is running its requesters
    // share that outcome.
    if (JoinPending(request, spCallback))
        return true;
    TKtvString<char> strCacheName = strFile;
    // Without remote assets every name goes to the server, where a valid copy costs only a
    // conditional request. Files named by address take that route in both modes.
    if (m_bRemoteAssets && !bIsUrl) {
        bool bAnswered = false;
        if (!AnswerFromDisk(request, spCallback, bAnswered, strCacheName))
            return false;
        if (bAnswered)
            return true;
    }
    return StartDownload(strCacheName, bIsUrl, request, spCallback);
}

// Returns false to refuse the request. Otherwise bAnswered tells whether the requester has been
// served or a download of strCacheName must follow. strCacheName changes only for names with a
// "cache" scheme.
bool CKtvCachedFilesService::AnswerFromDisk(const __SRequestedCachedFileDataRequest__& request,
                                            const std::shared_ptr<RequestedCachedFileCallback>& spCallback,
                                            bool& bAnswered, TKtvString<char>& strCacheName) const
{
    std::vector<TKtvString<char>> vecTokens;
    request.strFile.Tokenize(vecTokens, ':');
    // A scheme name must name a file, not a scheme's folder.
    if (vecTokens.size() >= 2 && vecTokens.back().find_first_not_of('/') == TKtvString<char>::npos)
        return false;
    TKtvString<char> strAnswer;
    // Assumed served until a branch below asks for a download. A scheme name that does not exist
    // and has no "cache" part, such as "app:/a.png", keeps this value and gets an empty path as
    // its answer.
    bAnswered = true;
    if (vecTokens.size() < 2) {
        const TKtvString<char> strCached = SchemePath("cache", {}, request.strFile);
        if (!KtvFileExists(strCached)) {
            bAnswered = false;
            return true;
        }
        strAnswer = strCached;
    } else if (KtvFileExists(request.strFile)) {
        strAnswer = request.strFile;
    } else {
        // Looks at the schemes only, leaving out the last token. "cache:app:/a.png" splits into
        // "cache", "app" and "/a.png"; the first matches, and the name to download becomes
        // "a.png".
        for (size_t i = 0; i + 1 < vecTokens.size(); ++i) {
            if (vecTokens[i] == "cache") {
                strCacheName = vecTokens.back();
                strCacheName.TrimLeft('/');
                // Checked again because stripping the schemes and leading slashes yields a new
                // name, which goes into both a URL and a local path.
                if (!cachedfiles::IsAcceptableCacheName(strCacheName))
                    return false;
                bAnswered = false;
                return true;
            }
        }
    }
    if (spCallback && *spCallback) {
        __SRequestedCachedFileDataResponse__ response;
        response.strFile = strAnswer;
        response.pUserData = request.pUserData;
        (*spCallback)(&response);
    }
    return true;
}

// Adds the requester to a running download, matched by cache name when pCacheName is given and by
// the name as requested otherwise. The search is linear since the map is keyed by request id. The
// lock is recursive, so StartDownload can call this while holding it.
bool CKtvCachedFilesService::JoinPending(const __SRequestedCachedFileDataRequest__& request,
                                         const std::shared_ptr<RequestedCachedFileCallback>& spCallback,
                                         const TKtvString<char>* pCacheName)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& [llId, pending] : m_mapPending) {
        if (pCacheName ? pending.strCacheName == *pCacheName : pending.strRequestedName == request.strFile) {
            // User data and callbacks are parallel vectors: entry i of one belongs to entry i of
            // the other, so they must grow and shrink together.
            pending.vecUserData.push_back(request.pUserData);
            pending.vecCallbacks.push_back(spCallback);
            return true;
        }
    }
    return false;
}

bool CKtvCachedFilesService::StartDownload(const TKtvString<char>& strCacheName, bool bIsUrl,
                                           const __SRequestedCachedFileDataRequest__& request,
                                           const std::shared_ptr<RequestedCachedFileCallback>& spCallback)
{
    std::shared_ptr<CKtvHttpListener2> spListener = m_pPool ? m_pPool->GetHttpListener() : nullptr;
    if (!spListener)
        return false;
    // Installed before the request is sent, so that even an immediate completion finds its
    // handler.
    InstallCallbacks(spListener);
    long long llId = 0;
    SIndexEntry entry;
    bool bHasEntry = false;
    SPending pending;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Another requester may have started the same file since the first look, or named it another way
        // ("cache:app:/a.png" and "a.png" download the same cache name).
        if (JoinPending(request, spCallback, &strCacheName))
            return true;
        pending.strCacheName = strCacheName;
        pending.strRequestedName = request.strFile;
        pending.vecUserData.push_back(request.pUserData);
        pending.vecCallbacks.push_back(spCallback);
        pending.spListener = spListener;
        bHasEntry = FindIndexEntry(strCacheName, entry);
        if (bIsUrl) {
            // A known address keeps its recorded local name, so a new download replaces the old
            // copy instead of leaving it behind under another name.
            pending.strWebLocalFilename = bHasEntry && !entry.strWebLocalFilename.empty()
                                              ? entry.strWebLocalFilename
                                              : NewWebLocalFilename(request.strFile);
            // Without a recorded copy there is nothing to revalidate.
            if (entry.strWebLocalFilename.empty())
                bHasEntry = false;
        }
        llId = spListener->GenerateNextHttpRequestId();
        // The record must be in the map before sending, because the completion may arrive on
        // another thread before SendRequest returns. The map holds a copy: later joiners are added
        // there and not to the local variable.
        m_mapPending[llId] = pending;
    }
    if (SendRequest(llId, pending, bIsUrl, bHasEntry ? &entry : nullptr))
        return true;
    // Not queued: the first requester hears false, anyone who joined meanwhile an empty answer.
    SPending failed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto it = m_mapPending.find(llId);
        // A record already gone was taken by a handler or by StopService, so nobody is left to
        // answer here.
        if (it == m_mapPending.end())
            return false;
        failed = std::move(it->second);
        m_mapPending.erase(it);
    }
    // The first requester is at index 0, pushed before the record became visible to others. It is
    // removed because the false returned below is its answer.
    failed.vecUserData.erase(failed.vecUserData.begin());
    failed.vecCallbacks.erase(failed.vecCallbacks.begin());
    Answer(failed, {});
    return false;
}

// Sends a conditional request when pEntry describes an intact copy and a plain one otherwise. With
// a recorded size of 2048 and a file of 1000 bytes no tag is sent, so the server is asked for the
// whole body.
bool CKtvCachedFilesService::SendRequest(long long llId, const SPending& pending, bool bIsUrl,
                                         const SIndexEntry* pEntry)
{
    std::vector<TKtvString<char>> vecHeaders;
    if (pEntry && pEntry->bHasSize) {
        // Only a copy of the recorded size is revalidated; anything else is fetched whole.
        CKtvFile file(LocalPath(pending.strCacheName, pending.strWebLocalFilename), kFileModeRead);
        if (file.IsOpen() && file.GetSize() == pEntry->llSize)
            vecHeaders.push_back("If-None-Match: " + pEntry->strETag);
    }
    TKtvString<char> strUrl;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // For a file named by address the cache name is the full address itself; other names are
        // relative to the base URL.
        strUrl = bIsUrl ? pending.strCacheName : TKtvString<char>(m_strBaseUrl + pending.strCacheName);
    }
    // The id was stamped when it was taken, so this request carries it.
    (void)llId;
    return pending.spListener->HttpDownloadBuffer(strUrl, &vecHeaders);
}

// The handlers capture a raw this, so they enter the object only through the life token. They fill
// local variables there and call the requesters afterwards, outside the token's guard; Answer
// works from its arguments alone.
void CKtvCachedFilesService::InstallCallbacks(const std::shared_ptr<CKtvHttpListener2>& spListener)
{
    CKtvLifeToken::Weak life = m_life.GetWeak();
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nStatus) {
        SPending answer;
        TKtvString<char> strPath;
        bool bAnswer = false;
        life.RunIfAlive([&] { OnCompletedAlive(pListener, nStatus, answer, strPath, bAnswer); });
        if (bAnswer)
            Answer(answer, strPath);
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nCode, int nStatus) {
        // Aborted transfers are not reported to requesters; StopService has already discarded the
        // records of those it aborts.
        if (nCode == kTransferAborted)
            return;
        SPending answer;
        TKtvString<char> strPath;
        bool bAnswer = false;
        life.RunIfAlive([&] { OnErrorAlive(pListener, nStatus, answer, strPath, bAnswer); });
        if (bAnswer)
            Answer(answer, strPath);
    });
}

// Same path as the installed completion callback but without the life token, so the caller must
// keep the service alive during the call.
void CKtvCachedFilesService::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus)
{
    SPending answer;
    TKtvString<char> strPath;
    bool bAnswer = false;
    OnCompletedAlive(pListener, nHttpStatus, answer, strPath, bAnswer);
    if (bAnswer)
        Answer(answer, strPath);
}

void CKtvCachedFilesService::OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpStatus)
{
    if (nTransferCode == kTransferAborted)
        return;
    SPending answer;
    TKtvString<char> strPath;
    bool bAnswer = false;
    OnErrorAlive(pListener, nHttpStatus, answer, strPath, bAnswer);
    if (bAnswer)
        Answer(answer, strPath);
}

// Moves the record out under the lock, so of several competing handlers just one gets it and no
// requester is answered twice. False means it was already taken or swept up by StopService. The
// listener must not be null.
bool CKtvCachedFilesService::TakePending(CKtvHttpListener2* pListener, SPending& pending)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_mapPending.find(pListener->GetHttpOperationRequestId());
    if (it == m_mapPending.end())
        return false;
    pending = std::move(it->second);
    m_mapPending.erase(it);
    return true;
}

// Decides the outcome but leaves calling the requesters to its caller, through answer, strPath and
// bAnswer. 200 stores the body, 304 confirms the existing copy, and any other status ends with an
// empty path.
void CKtvCachedFilesService::OnCompletedAlive(CKtvHttpListener2* pListener, int nHttpStatus, SPending& answer,
                                              TKtvString<char>& strPath, bool& bAnswer)
{
    if (!m_bStarted || !pListener)
        return;
    if (nHttpStatus == 200) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            auto it = m_mapPending.find(pListener->GetHttpOperationRequestId());
            if (it == m_mapPending.end())
                return;
            // A copy, so the record stays in the map and further requesters can join while the
            // file is being written.
            answer = it->second;
        }
        strPath = StoreDownload(pListener, answer);
        // Requesters who joined while the body was written are answered too.
        bAnswer = TakePending(pListener, answer);
        return;
    }
    if (!TakePending(pListener, answer))
        return;
    bAnswer = true;
    if (nHttpStatus != 304)
        return;
    strPath = LocalPath(answer.strCacheName, answer.strWebLocalFilename);
    // bRepeated limits the recovery below to one extra fetch, so a server that keeps replying 304
    // cannot cause an endless loop.
    if (KtvFileExists(strPath) || answer.bRepeated)
        return;
    // The copy the server confirmed is gone: forget it and fetch it whole once.
    {
        std::lock_guard<std::mutex> index(m_mutexIndex);
        if (m_varIndex.GetType() == CKtvVariant::Type::MAP)
            m_varIndex.AsMap().erase(answer.strCacheName);
    }
    m_bIndexDirty = true;
    WriteIndex();
    // Once the repeat is queued, the requesters wait in its new record, so this outcome must not
    // answer them too. If it could not be queued, they get an empty path.
    if (RepeatUnconditionally(answer)) {
        bAnswer = false;
        return;
    }
    strPath.clear();
}

// Queues the same record again on its listener under a new request id, without a tag. On false the
// caller still owns the requesters, since the map received only a copy.
bool CKtvCachedFilesService::RepeatUnconditionally(SPending& pending)
{
    pending.bRepeated = true;
    // StartDownload gives a web file name to files named by address and to no others, so its
    // presence tells the two kinds apart.
    const bool bIsUrl = !pending.strWebLocalFilename.empty();
    long long llId = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_bStarted)
            return false;
        llId = pending.spListener->GenerateNextHttpRequestId();
        m_mapPending[llId] = pending;
    }
    if (SendRequest(llId, pending, bIsUrl, nullptr))
        return true;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_mapPending.erase(llId);
    return false;
}

// Writes the body, then updates the index, so that a new tag is recorded only once its file is in
// place. Entries are keyed by cache name, or by the full address for web files.
TKtvString<char> CKtvCachedFilesService::StoreDownload(CKtvHttpListener2* pListener, const SPending& pending)
{
    const TKtvString<char> strHeader = TextOf(pListener->GetHeaderData());
    int64_t llLength = 0;
    GetHttpHeaderContentLength(strHeader, llLength);
    TKtvString<char> strETag;
    GetHttpHeaderETag(strHeader, strETag);
    const TKtvString<char> strPath = LocalPath(pending.strCacheName, pending.strWebLocalFilename);
    // Into a temporary file renamed over the copy, so a reader never sees half a file; never under the lock.
    const std::vector<unsigned char>& vecBody = pListener->GetResponseData();
    CKtvAtomicFileWriter writer(strPath);
    const bool bWritten = writer.IsOpen() && writer.Write(vecBody.data(), vecBody.size()) && writer.Commit();
    {
        std::lock_guard<std::mutex> index(m_mutexIndex);
        if (m_varIndex.GetType() != CKtvVariant::Type::MAP)
            m_varIndex = CKtvVariant(CKtvVariant::VariantMap{});
        CKtvVariant::VariantMap& mapIndex = m_varIndex.AsMap();
        if (bWritten) {
            CKtvVariant::VariantMap mapEntry;
            mapEntry["etag"] = std::make_shared<CKtvVariant>(cachedfiles::StorableETag(strETag));
            // This is the length announced in the header; SendRequest later compares it with the
            // size of the file on disk before sending the tag.
            mapEntry["size"] = std::make_shared<CKtvVariant>(static_cast<long long>(llLength < 0 ? 0 : llLength));
            if (!pending.strWebLocalFilename.empty())
                mapEntry["webLocalFilename"] = std::make_shared<CKtvVariant>(pending.strWebLocalFilename);
            mapIndex[pending.strCacheName] = std::make_shared<CKtvVariant>(std::move(mapEntry));
        } else {
            // A copy that could not be written must not be revalidated against the new tag.
            mapIndex.erase(pending.strCacheName);
        }
    }
    m_bIndexDirty = true;
    // Called after the index lock is released, because WriteIndex takes that lock itself and it is
    // not recursive.
    WriteIndex();
    return strPath;
}

// Answers after a failed transfer: with the packaged copy if there is one, for example
// "app:/img/a.png" for "img/a.png", otherwise with an empty path. The fallback applies to every
// failure that gets here, not only to 404.
void CKtvCachedFilesService::OnErrorAlive(CKtvHttpListener2* pListener, int nHttpStatus, SPending& answer,
                                          TKtvString<char>& strPath, bool& bAnswer)
{
    if (!m_bStarted || !pListener || !TakePending(pListener, answer))
        return;
    bAnswer = true;
    if (nHttpStatus == 404) {
        bool bForgot = false;
        {
            std::lock_guard<std::mutex> index(m_mutexIndex);
            if (m_varIndex.GetType() == CKtvVariant::Type::MAP)
                bForgot = m_varIndex.AsMap().erase(answer.strCacheName) != 0;
        }
        // The file is deleted only when the index knew it, and outside the index lock, because
        // LocalPath takes the request lock and must not do so under the index lock.
        if (bForgot) {
            KtvDeleteFile(LocalPath(answer.strCacheName, answer.strWebLocalFilename));
            m_bIndexDirty = true;
            WriteIndex();
        }
    }
    // The copy packaged with the application, when there is one; files named by address have none.
    if (answer.strWebLocalFilename.empty()) {
        const TKtvString<char> strPackaged = SchemePath("app", {}, answer.strCacheName);
        if (KtvFileExists(strPackaged))
            strPath = strPackaged;
    }
}

// Removes entries without a readable tag or size, which could not be used for a conditional
// request. varIndex must already be a map; StartService ensures that.
void CKtvCachedFilesService::DropUnusableEntries(CKtvVariant& varIndex)
{
    CKtvVariant::VariantMap& mapIndex = varIndex.AsMap();
    for (auto it = mapIndex.begin(); it != mapIndex.end();) {
        SIndexEntry entry;
        if (it->second && ReadEntry(*it->second, entry) && entry.bHasSize)
            ++it;
        else
            it = mapIndex.erase(it);
    }
}

bool CKtvCachedFilesService::FindIndexEntry(const TKtvString<char>& strCacheName, SIndexEntry& entry) const
{
    std::lock_guard<std::mutex> index(m_mutexIndex);
    const CKtvVariant* pEntry = dbread::Find(m_varIndex, strCacheName.c_str());
    return pEntry && ReadEntry(*pEntry, entry);
}

// Fills a fresh entry: fields missing from the stored data are not reset, so a reused one would
// keep old values. True needs only a text tag; bHasSize reports separately whether the size is
// usable.
bool CKtvCachedFilesService::ReadEntry(const CKtvVariant& varEntry, SIndexEntry& entry)
{
    const CKtvVariant* pEntry = &varEntry;
    if (!dbread::IsMap(pEntry))
        return false;
    const CKtvVariant* pETag = dbread::Find(*pEntry, "etag");
    // A tag of another kind counts as no entry; one that could add header lines counts as none sent.
    if (!pETag || pETag->GetType() != CKtvVariant::Type::STRING)
        return false;
    entry.strETag = cachedfiles::StorableETag(pETag->AsString());
    const CKtvVariant* pSize = dbread::Find(*pEntry, "size");
    const int nSizeKind = pSize ? static_cast<int>(pSize->GetType()) : -1;
    // Relies on the integer types standing together in the enum from BYTE to UINT64. A missing
    // size becomes -1 and falls outside that range.
    if (nSizeKind >= static_cast<int>(CKtvVariant::Type::BYTE) && nSizeKind <= static_cast<int>(CKtvVariant::Type::UINT64)) {
        const bool bUnsigned = pSize->GetType() == CKtvVariant::Type::UINT64;
        // An unsigned value above INT64_MAX would turn negative in a signed size, so it is mapped
        // to -1 and, like negative sizes, leaves bHasSize false.
        const long long llSize = !bUnsigned                       ? pSize->AsInt64()
                                 : pSize->AsUInt64() <= INT64_MAX ? static_cast<long long>(pSize->AsUInt64())
                                                                  : -1;
        entry.bHasSize = llSize >= 0;
        entry.llSize = entry.bHasSize ? llSize : 0;
    }
    const CKtvVariant* pWebName = dbread::Find(*pEntry, "webLocalFilename");
    // The name is read from the index file and becomes part of a local path, so only a plain file
    // name is taken over.
    if (pWebName && pWebName->GetType() == CKtvVariant::Type::STRING &&
        cachedfiles::IsPlainFileName(pWebName->AsString()))
        entry.strWebLocalFilename = pWebName->AsString();
    return true;
}

// With sub-folder "files", "img/a.png" maps to "cache:/files/img/a.png" and a web file to
// "cache:/files/webcache/" plus its name. Without a sub-folder both lie directly under "cache:/".
// Takes the request lock, so it must not be called with the index lock held.
TKtvString<char> CKtvCachedFilesService::LocalPath(const TKtvString<char>& strCacheName,
                                                   const TKtvString<char>& strWebName) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!strWebName.empty())
        return SchemePath("cache", m_strSubFolder.empty() ? TKtvString<char>() : m_strSubFolder + "/webcache/",
                          strWebName);
    return SchemePath("cache", m_strSubFolder.empty() ? TKtvString<char>() : m_strSubFolder + "/", strCacheName);
}

// The local name comes from a new UUID, so only the extension depends on the address. The result
// is cut to 95 characters by the buffer.
TKtvString<char> CKtvCachedFilesService::NewWebLocalFilename(const TKtvString<char>& strUrl) const
{
    char szName[96];
    std::snprintf(szName, sizeof(szName), "%s.%s", libzarn::CDevice::GetInstance()->GenerateNewUUID().c_str(),
                  cachedfiles::UrlExtension(strUrl).c_str());
    return szName;
}

// Callers change the index, set m_bIndexDirty and then call this. One thread writes at a time; the
// others leave their change to it through the flag.
void CKtvCachedFilesService::WriteIndex()
{
    for (;;) {
        std::unique_lock<std::mutex> writer(m_mutexIndexWriter, std::try_to_lock);
        // The write in flight picks this change up when it is done.
        if (!writer.owns_lock())
            return;
        // The flag is cleared before the index is encoded. A change made during the write sets it
        // again and causes another round instead of being lost.
        while (m_bIndexDirty.exchange(false)) {
            TKtvString<char> strIndexFile;
            {
                std::lock_guard<std::recursive_mutex> lock(m_mutex);
                strIndexFile = m_strIndexFile;
            }
            if (strIndexFile.empty())
                continue;
            // The bytes are made under the index's own lock, the file written outside it: requests that join or
            // start a download meanwhile wait for neither the disk nor the request lock. Encoding the index
            // straight away costs less than copying a large one (a node and a key per entry) to encode later.
            KtvMemoryBuffer::KtvOMemoryStream stream;
            {
                std::lock_guard<std::mutex> index(m_mutexIndex);
                m_varIndex.Serialize(stream);
            }
            CKtvAtomicFileWriter file(strIndexFile);
            if (file.IsOpen() && file.Write(stream.GetData(), stream.GetSize()))
                file.Commit();
        }
        writer.unlock();
        // Closes a gap: another thread may set the flag after the inner loop ended but before the
        // unlock, fail to get the writer lock and leave. Checking again after the unlock picks
        // that change up.
        if (!m_bIndexDirty.load())
            return;
    }
}

// Calls each requester with its own user data; an empty path means the file is not available. It
// is called with no lock of the service held, so a callback may request further files. Callbacks
// that have expired are skipped.
void CKtvCachedFilesService::Answer(const SPending& pending, const TKtvString<char>& strPath)
{
    __SRequestedCachedFileDataResponse__ response;
    for (size_t i = 0; i < pending.vecCallbacks.size() && i < pending.vecUserData.size(); ++i) {
        // Set again for each requester, because the callback receives a pointer to the response
        // and may change or move out its text.
        response.strFile = strPath;
        response.pUserData = pending.vecUserData[i];
        if (std::shared_ptr<RequestedCachedFileCallback> spCallback = pending.vecCallbacks[i].lock()) {
            if (*spCallback)
                (*spCallback)(&response);
        }
    }
}

} // namespace ktvpokerlib
