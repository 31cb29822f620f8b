// Queuing, settings and the lifetime of the worker; the transfer itself is in CKtvHttpListener2Transfer.cpp.
#include "shared/http/CKtvHttpListener2.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <openssl/x509.h>

#include "shared/files/CKtvFile.h"
#include "shared/variant/KtvMsg.h"
#include "shared/files/KtvPathFunctions.h"

std::recursive_mutex CKtvHttpListener2::m_mutexCurlGuard;
bool CKtvHttpListener2::ms_bGlobalCurlInitialized = false;
std::atomic<long long> CKtvHttpListener2::m_llHttpRequestIdGenerator{0};
TKtvString<char> CKtvHttpListener2::ms_strGlobalUserAgent;
TKtvString<char> CKtvHttpListener2::ms_strGlobalCABundleFile;

namespace
{

using Lock = std::lock_guard<std::recursive_mutex>;

// The tests' observer of waits for a worker. Never destroyed: listeners may end on threads that outlive main.
std::mutex& WorkerWaitObserverMutex()
{
    static auto* pMutex = new std::mutex();
    return *pMutex;
}

CKtvHttpListener2::WorkerWaitObserver& WorkerWaitObserverSlot()
{
    static auto* pObserver = new CKtvHttpListener2::WorkerWaitObserver();
    return *pObserver;
}

void ReportWorkerWait(CKtvHttpListener2 const* pListener)
{
    CKtvHttpListener2::WorkerWaitObserver observer;
    {
        std::lock_guard<std::mutex> lock(WorkerWaitObserverMutex());
        observer = WorkerWaitObserverSlot();
    }
    if (observer)
        observer(pListener);
}

bool HasLineBreak(TKtvString<char> const& strText)
{
    return strText.find_first_of("\r\n") != TKtvString<char>::npos;
}

// False when a line would break out of its header line.
bool AddHeaders(__SHttpRequestParams__& request, std::vector<TKtvString<char>> const* pHeaders)
{
    if (!pHeaders)
        return true;
    for (auto const& strLine : *pHeaders)
        if (HasLineBreak(strLine))
            return false;
    request.vecHeaders = *pHeaders;
    return true;
}

} // namespace

CKtvHttpListener2::~CKtvHttpListener2()
{
    StopWorker();
    Lock lock(m_mutex);
    m_bAbort = false;
    m_bStop = false;
    if (m_pCurl)
        curl_easy_cleanup(m_pCurl);
    m_pCurl = nullptr;
    X509_STORE_free(m_pTransferStore);
    m_pTransferStore = nullptr;
}

void CKtvHttpListener2::StopWorker()
{
    for (;;) {
        std::unique_ptr<std::thread> pWorker;
        {
            Lock lock(m_mutex);
            m_bStop = true;
            m_bAbort = true;
            pWorker = std::move(m_pWorker);
        }
        if (!pWorker)
            return;
        if (pWorker->get_id() == std::this_thread::get_id()) {
            // Waiting for the worker from inside one of its own callbacks could never end.
            std::fputs("CKtvHttpListener2: Reset or destruction from a callback\n", stderr);
            std::abort();
        }
        ReportWorkerWait(this);
        if (pWorker->joinable())
            pWorker->join();
    }
}

void CKtvHttpListener2::SetWorkerWaitObserverForTesting(WorkerWaitObserver observer)
{
    std::lock_guard<std::mutex> lock(WorkerWaitObserverMutex());
    WorkerWaitObserverSlot() = std::move(observer);
}

void CKtvHttpListener2::Reset()
{
    StopWorker();
    Lock lock(m_mutex);
    m_bAbort = false;
    m_bStop = false;
    m_lTimeout = 30;
    m_lStallTimeout = 30;
    m_lTransferTimeout = 120;
    m_strUserAgent.clear();
    m_bFailOnError = true;
    m_dequeRequests.clear();
    m_vecHeaderData.clear();
    m_vecResponseData.clear();
    m_fnComplete = nullptr;
    m_fnError = nullptr;
    m_fnProgress = nullptr;
}

template <typename T>
bool CKtvHttpListener2::StoreUnlessBusy(T& target, T const& value)
{
    Lock lock(m_mutex);
    if (!m_bBusy)
        target = value;
    return m_bBusy;
}

bool CKtvHttpListener2::SetHttpRequestCompleteCallback(CompleteCallback const& fn)
{
    return StoreUnlessBusy(m_fnComplete, fn);
}

bool CKtvHttpListener2::SetHttpRequestErrorCallback(ErrorCallback const& fn)
{
    return StoreUnlessBusy(m_fnError, fn);
}

bool CKtvHttpListener2::SetHttpRequestProgressCallback(ProgressCallback const& fn)
{
    return StoreUnlessBusy(m_fnProgress, fn);
}

