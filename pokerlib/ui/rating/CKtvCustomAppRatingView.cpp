/*
 * Runs a rating dialog that starts with a row of rating buttons and may continue with a
 * store-rating or a questionnaire scene. Create binds the view to a container, Show opens it with
 * fresh state, and OnMessage takes clicks, relayed Yes touches and the rating service's answer. A
 * submitted rating leaves the scene as it is until that answer arrives and OnRatingSubmitted picks
 * the next scene or closes. The display objects are kept per stage, so a change of orientation
 * swaps the set while rating and scene stay.
 */
#include "pokerlib/ui/rating/CKtvCustomAppRatingView.h"

#include <cstdio>
#include <optional>
#include <string>
#include <strings.h>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/platform/osx/CApp.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/rating/IKtvAppRatingService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// Children are found by name: the container's id followed by a fixed suffix.
libzarn::IDisplayObject* Child(libzarn::IStage* pStage, const TKtvString<char>& strPrefix, const char* pszSuffix)
{
    return pStage->GetDisplayObject(std::string(strPrefix.c_str()) + pszSuffix);
}

// Runs where the touch ended (the render thread): hands the touch to the button's message queue.
void PostYesTouched(libzarn::IEvent* pEvent)
{
    auto* pButton = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
    if (pButton)
        pButton->PostFrameworkMessage(CKtvCustomAppRatingView::ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_YES_TOUCHED,
                                      CKtvVariant());
}

// The flag of a verdict: only a boolean counts; any other kind is as absent.
std::optional<bool> Flag(const CKtvVariant& data, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(data, pszKey);
    if (!pValue || pValue->GetType() != CKtvVariant::Type::BOOL)
        return std::nullopt;
    return pValue->AsBool();
}

} // namespace

CKtvCustomAppRatingView::CKtvCustomAppRatingView()
{
    // The view also works without the service: each use tests the pointer. Yes then does nothing
    // and No just closes.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvAppRatingService::IID, &pService))
        m_pRatingService = static_cast<IKtvAppRatingService*>(pService);
}

// Accepts only text that starts with the prefix in any letter case, has at least one character
// after it and contains no space, tab or line break. The bare prefix is 8 characters long and
// fails the size test.
bool CKtvCustomAppRatingView::IsOpenableUrl(const TKtvString<char>& strUrl)
{
    static constexpr const char* PREFIX = "https://";
    static constexpr size_t PREFIX_LENGTH = 8;
    const std::string strText(strUrl.c_str());
    return strText.size() > PREFIX_LENGTH && strncasecmp(strText.c_str(), PREFIX, PREFIX_LENGTH) == 0 &&
           strText.find_first_of(" \t\r\n") == std::string::npos;
}

bool CKtvCustomAppRatingView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    // A non-empty id is required because the names of all children are built from it.
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    // Has to be set before AssignObjects, which looks the children up by this id.
    m_strContainerId = container->GetID();
    CKtvStageLock lock(pStage);
    container->SetVisible(false);
    m_bVisible = false;
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

void CKtvCustomAppRatingView::LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const TKtvString<char>& id = m_strContainerId;
    set.m_pContainer = pStage->GetDisplayObject(std::string(id.c_str()));
    libzarn::IDisplayObject* pText = Child(pStage, id, "Text");
    set.m_pText = pText ? static_cast<libzarn::ITextField*>(
                              pText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                        : nullptr;
    set.m_pButtonYes = Child(pStage, id, "ButtonYes");
    set.m_pButtonNo = Child(pStage, id, "ButtonNo");
    set.m_pRatingValuesContainer = Child(pStage, id, "RatingValuesContainer");
    // Buttons must be numbered from 0 without gaps, as the search ends at the first missing one.
    // Their position in the vector gives the rating: index 0 stands for 1.
    for (int nIndex = 0; nIndex < MAX_RATING_BUTTONS; ++nIndex) {
        libzarn::IDisplayObject* pButton = Child(pStage, id, ("RatingButton" + std::to_string(nIndex)).c_str());
        if (!pButton)
            break;
        set.m_vecRatingButtons.push_back(pButton);
    }
    if (set.m_pButtonYes) {
        // One listener is created and then shared by the Yes buttons of all stages.
        if (!m_spButtonYesListener)
            m_spButtonYesListener =
                libzarn::CEventListener::Create(libzarn::IDisplayObject::EVENT_TOUCH_END, &PostYesTouched);
        set.m_pButtonYes->AddEventListener(m_spButtonYesListener);
    }
}

