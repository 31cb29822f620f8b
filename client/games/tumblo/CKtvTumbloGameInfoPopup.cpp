// The flip info popup's own notices around the shared popup.

#include "client/games/tumblo/CKtvTumbloGameInfoPopup.h"

#include "client/games/tumblo/TumbloGameMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvVariant.h"

namespace ketra_tumblo {

// Wraps the shared popup so that its stage is told by message whenever it is shown or hidden.
bool CKtvTumbloGameInfoPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!CKtvPromoGameInfoPopup::Create(container, pDefinitions))
        return false;
    m_pPopupStage = container->GetStage();
    return true;
}

bool CKtvTumbloGameInfoPopup::Show(bool bShow)
{
    // A refused change posts nothing, so each message stands for a call the shared popup accepted.
    if (!CKtvPromoGameInfoPopup::Show(bShow))
        return false;
    // Without a stage the popup still works, only unannounced.
    if (m_pPopupStage)
        m_pPopupStage->PostFrameworkMessage(bShow ? ZRM_KETRA_TUMBLO_INFO_POPUP_SHOWN : ZRM_KETRA_TUMBLO_INFO_POPUP_HIDDEN,
                                            CKtvVariant());
    return true;
}

void CKtvTumbloGameInfoPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                   libzarn::IStage* pStage)
{
    CKtvPromoGameInfoPopup::OnOrientationChanged(eOrientation, pStage);
    // Later messages must go to the new orientation's stage; a null stage keeps the former one.
    if (pStage)
        m_pPopupStage = pStage;
}

} // namespace ketra_tumblo
