// The high-roller nights page finds its information text and fills it once per layout.

#include "client/ui/promotions/pages/virtual/CHighrollerNightsVirtualPromoViewPage.h"

void CHighrollerNightsVirtualPromoViewPage::AssignChildren(__SDisplayObjectsSet__& set)
{
    CVirtualPromoViewPageBase::AssignChildren(set);
    set.pTextPromoInfo = TextChild(set, "TextPromoInfo");
    ApplyPromoInfoText(set.pTextPromoInfo);
}
