/*
 * Binds a container and its optional image on the current stage and drives them from messages.
 * Create stores the stage and the container id, which AssignObjects uses to find the objects again
 * on a stage the button is moved to. OnMessage turns log-in, disconnection and count messages into
 * Show and SetSelectedState calls, and a click on the container into a posted message. The visible
 * and selected flags outlive a change of stage, so the orientation handlers can restore the button
 * from them.
 */
#include "pokerlib/ui/notifications/CKtvPokerNotificationsButton.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

bool CKtvPokerNotificationsButton::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_pStage = container->GetStage();
    m_strContainerId = container->GetID();
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    return true;
}

void CKtvPokerNotificationsButton::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pSet = &set;
    // A stage's objects are looked up once; while the container has not been found, the next call
    // tries again.
    if (set.spContainer)
        return;
    const std::string strId(m_strContainerId.c_str());
    set.spContainer = pStage->GetDisplayObjectPtr(strId);
    set.spImage = pStage->GetDisplayObjectPtr(strId + "Image");
    if (!set.spContainer)
        return;
    const CKtvVariant& tag = set.spContainer->GetTag();
    // A key absent from the tag keeps the colour already held, at first 0xFFFFFFFF.
    if (const CKtvVariant* pNormal = dbread::Find(tag, "colorNormalState"))
        m_nColorNormalState = dbread::UInt(pNormal, m_nColorNormalState);
    if (const CKtvVariant* pSelected = dbread::Find(tag, "colorSelectedState"))
        m_nColorSelectedState = dbread::UInt(pSelected, m_nColorSelectedState);
}

bool CKtvPokerNotificationsButton::Show(bool bShow)
{
    if (!m_pStage || !m_pSet || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        SetSelectedState(false, false);
    }
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvPokerNotificationsButton::SetSelectedState(bool bSelected, bool bForce)
{
    if (!bForce && bSelected == m_bSelectedState)
        return;
    // Stored even without bound objects, so that a later forced call can paint it.
    m_bSelectedState = bSelected;
    if (!m_pSet)
        return;
    if (m_pSet->spImage)
        m_pSet->spImage->SetColor(libzarn::SColor(bSelected ? m_nColorSelectedState : m_nColorNormalState));
    else if (m_pSet->spContainer)
        m_pSet->spContainer->SetSelectedState(bSelected);
}

int CKtvPokerNotificationsButton::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (nId == ZRM_KTVPOKERLIB_NOTIFICATIONS_COUNT_UPDATED) {
        // A count of the wrong kind or a missing one counts as none unread.
        const CKtvVariant* pUnread = dbread::Find(data, "unreadMessages");
        CKtvStageLock lock(m_pStage);
        SetSelectedState(dbread::IsNumber(pUnread) && dbread::Double(pUnread) > 0, false);
        return MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN) {
        Show(true);
        return MESSAGE_PASSED_ON;
    }
    // Count and log-in messages are handled above this check because they must reach a hidden
    // button too.
    if (!m_bVisible || !m_pSet)
        return MESSAGE_PASSED_ON;
    if (pTarget && nId == libzarn::ZRM_LCLICK && pTarget == m_pSet->spContainer.get()) {
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_SHOW, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    if (!pTarget && nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        Show(false);
    return MESSAGE_PASSED_ON;
}

void CKtvPokerNotificationsButton::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet || !m_pSet->spContainer)
        return;
    CKtvStageLock lock(m_pStage);
    // m_bVisible stays true, which tells OnOrientationChanged to show the button again.
    m_pSet->spContainer->SetVisible(false);
}

void CKtvPokerNotificationsButton::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Taken over even while hidden, so that a later Show binds to the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    // Forced, since the flag is unchanged but the new stage's objects may not have been painted
    // with it yet.
    SetSelectedState(m_bSelectedState, true);
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
