#include "client/lobby/CWebLoginUI.h"

#include <curl/curl.h>

#include <cctype>
#include <string>
#include <string_view>

#include "client/log/CClientLog.h"
#include "client/manager/CTalvekPokerManager.h"
#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/displayobject/webview/WebViewUrl.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "webengine/IKetraCEFBrowserClient.h"
#include "webengine/bindings/CCallbackHandler.h"

namespace {

using Str = TKtvString<char>;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool IsTicketChar(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '_' || c == '~' || c == '-';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoded text, or nothing for a broken escape.
std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

const Str* TextValue(ktvpokerlib::IKtvCommonDBAppConfigTable* pConfig, const char* pszKey, CKtvVariant& holder)
{
    if (!pConfig || !pConfig->GetValue(pszKey, holder) || holder.GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return &holder.AsString();
}

} // namespace

std::shared_ptr<libzarn::IDisplayObject> CWebLoginUI::Create()
{
    return std::shared_ptr<CWebLoginUI>(new CWebLoginUI());
}

std::shared_ptr<libzarn::IDisplayObject> CWebLoginUI::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<libzarn::IDisplayObject> spView = Create();
    if (spView && definition.GetType() == CKtvVariant::Type::MAP)
        spView->SetPropertiesAsVariant(definition);
    return spView;
}

CWebLoginUI::CWebLoginUI()
{
    m_spAppConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant holder;
    const Str* pPage = TextValue(m_spAppConfig.get(), "loginpage", holder);
    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    if (pPage) {
        m_strLoginPage = LoginPageUrl(*pPage, pApp ? pApp->GetClientId(Str()) : Str());
        if (m_strLoginPage.empty())
            CClientLog::GetInstance().Write("The login page is not an https address and is not loaded");
    }
    // The page's bridge is what the login calls travel on; the login page's origin may always use them.
    m_bBridgeNeeded = true;
    if (!m_strLoginPage.empty()) {
        SetUrl(m_strLoginPage);
        m_vecAllowedBridgeOrigins.push_back(ktvpokerlib::webview::OriginOf(m_strLoginPage));
    }
    m_fnOpenUrl = [](const Str& strUrl) {
        if (ktvpokerlib::CKtvPokerLibApp* pPokerApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
            pPokerApp->openURL(strUrl.c_str());
    };
}

CWebLoginUI::~CWebLoginUI()
{
    DestroyView();
}

Str CWebLoginUI::LoginPageUrl(const Str& strConfigured, const Str& strClientId)
{
    if (OriginOf(strConfigured).empty())
        return Str();
    std::string url(strConfigured);
    if (!strClientId.empty()) {
        const size_t nQuery = url.find('?');
        if (nQuery == std::string::npos)
            url += '?';
        else if (nQuery + 1 != url.size() && url.back() != '&')
            url += '&';
        url += "clientId=";
        url += std::string(strClientId);
    }
    return Str(url.c_str());
}

Str CWebLoginUI::OriginOf(const Str& strUrl)
{
    const std::string_view url(strUrl.c_str(), strUrl.size());
    if (!StartsWithNoCase(url, "https://"))
        return Str();
    const size_t nHostStart = 8;
    size_t nHostEnd = url.find_first_of("/?#", nHostStart);
    if (nHostEnd == std::string_view::npos)
        nHostEnd = url.size();
    const std::string_view host = url.substr(nHostStart, nHostEnd - nHostStart);
    if (host.empty() || host.front() == ':' || host.find('@') != std::string_view::npos)
        return Str();
    for (char c : host) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            return Str();
    }
    return Str(std::string(url.substr(0, nHostEnd)).c_str());
}

std::optional<Str> CWebLoginUI::TicketOfRegistrationUrl(const Str& strUrl)
{
    const std::string_view url(strUrl.c_str(), strUrl.size());
    const std::string_view prefix(REGISTRATION_PREFIX);
    const std::string_view scheme = prefix.substr(0, prefix.find(':') + 1);
    if (!StartsWithNoCase(url, scheme) || url.substr(scheme.size(), prefix.size() - scheme.size()) !=
                                              prefix.substr(scheme.size()))
        return std::nullopt;
    std::string_view raw = url.substr(prefix.size());
    raw = raw.substr(0, raw.find_first_of("&#"));
    const std::optional<std::string> ticket = PercentDecoded(raw);
    if (!ticket || ticket->empty() || ticket->size() > MAX_TICKET_LENGTH)
        return std::nullopt;
    for (char c : *ticket) {
        if (!IsTicketChar(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return Str(ticket->c_str());
}

std::optional<Str> CWebLoginUI::AppInvokeUrl(const Str& strLastLoaded, const Str& strLoginPage, const Str& strInvocation)
{
    const std::string_view text(strInvocation.c_str(), strInvocation.size());
    if (!StartsWithNoCase(text, "ketrapoker:"))
        return std::nullopt;
    const size_t nQuestion = text.find('?');
    if (nQuestion == std::string_view::npos || text.find('?', nQuestion + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view query = text.substr(nQuestion + 1);
    if (query.size() > MAX_INVOKE_QUERY_LENGTH)
        return std::nullopt;
    for (char c : query) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f || c == '#')
            return std::nullopt;
    }
    const Str strOrigin = OriginOf(strLastLoaded);
    if (strOrigin.empty() || strOrigin != OriginOf(strLoginPage))
        return std::nullopt;
    std::string url(strLastLoaded);
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += query;
    return Str(url.c_str());
}

Str CWebLoginUI::GetLastLoadedPageURL() const
{
    return m_strLastLoadedUrl;
}

Str CWebLoginUI::GetLoginPageURL() const
{
    return m_strLoginPage;
}

Str CWebLoginUI::GetLastPostedTicket() const
{
    return m_strLastTicket;
}

void CWebLoginUI::SetRefusedTicket(const Str& strTicket)
{
    m_strRefusedTicket = strTicket;
}

void CWebLoginUI::SetSystemUrlOpener(UrlOpener fnOpen)
{
    m_fnOpenUrl = std::move(fnOpen);
}

void CWebLoginUI::CallAsLogoutURL(const Str& strWelcomeUrl)
{
    m_strLastTicket = Str();
    CKtvVariant holder;
    Str strLogout;
    if (const Str* pConfigured = TextValue(m_spAppConfig.get(), "desktoplogoutpage", holder)) {
        strLogout = OriginOf(*pConfigured).empty() ? Str() : *pConfigured;
    } else {
        const Str strOrigin = OriginOf(strWelcomeUrl);
        if (strOrigin.empty()) {
            CClientLog::GetInstance().Write("The welcome page has no https host: no logout page is loaded");
            return;
        }
        char* pszEscaped = curl_easy_escape(nullptr, strWelcomeUrl.c_str(), static_cast<int>(strWelcomeUrl.size()));
        if (!pszEscaped) {
            CClientLog::GetInstance().Write("Can not escape welcome URL to create logout URL");
            return;
        }
        strLogout = Str((std::string(strOrigin) + "/logout?redirectUrl=" + pszEscaped).c_str());
        curl_free(pszEscaped);
        SetActive(true);
    }
    if (!strLogout.empty())
        LoadPage(strLogout);
}

void CWebLoginUI::LoadPage(const Str& strUrl)
{
    if (!IsViewCreated()) {
        SetUrl(strUrl);
        return;
    }
    PushBrowserCommand([strUrl](CPokerWebView&, KetraGaming::CEFBrowser::IKetraCEFBrowserClient& client) {
        client.Load(strUrl.c_str());
    });
}

void CWebLoginUI::OnBrowserClientLoadFinished(const std::string& strFrameId, const wchar_t* pszUrl, bool bMainFrame,
                                              int nHttpStatus)
{
    if (bMainFrame && pszUrl)
        m_strLastLoadedUrl = KtvWideString2String(std::wstring(pszUrl));
    CPokerWebView::OnBrowserClientLoadFinished(strFrameId, pszUrl, bMainFrame, nHttpStatus);
}

bool CWebLoginUI::OnBrowserClientDenyNavigationTo(const wchar_t* pszUrl)
{
    const Str strUrl = pszUrl ? KtvWideString2String(std::wstring(pszUrl)) : Str();
    const std::string_view url(strUrl.c_str(), strUrl.size());
    if (!StartsWithNoCase(url, "ketrapoker:"))
        return CPokerWebView::OnBrowserClientDenyNavigationTo(pszUrl);
    // Any address of the client's own scheme stays in the client; only a well-formed registration one logs in.
    if (std::optional<Str> ticket = TicketOfRegistrationUrl(strUrl); ticket && *ticket != m_strRefusedTicket) {
        m_strLastTicket = *ticket;
        PostTicket(*ticket);
    }
    return true;
}

void CWebLoginUI::BindJSCallbacks(bool isMainFrame)
{
    using KetraGaming::CEFBrowser::CCallbackHandler;
    using Handler = CCallbackHandler<void (CWebLoginUI::*)(std::string)>;
    KetraGaming::CEFBrowser::IKetraCEFBrowserClient* pClient = isMainFrame ? GetBrowserClient() : nullptr;
    if (pClient) {
        BindPageCall("Login_Trigger", new Handler(this, &CWebLoginUI::OnLogin_Trigger));
        pClient->ExecuteJavaScript("window.openUrlInSystemBrowser = engine.call.bind(null, 'openUrlInSystemBrowser');");
        BindPageCall("openUrlInSystemBrowser", new Handler(this, &CWebLoginUI::OnOpenURLInSystemBrowser));
        pClient->ExecuteJavaScript(
            "var ketraPokerLoginWithTicket = engine.call.bind(null, 'ketraPokerLoginWithTicket');");
        BindPageCall("ketraPokerLoginWithTicket", new Handler(this, &CWebLoginUI::OnJS_ketraPokerLoginWithTicket));
        pClient->ExecuteJavaScript("var ticketElement = document.getElementById('clientTicket'); if (ticketElement && "
                                   "ticketElement.textContent) { engine.call('Login_Trigger', "
                                   "ticketElement.textContent); }");
    }
    SetFocusable(true);
    SetTouchable(true);
    SetFocusedState(true);
}

void CWebLoginUI::OnLogin_Trigger(std::string strText)
{
    const Str strTicket(strText.c_str());
    if (strTicket.empty() || strTicket == m_strLastTicket || strTicket == m_strRefusedTicket)
        return;
    m_strLastTicket = strTicket;
    PostTicket(strTicket);
    Str strCookie;
    if (KetraGaming::CEFBrowser::IKetraCEFBrowserClient* pClient = GetBrowserClient();
        pClient && pClient->FindCookie("CASTGC", strCookie)) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_WEB_LOGIN_COOKIE, CKtvVariant(strCookie));
    }
}

void CWebLoginUI::OnJS_ketraPokerLoginWithTicket(std::string strTicket)
{
    OnLogin_Trigger(std::move(strTicket));
}

void CWebLoginUI::OnOpenURLInSystemBrowser(std::string strText)
{
    const Str strUrl(strText.c_str());
    if (strUrl.empty())
        return;
    if (!CTalvekPokerManager::IsOpenableUrl(strUrl)) {
        CClientLog::GetInstance().Write("The login page asked to open an address that is not https: refused");
        return;
    }
    if (m_fnOpenUrl)
        m_fnOpenUrl(strUrl);
}

void CWebLoginUI::PostTicket(const Str& strTicket)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant(strTicket));
    SetActive(false);
}

void CWebLoginUI::SetActive(bool bActive)
{
    SetVisible(bActive);
    SetEnabled(bActive);
}
