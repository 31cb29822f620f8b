#pragma once
// The framework client of one off-screen browser: every framework callback for its own browser becomes a call on
// the one listener (never after Destroy or the browser's close), and the owner drives the browser through
// IKetraCEFBrowserClient. Page calls from the main frame reach the handlers bound by name; replies run as scripts,
// those made while held (one pump of the engine) together as one script, each apart, before any other script.

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "webengine/IKetraCEFBrowserClient.h"
#include "webengine/IKetraCEFBrowserListener.h"
#include "webengine/bindings/ICallbackHandler.h"
#include "webengine/platform/KetraCEFPlatform.h"

namespace KetraGaming::CEFBrowser {

class CKetraCEFBrowserClientImpl : public CefClient,
                                   public CefRenderHandler,
                                   public CefLoadHandler,
                                   public CefLifeSpanHandler,
                                   public CefRequestHandler,
                                   public CefResourceRequestHandler,
                                   public CefContextMenuHandler,
                                   public CefDisplayHandler,
                                   public CefKeyboardHandler,
                                   public IKetraCEFBrowserClient {
public:
    CKetraCEFBrowserClientImpl(IKetraCEFBrowserListener* pListener, int nWidth, int nHeight);
    ~CKetraCEFBrowserClientImpl() override;
    CKetraCEFBrowserClientImpl(const CKetraCEFBrowserClientImpl&) = delete;
    CKetraCEFBrowserClientImpl& operator=(const CKetraCEFBrowserClientImpl&) = delete;

    // Handler getters.
    CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
    CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
    CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                                  CefProcessId eSource, CefRefPtr<CefProcessMessage> spMessage) override;
    bool OnProcessMessageReceived(CefBrowser& browser, CefFrame& frame, CefProcessId eSource,
                                  CefProcessMessage& message) override;

    // Render handler.
    void GetViewRect(CefRefPtr<CefBrowser> spBrowser, CefRect& rect) override;
    bool GetScreenPoint(CefRefPtr<CefBrowser> spBrowser, int nViewX, int nViewY, int& nScreenX,
                        int& nScreenY) override;
    void OnPaint(CefRefPtr<CefBrowser> spBrowser, PaintElementType eType, const RectList& dirtyRects,
                 const void* pBuffer, int nWidth, int nHeight) override;
    void OnAcceleratedPaint(CefRefPtr<CefBrowser> spBrowser, PaintElementType eType, const RectList& dirtyRects,
                            const CefAcceleratedPaintInfo& info) override;
    void OnPopupShow(CefRefPtr<CefBrowser> spBrowser, bool bShow) override;
    void OnPopupSize(CefRefPtr<CefBrowser> spBrowser, const CefRect& rect) override;

    // Load handler.
    void OnLoadingStateChange(CefRefPtr<CefBrowser> spBrowser, bool bIsLoading, bool bCanGoBack,
                              bool bCanGoForward) override;
    void OnLoadStart(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame, TransitionType eType) override;
    void OnLoadEnd(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame, int nHttpStatusCode) override;
    void OnLoadError(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame, cef_errorcode_t nErrorCode,
                     const CefString& strErrorText, const CefString& strFailedUrl) override;

    // Life-span handler.
    void OnAfterCreated(CefRefPtr<CefBrowser> spBrowser) override;
    void OnBeforeClose(CefRefPtr<CefBrowser> spBrowser) override;
    bool DoClose(CefRefPtr<CefBrowser> spBrowser) override;
    bool OnBeforePopup(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame, int nPopupId,
                       const CefString& strTargetUrl, const CefString& strTargetFrameName,
                       bool bUserGesture) override;