void CKtvCustomAppRatingView::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    // Binding happens once per stage. A second lookup would append the rating buttons again and
    // add the listener to Yes twice.
    if (!set.m_bBound) {
        LookUpChildren(pStage, set);
        set.m_bBound = true;
    }
    m_pDisplayObjectsSet = &set;
}

// Returns false when nothing changes or there is no stage, so the shown and hidden messages are
// posted only for real changes. On opening, the contents are updated before the container becomes
// visible.
bool CKtvCustomAppRatingView::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        m_nRating = 0;
        m_nScene = SCENE_RATING;
        // Asked afresh on every opening: an address the configuration no longer has is not offered.
        m_strQuestionnaireUrl.clear();
        TKtvString<char> strUrl;
        if (m_pRatingService && m_pRatingService->GetCustomRatingQuestionnaireUrl(strUrl) && IsOpenableUrl(strUrl))
            m_strQuestionnaireUrl = strUrl;
        UpdateView();
    }
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pContainer)
        m_pDisplayObjectsSet->m_pContainer->SetVisible(bShow);
    m_bVisible = bShow;
    m_pStage->PostFrameworkMessage(
        bShow ? ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_VIEW_SHOWN : ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_VIEW_HIDDEN,
        CKtvVariant());
    return true;
}

TKtvString<char> CKtvCustomAppRatingView::SceneText() const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    char szLabel[64];
    // The label always fits: 30 characters of text plus at most 11 for the number.
    std::snprintf(szLabel, sizeof(szLabel), "appCustomRatingView.text.scene%d", m_nScene);
    const TKtvString<char> strText = pLocalizer ? pLocalizer->GetText(szLabel, false) : TKtvString<char>();
    TKtvString<char> strAppName;
    if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
        pApp->GetAppName(strAppName);
    return FormatStringWithTags(strText.c_str(), strAppName.c_str(), "App Store");
}

void CKtvCustomAppRatingView::UpdateView()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    if (m_nScene == SCENE_RATING)
        UpdateRatingButtons();
    if (pSet->m_pRatingValuesContainer)
        pSet->m_pRatingValuesContainer->SetVisible(m_nScene == SCENE_RATING);
    // In the rating scene Yes needs a chosen rating; in later scenes it is enabled at once, which
    // also undoes the disabling done on submission. The comparison relies on SCENE_RATING being
    // the lowest scene.
    if (pSet->m_pButtonYes)
        pSet->m_pButtonYes->SetEnabled(m_nScene > SCENE_RATING || m_nRating > 0);
    if (pSet->m_pText)
        pSet->m_pText->SetText(SceneText());
}

void CKtvCustomAppRatingView::UpdateRatingButtons()
{
    if (!m_pDisplayObjectsSet)
        return;
    const std::vector<libzarn::IDisplayObject*>& vecButtons = m_pDisplayObjectsSet->m_vecRatingButtons;
    // Selects all buttons up to the rating: a rating of 3 selects indexes 0, 1 and 2, and 0
    // selects none.
    for (size_t nIndex = 0; nIndex < vecButtons.size(); ++nIndex)
        vecButtons[nIndex]->SetSelectedState(static_cast<int>(nIndex) < m_nRating);
}

void CKtvCustomAppRatingView::ShowScene(int nScene)
{
    CKtvStageLock lock(m_pStage);
    m_nScene = nScene;
    UpdateView();
}

// Chooses what follows the service's verdict. Without a usable verdict the view closes. A good
// rating leads to the store scene only if the system rating is explicitly allowed, a poor one to
// the questionnaire only if Show found an address.
void CKtvCustomAppRatingView::OnRatingSubmitted(const CKtvVariant& data)
{
    const std::optional<bool> good = Flag(data, "isGoodRating");
    if (!good) {
        Show(false);
        return;
    }
    if (*good) {
        if (Flag(data, "systemRatingAllowed").value_or(false))
            ShowScene(SCENE_STORE_RATING);
        else
            Show(false);
        return;
    }
    if (m_strQuestionnaireUrl.empty())
        Show(false);
    else
        ShowScene(SCENE_QUESTIONNAIRE);
}

