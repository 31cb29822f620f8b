#include "pokerlib/services/http/CPooledHttpListener.h"

namespace ktvpokerlib {

namespace {
thread_local const CPooledHttpListener* tl_pCurrent = nullptr;
}

// Marks the calling thread as inside one of the listener's callbacks for the scope's life.
class CPooledHttpListener::CCallbackScope {
public:
    explicit CCallbackScope(CPooledHttpListener* pListener) : m_pListener(pListener), m_pPrevious(tl_pCurrent)
    {
        m_pListener->m_nInCallback.fetch_add(1, std::memory_order_acq_rel);
        tl_pCurrent = pListener;
    }
    ~CCallbackScope()
    {
        tl_pCurrent = m_pPrevious;
        m_pListener->m_nInCallback.fetch_sub(1, std::memory_order_acq_rel);
    }
    CCallbackScope(const CCallbackScope&) = delete;
    CCallbackScope& operator=(const CCallbackScope&) = delete;

private:
    CPooledHttpListener* m_pListener;
    const CPooledHttpListener* m_pPrevious;
};

const CPooledHttpListener* CPooledHttpListener::CurrentCallbackListener()
{
    return tl_pCurrent;
}

bool CPooledHttpListener::SetHttpRequestCompleteCallback(CompleteCallback const& fn)
{
    if (!fn)
        return CKtvHttpListener2::SetHttpRequestCompleteCallback(fn);
    return CKtvHttpListener2::SetHttpRequestCompleteCallback([this, fn](CKtvHttpListener2* pListener, int nStatus) {
        CCallbackScope scope(this);
        fn(pListener, nStatus);
    });
}

bool CPooledHttpListener::SetHttpRequestErrorCallback(ErrorCallback const& fn)
{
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
    if (!fn)
        return CKtvHttpListener2::SetHttpRequestProgressCallback(fn);
    return CKtvHttpListener2::SetHttpRequestProgressCallback(
        [this, fn](CKtvHttpListener2* pListener, long long llDlTotal, long long llDl, long long llUlTotal,
                   long long llUl) {
            CCallbackScope scope(this);
            fn(pListener, llDlTotal, llDl, llUlTotal, llUl);
        });
}

} // namespace ktvpokerlib
