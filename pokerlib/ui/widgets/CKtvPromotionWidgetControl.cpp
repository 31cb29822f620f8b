/*
 * Runs a button whose marker and selected look change independently. Create stores the stage and
 * container id and resolves the objects by name; Show and the orientation callbacks resolve them
 * again for the stage then current. Each stage has its own set of objects, and
 * m_pDisplayObjectsSet points at the one in use. Messages count only while the button is visible,
 * so Create has to succeed and Show(true) has to follow before it reacts to anything. Changes to
 * the display objects are made under the stage lock.
 */
#include "pokerlib/ui/widgets/CKtvPromotionWidgetControl.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

CKtvPromotionWidgetControl::CKtvPromotionWidgetControl()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService))
        m_pPromotionsHelperService = static_cast<IPromotionsHelperService*>(pService);
}

bool CKtvPromotionWidgetControl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    // The id is required because the image and the marker are looked up by names built from it.
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_pStage = container->GetStage();
    m_strContainerId = container->GetID();
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    return true;
}

void CKtvPromotionWidgetControl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    // A found container marks the set as resolved. A set without one is searched again on the next
    // call, so objects that appear late are picked up by Show.
    if (set.spContainer)
        return;
    const std::string strId(m_strContainerId.c_str());
    set.spContainer = pStage->GetDisplayObjectPtr(strId);
    if (!set.spContainer)
        return;
    // With the container id "promo" the names are "promoImage" and "promoHighlightIndicator".
    // Either may be missing, so users of these pointers test them first.
    set.spImage = pStage->GetDisplayObjectPtr(strId + "Image");
    set.spHighlightIndicator = pStage->GetDisplayObjectPtr(strId + "HighlightIndicator");
    const CKtvVariant& tag = set.spContainer->GetTag();
    // The present colour is also the fallback, so a missing tag entry leaves it as it was.
    if (const CKtvVariant* pNormal = dbread::Find(tag, "colorNormalState"))
        m_uColorNormalState = dbread::UInt(pNormal, m_uColorNormalState);
    if (const CKtvVariant* pSelected = dbread::Find(tag, "colorSelectedState"))
        m_uColorSelectedState = dbread::UInt(pSelected, m_uColorSelectedState);
}

bool CKtvPromotionWidgetControl::HasAttention() const
{
    return m_pPromotionsHelperService && m_pPromotionsHelperService->HasActiveUserAttention();
}

void CKtvPromotionWidgetControl::SetHighlight(bool bOn)
{
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->spHighlightIndicator)
        m_pDisplayObjectsSet->spHighlightIndicator->SetVisible(bOn);
}

void CKtvPromotionWidgetControl::SetSelectedState(bool bSelected, bool bForce)
{
    if (!bForce && bSelected == m_bSelected)
        return;
    // Stored before the object check, so a state set without objects can still be applied by a
    // later forced call.
    m_bSelected = bSelected;
    if (!m_pDisplayObjectsSet)
        return;
    // The image is tinted when there is one; the container's own selected state is the substitute
    // for a layout without it.
    if (m_pDisplayObjectsSet->spImage)
        m_pDisplayObjectsSet->spImage->SetColor(
            libzarn::SColor(bSelected ? m_uColorSelectedState : m_uColorNormalState));
    else if (m_pDisplayObjectsSet->spContainer)
        m_pDisplayObjectsSet->spContainer->SetSelectedState(bSelected);
}

bool CKtvPromotionWidgetControl::Show(bool bShow)
{
    if (!m_pStage || !m_pDisplayObjectsSet || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        if (m_pPromotionsHelperService)
            SetHighlight(HasAttention());
    } else {
        // Forced, so the normal colour is written even if the flag is already false, and the next
        // showing starts unselected.
        SetSelectedState(false, true);
    }
    if (m_pDisplayObjectsSet->spContainer)
        m_pDisplayObjectsSet->spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

int CKtvPromotionWidgetControl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pDisplayObjectsSet || !m_pDisplayObjectsSet->spContainer)
        return MESSAGE_PASSED_ON;
    // Messages with a target are the press and the view's shown or hidden notices; attention
    // changes and the disconnect are handled only without a target.
    if (pTarget) {
        if (nId == libzarn::ZRM_LCLICK && pTarget == m_pDisplayObjectsSet->spContainer.get()) {
            CKtvStageLock lock(m_pStage);
            // The press clears the marker at once, but the selected look waits for the view's
            // shown message.
            SetHighlight(false);
            m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_OPEN_AT_TABLE, CKtvVariant());
            return MESSAGE_CONSUMED;
        }
        if (nId == ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN || nId == ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN) {
            CKtvStageLock lock(m_pStage);
            SetSelectedState(nId == ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN, false);
        }
        return MESSAGE_PASSED_ON;
    }
    // Show(false) below takes this lock again on the same thread, so the lock has to allow
    // nesting.
    CKtvStageLock lock(m_pStage);
    // Attention raised while the button is selected is ignored; attention going off clears the
    // marker in either state.
    if (nId == ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_ON && !m_bSelected)
        SetHighlight(true);
    else if (nId == ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_OFF)
        SetHighlight(false);
    else if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED)
        Show(false);
    return MESSAGE_PASSED_ON;
}

void CKtvPromotionWidgetControl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pDisplayObjectsSet || !m_pDisplayObjectsSet->spContainer)
        return;
    CKtvStageLock lock(m_pStage);
    // m_bVisible stays true here, which is how OnOrientationChanged knows to bring the button
    // back.
    m_pDisplayObjectsSet->spContainer->SetVisible(false);
}

void CKtvPromotionWidgetControl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Kept even for a hidden button, so that a later Show resolves its objects on the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (!m_bSelected && m_pPromotionsHelperService)
        SetHighlight(HasAttention());
    // Forced because the flag has not changed while the objects may be another stage's, which have
    // not received this state yet.
    SetSelectedState(m_bSelected, true);
    if (m_pDisplayObjectsSet->spContainer)
        m_pDisplayObjectsSet->spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
