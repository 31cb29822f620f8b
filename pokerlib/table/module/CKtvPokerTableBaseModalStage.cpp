// The table's modal stage objects: the full-screen message box of the table's modal queue, the slide menu, the leave
// and sit-out popup, the players-waiting screen's fallback, the window-level items of the one window (the tab
// control) or of a separate window (the disconnection indicator), and the centred notification text.

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/ui/status/CKtvDisconnectionView.h"
#include "pokerlib/ui/tabs/CAppAuxTabControl.h"

namespace ktvpokerlib {

void CKtvPokerTableBase::CreateModalStageUIElements(libzarn::CStage* pStage)
{
    if (!pStage)
        return;
    CreateModalMsgBoxUIObject(pStage, &m_objModuleDef);
    if ((m_spMainSlideMenu = CreateMainSlideMenu(pStage))) {
        RegisterMessageHandlerUIElement(m_spMainSlideMenu);
        RegisterCommonUIView(m_spMainSlideMenu, TABLE_STAGE_MODAL);
    }
    CreateHandRankingPopup(pStage);
    auto spLeaveSitOut = std::make_shared<CKtvPokerTableLeaveSitOutUI>(this);
    if (CreateRegisteredView(pStage, "tableLeaveSitOutPopup", spLeaveSitOut, spLeaveSitOut, TABLE_STAGE_MODAL))
        m_spLeaveSitOutUI = spLeaveSitOut;
    CreatePokerTablePlayersWaitingScreen(pStage, TABLE_STAGE_MODAL);
    CreateWindowModeItems(pStage);
}

void CKtvPokerTableBase::CreateWindowModeItems(libzarn::CStage* pStage)
{
    if (m_spOneWindowModeManager) {
        // The one window has the tab control between its tables, and no window of the table's own to watch.
        auto spTabs = std::make_shared<CAppAuxTabControl>();
        spTabs->SetLocationType(CAppAuxTabControl::LOCATION_TYPE_TABLE);
        spTabs->SetTableInstance(this);
        // Shown by OnCreateTableLayout once the modal stage's lock is let go.
        if (CreateRegisteredView(pStage, "pokerAppAuxTabControl", spTabs, spTabs, TABLE_STAGE_MODAL)) {
            m_spAuxTabControl = spTabs;
            m_bAuxTabControlMade.store(true, std::memory_order_release);
        }
        return;
    }
    // A separate window: the server's reality check, then the indicator of a lost connection.
    CreateRealityCheckPopup(pStage);
    auto spDisconnection = std::make_shared<CKtvDisconnectionView>();
    if (CreateRegisteredView(pStage, "disconnectedIndicator", spDisconnection, spDisconnection, TABLE_STAGE_MODAL))
        m_spDisconnectionView = spDisconnection;
}

void CKtvPokerTableBase::CreateModalMsgBoxUIObject(libzarn::CStage* pStage, CKtvObject* pDefinitions)
{
    if (m_spFullScreenMsgBox || !pStage)
        return;
    auto spBox = std::make_shared<CKtvFullScreenMsgBox>();
    if (!spBox->Create(FindLayoutObject(pStage, "appFullScreenMsgBox"), pDefinitions))
        return;
    m_spFullScreenMsgBox = spBox;
    RegisterCommonUIView(spBox, TABLE_STAGE_MODAL);
}

} // namespace ktvpokerlib
