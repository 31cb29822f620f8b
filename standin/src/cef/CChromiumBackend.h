#pragma once
// The chromium backend: one headless browser child per process, started by CefInitialize when no scripted backend
// runs, driven over its debugging protocol; every reply and event is handled inside Pump on the calling thread.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <standin/cdp.h>
#include <standin/cef.h>

#include "cef/CChromiumPreferences.h"
#include "cef/CChromiumProcess.h"

namespace standin::cef::chromium {

class CChromiumBrowser;

class CChromiumBackend {
public:
    using FnReply = std::function<void(const CCdpMessage&)>;

    // The running backend; null before CefInitialize started one and after CefShutdown.
    static CChromiumBackend* Current();
    // Whether a browser binary can be found (the library loader's question).
    static bool IsBinaryPresent();
    static bool Initialize(const CefSettings& settings, CefRefPtr<CefApp> spApp);
    // Stops the browser: asked to close and given a bounded wait, or, at once, killed.
    static void Shutdown(bool bAtOnce = false);

    bool RequestBrowser(const CefWindowInfo& window, CefRefPtr<CefClient> spClient, const std::string& strUrl,
                        const CefBrowserSettings& settings);
    // Reads the pipe without blocking and handles every message it held.
    void Pump();
    // Sends a command (its parameters as a JSON object text) to the browser or to a page's session.
    int Call(const std::string& strMethod, const std::string& strParams, const std::string& strSession = {},
             FnReply fnReply = {});
    void Forget(CChromiumBrowser* pBrowser);
    // Writes cookies (Storage.setCookies parameters); fnDone runs on the answer.
    void WriteCookies(const std::string& strParams, std::function<void()> fnDone);
    // Runs the work now, or once every cookie write asked for so far has been answered.
    void AfterCookieWrites(std::function<void()> fnWork);
    CefRefPtr<CefCookieManager> CookieManager();
    // The profile's preferences, written into it once the browser ended.
    CChromiumPreferences& Preferences() { return m_preferences; }
    bool IsRunning() const { return m_process.IsRunning(); }

    ~CChromiumBackend();

private:
    CChromiumBackend() = default;
    bool Start(const CefSettings& settings, CefRefPtr<CefApp> spApp);
    std::vector<std::string> LaunchArguments(const CefSettings& settings, CefRefPtr<CefApp> spApp);
    void Handle(const CCdpMessage& message);
    void ClosePopupTarget(const CCdpMessage& message, const std::vector<CefRefPtr<CChromiumBrowser>>& vecBrowsers);
    void OnVersion(const CCdpMessage& reply);
    void CloseEveryBrowser();
    void Stop(bool bAtOnce = false);

    CChromiumProcess m_process;
    CefRefPtr<CefApp> m_spApp;
    std::string m_strBinary;
    std::string m_strProfile;
    std::string m_strOwnProfile;
    bool m_bReady = false;
    int m_nNextId = 1;
    int m_nNextBrowserId = 1;
    std::map<int, FnReply> m_mapReplies;
    std::vector<CefRefPtr<CChromiumBrowser>> m_vecBrowsers;
    CefRefPtr<CefCookieManager> m_spCookies;
    CChromiumPreferences m_preferences;
    int m_nCookieWrites = 0;
    std::vector<std::function<void()>> m_vecAfterCookies;
};

} // namespace standin::cef::chromium