int CKtvCustomAppRatingView::OnClick(libzarn::IDisplayObject* pTarget)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // OnMessage has already ruled out a null target, so a missing button cannot match here.
    if (pTarget == pSet->m_pButtonNo) {
        // In the questionnaire scene the rating has already been submitted, so No only closes and
        // reports no dismissal.
        if (m_nScene != SCENE_QUESTIONNAIRE && m_pRatingService)
            m_pRatingService->DismissCustomRating();
        Show(false);
        return MESSAGE_CONSUMED;
    }
    // Rating buttons count only in the first scene; later the rating stays as submitted.
    if (m_nScene != SCENE_RATING)
        return MESSAGE_PASSED_ON;
    for (size_t nIndex = 0; nIndex < pSet->m_vecRatingButtons.size(); ++nIndex) {
        if (pSet->m_vecRatingButtons[nIndex] == pTarget) {
            m_nRating = static_cast<int>(nIndex) + 1;
            CKtvStageLock lock(m_pStage);
            UpdateView();
            return MESSAGE_CONSUMED;
        }
    }
    return MESSAGE_PASSED_ON;
}

// Handles messages only while the view is open. Those without a target are general notices, those
// with one belong to a display object.
int CKtvCustomAppRatingView::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!m_pDisplayObjectsSet || !m_bVisible)
        return MESSAGE_PASSED_ON;
    if (!pTarget) {
        if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
            Show(false);
            // Passed on although it was acted on, so that other receivers still get the
            // disconnect.
            return MESSAGE_PASSED_ON;
        }
        if (nId == IKtvAppRatingService::ZRM_KTVPOKERLIB_APP_RATING_SUBMITTED) {
            OnRatingSubmitted(data);
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_CUSTOM_APP_RATING_YES_TOUCHED && pTarget == m_pDisplayObjectsSet->m_pButtonYes) {
        OnButtonYesTouchEndEventHandler();
        return MESSAGE_CONSUMED;
    }
    if (nId == libzarn::ZRM_LCLICK_END)
        return OnClick(pTarget);
    return MESSAGE_PASSED_ON;
}

void CKtvCustomAppRatingView::OnButtonYesTouchEndEventHandler()
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // Touches arrive through the message queue, so the button may have been disabled since this
    // one was posted. The rating stays above zero in later scenes, as only Show resets it.
    if (!pSet || !pSet->m_pButtonYes || !pSet->m_pButtonYes->GetEnabled() || m_nRating <= 0 || !m_pRatingService)
        return;
    CKtvStageLock lock(m_pStage);
    // Disabled first: a second touch does nothing until a new rating or the next scene enables it again.
    pSet->m_pButtonYes->SetEnabled(false);
    if (m_nScene == SCENE_RATING) {
        m_pRatingService->SubmitCustomRating(m_nRating);
        // The view stays open here; the service's answer decides how it goes on.
        return;
    }
    if (m_nScene == SCENE_STORE_RATING) {
        m_pRatingService->StartDeviceSystemRatingProcedure();
    } else if (IsOpenableUrl(m_strQuestionnaireUrl)) {
        if (libzarn::CApp* pApp = libzarn::CApp::TryGetInstance())
            pApp->openURL(m_strQuestionnaireUrl.c_str());
    }
    // Show takes the stage lock while this method still holds it, so the lock has to allow
    // nesting.
    Show(false);
}

void CKtvCustomAppRatingView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // Only the container is hidden. m_bVisible stays true and tells OnOrientationChanged to show
    // the view again.
    if (m_bVisible && m_pDisplayObjectsSet && m_pDisplayObjectsSet->m_pContainer)
        m_pDisplayObjectsSet->m_pContainer->SetVisible(false);
}

void CKtvCustomAppRatingView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even while the view is hidden, so that the next Show opens on the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    AssignObjects(pStage);
    // The new stage has its own objects, which do not know the chosen rating or scene yet, so they
    // are updated before being shown.
    UpdateView();
    if (m_pDisplayObjectsSet->m_pContainer)
        m_pDisplayObjectsSet->m_pContainer->SetVisible(true);
}

} // namespace ktvpokerlib
