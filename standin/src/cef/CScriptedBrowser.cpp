// A browser of the scripted backend: its frames, its host and the callbacks a page and the framework would make.

#include <standin/cef.h>

namespace standin::cef::scripted {
namespace {

// The host of one scripted browser: every operation is recorded; closing goes through the browser.
class CScriptedHost : public CefBrowserHost {
public:
    // Plays a browser without a real page: requests made to it are recorded in the backend, while
    // the Emit, Ask and Deliver methods call the client's handlers as a page or the framework
    // would. Handlers are fetched from the client at the time of use, and a missing client or
    // handler means that the callback is skipped. Frames sit in one list with the main frame
    // first; a removed frame is invalidated and stays there. Closing passes through RequestClose
    // and FinishClose, whose two flags also mark the records made from then on.
    explicit CScriptedHost(CScriptedBrowser& browser) : m_browser(browser) {}
    CefRefPtr<CefBrowser> GetBrowser() override { return &m_browser; }
    void CloseBrowser(bool bForceClose) override
    {
        // Recorded before the request, so a first close is not marked as coming after closing
        // began; a repeated one is.
        m_browser.Record("CloseBrowser", {}, bForceClose ? 1 : 0);
        m_browser.RequestClose(bForceClose);
    }
    void SetFocus(bool bFocus) override { m_browser.Record("SetFocus", {}, bFocus ? 1 : 0); }
    void WasResized() override
    {
        // The framework asks for the new view size at once, as a real resize would before its next paint.
        const CefRect rect = m_browser.AskViewRect();
        // The text is the handler's answer: a view of 1280 by 720 gives "1280x720".
        m_browser.Record("WasResized", std::to_string(rect.width) + "x" + std::to_string(rect.height));
    }
    void Invalidate(PaintElementType eType) override { m_browser.Record("Invalidate", {}, eType); }
    void SendMouseClickEvent(const CefMouseEvent& event, cef_mouse_button_type_t eButton, bool bMouseUp,
                             int nClickCount) override
    {
        // The numbers carry no labels, so their order is what a reader of the record depends on. A
        // left-button release at 10, 20 after one click gives 10, 20, the modifiers, 0, 1, 1.
        m_browser.Record("SendMouseClickEvent", {}, 0, {},
                         {event.x, event.y, static_cast<int>(event.modifiers), eButton, bMouseUp ? 1 : 0, nClickCount});
    }
    void SendMouseMoveEvent(const CefMouseEvent& event, bool bMouseLeave) override
    {
        m_browser.Record("SendMouseMoveEvent", {}, 0, {},
                         {event.x, event.y, static_cast<int>(event.modifiers), bMouseLeave ? 1 : 0});
    }
    void SendMouseWheelEvent(const CefMouseEvent& event, int nDeltaX, int nDeltaY) override
    {
        m_browser.Record("SendMouseWheelEvent", {}, 0, {},
                         {event.x, event.y, static_cast<int>(event.modifiers), nDeltaX, nDeltaY});
    }
    void SendKeyEvent(const CefKeyEvent& event) override
    {
        // Recorded before the handler is asked: a key it takes leaves this record alone, one it
        // passes on adds PageKey.
        m_browser.Record("SendKeyEvent", {}, 0, {},
                         {event.type, static_cast<int>(event.modifiers), event.windows_key_code, event.native_key_code,
                          event.character, event.unmodified_character, event.is_system_key ? 1 : 0,
                          event.focus_on_editable_field ? 1 : 0});
        // The page sees every key the keyboard handler did not take.
        if (!m_browser.EmitKey(event))
            m_browser.Record("PageKey", {}, 0, {}, {event.type, event.windows_key_code});
    }

private:
    CScriptedBrowser& m_browser;
    STANDIN_CEF_REFCOUNTING(CScriptedHost)
};

} // namespace

// The host gets a reference to a browser still under construction, so its constructor may store it
// but not call into it. That reference is not counted, which avoids a cycle between browser and
// host.
CScriptedBrowser::CScriptedBrowser(CBackend& backend, CefRefPtr<CefClient> spClient, int nId,
                                   const std::string& strUrl)
    : m_backend(backend), m_spClient(std::move(spClient)), m_spHost(new CScriptedHost(*this)), m_nId(nId)
{
    // Has to be the first push, since GetMainFrame returns the front; AddFrame appends behind it.
    m_vecFrames.push_back(new CScriptedFrame(*this, "main", strUrl, true));
}

CScriptedBrowser::~CScriptedBrowser() = default;

bool CScriptedBrowser::IsSame(CefRefPtr<CefBrowser> spThat)
{
    // Compares ids instead of pointers; null is not the same browser.
    return spThat && spThat->GetIdentifier() == m_nId;
}

CefRefPtr<CefBrowserHost> CScriptedBrowser::GetHost()
{
    return m_spHost;
}

CefRefPtr<CefFrame> CScriptedBrowser::GetMainFrame()
{
    return m_vecFrames.front();
}

CefRefPtr<CefFrame> CScriptedBrowser::GetFrameByIdentifier(const CefString& strIdentifier)
{
    CefRefPtr<CScriptedFrame> spFrame = Frame(strIdentifier.ToString());
    // Frame also finds invalidated frames; here they are hidden from the caller.
    return spFrame && spFrame->IsValid() ? spFrame : nullptr;
}

CefRefPtr<CScriptedFrame> CScriptedBrowser::Frame(const std::string& strId)
{
    // With two frames of one id the earlier one is returned, valid or not.
    for (const auto& spFrame : m_vecFrames)
        if (spFrame->Id() == strId)
            return spFrame;
    return nullptr;
}

void CScriptedBrowser::Reload()
{
    Record("Reload");
}

void CScriptedBrowser::ReloadIgnoreCache()
{
    Record("ReloadIgnoreCache");
}

void CScriptedBrowser::AddFrame(const std::string& strId, const std::string& strUrl)
{
    // Looked up before the push, or a new id would find the new frame itself. For a repeated id,
    // the new frame is given the first holder, the one a lookup by id returns.
    CefRefPtr<CScriptedFrame> spFirst = Frame(strId);
    m_vecFrames.push_back(new CScriptedFrame(*this, strId, strUrl, false));
    if (spFirst)
        m_vecFrames.back()->SetNamed(*spFirst);
}

void CScriptedBrowser::RemoveFrame(const std::string& strId)
{
    // The main frame is exempt. Others stay in the list as invalid, so references lent to
    // callbacks or queued deliveries still point to a live object.
    if (CefRefPtr<CScriptedFrame> spFrame = Frame(strId); spFrame && !spFrame->IsMain())
        spFrame->Invalidate();
}

void CScriptedBrowser::Record(const std::string& strOp, const std::string& strText, int nValue,
                              const std::string& strFrame, std::vector<int> vecNumbers)
{
    // The flag is taken at the time of the record, which tells operations on a closing browser
    // from earlier ones.
    m_backend.Record({strOp, strText, strFrame, nValue, m_nId, m_bCloseRequested || m_bClosed, std::move(vecNumbers)});
}

CefRefPtr<CefFrame> CScriptedBrowser::GetFocusedFrame()
{
    if (m_strFocusedFrame.empty())
        return nullptr;
    // A name whose frame has been removed gives null too, just as no focus does.
    CefRefPtr<CScriptedFrame> spFrame = Frame(m_strFocusedFrame);
    return spFrame && spFrame->IsValid() ? spFrame : nullptr;
}

void CScriptedBrowser::RequestClose(bool bForce)
{
    // A repeated request ends here, so one close is queued. With m_bIgnoresClose set, the request
    // is dropped before a flag changes and the browser stays open.
    if (m_bCloseRequested || m_bClosed || m_bIgnoresClose)
        return;
    m_bCloseRequested = true;
    if (bForce) {
        FinishClose();
        return;
    }
    // The queued task owns a reference, so the browser outlives the wait. Until it runs, the close
    // is requested but not finished.
    CefRefPtr<CScriptedBrowser> spSelf(this);
    m_backend.Queue([spSelf] { spSelf->FinishClose(); });
}

void CScriptedBrowser::FinishClose()
{
    // Tests m_bClosed alone, as RequestClose sets the other flag before coming here. After a Crash
    // with a close still queued, the queued task returns at this point.
    if (m_bClosed)
        return;
    // A handler may drop the last outside reference during the callbacks; this one holds the
    // object until the return.
    CefRefPtr<CScriptedBrowser> spSelf(this);
    CefRefPtr<CefLifeSpanHandler> spLife = m_spClient ? m_spClient->GetLifeSpanHandler() : nullptr;
    // The answer of DoClose is not used: closing goes on either way. It runs before the flags and
    // frames change, while OnBeforeClose finds the browser closed and its frames invalid.
    if (spLife)
        spLife->DoClose(this);
    m_bCloseRequested = true;
    m_bClosed = true;
    for (const auto& spFrame : m_vecFrames)
        spFrame->Invalidate();
    if (spLife)
        spLife->OnBeforeClose(this);
}

void CScriptedBrowser::Crash()
{
    // Skips RequestClose, so m_bIgnoresClose does not hold a crash back, and the client gets the
    // same callbacks as for a close.
    FinishClose();
}

void CScriptedBrowser::EmitPaint(PaintElementType eType, const void* pBuffer, int nWidth, int nHeight,
                                 const RectList& dirty)
{
    if (CefRefPtr<CefRenderHandler> spRender = m_spClient ? m_spClient->GetRenderHandler() : nullptr) {
        // An empty list stands for the whole buffer: 800 by 600 becomes one rectangle at 0, 0 of
        // that size.
        const RectList whole = dirty.empty() ? RectList{CefRect{0, 0, nWidth, nHeight}} : dirty;
        spRender->OnPaint(this, eType, whole, pBuffer, nWidth, nHeight);
    }
}

// An empty dirty list is passed on as it is, unlike in EmitPaint: there is no size here to build a
// rectangle from.
void CScriptedBrowser::EmitAcceleratedPaint(PaintElementType eType, const RectList& dirty, void* pSharedTexture)
{
    if (CefRefPtr<CefRenderHandler> spRender = m_spClient ? m_spClient->GetRenderHandler() : nullptr)
        spRender->OnAcceleratedPaint(this, eType, dirty, CefAcceleratedPaintInfo{pSharedTexture});
}

void CScriptedBrowser::EmitPopupShow(bool bShow)
{
    if (CefRefPtr<CefRenderHandler> spRender = m_spClient ? m_spClient->GetRenderHandler() : nullptr)
        spRender->OnPopupShow(this, bShow);
}

void CScriptedBrowser::EmitPopupSize(const CefRect& rect)
{
    if (CefRefPtr<CefRenderHandler> spRender = m_spClient ? m_spClient->GetRenderHandler() : nullptr)
        spRender->OnPopupSize(this, rect);
}

CefRect CScriptedBrowser::AskViewRect()
{
    // Without a render handler the rectangle keeps its default value.
    CefRect rect;
    if (CefRefPtr<CefRenderHandler> spRender = m_spClient ? m_spClient->GetRenderHandler() : nullptr)
        spRender->GetViewRect(this, rect);
    return rect;
}

bool CScriptedBrowser::AskScreenPoint(int nViewX, int nViewY, int& nScreenX, int& nScreenY)
{
    CefRefPtr<CefRenderHandler> spRender = m_spClient ? m_spClient->GetRenderHandler() : nullptr;
    // Without a render handler the result is false and the screen coordinates keep the caller's
    // values.
    return spRender && spRender->GetScreenPoint(this, nViewX, nViewY, nScreenX, nScreenY);
}

void CScriptedBrowser::EmitLoadingState(bool bLoading)
{
    if (CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr)
        spLoad->OnLoadingStateChange(this, bLoading, false, false);
}

void CScriptedBrowser::EmitLoadStart(const std::string& strFrame)
{
    CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr;
    // An unknown frame id drops the event silently. A removed frame still gets it, because Frame
    // does not check validity.
    if (CefRefPtr<CScriptedFrame> spFrame = Frame(strFrame); spLoad && spFrame)
        spLoad->OnLoadStart(this, spFrame, TT_EXPLICIT);
}

void CScriptedBrowser::EmitLoadEnd(const std::string& strFrame, int nStatus)
{
    CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr;
    if (CefRefPtr<CScriptedFrame> spFrame = Frame(strFrame); spLoad && spFrame)
        spLoad->OnLoadEnd(this, spFrame, nStatus);
}

void CScriptedBrowser::EmitLoadError(const std::string& strFrame, cef_errorcode_t nCode, const std::string& strText,
                                     const std::string& strUrl)
{
    CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr;
    if (CefRefPtr<CScriptedFrame> spFrame = Frame(strFrame); spLoad && spFrame)
        spLoad->OnLoadError(this, spFrame, nCode, strText, strUrl);
}

// Plays a whole navigation within one call: the client is asked first, then loading, start, end
// with status 200 and the end of loading follow in that order. False for an unknown frame or a
// refusal.
bool CScriptedBrowser::Navigate(const std::string& strFrame, const std::string& strUrl)
{
    CefRefPtr<CScriptedFrame> spFrame = Frame(strFrame);
    if (!spFrame)
        return false;
    CefRefPtr<CefRequestHandler> spRequest = m_spClient ? m_spClient->GetRequestHandler() : nullptr;
    // True from OnBeforeBrowse refuses the navigation: the frame keeps its URL, and the client
    // gets ERR_ABORTED without a load start or a loading state change.
    if (spRequest && spRequest->OnBeforeBrowse(this, spFrame, CefRequest::Create(strUrl), false, false)) {
        EmitLoadError(strFrame, ERR_ABORTED, "net::ERR_ABORTED", strUrl);
        return false;
    }
    // Set before the events, so that a handler asking the frame for its URL gets the new one.
    spFrame->SetURL(strUrl);
    EmitLoadingState(true);
    EmitLoadStart(strFrame);
    EmitLoadEnd(strFrame, 200);
    EmitLoadingState(false);
    return true;
}

bool CScriptedBrowser::RequestWindow(const std::string& strFrame, const std::string& strTargetUrl)
{
    CefRefPtr<CScriptedFrame> spFrame = Frame(strFrame);
    if (!spFrame)
        return false;
    CefRefPtr<CefLifeSpanHandler> spLife = m_spClient ? m_spClient->GetLifeSpanHandler() : nullptr;
    // True from OnBeforePopup stops the window, and no NewWindow is recorded. The id is taken by
    // asking, so a refused popup uses one up too: after a refusal with id 5 the next request
    // carries 6.
    if (spLife && spLife->OnBeforePopup(this, spFrame, m_nNextPopupId++, strTargetUrl, {}, true))
        return false;
    Record("NewWindow", strTargetUrl, 0, strFrame);
    return true;
}

bool CScriptedBrowser::EmitCursor(cef_cursor_type_t eType)
{
    CefRefPtr<CefDisplayHandler> spDisplay = m_spClient ? m_spClient->GetDisplayHandler() : nullptr;
    // The cursor handle is null and the info is default, so the type is what the handler has to go
    // by.
    return spDisplay && spDisplay->OnCursorChange(this, nullptr, eType, CefCursorInfo{});
}

void CScriptedBrowser::EmitTitle(const CefString& strTitle)
{
    if (CefRefPtr<CefDisplayHandler> spDisplay = m_spClient ? m_spClient->GetDisplayHandler() : nullptr)
        spDisplay->OnTitleChange(this, strTitle);
}

// True when the default menu would appear: without a handler, or with items left in the model and
// RunContextMenu declining to show its own.
bool CScriptedBrowser::ShowContextMenu()
{
    CefRefPtr<CefContextMenuHandler> spMenu = m_spClient ? m_spClient->GetContextMenuHandler() : nullptr;
    CefRefPtr<CefMenuModel> spModel = CefMenuModel::Create();
    spModel->AddItem(100, "Back");
    spModel->AddItem(101, "Forward");
    spModel->AddItem(102, "Reload");
    if (!spMenu)
        return true;
    CefRefPtr<CefContextMenuParams> spParams = CefContextMenuParams::Create(0, 0);
    spMenu->OnBeforeContextMenu(this, GetMainFrame(), spParams, spModel);
    // A handler that empties the model suppresses the menu, and RunContextMenu is not asked.
    if (spModel->GetCount() == 0)
        return false;
    return !spMenu->RunContextMenu(this, GetMainFrame(), spParams, spModel, nullptr);
}

bool CScriptedBrowser::EmitKey(const CefKeyEvent& event)
{
    CefRefPtr<CefKeyboardHandler> spKeys = m_spClient ? m_spClient->GetKeyboardHandler() : nullptr;
    bool bShortcut = false;
    // True means that the handler took the key, and SendKeyEvent then records no PageKey. The
    // shortcut flag is there for the signature and is not read.
    return spKeys && spKeys->OnPreKeyEvent(this, event, nullptr, &bShortcut);
}

bool CScriptedBrowser::EmitResourceResponse(const std::string& strUrl, int nStatus, CefResponse::HeaderMap mapHeaders,
                                            bool* pbCancelled)
{
    CefRefPtr<CefRequestHandler> spRequest = m_spClient ? m_spClient->GetRequestHandler() : nullptr;
    // Cleared before the early returns, so the caller reads a defined value on those paths too.
    if (pbCancelled)
        *pbCancelled = false;
    if (!spRequest)
        return false;
    CefRefPtr<CefRequest> spReq = CefRequest::Create(strUrl);
    bool bDisableDefault = false;
    CefRefPtr<CefResourceRequestHandler> spResource =
        spRequest->GetResourceRequestHandler(this, GetMainFrame(), spReq, false, false, {}, bDisableDefault);
    if (!spResource)
        return false;
    // The same request object runs through the handler calls, so a change made to it here is still
    // there in OnResourceResponse. The result is false after a cancel as well; pbCancelled tells
    // that apart from a plain false.
    if (spResource->OnBeforeResourceLoad(this, GetMainFrame(), spReq, nullptr) == RV_CANCEL) {
        if (pbCancelled)
            *pbCancelled = true;
        return false;
    }
    return spResource->OnResourceResponse(this, GetMainFrame(), spReq,
                                          CefResponse::Create(nStatus, std::move(mapHeaders)));
}

bool CScriptedBrowser::DeliverFromRenderer(const std::string& strFrame, CefRefPtr<CefProcessMessage> spMessage,
                                           CefProcessId eSource)
{
    CefRefPtr<CScriptedFrame> spFrame = Frame(strFrame);
    return spFrame && DeliverFromRenderer(*spFrame, spMessage, eSource);
}

bool CScriptedBrowser::DeliverFromRenderer(CScriptedFrame& frame, const CefRefPtr<CefProcessMessage>& spMessage,
                                           CefProcessId eSource)
{
    // Without a client the message counts as not handled. A null message takes the pointer form
    // below, since there is nothing to dereference.
    if (!m_spClient)
        return false;
    // Lent for the call: the backend keeps its browsers, a browser every frame it had, the caller the message.
    return spMessage ? m_spClient->OnProcessMessageReceived(*this, frame, eSource, *spMessage)
                     : m_spClient->OnProcessMessageReceived(this, &frame, eSource, spMessage);
}

CefRefPtr<CefBrowser> CScriptedFrame::GetBrowser()
{
    return &m_browser;
}

void CScriptedFrame::LoadURL(const CefString& strUrl)
{
    // Leaves a record and nothing more: the frame's URL stays and no load events follow; Navigate
    // plays those.
    m_browser.Record("LoadURL", strUrl.ToString(), 0, m_strId);
}

void CScriptedFrame::ExecuteJavaScript(const CefString& strCode, const CefString& strScriptUrl, int nStartLine)
{
    // The start line becomes the record's value. The frame text is "main" alone, or "main app.js"
    // with that script URL.
    m_browser.Record("ExecuteJavaScript", strCode.ToString(), nStartLine,
                     strScriptUrl.empty() ? m_strId : m_strId + " " + strScriptUrl.ToString());
}

void CScriptedFrame::SendProcessMessage(CefProcessId eTarget, CefRefPtr<CefProcessMessage> spMessage)
{
    // A message to another process, or a null one, is dropped without a record.
    if (eTarget != PID_BROWSER || !spMessage)
        return;
    // The backend keeps the browser, and the browser its frames, so the frame this one's id names outlives the wait.
    m_browser.Backend().QueueDelivery(m_browser, *m_pNamed, std::move(spMessage));
}

} // namespace standin::cef::scripted
