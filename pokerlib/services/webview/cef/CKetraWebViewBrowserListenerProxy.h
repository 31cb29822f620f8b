#pragma once
// The listener the engine is given for a display object's browser: it holds the display object weakly, so the
// engine never calls a view that is gone. A browser created for a view that is gone is destroyed at once, and one
// whose view went later is handed back for destruction; a view may detach itself while it lives.

#include <functional>
#include <memory>
#include <mutex>

#include "webengine/IKetraCEFBrowserClient.h"
#include "webengine/IKetraCEFBrowserListener.h"

namespace libzarn {
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CKetraWebViewBrowserListenerProxy : public KetraGaming::CEFBrowser::IKetraCEFBrowserListener {
public:
    using IKetraCEFBrowserClient = KetraGaming::CEFBrowser::IKetraCEFBrowserClient;
    using IKetraCEFBrowserListener = KetraGaming::CEFBrowser::IKetraCEFBrowserListener;
    // fnDestroyLater queues a client whose view went for destruction in the running pump.
    CKetraWebViewBrowserListenerProxy(const std::shared_ptr<libzarn::IDisplayObject>& spTarget,
                                      IKetraCEFBrowserListener* pView,
                                      std::function<void(IKetraCEFBrowserClient*)> fnDestroyLater);

    // No callback reaches the view once this returns.
    void Detach();
    bool IsFor(const libzarn::IDisplayObject* pTarget) const;
    // The client the engine made, while it may still be called.
    IKetraCEFBrowserClient* GetLiveClient() const;
    // The engine holds no pointer to the proxy any more: it may go.
    bool IsFinished() const;
    // The client was destroyed through the service.
    void MarkClientDestroyed();

    void OnBrowserClientCreated(IKetraCEFBrowserClient* pClient) override;
    void OnBrowserClientDestroyed() override;
    void OnBrowserClientCreationFailed() override;
    void OnBrowserClientPaint(const void* pBuffer, int nWidth, int nHeight) override;
    void OnBrowserClientPaintPopup(const void* pBuffer, int nX, int nY, int nWidth, int nHeight) override;
    void OnBrowserClientAcceleratedPaint(const void* pSharedHandle, const libzarn::TRect<int>& rcDirty,
                                         bool bPopup) override;
    void OnBrowserClientCursorChanged(KetraGaming::CEFBrowser::CursorTypes eCursor) override;
    bool OnBrowserClientRequestScreenPoint(int nViewX, int nViewY, int& nScreenX, int& nScreenY) override;
    void OnBrowserTitleChanged(const char* pszTitle) override;
    void OnBrowserClientStartLoading() override;
    void OnBrowserClientStopLoading() override;
    void OnBrowserClientLoadFailed(const std::string& strFrameId, const wchar_t* pszFailedUrl, bool bMainFrame,
                                   int nErrorCode, const wchar_t* pszErrorText) override;
    void OnBrowserClientLoadFinished(const std::string& strFrameId, const wchar_t* pszUrl, bool bMainFrame,
                                     int nHttpStatus) override;
    bool OnBrowserClientNavigateTo(const wchar_t* pszUrl) override;
    bool OnBrowserClientDenyNavigationTo(const wchar_t* pszUrl) override;
    bool OnBrowserClientCanCreateChildBrowser(const wchar_t* pszOpenerUrl, const wchar_t* pszTargetUrl) override;
    void OnReadyForBindings(const std::string& strFrameId, const wchar_t* pszFrameUrl, bool bMainFrame) override;

private:
    // The view with a strong reference to its display object for the call; null (and the client handed back
    // once) when it went or detached.
    struct SLiveView {
        std::shared_ptr<libzarn::IDisplayObject> spTarget;
        IKetraCEFBrowserListener* pView = nullptr;
        explicit operator bool() const { return pView != nullptr; }
    };
    SLiveView LockView();
    template <typename TCall>
    void Forward(TCall&& call)
    {
        if (SLiveView view = LockView())
            call(*view.pView);
    }
    template <typename TCall>
    bool Ask(bool bFallback, TCall&& call)
    {
        SLiveView view = LockView();
        return view ? call(*view.pView) : bFallback;
    }

    mutable std::mutex m_mtx;
    const std::weak_ptr<libzarn::IDisplayObject> m_wpTarget;
    const libzarn::IDisplayObject* const m_pTarget;
    IKetraCEFBrowserListener* m_pView;
    IKetraCEFBrowserClient* m_pClient = nullptr;
    bool m_bFinished = false;
    bool m_bHandedBack = false;
    std::function<void(IKetraCEFBrowserClient*)> m_fnDestroyLater;
};

} // namespace ktvpokerlib
