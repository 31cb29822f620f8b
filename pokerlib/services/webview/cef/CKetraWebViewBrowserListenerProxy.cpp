// The weak listener between the engine and a display object's browser.

#include "pokerlib/services/webview/cef/CKetraWebViewBrowserListenerProxy.h"

#include "framework/displayobj/IDisplayObject.h"

namespace ktvpokerlib {

using KetraGaming::CEFBrowser::CursorTypes;

// pView must be a face of the object in spTarget, as in ProceedCreateBrowsers, which casts one
// from the other. Holding the target is then enough to keep pView valid during a call.
CKetraWebViewBrowserListenerProxy::CKetraWebViewBrowserListenerProxy(
    const std::shared_ptr<libzarn::IDisplayObject>& spTarget, IKetraCEFBrowserListener* pView,
    std::function<void(IKetraCEFBrowserClient*)> fnDestroyLater)
    : m_wpTarget(spTarget), m_pTarget(spTarget.get()), m_pView(pView), m_fnDestroyLater(std::move(fnDestroyLater))
{
}

// Only the pointer to the view is cleared. The client stays recorded, so the next callback hands
// it back through LockView, and the service's Destroy can still get it from GetLiveClient after
// detaching.
void CKetraWebViewBrowserListenerProxy::Detach()
{
    std::lock_guard lock(m_mtx);
    m_pView = nullptr;
}

bool CKetraWebViewBrowserListenerProxy::IsFor(const libzarn::IDisplayObject* pTarget) const
{
    // The address is only compared, never followed, so this works after the display object has
    // gone. It is const from construction and needs no lock.
    return m_pTarget == pTarget;
}

CKetraWebViewBrowserListenerProxy::IKetraCEFBrowserClient* CKetraWebViewBrowserListenerProxy::GetLiveClient() const
{
    std::lock_guard lock(m_mtx);
    // Null before creation as well as after the end. A client queued twice for destruction is
    // therefore destroyed once: the first entry marks the proxy finished, and the second finds no
    // proxy that returns that client.
    return m_bFinished ? nullptr : m_pClient;
}

bool CKetraWebViewBrowserListenerProxy::IsFinished() const
{
    std::lock_guard lock(m_mtx);
    return m_bFinished;
}

// The service calls this before the client's Destroy, so callbacks that arrive from then on are
// dropped or get the fallback answer.
void CKetraWebViewBrowserListenerProxy::MarkClientDestroyed()
{
    std::lock_guard lock(m_mtx);
    m_bFinished = true;
}

// Decides under the lock, but the caller uses the result without it. The mutex is not recursive,
// so a view that detaches itself from within a callback would otherwise block on it.
CKetraWebViewBrowserListenerProxy::SLiveView CKetraWebViewBrowserListenerProxy::LockView()
{
    IKetraCEFBrowserClient* pOrphan = nullptr;
    SLiveView view;
    {
        std::lock_guard lock(m_mtx);
        if (m_bFinished)
            return view;
        view.spTarget = m_wpTarget.lock();
        if (view.spTarget && m_pView) {
            view.pView = m_pView;
            return view;
        }
        view.spTarget.reset();
        // The flag limits the hand-back to one. If three paints arrive after the view went, the
        // first queues the client and the other two do nothing. Before creation there is no client
        // to hand back, and OnBrowserClientCreated deals with that case.
        if (m_pClient && !m_bHandedBack) {
            m_bHandedBack = true;
            pOrphan = m_pClient;
        }
    }
    // Nobody shows this browser any more.
    if (pOrphan && m_fnDestroyLater)
        m_fnDestroyLater(pOrphan);
    return view;
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientCreated(IKetraCEFBrowserClient* pClient)
{
    SLiveView view;
    {
        std::lock_guard lock(m_mtx);
        view.spTarget = m_wpTarget.lock();
        view.pView = view.spTarget && !m_bFinished ? m_pView : nullptr;
        // The check and the record share one lock, so a Detach comes either before both, and the
        // client is destroyed below, or after both, and a later callback finds the client to hand
        // back.
        if (view)
            m_pClient = pClient;
        else
            m_bFinished = true;
    }
    if (view) {
        view.pView->OnBrowserClientCreated(pClient);
        return;
    }
    // Created for a view that is gone: destroyed at once (this runs inside the engine's update, on the main thread).
    if (pClient)
        pClient->Destroy();
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientDestroyed()
{
    // Forwarded before the finished flag is set, because LockView gives no view once it is. If
    // this call itself queues the client for destruction, the flag then hides it from the pump's
    // lookup, and the entry is skipped.
    Forward([](IKetraCEFBrowserListener& view) { view.OnBrowserClientDestroyed(); });
    std::lock_guard lock(m_mtx);
    m_bFinished = true;
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientCreationFailed()
{
    // Same order as above: the view hears of the failure first, then the proxy becomes removable.
    Forward([](IKetraCEFBrowserListener& view) { view.OnBrowserClientCreationFailed(); });
    std::lock_guard lock(m_mtx);
    m_bFinished = true;
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientPaint(const void* pBuffer, int nWidth, int nHeight)
{
    Forward([&](IKetraCEFBrowserListener& view) { view.OnBrowserClientPaint(pBuffer, nWidth, nHeight); });
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientPaintPopup(const void* pBuffer, int nX, int nY, int nWidth,
                                                                  int nHeight)
{
    Forward([&](IKetraCEFBrowserListener& view) { view.OnBrowserClientPaintPopup(pBuffer, nX, nY, nWidth, nHeight); });
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientAcceleratedPaint(const void* pSharedHandle,
                                                                        const libzarn::TRect<int>& rcDirty, bool bPopup)
{
    Forward([&](IKetraCEFBrowserListener& view) {
        view.OnBrowserClientAcceleratedPaint(pSharedHandle, rcDirty, bPopup);
    });
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientCursorChanged(CursorTypes eCursor)
{
    Forward([&](IKetraCEFBrowserListener& view) { view.OnBrowserClientCursorChanged(eCursor); });
}

bool CKetraWebViewBrowserListenerProxy::OnBrowserClientRequestScreenPoint(int nViewX, int nViewY, int& nScreenX,
                                                                          int& nScreenY)
{
    // Without a view the answer is false and both output coordinates keep the caller's values.
    return Ask(false, [&](IKetraCEFBrowserListener& view) {
        return view.OnBrowserClientRequestScreenPoint(nViewX, nViewY, nScreenX, nScreenY);
    });
}

void CKetraWebViewBrowserListenerProxy::OnBrowserTitleChanged(const char* pszTitle)
{
    Forward([&](IKetraCEFBrowserListener& view) { view.OnBrowserTitleChanged(pszTitle); });
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientStartLoading()
{
    Forward([](IKetraCEFBrowserListener& view) { view.OnBrowserClientStartLoading(); });
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientStopLoading()
{
    Forward([](IKetraCEFBrowserListener& view) { view.OnBrowserClientStopLoading(); });
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientLoadFailed(const std::string& strFrameId,
                                                                  const wchar_t* pszFailedUrl, bool bMainFrame,
                                                                  int nErrorCode, const wchar_t* pszErrorText)
{
    Forward([&](IKetraCEFBrowserListener& view) {
        view.OnBrowserClientLoadFailed(strFrameId, pszFailedUrl, bMainFrame, nErrorCode, pszErrorText);
    });
}

void CKetraWebViewBrowserListenerProxy::OnBrowserClientLoadFinished(const std::string& strFrameId,
                                                                    const wchar_t* pszUrl, bool bMainFrame,
                                                                    int nHttpStatus)
{
    Forward([&](IKetraCEFBrowserListener& view) {
        view.OnBrowserClientLoadFinished(strFrameId, pszUrl, bMainFrame, nHttpStatus);
    });
}

bool CKetraWebViewBrowserListenerProxy::OnBrowserClientNavigateTo(const wchar_t* pszUrl)
{
    return Ask(false, [&](IKetraCEFBrowserListener& view) { return view.OnBrowserClientNavigateTo(pszUrl); });
}

bool CKetraWebViewBrowserListenerProxy::OnBrowserClientDenyNavigationTo(const wchar_t* pszUrl)
{
    // Nobody to ask: the navigation is cancelled.
    return Ask(true, [&](IKetraCEFBrowserListener& view) { return view.OnBrowserClientDenyNavigationTo(pszUrl); });
}

bool CKetraWebViewBrowserListenerProxy::OnBrowserClientCanCreateChildBrowser(const wchar_t* pszOpenerUrl,
                                                                             const wchar_t* pszTargetUrl)
{
    // Without a view the answer is false, while the denial question above falls back to true.
    return Ask(false, [&](IKetraCEFBrowserListener& view) {
        return view.OnBrowserClientCanCreateChildBrowser(pszOpenerUrl, pszTargetUrl);
    });
}

void CKetraWebViewBrowserListenerProxy::OnReadyForBindings(const std::string& strFrameId, const wchar_t* pszFrameUrl,
                                                           bool bMainFrame)
{
    Forward([&](IKetraCEFBrowserListener& view) { view.OnReadyForBindings(strFrameId, pszFrameUrl, bMainFrame); });
}

} // namespace ktvpokerlib
