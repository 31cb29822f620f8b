// The info popup: its close button and check box found by the popup name's suffixes on each stage.

#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"

#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

// Runs a panel with one record of display objects per stage and posts a message for each change
// made through Show. Create has to succeed first: it takes the popup name from the container's id,
// keeps the stage, and refuses a second call. Show, the close button and the orientation pair then
// work on the current record, which AssignObjects fills by name. A turn hides the old container,
// carries the tick over and shows the new container without posting, since m_bVisible stays true
// throughout.
bool CKtvPromoGameInfoPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container || m_pStage)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strPopupName = pszId;
    m_pStage = pStage;
    CKtvStageLock lock(pStage);
    m_records.Select(pStage).spContainer = container;
    AssignObjects(pStage);
    return true;
}

// Fills only the gaps in the stage's record, so a repeated call keeps what was found and tries
// again for what was not. For a popup named "Rules" it looks up "RulesButtonClose" and
// "RulesCheckBox".
void CKtvPromoGameInfoPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SObjects& record = m_records.Select(pStage);
    if (!record.spContainer)
        record.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strPopupName));
    if (!record.spContainer)
        return;
    if (!record.spCloseButton)
        record.spCloseButton = pStage->GetDisplayObjectPtr(std::string(m_strPopupName) + "ButtonClose");
    if (!record.spCheckBox)
        record.spCheckBox = pStage->GetDisplayObjectPtr(std::string(m_strPopupName) + "CheckBox");
}

int CKtvPromoGameInfoPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    const SObjects* pRecord = m_records.Current();
    // A record without close button holds null here, which cannot equal the non-null target, so
    // the message is passed on.
    if (!m_bVisible || nId != libzarn::ZRM_LCLICK_END || !pTarget || !pRecord || pRecord->spCloseButton.get() != pTarget)
        return MESSAGE_PASSED_ON;
    Show(false);
    return MESSAGE_CONSUMED;
}

bool CKtvPromoGameInfoPopup::GetVisible() const
{
    return m_bVisible;
}

bool CKtvPromoGameInfoPopup::Show(bool bShow)
{
    // An unchanged state returns before the post, so a repeated call sends no second message.
    if (!m_pStage || !m_records.Current() || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow)
        AssignObjects(m_pStage);
    SObjects* pRecord = m_records.Current();
    // Opening starts unticked. Hiding leaves the tick alone, so it can still be read afterwards.
    if (bShow && pRecord->spCheckBox) {
        pRecord->spCheckBox->SetSelectedState(false);
        pRecord->spCheckBox->SetVisible(m_bCheckBoxActive);
    }
    if (pRecord->spContainer)
        pRecord->spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_SHOWN
                                         : ZRM_KTVPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

void CKtvPromoGameInfoPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    SObjects* pRecord = m_records.Current();
    if (!m_bVisible || !pRecord)
        return;
    // Must be read before the stage changes, because the new stage has its own check box.
    m_bSavedCheckBoxSelected = pRecord->spCheckBox && pRecord->spCheckBox->GetSelectedState();
    if (pRecord->spContainer)
        pRecord->spContainer->SetVisible(false);
}

void CKtvPromoGameInfoPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Kept even while hidden, because the next Show(true) looks up its objects on this stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    SObjects* pRecord = m_records.Current();
    if (pRecord->spCheckBox) {
        pRecord->spCheckBox->SetSelectedState(m_bSavedCheckBoxSelected);
        pRecord->spCheckBox->SetVisible(m_bCheckBoxActive);
    }
    if (pRecord->spContainer)
        pRecord->spContainer->SetVisible(true);
}

bool CKtvPromoGameInfoPopup::IsCheckBoxActive() const
{
    return m_bCheckBoxActive;
}

void CKtvPromoGameInfoPopup::SetCheckBoxActive(bool bActive)
{
    if (bActive == m_bCheckBoxActive)
        return;
    m_bCheckBoxActive = bActive;
    SObjects* pRecord = m_records.Current();
    // While hidden only the flag changes; the next Show(true) applies it to the box.
    if (!m_bVisible || !pRecord || !pRecord->spCheckBox)
        return;
    CKtvStageLock lock(m_pStage);
    pRecord->spCheckBox->SetSelectedState(false);
    pRecord->spCheckBox->SetVisible(bActive);
}

bool CKtvPromoGameInfoPopup::GetCheckBoxSelectedState() const
{
    const SObjects* pRecord = m_records.Current();
    return pRecord && pRecord->spCheckBox && pRecord->spCheckBox->GetSelectedState();
}

} // namespace ktvpokerlib