    // Request and resource-request handlers.
    bool OnBeforeBrowse(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame, CefRefPtr<CefRequest> spRequest,
                        bool bUserGesture, bool bIsRedirect) override;
    CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(CefRefPtr<CefBrowser> spBrowser,
                                                                   CefRefPtr<CefFrame> spFrame,
                                                                   CefRefPtr<CefRequest> spRequest,
                                                                   bool bIsNavigation, bool bIsDownload,
                                                                   const CefString& strInitiator,
                                                                   bool& bDisableDefaultHandling) override;
    ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                                     CefRefPtr<CefRequest> spRequest, CefRefPtr<CefCallback> spCallback) override;
    bool OnResourceResponse(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                            CefRefPtr<CefRequest> spRequest, CefRefPtr<CefResponse> spResponse) override;

    // Context-menu handler.
    void OnBeforeContextMenu(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                             CefRefPtr<CefContextMenuParams> spParams, CefRefPtr<CefMenuModel> spModel) override;
    bool RunContextMenu(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                        CefRefPtr<CefContextMenuParams> spParams, CefRefPtr<CefMenuModel> spModel,
                        CefRefPtr<CefRunContextMenuCallback> spCallback) override;

    // Display handler.
    bool OnCursorChange(CefRefPtr<CefBrowser> spBrowser, CefCursorHandle hCursor, cef_cursor_type_t eType,
                        const CefCursorInfo& info) override;
    void OnTitleChange(CefRefPtr<CefBrowser> spBrowser, const CefString& strTitle) override;

    // IKetraCEFBrowserClient.
    void Destroy() override;
    void SetFocus(bool bFocus) override;
    void InterceptURLRequests(bool bIntercept) override;
    bool ShouldInterceptURLRequests() const override;
    void AllowSystemContextMenu(bool bAllow) override;
    void Load(const char* pszUrl) override;
    void Reload(bool bIgnoreCache) override;
    int GetWidth() const override;
    int GetHeight() const override;
    void Resize(int nWidth, int nHeight) override;
    void ExecuteJavaScript(const char* pszScript) override;
    void TriggerEvent(const char* pszEventName) override;
    void TriggerEvent(const char* pszEventName, const char* pszData) override;
    void BindCall(const char* pszName, ICallbackHandler* pHandler) override;
    void SendMouseClickEvent(int nX, int nY, const CKtvVariant& varParams) override;
    void SendMouseMoveEvent(int nX, int nY, const CKtvVariant& varParams) override;
    void SendMouseWheelEvent(int nX, int nY, const CKtvVariant& varParams) override;
    void SendKeyEvent(const CKtvVariant& varParams) override;
    bool FindCookie(const TKtvString<char>& strName, TKtvString<char>& strValue) override;
    bool SetCookie(const TKtvString<char>& strUrl, const TKtvString<char>& strCookie) override;
    bool DeleteCookie(const TKtvString<char>& strUrl, const TKtvString<char>& strName) override;

    bool HasValidBrowser() const;
    bool HasDestroyedBrowser() const;

    // Replies made from now on wait, in the order made, until RunHeldReplies or any other script or operation
    // on the page runs them first; a close or a new page in the main frame drops them.
    void HoldReplies();
    // Runs the waiting replies as one script (a lone one as itself) and stops holding. Each reply runs apart: one
    // that throws is rethrown on its own, from a timer, and the replies after it still run.
    void RunHeldReplies();
    // The script that runs the replies in order, each apart (one that throws is rethrown from a timer), as the
    // held ones run when there are several.
    static std::string JoinReplies(const std::vector<std::string>& vecReplies);

    // The most cookie names the response cache keeps; past it the oldest name goes.
    static constexpr size_t kMaxCachedCookies = 256;
    // A cookie text ("name=value; Path=/; Secure; HttpOnly; SameSite=Lax") as the framework's cookie: attribute
    // and cookie names lower-cased, expiry ignored (a session cookie), the domain left to the URL's host.
    static CefCookie ParseCookieText(const TKtvString<char>& strCookie);

    // Keyboard handler.
    bool OnPreKeyEvent(CefRefPtr<CefBrowser> spBrowser, const CefKeyEvent& event, CefEventHandle hOsEvent,
                       bool* pbIsKeyboardShortcut) override;

