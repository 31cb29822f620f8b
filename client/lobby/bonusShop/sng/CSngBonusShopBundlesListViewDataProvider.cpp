/*
 * Turns the two lowest bits of a record's filter value into the variant images of a sit-and-go
 * cell.
 */
#include "client/lobby/bonusShop/sng/CSngBonusShopBundlesListViewDataProvider.h"

using Provider = CSngBonusShopBundlesListViewDataProvider;

void Provider::FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                              bool bAffordable)
{
    // Value 3 shows both images and the separator, 2 only the second image, and 0 none of them.
    const bool bFirst = (record.uFilterValue & 1u) != 0;
    const bool bSecond = (record.uFilterValue & 2u) != 0;
    std::shared_ptr<libzarn::IDisplayObject> spHold;
    SetVisible(Child(pCell, items.imageGameVariant0, spHold), bFirst);
    SetVisible(Child(pCell, items.objGameVariantsSeparator, spHold), bFirst && bSecond);
    SetVisible(Child(pCell, items.imageGameVariant1, spHold), bSecond);
    SetVisible(Child(pCell, items.imageDisabledOverlay, spHold), !bAffordable);
}
