// The table's overlay buttons: the main-menu, exit, chat-open, sit-in and manual rabbit-hunt buttons answer their
// clicks here, and the main slide menu's open and closed notices keep the one-touch layer and its button in step.

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"

namespace ktvpokerlib {

namespace {

bool IsSender(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const libzarn::IDisplayObject* pSender)
{
    return spObject && spObject.get() == pSender;
}

void SetVisibleLocked(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (!spObject)
        return;
    CKtvStageLock lock(spObject->GetStage());
    spObject->SetVisible(bVisible);
}

} // namespace

int CKtvPokerTableBase::HandleOverlayClick(libzarn::IDisplayObject* pSender)
{
    if (!pSender)
        return -1;
    if (IsSender(m_spMainMenuButton, pSender)) {
        if (m_spMainSlideMenu && m_spMainSlideMenu->Show(true))
            SetVisibleLocked(m_spMainMenuButton, false);
        return 0;
    }
    if (IsSender(m_spExitButton, pSender)) {
        if ((m_spParameters && m_spParameters->m_bRailing) || !m_spLeaveSitOutUI)
            PostToMainStage(ZRM_KTVPOKERLIB_KTVPOKER_TABLE_EXIT_REQUEST, CKtvVariant());
        else if (m_spLeaveSitOutUI->Show(true))
            SetVisibleLocked(m_spExitButton, false);
        return 0;
    }
    if (IsSender(m_spChatOpenButton, pSender)) {
        libzarn::IStage* pStage = m_spChatOpenButton->GetStage();
        if (pStage) {
            CKtvStageLock lock(pStage);
            if (m_spChatOpenButton->GetVisible()) {
                pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOW, CKtvVariant());
                m_spChatOpenButton->SetVisible(false);
            }
        }
        return 0;
    }
    if (IsSender(m_spSitInButton, pSender)) {
        if (m_spLeaveSitOutUI)
            m_spLeaveSitOutUI->SubmitSitoutmode(0);
        return 0;
    }
    if (IsSender(m_spRabbitHuntManualButton, pSender)) {
        OnManualRabbitHuntClicked();
        return 0;
    }
    return -1;
}

void CKtvPokerTableBase::OnManualRabbitHuntClicked()
{
    {
        CKtvStageLock lock(m_pMainStage);
        CKtvPokerDataTableState* pState = GetCurrentTableState();
        const auto spTags = pState ? pState->GetTagData() : nullptr;
        if (const CKtvPokerTableTagFinishedWinner* pFinished = spTags ? spTags->GetFinishedWinnerData() : nullptr)
            AnimateRabbitHuntCards(pFinished->GetRabbitHuntData(), "rabbitHuntAppear");
    }
    // The button's own activation period ends with the click; the display time still clears the board.
    if (m_spRabbitHuntManualButton) {
        CKtvStageLock lock(m_spRabbitHuntManualButton->GetStage());
        m_spRabbitHuntManualButton->SetTimer(0, false);
        m_spRabbitHuntManualButton->SetVisible(false);
    }
}

int CKtvPokerTableBase::HandleMainSlideMenuShown(bool bOpened)
{
    if (!m_spMainSlideMenu)
        return -1;
    if (bOpened) {
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(m_spMainSlideMenu.get(), nullptr);
        return 0;
    }
    // Cleared only while it is the menu's: another popup on show stays open.
    m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, m_spMainSlideMenu.get());
    SetVisibleLocked(m_spMainMenuButton, true);
    return 0;
}

} // namespace ktvpokerlib
