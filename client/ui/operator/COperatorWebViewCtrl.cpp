// The operator page's web view: its definition keys, page functions, framework messages from and to the page and
// the browser commands (stored page data is in COperatorWebViewCtrlStoredData.cpp).

#include "client/ui/operator/COperatorWebViewCtrl.h"

#include <cctype>
#include <set>
#include <sstream>
#include <vector>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/displayobject/webview/WebViewUrl.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"
#include "webengine/IKetraCEFBrowserClient.h"
#include "webengine/bindings/CCallbackHandler.h"
#include "webengine/bindings/CKetraCEFResponseBuilder.h"

using Str = TKtvString<char>;
using KetraGaming::CEFBrowser::IKetraCEFBrowserClient;

const Str COperatorWebViewCtrl::ms_strMessagingSystemJSCode =
    "let iRequestRetCode = -1; if (typeof window.ketraPokerPostMessage === 'function'){ \t"
    "iRequestRetCode = window.ketraPokerPostMessage(%d, '%s'); } "
    "window.ketraPokerPostMessageRequestReturnCodeHandler(%d, iRequestRetCode);";

namespace {

constexpr int FLAG_OWN_WINDOW = 1;
constexpr int FLAG_BROADCAST = 2;

// The leading decimal digits of the text as a message id (0 without any; ids beyond int32 are none).
int32_t LeadingId(const Str& text)
{
    int64_t nValue = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        nValue = nValue * 10 + (c - '0');
        if (nValue > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(nValue);
}

// The text escaped for the inside of a single-quoted script string: the bridge's escaper, which leaves single
// quotes alone, then those quotes as \u0027.
std::string SingleQuotedInside(const Str& text)
{
    std::ostringstream os;
    KetraGaming::CEFBrowser::CKetraCEFResponseBuilder::ConvertStringBufferToJSONNoQuotes(os, text.c_str(),
                                                                                         text.size());
    std::string strOut;
    for (const char c : os.str()) {
        if (c == '\'')
            strOut += "\\u0027";
        else
            strOut += c;
    }
    return strOut;
}

// The operator host named by the configuration key, as an https origin (empty when absent).
Str OperatorHostOrigin(ktvpokerlib::IKtvCommonDBAppConfigTable* pConfig, const char* pszKey)
{
    CKtvVariant value;
    if (!pConfig || !pConfig->GetValue(pszKey, value) || value.GetType() != CKtvVariant::Type::STRING ||
        value.AsString().empty())
        return Str();
    return ktvpokerlib::webview::OriginOf(Str("https://") + value.AsString() + "/");
}

} // namespace

std::shared_ptr<libzarn::IDisplayObject> COperatorWebViewCtrl::Create()
{
    return std::shared_ptr<COperatorWebViewCtrl>(new (std::nothrow) COperatorWebViewCtrl());
}

std::shared_ptr<libzarn::IDisplayObject> COperatorWebViewCtrl::CreateWithInit(const CKtvVariant& properties)
{
    std::shared_ptr<libzarn::IDisplayObject> spCtrl = Create();
    if (spCtrl && properties.GetType() == CKtvVariant::Type::MAP)
        spCtrl->SetPropertiesAsVariant(properties);
    return spCtrl;
}

COperatorWebViewCtrl::COperatorWebViewCtrl()
{
    SetAcceptKeyboard(true);
    if (std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pLocalSettings = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable>(*spDatabase);
    m_fnNow = [] { return std::chrono::steady_clock::now(); };
    // The page functions travel on the page-side bridge.
    m_bBridgeNeeded = true;
    AllowOperatorHosts();
}

COperatorWebViewCtrl::~COperatorWebViewCtrl() = default;

void COperatorWebViewCtrl::AllowOperatorHosts()
{
    const std::shared_ptr<ktvpokerlib::IKtvCommonDBAppConfigTable> spConfig =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    for (const char* pszKey : {"operatorPublicWebHost", "operatorAuthWebHost"}) {
        const Str strOrigin = OperatorHostOrigin(spConfig.get(), pszKey);
        if (!strOrigin.empty())
            m_vecAllowedBridgeOrigins.push_back(strOrigin);
    }
}

void COperatorWebViewCtrl::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CPokerWebView::SetPropertiesAsVariant(definition);
    ReadAllowedMessages(definition);
}

void COperatorWebViewCtrl::ReadAllowedMessages(const CKtvVariant& definition)
{
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    const auto& map = definition.AsMap();
    const auto it = map.find("allowedJSMessagesToHandle");
    if (it == map.end() || !it->second || it->second->GetType() != CKtvVariant::Type::MAP)
        return;
    m_mapAllowedMessages.clear();
    for (const auto& [strKey, spValue] : it->second->AsMap())
        m_mapAllowedMessages[LeadingId(strKey)] = spValue ? spValue->AsInt() : 0;
}

void COperatorWebViewCtrl::BindJSCallbacks(bool isMainFrame)
{
    IKetraCEFBrowserClient* pClient = isMainFrame ? GetBrowserClient() : nullptr;
    if (!pClient)
        return;
    using KetraGaming::CEFBrowser::CCallbackHandler;
    using Self = COperatorWebViewCtrl;
    struct SFunction {
        const char* pszName;
        bool bLoginOnly;
        KetraGaming::CEFBrowser::ICallbackHandler* pHandler;
    };
    const bool bLogin = m_eViewType == VIEW_TYPE_LOGIN_PAGE;
    std::vector<SFunction> functions;
    if (bLogin) {
        functions.push_back({"ketraPokerLoginWithTicket", true,
                             new CCallbackHandler<void (Self::*)(std::string)>(
                                 this, &Self::OnJSCallbackKetraPokerLoginWithTicket)});
        functions.push_back({"ketraPokerGetStoredData", true,
                             new CCallbackHandler<std::string (Self::*)(std::string)>(
                                 this, &Self::OnJSCallbackKetraPokerGetStoredData)});
        functions.push_back({"ketraPokerSetStoredData", true,
                             new CCallbackHandler<void (Self::*)(std::string, std::string)>(
                                 this, &Self::OnJSCallbackKetraPokerSetStoredData)});
    }
    functions.push_back({"ketraJSCallUpdateBalanceNotify", false,
                         new CCallbackHandler<void (Self::*)()>(this, &Self::OnJSCallbackUpdateBalanceNotify)});
    functions.push_back({"ketraPokerHandleJSMessage", false,
                         new CCallbackHandler<void (Self::*)(int, std::string)>(
                             this, &Self::OnJSCallbackKetraPokerHandleJSMessage)});
    functions.push_back({"ketraPokerPostMessageRequestReturnCodeHandler", false,
                         new CCallbackHandler<void (Self::*)(int, int)>(
                             this, &Self::OnJSCallbackKetraPokerPostMessageRequestReturnCodeHandler)});
    for (const SFunction& function : functions) {
        const std::string strName = function.pszName;
        pClient->ExecuteJavaScript(
            ("window." + strName + " = engine.call.bind(null, '" + strName + "');").c_str());
        BindPageCall(function.pszName, function.pHandler);
    }
}

void COperatorWebViewCtrl::PostToOwnWindow(int nId, const CKtvVariant& payload)
{
    PostFrameworkMessage(nId, payload);
}

void COperatorWebViewCtrl::OnJSCallbackKetraPokerLoginWithTicket(std::string strTicket)
{
    if (strTicket.empty())
        return;
    if (!m_strPendingBiometricData.empty()) {
        CKtvVariant::VariantMap map;
        map["json"] = std::make_shared<CKtvVariant>(m_strPendingBiometricData);
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_STORE_LOGIN_CREDENTIALS, CKtvVariant(map));
    }
    m_strPendingBiometricData.clear();
    PostToOwnWindow(ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant(Str(strTicket)));
}

