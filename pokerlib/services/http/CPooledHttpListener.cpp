/*
 * Puts bookkeeping for the pool around the base listener's setters, callbacks and transfers. The
 * calls that configure or start a transfer mark the listener dirty before forwarding, and Reset
 * clears that mark, so GetHttpListener resets only listeners that were used. Callbacks run inside
 * a scope that records the listener for the current thread, which keeps the pool from lending or
 * resetting a listener from within its own callback. The pool's user agent and IP settings take a
 * separate path, ApplyPoolSettings, which leaves the listener clean.
 */
#include "pokerlib/services/http/CPooledHttpListener.h"

namespace ktvpokerlib {

namespace {
// Null on a thread outside any callback. One value per thread, so it needs no lock.
thread_local const CPooledHttpListener* tl_pCurrent = nullptr;
}

// Marks the calling thread as inside one of the listener's callbacks for the scope's life.
class CPooledHttpListener::CCallbackScope {
public:
    explicit CCallbackScope(CPooledHttpListener* pListener) : m_pListener(pListener), m_pPrevious(tl_pCurrent)
    {
        // A count, not a flag, so overlapping scopes of one listener don't end each other's mark.
        m_pListener->m_nInCallback.fetch_add(1, std::memory_order_acq_rel);
        tl_pCurrent = pListener;
    }
    ~CCallbackScope()
    {
        // Restores the previous value instead of null: were a callback of B to run inside one of
        // A, the thread's mark would go A, B, A, null.
        tl_pCurrent = m_pPrevious;
        m_pListener->m_nInCallback.fetch_sub(1, std::memory_order_acq_rel);
    }
    // A copy would lower the count a second time.
    CCallbackScope(const CCallbackScope&) = delete;
    CCallbackScope& operator=(const CCallbackScope&) = delete;

private:
    CPooledHttpListener* m_pListener;
    const CPooledHttpListener* m_pPrevious;
};

CPooledHttpListener::~CPooledHttpListener()
{
    // The base would wait only once this part is gone, while the worker may still be leaving a callback scope
    // (a borrower that drops the last reference inside its callback has the listener destroyed on another thread).
    StopWorker();
}

// Serves for comparing identity: CEntry's destructor and Release check it before they delete or
// reset a listener.
const CPooledHttpListener* CPooledHttpListener::CurrentCallbackListener()
{
    return tl_pCurrent;
}

bool CPooledHttpListener::SetHttpRequestCompleteCallback(CompleteCallback const& fn)
{
    MarkDirty();
    // An empty callback goes to the base unwrapped, since a wrapper around it would look like a
    // set callback.
    if (!fn)
        return CKtvHttpListener2::SetHttpRequestCompleteCallback(fn);
    // The raw this stays valid because the destructor stops the worker before this part is gone.
    return CKtvHttpListener2::SetHttpRequestCompleteCallback([this, fn](CKtvHttpListener2* pListener, int nStatus) {
        CCallbackScope scope(this);
        fn(pListener, nStatus);
    });
}

bool CPooledHttpListener::SetHttpRequestErrorCallback(ErrorCallback const& fn)
{
    MarkDirty();
    if (!fn)
        return CKtvHttpListener2::SetHttpRequestErrorCallback(fn);
    return CKtvHttpListener2::SetHttpRequestErrorCallback(
        [this, fn](CKtvHttpListener2* pListener, int nResult, int nStatus) {
            CCallbackScope scope(this);
            fn(pListener, nResult, nStatus);
        });
}

bool CPooledHttpListener::SetHttpRequestProgressCallback(ProgressCallback const& fn)
{
    MarkDirty();
    if (!fn)
        return CKtvHttpListener2::SetHttpRequestProgressCallback(fn);
    return CKtvHttpListener2::SetHttpRequestProgressCallback(
        [this, fn](CKtvHttpListener2* pListener, long long llDlTotal, long long llDl, long long llUlTotal,
                   long long llUl) {
            CCallbackScope scope(this);
            fn(pListener, llDlTotal, llDl, llUlTotal, llUl);
        });
}

void CPooledHttpListener::Reset()
{
    // The flags change only after the base has finished, so until then the listener still counts
    // as dirty. The pool settings become unknown, which makes the next ApplyPoolSettings write
    // them again.
    CKtvHttpListener2::Reset();
    m_bPoolSettingsKnown.store(false, std::memory_order_release);
    m_bDirty.store(false, std::memory_order_release);
}

void CPooledHttpListener::SetForceIPv4(bool bForce)
{
    // No dirty mark, but the cached settings are dropped. Otherwise, with the pool at false and a
    // borrower setting true, ApplyPoolSettings would compare false with false, return early and
    // leave IPv4 forced for the next borrower.
    m_bPoolSettingsKnown.store(false, std::memory_order_release);
    CKtvHttpListener2::SetForceIPv4(bForce);
}

void CPooledHttpListener::SetForceIPv6(bool bForce)
{
    m_bPoolSettingsKnown.store(false, std::memory_order_release);
    CKtvHttpListener2::SetForceIPv6(bForce);
}

void CPooledHttpListener::ApplyPoolSettings(TKtvString<char> const& strUserAgent, bool bForceIPv4, bool bForceIPv6)
{
    if (m_bPoolSettingsKnown.load(std::memory_order_acquire) && strUserAgent == m_strPoolUserAgent && bForceIPv4 == m_bPoolForceIPv4 &&
        bForceIPv6 == m_bPoolForceIPv6)
        return;
    // Calls the base directly: this class's own SetUserAgent would mark the listener dirty and
    // cost a Reset at every lending.
    CKtvHttpListener2::SetUserAgent(strUserAgent);
    CKtvHttpListener2::SetForceIPv4(bForceIPv4);
    CKtvHttpListener2::SetForceIPv6(bForceIPv6);
    m_strPoolUserAgent = strUserAgent;
    m_bPoolForceIPv4 = bForceIPv4;
    m_bPoolForceIPv6 = bForceIPv6;
    // Set last, so whoever reads true also sees the three values stored above.
    m_bPoolSettingsKnown.store(true, std::memory_order_release);
}

bool CPooledHttpListener::SetTimeoutValue(long lSeconds)
{
    MarkDirty();
    return CKtvHttpListener2::SetTimeoutValue(lSeconds);
}

bool CPooledHttpListener::SetFailOnError(bool bFailOnError)
{
    MarkDirty();
    return CKtvHttpListener2::SetFailOnError(bFailOnError);
}

bool CPooledHttpListener::SetStallTimeoutValue(long lSeconds)
{
    MarkDirty();
    return CKtvHttpListener2::SetStallTimeoutValue(lSeconds);
}

bool CPooledHttpListener::SetTransferTimeoutValue(long lSeconds)
{
    MarkDirty();
    return CKtvHttpListener2::SetTransferTimeoutValue(lSeconds);
}

bool CPooledHttpListener::SetUserAgent(TKtvString<char> const& strUserAgent)
{
    // The mark leads to a Reset before the next lending, which also drops the cached agent; the
    // comparison in ApplyPoolSettings alone would miss a borrower's change.
    MarkDirty();
    return CKtvHttpListener2::SetUserAgent(strUserAgent);
}

bool CPooledHttpListener::CheckConnection(TKtvString<char> const& strUrl)
{
    MarkDirty();
    return CKtvHttpListener2::CheckConnection(strUrl);
}

bool CPooledHttpListener::HttpGet(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams,
                                  std::vector<TKtvString<char>> const* pHeaders)
{
    // Marked before the transfer starts, so a running transfer never belongs to a clean listener;
    // a refused start leaves the mark too.
    MarkDirty();
    return CKtvHttpListener2::HttpGet(strUrl, pParams, pHeaders);
}

bool CPooledHttpListener::HttpPost(TKtvString<char> const& strUrl, CKtvParameterSet const* pParams,
                                   std::vector<TKtvString<char>> const* pHeaders)
{
    MarkDirty();
    return CKtvHttpListener2::HttpPost(strUrl, pParams, pHeaders);
}

bool CPooledHttpListener::HttpPost(TKtvString<char> const& strUrl, TKtvString<char> const& strBody,
                                   std::vector<TKtvString<char>> const* pHeaders)
{
    MarkDirty();
    return CKtvHttpListener2::HttpPost(strUrl, strBody, pHeaders);
}

bool CPooledHttpListener::HttpHead(TKtvString<char> const& strUrl, std::vector<TKtvString<char>> const* pHeaders)
{
    MarkDirty();
    return CKtvHttpListener2::HttpHead(strUrl, pHeaders);
}

bool CPooledHttpListener::HttpDownloadBuffer(TKtvString<char> const& strUrl,
                                             std::vector<TKtvString<char>> const* pHeaders)
{
    MarkDirty();
    return CKtvHttpListener2::HttpDownloadBuffer(strUrl, pHeaders);
}

bool CPooledHttpListener::HttpDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile,
                                           long long llMaxBytes)
{
    MarkDirty();
    return CKtvHttpListener2::HttpDownloadFile(strUrl, strFile, llMaxBytes);
}

bool CPooledHttpListener::ResumeDownloadFile(TKtvString<char> const& strUrl, TKtvString<char> const& strFile,
                                             long long llMaxBytes)
{
    MarkDirty();
    return CKtvHttpListener2::ResumeDownloadFile(strUrl, strFile, llMaxBytes);
}

} // namespace ktvpokerlib
