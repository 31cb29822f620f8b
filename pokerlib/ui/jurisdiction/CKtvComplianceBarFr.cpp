/*
 * Shows and hides a link object together with its placeholder on the stage in use. Creation keeps
 * only the id and the stage; the objects are looked up when the bar is shown and kept in one
 * record per stage. On an orientation change the pair is hidden on the old stage, then looked up
 * and shown on the new one if the bar was visible. Stage work runs under the stage's lock.
 */
#include "pokerlib/ui/jurisdiction/CKtvComplianceBarFr.h"

#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/jurisdiction/JurisdictionItemObjects.h"

namespace ktvpokerlib {

CKtvComplianceBarFr::~CKtvComplianceBarFr()
{
    // A stage that went first took the objects with it.
    if (m_wpStage.lock())
        Show(false);
}

void CKtvComplianceBarFr::SetStage(libzarn::IStage* pStage)
{
    m_pStage = pStage;
    m_wpStage = pStage ? pStage->GetSelfDisplayObjectPtr() : nullptr;
}

// Fails without a container, a stage or an id, and then changes nothing.
bool CKtvComplianceBarFr::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !container->GetID())
        return false;
    m_strContainerId = container->GetID();
    SetStage(pStage);
    return true;
}

void CKtvComplianceBarFr::AssignDisplayObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapStageObjects[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    const std::string strId = m_strContainerId.c_str();
    // The listener is added only when the link is first found on a stage, so showing the bar again
    // doesn't add it twice.
    if (!upSet->pLinkObject) {
        upSet->pLinkObject = jurisdictionui::Find(*pStage, strId.c_str());
        if (upSet->pLinkObject)
            if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
                upSet->pLinkObject->AddEventListener(spListener);
    }
    upSet->pPlaceholder = jurisdictionui::Find(*pStage, (strId + PLACEHOLDER_SUFFIX).c_str());
    m_pObjects = upSet.get();
}

void CKtvComplianceBarFr::SetObjectsVisible(bool bVisible)
{
    if (!m_pObjects)
        return;
    jurisdictionui::SetVisible(m_pObjects->pPlaceholder, bVisible);
    jurisdictionui::SetVisible(m_pObjects->pLinkObject, bVisible);
}

bool CKtvComplianceBarFr::Show(bool bShow)
{
    // False means nothing changed: there is no stage, or the bar is already in that state.
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow)
        AssignDisplayObjects(m_pStage);
    SetObjectsVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvComplianceBarFr::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // m_bVisible stays true, which tells OnOrientationChanged to show the pair again.
    SetObjectsVisible(false);
}

void CKtvComplianceBarFr::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Taken over even while the bar is hidden, so a later Show uses the new stage.
    SetStage(pStage);
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignDisplayObjects(pStage);
    SetObjectsVisible(true);
}

} // namespace ktvpokerlib