void COperatorWebViewCtrl::OnJSCallbackKetraPokerStoreDataForBiometric(std::string strJson)
{
    m_strPendingBiometricData.clear();
    if (strJson.empty())
        return;
    if (!KtvJsonParse(Str(strJson)).GetParameters().empty())
        m_strPendingBiometricData = strJson;
}

void COperatorWebViewCtrl::OnJSCallbackActivateBioAuthentication(bool bActivate)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_ACTIVATE_BIOMETRIC_AUTH, CKtvVariant(bActivate));
}

void COperatorWebViewCtrl::OnJSCallbackKetraPokerHandleJSMessage(int nId, std::string strJson)
{
    const auto it = m_mapAllowedMessages.find(nId);
    if (it == m_mapAllowedMessages.end())
        return;
    CKtvVariant payload;
    if (!strJson.empty()) {
        try {
            // Parsed straight into the payload; a document that is not an object gives none.
            ktvdefparser::CKtvDefinitionParser2 parser(strJson.data(), static_cast<int>(strJson.size()), {}, {});
            if (parser.ParseJson(payload) && payload.GetType() != CKtvVariant::Type::MAP)
                payload = CKtvVariant();
        } catch (...) {
            payload = CKtvVariant();
        }
    }
    if (it->second & FLAG_OWN_WINDOW)
        PostToOwnWindow(nId, payload);
    if (it->second & FLAG_BROADCAST)
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->BroadcastFrameworkMessage(nId, payload);
}

