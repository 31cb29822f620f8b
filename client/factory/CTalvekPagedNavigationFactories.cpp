#include "client/factory/CTalvekPagedNavigationFactories.h"

#include "client/factory/CTalvekLibraryFactory.h"
#include "pokerlib/displayobject/CGameLabSectionPagesAccordion.h"
#include "pokerlib/displayobject/CProgressPageIndicator.h"
#include "pokerlib/displayobject/CPromoViewTabControl.h"

bool CTalvekPagedNavigationFactories::Install()
{
    bool bAll = CTalvekLibraryFactory::SetDisplayObjectFactory(
        "gameLabAccordion", &ktvpokerlib::CGameLabSectionPagesAccordion::CreateWithInit);
    bAll = CTalvekLibraryFactory::SetDisplayObjectFactory("promoviewtabctrl",
                                                          &ktvpokerlib::CPromoViewTabControl::CreateWithInit) &&
           bAll;
    bAll = CTalvekLibraryFactory::SetDisplayObjectFactory("progresspageindicator",
                                                          &ktvpokerlib::CProgressPageIndicator::CreateWithInit) &&
           bAll;
    return bAll;
}
