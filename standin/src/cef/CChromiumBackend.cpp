// The chromium backend: finding and starting the browser, the launch switches, the command and reply bookkeeping,
// event dispatch to the browsers and the bounded shut-down.

#include "cef/CChromiumBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "cef/CChromiumBrowser.h"
#include "cef/CChromiumCookieManager.h"

namespace standin::cef::chromium {
namespace {

// Kept for the process: a backend still running when the process ends stops its child on the way out.
std::unique_ptr<CChromiumBackend>& Instance()
{
    static std::unique_ptr<CChromiumBackend> s_spBackend;
    return s_spBackend;
}

// The list exists apart from any backend, so switches can be added before the browser starts.
std::vector<std::pair<std::string, std::string>>& ExtraSwitches()
{
    static std::vector<std::pair<std::string, std::string>> s_vecSwitches;
    return s_vecSwitches;
}

// Switches that would switch a safety check off for every site are never passed on.
bool IsRefusedSwitch(const std::string& strName)
{
    return strName == "ignore-certificate-errors" || strName == "disable-web-security" ||
           strName == "remote-debugging-port" || strName == "remote-debugging-pipe" || strName == "user-data-dir";
}

// An empty value gives a bare flag: "lang" with "de" becomes --lang=de, "mute-audio" with nothing
// becomes --mute-audio.
std::string Switch(const std::string& strName, const std::string& strValue)
{
    return strValue.empty() ? "--" + strName : "--" + strName + "=" + strValue;
}

constexpr auto kStopWait = std::chrono::milliseconds(3000);

} // namespace

// The switch is stored and read when the launch arguments are put together, so one added later
// does not reach a browser already running. False means the name was empty or refused.
bool AddLaunchSwitch(const std::string& strName, const std::string& strValue)
{
    if (strName.empty() || IsRefusedSwitch(strName))
        return false;
    ExtraSwitches().emplace_back(strName, strValue);
    return true;
}

bool IsBrowserPresent()
{
    return CChromiumBackend::IsBinaryPresent();
}

bool IsBrowserRunning()
{
    return CChromiumBackend::Current() && CChromiumBackend::Current()->IsRunning();
}

void EndBrowser()
{
    CChromiumBackend::Shutdown(true);
}

CChromiumBackend* CChromiumBackend::Current()
{
    return Instance().get();
}

bool CChromiumBackend::IsBinaryPresent()
{
    return !CChromiumProcess::FindBinary().empty();
}

// The backend is put in Instance() once Start has succeeded; until then Current() is null, also
// for the app's command line callback. If Start fails, the local pointer's destructor cleans up
// what was set up. A second call is refused while a backend exists.
bool CChromiumBackend::Initialize(const CefSettings& settings, CefRefPtr<CefApp> spApp)
{
    if (Instance())
        return false;
    std::unique_ptr<CChromiumBackend> spBackend(new CChromiumBackend());
    if (!spBackend->Start(settings, std::move(spApp)))
        return false;
    Instance() = std::move(spBackend);
    return true;
}

// The pointer is moved out before Stop runs, so a client called back during the closing finds
// Current() already null.
void CChromiumBackend::Shutdown(bool bAtOnce)
{
    if (std::unique_ptr<CChromiumBackend> spBackend = std::move(Instance()))
        spBackend->Stop(bAtOnce);
}

CChromiumBackend::~CChromiumBackend()
{
    // At the process's end the clients may be gone already: they are let go of, not called.
    for (const auto& spBrowser : m_vecBrowsers)
        spBrowser->ReleaseClient();
    // With the list empty, the Stop below finds no browser to close and so calls no client.
    m_vecBrowsers.clear();
    Stop();
}

// Besides building the list, this sets m_strProfile and, for a temporary folder, m_strOwnProfile;
// Start needs the first for the log path, and Stop removes the folder named by the second.
std::vector<std::string> CChromiumBackend::LaunchArguments(const CefSettings& settings, CefRefPtr<CefApp> spApp)
{
    std::string strProfile = settings.root_cache_path.ToString();
    if (strProfile.empty()) {
        // No cache folder: a profile of its own, removed at the end.
        std::error_code ec;
        std::string strTemplate = (std::filesystem::temp_directory_path(ec) / "ktv-browser-XXXXXX").string();
        // mkdtemp writes the name it chose over the X characters in place, so the path is kept
        // afterwards, not the template.
        if (mkdtemp(strTemplate.data()))
            m_strOwnProfile = strProfile = strTemplate;
    } else {
        std::error_code ec;
        std::filesystem::create_directories(strProfile, ec);
    }
    m_strProfile = strProfile;
    std::vector<std::string> vecArgs = {"--remote-debugging-pipe", "--user-data-dir=" + strProfile,
                                        "--no-first-run", "--no-default-browser-check",
                                        "--disable-background-networking", "--disable-sync",
                                        "--disable-extensions", "--disable-gpu", "--mute-audio"};
    // Chromium refuses to start as root while its sandbox is on.
    if (geteuid() == 0) {
        std::fputs("browser: running as root, the browser's sandbox is switched off (--no-sandbox)\n", stderr);
        vecArgs.push_back("--no-sandbox");
    }
    if (!settings.user_agent.empty())
        vecArgs.push_back(Switch("user-agent", settings.user_agent.ToString()));
    if (!settings.locale.empty())
        vecArgs.push_back(Switch("lang", settings.locale.ToString()));
    CefRefPtr<CefCommandLine> spCommandLine = CefCommandLine::CreateCommandLine();
    // The app is given a fresh command line and an empty process type, which stands for the
    // browser process, so the list read below holds just what the app added.
    if (spApp)
        spApp->OnBeforeCommandLineProcessing(CefString(), spCommandLine);
    std::vector<std::pair<std::string, std::string>> vecSwitches = spCommandLine->GetSwitchList();
    vecSwitches.insert(vecSwitches.end(), ExtraSwitches().begin(), ExtraSwitches().end());
    // The app's switches have not passed AddLaunchSwitch, so the refusal is applied here to both
    // sources; a second profile folder or debugging switch would upset the pipe and the profile
    // set above.
    for (const auto& [strName, strValue] : vecSwitches)
        if (!IsRefusedSwitch(strName))
            vecArgs.push_back(Switch(strName, strValue));
    vecArgs.push_back("about:blank");
    return vecArgs;
}

bool CChromiumBackend::Start(const CefSettings& settings, CefRefPtr<CefApp> spApp)
{
    m_strBinary = CChromiumProcess::FindBinary();
    if (m_strBinary.empty()) {
        std::fputs("Failed to load the CEF framework.\n", stderr);
        return false;
    }
    m_spApp = std::move(spApp);
    const std::vector<std::string> vecArgs = LaunchArguments(settings, m_spApp);
    // A log file named without a folder lies in the profile folder.
    std::filesystem::path logFile(settings.log_file.ToString());
    // With the profile /tmp/p, "browser.log" becomes /tmp/p/browser.log; an empty name stays
    // empty. LaunchArguments must have run by now, as it sets m_strProfile.
    if (!logFile.empty() && logFile.is_relative())
        logFile = std::filesystem::path(m_strProfile) / logFile;
    if (!m_process.Start(m_strBinary, vecArgs, logFile.string()))
        return false;
    // Start returns without waiting for this answer; OnVersion runs from a later Pump, so the
    // app's context is not ready when Initialize returns.
    Call("Browser.getVersion", "{}", {}, [this](const CCdpMessage& reply) { OnVersion(reply); });
    return true;
}

// m_bReady keeps the app's OnContextInitialized to a single call, and an error reply leaves the
// backend not ready.
void CChromiumBackend::OnVersion(const CCdpMessage& reply)
{
    if (m_bReady || reply.IsError())
        return;
    m_bReady = true;
    std::fprintf(stderr, "browser: started %s (%s)\n", m_strBinary.c_str(), reply.Text({"product"}).c_str());
    // Targets report their end as events of the browser's own session.
    Call("Target.setDiscoverTargets", "{\"discover\":true}");
    if (CefRefPtr<CefBrowserProcessHandler> spHandler = m_spApp ? m_spApp->GetBrowserProcessHandler() : nullptr)
        spHandler->OnContextInitialized();
}

// Sends the command and returns its id. The parameters go in as they are and must be valid JSON,
// while method and session are quoted. As the first command, Call("Page.enable", "{}", "S1") sends
// {"id":1,"method":"Page.enable","params":{},"sessionId":"S1"}. Without a session it goes to the
// browser itself.
int CChromiumBackend::Call(const std::string& strMethod, const std::string& strParams, const std::string& strSession,
                           FnReply fnReply)
{
    const int nId = m_nNextId++;
    std::string strMessage = "{\"id\":" + std::to_string(nId) + ",\"method\":" + CCdpMessage::Quote(strMethod) +
                             ",\"params\":" + (strParams.empty() ? std::string("{}") : strParams);
    if (!strSession.empty())
        strMessage += ",\"sessionId\":" + CCdpMessage::Quote(strSession);
    strMessage += "}";
    // Without a function no entry is made, and Handle drops the reply when it finds no one
    // waiting.
    if (fnReply)
        m_mapReplies.emplace(nId, std::move(fnReply));
    m_process.Send(strMessage);
    return nId;
}

// True means the request was taken, not that the browser exists: the client hears of it through
// OnAfterCreated, from a later Pump.
bool CChromiumBackend::RequestBrowser(const CefWindowInfo& window, CefRefPtr<CefClient> spClient,
                                      const std::string& strUrl, const CefBrowserSettings& settings)
{
    if (!spClient || !m_process.IsRunning())
        return false;
    // Transparent unless the background colour is opaque.
    const bool bTransparent = (settings.background_color >> 24) != 0xFF;
    CefRefPtr<CChromiumBrowser> spBrowser = new CChromiumBrowser(*this, spClient, m_nNextBrowserId++,
                                                                 window.bounds.width, window.bounds.height,
                                                                 bTransparent);
    m_vecBrowsers.push_back(spBrowser);
    spBrowser->Open(strUrl);
    return true;
}

// Drops the backend's reference only; a pending reply function or the client may keep the object
// alive longer.
void CChromiumBackend::Forget(CChromiumBrowser* pBrowser)
{
    std::erase_if(m_vecBrowsers, [pBrowser](const auto& sp) { return sp.get() == pBrowser; });
}

CefRefPtr<CefCookieManager> CChromiumBackend::CookieManager()
{
    if (!m_spCookies)
        m_spCookies = new CChromiumCookieManager(*this);
    return m_spCookies;
}

// Counts the write as open until its answer comes, an error answer included, and the last answer
// releases the work queued by AfterCookieWrites.
void CChromiumBackend::WriteCookies(const std::string& strParams, std::function<void()> fnDone)
{
    ++m_nCookieWrites;
    Call("Storage.setCookies", strParams, {}, [this, fnDone](const CCdpMessage&) {
        if (fnDone)
            fnDone();
        // fnDone ran before this count goes down, so a further write it started keeps the count
        // above zero and the queued work waiting.
        if (--m_nCookieWrites > 0)
            return;
        std::vector<std::function<void()>> vecWork;
        // The list is taken out before it runs, because the work may start new writes and queue
        // more behind them.
        vecWork.swap(m_vecAfterCookies);
        for (auto& fnWork : vecWork)
            fnWork();
    });
}

void CChromiumBackend::AfterCookieWrites(std::function<void()> fnWork)
{
    if (m_nCookieWrites == 0)
        fnWork();
    else
        m_vecAfterCookies.push_back(std::move(fnWork));
}

// Messages read together with the end of the pipe are still handled before the browsers are
// closed.
void CChromiumBackend::Pump()
{
    std::vector<std::string> vecMessages;
    const bool bOpen = m_process.Read(vecMessages);
    CCdpMessage message;
    for (const std::string& strText : vecMessages)
        if (message.Decode(strText))
            Handle(message);
    if (!bOpen && m_process.IsRunning()) {
        // The browser ended (crashed, killed): every browser closes, and no new one is taken.
        std::fputs("browser: the browser process ended\n", stderr);
        CloseEveryBrowser();
        // These replies will not come any more; dropping the functions also releases the browsers
        // they hold.
        m_mapReplies.clear();
        m_process.Stop(std::chrono::milliseconds(0));
    }
}

// A reply goes to the function waiting for its id, an event with a session to the browser owning
// it, and an event without one to the browser whose target it names.
void CChromiumBackend::Handle(const CCdpMessage& message)
{
    if (message.IsReply()) {
        const auto it = m_mapReplies.find(message.Id());
        if (it == m_mapReplies.end())
            return;
        // The function is moved out and its entry erased before the call, since it may send
        // commands of its own and so change the map.
        const FnReply fnReply = std::move(it->second);
        m_mapReplies.erase(it);
        fnReply(message);
        return;
    }
    if (!message.IsEvent())
        return;
    // A copy, because FinishClose makes a browser remove itself from m_vecBrowsers during the
    // loop; its references also keep each browser alive until the loop is done.
    const std::vector<CefRefPtr<CChromiumBrowser>> vecBrowsers = m_vecBrowsers;
    if (message.Method() == "Target.targetCreated" && message.SessionId().empty())
        ClosePopupTarget(message, vecBrowsers);
    for (const auto& spBrowser : vecBrowsers) {
        if (!message.SessionId().empty()) {
            if (spBrowser->OwnsSession(message.SessionId()))
                spBrowser->Handle(message);
        } else if ((message.Method() == "Target.targetDestroyed" || message.Method() == "Target.detachedFromTarget" ||
                    message.Method() == "Target.targetCrashed") &&
                   !spBrowser->TargetId().empty() && message.Text({"targetId"}) == spBrowser->TargetId()) {
            spBrowser->FinishClose();
        } else if (message.Method() == "Target.targetInfoChanged" && !spBrowser->TargetId().empty() &&
                   message.Text({"targetInfo", "targetId"}) == spBrowser->TargetId()) {
            spBrowser->SetTitle(message.Text({"targetInfo", "title"}));
        }
    }
}

void CChromiumBackend::ClosePopupTarget(const CCdpMessage& message,
                                        const std::vector<CefRefPtr<CChromiumBrowser>>& vecBrowsers)
{
    // A page one of the browsers' pages opened: its browser heard of it (Page.windowOpen) and it has no place to
    // show off screen, so it goes at once, before it loads anything further.
    const std::string strOpener = message.Text({"targetInfo", "openerId"});
    // The type test leaves frames and workers alone, and the opener test below spares pages that
    // none of these browsers opened.
    if (strOpener.empty() || message.Text({"targetInfo", "type"}) != "page")
        return;
    const bool bOurs = std::any_of(vecBrowsers.begin(), vecBrowsers.end(), [&](const auto& spBrowser) {
        return !spBrowser->TargetId().empty() && spBrowser->TargetId() == strOpener;
    });
    const std::string strPopup = message.Text({"targetInfo", "targetId"});
    if (bOurs && !strPopup.empty())
        Call("Target.closeTarget", "{\"targetId\":" + CCdpMessage::Quote(strPopup) + "}");
}

void CChromiumBackend::CloseEveryBrowser()
{
    // FinishClose calls Forget, which erases from m_vecBrowsers, so the loop runs over a copy.
    const std::vector<CefRefPtr<CChromiumBrowser>> vecBrowsers = m_vecBrowsers;
    for (const auto& spBrowser : vecBrowsers)
        spBrowser->FinishClose();
    m_vecBrowsers.clear();
}

// The browsers close first, while their clients can still be told; then the bookkeeping is dropped
// and the process ended.
void CChromiumBackend::Stop(bool bAtOnce)
{
    CloseEveryBrowser();
    // The reply functions hold references to their browsers and would keep them alive for answers
    // no one will handle.
    m_mapReplies.clear();
    m_vecAfterCookies.clear();
    m_nCookieWrites = 0;
    if (m_process.IsRunning() && !bAtOnce) {
        // The request is sent without a reply function, so it puts nothing back into the map just
        // cleared; the flush gives it up to 200 ms to leave before the wait for the exit begins.
        Call("Browser.close", "{}");
        m_process.Flush(std::chrono::milliseconds(200));
    }
    m_process.Stop(bAtOnce ? std::chrono::milliseconds(0) : kStopWait);
    if (m_strOwnProfile.empty() && !m_preferences.WriteInto(m_strProfile))
        std::fprintf(stderr, "browser: the profile's preferences could not be written in %s\n", m_strProfile.c_str());
    m_spApp = nullptr;
    if (!m_strOwnProfile.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_strOwnProfile, ec);
        m_strOwnProfile.clear();
    }
}

} // namespace standin::cef::chromium