private:
    // Keyed by the name in the framework's own UTF-16 form, converted once when bound, so that a page call's name
    // is looked up as the message carries it.
    // Ordered by length, then by the units' bytes: most names differ in length, and the rest compare as one block.
    struct SNameOrder {
        bool operator()(const std::u16string& strA, const std::u16string& strB) const
        {
            if (strA.size() != strB.size())
                return strA.size() < strB.size();
            return std::memcmp(strA.data(), strB.data(), strA.size() * sizeof(char16_t)) < 0;
        }
    };
    using CallbackMap = std::map<std::u16string, std::unique_ptr<ICallbackHandler>, SNameOrder>;

    // The framework's browser is the client's own, open one.
    bool IsOwnBrowser(const CefRefPtr<CefBrowser>& spBrowser) const { return IsOwnBrowser(spBrowser.get()); }
    bool IsOwnBrowser(CefBrowser* pBrowser) const;
    // The same, for the framework's IO thread, where the browser reference may be changing.
    bool IsOwnBrowserFromAnyThread(const CefRefPtr<CefBrowser>& spBrowser) const;
    // A message from the render process (any of the objects may be absent); true when it was the client's.
    bool ReceiveMessage(CefBrowser* pBrowser, CefFrame* pFrame, CefProcessId eSource, CefProcessMessage* pMessage);
    void OnBindingsReady(CefBrowser& browser, const CefListValue& args);
    void OnPageCall(CefFrame* pFrame, CefListValue& args);
    void DispatchPageCall(ICallbackHandler& handler, CefListValue& args);
    // A reply while others are held, written straight into the joined ones.
    void DispatchIntoHeldReplies(ICallbackHandler& handler, CefListValue& args);
    // Runs a script of printable ASCII (a reply the builder wrote) in the main frame.
    void ExecuteAsciiScript(const std::string& strScript);
    // Runs the waiting replies before another script or operation reaches the page; holding goes on.
    void FlushHeldReplies();
    void HoldReply(std::string_view strReply);
    void DropHeldReplies();
    // The joined replies' text (without the end), but for a reply being written into it, which stays.
    std::string TakeJoinedReplies();
    // The joined script's parts: the loop that runs each reply apart (what one throws leaves through a timer,
    // where the page reports it as the uncaught error a lone reply's throw is), one reply, the end.
    static constexpr std::string_view kJoinedHead =
        "(function(r){for(var i=0;i<r.length;++i)try{var a=r[i];if(typeof a==='function')a();"
        "else engine._trigger.apply(engine,a)}catch(e){setTimeout(function(){throw e})}})([";
    static void AppendJoinedReply(std::string& strScript, std::string_view strReply);
    static constexpr std::string_view kJoinedTail = "]);";
    void InvalidateElement(PaintElementType eType);
    // The modifier flags of a mouse event; the optional button keys replace the remembered states first.
    uint32_t MouseModifiers(const CKtvVariant& varParams);
    void CacheResponseCookie(std::string_view strHeader);

    CefRefPtr<CefBrowser> m_spBrowser;
    int m_nWidth;
    int m_nHeight;
    mutable std::recursive_mutex m_mtxViewSize;
    bool m_bInterceptURLRequests = false;
    bool m_bAllowSystemContextMenu = false;
    CefRect m_rcPopup;
    bool m_bBrowserCreated = false;
    IKetraCEFBrowserListener* m_pListener;
    // Mouse-button states of the input injection.
    bool m_bLButtonDown = false;
    bool m_bRButtonDown = false;
    bool m_bMButtonDown = false;
    mutable std::recursive_mutex m_mtxCallbacks;
    CallbackMap m_mapCallbacks;
    mutable std::recursive_mutex m_mtxCookies;
    std::map<TKtvString<char>, TKtvString<char>> m_mapCookies;
    // The cached names, oldest first, and whether reaching the cap was logged (both under m_mtxCookies).
    std::deque<TKtvString<char>> m_dqCookieOrder;
    bool m_bCookieCapLogged = false;

    // A close asked for: no script runs in the browser any more.
    bool m_bCloseRequested = false;
    // The browser's identifier for the IO thread's checks; -1 while none is held.
    std::atomic<int> m_nBrowserId{-1};
    // Page-call dispatch depth and the handlers a close retired during a dispatch (destroyed once it returned),
    // both under m_mtxCallbacks.
    int m_nDispatchDepth = 0;
    std::vector<CallbackMap> m_vecRetiredCallbacks;
    // Whether replies wait for RunHeldReplies; how many wait, the first as itself and, from the second on, all
    // of them joined (without the end); the storage the last reply was written into.
    bool m_bHoldReplies = false;
    size_t m_nHeldReplies = 0;
    std::string m_strFirstHeldReply;
    std::string m_strHeldReplies;
    std::string m_strReplyBuffer;
    // A reply is being written into m_strHeldReplies from m_nJoiningFrom on (0 once those before it went).
    bool m_bJoiningReply = false;
    size_t m_nJoiningFrom = 0;
    // Sub-frames whose page calls were refused (each logged once).
    std::set<std::string> m_setRefusedFrames;

    STANDIN_CEF_REFCOUNTING(CKetraCEFBrowserClientImpl)
};

} // namespace KetraGaming::CEFBrowser