bool CKtvHttpListener2::SetTimeoutValue(long lSeconds)
{
    return !StoreUnlessBusy(m_lTimeout, lSeconds);
}

bool CKtvHttpListener2::SetStallTimeoutValue(long lSeconds)
{
    return !StoreUnlessBusy(m_lStallTimeout, lSeconds);
}

bool CKtvHttpListener2::SetTransferTimeoutValue(long lSeconds)
{
    return !StoreUnlessBusy(m_lTransferTimeout, lSeconds);
}

bool CKtvHttpListener2::SetFailOnError(bool bFailOnError)
{
    return !StoreUnlessBusy(m_bFailOnError, bFailOnError);
}

bool CKtvHttpListener2::SetUserAgent(TKtvString<char> const& strUserAgent)
{
    if (HasLineBreak(strUserAgent))
        return false;
    Lock lock(m_mutex);
    m_strUserAgent = strUserAgent;
    return true;
}

void CKtvHttpListener2::SetForceIPv4(bool bForce)
{
    Lock lock(m_mutex);
    m_bForceIPv4 = bForce;
}

void CKtvHttpListener2::SetForceIPv6(bool bForce)
{
    Lock lock(m_mutex);
    m_bForceIPv6 = bForce;
}

bool CKtvHttpListener2::SetGlobalUserAgent(TKtvString<char> const& strUserAgent)
{
    if (HasLineBreak(strUserAgent))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutexCurlGuard);
    ms_strGlobalUserAgent = strUserAgent;
    return true;
}

void CKtvHttpListener2::SetGlobalCABundleFile(TKtvString<char> const& strFile)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexCurlGuard);
    ms_strGlobalCABundleFile = strFile;
}

TKtvString<char> CKtvHttpListener2::GetGlobalCABundleFile()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexCurlGuard);
    return ms_strGlobalCABundleFile;
}

__SHttpRequestParams__ CKtvHttpListener2::MakeRequest(TKtvString<char> const& strUrl, int nMethodOption)
{
    __SHttpRequestParams__ request;
    request.vecOptions.emplace_back(CURLOPT_URL, CKtvVariant(strUrl));
    request.vecOptions.emplace_back(nMethodOption, CKtvVariant(1));
    return request;
}

bool CKtvHttpListener2::CheckConnection(TKtvString<char> const& strUrl)
{
    __SHttpRequestParams__ request;
    request.vecOptions.emplace_back(CURLOPT_URL, CKtvVariant(strUrl));
    request.vecOptions.emplace_back(CURLOPT_CONNECT_ONLY, CKtvVariant(1));
    return Enqueue(std::move(request));
}

bool CKtvHttpListener2::HttpGet(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams,
                                std::vector<TKtvString<char>> const* pHeaders)
{
    TKtvString<char> strFullUrl(strUrl);
    if (pParams && !pParams->IsEmpty()) {
        strFullUrl.TrimRight('/');
        TKtvString<char> strQuery;
        ktvmsg::Pack(*pParams, strQuery);
        if (!strQuery.empty())
            strFullUrl += "?" + strQuery;
    }
    __SHttpRequestParams__ request = MakeRequest(strFullUrl, CURLOPT_HTTPGET);
    if (!AddHeaders(request, pHeaders))
        return false;
    return Enqueue(std::move(request));
}

bool CKtvHttpListener2::HttpPost(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams,
                                 std::vector<TKtvString<char>> const* pHeaders)
{
    TKtvString<char> strFullUrl(strUrl);
    if (strFullUrl.empty() || strFullUrl.back() != '/')
        strFullUrl += "/";
    TKtvString<char> strBody;
    if (pParams)
        ktvmsg::Pack(*pParams, strBody);
    return HttpPost(strFullUrl, strBody, pHeaders);
}

bool CKtvHttpListener2::HttpPost(TKtvString<char> const& strUrl, TKtvString<char> const& strBody,
                                 std::vector<TKtvString<char>> const* pHeaders)
{
    __SHttpRequestParams__ request = MakeRequest(strUrl, CURLOPT_POST);
    if (!strBody.empty()) {
        // Place-holders: the worker passes the body's own text and length when it applies them.
        request.vecOptions.emplace_back(CURLOPT_POSTFIELDSIZE, CKtvVariant(0));
        request.vecOptions.emplace_back(CURLOPT_POSTFIELDS, CKtvVariant());
    }
    request.strBody = strBody;
    if (!AddHeaders(request, pHeaders))
        return false;
    return Enqueue(std::move(request));
}

