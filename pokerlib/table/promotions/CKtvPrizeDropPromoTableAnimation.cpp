// The prize-drop animation in its least form: its container shown from the start of the animation until the
// table hides it; the celebration's own frames come with the theme's and the definitions' animation objects.

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableAnimation.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

namespace ktvpokerlib {

bool CKtvPrizeDropPromoTableAnimation::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                              CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !pDefinitions || m_strPrefix.empty() || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_spContainer = spContainer;
    m_pStage = spContainer->GetStage();
    return true;
}

bool CKtvPrizeDropPromoTableAnimation::Show(bool bShow)
{
    if (bShow || !m_bVisible || !m_pStage)
        return false;
    m_pStage->Lock();
    m_spContainer->SetVisible(false);
    m_pStage->Unlock();
    m_bVisible = false;
    return true;
}

void CKtvPrizeDropPromoTableAnimation::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/,
                                                            libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
}

bool CKtvPrizeDropPromoTableAnimation::StartAnimation(int32_t /*nTier*/)
{
    if (!m_pStage || m_bVisible)
        return false;
    m_pStage->Lock();
    m_spContainer->SetVisible(true);
    m_pStage->Unlock();
    m_bVisible = true;
    return true;
}

} // namespace ktvpokerlib
