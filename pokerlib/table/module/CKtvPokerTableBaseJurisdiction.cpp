// The table's jurisdiction elements: one container on the layout stage that builds the player's country item.

#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIContainer.h"

namespace ktvpokerlib {

void CKtvPokerTableBase::CreateJurisdictionUIContainer(libzarn::CStage* pStage)
{
    if (!pStage || m_spJurisdictionUIContainer)
        return;
    auto spContainer = std::make_shared<CKtvPokerJurisdictionUIContainer>();
    // The container works on the stage itself: its item finds the objects anywhere on it.
    if (!spContainer->Create(pStage->GetSelfDisplayObjectPtr(), &m_objModuleDef))
        return;
    RegisterMessageHandlerUIElement(spContainer);
    RegisterCommonUIView(spContainer, TABLE_STAGE_LAYOUT);
    m_spJurisdictionUIContainer = spContainer;
}

} // namespace ktvpokerlib
