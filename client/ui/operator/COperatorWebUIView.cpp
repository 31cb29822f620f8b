// The operator page's frame: creation from the container's tag and configuration, showing and hiding, the close
// handshake with the page, the framework messages of the control and the page events.

#include "client/ui/operator/COperatorWebUIView.h"

#include "client/log/CClientLog.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/ui/operator/IPrivacyConsentService.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/events/CEventListener.h"
#include "framework/platform/osx/CApp.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/webview/CKtvWebViewBase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

using Str = TKtvString<char>;
using Ctrl = COperatorWebViewCtrl;

namespace {

// Null stands alike for a missing or non-map pMap, a missing key and an entry without a value, so
// callers test one pointer and keep their defaults. The map still owns the returned value.
const CKtvVariant* Member(const CKtvVariant* pMap, const char* pszKey)
{
    if (!pMap || pMap->GetType() != CKtvVariant::Type::MAP)
        return nullptr;
    const auto it = pMap->AsMap().find(pszKey);
    return it == pMap->AsMap().end() ? nullptr : it->second.get();
}

// Gives the index into m_abAvatarVisible: 1 for landscape and 0 for each other orientation, so it
// stays within the two entries.
int OrientationIndex(int nOrientation)
{
    return nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? 1 : 0;
}

} // namespace

COperatorWebUIView::COperatorWebUIView() = default;

// The listeners' lambdas capture this object, so they go before the control is hidden and
// destroyed. If no show ever found a control, there is no view to destroy and no cookie is set.
COperatorWebUIView::~COperatorWebUIView()
{
    m_spCloseListener.reset();
    m_spStartLoadingListener.reset();
    m_spStopLoadingListener.reset();
    m_spTitleListener.reset();
    m_spPopupListener.reset();
    if (!m_pCtrl)
        return;
    m_pCtrl->SetVisible(false);
    // The sign-out cookie reaches the browser before it goes: the browser shares the engine's cookie store.
    if (m_bClearSessionDataOnDestroy)
        m_pCtrl->SetCookieThenDestroyView(CurrentSessionCookieUrl(), SIGN_OUT_COOKIE);
    else
        m_pCtrl->DestroyView();
    m_pCtrl = nullptr;
    m_spCtrl.reset();
}

// Fails only without a container or its stage; a missing tag entry, configuration or consent
// service leaves the defaults. The control is looked up later, by the first show. m_pStage is set
// last, since Show and OnMessage take it as the sign that creation succeeded.
bool COperatorWebUIView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage)
        return false;
    m_spContainer = container;
    m_strContainerId = container->GetID() ? container->GetID() : "";
    const CKtvVariant& tag = container->GetTag();
    // The member starts as true, so the session survives destruction only when the tag holds a
    // boolean false; a value of another type is ignored.
    if (const CKtvVariant* pClear = Member(&tag, "clearSessionDataOnDestroy");
        pClear && pClear->GetType() == CKtvVariant::Type::BOOL)
        m_bClearSessionDataOnDestroy = pClear->AsBool();
    const CKtvVariant* pConfigId = Member(&tag, "configurationId");
    if (pDefinitions && pConfigId && pConfigId->GetType() == CKtvVariant::Type::STRING) {
        const auto& parameters = pDefinitions->GetParameters();
        const auto it = parameters.find(pConfigId->AsString());
        m_pConfiguration = it != parameters.end() && it->second ? it->second.get() : nullptr;
    }
    ReadConfiguration();
    void* pService = nullptr;
    // Activity is tested once, here: a service that is inactive now is not kept.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPrivacyConsentService::IID, &pService) && pService &&
        static_cast<IPrivacyConsentService*>(pService)->IsActive())
        m_pPrivacyConsent = static_cast<IPrivacyConsentService*>(pService);
    m_pStage = pStage;
    return true;
}

// Without a configuration Member yields null and the defaults stay. "avatarVisible" is one boolean
// for both orientations or a list with landscape second: [false, true] shows the avatar in
// landscape only, and with [false] alone landscape keeps its default of true.
void COperatorWebUIView::ReadConfiguration()
{
    if (const CKtvVariant* pSet = Member(m_pConfiguration, "avatarPlacementSet"))
        m_nAvatarPlacementSet = pSet->AsInt();
    const CKtvVariant* pAvatar = Member(m_pConfiguration, "avatarVisible");
    if (!pAvatar)
        return;
    if (pAvatar->GetType() == CKtvVariant::Type::BOOL) {
        m_abAvatarVisible[0] = m_abAvatarVisible[1] = pAvatar->AsBool();
        return;
    }
    if (pAvatar->GetType() != CKtvVariant::Type::VECTOR)
        return;
    const auto& vec = pAvatar->AsVector();
    for (size_t i = 0; i < vec.size() && i < 2; ++i)
        if (vec[i])
            m_abAvatarVisible[i] = vec[i]->AsBool();
}

