// The table's main slide menu: made with the table, so that its rows follow this table's kind, buy-in and
// leaderboards, and created on the modal stage's container with the table's definitions.

#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/menus/CKtvPokerPlayTableSlideMenu.h"

namespace ktvpokerlib {

std::shared_ptr<CKtvPokerPlayTableSlideMenu> CKtvPokerTableBase::CreateMainSlideMenu(libzarn::CStage* pStage)
{
    if (!pStage)
        return nullptr;
    auto spMenu = std::make_shared<CKtvPokerPlayTableSlideMenu>(this);
    if (!spMenu->Create(FindLayoutObject(pStage, "tableMainSlideMenuContainer"), &m_objModuleDef))
        return nullptr;
    return spMenu;
}

} // namespace ktvpokerlib
