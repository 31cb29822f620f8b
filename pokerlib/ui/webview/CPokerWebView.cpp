/*
 * Keeps one browser factory for the whole process behind a mutex and lets a view make its browser
 * from it on demand. SetUrl stores the address with or without a browser, so CreateView can load
 * it later. The engine's load notice leaves the view as an EVENT_STOP_LOADING event.
 */
#include "pokerlib/ui/webview/CPokerWebView.h"

#include <mutex>

namespace ktvpokerlib {

namespace {

struct SEngine {
    std::mutex mutex;
    CPokerWebView::BrowserFactory fnFactory;
};

// A function-local static is built on first use and its initialisation is thread-safe, so the
// factory can be set even from another file's static initialiser.
SEngine& Engine()
{
    static SEngine engine;
    return engine;
}

} // namespace

void CPokerWebView::SetBrowserFactory(BrowserFactory fnFactory)
{
    std::lock_guard<std::mutex> lock(Engine().mutex);
    Engine().fnFactory = std::move(fnFactory);
}

bool CPokerWebView::HasBrowserEngine()
{
    std::lock_guard<std::mutex> lock(Engine().mutex);
    return static_cast<bool>(Engine().fnFactory);
}

CPokerWebView::~CPokerWebView()
{
    m_spBrowser.reset();
}

bool CPokerWebView::IsViewCreated() const
{
    return m_spBrowser != nullptr;
}

bool CPokerWebView::CreateView()
{
    if (m_spBrowser)
        return true;
    // The factory is copied under the lock and called after it is released: std::mutex is not
    // recursive, so a factory that called HasBrowserEngine or SetBrowserFactory would otherwise
    // deadlock.
    BrowserFactory fnFactory;
    {
        std::lock_guard<std::mutex> lock(Engine().mutex);
        fnFactory = Engine().fnFactory;
    }
    if (fnFactory)
        m_spBrowser = fnFactory(*this);
    if (m_spBrowser && !m_strUrl.empty())
        m_spBrowser->LoadUrl(m_strUrl);
    return m_spBrowser != nullptr;
}

void CPokerWebView::DestroyView()
{
    m_spBrowser.reset();
}

void CPokerWebView::SetUrl(const TKtvString<char>& strUrl)
{
    m_strUrl = strUrl;
    // An empty address is stored but not loaded, so the browser keeps the page it has.
    if (m_spBrowser && !strUrl.empty())
        m_spBrowser->LoadUrl(strUrl);
}

TKtvString<char> CPokerWebView::GetUrl() const
{
    return m_strUrl;
}

IKtvWebBrowser* CPokerWebView::GetBrowser() const
{
    return m_spBrowser.get();
}

void CPokerWebView::OnBrowserClientLoadFinished(const TKtvString<char>& /*strUrl*/, bool /*bSuccess*/)
{
    DispatchEventWith(EVENT_STOP_LOADING, false, this);
}

bool CPokerWebView::OnBrowserClientDenyNavigationTo(const TKtvString<char>& /*strUrl*/)
{
    return false;
}

void CPokerWebView::OnReadyForBindings() {}

} // namespace ktvpokerlib
