#pragma once
// The display object that shows a live web page ("webview"): one off-screen browser made through the web view
// service, its pixels drawn as a texture, input routed into it, page functions bound and the bridge injected.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/base/TRect.h"
#include "framework/render/CVertexData2D.h"
#include "pokerlib/displayobject/webview/CKtvWebViewBase.h"
#include "webengine/IKetraCEFBrowserListener.h"

namespace KetraGaming::CEFBrowser {
class ICallbackHandler;
} // namespace KetraGaming::CEFBrowser

namespace libzarn {
class CVideoDriverHandle;
class ITexture;
class IVideoDriver;
} // namespace libzarn

namespace ktvpokerlib {

class CPokerWebView : public CKtvWebViewBase, public KetraGaming::CEFBrowser::IKetraCEFBrowserListener {
public:
    static constexpr const char* TYPE_NAME = "webview";
    // The page-side bridge injected into pages whose view names page functions.
    static const char* const COHERENT_JS;

    static std::shared_ptr<libzarn::IDisplayObject> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    ~CPokerWebView() override;

    // Whether a browser engine exists to make browsers (without one no view ever shows a page).
    static bool HasBrowserEngine();

    // libzarn::IWebView
    bool IsViewCreated() const override;
    // The browser asked for as CreateView does, without hastening a deferred engine's start: a view made ahead of
    // being shown gets its browser once the engine starts for another reason.
    void CreateViewAhead();
    void SetUrl(const TKtvString<char>& url) override;
    void Reload(bool ignoreCache) override;

    // KetraGaming::CEFBrowser::IKetraCEFBrowserListener (main thread)
    void OnBrowserClientCreated(KetraGaming::CEFBrowser::IKetraCEFBrowserClient* pClient) override;
    void OnBrowserClientDestroyed() override;
    void OnBrowserClientCreationFailed() override;
    void OnBrowserClientPaint(const void* pBuffer, int nWidth, int nHeight) override;
    void OnBrowserClientPaintPopup(const void* pBuffer, int nX, int nY, int nWidth, int nHeight) override;
    void OnBrowserClientAcceleratedPaint(const void* pSharedHandle, const libzarn::TRect<int>& rcDirty,
                                         bool bPopup) override;
    void OnBrowserClientCursorChanged(KetraGaming::CEFBrowser::CursorTypes eCursor) override;
    bool OnBrowserClientRequestScreenPoint(int nViewX, int nViewY, int& nScreenX, int& nScreenY) override;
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
    void OnBrowserTitleChanged(const char* pszTitle) override;

    virtual void ResizeView();
    virtual void OnLClickInternal(const CKtvVariant& message);
    virtual void OnLClickEndInternal(const CKtvVariant& message);
    virtual void OnRClickInternal(const CKtvVariant& message);
    virtual void OnRClickEndInternal(const CKtvVariant& message);
    virtual void OnMClickInternal(const CKtvVariant& message);
    virtual void OnMClickEndInternal(const CKtvVariant& message);
    // Derived views bind their own page functions here, after the view's.
    virtual void BindJSCallbacks(bool isMainFrame);

    // CKtvWebViewBase
    void CreateView() override;
    void DestroyView() override;
    void OnTransparencyUpdateNotify(bool transparent) override;
    void HandleDeeplinkResponse(const TKtvString<char>& link) override;

