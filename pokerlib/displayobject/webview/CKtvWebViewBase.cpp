// The web view base: definition keys, transparency, visibility and the page's close, link and deep-link requests.

#include "pokerlib/displayobject/webview/CKtvWebViewBase.h"

#include <algorithm>
#include <cctype>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/webview/WebViewUrl.h"
#include "pokerlib/services/deeplink/IKtvDeeplinkService.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
namespace rd = dbread;

// Fills the view's settings from a definition and passes a page's requests on as events or service
// calls. A deep-link request queues the id the service gave for it; the service's answer event is
// matched against that queue, and its link goes to the derived class through
// HandleDeeplinkResponse. m_mtxDeeplinkRequests guards the queue, and hiding the view empties it,
// so a later answer finds no match and is dropped.
bool IsIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

} // namespace

CKtvWebViewBase::CKtvWebViewBase()
{
    SetEnabled(true);
    SetTouchable(true);
    SetFocusable(true);
}

CKtvWebViewBase::~CKtvWebViewBase()
{
    // The listener's callback captures this, so it is removed before the object goes; the service
    // is held by raw pointer and has to be alive still.
    if (m_pDeeplinkService && m_spDeeplinkResponseListener)
        m_pDeeplinkService->RemoveEventListener(m_spDeeplinkResponseListener);
}

bool CKtvWebViewBase::IsScriptIdentifier(const Str& name)
{
    // The empty check comes first because name[0] and begin() + 1 need a character. The name
    // close2 passes, while 2close and app.close fail on the digit and the dot.
    if (name.empty() || !IsIdentifierStart(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) {
        return IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c));
    });
}

void CKtvWebViewBase::SetTransparent(bool transparent)
{
    // An unchanged flag stops here because the notification can cost a browser: CPokerWebView
    // answers it by destroying and creating its view. The flag is stored first so that the new
    // view is made with it.
    if (transparent == m_bTransparent)
        return;
    m_bTransparent = transparent;
    OnTransparencyUpdateNotify(transparent);
}

void CKtvWebViewBase::SetVisible(bool visible)
{
    const bool bWasVisible = GetVisible();
    CFrameLayout::SetVisible(visible);
    // Visibility is read back after the base call and not taken from the argument; just a change
    // from shown to hidden drops the requests.
    if (bWasVisible && !GetVisible()) {
        std::lock_guard lock(m_mtxDeeplinkRequests);
        m_dqPendingDeeplinkRequests.clear();
    }
}

void CKtvWebViewBase::SetPropertiesAsVariant(const CKtvVariant& definition)
{
    CFrameLayout::SetPropertiesAsVariant(definition);
    // A missing key or one of the wrong type leaves its field as it was, so a definition may name
    // only what it changes. The intercept and origin lists are appended to, not replaced, when
    // definitions are applied in turn.
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return;
    if (const CKtvVariant* pUrl = rd::Find(definition, "url"); pUrl && pUrl->GetType() == CKtvVariant::Type::STRING)
        SetUrl(pUrl->AsString());
    if (const CKtvVariant* pTransparent = rd::Find(definition, "transparent"); rd::IsScalar(pTransparent))
        SetTransparent(rd::Bool(pTransparent));
    if (const CKtvVariant* pMenu = rd::Find(definition, "allowSystemContextMenu"); rd::IsScalar(pMenu))
        m_bAllowSystemContextMenu = rd::Bool(pMenu);
    if (const CKtvVariant* pAtStart = rd::Find(definition, "injectionOnPageStart"); rd::IsScalar(pAtStart))
        m_bInjectionOnPageStart = rd::Bool(pAtStart);
    ReadFunctionName(definition, "jsFuncNameCloseWebView", m_strJsFuncNameCloseWebView, true);
    ReadFunctionName(definition, "jsFuncNameOpenLinkAsDeeplink", m_strJsFuncNameOpenLinkAsDeeplink, true);
    ReadFunctionName(definition, "jsFuncNameOpenGenericLink", m_strJsFuncNameOpenGenericLink, true);
    ReadFunctionName(definition, "jsFuncNameRequestDeeplink", m_strJsFuncNameRequestDeeplink, true);
    // The view calls this function in the page, not the reverse, so the name does not by itself
    // ask for the bridge.
    ReadFunctionName(definition, "jsCallbackFuncNameHandleDeeplinkResponse",
                     m_strJsCallbackFuncNameHandleDeeplinkResponse, false);
    ReadInterceptList(GetTag());
    if (const CKtvVariant* pIntercept = rd::Find(definition, "interceptRequests"); rd::IsScalar(pIntercept))
        m_bInterceptRequests = rd::Bool(pIntercept);
    ReadAllowedOrigins(definition);
}

