// The prize-drop win popup in its least form: its container's visibility and the notices of its changes; the
// appear animation, tier icon and described prize come with the popup's own layout.

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableWinPopup.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

bool CKtvPrizeDropPromoTableWinPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                             CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !pDefinitions || m_strPrefix.empty() || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_spContainer = spContainer;
    m_pStage = spContainer->GetStage();
    return true;
}

bool CKtvPrizeDropPromoTableWinPopup::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    m_pStage->Lock();
    m_spContainer->SetVisible(bShow);
    m_pStage->Unlock();
    m_bVisible = bShow;
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN
                                         : ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

void CKtvPrizeDropPromoTableWinPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/,
                                                           libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
}

void CKtvPrizeDropPromoTableWinPopup::SetPrizeAndTier(const Str& strPrize, int32_t nTier)
{
    m_strPrize = strPrize;
    m_nTier = nTier;
}

} // namespace ktvpokerlib
