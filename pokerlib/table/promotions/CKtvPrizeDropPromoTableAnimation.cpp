// The prize-drop animation in its least form: its container shown from the start of the animation until the
// table hides it; the celebration's own frames come with the theme's and the definitions' animation objects.

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableAnimation.h"

namespace ktvpokerlib {

bool CKtvPrizeDropPromoTableAnimation::Show(bool bShow)
{
    if (bShow || !m_bVisible || !m_pStage)
        return false;
    SetContainerVisible(false);
    return true;
}

bool CKtvPrizeDropPromoTableAnimation::StartAnimation(int32_t /*nTier*/)
{
    if (!m_pStage || m_bVisible)
        return false;
    SetContainerVisible(true);
    return true;
}

} // namespace ktvpokerlib
