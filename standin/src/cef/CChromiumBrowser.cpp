// A browser of the chromium backend: its target and session, the host's operations as protocol commands, the
// main frame, and the page's events handed to the client.

#include "cef/CChromiumBrowser.h"

#include <algorithm>
#include <cstring>

#include "cef/CChromiumBackend.h"

namespace standin::cef::chromium {
namespace {

// Seventeen significant digits bring any finite double back unchanged, and a whole number comes
// out without a decimal point: 3.0 gives "3".
std::string Number(double d)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.17g", d);
    return sz;
}

// The protocol's modifier bits (Alt 1, Ctrl 2, Meta 4, Shift 8) from the event flags.
int ProtocolModifiers(uint32_t nFlags)
{
    // The bits add up: Ctrl with Shift gives 2 | 8 = 10.
    return ((nFlags & EVENTFLAG_ALT_DOWN) ? 1 : 0) | ((nFlags & EVENTFLAG_CONTROL_DOWN) ? 2 : 0) |
           ((nFlags & EVENTFLAG_COMMAND_DOWN) ? 4 : 0) | ((nFlags & EVENTFLAG_SHIFT_DOWN) ? 8 : 0);
}

// A move names a single button, so with several held the left wins over the middle and the middle
// over the right.
const char* ButtonsHeld(uint32_t nFlags)
{
    if (nFlags & EVENTFLAG_LEFT_MOUSE_BUTTON)
        return "left";
    if (nFlags & EVENTFLAG_MIDDLE_MOUSE_BUTTON)
        return "middle";
    if (nFlags & EVENTFLAG_RIGHT_MOUSE_BUTTON)
        return "right";
    return "none";
}

// Type and button are put in unescaped, so they must be plain literals. The text ends in the
// closing brace, which the wheel event takes off again to add its deltas.
std::string MouseParams(const char* pszType, const CefMouseEvent& event, const char* pszButton, int nClicks)
{
    return std::string("{\"type\":\"") + pszType + "\",\"x\":" + std::to_string(event.x) + ",\"y\":" +
           std::to_string(event.y) + ",\"modifiers\":" + std::to_string(ProtocolModifiers(event.modifiers)) +
           ",\"button\":\"" + pszButton + "\",\"clickCount\":" + std::to_string(nClicks) + "}";
}

// Turns the host's calls into protocol commands. It holds a plain reference, as the browser owns
// the host and a counted one back would keep both alive for good; the host is therefore of use
// just as long as its browser lives.
class CChromiumHost : public CefBrowserHost {
public:
    explicit CChromiumHost(CChromiumBrowser& browser) : m_browser(browser) {}
    CefRefPtr<CefBrowser> GetBrowser() override { return &m_browser; }
    void SendMouseClickEvent(const CefMouseEvent& event, cef_mouse_button_type_t eButton, bool bMouseUp,
                             int nClickCount) override
    {
        static const char* const kButtons[] = {"left", "middle", "right"};
        // The range is tested before the enum indexes the table; a value outside it counts as the
        // left button.
        const char* pszButton = eButton >= MBT_LEFT && eButton <= MBT_RIGHT ? kButtons[eButton] : "left";
        m_browser.Command("Input.dispatchMouseEvent",
                          MouseParams(bMouseUp ? "mouseReleased" : "mousePressed", event, pszButton, nClickCount));
    }
    void SendMouseMoveEvent(const CefMouseEvent& event, bool) override
    {
        m_browser.Command("Input.dispatchMouseEvent",
                          MouseParams("mouseMoved", event, ButtonsHeld(event.modifiers), 0));
    }
    void SendMouseWheelEvent(const CefMouseEvent& event, int nDeltaX, int nDeltaY) override
    {
        // The framework's positive delta scrolls up and left; the protocol's scrolls down and right.
        std::string strParams = MouseParams("mouseWheel", event, "none", 0);
        // The closing brace comes off so that the deltas join the same object.
        strParams.pop_back();
        // Widened before the sign is turned, since negating the smallest int would overflow: a
        // delta of 120 becomes -120.
        strParams += ",\"deltaX\":" + std::to_string(-static_cast<long long>(nDeltaX)) +
                     ",\"deltaY\":" + std::to_string(-static_cast<long long>(nDeltaY)) + "}";
        m_browser.Command("Input.dispatchMouseEvent", strParams);
    }
    void SendKeyEvent(const CefKeyEvent& event) override { m_browser.SendKey(event); }
    void CloseBrowser(bool) override { m_browser.RequestClose(); }
    void SetFocus(bool bFocus) override
    {
        m_browser.Command("Emulation.setFocusEmulationEnabled", bFocus ? "{\"enabled\":true}" : "{\"enabled\":false}");
    }
    void WasResized() override { m_browser.Resize(); }
    // Asks for a fresh screenshot, which is painted when the answer comes through Pump and not
    // before this returns; popups are left out.
    void Invalidate(PaintElementType eType) override
    {
        if (eType == PET_VIEW)
            m_browser.CaptureFrame();
    }

private:
    CChromiumBrowser& m_browser;
    STANDIN_CEF_REFCOUNTING(CChromiumHost)
};

// The main frame (named by its target) or a frame inside it; script runs in the frame's own context.
class CChromiumFrame : public CefFrame {
public:
    CChromiumFrame(CChromiumBrowser& browser, std::string strId, bool bMain)
        : m_browser(browser), m_strId(std::move(strId)), m_bMain(bMain) {}
    // A client may hold a frame longer than the page does, so a detached frame turns invalid and
    // ignores script from then on. The main frame is not invalidated itself; it ends with its
    // browser.
    bool IsValid() override { return m_bValid && !m_browser.IsClosed(); }
    bool IsMain() override { return m_bMain; }
    // The main frame is built before its target exists, so its identifier is asked of the browser
    // each time and is empty until the creation reply arrives.
    CefString GetIdentifier() override { return m_bMain ? m_browser.TargetId() : m_strId; }
    CefString GetURL() override { return m_strUrl; }
    CefRefPtr<CefBrowser> GetBrowser() override { return &m_browser; }
    void LoadURL(const CefString& strUrl) override
    {
        // The main frame's load goes through Navigate, which waits for cookie writes and reports
        // errors. A frame inside the page changes its own location by script, where Quote makes
        // the address a string literal.
        if (m_bMain)
            m_browser.Navigate(strUrl.ToString());
        else
            Run("location.href = " + CCdpMessage::Quote(strUrl.ToString()));
    }
    void ExecuteJavaScript(const CefString& strCode, const CefString&, int) override { Run(strCode.ToString()); }
    // Messages to render processes cross through the page's bindings, not through a frame of this backend.
    void SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override {}
    void Undo() override { Run("document.execCommand('undo')"); }
    void Redo() override { Run("document.execCommand('redo')"); }
    void Cut() override { Run("document.execCommand('cut')"); }
    void Copy() override { Run("document.execCommand('copy')"); }
    void Paste() override { Run("document.execCommand('paste')"); }
    void SelectAll() override { Run("document.execCommand('selectAll')"); }
    void SetURL(std::string strUrl) { m_strUrl = std::move(strUrl); }
    void Invalidate() { m_bValid = false; }

private:
    void Run(const std::string& strCode)
    {
        // An empty id tells Evaluate to run in the page's main context; otherwise it looks up the
        // context of the frame with this id.
        if (IsValid())
            m_browser.Evaluate(strCode, m_bMain ? std::string() : m_strId);
    }

