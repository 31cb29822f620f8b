#pragma once
// A browser of the chromium backend: one page target of the headless browser, attached in a session of its own.
// Its host and main frame turn the client's operations into protocol commands; its events reach the client's
// handlers, screencast frames as paints of the view's size.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include <standin/cdp.h>
#include <standin/cef.h>

namespace standin::cef::chromium {

class CChromiumBackend;

class CChromiumBrowser : public CefBrowser {
public:
    CChromiumBrowser(CChromiumBackend& backend, CefRefPtr<CefClient> spClient, int nId, int nWidth, int nHeight,
                     bool bTransparent);
    ~CChromiumBrowser() override;

    bool IsValid() override { return !m_bClosed; }
    int GetIdentifier() override { return m_nId; }
    bool IsSame(CefRefPtr<CefBrowser> spThat) override { return spThat && spThat->GetIdentifier() == m_nId; }
    CefRefPtr<CefBrowserHost> GetHost() override;
    CefRefPtr<CefFrame> GetMainFrame() override;
    CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
    CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString& strIdentifier) override;
    void Reload() override;
    void ReloadIgnoreCache() override;

    // Creates the page target and, once attached, sets it up, loads the URL and tells the client.
    void Open(const std::string& strUrl);
    void Handle(const CCdpMessage& event);
    const std::string& TargetId() const { return m_strTargetId; }
    const std::string& SessionId() const { return m_strSessionId; }
    // The page's own session or one of its frames of other sites.
    bool OwnsSession(const std::string& strSession) const;
    bool IsClosed() const { return m_bClosed; }
    // The target went (closed, crashed, or the browser ended): the client hears OnBeforeClose once.
    void FinishClose();
    // The page's title as the browser reports it; the client hears of a change.
    void SetTitle(const std::string& strTitle);
    void RequestClose();
    void Command(const std::string& strMethod, const std::string& strParams);
    void Navigate(const std::string& strUrl);
    // Runs the script in the frame's context (the main frame's when none is named).
    void Evaluate(const std::string& strExpression, const std::string& strFrameId = {});
    void Resize();
    void CaptureFrame();
    // Asks the page for its title (a loaded page's title need not come with the target's own changes).
    void ReadTitle();
    void SendKey(const CefKeyEvent& event);
    CefRefPtr<CefClient> Client() const { return m_spClient; }
    void ReleaseClient() { m_spClient = nullptr; }

private:
    void OnAttached(const std::string& strSessionId, const std::string& strUrl);
    void FailCreation();
    void ReportLoadError(const std::string& strErrorText, const std::string& strUrl, const std::string& strLoader);
    // A frame's document request: followed from its start to its answer, its end or its failure.
    void OnDocumentRequest(const CCdpMessage& event);
    void OnDocumentResponse(const CCdpMessage& event);
    void OnDocumentFailed(const CCdpMessage& event);
    void OnDocumentFailed(const std::string& strLoader, const std::string& strFrameId, const std::string& strUrl,
                          const std::string& strErrorText);
    void OnFrameStopped(const std::string& strFrameId);
    // The frame of the identifier: the main frame's or one inside the page.
    CefRefPtr<CefFrame> FrameOf(const std::string& strFrameId);
    void OnResponseHeaders(const CCdpMessage& event);
    void OnNavigationRequested(const CCdpMessage& event);
    void OnRequestPaused(const CCdpMessage& event);
    void OnWindowOpen(const CCdpMessage& event);
    void HandleRuntime(const CCdpMessage& event);
    void SetUpSession(const std::string& strSession);
    void OnChildAttached(const CCdpMessage& event);
    void OnChildDetached(const CCdpMessage& event);
    // The frame of the identifier inside the page, made on first sight; null for the main frame's.
    CefRefPtr<CefFrame> SubFrame(const std::string& strId);
    void StartScreencast();
    void Paint(const std::string& strBase64);
    void OnLoading(bool bLoading);
    void AfterCookies(const std::string& strMethod, const std::string& strParams);

    // Bounds the document requests followed and the failures remembered (a page's frames, a few redirects).
    static constexpr size_t kMaxDocumentRequests = 64;

    CChromiumBackend& m_backend;
    CefRefPtr<CefClient> m_spClient;
    CefRefPtr<CefBrowserHost> m_spHost;
    CefRefPtr<CefFrame> m_spMainFrame;
    int m_nId;
    int m_nWidth;
    int m_nHeight;
    int m_nNextPopupId = 1;
    bool m_bTransparent;
    bool m_bCloseRequested = false;
    bool m_bClosed = false;
    bool m_bLoading = false;
    // The load the program asked for last, while its document request is not yet asked about (0: none), and the
    // number of loads asked for.
    int m_nProgramLoad = 0;
    int m_nLoads = 0;
    std::string m_strTargetId;
    std::string m_strSessionId;
    std::string m_strTitle;
    std::map<std::string, CefRefPtr<CefFrame>> m_mapFrames;
    // The default script context of each frame: (session, context id) -> frame identifier.
    std::map<std::pair<std::string, int>, std::string> m_mapContexts;
    std::vector<std::string> m_vecChildSessions;
    // The document requests under way, by request: the frame and the address.
    struct SDocumentRequest {
        std::string strFrameId;
        std::string strUrl;
    };
    std::map<std::string, SDocumentRequest> m_mapDocumentRequests;
    // The HTTP status of each frame's latest document, once answered.
    std::map<std::string, int> m_mapFrameStatus;
    // The latest failed documents already reported (a failure can come both as an event and in a reply).
    std::deque<std::string> m_dqReportedFailures;
    std::vector<uint8_t> m_vecFrame;
    std::vector<uint8_t> m_vecView;
    STANDIN_CEF_REFCOUNTING(CChromiumBrowser)
};

} // namespace standin::cef::chromium