    void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) override;
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMClick(const CKtvVariant& message) override;
    bool OnMClickEnd(const CKtvVariant& message) override;
    bool OnRClick(const CKtvVariant& message) override;
    bool OnRClickEnd(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    bool OnMouseWheel(const CKtvVariant& message) override;
    bool OnKeyDown(const CKtvVariant& message) override;
    bool OnKeyUp(const CKtvVariant& message) override;
    bool OnCharKey(const CKtvVariant& message) override;

    // The address the main frame shows now (empty before the first navigation).
    TKtvString<char> GetMainFrameUrl() const;
    bool IsPopupVisible() const { return m_abPopupVisible.load(); }
    // Whether the page shown now may call the page functions (logged when it may not).
    bool IsBridgeCallAllowed(const char* pszName) const;

protected:
    CPokerWebView();

    // The view's size read under its stage's lock (the render thread lays the view out under it); call it before
    // taking the view's own lock.
    libzarn::TSize<int> GetSizeUnderStageLock() const;
    // The browser while it lives (any thread; null without one).
    KetraGaming::CEFBrowser::IKetraCEFBrowserClient* GetBrowserClient() const;
    // Runs the command with the browser in a later pump of the main thread, while the view lives and has one.
    void PushBrowserCommand(std::function<void(CPokerWebView&, KetraGaming::CEFBrowser::IKetraCEFBrowserClient&)> fnCommand);
    // Binds a page call (owning pHandler) that runs only while the view lives and shows an allowed page.
    void BindPageCall(const char* pszName, KetraGaming::CEFBrowser::ICallbackHandler* pHandler);
    // Runs the bridge script when the view needs it and has a browser.
    void InjectBridgeScript();
    // The first intercept entry found in the URL, or null.
    const TKtvString<char>* FindSystemBrowserEntry(const TKtvString<char>& url) const;
    void OpenInSystemBrowser(const TKtvString<char>& url) const;

    KetraGaming::CEFBrowser::IKetraCEFBrowserClient* m_pBrowserClient = nullptr;
    bool m_bCreatingView = false;
    bool m_bUrlPending = false;
    std::atomic<bool> m_abPagePixelsDirty{false};
    int32_t m_nPaintWidth = 0;
    int32_t m_nPaintHeight = 0;
    std::vector<uint8_t> m_vecPagePixels;
    std::atomic<bool> m_abPopupPixelsDirty{false};
    std::atomic<bool> m_abPopupVisible{false};
    libzarn::TRect<int> m_rcPopup{0, 0, 0, 0};
    bool m_bPopupRectChanged = false;
    std::vector<uint8_t> m_vecPopupPixels;
    libzarn::CVertexData2D m_vdPopupQuad{4, true};
    std::recursive_mutex m_mtxPaint;
    std::shared_ptr<libzarn::ITexture> m_spPageTexture;
    std::shared_ptr<libzarn::ITexture> m_spPopupTexture;
    // The driver the textures were made with, held weakly: the view may outlive its window and the driver with it.
    std::shared_ptr<libzarn::CVideoDriverHandle> m_spVideoDriver;
    // Guards m_pBrowserClient, m_bCreatingView, m_bUrlPending, m_strMainFrameUrl and the writes of m_strUrl.
    mutable std::mutex m_mtxView;
    TKtvString<char> m_strMainFrameUrl;
    // Bumped (under m_mtxView) whenever the main frame's address or the view's own address changes.
    std::atomic<uint64_t> m_anUrlGeneration{1};
    // The answer of the last bridge-origin check, as its generation times two plus one when allowed: a page's later
    // calls get the same answer by one compare until either address changes.
    mutable std::atomic<uint64_t> m_anBridgeAnswer{0};

private:
    void CreateView(bool bStartEngine);
    void BindPageFunctions();
    using SendMouse = void (KetraGaming::CEFBrowser::IKetraCEFBrowserClient::*)(int, int, const CKtvVariant&);
    void ForwardMouse(const CKtvVariant& message, SendMouse pfnSend);
    void ForwardKey(const CKtvVariant& message);
    void AdoptDriver(libzarn::IVideoDriver* pDriver);
    void UploadPage(libzarn::IVideoDriver* pDriver);
    void UploadPopup(libzarn::IVideoDriver* pDriver);
    void DrawPopup(libzarn::CRenderSupport* support);
    void SetMainFrameUrl(const TKtvString<char>& url);
    bool m_bRenderedOnce = false;
};

} // namespace ktvpokerlib