    CChromiumBrowser& m_browser;
    std::string m_strId;
    bool m_bMain;
    bool m_bValid = true;
    std::string m_strUrl;
    STANDIN_CEF_REFCOUNTING(CChromiumFrame)
};

// The cast holds because the main frame and the entries of m_mapFrames are all created as
// CChromiumFrame here. The pointer must not be null.
CChromiumFrame& AsFrame(const CefRefPtr<CefFrame>& spFrame)
{
    return static_cast<CChromiumFrame&>(*spFrame);
}

} // namespace

// Nothing is sent yet; Open does that once the backend holds a reference. Sizes are raised to at
// least 1, so later buffers and commands have a real area.
CChromiumBrowser::CChromiumBrowser(CChromiumBackend& backend, CefRefPtr<CefClient> spClient, int nId, int nWidth,
                                   int nHeight, bool bTransparent)
    : m_backend(backend), m_spClient(std::move(spClient)), m_spHost(new CChromiumHost(*this)),
      m_spMainFrame(new CChromiumFrame(*this, {}, true)), m_nId(nId), m_nWidth(std::max(nWidth, 1)),
      m_nHeight(std::max(nHeight, 1)), m_bTransparent(bTransparent)
{
}

CChromiumBrowser::~CChromiumBrowser() = default;

CefRefPtr<CefBrowserHost> CChromiumBrowser::GetHost()
{
    return m_spHost;
}

CefRefPtr<CefFrame> CChromiumBrowser::GetMainFrame()
{
    return m_spMainFrame;
}

// Looks up without creating: null for a closed browser, an empty id or an unknown frame.
CefRefPtr<CefFrame> CChromiumBrowser::GetFrameByIdentifier(const CefString& strIdentifier)
{
    const std::string strId = strIdentifier.ToString();
    if (m_bClosed || strId.empty())
        return nullptr;
    if (strId == m_strTargetId)
        return m_spMainFrame;
    const auto it = m_mapFrames.find(strId);
    return it != m_mapFrames.end() ? it->second : nullptr;
}

// Finds the frame or creates it, because events may name a frame before its attachment was seen.
// It gives null for an empty id and for the page's own target, which callers use to tell the main
// frame apart.
CefRefPtr<CefFrame> CChromiumBrowser::SubFrame(const std::string& strId)
{
    if (strId.empty() || strId == m_strTargetId)
        return nullptr;
    CefRefPtr<CefFrame>& spFrame = m_mapFrames[strId];
    if (!spFrame)
        spFrame = new CChromiumFrame(*this, strId, false);
    return spFrame;
}

void CChromiumBrowser::Reload()
{
    AfterCookies("Page.reload", "{}");
}

void CChromiumBrowser::ReloadIgnoreCache()
{
    AfterCookies("Page.reload", "{\"ignoreCache\":true}");
}

void CChromiumBrowser::Navigate(const std::string& strUrl)
{
    // A load that fails at once (no connection, a refused certificate) is reported as the browser's error.
    CefRefPtr<CChromiumBrowser> spSelf(this);
    m_backend.AfterCookieWrites([spSelf, strUrl] {
        // Tested when the work runs, since the browser may have closed while the cookie writes
        // were being answered.
        if (spSelf->m_bClosed || spSelf->m_bCloseRequested || spSelf->m_strSessionId.empty())
            return;
        // The program's own load is asked of the request handler when its document request goes out.
        const int nLoad = spSelf->m_nProgramLoad = ++spSelf->m_nLoads;
        // nLoad marks this load, and m_nProgramLoad stays set until its document request is paused
        // or this answer comes. If load 2 starts before load 1 is answered, m_nProgramLoad is 2
        // and the first answer leaves it alone.
        spSelf->m_backend.Call("Page.navigate", "{\"url\":" + CCdpMessage::Quote(strUrl) + "}", spSelf->m_strSessionId,
                               [spSelf, strUrl, nLoad](const CCdpMessage& reply) {
                                   // Answered: a later load may be under way by now.
                                   if (spSelf->m_nProgramLoad == nLoad)
                                       spSelf->m_nProgramLoad = 0;
                                   const std::string strError = reply.Text({"errorText"});
                                   // The loader id goes along so that a failure event for the same
                                   // document is not told to the client a second time.
                                   if (!strError.empty())
                                       spSelf->ReportLoadError(strError, strUrl, reply.Text({"loaderId"}));
                               });
    });
}

