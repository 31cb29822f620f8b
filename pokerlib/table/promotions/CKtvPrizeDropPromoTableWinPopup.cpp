// The prize-drop win popup in its least form: its container's visibility and the notices of its changes, posted
// after the lock is released; the appear animation, tier icon and described prize come with the popup's layout.

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableWinPopup.h"

#include "framework/stage/IStage.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

bool CKtvPrizeDropPromoTableWinPopup::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    SetContainerVisible(bShow);
    m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN
                                         : ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_HIDDEN,
                                   CKtvVariant());
    return true;
}

void CKtvPrizeDropPromoTableWinPopup::SetPrizeAndTier(const Str& strPrize, int32_t nTier)
{
    m_strPrize = strPrize;
    m_nTier = nTier;
}

} // namespace ktvpokerlib
