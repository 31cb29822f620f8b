// The intervention page's view: made from the web view definition its container's tag names, shown with its
// listeners under the stage lock, hidden on a blank page, and the "event:" addresses the page may use.

#include "client/ui/jurisdiction/CRGInterventionWebView.h"

#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/events/CEventListener.h"
#include "framework/platform/osx/CApp.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "shared/variant/CKtvObject.h"

using Str = TKtvString<char>;
using ktvpokerlib::CKtvWebViewBase;

namespace {

std::vector<std::string> Split(const std::string& strText, char cAt)
{
    std::vector<std::string> vec;
    size_t nStart = 0;
    for (size_t nAt = strText.find(cAt); nAt != std::string::npos; nAt = strText.find(cAt, nStart)) {
        vec.push_back(strText.substr(nStart, nAt - nStart));
        nStart = nAt + 1;
    }
    vec.push_back(strText.substr(nStart));
    return vec;
}

} // namespace

// The default opener captures nothing of this object and reports false without an application
// instance.
CRGInterventionWebView::CRGInterventionWebView()
{
    m_fnOpenUrl = [](const Str& strUrl) {
        libzarn::CApp* pApp = libzarn::CApp::TryGetInstance();
        return pApp && pApp->openURL(strUrl.c_str());
    };
}

// The listeners' lambdas capture this object, so they are released before the view is hidden and
// destroyed.
CRGInterventionWebView::~CRGInterventionWebView()
{
    m_spWebViewCloseListener.reset();
    m_spExternalLinkListener.reset();
    m_spNewWindowListener.reset();
    if (m_pWebView) {
        m_pWebView->SetVisible(false);
        m_pWebView->DestroyView();
    }
}

// Only checks and stores; the web view itself is made by the first show. Each failure returns
// before m_pStage is set, and Show refuses while that is null, so a view whose first Create failed
// cannot be shown.
bool CRGInterventionWebView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                    CKtvObject* pDefinitions)
{
    if (!container)
        return false;
    m_spContainer = container;
    libzarn::IStage* pStage = container->GetStage();
    if (!pStage || !pDefinitions || pDefinitions->GetParameters().empty())
        return false;
    const CKtvVariant& tag = container->GetTag();
    if (tag.GetType() != CKtvVariant::Type::MAP)
        return false;
    // The tag names the definition: with "webCtrlDefId" set to "x", the entry "x" of pDefinitions
    // is taken. A missing, empty or non-string id ends the creation.
    const auto itId = tag.AsMap().find("webCtrlDefId");
    if (itId == tag.AsMap().end() || !itId->second || itId->second->GetType() != CKtvVariant::Type::STRING ||
        itId->second->AsString().empty())
        return false;
    const auto itDef = pDefinitions->GetParameters().find(itId->second->AsString());
    if (itDef == pDefinitions->GetParameters().end() || !itDef->second)
        return false;
    m_webCtrlDef = *itDef->second;
    m_pStage = pStage;
    return true;
}

// The lock is taken and released by hand, so the work sits in two helpers whose early returns
// still lead back to the Unlock here.
bool CRGInterventionWebView::Show(bool bShow)
{
    if (!m_pStage)
        return false;
    m_pStage->Lock();
    bool bDone = true;
    if (bShow)
        bDone = ShowLocked();
    else
        HideLocked();
    m_pStage->Unlock();
    return bDone;
}

// Runs with the stage locked. HideLocked empties the address, so a show after a hide needs a new
// SetUrl first; without one this returns false and changes nothing.
bool CRGInterventionWebView::ShowLocked()
{
    if (m_strUrl.empty())
        return false;
    if (!m_pWebView) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spMade =
            pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(m_webCtrlDef) : nullptr;
        if (!spMade)
            return false;
        // m_pWebView is set only once the object proves to be a CPokerWebView and sits in the
        // container, so a failed attempt is made afresh by the next show.
        auto spWebView = std::dynamic_pointer_cast<ktvpokerlib::CPokerWebView>(spMade);
        if (!spWebView)
            return false;
        m_spContainer->AddChild(spMade, true);
        m_spWebView = spMade;
        m_pWebView = spWebView.get();
    }
    m_spNewWindowListener = libzarn::CEventListener::Create(
        CKtvWebViewBase::EVENT_WEBVIEW_WANTS_TO_OPEN_POPUP,
        [this](libzarn::IEvent* pEvent) { OnWebViewWantsToOpenNewWindow(pEvent); });
    m_pWebView->AddEventListener(m_spNewWindowListener);
    m_spWebViewCloseListener = libzarn::CEventListener::Create(
        CKtvWebViewBase::EVENT_WEBVIEW_CLOSE_REQUESTED,
        [this](libzarn::IEvent* pEvent) { OnWebViewWantsToBeClosed(pEvent); });
    m_pWebView->AddEventListener(m_spWebViewCloseListener);
    m_spExternalLinkListener = libzarn::CEventListener::Create(
        CKtvWebViewBase::EVENT_WEBVIEW_OPEN_EXTERNAL_LINK_REQUESTED,
        [this](libzarn::IEvent* pEvent) { OnWebViewOpenExternalLinkRequested(pEvent); });
    m_pWebView->AddEventListener(m_spExternalLinkListener);
    m_pWebView->SetUrl(m_strUrl);
    if (!m_pWebView->IsViewCreated())
        m_pWebView->CreateView();
    m_pWebView->SetVisible(true);
    if (libzarn::IWindow* pWindow = m_pStage->GetWindowDevice()) {
        pWindow->BringToTop(true);
        pWindow->FlashWindow();
    }
    m_spContainer->SetVisible(true);
    m_bVisible = true;
    return true;
}

