#pragma once
// CKtvHttpListener2: an HTTP(S) client with one request queue and, while requests are pending, one worker thread that
// performs them in order; outcomes arrive through callbacks on that thread. Certificates are always verified;
// redirects never lead from HTTPS to HTTP, nor to another host while the request carries header lines of its own.

#include <atomic>
#include <curl/curl.h>
#include <openssl/types.h>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shared/files/CKtvAtomicFileWriter.h"
#include "shared/variant/CKtvParameterSet.h"
#include "shared/text/TKtvString.h"
#include "shared/http/SHttpRequestParams.h"

class CKtvFile;

class CKtvHttpListener2
{
public:
    using CompleteCallback = std::function<void(CKtvHttpListener2* pListener, int nHttpStatus)>;
    using ErrorCallback = std::function<void(CKtvHttpListener2* pListener, int nTransferResult, int nHttpStatus)>;
    using ProgressCallback = std::function<void(CKtvHttpListener2* pListener, long long llDownloadTotal,
                                                long long llDownloaded, long long llUploadTotal, long long llUploaded)>;

    // Bodies kept in memory stop with transfer result 23 beyond this size.
    static constexpr size_t kMaxResponseDataBytes = 32u * 1024 * 1024;
    // Downloads into a file stop with result 63 beyond this size unless SetMaxDownloadBytes named another.
    static constexpr long long kDefaultMaxDownloadBytes = 256ll * 1024 * 1024;
    // A download into a file that moves less than this many bytes a second, on average over the stall time-out,
    // ends with result 28: an endless trickle cannot hold the queue, while any real link is far faster.
    static constexpr long kDownloadFloorBytesPerSecond = 1024;
    // Response header lines of one request, redirects included, stop with result 23 beyond this size.
    static constexpr size_t kMaxHeaderDataBytes = 256u * 1024;
    // Redirect chains longer than this end with result 47, so a redirect loop cannot run for ever.
    static constexpr long kMaxRedirects = 30;

    CKtvHttpListener2() = default;
    CKtvHttpListener2(CKtvHttpListener2 const&) = delete;
    CKtvHttpListener2& operator=(CKtvHttpListener2 const&) = delete;
    // Aborts, waits for the worker to end and releases the easy handle. Never call it from a callback.
    virtual ~CKtvHttpListener2();

    // Aborts, waits for the worker, drops every queued request and restores the defaults (the IP flags stay).
    // Never call it from a callback.
    virtual void Reset();
    // The callback setters store the function unless busy; they return the busy flag (true means refused).
    virtual bool SetHttpRequestCompleteCallback(CompleteCallback const& fn);
    virtual bool SetHttpRequestErrorCallback(ErrorCallback const& fn);
    virtual bool SetHttpRequestProgressCallback(ProgressCallback const& fn);
    // Connect time-out in seconds (default 30); false and no change while busy.
    virtual bool SetTimeoutValue(long lSeconds);
    // A transfer that moves less than a byte a second for this many seconds ends with result 28 (default 30);
    // false and no change while busy.
    virtual bool SetStallTimeoutValue(long lSeconds);
    // Longest a request whose body goes into memory may take in all, in seconds, before result 28 (default 120);
    // file downloads have no overall limit (their size bound and speed floor end them). False and no change while
    // busy.
    virtual bool SetTransferTimeoutValue(long lSeconds);
    // Whether an HTTP status of 400 or more fails the transfer with result 22 (default true); false while busy.
    virtual bool SetFailOnError(bool bFailOnError);
    // False, and the agent unchanged, for a text holding CR or LF (it would add header lines of its own).
    virtual bool SetUserAgent(TKtvString<char> const& strUserAgent);

    // The queuing operations return true when the request was queued; false when no easy handle could be created
    // or a header line holds CR or LF (which would smuggle in further header lines).
    virtual bool CheckConnection(TKtvString<char> const& strUrl);
    virtual bool HttpGet(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams = nullptr,
                         std::vector<TKtvString<char>> const* pHeaders = nullptr);
    virtual bool HttpPost(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams,
                          std::vector<TKtvString<char>> const* pHeaders = nullptr);
    virtual bool HttpPost(TKtvString<char> const& strUrl, TKtvString<char> const& strBody,
                          std::vector<TKtvString<char>> const* pHeaders = nullptr);
    virtual bool HttpHead(TKtvString<char> const& strUrl, std::vector<TKtvString<char>> const* pHeaders = nullptr);
    virtual bool HttpDownloadBuffer(TKtvString<char> const& strUrl,
                                    std::vector<TKtvString<char>> const* pHeaders = nullptr);
    // The body goes into a temporary file beside the target, which replaces the target only when the transfer
    // succeeded with a status below 400; until then, and after any failure, the old file stays as it was. The file
    // may hold at most llMaxBytes, counted after decompression (0 or less: kDefaultMaxDownloadBytes): a download
    // that goes past it ends with result 63 and leaves no part of it behind.
    virtual bool HttpDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile,
                                  long long llMaxBytes = 0);
    // Appends the rest of a partly downloaded file; false when the file is missing, unreadable or empty. The bound
    // counts the part already there; going past it removes the file.
    virtual bool ResumeDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile,
                                    long long llMaxBytes = 0);

    // Stops the running transfer at its next progress report (result 42) and drops the requests queued so far:
    // each of those reaches the error callback in its turn with result 42 and status 0, without being sent.
    // Requests queued afterwards run. False without handle.
    virtual bool AbortOperation();
    // The current request's response header lines and body; read them inside the callbacks.
    virtual std::vector<unsigned char> const& GetHeaderData() const;
    virtual std::vector<unsigned char> const& GetResponseData() const;
    // Takes a new process-wide id (the first is 1) and stamps it on the requests queued from now on.
    virtual long long GenerateNextHttpRequestId();
    // The id of the request being performed (inside a callback: the one that just finished).
    virtual long long GetHttpOperationRequestId();
    virtual void SetForceIPv4(bool bForce);
    virtual void SetForceIPv6(bool bForce);

    // The user agent of listeners without their own; false, and no change, for a text holding CR or LF.
    static bool SetGlobalUserAgent(TKtvString<char> const& strUserAgent);
    // An extra PEM file of CA certificates trusted besides the system store (empty: the system store only). It does
    // not weaken verification: peer and host are checked in every case. Takes effect from the next request.
    static void SetGlobalCABundleFile(TKtvString<char> const& strFile);
    static TKtvString<char> GetGlobalCABundleFile();

    // For tests: told the listener each time a thread is about to wait for that listener's worker to end (on the
    // waiting thread, inside Reset or the destruction). Null removes it.
    using WorkerWaitObserver = std::function<void(CKtvHttpListener2 const* pListener)>;
    static void SetWorkerWaitObserverForTesting(WorkerWaitObserver observer);

