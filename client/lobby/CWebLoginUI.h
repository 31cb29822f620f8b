#pragma once
// The operator's login page on the lobby's login stage: binds the page's login calls, turns a ticket from the page,
// its "clientTicket" element or a registration navigation into one login ticket message, and loads the logout page.

#include <functional>
#include <memory>
#include <optional>

#include <string>

#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvCommonDBAppConfigTable;
} // namespace ktvpokerlib

class CWebLoginUI : public ktvpokerlib::CPokerWebView {
public:
    // The display-object type the lobby's definition names for the view.
    static constexpr const char* DISPLAY_TYPE = "webloginui";
    static constexpr const char* REGISTRATION_PREFIX = "ketrapoker://registration?tgt=";
    static constexpr size_t MAX_TICKET_LENGTH = 512;
    static constexpr size_t MAX_INVOKE_QUERY_LENGTH = 2048;
    static constexpr int ZRM_KTVPOKERLIB_LOGIN_TICKET = 109000;
    static constexpr int ZRM_KTVPOKERLIB_WEB_LOGIN_COOKIE = 109006;

    using UrlOpener = std::function<void(const TKtvString<char>& strUrl)>;

    static std::shared_ptr<libzarn::IDisplayObject> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // The login page of a configured address: https only; "clientId=" added for this application's client.
    static TKtvString<char> LoginPageUrl(const TKtvString<char>& strConfigured, const TKtvString<char>& strClientId);
    // "scheme://host[:port]" of an https address, else empty.
    static TKtvString<char> OriginOf(const TKtvString<char>& strUrl);
    // The ticket a registration navigation carries: the address starts with the prefix (scheme in any case), the
    // ticket runs to the first "&" or "#", is percent-decoded and is 1 to 512 of [A-Za-z0-9._~-].
    static std::optional<TKtvString<char>> TicketOfRegistrationUrl(const TKtvString<char>& strUrl);
    // The address an "app_invoke" text makes of the last loaded page: only for "ketrapoker:...?query" with a short
    // printable query, onto an https page of the login page's origin.
    static std::optional<TKtvString<char>> AppInvokeUrl(const TKtvString<char>& strLastLoaded,
                                                        const TKtvString<char>& strLoginPage,
                                                        const TKtvString<char>& strInvocation);

    ~CWebLoginUI() override;

    TKtvString<char> GetLastLoadedPageURL() const;
    TKtvString<char> GetLoginPageURL() const;
    // Loads the logout page for the page shown before the login.
    void CallAsLogoutURL(const TKtvString<char>& strWelcomeUrl);
    // A ticket the server refused: never posted again.
    void SetRefusedTicket(const TKtvString<char>& strTicket);
    TKtvString<char> GetLastPostedTicket() const;
    // Where system-browser addresses go (the application's opener by default).
    void SetSystemUrlOpener(UrlOpener fnOpen);

    void OnBrowserClientLoadFinished(const std::string& strFrameId, const wchar_t* pszUrl, bool bMainFrame,
                                     int nHttpStatus) override;
    bool OnBrowserClientDenyNavigationTo(const wchar_t* pszUrl) override;
    // The page's login calls, bound once the page's bridge is ready.
    void BindJSCallbacks(bool isMainFrame) override;

    void OnLogin_Trigger(std::string strTicket);
    void OnOpenURLInSystemBrowser(std::string strUrl);
    void OnJS_ketraPokerLoginWithTicket(std::string strTicket);

protected:
    CWebLoginUI();

private:
    void PostTicket(const TKtvString<char>& strTicket);
    void LoadPage(const TKtvString<char>& strUrl);
    void SetActive(bool bActive);

    TKtvString<char> m_strLoginPage;
    TKtvString<char> m_strLastTicket;
    TKtvString<char> m_strRefusedTicket;
    TKtvString<char> m_strLastLoadedUrl;
    std::shared_ptr<ktvpokerlib::IKtvCommonDBAppConfigTable> m_spAppConfig;
    UrlOpener m_fnOpenUrl;
};
