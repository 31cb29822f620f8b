// The prize drop's views: binding to the container and its stage, and showing the container under the lock.

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableView.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

namespace ktvpokerlib {

bool CKtvPrizeDropPromoTableView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                         CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !pDefinitions || m_strPrefix.empty() || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_spContainer = spContainer;
    m_pStage = spContainer->GetStage();
    return true;
}

void CKtvPrizeDropPromoTableView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/,
                                                       libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
}

void CKtvPrizeDropPromoTableView::SetContainerVisible(bool bVisible)
{
    m_pStage->Lock();
    m_spContainer->SetVisible(bVisible);
    m_pStage->Unlock();
    m_bVisible = bVisible;
}

} // namespace ktvpokerlib
