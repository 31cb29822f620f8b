#pragma once
// A display object that shows a web page through the embedded browser the engine gives it: the address it shows,
// the browser view created and destroyed on demand, and the page's load and navigation notices.

#include <functional>
#include <memory>

#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/ui/webview/IKtvWebBrowser.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class CPokerWebView : public libzarn::CDisplayObject {
public:
    // Dispatched on the view when a page load ends (successfully or not).
    static constexpr const char* EVENT_STOP_LOADING = "pokerWebView::StopLoading";
    // The bridge every page gets once it has loaded: the page's calls into the client go through "engine.call".
    static constexpr const char* COHERENT_JS =
        "if (typeof window.engine === 'undefined') { window.engine = { call: function () {} }; }";

    // Makes the browser of a view; the null engine (the default) makes none.
    using BrowserFactory = std::function<std::shared_ptr<IKtvWebBrowser>(CPokerWebView& view)>;
    static void SetBrowserFactory(BrowserFactory fnFactory);
    static bool HasBrowserEngine();

    ~CPokerWebView() override;

    bool IsViewCreated() const;
    // Asks the engine for a browser; true when the view has one afterwards.
    virtual bool CreateView();
    virtual void DestroyView();
    // The address shown; loaded at once when the browser exists.
    virtual void SetUrl(const TKtvString<char>& strUrl);
    TKtvString<char> GetUrl() const;
    IKtvWebBrowser* GetBrowser() const;

    // Browser notices, called by the engine on the view's message thread.
    virtual void OnBrowserClientLoadFinished(const TKtvString<char>& strUrl, bool bSuccess);
    // True denies the navigation.
    virtual bool OnBrowserClientDenyNavigationTo(const TKtvString<char>& strUrl);
    // The page's bridge is ready: the view binds its page calls.
    virtual void OnReadyForBindings();

protected:
    CPokerWebView() = default;

private:
    TKtvString<char> m_strUrl;
    std::shared_ptr<IKtvWebBrowser> m_spBrowser;
};

} // namespace ktvpokerlib
