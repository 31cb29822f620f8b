// The operator page's frame towards the page: the session cookie, the privacy-consent script and the layout
// properties per orientation.

#include <sstream>
#include <string>

#include "client/ui/operator/COperatorWebUIView.h"
#include "client/ui/operator/IPrivacyConsentService.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "webengine/bindings/CKetraCEFResponseBuilder.h"

using Str = TKtvString<char>;

namespace {

std::string Escaped(const std::string& strText)
{
    std::ostringstream os;
    KetraGaming::CEFBrowser::CKetraCEFResponseBuilder::ConvertStringBufferToJSONNoQuotes(os, strText.data(),
                                                                                         strText.size());
    return os.str();
}

Str ConfiguredHost(const char* pszKey)
{
    const std::shared_ptr<ktvpokerlib::IKtvCommonDBAppConfigTable> spConfig =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant value;
    if (!spConfig || !spConfig->GetValue(pszKey, value) || value.GetType() != CKtvVariant::Type::STRING)
        return Str();
    return value.AsString();
}

} // namespace

Str COperatorWebUIView::SessionCookieUrl(const Str& strUrl, const Str& strPublicHost, const Str& strAuthHost)
{
    std::string strOut = strUrl.c_str();
    strOut = strOut.substr(0, strOut.find('?'));
    const std::string strFrom = strPublicHost.c_str();
    const std::string strTo = strAuthHost.c_str();
    if (strFrom.empty() || strTo.empty())
        return Str(strOut);
    for (size_t nAt = strOut.find(strFrom); nAt != std::string::npos; nAt = strOut.find(strFrom, nAt + strTo.size()))
        strOut.replace(nAt, strFrom.size(), strTo);
    return Str(strOut);
}

Str COperatorWebUIView::CurrentSessionCookieUrl() const
{
    return SessionCookieUrl(m_strUrl, ConfiguredHost("operatorPublicWebHost"), ConfiguredHost("operatorAuthWebHost"));
}

void COperatorWebUIView::ClearSessionData()
{
    if (m_pCtrl)
        m_pCtrl->SetCookie(CurrentSessionCookieUrl(), SIGN_OUT_COOKIE);
}

Str COperatorWebUIView::PrivacyConsentScript(const IPrivacyConsentService& service)
{
    std::string strScript;
    std::string strAccepted;
    for (const auto& [strName, bAccepted] : service.GetConsentCategories()) {
        if (!bAccepted)
            continue;
        if (!strAccepted.empty())
            strAccepted += ",";
        strAccepted += "\"" + Escaped(strName.c_str()) + "\"";
    }
    // The array is JSON text inside a script string: each name escaped for JSON, the whole for the script.
    if (!strAccepted.empty())
        strScript += "window.localStorage.setItem(\"optinCategories\", \"" + Escaped("[" + strAccepted + "]") +
                     "\");\n";
    Str strId;
    if (service.GetTrackingId(strId))
        strScript += "window.localStorage.setItem(\"af_id\", \"" + Escaped(strId.c_str()) + "\");\n";
    return Str(strScript);
}

void COperatorWebUIView::OnWebViewStartLoadingEventHandler(libzarn::IEvent* /*pEvent*/)
{
    if (!m_pCtrl || !m_pPrivacyConsent)
        return;
    const Str strScript = PrivacyConsentScript(*m_pPrivacyConsent);
    if (!strScript.empty())
        m_pCtrl->ExecuteJavaScript(strScript);
}

void COperatorWebUIView::ApplyObjectProperties(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!m_pConfiguration || m_pConfiguration->GetType() != CKtvVariant::Type::MAP || !m_pStage)
        return;
    const auto& config = m_pConfiguration->AsMap();
    const auto itLayouts = config.find("layouts");
    if (itLayouts == config.end() || !itLayouts->second || itLayouts->second->GetType() != CKtvVariant::Type::MAP)
        return;
    const auto& layouts = itLayouts->second->AsMap();
    const auto itType = layouts.find(m_eViewType == COperatorWebViewCtrl::VIEW_TYPE_LOGIN_PAGE ? "login" : "default");
    if (itType == layouts.end() || !itType->second || itType->second->GetType() != CKtvVariant::Type::VECTOR)
        return;
    const auto& perOrientation = itType->second->AsVector();
    const size_t nIndex = static_cast<int>(eOrientation) == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? 1 : 0;
    if (nIndex >= perOrientation.size() || !perOrientation[nIndex] ||
        perOrientation[nIndex]->GetType() != CKtvVariant::Type::MAP)
        return;
    for (const auto& [strId, spProperties] : perOrientation[nIndex]->AsMap()) {
        libzarn::IDisplayObject* pObject = m_pStage->GetDisplayObject(std::string(strId.c_str()));
        if (!pObject || !spProperties)
            continue;
        pObject->SetPropertiesAsVariant(*spProperties);
        pObject->RequestLayout();
    }
}