void CChromiumBrowser::ReportLoadError(const std::string& strErrorText, const std::string& strUrl,
                                       const std::string& strLoader)
{
    OnDocumentFailed(strLoader, m_strTargetId, strUrl, strErrorText);
}

// Here an empty id means the main frame, unlike in GetFrameByIdentifier, and an unknown frame
// gives null and is not created.
CefRefPtr<CefFrame> CChromiumBrowser::FrameOf(const std::string& strFrameId)
{
    if (strFrameId.empty() || strFrameId == m_strTargetId)
        return m_spMainFrame;
    const auto it = m_mapFrames.find(strFrameId);
    return it != m_mapFrames.end() ? it->second : nullptr;
}

// Remembers which frame and address a document request belongs to, because the failure event that
// may follow is looked up by the request id alone.
void CChromiumBrowser::OnDocumentRequest(const CCdpMessage& event)
{
    // Only documents, the main frame's and its frames' (a redirect comes as the same request again).
    if (event.Text({"type"}) != "Document")
        return;
    const std::string strRequest = event.Text({"requestId"});
    const std::string strFrameId = event.Text({"frameId"});
    if (strRequest.empty() || strFrameId.empty() || m_bClosed)
        return;
    // The table stays bounded: a new id at the limit pushes out the first entry in the map's
    // order, while a redirect reuses its id and needs no room.
    if (m_mapDocumentRequests.size() >= kMaxDocumentRequests && !m_mapDocumentRequests.count(strRequest))
        m_mapDocumentRequests.erase(m_mapDocumentRequests.begin());
    m_mapDocumentRequests[strRequest] = {strFrameId, event.Text({"request", "url"})};
    // The status of the frame's former document goes, or a load that fails now would look answered
    // in OnFrameStopped.
    m_mapFrameStatus.erase(strFrameId);
}

// Keeps the status by frame until the load ends; OnFrameStopped reads it for frames and
// Page.loadEventFired for the page. Responses to requests not remembered as documents are ignored.
void CChromiumBrowser::OnDocumentResponse(const CCdpMessage& event)
{
    const auto it = m_mapDocumentRequests.find(event.Text({"requestId"}));
    if (it == m_mapDocumentRequests.end() || event.Text({"type"}) != "Document")
        return;
    // At the limit a frame already in the table can still be updated; a new one is left out.
    if (m_mapFrameStatus.size() < kMaxDocumentRequests || m_mapFrameStatus.count(it->second.strFrameId))
        m_mapFrameStatus[it->second.strFrameId] = static_cast<int>(event.Number({"response", "status"}));
}

void CChromiumBrowser::OnDocumentFailed(const CCdpMessage& event)
{
    const auto it = m_mapDocumentRequests.find(event.Text({"requestId"}));
    if (it == m_mapDocumentRequests.end())
        return;
    // Copied out first, because erasing the entry ends the iterator's life.
    const SDocumentRequest request = it->second;
    m_mapDocumentRequests.erase(it);
    std::string strError = event.Text({"errorText"});
    // Without an error text the cancel flag decides: a cancelled load reports -3, any other -2.
    if (strError.empty())
        strError = event.Flag({"canceled"}) ? "net::ERR_ABORTED" : "net::ERR_FAILED";
    // For a document the browser uses the same id for request and loader, so this matches the
    // loader id in the navigation's answer and the two reports count as one.
    OnDocumentFailed(event.Text({"requestId"}), request.strFrameId, request.strUrl, strError);
}

void CChromiumBrowser::OnDocumentFailed(const std::string& strLoader, const std::string& strFrameId,
                                        const std::string& strUrl, const std::string& strErrorText)
{
    // A document's failure is told once, whether the browser reports it as an event, in its answer to the
    // navigation, or both; a failure after the document began to arrive is told as well (its frame then ends).
    if (!strLoader.empty()) {
        if (std::find(m_dqReportedFailures.begin(), m_dqReportedFailures.end(), strLoader) !=
            m_dqReportedFailures.end())
            return;
        // The list is bounded and loses its oldest id first. A failure without a loader id cannot
        // be matched and is passed on each time.
        m_dqReportedFailures.push_back(strLoader);
        if (m_dqReportedFailures.size() > kMaxDocumentRequests)
            m_dqReportedFailures.pop_front();
    }
    CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr;
    CefRefPtr<CefFrame> spFrame = FrameOf(strFrameId);
    if (!spLoad || !spFrame || m_bClosed)
        return;
    spLoad->OnLoadError(this, spFrame, CCdpMessage::NetErrorCode(strErrorText), strErrorText, strUrl);
}

void CChromiumBrowser::OnFrameStopped(const std::string& strFrameId)
{
    // A frame inside the page has loaded once its document was answered; one that never was has only failed.
    const auto it = m_mapFrameStatus.find(strFrameId);
    // No status means no answer came, so no load end is told. The main frame is left out below, as
    // Page.loadEventFired reports it.
    CefRefPtr<CefFrame> spFrame = it != m_mapFrameStatus.end() ? FrameOf(strFrameId) : nullptr;
    CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr;
    if (!spFrame || !spLoad || m_bClosed || spFrame->IsMain())
        return;
    // The status is taken out before the client is called, so a second stop without a new response
    // is not told as another load.
    const int nStatus = it->second;
    m_mapFrameStatus.erase(it);
    spLoad->OnLoadEnd(this, spFrame, nStatus);
}