// Needs m_pStage, which Show checks first. A found control is kept, so its listeners are attached
// once; a failed search is repeated by the next show.
bool COperatorWebUIView::FindControl()
{
    if (m_pCtrl)
        return true;
    // For a container "operatorWebUIView" this looks for "operatorWebUIViewCtrl" inside it. If
    // there is none, the container itself may be the control.
    std::shared_ptr<libzarn::IDisplayObject> spFound =
        m_pStage->GetDisplayObjectPtr(m_strContainerId + "Ctrl", m_spContainer.get());
    if (!spFound)
        spFound = m_spContainer;
    auto spCtrl = std::dynamic_pointer_cast<Ctrl>(spFound);
    if (!spCtrl)
        return false;
    m_spCtrl = spCtrl;
    m_pCtrl = spCtrl.get();
    m_spCloseListener = libzarn::CEventListener::Create(
        ktvpokerlib::CKtvWebViewBase::EVENT_WEBVIEW_CLOSE_REQUESTED,
        [this](libzarn::IEvent* pEvent) { OnWebViewWantsToBeClosed(pEvent); });
    m_pCtrl->AddEventListener(m_spCloseListener);
    if (!m_spTitleListener) {
        m_spTitleListener = libzarn::CEventListener::Create(
            ktvpokerlib::CKtvWebViewBase::EVENT_WEBVIEW_TITLE_CHANGED,
            [this](libzarn::IEvent* pEvent) { OnWebViewTitleChangedEventHandler(pEvent); });
        m_pCtrl->AddEventListener(m_spTitleListener);
    }
    return true;
}

// The parts are optional: one that is still null is looked up again at the next show, and a header
// that is not a CTextField counts as absent.
void COperatorWebUIView::FindFrameChildren()
{
    if (!m_pCloseButton)
        m_pCloseButton = m_pStage->GetDisplayObject(std::string(m_strContainerId + "ButtonClose"));
    if (!m_pNavigationBar)
        m_pNavigationBar = m_pStage->GetDisplayObject(std::string(m_strContainerId + "NavigationBar"));
    if (!m_pHeader)
        m_pHeader = dynamic_cast<libzarn::CTextField*>(
            m_pStage->GetDisplayObject(std::string(m_strContainerId + "TextHeader")));
}

// True means the state changed. A repeated call returns false and does not load the page again;
// SetUrl does that. The shown and hidden notices are posted after m_bVisible has its new value.
bool COperatorWebUIView::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!bShow) {
        m_spStopLoadingListener.reset();
        if (m_pCtrl) {
            m_pCtrl->SetVisible(false);
            m_pCtrl->PostFrameworkMessage(ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_CLOSED, CKtvVariant());
            // A page hidden while it blocks may never send its own release, so a false "block"
            // goes out with the hide.
            CKtvVariant::VariantMap block;
            block["block"] = std::make_shared<CKtvVariant>(false);
            if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
                pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_BLOCK_STATE, CKtvVariant(block));
        }
        m_spContainer->SetVisible(false);
        m_bVisible = false;
        m_pStage->PostFrameworkMessage(GM_KTVPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN, CKtvVariant());
        return true;
    }
    // m_strUrl survives a hide, so a later show without a new SetUrl loads the same address.
    if (m_strUrl.empty() || !FindControl())
        return false;
    // Kept over a hide; without this check each show would attach another listener.
    if (!m_spStartLoadingListener) {
        m_spStartLoadingListener = libzarn::CEventListener::Create(
            ktvpokerlib::CKtvWebViewBase::EVENT_START_LOADING,
            [this](libzarn::IEvent* pEvent) { OnWebViewStartLoadingEventHandler(pEvent); });
        m_pCtrl->AddEventListener(m_spStartLoadingListener);
    }
    if (!m_spPopupListener) {
        m_spPopupListener = libzarn::CEventListener::Create(
            ktvpokerlib::CKtvWebViewBase::EVENT_WEBVIEW_WANTS_TO_OPEN_POPUP,
            [this](libzarn::IEvent* pEvent) { OnWebViewWantsToOpenNewWindow(pEvent); });
        m_pCtrl->AddEventListener(m_spPopupListener);
    }
    m_pCtrl->SetViewType(m_eViewType);
    if (!m_pCtrl->IsViewCreated())
        m_pCtrl->CreateView();
    // The session is cleared before the address is set, so the login page is requested after the
    // clearing.
    if (m_eViewType == Ctrl::VIEW_TYPE_LOGIN_PAGE)
        ClearSessionData();
    m_pCtrl->SetUrl(m_strUrl);
    m_pCtrl->SetVisible(true);
    // The bar and header are first known here, so values set earlier wait in the members and are
    // applied below.
    FindFrameChildren();
    if (m_pNavigationBar)
        m_pNavigationBar->SetVisible(m_bShowNavigationBar);
    if (m_pHeader)
        m_pHeader->SetText(m_strHeaderText);
    // OnOrientationChanged skips a hidden view, so each show catches up with the current
    // orientation.
    ApplyObjectProperties(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
    m_spContainer->SetVisible(true);
    m_bVisible = true;
    m_pStage->PostFrameworkMessage(GM_KTVPOKER_OPERATOR_WEB_UI_VIEW_SHOWN, CKtvVariant());
    return true;
}

