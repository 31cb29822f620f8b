// The worker loop of CKtvHttpListener2: preparing the easy handle, performing one request, and libcurl's callbacks.
#include "shared/http/CKtvHttpListener2.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>

#include "shared/files/CKtvAtomicFileWriter.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/http/CKtvTrustStoreCache.h"

namespace
{

using Lock = std::lock_guard<std::recursive_mutex>;

template <typename T>
void SetOption(CURL* pCurl, CURLoption option, T value)
{
    // A refused option leaves libcurl's default in place; the transfer then reports any resulting failure.
    (void)curl_easy_setopt(pCurl, option, value);
}

} // namespace

void CKtvHttpListener2::WorkerRun()
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    // The handle outlives a run with its open connections, so that the next run's requests to the same server need
    // no new connection and handshake; the cookies of an earlier run are forgotten.
    if (m_pCurl)
        SetOption(m_pCurl, CURLOPT_COOKIELIST, "ALL");
    // The stop mark is tested under the same lock that hands out the next request, so a stop asked for between
    // two requests is never lost. An abort marks the requests waiting behind the transfer it stops; they are
    // reported here, not performed.
    while (!m_bStop && !m_dequeRequests.empty()) {
        m_bBusy = true;
        m_bTransferring = true;
        m_bAbort = false;
        if (!m_pCurl)
            m_pCurl = CreateEasyHandle();
        __SHttpRequestParams__ const request = m_dequeRequests.front();
        if (request.bAborted) {
            m_vecHeaderData.clear();
            m_vecResponseData.clear();
            m_llOperationRequestId = request.llRequestId;
        } else if (m_pCurl) {
            // The store may still be being built; the listener's callers need not wait for it.
            lock.unlock();
            AcquireTrust();
            lock.lock();
            PrepareTransfer();
        }
        CURL* const pCurl = m_pCurl;
        lock.unlock();

        long lHttpStatus = 0;
        int nResult = CURLE_ABORTED_BY_CALLBACK;
        if (!request.bAborted)
            nResult = pCurl ? PerformRequest(pCurl, request, lHttpStatus) : CURLE_FAILED_INIT;
        if (nResult == CURLE_OK) {
            if (m_fnComplete)
                m_fnComplete(this, static_cast<int>(lHttpStatus));
        } else if (m_fnError) {
            m_fnError(this, nResult, static_cast<int>(lHttpStatus));
        }

        lock.lock();
        if (!m_dequeRequests.empty())
            m_dequeRequests.pop_front();
        m_bTransferring = false;
        m_bAbort = false;
    }
    m_dequeRequests.clear();  // after a stop: the rest is dropped without a callback
    if (m_bStop && m_pCurl) {
        curl_easy_cleanup(m_pCurl);  // a stopped listener keeps no connection
        m_pCurl = nullptr;
        m_strHandleTrustKey.clear();
    }
    m_bBusy = false;
}

// The trust of the next request, fixed for the whole of it: the store its connections verify with and the key of
// that store's content together with the verification settings (all fixed on in this class), so that a kept
// connection or a TLS session serves only requests under the trust that verified it.
void CKtvHttpListener2::AcquireTrust()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutexCurlGuard);
        m_strTransferCABundle = ms_strGlobalCABundleFile;
    }
    X509_STORE_free(m_pTransferStore);
    m_pTransferStore = nullptr;
    if (m_strTransferCABundle.empty()) {
        // libcurl reads the system's CAs itself, for each connection; the key names that trust alone.
        m_strTransferTrustKey = "system";
        return;
    }
    std::string strDigest;
    m_pTransferStore = CKtvTrustStoreCache::Instance().Acquire(std::string(m_strTransferCABundle), strDigest);
    m_strTransferTrustKey = m_pTransferStore ? "store " + strDigest + "; peer, host, TLS 1.2 or later" : "unreadable";
}