Str COperatorWebViewCtrl::MakePostMessageScript(int nId, const CKtvVariant& data)
{
    if (nId <= 0)
        return Str();
    Str strJson;
    if (data.GetSize() > 0 && data.GetType() == CKtvVariant::Type::MAP)
        strJson = KtvJsonStringify(CKtvObject(&data.AsMap()), false);
    // The template's placeholders are found in the template alone, never in the inserted text.
    const std::string strTemplate = ms_strMessagingSystemJSCode.c_str();
    const std::string strId = std::to_string(nId);
    const size_t nFirst = strTemplate.find("%d");
    const size_t nText = strTemplate.find("%s", nFirst);
    const size_t nSecond = strTemplate.find("%d", nText);
    std::string strScript = strTemplate.substr(0, nFirst) + strId;
    strScript += strTemplate.substr(nFirst + 2, nText - nFirst - 2) + SingleQuotedInside(strJson);
    strScript += strTemplate.substr(nText + 2, nSecond - nText - 2) + strId + strTemplate.substr(nSecond + 2);
    return Str(strScript);
}

void COperatorWebViewCtrl::PostMessageToJS(int nId, const CKtvVariant& data)
{
    const Str strScript = MakePostMessageScript(nId, data);
    if (!strScript.empty())
        ExecuteJavaScript(strScript);
}

void COperatorWebViewCtrl::OnJSCallbackKetraPokerPostMessageRequestReturnCodeHandler(int nId, int nCode)
{
    if (nId == ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RETURN_CODE)
        PostToOwnWindow(ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RESULT, CKtvVariant(nCode));
}

void COperatorWebViewCtrl::RequestBalanceRefresh()
{
    const auto tpNow = m_fnNow();
    if (m_bBalanceRefreshed && tpNow - m_tpLastBalanceRefresh < BALANCE_REFRESH_INTERVAL)
        return;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss)
        return;
    m_bBalanceRefreshed = true;
    m_tpLastBalanceRefresh = tpNow;
    pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_BALANCE_REFRESH_REQUEST, CKtvVariant());
}

void COperatorWebViewCtrl::OnJSCallbackUpdateBalanceNotify()
{
    RequestBalanceRefresh();
}

void COperatorWebViewCtrl::OnJSCloseWebView()
{
    if (m_eViewType != VIEW_TYPE_LOGIN_PAGE)
        RequestBalanceRefresh();
    CPokerWebView::OnJSCloseWebView();
}

void COperatorWebViewCtrl::OnBrowserClientLoadFinished(const std::string& strFrameId, const wchar_t* pszUrl,
                                                       bool bMainFrame, int nHttpStatus)
{
    CPokerWebView::OnBrowserClientLoadFinished(strFrameId, pszUrl, bMainFrame, nHttpStatus);
    if (bMainFrame)
        m_strLastLoadedPageUrl = pszUrl ? KtvWideString2String(std::wstring(pszUrl)) : Str();
}

void COperatorWebViewCtrl::ExecuteJavaScript(const Str& strScript)
{
    if (strScript.empty() || !GetBrowserClient())
        return;
    PushBrowserCommand([strScript](CPokerWebView&, IKetraCEFBrowserClient& client) {
        client.ExecuteJavaScript(strScript.c_str());
    });
}

bool COperatorWebViewCtrl::SetCookie(const Str& strUrl, const Str& strCookie)
{
    if (!GetBrowserClient()) {
        m_dqPendingCookies.emplace_back(strUrl, strCookie);
        return true;
    }
    PushBrowserCommand([strUrl, strCookie](CPokerWebView&, IKetraCEFBrowserClient& client) {
        client.SetCookie(strUrl, strCookie);
    });
    return true;
}

bool COperatorWebViewCtrl::DeleteCookie(const Str& strUrl, const Str& strName)
{
    if (!GetBrowserClient())
        return false;
    PushBrowserCommand([strUrl, strName](CPokerWebView&, IKetraCEFBrowserClient& client) {
        client.DeleteCookie(strUrl, strName);
    });
    return true;
}

void COperatorWebViewCtrl::ActivateAutoLoginFromBiometric(std::string strData, std::string /*strExtra*/)
{
    if (!GetBrowserClient())
        return;
    PushBrowserCommand([strData](CPokerWebView&, IKetraCEFBrowserClient& client) {
        client.TriggerEvent(AUTO_LOGIN_EVENT, strData.c_str());
    });
}

void COperatorWebViewCtrl::SetCookieThenDestroyView(const Str& strUrl, const Str& strCookie)
{
    if (!GetBrowserClient()) {
        DestroyView();
        return;
    }
    // The command holds the control: its owner lets it go now (a closed window, a logout), and the sign-out cookie
    // must still reach the browser before the browser goes.
    PushBrowserCommand([spKeep = GetSelfDisplayObjectPtr(), strUrl, strCookie](CPokerWebView& view,
                                                                                IKetraCEFBrowserClient& client) {
        client.SetCookie(strUrl, strCookie);
        view.DestroyView();
    });
}