// While hidden the type is only stored, and Show passes it on. Unlike Show, this call does not
// clear the session for a login page.
void COperatorWebUIView::SetViewType(Ctrl::eViewType eType)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_eViewType = eType;
    if (m_bVisible && m_pCtrl)
        m_pCtrl->SetViewType(eType);
}

void COperatorWebUIView::SetUrl(const Str& strUrl)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (strUrl != m_strUrl)
        m_strUrl = strUrl;
    // The comparison above spares only the copy: a visible control gets the address even when it
    // is unchanged. The type goes first, as in Show.
    if (m_bVisible && m_pCtrl) {
        m_pCtrl->SetViewType(m_eViewType);
        m_pCtrl->SetUrl(m_strUrl);
    }
}

// Needs a non-null bar, which each caller checks. It leaves m_bShowNavigationBar, the owner's
// wish, alone, so a bar hidden for the close question follows that wish again at the next show.
void COperatorWebUIView::SetNavigationBarVisible(bool bVisible)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_pNavigationBar->SetVisible(bVisible);
}

void COperatorWebUIView::ShowNavigationBar(bool bShow)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Compares with the stored wish, not with what the bar shows at the moment.
    if (bShow == m_bShowNavigationBar)
        return;
    if (m_bVisible && m_pNavigationBar)
        SetNavigationBarVisible(bShow);
    m_bShowNavigationBar = bShow;
}

// An empty text hands the header to the page's titles, while a non-empty one keeps them out.
void COperatorWebUIView::SetHeaderText(const Str& strText)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (strText == m_strHeaderText)
        return;
    m_strHeaderText = strText;
    if (m_bVisible && m_pHeader)
        m_pHeader->SetText(m_strHeaderText);
}

const Str& COperatorWebUIView::GetLastLoadedPageURL() const
{
    // Without a control, the static empty string gives the returned reference something that
    // outlives the call.
    return m_pCtrl ? m_pCtrl->GetLastLoadedPageURL() : CKtvVariant::ms_strEmpty;
}

bool COperatorWebUIView::ShouldAvatarBeShown() const
{
    return m_abAvatarVisible[OrientationIndex(libzarn::CDevice::GetInstance()->GetDeviceOrientation())];
}

void COperatorWebUIView::PostMessageToJS(int nId, const CKtvVariant& data)
{
    // Until a show has found the control, messages are dropped without notice.
    if (m_pCtrl)
        m_pCtrl->PostMessageToJS(nId, data);
}

bool COperatorWebUIView::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    if (!pPressed || !m_pStage || !m_bVisible)
        return false;
    // pPressed is not null here, so a button or bar the layout lacks cannot match.
    return pPressed == m_spContainer.get() || pPressed == m_pCloseButton || pPressed == m_pCtrl ||
           pPressed == m_pNavigationBar;
}

void COperatorWebUIView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                              libzarn::IStage* /*pStage*/)
{
    if (m_bVisible)
        ApplyObjectProperties(eOrientation);
}

// Returns 0 for a message it has handled and -1 to leave it to other receivers. Show and the bar's
// setter take the stage lock again under the one held here, so the lock must allow nesting on one
// thread.
int COperatorWebUIView::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (!m_bVisible || !m_pStage)
        return -1;
    // The stage lock serialises the view between its window's messages and its owner's calls from other threads.
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // The page's close, block and answer messages count only from the control itself; a null
    // sender does not match even while m_pCtrl is null.
    const bool bFromCtrl = pSender && pSender == m_pCtrl;
    switch (nId) {
    case ZRM_LCLICK_END:
        // Without the null test, a click without a sender would match a missing close button.
        if (!pSender || pSender != m_pCloseButton)
            return -1;
        OnCloseButton();
        return 0;
    case ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_CLOSE:
        if (!bFromCtrl)
            return -1;
        Show(false);
        return 0;
    case ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_BLOCK_STATE:
        // A bar the owner turned off stays off, whatever the page sends.
        if (!bFromCtrl || !m_pNavigationBar || !m_bShowNavigationBar)
            return -1;
        OnBlockState(data);
        return 0;
    case Ctrl::ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RESULT:
        if (!bFromCtrl)
            return -1;
        // This is the answer to the question OnCloseButton asked: 0 or less closes, 1 or more
        // keeps the frame open. The bar is not touched here; a false "block" or the next show can
        // bring it back.
        if (data.AsInt() <= 0)
            Show(false);
        return 0;
    case ZRM_WEB_VIEW_MESSAGE:
        // Taken only without a sender, and left to other receivers even after use.
        if (!pSender)
            OnWebViewMessage(data);
        return -1;
    default:
        return -1;
    }
}