void CKtvWebViewBase::ReadFunctionName(const CKtvVariant& definition, const char* pszKey, Str& name,
                                       bool bNeedsBridge)
{
    const CKtvVariant* pValue = rd::Find(definition, pszKey);
    if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
        return;
    const Str& strValue = pValue->AsString();
    // An empty string is accepted and clears the name, while an invalid one keeps the name set
    // before. m_bBridgeNeeded is only raised here, so clearing a name does not lower it.
    if (!strValue.empty() && !IsScriptIdentifier(strValue)) {
        KtvLogDebug("web view %s: \"%s\" is not a script name and is not bound", GetID(), pszKey);
        return;
    }
    name = strValue;
    if (bNeedsBridge && !name.empty())
        m_bBridgeNeeded = true;
}

void CKtvWebViewBase::ReadInterceptList(const CKtvVariant& tag)
{
    if (tag.GetType() != CKtvVariant::Type::MAP)
        return;
    const CKtvVariant* pList = rd::Find(tag, "urls_intercept_for_system_browser");
    if (!rd::IsVector(pList))
        return;
    for (const std::shared_ptr<CKtvVariant>& spEntry : pList->AsVector()) {
        const Str strEntry = !spEntry                                          ? Str()
                             : spEntry->GetType() == CKtvVariant::Type::STRING ? spEntry->AsString()
                                                                               : rd::String(spEntry.get());
        // An empty fragment would match every address.
        if (!strEntry.empty())
            m_vecUrlsInterceptForSystemBrowser.push_back(strEntry);
    }
}

void CKtvWebViewBase::ReadAllowedOrigins(const CKtvVariant& definition)
{
    const CKtvVariant* pList = rd::Find(definition, "allowedBridgeOrigins");
    if (!rd::IsVector(pList))
        return;
    for (const std::shared_ptr<CKtvVariant>& spEntry : pList->AsVector()) {
        // Entries are reduced to their origin as IsBridgeOriginAllowed reduces the page's, so
        // plain equality is enough there; one that yields no origin is left out.
        const Str strOrigin = spEntry && spEntry->GetType() == CKtvVariant::Type::STRING
                                  ? webview::OriginOf(spEntry->AsString())
                                  : Str();
        if (!strOrigin.empty())
            m_vecAllowedBridgeOrigins.push_back(strOrigin);
    }
}

void* CKtvWebViewBase::QueryInterface(libzarn::eDisplayObjectInterfaces id)
{
    // The cast comes before the conversion to void* because IWebView is the second base and its
    // part can lie at another address than this; the caller has to cast back to IWebView*.
    if (id == libzarn::DISPLAY_OBJECT_INTERFACE_WEB_VIEW)
        return static_cast<libzarn::IWebView*>(this);
    return CFrameLayout::QueryInterface(id);
}

bool CKtvWebViewBase::IsBridgeOriginAllowed(const Str& page, const Str& given) const
{
    const Str strOrigin = webview::OriginOf(page);
    // Without this test a page with no origin would equal a given URL that has none either, and
    // would be let through.
    if (strOrigin.empty())
        return false;
    if (strOrigin == webview::OriginOf(given))
        return true;
    return std::find(m_vecAllowedBridgeOrigins.begin(), m_vecAllowedBridgeOrigins.end(), strOrigin) !=
           m_vecAllowedBridgeOrigins.end();
}

size_t CKtvWebViewBase::PendingDeeplinkRequestsCount() const
{
    std::lock_guard lock(m_mtxDeeplinkRequests);
    return m_dqPendingDeeplinkRequests.size();
}

