#pragma once
// The base of the web view display objects: reads the web view keys of a layout definition, keeps the page
// function names and the system-browser list, and turns a page's close, link and deep-link requests into events.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/displayobj/IWebView.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvDeeplinkService;

class CKtvWebViewBase : public libzarn::CFrameLayout, public libzarn::IWebView {
public:
    static constexpr const char* EVENT_START_LOADING = "pokerWebView::StartLoading";
    static constexpr const char* EVENT_STOP_LOADING = "pokerWebView::StopLoading";
    static constexpr const char* EVENT_FINISH_LOADING = "pokerWebView::FinishLoading";
    static constexpr const char* EVENT_FAILED_LOADING = "pokerWebView::FailedLoading";
    static constexpr const char* EVENT_NAVIGATE_TO = "pokerWebView::NavigateTo";
    static constexpr const char* EVENT_WEBVIEW_CREATED = "pokerWebView::WebViewCreated";
    static constexpr const char* EVENT_WEBVIEW_WANTS_TO_OPEN_POPUP = "pokerWebView::WebViewWantsToOpenPopup";
    static constexpr const char* EVENT_WEBVIEW_CLOSE_REQUESTED = "pokerWebView::WebViewCloseRequested";
    static constexpr const char* EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED =
        "pokerWebView::WebViewOpenExternalLinkRequested";
    static constexpr const char* EVENT_WEBVIEW_TITLE_CHANGED = "pokerWebView::WebViewTitleChanged";

    // The data of EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED, valid during the dispatch only.
    struct SExternalLinkRequest {
        TKtvString<char> strLink;
        bool bAsDeeplink = false;
    };

    ~CKtvWebViewBase() override;

    void SetTransparent(bool transparent) override;
    virtual void CreateView() = 0;
    virtual void DestroyView() = 0;
    virtual void OnJSCloseWebView();
    virtual void OnJSOpenLinkAsDeeplink(std::string link);
    virtual void OnJSOpenGenericLink(std::string link);
    virtual void OnJSRequestDeeplink(std::string view);
    virtual void OnTransparencyUpdateNotify(bool transparent) = 0;
    virtual void OnDeeplinkResponseHandler(libzarn::IEvent* event);
    virtual void HandleDeeplinkResponse(const TKtvString<char>& link) = 0;

    void SetVisible(bool visible) override;
    // The web view keys after the frame layout's own; a page function name that is not a script identifier is
    // refused (logged) and binds nothing.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override;
    void OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight) override = 0;

    // A name a page script may define and call: a letter, "_" or "$" first, then letters, digits, "_" or "$".
    static bool IsScriptIdentifier(const TKtvString<char>& name);

    const TKtvString<char>& GetUrl() const { return m_strUrl; }
    bool GetTransparent() const { return m_bTransparent; }
    bool IsBridgeNeeded() const { return m_bBridgeNeeded; }
    const std::vector<TKtvString<char>>& GetUrlsInterceptedForSystemBrowser() const
    {
        return m_vecUrlsInterceptForSystemBrowser;
    }
    // Whether a main frame showing the page may call the page functions: its origin is that of the URL the view
    // was given or one of the definition's "allowedBridgeOrigins".
    bool IsBridgeOriginAllowed(const TKtvString<char>& page, const TKtvString<char>& given) const;
    size_t PendingDeeplinkRequestsCount() const;

protected:
    CKtvWebViewBase();

    const char* m_pszPageStartScript = nullptr;
    TKtvString<char> m_strUrl;
    bool m_bTransparent = false;
    std::deque<std::pair<TKtvString<char>, TKtvString<char>>> m_dqPendingCookies;
    bool m_bAllowSystemContextMenu = false;
    bool m_bInterceptRequests = true;
    std::vector<TKtvString<char>> m_vecUrlsInterceptForSystemBrowser;
    bool m_bInjectionOnPageStart = false;
    bool m_bBridgeNeeded = false;
    TKtvString<char> m_strJsFuncNameCloseWebView;
    TKtvString<char> m_strJsFuncNameOpenLinkAsDeeplink;
    TKtvString<char> m_strJsFuncNameOpenGenericLink;
    TKtvString<char> m_strJsFuncNameRequestDeeplink;
    TKtvString<char> m_strJsCallbackFuncNameHandleDeeplinkResponse;
    IKtvDeeplinkService* m_pDeeplinkService = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spDeeplinkResponseListener;
    std::deque<int64_t> m_dqPendingDeeplinkRequests;
    mutable std::recursive_mutex m_mtxDeeplinkRequests;
    // Origins besides that of m_strUrl whose pages may call the page functions.
    std::vector<TKtvString<char>> m_vecAllowedBridgeOrigins;

private:
    void ReadFunctionName(const CKtvVariant& definition, const char* pszKey, TKtvString<char>& name, bool bNeedsBridge);
    void ReadInterceptList(const CKtvVariant& tag);
    void ReadAllowedOrigins(const CKtvVariant& definition);
    void DispatchExternalLink(std::string link, bool bAsDeeplink);
};

} // namespace ktvpokerlib