void CChromiumBrowser::OnResponseHeaders(const CCdpMessage& event)
{
    // Only what the handler reads: "set-cookie" in lower case, one entry per cookie line.
    CefRefPtr<CefRequestHandler> spRequest = m_spClient ? m_spClient->GetRequestHandler() : nullptr;
    // The header name may come in either case, so both spellings are read and joined; normally one
    // of the two is empty.
    const std::string strCookies = event.Text({"headers", "set-cookie"}) + event.Text({"headers", "Set-Cookie"});
    if (!spRequest || strCookies.empty() || m_bClosed)
        return;
    CefResponse::HeaderMap mapHeaders;
    size_t nStart = 0;
    while (nStart <= strCookies.size()) {
        // When no newline is left, find gives npos and the minimum turns it into the text's
        // length. "a=1\nb=2" has 7 characters: the first round cuts 0 to 3, the second 4 to 7,
        // then nStart is 8 and the loop ends. Empty lines are passed over.
        const size_t nEnd = std::min(strCookies.find('\n', nStart), strCookies.size());
        if (nEnd > nStart)
            mapHeaders.emplace("set-cookie", strCookies.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    // The request stands for the page: it carries the main frame's address whichever response set
    // the cookie, as the event is read for its headers alone.
    CefRefPtr<CefRequest> spReq = CefRequest::Create(AsFrame(m_spMainFrame).GetURL());
    bool bDisableDefault = false;
    CefRefPtr<CefResourceRequestHandler> spResource =
        spRequest->GetResourceRequestHandler(this, m_spMainFrame, spReq, false, false, {}, bDisableDefault);
    if (spResource)
        spResource->OnResourceResponse(this, m_spMainFrame, spReq, CefResponse::Create(200, std::move(mapHeaders)));
}

void CChromiumBrowser::OnNavigationRequested(const CCdpMessage& event)
{
    // A navigation the page asks for in its main frame (a link, a script, a form) is the request handler's to
    // allow, as the framework asks it; one it cancels is stopped. The browser reports the request before it leaves
    // the page, so an address no network serves (a program's own scheme) never goes anywhere; another may have
    // begun loading by the time the stop arrives. A frame's own navigations are not asked about: a stop would end
    // the whole page's.
    CefRefPtr<CefRequestHandler> spRequest = m_spClient ? m_spClient->GetRequestHandler() : nullptr;
    const std::string strUrl = event.Text({"url"});
    // An empty address, a missing handler or another frame leaves the navigation alone; frames are
    // asked about in OnRequestPaused instead.
    if (!spRequest || strUrl.empty() || m_bClosed || event.Text({"frameId"}) != m_strTargetId)
        return;
    // A true result means the handler cancels. The last two arguments say that the user caused the
    // navigation and that it is no redirect.
    if (spRequest->OnBeforeBrowse(this, m_spMainFrame, CefRequest::Create(strUrl), true, false))
        Command("Page.stopLoading", "{}");
}

void CChromiumBrowser::OnRequestPaused(const CCdpMessage& event)
{
    // A frame's navigation inside the page, and the program's own load of the page, are the request handler's to
    // allow, as the framework asks it; one it cancels ends as an aborted load and the frame keeps what it showed.
    // The page's own navigations of its main frame were asked before they left the page (OnNavigationRequested).
    const std::string strRequest = event.Text({"requestId"});
    if (strRequest.empty())
        return;
    const std::string strFrameId = event.Text({"frameId"});
    CefRefPtr<CefRequestHandler> spRequest = m_spClient ? m_spClient->GetRequestHandler() : nullptr;
    // Creates the frame if its request comes before its attachment was seen; for the main frame it
    // gives null, and the program's own load is told apart below.
    CefRefPtr<CefFrame> spFrame = m_bClosed ? nullptr : SubFrame(strFrameId);
    const bool bMainFrame = strFrameId == m_strTargetId && event.SessionId() == m_strSessionId;
    // The main frame is asked about while a load by the program is open. Clearing the mark makes
    // this a single question, so a redirect of the same load passes without another.
    if (!spFrame && !m_bClosed && m_nProgramLoad != 0 && bMainFrame) {
        m_nProgramLoad = 0;
        spFrame = m_spMainFrame;
    }
    // Without a handler, or for the page's own main-frame navigation, nothing is asked and the
    // request goes on.
    const bool bCancel = spRequest && spFrame &&
                         spRequest->OnBeforeBrowse(this, spFrame, CefRequest::Create(event.Text({"request", "url"})),
                                                   false, false);
    const std::string strId = CCdpMessage::Quote(strRequest);
    // The browser holds the request until it is answered, so each way past the id check ends in
    // one of these two calls, even after closing. They go to the event's session, which Command
    // could not do: it uses the page's session and sends nothing once a close was asked for.
    if (bCancel)
        m_backend.Call("Fetch.failRequest", "{\"requestId\":" + strId + ",\"errorReason\":\"Aborted\"}",
                       event.SessionId());
    else
        m_backend.Call("Fetch.continueRequest", "{\"requestId\":" + strId + "}", event.SessionId());
}

void CChromiumBrowser::OnWindowOpen(const CCdpMessage& event)
{
    // A new window the page opens (window.open, a link with a target) is the life-span handler's to take or cancel;
    // an off-screen browser has no window to show it in, so the browser's own new page is closed either way (the
    // backend closes every page a browser's page opens).
    CefRefPtr<CefLifeSpanHandler> spLife = m_spClient ? m_spClient->GetLifeSpanHandler() : nullptr;
    const std::string strUrl = event.Text({"url"});
    if (!spLife || m_bClosed)
        return;
    // The result decides only whether the message is printed. The new page itself is closed by the
    // backend when its target is reported.
    if (!spLife->OnBeforePopup(this, m_spMainFrame, m_nNextPopupId++, strUrl, event.Text({"windowName"}),
                               event.Flag({"userGesture"})))
        std::fprintf(stderr, "browser: a page's new window (%s) has no place off screen and is closed\n",
                     strUrl.c_str());
}

void CChromiumBrowser::AfterCookies(const std::string& strMethod, const std::string& strParams)
{
    // A cookie set before a load goes with it.
    CefRefPtr<CChromiumBrowser> spSelf(this);
    m_backend.AfterCookieWrites([spSelf, strMethod, strParams] { spSelf->Command(strMethod, strParams); });
}

// Sends to the page's session without waiting for an answer, and does nothing before the session
// is attached or once closing has begun, so callers need no check of their own.
void CChromiumBrowser::Command(const std::string& strMethod, const std::string& strParams)
{
    if (!m_bClosed && !m_bCloseRequested && !m_strSessionId.empty())
        m_backend.Call(strMethod, strParams, m_strSessionId);
}

void CChromiumBrowser::Evaluate(const std::string& strExpression, const std::string& strFrameId)
{
    // The object is left open here; each branch below closes it, the second after adding the
    // context.
    std::string strParams = "{\"expression\":" + CCdpMessage::Quote(strExpression);
    if (strFrameId.empty()) {
        Command("Runtime.evaluate", strParams + "}");
        return;
    }
    // A frame without a script context (yet) runs nothing.
    const auto it = std::find_if(m_mapContexts.begin(), m_mapContexts.end(),
                                 [&](const auto& entry) { return entry.second == strFrameId; });
    if (it == m_mapContexts.end() || m_bClosed || m_bCloseRequested)
        return;
    // A context id counts within its own session, and a frame from another site has a session of
    // its own, so the command goes to the session stored with the context.
    m_backend.Call("Runtime.evaluate", strParams + ",\"contextId\":" + std::to_string(it->first.second) + "}",
                   it->first.first);
}

// Runs as a chain of replies, each handled in a later Pump: create the target, attach to it, then
// set up the session. The target starts blank so that the set-up is in place before the wanted
// address loads, and the captured reference keeps the browser alive between the steps.
void CChromiumBrowser::Open(const std::string& strUrl)
{
    CefRefPtr<CChromiumBrowser> spSelf(this);
    const std::string strParams = "{\"url\":\"about:blank\",\"width\":" + std::to_string(m_nWidth) +
                                  ",\"height\":" + std::to_string(m_nHeight) + "}";
    m_backend.Call("Target.createTarget", strParams, {}, [spSelf, strUrl](const CCdpMessage& reply) {
        spSelf->m_strTargetId = reply.Text({"targetId"});
        // A close asked for while the target was being created ends here, since RequestClose had
        // no target id to send yet.
        if (reply.IsError() || spSelf->m_strTargetId.empty() || spSelf->m_bCloseRequested) {
            spSelf->FailCreation();
            return;
        }
        // Flattened sessions share the one pipe and mark their messages with a session id, which
        // Call adds and the backend's Handle sorts by.
        const std::string strAttach = "{\"targetId\":" + CCdpMessage::Quote(spSelf->m_strTargetId) +
                                      ",\"flatten\":true}";
        spSelf->m_backend.Call("Target.attachToTarget", strAttach, {}, [spSelf, strUrl](const CCdpMessage& attached) {
            const std::string strSession = attached.Text({"sessionId"});
            if (attached.IsError() || strSession.empty()) {
                spSelf->FailCreation();
                return;
            }
            spSelf->OnAttached(strSession, strUrl);
        });
    });
}

void CChromiumBrowser::FailCreation()
{
    // The request was taken: the client hears of a browser that closed at once, so that its owner may ask again.
    if (!m_bCloseRequested)
        if (CefRefPtr<CefLifeSpanHandler> spLife = m_spClient ? m_spClient->GetLifeSpanHandler() : nullptr)
            spLife->OnAfterCreated(this);
    // With the call above, the client hears creation and closing as a pair; if it had asked to
    // close already, it hears the closing alone.
    FinishClose();
}

// Used for the page and again for each frame with a target of its own. The commands go out in
// order, and the one that lets a waiting target run comes last, so its first document already
// finds the binding and the script.
void CChromiumBrowser::SetUpSession(const std::string& strSession)
{
    // The page's engine object in every frame, over a binding whose calls name their script context; frames of
    // other sites run in targets of their own, attached here before they start.
    m_backend.Call("Runtime.addBinding", std::string("{\"name\":\"") + CCdpMessage::kBindingName + "\"}", strSession);
    m_backend.Call("Page.addScriptToEvaluateOnNewDocument",
                   "{\"source\":" + CCdpMessage::Quote(CCdpMessage::kPageScript) + "}", strSession);
    // From here the browser reports script contexts, those already there included; m_mapContexts
    // is filled from these events, and both Evaluate and the page's calls depend on it.
    m_backend.Call("Runtime.enable", "{}", strSession);
    // Every document request waits for the request handler's word before it leaves (the frames' navigations).
    m_backend.Call("Fetch.enable", R"({"patterns":[{"resourceType":"Document","requestStage":"Request"}]})",
                   strSession);
    // New children are held at their start until told to run, so OnChildAttached has to release
    // each one, watched or not.
    m_backend.Call("Target.setAutoAttach", "{\"autoAttach\":true,\"waitForDebuggerOnStart\":true,\"flatten\":true}",
                   strSession);
    m_backend.Call("Runtime.runIfWaitingForDebugger", "{}", strSession);
}

// An empty session id belongs to no browser, which matters while m_strSessionId is itself still
// empty.
bool CChromiumBrowser::OwnsSession(const std::string& strSession) const
{
    return !strSession.empty() &&
           (strSession == m_strSessionId ||
            std::find(m_vecChildSessions.begin(), m_vecChildSessions.end(), strSession) != m_vecChildSessions.end());
}

void CChromiumBrowser::OnChildAttached(const CCdpMessage& event)
{
    const std::string strChild = event.Text({"sessionId"});
    // A session already known is not set up a second time.
    if (strChild.empty() || OwnsSession(strChild))
        return;
    if (event.Text({"targetInfo", "type"}) != "iframe") {
        // Workers and the like: let them run, unwatched.
        m_backend.Call("Runtime.runIfWaitingForDebugger", "{}", strChild);
        return;
    }
    m_vecChildSessions.push_back(strChild);
    m_backend.Call("Page.enable", "{}", strChild);
    // The frame's own loads: its documents' failures and its responses' cookies.
    m_backend.Call("Network.enable", "{}", strChild);
    // For a frame with its own target the target id is also the frame id, so later events find the
    // same object.
    SubFrame(event.Text({"targetInfo", "targetId"}));
    // This turns auto-attach on for the child as well, so frames nested deeper are reached the
    // same way.
    SetUpSession(strChild);
}

void CChromiumBrowser::OnChildDetached(const CCdpMessage& event)
{
    const std::string strChild = event.Text({"sessionId"});
    // The session's contexts go with it, or Evaluate would send script to a session that no longer
    // exists. The frame object stays until its own detach event.
    std::erase(m_vecChildSessions, strChild);
    std::erase_if(m_mapContexts, [&](const auto& entry) { return entry.first.first == strChild; });
}

void CChromiumBrowser::OnAttached(const std::string& strSessionId, const std::string& strUrl)
{
    m_strSessionId = strSessionId;
    // m_strSessionId has to be set before this line, since Command sends nothing while it is
    // empty.
    Command("Page.enable", "{}");
    SetUpSession(m_strSessionId);
    Command("Network.enable", "{}");
    Command("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(m_nWidth) + ",\"height\":" +
                                                      std::to_string(m_nHeight) +
                                                      ",\"deviceScaleFactor\":1,\"mobile\":false}");
    if (m_bTransparent)
        Command("Emulation.setDefaultBackgroundColorOverride", "{\"color\":{\"r\":0,\"g\":0,\"b\":0,\"a\":0}}");
    StartScreencast();
    // The page's script set-up takes effect in the browser only once answered: the first load waits for it.
    CefRefPtr<CChromiumBrowser> spSelf(this);
    // The expression does nothing; its answer matters. It was sent after the set-up commands in
    // the same session, so once it is back they have been taken in and the page may load.
    m_backend.Call("Runtime.evaluate", "{\"expression\":\"0\"}", m_strSessionId, [spSelf, strUrl](const CCdpMessage&) {
        if (spSelf->m_bClosed)
            return;
        // The first load is asked for before the client hears of the browser, so an address the
        // client loads in OnAfterCreated comes after this one. An empty address leaves the blank
        // page.
        if (!strUrl.empty())
            spSelf->m_spMainFrame->LoadURL(strUrl);
        CefRefPtr<CefClient> spClient = spSelf->m_spClient;
        if (CefRefPtr<CefLifeSpanHandler> spLife = spClient ? spClient->GetLifeSpanHandler() : nullptr)
            spLife->OnAfterCreated(spSelf.get());
    });
}

// Frames are asked for no larger than the view, as Paint refuses any that exceed it.
void CChromiumBrowser::StartScreencast()
{
    Command("Page.startScreencast", "{\"format\":\"png\",\"maxWidth\":" + std::to_string(m_nWidth) +
                                        ",\"maxHeight\":" + std::to_string(m_nHeight) + ",\"everyNthFrame\":1}");
}

void CChromiumBrowser::Resize()
{
    CefRenderHandler* pRender = m_spClient ? m_spClient->GetRenderHandler().get() : nullptr;
    if (!pRender)
        return;
    CefRect rect;
    pRender->GetViewRect(this, rect);
    // An empty or unchanged rectangle stops here, which spares the browser a needless restart of
    // the screencast.
    if (rect.width <= 0 || rect.height <= 0 || (rect.width == m_nWidth && rect.height == m_nHeight))
        return;
    // The size is kept even when no session exists yet: the commands below then send nothing, and
    // OnAttached uses the new values.
    m_nWidth = rect.width;
    m_nHeight = rect.height;
    Command("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(m_nWidth) + ",\"height\":" +
                                                      std::to_string(m_nHeight) +
                                                      ",\"deviceScaleFactor\":1,\"mobile\":false}");
    // The size limits are fixed when a screencast starts, so it is stopped and started again. A
    // frame still under way in the old size is padded by Paint if it fits and refused if it does
    // not.
    Command("Page.stopScreencast", "{}");
    StartScreencast();
}

// Repeats Command's checks because it needs the reply, which Command does not offer. Paint tests
// again for a browser closed in the meantime.
void CChromiumBrowser::CaptureFrame()
{
    if (m_bClosed || m_bCloseRequested || m_strSessionId.empty())
        return;
    CefRefPtr<CChromiumBrowser> spSelf(this);
    m_backend.Call("Page.captureScreenshot", "{\"format\":\"png\"}", m_strSessionId,
                   [spSelf](const CCdpMessage& reply) {
                       if (!reply.IsError())
                           spSelf->Paint(reply.Text({"data"}));
                   });
}

// A second way to the title besides Target.targetInfoChanged; SetTitle drops a repeat, so both may
// report the same one. An empty title is not passed on.
void CChromiumBrowser::ReadTitle()
{
    if (m_bClosed || m_bCloseRequested || m_strSessionId.empty())
        return;
    CefRefPtr<CChromiumBrowser> spSelf(this);
    m_backend.Call("Runtime.evaluate", "{\"expression\":\"document.title\",\"returnByValue\":true}", m_strSessionId,
                   [spSelf](const CCdpMessage& reply) {
                       const std::string strTitle = reply.IsError() ? std::string() : reply.Text({"result", "value"});
                       if (!strTitle.empty())
                           spSelf->SetTitle(strTitle);
                   });
}

void CChromiumBrowser::SendKey(const CefKeyEvent& event)
{
    // The client sees every key first, as the framework's keyboard handler does, and may take it.
    if (CefRefPtr<CefKeyboardHandler> spKeys = m_spClient ? m_spClient->GetKeyboardHandler() : nullptr) {
        bool bShortcut = false;
        if (spKeys->OnPreKeyEvent(this, event, nullptr, &bShortcut))
            return;
    }
    static const char* const kTypes[] = {"rawKeyDown", "keyDown", "keyUp", "char"};
    // The type indexes the table above, so one outside the four known types is sent as a raw key
    // down.
    const int nType = event.type >= KEYEVENT_RAWKEYDOWN && event.type <= KEYEVENT_CHAR ? event.type : 0;
    std::string strParams = std::string("{\"type\":\"") + kTypes[nType] + "\",\"modifiers\":" +
                            std::to_string(ProtocolModifiers(event.modifiers)) +
                            ",\"windowsVirtualKeyCode\":" + std::to_string(event.windows_key_code) +
                            ",\"nativeVirtualKeyCode\":" + std::to_string(event.native_key_code);
    // Text goes with character events alone; a key down carries just its codes, so the pair does
    // not enter the character twice.
    if (event.type == KEYEVENT_CHAR && event.character != 0) {
        const std::string strText = CefString(std::u16string(1, event.character)).ToString();
        strParams += ",\"text\":" + CCdpMessage::Quote(strText);
    }
    Command("Input.dispatchKeyEvent", strParams + "}");
}

void CChromiumBrowser::RequestClose()
{
    if (m_bCloseRequested || m_bClosed)
        return;
    // Set before the target is looked at, because the creation reply reads it to decide whether to
    // go on.
    m_bCloseRequested = true;
    if (m_strTargetId.empty())
        return; // the creation reply closes it
    CefRefPtr<CChromiumBrowser> spSelf(this);
    // Sent through the backend, as Command refuses from here on. The browser may also report the
    // target's end as an event; whichever comes first closes, and FinishClose ignores the other.
    m_backend.Call("Target.closeTarget", "{\"targetId\":" + CCdpMessage::Quote(m_strTargetId) + "}", {},
                   [spSelf](const CCdpMessage&) { spSelf->FinishClose(); });
}

// The single end for each way a browser closes: an answered request, a lost target, a crash or the
// backend's stop. m_bClosed lets the client be told once.
void CChromiumBrowser::FinishClose()
{
    if (m_bClosed)
        return;
    // Forget below may drop the last other reference, so this one keeps the object alive until the
    // method returns.
    CefRefPtr<CChromiumBrowser> spSelf(this);
    // Both flags are set before the client is called, so a load or another close it asks for from
    // its callbacks does nothing.
    m_bCloseRequested = true;
    m_bClosed = true;
    // The client may still hold these frames; marked invalid, they ignore what it asks of them.
    for (const auto& [strId, spFrame] : m_mapFrames)
        AsFrame(spFrame).Invalidate();
    m_mapFrames.clear();
    m_mapContexts.clear();
    CefRefPtr<CefLifeSpanHandler> spLife = m_spClient ? m_spClient->GetLifeSpanHandler() : nullptr;
    if (spLife) {
        // The result is not used: the target is gone or going, so the client can no longer hold
        // the close back.
        spLife->DoClose(this);
        spLife->OnBeforeClose(this);
    }
    m_backend.Forget(this);
}

void CChromiumBrowser::SetTitle(const std::string& strTitle)
{
    if (m_bClosed || strTitle == m_strTitle)
        return;
    // Stored before the client is called, so the same title arriving again is not told twice.
    m_strTitle = strTitle;
    if (CefRefPtr<CefDisplayHandler> spDisplay = m_spClient ? m_spClient->GetDisplayHandler() : nullptr)
        spDisplay->OnTitleChange(this, strTitle);
}

// Only a change is passed on. The two further values, whether the page can go back or forward, are
// reported as false throughout.
void CChromiumBrowser::OnLoading(bool bLoading)
{
    if (bLoading == m_bLoading)
        return;
    m_bLoading = bLoading;
    if (CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr)
        spLoad->OnLoadingStateChange(this, bLoading, false, false);
}

void CChromiumBrowser::Paint(const std::string& strBase64)
{
    int nWidth = 0;
    int nHeight = 0;
    // The decoder is given the view's size as its limit, so the row copy below cannot run past the
    // view. A frame that fails to decode is skipped and the client keeps its last picture.
    if (m_bClosed || !CCdpMessage::DecodeFrame(strBase64, m_nWidth, m_nHeight, m_vecFrame, nWidth, nHeight))
        return;
    CefRefPtr<CefRenderHandler> spRender = m_spClient ? m_spClient->GetRenderHandler() : nullptr;
    if (!spRender)
        return;
    // Always the view's size: a smaller frame lies in the top left corner of a clear view.
    m_vecView.assign(static_cast<size_t>(m_nWidth) * m_nHeight * 4, 0);
    // Source and target rows differ in length: with a view 4 pixels wide and a frame 2 wide, row 1
    // is read at byte 8 and written at byte 16.
    for (int y = 0; y < nHeight; ++y)
        std::memcpy(m_vecView.data() + static_cast<size_t>(y) * m_nWidth * 4,
                    m_vecFrame.data() + static_cast<size_t>(y) * nWidth * 4, static_cast<size_t>(nWidth) * 4);
    // The whole view is reported as changed. The pixels lie in m_vecView, which the next frame
    // overwrites, so a client that needs them later must copy them.
    spRender->OnPaint(this, PET_VIEW, RectList{CefRect{0, 0, m_nWidth, m_nHeight}}, m_vecView.data(), m_nWidth,
                      m_nHeight);
}

void CChromiumBrowser::HandleRuntime(const CCdpMessage& event)
{
    const std::string& strMethod = event.Method();
    if (strMethod == "Runtime.executionContextCreated") {
        // Only a frame's default context is kept, the one its page's own scripts run in. The key
        // joins session and context id, since two sessions may use the same number.
        if (event.Flag({"context", "auxData", "isDefault"}))
            m_mapContexts[{event.SessionId(), static_cast<int>(event.Number({"context", "id"}))}] =
                event.Text({"context", "auxData", "frameId"});
    } else if (strMethod == "Runtime.executionContextDestroyed") {
        m_mapContexts.erase({event.SessionId(), static_cast<int>(event.Number({"executionContextId"}))});
    } else if (strMethod == "Runtime.executionContextsCleared") {
        std::erase_if(m_mapContexts, [&](const auto& entry) { return entry.first.first == event.SessionId(); });
    } else if (strMethod == "Runtime.bindingCalled" && event.Text({"name"}) == CCdpMessage::kBindingName) {
        // The context tells which frame called. One that is unknown, or whose frame is gone,
        // yields no frame and the call is dropped; the iterator is read again below only when a
        // frame was found.
        const auto it = m_mapContexts.find({event.SessionId(), static_cast<int>(event.Number({"executionContextId"}))});
        CefRefPtr<CefFrame> spFrame = it != m_mapContexts.end() ? GetFrameByIdentifier(it->second) : nullptr;
        CefRefPtr<CefProcessMessage> spMessage =
            spFrame ? CCdpMessage::PageCallMessage(event.Text({"payload"}), it->second) : nullptr;
        if (spMessage && m_spClient)
            m_spClient->OnProcessMessageReceived(this, spFrame, PID_RENDERER, spMessage);
    }
}

// Events from child frames' sessions arrive here too, so branches that concern the page alone also
// test bMainSession.
void CChromiumBrowser::Handle(const CCdpMessage& event)
{
    const std::string& strMethod = event.Method();
    const bool bMainSession = event.SessionId() == m_strSessionId;
    if (strMethod == "Page.screencastFrame" && bMainSession) {
        // The browser holds back further frames until earlier ones are acknowledged, so the answer
        // goes out before decoding and even a bad picture does not stop the stream. The sessionId
        // in this event is the screencast's number, not the protocol session.
        m_backend.Call("Page.screencastFrameAck",
                       "{\"sessionId\":" + Number(event.Number({"sessionId"})) + "}", m_strSessionId);
        Paint(event.Text({"data"}));
    } else if (strMethod == "Page.frameStartedLoading") {
        if (event.Text({"frameId"}) == m_strTargetId)
            OnLoading(true);
    } else if (strMethod == "Page.frameStoppedLoading") {
        if (event.Text({"frameId"}) == m_strTargetId)
            OnLoading(false);
        else
            OnFrameStopped(event.Text({"frameId"}));
    } else if (strMethod == "Page.frameNavigated") {
        const std::string strUrl = event.Text({"frame", "url"});
        // A root frame in a child session is still a frame inside the page, so a missing parent
        // means the main frame in the page's own session alone.
        if (event.Text({"frame", "parentId"}).empty() && bMainSession)
            AsFrame(m_spMainFrame).SetURL(strUrl);
        else if (CefRefPtr<CefFrame> spFrame = SubFrame(event.Text({"frame", "id"})))
            AsFrame(spFrame).SetURL(strUrl);
    } else if (strMethod == "Page.frameRequestedNavigation" && bMainSession) {
        OnNavigationRequested(event);
    } else if (strMethod == "Page.windowOpen" && bMainSession) {
        OnWindowOpen(event);
    } else if (strMethod == "Page.frameAttached") {
        SubFrame(event.Text({"frameId"}));
    } else if (strMethod == "Page.frameDetached") {
        if (const auto it = m_mapFrames.find(event.Text({"frameId"})); it != m_mapFrames.end()) {
            // Marked before it is dropped from the map, as the client may hold it longer.
            AsFrame(it->second).Invalidate();
            m_mapFrames.erase(it);
        }
        m_mapFrameStatus.erase(event.Text({"frameId"}));
    } else if (strMethod.rfind("Runtime.", 0) == 0) {
        HandleRuntime(event);
    } else if (strMethod == "Network.responseReceivedExtraInfo") {
        OnResponseHeaders(event);
    } else if (strMethod == "Fetch.requestPaused") {
        OnRequestPaused(event);
    } else if (strMethod == "Network.requestWillBeSent") {
        OnDocumentRequest(event);
    } else if (strMethod == "Network.responseReceived") {
        OnDocumentResponse(event);
    } else if (strMethod == "Network.loadingFailed") {
        OnDocumentFailed(event);
    } else if (strMethod == "Network.loadingFinished") {
        // The request is done and can no longer fail, so its entry goes; the frame's status stays
        // for the load end that follows.
        m_mapDocumentRequests.erase(event.Text({"requestId"}));
    } else if (strMethod == "Target.attachedToTarget") {
        OnChildAttached(event);
    } else if (strMethod == "Target.detachedFromTarget") {
        OnChildDetached(event);
    } else if (strMethod == "Page.loadEventFired" && bMainSession) {
        // The status of the page's own document; a page that came without one (about:blank) counts as answered.
        const auto itStatus = m_mapFrameStatus.find(m_strTargetId);
        const int nStatus = itStatus != m_mapFrameStatus.end() ? itStatus->second : 200;
        if (CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr)
            spLoad->OnLoadEnd(this, m_spMainFrame, nStatus);
        // A still page may send no screencast frame: one on demand shows what loaded.
        CaptureFrame();
        ReadTitle();
    } else if ((strMethod == "Inspector.targetCrashed" || strMethod == "Inspector.detached") && bMainSession) {
        // The browser closes when its own page crashes or is detached; the same event from a
        // frame's session leaves it open.
        FinishClose();
    }
}

} // namespace standin::cef::chromium
