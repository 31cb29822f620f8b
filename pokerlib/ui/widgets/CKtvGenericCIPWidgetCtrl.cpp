/*
 * Runs a lobby button that tints its image by hover and selection and posts a launch message when
 * clicked. Create finds the service and the container, AssignObjects binds the display objects of
 * the current stage, and Show opens the button while the service is available. OnMessage turns
 * mouse, lobby-view and game-update messages into state, and SetSelectedState is the step that
 * carries that state to the screen. An orientation change hides the button and then binds it to
 * the new stage, with selection and m_bVisible kept.
 */
#include "pokerlib/ui/widgets/CKtvGenericCIPWidgetCtrl.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"

namespace ktvpokerlib {

bool CKtvGenericCIPWidgetCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerCIPService::IID, &pService) || !pService)
        return false;
    m_pCIPService = static_cast<IKtvPokerCIPService*>(pService);
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    m_pStage = container->GetStage();
    // The id is kept rather than the object, because AssignObjects has to find the matching
    // container again on another stage.
    m_strContainerId = container->GetID();
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    return true;
}

void CKtvGenericCIPWidgetCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    // A filled record means this stage was bound before, so the lookups and the tag are skipped. A
    // container that was not found leaves the record empty, and the next call tries again.
    if (set.spContainer)
        return;
    const std::string strId(m_strContainerId.c_str());
    set.spContainer = pStage->GetDisplayObjectPtr(strId);
    if (!set.spContainer)
        return;
    // A container whose tag holds a childrenPatterns map has its children found by pattern.
    // Without the map they are found by id: container "cip" leads to "cipImage" and
    // "cipContainerFreeSpinsIndicator".
    if (dbread::IsMap(dbread::Find(set.spContainer->GetTag(), "childrenPatterns"))) {
        set.spButtonImage = loyaltyview::ByPattern(set.spContainer.get(), "buttonImage");
        set.spFreeSpinsIndicator = loyaltyview::ByPattern(set.spContainer.get(), "containerFreeSpinsIndicator");
    } else {
        set.spButtonImage = pStage->GetDisplayObjectPtr(strId + "Image");
        set.spFreeSpinsIndicator = pStage->GetDisplayObjectPtr(strId + "ContainerFreeSpinsIndicator");
    }
    ReadTag(set.spContainer->GetTag());
}

// A key missing from the tag leaves its field alone, so values read on one stage carry over to the
// next. With colorNormalState alone, the plain and the hover colour both take its value;
// colorHoverNormalState then replaces just the hover one.
void CKtvGenericCIPWidgetCtrl::ReadTag(const CKtvVariant& tag)
{
    // In this order: a hover colour given after its plain colour overrides it.
    if (const CKtvVariant* pValue = dbread::Find(tag, "colorNormalState"))
        m_uColorNormalState = m_uColorHoverNormalState = dbread::UInt(pValue, m_uColorNormalState);
    if (const CKtvVariant* pValue = dbread::Find(tag, "colorHoverNormalState"))
        m_uColorHoverNormalState = dbread::UInt(pValue, m_uColorHoverNormalState);
    if (const CKtvVariant* pValue = dbread::Find(tag, "colorSelectedState"))
        m_uColorSelectedState = m_uColorHoverSelectedState = dbread::UInt(pValue, m_uColorSelectedState);
    if (const CKtvVariant* pValue = dbread::Find(tag, "colorHoverSelectedState"))
        m_uColorHoverSelectedState = dbread::UInt(pValue, m_uColorHoverSelectedState);
    if (const CKtvVariant* pValue = dbread::Find(tag, "resetFreeSpinsIndicatorOnClick"))
        m_bResetFreeSpinsIndicatorOnClick = dbread::Bool(pValue, m_bResetFreeSpinsIndicatorOnClick);
}

uint32_t CKtvGenericCIPWidgetCtrl::StateColor() const
{
    if (m_bSelected)
        return m_bHovered ? m_uColorHoverSelectedState : m_uColorSelectedState;
    return m_bHovered ? m_uColorHoverNormalState : m_uColorNormalState;
}

