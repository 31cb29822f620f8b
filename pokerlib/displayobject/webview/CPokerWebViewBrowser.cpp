// The off-screen web view's browser callbacks: life span, loading, navigation and its system-browser list, new
// windows, cursor, title, the page functions and the bridge script.

#include <cstdio>
#include <string>

#include "framework/events/CEvent.h"
#include "framework/platform/osx/CApp.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "shared/text/KtvStringUtils.h"
#include "webengine/IKetraCEFBrowserClient.h"
#include "pokerlib/displayobject/webview/CGuardedCallbackHandler.h"
#include "pokerlib/displayobject/webview/WebViewUrl.h"
#include "webengine/bindings/CCallbackHandler.h"

namespace ktvpokerlib {

using KetraGaming::CEFBrowser::CursorTypes;
using KetraGaming::CEFBrowser::IKetraCEFBrowserClient;
using Str = TKtvString<char>;

namespace {

// A null pointer gives an empty string, because building a std::wstring from null is undefined
// behaviour.
Str Utf8(const wchar_t* psz)
{
    return psz ? KtvWideString2String(std::wstring(psz)) : Str();
}

// Replaces each "%s" in the format with the same name. The search resumes behind the inserted
// text, so a name that itself holds "%s" is not expanded again and the loop ends. With the format
// "%s = engine.call.bind(null, '%s');" and the name "closeMe", the first hit is at 0 and the next
// search starts at 7, giving "closeMe = engine.call.bind(null, 'closeMe');".
std::string Formatted(const char* pszFormat, const Str& name)
{
    std::string text(pszFormat);
    for (size_t nAt = text.find("%s"); nAt != std::string::npos; nAt = text.find("%s", nAt + name.size()))
        text.replace(nAt, 2, name.c_str());
    return text;
}

} // namespace

// Publishes the browser, then prepares it in two steps: waiting cookies go in at once, while
// settings, the pending address and the size follow in a queued command. A null client just ends
// the creating state.
void CPokerWebView::OnBrowserClientCreated(IKetraCEFBrowserClient* pClient)
{
    {
        std::lock_guard lock(m_mtxView);
        m_pBrowserClient = pClient;
        m_bCreatingView = false;
    }
    if (!pClient)
        return;
    // Cookies are set before the queued command loads the pending address, so the first page
    // request can already carry them.
    while (!m_dqPendingCookies.empty()) {
        pClient->SetCookie(m_dqPendingCookies.front().first, m_dqPendingCookies.front().second);
        m_dqPendingCookies.pop_front();
    }
    PushBrowserCommand([](CPokerWebView& view, IKetraCEFBrowserClient& client) {
        client.InterceptURLRequests(view.m_bInterceptRequests);
        client.SetFocus(true);
        // The address is copied out under the lock and loaded after its release. m_mtxView is not
        // recursive, so a browser callback that takes it during Load would otherwise deadlock.
        // Clearing m_bUrlPending in the same locked block means the address is taken once.
        Str strLoad;
        {
            std::lock_guard lock(view.m_mtxView);
            if (view.m_bUrlPending)
                strLoad = view.m_strUrl;
            view.m_bUrlPending = false;
        }
        if (!strLoad.empty())
            client.Load(strLoad.c_str());
        view.ResizeView();
    });
    // Goes out before the queued command runs, so listeners hear of the browser before the pending
    // address is loaded.
    DispatchEventWith(EVENT_WEBVIEW_CREATED, false, nullptr);
}

// Clearing the pointer under the lock makes later users of GetBrowserClient see that there is no
// browser; they have to check for null each time.
void CPokerWebView::OnBrowserClientDestroyed()
{
    std::lock_guard lock(m_mtxView);
    m_pBrowserClient = nullptr;
    m_bCreatingView = false;
}

// Ends the creating state but leaves m_bUrlPending alone, so a browser created later still loads
// the waiting address.
void CPokerWebView::OnBrowserClientCreationFailed()
{
    std::lock_guard lock(m_mtxView);
    m_bCreatingView = false;
}

// Shared-handle paints are ignored: the view draws from the pixel copies that OnBrowserClientPaint
// and OnBrowserClientPaintPopup make.
void CPokerWebView::OnBrowserClientAcceleratedPaint(const void* /*pSharedHandle*/, const libzarn::TRect<int>& /*rcDirty*/,
                                                    bool /*bPopup*/)
{
}

void CPokerWebView::OnBrowserClientCursorChanged(CursorTypes eCursor)
{
    libzarn::eAppCursor eApp = libzarn::APP_CURSOR_ARROW;
    switch (static_cast<int>(eCursor)) {
    case 1: eApp = libzarn::APP_CURSOR_CROSS; break;
    case 2: eApp = libzarn::APP_CURSOR_HAND; break;
    case 3: eApp = libzarn::APP_CURSOR_IBEAM; break;
    case 4: eApp = libzarn::APP_CURSOR_WAIT; break;
    // Cursor types without a counterpart here fall back to the arrow set above.
    default: break;
    }
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->SetCursor(eApp);
}

bool CPokerWebView::OnBrowserClientRequestScreenPoint(int nViewX, int nViewY, int& nScreenX, int& nScreenY)
{
    libzarn::IStage* pStage = GetStage();
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    // Without a stage or window the answer is false and the output coordinates are left unwritten.
    if (!pWindow)
        return false;
    libzarn::TPoint<int> screen{0, 0};
    if (!pWindow->GetScreenPoint(libzarn::TPoint<int>{nViewX, nViewY}, screen))
        return false;
    nScreenX = screen.x;
    nScreenY = screen.y;
    return true;
}

void CPokerWebView::OnBrowserClientStartLoading() {}

void CPokerWebView::OnBrowserClientStopLoading()
{
    DispatchEventWith(EVENT_STOP_LOADING, false, nullptr);
}

// Failures of subframes are reported as well as those of the main frame, and listeners get the
// address but neither the error code nor the text. The event data is the address of a local
// string, so a listener that needs it after the dispatch must copy it.
void CPokerWebView::OnBrowserClientLoadFailed(const std::string& /*strFrameId*/, const wchar_t* pszFailedUrl,
                                              bool /*bMainFrame*/, int /*nErrorCode*/, const wchar_t* /*pszErrorText*/)
{
    Str strUrl = Utf8(pszFailedUrl);
    DispatchEventWith(EVENT_FAILED_LOADING, false, &strUrl);
}

// The finish event goes out for subframes too, but only the main frame updates the recorded
// address and gets the bridge script.
void CPokerWebView::OnBrowserClientLoadFinished(const std::string& /*strFrameId*/, const wchar_t* pszUrl,
                                                bool bMainFrame, int /*nHttpStatus*/)
{
    Str strUrl = Utf8(pszUrl);
    if (bMainFrame)
        SetMainFrameUrl(strUrl);
    DispatchEventWith(EVENT_FINISH_LOADING, false, &strUrl);
    // The late one of two injection points: with m_bInjectionOnPageStart set,
    // OnBrowserClientNavigateTo has run the script instead.
    if (!m_bInjectionOnPageStart && bMainFrame)
        InjectBridgeScript();
    Invalidate(false);
}

bool CPokerWebView::OnBrowserClientNavigateTo(const wchar_t* pszUrl)
{
    Str strUrl = Utf8(pszUrl);
    SetMainFrameUrl(strUrl);
    DispatchEventWith(EVENT_START_LOADING, false, nullptr);
    if (m_bInjectionOnPageStart)
        InjectBridgeScript();
    // When the client intercepts requests, EVENT_NAVIGATE_TO is left to
    // OnBrowserClientDenyNavigationTo; sending it here as well could report one navigation twice.
    IKetraCEFBrowserClient* pClient = GetBrowserClient();
    if (!pClient || !pClient->ShouldInterceptURLRequests())
        DispatchEventWith(EVENT_NAVIGATE_TO, false, &strUrl);
    return false;
}

// A plain substring search: an entry matches wherever it stands in the address, be it host, path
// or query, and the first match in list order wins. The result points into the list, so it must
// not be kept across a change of the list.
const Str* CPokerWebView::FindSystemBrowserEntry(const Str& url) const
{
    for (const Str& entry : m_vecUrlsInterceptForSystemBrowser)
        if (url.find(entry) != Str::npos)
            return &entry;
    return nullptr;
}

void CPokerWebView::OpenInSystemBrowser(const Str& url) const
{
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->openURL(url.c_str());
}

// True means the address was handed to the system browser, and then no EVENT_NAVIGATE_TO is sent.
// Otherwise listeners are told and the navigation is not denied.
bool CPokerWebView::OnBrowserClientDenyNavigationTo(const wchar_t* pszUrl)
{
    Str strUrl = Utf8(pszUrl);
    if (FindSystemBrowserEntry(strUrl)) {
        OpenInSystemBrowser(strUrl);
        return true;
    }
    DispatchEventWith(EVENT_NAVIGATE_TO, false, &strUrl);
    return false;
}

// The answer is false on each path, so a page gets no child browser. The target goes first to
// listeners and then, if it is on the list, to the system browser; a target that neither takes is
// dropped.
bool CPokerWebView::OnBrowserClientCanCreateChildBrowser(const wchar_t* /*pszOpenerUrl*/, const wchar_t* pszTargetUrl)
{
    Str strTarget = Utf8(pszTargetUrl);
    if (HasEventListener(EVENT_WEBVIEW_WANTS_TO_OPEN_POPUP)) {
        // The event is built here instead of through DispatchEventWith because its state is read
        // afterwards: a listener that stops propagation has dealt with the target, and the system
        // browser is then left out.
        libzarn::CEvent event(EVENT_WEBVIEW_WANTS_TO_OPEN_POPUP, false, &strTarget);
        DispatchEvent(&event);
        if (event.IsPropagationStopped())
            return false;
    }
    if (FindSystemBrowserEntry(strTarget))
        OpenInSystemBrowser(strTarget);
    return false;
}

void CPokerWebView::OnBrowserTitleChanged(const char* pszTitle)
{
    if (!HasEventListener(EVENT_WEBVIEW_TITLE_CHANGED))
        return;
    Str strTitle(pszTitle ? pszTitle : "");
    DispatchEventWith(EVENT_WEBVIEW_TITLE_CHANGED, false, &strTitle);
}

// Answers from one cached number while the addresses are unchanged and asks IsBridgeOriginAllowed
// otherwise. At generation 5 an allowed page is stored as 5 * 2 + 1 = 11; reading it back, 11 >> 1
// is 5 and the low bit says allowed. Holding both parts in one atomic keeps a reader from pairing
// one answer's generation with another's verdict.
bool CPokerWebView::IsBridgeCallAllowed(const char* pszName) const
{
    const uint64_t nAnswer = m_anBridgeAnswer.load(std::memory_order_acquire);
    bool bAllowed = (nAnswer & 1) != 0;
    // The cache starts at 0 and the generation at 1, so the first call takes this branch.
    if ((nAnswer >> 1) != m_anUrlGeneration.load(std::memory_order_acquire)) {
        Str strPage;
        Str strGiven;
        uint64_t nGeneration = 0;
        {
            std::lock_guard lock(m_mtxView);
            // Read under the same lock as the two addresses, so the answer is tagged with the
            // generation it was worked out for. If an address changes before the store, the tag is
            // already out of date and the next call checks again.
            nGeneration = m_anUrlGeneration.load(std::memory_order_relaxed);
            strPage = m_strMainFrameUrl;
            strGiven = m_strUrl;
        }
        bAllowed = IsBridgeOriginAllowed(strPage, strGiven);
        m_anBridgeAnswer.store(nGeneration << 1 | (bAllowed ? 1 : 0), std::memory_order_release);
    }
    if (!bAllowed)
        KtvLogDebug("web view %s: the page shown (%s) may not call %s", GetID(),
                    webview::OriginOf(GetMainFrameUrl()).c_str(), pszName);
    return bAllowed;
}

void CPokerWebView::OnReadyForBindings(const std::string& /*strFrameId*/, const wchar_t* pszFrameUrl, bool bMainFrame)
{
    // An empty frame address is skipped so that it does not wipe the recorded one.
    if (bMainFrame && pszFrameUrl && *pszFrameUrl)
        SetMainFrameUrl(Utf8(pszFrameUrl));
    if (bMainFrame && m_bBridgeNeeded)
        BindPageFunctions();
    // Runs for subframes too, and whether or not the bridge is needed, so an override has to look
    // at the flag itself. For the main frame it comes after the view's own functions.
    BindJSCallbacks(bMainFrame);
}

void CPokerWebView::BindPageFunctions()
{
    IKetraCEFBrowserClient* pClient = GetBrowserClient();
    // Leaving before the table is built matters, because building it allocates the handlers.
    if (!pClient)
        return;
    using WithText = KetraGaming::CEFBrowser::CCallbackHandler<void (CKtvWebViewBase::*)(std::string)>;
    using Bare = KetraGaming::CEFBrowser::CCallbackHandler<void (CKtvWebViewBase::*)()>;
    // A handler is allocated for each row, even one whose name is empty. The loop must therefore
    // either delete it or pass it to BindPageCall, which takes ownership.
    const std::pair<const Str&, KetraGaming::CEFBrowser::ICallbackHandler*> functions[] = {
        {m_strJsFuncNameCloseWebView, new Bare(this, &CKtvWebViewBase::OnJSCloseWebView)},
        {m_strJsFuncNameOpenLinkAsDeeplink, new WithText(this, &CKtvWebViewBase::OnJSOpenLinkAsDeeplink)},
        {m_strJsFuncNameOpenGenericLink, new WithText(this, &CKtvWebViewBase::OnJSOpenGenericLink)},
        {m_strJsFuncNameRequestDeeplink, new WithText(this, &CKtvWebViewBase::OnJSRequestDeeplink)},
    };
    for (const auto& [name, pHandler] : functions) {
        if (name.empty()) {
            delete pHandler;
            continue;
        }
        // Defines a page global under the configured name that forwards to engine.call with that
        // same name, which is the name the handler is bound to next.
        pClient->ExecuteJavaScript(Formatted("%s = engine.call.bind(null, '%s');", name).c_str());
        BindPageCall(name.c_str(), pHandler);
    }
    // The opposite direction: the page's own function is registered as listener for an engine
    // event of the same name.
    if (!m_strJsCallbackFuncNameHandleDeeplinkResponse.empty())
        pClient->ExecuteJavaScript(
            Formatted("engine.on(\"%s\", %s);", m_strJsCallbackFuncNameHandleDeeplinkResponse).c_str());
}

// Takes ownership of pHandler on both paths: it is deleted when there is no browser, else handed
// to the guarding wrapper.
void CPokerWebView::BindPageCall(const char* pszName, KetraGaming::CEFBrowser::ICallbackHandler* pHandler)
{
    IKetraCEFBrowserClient* pClient = GetBrowserClient();
    if (!pClient) {
        delete pHandler;
        return;
    }
    pClient->BindCall(pszName, new CGuardedCallbackHandler(*this, pszName, pHandler));
}

void CPokerWebView::InjectBridgeScript()
{
    if (!m_bBridgeNeeded || !m_pszPageStartScript)
        return;
    if (IKetraCEFBrowserClient* pClient = GetBrowserClient())
        pClient->ExecuteJavaScript(m_pszPageStartScript);
}

} // namespace ktvpokerlib
