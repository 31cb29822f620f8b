// The browser process of the scripted backend: start with its settings and application (the context is ready
// before it returns), the externally pumped message loop (asynchronous browser creation, queued work), shut-down, child processes, the
// library loader, the global request context's preferences and the cookie calls.

#include <cstdio>
#include <cstring>

#include <standin/cef.h>

#include "cef/CChromiumBackend.h"

namespace standin::cef {
namespace {

// Passes accepted preferences to the scripted backend as records of name, type and bool. It holds
// a plain reference, so the backend must outlive every context that GetGlobalContext hands out.
class CScriptedRequestContext : public CefRequestContext {
public:
    explicit CScriptedRequestContext(scripted::CBackend& backend) : m_backend(backend) {}
    bool SetPreference(const CefString& strName, CefRefPtr<CefValue> spValue, CefString& strError) override
    {
        // The null check must come before spValue is dereferenced below; strError is written only
        // on this refusal.
        if (strName.empty() || !spValue) {
            strError = "invalid preference";
            return false;
        }
        // GetBool is read whatever the value's type is, so the type recorded beside it is needed
        // to tell whether the bool means anything.
        m_backend.RecordPreference({strName.ToString(), spValue->GetType(), spValue->GetBool()});
        return true;
    }

private:
    scripted::CBackend& m_backend;
    STANDIN_CEF_REFCOUNTING(CScriptedRequestContext)
};

// The chromium backend's profile: preferences kept for the profile's file.
class CChromiumRequestContext : public CefRequestContext {
public:
    explicit CChromiumRequestContext(chromium::CChromiumBackend& backend) : m_backend(backend) {}
    bool SetPreference(const CefString& strName, CefRefPtr<CefValue> spValue, CefString& strError) override
    {
        // Set takes the value by reference, so a null pointer has to be caught first; a null value
        // and a refusal by Set give the caller the same error text.
        if (spValue && m_backend.Preferences().Set(strName.ToString(), *spValue))
            return true;
        strError = "invalid preference";
        return false;
    }

private:
    chromium::CChromiumBackend& m_backend;
    STANDIN_CEF_REFCOUNTING(CChromiumRequestContext)
};

} // namespace

CefRefPtr<CefValue> CefValue::Create()
{
    return new CefValue();
}

// Builds a new wrapper on each call, so two calls give different objects over the same backend.
// The scripted backend wins when both exist, and null comes back when there is neither.
CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext()
{
    scripted::CBackend* pBackend = scripted::CBackend::Current();
    if (!pBackend) {
        chromium::CChromiumBackend* pChromium = chromium::CChromiumBackend::Current();
        return pChromium ? new CChromiumRequestContext(*pChromium) : nullptr;
    }
    // Null before Initialize has got as far as setting its flag, and again after Shutdown.
    if (!pBackend->IsInitialized())
        return nullptr;
    return new CScriptedRequestContext(*pBackend);
}

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> spApp, void*)
{
    if (scripted::CBackend* pBackend = scripted::CBackend::Current())
        return pBackend->Initialize(args, settings, spApp);
    return chromium::CChromiumBackend::Initialize(settings, spApp);
}

void CefDoMessageLoopWork()
{
    if (scripted::CBackend* pBackend = scripted::CBackend::Current())
        pBackend->DoMessageLoopWork();
    else if (chromium::CChromiumBackend* pChromium = chromium::CChromiumBackend::Current())
        pChromium->Pump();
}

void CefShutdown()
{
    if (scripted::CBackend* pBackend = scripted::CBackend::Current())
        pBackend->Shutdown();
    else
        chromium::CChromiumBackend::Shutdown();
}

// Returns -1 for a process started without a type, which tells the caller to go on as the browser
// process, and 0 once a child process has done its work.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> spApp, void*)
{
    std::string strType;
    // Starts at 1 to skip the program name. A later switch replaces an earlier one: "--type=a"
    // followed by "--type=b" gives "b".
    for (int i = 1; i < args.argc && args.argv; ++i)
        if (args.argv[i] && std::strncmp(args.argv[i], "--type=", 7) == 0)
            strType = args.argv[i] + 7;
    if (strType.empty())
        return -1;
    // The child's whole run happens inside this local object's lifetime; nothing else is called on
    // it before 0 is returned.
    scripted::CRenderProcess process(spApp, strType);
    return 0;
}

