/*
 * Hands three CreateWithInit functions to the library factory's table under their layout type
 * names. The table is only filled here; the types reach the framework when
 * CTalvekLibraryFactory::RegisterDisplayObjects runs afterwards.
 */
#include "client/factory/CTalvekPagedNavigationFactories.h"

#include "client/factory/CTalvekLibraryFactory.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/displayobject/navigation/CProgressPageIndicator.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"

bool CTalvekPagedNavigationFactories::Install()
{
    bool bAll = CTalvekLibraryFactory::SetDisplayObjectFactory(
        "gameLabAccordion", &ktvpokerlib::CGameLabSectionPagesAccordion::CreateWithInit);
    // The call stands left of && so that it runs even when an earlier name was refused; with bAll
    // first, one failure would skip the remaining types.
    bAll = CTalvekLibraryFactory::SetDisplayObjectFactory("promoviewtabctrl",
                                                          &ktvpokerlib::CPromoViewTabControl::CreateWithInit) &&
           bAll;
    bAll = CTalvekLibraryFactory::SetDisplayObjectFactory("progresspageindicator",
                                                          &ktvpokerlib::CProgressPageIndicator::CreateWithInit) &&
           bAll;
    return bAll;
}