// A new easy handle in place of the old one, whose connections and sessions go with it; the cookies of this worker
// run stay.
void CKtvHttpListener2::ReplaceEasyHandle()
{
    curl_slist* pCookies = nullptr;
    if (curl_easy_getinfo(m_pCurl, CURLINFO_COOKIELIST, &pCookies) != CURLE_OK)
        pCookies = nullptr;
    curl_easy_cleanup(m_pCurl);
    m_pCurl = CreateEasyHandle();  // without one the request fails, and the next one makes a handle again
    for (curl_slist* p = pCookies; p && m_pCurl; p = p->next)
        SetOption(m_pCurl, CURLOPT_COOKIELIST, p->data);
    curl_slist_free_all(pCookies);
    m_strHandleTrustKey.clear();
}

void CKtvHttpListener2::PrepareTransfer()
{
    m_vecHeaderData.clear();
    m_vecResponseData.clear();
    if (m_strHandleTrustKey != m_strTransferTrustKey) {
        // A handle that has served no request yet has nothing to drop.
        if (!m_strHandleTrustKey.empty())
            ReplaceEasyHandle();
        m_strHandleTrustKey = m_strTransferTrustKey;
    }
    if (!m_pCurl)
        return;
    curl_easy_reset(m_pCurl);

    CURL* const c = m_pCurl;
    SetOption(c, CURLOPT_CONNECTTIMEOUT, m_lTimeout);
    // A server that goes quiet, or sends next to nothing, must not hold this request and the queue behind it.
    SetOption(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    SetOption(c, CURLOPT_LOW_SPEED_TIME, m_lStallTimeout);
    SetOption(c, CURLOPT_FAILONERROR, m_bFailOnError ? 1L : 0L);
    // Verification is fixed on; no setting of this class can turn it off.
    SetOption(c, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(c, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    SetOption(c, CURLOPT_SSL_CTX_FUNCTION, &CKtvHttpListener2::OnSslContext);
    SetOption(c, CURLOPT_SSL_CTX_DATA, static_cast<void*>(this));
    if (!m_strTransferCABundle.empty()) {
        // With an extra bundle each connection gets the request's store of system and extra CAs (OnSslContext), so
        // libcurl loads no CA file of its own: reading the whole system bundle for every connection costs far more
        // than the request.
        SetOption(c, CURLOPT_CAINFO, static_cast<char const*>(nullptr));
        SetOption(c, CURLOPT_CAPATH, static_cast<char const*>(nullptr));
    }
    // Only the web protocols, for the first URL and for every redirect: no file:, no other scheme.
    SetOption(c, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    long const lIpResolve = (m_bForceIPv4 && !m_bForceIPv6)   ? static_cast<long>(CURL_IPRESOLVE_V4)
                            : (m_bForceIPv6 && !m_bForceIPv4) ? static_cast<long>(CURL_IPRESOLVE_V6)
                                                              : static_cast<long>(CURL_IPRESOLVE_WHATEVER);
    SetOption(c, CURLOPT_IPRESOLVE, lIpResolve);
    SetOption(c, CURLOPT_RESUME_FROM, 0L);
    SetOption(c, CURLOPT_NOSIGNAL, 1L);
    SetOption(c, CURLOPT_NOPROGRESS, 0L);
    SetOption(c, CURLOPT_XFERINFOFUNCTION, &CKtvHttpListener2::OnProgress);
    SetOption(c, CURLOPT_XFERINFODATA, static_cast<void*>(this));
    SetOption(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    if (!m_strUserAgent.empty()) {
        SetOption(c, CURLOPT_USERAGENT, m_strUserAgent.c_str());
    } else {
        std::lock_guard<std::recursive_mutex> guard(m_mutexCurlGuard);
        if (!ms_strGlobalUserAgent.empty())
            SetOption(c, CURLOPT_USERAGENT, ms_strGlobalUserAgent.c_str());
    }
    SetOption(c, CURLOPT_WRITEFUNCTION, &CKtvHttpListener2::WriteToBuffer);
    SetOption(c, CURLOPT_WRITEDATA, static_cast<void*>(this));
    SetOption(c, CURLOPT_HEADERFUNCTION, &CKtvHttpListener2::WriteHeader);
    SetOption(c, CURLOPT_HEADERDATA, static_cast<void*>(this));
    // The in-memory cookie engine: cookies of one answer go with the later requests of this worker run. It is
    // started with an empty cookie line rather than the empty cookie-file name, whose file-list entry the
    // libcurl 7.88 reset forgets to free; the engine and its cookies outlive the reset either way.
    SetOption(c, CURLOPT_COOKIELIST, "");
    SetOption(c, CURLOPT_FOLLOWLOCATION, 1L);
    SetOption(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Every request, the first one and each redirect, passes OnPreRequest before it is sent.
    SetOption(c, CURLOPT_PREREQFUNCTION, &CKtvHttpListener2::OnPreRequest);
    SetOption(c, CURLOPT_PREREQDATA, static_cast<void*>(this));
}

void CKtvHttpListener2::ApplyOptions(CURL* pCurl, __SHttpRequestParams__ const& request)
{
    bool bPost = false;
    bool bHasBody = false;
    for (auto const& [nOption, value] : request.vecOptions) {
        auto const option = static_cast<CURLoption>(nOption);
        if (nOption == CURLOPT_POSTFIELDS) {
            SetOption(pCurl, option, request.strBody.c_str());
            bHasBody = true;
        } else if (nOption == CURLOPT_POSTFIELDSIZE) {
            SetOption(pCurl, option, static_cast<long>(request.strBody.size()));
        } else if (value.GetType() == CKtvVariant::Type::VOID_P) {
            SetOption(pCurl, option, value.AsVoidP());
        } else if (value.GetType() == CKtvVariant::Type::STRING) {
            SetOption(pCurl, option, value.AsString().c_str());
        } else if (nOption >= CURLOPTTYPE_OFF_T) {
            SetOption(pCurl, option, static_cast<curl_off_t>(value.AsInt64()));
        } else {
            SetOption(pCurl, option, static_cast<long>(value.AsInt64()));
        }
        bPost = bPost || nOption == CURLOPT_POST;
    }
    if (bPost && !bHasBody) {
        // Without a body of its own libcurl would read the POST body from the process's standard input.
        SetOption(pCurl, CURLOPT_POSTFIELDSIZE, 0L);
        SetOption(pCurl, CURLOPT_POSTFIELDS, "");
    }
    // libcurl sends a request again on a new connection when a kept one turns out dead under it: harmless for a
    // GET, but a POST the server took before the connection broke would then be acted on twice. A POST always gets
    // a connection of its own.
    if (bPost)
        SetOption(pCurl, CURLOPT_FRESH_CONNECT, 1L);
}

namespace
{

// "scheme://host:port" of a URL in lower case, with the scheme's default port filled in; empty when it does not parse.
TKtvString<char> OriginOf(char const* pszUrl)
{
    TKtvString<char> strOrigin;
    CURLU* pUrl = curl_url();
    if (!pUrl)
        return strOrigin;
    char* pszScheme = nullptr;
    char* pszHost = nullptr;
    char* pszPort = nullptr;
    if (curl_url_set(pUrl, CURLUPART_URL, pszUrl, 0) == CURLUE_OK &&
        curl_url_get(pUrl, CURLUPART_SCHEME, &pszScheme, 0) == CURLUE_OK &&
        curl_url_get(pUrl, CURLUPART_HOST, &pszHost, 0) == CURLUE_OK &&
        curl_url_get(pUrl, CURLUPART_PORT, &pszPort, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        strOrigin = TKtvString<char>(pszScheme) + "://" + pszHost + ":" + pszPort;
        for (char& c : strOrigin)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    }
    curl_free(pszScheme);
    curl_free(pszHost);
    curl_free(pszPort);
    curl_url_cleanup(pUrl);
    return strOrigin;
}

bool StartsWithHttps(TKtvString<char> const& strOrigin)
{
    return strOrigin.compare(0, 8, "https://") == 0;
}

} // namespace

int CKtvHttpListener2::PerformRequest(CURL* pCurl, __SHttpRequestParams__ const& request, long& lHttpStatus)
{
    ApplyOptions(pCurl, request);
    {
        Lock lock(m_mutex);
        m_llOperationRequestId = request.llRequestId;
    }
    m_pTransferCurl = pCurl;
    m_strTransferOrigin.clear();
    for (auto const& [nOption, value] : request.vecOptions)
        if (nOption == CURLOPT_URL)
            m_strTransferOrigin = OriginOf(value.AsString().c_str());
    m_bTransferHasHeaders = !request.vecHeaders.empty();
    // Never from HTTPS down to plain HTTP, where everything the request carries would travel in clear text.
    if (StartsWithHttps(m_strTransferOrigin))
        SetOption(pCurl, CURLOPT_REDIR_PROTOCOLS_STR, "https");

    std::unique_ptr<CKtvFile> pFile;
    std::unique_ptr<CKtvAtomicFileWriter> pReplacing;
    m_bFileTooLarge = false;
    if (!request.strFileName.empty()) {
        m_llFileBytesLeft = request.llMaxFileBytes > 0 ? request.llMaxFileBytes : kDefaultMaxDownloadBytes;
        if (request.bAppend) {
            pFile = std::make_unique<CKtvFile>(request.strFileName,
                                               CKtvFileAccessMode::BINARY | CKtvFileAccessMode::APPEND);
            if (!pFile->IsOpen())
                return CURLE_FILE_COULDNT_READ_FILE;
            m_pTargetFile = pFile.get();
            m_llFileBytesLeft -= pFile->GetSize();
        } else {
            pReplacing = std::make_unique<CKtvAtomicFileWriter>(request.strFileName);
            if (!pReplacing->IsOpen())
                return CURLE_FILE_COULDNT_READ_FILE;
            m_pReplacingFile = pReplacing.get();
        }
        // The write callback counts every byte, inflated, against what the file may still take; a new file whose
        // announced length is past the bound fails before any byte. (A resumed one goes on to the bound, so that a
        // part that can never be whole is removed.)
        if (!request.bAppend)
            SetOption(pCurl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_llFileBytesLeft));
        SetOption(pCurl, CURLOPT_LOW_SPEED_LIMIT, kDownloadFloorBytesPerSecond);
        SetOption(pCurl, CURLOPT_WRITEFUNCTION, &CKtvHttpListener2::WriteToFile);
        SetOption(pCurl, CURLOPT_WRITEDATA, static_cast<void*>(this));
    } else {
        SetOption(pCurl, CURLOPT_TIMEOUT, m_lTransferTimeout);
    }
    curl_slist* pHeaderList = nullptr;
    for (auto const& strLine : request.vecHeaders) {
        curl_slist* pNext = curl_slist_append(pHeaderList, strLine.c_str());
        if (!pNext) {
            curl_slist_free_all(pHeaderList);
            m_pTargetFile = nullptr;
            m_pReplacingFile = nullptr;
            return CURLE_OUT_OF_MEMORY;
        }
        pHeaderList = pNext;
    }
    if (pHeaderList)
        SetOption(pCurl, CURLOPT_HTTPHEADER, pHeaderList);

    CURLcode result = curl_easy_perform(pCurl);

    m_pTargetFile = nullptr;
    m_pReplacingFile = nullptr;
    pFile.reset();
    if (m_bFileTooLarge) {
        // More than the bound arrived: no part of it may stay, neither a replacement (the writer drops it) nor an
        // appended file, which now holds more than the whole may.
        result = CURLE_FILESIZE_EXCEEDED;
        if (request.bAppend)
            KtvDeleteFile(request.strFileName);
    }
    // The handle must not keep pointing at the freed list until its next reset.
    SetOption(pCurl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl_slist_free_all(pHeaderList);
    if (curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &lHttpStatus) != CURLE_OK)
        lHttpStatus = 0;
    // A download replaces the old file only when it is whole and the answer no error page.
    if (pReplacing && result == CURLE_OK && lHttpStatus < 400 && !pReplacing->Commit())
        result = CURLE_WRITE_ERROR;
    return result;
}

int CKtvHttpListener2::OnPreRequest(void* pUser, char*, char*, int, int)
{
    auto* const self = static_cast<CKtvHttpListener2*>(pUser);
    char* pszUrl = nullptr;
    if (curl_easy_getinfo(self->m_pTransferCurl, CURLINFO_EFFECTIVE_URL, &pszUrl) != CURLE_OK || !pszUrl)
        return CURL_PREREQFUNC_ABORT;
    TKtvString<char> const strOrigin = OriginOf(pszUrl);
    if (StartsWithHttps(self->m_strTransferOrigin) && !StartsWithHttps(strOrigin))
        return CURL_PREREQFUNC_ABORT;
    // Header lines of the caller's own (session tokens among them) go to the host the caller named, and no other.
    if (self->m_bTransferHasHeaders && strOrigin != self->m_strTransferOrigin)
        return CURL_PREREQFUNC_ABORT;
    return CURL_PREREQFUNC_OK;
}

size_t CKtvHttpListener2::WriteToBuffer(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* const self = static_cast<CKtvHttpListener2*>(pUser);
    size_t const nBytes = nSize * nCount;
    if (nBytes > kMaxResponseDataBytes - self->m_vecResponseData.size())
        return 0;  // a body too large to keep in memory ends the transfer with a write error
    auto const* const pBytes = reinterpret_cast<unsigned char const*>(pData);  // same type: one block copy
    self->m_vecResponseData.insert(self->m_vecResponseData.end(), pBytes, pBytes + nBytes);
    return nBytes;
}

size_t CKtvHttpListener2::WriteToFile(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* const self = static_cast<CKtvHttpListener2*>(pUser);
    size_t const nBytes = nSize * nCount;
    if (nBytes == 0)
        return 0;
    if (static_cast<unsigned long long>(std::max(self->m_llFileBytesLeft, 0ll)) < nBytes) {
        self->m_bFileTooLarge = true;
        return 0;  // ends the transfer; PerformRequest reports it as too large
    }
    self->m_llFileBytesLeft -= static_cast<long long>(nBytes);
    if (self->m_pReplacingFile)
        return self->m_pReplacingFile->Write(pData, nBytes) ? nBytes : 0;
    if (!self->m_pTargetFile)
        return nBytes;
    return self->m_pTargetFile->Write(pData, static_cast<unsigned int>(nBytes));
}

size_t CKtvHttpListener2::WriteHeader(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* const self = static_cast<CKtvHttpListener2*>(pUser);
    size_t const nBytes = nSize * nCount;
    if (nBytes > kMaxHeaderDataBytes - self->m_vecHeaderData.size())
        return 0;
    auto const* const pBytes = reinterpret_cast<unsigned char const*>(pData);  // same type: one block copy
    self->m_vecHeaderData.insert(self->m_vecHeaderData.end(), pBytes, pBytes + nBytes);
    return nBytes;
}

int CKtvHttpListener2::OnProgress(void* pUser, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                                  curl_off_t ulNow)
{
    auto* const self = static_cast<CKtvHttpListener2*>(pUser);
    if (self->m_fnProgress)
        self->m_fnProgress(self, dlTotal, dlNow, ulTotal, ulNow);
    return self->m_bAbort ? 1 : 0;
}

CURLcode CKtvHttpListener2::OnSslContext(CURL*, void* pSslContext, void* pUser)
{
    auto* const self = static_cast<CKtvHttpListener2*>(pUser);
    auto* const pContext = static_cast<SSL_CTX*>(pSslContext);
    if (SSL_CTX_set_min_proto_version(pContext, TLS1_2_VERSION) != 1)
        return CURLE_SSL_CONNECT_ERROR;
    if (self->m_strTransferCABundle.empty())
        return CURLE_OK;
    X509_STORE* const pStore = self->m_pTransferStore;
    if (!pStore)
        return CURLE_SSL_CACERT_BADFILE;  // an unreadable bundle fails the transfer, it never widens trust
    X509_STORE_up_ref(pStore);
    SSL_CTX_set_cert_store(pContext, pStore);  // takes over the new reference
    return CURLE_OK;
}
