// The engine: pumping, browser creation, the ready callback with the profile's preferences, and the bounded
// destruction.

#include "webengine/platform/CKetraCEFEngineImpl.h"

#include <algorithm>
#include <thread>

#include "shared/text/KtvStringUtils.h"

namespace KetraGaming::CEFEngine {

CKetraCEFEngineImpl::CKetraCEFEngineImpl(IKetraCEFEngineListener* pListener) : m_pListener(pListener) {}

CKetraCEFEngineImpl::~CKetraCEFEngineImpl() = default;

void CKetraCEFEngineImpl::Update()
{
    // The replies of one pump run at its end, one script per browser; a client made during it holds none.
    const std::vector<CefRefPtr<CEFBrowser::CKetraCEFBrowserClientImpl>> vecClients = m_vecBrowserClients;
    for (const auto& spClient : vecClients)
        spClient->HoldReplies();
    CefDoMessageLoopWork();
    for (const auto& spClient : vecClients)
        spClient->RunHeldReplies();
    DropDestroyedClients();
}

void CKetraCEFEngineImpl::DropDestroyedClients()
{
    // The clients leave the list before their last reference goes: a client's destructor never sees itself listed.
    std::vector<CefRefPtr<CEFBrowser::CKetraCEFBrowserClientImpl>> vecGone;
    const auto itFirstGone = std::stable_partition(m_vecBrowserClients.begin(), m_vecBrowserClients.end(),
                                                   [](const auto& spClient) { return !spClient->HasDestroyedBrowser(); });
    std::move(itFirstGone, m_vecBrowserClients.end(), std::back_inserter(vecGone));
    m_vecBrowserClients.erase(itFirstGone, m_vecBrowserClients.end());
}

void CKetraCEFEngineImpl::Destroy()
{
    CefRefPtr<CKetraCEFEngineImpl> spSelf(this);
    const auto deadline = std::chrono::steady_clock::now() + m_destroyTimeout;
    while (!m_vecBrowserClients.empty()) {
        Update();
        if (m_vecBrowserClients.empty())
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            KtvLogDebug("browser engine: %zu browser(s) did not close in time; ending the browser process",
                        m_vecBrowserClients.size());
            // A browser process that has not closed its browsers by now is not waited for any longer.
            chromium::EndBrowser();
            CefShutdown();
            DropDestroyedClients();
            // A client whose browser never came to exist has nothing left to wait for once the process ended.
            m_vecBrowserClients.clear();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

CefWindowInfo CKetraCEFEngineImpl::MakeWindowInfo(const CEFBrowser::SCEFBrowserInfo& info)
{
    CefWindowInfo window;
    window.bounds = {0, 0, info.m_nWidth, info.m_nHeight};
    window.SetAsWindowless(nullptr);
    window.shared_texture_enabled = false;
    window.external_begin_frame_enabled = false;
    window.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
    return window;
}

CefBrowserSettings CKetraCEFEngineImpl::MakeBrowserSettings(const CEFBrowser::SCEFBrowserInfo& info)
{
    CefBrowserSettings settings;
    settings.windowless_frame_rate = info.m_nFrameRate;
    settings.webgl = STATE_ENABLED;
    settings.background_color = info.m_bTransparent ? 0x00FFFFFFu : 0xFFFFFFFFu;
    return settings;
}

void CKetraCEFEngineImpl::CreateBrowser(const CEFBrowser::SCEFBrowserInfo& info, const TKtvString<char>& url,
                                        CEFBrowser::IKetraCEFBrowserListener* listener)
{
    CefRefPtr<CEFBrowser::CKetraCEFBrowserClientImpl> spClient =
        new CEFBrowser::CKetraCEFBrowserClientImpl(listener, info.m_nWidth, info.m_nHeight);
    spClient->AllowSystemContextMenu(info.m_bAllowSystemContextMenu);
    if (CefBrowserHost::CreateBrowser(MakeWindowInfo(info), spClient, CefString(url), MakeBrowserSettings(info),
                                      nullptr, nullptr)) {
        m_vecBrowserClients.push_back(spClient);
        return;
    }
    // Told, so that the owner can ask again later.
    KtvLogDebug("browser engine: the browser for '%s' could not be created", url.c_str());
    if (listener)
        listener->OnBrowserClientCreationFailed();
}

void CKetraCEFEngineImpl::OnContextInitialized()
{
    if (m_pListener)
        m_pListener->OnKetraCEFEngineReady();
    CefRefPtr<CefRequestContext> spContext = CefRequestContext::GetGlobalContext();
    if (!spContext)
        return;
    for (const char* pszName : kDisabledPreferences) {
        CefRefPtr<CefValue> spValue = CefValue::Create();
        spValue->SetBool(false);
        CefString strError;
        spContext->SetPreference(pszName, spValue, strError);
    }
}

} // namespace KetraGaming::CEFEngine