bool CKtvHttpListener2::HttpHead(TKtvString<char> const& strUrl, std::vector<TKtvString<char>> const* pHeaders)
{
    __SHttpRequestParams__ request = MakeRequest(strUrl, CURLOPT_HTTPGET);
    request.vecOptions.emplace_back(CURLOPT_NOBODY, CKtvVariant(1));
    if (!AddHeaders(request, pHeaders))
        return false;
    return Enqueue(std::move(request));
}

bool CKtvHttpListener2::HttpDownloadBuffer(TKtvString<char> const& strUrl,
                                           std::vector<TKtvString<char>> const* pHeaders)
{
    __SHttpRequestParams__ request = MakeRequest(strUrl, CURLOPT_HTTPGET);
    if (!AddHeaders(request, pHeaders))
        return false;
    return Enqueue(std::move(request));
}

bool CKtvHttpListener2::HttpDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile,
                                         long long llMaxBytes)
{
    __SHttpRequestParams__ request = MakeRequest(strUrl, CURLOPT_HTTPGET);
    request.strFileName = strFile;
    request.bAppend = false;
    request.llMaxFileBytes = llMaxBytes > 0 ? llMaxBytes : kDefaultMaxDownloadBytes;
    return Enqueue(std::move(request));
}

bool CKtvHttpListener2::ResumeDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile,
                                           long long llMaxBytes)
{
    if (!KtvFileExists(strFile))
        return false;
    long long llSize = 0;
    {
        CKtvFile file(strFile, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
        if (!file.IsOpen())
            return false;
        llSize = file.GetSize();
    }
    if (llSize <= 0)
        return false;
    __SHttpRequestParams__ request = MakeRequest(strUrl, CURLOPT_HTTPGET);
    // The full 64-bit size (a long here): a cut-down offset would append the wrong bytes to files of 4 GB or more.
    request.vecOptions.emplace_back(CURLOPT_RESUME_FROM, CKtvVariant(llSize));
    request.strFileName = strFile;
    request.bAppend = true;
    request.llMaxFileBytes = llMaxBytes > 0 ? llMaxBytes : kDefaultMaxDownloadBytes;
    return Enqueue(std::move(request));
}

bool CKtvHttpListener2::AbortOperation()
{
    Lock lock(m_mutex);
    if (!m_pCurl || m_dequeRequests.empty())
        return false;
    // The queue as it stands now is dropped: the mark stops the transfer in progress, and every request not yet
    // started is only reported, in its turn on the worker, with the abort's result. Whatever is queued after this
    // call runs.
    auto itFirstWaiting = m_dequeRequests.begin();
    if (m_bTransferring && !m_dequeRequests.empty()) {
        ++itFirstWaiting;
        m_bAbort = true;
    }
    for (auto it = itFirstWaiting; it != m_dequeRequests.end(); ++it)
        it->bAborted = true;
    return true;
}

std::vector<unsigned char> const& CKtvHttpListener2::GetHeaderData() const
{
    return m_vecHeaderData;
}

std::vector<unsigned char> const& CKtvHttpListener2::GetResponseData() const
{
    return m_vecResponseData;
}

long long CKtvHttpListener2::GenerateNextHttpRequestId()
{
    long long const llId = ++m_llHttpRequestIdGenerator;
    Lock lock(m_mutex);
    m_llCurrentRequestId = llId;
    return llId;
}

long long CKtvHttpListener2::GetHttpOperationRequestId()
{
    Lock lock(m_mutex);
    return m_llOperationRequestId;
}

CURL* CKtvHttpListener2::CreateEasyHandle()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexCurlGuard);
        if (!ms_bGlobalCurlInitialized)
            ms_bGlobalCurlInitialized = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
        if (!ms_bGlobalCurlInitialized)
            return nullptr;
    }
    return curl_easy_init();
}

bool CKtvHttpListener2::Enqueue(__SHttpRequestParams__&& request)
{
    Lock lock(m_mutex);
    if (!m_pCurl)
        m_pCurl = CreateEasyHandle();
    if (!m_pCurl)
        return false;
    request.llRequestId = m_llCurrentRequestId;
    m_dequeRequests.push_back(std::move(request));
    if (!StartWorker()) {
        m_dequeRequests.pop_back();
        return false;
    }
    return true;
}

bool CKtvHttpListener2::StartWorker()
{
    Lock lock(m_mutex);
    if (m_bBusy)
        return true;
    if (m_pWorker && m_pWorker->joinable())
        m_pWorker->join();  // an earlier run has ended; its thread only has to return
    m_pWorker.reset();
    m_bBusy = true;
    try {
        m_pWorker = std::make_unique<std::thread>(&CKtvHttpListener2::WorkerRun, this);
    } catch (std::system_error const&) {
        m_bBusy = false;
        return false;
    }
    return true;
}
