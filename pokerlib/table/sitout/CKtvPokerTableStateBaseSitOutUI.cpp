/*
 * Gives the states empty Enter and Exit steps, so that each overrides only what it needs, and one
 * shared routine that turns a change into a shown or hidden button or a posted message.
 */
#include "pokerlib/table/sitout/CKtvPokerTableStateBaseSitOutUI.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/sitout/IKtvPokerTableSitOutUIHandler.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

void CKtvPokerTableStateBaseSitOutUI::Enter(IKtvPokerTableSitOutUIHandler*) {}

void CKtvPokerTableStateBaseSitOutUI::Exit(IKtvPokerTableSitOutUIHandler*) {}

void CKtvPokerTableStateBaseSitOutUI::ShowPlayButton(IKtvPokerTableSitOutUIHandler* pHandler, bool bShow)
{
    if (!pHandler)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spButton = pHandler->GetPlayButton();
    // Only showing needs a table id: with id 0 and a button present, showing posts true, while
    // hiding still hides the button and posts nothing.
    if (!spButton || (bShow && pHandler->GetTableId() == 0)) {
        PostHeroSitsOut(pHandler, bShow);
        return;
    }
    spButton->SetVisible(bShow);
    spButton->Invalidate(false);
}

void CKtvPokerTableStateBaseSitOutUI::PostHeroSitsOut(IKtvPokerTableSitOutUIHandler* pHandler, bool bSitsOut)
{
    if (libzarn::IStage* pStage = pHandler ? pHandler->GetSitOutUIAssignedStage() : nullptr)
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED, CKtvVariant(bSitsOut));
}

} // namespace ktvpokerlib
