// The table's modal stage objects: the full-screen message box of the table's modal queue, the leave and sit-out
// popup, the players-waiting screen's fallback, the sit-in button, and the centred notification text and nudge rules.

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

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
    // The hand ranking is a feature still to come.
    auto spLeaveSitOut = std::make_shared<CKtvPokerTableLeaveSitOutUI>(this);
    if (CreateRegisteredView(pStage, "tableLeaveSitOutPopup", spLeaveSitOut, spLeaveSitOut, TABLE_STAGE_MODAL))
        m_spLeaveSitOutUI = spLeaveSitOut;
    CreatePokerTablePlayersWaitingScreen(pStage, TABLE_STAGE_MODAL);
    // The one window's tab control, and the reality check and disconnection indicator of separate windows, come
    // with their features.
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

void CKtvPokerTableBase::CreatePokerTablePlayersWaitingScreen(libzarn::CStage* pStage, eTableStageType /*eKind*/)
{
    // The waiting screen is a feature still to come: it would be tried on the layout stage, then on the modal one.
    (void)pStage;
}

void CKtvPokerTableBase::ShowCentredNotificationPanel(const Str& /*strText*/)
{
    // No centred notification panel until its feature comes.
}

void CKtvPokerTableBase::HideCentredNotificationPanel() {}

} // namespace ktvpokerlib
