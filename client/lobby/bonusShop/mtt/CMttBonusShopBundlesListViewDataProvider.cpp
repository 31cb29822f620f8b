/*
 * Writes the record's name into a tournament cell and toggles its overlay.
 */
#include "client/lobby/bonusShop/mtt/CMttBonusShopBundlesListViewDataProvider.h"

using Provider = CMttBonusShopBundlesListViewDataProvider;

void Provider::FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                              bool bAffordable)
{
    std::shared_ptr<libzarn::IDisplayObject> spHold;
    // One hold can serve both lookups because each child is finished with before the next.
    SetText(Child(pCell, items.bundleNameText, spHold), record.strName);
    SetVisible(Child(pCell, items.imageDisabledOverlay, spHold), !bAffordable);
}