bool CefScopedLibraryLoader::LoadInMain()
{
    scripted::CBackend* pBackend = scripted::CBackend::Current();
    m_bLoaded = pBackend ? pBackend->IsLibraryPresent() : chromium::CChromiumBackend::IsBinaryPresent();
    if (!m_bLoaded)
        std::fputs("Failed to load the CEF framework.\n", stderr);
    return m_bLoaded;
}

bool CefScopedLibraryLoader::LoadInHelper()
{
    return LoadInMain();
}

// The scripted backend learns only whether extra info and a request context were given, not their
// content; the chromium path passes neither on.
bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> spClient,
                                   const CefString& strUrl, const CefBrowserSettings& settings,
                                   CefRefPtr<CefDictionaryValue> spExtraInfo,
                                   CefRefPtr<CefRequestContext> spRequestContext)
{
    if (scripted::CBackend* pBackend = scripted::CBackend::Current())
        return pBackend->RequestBrowser(windowInfo, spClient, strUrl.ToString(), settings,
                                        static_cast<bool>(spExtraInfo), static_cast<bool>(spRequestContext));
    chromium::CChromiumBackend* pChromium = chromium::CChromiumBackend::Current();
    return pChromium && pChromium->RequestBrowser(windowInfo, spClient, strUrl.ToString(), settings);
}

namespace scripted {

bool CBackend::Initialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> spApp)
{
    // Refuses a second start without a Shutdown between, or a start scripted to fail, before any
    // member is changed.
    if (m_bInitialized || m_bInitializeFails)
        return false;
    m_settings = settings;
    m_nMainArgs = args.argc;
    m_spApp = spApp;
    m_spCommandLine = CefCommandLine::CreateCommandLine();
    if (m_spApp)
        m_spApp->OnBeforeCommandLineProcessing(CefString(), m_spCommandLine);
    // Must be set before the handler runs: GetGlobalContext and RequestBrowser both refuse while
    // it is false, and OnContextInitialized may call either.
    m_bInitialized = true;
    // The global context is ready before the start returns, as the framework's browser process reports it.
    if (CefRefPtr<CefBrowserProcessHandler> spHandler = m_spApp ? m_spApp->GetBrowserProcessHandler() : nullptr)
        spHandler->OnContextInitialized();
    return true;
}

// A true result means only that the request was recorded and queued. The browser itself is made by
// a later DoMessageLoopWork, so the caller never gets it during this call.
bool CBackend::RequestBrowser(const CefWindowInfo& window, CefRefPtr<CefClient> spClient, const std::string& strUrl,
                              const CefBrowserSettings& settings, bool bExtraInfo, bool bRequestContext)
{
    if (!m_bInitialized || m_bCreateBrowserFails || !spClient)
        return false;
    m_vecRequests.push_back({window, settings, strUrl, bExtraInfo, bRequestContext});
    // The captured reference keeps the client alive until the creation runs or Shutdown drops it.
    m_vecPendingCreates.push_back([this, spClient, strUrl] { CreateBrowser(spClient, strUrl); });
    return true;
}

void CBackend::DoMessageLoopWork()
{
    ++m_nLoopWork;
    if (!m_bInitialized)
        return;
    std::vector<std::function<void()>> vecCreates;
    // Swapping empties the member before anything runs, so a creation that requests another
    // browser does not change the list being walked. With two queued and the first asking for a
    // third, two run now and the third on the next call.
    vecCreates.swap(m_vecPendingCreates);
    for (auto& fnCreate : vecCreates)
        fnCreate();
    Pump();
}

void CBackend::Shutdown()
{
    // Browsers still waiting to be created are dropped, so their clients never see one.
    m_vecPendingCreates.clear();
    // Walks a copy, so the loop stays valid even if closing a browser changes m_vecBrowsers.
    const std::vector<CefRefPtr<CScriptedBrowser>> vecBrowsers = m_vecBrowsers;
    for (const auto& spBrowser : vecBrowsers)
        spBrowser->FinishClose();
    // Cleared after the closes, so work they queued is dropped too.
    m_vecQueue.clear();
    m_spApp = nullptr;
    m_bInitialized = false;
}

bool CBackend::RecordCookieCall(SCookieCall call)
{
    m_vecCookieCalls.push_back(std::move(call));
    return m_bCookieAnswer;
}

} // namespace scripted
} // namespace standin::cef