// Keeps the view object, so the next show skips its creation.
void CRGInterventionWebView::HideLocked()
{
    m_strUrl.clear();
    // The popup listener stays until the next show replaces it.
    m_spWebViewCloseListener.reset();
    m_spExternalLinkListener.reset();
    if (m_pWebView) {
        m_pWebView->SetVisible(false);
        // The blank page replaces the intervention page, which would otherwise stay loaded in the
        // hidden view.
        m_pWebView->SetUrl("about:blank");
    }
    m_spContainer->SetVisible(false);
    m_bVisible = false;
}

int CRGInterventionWebView::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& /*data*/)
{
    // A disconnect hides without a look at m_bVisible, so an address set but not yet shown is
    // dropped too. The view's own message counts only while visible, so a repeated close request
    // does nothing.
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        Show(false);
    else if (nId == GM_KTVPOKER_RG_INTERVENTION_VIEW && pSender && m_bVisible)
        Show(false);
    return -1;
}

void CRGInterventionWebView::OnWebViewWantsToBeClosed(libzarn::IEvent* pEvent)
{
    if (pEvent)
        pEvent->StopImmediatePropagation();
    // The page's call runs inside the browser's callback: the view hides on its window's thread, where the stage
    // lock is taken without the browser's locks held, through the request a display object makes to hide it.
    if (m_pWebView)
        m_pWebView->PostFrameworkMessage(GM_KTVPOKER_RG_INTERVENTION_VIEW, CKtvVariant());
}

void CRGInterventionWebView::OnWebViewOpenExternalLinkRequested(libzarn::IEvent* pEvent)
{
    // The cast checks no type: this handler fits only the external-link event, whose user data is
    // an SExternalLinkRequest.
    const auto* pRequest =
        pEvent ? static_cast<const CKtvWebViewBase::SExternalLinkRequest*>(pEvent->GetUserData()) : nullptr;
    if (pRequest && !pRequest->strLink.empty())
        CKtvPokerLibApplicationFactory::OpenAppLink(pRequest->strLink, pRequest->bAsDeeplink);
}

void CRGInterventionWebView::OnWebViewWantsToOpenNewWindow(libzarn::IEvent* pEvent)
{
    const Str* pUrl = pEvent ? static_cast<const Str*>(pEvent->GetUserData()) : nullptr;
    if (!pUrl || pUrl->empty())
        return;
    m_fnOpenUrl(*pUrl);
    pEvent->StopImmediatePropagation();
}

// Matching is case-sensitive. The close command must match whole, while openLinkExternal is
// matched as a beginning because its addresses follow it.
bool CRGInterventionWebView::HandleUrlWithSpecificEvent(const char* pszUrl)
{
    if (!pszUrl)
        return false;
    const std::string strUrl = pszUrl;
    const std::string strPrefix = EVENT_PREFIX;
    if (strUrl.compare(0, strPrefix.size(), strPrefix) != 0)
        return false;
    const std::string strRest = strUrl.substr(strPrefix.size());
    if (strRest == "closeKetraWebView") {
        Show(false);
        return true;
    }
    if (strRest.rfind("openLinkExternal", 0) == 0)
        return OpenLinksExternal(strRest);
    return false;
}

bool CRGInterventionWebView::OpenLinksExternal(const std::string& strRest)
{
    // From "openLinkExternal?url=a&x=1&url=b" the second part is "url=a&x=1&url=b": a and b are
    // opened and x is skipped. A second '?' makes three parts and nothing opens; a piece with a
    // second '=' is skipped.
    const std::vector<std::string> vecParts = Split(strRest, '?');
    if (vecParts.size() != 2)
        return false;
    bool bOpened = false;
    for (const std::string& strPiece : Split(vecParts[1], '&')) {
        const std::vector<std::string> vecPair = Split(strPiece, '=');
        // One opened address is enough for true, and a failed one does not stop those after it.
        if (vecPair.size() == 2 && vecPair[0] == "url" && m_fnOpenUrl(Str(vecPair[1])))
            bOpened = true;
    }
    return bOpened;
}
