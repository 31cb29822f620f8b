// The boost prize popup: its objects per stage, showing and hiding, the prize text and its closing.

#include "pokerlib/table/variants/zentrix/CZentrixBoostPrizeInfoPopup.h"

#include <cstdio>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/variants/zentrix/CZentrixBoostPromoTableView.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

CZentrixBoostPrizeInfoPopup::CZentrixBoostPrizeInfoPopup() = default;

CZentrixBoostPrizeInfoPopup::~CZentrixBoostPrizeInfoPopup() = default;

bool CZentrixBoostPrizeInfoPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject*)
{
    if (!spContainer || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    m_pStage = spContainer->GetStage();
    AssignObjects(m_pStage);
    return true;
}

void CZentrixBoostPrizeInfoPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    m_pSet = upSet.get();
    // A set is filled once per stage. While the container is not found, each call looks the
    // objects up again.
    if (m_pSet->spContainer)
        return;
    const std::string strId = m_strContainerId.c_str();
    m_pSet->spContainer = pStage->GetDisplayObjectPtr(strId);
    m_pSet->pCloseButton = pStage->GetDisplayObject(strId + "ButtonClose");
    m_pSet->pPrizeText = dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(strId + "TextPrize"));
}

bool CZentrixBoostPrizeInfoPopup::Show(bool bShow)
{
    // Hiding drops the prize id, so SetPrizeId has to be called again before each new Show(true).
    if (!m_pStage || bShow == m_bVisible || (bShow && m_nPrizeId < 1))
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow)
        AssignObjects(m_pStage);
    else
        m_nPrizeId = 0;
    // Runs after the id was cleared on hiding, so the text field gets the empty key and no old
    // prize is left in it.
    UpdatePrizeText();
    if (m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CZentrixBoostPrizeInfoPopup::SetPrizeId(int32_t nPrizeId)
{
    if (nPrizeId == m_nPrizeId)
        return;
    m_nPrizeId = nPrizeId;
    // While hidden only the id is stored; Show sets the text once the objects of the current stage
    // are assigned.
    if (m_bVisible)
        UpdatePrizeText();
}

void CZentrixBoostPrizeInfoPopup::UpdatePrizeText()
{
    if (!m_pSet || !m_pSet->pPrizeText)
        return;
    char szKey[64] = "";
    if (m_nPrizeId > 0)
        std::snprintf(szKey, sizeof(szKey), CZentrixBoostPromoTableView::PRIZE_TEXT_KEY_FORMAT, m_nPrizeId);
    m_pSet->pPrizeText->SetTextLangId(szKey);
}

int CZentrixBoostPrizeInfoPopup::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pSet)
        return -1;
    if (nMessageId == libzarn::ZRM_LCLICK_END && pSender && pSender == m_pSet->pCloseButton) {
        Show(false);
        return 0;
    }
    // The key is set again after a language change, and the result stays -1 as for a message that
    // was not handled.
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED && !pSender) {
        CKtvStageLock lock(m_pStage);
        UpdatePrizeText();
    }
    return -1;
}

void CZentrixBoostPrizeInfoPopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

bool CZentrixBoostPrizeInfoPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    // Pointers are compared directly without walking up the parents: only the container itself and
    // the close button count as inside.
    return m_bVisible && m_pSet && pPressed &&
           (pPressed == m_pSet->spContainer.get() || pPressed == m_pSet->pCloseButton);
}

void CZentrixBoostPrizeInfoPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // The container is hidden directly and not through Show(false), which would forget the prize.
    // m_bVisible stays true and tells OnOrientationChanged to bring the popup back.
    if (m_bVisible && m_pSet && m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CZentrixBoostPrizeInfoPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    // A hidden popup only notes the new stage; its objects are assigned at the next Show.
    if (!m_bVisible || !pStage)
        return;
    AssignObjects(pStage);
    UpdatePrizeText();
    // Show(true) would do nothing here, because m_bVisible is still set from before the turn.
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
