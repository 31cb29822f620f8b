// The scripted backend: browsers, the queue of what crosses processes, the cookie manager, render processes with
// their extensions, and the script context of a running native function.

#include <standin/cef.h>

#include "cef/CChromiumBackend.h"

namespace standin::cef {
namespace {

// Set by the CBackend constructor and cleared by its destructor. It does not own the backend, so
// loading it does not keep the backend alive.
std::atomic<scripted::CBackend*> g_pCurrentBackend{nullptr};
// Set only while OnWebKitInitialized runs on this thread, which is how CefRegisterExtension knows
// the process an extension belongs to.
thread_local scripted::CRenderProcess* g_pInitialisingProcess = nullptr;
// Not an owner: the reference held in CallPageFunction keeps the context alive during the call.
thread_local CefV8Context* g_pCurrentContext = nullptr;

// Hands cookie calls to the backend as records. It refers to the backend without owning it, so it
// must not be called after the backend is gone. FlushStore completes its callback before
// returning; the other two calls only note whether a callback was given.
class CScriptedCookieManager : public CefCookieManager {
public:
    explicit CScriptedCookieManager(scripted::CBackend& backend) : m_backend(backend) {}
    bool FlushStore(CefRefPtr<CefCompletionCallback> spCallback) override
    {
        m_backend.Record({"FlushStore", {}, {}, spCallback ? 1 : 0, 0, false, {}});
        if (spCallback)
            spCallback->OnComplete();
        return true;
    }
    bool SetCookie(const CefString& strUrl, const CefCookie& cookie, CefRefPtr<CefCompletionCallback> spCallback) override
    {
        return m_backend.RecordCookieCall({"SetCookie", strUrl.ToString(), cookie, static_cast<bool>(spCallback)});
    }
    bool DeleteCookies(const CefString& strUrl, const CefString& strName,
                       CefRefPtr<CefCompletionCallback> spCallback) override
    {
        // A deletion uses the same record shape as SetCookie, with only the cookie's name filled
        // in.
        CefCookie cookie;
        cookie.name = strName;
        return m_backend.RecordCookieCall({"DeleteCookies", strUrl.ToString(), cookie, static_cast<bool>(spCallback)});
    }

private:
    scripted::CBackend& m_backend;
    STANDIN_CEF_REFCOUNTING(CScriptedCookieManager)
};

// The context of the frame whose script calls a native function, current for the call.
class CScriptedContext : public CefV8Context {
public:
    explicit CScriptedContext(CefRefPtr<CefFrame> spFrame) : m_spFrame(std::move(spFrame)) {}
    CefRefPtr<CefFrame> GetFrame() override { return m_spFrame; }
    CefRefPtr<CefBrowser> GetBrowser() override { return m_spFrame->GetBrowser(); }

private:
    CefRefPtr<CefFrame> m_spFrame;
    STANDIN_CEF_REFCOUNTING(CScriptedContext)
};

// What an extension's text says of page function engine.<name>: the native function it calls and whether it
// passes its arguments on ("apply(this, arguments)").
struct SPageFunction {
    std::string strNative;
    bool bPassesArguments = false;
};

// Matches plain text, spaces included, without parsing the script. Asked for "stop" in
// "engine.stop = function() { native function Stop(); return Stop.apply(this, arguments); };", it
// gives strNative "Stop" and bPassesArguments true. On failure the output is untouched.
bool FindPageFunction(const std::string& strCode, const std::string& strFunction, SPageFunction& out)
{
    const size_t nStart = strCode.find("engine." + strFunction + " = function() {");
    if (nStart == std::string::npos)
        return false;
    const size_t nEnd = strCode.find("};", nStart);
    // Cutting at the first "};" keeps the search from finding the native function of a later page
    // function; without one, the rest of the text is searched.
    const std::string strBody = strCode.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
    const std::string strMarker = "native function ";
    const size_t nNative = strBody.find(strMarker);
    if (nNative == std::string::npos)
        return false;
    const size_t nName = nNative + strMarker.size();
    const size_t nParen = strBody.find('(', nName);
    if (nParen == std::string::npos)
        return false;
    out.strNative = strBody.substr(nName, nParen - nName);
    out.bPassesArguments = strBody.find("apply(this, arguments)") != std::string::npos;
    return true;
}

} // namespace

// A scripted backend takes precedence over a Chromium one. The callback runs before the manager is
// returned; with no manager the result is null and the callback is not run.
CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager(CefRefPtr<CefCompletionCallback> spCallback)
{
    scripted::CBackend* pBackend = g_pCurrentBackend.load();
    CefRefPtr<CefCookieManager> spManager;
    if (pBackend)
        spManager = pBackend->m_spCookies;
    else if (chromium::CChromiumBackend* pChromium = chromium::CChromiumBackend::Current())
        spManager = pChromium->CookieManager();
    if (spManager && spCallback)
        spCallback->OnComplete();
    return spManager;
}

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext()
{
    return g_pCurrentContext;
}

// Refused outside OnWebKitInitialized, as are an empty name and a null handler. The script text is
// not checked here; text that FindPageFunction cannot match simply yields no page function later.
bool CefRegisterExtension(const CefString& strName, const CefString& strCode, CefRefPtr<CefV8Handler> spHandler)
{
    if (!g_pInitialisingProcess || strName.empty() || !spHandler)
        return false;
    g_pInitialisingProcess->AddExtension({strName.ToString(), strCode.ToString(), spHandler});
    return true;
}

namespace scripted {

CBackend::CBackend() : m_spCookies(new CScriptedCookieManager(*this))
{
    g_pCurrentBackend.store(this);
}

CBackend::~CBackend()
{
    CBackend* pSelf = this;
    // Clears the global only if it still points here: when A and then B are built, destroying A
    // leaves B current. The exchange writes to its first argument on failure, hence the local
    // copy.
    g_pCurrentBackend.compare_exchange_strong(pSelf, nullptr);
    // Work still queued is dropped without being run.
    m_vecQueue.clear();
    m_vecPendingCreates.clear();
    m_spApp = nullptr;
    // A client that still holds its browser would keep it (and so itself) alive: the browsers let go first.
    for (const auto& spBrowser : m_vecBrowsers)
        spBrowser->ReleaseClient();
}

CBackend* CBackend::Current()
{
    return g_pCurrentBackend.load();
}

// The browser joins the list before OnAfterCreated runs, so the client's callback can already
// count on it being there. A null client, or one without a life span handler, is not told.
CefRefPtr<CScriptedBrowser> CBackend::CreateBrowser(CefRefPtr<CefClient> spClient, const std::string& strUrl)
{
    CefRefPtr<CScriptedBrowser> spBrowser = new CScriptedBrowser(*this, spClient, m_nNextId++, strUrl);
    m_vecBrowsers.push_back(spBrowser);
    if (CefRefPtr<CefLifeSpanHandler> spLife = spClient ? spClient->GetLifeSpanHandler() : nullptr)
        spLife->OnAfterCreated(spBrowser);
    return spBrowser;
}

// Runs until the queue stays empty, including work queued by the work itself. Each batch is
// swapped out first, because a push to m_vecQueue during the loop could invalidate its iterators.
void CBackend::Pump()
{
    while (!m_vecQueue.empty()) {
        std::vector<SQueued> vecWork;
        vecWork.swap(m_vecQueue);
        for (SQueued& work : vecWork) {
            // An item without a function is a message, and its browser and frame must then be set.
            if (work.fnWork)
                work.fnWork();
            else
                work.pBrowser->DeliverFromRenderer(*work.pFrame, work.spMessage);
        }
        // What was delivered goes together at the end; the queue keeps the storage for the next round.
        vecWork.clear();
        // Clearing the batch may itself queue work. Swapping then would move that work into
        // vecWork, which is destroyed at the end of the round.
        if (m_vecQueue.empty())
            m_vecQueue.swap(vecWork);
    }
}

std::vector<SHostCall> CBackend::CallsOf(const std::string& strOp) const
{
    std::vector<SHostCall> vecCalls;
    for (const SHostCall& call : m_vecCalls)
        if (call.strOp == strOp)
            vecCalls.push_back(call);
    return vecCalls;
}

// The command-line hook runs for whatever process type is given, but only "renderer" goes on to
// register extensions. A null app leaves a process that finds no page functions.
CRenderProcess::CRenderProcess(CefRefPtr<CefApp> spApp, const std::string& strProcessType)
    : m_spApp(std::move(spApp)), m_spCommandLine(CefCommandLine::CreateCommandLine())
{
    if (!m_spApp)
        return;
    m_spApp->OnBeforeCommandLineProcessing(strProcessType, m_spCommandLine);
    if (strProcessType != "renderer")
        return;
    if (CefRefPtr<CefRenderProcessHandler> spHandler = m_spApp->GetRenderProcessHandler()) {
        g_pInitialisingProcess = this;
        spHandler->OnWebKitInitialized();
        g_pInitialisingProcess = nullptr;
    }
}

CRenderProcess::~CRenderProcess() = default;

// The first extension whose text defines the function gets the call, and later ones are not tried
// even if its handler declines. With no match the result keeps its defaults.
CRenderProcess::SCallResult CRenderProcess::CallPageFunction(CScriptedFrame& frame, const std::string& strFunction,
                                                             const CefV8ValueList& args)
{
    SCallResult result;
    for (const SExtension& extension : m_vecExtensions) {
        SPageFunction function;
        if (!FindPageFunction(extension.strCode, strFunction, function))
            continue;
        result.bFound = true;
        CefRefPtr<CefV8Context> spContext = new CScriptedContext(&frame);
        // Saved and put back so that a native function which calls another page function finds its
        // own context current again afterwards.
        CefV8Context* pOuter = std::exchange(g_pCurrentContext, spContext.get());
        CefRefPtr<CefV8Value> spRetval;
        CefString strException;
        // Arguments reach the native function only if the page function passes them on; otherwise
        // the handler gets an empty list.
        result.bHandled = extension.spHandler->Execute(function.strNative, CefV8Value::CreateObject(),
                                                       function.bPassesArguments ? args : CefV8ValueList{}, spRetval,
                                                       strException);
        g_pCurrentContext = pOuter;
        result.bReturned = static_cast<bool>(spRetval);
        result.strException = strException.ToString();
        break;
    }
    return result;
}

// Calls the handler directly rather than through the queue and returns its answer, or false
// without an app or handler. PID_BROWSER names the sending process.
bool CRenderProcess::DeliverToRenderer(CScriptedFrame& frame, CefRefPtr<CefProcessMessage> spMessage)
{
    CefRefPtr<CefRenderProcessHandler> spHandler = m_spApp ? m_spApp->GetRenderProcessHandler() : nullptr;
    return spHandler && spHandler->OnProcessMessageReceived(frame.GetBrowser(), &frame, PID_BROWSER, spMessage);
}

} // namespace scripted
} // namespace standin::cef