void CKtvWebViewBase::OnJSCloseWebView()
{
    if (!IsViewCreated())
        return;
    if (HasEventListener(EVENT_WEBVIEW_CLOSE_REQUESTED)) {
        libzarn::CEvent event(EVENT_WEBVIEW_CLOSE_REQUESTED, false, nullptr);
        DispatchEvent(&event);
        // A listener that stops the event keeps the view; otherwise, and with no listener at all,
        // the view is destroyed.
        if (event.IsPropagationStopped())
            return;
    }
    DestroyView();
}

void CKtvWebViewBase::OnJSOpenLinkAsDeeplink(std::string link)
{
    DispatchExternalLink(std::move(link), true);
}

void CKtvWebViewBase::OnJSOpenGenericLink(std::string link)
{
    DispatchExternalLink(std::move(link), false);
}

void CKtvWebViewBase::DispatchExternalLink(std::string link, bool bAsDeeplink)
{
    if (!HasEventListener(EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED))
        return;
    SExternalLinkRequest request{Str(link.c_str()), bAsDeeplink};
    DispatchEventWith(EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED, false, &request);
}

void CKtvWebViewBase::OnJSRequestDeeplink(std::string view)
{
    if (view.empty())
        return;
    if (!m_pDeeplinkService) {
        void* pService = nullptr;
        if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvDeeplinkService::IID, &pService) || !pService)
            return;
        m_pDeeplinkService = static_cast<IKtvDeeplinkService*>(pService);
    }
    // One listener serves the view's later requests too. Locking the weak pointer skips an answer
    // that comes after the view is gone, and holds the view until the handler returns.
    if (!m_spDeeplinkResponseListener) {
        std::weak_ptr<libzarn::IDisplayObject> wpSelf = GetSelfDisplayObjectPtr();
        m_spDeeplinkResponseListener = libzarn::CEventListener::Create(
            IKtvDeeplinkService::EVENT_DEEPLINK_SERVICE_RESPONSE_RECEIVED, [this, wpSelf](libzarn::IEvent* pEvent) {
                if (const std::shared_ptr<libzarn::IDisplayObject> spSelf = wpSelf.lock())
                    OnDeeplinkResponseHandler(pEvent);
            });
        m_pDeeplinkService->AddEventListener(m_spDeeplinkResponseListener);
    }
    const int64_t nId = m_pDeeplinkService->RequestDeeplinkData(Str(view.c_str()), CKtvVariant());
    if (nId <= 0)
        return;
    std::lock_guard lock(m_mtxDeeplinkRequests);
    m_dqPendingDeeplinkRequests.push_back(nId);
}

void CKtvWebViewBase::OnDeeplinkResponseHandler(libzarn::IEvent* event)
{
    const auto* pAnswer = event ? static_cast<const CKtvVariant*>(event->GetUserData()) : nullptr;
    if (!pAnswer || pAnswer->GetType() != CKtvVariant::Type::MAP)
        return;
    const CKtvVariant* pId = rd::Find(*pAnswer, "id");
    if (!rd::IsNumber(pId))
        return;
    const int64_t nId = rd::Int64(pId);
    {
        // Answers are matched wherever they are in the list, so one that never comes blocks no later one.
        std::lock_guard lock(m_mtxDeeplinkRequests);
        const auto it = std::find(m_dqPendingDeeplinkRequests.begin(), m_dqPendingDeeplinkRequests.end(), nId);
        // An unknown id ends here, which includes ids dropped by SetVisible. With 7, 8 and 9
        // waiting, an answer for 8 leaves 7 and 9.
        if (it == m_dqPendingDeeplinkRequests.end())
            return;
        m_dqPendingDeeplinkRequests.erase(it);
    }
    // The id is used up by now even if no callback is named or the answer has no link. The lock
    // taken above is released, so HandleDeeplinkResponse runs without it.
    if (m_strJsCallbackFuncNameHandleDeeplinkResponse.empty())
        return;
    const CKtvVariant* pDeeplink = rd::Find(*pAnswer, "deeplink");
    const CKtvVariant* pLink = pDeeplink ? rd::Find(*pDeeplink, "link") : nullptr;
    if (pLink && pLink->GetType() == CKtvVariant::Type::STRING)
        HandleDeeplinkResponse(pLink->AsString());
}

} // namespace ktvpokerlib