protected:
    // Aborts and waits for the worker to end; the stop mark stays until Reset or the destruction clears it. A
    // derived class whose callbacks reach its own members calls it first in its destructor, so the worker is gone
    // before that part is. Never call it from a callback.
    void StopWorker();

private:
    // Stores the value unless a worker is running; answers the busy flag.
    template <typename T>
    bool StoreUnlessBusy(T& target, T const& value);
    bool Enqueue(__SHttpRequestParams__&& request);
    bool StartWorker();
    void WorkerRun();
    void AcquireTrust();
    void PrepareTransfer();
    void ReplaceEasyHandle();
    int PerformRequest(CURL* pCurl, __SHttpRequestParams__ const& request, long& lHttpStatus);
    void ApplyOptions(CURL* pCurl, __SHttpRequestParams__ const& request);
    static CURL* CreateEasyHandle();
    static __SHttpRequestParams__ MakeRequest(TKtvString<char> const& strUrl, int nMethodOption);

    static size_t WriteToBuffer(char* pData, size_t nSize, size_t nCount, void* pUser);
    static size_t WriteToFile(char* pData, size_t nSize, size_t nCount, void* pUser);
    static size_t WriteHeader(char* pData, size_t nSize, size_t nCount, void* pUser);
    static int OnProgress(void* pUser, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    static CURLcode OnSslContext(CURL* pCurl, void* pSslContext, void* pUser);
    static int OnPreRequest(void* pUser, char* pszPrimaryIp, char* pszLocalIp, int nPrimaryPort, int nLocalPort);

    CURL* m_pCurl = nullptr;
    long m_lTimeout = 30;
    long m_lStallTimeout = 30;
    long m_lTransferTimeout = 120;
    // The bytes the file being downloaded may still take, and whether the download went past them (worker only).
    long long m_llFileBytesLeft = 0;
    bool m_bFileTooLarge = false;
    bool m_bFailOnError = true;
    // m_bAbort stops the transfer in progress; m_bStop also ends the worker run (Reset and destruction).
    std::atomic<bool> m_bAbort{false};
    std::atomic<bool> m_bStop{false};
    // Set while the front of the queue is the request being performed.
    bool m_bTransferring = false;
    TKtvString<char> m_strUserAgent;
    CompleteCallback m_fnComplete;
    ErrorCallback m_fnError;
    ProgressCallback m_fnProgress;
    std::vector<unsigned char> m_vecHeaderData;
    std::vector<unsigned char> m_vecResponseData;
    std::unique_ptr<std::thread> m_pWorker;
    bool m_bBusy = false;
    mutable std::recursive_mutex m_mutex;
    long long m_llCurrentRequestId = 0;
    long long m_llOperationRequestId = 0;
    std::deque<__SHttpRequestParams__> m_dequeRequests;
    bool m_bForceIPv4 = false;
    bool m_bForceIPv6 = false;

    // Worker-only state of the transfer in progress.
    CKtvFile* m_pTargetFile = nullptr;
    CKtvAtomicFileWriter* m_pReplacingFile = nullptr;
    TKtvString<char> m_strTransferCABundle;
    // The store the request in progress verifies with (a reference of the worker's own; null without an extra
    // bundle or when it cannot be read), and the key of that trust.
    X509_STORE* m_pTransferStore = nullptr;
    std::string m_strTransferTrustKey;
    // The trust the easy handle's connections and TLS sessions were made under (empty for a handle that has served
    // no request). A request under another trust gets a new handle: nothing made under the old trust may serve it.
    std::string m_strHandleTrustKey;
    CURL* m_pTransferCurl = nullptr;
    // Scheme, host and port of the request's own URL, and whether it carries header lines of its own.
    TKtvString<char> m_strTransferOrigin;
    bool m_bTransferHasHeaders = false;

    static std::recursive_mutex m_mutexCurlGuard;
    static bool ms_bGlobalCurlInitialized;
    static std::atomic<long long> m_llHttpRequestIdGenerator;
    static TKtvString<char> ms_strGlobalUserAgent;
    static TKtvString<char> ms_strGlobalCABundleFile;
};
