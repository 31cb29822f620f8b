// The HTTP file cache: one listener performs the fetches in order; each answer goes to the request's function.

#include "pokerlib/services/cachedfiles/CKtvCachedFilesService.h"

#include <cctype>
#include <cstdio>

#include "shared/files/KtvPathFunctions.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {

namespace {

bool IsHttpAddress(const TKtvString<char>& strUrl)
{
    return strUrl.rfind("https://", 0) == 0 || strUrl.rfind("http://", 0) == 0;
}

// FNV-1a over the whole address: stable across runs, so the cache survives a restart.
uint64_t StableHash(const TKtvString<char>& strText)
{
    uint64_t ullHash = 14695981039346656037ull;
    for (unsigned char c : strText) {
        ullHash ^= c;
        ullHash *= 1099511628211ull;
    }
    return ullHash;
}

// The extension of the address's last path segment when it is 1 to 8 letters or digits (loaders read the format
// from it); otherwise none, so nothing of the address reaches the file name but the hash.
TKtvString<char> ShortExtension(const TKtvString<char>& strUrl)
{
    const size_t nEnd = strUrl.find_first_of("?#");
    const TKtvString<char> strPath = strUrl.substr(0, nEnd);
    const size_t nSlash = strPath.rfind('/');
    const size_t nDot = strPath.rfind('.');
    if (nDot == TKtvString<char>::npos || (nSlash != TKtvString<char>::npos && nDot < nSlash))
        return {};
    TKtvString<char> strExt = strPath.substr(nDot + 1);
    if (strExt.empty() || strExt.size() > 8)
        return {};
    for (char& c : strExt) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return "." + strExt;
}

} // namespace

CKtvCachedFilesService::CKtvCachedFilesService(const TKtvString<char>& strCacheFolder)
    : m_strFolder(strCacheFolder), m_spListener(std::make_unique<CKtvHttpListener2>())
{
    while (m_strFolder.size() > 1 && m_strFolder.back() == '/')
        m_strFolder.pop_back();
    m_bFolderUsable = !m_strFolder.empty() && (KtvCreateDirectory(m_strFolder) || KtvFolderExists(m_strFolder));
    // Status 400 and above fails the transfer, so an error page never replaces a cached file.
    m_spListener->SetFailOnError(true);
    m_spListener->SetHttpRequestCompleteCallback(
        [this](CKtvHttpListener2* pListener, int) { OnTransferEnded(pListener); });
    m_spListener->SetHttpRequestErrorCallback(
        [this](CKtvHttpListener2* pListener, int, int) { OnTransferEnded(pListener); });
}

CKtvCachedFilesService::~CKtvCachedFilesService()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexPending);
        m_mapPending.clear();
    }
    m_spListener.reset();
}

TKtvString<char> CKtvCachedFilesService::GetCacheFileName(const TKtvString<char>& strUrl) const
{
    char szHash[17];
    std::snprintf(szHash, sizeof(szHash), "%016llx", static_cast<unsigned long long>(StableHash(strUrl)));
    return m_strFolder + "/" + szHash + ShortExtension(strUrl);
}

uint64_t CKtvCachedFilesService::RequestCachedFile(const TKtvString<char>& strUrl, FileReadyFunction fnReady)
{
    if (!fnReady || !m_bFolderUsable || !IsHttpAddress(strUrl))
        return 0;
    const TKtvString<char> strFile = GetCacheFileName(strUrl);
    // Held across the queuing, so the answer (which takes the same lock) finds the request registered.
    std::lock_guard<std::mutex> lock(m_mutexPending);
    const long long llId = m_spListener->GenerateNextHttpRequestId();
    if (llId <= 0 || !m_spListener->HttpDownloadFile(strUrl, strFile))
        return 0;
    m_mapPending[static_cast<uint64_t>(llId)] = SPending{std::move(fnReady), strFile};
    return static_cast<uint64_t>(llId);
}

void CKtvCachedFilesService::CancelRequest(uint64_t ullRequestId)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexPending);
        m_mapPending.erase(ullRequestId);
    }
    // Waits for a function that is running now (or is this thread's own).
    std::lock_guard<std::recursive_mutex> wait(m_mutexCall);
}

void CKtvCachedFilesService::OnTransferEnded(CKtvHttpListener2* pListener)
{
    std::lock_guard<std::recursive_mutex> call(m_mutexCall);
    SPending pending;
    {
        std::lock_guard<std::mutex> lock(m_mutexPending);
        auto it = m_mapPending.find(static_cast<uint64_t>(pListener->GetHttpOperationRequestId()));
        if (it == m_mapPending.end())
            return;
        pending = std::move(it->second);
        m_mapPending.erase(it);
    }
    // A successful fetch put the new copy in place; a failed one kept the old copy, served when there is one.
    const bool bReady = KtvFileExists(pending.strFile);
    pending.fnReady(bReady, bReady ? pending.strFile : TKtvString<char>());
}

} // namespace ktvpokerlib
