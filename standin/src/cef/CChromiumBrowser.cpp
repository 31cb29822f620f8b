// A browser of the chromium backend: its target and session, the host's operations as protocol commands, the
// main frame, and the page's events handed to the client.

#include "cef/CChromiumBrowser.h"

#include <algorithm>
#include <cstring>

#include "cef/CChromiumBackend.h"

namespace standin::cef::chromium {
namespace {

std::string Number(double d)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.17g", d);
    return sz;
}

// The protocol's modifier bits (Alt 1, Ctrl 2, Meta 4, Shift 8) from the event flags.
int ProtocolModifiers(uint32_t nFlags)
{
    return ((nFlags & EVENTFLAG_ALT_DOWN) ? 1 : 0) | ((nFlags & EVENTFLAG_CONTROL_DOWN) ? 2 : 0) |
           ((nFlags & EVENTFLAG_COMMAND_DOWN) ? 4 : 0) | ((nFlags & EVENTFLAG_SHIFT_DOWN) ? 8 : 0);
}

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

std::string MouseParams(const char* pszType, const CefMouseEvent& event, const char* pszButton, int nClicks)
{
    return std::string("{\"type\":\"") + pszType + "\",\"x\":" + std::to_string(event.x) + ",\"y\":" +
           std::to_string(event.y) + ",\"modifiers\":" + std::to_string(ProtocolModifiers(event.modifiers)) +
           ",\"button\":\"" + pszButton + "\",\"clickCount\":" + std::to_string(nClicks) + "}";
}

class CChromiumHost : public CefBrowserHost {
public:
    explicit CChromiumHost(CChromiumBrowser& browser) : m_browser(browser) {}
    CefRefPtr<CefBrowser> GetBrowser() override { return &m_browser; }
    void SendMouseClickEvent(const CefMouseEvent& event, cef_mouse_button_type_t eButton, bool bMouseUp,
                             int nClickCount) override
    {
        static const char* const kButtons[] = {"left", "middle", "right"};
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
        strParams.pop_back();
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
    void Invalidate(PaintElementType eType) override
    {
        if (eType == PET_VIEW)
            m_browser.CaptureFrame();
    }

private:
    CChromiumBrowser& m_browser;
    STANDIN_CEF_REFCOUNTING(CChromiumHost)
};

class CChromiumFrame : public CefFrame {
public:
    explicit CChromiumFrame(CChromiumBrowser& browser) : m_browser(browser) {}
    bool IsValid() override { return !m_browser.IsClosed(); }
    bool IsMain() override { return true; }
    CefString GetIdentifier() override { return m_browser.TargetId(); }
    CefString GetURL() override { return m_strUrl; }
    CefRefPtr<CefBrowser> GetBrowser() override { return &m_browser; }
    void LoadURL(const CefString& strUrl) override { m_browser.Navigate(strUrl.ToString()); }
    void ExecuteJavaScript(const CefString& strCode, const CefString&, int) override
    {
        m_browser.Evaluate(strCode.ToString());
    }
    // Messages to render processes cross through the page's bindings, not through a frame of this backend.
    void SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override {}
    void Undo() override { m_browser.Evaluate("document.execCommand('undo')"); }
    void Redo() override { m_browser.Evaluate("document.execCommand('redo')"); }
    void Cut() override { m_browser.Evaluate("document.execCommand('cut')"); }
    void Copy() override { m_browser.Evaluate("document.execCommand('copy')"); }
    void Paste() override { m_browser.Evaluate("document.execCommand('paste')"); }
    void SelectAll() override { m_browser.Evaluate("document.execCommand('selectAll')"); }
    void SetURL(std::string strUrl) { m_strUrl = std::move(strUrl); }

private:
    CChromiumBrowser& m_browser;
    std::string m_strUrl;
    STANDIN_CEF_REFCOUNTING(CChromiumFrame)
};

} // namespace

CChromiumBrowser::CChromiumBrowser(CChromiumBackend& backend, CefRefPtr<CefClient> spClient, int nId, int nWidth,
                                   int nHeight, bool bTransparent)
    : m_backend(backend), m_spClient(std::move(spClient)), m_spHost(new CChromiumHost(*this)),
      m_spMainFrame(new CChromiumFrame(*this)), m_nId(nId), m_nWidth(std::max(nWidth, 1)),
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

CefRefPtr<CefFrame> CChromiumBrowser::GetFrameByIdentifier(const CefString& strIdentifier)
{
    return strIdentifier.ToString() == m_strTargetId && !m_bClosed ? m_spMainFrame : nullptr;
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
    AfterCookies("Page.navigate", "{\"url\":" + CCdpMessage::Quote(strUrl) + "}");
}

void CChromiumBrowser::AfterCookies(const std::string& strMethod, const std::string& strParams)
{
    // A cookie set before a load goes with it.
    CefRefPtr<CChromiumBrowser> spSelf(this);
    m_backend.AfterCookieWrites([spSelf, strMethod, strParams] { spSelf->Command(strMethod, strParams); });
}

void CChromiumBrowser::Command(const std::string& strMethod, const std::string& strParams)
{
    if (!m_bClosed && !m_bCloseRequested && !m_strSessionId.empty())
        m_backend.Call(strMethod, strParams, m_strSessionId);
}

void CChromiumBrowser::Evaluate(const std::string& strExpression)
{
    Command("Runtime.evaluate", "{\"expression\":" + CCdpMessage::Quote(strExpression) + "}");
}

void CChromiumBrowser::Open(const std::string& strUrl)
{
    CefRefPtr<CChromiumBrowser> spSelf(this);
    const std::string strParams = "{\"url\":\"about:blank\",\"width\":" + std::to_string(m_nWidth) +
                                  ",\"height\":" + std::to_string(m_nHeight) + "}";
    m_backend.Call("Target.createTarget", strParams, {}, [spSelf, strUrl](const CCdpMessage& reply) {
        spSelf->m_strTargetId = reply.Text({"targetId"});
        if (reply.IsError() || spSelf->m_strTargetId.empty() || spSelf->m_bCloseRequested) {
            spSelf->FailCreation();
            return;
        }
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
    FinishClose();
}

void CChromiumBrowser::OnAttached(const std::string& strSessionId, const std::string& strUrl)
{
    m_strSessionId = strSessionId;
    Command("Page.enable", "{}");
    Command("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(m_nWidth) + ",\"height\":" +
                                                      std::to_string(m_nHeight) +
                                                      ",\"deviceScaleFactor\":1,\"mobile\":false}");
    if (m_bTransparent)
        Command("Emulation.setDefaultBackgroundColorOverride", "{\"color\":{\"r\":0,\"g\":0,\"b\":0,\"a\":0}}");
    StartScreencast();
    if (!strUrl.empty())
        m_spMainFrame->LoadURL(strUrl);
    if (CefRefPtr<CefLifeSpanHandler> spLife = m_spClient ? m_spClient->GetLifeSpanHandler() : nullptr)
        spLife->OnAfterCreated(this);
}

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
    if (rect.width <= 0 || rect.height <= 0 || (rect.width == m_nWidth && rect.height == m_nHeight))
        return;
    m_nWidth = rect.width;
    m_nHeight = rect.height;
    Command("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(m_nWidth) + ",\"height\":" +
                                                      std::to_string(m_nHeight) +
                                                      ",\"deviceScaleFactor\":1,\"mobile\":false}");
    Command("Page.stopScreencast", "{}");
    StartScreencast();
}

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

void CChromiumBrowser::SendKey(const CefKeyEvent& event)
{
    // The client sees every key first, as the framework's keyboard handler does, and may take it.
    if (CefRefPtr<CefKeyboardHandler> spKeys = m_spClient ? m_spClient->GetKeyboardHandler() : nullptr) {
        bool bShortcut = false;
        if (spKeys->OnPreKeyEvent(this, event, nullptr, &bShortcut))
            return;
    }
    static const char* const kTypes[] = {"rawKeyDown", "keyDown", "keyUp", "char"};
    const int nType = event.type >= KEYEVENT_RAWKEYDOWN && event.type <= KEYEVENT_CHAR ? event.type : 0;
    std::string strParams = std::string("{\"type\":\"") + kTypes[nType] + "\",\"modifiers\":" +
                            std::to_string(ProtocolModifiers(event.modifiers)) +
                            ",\"windowsVirtualKeyCode\":" + std::to_string(event.windows_key_code) +
                            ",\"nativeVirtualKeyCode\":" + std::to_string(event.native_key_code);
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
    m_bCloseRequested = true;
    if (m_strTargetId.empty())
        return; // the creation reply closes it
    CefRefPtr<CChromiumBrowser> spSelf(this);
    m_backend.Call("Target.closeTarget", "{\"targetId\":" + CCdpMessage::Quote(m_strTargetId) + "}", {},
                   [spSelf](const CCdpMessage&) { spSelf->FinishClose(); });
}

void CChromiumBrowser::FinishClose()
{
    if (m_bClosed)
        return;
    CefRefPtr<CChromiumBrowser> spSelf(this);
    m_bCloseRequested = true;
    m_bClosed = true;
    CefRefPtr<CefLifeSpanHandler> spLife = m_spClient ? m_spClient->GetLifeSpanHandler() : nullptr;
    if (spLife) {
        spLife->DoClose(this);
        spLife->OnBeforeClose(this);
    }
    m_backend.Forget(this);
}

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
    if (m_bClosed || !CCdpMessage::DecodeFrame(strBase64, m_nWidth, m_nHeight, m_vecFrame, nWidth, nHeight))
        return;
    CefRefPtr<CefRenderHandler> spRender = m_spClient ? m_spClient->GetRenderHandler() : nullptr;
    if (!spRender)
        return;
    // Always the view's size: a smaller frame lies in the top left corner of a clear view.
    m_vecView.assign(static_cast<size_t>(m_nWidth) * m_nHeight * 4, 0);
    for (int y = 0; y < nHeight; ++y)
        std::memcpy(m_vecView.data() + static_cast<size_t>(y) * m_nWidth * 4,
                    m_vecFrame.data() + static_cast<size_t>(y) * nWidth * 4, static_cast<size_t>(nWidth) * 4);
    spRender->OnPaint(this, PET_VIEW, RectList{CefRect{0, 0, m_nWidth, m_nHeight}}, m_vecView.data(), m_nWidth,
                      m_nHeight);
}

void CChromiumBrowser::Handle(const CCdpMessage& event)
{
    const std::string& strMethod = event.Method();
    if (strMethod == "Page.screencastFrame") {
        m_backend.Call("Page.screencastFrameAck",
                       "{\"sessionId\":" + Number(event.Number({"sessionId"})) + "}", m_strSessionId);
        Paint(event.Text({"data"}));
    } else if (strMethod == "Page.frameStartedLoading") {
        if (event.Text({"frameId"}) == m_strTargetId)
            OnLoading(true);
    } else if (strMethod == "Page.frameStoppedLoading") {
        if (event.Text({"frameId"}) == m_strTargetId)
            OnLoading(false);
    } else if (strMethod == "Page.frameNavigated") {
        if (event.Text({"frame", "parentId"}).empty())
            static_cast<CChromiumFrame*>(m_spMainFrame.get())->SetURL(event.Text({"frame", "url"}));
    } else if (strMethod == "Page.loadEventFired") {
        if (CefRefPtr<CefLoadHandler> spLoad = m_spClient ? m_spClient->GetLoadHandler() : nullptr)
            spLoad->OnLoadEnd(this, m_spMainFrame, 200);
        // A still page may send no screencast frame: one on demand shows what loaded.
        CaptureFrame();
    } else if (strMethod == "Inspector.targetCrashed" || strMethod == "Inspector.detached") {
        FinishClose();
    }
}

} // namespace standin::cef::chromium