void COperatorWebUIView::OnCloseButton()
{
    // With no page to ask or no bar to hide, the frame closes at once.
    if (!m_pCtrl || !m_pNavigationBar) {
        Show(false);
        return;
    }
    // The page answers whether it may close; the bar with the close button waits hidden meanwhile.
    PostMessageToJS(Ctrl::ZRM_KTVPOKERLIB_WEB_VIEW_POST_MESSAGE_RETURN_CODE, CKtvVariant());
    SetNavigationBarVisible(false);
}

void COperatorWebUIView::OnBlockState(const CKtvVariant& data)
{
    // The payload comes from the page: only a boolean "block" is read.
    const CKtvVariant* pBlock = Member(&data, "block");
    // A true "block" hides the bar and a false one shows it; OnMessage has already checked that
    // the bar exists.
    if (pBlock && pBlock->GetType() == CKtvVariant::Type::BOOL)
        SetNavigationBarVisible(!pBlock->AsBool());
}

void COperatorWebUIView::OnWebViewMessage(const CKtvVariant& data)
{
    if (!m_pCtrl || data.GetType() != CKtvVariant::Type::STRING)
        return;
    const std::string strText = data.AsString().c_str();
    // Two forms are read: "json:{}" passes "{}" and an empty second argument, and "a;b" passes "a"
    // and "b". The prefix is tested first, so the JSON may contain semicolons; other texts need
    // exactly one, and "ab" or "a;b;c" is dropped.
    if (strText.rfind("json:", 0) == 0) {
        m_pCtrl->ActivateAutoLoginFromBiometric(strText.substr(5), std::string());
        return;
    }
    const size_t nAt = strText.find(';');
    if (nAt == std::string::npos || strText.find(';', nAt + 1) != std::string::npos)
        return;
    m_pCtrl->ActivateAutoLoginFromBiometric(strText.substr(0, nAt), strText.substr(nAt + 1));
}

// The frame is still visible on return. OnMessage hides it later and ignores a repeated request
// once it is hidden.
void COperatorWebUIView::OnWebViewWantsToBeClosed(libzarn::IEvent* pEvent)
{
    if (pEvent)
        pEvent->StopImmediatePropagation();
    // The page's call runs inside the browser's callback: the view hides on its window's thread, where the stage
    // lock is taken without the browser's locks held, as for the page's own close message.
    if (m_pCtrl)
        m_pCtrl->PostFrameworkMessage(ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_CLOSE, CKtvVariant());
}

void COperatorWebUIView::OnWebViewWantsToOpenNewWindow(libzarn::IEvent* pEvent)
{
    const Str* pUrl = pEvent ? static_cast<const Str*>(pEvent->GetUserData()) : nullptr;
    if (!pUrl || pUrl->empty())
        return;
    // Only an https address goes to the system browser: the page names any address it likes, and the system's
    // opener would open a file or another program's scheme as readily. Either way no window of the page's opens.
    if (!CTalvekPokerManager::IsOpenableUrl(*pUrl))
        CClientLog::GetInstance().Write("An operator page asked to open a new window that is not https: refused");
    else if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->openURL(pUrl->c_str());
    pEvent->StopImmediatePropagation();
}

void COperatorWebUIView::OnWebViewStopLoadingEventHandler(libzarn::IEvent* /*pEvent*/)
{
    // Only a loaded login page is reported, and not where IsBioAuthActivatesByOperator() holds.
    if (!m_bVisible || m_eViewType != Ctrl::VIEW_TYPE_LOGIN_PAGE || !m_pCtrl || m_pCtrl->IsBioAuthActivatesByOperator())
        return;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_OPERATOR_PAGE_LOADED, CKtvVariant());
}

void COperatorWebUIView::OnWebViewTitleChangedEventHandler(libzarn::IEvent* pEvent)
{
    if (!m_bVisible || !m_pCtrl || !pEvent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const Str* pTitle = static_cast<const Str*>(pEvent->GetUserData());
    if (m_strHeaderText.empty() && m_pHeader && pTitle)
        m_pHeader->SetText(*pTitle);
    // Sent on from this object, so an owner can listen to the frame without reaching for its
    // control. This happens even when the owner's header text kept the title out.
    DispatchEventWith(pEvent->GetType(), false, pEvent->GetUserData());
}
