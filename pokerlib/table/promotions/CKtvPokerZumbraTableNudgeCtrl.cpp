// The jackpot-promotion nudge in its least form: its container's visibility and the container's one-shot timer
// that ends each showing; the nudge's texts and animation come with its layout.

#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"

namespace ktvpokerlib {

int CKtvPokerZumbraTableNudgeCtrl::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& /*payload*/)
{
    if (nId != libzarn::ZRM_STAGE_TIMER || !pSender || pSender != m_spContainer.get())
        return -1;
    Show(false);
    return 0;
}

bool CKtvPokerZumbraTableNudgeCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                           CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || !spContainer->GetStage())
        return false;
    m_spContainer = spContainer;
    m_pStage = spContainer->GetStage();
    return true;
}

bool CKtvPokerZumbraTableNudgeCtrl::Show(bool bShow)
{
    if (!m_spContainer || !m_pStage)
        return false;
    m_pStage->Lock();
    m_spContainer->SetVisible(bShow);
    m_spContainer->SetTimer(bShow ? DISPLAY_TIME_MS : 0, false);
    m_pStage->Unlock();
    m_bVisible = bShow;
    return true;
}

void CKtvPokerZumbraTableNudgeCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/,
                                                         libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
}

} // namespace ktvpokerlib
