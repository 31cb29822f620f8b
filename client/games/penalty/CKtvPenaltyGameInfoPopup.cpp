// The penalty info popup's own notices around the shared popup.

#include "client/games/penalty/CKtvPenaltyGameInfoPopup.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "client/games/penalty/PenaltyGameMessageIds.h"
#include "shared/variant/CKtvVariant.h"

namespace ketra_penalty {

// The base runs first, and the stage is remembered only once it has succeeded, so a failed Create
// leaves m_pPopupStage unset.
bool CKtvPenaltyGameInfoPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                      CKtvObject* pDefinitions)
{
    if (!CKtvPromoGameInfoPopup::Create(container, pDefinitions))
        return false;
    m_pPopupStage = container->GetStage();
    return true;
}

// The notice follows the base's result: when the base returns false, nothing is posted and
// listeners see no message.
bool CKtvPenaltyGameInfoPopup::Show(bool bShow)
{
    if (!CKtvPromoGameInfoPopup::Show(bShow))
        return false;
    if (m_pPopupStage)
        m_pPopupStage->PostFrameworkMessage(bShow ? ZRM_KETRA_PENALTY_INFO_POPUP_SHOWN : ZRM_KETRA_PENALTY_INFO_POPUP_HIDDEN,
                                            CKtvVariant());
    return true;
}

// Later notices have to go to the stage now in use, so the pointer moves with it; a null stage
// keeps the previous one.
void CKtvPenaltyGameInfoPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                    libzarn::IStage* pStage)
{
    CKtvPromoGameInfoPopup::OnOrientationChanged(eOrientation, pStage);
    if (pStage)
        m_pPopupStage = pStage;
}

} // namespace ketra_penalty