// bForce repaints although the selection is the same. Hover changes, newly bound objects and
// service updates need it, since none of them changes bSelected.
void CKtvGenericCIPWidgetCtrl::SetSelectedState(bool bSelected, bool bForce)
{
    if (!bForce && bSelected == m_bSelected)
        return;
    m_bSelected = bSelected;
    // The selection is stored before this check, so one set before Create is not lost: Show paints
    // it with a forced call.
    if (!m_pDisplayObjectsSet)
        return;
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    // Without a button image the container's own selected state is used instead, and the four
    // colours have no effect.
    if (set.spButtonImage)
        set.spButtonImage->SetColor(libzarn::SColor(StateColor()));
    else if (set.spContainer)
        set.spContainer->SetSelectedState(bSelected);
    if (set.spFreeSpinsIndicator) {
        const bool bHeld = m_pCIPService && m_pCIPService->GetOverallFreeSpinsCount() > 0;
        // With 3 free spins the marker shows on an unselected button. On a selected one it is
        // hidden while m_bResetFreeSpinsIndicatorOnClick is true, and it comes back when the
        // selection ends.
        set.spFreeSpinsIndicator->SetVisible(bHeld && !(m_bSelected && m_bResetFreeSpinsIndicatorOnClick));
    }
}

void CKtvGenericCIPWidgetCtrl::HideContainer()
{
    if (m_pDisplayObjectsSet)
        loyaltyview::SetVisible(m_pDisplayObjectsSet->spContainer, false);
}

// Returns true when the visibility changed. A request for the present state returns false, as does
// an opening refused for lack of the service.
bool CKtvGenericCIPWidgetCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_pDisplayObjectsSet || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (!bShow) {
        // OnMessage ignores the mouse while the button is hidden, so a leave would be missed and
        // the button would reopen in its hover colour.
        m_bHovered = false;
        HideContainer();
        m_bVisible = false;
        return true;
    }
    AssignObjects(m_pStage);
    if (!m_pCIPService || !m_pCIPService->IsAvailable()) {
        HideContainer();
        return false;
    }
    SetSelectedState(m_bSelected, true);
    loyaltyview::SetVisible(m_pDisplayObjectsSet->spContainer, true);
    m_bVisible = true;
    return true;
}

int CKtvGenericCIPWidgetCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pDisplayObjectsSet || !m_pDisplayObjectsSet->spContainer)
        return MESSAGE_PASSED_ON;
    SDisplayObjectsSet& set = *m_pDisplayObjectsSet;
    const bool bOnContainer = pTarget && pTarget == set.spContainer.get();
    if (bOnContainer && nId == libzarn::ZRM_LCLICK_END) {
        CKtvStageLock lock(m_pStage);
        // The marker goes at the click, without waiting for the lobby view's notice. The next
        // SetSelectedState that gets through works it out afresh from the service's count.
        if (m_bResetFreeSpinsIndicatorOnClick)
            loyaltyview::SetVisible(set.spFreeSpinsIndicator, false);
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH, CKtvVariant());
        return MESSAGE_PASSED_ON;
    }
    if (bOnContainer && (nId == libzarn::ZRM_MOUSE_OVER || nId == libzarn::ZRM_MOUSE_LEAVE)) {
        CKtvStageLock lock(m_pStage);
        m_bHovered = nId == libzarn::ZRM_MOUSE_OVER;
        SetSelectedState(m_bSelected, true);
        return MESSAGE_CONSUMED;
    }
    if (pTarget && (nId == ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN || nId == ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_HIDDEN)) {
        CKtvStageLock lock(m_pStage);
        // Not forced, so a repeated notice for the same state repaints nothing.
        SetSelectedState(nId == ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN, false);
        return MESSAGE_PASSED_ON;
    }
    if (!pTarget && (nId == ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED || nId == ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED)) {
        CKtvStageLock lock(m_pStage);
        // Show takes the stage lock a second time here, so the lock must allow nesting on one
        // thread. Once hidden this way, later updates do not bring the button back, as OnMessage
        // returns early; a new Show(true) is needed.
        if (m_pCIPService->IsAvailable())
            SetSelectedState(m_bSelected, true);
        else
            Show(false);
    }
    return MESSAGE_PASSED_ON;
}

void CKtvGenericCIPWidgetCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // m_bVisible stays true on purpose of the pair: OnOrientationChanged reads it to decide
    // whether to show the button again.
    m_bHovered = false;
    HideContainer();
}

void CKtvGenericCIPWidgetCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    // A hidden button just remembers the new stage; the next Show(true) binds its objects there.
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    SetSelectedState(m_bSelected, true);
    loyaltyview::SetVisible(m_pDisplayObjectsSet->spContainer, true);
}

} // namespace ktvpokerlib
