/*
 * Shows and hides a popup whose display objects are looked up on a stage by the container's id.
 * Create has to succeed first, because Show and OnMessage refuse work until a stage and an object
 * set are bound. The close button and the one-touch layer both end in Show(false), which posts the
 * hidden message. An orientation change hides the container, binds the new stage and shows it
 * there, while m_bVisible keeps its value throughout.
 */
#include "pokerlib/ui/compliance/CInterdictionFrInfoPopup.h"

#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

constexpr int kClickEnd = 514;

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

} // namespace

bool CInterdictionFrInfoPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    // The id is stored before AssignObjects runs, which builds the names of all the objects from
    // it.
    m_strContainerId = container->GetID();
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

bool CInterdictionFrInfoPopup::Show(bool bShow)
{
    if (!m_pStage || !m_pDisplayObjects || m_bVisible == bShow)
        return false;
    {
        // The inner block ends the lock before the message below is posted, and by then m_bVisible
        // already holds the new state.
        CKtvStageLock lock(m_pStage);
        // Binds again because the stage may have changed while the popup was hidden;
        // OnOrientationChanged then only stores the stage.
        if (bShow)
            AssignObjects(m_pStage);
        SetVisible(m_pDisplayObjects->pContainer, bShow);
        m_bVisible = bShow;
    }
    m_pStage->PostFrameworkMessage(
        bShow ? ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN : ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN,
        CKtvVariant());
    return true;
}

void CInterdictionFrInfoPopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

bool CInterdictionFrInfoPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pObject)
{
    if (!m_pDisplayObjects || !pObject)
        return false;
    return pObject == m_pDisplayObjects->pContainer || pObject == m_pDisplayObjects->pButtonClose ||
           pObject == m_pDisplayObjects->pTextTitleContainer || pObject == m_pDisplayObjects->pTextDescriptionContainer;
}

int CInterdictionFrInfoPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_pStage || !m_pDisplayObjects || !m_bVisible || !pSender || nId != kClickEnd ||
        pSender != m_pDisplayObjects->pButtonClose)
        return -1;
    Show(false);
    return 1;
}

void CInterdictionFrInfoPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays true here, which is how OnOrientationChanged knows that the popup has to
    // come back.
    if (m_bVisible && m_pDisplayObjects)
        SetVisible(m_pDisplayObjects->pContainer, false);
}

void CInterdictionFrInfoPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    if (m_pDisplayObjects)
        SetVisible(m_pDisplayObjects->pContainer, true);
}

void CInterdictionFrInfoPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjects[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    m_pDisplayObjects = &set;
    // A set with a container is complete, so a return to a known stage neither repeats the lookups
    // nor adds the link listeners twice.
    if (set.pContainer)
        return;
    const std::string strId = m_strContainerId.c_str();
    set.pContainer = pStage->GetDisplayObject(strId);
    // With the id "interdictionFrInfoPopup" this finds "interdictionFrInfoPopupButtonClose".
    set.pButtonClose = pStage->GetDisplayObject(strId + "ButtonClose");
    set.pTextTitleContainer = pStage->GetDisplayObject(strId + "TextTitleContainer");
    set.pTextDescriptionContainer = pStage->GetDisplayObject(strId + "TextDescriptionContainer");
    auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener();
    for (libzarn::IDisplayObject* pLink : {set.pTextTitleContainer, set.pTextDescriptionContainer}) {
        if (pLink && spListener)
            pLink->AddEventListener(spListener);
    }
}

} // namespace ktvpokerlib
